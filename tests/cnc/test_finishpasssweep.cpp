// Seeded milling jobs through Machine > Export and rs274, checked level by level: lines in
// closed and open chains, tabbed lines, bridged gaps, zig-zag strokes and drill points, each
// object at its own depth (shallower or deeper than the finish depth), on every material with the
// depths per pass linked or typed, in cm and in inches, with and without peck drilling. Wherever
// the tool passes, a level down to the finish depth may take no more fresh material than the
// roughing pass, a level below it no more than the finishing pass (linked: never more than the
// material's roughing pass); every object ends at its own depth and no deeper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "model/unitconv.h"
#include "settings/C_select.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/milldocumentfixture.h"
#include "tests/cnc/routfixture.h"
#include "tests/model/documentfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

namespace {

constexpr double UnitsPerMm = 566.929133858;

struct Job {
    unsigned seed = 0;
    bool metric = true;
    int materialcode = 1;
    bool roughlinked = true;
    double rough = 0.4; // typed, cm
    bool finishlinked = true;
    double finish = 0.4; // typed, cm
    double finishdepth = 0.4;
    bool peck = false;
    std::vector<ObjectRecord> objects;
    std::string text;
};

// A line or a drill point, with its depth.
struct Drawn {
    double x1, y1, x2, y2; // mm
    double depthmm;
};

Job makeJob(unsigned seed) {
    std::mt19937 rng(seed);
    const auto whole = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const auto depth = [&] { return whole(5, 160) / 100.0; };
    Job job;
    job.seed = seed;
    job.metric = whole(0, 1) == 1;
    job.materialcode = whole(1, 5);
    job.roughlinked = whole(0, 2) != 0;
    job.rough = whole(5, 60) / 100.0;
    job.finishlinked = whole(0, 2) != 0;
    job.finish = whole(5, 60) / 100.0;
    // Not below the roughing depth per pass the panel compares it with (0.4 cm when linked).
    const double low = job.roughlinked ? 0.4 : job.rough;
    job.finishdepth = std::max(low, whole(10, 120) / 100.0);
    job.peck = whole(0, 1) == 1;
    const int groups = whole(3, 6);
    for (int g = 0; g < groups; ++g) {
        // Each group in a cell of its own, far beyond the bridged gap from the others.
        const int32_t cx = 20000 + 12000 * (g % 3), cy = 20000 + 12000 * (g / 3);
        const int32_t s = 2000 * whole(1, 4);
        auto& o = job.objects;
        switch (whole(0, 5)) {
        case 0: { // a closed square, its sides at one depth or each its own
            const bool each = whole(0, 1) == 1;
            const double d = depth();
            const int32_t xs[] = {cx, cx + s, cx + s, cx, cx}, ys[] = {cy, cy, cy + s, cy + s, cy};
            for (int k = 0; k < 4; ++k) {
                o.push_back(routtest::line(xs[k], ys[k], xs[k + 1], ys[k + 1], each ? depth() : d));
            }
            break;
        }
        case 1: // an open L, its second arm beyond a gap short enough to bridge
            o.push_back(routtest::line(cx, cy, cx + s, cy, depth()));
            o.push_back(routtest::line(cx + s, cy + 500, cx + s, cy + s, depth()));
            break;
        case 2: { // a line with a tab: the middle stretch shallower; within its cell
            const int32_t s = 1000 * whole(1, 4);
            const double d = depth();
            const double tab = std::max(0.02, d - whole(1, 80) / 100.0);
            o.push_back(routtest::line(cx, cy, cx + s, cy, d));
            o.push_back(routtest::line(cx + s, cy, cx + s + 1500, cy, tab));
            o.push_back(routtest::line(cx + s + 1500, cy, cx + 2 * s + 1500, cy, d));
            break;
        }
        case 3: // a drill point alone
            o.push_back(routtest::point(cx, cy, depth()));
            break;
        case 4: { // a zig-zag pocket's strokes and links at one depth
            const double d = depth();
            for (int k = 0; k < 3; ++k) {
                const int32_t y = cy + 1000 * k;
                const int32_t from = k % 2 == 0 ? cx : cx + s, to = k % 2 == 0 ? cx + s : cx;
                o.push_back(routtest::line(from, y, to, y, d));
                if (k < 2) {
                    o.push_back(routtest::line(to, y, to, y + 1000, d));
                }
            }
            break;
        }
        default: { // an open chain with a drill point at its corner
            o.push_back(routtest::line(cx, cy, cx + s, cy, depth()));
            o.push_back(routtest::point(cx + s, cy, depth()));
            o.push_back(routtest::line(cx + s, cy, cx + s, cy + s, depth()));
            break;
        }
        }
    }
    char text[200];
    std::snprintf(text, sizeof text,
                  "seed %u: %s material %d rough %s %.2f finish %s %.2f finish depth %.2f%s", seed,
                  job.metric ? "cm" : "in", job.materialcode, job.roughlinked ? "linked" : "typed",
                  job.rough, job.finishlinked ? "linked" : "typed", job.finish, job.finishdepth,
                  job.peck ? " peck" : "");
    job.text = text;
    return job;
}

// The depths per pass the export must keep to, in mm: roughing, then finishing.
void passesOf(const Job& job, double& roughmm, double& finishmm) {
    const double linked[4] = {0.4, 0.2, 2.54, 6.0};
    const int index = job.materialcode == 1   ? 0
                      : job.materialcode == 3 ? 2
                      : job.materialcode == 4 ? 3
                                              : 1;
    const double rough = job.roughlinked ? linked[index] : job.rough;
    const double finish = job.finishlinked ? std::min(0.4, rough) : job.finish;
    // A step is the depth truncated to whole units, plus one.
    roughmm = (std::trunc(rough * 10.0 * UnitsPerMm) + 1.0) / UnitsPerMm;
    finishmm = (std::trunc(finish * 10.0 * UnitsPerMm) + 1.0) / UnitsPerMm;
}

class FinishPassSweep : public milldocumenttest::MillDocumentTest {
protected:
    // The job drawn, routed in order and exported with its settings into `name`.rs and .nc.
    static std::string exportJob(const Job& job, const std::string& name) {
        routeAnew(job.objects);
        unitconv.metric = job.metric;
        unitconv.imperial = !job.metric;
        designattr.materialcode = job.materialcode;
        const double linked[4] = {0.4, 0.2, 2.54, 6.0};
        f().linkedtomaterial[0] = job.roughlinked;
        if (job.roughlinked) {
            f().depthofsinglecut = 0.4;
            std::copy(std::begin(linked), std::end(linked), f().materialsinglecut);
        } else {
            f().depthofsinglecut = job.rough;
            std::fill(std::begin(f().materialsinglecut), std::end(f().materialsinglecut),
                      job.rough);
        }
        f().linkedtomaterial[2] = job.finishlinked;
        f().depthofsinglecutfinish = job.finishlinked ? 0.4 : job.finish;
        f().linkedtomaterial[3] = false;
        f().depthofcutfinish = job.finishdepth;
        f().peckdrilling = job.peck;
        exportForMilling(name);
        return name + ".nc";
    }
};

// The deepest cut so far at points along the tool's path, keyed by the point in 0.01 mm.
using DepthMap = std::map<std::pair<int64_t, int64_t>, double>;

std::pair<int64_t, int64_t> keyOf(double x, double y) {
    return {std::llround(x * 100.0), std::llround(y * 100.0)};
}

// Every feed of the run followed point by point: the fresh material each takes below what was
// cut there before, against the roughing pass for a cut down to the finish depth and the
// finishing pass for a cut below it; the faults found, and the deepest cut at each point.
std::vector<std::string> followLevels(const gcodecheck::Rs274Run& run, double zsurface,
                                      double finishdepthmm, double roughmm, double finishmm,
                                      double slack, DepthMap& deepest) {
    std::vector<std::string> faults;
    double x = 0.0, y = 0.0;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name != "STRAIGHT_FEED" && c.name != "STRAIGHT_TRAVERSE") {
            continue;
        }
        const double nx = c.num(0), ny = c.num(1), depth = zsurface - c.num(2);
        if (c.name == "STRAIGHT_FEED" && depth > slack) {
            const double length = std::hypot(nx - x, ny - y);
            // An even count, so that a line's middle is among the points.
            const int samples = 2 * std::max(1, int(std::ceil(length / 0.5)));
            for (int i = length > 0.0005 ? 0 : samples; i <= samples; ++i) {
                const double px = x + (nx - x) * i / samples, py = y + (ny - y) * i / samples;
                double& cut = deepest[keyOf(px, py)];
                // Roughing levels stop at the finish depth unless the roughing pass is deeper
                // than it (its first level then cuts to the object's depth at once).
                const bool finishing =
                    roughmm <= finishdepthmm + slack && depth > finishdepthmm + slack;
                const double fresh = depth - cut;
                if (fresh > (finishing ? finishmm : roughmm) + slack && faults.size() < 5) {
                    char text[200];
                    std::snprintf(text, sizeof text,
                                  "%s level at %.4f mm takes %.4f mm below %.4f mm at (%.3f, "
                                  "%.3f): %s",
                                  finishing ? "a finishing" : "a roughing", depth, fresh, cut, px,
                                  py, c.line.c_str());
                    faults.push_back(text);
                }
                cut = std::max(cut, depth);
            }
        }
        x = nx, y = ny;
    }
    return faults;
}

