// Random milling jobs exported end to end and run through rs274, checked against the drawing
// alone: lines, arcs, parabolas (plain and turned) and drill points in chains that touch, leave
// small gaps or close on themselves, routed in drawing order with random depths, in cm and in
// inches, under random depths per pass, finish depth, bridged gap, peck drilling, clearance, Z
// origin, home location and axis exchange. Every feed move must lie on a routed object (or on a
// gap short enough to bridge) no deeper than that object, every rapid that travels must keep to
// the clearance level, no cut may bite deeper than the depth per pass below what was cut there
// before, every routed object must be cut along its whole length at its own depth, no cut may run
// in the material with the spindle stopped, the units word must be the job's, and the program
// must end with the tool lifted to the clearance and the spindle stopped. The cost estimate's
// travel is measured against the same runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/machiningtime.h"
#include "cnc/millgcode.h"
#include "files/gcodescan.h"
#include "interaction/routing.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/undo.h"
#include "model/unitconv.h"
#include "settings/C_select.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/milldocumentfixture.h"
#include "tests/cnc/profilecheck.h"
#include "tests/cnc/routfixture.h"
#include "tests/model/documentfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

namespace {

using gcodecheck::Vec;

constexpr double UnitsPerMm = 566.929133858;
constexpr double UnitsPerCm = 5669.29133858;
// mm; rs274 prints inches to four decimals, 0.0018 mm across at worst.
constexpr double XyToleranceMm = 0.005;
constexpr double XyToleranceInch = 0.008;
constexpr double ZToleranceMm = 0.002;
// A depth is the difference of two printed Z values, each within half a ten-thousandth of an
// inch (0.00127 mm).
constexpr double ZToleranceInch = 0.003;

struct Span {
    Vec a, b;     // mm, in the drawing's frame
    double depth; // mm below the surface
    int object;   // rout index, -1 for a bridged gap
};

// Spans filed by the cells of a 1 mm grid they come near.
class SpanGrid {
public:
    explicit SpanGrid(const std::vector<Span>& spans) : spans_(spans) {
        for (size_t k = 0; k < spans.size(); ++k) {
            const Span& p = spans[k];
            const long x0 = cell(std::min(p.a.x, p.b.x) - 0.05);
            const long x1 = cell(std::max(p.a.x, p.b.x) + 0.05);
            const long y0 = cell(std::min(p.a.y, p.b.y) - 0.05);
            const long y1 = cell(std::max(p.a.y, p.b.y) + 0.05);
            for (long x = x0; x <= x1; ++x) {
                for (long y = y0; y <= y1; ++y) {
                    cells_[{x, y}].push_back(k);
                }
            }
        }
    }
    const std::vector<size_t>& near(const Vec& p) const {
        static const std::vector<size_t> none;
        const auto found = cells_.find({cell(p.x), cell(p.y)});
        return found == cells_.end() ? none : found->second;
    }
    const Span& operator[](size_t k) const { return spans_[k]; }

private:
    static long cell(double mm) { return long(std::floor(mm)); }
    const std::vector<Span>& spans_;
    std::map<std::pair<long, long>, std::vector<size_t>> cells_;
};

double distanceTo(const Vec& p, const Vec& a, const Vec& b, double* along = nullptr) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    if (along != nullptr) {
        *along = t;
    }
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// One stretch of the tool's path under feed, in the drawing's frame: mm, depth below the surface.
struct Stroke {
    Vec a, b;
    double za, zb; // depth at a and at b
    size_t order;  // place in the run
};

// A random job: the routed objects in their order and the settings of the export.
struct Job {
    std::vector<ObjectRecord> objects;
    bool metric = true;
    double singlecut = 0.4, finishstep = 0.4, finishdepth = 0.4, bridge = 0.15875;
    bool peck = false;
    double clearance = 0.5;
    int zorigin = 0, home = 3, invert = 0, feeds = 0, modes = 1;
    double tolerance = 0.5;
    int shortwords = 0, rpm = 600;
    bool linenumbers = true, sameline = false;
};

// A stored point of an object where the tool goes: a rotated parabola's points turned and moved
// into the drawing, rounded as its ends are.
Vec placed(const ObjectRecord& o, int32_t x, int32_t y) {
    if (o.objtype != ObjRotatedSpline) {
        return {double(x), double(y)};
    }
    const double t = o.radius / 3600.0 * std::acos(-1.0) / 180.0;
    return {std::round(x * std::cos(t) - y * std::sin(t) + o.angle1),
            std::round(x * std::sin(t) + y * std::cos(t) + o.angle2)};
}

// The end of an object where the next one of its chain starts, and its start.
Vec endOf(const ObjectRecord& o) {
    return placed(o, o.x2, o.y2);
}

Vec startOf(const ObjectRecord& o) {
    return placed(o, o.x1, o.y1);
}

class JobMaker {
public:
    // `shallow`: some objects lie at the surface or above it, and some lines carry a tab (a
    // middle stretch left shallower than the line's ends). `oncircle`: every arc ends on its
    // circle as the drawing commands make them (within the rounding of its points), where its
    // start may be cut from. Without `curves` the parabolas' places go to lines.
    explicit JobMaker(unsigned seed, bool shallow = false, bool oncircle = false,
                      bool curves = true)
        : rng_(seed), shallow_(shallow), oncircle_(oncircle), curves_(curves) {}

    // The chains placed around `at` instead of near the origin.
    JobMaker& around(Vec at) {
        around_ = at;
        return *this;
    }

    Job make() {
        Job job;
        job.metric = coin();
        job.singlecut = pick({0.1, 0.15, 0.2, 0.3, 0.4, 0.6});
        job.finishstep = pick({0.05, 0.1, 0.2, 0.4});
        job.finishdepth = pick({0.2, 0.4, 0.5, 0.8, 1.2});
        job.bridge = pick({0.15875, 0.1, 0.3, -1.0});
        job.peck = coin();
        job.clearance = pick({0.2, 0.5, 1.0});
        job.zorigin = coin();
        job.home = coin() ? 1 : 3;
        job.invert = coin();
        job.feeds = coin();
        job.modes = coin();
        job.tolerance = coin() ? 0.5 : -1.0;
        if (shallow_) {
            job.shortwords = coin();
            job.linenumbers = coin();
            job.sameline = coin();
            // rs274 refuses the negative speed that sets the other direction ("M04 S-600").
            job.rpm = coin() ? 12000 : 600;
            if (coin(0.2)) {
                // Roughing goes down one depth per pass and back up to the surface.
                job.finishdepth = 0.0;
            }
        }
        const int chains = int(uniform(2, 5));
        for (int c = 0; c < chains; ++c) {
            chain(job);
        }
        return job;
    }

private:
    std::mt19937 rng_;
    const bool shallow_;
    const bool oncircle_;
    const bool curves_;
    Vec at_;
    Vec around_;
    double depth_ = 0.4;

    double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
    int32_t whole(double lo, double hi) { return int32_t(std::lround(uniform(lo, hi))); }
    bool coin(double p = 0.5) { return uniform(0.0, 1.0) < p; }
    double pick(std::initializer_list<double> values) {
        return *(values.begin() + size_t(uniform(0.0, double(values.size()) - 1e-9)));
    }

    void add(Job& job, ObjectRecord o) {
        o.depth = coin(0.8) ? depth_ : pick({0.1, 0.3, 0.5, 0.9, 1.3});
        if (shallow_ && coin(0.15)) {
            o.depth = pick({0.0, -0.2, 0.02});
        }
        job.objects.push_back(o);
        at_ = endOf(o);
    }

    void chain(Job& job) {
        at_ = {around_.x + double(whole(20000, 90000)), around_.y + double(whole(20000, 90000))};
        const Vec first = at_;
        depth_ = pick({0.1, 0.25, 0.4, 0.5, 0.7, 1.0, 1.4});
        if (coin(0.2)) {
            add(job, routtest::point(int32_t(at_.x), int32_t(at_.y)));
            return;
        }
        const int count = int(uniform(1, 6));
        for (int i = 0; i < count; ++i) {
            if (i > 0 && coin(0.15)) {
                // A gap short of the default bridged gap.
                at_.x += whole(-500, 500);
                at_.y += whole(-500, 500);
            }
            const double kind = uniform(0.0, 1.0);
            if (kind < 0.3 || (!curves_ && kind >= 0.55 && kind < 0.93)) {
                line(job);
            } else if (kind < 0.55) {
                arc(job);
            } else if (kind < 0.75) {
                parabola(job);
            } else if (kind < 0.93) {
                turnedParabola(job);
            } else {
                add(job, routtest::point(int32_t(at_.x), int32_t(at_.y)));
            }
        }
        if (coin(0.4) && (at_.x != first.x || at_.y != first.y)) {
            add(job, routtest::line(int32_t(at_.x), int32_t(at_.y), int32_t(first.x),
                                    int32_t(first.y)));
        }
    }

