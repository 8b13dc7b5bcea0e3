// What the routing benchmarks share: the closed contour they route (a regular polygon's corners
// and sides in machine units) and their floor, the records copied into the rout sequence.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/objectrecord.h"
#include "vcl/types.h"
#include "model/objectstore.h"
#include "model/unitconv.h"

namespace contourbench {

// The corners of a regular polygon of n sides around (250, 250) unzoomed pixels, radius 150
// pixels, in machine units, from its right-most corner on.
inline std::vector<TPoint> PolygonCorners(int32_t n) {
    const double scale = unitconv.pixtomach;
    std::vector<TPoint> corner(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / n;
        corner[size_t(i)] = TPoint{RoundHalfAway((250.0 + 150.0 * std::cos(a)) * scale),
                                   RoundHalfAway((250.0 + 150.0 * std::sin(a)) * scale)};
    }
    return corner;
}

// The corners of a regular polygon of n sides of radius `radius` machine units around
// (centre, centre), from its right-most corner on.
inline std::vector<TPoint> PolygonCornersAround(int32_t n, double centre, double radius) {
    std::vector<TPoint> out;
    for (int32_t i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / n;
        out.push_back(TPoint{RoundHalfAway(centre + radius * std::cos(a)),
                             RoundHalfAway(centre + radius * std::sin(a))});
    }
    return out;
}

// The drawing set back to `saved` alone, nothing routed.
inline void RestoreDrawing(const std::vector<ObjectRecord>& saved, int32_t& objnum,
                           int32_t& tracecnt) {
    std::copy(saved.begin(), saved.end(), ObjectArray);
    std::fill(RoutedFlagArray, RoutedFlagArray + ObjectCapacity, false);
    std::fill(RoutIndexArray, RoutIndexArray + ObjectCapacity, -1);
    objnum = int32_t(saved.size());
    tracecnt = 0;
}

// The polygon's side from corner i to the next, as a drawing line.
inline ObjectRecord PolygonSide(const std::vector<TPoint>& corner, size_t i) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = corner[i].x;
    r.y1 = corner[i].y;
    r.x2 = corner[(i + 1) % corner.size()].x;
    r.y2 = corner[(i + 1) % corner.size()].y;
    return r;
}

// The floor of the routing benchmarks: `n` records of `source` copied into the rout sequence
// with their flags and indexes in one pass; seconds per pass, timed over 0.2 s.
inline double RoutCopyFloorSeconds(const ObjectRecord* source, int32_t n) {
    using Clock = std::chrono::steady_clock;
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        for (int32_t k = 0; k < n; ++k) {
            RoutObjectArray[k] = source[k];
            RoutIndexArray[k] = k;
            RoutedFlagArray[k] = true;
        }
        benchmark::DoNotOptimize(RoutObjectArray);
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

} // namespace contourbench
