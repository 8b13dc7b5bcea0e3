// The circular pocket's ring loop: the plan of sized pockets, the rings' radii and routing, the
// stops (size reached, radius below the tool, no ring left, the work area's edge, capacity),
// the reverse flag, and the rings checked as cuts: inside the circle less the tool, a band
// cleared up to the size and nothing beyond it.
#include <gtest/gtest.h>

#include "cam/circularpocket.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/cam/camfixture.h"
#include "tests/cam/offsetwindow.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace camtest;

namespace {

constexpr int32_t Cx = 60000, Cy = 60000;

class CircularPocket : public OffsetWindowTest {
protected:
    void SetUp() override {
        OffsetWindowTest::SetUp();
        f().depthofcut = 0.6;
    }

    // A full circle about (Cx, Cy) with its start at angle 0, and the pocket clicked just inside
    // (or outside) on the right.
    static int32_t pocket(int32_t radius, double size, bool outside = false,
                          bool reversed = false) {
        const int32_t circle = add(arc(Cx, Cy, radius, 0, 360 * Deg));
        const double x = Cx + radius + (outside ? 100.0 : -100.0);
        return MakeCircularPocket(f(), circle, TDoublePoint{x, double(Cy)}, reversed, size);
    }

    static std::vector<int32_t> radii() {
        std::vector<int32_t> out;
        for (int32_t k = 1; k < f().objnum; ++k) {
            out.push_back(ObjectArray[k].radius);
        }
        return out;
    }
};

TEST(CircularPocketPlan, SizesGiveTheirRingCountAndLastDiameter) {
    struct Case {
        double size, tool;
        bool sized, belowtool;
        int32_t lastring;
        double lastdiameter;
    };
    const Case cases[] = {
        {1.0, 0.3175, true, false, 5, 0.095},   {0.3175, 0.3175, true, false, 0, 0.3175},
        {0.2, 0.3175, true, true, 0, 0.2},      {-1.0, 0.3175, false, false, 0, 0.3175},
        {0.0, 0.3175, false, false, 0, 0.3175},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const CircularPocketPlan plan = PlanCircularPocket(c.size, c.tool);
        EXPECT_EQ(plan.sized, c.sized);
        EXPECT_EQ(plan.belowtool, c.belowtool);
        EXPECT_EQ(plan.lastring, c.lastring);
        EXPECT_NEAR(plan.lastdiameter, c.lastdiameter, 1e-12);
    }
}

TEST(CircularPocketPlan, TheReverseFlagFollowsTheNearerEnd) {
    const ObjectRecord full = arc(0, 0, 1000, 0, 360 * Deg);   // starts and ends at (1000, 0)
    const ObjectRecord half = arc(0, 0, 1000, 0, 180 * Deg);   // (1000, 0) to (-1000, 0)
    EXPECT_TRUE(CircularPocketReversed(full, {900.0, -10.0})); // above the start point
    EXPECT_FALSE(CircularPocketReversed(full, {900.0, 10.0}));
    EXPECT_TRUE(CircularPocketReversed(half, {-800.0, 100.0})); // nearer the end
    EXPECT_FALSE(CircularPocketReversed(half, {800.0, 100.0}));
    EXPECT_FALSE(CircularPocketReversed(half, {0.0, 900.0})) << "equally near: not reversed";
}

TEST_F(CircularPocket, ASizedPocketMakesSixRingsReachingExactlyTheSize) {
    // d 0.3175 cm, S 1.0 cm: five rings a tool radius (900 units) apart, then one 0.0475 cm
    // (269.29 units) further, so the tool's edge reaches 1.0 cm from the circle.
    EXPECT_EQ(pocket(20000, 1.0), 6);
    EXPECT_EQ(radii(), (std::vector<int32_t>{19100, 18200, 17300, 16400, 15500, 15231}));
    const double lastoffset = (15500 - 15231) / unitconv.unitspercm;
    EXPECT_NEAR(lastoffset, 0.0475, 0.5 / unitconv.unitspercm);
    EXPECT_NEAR((20000 - 15231) / unitconv.unitspercm + 0.3175 / 2, 1.0, 0.5 / unitconv.unitspercm);
    EXPECT_EQ(f().drilldiameter, 0.3175) << "the tool is given back";
    // Each ring: a full circle about the centre, the depth of cut, routed in order.
    for (int32_t k = 1; k < f().objnum; ++k) {
        const ObjectRecord& r = ObjectArray[k];
        EXPECT_EQ(r.objtype, ObjCircle);
        EXPECT_EQ(r.x3, Cx);
        EXPECT_EQ(r.y3, Cy);
        EXPECT_EQ(r.depth, 0.6);
        EXPECT_TRUE(RoutedFlagArray[k]);
        EXPECT_EQ(RoutIndexArray[k], k - 1);
        EXPECT_TRUE(RoutObjectArray[k - 1] == r);
    }
    EXPECT_EQ(f().tracecnt, 6);
    EXPECT_FALSE(RoutedFlagArray[0]) << "the circle stays, unrouted";
    EXPECT_FALSE(f().firstpointplaced) << "no offset chain is left open";
}

TEST_F(CircularPocket, RingStopsBySizeToolAndWhatIsLeft) {
    struct Case {
        const char* what;
        int32_t radius;
        double size;
        std::vector<int32_t> rings;
        double tool = 0.3175;
    };
    std::vector<int32_t> full;
    for (int32_t r = 4100; r >= 0; r -= 900) {
        full.push_back(r);
    }
    const Case cases[] = {
        {"a size equal to the tool: one ring", 20000, 0.3175, {19100}},
        {"no size: rings until one's radius is below the tool radius", 5000, -1.0, full},
        // 0.9525 cm across: the third ring would have no radius left.
        {"no ring after the last that fits", 2700, -1.0, {1800, 900}},
        {"a circle no larger than the tool radius gives nothing", 900, -1.0, {}},
        // 6 mm tool (radius 1700.79): the ring after 1701 would round to no radius.
        {"no ring after the last that fits, tool radius not whole", 3402, -1.0, {1701}, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().objnum = 0;
        f().tracecnt = 0;
        f().drilldiameter = c.tool;
        vcltest::seam().beeps = 0;
        pocket(c.radius, c.size);
        EXPECT_EQ(radii(), c.rings);
        EXPECT_EQ(f().tracecnt, int32_t(c.rings.size()));
        EXPECT_TRUE(vcltest::seam().boxes.empty());
    }
    // With no size the loop went down to 500 (below the tool radius 899) and stopped there.
    EXPECT_EQ(full.back(), 500);
}

// Whether every point of a ring (sampled every tenth of a degree, and its ends) lies in the
// work area 0..W x 0..H.
bool ringInside(const ObjectRecord& r, TPoint area) {
    const int32_t steps = std::max(1, std::abs(r.angle2 - r.angle1) / 360);
    for (int32_t i = 0; i <= steps; ++i) {
        const double a =
            (r.angle1 + double(r.angle2 - r.angle1) * i / steps) / 3600.0 * M_PI / 180.0;
        const double x = r.x3 + r.radius * std::cos(a), y = r.y3 + r.radius * std::sin(a);
        if (x < -0.5 || x > area.x + 0.5 || y < -0.5 || y > area.y + 0.5) {
            return false;
        }
    }
    return WithinWorkArea(r.x1, r.y1, area) && WithinWorkArea(r.x2, r.y2, area);
}

// Rings growing outward stop at the work area's edge: every ring kept lies inside it, and the
// next ring a tool radius further would not. The ring that would reach past the edge is taken
// back: not routed, the store and the rout sequence consistent with the rings kept.
TEST_F(CircularPocket, AnOutsideClickKeepsOnlyTheRingsWithinTheWorkArea) {
    struct Case {
        const char* what;
        bool metric;
        double width, height; // in the unit shown
        ObjectRecord circle;  // of radius 5000: rings of 5900, 6800, ... up to `outermost`
        int32_t outermost;    // 0: no ring
    };
    const double in = 1.0 / 2.54;
    const Case cases[] = {
        {"a circle near the left edge", true, 5.0, 5.0, arc(10000, 10000, 5000, 0, 360 * Deg),
         9500},
        {"the same circle, inches", false, 5.0 * in, 5.0 * in,
         arc(10000, 10000, 5000, 0, 360 * Deg), 9500},
        // The rings stop where x would pass 0, far from the sheet's other edges.
        {"far up a tall sheet", true, 60.0, 40.0, arc(8000, 100000, 5000, 0, 360 * Deg), 7700},
        // A quarter arc bulging to the top right: its rings reach the right edge (34016) at
        // 22000 + r, the circle's left side playing no part.
        {"a quarter arc", true, 6.0, 6.0, arc(22000, 2000, 5000, 0, 90 * Deg), 11300},
        {"a clockwise quarter arc, inches", false, 6.0 * in, 6.0 * in,
         arc(22000, 2000, 5000, 90 * Deg, 0), 11300},
        {"no ring fits: nothing made", true, 5.0, 5.0, arc(5500, 10000, 5000, 0, 360 * Deg), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> rings;
        for (int32_t r = 5900; r <= c.outermost; r += 900) {
            rings.push_back(r);
        }
        if (c.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        f().workwidth = c.width;
        f().workheight = c.height;
        f().objnum = 0;
        f().tracecnt = 0;
        std::fill(RoutedFlagArray, RoutedFlagArray + 40, false);
        const TPoint area = PocketWorkArea(f());
        const int32_t circle = add(c.circle);
        // Just outside the arc's middle.
        const double mid = (c.circle.angle1 + c.circle.angle2) / 2.0 / 3600.0 * M_PI / 180.0;
        const double out = c.circle.radius + 100.0;
        const int32_t made = MakeCircularPocket(
            f(), circle,
            TDoublePoint{c.circle.x3 + out * std::cos(mid), c.circle.y3 + out * std::sin(mid)},
            false, -1.0);
        EXPECT_EQ(radii(), rings);
        EXPECT_EQ(made, int32_t(rings.size()));
        EXPECT_EQ(f().tracecnt, int32_t(rings.size()));
        EXPECT_FALSE(RoutedFlagArray[f().objnum]) << "the ring taken back left no routing";
        EXPECT_FALSE(compute.integritycheck());
        for (int32_t k = 1; k < f().objnum; ++k) {
            EXPECT_TRUE(ringInside(ObjectArray[k], area)) << "ring " << k;
            const int32_t t = RoutIndexArray[k];
            EXPECT_TRUE(RoutedFlagArray[k] && t >= 0 && t < f().tracecnt &&
                        RoutObjectArray[t] == ObjectArray[k])
                << "ring " << k;
        }
        // The ring after the last kept one would have left the work area.
        ObjectRecord next = ObjectArray[f().objnum - 1];
        next.radius += 900;
        EXPECT_FALSE(ringInside(next, area));
    }
}

// A 38.1 cm (15 in) sheet is 216000 units, though the product in double lies a hair below: a
// ring touching the right and top edges exactly lies within the work area, and the rings stop
// with it.
TEST_F(CircularPocket, RingsOnTheWorkAreasFarEdgesGoOn) {
    struct Case {
        const char* what;
        bool metric;
        double size; // in the unit shown
    };
    const Case cases[] = {{"38.1 cm", true, 38.1}, {"15 in", false, 15.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        f().workwidth = c.size;
        f().workheight = c.size;
        f().objnum = 0;
        f().tracecnt = 0;
        // Rings of radius 5900, 6800, 7700 (touching the right and top edges); 8600 past them.
        const int32_t cx = 216000 - 7700, cy = 216000 - 7700;
        const int32_t circle = add(arc(cx, cy, 5000, 0, 360 * Deg));
        MakeCircularPocket(f(), circle, TDoublePoint{cx + 5100.0, double(cy)}, false, -1.0);
        EXPECT_EQ(radii(), (std::vector<int32_t>{5900, 6800, 7700}));
        EXPECT_EQ(f().tracecnt, 3);
    }
}

TEST_F(CircularPocket, TheReverseFlagTurnsEveryRoutCopy) {
    pocket(10000, 1.0, false, true);
    ASSERT_EQ(f().tracecnt, 6);
    for (int32_t k = 1; k < f().objnum; ++k) {
        const ObjectRecord& r = ObjectArray[k];
        const ObjectRecord& c = RoutObjectArray[RoutIndexArray[k]];
        EXPECT_EQ(c.x1, r.x2);
        EXPECT_EQ(c.y1, r.y2);
        EXPECT_EQ(c.angle1, r.angle2);
        EXPECT_EQ(c.angle2, r.angle1);
    }
}

TEST_F(CircularPocket, ASizeBelowTheToolMakesNothing) {
    EXPECT_EQ(pocket(10000, 0.2), 0);
    EXPECT_EQ(f().objnum, 1);
    EXPECT_EQ(f().tracecnt, 0);
}

TEST_F(CircularPocket, CapacityStopsTheRingsAndKeepsThoseMade) {
    struct Case {
        const char* what;
        int32_t objnum, tracecnt, rings;
    };
    // The offset needs two free slots per ring (the ring and a scratch record).
    const Case cases[] = {
        {"drawing", ObjectCapacity - 4, 0, 2},
        {"rout sequence", 0, ObjectCapacity - 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vcltest::seam().boxes.clear();
        vcltest::seam().QueueBox(IDOK);
        f().objnum = c.objnum;
        f().tracecnt = c.tracecnt;
        const int32_t circle = add(arc(Cx, Cy, 20000, 0, 360 * Deg));
        EXPECT_EQ(
            MakeCircularPocket(f(), circle, TDoublePoint{Cx + 19900.0, double(Cy)}, false, -1.0),
            c.rings);
        EXPECT_EQ(f().objnum, circle + 1 + c.rings);
        EXPECT_EQ(f().tracecnt, c.tracecnt + c.rings);
        for (int32_t k = circle + 1; k < f().objnum; ++k) {
            EXPECT_TRUE(RoutedFlagArray[k]);
        }
        ASSERT_EQ(vcltest::seam().boxes.size(), 1u) << "the capacity warning";
    }
}

// ---- the rings as cuts, over several circles and sizes

TEST_F(CircularPocket, RingsStayInsideClearTheBandAndGoNoFurtherThanTheSize) {
    struct Case {
        int32_t radius;
        double size;
        double tool;
    };
    const Case cases[] = {
        {20000, 1.0, 0.3175},  {20000, -1.0, 0.3175}, {8000, 0.5, 0.3175},
        {15000, 2.0, 0.47625}, {30000, 0.8, 0.635},   {5000, -1.0, 0.47625},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.radius) + " size " + std::to_string(c.size) + " tool " +
                     std::to_string(c.tool));
        f().objnum = 0;
        f().tracecnt = 0;
        f().drilldiameter = c.tool;
        pocket(c.radius, c.size);
        const double r = c.tool * 0.5 * unitconv.unitspercm;
        const double mm = unitconv.unitspercm / 10.0;
        ASSERT_GE(f().objnum, 2);
        // Inside: no ring's centre line farther than R - r from the centre (0.002 mm).
        for (int32_t k = 1; k < f().objnum; ++k) {
            EXPECT_LE(ObjectArray[k].radius, c.radius - r + 0.002 * mm);
        }
        // Neighbours at most a tool radius apart, so the swept bands overlap.
        EXPECT_LE(c.radius - ObjectArray[1].radius, r + 0.002 * mm);
        for (int32_t k = 2; k < f().objnum; ++k) {
            EXPECT_LE(ObjectArray[k - 1].radius - ObjectArray[k].radius, r + 0.5);
        }
        const int32_t inner = ObjectArray[f().objnum - 1].radius;
        if (c.size > 0) {
            // The band to S is cut, and nothing beyond S (+ 0.002 mm).
            const double reach = c.radius - (inner - r); // from the circle to the tool's edge
            const double s = c.size * unitconv.unitspercm;
            EXPECT_GE(reach, s - 0.002 * mm);
            EXPECT_LE(reach, s + 0.002 * mm);
        } else {
            // A full pocket: the innermost ring leaves no island, its tool covers the centre.
            EXPECT_LE(inner, r + 0.5);
        }
    }
}

// Tools whose radius is no whole number of units (1 mm: 283.46; 2.5 mm: 708.66; 5/64 in: 562.5),
// many rings deep, inward and outward: each ring lies where the plan puts it from the picked
// circle, not where the rounding of the rings before would drift it, so the band reaches the size
// within half a unit and no further, and neighbours stay a tool radius apart (within rounding).
TEST_F(CircularPocket, SizedPocketsReachTheirSizeWhateverTheToolRadiusRoundsTo) {
    struct Case {
        double tool, size; // cm
    };
    const Case cases[] = {
        {0.1, 10.0}, {0.1, 2.5}, {0.25, 10.0}, {0.5, 5.0}, {0.3, 7.3}, {5.0 / 64 * 2.54, 2 * 2.54},
    };
    f().workwidth = 100.0;
    f().workheight = 100.0;
    for (const Case& c : cases) {
        for (bool outside : {false, true}) {
            SCOPED_TRACE("tool " + std::to_string(c.tool) + " size " + std::to_string(c.size) +
                         (outside ? " outside" : " inside"));
            f().objnum = 0;
            f().tracecnt = 0;
            f().drilldiameter = c.tool;
            const int32_t R0 = 120000;
            const int32_t circle = add(arc(300000, 300000, R0, 0, 360 * Deg));
            const double at = 300000.0 + R0 + (outside ? 100.0 : -100.0);
            ASSERT_GT(MakeCircularPocket(f(), circle, TDoublePoint{at, 300000.0}, false, c.size),
                      5);
            const double r = c.tool * 0.5 * unitconv.unitspercm;
            for (int32_t k = 2; k < f().objnum; ++k) {
                EXPECT_LE(std::abs(ObjectArray[k].radius - ObjectArray[k - 1].radius), r + 1.0)
                    << "ring " << k;
            }
            const int32_t last = ObjectArray[f().objnum - 1].radius;
            const double reach = (outside ? last - R0 : R0 - last) + r;
            EXPECT_NEAR(reach, c.size * unitconv.unitspercm, 0.5 + 1e-6);
        }
    }
}

} // namespace
