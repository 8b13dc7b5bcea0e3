// The fillet's construction against an independent one: generated corners of 20 to 160 degrees,
// turning either way, with the lines stored either way round, radii from 0.05 to 2 cm. The centre
// lies on the bisector at r / sin(angle / 2), the tangent points are the feet of the
// perpendiculars from it, and the arc of radius r runs between them. Refusals change nothing
// here by construction: the plan is worked out on copies.
#include "cam/fillet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double Mu = 5669.29133858; // machine units per cm
constexpr double Pi = 3.14159265358979323846;

struct Corner {
    ObjectRecord a, b;
    bool cornerAtFirst;
    double kx, ky; // the corner
    double ux, uy; // unit direction from the corner along A
    double vx, vy; // unit direction from the corner along B
};

ObjectRecord line(double x1, double y1, double x2, double y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = int32_t(std::lround(x1));
    r.y1 = int32_t(std::lround(y1));
    r.x2 = int32_t(std::lround(x2));
    r.y2 = int32_t(std::lround(y2));
    return r;
}

// Lines of 20 cm from the corner (1000, 2000) mu, A at `heading` degrees, B turned by `angle`
// degrees from A's direction, to the left or the right.
Corner makeCorner(double heading, double angle, bool left, bool cornerAtFirst) {
    Corner c{};
    c.kx = 1000.0;
    c.ky = 2000.0;
    const double h = heading * Pi / 180.0;
    const double g = h + (left ? 1.0 : -1.0) * angle * Pi / 180.0;
    c.ux = std::cos(h);
    c.uy = std::sin(h);
    c.vx = std::cos(g);
    c.vy = std::sin(g);
    const double len = 20.0 * Mu;
    const double ax = c.kx + len * c.ux, ay = c.ky + len * c.uy;
    const double bx = c.kx + len * c.vx, by = c.ky + len * c.vy;
    c.cornerAtFirst = cornerAtFirst;
    // The chain runs A -> corner -> B, or B -> corner -> A.
    c.a = cornerAtFirst ? line(c.kx, c.ky, ax, ay) : line(ax, ay, c.kx, c.ky);
    c.b = cornerAtFirst ? line(bx, by, c.kx, c.ky) : line(c.kx, c.ky, bx, by);
    return c;
}

double dist(double x1, double y1, double x2, double y2) {
    return std::hypot(x1 - x2, y1 - y2);
}

// The unit direction of r from its corner end (its first end when `fromFirst`).
TDoublePoint unit(const ObjectRecord& r, bool fromFirst) {
    double dx = double(r.x2) - r.x1, dy = double(r.y2) - r.y1;
    if (!fromFirst) {
        dx = -dx;
        dy = -dy;
    }
    const double n = std::hypot(dx, dy);
    return {dx / n, dy / n};
}

// The foot of the perpendicular from c on the line through r's ends.
TDoublePoint foot(const ObjectRecord& r, TDoublePoint c) {
    const double dx = double(r.x2) - r.x1, dy = double(r.y2) - r.y1;
    const double t = ((c.x - r.x1) * dx + (c.y - r.y1) * dy) / (dx * dx + dy * dy);
    return {r.x1 + t * dx, r.y1 + t * dy};
}

