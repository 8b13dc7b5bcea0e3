// Curves to G-code: an arc drawn with real mouse events, a typed full circle, a typed quarter arc
// and a typed parabola, routed automatically and exported for milling; rs274 accepts the ".nc"
// and its moves follow the rout records. Narrow, tall parabolas are cut up to their tips.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/parabolasteps.h"
#include "cnc/routscript.h"
#include "dialogs/Circle_parameters.h"
#include "dialogs/Parabolic_parameters.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"

namespace {

class CurveJob : public allwindowstest::AllWindowsTest {
protected:
    static void typeCentre(const char* x, const char* y, const char* r, const char* b,
                           const char* e) {
        TForm_CircleParameters* d = Form_CircleParameters;
        f().Arc1->Click();
        if (d->ChkBox_UseMouse->Checked) {
            d->ChkBox_UseMouse->Checked = false;
        }
        d->RadBut_CenterPointRadius->Checked = true;
        d->Edit_XCenter->Text = x;
        d->Edit_YCenter->Text = y;
        d->Edit_Radius->Text = r;
        d->Edit_BeginAngle->Text = b;
        d->Edit_EndAngle->Text = e;
        d->Butn_Continue->Click();
    }
};

TEST_F(CurveJob, MouseAndTypedCurvesAreRoutedAndCutAsTheirRecordsSay) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    setMillingRates();

    // Draw > Circle, Arc, "Use Mouse", Continue, three real clicks.
    TForm_CircleParameters* d = Form_CircleParameters;
    f().Arc1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
    QTest::mouseClick(d->ChkBox_UseMouse->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->ChkBox_UseMouse->Checked(); }, 10000));
    QTest::mouseClick(d->Butn_Continue->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
    ASSERT_NO_FATAL_FAILURE(realClick(100, 200));
    ASSERT_NO_FATAL_FAILURE(realClick(200, 100));
    ASSERT_NO_FATAL_FAILURE(realClick(300, 200));
    ASSERT_EQ(f().objnum, 1);

    // A full circle and a quarter arc by centre, radius and angles, and a typed parabola.
    typeCentre("25", "15", "3", "0", "360");
    typeCentre("40", "10", "4", "0", "90");
    TForm_ParabolicParameters* p = Form_ParabolicParameters;
    f().Spine1->Click();
    p->Edit_X1->Text = "5";
    p->Edit_Y1->Text = "25";
    p->Edit_X2->Text = "10";
    p->Edit_Y2->Text = "20";
    p->Edit_X3->Text = "15";
    p->Edit_Y3->Text = "25";
    p->Butn_Continue->Click();
    ASSERT_EQ(f().objnum, 4);
    ASSERT_TRUE(seam().boxes.empty());

    // Machine > Rout Automatically and a click on the mouse arc: every curve, jumping between.
    ASSERT_NO_FATAL_FAILURE(routByClick(200, 100));
    ASSERT_EQ(f().tracecnt, 4);

    const std::string dir = vcltest::tempDir();
    const std::string script = dir + "/curves.rs";
    const std::string gcode = dir + "/curves.nc";
    exportForMilling(script, gcode);
    ASSERT_TRUE(std::filesystem::exists(gcode));

    std::vector<std::string> lines;
    ASSERT_TRUE(ReadRoutScriptLines(script, lines));
    const std::vector<RoutRecord> records = ParseRoutLines(lines);
    int arcs = 0;
    int parabolas = 0;
    for (const RoutRecord& r : records) {
        arcs += r.kind == RoutKind::Arc;
        parabolas += r.kind == RoutKind::Parabola;
    }
    EXPECT_EQ(arcs, 3) << gcodecheck::readAll(script);
    EXPECT_EQ(parabolas, 1) << gcodecheck::readAll(script);

    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
    ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
    const gcodecheck::Report report = gcodecheck::compare(run, records, GCodeSettingsOf(f()), true);
    EXPECT_TRUE(report.faults.empty()) << report.text() << gcodecheck::readAll(gcode);
}

