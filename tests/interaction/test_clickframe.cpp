// The click state machine's frame: which steps a click's flags select, the resets at the start of
// a click, the three buttons, the hint when a running command matched nothing (once per run), the
// idle tip, the state recorder's file names, and a real click on the canvas reaching it all.
#include "interaction/clicksteps.h"
#include "interaction/executer.h"

#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/enginefixture.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

using enginetest::EngineTest;
using S = ClickStep;

// The hint test compares this whole text with what the message box received, so spacing, line
// breaks and spelling all have to match the text the click shows, character for character.
const std::string HintText =
    "Nothing was Selected !\n\nMove the mouse closer to the desire element and click again.\n\nBy "
    "having the SNAP ON (F3) the cursor turn to a cross when it is in range of an element.";

// The steps whose conditions hold.
std::set<S> holding(const ClickConditions& c) {
    // A set compares without regard to order, so a table row may list its steps in any order. The
    // cast from k back to S relies on the enumerators being numbered as the indexes of c.step.
    std::set<S> steps;
    for (int k = 0; k < ClickStepCount; ++k) {
        if (c.step[k]) {
            steps.insert(static_cast<S>(k));
        }
    }
    return steps;
}

// One row of the condition table. The set function runs on a form whose flags were just cleared,
// and steps is the complete expected set, so one step too many fails as surely as one missing.
// modeactive is stated separately because a command can be running while no step holds.
struct ConditionCase {
    const char* name;
    std::function<void(TForm_Mivelta&)> set;
    std::set<S> steps;
    bool modeactive;
};

// The nearest object of the last move: a drawing object of type `type` at `pixels` distance.
void nearest(TForm_Mivelta& f, int32_t type, int32_t pixels) {
    // Starting from the empty record keeps fields of an earlier case out of this one. The count of
    // 1 makes index 0 a valid pick, so a case that wants an invalid pick has to lower objnum after
    // this call. The separate rout distance is left alone.
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = type;
    ObjectArray[0] = r;
    f.objnum = 1;
    f.nearestobj = 0;
    f.nearestdist = pixels;
}

