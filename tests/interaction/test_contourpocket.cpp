// The contour pocket's click: passes on the clicked side of a closed contour, each routed as one
// path from the first object it made, the pocket size's plan, the size refused after a tool
// change, and the tool and Keep Out of Routing as they were after the click.
#include <gtest/gtest.h>

#include "cam/circularpocket.h"
#include "dialogs/Pocket.h"
#include "interaction/autooffset.h"
#include "interaction/clicksteps.h"
#include "interaction/contourpocket.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using routingtest::addObject;
using routingtest::clearDrawing;
using routingtest::lineAt;
using routingtest::PocketFormTest;

class ContourPocketClicks : public PocketFormTest {
protected:
    static void arm(double size) {
        f().winchk = false;
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        Form_Pocket->offsetautomode = 1;
        Form_Pocket->contpocketsize = size;
    }

    // A square of side 200 px with its corner at (100, 100) px, drawn as one path.
    static void square() {
        addObject(lineAt(100, 100, 300, 100));
        addObject(lineAt(300, 100, 300, 300));
        addObject(lineAt(300, 300, 100, 300));
        addObject(lineAt(100, 300, 100, 100));
    }

    static void quiet() {
        vcltest::seam().boxes.clear();
        vcltest::seam().beeps = 0;
    }

    static ObjectRecord mline(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjLine;
        r.x1 = x1;
        r.y1 = y1;
        r.x2 = x2;
        r.y2 = y2;
        return r;
    }
};

TEST_F(ContourPocketClicks, ASizedSquarePocketMakesThreeJoinedPasses) {
    square();
    arm(0.5);
    click(102, 200);
    ASSERT_EQ(f().objnum, 16) << "three passes of four lines";
    ASSERT_EQ(f().tracecnt, 12);
    for (int32_t k = 0; k < 12; ++k) {
        const ObjectRecord& a = RoutObjectArray[k];
        const ObjectRecord& b = RoutObjectArray[(k % 4 == 3) ? k - 3 : k + 1];
        EXPECT_EQ(a.x2, b.x1) << "rout " << k << " runs on into the next of its pass";
        EXPECT_EQ(a.y2, b.y1) << "rout " << k;
    }
    // The third pass lies at 0.3175 / 2 + 0.3175 / 2 + 0.0475 / 2 cm from the walls.
    const double third = (0.3175 + 0.0475 / 2.0) * unitconv.unitspercm;
    int32_t left = ObjectArray[12].x1;
    for (int32_t k = 12; k < 16; ++k) {
        left = std::min({left, ObjectArray[k].x1, ObjectArray[k].x2});
    }
    EXPECT_NEAR(left - ObjectArray[0].x1, third, 2.0);
    EXPECT_EQ(f().drilldiameter, 0.3175);
    EXPECT_FALSE(f().keepout);
    EXPECT_FALSE(f().routprof);
}

TEST_F(ContourPocketClicks, ASizeBelowTheToolAfterAToolChangeMakesNothing) {
    square();
    arm(0.5);
    f().drilldiameter = 0.635;
    vcltest::seam().boxes.clear();
    vcltest::seam().beeps = 0;
    click(102, 200);
    EXPECT_EQ(f().objnum, 4);
    EXPECT_EQ(f().tracecnt, 0);
    ASSERT_FALSE(vcltest::seam().boxes.empty());
    EXPECT_EQ(vcltest::seam().boxes.front().text,
              "The \"Pocket Size\" is Invalid because it is smaller than the tool size.\nPlease "
              "enter a value equal or greater than the tool size.");
    EXPECT_GE(vcltest::seam().beeps, 1);
    f().drilldiameter = 0.3175;
}

TEST_F(ContourPocketClicks, AKeepOutObjectIsLeftOutWithOneNoteAndEndsTheContour) {
    square();
    ObjectArray[2].depth = -1.0; // the side opposite the picked one
    arm(0.3175);
    quiet();
    click(200, 102);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes.front().text,
              "The contour selected includes\n'Keep Out of Routing' object(s),\nthese objects will "
              "be excluded\nwhen creating the contour pocket.");
    EXPECT_EQ(vcltest::seam().beeps, 1);
    // The path from the picked side reaches the side after it and stops at the keep-out one:
    // the fourth side, beyond it, is not part of the contour but a wall. The picked side's copy
    // runs up to it, a tool radius into it, so the pass is taken back and nothing is made.
    EXPECT_EQ(f().objnum, 4) << "no pass";
    EXPECT_EQ(f().tracecnt, 0);
    EXPECT_FALSE(f().keepout);
}

