// Semi-automatic routing by window: the window's objects appended behind the rout sequence in
// walking order, going on from the window object cut last (or from the machine origin); what the
// window selects (an end inside, never a keep-out object); chain walks that see past the window
// while the chain follow stays in it; routed objects keeping their place; the warning, the beeps,
// the tips, the flags and the one undo snapshot; the routing invariants after every click; the
// walk against the literal scan on tangled drawings with drill points, circles and kept-out
// objects.
#include "interaction/clicksteps.h"
#include "interaction/routing.h"

#include "model/compute.h"
#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::pointAt;
using routingtest::routCopy;

struct Cut {
    int32_t object;
    bool turned;
};

class RoutWindowTest : public EngineTest {
protected:
    // The contour of the routing tests: P0 (100,100) - P1 (300,100) a line, P1 - P2 (300,300) a
    // half circle, a parabola stored from P3 (100,300) to P2, a line stored from P0 to P3.
    static void addContour() {
        addObject(lineAt(100, 100, 300, 100));
        addObject(arcAt(300, 200, 100, -90, 90));
        addParabola(300, 300, 200, 350, 100, 300);
        addObject(lineAt(100, 100, 100, 300));
    }

    // Machine > Rout Semi-Automatically by window, over the window (x1, y1) - (x2, y2).
    static void routWindow(int x1, int y1, int x2, int y2) {
        f().routprofsemiauto = true;
        f().winchk = true;
        click(x1, y1);
        ASSERT_TRUE(f().winoriset);
        click(x2, y2);
    }

    // The rout sequence from position `from` on.
    static void expectCuts(int32_t from, const std::vector<Cut>& cuts) {
        ASSERT_EQ(f().tracecnt, from + int32_t(cuts.size()));
        for (size_t t = 0; t < cuts.size(); ++t) {
            SCOPED_TRACE("rout position " + std::to_string(from + int32_t(t)));
            const Cut& c = cuts[t];
            EXPECT_EQ(RoutIndexArray[c.object], from + int32_t(t));
            EXPECT_EQ(RoutObjectArray[from + int32_t(t)],
                      routCopy(ObjectArray[c.object], c.turned));
        }
        expectRoutingConsistent("after the routing window", true);
    }
};

TEST_F(RoutWindowTest, TheWindowGoesOnFromTheObjectCutLastOrFromTheOrigin) {
    // One object of the contour routed by a click (cut from P0 to P1), then the whole contour by
    // window: the walk goes on from P1 round the contour.
    addContour();
    f().routprofsemiauto = true;
    click(110, 100);
    ASSERT_EQ(f().tracecnt, 1);
    routWindow(50, 50, 450, 400);
    expectCuts(0, {{0, false}, {1, false}, {2, true}, {3, true}});

    // Nothing of the window routed: the first object is the one nearest to the machine origin,
    // from its nearer end.
    std::fill(RoutedFlagArray, RoutedFlagArray + f().objnum, false);
    std::fill(RoutIndexArray, RoutIndexArray + f().objnum, -1);
    std::fill(RoutObjectArray, RoutObjectArray + f().tracecnt, EmptyObjectRecord);
    f().objnum = 0;
    f().tracecnt = 0;
    addContour();
    f().routprof = false;
    routWindow(50, 50, 450, 400);
    expectCuts(0, {{0, false}, {1, false}, {2, true}, {3, true}});
}

TEST_F(RoutWindowTest, TheWindowSelectsByEndsAndNeverAKeepOutObject) {
    // A line with only its first end inside (cut from its nearer end, outside); an arc whose
    // centre alone is inside.
    const int32_t line = addObject(lineAt(120, 200, 20, 200));
    const int32_t arc = addObject(arcAt(250, 300, 150, -90, 90));
    // A chain A, B with a keep-out line at its free end, nearer than A's own ends to where the
    // walk stands: the keep-out line is not routed, nor does it become the start of the chain.
    ObjectRecord keepout = lineAt(120, 330, 150, 400);
    keepout.depth = KeepOutDepth;
    const int32_t k = addObject(keepout);
    const int32_t a = addObject(lineAt(150, 400, 250, 400));
    const int32_t b = addObject(lineAt(250, 400, 350, 400));
    routWindow(90, 180, 360, 420);
    expectCuts(0, {{line, true}, {a, false}, {b, false}});
    EXPECT_FALSE(RoutedFlagArray[arc]);
    EXPECT_FALSE(RoutedFlagArray[k]);
    EXPECT_EQ(ObjectArray[k], keepout);
}

