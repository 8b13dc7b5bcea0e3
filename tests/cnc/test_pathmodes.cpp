// Path modes at the corners, by the interpreter: seeded rout sequences of lines, arcs, parabolas
// and turned parabolas, joined end to start either tangentially (blend chains of one to five
// objects, some ending in a parabola or in an arc of no sweep) or at a corner, cut at one or more
// depth levels, sometimes ending on a drill point or changing depth on the way, exported for
// milling and for the lathe in millimetres and inches, long and short words, with and without line
// numbers, and run through LinuxCNC's rs274. A move's own path mode decides whether its end is
// rounded into the next move, so every cut whose end is a corner (the next cut turns by more than
// the blend tolerance, or a rapid, a change of depth or the end of the program follows) must be
// issued in exact stop, and every cut that runs on tangentially at the same depth, inside a chain
// or inside a parabola, in continuous path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cnc/blendflags.h"
#include "cnc/lathegcode.h"
#include "cnc/latheroutscript.h"
#include "cnc/millgcode.h"
#include "cnc/millroutscript.h"
#include "cnc/routpoints.h"
#include "cnc/routscript.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/routfixture.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double BlendTolerance = 0.5; // degrees, the program's default

double fold(double degrees) {
    while (degrees > 180.0) {
        degrees -= 360.0;
    }
    while (degrees <= -180.0) {
        degrees += 360.0;
    }
    return degrees;
}

double directionOf(double dx, double dy) {
    return std::atan2(dy, dx) * 180.0 / Pi;
}

// A rout sequence with the true travel direction (degrees) at each object's two ends.
struct Job {
    std::vector<ObjectRecord> objects;
    std::vector<double> startdirection;
    std::vector<double> enddirection;
};

class JobMaker {
public:
    JobMaker(unsigned seed, bool lathe) : rng_(seed), lathe_(lathe) {}

    Job make() {
        const int runs = 1 + int(rng_() % 4);
        for (int run = 0; run < runs; ++run) {
            // Each run in a place of its own, far beyond the bridged gap from the others.
            x_ = 30000.0 + run * 160000.0 + double(rng_() % 20000);
            y_ = 30000.0 + double(rng_() % 60000);
            heading_ = uniform(-180.0, 180.0);
            depth_ = lathe_ ? 0.4 : Depths[rng_() % 4];
            const int count = 1 + int(rng_() % 5);
            bool corner = false;
            for (int k = 0; k < count; ++k) {
                if (k > 0 && (corner || rng_() % 100 < 35)) {
                    // A corner: the next object turns away by 5 to 150 degrees.
                    heading_ += uniform(5.0, 150.0) * (rng_() % 2 == 0 ? 1.0 : -1.0);
                }
                if (!lathe_ && k > 0 && rng_() % 100 < 10) {
                    depth_ = depth_ == 0.4 ? 0.7 : 0.4; // touching, at another depth
                }
                const unsigned kind = rng_() % 10;
                if (kind < 4) {
                    addLine();
                } else if (kind < 7) {
                    addArc();
                } else {
                    addParabola();
                }
                // Now and then an arc of no sweep where the object ends, tangent to it, and a
                // corner after it: when it ends the chain, the cut before it meets that corner.
                corner = rng_() % 100 < 12;
                if (corner) {
                    addEmptyArc();
                }
            }
            if (!lathe_ && rng_() % 100 < 15) {
                // A drill point where the run ends: its plunge ends any chain before it.
                add(routtest::point(int32_t(x_), int32_t(y_), Depths[rng_() % 4]), 0.0, 0.0);
            }
        }
        return job_;
    }

private:
    static constexpr double Depths[4] = {0.2, 0.4, 0.7, 1.1};

    std::mt19937 rng_;
    const bool lathe_;
    Job job_;
    double x_ = 0.0, y_ = 0.0; // where the last object ends (whole units)
    double heading_ = 0.0;     // the direction it ends in
    double depth_ = 0.4;

    double uniform(double lo, double hi) {
        return lo + (hi - lo) * double(rng_() % 1000001) / 1000000.0;
    }

    void add(const ObjectRecord& o, double start, double end) {
        job_.objects.push_back(o);
        job_.startdirection.push_back(start);
        job_.enddirection.push_back(end);
        const RoutPoint e = RoutEnd(o);
        x_ = e.x;
        y_ = e.y;
        heading_ = end;
    }

