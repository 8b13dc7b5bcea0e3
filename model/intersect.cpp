// The pair routines of model/intersect.h, the staged gap tracker of the marching walks, and
// ComputeClass's adapters: the ten FindIntersection methods and the dispatcher that intersects the
// object nearest a point with the next nearest, leaving the answers in the main window's fields.
#include "model/intersect.h"

#include "app/Mivelta1.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double GapThreshold = 10.0;
constexpr double StartBound = 1000000.0;
constexpr double NoDistance = 1000000.0; // a candidate's distance before it passed
constexpr int64_t FullTurn = 1296000;    // 360 degrees in 1/3600 degree
constexpr int64_t MaxParabolaSteps = int64_t(1) << 24;

double radiansOf(double recordangle) {
    return recordangle / 3600.0 * Pi / 180.0;
}

// The curve at u, taken about the middle of its x range: far from the origin the three terms are
// huge and nearly cancel, and summed plainly they would jitter from one walked sample to the next
// by more than the gap changes, freezing the walk's stages before they reach the crossing.
double parabolaAt(const ObjectRecord& p, double u) {
    const double m = 0.5 * (double(p.x1) + double(p.x2));
    const double d = u - m;
    const double atm = (p.coefa * m + p.coefb) * m + p.coefc;
    const double slope = 2.0 * p.coefa * m + p.coefb;
    return atm + d * (slope + p.coefa * d);
}

