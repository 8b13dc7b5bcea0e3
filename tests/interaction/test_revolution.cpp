// The contour of revolution's click in the running program: a profile clicked near one end gets
// its roughing passes drawn and routed in order with one snapshot; undo restores all; refusals
// and a run at the capacity change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "model/capacityguard.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::clearDrawing;
using routingtest::lineAt;
using routingtest::mu;

class RevolutionClicks : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Form_Pocket = new TForm_Pocket(nullptr);
        clearDrawing();
        // A shoulder: (400,100)-(300,100)-(300,150)-(100,150) px; y grows away from the axis.
        addObject(lineAt(400, 100, 300, 100));
        addObject(lineAt(300, 100, 300, 150));
        addObject(lineAt(300, 150, 100, 150));
        drawobject.Undo(); // the drawing as undo finds it
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        Form_Pocket->offsetautomode = 3;
        Form_Pocket->roughdepthperpass = 0.4;
        Form_Pocket->finishdepthperpass = 0.0; // no finishing
        Form_Pocket->outmatclearance = 0.5;
    }
    // The drawing as it stands: objects and rout sequence.
    std::vector<ObjectRecord> drawing() const {
        std::vector<ObjectRecord> out(ObjectArray, ObjectArray + f().objnum);
        out.insert(out.end(), RoutObjectArray, RoutObjectArray + f().tracecnt);
        return out;
    }
    // A click at (x, y) px shows the capacity warning, once.
    void expectCapacityWarningAt(int x, int y) {
        vcltest::seam().QueueBox(IDOK);
        const size_t boxes = vcltest::seam().boxes.size();
        click(x, y);
        ASSERT_EQ(vcltest::seam().boxes.size(), boxes + 1);
        EXPECT_EQ(vcltest::seam().boxes.back().text,
                  miveltaattribute.UiTextTable[CapacityWarningSlot]);
    }
    void TearDown() override {
        delete Form_Pocket;
        Form_Pocket = nullptr;
        EngineTest::TearDown();
    }
};

TEST_F(RevolutionClicks, PassesRoutedInOrderOneSnapshotUndoRestores) {
    const int32_t slot = f().undoslot;
    click(398, 100); // near the end of greatest x
    ASSERT_GT(f().tracecnt, 0);
    EXPECT_NE(f().undoslot, slot);
    // working lines (3) behind the profile, then the routed passes
    EXPECT_EQ(f().objnum, 3 + 3 + f().tracecnt);
    // each pass: approach point, cuts, retract point, all at the far end's clearance
    EXPECT_EQ(RoutObjectArray[0].objtype, ObjPoint);
    EXPECT_EQ(RoutObjectArray[f().tracecnt - 1].objtype, ObjPoint);
    for (int32_t k = 0; k < f().tracecnt; ++k) {
        if (RoutObjectArray[k].objtype == ObjLine) {
            EXPECT_LE(RoutObjectArray[k].x2, RoutObjectArray[k].x1) << "toward smaller x";
        }
    }
    f().UndoClkfunc();
    EXPECT_EQ(f().objnum, 3);
    EXPECT_EQ(f().tracecnt, 0);
}

TEST_F(RevolutionClicks, SettingsBeyondTheMachineRangeRefuseWithThreeBeeps) {
    Form_Pocket->outmatclearance = 1000000.0;
    vcltest::seam().beeps = 0;
    click(398, 100);
    EXPECT_EQ(f().objnum, 3);
    EXPECT_EQ(f().tracecnt, 0);
    EXPECT_GE(vcltest::seam().beeps, 3);
}

// In lathe mode the clearance typed on the page is also the depth of cut the passes carry; at 0
// (or any depth the lathe export takes for a travel) every pass would go out as rapid moves
// straight through the part. Such a depth is refused like a setting beyond the machine range;
// the smallest cutting depth runs.
TEST_F(RevolutionClicks, ADepthOfCutThatWouldExportAsTravelIsRefusedWithThreeBeeps) {
    const std::vector<ObjectRecord> before = drawing();
    const int32_t slot = f().undoslot;
    for (const double depth : {0.0, 0.000001, -0.5}) {
        SCOPED_TRACE(depth);
        f().depthofcut = depth;
        Form_Pocket->outmatclearance = depth < 0.0 ? 0.0 : depth;
        vcltest::seam().beeps = 0;
        click(398, 100);
        EXPECT_TRUE(drawing() == before);
        EXPECT_EQ(f().undoslot, slot);
        EXPECT_GE(vcltest::seam().beeps, 3);
    }
    f().depthofcut = 0.0000011;
    Form_Pocket->outmatclearance = 0.0;
    click(398, 100);
    ASSERT_GT(f().tracecnt, 0);
    for (int32_t k = 0; k < f().tracecnt; ++k) {
        EXPECT_EQ(RoutObjectArray[k].depth, 0.0000011) << k;
    }
}

