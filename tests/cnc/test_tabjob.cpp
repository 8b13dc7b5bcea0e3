// Tabs placed as a user places them, by real clicks, on seeded random contours: polygons drawn by
// mouse, some with filleted corners, some offset outside from a keep-out outline by Ctrl+O; the
// tab wizard's own width and depth in cm or inches, or "Automatic"; clicks anywhere on the lines
// (near their ends, on a tab already made, next to a former click), in a view zoomed out or far
// from the origin, with Undo, Save then Open and a unit switch between the tabs and the routing,
// and the contour routed before the tabs now and then. Machine > Rout Automatically, then Machine >
// Export under random depths per pass, finish depth, bridged gap and G-code options. In rs274's run
// the tool centre never goes below a tab's top inside the tab, every routed object is cut to its
// own depth along its whole length, no feed changes height while it travels, no cut leaves the
// routed objects, and no rapid travels below the clearance or goes into the material.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscriptfile.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"

namespace {

constexpr double MuPerMm = 566.929133858;
constexpr double MuPerCm = 5669.29133858;
constexpr int TabPage = 4;

struct Stroke;

struct Settings;

class TabJob : public allwindowstest::AllWindowsTest {
protected:
    // The form set as `s` says (its unit too), the job exported into `stem`.rs and `stem`.nc, and
    // rs274's run of it checked against the script and against `tabs`: what it did wrong, a line
    // each, in `faults`.
    static void exportChecked(const Settings& s, const std::string& stem,
                              const std::vector<ObjectRecord>& routs,
                              const std::vector<ObjectRecord>& tabs, std::string& faults);
    // The same in the unit shown, cut 0.2 cm per pass and finished at 0.1 cm per pass below
    // 0.6 cm; no fault expected.
    static void expectFinishedJobCut(const std::string& stem,
                                     const std::vector<ObjectRecord>& routs,
                                     const std::vector<ObjectRecord>& tabs);

    // The main window shown and active, at the rates the interpreter checks, without snapping
    // and with the depth and routing warnings already seen.
    static void openWindow() {
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
        setMillingRates();
        f().snapon = false;
        f().depthwarningshown = true;
        f().routautowarningshown = true;
    }

    // The view unzoomed, from the origin.
    static void unzoomedView() {
        f().zoom = f().zoomprev = 1.0;
        f().originx = f().originxprev = f().originy = f().originyprev = 0.0;
        UpdateWorkPixels();
    }

    // An empty drawing in cm or inches at the unzoomed view and a line drawn in it by mouse from
    // (150, 300) to (650, 300), at the depth and with the tool given (cm), kept out if asked; Esc.
    static void lineByMouse(bool metric, double depthcm, double toolcm, bool keptout = false) {
        emptyDrawingIn(metric);
        unzoomedView();
        f().depthofcut = depthcm;
        f().drilldiameter = toolcm;
        if (keptout) {
            f().KeepOut1->Click();
        }
        ASSERT_NO_FATAL_FAILURE(drawLineByMouse(150, 300, 650, 300));
        QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
    }

    // The Tab page of Wizard > Pocket | Tab: "Automatic", or the width and depth typed in the unit
    // shown; then "Create a Tab".
    // Wizard > Pocket | Tab opened on its Tab page by clicks, "Automatic" ticked or not.
    static void openTabPage(bool automatic) {
        TForm_Pocket* w = Form_Pocket;
        Form_Mivelta->Pocket1Click(Form_Mivelta->Pocket1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w->widget(), 10000));
        auto* pages = w->PocketPageControl->widget()->findChild<QTabBar*>();
        ASSERT_NE(pages, nullptr);
        QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(TabPage).center());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return w->PocketPageControl->ActivePageIndex() == TabPage; }));
        if (w->CheckBox1->Checked() != automatic) {
            QTest::mouseClick(w->CheckBox1->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->CheckBox1->Checked() == automatic; }));
        }
    }
    static void armTabWizard(bool automatic, double widthcm, double depthcm) {
        TForm_Pocket* w = Form_Pocket;
        ASSERT_NO_FATAL_FAILURE(openTabPage(automatic));
        if (!automatic) {
            const double shown = unitconv.metric ? 1.0 : 1.0 / 2.54;
            ASSERT_NO_FATAL_FAILURE(type(w->Edit3, std::to_string(widthcm * shown)));
            ASSERT_NO_FATAL_FAILURE(type(w->Edit4, std::to_string(depthcm * shown)));
        }
        QTest::mouseClick(w->Button1->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Visible(); }, 10000));
        ASSERT_EQ(w->offsetautomode, 9);
    }

    // Machine > Export into `dir`, 0.2 cm per pass and no finish cycle unless a finish depth
    // (cm) is given, then 0.1 cm per finishing pass; the rest as it stands. The tool's path under
    // feed in rs274's run, which is to follow the script.
    static void exportedStrokes(const std::string& dir, std::vector<Stroke>& strokes,
                                double finishdepth = 100.0);
};

struct Xy {
    double x, y;
};

