// The Machine menu's settings: the standard sheets in both units with their ticks and pixels, the
// openers of the custom work area, drill and depth; the standard drills with the material's depth
// cap and pen width; the 0.40 cm depth with its finish settings and once-per-run notice; the taps
// with both refusals; smoothing and the language items; and the items chosen with real clicks in
// the shown main window's menu, a value typed into the box and Enter.
#include "app/Mivelta1.h"

#include "commands/machine.h"
#include "dialogs/Input_parameter.h"
#include "files/projectcommands.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "settings/C_select.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/files/partfile.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using allwindowstest::AllWindowsTest;
using allwindowstest::setState;
using allwindowstest::slot;
using allwindowstest::stateOf;

const std::string Inch = "\"";
const std::string NoticeTitle = "Take Notice !";

class MachineMenuTest : public AllWindowsTest {
protected:
    static TForm_InputParameter* box() { return Form_InputParameter; }

    static std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const auto& b : seam().boxes) {
            texts.push_back(b.text);
        }
        return texts;
    }

    // Which of the three work items are ticked, as "small large custom" flags.
    static std::string workTicks() {
        return std::string(f().Work12x16->Checked ? "S" : "-") +
               (f().Work24x32->Checked ? "L" : "-") + (f().WorkCustom2->Checked ? "C" : "-");
    }

    static void useImperial() { f().imperialfunc(&f()); }

    // A drawing object of the given depth, as a drawing command leaves it.
    static void objectOfDepth(double depth) {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjLine;
        r.x2 = 5000;
        r.depth = depth;
        ObjectArray[f().objnum++] = r;
    }
};

// ---- work area

