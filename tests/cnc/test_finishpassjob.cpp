// The finishing pass of the milling export against the material's roughing pass: the depths set
// in the configuration panel by real clicks and keys, APPLY, a material chosen afterwards, a
// square routed and exported, and LinuxCNC's rs274 reading the G-code. No level may take more
// fresh material than its pass allows; linked, the finishing pass is never heavier than the
// material's roughing pass (aluminium roughs at 0.2 cm).
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "model/unitconv.h"
#include "settings/C_select.h"
#include "settings/Configuration.h"
#include "tests/cnc/depthpanelfixture.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/paths.h"

namespace {

// The depth levels of the feeds in the order they are cut, in mm below the surface at Z 0.
std::vector<double> feedLevels(const gcodecheck::Rs274Run& run) {
    std::vector<double> levels;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name != "STRAIGHT_FEED") {
            continue;
        }
        const double depth = -c.num(2);
        if (depth > 0.0005 && (levels.empty() || std::abs(levels.back() - depth) > 0.0005)) {
            levels.push_back(depth);
        }
    }
    return levels;
}

class FinishPassJob : public depthpaneltest::DepthPanelTest {
protected:
    // The shipped settings: every depth linked, as before "config.txt" exists.
    static void shippedSettings(bool metric) {
        linkEveryDepth();
        TForm_Mivelta& m = f();
        metric ? m.metricfunc(&m) : m.imperialfunc(&m);
    }
    // The box unticked and the text typed; an empty text leaves the box as it is.
    static void unlinkAndType(TCheckBox* box, TEdit* edit, const std::string& text) {
        if (text.empty()) {
            return;
        }
        if (box->Checked()) {
            click(box);
        }
        ASSERT_FALSE(box->Checked());
        ASSERT_NO_FATAL_FAILURE(type(edit, text));
    }
    static void chooseMaterial(TRadioButton* TForm_DesignSelect::*material) {
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Machine1, {f().MaterialSelection1}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_DesignSelect->widget(), 10000));
        click(Form_DesignSelect->*material);
        click(Form_DesignSelect->Button1);
        ASSERT_FALSE(Form_DesignSelect->Visible());
        designattr.thickness = 3.0; // deeper than any cut
    }
};

// With the shipped settings and a depth of cut typed in the panel, a material chosen after
// APPLY: the roughing levels go down to the finish depth (4 mm) by the roughing pass, the
// finishing levels below it by the finishing pass, linked never deeper than the roughing one.
TEST_F(FinishPassJob, TheLinkedFinishingPassIsNoHeavierThanTheMaterialsRoughingPass) {
    struct Case {
        const char* name;
        bool metric;
        const char* depth;  // typed depth of cut, in the unit shown
        const char* rough;  // typed roughing depth per pass; "" linked
        const char* finish; // typed finishing depth per pass; "" linked
        TRadioButton* TForm_DesignSelect::*material;
        double depthmm;
        double roughmm;  // the most a roughing level may take
        double finishmm; // what the heaviest finishing level takes
    };
    const Case cases[] = {
        {"aluminium", true, "1.0", "", "", &TForm_DesignSelect::Aluminium, 10.0, 2.0, 2.0},
        {"plastic", true, "1.0", "", "", &TForm_DesignSelect::Plastic, 10.0, 4.0, 4.0},
        // Roughed at full depth at once (its pass is deeper than the cut); finished in air.
        {"wood", true, "1.0", "", "", &TForm_DesignSelect::Wood, 10.0, 25.4, 0.0},
        {"other", true, "1.0", "", "", &TForm_DesignSelect::Other, 10.0, 60.0, 0.0},
        {"typed-rough", true, "1.0", "0.1", "", &TForm_DesignSelect::Plastic, 10.0, 1.0, 1.0},
        {"typed-finish", true, "1.0", "", "0.3", &TForm_DesignSelect::Aluminium, 10.0, 2.0, 3.0},
        {"inches", false, "0.35", "", "", &TForm_DesignSelect::Aluminium, 8.89, 2.0, 2.0},
    };
    lathemode = false; // a milling machine
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyDrawingIn(c.metric);
        std::filesystem::remove(vcl::userSettingsPath("config.txt"));
        shippedSettings(c.metric);
        setMillingRates();
        f().clearance = 0.0; // the surface at Z 0

        ASSERT_NO_FATAL_FAILURE(openPanel());
        ASSERT_NO_FATAL_FAILURE(unlinkAndType(panel()->CheckBox2, panel()->Edit4, c.depth));
        ASSERT_NO_FATAL_FAILURE(unlinkAndType(panel()->CheckBox3, panel()->Edit5, c.rough));
        ASSERT_NO_FATAL_FAILURE(unlinkAndType(panel()->CheckBox8, panel()->Edit6, c.finish));
        seam().boxes.clear();
        click(panel()->Button2);
        ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
        panel()->Close();
        ASSERT_NO_FATAL_FAILURE(chooseMaterial(c.material));
        ASSERT_NO_FATAL_FAILURE(drawRoutedSquare());

        const std::string dir = vcltest::tempDir();
        const std::string gcode = dir + "/" + c.name + ".nc";
        std::filesystem::remove(gcode);
        std::filesystem::remove(dir + "/" + c.name + ".rs");
        exportForMilling(dir + "/" + c.name + ".rs", gcode);
        // What the panel shows and SAVE writes stays as set.
        EXPECT_EQ(f().depthofsinglecutfinish, *c.finish ? std::stod(c.finish) : 0.4);
        EXPECT_EQ(f().linkedtomaterial[2], !*c.finish);

        SKIP_WITHOUT_RS274();
        gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
        ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
        if (!c.metric) {
            run = gcodecheck::inMillimetres(std::move(run));
        }
        const std::vector<double> levels = feedLevels(run);
        ASSERT_FALSE(levels.empty());
        // Whole machine units (0.0018 mm) and rs274's inch decimals (0.0025 mm).
        const double slack = c.metric ? 0.003 : 0.0051;
        const double finishdepth = 4.0; // the linked finish depth of cut
        double deepest = 0.0;
        double heaviestfinish = 0.0;
        std::string seen;
        for (double level : levels) {
            seen += " " + std::to_string(level);
            const double fresh = std::max(0.0, level - deepest);
            const bool finishing = deepest > finishdepth - slack;
            EXPECT_LE(fresh, (finishing ? c.finishmm : c.roughmm) + slack)
                << (finishing ? "finishing" : "roughing") << " level at " << level << " mm after "
                << deepest << " mm; levels" << seen;
            if (finishing) {
                heaviestfinish = std::max(heaviestfinish, fresh);
            }
            deepest = std::max(deepest, level);
        }
        EXPECT_NEAR(deepest, c.depthmm, slack) << seen;
        EXPECT_NEAR(heaviestfinish, c.finishmm, slack) << seen;
        EXPECT_NEAR(levels.back(), c.depthmm, slack) << "the finishing pass ends at the depth";
    }
    f().metricfunc(&f());
}

} // namespace
