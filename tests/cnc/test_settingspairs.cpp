// The machine settings taken together: every pair of values of the settings that change the
// milling G-code (unit, axes exchanged, first location, Z origin, path modes, word styles, feed
// words and their line, pecks, clearance, depths per pass and the finish cycle, the rates, the
// spindle, the tool and the gap bridged) set on the shown configuration panel and applied, the
// material chosen and the Machine menu's depth of cut taken or not, then a fixed job of lines, an
// arc, a circle, a parabola and a drill point exported and run by rs274. The program must cut
// nothing but the job's objects, none deeper than its own depth and each to it, in passes no deeper
// than those set, with the feed words and spindle chosen, and end lifted with the spindle stopped.
// SAVE and a new start, and the panel's unit switched there and back, must give the same program;
// switched to the other unit, the same cut.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/lathegcode.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "dialogs/Input_parameter.h"
#include "files/cadfile.h"
#include "files/projectcommands.h"
#include "interaction/routing.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "settings/C_select.h"
#include "settings/Configuration.h"
#include "tests/cnc/depthpanelfixture.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/profilecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

namespace {

// The settings and their values; a row picks one value of each.
enum Factor {
    Unit,        // cm, in
    Invert,      // X and Y as drawn, exchanged
    First,       // own rout location, machine home
    ZOrigin,     // clearance height, work surface
    PathModes,   // G61/G64 off, on
    ShortWords,  // G00, G0
    LineNumbers, // off, on
    FeedWords,   // off, on
    SameLine,    // feed words on their own line, on the motion line
    Pecks,       // off, on
    Clearance,   // 0, 0.5, 2.5 cm
    Roughing,    // linked, 0.1, 0.35 cm per pass
    Finishing,   // none, from 0.3 cm in 0.05 cm passes, from the roughing pass in 0.02 cm passes
    Rates,       // all the controller's, 500/120/40, controller rapid with 60/20, all 0.00254
    Spindle,     // 600, -24000, 0, 1000000
    Tool,        // 0.3175, 0.47625, custom 0.00254 (0.001 in), custom 1.0 cm
    Material,    // other, plastic, aluminium, wood (Machine > Material Selection)
    MenuDepth,   // none, Machine > Depth of Cut : 0.40cm, its custom box 0.45 by 0.15 cm
    Bridge,      // gaps cut through up to: none (-1), 0.15875 cm, 2.5 cm ("config.txt" only)
    FactorCount
};
const int Levels[FactorCount] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 3, 3};
const char* const Names[FactorCount] = {"unit",      "invert",   "first",  "zorigin", "modes",
                                        "short",     "numbers",  "feeds",  "same",    "pecks",
                                        "clearance", "roughing", "finish", "rates",   "spindle",
                                        "tool",      "material", "menu",   "bridge"};

using Row = std::vector<int>;

// A covering set of rows: every pair of values of two factors in some row. Greedy over seeded
// candidates, so the set is the same on every run.
std::vector<Row> allPairs(const std::vector<int>& levels) {
    const int count = int(levels.size());
    std::mt19937 rng(20261218);
    std::set<std::vector<int>> open; // {factor a, value a, factor b, value b}
    for (int a = 0; a < count; ++a) {
        for (int b = a + 1; b < count; ++b) {
            for (int va = 0; va < levels[a]; ++va) {
                for (int vb = 0; vb < levels[b]; ++vb) {
                    open.insert({a, va, b, vb});
                }
            }
        }
    }
    const auto gain = [&](const Row& r) {
        int n = 0;
        for (int a = 0; a < count; ++a) {
            for (int b = a + 1; b < count; ++b) {
                n += open.count({a, r[a], b, r[b]}) ? 1 : 0;
            }
        }
        return n;
    };
    std::vector<Row> rows;
    while (!open.empty()) {
        // Start from an open pair so that every row covers one at least.
        const std::vector<int> seed = *open.begin();
        Row best;
        int bestgain = -1;
        for (int candidate = 0; candidate < 60; ++candidate) {
            Row r(count);
            for (int k = 0; k < count; ++k) {
                r[k] = int(rng() % unsigned(levels[k]));
            }
            r[seed[0]] = seed[1];
            r[seed[2]] = seed[3];
            const int g = gain(r);
            if (g > bestgain) {
                bestgain = g;
                best = r;
            }
        }
        for (int a = 0; a < count; ++a) {
            for (int b = a + 1; b < count; ++b) {
                open.erase({a, best[a], b, best[b]});
            }
        }
        rows.push_back(best);
    }
    return rows;
}

std::string describe(const Row& r) {
    std::string s;
    for (int k = 0; k < FactorCount; ++k) {
        s += std::string(k ? " " : "") + Names[k] + "=" + std::to_string(r[k]);
    }
    return s;
}

// The job's depths in cm: contour, circle, parabola, drill point (within the start-up
// material's 0.635 cm).
const double ContourDepth = 0.5, CircleDepth = 0.3, ParabolaDepth = 0.45, PointDepth = 0.6;

// What a row asks of the settings, in cm and cm/min.
struct Wanted {
    bool metric;
    double clearance;
    double pass;       // the roughing depth per pass of the job's material
    double finishfrom; // where the finish cycle starts; above every depth: none
    double finishpass;
    double rapid, cutting, down; // -1: the controller's
    int spindle;
    double tool;
};

// A length or rate in cm as typed in the panel's unit: as it is in cm, in inches with the
// decimals a user would type.
std::string typed(bool metric, double cm, int inchdecimals = 4) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", metric ? 6 : inchdecimals, metric ? cm : cm / 2.54);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

