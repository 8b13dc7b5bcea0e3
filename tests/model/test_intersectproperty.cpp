// Property run of the ten pair routines through the dispatcher, plain and rotated parabolas
// alike, against crossings computed otherwise in long double: a line put into the other curve's
// implicit equation as a parametric line, two circles by their radical line, the other pairs by
// bisection between dense samples of one curve where the other's implicit function changes sign.
// A crossing at 10 degrees or more, where the target curve's slope is at most 5 and which lies 50
// units clear of every end and every other crossing, is found nearest the point asked within
// 1 unit plus one step of the walked curve; curves kept 20 units apart give 1e9; the store is
// left as it was.
#include "model/intersect.h"

#include "app/Mivelta1.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "tests/model/curvefixture.h"
#include "tests/model/documentfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using LD = long double;
const LD PiL = 3.141592653589793238462643383279502884L;

struct V {
    LD x = 0, y = 0;
};
V operator+(V a, V b) {
    return {a.x + b.x, a.y + b.y};
}
V operator-(V a, V b) {
    return {a.x - b.x, a.y - b.y};
}
V operator*(LD s, V a) {
    return {s * a.x, s * a.y};
}
LD dot(V a, V b) {
    return a.x * b.x + a.y * b.y;
}
LD norm(V a) {
    return std::sqrt(dot(a, a));
}

// ======== the reference curves, read from the records

enum class Kind { Line, Arc, Parabola };

// A curve as the reference sees it. `margin` widens its range by what the routines accept past
// an end (the parabola's extent tolerance, the arc test's 0.1 degree), so that crossings there
// are known too.
struct Curve {
    Kind kind = Kind::Line;
    V a, b;                                    // line ends
    V c;                                       // arc centre
    LD r = 0, a1 = 0, a2 = 0;                  // arc radius and range, radians
    LD pa = 0, pb = 0, pc = 0, x1 = 0, x2 = 0; // parabola, own frame
    LD cosT = 1, sinT = 0, tx = 0, ty = 0;
    bool rotated = false;

    V toWorld(V p) const { return {tx + p.x * cosT - p.y * sinT, ty + p.x * sinT + p.y * cosT}; }
    V toOwn(V p) const {
        const V d = p - V{tx, ty};
        return {d.x * cosT + d.y * sinT, d.y * cosT - d.x * sinT};
    }
    LD poly(LD x) const { return pa * x * x + pb * x + pc; }

    // Parameter range: line 0..1, arc angle, parabola own x; widened by `wide`.
    LD t0(bool wide) const {
        switch (kind) {
        case Kind::Line:
            return wide ? -1.0L / norm(b - a) : 0.0L;
        case Kind::Arc:
            return a1 - (wide ? 0.11L * PiL / 180.0L : 0.0L);
        default:
            return x1 - (wide ? 11.0L : 0.0L);
        }
    }
    LD t1(bool wide) const {
        switch (kind) {
        case Kind::Line:
            return 1.0L + (wide ? 1.0L / norm(b - a) : 0.0L);
        case Kind::Arc:
            return a2 + (wide ? 0.11L * PiL / 180.0L : 0.0L);
        default:
            return x2 + (wide ? 11.0L : 0.0L);
        }
    }
    V at(LD t) const {
        switch (kind) {
        case Kind::Line:
            return a + t * (b - a);
        case Kind::Arc:
            return c + V{r * std::cos(t), r * std::sin(t)};
        default:
            return toWorld({t, poly(t)});
        }
    }
    // The parameter about `length` units further along the curve.
    LD advance(LD t, LD length) const {
        switch (kind) {
        case Kind::Line:
            return t + length / norm(b - a);
        case Kind::Arc:
            return t + length / r;
        default: {
            const LD s = 2 * pa * t + pb;
            return t + length / std::sqrt(1 + s * s);
        }
        }
    }
    // Zero on the curve (extended beyond its range), of opposite signs on its two sides.
    LD implicit(V p) const {
        switch (kind) {
        case Kind::Line: {
            const V d = b - a, q = p - a;
            return d.x * q.y - d.y * q.x;
        }
        case Kind::Arc:
            return dot(p - c, p - c) - r * r;
        default: {
            const V o = toOwn(p);
            return o.y - poly(o.x);
        }
        }
    }
    // The parameter of a point on the (extended) curve.
    LD paramOf(V p) const {
        switch (kind) {
        case Kind::Line:
            return dot(p - a, b - a) / dot(b - a, b - a);
        case Kind::Arc: {
            LD t = std::atan2(p.y - c.y, p.x - c.x);
            while (t < a1 - 1e-9L) {
                t += 2 * PiL;
            }
            while (t > a1 + 2 * PiL) {
                t -= 2 * PiL;
            }
            return t;
        }
        default:
            return toOwn(p).x;
        }
    }
    bool inRange(V p, bool wide) const {
        const LD t = paramOf(p);
        return t >= t0(wide) && t <= t1(wide);
    }
    V tangent(V p) const {
        switch (kind) {
        case Kind::Line:
            return b - a;
        case Kind::Arc:
            return {-(p.y - c.y), p.x - c.x};
        default: {
            const LD x = toOwn(p).x;
            const V d{1, 2 * pa * x + pb};
            return {d.x * cosT - d.y * sinT, d.x * sinT + d.y * cosT};
        }
        }
    }
    std::vector<V> ends() const {
        if (kind == Kind::Line) {
            return {a, b};
        }
        return {at(t0(false)), at(t1(false))};
    }
};