TEST_F(RoutWindowTest, AChainLeavingTheWindowMayStartOutsideButIsFollowedOnlyInside) {
    // X lies outside; Y has its second end inside; Z is inside; V continues outside.
    const int32_t x = addObject(lineAt(100, 100, 200, 100));
    const int32_t y = addObject(lineAt(200, 100, 300, 100));
    const int32_t z = addObject(lineAt(300, 100, 400, 100));
    const int32_t v = addObject(lineAt(400, 100, 500, 100));
    routWindow(250, 50, 350, 150);
    expectCuts(0, {{x, false}, {y, false}, {z, false}});
    EXPECT_FALSE(RoutedFlagArray[v]);
}

TEST_F(RoutWindowTest, RoutedObjectsKeepTheirPlaceAndTheNewOnesComeBehind) {
    const int32_t outside = addObject(lineAt(500, 400, 600, 400));
    addContour();
    // Cut before: the outside line, then the contour's left line turned (P3 to P0).
    ASSERT_TRUE(RoutDrawingObject(f(), outside, 0, false));
    ASSERT_TRUE(RoutDrawingObject(f(), 4, 1, true));
    f().tracecnt = 2;
    const ObjectRecord first = RoutObjectArray[0];
    const ObjectRecord second = RoutObjectArray[1];
    f().StaticText4->Caption = "the tip before";
    const int32_t undoslot = f().undoslot;
    const int beeps = vcltest::seam().beeps;
    routWindow(50, 50, 450, 400);

    EXPECT_EQ(RoutObjectArray[0], first);
    EXPECT_EQ(RoutObjectArray[1], second);
    EXPECT_EQ(RoutIndexArray[outside], 0);
    // On from P0, the cutting end of the left line.
    expectCuts(2, {{1, false}, {2, false}, {3, true}});
    EXPECT_EQ(vcltest::seam().beeps, beeps + 1) << "fewer than 11 objects: no warning";
    EXPECT_TRUE(vcltest::seam().boxes.empty());
    EXPECT_TRUE(f().routprof) << "stays set after the window";
    EXPECT_TRUE(f().routprofsemiauto && f().winchk);
    EXPECT_FALSE(f().winoriset);
    EXPECT_TRUE(std::none_of(WindowSelectionArray, WindowSelectionArray + ObjectCapacity,
                             [](bool b) { return b; }));
    EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click to place FIRST point of ROUT WINDOW'");
    EXPECT_EQ(f().undoslot, undoslot % 10 + 1);
    EXPECT_EQ(f().undotracecnt[f().undoslot - 1], 5);

    // A window of routed objects only appends nothing and still takes its snapshot.
    routWindow(50, 50, 450, 400);
    EXPECT_EQ(f().tracecnt, 5);
    EXPECT_EQ(f().undoslot, (undoslot + 1) % 10 + 1);
}

TEST_F(RoutWindowTest, FromElevenObjectsTheTimeWarningComesOncePerRun) {
    for (int k = 0; k < 11; ++k) {
        addObject(lineAt(100 + 20 * k, 100, 110 + 20 * k, 100));
    }
    vcltest::seam().QueueBox(IDOK);
    int beeps = vcltest::seam().beeps;
    routWindow(50, 50, 450, 150);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text, miveltaattribute.UiTextTable[553]);
    EXPECT_EQ(vcltest::seam().boxes[0].caption, "Warning !");
    EXPECT_EQ(vcltest::seam().beeps, beeps + 4);
    EXPECT_TRUE(refocusmain);
    EXPECT_EQ(f().tracecnt, 11);
    expectRoutingConsistent("after the first window", true);

    beeps = vcltest::seam().beeps;
    routWindow(50, 50, 450, 150);
    EXPECT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().beeps, beeps + 1);
}

