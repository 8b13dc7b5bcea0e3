// The automatic-offset family's click steps: which of steps 60 to 62 hold by selection mode and
// sub-command code, the keep-out refusals of the pockets and the contour of revolution, the
// focus point, Edit > Automatic Contour Offseting, a parabola offset through its chain of lines
// (from either end), and undo after an offset click.
#include <gtest/gtest.h>

#include "cam/offsetgeometry.h"
#include "dialogs/Pocket.h"
#include "interaction/autooffset.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "tests/interaction/routingcheck.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using routingtest::addObject;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::lineAt;
using routingtest::PocketFormTest;

class OffsetFamily : public PocketFormTest {
protected:
    static void arm(bool window, int32_t mode) {
        f().winchk = window;
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        Form_Pocket->offsetautomode = mode;
    }
};

TEST_F(OffsetFamily, StepsBySelectionModeAndCode) {
    addObject(lineAt(100, 100, 300, 100));
    struct Case {
        bool window;
        int32_t mode;
        int nearpx; // cursor distance from the line
        bool s60, s61, s62;
    };
    const Case cases[] = {
        {false, -1, 2, false, true, false},  {false, -1, 40, false, false, false},
        {false, 0, 2, false, true, false},   {false, 7, 40, false, true, false},
        {false, 10, 40, false, true, false}, {true, -1, 2, true, false, false},
        {true, 2, 2, false, false, false},
    };
    for (const Case& c : cases) {
        arm(c.window, c.mode);
        if (c.mode == 2) {
            f().drawline = f().copyseg = false;
            f().copysegsel = true;
        }
        move(200, 100 + c.nearpx);
        const ClickConditions k = EvaluateClickConditions(f());
        SCOPED_TRACE(std::to_string(c.window) + " mode " + std::to_string(c.mode));
        EXPECT_EQ(k.holds(ClickStep::OffsetAutoFocusPoint), c.s60);
        EXPECT_EQ(k.holds(ClickStep::OffsetAutoSegment), c.s61);
        EXPECT_EQ(k.holds(ClickStep::OffsetAutoWindow), c.s62);
    }
}

TEST_F(OffsetFamily, ArmingByCtrlOClearsTheChainAndShowsTheFirstTip) {
    f().firstpointplaced = true;
    f().offsetrefusedshown[0] = true;
    OffsetWorkRecords[PrevOffsetRec] = lineAt(1, 1, 2, 2);
    f().breakseg = true;
    arm(false, -1);
    EXPECT_TRUE(f().offsetauto);
    EXPECT_FALSE(f().breakseg || f().firstpointplaced || f().offsetrefusedshown[0] || f().drawline);
    EXPECT_TRUE(OffsetWorkRecords[PrevOffsetRec] == EmptyObjectRecord);
    EXPECT_EQ(f().StaticText4->Caption(),
              "TIP : 'click on one of the sides of the FIRST OBJECT to be AUTOMATICALLY OFFSET'");
    arm(true, -1);
    EXPECT_TRUE(f().offsetauto && f().copyseg && f().drawline && f().oriset);
    EXPECT_EQ(f().copyobj, -1);
    EXPECT_EQ(Form_Pocket->offsetautomode, -1);
}

