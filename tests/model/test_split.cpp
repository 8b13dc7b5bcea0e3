// Splitting curves at a point: the pieces of arcs (angles brought into the arc's range, the middle
// tests, ends and points beside the circle refused), of parabolas (flat pieces and points past the
// ends refused) and of rotated parabolas (their frame and tap kept), property runs over random arcs,
// arcs with an end near angle 0, parabolas and hard curves cut where a line crosses them, and the
// three DrawObjectClass methods that put the pieces in the drawing: the later objects move down,
// the pieces come last and unrouted, one free slot suffices, and a refusal changes nothing.
#include "model/split.h"

#include "app/Mivelta1.h"
#include "cnc/millroutscript.h"
#include "cnc/routwalk.h"
#include "model/construct.h"
#include "model/intersect.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/model/curvefixture.h"
#include "tests/model/documentfixture.h"
#include "tests/support/vcltest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace curvetest;

// The arc of the examples: centre (0, 0), radius 10,000, from a1 to a2 degrees.
ObjectRecord exampleArc(double a1, double a2) {
    ObjectRecord r = arc(0, 0, 10000, a1, a2);
    r.diameter = 0.6;
    r.depth = 0.25;
    r.tapnumber = 3;
    return r;
}

void expectEnds(const ObjectRecord& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    EXPECT_EQ(r.x1, x1);
    EXPECT_EQ(r.y1, y1);
    EXPECT_EQ(r.x2, x2);
    EXPECT_EQ(r.y2, y2);
}

// ======== arcs

TEST(SplitArc, ExamplesOfPiecesAndRefusals) {
    SplitPieces p;
    // A quarter from 0 to 90 degrees cut at 45.
    const ObjectRecord quarter = exampleArc(0.0, 90.0);
    ASSERT_TRUE(SplitArc(quarter, 7071, 7071, p));
    expectEnds(p.first, 10000, 0, 7071, 7071);
    expectEnds(p.second, 7071, 7071, 0, 10000);
    EXPECT_EQ(p.first.angle1, 0);
    EXPECT_EQ(p.first.angle2, 162000);
    EXPECT_EQ(p.second.angle1, 162000);
    EXPECT_EQ(p.second.angle2, 324000);
    for (const ObjectRecord& piece : {p.first, p.second}) {
        EXPECT_EQ(piece.objtype, ObjCircle);
        EXPECT_EQ(piece.x3, 0);
        EXPECT_EQ(piece.y3, 0);
        EXPECT_EQ(piece.radius, 10000);
        EXPECT_EQ(piece.diameter, 0.6);
        EXPECT_EQ(piece.depth, 0.25);
        EXPECT_EQ(piece.tapnumber, 0);
    }
    // Within 10 units of the start in both coordinates: nothing.
    EXPECT_FALSE(SplitArc(quarter, 9995, 5, p));
    EXPECT_FALSE(SplitArc(quarter, 5, 9995, p));
    // The point at 180 degrees lies outside -90..90.
    EXPECT_FALSE(SplitArc(exampleArc(-90.0, 90.0), -10000, 0, p));
    // 90..270 cut at 225 degrees: the point's direction, -135, is turned into the range.
    ASSERT_TRUE(SplitArc(exampleArc(90.0, 270.0), -7071, -7071, p));
    EXPECT_EQ(p.first.angle1, 324000);
    EXPECT_EQ(p.first.angle2, 810000);
    EXPECT_EQ(p.second.angle1, 810000);
    EXPECT_EQ(p.second.angle2, 972000);
    expectEnds(p.first, 0, 10000, -7071, -7071);
    expectEnds(p.second, -7071, -7071, 0, -10000);
}

TEST(SplitArc, APointJustPastAnEndMakesNoBackwardPiece) {
    // On a large arc 0.05 degree past its end lies 87 units away, beyond the end test, and the
    // range test still takes it: the second piece would run from 90.05 back to 90 degrees.
    const ObjectRecord big = arc(0, 0, 100000, 0.0, 90.0);
    const double a = 90.05 * Pi / 180.0;
    SplitPieces p;
    EXPECT_FALSE(
        SplitArc(big, RoundHalfAway(100000 * std::cos(a)), RoundHalfAway(100000 * std::sin(a)), p));
}

