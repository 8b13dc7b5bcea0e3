// SAVE of the configuration panel: "config.txt" written from the applied settings into the user's
// settings folder, byte for byte the shipped file after the shipped start (also under a locale
// with a decimal comma), in inches with its conversions, a custom depth from the Machine menu kept
// through APPLY and SAVE; a write that fails keeps the old file and the save status and says so;
// the panel closes either way.
#include "settings/configfile.h"

#include "dialogs/Input_parameter.h"
#include "render/miveltaattribute.h"
#include "settings/Configuration.h"
#include "tests/cnc/exportkit.h"
#include "tests/settings/configfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/paths.h"
#include "vcl/seam.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using configtest::ConfigPanelTest;
using configtest::settingsSnapshot;
using configtest::statusOf;

const std::string NotSaved =
    "(Current settings will be saved and applied when the program is started.) windowtext 8 "
    "regular";
const std::string Saved = "(Current settings were saved.) green 10 bold";

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The values at the start of the file's lines.
std::vector<std::string> valuesOf(const std::string& text) {
    std::vector<std::string> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        values.push_back(line.substr(0, line.find(' ')));
    }
    return values;
}

std::string userFile() {
    return vcltest::tempDir() + "/mivelta/config.txt";
}

class ConfigSaveTest : public ConfigPanelTest {
protected:
    void applyPlainly() {
        panel()->Button2->Click();
        ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
    }
};

TEST_F(ConfigSaveTest, AfterTheShippedStartSaveWritesTheShippedFileBackByteForByte) {
    vcltest::copyData("config.txt");
    const std::string shipped = readAll("config.txt");
    for (const bool lathe : {false, true}) {
        for (const char* locale : {"C", "fr_FR.utf8"}) {
            SCOPED_TRACE(std::string(lathe ? "lathe " : "mill ") + locale);
            std::remove(userFile().c_str());
            lathemode = lathe;
            readShippedSettings(true);
            open();
            applyPlainly();
            EXPECT_EQ(statusOf(panel()->Label35), NotSaved);
            f().Enabled = false;
            // The writer's numbers keep their "." under a locale with a decimal comma.
            if (std::setlocale(LC_ALL, locale) == nullptr) {
                GTEST_SKIP() << "locale " << locale
                             << " is missing (scripts/install-deps makes it)";
            }
            panel()->Button1->Click();
            EXPECT_EQ(readAll(userFile()), shipped);
            EXPECT_EQ(statusOf(panel()->Label35), Saved);
            EXPECT_FALSE(panel()->Visible());
            EXPECT_TRUE(f().Enabled());
            std::setlocale(LC_ALL, "C");
        }
    }
}

TEST_F(ConfigSaveTest, InInchesSaveConvertsLengthsAndRatesAndKeepsTheLinks) {
    lathemode = false;
    readShippedSettings(false);
    open();
    applyPlainly();
    panel()->Button1->Click();
    const std::vector<std::string> values = valuesOf(readAll(userFile()));
    ASSERT_EQ(values.size(), 36u);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "1"},        {3, "0.062500"},   {4, "0.125000"},   {5, "-1"},         {6, "-1"},
        {7, "0.000000"}, {8, "2"},          {9, "-0.393701"},  {10, "-0.393701"}, {11, "-0.393701"},
        {25, "100"},     {29, "23.110236"}, {30, "15.118110"}, {34, "-1"},        {35, "-1"},
    };
    for (const auto& [line, value] : expected) {
        EXPECT_EQ(values[size_t(line)], value) << "line " << line;
    }
    // Read back, the rates are the controller's again and the depths follow the material.
    f().rapidrate = f().cuttingrate = f().downcutrate = 5.0;
    f().linkedtomaterial[1] = false;
    f().drilldiameter = 1.0;
    f().readconfigfunc();
    EXPECT_EQ(f().rapidrate, -1.0);
    EXPECT_EQ(f().cuttingrate, -1.0);
    EXPECT_EQ(f().downcutrate, -1.0);
    EXPECT_TRUE(f().linkedtomaterial[1]);
    EXPECT_EQ(f().drilldiameter, 0.3175);
}

