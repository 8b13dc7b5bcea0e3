// Copy and move by window: every kind of object copied in place at the second corner and carried
// by the base and target clicks or by a typed displacement, with DUPLICATE on (sources and their
// routing stay) and off (sources deleted with their rout objects, the rout sequence closed up);
// keep-out copies, a line with one end inside, an empty window, the Redo marks and the
// window copy/move byte, and a window too full for the drawing.
#include "interaction/clicksteps.h"

#include "dialogs/Input_parameter.h"
#include "interaction/routing.h"
#include "model/capacityguard.h"
#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/placementcheck.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using enginetest::noneSet;
using enginetest::slot;
using placementtest::expectMoved;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::mu;
using routingtest::pointAt;

class WindowCopyTest : public EngineTest {
protected:
    // One object of every kind inside the window (100,100)-(300,300), behind a line outside it.
    static void addEveryKind() {
        // The order fixes the indexes the tests rely on: 0 is the line outside, 1 the point, 2 the
        // line, 3 the arc, 4 and 5 the parabolas. Objects 1 to 5 are thus the expected sources.
        addObject(lineAt(500, 450, 600, 450));
        addObject(pointAt(150, 150));
        addObject(lineAt(120, 200, 180, 200));
        addObject(arcAt(200, 250, 30, -90, 90));
        addParabola(220, 150, 250, 180, 280, 150);
        addParabola(250, 200, 280, 230, 250, 260, true);
    }

    // Edit > Copy by window: the two corners.
    static void copyWindow(int x1, int y1, int x2, int y2) {
        // Leaves the command waiting after the second corner; the caller makes the base and target
        // clicks. A failed ASSERT in here returns from this helper alone, so the caller still goes
        // on.
        f().copyseg = true;
        f().winchk = true;
        click(x1, y1);
        ASSERT_TRUE(f().winoriset);
        EXPECT_EQ(f().StaticText4->Caption(), slot(66));
        click(x2, y2);
    }
};