TEST_F(OffsetFamily, KeepOutChecksOfThePocketsAndTheContourOfRevolution) {
    const int32_t circle = addObject(arcAt(200, 200, 40, 0, 360));
    ObjectRecord keptout = arcAt(400, 200, 40, 0, 360);
    keptout.depth = KeepOutDepth;
    const int32_t other = addObject(keptout);
    const int32_t before = f().objnum;
    struct Case {
        int32_t mode;
        bool keepout;
        int32_t picked;
        const char* start; // the message's first words, or "" for none
    };
    const Case cases[] = {
        {0, true, circle, "Before executing the circular pocket,"},
        {0, false, other,
         "You have selected a 'Keep Out of Routing' object.\nTo create the circular"},
        {0, false, circle, ""},
        {1, true, circle, "Before executing the contour pocket,"},
        {1, false, other,
         "You have selected a 'Keep Out of Routing' object.\nTo create the contour pocket"},
        {3, true, circle, "Before executing the contour of revolution,"},
        {3, false, other,
         "You have selected a 'Keep Out of Routing' object.\nTo create the contour of"},
        {-1, true, circle, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        f().keepout = c.keepout;
        const size_t boxes = seam().boxes.size();
        const int beeps = seam().beeps;
        EXPECT_EQ(KeepOutRefused(f(), c.mode, c.picked), *c.start != '\0');
        if (*c.start != '\0') {
            ASSERT_EQ(seam().boxes.size(), boxes + 1);
            EXPECT_EQ(seam().boxes.back().text.rfind(c.start, 0), 0u) << seam().boxes.back().text;
            EXPECT_EQ(seam().beeps, beeps + 3);
        }
    }
    f().keepout = false;
    EXPECT_EQ(f().objnum, before);
    // A circular pocket click on a line does nothing at all.
    const int32_t line = addObject(lineAt(100, 300, 300, 300));
    arm(false, 0);
    const size_t boxes = seam().boxes.size();
    click(200, 301);
    EXPECT_EQ(f().nearestobj, line);
    EXPECT_EQ(seam().boxes.size(), boxes);
    EXPECT_EQ(f().objnum, line + 1);
    ShowKeepOutContourNote(1);
    EXPECT_EQ(seam().boxes.back().text.rfind("The contour selected includes", 0), 0u);
}

TEST_F(OffsetFamily, TheFocusPointIsTakenOnlyWithABasePoint) {
    addObject(lineAt(100, 100, 300, 100));
    arm(true, -1);
    click(200, 90);
    EXPECT_TRUE(f().copysegsel);
    EXPECT_FALSE(f().copyseg || f().drawline);
    EXPECT_EQ(f().focuspixel.x, 200);
    EXPECT_EQ(f().focuspixel.y, 90);
    EXPECT_EQ(f().transbase.x, routingtest::mu(200));
    EXPECT_EQ(f().focusobj, 0);
    EXPECT_EQ(f().markers[0], 200.0);
    EXPECT_EQ(f().StaticText4->Caption(),
              "TIP : 'click to place FIRST point of AUTOMATIC OFFSET WINDOW'");
}

TEST_F(OffsetFamily, AParabolaIsOffsetAsTenJoinedSegmentsAndItsChainGoes) {
    for (bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate);
        clearDrawing();
        f().duplicate = duplicate;
        // x from 0 to 1000 units: ten chain lines with the step of 100.
        ObjectRecord p = EmptyObjectRecord;
        p.objtype = ObjSpline;
        p.x1 = 28346;
        p.y1 = 28346;
        p.x2 = 29346;
        p.y2 = 28346;
        p.x3 = 28846;
        p.y3 = 28446;
        p.coefa = -0.0004;
        p.coefb = 2.0 * 0.0004 * 28846;
        p.coefc = 28446 - 0.0004 * 28846.0 * 28846.0;
        p.depth = 0.8;
        addObject(p);
        arm(false, -1);
        click(102, 98);
        const int32_t made = f().objnum - (duplicate ? 1 : 0);
        ASSERT_EQ(made, 10);
        for (int32_t k = f().objnum - 10; k + 1 < f().objnum; ++k) {
            EXPECT_EQ(ObjectArray[k].x2, ObjectArray[k + 1].x1) << k;
            EXPECT_EQ(ObjectArray[k].y2, ObjectArray[k + 1].y1) << k;
            EXPECT_EQ(ObjectArray[k].depth, 0.8) << "the parabola's depth";
            EXPECT_LT(ObjectArray[k].y1, 28346) << "offset upward, toward the click";
        }
        EXPECT_EQ(ObjectArray[0].objtype, duplicate ? ObjSpline : ObjLine);
        EXPECT_EQ(f().lastoffsetobj, f().objnum - 1);
    }
}

// Distance from (x, y) to line record `s`.
double toLine(double x, double y, const ObjectRecord& s) {
    const double dx = double(s.x2) - s.x1, dy = double(s.y2) - s.y1;
    const double len2 = dx * dx + dy * dy;
    const double t =
        len2 > 0.0 ? std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (s.x1 + t * dx), y - (s.y1 + t * dy));
}

