// A milling job made entirely by a user's own steps in one unit: the settings typed on the
// configuration panel, an outline, a line and a hole typed in the Draw dialogs, routed by a click
// and exported. Typed once in centimetres and once in inches (2.54 cm for 1 in), both exports
// run through rs274 must cut the same path in millimetres, within the inch words' decimals; and
// unit switches, APPLY, SAVE, Save and Open, Undo and the Machine menu's tool box left untouched
// between exports must not move a word of them.
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Circle_parameters.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Point_parameters.h"
#include "model/unitconv.h"
#include "settings/Configuration.h"
#include "tests/cnc/depthpanelfixture.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

namespace {

// A job in inches, each length a whole number of its step so that both units type it exactly.
struct Job {
    int x0, y0, width, halfheight; // eighths: an outline whose right side is a half circle
    int lx0, ly0, lx1, ly1;        // eighths: an open line
    int hx, hy;                    // eighths: a hole
    int tool;                      // 1/32 in
    int depth, pass, finishpass, finishdepth; // 1/64 in
    int clearance;                            // 1/16 in
    int rapid, cutting, down;                 // in/min

    static Job seeded(int seed) {
        std::mt19937 rng(seed);
        const auto pick = [&](int a, int b) {
            return std::uniform_int_distribution<int>(a, b)(rng);
        };
        Job j{};
        j.x0 = pick(8, 20);
        j.y0 = pick(8, 20);
        j.width = pick(8, 30);
        j.halfheight = pick(4, 12);
        j.lx0 = pick(8, 80);
        j.ly0 = pick(62, 75);
        j.lx1 = pick(8, 80);
        j.ly1 = pick(62, 75);
        j.hx = pick(60, 85);
        j.hy = pick(10, 60);
        j.tool = pick(2, 8);
        j.depth = pick(6, 15); // under the default material's thickness
        j.pass = pick(2, j.depth / 2);
        j.finishpass = pick(1, 4);
        j.finishdepth = pick(j.pass, j.depth + 2); // a finishing pass when under the depth
        j.clearance = pick(1, 8);
        j.rapid = pick(20, 200);
        j.cutting = pick(5, 60);
        j.down = pick(2, 30);
        return j;
    }
};

// A length in inches as a user types it in `metric` units: "1.5875" cm or "0.625" in.
std::string typed(bool metric, double inches) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", metric ? inches * 2.54 : inches);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

const char* const Moves[] = {"STRAIGHT_TRAVERSE", "STRAIGHT_FEED", "ARC_FEED", "SET_FEED_RATE"};

bool isMove(const gcodecheck::Canon& c) {
    for (const char* name : Moves) {
        if (c.name == name) {
            return true;
        }
    }
    return false;
}

class UnitsJob : public depthpaneltest::ConfigPanelTest {
protected:
    // The job's settings typed on the panel in its unit, feed words on, and APPLY.
    static void typeSettings(bool metric, const Job& j) {
        TForm_ConfigPanel* p = panel();
        ASSERT_NO_FATAL_FAILURE(openPanel());
        page(p->TabSheet1);
        click(metric ? p->RadioButton5 : p->RadioButton4);
        page(p->TabSheet2);
        const std::pair<TCheckBox*, TEdit*> depths[] = {{p->CheckBox2, p->Edit4},
                                                        {p->CheckBox3, p->Edit5},
                                                        {p->CheckBox8, p->Edit6},
                                                        {p->CheckBox1, p->Edit2}};
        const int values[] = {j.depth, j.pass, j.finishpass, j.finishdepth};
        for (int k = 0; k < 4; ++k) {
            ASSERT_NO_FATAL_FAILURE(check(depths[k].first, false));
            ASSERT_NO_FATAL_FAILURE(type(depths[k].second, typed(metric, values[k] / 64.0)));
        }
        click(p->RadioButton8);
        ASSERT_NO_FATAL_FAILURE(type(p->Edit3, typed(metric, j.tool / 32.0)));
        page(p->TabSheet3);
        ASSERT_NO_FATAL_FAILURE(type(p->Edit7, typed(metric, j.clearance / 16.0)));
        const std::pair<TCheckBox*, TEdit*> rates[] = {
            {p->CheckBox13, p->Edit8}, {p->CheckBox14, p->Edit9}, {p->CheckBox15, p->Edit10}};
        const int perminute[] = {j.rapid, j.cutting, j.down};
        for (int k = 0; k < 3; ++k) {
            ASSERT_NO_FATAL_FAILURE(check(rates[k].first, false));
            ASSERT_NO_FATAL_FAILURE(type(rates[k].second, typed(metric, perminute[k])));
        }
        page(p->TabSheet4);
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox5, true)); // rs274 feeds at no rate otherwise
        click(p->Button2);
        ASSERT_EQ(p->Label34->Caption(), "(Settings are current.)");
        p->Close();
        Application->ProcessMessages();
    }

    static void fill(const std::vector<TEdit*>& edits, bool metric,
                     const std::vector<double>& inches) {
        for (size_t k = 0; k < edits.size(); ++k) {
            ASSERT_NO_FATAL_FAILURE(type(edits[k], typed(metric, inches[k])));
        }
    }

    // Draw > Line by two points, in inches typed in the unit shown.
    static void line(double x1, double y1, double x2, double y2) {
        TForm_LineParameters* d = Form_LineParameters;
        ASSERT_NO_FATAL_FAILURE(openForTyping(f().Line1, d));
        ASSERT_TRUE(d->RadioButton1->Checked());
        ASSERT_NO_FATAL_FAILURE(fill({d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2},
                                     unitconv.metric, {x1, y1, x2, y2}));
        ASSERT_NO_FATAL_FAILURE(proceed(d));
    }

    // Draw > Circle, Arc by centre, radius and angles.
    static void arc(double cx, double cy, double r, const char* begin, const char* end) {
        TForm_CircleParameters* d = Form_CircleParameters;
        ASSERT_NO_FATAL_FAILURE(openForTyping(f().Arc1, d));
        if (!d->RadBut_CenterPointRadius->Checked()) {
            QTest::mouseClick(d->RadBut_CenterPointRadius->widget(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(6, 8));
        }
        ASSERT_TRUE(d->RadBut_CenterPointRadius->Checked());
        ASSERT_NO_FATAL_FAILURE(
            fill({d->Edit_XCenter, d->Edit_YCenter, d->Edit_Radius}, unitconv.metric, {cx, cy, r}));
        ASSERT_NO_FATAL_FAILURE(type(d->Edit_BeginAngle, begin));
        ASSERT_NO_FATAL_FAILURE(type(d->Edit_EndAngle, end));
        ASSERT_NO_FATAL_FAILURE(proceed(d));
    }

    static void point(double x, double y) {
        TForm_PointParameters* d = Form_PointParameters;
        ASSERT_NO_FATAL_FAILURE(openForTyping(f().Point1, d));
        ASSERT_NO_FATAL_FAILURE(fill({d->Edit_X1, d->Edit_Y1}, unitconv.metric, {x, y}));
        ASSERT_NO_FATAL_FAILURE(proceed(d));
    }

    // The canvas pixel of a length in inches at zoom 1.
    static int pixel(double inches) {
        return int(std::lround(inches * (unitconv.metric ? 2.54 * 20.0 : 50.0)));
    }

    // The job typed in `metric` units on an empty drawing and routed by a click on the outline.
    static void make(bool metric, const Job& j) {
        emptyDrawingIn(metric);
        ASSERT_NO_FATAL_FAILURE(typeSettings(metric, j));
        const double e = 0.125;
        const double x0 = j.x0 * e, y0 = j.y0 * e;
        const double x1 = (j.x0 + j.width) * e, y1 = (j.y0 + 2 * j.halfheight) * e;
        ASSERT_NO_FATAL_FAILURE(line(x1, y0, x0, y0));
        ASSERT_NO_FATAL_FAILURE(line(x0, y0, x0, y1));
        ASSERT_NO_FATAL_FAILURE(line(x0, y1, x1, y1));
        ASSERT_NO_FATAL_FAILURE(arc(x1, (y0 + y1) / 2, j.halfheight * e, "-90", "90"));
        ASSERT_NO_FATAL_FAILURE(line(j.lx0 * e, j.ly0 * e, j.lx1 * e, j.ly1 * e));
        ASSERT_NO_FATAL_FAILURE(point(j.hx * e, j.hy * e));
        ASSERT_EQ(f().objnum, 6);
        // Near the bottom side's right end, where the walk starts.
        ASSERT_NO_FATAL_FAILURE(routByClick(pixel((x0 + 3 * x1) / 4), pixel(y0)));
        ASSERT_EQ(f().tracecnt, 6);
    }

    static std::string exportNow() {
        static int serial = 0;
        const std::string name = vcltest::tempDir() + "/job" + std::to_string(++serial);
        exportForMilling(name + ".rs", name + ".nc");
        return name + ".nc";
    }

    // rs274's moves and feed rates of the export, in millimetres.
    static std::vector<gcodecheck::Canon> cutInMillimetres(const std::string& gcode) {
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
        EXPECT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
        std::vector<gcodecheck::Canon> moves;
        for (gcodecheck::Canon c : run.calls) {
            if (!isMove(c)) {
                continue;
            }
            if (!unitconv.metric) {
                // Positions, an arc's centre and its depth, and a rate; not an arc's turn.
                for (size_t k = 0; k < std::min<size_t>(c.args.size(), 6); ++k) {
                    if (c.name != "ARC_FEED" || k != 4) {
                        c.args[k] = std::to_string(c.num(k) * 25.4);
                    }
                }
            }
            moves.push_back(c);
        }
        return moves;
    }
};

