// Blend flags: which rout objects run into each other within the tangent tolerance, over lines,
// arcs in both senses, parabolas and rotated parabolas, and what breaks a blend chain (a point, a
// line of no length).
#include "cnc/blendflags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cnc/routfixture.h"

using namespace routtest;

namespace {

// Arcs of radius 5000 leaving (10000, 0): ahead along +x (angles rising from 270 degrees about
// a centre below, or falling from 90 degrees about a centre above), or turning back.
const ObjectRecord ArcRising = arc(10000, 5000, 5000, 972000, 1296000, 10000, 0, 15000, 5000);
// The sign of angle2 minus angle1 sets the sense. From 324000 (90 degrees) down to 0 the tangent
// is the angle less 90, so the arc leaves at 0 degrees and ends at -90.
const ObjectRecord ArcFalling = arc(10000, -5000, 5000, 324000, 0, 10000, 0, 15000, -5000);
// Shares its centre and start point with ArcFalling; only the end angle differs. Rising from 90 to
// 180 degrees, its tangent is the angle plus 90, so it leaves at 180 degrees, straight against a
// line arriving along +x.
const ObjectRecord ArcTurningBack = arc(10000, -5000, 5000, 324000, 648000, 10000, 0, 5000, -5000);

} // namespace

// Two neighbours blend when the first ends exactly where the second starts, their depths match and
// their directions differ by less than the tolerance. The corner cases follow from the slopes: 70
// over 10000 is 0.40 degree and passes at 0.5, while 105 over 10000 is 0.60 and needs the
// tolerance of 1. A line of no length breaks the chain even between two lines that run the same
// way.
TEST(BlendFlags, FlagsOfSmallSequences) {
    struct Case {
        const char* what;
        std::vector<ObjectRecord> routs;
        // In degrees. A negative value turns blending off, even for collinear lines.
        double tolerance;
        // One flag per record: 1 opens a chain, 2 continues it, 3 closes it and 0 stands alone. A
        // chain of two is therefore 1, 3 with no 2, and a break in the middle of five gives 1, 3,
        // 0, 1, 3.
        std::vector<int32_t> flags;
    } cases[] = {
        {"two collinear lines", {line(0, 0, 1000, 0), line(1000, 0, 2000, 0)}, 0.5, {1, 3}},
        {"three collinear lines",
         {line(0, 0, 1000, 0), line(1000, 0, 2000, 0), line(2000, 0, 3000, 0)},
         0.5,
         {1, 2, 3}},
        {"a right angle", {line(0, 0, 1000, 0), line(1000, 0, 1000, 1000)}, 0.5, {0, 0}},
        {"a corner of 0.40 degree, inside the tolerance",
         {line(0, 0, 10000, 0), line(10000, 0, 20000, 70)},
         0.5,
         {1, 3}},
        {"a corner of 0.60 degree, outside it",
         {line(0, 0, 10000, 0), line(10000, 0, 20000, 105)},
         0.5,
         {0, 0}},
        {"the same corner inside a tolerance of 1 degree",
         {line(0, 0, 10000, 0), line(10000, 0, 20000, 105)},
         1.0,
         {1, 3}},
        {"179.80 and -179.90 degrees are 0.30 apart across the wrap",
         {line(10000, 0, 0, 35), line(0, 35, -10000, 18)},
         0.5,
         {1, 3}},
        {"a line into a tangent arc of rising angles",
         {line(0, 0, 10000, 0), ArcRising},
         0.5,
         {1, 3}},
        {"a line into a tangent arc of falling angles",
         {line(0, 0, 10000, 0), ArcFalling},
         0.5,
         {1, 3}},
        {"a line into an arc that turns back", {line(0, 0, 10000, 0), ArcTurningBack}, 0.5, {0, 0}},
        {"line, tangent arc, tangent line",
         {line(0, 0, 10000, 0), ArcRising, line(15000, 5000, 15000, 10000)},
         0.5,
         {1, 2, 3}},
        {"line, tangent parabola, tangent line",
         {line(0, 0, 1000, 1000),
          parabola(1000, 1000, 2000, 1500, 3000, 1000, -0.0005, 2.0, -500.0),
          line(3000, 1000, 4000, 0)},
         0.5,
         {1, 2, 3}},
        {"a line into a rotated parabola turned a quarter so its start runs along it",
         {line(0, 0, 0, 1000),
          rotatedParabola(0, 0, 500, 125, 1000, 500, 0.0005, 0.0, 0.0, 324000, 0, 1000)},
         0.5,
         {1, 3}},
        {"the same parabola not turned",
         {line(0, 0, 0, 1000),
          rotatedParabola(0, 0, 500, 125, 1000, 500, 0.0005, 0.0, 0.0, 0, 0, 1000)},
         0.5,
         {0, 0}},
        {"no continuous routing", {line(0, 0, 1000, 0), line(1000, 0, 2000, 0)}, -1.0, {0, 0}},
        {"depths 0.4 and 0.41 cm",
         {line(0, 0, 1000, 0, 0.4), line(1000, 0, 2000, 0, 0.41)},
         0.5,
         {0, 0}},
        {"a gap of one unit", {line(0, 0, 1000, 0), line(1001, 0, 2000, 0)}, 0.5, {0, 0}},
        {"a point cuts the chain short",
         {line(0, 0, 1000, 0), line(1000, 0, 2000, 0), point(2000, 0), line(2000, 0, 3000, 0),
          line(3000, 0, 4000, 0)},
         0.5,
         {1, 3, 0, 1, 3}},
        // A polyline's vertex written twice: a line of no length, which runs no way.
        {"a line of no length after an upward line, before a right angle",
         {line(0, 1000, 0, 0), line(0, 0, 0, 0), line(0, 0, 1000, 0)},
         0.5,
         {0, 0, 0}},
        {"a line of no length after a right angle, before an upward line",
         {line(-1000, 0, 0, 0), line(0, 0, 0, 0), line(0, 0, 0, -1000)},
         0.5,
         {0, 0, 0}},
        {"a line of no length cuts a chain of upward lines short",
         {line(0, 4000, 0, 3000), line(0, 3000, 0, 2000), line(0, 2000, 0, 2000),
          line(0, 2000, 0, 1000), line(0, 1000, 0, 0)},
         0.5,
         {1, 3, 0, 1, 3}},
        {"a chain starts after a sharp corner",
         {line(0, 0, 1000, 0), line(1000, 0, 1000, 1000), line(1000, 1000, 1000, 2000)},
         0.5,
         {0, 1, 3}},
        {"one line alone", {line(0, 0, 1000, 0)}, 0.5, {0}},
        {"nothing", {}, 0.5, {}},
    };
    for (const Case& c : cases) {
        // Comparing whole vectors also checks the number of flags. The empty job passes a count of
        // 0 with a data pointer that may be null, and expects no flags back.
        EXPECT_EQ(ComputeBlendFlags(c.routs.data(), int32_t(c.routs.size()), c.tolerance), c.flags)
            << c.what;
    }
}

