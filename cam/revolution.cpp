#include "cam/revolution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <climits>
#include <set>
#include <unordered_map>

#include "cam/zigzagpocket.h"
#include "interaction/routing.h"
#include "model/unitconv.h"

namespace {

bool profileObject(const ObjectRecord& r) {
    return r.objtype == ObjLine || r.objtype == ObjCircle || r.objtype == ObjSpline ||
           r.objtype == ObjRotatedSpline;
}

bool near(TPoint a, TPoint b, int32_t tol) {
    return std::llabs(int64_t(a.x) - b.x) < tol && std::llabs(int64_t(a.y) - b.y) < tol;
}

} // namespace

int32_t RevolutionJoinTolerance(double drilldiameter, int32_t parabolastep) {
    const int32_t quarter = RoundHalfAway(std::min(0.25 * drilldiameter, 0.1) * 5669.29133858);
    return std::min(quarter, parabolastep);
}

namespace {

// Object ends in grid cells a join tolerance wide, so that the walk looks only at the objects
// whose ends can be near, and exact start points, for the lines that may already bridge a gap.
class EndIndex {
public:
    EndIndex(const std::vector<ObjectEnds>& ends, int32_t cell) : cell_(std::max(cell, 1)) {
        for (size_t i = 0; i < ends.size(); ++i) {
            add(cells_, key(ends[i].first), int32_t(i));
            if (key(ends[i].second) != key(ends[i].first)) {
                add(cells_, key(ends[i].second), int32_t(i));
            }
        }
    }
    // The objects with an end in the cells around p, in no particular order.
    template <typename F> void around(TPoint p, const F& f) const {
        const int64_t cx = floorDiv(p.x), cy = floorDiv(p.y);
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto found = cells_.find(pack(cx + dx, cy + dy));
                if (found != cells_.end()) {
                    for (int32_t i : found->second) {
                        f(i);
                    }
                }
            }
        }
    }

private:
    static void add(std::unordered_map<int64_t, std::vector<int32_t>>& m, int64_t k, int32_t i) {
        m[k].push_back(i);
    }
    int64_t floorDiv(int32_t v) const {
        const int64_t q = int64_t(v) / cell_;
        return (int64_t(v) % cell_ != 0 && v < 0) ? q - 1 : q;
    }
    static int64_t pack(int64_t cx, int64_t cy) {
        return int64_t((uint64_t(cx) << 32) ^ (uint64_t(cy) & 0xffffffffu));
    }
    int64_t key(TPoint p) const { return pack(floorDiv(p.x), floorDiv(p.y)); }
    int32_t cell_;
    std::unordered_map<int64_t, std::vector<int32_t>> cells_;
};

int64_t pointKey(TPoint p) {
    return int64_t((uint64_t(uint32_t(p.x)) << 32) | uint64_t(uint32_t(p.y)));
}

} // namespace

