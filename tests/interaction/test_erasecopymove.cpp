// Erase, copy and move of one object by mouse: each kind of object, routed, with DUPLICATE on and
// off; the copy made in place at once, the base point, the preview following the mouse without
// leaving pixels behind, the placing click with its one undo snapshot; keep-out copies, a typed
// translation, the rotation reference direction, a full drawing, and real mouse events.
#include "interaction/clicksteps.h"

#include "dialogs/Input_parameter.h"
#include "interaction/routing.h"
#include "model/capacityguard.h"
#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/realevents.h"
#include "tests/interaction/placementcheck.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using placementtest::expectMoved;
using realevents::realClickHere;
using realevents::realMove;
using realevents::showWithStartUp;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::expectRoutingConsistent;
using routingtest::mu;
using routingtest::pointAt;

// One kind of object: how to add it (its index is returned) and a canvas pixel on it.
struct Kind {
    const char* name;
    std::function<int32_t()> add;
    int x, y;
};

// Writes into the slot just past the last object, raises the count and returns the old count as
// the new object's index. Neither the capacity nor the routing arrays are looked at, so the caller
// must leave a slot free and the slot's routing flag cleared.
int32_t addRecord(const ObjectRecord& r) {
    TForm_Mivelta& f = *Form_Mivelta;
    ObjectArray[f.objnum] = r;
    return f.objnum++;
}

// The table is built once, but a record is added only when add is called, so the same kinds serve
// pass after pass. Each pixel fits its shape: the arc has centre (200, 200) and radius 50 from -90
// to 90 degrees, so (250, 200) lies on it at 0 degrees. The point and the line are clicked one
// pixel off, within the pick distance.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"point", [] { return addRecord(pointAt(200, 200)); }, 201, 200},
        {"line", [] { return addRecord(routingtest::lineAt(150, 200, 250, 200)); }, 200, 201},
        {"arc", [] { return addRecord(arcAt(200, 200, 50, -90, 90)); }, 250, 200},
        {"parabola", [] { return addParabola(150, 200, 200, 240, 250, 200); }, 200, 240},
        {"rotated parabola", [] { return addParabola(200, 150, 240, 200, 200, 250, true); }, 240,
         200},
    };
    return all;
}

class EditTest : public EngineTest {
protected:
    // Loops run several passes on one form, so flags left by one pass would leak into the next.
    // The first 64 slots cover the few objects such a pass adds. Command flags, captions and the
    // undo ring are left alone: a test that changes them sets them again itself.
    static void resetDrawing() {
        for (int32_t k = 0; k < 64; ++k) {
            RoutedFlagArray[k] = false;
            RoutIndexArray[k] = -1;
            RoutObjectArray[k] = EmptyObjectRecord;
            WindowSelectionArray[k] = false;
        }
        f().objnum = 0;
        f().tracecnt = 0;
    }

    // Looks at the whole capacity, not just the slots below objnum, so that a flag left behind on
    // a slot which a move has just freed is found too.
    static bool anySelected() {
        return std::any_of(WindowSelectionArray, WindowSelectionArray + ObjectCapacity,
                           [](bool b) { return b; });
    }
};

