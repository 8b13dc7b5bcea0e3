// The tangent candidate over random circles, arcs and parabolas (plain and rotated) seen from
// random outside points: within one machine unit of the tangent point on the curve's span that
// lies nearest to the click, found here another way in long double (circles by the angle between
// the centre line and the radius, parabolas by the cross product of the chord and the slope), and
// no candidate when no tangent point lies on the span.
#include "interaction/snap.h"

#include "model/objectrecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using ld = long double;
constexpr ld Pi = 3.14159265358979323846L;
// The program's own value, with which record angles become radians.
constexpr ld ProgramPi = 3.14159265359L;

struct Exact {
    ld x, y;
};

ld dist(Exact a, ld x, ld y) {
    return std::hypot(a.x - x, a.y - y);
}

// The nearest of the valid points to the click, or false when there is none or when two lie
// nearly as near (a tie the test cannot decide).
bool nearestOf(const std::vector<Exact>& pts, ld mx, ld my, Exact& out) {
    if (pts.empty()) {
        return false;
    }
    out = pts[0];
    if (pts.size() == 2) {
        const ld d0 = dist(pts[0], mx, my);
        const ld d1 = dist(pts[1], mx, my);
        if (std::fabs(d0 - d1) < 5) {
            return false;
        }
        out = d1 < d0 ? pts[1] : pts[0];
    }
    return true;
}

SnapInputs tangentOnly(const ObjectRecord& r, ld px, ld py, ld mx, ld my) {
    SnapInputs in;
    in.object = r;
    in.x = double(mx);
    in.y = double(my);
    in.options.tangent = true;
    in.tangent = true;
    in.px = double(px);
    in.py = double(py);
    return in;
}

// The answer against the expected one: no candidate, or the tangent kind within one unit of
// the true point; `offered` counts the cases with a tangent point.
void expectTangent(const SnapPoint& s, bool expected, Exact want, int32_t kind,
                   const std::string& what, int& offered) {
    if (!expected) {
        EXPECT_EQ(s.kind, 0) << what;
        return;
    }
    ++offered;
    EXPECT_EQ(s.kind, kind) << what;
    EXPECT_LE(std::fabs(s.point.x - want.x), 1.0L) << what;
    EXPECT_LE(std::fabs(s.point.y - want.y), 1.0L) << what;
}

// Angle of (dx, dy) in degrees, in [0, 360).
ld degreesOf(ld dx, ld dy) {
    ld a = std::atan2(dy, dx) * 180.0L / Pi;
    return a < 0 ? a + 360.0L : a;
}

TEST(SnapTangentProperty, CircleAndArcTangentsAreTheNearestTrueTangentPointsOnTheArc) {
    std::mt19937 random(20);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int checked = 0;
    int offered = 0;
    for (int n = 0; n < 4000; ++n) {
        const int32_t cx = 200000 + int32_t(unit(random) * 200000);
        const int32_t cy = 200000 + int32_t(unit(random) * 200000);
        const int32_t r = 1000 + int32_t(unit(random) * 60000);
        const bool full = unit(random) < 0.25;
        // Arcs as the constructions store them: a start anywhere in (-180, 360) degrees.
        const int32_t a1 = full ? 0 : int32_t((unit(random) * 540.0 - 180.0) * 3600.0);
        const int32_t span = full ? 1296000 : int32_t((5.0 + unit(random) * 350.0) * 3600.0);
        ObjectRecord arc = EmptyObjectRecord;
        arc.objtype = ObjCircle;
        arc.x3 = cx;
        arc.y3 = cy;
        arc.radius = r;
        arc.angle1 = a1;
        arc.angle2 = a1 + span;

        // P outside, not level with the centre; the click somewhere around the circle.
        const ld pd = r * (1.05L + 3.0L * unit(random));
        const ld pa = unit(random) * 2.0L * Pi;
        const ld px = std::round(cx + pd * std::cos(pa));
        const ld py = std::round(cy + pd * std::sin(pa));
        if (std::fabs(py - cy) < 50) {
            continue;
        }
        const ld ma = unit(random) * 2.0L * Pi;
        const ld md = r * (0.5L + unit(random));
        const ld mx = cx + md * std::cos(ma);
        const ld my = cy + md * std::sin(ma);

        // The true tangent points: at the centre line's direction -/+ acos(r / |PC|).
        const ld phi = std::atan2(py - cy, px - cx);
        const ld alpha = std::acos(ld(r) / std::hypot(px - cx, py - cy));
        std::vector<Exact> onarc;
        bool nearend = false;
        for (ld a : {phi + alpha, phi - alpha}) {
            const Exact t{cx + r * std::cos(a), cy + r * std::sin(a)};
            const ld start = ld(a1) / 3600.0L;
            ld delta = std::fmod(degreesOf(t.x - cx, t.y - cy) - start, 360.0L);
            delta = delta < 0 ? delta + 360.0L : delta;
            const ld spandeg = ld(span) / 3600.0L;
            if (!full && (std::fabs(delta - spandeg) < 0.05L || delta < 0.05L || delta > 359.95L)) {
                nearend = true; // on the arc's end: either answer is right
            }
            if (full || delta <= spandeg) {
                onarc.push_back(t);
            }
        }
        Exact want{};
        const bool expected = nearestOf(onarc, mx, my, want);
        if (nearend || (!expected && !onarc.empty())) {
            continue;
        }
        ++checked;
        const SnapPoint s = ChooseSnapPoint(tangentOnly(arc, px, py, mx, my));
        const std::string what =
            "circle (" + std::to_string(cx) + ", " + std::to_string(cy) + ") r " +
            std::to_string(r) + " angles " + std::to_string(a1) + ".." + std::to_string(a1 + span) +
            " from (" + std::to_string(double(px)) + ", " + std::to_string(double(py)) +
            ") click (" + std::to_string(double(mx)) + ", " + std::to_string(double(my)) + ")";
        expectTangent(s, expected, want, snapkind::CircleTangent, what, offered);
    }
    EXPECT_GT(checked, 2000);
    EXPECT_GT(offered, 1000);
}

