// The depth per pass chosen in the Machine menu is the user's own: a wood square 2 cm deep, drawn
// with a custom depth, the roughing depth then linked to the material in the panel (wood's
// 2.54 cm), then "Depth of Cut : 0.40cm" chosen. An untouched APPLY (in either unit), or SAVE and
// a new start with the project opened again, must keep the 0.40 cm passes: LinuxCNC's rs274 reads
// the exported G-code, and no pass may go deeper than 4 mm below the one before. A depth per pass
// chosen in the menu (the 0.40 cm item or the custom box) is every material's: another material
// chosen afterwards, an export, SAVE and a new start must not bring back a material's own depth.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "app/Mivelta1.h"
#include "commands/machine.h"
#include "dialogs/Input_parameter.h"
#include "model/unitconv.h"
#include "settings/C_select.h"
#include "settings/Configuration.h"
#include "tests/cnc/depthpanelfixture.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/paths.h"

namespace {

class MenuDepthJob : public depthpaneltest::DepthPanelTest {
protected:
    // APPLY with every entry accepted.
    static void apply() {
        seam().boxes.clear();
        click(panel()->Button2);
        ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
        ASSERT_EQ(panel()->Label34->Caption(), "(Settings are current.)");
    }
    // The depths a new start has before "config.txt" is read, and the start-up material.
    static void startAgain() {
        linkEveryDepth();
        TForm_Mivelta& m = f();
        designattr.materialcode = 4;
        designattr.thickness = 0.635;
        m.readconfigfunc();
        unitconv.metric ? m.metricfunc(&m) : m.imperialfunc(&m);
    }

    // The project saved as `name`.cad in the test's folder; its path.
    static std::string saveProjectAs(const std::string& name) {
        const std::string project = vcltest::tempDir() + "/" + name + ".cad";
        std::filesystem::remove(project);
        seam().QueueFile(project);
        f().FileSaveAsClickEvent(&f());
        return project;
    }
    // SAVE in the configuration panel, then a new start.
    static void saveSettingsAndStartAgain() {
        ASSERT_NO_FATAL_FAILURE(openPanel());
        click(panel()->Button1);
        ASSERT_FALSE(panel()->Visible());
        ASSERT_NO_FATAL_FAILURE(startAgain());
    }

