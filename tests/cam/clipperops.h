// Clipper (libpolyclipping, tests only) as a geometric oracle: the boolean operation the pocket
// tests take of closed outlines and swept tool areas, a closed chain of lines and arcs as a
// polygon, and how wide a region is.
#pragma once

#ifdef MIVELTA_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/objectrecord.h"

namespace clipperops {

// `a` `type` `b` (union, difference, intersection), both closed and filled non-zero.
inline ClipperLib::Paths clip(const ClipperLib::Paths& a, const ClipperLib::Paths& b,
                              ClipperLib::ClipType type) {
    ClipperLib::Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

// A point in machine units.
struct Pt {
    double x, y;
};

// A line or arc from its first end to its second, arcs within a quarter unit.
inline std::vector<Pt> flatten(const ObjectRecord& o) {
    if (o.objtype != ObjCircle) {
        return {{double(o.x1), double(o.y1)}, {double(o.x2), double(o.y2)}};
    }
    constexpr double Pi = 3.14159265358979323846;
    std::vector<Pt> out;
    const double a1 = o.angle1 / 3600.0 * Pi / 180.0, a2 = o.angle2 / 3600.0 * Pi / 180.0;
    const double step =
        2.0 * std::acos(std::max(0.0, 1.0 - 0.25 / std::max(1.0, double(o.radius))));
    const int n = std::max(2, int(std::ceil(std::fabs(a2 - a1) / step)));
    for (int k = 0; k <= n; ++k) {
        const double a = a1 + (a2 - a1) * k / n;
        out.push_back({o.x3 + o.radius * std::cos(a), o.y3 + o.radius * std::sin(a)});
    }
    return out;
}

// A closed chain of lines and arcs in order (each either way round) as one counter-clockwise
// polygon, `scale` Clipper units a machine unit.
inline ClipperLib::Path closedPath(const std::vector<ObjectRecord>& chain, double scale) {
    ClipperLib::Path p;
    Pt at{0, 0};
    bool first = true;
    for (const ObjectRecord& o : chain) {
        std::vector<Pt> pts = flatten(o);
        if (!first && std::hypot(pts.back().x - at.x, pts.back().y - at.y) <
                          std::hypot(pts.front().x - at.x, pts.front().y - at.y)) {
            std::reverse(pts.begin(), pts.end());
        }
        if (first && chain.size() > 1) {
            // The first object runs away from the last one's nearer end.
            const ObjectRecord& l = chain.back();
            const Pt e1{double(l.x1), double(l.y1)}, e2{double(l.x2), double(l.y2)};
            auto near = [&](Pt q) {
                return std::min(std::hypot(q.x - e1.x, q.y - e1.y),
                                std::hypot(q.x - e2.x, q.y - e2.y));
            };
            if (near(pts.back()) < near(pts.front())) {
                std::reverse(pts.begin(), pts.end());
            }
        }
        first = false;
        for (const Pt& q : pts) {
            p.push_back(ClipperLib::IntPoint(ClipperLib::cInt(std::llround(q.x * scale)),
                                             ClipperLib::cInt(std::llround(q.y * scale))));
        }
        at = pts.back();
    }
    if (!ClipperLib::Orientation(p)) {
        ClipperLib::ReversePath(p);
    }
    return p;
}

// How far into `region` a disc fits (machine units, up to 20000), by halving; `scale` Clipper
// units a machine unit.
inline double inscribed(const ClipperLib::Paths& region, double scale) {
    double lo = 0.0, hi = 20000.0;
    for (int k = 0; k < 20; ++k) {
        const double m = (lo + hi) / 2;
        // Mitred: a round inward offset of a ragged patch takes the clipper minutes.
        ClipperLib::ClipperOffset co(2.0, 0.25 * scale);
        co.AddPaths(region, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths inner;
        co.Execute(inner, -m * scale);
        (inner.empty() ? hi : lo) = m;
    }
    return lo;
}

} // namespace clipperops
#endif
