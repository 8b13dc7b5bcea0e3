// The polygon measures: the inside test, the signed area and the centroid, on small polygons
// with known values, on seeded rotations and shifts of them and of regular polygons, and on
// polygons without area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "render/polygon.h"

namespace {

// Checks the polygon measures against values worked out by hand and against independent references
// written here. The fixed shapes feed tables of cases, while the seeded test turns, shifts and
// sometimes reverses them, carries the expected centroid through the same motion, and compares the
// inside test with a winding number. A polygon is two parallel coordinate lists whose last vertex
// joins back to the first, and its vertex order sets the sign of its area.
struct Poly {
    std::vector<double> x, y;
    int n() const { return int(x.size()); }
};

Poly square() { return {{0, 1, 1, 0}, {0, 0, 1, 1}}; }
Poly triangle() { return {{0, 4, 0}, {0, 0, 3}}; }
// Three unit squares centred on (0.5, 0.5), (1.5, 0.5) and (0.5, 1.5), so the area is 3 and each
// centroid coordinate is 2.5 / 3 = 5/6. The missing quarter makes it the one concave shape here.
Poly lhexagon() { return {{0, 2, 2, 1, 1, 0}, {0, 0, 1, 1, 2, 2}}; }

// Both lists must be reversed together to keep the x and y of a vertex paired. The outline and
// centroid stay, and only the sign of the area flips.
Poly reversed(Poly p) {
    std::reverse(p.x.begin(), p.x.end());
    std::reverse(p.y.begin(), p.y.end());
    return p;
}

struct Known {
    const char* name;
    Poly poly;
    double area, cx, cy;
};

TEST(PolygonMeasures, KnownPolygonsHaveTheirAreaAndCentroid) {
    const Known cases[] = {
        {"unit square", square(), 1.0, 0.5, 0.5},
        {"unit square reversed", reversed(square()), -1.0, 0.5, 0.5},
        {"triangle", triangle(), 6.0, 4.0 / 3.0, 1.0},
        {"L hexagon", lhexagon(), 3.0, 5.0 / 6.0, 5.0 / 6.0},
    };
    for (const Known& c : cases) {
        const Poly& p = c.poly;
        EXPECT_NEAR(PolygonArea(p.n(), p.x.data(), p.y.data()), c.area, 1e-12) << c.name;
        EXPECT_NEAR(PolygonCentroidX(p.n(), p.x.data(), p.y.data()), c.cx, 1e-12) << c.name;
        EXPECT_NEAR(PolygonCentroidY(p.n(), p.x.data(), p.y.data()), c.cy, 1e-12) << c.name;
    }
}

struct InsideCase {
    const char* name;
    Poly poly;
    int start;
    double px, py;
    int inside;
};

TEST(PolygonMeasures, InsideTestDecidesInteriorBoundaryAndNotch) {
    // A start index: the square stored after two unrelated vertices.
    const Poly shifted = {{9, 9, 0, 1, 1, 0}, {9, 9, 0, 0, 1, 1}};
    // The square's sides are half-open: those at x = 0 and y = 0 count as inside, those at x = 1
    // and y = 1 as outside, so of its four corners only (0, 0) is in.
    const InsideCase cases[] = {
        {"centre", square(), 0, 0.5, 0.5, 1},
        {"right of it", square(), 0, 1.5, 0.5, 0},
        {"left side", square(), 0, 0.0, 0.5, 1},
        {"top side (y = 0)", square(), 0, 0.5, 0.0, 1},
        {"right side", square(), 0, 1.0, 0.5, 0},
        {"bottom side (y = 1)", square(), 0, 0.5, 1.0, 0},
        {"corner (0, 0)", square(), 0, 0.0, 0.0, 1},
        {"corner (1, 0)", square(), 0, 1.0, 0.0, 0},
        {"corner (1, 1)", square(), 0, 1.0, 1.0, 0},
        {"corner (0, 1)", square(), 0, 0.0, 1.0, 0},
        {"L hexagon body", lhexagon(), 0, 0.5, 1.5, 1},
        {"L hexagon notch", lhexagon(), 0, 1.5, 1.5, 0},
        {"triangle inside", triangle(), 0, 1.0, 1.0, 1},
        {"triangle beyond the slope", triangle(), 0, 3.0, 2.0, 0},
        {"start index: inside", shifted, 2, 0.5, 0.5, 1},
        {"start index: outside", shifted, 2, 1.5, 0.5, 0},
    };
    for (const InsideCase& c : cases) {
        // The count covers only the vertices from the start index on: 6 stored less 2 skipped
        // leaves the square's 4.
        const int n = c.poly.n() - c.start;
        EXPECT_EQ(PointWithinPolygon(n, c.start, c.poly.x.data(), c.poly.y.data(), c.px, c.py),
                  c.inside)
            << c.name;
    }
}

TEST(PolygonMeasures, PolygonsWithoutAreaGiveFiniteValues) {
    const std::vector<double> none;
    const Poly one = {{3}, {4}};
    const Poly two = {{1, 5}, {2, 4}};
    const Poly line = {{0, 1, 2, 3}, {0, 2, 4, 6}}; // collinear
    // Base 2e6 and height 1e-9 give an area of 1e-3 in size, which the 2e-3 bound below admits.
    const Poly sliver = {{0, 1e6, 2e6}, {0, 1e-9, 0}};
    struct Case {
        const char* name;
        Poly poly;
        double cx, cy;
    };
    // The expected centres are the mean of the vertices, (0, 0) when there are none: (1, 2) and
    // (5, 4) give (3, 3).
    const Case cases[] = {
        {"no vertex", Poly{}, 0.0, 0.0},
        {"one vertex", one, 3.0, 4.0},
        {"two vertices", two, 3.0, 3.0},
        {"collinear", line, 1.5, 3.0},
        {"sliver below the area threshold", sliver, 1e6, 1e-9 / 3},
    };
    for (const Case& c : cases) {
        // An empty polygon is passed as null pointers, so the measures must not read a coordinate
        // when the count is 0.
        const double* x = c.poly.x.empty() ? nullptr : c.poly.x.data();
        const double* y = c.poly.y.empty() ? nullptr : c.poly.y.data();
        const double area = PolygonArea(c.poly.n(), x, y);
        EXPECT_LE(std::fabs(area), 2e-3) << c.name;
        EXPECT_NEAR(PolygonCentroidX(c.poly.n(), x, y), c.cx, 1e-6) << c.name;
        EXPECT_NEAR(PolygonCentroidY(c.poly.n(), x, y), c.cy, 1e-6) << c.name;
        // The probe is the centre itself, so even a point lying on the lone vertex or on the
        // segment must count as outside.
        if (c.poly.n() < 3) {
            EXPECT_EQ(PointWithinPolygon(c.poly.n(), 0, x, y, c.cx, c.cy), 0) << c.name;
        }
    }
    // Fewer than three vertices have no area even where the shoelace terms would not cancel.
    EXPECT_EQ(PolygonArea(2, two.x.data(), two.y.data()), 0.0);
}

// Winding number of the polygon about (px, py): the reference for the even-odd test off edges.
int windingNumber(const Poly& p, double px, double py) {
    int w = 0;
    for (int i = 0; i < p.n(); ++i) {
        const int k = (i + 1) % p.n();
        // Positive when the point lies to the left of the edge from i to k, negative when to the
        // right.
        const double cross = (p.x[k] - p.x[i]) * (py - p.y[i]) - (px - p.x[i]) * (p.y[k] - p.y[i]);
        // One end is compared with <= and the other with >, so a vertex level with the point is
        // not counted twice and a horizontal edge not at all. For the unit square about (0.5, 0.5)
        // only the side x = 1 counts, giving 1; reversed it gives -1.
        if (p.y[i] <= py && p.y[k] > py && cross > 0) {
            ++w;
        } else if (p.y[i] > py && p.y[k] <= py && cross < 0) {
            --w;
        }
    }
    return w;
}

double distanceToEdges(const Poly& p, double px, double py) {
    double best = INFINITY;
    for (int i = 0; i < p.n(); ++i) {
        const int k = (i + 1) % p.n();
        const double dx = p.x[k] - p.x[i], dy = p.y[k] - p.y[i];
        // Position of the point's projection along the edge, 0 at i and 1 at k. Neighbouring
        // vertices must differ, or this divides zero by zero.
        double t = ((px - p.x[i]) * dx + (py - p.y[i]) * dy) / (dx * dx + dy * dy);
        // Beyond an end the nearest place is the vertex: from (2, 0) to the edge (0, 0)-(1, 0), t
        // = 2 becomes 1 and the distance is 1.
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(px - p.x[i] - t * dx, py - p.y[i] - t * dy));
    }
    return best;
}