// Evaluates the conditions directly, without a click, so no step body runs and a row sees only the
// flags and the pick it set itself.
TEST_F(EngineTest, TheStepConditionsFollowTheFlagsAndTheLastPick) {
    const ConditionCase cases[] = {
        {"no command", [](TForm_Mivelta&) {}, {}, false},
        {"line, first point",
         [](TForm_Mivelta& f) { f.drawline = true; },
         {S::FirstLinePoint},
         true},
        {"line, next point",
         [](TForm_Mivelta& f) { f.drawline = f.oriset = true; },
         {S::SecondLinePoint},
         true},
        {"grid snap is a free point",
         [](TForm_Mivelta& f) { f.drawline = f.snapon = f.snapgrid = true; },
         {S::FirstLinePoint},
         true},
        {"object snap has no distance limit",
         [](TForm_Mivelta& f) {
             f.drawline = f.snapon = true;
             // 80 pixels is far outside the erase limit of 5 tested below, yet the snap step still
             // holds.
             nearest(f, ObjLine, 80);
         },
         {S::SnapLineFirstLinePoint},
         true},
        {"object snap on a point needs the point kind",
         [](TForm_Mivelta& f) {
             f.drawline = f.snapon = true;
             // At 1 pixel the distance cannot be the reason for the empty result; the kind of
             // object is.
             nearest(f, ObjPoint, 1);
         },
         {},
         true},
        {"erase within 5 pixels",
         [](TForm_Mivelta& f) {
             f.eraseseg = true;
             // This row and the next pin the limit from both sides: 4 pixels selects the erase
             // step and 5 does not, so the comparison is strictly less than 5.
             nearest(f, ObjPoint, 4);
         },
         {S::EraseSegment},
         true},
        {"erase at 5 pixels",
         [](TForm_Mivelta& f) {
             f.eraseseg = true;
             nearest(f, ObjPoint, 5);
         },
         {},
         true},
        {"a pick that names no object of the drawing",
         [](TForm_Mivelta& f) {
             f.eraseseg = true;
             nearest(f, ObjLine, 1);
             // Must come after nearest(), which sets the count to 1. The record at index 0 and its
             // distance of 1 still look like a good pick; only the count says that the drawing
             // holds no such object.
             f.objnum = 0;
         },
         {},
         true},
        {"copy base point",
         [](TForm_Mivelta& f) { f.drawline = f.oriset = f.copyseg = f.copysegsel = true; },
         {S::SecondLinePoint, S::SetBasePoint},
         true},
        {"rotate picks as mirror does",
         [](TForm_Mivelta& f) {
             f.rotateseg = true;
             // One pick raises two conditions. The dispatch test below shows that the rotate pick
             // has no body, which leaves the mirror step as the one that can run.
             nearest(f, ObjLine, 2);
         },
         {S::RotateSegment, S::MirrorSegment},
         true},
        {"window origin under Select > Window",
         [](TForm_Mivelta& f) { f.eraseseg = f.winchk = true; },
         {S::WindowOrigin},
         true},
        {"zoom window",
         [](TForm_Mivelta& f) { f.zoomwin = f.winoriset = true; },
         {S::ZoomWindow},
         true},
        {"automatic routing counts the rout objects",
         [](TForm_Mivelta& f) {
             f.routprof = true;
             // The ordinary pick is 40 pixels away and the rout pick 2, so the two distances
             // cannot be confused.
             nearest(f, ObjLine, 40);
             f.nearestobjrout = 0;
             f.nearestdistrout = 2;
         },
         {S::RoutProfil},
         true},
        {"break has no window form",
         [](TForm_Mivelta& f) { f.breakseg = f.winchk = true; },
         {S::BreakSegModifyWinchk},
         true},
        {"a placement with no step left", [](TForm_Mivelta& f) { f.pasteseg = true; }, {}, true},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        TForm_Mivelta& form = f();
        // The resets have to cover each flag that a row sets, or it would leak into the rows after
        // it; a new row using another flag needs that flag added here. nearestobj keeps its old
        // value, which is harmless with objnum at 0 and the distances at 1000.
        form.drawline = form.oriset = form.copyseg = form.copysegsel = false;
        form.snapon = form.snapgrid = form.eraseseg = form.rotateseg = form.winchk = false;
        form.zoomwin = form.winoriset = form.routprof = form.breakseg = form.pasteseg = false;
        form.objnum = 0;
        form.nearestdist = 1000;
        form.nearestdistrout = 1000;
        c.set(form);
        const ClickConditions conditions = EvaluateClickConditions(form);
        EXPECT_EQ(holding(conditions), c.steps);
        // A row with an empty set expects stepmatched to be false even when modeactive is true,
        // the combination that leads to the hint.
        EXPECT_EQ(conditions.stepmatched, !c.steps.empty());
        EXPECT_EQ(conditions.modeactive, c.modeactive);
    }
}

TEST_F(EngineTest, EveryStepButTheRotatePickRunsOnceInTheDispatchOrder) {
    int seen[ClickStepCount] = {};
    int idle = 0;
    for (int entry : ClickDispatchOrder) {
        // The idle slot is a marker and not a step number, so it is sorted out before the range
        // checks and never used as an index into seen.
        if (entry == IdleTipSlot) {
            ++idle;
        } else {
            // Assertions that end the test, because the entry indexes seen right after them.
            ASSERT_GE(entry, 0);
            ASSERT_LT(entry, ClickStepCount);
            ++seen[entry];
        }
    }
    EXPECT_EQ(idle, 1);
    for (int k = 0; k < ClickStepCount; ++k) {
        const bool rotatepick = k == static_cast<int>(S::RotateSegment);
        EXPECT_EQ(seen[k], rotatepick ? 0 : 1) << ClickStepNames[k];
        // A missing body and absence from the order go together: a listed step without a body
        // would leave the dispatcher nothing to call.
        EXPECT_EQ(ClickStepBodies[k] == nullptr, rotatepick) << ClickStepNames[k];
    }
}

