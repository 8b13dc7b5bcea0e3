// What the offset tests share: lines from machine-unit numbers, and arcs whose end points are
// computed from their angles and rounded as the drawing holds them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/objectrecord.h"
#include "model/unitconv.h"
#include "tests/model/documentfixture.h"

namespace camtest {

inline ObjectRecord line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return modeltest::lineRecord(x1, y1, x2, y2);
}

// The parabola `p` (plain, y = a x^2 + b x + c) as lines between its points every `step` units
// along x, each point rounded to the unit.
inline std::vector<ObjectRecord> parabolaLines(const ObjectRecord& p, int32_t step) {
    std::vector<ObjectRecord> out;
    auto y = [&p](double x) {
        return int32_t(std::lround(p.coefa * x * x + p.coefb * x + p.coefc));
    };
    for (int32_t x = p.x1; x < p.x2; x += step) {
        const int32_t next = std::min(x + step, p.x2);
        out.push_back(line(x, y(x), next, y(next)));
    }
    return out;
}

// An arc about (cx, cy) from angle a1 to a2 (record units, 1/3600 degree).
inline ObjectRecord arc(int32_t cx, int32_t cy, int32_t radius, int32_t a1, int32_t a2) {
    const double k = 3.14159265359 / 180.0 / 3600.0;
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = cx;
    r.y3 = cy;
    r.radius = radius;
    r.angle1 = a1;
    r.angle2 = a2;
    r.x1 = RoundHalfAway(cx + radius * std::cos(a1 * k));
    r.y1 = RoundHalfAway(cy + radius * std::sin(a1 * k));
    r.x2 = RoundHalfAway(cx + radius * std::cos(a2 * k));
    r.y2 = RoundHalfAway(cy + radius * std::sin(a2 * k));
    return r;
}

constexpr int32_t Deg = 3600;

} // namespace camtest