    void addLine() {
        const double length = uniform(2000.0, 15000.0);
        const double t = heading_ * Pi / 180.0;
        const int32_t x2 = int32_t(std::lround(x_ + length * std::cos(t)));
        const int32_t y2 = int32_t(std::lround(y_ + length * std::sin(t)));
        const double d = directionOf(x2 - x_, y2 - y_);
        add(routtest::line(int32_t(x_), int32_t(y_), x2, y2, depth_), d, d);
    }

    void addArc() {
        const double radius = uniform(3000.0, 20000.0);
        const double turn = rng_() % 2 == 0 ? 1.0 : -1.0; // counter-clockwise: to the left
        const double t = (heading_ + turn * 90.0) * Pi / 180.0;
        const int32_t cx = int32_t(std::lround(x_ + radius * std::cos(t)));
        const int32_t cy = int32_t(std::lround(y_ + radius * std::sin(t)));
        const int32_t r = int32_t(std::lround(std::hypot(x_ - cx, y_ - cy)));
        const int32_t a1 = int32_t(std::lround(directionOf(x_ - cx, y_ - cy) * 3600.0));
        const int32_t a2 = a1 + int32_t(turn * std::lround(uniform(15.0, 120.0) * 3600.0));
        const ArcEndOffset e = ArcEndFromCentre(r, a2);
        add(routtest::arc(cx, cy, r, a1, a2, int32_t(x_), int32_t(y_), int32_t(cx + e.x),
                          int32_t(cy + e.y), depth_),
            a1 / 3600.0 + turn * 90.0, a2 / 3600.0 + turn * 90.0);
    }

    void addEmptyArc() {
        const double radius = uniform(3000.0, 20000.0);
        const double t =
            (heading_ + 90.0) * Pi / 180.0; // counter-clockwise: the centre to the left
        const int32_t cx = int32_t(std::lround(x_ + radius * std::cos(t)));
        const int32_t cy = int32_t(std::lround(y_ + radius * std::sin(t)));
        const int32_t r = int32_t(std::lround(std::hypot(x_ - cx, y_ - cy)));
        const int32_t a = int32_t(std::lround(directionOf(x_ - cx, y_ - cy) * 3600.0));
        const int32_t x = int32_t(x_), y = int32_t(y_);
        add(routtest::arc(cx, cy, r, a, a, x, y, x, y, depth_), a / 3600.0 + 90.0,
            a / 3600.0 + 90.0);
    }

    // Steady in slope (no turning point, so the chords lean the way the curve does), its slope
    // 5 to 55 degrees off the x axis; plain when the heading allows, else turned.
    void addParabola() {
        const double h = fold(heading_);
        const bool up = std::fabs(h) >= 8.0 && std::fabs(h) <= 50.0;
        const bool down = std::fabs(h) >= 130.0 && std::fabs(h) <= 172.0;
        const bool turned = !(up || down) || rng_() % 2 == 0;
        int64_t extent = 1500 + int64_t(rng_() % 6500);
        if (extent % 100 != 0 && extent % 100 < 30) {
            extent += 30; // no last step too short to show its direction
        }
        const double local = turned ? uniform(8.0, 45.0) * (rng_() % 2 == 0 ? 1.0 : -1.0) : h;
        const double sign = turned || up ? 1.0 : -1.0; // the way x runs
        const double span = sign * double(extent);
        const double b = std::tan(local * Pi / 180.0);
        const double endslope = (b > 0 ? 1.0 : -1.0) * std::tan(uniform(5.0, 55.0) * Pi / 180.0);
        const double a = (endslope - b) / (2.0 * span);
        const int32_t um = int32_t(std::lround(span / 2.0));
        const int32_t ue = int32_t(span);
        const int32_t vm = int32_t(std::lround(a * um * um + b * um));
        const int32_t ve = int32_t(std::lround(a * double(ue) * ue + b * ue));
        // The curve through the three whole points, about the first.
        const double sm = double(vm) / um, se = double(ve) / ue;
        const double ca = (sm - se) / (um - ue);
        const double cb = sm - ca * um;
        const double startdir = directionOf(sign, sign * cb);
        const double enddir = directionOf(sign, sign * (2.0 * ca * ue + cb));
        if (turned) {
            const int32_t theta = int32_t(std::lround(fold(heading_ - startdir) * 3600.0));
            const ObjectRecord o = routtest::rotatedParabola(
                0, 0, um, vm, ue, ve, ca, cb, 0.0, theta, int32_t(x_), int32_t(y_), depth_);
            add(o, startdir + theta / 3600.0, enddir + theta / 3600.0);
        } else {
            const double x1 = x_, y1 = y_;
            const ObjectRecord o = routtest::parabola(
                int32_t(x1), int32_t(y1), int32_t(x1 + um), int32_t(y1 + vm), int32_t(x1 + ue),
                int32_t(y1 + ve), ca, cb - 2.0 * ca * x1, y1 - cb * x1 + ca * x1 * x1, depth_);
            add(o, startdir, enddir);
        }
    }
};

