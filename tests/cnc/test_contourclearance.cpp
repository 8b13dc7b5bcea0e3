// Seeded closed parts (convex and concave corners, fillets tangent to their sides, bowed sides,
// small steps, far from the origin, in cm and inches, several tools) offset outside (holes
// inside) by Ctrl+O and a click beside each element, routed by Machine > Rout Automatically and a
// click, and exported for milling. rs274 runs the G-code; the tool swept along every feed move
// below the surface must keep out of the part (Clipper as the oracle, the distance to the exact
// outline as the measure), and no rapid moves below the surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Pocket.h"
#include "model/objectstore.h"
#include "model/compute.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/cam/contourgen.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/jobfixture.h"
#include "tests/interaction/sessionsteps.h"
#include "vcl/seam.h"

#ifdef MIVELTA_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

namespace {

constexpr double Pi = 3.14159265359;
constexpr double Tau = 2.0 * 3.14159265358979323846;

struct Pt {
    double x, y;
};

Pt operator+(Pt a, Pt b) {
    return Pt{a.x + b.x, a.y + b.y};
}
Pt operator-(Pt a, Pt b) {
    return Pt{a.x - b.x, a.y - b.y};
}
Pt operator*(double k, Pt a) {
    return Pt{k * a.x, k * a.y};
}
double norm(Pt a) {
    return std::hypot(a.x, a.y);
}
double cross(Pt a, Pt b) {
    return a.x * b.y - a.y * b.x;
}
double dot(Pt a, Pt b) {
    return a.x * b.x + a.y * b.y;
}

int32_t rnd(double v) {
    return RoundHalfAway(v);
}

// An arc about c of radius r from angle a1 to a2 (1/3600 degree, a1 < a2), its ends computed
// from its angles and rounded as the store holds them.
ObjectRecord arcRecord(Pt c, double r, int32_t a1, int32_t a2) {
    ObjectRecord a = EmptyObjectRecord;
    a.objtype = ObjCircle;
    a.x3 = rnd(c.x);
    a.y3 = rnd(c.y);
    a.radius = rnd(r);
    a.angle1 = a1;
    a.angle2 = a2;
    const double k = Pi / 180.0 / 3600.0;
    a.x1 = rnd(a.x3 + a.radius * std::cos(a1 * k));
    a.y1 = rnd(a.y3 + a.radius * std::sin(a1 * k));
    a.x2 = rnd(a.x3 + a.radius * std::cos(a2 * k));
    a.y2 = rnd(a.y3 + a.radius * std::sin(a2 * k));
    return a;
}

ObjectRecord lineRecord(Pt a, Pt b) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = rnd(a.x);
    r.y1 = rnd(a.y);
    r.x2 = rnd(b.x);
    r.y2 = rnd(b.y);
    return r;
}

// The arc about c from point p to point q the short way (under half a turn), as stored: running
// with growing angles, so from q to p when that is the short way.
ObjectRecord shortArc(Pt c, double r, Pt p, Pt q) {
    const double ap = std::atan2(p.y - c.y, p.x - c.x), aq = std::atan2(q.y - c.y, q.x - c.x);
    double sweep = std::remainder(aq - ap, Tau);
    const double from = sweep > 0 ? ap : aq;
    sweep = std::fabs(sweep);
    const int32_t a1 = rnd(from * 180.0 / Pi * 3600.0);
    const int32_t a2 = a1 + std::max(1, rnd(sweep * 180.0 / Pi * 3600.0));
    return arcRecord(c, r, a1, a2);
}

Pt startOf(const ObjectRecord& r) {
    return Pt{double(r.x1), double(r.y1)};
}
Pt endOf(const ObjectRecord& r) {
    return Pt{double(r.x2), double(r.y2)};
}