// The object to erase sits at index 1 between two lines, so the test sees both sides of the gap:
// the line at 0 must stay and the line at 2 must slide down to 1.
TEST_F(EditTest, EraseTakesAnyKindOutWithItsRoutObjectAndOneSnapshot) {
    for (const Kind& kind : kinds()) {
        for (bool routed : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (routed ? ", routed" : ""));
            resetDrawing();
            const ObjectRecord a = routingtest::lineAt(100, 400, 200, 400);
            const ObjectRecord b = routingtest::lineAt(300, 400, 400, 400);
            addRecord(a);
            ASSERT_EQ(kind.add(), 1);
            addRecord(b);
            if (routed) {
                // The rout order runs against the drawing order: object 2 is rout 0, object 1 is
                // rout 1, object 0 is rout 2. Taking out rout 1 must therefore leave the first
                // line at rout 1 and the last line, now object 1, at rout 0. With equal orders a
                // mix-up of the two indexes could pass unseen.
                ASSERT_TRUE(RoutDrawingObject(f(), 2, 0, false));
                ASSERT_TRUE(RoutDrawingObject(f(), 1, 1, true));
                ASSERT_TRUE(RoutDrawingObject(f(), 0, 2, false));
                f().tracecnt = 3;
            }
            f().eraseseg = true;
            const int32_t slot = f().undoslot;
            click(kind.x, kind.y);

            ASSERT_EQ(f().objnum, 2);
            EXPECT_EQ(ObjectArray[0], a);
            EXPECT_EQ(ObjectArray[1], b);
            EXPECT_EQ(f().tracecnt, routed ? 2 : 0);
            if (routed) {
                EXPECT_EQ(RoutIndexArray[0], 1);
                EXPECT_EQ(RoutIndexArray[1], 0);
            }
            expectRoutingConsistent("after the erase");
            // The undo slots run from 1 to 10 and wrap: 3 is followed by 4, 10 by 1. The passes
            // share one ring, so a plain slot + 1 would not do. undoobjnum counts from 0, hence
            // the - 1 in the next check; its 2 shows that the snapshot was taken after the erase.
            EXPECT_EQ(f().undoslot, slot % 10 + 1);
            EXPECT_EQ(f().undoobjnum[f().undoslot - 1], 2);
            EXPECT_TRUE(f().eraseseg) << "the command stays for the next object";
            EXPECT_EQ(at(kind.x, kind.y), background);
            expectNothingLeftBehind("after the erase");
        }
    }
    EXPECT_EQ(vcltest::seam().beeps, 0);
}

// The running program handles a move at an unchanged position only before its first timer tick.
// An erase moves the later objects down one index: a second click where the mouse rests must act
// on what lies under the cursor now (nothing), not on the object that took the erased one's index.
TEST_F(EditTest, ASecondEraseClickWithoutAMoveTakesOnlyWhatLiesUnderTheCursor) {
    resetDrawing();
    addRecord(routingtest::lineAt(100, 100, 200, 100)); // under the cursor
    const ObjectRecord far1 = routingtest::lineAt(100, 300, 200, 300);
    const ObjectRecord far2 = routingtest::lineAt(400, 400, 500, 400);
    addRecord(far1);
    addRecord(far2);
    f().forcemousemove = false;
    f().eraseseg = true;
    click(150, 100);
    ASSERT_EQ(f().objnum, 2);

    vcltest::seam().QueueBox(IDOK); // the hint of a click on nothing
    // The handler is called directly with the same pixel, so the test sends no mouse move ahead of
    // this press that could refresh what lies under the cursor.
    f().MseDwnClkEventfunc(&f(), 150, 100);
    ASSERT_EQ(f().objnum, 2) << "an object away from the cursor was erased";
    EXPECT_EQ(ObjectArray[0], far1);
    EXPECT_EQ(ObjectArray[1], far2);
    EXPECT_EQ(vcltest::seam().beeps, 3) << "a click on nothing while erasing";
    EXPECT_EQ(vcltest::seam().boxes.size(), 1u);
}

