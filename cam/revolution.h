// The contour of revolution's pick: the join tolerance and the walk that collects the clicked
// profile, bridging small gaps with new lines. Explicit inputs, results returned; the click step
// appends and marks (interaction/revolution.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "model/objectrecord.h"

// Join tolerance of the walk, machine units: a quarter of the tool diameter (cm) but at most
// 1 mm, and never more than the parabola step.
int32_t RevolutionJoinTolerance(double drilldiameter, int32_t parabolastep);

struct RevolutionChainResult {
    // Bridge lines to append at `count`, `count` + 1, ..., in this order.
    std::vector<ObjectRecord> bridges;
    // One mark per object 0 .. count + bridges - 1: in the picked contour, bridges included.
    std::vector<bool> marked;
    // A keep-out object touched the contour (and was left out).
    bool keepoutmet = false;
};

// Walks the profile from `picked` over objects 0 .. count-1: at each step the first unmarked
// line, arc or parabola (index order) with an end within `jointol` (strictly, on both axes) of
// an end of the object taken last joins; a keep-out neighbour is left out. A gap is closed by an
// existing line running from the taken end to the neighbour's end (bridges of an earlier run
// included) or, when no ends coincide, by one new bridge per near pair. Stops at the first scan
// that takes nothing. New bridges carry the tool diameter and depth given.
RevolutionChainResult WalkRevolutionChain(const ObjectRecord* objects, int32_t count,
                                          int32_t picked, int32_t jointol,
                                          double drilldiameter, double depthofcut);