TEST(FilletPlan, MatchesTheBisectorConstructionOverGeneratedCorners) {
    int made = 0;
    for (const double angle : {20.0, 45.0, 60.0, 90.0, 120.0, 160.0}) {
        for (const bool left : {true, false}) {
            for (const bool first : {true, false}) {
                for (const double radius : {0.05, 0.5, 2.0}) {
                    for (const double heading : {0.0, 33.0, -150.0}) {
                        SCOPED_TRACE("angle " + std::to_string(angle) +
                                     (left ? " left" : " right") + (first ? " first" : " second") +
                                     " r " + std::to_string(radius) + " heading " +
                                     std::to_string(heading));
                        const Corner c = makeCorner(heading, angle, left, first);
                        // The bisector, pointing into the corner.
                        double wx = c.ux + c.vx, wy = c.uy + c.vy;
                        const double wn = std::hypot(wx, wy);
                        wx /= wn;
                        wy /= wn;
                        const double half = angle * Pi / 360.0;
                        const double r = radius * Mu;
                        // A click inside the corner, near A's corner end.
                        const double along = r / std::tan(half);
                        const double clickx = c.kx + 0.5 * along * c.ux + 0.2 * r * wx;
                        const double clicky = c.ky + 0.5 * along * c.uy + 0.2 * r * wy;

                        const FilletPlan p = PlanFillet(c.a, c.b, c.cornerAtFirst, clickx, clicky,
                                                        radius, OffsetSettings{}, 10);
                        ASSERT_EQ(p.outcome, FilletOutcome::Made);
                        ++made;
                        // On the bisector of the stored lines, r / sin(angle / 2) from their
                        // corner.
                        const TDoublePoint u = unit(c.a, c.cornerAtFirst);
                        const TDoublePoint v = unit(c.b, !c.cornerAtFirst);
                        const TDoublePoint k = c.cornerAtFirst
                                                   ? TDoublePoint{double(c.a.x1), double(c.a.y1)}
                                                   : TDoublePoint{double(c.a.x2), double(c.a.y2)};
                        double bx = u.x + v.x, by = u.y + v.y;
                        const double bn = std::hypot(bx, by);
                        bx /= bn;
                        by /= bn;
                        const double sinhalf = std::sqrt((1.0 - (u.x * v.x + u.y * v.y)) / 2.0);
                        const double cx = k.x + r / sinhalf * bx;
                        const double cy = k.y + r / sinhalf * by;
                        EXPECT_LE(dist(p.centre.x, p.centre.y, cx, cy), 2.0);
                        // The feet of the perpendiculars from that centre.
                        const TDoublePoint ta = foot(c.a, {cx, cy}), tb = foot(c.b, {cx, cy});
                        EXPECT_LE(dist(p.ta.x, p.ta.y, ta.x, ta.y), 1.0);
                        EXPECT_LE(dist(p.tb.x, p.tb.y, tb.x, tb.y), 1.0);
                        EXPECT_EQ(p.arc.objtype, ObjCircle);
                        EXPECT_LE(std::abs(p.arc.radius - r), 1.0);
                        // Its ends are the tangent points.
                        const bool forward = dist(p.arc.x1, p.arc.y1, p.ta.x, p.ta.y) <= 1.0 &&
                                             dist(p.arc.x2, p.arc.y2, p.tb.x, p.tb.y) <= 1.0;
                        const bool backward = dist(p.arc.x1, p.arc.y1, p.tb.x, p.tb.y) <= 1.0 &&
                                              dist(p.arc.x2, p.arc.y2, p.ta.x, p.ta.y) <= 1.0;
                        EXPECT_TRUE(forward || backward);
                        // The short way round: a sweep of 180 - angle degrees.
                        int32_t sweep = p.arc.angle2 - p.arc.angle1;
                        sweep = ((sweep % FullTurn) + FullTurn) % FullTurn;
                        // Tangent points rounded to whole units turn the ends by up to 1 / r.
                        EXPECT_NEAR(sweep / 3600.0, 180.0 - angle, 0.01 + 2.0 / r * 180.0 / Pi)
                            << p.arc.angle1 << " " << p.arc.angle2;
                    }
                }
            }
        }
    }
    EXPECT_EQ(made, 6 * 2 * 2 * 3 * 3);
}

