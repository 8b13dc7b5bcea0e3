// The value input box: Continue's modes as tables (scale and protrusion factor, rotation angle,
// displacement in and out of a merge, fillet radius, no mode), with the commands that are not
// built yet armed by their flags; entries empty, out of range or not numbers; the rollback of a
// refused or cancelled rotation or displacement, which keeps all ten undo levels; cancel in its
// own order; a displacement typed with real keys, Enter and Esc; the second edit shown only when
// two values are asked.
#include "dialogs/Input_parameter.h"

#include "app/Mivelta1.h"
#include "dialogs/Pocket.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using allwindowstest::AllWindowsTest;
using allwindowstest::setState;
using allwindowstest::slot;
using allwindowstest::stateOf;
using routingtest::lineAt;
using routingtest::mu;

// The leading spaces belong to the caption and are compared exactly. The fillet's warnings use the
// same words without them.
const std::string Warning = "      Warning !";
const std::string FilletTip =
    "TIP : 'click on the end point of two connected lines to CREATE a FILLET'";

// The tests arm a command through its state flags or by real use, open the box, fill it in, and
// then press Continue or close it. The outcome is read from the tip, the state flags, the object
// arrays and the log of message boxes. Rollback checks rely on an undo snapshot taken before the
// half-done change, which is why most of them begin with drawnLine().
class InputParameterTest : public AllWindowsTest {
protected:
    static TForm_InputParameter* box() { return Form_InputParameter; }

    // Calls the main window's handlers directly, move before press as with a real mouse, so the
    // tests using it need no shown window.
    static void click(int x, int y) {
        f().MseMovedfunc(&f(), x, y);
        f().MseDwnClkEventfunc(&f(), x, y);
    }

    // A line at (150..250, 200) made and snapshotted: the last completed edit.
    static ObjectRecord drawnLine() {
        const ObjectRecord line = lineAt(150, 200, 250, 200);
        ObjectArray[f().objnum] = line;
        // The slot may still hold routing from an earlier use; false and -1 mark the line as
        // having no rout object.
        RoutedFlagArray[f().objnum] = false;
        RoutIndexArray[f().objnum] = -1;
        ++f().objnum;
        // Despite its name this call stores a snapshot. A refused or cancelled command returns to
        // it, so without it the line would not survive the rollback.
        drawobject.Undo();
        return line;
    }

    // The canvas row of the line in the unit shown (the screen scale differs in inches).
    static int lineRow() { return int(std::lround(mu(200) * unitconv.machtopix)); }

    // Edit > Copy with Input Translation, a click on the line: its copy made, the box open.
    static void copyWithTypedDisplacement() {
        // Flag and check mark are set directly, so calling this again for every table row gives
        // the same state each time.
        f().inputtranslation = true;
        f().InputTranslation1->Checked = true;
        f().Copy1->Click();
        // 200 is the middle of the line, which runs from 150 to 250. The row is computed from the
        // current unit because a fixed 200 would miss the line in inches.
        click(200, lineRow());
        ASSERT_TRUE(box()->Visible());
        // Holds only if the drawing had exactly one object before; the callers reset the count for
        // that reason.
        ASSERT_EQ(f().objnum, 2);
    }

    // Sets the texts without any key events; the tests with real keys type into the widgets
    // instead.
    static void type(const std::string& x, const std::string& y) {
        box()->Edit_X1->Text = x;
        box()->Edit_X2->Text = y;
    }

    // Every path ends with the box hidden and the main window given back.
    static void expectClosed() {
        EXPECT_FALSE(box()->Visible());
        EXPECT_TRUE(f().Enabled());
        // The second edit is put back to disabled with an empty label even after a question for
        // two values, so a later question for one value starts clean.
        EXPECT_FALSE(box()->Edit_X2->Enabled());
        EXPECT_EQ(box()->Label2->Caption(), "");
        EXPECT_TRUE(refocusmain);
    }

    // The one box a refused entry shows.
    static void expectRefusal(size_t boxesbefore, int textslot) {
        // The caller takes the count before Continue, so plus one means exactly one warning. The
        // assertion also returns before back() could read an empty list.
        ASSERT_EQ(seam().boxes.size(), boxesbefore + 1);
        EXPECT_EQ(seam().boxes.back().text, slot(textslot));
        EXPECT_EQ(seam().boxes.back().caption, Warning);
    }
};

