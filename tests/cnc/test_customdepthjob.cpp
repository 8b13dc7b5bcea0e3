// A custom depth of cut with its depth of single cut reaches the machine: set through Machine >
// Depth of Cut : Custom on the start-up material, a square drawn and routed by mouse and exported
// for milling is cut in passes of the typed depth down to the typed depth, as LinuxCNC's rs274
// reads the G-code.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Line_parameters.h"
#include "model/objectstore.h"
#include "settings/C_select.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/support/vcltest.h"

namespace {

class CustomDepthJob : public allwindowstest::AllWindowsTest {};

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

    // A closed square of four lines, routed by a click on one side.
    TForm_LineParameters* d = Form_LineParameters;
    f().Line1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
    QTest::mouseClick(d->ChkBox_UseMouse->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->ChkBox_UseMouse->Checked(); }, 10000));
    QTest::mouseClick(d->Butn_Continue->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
    for (const auto& [x, y] :
         {std::pair{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}}) {
        ASSERT_NO_FATAL_FAILURE(realClick(x, y));
    }
    WORD esc = 27;
    f().EscKeyPressfunc(&f(), &esc);
    ASSERT_EQ(f().objnum, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ObjectArray[i].depth, 1.2);
    }
    ASSERT_NO_FATAL_FAILURE(routByClick(150, 100));
    ASSERT_EQ(f().tracecnt, 4);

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

} // namespace
