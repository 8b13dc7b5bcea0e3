// Pockets end to end by real events: a circle opened from a project file pocketed through the
// wizard and a click just inside it, a zig-zag zone dragged under Select > Window, and a
// rectangle drawn as a polyline pocketed from a click just inside one side; each
// exported with Machine > Export. rs274 accepts the G-code and follows the rout script, and
// every cut stays inside the pocket less the tool radius (0.002 mm). A circle and a rectangle
// typed in the dialogs, in centimetres and in inches, with a pocket size typed in the wizard, are
// cut from the wall inward to that size and no farther. A tab on a typed line, in either unit,
// typed or "Automatic", leaves the tool at the tab's depth across the tab and its width. A square
// whose corner is cut by facets too short for the tool, pocketed, undone and pocketed again to a
// typed size, is cut inside its walls less the tool radius. An outer circular pocket without a
// size, near the work area's corner, in either unit, undone and made again, is cut inside the
// work area; so is an outer contour pocket to a size there. An L with corners rounded both ways,
// pocketed to a size, saved and opened again, is cut clear of its walls in either unit. Circular
// pockets on seeded circles and arcs, either side, either way round, are cut clear of the exact
// circle and no deeper than the depth of cut. Circles drawn as arcs keep their passes' arcs whole
// through tens of contour pocket passes and export. Zig-zag zones in centimetres and inches, in
// orders of either stroke axis, are cut level after level inside the zone less the tool radius.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "app/Mivelta1.h"
#include "cam/circularpocket.h"
#include "interaction/contourpocket.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "dialogs/Circle_parameters.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Pocket.h"
#include "files/cadfile.h"
#include "files/projectcommands.h"
#include "interaction/routing.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "model/unitconv.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/interaction/routingcheck.h"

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

    // Wizard > Pocket | Tab, the page's tab clicked, then the create button clicked. With a
    // `size`, on the circular (0) or contour (1) page, "Specify Pocket Size" is checked and the
    // size typed first.
    static void armByWizard(int page, const char* size = nullptr) {
        TForm_Pocket* w = Form_Pocket;
        f().Pocket1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w->widget(), 10000));
        auto* tabs = w->PocketPageControl->widget()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return w->PocketPageControl->ActivePageIndex() == page; }));
        if (size != nullptr) {
            TCheckBox* box = page == 0 ? w->CheckBoxCircPockRng : w->CheckBoxContPockRng;
            if (!box->Checked()) {
                QTest::mouseClick(box->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
                ASSERT_TRUE(QTest::qWaitFor([&] { return box->Checked(); }));
            }
            TEdit* edit = page == 0 ? w->EditCircPockRngVal : w->EditContPockRngVal;
            QWidget* widget = edit->widget();
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(widget, Qt::Key_Delete);
            QTest::keyClicks(widget, size);
        }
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

// Zones dragged in centimetres and in inches, in orders of either stroke axis, cut level after
// level (a depth of single cut a quarter of the depth of cut): rs274 accepts the export and
// follows the rout script, every feed stays inside the zone less the tool radius, and the last
// level runs the whole pocket at the depth of cut.
TEST_F(PocketExport, ZigZagZonesInEitherUnitAreCutLevelAfterLevelInsideTheZone) {
    SKIP_WITHOUT_RS274();
    f().depthofcut = 0.4;
    f().depthofsinglecut = 0.1;
    f().Window1->Click();
    ASSERT_TRUE(f().winchk);
    struct Case {
        bool metric;
        int member;
        int x1, y1, x2, y2; // the drag, canvas pixels
    };
    const Case cases[] = {
        {true, 4, 420, 330, 150, 120},
        {false, 1, 150, 120, 420, 330},
        {false, 7, 160, 300, 430, 110},
        {true, 6, 430, 110, 160, 300},
    };
    TRadioButton* const orders[8] = {Form_Pocket->RadioButton1, Form_Pocket->RadioButton2,
                                     Form_Pocket->RadioButton3, Form_Pocket->RadioButton4,
                                     Form_Pocket->RadioButton5, Form_Pocket->RadioButton6,
                                     Form_Pocket->RadioButton7, Form_Pocket->RadioButton8};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.metric ? "cm" : "inches") + ", order " +
                     std::to_string(c.member));
        emptyDrawingIn(c.metric);
        orders[c.member - 1]->Checked = true;
        ASSERT_EQ(Form_Pocket->CheckedZigZagMember(), c.member);
        ASSERT_NO_FATAL_FAILURE(armByWizard(2));
        ASSERT_NO_FATAL_FAILURE(realClick(c.x1, c.y1));
        ASSERT_NO_FATAL_FAILURE(realClick(c.x2, c.y2));
        ASSERT_GT(f().objnum, 20);
        ASSERT_EQ(f().tracecnt, f().objnum);

        const gcodecheck::Rs274Run run = exportAndRun(
            std::string("zonelevels") + (c.metric ? "cm" : "in") + std::to_string(c.member));
        // The zone as the window rule took it (pixels to machine units, rounded: a pixel is
        // 0.5 mm in centimetres and 0.02 inch in inches), in the G-code's unit, and the tool
        // radius in it.
        const double perunit = c.metric ? MuPerMm : unitconv.unitsperinch;
        auto at = [&](int px) { return std::round(px * unitconv.pixtomach) / perunit; };
        const double x0 = at(std::min(c.x1, c.x2)), x1 = at(std::max(c.x1, c.x2));
        const double y0 = at(std::min(c.y1, c.y2)), y1 = at(std::max(c.y1, c.y2));
        const double r = f().drilldiameter / 2.0 * (c.metric ? 10.0 : 1.0 / 2.54);
        const double full = -(f().clearance + f().depthofcut) * (c.metric ? 10.0 : 1.0 / 2.54);
        const double t = c.metric ? 0.002 : 0.0002;
        double x = 0.0, y = 0.0, z = 0.0, deepest = 0.0;
        int deepcuts = 0;
        for (const gcodecheck::Canon& m : run.calls) {
            if (m.name != "STRAIGHT_TRAVERSE" && m.name != "STRAIGHT_FEED") {
                continue;
            }
            const double nx = m.num(0), ny = m.num(1), nz = m.num(2);
            if (m.name == "STRAIGHT_FEED") {
                for (const double px : {x, nx}) {
                    EXPECT_TRUE(px >= x0 + r - t && px <= x1 - r + t) << m.line;
                }
                for (const double py : {y, ny}) {
                    EXPECT_TRUE(py >= y0 + r - t && py <= y1 - r + t) << m.line;
                }
                deepest = std::min(deepest, nz);
                if (std::fabs(nz - full) < t && std::fabs(z - full) < t) {
                    ++deepcuts;
                }
            }
            x = nx;
            y = ny;
            z = nz;
        }
        EXPECT_NEAR(deepest, full, t) << "the depth of cut reached, no deeper";
        // Lines of no length (a link on the far margin) may make no move of their own.
        EXPECT_GE(deepcuts, f().tracecnt - 2) << "the whole pocket at the depth of cut";
    }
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

