// The offset of one source, the end pairing and the join of two offset segments, as exact
// records for the worked cases, with the default tool (0.3175 cm: r = 900 after rounding).
#include <gtest/gtest.h>

#include "cam/offsetgeometry.h"
#include "model/compute.h"
#include "model/split.h"
#include "tests/cam/camfixture.h"
#include "tests/cam/contourgen.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace camtest;

namespace {

struct LineCase {
    const char* what;
    ObjectRecord source;
    double cx, cy;
    ObjectRecord expected;
    bool side;
};

TEST(OffsetSourceGeometry, LinesMoveByTheToolRadiusToTheClickedSide) {
    const OffsetSettings s;
    const LineCase cases[] = {
        {"clicked above", line(0, 0, 10000, 0), 5000, -50, line(0, -900, 10000, -900), true},
        {"clicked below", line(0, 0, 10000, 0), 5000, 50, line(0, 900, 10000, 900), false},
        {"clicked on it", line(0, 0, 10000, 0), 5000, 0, line(0, -900, 10000, -900), true},
        {"stored reversed", line(10000, 0, 0, 0), 5000, -50, line(10000, -900, 0, -900), false},
        {"slanted", line(0, 0, 3000, 4000), 3000, 0, line(720, -540, 3720, 3460), true},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SourceOffset o = OffsetSource(c.source, c.cx, c.cy, s);
        ASSERT_EQ(o.outcome, OffsetOutcome::Made);
        EXPECT_EQ(o.side, c.side);
        ObjectRecord expected = c.expected;
        expected.diameter = c.source.diameter;
        expected.depth = c.source.depth;
        EXPECT_TRUE(o.segment == expected)
            << o.segment.x1 << "," << o.segment.y1 << " " << o.segment.x2 << "," << o.segment.y2;
    }
}

TEST(OffsetSourceGeometry, ArcsGrowOrShrinkAboutTheirCentre) {
    const OffsetSettings s;
    struct Case {
        const char* what;
        ObjectRecord source;
        double cx, cy;
        int32_t radius;
        bool side;
    };
    const Case cases[] = {
        {"clicked 9000 from the centre", arc(0, 0, 10000, 0, 90 * Deg), 9000, 0, 9100, false},
        {"clicked on the circle", arc(0, 0, 10000, 0, 90 * Deg), 10000, 0, 10900, true},
        {"no larger than the tool, inside", arc(0, 0, 1500, 0, 90 * Deg), 100, 100, 600, false},
        {"no larger than the tool, outside", arc(0, 0, 1500, 0, 90 * Deg), 2500, 0, 2400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SourceOffset o = OffsetSource(c.source, c.cx, c.cy, s);
        ASSERT_EQ(o.outcome, OffsetOutcome::Made);
        EXPECT_EQ(o.side, c.side);
        // Same centre, angles and direction; the ends moved along their radii.
        ObjectRecord expected = arc(0, 0, c.radius, c.source.angle1, c.source.angle2);
        EXPECT_TRUE(o.segment == expected)
            << o.segment.radius << " " << o.segment.x1 << "," << o.segment.y1;
        EXPECT_NEAR(o.radius, c.radius, 0.01); // unrounded: 899.99999999 moved
    }
}

TEST(OffsetSourceGeometry, ASmallArcClickedInsideBecomesItsMovedChordOrIsRefused) {
    const OffsetSettings s;
    // A quarter of radius 800: the chord (800,0)-(0,800) moves 900 toward the centre.
    const SourceOffset chord = OffsetSource(arc(0, 0, 800, 0, 90 * Deg), 100, 100, s);
    ASSERT_EQ(chord.outcome, OffsetOutcome::Made);
    EXPECT_TRUE(chord.collapsed);
    EXPECT_FALSE(chord.side);
    EXPECT_TRUE(chord.segment == line(164, -636, -636, 164));
    // More than half a turn, or a whole circle: the chord would leave the inside; refused.
    for (const ObjectRecord& source :
         {arc(0, 0, 800, 0, 270 * Deg), arc(0, 0, 800, 0, 360 * Deg)}) {
        EXPECT_EQ(OffsetSource(source, 100, 100, s).outcome, OffsetOutcome::AgainstSource);
    }
}

TEST(OffsetSourceGeometry, DegenerateAndNonCurveSourcesMakeNothing) {
    const OffsetSettings s;
    EXPECT_EQ(OffsetSource(line(5, 5, 5, 5), 0, 0, s).outcome, OffsetOutcome::Degenerate);
    EXPECT_EQ(OffsetSource(arc(0, 0, 0, 0, 90 * Deg), 0, 0, s).outcome, OffsetOutcome::Degenerate);
    ObjectRecord point = line(5, 5, 5, 5);
    point.objtype = ObjPoint;
    EXPECT_EQ(OffsetSource(point, 0, 0, s).outcome, OffsetOutcome::NotCurve);
}

TEST(OffsetSourceGeometry, ACopyBeyondTheMachineRangeIsRefusedNeverClamped) {
    const OffsetSettings s;
    constexpr int32_t Max = 2147483647, Min = -Max - 1;
    struct Case {
        const char* what;
        ObjectRecord source;
        double cx, cy;
        OffsetOutcome expected;
    };
    const Case cases[] = {
        {"a line 500 from the right edge, moved right", line(Max - 500, 0, Max - 500, 10000),
         double(Max), 5000, OffsetOutcome::OutOfRange},
        {"the same line moved left", line(Max - 500, 0, Max - 500, 10000), Max - 1000.0, 5000,
         OffsetOutcome::Made},
        {"a slanted line at the top edge, moved up", line(0, Min + 300, 10000, Min + 400), 5000,
         double(Min), OffsetOutcome::OutOfRange},
        {"an arc grown past the right edge", arc(Max - 10500, 0, 10000, 0, 90 * Deg), double(Max),
         0, OffsetOutcome::OutOfRange},
        {"the same arc shrunk", arc(Max - 10500, 0, 10000, 0, 90 * Deg), Max - 2000.0, 0,
         OffsetOutcome::Made},
        {"a radius grown past the range", arc(0, 0, Max - 100, 0, 90 * Deg), Max - 10.0, 0,
         OffsetOutcome::OutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SourceOffset o = OffsetSource(c.source, c.cx, c.cy, s);
        EXPECT_EQ(o.outcome, c.expected);
        if (o.outcome == OffsetOutcome::Made) {
            // Moved by the tool radius, never stopped at the edge.
            const ObjectRecord& g = o.segment;
            if (g.objtype == ObjLine) {
                EXPECT_EQ(std::abs(g.x1 - c.source.x1), 900);
                EXPECT_EQ(std::abs(g.x2 - c.source.x2), 900);
            } else {
                EXPECT_EQ(g.radius, c.source.radius - 900);
            }
        }
    }
}

TEST(OffsetSourceGeometry, DepthRule) {
    struct Case {
        double depth;
        bool keepout;
        double expected;
    };
    const Case cases[] = {{-1000000.0, false, 0.4},
                          {-1000000.0, true, -1000000.0},
                          {0.8, false, 0.8},
                          {0.8, true, 0.8},
                          {-1.0, false, 0.4},
                          {-0.5, false, -0.5},
                          // A kept-out tab: its own depth, no deeper than the depth of cut.
                          {KeptOutTabDepth(0.25), false, 0.25},
                          {KeptOutTabDepth(0.0), false, 0.000001},
                          {KeptOutTabDepth(0.9), false, 0.4},
                          {-5000000.0, false, 0.4},
                          {KeptOutTabDepth(0.25), true, KeptOutTabDepth(0.25)}};
    for (const Case& c : cases) {
        OffsetSettings s;
        s.keepout = c.keepout;
        for (ObjectRecord source : {line(0, 0, 1000, 0), arc(0, 0, 5000, 0, 90 * Deg)}) {
            source.depth = c.depth;
            source.diameter = 0.5;
            const SourceOffset o = OffsetSource(source, 0, -100, s);
            EXPECT_NEAR(o.segment.depth, c.expected, 1e-9) << c.depth << " keepout " << c.keepout;
            EXPECT_EQ(o.segment.diameter, 0.5);
        }
    }
}

TEST(OffsetEndTolerance, QuarterToolCappedAtOneMillimetreAndTheParabolaStep) {
    struct Case {
        double tool;
        int32_t step;
        int32_t expected;
    };
    const Case cases[] = {{0.3175, 100, 100},
                          {0.3175, 1000, 450},
                          {0.5, 1000, 567},
                          {0.5, 300, 300},
                          {0.1, 1000, 142}};
    for (const Case& c : cases) {
        OffsetSettings s;
        s.drilldiameter = c.tool;
        s.parabolastep = c.step;
        EXPECT_EQ(EndTolerance(s), c.expected) << c.tool << " " << c.step;
    }
}

TEST(OffsetEndPairing, ExactFirstThenTheNearestWithinTheTolerance) {
    const ObjectRecord p = line(0, 0, 1000, 0);
    struct Case {
        const char* what;
        ObjectRecord n;
        unsigned expected;
    };
    const Case cases[] = {
        {"C exact", line(1000, 0, 1000, 1000), PairC},
        {"B and C exact (a loop)", line(1000, 0, 0, 0), PairB | PairC},
        {"A and D exact", line(0, 0, 1000, 0), PairA | PairD},
        {"60 apart", line(1060, 0, 1060, 1000), PairC},
        {"99 apart in x and y", line(1099, 99, 1099, 1000), PairC},
        {"100 apart in x", line(1100, 0, 1100, 1000), 0},
        {"100 apart in y", line(1000, 100, 1000, 1000), 0},
        // Both ends near the first end and the last end at the same distance: A before D.
        {"tie", line(50, 0, 1050, 0), PairA},
        {"nearer wins", line(1030, 0, 60, 0), PairC},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndPairings(p, c.n, 100), c.expected) << c.what;
    }
}

// ---- joins

struct Join {
    ObjectRecord newsource, prevsource, newseg, prevseg;
    double newradius = 0.0;
};

JoinResult join(const Join& j, bool& tieflip) {
    return JoinOffsetSegments(j.newsource, j.prevsource, j.newseg, j.newradius, j.prevseg, tieflip,
                              OffsetSettings{});
}

std::string text(const ObjectRecord& r) {
    return std::to_string(r.x1) + "," + std::to_string(r.y1) + " " + std::to_string(r.x2) + "," +
           std::to_string(r.y2) + " a " + std::to_string(r.angle1) + ".." +
           std::to_string(r.angle2);
}

TEST(OffsetJoin, TheFourWorkedCorners) {
    struct Case {
        const char* what;
        Join j;
        ObjectRecord prev, next;
    };
    ObjectRecord prevArc = arc(0, 0, 1450, -90 * Deg, 0);
    ObjectRecord prevArcJoined = prevArc;
    prevArcJoined.x2 = 1446;
    prevArcJoined.y2 = -114;
    prevArcJoined.angle2 = -16228;
    ObjectRecord newArc = arc(1500, 500, 1157, -135 * Deg, -45 * Deg);
    ASSERT_EQ(newArc.x1, 682);
    ASSERT_EQ(newArc.y1, -318);
    ObjectRecord newArcJoined = newArc;
    newArcJoined.x1 = 840;
    newArcJoined.y1 = -450;
    newArcJoined.angle1 = -449241;
    const Case cases[] = {
        {"outside corner of two lines",
         {line(1000, 0, 1000, 1000), line(0, 0, 1000, 0), line(1450, 0, 1450, 1000),
          line(0, -450, 1000, -450)},
         line(0, -450, 1450, -450),
         line(1450, -450, 1450, 1000)},
        {"inside corner of two lines",
         {line(1000, 0, 1000, 1000), line(0, 0, 1000, 0), line(550, 0, 550, 1000),
          line(0, 450, 1000, 450)},
         line(0, 450, 550, 450),
         line(550, 450, 550, 1000)},
        {"previous arc, new line",
         {line(1000, 0, 1500, 1000), arc(0, 0, 1000, -90 * Deg, 0), line(1402, -201, 1902, 799),
          prevArc},
         prevArcJoined,
         line(1446, -114, 1902, 799)},
        {"previous line, new arc",
         {arc(1500, 500, 707, -135 * Deg, -45 * Deg), line(0, 0, 1000, 0), newArc,
          line(0, -450, 1000, -450), 1157.0},
         line(0, -450, 840, -450),
         newArcJoined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool tieflip = false;
        const JoinResult r = join(c.j, tieflip);
        EXPECT_TRUE(r.joined);
        EXPECT_TRUE(r.prevseg == c.prev) << text(r.prevseg);
        EXPECT_TRUE(r.newseg == c.next) << text(r.newseg);
        EXPECT_FALSE(tieflip);
    }
}

TEST(OffsetJoin, SourcesApartByTheToleranceAreNotJoined) {
    for (int32_t gap : {60, 100}) {
        Join j{line(1000 + gap, 0, 1000 + gap, 1000), line(0, 0, 1000, 0),
               line(1450 + gap, 0, 1450 + gap, 1000), line(0, -450, 1000, -450)};
        bool tieflip = false;
        const JoinResult r = join(j, tieflip);
        EXPECT_EQ(r.joined, gap < 100) << gap;
        if (gap < 100) {
            EXPECT_TRUE(r.prevseg == line(0, -450, 1510, -450));
        } else {
            EXPECT_TRUE(r.prevseg == j.prevseg);
            EXPECT_TRUE(r.newseg == j.newseg);
        }
    }
}

TEST(OffsetJoin, TwoHalfCirclesTakeTheirCornersInTurn) {
    // Both sources pair at both ends (B and C): the first join uses B, the next C.
    const ObjectRecord first = arc(0, 0, 1000, 0, 180 * Deg);
    const ObjectRecord second = arc(0, 0, 1000, 180 * Deg, 360 * Deg);
    const Join j{second, first, arc(0, 0, 1900, 180 * Deg, 360 * Deg),
                 arc(0, 0, 1900, 0, 180 * Deg), 1900.0};
    bool tieflip = false;
    JoinResult r = join(j, tieflip);
    ASSERT_TRUE(r.joined);
    EXPECT_TRUE(tieflip);
    // B: the previous arc's start (1900, 0) is the new arc's end; the same circle keeps the
    // previous arc.
    EXPECT_EQ(r.point.x, 1900);
    EXPECT_EQ(r.point.y, 0);
    EXPECT_TRUE(r.prevseg == j.prevseg);
    EXPECT_EQ(r.newseg.x2, 1900);
    EXPECT_EQ(r.newseg.y2, 0);
    EXPECT_EQ(r.newseg.angle2 - r.newseg.angle1, 180 * Deg);
    r = join(j, tieflip);
    ASSERT_TRUE(r.joined);
    EXPECT_FALSE(tieflip);
    EXPECT_EQ(r.point.x, -1900); // C
    EXPECT_EQ(r.newseg.angle1, 180 * Deg);
}

TEST(OffsetJoin, CornersWithoutAJoinPoint) {
    struct Case {
        const char* what;
        Join j;
    };
    const Case cases[] = {
        {"collinear lines",
         {line(1000, 0, 2000, 0), line(0, 0, 1000, 0), line(1000, -900, 2000, -900),
          line(0, -900, 1000, -900)}},
        {"concentric arcs",
         {arc(0, 0, 1000, 90 * Deg, 180 * Deg), arc(0, 0, 1000, 0, 90 * Deg),
          arc(0, 0, 2000, 90 * Deg, 180 * Deg), arc(0, 0, 1900, 0, 90 * Deg), 2000.0}},
    };
    for (const Case& c : cases) {
        bool tieflip = false;
        const JoinResult r = join(c.j, tieflip);
        EXPECT_FALSE(r.joined) << c.what;
        EXPECT_FALSE(r.crossed) << c.what;
        EXPECT_TRUE(r.prevseg == c.j.prevseg) << c.what;
        EXPECT_TRUE(r.newseg == c.j.newseg) << c.what;
    }
}

// The line (-10000, 0)-(0, 0) offset above it, and `bowed`, an arc from the line's end, offset
// from (sx, sy): copies whose join finds no point.
struct PointCopies {
    ObjectRecord wall = EmptyObjectRecord;
    SourceOffset a, b;
};
void copiesShortRoundThePoint(const ObjectRecord& bowed, int32_t sx, int32_t sy, PointCopies& out) {
    const OffsetSettings s;
    ASSERT_EQ(bowed.x1, 0);
    ASSERT_EQ(bowed.y1, 0);
    out.wall = line(-10000, 0, 0, 0);
    out.a = OffsetSource(out.wall, -5000, 100, s);
    out.b = OffsetSource(bowed, sx, sy, s);
    ASSERT_EQ(out.a.outcome, OffsetOutcome::Made);
    ASSERT_EQ(out.b.outcome, OffsetOutcome::Made);
    bool tieflip = false;
    const JoinResult j =
        JoinOffsetSegments(bowed, out.wall, out.b.segment, out.b.radius, out.a.segment, tieflip, s);
    ASSERT_FALSE(j.joined || j.crossed) << "no join point";
}

// A sharp point between a line and an arc bowed in: the line's copy, lengthened, misses the
// arc's copy (a circle 900 smaller), so the two stop short round the point. The arc that joins them
// turns about the point with the tool radius, from one copy's end to the other's, the short way
// round beyond the point (through (900, 0)); where the copies cross, an end stands off the tool
// radius or the sources do not meet, there is none.
TEST(OffsetJoin, CopiesStoppingShortRoundAPointAreJoinedByAnArcAboutIt) {
    const OffsetSettings s;
    const ObjectRecord bowed = arc(1026, -2819, 3000, 110 * Deg, 150 * Deg);
    PointCopies pc;
    ASSERT_NO_FATAL_FAILURE(copiesShortRoundThePoint(bowed, 1026 - 1500, -2819 + 2000, pc));
    const ObjectRecord& wall = pc.wall;
    const SourceOffset &a = pc.a, &b = pc.b;
    ASSERT_EQ(b.segment.radius, 2100);

    ObjectRecord round = EmptyObjectRecord;
    ASSERT_TRUE(CornerGapArc(bowed, wall, b.segment, a.segment, false, s, round));
    EXPECT_EQ(round.objtype, ObjCircle);
    EXPECT_EQ(round.x3, 0);
    EXPECT_EQ(round.y3, 0);
    EXPECT_EQ(round.radius, 900);
    // Clockwise from the line's copy end (0, 900) to the arc copy's start, about 160 degrees
    // through (900, 0): stored the other way, its ends those of the copies.
    EXPECT_EQ(text(round).substr(0, text(round).find(" a ")),
              std::to_string(b.segment.x1) + "," + std::to_string(b.segment.y1) + " 0,900");
    EXPECT_EQ(round.angle2, 90 * Deg);
    EXPECT_NEAR(round.angle1, -70 * Deg, 0.1 * Deg);
    EXPECT_EQ(round.depth, b.segment.depth);
    EXPECT_EQ(round.diameter, b.segment.diameter);

    struct Case {
        const char* what;
        ObjectRecord newsource, prevsource, newseg, prevseg;
    };
    ObjectRecord off = a.segment;
    off.y2 += 5;
    ObjectRecord apart = bowed;
    apart.x1 += 300;
    const Case none[] = {
        {"copies crossing at an inside corner", line(1000, 0, 1000, 1000), line(0, 0, 1000, 0),
         line(100, 0, 100, 1000), line(0, 900, 1000, 900)},
        {"an end off the tool radius", bowed, wall, b.segment, off},
        {"sources that do not meet", apart, wall, b.segment, a.segment},
    };
    for (const Case& c : none) {
        EXPECT_FALSE(CornerGapArc(c.newsource, c.prevsource, c.newseg, c.prevseg, false, s, round))
            << c.what;
    }
}

// A cusp: an arc leaving the line's end nearly along it, bowed away below. The copies' ends lie
// about opposite each other round the tip, and the short way between them (through (-900, 0))
// runs back along the line through the part: the arc goes the other way, round the tip.
TEST(OffsetJoin, AtACuspTheArcGoesRoundTheTip) {
    const OffsetSettings s;
    const ObjectRecord bowed = arc(-21, -3000, 3000, 322556, 120 * Deg);
    PointCopies pc;
    ASSERT_NO_FATAL_FAILURE(copiesShortRoundThePoint(bowed, -500, -500, pc));
    const ObjectRecord& wall = pc.wall;
    const SourceOffset &a = pc.a, &b = pc.b;

    ObjectRecord round = EmptyObjectRecord;
    ASSERT_TRUE(CornerGapArc(bowed, wall, b.segment, a.segment, false, s, round));
    EXPECT_EQ(round.x3, 0);
    EXPECT_EQ(round.y3, 0);
    EXPECT_EQ(round.radius, 900);
    EXPECT_GT(round.angle2 - round.angle1, 180 * Deg) << text(round);
    // Through (900, 0), beyond the tip.
    const bool right = (round.angle1 <= 0 && round.angle2 >= 0) ||
                       (round.angle1 <= 360 * Deg && round.angle2 >= 360 * Deg);
    EXPECT_TRUE(right) << text(round);
    EXPECT_TRUE(KeepsClearOf(round, wall, s));
    EXPECT_TRUE(KeepsClearOf(round, bowed, s));
}

// A copy's free end at a corner, cut back from the wall that meets its source there: at an inside
// corner (the wall leaning over the copy's side) to where the two copies cross, a tool radius from
// both walls; at an outside corner, or along a wall it runs beside all the way, not at all.
TEST(OffsetJoin, AFreeEndIsCutBackWhereTheNextCopyWillCrossIt) {
    const OffsetSettings s;
    const ObjectRecord copy = line(10000, 900, 0, 900); // of (10000, 0)-(0, 0), free end (0, 900)
    struct Case {
        const char* what;
        ObjectRecord wall;
        int32_t x2; // where the free end comes to (y stays 900)
    };
    // The inside corner's copies cross where x = (900 + 900 x 500 / |w|) x |w| / 10000.
    const double w = std::hypot(500.0, 10000.0);
    const Case cases[] = {
        {"inside corner", line(0, 0, 500, 10000),
         int32_t(std::lround((900.0 + 900.0 * 500.0 / w) * w / 10000.0))},
        {"outside corner", line(0, 0, -500, -10000), 0},
        {"a wall beside it all the way", line(10000, 300, 0, 300), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ObjectRecord out = CutBackFromWalls(copy, TPoint{0, 900}, {c.wall}, s);
        EXPECT_EQ(out.x1, copy.x1);
        EXPECT_EQ(out.y1, copy.y1);
        EXPECT_NEAR(out.x2, c.x2, 3);
        EXPECT_EQ(out.y2, 900);
    }
    // An arc's end moves with its angle.
    const ObjectRecord bowed = arc(0, 0, 900, 90 * Deg, 180 * Deg); // free end (-900, 0)
    const ObjectRecord out =
        CutBackFromWalls(bowed, TPoint{bowed.x2, bowed.y2}, {line(-1000, 0, -1000, -5000)}, s);
    EXPECT_EQ(out.angle1, bowed.angle1);
    EXPECT_LT(out.angle2, bowed.angle2);
    const double a = out.angle2 / 3600.0 * 3.14159265358979 / 180.0;
    EXPECT_NEAR(out.x2, 900 * std::cos(a), 1.0);
    EXPECT_NEAR(out.y2, 900 * std::sin(a), 1.0);
}

TEST(OffsetJoin, ConsecutiveArcsOfOneCircleMeetAtThePreviousEnd) {
    const Join j{arc(0, 0, 1000, 90 * Deg, 180 * Deg), arc(0, 0, 1000, 0, 90 * Deg),
                 arc(0, 0, 1900, 90 * Deg, 180 * Deg), arc(0, 0, 1900, 0, 90 * Deg), 1900.0};
    bool tieflip = false;
    const JoinResult r = join(j, tieflip);
    ASSERT_TRUE(r.joined);
    EXPECT_TRUE(r.prevseg == j.prevseg);
    EXPECT_EQ(r.newseg.x1, j.prevseg.x2);
    EXPECT_EQ(r.newseg.y1, j.prevseg.y2);
    EXPECT_EQ(r.newseg.angle1, 90 * Deg);
    EXPECT_EQ(r.newseg.angle2, 180 * Deg);
}

TEST(OffsetJoin, AnArcOf350DegreesGrowsAtMostToAWholeTurn) {
    // The previous arc ends at 350 degrees; the new line crosses its circle at 355 degrees (within
    // the 10 degrees it may grow) and at 5 degrees (beyond a whole turn).
    const ObjectRecord prevsource = arc(0, 0, 1000, 0, 350 * Deg);
    for (int32_t at : {355, 365}) {
        const ObjectRecord cut = arc(0, 0, 1900, at * Deg, at * Deg);
        const ObjectRecord newsource = line(prevsource.x2, prevsource.y2, prevsource.x2, 5000);
        const Join j{newsource, prevsource, line(cut.x1, cut.y1, cut.x1 + 3000, cut.y1),
                     arc(0, 0, 1900, 0, 350 * Deg)};
        bool tieflip = false;
        const JoinResult r = join(j, tieflip);
        if (at == 355) {
            ASSERT_TRUE(r.joined);
            EXPECT_NEAR(r.prevseg.angle2, 355 * Deg, 200);
            EXPECT_EQ(r.prevseg.angle1, 0);
        } else {
            EXPECT_FALSE(r.joined);
        }
    }
}

// A grown arc of 325 degrees joined at its end to its neighbour's copy 19 degrees further round,
// past 360 degrees (two arcs of a contour offset outward in turn): the joined copy keeps its ends
// and sweep with its angles within -360..360 degrees, so that Break and the crossings find every
// point of it. Written 21.96 to 366.32 degrees, its last 6 degrees were off the arc for them.
TEST(OffsetJoin, AnArcJoinedPastAWholeTurnIsFoundAlongItsWholeSweep) {
    const auto record = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                           int32_t radius, int32_t a1, int32_t a2) {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjCircle;
        r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2, r.x3 = x3, r.y3 = y3;
        r.radius = radius, r.angle1 = a1, r.angle2 = a2;
        return r;
    };
    const Join j{record(12419, -5740, 13190, -15424, -2637, -11810, 16234, 79039, 1249695),
                 record(13190, -15424, 10707, 7730, -4119, -5570, 19917, -106750, 150817),
                 record(13254, -5404, 14067, -15624, -2637, -11810, 17134, 79039, 1249695),
                 record(12408, -14979, 10037, 7129, -4119, -5570, 19017, -106750, 150817),
                 17133.999999999574};
    bool tieflip = false;
    const JoinResult r = join(j, tieflip);
    ASSERT_TRUE(r.joined);
    const ObjectRecord& n = r.newseg;
    EXPECT_EQ(n.x1, 13254);
    EXPECT_EQ(n.y1, -5404);
    EXPECT_EQ(n.x2, 14393);
    EXPECT_EQ(n.y2, -9924);
    EXPECT_EQ(n.angle2 - n.angle1, 1318750 - 79039) << "the sweep";
    EXPECT_EQ((n.angle1 - 79039) % 1296000, 0) << "the start";
    EXPECT_TRUE(n.angle1 >= -1296000 && n.angle2 <= 1296000) << text(n);
    for (int degrees = 23; degrees <= 366; ++degrees) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees round");
        const double t = degrees * 3.14159265359 / 180.0;
        const int32_t x = RoundHalfAway(n.x3 + n.radius * std::cos(t));
        const int32_t y = RoundHalfAway(n.y3 + n.radius * std::sin(t));
        EXPECT_TRUE(compute.PointWithinArcAngularRange(n, x, y));
        SplitPieces pieces;
        if (!SplitArc(n, x, y, pieces)) {
            ADD_FAILURE() << "not broken";
            continue;
        }
        EXPECT_EQ(pieces.first.x2, x);
        EXPECT_EQ(pieces.second.x1, x);
        EXPECT_EQ(pieces.second.angle2 - pieces.first.angle1, n.angle2 - n.angle1);
    }
}

TEST(OffsetJoin, AFailedJoinWhoseSegmentsCrossCutsBothAtTheCrossing) {
    // Sources 150 apart (beyond the tolerance) at an inside corner: the offsets cross.
    const Join j{line(1150, 0, 1150, -5000), line(0, 0, 1000, 0), line(250, 0, 250, -5000),
                 line(0, -900, 1000, -900)};
    bool tieflip = false;
    const JoinResult r = join(j, tieflip);
    EXPECT_FALSE(r.joined);
    ASSERT_TRUE(r.crossed);
    EXPECT_TRUE(r.prevseg == line(0, -900, 250, -900));
    EXPECT_TRUE(r.newseg == line(250, -900, 250, -5000));
}

TEST(OffsetJoin, AJoinThatConsumesASegmentIsSeen) {
    // The inside corner's trim passes the whole short new segment: no join point, and the new
    // segment as made runs into the previous source's wall.
    const Join j{line(1000, 0, 1000, 500), line(0, 0, 1000, 0), line(100, 0, 100, 500),
                 line(0, 900, 1000, 900)};
    bool tieflip = false;
    const JoinResult r = join(j, tieflip);
    EXPECT_FALSE(r.joined);
    EXPECT_TRUE(JoinRunsAgainst(j.newsource, j.prevsource, r.newseg, r.prevseg, OffsetSettings{}));
    // A trim that reverses a line is a consumption too.
    EXPECT_TRUE(SegmentConsumed(line(0, 0, 100, 0), line(150, 0, 100, 0)));
    EXPECT_FALSE(SegmentConsumed(line(0, 0, 100, 0), line(50, 0, 100, 0)));
    // The worked outside corner stays clear of both walls.
    const Join ok{line(1000, 0, 1000, 1000), line(0, 0, 1000, 0), line(1900, 0, 1900, 1000),
                  line(0, -900, 1000, -900)};
    const JoinResult k = join(ok, tieflip);
    ASSERT_TRUE(k.joined);
    EXPECT_FALSE(
        JoinRunsAgainst(ok.newsource, ok.prevsource, k.newseg, k.prevseg, OffsetSettings{}));
}

TEST(OffsetParabolaChain, PointsEveryStepThenTheLastPoint) {
    ObjectRecord p = EmptyObjectRecord;
    p.objtype = ObjSpline;
    p.x1 = 0;
    p.y1 = 0;
    p.x2 = 1000;
    p.y2 = 1000;
    p.coefa = 0.001;
    bool toolong = false;
    const std::vector<TPoint> points = ParabolaChainPoints(p, 100, 100000, toolong);
    ASSERT_EQ(points.size(), 11u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(points[size_t(k)].x, 100 * k);
        EXPECT_EQ(points[size_t(k)].y, k * k * 10);
    }
    EXPECT_EQ(points[10].x, 1000);
    // No line within one step; a chain longer than the bound is refused.
    p.x2 = 100;
    EXPECT_TRUE(ParabolaChainPoints(p, 100, 100000, toolong).empty());
    p.x1 = -2000000000;
    p.x2 = 2000000000;
    EXPECT_TRUE(ParabolaChainPoints(p, 1, 100000, toolong).empty());
    EXPECT_TRUE(toolong);
}

} // namespace

namespace {

// The least distance of the points of `a`, taken every `every` units of its length (an arc's where
// its angles put them, over its sweep, turns added to one of none), from `b`, and of `b`'s from
// `a`.
double sampledGap(const ObjectRecord& a, const ObjectRecord& b, double every) {
    auto from = [every](const ObjectRecord& o, const ObjectRecord& other) {
        const double k = 3.14159265359 / 180.0 / 3600.0;
        double sweep = double(o.angle2) - o.angle1;
        while (sweep <= 0) {
            sweep += 1296000.0;
        }
        const double length = o.objtype == ObjCircle
                                  ? sweep * k * o.radius
                                  : std::hypot(double(o.x2) - o.x1, double(o.y2) - o.y1);
        const int n = std::max(1, int(length / every));
        double least = 1e18;
        for (int t = 0; t <= n; ++t) {
            const double u = double(t) / n;
            P p{o.x1 + u * (double(o.x2) - o.x1), o.y1 + u * (double(o.y2) - o.y1)};
            if (o.objtype == ObjCircle) {
                const double angle = (o.angle1 + u * sweep) * k;
                p = P{o.x3 + o.radius * std::cos(angle), o.y3 + o.radius * std::sin(angle)};
            }
            least = std::min(least, toSegment(p, other));
        }
        return least;
    };
    return std::min(from(a, b), from(b, a));
}

} // namespace

// The distance between two lines or arcs, as the pocket's islands are kept clear by it: random
// pairs (arcs with angles beyond a turn or below -180 degrees, whole circles, zero-length lines,
// lines and circles through each other) against the least distance of the points of each, every
// 5 units, from the other, which lies at most 2.5 units above it and never below (an arc's ends
// are rounded to whole units: half a unit either way).
TEST(OffsetSegmentGap, TheLeastDistanceOfTwoLinesOrArcs) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> coord(0, 20000), radius(1, 8000), angle(-360, 360),
        sweep(1, 400);
    auto random = [&](int kind) {
        if (kind == 0) {
            const int32_t x = coord(rng), y = coord(rng);
            return rng() % 8 == 0 ? line(x, y, x, y) : line(x, y, coord(rng), coord(rng));
        }
        const int32_t a1 = angle(rng) * Deg;
        return arc(coord(rng), coord(rng), radius(rng), a1,
                   kind == 2 ? a1 + 360 * Deg : a1 + std::min(360, sweep(rng)) * Deg);
    };
    int crossing = 0;
    for (int k = 0; k < 600; ++k) {
        const ObjectRecord a = random(int(rng() % 3)), b = random(int(rng() % 3));
        const double gap = SegmentGap(a, b), sampled = sampledGap(a, b, 5.0);
        SCOPED_TRACE("pair " + std::to_string(k));
        EXPECT_LE(gap, sampled + 0.75);
        EXPECT_GE(gap, sampled - 3.25);
        crossing += gap == 0.0;
    }
    EXPECT_GT(crossing, 60) << "pairs that cross";
}
