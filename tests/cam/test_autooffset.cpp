// The offset chain on the main window: joins click after click, the closing of triangles, half
// circles, a "D" and a lens (inside and outside), the deletion of sources with their rout
// objects, the once-per-command refusals, the refusals that change nothing but pull the copy
// before out of the refused element's wall, and the generators' append.
#include <gtest/gtest.h>

#include "cam/autooffset.h"
#include "cam/generated.h"
#include "cam/offsetgeometry.h"
#include "cnc/millgcode.h"
#include "cnc/millroutscript.h"
#include "cnc/routscript.h"
#include "cnc/routwalk.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "tests/cam/camfixture.h"
#include "tests/cam/contourgen.h"
#include "tests/cam/offsetwindow.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/support/vcltest.h"

#ifdef MIVELTA_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace camtest;

namespace {

class OffsetChain : public OffsetWindowTest {
protected:
    // `lines` as the whole drawing, every third routed in order; which ones are.
    static std::vector<bool> drawEveryThirdRouted(const std::vector<ObjectRecord>& lines) {
        const int32_t n = int32_t(lines.size());
        f().tracecnt = 0;
        drawOnly(lines);
        std::vector<bool> routed(size_t(n), false);
        for (int32_t k = 0; k < n; k += 3) {
            RoutObjectArray[f().tracecnt] = lines[size_t(k)];
            RoutedFlagArray[k] = true;
            RoutIndexArray[k] = f().tracecnt++;
            routed[size_t(k)] = true;
        }
        return routed;
    }

    // The click-by-click offset armed as its menu arms it, DUPLICATE as given, on the drawing as
    // it stands (its undo snapshot taken).
    static void armContourOffset(bool duplicate) {
        f().winchk = false;
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        f().offsetauto = true;
        f().duplicate = duplicate;
        drawobject.Undo();
    }

    // A click `inside` (along its normal) or outside beside the middle of `line`, which the
    // drawing holds, as the user offsets it; its undo snapshot taken.
    static void clickBeside(const ObjectRecord& line, bool inside) {
        const int32_t at =
            int32_t(std::find(ObjectArray, ObjectArray + f().objnum, line) - ObjectArray);
        P mid{}, normal{};
        midAndNormal(line, mid, normal);
        const double d = inside ? 100.0 : -100.0;
        offset(at, mid.x + d * normal.x, mid.y + d * normal.y);
        drawobject.Undo();
    }
};

bool meet(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return x1 == x2 && y1 == y2;
}

// Offset k ends where offset k + 1 starts, round the loop.
void expectClosedLoop(int32_t first, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        const ObjectRecord& a = ObjectArray[first + k];
        const ObjectRecord& b = ObjectArray[first + (k + 1) % count];
        EXPECT_TRUE(meet(a.x2, a.y2, b.x1, b.y1))
            << "offset " << k << " ends at " << a.x2 << "," << a.y2 << ", next starts at " << b.x1
            << "," << b.y1;
    }
}

TEST_F(OffsetChain, ATriangleClosesOnItsThirdClickAndTheFourthStartsAnew) {
    add(line(0, 0, 10000, 0));
    add(line(10000, 0, 5000, 8000));
    add(line(5000, 8000, 0, 0));
    offset(0, 5000, -100);
    EXPECT_TRUE(f().firstpointplaced);
    offset(1, 8000, 5000);
    EXPECT_TRUE(f().firstpointplaced);
    EXPECT_EQ(f().offsetchaincount, 1);
    offset(2, 2000, 4000);
    EXPECT_FALSE(f().firstpointplaced) << "closed";
    ASSERT_EQ(f().objnum, 6);
    expectClosedLoop(3, 3);
    EXPECT_EQ(f().tracecnt, 0);
    for (int32_t k = 3; k < 6; ++k) {
        EXPECT_FALSE(RoutedFlagArray[k]);
        EXPECT_EQ(RoutIndexArray[k], -1);
    }
    // A fourth click starts a new chain and joins nothing.
    const ObjectRecord before = ObjectArray[5];
    offset(0, 5000, 100);
    EXPECT_EQ(f().offsetchaincount, 0);
    EXPECT_EQ(f().firstoffsetobj, 6);
    EXPECT_TRUE(ObjectArray[5] == before);
    EXPECT_TRUE(ObjectArray[6] == line(0, 900, 10000, 900));
}

TEST_F(OffsetChain, TwoElementLoopsCloseOnTheSecondClickOnlyWhenBothEndsMeetExactly) {
    struct Case {
        const char* what;
        ObjectRecord a, b;
        bool closes;
    };
    const Case cases[] = {
        {"two half circles", arc(0, 0, 5000, 0, 180 * Deg), arc(0, 0, 5000, 180 * Deg, 360 * Deg),
         true},
        {"a D", arc(0, 0, 5000, 180 * Deg, 360 * Deg), line(5000, 0, -5000, 0), true},
        {"one end touching", line(0, 0, 5000, 0), line(5000, 0, 5000, 5000), false},
        {"ends within the tolerance", arc(0, 0, 5000, 180 * Deg, 360 * Deg),
         line(5000, 50, -5000, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().objnum = 0;
        f().firstpointplaced = false;
        add(c.a);
        add(c.b);
        // Clicked outside: far from the centre, below the line of the D.
        offset(0, 0, c.a.objtype == ObjCircle ? (c.a.angle1 == 0 ? 9000 : -9000) : -100);
        offset(1, c.b.objtype == ObjCircle ? 0 : 2500, c.b.objtype == ObjCircle ? 9000 : 100);
        EXPECT_EQ(f().firstpointplaced, !c.closes);
        if (c.closes) {
            expectClosedLoop(2, 2);
        }
    }
}

// An arc whose ends are given exactly (the ends two arcs share), its angles rounded.
ObjectRecord arcWithEnds(int32_t cx, int32_t cy, int32_t radius, TPoint from, TPoint to) {
    const double k = 180.0 / 3.14159265359 * 3600.0;
    int32_t a1 = RoundHalfAway(std::atan2(double(from.y - cy), double(from.x - cx)) * k);
    int32_t a2 = RoundHalfAway(std::atan2(double(to.y - cy), double(to.x - cx)) * k);
    if (a2 <= a1) {
        a2 += 360 * Deg;
    }
    ObjectRecord r = arc(cx, cy, radius, a1, a2);
    r.x1 = from.x;
    r.y1 = from.y;
    r.x2 = to.x;
    r.y2 = to.y;
    return r;
}

TEST_F(OffsetChain, TwoElementLoopsCloseInsideAsOutside) {
    struct Case {
        const char* what;
        ObjectRecord a, b;
        TPoint inside[2], outside[2];
    };
    const Case cases[] = {
        {"a D whose arc runs across angle 0",
         arc(0, 0, 5000, -90 * Deg, 90 * Deg),
         line(0, 5000, 0, -5000),
         {{3000, 0}, {100, 0}},
         {{9000, 0}, {-100, 0}}},
        {"a D lying on its line",
         arc(0, 0, 5000, 0, 180 * Deg),
         line(-5000, 0, 5000, 0),
         {{0, 3000}, {0, 100}},
         {{0, 9000}, {0, -100}}},
        {"a lens of two arcs",
         arcWithEnds(0, -3000, 5000, {4000, 0}, {-4000, 0}),
         arcWithEnds(0, 3000, 5000, {-4000, 0}, {4000, 0}),
         {{0, 1500}, {0, -1500}},
         {{0, 2500}, {0, -2500}}},
    };
    for (const Case& c : cases) {
        for (bool inside : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (inside ? ", inside" : ", outside"));
            f().objnum = 0;
            f().firstpointplaced = false;
            add(c.a);
            add(c.b);
            const std::vector<ObjectRecord> walls{c.a, c.b};
            const TPoint* clicks = inside ? c.inside : c.outside;
            const int beeps = seam().beeps;
            offset(0, clicks[0].x, clicks[0].y, true);
            offset(1, clicks[1].x, clicks[1].y, true);
            EXPECT_EQ(seam().beeps, beeps) << "no click refused";
            EXPECT_EQ(f().objnum, 4);
            if (f().objnum != 4) {
                continue;
            }
            EXPECT_FALSE(f().firstpointplaced) << "closed";
            expectClosedLoop(2, 2);
            for (int32_t k = 2; k < 4; ++k) {
                EXPECT_GE(nearestToWalls(ObjectArray[k], walls), R - 2.0) << "offset " << k;
            }
        }
    }
}

TEST_F(OffsetChain, ElementsShorterThanTheToleranceCloseOnlyAtTheFirstElementsFreeEnd) {
    // A square whose top side has in its middle 25 lines of 80 units, stored either way, below
    // the 100-unit end tolerance: the third line lies within it of the end of the first that the
    // second took. Clicked from the first short line round the square.
    std::vector<ObjectRecord> walls;
    for (int32_t k = 0; k < 25; ++k) {
        const int32_t x = 3000 + 80 * k;
        walls.push_back(k % 2 == 0 ? line(x, 0, x + 80, 0) : line(x + 80, 0, x, 0));
    }
    walls.push_back(line(5000, 0, 8000, 0));
    walls.push_back(line(8000, 0, 8000, 8000));
    walls.push_back(line(8000, 8000, 0, 8000));
    walls.push_back(line(0, 8000, 0, 0));
    walls.push_back(line(0, 0, 3000, 0));
    const int32_t n = int32_t(walls.size());
    for (bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "inside" : "outside");
        drawOnly(walls);
        int closings = 0;
        for (int32_t k = 0; k < n; ++k) {
            const ObjectRecord& w = walls[size_t(k)];
            const double mx = (w.x1 + w.x2) / 2.0, my = (w.y1 + w.y2) / 2.0;
            const double cx = mx + (4000 - mx) * (inside ? 0.01 : -0.01);
            const double cy = my + (4000 - my) * (inside ? 0.01 : -0.01);
            offset(k, cx, cy, true);
            closings += f().firstpointplaced ? 0 : 1;
        }
        EXPECT_EQ(closings, 1) << "the last line alone closes the chain";
        ASSERT_EQ(f().objnum, 2 * n);
        for (int32_t k = n; k < 2 * n; ++k) {
            const ObjectRecord& o = ObjectArray[k];
            for (TPoint e : {TPoint{o.x1, o.y1}, TPoint{o.x2, o.y2}}) {
                int32_t shared = 0;
                for (int32_t j = n; j < 2 * n; ++j) {
                    const ObjectRecord& q = ObjectArray[j];
                    shared += j != k && (meet(q.x1, q.y1, e.x, e.y) || meet(q.x2, q.y2, e.x, e.y));
                }
                EXPECT_GE(shared, 1) << "copy " << k - n << " at " << e.x << "," << e.y;
            }
            EXPECT_GE(nearestToWalls(o, walls), R - 2.0) << "copy " << k - n;
            // On its source's line moved by the tool radius, toward the clicked side.
            const ObjectRecord& w = walls[size_t(k - n)];
            const bool horizontal = w.y1 == w.y2;
            const int32_t moved = horizontal ? o.y1 - w.y1 : o.x1 - w.x1;
            const int32_t toward = horizontal ? 4000 - w.y1 : 4000 - w.x1;
            EXPECT_EQ(horizontal ? o.y2 - w.y2 : o.x2 - w.x2, moved) << "copy " << k - n;
            EXPECT_EQ(moved, (toward > 0) == inside ? 900 : -900) << "copy " << k - n;
        }
    }
}