// A contour pocket stopped by the capacity keeps whole passes, each routed: the project saved and
// opened again holds them as made, and rs274 accepts their export and follows the rout script.
TEST_F(PocketExport, AContourPocketStoppedAtTheCapacityIsSavedOpenedAndCutPassByPass) {
    const ObjectRecord filler = routingtest::lineAt(2000, 1500, 2001, 1500);
    // Room for two passes of four lines with the offset's two slots, not for a third.
    while (f().objnum < ObjectCapacity - 4 - 13) {
        ASSERT_TRUE(AppendDrawingObject(filler));
    }
    for (const ObjectRecord& side :
         {routingtest::lineAt(100, 100, 300, 100), routingtest::lineAt(300, 100, 300, 250),
          routingtest::lineAt(300, 250, 100, 250), routingtest::lineAt(100, 250, 100, 100)}) {
        ASSERT_TRUE(AppendDrawingObject(side));
    }
    drawobject.Undo();
    ASSERT_NO_FATAL_FAILURE(armByWizard(1, "0.5"));
    seam().QueueBox(IDOK);
    ASSERT_NO_FATAL_FAILURE(realClick(200, 102));
    ASSERT_FALSE(seam().boxes.empty());
    EXPECT_EQ(seam().boxes.back().text, miveltaattribute.UiTextTable[CapacityWarningSlot]);
    ASSERT_EQ(f().objnum, ObjectCapacity - 5) << "two passes of the three";
    ASSERT_EQ(f().tracecnt, 8);
    EXPECT_FALSE(compute.integritycheck());
    const std::vector<ObjectRecord> drawing(ObjectArray, ObjectArray + f().objnum);
    const std::vector<ObjectRecord> routs(RoutObjectArray, RoutObjectArray + f().tracecnt);
    const std::vector<int32_t> indexes(RoutIndexArray, RoutIndexArray + f().objnum);

    const std::string project = vcltest::tempDir() + "/stopped.cad";
    seam().QueueFile(project);
    f().FileSaveAsClickEvent(&f());
    seam().QueueFile(project);
    f().Open1Click(&f());
    ASSERT_EQ(f().objnum, ObjectCapacity - 5);
    ASSERT_EQ(f().tracecnt, 8);
    EXPECT_TRUE(std::equal(drawing.begin(), drawing.end(), ObjectArray));
    EXPECT_TRUE(std::equal(routs.begin(), routs.end(), RoutObjectArray));
    EXPECT_TRUE(std::equal(indexes.begin(), indexes.end(), RoutIndexArray));

    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run = exportAndRun("stopped");
    const auto feeds = std::count_if(run.calls.begin(), run.calls.end(), [](const auto& c) {
        return c.name == "STRAIGHT_FEED" || c.name == "ARC_FEED";
    });
    EXPECT_GE(feeds, 8);
}

// A value in the unit shown as the dialogs read it.
std::string shown(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// A whole circle typed on the circle dialog's centre page, in the unit shown.
void typeWholeCircle(double cx, double cy, double r) {
    TForm_CircleParameters* d = Form_CircleParameters;
    Form_Mivelta->Arc1->Click();
    d->RadBut_CenterPointRadius->Checked = true;
    d->Edit_XCenter->Text = shown(cx);
    d->Edit_YCenter->Text = shown(cy);
    d->Edit_Radius->Text = shown(r);
    d->Edit_BeginAngle->Text = "0";
    d->Edit_EndAngle->Text = "360";
    d->Butn_Continue->Click();
}

// A line typed on the line dialog, in the unit shown.
void typeLine(double x1, double y1, double x2, double y2) {
    TForm_LineParameters* d = Form_LineParameters;
    Form_Mivelta->Line1->Click();
    d->RadioButton1->Checked = true;
    d->Edit_X1->Text = shown(x1);
    d->Edit_Y1->Text = shown(y1);
    d->Edit_X2->Text = shown(x2);
    d->Edit_Y2->Text = shown(y2);
    d->Butn_Continue->Click();
}

TEST_F(PocketExport, TypedPocketsOfATypedSizeAreCutFromTheWallToThatSize) {
    SKIP_WITHOUT_RS274();
    // Walls and size in the unit shown (the G-code's unit), the tool in cm.
    struct Case {
        bool metric;
        bool circle;
        double cx, cy, r; // the circle, or the rectangle's centre and half height
        double size;      // typed in the wizard
        double toolcm = 0.3175;
    };
    // Circles whose typed ends come out on the circle in whole machine units. The last two have
    // tools whose radius is no whole number of units (1 mm: 283.46; 5/64 in: 562.5), over
    // tens of rings.
    const Case cases[] = {
        {true, true, 12.5, 10.0, 4.0, 1.2},
        {false, true, 5.0, 4.0, 1.5, 0.5},
        {true, false, 12.0, 10.0, 3.0, 1.5},
        {false, false, 5.0, 4.0, 1.25, 0.75},
        {true, true, 12.5, 10.0, 4.0, 3.5, 0.1},
        {false, true, 5.0, 4.0, 1.5, 1.25, 5.0 / 64.0 * 2.54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.metric ? "cm, " : "inches, ") +
                     (c.circle ? "circle" : "rectangle") + ", tool " + shown(c.toolcm) + " cm");
        emptyDrawingIn(c.metric);
        f().drilldiameter = c.toolcm;
        const double perunit = c.metric ? unitconv.unitspercm : unitconv.unitsperinch;
        const double tool = c.metric ? f().drilldiameter : f().drilldiameter / 2.54;
        const double g = c.metric ? 10.0 : 1.0; // G-code units per unit shown
        if (c.circle) {
            typeWholeCircle(c.cx, c.cy, c.r);
            ASSERT_EQ(f().objnum, 1);
        } else {
            // Twice as wide as high, drawn as four typed lines.
            const double x0 = c.cx - 2 * c.r, x1 = c.cx + 2 * c.r, y0 = c.cy - c.r, y1 = c.cy + c.r;
            const double corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
            for (int k = 0; k < 4; ++k) {
                typeLine(corners[k][0], corners[k][1], corners[k + 1][0], corners[k + 1][1]);
            }
            ASSERT_EQ(f().objnum, 4);
        }
        ASSERT_NO_FATAL_FAILURE(armByWizard(c.circle ? 0 : 1, shown(c.size).c_str()));
        // Just inside the right side of the circle, or the bottom side of the rectangle.
        const double k = unitconv.machtopix * perunit;
        if (c.circle) {
            ASSERT_NO_FATAL_FAILURE(realClick(int((c.cx + c.r) * k) - 2, int(c.cy * k)));
        } else {
            ASSERT_NO_FATAL_FAILURE(realClick(int(c.cx * k), int((c.cy - c.r) * k) + 2));
        }
        ASSERT_GT(f().tracecnt, 1) << "more than one pass";
        const int32_t walls = c.circle ? 1 : 4;
        ASSERT_EQ(f().tracecnt, f().objnum - walls) << "every pass routed";

        const gcodecheck::Rs274Run run =
            exportAndRun(std::string("sized") + (c.metric ? "cm" : "in") + (c.circle ? "c" : "r") +
                         std::to_string(int(c.toolcm * 10000)));
        // How far in from the wall each feed lies, in the unit shown.
        double nearest = 1e9, farthest = 0.0;
        for (const gcodecheck::Canon& m : run.calls) {
            if (m.name != "STRAIGHT_FEED" && m.name != "ARC_FEED") {
                continue;
            }
            const double x = m.num(0) / g, y = m.num(1) / g;
            double in = 0.0;
            if (c.circle) {
                // The rings about the circle's centre; the plunge and each step inward end on one.
                if (m.name == "ARC_FEED") {
                    EXPECT_NEAR(m.num(2) / g, c.cx, 0.0002) << m.line;
                    EXPECT_NEAR(m.num(3) / g, c.cy, 0.0002) << m.line;
                }
                in = c.r - std::hypot(x - c.cx, y - c.cy);
            } else {
                in = std::min(
                    {x - (c.cx - 2 * c.r), c.cx + 2 * c.r - x, y - (c.cy - c.r), c.cy + c.r - y});
            }
            nearest = std::min(nearest, in);
            farthest = std::max(farthest, in);
        }
        EXPECT_NEAR(nearest, tool / 2.0, 0.0002) << "the first pass touches the wall";
        EXPECT_NEAR(farthest + tool / 2.0, c.size, 0.0002) << "the last pass reaches the size";
    }
}

