// A custom depth of cut with its depth of single cut reaches the machine: set through Machine >
// Depth of Cut : Custom on the start-up material, a square drawn and routed by mouse and exported
// for milling is cut in passes of the typed depth down to the typed depth, as LinuxCNC's rs274
// reads the G-code, also when it rounds to the surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "dialogs/Input_parameter.h"
#include "model/objectstore.h"
#include "settings/C_select.h"
#include "tests/cnc/depthpanelfixture.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/support/vcltest.h"

namespace {

class CustomDepthJob : public depthpaneltest::DepthPanelTest {};

TEST_F(CustomDepthJob, ASquareIsCutInPassesOfTheTypedSingleCutDownToTheTypedDepth) {
    lathemode = false; // a milling machine, whose finish depth the custom depth sets
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_EQ(designattr.materialcode, 4); // "Other", the start-up material
    setMillingRates();
    f().clearance = 0.0;        // the surface at Z 0
    designattr.thickness = 2.0; // a board deeper than the cut: no clamping warning

    // Machine > Depth of Cut : Custom, 1.2 cm by passes of 0.4 cm.
    TForm_InputParameter* box = Form_InputParameter;
    f().DepthofCut1->Click();
    ASSERT_TRUE(box->Visible());
    box->Edit_X1->Text = "1.2";
    box->Edit_X2->Text = "0.4";
    seam().QueueBox(IDOK); // the finish notice
    box->Butn_ContinueClickEventfunc(box);
    ASSERT_EQ(f().depthofcut, 1.2);
    // What was stored no longer follows the material, so applying the settings keeps it.
    EXPECT_FALSE(f().linkedtomaterial[0]);
    EXPECT_FALSE(f().linkedtomaterial[1]);

    ASSERT_NO_FATAL_FAILURE(drawRoutedSquare());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ObjectArray[i].depth, 1.2);
    }

    const std::string dir = vcltest::tempDir();
    const std::string gcode = dir + "/square.nc";
    exportForMilling(dir + "/square.rs", gcode);
    ASSERT_EQ(seam().boxes.size(), 2u) << seam().boxes.back().text; // notice, reminder

    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
    ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
    // Every feed's depth (mm): the three pass depths, none deeper.
    std::vector<double> depths;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name == "STRAIGHT_FEED" && c.num(2) < -0.001) {
            depths.push_back(c.num(2));
        }
    }
    ASSERT_FALSE(depths.empty()) << run.output;
    const double passes[] = {-4.0, -8.0, -12.0};
    for (double pass : passes) {
        EXPECT_TRUE(std::any_of(depths.begin(), depths.end(),
                                [pass](double z) { return std::fabs(z - pass) <= 0.002; }))
            << "no cut at " << pass << " mm\n"
            << run.output;
    }
    for (double z : depths) {
        EXPECT_TRUE(std::any_of(std::begin(passes), std::end(passes),
                                [z](double pass) { return std::fabs(z - pass) <= 0.002; }))
            << "a cut at " << z << " mm";
    }
}

// A custom depth under half a machine unit (0.00088 mm) rounds to depth 0 in the script, where
// the square still is a cut: after the move to it the G-code goes down by nothing at the plunge
// feed and cuts at the cutting feed, never along the work at the rapid rate the move set. The
// last row rounds to one unit, an ordinary cut.
TEST_F(CustomDepthJob, ASquareShallowerThanHalfAUnitIsCutAtTheCuttingFeed) {
    lathemode = false;
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    setMillingRates();
    f().clearance = 0.0;
    designattr.thickness = 2.0;
    struct Case {
        const char* depth; // cm, typed
        int32_t units;     // the script's depth
    };
    const Case cases[] = {{"0.00005", 0}, {"0.000088", 0}, {"0.000089", 1}};
    TForm_InputParameter* box = Form_InputParameter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        for (int32_t k = 0; k < 4; ++k) {
            RoutedFlagArray[k] = false;
            RoutIndexArray[k] = -1;
        }
        f().objnum = 0;
        f().tracecnt = 0;
        seam().boxes.clear();
        f().DepthofCut1->Click();
        ASSERT_TRUE(box->Visible());
        box->Edit_X1->Text = c.depth;
        box->Edit_X2->Text = "0.4";
        seam().QueueBox(IDOK); // the finish notice
        box->Butn_ContinueClickEventfunc(box);
        ASSERT_EQ(f().depthofcut, std::stod(c.depth));

        ASSERT_NO_FATAL_FAILURE(drawRoutedSquare());

        const std::string name = vcltest::tempDir() + "/" + std::to_string(&c - cases);
        const std::string script = name + ".rs", gcode = name + ".nc";
        exportForMilling(script, gcode);
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadRoutScriptLines(script, lines));
        const std::vector<RoutRecord> records = ParseRoutLines(lines);
        ASSERT_EQ(records.size(), 5u) << gcodecheck::readAll(script);
        for (size_t k = 1; k < records.size(); ++k) {
            EXPECT_EQ(records[k].depth, c.units);
        }

        SKIP_WITHOUT_RS274();
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
        ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
        // Every feed move: the plunge at the down rate, the four sides at the cutting rate, all
        // at the script's depth (mm); none at the rapid rate.
        double feed = 0.0;
        std::vector<double> feeds;
        for (const gcodecheck::Canon& call : run.calls) {
            if (call.name == "SET_FEED_RATE") {
                feed = call.num(0);
            } else if (call.name == "STRAIGHT_FEED") {
                feeds.push_back(feed);
                EXPECT_NEAR(call.num(2), -c.units * 10.0 / 5669.29133858, 1e-4) << run.output;
            }
        }
        const std::vector<double> expected = {400.0, 1200.0, 1200.0, 1200.0, 1200.0};
        EXPECT_EQ(feeds, expected) << gcodecheck::readAll(gcode);
        GCodeSettings s = GCodeSettingsOf(f());
        s.surfacecuts = c.units == 0;
        const gcodecheck::Report report = gcodecheck::compare(run, records, s, true);
        EXPECT_TRUE(report.faults.empty()) << report.text();
    }
}

} // namespace