RevolutionChainResult WalkRevolutionChain(const ObjectRecord* objects, int32_t count,
                                          int32_t picked, int32_t jointol, double drilldiameter,
                                          double depthofcut) {
    RevolutionChainResult out;
    if (count <= 0 || picked < 0 || picked >= count) {
        return out;
    }
    out.marked.assign(size_t(count), false);
    auto record = [&](int32_t k) -> const ObjectRecord& {
        return k < count ? objects[k] : out.bridges[size_t(k - count)];
    };
    std::vector<ObjectEnds> ends(static_cast<size_t>(count));
    std::unordered_map<int64_t, std::vector<int32_t>> starts; // records by (x1, y1), in order
    for (int32_t i = 0; i < count; ++i) {
        ends[size_t(i)] = EndsOf(objects[i]);
        starts[pointKey(TPoint{objects[i].x1, objects[i].y1})].push_back(i);
    }
    const EndIndex index(ends, jointol);
    out.marked[size_t(picked)] = true;
    int32_t current = picked;
    // A scan runs over the objects in index order, going on from each object it takes; the walk
    // stops after a scan that takes nothing. The index gives the next object a scan reaches.
    int32_t from = 0;
    bool took = false;
    std::vector<int32_t> candidates;
    for (;;) {
        const ObjectEnds ce = ends[size_t(current)];
        candidates.clear();
        for (TPoint p : {ce.first, ce.second}) {
            index.around(p, [&](int32_t i) {
                if (i >= from && i != current && !out.marked[size_t(i)] &&
                    profileObject(objects[i])) {
                    candidates.push_back(i);
                }
            });
        }
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        int32_t next = -1;
        std::array<std::pair<TPoint, TPoint>, 4> pairs;
        bool exact = false;
        for (int32_t i : candidates) {
            const ObjectEnds ee = ends[size_t(i)];
            pairs = {std::pair{ce.first, ee.first}, std::pair{ce.first, ee.second},
                     std::pair{ce.second, ee.first}, std::pair{ce.second, ee.second}};
            bool anynear = false;
            exact = false;
            for (const auto& p : pairs) {
                anynear = anynear || near(p.first, p.second, jointol);
                exact = exact || SamePoint(p.first, p.second);
            }
            if (!anynear) {
                continue;
            }
            if (objects[i].depth <= -1.0) {
                out.keepoutmet = true;
                continue;
            }
            next = i;
            break;
        }
        // An object joined exactly goes before one that only a bridge would reach. Where the
        // profile has pieces shorter than the join tolerance (a small chamfer or fillet, a curve
        // imported as fine chords), the first near end in index order can lie past the next
        // piece: the walk would bridge over it, take it coming back and stop there, leaving the
        // rest of the profile out, and the bridges would lead the working lines astray.
        if (next >= 0 && !exact) {
            int64_t best = INT64_MAX;
            for (TPoint p : {ce.first, ce.second}) {
                index.around(p, [&](int32_t i) {
                    if (i == current || out.marked[size_t(i)] || !profileObject(objects[i]) ||
                        objects[i].depth <= -1.0) {
                        return;
                    }
                    const ObjectEnds ee = ends[size_t(i)];
                    if (!SamePoint(p, ee.first) && !SamePoint(p, ee.second)) {
                        return;
                    }
                    // In the scan's order: on from the scan's place, then from the start.
                    const int64_t order = i >= from ? int64_t(i) - from : int64_t(i) + count;
                    if (order < best) {
                        best = order;
                        next = i;
                    }
                });
            }
            if (best != INT64_MAX) {
                const ObjectEnds ee = ends[size_t(next)];
                pairs = {std::pair{ce.first, ee.first}, std::pair{ce.first, ee.second},
                         std::pair{ce.second, ee.first}, std::pair{ce.second, ee.second}};
                exact = true;
            }
        }
        if (next < 0) {
            if (!took) {
                break;
            }
            from = 0;
            took = false;
            continue;
        }
        const int32_t i = next;
        int32_t bridge = -1;
        for (const auto& p : pairs) {
            if (bridge >= 0 || !near(p.first, p.second, jointol)) {
                continue;
            }
            const auto found = starts.find(pointKey(p.first));
            if (found == starts.end()) {
                continue;
            }
            for (int32_t k : found->second) {
                const ObjectRecord& r = record(k);
                // A keep-out object is never part of the contour, not even across a gap.
                if (k != current && k != i && r.x2 == p.second.x && r.y2 == p.second.y &&
                    r.depth > -1.0) {
                    bridge = k;
                    break;
                }
            }
        }
        if (bridge >= 0) {
            out.marked[size_t(bridge)] = true;
        } else if (!exact) {
            for (const auto& p : pairs) {
                if (!near(p.first, p.second, jointol)) {
                    continue;
                }
                starts[pointKey(p.first)].push_back(count + int32_t(out.bridges.size()));
                out.bridges.push_back(
                    ZigZagLineRecord({p.first, p.second}, drilldiameter, depthofcut));
                out.marked.push_back(true);
            }
        }
        out.marked[size_t(i)] = true;
        current = i;
        from = i + 1;
        took = true;
    }
    return out;
}

// ---- working contour

