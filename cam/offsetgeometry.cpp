// The automatic contour offset's geometry: the copy of a line or arc moved by the tool radius, the
// end pairing of two sources, and the join of two offset segments at their common point, all
// computed in doubles and rounded half away from zero into the records.
#include "cam/offsetgeometry.h"

#include "cnc/parabolasteps.h"
#include "model/arcrange.h"
#include "model/intersect.h"
#include "model/unitconv.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Pt {
    double x = 0.0;
    double y = 0.0;
};

double radians(double degrees) {
    return degrees * OffsetPi / 180.0;
}

Pt start(const ObjectRecord& r) {
    return Pt{double(r.x1), double(r.y1)};
}
Pt end(const ObjectRecord& r) {
    return Pt{double(r.x2), double(r.y2)};
}
Pt centre(const ObjectRecord& r) {
    return Pt{double(r.x3), double(r.y3)};
}

double distance(Pt a, Pt b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TPoint rounded(Pt p) {
    return TPoint{RoundHalfAway(p.x), RoundHalfAway(p.y)};
}

// The copy's ends rounded into the record; false when one lies beyond the machine range, where
// a clamped end would no longer be parallel to its source.
bool placeEnds(ObjectRecord& seg, double x1, double y1, double x2, double y2) {
    return RoundHalfAwayChecked(x1, seg.x1) && RoundHalfAwayChecked(y1, seg.y1) &&
           RoundHalfAwayChecked(x2, seg.x2) && RoundHalfAwayChecked(y2, seg.y2);
}

// A keep-out source gives a routable copy while Keep Out of Routing is off; the copy of a kept-out
// tab keeps the tab's depth, no deeper than the rest of the copy.
double copyDepth(const ObjectRecord& source, const OffsetSettings& s) {
    if (source.depth > -1.0 || s.keepout) {
        return source.depth;
    }
    const double tab = KeptOutTabOwnDepth(source.depth);
    return tab >= 0.0 ? std::min(tab, s.depthofcut) : s.depthofcut;
}

// ---- crossings in doubles

// Points where the line through a and b meets the circle (k, radius), by the parameter along a-b.
std::vector<double> lineCircleParameters(Pt a, Pt b, Pt k, double radius) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double fx = a.x - k.x, fy = a.y - k.y;
    const double A = dx * dx + dy * dy;
    const double B = 2.0 * (fx * dx + fy * dy);
    const double C = fx * fx + fy * fy - radius * radius;
    const double disc = B * B - 4.0 * A * C;
    if (A <= 0.0 || disc < 0.0) {
        return {};
    }
    const double sq = std::sqrt(disc);
    return {(-B - sq) / (2.0 * A), (-B + sq) / (2.0 * A)};
}

std::vector<Pt> circleCircle(Pt k1, double r1, Pt k2, double r2) {
    const double d = distance(k1, k2);
    if (d <= 0.0) {
        return {};
    }
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    double h2 = r1 * r1 - a * a;
    if (h2 < 0.0) {
        // Tangent within rounding: one point.
        if (h2 < -1e-6 * r1 * r1) {
            return {};
        }
        h2 = 0.0;
    }
    const double h = std::sqrt(h2);
    const double ux = (k2.x - k1.x) / d, uy = (k2.y - k1.y) / d;
    const Pt m{k1.x + a * ux, k1.y + a * uy};
    return {Pt{m.x - h * uy, m.y + h * ux}, Pt{m.x + h * uy, m.y - h * ux}};
}

// The candidate nearest to `ref`, rounded; false when there is none.
bool nearest(const std::vector<Pt>& candidates, Pt ref, TPoint& out) {
    double best = 0.0;
    bool found = false;
    for (Pt p : candidates) {
        const double d = distance(p, ref);
        if (!found || d < best) {
            best = d;
            found = true;
            out = rounded(p);
        }
    }
    return found;
}

// The record angle (1/3600 degree) of direction `a` (degrees) moved by whole turns into [s, e]
// when it can be; a direction that no turn brings inside keeps its value.
double angleWithin(double a, double s, double e) {
    auto inside = [&](double v) { return v * 3600.0 >= s && v * 3600.0 <= e; };
    if (a > 0.0 && !inside(a) && inside(a - 360.0)) {
        a -= 360.0;
    } else if (a <= 0.0 && !inside(a) && inside(a + 360.0)) {
        a += 360.0;
    } else if (!inside(a)) {
        // Arcs stored beyond one turn.
        for (int k : {-2, 2, -3, 3}) {
            if (inside(a + 360.0 * k)) {
                a += 360.0 * k;
                break;
            }
        }
    }
    return a * 3600.0;
}

// The joined end of an arc moved to the direction `a` (degrees): of the directions a whole turn
// apart, the one nearest to the end as it was (`was`, record units), so that a join point never
// makes the end jump round the circle. False when that direction cannot be placed on the joined
// side of the other end, or makes the arc longer than a turn: its end would contradict its angles.
bool placeAngle(double a, double was, bool atEnd, double& s, double& e) {
    double v = a * 3600.0;
    for (int k = -3; k <= 3; ++k) {
        const double c = (a + 360.0 * k) * 3600.0;
        if (std::fabs(c - was) < std::fabs(v - was)) {
            v = c;
        }
    }
    if (atEnd) {
        if (!(s < v)) {
            return false;
        }
        e = v;
    } else {
        if (!(v < e)) {
            return false;
        }
        s = v;
    }
    return e - s <= double(FullTurn);
}

