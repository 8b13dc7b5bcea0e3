// What the rout-script tests share: builders for rout objects (depth in cm), the writer run into
// a string, and reading whole files, golden ones among them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/blendflags.h"
#include "cnc/millgcode.h"
#include "cnc/millroutscript.h"
#include "cnc/routscript.h"
#include "model/objectrecord.h"

namespace routtest {

inline ObjectRecord line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double depth = 0.4) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.depth = depth;
    return r;
}

inline ObjectRecord point(int32_t x, int32_t y, double depth = 0.4) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjPoint;
    r.x1 = r.x2 = x;
    r.y1 = r.y2 = y;
    r.depth = depth;
    return r;
}

// An arc of `radius` about (cx, cy) from angle a1 to a2 (1/3600 degree), its end points given.
inline ObjectRecord arc(int32_t cx, int32_t cy, int32_t radius, int32_t a1, int32_t a2, int32_t x1,
                        int32_t y1, int32_t x2, int32_t y2, double depth = 0.4) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = cx;
    r.y3 = cy;
    r.radius = radius;
    r.angle1 = a1;
    r.angle2 = a2;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.depth = depth;
    return r;
}

// A parabola y = a·x² + b·x + c through first (x1, y1), middle (x3, y3) and last (x2, y2).
inline ObjectRecord parabola(int32_t x1, int32_t y1, int32_t x3, int32_t y3, int32_t x2, int32_t y2,
                             double a, double b, double c, double depth = 0.4) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjSpline;
    r.x1 = x1;
    r.y1 = y1;
    r.x3 = x3;
    r.y3 = y3;
    r.x2 = x2;
    r.y2 = y2;
    r.coefa = a;
    r.coefb = b;
    r.coefc = c;
    r.depth = depth;
    return r;
}

// The same in its own frame, turned by `rotation` (1/3600 degree) and moved by (tx, ty).
inline ObjectRecord rotatedParabola(int32_t x1, int32_t y1, int32_t x3, int32_t y3, int32_t x2,
                                    int32_t y2, double a, double b, double c, int32_t rotation,
                                    int32_t tx, int32_t ty, double depth = 0.4) {
    ObjectRecord r = parabola(x1, y1, x3, y3, x2, y2, a, b, c, depth);
    r.objtype = ObjRotatedSpline;
    r.radius = rotation;
    r.angle1 = tx;
    r.angle2 = ty;
    return r;
}

// `count` seeded jobs of a line up to an arc, the arc and a line on from its end, the arc's
// stored start lying 8 to 22 units in or out off its circle, as a damaged or older project may
// hold it and the rout walk still takes it (each coordinate within 16 units and an angle step of
// its angle's point); radius 1,000 to 41,000 units, 30 to 300 degrees either way.
inline std::vector<std::vector<ObjectRecord>> offCircleArcJobs(unsigned seed, int count) {
    const double pi = 3.14159265359;
    std::mt19937 rng(seed);
    std::vector<std::vector<ObjectRecord>> jobs;
    while (int(jobs.size()) < count) {
        const int32_t radius = 1000 + int32_t(rng() % 40000);
        const int32_t a1 = int32_t(rng() % 1296000) - 648000;
        const int32_t sweep = int32_t(rng() % 972000 + 108000) * (rng() % 2 == 0 ? 1 : -1);
        const double off = (8.0 + double(rng() % 1400) / 100.0) * (rng() % 2 == 0 ? 1.0 : -1.0);
        const double t1 = a1 / 3600.0 * pi / 180.0, t2 = (a1 + sweep) / 3600.0 * pi / 180.0;
        const int32_t c = 60000;
        const int32_t x1 = int32_t(std::lround(c + (radius + off) * std::cos(t1)));
        const int32_t y1 = int32_t(std::lround(c + (radius + off) * std::sin(t1)));
        const double within = 16.0 + radius * pi / 648000.0;
        if (std::fabs(c + radius * std::cos(t1) - x1) > within ||
            std::fabs(c + radius * std::sin(t1) - y1) > within) {
            continue;
        }
        const int32_t x2 = int32_t(std::lround(c + radius * std::cos(t2)));
        const int32_t y2 = int32_t(std::lround(c + radius * std::sin(t2)));
        jobs.push_back({line(x1 - 3000, y1, x1, y1),
                        arc(c, c, radius, a1, a1 + sweep, x1, y1, x2, y2),
                        line(x2, y2, x2 + 3000, y2)});
    }
    return jobs;
}

// The rout script of each job as `write(path, records, count, flags)` writes it (a milling or a
// lathe writer), read back.
template <class Write>
std::vector<std::vector<RoutRecord>> scriptsOf(const std::vector<std::vector<ObjectRecord>>& jobs,
                                               Write write) {
    std::vector<std::vector<RoutRecord>> scripts;
    for (const std::vector<ObjectRecord>& job : jobs) {
        const std::vector<int32_t> flags = ComputeBlendFlags(job.data(), int32_t(job.size()), 0.5);
        EXPECT_TRUE(write("off.rs", job.data(), int32_t(job.size()), flags));
        std::vector<std::string> lines;
        EXPECT_TRUE(ReadRoutScriptLines("off.rs", lines));
        scripts.push_back(ParseRoutLines(lines));
    }
    return scripts;
}

// Millimetres and inches in turn, the axes exchanged in every third.
inline GCodeSettings alternatingSettings(int i) {
    GCodeSettings s;
    s.metric = i % 2 == 0;
    s.invertxy = i % 3 == 0 ? 1 : 0;
    return s;
}

inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string golden(const std::string& name) {
    return readWhole(std::string(MIVELTA_CNC_GOLDEN) + "/" + name);
}

// Settings in cm; the defaults are the program's.
inline MillingScriptSettings settings(double singlecut = 0.4, double finish = 0.4,
                                      double singlecutfinish = 0.4, double holdz = 0.15875,
                                      bool peck = false) {
    MillingScriptSettings s;
    s.depthofsinglecut = singlecut;
    s.depthofcutfinish = finish;
    s.depthofsinglecutfinish = singlecutfinish;
    s.holdzdistance = holdz;
    s.peckdrilling = peck;
    return s;
}

// The script of `routs` as the export writes it: blend flags with the default tolerance, then
// the writer into a file of the test's folder, read back whole.
inline std::string script(const std::vector<ObjectRecord>& routs, const MillingScriptSettings& s,
                          double tolerance = 0.5) {
    const std::vector<int32_t> flags =
        ComputeBlendFlags(routs.data(), int32_t(routs.size()), tolerance);
    const RoutScriptResult result =
        WriteMillingRoutScriptFile("out.rs", routs.data(), int32_t(routs.size()), flags, s);
    EXPECT_TRUE(result.ok()) << "status " << int(result.status) << " object " << result.object;
    return readWhole("out.rs");
}

// Lines joined with "\n" after each.
inline std::string lines(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& t : texts) {
        joined += t + "\n";
    }
    return joined;
}

} // namespace routtest
