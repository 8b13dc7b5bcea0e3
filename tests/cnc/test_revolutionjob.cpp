// A contour of revolution end to end: a profile of lines, an arc bulging away from the axis and
// a parabola; Wizard > Pocket | Tab on its "Contour of Revolution" page with the start-up
// settings but 0.05 cm x 2 finishing passes; a real click on the profile; the lathe export.
// rs274 accepts the G-code, its moves follow the rout script, no move, rapid or feed, comes
// into the part, and the last pass runs on the arc's own circle. The page's roughing depth per
// pass kept through the commands that take the material's depth of single cut, and through SAVE
// and a restart.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "dialogs/Pocket.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "settings/Configuration.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/profilecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/model/documentfixture.h"
#include "tests/settings/configfixture.h"
#include "vcl/paths.h"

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

    // Windows made anew as at a start, in centimetres with "Other" chosen, as the next row expects.
    void restartMetricOnOther() {
        destroyWindows();
        createWindows();
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        f().metricfunc(&f());
        designattr.materialcode = 4;
    }

    // Pocket window opened on its Contour of Revolution page by a click on the tab.
    static void openRevolutionPage() {
        f().Pocket1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_Pocket->widget(), 10000));
        auto* tabs = Form_Pocket->PocketPageControl->widget()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                          tabs->tabRect(RevolutionPage).center());
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return Form_Pocket->PocketPageControl->ActivePageIndex() == RevolutionPage; },
            10000));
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

// Create on the revolution page unlinks the depths from the material, so the roughing depth per
// pass stays the page's when Compute Cost and the milling export take the material's depth of
// single cut: with the material's linked depth (6 cm on "Other") the page came back with one
// roughing pass of 6 cm. SAVE and a restart give the same settings back.
TEST_F(RevolutionJob, TheRoughingDepthPerPassOutlastsCostingExportingAndARestart) {
    const struct {
        const char* material;
        int32_t code;
    } rows[] = {{"other", 4}, {"wood", 3}};
    const auto settings = [] {
        std::ostringstream out;
        out.precision(17);
        out << configtest::settingsSnapshot(f()) << " " << Form_Pocket->roughdepthperpass;
        return out.str();
    };
    const std::string dir = vcltest::tempDir();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.material);
        std::remove(vcl::userSettingsPath("config.txt").c_str()); // the shipped settings
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        designattr.materialcode = row.code;

        // A shoulder, turned by the page's passes of 0.2 cm from its end of greatest x.
        const int corners[][2] = {{400, 100}, {300, 100}, {300, 150}, {100, 150}};
        for (int i = 0; i < 3; ++i) {
            ObjectRecord o = modeltest::lineRecord(mu(corners[i][0]), mu(corners[i][1]),
                                                   mu(corners[i + 1][0]), mu(corners[i + 1][1]));
            o.diameter = f().drilldiameter;
            o.depth = 0.4;
            add(o);
        }
        drawobject.Undo();
        ASSERT_NO_FATAL_FAILURE(openRevolutionPage());
        ASSERT_NO_FATAL_FAILURE(type(Form_Pocket->EditDepthRoughContRev, "0.2"));
        QTest::mouseClick(Form_Pocket->Button1->widget(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, 8));
        Application->ProcessMessages();
        ASSERT_FALSE(Form_Pocket->Visible());
        // A new window sees no move to where the pointer already is.
        ASSERT_NO_FATAL_FAILURE(realMove(390, 300));
        ASSERT_NO_FATAL_FAILURE(realClick(398, 100));
        ASSERT_GT(f().tracecnt, 2);
        ASSERT_EQ(f().depthofsinglecut, 0.2);

        seam().boxes.clear();
        seam().QueueBox(IDOK);
        f().ComputeCost1->Click();
        ASSERT_FALSE(seam().boxes.empty());
        EXPECT_EQ(seam().boxes[0].caption, miveltaattribute.UiTextTable[466]); // the total
        EXPECT_EQ(f().depthofsinglecut, 0.2) << "after Compute Cost";
        const std::string name = dir + "/" + row.material;
        exportForMilling(name + ".rs", name + ".nc");
        EXPECT_EQ(f().depthofsinglecut, 0.2) << "after the milling export";

        ASSERT_NO_FATAL_FAILURE(openRevolutionPage());
        EXPECT_EQ(Form_Pocket->EditDepthRoughContRev->Text(), "0.200");
        Form_Pocket->widget()->close();
        Application->ProcessMessages();
        const std::string kept = settings();

        // SAVE, then the program started again.
        f().OpenConfigurationPanel1->Click();
        Form_ConfigPanel->Button1->Click();
        destroyWindows();
        createWindows();
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        EXPECT_EQ(settings(), kept);
        EXPECT_EQ(f().depthofsinglecut, 0.2);

        restartMetricOnOther();
    }
}

// Before any Create on the revolution page the roughing depth per pass is the one the settings
// gave at start-up (0.4 cm with the shipped settings, whose depths are linked to the material).
// Pricing the job, or exporting it for milling, takes the material's depth of single cut for its
// own levels and leaves the lathe's depth as it was: with "Other" the page came back with one
// roughing pass of 6 cm, with wood of 2.54 cm, with aluminium of 0.2 cm.
TEST_F(RevolutionJob, PricingOrMillingAJobLeavesTheStartUpRoughingDepthPerPass) {
    const struct {
        const char* material;
        int32_t code;
    } rows[] = {{"other", 4}, {"wood", 3}, {"aluminium 2024-T3", 5}, {"plastic", 1}};
    const std::string dir = vcltest::tempDir();
    for (const auto& row : rows) {
        for (const bool pricing : {true, false}) {
            SCOPED_TRACE(std::string(row.material) + (pricing ? ", Compute Cost" : ", export"));
            std::remove(vcl::userSettingsPath("config.txt").c_str()); // the shipped settings
            ASSERT_NO_FATAL_FAILURE(showMainWindow());
            ASSERT_EQ(Form_Pocket->roughdepthperpass, 0.4);
            designattr.materialcode = row.code;
            designattr.thickness = 10.0;

            // One routed line of a profile.
            ObjectRecord o = modeltest::lineRecord(mu(400), mu(100), mu(100), mu(100));
            o.diameter = f().drilldiameter;
            o.depth = f().depthofcut;
            add(o);
            RoutObjectArray[0] = o;
            RoutedFlagArray[0] = true;
            RoutIndexArray[0] = 0;
            f().tracecnt = 1;
            drawobject.Undo();

            seam().boxes.clear();
            if (pricing) {
                seam().QueueBox(IDOK);
                f().ComputeCost1->Click();
                ASSERT_EQ(seam().boxes.size(), 1u);
                EXPECT_EQ(seam().boxes[0].caption, miveltaattribute.UiTextTable[466]);
            } else {
                const std::string name = dir + "/" + row.material;
                exportForMilling(name + ".rs", name + ".nc");
                ASSERT_TRUE(std::filesystem::exists(name + ".nc"));
            }
            EXPECT_EQ(f().depthofsinglecut, 0.4);

            ASSERT_NO_FATAL_FAILURE(openRevolutionPage());
            EXPECT_EQ(Form_Pocket->EditDepthRoughContRev->Text(), "0.400");
            EXPECT_EQ(Form_Pocket->roughdepthperpass, 0.4);
            Form_Pocket->widget()->close();
            Application->ProcessMessages();

            restartMetricOnOther();
        }
    }
}

} // namespace