// Distance from p to the segment a-b; `along` gets the place of the nearest point (0 to 1).
double distanceTo(Xy p, Xy a, Xy b, double* along = nullptr) {
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double t =
        std::clamp(length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0, 0.0, 1.0);
    if (along != nullptr) {
        *along = t;
    }
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// A routed line or arc as a run of short segments, in mm.
std::vector<Xy> pathOf(const ObjectRecord& o) {
    std::vector<Xy> path;
    const int n = o.objtype == ObjCircle ? 90 : 1;
    for (int i = 0; i <= n; ++i) {
        if (o.objtype == ObjCircle) {
            const double a = (o.angle1 + (o.angle2 - o.angle1) * double(i) / n) / 3600.0 *
                             std::acos(-1.0) / 180.0;
            path.push_back({(o.x3 + o.radius * std::cos(a)) / MuPerMm,
                            (o.y3 + o.radius * std::sin(a)) / MuPerMm});
        } else {
            path.push_back({(i == 0 ? o.x1 : o.x2) / MuPerMm, (i == 0 ? o.y1 : o.y2) / MuPerMm});
        }
    }
    return path;
}

// A straight stretch of the tool's path under feed: mm in the drawing's frame, depth below the
// surface at each end.
struct Stroke {
    Xy a, b;
    double da, db;
};

// True when p lies farther than `tol` outside the box of a and b.
bool outsideBox(Xy p, Xy a, Xy b, double tol) {
    return p.x < std::min(a.x, b.x) - tol || p.x > std::max(a.x, b.x) + tol ||
           p.y < std::min(a.y, b.y) - tol || p.y > std::max(a.y, b.y) + tol;
}

struct Settings {
    bool metric = true;
    double single = 0.4, finishstep = 0.4, finishdepth = 0.4, bridge = 0.15875;
    int modes = 1, shortwords = 0, zorigin = 0, invert = 0, home = 3;
    bool linenumbers = false, sameline = false;
};

class Dice {
public:
    explicit Dice(unsigned seed) : rng_(seed) {}
    double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
    bool coin(double p = 0.5) { return uniform(0.0, 1.0) < p; }
    double pick(std::initializer_list<double> values) {
        return *(values.begin() + size_t(uniform(0.0, double(values.size()) - 1e-9)));
    }

private:
    std::mt19937 rng_;
};

bool anyRouted() {
    return std::any_of(RoutedFlagArray, RoutedFlagArray + Form_Mivelta->objnum,
                       [](bool b) { return b; });
}

// The canvas pixel of a point in machine units, in the view as it stands.
Xy pixelOf(double x, double y) {
    const TForm_Mivelta& f = *Form_Mivelta;
    return {(x / unitconv.pixtomach - f.originx) * f.zoom - f.scrollx,
            (y / unitconv.pixtomach - f.originy) * f.zoom - f.scrolly};
}

// The view moved so that the point (machine units) lies at pixel (400, 300): a unit switch or an
// Open keeps the view's origin in pixels, whose size has changed.
void viewAround(Xy at) {
    TForm_Mivelta& f = *Form_Mivelta;
    f.originx = f.originxprev = std::floor(at.x / unitconv.pixtomach - 400.0 / f.zoom);
    f.originy = f.originyprev = std::floor(at.y / unitconv.pixtomach - 300.0 / f.zoom);
    f.scrollx = f.scrollxprev = 0;
    f.scrolly = f.scrollyprev = 0;
    UpdateWorkPixels();
}

// The tool's path under feed in rs274's run, as strokes in the drawing's frame; the rapids that
// travel below the clearance or go into the material are told in `found`.
std::vector<Stroke> strokesOf(const gcodecheck::Rs274Run& run, const Settings& s, Xy home,
                              double clearancecm, std::vector<std::string>& found) {
    const double tomm = s.metric ? 1.0 : 25.4;
    // rs274 prints inches to four decimals.
    const double xytol = s.metric ? 0.005 : 0.008, ztol = s.metric ? 0.002 : 0.003;
    auto drawing = [&](double x, double y) {
        if (s.invert == 1) {
            std::swap(x, y);
        }
        return Xy{x * tomm + home.x, y * tomm + home.y};
    };
    const double surface = s.zorigin != 0 ? 0.0 : -clearancecm * 10.0;
    const double clear = s.zorigin != 0 ? clearancecm * 10.0 : 0.0;
    auto depthOf = [&](double z) { return surface - z * tomm; };

    std::vector<Stroke> strokes;
    Xy at{0, 0};
    double z = 0.0;
    bool placed = false;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name == "STRAIGHT_TRAVERSE") {
            const Xy to = drawing(c.num(0), c.num(1));
            const double nz = c.num(2);
            const bool travels = placed && std::hypot(to.x - at.x, to.y - at.y) > xytol;
            if (travels && (z * tomm < clear - ztol || nz * tomm < clear - ztol)) {
                found.push_back("a rapid travels below the clearance: " + c.line);
            }
            if (depthOf(nz) > ztol) {
                found.push_back("a rapid into the material: " + c.line);
            }
            at = to, z = nz, placed = true;
        } else if (c.name == "STRAIGHT_FEED") {
            const Xy to = drawing(c.num(0), c.num(1));
            const double nz = c.num(2);
            if (std::hypot(to.x - at.x, to.y - at.y) > xytol && std::fabs(nz - z) * tomm > ztol) {
                found.push_back("a slanted feed: " + c.line);
            }
            strokes.push_back({at, to, depthOf(z), depthOf(nz)});
            at = to, z = nz;
        } else if (c.name == "ARC_FEED") {
            const Xy to = drawing(c.num(0), c.num(1));
            const Xy centre = drawing(c.num(2), c.num(3));
            // Counter-clockwise in the machine's X-Y is clockwise in the drawing's once the axes
            // are exchanged.
            const int turn = int(c.num(4)) * (s.invert == 1 ? -1 : 1);
            const double nz = c.num(5);
            const double radius = std::hypot(at.x - centre.x, at.y - centre.y);
            const double from = std::atan2(at.y - centre.y, at.x - centre.x);
            double until = std::atan2(to.y - centre.y, to.x - centre.x);
            const double full = 2.0 * std::acos(-1.0);
            if (turn > 0 && until <= from + 1e-12) {
                until += full;
            } else if (turn < 0 && until >= from - 1e-12) {
                until -= full;
            }
            const int steps = std::max(1, int(std::fabs(until - from) * radius / 0.2));
            Xy previous = at;
            for (int i = 1; i <= steps; ++i) {
                const double t = from + (until - from) * i / steps;
                const Xy p{centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)};
                strokes.push_back({previous, p, depthOf(nz), depthOf(nz)});
                previous = p;
            }
            at = to, z = nz;
        }
    }
    return strokes;
}

void TabJob::exportedStrokes(const std::string& dir, std::vector<Stroke>& strokes,
                             double finishdepth) {
    TForm_Mivelta& f = *Form_Mivelta;
    Settings s;
    s.metric = unitconv.metric;
    s.finishdepth = finishdepth;
    f.depthofsinglecut = 0.2;
    std::fill(std::begin(f.materialsinglecut), std::end(f.materialsinglecut), 0.2);
    f.depthofsinglecutfinish = 0.1;
    f.depthofcutfinish = s.finishdepth;
    f.zoriginsurface = s.zorigin;
    f.invertxy = s.invert;
    f.firstroutlocation = s.home;
    exportForMilling(dir + "/tab.rs", dir + "/tab.nc");
    gcodecheck::Rs274Run run;
    ASSERT_NO_FATAL_FAILURE(gcodecheck::expectExportFollowsScript(dir + "/tab.nc", dir + "/tab.rs",
                                                                  GCodeSettingsOf(f), run));
    std::vector<std::string> found;
    strokes = strokesOf(run, s, Xy{0, 0}, f.clearance, found);
    EXPECT_TRUE(found.empty()) << found.front();
}