TEST_F(RevolutionClicks, KeepOutRefusalsChangeNothingAndAKeptOutNeighbourIsLeftOut) {
    ObjectRecord far = lineAt(100, 300, 400, 300);
    far.depth = KeepOutDepth;
    addObject(far);
    drawobject.Undo();
    const std::vector<ObjectRecord> before = drawing();
    const int32_t slot = f().undoslot;
    struct Case {
        const char* name;
        bool option;
        int x, y;
        const char* start;
    };
    const Case cases[] = {
        {"keep out of routing on", true, 398, 100, "Before executing the contour of revolution,"},
        {"a keep-out object picked", false, 398, 300,
         "You have selected a 'Keep Out of Routing' object.\nTo create the contour of revolution"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f().keepout = c.option;
        const int beeps = vcltest::seam().beeps;
        const size_t boxes = vcltest::seam().boxes.size();
        click(c.x, c.y);
        EXPECT_EQ(vcltest::seam().beeps, beeps + 3);
        ASSERT_EQ(vcltest::seam().boxes.size(), boxes + 1);
        EXPECT_EQ(vcltest::seam().boxes.back().text.rfind(c.start, 0), 0u);
        EXPECT_EQ(drawing(), before);
        EXPECT_EQ(f().undoslot, slot);
    }
    f().keepout = false;

    // A keep-out line touching the profile's far end: the note, and the passes stop short of it.
    ObjectRecord touching = lineAt(100, 150, 50, 150);
    touching.depth = KeepOutDepth;
    addObject(touching);
    drawobject.Undo();
    const size_t boxes = vcltest::seam().boxes.size();
    click(398, 100);
    ASSERT_EQ(vcltest::seam().boxes.size(), boxes + 1);
    EXPECT_EQ(
        vcltest::seam().boxes.back().text.rfind(
            "The contour of revolution selected includes\n'Keep Out of Routing' object(s)", 0),
        0u);
    ASSERT_GT(f().tracecnt, 0);
    EXPECT_EQ(f().objnum, 5 + 3 + f().tracecnt) << "three working lines, the kept-out one left out";
    for (int32_t k = 0; k < f().tracecnt; ++k) {
        EXPECT_GE(std::min(RoutObjectArray[k].x1, RoutObjectArray[k].x2), mu(100)) << k;
    }
}

// The shoulder's last line starts 30 units short of the corner, and a keep-out arc of nearly a
// whole turn runs from the corner to that start, out past the profile (greater y). It is no
// bridge: the gap gets its own line, no pass follows the arc, and the arc stays as drawn.
TEST_F(RevolutionClicks, AKeepOutArcAcrossAGapIsNeitherFollowedNorCut) {
    const ObjectRecord corner = ObjectArray[2];
    ObjectArray[2].x1 -= 30;
    ObjectRecord loop = EmptyObjectRecord;
    loop.objtype = ObjCircle;
    loop.x1 = corner.x1; // from the corner, turning the long way round
    loop.y1 = corner.y1;
    loop.x2 = corner.x1 - 30; // to the last line's start
    loop.y2 = corner.y1;
    loop.x3 = corner.x1 - 15;
    loop.y3 = corner.y1 + 3000;
    loop.radius = 3000;
    loop.angle1 = 973031;  // 270.2865 degrees
    loop.angle2 = 2266969; // 629.7135 degrees
    loop.depth = KeepOutDepth;
    addObject(loop);
    drawobject.Undo();
    Form_Pocket->finishdepthperpass = 0.2;
    Form_Pocket->finishpasscount = 1; // 1134 units
    const size_t boxes = vcltest::seam().boxes.size();
    click(398, 100);
    ASSERT_GT(f().tracecnt, 0);
    EXPECT_EQ(ObjectArray[3], loop);
    ASSERT_EQ(vcltest::seam().boxes.size(), boxes + 1) << "the note of a left-out object";
    // Nothing is routed beyond the approach level of the shoulder itself.
    const int32_t approach = corner.y1 + 1134 + 2835;
    for (int32_t k = 0; k < f().tracecnt; ++k) {
        const ObjectRecord& r = RoutObjectArray[k];
        SCOPED_TRACE(k);
        EXPECT_NE(r.objtype, ObjCircle);
        EXPECT_LE(std::max(r.y1, r.y2), approach);
        EXPECT_GT(r.depth, 0.0);
    }
    for (int32_t k = 4; k < f().objnum; ++k) {
        EXPECT_GT(ObjectArray[k].depth, 0.0) << k;
    }
}

TEST_F(RevolutionClicks, ARunBeyondTheCapacityChangesNothingOneThatFitsIsMade) {
    click(398, 100);
    const int32_t needed = f().objnum - 3;
    ASSERT_GT(needed, 6);
    f().UndoClkfunc();
    ASSERT_EQ(f().objnum, 3);
    // Up to the capacity with objects the walk passes over.
    const ObjectRecord far = lineAt(-5000, -5000, -4990, -5000);
    while (f().objnum < ObjectCapacity - needed + 1) {
        addObject(far);
    }
    drawobject.Undo();
    const std::vector<ObjectRecord> before = drawing();
    const int32_t slot = f().undoslot;
    ASSERT_NO_FATAL_FAILURE(expectCapacityWarningAt(398, 100));
    EXPECT_EQ(f().objnum, ObjectCapacity - needed + 1);
    EXPECT_EQ(f().tracecnt, 0);
    EXPECT_TRUE(drawing() == before);
    EXPECT_EQ(f().undoslot, slot);
    // One object fewer: the run takes the last slot.
    --f().objnum;
    drawobject.Undo();
    click(398, 100);
    EXPECT_EQ(f().objnum, ObjectCapacity);
    EXPECT_GT(f().tracecnt, 0);
}

TEST_F(RevolutionClicks, AStepTooSmallForThePassesToFitIsRefusedBeforeThePasses) {
    // 200 pixels of height at one unit a pass: over 56,000 passes.
    clearDrawing();
    addObject(lineAt(400, 100, 300, 100));
    addObject(lineAt(300, 100, 300, 300));
    addObject(lineAt(300, 300, 100, 300));
    drawobject.Undo();
    Form_Pocket->roughdepthperpass = 1.0 / 5669.29133858;
    const std::vector<ObjectRecord> before = drawing();
    ASSERT_NO_FATAL_FAILURE(expectCapacityWarningAt(398, 100));
    EXPECT_TRUE(drawing() == before);
}

TEST_F(RevolutionClicks, PassesBeyondTheCapacityAreRefusedWithTheWarning) {
    // 25 teeth 200 pixels high at 14 units a pass: about 4,000 passes, few enough to be tried,
    // but each rides every tooth, over 100,000 objects in all.
    clearDrawing();
    for (int k = 0; k < 50; ++k) {
        addObject(lineAt(400 - 6 * k, k % 2 == 0 ? 100 : 300, 394 - 6 * k,
                         k % 2 == 0 ? 300 : 100));
    }
    drawobject.Undo();
    Form_Pocket->roughdepthperpass = 14.0 / 5669.29133858;
    const std::vector<ObjectRecord> before = drawing();
    const int32_t slot = f().undoslot;
    ASSERT_NO_FATAL_FAILURE(expectCapacityWarningAt(398, 100));
    EXPECT_TRUE(drawing() == before);
    EXPECT_EQ(f().undoslot, slot);
}

TEST_F(RevolutionClicks, AFinishingAllowanceRaisesTheWorkingLinesAndLeavesTheProfileInPlace) {
    Form_Pocket->finishdepthperpass = 0.1;
    Form_Pocket->finishpasscount = 2; // 0.2 cm: 1134 units
    const std::vector<ObjectRecord> profile(ObjectArray, ObjectArray + 3);
    click(398, 100);
    ASSERT_GT(f().tracecnt, 0);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ObjectArray[i], profile[size_t(i)]) << "the profile back in place";
        const ObjectRecord& w = ObjectArray[3 + i];
        EXPECT_TRUE(w.x1 == profile[size_t(i)].x1 && w.x2 == profile[size_t(i)].x2);
        EXPECT_EQ(w.y1, profile[size_t(i)].y1 + 1134);
        EXPECT_EQ(w.y2, profile[size_t(i)].y2 + 1134);
    }
    // The roughing passes (before the two finishing ones, each from an approach to a retract
    // point) stay clear of the raised lines: the lowest level is the profile's least y plus the
    // allowance.
    int32_t roughing = f().tracecnt - 1;
    for (int pass = 0; pass < 2; ++pass) {
        for (--roughing; RoutObjectArray[roughing].objtype != ObjPoint; --roughing) {
        }
        --roughing;
    }
    int32_t lowest = INT32_MAX;
    for (int32_t k = 0; k <= roughing && RoutObjectArray[k].diameter == 0.05; ++k) {
        lowest = std::min({lowest, RoutObjectArray[k].y1, RoutObjectArray[k].y2});
    }
    EXPECT_EQ(lowest, mu(100) + 1134);
    f().UndoClkfunc();
    EXPECT_EQ(f().objnum, 3);
    EXPECT_EQ(f().tracecnt, 0);
}

