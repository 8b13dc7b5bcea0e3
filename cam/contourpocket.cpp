// The contour pocket's collection, measures and pass walk. The collection and every round of the
// walk stop at their first scan that takes nothing: a later scan would meet the same objects in
// the same state, so the work stays quadratic in the contour's objects.
#include "cam/contourpocket.h"

#include "cam/windowoffset.h"
#include "model/compute.h"
#include "model/construct.h"
#include "model/unitconv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

bool within(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t t) {
    return std::llabs(ax - bx) < t && std::llabs(ay - by) < t;
}

bool curve(const ObjectRecord& r) {
    return r.objtype == ObjLine || r.objtype == ObjCircle;
}

// An object shorter than the join tolerance meets its neighbour with both of its ends, and the
// pairings then name the path running both ways; the one at the nearer ends is the end the path
// goes through (the later of the others would carry the side over turned round). Two objects
// that close a contour between them (a half circle on its diameter) meet at both ends: the side
// point is taken at one of those ends, not with the direction of the other one's.
unsigned continuingPairs(const ObjectRecord& cur, const ObjectRecord& cand, unsigned pairs) {
    if ((pairs & (pairs - 1)) == 0) {
        return pairs;
    }
    unsigned best = 0;
    double bestgap = 0.0;
    for (unsigned bit : {PairA, PairB, PairC, PairD}) {
        if (!(pairs & bit)) {
            continue;
        }
        const bool curstart = bit == PairA || bit == PairB;
        const bool candstart = bit == PairA || bit == PairC;
        const double gap =
            std::hypot(double(curstart ? cur.x1 : cur.x2) - (candstart ? cand.x1 : cand.x2),
                       double(curstart ? cur.y1 : cur.y2) - (candstart ? cand.y1 : cand.y2));
        if (best == 0 || gap < bestgap) {
            best = bit;
            bestgap = gap;
        }
    }
    return best;
}

// The gap between `cur` and `cand` at their nearest pairing among `pairs`, and whether that
// pairing is at the end of `cur` (else at its start).
double pairingGap(const ObjectRecord& cur, const ObjectRecord& cand, unsigned pairs, bool& atend) {
    const unsigned through = continuingPairs(cur, cand, pairs);
    const bool curstart = through == PairA || through == PairB;
    const bool candstart = through == PairA || through == PairC;
    atend = !curstart;
    return std::hypot(double(curstart ? cur.x1 : cur.x2) - (candstart ? cand.x1 : cand.x2),
                      double(curstart ? cur.y1 : cur.y2) - (candstart ? cand.y1 : cand.y2));
}

// The object the path goes on to from `cur`, met first at `found` with `pairs` (of the pairings
// in `mask`): an element shorter than the tolerance in x and y lets the object after it meet the
// same end of `cur`, and the nearer of them is the one the path reaches first. Objects at the
// other end of `cur` are left to their turn, as they are met.
template <typename Eligible>
int32_t nearestAtSameEnd(const ObjectRecord* objects, int32_t count, const ObjectRecord& cur,
                         int32_t found, unsigned pairs, unsigned mask, int32_t t,
                         Eligible eligible) {
    bool atend = false;
    double best = pairingGap(cur, objects[found], pairs, atend);
    int32_t chosen = found;
    for (int32_t j = 0; j < count && best > 0.0; ++j) {
        if (j == found || !eligible(j)) {
            continue;
        }
        const unsigned other = ContourAdjacency(cur, objects[j], t) & mask;
        if (other == 0) {
            continue;
        }
        bool end = false;
        const double gap = pairingGap(cur, objects[j], other, end);
        if (end == atend && gap < best) {
            best = gap;
            chosen = j;
        }
    }
    return chosen;
}

} // namespace

unsigned ContourAdjacency(const ObjectRecord& cur, const ObjectRecord& cand, int32_t t) {
    unsigned bits = 0;
    if (within(cur.x1, cur.y1, cand.x1, cand.y1, t)) {
        bits |= PairA;
    }
    if (within(cur.x1, cur.y1, cand.x2, cand.y2, t)) {
        bits |= PairB;
    }
    if (within(cur.x2, cur.y2, cand.x1, cand.y1, t)) {
        bits |= PairC;
    }
    if (within(cur.x2, cur.y2, cand.x2, cand.y2, t)) {
        bits |= PairD;
    }
    return bits;
}