// Where the moves rs274 runs lie against the work area of w x h (the G-code's unit): every end,
// and every arc's circle, inside it within 0.002; the arcs counted and the leftmost and lowest
// cut (not rapid) ends.
struct MovesInWorkArea {
    int arcs = 0;
    double left = 1e300, bottom = 1e300;
};

MovesInWorkArea expectMovesInWorkArea(const gcodecheck::Rs274Run& run, double w, double h) {
    const double t = 0.002;
    MovesInWorkArea in;
    double x = 0.0, y = 0.0;
    for (const gcodecheck::Canon& m : run.calls) {
        if (m.name != "STRAIGHT_TRAVERSE" && m.name != "STRAIGHT_FEED" && m.name != "ARC_FEED") {
            continue;
        }
        const double nx = m.num(0), ny = m.num(1);
        EXPECT_TRUE(nx >= -t && nx <= w + t && ny >= -t && ny <= h + t) << m.line;
        if (m.name == "ARC_FEED") {
            ++in.arcs;
            const double ax = m.num(2), ay = m.num(3), ar = std::hypot(x - ax, y - ay);
            EXPECT_TRUE(ax - ar >= -t && ax + ar <= w + t && ay - ar >= -t && ay + ar <= h + t)
                << m.line;
        }
        if (m.name != "STRAIGHT_TRAVERSE") {
            in.left = std::min(in.left, nx);
            in.bottom = std::min(in.bottom, ny);
        }
        x = nx;
        y = ny;
    }
    return in;
}

// A circle typed near the work area's lower left corner, pocketed outward without a size by the
// wizard and a click just outside it, in centimetres and in inches: the rings grow until the next
// would pass the edge, and rs274 finds every move of the export inside the work area. Edit > Undo
// takes the whole pocket back, routing and all, and the pocket made again is the same.
TEST_F(PocketExport, AnOuterPocketWithoutASizeIsCutInsideTheWorkArea) {
    struct Case {
        bool metric;
        double cx, cy, r; // the circle, in the unit shown
    };
    const Case cases[] = {{true, 4.0, 3.0, 1.0}, {false, 1.5, 1.2, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metric ? "cm" : "inches");
        emptyDrawingIn(c.metric);
        const double perunit = c.metric ? unitconv.unitspercm : unitconv.unitsperinch;
        const double tool = c.metric ? f().drilldiameter : f().drilldiameter / 2.54;
        const double g = c.metric ? 10.0 : 1.0; // G-code units per unit shown
        typeWholeCircle(c.cx, c.cy, c.r);
        ASSERT_EQ(f().objnum, 1);
        const ObjectRecord circle = ObjectArray[0];

        ASSERT_NO_FATAL_FAILURE(armByWizard(0));
        ASSERT_LT(Form_Pocket->circpocketsize, 0.0) << "no size";
        const double k = unitconv.machtopix * perunit;
        ASSERT_NO_FATAL_FAILURE(realClick(int((c.cx + c.r) * k) + 1, int(c.cy * k)));
        // Rings a tool radius apart from r + tool / 2 while they stay clear of the bottom edge.
        const int rings = int((c.cy - c.r - tool / 2.0) / (tool / 2.0)) + 1;
        EXPECT_EQ(f().tracecnt, rings);
        ASSERT_EQ(f().objnum, f().tracecnt + 1) << "every ring routed";
        EXPECT_FALSE(compute.integritycheck());
        const std::vector<ObjectRecord> made(ObjectArray, ObjectArray + f().objnum);

        f().Undo2->Click();
        ASSERT_EQ(f().objnum, 1);
        ASSERT_EQ(f().tracecnt, 0);
        EXPECT_TRUE(ObjectArray[0] == circle);
        EXPECT_FALSE(compute.integritycheck());
        ASSERT_NO_FATAL_FAILURE(realClick(int((c.cx + c.r) * k) + 1, int(c.cy * k)));
        ASSERT_EQ(f().objnum, int32_t(made.size()));
        EXPECT_TRUE(std::equal(made.begin(), made.end(), ObjectArray)) << "the same pocket again";

        if (gcodecheck::rs274Program().empty()) {
            continue;
        }
        const gcodecheck::Rs274Run run =
            exportAndRun(std::string("outer") + (c.metric ? "cm" : "in"));
        // Each ring is a whole circle about its centre.
        const MovesInWorkArea in =
            expectMovesInWorkArea(run, f().workwidth * g, f().workheight * g);
        EXPECT_EQ(in.arcs, rings);
    }
}