    // Machine > Material Selection, the material clicked, Done; on a board deeper than any cut.
    static void chooseMaterial(TRadioButton* TForm_DesignSelect::*material) {
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Machine1, {f().MaterialSelection1}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_DesignSelect->widget(), 10000));
        click(Form_DesignSelect->*material);
        ASSERT_TRUE((Form_DesignSelect->*material)->Checked());
        click(Form_DesignSelect->Button1);
        ASSERT_FALSE(Form_DesignSelect->Visible());
        designattr.thickness = 3.0;
    }
    // Machine > Depth of Cut : Custom, both values typed, Continue.
    static void customDepth(const char* depth, const char* single) {
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Machine1, {f().DepthofCut1}));
        TForm_InputParameter* box = Form_InputParameter;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box->widget(), 10000));
        box->Edit_X1->Text = depth;
        box->Edit_X2->Text = single;
        seam().boxAnswers.assign(2, IDOK); // the finish notice
        QTest::mouseClick(box->Butn_Continue->widget(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([box] { return !box->Visible(); }, 10000));
        Application->ProcessMessages();
        seam().boxAnswers.clear();
    }
    // Machine > Export for milling, read by rs274: down to `depthmm` below the surface at Z 0,
    // no pass more than `passmm` below the one before. A pass is whole machine units (0.0018 mm),
    // and rs274 shows inches to 0.0001.
    static void expectPasses(const std::string& name, double depthmm, double passmm) {
        const std::string dir = vcltest::tempDir();
        const std::string gcode = dir + "/" + name + ".nc";
        std::filesystem::remove(gcode);
        std::filesystem::remove(dir + "/" + name + ".rs");
        seam().boxAnswers.clear();
        exportForMilling(dir + "/" + name + ".rs", gcode);

        SKIP_WITHOUT_RS274();
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
        ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
        double mm = 1.0;
        std::set<double> levels{0.0};
        for (const gcodecheck::Canon& c : run.calls) {
            if (c.name == "USE_LENGTH_UNITS" && !c.args.empty() &&
                c.args[0] == "CANON_UNITS_INCHES") {
                mm = 25.4;
            }
            if (c.name == "STRAIGHT_FEED") {
                levels.insert(std::round(c.num(2) * mm * 1000.0) / 1000.0);
            }
        }
        const double slack = mm == 1.0 ? 0.003 : 0.0051;
        EXPECT_NEAR(*levels.begin(), -depthmm, slack) << run.output;
        for (auto at = std::next(levels.begin()); at != levels.end(); ++at) {
            EXPECT_LE(*at - *std::prev(at), passmm + slack)
                << name << ": a pass from " << *at << " mm to " << *std::prev(at) << " mm, "
                << passmm << " mm chosen";
        }
    }

    // The square cut after `step`: every pass 4 mm at most below the one before, down to 20 mm.
    void cutAfter(const std::function<void()>& step) {
        lathemode = false; // a milling machine
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        setMillingRates();
        f().clearance = 0.0; // the surface at Z 0

        // Wood, on a board deeper than the cut.
        ASSERT_NO_FATAL_FAILURE(chooseMaterial(&TForm_DesignSelect::Wood));
        ASSERT_EQ(designattr.materialcode, 3);

        // A square 2 cm deep, routed by a click on one side.
        TForm_InputParameter* box = Form_InputParameter;
        f().DepthofCut1->Click();
        box->Edit_X1->Text = "2.0";
        box->Edit_X2->Text = "0.5";
        seam().boxAnswers.assign(2, IDOK); // the finish notice
        box->Butn_ContinueClickEventfunc(box);
        ASSERT_EQ(f().depthofcut, 2.0);
        ASSERT_NO_FATAL_FAILURE(drawRoutedSquare());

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
        expectPasses("wood", 20.0, 4.0);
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
        const std::string project = saveProjectAs("wood");
        ASSERT_NO_FATAL_FAILURE(saveSettingsAndStartAgain());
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

// Aluminium, a square 1 cm deep, then the depth per pass chosen in the menu; then material Other,
// an export, SAVE, a new start with the project opened, and aluminium again with an export. Every
// export cuts at the chosen depth per pass, not at Other's 6 cm (one pass to 10 mm).
TEST_F(MenuDepthJob, TheMenusDepthPerPassHoldsForEveryMaterialThroughSaveAndStart) {
    struct Path {
        const char* name;
        std::function<void()> choose;
        double passmm;
    };
    const Path paths[] = {
        {"standard",
         [] {
             seam().boxAnswers.assign(2, IDOK);
             ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Machine1, {f().DepthofCut500cm1}));
             seam().boxAnswers.clear();
         },
         4.0},
        {"custom", [] { ASSERT_NO_FATAL_FAILURE(customDepth("1.0", "0.2")); }, 2.0},
    };
    lathemode = false; // a milling machine
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        emptyDrawingIn(true);
        // Every depth linked to the material, as the shipped settings have them.
        std::filesystem::remove(vcl::userSettingsPath("config.txt")); // the shipped settings
        ASSERT_NO_FATAL_FAILURE(startAgain());
        ASSERT_TRUE(f().linkedtomaterial[0]);
        setMillingRates();
        f().clearance = 0.0; // the surface at Z 0

        ASSERT_NO_FATAL_FAILURE(chooseMaterial(&TForm_DesignSelect::Aluminium));
        ASSERT_EQ(designattr.materialcode, 2);
        ASSERT_NO_FATAL_FAILURE(customDepth("1.0", "0.5"));
        ASSERT_EQ(f().depthofcut, 1.0);
        ASSERT_NO_FATAL_FAILURE(drawRoutedSquare());
        ASSERT_NO_FATAL_FAILURE(path.choose());

        ASSERT_NO_FATAL_FAILURE(chooseMaterial(&TForm_DesignSelect::Other));
        ASSERT_EQ(designattr.materialcode, 4);
        ASSERT_NO_FATAL_FAILURE(expectPasses(std::string(path.name) + "-other", 10.0, path.passmm));

        const std::string project = saveProjectAs(path.name);
        ASSERT_NO_FATAL_FAILURE(saveSettingsAndStartAgain());
        setMillingRates();
        f().clearance = 0.0;
        seam().QueueFile(project);
        seam().QueueBox(IDNO); // the drawing in memory is not saved again
        f().Open1Click(&f());
        ASSERT_EQ(f().tracecnt, 4);

        ASSERT_NO_FATAL_FAILURE(chooseMaterial(&TForm_DesignSelect::Aluminium));
        ASSERT_NO_FATAL_FAILURE(
            expectPasses(std::string(path.name) + "-aluminium", 10.0, path.passmm));
    }
}

