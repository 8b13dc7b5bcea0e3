// The relative (G91) runs of both translators against the rout objects they come from: seeded
// chains of lines, arcs (their stored ends a few units off their circle, arcs of a unit or so,
// circles a few steps short of a turn), plain and turned parabolas, drill points, small gaps,
// and for the lathe travels and keep-out objects, closed on their start or left open, in
// millimetres and inches, near the origin and 1.5e9 units out, the axes exchanged in some. The
// words added up as a machine adds them must leave the tool, at the end of every relative run,
// where the rout walk takes it on from (within half of the last printed digit, however long the
// run and however many levels a closed chain is replayed), and rs274 must end the program there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cnc/blendflags.h"
#include "cnc/lathegcode.h"
#include "cnc/millgcode.h"
#include "cnc/millroutscript.h"
#include "cnc/routpoints.h"
#include "cnc/routwalk.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/routfixture.h"

using namespace routtest;

namespace {

const double Pi_ = 3.14159265359;

// One object starting at `at`, of a kind drawn at random; `lathe` adds travels and keep-outs.
ObjectRecord objectFrom(std::mt19937& rng, const RoutPoint& at, bool lathe) {
    auto in = [&rng](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
    const double depth = 1.3;
    switch (in(0, lathe ? 9 : 8)) {
    case 0:
        return line(at.x, at.y, at.x + in(-3000, 3000), at.y + in(-3000, 3000), depth);
    case 1:
    case 2:
    case 3:
    case 4: {
        // 1: ordinary, 2: its centre and stored end some units off, 3: a unit or so (equal
        // angles too), 4: a few angle steps short of a whole turn.
        const int kind = int(rng() % 4) + 1;
        const int32_t radius = kind == 3 ? in(1, 40) : in(300, 30000);
        const int32_t a1 = in(-1296000, 1296000);
        int32_t sweep = kind == 3   ? in(0, 20000)
                        : kind == 4 ? 1296000 - in(0, 30)
                                    : in(3600, 1200000);
        sweep = rng() % 2 == 0 ? sweep : -sweep;
        const int off = kind == 2 ? 12 : 0;
        const double t1 = a1 / 3600.0 * Pi_ / 180.0, t2 = (a1 + sweep) / 3600.0 * Pi_ / 180.0;
        const int32_t cx = int32_t(std::lround(at.x - radius * std::cos(t1))) + in(-off, off);
        const int32_t cy = int32_t(std::lround(at.y - radius * std::sin(t1))) + in(-off, off);
        return arc(cx, cy, radius, a1, a1 + sweep, at.x, at.y,
                   int32_t(std::lround(cx + radius * std::cos(t2))) + in(-off, off),
                   int32_t(std::lround(cy + radius * std::sin(t2))) + in(-off, off), depth);
    }
    case 5:
    case 6: {
        // y = a u² + b u over u = 0 .. w in its own frame, in whole units; plain, moved to start
        // at `at`, or turned and moved so that its placed start is `at`.
        const int32_t w = in(150, 4000) * (rng() % 2 == 0 ? 1 : -1);
        const double a = in(-1000, 1000) * 1e-6;
        const double b = in(-2000, 2000) * 1e-3;
        const int32_t x1 = in(-50000, 50000), y1 = in(-50000, 50000);
        auto y = [&](int32_t u) { return y1 + int32_t(std::lround((a * u + b) * u)); };
        if (rng() % 2 == 0) {
            const int32_t dx = at.x - x1, dy = at.y - y1;
            return parabola(at.x, at.y, x1 + w / 2 + dx, y(w / 2) + dy, x1 + w + dx, y(w) + dy, 0.0,
                            0.0, 0.0, depth);
        }
        ObjectRecord turned = rotatedParabola(x1, y1, x1 + w / 2, y(w / 2), x1 + w, y(w), 0.0, 0.0,
                                              0.0, in(0, 1295999), 0, 0, depth);
        const RoutPoint start = RoutStart(turned);
        turned.angle1 = at.x - start.x;
        turned.angle2 = at.y - start.y;
        return turned;
    }
    case 7:
        return point(at.x, at.y, depth);
    case 8: {
        // A gap short enough to bridge.
        const int32_t gx = in(-600, 600), gy = in(-600, 600);
        return line(at.x + gx, at.y + gy, at.x + gx + in(-3000, 3000), at.y + gy + in(-3000, 3000),
                    depth);
    }
    default:
        return line(at.x, at.y, at.x + in(-3000, 3000), at.y + in(-3000, 3000),
                    rng() % 2 == 0 ? 0.0 : -1000000.0);
    }
}

// Where the tool stands after each record, as the rout walk has it: a move's point; an arc's end
// on its circle, from which a straight takes it on to its stored end; every other object's end;
// a connector's or that straight's displacement added.
std::vector<RoutPoint> walkPositions(const std::vector<RoutRecord>& records,
                                     const std::vector<ObjectRecord>& objects) {
    std::vector<RoutPoint> at;
    RoutPoint p;
    for (const RoutRecord& r : records) {
        if (r.kind == RoutKind::Move) {
            p = {r.first, r.second};
        } else if (r.source < 0) {
            p = {p.x + r.first, p.y + r.second};
        } else if (r.kind == RoutKind::Arc) {
            const ObjectRecord& o = objects[size_t(r.source)];
            const ArcEndOffset end = ArcEndFromCentre(o.radius, o.angle2);
            p = o.angle1 == o.angle2 ? RoutPoint{o.x1, o.y1}
                                     : RoutPoint{int32_t(o.x3 + end.x), int32_t(o.y3 + end.y)};
        } else {
            p = RoutEnd(objects[size_t(r.source)]);
        }
        at.push_back(p);
    }
    return at;
}

} // namespace

TEST(RelativeRuns, EveryRunEndsWhereTheWalkTakesTheToolOn) {
    SKIP_WITHOUT_RS274();
    for (int lathe = 0; lathe < 2; ++lathe) {
        for (unsigned seed = 0; seed < 8; ++seed) {
            SCOPED_TRACE((lathe == 1 ? "lathe, seed " : "milling, seed ") + std::to_string(seed));
            std::mt19937 rng(seed + 100 * unsigned(lathe));
            const bool far = seed % 4 == 3;
            const RoutPoint first{int32_t(rng() % 2000000) - 1000000 + (far ? 1500000000 : 0),
                                  int32_t(rng() % 2000000) - 1000000 - (far ? 1400000000 : 0)};
            std::vector<ObjectRecord> objects;
            RoutPoint at = first;
            while (objects.size() < 40) {
                objects.push_back(objectFrom(rng, at, lathe == 1));
                at = RoutEnd(objects.back());
            }
            if (seed % 2 == 0) {
                objects.push_back(line(at.x, at.y, first.x, first.y, 1.3));
            }
            RoutWalkSettings walk;
            if (lathe == 1) {
                walk.mode = RoutWalkMode::LatheScript;
                walk.bridgegap = 900.0;
            } else {
                // Four levels of 0.4 cm down to 1.3 cm, a closed chain replayed without a move.
                ASSERT_TRUE(MillingWalkSettings(settings(0.4, 1.3, 0.4), walk));
            }
            const std::vector<int32_t> flags =
                ComputeBlendFlags(objects.data(), int32_t(objects.size()), 0.5);
            std::vector<RoutRecord> records;
            const RoutWalkResult walked =
                WalkRoutSequence(objects.data(), int32_t(objects.size()), flags.data(), walk,
                                 [&records](const RoutRecord& r) {
                                     records.push_back(r);
                                     return true;
                                 });
            ASSERT_EQ(int(walked.status), int(RoutWalkStatus::Done));
            const std::vector<RoutPoint> walkat = walkPositions(records, objects);

            GCodeSettings s;
            s.metric = seed % 2 == 0;
            s.invertxy = seed % 3 == 0 ? 1 : 0;
            s.clearance = 0.5;
            const std::string text =
                lathe == 1 ? LatheGCodeText(records, s) : MillingGCodeText(records, s);
            // The run ends the walk has: the record before each move after a cut, and the last.
            std::vector<RoutPoint> ends;
            bool cut = false;
            for (size_t k = 0; k < records.size(); ++k) {
                const RoutRecord& r = records[k];
                if (r.kind == RoutKind::Move) {
                    if (cut) {
                        ends.push_back(walkat[k - 1]);
                    }
                    cut = false;
                } else if (r.kind != RoutKind::Arc || r.args[1] != r.args[2]) {
                    cut = true;
                }
            }
            if (cut) {
                ends.push_back(walkat.back());
            }
            // The words' run ends: the position at each G90 after a relative run.
            std::vector<std::pair<int64_t, int64_t>> printed;
            bool relative = false;
            const std::vector<gcodecheck::WordPosition> words =
                gcodecheck::wordPositions(text, lathe == 1 ? "XZ" : "XY");
            size_t w = 0;
            int64_t px = 0, py = 0;
            for (std::string line : gcodecheck::linesOf(text)) {
                if (line == "G90" || line == "G91" || line.find(" G90") != std::string::npos ||
                    line.find(" G91") != std::string::npos) {
                    const bool now = line.find("G91") != std::string::npos;
                    if (relative && !now) {
                        printed.push_back({px, py});
                    }
                    relative = now;
                    continue;
                }
                if (w < words.size() && line.find(words[w].line) != std::string::npos) {
                    // The drawing's x and y: milling X Y, lathe Z X, exchanged with the axes.
                    px = lathe == 1 ? words[w].at[1] : words[w].at[0];
                    py = lathe == 1 ? words[w].at[0] : words[w].at[1];
                    if (s.invertxy == 1) {
                        std::swap(px, py);
                    }
                    ++w;
                }
            }
            ASSERT_EQ(printed.size(), ends.size()) << text;
            const double unit = s.cmperunit * (s.metric ? 10.0 : 1.0 / 2.54) * 1e6; // millionths
            for (size_t k = 0; k < ends.size(); ++k) {
                EXPECT_NEAR(double(printed[k].first), ends[k].x * unit, 0.5) << "run " << k;
                EXPECT_NEAR(double(printed[k].second), ends[k].y * unit, 0.5) << "run " << k;
            }

            // The controller's last position in the plane, to its four decimals: the milling
            // program's closing lift, the lathe's last feed.
            std::ofstream("runs.nc", std::ios::binary) << text;
            const gcodecheck::Rs274Run run =
                gcodecheck::runRs274(lathe == 1 ? gcodecheck::latheCopy("runs.nc", false)
                                                : gcodecheck::copyWithFeedWord("runs.nc"));
            ASSERT_TRUE(run.accepted) << run.errors;
            const auto last = std::find_if(
                run.calls.rbegin(), run.calls.rend(), [](const gcodecheck::Canon& call) {
                    return call.name == "STRAIGHT_FEED" || call.name == "STRAIGHT_TRAVERSE" ||
                           call.name == "ARC_FEED";
                });
            ASSERT_NE(last, run.calls.rend());
            const RoutPoint& end = walkat.back();
            // The machine's first and second axis: milling X and Y, lathe Z and X.
            const double one = (s.invertxy == 1 ? end.y : end.x) * unit * 1e-6;
            const double two = (s.invertxy == 1 ? end.x : end.y) * unit * 1e-6;
            // Milling calls give X, Y; the lathe's straights X, Y, Z and its arcs Z, X first.
            const bool arcfirst = lathe == 0 || last->name == "ARC_FEED";
            EXPECT_NEAR(last->num(arcfirst ? 0 : 2), one, 0.00006) << last->line;
            EXPECT_NEAR(last->num(arcfirst ? 1 : 0), two, 0.00006) << last->line;
        }
    }
}