// Every pass has the other line at index 0, the source at 1 and its copy at 2. A move is made as a
// copy too: the source stays in the drawing until the placing click, and only then is it taken
// out.
TEST_F(EditTest, CopyAndMoveByMouseForEveryKindWithDuplicateOnAndOff) {
    for (const Kind& kind : kinds()) {
        for (bool duplicate : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (duplicate ? ", copy" : ", move"));
            resetDrawing();
            // The pass before ends with a tip in this label; clearing it makes sure the tips
            // checked below were written in this pass.
            f().StaticText4->Caption = "";
            const ObjectRecord other = routingtest::lineAt(400, 450, 500, 450);
            addRecord(other);
            ASSERT_EQ(kind.add(), 1);
            const ObjectRecord source = ObjectArray[1];
            // The source is rout 0 and the other line rout 1, so removing the source in a move has
            // to bring the other line's rout index down to 0.
            ASSERT_TRUE(RoutDrawingObject(f(), 1, 0, false));
            ASSERT_TRUE(RoutDrawingObject(f(), 0, 1, false));
            f().tracecnt = 2;
            f().copyseg = true;
            f().duplicate = duplicate;
            const int32_t slot = f().undoslot;

            // The first click copies the object in place and waits for the base point.
            click(kind.x, kind.y);
            // Three objects with DUPLICATE off as well, since the source is still there. copyobj
            // keeps the source's index, while the selection passes to the copy.
            ASSERT_EQ(f().objnum, 3);
            EXPECT_EQ(ObjectArray[2], source);
            EXPECT_EQ(f().copyobj, 1);
            EXPECT_TRUE(WindowSelectionArray[2]);
            EXPECT_FALSE(WindowSelectionArray[1]);
            EXPECT_FALSE(RoutedFlagArray[2]);
            EXPECT_TRUE(f().copysegsel && f().oriset && f().drawline);
            EXPECT_EQ(f().StaticText4->Caption(),
                      "TIP : 'click to locate INITIAL TRANSLATION point for OBJECT'");
            EXPECT_EQ(f().undoslot, slot) << "no snapshot until the copy is placed";

            // The base point lies away from the object on purpose: only the distance from it to
            // later mouse positions counts, not where the object was picked.
            click(100, 300);
            EXPECT_TRUE(f().pasteseg);
            EXPECT_EQ(f().transbase.x, mu(100));
            EXPECT_EQ(f().transbase.y, mu(300));
            EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click location to PASTE OBJECT'");

            // The preview carries the copy along with the mouse.
            for (const QPoint p : {QPoint(150, 350), QPoint(180, 380)}) {
                move(p.x(), p.y());
                // The shift is measured from the untouched source at both positions: 50 pixels
                // right at the first and 80 at the second. A preview that added its shifts up
                // would stand at 130 after the second move.
                expectMoved(ObjectArray[2], source, mu(p.x()) - mu(100), mu(p.y()) - mu(300));
                expectNothingLeftBehind("while the copy follows the mouse");
            }

            click(190, 420);
            // Both ends are converted to drawing units before subtracting, as the base point was,
            // so rounding in the conversion cannot make the expected shift differ by a unit.
            const int32_t dx = mu(190) - mu(100);
            const int32_t dy = mu(420) - mu(300);
            if (duplicate) {
                ASSERT_EQ(f().objnum, 3);
                EXPECT_EQ(ObjectArray[1], source);
                expectMoved(ObjectArray[2], source, dx, dy);
                EXPECT_EQ(f().tracecnt, 2);
                EXPECT_FALSE(RoutedFlagArray[2]) << "the copy is not routed";
            } else {
                // With the source gone from index 1 the copy slides from 2 to 1, so the moved
                // object is looked for at the source's old index.
                ASSERT_EQ(f().objnum, 2);
                EXPECT_EQ(ObjectArray[0], other);
                expectMoved(ObjectArray[1], source, dx, dy);
                EXPECT_EQ(f().tracecnt, 1) << "the source's rout object went with it";
                EXPECT_FALSE(RoutedFlagArray[1]) << "the moved object keeps no routing";
                EXPECT_EQ(RoutIndexArray[0], 0);
            }
            expectRoutingConsistent("after the placing click");
            EXPECT_TRUE(f().lastoperation[0]);
            EXPECT_TRUE(f().copyseg) << "the command waits for the next object";
            EXPECT_FALSE(f().copysegsel || f().pasteseg || f().oriset || f().drawline);
            EXPECT_FALSE(anySelected());
            EXPECT_EQ(f().markers[0], -1.0);
            EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click on OBJECT to COPY'");
            EXPECT_EQ(f().undoslot, slot % 10 + 1) << "one snapshot for the whole command";
            // The stored count equals the final one, 3 for a copy and 2 for a move, so the
            // snapshot was taken after the source had been removed.
            EXPECT_EQ(f().undoobjnum[f().undoslot - 1], f().objnum);

            move(600, 100);
            expectNothingLeftBehind("after the next mouse move");
            // The next pass arms the command afresh; resetDrawing does not clear this flag.
            f().copyseg = false;
        }
    }
    EXPECT_EQ(vcltest::seam().beeps, 0);
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

