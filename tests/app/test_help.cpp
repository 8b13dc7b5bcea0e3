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
        lathemode = latheOn();
        createWindows();
        vcltest::copyData("config.txt");
        vcltest::copyData("cost.txt");
        f().Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f().widget(), 10000));
        Application->ProcessMessages(); // the start-up that showing the window posts
        f().programdir = vcltest::tempDir();
    }
    virtual bool latheOn() const { return true; }

    static QMenu* shownMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    // Alt+`top`, then, while the menu shown is not `menu`, Esc and `top` again (two menus of the
    // bar can share a letter: Esc leaves the bar on one, and the letter opens the next having it),
    // then `keys` in the menus that open. The title of the menu left open at the end, or "".
    static std::string byKeys(Qt::Key top, const std::string& menu,
                              const std::vector<Qt::Key>& keys) {
        std::string left;
        [&] {
            ASSERT_TRUE(QTest::qWaitFor([] { return shownMenu() == nullptr; }, 10000));
            // The offscreen platform can leave a closed menu as the active window once its item
            // ran; a desktop gives the main window its keys back.
            QApplication::setActiveWindow(f().widget());
            f().widget()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
            QTest::keyClick(f().widget(), top, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([] { return shownMenu() != nullptr; }, 10000));
            for (int tries = 0; shownMenu()->title().toStdString() != menu; ++tries) {
                ASSERT_LT(tries, 3) << "no menu " << menu << " by its letter";
                QMenu* previous = shownMenu();
                QTest::keyClick(previous, Qt::Key_Escape);
                QTest::keyClick(f().widget()->findChild<QMenuBar*>(), top);
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return shownMenu() != nullptr && shownMenu() != previous; }, 10000));
            }
            for (Qt::Key key : keys) {
                QWidget* menu = QApplication::activePopupWidget();
                ASSERT_NE(menu, nullptr);
                QTest::keyClick(menu, key);
                QTest::qWait(20); // a submenu opens on the next turn of the loop
            }
            QTest::qWait(50);
            Application->ProcessMessages();
            if (QMenu* menu = shownMenu()) {
                left = menu->title().toStdString();
            }
            auto* bar = f().widget()->findChild<QMenuBar*>();
            while (shownMenu() != nullptr) {
                QTest::keyClick(shownMenu(), Qt::Key_Escape);
            }
            if (bar != nullptr && bar->activeAction() != nullptr) {
                QTest::keyClick(bar, Qt::Key_Escape);
            }
        }();
        return left;
    }
};

// In each language the Help menu by its letter (French and Spanish give it the letter of another
// menu of the bar, which the letter opens in turn), then the mouse page and the About box.
TEST_F(HelpKeysTest, TheMousePageAndTheAboutBoxByKeysInEachLanguage) {
    struct Case {
        TMenuItem* TForm_Mivelta::*language;
        Qt::Key help;
        std::string helpMenu;
        Qt::Key about;
        std::string textStart;
        std::string title;
    };
    const Case cases[] = {
        {&TForm_Mivelta::English1, Qt::Key_H, "&Help", Qt::Key_A, "Mivelta: 2D CAD/CAM",
         "Version:1.1.28.19 Mivelta"},
        {&TForm_Mivelta::French1, Qt::Key_A, "&Aide", Qt::Key_P, "Mivelta : CAO/FAO 2D",
         "Version : 1.1.28.19 Mivelta"},
        {&TForm_Mivelta::Spanish1, Qt::Key_A, "&Ayuda", Qt::Key_A, "Mivelta: CAD/CAM 2D",
         "Versi\xC3\xB3n:1.1.28.19 Mivelta"},
        {&TForm_Mivelta::English1, Qt::Key_H, "&Help", Qt::Key_A, "Mivelta: 2D CAD/CAM",
         "Version:1.1.28.19 Mivelta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        (f().*c.language)->Click();
        vcltest::seam().opened.clear();
        byKeys(c.help, c.helpMenu, {Qt::Key_V, Qt::Key_B, Qt::Key_M});
        EXPECT_EQ(opened(), Paths{vcltest::tempDir() + "/using_mouse.html"});

        vcltest::seam().boxes.clear();
        vcltest::seam().QueueBox(IDOK);
        refocusmain = false;
        EXPECT_EQ(byKeys(c.help, c.helpMenu, {c.about}), "");
        ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
        EXPECT_EQ(vcltest::seam().boxes[0].text.rfind(c.textStart, 0), 0u)
            << vcltest::seam().boxes[0].text;
        EXPECT_EQ(vcltest::seam().boxes[0].caption, c.title);
        EXPECT_TRUE(refocusmain);
    }
}

// The Lathe group opens by its letter while the lathe features are on; off, the letter opens
// nothing and Quick Start Video stays the menu shown.
TEST_F(HelpKeysTest, TheLatheGroupOpensByItsLetter) {
    EXPECT_EQ(byKeys(Qt::Key_H, "&Help", {Qt::Key_V, Qt::Key_L}), "&Lathe");
}

class HelpKeysMillingOnlyTest : public HelpKeysTest {
protected:
    bool latheOn() const override { return false; }
};

TEST_F(HelpKeysMillingOnlyTest, TheLatheGroupIsNotInTheMenu) {
    EXPECT_EQ(byKeys(Qt::Key_H, "&Help", {Qt::Key_V, Qt::Key_L}), "Quick Start &Video");
    EXPECT_TRUE(opened().empty());
}

} // namespace