// One motion of the interpreter's output in the drawing's frame (G-code units), with the path
// mode it was issued in.
struct Motion {
    enum Kind { Rapid, Feed } kind;
    double x, y, z;
    bool exact;
    std::string line;
};

std::vector<Motion> motionsOf(const gcodecheck::Rs274Run& run, bool lathe, bool invert) {
    std::vector<Motion> motions;
    bool exact = true;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name == "SET_MOTION_CONTROL_MODE") {
            exact = !c.args.empty() && c.args[0] == "CANON_EXACT_PATH";
            continue;
        }
        const bool arc = c.name == "ARC_FEED";
        if (!arc && c.name != "STRAIGHT_FEED" && c.name != "STRAIGHT_TRAVERSE") {
            continue;
        }
        double a = 0.0, b = 0.0, z = 0.0; // the machine's first and second axis in the plane
        if (lathe) {
            // X (the drawing's y) and Z (its x); Y stays 0.
            const double mx = arc ? c.num(1) : c.num(0);
            const double mz = arc ? c.num(0) : c.num(2);
            a = invert ? mx : mz;
            b = invert ? mz : mx;
        } else {
            a = invert ? c.num(1) : c.num(0);
            b = invert ? c.num(0) : c.num(1);
            z = arc ? c.num(5) : c.num(2);
        }
        motions.push_back(
            {c.name == "STRAIGHT_TRAVERSE" ? Motion::Rapid : Motion::Feed, a, b, z, exact, c.line});
    }
    return motions;
}

struct ModeCount {
    int corners = 0; // cuts ending at a corner, checked for exact stop
    int blended = 0; // cuts running on tangentially, checked for continuous path
    int inside = 0;  // steps inside a parabola, checked for continuous path
};

// Walks the motions: each cut in the plane against what follows it.
ModeCount expectCornersStopExactly(const std::vector<Motion>& motions, const Job& job,
                                   const GCodeSettings& s) {
    const double unit = s.metric ? 10.0 : 1.0 / 2.54;
    const double near = 2.0 / 5669.29133858 * unit; // two machine units
    std::vector<std::pair<double, double>> ends;
    for (const ObjectRecord& o : job.objects) {
        const RoutPoint e = RoutEnd(o);
        ends.push_back({e.x / 5669.29133858 * unit, e.y / 5669.29133858 * unit});
    }
    ModeCount count;
    auto moves = [&](size_t i) {
        return i > 0 && (std::fabs(motions[i].x - motions[i - 1].x) > 1e-9 ||
                         std::fabs(motions[i].y - motions[i - 1].y) > 1e-9 ||
                         std::fabs(motions[i].z - motions[i - 1].z) > 1e-9);
    };
    for (size_t i = 1; i < motions.size(); ++i) {
        const Motion& m = motions[i];
        if (m.kind != Motion::Feed || !moves(i) || std::fabs(m.z - motions[i - 1].z) > 1e-9) {
            continue; // a rapid, a plunge or a step of no length
        }
        size_t n = i + 1;
        while (n < motions.size() && !moves(n)) {
            ++n;
        }
        const bool cutson = n < motions.size() && motions[n].kind == Motion::Feed &&
                            std::fabs(motions[n].z - m.z) <= 1e-9;
        int object = -1;
        for (size_t k = 0; k < ends.size(); ++k) {
            if (std::fabs(ends[k].first - m.x) <= near && std::fabs(ends[k].second - m.y) <= near) {
                object = int(k);
            }
        }
        SCOPED_TRACE(m.line);
        if (!cutson) {
            ++count.corners;
            EXPECT_TRUE(m.exact) << "a cut before a rapid, a change of depth or the end is "
                                    "blended";
        } else if (object < 0) {
            ++count.inside;
            EXPECT_FALSE(m.exact) << "a step inside a parabola in exact stop";
        } else {
            if (size_t(object) + 1 >= job.objects.size()) {
                ADD_FAILURE() << "a cut on after the last object";
                continue;
            }
            const size_t k = size_t(object);
            const double turn = std::fabs(fold(job.startdirection[k + 1] - job.enddirection[k]));
            if (turn > BlendTolerance) {
                ++count.corners;
                EXPECT_TRUE(m.exact) << "a corner of " << turn << " degrees blended";
            } else if (job.objects[k].depth == job.objects[k + 1].depth) {
                ++count.blended;
                EXPECT_FALSE(m.exact) << "a tangent join (" << turn << " degrees) in exact stop";
            }
        }
    }
    return count;
}