TEST_F(FinishPassSweep, NoLevelTakesMoreThanItsPassAndEveryObjectEndsAtItsDepth) {
    SKIP_WITHOUT_RS274();
    const int count = 48;
    std::vector<Job> jobs;
    for (int i = 0; i < count; ++i) {
        jobs.push_back(makeJob(unsigned(4101 + i)));
    }
    gcodecheck::runRs274Cases(
        count,
        [&](int i, const std::string& folder) {
            return exportJob(jobs[size_t(i)], folder + "/finish" + std::to_string(i));
        },
        [&](int i, const gcodecheck::Rs274Run& accepted) {
            const Job& job = jobs[size_t(i)];
            SCOPED_TRACE(job.text);
            EXPECT_TRUE(accepted.accepted) << accepted.errors;
            const gcodecheck::Rs274Run run =
                job.metric ? accepted : gcodecheck::inMillimetres(accepted);
            double roughmm = 0.0, finishmm = 0.0;
            passesOf(job, roughmm, finishmm);
            // Z zero at the clearance height: the surface lies the clearance below it.
            const double zsurface = f().zoriginsurface != 0 ? 0.0 : -5.0;
            const double finishdepthmm =
                std::round(job.finishdepth * 10.0 * UnitsPerMm) / UnitsPerMm;
            // Whole machine units (0.0018 mm) and rs274's inch decimals (0.0025 mm).
            const double slack = job.metric ? 0.003 : 0.0051;
            DepthMap deepest;
            const std::vector<std::string> faults =
                followLevels(run, zsurface, finishdepthmm, roughmm, finishmm, slack, deepest);
            for (const std::string& fault : faults) {
                ADD_FAILURE() << fault;
            }
            // Each object at its own depth, in the middle of a line (away from its neighbours'
            // depths) and at a drill point standing alone or in a chain.
            for (const ObjectRecord& o : job.objects) {
                const double mx = (o.x1 + o.x2) / 2.0 / UnitsPerMm;
                const double my = (o.y1 + o.y2) / 2.0 / UnitsPerMm;
                const double want = std::round(o.depth * 10.0 * UnitsPerMm) / UnitsPerMm;
                double found = -1.0;
                for (const auto& [key, cut] : deepest) {
                    if (std::hypot(key.first / 100.0 - mx, key.second / 100.0 - my) < 0.03) {
                        found = std::max(found, cut);
                    }
                }
                // A point in a chain lies on lines' ends too, which may be deeper.
                const bool onaline = std::any_of(
                    job.objects.begin(), job.objects.end(), [&o](const ObjectRecord& l) {
                        return l.objtype == ObjLine &&
                               ((l.x1 == o.x1 && l.y1 == o.y1) || (l.x2 == o.x1 && l.y2 == o.y1));
                    });
                if (o.objtype == ObjPoint && onaline && found > want) {
                    continue;
                }
                EXPECT_NEAR(found, want, slack)
                    << "object at (" << mx << ", " << my << ") mm of depth " << o.depth << " cm";
            }
            return !HasFailure();
        });
}

} // namespace
