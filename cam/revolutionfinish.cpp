#include "cam/revolutionfinish.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "cam/revolution.h"
#include "interaction/routing.h"
#include "model/construct.h"
#include "model/unitconv.h"

std::vector<int32_t> FinishingShifts(int32_t finishunits, int32_t allowance) {
    std::vector<int32_t> shifts;
    if (allowance < 1) {
        return shifts;
    }
    // A step larger than the allowance would run no pass and leave the contour lowered: one
    // pass of the whole allowance instead.
    int64_t step = finishunits >= 1 && finishunits <= allowance ? finishunits : allowance;
    int64_t reached = step;
    while (reached <= allowance) {
        shifts.push_back(int32_t(step));
        if (reached + step > allowance) {
            step = allowance - reached;
        }
        if (step <= 0) {
            break;
        }
        reached += step;
    }
    return shifts;
}

namespace {

bool contourType(int32_t type) {
    return type == ObjLine || type == ObjCircle || type == ObjSpline || type == ObjRotatedSpline;
}

ObjectRecord finishingRecord(ObjectRecord r, double depthofcut) {
    r.diameter = 0.05;
    r.depth = depthofcut;
    r.tapnumber = 0;
    return r;
}

// A parabola moved by its shift and rebuilt through its three moved points: fresh coefficients,
// the first end at the lesser x.
void rebuildParabola(ObjectRecord& r) {
    if (r.x1 > r.x2) {
        std::swap(r.x1, r.x2);
        std::swap(r.y1, r.y2);
    }
    FitParabolaThroughPoints(r);
}

// A parabola whose three points make no parabola (two x alike, or three y alike) cannot be
// rebuilt: it stays where it is.
bool rebuildRefused(const ObjectRecord& r) {
    ObjectRecord probe = r;
    return r.objtype == ObjSpline && !FitParabolaThroughPoints(probe);
}

constexpr double Pi = 3.14159265359;

// The greatest y the object reaches, its interior included: a retract line over the ends alone
// would cross an arc or parabola bulging away from the axis.
int64_t objectTop(const ObjectRecord& r, const ObjectEnds& ends) {
    int64_t top = std::max(ends.first.y, ends.second.y);
    if (r.objtype == ObjCircle) {
        int64_t a1 = r.angle1, a2 = r.angle2;
        if (a2 <= a1) {
            a2 += 360 * 3600;
        }
        // The top of the circle (90 degrees, y growing) within the sweep.
        for (int64_t t = 90 * 3600 - 720 * 3600; t <= a2; t += 360 * 3600) {
            if (t >= a1) {
                top = std::max(top, int64_t(r.y3) + r.radius);
                break;
            }
        }
    } else if (r.objtype == ObjSpline || r.objtype == ObjRotatedSpline) {
        const bool rotated = r.objtype == ObjRotatedSpline;
        const double phi = rotated ? r.radius / 3600.0 * Pi / 180.0 : 0.0;
        const int steps = 256;
        double best = double(top);
        for (int k = 1; k < steps; ++k) {
            const double x = r.x1 + (double(r.x2) - r.x1) * k / steps;
            const double y = r.coefa * x * x + r.coefb * x + r.coefc;
            best = std::max(best, rotated ? x * std::sin(phi) + y * std::cos(phi) + r.angle2 : y);
        }
        // One unit over what the samples saw, for the curve between them.
        if (std::isfinite(best) && best > double(top)) {
            top = int64_t(std::ceil(std::min(best, 4e9))) + 1;
        }
    }
    return top;
}

// The farthest the object reaches along x as `key` orders it, its interior included: a round
// nose or a parabola lying on its side reaches beyond both its ends.
template <typename Key>
int64_t objectReach(const ObjectRecord& r, const ObjectEnds& ends, const Key& key) {
    int64_t reach = std::max(key(ends.first.x), key(ends.second.x));
    if (r.objtype == ObjCircle) {
        int64_t a1 = r.angle1, a2 = r.angle2;
        if (a2 <= a1) {
            a2 += 360 * 3600;
        }
        // The points of least and greatest x (180 and 0 degrees) within the sweep.
        for (const int64_t side : {int64_t(0), int64_t(180)}) {
            for (int64_t t = side * 3600 - 720 * 3600; t <= a2; t += 360 * 3600) {
                if (t >= a1) {
                    const int64_t x = int64_t(r.x3) + (side == 0 ? r.radius : -int64_t(r.radius));
                    if (x >= INT32_MIN && x <= INT32_MAX) {
                        reach = std::max(reach, key(int32_t(x)));
                    }
                    break;
                }
            }
        }
    } else if (r.objtype == ObjRotatedSpline) {
        const double phi = r.radius / 3600.0 * Pi / 180.0;
        for (int k = 1; k < 256; ++k) {
            const double x = r.x1 + (double(r.x2) - r.x1) * k / 256;
            const double y = r.coefa * x * x + r.coefb * x + r.coefc;
            const double wx = x * std::cos(phi) - y * std::sin(phi) + r.angle1;
            if (std::isfinite(wx) && wx > INT32_MIN && wx < INT32_MAX) {
                reach = std::max(reach, key(int32_t(RoundHalfAway(wx))));
            }
        }
    }
    return reach;
}

// Where the object meets the vertical line at x, in y; a face standing on that line is its
// edge, not a meeting.
void crossingsAt(const ObjectRecord& r, double px, std::vector<double>& ys) {
    ys.clear();
    auto within = [px](double a, double b) { return std::min(a, b) <= px && px <= std::max(a, b); };
    if (r.objtype == ObjLine) {
        if (r.x1 != r.x2 && within(r.x1, r.x2)) {
            ys.push_back(r.y1 + (double(r.y2) - r.y1) * (px - r.x1) / (double(r.x2) - r.x1));
        }
        return;
    }
    if (r.objtype == ObjCircle) {
        const double dx = px - r.x3;
        const double rr = double(r.radius) * r.radius - dx * dx;
        if (rr < 0.0) {
            return;
        }
        int64_t a1 = r.angle1, a2 = r.angle2;
        if (a2 <= a1) {
            a2 += 360 * 3600;
        }
        for (const double y : {r.y3 + std::sqrt(rr), r.y3 - std::sqrt(rr)}) {
            // The point's angle within the sweep, turned round as often as needed.
            double t = std::atan2(y - r.y3, dx) * 180.0 / Pi * 3600.0;
            while (t < double(a1)) {
                t += 360.0 * 3600.0;
            }
            if (t <= double(a2) + 1.0) {
                ys.push_back(y);
            }
        }
        return;
    }
    if (r.objtype == ObjSpline) {
        if (within(r.x1, r.x2)) {
            ys.push_back(r.coefa * px * px + r.coefb * px + r.coefc);
        }
        return;
    }
    if (r.objtype == ObjRotatedSpline) {
        const double phi = r.radius / 3600.0 * Pi / 180.0;
        const int steps = 256;
        double ax = 0, ay = 0;
        for (int k = 0; k <= steps; ++k) {
            const double x = r.x1 + (double(r.x2) - r.x1) * k / steps;
            const double y = r.coefa * x * x + r.coefb * x + r.coefc;
            const double wx = x * std::cos(phi) - y * std::sin(phi) + r.angle1;
            const double wy = x * std::sin(phi) + y * std::cos(phi) + r.angle2;
            if (k > 0 && ax != wx && within(ax, wx)) {
                ys.push_back(ay + (wy - ay) * (px - ax) / (wx - ax));
            }
            ax = wx, ay = wy;
        }
    }
}

// Whether the object crosses the way straight out from p (toward larger y) somewhere above p.
bool crossesAbove(const ObjectRecord& r, TPoint p) {
    std::vector<double> ys;
    crossingsAt(r, p.x, ys);
    const double above = double(p.y) + 0.5;
    return std::any_of(ys.begin(), ys.end(), [above](double y) { return y > above; });
}

struct Spot {
    double x, y;
};

// The part as drawn, on the axis side of its contour. A pass raised by the finishing allowance
// still left stands inside it wherever the contour runs back over itself (an undercut): there
// the pass keeps to the part's outline.
class DrawnPart {
public:
    DrawnPart(const std::vector<ObjectRecord>& contour, const std::vector<size_t>& members) {
        for (size_t m : members) {
            contour_.push_back(contour[m]);
        }
        overhangs_ = anyOverhang();
    }
    // Some stretch of x meets the contour more than once: without that no raised pass can enter
    // the part.
    bool overhangs() const { return overhangs_; }