    void line(Job& job) {
        const int32_t x = int32_t(at_.x), y = int32_t(at_.y);
        const int32_t dx = whole(-12000, 12000), dy = whole(-12000, 12000);
        if (!shallow_ || coin(0.6)) {
            add(job, routtest::line(x, y, x + dx, y + dy));
            return;
        }
        // A tab: the line cut in three, its middle third shallower than its ends.
        const double depth = depth_;
        const int32_t ax = x + dx / 3, ay = y + dy / 3, bx = x + 2 * dx / 3, by = y + 2 * dy / 3;
        add(job, routtest::line(x, y, ax, ay));
        job.objects.back().depth = depth;
        add(job, routtest::line(ax, ay, bx, by));
        job.objects.back().depth = pick({0.0, 0.1, depth / 2.0});
        add(job, routtest::line(bx, by, x + dx, y + dy));
        job.objects.back().depth = depth;
    }

    void arc(Job& job) {
        const double pi = std::acos(-1.0);
        const int32_t radius = whole(1500, 14000);
        const int32_t a1 = whole(0, 1296000 - 1);
        // A whole circle now and then, as a circular pocket cuts them, ending where it starts.
        const bool circle = shallow_ && coin(0.2);
        const int32_t a2 = a1 + (coin() ? 1 : -1) * (circle ? 1296000 : whole(36000, 1080000));
        const double t1 = a1 / 3600.0 * pi / 180.0, t2 = a2 / 3600.0 * pi / 180.0;
        const int32_t cx = int32_t(std::lround(at_.x - radius * std::cos(t1)));
        const int32_t cy = int32_t(std::lround(at_.y - radius * std::sin(t1)));
        // The end rounded from its angle, or some units off it as a fillet's may be.
        const bool offcircle = coin(0.3);
        const int32_t off = offcircle && !oncircle_ ? 8 : 0;
        if (circle) {
            add(job, routtest::arc(cx, cy, radius, a1, a2, int32_t(at_.x), int32_t(at_.y),
                                   int32_t(at_.x), int32_t(at_.y)));
            return;
        }
        add(job,
            routtest::arc(cx, cy, radius, a1, a2, int32_t(at_.x), int32_t(at_.y),
                          int32_t(std::lround(cx + radius * std::cos(t2))) + whole(-off, off),
                          int32_t(std::lround(cy + radius * std::sin(t2))) + whole(-off, off)));
    }

    // Three points on y = y1 + b (x - x1) + a (x - x1)(x - x2), their y rounded, and the curve
    // through the rounded points: gentle enough that a chord of 100 units keeps within 1 unit.
    ObjectRecord curve(int32_t x1, int32_t y1) {
        const int32_t x2 = x1 + (coin() ? 1 : -1) * whole(3000, 12000);
        const double t = coin(0.85) ? uniform(0.2, 0.8) : (coin() ? -0.4 : 1.4);
        const int32_t x3 = int32_t(std::lround(x1 + (x2 - x1) * t));
        const double a = uniform(-3e-4, 3e-4), b = uniform(-1.5, 1.5);
        auto y = [&](double x) {
            return int32_t(std::lround(y1 + b * (x - x1) + a * (x - x1) * (x - x2)));
        };
        const int32_t y3 = y(x3), y2 = y(x2);
        // The curve through the three stored points, fitted about the first one and expanded
        // in extended precision, so that far from the origin its coefficients still place it
        // within a fraction of a unit.
        const long double u3 = x3 - x1, u2 = x2 - x1;
        const long double s3 = (y3 - y1) / u3, s2 = (y2 - y1) / u2;
        const long double A = (s3 - s2) / (u3 - u2), B = s3 - A * u3, X = x1;
        const double ca = double(A), cb = double(B - 2 * A * X),
                     cc = double(y1 - B * X + A * X * X);
        return routtest::parabola(x1, y1, x3, y3, x2, y2, ca, cb, cc);
    }

    void parabola(Job& job) { add(job, curve(int32_t(at_.x), int32_t(at_.y))); }

    void turnedParabola(Job& job) {
        const int32_t rotation = whole(0, 1296000 - 1);
        ObjectRecord o = curve(whole(-8000, 8000), whole(-8000, 8000));
        const double t = rotation / 3600.0 * std::acos(-1.0) / 180.0;
        o.objtype = ObjRotatedSpline;
        o.radius = rotation;
        o.angle1 = int32_t(at_.x - std::round(o.x1 * std::cos(t) - o.y1 * std::sin(t)));
        o.angle2 = int32_t(at_.y - std::round(o.x1 * std::sin(t) + o.y1 * std::cos(t)));
        add(job, o);
    }
};

// What was found wrong with one run; the first few of each kind are kept.
struct Findings {
    std::map<std::string, std::vector<std::string>> kinds;
    double worstoff = 0.0;   // mm: the farthest a cut strayed from every object
    double worstdeep = 0.0;  // mm: the deepest a cut went below its object
    double worstbite = 0.0;  // mm: the largest bite beyond the depth per pass
    double worstshort = 0.0; // mm: the largest shortfall of an object's depth
    void add(const std::string& kind, const std::string& what) {
        std::vector<std::string>& list = kinds[kind];
        if (list.size() < 4) {
            list.push_back(what);
        }
    }
    std::string text() const {
        std::string all;
        for (const auto& [kind, list] : kinds) {
            all += kind + ":\n";
            for (const std::string& what : list) {
                all += "  " + what + "\n";
            }
        }
        return all + "worst: off " + std::to_string(worstoff) + " mm, deep " +
               std::to_string(worstdeep) + " mm, bite " + std::to_string(worstbite) +
               " mm, short " + std::to_string(worstshort) + " mm\n";
    }
};

std::string where(const Vec& p, double depth) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") at " +
           std::to_string(depth) + " mm";
}