namespace {

// The path of connected objects from `picked`, marked in `selected`; `nearest` takes, of two
// objects at the same free end, the nearer. True when a keep-out object was left out.
bool followPath(const ObjectRecord* objects, int32_t count, int32_t picked, int32_t t, bool nearest,
                bool* selected) {
    selected[picked] = true;
    int32_t cur = picked;
    // The ends of the current object that the path has not come through: the path goes on from
    // there only. An element shorter than the tolerance also meets the object before the one
    // the path came from, and would turn the path back to it, leaving the rest of the contour
    // out of the pocket's walls.
    unsigned free = PairA | PairB | PairC | PairD;
    bool keptout = false;
    for (int32_t pass = 0; pass < count; ++pass) {
        bool took = false;
        for (int32_t i = 0; i < count; ++i) {
            const ObjectRecord& r = objects[i];
            const unsigned pairs = ContourAdjacency(objects[cur], r, t);
            if (selected[i] || !curve(r) || pairs == 0) {
                continue;
            }
            if (!(r.depth > -1.0)) {
                keptout = true;
                continue;
            }
            if ((pairs & free) == 0) {
                continue;
            }
            int32_t next = i;
            if (nearest) {
                next = nearestAtSameEnd(
                    objects, count, objects[cur], i, pairs & free, free, t, [&](int32_t j) {
                        return !selected[j] && curve(objects[j]) && objects[j].depth > -1.0;
                    });
                if (next != i) {
                    --i; // met again from the object taken
                }
            }
            const unsigned through =
                continuingPairs(objects[cur], objects[next],
                                ContourAdjacency(objects[cur], objects[next], t) & free);
            selected[next] = true;
            cur = next;
            took = true;
            // Met at its start, it goes on from its end, and the other way round.
            free = (through & (PairA | PairC)) != 0 ? PairC | PairD : PairA | PairB;
        }
        if (!took) {
            break;
        }
    }
    return keptout;
}

} // namespace

bool CollectContour(const ObjectRecord* objects, int32_t count, int32_t picked, int32_t t,
                    bool* selected) {
    if (picked < 0 || picked >= count) {
        return false;
    }
    const bool keptout = followPath(objects, count, picked, t, false, selected);
    // Past an element shorter than the tolerance in x and y the path may take the object after
    // it first and turn back through it, leaving out a wall beyond: the path then takes the
    // nearer object at each end. Left so, only such an element is left out, and the copies
    // beside it pass it.
    const std::unique_ptr<bool[]> marks(new bool[size_t(count)]());
    const bool keptout2 = followPath(objects, count, picked, t, true, marks.get());
    bool wallleft = false;
    for (int32_t i = 0; i < count && !wallleft; ++i) {
        const ObjectRecord& r = objects[i];
        wallleft = marks[i] && !selected[i] &&
                   !(std::llabs(int64_t(r.x2) - r.x1) < t && std::llabs(int64_t(r.y2) - r.y1) < t);
    }
    if (wallleft) {
        std::copy(marks.get(), marks.get() + count, selected);
    }
    return wallleft ? keptout2 : keptout;
}

ContourMeasures MeasureContour(const std::vector<ObjectRecord>& objects, TDoublePoint from) {
    ContourMeasures m;
    if (objects.empty()) {
        return m;
    }
    const double px = from.x;
    const double py = from.y;
    m.smallest = -1.0;
    auto reach = [&](double x, double y) {
        m.spanx = std::max(m.spanx, std::fabs(x - px));
        m.spany = std::max(m.spany, std::fabs(y - py));
    };
    for (const ObjectRecord& r : objects) {
        m.reach =
            std::max({m.reach, std::hypot(r.x1 - px, r.y1 - py), std::hypot(r.x2 - px, r.y2 - py)});
        reach(r.x1, r.y1);
        reach(r.x2, r.y2);
        double size = 0.0;
        if (r.objtype == ObjCircle) {
            size = r.radius;
            const double extremes[4][2] = {{double(r.x3) + r.radius, double(r.y3)},
                                           {double(r.x3) - r.radius, double(r.y3)},
                                           {double(r.x3), double(r.y3) + r.radius},
                                           {double(r.x3), double(r.y3) - r.radius}};
            for (const auto& e : extremes) {
                if (compute.PointWithinArcAngularRange(r, e[0], e[1])) {
                    reach(e[0], e[1]);
                }
            }
        } else {
            size = std::hypot(double(r.x2) - r.x1, double(r.y2) - r.y1);
        }
        m.smallest = m.smallest < 0.0 ? size : std::min(m.smallest, size);
    }
    return m;
}