// Rotated by `angle` about the origin, then shifted by (sx, sy).
Poly moved(const Poly& p, double angle, double sx, double sy, double& cx, double& cy) {
    Poly out;
    const double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < p.n(); ++i) {
        out.x.push_back(c * p.x[i] - s * p.y[i] + sx);
        out.y.push_back(s * p.x[i] + c * p.y[i] + sy);
    }
    // Copies of the old centroid, because cx is overwritten before cy is computed from it.
    const double x = cx, y = cy;
    cx = c * x - s * y + sx;
    cy = s * x + c * y + sy;
    return out;
}

// Centred on the origin with vertices at rising angles, so its centroid is (0, 0) and its area
// positive.
Poly regular(int n, double radius) {
    Poly p;
    for (int i = 0; i < n; ++i) {
        p.x.push_back(radius * std::cos(2 * M_PI * i / n));
        p.y.push_back(radius * std::sin(2 * M_PI * i / n));
    }
    return p;
}

// The scale sets a floor for the tolerance, as a centroid near 0 still carries the rounding of
// large coordinates: with vertices at 1e5 an error of 1e-4 passes. A scale of 0 makes the check
// purely relative.
void expectRelative(double got, double want, double scale, const std::string& what) {
    EXPECT_LE(std::fabs(got - want), 1e-9 * std::max(std::fabs(want), scale)) << what;
}