// A rout sequence already full (as a damaged file can leave it): the capacity guard refuses the
// first object of the window, and the walk stops there instead of warning once per object.
TEST_F(RoutWindowTest, AFullRoutSequenceWarnsOnceAndRoutsNothing) {
    for (int k = 0; k < 3; ++k) {
        addObject(lineAt(100 + 100 * k, 100, 150 + 100 * k, 100));
    }
    f().tracecnt = ObjectCapacity;
    for (int k = 0; k < 3; ++k) {
        vcltest::seam().QueueBox(IDOK);
    }
    routWindow(50, 50, 450, 150);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text, miveltaattribute.UiTextTable[415]);
    EXPECT_EQ(f().tracecnt, ObjectCapacity);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(RoutedFlagArray[k]) << k;
        EXPECT_EQ(RoutIndexArray[k], -1) << k;
    }
    vcltest::seam().boxAnswers.clear();
}

// The walk by window exactly as described: the nearest-object query restricted to the window's
// objects not yet routed, chain walks over every object neither routed nor kept out (inside the
// window or not) from the first iteration on, the chain follow over the window's objects only,
// every scan over all objects in index order and every pass run. It keeps the routed flags
// itself so that the query skips what it routed.
class LiteralWindowWalk {
public:
    LiteralWindowWalk(int32_t count, std::vector<bool> inside)
        : count_(count), inside_(std::move(inside)) {}

    std::vector<Cut> run(TPoint p) {
        std::vector<Cut> cuts;
        double px = p.x;
        double py = p.y;
        for (int32_t i = 0; i < count_; ++i) {
            const double d = compute.MinimumDistanceConsideringAllObjects(RoundHalfAway(px),
                                                                          RoundHalfAway(py), true);
            const int32_t n = Form_Mivelta->nearestobj;
            if (!(d < 999999) || n < 0 || n >= count_) {
                break;
            }
            const double ds = dist(px, py, first(n));
            const TPoint far{1000000, 1000000};
            const double de = dist(px, py, ObjectArray[n].objtype == ObjPoint ? far : second(n));
            Cut start{n, de < ds};
            const Walked b = walk(n, first(n));
            const Walked f = walk(n, second(n));
            const double db = dist(px, py, b.end);
            const double df = dist(px, py, f.end);
            if (b.found && f.found) {
                start = df >= db ? Cut{b.object, b.endissecond} : Cut{f.object, f.endissecond};
            } else if (f.found && df < ds && df < de) {
                start = Cut{f.object, f.endissecond};
            } else if (b.found && db < ds && db < de) {
                start = Cut{b.object, b.endissecond};
            }
            append(start, cuts);
            for (int32_t pass = 0; pass < count_; ++pass) {
                for (int32_t j = 0; j < count_; ++j) {
                    if (!open(j) || !inside_[size_t(j)]) {
                        continue;
                    }
                    if (same(first(j), lastcut_)) {
                        append(Cut{j, false}, cuts);
                    } else if (same(second(j), lastcut_)) {
                        append(Cut{j, true}, cuts);
                    }
                }
            }
            px = lastcut_.x;
            py = lastcut_.y;
        }
        return cuts;
    }

private:
    struct Walked {
        bool found = false;
        int32_t object = -1;
        TPoint end;
        bool endissecond = false;
    };

    static TPoint first(int32_t k) { return TPoint{ObjectArray[k].x1, ObjectArray[k].y1}; }
    static TPoint second(int32_t k) { return TPoint{ObjectArray[k].x2, ObjectArray[k].y2}; }
    static bool same(TPoint a, TPoint b) { return a.x == b.x && a.y == b.y; }
    static double dist(double px, double py, TPoint q) {
        return std::sqrt((px - q.x) * (px - q.x) + (py - q.y) * (py - q.y));
    }
    static bool open(int32_t j) {
        const ObjectRecord& r = ObjectArray[j];
        return r.objtype >= ObjSpline && r.objtype <= ObjPoint && !RoutedFlagArray[j] &&
               r.depth > -1.0;
    }

    Walked walk(int32_t n, TPoint l) const {
        Walked w;
        int32_t c = n;
        for (int32_t pass = 0; pass < count_; ++pass) {
            for (int32_t j = 0; j < count_; ++j) {
                if (j == c || !open(j)) {
                    continue;
                }
                if (same(l, first(j))) {
                    l = second(j);
                    w.endissecond = true;
                } else if (same(l, second(j))) {
                    l = first(j);
                    w.endissecond = false;
                } else {
                    continue;
                }
                c = j;
                w.found = true;
                if (c == n) {
                    pass = count_;
                    break;
                }
            }
        }
        w.object = c;
        w.end = l;
        return w;
    }