TEST(SplitArc, RandomArcsSplitIntoPiecesThatMeetExactly) {
    std::mt19937 rng(1112);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    int full = 0, negative = 0;
    for (int n = 0; n < 400; ++n) {
        const int32_t cx = int32_t(uniform(-50000, 150000));
        const int32_t cy = int32_t(uniform(-50000, 150000));
        const int32_t r = int32_t(uniform(2000, 60000));
        ObjectRecord a;
        if (n % 5 == 0) {
            a = circle(cx, cy, r);
            ++full;
        } else {
            // As the three-point construction stores them: the start in (-360, 180], less than a
            // turn, the end in (-180, 360).
            const double a1 = uniform(-359.0, 180.0);
            const double a2 = uniform(std::max(a1 + 5.0, -179.0), std::min(a1 + 359.0, 359.0));
            a = arc(cx, cy, r, a1, a2);
            negative += a1 < 0;
        }
        // A point on the arc well clear of both ends.
        const double clear = 60.0 / r * 180.0 / Pi;
        const double from = a.angle1 / 3600.0 + clear, to = a.angle2 / 3600.0 - clear;
        if (to <= from) {
            continue;
        }
        const double phi = uniform(from, to);
        const int32_t x = RoundHalfAway(cx + r * std::cos(phi * Pi / 180.0));
        const int32_t y = RoundHalfAway(cy + r * std::sin(phi * Pi / 180.0));
        SCOPED_TRACE("arc " + std::to_string(a.angle1) + ".." + std::to_string(a.angle2) +
                     " radius " + std::to_string(r) + " at " + std::to_string(phi));
        SplitPieces p;
        ASSERT_TRUE(SplitArc(a, x, y, p));
        for (const ObjectRecord& piece : {p.first, p.second}) {
            EXPECT_EQ(piece.x3, a.x3);
            EXPECT_EQ(piece.y3, a.y3);
            EXPECT_EQ(piece.radius, a.radius);
            EXPECT_LT(piece.angle1, piece.angle2);
        }
        expectEnds(p.first, a.x1, a.y1, x, y);
        expectEnds(p.second, x, y, a.x2, a.y2);
        EXPECT_EQ(p.first.angle1, a.angle1);
        EXPECT_EQ(p.first.angle2, p.second.angle1);
        EXPECT_EQ(p.second.angle2, a.angle2);
        // The split angle names the point, to within the rounding of the point.
        EXPECT_NEAR(p.first.angle2 / 3600.0, phi, 1.0 / r * 180.0 / Pi + 1.0 / 3600.0);
    }
    EXPECT_GT(full, 50);
    EXPECT_GT(negative, 100);
}

// Arcs with an end within half a degree of angle 0 (or of 360), the start or the end, in the forms
// the drawing keeps them: started there, ended there, ended near 360, and whole turns started
// there. Where the middle tests look at one side of the centre only, a point just past the end
// tolerance of either end, or anywhere between, still cuts the arc.
TEST(SplitArc, ArcsWithAnEndNearAngleZeroSplitUpToTheirEnds) {
    std::mt19937 rng(1120);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    enum Form { StartsNearZero, EndsNearZero, EndsNear360, WholeTurn };
    for (const Form form : {StartsNearZero, EndsNearZero, EndsNear360, WholeTurn}) {
        for (int n = 0; n < 60; ++n) {
            const double r = std::exp(uniform(std::log(300.0), std::log(1e6)));
            const double e = uniform(-0.5, 0.5), sweep = uniform(2.0, 358.0);
            double a1 = e, a2 = e + sweep;
            if (form == EndsNearZero) {
                a1 = e - sweep, a2 = e;
            } else if (form == EndsNear360) {
                a1 = 360.0 - std::fabs(e) - sweep, a2 = 360.0 - std::fabs(e);
            } else if (form == WholeTurn) {
                a1 = -std::fabs(e), a2 = a1 + 360.0;
            }
            const ObjectRecord a = arc(0, 0, RoundHalfAway(r), a1, a2);
            // 20 units along from either end, clear of the end test, and some way between.
            const double near = std::max(20.0 / a.radius * 180.0 / Pi, 3.0 / 3600.0);
            const double A1 = a.angle1 / 3600.0, A2 = a.angle2 / 3600.0;
            for (const double phi : {A1 + near, A2 - near, uniform(A1 + near, A2 - near)}) {
                const int32_t x = RoundHalfAway(a.radius * std::cos(phi * Pi / 180.0));
                const int32_t y = RoundHalfAway(a.radius * std::sin(phi * Pi / 180.0));
                SCOPED_TRACE("arc " + std::to_string(a.angle1) + ".." + std::to_string(a.angle2) +
                             " radius " + std::to_string(a.radius) + " at " + std::to_string(phi));
                SplitPieces p;
                ASSERT_TRUE(SplitArc(a, x, y, p));
                expectEnds(p.first, a.x1, a.y1, x, y);
                expectEnds(p.second, x, y, a.x2, a.y2);
                EXPECT_EQ(p.first.angle1, a.angle1);
                EXPECT_EQ(p.second.angle2, a.angle2);
                EXPECT_EQ(p.first.angle2, p.second.angle1);
                EXPECT_LT(p.first.angle1, p.first.angle2);
                EXPECT_LT(p.second.angle1, p.second.angle2);
                EXPECT_NEAR(p.first.angle2 / 3600.0, phi,
                            1.0 / a.radius * 180.0 / Pi + 1.0 / 3600.0);
            }
        }
    }
}

