// The walk over the rout sequence: every object is checked and turned into its record once, then
// one pass (two for a milling script that goes deeper than the finish depth) makes the chains.
// A chain's records are buffered in a growing buffer, so a chain of any length replays whole.
// The lathe script's single pass has no chains: it only bridges or travels between objects.
#include "cnc/routwalk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cnc/routpoints.h"
#include "model/unitconv.h"

namespace {

bool difference(int32_t a, int32_t b, int32_t& out) {
    const int64_t d = int64_t(a) - int64_t(b);
    if (!FitsInt32(d)) {
        return false;
    }
    out = int32_t(d);
    return true;
}

// Whether the stored ends of an arc lie where its centre, radius and angles put them, within
// the rounding of a coordinate (a fillet's ends may be some ten units off) and of one angle
// step. The G-code takes the end from the angle and the centre from the start, so an arc that
// disagrees (a damaged file: a negative radius, ends swapped) would turn elsewhere and every
// relative cut after it would land beside its place.
bool arcEndsAgree(const ObjectRecord& o) {
    if (o.radius < 1) {
        return false;
    }
    const double tolerance = 16.0 + o.radius * Pi / 648000.0;
    const auto near = [&o, tolerance](int32_t x, int32_t y, int32_t angle) {
        const double a = angle / 3600.0 * Pi / 180.0;
        return std::fabs(o.x3 + o.radius * std::cos(a) - x) <= tolerance &&
               std::fabs(o.y3 + o.radius * std::sin(a) - y) <= tolerance;
    };
    return near(o.x1, o.y1, o.angle1) && near(o.x2, o.y2, o.angle2);
}

bool planObject(const ObjectRecord& o, int32_t blend, const RoutWalkSettings& settings,
                RoutObjectPlan& plan) {
    RoutRecord& r = plan.record;
    if (!std::isfinite(o.depth)) {
        return false;
    }
    if (settings.mode == RoutWalkMode::LatheScript) {
        r.depth = 0; // a lathe contour carries its cut in its geometry
        plan.depthclass = LatheDepthClassOf(o.depth);
    } else if (!RoundHalfAwayChecked(settings.depthunits(o.depth), r.depth)) {
        return false;
    }
    if (!RoutStart(o, plan.start) || !RoutEnd(o, plan.end)) {
        return false;
    }
    r.blend = blend;
    switch (o.objtype) {
    case ObjPoint:
        plan.point = true;
        r.kind = RoutKind::Straight;
        r.first = 0;
        r.second = 0;
        r.blend = 0; // a plunge never takes part in a blend chain
        return true;
    case ObjLine:
        r.kind = RoutKind::Straight;
        if (!difference(o.x2, o.x1, r.first) || !difference(o.y2, o.y1, r.second)) {
            return false;
        }
        plan.movex = r.first;
        plan.movey = r.second;
        return true;
    case ObjCircle: {
        r.kind = RoutKind::Arc;
        r.args[0] = o.radius;
        r.args[1] = o.angle1;
        r.args[2] = o.angle2;
        if (!arcEndsAgree(o) || !difference(o.x1, o.x3, r.first) ||
            !difference(o.y1, o.y3, r.second) || !difference(o.x2, o.x1, plan.movex) ||
            !difference(o.y2, o.y1, plan.movey)) {
            return false;
        }
        // The G-code ends the arc where ArcEndFromCentre puts it; the rest of the way to the
        // stored end is cut straight, so that every later relative record starts where the tool
        // is: a closed chain replayed level after level does not creep, nor does a lathe pass
        // along a profile of several arcs.
        // An arc of equal angles is no move in either translator: the tool stays at its start.
        const ArcEndOffset end = ArcEndFromCentre(o.radius, o.angle2);
        const bool empty = o.angle1 == o.angle2;
        const int64_t joinx = empty ? int64_t(o.x2) - o.x1 : int64_t(o.x2) - o.x3 - end.x;
        const int64_t joiny = empty ? int64_t(o.y2) - o.y1 : int64_t(o.y2) - o.y3 - end.y;
        if (joinx != 0 || joiny != 0) {
            // arcEndsAgree keeps both within a few units plus one angle step of the radius.
            plan.joined = true;
            plan.join.kind = RoutKind::Straight;
            plan.join.first = int32_t(joinx);
            plan.join.second = int32_t(joiny);
            plan.join.depth = r.depth;
            // Inside a blend chain it is an inner record (no path-mode word); an arc that ends
            // the chain has switched back to exact stop before it.
            plan.join.blend = blend == 1 || blend == 2 ? 2 : 0;
        }
        return true;
    }
    case ObjSpline:
    case ObjRotatedSpline:
        r.kind = o.objtype == ObjSpline ? RoutKind::Parabola : RoutKind::RotatedParabola;
        r.first = o.x1;
        r.second = o.y1;
        r.args[0] = o.x3;
        r.args[1] = o.y3;
        r.args[2] = o.x2;
        r.args[3] = o.y2;
        r.args[4] = o.objtype == ObjSpline ? 0 : o.radius;
        return difference(plan.end.x, plan.start.x, plan.movex) &&
               difference(plan.end.y, plan.start.y, plan.movey);
    default:
        return false;
    }
}

bool settingsUsable(const RoutWalkSettings& s) {
    if (s.mode == RoutWalkMode::LatheScript) {
        return !std::isnan(s.bridgegap);
    }
    if (s.depthunits == nullptr || s.roughstep < 1 || std::isnan(s.bridgegap)) {
        return false;
    }
    return s.mode == RoutWalkMode::TimeEstimate || s.finishstep >= 1;
}

class Walker {
public:
    Walker(const std::vector<RoutObjectPlan>& plans, const RoutWalkSettings& settings,
           const RoutRecordSink& sink)
        : plans_(plans), settings_(settings), sink_(sink),
          milling_(settings.mode == RoutWalkMode::MillingScript) {}