bool MeasureBelow(const ContourMeasures& m, double limit) {
    return m.reach < limit || m.spanx < limit || m.spany < limit || m.smallest < limit;
}

bool MeasureGrew(const ContourMeasures& b, const ContourMeasures& n) {
    return n.reach > b.reach || n.spanx > b.spanx || n.spany > b.spany || n.smallest > b.smallest;
}

void WalkContourPass(const ContourPassInput& in, bool side, TDoublePoint sidepoint,
                     const ContourOffsetCall& offset) {
    int32_t cur = in.start;
    auto eligible = [&](int32_t k) { return in.selected[k] && !in.done[k] && k != cur; };
    auto visit = [&](int32_t k, TDoublePoint p, bool newchain) {
        sidepoint = p;
        cur = k;
        in.done[k] = true;
        side = offset(k, p, newchain);
    };
    for (int32_t k = 0; k < in.count; ++k) {
        const bool starts = k >= 1 && eligible(k);
        if (starts) {
            visit(k, sidepoint, true);
        }
        // A round that starts no chain stands where the last one ended, which found nothing.
        if (!starts && k != 0) {
            continue;
        }
        for (int32_t scan = 0; scan < in.count && cur >= 0; ++scan) {
            bool found = false;
            for (int32_t i = 0; i < in.count; ++i) {
                if (!eligible(i)) {
                    continue;
                }
                unsigned pairs = ContourAdjacency(in.objects[cur], in.objects[i], in.tolerance);
                if (pairs == 0) {
                    continue;
                }
                const int32_t next = nearestAtSameEnd(in.objects, in.count, in.objects[cur], i,
                                                      pairs, AllPairings, in.tolerance, eligible);
                if (next != i) {
                    // Object i is met again with the new current object.
                    pairs = ContourAdjacency(in.objects[cur], in.objects[next], in.tolerance);
                    --i;
                }
                const unsigned through = continuingPairs(in.objects[cur], in.objects[next], pairs);
                visit(next, ContinuationSidePoint(in.objects[next], through, side, in.settings),
                      false);
                found = true;
            }
            if (!found) {
                break;
            }
        }
    }
}

TDoublePoint NextPassSidePoint(const ObjectRecord& first, bool nearstart, bool firstside,
                               const OffsetSettings& s) {
    double a = 0.0;
    double length = ToolRadius(s);
    if (first.objtype == ObjCircle) {
        a = (nearstart ? first.angle1 : first.angle2) / 3600.0 + 90.0;
        if (a > 360.0) {
            a -= 360.0;
        }
        // Beyond half the radius the point would lie past the centre, on the other side.
        if (!(s.drilldiameter * s.unitspercm < first.radius)) {
            length = first.radius * 0.5;
        }
    } else {
        a = DirectionAngle(double(first.x2) - first.x1, double(first.y2) - first.y1);
    }
    const double rad = a * OffsetPi / 180.0;
    TDoublePoint o{length * std::sin(rad), -length * std::cos(rad)};
    if (!firstside) {
        o = TDoublePoint{-o.x, -o.y};
    }
    return nearstart ? TDoublePoint{first.x1 + o.x, first.y1 + o.y}
                     : TDoublePoint{first.x2 + o.x, first.y2 + o.y};
}

