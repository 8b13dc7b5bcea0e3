// A lathe job end to end: a profile with a shoulder and a radius, and passes shaped as the contour
// of revolution makes them, opened from a project file and exported with Machine > Export for the
// lathe; rs274, run in the X-Z plane, accepts the G-code, its moves follow the script, and no
// move, rapid or feed, goes more than 0.002 mm into the part (tests/cnc/profilecheck.h).
//
// The fixture (fixtures/lathe_shoulder.cad, written by the program's own ".cad" writer) holds, in
// machine units, the profile as drawn and not routed: the small diameter y = 20000 from x = 60000
// to 45000, a radius of 5000 about (45000, 25000) up to (40000, 25000), the shoulder face up to
// y = 30000 and the large diameter back to x = 10000. Then the routed cuts, 0.05 cm wide at the
// depth of cut: ten roughing passes against the profile raised by a finishing allowance of 567
// (0.1 cm), levels 1134 apart from y = 30567 down to 20567, each an approach point on the
// clearance line y = 31134, a cut down to its level, level cuts riding up the raised profile
// (the radius by its chord) and a retract point; then one finishing pass on the drawn profile:
// an approach point, the small diameter, the radius cut backwards (its rout object runs from
// 270 to 180 degrees), the shoulder, the large diameter and a retract point at y = 30567.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/lathegcode.h"
#include "cnc/routscript.h"
#include "files/cadfile.h"
#include "files/projectcommands.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/cnc/exportkit.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/profilecheck.h"
#include "tests/cnc/routfixture.h"
#include "tests/model/documentfixture.h"
#include "tests/support/vcltest.h"

namespace {

using namespace profilecheck;

class LatheJob : public modeltest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        lathemode = true;
        const CadReadResult read =
            readCadProject(std::string(MIVELTA_CNC_FIXTURES) + "/lathe_shoulder.cad");
        ASSERT_TRUE(read.ok()) << cadReadErrorText(read.error) << " line " << read.line;
        LoadProjectIntoDocument(f(), read.project);
        for (int32_t i = 0; i < f().objnum; ++i) {
            (RoutedFlagArray[i] ? cuts : profile).push_back(ObjectArray[i]);
        }
    }

    // Machine > Export for the lathe into "job.rs" and "job.nc"; the script's records.
    static void exportJob(std::vector<RoutRecord>& records) {
        vcltest::seam().QueueBox(IDOK);
        vcltest::seam().QueueFile("job.rs");
        vcltest::seam().QueueFile("job.nc");
        f().Export2Click(f().Export2);
        ASSERT_EQ(vcltest::seam().boxes.size(), 1u); // the reminder alone
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadRoutScriptLines("job.rs", lines));
        records = ParseRoutLines(lines);
        ASSERT_EQ(records.size(), lines.size());
    }

    std::vector<ObjectRecord> profile; // the drawn profile: the objects not routed
    std::vector<ObjectRecord> cuts;
};

} // namespace

TEST_F(LatheJob, PassesAreShapedAsTheContourCommandMakesThem) {
    ASSERT_EQ(profile.size(), 4u);
    ASSERT_EQ(f().tracecnt, int32_t(cuts.size()));
    int points = 0, levels = 0, backwards = 0;
    for (int32_t k = 0; k < f().tracecnt; ++k) {
        const ObjectRecord& r = RoutObjectArray[k];
        EXPECT_EQ(r.diameter, 0.05);
        EXPECT_EQ(r.depth, 0.4);
        points += r.objtype == ObjPoint;
        levels += r.objtype == ObjLine && r.y1 == r.y2 && r.x2 < r.x1;
        backwards += r.objtype == ObjCircle && r.angle2 < r.angle1;
    }
    EXPECT_EQ(points, 22);   // an approach and a retract point per pass
    EXPECT_GE(levels, 11);   // at least one level cut per pass
    EXPECT_EQ(backwards, 1); // the finishing radius, against its drawn direction
}

