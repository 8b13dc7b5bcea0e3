// Long sessions on the configuration panel: values typed on either page, boxes toggled, tools
// and Quick Setting presets chosen, unit and language buttons pressed, APPLY, SAVE, closing and
// opening, at random with a fixed seed. After an APPLY that took everything, a second APPLY, and
// closing, opening and APPLY again, move no setting and warn nothing; SAVE and the file read as
// at start give every value back within the file's six decimals, and APPLY then warns nothing;
// with lathemode on the lathe page shows what the milling page holds. Values set through the
// Machine menu (custom work area, tool and depth at the ends of their ranges, standard items,
// material, language, unit) are taken back by an untouched APPLY in either unit. The depth per
// pass the next milling export takes, chosen in the Machine menu, is kept by every step that
// changes no depth: APPLY untouched, the units and language by menu or panel, an export, and
// SAVE with a new start (within the file's six decimals).
#include "settings/Configuration.h"

#include "cnc/singlecut.h"
#include "commands/machine.h"
#include "dialogs/Input_parameter.h"
#include "settings/C_select.h"

#include "tests/settings/configfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using configtest::ConfigPanelTest;
using configtest::settingsSnapshot;

class ConfigSessionTest : public ConfigPanelTest {
protected:
    // The real settings a file carries.
    static std::vector<double> reals() {
        const TForm_Mivelta& m = f();
        return {m.workwidth,
                m.workheight,
                m.drilldiameter,
                m.depthofcut,
                m.depthofsinglecut,
                m.depthofcutfinish,
                m.depthofsinglecutfinish,
                m.clearance,
                m.rapidrate,
                m.cuttingrate,
                m.downcutrate,
                m.ellipsedelta,
                m.tracewidthcanvas,
                m.tracewidthprint,
                double(m.spindlerpm),
                double(m.parabolastep),
                double(m.wheelincrement),
                double(m.arrowlength),
                m.materialsinglecut[0],
                m.materialsinglecut[1],
                m.materialsinglecut[2],
                m.materialsinglecut[3],
                double(m.toolwidthpx)};
    }
    // The settings without the panel's scratch of the last diameter read.
    static std::string settings() {
        f().inputdiameter = 0.0;
        return settingsSnapshot(f());
    }
    // APPLY with its boxes answered; the number of boxes shown.
    size_t apply() {
        const size_t before = seam().boxes.size();
        seam().boxAnswers.assign(4, IDOK);
        panel()->Button2->Click();
        return seam().boxes.size() - before;
    }
};

