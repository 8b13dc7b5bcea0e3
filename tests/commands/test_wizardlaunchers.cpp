// The Wizard menu's direct commands and library pointers: refused in window mode without ending
// the running command; armed with their code and tip after any earlier command; the fillet's radius
// box; the ellipse step told once per run in either unit; the area sums emptied on every start;
// the library folders with and without an install folder.
#include "app/Mivelta1.h"

#include "dialogs/Input_parameter.h"
#include "dialogs/Pocket.h"
#include "model/objectstore.h"
#include "render/Rendering3d.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using allwindowstest::AllWindowsTest;
using allwindowstest::setState;
using allwindowstest::stateOf;

// Adds nothing to AllWindowsTest; it only gives these tests a suite name of their own. The form,
// the scripted message boxes and the state helpers all come from the base fixture.
class WizardLauncherTest : public AllWindowsTest {};

// One row per command, shared by the refusal test and the arming test. The item is a pointer to
// member, so the table can be constant data that names no form; each test binds it to the live
// form with f().*c.item.
struct DirectCommand {
    const char* name;
    TMenuItem* TForm_Mivelta::*item;
    // The value Form_Pocket->offsetautomode must hold once the command is armed.
    int code;
    const char* tip;
    const char* refusal;
};

// The tips and refusals are compared letter for letter, line breaks and spelling included, so a
// change to a message in the program has to be repeated here.
const DirectCommand directCommands[] = {
    {"fillet", &TForm_Mivelta::Fillet1, 4, "TIP : 'Enter the FILLET RADIUS'",
     "Before creating a fillet, you must have:\n|Select| -> |Segment| checked in the main menu."},
    {"ellipse", &TForm_Mivelta::Elipse1, 5, "TIP : 'click to locate FIRST point of ELLIPSE box'",
     "Before creating an ellipse, you must have:\n|Select| -> |Segment| checked in the main "
     "menu."},
    {"rectangle", &TForm_Mivelta::Rectangle1, 6,
     "TIP : 'click to locate FIRST point of SQUARE/RECTANGLE'",
     "Before creating a square/rect., you must have:\n|Select| -> |Segment| checked in the main "
     "menu."},
    {"area", &TForm_Mivelta::CalculateArea1, 10,
     "TIP : 'click on the first segment of a closed POLYGONE'",
     "Before calculating the area of a closed polygone, you must have:\n|Select| -> |Segment| "
     "checked in the main menu."},
};

// With winchk set, a click may only beep and show its refusal. The running command, the offset
// code and the tip are given known values first, so that any change made before the refusal shows
// up.
TEST_F(WizardLauncherTest, WindowModeRefusesWithoutEndingTheRunningCommand) {
    for (const DirectCommand& c : directCommands) {
        SCOPED_TRACE(c.name);
        // Boxes and beeps add up over the clicks; without clearing both, the second row would
        // already count two.
        seam().boxes.clear();
        seam().beeps = 0;
        f().winchk = true;
        setState(f(), "drawline oriset");
        // -1 is none of the codes in the table, so a command that armed itself despite the refusal
        // would be seen here.
        Form_Pocket->offsetautomode = -1;
        f().StaticText4->Caption = "before";
        (f().*c.item)->Click();
        EXPECT_EQ(seam().beeps, 1);
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, c.refusal);
        EXPECT_EQ(stateOf(f()), "drawline oriset");
        EXPECT_EQ(Form_Pocket->offsetautomode, -1);
        EXPECT_EQ(tipNow(), "before");
        // This matters for the fillet row, the one command here that opens the radius box when it
        // is accepted.
        EXPECT_FALSE(Form_InputParameter->Visible);
    }
}

