// The contour pocket in machine units on the main window: contours the tool cannot follow get no
// pass at all, and generated closed contours (clicked inside and outside, with and without a
// size) are checked independently of the offset code: every routed copy clear of the walls on the
// clicked side, every pass a step from the one before, and (through Clipper) the band between the
// contour and the last pass cleared and nothing cut beyond the pocket size.
#include <gtest/gtest.h>

#include "cam/contourpocket.h"
#include "interaction/contourpocket.h"
#include "model/objectstore.h"
#include "tests/cam/camfixture.h"
#include "tests/cam/contourgen.h"
#include "tests/cam/offsetwindow.h"

#ifdef MIVELTA_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#include "tests/cam/clipperops.h"
#endif

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace camtest;

namespace {

class ContourPocket : public OffsetWindowTest {
public:
    // An empty drawing and rout sequence, then `c`.
    static void place(const std::vector<ObjectRecord>& c) {
        f().objnum = 0;
        f().tracecnt = 0;
        f().firstpointplaced = false;
        for (const ObjectRecord& s : c) {
            add(s);
        }
    }
};

// A slot of `width` between centres (x0, y) and (x1, y): two lines and two half circles, in
// path order.
std::vector<ObjectRecord> slot(int32_t x0, int32_t x1, int32_t y, int32_t width) {
    const int32_t h = width / 2;
    return {line(x0, y - h, x1, y - h), arc(x1, y, h, -90 * Deg, 90 * Deg),
            line(x1, y + h, x0, y + h), arc(x0, y, h, 90 * Deg, 270 * Deg)};
}

// A rectangle with corner arcs of radius `rho`, in path order (counter-clockwise).
std::vector<ObjectRecord> roundedRectangle(int32_t l, int32_t b, int32_t r, int32_t t,
                                           int32_t rho) {
    return {line(l + rho, b, r - rho, b), arc(r - rho, b + rho, rho, -90 * Deg, 0),
            line(r, b + rho, r, t - rho), arc(r - rho, t - rho, rho, 0, 90 * Deg),
            line(r - rho, t, l + rho, t), arc(l + rho, t - rho, rho, 90 * Deg, 180 * Deg),
            line(l, t - rho, l, b + rho), arc(l + rho, b + rho, rho, 180 * Deg, 270 * Deg)};
}

// A closed polygon as lines, counter-clockwise.
std::vector<ObjectRecord> polygon(const std::vector<P>& v) {
    std::vector<ObjectRecord> out;
    for (size_t k = 0; k < v.size(); ++k) {
        const P a = v[k], b = v[(k + 1) % v.size()];
        out.push_back(line(int32_t(a.x), int32_t(a.y), int32_t(b.x), int32_t(b.y)));
    }
    return out;
}

// An arc's span in record units, counter-clockwise from angle1 to angle2.
double span(const ObjectRecord& o) {
    double d = double(o.angle2) - o.angle1;
    while (d <= 0) {
        d += 1296000.0;
    }
    return d;
}

// The point of `o` at fraction u of its length.
P along(const ObjectRecord& o, double u) {
    if (o.objtype == ObjCircle) {
        const double a = (o.angle1 + span(o) * u) / 3600.0 * Pi / 180;
        return P{o.x3 + o.radius * std::cos(a), o.y3 + o.radius * std::sin(a)};
    }
    return P{o.x1 + (o.x2 - o.x1) * u, o.y1 + (o.y2 - o.y1) * u};
}

// The distance of `p` from line or arc `e`.
double toObject(P p, const ObjectRecord& e) {
    if (e.objtype != ObjCircle) {
        return toSegment(p, e);
    }
    double a = std::atan2(p.y - e.y3, p.x - e.x3) * 180.0 / Pi * 3600.0 - e.angle1;
    a -= 1296000.0 * std::floor(a / 1296000.0);
    if (a <= span(e)) {
        return std::fabs(std::hypot(p.x - e.x3, p.y - e.y3) - e.radius);
    }
    return std::min(dist(p, along(e, 0.0)), dist(p, along(e, 1.0)));
}

// The least distance from `walls` of the points of `o`, every 10 units.
double nearest(const ObjectRecord& o, const std::vector<ObjectRecord>& walls, double every = 10) {
    const double length = o.objtype == ObjCircle ? o.radius * span(o) / 3600.0 * Pi / 180
                                                 : dist(along(o, 0.0), along(o, 1.0));
    const int steps = std::max(1, int(length / every));
    double worst = 1e18;
    for (int t = 0; t <= steps; ++t) {
        const P p = along(o, double(t) / steps);
        for (const ObjectRecord& e : walls) {
            worst = std::min(worst, toObject(p, e));
        }
    }
    return worst;
}

// The shapes: rectangles and triangles, then generated contours of lines and of lines and arcs.
struct Shape {
    std::string name;
    std::vector<ObjectRecord> contour;
    bool whole;         // the band to the last pass is cleared whole
    int32_t nosize = 0; // the passes inside without a size (0: not counted here)
};

std::vector<Shape> shapes() {
    std::vector<Shape> out{
        // Each pass takes 1800 off a side; the pass after a side under 1125 (1.25 radii) is
        // not made: 40000 - 21 x 1800 = 2200 still passes, 400 stops.
        {"square", polygon({{70000, 70000}, {110000, 70000}, {110000, 110000}, {70000, 110000}}),
         true, 22},
        {"long rectangle",
         polygon({{60000, 90000}, {140000, 90000}, {140000, 105000}, {60000, 105000}}), true, 8},
        {"triangle", polygon({{60000, 60000}, {130000, 70000}, {80000, 120000}}), true},
        {"obtuse triangle", polygon({{60000, 80000}, {150000, 80000}, {90000, 100000}}), true},
    };
    std::mt19937 rng(36);
    for (int attempt = 0, made = 0; attempt < 200 && made < 4; ++attempt) {
        const bool arcs = made % 2 == 1;
        std::vector<ObjectRecord> c = contour(rng, arcs);
        if (!c.empty()) {
            out.push_back(
                {"generated " + std::to_string(++made) + (arcs ? " with arcs" : ""), c, false});
        }
    }
    return out;
}

#ifdef MIVELTA_HAVE_CLIPPER
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// A line or arc as points, arcs flattened to within a unit.
void flatten(const ObjectRecord& o, Path& out) {
    int steps = 1;
    if (o.objtype == ObjCircle && o.radius > 1) {
        steps = std::max(
            1, int(std::ceil(span(o) / 3600.0 * Pi / 180 / (2 * std::acos(1.0 - 1.0 / o.radius)))));
    }
    for (int k = 0; k < steps; ++k) {
        const P p = along(o, double(k) / steps);
        out.push_back(IntPoint(std::llround(p.x), std::llround(p.y)));
    }
}

Path closedPath(const std::vector<ObjectRecord>& objects) {
    Path path;
    for (const ObjectRecord& o : objects) {
        flatten(o, path);
    }
    return path;
}

Paths offsetBy(const Paths& in, double delta) {
    ClipperLib::ClipperOffset co(1000.0, 0.25);
    co.AddPaths(in, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    Paths out;
    co.Execute(out, delta);
    return out;
}

Paths mitred(const Paths& in, double delta) {
    ClipperLib::ClipperOffset co(1000.0, 0.25);
    co.AddPaths(in, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths out;
    co.Execute(out, delta);
    return out;
}

using clipperops::clip;

double area(const Paths& paths) {
    double a = 0.0;
    for (const Path& p : paths) {
        a += ClipperLib::Area(p);
    }
    return std::fabs(a);
}

// The region the tool of radius `r` sweeps along `objects`.
Paths swept(const std::vector<ObjectRecord>& objects, double r) {
    ClipperLib::ClipperOffset co(1000.0, 0.25);
    for (const ObjectRecord& o : objects) {
        Path path;
        flatten(o, path);
        const P e = along(o, 1.0);
        path.push_back(IntPoint(std::llround(e.x), std::llround(e.y)));
        co.AddPath(path, ClipperLib::jtRound, ClipperLib::etOpenRound);
    }
    Paths out;
    co.Execute(out, r);
    return clip(out, {}, ClipperLib::ctUnion);
}

// The walls in path order, each flattened from the end the one before reached (the first toward
// the second).
Path contourPath(const std::vector<ObjectRecord>& walls) {
    Path around;
    for (size_t k = 0; k < walls.size(); ++k) {
        const ObjectRecord& w = walls[k];
        Path points;
        flatten(w, points);
        const P e = along(w, 1.0);
        points.push_back(IntPoint(std::llround(e.x), std::llround(e.y)));
        auto gap = [](const IntPoint& a, P b) { return std::hypot(a.X - b.x, a.Y - b.y); };
        bool turn = false;
        if (!around.empty()) {
            const P last{double(around.back().X), double(around.back().Y)};
            turn = gap(points.front(), last) > gap(points.back(), last);
        } else if (walls.size() > 1) {
            const ObjectRecord& next = walls[1];
            auto toNext = [&](const IntPoint& a) {
                return std::min(gap(a, along(next, 0.0)), gap(a, along(next, 1.0)));
            };
            turn = toNext(points.front()) < toNext(points.back());
        }
        if (turn) {
            std::reverse(points.begin(), points.end());
        }
        around.insert(around.end(), points.begin(), points.end());
    }
    return around;
}
#endif

TEST(ContourPocketPass, ACopyRunningAgainstItsSourceIsFound) {
    const ObjectRecord quarter = arc(50000, 50000, 5000, 0, 90 * Deg);
    ObjectRecord turned = arc(50000, 50000, 4100, 60 * Deg, 30 * Deg); // trimmed past its end
    ObjectRecord gone = quarter;
    gone.radius = 0;
    struct Case {
        const char* what;
        ObjectRecord source, copy;
        bool against;
    } cases[] = {
        {"a line moved", line(0, 0, 10000, 0), line(-900, 900, 10900, 900), false},
        {"a line trimmed short", line(0, 0, 10000, 0), line(900, 900, 9100, 900), false},
        {"a line reversed", line(0, 0, 10000, 0), line(10200, 900, -200, 900), true},
        {"a line shrunk to a point", line(0, 0, 10000, 0), line(5000, 900, 5000, 900), true},
        {"an arc shrunk", quarter, arc(50000, 50000, 4100, 0, 90 * Deg), false},
        {"an arc lengthened a little", quarter, arc(50000, 50000, 5900, -5 * Deg, 95 * Deg), false},
        {"an arc turned over", quarter, turned, true},
        {"an arc without radius", quarter, gone, true},
        {"an arc's chord", quarter, line(54000, 50900, 49100, 54000), false},
        {"an arc's chord reversed", quarter, line(49100, 54000, 54000, 50900), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PassSegmentAgainstSource(c.source, c.copy), c.against) << c.what;
    }
}

TEST(ContourPocketPass, MeasuresTakeTheArcsExtremesWithinTheirSpanAndTheSmallestElement) {
    // A rectangle 10000 x 4000 from (0, 0), then a half circle bulging right from its right
    // side instead: the span along x grows by the radius, the smallest element is the radius.
    const std::vector<ObjectRecord> box{line(0, 0, 10000, 0), line(10000, 0, 10000, 4000),
                                        line(10000, 4000, 0, 4000), line(0, 4000, 0, 0)};
    ContourMeasures m = MeasureContour(box, TDoublePoint{0.0, 0.0});
    EXPECT_NEAR(m.reach, std::hypot(10000.0, 4000.0), 1e-6);
    EXPECT_EQ(m.spanx, 10000.0);
    EXPECT_EQ(m.spany, 4000.0);
    EXPECT_EQ(m.smallest, 4000.0);
    std::vector<ObjectRecord> bulge = box;
    bulge[1] = arc(10000, 2000, 2000, -90 * Deg, 90 * Deg);
    m = MeasureContour(bulge, TDoublePoint{0.0, 0.0});
    EXPECT_EQ(m.spanx, 12000.0) << "the arc's right-most point";
    EXPECT_EQ(m.spany, 4000.0) << "its lowest and highest points are its ends";
    EXPECT_EQ(m.smallest, 2000.0);
    EXPECT_TRUE(MeasureBelow(m, 2001.0));
    EXPECT_FALSE(MeasureBelow(m, 2000.0));
    const ContourMeasures smaller = MeasureContour(box, TDoublePoint{0.0, 0.0});
    EXPECT_TRUE(MeasureGrew(smaller, m));
    EXPECT_TRUE(MeasureGrew(m, smaller)) << "the smallest element grew";
}

// Pockets `shape` clicked beside its first object on one side, with `size` (0: none), and checks
// the result independently of the offset code.
void pocketAndCheck(const Shape& shape, bool inside, double size) {
    TForm_Mivelta& form = *Form_Mivelta;
    SCOPED_TRACE(shape.name + (inside ? " inside" : " outside") + " size " + std::to_string(size));
    const double r = 0.3175 * 0.5 * unitconv.unitspercm;
    const double mm = unitconv.unitspercm / 10.0;
    const std::vector<P> poly = outline(shape.contour);
    const int32_t n = int32_t(shape.contour.size());
    ContourPocket::place(shape.contour);
    P mid{}, normal{};
    midAndNormal(shape.contour[0], mid, normal);
    P click{mid.x + 300 * normal.x, mid.y + 300 * normal.y};
    if (insidePolygon(poly, click) != inside) {
        click = P{mid.x - 300 * normal.x, mid.y - 300 * normal.y};
    }
    const int32_t passes = MakeContourPocket(form, 0, TDoublePoint{click.x, click.y}, size);
    ASSERT_GE(passes, 1);
    ASSERT_EQ(form.objnum, n * (passes + 1)) << "a copy of every object each pass";
    ASSERT_EQ(form.tracecnt, n * passes) << "every copy routed";
    if (!inside && size == 0.0) {
        EXPECT_EQ(passes, 2) << "the third pass grew";
    }
    if (inside && size == 0.0 && shape.nosize > 0) {
        EXPECT_EQ(passes, shape.nosize) << "passes while every measure is 1.25 radii or more";
    }
    // The routed copies (the rout objects are these, some turned).
    const std::vector<ObjectRecord> routed(ObjectArray + n, ObjectArray + form.objnum);
    for (size_t k = 0; k < routed.size(); ++k) {
        ASSERT_TRUE(RoutedFlagArray[n + int32_t(k)]);
        ASSERT_GE(nearest(routed[k], shape.contour), r - 2.0) << "copy " << k;
        EXPECT_EQ(insidePolygon(poly, along(routed[k], 0.5)), inside) << "copy " << k;
    }
    // Each pass a step from the one before: the tool radius, the last one up to it.
    std::vector<ObjectRecord> before = shape.contour;
    double reach = 0.0;
    for (int32_t p = 0; p < passes; ++p) {
        const std::vector<ObjectRecord> pass(ObjectArray + n * (p + 1), ObjectArray + n * (p + 2));
        double step = 1e18;
        for (const ObjectRecord& o : pass) {
            step = std::min(step, nearest(o, before, 100));
        }
        if (p + 1 < passes) {
            EXPECT_NEAR(step, r, 2.0) << "pass " << p;
        } else {
            EXPECT_LE(step, r + 2.0) << "pass " << p;
        }
        reach += step;
        before = pass;
    }
    if (size > 0.0) {
        EXPECT_NEAR(reach + r, size * unitconv.unitspercm, 2.0 * passes)
            << "the cut reaches the pocket size";
    }
#ifdef MIVELTA_HAVE_CLIPPER
    const Paths walls{closedPath(shape.contour)};
    const Paths last{closedPath(before)};
    const Paths cut = swept(routed, r);
    // What the tool can reach between the contour and the last pass: the contour's
    // side opened by the radius (rounding allowed: two units in from its edges).
    const Paths reachable =
        inside ? clip(offsetBy(offsetBy(walls, -r), r - 2.0), last, ClipperLib::ctDifference)
               : clip(offsetBy(last, -2.0), offsetBy(offsetBy(walls, r), 2.0 - r),
                      ClipperLib::ctDifference);
    const double uncut = area(clip(reachable, cut, ClipperLib::ctDifference)) / (mm * mm);
    EXPECT_LT(uncut, 0.01) << "mm2 left uncut";
    if (inside) {
        std::printf("%s, size %.1f: %d passes, %.4f mm2 left between the contour and "
                    "the last pass, last pass encloses %.1f mm2\n",
                    shape.name.c_str(), size, passes, uncut, area(last) / (mm * mm));
    }
    if (size > 0.0) {
        // Each pass rounds its ends to whole units, up to 0.71 off the exact offset of
        // the pass before: on sloped walls that adds up.
        const double beyond = size * unitconv.unitspercm + 0.002 * mm + 0.71 * passes;
        const Paths far = inside ? mitred(walls, -beyond) : Paths{};
        const Paths over = inside ? clip(cut, far, ClipperLib::ctIntersection)
                                  : clip(cut, mitred(walls, beyond), ClipperLib::ctDifference);
        EXPECT_LT(area(over) / (mm * mm), 1e-4) << "mm2 cut beyond the pocket size";
    }
#endif
}

TEST_F(ContourPocket, RectanglesAndTrianglesArePocketedClearOfTheWallsAndClearedWhole) {
    for (const Shape& shape : shapes()) {
        if (!shape.whole) {
            continue;
        }
        for (bool inside : {true, false}) {
            for (double size : {0.0, 0.5, 1.0}) {
                pocketAndCheck(shape, inside, size);
            }
        }
    }
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the cleared band and the cut "
                    "beyond the pocket size were not checked";
#endif
}

TEST_F(ContourPocket, GeneratedContoursArePocketedClearOfTheWalls) {
    for (const Shape& shape : shapes()) {
        if (shape.whole) {
            continue;
        }
        for (bool inside : {true, false}) {
            for (double size : {0.0, 0.5}) {
                pocketAndCheck(shape, inside, size);
            }
        }
    }
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the cleared band and the cut "
                    "beyond the pocket size were not checked";
#endif
}

// A slot narrower than the tool gets nothing; a wider slot and rectangles whose corners are
// rounded by arcs smaller (0.05 cm) or larger (0.3 cm) than the tool radius get passes clear of
// every wall.
TEST_F(ContourPocket, ASlotNarrowerThanTheToolGetsNothingAndContoursTheToolFitsPassClear) {
    const double cm = unitconv.unitspercm;
    const int32_t d = int32_t(std::lround(0.3175 * cm));
    struct Case {
        const char* name;
        std::vector<ObjectRecord> contour;
        bool passes;
    };
    const Case cases[] = {
        {"slot 0.8 tool diameters", slot(60000, 90000, 60000, d * 8 / 10), false},
        {"slot 2.5 tool diameters", slot(60000, 90000, 60000, d * 5 / 2), true},
        {"rectangle, corner arcs 0.05 cm",
         roundedRectangle(60000, 60000, 80000, 75000, int32_t(std::lround(0.05 * cm))), true},
        {"rectangle, corner arcs 0.3 cm",
         roundedRectangle(60000, 60000, 80000, 75000, int32_t(std::lround(0.3 * cm))), true},
    };
    for (const Case& c : cases) {
        for (double size : {0.0, 0.5}) {
            SCOPED_TRACE(std::string(c.name) + " size " + std::to_string(size));
            place(c.contour);
            const int32_t n = f().objnum;
            const int32_t passes = MakeContourPocket(
                f(), 0, TDoublePoint{75000.0, double(c.contour[0].y1 + 100)}, size);
            if (!c.passes) {
                EXPECT_EQ(passes, 0);
                EXPECT_EQ(f().objnum, n);
                EXPECT_EQ(f().tracecnt, 0);
                continue;
            }
            EXPECT_GE(passes, 1);
            for (int32_t k = n; k < f().objnum; ++k) {
                EXPECT_GE(nearest(ObjectArray[k], c.contour), R - 2.0) << "copy " << k;
            }
            EXPECT_EQ(f().drilldiameter, 0.3175);
        }
    }
}

// A corner rounded by an arc shorter than the join tolerance meets the line before it with both
// of its ends. Stored clockwise, the walk reaches the arc against its own direction: the pairing
// at its exact end must carry the side over, not the later one, or its copy lies on the other
// side and the passes after it run along the walls from outside the pocket.
TEST_F(ContourPocket, ATinyCornerArcMetAgainstItsDirectionKeepsThePassesInside) {
    const int32_t rho = 40;
    const std::vector<ObjectRecord> ccw{line(60000, 60000, 80000 - rho, 60000),
                                        arc(80000 - rho, 60000 + rho, rho, -90 * Deg, 0),
                                        line(80000, 60000 + rho, 80000, 75000),
                                        line(80000, 75000, 60000, 75000),
                                        line(60000, 75000, 60000, 60000)};
    std::vector<ObjectRecord> cw(ccw.rbegin(), ccw.rend());
    for (ObjectRecord& o : cw) {
        if (o.objtype == ObjLine) {
            std::swap(o.x1, o.x2);
            std::swap(o.y1, o.y2);
        }
    }
    const std::vector<P> poly = outline(ccw);
    for (double size : {0.0, 0.5}) {
        SCOPED_TRACE("size " + std::to_string(size));
        place(cw);
        // Beside the left side, inside.
        MakeContourPocket(f(), 0, TDoublePoint{60300.0, 67500.0}, size);
        for (int32_t k = int32_t(cw.size()); k < f().objnum; ++k) {
            if (!RoutedFlagArray[k]) {
                continue;
            }
            EXPECT_GE(nearest(ObjectArray[k], ccw), R - 2.0) << "copy " << k;
            EXPECT_TRUE(insidePolygon(poly, along(ObjectArray[k], 0.5))) << "copy " << k;
        }
    }
}

// Pockets `walls` from object `picked` clicked at `click` inside, with `size` (0: none): at least
// two passes, every copy routed, on the inside and clear of the walls, and (through Clipper)
// nothing cut beyond the walls.
void expectPassesInsideClearOfWalls(const std::vector<ObjectRecord>& walls, int32_t picked, P click,
                                    double size) {
    const std::vector<P> poly = outline(walls);
    ContourPocket::place(walls);
    const int32_t n = Form_Mivelta->objnum;
    const int32_t passes =
        MakeContourPocket(*Form_Mivelta, picked, TDoublePoint{click.x, click.y}, size);
    EXPECT_GE(passes, 2);
    std::vector<ObjectRecord> routed;
    for (int32_t k = n; k < Form_Mivelta->objnum; ++k) {
        ASSERT_TRUE(RoutedFlagArray[k]) << "copy " << k;
        routed.push_back(ObjectArray[k]);
        EXPECT_GE(nearest(ObjectArray[k], walls), R - 2.0) << "copy " << k;
        EXPECT_TRUE(insidePolygon(poly, along(ObjectArray[k], 0.5))) << "copy " << k;
    }
#ifdef MIVELTA_HAVE_CLIPPER
    const double mm = unitconv.unitspercm / 10.0;
    const Paths beyond =
        clip(swept(routed, R - 2.0), Paths{closedPath(walls)}, ClipperLib::ctDifference);
    EXPECT_LT(area(beyond) / (mm * mm), 1e-4) << "mm2 cut beyond the walls";
#endif
}

// Contours with a narrow part: the copies of the walls on either side of a neck or of a corridor
// between two teeth pass each other long before any copy runs against its source or a measure
// stops the passes. A pass that would come nearer than the tool radius to a wall is not made.
TEST_F(ContourPocket, NarrowPartsStopThePassesBeforeTheyCutIntoAWall) {
    struct Case {
        const char* name;
        std::vector<P> corners;
        P click;
    };
    const Case cases[] = {
        {"two squares joined by a neck 4000 wide",
         {{60000, 60000}, {80000, 60000}, {80000, 68000}, {100000, 68000}, {100000, 60000},
          {120000, 60000}, {120000, 80000}, {100000, 80000}, {100000, 72000}, {80000, 72000},
          {80000, 80000}, {60000, 80000}},
         {70000, 60300}},
        {"two teeth from opposite sides, a corridor 9000 wide between them",
         {{60000, 60000}, {90000, 60000}, {90000, 120000}, {91000, 120000}, {91000, 60000},
          {140000, 60000}, {140000, 140000}, {101000, 140000}, {101000, 80000}, {100000, 80000},
          {100000, 140000}, {60000, 140000}},
         {65000, 60300}},
    };
    for (const Case& c : cases) {
        for (double size : {0.0, 2.0}) {
            SCOPED_TRACE(std::string(c.name) + " size " + std::to_string(size));
            expectPassesInsideClearOfWalls(polygon(c.corners), 0, c.click, size);
        }
    }
}

// A short side between two sides turning only a little (10 and 12 degrees) has a copy of 26
// units, shorter than the reach by which the pass is routed from end to end. Routed backwards
// (clicked near the end of the first side), the walk met the copy of the side before it within
// that reach first, went on from there and left the short copy unrouted in the drawing.
TEST_F(ContourPocket, ACopyShorterThanTheRoutingReachIsRoutedInItsTurn) {
    const std::vector<ObjectRecord> walls = polygon({{70000, 70000},
                                                     {90000, 70000},
                                                     {90000, 80000},
                                                     {89965, 80197},
                                                     {86000, 90000},
                                                     {70000, 90000}});
    for (double size : {0.0, 0.5}) {
        std::vector<int32_t> passes;
        for (P click : {P{89000, 70300}, P{71000, 70300}}) {
            SCOPED_TRACE("clicked at " + std::to_string(click.x) + " size " + std::to_string(size));
            place(walls);
            const int32_t n = f().objnum;
            passes.push_back(MakeContourPocket(f(), 0, TDoublePoint{click.x, click.y}, size));
            EXPECT_GE(passes.back(), 1);
            for (int32_t k = n; k < f().objnum; ++k) {
                EXPECT_TRUE(RoutedFlagArray[k]) << "copy " << k - n;
                EXPECT_GE(nearest(ObjectArray[k], walls), R - 2.0) << "copy " << k - n;
            }
        }
        // The short copy ends the pocket after the pass that holds it, routed either way.
        EXPECT_EQ(passes[0], passes[1]) << "size " << size;
    }
}

// Two objects that close a contour between them meet at both ends: each pass's second copy must
// still lie on the pocket's side, or the pass is given up (nothing made) or left with a copy
// outside, unrouted, in the drawing.
TEST_F(ContourPocket, TwoObjectsClosingAContourArePocketedOnTheClickedSide) {
    const std::vector<ObjectRecord> halfround{line(60000, 70000, 80000, 70000),
                                              arc(70000, 70000, 10000, 0, 180 * Deg)};
    const std::vector<ObjectRecord> round{arc(70000, 70000, 10000, 0, 180 * Deg),
                                          arc(70000, 70000, 10000, 180 * Deg, 360 * Deg)};
    struct Case {
        const char* name;
        const std::vector<ObjectRecord>& walls;
        int32_t picked;
        P click;
    } cases[] = {
        {"half circle on its diameter, the diameter picked", halfround, 0, {70000, 70300}},
        {"half circle on its diameter, the arc picked", halfround, 1, {70000, 79700}},
        {"two half circles", round, 0, {70000, 79000}},
    };
    for (const Case& c : cases) {
        for (double size : {0.0, 0.5}) {
            SCOPED_TRACE(std::string(c.name) + " size " + std::to_string(size));
            expectPassesInsideClearOfWalls(c.walls, c.picked, c.click, size);
        }
    }
}

// The collection goes on from the end of each object that the path did not come through. A
// corner rounded by an arc shorter than the join tolerance lets the line before the arc meet the
// line after it: reached from the line after, the path took the line before (lower in the
// drawing), then the arc, and stopped there. The left side was then no wall of the pocket: here
// the first pass was refused and nothing was cut; on larger contours the passes ran into the
// sides left out.
TEST_F(ContourPocket, ATinyCornerArcDoesNotTurnTheCollectedContourBack) {
    const std::vector<ObjectRecord> walls{
        line(60000, 60000, 79992, 60000), arc(79992, 60008, 8, -90 * Deg, 0),
        line(80000, 60008, 80000, 75000), line(80000, 75000, 60000, 75000),
        line(60000, 75000, 60000, 60000)};
    for (double size : {0.0, 0.5}) {
        SCOPED_TRACE("size " + std::to_string(size));
        expectPassesInsideClearOfWalls(walls, 3, {70000, 74700}, size);
    }
}

// Pockets `walls` (in path order) from object `picked`, clicked inside `away` from its middle,
// with `size` (0: none), and checks every routed copy against the walls: at least one pass, each
// copy clear of the walls and inside, and (through Clipper) nothing cut beyond the walls and the
// band along the walls that the first pass can reach cut whole. The drawing holds the walls in
// path order, or as `order` lists them (walls[order[0]] first).
int32_t pocketClearAndWhole(const std::vector<ObjectRecord>& walls, int32_t picked, double size,
                            double away = 300.0, const std::vector<int32_t>& order = {}) {
    const std::vector<P> poly = outline(walls);
    P mid{}, normal{};
    midAndNormal(walls[size_t(picked)], mid, normal);
    P click{mid.x + away * normal.x, mid.y + away * normal.y};
    if (!insidePolygon(poly, click)) {
        click = P{mid.x - away * normal.x, mid.y - away * normal.y};
    }
    std::vector<ObjectRecord> drawn = walls;
    int32_t at = picked;
    for (size_t k = 0; k < order.size(); ++k) {
        drawn[k] = walls[size_t(order[k])];
        at = order[k] == picked ? int32_t(k) : at;
    }
    ContourPocket::place(drawn);
    const int32_t n = Form_Mivelta->objnum;
    const int32_t passes =
        MakeContourPocket(*Form_Mivelta, at, TDoublePoint{click.x, click.y}, size);
    EXPECT_GE(passes, 1);
    std::vector<ObjectRecord> routed;
    for (int32_t k = n; k < Form_Mivelta->objnum; ++k) {
        EXPECT_TRUE(RoutedFlagArray[k]) << "copy " << k;
        routed.push_back(ObjectArray[k]);
        EXPECT_GE(nearest(ObjectArray[k], walls), R - 2.0) << "copy " << k;
        EXPECT_TRUE(insidePolygon(poly, along(ObjectArray[k], 0.5))) << "copy " << k;
    }
#ifdef MIVELTA_HAVE_CLIPPER
    const double mm = unitconv.unitspercm / 10.0;
    const Paths contour{contourPath(walls)};
    const Paths cut = swept(routed, R);
    const Paths beyond = clip(swept(routed, R - 2.0), contour, ClipperLib::ctDifference);
    EXPECT_LT(area(beyond) / (mm * mm), 1e-4) << "mm2 cut beyond the walls";
    // What the tool reaches inside within a tool diameter of the walls (two units spared).
    const Paths band = clip(offsetBy(offsetBy(contour, -R), R - 2.0),
                            offsetBy(contour, -(2.0 * R - 2.0)), ClipperLib::ctDifference);
    const Paths uncut = clip(band, cut, ClipperLib::ctDifference);
    EXPECT_LT(area(uncut) / (mm * mm), 0.01)
        << "mm2 left uncut along the walls";
#endif
    return passes;
}

// A line too short for the tool between two others (a chamfer) has a copy that the copies
// beside it consume, at its own join or at the next one. The pass went with it and nothing was
// cut. Its copy is now left out and the copies beside it meet at their crossing, wherever the
// line stands in the chain: in the middle, or closing it, and whichever way it is drawn.
TEST_F(ContourPocket, AChamferTooShortForTheToolIsPassedAtItsNeighboursCrossing) {
    // A quadrilateral whose corner at the bottom is cut by a chamfer of 295 units, and squares
    // with a chamfer at one corner: 200 (consumed by the line before it) and 600 units (by the
    // two joins together).
    const std::vector<ObjectRecord> quadrilateral = polygon(
        {{122751, 108028}, {97809, 128703}, {71010, 95464}, {92551, 71924}, {92846, 71931}});
    auto chamfered = [](double cut) {
        // The chamfer last: the walk from the first side reaches it last.
        return polygon({{90000, 70000 + cut},
                        {90000, 90000},
                        {70000, 90000},
                        {70000, 70000},
                        {90000 - cut, 70000}});
    };
    // The chamfer drawn against the path.
    auto turned = [&](double cut) {
        std::vector<ObjectRecord> c = chamfered(cut);
        std::swap(c.back().x1, c.back().x2);
        std::swap(c.back().y1, c.back().y2);
        return c;
    };
    struct Case {
        const char* name;
        std::vector<ObjectRecord> walls;
        int32_t picked;
    };
    const Case cases[] = {
        {"quadrilateral, the chamfer closing the chain", quadrilateral, 4},
        {"quadrilateral, the chamfer within the chain", quadrilateral, 0},
        {"square, chamfer 200, closing the chain", chamfered(141), 0},
        {"square, chamfer 200, within the chain", chamfered(141), 2},
        {"square, chamfer 600, closing the chain", chamfered(424), 0},
        {"square, chamfer 600, within the chain", chamfered(424), 2},
        {"square, chamfer 200 drawn the other way, closing the chain", turned(141), 0},
        {"square, chamfer 600 drawn the other way, closing the chain", turned(424), 0},
        {"square, chamfer 600 drawn the other way, within the chain", turned(424), 2},
    };
    for (const Case& c : cases) {
        for (double size : {0.0, 0.5}) {
            SCOPED_TRACE(std::string(c.name) + " size " + std::to_string(size));
            EXPECT_GE(pocketClearAndWhole(c.walls, c.picked, size), 2);
        }
    }
    // The example clicked where it was found.
    for (double size : {0.0, 0.5}) {
        SCOPED_TRACE("quadrilateral clicked at (107567, 90171), size " + std::to_string(size));
        expectPassesInsideClearOfWalls(quadrilateral, 4, {107567, 90171}, size);
    }
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the cut band was not checked";
#endif
}

// A rectangle whose corners are rounded by arcs smaller than the tool radius: each arc's copy
// collapses, and the copies of the sides meet at their crossing (past the arc closing the chain,
// withdrawing the chord of an arc within it, or, for arcs far smaller (0.02 cm), leaving out the
// chord that the copy before consumed). The pass went with such an arc and nothing was cut.
// Stored counter-clockwise and clockwise, picked on different sides.
TEST_F(ContourPocket, CornersRoundedByLessThanTheToolRadiusArePocketedAlongTheWholeWalls) {
    const double cm = unitconv.unitspercm;
    for (double rho : {0.02, 0.05, 0.08}) {
        const std::vector<ObjectRecord> ccw =
            roundedRectangle(60000, 60000, 80000, 75000, int32_t(std::lround(rho * cm)));
        std::vector<ObjectRecord> cw(ccw.rbegin(), ccw.rend());
        for (ObjectRecord& o : cw) {
            if (o.objtype == ObjLine) {
                std::swap(o.x1, o.x2);
                std::swap(o.y1, o.y2);
            }
        }
        struct Case {
            const char* name;
            const std::vector<ObjectRecord>& walls;
            int32_t picked;
        };
        const Case cases[] = {{"counter-clockwise, bottom", ccw, 0},
                              {"counter-clockwise, right", ccw, 2},
                              {"clockwise, left", cw, 1},
                              {"clockwise, top", cw, 3}};
        for (const Case& c : cases) {
            for (double size : {0.0, 0.5}) {
                SCOPED_TRACE(std::string(c.name) + ", corner arcs " + std::to_string(rho) +
                             " cm, size " + std::to_string(size));
                EXPECT_GE(pocketClearAndWhole(c.walls, c.picked, size), 2);
            }
        }
    }
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the cut band was not checked";
#endif
}

// A 20000 x 20000 square from (70000, 70000) whose corner at (90000, 70000) is replaced by
// `corner`, in path order from the bottom side's end to the right side's start; the whole
// counter-clockwise.
std::vector<ObjectRecord> squareWithCorner(const std::vector<ObjectRecord>& corner) {
    const ObjectRecord& first = corner.front();
    const ObjectRecord& last = corner.back();
    std::vector<ObjectRecord> out{line(70000, 70000, first.x1, first.y1)};
    out.insert(out.end(), corner.begin(), corner.end());
    out.push_back(line(last.x2, last.y2, 90000, 90000));
    out.push_back(line(90000, 90000, 70000, 90000));
    out.push_back(line(70000, 90000, 70000, 70000));
    return out;
}

// The same contour in the other direction: the lines turned, the arcs (stored counter-clockwise)
// as they are.
std::vector<ObjectRecord> clockwise(const std::vector<ObjectRecord>& ccw) {
    std::vector<ObjectRecord> cw(ccw.rbegin(), ccw.rend());
    for (ObjectRecord& o : cw) {
        if (o.objtype == ObjLine) {
            std::swap(o.x1, o.x2);
            std::swap(o.y1, o.y2);
        }
    }
    return cw;
}

// The square of `squareWithCorner` with `corner`, pocketed both ways round, picked on a side
// before the corner and after it, without a size and with one: every pocket has passes,
// cuts nothing beyond the walls and clears the band along them.
void expectCornerPocketedFromEitherSide(const std::vector<ObjectRecord>& corner) {
    const std::vector<ObjectRecord> ccw = squareWithCorner(corner);
    const std::vector<ObjectRecord> cw = clockwise(ccw);
    const int32_t n = int32_t(ccw.size());
    const int32_t right = int32_t(corner.size()) + 1;
    struct Case {
        const char* name;
        const std::vector<ObjectRecord>& walls;
        int32_t picked;
    };
    // In ccw, 0 is the bottom side and `right` the right one; cw holds them at n - 1 and
    // n - 1 - right.
    const Case cases[] = {{"counter-clockwise, bottom", ccw, 0},
                          {"counter-clockwise, right", ccw, right},
                          {"clockwise, bottom", cw, n - 1},
                          {"clockwise, right", cw, n - 1 - right}};
    for (const Case& k : cases) {
        for (double size : {0.0, 0.5}) {
            SCOPED_TRACE(std::string(k.name) + ", size " + std::to_string(size));
            EXPECT_GE(pocketClearAndWhole(k.walls, k.picked, size), 2);
        }
    }
}

// A corner cut by two elements in a row, each too short for the tool: both copies are consumed,
// and the copies of the sides before and after meet at their crossing past both. The pass went
// and nothing was cut. Two chamfers, a chamfer then a corner arc of 113 units and the other way
// round; counter-clockwise and clockwise, picked on a side before the corner (the two closing the
// chain) and after it (the two within it).
TEST_F(ContourPocket, TwoElementsInARowTooShortForTheToolArePassedTogether) {
    // An arc of 113 units tangent to the right side, from the chamfer at 45 degrees; and one
    // tangent to the bottom side, then a chamfer at 45 degrees.
    const ObjectRecord toside = arc(89887, 70200, 113, -45 * Deg, 0);
    const ObjectRecord frombottom = arc(89800, 70113, 113, -90 * Deg, -45 * Deg);
    struct Corner {
        const char* name;
        std::vector<ObjectRecord> elements;
    };
    const Corner corners[] = {
        {"two chamfers", {line(89800, 70000, 89940, 70060), line(89940, 70060, 90000, 70200)}},
        {"a chamfer, then a corner arc",
         {line(toside.x1 - (toside.y1 - 70000), 70000, toside.x1, toside.y1), toside}},
        {"a corner arc, then a chamfer",
         {frombottom,
          line(frombottom.x2, frombottom.y2, 90000, frombottom.y2 + (90000 - frombottom.x2))}},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        expectCornerPocketedFromEitherSide(c.elements);
    }
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the cut band was not checked";
#endif
}

// A corner cut by three or more elements in a row, each too short for the tool: every copy is
// consumed, and the copies of the sides before and after meet at their crossing past the whole
// run, clear of all its walls. The third element of such a run was refused and the pass went:
// nothing was cut. Three and four chamfers, and a chamfer, a corner arc of 200 units and a
// chamfer; counter-clockwise and clockwise, picked on a side before the corner (the run closing
// the chain) and after it (the run within it).
TEST_F(ContourPocket, RunsOfElementsTooShortForTheToolArePassedWhole) {
    // Each element reaches more than the end tolerance along x or y, so that only neighbours
    // meet. A corner arc of 200 units tangent to chamfers of 110 at 15 and 75 degrees.
    const ObjectRecord round = arc(89754, 70221, 200, -75 * Deg, -15 * Deg);
    struct Corner {
        const char* name;
        std::vector<ObjectRecord> elements;
    };
    const Corner corners[] = {
        {"three chamfers, at 20, 45 and 70 degrees",
         {line(89740, 70000, 89853, 70041), line(89853, 70041, 89959, 70147),
          line(89959, 70147, 90000, 70260)}},
        {"four chamfers, at 15, 35, 55 and 75 degrees",
         {line(89604, 70000, 89710, 70028), line(89710, 70028, 89817, 70103),
          line(89817, 70103, 89892, 70210), line(89892, 70210, 89920, 70316)}},
        {"a chamfer, a corner arc and a chamfer",
         {line(89700, 70000, round.x1, round.y1), round,
          line(round.x2, round.y2, round.x2 + 28, round.y2 + 106)}},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        expectCornerPocketedFromEitherSide(c.elements);
    }
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the cut band was not checked";
#endif
}

// A chamfer shorter than the join tolerance (100 units) along both x and y: the side after it
// meets the side before it too. Drawn before the chamfer, it was offset first and the chamfer
// after the rest; picked on the chamfer, every start was refused and nothing was cut. Chamfers
// of 30 and 90 units, both ways round, drawn in orders that put the side after the chamfer
// first, picked on every element.
TEST_F(ContourPocket, AChamferShorterThanTheJoinToleranceIsPocketedWhateverTheDrawingOrder) {
    for (int32_t cut : {30, 90}) {
        // The chamfer last, from (90000 - cut, 70000) to (90000, 70000 + cut).
        const std::vector<ObjectRecord> ccw = polygon({{90000, 70000.0 + cut},
                                                       {90000, 90000},
                                                       {70000, 90000},
                                                       {70000, 70000},
                                                       {90000.0 - cut, 70000}});
        const std::vector<ObjectRecord> cw = clockwise(ccw); // the chamfer first
        struct Order {
            const char* name;
            const std::vector<ObjectRecord>& walls;
            std::vector<int32_t> drawn; // path indices, in drawing order
        };
        const Order orders[] = {{"counter-clockwise, in path order", ccw, {0, 1, 2, 3, 4}},
                                {"counter-clockwise, bottom and left first", ccw, {0, 3, 1, 2, 4}},
                                {"counter-clockwise, left first", ccw, {3, 0, 4, 1, 2}},
                                {"clockwise, in path order", cw, {0, 1, 2, 3, 4}},
                                {"clockwise, right first", cw, {1, 4, 0, 2, 3}},
                                {"clockwise, chamfer first, left after", cw, {4, 1, 3, 0, 2}}};
        for (const Order& o : orders) {
            for (int32_t picked = 0; picked < 5; ++picked) {
                for (double size : {0.0, 0.5}) {
                    SCOPED_TRACE("chamfer " + std::to_string(cut) + ", " + o.name + ", picked " +
                                 std::to_string(picked) + ", size " + std::to_string(size));
                    EXPECT_GE(pocketClearAndWhole(o.walls, picked, size, 300.0, o.drawn), 2);
                }
            }
        }
    }
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the cut band was not checked";
#endif
}

// Three facets of `length` cutting the corner at (90000, 70000) of `squareWithCorner`, at
// `angles` (degrees) from the bottom side, the last one ending on the right side.
std::vector<ObjectRecord> facetedCorner(double length, const std::vector<double>& angles) {
    double reach = 0.0;
    for (double a : angles) {
        reach += length * std::cos(a * Pi / 180.0);
    }
    P at{90000.0 - reach, 70000.0};
    std::vector<ObjectRecord> out;
    for (double a : angles) {
        const P to{at.x + length * std::cos(a * Pi / 180.0),
                   at.y + length * std::sin(a * Pi / 180.0)};
        out.push_back(line(int32_t(std::lround(at.x)), int32_t(std::lround(at.y)),
                           int32_t(std::lround(to.x)), int32_t(std::lround(to.y))));
        at = to;
    }
    out.back().x2 = 90000;
    return out;
}

// A corner cut by facets each too short for the tool, where the copy of one facet survives its
// own join but a later copy consumes it: across the facet passed after it, or across the facet
// whose copy it withdrew. It was kept, the later copy refused, and nothing was cut. It now gives
// way too (and the copies before it in turn), and the copies of the sides meet past the whole
// run, clear of all its walls. Facets of 150 to 300 units at various angles; one of 100 lying
// along the bottom side, whose neighbour is shorter than the join tolerance in x and y (the path
// collected from the top then turned back through it and left the right side out of the walls).
TEST_F(ContourPocket, ACopyConsumedByALaterCopyAcrossAPassedFacetGivesWay) {
    struct Corner {
        double length;
        std::vector<double> angles;
    };
    const Corner corners[] = {{150, {10, 45, 80}},     {150, {15, 45, 75}}, {220, {22.5, 45, 67.5}},
                              {260, {22.5, 45, 67.5}}, {300, {30, 45, 60}}, {100, {0, 40, 80}}};
    for (const Corner& c : corners) {
        SCOPED_TRACE("facets of " + std::to_string(c.length) + " at " +
                     std::to_string(c.angles[0]) + ", " + std::to_string(c.angles[1]) + " and " +
                     std::to_string(c.angles[2]) + " degrees");
        expectCornerPocketedFromEitherSide(facetedCorner(c.length, c.angles));
    }
    // The facet along the bottom side, clockwise, picked on the top side: the path collected
    // from there reaches the corner from the bottom side.
    const std::vector<ObjectRecord> cw =
        clockwise(squareWithCorner(facetedCorner(100, {0, 40, 80})));
    for (double size : {0.0, 0.5}) {
        SCOPED_TRACE("facets of 100 along the bottom, clockwise, picked on the top, size " +
                     std::to_string(size));
        EXPECT_GE(pocketClearAndWhole(cw, 1, size), 2);
    }
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the cut band was not checked";
#endif
}

// The pocket picked on an element too short for the tool, a chamfer or a corner arc: its copy
// is consumed, and the pocket starts from the copies of its neighbours, which meet at their
// crossing, running round the contour as it would from the picked element. Nothing was cut.
TEST_F(ContourPocket, APocketPickedOnAnElementTooShortForTheToolStartsBesideIt) {
    const double cm = unitconv.unitspercm;
    const std::vector<ObjectRecord> chamfer200 =
        polygon({{90000, 70141}, {90000, 90000}, {70000, 90000}, {70000, 70000}, {89859, 70000}});
    const std::vector<ObjectRecord> chamfer600 =
        polygon({{90000, 70424}, {90000, 90000}, {70000, 90000}, {70000, 70000}, {89576, 70000}});
    struct Case {
        std::string name;
        std::vector<ObjectRecord> walls;
        int32_t picked;
        double away; // the click from the picked element's middle, inside
    };
    std::vector<Case> cases{{"square, chamfer 200", chamfer200, 4, 300.0},
                            {"square, chamfer 200, clockwise", clockwise(chamfer200), 0, 300.0},
                            {"square, chamfer 600", chamfer600, 4, 300.0},
                            {"square, chamfer 600, clockwise", clockwise(chamfer600), 0, 300.0}};
    for (double rho : {0.02, 0.05}) {
        const std::vector<ObjectRecord> ccw =
            roundedRectangle(60000, 60000, 80000, 75000, int32_t(std::lround(rho * cm)));
        const std::string name = "rectangle, corner arcs " + std::to_string(rho) + " cm";
        // Within the arc's circle: a click beyond its centre lies outside the arc.
        const double away = rho * cm * 0.5;
        cases.push_back({name, ccw, 1, away});
        cases.push_back({name, ccw, 7, away});
        cases.push_back({name + ", clockwise", clockwise(ccw), 2, away});
    }
    for (const Case& c : cases) {
        for (double size : {0.0, 0.5}) {
            SCOPED_TRACE(c.name + ", picked " + std::to_string(c.picked) + ", size " +
                         std::to_string(size));
            EXPECT_GE(pocketClearAndWhole(c.walls, c.picked, size, c.away), 2);
        }
    }
    // Clicked nearer one end of the chamfer, the first pass runs round the contour as it would
    // from the chamfer itself: from that end on, counter-clockwise (a positive area) along a
    // chamfer drawn that way.
    struct Way {
        const char* name;
        std::vector<ObjectRecord> walls;
        int32_t picked;
        P click;
        bool counterclockwise;
    };
    const Way ways[] = {
        {"counter-clockwise, near the chamfer's start", chamfer200, 4, {89682, 70247}, true},
        {"counter-clockwise, near the chamfer's end", chamfer200, 4, {89753, 70318}, false},
        {"clockwise, near the chamfer's start", clockwise(chamfer200), 0, {89753, 70318}, false},
        {"clockwise, near the chamfer's end", clockwise(chamfer200), 0, {89682, 70247}, true},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        place(w.walls);
        ASSERT_GE(MakeContourPocket(f(), w.picked, TDoublePoint{w.click.x, w.click.y}, 0.0), 1);
        // The first pass's route, closed where it started.
        const ObjectRecord& from = RoutObjectArray[0];
        double twice = 0.0;
        for (int32_t k = 0; k < f().tracecnt; ++k) {
            const ObjectRecord& o = RoutObjectArray[k];
            twice += double(o.x1) * o.y2 - double(o.x2) * o.y1;
            if (o.x2 == from.x1 && o.y2 == from.y1) {
                break;
            }
        }
        EXPECT_EQ(twice > 0.0, w.counterclockwise) << "twice the area " << twice;
    }
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the cut band was not checked";
#endif
}

// The arc of radius `rho` that rounds the corner at `b`, where the path coming in along `in` (a
// unit vector) turns by `turn` (radians), from `e`, where the side before ends, to `s`, where
// the side after starts: counter-clockwise from the first of the two.
ObjectRecord cornerArc(P b, P in, double turn, double rho, P e, P s) {
    const double back = rho * std::tan(std::fabs(turn) / 2.0);
    // The centre a fillet radius beside the side before, toward the turn.
    const double side = turn > 0 ? 1.0 : -1.0;
    const P centre{b.x - back * in.x - side * rho * in.y, b.y - back * in.y + side * rho * in.x};
    const P from = turn > 0 ? e : s, to = turn > 0 ? s : e;
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = int32_t(std::lround(centre.x));
    r.y3 = int32_t(std::lround(centre.y));
    r.radius = int32_t(std::lround(rho));
    r.angle1 = int32_t(
        std::lround(std::atan2(from.y - centre.y, from.x - centre.x) * 180.0 / Pi * 3600.0));
    r.angle2 = r.angle1 + int32_t(std::lround(std::fabs(turn) * 180.0 / Pi * 3600.0));
    r.x1 = int32_t(from.x);
    r.y1 = int32_t(from.y);
    r.x2 = int32_t(to.x);
    r.y2 = int32_t(to.y);
    return r;
}

// A star polygon about (100000, 100000) whose corners are kept, cut by a chamfer of 3 to 300
// units along each side, or rounded by a fillet of radius 1000 to 3000 (more than the tool
// radius); in path order, its first object a line. Empty when a side is too short for its
// corners.
std::vector<ObjectRecord> chamferedStar(std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_real_distribution<double> cut(3.0, 300.0), fillet(1000.0, 3000.0);
    const std::vector<P> v = starCorners(rng, 8000.0, 36000.0);
    const int n = int(v.size());
    // At each corner: where the side before ends and the side after starts, and the corner
    // object between them (none when kept).
    std::vector<P> ends(static_cast<size_t>(n)), starts(static_cast<size_t>(n));
    std::vector<ObjectRecord> corners(size_t(n), EmptyObjectRecord);
    for (int k = 0; k < n; ++k) {
        const P a = v[size_t((k + n - 1) % n)], b = v[size_t(k)], c = v[size_t((k + 1) % n)];
        const P in{(b.x - a.x) / dist(a, b), (b.y - a.y) / dist(a, b)};
        const P out{(c.x - b.x) / dist(b, c), (c.y - b.y) / dist(b, c)};
        const double turn = std::atan2(in.x * out.y - in.y * out.x, in.x * out.x + in.y * out.y);
        const int what = kind(rng);
        double back = 0.0;
        if (what == 1) {
            back = cut(rng);
        } else if (what == 2) {
            back = fillet(rng) * std::tan(std::fabs(turn) / 2.0);
        }
        if (back * 2.0 > std::min(dist(a, b), dist(b, c)) * 0.8) {
            return {};
        }
        const P e{std::round(b.x - back * in.x), std::round(b.y - back * in.y)};
        const P s{std::round(b.x + back * out.x), std::round(b.y + back * out.y)};
        ends[size_t(k)] = e;
        starts[size_t(k)] = s;
        if (what == 1) {
            corners[size_t(k)] = line(int32_t(e.x), int32_t(e.y), int32_t(s.x), int32_t(s.y));
        } else if (what == 2) {
            corners[size_t(k)] =
                cornerArc(b, in, turn, back / std::tan(std::fabs(turn) / 2.0), e, s);
        }
    }
    std::vector<ObjectRecord> out;
    for (int k = 0; k < n; ++k) {
        const size_t next = size_t((k + 1) % n);
        out.push_back(line(int32_t(starts[size_t(k)].x), int32_t(starts[size_t(k)].y),
                           int32_t(ends[next].x), int32_t(ends[next].y)));
        if (corners[next].objtype != EmptyObjectRecord.objtype) {
            out.push_back(corners[next]);
        }
    }
    return out;
}

TEST_F(ContourPocket, ContoursWithChamfersAndFilletsArePocketedAlongTheirWholeWalls) {
    std::mt19937 rng(29);
    int made = 0;
    for (int attempt = 0; attempt < 400 && made < 24; ++attempt) {
        const std::vector<ObjectRecord> walls = chamferedStar(rng);
        if (walls.empty()) {
            continue;
        }
        ++made;
        for (double size : {0.0, 0.5}) {
            SCOPED_TRACE("contour " + std::to_string(made) + " size " + std::to_string(size));
            pocketClearAndWhole(walls, 0, size);
        }
    }
    EXPECT_EQ(made, 24);
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the cut band was not checked";
#endif
}

// The polygon `v` with every corner rounded by an arc of radius `rho`, in path order from the
// side after its first corner.
std::vector<ObjectRecord> roundedPolygon(const std::vector<P>& v, double rho) {
    const size_t n = v.size();
    std::vector<ObjectRecord> out;
    P start{};
    for (size_t k = 0; k <= n; ++k) {
        const P a = v[(k + n - 1) % n], b = v[k % n], c = v[(k + 1) % n];
        const P in{(b.x - a.x) / dist(a, b), (b.y - a.y) / dist(a, b)};
        const P next{(c.x - b.x) / dist(b, c), (c.y - b.y) / dist(b, c)};
        const double turn =
            std::atan2(in.x * next.y - in.y * next.x, in.x * next.x + in.y * next.y);
        const double back = rho * std::tan(std::fabs(turn) / 2.0);
        const P e{std::round(b.x - back * in.x), std::round(b.y - back * in.y)};
        const P s{std::round(b.x + back * next.x), std::round(b.y + back * next.y)};
        if (k > 0) {
            out.push_back(line(int32_t(start.x), int32_t(start.y), int32_t(e.x), int32_t(e.y)));
            out.push_back(cornerArc(b, in, turn, rho, e, s));
        }
        start = s;
    }
    return out;
}

// Pockets `walls` from `picked` clicked at `click`, on the contour's inside or outside, with
// `size` (0: none), and checks every routed copy against the walls: at least one pass, each copy
// clear of the walls, and (through Clipper) nothing cut on the walls' other side and the band
// along the walls that the first pass can reach cut whole.
void expectPocketOnTheClickedSide(const std::vector<ObjectRecord>& walls, int32_t picked, P click,
                                  bool inside, double size) {
    ContourPocket::place(walls);
    const int32_t n = Form_Mivelta->objnum;
    EXPECT_GE(MakeContourPocket(*Form_Mivelta, picked, TDoublePoint{click.x, click.y}, size), 1);
    std::vector<ObjectRecord> routed;
    for (int32_t k = n; k < Form_Mivelta->objnum; ++k) {
        EXPECT_TRUE(RoutedFlagArray[k]) << "copy " << k;
        routed.push_back(ObjectArray[k]);
        EXPECT_GE(nearest(ObjectArray[k], walls), R - 2.0) << "copy " << k;
    }
#ifdef MIVELTA_HAVE_CLIPPER
    const double mm = unitconv.unitspercm / 10.0;
    const Paths contour{contourPath(walls)};
    const Paths cut = swept(routed, R);
    const Paths beyond = clip(swept(routed, R - 2.0), contour,
                              inside ? ClipperLib::ctDifference : ClipperLib::ctIntersection);
    EXPECT_LT(area(beyond) / (mm * mm), 1e-4) << "mm2 cut on the walls' other side";
    // What the tool reaches on the clicked side within a tool diameter of the walls (two units
    // spared).
    const Paths band =
        inside ? clip(offsetBy(offsetBy(contour, -R), R - 2.0), offsetBy(contour, -(2.0 * R - 2.0)),
                      ClipperLib::ctDifference)
               : clip(offsetBy(contour, 2.0 * R - 2.0), offsetBy(offsetBy(contour, R), 2.0 - R),
                      ClipperLib::ctDifference);
    EXPECT_LT(area(clip(band, cut, ClipperLib::ctDifference)) / (mm * mm), 0.01)
        << "mm2 left uncut along the walls";
#endif
}

// A corner arc smaller than the tool radius, picked: the click's distance from its centre, which
// decided the side, tells nothing of the pocket's side once the click lies beyond the centre or
// off the arc's span. Clicked inside a rounded rectangle beyond a corner arc's centre (outside
// its circle), the pocket was made outside the contour (421 mm2 beyond the walls, 113-unit arcs).
// The pocket now starts beside such an arc, its side taken from the click as the object nearest
// to it takes it; a click outside the circle in the arc's span (a corner rounded the other way)
// still takes its side from the arc. Convex and concave corners of an L, both ways round, clicked
// on either side near the arc and beyond it.
TEST_F(ContourPocket, APocketPickedOnACornerArcSmallerThanTheToolIsMadeOnTheClickedSide) {
    // The example as found: the bottom right corner, clicked inside 200 units past the centre.
    const std::vector<ObjectRecord> rectangle = roundedRectangle(60000, 60000, 80000, 75000, 113);
    for (double size : {0.0, 0.5}) {
        SCOPED_TRACE("rectangle, size " + std::to_string(size));
        expectPocketOnTheClickedSide(rectangle, 1, {79887 - 141, 60113 + 141}, true, size);
    }
    // An L whose corner at (75000, 70000) is concave.
    const std::vector<P> l{{60000, 60000}, {90000, 60000}, {90000, 70000},
                           {75000, 70000}, {75000, 85000}, {60000, 85000}};
    for (double rho : {113.0, 300.0}) {
        const std::vector<ObjectRecord> ccw = roundedPolygon(l, rho);
        const std::vector<ObjectRecord> cw = clockwise(ccw);
        const int32_t n = int32_t(ccw.size());
        struct Case {
            const char* name;
            const std::vector<ObjectRecord>& walls;
            int32_t picked;
            bool convex;
        };
        // In ccw the arc at (90000, 60000) is 1 and the concave one 5; cw holds them at n - 2
        // and n - 6.
        const Case cases[] = {{"counter-clockwise, convex corner", ccw, 1, true},
                              {"counter-clockwise, concave corner", ccw, 5, false},
                              {"clockwise, convex corner", cw, n - 2, true},
                              {"clockwise, concave corner", cw, n - 6, false}};
        for (const Case& c : cases) {
            P mid{}, normal{};
            midAndNormal(c.walls[size_t(c.picked)], mid, normal);
            // From the arc's middle, away from its centre (+) or toward it and past it (-).
            for (double away : {-313.0, -50.0, 50.0, 313.0}) {
                const bool inside = (away < 0.0) == c.convex;
                for (double size : {0.0, 0.5}) {
                    SCOPED_TRACE(std::string(c.name) + ", corner arcs " + std::to_string(rho) +
                                 ", clicked " + std::to_string(away) + " from the arc, size " +
                                 std::to_string(size));
                    expectPocketOnTheClickedSide(c.walls, c.picked,
                                                 {mid.x + away * normal.x, mid.y + away * normal.y},
                                                 inside, size);
                }
            }
        }
    }
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the cut was not checked";
#endif
}

// A cup of three lines closed by a parabola: the collection takes lines and arcs only, so the
// contour stood open at the lid and the passes ran out through it (picked on a side: 22 passes,
// the tool's centre on the lid, 900 units into it; picked on the bottom, the bottom's copy ran
// to the far side and its centre stood on that wall). The lid is now a wall the passes keep the
// tool radius from. A parabola meeting a closed contour away from its pocket changes nothing.
TEST_F(ContourPocket, AParabolaMeetingTheContourIsAWallThePassesKeepClearOf) {
    for (double k : {40000.0, -40000.0, 1e6, -1e6}) {
        // The lid y = 150000 + (x - 100000)^2 / k from x 80000 to 120000, the cup 30000 deep.
        const ObjectRecord lid = cupParabola(k, 20000);
        const int32_t top = lid.y1;
        const int32_t bottom = top > 150000 ? top - 30000 : top + 30000;
        const int32_t in = bottom < top ? 300 : -300;
        const std::vector<ObjectRecord> lines{line(80000, top, 80000, bottom),
                                              line(80000, bottom, 120000, bottom),
                                              line(120000, bottom, 120000, top)};
        std::vector<ObjectRecord> walls = parabolaLines(lid, 20);
        walls.insert(walls.end(), lines.begin(), lines.end());
        const struct {
            const char* name;
            int32_t picked;
            P click;
        } picks[] = {{"a side", 0, {80000.0 + std::abs(in), (top + bottom) / 2.0}},
                     {"the bottom", 1, {100000.0, double(bottom + in)}}};
        for (const auto& pick : picks) {
            for (double size : {0.0, 1.0}) {
                SCOPED_TRACE("lid " + std::to_string(k) + ", picked on " + pick.name + ", size " +
                             std::to_string(size));
                place({lines[0], lines[1], lines[2], lid});
                MakeContourPocket(f(), pick.picked, TDoublePoint{pick.click.x, pick.click.y}, size);
                for (int32_t c = 4; c < f().objnum; ++c) {
                    EXPECT_GE(nearest(ObjectArray[c], walls), R - 2.0) << "copy " << c;
                }
            }
        }
    }
    // A square with a parabola leaving its corner (100000, 100000) outward.
    const std::vector<ObjectRecord> square =
        polygon({{60000, 60000}, {100000, 60000}, {100000, 100000}, {60000, 100000}});
    ObjectRecord tail = EmptyObjectRecord;
    tail.objtype = ObjSpline;
    tail.coefa = 1.0 / 40000.0;
    tail.coefb = -2.0 * 100000.0 / 40000.0;
    tail.coefc = 100000.0 + 100000.0 * 100000.0 / 40000.0;
    tail.x1 = tail.y1 = 100000;
    tail.x2 = 120000;
    tail.y2 = 110000;
    std::vector<ObjectRecord> alone, beside;
    for (bool withtail : {false, true}) {
        std::vector<ObjectRecord> drawing = square;
        if (withtail) {
            drawing.push_back(tail);
        }
        place(drawing);
        const int32_t n = f().objnum;
        EXPECT_EQ(MakeContourPocket(f(), 0, TDoublePoint{80000.0, 60300.0}, 0.0), 22);
        (withtail ? beside : alone).assign(ObjectArray + n, ObjectArray + f().objnum);
    }
    EXPECT_TRUE(alone == beside) << "the same passes beside the parabola";
}

// ---- islands

// An island about `at` with half width `half`: a square, a whole circle, an arc, a parabola, or a
// line from `at` out beyond the contours (crossing into the pocket).
enum class IslandKind { Square, Circle, Arc, Parabola, Crossing };

std::vector<ObjectRecord> island(IslandKind kind, P at, double half, std::mt19937& rng) {
    const int32_t cx = int32_t(std::lround(at.x)), cy = int32_t(std::lround(at.y));
    const int32_t h = int32_t(std::lround(half));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    switch (kind) {
    case IslandKind::Square:
        return polygon({{at.x - h, at.y - h},
                        {at.x + h, at.y - h},
                        {at.x + h, at.y + h},
                        {at.x - h, at.y + h}});
    case IslandKind::Circle:
        return {arc(cx, cy, h, 0, 360 * Deg)};
    case IslandKind::Arc: {
        const int32_t from = int32_t(unit(rng) * 360) * Deg;
        return {arc(cx, cy, h, from, from + int32_t(90 + unit(rng) * 210) * Deg)};
    }
    case IslandKind::Parabola: {
        // y = at.y + (x - at.x)^2 / k, rising or falling by half to two halves at its ends.
        const double k = (unit(rng) < 0.5 ? 1.0 : -1.0) * half * (0.5 + 1.5 * unit(rng));
        ObjectRecord p = EmptyObjectRecord;
        p.objtype = ObjSpline;
        p.coefa = 1.0 / k;
        p.coefb = -2.0 * cx / k;
        p.coefc = cy + double(cx) * cx / k;
        p.x1 = cx - h;
        p.x2 = cx + h;
        p.y1 = p.y2 = int32_t(std::lround(cy + double(h) * h / k));
        p.x3 = cx;
        p.y3 = cy;
        return {p};
    }
    case IslandKind::Crossing: {
        const double a = unit(rng) * 2 * Pi;
        return {line(cx, cy, int32_t(100000 + 60000 * std::cos(a)),
                     int32_t(100000 + 60000 * std::sin(a)))};
    }
    }
    return {};
}

// The points of a parabola every two units of x, exact; of a line or arc, as `along` gives them,
// every unit of length at most (an arc's chords within a twentieth of a unit of it).
std::vector<P> islandPoints(const ObjectRecord& o) {
    std::vector<P> out;
    if (o.objtype == ObjSpline) {
        for (double x = o.x1; x < o.x2; x += 2.0) {
            out.push_back(P{x, o.coefa * x * x + o.coefb * x + o.coefc});
        }
        out.push_back(P{double(o.x2), double(o.y2)});
        return out;
    }
    int steps = 1;
    if (o.objtype == ObjCircle) {
        steps = int(std::ceil(span(o) / 3600.0 * Pi / 180 /
                              (2 * std::acos(1.0 - 0.05 / std::max(1, o.radius)))));
    }
    for (int k = 0; k <= steps; ++k) {
        out.push_back(along(o, double(k) / steps));
    }
    return out;
}

// How far apart the boxes of `a` and `b` lie (an arc's box holds its whole circle; a parabola's
// its ends and vertex), 0 when they meet.
double boxGap(const ObjectRecord& a, const ObjectRecord& b) {
    auto box = [](const ObjectRecord& o, double& x0, double& y0, double& x1, double& y1) {
        if (o.objtype == ObjCircle) {
            x0 = o.x3 - o.radius, y0 = o.y3 - o.radius, x1 = o.x3 + o.radius, y1 = o.y3 + o.radius;
            return;
        }
        x0 = std::min(o.x1, o.x2), x1 = std::max(o.x1, o.x2);
        y0 = std::min({o.y1, o.y2, o.objtype == ObjSpline ? o.y3 : o.y1});
        y1 = std::max({o.y1, o.y2, o.objtype == ObjSpline ? o.y3 : o.y1});
    };
    double ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    box(a, ax0, ay0, ax1, ay1);
    box(b, bx0, by0, bx1, by1);
    return std::hypot(std::max({0.0, ax0 - bx1, bx0 - ax1}), std::max({0.0, ay0 - by1, by0 - ay1}));
}

// The least distance of `o` from the islands (within a tool diameter; farther ones count as
// 1e18): the points of `o` every 10 units from a line or arc, the points of a parabola every two
// units from `o`.
double nearestIsland(const ObjectRecord& o, const std::vector<ObjectRecord>& islands) {
    double worst = 1e18;
    for (const ObjectRecord& i : islands) {
        if (boxGap(o, i) > 2 * R) {
            continue;
        }
        if (i.objtype != ObjSpline) {
            worst = std::min(worst, nearest(o, {i}));
            continue;
        }
        for (P p : islandPoints(i)) {
            worst = std::min(worst, toObject(p, o));
        }
    }
    return worst;
}

#ifdef MIVELTA_HAVE_CLIPPER
constexpr double Fine = 8.0; // Clipper units per machine unit

Path finePath(const std::vector<P>& points) {
    Path path;
    for (P p : points) {
        path.push_back(IntPoint(std::llround(p.x * Fine), std::llround(p.y * Fine)));
    }
    return path;
}

// The region a tool of radius `r` sweeps along `objects`, in units of 1/8 machine unit.
Paths sweptFine(const std::vector<ObjectRecord>& objects, double r) {
    ClipperLib::ClipperOffset co(2.0, 0.05 * Fine);
    for (const ObjectRecord& o : objects) {
        co.AddPath(finePath(islandPoints(o)), ClipperLib::jtRound, ClipperLib::etOpenRound);
    }
    Paths out;
    co.Execute(out, r * Fine);
    return clip(out, {}, ClipperLib::ctUnion);
}

// How much of the open `paths` lies within `region`, machine units.
double lengthWithin(const Paths& paths, const Paths& region) {
    ClipperLib::Clipper c;
    c.AddPaths(paths, ClipperLib::ptSubject, false);
    c.AddPaths(region, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    c.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    Paths within;
    ClipperLib::OpenPathsFromPolyTree(tree, within);
    double length = 0.0;
    for (const Path& p : within) {
        for (size_t k = 0; k + 1 < p.size(); ++k) {
            length += std::hypot(double(p[k + 1].X - p[k].X), double(p[k + 1].Y - p[k].Y));
        }
    }
    return length / Fine;
}
#endif

// Objects drawn inside the contour, crossing into it or, for an outside pocket, beside it are
// walls of the pocket as the contour is: the passes kept the tool radius from the picked contour
// only and ran over them (a 10000 square inside a 40000 square: 600 units into it; a circle: 900).
// A pass that would come nearer than the tool radius to one is taken back with the passes after
// it, and the passes made are those of the pocket without it. Seeded islands of each kind in a
// square and in generated contours, pocketed inside without a size and to 1 cm and outside to
// 2 cm, are checked by sampling and (through Clipper) against the region the tool sweeps.
TEST_F(ContourPocket, IslandsAreWallsThePassesKeepTheToolRadiusFrom) {
    std::mt19937 rng(78);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Shape> shapes{
        {"square", polygon({{80000, 80000}, {120000, 80000}, {120000, 120000}, {80000, 120000}}),
         true}};
    for (bool arcs : {false, true}) {
        std::vector<ObjectRecord> c;
        while (c.empty()) {
            c = contour(rng, arcs);
        }
        shapes.push_back({arcs ? "generated with arcs" : "generated", c, false});
    }
    const struct {
        const char* name;
        bool inside;
        double size;
    } modes[] = {
        {"inside", true, 0.0}, {"inside to 1 cm", true, 1.0}, {"outside to 2 cm", false, 2.0}};
    const struct {
        const char* name;
        IslandKind kind;
        bool closed;
    } kinds[] = {{"square", IslandKind::Square, true},
                 {"circle", IslandKind::Circle, true},
                 {"arc", IslandKind::Arc, false},
                 {"parabola", IslandKind::Parabola, false},
                 {"line crossing in", IslandKind::Crossing, false}};
    int pockets = 0, takenback = 0;
    for (const Shape& shape : shapes) {
        const std::vector<P> poly = outline(shape.contour);
        for (const auto& mode : modes) {
            P mid{}, normal{};
            midAndNormal(shape.contour[0], mid, normal);
            P click{mid.x + 300 * normal.x, mid.y + 300 * normal.y};
            if (insidePolygon(poly, click) != mode.inside) {
                click = P{mid.x - 300 * normal.x, mid.y - 300 * normal.y};
            }
            place(shape.contour);
            const int32_t n = f().objnum;
            MakeContourPocket(f(), 0, TDoublePoint{click.x, click.y}, mode.size);
            const std::vector<ObjectRecord> alone(ObjectArray + n, ObjectArray + f().objnum);
            for (const auto& kind : kinds) {
                for (int draw = 0; draw < 3; ++draw) {
                    // Inside: within 8000 of the middle; outside: 500 to 8000 beyond the contour.
                    const double half = 1500 + 4500 * unit(rng);
                    const double a = unit(rng) * 2 * Pi;
                    double d = 8000 * std::sqrt(unit(rng));
                    if (!mode.inside) {
                        d = 0;
                        while (insidePolygon(
                            poly, P{100000 + d * std::cos(a), 100000 + d * std::sin(a)})) {
                            d += 100;
                        }
                        d += 500 + 7500 * unit(rng) + half;
                    }
                    const P at{100000 + d * std::cos(a), 100000 + d * std::sin(a)};
                    const std::vector<ObjectRecord> islands = island(kind.kind, at, half, rng);
                    SCOPED_TRACE(shape.name + ", " + mode.name + ", a " + kind.name + " of " +
                                 std::to_string(int(half)) + " at " + std::to_string(int(at.x)) +
                                 "," + std::to_string(int(at.y)));
                    std::vector<ObjectRecord> drawing = shape.contour;
                    drawing.insert(drawing.end(), islands.begin(), islands.end());
                    place(drawing);
                    const int32_t m = f().objnum;
                    MakeContourPocket(f(), 0, TDoublePoint{click.x, click.y}, mode.size);
                    const std::vector<ObjectRecord> made(ObjectArray + m, ObjectArray + f().objnum);
                    ++pockets;
                    // Taken back, never made another way: the passes of the pocket alone, as far
                    // as they go.
                    ASSERT_LE(made.size(), alone.size());
                    EXPECT_TRUE(std::equal(made.begin(), made.end(), alone.begin()));
                    EXPECT_EQ(f().tracecnt, int32_t(made.size())) << "every copy routed";
                    std::vector<double> gaps;
                    for (size_t c = 0; c < made.size(); ++c) {
                        gaps.push_back(nearestIsland(made[c], islands));
                        EXPECT_GE(gaps.back(), R - 2.0) << "copy " << c;
                    }
                    if (made.size() < alone.size()) {
                        // The pass left out (a copy of each contour object, or fewer) would have
                        // come within the tool radius.
                        ++takenback;
                        double next = 1e18;
                        for (size_t c = made.size();
                             c < std::min(alone.size(), made.size() + shape.contour.size()); ++c) {
                            next = std::min(next, nearestIsland(alone[c], islands));
                        }
                        EXPECT_LT(next, R) << "the first pass taken back";
                    }
#ifdef MIVELTA_HAVE_CLIPPER
                    Paths open;
                    for (const ObjectRecord& i : islands) {
                        open.push_back(finePath(islandPoints(i)));
                    }
                    // The copies within a tool diameter of the island sweep all that may reach it.
                    std::vector<ObjectRecord> near;
                    for (size_t c = 0; c < made.size(); ++c) {
                        if (gaps[c] < 2 * R) {
                            near.push_back(made[c]);
                        }
                    }
                    const Paths cut = sweptFine(near, R - 2.0);
                    EXPECT_LT(lengthWithin(open, cut), 0.1)
                        << "units of the island within the tool radius of a pass";
                    if (kind.closed) {
                        Path inside;
                        for (const ObjectRecord& i : islands) {
                            const Path p = finePath(islandPoints(i));
                            inside.insert(inside.end(), p.begin(), p.end());
                        }
                        EXPECT_LT(area(clip(cut, {inside}, ClipperLib::ctIntersection)) /
                                      (Fine * Fine),
                                  1.0)
                            << "units2 of the island cut";
                    }
#endif
                }
            }
        }
    }
    std::printf("%d pockets beside islands, %d with passes taken back\n", pockets, takenback);
    EXPECT_GT(takenback, pockets / 2);
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the swept region was not "
                    "checked against the islands";
#endif
}

// What is no island: a drill point (a hole in the floor the pocket clears), a keep-out square,
// and the passes of a pocket made before (routed as they are made, like every toolpath the
// commands make). A square pocketed inside beside them gets the passes it gets alone; after a
// pocket round an island inside it, the island is the wall and not that pocket's passes.
TEST_F(ContourPocket, DrillPointsKeepOutObjectsAndEarlierPassesAreNoIslands) {
    const std::vector<ObjectRecord> square =
        polygon({{80000, 80000}, {120000, 80000}, {120000, 120000}, {80000, 120000}});
    const std::vector<ObjectRecord> inner =
        polygon({{95000, 95000}, {105000, 95000}, {105000, 105000}, {95000, 105000}});
    const TDoublePoint click{100000.0, 80300.0};
    // The passes made round the square (object 0) in `drawing`.
    auto passes = [&](const std::vector<ObjectRecord>& drawing) {
        place(drawing);
        const int32_t n = f().objnum;
        MakeContourPocket(f(), 0, click, 0.0);
        return std::vector<ObjectRecord>(ObjectArray + n, ObjectArray + f().objnum);
    };
    const std::vector<ObjectRecord> alone = passes(square);
    ASSERT_EQ(alone.size(), 22u * 4u);
    ObjectRecord point = EmptyObjectRecord;
    point.objtype = ObjPoint;
    point.x1 = point.x2 = 100000;
    point.y1 = point.y2 = 100000;
    std::vector<ObjectRecord> keptout = inner;
    for (ObjectRecord& o : keptout) {
        o.depth = KeepOutDepth;
    }
    for (const auto& extra : {std::vector<ObjectRecord>{point}, keptout}) {
        std::vector<ObjectRecord> drawing = square;
        drawing.insert(drawing.end(), extra.begin(), extra.end());
        EXPECT_TRUE(passes(drawing) == alone) << (extra.size() == 1 ? "drill point" : "keep-out");
    }
    std::vector<ObjectRecord> drawing = square;
    drawing.insert(drawing.end(), inner.begin(), inner.end());
    const std::vector<ObjectRecord> beside = passes(drawing);
    EXPECT_LT(beside.size(), alone.size()) << "the island is a wall";
    place(drawing);
    // Round the island first, outside it to 0.5 cm.
    ASSERT_GE(MakeContourPocket(f(), 4, TDoublePoint{100000.0, 94700.0}, 0.5), 2);
    const int32_t n = f().objnum;
    MakeContourPocket(f(), 0, click, 0.0);
    EXPECT_TRUE(std::vector<ObjectRecord>(ObjectArray + n, ObjectArray + f().objnum) == beside);
}

} // namespace

// Outlines of two arcs: a circle in two halves, a crescent (both arcs bowing the same way) and a
// lens (bowing opposite ways), each picked on either arc near either end, clicked inside. A pass
// routed from its end has rout copies whose arcs run backward; measured by those copies' spans,
// an arc's extreme points were taken on the rest of its circle, and the passes stopped early:
// one pass in the circle picked near a half's end (657 mm2 left) and in the lens (43 mm2), three
// in the crescent (4.9 mm2 left at its middle).
TEST_F(ContourPocket, TwoArcsClosingAContourAreClearedWhicheverIsClicked) {
    auto angle = [](double y, double x) {
        return int32_t(std::lround(std::atan2(y, x) * 180 / Pi * 3600));
    };
    // The crescent's inner arc about (90000, 70000) meets the outer one at its top and bottom;
    // the lens's arcs, of radius 10000, are 16000 apart, 6000 across at the middle.
    const int32_t ca = angle(10000.0, 20000.0);
    const int32_t la = angle(std::sqrt(10000.0 * 10000.0 - 7000.0 * 7000.0), 7000.0);
    const struct {
        const char* name;
        std::vector<ObjectRecord> walls;
        bool outward[2]; // the inside lies beyond the arc's circle
    } shapes[] = {
        {"circle in two halves",
         {arc(70000, 70000, 10000, 0, 180 * Deg), arc(70000, 70000, 10000, 180 * Deg, 360 * Deg)},
         {false, false}},
        {"crescent",
         {arc(70000, 70000, 10000, 90 * Deg, 270 * Deg),
          arc(90000, 70000, int32_t(std::lround(std::hypot(10000.0, 20000.0))), 180 * Deg - ca,
              180 * Deg + ca)},
         {false, true}},
        {"lens",
         {arc(63000, 70000, 10000, -la, la),
          arc(77000, 70000, 10000, 180 * Deg - la, 180 * Deg + la)},
         {false, false}},
    };
#ifdef MIVELTA_HAVE_CLIPPER
    const double mm = unitconv.unitspercm / 10.0;
#endif
    for (const auto& shape : shapes) {
        for (int32_t picked : {0, 1}) {
            for (double u : {0.1, 0.9}) {
                SCOPED_TRACE(std::string(shape.name) + ", arc " + std::to_string(picked) +
                             " picked at " + std::to_string(u) + " of its length");
                // 300 units off the arc, within the outline.
                const ObjectRecord& a = shape.walls[picked];
                const P on = along(a, u);
                const double away =
                    (shape.outward[picked] ? 300.0 : -300.0) / std::hypot(on.x - a.x3, on.y - a.y3);
                const P click{on.x + (on.x - a.x3) * away, on.y + (on.y - a.y3) * away};
                place(shape.walls);
                const int32_t passes =
                    MakeContourPocket(f(), picked, TDoublePoint{click.x, click.y}, 0.0);
                EXPECT_GE(passes, 3);
                ASSERT_EQ(f().objnum, 2 * (passes + 1)) << "two copies a pass";
                ASSERT_EQ(f().tracecnt, 2 * passes) << "every copy routed";
                const std::vector<ObjectRecord> routed(ObjectArray + 2, ObjectArray + f().objnum);
                for (size_t k = 0; k < routed.size(); ++k) {
                    EXPECT_GE(nearest(routed[k], shape.walls), R - 2.0) << "copy " << k;
                }
#ifdef MIVELTA_HAVE_CLIPPER
                const Paths walls{contourPath(shape.walls)};
                const Paths reachable = offsetBy(offsetBy(walls, -R), R - 2.0);
                const double uncut =
                    area(clip(reachable, swept(routed, R), ClipperLib::ctDifference)) / (mm * mm);
                // The circle's last pass, of radius 1000 (the one after would be under 1.25
                // tool radii), leaves a core of radius 100 at the centre: 0.1 mm2.
                EXPECT_LT(uncut, 0.15) << "mm2 the tool could reach left uncut";
                const Paths beyond = clip(swept(routed, R - 2.0), walls, ClipperLib::ctDifference);
                EXPECT_LT(area(beyond) / (mm * mm), 1e-4) << "mm2 cut beyond the walls";
#endif
            }
        }
    }
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the cleared outline and the "
                    "cut beyond the walls were not checked";
#endif
}