TEST_F(OffsetChain, WithDuplicateOffTheSourcesGoAndTheChainStillCloses) {
    f().duplicate = false;
    add(line(0, 0, 10000, 0));
    add(line(10000, 0, 5000, 8000));
    add(line(5000, 8000, 0, 0));
    offset(0, 5000, -100);
    offset(0, 8000, 5000); // the second line is now object 0
    offset(0, 2000, 4000);
    EXPECT_FALSE(f().firstpointplaced);
    ASSERT_EQ(f().objnum, 3);
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(ObjectArray[k].y1 != 0 || ObjectArray[k].x1 != 0, true);
    }
    expectClosedLoop(0, 3);
}

TEST_F(OffsetChain, ARoutedSourceLeavesWithItsRoutObjectAndLaterIndexesCloseUp) {
    f().duplicate = false;
    for (int32_t k = 0; k < 3; ++k) {
        add(line(0, 2000 * k, 10000, 2000 * k));
        RoutObjectArray[k] = ObjectArray[k];
        RoutedFlagArray[k] = true;
        RoutIndexArray[k] = k;
    }
    f().tracecnt = 3;
    offset(1, 5000, 1900);
    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(f().tracecnt, 2);
    EXPECT_EQ(RoutIndexArray[0], 0);
    EXPECT_EQ(RoutIndexArray[1], 1) << "the third line's rout index is one lower";
    EXPECT_TRUE(RoutObjectArray[1] == ObjectArray[1]);
    EXPECT_FALSE(RoutedFlagArray[2]) << "the copy is not routed";
    EXPECT_TRUE(ObjectArray[2] == line(0, 1100, 10000, 1100));
    EXPECT_EQ(f().lastoffsetobj, 2);
}

TEST_F(OffsetChain, OffsettingTheChainsFirstSegmentAgainEndsTheChain) {
    f().duplicate = false;
    add(line(0, 0, 10000, 0));
    add(line(10000, 0, 10000, 8000));
    offset(0, 5000, -100); // first segment: object 1 after the source went
    offset(0, 11000, 4000);
    ASSERT_EQ(f().objnum, 2);
    ASSERT_TRUE(f().firstpointplaced);
    const int32_t first = f().firstoffsetobj;
    offset(first, 5000, -2000);
    EXPECT_FALSE(f().firstpointplaced);
    for (int32_t k = 0; k < f().objnum; ++k) {
        EXPECT_EQ(ObjectArray[k].objtype, ObjLine);
    }
}

TEST_F(OffsetChain, EachRefusalIsShownOncePerCommand) {
    ObjectRecord point = line(100, 100, 100, 100);
    point.objtype = ObjPoint;
    add(point);
    const int32_t before = f().objnum;
    seam().QueueBox(IDOK);
    seam().QueueBox(IDOK);
    offset(0, 0, 0);
    offset(0, 0, 0);
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text,
              "A point can't be automatically offseted because a point is not a curve.");
    EXPECT_EQ(seam().boxes[0].caption, "      Warning !");
    EXPECT_EQ(seam().beeps, 1);
    EXPECT_EQ(f().objnum, before);
    f().AutoContOffsetClick(f().AutomaticContourOffseting1);
    offset(0, 0, 0);
    EXPECT_EQ(seam().boxes.size(), 2u);
}

TEST_F(OffsetChain, AnOffsetAgainstItsSourceIsRefusedWithNothingChanged) {
    struct Case {
        const char* what;
        std::vector<ObjectRecord> sources;
        std::vector<TPoint> clicks;
        // The copy before, whose end in the refused element's wall is pulled back to `to`.
        int32_t pulled = -1;
        TPoint to{};
    };
    const Case cases[] = {
        {"a circle smaller than the tool, clicked inside",
         {arc(0, 0, 800, 0, 360 * Deg)},
         {{100, 0}}},
        {"a segment the join consumes",
         {line(0, 0, 10000, 0), line(10000, 0, 10000, 500)},
         {{5000, 100}, {9900, 250}},
         2,
         {9100, 900}},
        {"a D too small for the tool, inside",
         {arc(0, 0, 1500, -90 * Deg, 90 * Deg), line(0, 1500, 0, -1500)},
         {{1000, 0}, {100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drawOnly(c.sources);
        for (size_t k = 0; k + 1 < c.clicks.size(); ++k) {
            offset(int32_t(k), c.clicks[k].x, c.clicks[k].y);
        }
        std::vector<ObjectRecord> drawing(ObjectArray, ObjectArray + f().objnum + 2);
        const int32_t objnum = f().objnum;
        const int beeps = seam().beeps;
        offset(int32_t(c.clicks.size()) - 1, c.clicks.back().x, c.clicks.back().y);
        EXPECT_EQ(seam().beeps, beeps + 3);
        ASSERT_EQ(f().objnum, objnum);
        if (c.pulled >= 0) {
            drawing[size_t(c.pulled)].x2 = c.to.x;
            drawing[size_t(c.pulled)].y2 = c.to.y;
        }
        for (int32_t k = 0; k < objnum + 2; ++k) {
            EXPECT_TRUE(ObjectArray[k] == drawing[size_t(k)]) << k;
        }
    }
}

TEST_F(OffsetChain, ACopyRefusedAtANarrowPeakLeavesNoNeighbourCuttingIntoItsWall) {
    struct Case {
        const char* what;
        std::vector<ObjectRecord> contour; // round (100000, 100000), which lies inside every edge
        int32_t wall = -1; // the only wall asked of, or -1: all
    };
    const Case cases[] = {
        // Its short side (920 units) is consumed inside, so its click is refused; the copy before
        // it ended a tool radius off the peak, on the short side's wall.
        {"a peak of 86 degrees, its copies not crossing",
         {line(101068, 101174, 102347, 99790), line(101068, 101174, 99989, 102714),
          line(99989, 102714, 99272, 102138), line(99272, 102138, 96143, 102232),
          line(96143, 102232, 96143, 96000), line(96143, 96000, 102347, 96000),
          line(102347, 96000, 102347, 99790)}},
        // The copies either side of the refused element cross, which closes the corner clear of
        // all walls.
        {"a peak whose neighbours' copies cross",
         {line(101484, 100328, 102369, 102224), line(102369, 102224, 100187, 102621),
          line(98558, 101652, 100187, 102621), line(98558, 101652, 96398, 100818),
          line(99155, 98624, 96398, 100818), line(99155, 98624, 100528, 96912),
          line(100528, 96912, 100905, 98553), line(100905, 98553, 101484, 100328)}},
        // The refused element would have closed the chain: the first copy ended in its wall.
        // Opposite sides lie within a tool diameter: clicked, only the refused element's wall is
        // asked; by window, the copies that cut into an opposite side go.
        {"a narrow quadrilateral refused at its closing element",
         {line(99174, 102824, 101631, 99571), line(97892, 100935, 99174, 102824),
          line(100674, 98489, 97892, 100935), line(101631, 99571, 100674, 98489)},
         3},
    };
    for (const Case& c : cases) {
        // Inside, 100 units off each element's middle.
        std::vector<P> clicks;
        for (const ObjectRecord& s : c.contour) {
            P mid{}, normal{};
            midAndNormal(s, mid, normal);
            const bool toward = (100000 - mid.x) * normal.x + (100000 - mid.y) * normal.y > 0;
            const double d = toward ? 100.0 : -100.0;
            clicks.push_back(P{mid.x + d * normal.x, mid.y + d * normal.y});
        }
        const int32_t n = int32_t(c.contour.size());
        for (bool window : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (window ? ", by window" : ", by click"));
            f().duplicate = true;
            drawOnly(c.contour);
            if (window) {
                offsetByWindow(clicks[0].x, clicks[0].y);
            } else {
                for (int32_t k = 0; k < n; ++k) {
                    offset(k, clicks[size_t(k)].x, clicks[size_t(k)].y, true);
                }
            }
            const bool narrow = c.wall >= 0 && window;
            ASSERT_GE(f().objnum, narrow ? n + 1 : n + n - 1) << "every copy but the refused one";
            const std::vector<ObjectRecord> walls =
                c.wall < 0 || window ? c.contour
                                     : std::vector<ObjectRecord>{c.contour[size_t(c.wall)]};
            for (int32_t k = n; k < f().objnum; ++k) {
                EXPECT_GE(nearestToWalls(ObjectArray[k], walls), R - 2.0) << "copy " << k - n;
            }
        }
    }
}

// A polyline's points as lines, in order.
std::vector<ObjectRecord> polylineOf(const std::vector<TPoint>& points) {
    std::vector<ObjectRecord> out;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        out.push_back(line(points[k].x, points[k].y, points[k + 1].x, points[k + 1].y));
    }
    return out;
}

// The lines of the parabola y = 150000 + (x - 100000)^2 / k, x within `half` of 100000 (its
// radius at the vertex is k / 2), 100 units apart in x.
std::vector<ObjectRecord> cupLines(double k, int32_t half) {
    bool toolong = false;
    return polylineOf(ParabolaChainPoints(cupParabola(k, half), 100, 100000, toolong));
}

// A V of lines `step` long whose sides, 10000 long, open upward at `degrees` from (100000,
// 100000).
std::vector<ObjectRecord> vOfShortLines(double degrees, int32_t step) {
    const double half = degrees / 2.0 * Pi / 180.0;
    std::vector<TPoint> points;
    for (int32_t d = -10000; d <= 10000; d += step) {
        points.push_back(TPoint{RoundHalfAway(100000 + d * std::sin(half)),
                                RoundHalfAway(100000 + std::abs(d) * std::cos(half))});
    }
    return polylineOf(points);
}

// The points of `o` nearer than the tool radius (less rounding and `allowance`) to the polyline
// `walls`: by sampled distance, and (where Clipper is installed) inside the round-ended band
// Clipper draws round it.
int pointsCuttingPolyline(const ObjectRecord& o, const std::vector<ObjectRecord>& walls,
                          double allowance = 0.0) {
    int cutting = nearestToWalls(o, walls) < R - 2.0 - allowance;
#ifdef MIVELTA_HAVE_CLIPPER
    ClipperLib::Path path;
    for (const ObjectRecord& s : walls) {
        path.push_back(ClipperLib::IntPoint(s.x1, s.y1));
    }
    path.push_back(ClipperLib::IntPoint(walls.back().x2, walls.back().y2));
    ClipperLib::ClipperOffset co(2.0, 0.25);
    co.AddPath(path, ClipperLib::jtRound, ClipperLib::etOpenRound);
    ClipperLib::Paths band;
    co.Execute(band, R - 3.0 - allowance);
    for (int t = 0; t <= 20; ++t) {
        const ClipperLib::IntPoint q(std::llround(o.x1 + (o.x2 - o.x1) * t / 20.0),
                                     std::llround(o.y1 + (o.y2 - o.y1) * t / 20.0));
        int inside = 0;
        for (const ClipperLib::Path& b : band) {
            if (ClipperLib::PointInPolygon(q, b) == 1) {
                inside += ClipperLib::Orientation(b) ? 1 : -1;
            }
        }
        cutting += inside > 0;
    }
#endif
    return cutting;
}

// Short lines clicked one by one above them, left to right or right to left: each copy joins the
// one before it only, so where the chain's far side comes back within a tool's width (the bottom
// of a tight cup, a V narrower than the tool) the copies of one side ran on across the other, down
// to 9.8 units from it in the cup of radius 200 (a cut of 1.6 mm), whichever side was clicked
// first. In the cup of radius 700 a copy whose join with the copy before failed kept its end
// toward that copy 880.6 from the lines already clicked, as if a later join could cut it back.
// Every copy left keeps the tool radius from every line of the contour; copies stand up
// both sides; a wide cup and an open V keep every copy.
TEST_F(OffsetChain, ShortLinesClickedOneByOneLeaveNoCopyCuttingIntoTheFarSide) {
    struct Case {
        const char* what;
        std::vector<ObjectRecord> chain;
        bool all; // every click makes its copy
    };
    const Case cases[] = {
        {"a cup of radius 200", cupLines(400.0, 2000), false},
        {"a cup of radius 500", cupLines(1000.0, 6000), false},
        {"a cup of radius 700", cupLines(1400.0, 2000), false},
        {"a V of 30 degrees in lines of 300", vOfShortLines(30.0, 300), false},
        {"a V of 60 degrees in lines of 700", vOfShortLines(60.0, 700), false},
        {"a cup of radius 2000", cupLines(4000.0, 6000), true},
        {"a V of 150 degrees in lines of 300", vOfShortLines(150.0, 300), true},
    };
    for (const Case& c : cases) {
        for (bool backward : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (backward ? ", right to left" : ", left to right"));
            f().duplicate = true;
            drawOnly(c.chain);
            const int32_t n = int32_t(c.chain.size());
            const int beeps = seam().beeps;
            for (int32_t j = 0; j < n; ++j) {
                const int32_t k = backward ? n - 1 - j : j;
                P mid{}, normal{};
                midAndNormal(c.chain[size_t(k)], mid, normal);
                offset(k, mid.x + 100 * normal.x, mid.y + 100 * normal.y, true);
            }
            int32_t left = 0, right = 0;
            for (int32_t j = n; j < f().objnum; ++j) {
                const ObjectRecord& o = ObjectArray[j];
                EXPECT_EQ(pointsCuttingPolyline(o, c.chain), 0)
                    << "copy " << j - n << " " << o.x1 << "," << o.y1 << " " << o.x2 << "," << o.y2
                    << ", " << nearestToWalls(o, c.chain) << " from the contour";
                left += o.x1 + o.x2 < 200000;
                right += o.x1 + o.x2 > 200000;
            }
            EXPECT_GT(left, 0) << "copies up the left side";
            EXPECT_GT(right, 0) << "copies up the right side";
            if (c.all) {
                EXPECT_EQ(f().objnum, 2 * n) << "every click made its copy";
                EXPECT_EQ(seam().beeps, beeps) << "no click refused";
            }
        }
    }
}

