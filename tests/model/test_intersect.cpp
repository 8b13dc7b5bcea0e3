// Curve intersections: the closed forms' edge cases (segment ends, overlap, the arc's range, the
// tangent, a parabola that is a straight line, ties, rounding of negative points), the staged gap
// tracker, the marching walks' bounds, the rotated frame, the dispatcher that intersects the
// object nearest a point with the next nearest, leaving nearestobj and the store as they were, and
// the unit past a line's end that break and the snap allow.
#include "model/intersect.h"

#include "app/Mivelta1.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "tests/model/curvefixture.h"
#include "tests/model/documentfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace curvetest;

const TPoint Empty{EmptyCrossing, EmptyCrossing};
const CrossingTolerances Tol;

bool same(TPoint a, TPoint b) {
    return a.x == b.x && a.y == b.y;
}

std::string text(TPoint p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

#define EXPECT_POINT(actual, ex, ey)                                                               \
    EXPECT_TRUE(same((actual), TPoint{(ex), (ey)}))                                                \
        << text(actual) << " where (" << (ex) << ", " << (ey) << ")"

double distanceTo(TPoint p, double x, double y) {
    return std::hypot(p.x - x, p.y - y);
}

class IntersectTest : public modeltest::DocumentTest {
protected:
    // The store as it is, to compare after a query.
    std::vector<ObjectRecord> store() const {
        return std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum);
    }
};

// ======== the closed forms with lines