// What one run did wrong; empty when sound.
std::vector<std::string> checkRun(const gcodecheck::Rs274Run& run, const Settings& s,
                                  const std::vector<ObjectRecord>& routs,
                                  const std::vector<ObjectRecord>& tabs, double clearancecm) {
    std::vector<std::string> found;
    // rs274 prints inches to four decimals.
    const double xytol = s.metric ? 0.005 : 0.008, ztol = s.metric ? 0.002 : 0.003;
    const Xy home = s.home == 1 ? Xy{routs[0].x1 / MuPerMm, routs[0].y1 / MuPerMm} : Xy{0, 0};
    const std::vector<Stroke> strokes = strokesOf(run, s, home, clearancecm, found);

    // The routed objects and the gaps the export may bridge.
    std::vector<std::pair<Xy, Xy>> spans;
    for (size_t i = 0; i < routs.size(); ++i) {
        const std::vector<Xy> path = pathOf(routs[i]);
        for (size_t k = 1; k < path.size(); ++k) {
            spans.push_back({path[k - 1], path[k]});
        }
        if (i > 0) {
            const Xy from{routs[i - 1].x2 / MuPerMm, routs[i - 1].y2 / MuPerMm};
            const Xy to{routs[i].x1 / MuPerMm, routs[i].y1 / MuPerMm};
            if (std::hypot(to.x - from.x, to.y - from.y) <= s.bridge * 10.0) {
                spans.push_back({from, to});
            }
        }
    }
    // Samples of every stroke every 0.05 mm: on the routed objects, and above every tab's top
    // inside the tab.
    for (const Stroke& st : strokes) {
        const int n = std::max(1, int(std::hypot(st.b.x - st.a.x, st.b.y - st.a.y) / 0.05));
        bool off = false, intab = false;
        for (int i = 0; i <= n && !(off && intab); ++i) {
            const double u = double(i) / n;
            const Xy p{st.a.x + (st.b.x - st.a.x) * u, st.a.y + (st.b.y - st.a.y) * u};
            const double depth = st.da + (st.db - st.da) * u;
            if (depth <= ztol) {
                continue;
            }
            const bool onroute = std::any_of(spans.begin(), spans.end(), [&](const auto& span) {
                return !outsideBox(p, span.first, span.second, xytol) &&
                       distanceTo(p, span.first, span.second) <= xytol;
            });
            if (!onroute && !off) {
                off = true;
                found.push_back("a cut off the routed objects at (" + std::to_string(p.x) + ", " +
                                std::to_string(p.y) + ")");
            }
            for (const ObjectRecord& t : tabs) {
                const Xy a{t.x1 / MuPerMm, t.y1 / MuPerMm}, b{t.x2 / MuPerMm, t.y2 / MuPerMm};
                const double length = std::hypot(b.x - a.x, b.y - a.y);
                double along = 0.0;
                if (!intab && distanceTo(p, a, b, &along) <= xytol && along * length > xytol &&
                    along * length < length - xytol && depth > t.depth * 10.0 + ztol) {
                    intab = true;
                    found.push_back("a tab cut " + std::to_string(depth - t.depth * 10.0) +
                                    " mm below its top at (" + std::to_string(p.x) + ", " +
                                    std::to_string(p.y) + ")");
                }
            }
        }
    }
    // Every routed object, the tabs too, down to its own depth all along.
    for (size_t i = 0; i < routs.size(); ++i) {
        const ObjectRecord& o = routs[i];
        const std::vector<Xy> path = pathOf(o);
        double shortest = 0.0;
        for (size_t k = 1; k < path.size(); ++k) {
            const int n = std::max(
                1, int(std::hypot(path[k].x - path[k - 1].x, path[k].y - path[k - 1].y) / 0.25));
            for (int j = 0; j <= n; ++j) {
                const Xy p{path[k - 1].x + (path[k].x - path[k - 1].x) * j / n,
                           path[k - 1].y + (path[k].y - path[k - 1].y) * j / n};
                double deepest = -1e9;
                for (const Stroke& st : strokes) {
                    double u = 0.0;
                    if (!outsideBox(p, st.a, st.b, xytol) &&
                        distanceTo(p, st.a, st.b, &u) <= xytol) {
                        deepest = std::max(deepest, st.da + (st.db - st.da) * u);
                    }
                }
                shortest = std::max(shortest, o.depth * 10.0 - deepest);
            }
        }
        if (shortest > ztol) {
            found.push_back("rout object " + std::to_string(i) + " cut " +
                            std::to_string(shortest) + " mm short of its depth");
        }
    }
    return found;
}

void TabJob::expectFinishedJobCut(const std::string& stem, const std::vector<ObjectRecord>& routs,
                                  const std::vector<ObjectRecord>& tabs) {
    Settings s;
    s.metric = unitconv.metric;
    s.single = 0.2;
    s.finishstep = 0.1;
    s.finishdepth = 0.6;
    std::string all;
    ASSERT_NO_FATAL_FAILURE(exportChecked(s, stem, routs, tabs, all));
    EXPECT_TRUE(all.empty()) << all;
}

