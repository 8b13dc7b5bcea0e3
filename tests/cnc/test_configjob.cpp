// The configuration panel end to end: G-code settings typed with real input on the shown panel,
// applied and saved; a fresh start of the program in a new process reads them back (the same
// panel) and exports the typical job with them: the G-code carries them and rs274 runs it along
// the rout script. Once in centimetres and once in inches.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "model/unitconv.h"
#include "settings/Configuration.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/settings/configfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The folder the first process shares with the fresh start it runs.
constexpr const char* ShareVariable = "MIVELTA_CONFIGJOB_DIR";
const char* const FreshStartTest = "ConfigJob.DISABLED_FreshStartExportsTheTypicalJob";

bool hasLine(const std::vector<std::string>& lines, const std::string& wanted) {
    for (const std::string& line : lines) {
        if (line == wanted) {
            return true;
        }
    }
    return false;
}

class ConfigJob : public allwindowstest::AllWindowsTest {
protected:
    static TForm_ConfigPanel* panel() { return Form_ConfigPanel; }

    static void click(TWinControl* control) {
        QTest::mouseClick(control->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
        Application->ProcessMessages();
    }
    // Replaces an edit's text by typing, as a person does.
    static void type(TEdit* edit, const std::string& text) {
        edit->SetFocus();
        QTest::keyClick(edit->widget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit->widget(), QString::fromStdString(text));
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->Text() == text; }, 10000)) << text;
    }
    static void page(TTabSheet* sheet) {
        panel()->PageControl1->ActivePage = sheet;
        Application->ProcessMessages();
    }

    // The settings of one unit typed on the shown panel, applied and saved.
    static void typeApplyAndSave(bool metric) {
        TForm_ConfigPanel* p = panel();
        f().OpenConfigurationPanel1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p->widget(), 10000));
        page(p->TabSheet1);
        click(metric ? p->RadioButton5 : p->RadioButton4);
        ASSERT_EQ(p->RadioButton5->Checked(), metric);

        page(p->TabSheet3);
        ASSERT_NO_FATAL_FAILURE(type(p->Edit7, metric ? "0.5" : "0.25"));
        ASSERT_NO_FATAL_FAILURE(type(p->Edit11, "18000"));
        if (metric) {
            const std::pair<TCheckBox*, TEdit*> rates[] = {
                {p->CheckBox13, p->Edit8}, {p->CheckBox14, p->Edit9}, {p->CheckBox15, p->Edit10}};
            const char* values[] = {"90", "60", "30"};
            for (int i = 0; i < 3; ++i) {
                click(rates[i].first);
                ASSERT_FALSE(rates[i].first->Checked());
                ASSERT_NO_FATAL_FAILURE(type(rates[i].second, values[i]));
            }
        } else {
            // The cutting and down rates; rapids stay the controller's.
            for (const auto& [box, edit] :
                 {std::pair{p->CheckBox14, p->Edit9}, std::pair{p->CheckBox15, p->Edit10}}) {
                click(box);
                ASSERT_NO_FATAL_FAILURE(type(edit, "35"));
            }
        }

        // F words on lines of their own, short G words, no line numbers.
        page(p->TabSheet4);
        click(p->CheckBox5);
        ASSERT_TRUE(p->CheckBox5->Checked());
        ASSERT_FALSE(p->CheckBox10->Checked());
        click(p->RadioButton19);
        ASSERT_TRUE(p->RadioButton19->Checked());
        click(p->CheckBox9);
        ASSERT_FALSE(p->CheckBox9->Checked());

        click(p->Button2);
        ASSERT_TRUE(seam().boxes.empty() || seam().boxes.back().caption.empty())
            << seam().boxes.back().text;
        ASSERT_EQ(p->Label34->Caption(), "(Settings are current.)");
        click(p->Button1);
        ASSERT_FALSE(p->Visible());
        ASSERT_EQ(p->Label35->Caption(), "(Current settings were saved.)");
    }

    // The fresh start: this test program run again, the one test below alone, sharing `dir`.
    static int runFreshStart(const std::string& dir) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            env.push_back(*e);
        }
        env.push_back(std::string(ShareVariable) + "=" + dir);
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe";
        std::string disabled = "--gtest_also_run_disabled_tests";
        std::string filter = std::string("--gtest_filter=") + FreshStartTest;
        char* argv[] = {program.data(), disabled.data(), filter.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = dir + "/freshstart.log";
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        const int spawned =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            return -1;
        }
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
            return -1;
        }
        return WEXITSTATUS(status);
    }

    // Both processes' halves of one unit's run, the checks of the G-code given the wanted lines.
    void roundTrip(bool metric, const std::vector<std::string>& wanted) {
        lathemode = false;
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        ASSERT_NO_FATAL_FAILURE(typeApplyAndSave(metric));
        f().OpenConfigurationPanel1->Click();
        const std::string shown = configtest::panelSnapshot(panel());
        panel()->Close();

        const std::string dir = vcltest::tempDir();
        const int code = runFreshStart(dir);
        ASSERT_EQ(code, 0) << gcodecheck::readAll(dir + "/freshstart.log");
        EXPECT_EQ(gcodecheck::readAll(dir + "/freshpanel.txt"), shown);

        const std::string gcode = gcodecheck::readAll(dir + "/job.nc");
        const std::vector<std::string> lines = gcodecheck::linesOf(gcode);
        for (const std::string& line : wanted) {
            EXPECT_TRUE(hasLine(lines, line)) << line << " missing in\n" << gcode;
        }
        for (const std::string& line : lines) {
            EXPECT_NE(line.rfind('N', 0), 0u) << "a line number: " << line;
            EXPECT_EQ(line.rfind("G00", 0), std::string::npos) << "a long G word: " << line;
        }

        SKIP_WITHOUT_RS274();
        std::vector<std::string> script;
        ASSERT_TRUE(ReadRoutScriptLines(dir + "/job.rs", script));
        const std::vector<RoutRecord> records = ParseRoutLines(script);
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(dir + "/job.nc");
        ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcode;
        const gcodecheck::Report report =
            gcodecheck::compare(run, records, GCodeSettingsOf(f()), true);
        EXPECT_TRUE(report.faults.empty()) << report.text() << gcode;
        EXPECT_EQ(report.cuts, 1);
    }
};

