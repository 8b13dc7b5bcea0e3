// The main window's fixture with the configuration panel worked by hand, opened on its depths,
// and a square drawn and routed by mouse to cut at them.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <iterator>
#include <utility>

#include "app/Mivelta1.h"
#include "settings/Configuration.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

namespace depthpaneltest {

// The configuration panel clicked as a person does.
class ConfigPanelTest : public allwindowstest::AllWindowsTest {
protected:
    static TForm_ConfigPanel* panel() { return Form_ConfigPanel; }

    static void click(TWinControl* control) {
        QTest::mouseClick(control->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
        Application->ProcessMessages();
    }
    static void check(TCheckBox* box, bool on) {
        if (box->Checked() != on) {
            click(box);
        }
        ASSERT_EQ(box->Checked(), on);
    }
    static void page(TTabSheet* sheet) {
        panel()->PageControl1->ActivePage = sheet;
        Application->ProcessMessages();
    }
    static void openPanel() {
        f().OpenConfigurationPanel1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel()->widget(), 10000));
    }
};

class DepthPanelTest : public ConfigPanelTest {
protected:
    // The panel shown on its depths.
    static void openPanel() {
        ASSERT_NO_FATAL_FAILURE(ConfigPanelTest::openPanel());
        page(panel()->TabSheet2);
    }
    // The depths as a new start has them: 0.4 cm, every one linked to the material.
    static void linkEveryDepth() {
        TForm_Mivelta& m = f();
        m.depthofcut = m.depthofsinglecut = m.depthofsinglecutfinish = m.depthofcutfinish = 0.4;
        const double linked[4] = {0.4, 0.2, 2.54, 6.0};
        std::copy(std::begin(linked), std::end(linked), m.materialsinglecut);
        std::fill(std::begin(m.linkedtomaterial), std::end(m.linkedtomaterial), true);
        m.DepthofCut500cm1->Checked = true;
        m.DepthofCut1->Checked = false;
    }
    // A square of 100 pixels from (100, 100), routed by a click on one side.
    static void drawRoutedSquare() {
        ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 100, 200, 100));
        for (const auto& [x, y] : {std::pair{200, 200}, {100, 200}, {100, 100}}) {
            ASSERT_NO_FATAL_FAILURE(realClick(x, y));
        }
        WORD esc = 27;
        f().EscKeyPressfunc(&f(), &esc);
        ASSERT_EQ(f().objnum, 4);
        ASSERT_NO_FATAL_FAILURE(routByClick(150, 100));
        ASSERT_EQ(f().tracecnt, 4);
    }
};

} // namespace depthpaneltest