Curve curveOf(const ObjectRecord& r) {
    Curve c;
    switch (r.objtype) {
    case ObjLine:
        c.kind = Kind::Line;
        c.a = {LD(r.x1), LD(r.y1)};
        c.b = {LD(r.x2), LD(r.y2)};
        break;
    case ObjCircle:
        c.kind = Kind::Arc;
        c.c = {LD(r.x3), LD(r.y3)};
        c.r = r.radius;
        c.a1 = LD(r.angle1) / 3600.0L * PiL / 180.0L;
        c.a2 = LD(r.angle2) / 3600.0L * PiL / 180.0L;
        break;
    default:
        c.kind = Kind::Parabola;
        c.pa = r.coefa;
        c.pb = r.coefb;
        c.pc = r.coefc;
        c.x1 = r.x1;
        c.x2 = r.x2;
        if (r.objtype == ObjRotatedSpline) {
            const LD theta = LD(r.radius) / 3600.0L * PiL / 180.0L;
            c.rotated = true;
            c.cosT = std::cos(theta);
            c.sinT = std::sin(theta);
            c.tx = r.angle1;
            c.ty = r.angle2;
        }
        break;
    }
    return c;
}

// ======== reference crossings (over the widened ranges)

struct Crossing {
    V p;
    bool inside = false; // within both curves' own ranges
};

// Roots of q2·t² + q1·t + q0 = 0.
std::vector<LD> quadraticRoots(LD q2, LD q1, LD q0) {
    std::vector<LD> roots;
    if (std::fabs(q2) < 1e-30L * (std::fabs(q1) + std::fabs(q0) + 1)) {
        if (q1 != 0) {
            roots.push_back(-q0 / q1);
        }
        return roots;
    }
    const LD d = q1 * q1 - 4 * q2 * q0;
    if (d < 0) {
        return roots;
    }
    const LD s = std::sqrt(d);
    const LD q = -0.5L * (q1 + (q1 >= 0 ? s : -s));
    if (q != 0) {
        roots.push_back(q / q2);
        roots.push_back(q0 / q);
    } else {
        roots.push_back(0);
    }
    return roots;
}

// A parametric line put into the circle's or the parabola's implicit equation.
std::vector<V> lineAgainst(const Curve& line, const Curve& other) {
    std::vector<V> out;
    std::vector<LD> ts;
    if (other.kind == Kind::Arc) {
        const V d = line.b - line.a, q = line.a - other.c;
        ts = quadraticRoots(dot(d, d), 2 * dot(d, q), dot(q, q) - other.r * other.r);
    } else if (other.kind == Kind::Parabola) {
        const V a = other.toOwn(line.a), b = other.toOwn(line.b);
        const V d = b - a;
        ts = quadraticRoots(-other.pa * d.x * d.x, d.y - 2 * other.pa * a.x * d.x - other.pb * d.x,
                            a.y - other.poly(a.x));
    } else {
        const V d1 = line.b - line.a, d2 = other.b - other.a, q = other.a - line.a;
        const LD den = d1.x * d2.y - d1.y * d2.x;
        if (den != 0) {
            ts.push_back((q.x * d2.y - q.y * d2.x) / den);
        }
    }
    for (LD t : ts) {
        out.push_back(line.at(t));
    }
    return out;
}