namespace {

constexpr double Pi = 3.14159265359;

struct CurvePoint {
    double t;
    TPoint p;
};

// How far curve point m lies beyond the chord p0-p1 on the side away from the axis (larger y),
// measured across the chord: how deep the chord would cut into the part there. Across a steep
// chord a vertical measure would keep halving pieces that rounding to whole units cannot better.
// For a vertical chord either side counts.
double axisSideGap(TPoint p0, TPoint p1, double mx, double my) {
    const double dx = double(p1.x) - p0.x, dy = double(p1.y) - p0.y;
    const double len = std::hypot(dx, dy);
    if (len == 0.0) {
        return 0.0;
    }
    const double across = ((mx - p0.x) * -dy + (my - p0.y) * dx) / len;
    if (p0.x == p1.x) {
        return std::fabs(across);
    }
    return dx > 0 ? across : -across;
}

// Pieces of a curve given by `at` (parameter to drawing point) between the stepped parameters,
// each halved while its chord lies over half a unit on the axis side of the curve.
template <typename At>
bool curvePieces(const std::vector<CurvePoint>& steps, const At& at, int64_t maxlines,
                 std::vector<TPoint>& out) {
    out.clear();
    out.push_back(steps.front().p);
    struct Span {
        CurvePoint a, b;
        int depth;
    };
    for (size_t k = 1; k < steps.size(); ++k) {
        std::vector<Span> stack{{steps[k - 1], steps[k], 0}};
        while (!stack.empty()) {
            const Span s = stack.back();
            stack.pop_back();
            bool split = false;
            const bool room =
                std::llabs(int64_t(s.b.p.x) - s.a.p.x) + std::llabs(int64_t(s.b.p.y) - s.a.p.y) > 2;
            if (s.depth < 24 && room) {
                for (double f : {0.25, 0.5, 0.75}) {
                    double mx = 0, my = 0;
                    at(s.a.t + (s.b.t - s.a.t) * f, mx, my);
                    split = split || axisSideGap(s.a.p, s.b.p, mx, my) > 0.5;
                }
            }
            if (!split) {
                out.push_back(s.b.p);
                if (int64_t(out.size()) - 1 > maxlines) {
                    return false;
                }
                continue;
            }
            const double tm = 0.5 * (s.a.t + s.b.t);
            double mx = 0, my = 0;
            at(tm, mx, my);
            const CurvePoint m{tm, TPoint{RoundHalfAway(mx), RoundHalfAway(my)}};
            stack.push_back({m, s.b, s.depth + 1});
            stack.push_back({s.a, m, s.depth + 1});
        }
    }
    return true;
}

bool curveToPoints(const ObjectRecord& r, int32_t parabolastep, int64_t maxlines,
                   std::vector<TPoint>& out) {
    std::vector<CurvePoint> steps;
    const ObjectEnds ends = EndsOf(r);
    if (r.objtype == ObjCircle) {
        const double a1 = r.angle1 / 3600.0;
        double a2 = r.angle2 / 3600.0;
        if (a2 <= a1) {
            a2 += 360.0;
        }
        auto at = [&](double t, double& x, double& y) {
            x = r.x3 + r.radius * std::cos(t * Pi / 180.0);
            y = r.y3 + r.radius * std::sin(t * Pi / 180.0);
        };
        steps.push_back({a1, ends.first});
        for (double t = a1 + 15.0; t < a2; t += 15.0) {
            double x = 0, y = 0;
            at(t, x, y);
            steps.push_back({t, TPoint{RoundHalfAway(x), RoundHalfAway(y)}});
        }
        steps.push_back({a2, ends.second});
        return curvePieces(steps, at, maxlines, out);
    }
    const bool rotated = r.objtype == ObjRotatedSpline;
    const double phi = r.radius / 3600.0 * Pi / 180.0;
    const double c = std::cos(phi), sn = std::sin(phi);
    auto at = [&](double x, double& ox, double& oy) {
        const double y = r.coefa * x * x + r.coefb * x + r.coefc;
        ox = rotated ? x * c - y * sn + r.angle1 : x;
        oy = rotated ? x * sn + y * c + r.angle2 : y;
    };
    steps.push_back({double(r.x1), ends.first});
    if (parabolastep > 0) {
        const int64_t count = (int64_t(r.x2) - r.x1) / parabolastep;
        if (count > maxlines) {
            return false;
        }
        for (int64_t x = int64_t(r.x1) + parabolastep; x < r.x2; x += parabolastep) {
            double ox = 0, oy = 0;
            at(double(x), ox, oy);
            steps.push_back({double(x), TPoint{RoundHalfAway(ox), RoundHalfAway(oy)}});
        }
    }
    steps.push_back({double(r.x2), ends.second});
    return curvePieces(steps, at, maxlines, out);
}

double distance(double ax, double ay, TPoint b) {
    return std::hypot(ax - b.x, ay - b.y);
}

} // namespace

