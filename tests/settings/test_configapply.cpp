// APPLY of the configuration panel: a table of entries typed in cm and inches with the settings,
// menu ticks and captions, edit colours and boxes each gives; a text that is no number refused
// like any invalid entry while the rest of the run is applied; a plain APPLY after the shipped
// start changing nothing (the standard sheet in inches included); the default-size boxes taken
// at APPLY; the machine options ticked on the panel and applied, and the slowest feed rates it
// takes, reach the G-code that rs274 runs.
#include "settings/Configuration.h"

#include "dialogs/Input_parameter.h"
#include "dialogs/Pocket.h"
#include "model/objectrecord.h"
#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "settings/configfile.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/interaction/routingcheck.h"
#include "tests/settings/configfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using configtest::ConfigPanelTest;
using configtest::Current;
using configtest::Inch;
using configtest::Pending;
using configtest::settingsSnapshot;
using configtest::statusOf;

const std::string InvalidWarning =
    "User input(s) invalid entry or out of range value. The invalid input(s) are shown in red. "
    "The invalid input(s) will not be applied. Please correct the invalid input(s) and click "
    "[APPLY] again.";
const std::string FinishWarning =
    "The {Finish Depth of Cut} must be greater \nthan the {Depth of Cut Per Pass : Roughing}.";

const std::string& slot(int k) {
    return miveltaattribute.UiTextTable[k];
}

std::string colourOf(const TEdit* e) {
    return e->Color() == clRed ? "red" : e->Color() == clWhite ? "white" : "other";
}

// The Machine menu's work, tool and depth items: ticks and captions (but the custom depth's,
// which the 0.40 cm item's tick gives the text table's caption).
std::string menuSnapshot(const TForm_Mivelta& f) {
    std::ostringstream out;
    for (const TMenuItem* item : {f.Work12x16, f.Work24x32, f.WorkCustom2, f.BiteDremel181,
                                  f.DrillDiameter04763cm1, f.DrillCustom1, f.DepthofCut500cm1}) {
        out << item->Checked() << item->Caption() << "|";
    }
    return out.str() + (f.DepthofCut1->Checked() ? "1" : "0");
}

class ConfigApplyTest : public ConfigPanelTest {
protected:
    // The shipped milling start in cm and a square of four lines routed by a click.
    static void routedSquareMilled() {
        lathemode = false;
        readShippedSettings(true);
        for (const auto& [x1, y1, x2, y2] : {std::array<int, 4>{100, 100, 200, 100},
                                             {200, 100, 200, 200},
                                             {200, 200, 100, 200},
                                             {100, 200, 100, 100}}) {
            ASSERT_TRUE(AppendDrawingObject(routingtest::lineAt(x1, y1, x2, y2)));
        }
        ASSERT_NO_FATAL_FAILURE(routByClick(150, 100));
        ASSERT_EQ(f().tracecnt, 4);
    }
    // The shipped start in the unit chosen, lathemode as given, and the panel open.
    void start(bool metric, bool lathe) {
        lathemode = lathe;
        readShippedSettings(metric);
        open();
    }
    // APPLY with every box it shows answered; the texts of those boxes.
    std::vector<std::string> apply(size_t expectedboxes) {
        const size_t before = seam().boxes.size();
        for (size_t i = 0; i < expectedboxes; ++i) {
            seam().QueueBox(IDOK);
        }
        panel()->Button2->Click();
        std::vector<std::string> texts;
        for (size_t i = before; i < seam().boxes.size(); ++i) {
            texts.push_back(seam().boxes[i].text);
        }
        return texts;
    }
};

// ---- the table

struct ApplyCase {
    const char* name;
    bool metric;
    bool lathe;
    std::function<void(TForm_ConfigPanel&)> type;
    std::vector<std::string> boxes;
    std::function<void(TForm_Mivelta&, TForm_ConfigPanel&)> check;
};

void customTool(TForm_ConfigPanel& p, const std::string& text) {
    p.RadioButton8->Checked = true;
    p.Edit3->Text = text;
}

void unlinked(TCheckBox* box, TEdit* edit, const std::string& text) {
    box->Checked = false;
    edit->Text = text;
}