TEST_F(WindowCopyTest, EveryKindIsCopiedOrMovedByTheBaseAndTargetClicks) {
    for (bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate ? "copy" : "move");
        clearDrawing();
        addEveryKind();
        // Routes the line outside and three of the five sources, leaving the parabolas unrouted,
        // so that a move has rout objects both to delete and to keep.
        ASSERT_TRUE(RoutDrawingObject(f(), 0, 0, false));
        ASSERT_TRUE(RoutDrawingObject(f(), 1, 1, false));
        ASSERT_TRUE(RoutDrawingObject(f(), 2, 2, true));
        ASSERT_TRUE(RoutDrawingObject(f(), 3, 3, false));
        f().tracecnt = 4;
        // Taken before the window is drawn, as a move later removes the originals from
        // ObjectArray.
        const std::vector<ObjectRecord> sources(ObjectArray, ObjectArray + 6);
        f().duplicate = duplicate;
        const int32_t undoslot = f().undoslot;

        copyWindow(100, 100, 300, 300);
        ASSERT_EQ(f().objnum, 11) << "the copies exist at once, in place";
        EXPECT_EQ(f().copyobjbase, 6);
        // Copies stand behind the six originals in source order, so copy 6 + k belongs to source 1
        // + k. The window marks have passed from the sources to the copies, which are what the
        // mouse will carry.
        for (int32_t k = 0; k < 5; ++k) {
            EXPECT_EQ(ObjectArray[6 + k], sources[size_t(1 + k)]);
            EXPECT_FALSE(RoutedFlagArray[6 + k]);
            EXPECT_TRUE(WindowSelectionArray[6 + k]);
            EXPECT_FALSE(WindowSelectionArray[1 + k]);
            EXPECT_TRUE(RotateSelectionArray[1 + k]) << "the sources are remembered";
        }
        EXPECT_FALSE(RotateSelectionArray[0]);
        EXPECT_TRUE(f().oriset && f().drawline && f().copysegsel);
        EXPECT_FALSE(f().winoriset);
        EXPECT_EQ(f().StaticText4->Caption(), slot(76));
        EXPECT_EQ(f().undoslot, undoslot) << "no snapshot before the paste";

        click(400, 400);
        EXPECT_TRUE(f().pasteseg);
        EXPECT_EQ(f().StaticText4->Caption(), slot(44));
        move(440, 430); // the preview carries the copies
        // The preview changes the stored objects themselves; index 7 is the copy of source 2. The
        // expected shift is the difference of two converted points, as the clicks give it, not a
        // conversion of 40 pixels.
        expectMoved(ObjectArray[7], sources[2], mu(440) - mu(400), mu(430) - mu(400));
        // Differs from the preview position on purpose: the final shift must be 70 by 50 pixels
        // from the base point, not that added to the preview's 40 by 30.
        click(470, 450);

        const int32_t dx = mu(470) - mu(400);
        const int32_t dy = mu(450) - mu(400);
        // With DUPLICATE on the copies stay at 6 to 10. With it off the five sources are deleted
        // and the copies close up to 1 to 5, so the count ends at 11 or 6.
        const int32_t first = duplicate ? 6 : 1;
        ASSERT_EQ(f().objnum, first + 5);
        for (int32_t k = 0; k < 5; ++k) {
            SCOPED_TRACE("object " + std::to_string(1 + k));
            expectMoved(ObjectArray[first + k], sources[size_t(1 + k)], dx, dy);
            EXPECT_FALSE(RoutedFlagArray[first + k]) << "the copies are not routed";
            EXPECT_TRUE(EditMarkArray[first + k]) << "marked for Redo";
        }
        EXPECT_EQ(ObjectArray[0], sources[0]);
        EXPECT_FALSE(EditMarkArray[0]);
        if (duplicate) {
            for (int32_t k = 1; k < 6; ++k) {
                EXPECT_EQ(ObjectArray[k], sources[size_t(k)]);
                EXPECT_FALSE(EditMarkArray[k]);
            }
            EXPECT_EQ(f().tracecnt, 4) << "the sources keep their routing";
            EXPECT_EQ(RoutIndexArray[2], 2);
        } else {
            // Three of the four rout objects belonged to deleted sources. The one left is that of
            // the line outside, which keeps object index 0.
            EXPECT_EQ(f().tracecnt, 1) << "the sources' rout objects went with them";
            EXPECT_EQ(RoutIndexArray[0], 0);
        }
        expectRoutingConsistent("after the paste", !duplicate);
        EXPECT_TRUE(f().lastoperation[1]);
        EXPECT_FALSE(f().lastoperation[0]);
        // The command stays armed while the flags of the finished gesture are dropped; one left
        // set would make the next click act as a base or target click.
        EXPECT_TRUE(f().copyseg && f().winchk) << "the next click starts a new window";
        EXPECT_FALSE(f().oriset || f().drawline || f().copysegsel || f().pasteseg);
        EXPECT_TRUE(noneSet(WindowSelectionArray));
        EXPECT_TRUE(noneSet(RotateSelectionArray));
        EXPECT_EQ(f().markers[0], -1.0);
        EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click to place FIRST point of  COPY WINDOW'");
        // Undo slots are numbered 1 to 10 and wrap round: 3 is followed by 4, and 10 by 1. Arrays
        // indexed by slot therefore need the slot less one.
        EXPECT_EQ(f().undoslot, undoslot % 10 + 1) << "one snapshot for the whole command";
        EXPECT_EQ(f().undoobjnum[f().undoslot - 1], f().objnum);
        // Disarms the command, which would otherwise still be waiting for a window when the next
        // pass sets up its drawing.
        f().copyseg = false;
    }
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