// The rows enclose the limits: 1000 is accepted and 1000.01 refused, 0.5 is accepted and 0
// refused. An accepted factor keeps the command armed for its next step, while a refused one
// clears the flags and shows the idle tip.
TEST_F(InputParameterTest, TheFactorOfScaleAndProtrusion) {
    struct Case {
        const char* state;
        bool window;
        const char* text;
        bool valid;
        std::string tip;
        const char* after;
    };
    const std::string idle = slot(91);
    // Two rows guard against lenient parsing: "nan" can be read as a number and "1,5" as 1 with a
    // rest, yet both must be refused. "1e400" is too large for a double. The last column lists the
    // flags in the order stateOf() reports them, so the protrusion row differs from the order in
    // which it was armed.
    const Case cases[] = {
        {"scalesel", false, "1000", true, slot(161), "scalesel"},
        {"scalesel", true, "0.5", true, slot(160), "scalesel"},
        {"scalesel", false, "1000.01", false, idle, ""},
        {"scalesel", false, "0", false, idle, ""},
        {"scalesel", false, "-5", false, idle, ""},
        {"scalesel", false, "", false, idle, ""},
        {"scalesel", false, "abc", false, idle, ""},
        {"scalesel", false, "1,5", false, idle, ""},
        {"scalesel", false, "nan", false, idle, ""},
        {"scalesel", false, "1e400", false, idle, ""},
        {"protrusion copyseg drawline oriset", false, "80", true, slot(407),
         "drawline copyseg protrusion oriset"},
        {"protrusion copyseg drawline oriset", true, "x", false, idle, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " '" + c.text + "'");
        setState(f(), c.state);
        f().winchk = c.window;
        // No accepted row has the value -1, so a match below proves that Continue stored the
        // factor.
        f().inputvalue = -1.0;
        box()->Open("Factor(%):", "", false);
        EXPECT_FALSE(f().Enabled());
        box()->Edit_X1->Text = c.text;
        const size_t boxes = seam().boxes.size();
        if (!c.valid) {
            // The answer has to be queued before the click, because the warning is shown while
            // Continue is still running.
            seam().QueueBox(IDOK);
        }
        // Cleared so that expectClosed() sees the value set by this row and not the one left by
        // the row before.
        refocusmain = false;
        box()->Butn_Continue->Click();
        if (c.valid) {
            EXPECT_EQ(seam().boxes.size(), boxes);
            // std::stod is reached for valid rows only; it would throw on "", "abc" or "1e400".
            EXPECT_EQ(f().inputvalue, std::stod(c.text));
        } else {
            expectRefusal(boxes, 228);
        }
        // The typed text is kept whether or not it was accepted.
        EXPECT_EQ(box()->valuetext, c.text);
        EXPECT_EQ(tipNow(), c.tip);
        EXPECT_EQ(stateOf(f()), c.after);
        expectClosed();
    }
}

// Both limits are inclusive: -360 and 360 pass, 360.5 does not. Unlike the factor, a refused angle
// does not end the command but returns it to choosing objects, with a tip that depends on window
// or single choice.
TEST_F(InputParameterTest, TheRotationAngleAndTheRollbackOfARefusedOne) {
    struct Case {
        const char* text;
        bool valid;
        bool window;
    };
    const Case cases[] = {{"-360", true, false}, {"360", true, true},   {"360.5", false, false},
                          {"", false, true},     {"ten", false, false}, {"-1e999", false, true}};
    // Drawn once for the whole table: each refused row rolls back to this same snapshot.
    const ObjectRecord line = drawnLine();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // The rotation's choice made and its copy put into the drawing, not yet completed.
        setState(f(), "rotateseg mirrorsegsel copyseg drawline oriset pasteseg");
        f().inputrotation = true;
        f().winchk = c.window;
        // A valid index, so that the -1 expected after a refusal shows it was reset.
        f().mirrorobj = 0;
        f().inputrotenter = false;
        // The second object is written without a snapshot, which makes it the uncompleted part
        // that a refusal has to remove.
        ObjectArray[1] = lineAt(10, 10, 20, 20);
        f().objnum = 2;
        // One mark in each selection array, so that a refusal clearing only one of them would be
        // caught.
        WindowSelectionArray[1] = RotateSelectionArray[0] = true;
        box()->Open("Angle(deg):", "", false);
        type(c.text, "");
        const size_t boxes = seam().boxes.size();
        if (!c.valid) {
            seam().QueueBox(IDOK);
        }
        box()->Butn_Continue->Click();
        if (c.valid) {
            EXPECT_TRUE(f().inputrotenter);
            EXPECT_EQ(f().inputvalue, std::stod(c.text));
            EXPECT_EQ(tipNow(), slot(164));
            EXPECT_EQ(f().objnum, 2) << "the rotation goes on";
        } else {
            expectRefusal(boxes, 230);
            EXPECT_EQ(stateOf(f()), "rotateseg") << "waits for a new choice of objects";
            EXPECT_FALSE(f().inputrotenter);
            ASSERT_EQ(f().objnum, 1) << "back to the last completed edit";
            EXPECT_EQ(ObjectArray[0], line);
            EXPECT_FALSE(WindowSelectionArray[1] || RotateSelectionArray[0]);
            EXPECT_EQ(f().mirrorobj, -1);
            EXPECT_EQ(tipNow(), slot(c.window ? 165 : 166));
        }
        expectClosed();
    }
}