TEST(FilletPlan, RefusesOutsideTheCornerAndTooLargeARadius) {
    struct Case {
        const char* name;
        double angle; // between the lines at the corner, degrees
        double x, y, radius;
        FilletOutcome outcome;
        double blength = 20.0; // cm
    };
    // A runs along +x from the corner, B along +y or 20 degrees from A; the inside is x > 1000,
    // y > 2000. At 20 degrees a radius of 8 cm puts the centre 45 cm along A, twice past A.
    // A radius past B alone is told of B, whichever way the offsets fail to meet.
    const Case cases[] = {
        {"outside", 90.0, 1000.0 + 2.0 * Mu, 2000.0 - 0.5 * Mu, 0.5, FilletOutcome::Outside},
        {"radius past A", 90.0, 1000.0 + 1.0 * Mu, 2000.0 + 0.5 * Mu, 25.0,
         FilletOutcome::NoTangentA},
        {"fits", 90.0, 1000.0 + 1.0 * Mu, 2000.0 + 0.5 * Mu, 1.0, FilletOutcome::Made},
        {"sharp corner, radius far past A", 20.0, 1000.0 + 1.0 * Mu, 2000.0 + 0.1 * Mu, 8.0,
         FilletOutcome::NoTangentA},
        {"radius past B", 90.0, 1000.0 + 1.0 * Mu, 2000.0 + 0.5 * Mu, 2.0,
         FilletOutcome::NoTangentB, 1.5},
        {"radius just past B", 90.0, 1000.0 + 1.0 * Mu, 2000.0 + 0.5 * Mu, 1.6,
         FilletOutcome::NoTangentB, 1.5},
        {"radius within B", 90.0, 1000.0 + 1.0 * Mu, 2000.0 + 0.5 * Mu, 1.4, FilletOutcome::Made,
         1.5},
        {"sharp corner, radius past B", 20.0, 1000.0 + 1.0 * Mu, 2000.0 + 0.1 * Mu, 1.0,
         FilletOutcome::NoTangentB, 3.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Corner c = makeCorner(0.0, k.angle, true, false);
        c.b = line(c.kx, c.ky, c.kx + k.blength * Mu * c.vx, c.ky + k.blength * Mu * c.vy);
        EXPECT_EQ(
            PlanFillet(c.a, c.b, c.cornerAtFirst, k.x, k.y, k.radius, OffsetSettings{}, 10).outcome,
            k.outcome);
    }
}

// Which side of the line through r's ends (x, y) lies on, as a signed cross product.
double sideOf(const ObjectRecord& r, double x, double y) {
    return (double(r.x2) - r.x1) * (y - r.y1) - (double(r.y2) - r.y1) * (x - r.x1);
}

double distanceToLine(const ObjectRecord& r, double x, double y) {
    return std::fabs(sideOf(r, x, y)) / dist(r.x1, r.y1, r.x2, r.y2);
}

// Two lines nearly in line: their offsets cross at a small angle, so that rounding their ends
// moves the crossing by tens of units. A click inside the corner still makes the fillet whose
// tangent points lie r tan(turn / 2) from the corner, or, when that is within the end tolerance,
// is refused as too close; lines exactly in line have no corner at all. A click outside is
// refused as outside.
TEST(FilletPlan, NearlyStraightCornersAreRoundedFromInside) {
    struct Case {
        double angle, radius; // degrees between the lines at the corner; cm
        bool inside;
        FilletOutcome outcome;
    };
    const Case cases[] = {
        {179.5, 2.0, true, FilletOutcome::Made},      // 49.5 units from the corner
        {179.0, 0.5, true, FilletOutcome::Made},      // 24.7
        {179.9, 5.0, true, FilletOutcome::Made},      // 24.7
        {179.9, 0.5, true, FilletOutcome::TooCloseA}, // 2.5
        {180.0, 2.0, true, FilletOutcome::TooCloseA}, // in line
        {179.5, 2.0, false, FilletOutcome::Outside},  // the click across A
        {179.0, 0.5, false, FilletOutcome::Outside},
    };
    for (const Case& k : cases) {
        for (const double heading : {0.0, 33.0, -90.0}) {
            for (const bool left : {true, false}) {
                for (const bool first : {true, false}) {
                    SCOPED_TRACE("angle " + std::to_string(k.angle) + " r " +
                                 std::to_string(k.radius) + (k.inside ? " inside" : " outside") +
                                 " heading " + std::to_string(heading) +
                                 (left ? " left" : " right") + (first ? " first" : " second"));
                    const Corner c = makeCorner(heading, k.angle, left, first);
                    // Toward the inside: the side B turns to, across A.
                    const double nx = left ? -c.uy : c.uy, ny = left ? c.ux : -c.ux;
                    const double s = k.inside ? 1.0 : -1.0;
                    const double x = c.kx + 0.75 * Mu * c.ux + s * 0.1 * Mu * nx;
                    const double y = c.ky + 0.75 * Mu * c.uy + s * 0.1 * Mu * ny;
                    const FilletPlan p =
                        PlanFillet(c.a, c.b, first, x, y, k.radius, OffsetSettings{}, 10);
                    ASSERT_EQ(p.outcome, k.outcome);
                    if (p.outcome != FilletOutcome::Made) {
                        continue;
                    }
                    const double r = k.radius * Mu;
                    const double along = r * std::tan((180.0 - k.angle) * Pi / 360.0);
                    EXPECT_NEAR(dist(p.ta.x, p.ta.y, c.kx, c.ky), along, 1.5);
                    EXPECT_NEAR(dist(p.tb.x, p.tb.y, c.kx, c.ky), along, 1.5);
                    EXPECT_NEAR(distanceToLine(c.a, p.centre.x, p.centre.y), r, 2.0);
                    EXPECT_NEAR(distanceToLine(c.b, p.centre.x, p.centre.y), r, 2.0);
                    // The centre lies r inside A's tangent point.
                    EXPECT_NEAR(p.centre.x, c.kx + along * c.ux + r * nx, 3.0);
                    EXPECT_NEAR(p.centre.y, c.ky + along * c.uy + r * ny, 3.0);
                    EXPECT_LE(std::abs(p.arc.radius - r), 1.0);
                }
            }
        }
    }
}

// Clicks all around the corner, on either side of either line and past its ends, for short and
// long lines: whatever the click, a fillet made lies inside the corner, tangent to both lines,
// and turns the short way; a click across the clicked line from the corner is refused.
TEST(FilletPlan, ClicksAroundTheCornerMakeOnlyInsideFillets) {
    bool sawMade = false, sawOutside = false;
    for (const double angle : {15.0, 90.0, 150.0, 175.0}) {
        for (const bool left : {true, false}) {
            for (const bool first : {true, false}) {
                for (const double radius : {0.1, 1.0}) {
                    Corner c = makeCorner(0.3 * 180.0 / Pi, angle, left, first);
                    // A shortened to 1.5 cm, so that large radii run past it.
                    const double ax = c.kx + 1.5 * Mu * c.ux, ay = c.ky + 1.5 * Mu * c.uy;
                    c.a = first ? line(c.kx, c.ky, ax, ay) : line(ax, ay, c.kx, c.ky);
                    const TDoublePoint bfar = first ? TDoublePoint{double(c.b.x1), double(c.b.y1)}
                                                    : TDoublePoint{double(c.b.x2), double(c.b.y2)};
                    const TDoublePoint afar = first ? TDoublePoint{double(c.a.x2), double(c.a.y2)}
                                                    : TDoublePoint{double(c.a.x1), double(c.a.y1)};
                    const double insideA = sideOf(c.a, bfar.x, bfar.y);
                    const double insideB = sideOf(c.b, afar.x, afar.y);
                    const double r = radius * Mu;
                    for (int i = -12; i <= 12; ++i) {
                        for (int j = -12; j <= 12; ++j) {
                            const double x = c.kx + i * 0.2 * Mu, y = c.ky + j * 0.2 * Mu;
                            // Only clicks nearer the corner end of A than its other end.
                            const bool nearFirst = !(dist(x, y, c.a.x1, c.a.y1) >
                                                     dist(x, y, c.a.x2, c.a.y2));
                            if (nearFirst != first) {
                                continue;
                            }
                            SCOPED_TRACE("angle " + std::to_string(angle) +
                                         (left ? " left" : " right") +
                                         (first ? " first" : " second") + " r " +
                                         std::to_string(radius) + " click " + std::to_string(i) +
                                         " " + std::to_string(j));
                            const FilletPlan p =
                                PlanFillet(c.a, c.b, first, x, y, radius, OffsetSettings{}, 10);
                            const bool acrossA = sideOf(c.a, x, y) * insideA < 0.0;
                            if (acrossA) {
                                EXPECT_NE(p.outcome, FilletOutcome::Made);
                            }
                            // Inside the corner a small radius always fits these lines.
                            if (radius < 0.5 && sideOf(c.a, x, y) * insideA > 0.0 &&
                                sideOf(c.b, x, y) * insideB > 0.0) {
                                EXPECT_EQ(p.outcome, FilletOutcome::Made);
                            }
                            if (p.outcome == FilletOutcome::Outside) {
                                sawOutside = true;
                            }
                            if (p.outcome != FilletOutcome::Made) {
                                continue;
                            }
                            sawMade = true;
                            const double cx = p.centre.x, cy = p.centre.y;
                            EXPECT_GT(sideOf(c.a, cx, cy) * insideA, 0.0);
                            EXPECT_GT(sideOf(c.b, cx, cy) * insideB, 0.0);
                            EXPECT_NEAR(distanceToLine(c.a, cx, cy), r, 2.0);
                            EXPECT_NEAR(distanceToLine(c.b, cx, cy), r, 2.0);
                            EXPECT_LE(std::abs(p.arc.radius - r), 1.0);
                            int32_t sweep = p.arc.angle2 - p.arc.angle1;
                            sweep = ((sweep % FullTurn) + FullTurn) % FullTurn;
                            EXPECT_NEAR(sweep / 3600.0, 180.0 - angle, 0.01 + 4.0 / r * 180.0 / Pi);
                        }
                    }
                }
            }
        }
    }
    EXPECT_TRUE(sawMade);
    EXPECT_TRUE(sawOutside);
}

} // namespace