TEST_F(WindowCopyTest, KeepOutCopiesAndALineWithOneEndInside) {
    for (bool keepout : {false, true}) {
        SCOPED_TRACE(keepout ? "keep out on" : "keep out off");
        clearDrawing();
        // Object 0 is a keep-out line wholly inside the window; its copy will be object 2, and
        // that of the half-inside line object 3.
        ObjectRecord kept = lineAt(150, 150, 200, 150);
        kept.depth = KeepOutDepth;
        addObject(kept);
        const ObjectRecord half = lineAt(250, 250, 600, 250); // only its first end inside
        addObject(half);
        f().keepout = keepout;
        // Set apart from the sources' depth to show where the copy's depth comes from: with keep
        // out off, the copy of a keep-out line takes the current depth of cut, 0.7.
        f().depthofcut = 0.7;
        f().duplicate = true;
        copyWindow(100, 100, 300, 300);
        ASSERT_EQ(f().objnum, 4);
        EXPECT_EQ(ObjectArray[2].depth, keepout ? KeepOutDepth : 0.7);
        EXPECT_EQ(ObjectArray[0].depth, KeepOutDepth) << "the source stays a keep-out object";
        EXPECT_EQ(ObjectArray[3], half) << "copied whole";
        click(400, 400);
        click(410, 400);
        expectMoved(ObjectArray[3], half, mu(410) - mu(400), 0);
        // The end outside the window must move with the one inside, or the copy would be stretched
        // by ten pixels.
        EXPECT_EQ(ObjectArray[3].x2, half.x2 + mu(410) - mu(400));
        f().copyseg = false;
    }
}

TEST_F(WindowCopyTest, AnEmptyWindowStillClearsTheRedoMarksAndTakesASnapshot) {
    addObject(lineAt(500, 450, 600, 450));
    // Marks are set by hand in the current array and in the undo slots, so that the checks below
    // can tell clearing from never having been set.
    EditMarkArray[0] = true;
    for (bool* marks : UndoEditMarkArray) {
        marks[0] = true;
    }
    const int32_t undoslot = f().undoslot;
    copyWindow(100, 100, 300, 300);
    EXPECT_EQ(f().objnum, 1);
    // The base and target clicks are still needed with nothing selected; the command runs its full
    // course and ends with the snapshot.
    click(400, 400);
    click(420, 400);
    EXPECT_FALSE(f().lastoperation[1]) << "nothing was placed";
    EXPECT_EQ(ObjectArray[0], lineAt(500, 450, 600, 450));
    EXPECT_TRUE(noneSet(EditMarkArray));
    for (bool* marks : UndoEditMarkArray) {
        EXPECT_TRUE(noneSet(marks));
    }
    EXPECT_EQ(f().StaticText4->Caption(), slot(77));
    EXPECT_EQ(f().undoslot, undoslot % 10 + 1);
}

TEST_F(WindowCopyTest, ATypedDisplacementCarriesTheCopiesByExactlyTheTypedValues) {
    Application->CreateForm(&Form_InputParameter);
    TForm_InputParameter* box = Form_InputParameter;
    addEveryKind();
    const std::vector<ObjectRecord> sources(ObjectArray, ObjectArray + 6);
    // With this set, the second corner opens the input box instead of waiting for a base click.
    f().inputtranslation = true;
    f().duplicate = false;
    copyWindow(100, 100, 300, 300);
    EXPECT_EQ(f().StaticText4->Caption(), slot(75));
    // The paste stage is reached straight after the window, whereas with clicks pasteseg is set by
    // the base click.
    EXPECT_TRUE(f().copysegsel && f().pasteseg);
    EXPECT_FALSE(f().oriset || f().drawline) << "no preview follows the mouse";
    EXPECT_TRUE(box->Visible());
    // The main form is disabled while the box is open and must be enabled again once Continue has
    // placed the copies.
    EXPECT_FALSE(f().Enabled());
    EXPECT_EQ(box->Label1->Caption(), "X(cm):");
    EXPECT_EQ(box->Label2->Caption(), "Y(cm):");
    EXPECT_TRUE(box->Edit_X2->Enabled());
    ASSERT_EQ(f().objnum, 11);

    // This movement must leave no trace: the expected result below is reckoned from the typed
    // values alone.
    move(300, 300);
    box->Edit_X1->Text = "5";
    box->Edit_X2->Text = "-2.5";
    box->Butn_Continue->Click();
    // The values are typed in centimetres, and the factor turns them into machine units before
    // rounding: 5 gives 28346.46, so 28346, and -2.5 gives -14173.23, so -14173.
    const int32_t dx = RoundHalfAway(5 * 5669.29133858);
    const int32_t dy = RoundHalfAway(-2.5 * 5669.29133858);
    ASSERT_EQ(f().objnum, 6);
    EXPECT_EQ(ObjectArray[0], sources[0]);
    for (int32_t k = 1; k < 6; ++k) {
        SCOPED_TRACE("object " + std::to_string(k));
        expectMoved(ObjectArray[k], sources[size_t(k)], dx, dy);
        EXPECT_TRUE(EditMarkArray[k]);
    }
    expectRoutingConsistent("after the typed move");
    EXPECT_FALSE(box->Visible());
    EXPECT_TRUE(f().Enabled());
    EXPECT_FALSE(f().pasteseg || f().copysegsel);
    EXPECT_EQ(f().StaticText4->Caption(), slot(77));
}