// Two circles by their radical line.
std::vector<V> circles(const Curve& p, const Curve& q) {
    const V d = q.c - p.c;
    const LD dist = norm(d);
    if (dist == 0) {
        return {};
    }
    const LD along = (p.r * p.r - q.r * q.r + dist * dist) / (2 * dist);
    const LD h2 = p.r * p.r - along * along;
    if (h2 < 0) {
        return {};
    }
    const V e = (1 / dist) * d, n{-e.y, e.x};
    const V m = p.c + along * e;
    const LD h = std::sqrt(h2);
    return {m + h * n, m - (h * n)};
}

// Where the implicit function of `other` changes sign between dense samples of `walked`,
// bisected.
std::vector<V> bisected(const Curve& walked, const Curve& other) {
    std::vector<V> out;
    const LD t0 = walked.t0(true), t1 = walked.t1(true);
    LD tp = t0;
    LD fp = other.implicit(walked.at(tp));
    while (tp < t1) {
        const LD tt = std::min(walked.advance(tp, 2.0L), t1);
        const LD ft = other.implicit(walked.at(tt));
        if (fp == 0) {
            out.push_back(walked.at(tp));
        } else if ((fp < 0) != (ft < 0) && ft != 0) {
            LD lo = tp, hi = tt, flo = fp;
            for (int i = 0; i < 100; ++i) {
                const LD mid = (lo + hi) / 2;
                const LD fm = other.implicit(walked.at(mid));
                if ((fm < 0) == (flo < 0)) {
                    lo = mid, flo = fm;
                } else {
                    hi = mid;
                }
            }
            out.push_back(walked.at((lo + hi) / 2));
        }
        tp = tt, fp = ft;
    }
    return out;
}

std::vector<Crossing> referenceCrossings(const Curve& p, const Curve& q) {
    std::vector<V> raw;
    if (p.kind == Kind::Line) {
        raw = lineAgainst(p, q);
    } else if (q.kind == Kind::Line) {
        raw = lineAgainst(q, p);
    } else if (p.kind == Kind::Arc && q.kind == Kind::Arc) {
        raw = circles(p, q);
    } else {
        raw = bisected(p, q);
    }
    std::vector<Crossing> out;
    for (V v : raw) {
        if (p.inRange(v, true) && q.inRange(v, true)) {
            out.push_back({v, p.inRange(v, false) && q.inRange(v, false)});
        }
    }
    return out;
}

// ======== dense samples and the distance between two curves

std::vector<V> samples(const Curve& c) {
    std::vector<V> out;
    out.reserve(65536);
    const LD t1 = c.t1(true);
    for (LD t = c.t0(true);; t = std::min(c.advance(t, 2.0L), t1)) {
        out.push_back(c.at(t));
        if (t >= t1) {
            break;
        }
    }
    return out;
}

// The samples of one curve in cells of 32 units.
struct Grid {
    std::unordered_map<int64_t, std::vector<V>> cells;
    static int64_t key(int64_t i, int64_t j) { return i * 1000003LL + j; }
    static int64_t cell(LD v) { return int64_t(std::floor(v / 32)); }
    explicit Grid(const std::vector<V>& points) {
        for (V p : points) {
            cells[key(cell(p.x), cell(p.y))].push_back(p);
        }
    }
    // The nearest sample within 32 units of p, as its distance (1e30 when none) and point.
    LD nearest(V p, V* at = nullptr) const {
        LD best = 1e30L;
        const int64_t i = cell(p.x), j = cell(p.y);
        for (int64_t di = -1; di <= 1; ++di) {
            for (int64_t dj = -1; dj <= 1; ++dj) {
                auto it = cells.find(key(i + di, j + dj));
                if (it == cells.end()) {
                    continue;
                }
                for (V q : it->second) {
                    const LD d = norm(q - p);
                    if (d < best) {
                        best = d;
                        if (at != nullptr) {
                            *at = q;
                        }
                    }
                }
            }
        }
        return best;
    }
};

// The curves come within `reach` of each other farther than `clear` from every listed crossing.
bool approachElsewhere(const Curve& p, const Curve& q, const std::vector<Crossing>& crossings,
                       LD reach, LD clear) {
    const Grid grid(samples(q));
    for (V s : samples(p)) {
        bool byacrossing = false;
        for (const Crossing& c : crossings) {
            byacrossing = byacrossing || norm(s - c.p) < clear;
        }
        if (!byacrossing && grid.nearest(s) < reach) {
            return true;
        }
    }
    return false;
}

