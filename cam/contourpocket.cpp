// The contour pocket's collection, measures and pass walk. The collection and every round of the
// walk stop at their first scan that takes nothing: a later scan would meet the same objects in
// the same state, so the work stays quadratic in the contour's objects.
#include "cam/contourpocket.h"

#include "cam/windowoffset.h"
#include "model/compute.h"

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

ContourMeasures MeasureContour(const std::vector<ObjectRecord>& routs) {
    ContourMeasures m;
    if (routs.empty()) {
        return m;
    }
    const double px = routs.front().x1;
    const double py = routs.front().y1;
    m.smallest = -1.0;
    auto reach = [&](double x, double y) {
        m.spanx = std::max(m.spanx, std::fabs(x - px));
        m.spany = std::max(m.spany, std::fabs(y - py));
    };
    for (const ObjectRecord& r : routs) {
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
