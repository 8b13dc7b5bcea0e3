// Object snap resolution: the candidates of each object kind in their order with the snap kinds
// that enable them, the first-taken and strictly-nearer rule, the 1,000,000-unit bound, rotated
// parabola points, the tangent points (arc ranges, the arc that starts below zero degrees), the
// intersection candidate, and clicks through the click state machine.
#include "interaction/clicksteps.h"

#include "interaction/snap.h"
#include "model/objectstore.h"
#include "tests/interaction/routingcheck.h"
#include "tests/interaction/snapfixture.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

namespace {

using snaptest::arc;
using snaptest::Kind;
using snaptest::line;
using snaptest::SnapTest;
using namespace snapkind;

// A distance far beyond the 1,000,000-unit bound, which stands for two objects that do not cross.
// With the intersection kind alone it must lead to no snap.
constexpr long double NoCrossingAnswer = 1e9L;

// Takes pointers to the flags of SnapOptions, so a test case can name its kinds in a list. Flags
// not named keep their default.
SnapOptions optionsWith(std::initializer_list<bool SnapOptions::*> kinds) {
    SnapOptions o;
    for (auto k : kinds) {
        o.*k = true;
    }
    return o;
}

// Builds a complete input in which the picked points lie at (1000000, 1000000) and there is no
// crossing. A test then overwrites the answers its cases depend on. The tangent flag and px, py
// keep their defaults, so tangent tests must set them.
SnapInputs inputsFor(const ObjectRecord& r, double x, double y, SnapOptions on) {
    SnapInputs in;
    in.object = r;
    in.x = x;
    in.y = y;
    in.options = on;
    in.linepoint = in.circlepoint = in.splinepoint = in.splinevertex = TPoint{1000000, 1000000};
    in.crossingdistance = NoCrossingAnswer;
    in.crossing = TPoint{10000000, 10000000};
    return in;
}

std::string show(SnapPoint s) {
    return "kind " + std::to_string(s.kind) + " at (" + std::to_string(s.point.x) + ", " +
           std::to_string(s.point.y) + ")";
}

// The kind chosen and, unless none, its point.
void expectSnap(const SnapPoint& s, int32_t kind, TPoint point) {
    EXPECT_EQ(s.kind, kind) << show(s);
    // With kind 0 the point has no meaning and is not compared, so cases that expect nothing can
    // carry (0, 0).
    if (kind != 0) {
        EXPECT_EQ(s.point.x, point.x) << show(s);
        EXPECT_EQ(s.point.y, point.y) << show(s);
    }
}

// ---- the choice over a line's candidates

struct ChoiceCase {
    // One row of the table: the object and the click, the enabled kinds, the answers of the
    // geometry queries, and the result expected from them. The place of the crossing is not a
    // column, because the loop gives every row the same one.
    const char* name;
    ObjectRecord object;
    double x, y;
    SnapOptions on;
    TPoint linepoint;
    long double crossingdistance;
    int32_t kind; // expected
    TPoint point;
};

TEST(SnapChoice, LineCandidatesAreTriedInOrderAndTheFirstIsTakenWithoutComparison) {
    // The middle has halves in both coordinates, so a click exactly on it is equally far from both
    // ends, and the snapped middle must round to (20001, 30001).
    const ObjectRecord L = line(10000, 20000, 30001, 40001); // middle (20000.5, 30000.5)
    const TPoint none{1000000, 1000000};
    // The bound is strict: a middle 1,000,000 units away is refused and one 999,999 away is taken.
    // End 1 is the first candidate and escapes the bound, so a click 5,010,000 units off still
    // gets it. Rounding goes away from zero, so -1.5 and -2.5 become -2 and -3. The crossing at
    // distance 3 beats ends some 7,071 away, while one at 9,000 loses to an end 1.4 away.
    const ChoiceCase cases[] = {
        {"only endpoint, a click midway: end 1 (equal distances keep the earlier)",
         L,
         20000.5,
         30000.5,
         optionsWith({&SnapOptions::endpoint}),
         none,
         NoCrossingAnswer,
         LineEnd1,
         {10000, 20000}},
        {"midpoint and nearest, a click on the middle: the middle",
         L,
         20001,
         30001,
         optionsWith({&SnapOptions::midpoint, &SnapOptions::nearest}),
         TPoint{20001, 30001},
         NoCrossingAnswer,
         LineMiddle,
         {20001, 30001}},
        {"the middle rounds half away from zero",
         line(-3, -5, 0, 0),
         0,
         0,
         optionsWith({&SnapOptions::midpoint}),
         none,
         NoCrossingAnswer,
         LineMiddle,
         {-2, -3}},
        {"only midpoint, a click 1,000,000 units away: nothing",
         L,
         20001 + 1000000.0,
         30001,
         optionsWith({&SnapOptions::midpoint}),
         none,
         NoCrossingAnswer,
         0,
         {0, 0}},
        {"only midpoint, just under 1,000,000 away: the middle",
         L,
         20001 + 999999.0,
         30001,
         optionsWith({&SnapOptions::midpoint}),
         none,
         NoCrossingAnswer,
         LineMiddle,
         {20001, 30001}},
        {"a far click still takes the first candidate",
         L,
         -5000000,
         20000,
         optionsWith({&SnapOptions::endpoint}),
         none,
         NoCrossingAnswer,
         LineEnd1,
         {10000, 20000}},
        {"a far click nearer end 2 takes end 2",
         L,
         5000000,
         40001,
         optionsWith({&SnapOptions::endpoint}),
         none,
         NoCrossingAnswer,
         LineEnd2,
         {30001, 40001}},
        {"nearest: the picked point of the line",
         L,
         15000,
         25010,
         optionsWith({&SnapOptions::nearest, &SnapOptions::endpoint}),
         TPoint{15005, 25005},
         NoCrossingAnswer,
         LineNearest,
         {15005, 25005}},
        {"no crossing: the intersection kind alone gives nothing",
         L,
         15000,
         25000,
         optionsWith({&SnapOptions::intersection}),
         none,
         NoCrossingAnswer,
         0,
         {0, 0}},
        {"a crossing nearer than the ends wins",
         L,
         15000,
         25000,
         optionsWith({&SnapOptions::intersection, &SnapOptions::endpoint}),
         none,
         3.0L,
         LineCrossing,
         {15002, 25002}},
        {"a crossing farther than an end loses",
         L,
         10001,
         20001,
         optionsWith({&SnapOptions::intersection, &SnapOptions::endpoint}),
         none,
         9000.0L,
         LineEnd1,
         {10000, 20000}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        SnapInputs in = inputsFor(c.object, c.x, c.y, c.on);
        in.linepoint = c.linepoint;
        in.crossingdistance = c.crossingdistance;
        // Set for each row, also where nothing crosses: there the distance alone has to keep this
        // point from being chosen.
        in.crossing = TPoint{15002, 25002};
        const SnapPoint s = ChooseSnapPoint(in);
        expectSnap(s, c.kind, c.point);
    }
}

TEST(SnapChoice, CirclesParabolasAndPointsOfferTheirOwnCandidates) {
    ObjectRecord circle =
        arc(100000, 100000, 10000, 0, 90); // ends (110000, 100000), (100000, 110000)
    ObjectRecord parabola = EmptyObjectRecord;
    // For a parabola x1, y1 and x2, y2 are the two ends, and x3, y3 is the middle point between
    // them.
    parabola.objtype = ObjSpline;
    parabola.x1 = 0;
    parabola.y1 = 0;
    parabola.x3 = 1000;
    parabola.y3 = 500;
    parabola.x2 = 2000;
    parabola.y2 = 0;
    ObjectRecord point = routingtest::pointAt(10, 10);
    struct Case {
        const char* name;
        const ObjectRecord* object;
        double x, y;
        SnapOptions on;
        int32_t kind;
        TPoint point;
    };
    // For the centre case the click is 1,414 units from the centre and 9,055 from either end. The
    // parabola's vertex and middle coincide at (1000, 500), so the tie shows that the vertex is
    // tried first. A point object is taken even from a click ten million units out, because its
    // position is the first candidate and is not held to the bound.
    const Case cases[] = {
        {"circle: end 1",
         &circle,
         109000,
         100000,
         optionsWith({&SnapOptions::endpoint}),
         CircleEnd1,
         {110000, 100000}},
        {"circle: end 2 nearer",
         &circle,
         100000,
         109000,
         optionsWith({&SnapOptions::endpoint}),
         CircleEnd2,
         {100000, 110000}},
        {"circle: the centre",
         &circle,
         101000,
         101000,
         optionsWith({&SnapOptions::endpoint, &SnapOptions::center}),
         CircleCentre,
         {100000, 100000}},
        {"circle: the picked point",
         &circle,
         107000,
         107000,
         optionsWith({&SnapOptions::endpoint, &SnapOptions::nearest}),
         CircleNearest,
         {107071, 107071}},
        {"circle: no kind that applies",
         &circle,
         107000,
         107000,
         optionsWith({&SnapOptions::midpoint, &SnapOptions::vertex, &SnapOptions::point}),
         0,
         {0, 0}},
        {"parabola: end 2",
         &parabola,
         1900,
         10,
         optionsWith({&SnapOptions::endpoint}),
         ParabolaEnd2,
         {2000, 0}},
        {"parabola: the middle point",
         &parabola,
         1010,
         490,
         optionsWith({&SnapOptions::endpoint, &SnapOptions::midpoint}),
         ParabolaMiddle,
         {1000, 500}},
        {"parabola: the vertex before the middle on a tie",
         &parabola,
         1000,
         500,
         optionsWith({&SnapOptions::midpoint, &SnapOptions::vertex}),
         ParabolaVertex,
         {1000, 500}},
        {"parabola: the picked point",
         &parabola,
         600,
         300,
         optionsWith({&SnapOptions::nearest, &SnapOptions::midpoint}),
         ParabolaNearest,
         {600, 420}},
        {"point object: under point snap",
         &point,
         1e7,
         1e7,
         optionsWith({&SnapOptions::point}),
         PointPosition,
         {point.x1, point.y1}},
        {"point object: under nearest snap",
         &point,
         0,
         0,
         optionsWith({&SnapOptions::nearest}),
         PointPosition,
         {point.x1, point.y1}},
        {"point object: the other kinds do not apply",
         &point,
         0,
         0,
         optionsWith({&SnapOptions::endpoint, &SnapOptions::center, &SnapOptions::midpoint}),
         0,
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnapInputs in = inputsFor(*c.object, c.x, c.y, c.on);
        // These stand for what the geometry queries would return. 107071 is 100000 plus 10000
        // times the cosine of 45 degrees, the rim point in the direction of the click at (107000,
        // 107000). Cases on other objects ignore the answers that are not theirs.
        in.circlepoint = TPoint{107071, 107071};
        in.splinepoint = TPoint{600, 420};
        in.splinevertex = TPoint{1000, 500};
        const SnapPoint s = ChooseSnapPoint(in);
        expectSnap(s, c.kind, c.point);
    }
}

// Checks that the candidates are turned, moved and rounded before they are offered, so that a
// snapped point matches the drawn curve and not the curve's own frame.
TEST(SnapChoice, ARotatedParabolaOffersItsEndsAndMiddleWhereTheyAreDrawnRounded) {
    // Own frame: (0, 0), (1001, 333), (2003, 7); turned by 30.5 degrees and moved to
    // (50000, 60000).
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjRotatedSpline;
    r.x1 = 0;
    r.y1 = 0;
    r.x3 = 1001;
    r.y3 = 333;
    r.x2 = 2003;
    r.y2 = 7;
    // In this object type radius holds the turn in seconds of arc: 30 * 3600 + 1800 = 109800,
    // which is 30.5 degrees. angle1 and angle2 hold the x and y of the move, not angles.
    r.radius = 30 * 3600 + 1800;
    r.angle1 = 50000;
    r.angle2 = 60000;
    const long double t = 30.5L * 3.14159265359L / 180.0L;
    // Turns the point about the frame's origin first and moves it afterwards; the other order
    // would turn the move as well. The middle (1001, 333) comes to (50693.48, 60794.97) and rounds
    // to (50693, 60795).
    auto drawn = [&](int32_t x, int32_t y) {
        return TPoint{int(std::llround(50000.0L + x * std::cos(t) - y * std::sin(t))),
                      int(std::llround(60000.0L + x * std::sin(t) + y * std::cos(t)))};
    };
    struct Case {
        const char* name;
        TPoint target;
        SnapOptions on;
        int32_t kind;
    };
    const Case cases[] = {
        {"end 1", drawn(0, 0), optionsWith({&SnapOptions::endpoint}), ParabolaEnd1},
        {"end 2", drawn(2003, 7), optionsWith({&SnapOptions::endpoint}), ParabolaEnd2},
        {"middle", drawn(1001, 333), optionsWith({&SnapOptions::endpoint, &SnapOptions::midpoint}),
         ParabolaMiddle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The click is 3 units off in x and 2 in y, so the result has to come from the object and
        // cannot just echo the click.
        const SnapPoint s = ChooseSnapPoint(inputsFor(r, c.target.x + 3.0, c.target.y - 2.0, c.on));
        expectSnap(s, c.kind, c.target);
    }
}

// ---- tangent points

// The exact tangent point of a line from P touching the circle at direction `degrees` from its
// centre, rounded.
TPoint onCircle(int32_t cx, int32_t cy, int32_t r, long double degrees) {
    // Angles grow from the positive x axis towards greater y, so 90 degrees gives (cx, cy + r), in
    // line with the ends of the arcs used here.
    const long double a = degrees * 3.14159265358979323846L / 180.0L;
    return TPoint{int(std::llround(cx + r * std::cos(a))), int(std::llround(cy + r * std::sin(a)))};
}

// Each case is asked twice, once of CircleTangentPoint and once through ChooseSnapPoint, and both
// must agree on whether there is a point and where it is.
TEST(SnapTangent, ATangentOutsideAnArcIsNotOfferedAndAFullCircleGivesTheNearerPoint) {
    const int32_t C = 100000;
    const int32_t R = 10000;
    // From P the two tangent points lie at 270 -/+ 75 degrees: 195 and 345.
    const double d = R / std::cos(75.0 * 3.14159265358979323846 / 180.0);
    // P lies straight below the centre in y, in direction 270, at distance R / cos 75, about
    // 38,637. The radius to a tangent point makes the angle whose cosine is R / d with the line to
    // P, here 75 degrees, and this fixes the two directions.
    const double Px = C;
    const double Py = C - d;
    struct Case {
        const char* name;
        ObjectRecord arc;
        double px, py;
        double clickdegrees; // the click lies just outside the circle at this direction
        bool offered;
        double expected; // direction of the tangent point taken
    };
    // Arc ranges can start below zero or pass a full turn. In -10..340 the direction 345 equals
    // -15 and falls in the gap from 340 to 350, so 195 is taken although the click is near 345. In
    // 90..405 both directions lie on the arc and the click decides. A P inside the circle, about
    // 141 units from the centre, has no tangent at all.
    const Case cases[] = {
        {"full circle, click near 195", arc(C, C, R, 0, 360), Px, Py, 190, true, 195},
        {"full circle, click near 345", arc(C, C, R, 0, 360), Px, Py, 350, true, 345},
        {"arc 0..90 holds neither", arc(C, C, R, 0, 90), Px, Py, 190, false, 0},
        {"arc 180..270 holds 195 even with a click near 345", arc(C, C, R, 180, 270), Px, Py, 350,
         true, 195},
        {"arc -10..340: 195 lies on it, 345 in its gap", arc(C, C, R, -10, 340), Px, Py, 350, true,
         195},
        {"arc 90..405 (past a full turn) holds 345", arc(C, C, R, 90, 405), Px, Py, 350, true, 345},
        {"P level with the centre", arc(C, C, R, 0, 360), C - 3.0 * R, C, 190, false, 0},
        {"P inside the circle", arc(C, C, R, 0, 360), C + 100.0, C - 100.0, 190, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 500 units outside the rim, so the click favours one tangent point without lying on it.
        const TPoint click = onCircle(C, C, R + 500, c.clickdegrees);
        TPoint t;
        const bool offered = CircleTangentPoint(c.arc, c.px, c.py, click.x, click.y, t);
        ASSERT_EQ(offered, c.offered);
        SnapInputs in = inputsFor(c.arc, click.x, click.y, optionsWith({&SnapOptions::tangent}));
        // ChooseSnapPoint needs both the tangent kind in the options and this flag, which says
        // that a line is being drawn. px and py are that line's start.
        in.tangent = true;
        in.px = c.px;
        in.py = c.py;
        const SnapPoint s = ChooseSnapPoint(in);
        if (!c.offered) {
            EXPECT_EQ(s.kind, 0) << show(s);
            // Without an offered tangent there is no point to compare, so the checks on t are
            // skipped.
            continue;
        }
        const TPoint want = onCircle(C, C, R, c.expected);
        // One unit of slack allows for P and the touching point being computed and rounded in
        // different ways.
        EXPECT_NEAR(t.x, want.x, 1);
        EXPECT_NEAR(t.y, want.y, 1);
        // The snap must return exactly the point of the direct call, with no slack, since both
        // start from the same inputs.
        EXPECT_EQ(s.kind, CircleTangent) << show(s);
        EXPECT_EQ(s.point.x, t.x);
        EXPECT_EQ(s.point.y, t.y);
    }
}

// From the corner of a square around a circle the two tangents are the square's sides: the one
// that touches the circle level with its centre is vertical.
TEST(SnapTangent, FromASquaresCornerTheVerticalTangentTouchesTheCircleLevelWithItsCentre) {
    const int32_t C = 100000;
    const int32_t R = 10000;
    struct Case {
        const char* name;
        ObjectRecord arc;
        double px, py;
        double clickdegrees; // the click lies just outside the circle at this direction
        double expected;     // direction of the tangent point taken
    };
    // From the corner (110000, 110000) the tangents touch at direction 0, (110000, 100000), and at
    // direction 90, (100000, 110000). The tangent to the first is vertical and has no finite
    // slope. In the last case the arc leaves out 350 to 370 degrees, so direction 0 is in the gap
    // and 90 must be taken even though the click is at 3.
    const Case cases[] = {
        {"upper right corner, click beside the side", arc(C, C, R, 0, 360), C + R, C + R, 3, 0},
        {"upper right corner, click beside the top", arc(C, C, R, 0, 360), C + R, C + R, 87, 90},
        {"lower left corner, click beside the side", arc(C, C, R, 0, 360), C - R, C - R, 183, 180},
        {"lower left corner, click beside the bottom", arc(C, C, R, 0, 360), C - R, C - R, 267,
         270},
        {"an arc with its gap at the side", arc(C, C, R, 10, 350), C + R, C + R, 3, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPoint click = onCircle(C, C, R + 500, c.clickdegrees);
        SnapInputs in = inputsFor(c.arc, click.x, click.y, optionsWith({&SnapOptions::tangent}));
        in.tangent = true;
        in.px = c.px;
        in.py = c.py;
        // Compared without slack: the touching points here lie on whole units, so rounding leaves
        // nothing to allow for.
        expectSnap(ChooseSnapPoint(in), CircleTangent, onCircle(C, C, R, c.expected));
    }
}

TEST(SnapTangent, TheTangentIsOfferedOnlyForTheLineBeingDrawnAndOnlyUnderTheTangentKind) {
    const ObjectRecord c = arc(100000, 100000, 10000, 0, 360);
    // The click is near direction 350 and the line starts 50,000 units from the centre, so a
    // tangent point exists near the click in all three checks. Just the two switches change
    // between them.
    SnapInputs in = inputsFor(c, 100000 + 11000, 100000 - 2000, SnapOptions{});
    in.px = 100000;
    in.py = 50000;
    in.tangent = true;
    EXPECT_EQ(ChooseSnapPoint(in).kind, 0) << "tangent kind off";
    in.options.tangent = true;
    EXPECT_EQ(ChooseSnapPoint(in).kind, CircleTangent);
    in.tangent = false;
    EXPECT_EQ(ChooseSnapPoint(in).kind, 0) << "no line being drawn";

    // A straight parabola (a = 0) has no tangent point.
    ObjectRecord flat = EmptyObjectRecord;
    flat.objtype = ObjSpline;
    flat.x2 = 2000;
    flat.x3 = 1000;
    flat.coefb = 0.5;
    TPoint t;
    // The function has to report failure by its return value; t is not read afterwards.
    EXPECT_FALSE(ParabolaTangentPoint(flat, 0, 5000, 1000, 500, t));
}

// ---- clicks through the click state machine (the point command places what the snap chose)

TEST_F(SnapTest, WithTheStartKindsAClickNearACircleRimTakesTheNearerOfEndAndCentre) {
    f().drawpoint = true;
    // The midpoint kind is on but offers nothing on a circle, so the choice is between the ends
    // and the centre.
    snapOnly(
        {&TForm_Mivelta::snapcenter, &TForm_Mivelta::snapmidpoint, &TForm_Mivelta::snapendpoint});
    // A full circle as the circle command makes it: both ends right of the centre.
    const int32_t C = routingtest::mu(300);
    const int32_t R = routingtest::mu(100);
    add(arc(C, C, R, 0, 360));
    struct Case {
        const char* name;
        int x, y;
        TPoint want;
    };
    // With the centre at pixel 300 and both ends at pixel 400, a click at 205 is 95 pixels from
    // the centre and 195 from the ends. At 760 it is 460 from the centre and 360 from the ends, so
    // the end wins at any distance on that side.
    const Case cases[] = {
        {"near the rim on the right: the end", 395, 310, TPoint{C + R, C}},
        {"near the rim on the left: the centre", 205, 300, TPoint{C, C}},
        {"far away on the right: still the end", 760, 300, TPoint{C + R, C}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f().objnum = 1; // the points placed so far would be picked first
        const int32_t before = f().objnum;
        click(c.x, c.y);
        // Entry 0 is the circle, so the new point is entry 1, the value held in before.
        ASSERT_EQ(f().objnum, before + 1);
        EXPECT_EQ(ObjectArray[before].objtype, ObjPoint);
        EXPECT_EQ(ObjectArray[before].x1, c.want.x);
        EXPECT_EQ(ObjectArray[before].y1, c.want.y);
    }
    EXPECT_EQ(vcltest::seam().beeps, 0);
}

TEST_F(SnapTest, AClickBesideASteepParabolasFlankPicksItsNearestPoint) {
    f().drawpoint = true;
    snapOnly({&TForm_Mivelta::snapnearest});
    // Steep: from its vertex (75577, 50000) it climbs 60898 over 9221 to the right. A line lies
    // ten pixels left of the click, the parabola's flank about 400 units right of it.
    ObjectRecord steep = EmptyObjectRecord;
    // At the expected point the flank rises about 11 units for each unit to the right. A gap of
    // 400 units sideways is therefore over 4,000 measured straight up, more than the roughly 2,900
    // to the line. Picking by height difference would choose the wrong object, so this shape shows
    // that true distance is used.
    steep.objtype = ObjSpline;
    steep.x1 = 65236, steep.y1 = 126590;
    steep.x3 = 75577, steep.y3 = 50000;
    steep.x2 = 84798, steep.y2 = 110898;
    add(steep);
    add(line(79900, 80000, 79900, 100000));
    move(292, 322);
    // Entry 0 is the parabola. The pick is checked after the move as well, because the click works
    // on the object the move found.
    EXPECT_EQ(f().nearestobj, 0);
    click(292, 322);
    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[2].objtype, ObjPoint);
    // The foot of the shortest way from the click to the curve. It sits 7,588 right of the vertex
    // and 41,240 above it in y, which fits the climb of 60,898 over 9,221. One unit of slack
    // covers rounding.
    EXPECT_NEAR(ObjectArray[2].x1, 83165, 1);
    EXPECT_NEAR(ObjectArray[2].y1, 91240, 1);
}

TEST_F(SnapTest, TheIntersectionKindTakesTheCrossingOfTheTwoNearestObjectsAndNeedsTwo) {
    f().drawpoint = true;
    snapOnly({&TForm_Mivelta::snapintersection});

    // One object: the query has no pair, the click places nothing and says nothing.
    add(routingtest::lineAt(100, 100, 300, 300));
    click(195, 210);
    EXPECT_EQ(f().objnum, 1);
    EXPECT_EQ(vcltest::seam().beeps, 0);
    EXPECT_TRUE(vcltest::seam().boxes.empty());

    // A second line crossing the first at (200, 200).
    add(routingtest::lineAt(100, 300, 300, 100));
    // The pixel (195, 210) is about 3.5 pixels from the second line and 10.6 from the first, so
    // the pick is unambiguous while both lines are near.
    move(195, 210);
    const TPoint picked = f().closestlinepoint;
    const int32_t nearest = f().nearestobj;
    // The press handler is called directly, without another move, so that the checks below see
    // what the press itself leaves in the pick fields.
    f().MseDwnClkEventfunc(&f(), 195, 210);
    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[2].x1, routingtest::mu(200));
    EXPECT_EQ(ObjectArray[2].y1, routingtest::mu(200));
    // What the last move picked is still there for a click without a move.
    EXPECT_EQ(f().nearestobj, nearest);
    // The second index ends up equal to the first. It does not go on naming the other line of the
    // crossing, so a later press starts from a plain pick.
    EXPECT_EQ(f().nearestobj2, nearest);
    EXPECT_EQ(f().closestlinepoint.x, picked.x);
    EXPECT_EQ(f().closestlinepoint.y, picked.y);
}

// In either unit, far from the drawing's origin and from far out to far in: a click beside a
// line's ends and middle, an arc's ends (the arc passes 0 degrees) and its centre places the
// point exactly there, and a polyline snapped through them shares those points exactly.
TEST_F(SnapTest, InEitherUnitAFarViewAtAnyZoomSnapsOntoTheRecordedPoints) {
    // With the origin this far out, coordinates are large, and an error in the conversion between
    // pixels and machine units shows up as a missed or shifted point.
    const double ox = 40000.0, oy = 30000.0; // the view's origin, unzoomed pixels
    for (bool inches : {false, true}) {
        if (inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        for (double zoom : {0.25, 1.0, 64.0, 4096.0}) {
            SCOPED_TRACE(std::string(inches ? "inches" : "metric") + ", zoom " +
                         std::to_string(zoom));
            setView(zoom, ox, oy, 0, 0);
            f().objnum = 0;
            // Machine units at canvas pixel (X, Y), and the canvas pixel of a machine point.
            const double m = unitconv.pixtomach;
            // Canvas pixels are divided by the zoom before the origin is added, because the origin
            // is unzoomed. At zoom 64, canvas x 100 is 40000 + 100 / 64 = 40001.5625 pixels, then
            // scaled to machine units and rounded.
            auto at = [&](double X, double Y) {
                return TPoint{RoundHalfAway((ox + X / zoom) * m),
                              RoundHalfAway((oy + Y / zoom) * m)};
            };
            // The inverse of at for one coordinate, rounded to a whole pixel. The caller passes ox
            // or oy, so the same function serves both axes.
            auto canvas = [&](int32_t v, double origin) {
                return int(std::lround((v / m - origin) * zoom));
            };
            // Ends one unit off the pixel grid, so that no click lands on them by chance.
            const TPoint e1 = at(100, 100), e2 = at(300, 140);
            add(line(e1.x, e1.y, e2.x + 1, e2.y + 1));
            const TPoint c = at(500, 300);
            // The radius is divided by the zoom, so the arc is about 100 pixels wide from its
            // centre on the canvas at any zoom, and the clicks stay in reach of it.
            add(arc(c.x, c.y, RoundHalfAway(100 / zoom * m), -40, 60));
            // Read back from the drawing, so the tests expect the recorded coordinates, rounding
            // included, and not the ones asked for. For the arc this also gives its computed ends.
            const ObjectRecord l = ObjectArray[0], a = ObjectArray[1];
            // Added as double to keep a half, which integer division would drop before the
            // rounding away from zero.
            const TPoint middle{RoundHalfAway((double(l.x1) + l.x2) / 2),
                                RoundHalfAway((double(l.y1) + l.y2) / 2)};
            struct Case {
                const char* name;
                int X, Y;
                TPoint want;
            };
            // Each click is one to a few pixels off its target. The order jumps between the line
            // and the arc, so that in the polyline below neighbouring points differ and no segment
            // has zero length.
            const Case cases[] = {
                {"line end 1", 102, 101, {l.x1, l.y1}},
                {"arc start, below 0 degrees",
                 canvas(a.x1, ox) + 1,
                 canvas(a.y1, oy) - 1,
                 {a.x1, a.y1}},
                {"arc centre", 503, 298, {a.x3, a.y3}},
                {"line middle", 201, 119, middle},
                {"arc end", canvas(a.x2, ox) - 1, canvas(a.y2, oy) + 1, {a.x2, a.y2}},
                {"line end 2", 299, 141, {l.x2, l.y2}},
            };
            snapOnly({&TForm_Mivelta::snapendpoint, &TForm_Mivelta::snapmidpoint,
                      &TForm_Mivelta::snapcenter});
            f().drawpoint = true;
            for (const Case& k : cases) {
                SCOPED_TRACE(k.name);
                // Drops the point placed by the case before, which could otherwise be picked in
                // place of the line or the arc.
                f().objnum = 2;
                click(k.X, k.Y);
                ASSERT_EQ(f().objnum, 3);
                EXPECT_EQ(ObjectArray[2].x1, k.want.x);
                EXPECT_EQ(ObjectArray[2].y1, k.want.y);
            }
            f().drawpoint = false;
            f().drawline = true;
            f().objnum = 2;
            // The same six clicks now draw one polyline: the first sets the start and each later
            // one ends a segment and begins the next. Every inner point is thus recorded twice,
            // and both copies must be exact.
            for (const Case& k : cases) {
                click(k.X, k.Y);
            }
            // Two base objects and five segments from six clicks make 7.
            ASSERT_EQ(f().objnum, 2 + int(std::size(cases)) - 1);
            for (size_t k = 0; k + 1 < std::size(cases); ++k) {
                SCOPED_TRACE(std::string("from ") + cases[k].name);
                // Segment k follows the two base objects and runs from case k to case k + 1.
                const ObjectRecord& r = ObjectArray[2 + k];
                EXPECT_EQ(r.x1, cases[k].want.x);
                EXPECT_EQ(r.y1, cases[k].want.y);
                EXPECT_EQ(r.x2, cases[k + 1].want.x);
                EXPECT_EQ(r.y2, cases[k + 1].want.y);
            }
            WORD esc = VK_ESCAPE;
            // Ends the polyline while the line command is still on. Otherwise its last point could
            // remain as the start of a line in the next round of the loop.
            f().EscKeyPressfunc(&f(), &esc);
            f().drawline = false;
        }
    }
    // Puts back the unit and the view that the loops changed.
    f().metricfunc(&f());
    setView(1.0, 0.0, 0.0, 0, 0);
}

TEST_F(SnapTest, UnderGridSnapNoSnappedStepRuns) {
    f().gridshown = true;
    add(routingtest::lineAt(100, 100, 320, 100)); // its middle lies at (210, 100)
    snapOnly({&TForm_Mivelta::snapendpoint, &TForm_Mivelta::snapmidpoint});
    f().snapgrid = true;
    // Runs the checks for both commands, with exactly one of the two flags set at a time.
    for (Kind command : {&TForm_Mivelta::drawpoint, &TForm_Mivelta::drawline}) {
        f().drawpoint = command == &TForm_Mivelta::drawpoint;
        f().drawline = command == &TForm_Mivelta::drawline;
        // oriset is tried both ways, so the result must not depend on whether a first point has
        // been set.
        for (bool oriset : {false, true}) {
            f().oriset = oriset;
            move(205, 102);
            const ClickConditions c = EvaluateClickConditions(f());
            // Walks the enum values from the first to the last of these steps, so it relies on
            // their being declared one after another in ClickStep. A new snapped step declared
            // outside this range would go unchecked here.
            for (int k = int(ClickStep::SnapLineFirstLinePoint);
                 k <= int(ClickStep::SnapSplineSplinePoint); ++k) {
                EXPECT_FALSE(c.step[k]) << ClickStepNames[k];
            }
            // These three are outside the range above and are therefore named one by one.
            for (ClickStep k : {ClickStep::SnapLinePoint, ClickStep::SnapCirclePoint,
                                ClickStep::SnapSplinePoint}) {
                EXPECT_FALSE(c.holds(k)) << ClickStepNames[int(k)];
            }
        }
    }
    // The loops end with the line command and oriset on. Both are cleared so that the click below
    // places a point and does not end a line.
    f().drawline = false;
    f().oriset = false;
    f().drawpoint = true;
    // The click is equally far, about 5.4 pixels, from the grid node (200, 100) and from the
    // line's middle (210, 100). Getting the node shows that object snap took no part.
    click(205, 102);
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[1].x1, routingtest::mu(200)) << "the grid node, not the line's middle";
    EXPECT_EQ(ObjectArray[1].y1, routingtest::mu(100));
}

} // namespace
