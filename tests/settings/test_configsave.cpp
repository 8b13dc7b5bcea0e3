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
#include "vcl/seam.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using configtest::ConfigPanelTest;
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

} // namespace