WorkingContour BuildWorkingContour(const ObjectRecord* objects, int32_t chainend,
                                   const std::vector<bool>& marked, int32_t picked, double clickx,
                                   double clicky, int32_t parabolastep, double drilldiameter,
                                   double depthofcut, int64_t maxlines) {
    WorkingContour w;
    std::vector<int32_t> copies;
    if (picked >= 0 && picked < chainend) {
        copies.push_back(picked);
    }
    for (int32_t i = 0; i < chainend && i < int32_t(marked.size()); ++i) {
        if (marked[size_t(i)] && i != picked) {
            copies.push_back(i);
        }
    }
    std::vector<int32_t> curves;
    for (int32_t i : copies) {
        const int32_t type = objects[i].objtype;
        if (type == ObjLine) {
            w.lines.push_back(objects[i]);
        } else if (type == ObjCircle || type == ObjSpline || type == ObjRotatedSpline) {
            curves.push_back(i);
        }
    }
    std::vector<TPoint> points;
    for (int32_t i : curves) {
        const int64_t room = maxlines - int64_t(w.lines.size());
        if (!curveToPoints(objects[i], parabolastep, room, points)) {
            w.toolong = true;
        }
        for (size_t k = 1; k < points.size() && !w.toolong; ++k) {
            w.lines.push_back(
                ZigZagLineRecord({points[k - 1], points[k]}, drilldiameter, depthofcut));
        }
        if (w.toolong || int64_t(w.lines.size()) > maxlines) {
            w.toolong = true;
            w.lines.clear();
            return w;
        }
    }
    if (w.lines.empty()) {
        return w;
    }
    // The extreme ends: strict comparisons, x1 before x2, the first line wins a tie.
    int32_t minx = w.lines[0].x1, maxx = w.lines[0].x1;
    size_t minline = 0, maxline = 0;
    for (size_t i = 0; i < w.lines.size(); ++i) {
        for (int32_t x : {w.lines[i].x1, w.lines[i].x2}) {
            if (x < minx) {
                minx = x;
                minline = i;
            }
            if (x > maxx) {
                maxx = x;
                maxline = i;
            }
        }
    }
    const ObjectRecord& mx = w.lines[maxline];
    const ObjectRecord& mn = w.lines[minline];
    const TPoint maxend = mx.x2 <= mx.x1 ? TPoint{mx.x1, mx.y1} : TPoint{mx.x2, mx.y2};
    const TPoint minend = mn.x1 >= mn.x2 ? TPoint{mn.x2, mn.y2} : TPoint{mn.x1, mn.y1};
    w.startatminx = distance(clickx, clicky, minend) < distance(clickx, clicky, maxend);
    w.startobj = int32_t(w.startatminx ? minline : maxline);
    // The path of lines joined end to end (exactly) from the start line, always on from the end
    // not yet joined: where several lines meet (a zero-length line, a branch) the walk does not
    // turn back into one already passed.
    w.connected.assign(w.lines.size(), false);
    w.connected[size_t(w.startobj)] = true;
    const TPoint startend = w.startatminx ? minend : maxend;
    const ObjectRecord& first = w.lines[size_t(w.startobj)];
    TPoint tip = SamePoint(TPoint{first.x1, first.y1}, startend) ? TPoint{first.x2, first.y2}
                                                                 : TPoint{first.x1, first.y1};
    // Scans in index order, each going on from the line it takes, until a scan takes nothing; the
    // lines by their ends give the next line a scan reaches without a pass over all of them.
    std::unordered_map<int64_t, std::vector<size_t>> byend;
    for (size_t i = 0; i < w.lines.size(); ++i) {
        const ObjectRecord& b = w.lines[i];
        byend[pointKey(TPoint{b.x1, b.y1})].push_back(i);
        if (!SamePoint(TPoint{b.x1, b.y1}, TPoint{b.x2, b.y2})) {
            byend[pointKey(TPoint{b.x2, b.y2})].push_back(i);
        }
    }
    // The lines on the path by their two ends, in either order.
    auto segmentKey = [](TPoint a, TPoint b) {
        const int64_t ka = pointKey(a), kb = pointKey(b);
        return std::pair<int64_t, int64_t>{std::min(ka, kb), std::max(ka, kb)};
    };
    std::set<std::pair<int64_t, int64_t>> passed{
        segmentKey(TPoint{first.x1, first.y1}, TPoint{first.x2, first.y2})};
    auto walk = [&](TPoint tip) {
        size_t from = 0;
        bool took = false;
        for (;;) {
            size_t next = w.lines.size();
            const auto found = byend.find(pointKey(tip));
            if (found != byend.end()) {
                for (size_t i : found->second) {
                    if (i >= from && i < next && !w.connected[i]) {
                        next = i;
                    }
                }
            }
            if (next == w.lines.size()) {
                if (!took) {
                    break;
                }
                from = 0;
                took = false;
                continue;
            }
            const ObjectRecord& b = w.lines[next];
            const TPoint b1{b.x1, b.y1}, b2{b.x2, b.y2};
            w.connected[next] = true;
            // A line drawn over one already on the path (either way round, or the first run's
            // working line under a second run) adds nothing: going back along it would end the
            // path there and leave the rest of the part unroughed.
            if (!passed.insert(segmentKey(b1, b2)).second) {
                from = next + 1;
                took = true;
                continue;
            }
            tip = SamePoint(b1, tip) ? b2 : b1;
            from = next + 1;
            took = true;
        }
    };
    walk(tip);
    // Where the extreme x lies inside the contour (a round nose, a parabola lying on its side),
    // the contour also runs back from the start end on its other side: without that side the
    // passes would cut through the nose as if it were not there.
    const auto atstart = byend.find(pointKey(startend));
    if (atstart != byend.end()) {
        for (size_t i : atstart->second) {
            const ObjectRecord& b = w.lines[i];
            const TPoint other =
                SamePoint(TPoint{b.x1, b.y1}, startend) ? TPoint{b.x2, b.y2} : TPoint{b.x1, b.y1};
            if (!w.connected[i] && (w.startatminx ? other.x > startend.x : other.x < startend.x)) {
                w.connected[i] = true;
                passed.insert(segmentKey(startend, other));
                walk(other);
                break;
            }
        }
    }
    return w;
}