TEST_F(ConfigApplyTest, EntriesInCentimetresAndInchesGiveTheirSettingsTicksAndMarks) {
    const std::vector<std::string> none;
    const std::vector<std::string> warning = {InvalidWarning};
    const std::vector<ApplyCase> cases = {
        {"the small sheet in cm", true, false,
         [](TForm_ConfigPanel& p) {
             p.EditWidth->Text = "38.1";
             p.EditHeight->Text = "22.2";
         },
         none,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.workwidth, 38.1);
             EXPECT_EQ(f.workheight, 22.2);
             EXPECT_TRUE(f.Work12x16->Checked());
             EXPECT_FALSE(f.Work24x32->Checked());
             EXPECT_FALSE(f.WorkCustom2->Checked());
             EXPECT_EQ(f.WorkCustom2->Caption(), slot(462));
             EXPECT_EQ(colourOf(p.EditWidth), "white");
         }},
        {"15.0 by 8.75 in is no standard sheet", false, false,
         [](TForm_ConfigPanel& p) {
             p.EditWidth->Text = "15.0";
             p.EditHeight->Text = "8.75";
         },
         none,
         [](TForm_Mivelta& f, TForm_ConfigPanel&) {
             EXPECT_EQ(f.workwidth, 15.0);
             EXPECT_EQ(f.workheight, 8.75);
             EXPECT_FALSE(f.Work12x16->Checked());
             EXPECT_TRUE(f.WorkCustom2->Checked());
             EXPECT_EQ(f.WorkCustom2->Caption(), "Custom : 15.0" + Inch + "x8.75" + Inch);
         }},
        {"50 by 30 cm", true, false,
         [](TForm_ConfigPanel& p) {
             p.EditWidth->Text = "50";
             p.EditHeight->Text = "30";
         },
         none,
         [](TForm_Mivelta& f, TForm_ConfigPanel&) {
             EXPECT_EQ(f.workpixels.x, 1000);
             EXPECT_TRUE(f.WorkCustom2->Checked());
             EXPECT_EQ(f.WorkCustom2->Caption(), "Custom : 50cmx30cm");
         }},
        // A project records the size in cm with six decimals and no reader opens a sheet of
        // 0.000000: such a size is refused as one of 0 is.
        {"sizes a project would record as 0.000000 cm", true, false,
         [](TForm_ConfigPanel& p) {
             p.EditWidth->Text = "0.0000005";
             p.EditHeight->Text = "0.0000006";
         },
         warning,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.workwidth, 58.7);
             EXPECT_EQ(f.workheight, 38.4);
             EXPECT_EQ(colourOf(p.EditWidth), "red");
             EXPECT_NE(colourOf(p.EditHeight), "red");
         }},
        {"an inch size a project would record as 0.000000 cm", false, false,
         [](TForm_ConfigPanel& p) {
             p.EditWidth->Text = "0.0000002"; // 0.000000508 cm
             p.EditHeight->Text = "0.0000001";
         },
         warning,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_DOUBLE_EQ(f.workheight * 2.54, 38.4);
             EXPECT_NE(colourOf(p.EditWidth), "red");
             EXPECT_EQ(colourOf(p.EditHeight), "red");
         }},
        {"the smallest sizes a project records as 0.000001 cm", true, false,
         [](TForm_ConfigPanel& p) {
             p.EditWidth->Text = "0.0000006";
             p.EditHeight->Text = "0.0000006";
         },
         none,
         [](TForm_Mivelta& f, TForm_ConfigPanel&) {
             EXPECT_EQ(f.workwidth, 0.0000006);
             EXPECT_EQ(f.workheight, 0.0000006);
             EXPECT_TRUE(f.WorkCustom2->Checked());
         }},
        {"a width of 0 and one beyond the machine's range", true, false,
         [](TForm_ConfigPanel& p) {
             p.EditWidth->Text = "0";
             p.EditHeight->Text = "1e9";
             p.Edit13->Text = "20"; // a later step, still applied
         },
         warning,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.workwidth, 58.7);
             EXPECT_EQ(f.workheight, 38.4);
             EXPECT_EQ(colourOf(p.EditWidth), "red");
             EXPECT_EQ(colourOf(p.EditHeight), "red");
             EXPECT_EQ(f.wheelincrement, 20);
         }},
        {"a finish depth of 0.3 below passes of 0.4",
         true,
         false,
         [](TForm_ConfigPanel& p) {
             unlinked(p.CheckBox3, p.Edit5, "0.4");
             unlinked(p.CheckBox1, p.Edit2, "0.3");
         },
         {FinishWarning, InvalidWarning},
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.depthofcutfinish, 0.4);
             EXPECT_FALSE(f.linkedtomaterial[3]);
             EXPECT_EQ(colourOf(p.Edit2), "red");
         }},
        {"a finish depth of 0.3995 is within the allowance", true, false,
         [](TForm_ConfigPanel& p) {
             unlinked(p.CheckBox3, p.Edit5, "0.4");
             unlinked(p.CheckBox1, p.Edit2, "0.3995");
         },
         none,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.depthofcutfinish, 0.3995);
             EXPECT_EQ(colourOf(p.Edit2), "white");
         }},
        {"a finish depth in inches is stored in cm", false, false,
         [](TForm_ConfigPanel& p) { unlinked(p.CheckBox1, p.Edit2, "0.5"); }, none,
         [](TForm_Mivelta& f, TForm_ConfigPanel&) { EXPECT_EQ(f.depthofcutfinish, 1.27); }},
        {"no finish passes on the lathe", true, true,
         [](TForm_ConfigPanel& p) {
             p.Edit28->Text = "0"; // the lathe page's twin of the finish depth
         },
         none,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.depthofcutfinish, 0.0);
             EXPECT_FALSE(f.linkedtomaterial[3]);
             EXPECT_EQ(colourOf(p.Edit2), "white");
         }},
        {"a depth per pass of 0", true, false,
         [](TForm_ConfigPanel& p) { unlinked(p.CheckBox3, p.Edit5, "0"); }, warning,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.depthofsinglecut, 0.4);
             EXPECT_EQ(f.materialsinglecut[1], 0.2);
             EXPECT_EQ(colourOf(p.Edit5), "red");
         }},
        {"a finishing depth per pass below 0.0004 in", false, false,
         [](TForm_ConfigPanel& p) { unlinked(p.CheckBox8, p.Edit6, "0.0003"); }, warning,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.depthofsinglecutfinish, 0.4);
             EXPECT_EQ(colourOf(p.Edit6), "red");
         }},
        {"a typed depth per pass is every material's", false, false,
         [](TForm_ConfigPanel& p) { unlinked(p.CheckBox3, p.Edit5, "0.1"); }, none,
         [](TForm_Mivelta& f, TForm_ConfigPanel&) {
             for (double depth : f.materialsinglecut) {
                 EXPECT_EQ(depth, 0.254);
             }
             EXPECT_EQ(f.depthofsinglecut, 0.254);
         }},
        {"a typed depth of cut ticks the custom item", true, false,
         [](TForm_ConfigPanel& p) { unlinked(p.CheckBox2, p.Edit4, "1.25"); }, none,
         [](TForm_Mivelta& f, TForm_ConfigPanel&) {
             EXPECT_EQ(f.depthofcut, 1.25);
             EXPECT_TRUE(f.DepthofCut1->Checked());
             EXPECT_FALSE(f.DepthofCut500cm1->Checked());
             EXPECT_EQ(f.DepthofCut1->Caption(), slot(433) + "1.2500cm");
         }},
        {"tools of 0.0025 cm and 26 cm", true, false,
         [](TForm_ConfigPanel& p) { customTool(p, "0.0025"); }, none,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.drilldiameter, 0.0025);
             EXPECT_TRUE(f.DrillCustom1->Checked());
             EXPECT_FALSE(f.BiteDremel181->Checked());
             EXPECT_EQ(f.DrillCustom1->Caption(), slot(432) + "0.00250000cm");
             customTool(p, "26");
             seam().boxes.clear();
             p.Button2->Click();
             EXPECT_EQ(f.drilldiameter, 26.0);
             EXPECT_TRUE(seam().boxes.empty());
         }},
        {"a tool of 0.0024 cm", true, false, [](TForm_ConfigPanel& p) { customTool(p, "0.0024"); },
         warning,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.drilldiameter, 0.3175);
             EXPECT_TRUE(f.BiteDremel181->Checked());
             EXPECT_EQ(colourOf(p.Edit3), "red");
         }},
        {"a tool of 26.01 cm", true, false, [](TForm_ConfigPanel& p) { customTool(p, "26.01"); },
         warning,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.drilldiameter, 0.3175);
             EXPECT_EQ(colourOf(p.Edit3), "red");
         }},
        {"a tool of 0.02 cm is drawn one pixel wide", true, false,
         [](TForm_ConfigPanel& p) { customTool(p, "0.02"); }, none,
         [](TForm_Mivelta& f, TForm_ConfigPanel&) {
             EXPECT_EQ(f.drilldiameter, 0.02);
             EXPECT_EQ(f.toolwidthpx, 1);
         }},
        {"the second standard tool in inches", false, false,
         [](TForm_ConfigPanel& p) { p.RadioButton9->Checked = true; }, none,
         [](TForm_Mivelta& f, TForm_ConfigPanel&) {
             EXPECT_EQ(f.drilldiameter, 0.47625);
             EXPECT_EQ(f.toolwidthpx, 9);
             EXPECT_TRUE(f.DrillDiameter04763cm1->Checked());
             EXPECT_EQ(f.DrillCustom1->Caption(), slot(464));
         }},
        {"a parabola step of 0.004 in", false, false,
         [](TForm_ConfigPanel& p) { p.Edit17->Text = "0.004"; }, none,
         [](TForm_Mivelta& f, TForm_ConfigPanel&) { EXPECT_EQ(f.parabolastep, 58); }},
        {"a parabola step of 0.01 cm", true, false,
         [](TForm_ConfigPanel& p) { p.Edit17->Text = "0.01"; }, none,
         [](TForm_Mivelta& f, TForm_ConfigPanel&) { EXPECT_EQ(f.parabolastep, 57); }},
        {"a wheel increment of 0.5 scrolls", true, false,
         [](TForm_ConfigPanel& p) { p.Edit13->Text = "0.5"; }, none,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.wheelincrement, 1);
             EXPECT_EQ(p.Edit13->Text(), "1");
         }},
        {"replaced tolerances", true, false,
         [](TForm_ConfigPanel& p) {
             p.Edit12->Text = "0.05";
             p.Edit14->Text = "2";
             p.Edit16->Text = "25";
             p.Edit13->Text = "150";
         },
         none,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.ellipsedelta, 0.1);
             EXPECT_EQ(f.tracewidthcanvas, 1.0);
             EXPECT_EQ(f.arrowlength, 8);
             EXPECT_EQ(f.wheelincrement, 100);
             EXPECT_EQ(p.Edit12->Text() + p.Edit14->Text() + p.Edit16->Text() + p.Edit13->Text(),
                       "0.11.08100");
         }},
        {"rates and spindle in inches", false, false,
         [](TForm_ConfigPanel& p) {
             unlinked(p.CheckBox14, p.Edit9, "35");
             p.Edit11->Text = "-24000.9";
             p.Edit7->Text = "0.25";
         },
         none,
         [](TForm_Mivelta& f, TForm_ConfigPanel&) {
             EXPECT_EQ(f.cuttingrate, 35 * 2.54);
             EXPECT_EQ(f.rapidrate, -1.0);
             EXPECT_EQ(f.spindlerpm, -24000);
             EXPECT_EQ(f.clearance, 0.635);
         }},
        // A feed word has six decimals: in inches a rate below a millionth of an inch per minute
        // would be written F0, which the controller refuses. The unit may change after APPLY,
        // so such a rate is refused in cm too. 0 writes no word at all.
        {"rates too slow for a feed word in inches, typed in cm", true, false,
         [](TForm_ConfigPanel& p) {
             unlinked(p.CheckBox13, p.Edit8, "0.00000254"); // 0.000001 in
             unlinked(p.CheckBox14, p.Edit9, "0.000002");   // 0.00000079 in
             unlinked(p.CheckBox15, p.Edit10, "0");
         },
         warning,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.rapidrate, 0.00000254);
             EXPECT_EQ(colourOf(p.Edit8), "white");
             EXPECT_EQ(f.cuttingrate, -1.0);
             EXPECT_EQ(colourOf(p.Edit9), "red");
             EXPECT_EQ(f.downcutrate, 0.0);
             EXPECT_EQ(colourOf(p.Edit10), "white");
         }},
        {"the slowest rate in inches and one below it", false, false,
         [](TForm_ConfigPanel& p) {
             unlinked(p.CheckBox14, p.Edit9, "0.000001");
             unlinked(p.CheckBox15, p.Edit10, "0.0000009");
         },
         warning,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.cuttingrate, 0.000001 * 2.54);
             EXPECT_EQ(colourOf(p.Edit9), "white");
             EXPECT_EQ(f.downcutrate, -1.0);
             EXPECT_EQ(colourOf(p.Edit10), "red");
         }},
        {"a spindle beyond a million turns", true, false,
         [](TForm_ConfigPanel& p) { p.Edit11->Text = "1000001"; }, warning,
         [](TForm_Mivelta& f, TForm_ConfigPanel& p) {
             EXPECT_EQ(f.spindlerpm, 600);
             EXPECT_EQ(colourOf(p.Edit11), "red");
         }},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        seam().boxes.clear();
        start(c.metric, c.lathe);
        c.type(*panel());
        const std::vector<std::string> boxes = apply(c.boxes.size());
        EXPECT_EQ(boxes, c.boxes);
        c.check(f(), *panel());
        EXPECT_EQ(statusOf(panel()->Label34), c.boxes.empty() ? Current : Pending);
        EXPECT_TRUE(panel()->Visible());
        panel()->Close();
    }
}