// The points of an element every `step` units (at least `least` pieces), from its first to its
// second stored end; an arc through its circle, its stored ends first and last.
std::vector<Pt> along(const ObjectRecord& e, double step, int least = 1) {
    std::vector<Pt> pts;
    if (e.objtype == ObjCircle) {
        const double a1 = e.angle1 / 3600.0 * Pi / 180, a2 = e.angle2 / 3600.0 * Pi / 180;
        const int n = std::max(least, int(std::ceil(e.radius * (a2 - a1) / step)));
        pts.push_back(startOf(e));
        for (int k = 1; k < n; ++k) {
            const double a = a1 + (a2 - a1) * k / n;
            pts.push_back(Pt{e.x3 + e.radius * std::cos(a), e.y3 + e.radius * std::sin(a)});
        }
        pts.push_back(endOf(e));
    } else {
        const int n = std::max(least, int(std::ceil(norm(endOf(e) - startOf(e)) / step)));
        for (int k = 0; k <= n; ++k) {
            pts.push_back(startOf(e) + (double(k) / n) * (endOf(e) - startOf(e)));
        }
    }
    return pts;
}

// Distance from p to an element (an arc by its angular range, its stored ends as ends).
double distTo(Pt p, const ObjectRecord& e) {
    if (e.objtype == ObjCircle) {
        const double a = std::atan2(p.y - e.y3, p.x - e.x3) * 180.0 / Pi * 3600.0;
        for (int k = -2; k <= 2; ++k) {
            const double v = a + k * 1296000.0;
            if (v >= e.angle1 && v <= e.angle2) {
                return std::fabs(std::hypot(p.x - e.x3, p.y - e.y3) - e.radius);
            }
        }
        return std::min(norm(p - startOf(e)), norm(p - endOf(e)));
    }
    const Pt a = startOf(e), d = endOf(e) - a;
    const double len2 = dot(d, d);
    double t = len2 > 0 ? dot(p - a, d) / len2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    return norm(p - (a + t * d));
}

// A closed outline as a polygon of fine chords, in the order of its elements (each element taken
// from the end that meets the point reached).
std::vector<Pt> outlineOf(const std::vector<ObjectRecord>& walls, double step) {
    std::vector<Pt> poly;
    Pt at = startOf(walls[0]);
    {
        // Start at the end of the first element not shared with the second.
        const ObjectRecord& a = walls[0];
        const ObjectRecord& b = walls[1];
        auto same = [](Pt p, Pt q) { return p.x == q.x && p.y == q.y; };
        if (same(startOf(a), startOf(b)) || same(startOf(a), endOf(b))) {
            at = endOf(a);
        }
    }
    for (const ObjectRecord& e : walls) {
        std::vector<Pt> pts = along(e, step, 8);
        if (norm(pts.front() - at) > norm(pts.back() - at)) {
            std::reverse(pts.begin(), pts.end());
        }
        poly.insert(poly.end(), pts.begin(), pts.end() - 1);
        at = pts.back();
    }
    return poly;
}

bool segmentsCross(Pt a, Pt b, Pt c, Pt d) {
    const double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
    const double d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
           d4 != 0;
}

bool simple(const std::vector<Pt>& poly) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue;
            }
            if (segmentsCross(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n])) {
                return false;
            }
        }
    }
    return true;
}

// ---- the parts

struct PartCase {
    std::vector<ObjectRecord> walls;
    bool hole = false; // the tool runs inside; the material is outside the outline
    std::string what;
};

