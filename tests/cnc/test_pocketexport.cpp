// Pockets end to end by real events: a circle opened from a project file pocketed through the
// wizard and a click just inside it, a zig-zag zone dragged under Select > Window, and a
// rectangle drawn as a polyline pocketed from a click just inside one side; each
// exported with Machine > Export. rs274 accepts the G-code and follows the rout script, and
// every cut stays inside the pocket less the tool radius (0.002 mm).
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "dialogs/Pocket.h"
#include "files/cadfile.h"
#include "files/projectcommands.h"
#include "model/objectstore.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"

namespace {

constexpr double MuPerMm = 566.929133858;

class PocketExport : public allwindowstest::AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
        setMillingRates();
    }

    // Wizard > Pocket | Tab, the page's tab clicked, then the create button clicked.
    static void armByWizard(int page) {
        TForm_Pocket* w = Form_Pocket;
        f().Pocket1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w->widget(), 10000));
        auto* tabs = w->PocketPageControl->widget()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return w->PocketPageControl->ActivePageIndex() == page; }));
        QTest::mouseClick(w->Button1->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Visible(); }, 10000));
        ASSERT_TRUE(f().offsetauto);
        ASSERT_EQ(w->offsetautomode, page);
    }

    // Machine > Export, then rs274 on the G-code, compared with the rout script.
    static gcodecheck::Rs274Run exportAndRun(const std::string& name) {
        const std::string dir = vcltest::tempDir();
        const std::string script = dir + "/" + name + ".rs";
        const std::string gcode = dir + "/" + name + ".nc";
        exportForMilling(script, gcode);
        EXPECT_TRUE(std::filesystem::exists(gcode));
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
        EXPECT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
        std::vector<std::string> lines;
        EXPECT_TRUE(ReadRoutScriptLines(script, lines));
        const gcodecheck::Report report =
            gcodecheck::compare(run, ParseRoutLines(lines), GCodeSettingsOf(f()), true);
        EXPECT_TRUE(report.faults.empty()) << report.text();
        return run;
    }
};

TEST_F(PocketExport, ACircularPocketIsCutInsideTheCircleLessTheTool) {
    // The fixture: one circle of radius 30 mm about (100, 80) mm, starting at angle 0.
    const CadReadResult read =
        readCadProject(std::string(MIVELTA_CNC_FIXTURES) + "/pocket_circle.cad");
    ASSERT_TRUE(read.ok()) << cadReadErrorText(read.error) << " line " << read.line;
    LoadProjectIntoDocument(f(), read.project);
    ASSERT_EQ(f().objnum, 1);
    const ObjectRecord circle = ObjectArray[0];
    ASSERT_EQ(circle.objtype, ObjCircle);

    ASSERT_NO_FATAL_FAILURE(armByWizard(0));
    // Just inside the circle's right side: (130, 80) mm is pixel (260, 160).
    ASSERT_NO_FATAL_FAILURE(realClick(258, 161));
    ASSERT_GT(f().objnum, 10) << "rings down to the centre";
    ASSERT_EQ(f().tracecnt, f().objnum - 1);

    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run = exportAndRun("circle");
    const double R = circle.radius / MuPerMm;
    const double r = f().drilldiameter * 10.0 / 2.0;
    const double cx = circle.x3 / MuPerMm, cy = circle.y3 / MuPerMm;
    int arcs = 0;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name != "ARC_FEED") {
            continue;
        }
        ++arcs;
        EXPECT_NEAR(c.num(2), cx, 0.002) << c.line;
        EXPECT_NEAR(c.num(3), cy, 0.002) << c.line;
        EXPECT_LE(std::hypot(c.num(0) - cx, c.num(1) - cy), R - r + 0.002) << c.line;
    }
    EXPECT_EQ(arcs, f().tracecnt);
}