// ---- a text that is no number

TEST_F(ConfigApplyTest, ATextThatIsNoNumberIsRefusedInRedAndEveryOtherStepIsApplied) {
    for (const char* text : {"abc", "nan", " ", "1,5"}) {
        SCOPED_TRACE(text);
        seam().boxes.clear();
        start(true, false);
        TForm_ConfigPanel* p = panel();
        p->RadioButton4->Checked = true; // the unit, before the refused rate
        unlinked(p->CheckBox13, p->Edit8, text);
        unlinked(p->CheckBox14, p->Edit9, "20"); // after it, in the same step
        p->CheckBox9->Checked = false;
        p->Edit13->Text = "30";
        p->RadioButton34->Checked = true;
        p->Edit16->Text = "12";
        EXPECT_EQ(apply(1), std::vector<std::string>{InvalidWarning});
        EXPECT_TRUE(unitconv.imperial);
        EXPECT_EQ(colourOf(p->Edit8), "red");
        EXPECT_EQ(f().rapidrate, -1.0);
        EXPECT_EQ(f().cuttingrate, 50.8);
        EXPECT_FALSE(f().issuelinenumbers);
        EXPECT_EQ(f().wheelincrement, 30);
        EXPECT_EQ(f().canvascolor, 1);
        EXPECT_EQ(f().arrowlength, 12);
        EXPECT_EQ(statusOf(p->Label34), Pending);
        EXPECT_EQ(p->Label35->Caption(),
                  "(Current settings will be saved and applied when the program is started.)");
        p->Close();
        f().metricfunc(&f());
    }
}