TEST_F(InputParameterTest, TheDisplacementOfACopyInAndOutOfAMerge) {
    struct Case {
        const char* x;
        const char* y;
        bool imperial;
        bool valid;
        TPoint moved; // machine units
    };
    // One centimetre is 5669.29133858 units and the result is rounded: 5 cm gives 28346.46, stored
    // as 28346. An inch is 14400 units, so 2.25 gives 32400. One empty edit counts as zero, but
    // two empty ones are refused. 400000 cm would be about 2.27 billion units, above the int32
    // limit of 2147483647.
    const Case cases[] = {
        {"5", "", false, true, {28346, 0}},
        {"", "-1", false, true, {0, -5669}},
        {"1", "", true, true, {14400, 0}},
        {"-0.5", "2.25", true, true, {-7200, 32400}},
        {"100000", "", false, true, {566929134, 0}}, // far past the work area: no limit
        {"", "", false, false, {}},
        {"abc", "1", false, false, {}},
        {"1", "1,5", false, false, {}},
        {"1e400", "", false, false, {}},
        {"400000", "", false, false, {}}, // more machine units than int32 holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.x + "' '" + c.y + "'" + (c.imperial ? " in" : " cm"));
        // Count and undo slot start again for each row, so the drawing holds just the line when
        // the copy is made.
        f().objnum = 0;
        f().undoslot = 0;
        if (c.imperial) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        const ObjectRecord line = drawnLine();
        copyWithTypedDisplacement();
        EXPECT_EQ(box()->Label1->Caption(), c.imperial ? "X(in):" : "X(cm):");
        EXPECT_EQ(box()->Label2->Caption(), c.imperial ? "Y(in):" : "Y(cm):");
        EXPECT_TRUE(box()->Edit_X2->Enabled());
        EXPECT_EQ(box()->ActiveControl(), box()->Edit_X1);
        type(c.x, c.y);
        const size_t boxes = seam().boxes.size();
        if (!c.valid) {
            seam().QueueBox(IDOK);
        }
        box()->Butn_Continue->Click();
        if (c.valid) {
            EXPECT_EQ(seam().boxes.size(), boxes);
            ASSERT_EQ(f().objnum, 2);
            EXPECT_EQ(ObjectArray[1].x1, line.x1 + c.moved.x);
            EXPECT_EQ(ObjectArray[1].y1, line.y1 + c.moved.y);
            EXPECT_EQ(ObjectArray[1].x2, line.x2 + c.moved.x);
            // The displacement is measured from a zero base, so transpoint holds the typed vector
            // itself.
            EXPECT_EQ(f().transpoint.x, c.moved.x);
            EXPECT_EQ(f().transbase.x, 0);
            EXPECT_EQ(tipNow(), slot(46)) << "the copy placed, the next object";
        } else {
            expectRefusal(boxes, 232);
            ASSERT_EQ(f().objnum, 1) << "the copy rolled back";
            EXPECT_EQ(ObjectArray[0], line);
            // Only the copy command stays armed; the choice of object is forgotten and the user
            // can click another one.
            EXPECT_EQ(stateOf(f()), "copyseg");
            EXPECT_FALSE(f().inputtransenter);
            EXPECT_FALSE(WindowSelectionArray[1]);
            EXPECT_EQ(tipNow(), slot(169));
        }
        expectClosed();
    }
    f().metricfunc(&f());

    // A chosen object that the displacement would carry past the machine range.
    f().objnum = 0;
    ObjectRecord far = lineAt(150, 200, 250, 200);
    // Leaves room for 1000 units only. The 1 cm typed below is a valid entry of 5669 units, but
    // adding it would overflow this end point, so the object's own coordinates have to be checked
    // as well.
    far.x2 = std::numeric_limits<int32_t>::max() - 1000;
    ObjectArray[0] = far;
    f().objnum = 1;
    drawobject.Undo();
    copyWithTypedDisplacement();
    type("1", "");
    seam().QueueBox(IDOK);
    box()->Butn_Continue->Click();
    EXPECT_EQ(seam().boxes.back().text, slot(232));
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0], far);

    // A merged part waiting for its typed place: both edits empty place it where it stands.
    setState(f(), "mergesel copyseg copysegsel pasteseg");
    f().inputtranslation = true;
    // A value that must be overwritten: the zeros expected below then come from Continue and not
    // from an earlier state.
    f().transpoint = TPoint{77, 77};
    box()->OpenForDisplacement();
    type("", "");
    const size_t boxes = seam().boxes.size();
    box()->Butn_Continue->Click();
    EXPECT_EQ(seam().boxes.size(), boxes) << "accepted";
    EXPECT_EQ(f().transpoint.x, 0);
    EXPECT_EQ(f().transpoint.y, 0);
    expectClosed();
}