TEST_F(EngineTest, AClickMatchingNoStepBeepsThriceAndHintsOncePerRun) {
    f().eraseseg = true; // nothing near the cursor
    // One answer is queued for the one box expected; the second click gets none.
    vcltest::seam().QueueBox(IDOK);
    click(300, 300);
    EXPECT_EQ(vcltest::seam().beeps, 3);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text, HintText);
    EXPECT_EQ(vcltest::seam().boxes[0].caption, "Hint !");
    EXPECT_EQ(vcltest::seam().boxes[0].flags, MB_OK);
    EXPECT_TRUE(f().eraseseg) << "the step waits for the next click";

    click(310, 300);
    // The counter runs on over both clicks, 3 + 3 = 6, so the beeps repeat although the hint does
    // not.
    EXPECT_EQ(vcltest::seam().beeps, 6);
    EXPECT_EQ(vcltest::seam().boxes.size(), 1u) << "the hint is shown once per run";
}

TEST_F(EngineTest, AClickWithNoCommandSetsTheIdleTipOnly) {
    // A different caption first, so that finding the idle tip proves the click wrote it.
    f().StaticText4->Caption = "something else";
    click(300, 300);
    EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'select a MENU Command'");
    EXPECT_EQ(vcltest::seam().beeps, 0);
    EXPECT_TRUE(vcltest::seam().boxes.empty());

    // A matched step of a running command shows its own tip, not the idle one, and does not
    // beep.
    f().StaticText4->Caption = "own tip";
    f().drawarc = true;
    click(300, 300);
    EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click to locate SECOND point of ARC'");
    EXPECT_EQ(vcltest::seam().beeps, 0);
}

TEST_F(EngineTest, EachLeftClickStartsWithTheResetsAndEndsWithARefresh) {
    // Each field gets a value that differs from its reset value, otherwise the checks below would
    // pass without any reset.
    f().lastoperation[2] = true;
    f().basepoint = TPoint{5, 6};
    f().inputtransenter = true;
    f().mousepos = TPoint{1, 1};
    f().MseDwnClkEventfunc(&f(), 222, 111);
    EXPECT_FALSE(f().lastoperation[2]);
    EXPECT_EQ(f().basepoint.x, -1);
    // Only x is reset, to -1; y keeps the 6 set above.
    EXPECT_EQ(f().basepoint.y, 6);
    EXPECT_FALSE(f().inputtransenter);
    EXPECT_EQ(f().mousepos.x, 222) << "the refresh moved to the click";
    EXPECT_EQ(f().mousepos.y, 111);
}

TEST_F(EngineTest, OnlyTheLeftButtonRunsTheClickMachine) {
    for (TMouseButton button : {mbRight, mbMiddle, mbLeft}) {
        SCOPED_TRACE(int(button));
        // Set anew on each pass, since the previous button changed these fields. basepoint.x
        // serves as the probe: the left click's opening reset turns 5 into -1, while the other
        // buttons leave it at 5.
        f().basepoint = TPoint{5, 6};
        f().pointjustrouted = true;
        f().MseDwnClkEvent(&f(), button, TShiftState(), 50, 60);
        EXPECT_FALSE(f().pointjustrouted) << "cleared by every button";
        EXPECT_EQ(f().basepoint.x, button == mbLeft ? -1 : 5);
    }
}

TEST_F(EngineTest, AMouseDownPutsTheShownPanelBackWithItsLines) {
    f().propshown = true;
    f().Panel2->Visible = true;
    f().Edit1->Visible = true;
    // The right button is enough here, and it keeps the click steps out of the test.
    f().MseDwnClkEvent(&f(), mbRight, TShiftState(), 50, 60);
    EXPECT_TRUE(f().Panel2->Visible());
    EXPECT_TRUE(f().Edit1->Visible());
    EXPECT_TRUE(f().Edit19->Visible());
}