// A profile of faces, flats, an arc bulging away from the axis, a shoulder and a parabola, with
// finishing passes (the profile is lowered, moved back pass by pass and the parabola rebuilt):
// clicked near either end, no routed cut and no move between two routed objects enters the part,
// and undo gives back every record as drawn.
class RevolutionCurvedProfile : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Form_Pocket = new TForm_Pocket(nullptr);
        clearDrawing();
        addObject(lineAt(400, 20, 400, 100));
        addObject(lineAt(400, 100, 350, 100));
        addObject(routingtest::arcAt(325, 100, 25, 0, 180));
        addObject(lineAt(300, 100, 250, 100));
        addObject(lineAt(250, 100, 250, 60));
        routingtest::addParabola(250, 60, 200, 80, 150, 60);
        addObject(lineAt(150, 60, 100, 60));
        addObject(lineAt(100, 60, 100, 20));
        drawobject.Undo();
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        Form_Pocket->offsetautomode = 3;
        Form_Pocket->roughdepthperpass = 0.4;
        Form_Pocket->finishdepthperpass = 0.05;
        Form_Pocket->finishpasscount = 2.5;
        Form_Pocket->outmatclearance = 0.5;
    }
    void TearDown() override {
        delete Form_Pocket;
        Form_Pocket = nullptr;
        EngineTest::TearDown();
    }
    // The profile's y at x (px), between its end faces.
    static double profileAt(double x) {
        if (x <= 150) {
            return 60.0;
        }
        if (x <= 250) {
            const double u = (x - 200) / 50.0;
            return 80.0 - 20.0 * u * u;
        }
        if (x <= 300 || x >= 350) {
            return 100.0;
        }
        return 100.0 + std::sqrt(625.0 - (x - 325) * (x - 325));
    }
};

