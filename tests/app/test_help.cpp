// Help: every tutorial item and Help Topics hand the desktop exactly their file of the install
// folder (the video when it is there, else the page), a bare name is taken from the current
// folder, and About shows the program's notice under its version title and asks for the focus.
#include "app/Mivelta1.h"

#include "app/tutorials.h"
#include "render/miveltaattribute.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/menus.h"
#include "vcl/forms.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using mainwindowtest::MainWindowTest;
using mainwindowtest::writeFile;
namespace fs = std::filesystem;

using Paths = std::vector<std::string>;

// What the desktop was handed.
Paths opened() {
    return vcltest::seam().opened;
}

class HelpTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        createMainWindow();
        install = vcltest::tempDir() + "/install";
        fs::create_directory(install);
        f().programdir = install;
    }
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

// ---- the menus by their access keys on the shown main window

class HelpKeysTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        createWindows();
        vcltest::copyData("config.txt");
        vcltest::copyData("cost.txt");
        f().Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f().widget(), 10000));
        Application->ProcessMessages(); // the start-up that showing the window posts
        f().programdir = vcltest::tempDir();
    }

    // Alt+`top`, then `keys` in the menus that open.
    static void byKeys(Qt::Key top, const std::vector<Qt::Key>& keys) {
        ASSERT_TRUE(
            QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 10000));
        f().widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
        QTest::keyClick(f().widget(), top, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
            10000));
        for (Qt::Key key : keys) {
            QWidget* menu = QApplication::activePopupWidget();
            ASSERT_NE(menu, nullptr);
            QTest::keyClick(menu, key);
            QTest::qWait(20); // a submenu opens on the next turn of the loop
        }
        QTest::qWait(50);
        Application->ProcessMessages();
        auto* bar = f().widget()->findChild<QMenuBar*>();
        if (bar != nullptr && bar->activeAction() != nullptr) {
            QTest::keyClick(bar, Qt::Key_Escape);
        }
    }
};

TEST_F(HelpKeysTest, TheMousePageAndTheAboutBoxByKeys) {
    byKeys(Qt::Key_H, {Qt::Key_V, Qt::Key_B, Qt::Key_M});
    EXPECT_EQ(opened(), Paths{vcltest::tempDir() + "/using_mouse.html"});

    vcltest::seam().QueueBox(IDOK);
    byKeys(Qt::Key_H, {Qt::Key_A});
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text.rfind("Mivelta: 2D CAD/CAM", 0), 0u);
    EXPECT_EQ(vcltest::seam().boxes[0].caption, "Version:1.1.28.19 Mivelta");
    EXPECT_TRUE(refocusmain);
}

// After a switch the box speaks the new language, and English again after the switch back.
TEST_F(HelpKeysTest, TheAboutBoxSpeaksTheChosenLanguage) {
    struct Case {
        TMenuItem* TForm_Mivelta::*language;
        std::string textStart;
        std::string title;
    };
    const Case cases[] = {
        {&TForm_Mivelta::French1, "Mivelta : CAO/FAO 2D", "Version : 1.1.28.19 Mivelta"},
        {&TForm_Mivelta::Spanish1, "Mivelta: CAD/CAM 2D", "Versi\xC3\xB3n:1.1.28.19 Mivelta"},
        {&TForm_Mivelta::English1, "Mivelta: 2D CAD/CAM", "Version:1.1.28.19 Mivelta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        (f().*c.language)->Click();
        vcltest::seam().boxes.clear();
        vcltest::seam().QueueBox(IDOK);
        f().About1->Click();
        ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
        EXPECT_EQ(vcltest::seam().boxes[0].text.rfind(c.textStart, 0), 0u)
            << vcltest::seam().boxes[0].text;
        EXPECT_EQ(vcltest::seam().boxes[0].caption, c.title);
    }
}

} // namespace
