// The fixture of the tests that open dialogs from the main window: all sixteen windows created as
// the program creates them, the main window at its laid-out client size (794 x 600) in metric
// units with its timer stopped; the command state read and set by flag names; real Qt input sent
// to a shown window, a line drawn and routed by it, menu items chosen by real clicks.
#pragma once

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Line_parameters.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

namespace allwindowstest {

// The command-mode and click-step bytes, and the two point steps, by name.
inline const std::pair<const char*, bool TForm_Mivelta::*> commandFlags[] = {
    {"drawline", &TForm_Mivelta::drawline},
    {"drawcircle", &TForm_Mivelta::drawcircle},
    {"drawarc", &TForm_Mivelta::drawarc},
    {"drawspline", &TForm_Mivelta::drawspline},
    {"drawpoint", &TForm_Mivelta::drawpoint},
    {"eraseseg", &TForm_Mivelta::eraseseg},
    {"copyseg", &TForm_Mivelta::copyseg},
    {"breakseg", &TForm_Mivelta::breakseg},
    {"mirrorseg", &TForm_Mivelta::mirrorseg},
    {"rotateseg", &TForm_Mivelta::rotateseg},
    {"routprof", &TForm_Mivelta::routprof},
    {"routprofsemiauto", &TForm_Mivelta::routprofsemiauto},
    {"mergesel", &TForm_Mivelta::mergesel},
    {"scalesel", &TForm_Mivelta::scalesel},
    {"modify", &TForm_Mivelta::modify},
    {"eraserout", &TForm_Mivelta::eraserout},
    {"protrusion", &TForm_Mivelta::protrusion},
    {"offsetauto", &TForm_Mivelta::offsetauto},
    {"zoomwin", &TForm_Mivelta::zoomwin},
    {"gcodeoffset", &TForm_Mivelta::gcodeoffset},
    {"winoriset", &TForm_Mivelta::winoriset},
    {"copysegsel", &TForm_Mivelta::copysegsel},
    {"pasteseg", &TForm_Mivelta::pasteseg},
    {"breaksegsel", &TForm_Mivelta::breaksegsel},
    {"mirrorsegsel", &TForm_Mivelta::mirrorsegsel},
    {"oriset", &TForm_Mivelta::oriset},
    {"pt2set", &TForm_Mivelta::pt2set},
};

// The set flags as blank-separated names in the order above.
inline std::string stateOf(const TForm_Mivelta& f) {
    std::string out;
    for (const auto& [name, member] : commandFlags) {
        if (f.*member) {
            out += out.empty() ? "" : " ";
            out += name;
        }
    }
    return out;
}

// Sets exactly the named flags; an unknown name fails the test.
inline void setState(TForm_Mivelta& f, const std::string& names) {
    std::set<std::string> wanted;
    std::istringstream in(names);
    for (std::string w; in >> w;) {
        wanted.insert(w);
    }
    for (const auto& [name, member] : commandFlags) {
        f.*member = wanted.erase(name) != 0;
    }
    EXPECT_TRUE(wanted.empty()) << "unknown flag in: " << names;
}

inline const std::string& slot(int k) {
    return miveltaattribute.UiTextTable[k];
}

class AllWindowsTest : public mainwindowtest::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        createWindows();
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        f().metricfunc(&f());
    }

    static std::string tipNow() { return f().StaticText4->Caption(); }

    // Machine units per pixel at zoom 1 in metric units.
    static constexpr double MetricScale = 5669.29133858 * 0.05;

    // The drawing made one line from (220, 150) to (280, 150) pixels, with its snapshot; returns
    // it.
    static ObjectRecord drawOnlyLine() {
        ObjectArray[0] = EmptyObjectRecord;
        ObjectArray[0].objtype = ObjLine;
        ObjectArray[0].x1 = RoundHalfAway(220 * MetricScale);
        ObjectArray[0].x2 = RoundHalfAway(280 * MetricScale);
        ObjectArray[0].y1 = ObjectArray[0].y2 = RoundHalfAway(150 * MetricScale);
        f().objnum = 1;
        drawobject.Undo();
        return ObjectArray[0];
    }

    // Shows the main window with its start-up done (data files in the test's folder).
    static void showMainWindow() {
        vcltest::copyData("config.txt");
        vcltest::copyData("cost.txt");
        f().Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f().widget(), 10000));
        Application->ProcessMessages(); // the start-up that showing the window posts
    }

    // A real move to canvas pixel (x, y).
    static void realMove(int x, int y) {
        QWindow* window = f().widget()->windowHandle();
        QTest::mouseMove(window, f().containerWidget()->mapTo(f().widget(), QPoint(x, y)));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return f().mousepos.x == x && f().mousepos.y == y; }, 10000));
    }

    // A real click (left unless told) at canvas pixel (x, y), after a real move there.
    static void realClick(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        realMove(x, y);
        QWindow* window = f().widget()->windowHandle();
        const QPoint at = f().containerWidget()->mapTo(f().widget(), QPoint(x, y));
        QTest::mouseClick(window, button, Qt::NoModifier, at);
        Application->ProcessMessages();
    }

    // The Draw menu's `item`, whose dialog `d` is left by Continue with "Use Mouse" checked.
    template <typename Dialog> static void useMouseFrom(TMenuItem* item, Dialog* d) {
        item->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
        if (!d->ChkBox_UseMouse->Checked()) {
            QTest::mouseClick(d->ChkBox_UseMouse->widget(), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return d->ChkBox_UseMouse->Checked(); }, 10000));
        }
        QTest::mouseClick(d->Butn_Continue->widget(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
    }

    // The Draw menu's `item`, whose dialog `d` is shown with "Use Mouse" unchecked for typing.
    template <typename Dialog> static void openForTyping(TMenuItem* item, Dialog* d) {
        item->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
        if (d->ChkBox_UseMouse->Checked()) {
            QTest::mouseClick(d->ChkBox_UseMouse->widget(), Qt::LeftButton);
        }
        ASSERT_FALSE(d->ChkBox_UseMouse->Checked());
    }
    // Continue pressed and the dialog gone.
    template <typename Dialog> static void proceed(Dialog* d) {
        QTest::mouseClick(d->Butn_Continue->widget(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
        Application->ProcessMessages();
    }

    // Draw > Line with "Use Mouse", Continue, then a real click at each end.
    static void drawLineByMouse(int x1, int y1, int x2, int y2) {
        ASSERT_NO_FATAL_FAILURE(useMouseFrom(f().Line1, Form_LineParameters));
        ASSERT_NO_FATAL_FAILURE(realClick(x1, y1));
        ASSERT_NO_FATAL_FAILURE(realClick(x2, y2));
    }

    // An empty drawing, with no undo step behind it, in cm or inches. The former drawing's
    // routing goes with it: a routed flag left beyond the drawing makes the integrity check
    // refuse the export.
    static void emptyDrawingIn(bool metric) {
        f().objnum = 0;
        f().tracecnt = 0;
        std::fill(RoutedFlagArray, RoutedFlagArray + ObjectCapacity, false);
        std::fill(RoutIndexArray, RoutIndexArray + ObjectCapacity, -1);
        drawobject.Undo();
        if (metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
    }

    // Clearance above the work, feed words at set rates and a clockwise spindle, so that the
    // interpreter's moves are checked against all of them.
    static void setMillingRates() {
        f().clearance = 0.5;
        f().issuefeedrate = 1;
        f().rapidrate = 500.0;
        f().cuttingrate = 120.0;
        f().downcutrate = 40.0;
        f().spindlerpm = 600;
    }

    // Machine > Export for milling with the reminder acknowledged and both files chosen.
    static void exportForMilling(const std::string& script, const std::string& gcode) {
        seam().QueueBox(IDOK);
        seam().QueueFile(script);
        seam().QueueFile(gcode);
        f().Export1Click(f().Export1);
    }

    // Opens `top` from the menu bar with a real click and clicks `path` item by item: every
    // item but the last opens its submenu.
    // The edit's text replaced by typing, as a person does.
    static void type(TEdit* edit, const std::string& text) {
        QWidget* widget = edit->widget();
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_Delete);
        QTest::keyClicks(widget, QString::fromStdString(text));
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->Text() == text; }, 10000));
    }

    static void chooseFromMenu(TMenuItem* top, const std::vector<TMenuItem*>& path) {
        QMenuBar* bar = f().widget()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(top->action()).center());
        QMenu* menu = top->action()->menu();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 10000));
        for (TMenuItem* item : path) {
            const QRect at = menu->actionGeometry(item->action());
            ASSERT_TRUE(at.isValid());
            QTest::mouseMove(menu, at.center());
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at.center());
            if (item != path.back()) {
                QMenu* sub = item->action()->menu();
                ASSERT_NE(sub, nullptr);
                ASSERT_TRUE(QTest::qWaitFor([sub] { return sub->isVisible(); }, 10000));
                menu = sub;
            }
        }
        ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 10000));
        Application->ProcessMessages();
    }

    // Machine > Rout Automatically, then a real click on the object.
    static void routByClick(int x, int y) {
        f().Rout1->Click();
        ASSERT_TRUE(f().routprof);
        ASSERT_NO_FATAL_FAILURE(realClick(x, y));
        ASSERT_TRUE(QTest::qWaitFor([] { return !f().routprof; }, 10000));
    }
};

} // namespace allwindowstest
