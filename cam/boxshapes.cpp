/*
 * Turns a box into a closed run of lines, each starting where the one before ended; the ellipse's
 * line count must stay in step with its two loops, which reserve by it.
 */
#include "cam/boxshapes.h"

#include "model/unitconv.h"

#include <cmath>

std::vector<BoxLine> RectangleLines(int32_t l, int32_t t, int32_t r, int32_t b) {
    return {{{l, t}, {r, t}}, {{r, t}, {r, b}}, {{r, b}, {l, b}}, {{l, b}, {l, t}}};
}

int64_t EllipseLineCount(int32_t left, int32_t right, int32_t step) {
    // Width 10 at step 5 gives 9 / 5 = 1 inner point, since x = 10 is the end itself, so 4 lines
    // in all.
    const int64_t width = int64_t(right) - left;
    // Steps at left + k step for k >= 1 while below right.
    const int64_t inside = width > 0 ? (width - 1) / step : 0;
    return 2 * (inside + 1);
}

std::vector<BoxLine> EllipseLines(int32_t l, int32_t t, int32_t r, int32_t b, int32_t step) {
    const double cx = (double(l) + r) / 2.0, cy = (double(t) + b) / 2.0;
    const double ha = (double(r) - l) / 2.0, hb = (double(b) - t) / 2.0;
    const int32_t ym = t + RoundHalfAway(hb);
    // The half height at x; the box's ellipse, 0 past its ends.
    const auto half = [&](double x) {
        // A box of no width never divides by zero here, as both loops are then empty.
        const double u = 1.0 - (x - cx) * (x - cx) / (ha * ha);
        return std::sqrt(u > 0.0 ? u * hb * hb : 0.0);
    };
    std::vector<BoxLine> lines;
    lines.reserve(size_t(EllipseLineCount(l, r, step)));
    TPoint s{l, ym};
    // In 64 bits, x can pass the int32_t range before the test ends the loop.
    for (int64_t x = int64_t(l) + step; x < r; x += step) {
        const TPoint p{int32_t(x), RoundHalfAway(cy - half(double(x)))};
        lines.push_back({s, p});
        s = p;
    }
    lines.push_back({s, {r, ym}});
    s = {r, ym};
    // Stepping starts from the right: over 0 to 10 at step 4 the upper half has points at 4 and 8,
    // the lower at 6 and 2.
    for (int64_t x = int64_t(r) - step; x > l; x -= step) {
        const TPoint p{int32_t(x), RoundHalfAway(cy + half(double(x)))};
        lines.push_back({s, p});
        s = p;
    }
    lines.push_back({s, {l, ym}});
    return lines;
}