bool PassSegmentAgainstSource(const ObjectRecord& source, const ObjectRecord& seg) {
    if (source.objtype != ObjLine && source.objtype != ObjCircle) {
        return false;
    }
    if (seg.objtype == ObjLine) {
        // A line, or the chord an arc smaller than the tool leaves, runs the way its source does.
        const double dot = (double(source.x2) - source.x1) * (double(seg.x2) - seg.x1) +
                           (double(source.y2) - source.y1) * (double(seg.y2) - seg.y1);
        return !(dot > 0.0);
    }
    if (source.objtype != ObjCircle || seg.objtype != ObjCircle || seg.radius < 1) {
        return true;
    }
    if (source.x1 == source.x2 && source.y1 == source.y2) {
        return false;
    }
    auto span = [](const ObjectRecord& r) {
        int64_t d = int64_t(r.angle2) - r.angle1;
        while (d <= 0) {
            d += FullTurn;
        }
        return d;
    };
    // A join trims or lengthens an arc a little; one that grew by a quarter turn or more was
    // trimmed past its other end and turned over.
    return span(seg) - span(source) >= FullTurn / 4;
}

namespace {

// The box that holds `r`: an arc's whole circle, a line's ends.
PocketWalls::Box boxOf(const ObjectRecord& r) {
    if (r.objtype == ObjCircle) {
        return {double(r.x3) - r.radius, double(r.y3) - r.radius, double(r.x3) + r.radius,
                double(r.y3) + r.radius};
    }
    return {double(std::min(r.x1, r.x2)), double(std::min(r.y1, r.y2)),
            double(std::max(r.x1, r.x2)), double(std::max(r.y1, r.y2))};
}

// Two lines that cross or touch.
bool linesMeet(const ObjectRecord& a, const ObjectRecord& b) {
    auto side = [](double px, double py, double qx, double qy, double x, double y) {
        const double c = (qx - px) * (y - py) - (qy - py) * (x - px);
        return (c > 0.0) - (c < 0.0);
    };
    const int a1 = side(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1);
    const int a2 = side(a.x1, a.y1, a.x2, a.y2, b.x2, b.y2);
    const int b1 = side(b.x1, b.y1, b.x2, b.y2, a.x1, a.y1);
    const int b2 = side(b.x1, b.y1, b.x2, b.y2, a.x2, a.y2);
    // Lying along one line, they are as near as their ends, which the samples hold.
    return a1 * a2 <= 0 && b1 * b2 <= 0 && !(a1 == 0 && a2 == 0);
}

} // namespace

PocketWalls::PocketWalls(std::vector<ObjectRecord> walls) {
    walls.erase(std::remove_if(walls.begin(), walls.end(),
                               [](const ObjectRecord& w) {
                                   return w.objtype != ObjLine && w.objtype != ObjCircle;
                               }),
                walls.end());
    std::sort(walls.begin(), walls.end(), [](const ObjectRecord& a, const ObjectRecord& b) {
        return boxOf(a).x0 < boxOf(b).x0;
    });
    walls_ = std::move(walls);
    for (const ObjectRecord& w : walls_) {
        boxes_.push_back(boxOf(w));
        widest_ = std::max(widest_, boxes_.back().x1 - boxes_.back().x0);
    }
}

bool PocketWalls::ClearOf(const ObjectRecord& copy, const OffsetSettings& s) const {
    if (copy.objtype != ObjLine && copy.objtype != ObjCircle) {
        return true;
    }
    const double r = ToolRadius(s);
    const Box c = boxOf(copy);
    // A wall whose box starts left of this reaches no nearer than the radius.
    const auto from = std::lower_bound(boxes_.begin(), boxes_.end(), c.x0 - r - widest_,
                                       [](const Box& b, double x) { return b.x0 < x; });
    for (auto it = from; it != boxes_.end() && it->x0 <= c.x1 + r; ++it) {
        const Box& b = *it;
        if (b.x1 < c.x0 - r || b.y0 > c.y1 + r || b.y1 < c.y0 - r) {
            continue;
        }
        const ObjectRecord& w = walls_[size_t(it - boxes_.begin())];
        // Both ways: two lines that do not cross are nearest at an end of one of them.
        if ((copy.objtype == ObjLine && w.objtype == ObjLine && linesMeet(copy, w)) ||
            !KeepsClearOf(copy, w, s) || !KeepsClearOf(w, copy, s)) {
            return false;
        }
    }
    return true;
}