bool ShiftContourObject(ObjectRecord& r, int32_t d) {
    auto moved = [d](int32_t v, int32_t& out) {
        const int64_t s = int64_t(v) + d;
        if (s < INT32_MIN || s > INT32_MAX) {
            return false;
        }
        out = int32_t(s);
        return true;
    };
    ObjectRecord m = r;
    bool ok = true;
    switch (r.objtype) {
    case ObjLine:
        ok = moved(r.y1, m.y1) && moved(r.y2, m.y2);
        break;
    case ObjCircle:
    case ObjSpline:
        ok = moved(r.y1, m.y1) && moved(r.y2, m.y2) && moved(r.y3, m.y3);
        if (r.objtype == ObjSpline) {
            m.coefc = r.coefc + d; // the same curve, moved: y = a x² + b x + c + d
        }
        break;
    case ObjRotatedSpline:
        ok = moved(r.angle2, m.angle2);
        break;
    default:
        return true;
    }
    if (ok) {
        r = m;
    }
    return ok;
}

bool RevolutionSettingsFromPage(double rough, double finish, double clearance, double count,
                                RevolutionSettings& out) {
    auto units = [](double cm, int32_t& v) {
        return std::isfinite(cm) && cm >= 0.0 && RoundHalfAwayChecked(cm * 5669.29133858, v);
    };
    RevolutionSettings s;
    if (!units(rough, s.roughstep) || !units(finish, s.finishstep) ||
        !units(clearance, s.outclearance) || !std::isfinite(count)) {
        return false;
    }
    s.finishflag = finish > 0.01 && count > 0.1;
    if (s.finishflag && !units(finish * count, s.finishallowance)) {
        return false;
    }
    out = s;
    return true;
}

// ---- roughing

