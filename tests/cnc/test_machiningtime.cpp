// The machining-time simulation: the times of the worked jobs per material, jobs worked by hand
// from the speed model (1.2 × length / min(speed, √(0.2 × acceleration × length)) per move, in
// cm for XY and in Z units of 1574.8 machine units for Z), the estimate's own unit factor (gaps
// and steps a unit off the milling script's), the Z rules, the cost of empty and diagonal moves,
// and parabolas that define no parabola.
#include "cnc/machiningtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "cnc/millgcode.h"
#include "cnc/millroutscript.h"
#include "cnc/routscript.h"
#include "model/unitconv.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/routfixture.h"
#include "vcl/sysutils.h"

using namespace routtest;

namespace {

constexpr double UnitsPerCm = 14400.0 / 2.54;
constexpr double ZUnit = 1574.8;

// Seconds of one move by the speed model: XY in cm at cm/s, Z in machine units at Z units/s.
double xySeconds(double cm, double speed, double acceleration) {
    return 1.2 * cm / std::min(speed, std::sqrt(0.2 * acceleration * cm));
}
double zSeconds(double units, double speed, double acceleration) {
    const double z = units / ZUnit;
    return 1.2 * z / std::min(speed, std::sqrt(0.2 * acceleration * z));
}

MachiningTimeSettings timing(int32_t material, double singlecut, double holdz = 0.15875) {
    MachiningTimeSettings s;
    s.materialcode = material;
    s.depthofsinglecut = singlecut;
    s.holdzdistance = holdz;
    return s;
}

double seconds(const std::vector<ObjectRecord>& routs, const MachiningTimeSettings& s) {
    const MachiningTimeResult r = SimulateMachiningTime(routs.data(), int32_t(routs.size()), s);
    EXPECT_TRUE(r.ok()) << "status " << int(r.status) << " object " << r.object;
    return r.seconds;
}

// As the trace box shows it.
std::string shown(double t) {
    return FloatToStrF(t, ffFixed, 6, 2);
}

const std::vector<ObjectRecord> OneLine = {line(5669, 0, 11338, 0, 0.4)};
const std::vector<ObjectRecord> ClosedSquare = {
    line(10000, 10000, 15669, 10000, 0.8),
    line(15669, 10000, 15669, 15669, 0.8),
    line(15669, 15669, 10000, 15669, 0.8),
    line(10000, 15669, 10000, 10000, 0.8),
};

// The depth of single cut per material, as the program starts.
constexpr double Plastic = 0.4, Aluminium = 0.2, Wood = 2.54, Other = 6.0;

} // namespace

