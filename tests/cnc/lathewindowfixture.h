// The main window's fixture with what the lathe tests do in the Pocket wizard by hand.
#pragma once

#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Pocket.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/paths.h"

namespace lathewindowtest {

class LatheWindowTest : public allwindowstest::AllWindowsTest {
protected:
    static constexpr int RevolutionPage = 3;

    // Wizard > Pocket | Tab, its revolution page clicked.
    static void openRevolutionPage() {
        f().Pocket1->Click();
        TForm_Pocket* w = Form_Pocket;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w->widget(), 10000));
        auto* tabs = w->PocketPageControl->widget()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                          tabs->tabRect(RevolutionPage).center());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return w->PocketPageControl->ActivePageIndex() == RevolutionPage; }, 10000));
    }

    // Wizard > Pocket | Tab, the revolution page, the four values typed in the unit shown, Create.
    static void setRevolutionPage(const std::string& rough, const std::string& finish,
                                  const std::string& count, const std::string& clear) {
        ASSERT_NO_FATAL_FAILURE(openRevolutionPage());
        TForm_Pocket* w = Form_Pocket;
        ASSERT_NO_FATAL_FAILURE(type(w->EditDepthRoughContRev, rough));
        ASSERT_NO_FATAL_FAILURE(type(w->EditDepthFinishContRev, finish));
        ASSERT_NO_FATAL_FAILURE(type(w->EditNumFinishPass, count));
        ASSERT_NO_FATAL_FAILURE(type(w->EditOutMatClearContRev, clear));
        QTest::mouseClick(w->Button1->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        Application->ProcessMessages();
        ASSERT_FALSE(w->Visible()) << (seam().boxes.empty() ? "" : seam().boxes.back().text);
        ASSERT_EQ(w->offsetautomode, 3);
    }

    // Machine > Export for the lathe into `stem`.rs and `stem`.nc.
    static void exportForLathe(const std::string& stem) {
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        seam().QueueFile(stem + ".rs");
        seam().QueueFile(stem + ".nc");
        f().Export2Click(f().Export2);
        ASSERT_TRUE(std::filesystem::exists(stem + ".nc"))
            << (seam().boxes.empty() ? "" : seam().boxes.back().text);
    }
};

// The same with the lathe features on and the shipped settings, as the program ships.
class ShippedLatheWindowTest : public LatheWindowTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        lathemode = true;
        std::remove(vcl::userSettingsPath("config.txt").c_str()); // the shipped settings
    }
    void TearDown() override {
        lathemode = false;
        AllWindowsTest::TearDown();
    }
};

// The lathe features on and the main window shown, for profiles drawn and picked by real events.
class ShownLatheWindowTest : public LatheWindowTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        lathemode = true;
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    }
    void TearDown() override {
        lathemode = false;
        AllWindowsTest::TearDown();
    }

    // An empty drawing in the unit given holding `profile`, each object at the current tool.
    static void drawProfile(const std::vector<ObjectRecord>& profile, bool metric) {
        emptyDrawingIn(metric);
        for (ObjectRecord o : profile) {
            o.diameter = f().drilldiameter;
            o.depth = 0.4;
            ObjectArray[f().objnum] = o;
            RoutedFlagArray[f().objnum] = false;
            RoutIndexArray[f().objnum] = -1;
            ++f().objnum;
        }
        drawobject.Undo();
    }

    // A real click on the drawing point p (machine units), which must show in the view.
    static void clickAt(TPoint p) {
        const double ux = p.x / unitconv.pixtomach, uy = p.y / unitconv.pixtomach;
        const int px = int(std::lround((ux - f().originx) * f().zoom - f().scrollx));
        const int py = int(std::lround((uy - f().originy) * f().zoom - f().scrolly));
        ASSERT_TRUE(px > 2 && px < 790 && py > 2 && py < 560) << px << ", " << py;
        // The pointer may stand there from a click before: a move away makes the pick anew.
        ASSERT_NO_FATAL_FAILURE(realMove(px > 400 ? px - 40 : px + 40, py));
        ASSERT_NO_FATAL_FAILURE(realClick(px, py));
    }
};

} // namespace lathewindowtest
