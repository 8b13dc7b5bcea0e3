#include "cam/fillet.h"

#include "model/construct.h"
#include "model/intersect.h"
#include "model/unitconv.h"

#include <cmath>
#include <cstdlib>

namespace {

struct Exact {
    double x, y;
};

// The corner end of each line lies within this many machine units of its tangent point on both
// axes: no fillet, the line would vanish.
constexpr int32_t TooClose = 10;

bool sameEnd(int32_t x, int32_t y, const ObjectRecord& r) {
    return (x == r.x1 && y == r.y1) || (x == r.x2 && y == r.y2);
}

double lineLength(const ObjectRecord& r) {
    return std::hypot(double(r.x2) - r.x1, double(r.y2) - r.y1);
}

// The foot of the perpendicular from c on segment `line`, rounded; false when it falls outside
// the segment (the radius is too large for the line).
bool tangentPoint(const ObjectRecord& line, Exact c, Exact& exact, TPoint& t) {
    const double dx = double(line.x2) - line.x1, dy = double(line.y2) - line.y1;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0.0)) {
        return false;
    }
    const double u = ((c.x - line.x1) * dx + (c.y - line.y1) * dy) / len2;
    if (!(u >= 0.0 && u <= 1.0)) {
        return false;
    }
    exact = {line.x1 + u * dx, line.y1 + u * dy};
    t = {RoundHalfAway(exact.x), RoundHalfAway(exact.y)};
    return true;
}

// The line r from `line` toward the click (x, y), exactly.
struct OffsetLine {
    double px, py, dx, dy;
};
OffsetLine offsetLine(const ObjectRecord& line, double r, double x, double y) {
    const double dx = double(line.x2) - line.x1, dy = double(line.y2) - line.y1;
    const double len = std::hypot(dx, dy);
    double nx = dy / len, ny = -dx / len;
    if ((x - line.x1) * nx + (y - line.y1) * ny < 0.0) {
        nx = -nx;
        ny = -ny;
    }
    return {line.x1 + r * nx, line.y1 + r * ny, dx, dy};
}

// The crossing of two offset lines; false when they are parallel.
bool crossing(const OffsetLine& p, const OffsetLine& q, Exact& c) {
    const double den = p.dx * q.dy - p.dy * q.dx;
    if (std::abs(den) < 1e-9 * std::hypot(p.dx, p.dy) * std::hypot(q.dx, q.dy)) {
        return false;
    }
    const double t = ((q.px - p.px) * q.dy - (q.py - p.py) * q.dx) / den;
    c = {p.px + t * p.dx, p.py + t * p.dy};
    return true;
}

bool tooClose(TPoint k, TPoint t) {
    return std::abs(int64_t(k.x) - t.x) < TooClose && std::abs(int64_t(k.y) - t.y) < TooClose;
}

} // namespace