// ---- a plain APPLY

TEST_F(ConfigApplyTest, APlainApplyAfterTheShippedStartChangesNoSetting) {
    for (const bool lathe : {false, true}) {
        for (const bool metric : {true, false}) {
            SCOPED_TRACE(std::string(lathe ? "lathe " : "mill ") + (metric ? "cm" : "in"));
            seam().boxes.clear();
            lathemode = lathe;
            readShippedSettings(metric);
            const std::string settings = settingsSnapshot(f());
            const std::string menus = menuSnapshot(f());
            open();
            EXPECT_TRUE(apply(0).empty());
            EXPECT_EQ(settingsSnapshot(f()), settings);
            EXPECT_EQ(menuSnapshot(f()), menus);
            EXPECT_EQ(f().DepthofCut1->Caption(), slot(465));
            EXPECT_EQ(statusOf(panel()->Label34), Current);
            panel()->Close();
        }
    }
    // The large sheet in its own inch size stays that size, ticked, though the panel shows it
    // with one decimal; so do a custom tool, depth and rate in inches.
    lathemode = false;
    readShippedSettings(false);
    f().Work24x32Click(f().Work24x32);
    ASSERT_EQ(f().workwidth, 23.125);
    f().drilldiameter = 0.3;
    f().linkedtomaterial[1] = false;
    f().depthofcut = 0.7;
    f().cuttingrate = 100.0;
    f().clearance = 0.15875;
    const std::string settings = settingsSnapshot(f());
    open();
    EXPECT_EQ(panel()->EditWidth->Text() + " " + panel()->EditHeight->Text(), "23.1 15.1");
    EXPECT_TRUE(apply(0).empty());
    EXPECT_EQ(f().workwidth, 23.125);
    EXPECT_EQ(f().workheight, 15.125);
    EXPECT_TRUE(f().Work24x32->Checked());
    EXPECT_FALSE(f().WorkCustom2->Checked());
    f().inputdiameter = 0.0; // the scratch field of the custom tool
    EXPECT_EQ(settingsSnapshot(f()), settings);
}

// ---- a refused depth per pass

// The link decides every material's depth per pass: a refused entry, which the warning says is
// not applied, leaves the depths linked, and neither a later APPLY nor SAVE makes one depth of
// them all.
TEST_F(ConfigApplyTest, ARefusedDepthPerPassLeavesTheDepthsLinkedToTheMaterial) {
    const double linked[4] = {0.4, 0.2, 2.54, 6.0};
    for (const char* text : {"-0.2", "", "0.0001", "abc"}) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        seam().boxes.clear();
        start(true, false);
        ASSERT_TRUE(f().linkedtomaterial[0]);
        TForm_ConfigPanel* p = panel();
        unlinked(p->CheckBox3, p->Edit5, text);
        EXPECT_EQ(apply(1), std::vector<std::string>{InvalidWarning});
        EXPECT_EQ(colourOf(p->Edit5), "red");
        EXPECT_TRUE(f().linkedtomaterial[0]);
        p->Close();

        open();
        EXPECT_TRUE(p->CheckBox3->Checked());
        EXPECT_TRUE(apply(0).empty());
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(f().materialsinglecut[k], linked[k]) << "material " << k;
        }
        const std::string file = ConfigFileText(f(), false);
        std::istringstream lines(file);
        std::string line;
        for (int k = 0; k <= 5; ++k) {
            std::getline(lines, line);
        }
        EXPECT_EQ(line.substr(0, line.find(' ')), "-1");
        p->Close();
    }
}

// ---- an untouched depth per pass