TEST_F(ConfigJob, SettingsTypedInCentimetresReachTheGCodeAfterAFreshStart) {
    roundTrip(true,
              {"G21", "M3 S18000", "G0 Z-5.000000", "F900.000000", "F600.000000", "F300.000000"});
}

TEST_F(ConfigJob, SettingsTypedInInchesReachTheGCodeAfterAFreshStart) {
    roundTrip(false, {"G20", "M3 S18000", "G0 Z-0.250000", "F35.000000"});
}

// Mach 3 takes its feed words on the motion lines. Rates chosen on the inch panel (the Servo
// X-Y-Z preset's 94.488) and typed there (20, 12.5) are held in cm per minute; the feed words
// must give back what the user chose, not a millionth less (F19.999999, F94.487999).
TEST_F(ConfigJob, RatesChosenInInchesReachTheFeedWordsOnTheMotionLinesAsShown) {
    lathemode = false;
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    TForm_ConfigPanel* p = panel();
    f().OpenConfigurationPanel1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p->widget(), 10000));
    page(p->TabSheet1);
    click(p->RadioButton4);
    ASSERT_FALSE(p->RadioButton5->Checked());
    page(p->TabSheet7);
    click(p->RadioButton44); // Servo X-Y-Z
    click(p->RadioButton11); // Mach 3
    ASSERT_TRUE(p->CheckBox10->Checked());
    ASSERT_EQ(p->Edit8->Text(), "94.488");
    page(p->TabSheet3);
    ASSERT_NO_FATAL_FAILURE(type(p->Edit9, "20"));
    ASSERT_NO_FATAL_FAILURE(type(p->Edit10, "12.5"));
    click(p->Button2);
    ASSERT_EQ(p->Label34->Caption(), "(Settings are current.)");
    p->Close();

    ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 120, 300, 120));
    ASSERT_NO_FATAL_FAILURE(routByClick(200, 120));
    const std::string dir = vcltest::tempDir();
    exportForMilling(dir + "/job.rs", dir + "/job.nc");
    const std::string gcode = gcodecheck::readAll(dir + "/job.nc");
    std::vector<std::string> feeds;
    for (const std::string& line : gcodecheck::linesOf(gcode)) {
        const size_t at = line.find(" F");
        if (at != std::string::npos &&
            std::find(feeds.begin(), feeds.end(), line.substr(at)) == feeds.end()) {
            feeds.push_back(line.substr(at));
        }
    }
    std::sort(feeds.begin(), feeds.end());
    EXPECT_EQ(feeds, (std::vector<std::string>{" F12.5", " F20", " F94.488"})) << gcode;

    SKIP_WITHOUT_RS274();
    std::vector<std::string> script;
    ASSERT_TRUE(ReadRoutScriptLines(dir + "/job.rs", script));
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(dir + "/job.nc");
    ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcode;
    const gcodecheck::Report report =
        gcodecheck::compare(run, ParseRoutLines(script), GCodeSettingsOf(f()), true);
    EXPECT_TRUE(report.faults.empty()) << report.text() << gcode;
}

// The second process of the tests above (run only by them): starts with the saved settings,
// shows the panel as it opens, draws, routes and exports the typical job into the shared folder.
TEST_F(ConfigJob, DISABLED_FreshStartExportsTheTypicalJob) {
    const char* shared = std::getenv(ShareVariable);
    ASSERT_NE(shared, nullptr);
    const std::string dir = shared;
    lathemode = false;
    fs::create_directories(vcltest::tempDir() + "/mivelta");
    fs::copy_file(dir + "/mivelta/config.txt", vcltest::tempDir() + "/mivelta/config.txt");
    ASSERT_NO_FATAL_FAILURE(showMainWindow());

    f().OpenConfigurationPanel1->Click();
    std::ofstream(dir + "/freshpanel.txt", std::ios::binary) << configtest::panelSnapshot(panel());
    panel()->Close();

    ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 120, 300, 120));
    ASSERT_NO_FATAL_FAILURE(routByClick(200, 120));
    exportForMilling(dir + "/job.rs", dir + "/job.nc");
    ASSERT_TRUE(fs::exists(dir + "/job.nc"));
}

} // namespace