TEST(MachiningTime, WorkedJobs) {
    struct Case {
        const char* what;
        std::vector<ObjectRecord> routs;
        MachiningTimeSettings settings;
        const char* time;
    } cases[] = {
        {"one line in plastic", OneLine, timing(1, Plastic), "12.83"},
        {"in aluminium 6061-T6, two levels", OneLine, timing(2, Aluminium), "102.12"},
        {"in aluminium 2024-T3", OneLine, timing(5, Aluminium), "95.09"},
        {"in wood", OneLine, timing(3, Wood), "13.61"},
        {"in the material other", OneLine, timing(4, Other), "8.82"},
        {"an unknown material moves as other", OneLine, timing(0, Other), "8.82"},
        {"a closed square two levels deep", ClosedSquare, timing(1, Plastic), "33.18"},
        {"its first two sides: back to the start before the second level",
         {ClosedSquare[0], ClosedSquare[1]},
         timing(1, Plastic),
         "35.80"},
        {"a point alone, three plunges without leaving the hole",
         {point(10000, 10000, 1.0)},
         timing(1, Plastic),
         "22.01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(seconds(c.routs, c.settings)), c.time) << c.what;
    }
}

// The same jobs worked out by hand from the speed model.
TEST(MachiningTime, HandWorkedJobs) {
    // Plastic: cuts at 1 cm/s (2 cm/s²), rapids at 8 cm/s (16 cm/s²), Z at 0.5 Z unit/s (1 Z
    // unit/s²); the tool plunges from 787 units above the surface: 2268 + 787 = 3055 units.
    const double plunge = zSeconds(3055, 0.5, 1.0); // 1.2 × 1.940 / 0.5 = 4.656 s (full speed)
    EXPECT_NEAR(plunge, 4.656, 0.001);

    // The line: a rapid of 1 cm out, the plunge, the 1 cm cut, the retract, a rapid of 2 cm home.
    // Too short for full speed: 1.2 × 1 / √(0.2 × 16 × 1) = 0.671 s, 1.2 × 1 / √(0.4) = 1.897 s,
    // 1.2 × 2 / √(6.4) = 0.949 s.
    const double oneline =
        xySeconds(1, 8, 16) + plunge + xySeconds(1, 1, 2) + plunge + xySeconds(2, 8, 16);
    EXPECT_NEAR(seconds(OneLine, timing(1, Plastic)), oneline, 0.005);

    // A 10 cm square from the origin (sides of 56693 units) at 0.4 cm: the move to the origin
    // costs nothing worth counting, each side is cut at full speed (1.2 × 10 / 1 = 12 s, as
    // √(0.2 × 2 × 10) = 2 > 1), one plunge and one retract: 4 × 12 + 2 × 4.656 = 57.31 s.
    const std::vector<ObjectRecord> square = {line(0, 0, 56693, 0), line(56693, 0, 56693, 56693),
                                              line(56693, 56693, 0, 56693), line(0, 56693, 0, 0)};
    const double squaretime = seconds(square, timing(1, Plastic));
    EXPECT_NEAR(squaretime, 4 * xySeconds(56693 / UnitsPerCm, 1, 2) + 2 * plunge, 0.005);
    EXPECT_EQ(shown(squaretime), "57.31");

    // A point 30 cm out at (170079, 0): two rapids at full speed (1.2 × 30 / 8 = 4.5 s, as
    // √(0.2 × 16 × 30) = 9.8 > 8), the plunge and the retract: 2 × 4.5 + 2 × 4.656 = 18.31 s.
    const double far = seconds({point(170079, 0, 0.4)}, timing(1, Plastic));
    EXPECT_NEAR(far, 2 * xySeconds(170079 / UnitsPerCm, 8, 16) + 2 * plunge, 0.005);
    EXPECT_EQ(shown(far), "18.31");
}

// k = value × 14400 × 0.39370078740157477: the bridged gap falls just short of 900 units and
// wood's roughing step is 14400 where the milling script's is 14401.
TEST(MachiningTime, EstimateUnitFactor) {
    RoutWalkSettings walk;
    ASSERT_TRUE(MachiningWalkSettings(timing(1, Plastic), walk));
    EXPECT_EQ(walk.mode, RoutWalkMode::TimeEstimate);
    EXPECT_LT(walk.bridgegap, 900.0);
    EXPECT_GT(walk.bridgegap, 899.99);
    EXPECT_EQ(walk.roughstep, 2268);
    struct Step {
        double cm;
        int32_t estimate, milling;
    } steps[] = {{0.4, 2268, 2268}, {0.2, 1134, 1134}, {2.54, 14400, 14401}, {6.0, 34016, 34016}};
    for (const Step& s : steps) {
        RoutWalkSettings estimate;
        ASSERT_TRUE(MachiningWalkSettings(timing(1, s.cm), estimate));
        EXPECT_EQ(estimate.roughstep, s.estimate) << s.cm;
        RoutWalkSettings milling;
        ASSERT_TRUE(MillingWalkSettings(settings(s.cm), milling));
        EXPECT_EQ(milling.roughstep, s.milling) << s.cm;
    }

    // Two lines 900 units apart: the script cuts through the gap, the estimate lifts the tool
    // (a retract, a rapid of 900 units and a plunge more than a connector of 900 at depth).
    const std::vector<ObjectRecord> gap900 = {line(0, 0, 5669, 0), line(6569, 0, 12238, 0)};
    const std::vector<ObjectRecord> gap899 = {line(0, 0, 5669, 0), line(6568, 0, 12238, 0)};
    const double lifted = seconds(gap900, timing(1, Plastic));
    const double bridged = seconds(gap899, timing(1, Plastic));
    // Lifted: 2 × 4.656 s of Z and a rapid of 0.267 s; bridged: a cut of 0.758 s.
    EXPECT_NEAR(lifted - bridged, 2 * 4.656 + 0.267 - 0.758, 0.01);
    EXPECT_EQ(shown(seconds(gap900, timing(1, Plastic, -1.0))), shown(lifted));

    // Settings that make no walk.
    for (double bad : {double(NAN), double(INFINITY), 1e30}) {
        EXPECT_EQ(SimulateMachiningTime(OneLine.data(), 1, timing(1, bad)).status,
                  RoutWalkStatus::BadSettings)
            << bad;
    }
    EXPECT_EQ(SimulateMachiningTime(OneLine.data(), 1, timing(1, 0.4, NAN)).status,
              RoutWalkStatus::BadSettings);
}

// Which Z moves the records make: a plunge from the retract height when the tool is up, a climb
// or descent between depths, none at the same depth, a retract before a move and at the end.
TEST(MachiningTime, ZRules) {
    RoutRecord move;
    move.kind = RoutKind::Move;
    const auto cut = [](int32_t dx, int32_t depth) {
        RoutRecord r;
        r.kind = RoutKind::Straight;
        r.first = dx;
        r.depth = depth;
        return r;
    };
    const MotionParameters p = MotionParametersOf(1);
    const float zspeed = p.zspeed * 393.7f * 4.0f * MotionZTick;
    const float zacc = p.zacceleration * 393.7f * 4.0f * MotionZTick * MotionZTick;
    struct Case {
        const char* what;
        std::vector<RoutRecord> records;
        std::vector<float> travels; // every Z move, the last retract included
    } cases[] = {
        {"plunge, cut, retract", {move, cut(100, 2268)}, {3055, 3055}},
        {"same depth: no Z move between cuts",
         {move, cut(100, 2268), cut(100, 2268)},
         {3055, 3055}},
        {"a shallower record climbs, the next goes down again",
         {move, cut(100, 4535), cut(100, 2268), cut(100, 4535)},
         {5322, 2267, 2267, 5322}},
        {"a move retracts from the last depth, the next cut plunges",
         {move, cut(100, 1134), move, cut(100, 2268)},
         {1921, 1921, 3055, 3055}},
        {"nothing cut: no Z move", {move}, {}},
    };
    for (const Case& c : cases) {
        MotionModel model(1);
        for (const RoutRecord& r : c.records) {
            model.take(r);
        }
        model.finish();
        float expected = 0.0f;
        for (float travel : c.travels) {
            expected += MoveTicks(travel, zspeed, zacc);
        }
        EXPECT_FLOAT_EQ(model.zticks(), expected) << c.what;
    }
    EXPECT_EQ(p.retractheight, 787);
    EXPECT_EQ(MotionParametersOf(4).retractheight, 1572);
}

// A move to where the tool stands costs the time of 0.001 unit, and a diagonal the time of its
// longer axis.
TEST(MachiningTime, ShortAndDiagonalMoves) {
    const MotionParameters p = MotionParametersOf(1);
    const float rapid = p.rapidspeed * 5669.2915f * MotionXYTick;
    const float rapidacc = p.rapidacceleration * 5669.2915f * MotionXYTick * MotionXYTick;
    const float thousandth = MoveTicks(0.001f, rapid, rapidacc);
    EXPECT_GT(thousandth, 0.0f);
    EXPECT_EQ(MoveTicks(0.0f, rapid, rapidacc), thousandth);
    EXPECT_EQ(MoveTicks(NAN, rapid, rapidacc), thousandth);

    MotionModel model(1);
    RoutRecord move;
    move.kind = RoutKind::Move; // to (0, 0), where the tool starts
    model.take(move);
    EXPECT_EQ(model.xyticks(), thousandth);
    model.finish(); // home from home: another 0.001
    EXPECT_EQ(model.xyticks(), 2 * thousandth);
    EXPECT_EQ(model.zticks(), 0.0f);

    const double straight = seconds({line(10000, 10000, 15669, 10000)}, timing(1, Plastic));
    const double diagonal = seconds({line(10000, 10000, 15669, 13000)}, timing(1, Plastic));
    const double steep = seconds({line(10000, 10000, 13000, 15669)}, timing(1, Plastic));
    EXPECT_EQ(straight, diagonal);
    EXPECT_EQ(straight, steep);
}

// A parabola through three points on a line (A = 0) or with two equal x (D = 0) costs the time
// of its chord, as a straight cut would; a real parabola its arc length.
TEST(MachiningTime, Parabolas) {
    const double chordtime = seconds(OneLine, timing(1, Plastic));
    struct Case {
        const char* what;
        ObjectRecord parabola;
    } chords[] = {
        {"three points on a line", parabola(5669, 0, 8000, 0, 11338, 0, 0, 0, 0, 0.4)},
        {"the middle point off centre", parabola(5669, 0, 10000, 0, 11338, 0, 0, 0, 0, 0.4)},
        {"first and middle x equal", parabola(5669, 0, 5669, 0, 11338, 0, 0, 0, 0, 0.4)},
        {"middle and last x equal", parabola(5669, 0, 11338, 0, 11338, 0, 0, 0, 0, 0.4)},
        {"rotated, on a line in its own frame",
         rotatedParabola(0, 0, 2000, 0, 5669, 0, 0, 0, 0, 0, 5669, 0, 0.4)},
    };
    for (const Case& c : chords) {
        const double t = seconds({c.parabola}, timing(1, Plastic));
        EXPECT_TRUE(std::isfinite(t)) << c.what;
        EXPECT_EQ(shown(t), shown(chordtime)) << c.what;
    }
    // A straight rotated parabola turned a quarter: it moves the tool up, not along.
    const double up =
        seconds({rotatedParabola(0, 0, 2000, 0, 5669, 0, 0, 0, 0, 324000, 10000, 10000, 0.4)},
                timing(1, Plastic));
    EXPECT_EQ(shown(up), shown(seconds({line(10000, 10000, 10000, 15669)}, timing(1, Plastic))));

    // Arc lengths against a fine polyline: a shallow and a steep parabola, near the origin and
    // far from it (where the determinant of the raw coordinates loses its digits).
    struct Curve {
        double x1, y1, x3, y3, x2, y2;
    } curves[] = {
        {0, 0, 5000, 2500, 10000, 0},
        {0, 0, 100, 40000, 200, 0},
        {1000000, 500000, 1000050, 500030, 1000100, 500000},
        {-2000000, 0, -1999000, -5000, -1998000, 1000},
    };
    for (const Curve& c : curves) {
        // y = a x² + b x + cc through the three points, relative to the first.
        const double mx = c.x3 - c.x1, my = c.y3 - c.y1, lx = c.x2 - c.x1, ly = c.y2 - c.y1;
        const double a = (my / mx - ly / lx) / (mx - lx);
        const double b = my / mx - a * mx;
        double polyline = 0.0;
        const int n = 200000;
        for (int i = 0; i < n; ++i) {
            const double u0 = lx * i / n, u1 = lx * (i + 1) / n;
            polyline += std::hypot(u1 - u0, (a * u1 * u1 + b * u1) - (a * u0 * u0 + b * u0));
        }
        EXPECT_NEAR(ParabolaTravel(c.x1, c.y1, c.x3, c.y3, c.x2, c.y2), polyline, polyline * 1e-6)
            << c.x1 << " " << c.y1;
    }
}

// Records come from the walk as values: an arc moves the tool by its object's end minus start,
// so the way home is measured from the arc's end.
TEST(MachiningTime, ArcsMoveTheToolByTheirObject) {
    // Half turns of radius 1 cm about (5669, 0) ending at the origin and at (11338, 0).
    const ObjectRecord home = arc(5669, 0, 5669, 0, 648000, 11338, 0, 0, 0, 0.4);
    const ObjectRecord away = arc(5669, 0, 5669, 648000, 1296000, 0, 0, 11338, 0, 0.4);
    const double plunges = 2 * zSeconds(3055, 0.5, 1.0);
    const double cut = xySeconds(3.14159, 1, 2);
    EXPECT_NEAR(seconds({home}, timing(1, Plastic)), xySeconds(2, 8, 16) + plunges + cut, 0.005);
    EXPECT_NEAR(seconds({away}, timing(1, Plastic)), plunges + cut + xySeconds(2, 8, 16), 0.005);
}

// An arc whose stored start lies off its circle further than rounding puts it is cut from the
// start angle's point, which the G-code reaches by a straight cut: that cut is timed at the cutting
// pace. The half turn from (0, 0) to (11338, 0) is reached from (0, 0); each variant starts `dx`
// units along the x axis instead and is reached by a rapid move of that length.
TEST(MachiningTime, ArcStartingOffItsCircle) {
    const ObjectRecord onCircle = arc(5669, 0, 5669, 648000, 1296000, 0, 0, 11338, 0, 0.4);
    const double base = seconds({onCircle}, timing(1, Plastic));
    const double rapidFromHome = xySeconds(0.001 / UnitsPerCm, 8, 16);
    const struct {
        const char* what;
        int32_t dx;
        bool straight; // cut onto the circle first
    } cases[] = {
        {"10 units outside", -10, true},
        {"10 units inside", 10, true},
        {"2 units outside: rounding, cut from there", -2, false},
    };
    for (const auto& c : cases) {
        ObjectRecord off = onCircle;
        off.x1 = c.dx;
        const double extra = xySeconds(std::abs(c.dx) / UnitsPerCm, 8, 16) - rapidFromHome +
                             (c.straight ? xySeconds(std::abs(c.dx) / UnitsPerCm, 1, 2) : 0.0);
        EXPECT_NEAR(seconds({off}, timing(1, Plastic)) - base, extra, 0.002) << c.what;
    }

    // An arc of equal angles is no move in the G-code, nor is its straight onto the circle: one
    // starting 10 units off its circle, and ending on it, costs the shorter rapid move to its
    // start and the 10-unit straight cut on from there to its stored end.
    const ObjectRecord empty = arc(20000, 0, 5000, 648000, 648000, 15000, 0, 15000, 0, 0.4);
    ObjectRecord emptyoff = empty;
    emptyoff.x1 = 14990;
    EXPECT_NEAR(seconds({emptyoff}, timing(1, Plastic)) - seconds({empty}, timing(1, Plastic)),
                xySeconds(14990 / UnitsPerCm, 8, 16) - xySeconds(15000 / UnitsPerCm, 8, 16) +
                    xySeconds(10 / UnitsPerCm, 1, 2),
                0.002);
}

// The walk refuses what it cannot turn into records; nothing is simulated.
TEST(MachiningTime, RefusedSequence) {
    ObjectRecord keepout = line(0, 0, 5669, 0, -1000000.0);
    ObjectRecord empty = line(0, 0, 5669, 0);
    empty.objtype = 0;
    for (const ObjectRecord& bad : {keepout, empty}) {
        const std::vector<ObjectRecord> routs = {OneLine[0], bad};
        const MachiningTimeResult r = SimulateMachiningTime(routs.data(), 2, timing(1, Plastic));
        EXPECT_EQ(r.status, RoutWalkStatus::BadObject);
        EXPECT_EQ(r.object, 1);
        EXPECT_EQ(r.records, 0);
        EXPECT_EQ(r.seconds, 0.0);
    }
}

// ---- the estimate against the milling G-code of the same job, as LinuxCNC's rs274 reads it

namespace {

constexpr double UnitsPerMm = UnitsPerCm / 10.0;

// What the interpreter's moves cover, in machine units, measured as the motion model measures:
// a straight move by its longer axis (`euclid`: by its length, for the steps a parabola is cut
// in), an arc along its circle; Z only below the work surface, and each time the tool leaves the
// work counted apart.
struct CanonTravel {
    double cutting = 0.0;
    double rapid = 0.0;
    double zbelow = 0.0;
    int lifts = 0;
    double homex = 0.0, homey = 0.0; // where the program leaves the tool
};

CanonTravel canonTravel(const std::vector<gcodecheck::Canon>& calls, bool euclid) {
    CanonTravel t;
    double x = 0.0, y = 0.0, z = 0.0; // mm, Z zero at the work surface
    const auto straight = [euclid](double dx, double dy) {
        return euclid ? std::hypot(dx, dy) : std::max(std::fabs(dx), std::fabs(dy));
    };
    for (const gcodecheck::Canon& c : calls) {
        const bool traverse = c.name == "STRAIGHT_TRAVERSE";
        const bool feed = c.name == "STRAIGHT_FEED";
        const bool arc = c.name == "ARC_FEED";
        if (!traverse && !feed && !arc) {
            continue;
        }
        const double nx = c.num(0), ny = c.num(1), nz = arc ? c.num(5) : c.num(2);
        if (traverse) {
            t.rapid += std::max(std::fabs(nx - x), std::fabs(ny - y)) * UnitsPerMm;
        } else if (feed) {
            t.cutting += straight(nx - x, ny - y) * UnitsPerMm;
        } else {
            t.cutting += gcodecheck::arcFeedLength(x, y, c) * UnitsPerMm;
        }
        t.zbelow += std::fabs(std::min(z, 0.0) - std::min(nz, 0.0)) * UnitsPerMm;
        if (z < -0.0005 && nz > -0.0005) {
            ++t.lifts;
        }
        x = nx, y = ny, z = nz;
    }
    t.homex = x * UnitsPerMm;
    t.homey = y * UnitsPerMm;
    return t;
}

// The job's milling script (no finishing pass: the finish depth lies below every object) and its
// G-code in mm with Z zero at the surface, its feed words at `rate` cm/min (none at 0 or less:
// the controller's own), run by rs274.
gcodecheck::Rs274Run millingRun(const std::vector<ObjectRecord>& routs, double singlecut,
                                double holdz, double rate, std::vector<RoutRecord>& records) {
    script(routs, settings(singlecut, 50.0, singlecut, holdz));
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadRoutScriptLines("out.rs", lines));
    records = ParseRoutLines(lines);
    GCodeSettings g;
    g.zoriginsurface = 1;
    g.clearance = 0.5;
    g.issuefeedrate = 1;
    g.rapidrate = g.cuttingrate = g.downcutrate = rate;
    EXPECT_TRUE(WriteMillingGCodeFile("out.nc", records, g).ok());
    return gcodecheck::runRs274(gcodecheck::copyWithFeedWord("out.nc"));
}

// Compares the estimate's travel with the G-code's: XY cut and rapid lengths within a hundredth
// of a unit per move and 0.01 % (0.2 % with parabolas, cut in 100-unit steps), and Z below the
// surface plus the retract height up and down for each lift, within two units per Z move (the
// estimate's depths come from its own unit factor).
void expectSameTravel(const std::vector<ObjectRecord>& routs, double singlecut, double holdz,
                      double rate, bool parabolas, const std::string& what) {
    std::vector<RoutRecord> records;
    const gcodecheck::Rs274Run run = millingRun(routs, singlecut, holdz, rate, records);
    ASSERT_TRUE(run.accepted) << what << "\n" << run.errors;
    const CanonTravel g = canonTravel(run.calls, parabolas);
    const MachiningTimeResult e =
        SimulateMachiningTime(routs.data(), int32_t(routs.size()), timing(1, singlecut, holdz));
    ASSERT_TRUE(e.ok()) << what;
    EXPECT_TRUE(std::isfinite(e.seconds) && e.seconds > 0.0) << what << " " << e.seconds;
    const double moves = double(records.size()) + 1.0;
    const double relative = parabolas ? 2e-3 : 1e-4;
    const double home = std::max(std::fabs(g.homex), std::fabs(g.homey));
    EXPECT_NEAR(e.travel.cutting, g.cutting, g.cutting * relative + 0.01 * moves) << what;
    EXPECT_NEAR(e.travel.rapid, g.rapid + home, (g.rapid + home) * 1e-4 + 0.01 * moves) << what;
    const double retract = MotionParametersOf(1).retractheight;
    EXPECT_NEAR(e.travel.z, g.zbelow + 2.0 * retract * g.lifts, 2.0 * moves) << what;
}

// A random routing: chains of lines (diagonal and of no length among them), arcs both ways and
// whole circles, joined exactly or across small gaps, and drill points apart from the rest; at
// depths of 0.1 to 1.2 cm. A plunge (a drill point, and a line of no length, whose record reads
// the same) is left out by the script at the levels below its own depth, where the estimate climbs
// to it: plunges lie at the deepest depth, as a gap bridged by the settings can chain them.
std::vector<ObjectRecord> randomRouting(std::mt19937& rng, int count) {
    std::uniform_int_distribution<int32_t> coordinate(20000, 200000);
    std::uniform_int_distribution<int> pick(0, 99);
    const double depths[] = {0.1, 0.4, 0.5, 0.8, 1.2};
    const double pi = 3.14159265359;
    std::vector<ObjectRecord> routs;
    int32_t x = coordinate(rng), y = coordinate(rng);
    bool apart = false; // the next object starts somewhere new
    while (int(routs.size()) < count) {
        const int gap = pick(rng);
        if (apart || gap < 15) {
            x = coordinate(rng), y = coordinate(rng);
        } else if (gap < 35) {
            x += pick(rng) * 8 - 400; // well inside or well beyond the bridged gap by holdz
            y += gap < 25 ? 0 : pick(rng) * 3;
        }
        apart = false;
        const double depth = depths[pick(rng) % 5];
        const int kind = pick(rng);
        if (kind < 10) {
            x = coordinate(rng), y = coordinate(rng);
            routs.push_back(point(x, y, 1.2));
            apart = true;
        } else if (kind < 55) {
            const int32_t dx = kind < 15 ? 0 : pick(rng) * 300 - 15000;
            const int32_t dy = kind < 15 ? 0 : pick(rng) * 200 - 10000;
            routs.push_back(line(x, y, x + dx, y + dy, kind < 15 ? 1.2 : depth));
            x += dx, y += dy;
        } else {
            const int32_t radius = 500 + pick(rng) * 300;
            const int32_t a1 = pick(rng) * 12960;
            const int32_t sweep = kind < 65 ? 1296000 : (1 + pick(rng)) * 12000;
            const int32_t a2 = kind % 2 == 0 ? a1 + sweep : a1 - sweep;
            const double t1 = a1 / 3600.0 * pi / 180.0, t2 = a2 / 3600.0 * pi / 180.0;
            const int32_t cx = int32_t(std::lround(x - radius * std::cos(t1)));
            const int32_t cy = int32_t(std::lround(y - radius * std::sin(t1)));
            const int32_t ex = int32_t(std::lround(cx + radius * std::cos(t2)));
            const int32_t ey = int32_t(std::lround(cy + radius * std::sin(t2)));
            routs.push_back(arc(cx, cy, radius, a1, a2, x, y, sweep == 1296000 ? x : ex,
                                sweep == 1296000 ? y : ey, depth));
            x = routs.back().x2, y = routs.back().y2;
        }
    }
    return routs;
}

} // namespace