// The command armed on `walls` with DUPLICATE off, the first `clicks` lines clicked above them left
// to right, each click followed by its undo snapshot as the click step takes it; the drawing
// before the last click in `before`.
void clickCupLinesInOrder(const std::vector<ObjectRecord>& walls, int32_t clicks,
                          std::vector<ObjectRecord>& before) {
    TForm_Mivelta& f = *Form_Mivelta;
    f.objnum = 0;
    f.firstpointplaced = false;
    for (const ObjectRecord& s : walls) {
        ObjectArray[f.objnum] = s;
        RoutedFlagArray[f.objnum] = false;
        RoutIndexArray[f.objnum] = -1;
        ++f.objnum;
    }
    f.winchk = false;
    f.AutoContOffsetClick(f.AutomaticContourOffseting1);
    f.offsetauto = true;
    f.duplicate = false;
    drawobject.Undo();
    for (int32_t k = 0; k < clicks; ++k) {
        const int32_t at =
            int32_t(std::find(ObjectArray, ObjectArray + f.objnum, walls[size_t(k)]) - ObjectArray);
        P mid{}, normal{};
        midAndNormal(walls[size_t(k)], mid, normal);
        before.assign(ObjectArray, ObjectArray + f.objnum);
        const OffsetContourClearance clearance;
        f.offsetautosegmentfunc(&f, mid.x + 100 * normal.x, mid.y + 100 * normal.y, at, false,
                                false);
        drawobject.Undo();
    }
}

// The copies in the drawing: the objects that are no wall.
std::vector<ObjectRecord> copiesAmong(const std::vector<ObjectRecord>& walls) {
    const TForm_Mivelta& f = *Form_Mivelta;
    std::vector<ObjectRecord> out;
    for (int32_t j = 0; j < f.objnum; ++j) {
        if (std::find(walls.begin(), walls.end(), ObjectArray[j]) == walls.end()) {
            out.push_back(ObjectArray[j]);
        }
    }
    return out;
}

// `copy` runs beside `wall` at the tool radius: both its ends that far from the wall's line, on one
// side, and its middle abreast of the wall (within a tool radius past its ends).
bool besideAtToolRadius(const ObjectRecord& copy, const ObjectRecord& wall) {
    const double dx = double(wall.x2) - wall.x1, dy = double(wall.y2) - wall.y1;
    const double len = std::hypot(dx, dy);
    auto across = [&](double x, double y) {
        return (dx * (y - wall.y1) - dy * (x - wall.x1)) / len;
    };
    const double a = across(copy.x1, copy.y1), b = across(copy.x2, copy.y2);
    const double along =
        (dx * ((copy.x1 + copy.x2) / 2.0 - wall.x1) + dy * ((copy.y1 + copy.y2) / 2.0 - wall.y1)) /
        len;
    return std::abs(std::abs(a) - R) < 5.0 && std::abs(std::abs(b) - R) < 5.0 && a * b > 0 &&
           along > -R && along < len + R;
}

// A chain of a tight cup's lines clicked from the left and left with its last copies across the
// cup's bottom: no later click cuts their free end back, and they stayed, however the user left
// the chain (in the cup of radius 150 after 18 clicks, 3.7 units from the far side, a cut of
// 1.6 mm; in the cup of radius 700 after 17 clicks, three copies down to 787 units). Each way of
// leaving the chain takes those copies back with three beeps; the next edit undone gives back the
// drawing so left, and an undo after the chain's end the drawing before its last click. With
// DUPLICATE off the line a copy taken back was offset from had gone with its click and stayed out
// (one line of the cup of radius 150 missing after 18 clicks and Esc): it comes back, unrouted,
// below the copies kept, so that every line of the cup is in the drawing or has its copy beside it.
TEST_F(OffsetChain, AChainLeftWithItsLastCopyAcrossATightCupTakesThatCopyBack) {
    struct End {
        const char* what;
        void (*leave)();
    };
    const End ends[] = {
        {"Esc",
         [] {
             WORD key = VK_ESCAPE;
             f().EscKeyPressfunc(&f(), &key);
         }},
        {"the right button", [] { f().MseDwnClkEvent(nullptr, mbRight, TShiftState(), 400, 300); }},
        {"another command", [] { f().DrawLineClickEvent(nullptr); }},
    };
    struct Stop {
        const char* what;
        std::vector<ObjectRecord> cup;
        int32_t clicks;
    };
    const Stop stops[] = {
        {"the cup of radius 150", cupLines(300.0, 2000), 18},
        {"the cup of radius 700", cupLines(1400.0, 2000), 17},
    };
    for (const Stop& stop : stops) {
        const std::vector<ObjectRecord>& cup = stop.cup;
        const int32_t clicks = stop.clicks;
        for (const End& e : ends) {
            SCOPED_TRACE(std::string(stop.what) + ", " + e.what);
            std::vector<ObjectRecord> before;
            clickCupLinesInOrder(cup, clicks, before);
            std::vector<ObjectRecord> copies = copiesAmong(cup);
            ASSERT_FALSE(copies.empty());
            ASSERT_GT(pointsCuttingPolyline(copies.back(), cup), 0)
                << "the last copy cuts, " << nearestToWalls(copies.back(), cup) << " from the cup";
            auto linesIn = [&cup] {
                std::vector<ObjectRecord> in;
                for (int32_t j = 0; j < f().objnum; ++j) {
                    if (std::find(cup.begin(), cup.end(), ObjectArray[j]) != cup.end()) {
                        in.push_back(ObjectArray[j]);
                    }
                }
                return in;
            };
            const std::vector<ObjectRecord> linesbefore = linesIn();
            const size_t copiesbefore = copies.size();
            const int32_t tracecnt = f().tracecnt;
            const int beeps = seam().beeps;
            e.leave();
            EXPECT_EQ(seam().beeps - beeps, 3);
            copies = copiesAmong(cup);
            for (size_t k = 0; k < copies.size(); ++k) {
                EXPECT_EQ(pointsCuttingPolyline(copies[k], cup), 0) << "copy " << k;
            }
            // Duplicate off: each copy taken back gives its line back, unrouted, below the copies.
            const std::vector<ObjectRecord> lines = linesIn();
            EXPECT_EQ(lines.size(), linesbefore.size() + (copiesbefore - copies.size()))
                << "a line back for each copy taken back";
            EXPECT_EQ(f().tracecnt, tracecnt);
            int32_t lastline = -1, firstcopy = f().objnum;
            for (int32_t j = 0; j < f().objnum; ++j) {
                if (std::find(cup.begin(), cup.end(), ObjectArray[j]) == cup.end()) {
                    firstcopy = std::min(firstcopy, j);
                } else {
                    lastline = j;
                    EXPECT_FALSE(RoutedFlagArray[j]) << "line " << j;
                }
            }
            EXPECT_LT(lastline, firstcopy) << "the copies stay one block at the end";
            for (size_t k = 0; k < cup.size(); ++k) {
                const bool in = std::find(lines.begin(), lines.end(), cup[k]) != lines.end();
                const bool beside =
                    std::any_of(copies.begin(), copies.end(), [&](const ObjectRecord& c) {
                        return besideAtToolRadius(c, cup[k]);
                    });
                EXPECT_TRUE(in || beside) << "line " << k << " neither in the drawing nor offset";
            }
            const std::vector<ObjectRecord> left(ObjectArray, ObjectArray + f().objnum);
            drawobject.Undo();
            f().UndoClkfunc();
            EXPECT_TRUE(std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum) == left)
                << "the next edit undone";
            f().UndoClkfunc();
            EXPECT_TRUE(std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum) == before)
                << "the last click undone";
        }
    }
}