TEST_F(ConfigSaveTest, ACustomDepthFromTheMachineMenuSurvivesApplyAndSave) {
    for (const bool lathe : {false, true}) {
        SCOPED_TRACE(lathe ? "lathe" : "mill");
        seam().boxes.clear();
        std::remove(userFile().c_str()); // the shipped file, not the one saved before
        lathemode = lathe;
        readShippedSettings(true);
        f().depthnoticeshown = false;
        TForm_InputParameter* box = Form_InputParameter;
        f().DepthofCut1->Click();
        box->Edit_X1->Text = "1.2";
        box->Edit_X2->Text = "0.4";
        if (!lathe) {
            seam().QueueBox(IDOK); // the finish notice
        }
        box->Butn_ContinueClickEventfunc(box);
        ASSERT_EQ(f().depthofcut, 1.2);
        seam().boxes.clear();
        open();
        applyPlainly();
        EXPECT_EQ(f().depthofcut, 1.2);
        EXPECT_EQ(f().depthofsinglecut, 0.4);
        // On the lathe that field is the number of finishing passes: it stays linked.
        EXPECT_EQ(f().depthofcutfinish, lathe ? 0.4 : 1.2);
        EXPECT_TRUE(f().DepthofCut1->Checked());
        EXPECT_FALSE(f().DepthofCut500cm1->Checked());
        panel()->Button1->Click();
        const std::vector<std::string> values = valuesOf(readAll(userFile()));
        ASSERT_EQ(values.size(), 36u);
        EXPECT_EQ(values[5] + " " + values[6] + " " + values[34] + " " + values[35],
                  lathe ? "0.400000 1.200000 0.400000 -1" : "0.400000 1.200000 0.400000 1.200000");
    }
}

// On the lathe line 6 holds the clearance to material, the depth every drawn object and pass
// carries: read at a depth the lathe export takes for a travel, each cut would go out as a rapid
// through the part. Such a value is ignored (the depth stays linked, 0.4 cm); a milling machine
// still reads it.
TEST_F(ConfigSaveTest, ALathesClearanceAtATravelDepthInTheFileIsIgnored) {
    const struct {
        bool lathe;
        const char* unit; // line 1: 0 cm, 1 in
        const char* depth;
        double depthafter; // cm
        bool linked;
    } cases[] = {
        {true, "0", "0.000000", 0.4, true},    {true, "0", "0.000001", 0.4, true},
        {true, "1", "0.0000003", 0.4, true},   {true, "0", "0.000010", 0.00001, false},
        {true, "1", "0.250000", 0.635, false}, {false, "0", "0.000000", 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.depth) + (c.unit[0] == '1' ? " in" : " cm") +
                     (c.lathe ? " lathe" : " mill"));
        std::remove(userFile().c_str());
        lathemode = c.lathe;
        f().depthofcut = 0.4;
        f().linkedtomaterial[1] = true;
        vcltest::copyData("config.txt");
        ASSERT_NO_FATAL_FAILURE(configtest::setConfigLine(1, c.unit));
        ASSERT_NO_FATAL_FAILURE(configtest::setConfigLine(6, c.depth));
        f().readconfigfunc();
        EXPECT_NEAR(f().depthofcut, c.depthafter, 1e-12);
        EXPECT_EQ(f().linkedtomaterial[1], c.linked);
    }
}

TEST_F(ConfigSaveTest, AFailedWriteKeepsTheOldFileAndTheSaveStatusAndSaysSo) {
    lathemode = false;
    const std::string text = miveltaattribute.UiTextTable[501];
    const std::string title = miveltaattribute.UiTextTable[213];
    ASSERT_EQ(text, "File config.txt not found.");

    // The settings folder's parent is a regular file: nothing can be created there.
    readShippedSettings(true);
    std::ofstream("plainfile") << "x";
    const std::string home = vcltest::tempDir() + "/plainfile";
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    open();
    applyPlainly();
    seam().QueueBox(IDOK);
    panel()->Button1->Click();
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, text);
    EXPECT_EQ(seam().boxes[0].caption, title);
    EXPECT_EQ(seam().beeps, 1);
    EXPECT_EQ(statusOf(panel()->Label35), NotSaved);
    EXPECT_FALSE(panel()->Visible());
    EXPECT_TRUE(f().Enabled());
    setenv("XDG_CONFIG_HOME", vcltest::tempDir().c_str(), 1);

    // A write that stops part way (a file-size limit) leaves the old file as it was.
    const std::string old = "1         //an old file\n";
    std::filesystem::create_directories(vcltest::tempDir() + "/mivelta");
    std::ofstream(userFile(), std::ios::binary) << old;
    seam().boxes.clear();
    open();
    applyPlainly();
    const int code = exportkit::inChildWithFileLimit(256, [this] {
        seam().QueueBox(IDOK);
        panel()->Button1->Click();
        const bool said =
            seam().boxes.size() == 1 && seam().boxes[0].text == "File config.txt not found.";
        const bool unchanged = statusOf(panel()->Label35) == NotSaved;
        return said && unchanged ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readAll(userFile()), old);
}