// ======== parabolas

TEST(SplitSpline, ExamplesOfPiecesAndRefusals) {
    ObjectRecord hill = parabola(-0.01, 2.0, 0.0, 0, 200);
    hill.tapnumber = 4;
    hill.diameter = 0.5;
    SplitPieces p;
    ASSERT_TRUE(SplitSpline(hill, 100, 100, p));
    expectEnds(p.first, 0, 0, 100, 100);
    expectEnds(p.second, 100, 100, 200, 0);
    EXPECT_EQ(p.first.x3, 50);
    EXPECT_EQ(p.first.y3, 75);
    EXPECT_EQ(p.second.x3, 150);
    EXPECT_EQ(p.second.y3, 75);
    for (const ObjectRecord& piece : {p.first, p.second}) {
        EXPECT_EQ(piece.objtype, ObjSpline);
        EXPECT_EQ(piece.coefa, -0.01);
        EXPECT_EQ(piece.coefb, 2.0);
        EXPECT_EQ(piece.coefc, 0.0);
        EXPECT_EQ(piece.tapnumber, 0);
        EXPECT_EQ(piece.diameter, 0.5);
    }
    // At an end.
    EXPECT_FALSE(SplitSpline(hill, 5, 9, p));
    // A nearly flat parabola: the first piece's three points on one horizontal line.
    EXPECT_FALSE(SplitSpline(parabola(1e-6, 0.0, 0.0, 0, 300), 150, 0, p));
    // The closed forms take crossings up to 10 units past an end; a steep parabola's crossing 5
    // past its end lies far from the end in y and would make a piece from x = 205 back to 200.
    const ObjectRecord steep = parabola(1.0, 0.0, 0.0, -200, 200);
    EXPECT_FALSE(SplitSpline(steep, 205, 42025, p));
    EXPECT_FALSE(SplitSpline(steep, -205, 42025, p));
}

// Near the ends of y = x² (slope 400 there) a cut tens of units from an end in y rounds onto
// the end's x or the next one: that piece would have no whole x between its ends for its middle,
// its three points would share an x and no command could rebuild it through them. Two units
// wide it is a piece, and the pieces made rebuild into the curve they were cut from.
TEST(SplitSpline, APieceTooNarrowForItsMiddleIsRefused) {
    struct Case {
        int32_t x, y;
        bool splits;
    };
    const Case cases[] = {
        {200, 39900, false},  {199, 39601, false}, {-200, 39900, false},
        {-199, 39601, false}, {198, 39204, true},  {-198, 39204, true},
    };
    for (const bool turned : {false, true}) {
        const ObjectRecord steep = turned ? rotated(1.0, 0.0, 0.0, -200, 200, 324000, 7000, 9000)
                                          : parabola(1.0, 0.0, 0.0, -200, 200);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(turned ? "turned" : "plain") + " at " + std::to_string(c.x) +
                         ", " + std::to_string(c.y));
            SplitPieces p;
            const bool split =
                turned ? SplitRotatedSpline(steep, c.x, c.y, p) : SplitSpline(steep, c.x, c.y, p);
            ASSERT_EQ(split, c.splits);
            if (!split) {
                continue;
            }
            for (const ObjectRecord& piece : {p.first, p.second}) {
                EXPECT_LT(piece.x1, piece.x3);
                EXPECT_LT(piece.x3, piece.x2);
                ObjectRecord rebuilt = piece;
                ASSERT_TRUE(FitParabolaThroughPoints(rebuilt));
                EXPECT_NEAR(rebuilt.coefa, 1.0, 0.01);
            }
        }
    }
}