// Lines of a tight cup or V clicked with DUPLICATE off in orders that leave a line without its
// copy: down one side and then down the other from its top, or from both ends in turn. A copy the
// chain went on without that cuts into the far side is taken back and its line comes back; a line
// whose copy the copy before consumed (passed, its neighbours' copies to meet across it) went at
// its click and stayed out when no copy met across it: in the V of 20 degrees in lines of 1000
// clicked down either side, the line at the bottom of the other side (1000 units of the part) was
// neither in the drawing nor offset, and in the V of 30 degrees clicked from both ends in turn
// one next to the bottom likewise. A copy taken back left the copy it had joined as it was, which
// could cut into the far side as well: in the V of 30 degrees clicked down the left side and then
// the right, the copy of the left side's last line but one stayed 470 units (0.83 mm) inside the
// right side's walls; it is judged in turn now and taken back with its line given back, and so on
// back along the chain. A line whose copy was made and then gave way to the next copy (consumed
// by it, alone or with the line copies before it in a row) is passed as well, but it had gone at
// its click and did not come back: the chamfer of a square clicked round, and a line at the bottom
// of the V of 20 degrees clicked down either side. After every click each line is in the drawing
// once or has a copy beside it, a line that comes back or is passed is unrouted, the routed lines
// still in the drawing keep their rout objects and no other is routed; a click that gives a line
// back or passes one is undone to exactly the drawing before it, made again to the same drawing,
// and F9 then has nothing to repeat.
TEST_F(OffsetChain, WithDuplicateOffALineLeftWithoutItsCopyStaysInTheDrawing) {
    enum Order {
        Down,
        DownOtherSideFirst,
        BothSidesFromTheTop,
        BothSidesFromTheTopRightFirst,
        EndsInTurn,
        EndsInTurnRightFirst
    };
    struct Case {
        const char* what;
        std::vector<ObjectRecord> lines;
        Order order;
        bool givesback; // a copy the chain went on without is taken back
    };
    const Case cases[] = {
        {"a V of 20 degrees in lines of 1000, left to right", vOfShortLines(20.0, 1000), Down,
         false},
        {"a V of 20 degrees in lines of 1000, right to left", vOfShortLines(20.0, 1000),
         DownOtherSideFirst, false},
        {"a V of 20 degrees in lines of 1000, down the left then the right side",
         vOfShortLines(20.0, 1000), BothSidesFromTheTop, true},
        {"a V of 20 degrees in lines of 1000, down the right then the left side",
         vOfShortLines(20.0, 1000), BothSidesFromTheTopRightFirst, true},
        {"a V of 30 degrees in lines of 300, down the left then the right side",
         vOfShortLines(30.0, 300), BothSidesFromTheTop, true},
        {"a V of 30 degrees in lines of 300, ends in turn", vOfShortLines(30.0, 300), EndsInTurn,
         true},
        {"a cup of radius 150, ends in turn", cupLines(300.0, 2000), EndsInTurn, true},
        // A copy placed across lines offset before, taken back later, is now refused at once.
        {"a cup of radius 500, ends in turn", cupLines(1000.0, 6000), EndsInTurn, false},
        {"a cup of radius 500, ends in turn from the right", cupLines(1000.0, 6000),
         EndsInTurnRightFirst, false},
        {"a square with a chamfer of 600, round from its first side",
         {line(90000, 90000, 109576, 90000), line(109576, 90000, 110000, 90424),
          line(110000, 90424, 110000, 110000), line(110000, 110000, 90000, 110000),
          line(90000, 110000, 90000, 90000)},
         Down,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ObjectRecord>& lines = c.lines;
        const int32_t n = int32_t(lines.size());
        std::vector<int32_t> order;
        for (int32_t k = 0; k < n; ++k) {
            const int32_t half = k / 2, other = n - 1 - k / 2;
            switch (c.order) {
            case Down:
                order.push_back(k);
                break;
            case DownOtherSideFirst:
                order.push_back(n - 1 - k);
                break;
            case BothSidesFromTheTop:
                order.push_back(k < n / 2 ? k : n - 1 - (k - n / 2));
                break;
            case BothSidesFromTheTopRightFirst:
                order.push_back(k < n - n / 2 ? n - 1 - k : k - (n - n / 2));
                break;
            case EndsInTurn:
                order.push_back(k % 2 == 0 ? half : other);
                break;
            case EndsInTurnRightFirst:
                order.push_back(k % 2 == 0 ? other : half);
                break;
            }
        }
        const std::vector<bool> routed = drawEveryThirdRouted(lines);
        armContourOffset(false);
        std::vector<bool> taken(size_t(n), false); // out of the rout sequence
        auto drawing = [] {
            return std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum);
        };
        auto click = [&lines](int32_t k) {
            std::fill(std::begin(f().lastoperation), std::end(f().lastoperation), false);
            const int32_t at = int32_t(
                std::find(ObjectArray, ObjectArray + f().objnum, lines[size_t(k)]) - ObjectArray);
            P mid{}, normal{};
            midAndNormal(lines[size_t(k)], mid, normal);
            offset(at, mid.x + 100 * normal.x, mid.y + 100 * normal.y);
            drawobject.Undo();
        };
        int givenback = 0;
        std::set<int32_t> lost, twice; // after some click
        for (const int32_t k : order) {
            SCOPED_TRACE("line " + std::to_string(k) + " clicked");
            if (std::find(ObjectArray, ObjectArray + f().objnum, lines[size_t(k)]) ==
                ObjectArray + f().objnum) {
                continue;
            }
            const std::vector<ObjectRecord> before = drawing();
            click(k);
            // Passed: taken, no copy made, and the line stays.
            const bool passed = OffsetCallTookSource() &&
                                std::count(ObjectArray, ObjectArray + f().objnum, lines[size_t(k)]);
            taken[size_t(k)] = taken[size_t(k)] || OffsetCallTookSource();
            const std::vector<ObjectRecord> after = drawing();
            const std::vector<ObjectRecord> copies = copiesAmong(lines);
            bool back = false;
            for (int32_t j = 0; j < n; ++j) {
                const ObjectRecord& l = lines[size_t(j)];
                const auto count = std::count(after.begin(), after.end(), l);
                const bool beside =
                    std::any_of(copies.begin(), copies.end(),
                                [&l](const ObjectRecord& o) { return besideAtToolRadius(o, l); });
                if (count > 1) {
                    twice.insert(j);
                }
                if (count == 0 && !beside) {
                    lost.insert(j);
                }
                const bool wasin = std::count(before.begin(), before.end(), l) > 0;
                back = back || (count == 1 && !wasin);
            }
            givenback += back;
            int32_t routedin = 0;
            for (int32_t o = 0; o < f().objnum; ++o) {
                const auto j =
                    std::find(lines.begin(), lines.end(), ObjectArray[o]) - lines.begin();
                const bool shouldbe = j < n && routed[size_t(j)] && !taken[size_t(j)];
                EXPECT_EQ(RoutedFlagArray[o], shouldbe) << "object " << o;
                if (RoutedFlagArray[o]) {
                    ++routedin;
                    ASSERT_GE(RoutIndexArray[o], 0);
                    ASSERT_LT(RoutIndexArray[o], f().tracecnt);
                    EXPECT_TRUE(RoutObjectArray[RoutIndexArray[o]] == ObjectArray[o]);
                }
            }
            EXPECT_EQ(f().tracecnt, routedin) << "a rout object for each routed object";
            if (back || passed) {
                f().UndoClkfunc();
                EXPECT_TRUE(drawing() == before) << "the click undone";
                click(k);
                EXPECT_TRUE(drawing() == after) << "the click made again";
                const int beeps = seam().beeps;
                WORD key = VK_F9;
                f().EscKeyPressfunc(&f(), &key);
                EXPECT_EQ(seam().beeps, beeps + 1) << "nothing to repeat";
                EXPECT_TRUE(drawing() == after) << "F9";
            }
        }
        // Left with Esc: no copy cuts into the part, and every line is still in the drawing or
        // offset.
        WORD key = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &key);
        const std::vector<ObjectRecord> copies = copiesAmong(lines);
        for (size_t k = 0; k < copies.size(); ++k) {
            EXPECT_EQ(pointsCuttingPolyline(copies[k], lines), 0)
                << "copy " << copies[k].x1 << "," << copies[k].y1 << " " << copies[k].x2 << ","
                << copies[k].y2 << ", " << nearestToWalls(copies[k], lines) << " from the walls";
        }
        for (int32_t j = 0; j < n; ++j) {
            const ObjectRecord& l = lines[size_t(j)];
            if (std::count(ObjectArray, ObjectArray + f().objnum, l) == 0 &&
                std::none_of(copies.begin(), copies.end(),
                             [&l](const ObjectRecord& o) { return besideAtToolRadius(o, l); })) {
                lost.insert(j);
            }
        }
        auto list = [](const std::set<int32_t>& v) {
            std::string out;
            for (const int32_t j : v) {
                out += " " + std::to_string(j);
            }
            return out;
        };
        EXPECT_TRUE(lost.empty()) << "lines neither in the drawing nor offset:" << list(lost);
        EXPECT_TRUE(twice.empty()) << "lines in the drawing twice:" << list(twice);
        if (c.givesback) {
            EXPECT_GT(givenback, 0) << "a copy the chain went on without was taken back";
        }
    }
}

// A V whose sides are clicked one after the other, each from its top down: the second side's
// first copy does not join the first side's last, so that copy's end at the vertex was left free,
// and the second side's last copy ended free there too. In a V of 90 degrees in lines of 2000
// both ends lay on the other side's wall, a cut of the whole tool radius (900 units, 1.6 mm) into
// the part at the vertex, and the same in a V of 45 degrees. The last copy now joins the copy left
// at the vertex where their lines meet, inside or outside, either side first and either option;
// Undo of that click gives back the drawing before it, and the click made again the same drawing.
TEST_F(OffsetChain, SidesClickedOneAfterTheOtherMeetAtTheirCorner) {
    struct Case {
        const char* what;
        std::vector<ObjectRecord> lines;
        bool inside;
        bool rightfirst;
    };
    const Case cases[] = {
        {"a V of 90 degrees in lines of 2000", vOfShortLines(90.0, 2000), true, false},
        {"a V of 90 degrees in lines of 2000, right side first", vOfShortLines(90.0, 2000), true,
         true},
        {"a V of 45 degrees in lines of 5000", vOfShortLines(45.0, 5000), true, false},
        {"a V of 45 degrees in lines of 5000, right side first", vOfShortLines(45.0, 5000), true,
         true},
        {"a V of 120 degrees in lines of 2500, outside", vOfShortLines(120.0, 2500), false, false},
        {"a V of 60 degrees in lines of 2500, outside, right side first", vOfShortLines(60.0, 2500),
         false, true},
    };
    for (const Case& c : cases) {
        const std::vector<ObjectRecord>& lines = c.lines;
        const int32_t n = int32_t(lines.size());
        std::vector<int32_t> order;
        for (int32_t k = 0; k < n / 2; ++k) {
            order.push_back(c.rightfirst ? n - 1 - k : k);
        }
        for (int32_t k = 0; k < n / 2; ++k) {
            order.push_back(c.rightfirst ? k : n - 1 - k);
        }
        for (bool duplicate : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (duplicate ? ", DUPLICATE on" : ", DUPLICATE off"));
            drawOnly(lines);
            armContourOffset(duplicate);
            const int beeps = seam().beeps;
            std::vector<ObjectRecord> before, after;
            auto click = [&lines, &c](int32_t k) { clickBeside(lines[size_t(k)], c.inside); };
            for (const int32_t k : order) {
                before.assign(ObjectArray, ObjectArray + f().objnum);
                click(k);
            }
            after.assign(ObjectArray, ObjectArray + f().objnum);
            EXPECT_EQ(seam().beeps, beeps) << "no click refused";
            const std::vector<ObjectRecord> copies = copiesAmong(lines);
            ASSERT_EQ(copies.size(), size_t(n)) << "a copy for each line";
            for (size_t k = 0; k < copies.size(); ++k) {
                EXPECT_EQ(pointsCuttingPolyline(copies[k], lines), 0)
                    << "copy " << k << ", " << nearestToWalls(copies[k], lines)
                    << " from the walls";
            }
            // The copies beside the two lines at the vertex end at one point.
            auto besideLine = [&copies](const ObjectRecord& l) {
                return std::find_if(copies.begin(), copies.end(), [&l](const ObjectRecord& o) {
                    return besideAtToolRadius(o, l);
                });
            };
            const auto left = besideLine(lines[size_t(n / 2 - 1)]);
            const auto right = besideLine(lines[size_t(n / 2)]);
            ASSERT_TRUE(left != copies.end() && right != copies.end());
            EXPECT_TRUE((left->x1 == right->x1 && left->y1 == right->y1) ||
                        (left->x1 == right->x2 && left->y1 == right->y2) ||
                        (left->x2 == right->x1 && left->y2 == right->y1) ||
                        (left->x2 == right->x2 && left->y2 == right->y2))
                << "the copies meet at the vertex";
            f().UndoClkfunc();
            EXPECT_TRUE(std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum) == before)
                << "the last click undone";
            click(order.back());
            EXPECT_TRUE(std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum) == after)
                << "the last click made again";
        }
    }
}