TEST_F(LatheJob, ExportedGCodeFollowsTheScriptAndStaysOutOfThePart) {
    std::vector<RoutRecord> records;
    ASSERT_NO_FATAL_FAILURE(exportJob(records));
    // Each pass is reached by a rapid: its approach point writes nothing and the cut below it
    // starts further away than the bridged gap.
    const int64_t moves = std::count_if(records.begin(), records.end(), [](const RoutRecord& r) {
        return r.kind == RoutKind::Move;
    });
    EXPECT_EQ(moves, 12);

    SKIP_WITHOUT_RS274();
    const GCodeSettings settings = GCodeSettingsOf(f());
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcodecheck::latheCopy("job.nc", false));
    ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll("job.nc");
    const gcodecheck::Report report = gcodecheck::compareLathe(run, records, settings, false);
    EXPECT_TRUE(report.faults.empty()) << report.text();
    EXPECT_EQ(report.arcs, 1);
    EXPECT_TRUE(report.arcsover.empty());

    const std::vector<Segment> outline = profileOf(profile);
    const std::vector<std::string> inside = movesInsideProfile(run, outline);
    EXPECT_TRUE(inside.empty()) << inside.size() << " samples inside, first: " << inside.front();

    // Without the lathe plane the interpreter refuses the radius.
    const gcodecheck::Rs274Run plain = gcodecheck::runRs274(gcodecheck::copyWithFeedWord("job.nc"));
    EXPECT_FALSE(plain.accepted);
    EXPECT_NE((plain.output + plain.errors).find("K word given for arc in xy plane"),
              std::string::npos);
}

// The finishing radius stopped 0.1 degree short of its stored end (as a fillet's may be, some
// units off its angle's point): the G-code ends the arc on its angle's point rounded and cuts
// straight on to the stored end, so the shoulder and the large diameter after it are cut where
// they are drawn. Taken relative to the arc's end instead, they would lie 8.7 units (0.015 mm)
// low, inside the part.
TEST_F(LatheJob, ARadiusEndingOffItsAnglesPointLeavesTheRestOfThePassOnTheProfile) {
    int32_t radius = -1;
    for (int32_t k = 0; k < f().tracecnt; ++k) {
        const ObjectRecord& r = RoutObjectArray[k];
        if (r.objtype == ObjCircle && r.angle2 < r.angle1) {
            radius = k;
        }
    }
    ASSERT_GE(radius, 0);
    ASSERT_EQ(RoutObjectArray[radius].angle2, 648000);
    RoutObjectArray[radius].angle2 += 360;
    std::vector<RoutRecord> records;
    ASSERT_NO_FATAL_FAILURE(exportJob(records));

    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcodecheck::latheCopy("job.nc", false));
    ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll("job.nc");
    const std::vector<std::string> inside = movesInsideProfile(run, profileOf(profile));
    EXPECT_TRUE(inside.empty()) << inside.size() << " samples inside, first: " << inside.front();
    // The finishing pass reaches the large diameter's stored end (before its retract).
    const ObjectRecord& diameter = RoutObjectArray[f().tracecnt - 2];
    ASSERT_EQ(diameter.objtype, ObjLine);
    const double mm = 10.0 / 5669.29133858;
    EXPECT_TRUE(std::any_of(run.calls.begin(), run.calls.end(), [&](const gcodecheck::Canon& c) {
        return c.name == "STRAIGHT_FEED" && std::fabs(c.num(0) - diameter.y2 * mm) < 0.0002 &&
               std::fabs(c.num(2) - diameter.x2 * mm) < 0.0002;
    })) << gcodecheck::readAll("job.nc");
}

// The check itself: a point a hundredth of a millimetre under the small diameter or inside the
// radius is found, points on the surface or above it are not.
TEST(LatheJobCheck, FindsWhatLiesInsideTheProfile) {
    std::vector<ObjectRecord> drawn = {
        routtest::line(60000, 20000, 45000, 20000),
        routtest::arc(45000, 25000, 5000, 648000, 972000, 40000, 25000, 45000, 20000),
        routtest::line(40000, 25000, 40000, 30000),
        routtest::line(40000, 30000, 10000, 30000),
    };
    const std::vector<Segment> outline = profileOf(drawn);
    const Vec underDiameter = mmOf(50000, 20000 - 0.01 * UnitsPerMm);
    EXPECT_NEAR(depthInside(outline, underDiameter), 0.01, 1e-9);
    // On the radius at 225 degrees, then 0.01 mm towards its centre's far side (into the part).
    const double r = 5000.0 + 0.01 * UnitsPerMm;
    const Vec inRadius = mmOf(45000 - r * std::sqrt(0.5), 25000 - r * std::sqrt(0.5));
    EXPECT_NEAR(depthInside(outline, inRadius), 0.01, 1e-4);
    EXPECT_EQ(depthInside(outline, mmOf(50000, 20000)), 0.0);
    EXPECT_EQ(depthInside(outline, mmOf(40000, 27000)), 0.0); // on the shoulder face
    EXPECT_EQ(depthInside(outline, mmOf(30000, 31134)), 0.0);
    EXPECT_EQ(depthInside(outline, mmOf(70000, 0)), 0.0); // beyond the part's end
    EXPECT_LT(depthInside(outline, mmOf(39999, 27000)), Tolerance);
}