TEST(SplitRotatedSpline, PiecesKeepTheFrameAndTheTap) {
    ObjectRecord turned = rotated(-0.01, 2.0, 0.0, 0, 200, -324000, 5000, 7000);
    turned.tapnumber = 6;
    SplitPieces p;
    ASSERT_TRUE(SplitRotatedSpline(turned, 100, 100, p));
    for (const ObjectRecord& piece : {p.first, p.second}) {
        EXPECT_EQ(piece.objtype, ObjRotatedSpline);
        EXPECT_EQ(piece.radius, -324000);
        EXPECT_EQ(piece.angle1, 5000);
        EXPECT_EQ(piece.angle2, 7000);
        EXPECT_EQ(piece.tapnumber, 6);
        EXPECT_EQ(piece.coefa, -0.01);
    }
    expectEnds(p.first, 0, 0, 100, 100);
    EXPECT_EQ(p.first.x3, 50);
    EXPECT_EQ(p.first.y3, 75);
    expectEnds(p.second, 100, 100, 200, 0);
    EXPECT_EQ(p.second.x3, 150);
    EXPECT_EQ(p.second.y3, 75);
}

TEST(SplitSpline, RandomParabolasSplitIntoPiecesThatMeetExactly) {
    std::mt19937 rng(1113);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    for (int n = 0; n < 400; ++n) {
        const double a = uniform(1e-4, 1e-3) * (n % 2 ? 1 : -1);
        const double vx = uniform(-50000, 50000);
        const int32_t x1 = int32_t(vx - uniform(500, 20000));
        const int32_t x2 = int32_t(vx + uniform(500, 20000));
        const bool turned = n % 3 == 0;
        const ObjectRecord p = turned ? rotated(a, -2 * a * vx, uniform(-1e5, 1e5), x1, x2,
                                                int32_t(uniform(-648000, 648000)), 9000, -3000)
                                      : parabola(a, -2 * a * vx, uniform(-1e5, 1e5), x1, x2);
        const int32_t x = int32_t(uniform(x1 + 200, x2 - 200));
        const int32_t y = RoundHalfAway(curveAt(p, x));
        SCOPED_TRACE("parabola " + std::to_string(n) + " cut at x = " + std::to_string(x));
        SplitPieces s;
        ASSERT_TRUE(turned ? SplitRotatedSpline(p, x, y, s) : SplitSpline(p, x, y, s));
        for (const ObjectRecord& piece : {s.first, s.second}) {
            EXPECT_EQ(piece.objtype, p.objtype);
            EXPECT_EQ(piece.coefa, p.coefa);
            EXPECT_EQ(piece.coefb, p.coefb);
            EXPECT_EQ(piece.coefc, p.coefc);
            EXPECT_EQ(piece.radius, p.radius);
            EXPECT_EQ(piece.angle1, p.angle1);
            EXPECT_EQ(piece.angle2, p.angle2);
            // Ordered ends with the middle between them, on the curve.
            EXPECT_LT(piece.x1, piece.x3);
            EXPECT_LT(piece.x3, piece.x2);
            // (the middle is taken on the curve before its x is rounded)
            EXPECT_NEAR(piece.y3, curveAt(p, piece.x3),
                        0.5 * std::fabs(2 * p.coefa * piece.x3 + p.coefb) + 1.0);
        }
        expectEnds(s.first, p.x1, p.y1, x, y);
        expectEnds(s.second, x, y, p.x2, p.y2);
    }
}

// ======== cut where a line crosses

