// Generated sweeps of two generators: circular pockets on arcs of every sweep and on circles,
// six tools, sized or not, clicked inside or outside, routed either way (rings concentric, a
// tool radius apart at most, their ends on their rings, the routing sound, the size reached); and
// offsets by window of rectangles, L and U shapes, rectangles rounded by quarter arcs and
// rectangles with a half-circle notch, with tools up to 1.2 times the narrowest width, inside and
// outside (no copy nearer than the tool radius to a wall, every copy kept wherever it fits).
#include <gtest/gtest.h>

#include "cam/circularpocket.h"
#include "interaction/clicksteps.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/cam/camfixture.h"
#include "tests/cam/offsetwindow.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

using namespace camtest;

namespace {

class GeneratedSweeps : public OffsetWindowTest {};

TEST_F(GeneratedSweeps, RingsOfArcsAndCirclesStayConcentricAToolRadiusApartAndReachTheSize) {
    std::mt19937 rng{7};
    auto uni = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    for (int trial = 0; trial < 300; ++trial) {
        f().objnum = 0;
        f().tracecnt = 0;
        for (int q = 0; q < 1100; ++q) {
            RoutedFlagArray[q] = false;
            RoutIndexArray[q] = -1;
        }
        const double tools[] = {0.0025, 0.05, 0.3175, 0.47625, 1.0, 3.0};
        const double tool = tools[rng() % 6];
        f().drilldiameter = tool;
        const double r = tool * 0.5 * unitconv.unitspercm;
        const int32_t R = int32_t(uni(std::max(2.0, r * 0.5), std::min(60000.0, r * 40 + 2000)));
        const int32_t cx = int32_t(uni(R + 3 * r + 10, 330000 - R - 3 * r)),
                      cy = int32_t(uni(R + 3 * r + 10, 215000 - R - 3 * r));
        const int32_t a1 = int32_t(uni(0, 359) * Deg);
        const bool full = rng() % 3 == 0;
        const int32_t a2 = full ? a1 + 360 * Deg : a1 + int32_t(uni(1, 359) * Deg);
        ObjectRecord c = arc(cx, cy, R, a1, a2);
        const int32_t picked = add(c);
        const bool outside = rng() % 3 == 0;
        const double am = (a1 + a2) * 0.5 / 3600.0 * M_PI / 180.0;
        const double d = outside ? R + uni(1, 3 * r + 10) : R - uni(1, R - 0.5);
        const TDoublePoint side{cx + d * std::cos(am), cy + d * std::sin(am)};
        double size = -1;
        if (rng() % 2) {
            size = tool * uni(1.0, 8.0);
        }
        const bool reversed = rng() % 2;
        const ObjectRecord before = ObjectArray[picked];
        const int32_t made = MakeCircularPocket(f(), picked, side, reversed, size);
        SCOPED_TRACE("trial " + std::to_string(trial) + " R " + std::to_string(R) + " tool " +
                     std::to_string(tool) + " size " + std::to_string(size) + " a " +
                     std::to_string(a1) + ".." + std::to_string(a2) + (outside ? " out" : " in"));
        EXPECT_TRUE(ObjectArray[picked] == before);
        EXPECT_EQ(f().objnum, 1 + made);
        EXPECT_EQ(f().tracecnt, made);
        EXPECT_FALSE(compute.integritycheck());
        // The first ring off its place, and what is wrong with it.
        double prev = R;
        std::string fault;
        for (int32_t k = 1; k < f().objnum && fault.empty(); ++k) {
            const ObjectRecord& g = ObjectArray[k];
            const double step = outside ? g.radius - prev : prev - g.radius;
            double endoff = 0.0;
            for (int e = 0; e < 2; ++e) {
                const double ex = e ? g.x2 : g.x1, ey = e ? g.y2 : g.y1;
                endoff = std::max(endoff, std::abs(std::hypot(ex - cx, ey - cy) - g.radius));
            }
            if (g.objtype != ObjCircle || g.x3 != cx || g.y3 != cy || g.radius < 1) {
                fault = "not a ring about the centre";
            } else if (g.angle2 - g.angle1 != a2 - a1) {
                fault = "not the arc's sweep";
            } else if (step < 0.0 || step > r + 1.0 || (k == 1 && std::abs(step - r) > 1.0)) {
                // A last ring of a few hundredths of a unit rounds onto the ring before it.
                fault = "step " + std::to_string(step);
            } else if (endoff > 1.0) {
                fault = "an end " + std::to_string(endoff) + " off the ring";
            }
            if (!fault.empty()) {
                fault = "ring " + std::to_string(k) + ": " + fault;
            }
            prev = g.radius;
        }
        EXPECT_EQ(fault, "");
        if (!outside && made > 0 && size < 0 && R > r + 1) {
            EXPECT_LE(prev, r + 1.0) << "innermost ring";
        }
        if (size > 0 && made > 0 && !outside && R - size * unitconv.unitspercm > r) {
            const double reach = R - (prev - r);
            EXPECT_NEAR(reach, size * unitconv.unitspercm, 0.5 * made + 1.0);
        }
    }
}

// The distance from (x, y) to the wall `l`, a line or an arc.
double wallDistance(double x, double y, const ObjectRecord& l) {
    if (l.objtype == ObjCircle) {
        // The point's angle about the centre, brought into the turn that starts at angle1.
        const double turn = 1296000.0;
        double a = std::atan2(y - l.y3, x - l.x3) * 180 / M_PI * 3600;
        a -= std::floor((a - l.angle1) / turn) * turn;
        if (a <= l.angle2) {
            return std::abs(std::hypot(x - l.x3, y - l.y3) - l.radius);
        }
        return std::min(std::hypot(x - l.x1, y - l.y1), std::hypot(x - l.x2, y - l.y2));
    }
    const double dx = double(l.x2) - l.x1, dy = double(l.y2) - l.y1;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - l.x1) * dx + (y - l.y1) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(l.x1 + t * dx - x, l.y1 + t * dy - y);
}

