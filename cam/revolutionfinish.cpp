#include "cam/revolutionfinish.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "cam/revolution.h"
#include "interaction/routing.h"
#include "model/construct.h"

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

// Whether the object crosses the way straight out from p (toward larger y) somewhere above p. A
// face standing on that way is its edge, not a crossing.
bool crossesAbove(const ObjectRecord& r, TPoint p) {
    const double px = p.x, above = double(p.y) + 0.5;
    auto within = [px](double a, double b) { return std::min(a, b) <= px && px <= std::max(a, b); };
    if (r.objtype == ObjLine) {
        if (r.x1 == r.x2 || !within(r.x1, r.x2)) {
            return false;
        }
        return r.y1 + (double(r.y2) - r.y1) * (px - r.x1) / (double(r.x2) - r.x1) > above;
    }
    if (r.objtype == ObjCircle) {
        const double dx = px - r.x3;
        const double rr = double(r.radius) * r.radius - dx * dx;
        if (rr < 0.0) {
            return false;
        }
        int64_t a1 = r.angle1, a2 = r.angle2;
        if (a2 <= a1) {
            a2 += 360 * 3600;
        }
        for (const double y : {r.y3 + std::sqrt(rr), r.y3 - std::sqrt(rr)}) {
            if (y <= above) {
                continue;
            }
            // The point's angle within the sweep, turned round as often as needed.
            double t = std::atan2(y - r.y3, dx) * 180.0 / Pi * 3600.0;
            while (t < double(a1)) {
                t += 360.0 * 3600.0;
            }
            if (t <= double(a2) + 1.0) {
                return true;
            }
        }
        return false;
    }
    if (r.objtype == ObjSpline) {
        return within(r.x1, r.x2) && r.coefa * px * px + r.coefb * px + r.coefc > above;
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
            if (k > 0 && ax != wx && within(ax, wx) &&
                ay + (wy - ay) * (px - ax) / (wx - ax) > above) {
                return true;
            }
            ax = wx, ay = wy;
        }
    }
    return false;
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
    // The mirror is the same walk on x turned round: everything compares key(x).
    const int64_t sign = in.towardlargerx ? -1 : 1;
    auto key = [sign](int32_t x) { return sign * int64_t(x); };
    std::vector<ObjectEnds> ends(in.contour.size());
    std::vector<bool> taken(in.contour.size());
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
        const int64_t retract = maxy + in.outmatunits;
        if (retract > INT32_MAX || retract < INT32_MIN) {
            out.fits = false;
            out.cuts.clear();
            return out;
        }

        // The tool follows object m to its end `to`: a line anew from the tool point, a curve
        // whole, its rout copy turned when it runs toward its first end.
        std::vector<TPoint> from; // where each cut of this pass began
        auto follow = [&](size_t m, TPoint to, bool tofirst) {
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

        const ObjectRecord approach = RevolutionPassPoint(out.toolx, out.tooly, in.depthofcut);
        out.cuts.push_back({approach, approach});
        const size_t passcuts = out.cuts.size();
        // Start end on the start side; of a face standing at one x, its end farther from the
        // axis (the second end when both are alike).
        const ObjectEnds& se = ends[start];
        bool farisfirst = false;
        if (se.first.x == se.second.x) {
            farisfirst = !(se.first.y > se.second.y);
        } else {
            farisfirst = key(se.second.x) > key(se.first.x);
        }
        out.tooly = farisfirst ? se.second.y : se.first.y;
        cut(start, farisfirst ? se.first : se.second, farisfirst);

        // The walk: the first object in index order, not yet cut in this pass, sharing an end
        // exactly with the object cut last and reaching no farther back than the joint and the
        // tool; its second end tried as the joint before its first.
        size_t last = start;
        while (key(out.toolx) > minkey) {
            const ObjectEnds le = ends[last];
            auto joins = [&le](TPoint p) {
                return SamePoint(p, le.first) || SamePoint(p, le.second);
            };
            auto onward = [&](TPoint joint, TPoint far) {
                return key(far.x) <= key(joint.x) && key(far.x) <= key(out.toolx);
            };
            bool found = false;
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
                if (!SamePoint(joint, TPoint{out.toolx, out.tooly})) {
                    // Hanging off the end the last object was cut from: back along that object
                    // first, as a straight line there could pass through the part.
                    follow(last, joint, SamePoint(joint, ends[last].first));
                }
                cut(m, second ? e.first : e.second, second);
                last = m;
                found = true;
                break;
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