TEST(SnapTangentProperty, ParabolaTangentsAreTheNearestTrueTangentPointsOnTheSpan) {
    std::mt19937 random(21);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int checked = 0;
    int offered = 0;
    for (int n = 0; n < 4000; ++n) {
        const bool rotated = n % 2 == 1;
        // Own frame: y = a x^2 + b x + c over [x1, x2], the middle point between.
        const int32_t x1 = int32_t(unit(random) * 100000);
        const int32_t x2 = x1 + 2000 + int32_t(unit(random) * 80000);
        const int32_t x3 = (x1 + x2) / 2;
        const ld half = (x2 - x1) / 2.0L;
        const ld height = (unit(random) < 0.5 ? -1 : 1) * (200.0L + unit(random) * 30000.0L);
        const ld a = height / (half * half);
        const ld b = -2.0L * a * x3 + (unit(random) - 0.5L) * 2.0L;
        const ld c = 50000.0L + unit(random) * 50000.0L - a * x3 * x3 - b * x3;
        auto fy = [&](ld x) { return a * x * x + b * x + c; };
        ObjectRecord p = EmptyObjectRecord;
        p.objtype = rotated ? ObjRotatedSpline : ObjSpline;
        p.x1 = x1;
        p.x2 = x2;
        p.x3 = x3;
        p.y1 = int32_t(std::llround(fy(x1)));
        p.y2 = int32_t(std::llround(fy(x2)));
        p.y3 = int32_t(std::llround(fy(x3)));
        p.coefa = double(a);
        p.coefb = double(b);
        p.coefc = double(c);
        ld cosT = 1;
        ld sinT = 0;
        ld tx = 0;
        ld ty = 0;
        if (rotated) {
            p.radius = int32_t(unit(random) * 1296000) - 648000;
            p.angle1 = 100000 + int32_t(unit(random) * 100000);
            p.angle2 = 100000 + int32_t(unit(random) * 100000);
            const ld theta = ld(p.radius) / 3600.0L * ProgramPi / 180.0L;
            cosT = std::cos(theta);
            sinT = std::sin(theta);
            tx = p.angle1;
            ty = p.angle2;
        }
        auto toDrawing = [&](ld x, ld y) {
            return Exact{tx + x * cosT - y * sinT, ty + x * sinT + y * cosT};
        };

        // P on the outer side of the curve (own frame), above or beside its span.
        const ld ux = x1 - half + unit(random) * 4.0L * half;
        const ld uy = fy(ux) - (a > 0 ? 1 : -1) * (100.0L + unit(random) * std::fabs(height) * 2);
        // The click near the curve.
        const ld vx = x1 + unit(random) * (x2 - x1);
        const ld vy = fy(vx) + (unit(random) - 0.5L) * 4000.0L;

        // Tangent points t: the chord from P to (t, f(t)) runs along the slope f'(t), so
        // (t - ux) f'(t) - (f(t) - uy) = 0, a quadratic in t.
        const ld qa = a;
        const ld qb = -2.0L * a * ux;
        const ld qc = uy - b * ux - c;
        const ld disc = qb * qb - 4 * qa * qc;
        ASSERT_GT(disc, 0) << "fixture: P lies outside";
        std::vector<Exact> onspan;
        bool nearend = false;
        for (ld t : {(-qb + std::sqrt(disc)) / (2 * qa), (-qb - std::sqrt(disc)) / (2 * qa)}) {
            if (std::fabs(t - x1) < 2 || std::fabs(t - x2) < 2) {
                nearend = true;
            }
            if (t >= x1 && t <= x2) {
                onspan.push_back(toDrawing(t, fy(t)));
            }
        }
        const Exact P = toDrawing(ux, uy);
        const Exact M = toDrawing(vx, vy);
        Exact want{};
        const bool expected = nearestOf(onspan, M.x, M.y, want);
        if (nearend || (!expected && !onspan.empty())) {
            continue;
        }
        ++checked;
        const SnapPoint s = ChooseSnapPoint(tangentOnly(p, P.x, P.y, M.x, M.y));
        const std::string what = std::string(rotated ? "rotated" : "plain") + " parabola a " +
                                 std::to_string(double(a)) + " over " + std::to_string(x1) + ".." +
                                 std::to_string(x2) + " from own (" + std::to_string(double(ux)) +
                                 ", " + std::to_string(double(uy)) + ")";
        expectTangent(s, expected, want, snapkind::ParabolaTangent, what, offered);
    }
    EXPECT_GT(checked, 2000);
    EXPECT_GT(offered, 1000);
}

} // namespace