TEST(MachiningTimeAgainstGCode, RandomRoutingsUnderHostileSettings) {
    SKIP_WITHOUT_RS274();
    struct Setting {
        const char* what;
        double singlecut, holdz;
        double rate; // the G-code's feed rates play no part in the estimate
    } settingsTable[] = {
        {"the defaults", 0.4, 0.15875, -1.0},
        {"no gap bridged", 0.4, -1.0, 120.0},
        {"a bridged gap of 0", 0.4, 0.0, 0.0},
        {"every gap bridged", 0.4, 1e6, 1e7},
        {"a depth per pass of 0.01 cm", 0.01, 0.15875, 0.001},
        {"one pass down to any depth", 10.0, 0.15875, -1.0},
    };
    std::mt19937 rng(20261216);
    for (const Setting& s : settingsTable) {
        for (int job = 0; job < 3; ++job) {
            std::vector<ObjectRecord> routs = randomRouting(rng, 40);
            if (job == 2) {
                // Near the corner of the coordinate range, some 2.1e9 units from where the tool
                // starts and ends.
                const int32_t dx = 2147000000 - 200000, dy = -2147000000;
                for (ObjectRecord& o : routs) {
                    o.x1 += dx, o.x2 += dx, o.x3 += dx;
                    o.y1 += dy, o.y2 += dy, o.y3 += dy;
                }
            }
            expectSameTravel(routs, s.singlecut, s.holdz, s.rate, false,
                             std::string(s.what) + ", job " + std::to_string(job));
            if (HasFailure()) {
                return;
            }
        }
    }
}