namespace {

// A lathe job whose rout sequence is a cut up to a whole circle, the circle and two cuts on from
// it, made by File > Import G-Code or as a project holds it, then exported with Machine > Export
// for the lathe.
class LatheCircleJob : public modeltest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        lathemode = true;
    }
    void TearDown() override {
        unitconv.metric = true;
        unitconv.imperial = false;
        DocumentTest::TearDown();
    }

    // File > Import G-Code of `text`, its report and origin offset declined.
    static void import(const std::string& text) {
        exportkit::writeText("circle.nc", text);
        vcltest::seam() = vcl::TestSeam();
        vcltest::seam().QueueFile("circle.nc");
        vcltest::seam().QueueBox(IDNO);
        vcltest::seam().QueueBox(IDNO);
        f().ImportGCode1->Click();
    }

    // Machine > Export for the lathe into "job.rs" and "job.nc", past the reminder.
    static void exportLathe() {
        std::remove("job.rs");
        std::remove("job.nc");
        vcltest::seam() = vcl::TestSeam();
        vcltest::seam().QueueBox(IDOK);
        vcltest::seam().QueueFile("job.rs");
        vcltest::seam().QueueFile("job.nc");
        f().Export2Click(f().Export2);
    }
};

} // namespace

// A whole circle whose end, which the G-code takes from its end angle, lies whole units past its
// stored start in its own direction: a circle read from a lathe G-code file keeps the tool's point
// as its start and its centre and radius rounded apart (17 of 60 random ones end a unit past
// it), and a project's circle may start some units off its angle's point (8 here). It was cut
// round to its start while the cut after it went on from its end: every cut up to the next move
// landed beside its place (0.0018 mm for one unit, 0.014 mm for 8). Each must end where it is
// drawn, and the program must follow its script.
TEST_F(LatheCircleJob, AWholeCircleStartingOffItsAngleLeavesTheCutsAfterItInPlace) {
    SKIP_WITHOUT_RS274();
    // A cut at a depth (the Y words) up to a circle, the circle, and two cuts on from its end.
    auto gcode = [](const char* at, const char* circle) {
        return std::string("G21 G90\nG0 X25.000 Z30.000 Y1\nG1 ") + at + " Y-1 F100\n" + circle +
               "\nG1 X25.173 Z24.356\nG1 X25.173 Z22.356\nM2\n";
    };
    struct Case {
        const char* what;
        std::string text; // G-code to import, or empty for the objects below
        std::vector<ObjectRecord> cuts;
        bool metric;
        int invert;
    } cases[] = {
        {"read from G-code, G3, millimetres",
         gcode("X22.050 Z28.923", "G3 X22.050 Z28.923 I19.129 K-1.777"),
         {},
         true,
         0},
        {"read from G-code, G2, inches, axes exchanged",
         gcode("X31.811 Z19.502", "G2 X31.811 Z19.502 I-15.981 K-0.695"),
         {},
         false,
         1},
        {"a project's circle 8 units before its angle's point, millimetres",
         "",
         {routtest::line(70000, 39992, 60000, 39992, 0.4),
          routtest::arc(50000, 40000, 10000, 0, 1296000, 60000, 39992, 60000, 39992, 0.4),
          routtest::line(60000, 39992, 60000, 45000, 0.4),
          routtest::line(60000, 45000, 75000, 45000, 0.4)},
         true,
         0},
        {"a project's circle 8 units before its angle's point, clockwise, inches",
         "",
         {routtest::line(70000, 40008, 60000, 40008, 0.4),
          routtest::arc(50000, 40000, 10000, 0, -1296000, 60000, 40008, 60000, 40008, 0.4),
          routtest::line(60000, 40008, 60000, 45000, 0.4),
          routtest::line(60000, 45000, 75000, 45000, 0.4)},
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().varinitnewcadobjects();
        if (c.text.empty()) {
            routAsCut(c.cuts);
        } else {
            import(c.text);
        }
        ASSERT_EQ(f().tracecnt, c.text.empty() ? 4 : 5);
        unitconv.metric = c.metric;
        unitconv.imperial = !c.metric;
        f().invertxy = c.invert;
        exportLathe();
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadRoutScriptLines("job.rs", lines));
        const std::vector<RoutRecord> records = ParseRoutLines(lines);

        const gcodecheck::Rs274Run run =
            gcodecheck::runRs274(gcodecheck::latheCopy("job.nc", false));
        ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll("job.nc");
        const gcodecheck::Report report =
            gcodecheck::compareLathe(run, records, GCodeSettingsOf(f()), false);
        EXPECT_TRUE(report.faults.empty()) << report.text() << gcodecheck::readAll("job.nc");
        // The last cut ends where it is drawn, its words added up as printed (rs274 shows four
        // decimals only: an inch's 0.0001 is 1.44 units).
        const std::string text = gcodecheck::readAll("job.nc");
        const std::vector<gcodecheck::WordPosition> at = gcodecheck::wordPositions(text, "XZ");
        ASSERT_FALSE(at.empty());
        const ObjectRecord& last = RoutObjectArray[f().tracecnt - 1];
        const double millionths = (c.metric ? 10.0 / 5669.29133858 : 1.0 / 14400.0) * 1e6;
        const int64_t x = at.back().at[c.invert == 1 ? 0 : 1];
        const int64_t y = at.back().at[c.invert == 1 ? 1 : 0];
        EXPECT_NEAR(double(x), last.x2 * millionths, 0.2 * millionths) << text;
        EXPECT_NEAR(double(y), last.y2 * millionths, 0.2 * millionths) << text;
    }
}

