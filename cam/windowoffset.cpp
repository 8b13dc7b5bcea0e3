// The automatic offset by window: the choice of the window's objects and the walk along their
// shared ends. A round's sweeps stop at the first sweep that continues no chain, since every
// later sweep of the round would find the same nothing; a round that starts no chain has nothing
// to sweep for the same reason. That keeps the walk quadratic in the window's objects at worst.
#include "cam/windowoffset.h"

#include "model/unitconv.h"

#include <cmath>
#include <cstdlib>

namespace {

double radians(double degrees) {
    return degrees * OffsetPi / 180.0;
}

TDoublePoint sideVector(double degrees, double length) {
    const double a = radians(degrees);
    return TDoublePoint{length * std::sin(a), -length * std::cos(a)};
}

struct Walk {
    const WindowWalkInput& in;
    WindowWalkState& state;
    const WindowOffsetCall& offset;
    int32_t cur = -1;
    int32_t tolr = 0;

    bool eligible(int32_t k) const {
        if (!in.selected[k] || in.done[k] || k == cur) {
            return false;
        }
        const int32_t type = in.objects[k].objtype;
        return type != ObjSpline && type != ObjRotatedSpline;
    }

    void visit(int32_t k, TDoublePoint sidepoint, bool newchain) {
        state.sidepoint = sidepoint;
        in.done[k] = true;
        cur = k;
        state.side = offset(k, sidepoint, newchain);
    }

    void follow(int32_t k, unsigned pairs) {
        visit(k, ContinuationSidePoint(in.objects[k], pairs, state.side, in.settings), false);
    }

    // One sweep: the exact pass over every object, the walk moving on as it goes; the tolerant
    // pass only when it found nothing. True when the chain went on.
    bool sweep() {
        bool found = false;
        for (int32_t k = 0; k < in.count; ++k) {
            if (cur < 0 || !eligible(k)) {
                continue;
            }
            const unsigned pairs = EndPairings(in.objects[cur], in.objects[k], 0);
            if (pairs != 0) {
                follow(k, pairs);
                found = true;
            }
        }
        if (found || cur < 0) {
            return found;
        }
        int32_t best = tolr;
        int32_t chosen = -1;
        unsigned chosenpairs = 0;
        for (int32_t k = 0; k < in.count; ++k) {
            unsigned pairs = 0;
            if (eligible(k) && TolerantPairing(in.objects[cur], in.objects[k], best, pairs)) {
                chosen = k;
                chosenpairs = pairs;
            }
        }
        if (chosen < 0) {
            return false;
        }
        follow(chosen, chosenpairs);
        return true;
    }

    void sweepRound() {
        for (int32_t j = 0; j < in.count && sweep(); ++j) {
        }
    }
};

} // namespace

double WindowJoinTolerance(const OffsetSettings& s) {
    double tol = 0.25 * s.drilldiameter * s.unitspercm;
    if (0.1 * s.unitspercm < tol) {
        tol = 0.1 * s.unitspercm;
    }
    if (s.parabolastep < RoundHalfAway(tol)) {
        tol = s.parabolastep;
    }
    return tol;
}

bool WindowOffsetEligible(const ObjectRecord& r, const OffsetSettings& s) {
    switch (r.objtype) {
    case ObjLine:
        return std::hypot(double(r.x2) - r.x1, double(r.y2) - r.y1) > WindowJoinTolerance(s) * 0.1;
    case ObjCircle:
        return r.radius > EndTolerance(s) * 0.1 * 0.5;
    case ObjSpline:
    case ObjRotatedSpline:
        return true;
    default:
        return false;
    }
}

TDoublePoint ContinuationSidePoint(const ObjectRecord& next, unsigned pairs, bool side,
                                   const OffsetSettings& s) {
    const double r = ToolRadius(s);
    TDoublePoint o{};
    if (next.objtype == ObjCircle) {
        // The radial direction at the shared end: inward where the path runs against the arc's
        // own direction on its side 1, outward where it runs with it.
        double a = 0.0;
        if (pairs & PairA) {
            a = next.angle1 / 3600.0 - 90.0;
        }
        if (pairs & PairD) {
            a = next.angle2 / 3600.0 - 90.0;
        }
        if (pairs & PairB) {
            a = next.angle2 / 3600.0 + 90.0;
        }
        if (pairs & PairC) {
            a = next.angle1 / 3600.0 + 90.0;
        }
        const double length = s.drilldiameter * s.unitspercm < next.radius ? r : next.radius * 0.5;
        o = sideVector(a, length);
    } else {
        // A line met at its own first end by the walk's first end, or at its second end by the
        // walk's second end, runs against the walk: its direction is taken reversed.
        double a = 0.0;
        if (pairs & (PairA | PairD)) {
            a = DirectionAngle(double(next.x1) - next.x2, double(next.y1) - next.y2);
        }
        if (pairs & (PairB | PairC)) {
            a = DirectionAngle(double(next.x2) - next.x1, double(next.y2) - next.y1);
        }
        o = sideVector(a, r);
    }
    if (!side) {
        o = TDoublePoint{-o.x, -o.y};
    }
    TDoublePoint at{};
    if (pairs & (PairA | PairC)) {
        at = TDoublePoint{next.x1 + o.x, next.y1 + o.y};
    }
    if (pairs & (PairB | PairD)) {
        at = TDoublePoint{next.x2 + o.x, next.y2 + o.y};
    }
    return at;
}

bool TolerantPairing(const ObjectRecord& cur, const ObjectRecord& next, int32_t& best,
                     unsigned& pairs) {
    const TPoint ends[4][2] = {{{cur.x1, cur.y1}, {next.x1, next.y1}},
                               {{cur.x1, cur.y1}, {next.x2, next.y2}},
                               {{cur.x2, cur.y2}, {next.x1, next.y1}},
                               {{cur.x2, cur.y2}, {next.x2, next.y2}}};
    bool found = false;
    for (int k = 0; k < 4; ++k) {
        const int64_t dx = std::llabs(int64_t(ends[k][0].x) - ends[k][1].x);
        const int64_t dy = std::llabs(int64_t(ends[k][0].y) - ends[k][1].y);
        if (dx < best && dy < best) {
            best = int32_t(std::max(dx, dy));
            pairs = 1u << k;
            found = true;
        }
    }
    return found;
}

void WalkWindowOffset(const WindowWalkInput& in, WindowWalkState& state,
                      const WindowOffsetCall& offset) {
    Walk walk{in, state, offset};
    walk.tolr = EndTolerance(in.settings);
    if (in.start >= 0 && in.start < in.count) {
        walk.visit(in.start, state.sidepoint, true);
    }
    for (int32_t i = 0; i < in.count; ++i) {
        const bool starts = i >= 1 && walk.eligible(i);
        if (starts) {
            walk.visit(i, state.sidepoint, true);
        }
        // A round that starts no chain stands where the last one ended, which swept in vain.
        if (starts || i == 0) {
            walk.sweepRound();
        }
    }
}
