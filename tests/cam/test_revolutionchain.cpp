// The contour of revolution's pick: the join tolerance and the walk over the profile, with its
// bridges over small gaps.
#include <gtest/gtest.h>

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

    std::vector<ObjectRecord> reversed = {objects[0], objects[1], line(1030, 20, 1000, 0)};
    const RevolutionChainResult other = walk(reversed, 0);
    EXPECT_EQ(other.bridges.size(), 1u);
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

} // namespace