TEST_F(ConfigSessionTest, RandomSessionsApplyIdempotentlyAndKeepTheLathePageInStep) {
    std::mt19937 rng(20261217);
    const auto whole = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const auto real = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    const auto text = [&](double a, double b) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", whole(0, 6), real(a, b));
        return std::string(buffer);
    };
    int clean = 0;
    for (int round = 0; round < 30; ++round) {
        const bool lathe = round % 2 == 1;
        lathemode = lathe;
        readShippedSettings(whole(0, 1) == 1);
        open();
        TForm_ConfigPanel* p = panel();
        std::string log;
        for (int step = 0; step < 40; ++step) {
            seam().boxAnswers.assign(4, IDOK); // the unit buttons' message
            const bool metricshown = p->RadioButton5->Checked();
            const double u = metricshown ? 1.0 : 1.0 / 2.54;
            const int action = whole(0, 10);
            if (action <= 3) {
                // A value typed into an edit of either page.
                struct Field {
                    TEdit* milling;
                    TEdit* twin;
                    double low, high;
                };
                const std::vector<Field> fields = {
                    {p->EditWidth, p->Edit1, 5 * u, 200 * u},
                    {p->EditHeight, p->Edit18, 5 * u, 200 * u},
                    {p->Edit5, p->Edit21, 0.01 * u, 1 * u},
                    {p->Edit4, p->Edit27, 0.0, 3 * u},
                    {p->Edit6, p->Edit22, 0.01 * u, 1 * u},
                    {p->Edit2, p->Edit28, lathe ? 0.0 : 1 * u, lathe ? 10.0 : 3 * u},
                    {p->Edit3, p->Edit23, 0.01 * u, 2 * u},
                    {p->Edit7, p->Edit19, 0.0, 3 * u},
                    {p->Edit11, p->Edit20, -30000, 30000},
                    {p->Edit8, p->Edit24, 1 * u, 500 * u},
                    {p->Edit9, p->Edit25, 1 * u, 500 * u},
                    {p->Edit10, p->Edit26, 1 * u, 500 * u},
                    {p->Edit12, nullptr, 0.2, 20},
                    {p->Edit17, nullptr, metricshown ? 0.01 : 0.004, metricshown ? 1.0 : 0.4},
                    {p->Edit14, nullptr, 0.5, 1.5},
                    {p->Edit15, nullptr, 0.5, 1.5},
                    {p->Edit16, nullptr, 2, 20},
                    {p->Edit13, nullptr, 1, 100},
                };
                const Field& fl = fields[size_t(whole(0, int(fields.size()) - 1))];
                TEdit* e = lathe && fl.twin != nullptr && whole(0, 1) == 1 ? fl.twin : fl.milling;
                if (e->Enabled()) {
                    const std::string t = text(fl.low, fl.high);
                    e->Text = t;
                    log += " type " + std::to_string(&fl - fields.data()) +
                           (e == fl.twin ? "L" : "") + "=" + t;
                }
            } else if (action == 4) {
                std::vector<TCheckBox*> boxes = {p->CheckBox6,  p->CheckBox7,  p->CheckBox1,
                                                 p->CheckBox2,  p->CheckBox3,  p->CheckBox8,
                                                 p->CheckBox13, p->CheckBox14, p->CheckBox15};
                if (lathe) {
                    boxes = {p->CheckBox16, p->CheckBox17, p->CheckBox20, p->CheckBox21,
                             p->CheckBox18, p->CheckBox19, p->CheckBox22};
                }
                TCheckBox* b = boxes[size_t(whole(0, int(boxes.size()) - 1))];
                b->Checked = !b->Checked();
                log += " toggle " +
                       std::to_string(std::find(boxes.begin(), boxes.end(), b) - boxes.begin());
            } else if (action == 5) {
                std::vector<TRadioButton*> tools = {p->RadioButton7, p->RadioButton9,
                                                    p->RadioButton8};
                if (lathe) {
                    tools = {p->RadioButton57, p->RadioButton58, p->RadioButton59,
                             p->RadioButton64};
                }
                TRadioButton* t = tools[size_t(whole(0, int(tools.size()) - 1))];
                t->Checked = true;
                log += " tool " +
                       std::to_string(std::find(tools.begin(), tools.end(), t) - tools.begin());
            } else if (action == 6) {
                (metricshown ? p->RadioButton4 : p->RadioButton5)->Checked = true;
                log += metricshown ? " inches" : " cm";
            } else if (action == 7) {
                TRadioButton* l[] = {p->RadioButton1, p->RadioButton2, p->RadioButton3};
                l[whole(0, 2)]->Checked = true;
                log += " language";
            } else if (action == 10) {
                // A Quick Setting preset, with its page active or not.
                if (whole(0, 1) == 0) {
                    p->PageControl1->ActivePage = p->TabSheet7;
                }
                TRadioButton* presets[] = {
                    p->RadioButton15, p->RadioButton18, p->RadioButton17, p->RadioButton16,
                    p->RadioButton55, p->RadioButton23, p->RadioButton24, p->RadioButton43,
                    p->RadioButton25, p->RadioButton44, p->RadioButton46, p->RadioButton11,
                    p->RadioButton48, p->RadioButton12, p->RadioButton47, p->RadioButton49,
                    p->RadioButton14, p->RadioButton45, p->RadioButton52, p->RadioButton13,
                    p->RadioButton50, p->RadioButton53, p->RadioButton54, p->RadioButton51};
                const int k = whole(0, 23);
                presets[k]->Checked = true;
                log += " preset " + std::to_string(k);
            } else if (action == 8 && whole(0, 1) == 0) {
                // SAVE after a clean APPLY, then the file read as at a fresh start.
                if (apply() == 0) {
                    p->Close();
                    open();
                    const std::vector<double> before = reals();
                    seam().boxAnswers.assign(4, IDOK);
                    p->Button1->Click();
                    f().readconfigfunc();
                    unitconv.imperial ? f().imperialfunc(&f()) : f().metricfunc(&f());
                    open();
                    const std::vector<double> after = reals();
                    for (size_t k = 0; k < before.size(); ++k) {
                        EXPECT_NEAR(after[k], before[k], 0.0000013 + 1e-9 * std::fabs(before[k]))
                            << "field " << k << " round " << round << log << " SAVE and read";
                    }
                    EXPECT_EQ(apply(), 0u) << "round " << round << log << " SAVE and read";
                    log += " SAVE";
                }
            } else if (action == 8) {
                p->Close();
                open();
                log += " reopen";
            } else {
                log += " APPLY";
                if (apply() == 0) {
                    ++clean;
                    const std::string applied = settings();
                    EXPECT_EQ(apply(), 0u) << "round " << round << log;
                    EXPECT_EQ(settings(), applied) << "round " << round << log;
                    p->Close();
                    open();
                    EXPECT_EQ(apply(), 0u) << "round " << round << log << " reopen APPLY";
                    EXPECT_EQ(settings(), applied) << "round " << round << log << " reopen APPLY";
                }
            }
            if (lathe) {
                const std::pair<TEdit*, TEdit*> twins[] = {
                    {p->EditWidth, p->Edit1}, {p->EditHeight, p->Edit18}, {p->Edit5, p->Edit21},
                    {p->Edit6, p->Edit22},    {p->Edit2, p->Edit28},      {p->Edit4, p->Edit27},
                    {p->Edit7, p->Edit19},    {p->Edit11, p->Edit20},     {p->Edit8, p->Edit24},
                    {p->Edit9, p->Edit25},    {p->Edit10, p->Edit26}};
                for (const auto& [m, t] : twins) {
                    EXPECT_EQ(m->Text(), t->Text()) << "twin round " << round << log;
                }
            }
            if (HasFailure()) {
                return;
            }
        }
        p->Close();
        f().metricfunc(&f());
    }
    EXPECT_GT(clean, 0); // the checks after a clean APPLY ran
}

