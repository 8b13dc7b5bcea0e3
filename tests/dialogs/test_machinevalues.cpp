// The value input box's custom machine values, each mode a table of entries through its Machine
// menu opener and Continue: the work area (ranges per unit, the caption as typed, the language's
// prefix), the tool diameter (ranges, the pen width never below one pixel, the caption of the tool
// in force) and the depth of cut with the depth of single cut (the material maxima, the depth
// stored at the maximum when above it, the finish settings and their notice once, the links
// cleared by what is stored); cancel of each mode; a text that is no number in each mode.
#include "dialogs/Input_parameter.h"

#include "app/Mivelta1.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "settings/C_select.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using allwindowstest::AllWindowsTest;
using allwindowstest::slot;

const std::string Warning = "      Warning !";
const std::string SavedTip = "TIP : 'the tip before'";

class MachineValuesTest : public AllWindowsTest {
protected:
    static TForm_InputParameter* box() { return Form_InputParameter; }

    static void useUnit(bool metric) { metric ? f().metricfunc(&f()) : f().imperialfunc(&f()); }

    // The opener run from its menu item, the two texts typed, Continue.
    static void enter(TMenuItem* opener, const std::string& x1, const std::string& x2) {
        f().StaticText4->Caption = SavedTip;
        opener->Click();
        ASSERT_TRUE(box()->Visible());
        box()->Edit_X1->Text = x1;
        box()->Edit_X2->Text = x2;
        box()->Butn_ContinueClickEventfunc(box());
    }

    // Every path gives the tip back, clears the three modes and closes the box.
    static void expectClosed() {
        EXPECT_EQ(tipNow(), SavedTip);
        EXPECT_FALSE(f().workcustomenter || f().drillcustomenter || f().depthcutenter);
        EXPECT_FALSE(box()->Visible());
        EXPECT_TRUE(f().Enabled());
        EXPECT_FALSE(box()->Edit_X2->Enabled());
    }

    // The one warning a refusal shows, or none.
    static void expectWarning(bool refused, int textslot) {
        if (refused) {
            ASSERT_EQ(seam().boxes.size(), 1u);
            EXPECT_EQ(seam().boxes[0].text, slot(textslot));
            EXPECT_EQ(seam().boxes[0].caption, Warning);
        } else {
            EXPECT_TRUE(seam().boxes.empty()) << seam().boxes[0].text;
        }
    }
};

// ---- work area

TEST_F(MachineValuesTest, ACustomWorkAreaWithinItsLimitsIsCaptionedAsTyped) {
    struct Case {
        bool metric;
        const char* width;
        const char* height;
        const char* caption; // nullptr: refused
        double w, h;
    };
    const Case cases[] = {
        {true, "1", "10000", "Custom : 1cmx10000cm", 1.0, 10000.0},
        {true, "25.50", "30", "Custom : 25.50cmx30cm", 25.5, 30.0},
        {true, "0.5", "20", nullptr},
        {true, "20", "10000.5", nullptr},
        {true, "", "30", nullptr},
        {true, "30", "", nullptr},
        {true, "abc", "30", nullptr},
        {true, "30", "1,5", nullptr},
        {true, "nan", "30", nullptr},
        {true, "1e999", "30", nullptr},
        {false, "0.4", "0.4", "Custom : 0.4\"x0.4\"", 0.4, 0.4},
        {false, "4000", "12.5", "Custom : 4000\"x12.5\"", 4000.0, 12.5},
        {false, "0.39", "10", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.metric ? "cm " : "in ") + c.width + " x " + c.height);
        useUnit(c.metric);
        f().Work24x32->Click();
        const double w0 = f().workwidth;
        const double h0 = f().workheight;
        seam().boxes.clear();
        seam().beeps = 0;
        if (c.caption == nullptr) {
            seam().QueueBox(IDOK);
        }
        ASSERT_NO_FATAL_FAILURE(enter(f().WorkCustom2, c.width, c.height));
        expectClosed();
        EXPECT_EQ(box()->Edit_X2->Color(), clInactiveCaption);
        if (c.caption != nullptr) {
            EXPECT_EQ(f().WorkCustom2->Caption(), c.caption);
            EXPECT_EQ(f().workwidth, c.w);
            EXPECT_EQ(f().workheight, c.h);
            const double cm = c.metric ? 1.0 : 2.54;
            EXPECT_EQ(f().workpixels.x, int(c.w * cm * f().pixelspercm));
            EXPECT_FALSE(f().Work12x16->Checked || f().Work24x32->Checked);
            EXPECT_TRUE(f().WorkCustom2->Checked);
            EXPECT_EQ(seam().beeps, 0);
        } else {
            EXPECT_EQ(f().workwidth, w0);
            EXPECT_EQ(f().workheight, h0);
            EXPECT_TRUE(f().Work24x32->Checked);
            EXPECT_FALSE(f().WorkCustom2->Checked);
            EXPECT_EQ(f().WorkCustom2->Caption(), slot(463));
            EXPECT_EQ(seam().beeps, 1);
        }
        expectWarning(c.caption == nullptr, 175);
    }
}