// A lathe program as lathe programs are written, with no Y words: its heights give its cuts no
// depth, and the lathe export turned every object at no depth into a rapid move, so exporting an
// imported lathe program again ran the whole profile at rapid through the part. Its cuts now take
// the depth of cut in force, as drawn objects do, and the new export feeds along every cut of the
// original, in order, where the original feeds.
TEST_F(LatheCircleJob, AnImportedLatheProgramIsCutAgainNotTravelledAtRapid) {
    SKIP_WITHOUT_RS274();
    struct Case {
        const char* what;
        const char* text;
        bool metric;
        double tolerance; // in the file's unit
    } cases[] = {
        {"millimetres",
         "G21 G90\nG0 X30.000 Z5.000\nG0 X20.000 Z2.000\nG1 X20.000 Z-20.000 F80\n"
         "G1 X25.000 Z-25.000\nG2 X25.000 Z-45.000 I0 K-10.000\nG1 X30.000 Z-50.000\n"
         "G0 X40.000 Z5.000\nM2\n",
         true, 0.002},
        {"inches",
         "G20 G90\nG0 X1.2 Z0.2\nG0 X0.8 Z0.1\nG1 X0.8 Z-0.8 F3\nG3 X1.0 Z-1.0 I0.2 K0\n"
         "G1 X1.0 Z-1.5\nG1 X1.2 Z-1.6\nG0 X1.6 Z0.2\nM2\n",
         false, 0.0002},
    };
    // The ends of the feeds (G1, G2, G3) rs274 runs, (X, Z) in the file's unit.
    auto feedEnds = [](const std::string& file) {
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcodecheck::latheCopy(file, false));
        EXPECT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(file);
        std::vector<std::pair<double, double>> ends;
        for (const gcodecheck::Canon& c : run.calls) {
            if (c.name == "STRAIGHT_FEED") {
                ends.emplace_back(c.num(0), c.num(2));
            } else if (c.name == "ARC_FEED") {
                ends.emplace_back(c.num(1), c.num(0));
            }
        }
        return ends;
    };
    f().depthofcut = 0.4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().varinitnewcadobjects();
        import(c.text);
        ASSERT_GT(f().tracecnt, 4);
        unitconv.metric = c.metric;
        unitconv.imperial = !c.metric;
        for (int32_t k = 0; k < f().tracecnt; ++k) {
            const ObjectRecord& r = RoutObjectArray[k];
            // The rapids' points stay where the tool travels to; the cuts cut.
            EXPECT_EQ(r.depth, r.objtype == ObjPoint ? 0.0 : 0.4) << "rout object " << k;
        }
        exportLathe();
        exportkit::writeText("original.nc", c.text);
        const auto original = feedEnds("original.nc");
        const auto again = feedEnds("job.nc");
        ASSERT_EQ(original.size(), 4u);
        ASSERT_EQ(again.size(), original.size()) << gcodecheck::readAll("job.nc");
        for (std::size_t k = 0; k < original.size(); ++k) {
            EXPECT_NEAR(again[k].first, original[k].first, c.tolerance) << "feed " << k;
            EXPECT_NEAR(again[k].second, original[k].second, c.tolerance) << "feed " << k;
        }
    }
}