// How far a drawing point lies from the object itself (a line between its ends, an arc within its
// range, a parabola over its x range, measured in its own frame), in long double.
long double offCurve(const ObjectRecord& r, long double X, long double Y) {
    using LD = long double;
    const LD pi = 3.14159265359L; // the program's
    if (r.objtype == ObjLine) {
        const LD dx = LD(r.x2) - r.x1, dy = LD(r.y2) - r.y1;
        const LD t =
            std::clamp(((X - r.x1) * dx + (Y - r.y1) * dy) / (dx * dx + dy * dy), LD(0), LD(1));
        return std::hypot(X - (r.x1 + t * dx), Y - (r.y1 + t * dy));
    }
    if (r.objtype == ObjCircle) {
        const LD a = std::atan2(Y - r.y3, X - r.x3) * 180 / pi * 3600;
        for (int turns = -2; turns <= 2; ++turns) {
            const LD at = a + turns * 1296000.0L;
            if (at >= r.angle1 - 1 && at <= r.angle2 + 1) { // a unit for the rounding of atan2
                return std::fabs(std::hypot(X - r.x3, Y - r.y3) - r.radius);
            }
        }
        return 1e30L;
    }
    LD x = X, y = Y;
    if (r.objtype == ObjRotatedSpline) {
        const LD t = LD(r.radius) / 3600 * pi / 180;
        const LD dx = X - r.angle1, dy = Y - r.angle2;
        x = dx * std::cos(t) + dy * std::sin(t);
        y = dy * std::cos(t) - dx * std::sin(t);
    }
    auto apart2 = [&](LD u) {
        const LD v = (LD(r.coefa) * u + LD(r.coefb)) * u + LD(r.coefc) - y;
        return (u - x) * (u - x) + v * v;
    };
    // Sampled over the range, then narrowed about the nearest sample.
    const int n = 4000;
    const LD lo = r.x1, step = (LD(r.x2) - r.x1) / n;
    LD best = lo;
    for (int k = 1; k <= n; ++k) {
        if (apart2(lo + k * step) < apart2(best)) {
            best = lo + k * step;
        }
    }
    LD a = std::max<LD>(lo, best - step), b = std::min<LD>(r.x2, best + step);
    for (int k = 0; k < 100; ++k) {
        const LD m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
        (apart2(m1) < apart2(m2) ? b : a) = apart2(m1) < apart2(m2) ? m2 : m1;
    }
    return std::sqrt(apart2((a + b) / 2));
}

// Whether the milling export takes the piece as it is: an arc's stored ends where its centre,
// radius and angles put them.
bool cutAsStored(const ObjectRecord& r) {
    RoutWalkSettings settings;
    return MillingWalkSettings(MillingScriptSettings{}, settings) &&
           RoutWalk(&r, 1, nullptr, settings).check().ok();
}