    RoutWalkResult run() {
        if (settings_.mode == RoutWalkMode::LatheScript) {
            lathePass();
            return result();
        }
        pass(0);
        if (milling_ && deeperthanfinish_ && !stopped_) {
            pass(1);
        }
        return result();
    }

private:
    const std::vector<RoutObjectPlan>& plans_;
    const RoutWalkSettings& settings_;
    const RoutRecordSink& sink_;
    const bool milling_;

    bool stopped_ = false;
    bool unreached_ = false;
    int64_t records_ = 0;
    bool deeperthanfinish_ = false;

    // The current chain.
    std::vector<RoutRecord> buffer_;
    RoutPoint first_;
    int64_t netx_ = 0; // wide sums: an open chain must never read as closed by wrapping round
    int64_t nety_ = 0;
    int32_t target_ = 0; // m: the deepest buffered record
    int64_t level_ = 0;
    RoutPoint toolat_; // end of the previous object

    RoutWalkResult result() const {
        RoutWalkResult result;
        result.status = unreached_ ? RoutWalkStatus::Unreached
                        : stopped_ ? RoutWalkStatus::Stopped
                                   : RoutWalkStatus::Done;
        result.records = records_;
        return result;
    }

    void emit(const RoutRecord& record) {
        if (stopped_) {
            return;
        }
        ++records_;
        if (!sink_(record)) {
            stopped_ = true;
        }
    }

    void emitAt(RoutRecord record, int64_t level) {
        record.depth = int32_t(std::min<int64_t>(level, record.depth));
        emit(record);
    }

    void move(const RoutPoint& to) {
        RoutRecord record;
        record.kind = RoutKind::Move;
        record.first = to.x;
        record.second = to.y;
        emit(record);
    }