PassEnvelope RevolutionEnvelope(const std::vector<ObjectRecord>& lines,
                                const std::vector<bool>& connected, bool startatminx) {
    PassEnvelope e;
    int32_t minx = 0, maxx = 0;
    for (size_t i = 0; i < lines.size() && i < connected.size(); ++i) {
        if (!connected[i]) {
            continue;
        }
        const ObjectRecord& r = lines[i];
        if (e.empty) {
            // From the first line, not from fixed limits that a large part would pass.
            minx = maxx = r.x1;
            e.miny = e.maxy = r.y1;
            e.empty = false;
        }
        minx = std::min({minx, r.x1, r.x2});
        maxx = std::max({maxx, r.x1, r.x2});
        e.miny = std::min({e.miny, r.y1, r.y2});
        e.maxy = std::max({e.maxy, r.y1, r.y2});
    }
    e.startx = startatminx ? minx : maxx;
    e.farx = startatminx ? maxx : minx;
    return e;
}

int64_t RevolutionLevelCount(int32_t maxy, int32_t miny, int32_t step) {
    const int64_t height = int64_t(maxy) - miny;
    if (height <= 0 || step < 1) {
        return 1;
    }
    return (height + step - 1) / step + 1;
}

std::vector<int32_t> RevolutionLevels(int32_t maxy, int32_t miny, int32_t step) {
    std::vector<int32_t> levels;
    const int64_t height = int64_t(maxy) - miny;
    int64_t offset = 0;
    int64_t passstep = step;
    while (height >= offset) {
        levels.push_back(int32_t(maxy - offset));
        if (height < offset + passstep) {
            passstep = height - offset;
        }
        if (passstep <= 0) {
            break;
        }
        offset += passstep;
    }
    return levels;
}

namespace {

struct Linear {
    double x0, y0, slope;
    double at(double x) const { return y0 + slope * (x - x0); }
};

// The least integer y at or above v (a small tolerance for the arithmetic), so that a rounded
// point never lies on the axis side of the contour.
int32_t upward(double v) {
    return int32_t(std::ceil(v - 1e-7));
}

} // namespace

void AppendPathCorner(std::vector<TPoint>& path, TPoint p) {
    if (!path.empty() && SamePoint(path.back(), p)) {
        return;
    }
    // Merge a straight run: drop the middle point when it lies on the segment of its neighbours.
    if (path.size() >= 2) {
        const TPoint a = path[path.size() - 2];
        const TPoint b = path.back();
        const int64_t cross = (int64_t(b.x) - a.x) * (int64_t(p.y) - a.y) -
                              (int64_t(b.y) - a.y) * (int64_t(p.x) - a.x);
        const int64_t dot = (int64_t(b.x) - a.x) * (int64_t(p.x) - b.x) +
                            (int64_t(b.y) - a.y) * (int64_t(p.y) - b.y);
        if (cross == 0 && dot > 0) {
            path.back() = p;
            return;
        }
    }
    path.push_back(p);
}