    // More than about half a unit inside: the contour passes over the point, and over the
    // points half a unit around it, an odd number of times.
    bool inside(double x, double y) const {
        return odd(x, y) && odd(x - 0.5, y) && odd(x + 0.5, y) && odd(x, y - 0.5) &&
               odd(x, y + 0.5);
    }

    // The contour's point w raised by r, kept out of the part: where the raised point would
    // stand inside, up to where the contour first passes over w, or w itself when the part
    // closes over it there. `held` when it was kept out.
    Spot raised(Spot w, double r, bool& held) const {
        held = false;
        if (!inside(w.x, w.y + r)) {
            return {w.x, w.y + r};
        }
        held = true;
        double lowest = INFINITY;
        std::vector<double> ys;
        for (const ObjectRecord& o : contour_) {
            crossingsAt(o, w.x, ys);
            for (double y : ys) {
                if (y > w.y + 0.5) {
                    lowest = std::min(lowest, y);
                }
            }
        }
        const double t = std::isfinite(lowest) ? std::min(r, lowest - w.y) : 0.0;
        return inside(w.x, w.y + t) ? w : Spot{w.x, w.y + t};
    }

private:
    bool odd(double x, double y) const {
        // Off every whole unit, so that the line passes no end of an object.
        const double px = x + 0.000137;
        int over = 0;
        std::vector<double> ys;
        for (const ObjectRecord& o : contour_) {
            crossingsAt(o, px, ys);
            over += int(std::count_if(ys.begin(), ys.end(), [y](double v) { return v > y; }));
        }
        return over % 2 == 1;
    }

