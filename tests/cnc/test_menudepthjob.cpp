// The depth per pass chosen in the Machine menu is the user's own: a wood square 2 cm deep, drawn
// with a custom depth, the roughing depth then linked to the material in the panel (wood's
// 2.54 cm), then "Depth of Cut : 0.40cm" chosen. An untouched APPLY (in either unit), or SAVE and
// a new start with the project opened again, must keep the 0.40 cm passes: LinuxCNC's rs274 reads
// the exported G-code, and no pass may go deeper than 4 mm below the one before.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "app/Mivelta1.h"
#include "dialogs/Input_parameter.h"
#include "model/unitconv.h"
#include "settings/C_select.h"
#include "settings/Configuration.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/support/vcltest.h"

namespace {

class MenuDepthJob : public allwindowstest::AllWindowsTest {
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
    // APPLY with every entry accepted.
    static void apply() {
        seam().boxes.clear();
        click(panel()->Button2);
        ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
        ASSERT_EQ(panel()->Label34->Caption(), "(Settings are current.)");
    }
    // The depths a new start has before "config.txt" is read, and the start-up material.
    static void startAgain() {
        TForm_Mivelta& m = f();
        m.depthofcut = m.depthofsinglecut = m.depthofsinglecutfinish = m.depthofcutfinish = 0.4;
        const double linked[4] = {0.4, 0.2, 2.54, 6.0};
        std::copy(std::begin(linked), std::end(linked), m.materialsinglecut);
        std::fill(std::begin(m.linkedtomaterial), std::end(m.linkedtomaterial), true);
        m.DepthofCut500cm1->Checked = true;
        m.DepthofCut1->Checked = false;
        designattr.materialcode = 4;
        designattr.thickness = 0.635;
        m.readconfigfunc();
        unitconv.metric ? m.metricfunc(&m) : m.imperialfunc(&m);
    }

    // The square cut after `step`: every pass 4 mm at most below the one before, down to 20 mm.
    void cutAfter(const std::function<void()>& step) {
        lathemode = false; // a milling machine
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        setMillingRates();
        f().clearance = 0.0; // the surface at Z 0

        // Wood, on a board deeper than the cut.
        f().MaterialSelection1->Click();
        Application->ProcessMessages();
        Form_DesignSelect->Wood->Checked = true;
        Form_DesignSelect->Button1->Click();
        ASSERT_EQ(designattr.materialcode, 3);
        designattr.thickness = 3.0;

        // A square 2 cm deep, routed by a click on one side.
        TForm_InputParameter* box = Form_InputParameter;
        f().DepthofCut1->Click();
        box->Edit_X1->Text = "2.0";
        box->Edit_X2->Text = "0.5";
        seam().boxAnswers.assign(2, IDOK); // the finish notice
        box->Butn_ContinueClickEventfunc(box);
        ASSERT_EQ(f().depthofcut, 2.0);
        ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 100, 200, 100));
        for (const auto& [x, y] : {std::pair{200, 200}, {100, 200}, {100, 100}}) {
            ASSERT_NO_FATAL_FAILURE(realClick(x, y));
        }
        WORD esc = 27;
        f().EscKeyPressfunc(&f(), &esc);
        ASSERT_EQ(f().objnum, 4);
        ASSERT_NO_FATAL_FAILURE(routByClick(150, 100));
        ASSERT_EQ(f().tracecnt, 4);

        // The roughing depth per pass linked to the material: wood's 2.54 cm.
        ASSERT_NO_FATAL_FAILURE(openPanel());
        click(panel()->CheckBox3);
        ASSERT_TRUE(panel()->CheckBox3->Checked());
        ASSERT_NO_FATAL_FAILURE(apply());
        panel()->Close();
        ASSERT_EQ(f().materialsinglecut[2], 2.54);

        // Machine > Depth of Cut : 0.40cm.
        seam().boxAnswers.assign(2, IDOK);
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Machine1, {f().DepthofCut500cm1}));
        ASSERT_TRUE(f().DepthofCut500cm1->Checked);
        seam().boxAnswers.clear();

        ASSERT_NO_FATAL_FAILURE(step());

        const std::string dir = vcltest::tempDir();
        const std::string gcode = dir + "/wood.nc";
        std::filesystem::remove(gcode);
        seam().boxAnswers.clear();
        exportForMilling(dir + "/wood.rs", gcode);

        SKIP_WITHOUT_RS274();
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
        ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
        std::set<double> levels{0.0};
        for (const gcodecheck::Canon& cut : run.calls) {
            if (cut.name == "STRAIGHT_FEED") {
                levels.insert(std::round(cut.num(2) * 1000.0) / 1000.0);
            }
        }
        EXPECT_NEAR(*levels.begin(), -20.0, 0.002) << run.output;
        for (auto at = std::next(levels.begin()); at != levels.end(); ++at) {
            EXPECT_LE(*at - *std::prev(at), 4.0 + 0.002)
                << "a pass from " << *at << " mm to " << *std::prev(at) << " mm";
        }
    }
};

TEST_F(MenuDepthJob, AnUntouchedApplyKeepsTheMenusDepthPerPass) {
    cutAfter([] {
        ASSERT_NO_FATAL_FAILURE(openPanel());
        ASSERT_NO_FATAL_FAILURE(apply());
        panel()->Close();
    });
}

TEST_F(MenuDepthJob, ApplyInInchesAndBackKeepsTheMenusDepthPerPass) {
    cutAfter([] {
        ASSERT_NO_FATAL_FAILURE(openPanel());
        click(panel()->RadioButton4);
        ASSERT_NO_FATAL_FAILURE(apply());
        ASSERT_TRUE(unitconv.imperial);
        click(panel()->RadioButton5);
        ASSERT_NO_FATAL_FAILURE(apply());
        panel()->Close();
    });
}

TEST_F(MenuDepthJob, SaveANewStartAndTheProjectKeepTheMenusDepthPerPass) {
    cutAfter([] {
        const std::string project = vcltest::tempDir() + "/wood.cad";
        std::filesystem::remove(project);
        seam().QueueFile(project);
        f().FileSaveAsClickEvent(&f());
        ASSERT_NO_FATAL_FAILURE(openPanel());
        click(panel()->Button1);
        ASSERT_FALSE(panel()->Visible());
        startAgain();
        // The file gives back the menu's depths.
        EXPECT_EQ(f().depthofsinglecut, 0.4);
        EXPECT_EQ(f().depthofcut, 0.4);
        seam().QueueFile(project);
        seam().QueueBox(IDNO); // the start-up material is not the saved one: discard
        f().Open1Click(&f());
        ASSERT_EQ(designattr.materialcode, 3);
        ASSERT_EQ(f().tracecnt, 4);
    });
}

} // namespace