TEST_F(WindowCopyTest, AWindowTooFullForTheDrawingCopiesNothing) {
    // The drawing nearly full: four free slots, four lines in the window, then also a parabola,
    // whose placing needs one slot more.
    for (bool parabola : {true, false}) {
        SCOPED_TRACE(parabola ? "with a parabola" : "lines only");
        // Wipes what the previous pass left. The slots below objnum then hold blank records that
        // fill the drawing without being picked up by the window.
        std::fill(ObjectArray, ObjectArray + ObjectCapacity, EmptyObjectRecord);
        std::fill(WindowSelectionArray, WindowSelectionArray + ObjectCapacity, false);
        // Eight slots remain, and the four objects added next take half of them.
        f().objnum = ObjectCapacity - 8;
        for (int k = 0; k < 3; ++k) {
            addObject(lineAt(120 + 30 * k, 150, 140 + 30 * k, 150));
        }
        // Four copies fit the four free slots exactly. With a parabola among them five slots are
        // needed, so the whole window is refused rather than copied in part.
        if (parabola) {
            addParabola(150, 200, 180, 230, 210, 200);
        } else {
            addObject(lineAt(150, 200, 210, 200));
        }
        ASSERT_EQ(f().objnum, ObjectCapacity - 4);
        f().copyseg = true;
        f().winchk = true;
        f().StaticText4->Caption = "";
        click(100, 100);
        // Counted here and compared as a difference, because the seam keeps the boxes of earlier
        // passes.
        const size_t boxes = vcltest::seam().boxes.size();
        if (parabola) {
            // The answer must be queued before the second corner is clicked, since the warning
            // appears during that click.
            vcltest::seam().QueueBox(IDOK);
        }
        click(300, 300);
        if (parabola) {
            ASSERT_EQ(vcltest::seam().boxes.size(), boxes + 1);
            EXPECT_EQ(vcltest::seam().boxes.back().text, slot(CapacityWarningSlot));
            EXPECT_EQ(f().objnum, ObjectCapacity - 4) << "nothing copied";
            // A refusal drops the gesture entirely: no copies follow the mouse and no first corner
            // is remembered, while the command itself stays armed.
            EXPECT_FALSE(f().copysegsel || f().oriset || f().drawline || f().winoriset);
            EXPECT_TRUE(f().copyseg && f().winchk) << "the command waits for a new window";
            EXPECT_TRUE(noneSet(WindowSelectionArray));
            EXPECT_TRUE(noneSet(RotateSelectionArray));
            EXPECT_EQ(f().StaticText4->Caption(), slot(141));
        } else {
            EXPECT_EQ(vcltest::seam().boxes.size(), boxes);
            EXPECT_EQ(f().objnum, ObjectCapacity) << "exactly full";
            EXPECT_TRUE(f().copysegsel);
        }
        // In the pass that fits, the copies are still held at this point, so the flags are cleared
        // by hand to end the command without placing them.
        f().copyseg = f().copysegsel = f().oriset = f().drawline = false;
    }
}

} // namespace