// A rectangle typed near the work area's lower left corner, pocketed outward to a size by the
// wizard and a click just outside its bottom side, in centimetres and in inches: the passes grow
// a tool radius at a time, the third would pass the left and bottom edges and is taken back, and
// rs274 finds every move of the export inside the work area, the second pass a tool diameter
// from the walls. Edit > Undo takes the whole pocket back, and the pocket made again is the same.
TEST_F(PocketExport, AnOuterContourPocketToASizeIsCutInsideTheWorkArea) {
    struct Case {
        bool metric;
        double x0, y0, x1, y1; // the rectangle, in the unit shown
        const char* size;      // typed in the wizard: more than the room to the edges
    };
    const Case cases[] = {{true, 0.4, 0.4, 4.4, 2.4, "1"}, {false, 0.15, 0.15, 1.75, 0.95, "0.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metric ? "cm" : "inches");
        emptyDrawingIn(c.metric);
        const double perunit = c.metric ? unitconv.unitspercm : unitconv.unitsperinch;
        const double tool = c.metric ? f().drilldiameter : f().drilldiameter / 2.54;
        const double g = c.metric ? 10.0 : 1.0; // G-code units per unit shown
        const double corners[5][2] = {
            {c.x0, c.y0}, {c.x1, c.y0}, {c.x1, c.y1}, {c.x0, c.y1}, {c.x0, c.y0}};
        for (int k = 0; k < 4; ++k) {
            typeLine(corners[k][0], corners[k][1], corners[k + 1][0], corners[k + 1][1]);
        }
        ASSERT_EQ(f().objnum, 4);
        const std::vector<ObjectRecord> walls(ObjectArray, ObjectArray + 4);

        ASSERT_NO_FATAL_FAILURE(armByWizard(1, c.size));
        const double k = unitconv.machtopix * perunit;
        const int px = int((c.x0 + c.x1) / 2.0 * k), py = int(c.y0 * k) - 2;
        ASSERT_NO_FATAL_FAILURE(realClick(px, py));
        EXPECT_EQ(f().tracecnt, 8) << "two passes of four lines";
        ASSERT_EQ(f().objnum, f().tracecnt + 4) << "every copy routed";
        EXPECT_FALSE(compute.integritycheck());
        const std::vector<ObjectRecord> made(ObjectArray, ObjectArray + f().objnum);

        f().Undo2->Click();
        ASSERT_EQ(f().objnum, 4);
        ASSERT_EQ(f().tracecnt, 0);
        EXPECT_TRUE(std::equal(walls.begin(), walls.end(), ObjectArray));
        EXPECT_FALSE(compute.integritycheck());
        ASSERT_NO_FATAL_FAILURE(realClick(px, py));
        ASSERT_EQ(f().objnum, int32_t(made.size()));
        EXPECT_TRUE(std::equal(made.begin(), made.end(), ObjectArray)) << "the same pocket again";

        if (gcodecheck::rs274Program().empty()) {
            continue;
        }
        const gcodecheck::Rs274Run run =
            exportAndRun(std::string("outercontour") + (c.metric ? "cm" : "in"));
        const MovesInWorkArea in =
            expectMovesInWorkArea(run, f().workwidth * g, f().workheight * g);
        EXPECT_NEAR(in.left, (c.x0 - tool) * g, 0.002) << "the second pass";
        EXPECT_NEAR(in.bottom, (c.y0 - tool) * g, 0.002) << "the second pass";
    }
}

TEST_F(PocketExport, ATabOnATypedLineIsCutAtItsDepthAcrossItsWidth) {
    SKIP_WITHOUT_RS274();
    f().depthofcut = 0.4;
    f().depthofsinglecut = 0.4;
    // Width and depth in the unit shown; empty for "Automatic" (the tool wide, half the depth).
    struct Case {
        bool metric;
        const char* width;
        const char* depth;
        double gap;      // the tab's width and the tool's, in the unit shown
        double tabdepth; // in the unit shown
    };
    const double tool = f().drilldiameter; // cm
    const Case cases[] = {
        {false, "0.5", "0.05", 0.5 + tool / 2.54, 0.05},
        {true, "1.2", "0.15", 1.2 + tool, 0.15},
        {false, "", "", 2.0 * tool / 2.54, 0.2 / 2.54},
    };
    for (const Case& c : cases) {
        const bool automatic = c.width[0] == '\0';
        SCOPED_TRACE(std::string(c.metric ? "cm" : "inches") + (automatic ? ", automatic" : ""));
        emptyDrawingIn(c.metric);
        const double perunit = c.metric ? unitconv.unitspercm : unitconv.unitsperinch;
        const double g = c.metric ? 10.0 : 1.0; // G-code units per unit shown
        typeLine(2, 3, 8, 3);
        ASSERT_EQ(f().objnum, 1);

        // Wizard > Pocket | Tab, the Tab page, then the create button.
        TForm_Pocket* w = Form_Pocket;
        f().Pocket1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w->widget(), 10000));
        auto* tabs = w->PocketPageControl->widget()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(4).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->PocketPageControl->ActivePageIndex() == 4; }));
        if (w->CheckBox1->Checked() != automatic) {
            QTest::mouseClick(w->CheckBox1->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->CheckBox1->Checked() == automatic; }));
        }
        if (!automatic) {
            w->Edit3->Text = c.width;
            w->Edit4->Text = c.depth;
        }
        QTest::mouseClick(w->Button1->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Visible(); }, 10000));
        ASSERT_EQ(w->offsetautomode, 9);

        // A click on the middle of the line cuts it in three: the line, its first stretch, the tab.
        const double k = unitconv.machtopix * perunit;
        ASSERT_NO_FATAL_FAILURE(realClick(int(5 * k), int(3 * k)));
        ASSERT_EQ(f().objnum, 3);
        for (int32_t object : {1, 2, 0}) {
            ASSERT_TRUE(RoutDrawingObject(f(), object, f().tracecnt, false));
            ++f().tracecnt;
        }
        const gcodecheck::Rs274Run run =
            exportAndRun(std::string("tab") + (c.metric ? "cm" : "in") + (automatic ? "a" : ""));

        // The feeds along the line: the ones at the tab's level span the gap about the click.
        const double surface = -f().clearance * (c.metric ? 10.0 : 1.0 / 2.54);
        const double tabz = surface - c.tabdepth * g;
        const double fullz = surface - f().depthofcut * (c.metric ? 10.0 : 1.0 / 2.54);
        const double tz = c.metric ? 0.002 : 0.0002; // G-code units
        double x = 0.0, z = 0.0, low = 1e9, high = -1e9;
        for (const gcodecheck::Canon& m : run.calls) {
            if (m.name != "STRAIGHT_FEED" && m.name != "STRAIGHT_TRAVERSE") {
                continue;
            }
            const double nx = m.num(0) / g, nz = m.num(2);
            if (m.name == "STRAIGHT_FEED" && nx != x) {
                ASSERT_NEAR(nz, z, 1e-9) << "level along the line: " << m.line;
                if (std::fabs(nz - tabz) < tz) {
                    low = std::min({low, x, nx});
                    high = std::max({high, x, nx});
                } else {
                    EXPECT_NEAR(nz, fullz, tz) << m.line;
                }
            }
            x = nx;
            z = nz;
        }
        EXPECT_NEAR(low, 5.0 - c.gap / 2.0, 0.0002);
        EXPECT_NEAR(high, 5.0 + c.gap / 2.0, 0.0002);
    }
}