// Arcs of 300 units (half a millimetre) to 4,000,000 (7 m, nearly straight) and parabolas from
// shallow to steep, plain and turned, near the origin and up to 40,000,000 units out, crossed by
// a line at 5 to 90 degrees through a point well inside them, as Break finds and cuts them: the
// crossing lies on both within the rounding of a point, and the pieces cut there meet exactly,
// keep the curve and its range, and are taken by the milling export as they are stored.
TEST(SplitAtCrossing, HardCurvesCutWhereALineCrossesThem) {
    using LD = long double;
    const LD pi = 3.14159265359L;
    std::mt19937_64 rng(1112112);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto spread = [&](double lo, double hi) {
        return std::exp(uniform(std::log(lo), std::log(hi)));
    };
    // Break's tolerances: a line may end a unit short of what it meets.
    CrossingTolerances tol;
    tol.lineend = 1;
    tol.endreach = 1.0;
    enum Family { SmallArc, HugeArc, Parabola, Turned };
    int cut = 0;
    for (const double place : {0.0, 5e6, 4e7}) {
        for (const Family family : {SmallArc, HugeArc, Parabola, Turned}) {
            for (int n = 0; n < 40; ++n) {
                const double bx = 200000 + place + uniform(-5e4, 5e4);
                const double by = 150000 + place * 0.75 + uniform(-5e4, 5e4);
                ObjectRecord curve;
                LD qx = 0, qy = 0, along = 0; // the point crossed and the curve's direction there
                if (family == SmallArc || family == HugeArc) {
                    const double r = family == SmallArc ? spread(300, 3000) : spread(1e5, 4e6);
                    const double sweep =
                        family == SmallArc ? uniform(60, 340) : spread(3000, 3e5) / r * 180 / Pi;
                    const double a1 = uniform(-359, std::min(180.0, 359.9 - sweep));
                    curve =
                        arc(RoundHalfAway(bx), RoundHalfAway(by), RoundHalfAway(r), a1, a1 + sweep);
                    // Left out: an arc with an end within half a degree of angle 0, where the
                    // middle tests take the circle's point on one side of the centre only.
                    auto nearZero = [](int32_t a) {
                        const int32_t folded = a % 1296000;
                        return std::abs(folded) <= 1800 || std::abs(folded) >= 1296000 - 1800;
                    };
                    if (nearZero(curve.angle1) || nearZero(curve.angle2)) {
                        continue;
                    }
                    const LD t =
                        (curve.angle1 + (LD(curve.angle2) - curve.angle1) * uniform(0.15, 0.85)) /
                        3600 * pi / 180;
                    qx = curve.x3 + curve.radius * std::cos(t);
                    qy = curve.y3 + curve.radius * std::sin(t);
                    along = t + pi / 2;
                } else {
                    const double a = spread(1e-7, 1e-2) * (n % 2 ? 1 : -1);
                    const double width = spread(500, 1e5);
                    const double vx =
                        family == Parabola ? bx + uniform(-width, width) : uniform(-width, width);
                    const double vy = family == Parabola ? by : 0.0;
                    const int32_t x1 = RoundHalfAway(vx - uniform(0, width));
                    const int32_t x2 = RoundHalfAway(x1 + width);
                    const double b = -2 * a * vx, c = vy + a * vx * vx;
                    curve = family == Parabola
                                ? parabola(a, b, c, x1, x2)
                                : rotated(a, b, c, x1, x2, RoundHalfAway(uniform(-648000, 648000)),
                                          RoundHalfAway(bx), RoundHalfAway(by));
                    const LD u = x1 + LD(width) * uniform(0.15, 0.85);
                    const LD v = (LD(a) * u + b) * u + c;
                    LD turn = 0;
                    if (family == Turned) {
                        turn = LD(curve.radius) / 3600 * pi / 180;
                    }
                    qx =
                        curve.angle1 * (family == Turned) + u * std::cos(turn) - v * std::sin(turn);
                    qy =
                        curve.angle2 * (family == Turned) + u * std::sin(turn) + v * std::cos(turn);
                    along = std::atan(2 * LD(a) * u + b) + turn;
                }
                const LD toward = along + (n % 3 ? 1 : -1) * spread(5, 90) * pi / 180;
                const LD l1 = spread(200, 50000), l2 = spread(200, 50000);
                const ObjectRecord crossing =
                    line(RoundHalfAway(double(qx - l1 * std::cos(toward))),
                         RoundHalfAway(double(qy - l1 * std::sin(toward))),
                         RoundHalfAway(double(qx + l2 * std::cos(toward))),
                         RoundHalfAway(double(qy + l2 * std::sin(toward))));
                const std::string what = "family " + std::to_string(int(family)) + " case " +
                                         std::to_string(n) + " at " + std::to_string(place);
                SCOPED_TRACE(what);
                bool known = false;
                const Crossings found =
                    IntersectPair(curve, crossing, double(qx) + uniform(-30, 30),
                                  double(qy) + uniform(-30, 30), tol, known);
                ASSERT_LT(found.result, 1.0L);
                ASSERT_TRUE(SlotHoldsCrossing(found.world[0]));
                const TPoint at = found.world[0];
                // On both, within the rounding of the crossing's coordinates.
                EXPECT_LE(offCurve(crossing, at.x, at.y), 0.75L);
                EXPECT_LE(offCurve(curve, at.x, at.y), 0.75L);
                EXPECT_LE(std::hypot(at.x - qx, at.y - qy), 0.75L / std::sin(5 * pi / 180) + 1);

                const TPoint p = family == Turned ? found.local[0] : at;
                SplitPieces pieces;
                const bool split = family == Parabola ? SplitSpline(curve, p.x, p.y, pieces)
                                   : family == Turned ? SplitRotatedSpline(curve, p.x, p.y, pieces)
                                                      : SplitArc(curve, p.x, p.y, pieces);
                if (!split && family >= Parabola) {
                    // A piece within a unit or so of level throughout is refused as flat.
                    auto rise = [&](LD xa, LD xb) {
                        auto v = [&](LD u) {
                            return (LD(curve.coefa) * u + curve.coefb) * u + curve.coefc;
                        };
                        const LD top = -LD(curve.coefb) / (2 * LD(curve.coefa));
                        LD lo = std::min(v(xa), v(xb)), hi = std::max(v(xa), v(xb));
                        if (top > xa && top < xb) {
                            lo = std::min(lo, v(top)), hi = std::max(hi, v(top));
                        }
                        return hi - lo;
                    };
                    if (rise(curve.x1, p.x) < 2 || rise(p.x, curve.x2) < 2) {
                        continue;
                    }
                }
                ASSERT_TRUE(split) << "cut at (" << p.x << ", " << p.y << ")";
                ++cut;
                const ObjectRecord& first = pieces.first;
                const ObjectRecord& second = pieces.second;
                expectEnds(first, curve.x1, curve.y1, p.x, p.y);
                expectEnds(second, p.x, p.y, curve.x2, curve.y2);
                for (const ObjectRecord& piece : {first, second}) {
                    EXPECT_EQ(piece.objtype, curve.objtype);
                    EXPECT_TRUE(cutAsStored(piece));
                    if (family >= Parabola) {
                        EXPECT_EQ(piece.coefa, curve.coefa);
                        EXPECT_EQ(piece.coefb, curve.coefb);
                        EXPECT_EQ(piece.coefc, curve.coefc);
                        EXPECT_EQ(piece.radius, curve.radius);
                        EXPECT_EQ(piece.angle1, curve.angle1);
                        EXPECT_EQ(piece.angle2, curve.angle2);
                        EXPECT_LT(piece.x1, piece.x2);
                    } else {
                        EXPECT_EQ(piece.x3, curve.x3);
                        EXPECT_EQ(piece.y3, curve.y3);
                        EXPECT_EQ(piece.radius, curve.radius);
                        EXPECT_LT(piece.angle1, piece.angle2);
                    }
                }
                if (family < Parabola) {
                    EXPECT_EQ(first.angle1, curve.angle1);
                    EXPECT_EQ(first.angle2, second.angle1);
                    EXPECT_EQ(second.angle2, curve.angle2);
                }
            }
        }
    }
    EXPECT_GT(cut, 300);
}

