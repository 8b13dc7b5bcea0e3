// The contour of revolution's working contour and roughing passes: curves cut into lines, the
// start end, the pass levels and the pass paths over traced and generated profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "cam/revolution.h"
#include "interaction/routing.h"
#include "tests/cam/camfixture.h"

namespace {

using camtest::arc;
using camtest::Deg;
using camtest::line;

std::vector<ObjectRecord> polyline(const std::vector<TPoint>& p) {
    std::vector<ObjectRecord> out;
    for (size_t k = 1; k < p.size(); ++k) {
        out.push_back(line(p[k - 1].x, p[k - 1].y, p[k].x, p[k].y));
    }
    return out;
}

WorkingContour contourOf(const std::vector<ObjectRecord>& objects, double clickx, double clicky,
                         int32_t picked = 0) {
    const std::vector<bool> all(objects.size(), true);
    return BuildWorkingContour(objects.data(), int32_t(objects.size()), all, picked, clickx,
                               clicky, 100, 0.3175, 0.4, 100000);
}

// The lowest y of the path at x (the path runs monotone in x), or nothing off its range.
bool pathAt(const std::vector<TPoint>& path, double x, double& y) {
    bool any = false;
    for (size_t k = 1; k < path.size(); ++k) {
        const TPoint a = path[k - 1], b = path[k];
        if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) {
            continue;
        }
        const double v = a.x == b.x ? std::min(a.y, b.y)
                                    : a.y + (b.y - a.y) * (x - a.x) / double(b.x - a.x);
        y = any ? std::min(y, v) : v;
        any = true;
    }
    return any;
}

// Every pass of the contour: from the start x to the far x, x never going back, no point below
// its level, no point over one unit on the axis side of a working line. Both are straight
// between their corners, so the corners of either (just inside each line) are the places to look.
void checkPasses(const WorkingContour& w, int32_t step) {
    const PassEnvelope e = RevolutionEnvelope(w.lines, w.connected, w.startatminx);
    ASSERT_FALSE(e.empty);
    const std::vector<int32_t> levels = RevolutionLevels(e.maxy, e.miny, step);
    ASSERT_EQ(levels.front(), e.maxy);
    ASSERT_EQ(levels.back(), e.miny);
    const int dir = e.farx >= e.startx ? 1 : -1;
    for (int32_t level : levels) {
        SCOPED_TRACE(level);
        const std::vector<TPoint> path = RoughingPassPath(w.lines, w.connected, e.startx, e.farx,
                                                          level);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front().x, e.startx);
        EXPECT_EQ(path.back().x, e.farx);
        for (size_t k = 0; k < path.size(); ++k) {
            ASSERT_GE(path[k].y, level);
            if (k > 0) {
                ASSERT_GE((path[k].x - path[k - 1].x) * dir, 0) << "the pass goes back";
            }
        }
        for (size_t i = 0; i < w.lines.size(); ++i) {
            const ObjectRecord& r = w.lines[i];
            if (!w.connected[i] || r.x1 == r.x2) {
                continue;
            }
            std::vector<double> xs;
            const double lo = std::min(r.x1, r.x2) + 0.01, hi = std::max(r.x1, r.x2) - 0.01;
            xs.push_back(lo);
            xs.push_back(hi);
            for (const TPoint& p : path) {
                if (p.x > lo && p.x < hi) {
                    xs.push_back(p.x);
                }
            }
            for (double x : xs) {
                const double top = r.y1 + double(r.y2 - r.y1) * (x - r.x1) / double(r.x2 - r.x1);
                double y = 0;
                ASSERT_TRUE(pathAt(path, x, y)) << x;
                ASSERT_GE(y, top - 1.0) << "cut into the contour at x " << x;
            }
        }
    }
}

