// Where a rout object starts and ends as the exports see it, and the centimetre-to-machine-unit
// conversion of the milling script. Shared by the blend flags and the rout-script walk, so both
// compare the same points.
#pragma once

#include <cstdint>

#include "model/objectrecord.h"

struct RoutPoint {
    int32_t x = 0;
    int32_t y = 0;
};

inline bool operator==(const RoutPoint& a, const RoutPoint& b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const RoutPoint& a, const RoutPoint& b) {
    return !(a == b);
}

// A local point of a rotated parabola placed in the drawing: turned by `radius`/3600 degrees
// about the local origin, moved by (`angle1`, `angle2`), each coordinate rounded half away from
// zero. False when a coordinate does not fit int32 (the point is then clamped).
bool PlaceRotatedPoint(const ObjectRecord& object, int32_t x, int32_t y, RoutPoint& placed);

// (x1, y1) and (x2, y2), placed for a rotated parabola; a point object has its position in both.
// False when a placed coordinate does not fit int32.
bool RoutStart(const ObjectRecord& object, RoutPoint& start);
bool RoutEnd(const ObjectRecord& object, RoutPoint& end);
RoutPoint RoutStart(const ObjectRecord& object);
RoutPoint RoutEnd(const ObjectRecord& object);

// Where an arc leaves the tool, seen from its centre: radius × (cos, sin) of the end angle
// (1/3600 degree), each rounded half away from zero to whole units. The G-code ends an arc there
// and the rout walk takes the tool on from there, so the two never part.
struct ArcEndOffset {
    int64_t x = 0;
    int64_t y = 0;
};
ArcEndOffset ArcEndFromCentre(int32_t radius, int32_t endangle);

// Whether an arc's stored start, (sx, sy) units from its centre, lies more than 2 units off its
// circle of `radius`: further than the rounding of a start, a centre and a radius to whole units
// leaves it (a damaged or older project's arc). Cut from there, the arc would be a spiral whose
// radii at its two ends differ by that much, which a controller may refuse (rs274 does beyond
// 0.028 mm and 0.1 % of the radius) and which leaves the drawn arc; each translator first cuts
// straight onto the circle at the start angle's point (ArcEndFromCentre of the start angle).
bool ArcStartsOffItsCircle(int32_t sx, int32_t sy, int32_t radius);

// Where a circle (or an arc a sliver short of one) whose end lies whole units past its start is
// split to be cut in two halves about its centre, seen from its centre: the point halfway between
// its angles, rounded as its end is. Each translator cuts the first half to it and the second on
// to the end, so the tool ends where the rout walk takes it on from.
ArcEndOffset ArcHalfwayFromCentre(int32_t radius, int32_t startangle, int32_t endangle);

// A length in cm in machine units as the milling script takes it: cm × 14400 / 2.54, in that
// order (0.15875 cm is exactly 900).
inline double MillingUnitsOfCm(double cm) {
    return cm * 14400.0 / 2.54;
}