// The checks of the header on one run of the job's G-code.
Findings checkRun(const Job& job, const gcodecheck::Rs274Run& run) {
    Findings found;
    const double XyTolerance = job.metric ? XyToleranceMm : XyToleranceInch;
    const double ZTolerance = job.metric ? ZToleranceMm : ZToleranceInch;
    // The routed objects and the bridged gaps between them, as spans in mm.
    std::vector<Span> spans;
    const double bridge = job.bridge * UnitsPerCm;
    for (size_t i = 0; i < job.objects.size(); ++i) {
        const ObjectRecord& o = job.objects[i];
        const double depth = o.depth * 10.0;
        if (i > 0) {
            const Vec from = endOf(job.objects[i - 1]), to = startOf(o);
            const double gap = std::hypot(to.x - from.x, to.y - from.y);
            if (gap > 0.0 && gap <= bridge) {
                spans.push_back({{from.x / UnitsPerMm, from.y / UnitsPerMm},
                                  {to.x / UnitsPerMm, to.y / UnitsPerMm},
                                  depth,
                                  -1});
            }
        }
        if (o.objtype == ObjPoint) {
            const Vec p{o.x1 / UnitsPerMm, o.y1 / UnitsPerMm};
            spans.push_back({p, p, depth, int(i)});
            continue;
        }
        for (const profilecheck::Segment& s : profilecheck::profileOf({o}, 360, 400)) {
            spans.push_back({s.a, s.b, depth, int(i)});
        }
        if (o.objtype == ObjCircle) {
            // Its stored end, where the next object starts, may lie some units off its end
            // angle's point (a fillet's does): the step between the two belongs to the arc.
            const double t = o.angle2 / 3600.0 * std::acos(-1.0) / 180.0;
            spans.push_back({{(o.x3 + o.radius * std::cos(t)) / UnitsPerMm,
                              (o.y3 + o.radius * std::sin(t)) / UnitsPerMm},
                             {o.x2 / UnitsPerMm, o.y2 / UnitsPerMm},
                             depth,
                             int(i)});
        }
    }
    const SpanGrid grid(spans);

    // The machine's frame back to the drawing's: G-code units to mm, axes exchanged back, the
    // home location added back; Z as depth below the surface.
    const double tomm = job.metric ? 1.0 : 25.4;
    Vec home;
    if (job.home == 1) {
        home = {startOf(job.objects.front()).x / UnitsPerMm,
                startOf(job.objects.front()).y / UnitsPerMm};
    }
    auto drawing = [&](double x, double y) {
        if (job.invert == 1) {
            std::swap(x, y);
        }
        return Vec{x * tomm + home.x, y * tomm + home.y};
    };
    const double surface = job.zorigin != 0 ? 0.0 : -job.clearance * 10.0;
    const double clear = job.zorigin != 0 ? job.clearance * 10.0 : 0.0;
    auto depthOf = [&](double z) { return surface - z * tomm; };

    std::vector<Stroke> strokes;
    auto feedAt = [&](const Vec& p, double depth, const gcodecheck::Canon& c) {
        if (depth <= ZTolerance) {
            return;
        }
        double nearest = INFINITY, shallowest = INFINITY;
        bool sound = false;
        for (size_t k : grid.near(p)) {
            const Span& span = grid[k];
            const double d = distanceTo(p, span.a, span.b);
            nearest = std::min(nearest, d);
            if (d <= XyTolerance) {
                shallowest = std::min(shallowest, depth - span.depth);
                sound = sound || depth <= span.depth + ZTolerance;
            }
        }
        if (!std::isfinite(shallowest)) {
            found.worstoff = std::max(found.worstoff, std::isfinite(nearest) ? nearest : 1e9);
            found.add("a cut off every routed object",
                      where(p, depth) + ", nearest " + std::to_string(nearest) + " mm [" + c.line +
                          "]");
        } else if (!sound) {
            found.worstdeep = std::max(found.worstdeep, shallowest);
            found.add("a cut below its object's depth",
                      where(p, depth) + ", " + std::to_string(shallowest) + " mm too deep [" +
                          c.line + "]");
        }
    };

    Vec at;
    double z = 0.0;
    bool placed = false;
    bool reset = false; // the interpreter's own set-up comes before its first reset
    bool turning = false;
    auto spindleTurnsFor = [&](double za, double zb, const gcodecheck::Canon& c) {
        if (!turning && (depthOf(za) > ZTolerance || depthOf(zb) > ZTolerance)) {
            found.add("a cut in the material with the spindle stopped", c.line);
        }
    };
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name == "ON_RESET") {
            reset = true;
        } else if (c.name == "USE_LENGTH_UNITS" && reset) {
            const bool mm = !c.args.empty() && c.args[0] == "CANON_UNITS_MM";
            if (mm != job.metric) {
                found.add("a units word other than the job's", c.line);
            }
        } else if (c.name == "START_SPINDLE_CLOCKWISE" ||
                   c.name == "START_SPINDLE_COUNTERCLOCKWISE") {
            turning = true;
            if ((c.name == "START_SPINDLE_CLOCKWISE") != (job.rpm >= 0)) {
                found.add("the spindle turns against the set direction", c.line);
            }
        } else if (c.name == "STOP_SPINDLE_TURNING") {
            turning = false;
        } else if (c.name == "STRAIGHT_TRAVERSE") {
            const Vec to = drawing(c.num(0), c.num(1));
            const double nz = c.num(2);
            const bool travels = placed && std::hypot(to.x - at.x, to.y - at.y) > XyTolerance;
            if (travels && (z * tomm < clear - ZTolerance || nz * tomm < clear - ZTolerance)) {
                found.add("a rapid travels below the clearance", c.line);
            }
            if (nz * tomm < surface - ZTolerance) {
                found.add("a rapid goes into the material", c.line);
            }
            at = to, z = nz, placed = true;
        } else if (c.name == "STRAIGHT_FEED") {
            const Vec to = drawing(c.num(0), c.num(1));
            const double nz = c.num(2);
            spindleTurnsFor(z, nz, c);
            const double length = std::hypot(to.x - at.x, to.y - at.y);
            const int steps = std::max(1, int(std::ceil(length / 0.05)));
            for (int i = 0; i <= steps; ++i) {
                const double t = double(i) / steps;
                feedAt({at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t},
                       depthOf(z + (nz - z) * t), c);
            }
            strokes.push_back({at, to, depthOf(z), depthOf(nz), strokes.size()});
            at = to, z = nz;
        } else if (c.name == "ARC_FEED") {
            const Vec to = drawing(c.num(0), c.num(1));
            const Vec centre = drawing(c.num(2), c.num(3));
            // Counter-clockwise in the machine's X-Y is clockwise in the drawing's once the axes
            // are exchanged.
            const int turn = int(c.num(4)) * (job.invert == 1 ? -1 : 1);
            const double nz = c.num(5);
            spindleTurnsFor(z, nz, c);
            const double radius = std::hypot(at.x - centre.x, at.y - centre.y);
            const double from = std::atan2(at.y - centre.y, at.x - centre.x);
            double until = std::atan2(to.y - centre.y, to.x - centre.x);
            const double full = 2.0 * std::acos(-1.0);
            if (turn > 0 && until <= from + 1e-12) {
                until += full;
            } else if (turn < 0 && until >= from - 1e-12) {
                until -= full;
            }
            const int steps = std::max(1, int(std::ceil(std::fabs(until - from) * radius / 0.05)));
            Vec previous = at;
            for (int i = 0; i <= steps; ++i) {
                const double t = from + (until - from) * i / steps;
                const Vec p{centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)};
                const double depth = depthOf(z + (nz - z) * i / steps);
                feedAt(p, depth, c);
                if (i > 0) {
                    strokes.push_back({previous, p, depth, depth, strokes.size()});
                }
                previous = p;
            }
            at = to, z = nz;
        }
    }
    if (z * tomm < clear - ZTolerance) {
        found.add("the program ends with the tool below the clearance", std::to_string(z));
    }
    if (turning) {
        found.add("the spindle still turns at the end", "");
    }

    // Along every object: the depths cut there in the run's order, each bite within the depth
    // per pass (its step: the depth truncated to whole units, plus one), the last one at the
    // object's own depth.
    std::vector<Span> strokespans;
    for (const Stroke& s : strokes) {
        strokespans.push_back({s.a, s.b, 0.0, int(s.order)});
    }
    const SpanGrid strokegrid(strokespans);
    const double step = (std::max(std::trunc(job.singlecut * UnitsPerCm),
                                  std::trunc(job.finishstep * UnitsPerCm)) +
                         1.0) /
                        UnitsPerMm;
    for (const Span& span : spans) {
        if (span.object < 0) {
            continue;
        }
        const double length = std::hypot(span.b.x - span.a.x, span.b.y - span.a.y);
        const int samples = std::max(1, int(std::ceil(length / 0.1)));
        for (int i = 0; i <= samples; ++i) {
            const Vec p{span.a.x + (span.b.x - span.a.x) * i / samples,
                        span.a.y + (span.b.y - span.a.y) * i / samples};
            std::vector<std::pair<size_t, double>> cuts; // order, deepest depth near p
            for (size_t k : strokegrid.near(p)) {
                const Stroke& s = strokes[size_t(strokegrid[k].object)];
                double t = 0.0;
                if (distanceTo(p, s.a, s.b, &t) > XyTolerance) {
                    continue;
                }
                const bool vertical = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y) <= XyTolerance;
                cuts.push_back(
                    {s.order, vertical ? std::max(s.za, s.zb) : s.za + (s.zb - s.za) * t});
            }
            std::sort(cuts.begin(), cuts.end());
            // Where an object of another depth passes within the tolerance (near a joint at an
            // acute angle), its own levels are no bite here.
            bool crowded = false;
            for (size_t k : grid.near(p)) {
                const Span& other = grid[k];
                crowded = crowded || (other.object != span.object && other.depth != span.depth &&
                                      distanceTo(p, other.a, other.b) <= 2.0 * XyTolerance);
            }
            double deepest = 0.0;
            for (const auto& [order, depth] : cuts) {
                const double bite = depth - deepest - step;
                if (bite > ZTolerance && !crowded) {
                    found.worstbite = std::max(found.worstbite, bite);
                    found.add("a bite deeper than the depth per pass",
                              where(p, depth) + " after " + std::to_string(deepest) + " mm");
                }
                deepest = std::max(deepest, depth);
            }
            if (deepest < span.depth - ZTolerance) {
                found.worstshort = std::max(found.worstshort, span.depth - deepest);
                found.add("an object not cut to its depth",
                          "object " + std::to_string(span.object) + " " + where(p, deepest) +
                              " of " + std::to_string(span.depth) + " mm");
            }
        }
    }

    // In rout order, each object from its start to its end: points a fifth of an object's length
    // apart are first reached by the tool one after the other, and all before those of the next
    // object. A point near another object or a bridged gap, which may be cut there first, tells
    // nothing and is left out.
    std::pair<size_t, double> last{0, 0.0};
    for (size_t i = 0; i < job.objects.size(); ++i) {
        std::vector<const Span*> own;
        double length = 0.0;
        for (const Span& s : spans) {
            if (s.object == int(i)) {
                own.push_back(&s);
                length += std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
            }
        }
        if (length < 1.0) {
            continue;
        }
        for (int n = 0; n < 5; ++n) {
            double left = length * (0.1 + 0.2 * n);
            Vec p = own.back()->b;
            for (const Span* s : own) {
                const double stretch = std::hypot(s->b.x - s->a.x, s->b.y - s->a.y);
                if (left <= stretch) {
                    const double t = stretch > 0.0 ? left / stretch : 0.0;
                    p = {s->a.x + (s->b.x - s->a.x) * t, s->a.y + (s->b.y - s->a.y) * t};
                    break;
                }
                left -= stretch;
            }
            bool crowded = false;
            for (size_t k : grid.near(p)) {
                crowded = crowded || (grid[k].object != int(i) &&
                                      distanceTo(p, grid[k].a, grid[k].b) <= 3.0 * XyTolerance);
            }
            std::pair<size_t, double> first{SIZE_MAX, 0.0};
            for (size_t k : strokegrid.near(p)) {
                const Stroke& s = strokes[size_t(strokegrid[k].object)];
                double t = 0.0;
                if (distanceTo(p, s.a, s.b, &t) <= XyTolerance) {
                    first = std::min(first, std::make_pair(s.order, t));
                }
            }
            if (crowded || first.first == SIZE_MAX) {
                continue;
            }
            if (first < last) {
                found.add("an object cut out of rout order or against its direction",
                          "object " + std::to_string(i) + " at " + std::to_string(0.1 + 0.2 * n) +
                              " of its length " + where(p, 0.0) + ", first reached by stroke " +
                              std::to_string(first.first) + ", after stroke " +
                              std::to_string(last.first));
            }
            last = std::max(last, first);
        }
    }
    return found;
}

