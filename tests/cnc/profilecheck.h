// Whether a lathe tool path stays out of the part: the profile as drawn (lines, arcs and
// parabolas, the part on its side of smaller y, as the contour of revolution takes it) and every
// move of rs274's run in the X-Z plane, mapped back to the drawing (x from Z, y from X) and
// sampled every 0.01 mm; a sample more than 0.002 mm inside the profile is a fault. The first
// rapid starts wherever the machine stood and is checked at its end only.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/objectrecord.h"
#include "tests/cnc/gcodecheck.h"

namespace profilecheck {

using gcodecheck::Vec;

constexpr double UnitsPerMm = 566.929133858;
constexpr double Tolerance = 0.002; // mm

struct Segment {
    Vec a, b;
};

inline Vec mmOf(double x, double y) {
    return {x / UnitsPerMm, y / UnitsPerMm};
}

// The profile as a polyline in mm: lines as they are, arcs in steps of `arcstep` (1/3600 degree,
// 0.05 degree unless told), parabolas (turned or not) in `parabolasteps` steps of their own x.
inline std::vector<Segment> profileOf(const std::vector<ObjectRecord>& objects, int arcstep = 180,
                                      int parabolasteps = 400) {
    std::vector<Segment> profile;
    for (const ObjectRecord& o : objects) {
        if (o.objtype == ObjLine) {
            profile.push_back({mmOf(o.x1, o.y1), mmOf(o.x2, o.y2)});
        } else if (o.objtype == ObjCircle) {
            const int steps = std::max(1, std::abs(o.angle2 - o.angle1) / arcstep);
            Vec previous = mmOf(o.x1, o.y1);
            for (int i = 1; i <= steps; ++i) {
                const double degrees =
                    (o.angle1 + double(o.angle2 - o.angle1) * i / steps) / 3600.0;
                const double t = degrees * std::acos(-1.0) / 180.0;
                const Vec next = mmOf(o.x3 + o.radius * std::cos(t), o.y3 + o.radius * std::sin(t));
                profile.push_back({previous, next});
                previous = next;
            }
        } else if (o.objtype == ObjSpline || o.objtype == ObjRotatedSpline) {
            const double turn =
                o.objtype == ObjRotatedSpline ? o.radius / 3600.0 * std::acos(-1.0) / 180.0 : 0.0;
            const double tx = o.objtype == ObjRotatedSpline ? o.angle1 : 0.0;
            const double ty = o.objtype == ObjRotatedSpline ? o.angle2 : 0.0;
            auto at = [&](double x) {
                const double y = o.coefa * x * x + o.coefb * x + o.coefc;
                return mmOf(x * std::cos(turn) - y * std::sin(turn) + tx,
                            x * std::sin(turn) + y * std::cos(turn) + ty);
            };
            for (int i = 0; i < parabolasteps; ++i) {
                profile.push_back({at(o.x1 + double(o.x2 - o.x1) * i / parabolasteps),
                                   at(o.x1 + double(o.x2 - o.x1) * (i + 1) / parabolasteps)});
            }
        }
    }
    return profile;
}

inline double distanceToSegment(const Vec& p, const Segment& s) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (s.a.x + t * dx), p.y - (s.a.y + t * dy));
}

// The profile's segments filed by x in buckets 1 mm wide, so that a sample looks only at the few
// segments above or below it.
class ProfileIndex {
public:
    // `overhangs`: the profile may run back under itself, so a point is inside when the profile
    // passes over it an odd number of times, not only when it lies under the lowest pass.
    explicit ProfileIndex(const std::vector<Segment>& profile, bool overhangs = false)
        : profile_(profile), overhangs_(overhangs) {
        for (const Segment& s : profile) {
            lo_ = std::min({lo_, s.a.x, s.b.x});
            hi_ = std::max({hi_, s.a.x, s.b.x});
        }
        if (profile.empty()) {
            return;
        }
        buckets_.resize(size_t(std::ceil(hi_ - lo_)) + 1);
        for (size_t k = 0; k < profile.size(); ++k) {
            const Segment& s = profile[k];
            for (size_t b = bucket(std::min(s.a.x, s.b.x)); b <= bucket(std::max(s.a.x, s.b.x));
                 ++b) {
                buckets_[b].push_back(k);
            }
        }
    }