TEST_F(EngineTest, TheRecorderAsksItsFourNamesAtItsFirstClickOnly) {
    statedumpmode = 1;
    // Names in the test's own folder: the recorder really writes its files.
    const std::string escbegin = vcltest::tempDir() + "/escbegin.txt";
    const std::string trackbegin = vcltest::tempDir() + "/trackbegin.txt";
    const std::string trackend = vcltest::tempDir() + "/trackend.txt";
    // The answers are used in the order queued, so the cancel falls on the second question, the
    // one offering ESCend.txt.
    vcltest::seam().QueueFile(escbegin);
    vcltest::seam().QueueFileCancel();
    vcltest::seam().QueueFile(trackbegin);
    vcltest::seam().QueueFile(trackend);
    f().drawline = true;
    click(100, 100);

    // A reference to the live list, so the count after the second click includes any dialog that
    // click might open.
    const std::vector<vcl::FileDialogRequest>& asked = vcltest::seam().fileDialogs;
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].fileName, "ESCbegin.txt");
    EXPECT_EQ(asked[1].fileName, "ESCend.txt");
    EXPECT_EQ(asked[2].fileName, "trackbegin.txt");
    EXPECT_EQ(asked[3].fileName, "trackend.txt");
    EXPECT_EQ(executer.escbeginname, escbegin);
    EXPECT_EQ(executer.escendname, "") << "a cancel keeps the name";
    EXPECT_EQ(executer.trackbeginname, trackbegin);
    EXPECT_EQ(executer.trackendname, trackend);
    EXPECT_EQ(executer.dumpfilename, trackend) << "the click's end was recorded last";
    EXPECT_EQ(executer.stepflags[0], 1);
    // The first click itself goes on to set the line's origin, but the recorded flags still
    // describe the state before that. The second click then shows the two slots swapped.
    EXPECT_EQ(executer.stepflags[1], 0) << "the conditions at the click's start";
    EXPECT_EQ(statedumpfilesset, 1);
    EXPECT_EQ(f().SaveDialog1->FileName, "");

    click(200, 100); // no dialog: an unexpected one fails the test
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(executer.stepflags[0], 0);
    EXPECT_EQ(executer.stepflags[1], 1);
}

// A real click on the shown canvas reaches the click state machine.
TEST_F(EngineTest, RealMouseEventsOnTheCanvasDrawALine) {
    // Both files are put in place before Show, because showing the window posts the start-up that
    // ProcessMessages then runs.
    vcltest::copyData("config.txt");
    vcltest::copyData("cost.txt");
    f().Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f().widget(), 10000));
    Application->ProcessMessages(); // the start-up that showing the window posts
    // The expected coordinates at the end use the metric scale, so the test stops here under other
    // units.
    ASSERT_TRUE(unitconv.metric);
    f().drawline = true;
    QWindow* window = f().widget()->windowHandle();
    // The events go to the top-level window, so canvas positions have to be translated into its
    // coordinates first.
    auto inWindow = [](int x, int y) {
        return f().containerWidget()->mapTo(f().widget(), QPoint(x, y));
    };

    QTest::mouseMove(window, inWindow(100, 100));
    // Each event is followed by a wait for its effect, up to 10 seconds, so that the next one is
    // not sent before the form has handled this one.
    ASSERT_TRUE(QTest::qWaitFor([] { return f().mousepos.x == 100; }, 10000));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, inWindow(100, 100));
    ASSERT_TRUE(QTest::qWaitFor([] { return f().oriset; }, 10000));
    QTest::mouseMove(window, inWindow(200, 150));
    ASSERT_TRUE(QTest::qWaitFor([] { return f().mousepos.x == 200; }, 10000));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, inWindow(200, 150));
    ASSERT_TRUE(QTest::qWaitFor([] { return f().objnum == 1; }, 10000));

    // The line is stored in drawing units: a pixel coordinate such as 150 becomes 150 times the
    // scale, rounded half away from zero.
    EXPECT_EQ(ObjectArray[0].x1, RoundHalfAway(100 * enginetest::MetricScale));
    EXPECT_EQ(ObjectArray[0].y1, RoundHalfAway(100 * enginetest::MetricScale));
    EXPECT_EQ(ObjectArray[0].x2, RoundHalfAway(200 * enginetest::MetricScale));
    EXPECT_EQ(ObjectArray[0].y2, RoundHalfAway(150 * enginetest::MetricScale));

    // The right button steps back as Esc does; it runs no click step.
    f().pointjustrouted = true;
    f().basepoint.x = 5;
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, inWindow(300, 150));
    // The cleared flag proves that the right click arrived. Without this wait the two checks for
    // unchanged values could pass before the event was handled.
    ASSERT_TRUE(QTest::qWaitFor([] { return !f().pointjustrouted; }, 10000));
    EXPECT_EQ(f().basepoint.x, 5);
    EXPECT_EQ(f().objnum, 1);
}

} // namespace