class MillCutPath : public milldocumenttest::RoutedDocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        refocusmain = false;
        designattr.materialcode = 0; // none: the depth per pass is the one set
        designattr.thickness = 100.0;
        f().depthwarningshown = true;
        f().spindlerpm = 600;
        f().rapidrate = 300.0;
        f().cuttingrate = 60.0;
        f().downcutrate = 20.0;
    }
    void TearDown() override {
        unitconv.metric = true;
        unitconv.imperial = false;
        DocumentTest::TearDown();
    }

    // Answers every box as the user going on would: Yes to a question, No to saving before an
    // Open, OK otherwise; the files are queued.
    class GoingOnSeam : public vcl::TestSeam {
    public:
        GoingOnSeam() { vcl::SetSeam(this); }
        ~GoingOnSeam() override { vcl::SetSeam(&vcltest::seam()); }
        int MessageBox(const std::string& text, const std::string& caption, int flags) override {
            boxes.push_back(Box{text, caption, flags});
            const int type = flags & 0xF;
            return type == MB_YESNOCANCEL ? IDNO : type == MB_YESNO ? IDYES : IDOK;
        }
    };

    // A canvas pixel of the current view at machine point (x, y); false when it is not shown.
    static bool pixelAt(double x, double y, int& px, int& py) {
        px = int(std::lround((x / unitconv.pixtomach - f().originx) * f().zoom - f().scrollx));
        py = int(std::lround((y / unitconv.pixtomach - f().originy) * f().zoom - f().scrolly));
        return px > 4 && px < 770 && py > 4 && py < 540;
    }

    static void clickAt(int x, int y) {
        f().MseMovedfunc(&f(), x, y);
        f().MseDwnClkEventfunc(&f(), x, y);
    }

    // Only `flag` of the routing and attribute commands armed, by window or by click.
    static void arm(bool TForm_Mivelta::*flag, bool window) {
        for (bool TForm_Mivelta::*each :
             {&TForm_Mivelta::routprof, &TForm_Mivelta::routprofsemiauto, &TForm_Mivelta::modify,
              &TForm_Mivelta::eraserout, &TForm_Mivelta::winchk, &TForm_Mivelta::winoriset,
              &TForm_Mivelta::oriset}) {
            f().*each = false;
        }
        if (flag != nullptr) {
            f().*flag = true;
        }
        f().winchk = window;
    }

    // A point of object k where a click picks it: one of its ends or its middle.
    static Vec pointOn(int32_t k, int which) {
        const ObjectRecord& o = ObjectArray[k];
        const ObjectEnds ends = EndsOf(o);
        if (which == 0 || o.objtype == ObjPoint) {
            return {double(ends.first.x), double(ends.first.y)};
        }
        if (which == 1) {
            return {double(ends.second.x), double(ends.second.y)};
        }
        if (o.objtype == ObjCircle) {
            const double t = (o.angle1 + o.angle2) / 2.0 / 3600.0 * std::acos(-1.0) / 180.0;
            return {o.x3 + o.radius * std::cos(t), o.y3 + o.radius * std::sin(t)};
        }
        if (o.objtype == ObjLine) {
            return {(o.x1 + o.x2) / 2.0, (o.y1 + o.y2) / 2.0};
        }
        return placed(o, o.x3, o.y3);
    }

    // The job's objects drawn unrouted, routed and edited by the commands at random; the job's
    // objects become the rout sequence they leave.
    void routeByCommands(Job& job, std::mt19937& rng, const std::string& folder) {
        for (int32_t i = 0; i < f().objnum; ++i) {
            RoutedFlagArray[i] = false;
            RoutIndexArray[i] = -1;
        }
        ClearSlots(RoutObjectArray);
        f().objnum = 0;
        f().tracecnt = 0;
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        unitconv.metric = true;
        unitconv.imperial = false;
        f().metricfunc(&f());
        // Clicked in either unit, in a view zoomed and scrolled or not.
        if (rng() % 2 == 0) {
            f().imperialfunc(&f());
        }
        const double zooms[] = {0.6, 1.0, 1.7};
        f().zoom = f().zoomprev = zooms[rng() % 3];
        f().originx = f().originxprev = double(rng() % 60);
        f().originy = f().originyprev = double(rng() % 60);
        f().scrollx = f().scrollxprev = int(rng() % 50);
        f().scrolly = f().scrollyprev = int(rng() % 50);
        UpdateWorkPixels();
        f().keepout = false;
        for (const ObjectRecord& o : job.objects) {
            add(o);
        }
        f().undoslot = 1;
        RaiseDocumentExtent(f().objnum, 0);
        StoreDocumentInAllSnapshots();

        GoingOnSeam seam;
        auto below = [&](int n) { return int(rng() % uint32_t(n)); };
        const double depths[] = {0.1, 0.25, 0.4, 0.7, 1.0, 1.4};
        const int steps = 6 + below(10);
        for (int step = 0; step < steps; ++step) {
            const int32_t k = below(std::max(1, int(f().objnum)));
            int x = 0;
            int y = 0;
            const Vec on = pointOn(k, below(3));
            const bool shown = pixelAt(on.x, on.y, x, y);
            const int what = below(20);
            if (what < 7 && shown) { // routed by a click near that point
                arm(&TForm_Mivelta::routprofsemiauto, false);
                clickAt(x + below(3) - 1, y + below(3) - 1);
            } else if (what < 11) { // a routing window
                arm(&TForm_Mivelta::routprofsemiauto, true);
                const int wx = 10 + below(600), wy = 10 + below(450);
                clickAt(wx, wy);
                clickAt(std::min(770, wx + 40 + below(300)), std::min(540, wy + 40 + below(300)));
            } else if (what < 12 && shown) { // the automatic routing from that object
                arm(&TForm_Mivelta::routprof, false);
                clickAt(x, y);
            } else if (what < 14 && shown) { // its rout erased, by a click or a small window
                const bool window = below(2) == 1;
                arm(&TForm_Mivelta::eraserout, window);
                if (window) {
                    clickAt(x - 6, y - 6);
                }
                clickAt(window ? x + 6 : x, window ? y + 6 : y);
            } else if (what < 16 && shown) { // another depth and tool, by a click or a window
                const bool window = below(2) == 1;
                arm(&TForm_Mivelta::modify, window);
                f().depthofcut = depths[below(6)];
                f().drilldiameter = below(2) == 1 ? 0.3175 : 0.635;
                f().keepout = below(6) == 0;
                if (window) {
                    clickAt(x - 12, y - 12);
                }
                clickAt(window ? x + 12 : x, window ? y + 12 : y);
                f().keepout = false;
            } else if (what < 18) { // Undo or Redo
                arm(nullptr, false);
                if (below(3) == 0) {
                    f().Redo1Click(&f());
                } else {
                    f().UndoClkfunc();
                }
            } else if (what < 19) { // Save, then Open the same file
                arm(nullptr, false);
                const std::string path = folder + "/routing.cad";
                std::filesystem::remove(path);
                const std::vector<ObjectRecord> routs(RoutObjectArray,
                                                      RoutObjectArray + f().tracecnt);
                const std::vector<int32_t> indexes(RoutIndexArray, RoutIndexArray + f().objnum);
                seam.QueueFile(path);
                f().FileSaveAsClickEvent(&f());
                seam.QueueFile(path);
                f().Open1Click(&f());
                ASSERT_EQ(std::vector<int32_t>(RoutIndexArray, RoutIndexArray + f().objnum),
                          indexes)
                    << "the routing saved and opened";
                ASSERT_EQ(int(routs.size()), f().tracecnt);
                for (size_t r = 0; r < routs.size(); ++r) {
                    ObjectRecord opened = RoutObjectArray[r];
                    // The depth and tool as written, to six decimals; the rest exactly.
                    EXPECT_NEAR(opened.depth, routs[r].depth, 5e-7) << "rout object " << r;
                    EXPECT_NEAR(opened.diameter, routs[r].diameter, 5e-7) << "rout object " << r;
                    opened.depth = routs[r].depth;
                    opened.diameter = routs[r].diameter;
                    opened.coefa = routs[r].coefa;
                    opened.coefb = routs[r].coefb;
                    opened.coefc = routs[r].coefc;
                    EXPECT_TRUE(opened == routs[r]) << "rout object " << r << " saved and opened";
                }
                f().zoom = f().zoomprev = 1.0;
                f().originx = f().originxprev = f().originy = f().originyprev = 0.0;
                f().scrollx = f().scrollxprev = f().scrolly = f().scrollyprev = 0;
                UpdateWorkPixels();
            }
            arm(nullptr, false);
            ASSERT_TRUE(routingConsistent()) << "step " << step << ", command " << what;
        }
        job.objects.assign(RoutObjectArray, RoutObjectArray + f().tracecnt);
    }

    // The job drawn and routed in order, in a drawing of its own.
    static void routeInOrder(const Job& job) { routeAnew(job.objects); }

    // The job drawn and routed by the commands at random (a drill point routed when they left
    // nothing routed); its objects become the rout sequence they left.
    void routeByCommandsSeeded(Job& job, unsigned seed, const std::string& folder) {
        std::mt19937 rng(seed);
        routeByCommands(job, rng, folder);
        if (job.objects.empty()) {
            job.objects.push_back(routtest::point(40000, 40000));
            route(add(job.objects.back()));
        }
    }

    // The job drawn and routed in order, then exported through the menu item into `name`.rs and
    // `name`.nc; the G-code file to run (with a feed word first when it has none).
    static std::string exportJob(const Job& job, const std::string& name) {
        routeInOrder(job);
        return exportRouted(job, name);
    }

    // The rout sequence as it stands exported with the job's settings into `name`.rs and
    // `name`.nc; the G-code file to run (with a feed word first when it has none).
    static std::string exportRouted(const Job& job, const std::string& name) {
        unitconv.metric = job.metric;
        unitconv.imperial = !job.metric;
        f().depthofsinglecut = job.singlecut;
        f().depthofsinglecutfinish = job.finishstep;
        f().depthofcutfinish = job.finishdepth;
        f().holdzdistance = job.bridge;
        f().peckdrilling = job.peck;
        f().clearance = job.clearance;
        f().zoriginsurface = job.zorigin;
        f().firstroutlocation = job.home;
        f().invertxy = job.invert;
        f().issuefeedrate = job.feeds;
        f().issueg61g64 = job.modes;
        f().continuoustolerance = job.tolerance;
        f().shortgwords = job.shortwords;
        f().issuelinenumbers = job.linenumbers;
        f().feedsameline = job.sameline;
        f().spindlerpm = job.rpm;
        exportForMilling(name);
        return job.feeds ? name + ".nc" : gcodecheck::copyWithFeedWord(name + ".nc");
    }
};

} // namespace