// The custom depth of the Machine menu gives every material its depth per pass, as a depth typed in
// the panel does: a cost estimate on another material then holds that same depth in the depth per
// pass the panel shows, and APPLY with the shown depth untouched keeps it for every material, so
// no material gets its linked depth back (aluminium's 0.2 cm, or wood's 2.54 cm, against which the
// finish depth of 1 cm would be refused).
TEST_F(ConfigApplyTest, AnUntouchedDepthPerPassKeepsTheMenusDepthForEveryMaterial) {
    const double linked[4] = {0.4, 0.2, 2.54, 6.0};
    for (const int costed : {2, 3}) {
        SCOPED_TRACE("costed on material " + std::to_string(costed));
        lathemode = false;
        readShippedSettings(true);
        // The material depths as the program starts (the file links them, leaving them as held).
        std::copy(std::begin(linked), std::end(linked), f().materialsinglecut);
        designattr.materialcode = 1;
        f().depthnoticeshown = false;
        TForm_InputParameter* box = Form_InputParameter;
        f().DepthofCut1->Click();
        box->Edit_X1->Text = "1.0";
        box->Edit_X2->Text = "0.3";
        seam().QueueBox(IDOK); // the finish notice
        box->Butn_ContinueClickEventfunc(box);
        seam().boxes.clear();
        ASSERT_FALSE(f().linkedtomaterial[0]);
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(f().materialsinglecut[k], 0.3) << "material " << k;
        }
        designattr.materialcode = costed;
        ObjectRecord cut = EmptyObjectRecord;
        cut.objtype = ObjLine;
        cut.x2 = 5669;
        cut.depth = 0.4;
        f().ComputeCostfunc(&f(), &cut, 1, false);
        EXPECT_EQ(f().depthofsinglecut, 0.3);

        open();
        EXPECT_EQ(panel()->Edit5->Text(), "0.3000");
        panel()->Edit11->Text = "18000"; // the change the user came for
        EXPECT_TRUE(apply(0).empty());
        EXPECT_EQ(f().spindlerpm, 18000);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(f().materialsinglecut[k], 0.3) << "material " << k;
        }
        EXPECT_FALSE(f().linkedtomaterial[0]);
        // Typed, the depth is every material's.
        panel()->Edit5->Text = "0.25";
        panel()->CheckBox1->Checked = true;
        EXPECT_TRUE(apply(0).empty());
        for (double depth : f().materialsinglecut) {
            EXPECT_EQ(depth, 0.25);
        }
        panel()->Close();
    }
}

// ---- the lathe's finishing depth per pass

// On a lathe the revolution page takes a finishing depth per pass of 0 (no finish cycle), which
// the panel shows as 0.0000 on the lathe page and its milling twin. APPLY takes it, untouched or
// typed, instead of marking both red under the invalid-input warning at every APPLY; the lathe's
// other values stay as the page set them. A milling finish pass still needs a depth to step by.
TEST_F(ConfigApplyTest, ALathesFinishingDepthPerPassOfZeroIsTaken) {
    const struct {
        const char* what;
        bool lathe;
        bool metric;
        const char* typed; // on the page the user sees; nullptr: untouched
        bool taken;
    } cases[] = {
        {"lathe, untouched", true, true, nullptr, true},
        {"lathe in inches, untouched", true, false, nullptr, true},
        {"lathe, 0 typed", true, true, "0", true},
        {"lathe, below 0", true, true, "-0.1", false},
        {"milling, 0 typed", false, true, "0", false},
        {"milling, 0.0009 typed", false, true, "0.0009", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seam().boxes.clear();
        start(c.metric, c.lathe);
        panel()->Close();
        if (c.lathe) {
            // The revolution page: roughing 0.3, finishing 0 per pass, no finish pass, 0.7 clear.
            TForm_Pocket* w = Form_Pocket;
            f().Pocket1->Click();
            w->PocketPageControl->ActivePageIndex = 3;
            w->EditDepthRoughContRev->Text = c.metric ? "0.3" : "0.118";
            w->EditDepthFinishContRev->Text = "0";
            w->EditNumFinishPass->Text = "0";
            w->EditOutMatClearContRev->Text = c.metric ? "0.7" : "0.276";
            w->Button1->Click();
            ASSERT_FALSE(w->Visible());
            ASSERT_EQ(f().depthofsinglecutfinish, 0.0);
            open();
            const std::string zero = c.metric ? "0.0000" : "0.00000";
            EXPECT_EQ(panel()->Edit22->Text(), zero);
            EXPECT_EQ(panel()->Edit6->Text(), zero);
            if (c.typed != nullptr) {
                panel()->Edit22->Text = c.typed;
            }
        } else {
            f().depthofsinglecutfinish = 0.4; // as the shipped start holds it
            open();
            unlinked(panel()->CheckBox8, panel()->Edit6, c.typed);
        }
        const std::string settings = settingsSnapshot(f());
        const std::vector<std::string> warned =
            c.taken ? std::vector<std::string>{} : std::vector<std::string>{InvalidWarning};
        EXPECT_EQ(apply(warned.size()), warned);
        EXPECT_EQ(colourOf(panel()->Edit6), c.taken ? "white" : "red");
        EXPECT_EQ(statusOf(panel()->Label34), c.taken ? Current : Pending);
        if (c.lathe) {
            EXPECT_EQ(colourOf(panel()->Edit22), c.taken ? "white" : "red");
            EXPECT_EQ(f().depthofsinglecutfinish, 0.0);
            EXPECT_EQ(f().depthofcutfinish, 0.0);
            EXPECT_NEAR(f().depthofsinglecut, 0.3, 0.002);
            EXPECT_NEAR(f().depthofcut, 0.7, 0.002);
            EXPECT_FALSE(f().linkedtomaterial[2]);
            if (c.typed == nullptr) {
                EXPECT_EQ(settingsSnapshot(f()), settings);
            }
        } else {
            EXPECT_EQ(f().depthofsinglecutfinish, 0.4);
        }
        panel()->Close();
    }
}

// On the lathe the depth of cut is the clearance to material that every drawn object and every
// pass carries; at a travel depth the lathe export writes each of them as a rapid move through
// the part. Typed on the lathe page, such a clearance is refused in red on both twins; the depth
// in force stays. In milling a depth of cut of 0 is still an entry.
TEST_F(ConfigApplyTest, ALathesClearanceTheLatheExportTakesForATravelIsRefused) {
    const struct {
        const char* typed;
        bool lathe;
        bool metric;
        bool taken;
        double depth; // cm, when taken
    } cases[] = {
        {"0", true, true, false, 0.0},          {"0.000001", true, true, false, 0.0},
        {"0.00001", true, true, true, 0.00001}, {"0.7", true, true, true, 0.7},
        {"0", true, false, false, 0.0},         {"0.0000003", true, false, false, 0.0},
        {"0.25", true, false, true, 0.635},     {"0", false, true, true, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.lathe ? " lathe" : " milling") +
                     (c.metric ? " cm" : " in"));
        seam().boxes.clear();
        start(c.metric, c.lathe);
        const double before = f().depthofcut;
        if (c.lathe) {
            panel()->Edit27->Text = c.typed; // its change handler gives Edit4 the text
            ASSERT_EQ(panel()->Edit4->Text(), c.typed);
        } else {
            unlinked(panel()->CheckBox2, panel()->Edit4, c.typed);
        }
        const std::vector<std::string> warned =
            c.taken ? std::vector<std::string>{} : std::vector<std::string>{InvalidWarning};
        EXPECT_EQ(apply(warned.size()), warned);
        EXPECT_EQ(colourOf(panel()->Edit4), c.taken ? "white" : "red");
        if (c.lathe) {
            EXPECT_EQ(colourOf(panel()->Edit27), c.taken ? "white" : "red");
        }
        EXPECT_EQ(statusOf(panel()->Label34), c.taken ? Current : Pending);
        if (c.taken) {
            EXPECT_NEAR(f().depthofcut, c.depth, 1e-9);
        } else {
            EXPECT_EQ(f().depthofcut, before);
            EXPECT_GT(f().depthofcut, 0.000001);
        }
        panel()->Close();
    }
}

