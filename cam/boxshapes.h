// The closed shapes drawn from the two opposite corners of their box: the rectangle and the
// ellipse made of lines stepped along x. Machine units; y grows downward, so `top` is the
// smaller y.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/types.h"

struct BoxLine {
    TPoint from, to;
};

// The rectangle's four lines: top left to right, down the right side, bottom right to left, up
// the left side.
std::vector<BoxLine> RectangleLines(int32_t left, int32_t top, int32_t right, int32_t bottom);

// How many lines the ellipse of the box has at x step `step` (> 0): one per step strictly inside
// (left, right) on each half, plus each half's closing line.
int64_t EllipseLineCount(int32_t left, int32_t right, int32_t step);

// The ellipse inscribed in the box: the upper half left to right, then the lower half right to
// left, each ending at the box's left or right middle point. `step` > 0.
std::vector<BoxLine> EllipseLines(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                  int32_t step);
