// A lathe job end to end: a profile with a shoulder and a radius, and passes shaped as the contour
// of revolution makes them, opened from a project file and exported with Machine > Export for the
// lathe; rs274, run in the X-Z plane, accepts the G-code, its moves follow the script, and no
// move, rapid or feed, goes more than 0.002 mm into the part.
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
#include "tests/cnc/routfixture.h"
#include "tests/model/documentfixture.h"
#include "tests/support/vcltest.h"

namespace {

using gcodecheck::Vec;

constexpr double UnitsPerMm = 566.929133858;
constexpr double Tolerance = 0.002; // mm

struct Segment {
    Vec a, b;
};

Vec mmOf(double x, double y) {
    return {x / UnitsPerMm, y / UnitsPerMm};
}

// The profile as a polyline in mm: lines as they are, arcs in steps of 0.05 degree.
std::vector<Segment> profileOf(const std::vector<ObjectRecord>& objects) {
    std::vector<Segment> profile;
    for (const ObjectRecord& o : objects) {
        if (o.objtype == ObjLine) {
            profile.push_back({mmOf(o.x1, o.y1), mmOf(o.x2, o.y2)});
        } else if (o.objtype == ObjCircle) {
            const int steps = std::max(1, std::abs(o.angle2 - o.angle1) / 180);
            Vec previous = mmOf(o.x1, o.y1);
            for (int i = 1; i <= steps; ++i) {
                const double degrees =
                    (o.angle1 + double(o.angle2 - o.angle1) * i / steps) / 3600.0;
                const double t = degrees * std::acos(-1.0) / 180.0;
                const Vec next = mmOf(o.x3 + o.radius * std::cos(t), o.y3 + o.radius * std::sin(t));
                profile.push_back({previous, next});
                previous = next;
            }
        }
    }
    return profile;
}

double distanceToSegment(const Vec& p, const Segment& s) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (s.a.x + t * dx), p.y - (s.a.y + t * dy));
}

// How far `p` lies inside the part (the side of smaller y under the profile), 0 when outside.
double depthInside(const std::vector<Segment>& profile, const Vec& p) {
    bool covered = false;
    double surface = 0.0;
    for (const Segment& s : profile) {
        const double lo = std::min(s.a.x, s.b.x), hi = std::max(s.a.x, s.b.x);
        if (p.x < lo || p.x > hi) {
            continue;
        }
        const double y = hi == lo ? std::min(s.a.y, s.b.y)
                                  : s.a.y + (s.b.y - s.a.y) * (p.x - s.a.x) / (s.b.x - s.a.x);
        surface = covered ? std::min(surface, y) : y;
        covered = true;
    }
    if (!covered || p.y >= surface) {
        return 0.0;
    }
    double nearest = INFINITY;
    for (const Segment& s : profile) {
        nearest = std::min(nearest, distanceToSegment(p, s));
    }
    return nearest;
}

// Every move of the interpreter's run in the drawing's frame (mm; x from Z, y from X), sampled
// every 0.01 mm, checked against the profile. The first rapid starts wherever the machine stood
// and is checked at its end only. Returns the faults found.
std::vector<std::string> movesInsideProfile(const gcodecheck::Rs274Run& run,
                                            const std::vector<Segment>& profile) {
    std::vector<std::string> faults;
    bool placed = false;
    Vec at;
    auto check = [&](const Vec& p, const gcodecheck::Canon& c) {
        const double depth = depthInside(profile, p);
        if (depth > Tolerance) {
            faults.push_back(std::to_string(depth) + " mm inside at (" + std::to_string(p.x) +
                             ", " + std::to_string(p.y) + ") [" + c.line + "]");
        }
    };
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name == "STRAIGHT_TRAVERSE" || c.name == "STRAIGHT_FEED") {
            const Vec to{c.num(2), c.num(0)};
            if (placed) {
                const double length = std::hypot(to.x - at.x, to.y - at.y);
                const int steps = std::max(1, int(std::ceil(length / 0.01)));
                for (int i = 0; i <= steps; ++i) {
                    check({at.x + (to.x - at.x) * i / steps, at.y + (to.y - at.y) * i / steps}, c);
                }
            } else {
                check(to, c);
            }
            at = to;
            placed = true;
        } else if (c.name == "ARC_FEED") {
            const Vec to{c.num(0), c.num(1)};
            const Vec centre{c.num(2), c.num(3)};
            const double radius = std::hypot(at.x - centre.x, at.y - centre.y);
            const double from = std::atan2(at.y - centre.y, at.x - centre.x);
            double until = std::atan2(to.y - centre.y, to.x - centre.x);
            const double turn = 2.0 * std::acos(-1.0);
            if (c.num(4) > 0 && until <= from) {
                until += turn;
            } else if (c.num(4) < 0 && until >= from) {
                until -= turn;
            }
            const int steps = std::max(1, int(std::ceil(std::fabs(until - from) * radius / 0.01)));
            for (int i = 0; i <= steps; ++i) {
                const double t = from + (until - from) * i / steps;
                check({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)}, c);
            }
            at = to;
        }
    }
    return faults;
}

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
    vcltest::seam().QueueBox(IDOK);
    vcltest::seam().QueueFile("job.rs");
    vcltest::seam().QueueFile("job.nc");
    f().Export2Click(f().Export2);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u); // the reminder alone
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadRoutScriptLines("job.rs", lines));
    const std::vector<RoutRecord> records = ParseRoutLines(lines);
    ASSERT_EQ(records.size(), lines.size());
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