TEST_F(ContourPocketClicks, ALoneObjectIsItsOwnContour) {
    addObject(lineAt(100, 100, 300, 100));
    addObject(lineAt(100, 200, 300, 200)); // apart from it
    arm(0.0);
    click(200, 102);
    ASSERT_EQ(f().objnum, 3) << "one pass: a straight contour has no span across it";
    ASSERT_EQ(f().tracecnt, 1);
    const ObjectRecord& copy = ObjectArray[2];
    EXPECT_EQ(copy.y1, ObjectArray[0].y1 + 900);
    EXPECT_EQ(copy.y2, ObjectArray[0].y1 + 900);
    EXPECT_TRUE(RoutedFlagArray[2]);
    EXPECT_FALSE(RoutedFlagArray[1]);
}

TEST_F(ContourPocketClicks, AClickNearThePickedEndTurnsTheFirstRoutOfEveryPass) {
    for (bool nearend : {false, true}) {
        SCOPED_TRACE(nearend ? "near the end" : "near the start");
        clearDrawing();
        square();
        arm(0.5);
        click(nearend ? 290 : 110, 102);
        ASSERT_EQ(f().tracecnt, 12);
        for (int32_t pass = 0; pass < 3; ++pass) {
            const int32_t first = 4 + 4 * pass;
            const ObjectRecord& made = ObjectArray[first];
            const ObjectRecord& rout = RoutObjectArray[4 * pass];
            ASSERT_EQ(RoutIndexArray[first], 4 * pass) << "pass " << pass;
            EXPECT_EQ(rout.x1, nearend ? made.x2 : made.x1) << "pass " << pass;
            EXPECT_EQ(rout.y1, nearend ? made.y2 : made.y1) << "pass " << pass;
        }
    }
}

// A circle drawn as two half circles, clicked inside near either end of either half: the passes
// go on down to the centre. Clicked near a half's end, each pass is routed from its end, and the
// rout copies of its arcs run backward; measured by those copies' spans, the circle's top and
// bottom points were missed, its height came out nil, and the pocket stopped after one ring.
TEST_F(ContourPocketClicks, TwoHalfCirclesArePocketedToTheCentreWhereverClicked) {
    const int32_t radius = routingtest::mu(40);
    const int32_t tool = 900; // radius
    struct Case {
        const char* name;
        int32_t picked;
        int x, y;
    } cases[] = {
        {"lower half near its start", 0, 236, 203},
        {"lower half near its end", 0, 164, 203},
        {"upper half near its start", 1, 164, 197},
        {"upper half near its end", 1, 236, 197},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        addObject(routingtest::arcAt(200, 200, 40, 0, 180));
        addObject(routingtest::arcAt(200, 200, 40, 180, 360));
        arm(0.0);
        click(c.x, c.y);
        ASSERT_GT(f().objnum, 2);
        ASSERT_EQ((f().objnum - 2) % 2, 0) << "two copies a pass";
        ASSERT_EQ(f().tracecnt, f().objnum - 2) << "every copy routed";
        const int32_t passes = (f().objnum - 2) / 2;
        for (int32_t p = 0; p < passes; ++p) {
            for (int32_t k = 2 + 2 * p; k < 4 + 2 * p; ++k) {
                const ObjectRecord& o = ObjectArray[k];
                ASSERT_EQ(o.objtype, ObjCircle) << "copy " << k;
                EXPECT_EQ(o.x3, ObjectArray[0].x3) << "copy " << k;
                EXPECT_EQ(o.y3, ObjectArray[0].y3) << "copy " << k;
                EXPECT_NEAR(o.radius, radius - tool * (p + 1), 2.0) << "copy " << k;
                EXPECT_TRUE(RoutedFlagArray[k]) << "copy " << k;
            }
        }
        // The pass after one of a radius under 1.25 tool radii is not made: the last one sweeps
        // the centre.
        EXPECT_LT(ObjectArray[f().objnum - 1].radius, 1.25 * tool);
        EXPECT_GE(ObjectArray[f().objnum - 3].radius, 1.25 * tool);
    }
}