TEST_F(InputParameterTest, TheFilletRadiusAndNoModeAtAll) {
    struct Case {
        const char* text;
        bool imperial;
        double radius; // cm
    };
    // The radius is stored in cm, so 0.001 inch becomes 0.00254. The inch limit is separate from
    // the metric one: 1000.2 inches are about 2540.5 cm, less than the 2600 accepted in metric,
    // and are still refused. A refused entry sets the default radius of 1 cm.
    const Case cases[] = {
        {"0.0025", false, 0.0025},
        {"2600", false, 2600.0},
        {"2600.1", false, 1.0},
        {"0.002", false, 1.0},
        {"1000.1", true, 1000.1 * 2.54},
        {"1000.2", true, 1.0},
        {"0.001", true, 0.00254},
        {"", false, 1.0},
        {"r", true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'" + (c.imperial ? " in" : " cm"));
        if (c.imperial) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        setState(f(), "offsetauto");
        // The fillet is armed by offsetauto together with mode 4 of the pocket window.
        Form_Pocket->offsetautomode = 4;
        // Neither the default nor a value in the table, so an untouched radius would fail the
        // check.
        f().filletradius = 3.0;
        box()->Open(c.imperial ? "Radius (in):" : "Radius (cm):", "", false);
        type(c.text, "");
        // Works as the mark of a refused row because no accepted row has a radius of exactly 1 cm.
        const bool refused = c.radius == 1.0;
        const size_t boxes = seam().boxes.size();
        const int beeps = seam().beeps;
        if (refused) {
            seam().QueueBox(IDOK);
        }
        box()->Butn_Continue->Click();
        EXPECT_DOUBLE_EQ(f().filletradius, c.radius);
        EXPECT_EQ(box()->diametertext, c.text);
        if (refused) {
            ASSERT_EQ(seam().boxes.size(), boxes + 1);
            // expectRefusal() does not fit here: this text is not compared with a text slot, the
            // caption has no leading spaces, and the warning also beeps once.
            EXPECT_EQ(seam().boxes.back().text, "Fillet radius outside limits or Entry "
                                                "Invalid.\nFillet radius set to default value.");
            EXPECT_EQ(seam().boxes.back().caption, "Warning !");
            EXPECT_EQ(seam().beeps, beeps + 1);
        } else {
            EXPECT_EQ(seam().boxes.size(), boxes);
        }
        EXPECT_EQ(tipNow(), FilletTip);
        EXPECT_EQ(stateOf(f()), "offsetauto") << "the fillet stays armed";
        expectClosed();
    }
    f().metricfunc(&f());

    // No mode: Continue only closes the box, with a full repaint; cancel does not repaint.
    setState(f(), "");
    // A marker text: with no command armed, neither Continue nor cancel may write a tip.
    f().StaticText4->Caption = "as it was";
    for (bool cancel : {false, true}) {
        box()->Open("X :", "Y :", true);
        // A marker pixel that a full repaint covers. It must still be red after cancel and be gone
        // after Continue, which is what the comparison with cancel below states.
        f().Canvas->Pixels[400][300] = clRed;
        if (cancel) {
            box()->Close();
        } else {
            box()->Butn_Continue->Click();
        }
        EXPECT_EQ(f().Canvas->Pixels[400][300] == clRed, cancel);
        EXPECT_EQ(tipNow(), "as it was");
        expectClosed();
    }
}

TEST_F(InputParameterTest, CancelUndoesWhatEachCommandPrepared) {
    const ObjectRecord line = drawnLine();
    struct Case {
        const char* state;
        bool window;
        std::string tip;
        const char* after;
        bool rolledback;
    };
    const std::string idle = slot(91);
    // The first row arms two commands at once: cancel ends the protrusion and leaves scalesel,
    // which fixes the order in which the flags are tested. The merge row also carries the copy
    // flags, yet must end as a merge, without a rollback and with no command left.
    const Case cases[] = {
        {"protrusion copyseg drawline oriset scalesel", false, idle, "scalesel", false},
        {"scalesel", true, idle, "", false},
        {"rotateseg mirrorsegsel copyseg drawline oriset pasteseg", true, slot(180), "rotateseg",
         true},
        {"rotateseg mirrorsegsel pasteseg", false, slot(181), "rotateseg", true},
        {"copyseg copysegsel pasteseg", true, slot(135), "copyseg", true},
        {"copyseg copysegsel pasteseg", false, slot(46), "copyseg", true},
        {"mergesel copyseg copysegsel pasteseg", false, slot(121), "", false},
    };
    // Both options for typed values stay on for all rows, so the option flags cannot be what tells
    // a rotation from a copy; the command flags have to.
    f().inputrotation = true;
    f().inputtranslation = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + (c.window ? ", window" : ""));
        setState(f(), c.state);
        f().winchk = c.window;
        ObjectArray[1] = lineAt(10, 10, 20, 20); // the half-done change
        f().objnum = 2;
        WindowSelectionArray[1] = true;
        // Every row opens the box in the same way, even for a scale or a rotation, since cancel
        // goes by the armed command and not by the question asked.
        box()->OpenForDisplacement();
        box()->Close();
        EXPECT_EQ(tipNow(), c.tip);
        EXPECT_EQ(stateOf(f()), c.after);
        if (c.rolledback) {
            ASSERT_EQ(f().objnum, 1);
            EXPECT_EQ(ObjectArray[0], line);
            EXPECT_FALSE(WindowSelectionArray[1]);
        } else {
            // These commands leave the drawing alone, so the second object stays although it was
            // never snapshotted.
            EXPECT_EQ(f().objnum, 2);
        }
        expectClosed();
    }

    // The fillet keeps its command with the default radius.
    setState(f(), "offsetauto");
    Form_Pocket->offsetautomode = 4;
    f().filletradius = 3.0;
    // Cancelling a fillet shows a warning of its own, so the answer must be waiting before Close.
    seam().QueueBox(IDOK);
    const int beeps = seam().beeps;
    box()->Open("Radius (cm):", "", false);
    box()->Close();
    EXPECT_EQ(f().filletradius, 1.0);
    EXPECT_EQ(seam().beeps, beeps + 1);
    EXPECT_EQ(seam().boxes.back().text, "Fillet radius set to default value.");
    EXPECT_EQ(seam().boxes.back().caption, "Warning !");
    EXPECT_EQ(tipNow(), FilletTip);
    EXPECT_EQ(stateOf(f()), "offsetauto");
    expectClosed();
}