    // The contour cut where it turns in x (arcs at their leftmost and rightmost points, turned
    // parabolas by their samples): two stretches overlapping in x by more than a unit.
    bool anyOverhang() const {
        std::vector<std::pair<double, double>> spans;
        auto add = [&spans](double a, double b) {
            if (a != b) {
                spans.emplace_back(std::min(a, b), std::max(a, b));
            }
        };
        for (const ObjectRecord& o : contour_) {
            if (o.objtype == ObjLine || o.objtype == ObjSpline) {
                add(o.x1, o.x2);
            } else if (o.objtype == ObjCircle) {
                int64_t a1 = o.angle1, a2 = o.angle2;
                if (a2 <= a1) {
                    a2 += 360 * 3600;
                }
                auto xat = [&o](double t) {
                    return o.x3 + o.radius * std::cos(t / 3600.0 * Pi / 180.0);
                };
                // The first half turn past the start, counted down from it.
                const int64_t half = 180 * 3600;
                int64_t turn = a1 - ((a1 % half) + half) % half + half;
                double t = double(a1);
                for (; turn < a2; turn += half) {
                    add(xat(t), xat(double(turn)));
                    t = double(turn);
                }
                add(xat(t), xat(double(a2)));
            } else if (o.objtype == ObjRotatedSpline) {
                const double phi = o.radius / 3600.0 * Pi / 180.0;
                const int steps = 256;
                double from = 0, last = 0, dir = 0;
                for (int k = 0; k <= steps; ++k) {
                    const double x = o.x1 + (double(o.x2) - o.x1) * k / steps;
                    const double y = o.coefa * x * x + o.coefb * x + o.coefc;
                    const double wx = x * std::cos(phi) - y * std::sin(phi) + o.angle1;
                    if (k == 0) {
                        from = last = wx;
                        continue;
                    }
                    const double d = wx - last;
                    if (dir * d < 0) {
                        add(from, last);
                        from = last;
                    }
                    dir = d != 0 ? d : dir;
                    last = wx;
                }
                add(from, last);
            }
        }
        std::sort(spans.begin(), spans.end());
        double reach = -INFINITY;
        for (const auto& s : spans) {
            if (s.first < reach - 1.0) {
                return true;
            }
            reach = std::max(reach, s.second);
        }
        return false;
    }