TEST_F(MachineMenuTest, TheStandardSheetsInEachUnitWithTheirTicks) {
    struct Case {
        bool metric;
        bool small;
        double width, height;
        const char* ticks;
    };
    const Case cases[] = {
        {true, true, 38.1, 22.2, "S--"},
        {true, false, 58.7, 38.4, "-L-"},
        {false, true, 15.0, 8.75, "S--"},
        {false, false, 23.125, 15.125, "-L-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.metric ? "cm " : "in ") + (c.small ? "small" : "large"));
        c.metric ? f().metricfunc(&f()) : useImperial();
        // A custom size before, to see every tick and the custom caption change.
        f().WorkCustom2->Checked = true;
        f().Work24x32->Checked = false;
        f().WorkCustom2->Caption = "Custom : 10cmx10cm";
        unitconv.pixtomach = unitconv.machtopix = 0.0;
        (c.small ? f().Work12x16 : f().Work24x32)->Click();
        EXPECT_EQ(f().workwidth, c.width);
        EXPECT_EQ(f().workheight, c.height);
        EXPECT_EQ(workTicks(), c.ticks);
        EXPECT_EQ(f().WorkCustom2->Caption(), slot(463));
        EXPECT_DOUBLE_EQ(unitconv.pixtomach, unitconv.unitspercm * f().cmperpixel);
        EXPECT_DOUBLE_EQ(unitconv.machtopix, unitconv.cmperunit * f().pixelspercm);
        // The pixels of the size in cm (the inch sheets times 2.54) at 20 or 19.685 px per cm.
        const double cm = c.metric ? 1.0 : 2.54;
        EXPECT_EQ(f().workpixels.x, int(c.width * cm * f().pixelspercm));
        EXPECT_EQ(f().workpixels.y, int(c.height * cm * f().pixelspercm));
        // Choosing the checked sheet again sets the same size.
        f().workwidth = 1.0;
        (c.small ? f().Work12x16 : f().Work24x32)->Click();
        EXPECT_EQ(f().workwidth, c.width);
        EXPECT_EQ(workTicks(), c.ticks);
    }
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(MachineMenuTest, TheSmallSheetAtZoomTwoKeepsTheViewAndTruncatesThePixels) {
    f().zoom = 2.0;
    f().originx = 12.0;
    f().scrollx = 30;
    f().Work12x16->Click();
    EXPECT_EQ(f().workpixels.x, 1524);
    EXPECT_EQ(f().workpixels.y, 888);
    EXPECT_EQ(f().zoom, 2.0);
    EXPECT_EQ(f().originx, 12.0);
    EXPECT_EQ(f().scrollx, 30);
}

TEST_F(MachineMenuTest, TheCustomWorkOpenerPrefillsTheSizeInTheUnitShown) {
    struct Case {
        bool metric;
        const char* x;
        const char* y;
        const char* label1;
        const char* label2;
    };
    const Case cases[] = {
        {true, "58.7", "38.4", "X(cm):", "Y(cm):"},
        {false, "23.125", "15.125", "X(in):", "Y(in):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label1);
        c.metric ? f().metricfunc(&f()) : useImperial();
        f().Work24x32->Click();
        f().StaticText4->Caption = "TIP : 'before'";
        // Every other mode the box's Continue tests is cleared; the running command is not.
        setState(f(), "scalesel protrusion rotateseg copyseg gcodeoffset drawline");
        f().drillcustomenter = f().depthcutenter = true;
        f().WorkCustom2->Click();
        EXPECT_TRUE(f().workcustomenter);
        EXPECT_FALSE(f().drillcustomenter || f().depthcutenter);
        EXPECT_EQ(stateOf(f()), "drawline");
        EXPECT_EQ(miveltaattribute.savedtiptext, "TIP : 'before'");
        EXPECT_EQ(tipNow(), slot(149));
        EXPECT_TRUE(box()->Visible());
        EXPECT_FALSE(f().Enabled());
        EXPECT_EQ(box()->Edit_X1->Text(), c.x);
        EXPECT_EQ(box()->Edit_X2->Text(), c.y);
        EXPECT_TRUE(box()->Edit_X2->Enabled());
        EXPECT_EQ(box()->Edit_X2->Color(), clWindow);
        EXPECT_EQ(box()->ActiveControl(), box()->Edit_X1);
        EXPECT_EQ(box()->Label1->Caption(), c.label1);
        EXPECT_EQ(box()->Label2->Caption(), c.label2);
        // The ticks wait for an accepted size.
        EXPECT_EQ(workTicks(), "-L-");
        box()->CloseWindowClickedfunc(box());
        EXPECT_EQ(tipNow(), "TIP : 'before'");
        EXPECT_FALSE(f().workcustomenter);
    }
}

// ---- tool and depth

TEST_F(MachineMenuTest, AStandardDrillCapsACustomDepthByMaterial) {
    lathemode = false; // a milling machine's depth of cut
    struct Case {
        int material;
        bool large;
        double cap;
        const char* caption;
    };
    const Case cases[] = {
        {3, false, 2.54, "Depth of Cut : Custom 2.54cm"},
        {3, true, 2.54, "Depth of Cut : Custom 2.54cm"},
        {1, false, 1.4, "Depth of Cut : Custom 1.40cm"},
        {2, true, 1.0, "Depth of Cut : Custom 1.00cm"},
        {5, false, 1.0, "Depth of Cut : Custom 1.00cm"},
        {4, true, 3.0, nullptr}, // other: 6.0, above the depth
        {0, false, 3.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("material " + std::to_string(c.material) + (c.large ? " large" : " small"));
        designattr.materialcode = c.material;
        f().DepthofCut1->Checked = true;
        f().DepthofCut500cm1->Checked = false;
        f().DepthofCut1->Caption = "Depth of Cut : Custom 3.00cm";
        f().depthofcut = 3.0;
        seam().boxes.clear();
        refocusmain = false;
        (c.large ? f().DrillDiameter04763cm1 : f().BiteDremel181)->Click();
        EXPECT_EQ(f().depthofcut, c.cap);
        if (c.caption != nullptr) {
            EXPECT_EQ(f().DepthofCut1->Caption(), c.caption);
            EXPECT_EQ(messages(), std::vector<std::string>{slot(480)});
            EXPECT_EQ(seam().boxes[0].caption, ""); // a plain message
            EXPECT_TRUE(refocusmain);
        } else {
            EXPECT_EQ(f().DepthofCut1->Caption(), "Depth of Cut : Custom 3.00cm");
            EXPECT_TRUE(seam().boxes.empty());
        }
        EXPECT_EQ(f().drilldiameter, c.large ? 0.47625 : 0.3175);
        EXPECT_EQ(f().toolwidthpx, c.large ? 9 : 5);
        EXPECT_EQ(f().BiteDremel181->Checked, !c.large);
        EXPECT_EQ(f().DrillDiameter04763cm1->Checked, c.large);
        EXPECT_FALSE(f().DrillCustom1->Checked);
        EXPECT_EQ(f().DrillCustom1->Caption(), slot(464));
    }
}

TEST_F(MachineMenuTest, AStandardDrillLeavesTheStandardDepthAndAShallowDepthAlone) {
    designattr.materialcode = 1; // plastic, cap 1.4
    // The 0.40 cm depth item checked: even a deep value stays.
    f().depthofcut = 3.0;
    f().BiteDremel181->Click();
    EXPECT_EQ(f().depthofcut, 3.0);
    // The custom item with a depth at the cap.
    f().DepthofCut1->Checked = true;
    f().DepthofCut500cm1->Checked = false;
    f().depthofcut = 1.4;
    f().DrillDiameter04763cm1->Click();
    EXPECT_EQ(f().depthofcut, 1.4);
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(MachineMenuTest, TheCustomDrillAndDepthOpenersPrefillTheBox) {
    designattr.materialcode = 2;
    f().materialsinglecut[1] = 0.2;
    f().drilldiameter = 0.47625;
    f().depthofcut = 0.4;
    struct Case {
        bool metric;
        bool depth;
        const char* x1;
        const char* x2;
        const char* label1;
        const char* label2;
        int tip;
    };
    const Case cases[] = {
        {true, false, "0.47625", "", "Diam.(cm):", "", 152},
        {false, false, "0.18750", "", "Diam.(in):", "", 152},
        {true, true, "0.40000", "0.20000", "Depth(cm):", "Single DOC(cm):", 191},
        {false, true, "0.15748", "0.07874", "Depth(in):", "Single DOC(in):", 191},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label1);
        c.metric ? f().metricfunc(&f()) : useImperial();
        f().StaticText4->Caption = "TIP : 'before'";
        f().workcustomenter = true;
        setState(f(), "scalesel gcodeoffset");
        (c.depth ? f().DepthofCut1 : f().DrillCustom1)->Click();
        EXPECT_EQ(f().drillcustomenter, !c.depth);
        EXPECT_EQ(f().depthcutenter, c.depth);
        EXPECT_FALSE(f().workcustomenter || f().scalesel || f().gcodeoffset);
        EXPECT_EQ(miveltaattribute.savedtiptext, "TIP : 'before'");
        EXPECT_EQ(tipNow(), slot(c.tip));
        EXPECT_EQ(box()->Edit_X1->Text(), c.x1);
        EXPECT_EQ(box()->Edit_X2->Text(), c.x2);
        EXPECT_EQ(box()->Edit_X2->Enabled(), c.depth);
        EXPECT_EQ(box()->Edit_X2->Color(), c.depth ? clWhite : clInactiveCaption);
        EXPECT_EQ(box()->Label1->Caption(), c.label1);
        EXPECT_EQ(box()->Label2->Caption(), c.label2);
        EXPECT_EQ(box()->ActiveControl(), box()->Edit_X1);
        EXPECT_TRUE(box()->Visible());
        EXPECT_FALSE(f().Enabled());
        if (c.depth) {
            EXPECT_TRUE(f().DepthofCut1->Checked);
            EXPECT_FALSE(f().DepthofCut500cm1->Checked);
        }
        box()->CloseWindowClickedfunc(box());
        EXPECT_TRUE(f().Enabled());
    }
}

TEST_F(MachineMenuTest, TheStandardDepthBringsTheFinishSettingsAndTheNoticeOnce) {
    lathemode = false; // a milling machine's finish depth
    designattr.materialcode = 3;
    f().DepthofCut1->Checked = true;
    f().DepthofCut1->Caption = "Depth of Cut : Custom 2.00cm";
    f().depthofcut = 2.0;
    f().depthofsinglecut = 1.0;
    f().depthofcutfinish = f().depthofsinglecutfinish = 9.0;
    seam().QueueBox(IDOK);
    f().DepthofCut500cm1->Click();
    EXPECT_TRUE(f().DepthofCut500cm1->Checked);
    EXPECT_FALSE(f().DepthofCut1->Checked);
    EXPECT_EQ(f().DepthofCut1->Caption(), slot(465));
    EXPECT_EQ(f().depthofcut, 0.4);
    EXPECT_EQ(f().depthofsinglecut, 0.4);
    // Every material's: choosing another material later keeps the 0.40 cm passes.
    for (double depth : f().materialsinglecut) {
        EXPECT_EQ(depth, 0.4);
    }
    EXPECT_FALSE(f().linkedtomaterial[2]);
    EXPECT_FALSE(f().linkedtomaterial[3]);
    EXPECT_FALSE(f().linkedtomaterial[0]); // the user's depth per pass, as one typed
    EXPECT_TRUE(f().linkedtomaterial[1]);  // the linked depth of cut is this item's
    EXPECT_EQ(f().depthofsinglecutfinish, 0.4);
    EXPECT_EQ(f().depthofcutfinish, 0.4); // no objects
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].caption, NoticeTitle);
    EXPECT_EQ(seam().boxes[0].text,
              "The finish cycle depth of cut has been automatically set to the same value as "
              "\nthe maximum objects depth. This implies that there will be no finish "
              "cycle.\n\nIf you would like to have a finish cycle, go to the [Configuration "
              "Panel]\nand set the finish depth of cut to a value less than the maximum objects "
              "depth.");

    // A deeper object makes the finish depth; the notice is not shown again.
    objectOfDepth(1.25);
    f().DepthofCut500cm1->Click();
    EXPECT_EQ(f().depthofcutfinish, 1.25);
    EXPECT_EQ(seam().boxes.size(), 1u);
}

// With the lathe on, the finish depth field holds the lathe's number of finishing passes: neither
// depth command may put a depth there (a deeper object made 3 passes 1.25) nor clear its link.
TEST_F(MachineMenuTest, TheDepthCommandsKeepTheLathesFinishingPasses) {
    const struct {
        const char* command;
        bool linked;
        std::function<void()> choose;
    } cases[] = {
        {"0.40 cm", false, [] { f().DepthofCut500cm1->Click(); }},
        {"0.40 cm, count linked", true, [] { f().DepthofCut500cm1->Click(); }},
        {"custom", false,
         [] {
             f().DepthofCut1->Click();
             box()->Edit_X1->Text = "1.0";
             box()->Edit_X2->Text = "0.3";
             box()->Butn_ContinueClickEventfunc(box());
         }},
    };
    lathemode = true;
    designattr.materialcode = 4;
    objectOfDepth(1.25);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        f().depthofcutfinish = 3.0;
        f().linkedtomaterial[3] = c.linked;
        seam().boxes.clear();
        c.choose();
        EXPECT_EQ(f().depthofcutfinish, 3.0);
        EXPECT_EQ(f().linkedtomaterial[3], c.linked);
        EXPECT_EQ(f().depthofsinglecutfinish, f().depthofsinglecut);
        EXPECT_TRUE(seam().boxes.empty()) << seam().boxes[0].text;
        EXPECT_FALSE(Form_InputParameter->Visible());
    }
    EXPECT_EQ(f().depthofcut, 1.0); // the custom depth was taken
}

// With the lathe on, the depth of cut field holds the lathe's clearance to material: neither a
// standard drill nor the material window's Done may cap it as a milling depth (aluminium made
// 2.0 cm 1.0 cm) or speak of a depth of cut. A milling machine's depth is still capped.
TEST_F(MachineMenuTest, TheDrillsAndTheMaterialWindowKeepTheLathesClearance) {
    const auto materialDone = [](TRadioButton* TForm_DesignSelect::*material) {
        f().MaterialSelection1->Click();
        Application->ProcessMessages();
        (Form_DesignSelect->*material)->Checked = true;
        Form_DesignSelect->Button1->Click();
    };
    const struct {
        const char* what;
        bool lathe;
        int material;
        std::function<void()> choose;
        double want;
    } cases[] = {
        {"small drill, aluminium", true, 2, [] { f().BiteDremel181->Click(); }, 7.0},
        {"large drill, plastic", true, 1, [] { f().DrillDiameter04763cm1->Click(); }, 7.0},
        {"small drill, wood", true, 3, [] { f().BiteDremel181->Click(); }, 7.0},
        {"material window, aluminium", true, 2,
         [&] { materialDone(&TForm_DesignSelect::Aluminium); }, 7.0},
        {"material window, wood", true, 3, [&] { materialDone(&TForm_DesignSelect::Wood); }, 7.0},
        {"material window, other", true, 4, [&] { materialDone(&TForm_DesignSelect::Other); }, 7.0},
        {"milling: small drill, aluminium", false, 2, [] { f().BiteDremel181->Click(); }, 1.0},
        {"milling: material window, aluminium", false, 2,
         [&] { materialDone(&TForm_DesignSelect::Aluminium); }, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lathemode = c.lathe;
        designattr.materialcode = c.material;
        f().DepthofCut1->Checked = true;
        f().DepthofCut500cm1->Checked = false;
        f().DepthofCut1->Caption = "Depth of Cut : Custom 7.00cm";
        f().depthofcut = 7.0;
        f().linkedtomaterial[1] = false;
        seam().boxes.clear();
        c.choose();
        EXPECT_EQ(f().depthofcut, c.want);
        EXPECT_FALSE(f().linkedtomaterial[1]);
        EXPECT_TRUE(f().DepthofCut1->Checked);
        EXPECT_TRUE(f().Enabled());
        if (c.lathe) {
            EXPECT_EQ(f().DepthofCut1->Caption(), "Depth of Cut : Custom 7.00cm");
            EXPECT_TRUE(seam().boxes.empty()) << seam().boxes[0].text;
        } else {
            EXPECT_EQ(f().DepthofCut1->Caption(), "Depth of Cut : Custom 1.00cm");
            EXPECT_EQ(messages(), std::vector<std::string>{slot(480)});
        }
    }
}

// ---- taps

TEST_F(MachineMenuTest, TapsAreRefusedForTheLargeDrillOnSmallThreadsAndInWood) {
    struct Case {
        int tap;
        double drill;
        int material;
        std::vector<int> messages; // slots, in order
    };
    const Case cases[] = {
        {1, 0.47625, 3, {492, 474}}, {5, 0.47625, 1, {}},  {5, 0.47625, 3, {474}},
        {4, 0.47625, 1, {492}},      {11, 0.48, 2, {492}}, {12, 0.4663, 1, {492}},
        {12, 0.3175, 1, {}},         {13, 0.47625, 4, {}}, {18, 0.3175, 3, {474}},
        {10, 0.47625, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tap " + std::to_string(c.tap) + " drill " + std::to_string(c.drill));
        designattr.materialcode = 1;
        f().drilldiameter = 0.3175;
        f().Tap71->Click(); // tap 7 in force before
        ASSERT_EQ(f().tap, 7);
        designattr.materialcode = c.material;
        f().drilldiameter = c.drill;
        seam().boxes.clear();
        refocusmain = false;
        (f().*TapItems[c.tap - 1])->Click();
        std::vector<std::string> expected;
        for (int s : c.messages) {
            expected.push_back(slot(s));
        }
        EXPECT_EQ(messages(), expected);
        EXPECT_EQ(refocusmain, !c.messages.empty());
        const int now = c.messages.empty() ? c.tap : 7;
        EXPECT_EQ(f().tap, now);
        EXPECT_FALSE(f().none1->Checked);
        for (int k = 1; k <= 18; ++k) {
            EXPECT_EQ((f().*TapItems[k - 1])->Checked, k == now) << "Tap #" << k;
        }
    }
    f().none1->Click();
    EXPECT_EQ(f().tap, 0);
    EXPECT_TRUE(f().none1->Checked);
    for (TMenuItem* TForm_Mivelta::*item : TapItems) {
        EXPECT_FALSE((f().*item)->Checked);
    }
}

// ---- smoothing, language, material

TEST_F(MachineMenuTest, SmoothingTogglesAndTheLanguageItemsSetTheIndex) {
    ASSERT_TRUE(f().smoothedges);
    f().SmoothEdges1->Click();
    EXPECT_FALSE(f().smoothedges);
    EXPECT_FALSE(f().SmoothEdges1->Checked);
    f().SmoothEdges1->Click();
    EXPECT_TRUE(f().smoothedges);
    EXPECT_TRUE(f().SmoothEdges1->Checked);

    const std::pair<TMenuItem*, int> languages[] = {
        {f().Spanish1, 2}, {f().French1, 1}, {f().English1, 0}};
    for (const auto& [item, index] : languages) {
        item->Click();
        EXPECT_EQ(f().languageindex, index);
        EXPECT_EQ(f().English1->Checked, index == 0);
        EXPECT_EQ(f().French1->Checked, index == 1);
        EXPECT_EQ(f().Spanish1->Checked, index == 2);
    }
    // None of these ends a running command.
    setState(f(), "drawline oriset");
    f().SmoothEdges1->Click();
    f().French1->Click();
    f().Tap51->Click();
    f().BiteDremel181->Click();
    EXPECT_EQ(stateOf(f()), "drawline oriset");
}

TEST_F(MachineMenuTest, MaterialSelectionShowsTheMaterialWindowOverADisabledMainWindow) {
    f().MaterialSelection1->Click();
    EXPECT_TRUE(Form_DesignSelect->Visible());
    EXPECT_FALSE(f().Enabled());
    TCloseAction action = caHide;
    Form_DesignSelect->OnClose(Form_DesignSelect, action);
    EXPECT_TRUE(f().Enabled());
}

// ---- the project header

// The sheet, smoothing and material are saved with the project: changing one of them alone is a
// change Exit asks about; switching the unit is none.
TEST_F(MachineMenuTest, AHeaderChangeAloneIsAskedAboutBeforeExit) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_FALSE(projectmodifiedcheck(f()));
    f().Imperial1->Click();
    EXPECT_FALSE(projectmodifiedcheck(f())) << "the unit alone";
    f().Metric1->Click();
    EXPECT_FALSE(projectmodifiedcheck(f()));

    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> back;
    };
    const Case cases[] = {
        {"small sheet", [] { f().Work12x16->Click(); }, [] { f().Work24x32->Click(); }},
        {"smoothing", [] { f().SmoothEdges1->Click(); }, [] { f().SmoothEdges1->Click(); }},
        {"material", [] { designattr.materialcode = 1; }, [] { designattr.materialcode = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        seam().boxes.clear();
        seam().QueueBox(IDCANCEL); // the program stays
        f().Exit1Click(&f());
        EXPECT_EQ(messages(), std::vector<std::string>{slot(214)});
        c.back();
        EXPECT_FALSE(projectmodifiedcheck(f()));
    }

    // Unchanged: Exit ends the program without a question.
    seam().boxes.clear();
    try {
        f().Exit1Click(&f());
        ADD_FAILURE() << "the process did not end";
    } catch (const vcl::TestExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_TRUE(seam().boxes.empty());
}

// ---- real clicks in the shown window

class MachineMenuRealEvents : public MachineMenuTest {};

TEST_F(MachineMenuRealEvents, ItemsChosenInTheMenuAndADepthTypedWithEnter) {
    lathemode = false; // a milling machine: the depth brings the finish notice
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    designattr.materialcode = 1;

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Machine1, {f().Work12x16}));
    EXPECT_EQ(f().workwidth, 38.1);
    EXPECT_EQ(workTicks(), "S--");

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Machine1, {f().ThreadHole1, f().Tap51}));
    EXPECT_EQ(f().tap, 5);
    EXPECT_TRUE(f().Tap51->Checked);

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Machine1, {f().DepthofCut1}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box()->widget(), 10000));
    EXPECT_FALSE(f().Enabled());
    // The values typed over the prefilled ones, then Enter in the second edit.
    QTest::keyClick(box()->Edit_X1->widget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box()->Edit_X1->widget(), "1.2");
    QTest::keyClick(box()->Edit_X2->widget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box()->Edit_X2->widget(), "0.3");
    seam().QueueBox(IDOK); // the finish notice
    QTest::keyClick(box()->Edit_X2->widget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] { return !box()->Visible(); }, 10000));
    EXPECT_TRUE(f().Enabled());
    EXPECT_EQ(f().depthofcut, 1.2);
    EXPECT_EQ(f().depthofsinglecut, 0.3);
    EXPECT_EQ(f().DepthofCut1->Caption(), "Depth of Cut : Custom 1.20cm");
    EXPECT_FALSE(f().depthcutenter);
    EXPECT_EQ(seam().boxes.size(), 1u);
}