// ---- islands

namespace {

// A point of a parabola's own frame in the drawing, rounded.
TPoint drawn(const ObjectRecord& p, double x, double y) {
    if (p.objtype != ObjRotatedSpline) {
        return TPoint{RoundHalfAway(x), RoundHalfAway(y)};
    }
    const double phi = p.radius / 3600.0 * OffsetPi / 180.0;
    const double c = std::cos(phi), sn = std::sin(phi);
    return TPoint{RoundHalfAway(x * c - y * sn + p.angle1),
                  RoundHalfAway(x * sn + y * c + p.angle2)};
}

// The box of a parabola (plain or rotated): its own-frame box from its ends and its vertex, turned
// and moved into the drawing for a rotated one.
PocketWalls::Box parabolaBox(const ObjectRecord& p) {
    const double x0 = std::min(p.x1, p.x2), x1 = std::max(p.x1, p.x2);
    double y0 = std::min(p.y1, p.y2), y1 = std::max(p.y1, p.y2);
    if (p.coefa != 0.0) {
        const double vx = -p.coefb / (2.0 * p.coefa);
        if (vx > x0 && vx < x1) {
            const double vy = p.coefa * vx * vx + p.coefb * vx + p.coefc;
            y0 = std::min(y0, vy);
            y1 = std::max(y1, vy);
        }
    }
    if (p.objtype != ObjRotatedSpline) {
        return {x0, y0, x1, y1};
    }
    const double phi = p.radius / 3600.0 * OffsetPi / 180.0;
    const double c = std::cos(phi), sn = std::sin(phi);
    PocketWalls::Box b{1e300, 1e300, -1e300, -1e300};
    for (double x : {x0, x1}) {
        for (double y : {y0, y1}) {
            const double tx = x * c - y * sn + p.angle1, ty = x * sn + y * c + p.angle2;
            b = {std::min(b.x0, tx), std::min(b.y0, ty), std::max(b.x1, tx), std::max(b.y1, ty)};
        }
    }
    return b;
}

bool boxesWithin(const PocketWalls::Box& a, const PocketWalls::Box& b, double reach) {
    return a.x0 <= b.x1 + reach && b.x0 <= a.x1 + reach && a.y0 <= b.y1 + reach &&
           b.y0 <= a.y1 + reach;
}

// Points along a line or arc no farther than `spacing` apart, ends included; false (nothing
// visited) when that would take more than `most` points.
template <typename Visit>
bool walkAlong(const ObjectRecord& o, double spacing, double most, Visit visit) {
    double sweep = 0.0, length = 0.0;
    if (o.objtype == ObjCircle) {
        sweep = double(o.angle2) - o.angle1;
        length = std::fabs(sweep) / 3600.0 * OffsetPi / 180.0 * o.radius;
    } else {
        length = std::hypot(double(o.x2) - o.x1, double(o.y2) - o.y1);
    }
    const double steps = std::ceil(length / spacing);
    if (!(steps <= most)) {
        return false;
    }
    for (int64_t k = 0, n = int64_t(steps) + 1; k <= n; ++k) {
        const double t = double(k) / double(n);
        if (o.objtype == ObjCircle) {
            const double a = (o.angle1 + t * sweep) / 3600.0 * OffsetPi / 180.0;
            visit(o.x3 + o.radius * std::cos(a), o.y3 + o.radius * std::sin(a));
        } else {
            visit(o.x1 + t * (double(o.x2) - o.x1), o.y1 + t * (double(o.y2) - o.y1));
        }
    }
    return true;
}

// A parabola's chain lies within this of the curve (see chainOf).
constexpr double MostSlack = 64.0;
// An island is listed in every cell its box comes within reach of, unless that takes more cells
// than this: it is then compared with every copy.
constexpr int64_t MostCells = 1024;

} // namespace