TEST_F(UnitsJob, TheSameJobTypedInCentimetresAndInchesCutsTheSamePath) {
    SKIP_WITHOUT_RS274();
    lathemode = false;
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    // rs274 prints four decimals: 0.00005 in is 0.00127 mm.
    const double tolerance = 0.002;
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Job job = Job::seeded(seed);
        ASSERT_NO_FATAL_FAILURE(make(true, job));
        const std::vector<gcodecheck::Canon> cm = cutInMillimetres(exportNow());
        ASSERT_NO_FATAL_FAILURE(make(false, job));
        const std::vector<gcodecheck::Canon> in = cutInMillimetres(exportNow());
        ASSERT_EQ(in.size(), cm.size());
        ASSERT_GE(cm.size(), 30u);
        for (size_t i = 0; i < cm.size(); ++i) {
            SCOPED_TRACE(cm[i].line + " / " + in[i].line);
            ASSERT_EQ(in[i].name, cm[i].name);
            for (size_t k = 0; k < std::min<size_t>(cm[i].args.size(), 6); ++k) {
                EXPECT_NEAR(in[i].num(k), cm[i].num(k), tolerance) << "argument " << k;
            }
        }
    }
}

TEST_F(UnitsJob, SwitchesSavesAndAnUntouchedToolBoxBetweenExportsMoveNoWord) {
    SKIP_WITHOUT_RS274();
    lathemode = false;
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    for (int seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(100 + seed);
        ASSERT_NO_FATAL_FAILURE(make(seed % 2 == 0, Job::seeded(seed)));
        f().metricfunc(&f());
        const std::string millimetres = gcodecheck::readAll(exportNow());
        f().imperialfunc(&f());
        const std::string inches = gcodecheck::readAll(exportNow());
        std::string steps;
        for (int step = 0; step < 16; ++step) {
            TForm_ConfigPanel* p = panel();
            switch (rng() % 7) {
            case 0:
                (unitconv.metric ? f().Imperial1 : f().Metric1)->Click();
                steps += " units";
                break;
            case 1: // APPLY untouched, the panel's unit button pressed none, once or twice
            {
                ASSERT_NO_FATAL_FAILURE(openPanel());
                page(p->TabSheet1);
                seam().boxAnswers.assign(2, IDOK);
                const unsigned presses = rng() % 3;
                for (unsigned k = 0; k < presses; ++k) {
                    click(p->RadioButton4->Checked() ? p->RadioButton5 : p->RadioButton4);
                }
                click(p->Button2);
                p->Close();
                steps += " apply" + std::to_string(presses);
                break;
            }
            case 2: {
                ASSERT_NO_FATAL_FAILURE(openPanel());
                click(p->Button1);
                p->Close();
                steps += " save-settings";
                break;
            }
            case 3: {
                const std::string name = vcltest::tempDir() + "/project" + std::to_string(seed) +
                                         "_" + std::to_string(step) + ".cad";
                seam().QueueFile(name);
                f().FileSaveAsClickEvent(&f());
                seam().QueueFile(name);
                f().Open1Click(&f());
                ASSERT_EQ(f().tracecnt, 6);
                steps += " save-open";
                break;
            }
            case 4:
                ASSERT_NO_FATAL_FAILURE(line(1, 1, 2, 2));
                f().Undo2->Click();
                ASSERT_EQ(f().objnum, 6);
                steps += " line-undo";
                break;
            default: // the Machine menu's custom tool box, Continue untouched (the depth box
                     // would give up the finishing pass)
            {
                f().DrillCustom1->Click();
                ASSERT_TRUE(Form_InputParameter->Visible());
                ASSERT_NO_FATAL_FAILURE(proceed(Form_InputParameter));
                steps += " box";
                break;
            }
            }
            Application->ProcessMessages();
            seam().boxes.clear(); // the notes the steps may show
            seam().boxAnswers.clear();
            const bool metric = unitconv.metric;
            EXPECT_EQ(gcodecheck::readAll(exportNow()), metric ? millimetres : inches)
                << "after" << steps;
        }
    }
}

} // namespace