// A custom drill or depth asked while a copy or a rotation is past its pick: the box's opener
// clears the command's flag, so the command is stepped back first; its working copy does not
// stay in the drawing as an object of its own.
TEST_F(MachineMenuRealEvents, ACustomValueAskedDuringACopyOrRotationLeavesNoWorkingCopy) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    const double scale = 5669.29133858 * 0.05; // machine units per pixel at zoom 1
    struct Case {
        const char* name;
        TMenuItem* TForm_Mivelta::*command;
        TMenuItem* TForm_Mivelta::*value;
    };
    const Case cases[] = {
        {"copy, custom drill", &TForm_Mivelta::Copy1, &TForm_Mivelta::DrillCustom1},
        {"copy, custom depth", &TForm_Mivelta::Copy1, &TForm_Mivelta::DepthofCut1},
        {"rotation, custom drill", &TForm_Mivelta::Rotate1, &TForm_Mivelta::DrillCustom1},
        {"rotation, custom depth", &TForm_Mivelta::Rotate1, &TForm_Mivelta::DepthofCut1},
        {"copy, custom work area", &TForm_Mivelta::Copy1, &TForm_Mivelta::WorkCustom2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectArray[0] = EmptyObjectRecord;
        ObjectArray[0].objtype = ObjLine;
        ObjectArray[0].x1 = RoundHalfAway(220 * scale);
        ObjectArray[0].x2 = RoundHalfAway(280 * scale);
        ObjectArray[0].y1 = ObjectArray[0].y2 = RoundHalfAway(150 * scale);
        ObjectArray[0].depth = f().depthofcut;
        f().objnum = 1;
        drawobject.Undo();
        const ObjectRecord line = ObjectArray[0];

        f().inputtranslation = false;
        f().inputrotation = false;
        (f().*c.command)->Click();
        ASSERT_NO_FATAL_FAILURE(realClick(250, 150));
        ASSERT_EQ(f().objnum, 2) << "the working copy";

        (f().*c.value)->Click();
        ASSERT_TRUE(box()->Visible());
        box()->CloseWindowClickedfunc(box());
        EXPECT_EQ(f().objnum, 1);
        EXPECT_EQ(ObjectArray[0].x1, line.x1);
        EXPECT_EQ(ObjectArray[0].y2, line.y2);
        // Nothing of the command goes on at the next click.
        ASSERT_NO_FATAL_FAILURE(realClick(400, 300));
        EXPECT_EQ(f().objnum, 1);
        WORD key = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &key);
        EXPECT_EQ(f().objnum, 1);
    }
}