// A narrow, tall parabola typed in its dialog (a spike, a slot), upright or sideways, routed and
// exported: the cut reaches its tip, within 0.05 mm. Cut in chords a whole step of 100 units wide,
// the tip of a spike 0.02 cm wide and 29 cm tall was cut 17.2 cm short, and a 1 mm slot's 1 mm.
TEST_F(CurveJob, NarrowTallParabolasAreCutUpToTheirTips) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    setMillingRates();
    struct Case {
        const char* what;
        bool sideways;
        const char* points[6];
        double clickx, clicky; // a point on the curve, cm
    };
    const Case cases[] = {
        {"spike", false, {"10", "1", "10.01", "30", "10.02", "1"}, 10.01, 29.5},
        {"slot", false, {"20", "1", "20.05", "30", "20.1", "1"}, 20.05, 29.5},
        {"ordinary", false, {"5", "25", "10", "20", "15", "25"}, 10.0, 20.0},
        {"sideways spike", true, {"1", "10", "30", "10.01", "1", "10.02"}, 29.5, 10.01},
    };
    TForm_ParabolicParameters* p = Form_ParabolicParameters;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t k = 0; k < 4; ++k) {
            RoutedFlagArray[k] = false;
            RoutIndexArray[k] = -1;
        }
        f().objnum = 0;
        f().tracecnt = 0;
        f().horiparabola = c.sideways;
        seam().boxes.clear();
        f().Spine1->Click();
        TEdit* edits[] = {p->Edit_X1, p->Edit_Y1, p->Edit_X2, p->Edit_Y2, p->Edit_X3, p->Edit_Y3};
        for (int k = 0; k < 6; ++k) {
            edits[k]->Text = c.points[k];
        }
        p->Butn_Continue->Click();
        ASSERT_EQ(f().objnum, 1);
        ASSERT_TRUE(seam().boxes.empty());
        const double pix = 5669.29133858 * unitconv.machtopix;
        ASSERT_NO_FATAL_FAILURE(
            routByClick(int(std::lround(c.clickx * pix)), int(std::lround(c.clicky * pix))));
        ASSERT_EQ(f().tracecnt, 1);

        const std::string name = vcltest::tempDir() + "/" + std::to_string(&c - cases);
        exportForMilling(name + ".rs", name + ".nc");
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadRoutScriptLines(name + ".rs", lines));
        const std::vector<RoutRecord> records = ParseRoutLines(lines);
        auto curve = std::find_if(records.begin(), records.end(), [](const RoutRecord& r) {
            return r.kind == RoutKind::Parabola || r.kind == RoutKind::RotatedParabola;
        });
        ASSERT_NE(curve, records.end()) << gcodecheck::readAll(name + ".rs");

        // How far the curve reaches across its own axis, from its points by Lagrange's form.
        const double x1 = curve->first, y1 = curve->second;
        const double xm = curve->args[0], ym = curve->args[1];
        const double xe = curve->args[2], ye = curve->args[3];
        double low = std::min(y1, ye), high = std::max(y1, ye);
        for (int k = 0; k <= 100000; ++k) {
            const double x = x1 + (xe - x1) * k / 100000.0;
            const double y = y1 * (x - xm) * (x - xe) / ((x1 - xm) * (x1 - xe)) +
                             ym * (x - x1) * (x - xe) / ((xm - x1) * (xm - xe)) +
                             ye * (x - x1) * (x - xm) / ((xe - x1) * (xe - xm));
            low = std::min(low, y);
            high = std::max(high, y);
        }

        SKIP_WITHOUT_RS274();
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(name + ".nc");
        ASSERT_TRUE(run.accepted) << run.errors;
        const GCodeSettings s = GCodeSettingsOf(f());
        const gcodecheck::Report report = gcodecheck::compare(run, records, s, true);
        EXPECT_TRUE(report.faults.empty()) << report.text();
        // The cut's reach along each axis of the sheet, the shorter first: the tool runs nowhere
        // but along the curve once it is down, across it (its height) and along it (its ends).
        double reach[2];
        for (int axis = 0; axis < 2; ++axis) {
            double from = INFINITY, to = -INFINITY;
            for (const gcodecheck::Canon& call : run.calls) {
                if (call.name == "STRAIGHT_FEED") {
                    from = std::min(from, call.num(axis));
                    to = std::max(to, call.num(axis));
                }
            }
            reach[axis] = to - from;
        }
        std::sort(reach, reach + 2);
        const double unit = s.cmperunit * (s.metric ? 10.0 : 1.0 / 2.54);
        const double across = (high - low) * unit, along = std::fabs(xe - x1) * unit;
        const double near = (ParabolaChordTolerance + 1.0) * unit;
        EXPECT_NEAR(reach[0], std::min(across, along), near);
        EXPECT_NEAR(reach[1], std::max(across, along), near);
    }
}

} // namespace