TEST(RevolutionPassPath, TracedProfilesKeepOutOfTheContour) {
    struct Case {
        const char* name;
        std::vector<ObjectRecord> profile;
        int32_t level;
        std::vector<TPoint> path;
    };
    std::vector<ObjectRecord> d = polyline({{10000, 2500}, {8000, 2500}, {8000, 1000},
                                            {5000, 1000}, {5000, 3000}, {0, 3000}});
    std::swap(d[0], d[1]); // the drop listed first
    const Case cases[] = {
        {"shoulder down", polyline({{10000, 3000}, {8000, 3000}, {8000, 1000}, {0, 1000}}), 2500,
         {{10000, 3000}, {8000, 3000}, {8000, 2500}, {0, 2500}}},
        {"face in two pieces",
         polyline({{10000, 1000}, {8000, 1000}, {8000, 2000}, {8000, 3000}, {0, 3000}}), 2000,
         {{10000, 2000}, {8000, 2000}, {8000, 3000}, {0, 3000}}},
        {"taper", polyline({{10000, 3000}, {8000, 3000}, {4000, 1000}, {0, 1000}}), 2500,
         {{10000, 3000}, {8000, 3000}, {7000, 2500}, {0, 2500}}},
        {"groove", d, 2500, {{10000, 2500}, {5000, 2500}, {5000, 3000}, {0, 3000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkingContour w = contourOf(c.profile, 10000, 2000);
        ASSERT_FALSE(w.startatminx);
        const PassEnvelope e = RevolutionEnvelope(w.lines, w.connected, false);
        const std::vector<TPoint> path =
            RoughingPassPath(w.lines, w.connected, e.startx, e.farx, c.level);
        ASSERT_EQ(path.size(), c.path.size());
        for (size_t k = 0; k < path.size(); ++k) {
            EXPECT_EQ(path[k].x, c.path[k].x) << k;
            EXPECT_EQ(path[k].y, c.path[k].y) << k;
        }
        checkPasses(w, 500);
    }
}

TEST(RevolutionPassPath, MirrorRunsFromTheLeastX) {
    const std::vector<ObjectRecord> profile =
        polyline({{10000, 3000}, {8000, 3000}, {4000, 1000}, {0, 1000}});
    const WorkingContour w = contourOf(profile, 100, 900);
    ASSERT_TRUE(w.startatminx);
    const PassEnvelope e = RevolutionEnvelope(w.lines, w.connected, true);
    EXPECT_EQ(e.startx, 0);
    EXPECT_EQ(e.farx, 10000);
    const std::vector<TPoint> path = RoughingPassPath(w.lines, w.connected, 0, 10000, 2500);
    const std::vector<TPoint> want = {{0, 2500}, {7000, 2500}, {8000, 3000}, {10000, 3000}};
    ASSERT_EQ(path.size(), want.size());
    for (size_t k = 0; k < path.size(); ++k) {
        EXPECT_TRUE(SamePoint(path[k], want[k])) << k;
    }
    checkPasses(w, 300);
}

TEST(RevolutionLevels, FromTheTopDownToTheLeastY) {
    struct Case {
        int32_t maxy, miny, step;
        std::vector<int32_t> levels;
    };
    const Case cases[] = {
        {3000, 3000, 500, {3000}},                         // no height
        {3000, 1000, 500, {3000, 2500, 2000, 1500, 1000}}, // a multiple of the step
        {3000, 1000, 600, {3000, 2400, 1800, 1200, 1000}}, // the last step shorter
        {3000, 1000, 5000, {3000, 1000}},                  // a step above the height
        {3000, 1000, 0, {3000}},                           // a step rounding to 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RevolutionLevels(c.maxy, c.miny, c.step), c.levels) << c.step;
    }
}

TEST(RevolutionWorkingContour, CurvesBecomeLinesThatStayOutOfThePart) {
    // A half circle bulging toward the axis: 12 lines of 15 degrees.
    std::vector<ObjectRecord> toward = {arc(0, 20000, 5000, 180 * Deg, 360 * Deg)};
    WorkingContour w = contourOf(toward, 5000, 20000);
    EXPECT_EQ(w.lines.size(), 12u);
    for (const ObjectRecord& l : w.lines) {
        EXPECT_DOUBLE_EQ(l.diameter, 0.3175);
        EXPECT_DOUBLE_EQ(l.depth, 0.4);
    }
    // Bulging away from the axis: the chords would lie inside the part; they are cut finer.
    std::vector<ObjectRecord> away = {arc(0, 20000, 5000, 0, 180 * Deg)};
    w = contourOf(away, 5000, 20000);
    EXPECT_GT(w.lines.size(), 12u);
    for (const ObjectRecord& l : w.lines) {
        for (int s = 0; s <= 8; ++s) {
            const double x = l.x1 + (l.x2 - l.x1) * s / 8.0;
            const double y = l.y1 + (l.y2 - l.y1) * s / 8.0;
            const double dx = x - 0, dy = y - 20000;
            // A point of the chord inside the circle lies toward the axis here.
            EXPECT_LE(5000.0 - std::hypot(dx, dy), 1.0);
        }
    }
    // A small arc: its chord.
    std::vector<ObjectRecord> small = {arc(0, 20000, 5000, 190 * Deg, 200 * Deg)};
    EXPECT_EQ(contourOf(small, 0, 0).lines.size(), 1u);
    // Lines are copied whole, attributes kept.
    std::vector<ObjectRecord> lines = polyline({{0, 0}, {1000, 0}});
    lines[0].diameter = 0.6;
    lines[0].tapnumber = 3;
    w = contourOf(lines, 0, 0);
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(w.lines[0].diameter, 0.6);
    EXPECT_EQ(w.lines[0].tapnumber, 3);
}

TEST(RevolutionWorkingContour, StartEndByClickAndConnectedPath) {
    const std::vector<ObjectRecord> profile =
        polyline({{0, 1000}, {4000, 1000}, {8000, 3000}, {10000, 3000}});
    // halfway between (0,1000) and (10000,3000): the greatest x
    EXPECT_FALSE(contourOf(profile, 5000, 2000).startatminx);
    EXPECT_TRUE(contourOf(profile, 4999, 2000).startatminx);
    // a line touching only within a tolerance is not on the connected path
    std::vector<ObjectRecord> gap = profile;
    gap.push_back(line(-3, 1000, -1000, 1000));
    const WorkingContour w = contourOf(gap, 10000, 3000);
    EXPECT_EQ(w.connected, (std::vector<bool>{true, true, true, false}));
}

TEST(RevolutionPassPath, GeneratedProfilesBothDirections) {
    std::mt19937 rng(37);
    std::uniform_int_distribution<int> kind(0, 4);
    std::uniform_int_distribution<int> len(300, 3000);
    std::uniform_int_distribution<int> height(500, 6000);
    for (int n = 0; n < 24; ++n) {
        SCOPED_TRACE(n);
        // A profile from large x to small x: shoulders up and down, tapers, arcs both ways.
        std::vector<ObjectRecord> objects;
        int32_t x = 40000, y = height(rng);
        for (int k = 0; k < 10; ++k) {
            const int32_t nx = x - len(rng);
            switch (kind(rng)) {
            case 0: // flat
                objects.push_back(line(x, y, nx, y));
                x = nx;
                break;
            case 1: { // shoulder, the face maybe in two pieces
                const int32_t ny = height(rng);
                const int32_t mid = (y + ny) / 2;
                objects.push_back(line(x, y, x, mid));
                objects.push_back(line(x, mid, x, ny));
                y = ny;
                break;
            }
            case 2: { // taper
                const int32_t ny = height(rng);
                objects.push_back(line(x, y, nx, ny));
                x = nx;
                y = ny;
                break;
            }
            default: { // half circle toward or away from the axis, centre on the level
                const int32_t r = (x - nx) / 2;
                const bool awayside = kind(rng) % 2 == 0;
                ObjectRecord a = arc(x - r, y, r, awayside ? 0 : 180 * Deg, awayside ? 180 * Deg : 360 * Deg);
                // Join exactly: the arc's rounded ends become the contour's.
                objects.push_back(line(x, y, std::max(a.x1, a.x2), y));
                objects.push_back(a);
                x = std::min(a.x1, a.x2);
                break;
            }
            }
        }
        for (bool fromleft : {false, true}) {
            const WorkingContour w = contourOf(objects, fromleft ? x - 50 : 40050, y, 0);
            ASSERT_FALSE(w.lines.empty());
            checkPasses(w, 700);
        }
    }
}

} // namespace