TEST_F(MillCutPath, RandomJobsCutEveryRoutedObjectAtItsDepthAndNothingElse) {
    SKIP_WITHOUT_RS274();
    const int count = 40;
    std::vector<Job> jobs;
    for (int i = 0; i < count; ++i) {
        jobs.push_back(JobMaker(unsigned(7001 + i)).make());
    }
    gcodecheck::runRs274Cases(
        count,
        [&](int i, const std::string& folder) {
            return exportJob(jobs[size_t(i)], folder + "/job" + std::to_string(i));
        },
        [&](int i, const gcodecheck::Rs274Run& run) {
            SCOPED_TRACE("job " + std::to_string(i) + " (seed " + std::to_string(7001 + i) +
                         ")");
            EXPECT_TRUE(run.accepted) << run.errors;
            const Findings found = checkRun(jobs[size_t(i)], run);
            EXPECT_TRUE(found.kinds.empty()) << found.text();
            return true;
        });
}

// Far from the origin in either direction, out to 265 m, in both units: the same checks, each
// record cut where its object lies.
TEST_F(MillCutPath, RandomJobsFarFromTheOriginAreCutOnTheirObjects) {
    SKIP_WITHOUT_RS274();
    const Vec places[] = {{4.0e6, -2.5e6}, {-3.0e7, 1.2e7}, {1.5e8, -1.0e8}, {-1.5e8, 1.5e8}};
    const int count = 16;
    std::vector<Job> jobs;
    for (int i = 0; i < count; ++i) {
        jobs.push_back(JobMaker(unsigned(8301 + i), i % 2 == 1).around(places[i % 4]).make());
    }
    gcodecheck::runRs274Cases(
        count,
        [&](int i, const std::string& folder) {
            return exportJob(jobs[size_t(i)], folder + "/far" + std::to_string(i));
        },
        [&](int i, const gcodecheck::Rs274Run& run) {
            SCOPED_TRACE("job " + std::to_string(i) + " (seed " + std::to_string(8301 + i) + ")");
            EXPECT_TRUE(run.accepted) << run.errors;
            const Findings found = checkRun(jobs[size_t(i)], run);
            EXPECT_TRUE(found.kinds.empty()) << found.text();
            return true;
        });
}

// The same under objects routed at the surface or above it (a depth of 0, -0.2 or 0.02 cm) and
// lines carrying a tab, a middle stretch at a third depth, inside chains that go on deeper on
// both sides of it; with short or long words, with or without line numbers, feeds on the motion
// lines or on their own, another spindle speed, and now and then a finish depth of 0 (roughing
// one depth per pass down, then back at the surface). The tool climbs and sinks along a chain
// level after level, and still no rapid may travel or end in the material, no cut run with the
// spindle stopped, and the program must end with the tool lifted.
TEST_F(MillCutPath, RandomJobsWithTabsAndSurfaceCutsKeepEveryRapidOutOfTheMaterial) {
    SKIP_WITHOUT_RS274();
    const int count = 30;
    std::vector<Job> jobs;
    for (int i = 0; i < count; ++i) {
        jobs.push_back(JobMaker(unsigned(9101 + i), true).make());
    }
    gcodecheck::runRs274Cases(
        count,
        [&](int i, const std::string& folder) {
            return exportJob(jobs[size_t(i)], folder + "/tabs" + std::to_string(i));
        },
        [&](int i, const gcodecheck::Rs274Run& run) {
            SCOPED_TRACE("job " + std::to_string(i) + " (seed " + std::to_string(9101 + i) +
                         ")");
            EXPECT_TRUE(run.accepted) << run.errors;
            const Findings found = checkRun(jobs[size_t(i)], run);
            EXPECT_TRUE(found.kinds.empty()) << found.text();
            return true;
        });
}