// A 2 x 2 cm square, (70000, 70000) to (90000, 90000) machine units, whose corner at
// (90000, 70000) is cut by three facets of 260 units at 22.5, 45 and 67.5 degrees: each is too
// short for the 0.3175 cm tool, and the passes meet past them. Counter-clockwise, as corners.
std::vector<TDoublePoint> facetedSquare() {
    std::vector<TDoublePoint> corners{{70000, 70000}};
    double x = 90000.0 - 260.0 * (std::cos(Pi / 8) + std::cos(Pi / 4) + std::cos(3 * Pi / 8));
    double y = 70000.0;
    for (double a : {Pi / 8, Pi / 4, 3 * Pi / 8}) {
        corners.push_back({std::round(x), std::round(y)});
        x += 260.0 * std::cos(a);
        y += 260.0 * std::sin(a);
    }
    corners.push_back({90000, std::round(y)});
    corners.push_back({90000, 90000});
    corners.push_back({70000, 90000});
    return corners;
}

// How far (x, y) lies inside the polygon `corners` (negative outside), in their unit.
double insideBy(const std::vector<TDoublePoint>& corners, double x, double y) {
    double nearest = 1e300;
    bool inside = false;
    for (size_t k = 0; k < corners.size(); ++k) {
        const TDoublePoint& a = corners[k];
        const TDoublePoint& b = corners[(k + 1) % corners.size()];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double t =
            std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * dx / dy) {
            inside = !inside;
        }
    }
    return inside ? nearest : -nearest;
}

// A corner cut by facets too short for the tool, pocketed by the wizard and a click, undone with
// Edit > Undo and pocketed again to a typed size of 0.5 cm: the undo takes the first pocket's
// routing with it, and Machine > Export writes the second. rs274 accepts it and follows the rout
// script, and every cut lies inside the walls less the tool radius, down at the depth of cut.
TEST_F(PocketExport, AFacetedCornerPocketUndoneAndMadeAgainToASizeIsCutInsideTheWalls) {
    const std::vector<TDoublePoint> corners = facetedSquare();
    const int32_t walls = int32_t(corners.size());
    for (int32_t k = 0; k < walls; ++k) {
        const TDoublePoint& a = corners[size_t(k)];
        const TDoublePoint& b = corners[size_t((k + 1) % walls)];
        ObjectRecord side = EmptyObjectRecord;
        side.objtype = ObjLine;
        side.x1 = int32_t(a.x);
        side.y1 = int32_t(a.y);
        side.x2 = int32_t(b.x);
        side.y2 = int32_t(b.y);
        ASSERT_TRUE(AppendDrawingObject(side));
    }
    drawobject.Undo();
    // Just inside the bottom side: (80000, 70500) machine units.
    ASSERT_NO_FATAL_FAILURE(armByWizard(1));
    ASSERT_NO_FATAL_FAILURE(realClick(282, 249));
    ASSERT_GT(f().tracecnt, 8) << "passes down to the middle";
    ASSERT_EQ(f().tracecnt, f().objnum - walls) << "every pass routed";
    f().Undo2->Click();
    ASSERT_EQ(f().objnum, walls);
    ASSERT_EQ(f().tracecnt, 0);

    ASSERT_NO_FATAL_FAILURE(armByWizard(1, "0.5"));
    ASSERT_NO_FATAL_FAILURE(realClick(282, 249));
    ASSERT_GT(f().tracecnt, 4) << "more than one pass";
    ASSERT_EQ(f().tracecnt, f().objnum - walls) << "every pass routed";

    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run = exportAndRun("faceted");
    const double r = f().drilldiameter * 10.0 / 2.0;
    // Below the surface, which lies the clearance under the G-code's zero, by the passes' depth.
    const double depth = f().clearance * 10.0 + RoutObjectArray[0].depth * 10.0;
    double x = 0.0, y = 0.0;
    double deepest = 0.0, farthest = 0.0;
    int cuts = 0;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name != "STRAIGHT_TRAVERSE" && c.name != "STRAIGHT_FEED") {
            continue;
        }
        const double nx = c.num(0), ny = c.num(1), z = c.num(2);
        if (c.name == "STRAIGHT_FEED") {
            deepest = std::min(deepest, z);
            if (nx != x || ny != y) {
                ++cuts;
                EXPECT_NEAR(z, -depth, 0.002) << c.line;
                // The walls are convex: a straight cut whose ends lie the tool radius inside
                // them lies so along its whole length.
                for (const auto& [px, py] : {std::pair{x, y}, std::pair{nx, ny}}) {
                    const double in = insideBy(corners, px * MuPerMm, py * MuPerMm) / MuPerMm;
                    EXPECT_GE(in, r - 0.002) << c.line;
                    farthest = std::max(farthest, in);
                }
            }
        }
        x = nx;
        y = ny;
    }
    EXPECT_NEAR(deepest, -depth, 0.002);
    EXPECT_GE(cuts, f().tracecnt);
    EXPECT_NEAR(farthest + r, 5.0, 0.002) << "the last pass reaches the size";
}

