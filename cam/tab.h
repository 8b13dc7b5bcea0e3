// The tab: a gap cut out of a line around a clicked point and filled by a line of its own that
// keeps the tab's depth, so that the part stays held in the sheet. Machine units.
#pragma once

#include <cstdint>

#include "model/intersect.h"
#include "model/objectrecord.h"
#include "vcl/types.h"

// The gap's half width: the tab width and the tool diameter together (two tool diameters when
// the width is automatic), halved and rounded half away from zero. Centimetres in.
int32_t TabHalfWidth(double tabwidth, double tooldiameter, bool automatic, double unitspercm);

// The circle that shows where the tab goes: centre c, radius r, one whole turn.
ObjectRecord TabCircle(TPoint c, int32_t r);

enum class TabOutcome {
    Made,
    Missed,   // the circle does not meet the line
    TooBig,   // the circle meets the line once only: the gap would reach past an end
    TooClose, // a gap end lies within 10 units of a line end
};

struct TabPlan {
    TabOutcome outcome = TabOutcome::Missed;
    TPoint s1{}, s2{}; // the gap's ends, s1 toward the line's first end
    TPoint centre{};   // where the tab circle goes
};

// The point of `line` nearest to c (the foot of the perpendicular, kept between the ends),
// rounded; c itself when it lies within one unit of it; a line of no length gives its one point.
TPoint TabCentre(const ObjectRecord& line, TPoint c);

// The gap of half width r on `line` centred on the point of the line nearest to c, when a circle
// of radius r around c reaches the line; (x, y) is the click, not rounded.
TabPlan PlanTab(const ObjectRecord& line, TPoint c, int32_t r, double x, double y,
                const CrossingTolerances& tol);