// A seeded closed part about `centre`: a star-shaped polygon of `n` corners (radii 40 % to 100 %
// of `size`, so convex and concave corners), some corners filleted (radius from a fifth of the
// tool radius to three tool radii, often near one), some sides bowed into arcs, some sides with a
// small step (under a tool diameter). Empty when the draw is not a simple outline.
PartCase makePart(std::mt19937& rng, Pt centre, double size, double r, bool hole) {
    auto uni = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    const int n = std::uniform_int_distribution<int>(3, 8)(rng);
    std::vector<Pt> v;
    for (int k = 0; k < n; ++k) {
        const double a = (k + uni(-0.3, 0.3)) * Tau / n;
        const double d = size * uni(0.4, 1.0);
        v.push_back(
            Pt{std::round(centre.x + d * std::cos(a)), std::round(centre.y + d * std::sin(a))});
    }
    std::string what = std::to_string(n) + " corners";
    // Corner fillets: tangent points at t from the corner along each side.
    std::vector<double> fillet(static_cast<size_t>(n), 0.0), tan(static_cast<size_t>(n), 0.0);
    for (int k = 0; k < n; ++k) {
        if (uni(0, 1) < 0.45) {
            const double pick = uni(0, 1);
            fillet[size_t(k)] = pick < 0.4 ? r * uni(0.85, 1.15) : r * uni(0.2, 3.0);
        }
        const Pt p = v[size_t((k + n - 1) % n)], q = v[size_t(k)], s = v[size_t((k + 1) % n)];
        const Pt u = (1.0 / norm(p - q)) * (p - q), w = (1.0 / norm(s - q)) * (s - q);
        const double theta = std::acos(std::max(-1.0, std::min(1.0, dot(u, w))));
        if (theta < 0.2 || theta > Pi - 0.05) {
            fillet[size_t(k)] = 0.0;
        }
        tan[size_t(k)] = fillet[size_t(k)] / std::tan(theta / 2);
    }
    for (int k = 0; k < n; ++k) {
        const double len = norm(v[size_t((k + 1) % n)] - v[size_t(k)]);
        if (tan[size_t(k)] + tan[size_t((k + 1) % n)] > 0.8 * len) {
            fillet[size_t(k)] = fillet[size_t((k + 1) % n)] = 0.0;
            tan[size_t(k)] = tan[size_t((k + 1) % n)] = 0.0;
        }
    }
    // Each corner's element: a fillet arc, or nothing (its two ends the corner itself).
    std::vector<Pt> in(static_cast<size_t>(n)), out(static_cast<size_t>(n));
    std::vector<ObjectRecord> corner(static_cast<size_t>(n), EmptyObjectRecord);
    int fillets = 0;
    for (int k = 0; k < n; ++k) {
        const Pt p = v[size_t((k + n - 1) % n)], q = v[size_t(k)], s = v[size_t((k + 1) % n)];
        if (fillet[size_t(k)] <= 0.0) {
            in[size_t(k)] = out[size_t(k)] = q;
            continue;
        }
        ++fillets;
        const Pt u = (1.0 / norm(p - q)) * (p - q), w = (1.0 / norm(s - q)) * (s - q);
        const Pt t1 = q + tan[size_t(k)] * u, t2 = q + tan[size_t(k)] * w;
        const Pt bis = (1.0 / norm(u + w)) * (u + w);
        const double theta = std::acos(dot(u, w));
        const Pt c = q + (fillet[size_t(k)] / std::sin(theta / 2)) * bis;
        const ObjectRecord a = shortArc(c, fillet[size_t(k)], t1, t2);
        corner[size_t(k)] = a;
        // Its stored ends: the one nearer t1 meets the side before.
        const bool firstIsIn = norm(startOf(a) - t1) < norm(endOf(a) - t1);
        in[size_t(k)] = firstIsIn ? startOf(a) : endOf(a);
        out[size_t(k)] = firstIsIn ? endOf(a) : startOf(a);
    }
    what += ", " + std::to_string(fillets) + " fillets";
    int bows = 0, steps = 0;
    std::vector<ObjectRecord> walls;
    for (int k = 0; k < n; ++k) {
        if (corner[size_t(k)].objtype == ObjCircle) {
            walls.push_back(corner[size_t(k)]);
        }
        const Pt a = Pt{double(rnd(out[size_t(k)].x)), double(rnd(out[size_t(k)].y))};
        const Pt b =
            Pt{double(rnd(in[size_t((k + 1) % n)].x)), double(rnd(in[size_t((k + 1) % n)].y))};
        const double len = norm(b - a);
        const double pick = uni(0, 1);
        const Pt dir = (1.0 / len) * (b - a), nrm = Pt{-dir.y, dir.x};
        if (pick < 0.25 && len > 6 * r) {
            // A side bowed into an arc through its ends, either way, radius 0.6 to 4 chords.
            ++bows;
            const double rr = len * uni(0.6, 4.0);
            const double h = std::sqrt(std::max(0.0, rr * rr - len * len / 4));
            const Pt m = 0.5 * (a + b);
            const Pt c = m + ((uni(0, 1) < 0.5 ? 1.0 : -1.0) * h) * nrm;
            ObjectRecord arc = shortArc(c, rr, a, b);
            // Its ends exactly the side's ends, as a three-point arc keeps the points clicked.
            const bool fromA = norm(startOf(arc) - a) < norm(startOf(arc) - b);
            arc.x1 = rnd(fromA ? a.x : b.x);
            arc.y1 = rnd(fromA ? a.y : b.y);
            arc.x2 = rnd(fromA ? b.x : a.x);
            arc.y2 = rnd(fromA ? b.y : a.y);
            walls.push_back(arc);
        } else if (pick < 0.45 && len > 8 * r) {
            // A small step across the side, under a tool diameter, either way.
            ++steps;
            const double at = uni(0.3, 0.7) * len;
            const double s = (uni(0, 1) < 0.5 ? 1.0 : -1.0) * r * uni(0.05, 1.9);
            const Pt m1 = Pt{std::round((a + at * dir).x), std::round((a + at * dir).y)};
            const Pt m2 = Pt{std::round((m1 + s * nrm).x), std::round((m1 + s * nrm).y)};
            walls.push_back(lineRecord(a, m1));
            walls.push_back(lineRecord(m1, m2));
            walls.push_back(lineRecord(m2, b));
        } else {
            walls.push_back(lineRecord(a, b));
        }
    }
    what += ", " + std::to_string(bows) + " bowed sides, " + std::to_string(steps) + " steps";
    for (const ObjectRecord& w : walls) {
        if (w.objtype == ObjLine && w.x1 == w.x2 && w.y1 == w.y2) {
            return {};
        }
    }
    if (!simple(outlineOf(walls, 200.0))) {
        return {};
    }
    PartCase c;
    c.walls = walls;
    c.hole = hole;
    c.what = what;
    return c;
}