// The least distance `from` gives (machine units) over the points of every feed of `run`, each
// move every 1/200 of it along the line or round the arc; `perg` machine units per G-code unit.
// `feeds` counts the feeds.
template <typename From>
double nearestFeed(const gcodecheck::Rs274Run& run, double perg, int& feeds, From from) {
    double x = 0.0, y = 0.0, nearest = 1e18;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name != "STRAIGHT_TRAVERSE" && c.name != "STRAIGHT_FEED" && c.name != "ARC_FEED") {
            continue;
        }
        const double nx = c.num(0), ny = c.num(1);
        if (c.name != "STRAIGHT_TRAVERSE") {
            ++feeds;
            const double sweep = c.name == "ARC_FEED" ? gcodecheck::arcFeedLength(x, y, c) /
                                                            std::hypot(x - c.num(2), y - c.num(3)) *
                                                            (c.num(4) > 0 ? 1.0 : -1.0)
                                                      : 0.0;
            const double a0 = std::atan2(y - c.num(3), x - c.num(2));
            const double radius = std::hypot(x - c.num(2), y - c.num(3));
            for (int t = 0; t <= 200; ++t) {
                const double u = t / 200.0;
                const double px = c.name == "ARC_FEED"
                                      ? c.num(2) + radius * std::cos(a0 + sweep * u)
                                      : x + (nx - x) * u;
                const double py = c.name == "ARC_FEED"
                                      ? c.num(3) + radius * std::sin(a0 + sweep * u)
                                      : y + (ny - y) * u;
                nearest = std::min(nearest, from(px * perg, py * perg));
            }
        }
        x = nx;
        y = ny;
    }
    return nearest;
}

