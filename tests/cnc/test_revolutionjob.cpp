// A contour of revolution end to end: a profile of lines, an arc bulging away from the axis and
// a parabola; Wizard > Pocket | Tab on its "Contour of Revolution" page with the start-up
// settings but 0.05 cm x 2 finishing passes; a real click on the profile; the lathe export.
// rs274 accepts the G-code, its moves follow the rout script, no move, rapid or feed, comes
// into the part, and the last pass runs on the arc's own circle.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "dialogs/Pocket.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/profilecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/model/documentfixture.h"

namespace {

using namespace profilecheck;

constexpr int RevolutionPage = 3;
constexpr double UnitsPerPixel = 5669.29133858 * 0.05; // the unzoomed metric view

int32_t mu(double pixels) {
    return RoundHalfAway(pixels * UnitsPerPixel);
}

class RevolutionJob : public allwindowstest::AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        lathemode = true;
    }
    void TearDown() override {
        lathemode = false;
        AllWindowsTest::TearDown();
    }

    static void add(const ObjectRecord& r) {
        ObjectArray[f().objnum] = r;
        RoutedFlagArray[f().objnum] = false;
        RoutIndexArray[f().objnum] = -1;
        ++f().objnum;
    }

    static void type(TEdit* edit, const std::string& text) {
        QWidget* widget = edit->widget();
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_Delete);
        QTest::keyClicks(widget, QString::fromStdString(text));
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->Text() == text; }, 10000));
    }
};

TEST_F(RevolutionJob, FinishedProfileExportsForTheLatheOutOfThePart) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));

    // From x 500 px down to 100 px, the axis toward small y: a flat, an arc of 40 px radius
    // bulging away from the axis, a shoulder face, a parabola and a flat.
    const int32_t cx = mu(400), cy = mu(100), r = mu(40);
    ObjectRecord arc = EmptyObjectRecord;
    arc.objtype = ObjCircle;
    arc.x3 = cx, arc.y3 = cy, arc.radius = r;
    arc.angle1 = 0, arc.angle2 = 180 * 3600;
    arc.x1 = cx + r, arc.y1 = cy;
    arc.x2 = cx - r, arc.y2 = cy;
    ObjectRecord para = EmptyObjectRecord;
    para.objtype = ObjSpline;
    para.x1 = mu(240), para.y1 = mu(120);
    para.x3 = mu(300), para.y3 = mu(160);
    para.x2 = cx - r, para.y2 = mu(140);
    ASSERT_TRUE(FitParabolaThroughPoints(para));
    const std::vector<ObjectRecord> profile = {
        modeltest::lineRecord(mu(500), cy, cx + r, cy),
        arc,
        modeltest::lineRecord(cx - r, cy, cx - r, mu(140)),
        para,
        modeltest::lineRecord(mu(240), mu(120), mu(100), mu(120)),
    };
    for (ObjectRecord o : profile) {
        o.diameter = f().drilldiameter;
        o.depth = f().depthofcut;
        add(o);
    }
    drawobject.Undo();

    // Wizard > Pocket | Tab, the revolution page: the start-up values, then 0.05 cm x 2.
    f().Pocket1->Click();
    TForm_Pocket* w = Form_Pocket;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->widget(), 10000));
    auto* tabs = w->PocketPageControl->widget()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(RevolutionPage).center());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w->PocketPageControl->ActivePageIndex() == RevolutionPage; }, 10000));
    ASSERT_NO_FATAL_FAILURE(type(w->EditDepthFinishContRev, "0.05"));
    ASSERT_NO_FATAL_FAILURE(type(w->EditNumFinishPass, "2"));
    QTest::mouseClick(w->Button1->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    Application->ProcessMessages();
    ASSERT_FALSE(w->Visible()) << (seam().boxes.empty() ? "" : seam().boxes.back().text);
    ASSERT_EQ(w->offsetautomode, 3);
    EXPECT_EQ(w->finishdepthperpass, 0.05);
    EXPECT_EQ(w->finishpasscount, 2.0);

    // A real click on the first flat, near the end of greatest x.
    ASSERT_NO_FATAL_FAILURE(realClick(496, 100));
    ASSERT_GT(f().tracecnt, 0);
    for (size_t i = 0; i < profile.size(); ++i) {
        EXPECT_EQ(ObjectArray[i].y1, profile[i].y1) << "the profile back where it was drawn";
        EXPECT_EQ(ObjectArray[i].y2, profile[i].y2);
    }

    // Machine > Export for the lathe with the reminder acknowledged and both files chosen.
    const std::string dir = vcltest::tempDir();
    seam().boxes.clear();
    seam().QueueBox(IDOK);
    seam().QueueFile(dir + "/turned.rs");
    seam().QueueFile(dir + "/turned.nc");
    f().Export2Click(f().Export2);
    ASSERT_TRUE(std::filesystem::exists(dir + "/turned.nc"));
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadRoutScriptLines(dir + "/turned.rs", lines));
    const std::vector<RoutRecord> records = ParseRoutLines(lines);
    ASSERT_EQ(records.size(), lines.size());

    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run =
        gcodecheck::runRs274(gcodecheck::latheCopy(dir + "/turned.nc", false));
    ASSERT_TRUE(run.accepted) << run.errors;
    const gcodecheck::Report report =
        gcodecheck::compareLathe(run, records, GCodeSettingsOf(f()), false);
    EXPECT_TRUE(report.faults.empty()) << report.text();

    // Arcs by the half degree: within 0.0002 mm of the circle here.
    const std::vector<std::string> inside = movesInsideProfile(run, profileOf(profile, 1800));
    EXPECT_TRUE(inside.empty()) << inside.size() << " samples inside, first: " << inside.front();

    // The last arc fed is the last pass's, on the drawn arc's circle.
    const gcodecheck::Canon* last = nullptr;
    gcodecheck::Vec from;
    gcodecheck::Vec at;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name == "ARC_FEED") {
            last = &c;
            from = at;
        }
        if (c.name == "STRAIGHT_TRAVERSE" || c.name == "STRAIGHT_FEED") {
            at = {c.num(2), c.num(0)};
        } else if (c.name == "ARC_FEED") {
            at = {c.num(0), c.num(1)};
        }
    }
    ASSERT_NE(last, nullptr);
    const Vec centre = mmOf(cx, cy);
    const double radius = r / UnitsPerMm;
    EXPECT_NEAR(last->num(2), centre.x, Tolerance);
    EXPECT_NEAR(last->num(3), centre.y, Tolerance);
    EXPECT_NEAR(std::hypot(from.x - centre.x, from.y - centre.y), radius, Tolerance);
    EXPECT_NEAR(std::hypot(last->num(0) - centre.x, last->num(1) - centre.y), radius, Tolerance);
}

} // namespace
