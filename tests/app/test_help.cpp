// Help: every tutorial item and Help Topics hand the desktop exactly their file of the install
// folder (the video when it is there, else the page), a bare name is taken from the current
// folder, and About shows the program's notice under its version title and asks for the focus.
#include "app/Mivelta1.h"

#include "app/tutorials.h"
#include "render/miveltaattribute.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using mainwindowtest::MainWindowTest;
using mainwindowtest::writeFile;
namespace fs = std::filesystem;

using Paths = std::vector<std::string>;

class HelpTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        createMainWindow();
        install = vcltest::tempDir() + "/install";
        fs::create_directory(install);
        f().programdir = install;
    }
    static Paths opened() { return vcltest::seam().opened; }
    std::string install;
};

// Each item opens its own stem and nothing else; with the videos beside the pages, each opens
// its video. Nothing asks for the focus, and no box shows.
TEST_F(HelpTest, EveryTutorialOpensItsOwnVideoOrPageAndHelpTopicsTheManual) {
    for (const bool videos : {false, true}) {
        SCOPED_TRACE(videos ? "videos present" : "no videos");
        for (const Tutorial& t : Tutorials) {
            if (videos) {
                writeFile(install + "/" + t.stem + ".wmv", "video");
            }
            writeFile(install + "/" + t.stem + ".html", "<html/>");
        }
        for (const Tutorial& t : Tutorials) {
            TMenuItem* item = f().*t.item;
            SCOPED_TRACE(item->Name);
            vcltest::seam().opened.clear();
            item->Click();
            EXPECT_EQ(opened(), Paths{install + "/" + t.stem + (videos ? ".wmv" : ".html")});
            EXPECT_FALSE(refocusmain);
        }
    }
    // The manual is handed over whether or not it is there.
    vcltest::seam().opened.clear();
    f().HelpTopics1->Click();
    EXPECT_EQ(opened(), Paths{install + "/usermanual_english.pdf"});
    EXPECT_FALSE(refocusmain);
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

TEST_F(HelpTest, TheVideoWinsWhileItIsThereThenThePageOpens) {
    const std::string video = writeFile(install + "/using_mouse.wmv", "video");
    f().HowtoUsetheMouse1->Click();
    fs::remove(video);
    f().HowtoUsetheMouse1->Click();
    // The page is handed over though it is missing: the desktop has the last word.
    EXPECT_EQ(opened(), (Paths{install + "/using_mouse.wmv", install + "/using_mouse.html"}));
}

// With no install folder the files are those of the current folder, handed over by their full
// path; a video in some other folder is not looked for.
TEST_F(HelpTest, WithNoInstallFolderTheCurrentFolderServes) {
    f().programdir = "";
    const std::string here = vcltest::tempDir();
    writeFile(install + "/using_zoom.wmv", "elsewhere");
    f().UsingZoomClkEvent(nullptr);
    writeFile("using_zoom.wmv", "video");
    f().UsingZoomClkEvent(nullptr);
    f().HelpTopics1Click(nullptr);
    EXPECT_EQ(opened(), (Paths{here + "/using_zoom.html", here + "/using_zoom.wmv",
                               here + "/usermanual_english.pdf"}));
}

TEST_F(HelpTest, AboutShowsTheNoticeUnderTheVersionTitleAndAsksForTheFocus) {
    vcltest::seam().QueueBox(IDOK);
    f().About1->Click();
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    const vcl::TestSeam::Box& box = vcltest::seam().boxes[0];
    EXPECT_EQ(box.text, miveltaattribute.UiTextTable[226]);
    EXPECT_NE(box.text.find("Mivelta"), std::string::npos);
    EXPECT_EQ(box.caption, "Version:1.1.28.19 Mivelta");
    EXPECT_EQ(box.flags, MB_OK);
    EXPECT_TRUE(refocusmain);
    EXPECT_TRUE(opened().empty());
}

} // namespace