// ======== the routines: which curve is the target, which is walked

enum class Pair {
    LineLine,
    LineArc,
    LineSpline,
    LineRotated,
    ArcArc,
    ArcSpline,
    ArcRotated,
    SplineSpline,
    RotatedSpline,
    RotatedRotated
};

struct PairInfo {
    const char* name;
    int32_t first, second; // kinds in the routine's order
    int target;            // the argument whose slope the walk's gap is measured against
    int walked;            // the argument walked, -1 for a closed form
};

PairInfo infoOf(Pair p) {
    switch (p) {
    case Pair::LineLine:
        return {"LineLine", ObjLine, ObjLine, 1, -1};
    case Pair::LineArc:
        return {"LineArc", ObjLine, ObjCircle, 1, -1};
    case Pair::LineSpline:
        return {"LineSpline", ObjLine, ObjSpline, 1, -1};
    case Pair::LineRotated:
        return {"LineRotatedSpline", ObjLine, ObjRotatedSpline, 1, -1};
    case Pair::ArcArc:
        return {"ArcArc", ObjCircle, ObjCircle, 0, 1};
    case Pair::ArcSpline:
        return {"ArcSpline", ObjCircle, ObjSpline, 1, 0};
    case Pair::ArcRotated:
        return {"ArcRotatedSpline", ObjCircle, ObjRotatedSpline, 1, 0};
    case Pair::SplineSpline:
        return {"SplineSpline", ObjSpline, ObjSpline, 0, 1};
    case Pair::RotatedSpline:
        return {"RotatedSplineSpline", ObjRotatedSpline, ObjSpline, 0, 1};
    default:
        return {"RotatedSplineRotatedSpline", ObjRotatedSpline, ObjRotatedSpline, 0, 1};
    }
}

// Slope of the target at p in the frame the walk measures its gap in (the world, or the target's
// own frame when it is a rotated parabola).
LD targetSlope(const Curve& target, V p) {
    if (target.kind == Kind::Parabola) {
        return std::fabs(2 * target.pa * target.toOwn(p).x + target.pb);
    }
    const V t = target.tangent(p);
    return t.x == 0 ? 1e30L : std::fabs(t.y / t.x);
}

// The walked curve's step length at p.
LD stepLength(const Curve& walked, V p) {
    if (walked.kind == Kind::Arc) {
        return walked.r * PiL / 648000.0L;
    }
    const LD s = 2 * walked.pa * walked.toOwn(p).x + walked.pb;
    return std::sqrt(1 + s * s);
}

LD angleDegrees(V u, V v) {
    const LD c = std::fabs(dot(u, v)) / (norm(u) * norm(v));
    return std::acos(std::min<LD>(1, c)) * 180 / PiL;
}

// ======== random records near (200000, 150000)

struct Maker {
    std::mt19937 rng;
    explicit Maker(unsigned seed) : rng(seed) {}
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    }
    int32_t integer(double lo, double hi) { return int32_t(std::lround(uniform(lo, hi))); }
    bool chance(double p) { return uniform(0, 1) < p; }

    ObjectRecord line() {
        return curvetest::line(integer(170000, 230000), integer(120000, 180000),
                               integer(170000, 230000), integer(120000, 180000));
    }
    ObjectRecord arc() {
        const int32_t cx = integer(188000, 212000), cy = integer(138000, 162000);
        const int32_t r = integer(6000, 25000);
        if (chance(0.15)) {
            return curvetest::circle(cx, cy, r);
        }
        const double a1 = uniform(-359.0, 180.0);
        return curvetest::arc(cx, cy, r, a1, a1 + uniform(40.0, 260.0));
    }
    // Own-frame coefficients of a parabola through its vertex (vx, vy), over about 8,000 to
    // 40,000 units, with slopes up to about 12.
    void ownParabola(double& a, double& b, double& c, int32_t& x1, int32_t& x2, double vx,
                     double vy) {
        a = uniform(3e-5, 3e-4) * (chance(0.5) ? 1 : -1);
        b = -2 * a * vx;
        c = vy + a * vx * vx;
        x1 = integer(vx - 20000, vx - 4000);
        x2 = integer(vx + 4000, vx + 20000);
    }
    ObjectRecord parabola() {
        double a, b, c;
        int32_t x1, x2;
        ownParabola(a, b, c, x1, x2, uniform(185000, 215000), uniform(135000, 165000));
        return curvetest::parabola(a, b, c, x1, x2);
    }
    ObjectRecord rotated() {
        double a, b, c;
        int32_t x1, x2;
        ownParabola(a, b, c, x1, x2, uniform(-3000, 3000), uniform(-3000, 3000));
        const int32_t turn = chance(0.3) ? -324000 : integer(-647999, 648000);
        return curvetest::rotated(a, b, c, x1, x2, turn, integer(190000, 210000),
                                  integer(140000, 160000));
    }
    ObjectRecord of(int32_t kind) {
        switch (kind) {
        case ObjLine:
            return line();
        case ObjCircle:
            return arc();
        case ObjSpline:
            return parabola();
        default:
            return rotated();
        }
    }
};