// Continue with the box as the opener filled it gives the work area back as it was: the metric
// box shows three significant digits (121.92 cm shows 122.0, 1234.5 cm 1.23E+03), so taking
// its texts would move the sheet's edges.
TEST_F(MachineValuesTest, AnUntouchedWorkAreaBoxKeepsTheSizeExactly) {
    const struct {
        bool metric;
        double w, h;
        const char* shown; // the box's two texts
    } cases[] = {
        {true, 121.92, 243.84, "122.0 244.0"},
        {true, 1234.5, 50.0, "1.23E+03 50.0"},
        {false, 48.0626, 96.0004, "48.063 96.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        useUnit(c.metric);
        f().inputvalue2 = c.w;
        f().inputvalue3 = c.h;
        compute.worksize();
        f().StaticText4->Caption = SavedTip;
        f().WorkCustom2->Click();
        ASSERT_EQ(box()->Edit_X1->Text() + " " + box()->Edit_X2->Text(), c.shown);
        seam().boxes.clear();
        box()->Butn_ContinueClickEventfunc(box());
        expectClosed();
        EXPECT_TRUE(seam().boxes.empty());
        EXPECT_EQ(f().workwidth, c.w);
        EXPECT_EQ(f().workheight, c.h);
        EXPECT_TRUE(f().WorkCustom2->Checked);
    }
    // A size typed over the shown one is taken as typed.
    useUnit(true);
    ASSERT_NO_FATAL_FAILURE(enter(f().WorkCustom2, "121", "244"));
    EXPECT_EQ(f().workwidth, 121.0);
    EXPECT_EQ(f().workheight, 244.0);
}

TEST_F(MachineValuesTest, TheCustomWorkCaptionTakesThePrefixOfTheLanguage) {
    const std::pair<TMenuItem*, const char*> cases[] = {
        {f().French1, "Utilisateur : 20cmx30cm"},
        {f().Spanish1, "Trabajo : 20cmx30cm"},
        {f().English1, "Custom : 20cmx30cm"},
    };
    for (const auto& [language, caption] : cases) {
        language->Click();
        ASSERT_NO_FATAL_FAILURE(enter(f().WorkCustom2, "20", "30"));
        EXPECT_EQ(f().WorkCustom2->Caption(), caption);
    }
}

// ---- tool diameter

TEST_F(MachineValuesTest, ACustomToolSetsTheDiameterThePenWidthAndTheCaption) {
    struct Case {
        bool metric;
        const char* text;
        bool valid;
        double diameter; // cm, after the entry
        int pen;
        const char* caption;
    };
    const Case cases[] = {
        {true, "0.3175", true, 0.3175, 5, "Drill : Custom 0.3175cm"},
        {true, "0.47625", true, 0.47625, 9, "Drill : Custom 0.4763cm"},
        {true, "0.635", true, 0.635, 13, "Drill : Custom 0.6350cm"},
        {true, "0.02", true, 0.02, 1, "Drill : Custom 0.0200cm"}, // 0.4 px rounds to 0
        {true, "0.0025", true, 0.0025, 1, "Drill : Custom 0.0025cm"},
        {true, "26", true, 26.0, 521, "Drill : Custom 26.0000cm"},
        {true, "26.01", false, 0.3175, 7, "Drill : Custom 0.3175cm"},
        {true, "0.0024", false, 0.3175, 7, "Drill : Custom 0.3175cm"},
        {true, "", false, 0.3175, 7, "Drill : Custom 0.3175cm"},
        {true, "abc", false, 0.3175, 7, "Drill : Custom 0.3175cm"},
        {false, "0.125", true, 0.3175, 5, "Drill : Custom 0.1250\""},
        {false, "10.1", true, 25.654, 513, "Drill : Custom 10.1000\""},
        {false, "10.2", false, 0.3175, 7, "Drill : Custom 0.1250\""},
        {false, "0.0009", false, 0.3175, 7, "Drill : Custom 0.1250\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.metric ? "cm " : "in ") + c.text);
        useUnit(c.metric);
        f().BiteDremel181->Click();
        f().toolwidthpx = 7; // the start-up width, to see whether the entry wrote one
        seam().boxes.clear();
        seam().beeps = 0;
        if (!c.valid) {
            seam().QueueBox(IDOK);
        }
        ASSERT_NO_FATAL_FAILURE(enter(f().DrillCustom1, c.text, ""));
        expectClosed();
        EXPECT_DOUBLE_EQ(f().drilldiameter, c.diameter);
        EXPECT_EQ(f().toolwidthpx, c.pen);
        EXPECT_EQ(f().DrillCustom1->Caption(), c.caption);
        EXPECT_EQ(f().DrillCustom1->Checked, c.valid);
        EXPECT_EQ(f().BiteDremel181->Checked, !c.valid);
        EXPECT_FALSE(f().DrillDiameter04763cm1->Checked);
        EXPECT_EQ(seam().beeps, c.valid ? 0 : 1);
        expectWarning(!c.valid, 238);
    }
}

// The box shows the tool in force with five decimals in the unit shown. Continue with it untouched
// keeps that tool exactly: also one the other unit's bounds would refuse as shown (0.0025 cm is
// 0.00098 in, 26 cm is 10.23622 in), and one its rounding would move (0.1 cm, 0.03937 in).
TEST_F(MachineValuesTest, AnUntouchedToolBoxKeepsTheToolExactly) {
    const struct {
        bool metric;
        double diameter; // cm, in force when the box opens
        const char* shown;
    } cases[] = {
        {false, 0.0025, "0.00098"},
        {false, 26.0, "10.23622"},
        {false, 0.1, "0.03937"},
        {true, 0.1234567891, "0.12346"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        useUnit(c.metric);
        f().drilldiameter = c.diameter;
        f().StaticText4->Caption = SavedTip;
        f().DrillCustom1->Click();
        ASSERT_EQ(box()->Edit_X1->Text(), c.shown);
        seam().boxes.clear();
        box()->Butn_ContinueClickEventfunc(box());
        expectClosed();
        EXPECT_TRUE(seam().boxes.empty());
        EXPECT_EQ(f().drilldiameter, c.diameter);
        EXPECT_TRUE(f().DrillCustom1->Checked);
    }
    // A tool typed over the shown one is taken as typed, within the inch bounds.
    useUnit(false);
    ASSERT_NO_FATAL_FAILURE(enter(f().DrillCustom1, "0.04", ""));
    EXPECT_DOUBLE_EQ(f().drilldiameter, 0.1016);
}

// ---- depth of cut

TEST_F(MachineValuesTest, ACustomDepthIsCheckedAgainstTheMaterialAndStoredInCm) {
    lathemode = false; // a milling machine's finish depth
    struct Case {
        int material;
        double drill;
        bool metric;
        const char* depth;
        const char* single;
        bool depthvalid, singlevalid;
        double depthafter; // cm
        const char* caption;
    };
    const double unchanged = 0.8;
    const Case cases[] = {
        {1, 0.3175, true, "1.4", "0.4", true, true, 1.4, "Depth of Cut : Custom 1.40cm"},
        {1, 0.3175, true, "2", "0.4", false, false, 1.4, "Depth of Cut : Custom 1.40cm"},
        {1, 0.3175, false, "1", "0.1", false, false, 1.4, "Depth of Cut : Custom 0.551\""},
        {1, 0.3175, false, "0.5", "0.1", true, true, 1.27, "Depth of Cut : Custom 0.500\""},
        {2, 0.3175, true, "1.0", "1.0", true, true, 1.0, "Depth of Cut : Custom 1.00cm"},
        {5, 0.3175, true, "1.01", "0.4", false, false, 1.0, "Depth of Cut : Custom 1.00cm"},
        {3, 0.3175, true, "2.54", "2.54", true, true, 2.54, "Depth of Cut : Custom 2.54cm"},
        {3, 0.47625, true, "2.6", "0.4", false, false, 2.54, "Depth of Cut : Custom 2.54cm"},
        {3, 0.5, true, "6.0", "0.4", true, true, 6.0, "Depth of Cut : Custom 6.00cm"},
        {3, 0.5, true, "6.01", "0.4", false, false, 6.0, "Depth of Cut : Custom 6.00cm"},
        {4, 0.3175, true, "100", "0.4", true, true, 100.0, "Depth of Cut : Custom 100.00cm"},
        {4, 0.3175, true, "100.5", "0.4", false, false, 100.0, "Depth of Cut : Custom 100.00cm"},
        {4, 0.3175, true, "0", "0.4", true, true, 0.0, "Depth of Cut : Custom 0.00cm"},
        {4, 0.3175, true, "1", "0", true, false, 1.0, "Depth of Cut : Custom 1.00cm"},
        {4, 0.3175, true, "1", "0.001", true, true, 1.0, "Depth of Cut : Custom 1.00cm"},
        {1, 0.3175, true, "1", "1.5", true, false, 1.0, "Depth of Cut : Custom 1.00cm"},
        {4, 0.3175, false, "1", "0.0004", true, true, 2.54, "Depth of Cut : Custom 1.000\""},
        {4, 0.3175, false, "1", "0.0003", true, false, 2.54, "Depth of Cut : Custom 1.000\""},
        {4, 0.3175, true, "1", "", true, false, 1.0, "Depth of Cut : Custom 1.00cm"},
        {4, 0.3175, true, "1", "abc", true, false, 1.0, "Depth of Cut : Custom 1.00cm"},
        {4, 0.3175, true, "abc", "0.4", false, false, unchanged, "Depth of Cut : Custom 0.80cm"},
        {4, 0.3175, true, "-1", "0.4", false, false, unchanged, "Depth of Cut : Custom 0.80cm"},
        {4, 0.3175, true, "", "0.4", false, false, unchanged, "Depth of Cut : Custom 0.80cm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("material " + std::to_string(c.material) + (c.metric ? " cm " : " in ") +
                     c.depth + " / " + c.single);
        useUnit(c.metric);
        designattr.materialcode = c.material;
        f().drilldiameter = c.drill;
        f().depthofcut = unchanged;
        f().depthofsinglecut = 0.25;
        // Each material its own depth per pass, as linked ones are.
        const double own[4] = {0.5, 0.6, 0.7, 0.8};
        std::copy(std::begin(own), std::end(own), f().materialsinglecut);
        std::fill(std::begin(f().linkedtomaterial), std::end(f().linkedtomaterial), true);
        f().depthofcutfinish = f().depthofsinglecutfinish = 9.0;
        f().depthnoticeshown = true; // the notice has its own test
        seam().boxes.clear();
        seam().beeps = 0;
        const bool valid = c.depthvalid && c.singlevalid;
        if (!valid) {
            seam().QueueBox(IDOK);
        }
        ASSERT_NO_FATAL_FAILURE(enter(f().DepthofCut1, c.depth, c.single));
        expectClosed();
        EXPECT_DOUBLE_EQ(f().depthofcut, c.depthafter);
        EXPECT_EQ(f().DepthofCut1->Caption(), c.caption);
        EXPECT_TRUE(f().DepthofCut1->Checked);
        // A stored depth of cut no longer follows the material, nor does a stored single cut.
        EXPECT_EQ(f().linkedtomaterial[1], c.depthafter == unchanged);
        EXPECT_EQ(f().linkedtomaterial[0], !c.singlevalid);
        if (valid) {
            const double single = std::stod(c.single) * (c.metric ? 1.0 : 2.54);
            EXPECT_DOUBLE_EQ(f().depthofsinglecut, single);
            // The depth chosen is every material's: another material chosen later keeps it.
            for (double depth : f().materialsinglecut) {
                EXPECT_DOUBLE_EQ(depth, single);
            }
            EXPECT_FALSE(f().linkedtomaterial[2] || f().linkedtomaterial[3]);
            EXPECT_DOUBLE_EQ(f().depthofsinglecutfinish, single);
            EXPECT_DOUBLE_EQ(f().depthofcutfinish, c.depthafter); // no objects
        } else {
            EXPECT_EQ(f().depthofsinglecut, 0.25);
            EXPECT_TRUE(std::equal(std::begin(own), std::end(own), f().materialsinglecut));
            EXPECT_TRUE(f().linkedtomaterial[2] && f().linkedtomaterial[3]);
            EXPECT_EQ(f().depthofcutfinish, 9.0);
        }
        EXPECT_EQ(seam().beeps, 0); // the depth is refused without a beep
        expectWarning(!valid, 240);
    }
}

// Continue with the depth box as the opener filled it keeps the depth of cut and the single cut
// exactly: the box shows them with five decimals in the unit shown, so the maximum of 100 cm
// shows as 39.37008 in, above the maximum in inches, and the single cut typed beside it was
// refused with the depth; 1 cm shows as 0.39370 in, which gave 0.999998 cm back.
TEST_F(MachineValuesTest, AnUntouchedDepthBoxKeepsTheDepthsExactly) {
    const struct {
        bool metric;
        double depth, single; // cm, in force when the box opens
        const char* shown;    // the box's two texts
    } cases[] = {
        {false, 100.0, 100.0, "39.37008 39.37008"},
        {false, 1.0, 0.3, "0.39370 0.11811"},
        {true, 0.3 * 2.54, 0.0123456789, "0.76200 0.01235"},
        // The least depth per pass typed in cm, 0.001, is 0.00039 in: below the 0.0004 in an
        // inch entry must reach, but the depth in force.
        {false, 1.0, 0.001, "0.39370 0.00039"},
    };
    designattr.materialcode = 4;
    f().depthnoticeshown = true; // the notice has its own test
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        useUnit(c.metric);
        f().depthofcut = c.depth;
        f().materialsinglecut[3] = c.single;
        f().StaticText4->Caption = SavedTip;
        f().DepthofCut1->Click();
        ASSERT_EQ(box()->Edit_X1->Text() + " " + box()->Edit_X2->Text(), c.shown);
        seam().boxes.clear();
        box()->Butn_ContinueClickEventfunc(box());
        expectClosed();
        EXPECT_TRUE(seam().boxes.empty());
        EXPECT_EQ(f().depthofcut, c.depth);
        EXPECT_EQ(f().depthofsinglecut, c.single);
        EXPECT_EQ(f().materialsinglecut[3], c.single);
    }
    // A depth typed over the shown one is taken as typed.
    useUnit(false);
    ASSERT_NO_FATAL_FAILURE(enter(f().DepthofCut1, "0.5", "0.1"));
    EXPECT_DOUBLE_EQ(f().depthofcut, 1.27);
    EXPECT_DOUBLE_EQ(f().depthofsinglecut, 0.254);
}

TEST_F(MachineValuesTest, TheFinishNoticeComesOnceAndTheFinishDepthIsTheDeepest) {
    lathemode = false; // a milling machine's finish depth
    designattr.materialcode = 1;
    ObjectRecord deep = EmptyObjectRecord;
    deep.objtype = ObjLine;
    deep.x2 = 3000;
    deep.depth = 1.3;
    ObjectArray[f().objnum++] = deep;

    seam().QueueBox(IDOK);
    ASSERT_NO_FATAL_FAILURE(enter(f().DepthofCut1, "1.2", "0.4"));
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].caption, "Take Notice !");
    EXPECT_EQ(f().depthofcutfinish, 1.3); // the deeper object
    EXPECT_EQ(f().depthofsinglecutfinish, 0.4);

    ASSERT_NO_FATAL_FAILURE(enter(f().DepthofCut1, "1.4", "0.3"));
    EXPECT_EQ(seam().boxes.size(), 1u) << "shown once per run";
    EXPECT_EQ(f().depthofcutfinish, 1.4); // the depth, deeper than every object
    // The standard depth shares the once-per-run notice.
    f().DepthofCut500cm1->Click();
    EXPECT_EQ(seam().boxes.size(), 1u);
}

