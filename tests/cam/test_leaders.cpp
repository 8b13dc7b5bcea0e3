// The leaders' geometry: the measurement's ten lines laid along the measured points, ordered by
// x, turned with the points and mirrored to the side chosen; the reference's identifier,
// connector by the side facing the elbow, and arrowhead at the arrow's length from its point.
#include "cam/leaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double UnitsPerCm = 5669.29133858;
constexpr double HalfTool = 0.3175 / 2 * UnitsPerCm;

struct Seg {
    int x1, y1, x2, y2;
};

std::string show(const Seg& s) {
    return "(" + std::to_string(s.x1) + "," + std::to_string(s.y1) + ")-(" + std::to_string(s.x2) +
           "," + std::to_string(s.y2) + ")";
}

std::string show(const LeaderSegment& s) {
    return show(Seg{s.from.x, s.from.y, s.to.x, s.to.y});
}

std::string show(const ObjectRecord& r) {
    return show(Seg{r.x1, r.y1, r.x2, r.y2});
}

// The ten lines of a left-to-right measurement from (0, 28800) to (28800, 28800) at the window's
// defaults, the leader above the points.
const Seg Above[10] = {
    {0, 23131, 0, 17462},         {5669, 23131, 0, 20296},       {0, 20296, 5669, 17461},
    {5669, 17461, 5669, 23131},   {5669, 20296, 8731, 20296},    {28800, 23131, 28800, 17462},
    {23131, 23131, 28800, 20296}, {28800, 20296, 23131, 17461},  {23131, 17461, 23131, 23131},
    {23131, 20296, 20069, 20296},
};

void expectLines(const std::array<LeaderSegment, 10>& got, const Seg (&want)[10]) {
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(show(got[size_t(k)]), show(want[k])) << "line " << k + 1;
    }
}

TEST(MeasurementLeader, DefaultsBuildTheTenLinesOnTheSideClicked) {
    const LeaderDimensions dims;
    // Either picking order, and a side point above or exactly on the measured line.
    for (const auto& [first, second, sidey] :
         {std::tuple{TPoint{0, 28800}, TPoint{28800, 28800}, 14400.0},
          std::tuple{TPoint{28800, 28800}, TPoint{0, 28800}, 14400.0},
          std::tuple{TPoint{0, 28800}, TPoint{28800, 28800}, 28800.0}}) {
        SCOPED_TRACE(std::to_string(first.x) + " first, side y " + std::to_string(sidey));
        expectLines(
            MeasurementLeaderLines(first, second, 14400, sidey, dims, HalfTool, UnitsPerCm),
            Above);
    }
    // Below: the same lines mirrored about the measured line y = 28800.
    Seg below[10];
    for (int k = 0; k < 10; ++k) {
        below[k] = {Above[k].x1, 57600 - Above[k].y1, Above[k].x2, 57600 - Above[k].y2};
    }
    expectLines(MeasurementLeaderLines({0, 28800}, {28800, 28800}, 14400, 40000, dims, HalfTool,
                                       UnitsPerCm),
                below);
}

TEST(MeasurementLeader, LengthsRoundHalfAwayAndCoincidentPointsAreTold) {
    EXPECT_TRUE(LeaderPointsCoincide({0, 0}, {10, 0}));
    EXPECT_TRUE(LeaderPointsCoincide({5, 5}, {-5, -5}));
    EXPECT_FALSE(LeaderPointsCoincide({0, 0}, {11, 0}));
    EXPECT_FALSE(LeaderPointsCoincide({0, 0}, {0, -11}));
    // l = 11, lh = 6 (5.5 rounded away): the two dimension halves end at 6 - 5669 and 11 - 6 + 5669.
    const auto lines =
        MeasurementLeaderLines({0, 0}, {11, 0}, 5, -100, LeaderDimensions{}, HalfTool, UnitsPerCm);
    EXPECT_EQ(show(lines[4]), show(Seg{5669, -8504, 6 - 5669, -8504}));
    EXPECT_EQ(show(lines[5]), show(Seg{11, -5669, 11, -11338}));
    EXPECT_EQ(show(lines[9]), show(Seg{11 - 5669, -8504, 5 + 5669, -8504}));
}