    std::vector<ObjectRecord> contour_;
    bool overhangs_ = false;
};

// The point of the drawn object at s from its first end (0) to its second (1), the ends as
// stored.
Spot pointOn(const ObjectRecord& r, const ObjectEnds& e, double s) {
    if (s <= 0.0 || s >= 1.0) {
        const TPoint p = s <= 0.0 ? e.first : e.second;
        return {double(p.x), double(p.y)};
    }
    switch (r.objtype) {
    case ObjCircle: {
        int64_t a1 = r.angle1, a2 = r.angle2;
        if (a2 <= a1) {
            a2 += 360 * 3600;
        }
        const double t = (a1 + (a2 - a1) * s) / 3600.0 * Pi / 180.0;
        return {r.x3 + r.radius * std::cos(t), r.y3 + r.radius * std::sin(t)};
    }
    case ObjSpline:
    case ObjRotatedSpline: {
        const double x = r.x1 + (double(r.x2) - r.x1) * s;
        const double y = r.coefa * x * x + r.coefb * x + r.coefc;
        if (r.objtype == ObjSpline) {
            return {x, y};
        }
        const double phi = r.radius / 3600.0 * Pi / 180.0;
        return {x * std::cos(phi) - y * std::sin(phi) + r.angle1,
                x * std::sin(phi) + y * std::cos(phi) + r.angle2};
    }
    default:
        return {e.first.x + (double(e.second.x) - e.first.x) * s,
                e.first.y + (double(e.second.y) - e.first.y) * s};
    }
}

// The corners of a cut along drawn object `d` raised by r, kept out of the part, from the end
// it starts at to `tofirst` ? its first end : its second. True when some point had to be kept
// out.
bool keptOutCut(const DrawnPart& part, const ObjectRecord& d, bool tofirst, double r,
                std::vector<TPoint>& corners) {
    const ObjectEnds e = EndsOf(d);
    double length = 0.0;
    for (int k = 1; k <= 64; ++k) {
        const Spot a = pointOn(d, e, (k - 1) / 64.0), b = pointOn(d, e, k / 64.0);
        length += std::hypot(b.x - a.x, b.y - a.y);
    }
    struct Sample {
        double s;
        Spot q;
        bool held;
    };
    auto sample = [&](double s) {
        Sample m{s, {}, false};
        m.q = part.raised(pointOn(d, e, s), r, m.held);
        return m;
    };
    std::vector<Sample> samples;
    // Where the pass is held and where not, and how far it strays from a straight line, found by
    // halving steps of at most 100 units down to half a unit.
    auto refine = [&](auto& self, const Sample& a, const Sample& b, int depth) -> void {
        if (depth >= 40 || (b.s - a.s) * length < 0.5) {
            return;
        }
        const Sample m = sample(0.5 * (a.s + b.s));
        const double dev = std::hypot(m.q.x - 0.5 * (a.q.x + b.q.x), m.q.y - 0.5 * (a.q.y + b.q.y));
        if (a.held == b.held && m.held == a.held && dev <= 0.25) {
            return;
        }
        self(self, a, m, depth + 1);
        samples.push_back(m);
        self(self, m, b, depth + 1);
    };
    const int steps = int(std::clamp(std::ceil(length / 100.0), 1.0, 100000.0));
    Sample a = sample(0.0);
    samples.push_back(a);
    for (int k = 1; k <= steps; ++k) {
        const Sample b = sample(double(k) / steps);
        refine(refine, a, b, 0);
        samples.push_back(b);
        a = b;
    }
    bool held = false;
    corners.clear();
    if (tofirst) {
        std::reverse(samples.begin(), samples.end());
    }
    for (const Sample& m : samples) {
        held = held || m.held;
        AppendPathCorner(corners, TPoint{RoundHalfAway(m.q.x), RoundHalfAway(m.q.y)});
    }
    return held;
}

// Whether the start object's far end is its first: the start end lies on the start side; of a
// face standing at one x, it is the end farther from the axis (the second when both are alike).
template <typename Key> bool farIsFirst(const ObjectEnds& e, const Key& key) {
    if (e.first.x == e.second.x) {
        return !(e.first.y > e.second.y);
    }
    return key(e.second.x) > key(e.first.x);
}

} // namespace