// What the typed text holds, in cm.
double held(bool metric, double cm, int inchdecimals = 4) {
    const double v = std::stod(typed(metric, cm, inchdecimals));
    return metric ? v : v * 2.54;
}

Wanted wantedOf(const Row& r) {
    Wanted w{};
    w.metric = r[Unit] == 0;
    w.clearance = (const double[]){0.0, 0.5, 2.5}[r[Clearance]];
    // Linked, the pass is the material's: other, plastic, aluminium, wood.
    const double linked[4] = {6.0, 0.4, 0.2, 2.54};
    w.pass = r[Roughing] == 0 ? linked[r[Material]] : (const double[]){0, 0.1, 0.35}[r[Roughing]];
    w.finishfrom = 100.0;
    w.finishpass = 0.4;
    // APPLY holds the finish depth to the roughing pass, a linked one then being 0.4 cm.
    const double applied = r[Roughing] == 0 ? 0.4 : w.pass;
    if (r[Finishing] == 1) {
        w.finishfrom = std::max(0.3, applied);
        w.finishpass = 0.05;
    } else if (r[Finishing] == 2) {
        w.finishfrom = applied;
        w.finishpass = 0.02;
    }
    const double rates[4][3] = {
        {-1, -1, -1}, {500, 120, 40}, {-1, 60, 20}, {0.00254, 0.00254, 0.00254}};
    w.rapid = rates[r[Rates]][0];
    w.cutting = rates[r[Rates]][1];
    w.down = rates[r[Rates]][2];
    w.spindle = (const int[]){600, -24000, 0, 1000000}[r[Spindle]];
    w.tool = (const double[]){0.3175, 0.47625, 0.00254, 1.0}[r[Tool]];
    for (double* length : {&w.clearance, &w.finishfrom, &w.finishpass}) {
        *length = held(w.metric, *length);
    }
    if (r[Roughing] != 0) {
        w.pass = held(w.metric, w.pass);
    }
    for (double* rate : {&w.rapid, &w.cutting, &w.down}) {
        *rate = *rate < 0 ? *rate : held(w.metric, *rate, 3);
    }
    if (r[Tool] >= 2) {
        w.tool = held(w.metric, w.tool);
    }
    // The menu's depths leave no finish cycle: it starts at the deepest object's depth.
    if (r[MenuDepth] == 1) {
        w.pass = w.finishpass = 0.4;
        w.finishfrom = PointDepth;
    } else if (r[MenuDepth] == 2) {
        w.pass = w.finishpass = held(w.metric, 0.15);
        w.finishfrom = PointDepth;
    }
    return w;
}

class SettingsPairs : public depthpaneltest::ConfigPanelTest {
protected:
    static void choose(TRadioButton* button) {
        if (!button->Checked()) {
            click(button);
        }
        ASSERT_TRUE(button->Checked());
    }
    static void applyAndClose() {
        seam().boxAnswers.assign(4, IDOK);
        click(panel()->Button2);
        ASSERT_EQ(panel()->Label34->Caption(), "(Settings are current.)")
            << (seam().boxes.empty() ? "" : seam().boxes.back().text);
        panel()->Close();
        Application->ProcessMessages();
        seam().boxes.clear();
        seam().boxAnswers.clear();
    }