// ---- the test

class ContourClearance : public jobtest::MillingJobTest {
protected:
    static void click(int x, int y) {
        f().MseMovedfunc(&f(), x - 1, y - 1);
        f().MseMovedfunc(&f(), x, y);
        f().MseDwnClkEventfunc(&f(), x, y);
    }
    // A click on machine point p: the view zoomed and moved so that p lies under pixel (400, 300).
    static void clickAt(Pt p, double zoom) {
        setView(zoom, p.x * unitconv.machtopix - 400.0 / zoom,
                p.y * unitconv.machtopix - 300.0 / zoom, 0, 0);
        click(400, 300);
    }
};

// The tool's centre along the feed moves below the work surface of an rs274 run, in machine
// units (the G-code's y is the drawing's): a path per move, arcs in chords of about 20 units.
std::vector<std::vector<Pt>> cutPaths(const gcodecheck::Rs274Run& run, double perunit) {
    std::vector<std::vector<Pt>> paths;
    Pt at{0, 0};
    double z = 0.0;
    for (const gcodecheck::Canon& c : run.calls) {
        const bool arc = c.name == "ARC_FEED";
        if (c.name != "STRAIGHT_TRAVERSE" && c.name != "STRAIGHT_FEED" && !arc) {
            continue;
        }
        const Pt to{c.num(0) * perunit, c.num(1) * perunit};
        const double tz = arc ? c.num(5) : c.num(2);
        if (c.name == "STRAIGHT_TRAVERSE") {
            // A rapid goes over the work, never through it.
            EXPECT_FALSE(tz < 0.0 || (z < 0.0 && norm(to - at) > 0.5))
                << "a rapid below the surface: " << c.line;
        } else if (z < 0.0 || tz < 0.0) {
            std::vector<Pt> path{at};
            if (arc) {
                const Pt cen{c.num(2) * perunit, c.num(3) * perunit};
                const double rad = norm(at - cen);
                const double a0 = std::atan2(at.y - cen.y, at.x - cen.x);
                double sweep = std::remainder(std::atan2(to.y - cen.y, to.x - cen.x) - a0, Tau);
                if (c.num(4) > 0 && sweep <= 1e-12) {
                    sweep += Tau;
                } else if (c.num(4) < 0 && sweep >= -1e-12) {
                    sweep -= Tau;
                }
                const int steps = std::max(4, int(std::fabs(sweep) * rad / 20.0));
                for (int k = 1; k < steps; ++k) {
                    const double a = a0 + sweep * k / steps;
                    path.push_back(cen + rad * Pt{std::cos(a), std::sin(a)});
                }
            }
            path.push_back(to);
            paths.push_back(path);
        }
        at = to;
        z = tz;
    }
    return paths;
}