// A custom value asked while the protrusion waits for its focus point, or while the automatic
// offset by window does: both take that point through the line step. The box's opener ends the
// protrusion, and the line step must end with it; the offset goes on at its focus step. Neither
// may draw lines at the next clicks.
TEST_F(MachineMenuRealEvents, ACustomValueAskedDuringAFocusClickLeavesNoLineStepArmed) {
    lathemode = false; // a milling machine: a new depth brings the finish notice
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    struct Case {
        const char* name;
        bool window;
        TMenuItem* TForm_Mivelta::*command;
        TMenuItem* TForm_Mivelta::*value;
        const char* after; // the command state once the value is taken
    };
    const Case cases[] = {
        {"protrusion, custom drill", false, &TForm_Mivelta::Protrusion1,
         &TForm_Mivelta::DrillCustom1, ""},
        {"protrusion, custom depth", false, &TForm_Mivelta::Protrusion1,
         &TForm_Mivelta::DepthofCut1, ""},
        {"protrusion by window, custom work area", true, &TForm_Mivelta::Protrusion1,
         &TForm_Mivelta::WorkCustom2, ""},
        {"offset by window, custom drill", true, &TForm_Mivelta::AutomaticContourOffseting1,
         &TForm_Mivelta::DrillCustom1, "drawline copyseg offsetauto oriset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ObjectRecord line = drawOnlyLine();
        (c.window ? f().Window1 : f().Segment1)->Click();
        if (c.command == &TForm_Mivelta::Protrusion1) {
            seam().QueueBox(IDOK); // the protrusion note
        }
        (f().*c.command)->Click();
        if (box()->Visible()) {
            box()->Edit_X1->Text = "90";
            box()->Butn_ContinueClickEventfunc(box());
        }
        ASSERT_TRUE(f().Enabled());

        (f().*c.value)->Click();
        ASSERT_TRUE(box()->Visible());
        if (c.value == &TForm_Mivelta::DepthofCut1) {
            seam().QueueBox(IDOK); // the finish notice of a new depth
        }
        box()->Butn_ContinueClickEventfunc(box());
        ASSERT_FALSE(box()->Visible());
        EXPECT_EQ(stateOf(f()), c.after);
        ASSERT_NO_FATAL_FAILURE(realClick(400, 300));
        ASSERT_NO_FATAL_FAILURE(realClick(450, 320));
        EXPECT_EQ(f().objnum, 1) << stateOf(f());
        EXPECT_EQ(ObjectArray[0].x1, line.x1);
        EXPECT_EQ(ObjectArray[0].y2, line.y2);
        f().Segment1->Click();
        WORD key = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &key);
    }
}