    // The row set on the panel in its unit, and APPLY.
    static void setRow(const Row& r, const Wanted& w) {
        f().holdzdistance = (const double[]){-1.0, 0.15875, 2.5}[r[Bridge]]; // as read at start
        TForm_ConfigPanel* p = panel();
        ASSERT_NO_FATAL_FAILURE(openPanel());
        page(p->TabSheet1);
        seam().boxAnswers.assign(2, IDOK);
        choose(w.metric ? p->RadioButton5 : p->RadioButton4);
        page(p->TabSheet2);
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox2, false));
        ASSERT_NO_FATAL_FAILURE(type(p->Edit4, typed(w.metric, 1.0)));
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox3, r[Roughing] == 0));
        if (r[Roughing] != 0) {
            ASSERT_NO_FATAL_FAILURE(type(p->Edit5, typed(w.metric, w.pass)));
        }
        const bool finishlinked = r[Finishing] == 0;
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox8, false));
        ASSERT_NO_FATAL_FAILURE(type(p->Edit6, typed(w.metric, w.finishpass)));
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox1, false));
        ASSERT_NO_FATAL_FAILURE(
            type(p->Edit2, typed(w.metric, finishlinked ? std::max(w.pass, 100.0) : w.finishfrom)));
        if (r[Tool] == 0) {
            choose(p->RadioButton7);
        } else if (r[Tool] == 1) {
            choose(p->RadioButton9);
        } else {
            choose(p->RadioButton8);
            ASSERT_NO_FATAL_FAILURE(type(p->Edit3, typed(w.metric, w.tool)));
        }
        page(p->TabSheet3);
        choose(r[First] == 1 ? p->RadioButton6 : p->RadioButton10);
        choose(r[ZOrigin] == 1 ? p->RadioButton22 : p->RadioButton21);
        ASSERT_NO_FATAL_FAILURE(type(p->Edit7, typed(w.metric, w.clearance)));
        ASSERT_NO_FATAL_FAILURE(type(p->Edit11, std::to_string(w.spindle)));
        const std::pair<TCheckBox*, TEdit*> rates[] = {
            {p->CheckBox13, p->Edit8}, {p->CheckBox14, p->Edit9}, {p->CheckBox15, p->Edit10}};
        const double values[] = {w.rapid, w.cutting, w.down};
        for (int k = 0; k < 3; ++k) {
            ASSERT_NO_FATAL_FAILURE(check(rates[k].first, values[k] < 0));
            if (values[k] >= 0) {
                ASSERT_NO_FATAL_FAILURE(type(rates[k].second, typed(w.metric, values[k], 3)));
            }
        }
        page(p->TabSheet4);
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox4, r[Invert] == 1));
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox5, r[FeedWords] == 1));
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox12, r[PathModes] == 1));
        choose(r[ShortWords] == 1 ? p->RadioButton19 : p->RadioButton20);
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox9, r[LineNumbers] == 1));
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox10, r[SameLine] == 1));
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox11, r[Pecks] == 1));
        ASSERT_NO_FATAL_FAILURE(applyAndClose());

        // Machine > Material Selection, the material clicked, Done; a board deeper than the job.
        TRadioButton* TForm_DesignSelect::*const materials[] = {
            &TForm_DesignSelect::Other, &TForm_DesignSelect::Plastic,
            &TForm_DesignSelect::Aluminium, &TForm_DesignSelect::Wood};
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Machine1, {f().MaterialSelection1}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_DesignSelect->widget(), 10000));
        click(Form_DesignSelect->*materials[r[Material]]);
        ASSERT_TRUE((Form_DesignSelect->*materials[r[Material]])->Checked());
        click(Form_DesignSelect->Button1);
        ASSERT_FALSE(Form_DesignSelect->Visible());
        designattr.thickness = 3.0;

        seam().boxAnswers.assign(2, IDOK); // the finish notice, once a run
        if (r[MenuDepth] == 1) {
            ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Machine1, {f().DepthofCut500cm1}));
        } else if (r[MenuDepth] == 2) {
            ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Machine1, {f().DepthofCut1}));
            TForm_InputParameter* box = Form_InputParameter;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box->widget(), 10000));
            ASSERT_NO_FATAL_FAILURE(type(box->Edit_X1, typed(w.metric, 0.45)));
            ASSERT_NO_FATAL_FAILURE(type(box->Edit_X2, typed(w.metric, 0.15)));
            QTest::mouseClick(box->Butn_Continue->widget(), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([box] { return !box->Visible(); }, 10000));
            Application->ProcessMessages();
        }
        seam().boxAnswers.clear();
        seam().boxes.clear();
    }

    // The fixed job, drawn in cm at zoom 1 and routed whole.
    static void drawJob() {
        emptyDrawingIn(true);
        const auto add = [](ObjectRecord r, double depth) {
            r.depth = depth;
            ASSERT_TRUE(AppendDrawingObject(r));
        };
        add(routingtest::lineAt(100, 100, 300, 100), ContourDepth);
        add(routingtest::arcAt(300, 200, 100, -90, 90), ContourDepth);
        add(routingtest::lineAt(300, 300, 100, 300), ContourDepth);
        add(routingtest::lineAt(100, 300, 100, 100), ContourDepth);
        // 0.2 cm on from the contour's end: cut through to it when the gap bridged is wider.
        add(routingtest::lineAt(100, 96, 40, 96), CircleDepth);
        add(routingtest::arcAt(500, 200, 60, 0, 360), CircleDepth);
        add(routingtest::pointAt(200, 200), PointDepth);
        routingtest::addParabola(400, 380, 470, 320, 560, 390);
        ObjectArray[f().objnum - 1].depth = ParabolaDepth;
        for (int32_t k = 0; k < f().objnum; ++k) {
            ASSERT_TRUE(RoutDrawingObject(f(), k, f().tracecnt, false));
            ++f().tracecnt;
        }
        drawobject.Undo();
    }

    static std::string exportNow(const std::string& name) {
        const std::string base = vcltest::tempDir() + "/" + name;
        exportForMilling(base + ".rs", base + ".nc");
        seam().boxes.clear();
        return base;
    }

    // The start-up state a new process has before it reads "config.txt".
    static void freshSettings() {
        TForm_Mivelta& m = f();
        m.depthofcut = m.depthofsinglecut = m.depthofsinglecutfinish = m.depthofcutfinish = 0.4;
        const double linked[4] = {0.4, 0.2, 2.54, 6.0};
        std::copy(std::begin(linked), std::end(linked), m.materialsinglecut);
        std::fill(std::begin(m.linkedtomaterial), std::end(m.linkedtomaterial), true);
        m.drilldiameter = 0.3175;
        m.clearance = 0.0;
        m.firstroutlocation = 3;
        m.rapidrate = m.cuttingrate = m.downcutrate = -1.0;
        m.invertxy = m.issuefeedrate = m.shortgwords = m.zoriginsurface = 0;
        m.issueg61g64 = 1;
        m.issuelinenumbers = true;
        m.spindlerpm = 600;
        m.feedsameline = m.peckdrilling = false;
        m.holdzdistance = 0.15875;
    }

    // rs274's run of an export as a machine takes it: with a feed word put first when the file
    // has none (the controller's rate), and a counter-clockwise speed without its sign, which
    // rs274 refuses (the file's own form); a lathe's control starts in the X-Z plane.
    static gcodecheck::Rs274Process startRunOf(const std::string& base, bool lathe = false) {
        std::string text = gcodecheck::readAll(base + ".nc");
        if (text.find('F') == std::string::npos) {
            text = "F100\n" + text;
        }
        if (lathe) {
            text = "G18\n" + text;
        }
        for (size_t at = text.find("S-"); at != std::string::npos; at = text.find("S-", at)) {
            text.erase(at + 1, 1);
        }
        const std::string file = base + ".machine.nc";
        std::ofstream(file, std::ios::binary) << text;
        // A folder of its own, so that the job goes on while rs274 runs.
        std::filesystem::create_directories(base + ".rs274");
        return gcodecheck::startRs274(file, base + ".rs274");
    }
    static gcodecheck::Rs274Run finishRun(const gcodecheck::Rs274Process& process) {
        gcodecheck::Rs274Run run = gcodecheck::finishRs274(process);
        EXPECT_TRUE(run.accepted) << run.errors;
        return run;
    }

    // The moves of a run in millimetres: name, x, y, z (an arc's end), and the feed in force.
    struct Step {
        std::string name;
        double x, y, z, feed;
        std::string line;
    };
    static std::vector<Step> steps(const gcodecheck::Rs274Run& run, bool metric) {
        const double k = metric ? 1.0 : 25.4;
        std::vector<Step> out;
        double feed = 0.0;
        for (const gcodecheck::Canon& c : run.calls) {
            if (c.name == "SET_FEED_RATE") {
                feed = c.num(0) * k;
            } else if (c.name == "STRAIGHT_TRAVERSE" || c.name == "STRAIGHT_FEED") {
                out.push_back({c.name, c.num(0) * k, c.num(1) * k, c.num(2) * k, feed, c.line});
            } else if (c.name == "ARC_FEED") {
                out.push_back({c.name, c.num(0) * k, c.num(1) * k, c.num(5) * k, feed, c.line});
            }
        }
        return out;
    }

    static void cutRowsIn(bool metric);

    // SAVE on the panel, then a new start: the settings as a new process has them, read back.
    static void saveAndStartAgain() {
        ASSERT_NO_FATAL_FAILURE(openPanel());
        seam().boxAnswers.assign(2, IDOK);
        click(panel()->Button1);
        ASSERT_FALSE(panel()->Visible());
        const bool metric = unitconv.metric;
        freshSettings();
        unitconv.metric = !metric;
        unitconv.imperial = metric;
        f().readconfigfunc();
        ASSERT_EQ(unitconv.metric, metric);
        metric ? f().metricfunc(&f()) : f().imperialfunc(&f());
        seam().boxes.clear();
    }

    // The panel's unit button pressed once or twice (there and back), and APPLY.
    static void switchPanelUnit(int presses) {
        ASSERT_NO_FATAL_FAILURE(openPanel());
        page(panel()->TabSheet1);
        seam().boxAnswers.assign(4, IDOK);
        for (int k = 0; k < presses; ++k) {
            choose(panel()->RadioButton5->Checked() ? panel()->RadioButton4
                                                    : panel()->RadioButton5);
        }
        ASSERT_NO_FATAL_FAILURE(applyAndClose());
    }

    // Two runs of the same job in either unit make the same moves, in mm within what rs274
    // prints, and with the same feeds when `feeds`.
    static void expectSameMoves(const std::vector<Step>& a, const std::vector<Step>& b,
                                bool feeds) {
        ASSERT_EQ(b.size(), a.size());
        for (size_t k = 0; k < a.size(); ++k) {
            SCOPED_TRACE(a[k].line + " / " + b[k].line);
            ASSERT_EQ(a[k].name, b[k].name);
            ASSERT_NEAR(a[k].x, b[k].x, 0.004);
            ASSERT_NEAR(a[k].y, b[k].y, 0.004);
            ASSERT_NEAR(a[k].z, b[k].z, 0.004);
            if (feeds) {
                ASSERT_NEAR(a[k].feed, b[k].feed, 0.01 + a[k].feed * 1e-5);
            }
        }
    }
};