// The angles of an arc lengthened by one tool diameter of arc length at its joined ends; `ext`
// is the lengthening, so that the ends as they were lie at s + ext and e - ext.
void lengthenArc(const ObjectRecord& arc, double radius, bool atStart, bool atEnd, double diameter,
                 double& s, double& e, double& ext) {
    ext = diameter / radius * 57.29577951307855 * 3600.0;
    ext = std::min(ext, double(FullTurn) - (double(arc.angle2) - double(arc.angle1)));
    s = arc.angle1;
    e = arc.angle2;
    if (atStart) {
        s -= ext;
        if (s < -double(FullTurn)) {
            s += FullTurn;
            if (s > e) {
                e += FullTurn;
            }
        }
    }
    if (atEnd) {
        e += ext;
        if (e > double(FullTurn)) {
            e -= FullTurn;
            if (e < s) {
                s -= FullTurn;
            }
        }
    }
}

// The joined ends of an arc placed at direction `a`; the ends as they were lie `ext` inside the
// lengthened angles.
bool placeJoinedEnds(double a, bool atStart, bool atEnd, double ext, double& s, double& e) {
    const double wasStart = s + (atStart ? ext : 0.0);
    const double wasEnd = e - (atEnd ? ext : 0.0);
    return (!atEnd || placeAngle(a, wasEnd, true, s, e)) &&
           (!atStart || placeAngle(a, wasStart, false, s, e));
}

ObjectRecord lengthenLine(ObjectRecord line, bool atStart, bool atEnd, double length) {
    const double t = radians(DirectionAngle(double(line.x2) - line.x1, double(line.y2) - line.y1));
    const double c = std::cos(t), sn = std::sin(t);
    if (atStart) {
        line.x1 = RoundHalfAway(line.x1 - length * c);
        line.y1 = RoundHalfAway(line.y1 - length * sn);
    }
    if (atEnd) {
        line.x2 = RoundHalfAway(line.x2 + length * c);
        line.y2 = RoundHalfAway(line.y2 + length * sn);
    }
    return line;
}

// Candidates of the line's crossings with a circle whose rounded point lies within the segment's
// x and y range.
std::vector<Pt> lineCircleWithin(const ObjectRecord& line, Pt k, double radius) {
    std::vector<Pt> out;
    const Pt a = start(line), b = end(line);
    for (double t : lineCircleParameters(a, b, k, radius)) {
        const Pt p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        const TPoint q = rounded(p);
        if (q.x >= std::min(line.x1, line.x2) && q.x <= std::max(line.x1, line.x2) &&
            q.y >= std::min(line.y1, line.y2) && q.y <= std::max(line.y1, line.y2)) {
            out.push_back(p);
        }
    }
    return out;
}

// ---- the crossing of two segments as made, and the cut at it

bool onArc(const ObjectRecord& arc, Pt p) {
    const double a = DirectionAngle(p.x - arc.x3, p.y - arc.y3);
    const double v = angleWithin(a, arc.angle1, arc.angle2);
    return v >= arc.angle1 && v <= arc.angle2;
}