FilletPlan PlanFillet(const ObjectRecord& a, const ObjectRecord& b, bool cornerAtFirst, double x,
                      double y, double radius, OffsetSettings s, int32_t arctolerance) {
    FilletPlan plan;
    // The offsets by the radius meet at the arc's centre.
    s.drilldiameter = 2.0 * radius;
    const SourceOffset offa = OffsetSource(a, x, y, s);
    const SourceOffset offb = OffsetSource(b, x, y, s);
    if (offa.outcome != OffsetOutcome::Made || offb.outcome != OffsetOutcome::Made) {
        return plan;
    }
    bool tieflip = false;
    const JoinResult join =
        JoinOffsetSegments(b, a, offb.segment, offb.radius, offa.segment, tieflip, s);
    const ObjectRecord& o1 = join.joined ? join.prevseg : offa.segment;
    const ObjectRecord& o2 = join.joined ? join.newseg : offb.segment;
    // The joined offsets' common end is the centre rounded; the exact crossing keeps the tangent
    // points and the arc within a unit of the true fillet even for sharp corners.
    const double rr = radius * s.unitspercm;
    Exact c{};
    const bool crossed = crossing(offsetLine(a, rr, x, y), offsetLine(b, rr, x, y), c);
    // Lines in line leave no corner to round: the fillet would shrink to the corner point.
    const double along = (double(a.x2) - a.x1) * (double(b.x2) - b.x1) +
                         (double(a.y2) - a.y1) * (double(b.y2) - b.y1);
    if (!crossed && along > 0.0) {
        plan.outcome = FilletOutcome::TooCloseA;
        return plan;
    }
    // Outside the corner the joined offset of A grows past A, or the two sides differ. Its length
    // is taken to the exact crossing: the offsets of two lines nearly in line cross at a small
    // angle, and their rounded ends move that crossing by tens of units, past A's corner end
    // from a click inside the corner. It is measured toward the corner: a centre beyond A's far
    // end (a radius too large for a sharp corner) is no click outside.
    double joinedA = lineLength(o1);
    if (crossed) {
        const TPoint far = cornerAtFirst ? TPoint{a.x2, a.y2} : TPoint{a.x1, a.y1};
        const TPoint corner = cornerAtFirst ? TPoint{a.x1, a.y1} : TPoint{a.x2, a.y2};
        joinedA = ((c.x - far.x) * (double(corner.x) - far.x) +
                   (c.y - far.y) * (double(corner.y) - far.y)) /
                  lineLength(a);
    }
    if (joinedA > lineLength(a) || offb.side != offa.side) {
        return plan;
    }
    // The joined offsets must share an end: else (lines in one direction) there is no centre.
    // The offsets are lengthened at the corner only, so a radius too large for a line puts their
    // crossing past its far end, where they do not meet: the warning names that line.
    Exact ta{}, tb{};
    if (!crossed || (!sameEnd(o2.x1, o2.y1, o1) && !sameEnd(o2.x2, o2.y2, o1))) {
        const bool pastB =
            crossed && tangentPoint(a, c, ta, plan.ta) && !tangentPoint(b, c, tb, plan.tb);
        plan = FilletPlan{};
        plan.outcome = pastB ? FilletOutcome::NoTangentB : FilletOutcome::NoTangentA;
        return plan;
    }
    plan.centre = {RoundHalfAway(c.x), RoundHalfAway(c.y)};

    const TPoint ka = cornerAtFirst ? TPoint{a.x1, a.y1} : TPoint{a.x2, a.y2};
    const TPoint kb = cornerAtFirst ? TPoint{b.x2, b.y2} : TPoint{b.x1, b.y1};
    if (!tangentPoint(a, c, ta, plan.ta)) {
        plan.outcome = FilletOutcome::NoTangentA;
        return plan;
    }
    if (tooClose(ka, plan.ta)) {
        plan.outcome = FilletOutcome::TooCloseA;
        return plan;
    }
    if (!tangentPoint(b, c, tb, plan.tb)) {
        plan.outcome = FilletOutcome::NoTangentB;
        return plan;
    }
    if (tooClose(kb, plan.tb)) {
        plan.outcome = FilletOutcome::TooCloseB;
        return plan;
    }

    // The arc's middle: on the circle, toward the middle of the tangent points.
    const double mx = (ta.x + tb.x) / 2.0;
    const double my = (ta.y + tb.y) / 2.0;
    const double ang = DirectionAngle(mx - c.x, my - c.y) * OffsetPi / 180.0;
    const double qx = c.x + rr * std::cos(ang);
    const double qy = c.y + rr * std::sin(ang);
    // Through the exact points: rounded ones would bend a short arc's radius by several units.
    if (!ArcThroughThreePoints(ta.x, ta.y, qx, qy, tb.x, tb.y, true, arctolerance, plan.arc)) {
        plan.arc = EmptyObjectRecord;
        plan.outcome = FilletOutcome::ArcRefused;
        return plan;
    }
    plan.outcome = FilletOutcome::Made;
    return plan;
}