PocketIslands::PocketIslands(const ObjectRecord* objects, std::vector<int32_t> candidates,
                             const OffsetSettings& s)
    : objects_(objects), candidates_(std::move(candidates)), reach_(ToolRadius(s) + MostSlack) {
    candidates_.erase(std::remove_if(candidates_.begin(), candidates_.end(),
                                     [this](int32_t i) {
                                         const int32_t t = objects_[i].objtype;
                                         return t != ObjLine && t != ObjCircle && t != ObjSpline &&
                                                t != ObjRotatedSpline;
                                     }),
                      candidates_.end());
}

PocketWalls::Box PocketIslands::boxOfIsland(int32_t i) const {
    const ObjectRecord& o = objects_[i];
    return o.objtype == ObjLine || o.objtype == ObjCircle ? boxOf(o) : parabolaBox(o);
}

void PocketIslands::index(const PocketWalls::Box& region) const {
    region_ = region;
    islands_.clear();
    for (int32_t i : candidates_) {
        if (boxesWithin(boxOfIsland(i), region, reach_)) {
            islands_.push_back(i);
        }
    }
    seen_.assign(islands_.size(), 0);
    chains_.clear();
    // A grid over the region, about as many cells as islands (at most 1000 a side, none smaller
    // than the reach).
    const double w = region.x1 - region.x0, h = region.y1 - region.y0;
    cell_ = std::max({reach_, std::sqrt(w * h / double(std::max<size_t>(islands_.size(), 1))),
                      w / 1000.0, h / 1000.0});
    x0_ = region.x0;
    y0_ = region.y0;
    nx_ = int64_t(w / cell_) + 1;
    ny_ = int64_t(h / cell_) + 1;
    // Each island is listed in the cells within reach and half a cell of its box (a copy is walked
    // in steps of half a cell), unless that takes too many: it is then compared with every copy.
    // Counted, then filled: the islands of a cell lie together.
    first_.assign(size_t(nx_ * ny_ + 1), 0);
    large_.clear();
    auto each = [&](size_t k, auto visit) {
        const PocketWalls::Box b = boxOfIsland(islands_[k]);
        const double grow = reach_ + cell_ * 0.5;
        const int64_t c0 = column(b.x0 - grow), c1 = column(b.x1 + grow);
        const int64_t r0 = row(b.y0 - grow), r1 = row(b.y1 + grow);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > MostCells) {
            return false;
        }
        for (int64_t y = r0; y <= r1; ++y) {
            for (int64_t x = c0; x <= c1; ++x) {
                visit(size_t(y * nx_ + x));
            }
        }
        return true;
    };
    for (size_t k = 0; k < islands_.size(); ++k) {
        if (!each(k, [&](size_t c) { ++first_[c + 1]; })) {
            large_.push_back(int32_t(k));
        }
    }
    for (size_t c = 1; c < first_.size(); ++c) {
        first_[c] += first_[c - 1];
    }
    listed_.resize(size_t(first_.back()));
    std::vector<int32_t> at(first_.begin(), first_.end() - 1);
    for (size_t k = 0; k < islands_.size(); ++k) {
        each(k, [&](size_t c) { listed_[size_t(at[c]++)] = int32_t(k); });
    }
    indexed_ = true;
}

int64_t PocketIslands::column(double x) const {
    return std::clamp<int64_t>(int64_t(std::clamp((x - x0_) / cell_, 0.0, 1e9)), 0, nx_ - 1);
}

int64_t PocketIslands::row(double y) const {
    return std::clamp<int64_t>(int64_t(std::clamp((y - y0_) / cell_, 0.0, 1e9)), 0, ny_ - 1);
}

const PocketIslands::Chain& PocketIslands::chainOf(int32_t island) const {
    const auto found = chains_.find(island);
    if (found != chains_.end()) {
        return found->second;
    }
    Chain& chain = chains_[island];
    ObjectRecord p = objects_[island];
    if (p.x1 > p.x2) {
        std::swap(p.x1, p.x2);
        std::swap(p.y1, p.y2);
    }
    // Steps short enough that a chord keeps within half a unit of the curve (a x^2 bows by
    // a h^2 / 4 over a step h), at most 100 units and at most 10,000 lines.
    const double a = std::fabs(p.coefa);
    const int64_t extent = int64_t(p.x2) - p.x1;
    double step = a > 0.0 ? std::floor(std::sqrt(2.0 / a)) : 100.0;
    step = std::max({1.0, std::min(step, 100.0), double(extent / 10000 + 1)});
    bool toolong = false;
    std::vector<TPoint> points = ParabolaChainPoints(p, int32_t(step), 10000, toolong);
    if (points.size() < 2) {
        points = {drawn(p, p.x1, p.y1), drawn(p, p.x2, p.y2)}; // no longer than a step
    }
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        chain.lines.push_back(LineRecord(points[k], points[k + 1]));
    }
    // The points are rounded to whole units: up to 0.71 off the curve.
    chain.slack = std::min(a * step * step / 4.0 + 0.71, MostSlack);
    return chain;
}