// "" when two programs are the same, else their first differing lines and how many differ.
std::string difference(const std::string& a, const std::string& b) {
    const std::vector<std::string> x = gcodecheck::linesOf(a), y = gcodecheck::linesOf(b);
    std::string first;
    int count = 0;
    for (size_t k = 0; k < std::max(x.size(), y.size()); ++k) {
        const std::string p = k < x.size() ? x[k] : "(none)", q = k < y.size() ? y[k] : "(none)";
        if (p != q) {
            if (count++ == 0) {
                first = "line " + std::to_string(k + 1) + ": " + p + " / " + q;
            }
        }
    }
    return count == 0 ? "" : first + " (" + std::to_string(count) + " lines differ)";
}

// The drawing's distance in mm from a machine point (x, y) in mm: the job's objects, through the
// axes' exchange and, from the machine's home, the first move's offset.
double offJob(double x, double y, bool invert, double homex, double homey) {
    const double u = 5669.29133858 / 10.0; // units per mm
    double px = (invert ? y : x) * u + homex, py = (invert ? x : y) * u + homey;
    double best = 1e30;
    for (int32_t k = 0; k < Form_Mivelta->objnum; ++k) {
        const ObjectRecord& o = ObjectArray[k];
        double d = 1e30;
        if (o.objtype == ObjLine) {
            const double dx = o.x2 - o.x1, dy = o.y2 - o.y1;
            const double t =
                std::clamp(((px - o.x1) * dx + (py - o.y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            d = std::hypot(px - o.x1 - t * dx, py - o.y1 - t * dy);
        } else if (o.objtype == ObjCircle) {
            d = std::fabs(std::hypot(px - o.x3, py - o.y3) - o.radius);
        } else if (o.objtype == ObjPoint) {
            d = std::hypot(px - o.x1, py - o.y1);
        } else {
            // The plain parabola y = a x^2 + b x + c over its ends' x, measured across the curve.
            const double lo = std::min(o.x1, o.x2), hi = std::max(o.x1, o.x2);
            if (px >= lo - 2 && px <= hi + 2) {
                const double slope = 2 * o.coefa * px + o.coefb;
                d = std::fabs(py - (o.coefa * px * px + o.coefb * px + o.coefc)) /
                    std::sqrt(1 + slope * slope);
            }
        }
        best = std::min(best, d);
    }
    return best / u;
}

// The rows of the covering set set in one unit (the set's rows split by their unit, so that the
// two tests below hold every pair between them).
void SettingsPairs::cutRowsIn(bool metric) {
    lathemode = false;
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    const std::vector<Row> rows = allPairs({std::begin(Levels), std::end(Levels)});
    const double depths[] = {ContourDepth, CircleDepth, ParabolaDepth, PointDepth};
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const Wanted w = wantedOf(r);
        if (w.metric != metric) {
            continue;
        }
        SCOPED_TRACE("row " + std::to_string(i) + ": " + describe(r));
        ASSERT_NO_FATAL_FAILURE(drawJob());
        ASSERT_NO_FATAL_FAILURE(setRow(r, w));
        ASSERT_EQ(unitconv.metric, w.metric);
        const bool feedwords = r[FeedWords] == 1;
        // The controller's rates write no feed word; rs274 then runs a copy with one first.
        const bool ratewords = feedwords && w.cutting > 0 && w.down > 0;
        const std::string base = exportNow("row" + std::to_string(i));
        const std::string gcode = gcodecheck::readAll(base + ".nc");
        ASSERT_FALSE(gcode.empty());
        std::vector<std::string> script;
        ASSERT_TRUE(ReadRoutScriptLines(base + ".rs", script));

        // The settings in force are the row's.
        const TForm_Mivelta& m = f();
        EXPECT_EQ(m.invertxy, r[Invert]);
        EXPECT_EQ(m.firstroutlocation, r[First] == 1 ? 1 : 3);
        EXPECT_EQ(m.zoriginsurface, r[ZOrigin]);
        EXPECT_EQ(m.issueg61g64, r[PathModes]);
        EXPECT_EQ(m.shortgwords, r[ShortWords]);
        EXPECT_EQ(m.issuelinenumbers, r[LineNumbers] == 1);
        EXPECT_EQ(m.issuefeedrate, r[FeedWords]);
        EXPECT_EQ(m.feedsameline, r[SameLine] == 1);
        EXPECT_EQ(m.peckdrilling, r[Pecks] == 1);
        EXPECT_EQ(m.spindlerpm, w.spindle);
        EXPECT_NEAR(m.clearance, w.clearance, 1e-9);
        EXPECT_NEAR(m.rapidrate, w.rapid, 1e-9);
        EXPECT_NEAR(m.cuttingrate, w.cutting, 1e-9);
        EXPECT_NEAR(m.downcutrate, w.down, 1e-9);
        EXPECT_NEAR(m.drilldiameter, w.tool, 1e-9);

        const GCodeSettings settings = GCodeSettingsOf(f());
        const gcodecheck::Rs274Process firstrun = startRunOf(base);

        // SAVE and a new start: the same program.
        ASSERT_NO_FATAL_FAILURE(saveAndStartAgain());
        EXPECT_EQ(difference(gcode,
                             gcodecheck::readAll(exportNow("restart" + std::to_string(i)) + ".nc")),
                  "")
            << "after SAVE and a new start";

        // The panel's unit switched there and back, APPLY: the same program.
        ASSERT_NO_FATAL_FAILURE(switchPanelUnit(2));
        EXPECT_EQ(
            difference(gcode, gcodecheck::readAll(exportNow("back" + std::to_string(i)) + ".nc")),
            "")
            << "after the panel's unit there and back";

        // Switched to the other unit: the same cut in mm.
        ASSERT_NO_FATAL_FAILURE(switchPanelUnit(1));
        ASSERT_NE(unitconv.metric, w.metric);
        const std::string other = exportNow("other" + std::to_string(i));
        const gcodecheck::Rs274Process otherrun = startRunOf(other);

        const gcodecheck::Rs274Run run = finishRun(firstrun);
        ASSERT_TRUE(run.accepted);
        const gcodecheck::Report report =
            gcodecheck::compare(run, ParseRoutLines(script), settings, feedwords);
        EXPECT_TRUE(report.faults.empty()) << report.text() << gcode;

        // The words as the options ask: line numbers on every line or none, one-digit or
        // two-digit G words, G61/G64 or neither, feed words on the motion lines or their own.
        const std::vector<std::string> lines = gcodecheck::linesOf(gcode);
        for (const std::string& line : lines) {
            SCOPED_TRACE(line);
            ASSERT_EQ(line.rfind('N', 0) == 0, r[LineNumbers] == 1);
            const std::string words = line.substr(line[0] == 'N' ? line.find(' ') + 1 : 0);
            const bool longword = words.rfind("G0", 0) == 0 && words.size() > 2 &&
                                  std::isdigit(static_cast<unsigned char>(words[2]));
            if (words.rfind("G0", 0) == 0 && words != "G0" && words.rfind("G0 ", 0) != 0) {
                EXPECT_EQ(longword, r[ShortWords] == 0);
            }
            ASSERT_EQ(words.rfind("G6", 0) == 0 ? r[PathModes] : 1, 1);
            if (words[0] == 'F') {
                ASSERT_EQ(r[SameLine], 0);
            } else if (words.find(" F") != std::string::npos) {
                ASSERT_EQ(r[SameLine], 1);
            }
        }

        // The cut against the drawing and the settings the row typed.
        const double mm = 10.0, tol = w.metric ? 0.002 : 0.003;
        const double surface = r[ZOrigin] == 1 ? 0.0 : -w.clearance * mm;
        const double homex = r[First] == 1 ? RoutObjectArray[0].x1 : 0.0;
        const double homey = r[First] == 1 ? RoutObjectArray[0].y1 : 0.0;
        const std::vector<Step> moves = steps(run, w.metric);
        std::set<long> reached;
        std::map<std::pair<long, long>, double> cutthere; // the deepest plunge at a point, in mm
        double lastz = 1e9;
        std::string faults;
        for (const Step& s : moves) {
            if (s.name == "STRAIGHT_TRAVERSE") {
                if (s.z < surface - tol) {
                    faults += "a rapid below the surface: " + s.line + "\n";
                }
                lastz = s.z;
                continue;
            }
            const double below = surface - s.z;
            if (below > PointDepth * mm + tol) {
                faults += "a feed below the deepest depth: " + s.line + "\n";
            }
            if (below > tol && offJob(s.x, s.y, r[Invert] == 1, homex, homey) > 0.01) {
                faults += "a cut off the job's objects: " + s.line + "\n";
            }
            for (double d : depths) {
                if (std::fabs(below - d * mm) <= tol) {
                    reached.insert(std::lround(d * 100));
                }
            }
            // A plunge goes below the deepest cut made there so far by no more than the roughing
            // pass down to the finish depth, below it by no more than the finishing pass (whole
            // units, one over), but for a first roughing level deeper than the finish depth.
            if (s.z < lastz - tol) {
                double& deepest = cutthere[{std::lround(s.x * 100), std::lround(s.y * 100)}];
                const double finish = w.finishfrom * mm;
                const double rough = w.pass * mm;
                const double fine = w.finishpass * mm + 0.002;
                const bool roughing =
                    below <= finish + tol || (deepest < finish - tol && below <= rough + tol);
                const bool deep = roughing ? below - deepest > rough + tol
                                           : below - std::max(finish, deepest) > fine + tol;
                if (deep) {
                    faults += "a plunge from " + std::to_string(deepest) + " mm: " + s.line + "\n";
                }
                deepest = std::max(deepest, below);
            }
            lastz = s.z;
        }
        EXPECT_EQ(faults, "") << gcode;
        EXPECT_EQ(reached.size(), 4u) << "not every object cut to its depth\n" << gcode;
        EXPECT_EQ(gcode.find('F') != std::string::npos, ratewords) << gcode;
        if (ratewords) {
            // rs274 prints four decimals: 0.00005 in/min is 0.0013 mm/min.
            const auto set = [&](double feed) {
                for (double rate : {w.rapid, w.cutting, w.down}) {
                    if (rate > 0 && std::fabs(feed - rate * mm) <= 0.002) {
                        return true;
                    }
                }
                return false;
            };
            for (const Step& s : moves) {
                if (s.feed > 0 && !set(s.feed)) {
                    ADD_FAILURE() << "feed " << s.feed << " mm/min not set: " << s.line;
                    break;
                }
            }
        }

        ASSERT_NO_FATAL_FAILURE(
            expectSameMoves(moves, steps(finishRun(otherrun), !w.metric), ratewords))
            << gcodecheck::readAll(other + ".nc");
    }
}

TEST_F(SettingsPairs, EveryPairOfSettingsInCentimetresCutsTheJobAsSetThroughSaveAndSwitches) {
    SKIP_WITHOUT_RS274();
    cutRowsIn(true);
}

TEST_F(SettingsPairs, EveryPairOfSettingsInInchesCutsTheJobAsSetThroughSaveAndSwitches) {
    SKIP_WITHOUT_RS274();
    cutRowsIn(false);
}

} // namespace

// The lathe: the settings that change its G-code (unit, axes exchanged, first location, path
// modes, word styles, line numbers, feed words and their line, rates, spindle) set on the lathe
// pages of the shown panel and applied, a turned shoulder with its passes exported for the
// lathe; rs274 in the X-Z plane must follow the script and, as drawn, stay out of the part; SAVE
// and a new start and the panel's unit there and back give the same program.
namespace {

enum LatheFactor {
    LUnit,
    LInvert,
    LFirst,
    LPathModes,
    LShortWords,
    LLineNumbers,
    LFeedWords,
    LSameLine,
    LRates,   // both the controller's, 500/120, the controller's rapid with 60, both 0.00254
    LSpindle, // 600, -24000, 0, 1000000
    LatheFactorCount
};
const int LatheLevels[LatheFactorCount] = {2, 2, 2, 2, 2, 2, 2, 2, 4, 4};

class LatheSettingsPairs : public SettingsPairs {};

TEST_F(LatheSettingsPairs, EveryPairOfSettingsTurnsTheShoulderAsSetThroughSaveRestartAndUnits) {
    SKIP_WITHOUT_RS274();
    lathemode = true;
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    const CadReadResult read =
        readCadProject(std::string(MIVELTA_CNC_FIXTURES) + "/lathe_shoulder.cad");
    ASSERT_TRUE(read.ok()) << cadReadErrorText(read.error);
    const std::vector<Row> rows = allPairs({std::begin(LatheLevels), std::end(LatheLevels)});
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        std::string trace = "lathe row " + std::to_string(i) + ":";
        for (int v : r) {
            trace += " " + std::to_string(v);
        }
        SCOPED_TRACE(trace);
        f().metricfunc(&f());
        LoadProjectIntoDocument(f(), read.project);
        std::vector<ObjectRecord> profile;
        for (int32_t k = 0; k < f().objnum; ++k) {
            if (!RoutedFlagArray[k]) {
                profile.push_back(ObjectArray[k]);
            }
        }
        const bool metric = r[LUnit] == 0;
        const double rates[4][2] = {{-1, -1}, {500, 120}, {-1, 60}, {0.00254, 0.00254}};
        double rapid = rates[r[LRates]][0], cutting = rates[r[LRates]][1];
        rapid = rapid < 0 ? rapid : held(metric, rapid, 3);
        cutting = cutting < 0 ? cutting : held(metric, cutting, 3);
        const int spindle = (const int[]){600, -24000, 0, 1000000}[r[LSpindle]];

        TForm_ConfigPanel* p = panel();
        ASSERT_NO_FATAL_FAILURE(openPanel());
        ASSERT_TRUE(p->TabSheet9->TabVisible());
        page(p->TabSheet1);
        seam().boxAnswers.assign(2, IDOK);
        choose(metric ? p->RadioButton5 : p->RadioButton4);
        page(p->TabSheet9);
        choose(r[LFirst] == 1 ? p->RadioButton60 : p->RadioButton61);
        ASSERT_NO_FATAL_FAILURE(type(p->Edit20, std::to_string(spindle)));
        const std::pair<TCheckBox*, TEdit*> boxes[] = {{p->CheckBox18, p->Edit24},
                                                       {p->CheckBox19, p->Edit25}};
        const double values[] = {rapid, cutting};
        for (int k = 0; k < 2; ++k) {
            ASSERT_NO_FATAL_FAILURE(check(boxes[k].first, values[k] < 0));
            if (values[k] >= 0) {
                ASSERT_NO_FATAL_FAILURE(type(boxes[k].second, typed(metric, values[k], 3)));
            }
        }
        page(p->TabSheet4);
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox4, r[LInvert] == 1));
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox5, r[LFeedWords] == 1));
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox12, r[LPathModes] == 1));
        choose(r[LShortWords] == 1 ? p->RadioButton19 : p->RadioButton20);
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox9, r[LLineNumbers] == 1));
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox10, r[LSameLine] == 1));
        ASSERT_NO_FATAL_FAILURE(applyAndClose());
        ASSERT_EQ(unitconv.metric, metric);
        EXPECT_EQ(f().spindlerpm, spindle);
        EXPECT_EQ(f().firstroutlocation, r[LFirst] == 1 ? 1 : 3);
        EXPECT_NEAR(f().cuttingrate, cutting, 1e-9);
        EXPECT_NEAR(f().rapidrate, rapid, 1e-9);

        const auto exportLathe = [](const std::string& name) {
            const std::string base = vcltest::tempDir() + "/" + name;
            seam().boxes.clear();
            seam().QueueBox(IDOK);
            seam().QueueFile(base + ".rs");
            seam().QueueFile(base + ".nc");
            f().Export2Click(f().Export2);
            seam().boxes.clear();
            return base;
        };
        const std::string base = exportLathe("lathe" + std::to_string(i));
        const std::string gcode = gcodecheck::readAll(base + ".nc");
        ASSERT_FALSE(gcode.empty());
        const bool ratewords = r[LFeedWords] == 1 && cutting > 0;
        EXPECT_EQ(gcode.find('F') != std::string::npos, ratewords) << gcode;
        std::vector<std::string> script;
        ASSERT_TRUE(ReadRoutScriptLines(base + ".rs", script));
        const GCodeSettings settings = GCodeSettingsOf(f());
        const gcodecheck::Rs274Process firstrun = startRunOf(base, true);

        ASSERT_NO_FATAL_FAILURE(saveAndStartAgain());
        EXPECT_EQ(difference(gcode, gcodecheck::readAll(
                                        exportLathe("lrestart" + std::to_string(i)) + ".nc")),
                  "")
            << "after SAVE and a new start";

        ASSERT_NO_FATAL_FAILURE(switchPanelUnit(2));
        EXPECT_EQ(difference(gcode,
                             gcodecheck::readAll(exportLathe("lback" + std::to_string(i)) + ".nc")),
                  "")
            << "after the panel's unit there and back";

        // Switched to the other unit: the same moves in mm.
        ASSERT_NO_FATAL_FAILURE(switchPanelUnit(1));
        const std::string other = exportLathe("lother" + std::to_string(i));
        const gcodecheck::Rs274Process otherrun = startRunOf(other, true);

        const gcodecheck::Rs274Run run = finishRun(firstrun);
        ASSERT_TRUE(run.accepted);
        const gcodecheck::Report report =
            gcodecheck::compareLathe(run, ParseRoutLines(script), settings, ratewords);
        EXPECT_TRUE(report.faults.empty()) << report.text() << gcode;
        if (r[LInvert] == 0 && r[LFirst] == 0) {
            const std::vector<std::string> inside = profilecheck::movesInsideProfile(
                metric ? run : gcodecheck::inMillimetres(run), profilecheck::profileOf(profile));
            EXPECT_TRUE(inside.empty()) << inside.size() << " inside, first: " << inside.front();
        }
        ASSERT_NO_FATAL_FAILURE(
            expectSameMoves(steps(run, metric), steps(finishRun(otherrun), !metric), ratewords))
            << gcodecheck::readAll(other + ".nc");
    }
}

} // namespace