// Machine menu steps at random with a fixed seed (custom work area, tool and depth typed at the
// ends of their ranges or between, the standard items, the material, the language, the unit),
// then the panel opened, its unit button pressed none, once or there and back, and APPLY with
// nothing typed: no setting moves but the unit with the work size it converts, and nothing is
// refused. Two outcomes are the panel's own rules: a linked depth per pass gives each material
// its linked depth, and a finish depth below the depth per pass is refused with its warning.
TEST_F(ConfigSessionTest, MachineMenuValuesSurviveAnUntouchedApplyInEitherUnit) {
    std::mt19937 rng(20261217);
    const auto whole = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const auto real = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    const auto span = [&](double a, double b) { return std::exp(real(std::log(a), std::log(b))); };
    const auto text = [&](double v, int lowdigits, int highdigits) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", whole(lowdigits, highdigits), v);
        return std::string(buffer);
    };
    // The value box's Continue with its texts; its boxes answered.
    const auto enter = [](const std::string& first, const std::string& second) {
        Form_InputParameter->Edit_X1->Text = first;
        Form_InputParameter->Edit_X2->Text = second;
        seam().boxAnswers.assign(4, IDOK);
        Form_InputParameter->Butn_ContinueClickEventfunc(Form_InputParameter);
    };
    const double linkedsingle[4] = {0.4, 0.2, 2.54, 6.0};
    for (int round = 0; round < 48; ++round) {
        lathemode = round % 3 == 2;
        TForm_Mivelta& m = f();
        // The start's depths, which the file's linked lines leave as they are.
        m.depthofcut = m.depthofsinglecut = m.depthofsinglecutfinish = m.depthofcutfinish = 0.4;
        std::copy(std::begin(linkedsingle), std::end(linkedsingle), m.materialsinglecut);
        readShippedSettings(whole(0, 1) == 1);
        std::string log;
        for (int step = 0; step < 12; ++step) {
            const bool metric = unitconv.metric;
            seam().boxAnswers.assign(4, IDOK);
            switch (whole(0, 9)) {
            case 0:
                m.UnitMetricClickEvent(&m);
                log += " cm";
                break;
            case 1:
                m.UnitImperialClickEvent(&m);
                log += " in";
                break;
            case 2:
                whole(0, 1) == 1 ? m.Work12x16Click(&m) : m.Work24x32Click(&m);
                log += " sheet";
                break;
            case 3:
                whole(0, 1) == 1 ? m.BiteDremel181Click(&m) : m.DrillDiameter04763cm1Click(&m);
                log += " drill";
                break;
            case 4:
                m.DepthofCut500cm1Click(&m);
                log += " 0.40";
                break;
            case 5: {
                const double low = metric ? 1.0 : 0.4;
                const double high = metric ? 10000.0 : 4000.0;
                const int k = whole(0, 3);
                const std::string w = text(k == 0 ? low : k == 1 ? high : real(low, high), 0, 6);
                const std::string h = text(k == 2 ? low : real(low, high), 0, 6);
                m.WorkCustom2Click(&m);
                enter(w, h);
                log += " work " + w + "x" + h;
                break;
            }
            case 6: {
                const double low = metric ? 0.0025 : 0.001;
                const double high = metric ? 26.0 : 10.1;
                const int k = whole(0, 3);
                const std::string d = text(k == 0 ? low : k == 1 ? high : span(low, high), 4, 8);
                m.DrillCustom1Click(&m);
                enter(d, "");
                log += " tool " + d;
                break;
            }
            case 7: {
                const double high = metric ? 3.0 : 1.2;
                const std::string d = text(real(0.0, high), 1, 6);
                const std::string s = text(span(metric ? 0.001 : 0.0004, high), 4, 6);
                m.DepthofCut1Click(&m);
                enter(d, s);
                log += " depth " + d + "/" + s;
                break;
            }
            case 8:
                whole(0, 2) == 0   ? m.English1Click(&m)
                : whole(0, 1) == 1 ? m.French1Click(&m)
                                   : m.Spanish1Click(&m);
                log += " language";
                break;
            default:
                designattr.materialcode = whole(1, 5);
                log += " material " + std::to_string(designattr.materialcode);
                break;
            }
        }
        SCOPED_TRACE("round " + std::to_string(round) + (lathemode ? " lathe" : "") + log);

        // What APPLY's own rules make of the settings.
        if (m.linkedtomaterial[0]) {
            std::copy(std::begin(linkedsingle), std::end(linkedsingle), m.materialsinglecut);
            m.depthofsinglecut = 0.4;
        }
        const bool finishrefused =
            !lathemode && !m.linkedtomaterial[3] && m.depthofcutfinish + 0.001 < m.depthofsinglecut;
        const std::string before = settings();
        const bool imperial = unitconv.imperial;
        const double width = m.workwidth;
        const double height = m.workheight;

        open();
        TForm_ConfigPanel* p = panel();
        const int presses = whole(0, 2);
        seam().boxAnswers.assign(4, IDOK);
        if (presses >= 1) {
            (imperial ? p->RadioButton5 : p->RadioButton4)->Checked = true;
        }
        if (presses == 2) {
            (imperial ? p->RadioButton4 : p->RadioButton5)->Checked = true;
        }
        seam().boxes.clear();
        EXPECT_EQ(apply(), finishrefused ? 2u : 0u) << presses << " presses";
        if (presses == 1) {
            // Back to the unit of before to compare the rest.
            EXPECT_EQ(unitconv.imperial, !imperial);
            imperial ? m.imperialfunc(&m) : m.metricfunc(&m);
            EXPECT_NEAR(m.workwidth, width, 1e-9 * width);
            EXPECT_NEAR(m.workheight, height, 1e-9 * height);
            m.workwidth = width;
            m.workheight = height;
        }
        EXPECT_EQ(settings(), before) << presses << " presses";
        p->Close();
        f().metricfunc(&f());
        if (HasFailure()) {
            return;
        }
    }
}