// A custom value asked while a merged part waits to be placed by mouse: the placement shares the
// copy flag, and without it its base-point click would also draw a line. The part is placed as
// before, by its two clicks.
TEST_F(MachineMenuRealEvents, ACustomValueAskedDuringAMergePlacementLeavesThePlacementWhole) {
    lathemode = false; // a milling machine: a new depth brings the finish notice
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ObjectRecord point = EmptyObjectRecord;
    point.objtype = ObjPoint;
    point.x1 = point.x2 = RoundHalfAway(400 * MetricScale);
    point.y1 = point.y2 = RoundHalfAway(300 * MetricScale);
    const std::string part = projecttest::writePart("part.cad", {point}, {}, {});
    for (TMenuItem* TForm_Mivelta::*value :
         {&TForm_Mivelta::DrillCustom1, &TForm_Mivelta::DepthofCut1, &TForm_Mivelta::WorkCustom2}) {
        SCOPED_TRACE((f().*value)->Caption());
        const ObjectRecord line = drawOnlyLine();
        f().inputtranslation = false;
        seam().QueueFile(part);
        seam().QueueBox(IDNO); // after the last rout
        f().Merge1->Click();
        ASSERT_TRUE(f().mergesel);
        ASSERT_EQ(f().objnum, 2);

        (f().*value)->Click();
        ASSERT_TRUE(box()->Visible());
        if (value == &TForm_Mivelta::DepthofCut1) {
            seam().QueueBox(IDOK); // the finish notice of a new depth
        }
        box()->Butn_ContinueClickEventfunc(box());
        ASSERT_FALSE(box()->Visible());

        ASSERT_NO_FATAL_FAILURE(realClick(400, 300)); // the part taken at its point
        ASSERT_NO_FATAL_FAILURE(realClick(420, 320)); // and put down
        EXPECT_FALSE(f().mergesel);
        ASSERT_EQ(f().objnum, 2) << "no line drawn by the placement's clicks";
        EXPECT_EQ(ObjectArray[0], line);
        EXPECT_EQ(ObjectArray[1].objtype, ObjPoint);
        EXPECT_EQ(ObjectArray[1].x1, RoundHalfAway(420 * MetricScale));
        EXPECT_EQ(ObjectArray[1].y1, RoundHalfAway(320 * MetricScale));
    }
}

} // namespace