// The routing made by the commands: a job's objects drawn unrouted, then routed at random, in
// either unit and in a zoomed or scrolled view, by semi-automatic clicks near an end or on the
// middle of an object, routing windows and now and then the automatic routing, with rout objects
// erased by click or window, depths and tools given by Edit > Attributes by click or window (a
// few objects kept out of routing), Undo, Redo and Save then Open in between; chains are thus cut
// in either direction, linked end to start across depths, broken in the middle or met by a
// window. The export must pass the integrity check and its G-code must cut the rout sequence the
// commands left, in its order and directions, and nothing else.
TEST_F(MillCutPath, RandomRoutingsByTheCommandsAreCutInRoutOrderAndDirection) {
    SKIP_WITHOUT_RS274();
    const int count = 30;
    std::vector<Job> jobs(static_cast<size_t>(count));
    gcodecheck::runRs274Cases(
        count,
        [&](int i, const std::string& folder) {
            Job& job = jobs[size_t(i)];
            job = JobMaker(unsigned(5301 + i), i % 3 == 2, true).make();
            routeByCommandsSeeded(job, unsigned(5301 + i), folder);
            return exportRouted(job, folder + "/commands" + std::to_string(i));
        },
        [&](int i, const gcodecheck::Rs274Run& run) {
            SCOPED_TRACE("job " + std::to_string(i) + " (seed " + std::to_string(5301 + i) +
                         ")");
            EXPECT_TRUE(run.accepted) << run.errors;
            const Findings found = checkRun(jobs[size_t(i)], run);
            EXPECT_TRUE(found.kinds.empty()) << found.text();
            return true;
        });
}

namespace {

// What a run's moves cover, in machine units, as the estimate measures them: a straight move by
// its longer axis, an arc along its circle; Z as every change of height, and each return to the
// clearance counted.
struct RunTravel {
    double cutting = 0.0, rapid = 0.0, z = 0.0;
    int lifts = 0;
    int arcs = 0;
    Vec end; // where the program leaves the tool
};

RunTravel runTravel(const gcodecheck::Rs274Run& run, bool metric, double clearancemm) {
    const double mm = metric ? 1.0 : 25.4;
    RunTravel t;
    double x = 0.0, y = 0.0, z = clearancemm;
    for (const gcodecheck::Canon& c : run.calls) {
        const bool traverse = c.name == "STRAIGHT_TRAVERSE", arc = c.name == "ARC_FEED";
        if (!traverse && !arc && c.name != "STRAIGHT_FEED") {
            continue;
        }
        const double nx = c.num(0) * mm, ny = c.num(1) * mm, nz = c.num(arc ? 5 : 2) * mm;
        const double axis = std::max(std::fabs(nx - x), std::fabs(ny - y)) * UnitsPerMm;
        t.arcs += arc ? 1 : 0;
        if (traverse) {
            t.rapid += axis;
        } else {
            t.cutting +=
                arc ? gcodecheck::arcFeedLength(x / mm, y / mm, c) * mm * UnitsPerMm : axis;
        }
        t.z += std::fabs(nz - z) * UnitsPerMm;
        // The clearance as printed in inches lies up to 0.0013 mm off.
        if (z < clearancemm - 0.01 && nz > clearancemm - 0.01) {
            ++t.lifts;
        }
        x = nx, y = ny, z = nz;
    }
    t.end = {x * UnitsPerMm, y * UnitsPerMm};
    return t;
}

// The estimate's run of the rout sequence as it stands, and the machining time Communicate >
// Compute Cost found for it.
struct CostedJob {
    MachiningTimeResult time;
    double commandseconds = 0.0;
    int32_t material = 0;
    bool zcompared = false;
};

} // namespace

// Communicate > Compute Cost against Machine > Export for the rout sequences of the commands
// (lines, arcs, whole circles, drill points and tabs, in chains joined or across small gaps,
// routed by the commands one job in three), in either unit and each material: the command's
// time must be the simulation's over the rout sequence, and the simulation's travel that of the
// G-code as rs274 runs it. The cut, the rapid (with the way home, which the G-code leaves out)
// and, for jobs below the surface, Z, where the estimate's retract height stands for the
// clearance. No finishing pass and no peck drilling (the estimate has neither); parabolas are
// measured apart (MachiningTimeAgainstGCode.RandomParabolas), and a drill point shallower than
// its chain, where the estimate climbs to its depth at every level and the G-code leaves it,
// keeps Z out of the comparison.
TEST_F(MillCutPath, TheCostOfARoutingIsTheTravelOfItsGCode) {
    SKIP_WITHOUT_RS274();
    const int count = 45;
    std::vector<Job> jobs(static_cast<size_t>(count));
    std::vector<CostedJob> costed(static_cast<size_t>(count));
    gcodecheck::runRs274Cases(
        count,
        [&](int i, const std::string& folder) {
            Job& job = jobs[size_t(i)];
            const bool shallow = i % 2 == 1;
            job = JobMaker(unsigned(6101 + i), shallow, true, false).make();
            if (i % 3 == 2) {
                routeByCommandsSeeded(job, unsigned(6101 + i), folder);
            } else {
                routeInOrder(job);
            }
            job.finishdepth = 100.0;
            job.peck = false;
            job.zorigin = 1;
            job.home = 3;
            CostedJob& c = costed[size_t(i)];
            c.material = 1 + i % 5;
            designattr.materialcode = c.material;
            std::fill(std::begin(f().materialsinglecut), std::end(f().materialsinglecut),
                      job.singlecut);
            const std::string file = exportRouted(job, folder + "/cost" + std::to_string(i));

            MachiningTimeSettings timing;
            timing.materialcode = c.material;
            timing.depthofsinglecut = job.singlecut;
            timing.holdzdistance = job.bridge;
            c.time = SimulateMachiningTime(RoutObjectArray, f().tracecnt, timing);
            vcltest::seam().QueueBox(IDOK);
            f().ComputeCost1->Click();
            c.commandseconds = f().machiningtime;
            double deepest = 0.0, shallowestplunge = 1e9;
            for (int32_t k = 0; k < f().tracecnt; ++k) {
                const ObjectRecord& o = RoutObjectArray[k];
                deepest = std::max(deepest, o.depth);
                if (o.objtype == ObjPoint ||
                    (o.objtype == ObjLine && o.x1 == o.x2 && o.y1 == o.y2)) {
                    shallowestplunge = std::min(shallowestplunge, o.depth);
                }
            }
            c.zcompared = !shallow && shallowestplunge >= deepest;
            return file;
        },
        [&](int i, const gcodecheck::Rs274Run& run) {
            SCOPED_TRACE("job " + std::to_string(i) + " (seed " + std::to_string(6101 + i) + ")");
            const Job& job = jobs[size_t(i)];
            const CostedJob& c = costed[size_t(i)];
            EXPECT_TRUE(run.accepted) << run.errors;
            EXPECT_TRUE(c.time.ok());
            if (!c.time.ok()) {
                return true;
            }
            EXPECT_EQ(c.commandseconds, c.time.seconds);
            const RunTravel g = runTravel(run, job.metric, job.clearance * 10.0);
            // What the printed calls round away: a hundredth of a unit per record in mm; in
            // inches 1.44 units per move and, an arc's radius being known to 1.4 units, a
            // thousandth of the smallest arc's length. The estimate takes an arc's stored radius,
            // the controller the distance of its start from the centre, up to half a unit apart:
            // 3.2 units over a whole turn.
            const double records = double(c.time.records) + 1.0;
            const double permove = job.metric ? 0.02 : 1.5;
            const double cut =
                g.cutting * (job.metric ? 1e-4 : 1e-3) + permove * records + 3.2 * g.arcs;
            EXPECT_NEAR(c.time.travel.cutting, g.cutting, cut);
            const double rapid = g.rapid + std::max(std::fabs(g.end.x), std::fabs(g.end.y));
            EXPECT_NEAR(c.time.travel.rapid, rapid, rapid * 1e-4 + permove * records);
            if (c.zcompared) {
                // Each lift and the plunge after it start from the clearance in the G-code and
                // from the retract height in the estimate.
                const double clearance = job.clearance * UnitsPerCm;
                const double retract = MotionParametersOf(c.material).retractheight;
                const double z = g.z - 2.0 * (clearance - retract) * g.lifts;
                EXPECT_NEAR(c.time.travel.z, z, 1.5 * records);
            }
            return true;
        });
}