TEST(BlendFlags, DirectionsCompareTheShortWayRound) {
    struct Case {
        // The limit itself is outside: 0 into 0.5 fails at tolerance 0.5, and equal directions
        // fail at tolerance 0.
        double a, b, tolerance;
        bool continues;
    } cases[] = {
        {179.8, -179.9, 0.5, true}, {-179.9, 179.8, 0.5, true}, {0.0, 0.4, 0.5, true},
        {0.0, -0.4, 0.5, true},     {0.0, 0.5, 0.5, false},     {350.0, -10.0, 0.5, true},
        {0.0, 359.8, 0.5, true},    {90.0, -90.0, 0.5, false},  {45.0, 45.0, -1.0, false},
        {-30.0, -30.3, 0.5, true},  {180.0, -180.0, 0.5, true}, {10.0, 10.0, 0.0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectionsContinue(c.a, c.b, c.tolerance), c.continues)
            << c.a << " into " << c.b << " within " << c.tolerance;
    }
}

// Angles are in degrees with y growing down the screen, so down is 90 and up is -90.
TEST(BlendFlags, DirectionsOfEachKind) {
    struct Case {
        const char* what;
        ObjectRecord object;
        // A parabola's direction comes from its slope 2ax + b: with a = -0.0005 and b = 2 it is 1
        // at x = 1000 and -1 at x = 3000, giving 45 and -45. The rotated one has slopes 0 and 1 in
        // its own frame, and its quarter turn adds 90 to both angles.
        double start, end;
    } cases[] = {
        {"line down the screen", line(0, 0, 0, 100), 90.0, 90.0},
        {"line up the screen", line(0, 0, 0, -100), -90.0, -90.0},
        {"line to the left", line(0, 0, -100, 0), 180.0, 180.0},
        {"line to the upper left", line(0, 0, -100, -100), -135.0, -135.0},
        {"line to the lower left", line(0, 0, -100, 100), 135.0, 135.0},
        {"arc of rising angles from 270 to 360 degrees", ArcRising, 360.0, 90.0},
        {"arc of falling angles from 90 to 0 degrees", ArcFalling, 0.0, -90.0},
        {"parabola rising then falling",
         parabola(1000, 1000, 2000, 1500, 3000, 1000, -0.0005, 2.0, -500.0), 45.0, -45.0},
        {"rotated parabola a quarter turn",
         rotatedParabola(0, 0, 500, 125, 1000, 500, 0.0005, 0.0, 0.0, 324000, 0, 1000), 90.0,
         90.0 + 45.0},
    };
    for (const Case& c : cases) {
        // Compared as plain numbers, without wrapping: ArcRising must give 360 here, not 0. It
        // still blends with a line at 0 degrees because DirectionsContinue drops full turns.
        EXPECT_NEAR(RoutStartDirection(c.object), c.start, 1e-6) << c.what;
        EXPECT_NEAR(RoutEndDirection(c.object), c.end, 1e-6) << c.what;
    }
}