// The record moved by whole units.
ObjectRecord moved(ObjectRecord r, int32_t dx, int32_t dy) {
    switch (r.objtype) {
    case ObjRotatedSpline:
        r.angle1 += dx;
        r.angle2 += dy;
        return r;
    case ObjSpline: {
        const double a = r.coefa, b = r.coefb, c = r.coefc;
        r.coefb = b - 2 * a * dx;
        r.coefc = a * double(dx) * dx - b * dx + c + dy;
        r.coefa = a;
        break;
    }
    default:
        r.x3 += dx;
        r.y3 += dy;
        break;
    }
    r.x1 += dx;
    r.y1 += dy;
    r.x2 += dx;
    r.y2 += dy;
    if (r.objtype == ObjSpline) {
        r.x3 += dx;
        r.y3 += dy;
    }
    return r;
}

// ======== the run

class PairProperty : public modeltest::DocumentTest, public testing::WithParamInterface<Pair> {
protected:
    // The two records as objects 0 and 1, the first the one nearest the point asked; the
    // dispatcher's answer, after checking that it left the store and nearestobj as they were.
    long double dispatch(const ObjectRecord& first, const ObjectRecord& second, double x,
                         double y) {
        f().objnum = 0;
        add(first);
        add(second);
        f().nearestobj = 0;
        const long double result = compute.FindIntersectionConsideringAllObjects(x, y);
        EXPECT_EQ(f().nearestobj, 0);
        EXPECT_EQ(f().objnum, 2);
        EXPECT_TRUE(ObjectArray[0] == first && ObjectArray[1] == second) << "the store changed";
        EXPECT_EQ(f().intersectpair[1], 1);
        return result;
    }
};

TEST_P(PairProperty, CrossingsAreFoundNearestThePoint) {
    const PairInfo info = infoOf(GetParam());
    SCOPED_TRACE(info.name);
    Maker make(20240611u + unsigned(GetParam()));
    const bool closed = info.walked < 0;
    const int wantedCrossings = closed ? 16 : 8;

    int checked = 0;
    for (int attempt = 0; attempt < 400 && checked < wantedCrossings; ++attempt) {
        const ObjectRecord rec[2] = {make.of(info.first), make.of(info.second)};
        const Curve curve[2] = {curveOf(rec[0]), curveOf(rec[1])};
        const std::vector<Crossing> all = referenceCrossings(curve[0], curve[1]);
        // The crossings the property speaks of.
        std::vector<V> good;
        for (const Crossing& c : all) {
            bool ok = c.inside &&
                      angleDegrees(curve[0].tangent(c.p), curve[1].tangent(c.p)) >= 10 &&
                      targetSlope(curve[info.target], c.p) <= 5;
            for (int k = 0; k < 2 && ok; ++k) {
                for (V e : curve[k].ends()) {
                    ok = ok && norm(e - c.p) >= 50;
                }
            }
            for (const Crossing& o : all) {
                ok = ok && (&o == &c || norm(o.p - c.p) >= 50);
            }
            if (ok) {
                good.push_back(c.p);
            }
        }
        // A walk also stops where the curves come within 10 units without crossing.
        if (good.empty() || (!closed && approachElsewhere(curve[0], curve[1], all, 15, 80))) {
            continue;
        }
        const V wanted = good[size_t(make.integer(0, double(good.size()) - 1))];
        const double x = double(wanted.x) + make.uniform(-5, 5);
        const double y = double(wanted.y) + make.uniform(-5, 5);
        const long double result = dispatch(rec[0], rec[1], x, y);
        ++checked;
        SCOPED_TRACE("case " + std::to_string(checked) + " asked at " + std::to_string(x) + ", " +
                     std::to_string(y));
        ASSERT_LT(result, 1e9L);
        const TPoint found = f().intersection[0];
        // The reference crossing nearest the point asked.
        V nearest = all[0].p;
        for (const Crossing& c : all) {
            if (norm(c.p - V{x, y}) < norm(nearest - V{x, y})) {
                nearest = c.p;
            }
        }
        const LD step = closed ? 0 : stepLength(curve[info.walked], nearest);
        const LD off = norm(V{LD(found.x), LD(found.y)} - nearest);
        EXPECT_LE(off, 1 + step) << "found (" << found.x << ", " << found.y << "), expected ("
                                 << double(nearest.x) << ", " << double(nearest.y) << ")";
        EXPECT_NEAR(double(result), std::hypot(found.x - x, found.y - y), 1e-6);
    }
    EXPECT_EQ(checked, wantedCrossings) << "too few crossings met the conditions";
}

