// A curve cut in two at a point where another object crosses it: the pieces of an arc, a parabola
// or a rotated parabola as functions of the record and the point. Piece 1 runs from the curve's
// start to the point, piece 2 from the point to its end; both keep the curve's geometry exactly
// (centre and radius, coefficients, rotation and translation). DrawObjectClass's
// ArcsFromIntersection, SplinesFromIntersection and RotatedSplinesFromIntersection put the pieces
// in place of the object in the drawing.
#pragma once

#include <cstdint>

#include "model/objectrecord.h"

struct SplitPieces {
    ObjectRecord first;  // start .. point
    ObjectRecord second; // point .. end
};

// A point closer than this to an end in both x and y cuts nothing.
constexpr int32_t SplitEndTolerance = 10;

// The arc or circle cut at (x, y), machine units, a point the caller found on it. False when the
// point lies at an end or more than 10 units off the circle, when the middle of a piece is not on
// the arc (the point lies outside the arc's range), or when a piece would not run forward from its
// first angle to its second.
bool SplitArc(const ObjectRecord& arc, int32_t x, int32_t y, SplitPieces& pieces);
// The parabola cut at (x, y), a point the caller found on it. False when the point lies at an end
// or outside the x range, or when a piece's three points would lie on one horizontal line. Tap 0
// on both pieces.
bool SplitSpline(const ObjectRecord& parabola, int32_t x, int32_t y, SplitPieces& pieces);
// The rotated parabola cut at (x, y) given in its own frame; as SplitSpline, the tap kept.
bool SplitRotatedSpline(const ObjectRecord& rotated, int32_t x, int32_t y, SplitPieces& pieces);
