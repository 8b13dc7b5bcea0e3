// The wizard's shapes end to end by real events: a rectangle of two clicks, its four corners
// rounded by the fillet, a tab on its top side, routed by one click and exported for milling.
// rs274 accepts the G-code and follows the rout script; every arc has the fillet's radius and
// runs tangent into its lines; the tab is cut at the tab depth and the rest at full depth.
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
#include "dialogs/Input_parameter.h"
#include "dialogs/Pocket.h"
#include "model/objectstore.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"

namespace {

constexpr double MuPerMm = 566.929133858;
constexpr int TabPage = 4;

class WizardShapesExport : public allwindowstest::AllWindowsTest {};

struct Xy {
    double x, y;
};

double distanceToLine(Xy p, Xy a, Xy b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::hypot(dx, dy);
}

// True when p (mm) lies on the drawing line r within 0.002 mm.
bool onLine(Xy p, const ObjectRecord& r) {
    const Xy a{r.x1 / MuPerMm, r.y1 / MuPerMm}, b{r.x2 / MuPerMm, r.y2 / MuPerMm};
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (len * len);
    return distanceToLine(p, a, b) <= 0.002 && t * len >= -0.002 && t * len <= len + 0.002;
}

TEST_F(WizardShapesExport, AFilletedRectangleWithATabIsCutAsDrawn) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    setMillingRates();
    f().snapon = false;

    // Wizard > Square/Rectangle: two corners, 100 x 75 mm.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Wizard1, {f().Rectangle1}));
    ASSERT_NO_FATAL_FAILURE(realClick(100, 100));
    ASSERT_NO_FATAL_FAILURE(realClick(300, 250));
    ASSERT_EQ(f().objnum, 4);