TEST_F(MachineValuesTest, ACustomDepthOnOtherMaterialKeepsBothLinksClear) {
    designattr.materialcode = 4; // the start-up material
    ASSERT_TRUE(f().linkedtomaterial[0] && f().linkedtomaterial[1]);
    seam().QueueBox(IDOK);
    ASSERT_NO_FATAL_FAILURE(enter(f().DepthofCut1, "1.2", "0.4"));
    EXPECT_FALSE(f().linkedtomaterial[0]);
    EXPECT_FALSE(f().linkedtomaterial[1]);
    EXPECT_EQ(f().materialsinglecut[3], 0.4);
    EXPECT_EQ(f().depthofcut, 1.2);
}

// ---- cancel

// On the lathe the depth of cut is the clearance to material every drawn object and pass
// carries; at a travel depth the lathe export writes each cut as a rapid move through the part.
// Such a depth is refused with the box's own message and the clearance in force stays; it is not
// taken for a depth above the maximum.
TEST_F(MachineValuesTest, ALathesClearanceTheLatheExportTakesForATravelIsRefused) {
    lathemode = true;
    designattr.materialcode = 4;
    f().depthnoticeshown = true; // the notice has its own test
    const struct {
        bool metric;
        const char* depth;
        bool valid;
        double depthafter; // cm
    } cases[] = {
        {true, "0", false, 0.8},          {true, "0.000001", false, 0.8},
        {false, "0", false, 0.8},         {false, "0.0000003", false, 0.8},
        {true, "0.00001", true, 0.00001}, {true, "0.5", true, 0.5},
        {false, "0.25", true, 0.635},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.depth) + (c.metric ? " cm" : " in"));
        useUnit(c.metric);
        f().depthofcut = 0.8;
        f().depthofsinglecut = 0.25;
        seam().boxes.clear();
        if (!c.valid) {
            seam().QueueBox(IDOK);
        }
        ASSERT_NO_FATAL_FAILURE(enter(f().DepthofCut1, c.depth, c.metric ? "0.3" : "0.1"));
        expectClosed();
        EXPECT_NEAR(f().depthofcut, c.depthafter, 1e-12);
        EXPECT_DOUBLE_EQ(f().depthofsinglecut, c.valid ? (c.metric ? 0.3 : 0.254) : 0.25);
        expectWarning(!c.valid, 240);
    }
}