double distance(double ax, double ay, double bx, double by) {
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

// The line with its first end at the smaller x.
ObjectRecord leftFirst(ObjectRecord line) {
    if (line.x2 < line.x1) {
        std::swap(line.x1, line.x2);
        std::swap(line.y1, line.y2);
    }
    return line;
}

void identityFrame(double u, double v, double& X, double& Y) {
    X = u;
    Y = v;
}

// A rotated parabola's own frame as the answers' way back to the drawing.
auto worldOf(const ParabolaFrame& frame) {
    return [&frame](double u, double v, double& X, double& Y) { frame.ToWorld(u, v, X, Y); };
}

// ---- the closed forms

// A root of a closed form in the frame it was solved in; `past` when it was dropped for lying
// too far past the line's x range (u and v still hold it).
struct Root {
    bool exists = false;
    double u = 0.0;
    double v = 0.0;
    bool past = false;
};

// The line's box, from its rounded ends and widened by `lineend` units each way, that a rounded
// root must lie in (ends included); the y range is not tested for a horizontal line. A line of
// no length is no horizontal line: its roots come from the vertical through it and must lie at
// its point.
struct LineBox {
    int64_t xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    bool horizontal = false;

    bool Contains(TPoint p) const {
        return p.x >= xlo && p.x <= xhi && (horizontal || (p.y >= ylo && p.y <= yhi));
    }
};

LineBox boxOf(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int32_t lineend) {
    const int64_t w = std::max<int32_t>(lineend, 0);
    LineBox box;
    box.xlo = std::min(xa, xb) - w;
    box.xhi = std::max(xa, xb) + w;
    box.ylo = std::min(ya, yb) - w;
    box.yhi = std::max(ya, yb) + w;
    box.horizontal = ya == yb && xa != xb;
    return box;
}

// The two roots of a line y = s·x + k (or a horizontal or vertical line) against the curve's
// quadratic, dropped when more than `extent` outside the line's x range [xa, xb].
void keepWithin(Root (&roots)[2], double xa, double xb, double extent, double s, double k) {
    for (Root& r : roots) {
        r.v = s * r.u + k;
        if (r.u < xa - extent || r.u > xb + extent) {
            r.exists = false;
            r.past = true;
        }
    }
}

// ---- a line ending on the other object

// A line's two ends in the frame its roots are solved in, and how near the other object one must
// lie to meet it there (0: never).
struct LineEnds {
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    double reach = 0.0;
};

// The point of the segment from (ax, ay) to (bx, by) nearest (ex, ey).
void nearestOnSegment(double ax, double ay, double bx, double by, double ex, double ey, double& nx,
                      double& ny) {
    const double dx = bx - ax, dy = by - ay;
    const double dd = dx * dx + dy * dy;
    const double t = dd > 0.0 ? std::clamp(((ex - ax) * dx + (ey - ay) * dy) / dd, 0.0, 1.0) : 0.0;
    nx = ax + t * dx;
    ny = ay + t * dy;
}

// The point of the arc (or whole circle) nearest (ex, ey): on its circle towards the point, or
// the nearer of its ends when that lies outside its range.
void nearestOnArc(const ObjectRecord& arc, double ex, double ey, double& nx, double& ny) {
    const double dx = ex - arc.x3, dy = ey - arc.y3;
    const double d = std::hypot(dx, dy);
    if (d > 0.0) {
        nx = arc.x3 + arc.radius * dx / d;
        ny = arc.y3 + arc.radius * dy / d;
        if (compute.PointWithinArcAngularRange(arc, nx, ny)) {
            return;
        }
    }
    const bool first = std::hypot(ex - arc.x1, ey - arc.y1) <= std::hypot(ex - arc.x2, ey - arc.y2);
    nx = first ? arc.x1 : arc.x2;
    ny = first ? arc.y1 : arc.y2;
}

// The point of the parabola over its x range (in its own frame) nearest (ex, ey), looked for
// within `reach` of ex, where any point that near (ex, ey) lies; false when the range does not
// come that near.
bool nearestOnParabola(const ObjectRecord& p, double ex, double ey, double reach, double& nx,
                       double& ny) {
    const double lo = std::max(double(std::min(p.x1, p.x2)), ex - reach);
    const double hi = std::min(double(std::max(p.x1, p.x2)), ex + reach);
    if (!(lo <= hi)) {
        return false;
    }
    auto apart2 = [&](double u) {
        const double v = parabolaAt(p, u) - ey;
        return (u - ex) * (u - ex) + v * v;
    };
    // Sampled, then narrowed about the best sample.
    constexpr int Samples = 64;
    const double step = (hi - lo) / Samples;
    double best = lo;
    for (int k = 1; k <= Samples; ++k) {
        const double u = lo + step * k;
        if (apart2(u) < apart2(best)) {
            best = u;
        }
    }
    double a = std::max(lo, best - step), b = std::min(hi, best + step);
    for (int k = 0; k < 60; ++k) {
        const double m1 = a + (b - a) / 3.0, m2 = b - (b - a) / 3.0;
        if (apart2(m1) < apart2(m2)) {
            b = m2;
        } else {
            a = m1;
        }
    }
    const double u = apart2(0.5 * (a + b)) < apart2(best) ? 0.5 * (a + b) : best;
    nx = u;
    ny = parabolaAt(p, u);
    return true;
}

// A root (u, v) on the line's carrier past its box meets the object at the line's end nearer the
// root when that end lies within reach of the object: (u, v) becomes the object's point nearest
// the end. `nearest` finds that point; false when it cannot.
template <class Nearest>
bool metAtEnd(const LineEnds& ends, Nearest nearest, double& u, double& v) {
    if (!(ends.reach > 0.0)) {
        return false;
    }
    const bool a = std::hypot(u - ends.ax, v - ends.ay) <= std::hypot(u - ends.bx, v - ends.by);
    const double ex = a ? ends.ax : ends.bx, ey = a ? ends.ay : ends.by;
    double nx = 0.0, ny = 0.0;
    if (!nearest(ex, ey, nx, ny) || !std::isfinite(nx) || !std::isfinite(ny) ||
        !(std::hypot(nx - ex, ny - ey) <= ends.reach)) {
        return false;
    }
    u = nx;
    v = ny;
    return true;
}

// The roots (±√|D| − B)/(2a) of a·u² + B·u + C, D its discriminant. Where −B and the root nearly
// cancel (a steep line: B about its slope) that root is taken as C/a over the other, the same
// number, so that it keeps its digits instead of sliding along the line.
void quadraticRoots(double a, double B, double C, double D, Root (&roots)[2]) {
    const double sq = std::sqrt(std::fabs(D));
    roots[0] = Root{true, (sq - B) / (2.0 * a), 0.0};
    roots[1] = Root{true, (-B - sq) / (2.0 * a), 0.0};
    if (D >= 0.0 && a != 0.0 && B != 0.0) {
        const double q = -0.5 * (B + std::copysign(sq, B));
        roots[B > 0.0 ? 0 : 1].u = C / q;
    }
}

// The roots of a line against y = a·x² + b·x + c, solved in the frame the line is given in; false
// when there is no real root. The line runs from (xa, ya) to (xb, yb) with xa <= xb; vertical and
// horizontal as the caller judged them.
bool parabolaRoots(const ObjectRecord& p, double xa, double ya, double xb, double yb, bool vertical,
                   bool horizontal, const CrossingTolerances& tol, Root (&roots)[2]) {
    const double a = p.coefa, b = p.coefb, c = p.coefc;
    if (vertical) {
        roots[0] = roots[1] = Root{true, xa, parabolaAt(p, xa)};
        return true;
    }
    if (horizontal) {
        const double D = b * b - 4.0 * a * (c - ya);
        if (D < 0.0) {
            return false;
        }
        const double sq = std::sqrt(D);
        roots[0] = Root{true, (sq - b) / (2.0 * a), ya};
        roots[1] = Root{true, (-b - sq) / (2.0 * a), ya};
        return true;
    }
    const double s = (yb - ya) / (xb - xa);
    const double k = ya - s * xa;
    const double B = b - s;
    const double D = B * B - 4.0 * a * (c - k);
    if (D + tol.geom < 0.0) {
        return false;
    }
    quadraticRoots(a, B, c - k, D, roots);
    keepWithin(roots, xa, xb, tol.extent, s, k);
    return true;
}

// The common end of the closed forms: each root that is finite, passes the curve's own test and
// lies, rounded, in the line's box goes to its slot (the world point rounded; with `rotated` also
// the rounded own point); a root past the box goes there as the object's point nearest the line's
// end, when that end meets the object (`metAtEnd`); the nearer to (x, y) comes first, a tie
// keeping the order.
template <class CurveTest, class Nearest, class ToWorld>
Crossings placeRoots(const Root (&roots)[2], CurveTest curveTest, const LineBox& box,
                     const LineEnds& ends, Nearest nearest, ToWorld toWorld, bool rotated, double x,
                     double y) {
    Crossings out;
    out.haslocal = rotated;
    double dist[2] = {NoDistance, NoDistance};
    bool passed[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        const Root& r = roots[i];
        if (!(r.exists || r.past) || !std::isfinite(r.u) || !std::isfinite(r.v)) {
            continue;
        }
        double u = r.u, v = r.v;
        TPoint own;
        const bool inbox = r.exists && RoundPointChecked(u, v, own) && box.Contains(own);
        if (inbox ? !curveTest(u, v)
                  : !metAtEnd(ends, nearest, u, v) || !RoundPointChecked(u, v, own)) {
            continue;
        }
        double X = 0.0, Y = 0.0;
        toWorld(u, v, X, Y);
        TPoint world;
        if (!RoundPointChecked(X, Y, world)) {
            continue;
        }
        out.world[i] = world;
        if (rotated) {
            out.local[i] = own;
        }
        dist[i] = distance(X, Y, x, y);
        passed[i] = true;
    }
    if (passed[1] && dist[1] < dist[0]) {
        std::swap(out.world[0], out.world[1]);
        std::swap(out.local[0], out.local[1]);
        std::swap(passed[0], passed[1]);
    }
    out.held[0] = passed[0];
    out.held[1] = passed[1];
    const bool held = SlotHoldsCrossing(out.world[0]) || SlotHoldsCrossing(out.world[1]);
    out.result = (passed[0] || passed[1]) && held ? CrossingFound : NoCrossing;
    return out;
}

// ---- the marching walks

// Every point of the arc from angle1, one angle unit a step, at most one turn.
template <class Sample> void walkArc(const ObjectRecord& arc, Sample sample) {
    const int64_t first = arc.angle1;
    const int64_t last = std::min<int64_t>(arc.angle2, first + FullTurn);
    const double cx = arc.x3, cy = arc.y3, r = arc.radius;
    for (int64_t k = first; k <= last; ++k) {
        const double a = radiansOf(double(k));
        sample(cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

// Every point of the parabola at the integers of its x range (own frame for a rotated one).
template <class Sample> void walkParabola(const ObjectRecord& p, Sample sample) {
    const int64_t first = p.x1;
    const int64_t last = p.x2;
    if (last < first || last - first + 1 > MaxParabolaSteps) {
        return;
    }
    for (int64_t u = first; u <= last; ++u) {
        sample(double(u), parabolaAt(p, double(u)));
    }
}

bool withinRange(const ObjectRecord& p, double u) {
    return u >= p.x1 && u <= p.x2;
}

// One walked sample (u, v) against parabola p in p's frame: its vertical gap, when p covers u,
// with (px, py) as the point caught.
void feedGap(GapTracker& branch, const ObjectRecord& p, double u, double v, double px, double py) {
    if (withinRange(p, u)) {
        branch.Feed(std::fabs(v - parabolaAt(p, u)), px, py);
    }
}

// The walk's answer: the candidates in order (each branch's stages in turn); the first one, when
// found, is taken, and each later found one that lies strictly nearer (x, y) replaces it; with
// `bounded` a later one must also lie nearer than 1,000,000 units when the first was not found.
template <class ToWorld>
Crossings chooseCandidate(const GapTracker* branches, int count, bool bounded, bool haslocal,
                          ToWorld toWorld, double x, double y) {
    Crossings out;
    out.secondslot = true;
    out.haslocal = haslocal;
    bool any = false;
    bool chosen = false;
    double best = NoDistance;
    double cu = 0.0, cv = 0.0, cX = 0.0, cY = 0.0;
    int index = 0;
    for (int b = 0; b < count; ++b) {
        for (int k = 0; k < branches[b].Stages(); ++k, ++index) {
            if (!branches[b].Found(k)) {
                continue;
            }
            any = true;
            const double u = branches[b].CandidateX(k);
            const double v = branches[b].CandidateY(k);
            double X = 0.0, Y = 0.0;
            toWorld(u, v, X, Y);
            const double d = distance(X, Y, x, y);
            if (index == 0 || (!bounded && !chosen) || d < best) {
                chosen = true;
                best = d;
                cu = u, cv = v, cX = X, cY = Y;
            }
        }
    }
    if (chosen) {
        TPoint world, own;
        if (RoundPointChecked(cX, cY, world) && RoundPointChecked(cu, cv, own)) {
            out.world[0] = world;
            out.held[0] = true;
            if (haslocal) {
                out.local[0] = own;
            }
        }
    }
    out.result = any ? CrossingFound : NoCrossing;
    return out;
}

// The order of the routines' arguments: a line first, an arc before a parabola, a rotated
// parabola before a plain one; -1 for a kind without intersections.
int kindRank(int32_t objtype) {
    switch (objtype) {
    case ObjLine:
        return 0;
    case ObjCircle:
        return 1;
    case ObjRotatedSpline:
        return 2;
    case ObjSpline:
        return 3;
    default:
        return -1;
    }
}

} // namespace

ParabolaFrame FrameOf(const ObjectRecord& rotated) {
    const double theta = radiansOf(double(rotated.radius));
    ParabolaFrame f;
    f.cosT = std::cos(theta);
    f.sinT = std::sin(theta);
    f.tx = rotated.angle1;
    f.ty = rotated.angle2;
    return f;
}

// ======== the closed forms

Crossings IntersectLineLine(const ObjectRecord& line1, const ObjectRecord& line2, int32_t lineend,
                            double endreach) {
    Crossings out;
    out.secondslot = false;
    const ObjectRecord a = leftFirst(line1);
    const ObjectRecord b = leftFirst(line2);
    const bool va = a.x1 == a.x2, vb = b.x1 == b.x2;
    const bool ha = a.y1 == a.y2, hb = b.y1 == b.y2;
    auto slope = [](const ObjectRecord& l) {
        return (double(l.y2) - l.y1) / (double(l.x2) - l.x1);
    };
    auto intercept = [](const ObjectRecord& l, double s) { return l.y1 - s * l.x1; };
    double cx = 0.0, cy = 0.0;
    if ((va && vb) || (ha && hb)) {
        return out;
    }
    if (va && hb) {
        cx = a.x1, cy = b.y1;
    } else if (ha && vb) {
        cx = b.x1, cy = a.y1;
    } else if (va || vb) {
        const ObjectRecord& vertical = va ? a : b;
        const ObjectRecord& oblique = va ? b : a;
        const double s = slope(oblique);
        cx = vertical.x1;
        cy = intercept(oblique, s) + s * cx;
    } else if (ha || hb) {
        const ObjectRecord& horizontal = ha ? a : b;
        const ObjectRecord& oblique = ha ? b : a;
        const double s = slope(oblique);
        cy = horizontal.y1;
        cx = (cy - intercept(oblique, s)) / s;
    } else {
        const double s1 = slope(a), s2 = slope(b);
        if (std::fabs(s1 - s2) <= 1e-6) {
            return out;
        }
        const double k1 = intercept(a, s1), k2 = intercept(b, s2);
        cx = (k2 - k1) / (s1 - s2);
        cy = k1 + s1 * cx;
    }
    TPoint p;
    if (!RoundPointChecked(cx, cy, p)) {
        return out;
    }
    out.world[0] = p;
    out.held[0] = true;
    const LineBox boxa = boxOf(a.x1, a.y1, a.x2, a.y2, lineend);
    const LineBox boxb = boxOf(b.x1, b.y1, b.x2, b.y2, lineend);
    auto within = [&p](const LineBox& box) {
        return p.x >= box.xlo && p.x <= box.xhi && p.y >= box.ylo && p.y <= box.yhi;
    };
    const bool ina = within(boxa), inb = within(boxb);
    if (ina && inb) {
        out.result = CrossingFound;
        return out;
    }
    // Past one line's box: that line meets the other where it ends, when its end lies near it.
    auto meets = [&](const ObjectRecord& l, const ObjectRecord& other) {
        const LineEnds ends{double(l.x1), double(l.y1), double(l.x2), double(l.y2), endreach};
        auto nearest = [&other](double ex, double ey, double& nx, double& ny) {
            nearestOnSegment(other.x1, other.y1, other.x2, other.y2, ex, ey, nx, ny);
            return true;
        };
        double u = cx, v = cy;
        TPoint q;
        if (metAtEnd(ends, nearest, u, v) && RoundPointChecked(u, v, q)) {
            p = q;
            return true;
        }
        return false;
    };
    if ((!ina && meets(a, b)) || (!inb && meets(b, a))) {
        out.world[0] = p;
        out.result = CrossingFound;
    }
    return out;
}

Crossings IntersectLineArc(const ObjectRecord& line, const ObjectRecord& arc, double x, double y,
                           const CrossingTolerances& tol) {
    const ObjectRecord l = leftFirst(line);
    const double cx = arc.x3, cy = arc.y3, r = arc.radius;
    const double x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
    Root roots[2];
    if (l.x1 == l.x2) {
        const double E = r * r - (x1 - cx) * (x1 - cx);
        if (!(E >= 0.0)) {
            return Crossings{};
        }
        roots[0] = Root{true, x1, cy + std::sqrt(E)};
        roots[1] = Root{true, x1, cy - std::sqrt(E)};
    } else if (l.y1 == l.y2) {
        const double E = r * r - (y1 - cy) * (y1 - cy);
        if (!(E >= 0.0)) {
            return Crossings{};
        }
        roots[0] = Root{true, cx + std::sqrt(E), y1};
        roots[1] = Root{true, cx - std::sqrt(E), y1};
    } else {
        const double s = (y2 - y1) / (x2 - x1);
        const double G = s * s + 1.0;
        // The quadratic taken about the centre: its discriminant is the same number, but formed
        // from terms of the circle's size it keeps its digits on a steep line, where the terms
        // about the origin cancel to nothing and the crossings slide along the line.
        const double kc = (y1 - cy) - s * (x1 - cx);
        const double J = 4.0 * (G * r * r - kc * kc);
        if (J + tol.discriminant < 0.0) {
            return Crossings{};
        }
        // A line just missing the circle still meets it at the foot of its perpendicular.
        const double sq = std::sqrt(std::fabs(J));
        const double du[2] = {(sq / 2.0 - s * kc) / G, (-sq / 2.0 - s * kc) / G};
        for (int i = 0; i < 2; ++i) {
            const double u = cx + du[i];
            const bool near = u >= x1 - tol.extent && u <= x2 + tol.extent;
            roots[i] = Root{near, u, cy + s * du[i] + kc, !near};
        }
    }
    auto onArc = [&arc](double u, double v) {
        return compute.PointWithinArcAngularRange(arc, u, v);
    };
    auto nearest = [&arc](double ex, double ey, double& nx, double& ny) {
        nearestOnArc(arc, ex, ey, nx, ny);
        return true;
    };
    return placeRoots(roots, onArc, boxOf(l.x1, l.y1, l.x2, l.y2, tol.lineend),
                      LineEnds{x1, y1, x2, y2, tol.endreach}, nearest, identityFrame, false, x, y);
}

Crossings IntersectLineSpline(const ObjectRecord& line, const ObjectRecord& parabola, double x,
                              double y, const CrossingTolerances& tol) {
    const ObjectRecord l = leftFirst(line);
    Root roots[2];
    if (!parabolaRoots(parabola, l.x1, l.y1, l.x2, l.y2, l.x1 == l.x2, l.y1 == l.y2, tol, roots)) {
        return Crossings{};
    }
    auto onParabola = [&parabola, &tol](double u, double) {
        return u >= parabola.x1 - tol.extent && u <= parabola.x2 + tol.extent;
    };
    auto nearest = [&parabola, &tol](double ex, double ey, double& nx, double& ny) {
        return nearestOnParabola(parabola, ex, ey, tol.endreach, nx, ny);
    };
    return placeRoots(
        roots, onParabola, boxOf(l.x1, l.y1, l.x2, l.y2, tol.lineend),
        LineEnds{double(l.x1), double(l.y1), double(l.x2), double(l.y2), tol.endreach}, nearest,
        identityFrame, false, x, y);
}

Crossings IntersectLineRotatedSpline(const ObjectRecord& line, const ObjectRecord& rotated,
                                     double x, double y, const CrossingTolerances& tol) {
    const ObjectRecord l = leftFirst(line);
    const ParabolaFrame frame = FrameOf(rotated);
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    frame.ToOwn(l.x1, l.y1, ax, ay);
    frame.ToOwn(l.x2, l.y2, bx, by);
    if (bx < ax) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const int32_t rax = RoundHalfAway(ax), ray = RoundHalfAway(ay);
    const int32_t rbx = RoundHalfAway(bx), rby = RoundHalfAway(by);
    Root roots[2];
    if (!parabolaRoots(rotated, ax, ay, bx, by, rax == rbx, ray == rby, tol, roots)) {
        return Crossings{};
    }
    auto onParabola = [&rotated, &tol](double u, double) {
        return u >= rotated.x1 - tol.extent && u <= rotated.x2 + tol.extent;
    };
    auto nearest = [&rotated, &tol](double ex, double ey, double& nx, double& ny) {
        return nearestOnParabola(rotated, ex, ey, tol.endreach, nx, ny);
    };
    return placeRoots(roots, onParabola, boxOf(rax, ray, rbx, rby, tol.lineend),
                      LineEnds{ax, ay, bx, by, tol.endreach}, nearest, worldOf(frame), true, x, y);
}

// ======== the marching walks

Crossings IntersectArcArc(const ObjectRecord& arc1, const ObjectRecord& arc2, double x, double y) {
    // Circle 1 has a lower and an upper branch over each x; only their first stage resets.
    GapTracker branches[2] = {GapTracker(2, 0x1), GapTracker(2, 0x1)};
    const double cx1 = arc1.x3, cy1 = arc1.y3, r1 = arc1.radius;
    walkArc(arc2, [&](double u, double v) {
        const double root = r1 * r1 - (u - cx1) * (u - cx1);
        if (!(root >= 0.0)) {
            return;
        }
        const double sq = std::sqrt(root);
        const double target[2] = {cy1 - sq, cy1 + sq};
        double gap[2];
        for (int b = 0; b < 2; ++b) {
            gap[b] = std::fabs(v - target[b]);
            if (compute.PointWithinArcAngularRange(arc1, u, target[b])) {
                branches[b].Feed(gap[b], u, v, false);
            }
        }
        // Both branches rearm on every sample over circle 1, in range of arc 1 or not.
        branches[0].Rearm(gap[0]);
        branches[1].Rearm(gap[1]);
    });
    return chooseCandidate(branches, 2, true, false, identityFrame, x, y);
}

Crossings IntersectArcSpline(const ObjectRecord& arc, const ObjectRecord& parabola, double x,
                             double y) {
    GapTracker branch(4, 0xF);
    walkArc(arc, [&](double u, double v) { feedGap(branch, parabola, u, v, u, v); });
    return chooseCandidate(&branch, 1, true, false, identityFrame, x, y);
}

Crossings IntersectArcRotatedSpline(const ObjectRecord& arc, const ObjectRecord& rotated, double x,
                                    double y) {
    GapTracker branch(4, 0xF);
    const ParabolaFrame frame = FrameOf(rotated);
    walkArc(arc, [&](double X, double Y) {
        double u = 0.0, v = 0.0;
        frame.ToOwn(X, Y, u, v);
        feedGap(branch, rotated, u, v, u, v);
    });
    return chooseCandidate(&branch, 1, true, true, worldOf(frame), x, y);
}

Crossings IntersectSplineSpline(const ObjectRecord& parabola1, const ObjectRecord& parabola2,
                                double x, double y) {
    GapTracker branch(2, 0x1);
    walkParabola(parabola2, [&](double u, double v) { feedGap(branch, parabola1, u, v, u, v); });
    return chooseCandidate(&branch, 1, false, false, identityFrame, x, y);
}

Crossings IntersectRotatedSplineSpline(const ObjectRecord& rotated, const ObjectRecord& parabola,
                                       double x, double y) {
    GapTracker branch(4, 0x7);
    const ParabolaFrame frame = FrameOf(rotated);
    walkParabola(parabola, [&](double X, double Y) {
        double u = 0.0, v = 0.0;
        frame.ToOwn(X, Y, u, v);
        feedGap(branch, rotated, u, v, u, v);
    });
    return chooseCandidate(&branch, 1, true, true, worldOf(frame), x, y);
}

Crossings IntersectRotatedSplineRotatedSpline(const ObjectRecord& rotated1,
                                              const ObjectRecord& rotated2, double x, double y) {
    GapTracker branch(4, 0xF);
    const ParabolaFrame frame1 = FrameOf(rotated1);
    const ParabolaFrame frame2 = FrameOf(rotated2);
    walkParabola(rotated2, [&](double xo, double yo) {
        double X = 0.0, Y = 0.0, u = 0.0, v = 0.0;
        frame2.ToWorld(xo, yo, X, Y);
        frame1.ToOwn(X, Y, u, v);
        feedGap(branch, rotated1, u, v, xo, yo);
    });
    return chooseCandidate(&branch, 1, true, true, worldOf(frame2), x, y);
}

// ======== any pair

Crossings IntersectPair(const ObjectRecord& a, const ObjectRecord& b, double x, double y,
                        const CrossingTolerances& tol, bool& known) {
    const int ra = kindRank(a.objtype), rb = kindRank(b.objtype);
    known = ra >= 0 && rb >= 0;
    if (!known) {
        return Crossings{};
    }
    const bool swapped = rb < ra;
    const ObjectRecord& p = swapped ? b : a;
    const ObjectRecord& q = swapped ? a : b;
    switch (p.objtype) {
    case ObjLine:
        switch (q.objtype) {
        case ObjLine:
            return IntersectLineLine(p, q, tol.lineend, tol.endreach);
        case ObjCircle:
            return IntersectLineArc(p, q, x, y, tol);
        case ObjRotatedSpline:
            return IntersectLineRotatedSpline(p, q, x, y, tol);
        default:
            return IntersectLineSpline(p, q, x, y, tol);
        }
    case ObjCircle:
        switch (q.objtype) {
        case ObjCircle:
            return IntersectArcArc(p, q, x, y);
        case ObjRotatedSpline:
            return IntersectArcRotatedSpline(p, q, x, y);
        default:
            return IntersectArcSpline(p, q, x, y);
        }
    case ObjRotatedSpline:
        if (q.objtype == ObjRotatedSpline) {
            return IntersectRotatedSplineRotatedSpline(p, q, x, y);
        }
        return IntersectRotatedSplineSpline(p, q, x, y);
    default:
        return IntersectSplineSpline(p, q, x, y);
    }
}

// ======== the gap tracker

GapTracker::GapTracker(int stages, unsigned resets) : stages_(std::clamp(stages, 1, MaxStages)) {
    for (int k = 0; k < MaxStages; ++k) {
        stage_[k].resets = (resets >> k) & 1u;
    }
}

void GapTracker::Feed(double g, double px, double py, bool rearm) {
    for (int k = 0; k < stages_; ++k) {
        Stage& s = stage_[k];
        s.frozen = s.frozen || (s.found && g >= prev_);
    }
    bool earlierdone = true; // every earlier stage not found or rearmed
    for (int k = 0; k < stages_; ++k) {
        Stage& s = stage_[k];
        if (g < bound_ && !s.frozen && earlierdone) {
            bound_ = g;
            if (g < GapThreshold) {
                s.px = px;
                s.py = py;
                s.found = true;
                if (s.resets) {
                    bound_ = GapThreshold;
                }
            }
        }
        earlierdone = earlierdone && (!s.found || s.rearmed);
    }
    if (rearm) {
        Rearm(g);
    }
    prev_ = g;
}

void GapTracker::Rearm(double g) {
    for (int k = 0; k + 1 < stages_; ++k) {
        Stage& s = stage_[k];
        s.rearmed = s.rearmed || (s.frozen && g > GapThreshold);
    }
}

// ======== ComputeClass's adapters

CrossingTolerances CrossingTolerancesOf(const TForm_Mivelta* form) {
    CrossingTolerances tol;
    if (form != nullptr) {
        tol.geom = form->geomtolerance;
        tol.discriminant = form->discriminanttolerance;
        tol.extent = form->extenttolerance;
    }
    return tol;
}

namespace {

// A line drawn with its end snapped onto an object must meet that object for break and the
// intersection snap, though its stored end and the crossing are both rounded.
CrossingTolerances tolerances() {
    CrossingTolerances tol = CrossingTolerancesOf(Form_Mivelta);
    tol.lineend = 1;
    tol.endreach = 1.0;
    return tol;
}

// The answer into the main window's slots: slot 1 always, slot 2 unless the routine answers in
// slot 1 only, the own-frame slots for a routine with a rotated parabola.
long double publish(const Crossings& c) {
    if (TForm_Mivelta* form = Form_Mivelta) {
        form->intersection[0] = c.world[0];
        if (c.secondslot) {
            form->intersection[1] = c.world[1];
        }
        if (c.haslocal) {
            form->intersectionlocal[0] = c.local[0];
            form->intersectionlocal[1] = c.local[1];
        }
    }
    return c.result;
}

} // namespace

long double ComputeClass::FindIntersectionLineLine(ObjectRecord line1, ObjectRecord line2) {
    TraceScope trace("ComputeClass::FindIntersectionLineLine");
    const CrossingTolerances tol = tolerances();
    return publish(IntersectLineLine(line1, line2, tol.lineend, tol.endreach));
}

long double ComputeClass::FindIntersectionLineArc(ObjectRecord line, ObjectRecord arc, double x,
                                                  double y) {
    TraceScope trace("ComputeClass::FindIntersectionLineArc");
    return publish(IntersectLineArc(line, arc, x, y, tolerances()));
}

long double ComputeClass::FindIntersectionLineSpline(ObjectRecord line, ObjectRecord parabola,
                                                     double x, double y) {
    TraceScope trace("ComputeClass::FindIntersectionLineSpline");
    return publish(IntersectLineSpline(line, parabola, x, y, tolerances()));
}

long double ComputeClass::FindIntersectionLineRotatedSpline(ObjectRecord line, ObjectRecord rotated,
                                                            double x, double y) {
    TraceScope trace("ComputeClass::FindIntersectionLineRotatedSpline");
    return publish(IntersectLineRotatedSpline(line, rotated, x, y, tolerances()));
}

long double ComputeClass::FindIntersectionArcArc(ObjectRecord arc1, ObjectRecord arc2, double x,
                                                 double y) {
    TraceScope trace("ComputeClass::FindIntersectionArcArc");
    return publish(IntersectArcArc(arc1, arc2, x, y));
}

long double ComputeClass::FindIntersectionArcSpline(ObjectRecord arc, ObjectRecord parabola,
                                                    double x, double y) {
    TraceScope trace("ComputeClass::FindIntersectionArcSpline");
    return publish(IntersectArcSpline(arc, parabola, x, y));
}

long double ComputeClass::FindIntersectionArcRotatedSpline(ObjectRecord arc, ObjectRecord rotated,
                                                           double x, double y) {
    TraceScope trace("ComputeClass::FindIntersectionArcRotatedSpline");
    return publish(IntersectArcRotatedSpline(arc, rotated, x, y));
}

long double ComputeClass::FindIntersectionSplineSpline(ObjectRecord parabola1,
                                                       ObjectRecord parabola2, double x, double y) {
    TraceScope trace("ComputeClass::FindIntersectionSplineSpline");
    return publish(IntersectSplineSpline(parabola1, parabola2, x, y));
}

long double ComputeClass::FindIntersectionRotatedSplineSpline(ObjectRecord rotated,
                                                              ObjectRecord parabola, double x,
                                                              double y) {
    TraceScope trace("ComputeClass::FindIntersectionRotatedSplineSpline");
    return publish(IntersectRotatedSplineSpline(rotated, parabola, x, y));
}

long double ComputeClass::FindIntersectionRotatedSplineRotatedSpline(ObjectRecord rotated1,
                                                                     ObjectRecord rotated2,
                                                                     double x, double y) {
    TraceScope trace("ComputeClass::FindIntersectionRotatedSplineRotatedSpline");
    return publish(IntersectRotatedSplineRotatedSpline(rotated1, rotated2, x, y));
}

long double ComputeClass::FindIntersectionOfPair(ObjectRecord a, ObjectRecord b, double x,
                                                 double y) {
    TraceScope trace("ComputeClass::FindIntersectionOfPair");
    bool known = false;
    const Crossings c = IntersectPair(a, b, x, y, tolerances(), known);
    return known ? publish(c) : NoCrossing;
}

long double ComputeClass::FindIntersectionConsideringAllObjects(double x, double y) {
    TraceScope trace("ComputeClass::FindIntersectionConsideringAllObjects");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || form->objnum < 2 || form->objnum > ObjectCapacity) {
        return NoCrossing;
    }
    const int32_t first = form->nearestobj;
    if (first < 0 || first >= form->objnum) {
        return NoCrossing;
    }
    form->intersectpair[0] = first;

    // The first object hidden, the nearest of the others is the second.
    const int32_t type = ObjectArray[first].objtype;
    ObjectArray[first].objtype = ObjEmpty;
    MinimumDistanceConsideringAllObjects(TruncClamped<int32_t>(x), TruncClamped<int32_t>(y), true);
    const int32_t second = form->nearestobj;
    form->intersectpair[1] = second;
    form->nearestobj = first;
    ObjectArray[first].objtype = type;
    // With no other eligible object the search stays on the first, which would meet itself.
    if (second == first || second < 0 || second >= form->objnum) {
        return NoCrossing;
    }

    form->intersection[1] = TPoint{CrossingSlotLimit, CrossingSlotLimit};
    // A point (or a slot of no curve kind) has no crossings.
    if (kindRank(ObjectArray[first].objtype) < 0 || kindRank(ObjectArray[second].objtype) < 0) {
        return NoCrossing;
    }
    bool known = false;
    const Crossings c =
        IntersectPair(ObjectArray[first], ObjectArray[second], x, y, tolerances(), known);
    const long double result = publish(c);
    // Only a point the routine found may answer: the values that mark a slot holding nothing can
    // lie nearer the click than the crossing.
    TPoint(&slot)[2] = form->intersection;
    const bool held2 = c.secondslot && c.held[1];
    const double d1 = c.held[0] ? distance(x, y, slot[0].x, slot[0].y) : NoCrossing;
    const double d2 = held2 ? distance(x, y, slot[1].x, slot[1].y) : NoCrossing;
    double d = d1;
    if (held2 && d1 >= d2) {
        slot[0] = slot[1];
        d = d2;
    }
    return result >= 1.0L ? result : (long double)d;
}