void TabJob::exportChecked(const Settings& s, const std::string& stem,
                           const std::vector<ObjectRecord>& routs,
                           const std::vector<ObjectRecord>& tabs, std::string& faults) {
    if (unitconv.metric != s.metric) {
        if (s.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
    }
    f().depthofsinglecut = s.single;
    std::fill(std::begin(f().materialsinglecut), std::end(f().materialsinglecut), s.single);
    f().depthofsinglecutfinish = s.finishstep;
    f().depthofcutfinish = s.finishdepth;
    f().holdzdistance = s.bridge;
    f().issueg61g64 = s.modes;
    f().shortgwords = s.shortwords;
    f().zoriginsurface = s.zorigin;
    f().invertxy = s.invert;
    f().firstroutlocation = s.home;
    f().issuelinenumbers = s.linenumbers;
    f().feedsameline = s.sameline;
    seam().boxes.clear();
    exportForMilling(stem + ".rs", stem + ".nc");
    gcodecheck::Rs274Run run;
    ASSERT_NO_FATAL_FAILURE(gcodecheck::expectExportFollowsScript(stem + ".nc", stem + ".rs",
                                                                  GCodeSettingsOf(f()), run));
    faults.clear();
    for (const std::string& what : checkRun(run, s, routs, tabs, f().clearance)) {
        faults += what + "\n";
    }
}

TEST_F(TabJob, TabsPlacedByClickStandAtTheirDepthAndTheRestIsCutThrough) {
    SKIP_WITHOUT_RS274();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    int tabsmade = 0;
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Dice dice(seed);
        Settings s;
        s.metric = dice.coin();
        s.single = dice.pick({0.1, 0.2, 0.3, 0.4, 0.6, 1.5});
        s.finishstep = dice.pick({0.05, 0.1, 0.2, 0.4});
        s.finishdepth = dice.pick({0.2, 0.4, 0.5, 0.8, 1.2, 100.0});
        s.bridge = dice.pick({0.15875, 0.3, -1.0});
        s.modes = dice.coin();
        s.shortwords = dice.coin();
        s.zorigin = dice.coin();
        s.invert = dice.coin();
        s.home = dice.coin() ? 1 : 3;
        s.linenumbers = dice.coin();
        s.sameline = dice.coin();
        emptyDrawingIn(true);
        // Zoomed out or not, the view far from the origin now and then (up to 1.7e6 units).
        f().zoom = f().zoomprev = dice.pick({0.5, 1.0});
        f().originx = f().originxprev = dice.coin() ? std::floor(dice.uniform(0, 6000)) : 0.0;
        f().originy = f().originyprev = dice.coin() ? std::floor(dice.uniform(0, 6000)) : 0.0;
        UpdateWorkPixels();
        f().depthofcut = dice.pick({0.4, 0.8, 1.2});

        // A polygon by mouse (pixels), kept out of routing when it is to be offset.
        const int n = int(dice.uniform(3, 6.99));
        const Xy centre{dice.uniform(300, 450), dice.uniform(220, 300)};
        std::vector<Xy> corners;
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * std::acos(-1.0) * (i + dice.uniform(-0.3, 0.3)) / n;
            const double r = dice.uniform(120, 200);
            corners.push_back(
                {std::round(centre.x + r * std::cos(a)), std::round(centre.y + r * std::sin(a))});
        }
        auto clickAt = [](Xy p) { realClick(int(std::lround(p.x)), int(std::lround(p.y))); };
        auto inward = [&](Xy p, double by) {
            const double d = std::hypot(centre.x - p.x, centre.y - p.y);
            return Xy{p.x + (centre.x - p.x) / d * by, p.y + (centre.y - p.y) / d * by};
        };
        const bool offset = dice.coin(0.4);
        if (offset) {
            f().KeepOut1->Click();
        }
        ASSERT_NO_FATAL_FAILURE(drawLineByMouse(int(corners[0].x), int(corners[0].y),
                                                int(corners[1].x), int(corners[1].y)));
        for (int i = 2; i <= n; ++i) {
            ASSERT_NO_FATAL_FAILURE(clickAt(corners[size_t(i % n)]));
        }
        QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
        ASSERT_EQ(f().objnum, n);
        const TDoublePoint middle = ClickViewPoint(f(), int(centre.x), int(centre.y), false);
        const Xy contour{middle.x * unitconv.pixtomach, middle.y * unitconv.pixtomach};
        if (offset) {
            // Ctrl+O and a click just outside each side.
            f().KeepOut1->Click();
            QTest::keyClick(f().containerWidget(), Qt::Key_O, Qt::ControlModifier);
            ASSERT_TRUE(QTest::qWaitFor([] { return f().offsetauto; }, 10000));
            for (int i = 0; i < n; ++i) {
                const Xy a = corners[size_t(i)], b = corners[size_t((i + 1) % n)];
                ASSERT_NO_FATAL_FAILURE(clickAt(inward({(a.x + b.x) / 2, (a.y + b.y) / 2}, -3.0)));
            }
            QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
        } else if (dice.coin()) {
            // Wizard > Fillet and a click on a line near some corners, just inside.
            TForm_InputParameter* box = Form_InputParameter;
            f().FilletOnClickEvent(f().Fillet1);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box->widget(), 10000));
            QTest::keyClicks(box->Edit_X1->widget(), dice.coin() ? "0.5" : "0.8");
            QTest::keyClick(box->Edit_X1->widget(), Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !box->Visible(); }, 10000));
            for (int i = 0; i < n; ++i) {
                if (!dice.coin(0.6)) {
                    continue;
                }
                const Xy v = corners[size_t(i)], before = corners[size_t((i + n - 1) % n)];
                const double d = std::hypot(before.x - v.x, before.y - v.y);
                // A corner too sharp for the radius is refused with a message; it stays.
                seam().QueueBox(IDOK);
                ASSERT_NO_FATAL_FAILURE(clickAt(inward(
                    {v.x + (before.x - v.x) / d * 15.0, v.y + (before.y - v.y) / d * 15.0}, 1.5)));
                seam().boxAnswers.clear();
            }
            QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
        }
        Application->ProcessMessages();
        const bool routedfirst = dice.coin(0.3);
        // The object to route from: a line carrying the depth of cut.
        auto routFromALine = [&] {
            for (int32_t i = 0; i < f().objnum; ++i) {
                const ObjectRecord& o = ObjectArray[i];
                if (o.objtype == ObjLine && o.depth == f().depthofcut) {
                    if (anyRouted()) {
                        seam().QueueBox(IDYES); // "Rout Automatically will overwrite ..."
                    }
                    const Xy at = pixelOf((o.x1 + o.x2) / 2.0, (o.y1 + o.y2) / 2.0);
                    routByClick(int(std::lround(at.x)), int(std::lround(at.y)));
                    return;
                }
            }
            FAIL() << "no line to route from";
        };
        if (routedfirst) {
            ASSERT_NO_FATAL_FAILURE(routFromALine());
        }
        if (!s.metric) {
            f().imperialfunc(&f());
            viewAround(contour);
        }

        // Wizard > Pocket | Tab on its Tab page: a width and depth in the unit shown, or
        // "Automatic"; "Create a Tab".
        TForm_Pocket* w = Form_Pocket;
        const bool automatic = dice.coin(0.25);
        const double tabwidth = dice.pick({0.2, 0.5, 1.0, 2.5});
        const double tabdepth = dice.pick({0.0, 0.1, 0.2, 0.35});
        ASSERT_NO_FATAL_FAILURE(openTabPage(automatic));
        if (!automatic) {
            const double shown = s.metric ? 1.0 : 1.0 / 2.54;
            w->Edit3->Text = std::to_string(tabwidth * shown);
            w->Edit4->Text = std::to_string(tabdepth * shown);
        }
        QTest::mouseClick(w->Button1->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Visible(); }, 10000));
        ASSERT_EQ(w->offsetautomode, 9);
        const double tabtop = automatic ? f().depthofcut / 2.0 : w->tabdepth;
        // Typed to six decimals in the unit shown.
        ASSERT_NEAR(tabtop, automatic ? f().depthofcut / 2.0 : tabdepth, 1e-5);

        // Clicks on lines that carry a depth (a tab too), anywhere along them or next to the
        // click before; those too near a line's end are refused with a message.
        const int clicks = int(dice.uniform(1, 5.99));
        Xy last{-1, -1};
        for (int k = 0; k < clicks; ++k) {
            int32_t pick = int32_t(dice.uniform(0, f().objnum - 1e-9));
            for (int tries = 0; tries < 50 && ObjectArray[pick].depth < 0.0; ++tries) {
                pick = int32_t(dice.uniform(0, f().objnum - 1e-9));
            }
            const ObjectRecord o = ObjectArray[pick];
            const double t = dice.uniform(0.0, 1.0);
            Xy at = pixelOf(o.x1 + (o.x2 - o.x1) * t, o.y1 + (o.y2 - o.y1) * t);
            if (last.x >= 0 && dice.coin(0.3)) {
                at = {last.x + dice.uniform(-12, 12), last.y + dice.uniform(-12, 12)};
            }
            last = at;
            ASSERT_NO_FATAL_FAILURE(clickAt(at));
        }
        QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
        Application->ProcessMessages();

        // Between the tabs and the routing: Undo, Save then Open, a unit switch.
        if (dice.coin(0.3)) {
            f().UndoClkfunc();
        }
        if (dice.coin(0.3)) {
            const std::string path = vcltest::tempDir() + "/tabs" + std::to_string(seed) + ".cad";
            seam().QueueFile(path);
            f().FileSaveAsClickEvent(&f());
            seam().QueueFile(path);
            f().Open1Click(&f());
            viewAround(contour);
        }
        if (dice.coin(0.3)) {
            if (unitconv.metric) {
                f().imperialfunc(&f());
            } else {
                f().metricfunc(&f());
            }
            viewAround(contour);
        }
        std::vector<ObjectRecord> tabs;
        int32_t cut = 0;
        for (int32_t i = 0; i < f().objnum; ++i) {
            const ObjectRecord& o = ObjectArray[i];
            cut += o.depth >= 0.0 ? 1 : 0;
            if (o.depth >= 0.0 && std::fabs(o.depth - tabtop) < 1e-6) {
                tabs.push_back(o);
            }
        }
        tabsmade += int(tabs.size());

        ASSERT_NO_FATAL_FAILURE(routFromALine());
        ASSERT_EQ(f().tracecnt, cut) << "the whole contour is routed";
        const std::vector<ObjectRecord> routs(RoutObjectArray, RoutObjectArray + f().tracecnt);

        const std::string dir = vcltest::tempDir() + "/job" + std::to_string(seed);
        std::filesystem::create_directories(dir);
        // The G-code follows the script, and the script the tabs.
        std::string all;
        ASSERT_NO_FATAL_FAILURE(exportChecked(s, dir + "/tabs", routs, tabs, all));
        ASSERT_EQ(seam().boxes.size(), 1u) << "only the reminder";
        EXPECT_TRUE(all.empty()) << tabs.size() << " tab lines at " << tabtop << " cm, depth "
                                 << f().depthofcut << " cm, per pass " << s.single
                                 << " cm, finish depth " << s.finishdepth << " cm\n"
                                 << all;
        f().metricfunc(&f());
    }
    EXPECT_GT(tabsmade, 16) << "most clicks make a tab";
}

