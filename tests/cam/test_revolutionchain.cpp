// The contour of revolution's pick: the join tolerance and the walk over the profile, with its
// bridges over small gaps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cam/revolution.h"
#include "tests/cam/camfixture.h"

namespace {

using camtest::line;

RevolutionChainResult walk(const std::vector<ObjectRecord>& objects, int32_t picked,
                           int32_t jointol = 100) {
    return WalkRevolutionChain(objects.data(), int32_t(objects.size()), picked, jointol, 0.3175,
                               0.4);
}

TEST(RevolutionJoinTolerance, QuarterToolCappedAtOneMillimetreAndParabolaStep) {
    EXPECT_EQ(RevolutionJoinTolerance(0.3175, 100), 100); // 450 capped to the parabola step
    EXPECT_EQ(RevolutionJoinTolerance(0.3175, 1000), 450);
    EXPECT_EQ(RevolutionJoinTolerance(1.0, 1000), 567); // a quarter above 1 mm: 1 mm
}

TEST(RevolutionChainWalk, BridgeCountsByGap) {
    struct Case {
        const char* name;
        std::vector<ObjectRecord> objects;
        size_t bridges;
        bool joined; // object 1 taken
    };
    const Case cases[] = {
        {"exact ends", {line(0, 0, 1000, 0), line(1000, 0, 2000, 500)}, 0, true},
        {"small gap", {line(0, 0, 1000, 0), line(1030, 20, 2000, 500)}, 1, true},
        // both ends of a very short neighbour are near the taken end
        {"short neighbour", {line(0, 0, 1000, 0), line(1020, 0, 1040, 10)}, 2, true},
        {"gap of exactly jointol in x", {line(0, 0, 1000, 0), line(1100, 0, 2000, 0)}, 0, false},
        {"gap of exactly jointol in y", {line(0, 0, 1000, 0), line(1000, 100, 2000, 0)}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RevolutionChainResult r = walk(c.objects, 0);
        EXPECT_EQ(r.bridges.size(), c.bridges);
        EXPECT_EQ(r.marked.size(), c.objects.size() + c.bridges);
        EXPECT_EQ(bool(r.marked[1]), c.joined);
        for (const ObjectRecord& b : r.bridges) {
            EXPECT_EQ(b.objtype, ObjLine);
            EXPECT_DOUBLE_EQ(b.diameter, 0.3175);
            EXPECT_DOUBLE_EQ(b.depth, 0.4);
            EXPECT_EQ(b.x1, 1000); // from the chain's end to the neighbour's end
            EXPECT_EQ(b.y1, 0);
        }
    }
}

TEST(RevolutionChainWalk, ReRunReusesItsBridgesButNotReversedOnes) {
    std::vector<ObjectRecord> objects = {line(0, 0, 1000, 0), line(1030, 20, 2000, 500)};
    const RevolutionChainResult first = walk(objects, 0);
    ASSERT_EQ(first.bridges.size(), 1u);
    objects.push_back(first.bridges[0]);
    const RevolutionChainResult again = walk(objects, 0);
    EXPECT_TRUE(again.bridges.empty());
    EXPECT_TRUE(again.marked[2] && again.marked[1]);

    // A line drawn the other way across the gap is no bridge of the walk's, but it joins both
    // ends exactly and is taken before the neighbour a new bridge would reach: nothing is added.
    std::vector<ObjectRecord> reversed = {objects[0], objects[1], line(1030, 20, 1000, 0)};
    const RevolutionChainResult other = walk(reversed, 0);
    EXPECT_TRUE(other.bridges.empty());
    EXPECT_TRUE(other.marked[1] && other.marked[2]);
}

TEST(RevolutionChainWalk, OneSideFromInsideLowestIndexAtJunctionsKeepOutLeftOut) {
    // Profile a-b-c-d in index order 2,0,1,3; picking c (index 1) walks to the neighbour of lower
    // index first (b, index 0), then on to a (index 2); d is never reached.
    const std::vector<ObjectRecord> profile = {line(1000, 0, 2000, 0), line(2000, 0, 3000, 0),
                                               line(0, 0, 1000, 0), line(3000, 0, 4000, 0)};
    RevolutionChainResult r = walk(profile, 1);
    EXPECT_EQ(r.marked, (std::vector<bool>{true, true, true, false}));
    // picking an end object takes all
    r = walk(profile, 2);
    EXPECT_EQ(r.marked, (std::vector<bool>{true, true, true, true}));

    std::vector<ObjectRecord> kept = profile;
    kept[0].depth = -1000000.0;
    r = walk(kept, 2);
    EXPECT_TRUE(r.keepoutmet);
    EXPECT_EQ(r.marked, (std::vector<bool>{false, false, true, false}));

    // points and empty slots are never taken
    std::vector<ObjectRecord> withpoint = {line(0, 0, 1000, 0), EmptyObjectRecord};
    withpoint[1].objtype = ObjPoint;
    withpoint[1].x1 = withpoint[1].x2 = 1000;
    r = walk(withpoint, 0);
    EXPECT_FALSE(r.marked[1]);
    EXPECT_TRUE(r.bridges.empty());
}

// An object already running from the chain's end to the neighbour's end closes the gap, but a
// keep-out one is never part of the contour: the finishing passes would cut along it. The gap
// gets its own bridge line instead.
TEST(RevolutionChainWalk, AKeepOutObjectAcrossAGapIsNoBridge) {
    using camtest::arc;
    using camtest::Deg;
    // A nearly whole turn whose ends lie 26 units apart, at (10013, 10000) and (9987, 10000).
    const ObjectRecord loop = arc(10000, 13000, 3000, 270 * Deg + 900, 629 * Deg + 2700);
    struct Case {
        const char* name;
        ObjectRecord across;
    };
    const Case cases[] = {
        {"line", line(10013, 10000, 9987, 10000)},
        {"arc", loop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.across.x1, 10013);
        ASSERT_EQ(c.across.x2, 9987);
        ASSERT_EQ(c.across.y2, 10000);
        for (bool keptout : {false, true}) {
            SCOPED_TRACE(keptout ? "keep-out" : "cut");
            std::vector<ObjectRecord> objects = {line(20000, 10000, 10013, 10000),
                                                 line(9987, 10000, 0, 8000), c.across};
            if (keptout) {
                objects[2].depth = -1000000.0;
            }
            const RevolutionChainResult r = walk(objects, 0);
            EXPECT_TRUE(r.marked[1]) << "the neighbour joins";
            EXPECT_EQ(bool(r.marked[2]), !keptout);
            EXPECT_EQ(r.bridges.size(), keptout ? 1u : 0u);
            EXPECT_EQ(r.keepoutmet, keptout);
            if (keptout && r.bridges.size() == 1) {
                EXPECT_EQ(r.bridges[0].x1, 10013);
                EXPECT_EQ(r.bridges[0].x2, 9987);
                EXPECT_DOUBLE_EQ(r.bridges[0].depth, 0.4);
            }
        }
    }
}

// A corner broken by a piece smaller than the join tolerance (a 0.1 mm chamfer, a fillet of
// 80 units, a curve of fine chords), all joined exactly, with the end face first in index order.
// The flat's end beyond the small piece lies within the tolerance of the face's end: a walk that
// takes the first near object in index order bridges over the piece, takes it coming back and
// stops there. From either end every object is taken, and no bridge is made.
TEST(RevolutionChainWalk, PiecesSmallerThanTheJoinToleranceLeaveNothingOut) {
    using camtest::arc;
    using camtest::Deg;
    auto withCorner = [](std::vector<ObjectRecord> corner, TPoint face) {
        std::vector<ObjectRecord> profile = {line(20000, 0, 20000, 5000),
                                             line(20000, 5000, 12000, 5000)};
        profile.insert(profile.end(), corner.begin(), corner.end());
        profile.push_back(line(face.x, face.y, face.x, 3000));
        profile.push_back(line(face.x, 3000, 4000, 3000));
        return profile;
    };
    std::vector<ObjectRecord> chords;
    TPoint at{12000, 5000};
    for (int k = 1; k <= 90; ++k) { // about (12000, 4000), a degree a piece, growing
        const double t = (90.0 + k) * 3.14159265359 / 180.0;
        const TPoint next{int32_t(std::lround(12000 + 1000 * std::cos(t))),
                          int32_t(std::lround(4000 + 1000 * std::sin(t)))};
        chords.push_back(line(at.x, at.y, next.x, next.y));
        at = next;
    }
    struct Case {
        const char* name;
        std::vector<ObjectRecord> profile;
    };
    const Case cases[] = {
        {"chamfer", withCorner({line(12000, 5000, 11960, 4960)}, {11960, 4960})},
        {"fillet", withCorner({arc(12000, 4920, 80, 90 * Deg, 180 * Deg)}, {11920, 4920})},
        {"fine chords", withCorner(chords, at)},
    };
    for (const Case& c : cases) {
        const int32_t last = int32_t(c.profile.size()) - 1;
        for (int32_t picked : {0, last}) {
            SCOPED_TRACE(std::string(c.name) +
                         (picked == 0 ? ", picked at the end face" : ", picked at the far flat"));
            const RevolutionChainResult r = walk(c.profile, picked);
            int32_t left = 0;
            for (int32_t i = 0; i <= last; ++i) {
                left += r.marked[size_t(i)] ? 0 : 1;
            }
            EXPECT_EQ(left, 0) << "objects of the profile left out";
            EXPECT_TRUE(r.bridges.empty()) << r.bridges.size() << " bridges";
        }
    }
}

} // namespace