// Runs each of the four commands after each of five earlier states, 20 clicks in all. The state
// afterwards must be offsetauto alone, which shows that the earlier command was ended and not
// merely joined by the new one.
TEST_F(WizardLauncherTest, EachCommandArmsTheOffsetFamilyWithItsCode) {
    f().ellipsenoticeshown = true; // the step message is tested below
    const char* const earlier[] = {"drawline oriset", "zoomwin winoriset", "gcodeoffset",
                                   "breakseg breaksegsel", "routprof"};
    for (const DirectCommand& c : directCommands) {
        for (const char* state : earlier) {
            SCOPED_TRACE(std::string(c.name) + " after " + state);
            f().winchk = false;
            setState(f(), state);
            // Leftovers of an earlier offset run, planted so that the checks below prove the click
            // clears them; on fresh values they would pass even if nothing were reset.
            f().firstpointplaced = true;
            f().offsetrefusedshown[1] = true;
            OffsetWorkRecords[PrevSourceRec].objtype = ObjLine;
            OffsetWorkRecords[PrevOffsetRec].objtype = ObjLine;
            (f().*c.item)->Click();
            EXPECT_EQ(stateOf(f()), "offsetauto");
            EXPECT_EQ(Form_Pocket->offsetautomode, c.code);
            EXPECT_EQ(tipNow(), c.tip);
            EXPECT_FALSE(f().firstpointplaced || f().offsetrefusedshown[1]);
            EXPECT_EQ(OffsetWorkRecords[PrevSourceRec].objtype, EmptyObjectRecord.objtype);
            EXPECT_EQ(OffsetWorkRecords[PrevOffsetRec].objtype, EmptyObjectRecord.objtype);
            // The fillet leaves its radius box open and the main window disabled; both are undone
            // so that the next round starts from the same position.
            Form_InputParameter->Hide();
            f().Enabled = true;
        }
    }
    // The boxes are never cleared in this test, so this covers all 20 clicks. It also depends on
    // ellipsenoticeshown being set at the top, as the ellipse rows would otherwise show their step
    // message.
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(WizardLauncherTest, FilletAsksTheRadiusInTheUnitShown) {
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        metric ? f().metricfunc(&f()) : f().imperialfunc(&f());
        TForm_InputParameter* box = Form_InputParameter;
        // Old text in both fields, which the click must empty. The fillet needs a single number,
        // so the second field also loses its label and is disabled.
        box->Edit_X1->Text = "3";
        box->Edit_X2->Text = "4";
        f().Fillet1->Click();
        EXPECT_TRUE(box->Visible);
        EXPECT_FALSE(f().Enabled);
        EXPECT_EQ(box->Label1->Caption(), metric ? "Radius (cm):" : "Radius (in):");
        EXPECT_EQ(box->Label2->Caption(), "");
        EXPECT_EQ(box->Edit_X1->Text(), "");
        EXPECT_EQ(box->Edit_X2->Text(), "");
        EXPECT_FALSE(box->Edit_X2->Enabled);
        EXPECT_EQ(box->ActiveControl, box->Edit_X1);
        box->Hide();
        f().Enabled = true;
    }
}

// The fillet keeps the copy flag an armed copy left; with Input Translation on, the radius typed
// (or the box closed) must still be the fillet's, not a displacement replayed as a click.
TEST_F(WizardLauncherTest, TheFilletRadiusIsTakenAfterACopyWithInputTranslationOn) {
    // A fatal assertion inside a helper only returns from that helper; the macro ends the whole
    // test, so later steps never run on a half-prepared window.
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    const ObjectRecord line = drawOnlyLine();
    TForm_InputParameter* box = Form_InputParameter;
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "closed" : "0.5 typed");
        // Clicked only while the option is off, since it may still be on from the first round.
        if (!f().inputtranslation) {
            f().InputTranslation1->Click();
        }
        ASSERT_NO_FATAL_FAILURE(realMove(250, 150)); // over the line
        f().Copy1->Click();
        f().Fillet1->Click();
        ASSERT_TRUE(box->Visible());
        // 7.0 is neither the typed 0.5 nor the default 1.0, so either result must have been
        // written by this round.
        f().filletradius = 7.0;
        seam().boxes.clear();
        if (cancel) {
            seam().QueueBox(IDOK);
            box->CloseWindowClickedfunc(box);
        } else {
            box->Edit_X1->Text = "0.5";
            box->Butn_ContinueClickEventfunc(box);
        }
        EXPECT_FALSE(box->Visible());
        EXPECT_EQ(f().filletradius, cancel ? 1.0 : 0.5);
        EXPECT_EQ(tipNow(), "TIP : 'click on the end point of two connected lines to CREATE a "
                            "FILLET'");
        if (cancel) {
            ASSERT_EQ(seam().boxes.size(), 1u);
            EXPECT_EQ(seam().boxes[0].text, "Fillet radius set to default value.");
        } else {
            EXPECT_TRUE(seam().boxes.empty());
        }
        EXPECT_TRUE(f().offsetauto);
        EXPECT_EQ(Form_Pocket->offsetautomode, 4);
        EXPECT_FALSE(f().inputtransenter);
        // Had the radius been replayed as a displacement, the armed copy could have added a second
        // line or moved this one; the count and both x ends show that neither happened.
        EXPECT_EQ(f().objnum, 1);
        EXPECT_EQ(ObjectArray[0].x1, line.x1);
        EXPECT_EQ(ObjectArray[0].x2, line.x2);
    }
}