// The copies beside `walls`, routed in path order (the wall each lies nearest) with no gap bridged,
// exported for milling and run through rs274: every feed move keeps the tool's centre the tool
// radius (less 0.002 mm, a unit of the words' rounding and `allowance`) from the walls.
void expectExportClearOfPolyline(const std::vector<ObjectRecord>& walls,
                                 const std::vector<ObjectRecord>& copies, double allowance,
                                 const std::string& name) {
    TForm_Mivelta& f = *Form_Mivelta;
    std::vector<std::pair<double, ObjectRecord>> order;
    for (const ObjectRecord& o : copies) {
        const double mx = (o.x1 + o.x2) / 2.0, my = (o.y1 + o.y2) / 2.0;
        double best = 1e300, along = 0.0;
        for (size_t k = 0; k < walls.size(); ++k) {
            const ObjectRecord& w = walls[k];
            const double dx = double(w.x2) - w.x1, dy = double(w.y2) - w.y1;
            const double t =
                std::clamp(((mx - w.x1) * dx + (my - w.y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            const double d = std::hypot(w.x1 + t * dx - mx, w.y1 + t * dy - my);
            if (d < best) {
                best = d;
                along = double(k) + t;
            }
        }
        order.emplace_back(along, o);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ObjectRecord> routs;
    for (const auto& o : order) {
        routs.push_back(o.second);
    }
    MillingScriptSettings ms = MillingScriptSettingsOf(f);
    ms.holdzdistance = -1.0;
    const std::string dir = vcltest::tempDir();
    const std::string script = dir + "/" + name + ".rs", gcode = dir + "/" + name + ".nc";
    ASSERT_TRUE(WriteMillingRoutScriptFile(script, routs.data(), int32_t(routs.size()),
                                           std::vector<int32_t>(routs.size(), 0), ms)
                    .ok());
    std::vector<RoutRecord> records;
    ASSERT_TRUE(ReadRoutScriptRecords(script, records));
    GCodeSettings gs = GCodeSettingsOf(f);
    gs.issuefeedrate = 1;
    gs.rapidrate = 300.0;
    gs.cuttingrate = 120.0;
    gs.downcutrate = 40.0;
    ASSERT_TRUE(WriteMillingGCodeFile(gcode, records, gs).ok());
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
    ASSERT_TRUE(run.accepted) << run.errors;
    const double perunit = gs.metric ? 566.929133858 : 14400.0; // machine units per file unit
    double x = 0.0, y = 0.0, nearest = 1e300;
    int feeds = 0;
    std::string worst;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name == "ARC_FEED") {
            // An arc round a corner, checked as drawn; the tool goes on from its end.
            x = c.num(0) * perunit;
            y = c.num(1) * perunit;
            continue;
        }
        if (c.name != "STRAIGHT_TRAVERSE" && c.name != "STRAIGHT_FEED") {
            continue;
        }
        const double nx = c.num(0) * perunit, ny = c.num(1) * perunit;
        if (c.name == "STRAIGHT_FEED") {
            ++feeds;
            for (int k = 0; k <= 50; ++k) {
                const ObjectRecord p = line(int32_t(std::lround(x + (nx - x) * k / 50.0)),
                                            int32_t(std::lround(y + (ny - y) * k / 50.0)),
                                            int32_t(std::lround(x + (nx - x) * k / 50.0)),
                                            int32_t(std::lround(y + (ny - y) * k / 50.0)));
                const double d = nearestToWalls(p, walls);
                if (d < nearest) {
                    nearest = d;
                    worst = c.line;
                }
            }
        }
        x = nx;
        y = ny;
    }
    EXPECT_GE(feeds, int(copies.size()));
    EXPECT_GE(nearest, R - 0.002 * 566.929133858 - 1.0 - allowance) << worst;
}

// Copies left with a free end by a click elsewhere, met later by the copy of the element beside
// that end, in any order of clicks: the sides of a V clicked from both ends in turn (0, n - 1, 1,
// n - 2, ...) closed a three-click chain at each third click and forgot the copy it went on
// without, so the two copies at the vertex ended free, each on the other side's wall (V of 90 and
// 45 degrees: a cut of the whole tool radius; a cup of radius 700: 19.4 units, 0.03 mm). Now each
// such copy is joined where a later copy meets it, when both keep clear of each other's wall:
// after Esc no copy lies within the tool radius of the part (Clipper), no end is left free
// between two copies where every click made its copy, the last three clicks undone give back the
// drawings before them and made again the same, and the copies routed and exported keep clear
// under rs274.
TEST_F(OffsetChain, CopiesLeftFreeMeetTheCopiesClickedBesideThemInAnyOrder) {
    struct Shape {
        const char* what;
        std::vector<ObjectRecord> lines;
        bool insideall; // every click makes its copy inside too (outside they all do)
        // A copy whose neighbour's click is refused keeps the end the neighbours' joins allow: at
        // the bottom of the cup up to 3.3 units into that neighbour's wall.
        double allowance;
    };
    const Shape shapes[] = {
        {"a V of 20 degrees in lines of 1000", vOfShortLines(20.0, 1000), false, 0.0},
        {"a V of 45 degrees in lines of 5000", vOfShortLines(45.0, 5000), true, 0.0},
        {"a V of 90 degrees in lines of 2000", vOfShortLines(90.0, 2000), true, 0.0},
        {"a V of 120 degrees in lines of 2500", vOfShortLines(120.0, 2500), true, 0.0},
        {"a cup of radius 700", cupLines(1400.0, 2000), false, 4.0},
    };
    struct Order {
        const char* what;
        std::vector<int32_t> (*of)(int32_t n);
    };
    const Order orders[] = {
        {"from both ends in turn",
         [](int32_t n) {
             std::vector<int32_t> o;
             for (int32_t k = 0; k < n - 1 - k; ++k) {
                 o.insert(o.end(), {k, n - 1 - k});
             }
             return o;
         }},
        {"from both ends in turn, the right first",
         [](int32_t n) {
             std::vector<int32_t> o;
             for (int32_t k = 0; k < n - 1 - k; ++k) {
                 o.insert(o.end(), {n - 1 - k, k});
             }
             return o;
         }},
        {"from the vertex out in turn",
         [](int32_t n) {
             std::vector<int32_t> o;
             for (int32_t k = 0; k < n / 2; ++k) {
                 o.insert(o.end(), {n / 2 - 1 - k, n / 2 + k});
             }
             return o;
         }},
        {"every other line, then the rest",
         [](int32_t n) {
             std::vector<int32_t> o;
             for (int32_t start : {0, 1}) {
                 for (int32_t k = start; k < n; k += 2) {
                     o.push_back(k);
                 }
             }
             return o;
         }},
        {"shuffled",
         [](int32_t n) {
             std::vector<int32_t> o(size_t(n), 0);
             std::iota(o.begin(), o.end(), 0);
             std::mt19937 random(20261217);
             std::shuffle(o.begin(), o.end(), random);
             return o;
         }},
    };
    for (const bool metric : {true, false}) {
        if (metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        for (const Shape& shape : shapes) {
            const std::vector<ObjectRecord>& lines = shape.lines;
            const int32_t n = int32_t(lines.size());
            for (const Order& order : orders) {
                for (const bool inside : {true, false}) {
                    for (const bool duplicate : {true, false}) {
                        const std::string what =
                            std::string(shape.what) + ", " + order.what +
                            (inside ? ", inside" : ", outside") +
                            (duplicate ? ", DUPLICATE on" : ", DUPLICATE off") +
                            (metric ? ", mm" : ", inches");
                        SCOPED_TRACE(what);
                        drawOnly(lines);
                        armContourOffset(duplicate);
                        const int beeps = seam().beeps;
                        auto click = [&lines, inside](int32_t k) {
                            clickBeside(lines[size_t(k)], inside);
                        };
                        const std::vector<int32_t> clicks = order.of(n);
                        std::vector<std::vector<ObjectRecord>> drawings;
                        for (const int32_t k : clicks) {
                            drawings.emplace_back(ObjectArray, ObjectArray + f().objnum);
                            click(k);
                        }
                        const std::vector<ObjectRecord> after(ObjectArray,
                                                              ObjectArray + f().objnum);
                        // The last three clicks undone, then made again.
                        const size_t again = std::min<size_t>(3, clicks.size());
                        for (size_t j = 1; j <= again; ++j) {
                            f().UndoClkfunc();
                            EXPECT_TRUE(
                                std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum) ==
                                drawings[drawings.size() - j])
                                << j << " clicks undone";
                        }
                        for (size_t j = clicks.size() - again; j < clicks.size(); ++j) {
                            click(clicks[j]);
                        }
                        EXPECT_TRUE(std::vector<ObjectRecord>(ObjectArray,
                                                              ObjectArray + f().objnum) == after)
                            << "the clicks made again";
                        WORD key = VK_ESCAPE;
                        f().EscKeyPressfunc(&f(), &key);
                        const std::vector<ObjectRecord> copies = copiesAmong(lines);
                        for (size_t k = 0; k < copies.size(); ++k) {
                            EXPECT_EQ(pointsCuttingPolyline(copies[k], lines, shape.allowance), 0)
                                << "copy " << k << ", " << nearestToWalls(copies[k], lines)
                                << " from the walls";
                        }
                        if (shape.insideall || !inside) {
                            EXPECT_EQ(seam().beeps, beeps) << "no click refused";
                            EXPECT_EQ(copies.size(), size_t(n)) << "a copy for each line";
                            // Every end meets another copy's, but beside the contour's two ends.
                            const TPoint open[] = {{lines.front().x1, lines.front().y1},
                                                   {lines.back().x2, lines.back().y2}};
                            for (const ObjectRecord& o : copies) {
                                for (const TPoint e : {TPoint{o.x1, o.y1}, TPoint{o.x2, o.y2}}) {
                                    const bool atopen = std::any_of(
                                        std::begin(open), std::end(open), [&e](TPoint p) {
                                            return std::hypot(double(e.x) - p.x,
                                                              double(e.y) - p.y) < R + 5.0;
                                        });
                                    const bool met = std::any_of(
                                        copies.begin(), copies.end(),
                                        [&o, &e](const ObjectRecord& c) {
                                            return !(c == o) && ((c.x1 == e.x && c.y1 == e.y) ||
                                                                 (c.x2 == e.x && c.y2 == e.y));
                                        });
                                    EXPECT_TRUE(atopen || met)
                                        << "an end left free at " << e.x << "," << e.y;
                                }
                            }
                        }
                        if (order.of == orders[0].of && !duplicate &&
                            !gcodecheck::rs274Program().empty()) {
                            expectExportClearOfPolyline(lines, copies, shape.allowance, "leftfree");
                        }
                    }
                }
            }
        }
    }
    f().metricfunc(&f());
}

// Tight cups and Vs of short lines, and a tight parabola, offset by a window with DUPLICATE off:
// the copies that cut into the far side go after the walk, and their sources went with the
// others: the cup of radius 150 in 40 lines kept 22 copies and 1 line, 17 lines neither in the
// drawing nor offset (8 of the cup of radius 700, 16 of the V of 30 degrees, 9 of the V of 20);
// a parabola went when any of its lines' copies was made. Now the copies are those DUPLICATE on
// makes, each line is in the drawing once or has its copy beside it, the routed lines kept keep
// their rout objects, the parabola stays while a copy of its chain is missing, and Undo gives
// back the drawing.
TEST_F(OffsetChain, ByWindowWithDuplicateOffALineWhoseCopyGoesStays) {
    struct Case {
        const char* what;
        std::vector<ObjectRecord> lines; // or one parabola
    };
    const Case cases[] = {
        {"a cup of radius 150", cupLines(300.0, 2000)},
        {"a cup of radius 700", cupLines(1400.0, 2000)},
        {"a V of 30 degrees in lines of 300", vOfShortLines(30.0, 300)},
        {"a V of 20 degrees in lines of 1000", vOfShortLines(20.0, 1000)},
        {"a parabola of radius 150", {cupParabola(300.0, 2000)}},
    };
    for (const Case& c : cases) {
        const std::vector<ObjectRecord>& lines = c.lines;
        const int32_t n = int32_t(lines.size());
        // Inside, beside the first line (the parabola's first 100 units).
        const ObjectRecord first =
            lines[0].objtype == ObjSpline
                ? line(
                      lines[0].x1, lines[0].y1, lines[0].x1 + 100,
                      RoundHalfAway(lines[0].coefa * (lines[0].x1 + 100.0) * (lines[0].x1 + 100.0) +
                                    lines[0].coefb * (lines[0].x1 + 100.0) + lines[0].coefc))
                : lines[0];
        P mid{}, normal{};
        midAndNormal(first, mid, normal);
        std::vector<ObjectRecord> copieson;
        for (bool duplicate : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (duplicate ? ", DUPLICATE on" : ", DUPLICATE off"));
            f().duplicate = duplicate;
            const std::vector<bool> routed = drawEveryThirdRouted(lines);
            drawobject.Undo();
            const std::vector<ObjectRecord> before(ObjectArray, ObjectArray + f().objnum);
            offsetByWindow(mid.x + 100.0 * normal.x, mid.y + 100.0 * normal.y);
            const std::vector<ObjectRecord> copies = copiesAmong(lines);
            ASSERT_FALSE(copies.empty());
            if (duplicate) {
                copieson = copies;
            } else {
                EXPECT_TRUE(copies == copieson) << "the copies DUPLICATE on makes";
            }
            int32_t routedin = 0;
            for (int32_t o = 0; o < f().objnum; ++o) {
                if (RoutedFlagArray[o]) {
                    ++routedin;
                    ASSERT_GE(RoutIndexArray[o], 0);
                    ASSERT_LT(RoutIndexArray[o], f().tracecnt);
                    EXPECT_TRUE(RoutObjectArray[RoutIndexArray[o]] == ObjectArray[o]);
                    const auto j = std::find(lines.begin(), lines.end(), ObjectArray[o]);
                    EXPECT_TRUE(j != lines.end() && routed[size_t(j - lines.begin())])
                        << "object " << o << " routed";
                }
            }
            EXPECT_EQ(f().tracecnt, routedin);
            std::string lost, twice;
            for (int32_t k = 0; k < n; ++k) {
                const ObjectRecord& l = lines[size_t(k)];
                const auto count = std::count(ObjectArray, ObjectArray + f().objnum, l);
                const bool beside =
                    l.objtype == ObjLine &&
                    std::any_of(copies.begin(), copies.end(),
                                [&l](const ObjectRecord& o) { return besideAtToolRadius(o, l); });
                if (count == 0 && !beside) {
                    lost += " " + std::to_string(k);
                }
                if (count > 1) {
                    twice += " " + std::to_string(k);
                }
                if (count == 1) {
                    const int32_t at =
                        int32_t(std::find(ObjectArray, ObjectArray + f().objnum, l) - ObjectArray);
                    EXPECT_EQ(RoutedFlagArray[at], routed[size_t(k)]) << "line " << k;
                }
            }
            EXPECT_EQ(lost, "") << "neither in the drawing nor offset";
            EXPECT_EQ(twice, "") << "in the drawing twice";
            f().UndoClkfunc();
            EXPECT_TRUE(std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum) == before)
                << "the window undone";
        }
    }
}