// 101 points along a copy, a line or an arc.
std::vector<std::pair<double, double>> samples(const ObjectRecord& c) {
    std::vector<std::pair<double, double>> out;
    for (int s = 0; s <= 100; ++s) {
        if (c.objtype == ObjCircle) {
            const double a =
                (c.angle1 + (c.angle2 - double(c.angle1)) * s / 100.0) / 3600.0 * M_PI / 180;
            out.push_back({c.x3 + c.radius * std::cos(a), c.y3 + c.radius * std::sin(a)});
        } else {
            out.push_back({c.x1 + (c.x2 - double(c.x1)) * s / 100.0,
                           c.y1 + (c.y2 - double(c.y1)) * s / 100.0});
        }
    }
    return out;
}

// How near a copy comes to the walls, over 101 points along it.
double nearestWall(const ObjectRecord& copy, const std::vector<ObjectRecord>& walls) {
    double nearest = 1e18;
    for (const auto& [x, y] : samples(copy)) {
        for (const ObjectRecord& w : walls) {
            nearest = std::min(nearest, wallDistance(x, y, w));
        }
    }
    return nearest;
}

// A shape of lines and arcs for the offset by window, its top side a line along y0.
struct Shape {
    std::vector<ObjectRecord> walls;
    int32_t copies = -1; // the copies asked for, or -1 when some may not fit
};