TEST(MeasurementLeader, AVerticalOrSlantedMeasurementTurnsWithItsPoints) {
    const LeaderDimensions dims;
    // First point above the second: t = 90, the leader to the right unless the side is left.
    const auto right =
        MeasurementLeaderLines({1000, 0}, {1000, 20000}, 30000, 10000, dims, HalfTool, UnitsPerCm);
    EXPECT_EQ(show(right[0]), show(Seg{1000 + 5669, 0, 1000 + 11338, 0}));
    EXPECT_EQ(show(right[5]), show(Seg{1000 + 5669, 20000, 1000 + 11338, 20000}));
    const auto left =
        MeasurementLeaderLines({1000, 0}, {1000, 20000}, -30000, 10000, dims, HalfTool, UnitsPerCm);
    EXPECT_EQ(show(left[0]), show(Seg{1000 - 5669, 0, 1000 - 11338, 0}));
    // A slanted measurement: every extension line stays square to the measured line and the
    // dimension line parallel to it, at the clearance plus half the height from it.
    const TPoint p{0, 0}, q{30000, 40000};
    const auto slanted = MeasurementLeaderLines(p, q, 40000, 0, dims, HalfTool, UnitsPerCm);
    const double ux = 0.6, uy = 0.8;
    for (int k : {0, 5}) {
        const LeaderSegment& s = slanted[size_t(k)];
        EXPECT_NEAR((s.to.x - s.from.x) * ux + (s.to.y - s.from.y) * uy, 0.0, 2.0) << k;
    }
    const LeaderSegment& half = slanted[4];
    EXPECT_NEAR((half.to.x - half.from.x) * -uy + (half.to.y - half.from.y) * ux, 0.0, 2.0);
    const double offset = half.from.x * -uy + half.from.y * ux; // signed distance from PQ
    EXPECT_NEAR(std::fabs(offset), 5669 + 2835, 2.0);
    EXPECT_GT(offset * (40000 * -uy + 0 * ux), 0.0) << "on the side point's side";
}