// A line too short for the tool between two others (a chamfer) offset inside: its copy is
// consumed between the copies beside it, at its own join or at the next one. It was refused, and
// the ring was left open (or, closing it, unclosed) with its neighbours' copies crossing or
// apart. The two copies beside it now meet at their crossing and the ring closes without it.
TEST_F(OffsetChain, AChamferTooShortForTheToolLeavesNoCopyAndItsNeighboursMeet) {
    const std::vector<ObjectRecord> quadrilateral{
        line(122751, 108028, 97809, 128703), line(97809, 128703, 71010, 95464),
        line(71010, 95464, 92551, 71924), line(92551, 71924, 92846, 71931),
        line(92846, 71931, 122751, 108028)};
    // A square round (100000, 100000), its lower right corner cut by a chamfer.
    auto square = [](int32_t cut) {
        return std::vector<ObjectRecord>{
            line(90000, 90000, 110000 - cut, 90000), line(110000 - cut, 90000, 110000, 90000 + cut),
            line(110000, 90000 + cut, 110000, 110000), line(110000, 110000, 90000, 110000),
            line(90000, 110000, 90000, 90000)};
    };
    struct Case {
        const char* what;
        std::vector<ObjectRecord> walls;
        std::vector<int32_t> order; // the clicks, by element
    };
    const Case cases[] = {
        {"quadrilateral, chamfer 295 clicked last", quadrilateral, {4, 0, 1, 2, 3}},
        {"quadrilateral, chamfer 295 clicked in between", quadrilateral, {0, 1, 2, 3, 4}},
        {"square, chamfer 200 clicked last", square(141), {2, 3, 4, 0, 1}},
        {"square, chamfer 200 clicked in between", square(141), {0, 1, 2, 3, 4}},
        {"square, chamfer 600 clicked last", square(424), {2, 3, 4, 0, 1}},
        {"square, chamfer 600 clicked in between", square(424), {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().duplicate = true;
        drawOnly(c.walls);
        const int32_t n = int32_t(c.walls.size());
        const std::vector<P> clicks = insideClicks(c.walls);
        for (int32_t k : c.order) {
            offset(k, clicks[size_t(k)].x, clicks[size_t(k)].y, true);
            EXPECT_TRUE(OffsetCallTookSource()) << "element " << k;
        }
        EXPECT_FALSE(f().firstpointplaced) << "the ring closed";
        const std::vector<ObjectRecord> copies(ObjectArray + n, ObjectArray + f().objnum);
        EXPECT_EQ(copies.size(), size_t(n - 1)) << "a copy of every side but the chamfer";
        expectClearClosedRing(c.walls, copies);
    }
}

// A rectangle whose corners are rounded by `fillet`, element by element round it from a side,
// each arc running with growing angles: forward, or the other way round (lines turned, arcs
// kept).
std::vector<ObjectRecord> roundedRectangle(int32_t fillet, bool reversed) {
    const int32_t x0 = 90000, y0 = 95000, x1 = 110000, y1 = 105000, q = fillet;
    std::vector<ObjectRecord> c = {
        line(x0 + q, y0, x1 - q, y0), arc(x1 - q, y0 + q, q, -90 * Deg, 0),
        line(x1, y0 + q, x1, y1 - q), arc(x1 - q, y1 - q, q, 0, 90 * Deg),
        line(x1 - q, y1, x0 + q, y1), arc(x0 + q, y1 - q, q, 90 * Deg, 180 * Deg),
        line(x0, y1 - q, x0, y0 + q), arc(x0 + q, y0 + q, q, 180 * Deg, 270 * Deg)};
    if (reversed) {
        reverseContour(c);
    }
    return c;
}

TEST_F(OffsetChain, ARectangleWithRoundedCornersOffsetInsideClosesClearOfItsWalls) {
    // Corners rounded by less than, about, and more than the tool radius (900). A fillet of
    // 300 collapses: its moved chord lies beyond the next side's copy, which must still be made.
    for (int32_t fillet : {300, 500, 600, 850, 900, 1200}) {
        for (bool reversed : {false, true}) {
            const std::vector<ObjectRecord> walls = roundedRectangle(fillet, reversed);
            const int32_t n = int32_t(walls.size());
            const std::vector<P> clicks = insideClicks(walls);
            std::vector<ObjectRecord> byclick;
            for (bool window : {false, true}) {
                SCOPED_TRACE("fillet " + std::to_string(fillet) +
                             (reversed ? ", reversed" : ", forward") +
                             (window ? ", by window" : ", by click"));
                f().duplicate = true;
                drawOnly(walls);
                const int beeps = seam().beeps;
                if (window) {
                    // Well inside the first side, which the window's pixels cannot blur.
                    const double fx = clicks[0].x + (clicks[0].x - walls[0].x1) * 4.0 *
                                                         (walls[0].x1 == walls[0].x2);
                    const double fy = clicks[0].y + (clicks[0].y - walls[0].y1) * 4.0 *
                                                         (walls[0].y1 == walls[0].y2);
                    offsetByWindow(fx, fy);
                } else {
                    for (int32_t k = 0; k < n; ++k) {
                        offset(k, clicks[size_t(k)].x, clicks[size_t(k)].y, true);
                    }
                }
                EXPECT_EQ(seam().beeps, beeps) << "no click refused";
                EXPECT_FALSE(f().firstpointplaced) << "the ring closed";
                const std::vector<ObjectRecord> copies(ObjectArray + n, ObjectArray + f().objnum);
                expectClearClosedRing(walls, copies);
                // Every side has its copy on its line moved by the tool radius.
                for (const ObjectRecord& s : walls) {
                    if (s.objtype != ObjLine) {
                        continue;
                    }
                    const bool horizontal = s.y1 == s.y2;
                    const int32_t at = horizontal ? (s.y1 < 100000 ? s.y1 + 900 : s.y1 - 900)
                                                  : (s.x1 < 100000 ? s.x1 + 900 : s.x1 - 900);
                    bool found = false;
                    for (const ObjectRecord& o : copies) {
                        found = found || (o.objtype == ObjLine &&
                                          (horizontal ? o.y1 == at && o.y2 == at
                                                      : o.x1 == at && o.x2 == at));
                    }
                    EXPECT_TRUE(found) << "side " << s.x1 << "," << s.y1;
                }
                if (!window) {
                    byclick = copies;
                } else {
                    EXPECT_TRUE(copies == byclick) << "the window and the clicks agree";
                }
            }
        }
    }
}

// Corners rounded by far less than the tool radius (113 units, the tool radius 900): each arc's
// chord is consumed at its own join with the copy before. The arc was refused and the ring left
// with that corner open. It now leaves no chord, and the copies of the sides meet at their
// crossing: a ring of the four sides' copies, clicked either way round.
TEST_F(OffsetChain, CornerArcsFarSmallerThanTheToolLeaveNoChordAndTheSidesMeet) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "forward");
        const std::vector<ObjectRecord> walls = roundedRectangle(113, reversed);
        f().duplicate = true;
        drawOnly(walls);
        const int32_t n = int32_t(walls.size());
        const std::vector<P> clicks = insideClicks(walls);
        for (int32_t k = 0; k < n; ++k) {
            offset(k, clicks[size_t(k)].x, clicks[size_t(k)].y, true);
            EXPECT_TRUE(OffsetCallTookSource()) << "element " << k;
        }
        EXPECT_FALSE(f().firstpointplaced) << "the ring closed";
        const std::vector<ObjectRecord> copies(ObjectArray + n, ObjectArray + f().objnum);
        EXPECT_EQ(copies.size(), size_t(4)) << "a copy of every side, none of the arcs";
        expectClearClosedRing(walls, copies);
    }
}