// Settings as the panel and the Machine menu can hold them, drawn at random with a fixed seed,
// saved in cm or inches and read back: every field comes back within the half unit of the sixth
// decimal the file keeps (in inches, times 2.54), every switch and link exactly. Then the panel
// is opened, its unit button pressed (or pressed there and back) and APPLY clicked with nothing
// typed: nothing is refused and no setting moves but the unit and the work size it converts.
TEST_F(ConfigSaveTest, EverySettingComesBackThroughTheFileAndAnUntouchedApplyInEitherUnit) {
    std::mt19937 rng(20261216);
    const auto real = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    const auto whole = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const auto span = [&](double a, double b) { return std::exp(real(std::log(a), std::log(b))); };
    for (const bool lathe : {false, true}) {
        lathemode = lathe;
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE((lathe ? "lathe, round " : "milling, round ") + std::to_string(round));
            TForm_Mivelta& m = f();
            const bool imperial = whole(0, 1) == 1;
            unitconv.imperial = imperial;
            unitconv.metric = !imperial;
            m.continuoustolerance = whole(0, 3) == 0 ? -1.0 : real(0.0, 9.99);
            m.holdzdistance = whole(0, 3) == 0 ? -1.0 : real(0.0, 2.53);
            const int tool = whole(0, 2);
            m.drilldiameter = tool == 0 ? 0.3175 : tool == 1 ? 0.47625 : span(0.0026, 25.9);
            for (bool& linked : m.linkedtomaterial) {
                linked = whole(0, 1) == 1;
            }
            const double linkedsingle[4] = {0.4, 0.2, 2.54, 6.0};
            m.depthofsinglecut = m.linkedtomaterial[0] ? 0.4 : span(0.0011, 20.0);
            std::fill(std::begin(m.materialsinglecut), std::end(m.materialsinglecut),
                      m.depthofsinglecut);
            if (m.linkedtomaterial[0]) {
                std::copy(std::begin(linkedsingle), std::end(linkedsingle), m.materialsinglecut);
            }
            m.depthofcut = m.linkedtomaterial[1] ? 0.4 : real(0.0, 20.0);
            m.depthofsinglecutfinish = m.linkedtomaterial[2] ? 0.4 : span(0.0011, 20.0);
            m.depthofcutfinish = m.linkedtomaterial[3] ? 0.4
                                 : lathe               ? double(whole(0, 100))
                                                       : m.depthofsinglecut + real(0.0, 10.0);
            m.clearance = real(0.0, 10.0);
            m.firstroutlocation = whole(0, 1) == 1 ? 1 : 3;
            for (double* rate : {&m.rapidrate, &m.cuttingrate, &m.downcutrate}) {
                *rate = whole(0, 2) == 0 ? -1.0 : real(0.0, 10000.0);
            }
            for (int32_t* flag : {&m.invertxy, &m.issuefeedrate, &m.issueg61g64, &m.shortgwords,
                                  &m.zoriginsurface}) {
                *flag = whole(0, 1);
            }
            m.issuelinenumbers = whole(0, 1) == 1;
            m.feedsameline = whole(0, 1) == 1;
            m.peckdrilling = whole(0, 1) == 1;
            m.spindlerpm = whole(-1000000, 1000000);
            m.ellipsedelta = real(0.1, 90.0);
            m.wheelincrement = whole(1, 100);
            m.printcolor = whole(0, 4);
            m.parabolastep = whole(10, 5669);
            m.tracewidthcanvas = real(0.5, 1.5);
            m.tracewidthprint = real(0.5, 1.5);
            m.arrowlength = whole(2, 20);
            m.workdefault[0] = m.workdefault[1] = false;
            m.workwidth = real(0.001, 1000.0);
            m.workheight = real(0.001, 1000.0);
            m.printfilename = whole(0, 1) == 1;
            m.canvascolor = whole(0, 5);
            m.backgroundcolor = whole(0, 3);
            m.inputdiameter = 0.0; // the panel's scratch
            // The real fields in the file's order of them.
            double TForm_Mivelta::*const fields[] = {
                &TForm_Mivelta::continuoustolerance, &TForm_Mivelta::holdzdistance,
                &TForm_Mivelta::drilldiameter,       &TForm_Mivelta::depthofsinglecut,
                &TForm_Mivelta::depthofcut,          &TForm_Mivelta::depthofsinglecutfinish,
                &TForm_Mivelta::depthofcutfinish,    &TForm_Mivelta::clearance,
                &TForm_Mivelta::rapidrate,           &TForm_Mivelta::cuttingrate,
                &TForm_Mivelta::downcutrate,         &TForm_Mivelta::ellipsedelta,
                &TForm_Mivelta::tracewidthcanvas,    &TForm_Mivelta::tracewidthprint,
                &TForm_Mivelta::workwidth,           &TForm_Mivelta::workheight};
            std::vector<double> reals;
            for (double TForm_Mivelta::*field : fields) {
                reals.push_back(m.*field);
            }

            ASSERT_TRUE(WriteConfigFile(userFile(), ConfigFileText(m, imperial)));
            for (double TForm_Mivelta::*field : fields) {
                m.*field = 1234.5; // read back, not left
            }
            unitconv.imperial = !imperial;
            unitconv.metric = imperial;
            m.readconfigfunc();
            ASSERT_EQ(unitconv.imperial, imperial);
            std::vector<double> read;
            for (double TForm_Mivelta::*field : fields) {
                read.push_back(m.*field);
            }
            const double sixth = 0.0000005 * 1.0001;
            for (size_t k = 0; k < reals.size(); ++k) {
                // Lengths and rates (fields 1 to 10) go through inches; the rest never.
                const bool converted = imperial && k >= 1 && k <= 10;
                const bool linked = k >= 3 && k <= 6 && m.linkedtomaterial[k - 3];
                EXPECT_NEAR(read[k], linked ? 1234.5 : reals[k], converted ? sixth * 2.54 : sixth)
                    << "field " << k;
            }
            // The linked depths are left as held by the reader; the panel shows the standard.
            m.depthofsinglecut = reals[3];
            m.depthofcut = reals[4];
            m.depthofsinglecutfinish = reals[5];
            m.depthofcutfinish = reals[6];
            imperial ? m.imperialfunc(&m) : m.metricfunc(&m); // as the start-up switches
            const std::string shown = settingsSnapshot(m);

            open();
            const int presses = whole(0, 2);
            TForm_ConfigPanel* p = panel();
            if (presses >= 1) {
                (imperial ? p->RadioButton5 : p->RadioButton4)->Checked = true;
            }
            if (presses == 2) {
                (imperial ? p->RadioButton4 : p->RadioButton5)->Checked = true;
            }
            seam().boxes.clear();
            const double width = m.workwidth;
            const double height = m.workheight;
            p->Button2->Click();
            EXPECT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
            EXPECT_EQ(statusOf(p->Label34), configtest::Current);
            if (presses == 1) {
                EXPECT_EQ(unitconv.imperial, !imperial);
                // Back to the file's unit to compare the rest.
                imperial ? m.imperialfunc(&m) : m.metricfunc(&m);
                EXPECT_NEAR(m.workwidth, width, 1e-9 * width);
                EXPECT_NEAR(m.workheight, height, 1e-9 * height);
                m.workwidth = width;
                m.workheight = height;
            }
            m.inputdiameter = 0.0;
            EXPECT_EQ(settingsSnapshot(m), shown) << presses << " presses";
            p->Close();
            if (HasFailure()) {
                return;
            }
        }
    }
}

} // namespace
