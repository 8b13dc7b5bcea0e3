#include "cam/tab.h"

#include "model/unitconv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int64_t EndCloseness = 10;

bool closeTo(int32_t ex, int32_t ey, TPoint s) {
    return std::llabs(int64_t(ex) - s.x) < EndCloseness &&
           std::llabs(int64_t(ey) - s.y) < EndCloseness;
}

} // namespace

int32_t TabHalfWidth(double tabwidth, double tooldiameter, bool automatic, double unitspercm) {
    const double w = automatic ? 2.0 * tooldiameter * unitspercm
                               : (tabwidth + tooldiameter) * unitspercm;
    return RoundHalfAway(w / 2.0);
}

ObjectRecord TabCircle(TPoint c, int32_t r) {
    ObjectRecord circle = EmptyObjectRecord;
    circle.objtype = ObjCircle;
    circle.x3 = c.x;
    circle.y3 = c.y;
    circle.radius = r;
    circle.x1 = circle.x2 = RoundHalfAway(double(c.x) + r);
    circle.y1 = circle.y2 = c.y;
    circle.angle1 = 0;
    circle.angle2 = 1296000;
    return circle;
}

TPoint TabCentre(const ObjectRecord& line, TPoint c) {
    const double dx = double(line.x2) - line.x1;
    const double dy = double(line.y2) - line.y1;
    const double length2 = dx * dx + dy * dy;
    if (!(length2 > 0.0)) {
        return TPoint{line.x1, line.y1};
    }
    const double t = std::clamp(
        ((double(c.x) - line.x1) * dx + (double(c.y) - line.y1) * dy) / length2, 0.0, 1.0);
    const double fx = line.x1 + t * dx;
    const double fy = line.y1 + t * dy;
    TPoint foot = c;
    // A point on the line up to the rounding of its coordinates is where the tab goes.
    if (std::hypot(fx - c.x, fy - c.y) <= 1.0 || !RoundPointChecked(fx, fy, foot)) {
        return c;
    }
    return foot;
}

TabPlan PlanTab(const ObjectRecord& line, TPoint c, int32_t r, double x, double y,
                const CrossingTolerances& tol) {
    TabPlan plan;
    plan.centre = c;
    // A circle around the click that does not reach the line makes no tab.
    if (IntersectLineArc(line, TabCircle(c, r), x, y, tol).result >= 1.0L) {
        return plan;
    }
    // The gap is centred on the line: around the click itself a click beside the line would
    // leave only the circle's chord, narrower than the tab and the tool.
    plan.centre = TabCentre(line, c);
    const Crossings found = IntersectLineArc(line, TabCircle(plan.centre, r), x, y, tol);
    if (found.result >= 1.0L) {
        return plan;
    }
    const TPoint i1 = found.world[0], i2 = found.world[1];
    if (!SlotHoldsCrossing(i1) || !SlotHoldsCrossing(i2)) {
        plan.outcome = TabOutcome::TooBig;
        return plan;
    }
    // The gap end nearer the line's second end is s2.
    const double d1 = std::hypot(double(i1.x) - line.x2, double(i1.y) - line.y2);
    const double d2 = std::hypot(double(i2.x) - line.x2, double(i2.y) - line.y2);
    plan.s1 = d1 < d2 ? i2 : i1;
    plan.s2 = d1 < d2 ? i1 : i2;
    if (closeTo(line.x1, line.y1, plan.s1) || closeTo(line.x2, line.y2, plan.s2)) {
        plan.outcome = TabOutcome::TooClose;
        return plan;
    }
    plan.outcome = TabOutcome::Made;
    return plan;
}
