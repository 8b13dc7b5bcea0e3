// Long double measures of the drawing's curves for the editing tests: points of a parabola's own
// frame in the drawing, how far a point lies from a line, an arc's circle or a parabola, and
// whether the milling export takes an object as it is drawn.
#pragma once

#include <cmath>

#include "cnc/millroutscript.h"
#include "cnc/routwalk.h"
#include "model/objectrecord.h"

namespace curvecheck {

using LD = long double;
inline const LD Pi12 = 3.14159265359L; // the program's pi

struct P2 {
    LD x;
    LD y;
};

inline LD apart(P2 a, P2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The reflection of p in the infinite line through a and b.
inline P2 reflected(P2 p, P2 a, P2 b) {
    const LD dx = b.x - a.x;
    const LD dy = b.y - a.y;
    const LD t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    const P2 foot{a.x + t * dx, a.y + t * dy};
    return P2{2 * foot.x - p.x, 2 * foot.y - p.y};
}

// The reflection of p in the infinite line through a drawn line's ends.
inline P2 reflected(P2 p, const ObjectRecord& line) {
    return reflected(p, P2{LD(line.x1), LD(line.y1)}, P2{LD(line.x2), LD(line.y2)});
}

// Whether the milling export takes the object as it is drawn: an arc's stored ends must lie where
// its centre, radius and angles put them, or the cut would turn about another centre.
inline bool cutAsDrawn(const ObjectRecord& r) {
    RoutWalkSettings settings;
    return MillingWalkSettings(MillingScriptSettings{}, settings) &&
           RoutWalk(&r, 1, nullptr, settings).check().ok();
}

// A point of a parabola's own frame carried into the drawing.
inline P2 world(const ObjectRecord& r, LD x, LD y) {
    if (r.objtype != ObjRotatedSpline) {
        return P2{x, y};
    }
    const LD t = LD(r.radius) / 3600.0L * Pi12 / 180.0L;
    return P2{r.angle1 + x * std::cos(t) - y * std::sin(t),
              r.angle2 + x * std::sin(t) + y * std::cos(t)};
}

// How far a drawing point lies from a line, an arc's circle or a parabola (plain or rotated,
// measured in its own frame across the curve).
inline LD offCurve(const ObjectRecord& r, P2 q) {
    if (r.objtype == ObjCircle) {
        return std::fabs(std::hypot(q.x - r.x3, q.y - r.y3) - r.radius);
    }
    if (r.objtype == ObjLine) {
        const LD dx = LD(r.x2) - r.x1;
        const LD dy = LD(r.y2) - r.y1;
        return std::fabs((q.x - r.x1) * dy - (q.y - r.y1) * dx) / std::hypot(dx, dy);
    }
    LD x = q.x;
    LD y = q.y;
    if (r.objtype == ObjRotatedSpline) {
        const LD t = -LD(r.radius) / 3600.0L * Pi12 / 180.0L;
        const LD u = q.x - r.angle1;
        const LD v = q.y - r.angle2;
        x = u * std::cos(t) - v * std::sin(t);
        y = u * std::sin(t) + v * std::cos(t);
    }
    const LD f = r.coefa * x * x + r.coefb * x + r.coefc;
    const LD slope = 2 * r.coefa * x + r.coefb;
    return std::fabs(y - f) / std::sqrt(1 + slope * slope);
}

} // namespace curvecheck