// Whether every point of `o` (a line's ends; an arc sampled every tenth of a degree) lies in the
// work area 0..W x 0..H, and the smallest x it reaches.
bool insideWorkArea(const ObjectRecord& o, TPoint area, int32_t& leftmost) {
    std::vector<std::pair<double, double>> points{{o.x1, o.y1}, {o.x2, o.y2}};
    if (o.objtype == ObjCircle) {
        const int32_t steps = std::max(1, std::abs(o.angle2 - o.angle1) / 360);
        for (int32_t i = 0; i <= steps; ++i) {
            const double a =
                (o.angle1 + double(o.angle2 - o.angle1) * i / steps) / 3600.0 * M_PI / 180.0;
            points.emplace_back(o.x3 + o.radius * std::cos(a), o.y3 + o.radius * std::sin(a));
        }
    }
    bool inside = true;
    for (const auto& [x, y] : points) {
        leftmost = std::min(leftmost, int32_t(std::lround(x)));
        inside = inside && x >= -0.5 && x <= area.x + 0.5 && y >= -0.5 && y <= area.y + 0.5;
    }
    return inside;
}

// Passes outside a contour grow until a measure grows (no size), the size is cleared, or the
// next pass would reach past the work area's edge: that pass is taken back, never routed, and
// the pocket stops with the one before. Each contour lies 2000 units from the left edge and the
// passes 900 apart, so a third full pass would lie at x = -700; round the half disc only its
// arc's leftmost point would, its ends staying inside.
TEST_F(ContourPocketClicks, OutsideClicksGrowUntilAMeasureGrowsOrTheNextPassWouldLeaveTheWorkArea) {
    const int32_t l = 2000, b = 60000, r = 40000, t = 98000;
    const std::vector<ObjectRecord> square{mline(l, b, r, b), mline(r, b, r, t), mline(r, t, l, t),
                                           mline(l, t, l, b)};
    // The left half of a circle of radius 10000 about (12000, 30000), closed by its diameter.
    ObjectRecord arc = mline(12000, 40000, 12000, 20000);
    arc.objtype = ObjCircle;
    arc.x3 = 12000;
    arc.y3 = 30000;
    arc.radius = 10000;
    arc.angle1 = 90 * 3600;
    arc.angle2 = 270 * 3600;
    const std::vector<ObjectRecord> halfdisc{arc, mline(12000, 20000, 12000, 40000)};
    struct Case {
        const char* what;
        const std::vector<ObjectRecord>& walls;
        TDoublePoint at;
        double size;
        int32_t passes;
        int32_t leftmost; // of the passes kept
    };
    const Case cases[] = {
        {"no size: the measures grow", square, {20000.0, b - 300.0}, 0.0, 2, 200},
        // The last pass is offset by 0.0475 / 2 cm, 135 units, from the one at x = 200.
        {"0.5 cm: cleared before the edge", square, {20000.0, b - 300.0}, 0.5, 3, 65},
        {"1 cm: the third pass taken back", square, {20000.0, b - 300.0}, 1.0, 2, 200},
        {"1 cm, a half disc: taken back", halfdisc, {1700.0, 30000.0}, 1.0, 2, 200},
    };
    const double tool = f().drilldiameter;
    const TPoint area = PocketWorkArea(f());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearDrawing();
        for (const ObjectRecord& o : c.walls) {
            addObject(o);
        }
        const int32_t walls = f().objnum;
        const int32_t passes = MakeContourPocket(f(), 0, c.at, c.size);
        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(f().tracecnt, f().objnum - walls) << "every copy kept routed";
        if (&c.walls == &square) {
            EXPECT_EQ(f().objnum, walls + 4 * c.passes);
        }
        routingtest::expectRoutingConsistent(c.what);
        EXPECT_FALSE(RoutedFlagArray[f().objnum]) << "the pass taken back left no routing";
        EXPECT_FALSE(compute.integritycheck());
        int32_t leftmost = area.x;
        for (int32_t k = walls; k < f().objnum; ++k) {
            EXPECT_TRUE(insideWorkArea(ObjectArray[k], area, leftmost)) << "copy " << k;
        }
        EXPECT_NEAR(leftmost, c.leftmost, 1);
        for (int32_t* i : OffsetChainIndices(f())) {
            EXPECT_LT(*i, f().objnum) << "the offset chain names no object taken back";
        }
        EXPECT_EQ(f().drilldiameter, tool);
    }
}