// The least depth per pass the panel takes, 0.001 cm, shows in inches as 0.00039, just below the
// 0.0004 in that a typed inch depth must reach. Left as shown, after the panel's unit button, it
// is the depth in force: APPLY keeps it instead of marking it red under the invalid-input warning
// at every APPLY. Typed, the inch bound still holds.
TEST_F(ConfigApplyTest, TheLeastDepthPerPassShownInTheOtherUnitIsKept) {
    const struct {
        const char* what;
        const char* typed; // in inches after the unit button; nullptr: untouched
        bool taken;
    } cases[] = {
        {"untouched", nullptr, true},
        {"0.00038 typed", "0.00038", false},
        {"0.0004 typed", "0.0004", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seam().boxes.clear();
        start(true, false);
        TForm_ConfigPanel* p = panel();
        unlinked(p->CheckBox3, p->Edit5, "0.001");
        unlinked(p->CheckBox8, p->Edit6, "0.001");
        ASSERT_EQ(apply(0), std::vector<std::string>{});
        ASSERT_EQ(f().depthofsinglecut, 0.001);
        ASSERT_EQ(f().depthofsinglecutfinish, 0.001);

        p->RadioButton4->Checked = true; // the panel in inches
        ASSERT_EQ(p->Edit5->Text(), "0.00039");
        ASSERT_EQ(p->Edit6->Text(), "0.00039");
        if (c.typed != nullptr) {
            p->Edit5->Text = c.typed;
            p->Edit6->Text = c.typed;
        }
        const std::vector<std::string> warned =
            c.taken ? std::vector<std::string>{} : std::vector<std::string>{InvalidWarning};
        EXPECT_EQ(apply(warned.size()), warned);
        EXPECT_TRUE(unitconv.imperial);
        for (TEdit* e : {p->Edit5, p->Edit6}) {
            EXPECT_EQ(colourOf(e), c.taken ? "white" : "red");
        }
        const double kept = c.typed == nullptr ? 0.001 : c.taken ? 0.0004 * 2.54 : 0.001;
        EXPECT_EQ(f().depthofsinglecut, kept);
        EXPECT_EQ(f().depthofsinglecutfinish, kept);
        EXPECT_EQ(statusOf(p->Label34), c.taken ? Current : Pending);
        p->Close();
        f().metricfunc(&f());
    }
}

// The custom tool's bounds differ by unit: 0.0025 to 26 cm, 0.001 to 10.1 in. A tool at the cm
// bounds shows in inches as 0.00098425 or 10.23622000; left so after the unit button it is the
// tool in force, which APPLY keeps rather than marking it red at every APPLY. Typed, the inch
// bounds hold.
TEST_F(ConfigApplyTest, ACustomToolAtTheCmBoundsShownInInchesIsKept) {
    const struct {
        const char* cm;    // typed and applied in cm
        const char* shown; // in inches after the unit button
        const char* typed; // then typed; nullptr: untouched
        bool taken;
    } cases[] = {
        {"0.0025", "0.00098425", nullptr, true},
        {"26", "10.23622000", nullptr, true},
        {"0.0025", "0.00098425", "0.00098", false},
        {"26", "10.23622000", "10.2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cm) + (c.typed ? " typed" : " untouched"));
        seam().boxes.clear();
        start(true, false);
        TForm_ConfigPanel* p = panel();
        p->RadioButton8->Checked = true;
        p->Edit3->Text = c.cm;
        ASSERT_EQ(apply(0), std::vector<std::string>{});
        const double applied = f().drilldiameter;
        ASSERT_EQ(applied, std::stod(c.cm));

        p->RadioButton4->Checked = true;
        ASSERT_EQ(p->Edit3->Text(), c.shown);
        if (c.typed != nullptr) {
            p->Edit3->Text = c.typed;
        }
        const std::vector<std::string> warned =
            c.taken ? std::vector<std::string>{} : std::vector<std::string>{InvalidWarning};
        EXPECT_EQ(apply(warned.size()), warned);
        EXPECT_EQ(colourOf(p->Edit3), c.taken ? "white" : "red");
        EXPECT_EQ(f().drilldiameter, applied);
        EXPECT_TRUE(f().DrillCustom1->Checked());
        EXPECT_EQ(statusOf(p->Label34), c.taken ? Current : Pending);
        p->Close();
        f().metricfunc(&f());
    }
}

// ---- the default-size boxes

TEST_F(ConfigApplyTest, TheDefaultSizeBoxesAreTakenAtApply) {
    lathemode = false;
    TForm_ConfigPanel* p = panel();
    // Both sizes the default, from the file.
    vcltest::copyData("config.txt");
    configtest::setConfigLine(29, "-1");
    configtest::setConfigLine(30, "-1");
    f().readconfigfunc();
    f().metricfunc(&f());
    ASSERT_TRUE(f().workdefault[0] && f().workdefault[1]);
    open();
    EXPECT_TRUE(p->CheckBox6->Checked());
    p->CheckBox6->Checked = false;
    p->EditWidth->Text = "50";
    EXPECT_TRUE(apply(0).empty());
    EXPECT_EQ(f().workwidth, 50.0);
    EXPECT_EQ(f().workheight, 38.4);
    EXPECT_FALSE(f().workdefault[0]);
    EXPECT_TRUE(f().workdefault[1]);
    EXPECT_EQ(f().WorkCustom2->Caption(), "Custom : 50cmx38.4cm");
    p->Close();

    // Both boxes checked again: the large sheet.
    open();
    p->CheckBox6->Checked = true;
    EXPECT_TRUE(apply(0).empty());
    EXPECT_EQ(f().workwidth, 58.7);
    EXPECT_TRUE(f().workdefault[0]);
    EXPECT_TRUE(f().Work24x32->Checked());
    p->Close();

    // In inches a checked box gives the sheet's own inch size, the other one is typed.
    f().imperialfunc(&f());
    f().workwidth = 20.0;
    f().workheight = 10.0;
    f().workdefault[0] = f().workdefault[1] = false;
    open();
    p->CheckBox6->Checked = true;
    EXPECT_EQ(p->EditWidth->Text(), "23.1");
    EXPECT_TRUE(apply(0).empty());
    EXPECT_EQ(f().workwidth, 23.125);
    EXPECT_EQ(f().workheight, 10.0);
    EXPECT_EQ(f().WorkCustom2->Caption(), "Custom : 23.125" + Inch + "x10.0" + Inch);
}

// The boxes follow the file while the work area may come from the Machine menu (or a project):
// with the small sheet in force and both boxes checked from a file without sizes, typing a width
// gives the height the large sheet's size that its checked box shows, and the Custom caption
// names the area made, not one beside it.
TEST_F(ConfigApplyTest, ACheckedDefaultSizeBoxGivesItsShownSizeWhenTheOtherSizeIsTyped) {
    lathemode = false;
    TForm_ConfigPanel* p = panel();
    const struct {
        bool metric;
        const char* width;
        const char* shownheight;
        double height;
        std::string caption;
    } cases[] = {
        {true, "50", "38.4", 38.4, "Custom : 50cmx38.4cm"},
        {false, "20", "15.1", 15.125, "Custom : 20" + Inch + "x15.125" + Inch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metric ? "cm" : "in");
        vcltest::copyData("config.txt");
        configtest::setConfigLine(29, "-1");
        configtest::setConfigLine(30, "-1");
        f().readconfigfunc();
        if (c.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        ASSERT_TRUE(f().workdefault[0] && f().workdefault[1]);
        f().Work12x16Click(f().Work12x16);
        open();
        EXPECT_TRUE(p->CheckBox7->Checked());
        EXPECT_EQ(p->EditHeight->Text(), c.shownheight);
        p->CheckBox6->Checked = false;
        p->EditWidth->Text = c.width;
        EXPECT_TRUE(apply(0).empty());
        EXPECT_EQ(f().workwidth, std::stod(c.width));
        EXPECT_EQ(f().workheight, c.height);
        EXPECT_TRUE(f().WorkCustom2->Checked());
        EXPECT_EQ(f().WorkCustom2->Caption(), c.caption);
        p->Close();
    }
}

// ---- into the G-code

// A routed square; every machine option of the panel set away from the shipped file's, in cm and
// then, the unit switched on the panel, in inches, with a depth per pass, a clearance and rates
// typed, applied, and the square exported each time: rs274
// runs the G-code along the rout script under the applied settings, the words take the forms
// ticked, and the square is cut at every level of the typed depth per pass.
TEST_F(ConfigApplyTest, MachineOptionsTickedOnThePanelReachTheGCode) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_NO_FATAL_FAILURE(routedSquareMilled());
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "cm" : "in");
        open();
        TForm_ConfigPanel* p = panel();
        if (!metric) {
            seam().QueueBox(IDOK); // the unit button's message
            p->RadioButton4->Checked = true;
        }
        seam().boxes.clear();
        // Passes of 0.1 cm (0.04 in) and a clearance of 0.5 cm (0.2 in).
        p->CheckBox3->Checked = false;
        p->Edit5->Text = metric ? "0.1" : "0.04";
        p->Edit7->Text = metric ? "0.5" : "0.2";
        const std::pair<TCheckBox*, TEdit*> rates[] = {
            {p->CheckBox13, p->Edit8}, {p->CheckBox14, p->Edit9}, {p->CheckBox15, p->Edit10}};
        for (const auto& [box, edit] : rates) {
            box->Checked = false;
            edit->Text = metric ? "50" : "20";
        }
        p->Edit11->Text = "12000";
        p->RadioButton6->Checked = true;  // machine home first
        p->RadioButton22->Checked = true; // Z origin at the work surface
        p->CheckBox4->Checked = true;     // X inverted with Y
        p->CheckBox5->Checked = true;     // F words
        p->CheckBox12->Checked = false;   // no G61 and G64
        p->RadioButton20->Checked = true; // G00 G01
        p->CheckBox9->Checked = false;    // no line numbers
        p->CheckBox10->Checked = true;    // feeds on the motion lines
        ASSERT_TRUE(apply(0).empty());
        p->Close();
        EXPECT_EQ(f().firstroutlocation, 1);
        EXPECT_EQ(f().zoriginsurface, 1);
        EXPECT_EQ(f().spindlerpm, 12000);

        EXPECT_EQ(unitconv.metric, metric);
        const std::string name = vcltest::tempDir() + (metric ? "/cm" : "/in");
        seam().boxes.clear();
        exportForMilling(name + ".rs", name + ".nc");
        ASSERT_EQ(seam().boxes.size(), 1u) << "the reminder only";

        const std::string gcode = gcodecheck::readAll(name + ".nc");
        const std::vector<std::string> lines = gcodecheck::linesOf(gcode);
        EXPECT_NE(std::find(lines.begin(), lines.end(), metric ? "G21" : "G20"), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "M03 S12000"), lines.end()) << gcode;
        for (const std::string& line : lines) {
            EXPECT_NE(line.rfind('N', 0), 0u) << line;
            EXPECT_EQ(line.find("G61"), std::string::npos) << line;
            EXPECT_EQ(line.find("G64"), std::string::npos) << line;
            EXPECT_FALSE(line.rfind("G1 ", 0) == 0 || line.rfind("G0 ", 0) == 0) << line;
        }

        SKIP_WITHOUT_RS274();
        gcodecheck::Rs274Run run;
        ASSERT_NO_FATAL_FAILURE(gcodecheck::expectExportFollowsScript(name + ".nc", name + ".rs",
                                                                      GCodeSettingsOf(f()), run));
        // The depth of each feed below the surface, in mm, by level.
        std::vector<double> levels;
        for (const gcodecheck::Canon& k : run.calls) {
            if (k.name == "STRAIGHT_FEED" && k.num(2) < -0.001) {
                const double mm = metric ? k.num(2) : k.num(2) * 25.4;
                if (std::none_of(levels.begin(), levels.end(),
                                 [mm](double l) { return std::fabs(l - mm) < 0.01; })) {
                    levels.push_back(mm);
                }
            }
        }
        std::sort(levels.begin(), levels.end());
        const std::vector<double> wanted = metric
                                               ? std::vector<double>{-4.0, -3.0, -2.0, -1.0}
                                               : std::vector<double>{-4.0, -3.048, -2.032, -1.016};
        ASSERT_EQ(levels.size(), wanted.size()) << gcode;
        for (size_t i = 0; i < wanted.size(); ++i) {
            EXPECT_NEAR(levels[i], wanted[i], 0.01) << i;
        }
    }
}