namespace {

// Parabolas plain and turned (by any angle, their middle point between or beyond their ends,
// shallow and steep), each reached by a move or following the one before exactly.
std::vector<ObjectRecord> randomParabolas(std::mt19937& rng, int count) {
    std::uniform_int_distribution<int32_t> coordinate(20000, 200000);
    std::uniform_int_distribution<int> pick(0, 99);
    std::vector<ObjectRecord> routs;
    int32_t x = coordinate(rng), y = coordinate(rng);
    while (int(routs.size()) < count) {
        const int32_t length = (pick(rng) % 2 == 0 ? 1 : -1) * (2000 + pick(rng) * 300);
        const int32_t rise = pick(rng) * 200 - 10000;
        const int32_t middle = pick(rng) < 80 ? length / (2 + pick(rng) % 3) : length * 2;
        const int32_t bulge = (pick(rng) - 50) * (pick(rng) < 20 ? 2000 : 60);
        const double depth = pick(rng) < 50 ? 0.4 : 0.8;
        if (pick(rng) < 60) {
            if (pick(rng) < 40) {
                x = coordinate(rng), y = coordinate(rng);
            }
            routs.push_back(parabola(x, y, x + middle, y + rise / 2 + bulge, x + length, y + rise,
                                     0, 0, 0, depth));
            x += length, y += rise;
        } else {
            // Turned about its own origin and moved: reached by a move.
            const int32_t turn = pick(rng) * 12960;
            routs.push_back(rotatedParabola(0, 0, middle, rise / 2 + bulge, length, rise, 0, 0, 0,
                                            turn, coordinate(rng), coordinate(rng), depth));
            x = coordinate(rng), y = coordinate(rng);
        }
    }
    return routs;
}

} // namespace