// The outline's edges filed by the band of y they span, so that the crossing test of a sample
// (camtest::insidePolygon's, edge for edge) looks only at the edges of its band: an edge that
// crosses the sample's level spans it.
class OutlineBands {
public:
    explicit OutlineBands(const std::vector<Pt>& outline) : outline_(outline) {
        for (const Pt& q : outline) {
            lo_ = std::min(lo_, q.y);
            hi_ = std::max(hi_, q.y);
        }
        if (outline.empty() || !(hi_ > lo_)) {
            return;
        }
        bands_.resize(outline.size());
        height_ = (hi_ - lo_) / double(bands_.size());
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
            const double a = std::min(outline[i].y, outline[j].y);
            const double b = std::max(outline[i].y, outline[j].y);
            for (size_t k = band(a); k <= band(b); ++k) {
                bands_[k].push_back({i, j});
            }
        }
    }
    bool inside(Pt p) const {
        if (bands_.empty() || p.y < lo_ || p.y >= hi_) {
            return false;
        }
        bool in = false;
        for (const auto& [i, j] : bands_[band(p.y)]) {
            const Pt &a = outline_[i], &b = outline_[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                in = !in;
            }
        }
        return in;
    }

private:
    size_t band(double y) const {
        return std::min(bands_.size() - 1, size_t(std::max(0.0, std::floor((y - lo_) / height_))));
    }
    const std::vector<Pt>& outline_;
    double lo_ = INFINITY, hi_ = -INFINITY, height_ = 1.0;
    std::vector<std::vector<std::pair<size_t, size_t>>> bands_;
};

// How far the tool's edge reaches into the part along `paths` (machine units; negative: it keeps
// that much clear), from the distance of the centre, every 5 units, to the exact outline.
double deepestIncursion(const std::vector<std::vector<Pt>>& paths, const PartCase& part,
                        const std::vector<Pt>& outline, double r, std::string& where) {
    const OutlineBands bands(outline);
    double worst = -1e18;
    for (const std::vector<Pt>& path : paths) {
        for (size_t k = 0; k + 1 < path.size(); ++k) {
            const int steps = std::max(1, int(norm(path[k + 1] - path[k]) / 5.0));
            for (int s = 0; s <= steps; ++s) {
                const Pt p = path[k] + (double(s) / steps) * (path[k + 1] - path[k]);
                double d = 1e18;
                for (const ObjectRecord& w : part.walls) {
                    d = std::min(d, distTo(p, w));
                }
                const double in = (bands.inside(p) != part.hole) ? r + d : r - d;
                if (in > worst) {
                    worst = in;
                    where = std::to_string(p.x) + "," + std::to_string(p.y);
                }
            }
        }
    }
    return worst;
}

