// Records of every curve kind in machine units for the intersection and splitting tests: arcs by
// centre, radius and angles in degrees, parabolas by their coefficients and x range, rotated
// parabolas by their own-frame coefficients, rotation and translation.
#pragma once

#include <cmath>
#include <cstdint>

#include "model/objectrecord.h"
#include "model/unitconv.h"
#include "tests/model/documentfixture.h"

namespace curvetest {

inline ObjectRecord line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return modeltest::lineRecord(x1, y1, x2, y2);
}

inline ObjectRecord point(int32_t x, int32_t y) {
    return modeltest::pointRecord(x, y);
}

// The arc about (cx, cy) from a1 to a2 degrees (a1 < a2), its ends at those angles, rounded.
inline ObjectRecord arc(int32_t cx, int32_t cy, int32_t radius, double a1, double a2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = cx;
    r.y3 = cy;
    r.radius = radius;
    r.angle1 = RoundHalfAway(a1 * 3600.0);
    r.angle2 = RoundHalfAway(a2 * 3600.0);
    r.x1 = RoundHalfAway(cx + radius * std::cos(a1 * Pi / 180.0));
    r.y1 = RoundHalfAway(cy + radius * std::sin(a1 * Pi / 180.0));
    r.x2 = RoundHalfAway(cx + radius * std::cos(a2 * Pi / 180.0));
    r.y2 = RoundHalfAway(cy + radius * std::sin(a2 * Pi / 180.0));
    return r;
}

// A full circle as the circle command stores it: angles 0 to a full turn, both ends right of the
// centre.
inline ObjectRecord circle(int32_t cx, int32_t cy, int32_t radius) {
    return arc(cx, cy, radius, 0.0, 360.0);
}

inline double curveAt(const ObjectRecord& p, double x) {
    return p.coefa * x * x + p.coefb * x + p.coefc;
}

// y = a·x² + b·x + c over [x1, x2], its ends and middle rounded onto the curve.
inline ObjectRecord parabola(double a, double b, double c, int32_t x1, int32_t x2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjSpline;
    r.coefa = a;
    r.coefb = b;
    r.coefc = c;
    r.x1 = x1;
    r.x2 = x2;
    r.x3 = RoundHalfAway((double(x1) + x2) / 2.0);
    r.y1 = RoundHalfAway(curveAt(r, x1));
    r.y2 = RoundHalfAway(curveAt(r, x2));
    r.y3 = RoundHalfAway(curveAt(r, r.x3));
    return r;
}

// The same in a parabola's own frame, turned by `rotation` (1/3600 degree) and moved to (tx, ty).
inline ObjectRecord rotated(double a, double b, double c, int32_t x1, int32_t x2, int32_t rotation,
                            int32_t tx, int32_t ty) {
    ObjectRecord r = parabola(a, b, c, x1, x2);
    r.objtype = ObjRotatedSpline;
    r.radius = rotation;
    r.angle1 = tx;
    r.angle2 = ty;
    return r;
}

} // namespace curvetest