    void startChain(const RoutPoint& at, int64_t firstlevel) {
        buffer_.clear();
        first_ = at;
        netx_ = 0;
        nety_ = 0;
        target_ = 0;
        level_ = firstlevel;
        move(at);
    }

    void buffer(const RoutRecord& record, int64_t movex, int64_t movey) {
        buffer_.push_back(record);
        netx_ += movex;
        nety_ += movey;
        target_ = std::max(target_, record.depth);
        if (record.depth > settings_.finishdepth) {
            deeperthanfinish_ = true;
        }
    }

    // From where the tool stands to `start` of rout object `next`: nothing when it is there, a
    // straight cut at depth `depth` when the gap is no longer than the bridged gap (and the
    // milling walk's check lets it through), a move otherwise. True when a connector was made.
    bool gapStep(const RoutPoint& start, int32_t next, int32_t depth, RoutRecord& connector) {
        if (start == toolat_) {
            return false;
        }
        const int32_t dx = int32_t(int64_t(start.x) - toolat_.x);
        const int32_t dy = int32_t(int64_t(start.y) - toolat_.y);
        if (std::sqrt(double(dx) * dx + double(dy) * dy) > settings_.bridgegap) {
            return false;
        }
        if (settings_.mode != RoutWalkMode::LatheScript && settings_.bridgeable &&
            !settings_.bridgeable(toolat_, start, next)) {
            return false;
        }
        connector = RoutRecord{};
        connector.kind = RoutKind::Straight;
        connector.first = dx;
        connector.second = dy;
        connector.depth = depth;
        return true;
    }

    // The lathe script: every object's gap step, then its own record by its depth class.
    void lathePass() {
        for (size_t i = 0; i < plans_.size() && !stopped_; ++i) {
            const RoutObjectPlan& plan = plans_[i];
            RoutRecord connector;
            if (i == 0) {
                move(plan.start);
            } else if (gapStep(plan.start, plan.record.source, 0, connector)) {
                emit(connector);
            } else if (plan.start != toolat_) {
                move(plan.start);
            }
            if (plan.depthclass == LatheDepthClass::Cutting && !plan.point) {
                emit(plan.record);
                if (plan.joined) {
                    emit(plan.join);
                }
            } else if (plan.depthclass == LatheDepthClass::Travel) {
                move(plan.end);
            }
            toolat_ = plan.end;
        }
    }

    void pass(int number) {
        const int64_t firstlevel = number == 0
                                       ? int64_t(settings_.roughstep)
                                       : int64_t(settings_.finishdepth) + settings_.finishstep;
        for (size_t i = 0; i < plans_.size() && !stopped_; ++i) {
            const RoutObjectPlan& plan = plans_[i];
            if (i == 0) {
                startChain(plan.start, firstlevel);
            } else if (plan.start != toolat_) {
                // A connector takes the depth of the object it leads to.
                RoutRecord connector;
                if (gapStep(plan.start, plan.record.source, plan.record.depth, connector)) {
                    emitAt(connector, level_);
                    buffer(connector, connector.first, connector.second);
                } else {
                    closeChain(number);
                    startChain(plan.start, firstlevel);
                }
            }
            emitAt(plan.record, level_);
            buffer(plan.record, plan.movex, plan.movey);
            if (plan.joined) {
                // Its move is part of the arc's.
                emitAt(plan.join, level_);
                buffer(plan.join, 0, 0);
            }
            toolat_ = plan.end;
        }
        closeChain(number);
    }