// A closed chain of a turned parabola and the line back to its start, 1.4 cm deep in steps of
// 0.6 cm and then 0.05 cm (over twenty levels): the chain is replayed without a move, so each
// level must come back to the chain's first point, where every change of depth then happens.
// The turned parabola's end, rounded by the walk, once crept by most of a unit per level (0.023 mm
// at the last level).
TEST_F(MillCutPath, AClosedChainWithATurnedParabolaComesBackToItsStartAtEveryLevel) {
    SKIP_WITHOUT_RS274();
    Job job;
    job.singlecut = 0.6;
    job.finishstep = 0.05;
    job.finishdepth = 0.4;
    job.clearance = 0.5;
    job.zorigin = 1;
    job.home = 1;
    ObjectRecord turned = routtest::rotatedParabola(4947, 1282, 2488, 1877, -4097, 2320, 0.0, 0.0,
                                                    0.0, 1047731, 34329, 77863, 1.4);
    // The curve through the three points, for the drawing.
    const double d1 = (4947.0 - 2488) * (4947 + 4097), d3 = (2488.0 - 4947) * (2488 + 4097),
                 d2 = (-4097.0 - 4947) * (-4097 - 2488);
    turned.coefa = 1282 / d1 + 1877 / d3 + 2320 / d2;
    turned.coefb = -(1282 * (2488.0 - 4097) / d1 + 1877 * (4947.0 - 4097) / d3 +
                     2320 * (4947.0 + 2488) / d2);
    turned.coefc = 1282 * 2488.0 * -4097 / d1 + 1877 * 4947.0 * -4097 / d3 +
                   2320 * 4947.0 * 2488 / d2;
    const Vec start = startOf(turned), end = endOf(turned);
    job.objects = {turned, routtest::line(int32_t(end.x), int32_t(end.y), int32_t(start.x),
                                          int32_t(start.y), 1.4)};
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(exportJob(job, "closed"));
    ASSERT_TRUE(run.accepted) << run.errors;
    int plunges = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name != "STRAIGHT_FEED" && c.name != "STRAIGHT_TRAVERSE") {
            continue;
        }
        if (c.name == "STRAIGHT_FEED" && c.num(2) != z && c.num(0) == x && c.num(1) == y) {
            ++plunges;
            EXPECT_NEAR(x, 0.0, 0.002) << c.line;
            EXPECT_NEAR(y, 0.0, 0.002) << c.line;
        }
        x = c.num(0), y = c.num(1), z = c.num(2);
    }
    EXPECT_GT(plunges, 20);
    const Findings found = checkRun(job, run);
    EXPECT_TRUE(found.kinds.empty()) << found.text();
}

namespace {

// How often the depth changes without a move in X and Y, each such change expected at the home
// location (X0 Y0) within `near` (the file's unit): a chain replayed level after level.
int depthChangesAtHome(const gcodecheck::Rs274Run& run, double near) {
    int plunges = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    for (const gcodecheck::Canon& call : run.calls) {
        if (call.name != "STRAIGHT_FEED" && call.name != "STRAIGHT_TRAVERSE" &&
            call.name != "ARC_FEED") {
            continue;
        }
        const bool arc = call.name == "ARC_FEED";
        const double nz = call.num(arc ? 5 : 2);
        if (!arc && nz != z && call.num(0) == x && call.num(1) == y) {
            ++plunges;
            EXPECT_NEAR(x, 0.0, near) << call.line;
            EXPECT_NEAR(y, 0.0, near) << call.line;
        }
        x = call.num(0), y = call.num(1), z = nz;
    }
    return plunges;
}

} // namespace