    void append(Cut c, std::vector<Cut>& cuts) {
        RoutedFlagArray[c.object] = true;
        cuts.push_back(c);
        lastcut_ = second(c.object);
        if (c.turned) {
            lastcut_ = first(c.object);
        }
    }

    const int32_t count_;
    const std::vector<bool> inside_;
    TPoint lastcut_;
};

TEST_F(RoutWindowTest, TheWalkMatchesTheLiteralScanOnTangledDrawings) {
    // Lines, drill points, full circles and half circles between the nodes of a small grid, some
    // kept out, some routed before; a window between the nodes that catches part of them.
    std::mt19937 random(20261215);
    f().routwindowhintshown = true; // shown in an earlier run
    auto at = [](int a) { return 40.0 + 30.0 * a; };
    for (int drawing = 0; drawing < 80; ++drawing) {
        SCOPED_TRACE("drawing " + std::to_string(drawing));
        clearDrawing();
        const int nodes = drawing % 2 == 0 ? 3 : 5;
        std::uniform_int_distribution<int> node(0, nodes - 1);
        while (f().objnum < 20) {
            const int a = node(random), b = node(random), c = node(random), d = node(random);
            ObjectRecord r = EmptyObjectRecord;
            if (f().objnum % 7 == 6) {
                r = pointAt(at(a), at(b));
            } else if (f().objnum % 5 == 3 && a != c && b == d) {
                const double radius = std::fabs(at(a) - at(c)) / 2;
                r = random() % 2 == 0 ? arcAt(at(a), at(b), 30, 0, 360)
                                      : arcAt((at(a) + at(c)) / 2, at(b), radius, a < c ? 180 : 0,
                                              a < c ? 360 : 180);
            } else if (a != c || b != d) {
                r = lineAt(at(a), at(b), at(c), at(d));
            } else {
                continue;
            }
            if (random() % 6 == 0) {
                r.depth = KeepOutDepth;
            }
            addObject(r);
        }
        for (int32_t k = 0; k < f().objnum; ++k) {
            if (random() % 5 == 0 && ObjectArray[k].depth > -1.0) {
                ASSERT_TRUE(RoutDrawingObject(f(), k, f().tracecnt, random() % 2 == 0));
                ++f().tracecnt;
            }
        }
        const int32_t before = f().tracecnt;

        // The corners halfway between nodes: an end is inside or outside beyond doubt.
        std::uniform_int_distribution<int> corner(0, nodes);
        const int x1 = int(at(corner(random)) - 15), y1 = int(at(corner(random)) - 15);
        const int x2 = int(at(corner(random)) - 15), y2 = int(at(corner(random)) - 15);
        auto within = [&](int32_t v, int c1, int c2) {
            return v >= std::min(routingtest::mu(c1), routingtest::mu(c2)) &&
                   v <= std::max(routingtest::mu(c1), routingtest::mu(c2));
        };
        auto in = [&](int32_t x, int32_t y) { return within(x, x1, x2) && within(y, y1, y2); };
        std::vector<bool> inside(size_t(f().objnum));
        TPoint start{0, 0};
        int32_t last = -1;
        for (int32_t k = 0; k < f().objnum; ++k) {
            const ObjectRecord& r = ObjectArray[k];
            inside[size_t(k)] = (in(r.x1, r.y1) || in(r.x2, r.y2)) && r.depth > -1.0;
            if (inside[size_t(k)] && RoutedFlagArray[k] && RoutIndexArray[k] > last) {
                last = RoutIndexArray[k];
                start = TPoint{RoutObjectArray[last].x2, RoutObjectArray[last].y2};
            }
        }

        const std::vector<bool> routed(RoutedFlagArray, RoutedFlagArray + f().objnum);
        std::copy(inside.begin(), inside.end(), WindowSelectionArray);
        f().routprof = f().routprofsemiauto = f().winchk = true;
        const std::vector<Cut> expected = LiteralWindowWalk(f().objnum, inside).run(start);
        std::copy(routed.begin(), routed.end(), RoutedFlagArray);
        std::fill(WindowSelectionArray, WindowSelectionArray + f().objnum, false);
        f().routprof = false;

        routWindow(x1, y1, x2, y2);
        expectCuts(before, expected);
    }
}

} // namespace