// The deepest the tool centre goes within `tol` of p, in mm below the surface; -1e9 untouched.
double deepestAt(const std::vector<Stroke>& strokes, Xy p, double tol) {
    double deepest = -1e9;
    for (const Stroke& st : strokes) {
        double u = 0.0;
        if (!outsideBox(p, st.a, st.b, tol) && distanceTo(p, st.a, st.b, &u) <= tol) {
            deepest = std::max(deepest, st.da + (st.db - st.da) * u);
        }
    }
    return deepest;
}

// A line drawn with one tool and depth and tabbed while others are current: the line is cut on
// either side of the tab by its own tool or by the current one, so the gap is the tab width and
// the wider of the two, and the tool centre stays at the tab's top all across it; just past it
// the line is cut through. "Automatic" gives the tab half the line's own depth.
TEST_F(TabJob, TheTabTakesTheWiderToolAndTheLinesOwnDepth) {
    SKIP_WITHOUT_RS274();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    struct Case {
        const char* name;
        bool metric;
        double linetool, current;           // cm
        double linedepth, currentdepth = 0; // cm; 0: the line's
        bool automatic;
        double width, depth;   // typed, cm
        bool offset = false;   // the line kept out, the tab on its Ctrl+O offset
        bool reopen = false;   // Save As and Open between the tab and the routing
        double offsettool = 0; // cm; 0: the offset made with the line's tool
    };
    const Case cases[] = {
        {"a 0.635 cm line, the 0.3175 cm drill current", true, 0.635, 0.3175, 0.4, 0, false, 0.2,
         0.1},
        {"the same in inches, 0.5 cm wide", false, 0.635, 0.3175, 0.4, 0, false, 0.5, 0.2},
        {"a 0.3175 cm line, the 0.47625 cm drill current", true, 0.3175, 0.47625, 0.4, 0, false,
         0.2, 0.1},
        {"Automatic: two of the line's tools", true, 0.635, 0.3175, 0.4, 0, true, 0.0, 0.0},
        {"Automatic in inches, the line's tool narrower", false, 0.3175, 0.47625, 0.4, 0, true, 0.0,
         0.0},
        {"Automatic after the depth of cut became 1.2 cm", true, 0.3175, 0.3175, 0.4, 1.2, true,
         0.0, 0.0},
        {"Automatic in inches, the depth of cut down to 0.4 cm", false, 0.635, 0.3175, 1.2, 0.4,
         true, 0.0, 0.0},
        {"typed after the depth of cut became 1.2 cm", true, 0.3175, 0.3175, 0.4, 1.2, false, 0.5,
         0.1},
        {"a Ctrl+O offset made with the 0.635 cm tool", true, 0.635, 0.3175, 0.4, 0, false, 0.5,
         0.1, true},
        {"Automatic on an offset, saved and opened", false, 0.635, 0.47625, 0.8, 0.4, true, 0.0,
         0.0, true, true},
        {"an offset made with the 0.635 cm tool of an outline drawn with 0.3175 cm", true, 0.3175,
         0.635, 0.4, 0, false, 0.5, 0.1, true, false, 0.635},
    };
    int job = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(lineByMouse(c.metric, c.linedepth, c.linetool, c.offset));
        int py = 300;
        if (c.offset) {
            // Ctrl+O and a click just below: the offset is half the tool (6.35 pixels) down.
            f().KeepOut1->Click();
            f().drilldiameter = c.offsettool > 0 ? c.offsettool : c.linetool;
            QTest::keyClick(f().containerWidget(), Qt::Key_O, Qt::ControlModifier);
            ASSERT_TRUE(QTest::qWaitFor([] { return f().offsetauto; }, 10000));
            ASSERT_NO_FATAL_FAILURE(realClick(400, 303));
            QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
            py = 306;
        }
        const int32_t drawn = c.offset ? 2 : 1;
        ASSERT_EQ(f().objnum, drawn);
        const ObjectRecord line = ObjectArray[drawn - 1];
        ASSERT_DOUBLE_EQ(line.diameter, c.linetool);
        ASSERT_DOUBLE_EQ(line.depth, c.linedepth);
        f().drilldiameter = c.current;
        f().depthofcut = c.currentdepth > 0 ? c.currentdepth : c.linedepth;

        ASSERT_NO_FATAL_FAILURE(armTabWizard(c.automatic, c.width, c.depth));
        ASSERT_NO_FATAL_FAILURE(realClick(400, py));
        QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
        Application->ProcessMessages();
        ASSERT_EQ(f().objnum, drawn + 2) << "the line and its tab";
        const std::string dir = vcltest::tempDir() + "/gap" + std::to_string(++job);
        std::filesystem::create_directories(dir);
        if (c.reopen) {
            seam().QueueFile(dir + "/tab.cad");
            f().FileSaveAsClickEvent(&f());
            seam().QueueFile(dir + "/tab.cad");
            f().Open1Click(&f());
            ASSERT_EQ(f().objnum, drawn + 2);
        }
        ASSERT_NO_FATAL_FAILURE(routByClick(200, py));
        ASSERT_EQ(f().tracecnt, 3);

        std::vector<Stroke> strokes;
        ASSERT_NO_FATAL_FAILURE(exportedStrokes(dir, strokes));

        // The click's point on the line, in mm.
        const TDoublePoint click = ClickViewPoint(f(), 400, 300, false);
        const double cx = click.x * unitconv.pixtomach / MuPerMm, y = line.y1 / MuPerMm;
        const double tool = std::max(c.linetool, c.current);
        const double half = (c.automatic ? 2.0 * tool : c.width + tool) * 10.0 / 2.0;
        const double top = (c.automatic ? c.linedepth / 2.0 : c.depth) * 10.0;
        const double through = line.depth * 10.0;
        const double tol = c.metric ? 0.005 : 0.008, ztol = c.metric ? 0.002 : 0.003;
        double deepestin = -1e9;
        for (double x = cx - half + 0.02; x <= cx + half - 0.02; x += 0.05) {
            deepestin = std::max(deepestin, deepestAt(strokes, {x, y}, tol));
        }
        EXPECT_NEAR(deepestin, top, ztol) << "the tab's top across the gap";
        EXPECT_NEAR(deepestAt(strokes, {cx, y}, tol), top, ztol);
        for (const double side : {-1.0, 1.0}) {
            EXPECT_NEAR(deepestAt(strokes, {cx + side * (half + 0.02), y}, tol), through, ztol)
                << "cut through just past the gap, side " << side;
        }
    }
    f().metricfunc(&f());
}