// Real keys: the displacement typed into the shown box and Enter (in either edit); Esc rolls the
// copy back and leaves all ten undo levels.
TEST_F(InputParameterTest, ADisplacementTypedWithRealKeysAndEscKeepsTheOldestUndoLevel) {
    // Real mouse and key events need a main window that is actually on screen.
    showMainWindow();
    ASSERT_TRUE(unitconv.metric);
    // Waits for the window and then for the second edit, which may appear later; keys sent before
    // that could be lost.
    auto waitShown = [] {
        return QTest::qWaitForWindowExposed(box()->widget(), 10000) &&
               QTest::qWaitFor([] { return box()->Edit_X2->Visible(); }, 10000);
    };
    f().InputTranslation1->Click();
    ASSERT_TRUE(f().inputtranslation);
    f().Copy1->Click();

    // 5 cm and an empty second edit, Enter pressed in the second edit: (28346, 0).
    const ObjectRecord line = drawnLine();
    ASSERT_NO_FATAL_FAILURE(realClick(200, 201));
    ASSERT_TRUE(waitShown());
    QTest::keyClicks(box()->Edit_X1->widget(), "5");
    QTest::keyClick(box()->Edit_X2->widget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] { return !box()->Visible(); }, 10000));
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[1].x1, line.x1 + 28346);
    EXPECT_EQ(ObjectArray[1].y1, line.y1);
    EXPECT_EQ(ObjectArray[1].x2, line.x2 + 28346);

    // 1 inch: 14400, Enter in the first edit.
    f().Imperial1->Click();
    ASSERT_TRUE(unitconv.imperial);
    // Copy is still armed after the first placement, so this click starts another copy without the
    // menu. The row is computed again because the unit has changed.
    ASSERT_NO_FATAL_FAILURE(realClick(200, lineRow()));
    ASSERT_TRUE(waitShown());
    EXPECT_EQ(box()->Label1->Caption(), "X(in):");
    QTest::keyClicks(box()->Edit_X1->widget(), "1");
    // Key_Enter is the keypad's key and Key_Return above the main one; both must act as Continue.
    QTest::keyClick(box()->Edit_X1->widget(), Qt::Key_Enter);
    ASSERT_TRUE(QTest::qWaitFor([] { return !box()->Visible(); }, 10000));
    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[2].x1, ObjectArray[0].x1 + 14400);
    f().Metric1->Click();

    // Ten completed edits fill the ring: drawings of 4 to 13 objects.
    for (int k = 0; k < 10; ++k) {
        ObjectArray[f().objnum] = lineAt(300 + 10 * k, 400, 305 + 10 * k, 420);
        ++f().objnum;
        // One snapshot after each added line: the first holds 4 objects and the tenth 13, which
        // pushes out all earlier levels.
        drawobject.Undo();
    }
    ASSERT_EQ(f().objnum, 13);
    ASSERT_NO_FATAL_FAILURE(realClick(200, 201));
    ASSERT_TRUE(waitShown());
    ASSERT_EQ(f().objnum, 14) << "the copy waits for its displacement";
    QTest::keyClicks(box()->Edit_X1->widget(), "3");
    // The 3 already typed must have no effect, as Esc discards the entry together with the copy.
    QTest::keyClick(box()->Edit_X1->widget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return !box()->Visible(); }, 10000));
    EXPECT_EQ(f().objnum, 13) << "the copy rolled back";
    EXPECT_TRUE(f().Enabled());
    EXPECT_EQ(tipNow(), slot(46));
    // From 13 objects, nine steps back lead to 4. Had the cancelled copy taken a level of the ring
    // for itself, the drawing of 4 objects would have been lost.
    for (int k = 0; k < 9; ++k) {
        f().Undo2->Click();
    }
    EXPECT_EQ(f().objnum, 4) << "nine undos reach the oldest level";
    // No older level is left, so one more Undo changes nothing.
    f().Undo2->Click();
    EXPECT_EQ(f().objnum, 4);

    // A box asking one value shows no second edit; the close box cancels like Esc.
    setState(f(), "scalesel");
    box()->Open("Factor(%):", "", false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box()->widget(), 10000));
    // The second edit was visible for the displacement before, so this waits until it has been
    // hidden.
    ASSERT_TRUE(QTest::qWaitFor([] { return !box()->Edit_X2->Visible(); }, 10000));
    box()->Close();
    EXPECT_FALSE(f().scalesel);
    EXPECT_EQ(tipNow(), slot(91));
    EXPECT_FALSE(box()->Visible());
}

} // namespace
