// What the rout-script tests share: builders for rout objects (depth in cm), the writer run into
// a string, and reading whole files, golden ones among them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/blendflags.h"
#include "cnc/millroutscript.h"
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