// 0 a rectangle, 1 an L, 2 a U, 3 a rectangle rounded by quarter arcs of radius rho, 4 a
// rectangle with a half-circle notch of radius rho in its bottom side; the offset inside or
// outside with tool radius r. Lines either way round, the walls in a turned order.
Shape shapeOf(int kind, double x0, double y0, double w, double h, double rho, double r,
              bool outside, std::mt19937& rng) {
    auto uni = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    std::vector<std::pair<double, double>> p;
    Shape s;
    const double narrow = std::min(w, h);
    auto addLine = [&](double xa, double ya, double xb, double yb) {
        s.walls.push_back(
            line(RoundHalfAway(xa), RoundHalfAway(ya), RoundHalfAway(xb), RoundHalfAway(yb)));
    };
    auto addArc = [&](double cx, double cy, int32_t a1, int32_t a2) {
        s.walls.push_back(arc(RoundHalfAway(cx), RoundHalfAway(cy), RoundHalfAway(rho), a1, a2));
    };
    if (kind <= 2) {
        if (kind == 0) {
            p = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
            s.copies = outside || r < 0.49 * narrow ? 4 : -1;
        } else if (kind == 1) {
            const double a = uni(0.3, 0.7) * w, b = uni(0.3, 0.7) * h;
            p = {{x0, y0},         {x0 + a, y0},     {x0 + a, y0 + b},
                 {x0 + w, y0 + b}, {x0 + w, y0 + h}, {x0, y0 + h}};
        } else {
            const double a = uni(0.2, 0.4) * w, b = uni(0.3, 0.8) * h;
            p = {{x0, y0},         {x0 + a, y0}, {x0 + a, y0 + b}, {x0 + w - a, y0 + b},
                 {x0 + w - a, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
        }
        for (size_t k = 0; k < p.size(); ++k) {
            const auto a = p[k], b = p[(k + 1) % p.size()];
            addLine(a.first, a.second, b.first, b.second);
        }
    } else if (kind == 3) {
        addLine(x0 + rho, y0, x0 + w - rho, y0);
        addArc(x0 + w - rho, y0 + rho, 270 * Deg, 360 * Deg);
        addLine(x0 + w, y0 + rho, x0 + w, y0 + h - rho);
        addArc(x0 + w - rho, y0 + h - rho, 0, 90 * Deg);
        addLine(x0 + w - rho, y0 + h, x0 + rho, y0 + h);
        addArc(x0 + rho, y0 + h - rho, 90 * Deg, 180 * Deg);
        addLine(x0, y0 + h - rho, x0, y0 + rho);
        addArc(x0 + rho, y0 + rho, 180 * Deg, 270 * Deg);
        // Sides of 10 units or less (rounded) are left out of the window's selection.
        if (narrow - 2 * rho > 12 && (outside || (r < 0.45 * narrow && rho > 1.2 * r))) {
            s.copies = 8;
        }
    } else {
        const double cx = x0 + uni(rho + 100, w - rho - 100);
        addLine(x0, y0, x0 + w, y0);
        addLine(x0 + w, y0, x0 + w, y0 + h);
        addLine(x0 + w, y0 + h, cx + rho, y0 + h);
        addArc(cx, y0 + h, 180 * Deg, 360 * Deg);
        addLine(cx - rho, y0 + h, x0, y0 + h);
        addLine(x0, y0 + h, x0, y0);
    }
    if (rng() % 2 == 1) {
        for (ObjectRecord& l : s.walls) {
            if (l.objtype == ObjLine) {
                std::swap(l.x1, l.x2);
                std::swap(l.y1, l.y2);
            }
        }
    }
    std::rotate(s.walls.begin(), s.walls.begin() + rng() % s.walls.size(), s.walls.end());
    return s;
}

TEST_F(GeneratedSweeps, WindowOffsetsWithToolsUpToTheShapesWidthCutIntoNoWall) {
    std::mt19937 rng{7};
    auto uni = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    for (int trial = 0; trial < 400; ++trial) {
        const int kind = trial % 5;
        const double x0 = RoundHalfAway(uni(30000, 60000)), y0 = RoundHalfAway(uni(30000, 60000));
        const double w = uni(4000, 40000), h = uni(4000, 40000);
        const double narrow = std::min(w, h);
        const double rho = RoundHalfAway(uni(0.01, kind == 4 ? 0.45 : 0.5) * narrow);
        const double r = uni(0.02, 0.6) * narrow;
        const bool outside = rng() % 3 == 0;
        const Shape shape = shapeOf(kind, x0, y0, w, h, rho, r, outside, rng);
        f().drilldiameter = 2 * r / unitconv.unitspercm;
        f().duplicate = true;
        drawOnly(shape.walls);
        // The focus two pixels beside the middle of the top side, which becomes object 0.
        int32_t top = 0;
        double middle = x0;
        for (int32_t k = 0; k < f().objnum; ++k) {
            const ObjectRecord& l = ObjectArray[k];
            if (l.objtype == ObjLine && l.y1 == y0 && l.y2 == y0) {
                top = k;
                middle = (l.x1 + l.x2) * 0.5;
                break;
            }
        }
        std::swap(ObjectArray[0], ObjectArray[top]);
        const int32_t n = f().objnum;
        offsetByWindow(middle, outside ? y0 - 600 : y0 + 600);
        SCOPED_TRACE("trial " + std::to_string(trial) + " kind " + std::to_string(kind) + " w " +
                     std::to_string(w) + " h " + std::to_string(h) + " rho " + std::to_string(rho) +
                     " r " + std::to_string(r) + (outside ? " outside" : " inside"));
        if (shape.copies >= 0) {
            EXPECT_EQ(f().objnum - n, shape.copies);
        }
        for (int32_t i = n; i < f().objnum; ++i) {
            EXPECT_GE(nearestWall(ObjectArray[i], shape.walls), r - 2.0) << "copy " << i - n;
        }
    }
}

} // namespace