// An L of lines whose six corners are rounded by arcs of 4000 units (7.1 mm), five bowing out
// and the inner one in, in centimetres and in inches: pocketed to a typed 1 cm (0.4 in) from a
// click just inside its bottom side, saved, opened again and exported. The project holds the
// passes as made, with their arcs run either way; rs274 accepts the export and follows the rout
// script, and no point of any cut comes nearer to a wall than the tool radius.
TEST_F(PocketExport, AnLWithRoundedCornersPocketedSavedAndOpenedIsCutClearOfItsWalls) {
    const double rho = 4000.0;
    const std::vector<TDoublePoint> l{{28000, 28000}, {85000, 28000}, {85000, 48000},
                                      {51000, 48000}, {51000, 71000}, {28000, 71000}};
    // Each side between its corners' arcs, and each corner's arc from the side before it to the
    // side after it (stored counter-clockwise).
    std::vector<ObjectRecord> walls;
    const size_t n = l.size();
    const double pi = std::acos(-1.0);
    for (size_t k = 0; k < n; ++k) {
        const TDoublePoint a = l[(k + n - 1) % n], b = l[k], c = l[(k + 1) % n];
        const TDoublePoint in{(b.x - a.x) / std::hypot(b.x - a.x, b.y - a.y),
                              (b.y - a.y) / std::hypot(b.x - a.x, b.y - a.y)};
        const TDoublePoint out{(c.x - b.x) / std::hypot(c.x - b.x, c.y - b.y),
                               (c.y - b.y) / std::hypot(c.x - b.x, c.y - b.y)};
        const TDoublePoint centre{b.x - rho * in.x + rho * out.x, b.y - rho * in.y + rho * out.y};
        const bool left = in.x * out.y - in.y * out.x > 0.0;
        auto angle = [&](const TDoublePoint& v) {
            return int32_t(std::lround(std::atan2(v.y, v.x) * 180.0 / pi * 3600.0));
        };
        ObjectRecord arc = EmptyObjectRecord;
        arc.objtype = ObjCircle;
        arc.x3 = int32_t(centre.x);
        arc.y3 = int32_t(centre.y);
        arc.radius = int32_t(rho);
        const int32_t toentry = angle({-out.x, -out.y}), toexit = angle({in.x, in.y});
        arc.angle1 = left ? toentry : toexit;
        arc.angle2 = left ? toexit : toentry;
        if (arc.angle2 <= arc.angle1) {
            arc.angle2 += 360 * 3600;
        }
        const TDoublePoint entry{b.x - rho * in.x, b.y - rho * in.y};
        const TDoublePoint exit{b.x + rho * out.x, b.y + rho * out.y};
        const TDoublePoint first = left ? entry : exit, second = left ? exit : entry;
        arc.x1 = int32_t(first.x);
        arc.y1 = int32_t(first.y);
        arc.x2 = int32_t(second.x);
        arc.y2 = int32_t(second.y);
        ObjectRecord side = EmptyObjectRecord;
        side.objtype = ObjLine;
        side.x1 = int32_t(exit.x);
        side.y1 = int32_t(exit.y);
        side.x2 = int32_t(c.x - rho * out.x);
        side.y2 = int32_t(c.y - rho * out.y);
        walls.push_back(arc);
        walls.push_back(side);
    }
    // The distance of (x, y) from a wall, machine units.
    auto fromWall = [](const ObjectRecord& w, double x, double y) {
        auto toEnd = [&] {
            return std::min(std::hypot(x - w.x1, y - w.y1), std::hypot(x - w.x2, y - w.y2));
        };
        if (w.objtype == ObjCircle) {
            double a = std::atan2(y - w.y3, x - w.x3) * 180.0 / std::acos(-1.0) * 3600.0 - w.angle1;
            a -= 1296000.0 * std::floor(a / 1296000.0);
            return a <= double(w.angle2 - w.angle1)
                       ? std::fabs(std::hypot(x - w.x3, y - w.y3) - w.radius)
                       : toEnd();
        }
        const double dx = double(w.x2) - w.x1, dy = double(w.y2) - w.y1;
        const double u =
            std::clamp(((x - w.x1) * dx + (y - w.y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(x - (w.x1 + u * dx), y - (w.y1 + u * dy));
    };
    for (bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "cm" : "inches");
        emptyDrawingIn(metric);
        for (const ObjectRecord& w : walls) {
            ASSERT_TRUE(AppendDrawingObject(w));
        }
        drawobject.Undo();
        const int32_t count = int32_t(walls.size());
        ASSERT_NO_FATAL_FAILURE(armByWizard(1, metric ? "1" : "0.4"));
        // Just inside the bottom side: (70000, 28630) machine units.
        ASSERT_NO_FATAL_FAILURE(realClick(int(70000 * unitconv.machtopix), 101));
        ASSERT_GT(f().tracecnt, 2 * count) << "more than two passes";
        ASSERT_EQ(f().tracecnt, f().objnum - count) << "every pass routed";
        const std::vector<ObjectRecord> drawing(ObjectArray, ObjectArray + f().objnum);
        const std::vector<ObjectRecord> routs(RoutObjectArray, RoutObjectArray + f().tracecnt);
        const std::string project = vcltest::tempDir() + (metric ? "/lcm.cad" : "/lin.cad");
        seam().QueueFile(project);
        f().FileSaveAsClickEvent(&f());
        seam().QueueFile(project);
        f().Open1Click(&f());
        ASSERT_EQ(f().objnum, int32_t(drawing.size()));
        ASSERT_EQ(f().tracecnt, int32_t(routs.size()));
        EXPECT_TRUE(std::equal(drawing.begin(), drawing.end(), ObjectArray));
        EXPECT_TRUE(std::equal(routs.begin(), routs.end(), RoutObjectArray));

        SKIP_WITHOUT_RS274();
        const gcodecheck::Rs274Run run = exportAndRun(metric ? "lcm" : "lin");
        const double perg = metric ? MuPerMm : unitconv.unitsperinch; // units per G-code unit
        const double r = f().drilldiameter * 0.5 * unitconv.unitspercm;
        int feeds = 0;
        const double nearest = nearestFeed(run, perg, feeds, [&](double x, double y) {
            double d = 1e18;
            for (const ObjectRecord& w : walls) {
                d = std::min(d, fromWall(w, x, y));
            }
            return d;
        });
        EXPECT_GE(feeds, f().tracecnt);
        EXPECT_GE(nearest, r - 0.002 * MuPerMm) << "units from a wall (tool radius " << r << ")";
    }
}

// A square with a circle drawn inside it, typed in centimetres and in inches, saved and opened
// again, then pocketed from a click just inside its bottom side to a size that reaches past the
// circle: the passes keep
// the tool radius from the circle as from the square's sides and stop before they would cut into
// it, leaving less than a tool diameter round it; rs274 accepts the export and follows the rout
// script. The passes ran over the circle before and cut it away.
TEST_F(PocketExport, AContourPocketRoundACircleInsideItIsCutClearOfTheCircle) {
    SKIP_WITHOUT_RS274();
    for (bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "cm" : "inches");
        emptyDrawingIn(metric);
        // The square from 5 to 13 cm, the circle of 1.5 cm about its middle (in inches the same
        // divided by 2.54).
        const double u = metric ? 1.0 : 1.0 / 2.54;
        const double corners[5][2] = {{5, 5}, {13, 5}, {13, 13}, {5, 13}, {5, 5}};
        for (int k = 0; k < 4; ++k) {
            typeLine(corners[k][0] * u, corners[k][1] * u, corners[k + 1][0] * u,
                     corners[k + 1][1] * u);
        }
        typeWholeCircle(9 * u, 9 * u, 1.5 * u);
        ASSERT_EQ(f().objnum, 5);
        const ObjectRecord circle = ObjectArray[4];
        ASSERT_EQ(circle.objtype, ObjCircle);
        const std::string project =
            vcltest::tempDir() + (metric ? "/islandcm.cad" : "/islandin.cad");
        seam().QueueFile(project);
        f().FileSaveAsClickEvent(&f());
        seam().QueueFile(project);
        f().Open1Click(&f());
        ASSERT_EQ(f().objnum, 5);

        // Sized to reach 3 cm (1.2 in) in, past the circle 2.5 cm from the walls.
        ASSERT_NO_FATAL_FAILURE(armByWizard(1, metric ? "3" : "1.2"));
        const double k = unitconv.machtopix * unitconv.unitspercm;
        ASSERT_NO_FATAL_FAILURE(realClick(int(9 * k), int(5 * k) + 2));
        ASSERT_GT(f().tracecnt, 4 * 10) << "more than ten passes";
        ASSERT_EQ(f().tracecnt, f().objnum - 5) << "every pass routed";

        const gcodecheck::Rs274Run run = exportAndRun(metric ? "islandcm" : "islandin");
        const double perg = metric ? MuPerMm : unitconv.unitsperinch;
        const double r = f().drilldiameter * 0.5 * unitconv.unitspercm;
        int feeds = 0;
        const double nearest = nearestFeed(run, perg, feeds, [&](double x, double y) {
            return std::fabs(std::hypot(x - circle.x3, y - circle.y3) - circle.radius);
        });
        EXPECT_GE(feeds, f().tracecnt);
        // Two units of rounding in the passes, and the G-code's.
        EXPECT_GE(nearest, r - 2.0 - 0.001 * MuPerMm) << "units from the circle";
        EXPECT_LT(nearest, 2.0 * r) << "the passes came up to the circle";
    }
}

// An arc about (cx, cy) from angle a1 to a2 (1/3600 degree), its ends from its angles.
ObjectRecord arcRecord(int32_t cx, int32_t cy, int32_t radius, int32_t a1, int32_t a2) {
    ObjectRecord c = EmptyObjectRecord;
    c.objtype = ObjCircle;
    c.x3 = cx;
    c.y3 = cy;
    c.radius = radius;
    c.angle1 = a1;
    c.angle2 = a2;
    for (auto [angle, x, y] : {std::tuple{c.angle1, &c.x1, &c.y1}, {c.angle2, &c.x2, &c.y2}}) {
        const double a = angle / 3600.0 * M_PI / 180.0;
        *x = int32_t(std::lround(cx + radius * std::cos(a)));
        *y = int32_t(std::lround(cy + radius * std::sin(a)));
    }
    return c;
}

// How far the farther end of arc `o` lies from where its centre, radius and angles put it.
double endsOffArc(const ObjectRecord& o) {
    double off = 0.0;
    for (auto [angle, x, y] : {std::tuple{o.angle1, o.x1, o.y1}, {o.angle2, o.x2, o.y2}}) {
        const double a = angle / 3600.0 * M_PI / 180.0;
        off = std::max(
            off, std::hypot(o.x3 + o.radius * std::cos(a) - x, o.y3 + o.radius * std::sin(a) - y));
    }
    return off;
}

// Circular pockets on seeded whole circles and arcs (10 to 359 degrees, radius from 1.8 mm or 1.2
// tool radii), in centimetres and in inches, near the origin and 1.7 m out, inside and outside,
// sized or not, their rings run either way, with tools from 1 to 10 mm and depths of cut below the
// material's thickness; exported and run by rs274. Against the exact circle: no point of any feed
// (the rings and the steps between them at depth) comes nearer to the wall than the tool radius, no
// feed goes below the depth of cut and no rapid below the surface.
TEST_F(PocketExport, RingsOfSeededCirclesAndArcsAreCutClearOfTheWallAndNoDeeper) {
    SKIP_WITHOUT_RS274();
    const double tools[] = {0.1, 0.3, 0.3175, 0.635, 1.0};
    for (int n = 0; n < 40; ++n) {
        std::mt19937 rng(20261218u + unsigned(n));
        std::uniform_real_distribution<double> u(0.0, 1.0);
        const bool metric = rng() % 2 == 0;
        emptyDrawingIn(metric);
        f().workwidth = metric ? 300.0 : 120.0;
        f().workheight = metric ? 300.0 : 120.0;
        const double tool = tools[rng() % 5];
        f().drilldiameter = tool;
        f().depthofcut = 0.1 + 0.3 * u(rng);
        f().depthofsinglecut = 0.1 + 0.5 * u(rng);
        const double r = tool * 0.5 * unitconv.unitspercm;
        const bool far = rng() % 2 == 0;
        const int32_t R = int32_t(std::max(1.2 * r, 1000.0) + 15.0 * r * u(rng));
        const int32_t cx = int32_t((far ? 1000000 : 30000) + R + 50000 * u(rng));
        const int32_t cy = int32_t((far ? 900000 : 30000) + R + 50000 * u(rng));
        const int32_t a1 = int32_t(rng() % (360 * 3600));
        const int32_t sweep =
            rng() % 3 == 0 ? 360 * 3600 : int32_t(10 * 3600 + rng() % (349 * 3600));
        const bool outside = rng() % 4 == 0;
        const double size = rng() % 2 == 0 ? tool * (1.0 + 6.0 * u(rng)) : -1.0;
        const bool reversed = rng() % 2 == 0;
        const double at = (a1 + sweep * (0.2 + 0.6 * u(rng))) / 3600.0 * M_PI / 180.0;
        char label[200];
        std::snprintf(label, sizeof label,
                      "case %d: %s, tool %g cm, radius %d at (%d, %d), %d+%d, %s, size %g, %s", n,
                      metric ? "cm" : "in", tool, R, cx, cy, a1, sweep,
                      outside ? "outside" : "inside", size, reversed ? "reversed" : "as drawn");
        SCOPED_TRACE(label);

        ObjectRecord c = arcRecord(cx, cy, R, a1, a1 + sweep);
        c.depth = f().depthofcut;
        ASSERT_TRUE(AppendDrawingObject(c));
        const double beside = R + (outside ? 200.0 : -200.0);
        ASSERT_GT(MakeCircularPocket(
                      f(), 0, TDoublePoint{cx + beside * std::cos(at), cy + beside * std::sin(at)},
                      reversed, size),
                  0);
        drawobject.Undo();

        const gcodecheck::Rs274Run run = exportAndRun("rings" + std::to_string(n));
        const double perg = metric ? MuPerMm : unitconv.unitsperinch;
        int feeds = 0;
        const double nearest = nearestFeed(run, perg, feeds, [&](double x, double y) {
            const double d = std::hypot(x - cx, y - cy);
            return outside ? d - R : R - d;
        });
        EXPECT_GE(feeds, f().tracecnt);
        // Three units of rounding in the rings and the G-code's words.
        EXPECT_GE(nearest, r - 3.0) << "units from the wall";

        // The surface and the depth in the G-code's unit; the depth is cut in whole units.
        const double g = metric ? 10.0 : 1.0 / 2.54;
        const double surface = f().zoriginsurface != 0 ? 0.0 : -f().clearance * g;
        const double deepest = surface - f().depthofcut * g - (metric ? 0.003 : 0.00012);
        double x = 0.0, y = 0.0, z = 0.0;
        for (const gcodecheck::Canon& m : run.calls) {
            const bool arc = m.name == "ARC_FEED";
            if (m.name != "STRAIGHT_TRAVERSE" && m.name != "STRAIGHT_FEED" && !arc) {
                continue;
            }
            const double nx = m.num(0), ny = m.num(1), nz = arc ? m.num(5) : m.num(2);
            if (m.name == "STRAIGHT_TRAVERSE") {
                EXPECT_FALSE(nz < surface - 1e-4 || (z < surface - 1e-4 && (nx != x || ny != y)))
                    << "a rapid below the surface: " << m.line;
            } else {
                EXPECT_GE(nz, deepest) << m.line;
            }
            x = nx;
            y = ny;
            z = nz;
        }
    }
}

// A circle drawn as arcs whose ends lie at no quarter turn, pocketed from its contour without a
// size by a 1 mm tool (a radius of 283.46 units): each pass offsets the arcs of the pass before,
// whose ends moved by the exact tool radius while their radius was rounded. The ends drifted off
// their arcs about half a unit a pass (two halves of 25 mm: 33 units after 49 passes), until
// Machine > Export refused the job with "File not saved.". Every pass's arcs now keep their ends
// on them; the export is taken and rs274 follows it.
TEST_F(PocketExport, ContourPocketsOfCirclesInArcsKeepTheirArcsWholeAndAreExported) {
    SKIP_WITHOUT_RS274();
    struct Case {
        int arcs;
        int32_t from;  // 1/3600 degree
        double radius; // mm
    };
    const Case cases[] = {{2, 37 * 3600, 25.0}, {4, 17 * 3600, 20.0}, {3, 101 * 3600, 15.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.arcs) + " arcs of " + std::to_string(c.radius) + " mm");
        emptyDrawingIn(true);
        f().drilldiameter = 0.1;
        f().depthofcut = 0.2;
        const int32_t cx = 100000, cy = 90000, R = int32_t(c.radius * MuPerMm);
        const int32_t step = 360 * 3600 / c.arcs;
        for (int k = 0; k < c.arcs; ++k) {
            ObjectRecord a = arcRecord(cx, cy, R, c.from + k * step, c.from + (k + 1) * step);
            a.depth = f().depthofcut;
            ASSERT_TRUE(AppendDrawingObject(a));
        }
        const double mid = (c.from + step / 2) / 3600.0 * M_PI / 180.0;
        ASSERT_GT(MakeContourPocket(f(), 0,
                                    TDoublePoint{cx + (R - 150.0) * std::cos(mid),
                                                 cy + (R - 150.0) * std::sin(mid)},
                                    -1.0),
                  10);
        drawobject.Undo();
        for (int32_t k = c.arcs; k < f().objnum; ++k) {
            ASSERT_EQ(ObjectArray[k].objtype, ObjCircle);
            EXPECT_LE(endsOffArc(ObjectArray[k]), 8.0) << "units, pass object " << k;
        }
        const gcodecheck::Rs274Run run = exportAndRun("arcs" + std::to_string(c.arcs));
        const double r = f().drilldiameter * 0.5 * unitconv.unitspercm;
        int feeds = 0;
        const double nearest = nearestFeed(run, MuPerMm, feeds, [&](double x, double y) {
            return R - std::hypot(x - cx, y - cy);
        });
        EXPECT_GE(feeds, f().tracecnt);
        EXPECT_GE(nearest, r - 3.0) << "units from the circle";
    }
}

} // namespace