    // The deeper levels of the current chain, replayed from its buffer.
    void closeChain(int number) {
        if (buffer_.empty() || level_ >= target_ || stopped_) {
            return;
        }
        const int64_t m = target_;
        const int64_t P = settings_.roughstep;
        const int64_t Q = settings_.finishstep;
        const int64_t F = settings_.finishdepth;
        // Roughing of a chain deeper than the finish depth stops at the finish depth.
        const bool capped = milling_ && number == 0 && m > F;
        const int64_t limit = capped ? F : m;
        const bool closed = netx_ == 0 && nety_ == 0;
        for (int n = 0; n < RoutWalkLevelLimit && !stopped_; ++n) {
            const int64_t previous = level_;
            if (number == 1) {
                level_ = (m > F && m - level_ > Q) ? level_ + Q : m;
            } else if (capped) {
                level_ = level_ + P < F ? level_ + P : F;
            } else {
                level_ = m - level_ > P ? level_ + P : m;
            }
            if (!closed || (milling_ && settings_.peckdrilling)) {
                move(first_);
            }
            for (const RoutRecord& record : buffer_) {
                // A hole the level before already took to its depth; one whose depth lies
                // between the two levels still goes down to it here.
                if (milling_ && IsPlungeRecord(record) && previous >= record.depth) {
                    continue;
                }
                emitAt(record, level_);
            }
            if (level_ >= limit) {
                return;
            }
        }
        // Steps so small that the levels ran out above the depth: the cut would stop short of it.
        if (milling_ && !stopped_) {
            unreached_ = true;
            stopped_ = true;
        }
    }
};

} // namespace

bool RoutWalkStep(double units, int32_t& step) {
    const double whole = std::trunc(units);
    if (!std::isfinite(whole) || whole < std::numeric_limits<int32_t>::min() ||
        whole > double(std::numeric_limits<int32_t>::max()) - 1.0) {
        return false;
    }
    step = int32_t(whole) + 1;
    return true;
}

RoutWalk::RoutWalk(const ObjectRecord* routs, int32_t count, const int32_t* blendflags,
                   const RoutWalkSettings& settings)
    : settings_(settings) {
    if (!settingsUsable(settings) || count < 0 || (count > 0 && routs == nullptr)) {
        check_.status = RoutWalkStatus::BadSettings;
        return;
    }
    // Each plan is made whole and then stored once: no cleared entries written over again.
    plans_.reserve(size_t(count));
    const bool lathe = settings.mode == RoutWalkMode::LatheScript;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t blend = blendflags != nullptr ? blendflags[i] : 0;
        int32_t gapx = 0;
        int32_t gapy = 0;
        RoutObjectPlan plan;
        const bool planned = planObject(routs[i], blend, settings, plan);
        if (planned && lathe && plan.depthclass == LatheDepthClass::KeepOut) {
            // Its gap step takes the tool to its start and nothing takes it further, so the next
            // gap is measured from there: measured from the object before, every relative cut
            // up to the next move would land beside its place.
            plan.end = plan.start;
        }
        // Every gap must fit a connector's fields, whether or not it is bridged.
        const bool gapfits = i == 0 || (difference(plan.start.x, plans_.back().end.x, gapx) &&
                                        difference(plan.start.y, plans_.back().end.y, gapy));
        if (!planned || !gapfits) {
            check_.status = RoutWalkStatus::BadObject;
            check_.object = i;
            plans_.clear();
            return;
        }
        plan.record.source = i;
        plans_.push_back(plan);
    }
}

RoutWalkResult RoutWalk::run(const RoutRecordSink& sink) const {
    if (!check_.ok()) {
        return check_;
    }
    const RoutRecordSink noop = [](const RoutRecord&) { return true; };
    Walker walker(plans_, settings_, sink ? sink : noop);
    return walker.run();
}

LatheDepthClass LatheDepthClassOf(double depthcm) {
    if (depthcm > 0.000001) {
        return LatheDepthClass::Cutting;
    }
    return depthcm > -999999.0 ? LatheDepthClass::Travel : LatheDepthClass::KeepOut;
}

RoutWalkResult WalkRoutSequence(const ObjectRecord* routs, int32_t count, const int32_t* blendflags,
                                const RoutWalkSettings& settings, const RoutRecordSink& sink) {
    return RoutWalk(routs, count, blendflags, settings).run(sink);
}
