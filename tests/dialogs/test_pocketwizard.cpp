// The pocket wizard by real input on the shown window opened by Wizard > Pocket | Tab: the
// values each page accepts and refuses (and what a refusal keeps stored), centimetres and
// inches, the tab's "Automatic", the selection-mode refusals that close it, the arming of each
// page's command, Exit, and the close box handing the lathe depths back.
#include "app/Mivelta1.h"

#include "dialogs/Pocket.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "settings/Configuration.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using allwindowstest::AllWindowsTest;

const std::string SizeRefused =
    "The value entered for the \"Pocket Size\" is Invalid or Out of Range.\nPlease enter a valid "
    "numerical value for the \"Pocket Size\".";
const std::string BelowTool =
    "The \"Pocket Size\" is Invalid because it is smaller than the tool size.\nPlease enter a "
    "value equal or greater than the tool size.";
const std::string TabRefused =
    "The value entered for the \"Tab Size\" is Invalid or Out of Range.\nPlease enter a valid "
    "numerical value for the \"Tab Size\".";
const std::string RoughRefused =
    "The value entered for the \"In Material Depth Per Pass Roughing\" is Invalid or Out of "
    "Range.\nPlease enter a valid numerical value for the \"In Material Depth Per Pass "
    "Roughing\".";
const std::string PassesRefused =
    "The value entered for the \"Number of Finish Pass\" is Invalid or Out of Range.\nPlease "
    "enter a valid value between [0-100] for the \"Number of Finish Pass\".";
const std::string ClearanceRefused =
    "The value entered for the \"Out of Material Clearance\" is Invalid or Out of Range.\nPlease "
    "enter a valid numerical value for the \"Out of Material Clearance\".";
const std::string PocketModeRefused =
    "Before creating a circular or contour pocket, you must have:\n|Select| -> |Segment| checked "
    "in the main menu.";
const std::string ZoneModeRefused =
    "Before creating a pocket zone, you must have:\n|Select| -> |Window| checked in the main "
    "menu.";

enum Page { Circular, Contour, Zone, Revolution, Tab };

class PocketWizard : public AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        seam().boxes.clear();
        seam().beeps = 0;
    }

    static TForm_Pocket* w() { return Form_Pocket; }

    // Wizard > Pocket | Tab.
    static void open() {
        f().Pocket1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w()->widget(), 10000));
        EXPECT_FALSE(f().Enabled());
    }

    // A page chosen by a click on its tab.
    static void page(int index) {
        auto* tabs = w()->PocketPageControl->widget()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return w()->PocketPageControl->ActivePageIndex() == index; }, 10000));
    }

    static void click(TWinControl* control) {
        QTest::mouseClick(control->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        Application->ProcessMessages();
    }

    static void create() { click(w()->Button1); }

    // A shoulder of three lines at canvas pixels (400,100)-(300,100)-(300,150)-(100,150), alone
    // in the drawing as undo finds it, with objects picked one by one.
    static void drawShoulder() {
        if (f().winchk) {
            f().Segment1->Click(); // Select > Segment
        }
        const double k = unitconv.pixtomach;
        const int corners[][2] = {{400, 100}, {300, 100}, {300, 150}, {100, 150}};
        f().objnum = 0;
        f().tracecnt = 0;
        for (int i = 0; i < 3; ++i) {
            ObjectRecord r = EmptyObjectRecord;
            r.objtype = ObjLine;
            r.x1 = RoundHalfAway(corners[i][0] * k);
            r.y1 = RoundHalfAway(corners[i][1] * k);
            r.x2 = RoundHalfAway(corners[i + 1][0] * k);
            r.y2 = RoundHalfAway(corners[i + 1][1] * k);
            r.diameter = 0.3175;
            r.depth = 0.4;
            ObjectArray[f().objnum++] = r;
        }
        drawobject.Undo();
    }

    // The revolution page created with roughing passes of 0.4, no finish pass (at a depth per
    // pass of `finishdepth`) and a clearance of 0.5: the wizard closed, its click handed to the
    // main window.
    static void createRevolution(const char* finishdepth = "0") {
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_NO_FATAL_FAILURE(page(Revolution));
        ASSERT_NO_FATAL_FAILURE(type(w()->EditDepthRoughContRev, "0.4"));
        ASSERT_NO_FATAL_FAILURE(type(w()->EditDepthFinishContRev, finishdepth));
        ASSERT_NO_FATAL_FAILURE(type(w()->EditNumFinishPass, "0"));
        ASSERT_NO_FATAL_FAILURE(type(w()->EditOutMatClearContRev, "0.5"));
        create();
        ASSERT_FALSE(w()->Visible());
        ASSERT_EQ(w()->offsetautomode, 3);
    }

    // The last message shown, or "" when none was.
    static std::string lastMessage() {
        return seam().boxes.empty() ? std::string() : seam().boxes.back().text;
    }
};