// A typed tab depth at or below the line's own depth makes the tab at the line's depth: no pass at
// the tab goes below the outline around it, finishing or not. A shallower one still stands.
TEST_F(TabJob, ATypedTabIsNeverCutBelowItsLine) {
    SKIP_WITHOUT_RS274();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    struct Case {
        const char* name;
        bool metric;
        double linedepth, typed; // cm
        double finishdepth;      // cm; 100: no finishing
        double currentdepth = 0; // cm; 0: the line's
    };
    const Case cases[] = {
        {"shallower", true, 0.4, 0.2, 100},
        {"shallower in inches, finishing", false, 0.8, 0.3, 0.6},
        {"equal", true, 0.4, 0.4, 100},
        {"equal in inches, finishing", false, 0.8, 0.8, 0.6},
        {"0.6 cm on a 0.4 cm line", true, 0.4, 0.6, 100},
        {"0.6 cm on a 0.4 cm line in inches, finishing", false, 0.4, 0.6, 0.2},
        {"deeper, finishing", true, 0.8, 1.5, 0.6},
        {"deeper after the depth of cut became 1.2 cm", true, 0.4, 1.0, 100, 1.2},
        {"far deeper in inches, the depth of cut 1.2 cm", false, 0.8, 2.0, 0.6, 1.2},
    };
    int job = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(lineByMouse(c.metric, c.linedepth, 0.3175));
        ASSERT_EQ(f().objnum, 1);
        const ObjectRecord line = ObjectArray[0];
        if (c.currentdepth > 0) {
            f().depthofcut = c.currentdepth;
        }
        ASSERT_NO_FATAL_FAILURE(armTabWizard(false, 0.5, c.typed));
        ASSERT_NO_FATAL_FAILURE(realClick(400, 300));
        QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
        Application->ProcessMessages();
        ASSERT_EQ(f().objnum, 3) << "the line and its tab";
        ASSERT_NO_FATAL_FAILURE(routByClick(200, 300));
        ASSERT_EQ(f().tracecnt, 3);
        const std::string dir = vcltest::tempDir() + "/tabdepth" + std::to_string(++job);
        std::filesystem::create_directories(dir);
        std::vector<Stroke> strokes;
        ASSERT_NO_FATAL_FAILURE(exportedStrokes(dir, strokes, c.finishdepth));

        const TDoublePoint click = ClickViewPoint(f(), 400, 300, false);
        const double cx = click.x * unitconv.pixtomach / MuPerMm, y = line.y1 / MuPerMm;
        const double half = (0.5 + 0.3175) * 10.0 / 2.0;
        const double through = c.linedepth * 10.0;
        const double top = std::min(c.typed, c.linedepth) * 10.0;
        const double tol = c.metric ? 0.005 : 0.008, ztol = c.metric ? 0.002 : 0.003;
        double deepestin = -1e9;
        for (double x = cx - half + 0.02; x <= cx + half - 0.02; x += 0.05) {
            deepestin = std::max(deepestin, deepestAt(strokes, {x, y}, tol));
        }
        EXPECT_LE(deepestin, through + ztol) << "mm at the tab, below the line's own cut";
        EXPECT_NEAR(deepestin, top, ztol) << "the tab's top across the gap";
        for (const double side : {-1.0, 1.0}) {
            EXPECT_NEAR(deepestAt(strokes, {cx + side * (half + 0.02), y}, tol), through, ztol)
                << "cut through just past the gap, side " << side;
        }
    }
    f().metricfunc(&f());
}

// The outline kept out and tabbed, "Automatic" or typed, before Ctrl+O offsets it piece by piece:
// the tab of a kept-out line stays kept out, so Rout Automatically from the offset does not go on
// to cut it along the part's own edge, half a tool into the part.
TEST_F(TabJob, ATabOnAKeptOutOutlineIsNotCut) {
    SKIP_WITHOUT_RS274();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "Automatic" : "typed 0.5 cm wide, 0.1 cm deep");
        ASSERT_NO_FATAL_FAILURE(lineByMouse(true, 0.8, 0.635, true));
        f().KeepOut1->Click();
        const ObjectRecord outline = ObjectArray[0];
        ASSERT_NO_FATAL_FAILURE(armTabWizard(automatic, 0.5, 0.1));
        ASSERT_NO_FATAL_FAILURE(realClick(400, 300));
        QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
        ASSERT_EQ(f().objnum, 3);

        // Ctrl+O and a click just below each piece: the offset is half the tool (6.35 pixels) down.
        QTest::keyClick(f().containerWidget(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return f().offsetauto; }, 10000));
        for (const int x : {250, 400, 550}) {
            ASSERT_NO_FATAL_FAILURE(realClick(x, 303));
        }
        QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
        ASSERT_EQ(f().objnum, 6);
        ASSERT_NO_FATAL_FAILURE(routByClick(200, 306));
        EXPECT_EQ(f().tracecnt, 3) << "the offset alone";
        const std::string dir =
            vcltest::tempDir() + (automatic ? "/keptout-auto" : "/keptout-typed");
        std::filesystem::create_directories(dir);
        std::vector<Stroke> strokes;
        ASSERT_NO_FATAL_FAILURE(exportedStrokes(dir, strokes));

        // Nothing is cut along the outline.
        const double y = outline.y1 / MuPerMm;
        double deepest = -1e9;
        for (double x = outline.x1 / MuPerMm; x <= outline.x2 / MuPerMm; x += 0.05) {
            deepest = std::max(deepest, deepestAt(strokes, {x, y}, 0.005));
        }
        EXPECT_LE(deepest, 0.002) << "mm into the part along its edge";
    }
}