TEST_F(OffsetFamily, AParabolaTighterThanTheToolLeavesNoCopyCuttingIntoItsFarSide) {
    // A cup of radius 200 units at its vertex, 14 px (3969 units) wide, clicked inside once: its
    // copies stand up both sides and none comes nearer than the tool radius (900) to the curve.
    // Each copy joined only the one before it, and those of one side ran on across the other,
    // 9.8 units from it.
    for (bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate);
        clearDrawing();
        f().duplicate = duplicate;
        const int32_t cup = addParabola(193, 184.7, 200, 150, 207, 184.7);
        bool toolong = false;
        const std::vector<TPoint> points =
            ParabolaChainPoints(ObjectArray[cup], f().parabolastep, 1000, toolong);
        ASSERT_GT(points.size(), 30u);
        std::vector<ObjectRecord> curve;
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            curve.push_back(lineAt(0, 0, 0, 0));
            curve.back().x1 = points[k].x;
            curve.back().y1 = points[k].y;
            curve.back().x2 = points[k + 1].x;
            curve.back().y2 = points[k + 1].y;
        }
        arm(false, -1);
        click(198, 156);
        // The curve stays either way: its bottom's copies are refused.
        ASSERT_EQ(ObjectArray[cup].objtype, ObjSpline);
        const int32_t from = cup + 1;
        int32_t left = 0, right = 0;
        for (int32_t j = from; j < f().objnum; ++j) {
            const ObjectRecord& o = ObjectArray[j];
            ASSERT_EQ(o.objtype, ObjLine) << j;
            double nearest = 1e9;
            for (int t = 0; t <= 20; ++t) {
                const double x = o.x1 + (o.x2 - o.x1) * t / 20.0;
                const double y = o.y1 + (o.y2 - o.y1) * t / 20.0;
                for (const ObjectRecord& s : curve) {
                    nearest = std::min(nearest, toLine(x, y, s));
                }
            }
            EXPECT_GE(nearest, 898.0) << "copy " << j;
            left += o.x1 + o.x2 < 2 * routingtest::mu(200);
            right += o.x1 + o.x2 > 2 * routingtest::mu(200);
        }
        EXPECT_GT(left, 0) << "copies up the left side";
        EXPECT_GT(right, 0) << "copies up the right side";
    }
}

// With DUPLICATE off a parabola clicked went with its click however few of its lines' copies were
// made: a cup 4 px wide and 10 deep clicked inside refused all ten (30 beeps) and the drawing was
// left empty; cups of 8 and 14 px kept copies up their sides only and lost their bottoms. A curve
// with a copy refused stays, with its rout object, as a refused line does; one offset whole goes
// with its rout object. Either way the copies are those DUPLICATE on makes, and Undo gives back
// the routed curve.
TEST_F(OffsetFamily, WithDuplicateOffAParabolaRefusedInPartStays) {
    struct Case {
        const char* what;
        double x1, y1, xm, ym, x2, y2; // px
        int clickx, clicky;
        bool whole; // every line's copy made
    };
    const Case cases[] = {
        {"a cup 4 px wide, clicked inside", 198, 160, 200, 150, 202, 160, 200, 155, false},
        {"a cup 8 px wide, clicked inside", 196, 170, 200, 150, 204, 170, 200, 156, false},
        {"a cup 14 px wide, clicked inside", 193, 184.7, 200, 150, 207, 184.7, 198, 156, false},
        {"an arch clicked above", 100, 120, 200, 80, 300, 120, 200, 77, true},
    };
    for (const Case& c : cases) {
        std::vector<ObjectRecord> copieson;
        for (bool duplicate : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (duplicate ? ", DUPLICATE on" : ", DUPLICATE off"));
            clearDrawing();
            f().duplicate = duplicate;
            const int32_t p = addParabola(c.x1, c.y1, c.xm, c.ym, c.x2, c.y2);
            const ObjectRecord curve = ObjectArray[p];
            RoutObjectArray[0] = curve;
            RoutedFlagArray[p] = true;
            RoutIndexArray[p] = 0;
            f().tracecnt = 1;
            drawobject.Undo();
            const std::vector<ObjectRecord> before = routingtest::drawing();
            arm(false, -1);
            const int beeps = vcltest::seam().beeps;
            click(c.clickx, c.clicky);
            std::vector<ObjectRecord> copies;
            int32_t curves = 0;
            for (int32_t j = 0; j < f().objnum; ++j) {
                if (ObjectArray[j] == curve) {
                    ++curves;
                    EXPECT_TRUE(RoutedFlagArray[j]) << "the curve keeps its rout object";
                } else {
                    copies.push_back(ObjectArray[j]);
                }
            }
            routingtest::expectRoutingConsistent("after the click");
            if (duplicate) {
                copieson = copies;
                EXPECT_EQ(curves, 1);
                EXPECT_EQ(c.whole, copies.size() > 0 && vcltest::seam().beeps == beeps)
                    << "every line's copy made";
            } else {
                EXPECT_EQ(curves, c.whole ? 0 : 1) << "the curve stays unless offset whole";
                EXPECT_EQ(f().tracecnt, c.whole ? 0 : 1);
                EXPECT_TRUE(copies == copieson) << "the copies DUPLICATE on makes";
            }
            f().UndoClkfunc();
            EXPECT_TRUE(routingtest::drawing() == before) << "the click undone";
            EXPECT_EQ(f().tracecnt, 1);
        }
    }
}