// Seeded sessions of the steps that set or keep the depth per pass, in any order: the menu's
// 0.40 cm item and custom depth, the material window, APPLY untouched, with the link ticked or
// cleared or a depth typed, the units and language by menu, the cost estimate, SAVE with a new
// start and the project opened (saved with another material). After each step the milling export
// read by rs274 cuts each object to its own depth, no pass deeper than the depth per pass last
// chosen, or while linked the material's own.
TEST_F(MenuDepthJob, SeededSessionsCutNoPassDeeperThanTheDepthChosen) {
    const double linkedsingle[4] = {0.4, 0.2, 2.54, 6.0};
    TRadioButton* TForm_DesignSelect::*const materials[] = {
        &TForm_DesignSelect::Plastic, &TForm_DesignSelect::Aluminium, &TForm_DesignSelect::Wood,
        &TForm_DesignSelect::Other};
    lathemode = false; // a milling machine
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    for (int session = 0; session < 4; ++session) {
        std::mt19937 rng(20261217 + session);
        const auto whole = [&](int a, int b) {
            return std::uniform_int_distribution<int>(a, b)(rng);
        };
        const auto real = [&](double a, double b) {
            return std::uniform_real_distribution<double>(a, b)(rng);
        };
        // A length in cm as typed in the unit shown, three decimals.
        const auto typed = [&](double cm, double& back) {
            char text[32];
            const double inch = unitconv.metric ? 1.0 : 2.54;
            std::snprintf(text, sizeof text, "%.3f", cm / inch);
            back = std::stod(text) * inch;
            return std::string(text);
        };
        std::string log = "session " + std::to_string(session) + ":";
        emptyDrawingIn(true);
        f().English1Click(&f());
        std::filesystem::remove(vcl::userSettingsPath("config.txt")); // the shipped settings
        ASSERT_NO_FATAL_FAILURE(startAgain());
        setMillingRates();
        f().clearance = 0.0; // the surface at Z 0
        ASSERT_NO_FATAL_FAILURE(chooseMaterial(materials[whole(0, 3)]));

        // A square routed, at a depth every material allows.
        double squaredepth = 0.0;
        double single = 0.0;
        const std::string sq = typed(real(0.3, 1.0), squaredepth);
        ASSERT_NO_FATAL_FAILURE(customDepth(sq.c_str(), typed(real(0.05, 0.5), single).c_str()));
        ASSERT_NO_FATAL_FAILURE(drawRoutedSquare());
        bool linked = false;
        double chosen = single;
        log += " square " + sq + " single " + std::to_string(single);

        for (int step = 0; step < 10; ++step) {
            seam().boxAnswers.assign(4, IDOK);
            switch (whole(0, 10)) {
            case 0:
                ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Machine1, {f().DepthofCut500cm1}));
                linked = false;
                chosen = 0.4;
                log += " 0.40";
                break;
            case 1: {
                double depth = 0.0;
                const std::string a = typed(real(0.1, 1.0), depth);
                const std::string b = typed(real(0.02, depth), single);
                ASSERT_NO_FATAL_FAILURE(customDepth(a.c_str(), b.c_str()));
                linked = false;
                chosen = single;
                log += " custom " + a + "/" + b;
                break;
            }
            case 2: {
                const int k = whole(0, 3);
                ASSERT_NO_FATAL_FAILURE(chooseMaterial(materials[k]));
                log += " material " + std::to_string(designattr.materialcode);
                break;
            }
            case 3:
            case 4: {
                ASSERT_NO_FATAL_FAILURE(openPanel());
                const int how = whole(0, 3);
                if (how == 1 && !panel()->CheckBox3->Checked()) {
                    click(panel()->CheckBox3);
                    linked = true;
                    log += " apply-link";
                } else if (how == 1) {
                    click(panel()->CheckBox3);
                    const double inch = unitconv.metric ? 1.0 : 2.54;
                    chosen = std::stod(panel()->Edit5->Text()) * inch;
                    linked = false;
                    log += " apply-unlink " + panel()->Edit5->Text();
                } else if (how == 2) {
                    if (panel()->CheckBox3->Checked()) {
                        click(panel()->CheckBox3);
                    }
                    const std::string t = typed(real(0.02, 1.2), chosen);
                    panel()->Edit5->Text = t;
                    linked = false;
                    log += " apply-typed " + t;
                } else if (how == 3) {
                    click(unitconv.metric ? panel()->RadioButton4 : panel()->RadioButton5);
                    log += " apply-unit";
                } else {
                    log += " apply";
                }
                seam().boxAnswers.assign(4, IDOK);
                click(panel()->Button2);
                panel()->Close();
                break;
            }
            case 5:
                unitconv.metric ? f().UnitImperialClickEvent(&f()) : f().UnitMetricClickEvent(&f());
                log += " units";
                break;
            case 6:
                whole(0, 1) == 1 ? f().Spanish1Click(&f()) : f().English1Click(&f());
                log += " language";
                break;
            case 7:
                seam().QueueBox(IDOK);
                f().ComputeCost1->Click();
                log += " cost";
                break;
            case 8:
            case 9: {
                // SAVE, a new start, and the project opened: saved with the material then, or
                // with another one chosen before the save.
                const std::string project = saveProjectAs("session");
                const int before = designattr.materialcode;
                ASSERT_NO_FATAL_FAILURE(chooseMaterial(materials[whole(0, 3)]));
                ASSERT_NO_FATAL_FAILURE(openPanel());
                click(panel()->Button1);
                panel()->Close();
                ASSERT_NO_FATAL_FAILURE(startAgain());
                setMillingRates();
                f().clearance = 0.0;
                seam().QueueFile(project);
                seam().boxAnswers.assign(4, IDNO);
                f().Open1Click(&f());
                ASSERT_EQ(f().tracecnt, 4);
                ASSERT_EQ(designattr.materialcode, before);
                designattr.thickness = 3.0;
                log += " save-start-open";
                break;
            }
            default:
                whole(0, 1) == 1 ? f().BiteDremel181Click(&f())
                                 : f().DrillDiameter04763cm1Click(&f());
                log += " drill";
                break;
            }
            seam().boxAnswers.clear();
            SCOPED_TRACE(log + " (step " + std::to_string(step) + ")");
            const int index = MaterialSingleCutIndex(designattr.materialcode);
            const double pass = linked ? linkedsingle[index] : chosen;
            EXPECT_EQ(f().linkedtomaterial[0], linked);

            ASSERT_NO_FATAL_FAILURE(expectPasses("session", squaredepth * 10.0, pass * 10.0));
            if (HasFailure()) {
                return;
            }
        }
        f().metricfunc(&f());
    }
}

} // namespace