TEST_F(RevolutionCurvedProfile, NoMoveEntersThePartAndUndoGivesTheDrawingBack) {
    const std::vector<ObjectRecord> before = routingtest::drawing();
    const double unit = mu(1000) / 1000.0; // machine units per pixel
    for (const int x : {398, 102}) {
        SCOPED_TRACE(x);
        click(x, 60);
        ASSERT_GT(f().tracecnt, 0);
        // Each routed line and each move from one routed object's end to the next one's start,
        // sampled; the arcs and the parabola of the finishing passes are profile objects.
        TPoint at{RoutObjectArray[0].x1, RoutObjectArray[0].y1};
        for (int32_t k = 0; k < f().tracecnt; ++k) {
            const ObjectRecord& r = RoutObjectArray[k];
            std::vector<std::pair<TPoint, TPoint>> moves{{at, TPoint{r.x1, r.y1}}};
            if (r.objtype == ObjLine) {
                moves.push_back({TPoint{r.x1, r.y1}, TPoint{r.x2, r.y2}});
            }
            at = TPoint{r.x2, r.y2};
            for (const auto& m : moves) {
                const double dx = m.second.x - double(m.first.x);
                const double dy = m.second.y - double(m.first.y);
                for (int q = 0; q <= 32; ++q) {
                    const double px = (m.first.x + dx * q / 32) / unit;
                    const double y = m.first.y + dy * q / 32;
                    // Two machine units for the rounding of the drawn points.
                    if (px > 100.0 && px < 400.0) {
                        ASSERT_GE(y, profileAt(px) * unit - 2.0)
                            << "rout object " << k << " at x " << px << " px";
                    }
                }
            }
        }
        f().UndoClkfunc();
        EXPECT_TRUE(routingtest::drawing() == before);
        EXPECT_EQ(f().tracecnt, 0);
    }
}

} // namespace