TEST_P(PairProperty, CurvesApartGiveNone) {
    const PairInfo info = infoOf(GetParam());
    SCOPED_TRACE(info.name);
    Maker make(20240917u + unsigned(GetParam()));
    const int wantedApart = info.walked < 0 ? 8 : 4;

    // Curves that cross, the second moved along a random direction to where they first come
    // no nearer than 24 units, by bisection on the distance between their samples (every 2 units:
    // 24 by the samples is at least 22 apart); asked where they come nearest.
    int apart = 0;
    for (int attempt = 0; attempt < 200 && apart < wantedApart; ++attempt) {
        const ObjectRecord rec[2] = {make.of(info.first), make.of(info.second)};
        const Curve p = curveOf(rec[0]);
        if (referenceCrossings(p, curveOf(rec[1])).empty()) {
            continue;
        }
        const Grid grid(samples(p));
        const std::vector<V> qs = samples(curveOf(rec[1]));
        const double angle = make.uniform(0, 2 * 3.14159265358979);
        auto offset = [&](double t) {
            return TPoint{int32_t(std::lround(t * std::cos(angle))),
                          int32_t(std::lround(t * std::sin(angle)))};
        };
        // How near the moved second curve comes, and where; a search for less than `stop` ends
        // at the first sample that comes nearer.
        auto approach = [&](double t, LD stop, V* at) {
            const TPoint d = offset(t);
            LD best = 1e30L;
            for (V q : qs) {
                V on;
                const LD n = grid.nearest(q + V{LD(d.x), LD(d.y)}, &on);
                if (n < best) {
                    best = n;
                    if (at != nullptr) {
                        *at = on;
                    }
                    if (best < stop) {
                        break;
                    }
                }
            }
            return best;
        };
        auto farEnough = [&](double t) { return approach(t, 24, nullptr) >= 24; };
        double lo = 0, hi = 1000;
        while (hi < 200000 && !farEnough(hi)) {
            lo = hi, hi *= 2;
        }
        while (hi - lo > 3) {
            const double mid = (lo + hi) / 2;
            (farEnough(mid) ? hi : lo) = mid;
        }
        V near;
        const LD gap = approach(hi, 0, &near);
        if (gap < 24 || gap >= 30) {
            continue; // no near miss here
        }
        ++apart;
        const TPoint d = offset(hi);
        SCOPED_TRACE("apart case " + std::to_string(apart));
        EXPECT_EQ(dispatch(rec[0], moved(rec[1], d.x, d.y), double(near.x), double(near.y)), 1e9L);
    }
    EXPECT_EQ(apart, wantedApart) << "too few near misses were made";
}

INSTANTIATE_TEST_SUITE_P(EveryPair, PairProperty,
                         testing::Values(Pair::LineLine, Pair::LineArc, Pair::LineSpline,
                                         Pair::LineRotated, Pair::ArcArc, Pair::ArcSpline,
                                         Pair::ArcRotated, Pair::SplineSpline, Pair::RotatedSpline,
                                         Pair::RotatedRotated),
                         [](const testing::TestParamInfo<Pair>& i) {
                             return std::string(infoOf(i.param).name);
                         });

} // namespace