GCodeSettings settingsOf(int i) {
    GCodeSettings s;
    s.metric = i % 2 == 0;
    s.issuelinenumbers = (i / 2) % 2 == 0;
    s.shortgwords = (i / 4) % 2;
    s.invertxy = i % 3 == 0 ? 1 : 0;
    s.issuefeedrate = i % 5 != 0 ? 1 : 0;
    s.feedsameline = i % 5 == 2 || i % 5 == 4;
    s.rapidrate = 500.0;
    s.cuttingrate = 300.0;
    s.downcutrate = 100.0;
    s.clearance = 0.5;
    s.zoriginsurface = i % 7 < 3 ? 1 : 0;
    return s;
}

std::vector<RoutRecord> readScript(const std::string& path) {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadRoutScriptLines(path, lines)) << path;
    return ParseRoutLines(lines);
}

void runJobs(bool lathe, unsigned seed, int count) {
    std::vector<Job> jobs;
    std::vector<std::vector<RoutRecord>> scripts;
    scripts.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        jobs.push_back(JobMaker(seed + unsigned(i), lathe).make());
    }
    ModeCount total;
    gcodecheck::runRs274Cases(
        count,
        [&](int i, const std::string& folder) {
            const Job& job = jobs[size_t(i)];
            const int32_t n = int32_t(job.objects.size());
            const std::vector<int32_t> flags =
                ComputeBlendFlags(job.objects.data(), n, BlendTolerance);
            const std::string script = folder + "/job.rs";
            const std::string gcode = folder + "/job.nc";
            const GCodeSettings s = settingsOf(i);
            if (lathe) {
                EXPECT_TRUE(WriteLatheRoutScriptFile(script, job.objects.data(), n, flags,
                                                     LatheScriptSettings{})
                                .ok());
                scripts[size_t(i)] = readScript(script);
                EXPECT_TRUE(WriteLatheGCodeFile(gcode, scripts[size_t(i)], s).ok());
                return gcodecheck::latheCopy(gcode, s.issuefeedrate == 1);
            }
            EXPECT_TRUE(WriteMillingRoutScriptFile(script, job.objects.data(), n, flags,
                                                   routtest::settings(0.4, 0.8, 0.3))
                            .ok());
            scripts[size_t(i)] = readScript(script);
            EXPECT_TRUE(WriteMillingGCodeFile(gcode, scripts[size_t(i)], s).ok());
            return s.issuefeedrate == 1 ? gcode : gcodecheck::copyWithFeedWord(gcode);
        },
        [&](int i, const gcodecheck::Rs274Run& run) {
            SCOPED_TRACE("job " + std::to_string(i) + " of seed " + std::to_string(seed));
            EXPECT_TRUE(run.accepted) << run.errors;
            const GCodeSettings s = settingsOf(i);
            const gcodecheck::Report report =
                lathe ? gcodecheck::compareLathe(run, scripts[size_t(i)], s, s.issuefeedrate == 1)
                      : gcodecheck::compare(run, scripts[size_t(i)], s, s.issuefeedrate == 1);
            EXPECT_TRUE(report.faults.empty()) << report.text();
            const ModeCount c = expectCornersStopExactly(motionsOf(run, lathe, s.invertxy == 1),
                                                         jobs[size_t(i)], s);
            total.corners += c.corners;
            total.blended += c.blended;
            total.inside += c.inside;
            return !testing::Test::HasFatalFailure();
        });
    // Enough of each kind for the walk to mean something.
    EXPECT_GT(total.corners, count);
    EXPECT_GT(total.blended, count / 2);
    EXPECT_GT(total.inside, count);
}

} // namespace

TEST(PathModes, MillingCornersAfterChainsAndParabolasStopExactly) {
    SKIP_WITHOUT_RS274();
    runJobs(false, 6100, 60);
}

TEST(PathModes, LatheCornersAfterChainsAndParabolasStopExactly) {
    SKIP_WITHOUT_RS274();
    runJobs(true, 6200, 40);
}