    // How far `p` lies inside the part (the side of smaller y under the profile), 0 outside.
    double depthInside(const Vec& p) const {
        if (buckets_.empty() || p.x < lo_ || p.x > hi_) {
            return 0.0;
        }
        bool covered = false;
        double surface = 0.0;
        int over = 0;
        for (size_t k : buckets_[bucket(p.x)]) {
            const Segment& s = profile_[k];
            const double lo = std::min(s.a.x, s.b.x), hi = std::max(s.a.x, s.b.x);
            if (p.x < lo || p.x > hi) {
                continue;
            }
            const double y = hi == lo ? std::min(s.a.y, s.b.y)
                                      : s.a.y + (s.b.y - s.a.y) * (p.x - s.a.x) / (s.b.x - s.a.x);
            surface = covered ? std::min(surface, y) : y;
            covered = true;
            // Each pass over the point once: a segment from its least x up to but not its greatest.
            over += hi != lo && p.x < hi && y > p.y ? 1 : 0;
        }
        if (!covered || p.y >= surface) {
            if (!overhangs_ || over % 2 == 0) {
                return 0.0;
            }
        }
        // The nearest segment, bucket by bucket outward from p's: once rings 0 to r are seen,
        // every segment left lies more than r mm off in x alone.
        const size_t at = bucket(p.x);
        double nearest = INFINITY;
        for (size_t r = 0;; ++r) {
            if (r <= at) {
                for (size_t k : buckets_[at - r]) {
                    nearest = std::min(nearest, distanceToSegment(p, profile_[k]));
                }
            }
            if (r > 0 && at + r < buckets_.size()) {
                for (size_t k : buckets_[at + r]) {
                    nearest = std::min(nearest, distanceToSegment(p, profile_[k]));
                }
            }
            if (nearest <= double(r) || (r >= at && at + r + 1 >= buckets_.size())) {
                return nearest;
            }
        }
    }

private:
    size_t bucket(double x) const {
        return std::min(buckets_.size() - 1, size_t(std::max(0.0, std::floor(x - lo_))));
    }

    const std::vector<Segment>& profile_;
    const bool overhangs_;
    double lo_ = INFINITY, hi_ = -INFINITY;
    std::vector<std::vector<size_t>> buckets_;
};

inline double depthInside(const std::vector<Segment>& profile, const Vec& p) {
    return ProfileIndex(profile).depthInside(p);
}

// Points every `step` mm (or closer) along the line from `at` to `to`, both ends included.
template <typename Visit> void sampleLine(const Vec& at, const Vec& to, double step, Visit visit) {
    const double length = std::hypot(to.x - at.x, to.y - at.y);
    const int steps = std::max(1, int(std::ceil(length / step)));
    for (int i = 0; i <= steps; ++i) {
        visit(Vec{at.x + (to.x - at.x) * i / steps, at.y + (to.y - at.y) * i / steps});
    }
}

// Points every `step` mm (or closer) along an ARC_FEED from `at` (drawing frame), both ends
// included; returns where the arc ends.
template <typename Visit>
Vec sampleArc(const Vec& at, const gcodecheck::Canon& c, double step, Visit visit) {
    const Vec to{c.num(0), c.num(1)};
    const Vec centre{c.num(2), c.num(3)};
    const double radius = std::hypot(at.x - centre.x, at.y - centre.y);
    const double from = std::atan2(at.y - centre.y, at.x - centre.x);
    double until = std::atan2(to.y - centre.y, to.x - centre.x);
    const double turn = 2.0 * std::acos(-1.0);
    if (c.num(4) > 0 && until <= from) {
        until += turn;
    } else if (c.num(4) < 0 && until >= from) {
        until -= turn;
    }
    const int steps = std::max(1, int(std::ceil(std::fabs(until - from) * radius / step)));
    for (int i = 0; i <= steps; ++i) {
        const double t = from + (until - from) * i / steps;
        visit(Vec{centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
    return to;
}

// The feeds of a run as segments in mm (drawing x and y), arcs in chords 0.02 mm long.
inline std::vector<Segment> feedsOf(const gcodecheck::Rs274Run& run) {
    std::vector<Segment> feeds;
    Vec at;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name == "STRAIGHT_TRAVERSE" || c.name == "STRAIGHT_FEED") {
            const Vec to{c.num(2), c.num(0)};
            if (c.name == "STRAIGHT_FEED") {
                feeds.push_back({at, to});
            }
            at = to;
        } else if (c.name == "ARC_FEED") {
            Vec last = at;
            bool first = true;
            at = profilecheck::sampleArc(at, c, 0.02, [&](const Vec& p) {
                if (!first) {
                    feeds.push_back({last, p});
                }
                first = false;
                last = p;
            });
        }
    }
    return feeds;
}

// Every move of the interpreter's run in the drawing's frame (mm; x from Z, y from X), sampled
// every 0.01 mm, checked against the profile. The first rapid starts wherever the machine stood
// and is checked at its end only. Returns the faults found.
inline std::vector<std::string> movesInsideProfile(const gcodecheck::Rs274Run& run,
                                                   const std::vector<Segment>& profile,
                                                   bool overhangs = false) {
    std::vector<std::string> faults;
    const ProfileIndex index(profile, overhangs);
    bool placed = false;
    Vec at;
    auto check = [&](const Vec& p, const gcodecheck::Canon& c) {
        const double depth = index.depthInside(p);
        if (depth > Tolerance) {
            faults.push_back(std::to_string(depth) + " mm inside at (" + std::to_string(p.x) +
                             ", " + std::to_string(p.y) + ") [" + c.line + "]");
        }
    };
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name == "STRAIGHT_TRAVERSE" || c.name == "STRAIGHT_FEED") {
            const Vec to{c.num(2), c.num(0)};
            if (placed) {
                sampleLine(at, to, 0.01, [&](const Vec& p) { check(p, c); });
            } else {
                check(to, c);
            }
            at = to;
            placed = true;
        } else if (c.name == "ARC_FEED") {
            at = sampleArc(at, c, 0.01, [&](const Vec& p) { check(p, c); });
        }
    }
    return faults;
}

