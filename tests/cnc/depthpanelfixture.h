// The main window's fixture with the configuration panel opened on its depths by hand.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <iterator>

#include "app/Mivelta1.h"
#include "settings/Configuration.h"
#include "tests/commands/allwindowsfixture.h"

namespace depthpaneltest {

class DepthPanelTest : public allwindowstest::AllWindowsTest {
protected:
    static TForm_ConfigPanel* panel() { return Form_ConfigPanel; }
    static void click(TWinControl* control) {
        QTest::mouseClick(control->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
        Application->ProcessMessages();
    }
    static void openPanel() {
        f().OpenConfigurationPanel1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel()->widget(), 10000));
        panel()->PageControl1->ActivePage = panel()->TabSheet2;
        Application->ProcessMessages();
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
};

} // namespace depthpaneltest