#ifdef MIVELTA_HAVE_CLIPPER
// The area the tool sweeps along `paths` inside the part shrunk by `slack` units (Clipper).
double sweptIntoPart(const std::vector<std::vector<Pt>>& paths, const PartCase& part,
                     const std::vector<Pt>& outline, double r, double slack) {
    using namespace ClipperLib;
    ClipperOffset tool(2.0, 0.25);
    for (const std::vector<Pt>& path : paths) {
        Path p;
        for (Pt q : path) {
            p.push_back(IntPoint(cInt(std::llround(q.x)), cInt(std::llround(q.y))));
        }
        tool.AddPath(p, jtRound, etOpenRound);
    }
    Paths swept;
    tool.Execute(swept, r);
    Path edge;
    for (Pt q : outline) {
        edge.push_back(IntPoint(cInt(std::llround(q.x)), cInt(std::llround(q.y))));
    }
    if (Orientation(edge)) {
        ReversePath(edge);
    }
    ClipperOffset grow(2.0, 0.25);
    grow.AddPath(edge, jtMiter, etClosedPolygon);
    Paths material;
    if (part.hole) {
        // Everything around the hole grown by the slack, within a frame far beyond the cuts.
        Paths hole;
        grow.Execute(hole, slack);
        IntRect box{};
        box.left = box.top = std::numeric_limits<cInt>::max();
        box.right = box.bottom = std::numeric_limits<cInt>::min();
        for (const IntPoint& q : edge) {
            box.left = std::min(box.left, q.X);
            box.right = std::max(box.right, q.X);
            box.top = std::min(box.top, q.Y);
            box.bottom = std::max(box.bottom, q.Y);
        }
        const cInt m = cInt(10 * r) + 1000;
        const Path frame{IntPoint(box.left - m, box.top - m), IntPoint(box.right + m, box.top - m),
                         IntPoint(box.right + m, box.bottom + m),
                         IntPoint(box.left - m, box.bottom + m)};
        Clipper cut;
        cut.AddPath(frame, ptSubject, true);
        cut.AddPaths(hole, ptClip, true);
        cut.Execute(ctDifference, material, pftNonZero, pftNonZero);
    } else {
        grow.Execute(material, -slack);
    }
    Clipper meet;
    meet.AddPaths(swept, ptSubject, true);
    meet.AddPaths(material, ptClip, true);
    Paths into;
    meet.Execute(ctIntersection, into, pftNonZero, pftNonZero);
    double area = 0.0;
    for (const Path& q : into) {
        area += std::fabs(Area(q));
    }
    return area;
}
#endif

