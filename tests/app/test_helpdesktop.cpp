// Help on a real X server with the Qt seam: the desktop is handed the manual as an absolute file
// URL through xdg-open (here a stand-in on the PATH that records its arguments), both from the
// install folder and, with none known, from the current folder. CTest runs this program under
// Xvfb with QT_QPA_PLATFORM=xcb.
#include "app/Mivelta1.h"

#include "tests/app/mainwindowfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <QTest>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using mainwindowtest::MainWindowTest;
using mainwindowtest::writeFile;
namespace fs = std::filesystem;

class HelpDesktopTest : public MainWindowTest {
protected:
    void SetUp() override {
        if (const std::string why = vcltest::xServerMissing(); !why.empty()) {
            GTEST_SKIP() << why;
        }
        MainWindowTest::SetUp();
        createMainWindow();
        vcl::SetSeam(nullptr); // the Qt seam: the real desktop call
    }
    void TearDown() override {
        vcl::SetSeam(&vcltest::seam());
        MainWindowTest::TearDown();
    }
};

// The arguments the stand-in received, once it has written them (it runs detached).
std::string handedTo(const std::string& record) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(record + ".done"); }, 10000))
        << "xdg-open was not run";
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(record);
    fs::remove(record + ".done");
    return text.str();
}

TEST_F(HelpDesktopTest, HelpTopicsHandsXdgOpenTheManualsAbsoluteFileUrl) {
    const std::string here = vcltest::tempDir();
    fs::create_directory(here + "/bin");
    const std::string record = here + "/handed";
    const std::string standIn =
        writeFile(here + "/bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record +
                                              "'\ntouch '" + record + ".done'\n");
    chmod(standIn.c_str(), 0755);
    const char* path = std::getenv("PATH");
    setenv("PATH", (here + "/bin:" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);

    f().programdir = here + "/share/mivelta";
    f().HelpTopics1Click(nullptr);
    EXPECT_EQ(handedTo(record), "file://" + here + "/share/mivelta/usermanual_english.pdf\n");

    f().programdir = "";
    f().HelpTopics1Click(nullptr);
    EXPECT_EQ(handedTo(record), "file://" + here + "/usermanual_english.pdf\n");
}

} // namespace
