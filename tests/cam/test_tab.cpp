// The tab's gap: its half width from the tab width and the tool, its ends ordered along the line
// whichever way the line is stored, its width kept on steep lines, and the gaps refused at the
// line's ends.
#include <gtest/gtest.h>

#include "cam/tab.h"

#include <cmath>
#include <random>

namespace {

const double UnitsPerCm = 5669.29133858;

ObjectRecord line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    return r;
}

TEST(TabGap, HalfWidthIsTheTabAndTheToolOrTwoTools) {
    EXPECT_EQ(TabHalfWidth(0.5, 0.3175, false, UnitsPerCm), 2317); // 4634.65 / 2
    EXPECT_EQ(TabHalfWidth(0.5, 0.3175, true, UnitsPerCm), 1800);  // two tool diameters
    EXPECT_EQ(TabHalfWidth(9.0, 0.3175, true, UnitsPerCm), 1800) << "the width is not used";
}

TEST(TabGap, TheGapEndsFollowTheLine) {
    struct Case {
        const char* name;
        ObjectRecord l;
        TPoint c;
        int32_t r;
        TPoint s1, s2;
    };
    const Case cases[] = {
        {"left to right", line(0, 0, 10000, 0), {5000, 0}, 2317, {2683, 0}, {7317, 0}},
        {"right to left", line(10000, 0, 0, 0), {5000, 0}, 2317, {7317, 0}, {2683, 0}},
        {"vertical, upward", line(300, 9000, 300, 1000), {300, 4000}, 1000, {300, 5000},
         {300, 3000}},
        {"slanted 3-4-5", line(0, 0, 8000, 6000), {4000, 3000}, 1000, {3200, 2400}, {4800, 3600}},
        // Steep lines far from the origin: the gap still has its width, not a unit less or more.
        {"one unit across", line(103239, 13465, 103240, 189532), {103240, 129701}, 224,
         {103240, 129477}, {103240, 129925}},
        {"five units across, upward", line(-174553, 49113, -174558, -114791), {-174556, -19612},
         2317, {-174556, -17295}, {-174556, -21929}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TabPlan p = PlanTab(c.l, c.c, c.r, c.c.x + 0.4, c.c.y - 0.3, CrossingTolerances{});
        ASSERT_EQ(p.outcome, TabOutcome::Made);
        EXPECT_NEAR(p.s1.x, c.s1.x, 1);
        EXPECT_NEAR(p.s1.y, c.s1.y, 1);
        EXPECT_NEAR(p.s2.x, c.s2.x, 1);
        EXPECT_NEAR(p.s2.y, c.s2.y, 1);
    }
}

TEST(TabGap, GapsAtTheEndsOrOffTheLineAreRefused) {
    struct Case {
        const char* name;
        TPoint c;
        TabOutcome want;
    };
    const Case cases[] = {
        {"reaches past the first end", {1000, 0}, TabOutcome::TooBig},
        {"reaches past the second end", {9000, 0}, TabOutcome::TooBig},
        {"ends 5 units from the first end", {2322, 0}, TabOutcome::TooClose},
        {"ends 9 units from the second end", {7674, 0}, TabOutcome::TooClose},
        {"ends 10 units from the first end", {2327, 0}, TabOutcome::Made},
        {"the circle misses the line", {5000, 5000}, TabOutcome::Missed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool reversed : {false, true}) {
            const ObjectRecord l = reversed ? line(10000, 0, 0, 0) : line(0, 0, 10000, 0);
            EXPECT_EQ(PlanTab(l, c.c, 2317, c.c.x, c.c.y, CrossingTolerances{}).outcome, c.want)
                << (reversed ? "stored right to left" : "stored left to right");
        }
    }
}

// A click beside the line cuts the same full-width gap as a click on it, centred on the point of
// the line nearest to the click; near an end that gap reaches past it and is refused.
TEST(TabGap, AClickBesideTheLineCutsTheFullGapAtItsFoot) {
    struct Case {
        const char* name;
        ObjectRecord l;
        TPoint c;
        int32_t r;
        TabOutcome want;
        TPoint s1, s2;
    };
    const ObjectRecord flat = line(0, 0, 10000, 0);
    const ObjectRecord slanted = line(0, 0, 8000, 6000); // 3-4-5: the normal is (-0.6, 0.8)
    const Case cases[] = {
        {"on the line", flat, {5000, 0}, 2317, TabOutcome::Made, {2683, 0}, {7317, 0}},
        {"1500 above", flat, {5000, 1500}, 2317, TabOutcome::Made, {2683, 0}, {7317, 0}},
        {"2300 below", flat, {5000, -2300}, 2317, TabOutcome::Made, {2683, 0}, {7317, 0}},
        {"2317 above, touching", flat, {6000, 2317}, 2317, TabOutcome::Made, {3683, 0}, {8317, 0}},
        {"800 beside a slanted line", slanted, {3520, 3640}, 1000, TabOutcome::Made, {3200, 2400},
         {4800, 3600}},
        {"beside, its foot too near the first end", flat, {2000, 1500}, 2317, TabOutcome::TooBig,
         {}, {}},
        {"beside, the gap ending 5 units from the second end", flat, {7678, -900}, 2317,
         TabOutcome::TooClose, {}, {}},
        {"past the second end", flat, {10500, 300}, 2317, TabOutcome::TooBig, {}, {}},
        {"farther than the radius", flat, {5000, 2400}, 2317, TabOutcome::Missed, {}, {}},
        {"a line of no length", line(4000, 300, 4000, 300), {4000, 300}, 2317,
         TabOutcome::Missed, {}, {}},
        {"a line shorter than the gap", line(4000, 300, 4030, 300), {4015, 500}, 2317,
         TabOutcome::Missed, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TabPlan p = PlanTab(c.l, c.c, c.r, c.c.x, c.c.y, CrossingTolerances{});
        ASSERT_EQ(p.outcome, c.want);
        if (c.want != TabOutcome::Made) {
            continue;
        }
        EXPECT_NEAR(p.s1.x, c.s1.x, 1);
        EXPECT_NEAR(p.s1.y, c.s1.y, 1);
        EXPECT_NEAR(p.s2.x, c.s2.x, 1);
        EXPECT_NEAR(p.s2.y, c.s2.y, 1);
        EXPECT_NEAR(std::hypot(p.s2.x - p.s1.x, p.s2.y - p.s1.y), 2.0 * c.r, 2.0)
            << "the full width";
    }
}

// Random lines: a point of the line, rounded, is itself the tab's centre, so a click on the line
// cuts as it always did; the same point moved up to the gap's half width beside the line finds
// its way back to it and cuts the full gap.
TEST(TabGap, AClickOnTheLineIsTheCentreAndOneBesideItComesBack) {
    std::mt19937 rng(4136);
    const auto uniform = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    for (int run = 0; run < 500; ++run) {
        SCOPED_TRACE(run);
        const ObjectRecord l = line(int32_t(uniform(-200000, 200000)),
                                    int32_t(uniform(-200000, 200000)),
                                    int32_t(uniform(-200000, 200000)),
                                    int32_t(uniform(-200000, 200000)));
        const double dx = double(l.x2) - l.x1, dy = double(l.y2) - l.y1;
        const double length = std::hypot(dx, dy);
        const int32_t r = 2317;
        if (length < 4.0 * r) {
            continue;
        }
        const double t = uniform(1.5 * r / length, 1.0 - 1.5 * r / length);
        const TPoint on{int32_t(std::lround(l.x1 + t * dx)), int32_t(std::lround(l.y1 + t * dy))};
        const TPoint centre = TabCentre(l, on);
        EXPECT_TRUE(centre.x == on.x && centre.y == on.y);

        const double d = uniform(-r + 5.0, r - 5.0);
        const TPoint beside{int32_t(std::lround(on.x - d * dy / length)),
                            int32_t(std::lround(on.y + d * dx / length))};
        const TPoint back = TabCentre(l, beside);
        EXPECT_LE(std::hypot(back.x - on.x, back.y - on.y), 2.0);
        const TabPlan p = PlanTab(l, beside, r, beside.x, beside.y, CrossingTolerances{});
        ASSERT_EQ(p.outcome, TabOutcome::Made);
        EXPECT_NEAR(std::hypot(p.s2.x - p.s1.x, p.s2.y - p.s1.y), 2.0 * r, 2.0);
    }
}

} // namespace