// A line passing a few units clear of a small arc is still taken to cross it (the line/circle
// discriminant's tolerance), at points on the line beside the circle. Break cuts the arc there only
// while the point lies within 10 units of the circle: farther off, the pieces' shared end would
// lie off their circle, where the cut does not go, and the milling export would refuse the job.
TEST(SplitArc, ALineJustMissingASmallArcCutsItOnlyNearItsCircle) {
    struct Case {
        int32_t radius;
        double clear; // how far the line passes outside the circle
        bool cut;
    } cases[] = {
        {100, 2, true},   {1000, 2, true},   {3000, 2, true},  {300, 5, false},  {100, 10, false},
        {300, 10, false}, {1000, 10, false}, {100, 30, false}, {300, 30, false},
    };
    CrossingTolerances tol; // as Break asks
    tol.lineend = 1;
    tol.endreach = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE("radius " + std::to_string(c.radius) + ", " + std::to_string(c.clear) +
                     " clear");
        // The lower half, crossed below its centre by a line of slope 0.1.
        const ObjectRecord lower = arc(100000, 100000, c.radius, -170, -10);
        const double slope = 0.1;
        const double k = 100000 - (c.radius + c.clear) * std::sqrt(1 + slope * slope);
        const ObjectRecord passing =
            line(95000, RoundHalfAway(k - 5000 * slope), 105000, RoundHalfAway(k + 5000 * slope));
        const Crossings found = IntersectLineArc(passing, lower, 100000, k, tol);
        ASSERT_LT(found.result, 1.0L) << "the tolerance takes the line as crossing";
        const TPoint p = found.world[0];
        SplitPieces pieces;
        const bool split = SplitArc(lower, p.x, p.y, pieces);
        EXPECT_EQ(split, c.cut) << "at (" << p.x << ", " << p.y << "), "
                                << std::hypot(p.x - 100000.0, p.y - 100000.0) - c.radius
                                << " off the circle";
        if (split) {
            EXPECT_TRUE(cutAsStored(pieces.first));
            EXPECT_TRUE(cutAsStored(pieces.second));
        }
    }
}

// ======== the splitting methods in the drawing

class SplitInDrawing : public modeltest::DocumentTest {
protected:
    // Ten objects, each named by its x1 (100 + i) but for the curve put at index 3; objects 2 and
    // 6 routed, and the curve too when `routed`.
    void makeDrawing(const ObjectRecord& curve, bool routed) {
        for (int32_t i = 0; i < 10; ++i) {
            add(i == 3 ? curve : line(100 + i, 0, 100 + i, 50));
        }
        route(2);
        if (routed) {
            route(3);
        }
        route(6);
        f().breakobj = 3;
    }
};

