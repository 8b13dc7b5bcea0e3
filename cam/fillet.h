// The fillet of a corner where two lines meet, worked out before anything in the drawing
// changes: the arc's centre from the two lines' offsets by the radius toward the click, joined,
// the tangent points as the feet of the perpendiculars from it, and the arc through them.
#pragma once

#include <cstdint>

#include "cam/offsetgeometry.h"
#include "model/objectrecord.h"
#include "vcl/types.h"

enum class FilletOutcome {
    Made,
    Outside,    // the click is outside the corner
    NoTangentA, // the radius is too large for the clicked line
    TooCloseA,  // the clicked line's tangent point is at its corner end
    NoTangentB, // the same for the connected line
    TooCloseB,
    ArcRefused, // the three points make no arc record
};

struct FilletPlan {
    FilletOutcome outcome = FilletOutcome::Outside;
    TPoint centre{};
    TPoint ta{}, tb{};                    // the tangent points: the new corner ends of A and B
    ObjectRecord arc = EmptyObjectRecord; // from ta through the arc's middle to tb
};

// The fillet of radius `radius` (cm) at the corner of line `a` nearest the click (x, y) in machine
// units; `cornerAtFirst` tells that corner is a's first end. `b` meets that corner, stored so that
// the chain runs a -> b through it (b ends there when the corner is a's first end, else starts
// there). `s` gives the units and the end tolerance; its tool diameter is not used. The arc's
// tool and depth are left for the caller; `arctolerance` bounds how far the stored arc ends may
// miss the tangent points.
FilletPlan PlanFillet(const ObjectRecord& a, const ObjectRecord& b, bool cornerAtFirst, double x,
                      double y, double radius, OffsetSettings s, int32_t arctolerance);
