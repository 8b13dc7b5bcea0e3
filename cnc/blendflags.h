// Blend flags: which rout objects run into each other smoothly enough to be cut without a stop
// at their joint. Each rout object gets 0 (no blend chain), 1 (first), 2 (inner) or 3 (last of a
// blend chain); the rout-script writers put the flag into the object's record.
#pragma once

#include <cstdint>
#include <vector>

#include "model/objectrecord.h"

enum BlendFlag : int32_t {
    BlendNone = 0,
    BlendFirst = 1,
    BlendInner = 2,
    BlendLast = 3,
};

// Directions of travel in degrees, from +x towards +y as stored, at the object's start and end,
// before they are folded into -180 .. 180. A point object has none (0).
double RoutStartDirection(const ObjectRecord& object);
double RoutEndDirection(const ObjectRecord& object);

// Whether an end direction `a` runs into a start direction `b` within `tolerance` degrees, the
// short way round; both are folded first. A tolerance of -1 never blends.
bool DirectionsContinue(double a, double b, double tolerance);

// The flags of `count` rout objects in cutting order (entry i for rout object i). Two objects
// form a pair when their depths differ by less than 1e-6 cm, the first ends exactly where the
// second starts and neither is a point; a run of continuous pairs makes a blend chain.
std::vector<int32_t> ComputeBlendFlags(const ObjectRecord* routs, int32_t count,
                                       double continuoustolerance);
