// The polygon measures. Sums are taken about the first vertex, in extended precision: a polygon
// far from the origin keeps its area and centroid (the same values as the plain shoelace sums in
// exact arithmetic).
#include "render/polygon.h"

#include <algorithm>
#include <cmath>

int PointWithinPolygon(int n, int s, const double* x, const double* y, double px, double py) {
    if (n < 3 || x == nullptr || y == nullptr) {
        return 0;
    }
    int inside = 0;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const double xi = x[s + i], yi = y[s + i];
        const double xj = x[s + j], yj = y[s + j];
        if ((yi > py) != (yj > py) && px < xi + (xj - xi) * (py - yi) / (yj - yi)) {
            inside = !inside;
        }
    }
    return inside;
}

namespace {

struct Sums {
    long double area2 = 0; // twice the signed area
    long double mx = 0;    // 6 A times the centroid, about the first vertex
    long double my = 0;
};

Sums sumsOf(int n, const double* x, const double* y) {
    Sums out;
    const long double x0 = x[0], y0 = y[0];
    for (int i = 0; i < n; ++i) {
        const int k = i + 1 < n ? i + 1 : 0;
        const long double ax = x[i] - x0, ay = y[i] - y0;
        const long double bx = x[k] - x0, by = y[k] - y0;
        const long double cross = ax * by - bx * ay;
        out.area2 += cross;
        out.mx += cross * (ax + bx);
        out.my += cross * (ay + by);
    }
    return out;
}

// One coordinate of the centroid; `v` is the coordinate asked for, `w` the other one.
double centroid(int n, const double* v, const double* w, bool first) {
    if (n <= 0 || v == nullptr || w == nullptr) {
        return 0.0;
    }
    const double* x = first ? v : w;
    const double* y = first ? w : v;
    long double mean = 0;
    double lox = x[0], hix = x[0], loy = y[0], hiy = y[0];
    for (int i = 0; i < n; ++i) {
        mean += v[i];
        lox = std::min(lox, x[i]), hix = std::max(hix, x[i]);
        loy = std::min(loy, y[i]), hiy = std::max(hiy, y[i]);
    }
    mean /= n;
    if (n < 3) {
        return double(mean);
    }
    const Sums s = sumsOf(n, x, y);
    const long double extent = std::max<long double>(hix - lox, hiy - loy);
    const long double area = s.area2 / 2;
    if (!(std::fabs(area) > 1e-12L * extent * extent)) {
        return double(mean);
    }
    const long double moment = first ? s.mx : s.my;
    return double(v[0] + moment / (3 * s.area2));
}

} // namespace

double PolygonArea(int n, const double* x, const double* y) {
    if (n < 3 || x == nullptr || y == nullptr) {
        return 0.0;
    }
    return double(sumsOf(n, x, y).area2 / 2);
}

double PolygonCentroidX(int n, const double* x, const double* y) {
    return centroid(n, x, y, true);
}

double PolygonCentroidY(int n, const double* x, const double* y) {
    return centroid(n, y, x, false);
}