TEST(ReferenceLeader, TheRectangleAndTheConnectorFromTheSideFacingTheElbow) {
    const LeaderDimensions dims; // C 2.0, D 1.0: 11,338 by 5,670
    const TPoint r{50000, 50000};
    struct Case {
        const char* where;
        TPoint elbow;
        bool connector;
        Seg line;
    };
    const Case cases[] = {
        {"left", {30000, 52000}, true, {44331, 50000, 30000, 52000}},
        {"on the left side's extension", {44331, 0}, true, {44331, 50000, 44331, 0}},
        {"right", {70000, 40000}, true, {55669, 50000, 70000, 40000}},
        {"below", {51000, 60000}, true, {50000, 52835, 51000, 60000}},
        {"above", {49000, 40000}, true, {50000, 47165, 49000, 40000}},
        {"inside", {51000, 51000}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const ReferenceLeader made =
            ReferenceLeaderRecords(r, c.elbow, {0, 0}, true, dims, UnitsPerCm);
        ASSERT_EQ(made.records.size(), c.connector ? 9u : 8u);
        EXPECT_EQ(show(made.records[0]), show(Seg{44331, 47165, 55669, 47165}));
        EXPECT_EQ(show(made.records[1]), show(Seg{55669, 47165, 55669, 52835}));
        EXPECT_EQ(show(made.records[2]), show(Seg{55669, 52835, 44331, 52835}));
        EXPECT_EQ(show(made.records[3]), show(Seg{44331, 52835, 44331, 47165}));
        if (c.connector) {
            EXPECT_EQ(show(made.records[4]), show(c.line));
        }
        EXPECT_EQ(made.leaderline, c.connector ? 5u : 4u);
        EXPECT_EQ(made.records[made.leaderline].x1, c.elbow.x);
        for (const ObjectRecord& rec : made.records) {
            EXPECT_EQ(rec.objtype, ObjLine);
        }
    }
}

TEST(ReferenceLeader, TheArrowheadSitsTheArrowLengthBackFromItsPoint) {
    const LeaderDimensions dims;
    const ReferenceLeader made =
        ReferenceLeaderRecords({-20000, 0}, {0, 0}, {28800, 0}, true, dims, UnitsPerCm);
    ASSERT_EQ(made.records.size(), 9u);
    EXPECT_EQ(show(made.records[5]), show(Seg{0, 0, 23131, 0}));
    EXPECT_EQ(show(made.records[6]), show(Seg{23131, -2835, 23131, 2835}));
    EXPECT_EQ(show(made.records[7]), show(Seg{23131, -2835, 28800, 0}));
    EXPECT_EQ(show(made.records[8]), show(Seg{23131, 2835, 28800, 0}));

    // Slanted: the base is square to the leader line, B wide, A from the arrow point.
    const ReferenceLeader slanted =
        ReferenceLeaderRecords({-20000, 0}, {0, 0}, {30000, 40000}, true, dims, UnitsPerCm);
    const ObjectRecord& base = slanted.records[6];
    EXPECT_NEAR(std::hypot(base.x2 - base.x1, base.y2 - base.y1), 5669.3, 2.0);
    EXPECT_NEAR((base.x2 - base.x1) * 0.6 + (base.y2 - base.y1) * 0.8, 0.0, 2.0);
    const ObjectRecord& line = slanted.records[5];
    EXPECT_NEAR(std::hypot(30000 - line.x2, 40000 - line.y2), 5669.3, 1.0);

    // An arrow point nearer to the elbow than the arrow's length: no arrowhead.
    const ReferenceLeader near =
        ReferenceLeaderRecords({-20000, 0}, {0, 0}, {5000, 0}, true, dims, UnitsPerCm);
    ASSERT_EQ(near.records.size(), 6u);
    EXPECT_EQ(show(near.records.back()), show(Seg{0, 0, 5000, 0}));
}

TEST(ReferenceLeader, TheCircularIdentifierIsOneFullCircle) {
    LeaderDimensions dims;
    dims.d = 500.0; // not used by the circle
    const ReferenceLeader made =
        ReferenceLeaderRecords({50000, 50000}, {30000, 50000}, {0, 0}, false, dims, UnitsPerCm);
    ASSERT_EQ(made.records.size(), 6u);
    const ObjectRecord& c = made.records[0];
    EXPECT_EQ(c.objtype, ObjCircle);
    EXPECT_EQ(c.x3, 50000);
    EXPECT_EQ(c.y3, 50000);
    EXPECT_EQ(c.radius, 5669);
    EXPECT_EQ(c.x1, 55669);
    EXPECT_EQ(c.x2, 55669);
    EXPECT_EQ(c.y1, 50000);
    EXPECT_EQ(c.angle1, 0);
    EXPECT_EQ(c.angle2, 1296000);
    EXPECT_EQ(show(made.records[1]), show(Seg{44331, 50000, 30000, 50000}));
    // Elbow below the circle, inside its width: from the bottom at the radius.
    const ReferenceLeader below =
        ReferenceLeaderRecords({50000, 50000}, {52000, 70000}, {0, 0}, false, dims, UnitsPerCm);
    EXPECT_EQ(show(below.records[1]), show(Seg{50000, 55669, 52000, 70000}));
}

// Lines or an identifier that would reach past the machine range are told, not wrapped round or
// clamped: a leader beyond the range's edge, or an identifier wider than the room left. A
// measured length longer than the range holds still gives its leader.
TEST(LeaderRange, ALeaderPastTheMachineRangeIsTold) {
    constexpr int32_t Edge = 2140000000;
    LeaderDimensions far;
    far.e = 2000.0; // 11.3 million units of clearance
    struct Case {
        const char* what;
        TPoint first, second;
        double sidey;
        LeaderDimensions dims;
        bool inrange;
    };
    const Case measurements[] = {
        {"clear of the edge", {0, -Edge + 40000}, {100000, -Edge + 40000}, -Edge, {}, true},
        {"clearance past the edge", {0, -Edge}, {100000, -Edge}, -Edge - 1000.0, far, false},
        {"mirrored past the edge", {0, Edge}, {100000, Edge}, Edge + 1000.0, far, false},
        {"longer than the range holds", {-Edge, 0}, {Edge, 0}, -1000.0, {}, true},
    };
    for (const Case& c : measurements) {
        SCOPED_TRACE(c.what);
        bool inrange = !c.inrange;
        const auto lines = MeasurementLeaderLines(c.first, c.second, 50000, c.sidey, c.dims,
                                                  HalfTool, UnitsPerCm, &inrange);
        EXPECT_EQ(inrange, c.inrange);
        if (c.inrange) {
            // The extension lines stand at the two points, the leader on the side point's side.
            EXPECT_EQ(lines[0].from.x, std::min(c.first.x, c.second.x));
            EXPECT_EQ(lines[0].to.y, c.first.y - 11338);
            EXPECT_EQ(lines[5].from.x, std::max(c.first.x, c.second.x));
            EXPECT_EQ(lines[5].to.y, c.second.y - 11338);
        }
    }

    LeaderDimensions wide;
    wide.c = 5000.0; // 14.2 million units either side of the centre
    for (const bool rectangular : {true, false}) {
        SCOPED_TRACE(rectangular ? "rectangle" : "circle");
        EXPECT_TRUE(ReferenceLeaderRecords({0, 0}, {-100000, 0}, {-200000, 0}, rectangular, wide,
                                           UnitsPerCm)
                        .inrange);
        EXPECT_FALSE(ReferenceLeaderRecords({Edge, 0}, {Edge - 100000000, 0},
                                            {Edge - 200000000, 0}, rectangular, wide, UnitsPerCm)
                         .inrange);
    }
}

} // namespace