TEST_F(PocketWizard, CircularSizesAreCheckedAgainstRangeAndTool) {
    struct Case {
        const char* typed;
        bool inches;
        const char* message; // nullptr: accepted
        double stored;       // circpocketsize afterwards (cm)
    };
    const Case cases[] = {
        {"0", false, SizeRefused.c_str(), -1.0},
        {"1000000", false, nullptr, 1000000.0},
        {"1000000.01", false, SizeRefused.c_str(), -1.0},
        {"0.2", false, BelowTool.c_str(), 0.2},
        {"1", true, nullptr, 2.54},
        {"0.1", true, BelowTool.c_str(), 0.254},
        {"abc", false, SizeRefused.c_str(), -1.0},
        {"1,5", false, SizeRefused.c_str(), -1.0},
        {"", false, SizeRefused.c_str(), -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + (c.inches ? "\" in" : "\" cm"));
        if (c.inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        w()->circpocketsize = -1.0;
        seam().boxes.clear();
        seam().beeps = 0;
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_NO_FATAL_FAILURE(page(Circular));
        EXPECT_EQ(w()->LabelCircPockValUnit->Caption(), c.inches ? "in" : "cm");
        if (!w()->CheckBoxCircPockRng->Checked()) {
            click(w()->CheckBoxCircPockRng);
            ASSERT_TRUE(w()->CheckBoxCircPockRng->Checked());
        }
        EXPECT_TRUE(w()->EditCircPockRngVal->Enabled());
        ASSERT_NO_FATAL_FAILURE(type(w()->EditCircPockRngVal, c.typed));
        create();
        EXPECT_NEAR(w()->circpocketsize, c.stored, 1e-9);
        if (c.message != nullptr) {
            EXPECT_EQ(lastMessage(), c.message);
            EXPECT_EQ(seam().beeps, 1);
            EXPECT_TRUE(w()->Visible()) << "a refused value keeps the wizard open";
            EXPECT_FALSE(f().Enabled());
            click(w()->Button2); // Exit
        } else {
            EXPECT_TRUE(seam().boxes.empty());
            EXPECT_EQ(w()->offsetautomode, 0);
            EXPECT_TRUE(f().offsetauto);
            EXPECT_EQ(f().StaticText4->Caption(),
                      "TIP : 'click on one of the sides of the CIRCLE to CREATE a CIRCULAR "
                      "POCKET'");
        }
        EXPECT_FALSE(w()->Visible());
        EXPECT_TRUE(f().Enabled());
    }
    // A size refused as below the tool stays stored, so the opener shows it again.
    f().metricfunc(&f());
    w()->circpocketsize = 0.2;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(w()->EditCircPockRngVal->Text(), "0.200");
    click(w()->Button2);
}

TEST_F(PocketWizard, NoSizeArmsAFullCircularPocketAndTheContourPageHasItsOwnSize) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(page(Circular));
    ASSERT_FALSE(w()->CheckBoxCircPockRng->Checked());
    w()->circpocketsize = 3.0;
    click(w()->CheckBoxCircPockRng); // checked: the size is forgotten until one is typed
    EXPECT_EQ(w()->circpocketsize, -1.0);
    EXPECT_EQ(w()->EditCircPockRngVal->Color(), clWindow);
    click(w()->CheckBoxCircPockRng); // unchecked: the edit empties and greys
    EXPECT_EQ(w()->EditCircPockRngVal->Text(), "");
    EXPECT_FALSE(w()->EditCircPockRngVal->Enabled());
    EXPECT_EQ(w()->EditCircPockRngVal->Color(), clInactiveCaption);
    EXPECT_EQ(w()->Button1->Caption(), "Create a Circular Pocket");
    create();
    EXPECT_TRUE(seam().boxes.empty());
    EXPECT_EQ(w()->offsetautomode, 0);
    EXPECT_EQ(w()->circpocketsize, -1.0);

    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(page(Contour));
    EXPECT_EQ(w()->Button1->Caption(), "Create a Pocket Defined by a Closed Contour");
    EXPECT_EQ(w()->EditContPockRngVal->Text(), "1.000");
    ASSERT_NO_FATAL_FAILURE(type(w()->EditContPockRngVal, "0.5"));
    create();
    EXPECT_EQ(w()->contpocketsize, 0.5);
    EXPECT_EQ(w()->offsetautomode, 1);
    EXPECT_EQ(f().StaticText4->Caption(),
              "TIP : 'click on one of the sides of the 1st OBJECT to CREATE a CONTOUR POCKET'");
}