TEST_F(OffsetFamily, AParabolaMetAtItsLastPointContinuesTheChainFromThere) {
    // Two parabolas drawn left to right, closed by two lines: clicked round the contour, the
    // lower parabola is met at its last point, so its copies run from right to left.
    f().duplicate = true;
    addParabola(100, 100, 200, 80, 300, 100);
    addObject(lineAt(300, 100, 300, 250));
    addParabola(100, 250, 200, 270, 300, 250);
    addObject(lineAt(100, 250, 100, 100));
    const int32_t n0 = f().objnum;
    arm(false, -1);
    for (const auto& at : {std::pair{200, 77}, {303, 175}, {200, 273}, {97, 175}}) {
        click(at.first, at.second);
    }
    EXPECT_FALSE(f().firstpointplaced) << "the chain closed";
    const int32_t n = f().objnum;
    ASSERT_GT(n - n0, 4);
    auto endOfAnother = [&](int32_t k, int32_t x, int32_t y) {
        for (int32_t j = n0; j < n; ++j) {
            const ObjectRecord& q = ObjectArray[j];
            if (j != k && ((q.x1 == x && q.y1 == y) || (q.x2 == x && q.y2 == y))) {
                return true;
            }
        }
        return false;
    };
    for (int32_t k = n0; k < n; ++k) {
        const ObjectRecord& o = ObjectArray[k];
        EXPECT_TRUE(endOfAnother(k, o.x1, o.y1)) << "first end of " << k;
        EXPECT_TRUE(endOfAnother(k, o.x2, o.y2)) << "second end of " << k;
    }
}

TEST_F(OffsetFamily, UndoAfterAnOffsetClickRestoresTheDrawing) {
    addObject(lineAt(100, 100, 300, 100));
    drawobject.Undo();
    f().duplicate = false;
    arm(false, -1);
    click(200, 97);
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0].y1, routingtest::mu(100) - 900);
    f().UndoClkfunc();
    ASSERT_EQ(f().objnum, 1);
    EXPECT_TRUE(ObjectArray[0] == lineAt(100, 100, 300, 100));
}

TEST_F(OffsetFamily, AClickUndoneInTheMiddleOfAContourLeavesItsChainOpenAsItWas) {
    // The rectangle (100, 100)-(300, 250) px offset inside side by side: the second side is
    // first clicked, undone and clicked again. The copies still meet at the inner corners, a
    // tool radius from both walls, and the fourth side closes the ring.
    constexpr int32_t R = 900;
    const std::set<std::pair<int32_t, int32_t>> corners = {
        {routingtest::mu(100) + R, routingtest::mu(100) + R},
        {routingtest::mu(300) - R, routingtest::mu(100) + R},
        {routingtest::mu(300) - R, routingtest::mu(250) - R},
        {routingtest::mu(100) + R, routingtest::mu(250) - R},
    };
    for (bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate);
        clearDrawing();
        addObject(lineAt(100, 100, 300, 100));
        addObject(lineAt(300, 100, 300, 250));
        addObject(lineAt(300, 250, 100, 250));
        addObject(lineAt(100, 250, 100, 100));
        drawobject.Undo();
        f().duplicate = duplicate;
        arm(false, -1);
        click(200, 103);
        const std::vector<ObjectRecord> afterfirst = routingtest::drawing();
        click(297, 175);
        f().UndoClkfunc();
        ASSERT_TRUE(routingtest::drawing() == afterfirst);
        for (const auto& at : {std::pair{297, 175}, {200, 247}, {103, 175}}) {
            click(at.first, at.second);
        }
        EXPECT_FALSE(f().firstpointplaced) << "the ring closed";
        const int32_t from = duplicate ? 4 : 0;
        ASSERT_EQ(f().objnum, from + 4);
        for (int32_t k = from; k < f().objnum; ++k) {
            const ObjectRecord& o = ObjectArray[k];
            EXPECT_EQ(corners.count({o.x1, o.y1}), 1u) << "first end of " << k;
            EXPECT_EQ(corners.count({o.x2, o.y2}), 1u) << "second end of " << k;
        }
    }

    // Esc ends the chain: an undo after it does not open it again.
    clearDrawing();
    addObject(lineAt(100, 100, 300, 100));
    addObject(lineAt(300, 100, 300, 250));
    drawobject.Undo();
    f().duplicate = true;
    arm(false, -1);
    click(200, 103);
    click(297, 175);
    WORD esc = VK_ESCAPE;
    f().EscKeyPressfunc(&f(), &esc);
    f().UndoClkfunc();
    ASSERT_EQ(f().objnum, 3);
    const ObjectRecord first = ObjectArray[2];
    click(297, 175);
    ASSERT_EQ(f().objnum, 4);
    EXPECT_TRUE(ObjectArray[2] == first) << "the new copy starts a chain of its own";
}

} // namespace