TEST_F(OffsetChain, ClicksPastASmallRoundedCornerUndoneGiveBackTheDrawingAndTheChain) {
    // The command's clicks (sources deleted), each undone and made again: the drawing before the
    // click comes back, and the ring made again equals the one made straight. The third click
    // withdraws the fillet's chord, the last one closes the ring past the last fillet.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "forward");
        const std::vector<ObjectRecord> walls = roundedRectangle(300, reversed);
        expectRingUndoneClickByClick(walls, insideClicks(walls), 4);
    }
}

TEST_F(OffsetChain, AFilletOfAboutTheToolRadiusOffsetInsideGivesAnArcTheCutTakes) {
    // A corner rounded by about the tool radius, offset inside: the fillet's copy shrinks to
    // under half a unit about its centre, where the tool turns round the corner.
    struct Case {
        const char* what;
        double drilldiameter; // cm
        int32_t fillet;       // mu
    };
    const Case cases[] = {
        {"6 mm tool, 3 mm fillet", 0.6, 1701},
        {"8 mm tool, 4 mm fillet", 0.8, 2268},
    };
    const double keep = f().drilldiameter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().drilldiameter = c.drilldiameter;
        f().objnum = 0;
        f().firstpointplaced = false;
        const int32_t k = 5000, e = k - c.fillet;
        const std::vector<ObjectRecord> walls = {line(e, 20000, e, k),
                                                 arc(k, k, c.fillet, 180 * Deg, 270 * Deg),
                                                 line(k, e, 20000, e)};
        for (const ObjectRecord& w : walls) {
            add(w);
        }
        offset(0, e + 300, 12000, true);
        offset(1, k - 100, k - 100, true);
        offset(2, 12000, e + 300, true);
        ASSERT_EQ(f().objnum, 6);
        const ObjectRecord& turn = ObjectArray[4];
        ASSERT_EQ(turn.objtype, ObjCircle);
        EXPECT_GE(turn.radius, 1) << "an arc of no radius is no cut";
        EXPECT_TRUE(meet(ObjectArray[3].x2, ObjectArray[3].y2, turn.x1, turn.y1));
        EXPECT_TRUE(meet(turn.x2, turn.y2, ObjectArray[5].x1, ObjectArray[5].y1));
        const double r = c.drilldiameter * 0.5 * unitconv.unitspercm;
        for (int32_t i = 3; i < 6; ++i) {
            EXPECT_GE(nearestToWalls(ObjectArray[i], walls), r - 2.0) << i;
        }
        // The rout walk of the export and the cost takes the three copies.
        RoutWalkSettings milling;
        milling.depthunits = [](double cm) { return cm * 14400.0 / 2.54; };
        const RoutWalk walk(&ObjectArray[3], 3, nullptr, milling);
        EXPECT_TRUE(walk.check().ok()) << "object " << walk.check().object;
    }
    f().drilldiameter = keep;
}

TEST_F(OffsetChain, AFullDrawingRefusesTheOffset) {
    // One free slot or none: the copy and the closing's scratch record do not fit.
    for (int32_t room : {0, 1}) {
        f().objnum = ObjectCapacity - room;
        ObjectArray[f().objnum - 1] = line(0, 0, 10000, 0);
        const size_t boxes = seam().boxes.size();
        seam().QueueBox(IDOK);
        offset(f().objnum - 1, 5000, -100);
        EXPECT_EQ(f().objnum, ObjectCapacity - room);
        ASSERT_EQ(seam().boxes.size(), boxes + 1);
        EXPECT_EQ(seam().boxes.back().text, miveltaattribute.UiTextTable[415]);
    }
    f().objnum = 0;
}

TEST_F(OffsetChain, GeneratorAppendsRouteEachCutOrOnlyDrawIt) {
    // A stale routed flag in the free slot must not survive the drawing-only append.
    RoutedFlagArray[0] = true;
    RoutIndexArray[0] = 7;
    ASSERT_TRUE(AppendDrawnObject(f(), line(0, 0, 100, 0)));
    EXPECT_FALSE(RoutedFlagArray[0]);
    EXPECT_EQ(RoutIndexArray[0], -1);
    EXPECT_EQ(f().tracecnt, 0);
    for (int k = 0; k < 3; ++k) {
        ObjectRecord cut = line(0, 100 * k, 100, 100 * k);
        cut.tapnumber = 5;
        ASSERT_TRUE(AppendRoutedObject(f(), cut));
    }
    ASSERT_EQ(f().objnum, 4);
    ASSERT_EQ(f().tracecnt, 3);
    for (int32_t k = 1; k < 4; ++k) {
        EXPECT_TRUE(RoutedFlagArray[k]);
        EXPECT_EQ(RoutIndexArray[k], k - 1);
        EXPECT_TRUE(RoutObjectArray[k - 1] == ObjectArray[k]);
        EXPECT_EQ(ObjectArray[k].tapnumber, 0);
    }
    f().tracecnt = ObjectCapacity;
    seam().QueueBox(IDOK);
    EXPECT_FALSE(AppendRoutedObject(f(), line(0, 0, 1, 1)));
    EXPECT_EQ(f().objnum, 4);
    f().tracecnt = 3;
}

// Copies left with a free end by clicks in any order waited for a join that never came where the
// neighbour's click was refused or its copy taken back: a V of 20 degrees in lines of 1000 clicked
// inside in random orders kept a copy 502.7 units from the other side's wall, and a cup of radius
// 700 one 834.1 units from its bottom (a cut of 66 units). With DUPLICATE off a line offset in an
// earlier chain of the command's run was no wall for the later clicks: a V of 45 degrees in lines
// of 2500 clicked 7 4 5 6 3 1 2 0 inside kept the copy of line 3 reaching across the vertex, 0.2
// units from the wall of line 4 (whose click was refused) and 868 from line 5, and in the V of 20
// degrees a copy lay 1.0 unit from such a wall. Now, right after a click refuses a line or takes
// its copy back, no copy beside a neighbour of that line but the open chain's ends comes within the
// tool radius of it, less the joins' neighbour allowance; after Esc no copy lies so near the part
// (Clipper and sampled distances) and every line is in the drawing or has its copy beside it; the
// last click undone gives back the drawing before it and made again the same; and the copies
// exported keep the tool radius from the walls under rs274.
TEST_F(OffsetChain, CopiesWhoseJoinWillNotComeKeepClearOfThePart) {
    struct Shape {
        const char* what;
        std::vector<ObjectRecord> lines;
        // Orders shuffled from these seeds too, each with its export.
        std::vector<unsigned> seeds;
    };
    const Shape shapes[] = {
        {"a V of 20 degrees in lines of 1000", vOfShortLines(20.0, 1000), {}},
        {"a V of 45 degrees in lines of 2500", vOfShortLines(45.0, 2500), {}},
        {"a V of 90 degrees in lines of 2000", vOfShortLines(90.0, 2000), {}},
        {"a V of 120 degrees in lines of 2500", vOfShortLines(120.0, 2500), {}},
        {"a cup of radius 700", cupLines(1400.0, 2000), {166, 222}},
    };
    // The joins' allowance beside a copy's own neighbours (the end tolerance), and rounding.
    const double allowance = 45.0;
    for (const Shape& shape : shapes) {
        const std::vector<ObjectRecord>& lines = shape.lines;
        const int32_t n = int32_t(lines.size());
        std::vector<std::vector<int32_t>> orders;
        // The orders exported after Esc: the named one and the seeded ones.
        std::vector<bool> exported;
        auto shuffled = [n](std::mt19937& random) {
            std::vector<int32_t> o(size_t(n), 0);
            std::iota(o.begin(), o.end(), 0);
            std::shuffle(o.begin(), o.end(), random);
            return o;
        };
        if (n == 8) {
            orders.push_back({7, 4, 5, 6, 3, 1, 2, 0});
            exported.push_back(true);
        }
        std::mt19937 random(7);
        for (int k = 0; k < 20; ++k) {
            orders.push_back(shuffled(random));
            exported.push_back(orders.size() == 1);
        }
        for (const unsigned seed : shape.seeds) {
            std::mt19937 seeded(seed);
            orders.push_back(shuffled(seeded));
            exported.push_back(true);
        }
        for (size_t which = 0; which < orders.size(); ++which) {
            const std::vector<int32_t>& clicks = orders[which];
            std::string named;
            for (const int32_t k : clicks) {
                named += " " + std::to_string(k);
            }
            for (const bool inside : {true, false}) {
                for (const bool duplicate : {true, false}) {
                    SCOPED_TRACE(std::string(shape.what) + ", clicked" + named +
                                 (inside ? ", inside" : ", outside") +
                                 (duplicate ? ", DUPLICATE on" : ", DUPLICATE off"));
                    drawOnly(lines);
                    armContourOffset(duplicate);
                    auto click = [&lines, inside](int32_t k) {
                        if (std::find(ObjectArray, ObjectArray + f().objnum, lines[size_t(k)]) ==
                            ObjectArray + f().objnum) {
                            return; // passed with the copies beside it
                        }
                        clickBeside(lines[size_t(k)], inside);
                    };
                    std::vector<ObjectRecord> before;
                    for (const int32_t k : clicks) {
                        before.assign(ObjectArray, ObjectArray + f().objnum);
                        const int beeps = seam().beeps;
                        click(k);
                        const bool refused = seam().beeps > beeps && !OffsetCallTookSource();
                        // The lines this click refused or took the copy of back: no copy beside a
                        // neighbour, but the open chain's ends, waits for their copies now.
                        const std::vector<ObjectRecord> copies = copiesAmong(lines);
                        for (int32_t g = 0; g < n; ++g) {
                            const ObjectRecord& l = lines[size_t(g)];
                            auto beside = [&l](const ObjectRecord& o) {
                                return besideAtToolRadius(o, l);
                            };
                            const bool takenback =
                                std::any_of(before.begin(), before.end(), beside) &&
                                std::none_of(copies.begin(), copies.end(), beside);
                            if (!(refused && g == k) && !takenback) {
                                continue;
                            }
                            for (int32_t j = 0; j < f().objnum; ++j) {
                                const ObjectRecord& o = ObjectArray[j];
                                const bool chainend =
                                    f().firstpointplaced &&
                                    (j == f().firstoffsetobj || j == f().lastoffsetobj);
                                const bool neighbour =
                                    (g > 0 && besideAtToolRadius(o, lines[size_t(g - 1)])) ||
                                    (g + 1 < n && besideAtToolRadius(o, lines[size_t(g + 1)]));
                                if (!chainend && neighbour) {
                                    EXPECT_EQ(pointsCuttingPolyline(o, {l}, allowance), 0)
                                        << "line " << k << " clicked, line " << g
                                        << " without its copy, copy " << o.x1 << "," << o.y1 << " "
                                        << o.x2 << "," << o.y2;
                                }
                            }
                        }
                    }
                    const std::vector<ObjectRecord> after(ObjectArray, ObjectArray + f().objnum);
                    f().UndoClkfunc();
                    EXPECT_TRUE(std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum) ==
                                before)
                        << "the last click undone";
                    click(clicks.back());
                    EXPECT_TRUE(std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum) ==
                                after)
                        << "the last click made again";
                    WORD key = VK_ESCAPE;
                    f().EscKeyPressfunc(&f(), &key);
                    const std::vector<ObjectRecord> copies = copiesAmong(lines);
                    for (const ObjectRecord& o : copies) {
                        EXPECT_EQ(pointsCuttingPolyline(o, lines, allowance), 0)
                            << "copy " << o.x1 << "," << o.y1 << " " << o.x2 << "," << o.y2 << ", "
                            << nearestToWalls(o, lines) << " from the walls";
                    }
                    for (int32_t j = 0; j < n; ++j) {
                        const ObjectRecord& l = lines[size_t(j)];
                        EXPECT_TRUE(std::count(ObjectArray, ObjectArray + f().objnum, l) == 1 ||
                                    std::any_of(copies.begin(), copies.end(),
                                                [&l](const ObjectRecord& o) {
                                                    return besideAtToolRadius(o, l);
                                                }))
                            << "line " << j << " neither in the drawing once nor offset";
                    }
                    if (exported[which] && inside && !duplicate &&
                        !gcodecheck::rs274Program().empty()) {
                        expectExportClearOfPolyline(lines, copies, allowance, "waiting");
                    }
                }
            }
        }
    }
}

