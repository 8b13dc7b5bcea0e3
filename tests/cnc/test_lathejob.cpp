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
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/lathegcode.h"
#include "cnc/routscript.h"
#include "files/cadfile.h"
#include "files/projectcommands.h"
#include "model/objectstore.h"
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