// Seeded parts drawn kept out of routing, offset by Ctrl+O with a click beside each element on
// the waste side (zoomed in so that the click lies a few pixels from it), routed by Machine > Rout
// Automatically and a click on the last copy, exported. Where a click's copy is left with an end
// that no join reaches (a corner whose join failed, a chain that did not close round a small step
// or a tiny fillet), that end used to keep the tool radius from its neighbours less the joins'
// allowance (up to 100 units): such copies cut 28 to 84 units (0.05 to 0.15 mm) into the part.
TEST_F(ContourClearance, RoutedOffsetsOfSeededPartsKeepTheToolOutOfThePart) {
    SKIP_WITHOUT_RS274();
    showMainWindow();
    setMillingRates();
    f().zoriginsurface = 1;
    f().firstroutlocation = 3;
    f().routautowarningshown = true;
    f().routwindowhintshown = true;
    f().routadviceshown = true;
    f().depthwarningshown = true;
    // Refused clicks beep, and their boxes need no answer: what matters is the cut.
    seam().OnUnexpected = [](const std::string&) {};
    // The cases drawn from the seed that are run (a developer's longer hunt runs the first
    // MIVELTA_GOUGE_CASES of them): a part, a hole, a far part, a far hole whose bowed side's
    // copies stop short round a corner, and the ones whose free ends cut into a neighbour.
    const int hunt = sessionsteps::huntSetting("MIVELTA_GOUGE_CASES", 0);
    const std::vector<int> chosen = {1, 2, 3, 7, 24, 49, 51};
    const int last = hunt > 0 ? hunt - 1 : chosen.back();
    std::mt19937 rng(1);
    auto uni = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    const std::string dir = vcltest::tempDir();
    const double tools[] = {0.3175, 0.635, 0.1, 0.47625, 1.27, 0.05};
    int made = 0;
    for (int n = 0; made <= last && n < 2000; ++n) {
        const bool inches = n % 3 == 1;
        const double tool = tools[size_t(n) % 6];
        const double r = tool * 0.5 * jobtest::UnitsPerCm;
        const bool far = n % 4 == 3;
        const bool hole = n % 5 == 2;
        const Pt centre = far ? Pt{std::round(uni(2e6, 5e6)), std::round(uni(2e6, 5e6))}
                              : Pt{std::round(uni(80000, 150000)), std::round(uni(80000, 120000))};
        const double size = r * uni(hole ? 10.0 : 8.0, 40.0);
        const PartCase part = makePart(rng, centre, size, r, hole);
        if (part.walls.empty()) {
            continue;
        }
        ++made;
        if (hunt == 0 && std::find(chosen.begin(), chosen.end(), n) == chosen.end()) {
            continue;
        }
        if (inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        // A sheet large enough for the far parts: 10 m (or 400 in) square.
        f().workwidth = f().workheight = inches ? 400.0 : 1000.0;
        f().drilldiameter = tool;
        f().depthofcut = 0.4;
        f().duplicate = n % 2 == 0;
        const std::string what =
            "case " + std::to_string(n) + (inches ? " in" : " cm") + ", tool " +
            std::to_string(tool) + (hole ? " cm, hole: " : " cm: ") + part.what +
            (f().duplicate ? "" : ", DUPLICATE off") + (far ? ", far out" : "");
        SCOPED_TRACE(what);
        f().objnum = 0;
        f().tracecnt = 0;
        for (int32_t k = 0; k < 256; ++k) {
            RoutedFlagArray[k] = false;
            RoutIndexArray[k] = -1;
        }
        for (ObjectRecord w : part.walls) {
            w.depth = KeepOutDepth;
            w.diameter = tool;
            ObjectArray[f().objnum++] = w;
        }
        drawobject.Undo();
        const std::vector<Pt> outline = outlineOf(part.walls, 20.0);

        f().winchk = false;
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        for (const ObjectRecord& w : part.walls) {
            const std::vector<Pt> pts = along(w, 1e9, 2);
            const Pt tangent = (1.0 / norm(pts[2] - pts[0])) * (pts[2] - pts[0]);
            const Pt normal{-tangent.y, tangent.x};
            const double feature = std::min(r, norm(endOf(w) - startOf(w)));
            const double d = std::max(2.0, std::min(0.25 * feature, 0.2 * r));
            Pt p = pts[1] + d * normal;
            if (camtest::insidePolygon(outline, p) != hole) {
                p = pts[1] - d * normal;
            }
            double zoom = 1.0;
            while (zoom < 4096 && d * zoom * unitconv.machtopix < 2.0) {
                zoom *= 2;
            }
            clickAt(p, zoom);
        }
        WORD esc = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &esc);

        // The copies carry the depth of cut; a source whose copy was taken back stays kept out.
        int32_t lastcopy = f().objnum - 1;
        while (lastcopy >= 0 && ObjectArray[lastcopy].depth <= 0.0) {
            --lastcopy;
        }
        ASSERT_GE(lastcopy, 0) << "no copy made";
        const ObjectRecord copy = ObjectArray[lastcopy];
        f().Rout1->Click();
        clickAt(along(copy, 1e9, 2)[1], 64.0);
        Application->ProcessMessages();
        f().routprof = false;
        ASSERT_GT(f().tracecnt, 0);
        const std::string name = dir + "/part" + std::to_string(n);
        exportForMilling(name + ".rs", name + ".nc");
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(name + ".nc");
        ASSERT_TRUE(run.accepted) << run.errors;

        const std::vector<std::vector<Pt>> paths =
            cutPaths(run, inches ? 14400.0 : jobtest::UnitsPerCm / 10.0);
        ASSERT_FALSE(paths.empty());
        std::string where;
        const double in = deepestIncursion(paths, part, outline, r, where);
        // The copies' rounding and the words' four decimals in the interpreter's output.
        EXPECT_LE(in, 3.0) << "the tool's edge " << in << " units (" << in / 566.929
                           << " mm) into the part at " << where;
#ifdef MIVELTA_HAVE_CLIPPER
        EXPECT_EQ(sweptIntoPart(paths, part, outline, r, 3.0), 0.0)
            << "the swept tool meets the part shrunk by 3 units";
#endif
    }
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the swept tool was measured "
                    "against the outline only";
#endif
}

} // namespace