// A chain left open ends where its last click left it: inside a square of sides 20000 the copy of
// a side clicked alone, or of the first and last sides clicked in a row, ran on to the side not
// clicked beside it, its end on that side's wall (a cut of the whole tool radius, 900 units),
// whatever the command's end, while two sides apart were cut back clear. Now every copy with a free
// end is cut back there when the command ends, with three beeps; outside, where the copies keep
// clear, nothing moves and Esc is silent.
TEST_F(OffsetChain, AChainLeftOpenEndsClearOfTheSidesNotClicked) {
    const std::vector<ObjectRecord> square = {
        line(90000, 90000, 110000, 90000), line(110000, 90000, 110000, 110000),
        line(110000, 110000, 90000, 110000), line(90000, 110000, 90000, 90000)};
    const std::vector<std::vector<int32_t>> orders = {{0}, {0, 1}, {1, 0}, {0, 1, 2}, {0, 2}};
    for (const std::vector<int32_t>& clicks : orders) {
        for (const bool inside : {true, false}) {
            for (const bool duplicate : {true, false}) {
                std::string named;
                for (const int32_t k : clicks) {
                    named += " " + std::to_string(k);
                }
                SCOPED_TRACE("clicked" + named + (inside ? ", inside" : ", outside") +
                             (duplicate ? ", DUPLICATE on" : ", DUPLICATE off"));
                drawOnly(square);
                armContourOffset(duplicate);
                for (const int32_t k : clicks) {
                    clickBeside(square[size_t(k)], inside);
                }
                const std::vector<ObjectRecord> made = copiesAmong(square);
                const int beeps = seam().beeps;
                WORD key = VK_ESCAPE;
                f().EscKeyPressfunc(&f(), &key);
                const std::vector<ObjectRecord> copies = copiesAmong(square);
                ASSERT_EQ(copies.size(), clicks.size()) << "a copy for each side clicked";
                for (size_t j = 0; j < clicks.size(); ++j) {
                    const ObjectRecord& o = copies[j];
                    EXPECT_TRUE(besideAtToolRadius(o, square[size_t(clicks[j])])) << "copy " << j;
                    EXPECT_EQ(pointsCuttingPolyline(o, square), 0)
                        << "copy " << o.x1 << "," << o.y1 << " " << o.x2 << "," << o.y2 << ", "
                        << nearestToWalls(o, square) << " from the sides";
                }
                if (!inside) {
                    EXPECT_TRUE(copies == made) << "the copies as they were";
                    EXPECT_EQ(seam().beeps, beeps);
                } else {
                    EXPECT_EQ(seam().beeps - beeps, 3);
                }
            }
        }
    }
}

// A thin point of the part reaching toward the opposite wall of a pocket: the copies of its two
// flanks, lengthened to their crossing, met far beyond its tip, across the opposite wall, and the
// second flank's click was refused; that flank was left uncut along about 17000 units (a point of
// 12.7 degrees, its tip 1890 units from the opposite wall, tool 1 mm). The copies now go round the
// tip by an arc, the ring closes, and nothing comes nearer than the tool radius to the part. The
// offset by a window over the pocket, focus beside its bottom wall, makes the same ring: it joined
// the two flanks' copies at that crossing too, then took both away for cutting into the opposite
// wall, and the flanks were left uncut.
TEST_F(OffsetChain, AThinPointNearTheOppositeWallIsGoneRoundNotRefused) {
    struct Case {
        double drilldiameter; // cm
        int32_t gap;          // from the point's tip to the opposite wall
    };
    const Case cases[] = {{0.1, 1890}, {0.3175, 2340}, {0.3175, 5400}, {0.635, 7920}};
    const double keep = f().drilldiameter;
    for (const Case& c : cases) {
        for (const bool reversed : {false, true}) {
            for (const bool bywindow : {false, true}) {
                SCOPED_TRACE("tool " + std::to_string(c.drilldiameter) + " cm, gap " +
                             std::to_string(c.gap) + (reversed ? ", reversed" : "") +
                             (bywindow ? ", by window" : ", by clicks"));
                std::vector<ObjectRecord> walls = {line(80000, 90000, 120000, 90000),
                                                   line(120000, 90000, 120000, 110000),
                                                   line(120000, 110000, 102000, 110000),
                                                   line(102000, 110000, 100000, 90000 + c.gap),
                                                   line(100000, 90000 + c.gap, 98000, 110000),
                                                   line(98000, 110000, 80000, 110000),
                                                   line(80000, 110000, 80000, 90000)};
                if (reversed) {
                    reverseContour(walls);
                }
                f().drilldiameter = c.drilldiameter;
                const double r = c.drilldiameter * 0.5 * unitconv.unitspercm;
                drawOnly(walls);
                // By window with DUPLICATE off: the walls go, as each got its copy.
                armContourOffset(!bywindow);
                const int beeps = seam().beeps;
                const std::vector<P> pocket = outline(walls);
                auto besideInside = [&pocket](const ObjectRecord& w) {
                    P mid{}, normal{};
                    midAndNormal(w, mid, normal);
                    const P click{mid.x + 100.0 * normal.x, mid.y + 100.0 * normal.y};
                    return insidePolygon(pocket, click)
                               ? click
                               : P{mid.x - 100.0 * normal.x, mid.y - 100.0 * normal.y};
                };
                if (bywindow) {
                    // The focus beside the bottom wall, the drawing's first object.
                    const P focus = besideInside(walls[0]);
                    offsetByWindow(focus.x, focus.y);
                } else {
                    for (const ObjectRecord& w : walls) {
                        const P click = besideInside(w);
                        offset(int32_t(std::find(ObjectArray, ObjectArray + f().objnum, w) -
                                       ObjectArray),
                               click.x, click.y);
                    }
                }
                EXPECT_EQ(seam().beeps, beeps) << "no click refused";
                EXPECT_FALSE(f().firstpointplaced) << "the ring closed";
                const size_t kept = bywindow ? 0 : walls.size();
                for (int32_t k = 0; k < f().objnum; ++k) {
                    EXPECT_EQ(std::count(walls.begin(), walls.end(), ObjectArray[k]),
                              k < int32_t(kept) ? 1 : 0)
                        << "object " << k;
                }
                const std::vector<ObjectRecord> copies(ObjectArray + kept,
                                                       ObjectArray + f().objnum);
                for (size_t k = 0; k < walls.size(); ++k) {
                    EXPECT_TRUE(std::any_of(
                        copies.begin(), copies.end(),
                        [&](const ObjectRecord& o) {
                            return o.objtype == ObjLine &&
                                   std::fabs(toSegment(P{(o.x1 + o.x2) / 2.0, (o.y1 + o.y2) / 2.0},
                                                       walls[k]) -
                                             r) < 2.0;
                        }))
                        << "wall " << k << " has its copy";
                }
                for (const ObjectRecord& o : copies) {
                    EXPECT_GE(nearestToWalls(o, walls), r - 2.0)
                        << "copy " << o.x1 << "," << o.y1 << " " << o.x2 << "," << o.y2;
                    for (const TPoint e : {TPoint{o.x1, o.y1}, TPoint{o.x2, o.y2}}) {
                        const auto shared =
                            std::count_if(copies.begin(), copies.end(), [&](const ObjectRecord& q) {
                                return !(q == o) && ((q.x1 == e.x && q.y1 == e.y) ||
                                                     (q.x2 == e.x && q.y2 == e.y));
                            });
                        EXPECT_EQ(shared, 1) << "end " << e.x << "," << e.y;
                    }
                }
                if (c.drilldiameter == 0.3175 && !gcodecheck::rs274Program().empty()) {
                    expectExportClearOfPolyline(walls, copies, 0.0, "thinpoint");
                }
            }
        }
    }
    f().drilldiameter = keep;
}

} // namespace