// The Quick Setting page: every controller preset in both units, after a material and a motor
// preset (each of them in turn), applied; the milling job's program carries the presets' options
// and rates, follows its script in rs274, and comes back the same after SAVE and a new start.
namespace {

struct ControllerPreset {
    TRadioButton* TForm_ConfigPanel::*button;
    bool ratesincontroller;
    int invert, feeds, modes, shortwords, numbers, sameline;
};
const ControllerPreset Controllers[] = {
    {&TForm_ConfigPanel::RadioButton12, false, 1, 1, 1, 1, 0, 0}, // EMC2 Linux
    {&TForm_ConfigPanel::RadioButton49, false, 1, 1, 0, 1, 1, 1}, // MAXNC
    {&TForm_ConfigPanel::RadioButton47, true, 1, 0, 1, 0, 0, 0},  // Elu 860 (cm)
    {&TForm_ConfigPanel::RadioButton11, false, 1, 1, 1, 0, 1, 1}, // Mach 3
    {&TForm_ConfigPanel::RadioButton48, false, 1, 1, 1, 0, 1, 1}, // Mach 4
    {&TForm_ConfigPanel::RadioButton14, false, 1, 1, 1, 0, 1, 1}, // Fanuc
    {&TForm_ConfigPanel::RadioButton45, false, 1, 1, 1, 0, 1, 1}, // Haas
    {&TForm_ConfigPanel::RadioButton52, false, 1, 1, 1, 0, 1, 1}, // Mazak
    {&TForm_ConfigPanel::RadioButton13, false, 1, 1, 0, 0, 0, 0}, // Torch Mate
    {&TForm_ConfigPanel::RadioButton50, false, 1, 1, 1, 0, 1, 1}, // FlashCut CNC
    {&TForm_ConfigPanel::RadioButton53, false, 1, 1, 0, 1, 1, 0}, // Desk CNC
    {&TForm_ConfigPanel::RadioButton54, false, 1, 1, 0, 0, 0, 0}, // Turbo CNC
    {&TForm_ConfigPanel::RadioButton51, false, 1, 1, 1, 1, 1, 0}, // USB CNC
    {&TForm_ConfigPanel::RadioButton46, true, 0, 0, 1, 0, 1, 1},  // Fendrix CNC
};
// Soft plastic, hard plastic, particle board, hard wood, aluminium, steel: cutting and down rates
// (cm/min), spindle.
struct MaterialPreset {
    TRadioButton* TForm_ConfigPanel::*button;
    double cutting, down;
    int spindle;
};
const MaterialPreset Materials[] = {
    {&TForm_ConfigPanel::RadioButton15, 75, 30, 24000},
    {&TForm_ConfigPanel::RadioButton16, 45, 24, 16500},
    {&TForm_ConfigPanel::RadioButton18, 60, 30, 24000},
    {&TForm_ConfigPanel::RadioButton55, 45, 21, 18000},
    {&TForm_ConfigPanel::RadioButton17, 6, 12, 7500},
    {&TForm_ConfigPanel::RadioButton23, 6, 3, 3500},
};
const std::pair<TRadioButton * TForm_ConfigPanel::*, double> Motors[] = {
    {&TForm_ConfigPanel::RadioButton24, 90},
    {&TForm_ConfigPanel::RadioButton43, 90},
    {&TForm_ConfigPanel::RadioButton25, 90},
    {&TForm_ConfigPanel::RadioButton44, 240},
};

TEST_F(SettingsPairs, EveryControllerPresetInEitherUnitCutsTheJobAndSurvivesSaveAndRestart) {
    SKIP_WITHOUT_RS274();
    lathemode = false;
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    const int count = int(std::size(Controllers));
    for (int i = 0; i < 2 * count; ++i) {
        const ControllerPreset& c = Controllers[i % count];
        const MaterialPreset& material = Materials[i % 6];
        const auto& motor = Motors[i % 4];
        const bool inches = i >= count && c.button != &TForm_ConfigPanel::RadioButton47;
        SCOPED_TRACE("preset " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(drawJob());
        TForm_ConfigPanel* p = panel();
        ASSERT_NO_FATAL_FAILURE(openPanel());
        page(p->TabSheet1);
        seam().boxAnswers.assign(4, IDOK);
        choose(inches ? p->RadioButton4 : p->RadioButton5);
        page(p->TabSheet7);
        choose(p->*material.button);
        choose(p->*motor.first);
        choose(p->*c.button);
        ASSERT_NO_FATAL_FAILURE(applyAndClose());
        ASSERT_EQ(unitconv.metric, !inches);

        // The presets' values as the panel showed them (three decimals in either unit).
        const TForm_Mivelta& m = f();
        const auto shown = [&](double cm) { return held(!inches, cm, 3); };
        EXPECT_NEAR(m.rapidrate, c.ratesincontroller ? -1.0 : shown(motor.second), 1e-9);
        EXPECT_NEAR(m.cuttingrate, c.ratesincontroller ? -1.0 : shown(material.cutting), 1e-9);
        EXPECT_NEAR(m.downcutrate, c.ratesincontroller ? -1.0 : shown(material.down), 1e-9);
        EXPECT_EQ(m.spindlerpm, material.spindle);
        EXPECT_EQ(m.invertxy, c.invert);
        EXPECT_EQ(m.issuefeedrate, c.feeds);
        EXPECT_EQ(m.issueg61g64, c.modes);
        EXPECT_EQ(m.shortgwords, c.shortwords);
        EXPECT_EQ(m.issuelinenumbers, c.numbers == 1);
        EXPECT_EQ(m.feedsameline, c.sameline == 1);

        const std::string base = exportNow("preset" + std::to_string(i));
        const std::string gcode = gcodecheck::readAll(base + ".nc");
        std::vector<std::string> script;
        ASSERT_TRUE(ReadRoutScriptLines(base + ".rs", script));
        const bool ratewords = c.feeds == 1 && !c.ratesincontroller;
        EXPECT_EQ(gcode.find('F') != std::string::npos, ratewords) << gcode;
        const GCodeSettings settings = GCodeSettingsOf(f());
        const gcodecheck::Rs274Process firstrun = startRunOf(base);

        ASSERT_NO_FATAL_FAILURE(saveAndStartAgain());
        EXPECT_EQ(difference(gcode, gcodecheck::readAll(exportNow("prestart" + std::to_string(i)) +
                                                        ".nc")),
                  "")
            << "after SAVE and a new start";

        const gcodecheck::Rs274Run run = finishRun(firstrun);
        ASSERT_TRUE(run.accepted);
        const gcodecheck::Report report =
            gcodecheck::compare(run, ParseRoutLines(script), settings, ratewords);
        EXPECT_TRUE(report.faults.empty()) << report.text() << gcode;
    }
}

} // namespace