TEST(MachiningTimeAgainstGCode, RandomParabolas) {
    SKIP_WITHOUT_RS274();
    std::mt19937 rng(1216);
    for (int job = 0; job < 4; ++job) {
        const std::vector<ObjectRecord> routs = randomParabolas(rng, 25);
        expectSameTravel(routs, 0.4, 0.15875, 80.0, true, "job " + std::to_string(job));
        if (HasFailure()) {
            return;
        }
    }
}

// Arcs whose stored start lies 8 to 22 units off their circle, between two lines, at one to three
// levels: the estimate cuts what the G-code cuts, the straight onto each arc's circle included,
// within the rounding of the point the arc is cut from (0.71 unit of radius over its sweep) and a
// unit more, per level.
TEST(MachiningTimeAgainstGCode, ArcsStartingOffTheirCircle) {
    SKIP_WITHOUT_RS274();
    const double depths[] = {0.4, 0.8, 1.2};
    int n = 0;
    for (std::vector<ObjectRecord> job : offCircleArcJobs(20261217, 12)) {
        const double depth = depths[n++ % 3];
        for (ObjectRecord& o : job) {
            o.depth = depth;
        }
        std::vector<RoutRecord> records;
        const gcodecheck::Rs274Run run = millingRun(job, 0.4, 0.15875, -1.0, records);
        ASSERT_TRUE(run.accepted) << run.errors;
        const CanonTravel g = canonTravel(run.calls, false);
        const MachiningTimeResult e =
            SimulateMachiningTime(job.data(), int32_t(job.size()), timing(1, 0.4));
        ASSERT_TRUE(e.ok());
        const double levels = std::ceil(depth / 0.4 - 1e-9);
        const double sweep = std::fabs(job[1].angle2 - job[1].angle1) / 3600.0 * Pi / 180.0;
        EXPECT_NEAR(e.travel.cutting, g.cutting, levels * (0.75 * sweep + 1.0)) << "job " << n;
    }
}