TEST_F(EditTest, ACopyOfAKeepOutObjectIsCutUnlessKeepOutIsOn) {
    for (bool keepout : {false, true}) {
        SCOPED_TRACE(keepout ? "keep out on" : "keep out off");
        resetDrawing();
        ObjectRecord line = routingtest::lineAt(150, 200, 250, 200);
        // This depth marks a keep-out object. With Keep Out off the copy gets the current depth of
        // cut, 0.7, instead; the source keeps its mark either way.
        line.depth = -1000000.0;
        addRecord(line);
        f().depthofcut = 0.7;
        f().keepout = keepout;
        f().copyseg = true;
        // The first pass stops after the copy is made, without placing it. Unless these flags are
        // dropped, the second pass's click would be taken as the base point and not as a pick.
        f().copysegsel = f().oriset = f().drawline = false;
        click(200, 201);
        ASSERT_EQ(f().objnum, 2);
        EXPECT_EQ(ObjectArray[1].depth, keepout ? -1000000.0 : 0.7);
        EXPECT_EQ(ObjectArray[0].depth, -1000000.0);
    }
}

TEST_F(EditTest, ATypedTranslationPlacesTheCopyWhenTheDialogReplaysTheClick) {
    // The click below shows this form, so it has to exist first.
    Application->CreateForm(&Form_InputParameter);
    addRecord(routingtest::lineAt(150, 200, 250, 200));
    const ObjectRecord source = ObjectArray[0];
    f().copyseg = true;
    f().inputtranslation = true;
    const int32_t slot = f().undoslot;
    click(200, 201);
    EXPECT_EQ(f().StaticText4->Caption(),
              "TIP : 'Enter x and y TRANSLATION in Input Parameter Box'");
    EXPECT_TRUE(f().copysegsel && f().pasteseg);
    EXPECT_FALSE(f().oriset || f().drawline) << "no preview follows the mouse";
    EXPECT_TRUE(Form_InputParameter->Visible());
    EXPECT_FALSE(f().Enabled()) << "the main window waits for the box";
    ASSERT_EQ(f().objnum, 2);

    // pasteseg is already on here, but without drawline and oriset a mouse move must leave the
    // copy on its source.
    move(300, 300);
    EXPECT_EQ(ObjectArray[1], source);

    // What the box's Continue does with a typed (5000, -3000).
    Form_InputParameter->Hide();
    f().Enabled = true;
    f().inputtransenter = true;
    // The shift is transpoint minus transbase; a zero base makes it exactly the typed pair. The
    // mouse position passed to the handler below has no part in the result.
    f().transbase = TPoint{0, 0};
    f().transpoint = TPoint{5000, -3000};
    f().MseDwnClkEventfunc(&f(), f().mousepos.x, f().mousepos.y);
    ASSERT_EQ(f().objnum, 2);
    expectMoved(ObjectArray[1], source, 5000, -3000);
    EXPECT_FALSE(f().pasteseg);
    EXPECT_EQ(f().undoslot, slot + 1);
}