// A square tabbed on two sides, then offset outside or inside by Ctrl+O piece by piece, mirrored,
// scaled, turned, moved, or saved and opened (in cm, and those where the unit counts in inches
// too): whatever the edit, the tabs keep
// their depth, so in rs274's run the tool centre stays at their top inside them and everything
// else is cut through.
TEST_F(TabJob, TabsKeepTheirDepthThroughOffsetsAndEdits) {
    SKIP_WITHOUT_RS274();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    enum class Edit { OffsetOutside, OffsetInside, Mirror, Scale, Turn, Move, SaveAndOpen };
    struct Case {
        Edit edit;
        const char* name;
        bool inches; // in inches too
    };
    const Case edits[] = {
        {Edit::OffsetOutside, "Ctrl+O outside", true},
        {Edit::OffsetInside, "Ctrl+O inside", true},
        {Edit::Mirror, "mirrored", false},
        {Edit::Scale, "scaled by 150 %", false},
        {Edit::Turn, "turned by 37.5 degrees", false},
        {Edit::Move, "moved by typed values", true},
        {Edit::SaveAndOpen, "saved and opened", true},
    };
    auto tap = [](Xy p) {
        const int x = int(std::lround(p.x)), y = int(std::lround(p.y));
        f().MseMovedfunc(&f(), x, y);
        f().MseDwnClkEventfunc(&f(), x, y);
    };
    auto click = [](Xy p) { realClick(int(std::lround(p.x)), int(std::lround(p.y))); };
    int job = 0;
    for (const auto& [edit, name, inches] : edits) {
        for (const bool metric : {true, false}) {
            if (!metric && !inches) {
                continue;
            }
            SCOPED_TRACE(std::string(name) + (metric ? ", cm" : ", inches"));
            emptyDrawingIn(true);
            f().Segment1->Click();
            unzoomedView();
            f().depthofcut = 0.8;
            f().drilldiameter = 0.635;
            f().duplicate = false;
            ASSERT_NO_FATAL_FAILURE(drawLineByMouse(200, 200, 600, 200));
            for (const Xy corner : {Xy{600, 400}, Xy{200, 400}, Xy{200, 200}}) {
                ASSERT_NO_FATAL_FAILURE(click(corner));
            }
            QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
            ASSERT_EQ(f().objnum, 4);
            const Xy centre{(ObjectArray[0].x1 + ObjectArray[0].x2) / 2.0,
                            (ObjectArray[1].y1 + ObjectArray[1].y2) / 2.0};
            if (!metric) {
                f().imperialfunc(&f());
                viewAround(centre);
            }
            // Tabs in the middle of the top and the right side.
            ASSERT_NO_FATAL_FAILURE(armTabWizard(false, 0.5, 0.3));
            ASSERT_NO_FATAL_FAILURE(click(pixelOf(centre.x, ObjectArray[0].y1)));
            ASSERT_NO_FATAL_FAILURE(click(pixelOf(ObjectArray[1].x1, centre.y)));
            QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
            Application->ProcessMessages();
            ASSERT_EQ(f().objnum, 8);
            const std::string dir = vcltest::tempDir() + "/edited" + std::to_string(++job);
            std::filesystem::create_directories(dir);
            const Xy middle = pixelOf(centre.x, centre.y);

            const std::vector<ObjectRecord> square(ObjectArray, ObjectArray + f().objnum);
            switch (edit) {
            case Edit::OffsetOutside:
            case Edit::OffsetInside: {
                // A click 3 pixels beside the middle of each piece, in order round the square.
                const double side = edit == Edit::OffsetOutside ? 1.0 : -1.0;
                std::vector<Xy> beside;
                for (int32_t i = 0; i < f().objnum; ++i) {
                    const ObjectRecord& o = ObjectArray[i];
                    const Xy m = pixelOf((o.x1 + o.x2) / 2.0, (o.y1 + o.y2) / 2.0);
                    const double d = std::hypot(m.x - middle.x, m.y - middle.y);
                    beside.push_back({m.x + side * (m.x - middle.x) / d * 3.0,
                                      m.y + side * (m.y - middle.y) / d * 3.0});
                }
                std::sort(beside.begin(), beside.end(), [&](Xy a, Xy b) {
                    return side * std::atan2(a.y - middle.y, a.x - middle.x) <
                           side * std::atan2(b.y - middle.y, b.x - middle.x);
                });
                QTest::keyClick(f().containerWidget(), Qt::Key_O, Qt::ControlModifier);
                ASSERT_TRUE(QTest::qWaitFor([] { return f().offsetauto; }, 10000));
                for (const Xy p : beside) {
                    ASSERT_NO_FATAL_FAILURE(click(p));
                }
                for (int32_t i = 0; i < f().objnum; ++i) {
                    ASSERT_EQ(std::count(square.begin(), square.end(), ObjectArray[i]), 0)
                        << "every piece offset, none left on the part's edge";
                }
                break;
            }
            case Edit::Mirror: {
                // About a kept-out line to the right of the square.
                f().KeepOut1->Click();
                ASSERT_NO_FATAL_FAILURE(drawLineByMouse(660, 150, 660, 450));
                QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
                f().KeepOut1->Click();
                f().winchk = true;
                f().Mirror1Click(nullptr);
                tap({5, 5});
                tap({640, 580});
                tap({660, 300});
                break;
            }
            case Edit::Scale:
            case Edit::Turn:
            case Edit::Move:
                f().winchk = true;
                if (edit == Edit::Scale) {
                    f().ScaleClick(&f());
                    Form_InputParameter->Edit_X1->Text = "150";
                    Form_InputParameter->Butn_Continue->Click();
                } else if (edit == Edit::Turn) {
                    f().inputrotation = true;
                    f().Rotate1Click(nullptr);
                } else {
                    f().inputtranslation = true;
                    f().Copy1Click(nullptr);
                }
                tap({5, 5});
                tap({780, 580});
                if (edit == Edit::Turn) {
                    Form_InputParameter->Edit_X1->Text = "37.5";
                    Form_InputParameter->Butn_Continue->Click();
                    tap({300, 300});
                } else if (edit == Edit::Move) {
                    Form_InputParameter->Edit_X1->Text = metric ? "3.5" : "1.25";
                    Form_InputParameter->Edit_X2->Text = metric ? "-2" : "-0.5";
                    Form_InputParameter->Butn_Continue->Click();
                }
                break;
            case Edit::SaveAndOpen:
                seam().QueueFile(dir + "/tabbed.cad");
                f().FileSaveAsClickEvent(&f());
                seam().QueueFile(dir + "/tabbed.cad");
                f().Open1Click(&f());
                break;
            }
            QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
            Application->ProcessMessages();
            f().winchk = false;
            f().scalesel = false;

            std::vector<ObjectRecord> tabs;
            int32_t cut = 0, from = -1;
            for (int32_t i = 0; i < f().objnum; ++i) {
                const ObjectRecord& o = ObjectArray[i];
                cut += o.depth >= 0.0 ? 1 : 0;
                // Typed in inches to six decimals.
                if (o.depth >= 0.0 && std::fabs(o.depth - 0.3) < 1e-5) {
                    tabs.push_back(o);
                } else if (from < 0 && o.depth == 0.8) {
                    from = i;
                }
            }
            ASSERT_EQ(tabs.size(), 2u) << "both tabs at their depth";
            ASSERT_GE(from, 0);
            const ObjectRecord& o = ObjectArray[from];
            viewAround({(o.x1 + o.x2) / 2.0, (o.y1 + o.y2) / 2.0});
            ASSERT_NO_FATAL_FAILURE(routByClick(400, 300));
            ASSERT_EQ(f().tracecnt, cut) << "the whole square is routed";
            const std::vector<ObjectRecord> routs(RoutObjectArray, RoutObjectArray + f().tracecnt);

            ASSERT_NO_FATAL_FAILURE(expectFinishedJobCut(dir + "/tabbed", routs, tabs));
            f().metricfunc(&f());
        }
    }
}