// A closed chain of lines and arcs around a filleted rectangle, 1.0 cm deep in steps of 0.3 cm
// and then 0.05 cm (twelve levels): a bump of odd angles whose ends are its angles' points
// rounded, and four fillets whose stored ends lie 4 to 12 units off their end angles' points
// (within what a stored arc may hold); routed either way round. The chain is replayed without a
// move, so each level must come back to the chain's first point, where every change of depth then
// happens, and every level must lie on the drawing. The arcs once ended on their angles' points
// while the next record started at the stored ends: the chain crept by about 16 units (0.03 mm)
// per level.
TEST_F(MillCutPath, AClosedChainOfArcsComesBackToItsStartAtEveryLevel) {
    SKIP_WITHOUT_RS274();
    const int32_t x0 = 30000, y0 = 30000, w = 20000, h = 14000, r = 2835;
    const double depth = 1.0;
    const std::vector<ObjectRecord> chain = {
        routtest::line(x0 + r, y0, x0 + 5000, y0, depth),
        routtest::arc(x0 + 8000, y0 + 1000, 3162, 714366, 1229634, x0 + 5000, y0, x0 + 11000, y0,
                      depth),
        routtest::line(x0 + 11000, y0, x0 + w - r, y0, depth),
        routtest::arc(x0 + w - r, y0 + r, r, -324000, 700, x0 + w - r, y0, x0 + w, y0 + r, depth),
        routtest::line(x0 + w, y0 + r, x0 + w, y0 + h - r, depth),
        routtest::arc(x0 + w - r, y0 + h - r, r, 0, 324000 - 300, x0 + w, y0 + h - r, x0 + w - r,
                      y0 + h, depth),
        routtest::line(x0 + w - r, y0 + h, x0 + r, y0 + h, depth),
        routtest::arc(x0 + r, y0 + h - r, r, 324000, 648000 + 500, x0 + r, y0 + h, x0, y0 + h - r,
                      depth),
        routtest::line(x0, y0 + h - r, x0, y0 + r, depth),
        routtest::arc(x0 + r, y0 + r, r, 648000, 972000 + 900, x0, y0 + r, x0 + r, y0, depth),
    };
    struct Case {
        const char* what;
        const char* name;
        bool metric;
        int invert;
        bool reversed; // routed the other way round: each object turned, the last first
    } cases[] = {
        {"millimetres", "filleted_mm", true, 0, false},
        {"inches, axes exchanged", "filleted_inch", false, 1, false},
        {"the other way round, millimetres", "reversed_mm", true, 0, true},
        {"the other way round, inches, axes exchanged", "reversed_inch", false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Job job;
        job.objects = chain;
        if (c.reversed) {
            std::reverse(job.objects.begin(), job.objects.end());
            std::transform(job.objects.begin(), job.objects.end(), job.objects.begin(),
                           TurnedRecord);
        }
        job.metric = c.metric;
        job.invert = c.invert;
        job.singlecut = 0.3;
        job.finishstep = 0.05;
        job.finishdepth = 0.4;
        job.zorigin = 1;
        job.home = 1;
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(exportJob(job, c.name));
        ASSERT_TRUE(run.accepted) << run.errors;
        // The chain's first point is the home location: X0 Y0.
        const double near = c.metric ? 0.002 : 0.0001;
        const int plunges = depthChangesAtHome(run, near);
        EXPECT_GE(plunges, 12);
        const Findings found = checkRun(job, run);
        EXPECT_TRUE(found.kinds.empty()) << found.text();
    }
}

// A whole circle 1.0 cm deep cut in steps of 0.05 cm (twenty levels) whose end, which comes from
// its end angle, lies whole units past its stored start in the circle's own direction: a circle
// read from a G-code file keeps the tool's point as its start and its centre and radius rounded
// apart (about one imported circle in four ends a unit past its start), and an arc's stored points
// may lie some units off its angles' (8 here). Such a circle was cut round to its start and the
// tool then taken on as if it stood at the end: the closed chain, replayed without a move, crept
// by that many units at every level (0.035 mm after twenty levels for one unit, 0.28 mm for 8).
// Each level must come back to the chain's first point, where every change of depth happens,
// and the program must follow its script.
TEST_F(MillCutPath, AWholeCircleStartingOffItsAngleComesBackToItsStartAtEveryLevel) {
    SKIP_WITHOUT_RS274();
    // A whole circle about (50000, 50000) of radius 10000 from angle 0, its stored start `off`
    // units from the angle's point along y.
    auto offcircle = [](int32_t off, int32_t sweep) {
        return std::vector<ObjectRecord>{routtest::arc(50000, 50000, 10000, 0, sweep, 60000,
                                                       50000 + off, 60000, 50000 + off, 1.0)};
    };
    // The rout objects of a whole circle read from G-code, 10 mm deep: the plunge's drill point
    // and the circle.
    auto imported = [](bool clockwise, const char* at, const char* centre) {
        const std::string text = std::string("G21 G90\nG0 ") + at + " Z1\nG1 Z-10 F100\n" +
                                 (clockwise ? "G2 " : "G3 ") + at + " " + centre + "\nM2\n";
        const GCodeScanResult scanned = ScanGCode(text, GCodeScanSettings{});
        EXPECT_TRUE(scanned.ok()) << text;
        return scanned.project.routs;
    };
    struct Case {
        const char* what;
        std::vector<ObjectRecord> routs;
        bool metric;
        int invert;
    } cases[] = {
        {"counter-clockwise, 8 units before, millimetres", offcircle(-8, 1296000), true, 0},
        {"counter-clockwise, 1 unit before, inches, axes exchanged", offcircle(-1, 1296000), false,
         1},
        {"clockwise, 8 units before, millimetres", offcircle(8, -1296000), true, 0},
        {"read from G-code, G2, millimetres",
         imported(true, "X159.224 Y121.657", "I18.947 J13.801"), true, 0},
        {"read from G-code, G3, inches", imported(false, "X194.313 Y197.830", "I22.248 J-37.988"),
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.routs.empty());
        ASSERT_EQ(c.routs.back().objtype, ObjCircle);
        Job job;
        job.objects = c.routs;
        job.metric = c.metric;
        job.invert = c.invert;
        job.singlecut = 0.05;
        job.finishstep = 0.05;
        job.finishdepth = 1.0;
        job.zorigin = 1;
        job.home = 1;
        job.feeds = 1;
        const std::string name = "circle" + std::to_string(&c - cases);
        const std::string gcode = exportJob(job, name);
        gcodecheck::Rs274Run run;
        ASSERT_NO_FATAL_FAILURE(
            gcodecheck::expectExportFollowsScript(gcode, name + ".rs", GCodeSettingsOf(f()), run));
        // The chain's first point is the home location: X0 Y0.
        const double near = c.metric ? 0.002 : 0.0001;
        const int plunges = depthChangesAtHome(run, near);
        EXPECT_GE(plunges, 20);
        const Findings found = checkRun(job, run);
        EXPECT_TRUE(found.kinds.empty()) << found.text();
    }
}

// A closed chain of a parabola 19 cm long (a thousand steps of 100 units) and the line back to
// its start, 1.4 cm deep over twenty levels, in inches and in millimetres. A machine unit is a
// repeating decimal of an inch, and steps printed one by one to six decimals all round the same
// way: in inches each step of 100 units (0.0069444 in) printed as 0.006944, so every level ended
// 7 units (0.012 mm) short of the start, 0.25 mm after twenty levels. Each level must come back to
// the chain's first point, where every change of depth happens, to the interpreter's four
// decimals.
TEST_F(MillCutPath, AClosedChainWithALongParabolaComesBackToItsStartAtEveryLevel) {
    SKIP_WITHOUT_RS274();
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "millimetres" : "inches");
        Job job;
        job.metric = metric;
        job.singlecut = 0.6;
        job.finishstep = 0.05;
        job.finishdepth = 0.4;
        job.clearance = 0.5;
        job.zorigin = 1;
        job.home = 1;
        // y = 20000 + a·(x − 20000)(x − 127600), 2900 units deep in its middle.
        const double a = 2900.0 / (53800.0 * 53800.0), b = -a * (20000.0 + 127600.0),
                     c = 20000.0 + a * 20000.0 * 127600.0;
        job.objects = {
            routtest::parabola(20000, 20000, 73800, 17100, 127600, 20000, a, b, c, 1.4),
            routtest::line(127600, 20000, 20000, 20000, 1.4),
        };
        const gcodecheck::Rs274Run run =
            gcodecheck::runRs274(exportJob(job, metric ? "long_mm" : "long_inch"));
        ASSERT_TRUE(run.accepted) << run.errors;
        const double tolerance = 0.00006; // in the file's unit
        int plunges = 0;
        double x = 0.0, y = 0.0, z = 0.0;
        for (const gcodecheck::Canon& call : run.calls) {
            if (call.name != "STRAIGHT_FEED" && call.name != "STRAIGHT_TRAVERSE") {
                continue;
            }
            if (call.name == "STRAIGHT_FEED" && call.num(2) != z && call.num(0) == x &&
                call.num(1) == y) {
                ++plunges;
                EXPECT_NEAR(x, 0.0, tolerance) << call.line;
                EXPECT_NEAR(y, 0.0, tolerance) << call.line;
            }
            x = call.num(0), y = call.num(1), z = call.num(2);
        }
        EXPECT_GT(plunges, 20);
        EXPECT_NEAR(x, 0.0, tolerance);
        EXPECT_NEAR(y, 0.0, tolerance);
        const Findings found = checkRun(job, run);
        EXPECT_TRUE(found.kinds.empty()) << found.text();
    }
}

// A drill point 1.0 cm deep, 0.4 cm per pass, through Machine > Export and rs274: with peck
// drilling the drill leaves the hole for the clearance before every deeper peck and comes back
// down by rapid only to the surface; without it the pecks follow one another in the hole. With a
// finish depth of 0.4 cm roughing reaches that depth twice (once as its first level, once as its
// last) and the finishing pass, which starts from a move, goes on in 0.4 cm steps. Every plunge
// is listed with whether the tool came from the clearance, in machine units below the surface.
TEST_F(MillCutPath, ADrillPointIsPeckedFromAboveAndNeverEnteredByARapid) {
    SKIP_WITHOUT_RS274();
    struct Plunge {
        bool lifted;
        int32_t units;
        // rs274 prints inches to four decimals: 1.44 units, on the surface and on the depth.
        bool operator==(const Plunge& o) const {
            return lifted == o.lifted && std::abs(units - o.units) <= 2;
        }
    };
    struct Case {
        const char* name;
        bool peck;
        bool metric;
        int zorigin;
        double finishdepth;
        std::vector<Plunge> plunges;
    } cases[] = {
        {"peck_mm", true, true, 1, 1.0, {{true, 2268}, {true, 4536}, {true, 5669}}},
        {"nopeck_mm", false, true, 0, 1.0, {{true, 2268}, {false, 4536}, {false, 5669}}},
        {"peck_inch_finish",
         true,
         false,
         0,
         0.4,
         {{true, 2268}, {true, 2268}, {true, 4536}, {true, 5669}}},
        {"nopeck_inch_finish", false, false, 1, 0.4, {{true, 2268}, {true, 4536}, {false, 5669}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job job;
        job.objects = {routtest::point(40000, 30000, 1.0)};
        job.metric = c.metric;
        job.peck = c.peck;
        job.zorigin = c.zorigin;
        job.singlecut = 0.4;
        job.finishstep = 0.4;
        job.finishdepth = c.finishdepth;
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(exportJob(job, c.name));
        ASSERT_TRUE(run.accepted) << run.errors;
        const double tomm = c.metric ? 1.0 : 25.4;
        const double surface = c.zorigin != 0 ? 0.0 : -job.clearance * 10.0;
        const double clear = c.zorigin != 0 ? job.clearance * 10.0 : 0.0;
        std::vector<Plunge> plunges;
        bool lifted = false;
        double z = 0.0;
        for (const gcodecheck::Canon& call : run.calls) {
            if (call.name == "STRAIGHT_TRAVERSE") {
                lifted = lifted || std::fabs(call.num(2) * tomm - clear) < 0.003;
            } else if (call.name == "STRAIGHT_FEED" && call.num(2) < z) {
                const double depth = surface - call.num(2) * tomm;
                plunges.push_back({lifted, int32_t(std::lround(depth * UnitsPerMm))});
                lifted = false;
            }
            if (call.name == "STRAIGHT_TRAVERSE" || call.name == "STRAIGHT_FEED") {
                z = call.num(2);
            }
        }
        std::string seen;
        for (const Plunge& p : plunges) {
            seen += (p.lifted ? " lifted " : " ") + std::to_string(p.units);
        }
        EXPECT_TRUE(plunges == c.plunges) << seen;
        const Findings found = checkRun(job, run);
        EXPECT_TRUE(found.kinds.empty()) << found.text();
    }
}