namespace {

// Seconds of one move of `units` machine units by the speed model (XY: cm at cm/s; Z: Z units).
double moveSeconds(double units, double perunit, double speed, double acceleration) {
    const double d = std::max(units, 0.001) / perunit;
    return 1.2 * d / std::min(speed, std::sqrt(0.2 * acceleration * d));
}

// The time of the interpreter's moves by the motion model of `material`: each straight by its
// longer axis and each arc along its circle, at the rapid or the cutting pace; a Z move through
// the surface counted from the retract height at most above it, a step between levels below the
// surface on its own; then the rapid move home.
double canonSeconds(const std::vector<gcodecheck::Canon>& calls, int32_t material) {
    const MotionParameters p = MotionParametersOf(material);
    double t = 0.0;
    // Machine units, Z zero at the surface; the tool starts up, as the estimate's does.
    double x = 0.0, y = 0.0, z = p.retractheight;
    double zfrom = z;
    int zdir = 0; // the Z move being run together: +1 up, -1 down
    const auto zclamp = [&p](double h) { return std::min(h, double(p.retractheight)); };
    const auto endZ = [&]() {
        if (zdir != 0) {
            t +=
                moveSeconds(std::fabs(zclamp(z) - zclamp(zfrom)), ZUnit, p.zspeed, p.zacceleration);
        }
        zdir = 0;
    };
    for (const gcodecheck::Canon& c : calls) {
        const bool traverse = c.name == "STRAIGHT_TRAVERSE";
        const bool feed = c.name == "STRAIGHT_FEED";
        const bool arc = c.name == "ARC_FEED";
        if (!traverse && !feed && !arc) {
            continue;
        }
        const double nx = c.num(0) * UnitsPerMm, ny = c.num(1) * UnitsPerMm;
        const double nz = (arc ? c.num(5) : c.num(2)) * UnitsPerMm;
        const bool xy = std::fabs(nx - x) > 1e-3 || std::fabs(ny - y) > 1e-3 || arc;
        if (xy) {
            endZ();
            const double length =
                arc ? gcodecheck::arcFeedLength(x / UnitsPerMm, y / UnitsPerMm, c) * UnitsPerMm
                    : std::max(std::fabs(nx - x), std::fabs(ny - y));
            t += traverse ? moveSeconds(length, UnitsPerCm, p.rapidspeed, p.rapidacceleration)
                          : moveSeconds(length, UnitsPerCm, p.cuttingspeed, p.cuttingacceleration);
        } else if (std::fabs(nz - z) > 1e-3) {
            const int dir = nz > z ? 1 : -1;
            // A rapid to the surface and the feed on down are one plunge; steps between levels
            // below the surface are moves of their own.
            if (dir != zdir || z < -1e-3) {
                endZ();
                zdir = dir;
                zfrom = z;
            }
        }
        x = nx, y = ny, z = nz;
    }
    z = std::max(z, double(p.retractheight));
    endZ();
    return t + moveSeconds(std::max(std::fabs(x), std::fabs(y)), UnitsPerCm, p.rapidspeed,
                           p.rapidacceleration);
}

} // namespace

