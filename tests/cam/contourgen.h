// The generated contours of the offset property tests: star-shaped closed contours of lines and
// arcs (edges over four tool diameters, corners of 60 to 300 degrees), their outline as a polygon,
// and the distance of a point from a line or arc.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "tests/cam/camfixture.h"

namespace camtest {

constexpr double R = 900.0; // the tool radius of the default tool, rounded

struct P {
    double x, y;
};

inline double dist(P a, P b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

inline double toSegment(P p, const ObjectRecord& s) {
    if (s.objtype == ObjCircle) {
        const double a = std::atan2(p.y - s.y3, p.x - s.x3) * 180.0 / Pi * 3600.0;
        for (int k = -2; k <= 2; ++k) {
            const double v = a + k * 1296000.0;
            if (v >= s.angle1 && v <= s.angle2) {
                return std::fabs(std::hypot(p.x - s.x3, p.y - s.y3) - s.radius);
            }
        }
        return std::min(dist(p, P{double(s.x1), double(s.y1)}),
                        dist(p, P{double(s.x2), double(s.y2)}));
    }
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    double t = ((p.x - s.x1) * dx + (p.y - s.y1) * dy) / (dx * dx + dy * dy);
    t = std::max(0.0, std::min(1.0, t));
    return dist(p, P{s.x1 + t * dx, s.y1 + t * dy});
}

// The corners of a star about (100000, 100000): 3 to 7, each at a jittered even angle and a
// distance from `least` to `most`.
inline std::vector<P> starCorners(std::mt19937& rng, double least, double most) {
    std::uniform_int_distribution<int> count(3, 7);
    std::uniform_real_distribution<double> radius(least, most);
    std::uniform_real_distribution<double> jitter(-0.25, 0.25);
    const int n = count(rng);
    std::vector<P> v;
    for (int k = 0; k < n; ++k) {
        const double a = (k + jitter(rng)) * 2.0 * Pi / n;
        const double r = radius(rng);
        v.push_back(P{std::round(100000 + r * std::cos(a)), std::round(100000 + r * std::sin(a))});
    }
    return v;
}

// A star-shaped polygon about (100000, 100000), some of its edges bowed into arcs; empty when the
// draw falls outside the domain (an edge under four tool diameters, a corner outside 60 to 300
// degrees).
inline std::vector<ObjectRecord> contour(std::mt19937& rng, bool arcs) {
    const std::vector<P> v = starCorners(rng, 30000.0, 45000.0);
    const int n = int(v.size());
    std::vector<ObjectRecord> out;
    std::uniform_int_distribution<int> bow(0, 2);
    for (int k = 0; k < n; ++k) {
        const P a = v[size_t(k)], b = v[size_t((k + 1) % n)];
        const double len = dist(a, b);
        if (len < 4 * R * 2) {
            return {};
        }
        const int kind = arcs ? bow(rng) : 0;
        if (kind == 0) {
            out.push_back(line(int32_t(a.x), int32_t(a.y), int32_t(b.x), int32_t(b.y)));
            continue;
        }
        // An arc through a and b of radius 1.5 chords, running from a to b with growing angles
        // in less than half a turn: it bows out of or into the polygon as the order of its
        // vertices turns.
        const double rr = 1.5 * len;
        const P m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const double h = std::sqrt(rr * rr - len * len / 4);
        const P n1{-(b.y - a.y) / len, (b.x - a.x) / len};
        const P c1{m.x + h * n1.x, m.y + h * n1.y}, c2{m.x - h * n1.x, m.y - h * n1.y};
        // The one of the two centres from which a to b runs with growing angle in less than
        // half a turn.
        for (P c : {c1, c2}) {
            const double a1 = std::atan2(a.y - c.y, a.x - c.x),
                         a2 = std::atan2(b.y - c.y, b.x - c.x);
            double sweep = a2 - a1;
            while (sweep < 0) {
                sweep += 2 * Pi;
            }
            if (sweep < Pi) {
                ObjectRecord r = EmptyObjectRecord;
                r.objtype = ObjCircle;
                r.x3 = int32_t(std::lround(c.x));
                r.y3 = int32_t(std::lround(c.y));
                r.radius = int32_t(std::lround(rr));
                r.angle1 = int32_t(std::lround(a1 * 180 / Pi * 3600));
                r.angle2 = r.angle1 + int32_t(std::lround(sweep * 180 / Pi * 3600));
                r.x1 = int32_t(a.x);
                r.y1 = int32_t(a.y);
                r.x2 = int32_t(b.x);
                r.y2 = int32_t(b.y);
                // The rounded centre puts the ends within a unit of the circle.
                out.push_back(r);
                break;
            }
        }
    }
    // Corners between 60 and 300 degrees.
    for (size_t k = 0; k < out.size(); ++k) {
        const ObjectRecord& s = out[k];
        const ObjectRecord& t = out[(k + 1) % out.size()];
        auto dirEnd = [](const ObjectRecord& r) {
            if (r.objtype == ObjCircle) {
                const double a = r.angle2 / 3600.0 * Pi / 180;
                return std::atan2(std::cos(a), -std::sin(a));
            }
            return std::atan2(double(r.y2 - r.y1), double(r.x2 - r.x1));
        };
        auto dirStart = [](const ObjectRecord& r) {
            if (r.objtype == ObjCircle) {
                const double a = r.angle1 / 3600.0 * Pi / 180;
                return std::atan2(std::cos(a), -std::sin(a));
            }
            return std::atan2(double(r.y2 - r.y1), double(r.x2 - r.x1));
        };
        double turn = dirStart(t) - dirEnd(s);
        while (turn > Pi) {
            turn -= 2 * Pi;
        }
        while (turn < -Pi) {
            turn += 2 * Pi;
        }
        if (std::fabs(turn) > 2 * Pi / 3 || std::fabs(turn) < 0.05) {
            return {};
        }
    }
    return out;
}

template <class Point> bool insidePolygon(const std::vector<Point>& poly, Point p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x <
                (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
            in = !in;
        }
    }
    return in;
}

inline std::vector<P> outline(const std::vector<ObjectRecord>& c) {
    std::vector<P> out;
    for (const ObjectRecord& s : c) {
        if (s.objtype == ObjCircle) {
            for (int k = 0; k < 32; ++k) {
                const double a =
                    (s.angle1 + double(s.angle2 - s.angle1) * k / 32.0) / 3600.0 * Pi / 180;
                out.push_back(P{s.x3 + s.radius * std::cos(a), s.y3 + s.radius * std::sin(a)});
            }
        } else {
            out.push_back(P{double(s.x1), double(s.y1)});
        }
    }
    return out;
}

// The middle of a line or arc and its normal there (an arc's pointing away from its centre).
inline void midAndNormal(const ObjectRecord& s, P& mid, P& normal) {
    if (s.objtype == ObjCircle) {
        const double a = (s.angle1 + s.angle2) / 2.0 / 3600.0 * Pi / 180;
        mid = P{s.x3 + s.radius * std::cos(a), s.y3 + s.radius * std::sin(a)};
        normal = P{std::cos(a), std::sin(a)};
    } else {
        const double len = dist(P{double(s.x1), double(s.y1)}, P{double(s.x2), double(s.y2)});
        mid = P{(s.x1 + s.x2) / 2.0, (s.y1 + s.y2) / 2.0};
        normal = P{-(s.y2 - s.y1) / len, (s.x2 - s.x1) / len};
    }
}

// A closed contour of lines and arcs taken the other way round, still from its first element:
// its lines turned, its arcs kept (an arc runs with growing angles either way).
inline void reverseContour(std::vector<ObjectRecord>& c) {
    std::reverse(c.begin(), c.end());
    std::rotate(c.begin(), c.begin() + 1, c.end());
    for (ObjectRecord& e : c) {
        if (e.objtype == ObjLine) {
            std::swap(e.x1, e.x2);
            std::swap(e.y1, e.y2);
        }
    }
}

// A click 100 units inside each element of a closed contour about (100000, 100000), beside the
// element's middle.
inline std::vector<P> insideClicks(const std::vector<ObjectRecord>& walls) {
    std::vector<P> clicks;
    for (const ObjectRecord& s : walls) {
        P mid{}, normal{};
        midAndNormal(s, mid, normal);
        const bool toward = (100000 - mid.x) * normal.x + (100000 - mid.y) * normal.y > 0;
        const double d = toward ? 100.0 : -100.0;
        clicks.push_back(P{mid.x + d * normal.x, mid.y + d * normal.y});
    }
    return clicks;
}

// The least distance from `walls` of the points of `o` sampled every 10 units.
inline double nearestToWalls(const ObjectRecord& o, const std::vector<ObjectRecord>& walls) {
    const double length = o.objtype == ObjCircle
                              ? double(o.radius) * (o.angle2 - o.angle1) / 3600.0 * Pi / 180
                              : dist(P{double(o.x1), double(o.y1)}, P{double(o.x2), double(o.y2)});
    const int steps = std::max(1, int(length / 10));
    double worst = 1e18;
    for (int t = 0; t <= steps; ++t) {
        P p{};
        if (o.objtype == ObjCircle) {
            const double a =
                (o.angle1 + double(o.angle2 - o.angle1) * t / steps) / 3600.0 * Pi / 180;
            p = P{o.x3 + o.radius * std::cos(a), o.y3 + o.radius * std::sin(a)};
        } else {
            p = P{o.x1 + double(o.x2 - o.x1) * t / steps, o.y1 + double(o.y2 - o.y1) * t / steps};
        }
        for (const ObjectRecord& e : walls) {
            worst = std::min(worst, toSegment(p, e));
        }
    }
    return worst;
}

} // namespace camtest