std::vector<TPoint> RoughingPassPath(const std::vector<ObjectRecord>& lines,
                                     const std::vector<bool>& connected, int32_t startx,
                                     int32_t farx, int32_t level) {
    const int32_t lo = std::min(startx, farx);
    const int32_t hi = std::max(startx, farx);
    std::vector<const ObjectRecord*> sloped;
    std::vector<const ObjectRecord*> vertical;
    std::vector<int32_t> xs{lo, hi};
    for (size_t i = 0; i < lines.size() && i < connected.size(); ++i) {
        if (!connected[i]) {
            continue;
        }
        const ObjectRecord& r = lines[i];
        (r.x1 == r.x2 ? vertical : sloped).push_back(&r);
        for (int32_t x : {r.x1, r.x2}) {
            if (x > lo && x < hi) {
                xs.push_back(x);
            }
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    std::vector<TPoint> path;
    // The contour's highest y at x over the sloped lines spanning [xa, xb] and the level.
    std::vector<Linear> active;
    auto envelopeAt = [&](double x) {
        double y = level;
        for (const Linear& f : active) {
            y = std::max(y, f.at(x));
        }
        return y;
    };
    // The faces by x, to find those standing at a breakpoint.
    std::sort(vertical.begin(), vertical.end(),
              [](const ObjectRecord* a, const ObjectRecord* b) { return a->x1 < b->x1; });
    auto verticalTop = [&](int32_t x) {
        double top = level;
        auto v = std::lower_bound(vertical.begin(), vertical.end(), x,
                                  [](const ObjectRecord* r, int32_t at) { return r->x1 < at; });
        for (; v != vertical.end() && (*v)->x1 == x; ++v) {
            top = std::max(top, double(std::max((*v)->y1, (*v)->y2)));
        }
        return top;
    };
    // A sweep over the breakpoints: every sloped line ends at breakpoints, so over each interval
    // it spans the whole of it or none; lines join by their least x and leave past their greatest.
    auto leastX = [](const ObjectRecord* r) { return std::min(r->x1, r->x2); };
    auto greatestX = [](const ObjectRecord* r) { return std::max(r->x1, r->x2); };
    std::stable_sort(
        sloped.begin(), sloped.end(),
        [&](const ObjectRecord* a, const ObjectRecord* b) { return leastX(a) < leastX(b); });
    std::vector<int32_t> activeEnd; // the greatest x of each active line
    size_t joining = 0;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
        const int32_t xa = xs[k], xb = xs[k + 1];
        size_t kept = 0;
        for (size_t a = 0; a < active.size(); ++a) {
            if (activeEnd[a] >= xb) {
                active[kept] = active[a];
                activeEnd[kept++] = activeEnd[a];
            }
        }
        active.resize(kept);
        activeEnd.resize(kept);
        for (; joining < sloped.size() && leastX(sloped[joining]) <= xa; ++joining) {
            const ObjectRecord* r = sloped[joining];
            if (greatestX(r) >= xb) {
                active.push_back(
                    Linear{double(r->x1), double(r->y1),
                           double(int64_t(r->y2) - r->y1) / double(int64_t(r->x2) - r->x1)});
                activeEnd.push_back(greatestX(r));
            }
        }
        // Every place where two of the functions cross: the envelope's corners are among them.
        std::vector<int32_t> corners;
        std::vector<Linear> all = active;
        all.push_back(Linear{0.0, double(level), 0.0});
        for (size_t a = 0; a < all.size(); ++a) {
            for (size_t b = a + 1; b < all.size(); ++b) {
                const double ds = all[a].slope - all[b].slope;
                if (std::fabs(ds) < 1e-12) {
                    continue;
                }
                const double x = (all[b].at(0.0) - all[a].at(0.0)) / ds;
                if (x > xa && x < xb) {
                    corners.push_back(RoundHalfAway(x));
                }
            }
        }
        std::sort(corners.begin(), corners.end());
        const double before = envelopeAt(xa);
        if (k == 0) {
            AppendPathCorner(path, TPoint{xa, upward(before)});
        } else {
            // At a breakpoint: up over a vertical face standing there, then on.
            const int32_t top = upward(std::max(verticalTop(xa), before));
            if (top > path.back().y) {
                AppendPathCorner(path, TPoint{xa, top});
            }
            AppendPathCorner(path, TPoint{xa, upward(before)});
        }
        for (int32_t x : corners) {
            if (x > xa && x < xb) {
                AppendPathCorner(path, TPoint{x, upward(envelopeAt(x))});
            }
        }
        AppendPathCorner(path, TPoint{xb, upward(envelopeAt(xb))});
    }
    if (xs.size() == 1) {
        AppendPathCorner(path, TPoint{lo, upward(double(level))});
    }
    if (startx > farx) {
        std::reverse(path.begin(), path.end());
    }
    return path;
}

ObjectRecord RevolutionPassPoint(int32_t x, int32_t y, double depthofcut) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjPoint;
    r.x1 = r.x2 = x;
    r.y1 = r.y2 = y;
    r.diameter = 0.05;
    r.depth = depthofcut;
    return r;
}