// Machine-menu depths, material choices, APPLY, unit and language switches, exports, SAVE and a
// new start at random: a step that changes no depth leaves the depth of cut of new objects as it
// was, and the depth per pass the next milling export takes (the material's entry) is the
// material's own while linked and, once the menu's 0.40 cm item or custom depth chose one,
// exactly that one for every material chosen afterwards.
TEST_F(ConfigSessionTest, TheExportsDepthPerPassOutlivesEveryStepThatChangesNoDepth) {
    std::mt19937 rng(20261218);
    const auto whole = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const auto real = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    TForm_Mivelta& m = f();
    const auto pass = [&m] {
        return MaterialSingleCut(designattr.materialcode, m.materialsinglecut, m.depthofsinglecut);
    };
    const double linkedsingle[4] = {0.4, 0.2, 2.54, 6.0};
    // The depths as a start has them before "config.txt" is read.
    const auto startdepths = [&] {
        m.depthofcut = m.depthofsinglecut = m.depthofsinglecutfinish = m.depthofcutfinish = 0.4;
        std::copy(std::begin(linkedsingle), std::end(linkedsingle), m.materialsinglecut);
        std::fill(std::begin(m.linkedtomaterial), std::end(m.linkedtomaterial), true);
        m.DepthofCut500cm1->Checked = true;
        m.DepthofCut1->Checked = false;
    };
    const auto untouchedApply = [&](TRadioButton* TForm_ConfigPanel::*button) {
        open();
        if (button != nullptr) {
            (panel()->*button)->Checked = true;
        }
        apply();
        panel()->Close();
    };
    for (int round = 0; round < 40; ++round) {
        lathemode = round % 4 == 3;
        readShippedSettings(whole(0, 1) == 1);
        startdepths();
        designattr.materialcode = whole(1, 5);
        std::string log;
        double chosen = -1.0;   // the depth per pass the menu last chose
        bool restarted = false; // a SAVE and new start since
        for (int step = 0; step < 12; ++step) {
            const double depthbefore = m.depthofcut;
            bool neutral = true;
            seam().boxAnswers.assign(4, IDOK);
            switch (whole(0, 10)) {
            case 0:
                m.DepthofCut500cm1Click(&m);
                neutral = false;
                chosen = 0.4;
                restarted = false;
                log += " 0.40";
                break;
            case 1: {
                const double depth = real(0.1, 1.0);
                char a[32];
                char b[32];
                const double inch = unitconv.metric ? 1.0 : 2.54;
                std::snprintf(a, sizeof a, "%.3f", depth / inch);
                std::snprintf(b, sizeof b, "%.3f", real(0.05, depth) / inch);
                m.DepthofCut1Click(&m);
                Form_InputParameter->Edit_X1->Text = a;
                Form_InputParameter->Edit_X2->Text = b;
                Form_InputParameter->Butn_ContinueClickEventfunc(Form_InputParameter);
                neutral = false;
                chosen = std::stod(b) * inch;
                restarted = false;
                log += std::string(" depth ") + a + "/" + b;
                break;
            }
            case 2: {
                m.MaterialSelection1->Click();
                Application->ProcessMessages();
                TRadioButton* TForm_DesignSelect::*materials[] = {
                    &TForm_DesignSelect::Plastic, &TForm_DesignSelect::Aluminium,
                    &TForm_DesignSelect::Wood, &TForm_DesignSelect::Other};
                (Form_DesignSelect->*materials[whole(0, 3)])->Checked = true;
                Form_DesignSelect->Button1->Click();
                neutral = false;
                log += " material " + std::to_string(designattr.materialcode);
                break;
            }
            case 3:
                untouchedApply(nullptr);
                log += " apply";
                break;
            case 4:
                untouchedApply(unitconv.metric ? &TForm_ConfigPanel::RadioButton4
                                               : &TForm_ConfigPanel::RadioButton5);
                log += " apply-unit";
                break;
            case 5:
                untouchedApply(whole(0, 1) == 1 ? &TForm_ConfigPanel::RadioButton2
                                                : &TForm_ConfigPanel::RadioButton1);
                log += " apply-language";
                break;
            case 6:
                unitconv.metric ? m.UnitImperialClickEvent(&m) : m.UnitMetricClickEvent(&m);
                log += " units";
                break;
            case 7:
                whole(0, 1) == 1 ? m.Spanish1Click(&m) : m.English1Click(&m);
                log += " language";
                break;
            case 8:
                // What the milling export leaves behind.
                m.depthofsinglecut = pass();
                log += " export";
                break;
            case 9: {
                // SAVE, then a new start with the same project open. The file holds one depth
                // per pass for every material.
                open();
                panel()->Button1->Click();
                const bool metric = unitconv.metric;
                startdepths();
                m.readconfigfunc();
                metric ? m.metricfunc(&m) : m.imperialfunc(&m);
                restarted = true;
                log += " save-start";
                break;
            }
            default:
                whole(0, 1) == 1 ? m.BiteDremel181Click(&m) : m.DrillDiameter04763cm1Click(&m);
                neutral = false;
                log += " drill";
                break;
            }
            SCOPED_TRACE("round " + std::to_string(round) + (lathemode ? " lathe:" : ":") + log);
            // The file's six decimals in inches move a depth by up to 2.54e-6 cm.
            const double slack = restarted ? 3e-6 : 0.0;
            if (m.linkedtomaterial[0]) {
                EXPECT_LT(chosen, 0.0) << "linked again";
                EXPECT_EQ(pass(), linkedsingle[MaterialSingleCutIndex(designattr.materialcode)]);
            } else {
                ASSERT_GE(chosen, 0.0) << "unlinked by no menu depth";
                EXPECT_NEAR(pass(), chosen, slack);
            }
            if (neutral) {
                EXPECT_NEAR(m.depthofcut, depthbefore, slack);
            }
            if (HasFailure()) {
                return;
            }
        }
        m.metricfunc(&m);
        m.English1Click(&m);
    }
}

} // namespace
