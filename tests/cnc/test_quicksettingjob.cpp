// Quick Setting presets end to end: chosen by mouse on the shown page (a material, a motor type,
// a controller), applied and saved; "config.txt" holds their rates and speed, and the typical
// job exported in cm carries them, with X and Y exchanged, and rs274 runs it along the rout
// script.
#include <gtest/gtest.h>

#include <QTest>

#include <sstream>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "settings/Configuration.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

namespace {

class QuickSettingJob : public allwindowstest::AllWindowsTest {
protected:
    static void click(TWinControl* control) {
        QTest::mouseClick(control->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
        Application->ProcessMessages();
    }
};

TEST_F(QuickSettingJob, PresetsClickedAppliedAndSavedReachConfigAndTheGCode) {
    lathemode = false;
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    TForm_ConfigPanel* p = Form_ConfigPanel;
    f().OpenConfigurationPanel1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p->widget(), 10000));
    ASSERT_TRUE(p->RadioButton5->Checked()) << "a cm panel";
    p->PageControl1->ActivePage = p->TabSheet7;
    Application->ProcessMessages();
    for (TRadioButton* choice : {p->RadioButton15, p->RadioButton44, p->RadioButton12}) {
        click(choice);
        ASSERT_TRUE(choice->Checked()) << choice->Caption();
    }
    click(p->Button2);
    ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
    ASSERT_EQ(p->Label34->Caption(), "(Settings are current.)");
    click(p->Button1);
    ASSERT_EQ(p->Label35->Caption(), "(Current settings were saved.)");

    const std::vector<std::string> config =
        gcodecheck::linesOf(gcodecheck::readAll(vcltest::tempDir() + "/mivelta/config.txt"));
    ASSERT_GT(config.size(), 18u);
    // Lines counted from 0: rapid, cutting and down rates, spindle speed.
    const std::pair<size_t, const char*> saved[] = {
        {9, "240.000000"}, {10, "75.000000"}, {11, "30.000000"}, {18, "24000"}};
    for (const auto& [line, value] : saved) {
        const std::string& text = config[line];
        EXPECT_EQ(text.substr(0, text.find(' ')), value) << "line " << line;
    }

    ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 120, 300, 120));
    ASSERT_NO_FATAL_FAILURE(routByClick(200, 120));
    const std::string dir = vcltest::tempDir();
    exportForMilling(dir + "/job.rs", dir + "/job.nc");
    const std::string gcode = gcodecheck::readAll(dir + "/job.nc");
    const std::vector<std::string> lines = gcodecheck::linesOf(gcode);
    for (const char* wanted :
         {"F2400.000000", "F750.000000", "F300.000000", "M3 S24000"}) {
        bool found = false;
        for (const std::string& line : lines) {
            found = found || line.find(wanted) != std::string::npos;
        }
        EXPECT_TRUE(found) << wanted << " missing in\n" << gcode;
    }
    EXPECT_EQ(f().invertxy, 1);

    SKIP_WITHOUT_RS274();
    std::vector<std::string> script;
    ASSERT_TRUE(ReadRoutScriptLines(dir + "/job.rs", script));
    const std::vector<RoutRecord> records = ParseRoutLines(script);
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(dir + "/job.nc");
    ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcode;
    // The comparison exchanges X and Y as the settings say.
    const gcodecheck::Report report = gcodecheck::compare(run, records, GCodeSettingsOf(f()), true);
    EXPECT_TRUE(report.faults.empty()) << report.text() << gcode;
    EXPECT_EQ(report.cuts, 1);
}

} // namespace