// The estimate's seconds against the interpreter's moves timed by each material's speeds and
// accelerations, one random routing per material and setting: within 0.01 % and a thousandth of
// a second per record (the empty moves of plunges, the single-precision clocks).
TEST(MachiningTimeAgainstGCode, SecondsOfTheInterpretersMoves) {
    SKIP_WITHOUT_RS274();
    const struct {
        const char* what;
        int32_t material;
        double singlecut, holdz;
        bool far; // near the corner of the coordinate range
    } jobs[] = {
        {"plastic", 1, 0.4, 0.15875, false},
        {"aluminium 6061-T6, no gap bridged", 2, 0.2, -1.0, false},
        {"aluminium 2024-T3, every gap bridged", 5, 0.2, 1e6, false},
        {"wood", 3, 2.54, 0.15875, false},
        {"the material other, a bridged gap of 0", 4, 6.0, 0.0, false},
        {"an unknown material, far out", 0, 0.4, 0.15875, true},
        {"plastic 0.01 cm a pass", 1, 0.01, 0.15875, false},
    };
    std::mt19937 rng(77);
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.what);
        std::vector<ObjectRecord> routs = randomRouting(rng, 40);
        if (job.far) {
            const int32_t dx = 2147000000 - 200000, dy = -2147000000;
            for (ObjectRecord& o : routs) {
                o.x1 += dx, o.x2 += dx, o.x3 += dx;
                o.y1 += dy, o.y2 += dy, o.y3 += dy;
            }
        }
        std::vector<RoutRecord> records;
        const gcodecheck::Rs274Run run = millingRun(routs, job.singlecut, job.holdz, -1.0, records);
        ASSERT_TRUE(run.accepted) << run.errors;
        const MachiningTimeResult e = SimulateMachiningTime(
            routs.data(), int32_t(routs.size()), timing(job.material, job.singlecut, job.holdz));
        ASSERT_TRUE(e.ok());
        const double g = canonSeconds(run.calls, job.material);
        EXPECT_NEAR(e.seconds, g, g * 1e-4 + 0.001 * double(records.size()));
    }
}