// The copy has already been shifted by the preview when the typed values arrive. They must replace
// that shift, not add to it, for a single object and for a window selection alike.
TEST_F(EditTest, InputTranslationTurnedOnWhileTheCopiesFollowTheMouseCountsFromTheSource) {
    Application->CreateForm(&Form_InputParameter);
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "one object");
        resetDrawing();
        addRecord(routingtest::lineAt(150, 200, 250, 200));
        const ObjectRecord source = ObjectArray[0];
        f().copyseg = true;
        f().winchk = window;
        f().inputtranslation = false;
        if (window) {
            // The two window corners enclose the whole line, which runs from (150, 200) to (250,
            // 200).
            click(140, 190);
            click(260, 210);
        } else {
            click(200, 201);
        }
        click(100, 300); // the base point
        move(200, 400);  // the copy follows the mouse
        // Makes sure the preview has really shifted the copy; otherwise the check after Continue
        // could not tell a restart from the source from an added shift.
        ASSERT_NE(ObjectArray[1], source);

        f().InputTranslation1Click(nullptr);
        ASSERT_TRUE(Form_InputParameter->Visible());
        Form_InputParameter->Edit_X1->Text = "1";
        Form_InputParameter->Edit_X2->Text = "-2";
        Form_InputParameter->Butn_Continue->Click();
        ASSERT_EQ(f().objnum, 2);
        EXPECT_EQ(ObjectArray[0], source);
        // One centimetre is 5669.29 units, so 1 gives 5669, and -2 gives -11338.58, rounded to
        // -11339.
        expectMoved(ObjectArray[1], source, 5669, -11339); // 1 cm and -2 cm
        EXPECT_FALSE(f().pasteseg || f().copysegsel);
        // The same menu handler switches the mode off again, so the next pass starts with it off.
        f().InputTranslation1Click(nullptr);
        ASSERT_FALSE(f().inputtranslation);
        f().copyseg = f().winchk = false;
    }
}

// Angles follow the screen, where y grows downwards: a second click 50 pixels above the base gives
// -90 degrees, one below gives 90, and one 50 left and 50 down gives 135. Clicking the base point
// again has no direction and counts as 0.
TEST_F(EditTest, TheSecondRotationBaseClickGivesTheReferenceDirection) {
    struct Case {
        int dx, dy;
        double degrees;
    };
    const Case cases[] = {{0, -50, -90.0},  {0, 50, 90.0},      {-50, 0, 180.0},
                          {50, 0, 0.0},     {50, 50, 45.0},     {50, -50, -45.0},
                          {-50, 50, 135.0}, {-50, -50, -135.0}, {0, 0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        // Sets by hand the state in which the command waits for its base point, so no object has
        // to be drawn or picked. It is set anew for every case because the second click changes
        // it.
        f().rotateseg = f().mirrorsegsel = f().copyseg = f().drawline = f().oriset = true;
        f().pasteseg = f().pt2set = false;
        click(200, 200);
        EXPECT_TRUE(f().pt2set);
        EXPECT_EQ(f().transbase.x, mu(200));
        EXPECT_EQ(f().StaticText4->Caption(),
                  "TIP : 'click location to define initial rotation angle'");
        click(200 + c.dx, 200 + c.dy);
        EXPECT_FALSE(f().pt2set);
        EXPECT_TRUE(f().pasteseg);
        EXPECT_NEAR(f().rotatestartangle, c.degrees, 1e-9);
        EXPECT_EQ(f().rotateprevangle, f().rotatestartangle);
        EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click location to PASTE OBJECT'");
    }
}

TEST_F(EditTest, AFullDrawingRefusesTheCopyAndAParabolaCopyInTheLastSlotStaysPut) {
    addRecord(routingtest::lineAt(150, 200, 250, 200));
    // Only the count is raised; the line at index 0 is the one record this test has filled in.
    // That is enough to make the drawing full.
    f().objnum = ObjectCapacity;
    f().copyseg = true;
    vcltest::seam().QueueBox(IDOK);
    click(200, 201);
    EXPECT_EQ(f().objnum, ObjectCapacity);
    EXPECT_FALSE(f().copysegsel);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text, miveltaattribute.UiTextTable[CapacityWarningSlot]);

    // The parabola's copy takes the last slot; the preview has no slot to rebuild it in and
    // skips quietly; the placing click warns and leaves the copy where it was made.
    f().objnum = 0;
    addParabola(150, 200, 200, 240, 250, 200);
    const ObjectRecord source = ObjectArray[0];
    // Leaves exactly one free slot, at index ObjectCapacity - 1, which the copy takes.
    f().objnum = ObjectCapacity - 1;
    click(200, 240);
    ASSERT_EQ(f().objnum, ObjectCapacity);
    click(100, 300);
    move(150, 350);
    EXPECT_EQ(ObjectArray[ObjectCapacity - 1], source);
    // Still the one box from the refused copy above: the skipped preview must not open a warning
    // on each mouse move.
    EXPECT_EQ(vcltest::seam().boxes.size(), 1u);
    vcltest::seam().QueueBox(IDOK);
    click(190, 420);
    EXPECT_EQ(vcltest::seam().boxes.size(), 2u);
    EXPECT_EQ(ObjectArray[ObjectCapacity - 1], source);
    EXPECT_EQ(f().objnum, ObjectCapacity);
    EXPECT_TRUE(f().lastoperation[0]);
}