    // Wizard > Fillet, "0.5" and Enter, then a click inside each corner near its clicked line.
    TForm_InputParameter* box = Form_InputParameter;
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Wizard1, {f().Fillet1}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box->widget(), 10000));
    QTest::keyClicks(box->Edit_X1->widget(), "0.5");
    QTest::keyClick(box->Edit_X1->widget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->Visible(); }, 10000));
    ASSERT_DOUBLE_EQ(f().filletradius, 0.5);
    const int corners[4][2] = {{115, 102}, {285, 102}, {285, 248}, {115, 248}};
    for (const auto& c : corners) {
        ASSERT_NO_FATAL_FAILURE(realClick(c[0], c[1]));
    }
    ASSERT_EQ(f().objnum, 8);

    // Wizard > Pocket | Tab, the Tab page, 0.5 cm wide and 0.1 cm deep, "Create a Tab", then a
    // click on the top side.
    TForm_Pocket* w = Form_Pocket;
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Wizard1, {f().Pocket1}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->widget(), 10000));
    auto* tabs = w->PocketPageControl->widget()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(TabPage).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->PocketPageControl->ActivePageIndex() == TabPage; }));
    ASSERT_FALSE(w->CheckBox1->Checked());
    w->Edit3->Text = "0.5";
    w->Edit4->Text = "0.1";
    ASSERT_EQ(w->Button1->Caption(), "Create a Tab");
    QTest::mouseClick(w->Button1->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Visible(); }, 10000));
    ASSERT_EQ(w->offsetautomode, 9);
    ASSERT_NO_FATAL_FAILURE(realClick(200, 100));
    ASSERT_EQ(f().objnum, 10);
    const ObjectRecord tab = ObjectArray[9];
    ASSERT_DOUBLE_EQ(tab.depth, 0.1);
    for (int32_t k = 0; k < 9; ++k) {
        ASSERT_DOUBLE_EQ(ObjectArray[k].depth, f().depthofcut) << k;
    }

    // Machine > Rout Automatically from the bottom side, then Machine > Export.
    ASSERT_NO_FATAL_FAILURE(routByClick(200, 250));
    ASSERT_EQ(f().tracecnt, 10) << "one closed chain";
    const std::string dir = vcltest::tempDir();
    const std::string script = dir + "/shapes.rs";
    const std::string gcode = dir + "/shapes.nc";
    exportForMilling(script, gcode);
    ASSERT_TRUE(std::filesystem::exists(gcode));

    SKIP_WITHOUT_RS274();
    gcodecheck::Rs274Run run;
    ASSERT_NO_FATAL_FAILURE(
        gcodecheck::expectExportFollowsScript(gcode, script, GCodeSettingsOf(f()), run));

    // Walk the moves: the position before each call, the deepest cut along each drawing object.
    // Z zero is the clearance level here: the work surface lies the clearance below it.
    ASSERT_EQ(GCodeSettingsOf(f()).zoriginsurface, 0);
    const double surface = -f().clearance * 10.0;
    const double radius = 5.0, tabz = surface - tab.depth * 10.0;
    std::vector<double> deepest(size_t(f().objnum), 0.0);
    Xy at{0.0, 0.0};
    Xy lastfeedfrom{0.0, 0.0}, lastfeedto{0.0, 0.0};
    bool feedbefore = false, arcwaiting = false;
    Xy arccentre{0.0, 0.0};
    int arcs = 0;
    for (const gcodecheck::Canon& c : run.calls) {
        const bool straight = c.name == "STRAIGHT_FEED" || c.name == "STRAIGHT_TRAVERSE";
        if (!straight && c.name != "ARC_FEED") {
            continue;
        }
        const Xy to{c.num(0), c.num(1)};
        const bool planar = std::hypot(to.x - at.x, to.y - at.y) > 1e-9;
        if (c.name == "ARC_FEED") {
            ++arcs;
            const Xy centre{c.num(2), c.num(3)};
            EXPECT_NEAR(std::hypot(at.x - centre.x, at.y - centre.y), radius, 0.005) << c.line;
            EXPECT_NEAR(std::hypot(to.x - centre.x, to.y - centre.y), radius, 0.005) << c.line;
            // It leaves the line fed before it tangentially.
            ASSERT_TRUE(feedbefore) << "an arc after no line: " << c.line;
            EXPECT_NEAR(distanceToLine(centre, lastfeedfrom, lastfeedto), radius, 0.002) << c.line;
            arccentre = centre;
            arcwaiting = true;
            const double cz = c.num(5);
            for (int32_t k = 0; k < f().objnum; ++k) {
                const ObjectRecord& r = ObjectArray[k];
                if (r.objtype == ObjCircle && std::fabs(r.x3 / MuPerMm - centre.x) < 0.002 &&
                    std::fabs(r.y3 / MuPerMm - centre.y) < 0.002) {
                    deepest[size_t(k)] = std::min(deepest[size_t(k)], cz);
                }
            }
        } else {
            const double nz = c.num(2);
            if (c.name == "STRAIGHT_FEED" && planar) {
                if (arcwaiting) {
                    // ... and runs tangentially into the line fed after it.
                    EXPECT_NEAR(distanceToLine(arccentre, at, to), radius, 0.002) << c.line;
                    arcwaiting = false;
                }
                feedbefore = true;
                lastfeedfrom = at;
                lastfeedto = to;
                for (int32_t k = 0; k < f().objnum; ++k) {
                    if (ObjectArray[k].objtype == ObjLine && onLine(at, ObjectArray[k]) &&
                        onLine(to, ObjectArray[k])) {
                        deepest[size_t(k)] = std::min(deepest[size_t(k)], nz);
                    }
                }
                if (onLine(at, tab) && onLine(to, tab)) {
                    EXPECT_GE(nz, tabz - 0.002) << "below the tab: " << c.line;
                }
            } else if (c.name == "STRAIGHT_TRAVERSE") {
                feedbefore = false;
            }
        }
        at = to;
    }
    EXPECT_EQ(arcs, 4) << "one pass: each corner once";
    for (int32_t k = 0; k < f().objnum; ++k) {
        EXPECT_NEAR(deepest[size_t(k)], surface - ObjectArray[k].depth * 10.0, 0.002)
            << "object " << k << (k == 9 ? ", the tab" : ", at full depth");
    }
}

} // namespace