FinishingResult RevolutionFinishingPasses(const FinishingInput& in) {
    FinishingResult out;
    out.contour = in.contour;
    out.toolx = in.toolx;
    out.tooly = in.tooly;
    std::vector<size_t> members;
    std::vector<bool> fixed(in.contour.size(), false);
    for (size_t i = 0; i < in.contour.size(); ++i) {
        if (!contourType(in.contour[i].objtype)) {
            continue;
        }
        members.push_back(i);
        if (rebuildRefused(in.contour[i])) {
            // It never moves: the lowering before the roughing is taken back.
            fixed[i] = true;
            ShiftContourObject(out.contour[i], -in.allowance);
        }
    }
    if (members.empty()) {
        return out;
    }
    // The contour as drawn: every pass but the last stands above it by the allowance still left.
    std::vector<ObjectRecord> drawn = out.contour;
    for (size_t m : members) {
        if (!fixed[m]) {
            ShiftContourObject(drawn[m], -in.allowance);
        }
    }
    const DrawnPart part(drawn, members);
    int64_t reachedsofar = 0;
    std::vector<TPoint> kept;
    // The mirror is the same walk on x turned round: everything compares key(x).
    const int64_t sign = in.towardlargerx ? -1 : 1;
    auto key = [sign](int32_t x) { return sign * int64_t(x); };
    std::vector<ObjectEnds> ends(in.contour.size());
    std::vector<bool> taken(in.contour.size());
    // How far the contour reaches on the start side, and the greatest y it stood at before the
    // pass: the stock a pass starts under is no higher there.
    int64_t reach = INT64_MIN;
    int64_t before = INT64_MIN;
    for (size_t m : members) {
        const ObjectEnds e = EndsOf(out.contour[m]);
        reach = std::max(reach, objectReach(out.contour[m], e, key));
        before = std::max(before, objectTop(out.contour[m], e));
    }
    for (const int32_t shift : FinishingShifts(in.finishunits, in.allowance)) {
        int32_t refused = 0;
        for (size_t m : members) {
            if (fixed[m]) {
                ++refused;
                continue;
            }
            ObjectRecord moved = out.contour[m];
            if (ShiftContourObject(moved, -shift)) {
                if (moved.objtype == ObjSpline) {
                    rebuildParabola(moved);
                }
                out.contour[m] = moved;
            }
        }
        out.refused.push_back(refused);
        reachedsofar += shift;
        const int64_t left = part.overhangs() ? in.allowance - reachedsofar : 0;

        // Extents over the world ends, from the first object on; the start object owns the
        // greatest key, the lowest index on a tie.
        const size_t first = members.front();
        ends[first] = EndsOf(out.contour[first]);
        int64_t maxkey = key(ends[first].first.x), minkey = maxkey;
        int64_t maxy = ends[first].first.y;
        int32_t startx = ends[first].first.x;
        size_t start = first;
        for (size_t m : members) {
            ends[m] = EndsOf(out.contour[m]);
            taken[m] = false;
            for (const TPoint p : {ends[m].first, ends[m].second}) {
                if (key(p.x) > maxkey) {
                    maxkey = key(p.x);
                    startx = p.x;
                    start = m;
                }
                minkey = std::min(minkey, key(p.x));
            }
            maxy = std::max(maxy, objectTop(out.contour[m], ends[m]));
        }
        // At the tip of a nose two objects leave the extreme point, the underside toward the
        // axis and the top away from it. The walk only goes on toward the other side, so a pass
        // started along the underside would never come back to the top: it starts along the
        // object rising the most from that point instead.
        auto rise = [&key](const ObjectEnds& e, TPoint& from) {
            const bool first = farIsFirst(e, key);
            const TPoint t = first ? e.first : e.second;
            from = first ? e.second : e.first;
            return std::atan2(double(t.y) - from.y, double(key(from.x) - key(t.x)));
        };
        TPoint tip;
        double best = rise(ends[start], tip);
        if (ends[start].first.x != ends[start].second.x && best < 0.0) {
            for (size_t m : members) {
                TPoint from;
                const double r = rise(ends[m], from);
                if (SamePoint(from, tip) && r > best) {
                    best = r;
                    start = m;
                }
            }
        }
        const int64_t retract = maxy + in.outmatunits;
        if (retract > INT32_MAX || retract < INT32_MIN) {
            out.fits = false;
            out.cuts.clear();
            return out;
        }

        // The tool follows object m to its end `to`: a line anew from the tool point, a curve
        // whole, its rout copy turned when it runs toward its first end.
        std::vector<TPoint> from; // where each cut of this pass began
        TPoint reached{};         // the end of the contour object the last cut went to
        bool offcontour = false;  // the tool is not where the raised contour goes on
        auto follow = [&](size_t m, TPoint to, bool tofirst) {
            reached = to;
            // Where the raised cut would stand inside the part, and after such a cut, lines along
            // the part's outline.
            if (left > 0 && !fixed[m] &&
                (keptOutCut(part, drawn[m], tofirst, double(left), kept) || offcontour)) {
                for (const TPoint p : kept) {
                    if (SamePoint(p, TPoint{out.toolx, out.tooly})) {
                        continue;
                    }
                    from.push_back({out.toolx, out.tooly});
                    const ObjectRecord l =
                        finishingRecord(LineRecord({out.toolx, out.tooly}, p), in.depthofcut);
                    out.cuts.push_back({l, l});
                    out.toolx = p.x;
                    out.tooly = p.y;
                }
                offcontour = !SamePoint(to, TPoint{out.toolx, out.tooly});
                return;
            }
            offcontour = false;
            const ObjectRecord& r = out.contour[m];
            from.push_back({out.toolx, out.tooly});
            FinishingCut c;
            if (r.objtype == ObjLine) {
                c.drawn = finishingRecord(LineRecord({out.toolx, out.tooly}, to), in.depthofcut);
                c.rout = c.drawn;
            } else {
                c.drawn = finishingRecord(r, in.depthofcut);
                c.rout = tofirst ? TurnedRecord(c.drawn) : c.drawn;
            }
            out.cuts.push_back(c);
            out.toolx = to.x;
            out.tooly = to.y;
        };
        auto cut = [&](size_t m, TPoint far, bool farisfirst) {
            follow(m, far, farisfirst);
            taken[m] = true;
        };

        // Start end on the start side; of a face standing at one x, its end farther from the
        // axis (the second end when both are alike).
        const ObjectEnds& se = ends[start];
        const bool farisfirst = farIsFirst(se, key);
        int32_t starty = farisfirst ? se.second.y : se.first.y;
        bool held = false;
        if (left > 0 && !fixed[start]) {
            const TPoint s = farisfirst ? EndsOf(drawn[start]).second : EndsOf(drawn[start]).first;
            const Spot q = part.raised({double(s.x), double(s.y)}, double(left), held);
            starty = held ? RoundHalfAway(q.y) : starty;
        }
        // A nose reaching beyond the start end: the start end lies within the stock's length, so
        // the tool comes down over it and cuts its way from the stock's top there, not by rapid.
        const bool nose = reach > key(startx);
        if (nose) {
            out.toolx = startx;
        }
        const ObjectRecord approach = RevolutionPassPoint(out.toolx, out.tooly, in.depthofcut);
        out.cuts.push_back({approach, approach});
        const int64_t downfrom = std::min<int64_t>(before, out.tooly);
        if (nose && downfrom > starty) {
            const ObjectRecord down = finishingRecord(
                LineRecord({startx, int32_t(downfrom)}, {startx, starty}), in.depthofcut);
            out.cuts.push_back({down, down});
        }
        const size_t passcuts = out.cuts.size();
        out.tooly = starty;
        offcontour = held;
        cut(start, farisfirst ? se.first : se.second, farisfirst);

        // The walk: the first object in index order, not yet cut in this pass, sharing an end
        // exactly with the object cut last and reaching no farther back than the joint and the
        // tool; its second end tried as the joint before its first. An object going on from the
        // end the tool stands at comes before one hanging off the other end: at a nose's tip the
        // underside hangs off the end the pass started from, and going back to it would leave
        // the rest of the top unfinished.
        size_t last = start;
        while (key(out.toolx) > minkey) {
            const ObjectEnds le = ends[last];
            auto onward = [&](TPoint joint, TPoint far) {
                return key(far.x) <= key(joint.x) && key(far.x) <= key(out.toolx);
            };
            bool found = false;
            for (const bool here : {true, false}) {
                auto joins = [&le, here, &reached](TPoint p) {
                    return here ? SamePoint(p, reached)
                                : SamePoint(p, le.first) || SamePoint(p, le.second);
                };
                for (size_t m : members) {
                    if (taken[m]) {
                        continue;
                    }
                    const ObjectEnds& e = ends[m];
                    const bool second = joins(e.second) && onward(e.second, e.first);
                    if (!second && !(joins(e.first) && onward(e.first, e.second))) {
                        continue;
                    }
                    const TPoint joint = second ? e.second : e.first;
                    if (!SamePoint(joint, reached)) {
                        // Hanging off the end the last object was cut from: back along that
                        // object first, as a straight line there could pass through the part.
                        follow(last, joint, SamePoint(joint, ends[last].first));
                    }
                    cut(m, second ? e.first : e.second, second);
                    last = m;
                    found = true;
                    break;
                }
                if (found) {
                    break;
                }
            }
            if (!found) {
                break;
            }
        }

        // Stopped under an overhang, straight out would cross the part: the tool backs out the
        // way it came, cut by cut, until nothing of the contour lies above it.
        auto overhung = [&]() {
            const TPoint p{out.toolx, out.tooly};
            return std::any_of(members.begin(), members.end(),
                               [&](size_t m) { return crossesAbove(out.contour[m], p); });
        };
        for (size_t c = out.cuts.size(); c > passcuts && overhung(); --c) {
            const FinishingCut back = out.cuts[c - 1];
            const TPoint to = from[c - 1 - passcuts];
            FinishingCut turned;
            if (back.drawn.objtype == ObjLine) {
                turned.drawn =
                    finishingRecord(LineRecord({out.toolx, out.tooly}, to), in.depthofcut);
                turned.rout = turned.drawn;
            } else {
                turned.drawn = back.drawn;
                turned.rout = TurnedRecord(back.rout);
            }
            out.cuts.push_back(turned);
            out.toolx = to.x;
            out.tooly = to.y;
        }

        before = maxy;
        out.tooly = int32_t(retract);
        const ObjectRecord away = RevolutionPassPoint(out.toolx, out.tooly, in.depthofcut);
        out.cuts.push_back({away, away});
        out.toolx = startx;
        if (int64_t(out.cuts.size()) > in.maxcuts) {
            out.toomany = true;
            out.cuts.clear();
            return out;
        }
    }
    return out;
}