// A copy that the mouse would carry past the machine range stays where it was last shown, whole:
// no end stops at the edge of the range, neither while it follows the mouse nor when placed.
TEST_F(EditTest, ACopyCarriedPastTheMachineRangeIsPlacedWhereItWasLastShown) {
    ObjectRecord line = routingtest::lineAt(150, 200, 250, 200);
    // Leaves 1000 units of room to the right. A pixel is about 283 units, so 10 pixels left fits,
    // while 50 pixels right would need some 14000.
    line.x2 = INT32_MAX - 1000;
    addRecord(line);
    f().copyseg = true;
    f().duplicate = true;
    const int32_t slot = f().undoslot;
    click(200, 201);
    ASSERT_EQ(f().objnum, 2);
    click(100, 300);
    move(90, 310); // to the left: in range
    const int32_t dx = mu(90) - mu(100);
    const int32_t dy = mu(310) - mu(300);
    expectMoved(ObjectArray[1], line, dx, dy);
    move(150, 350);
    // The new y alone would fit, but the copy is not shifted along one axis only: it keeps both
    // parts of the last shift that was in range.
    expectMoved(ObjectArray[1], line, dx, dy);
    click(190, 420);
    EXPECT_FALSE(f().pasteseg || f().copysegsel);
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[0], line);
    expectMoved(ObjectArray[1], line, dx, dy);
    // The placing click at (190, 420) is out of range as well, so transpoint has to hold the shift
    // that was really applied and not the clicked position.
    EXPECT_EQ(f().transpoint.x - f().transbase.x, dx) << "Redo repeats the move that was made";
    EXPECT_EQ(f().undoslot, slot % 10 + 1);
    f().copyseg = false;
}

// Real events: a line moved with the mouse on the shown canvas.
TEST_F(EditTest, ALineMovedWithRealMouseEvents) {
    // A fatal failure inside the helper only ends the helper; this wrapper ends the test too.
    ASSERT_NO_FATAL_FAILURE(showWithStartUp());
    ASSERT_TRUE(unitconv.metric);
    addRecord(routingtest::lineAt(150, 200, 250, 200));
    const ObjectRecord source = ObjectArray[0];
    f().copyseg = true;
    f().duplicate = false;

    ASSERT_TRUE(realMove(200, 201));
    realClickHere(200, 201);
    // Waits up to 10 seconds for the click to take effect before the mouse goes on, since the next
    // step depends on the state this one leaves.
    ASSERT_TRUE(QTest::qWaitFor([] { return f().objnum == 2; }, 10000));
    ASSERT_TRUE(realMove(100, 300));
    realClickHere(100, 300);
    ASSERT_TRUE(QTest::qWaitFor([] { return f().pasteseg; }, 10000));
    ASSERT_TRUE(realMove(160, 370));
    expectMoved(ObjectArray[1], source, mu(160) - mu(100), mu(370) - mu(300));
    ASSERT_TRUE(realMove(190, 420));
    realClickHere(190, 420);
    ASSERT_TRUE(QTest::qWaitFor([] { return !f().pasteseg; }, 10000));

    ASSERT_EQ(f().objnum, 1) << "moved: the source is gone";
    // The copy was at index 1 during the preview; with the source removed it is now at 0.
    expectMoved(ObjectArray[0], source, mu(190) - mu(100), mu(420) - mu(300));
    ASSERT_TRUE(realMove(600, 100));
    expectNothingLeftBehind("after the move");
}

} // namespace
