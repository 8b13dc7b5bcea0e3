// The contour of revolution's working contour and roughing passes: curves cut into lines, the
// start end, the pass levels and the pass paths over traced and generated profiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
    return BuildWorkingContour(objects.data(), int32_t(objects.size()), all, picked, clickx, clicky,
                               100, 0.3175, 0.4, 100000);
}

// The lowest y of the path at x, or nothing off its range. The path runs monotone in x, so the
// segments holding x follow the first point not before it.
bool pathAt(const std::vector<TPoint>& path, double x, double& y) {
    if (path.empty()) {
        return false;
    }
    const int dir = path.back().x >= path.front().x ? 1 : -1;
    const auto first = std::partition_point(path.begin(), path.end(),
                                            [&](const TPoint& p) { return (p.x - x) * dir < 0; });
    bool any = false;
    for (size_t k = std::max<size_t>(1, size_t(first - path.begin())); k < path.size(); ++k) {
        const TPoint a = path[k - 1], b = path[k];
        if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) {
            break;
        }
        const double v =
            a.x == b.x ? std::min(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / double(b.x - a.x);
        y = any ? std::min(y, v) : v;
        any = true;
    }
    return any;
}

// A point of a drawn arc or parabola at t in [0, 1] along it.
void curveAt(const ObjectRecord& r, double t, double& x, double& y) {
    if (r.objtype == ObjCircle) {
        const double a1 = r.angle1 / 3600.0;
        double a2 = r.angle2 / 3600.0;
        if (a2 <= a1) {
            a2 += 360.0;
        }
        const double a = (a1 + (a2 - a1) * t) * 3.14159265359 / 180.0;
        x = r.x3 + r.radius * std::cos(a);
        y = r.y3 + r.radius * std::sin(a);
        return;
    }
    x = r.x1 + (r.x2 - r.x1) * t;
    y = r.coefa * x * x + r.coefb * x + r.coefc;
}

// A parabola from (xa, y) to (xb, y), xa < xb, its middle `bulge` units above y.
ObjectRecord parabola(int32_t xa, int32_t xb, int32_t y, int32_t bulge) {
    const double half = (xb - xa) / 2.0;
    const double k = -bulge / (half * half);
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjSpline;
    r.coefa = k;
    r.coefb = -k * (double(xa) + xb);
    r.coefc = k * double(xa) * xb + y;
    r.x1 = xa;
    r.x2 = xb;
    r.y1 = r.y2 = y;
    r.x3 = RoundHalfAway(xa + half);
    r.y3 = RoundHalfAway(y + double(bulge));
    return r;
}