TEST_F(PocketWizard, RevolutionValuesAndTheCloseBoxCopiesOnALathe) {
    lathemode = true;
    f().imperialfunc(&f());
    f().depthofsinglecut = 0.4;
    f().depthofsinglecutfinish = 0.2;
    f().depthofcut = 0.5;
    f().depthofcutfinish = 2.0;
    std::fill(std::begin(f().linkedtomaterial), std::end(f().linkedtomaterial), true);
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(page(Revolution));
    EXPECT_EQ(w()->Button1->Caption(),
              "Create a Surface of Revolution Defined by a Continuous Contour");
    EXPECT_EQ(w()->LabelContRevRough->Caption(), "In Material Depth Per Pass Roughing (in):");
    EXPECT_EQ(w()->EditNumFinishPass->Text(), "2.00");
    EXPECT_EQ(w()->EditOutMatClearContRev->Text(), "0.197");

    struct Case {
        TEdit* edit;
        const char* typed;
        const std::string* message;
    };
    const Case cases[] = {
        {w()->EditDepthRoughContRev, "0", &RoughRefused},
        // 0.43 machine units round to none: one roughing pass at the top would leave the whole
        // stock to the finishing passes. 1.3 units round to one.
        {w()->EditDepthRoughContRev, "0.00003", &RoughRefused},
        {w()->EditDepthRoughContRev, "0.00009", nullptr},
        {w()->EditDepthRoughContRev, "1", nullptr},
        {w()->EditNumFinishPass, "101", &PassesRefused},
        {w()->EditNumFinishPass, "100", nullptr},
        {w()->EditNumFinishPass, "abc", &PassesRefused},
        {w()->EditNumFinishPass, "100", nullptr},
        // The clearance is also the depth every pass carries: at a depth the lathe export takes
        // for a travel (0.000001 cm or less), each pass would go out as a rapid through the part.
        {w()->EditOutMatClearContRev, "0", &ClearanceRefused},
        {w()->EditOutMatClearContRev, "0.0000003", &ClearanceRefused},
        {w()->EditDepthFinishContRev, "0", nullptr},
        {w()->EditOutMatClearContRev, "0.3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        seam().boxes.clear();
        if (!w()->Visible()) {
            // A Create that passed closed the wizard: open it again on the same page.
            ASSERT_NO_FATAL_FAILURE(open());
            ASSERT_NO_FATAL_FAILURE(page(Revolution));
        }
        ASSERT_NO_FATAL_FAILURE(type(c.edit, c.typed));
        create();
        if (c.message != nullptr) {
            EXPECT_EQ(lastMessage(), *c.message);
            EXPECT_TRUE(w()->Visible());
        }
    }
    // The last Create passed: the values stored (lengths from inches, the count as typed) and
    // copied into the main window, the material links cleared, the settings pending.
    EXPECT_FALSE(w()->Visible());
    EXPECT_EQ(w()->offsetautomode, 3);
    EXPECT_NEAR(w()->roughdepthperpass, 2.54, 1e-12);
    EXPECT_EQ(w()->finishpasscount, 100.0);
    EXPECT_EQ(w()->finishdepthperpass, 0.0);
    EXPECT_NEAR(w()->outmatclearance, 0.762, 1e-12);
    EXPECT_NEAR(f().depthofsinglecut, 2.54, 1e-12);
    EXPECT_EQ(f().depthofcutfinish, 100.0);
    EXPECT_NEAR(f().depthofcut, 0.762, 1e-12);
    for (bool linked : f().linkedtomaterial) {
        EXPECT_FALSE(linked);
    }
    // Every material's depth of single cut too, as APPLY stores a typed roughing depth.
    for (double depth : f().materialsinglecut) {
        EXPECT_NEAR(depth, 2.54, 1e-12);
    }

    // The close box copies the stored fields back; text typed since is ignored. Depths linked to
    // the material stay linked, with their material's entries.
    f().depthofsinglecut = 9.0;
    f().depthofcutfinish = 9.0;
    const std::vector<double> linkeddepths = {0.4, 0.2, 2.54, 6.0};
    std::copy(linkeddepths.begin(), linkeddepths.end(), f().materialsinglecut);
    std::fill(std::begin(f().linkedtomaterial), std::end(f().linkedtomaterial), true);
    ASSERT_NO_FATAL_FAILURE(open());
    w()->roughdepthperpass = 0.3;
    w()->finishpasscount = 4.0;
    ASSERT_NO_FATAL_FAILURE(page(Revolution));
    ASSERT_NO_FATAL_FAILURE(type(w()->EditNumFinishPass, "7"));
    w()->widget()->close();
    Application->ProcessMessages();
    EXPECT_FALSE(w()->Visible());
    EXPECT_TRUE(f().Enabled());
    EXPECT_EQ(f().depthofsinglecut, 0.3);
    EXPECT_EQ(f().depthofcutfinish, 4.0);
    EXPECT_TRUE(f().linkedtomaterial[0]);
    EXPECT_EQ(
        std::vector<double>(std::begin(f().materialsinglecut), std::end(f().materialsinglecut)),
        linkeddepths);
}

// Create with the boxes as the opener filled them keeps the held values exactly: the boxes show
// three decimals in the unit shown, so 0.001 cm of roughing showed as 0.000 in and was refused,
// and 0.4 cm came back as 0.39878 cm into the main window's depth per pass.
TEST_F(PocketWizard, UntouchedRevolutionBoxesKeepTheDepthsExactly) {
    lathemode = true;
    const struct {
        bool metric;
        double rough, finish, clearance, passes;
        const char* shown; // the four boxes' texts
    } cases[] = {
        {false, 0.001, 0.4, 1.0, 2.0, "0.000 0.157 0.394 2.00"},
        {true, 2.54 / 16, 0.0254 * 1.25, 0.00254 * 25, 2.005, "0.159 0.032 0.064 2.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        c.metric ? f().metricfunc(&f()) : f().imperialfunc(&f());
        f().depthofsinglecut = c.rough;
        f().depthofsinglecutfinish = c.finish;
        f().depthofcut = c.clearance;
        f().depthofcutfinish = c.passes;
        seam().boxes.clear();
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_NO_FATAL_FAILURE(page(Revolution));
        ASSERT_EQ(w()->EditDepthRoughContRev->Text() + " " + w()->EditDepthFinishContRev->Text() +
                      " " + w()->EditOutMatClearContRev->Text() + " " +
                      w()->EditNumFinishPass->Text(),
                  c.shown);
        create();
        EXPECT_EQ(lastMessage(), "");
        EXPECT_FALSE(w()->Visible());
        EXPECT_EQ(f().depthofsinglecut, c.rough);
        EXPECT_EQ(f().depthofsinglecutfinish, c.finish);
        EXPECT_EQ(f().depthofcut, c.clearance);
        EXPECT_EQ(f().depthofcutfinish, c.passes);
    }
    // A value typed over the shown one is taken as typed.
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(page(Revolution));
    ASSERT_NO_FATAL_FAILURE(type(w()->EditDepthRoughContRev, "0.16"));
    create();
    EXPECT_EQ(f().depthofsinglecut, 0.16);
}

// The same for a pocket size as wide as the tool: 0.4 cm shows as 0.157 in, which came back
// below the tool and was refused.
TEST_F(PocketWizard, AnUntouchedPocketSizeAsWideAsTheToolIsTaken) {
    f().imperialfunc(&f());
    f().drilldiameter = 0.4;
    w()->CheckBoxCircPockRng->Checked = true;
    w()->circpocketsize = 0.4;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(page(Circular));
    ASSERT_EQ(w()->EditCircPockRngVal->Text(), "0.157");
    create();
    EXPECT_EQ(lastMessage(), "");
    EXPECT_EQ(w()->circpocketsize, 0.4);
    EXPECT_EQ(w()->offsetautomode, 0);
}

TEST_F(PocketWizard, WithoutALatheTheRevolutionPageIsDisabledAndTheCloseBoxCopiesNothing) {
    lathemode = false;
    f().depthofcut = 0.4;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_FALSE(w()->RevolutionSheet->Enabled());
    EXPECT_EQ(w()->EditNumFinishPass->Color(), clInactiveCaption);
    w()->outmatclearance = 3.0;
    w()->widget()->close();
    Application->ProcessMessages();
    EXPECT_EQ(f().depthofcut, 0.4);
    EXPECT_TRUE(f().Enabled());
}

TEST_F(PocketWizard, TabSizesAndAutomatic) {
    f().drilldiameter = 0.635;
    f().depthofcut = 0.8;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(page(Tab));
    EXPECT_EQ(w()->Button1->Caption(), "Create a Tab");
    EXPECT_EQ(w()->Label3->Caption(), "width (cm)  :");
    ASSERT_FALSE(w()->CheckBox1->Checked());
    EXPECT_EQ(w()->Edit3->Text(), "0.318");
    EXPECT_EQ(w()->Edit4->Text(), "0.200");

    // A valid width stays stored when the depth is refused.
    ASSERT_NO_FATAL_FAILURE(type(w()->Edit3, "0.5"));
    ASSERT_NO_FATAL_FAILURE(type(w()->Edit4, ""));
    create();
    EXPECT_EQ(lastMessage(), TabRefused);
    EXPECT_EQ(w()->tabwidth, 0.5);
    EXPECT_EQ(w()->tabdepth, 0.2);
    EXPECT_TRUE(w()->Visible());

    // "Automatic": the tool diameter and half the depth shown, the edits skipped by Create.
    click(w()->CheckBox1);
    ASSERT_TRUE(w()->CheckBox1->Checked());
    EXPECT_FALSE(w()->Edit3->Enabled());
    EXPECT_EQ(w()->Edit3->Color(), cl3DLight);
    EXPECT_EQ(w()->Edit3->Text(), "0.635");
    EXPECT_EQ(w()->Edit4->Text(), "0.400");
    seam().boxes.clear();
    create();
    EXPECT_TRUE(seam().boxes.empty());
    EXPECT_EQ(w()->tabwidth, 0.5);
    EXPECT_EQ(w()->tabdepth, 0.2);
    EXPECT_EQ(w()->offsetautomode, 9);
    EXPECT_EQ(f().StaticText4->Caption(),
              "TIP : 'click the point on the OBJECT to CREATE the TAB'");
    ASSERT_NO_FATAL_FAILURE(open());
    click(w()->CheckBox1); // unchecked again for the next test's sake
    EXPECT_EQ(w()->Edit3->Color(), clWhite);
    click(w()->Button2);
}

TEST_F(PocketWizard, TheSelectionModeMustSuitThePage) {
    // The tab page under Select > Window: refused, the wizard closes, nothing is armed.
    f().Window1->Click();
    ASSERT_TRUE(f().winchk);
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(page(Tab));
    create();
    EXPECT_EQ(lastMessage(), PocketModeRefused);
    EXPECT_EQ(seam().beeps, 1);
    EXPECT_FALSE(w()->Visible());
    EXPECT_TRUE(f().Enabled());
    EXPECT_FALSE(f().offsetauto);
    EXPECT_EQ(w()->offsetautomode, -1);

    // The zig-zag page under Select > Window: armed for the zone's first corner.
    seam().boxes.clear();
    f().breakseg = true;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(page(Zone));
    EXPECT_EQ(w()->Button1->Caption(), "Create a Zig-Zag Pocket by Specifying a Zone");
    EXPECT_TRUE(w()->RadioButton1->Checked());
    click(w()->RadioButton5);
    EXPECT_TRUE(w()->RadioButton5->Checked());
    EXPECT_FALSE(w()->RadioButton1->Checked());
    EXPECT_EQ(w()->CheckedZigZagMember(), 5);
    create();
    EXPECT_TRUE(seam().boxes.empty());
    EXPECT_FALSE(w()->Visible());
    EXPECT_EQ(w()->offsetautomode, 2);
    EXPECT_TRUE(f().offsetauto);
    EXPECT_TRUE(f().oriset);
    EXPECT_TRUE(f().copysegsel);
    EXPECT_FALSE(f().drawline);
    EXPECT_FALSE(f().copyseg);
    EXPECT_FALSE(f().breakseg);
    EXPECT_EQ(f().copyobj, -1);
    EXPECT_EQ(f().StaticText4->Caption(),
              "TIP : 'click to place FIRST point of ZIG-ZAG POCKET WINDOW'");

    // The zig-zag page under Select > Segment: refused.
    f().Segment1->Click();
    ASSERT_FALSE(f().winchk);
    ASSERT_NO_FATAL_FAILURE(open());
    create();
    EXPECT_EQ(lastMessage(), ZoneModeRefused);
    EXPECT_FALSE(w()->Visible());
    EXPECT_TRUE(f().Enabled());
}

TEST_F(PocketWizard, ARevolutionCreatedInTheWizardCutsTheProfileClickedAndUndoRestoresIt) {
    lathemode = true;
    ASSERT_NO_FATAL_FAILURE(drawShoulder());
    ASSERT_NO_FATAL_FAILURE(createRevolution());

    ASSERT_NO_FATAL_FAILURE(realClick(398, 100)); // near the end of greatest x
    ASSERT_GT(f().tracecnt, 2);
    EXPECT_EQ(f().objnum, 3 + 3 + f().tracecnt) << "working lines, then the routed passes";
    EXPECT_EQ(RoutObjectArray[0].objtype, ObjPoint);
    EXPECT_EQ(RoutObjectArray[0].x1, ObjectArray[0].x1) << "the passes start at the clicked end";
    EXPECT_EQ(RoutObjectArray[f().tracecnt - 1].objtype, ObjPoint);
    f().UndoClkfunc();
    EXPECT_EQ(f().objnum, 3);
    EXPECT_EQ(f().tracecnt, 0);
    lathemode = false;
}

// The wizard hands its click to the main window, whose Language menu and configuration panel stay
// open to the user: a language chosen there in between leaves the armed step as it was, and the
// click cuts the same passes as without it. (A finishing depth per pass the panel takes, so that
// APPLY refuses nothing.)
TEST_F(PocketWizard, ALanguageChosenBeforeTheRevolutionsClickLeavesItArmedAndItsPassesAlike) {
    lathemode = true;
    struct Way {
        const char* name;
        int language;
        std::function<void()> choose;
    };
    const auto menu = [](TMenuItem* item) {
        return [item] { ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Language1, {item})); };
    };
    const Way ways[] = {
        {"no switch", 0, nullptr},
        {"Language > Francais", 1, menu(f().French1)},
        {"Language > Espanol", 2, menu(f().Spanish1)},
        {"Language > English", 0, menu(f().English1)},
        {"Spanish applied on the configuration panel", 2,
         [] {
             f().OpenConfigurationPanel1->Click();
             Form_ConfigPanel->RadioButton3->Checked = true;
             Form_ConfigPanel->Button2->Click(); // APPLY
             Form_ConfigPanel->Close();
             Application->ProcessMessages();
         }},
    };
    std::vector<ObjectRecord> unswitched;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(drawShoulder());
        ASSERT_NO_FATAL_FAILURE(createRevolution("0.1"));
        const std::string armed = allwindowstest::stateOf(f());
        if (way.choose) {
            ASSERT_NO_FATAL_FAILURE(way.choose());
        }
        ASSERT_EQ(f().languageindex, way.language);
        ASSERT_TRUE(f().Enabled());
        EXPECT_EQ(allwindowstest::stateOf(f()), armed);
        EXPECT_TRUE(f().offsetauto);
        EXPECT_EQ(w()->offsetautomode, 3);

        ASSERT_NO_FATAL_FAILURE(realClick(398, 100));
        ASSERT_GT(f().tracecnt, 2);
        const std::vector<ObjectRecord> passes(RoutObjectArray, RoutObjectArray + f().tracecnt);
        if (way.choose == nullptr) {
            unswitched = passes;
            continue;
        }
        ASSERT_EQ(passes.size(), unswitched.size());
        for (std::size_t i = 0; i < passes.size(); ++i) {
            EXPECT_TRUE(passes[i] == unswitched[i]) << "pass " << i;
        }
    }
    lathemode = false;
}

} // namespace