namespace {

// Whether the arc passes through angle `at` (1/3600 degree, within one turn).
bool arcPassesAngle(const ObjectRecord& arc, int64_t at) {
    const int64_t turn = 1296000;
    const int64_t lo = std::min<int64_t>(arc.angle1, arc.angle2);
    const int64_t hi = std::max<int64_t>(arc.angle1, arc.angle2);
    if (hi - lo >= turn) {
        return true;
    }
    int64_t k = at + ((lo - at) / turn) * turn;
    while (k < lo) {
        k += turn;
    }
    return k <= hi;
}

// The x range a line or curve covers and the greatest y it reaches, in machine units. Points are
// where the tool travels (the positioning points), not what stands on the bar.
bool objectReach(const ObjectRecord& o, double& lox, double& hix, double& top) {
    switch (o.objtype) {
    case ObjLine:
        lox = std::min(o.x1, o.x2), hix = std::max(o.x1, o.x2);
        top = std::max(o.y1, o.y2);
        return true;
    case ObjCircle:
        lox = double(o.x3) - o.radius, hix = double(o.x3) + o.radius;
        top = arcPassesAngle(o, 324000) ? double(o.y3) + o.radius : std::max(o.y1, o.y2);
        return true;
    case ObjSpline: {
        lox = std::min(o.x1, o.x2), hix = std::max(o.x1, o.x2);
        top = std::max({o.y1, o.y2, o.y3});
        if (o.coefa != 0.0 && std::isfinite(o.coefa) && std::isfinite(o.coefb) &&
            std::isfinite(o.coefc)) {
            const double vx = -o.coefb / (2.0 * o.coefa);
            if (vx > lox && vx < hix) {
                top = std::max(top, (o.coefa * vx + o.coefb) * vx + o.coefc);
            }
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

int32_t RevolutionCrossingReach(const ObjectRecord* objects, int32_t count, int32_t a, int32_t b) {
    const double lo = std::min(a, b), hi = std::max(a, b);
    double reach = -INFINITY;
    for (int32_t i = 0; i < count; ++i) {
        double lox = 0, hix = 0, top = 0;
        if (objectReach(objects[i], lox, hix, top) && hix > lo && lox < hi) {
            reach = std::max(reach, top);
        }
    }
    if (!(reach > INT32_MIN)) {
        return INT32_MIN;
    }
    return int32_t(std::min<double>(std::ceil(reach), INT32_MAX));
}

std::vector<ObjectRecord> RevolutionLeadInPoints(TPoint from, TPoint approach, double depthofcut,
                                                 int32_t reach, int32_t clearance) {
    std::vector<ObjectRecord> out;
    if (from.x == approach.x) {
        return out;
    }
    int32_t high = std::max(from.y, approach.y);
    if (reach >= high) {
        high = int32_t(std::min<int64_t>(int64_t(reach) + std::max(clearance, 0), INT32_MAX));
    } else if (from.y == approach.y) {
        return out;
    }
    if (from.y < high) {
        out.push_back(RevolutionPassPoint(from.x, high, depthofcut));
    }
    if (approach.y < high) {
        out.push_back(RevolutionPassPoint(approach.x, high, depthofcut));
    }
    return out;
}

std::vector<ObjectRecord> RevolutionRoughing(const WorkingContour& contour,
                                             const RevolutionSettings& settings,
                                             double drilldiameter, double depthofcut,
                                             int64_t maxobjects, bool& fits, bool& toomany) {
    std::vector<ObjectRecord> out;
    fits = true;
    toomany = false;
    const PassEnvelope e =
        RevolutionEnvelope(contour.lines, contour.connected, contour.startatminx);
    if (e.empty) {
        return out;
    }
    const int64_t clear = int64_t(e.maxy) + settings.outclearance;
    if (clear > INT32_MAX) {
        fits = false;
        return out;
    }
    const int32_t clearance = int32_t(clear);
    const bool thin =
        settings.roughstep >= 1 || (settings.finishflag && settings.finishallowance >= 1);
    for (int32_t level : RevolutionLevels(e.maxy, e.miny, settings.roughstep)) {
        const std::vector<TPoint> path =
            RoughingPassPath(contour.lines, contour.connected, e.startx, e.farx, level);
        out.push_back(RevolutionPassPoint(e.startx, clearance, depthofcut));
        for (size_t k = 1; k < path.size(); ++k) {
            out.push_back(
                ZigZagLineRecord({path[k - 1], path[k]}, thin ? 0.05 : drilldiameter, depthofcut));
        }
        out.push_back(
            RevolutionPassPoint(path.empty() ? e.startx : path.back().x, clearance, depthofcut));
        if (int64_t(out.size()) > maxobjects) {
            toomany = true;
            out.clear();
            return out;
        }
    }
    return out;
}