// A contour drawn past the work area's edge is cut there as drawn: a pocket inside it keeps its
// first pass, routed, though that pass runs past the edge too, and stops there.
TEST_F(ContourPocketClicks, APocketInAContourDrawnPastTheEdgeKeepsItsFirstPass) {
    const int32_t l = -3000, b = 60000, r = 40000, t = 98000;
    for (const ObjectRecord& o :
         {mline(l, b, r, b), mline(r, b, r, t), mline(r, t, l, t), mline(l, t, l, b)}) {
        addObject(o);
    }
    EXPECT_EQ(MakeContourPocket(f(), 0, TDoublePoint{20000.0, b + 300.0}, 1.0), 1);
    ASSERT_EQ(f().objnum, 4 + 4);
    EXPECT_EQ(f().tracecnt, 4);
    int32_t left = r;
    for (int32_t k = 4; k < f().objnum; ++k) {
        left = std::min({left, ObjectArray[k].x1, ObjectArray[k].x2});
    }
    EXPECT_EQ(left, l + 900) << "the first pass, a tool radius inside the contour";
    routingtest::expectRoutingConsistent("a contour past the edge");
}

// A 38.1 cm sheet is 216000 units, though the product in double lies a hair below: the second
// pass outside a square, whose right side lies on the right edge, is within the work area and
// kept; the third, past it, is taken back.
TEST_F(ContourPocketClicks, APassOnTheWorkAreasFarEdgeIsWithinIt) {
    f().workwidth = 38.1;
    f().workheight = 38.1;
    const int32_t l = 180000, b = 100000, r = 216000 - 1800, t = 150000;
    for (const ObjectRecord& o :
         {mline(l, b, r, b), mline(r, b, r, t), mline(r, t, l, t), mline(l, t, l, b)}) {
        addObject(o);
    }
    const int32_t passes = MakeContourPocket(f(), 0, TDoublePoint{200000.0, b - 300.0}, 1.0);
    EXPECT_EQ(passes, 2);
    ASSERT_EQ(f().objnum, 4 + 8);
    int32_t right = 0;
    for (int32_t k = 4; k < f().objnum; ++k) {
        right = std::max({right, ObjectArray[k].x1, ObjectArray[k].x2});
    }
    EXPECT_EQ(right, 216000) << "the first two passes";
}

TEST_F(ContourPocketClicks, TheRoutingWalkBridges99UnitsNot100) {
    // Two lines in a row with a gap: their copies keep the gap, which the walk may cross. The
    // contour takes ends up to a tolerance of 450 units apart (parabolastep no lower).
    f().parabolastep = 1000;
    for (int32_t gap : {99, 100}) {
        SCOPED_TRACE(gap);
        clearDrawing();
        addObject(mline(40000, 60000, 60000, 60000));
        addObject(mline(60000 + gap, 60000, 80000, 60000));
        MakeContourPocket(f(), 0, TDoublePoint{50000.0, 60300.0}, 0.3175);
        ASSERT_EQ(f().objnum, 4);
        EXPECT_EQ(ObjectArray[3].x1 - ObjectArray[2].x2, gap);
        EXPECT_EQ(f().tracecnt, gap < 100 ? 2 : 1);
        EXPECT_EQ(RoutedFlagArray[3], gap < 100);
    }
    f().parabolastep = 100;
}

TEST_F(ContourPocketClicks, APassThatDoesNotFitIsNotStartedAndTheToolAndKeepOutStay) {
    square();
    // Room for one pass (four copies and the offset's two slots) but not for a second.
    for (int32_t k = f().objnum; k < ObjectCapacity - 9; ++k) {
        ObjectArray[k] = EmptyObjectRecord;
    }
    f().objnum = ObjectCapacity - 9;
    f().keepout = true;
    quiet();
    vcltest::seam().QueueBox(IDOK);
    const int32_t passes = MakeContourPocket(f(), 0, TDoublePoint{57000.0, 28600.0}, 0.5);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(f().objnum, ObjectCapacity - 5);
    EXPECT_EQ(f().tracecnt, 4);
    ASSERT_FALSE(vcltest::seam().boxes.empty());
    EXPECT_EQ(vcltest::seam().boxes.back().text,
              std::string(miveltaattribute.UiTextTable[CapacityWarningSlot]));
    EXPECT_EQ(f().drilldiameter, 0.3175);
    EXPECT_TRUE(f().keepout);
    EXPECT_FALSE(f().routprof);
    f().keepout = false;
    f().objnum = 0;
}

} // namespace