// A square tabbed on two sides and offset outside or inside by Ctrl+O, piece by piece or by
// window, the outline kept out of routing (the outline stays, the tool runs round it) or cut (the
// outline gives way to its offset), in cm or inches, "Automatic" or typed: the offset carries
// the tabs, so in rs274's run, through the depth steps and the finishing passes, the tool centre
// stays at the tab's top inside each tab moved by the tool radius, and the rest of the offset is
// cut through; nothing is cut along a kept-out outline.
TEST_F(TabJob, AnOutlinesTabsStandInItsOffsetByClickOrByWindow) {
    SKIP_WITHOUT_RS274();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    struct Case {
        bool keptout, window, outside, metric, automatic;
    };
    const Case cases[] = {
        {true, true, true, true, false},   {true, true, false, false, true},
        {true, false, true, false, false}, {true, false, false, true, true},
        {false, true, true, false, false}, {false, true, false, true, true},
    };
    int job = 0;
    for (const auto& [keptout, window, outside, metric, automatic] : cases) {
        SCOPED_TRACE(std::string(keptout ? "kept-out outline" : "cut outline") +
                     (window ? ", by window" : ", by click") +
                     (outside ? ", outside" : ", inside") + (metric ? ", cm" : ", inches") +
                     (automatic ? ", Automatic" : ", typed"));
        emptyDrawingIn(metric);
        f().Segment1->Click();
        unzoomedView();
        f().depthofcut = 0.8;
        f().drilldiameter = 0.635;
        f().duplicate = keptout;
        if (keptout) {
            f().KeepOut1->Click();
        }
        ASSERT_NO_FATAL_FAILURE(drawLineByMouse(200, 200, 600, 200));
        for (const Xy corner : {Xy{600, 400}, Xy{200, 400}, Xy{200, 200}}) {
            ASSERT_NO_FATAL_FAILURE(realClick(int(corner.x), int(corner.y)));
        }
        QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
        ASSERT_EQ(f().objnum, 4);
        const Xy centre{(ObjectArray[0].x1 + ObjectArray[0].x2) / 2.0,
                        (ObjectArray[1].y1 + ObjectArray[1].y2) / 2.0};
        // Tabs in the middle of the top and the right side.
        ASSERT_NO_FATAL_FAILURE(armTabWizard(automatic, 0.5, 0.3));
        std::vector<ObjectRecord> outlinetabs;
        for (const Xy at :
             {Xy{centre.x, double(ObjectArray[0].y1)}, Xy{double(ObjectArray[1].x1), centre.y}}) {
            const Xy p = pixelOf(at.x, at.y);
            ASSERT_NO_FATAL_FAILURE(realClick(int(std::lround(p.x)), int(std::lround(p.y))));
            outlinetabs.push_back(ObjectArray[f().objnum - 1]);
        }
        QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
        ASSERT_EQ(f().objnum, 8);
        if (keptout) {
            f().KeepOut1->Click();
        }
        ASSERT_FALSE(f().keepout);

        // The focus beside a quarter of the top side, on the side asked.
        const int focusy = outside ? 197 : 203;
        if (window) {
            f().Window1->Click();
            ASSERT_TRUE(f().winchk);
            QTest::keyClick(f().containerWidget(), Qt::Key_O, Qt::ControlModifier);
            ASSERT_TRUE(QTest::qWaitFor([] { return f().offsetauto; }, 10000));
            ASSERT_NO_FATAL_FAILURE(realClick(300, focusy));
            ASSERT_NO_FATAL_FAILURE(realClick(150, 150));
            ASSERT_NO_FATAL_FAILURE(realMove(400, 300));
            ASSERT_NO_FATAL_FAILURE(realClick(650, 450));
        } else {
            QTest::keyClick(f().containerWidget(), Qt::Key_O, Qt::ControlModifier);
            ASSERT_TRUE(QTest::qWaitFor([] { return f().offsetauto; }, 10000));
            // A click 3 pixels beside the middle of each piece, in order round the square.
            const Xy middle = pixelOf(centre.x, centre.y);
            const double side = outside ? 1.0 : -1.0;
            std::vector<Xy> beside;
            for (int32_t i = 0; i < f().objnum; ++i) {
                const ObjectRecord& o = ObjectArray[i];
                const Xy m = pixelOf((o.x1 + o.x2) / 2.0, (o.y1 + o.y2) / 2.0);
                const double d = std::hypot(m.x - middle.x, m.y - middle.y);
                beside.push_back({m.x + side * (m.x - middle.x) / d * 3.0,
                                  m.y + side * (m.y - middle.y) / d * 3.0});
            }
            std::sort(beside.begin(), beside.end(), [&](Xy a, Xy b) {
                return std::atan2(a.y - middle.y, a.x - middle.x) <
                       std::atan2(b.y - middle.y, b.x - middle.x);
            });
            for (const Xy p : beside) {
                ASSERT_NO_FATAL_FAILURE(realClick(int(std::lround(p.x)), int(std::lround(p.y))));
            }
        }
        QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
        Application->ProcessMessages();
        f().Segment1->Click();
        f().winchk = false;
        ASSERT_EQ(f().objnum, keptout ? 16 : 8) << "every piece offset";

        // Each tab of the outline moved by the tool radius to the offset's side.
        const double radius = f().drilldiameter / 2.0 * MuPerCm;
        const double tabdepth = automatic ? 0.4 : 0.3;
        std::vector<ObjectRecord> tabs;
        for (ObjectRecord t : outlinetabs) {
            const double mx = (t.x1 + t.x2) / 2.0 - centre.x, my = (t.y1 + t.y2) / 2.0 - centre.y;
            const double d = std::hypot(mx, my) * (outside ? 1.0 : -1.0);
            const int32_t dx = int32_t(std::lround(mx / d * radius));
            const int32_t dy = int32_t(std::lround(my / d * radius));
            t.x1 += dx, t.x2 += dx, t.y1 += dy, t.y2 += dy;
            t.depth = tabdepth;
            tabs.push_back(t);
        }
        const Xy start = pixelOf(ObjectArray[f().objnum - 1].x1, ObjectArray[f().objnum - 1].y1);
        ASSERT_NO_FATAL_FAILURE(routByClick(int(std::lround(start.x)), int(std::lround(start.y))));
        ASSERT_EQ(f().tracecnt, 8) << "the offset alone";
        const std::vector<ObjectRecord> routs(RoutObjectArray, RoutObjectArray + f().tracecnt);

        const std::string dir = vcltest::tempDir() + "/offsettabs" + std::to_string(++job);
        std::filesystem::create_directories(dir);
        ASSERT_NO_FATAL_FAILURE(expectFinishedJobCut(dir + "/tabbed", routs, tabs));
    }
    f().metricfunc(&f());
}

} // namespace