// The part common to both units. The endings stay in the cases because the inch text has a space
// before its bracket and the centimetre text has none.
const char* const StepAdvice =
    "\nto use a different step size value go to\nthe menu item : [CONFIGURATION] then "
    "select\nthe [TOLERANCE] tab and change the value\nof the [delta x increment]";

TEST_F(WizardLauncherTest, TheEllipseStepIsToldOncePerRun) {
    struct Case {
        bool metric;
        std::string text;
    };
    const Case cases[] = {
        {true, std::string("The ellipse step size was set to : 0.0180cm") + StepAdvice +
                   "(2nd box from top)."},
        {false, std::string("The ellipse step size was set to : 0.0069inch") + StepAdvice +
                    " (2nd box from top)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metric ? "metric" : "imperial");
        c.metric ? f().metricfunc(&f()) : f().imperialfunc(&f());
        // The flag outlasts a change of unit, so it is lowered for each case; otherwise the second
        // unit would show no message. The two clicks below must then give one box between them.
        f().ellipsenoticeshown = false;
        f().parabolastep = 100;
        seam().boxes.clear();
        f().Elipse1->Click();
        f().Elipse1->Click();
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, c.text);
        EXPECT_TRUE(f().ellipsenoticeshown);
        EXPECT_EQ(Form_Pocket->offsetautomode, 5);
    }
}

TEST_F(WizardLauncherTest, CalculateAreaStartsWithEmptySums) {
    TForm_3DRendering& r = *Form_3DRendering;
    // The second round starts with the area command already armed, so a restart must empty the
    // sums just as a first start does.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        r.areastep = 3;
        r.areafirstobject = 7;
        r.areatotal = 12.5;
        r.areamomentx = 4.0;
        r.areamomenty = -2.0;
        f().CalculateArea1->Click();
        // Every field was given a value other than its empty one. The first object empties to -1,
        // the others to 0.
        EXPECT_EQ(r.areastep, 0);
        EXPECT_EQ(r.areafirstobject, -1);
        EXPECT_EQ(r.areatotal, 0.0);
        EXPECT_EQ(r.areamomentx, 0.0);
        EXPECT_EQ(r.areamomenty, 0.0);
        EXPECT_EQ(Form_Pocket->offsetautomode, 10);
    }
}

TEST_F(WizardLauncherTest, LibraryPointersNameTheFolderUnderTheInstallFolder) {
    struct Pointer {
        TMenuItem* TForm_Mivelta::*item;
        const char* lead;
        const char* folder;
    };
    const Pointer pointers[] = {
        {&TForm_Mivelta::ElectricalSymbol1, "To insert an eletrical symbol", "electrical_symbol"},
        {&TForm_Mivelta::MechanicalSymbol1, "To insert a mechanical symbol", "mechanical_symbol"},
        {&TForm_Mivelta::DraftingSymbol1, "To insert a drafting symbol", "drafting_symbol"},
        {&TForm_Mivelta::DrawingTemplate1, "To insert a drawing template", "drawing_template"},
    };
    // Pairs of install folder and the prefix expected in the message. An empty folder gives the
    // relative library/electrical_symbol, a missing final slash is added, and one already there is
    // not doubled.
    const char* const installs[][2] = {
        {"", ""}, {"/opt/mivelta", "/opt/mivelta/"}, {"/opt/mivelta/", "/opt/mivelta/"}};
    for (const Pointer& p : pointers) {
        for (const auto& install : installs) {
            SCOPED_TRACE(std::string(p.folder) + " in '" + install[0] + "'");
            f().programdir = install[0];
            // Pointers only show a message, so unlike the commands above they must leave this
            // running command as it is.
            setState(f(), "drawline oriset");
            seam().boxes.clear();
            (f().*p.item)->Click();
            ASSERT_EQ(seam().boxes.size(), 1u);
            EXPECT_EQ(
                seam().boxes[0].text,
                std::string(p.lead) +
                    " go to [File]->[Merge] then browse the parts library.\n\nThe path is :\n" +
                    install[1] + "library/" + p.folder);
            EXPECT_EQ(stateOf(f()), "drawline oriset");
        }
    }
    // Checked after the loops, so it covers all 12 clicks: these boxes inform and, unlike the
    // refusals, come without a beep.
    EXPECT_EQ(seam().beeps, 0);
}

} // namespace
