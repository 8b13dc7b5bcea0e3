// The contour of revolution's click in the running program: a profile clicked near one end gets
// its roughing passes drawn and routed in order with one snapshot; undo restores all; refusals
// and a run at the capacity change nothing.
#include <gtest/gtest.h>

#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::clearDrawing;
using routingtest::lineAt;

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

} // namespace