std::vector<Pt> segmentCrossings(const ObjectRecord& a, const ObjectRecord& b) {
    std::vector<Pt> out;
    if (a.objtype == ObjLine && b.objtype == ObjLine) {
        const Crossings c = IntersectLineLine(a, b);
        if (c.result == CrossingFound) {
            out.push_back(Pt{double(c.world[0].x), double(c.world[0].y)});
        }
        return out;
    }
    if (a.objtype == ObjLine || b.objtype == ObjLine) {
        const ObjectRecord& line = a.objtype == ObjLine ? a : b;
        const ObjectRecord& arc = a.objtype == ObjLine ? b : a;
        const Pt p = start(line), q = end(line);
        for (double t : lineCircleParameters(p, q, centre(arc), arc.radius)) {
            const Pt x{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
            if (t >= 0.0 && t <= 1.0 && onArc(arc, x)) {
                out.push_back(x);
            }
        }
        return out;
    }
    for (Pt x : circleCircle(centre(a), a.radius, centre(b), b.radius)) {
        if (onArc(a, x) && onArc(b, x)) {
            out.push_back(x);
        }
    }
    return out;
}

// Distance from p to a source line or arc.
double distanceToSource(Pt p, const ObjectRecord& src) {
    if (src.objtype == ObjCircle) {
        if (onArc(src, p)) {
            return std::fabs(distance(p, centre(src)) - src.radius);
        }
        return std::min(distance(p, start(src)), distance(p, end(src)));
    }
    const Pt a = start(src), b = end(src);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return distance(p, Pt{a.x + t * dx, a.y + t * dy});
}

// Points along a segment, ends included.
std::vector<Pt> samples(const ObjectRecord& seg) {
    constexpr int N = 32;
    std::vector<Pt> out;
    for (int k = 0; k <= N; ++k) {
        const double t = double(k) / N;
        if (seg.objtype == ObjCircle) {
            const double a = radians((seg.angle1 + t * (double(seg.angle2) - seg.angle1)) / 3600.0);
            out.push_back(Pt{seg.x3 + seg.radius * std::cos(a), seg.y3 + seg.radius * std::sin(a)});
        } else {
            out.push_back(
                Pt{seg.x1 + t * (double(seg.x2) - seg.x1), seg.y1 + t * (double(seg.y2) - seg.y1)});
        }
    }
    return out;
}

// The segment cut at x, keeping the piece away from `wall` (the other segment's source).
ObjectRecord cutAt(ObjectRecord seg, TPoint x, const ObjectRecord& wall) {
    const bool dropStart = distanceToSource(start(seg), wall) < distanceToSource(end(seg), wall);
    if (seg.objtype == ObjLine) {
        if (dropStart) {
            seg.x1 = x.x;
            seg.y1 = x.y;
        } else {
            seg.x2 = x.x;
            seg.y2 = x.y;
        }
        return seg;
    }
    const double v = angleWithin(DirectionAngle(double(x.x) - seg.x3, double(x.y) - seg.y3),
                                 seg.angle1, seg.angle2);
    if (dropStart) {
        seg.angle1 = RoundHalfAway(v);
        seg.x1 = x.x;
        seg.y1 = x.y;
    } else {
        seg.angle2 = RoundHalfAway(v);
        seg.x2 = x.x;
        seg.y2 = x.y;
    }
    return seg;
}

// A failed join whose two segments cross: both end at the crossing nearest their nearest ends,
// each keeping the piece away from the other's source, so that neither cuts into that wall.
void cutAtCrossing(JoinResult& out, const ObjectRecord& newsource, const ObjectRecord& prevsource) {
    const std::vector<Pt> xs = segmentCrossings(out.prevseg, out.newseg);
    if (xs.empty()) {
        return;
    }
    Pt ref{};
    double best = -1.0;
    for (Pt p : {start(out.prevseg), end(out.prevseg)}) {
        for (Pt q : {start(out.newseg), end(out.newseg)}) {
            const double d = distance(p, q);
            if (best < 0.0 || d < best) {
                best = d;
                ref = Pt{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
            }
        }
    }
    TPoint x{};
    nearest(xs, ref, x);
    out.prevseg = cutAt(out.prevseg, x, newsource);
    out.newseg = cutAt(out.newseg, x, prevsource);
    out.point = x;
    out.crossed = true;
}

// The crossings within `seg` of the whole line or circle that `carrier` lies on.
std::vector<Pt> carrierCrossings(const ObjectRecord& seg, const ObjectRecord& carrier) {
    std::vector<Pt> out;
    if (seg.objtype == ObjLine && carrier.objtype == ObjLine) {
        const Pt a = start(seg), b = end(seg), c = start(carrier), d = end(carrier);
        const double ex = b.x - a.x, ey = b.y - a.y, fx = d.x - c.x, fy = d.y - c.y;
        const double den = ex * fy - ey * fx;
        if (std::fabs(den) > 1e-9) {
            const double t = ((c.x - a.x) * fy - (c.y - a.y) * fx) / den;
            if (t >= 0.0 && t <= 1.0) {
                out.push_back(Pt{a.x + t * ex, a.y + t * ey});
            }
        }
    } else if (seg.objtype == ObjLine) {
        const Pt a = start(seg), b = end(seg);
        for (double t : lineCircleParameters(a, b, centre(carrier), carrier.radius)) {
            if (t >= 0.0 && t <= 1.0) {
                out.push_back(Pt{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
            }
        }
    } else if (carrier.objtype == ObjLine) {
        const Pt c = start(carrier), d = end(carrier);
        for (double t : lineCircleParameters(c, d, centre(seg), seg.radius)) {
            const Pt x{c.x + t * (d.x - c.x), c.y + t * (d.y - c.y)};
            if (onArc(seg, x)) {
                out.push_back(x);
            }
        }
    } else {
        for (Pt x : circleCircle(centre(seg), seg.radius, centre(carrier), carrier.radius)) {
            if (onArc(seg, x)) {
                out.push_back(x);
            }
        }
    }
    return out;
}

} // namespace

double DirectionAngle(double dx, double dy) {
    if (std::fabs(dx) < 0.000001) {
        return dy > 0.0 ? 90.0 : -90.0;
    }
    if (std::fabs(dy) < 0.000001) {
        return dx > 0.0 ? 0.0 : 180.0;
    }
    double t = std::atan(dy / dx) * 180.0 / OffsetPi;
    if (dx < 0.0 && dy > 0.0) {
        t += 180.0;
    } else if (dx < 0.0 && dy < 0.0) {
        t -= 180.0;
    }
    return t;
}

double ToolRadius(const OffsetSettings& s) {
    return s.drilldiameter * 0.5 * s.unitspercm;
}

int32_t EndTolerance(const OffsetSettings& s) {
    double t = 0.25 * s.drilldiameter * s.unitspercm;
    if (0.1 * s.unitspercm < t) {
        t = 0.1 * s.unitspercm;
    }
    int32_t tol = RoundHalfAway(t);
    if (tol > s.parabolastep) {
        tol = s.parabolastep;
    }
    return tol;
}

SourceOffset OffsetSource(const ObjectRecord& source, double x, double y, const OffsetSettings& s) {
    SourceOffset out;
    const double r = ToolRadius(s);
    const Pt click{x, y};
    if (source.objtype == ObjLine) {
        if (source.x1 == source.x2 && source.y1 == source.y2) {
            out.outcome = OffsetOutcome::Degenerate;
            return out;
        }
        const double phi =
            radians(DirectionAngle(double(source.x2) - source.x1, double(source.y2) - source.y1));
        const double ox = r * std::sin(phi), oy = -r * std::cos(phi);
        const Pt S = start(source);
        const double dplus = distance(Pt{S.x + ox, S.y + oy}, click);
        const double dminus = distance(Pt{S.x - ox, S.y - oy}, click);
        out.side = !(dplus > dminus);
        const double k = out.side ? 1.0 : -1.0;
        ObjectRecord seg = EmptyObjectRecord;
        seg.objtype = ObjLine;
        if (!placeEnds(seg, source.x1 + k * ox, source.y1 + k * oy, source.x2 + k * ox,
                       source.y2 + k * oy)) {
            out.outcome = OffsetOutcome::OutOfRange;
            return out;
        }
        seg.diameter = source.diameter;
        seg.depth = copyDepth(source, s);
        seg.tapnumber = 0;
        out.segment = seg;
        out.outcome = OffsetOutcome::Made;
        return out;
    }
    if (source.objtype != ObjCircle) {
        return out;
    }
    if (source.radius < 1) {
        out.outcome = OffsetOutcome::Degenerate;
        return out;
    }
    const double R = source.radius;
    const double D = 2.0 * r;
    const double a1 = radians(source.angle1 / 3600.0), a2 = radians(source.angle2 / 3600.0);
    const Pt u1{std::cos(a1), std::sin(a1)}, u2{std::cos(a2), std::sin(a2)};
    const Pt S = start(source), E = end(source), K = centre(source);
    const double h = R <= D ? R * 0.5 : r;
    const double dO = distance(Pt{S.x + h * u1.x, S.y + h * u1.y}, K);
    const double dI = distance(Pt{S.x - h * u1.x, S.y - h * u1.y}, K);
    const double dC = distance(K, click);
    out.side = !(std::fabs(dC - dI) < std::fabs(dO - dC));
    const bool shrink = R <= D ? !out.side : dC < R;
    const double k = shrink ? -1.0 : 1.0;
    out.radius = R + k * r;
    if (shrink && out.radius < 0.000001) {
        // The tool is larger than the arc: its moved chord, which stays clear of the arc only
        // while it moves toward the centre (an arc of at most half a turn).
        out.collapsed = true;
        if (source.x1 == source.x2 && source.y1 == source.y2) {
            out.outcome = OffsetOutcome::AgainstSource;
            return out;
        }
        const double phi = radians(DirectionAngle(E.x - S.x, E.y - S.y));
        const double sign = out.side ? 1.0 : -1.0;
        const double ox = sign * r * std::sin(phi), oy = -sign * r * std::cos(phi);
        const Pt M{(S.x + E.x) / 2.0, (S.y + E.y) / 2.0};
        if (ox * (K.x - M.x) + oy * (K.y - M.y) < -1e-6 * r * R) {
            out.outcome = OffsetOutcome::AgainstSource;
            return out;
        }
        ObjectRecord seg = EmptyObjectRecord;
        seg.objtype = ObjLine;
        if (!placeEnds(seg, S.x + ox, S.y + oy, E.x + ox, E.y + oy)) {
            out.outcome = OffsetOutcome::OutOfRange;
            return out;
        }
        seg.diameter = source.diameter;
        seg.depth = copyDepth(source, s);
        seg.tapnumber = 0;
        out.segment = seg;
        out.outcome = OffsetOutcome::Made;
        return out;
    }
    ObjectRecord seg = source;
    seg.depth = copyDepth(source, s);
    if (!placeEnds(seg, S.x + k * r * u1.x, S.y + k * r * u1.y, E.x + k * r * u2.x,
                   E.y + k * r * u2.y) ||
        !RoundHalfAwayChecked(out.radius, seg.radius)) {
        out.outcome = OffsetOutcome::OutOfRange;
        return out;
    }
    // Shrunk to under half a unit (a fillet of about the tool radius): the tool turns about the
    // centre. A radius rounded to 0 is no arc the cut or a later offset takes.
    if (seg.radius < 1) {
        seg.radius = 1;
    }
    out.segment = seg;
    out.outcome = OffsetOutcome::Made;
    return out;
}

unsigned EndPairings(const ObjectRecord& p, const ObjectRecord& n, int32_t tolerance,
                     unsigned allowed) {
    const TPoint pe[4][2] = {{{p.x1, p.y1}, {n.x1, n.y1}},
                             {{p.x1, p.y1}, {n.x2, n.y2}},
                             {{p.x2, p.y2}, {n.x1, n.y1}},
                             {{p.x2, p.y2}, {n.x2, n.y2}}};
    unsigned bits = 0;
    for (int k = 0; k < 4; ++k) {
        if ((allowed & (1u << k)) != 0 && pe[k][0].x == pe[k][1].x && pe[k][0].y == pe[k][1].y) {
            bits |= 1u << k;
        }
    }
    if (bits != 0) {
        return bits;
    }
    double best = 1000000.0;
    for (int k = 0; k < 4; ++k) {
        const double dx = std::fabs(double(pe[k][0].x) - pe[k][1].x);
        const double dy = std::fabs(double(pe[k][0].y) - pe[k][1].y);
        if ((allowed & (1u << k)) != 0 && dx < tolerance && dy < tolerance) {
            const double d = std::hypot(dx, dy);
            if (d < best) {
                best = d;
                bits = 1u << k;
            }
        }
    }
    return bits;
}

JoinResult JoinOffsetSegments(const ObjectRecord& newsource, const ObjectRecord& prevsource,
                              const ObjectRecord& newseg, double newradius,
                              const ObjectRecord& prevseg, bool& tieflip, const OffsetSettings& s) {
    JoinResult out;
    out.newseg = newseg;
    out.prevseg = prevseg;
    unsigned pairs = EndPairings(prevsource, newsource, EndTolerance(s));
    if (pairs == 0) {
        cutAtCrossing(out, newsource, prevsource);
        return out;
    }
    out.paired = true;
    // Two sources that pair at both ends take the two corners in turn.
    if ((pairs & PairA) && (pairs & PairD)) {
        pairs &= tieflip ? ~PairA : ~PairD;
        tieflip = !tieflip;
    }
    if ((pairs & PairB) && (pairs & PairC)) {
        pairs &= tieflip ? ~PairB : ~PairC;
        tieflip = !tieflip;
    }
    const bool prevAtStart = pairs & (PairA | PairB);
    const bool prevAtEnd = pairs & (PairC | PairD);
    const bool newAtStart = pairs & (PairA | PairC);
    const bool newAtEnd = pairs & (PairB | PairD);
    const double diameter = s.drilldiameter * s.unitspercm;
    const double length = 10.0 * diameter;
    const Pt ref = prevAtEnd ? end(prevseg) : start(prevseg);

    double ps = prevseg.angle1, pe = prevseg.angle2, pext = 0.0;
    if (prevseg.objtype == ObjCircle) {
        lengthenArc(prevseg, prevseg.radius, prevAtStart, prevAtEnd, diameter, ps, pe, pext);
    }
    const ObjectRecord prevLong = prevseg.objtype == ObjLine
                                      ? lengthenLine(prevseg, prevAtStart, prevAtEnd, length)
                                      : prevseg;
    const ObjectRecord newLong =
        newseg.objtype == ObjLine ? lengthenLine(newseg, newAtStart, newAtEnd, length) : newseg;

    TPoint q{};
    bool found = false;
    bool sameCircle = false;
    if (newseg.objtype == ObjLine && prevseg.objtype == ObjLine) {
        const Crossings c = IntersectLineLine(prevLong, newLong);
        found = c.result == CrossingFound;
        q = c.world[0];
        // Two copies nearly in line (short lines along a curve) meet within about the gap
        // between their ends; their rounded ends can turn the crossing of the lines through them
        // far off, even behind a short segment. The corner then lies between the two ends.
        const Pt near = newAtEnd ? end(newseg) : start(newseg);
        const double gap = distance(ref, near);
        if (gap > 0.0 && gap <= 0.1 * ToolRadius(s) &&
            (!found || distance(Pt{double(q.x), double(q.y)}, ref) > 2.0 * gap + 2.0)) {
            q = rounded(Pt{(ref.x + near.x) / 2.0, (ref.y + near.y) / 2.0});
            found = true;
        }
    } else if (newseg.objtype == ObjLine) {
        found = nearest(lineCircleWithin(newLong, centre(prevseg), prevseg.radius), ref, q);
    } else if (prevseg.objtype == ObjLine) {
        found = nearest(lineCircleWithin(prevLong, centre(newseg), newseg.radius), ref, q);
    } else if (prevseg.x3 != newseg.x3 || prevseg.y3 != newseg.y3) {
        found = nearest(
            circleCircle(centre(prevseg), prevseg.radius, centre(newseg), newseg.radius), ref, q);
    } else if (prevseg.radius == newseg.radius) {
        sameCircle = true;
        found = true;
        q = rounded(ref);
    }
    if (!found) {
        cutAtCrossing(out, newsource, prevsource);
        return out;
    }

    ObjectRecord p = prevseg;
    auto setEnds = [&q](ObjectRecord& r, bool atStart, bool atEnd) {
        if (atStart) {
            r.x1 = q.x;
            r.y1 = q.y;
        }
        if (atEnd) {
            r.x2 = q.x;
            r.y2 = q.y;
        }
    };
    if (p.objtype == ObjLine) {
        setEnds(p, prevAtStart, prevAtEnd);
    } else if (!sameCircle) {
        const double a = DirectionAngle(double(q.x) - p.x3, double(q.y) - p.y3);
        if (!placeJoinedEnds(a, prevAtStart, prevAtEnd, pext, ps, pe)) {
            cutAtCrossing(out, newsource, prevsource);
            return out;
        }
        setEnds(p, prevAtStart, prevAtEnd);
        p.angle1 = RoundHalfAway(ps);
        p.angle2 = RoundHalfAway(pe);
        // A join past 360 degrees (or -360) leaves the arc where the direction tests look.
        ArcAnglesInUsualRange(p);
    }

    ObjectRecord n = newseg;
    setEnds(n, newAtStart, newAtEnd);
    if (n.objtype == ObjCircle) {
        double ns = 0.0, ne = 0.0, next = 0.0;
        lengthenArc(newseg, newradius, newAtStart, newAtEnd, diameter, ns, ne, next);
        const double a = DirectionAngle(double(q.x) - n.x3, double(q.y) - n.y3);
        if (!placeJoinedEnds(a, newAtStart, newAtEnd, next, ns, ne)) {
            cutAtCrossing(out, newsource, prevsource);
            return out;
        }
        n.angle1 = RoundHalfAway(ns);
        n.angle2 = RoundHalfAway(ne);
        ArcAnglesInUsualRange(n);
    }
    out.prevseg = p;
    out.newseg = n;
    out.point = q;
    out.joined = true;
    return out;
}

bool CornerGapArc(const ObjectRecord& newsource, const ObjectRecord& prevsource,
                  const ObjectRecord& newseg, const ObjectRecord& prevseg, bool tieflip,
                  const OffsetSettings& s, ObjectRecord& arc) {
    unsigned pairs = EndPairings(prevsource, newsource, EndTolerance(s));
    if (pairs == 0) {
        return false;
    }
    // The corner the join took, its two sources paired at both ends taken in the same turn.
    if ((pairs & PairA) && (pairs & PairD)) {
        pairs &= tieflip ? ~PairA : ~PairD;
        tieflip = !tieflip;
    }
    if ((pairs & PairB) && (pairs & PairC)) {
        pairs &= tieflip ? ~PairB : ~PairC;
    }
    const bool prevAtEnd = pairs & (PairC | PairD);
    const bool newAtEnd = pairs & (PairB | PairD);
    if (((pairs & (PairA | PairB)) != 0) == prevAtEnd ||
        ((pairs & (PairA | PairC)) != 0) == newAtEnd) {
        return false;
    }
    const Pt cp = prevAtEnd ? end(prevsource) : start(prevsource);
    const Pt cn = newAtEnd ? end(newsource) : start(newsource);
    const Pt p = prevAtEnd ? end(prevseg) : start(prevseg);
    const Pt n = newAtEnd ? end(newseg) : start(newseg);
    const double r = ToolRadius(s);
    if (RoundHalfAway(r) < 1 || std::fabs(distance(cp, p) - r) > 2.0 ||
        std::fabs(distance(cn, n) - r) > 2.0 || (p.x == n.x && p.y == n.y) ||
        SegmentGap(prevseg, newseg) <= 0.0) {
        return false;
    }
    // Sources that meet exactly: the arc turns about their corner with the tool radius. Ends the
    // joins paired within their tolerance: about the point nearest the middle of the two ends that
    // lies as far from both copies' ends.
    Pt c = cp;
    int32_t radius = RoundHalfAway(r);
    if (cp.x != cn.x || cp.y != cn.y) {
        // Sources running on in one direction across a gap (each copy's end offset the same way)
        // make no point to go round: their gap stays for the walk to bridge or lift over.
        const double np = DirectionAngle(p.x - cp.x, p.y - cp.y);
        double apart = std::fabs(DirectionAngle(n.x - cn.x, n.y - cn.y) - np);
        apart = std::min(apart, 360.0 - apart);
        if (apart < 10.0) {
            return false;
        }
        const Pt m{(p.x + n.x) / 2.0, (p.y + n.y) / 2.0};
        const double len = distance(p, n);
        const Pt u{-(n.y - p.y) / len, (n.x - p.x) / len};
        const Pt corner{(cp.x + cn.x) / 2.0, (cp.y + cn.y) / 2.0};
        const double along = (corner.x - m.x) * u.x + (corner.y - m.y) * u.y;
        c = Pt{m.x + along * u.x, m.y + along * u.y};
        radius = RoundHalfAway(distance(c, p));
    }
    const double ap = DirectionAngle(p.x - c.x, p.y - c.y);
    double turn = DirectionAngle(n.x - c.x, n.y - c.y) - ap;
    while (turn > 180.0) {
        turn -= 360.0;
    }
    while (turn <= -180.0) {
        turn += 360.0;
    }
    // Arcs run through increasing angles: from the previous copy's end when the arc turns
    // forward, else from the new copy's. The short way round is the outside of a point; at a cusp,
    // where the copies' ends lie about opposite, the short way can run back through the part, and
    // the other way round the tip is taken when that one keeps clear.
    auto build = [&](double sweep, ObjectRecord& out) {
        const bool forward = sweep > 0.0;
        const Pt a = forward ? p : n, b = forward ? n : p;
        out = newseg;
        out.objtype = ObjCircle;
        out.x1 = int32_t(a.x);
        out.y1 = int32_t(a.y);
        out.x2 = int32_t(b.x);
        out.y2 = int32_t(b.y);
        out.x3 = RoundHalfAway(c.x);
        out.y3 = RoundHalfAway(c.y);
        out.radius = radius;
        const double from = forward ? ap : ap + sweep;
        out.angle1 = RoundHalfAway(from * 3600.0);
        out.angle2 = RoundHalfAway((from + std::fabs(sweep)) * 3600.0);
        ArcAnglesInUsualRange(out);
        return out.angle2 > out.angle1 && KeepsClearOf(out, prevsource, s) &&
               KeepsClearOf(out, newsource, s);
    };
    ObjectRecord out;
    if (!build(turn, out) && !build(turn > 0.0 ? turn - 360.0 : turn + 360.0, out)) {
        return false;
    }
    arc = out;
    return true;
}

ObjectRecord CutBackFromWalls(const ObjectRecord& seg, TPoint freeend,
                              const std::vector<ObjectRecord>& walls, const OffsetSettings& s) {
    const bool fromstart = seg.x1 == freeend.x && seg.y1 == freeend.y;
    if ((seg.objtype != ObjLine && seg.objtype != ObjCircle) || walls.empty() ||
        (!fromstart && !(seg.x2 == freeend.x && seg.y2 == freeend.y))) {
        return seg;
    }
    const double clear = ToolRadius(s) - 2.0;
    // t runs from the free end (0) to the other end (1).
    auto angleAt = [&](double t) {
        const double u = fromstart ? t : 1.0 - t;
        return seg.angle1 + u * (double(seg.angle2) - seg.angle1);
    };
    auto at = [&](double t) {
        if (seg.objtype == ObjCircle) {
            const double a = radians(angleAt(t) / 3600.0);
            return Pt{seg.x3 + seg.radius * std::cos(a), seg.y3 + seg.radius * std::sin(a)};
        }
        const Pt a = fromstart ? start(seg) : end(seg), b = fromstart ? end(seg) : start(seg);
        return Pt{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    };
    auto clearAt = [&](double t) {
        const Pt p = at(t);
        return std::all_of(walls.begin(), walls.end(),
                           [&](const ObjectRecord& w) { return distanceToSource(p, w) >= clear; });
    };
    if (clearAt(0.0)) {
        return seg;
    }
    constexpr int N = 64;
    int k = 1;
    while (k <= N && !clearAt(double(k) / N)) {
        ++k;
    }
    if (k > N) {
        return seg;
    }
    double lo = double(k - 1) / N, hi = double(k) / N;
    for (int i = 0; i < 30; ++i) {
        const double mid = (lo + hi) / 2.0;
        (clearAt(mid) ? hi : lo) = mid;
    }
    const Pt p = at(hi);
    ObjectRecord out = seg;
    const int32_t x = RoundHalfAway(p.x), y = RoundHalfAway(p.y);
    if (fromstart) {
        out.x1 = x;
        out.y1 = y;
    } else {
        out.x2 = x;
        out.y2 = y;
    }
    if (seg.objtype == ObjCircle) {
        (fromstart ? out.angle1 : out.angle2) = RoundHalfAway(angleAt(hi));
    }
    return out;
}

bool SegmentConsumed(const ObjectRecord& before, const ObjectRecord& after) {
    if (after.objtype == ObjCircle) {
        return after.angle2 <= after.angle1;
    }
    const double bx = double(before.x2) - before.x1, by = double(before.y2) - before.y1;
    const double ax = double(after.x2) - after.x1, ay = double(after.y2) - after.y1;
    return ax * bx + ay * by <= 0.0;
}

std::vector<TPoint> ParabolaChainPoints(const ObjectRecord& parabola, int32_t step,
                                        int64_t maxlines, bool& toolong) {
    toolong = false;
    std::vector<TPoint> points;
    if (step <= 0) {
        return points;
    }
    const int64_t x1 = parabola.x1, x2 = parabola.x2;
    if (x1 + step >= x2) {
        return points;
    }
    // Lines: one per step strictly below x2, and the last one to x2; a step whose one chord would
    // bow off the curve by more than the cut may (a narrow parabola, or a long step) is cut in
    // equal pieces, as the G-code cuts it, else the copies stand that much nearer the curve.
    const int64_t steps = (x2 - x1 - 1) / step + 1;
    if (steps > maxlines) {
        toolong = true;
        return points;
    }
    const double a = parabola.coefa;
    const int64_t lastwidth = x2 - (x1 + (steps - 1) * step);
    const double lines = double(steps - 1) * double(ParabolaStepPieces(a, double(step))) +
                         double(ParabolaStepPieces(a, double(lastwidth)));
    if (lines > double(maxlines)) {
        toolong = true;
        return points;
    }
    const bool rotated = parabola.objtype == ObjRotatedSpline;
    const double phi = radians(parabola.radius / 3600.0);
    const double c = std::cos(phi), sn = std::sin(phi);
    auto place = [&](double x, double y) {
        if (!rotated) {
            return TPoint{RoundHalfAway(x), RoundHalfAway(y)};
        }
        return TPoint{RoundHalfAway(x * c - y * sn + parabola.angle1),
                      RoundHalfAway(x * sn + y * c + parabola.angle2)};
    };
    auto curve = [&](double xd) {
        const double y = parabola.coefa * xd * xd + parabola.coefb * xd + parabola.coefc;
        // The plain parabola's y is rounded before it is placed, as the drawing holds it.
        return place(xd, rotated ? y : double(RoundHalfAway(y)));
    };
    // Pieces narrower than a unit may round onto the point before: no line of no length.
    auto take = [&points](TPoint p) {
        if (p.x != points.back().x || p.y != points.back().y) {
            points.push_back(p);
        }
    };
    // The pieces between x `from` and `to`, their own ends left out.
    auto pieces = [&](int64_t from, int64_t to) {
        const double width = double(to - from);
        const int64_t n = ParabolaStepPieces(a, width);
        for (int64_t k = 1; k < n; ++k) {
            take(curve(double(from) + width * double(k) / double(n)));
        }
    };
    points.reserve(size_t(lines) + 1);
    points.push_back(place(parabola.x1, parabola.y1));
    int64_t x = x1 + step;
    for (; x < x2; x += step) {
        pieces(x - step, x);
        take(curve(double(x)));
    }
    pieces(x - step, x2);
    take(place(parabola.x2, parabola.y2));
    return points;
}

bool JoinRunsAgainst(const ObjectRecord& newsource, const ObjectRecord& prevsource,
                     const ObjectRecord& newseg, const ObjectRecord& prevseg,
                     const OffsetSettings& s) {
    const int32_t tolerance = EndTolerance(s);
    if (EndPairings(prevsource, newsource, tolerance) == 0) {
        return false;
    }
    const double clear = ToolRadius(s) - tolerance - 2.0;
    auto against = [clear](const ObjectRecord& seg, const ObjectRecord& wall) {
        for (Pt p : samples(seg)) {
            if (distanceToSource(p, wall) < clear) {
                return true;
            }
        }
        return false;
    };
    return against(newseg, prevsource) || against(prevseg, newsource);
}

bool KeepsClearOf(const ObjectRecord& seg, const ObjectRecord& wall, const OffsetSettings& s) {
    const double clear = ToolRadius(s) - 2.0;
    for (Pt p : samples(seg)) {
        if (distanceToSource(p, wall) < clear) {
            return false;
        }
    }
    return true;
}

namespace {

// An arc's ends where its angles put them.
Pt arcPoint(const ObjectRecord& arc, double angle) {
    const double a = radians(angle / 3600.0);
    return Pt{arc.x3 + arc.radius * std::cos(a), arc.y3 + arc.radius * std::sin(a)};
}

// The distance from p to a line or arc, the arc's ends taken where its angles put them.
double gapToPoint(Pt p, const ObjectRecord& seg) {
    if (seg.objtype == ObjCircle && !onArc(seg, p)) {
        return std::min(distance(p, arcPoint(seg, seg.angle1)),
                        distance(p, arcPoint(seg, seg.angle2)));
    }
    return distanceToSource(p, seg);
}

std::vector<Pt> endsOf(const ObjectRecord& seg) {
    if (seg.objtype == ObjCircle) {
        return {arcPoint(seg, seg.angle1), arcPoint(seg, seg.angle2)};
    }
    return {start(seg), end(seg)};
}

// An arc's angles moved by whole turns so that the first lies within (-360, 180] degrees and the
// second within (-180, 360], where the turn tests find every direction; its sweep as the angles
// give it (turns added to one of none or less), at most a turn.
ObjectRecord spanFromHalfTurn(ObjectRecord arc) {
    if (arc.objtype != ObjCircle) {
        return arc;
    }
    int64_t sweep = int64_t(arc.angle2) - arc.angle1;
    if (sweep <= 0) {
        sweep += (-sweep / FullTurn + 1) * int64_t(FullTurn);
    }
    sweep = std::min<int64_t>(sweep, FullTurn);
    int64_t from = int64_t(arc.angle1) % FullTurn;
    if (from > FullTurn / 2) {
        from -= FullTurn;
    } else if (from <= -FullTurn / 2) {
        from += FullTurn;
    }
    if (from + sweep > FullTurn) {
        from -= FullTurn;
    }
    arc.angle1 = int32_t(from);
    arc.angle2 = int32_t(from + sweep);
    return arc;
}

// Two lines that cross or touch (not along one line: their ends then hold the distance).
bool linesCross(const ObjectRecord& a, const ObjectRecord& b) {
    auto side = [](Pt p, Pt q, Pt x) {
        const double c = (q.x - p.x) * (x.y - p.y) - (q.y - p.y) * (x.x - p.x);
        return (c > 0.0) - (c < 0.0);
    };
    const int a1 = side(start(a), end(a), start(b)), a2 = side(start(a), end(a), end(b));
    const int b1 = side(start(b), end(b), start(a)), b2 = side(start(b), end(b), end(a));
    return a1 * a2 <= 0 && b1 * b2 <= 0 && !(a1 == 0 && a2 == 0) && !(b1 == 0 && b2 == 0);
}

} // namespace

double SegmentGap(const ObjectRecord& first, const ObjectRecord& second) {
    const ObjectRecord a = spanFromHalfTurn(first), b = spanFromHalfTurn(second);
    const bool aline = a.objtype == ObjLine, bline = b.objtype == ObjLine;
    if (aline && bline ? linesCross(a, b) : !segmentCrossings(a, b).empty()) {
        return 0.0;
    }
    // Nearest at an end of one of them, or where both are square to the line between the points:
    // an arc's point whose radius runs square to the line, or both arcs' points on the line
    // through their centres.
    double gap = std::numeric_limits<double>::infinity();
    for (Pt p : endsOf(a)) {
        gap = std::min(gap, gapToPoint(p, b));
    }
    for (Pt p : endsOf(b)) {
        gap = std::min(gap, gapToPoint(p, a));
    }
    auto radial = [&gap](const ObjectRecord& arc, double ux, double uy, const ObjectRecord& other) {
        for (double sign : {1.0, -1.0}) {
            const Pt p{arc.x3 + sign * arc.radius * ux, arc.y3 + sign * arc.radius * uy};
            if (onArc(arc, p)) {
                gap = std::min(gap, gapToPoint(p, other));
            }
        }
    };
    if (aline != bline) {
        const ObjectRecord& line = aline ? a : b;
        const ObjectRecord& arc = aline ? b : a;
        const double dx = double(line.x2) - line.x1, dy = double(line.y2) - line.y1;
        const double len = std::hypot(dx, dy);
        if (len > 0.0) {
            radial(arc, -dy / len, dx / len, line);
        }
    } else if (!aline) {
        const double dx = double(b.x3) - a.x3, dy = double(b.y3) - a.y3;
        const double d = std::hypot(dx, dy);
        if (d > 0.0) {
            radial(a, dx / d, dy / d, b);
            radial(b, dx / d, dy / d, a);
        } else if (onArc(b, endsOf(a)[0]) || onArc(b, endsOf(a)[1]) || onArc(a, endsOf(b)[0])) {
            // One centre: where their spans overlap the radii differ by the whole gap.
            gap = std::min(gap, std::fabs(double(a.radius) - b.radius));
        }
    }
    return gap;
}

ObjectRecord PullBackFromWall(const ObjectRecord& seg, const ObjectRecord& wall,
                              const ObjectRecord& wallcopy, const OffsetSettings& s) {
    auto clears = [&](const ObjectRecord& r) { return KeepsClearOf(r, wall, s); };
    if ((seg.objtype != ObjLine && seg.objtype != ObjCircle) ||
        (wallcopy.objtype != ObjLine && wallcopy.objtype != ObjCircle) || clears(seg)) {
        return seg;
    }
    const bool startNearer = distanceToSource(start(seg), wall) < distanceToSource(end(seg), wall);
    TPoint x{};
    if (!nearest(carrierCrossings(seg, wallcopy), startNearer ? start(seg) : end(seg), x)) {
        return seg;
    }
    const ObjectRecord cut = cutAt(seg, x, wall);
    if (SegmentConsumed(seg, cut) || !clears(cut)) {
        return seg;
    }
    return cut;
}
