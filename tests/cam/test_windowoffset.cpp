// The walk of the automatic offset by window, with the offset itself recorded instead of made:
// which objects a window offsets, in which order and on which side, the join tolerance and the
// smallest objects taken.
#include <gtest/gtest.h>

#include "cam/windowoffset.h"
#include "model/objectstore.h"
#include "tests/cam/camfixture.h"

#include <cmath>
#include <string>
#include <vector>

using namespace camtest;

namespace {

struct Offset {
    int32_t index;
    TDoublePoint sidepoint;
    bool newchain;
};

// Runs the walk over `objects`, all selected but those in `unselected`; the recorded offset
// answers the side of its side point as the offset routine decides it.
std::vector<Offset> walk(const std::vector<ObjectRecord>& objects, int32_t start,
                         TDoublePoint sidepoint, const std::vector<int32_t>& unselected = {}) {
    std::vector<bool> selectedv(objects.size(), true);
    for (int32_t k : unselected) {
        selectedv[size_t(k)] = false;
    }
    std::unique_ptr<bool[]> selected(new bool[objects.size()]);
    std::unique_ptr<bool[]> done(new bool[objects.size()]());
    for (size_t k = 0; k < objects.size(); ++k) {
        selected[k] = selectedv[k];
    }
    WindowWalkInput in;
    in.objects = objects.data();
    in.count = int32_t(objects.size());
    in.selected = selected.get();
    in.done = done.get();
    in.start = start;
    WindowWalkState state;
    state.sidepoint = sidepoint;
    std::vector<Offset> out;
    WalkWindowOffset(in, state, [&](int32_t k, TDoublePoint p, bool newchain) {
        out.push_back(Offset{k, p, newchain});
        return OffsetSource(objects[size_t(k)], p.x, p.y, OffsetSettings{}).side;
    });
    return out;
}

std::vector<int32_t> order(const std::vector<Offset>& offsets) {
    std::vector<int32_t> out;
    for (const Offset& o : offsets) {
        out.push_back(o.index);
    }
    return out;
}

// Whether point p lies outside the axis-parallel rectangle (a side point at a corner lies on the
// line of the other side there).
bool outside(TDoublePoint p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return p.x < x0 - 1 || p.x > x1 + 1 || p.y < y0 - 1 || p.y > y1 + 1;
}

TEST(WindowOffsetWalk, TheToleranceAndTheSmallestObjectsTaken) {
    const OffsetSettings s; // the standard tool, parabolastep 100
    EXPECT_NEAR(0.25 * s.drilldiameter * s.unitspercm, 450.0, 1.0);
    EXPECT_EQ(WindowJoinTolerance(s), 100.0) << "capped to parabolastep";
    EXPECT_EQ(EndTolerance(s), 100);
    OffsetSettings fine = s;
    fine.parabolastep = 1000;
    EXPECT_NEAR(WindowJoinTolerance(fine), 450.0, 1.0) << "a quarter of the tool diameter";
    fine.drilldiameter = 2.0;
    EXPECT_NEAR(WindowJoinTolerance(fine), 566.9, 0.1) << "at most 1 mm";

    ObjectRecord point = EmptyObjectRecord;
    point.objtype = ObjPoint;
    ObjectRecord parabola = EmptyObjectRecord;
    parabola.objtype = ObjSpline;
    struct Case {
        ObjectRecord r;
        bool taken;
    };
    const Case cases[] = {
        {line(0, 0, 10, 0), false},
        {line(0, 0, 11, 0), true},
        {line(0, 0, 6, 8), false},
        {arc(0, 0, 5, 0, 90 * Deg), false},
        {arc(0, 0, 6, 0, 90 * Deg), true},
        {point, false},
        {parabola, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowOffsetEligible(c.r, s), c.taken)
            << c.r.objtype << " " << c.r.x2 << " " << c.r.radius;
    }
}

TEST(WindowOffsetWalk, ARectangleIsWalkedAroundOnTheFocusSide) {
    // Sides drawn in no walking order, two of them reversed.
    const std::vector<ObjectRecord> rect = {
        line(0, 0, 20000, 0),
        line(20000, 10000, 20000, 0),
        line(0, 10000, 0, 0),
        line(20000, 10000, 0, 10000),
    };
    // The focus just above the top side, that is outside.
    const std::vector<Offset> out = walk(rect, 0, TDoublePoint{10000, -300});
    ASSERT_EQ(order(out), (std::vector<int32_t>{0, 1, 3, 2}));
    EXPECT_TRUE(out[0].newchain);
    for (size_t k = 1; k < out.size(); ++k) {
        EXPECT_FALSE(out[k].newchain) << k;
        EXPECT_TRUE(outside(out[k].sidepoint, 0, 0, 20000, 10000)) << k;
        // At the shared end, a tool radius away.
        const ObjectRecord& s = rect[size_t(out[k].index)];
        const double d = std::min(std::hypot(out[k].sidepoint.x - s.x1, out[k].sidepoint.y - s.y1),
                                  std::hypot(out[k].sidepoint.x - s.x2, out[k].sidepoint.y - s.y2));
        EXPECT_NEAR(d, ToolRadius(OffsetSettings{}), 1e-6) << k;
    }
    // Inside: every side point inside.
    for (const Offset& o : walk(rect, 3, TDoublePoint{10000, 9700})) {
        EXPECT_FALSE(outside(o.sidepoint, 0, 0, 20000, 10000)) << o.index;
    }
}

TEST(WindowOffsetWalk, ArcsTakeTheSideThatContinuesThePath) {
    // A slot: two lines joined by half circles, walked from the top line outside; the arcs'
    // side points lie outside their circles, also for the one met at its second end.
    const std::vector<ObjectRecord> slot = {
        line(10000, 0, 30000, 0),
        arc(30000, 5000, 5000, -90 * Deg, 90 * Deg),
        line(30000, 10000, 10000, 10000),
        arc(10000, 5000, 5000, 90 * Deg, 270 * Deg),
    };
    ObjectRecord reversed = slot[2];
    std::swap(reversed.x1, reversed.x2);
    for (const ObjectRecord& bottom : {slot[2], reversed}) {
        const std::vector<ObjectRecord> c = {slot[0], slot[1], bottom, slot[3]};
        const std::vector<Offset> out = walk(c, 0, TDoublePoint{20000, -300});
        ASSERT_EQ(out.size(), 4u);
        for (const Offset& o : out) {
            const ObjectRecord& s = c[size_t(o.index)];
            if (s.objtype == ObjCircle) {
                EXPECT_GT(std::hypot(o.sidepoint.x - s.x3, o.sidepoint.y - s.y3), s.radius + 800.0)
                    << o.index;
            } else {
                EXPECT_TRUE(o.sidepoint.y < 0 || o.sidepoint.y > 10000) << o.index;
            }
        }
    }
}

TEST(WindowOffsetWalk, ASecondContourStartsAtItsLowestIndexOnTheLastSidePoint) {
    // Object 0 belongs to the second contour, which is started at object 1 (object 0 never
    // starts a chain); the focus contour is walked first.
    const std::vector<ObjectRecord> objects = {
        line(60000, 0, 60000, 10000),     line(50000, 0, 60000, 0),     line(0, 0, 10000, 0),
        line(10000, 0, 10000, 10000),     line(10000, 10000, 0, 10000), line(0, 10000, 0, 0),
        line(60000, 10000, 50000, 10000), line(50000, 10000, 50000, 0),
    };
    const std::vector<Offset> out = walk(objects, 3, TDoublePoint{10300, 5000});
    ASSERT_EQ(order(out), (std::vector<int32_t>{3, 2, 5, 4, 1, 0, 6, 7}));
    EXPECT_TRUE(out[4].newchain);
    EXPECT_EQ(out[4].sidepoint.x, out[3].sidepoint.x) << "the side point the last offset left";
    EXPECT_EQ(out[4].sidepoint.y, out[3].sidepoint.y);
}

TEST(WindowOffsetWalk, ObjectZeroOfAContourNoChainReachesIsNotOffset) {
    // Object 0 stands alone: no chain reaches it and it starts none.
    const std::vector<ObjectRecord> objects = {
        line(60000, 0, 70000, 0),
        line(0, 0, 10000, 0),
        line(10000, 0, 10000, 10000),
    };
    EXPECT_EQ(order(walk(objects, 1, TDoublePoint{5000, -300})), (std::vector<int32_t>{1, 2}));
    // Without a start object the chains start by index, from 1.
    EXPECT_EQ(order(walk(objects, -1, TDoublePoint{5000, -300})), (std::vector<int32_t>{1, 2}));
}

TEST(WindowOffsetWalk, AGapBelowTheToleranceIsCrossedOneAtItIsNot) {
    for (int32_t gap : {99, 100}) {
        SCOPED_TRACE(gap);
        const std::vector<ObjectRecord> objects = {
            line(0, 0, 10000, 0),
            line(10000 + gap, 0, 20000, 5000),
            line(20000, 5000 + 40, 30000, 5000),
        };
        const std::vector<Offset> out = walk(objects, 0, TDoublePoint{5000, -300});
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[1].index, 1);
        EXPECT_EQ(out[1].newchain, gap >= 100) << "crossed only below the tolerance";
    }
    // Of two ends within the tolerance the nearer is taken.
    const std::vector<ObjectRecord> fork = {
        line(0, 0, 10000, 0),
        line(10050, 0, 20000, 0),
        line(10020, 10, 10020, 9000),
    };
    EXPECT_EQ(order(walk(fork, 0, TDoublePoint{5000, -300}))[1], 2);
}

TEST(WindowOffsetWalk, AnUnselectedStartTakesPartAndParabolasAreLeftToTheirLines) {
    ObjectRecord parabola = EmptyObjectRecord;
    parabola.objtype = ObjSpline;
    parabola.x1 = 10000;
    parabola.x2 = 20000;
    const std::vector<ObjectRecord> objects = {
        line(0, 0, 5000, 0),
        line(0, 0, 10000, 0),
        parabola,
        line(10000, 0, 20000, 0),
    };
    EXPECT_EQ(order(walk(objects, 1, TDoublePoint{5000, -300}, {1})),
              (std::vector<int32_t>{1, 0, 3}));
}

} // namespace