// The stock of a turned part as a run leaves it, move by move: over the profile's x range, the
// material up to the profile's highest point, in columns 0.005 mm wide. Every feed lowers the
// columns it passes to the lowest y it reaches in them (the tool a point). A rapid sample more
// than `Tolerance` + `slack` under the top of the columns within 0.003 mm of it (the lowest of
// them, and none off the range, so that a rapid on the part's end x passes) goes through material
// still standing. The first rapid starts wherever the machine stood and is not checked.
struct StockReport {
    int samples = 0;      // rapid samples in the standing stock
    double deepest = 0.0; // mm under the stock's top
    std::string first;    // the line of the first such rapid
    Vec end;              // where the run leaves the tool
};

inline StockReport rapidsThroughStock(const gcodecheck::Rs274Run& run,
                                      const std::vector<Segment>& profile, double slack) {
    StockReport report;
    double least = INFINITY, greatest = -INFINITY, top = -INFINITY;
    for (const Segment& s : profile) {
        least = std::min({least, s.a.x, s.b.x});
        greatest = std::max({greatest, s.a.x, s.b.x});
        top = std::max({top, s.a.y, s.b.y});
    }
    if (!(greatest > least)) {
        return report;
    }
    const double width = 0.005, near = 0.003, step = 0.0025;
    std::vector<double> column(size_t(std::ceil((greatest - least) / width)) + 1, top);
    auto index = [&](double x) { return int64_t(std::floor((x - least) / width)); };
    auto inRange = [&](double x) { return x >= least && x <= greatest; };
    bool placed = false;
    Vec at;
    auto visit = [&](const Vec& p, bool rapid, const gcodecheck::Canon& c) {
        if (!rapid) {
            if (inRange(p.x)) {
                double& h = column[size_t(std::min<int64_t>(index(p.x), column.size() - 1))];
                h = std::min(h, p.y);
            }
            return;
        }
        if (!inRange(p.x - near) || !inRange(p.x + near)) {
            return;
        }
        double standing = INFINITY;
        for (int64_t k = index(p.x - near); k <= index(p.x + near); ++k) {
            standing = std::min(standing, column[size_t(std::min<int64_t>(k, column.size() - 1))]);
        }
        const double depth = standing - p.y;
        if (depth > Tolerance + slack) {
            report.first = report.samples++ == 0 ? c.line : report.first;
            report.deepest = std::max(report.deepest, depth);
        }
    };
    for (const gcodecheck::Canon& c : run.calls) {
        const bool rapid = c.name == "STRAIGHT_TRAVERSE";
        if (rapid || c.name == "STRAIGHT_FEED") {
            const Vec to{c.num(2), c.num(0)};
            if (placed) {
                sampleLine(at, to, step, [&](const Vec& p) { visit(p, rapid, c); });
            }
            at = to;
            placed = true;
        } else if (c.name == "ARC_FEED") {
            at = sampleArc(at, c, step, [&](const Vec& p) { visit(p, false, c); });
        }
    }
    report.end = at;
    return report;
}

} // namespace profilecheck