TEST(LineLine, SegmentsMeetAtEndsAndNotOutsideOrWhenParallel) {
    struct Case {
        const char* what;
        ObjectRecord a, b;
        long double result;
        TPoint slot1;
    };
    const Case cases[] = {
        {"T: a vertical ends on a horizontal",
         line(0, 0, 100, 0),
         line(50, 100, 50, 0),
         CrossingFound,
         {50, 0}},
        {"T of oblique lines at an end",
         line(0, 0, 100, 100),
         line(100, 0, 50, 50),
         CrossingFound,
         {50, 50}},
        {"oblique crossing horizontal",
         line(0, 0, 100, 50),
         line(-10, 20, 90, 20),
         CrossingFound,
         {40, 20}},
        {"lines crossing outside the second segment",
         line(0, 0, 100, 100),
         line(0, 100, 40, 60),
         NoCrossing,
         {50, 50}},
        {"vertical meeting a horizontal past its end",
         line(200, -10, 200, 10),
         line(0, 0, 100, 0),
         NoCrossing,
         {200, 0}},
        {"overlapping collinear horizontals", line(0, 0, 100, 0), line(50, 0, 150, 0), NoCrossing,
         Empty},
        {"overlapping collinear verticals", line(7, 0, 7, 100), line(7, 50, 7, 150), NoCrossing,
         Empty},
        {"parallel oblique", line(0, 0, 100, 50), line(0, 10, 100, 60), NoCrossing, Empty},
        {"overlapping collinear oblique", line(0, 0, 100, 50), line(50, 25, 200, 100), NoCrossing,
         Empty},
        {"ends given right to left",
         line(100, 50, 0, 0),
         line(90, 20, -10, 20),
         CrossingFound,
         {40, 20}},
        // Rounding half away from zero on the negative side.
        {"crossing at (-3.5, -3.5)",
         line(-10, -10, 3, 3),
         line(-10, 3, 3, -10),
         CrossingFound,
         {-4, -4}},
        {"crossing at (-3.4, -6.8)",
         line(-10, -20, 0, 0),
         line(-10, 13, 0, -17),
         CrossingFound,
         {-3, -7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Crossings r = IntersectLineLine(c.a, c.b);
        EXPECT_EQ(r.result, c.result);
        EXPECT_POINT(r.world[0], c.slot1.x, c.slot1.y);
        EXPECT_FALSE(r.secondslot) << "line/line answers in slot 1 only";
    }
}

TEST(LineArc, VerticalLineOverUpperHalfArcKeepsOnlyTheUpperCrossing) {
    // The arc covers 0..180 degrees: y above the centre's on the screen (y > cy).
    const ObjectRecord upper = arc(0, 0, 1000, 0.0, 180.0);
    const ObjectRecord vertical = line(600, -2000, 600, 2000);
    // Asked near the missing lower crossing: the slot of the upper one still comes first.
    const Crossings r = IntersectLineArc(vertical, upper, 600, -800, Tol);
    EXPECT_EQ(r.result, CrossingFound);
    EXPECT_POINT(r.world[0], 600, 800);
    EXPECT_POINT(r.world[1], EmptyCrossing, EmptyCrossing);
    // The full circle gives both, the nearer first.
    const Crossings both = IntersectLineArc(vertical, circle(0, 0, 1000), 600, -800, Tol);
    EXPECT_POINT(both.world[0], 600, -800);
    EXPECT_POINT(both.world[1], 600, 800);
}

TEST(LineArc, CandidatesFollowTheSegmentTheRangeAndTheDiscriminantTolerance) {
    const ObjectRecord c = circle(0, 0, 1000);
    // A horizontal line through the centre, asked exactly between its crossings: the first
    // candidate (right of the centre) stays first.
    const Crossings tie = IntersectLineArc(line(-2000, 0, 2000, 0), c, 0, 0, Tol);
    EXPECT_EQ(tie.result, CrossingFound);
    EXPECT_POINT(tie.world[0], 1000, 0);
    EXPECT_POINT(tie.world[1], -1000, 0);
    // A segment that ends inside the circle keeps only the crossing it reaches.
    const Crossings half = IntersectLineArc(line(0, 0, 2000, 0), c, -900, 0, Tol);
    EXPECT_POINT(half.world[0], 1000, 0);
    EXPECT_POINT(half.world[1], EmptyCrossing, EmptyCrossing);
    // A segment wholly inside: none.
    EXPECT_EQ(IntersectLineArc(line(-10, -10, 10, 20), c, 0, 0, Tol).result, NoCrossing);
    // An oblique line passing beyond the radius with J between -100,000 and 0 still gives two
    // candidates, symmetric about the foot of its perpendicular (-75, 75) by the root of |J|:
    // y = x + 150 lies 106 from the centre of a circle of radius 100 (J = -10,000); y = x + 250
    // (J = -170,000) gives none.
    const ObjectRecord small = circle(0, 0, 100);
    const Crossings near = IntersectLineArc(line(-1000, -850, 1000, 1150), small, 0, 0, Tol);
    EXPECT_EQ(near.result, CrossingFound);
    EXPECT_POINT(near.world[0], -50, 100);
    EXPECT_POINT(near.world[1], -100, 50);
    const Crossings missing = IntersectLineArc(line(-1000, -750, 1000, 1250), small, 0, 0, Tol);
    EXPECT_EQ(missing.result, NoCrossing);
}

TEST(LineArc, CrossingsFarFromTheOriginAreFound) {
    // The same circle and line moved right, as far as the machine units reach.
    for (const int32_t dx : {0, 1500000, 10000000, 2000000000}) {
        SCOPED_TRACE(dx);
        const Crossings r = IntersectLineArc(line(dx - 2000, 0, dx + 2000, 0), circle(dx, 0, 1000),
                                             dx + 900, 0, Tol);
        EXPECT_EQ(r.result, CrossingFound);
        EXPECT_POINT(r.world[0], dx + 1000, 0);
        EXPECT_POINT(r.world[1], dx - 1000, 0);
        EXPECT_TRUE(SlotHoldsCrossing(r.world[0]));
    }
    EXPECT_FALSE(SlotHoldsCrossing(Empty));
    // y = (x - 1,500,000)²/1000, crossed by a vertical line 500 right of its vertex.
    const double v = 1500000.0;
    const ObjectRecord p =
        parabola(0.001, -0.002 * v, 0.001 * v * v, int32_t(v) - 3000, int32_t(v) + 3000);
    const Crossings r = IntersectLineSpline(line(1500500, 0, 1500500, 1000), p, 0, 0, Tol);
    EXPECT_EQ(r.result, CrossingFound);
    EXPECT_POINT(r.world[0], 1500500, 250);
}

// A steep line (a few units across over 1.5 m) through the middle of a circle far from the
// origin: both crossings lie on the circle and on the line, each to the unit.
TEST(LineArc, ASteepLineCrossesTheCircleAtItsRadius) {
    const double cx = 103240.0, cy = 129701.0;
    for (const int32_t across : {1, 3, 40, -7}) {
        for (const int32_t radius : {224, 2317}) {
            SCOPED_TRACE(std::to_string(across) + " across, radius " + std::to_string(radius));
            const ObjectRecord steep = line(103240, 13465, 103240 + across, 189532);
            const Crossings r = IntersectLineArc(steep, circle(int32_t(cx), int32_t(cy), radius),
                                                 cx, cy - radius, Tol);
            ASSERT_EQ(r.result, CrossingFound);
            for (const TPoint p : r.world) {
                ASSERT_TRUE(SlotHoldsCrossing(p));
                EXPECT_NEAR(distanceTo(p, cx, cy), radius, 1.0) << text(p);
                // Across the line: the point's x against the line's x at its y.
                const double lx = 103240.0 + across * (p.y - 13465.0) / (189532.0 - 13465.0);
                EXPECT_NEAR(p.x, lx, 1.0) << text(p);
            }
            EXPECT_LT(r.world[0].y, r.world[1].y) << "the one nearer the point asked first";
        }
    }
}

TEST(LineSpline, TangentFillsBothSlotsAndAStraightParabolaCrossesOnlyVerticals) {
    // y = 0.001·x², tangent y = 2x - 1000 at (1000, 1000).
    const ObjectRecord p = parabola(0.001, 0.0, 0.0, -3000, 3000);
    const Crossings tangent = IntersectLineSpline(line(0, -1000, 2000, 3000), p, 0, 0, Tol);
    EXPECT_EQ(tangent.result, CrossingFound);
    EXPECT_POINT(tangent.world[0], 1000, 1000);
    EXPECT_POINT(tangent.world[1], 1000, 1000);

    // A parabola record with coefa 0 (its three points on a sloping line): a sloping or a
    // horizontal line finds nothing (no finite root), a vertical one still crosses.
    const ObjectRecord straight = parabola(0.0, 0.5, 0.0, 0, 1000);
    EXPECT_EQ(IntersectLineSpline(line(0, 1000, 1000, 0), straight, 500, 500, Tol).result,
              NoCrossing);
    EXPECT_EQ(IntersectLineSpline(line(0, 300, 1000, 300), straight, 500, 300, Tol).result,
              NoCrossing);
    const Crossings vertical = IntersectLineSpline(line(500, 0, 500, 1000), straight, 0, 0, Tol);
    EXPECT_EQ(vertical.result, CrossingFound);
    EXPECT_POINT(vertical.world[0], 500, 250);

    // Damaged coefficients are no crossing.
    ObjectRecord nan = p;
    nan.coefa = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(IntersectLineSpline(line(0, -1000, 2000, 3000), nan, 0, 0, Tol).result, NoCrossing);
    EXPECT_EQ(IntersectLineSpline(line(0, 300, 1000, 300), nan, 0, 0, Tol).result, NoCrossing);
}

TEST(LineSpline, RootsJustPastTheParabolaEndsCount) {
    // y = x²/1000 over [0, 1000]; the horizontal y = 1004 meets it at x = 1002 (2 past the end)
    // and at -1002 (far past the other end).
    const ObjectRecord p = parabola(0.001, 0.0, 0.0, 0, 1000);
    const Crossings r = IntersectLineSpline(line(-2000, 1004, 2000, 1004), p, 0, 0, Tol);
    EXPECT_EQ(r.result, CrossingFound);
    EXPECT_POINT(r.world[0], 1002, 1004);
    EXPECT_POINT(r.world[1], EmptyCrossing, EmptyCrossing);
    EXPECT_EQ(IntersectLineSpline(line(-2000, 1100, 2000, 1100), p, 0, 0, Tol).result, NoCrossing);
}

// A steep line (a few units across over 1.2 m) through a shallow parabola near its vertex far from
// the origin, upright and turned on its side (where the line is nearly horizontal in the drawing
// and steep in the parabola's own frame): the crossing lies on the line and on the parabola, each
// to the unit, and the other root, far outside the line, leaves slot 2 empty.
TEST(LineSpline, ASteepLineCrossesAShallowParabolaOnBoth) {
    const int32_t vx = 103240, vy = 129701, from = 13465, to = 189532;
    for (const double a : {1e-5, 1e-6, 1e-7}) {
        for (const int32_t across : {1, 3, 40, -7}) {
            SCOPED_TRACE(testing::Message() << "a " << a << ", " << across << " across");
            const double alongSlope = double(across) / (to - from);

            // y = a·(x - vx)² + vy, crossed by a line from below to above.
            const ObjectRecord p =
                parabola(a, -2.0 * a * vx, a * double(vx) * vx + vy, vx - 100000, vx + 100000);
            const Crossings r =
                IntersectLineSpline(line(vx, from, vx + across, to), p, vx, vy, Tol);
            ASSERT_EQ(r.result, CrossingFound);
            const TPoint c = r.world[0];
            EXPECT_NEAR(c.y, curveAt(p, c.x), 1.0) << text(c);
            EXPECT_NEAR(c.x, vx + alongSlope * (c.y - from), 1.0) << text(c);
            EXPECT_POINT(r.world[1], EmptyCrossing, EmptyCrossing);

            // X = vx + a·(Y - vy)²: the own frame turned by -90 degrees with its origin at the
            // vertex, crossed by a line from left to right.
            const ObjectRecord h = rotated(a, 0.0, 0.0, -100000, 100000, -324000, vy, vx);
            const Crossings t =
                IntersectLineRotatedSpline(line(from, vx, to, vx + across), h, vy, vx, Tol);
            ASSERT_EQ(t.result, CrossingFound);
            const TPoint w = t.world[0];
            double u = 0.0, v = 0.0;
            FrameOf(h).ToOwn(w.x, w.y, u, v);
            EXPECT_NEAR(v, curveAt(h, u), 1.0) << text(w);
            EXPECT_NEAR(w.y, vx + alongSlope * (w.x - from), 1.0) << text(w);
            EXPECT_NEAR(t.local[0].y, curveAt(h, t.local[0].x), 1.0) << text(t.local[0]);
            EXPECT_POINT(t.world[1], EmptyCrossing, EmptyCrossing);
        }
    }
}

TEST(LineRotatedSpline, TheOwnPointLiesOnTheOwnCurveAndMapsToTheDrawingPoint) {
    // x = 5000 - (y - 3000)²/1000, opening to the left from its vertex (5000, 3000): the
    // horizontal form, turned by -90 degrees.
    const ObjectRecord h = rotated(-0.001, 0.0, 0.0, -2000, 2000, -324000, 5000, 3000);
    const ParabolaFrame frame = FrameOf(h);
    const ObjectRecord vertical = line(4500, -5000, 4500, 9000);
    const Crossings r = IntersectLineRotatedSpline(vertical, h, 4500, 4000, Tol);
    ASSERT_EQ(r.result, CrossingFound);
    ASSERT_TRUE(r.haslocal);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TPoint own = r.local[i];
        EXPECT_NEAR(own.y, curveAt(h, own.x), 1.0) << text(own);
        double X = 0, Y = 0;
        frame.ToWorld(own.x, own.y, X, Y);
        EXPECT_LE(std::hypot(X - r.world[i].x, Y - r.world[i].y), 1.5) << text(r.world[i]);
        EXPECT_EQ(r.world[i].x, 4500);
    }
    // (y - 3000)² = 500,000: y = 3000 ± 707.1, the one nearer y = 4000 first.
    EXPECT_POINT(r.world[0], 4500, 3707);
    EXPECT_POINT(r.world[1], 4500, 2293);
    EXPECT_POINT(r.local[0], -707, -500);
    EXPECT_POINT(r.local[1], 707, -500);
}

TEST(LineCurve, ALineOfNoLengthCrossesOnlyWhereItsPointLies) {
    // A line whose ends coincide is its point: it meets a curve only when that point lies on it,
    // not wherever the vertical through it does.
    const ObjectRecord c = circle(0, 0, 10000);
    const ObjectRecord p = parabola(0.001, 0.0, 0.0, -3000, 3000);
    const ObjectRecord h = rotated(-0.001, 0.0, 0.0, -2000, 2000, -324000, 5000, 3000);
    struct Case {
        const char* name;
        ObjectRecord dot;
        std::function<Crossings(const ObjectRecord&)> meet;
        bool onCurve;
    };
    const Case cases[] = {
        {"inside a circle", line(5, 5, 5, 5),
         [&](const ObjectRecord& l) { return IntersectLineArc(l, c, 0, 0, Tol); }, false},
        {"on a circle", line(10000, 0, 10000, 0),
         [&](const ObjectRecord& l) { return IntersectLineArc(l, c, 0, 0, Tol); }, true},
        {"below a parabola", line(1000, 200, 1000, 200),
         [&](const ObjectRecord& l) { return IntersectLineSpline(l, p, 0, 0, Tol); }, false},
        {"on a parabola", line(1000, 1000, 1000, 1000),
         [&](const ObjectRecord& l) { return IntersectLineSpline(l, p, 0, 0, Tol); }, true},
        {"beside a turned parabola", line(4500, 4000, 4500, 4000),
         [&](const ObjectRecord& l) { return IntersectLineRotatedSpline(l, h, 0, 0, Tol); }, false},
        {"on a turned parabola", line(4000, 4000, 4000, 4000),
         [&](const ObjectRecord& l) { return IntersectLineRotatedSpline(l, h, 0, 0, Tol); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Crossings r = k.meet(k.dot);
        if (!k.onCurve) {
            EXPECT_EQ(r.result, NoCrossing);
            EXPECT_POINT(r.world[0], EmptyCrossing, EmptyCrossing);
            EXPECT_POINT(r.world[1], EmptyCrossing, EmptyCrossing);
            continue;
        }
        EXPECT_EQ(r.result, CrossingFound);
        EXPECT_POINT(r.world[0], k.dot.x1, k.dot.y1);
    }
}

// ======== the gap tracker

TEST(GapTracker, StagesCatchOneCrossingEachInWalkingOrder) {
    const double gaps[] = {30, 12, 8, 5, 6, 15, 9, 3, 4};
    for (unsigned resets : {0x3u, 0x1u}) {
        SCOPED_TRACE(resets == 0x3u ? "both stages reset" : "stage 2 does not reset");
        GapTracker t(2, resets);
        for (int i = 0; i < 9; ++i) {
            t.Feed(gaps[i], i, gaps[i]);
        }
        ASSERT_TRUE(t.Found(0));
        ASSERT_TRUE(t.Found(1));
        EXPECT_EQ(t.CandidateY(0), 5.0);
        EXPECT_EQ(t.CandidateY(1), 3.0);
    }
    // Without a rise above 10 between them, two dips are one crossing.
    GapTracker once(2, 0x3);
    for (double g : {8.0, 5.0, 6.0, 9.0, 4.0, 7.0}) {
        once.Feed(g, 0, g);
    }
    EXPECT_TRUE(once.Found(0));
    EXPECT_EQ(once.CandidateY(0), 5.0);
    EXPECT_FALSE(once.Found(1));
}

// ======== the marching walks

TEST(MarchingWalks, TwoArcsCrossingTwiceGiveTheNearerOnly) {
    const ObjectRecord a = circle(0, 0, 1000);
    const ObjectRecord b = circle(1000, 0, 1000);
    const Crossings low = IntersectArcArc(a, b, 500, -900);
    EXPECT_EQ(low.result, CrossingFound);
    EXPECT_LE(distanceTo(low.world[0], 500, -866.03), 1.5) << text(low.world[0]);
    EXPECT_POINT(low.world[1], EmptyCrossing, EmptyCrossing);
    const Crossings high = IntersectArcArc(a, b, 500, 900);
    EXPECT_LE(distanceTo(high.world[0], 500, 866.03), 1.5) << text(high.world[0]);
}

TEST(MarchingWalks, BackwardArcsFindNothingAndDamagedRangesStayBounded) {
    const ObjectRecord a = circle(0, 0, 1000);
    ObjectRecord backward = circle(1000, 0, 1000);
    backward.angle1 = 3600;
    backward.angle2 = 0;
    EXPECT_EQ(IntersectArcArc(a, backward, 500, 900).result, NoCrossing);
    const ObjectRecord p = parabola(0.001, -1.0, 0.0, -2000, 2000);
    EXPECT_EQ(IntersectArcSpline(backward, p, 0, 0).result, NoCrossing);

    // A damaged arc over billions of angle units walks one turn: the same crossing (four billion
    // samples would run far past the test's time limit).
    ObjectRecord huge = circle(1000, 0, 1000);
    huge.angle1 = -2000000000;
    huge.angle2 = 2000000000;
    const Crossings r = IntersectArcArc(a, huge, 500, 900);
    EXPECT_EQ(r.result, CrossingFound);
    EXPECT_LE(distanceTo(r.world[0], 500, 866.03), 1.5) << text(r.world[0]);

    // A parabola wider than 2^24 units is not walked.
    const ObjectRecord wide = parabola(0.0, 0.0, 0.0, -10000000, 10000000);
    EXPECT_EQ(IntersectSplineSpline(p, wide, 0, 0).result, NoCrossing);
    EXPECT_EQ(IntersectArcSpline(a, parabola(0.0, 0.0, 0.0, -1500, 1500), 0, 0).result,
              CrossingFound);
}

TEST(MarchingWalks, ParabolasCrossInTheRightFrame) {
    // y = x²/1000 and y = 2000 - x²/1000 cross at x = ±1000, y = 1000.
    const ObjectRecord up = parabola(0.001, 0.0, 0.0, -3000, 3000);
    const ObjectRecord down = parabola(-0.001, 0.0, 2000.0, -3000, 3000);
    const Crossings r = IntersectSplineSpline(up, down, -900, 1100);
    EXPECT_EQ(r.result, CrossingFound);
    EXPECT_POINT(r.world[0], -1000, 1000);
    EXPECT_POINT(r.world[1], EmptyCrossing, EmptyCrossing);
    EXPECT_FALSE(r.haslocal);

    // The same downward parabola as a rotated one: turned by 0 and moved by (0, 2000) with own
    // y = -x²/1000; its own point goes to intersectionlocal.
    const ObjectRecord turned = rotated(-0.001, 0.0, 0.0, -3000, 3000, 0, 0, 2000);
    const Crossings own = IntersectRotatedSplineSpline(turned, up, 900, 1100);
    EXPECT_EQ(own.result, CrossingFound);
    EXPECT_POINT(own.world[0], 1000, 1000);
    EXPECT_POINT(own.local[0], 1000, -1000);
    // Walked along the second rotated parabola, whose own frame the local point is in.
    const ObjectRecord lifted = rotated(0.001, 0.0, 0.0, -3000, 3000, 0, 0, 0);
    const Crossings both = IntersectRotatedSplineRotatedSpline(lifted, turned, 900, 1100);
    EXPECT_EQ(both.result, CrossingFound);
    EXPECT_POINT(both.world[0], 1000, 1000);
    EXPECT_POINT(both.local[0], 1000, -1000);
}

// ======== the adapters and the dispatcher

TEST_F(IntersectTest, AdaptersLeaveTheirSlotsInTheMainWindow) {
    f().intersection[1] = TPoint{1, 2};
    EXPECT_EQ(compute.FindIntersectionLineLine(line(0, 0, 100, 0), line(50, 100, 50, 0)), 0.0L);
    EXPECT_POINT(f().intersection[0], 50, 0);
    EXPECT_POINT(f().intersection[1], 1, 2) << "line/line leaves slot 2";

    f().intersectionlocal[0] = TPoint{7, 7};
    EXPECT_EQ(compute.FindIntersectionLineArc(line(600, -2000, 600, 2000),
                                              arc(0, 0, 1000, 0.0, 180.0), 0, 0),
              0.0L);
    EXPECT_POINT(f().intersection[0], 600, 800);
    EXPECT_POINT(f().intersection[1], EmptyCrossing, EmptyCrossing);
    EXPECT_POINT(f().intersectionlocal[0], 7, 7) << "only the rotated routines write it";

    const ObjectRecord h = rotated(-0.001, 0.0, 0.0, -2000, 2000, -324000, 5000, 3000);
    EXPECT_EQ(
        compute.FindIntersectionLineRotatedSpline(line(4500, -5000, 4500, 9000), h, 4500, 4000),
        0.0L);
    EXPECT_POINT(f().intersection[0], 4500, 3707);
    EXPECT_POINT(f().intersectionlocal[0], -707, -500);
    EXPECT_NEAR(f().intersectionlocal[0].y, curveAt(h, f().intersectionlocal[0].x), 1.0);

    EXPECT_EQ(compute.FindIntersectionLineArc(line(0, 5000, 10, 5000), circle(0, 0, 1000), 0, 0),
              1e9L);
    EXPECT_POINT(f().intersection[0], EmptyCrossing, EmptyCrossing);
}

TEST_F(IntersectTest, DispatcherPairsTheNearestWithTheNextNearest) {
    // 0: a parabola y = x²/2000 - 500 over [-2000, 2000]; 1: a circle about the origin that it
    // crosses; 2: a drill point far away; 3: a line far away.
    const int32_t p = add(parabola(0.0005, 0.0, -500.0, -2000, 2000));
    const int32_t c = add(circle(0, 0, 1000));
    const int32_t pt = add(point(90000, 90000));
    add(line(80000, 0, 80000, 1000));
    const std::vector<ObjectRecord> before = store();

    // The parabola is nearest the click, the circle next: the arc/parabola walk with the arc first.
    f().nearestobj = p;
    const long double d = compute.FindIntersectionConsideringAllObjects(-800, 500);
    EXPECT_EQ(f().intersectpair[0], p);
    EXPECT_EQ(f().intersectpair[1], c);
    EXPECT_EQ(f().nearestobj, p) << "nearestobj is left as it was";
    const TPoint found = f().intersection[0];
    ASSERT_LT(d, 1.0e9L);
    EXPECT_NEAR(double(d), distanceTo(found, -800, 500), 1e-9);
    const Crossings expected = IntersectArcSpline(ObjectArray[c], ObjectArray[p], -800, 500);
    EXPECT_TRUE(same(found, expected.world[0])) << text(found);
    EXPECT_EQ(store(), before) << "the store is unchanged";

    // With the point nearest: no crossing.
    f().nearestobj = pt;
    EXPECT_EQ(compute.FindIntersectionConsideringAllObjects(90010, 90010), 1e9L);
    EXPECT_EQ(f().nearestobj, pt);
    EXPECT_EQ(store(), before);
}

TEST_F(IntersectTest, DispatcherTieTakesTheSecondSlotAndFewObjectsGiveNothing) {
    const int32_t l = add(line(-2000, 0, 2000, 0));
    add(circle(0, 0, 1000));
    f().nearestobj = l;
    // Asked at the centre, both crossings lie 1000 away: slot 2 is copied into slot 1.
    EXPECT_EQ(compute.FindIntersectionConsideringAllObjects(0, 0), 1000.0L);
    EXPECT_POINT(f().intersection[0], -1000, 0);
    EXPECT_POINT(f().intersection[1], -1000, 0);

    f().objnum = 1;
    EXPECT_EQ(compute.FindIntersectionConsideringAllObjects(0, 0), 1e9L);
}

TEST_F(IntersectTest, DispatcherAnswersOnlyAPointThePairRoutineFound) {
    // Far from the origin a click can lie nearer the values that mark a slot holding nothing
    // (1,000,000 and 10,000,000) than the crossing itself: the answer must still be the crossing.
    struct Case {
        const char* what;
        ObjectRecord first, second;
        double x, y;
        TPoint crossing;
    };
    const Case cases[] = {
        {"line/line by (1000000, 1000000)",
         line(990000, 1000500, 1010000, 1000500),
         line(1000500, 990000, 1000500, 1010000),
         1000000,
         1000010,
         {1000500, 1000500}},
        {"line/arc with one crossing by (10000000, 10000000)",
         line(10000600, 9999000, 10000600, 10001000),
         circle(10000000, 10001000, 1000),
         10000000,
         9999990,
         {10000600, 10000200}},
        {"arc/arc by (10000000, 10000000)",
         arc(10000000, 10001000, 1000, 250.0, 310.0),
         arc(10001000, 10001000, 1000, 180.0, 270.0),
         10000000,
         9999990,
         {10000500, 10000134}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().objnum = 0;
        const int32_t first = add(c.first);
        add(c.second);
        f().nearestobj = first;
        const long double d = compute.FindIntersectionConsideringAllObjects(c.x, c.y);
        ASSERT_LT(d, 1.0e9L);
        EXPECT_NEAR(f().intersection[0].x, c.crossing.x, 2);
        EXPECT_NEAR(f().intersection[0].y, c.crossing.y, 2);
        EXPECT_NEAR(double(d), distanceTo(f().intersection[0], c.x, c.y), 1e-9);
    }
}

TEST_F(IntersectTest, DispatcherWithNoOtherEligibleObjectAnswersNothing) {
    // While routing by click the routed circle is not eligible: the search finds no second object
    // and would stay on the first.
    const int32_t l = add(line(-2000, 0, 2000, 0));
    const int32_t c = add(circle(0, 0, 1000));
    RoutedFlagArray[c] = true;
    RoutIndexArray[c] = 0;
    RoutObjectArray[0] = ObjectArray[c];
    f().tracecnt = 1;
    f().routprof = true;
    const std::vector<ObjectRecord> before = store();
    f().nearestobj = l;
    EXPECT_EQ(compute.FindIntersectionConsideringAllObjects(900, 0), 1e9L);
    EXPECT_EQ(f().nearestobj, l);
    EXPECT_EQ(ObjectArray[l].objtype, ObjLine);
    EXPECT_EQ(store(), before);

    // A nearestobj that names no object (an undo since the search): nothing.
    f().nearestobj = 7;
    EXPECT_EQ(compute.FindIntersectionConsideringAllObjects(900, 0), 1e9L);
    EXPECT_EQ(store(), before);
}

TEST_F(IntersectTest, ALineEndingAUnitShortOfAnObjectMeetsItForBreakAndTheSnap) {
    // A line drawn to a snapped point ends at that point rounded: its crossing with the object
    // may lie a unit past its end each way. Break and the intersection snap take such a crossing,
    // as rounded; two units short stays no crossing, and the routines' own box (as the tab
    // command uses it) stays exact.
    struct Case {
        const char* what;
        ObjectRecord object;
        int32_t sx, sy;         // the line's start
        int32_t ex, ey, fx, fy; // its end a unit short each way, and two units short
        TPoint crossing;
    };
    const Case cases[] = {
        {"line/line, square", line(0, 0, 1000, 0), 500, 1000, 500, 1, 500, 2, {500, 0}},
        {"line/line, diagonal", line(0, 0, 1000, 1000), 0, 1000, 499, 501, 498, 502, {500, 500}},
        {"line/circle, diagonal",
         circle(0, 0, 1000),
         -3000,
         -3000,
         -708,
         -708,
         -709,
         -709,
         {-707, -707}},
        {"line/arc", arc(0, 0, 1000, 180.0, 360.0), 0, -5000, 0, -1001, 0, -1002, {0, -1000}},
        {"line/parabola",
         parabola(0.001, 0.0, 0.0, -1000, 1000),
         500,
         -1000,
         500,
         249,
         500,
         248,
         {500, 250}},
        // X = -Y²/1000 in the drawing: the line is vertical in the parabola's own frame.
        {"line/rotated parabola",
         rotated(0.001, 0.0, 0.0, -1000, 1000, 324000, 0, 0),
         -1000,
         500,
         -251,
         500,
         -252,
         500,
         {-250, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool short2 : {false, true}) {
            SCOPED_TRACE(short2 ? "two units short" : "a unit short");
            const ObjectRecord support =
                line(c.sx, c.sy, short2 ? c.fx : c.ex, short2 ? c.fy : c.ey);
            f().objnum = 0;
            add(c.object);
            const int32_t s = add(support);
            // The snap's query, asked at the line's end with the line nearest.
            f().nearestobj = s;
            const long double d =
                compute.FindIntersectionConsideringAllObjects(support.x2, support.y2);
            EXPECT_EQ(d < 1.0e9L, !short2);
            if (!short2) {
                EXPECT_POINT(f().intersection[0], c.crossing.x, c.crossing.y);
            }
            // Break's query, the object to break first.
            EXPECT_EQ(compute.FindIntersectionOfPair(c.object, support, support.x2, support.y2),
                      short2 ? NoCrossing : CrossingFound);
            if (!short2) {
                EXPECT_POINT(f().intersection[0], c.crossing.x, c.crossing.y);
            }
            bool known = false;
            EXPECT_EQ(IntersectPair(c.object, support, support.x2, support.y2, Tol, known).result,
                      NoCrossing);
        }
    }
}

TEST_F(IntersectTest, AShallowLineEndingWithinAUnitOfAnObjectMeetsItWhereItEnds) {
    // Lines at 5 degrees to the object, ending a unit short of it: their carrier crosses it 11 to
    // 12 units past the end, beyond the unit allowed. Break and the intersection snap take the
    // object's point nearest the end; two units short meets nothing, and the routines' own
    // tolerances (as the tab and offset code use them) still find no crossing.
    struct Case {
        const char* what;
        ObjectRecord object;
        TPoint start, end; // the line; `end` a unit off the object
        int32_t dx, dy;    // a unit further off
        TPoint nearest;    // the object's point nearest `end`
    };
    const Case cases[] = {
        {"line/line", line(0, 0, 100000, 0), {30000, 1751}, {50000, 1}, 0, 1, {50000, 0}},
        {"line/circle", circle(0, 0, 10000), {-20000, 11751}, {0, 10001}, 0, 1, {0, 10000}},
        {"line/arc",
         arc(0, 0, 10000, 180.0, 360.0),
         {-20000, -11751},
         {0, -10001},
         0,
         -1,
         {0, -10000}},
        {"line/parabola",
         parabola(0.0001, 0.0, 0.0, -30000, 30000),
         {-20000, -1751},
         {0, -1},
         0,
         -1,
         {0, 0}},
        // The same turned a quarter turn: X = -Y²/10000 in the drawing.
        {"line/rotated parabola",
         rotated(0.0001, 0.0, 0.0, -30000, 30000, 324000, 0, 0),
         {1751, -20000},
         {1, 0},
         1,
         0,
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int off : {1, 2}) {
            SCOPED_TRACE(std::to_string(off) + " units off");
            const int32_t mx = (off - 1) * c.dx, my = (off - 1) * c.dy;
            const ObjectRecord support =
                line(c.start.x + mx, c.start.y + my, c.end.x + mx, c.end.y + my);
            const bool meets = off == 1;
            f().objnum = 0;
            add(c.object);
            const int32_t s = add(support);
            f().nearestobj = s;
            EXPECT_EQ(compute.FindIntersectionConsideringAllObjects(support.x2, support.y2) <
                          1.0e9L,
                      meets);
            if (meets) {
                EXPECT_POINT(f().intersection[0], c.nearest.x, c.nearest.y);
            }
            EXPECT_EQ(compute.FindIntersectionOfPair(c.object, support, support.x2, support.y2),
                      meets ? CrossingFound : NoCrossing);
            if (meets) {
                EXPECT_POINT(f().intersection[0], c.nearest.x, c.nearest.y);
                if (c.object.objtype == ObjRotatedSpline) {
                    EXPECT_POINT(f().intersectionlocal[0], 0, 0);
                }
            }
            bool known = false;
            EXPECT_EQ(IntersectPair(c.object, support, support.x2, support.y2, Tol, known).result,
                      NoCrossing);
        }
    }
}

TEST_F(IntersectTest, AChordEndingAUnitShortOfItsCircleMeetsItWhereItEnds) {
    // The line crosses the circle of radius 10,000 at 5 degrees near (-1748, 9846), runs inside
    // it and ends a unit short at (0, 9999); its carrier leaves the circle 11 units further on.
    // Asked near the end, break and the snap answer the end's point of the circle, (0, 10000),
    // not the crossing 1,748 units back along the line; asked near that crossing, they answer it.
    const ObjectRecord object = circle(0, 0, 10000);
    const ObjectRecord chord = line(-20000, 8249, 0, 9999);
    f().objnum = 0;
    add(object);
    const int32_t s = add(chord);
    f().nearestobj = s;
    EXPECT_LT(compute.FindIntersectionConsideringAllObjects(0, 9999), 2.0L);
    EXPECT_POINT(f().intersection[0], 0, 10000);
    EXPECT_EQ(compute.FindIntersectionOfPair(object, chord, 0, 9999), CrossingFound);
    EXPECT_POINT(f().intersection[0], 0, 10000);
    EXPECT_EQ(compute.FindIntersectionOfPair(object, chord, -1700, 9850), CrossingFound);
    EXPECT_LE(distanceTo(f().intersection[0], -1748, 9846), 2.0) << text(f().intersection[0]);
    EXPECT_POINT(f().intersection[1], 0, 10000);
}

} // namespace