TEST(PolygonMeasures, RotatedAndShiftedPolygonsKeepTheirMeasures) {
    std::mt19937 rng(4511);
    std::uniform_real_distribution<double> angle(0, 2 * M_PI), shift(-1e5, 1e5);
    std::uniform_int_distribution<int> sides(3, 999);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 60; ++round) {
        Poly base;
        double area = 0, cx = 0, cy = 0;
        const int pick = round % 4;
        if (pick == 0) {
            base = square(), area = 1, cx = 0.5, cy = 0.5;
        } else if (pick == 1) {
            base = triangle(), area = 6, cx = 4.0 / 3.0, cy = 1;
        } else if (pick == 2) {
            base = lhexagon(), area = 3, cx = 5.0 / 6.0, cy = 5.0 / 6.0;
        } else {
            const int n = sides(rng);
            const double r = 1 + 100 * unit(rng);
            base = regular(n, r);
            // n triangles from the centre, each r * r * sin(2 pi / n) / 2; n = 4 and r = 1 give 2.
            area = 0.5 * n * r * r * std::sin(2 * M_PI / n);
        }
        const bool reverse = unit(rng) < 0.5;
        const Poly p0 = reverse ? reversed(base) : base;
        // Also moves cx and cy to where the centroid must now be. The order in which the arguments
        // draw from rng is unspecified in C++, but the checks hold for any draw.
        const Poly p = moved(p0, angle(rng), shift(rng), shift(rng), cx, cy);
        const std::string what = "round " + std::to_string(round) + " n " + std::to_string(p.n());
        double scale = 0;
        for (int i = 0; i < p.n(); ++i) {
            scale = std::max({scale, std::fabs(p.x[i]), std::fabs(p.y[i])});
        }
        expectRelative(PolygonArea(p.n(), p.x.data(), p.y.data()), reverse ? -area : area, 0,
                       what + " area");
        expectRelative(PolygonCentroidX(p.n(), p.x.data(), p.y.data()), cx, scale, what + " cx");
        expectRelative(PolygonCentroidY(p.n(), p.x.data(), p.y.data()), cy, scale, what + " cy");

        // The inside test against the winding number, at points clear of the edges.
        double lox = p.x[0], hix = p.x[0], loy = p.y[0], hiy = p.y[0];
        for (int i = 0; i < p.n(); ++i) {
            lox = std::min(lox, p.x[i]), hix = std::max(hix, p.x[i]);
            loy = std::min(loy, p.y[i]), hiy = std::max(hiy, p.y[i]);
        }
        // Closer to an edge than this, rounding could make the two inside tests disagree, so such
        // probes are skipped.
        const double margin = 1e-6 * std::max(hix - lox, hiy - loy);
        for (int probe = 0; probe < 40; ++probe) {
            // Probes reach a tenth of the box beyond each side, so points outside the box are
            // tried too.
            const double px = lox - 0.1 * (hix - lox) + 1.2 * (hix - lox) * unit(rng);
            const double py = loy - 0.1 * (hiy - loy) + 1.2 * (hiy - loy) * unit(rng);
            if (distanceToEdges(p, px, py) < margin) {
                continue;
            }
            // Any non-zero winding counts as inside, since reversed polygons give -1. Even-odd and
            // winding agree because none of these outlines crosses itself.
            EXPECT_EQ(PointWithinPolygon(p.n(), 0, p.x.data(), p.y.data(), px, py),
                      windingNumber(p, px, py) != 0 ? 1 : 0)
                << what << " at " << px << ", " << py;
        }
    }
}

} // namespace