// The slowest rates the panel takes print as feed words of six decimals without an exponent
// (the general number format would write 3E-5, which the controller reads as an E word), on the
// motion lines and on lines of their own, in both units; rs274 runs each file along the script.
TEST_F(ConfigApplyTest, TheSlowestRatesTakenReachTheGCodeAsFeedWordsTheControllerReads) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_NO_FATAL_FAILURE(routedSquareMilled());
    struct Case {
        bool metric;
        bool sameline;
        std::array<const char*, 3> rates; // rapid, cutting, down, per minute in the panel's unit
        std::vector<std::string> words;   // every feed word of the file
    };
    const std::vector<Case> cases = {
        {true, true, {"0.000003", "0.000005", "0.000009"}, {"F0.00003", "F0.00005", "F0.00009"}},
        {false, true, {"0.000001", "0.00005", "0.000099"}, {"F0.000001", "F0.00005", "F0.000099"}},
        {false,
         false,
         {"0.000001", "0.00005", "0.000099"},
         {"F0.000001", "F0.000050", "F0.000099"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.metric ? "cm" : "in") +
                     (c.sameline ? ", feed on the motion line" : ", feed on its own line"));
        open();
        TForm_ConfigPanel* p = panel();
        if (unitconv.metric != c.metric) {
            seam().QueueBox(IDOK); // the unit button's message
            (c.metric ? p->RadioButton5 : p->RadioButton4)->Checked = true;
        }
        seam().boxes.clear();
        const std::pair<TCheckBox*, TEdit*> rates[] = {
            {p->CheckBox13, p->Edit8}, {p->CheckBox14, p->Edit9}, {p->CheckBox15, p->Edit10}};
        for (size_t k = 0; k < 3; ++k) {
            unlinked(rates[k].first, rates[k].second, c.rates[k]);
        }
        p->CheckBox5->Checked = true; // F words
        p->CheckBox10->Checked = c.sameline;
        ASSERT_TRUE(apply(0).empty());
        p->Close();
        ASSERT_EQ(unitconv.metric, c.metric);

        const std::string name = vcltest::tempDir() + "/slow" + std::to_string(&c - cases.data());
        seam().boxes.clear();
        exportForMilling(name + ".rs", name + ".nc");
        const std::string gcode = gcodecheck::readAll(name + ".nc");
        std::vector<std::string> words;
        for (const std::string& line : gcodecheck::linesOf(gcode)) {
            std::istringstream tokens(line);
            for (std::string t; tokens >> t;) {
                if (t[0] == 'F' && std::find(words.begin(), words.end(), t) == words.end()) {
                    words.push_back(t);
                }
            }
        }
        std::sort(words.begin(), words.end());
        EXPECT_EQ(words, c.words) << gcode;

        SKIP_WITHOUT_RS274();
        gcodecheck::Rs274Run run;
        ASSERT_NO_FATAL_FAILURE(gcodecheck::expectExportFollowsScript(name + ".nc", name + ".rs",
                                                                      GCodeSettingsOf(f()), run));
    }
}

} // namespace