TEST_F(PocketExport, AZigZagZoneIsCutInsideTheZoneLessTheTool) {
    f().Window1->Click();
    ASSERT_TRUE(f().winchk);
    ASSERT_NO_FATAL_FAILURE(armByWizard(2));
    ASSERT_NO_FATAL_FAILURE(realClick(100, 100));
    ASSERT_NO_FATAL_FAILURE(realClick(300, 250));
    ASSERT_GT(f().objnum, 50);
    ASSERT_EQ(f().tracecnt, f().objnum);

    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run = exportAndRun("zone");
    // The zone as the window rule took it (pixels to machine units, rounded), in mm.
    auto mm = [](int px) { return std::round(px * MuPerMm * 0.5) / MuPerMm; };
    const double x0 = mm(100), y0 = mm(100), x1 = mm(300), y1 = mm(250);
    const double r = f().drilldiameter * 10.0 / 2.0;
    double x = 0.0, y = 0.0;
    int feeds = 0;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name != "STRAIGHT_TRAVERSE" && c.name != "STRAIGHT_FEED") {
            continue;
        }
        const double nx = c.num(0), ny = c.num(1);
        if (c.name == "STRAIGHT_FEED") {
            ++feeds;
            for (double px : {x, nx}) {
                EXPECT_GE(px, x0 + r - 0.002) << c.line;
                EXPECT_LE(px, x1 - r + 0.002) << c.line;
            }
            for (double py : {y, ny}) {
                EXPECT_GE(py, y0 + r - 0.002) << c.line;
                EXPECT_LE(py, y1 - r + 0.002) << c.line;
            }
        }
        x = nx;
        y = ny;
    }
    EXPECT_GE(feeds, f().tracecnt);
}

TEST_F(PocketExport, AContourPocketIsCutInsideThePolylineLessTheTool) {
    // A rectangle drawn as one polyline: four lines, ended with Esc.
    ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 100, 300, 100));
    ASSERT_NO_FATAL_FAILURE(realClick(300, 250));
    ASSERT_NO_FATAL_FAILURE(realClick(100, 250));
    ASSERT_NO_FATAL_FAILURE(realClick(100, 100));
    QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return !f().oriset; }, 10000));
    ASSERT_EQ(f().objnum, 4);

    ASSERT_NO_FATAL_FAILURE(armByWizard(1));
    const double size = Form_Pocket->contpocketsize;
    ASSERT_GT(size, 0.0);
    // Just inside the bottom side.
    ASSERT_NO_FATAL_FAILURE(realClick(200, 102));
    ASSERT_GE(f().objnum, 8);
    ASSERT_EQ(f().tracecnt, f().objnum - 4) << "every pass routed";

    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run = exportAndRun("contour");
    // The rectangle as drawn (pixels to machine units, rounded), in mm.
    auto mm = [](int px) { return std::round(px * MuPerMm * 0.5) / MuPerMm; };
    const double x0 = mm(100), y0 = mm(100), x1 = mm(300), y1 = mm(250);
    const double r = f().drilldiameter * 10.0 / 2.0;
    double x = 0.0, y = 0.0;
    double deepest = 0.0; // the farthest feed from the walls
    int feeds = 0;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name != "STRAIGHT_TRAVERSE" && c.name != "STRAIGHT_FEED" && c.name != "ARC_FEED") {
            continue;
        }
        const double nx = c.num(0), ny = c.num(1);
        if (c.name != "STRAIGHT_TRAVERSE") {
            ++feeds;
            for (double px : {x, nx}) {
                EXPECT_GE(px, x0 + r - 0.002) << c.line;
                EXPECT_LE(px, x1 - r + 0.002) << c.line;
            }
            for (double py : {y, ny}) {
                EXPECT_GE(py, y0 + r - 0.002) << c.line;
                EXPECT_LE(py, y1 - r + 0.002) << c.line;
            }
            deepest = std::max(deepest, std::min({nx - x0, x1 - nx, ny - y0, y1 - ny}));
        }
        x = nx;
        y = ny;
    }
    EXPECT_GE(feeds, f().tracecnt);
    EXPECT_NEAR(deepest + r, size * 10.0, 0.002) << "the cut reaches the pocket size";
}

} // namespace