TEST_F(SplitInDrawing, LaterObjectsMoveDownAndThePiecesComeLastUnrouted) {
    struct Case {
        const char* what;
        ObjectRecord curve;
        bool (DrawObjectClass::*method)(int, int);
        int32_t x, y;
    };
    const Case cases[] = {
        {"arc", exampleArc(0.0, 90.0), &DrawObjectClass::ArcsFromIntersection, 7071, 7071},
        {"parabola", parabola(-0.01, 2.0, 0.0, 0, 200), &DrawObjectClass::SplinesFromIntersection,
         100, 100},
        {"rotated parabola", rotated(-0.01, 2.0, 0.0, 0, 200, 90000, 400, 500),
         &DrawObjectClass::RotatedSplinesFromIntersection, 100, 100},
    };
    for (const Case& c : cases) {
        for (bool routed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (routed ? ", routed" : ""));
            f().objnum = f().tracecnt = 0;
            std::fill(RoutedFlagArray, RoutedFlagArray + ObjectCapacity, false);
            std::fill(RoutIndexArray, RoutIndexArray + ObjectCapacity, -1);
            makeDrawing(c.curve, routed);
            ASSERT_TRUE((drawobject.*c.method)(c.x, c.y));
            ASSERT_EQ(f().objnum, 11);
            for (int32_t i = 0; i < 9; ++i) {
                EXPECT_EQ(ObjectArray[i].x1, 100 + (i < 3 ? i : i + 1)) << i;
            }
            SplitPieces expected;
            ASSERT_TRUE(c.curve.objtype == ObjCircle
                            ? SplitArc(c.curve, c.x, c.y, expected)
                            : (c.curve.objtype == ObjSpline
                                   ? SplitSpline(c.curve, c.x, c.y, expected)
                                   : SplitRotatedSpline(c.curve, c.x, c.y, expected)));
            EXPECT_EQ(ObjectArray[9], expected.first);
            EXPECT_EQ(ObjectArray[10], expected.second);
            EXPECT_EQ(f().tracecnt, 2) << "the curve's rout object leaves with it";
            EXPECT_TRUE(routingConsistent());
            EXPECT_TRUE(RoutedFlagArray[2]);
            EXPECT_TRUE(RoutedFlagArray[5]) << "old object 6 moved down, still routed";
            EXPECT_FALSE(RoutedFlagArray[9]);
            EXPECT_FALSE(RoutedFlagArray[10]);
        }
    }
}

TEST_F(SplitInDrawing, OneFreeSlotSufficesAndAFullDrawingOrARefusalChangesNothing) {
    const ObjectRecord turned = rotated(-0.01, 2.0, 0.0, 0, 200, 90000, 400, 500);
    const ObjectRecord filler = line(1, 2, 3, 4);
    std::fill(ObjectArray, ObjectArray + ObjectCapacity, filler);
    ObjectArray[5] = turned;
    f().breakobj = 5;

    // Full: the guard warns and nothing changes.
    f().objnum = ObjectCapacity;
    vcltest::seam().QueueBox(IDOK);
    EXPECT_FALSE(drawobject.RotatedSplinesFromIntersection(100, 100));
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].caption, "      Warning !");
    EXPECT_EQ(f().objnum, ObjectCapacity);
    EXPECT_EQ(ObjectArray[5], turned);

    // One free slot: the split goes through and fills the drawing.
    f().objnum = ObjectCapacity - 1;
    EXPECT_TRUE(drawobject.RotatedSplinesFromIntersection(100, 100));
    EXPECT_EQ(f().objnum, ObjectCapacity);
    EXPECT_EQ(ObjectArray[5], filler);
    EXPECT_EQ(ObjectArray[ObjectCapacity - 1].x1, 100);
    EXPECT_EQ(vcltest::seam().boxes.size(), 1u) << "no further warning";

    // Refusals: a point at an end, an object of another kind, an index past the drawing.
    f().objnum = 10;
    ObjectArray[5] = turned;
    const std::vector<ObjectRecord> before(ObjectArray, ObjectArray + 10);
    EXPECT_FALSE(drawobject.RotatedSplinesFromIntersection(0, 0));
    EXPECT_FALSE(drawobject.ArcsFromIntersection(100, 100));
    EXPECT_FALSE(drawobject.SplinesFromIntersection(100, 100));
    f().breakobj = 10;
    EXPECT_FALSE(drawobject.RotatedSplinesFromIntersection(100, 100));
    f().breakobj = -1;
    EXPECT_FALSE(drawobject.RotatedSplinesFromIntersection(100, 100));
    EXPECT_EQ(f().objnum, 10);
    EXPECT_EQ(std::vector<ObjectRecord>(ObjectArray, ObjectArray + 10), before);
}

} // namespace
