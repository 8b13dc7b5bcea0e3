// Curves to G-code: an arc drawn with real mouse events, a typed full circle, a typed quarter arc
// and a typed parabola, routed automatically and exported for milling; rs274 accepts the ".nc"
// and its moves follow the rout records.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "dialogs/Circle_parameters.h"
#include "dialogs/Parabolic_parameters.h"
#include "model/objectstore.h"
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

} // namespace