// The distance from (x, y) to the path.
double distanceToPath(const std::vector<TPoint>& path, double x, double y) {
    double best = INFINITY;
    for (size_t k = 1; k < path.size(); ++k) {
        const double ax = path[k - 1].x, ay = path[k - 1].y;
        const double dx = path[k].x - ax, dy = path[k].y - ay;
        const double len = dx * dx + dy * dy;
        const double t =
            len > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return best;
}

// Every pass of the contour: from the start x to the far x, x never going back, no point below
// its level, no point over one unit on the axis side of a working line, nor of a drawn curve
// moved up by `allowance`. The lines and the path are straight between their corners, so the
// corners of either (just inside each line) are the places to look; a curve is sampled.
void checkPasses(const WorkingContour& w, int32_t step,
                 const std::vector<ObjectRecord>& curves = {}, int32_t allowance = 0) {
    const PassEnvelope e = RevolutionEnvelope(w.lines, w.connected, w.startatminx);
    ASSERT_FALSE(e.empty);
    const std::vector<int32_t> levels = RevolutionLevels(e.maxy, e.miny, step);
    ASSERT_EQ(levels.front(), e.maxy);
    ASSERT_EQ(levels.back(), e.miny);
    const int dir = e.farx >= e.startx ? 1 : -1;
    for (int32_t level : levels) {
        SCOPED_TRACE(level);
        const std::vector<TPoint> path =
            RoughingPassPath(w.lines, w.connected, e.startx, e.farx, level);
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
        for (const ObjectRecord& c : curves) {
            for (int s = 1; s < 100; ++s) {
                double x = 0, cy = 0, y = 0;
                curveAt(c, s / 100.0, x, cy);
                ASSERT_TRUE(pathAt(path, x, y)) << x;
                // Where the curve stands steep, a point of it rounded into the drawing's units
                // is off by a fraction across but more down: measure across there.
                const double top = cy + allowance;
                ASSERT_TRUE(y >= top - 1.0 || distanceToPath(path, x, top) <= 1.0)
                    << "cut into the drawn curve (type " << c.objtype << ") at x " << x << ": "
                    << top - y << " below";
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
    std::vector<ObjectRecord> d = polyline(
        {{10000, 2500}, {8000, 2500}, {8000, 1000}, {5000, 1000}, {5000, 3000}, {0, 3000}});
    std::swap(d[0], d[1]); // the drop listed first
    const Case cases[] = {
        {"shoulder down",
         polyline({{10000, 3000}, {8000, 3000}, {8000, 1000}, {0, 1000}}),
         2500,
         {{10000, 3000}, {8000, 3000}, {8000, 2500}, {0, 2500}}},
        {"face in two pieces",
         polyline({{10000, 1000}, {8000, 1000}, {8000, 2000}, {8000, 3000}, {0, 3000}}),
         2000,
         {{10000, 2000}, {8000, 2000}, {8000, 3000}, {0, 3000}}},
        {"taper",
         polyline({{10000, 3000}, {8000, 3000}, {4000, 1000}, {0, 1000}}),
         2500,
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
        EXPECT_EQ(RevolutionLevelCount(c.maxy, c.miny, c.step), int64_t(c.levels.size()));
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
    // A zero-length line where two lines meet does not turn the walk back: it goes on from the
    // end not yet joined.
    const std::vector<ObjectRecord> dot = {line(10000, 3000, 8000, 3000),
                                           line(8000, 3000, 4000, 1000),
                                           line(8000, 3000, 8000, 3000), line(4000, 1000, 0, 1000)};
    const WorkingContour d = contourOf(dot, 10000, 3000);
    EXPECT_EQ(d.connected, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(RevolutionEnvelope(d.lines, d.connected, false).farx, 0);
    // A nose: the extreme x lies where the contour turns back, and the path runs back from it on
    // both sides, either way round; a face standing at the start end stays off it as before.
    for (const bool fromleast : {false, true}) {
        const int32_t s = fromleast ? -1 : 1;
        const std::vector<ObjectRecord> nose = polyline(
            {{0, 3000}, {8000 * s, 3000}, {10000 * s, 2000}, {8000 * s, 1000}, {6000 * s, 1000}});
        const WorkingContour n = contourOf(nose, 10000 * s, 2000);
        EXPECT_EQ(n.startatminx, fromleast);
        EXPECT_EQ(n.connected, std::vector<bool>(4, true)) << fromleast;
        const PassEnvelope e = RevolutionEnvelope(n.lines, n.connected, fromleast);
        EXPECT_EQ(e.miny, 1000);
        EXPECT_EQ(e.farx, 0);
        for (const TPoint p : RoughingPassPath(n.lines, n.connected, e.startx, e.farx, 1500)) {
            EXPECT_GE(p.y, p.x * s <= 8000 ? 3000 : 3000 - (p.x * s - 8000) / 2) << p.x;
        }
    }
    const WorkingContour faced =
        contourOf(polyline({{0, 3000}, {10000, 3000}, {10000, 1000}}), 10000, 3000);
    EXPECT_EQ(faced.connected, (std::vector<bool>{true, false}));
}

TEST(RevolutionPassPath, GeneratedProfilesBothDirections) {
    std::mt19937 rng(37);
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> bulge(-400, 400);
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
            case 5: { // a parabola bulging either way, ends on the level
                objects.push_back(parabola(nx, x, y, bulge(rng)));
                x = nx;
                break;
            }
            default: { // half circle toward or away from the axis, centre on the level
                const int32_t r = (x - nx) / 2;
                const bool awayside = kind(rng) % 2 == 0;
                ObjectRecord a =
                    arc(x - r, y, r, awayside ? 0 : 180 * Deg, awayside ? 180 * Deg : 360 * Deg);
                // Join exactly: the arc's rounded ends become the contour's.
                objects.push_back(line(x, y, std::max(a.x1, a.x2), y));
                objects.push_back(a);
                x = std::min(a.x1, a.x2);
                break;
            }
            }
        }
        std::vector<ObjectRecord> curves;
        for (const ObjectRecord& r : objects) {
            if (r.objtype != ObjLine) {
                curves.push_back(r);
            }
        }
        for (bool fromleft : {false, true}) {
            SCOPED_TRACE(fromleft ? "from the least x" : "from the greatest x");
            WorkingContour w = contourOf(objects, fromleft ? x - 50 : 40050, y, 0);
            ASSERT_FALSE(w.lines.empty());
            ASSERT_EQ(w.startatminx, fromleft);
            checkPasses(w, 700, curves);
            // A finishing allowance: the working lines moved away from the axis by it.
            for (ObjectRecord& l : w.lines) {
                ASSERT_TRUE(ShiftContourObject(l, 1134));
            }
            checkPasses(w, 700, curves, 1134);
        }
    }
}

} // namespace

namespace {

struct Rec {
    int32_t type, x1, y1, x2, y2;
};

TEST(RevolutionRoughing, ApproachCutsAndRetractPerPassInOrder) {
    const std::vector<ObjectRecord> shoulder =
        polyline({{10000, 3000}, {8000, 3000}, {8000, 1000}, {0, 1000}});
    const int P = ObjPoint, L = ObjLine;
    struct Case {
        const char* name;
        double clickx;
        int32_t roughstep;
        double diameter; // of the cuts
        std::vector<Rec> want;
    };
    const Case cases[] = {
        {"from the greatest x",
         10000,
         1000,
         0.05,
         {{P, 10000, 3500, 10000, 3500},
          {L, 10000, 3000, 0, 3000},
          {P, 0, 3500, 0, 3500},
          {P, 10000, 3500, 10000, 3500},
          {L, 10000, 3000, 8000, 3000},
          {L, 8000, 3000, 8000, 2000},
          {L, 8000, 2000, 0, 2000},
          {P, 0, 3500, 0, 3500},
          {P, 10000, 3500, 10000, 3500},
          {L, 10000, 3000, 8000, 3000},
          {L, 8000, 3000, 8000, 1000},
          {L, 8000, 1000, 0, 1000},
          {P, 0, 3500, 0, 3500}}},
        {"mirror from the least x",
         0,
         1000,
         0.05,
         {{P, 0, 3500, 0, 3500},
          {L, 0, 3000, 10000, 3000},
          {P, 10000, 3500, 10000, 3500},
          {P, 0, 3500, 0, 3500},
          {L, 0, 2000, 8000, 2000},
          {L, 8000, 2000, 8000, 3000},
          {L, 8000, 3000, 10000, 3000},
          {P, 10000, 3500, 10000, 3500},
          {P, 0, 3500, 0, 3500},
          {L, 0, 1000, 8000, 1000},
          {L, 8000, 1000, 8000, 3000},
          {L, 8000, 3000, 10000, 3000},
          {P, 10000, 3500, 10000, 3500}}},
        {"a step rounding to 0: one pass with the tool's own lines",
         10000,
         0,
         0.3175,
         {{P, 10000, 3500, 10000, 3500}, {L, 10000, 3000, 0, 3000}, {P, 0, 3500, 0, 3500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkingContour w = contourOf(shoulder, c.clickx, 2000);
        RevolutionSettings s;
        s.roughstep = c.roughstep;
        s.outclearance = 500;
        bool fits = false;
        bool toomany = true;
        const std::vector<ObjectRecord> out =
            RevolutionRoughing(w, s, 0.3175, 0.4, INT64_MAX, fits, toomany);
        ASSERT_TRUE(fits);
        ASSERT_FALSE(toomany);
        ASSERT_EQ(out.size(), c.want.size());
        for (size_t k = 0; k < out.size(); ++k) {
            const Rec& r = c.want[k];
            EXPECT_EQ(out[k].objtype, r.type) << k;
            EXPECT_TRUE(out[k].x1 == r.x1 && out[k].y1 == r.y1 && out[k].x2 == r.x2 &&
                        out[k].y2 == r.y2)
                << k << ": " << out[k].x1 << "," << out[k].y1 << " " << out[k].x2 << ","
                << out[k].y2;
            EXPECT_DOUBLE_EQ(out[k].diameter, r.type == P ? 0.05 : c.diameter) << k;
            EXPECT_DOUBLE_EQ(out[k].depth, 0.4) << k;
        }
    }
    // The clearance above the contour beyond the machine range: refused, nothing made.
    RevolutionSettings s;
    s.outclearance = INT32_MAX - 2000;
    bool fits = true;
    bool toomany = false;
    EXPECT_TRUE(RevolutionRoughing(contourOf(shoulder, 10000, 2000), s, 0.3175, 0.4, INT64_MAX,
                                   fits, toomany)
                    .empty());
    EXPECT_FALSE(fits);
    // Room for the three passes' 13 objects and for one fewer: the run that does not fit stops
    // and gives nothing.
    s.outclearance = 500;
    s.roughstep = 1000;
    const struct {
        int64_t room;
        size_t made;
        bool toomany;
    } rooms[] = {{13, 13, false}, {12, 0, true}, {-1, 0, true}};
    for (const auto& r : rooms) {
        SCOPED_TRACE(r.room);
        EXPECT_EQ(RevolutionRoughing(contourOf(shoulder, 10000, 2000), s, 0.3175, 0.4, r.room,
                                     fits, toomany)
                      .size(),
                  r.made);
        EXPECT_TRUE(fits);
        EXPECT_EQ(toomany, r.toomany);
    }
}

TEST(RevolutionSettings, PageValuesInMachineUnitsOrRefused) {
    struct Case {
        double rough, finish, clearance, count;
        bool ok;
        int32_t roughstep, outclearance;
        bool finishflag;
        int32_t allowance;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {0.4, 0.2, 0.5, 2, true, 2268, 2835, true, 2268},
        {0.4, 0.0, 0.5, 2, true, 2268, 2835, false, 0}, // no finishing depth
        {0.4, 0.2, 0.5, 0, true, 2268, 2835, false, 0}, // no finishing passes
        {0.0, 0.2, 0.0, 1, true, 0, 0, true, 1134},
        {1000000.0, 0.2, 0.5, 2, false, 0, 0, false, 0}, // beyond int32 units
        {0.4, 0.2, 1000000.0, 2, false, 0, 0, false, 0},
        {0.4, 10000.0, 0.5, 100, false, 0, 0, false, 0}, // the allowance beyond int32
        {-0.4, 0.2, 0.5, 2, false, 0, 0, false, 0},
        {0.4, nan, 0.5, 2, false, 0, 0, false, 0},
        {0.4, 0.2, 0.5, nan, false, 0, 0, false, 0},
        {0.4, 0.2, INFINITY, 2, false, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rough << " " << c.finish << " " << c.clearance << " " << c.count);
        RevolutionSettings s;
        s.roughstep = -7; // untouched on a refusal
        ASSERT_EQ(RevolutionSettingsFromPage(c.rough, c.finish, c.clearance, c.count, s), c.ok);
        if (!c.ok) {
            EXPECT_EQ(s.roughstep, -7);
            continue;
        }
        EXPECT_EQ(s.roughstep, c.roughstep);
        EXPECT_EQ(s.outclearance, c.outclearance);
        EXPECT_EQ(s.finishflag, c.finishflag);
        if (c.finishflag) {
            EXPECT_EQ(s.finishallowance, c.allowance);
        }
    }
}

struct Spot {
    double x, y;
};

// Points of a drawn object at t in [0, 1], rotated parabolas carried into the drawing.
Spot objectPoint(const ObjectRecord& r, double t) {
    if (r.objtype == ObjLine) {
        return {r.x1 + (r.x2 - r.x1) * t, r.y1 + (r.y2 - r.y1) * t};
    }
    double x = 0, y = 0;
    curveAt(r, t, x, y);
    if (r.objtype == ObjRotatedSpline) {
        const double a = r.radius / 3600.0 * 3.14159265359 / 180.0;
        return {x * std::cos(a) - y * std::sin(a) + r.angle1,
                x * std::sin(a) + y * std::cos(a) + r.angle2};
    }
    return {x, y};
}

TEST(RevolutionShift, EveryKindMovesWholeInYOrNotAtAll) {
    ObjectRecord rotated = parabola(-2000, 2000, 0, 800);
    rotated.objtype = ObjRotatedSpline;
    rotated.radius = 30 * Deg;
    rotated.angle1 = 9000;
    rotated.angle2 = 4000;
    const ObjectRecord kinds[] = {line(100, 2000, 900, 2600), arc(5000, 3000, 1000, 0, 180 * Deg),
                                  parabola(1000, 5000, 3000, -700), rotated};
    for (const ObjectRecord& before : kinds) {
        SCOPED_TRACE(before.objtype);
        for (int32_t d : {-1134, 2500}) {
            ObjectRecord r = before;
            ASSERT_TRUE(ShiftContourObject(r, d));
            const ObjectEnds e0 = EndsOf(before), e1 = EndsOf(r);
            EXPECT_TRUE(e1.first.x == e0.first.x && e1.first.y == e0.first.y + d);
            EXPECT_TRUE(e1.second.x == e0.second.x && e1.second.y == e0.second.y + d);
            for (double t : {0.0, 0.3, 0.5, 0.9, 1.0}) {
                const Spot p0 = objectPoint(before, t), p1 = objectPoint(r, t);
                EXPECT_NEAR(p1.x, p0.x, 1e-6) << t;
                EXPECT_NEAR(p1.y, p0.y + d, 1e-6) << t;
            }
        }
        // Beyond the machine range: refused, the record untouched.
        ObjectRecord r = before;
        EXPECT_FALSE(ShiftContourObject(r, INT32_MAX));
        EXPECT_EQ(r, before);
    }
}

} // namespace