bool PocketIslands::ClearOf(const std::vector<ObjectRecord>& copies,
                            const OffsetSettings& s) const {
    if (candidates_.empty()) {
        return true;
    }
    PocketWalls::Box pass{1e300, 1e300, -1e300, -1e300};
    for (const ObjectRecord& c : copies) {
        if (c.objtype == ObjLine || c.objtype == ObjCircle) {
            const PocketWalls::Box b = boxOf(c);
            pass = {std::min(pass.x0, b.x0), std::min(pass.y0, b.y0), std::max(pass.x1, b.x1),
                    std::max(pass.y1, b.y1)};
        }
    }
    if (!(pass.x0 <= pass.x1)) {
        return true;
    }
    // Only the islands near the passes are indexed: the region round the first pass, grown by a
    // quarter of its size on each side, and grown again whenever a pass reaches beyond it.
    const PocketWalls::Box need{pass.x0 - reach_, pass.y0 - reach_, pass.x1 + reach_,
                                pass.y1 + reach_};
    if (!indexed_ || need.x0 < region_.x0 || need.y0 < region_.y0 || need.x1 > region_.x1 ||
        need.y1 > region_.y1) {
        PocketWalls::Box grown = need;
        if (indexed_) {
            grown = {std::min(grown.x0, region_.x0), std::min(grown.y0, region_.y0),
                     std::max(grown.x1, region_.x1), std::max(grown.y1, region_.y1)};
        }
        const double margin = 0.25 * std::max(grown.x1 - grown.x0, grown.y1 - grown.y0);
        index({grown.x0 - margin, grown.y0 - margin, grown.x1 + margin, grown.y1 + margin});
    }
    if (islands_.empty()) {
        return true;
    }
    const double r = ToolRadius(s);
    for (const ObjectRecord& c : copies) {
        if (c.objtype != ObjLine && c.objtype != ObjCircle) {
            continue;
        }
        ++stamp_;
        const PocketWalls::Box cb = boxOf(c);
        bool clear = true;
        auto check = [&](int32_t k) {
            if (!clear || seen_[size_t(k)] == stamp_) {
                return;
            }
            seen_[size_t(k)] = stamp_;
            const int32_t i = islands_[size_t(k)];
            if (!boxesWithin(boxOfIsland(i), cb, reach_)) {
                return;
            }
            const ObjectRecord& o = objects_[i];
            if (o.objtype == ObjLine || o.objtype == ObjCircle) {
                clear = !(SegmentGap(c, o) < r - 2.0);
                return;
            }
            // A chain line may lie its slack nearer than the curve it stands for.
            const Chain& chain = chainOf(i);
            for (const ObjectRecord& piece : chain.lines) {
                if (boxesWithin(boxOf(piece), cb, r + chain.slack) &&
                    SegmentGap(c, piece) < r - 2.0 + chain.slack) {
                    clear = false;
                    return;
                }
            }
        };
        for (int32_t k : large_) {
            check(k);
        }
        const bool walked = walkAlong(c, cell_ * 0.5, 4e6, [&](double x, double y) {
            const size_t at = size_t(row(y) * nx_ + column(x));
            for (int32_t j = first_[at]; j < first_[at + 1] && clear; ++j) {
                check(listed_[size_t(j)]);
            }
        });
        if (!walked) {
            // Too long to walk cell by cell: every island.
            for (size_t k = 0; k < islands_.size() && clear; ++k) {
                check(int32_t(k));
            }
        }
        if (!clear) {
            return false;
        }
    }
    return true;
}