TEST_F(MachineValuesTest, CancelGivesTheTipBackAndChangesNoSetting) {
    struct Case {
        TMenuItem* TForm_Mivelta::*opener;
        bool TForm_Mivelta::*mode;
    };
    const Case cases[] = {
        {&TForm_Mivelta::WorkCustom2, &TForm_Mivelta::workcustomenter},
        {&TForm_Mivelta::DrillCustom1, &TForm_Mivelta::drillcustomenter},
        {&TForm_Mivelta::DepthofCut1, &TForm_Mivelta::depthcutenter},
    };
    for (const Case& c : cases) {
        f().depthofcut = 1.234;
        f().DepthofCut1->Caption = "Depth of Cut : Custom 9.99cm";
        f().WorkCustom2->Caption = "Work : Custom";
        f().DrillCustom1->Caption = "Drill Diameter : Custom";
        f().StaticText4->Caption = SavedTip;
        (f().*c.opener)->Click();
        ASSERT_TRUE(f().*c.mode);
        box()->Edit_X1->Text = "2";
        box()->Edit_X2->Text = "3";
        box()->CloseWindowClickedfunc(box());
        expectClosed();
        EXPECT_EQ(f().workwidth, 58.7);
        EXPECT_EQ(f().drilldiameter, 0.3175);
        EXPECT_EQ(f().depthofcut, 1.234);
        EXPECT_EQ(f().WorkCustom2->Caption(), "Work : Custom");
        EXPECT_EQ(f().DrillCustom1->Caption(), "Drill Diameter : Custom");
        // Only the depth's cancel rewrites its caption, from the depth in force.
        EXPECT_EQ(f().DepthofCut1->Caption(), c.mode == &TForm_Mivelta::depthcutenter
                                                  ? "Depth of Cut : Custom 1.23cm"
                                                  : "Depth of Cut : Custom 9.99cm");
        EXPECT_TRUE(seam().boxes.empty());
    }
}

} // namespace
