// Turned parts set up on the revolution page and picked by real events, exported for the lathe
// and run through rs274, with Clipper as the judge of the part: no move enters the part as drawn
// (shrunk by 3 units for rounding), no rapid the stock still standing, and no cut takes more than
// the roughing depth per pass off what the moves before it left. Seeded profiles (steps, tapers,
// arcs either way and of about the tool's radius, parabolas, grooves narrower than the tool), run
// alone or after another run, undone, with the units switched, saved and opened. The same job
// typed in centimetres and in inches cuts the same path, and its G-code comes back from the import
// the same whatever unit shows.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cam/revolution.h"
#include "cnc/routscript.h"
#include "files/projectcommands.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Pocket.h"
#include "model/compute.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/cam/camfixture.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/profilecheck.h"
#include "tests/cnc/lathewindowfixture.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/model/documentfixture.h"
#include "tests/support/vcltest.h"

#ifdef MIVELTA_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

namespace {

using profilecheck::Vec;

constexpr int32_t Deg = 3600;
constexpr double Pi = 3.14159265359;

ObjectRecord lineOf(TPoint a, TPoint b) {
    return modeltest::lineRecord(a.x, a.y, b.x, b.y);
}

// A turned profile from x0 toward smaller x, the axis toward small y, each object starting where
// the one before ends; `chain` gets its points in order along it (arcs every 0.1 degree,
// parabolas in 400 steps), in machine units.
std::vector<ObjectRecord> seededProfile(std::mt19937& rng, TPoint origin,
                                        std::vector<profilecheck::Vec>& chain) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<ObjectRecord> out;
    chain.clear();
    TPoint at{origin.x + 150000, origin.y + pick(24000, 40000)};
    chain.push_back({double(at.x), double(at.y)});
    auto to = [&](TPoint next) {
        out.push_back(lineOf(at, next));
        at = next;
        chain.push_back({double(at.x), double(at.y)});
    };
    auto arcTo = [&](const ObjectRecord& a, bool fromfirst) {
        out.push_back(a);
        const int steps = std::abs(a.angle2 - a.angle1) / 360;
        for (int i = 1; i <= steps; ++i) {
            const int k = fromfirst ? i : steps - i;
            const double t =
                (a.angle1 + double(a.angle2 - a.angle1) * k / steps) / 3600.0 * Pi / 180.0;
            chain.push_back({a.x3 + a.radius * std::cos(t), a.y3 + a.radius * std::sin(t)});
        }
        at = fromfirst ? TPoint{a.x2, a.y2} : TPoint{a.x1, a.y1};
        chain.back() = {double(at.x), double(at.y)};
    };
    const int32_t low = origin.y + 12000;
    to({at.x - pick(3000, 8000), at.y});
    const int count = pick(4, 8);
    for (int k = 0; k < count && at.x > origin.x + 50000; ++k) {
        const int32_t ny = origin.y + pick(14000, 48000);
        switch (pick(0, 7)) {
        case 0: // taper
            to({at.x - pick(2000, 15000), ny == at.y ? ny + 700 : ny});
            break;
        case 1: // step
            to({at.x, ny == at.y ? ny + 700 : ny});
            to({at.x - pick(2000, 10000), at.y});
            break;
        case 2: { // a groove, now and then narrower than the tool (0.3175 cm: 1800 units)
            if (at.y < low + 4000) {
                to({at.x - 3000, at.y + 3000});
                break;
            }
            const int32_t top = at.y, bottom = at.y - pick(1500, std::min(9000, at.y - low));
            to({at.x, bottom});
            to({at.x - pick(500, 6000), bottom});
            to({at.x, top});
            to({at.x - pick(1500, 6000), at.y});
            break;
        }
        case 3: // an arc either way, of the tool's radius or so now and then
        case 4: {
            const bool small = pick(0, 2) == 0;
            const int32_t r =
                small ? pick(600, 1300) : pick(1500, std::max(1600, std::min(9000, at.y - low)));
            const bool away = pick(0, 1) == 1;
            if (!away && at.y - r < low) {
                to({at.x - 2000, at.y + 2000});
                break;
            }
            arcTo(away ? camtest::arc(at.x - r, at.y, r, 0, 180 * Deg)
                       : camtest::arc(at.x - r, at.y, r, 180 * Deg, 360 * Deg),
                  away);
            to({at.x - pick(500, 3000), at.y});
            break;
        }
        case 5: { // a rounded shoulder: a quarter circle between a face and a flat
            const int32_t r = pick(700, 5000);
            const bool up = at.y + r < origin.y + 50000 && (pick(0, 1) == 1 || at.y - r < low);
            if (up) { // rising away from the axis toward smaller x
                arcTo(camtest::arc(at.x - r, at.y, r, 0, 90 * Deg), true);
            } else { // falling toward the axis
                arcTo(camtest::arc(at.x - r, at.y, r, 270 * Deg, 360 * Deg), false);
            }
            to({at.x - pick(1000, 5000), at.y});
            break;
        }
        case 6:
        case 7: { // parabola, its middle off the chord
            const int32_t half = pick(3000, 8000);
            const int32_t endy = std::clamp(ny, at.y - 6000, at.y + 6000);
            const int32_t mid = (at.y + endy) / 2;
            const bool up = pick(0, 1) == 1 || mid - 3000 < low;
            const int32_t bow = pick(500, 3000) * (up ? 1 : -1);
            ObjectRecord p = EmptyObjectRecord;
            p.objtype = ObjSpline;
            p.x1 = at.x - 2 * half, p.y1 = endy;
            p.x3 = at.x - half, p.y3 = mid + bow;
            p.x2 = at.x, p.y2 = at.y;
            EXPECT_TRUE(FitParabolaThroughPoints(p));
            out.push_back(p);
            for (int i = 1; i <= 400; ++i) {
                const double x = p.x2 + double(p.x1 - p.x2) * i / 400;
                chain.push_back({x, p.coefa * x * x + p.coefb * x + p.coefc});
            }
            at = {p.x1, p.y1};
            chain.back() = {double(at.x), double(at.y)};
            to({at.x - pick(1000, 5000), at.y});
            break;
        }
        }
    }
    to({at.x - pick(2000, 8000), at.y});
    return out;
}

#ifdef MIVELTA_HAVE_CLIPPER
using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr double Scale = 10000.0; // Clipper units per mm

IntPoint ip(const Vec& mm) {
    return IntPoint(cInt(std::llround(mm.x * Scale)), cInt(std::llround(mm.y * Scale)));
}

// The part: under the profile (mm) down to 20 mm below its lowest point, shrunk by `shrink` mm.
Paths partOf(const std::vector<Vec>& chain, double shrink) {
    Path p;
    double lowest = INFINITY;
    for (const Vec& v : chain) {
        p.push_back(ip(v));
        lowest = std::min(lowest, v.y);
    }
    p.push_back(ip({chain.back().x, lowest - 20.0}));
    p.push_back(ip({chain.front().x, lowest - 20.0}));
    ClipperLib::CleanPolygon(p);
    if (!ClipperLib::Orientation(p)) {
        ClipperLib::ReversePath(p);
    }
    ClipperLib::ClipperOffset o;
    o.AddPath(p, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths out;
    o.Execute(out, -shrink * Scale);
    return out;
}
#endif

// A move of the run in the drawing's frame (mm), arcs in points 0.01 mm apart.
struct Move {
    bool rapid = false;
    std::vector<Vec> points;
    std::string line;
};

std::vector<Move> movesOf(const gcodecheck::Rs274Run& run) {
    std::vector<Move> moves;
    bool placed = false;
    Vec at;
    for (const gcodecheck::Canon& c : run.calls) {
        Move m;
        m.line = c.line;
        if (c.name == "STRAIGHT_TRAVERSE" || c.name == "STRAIGHT_FEED") {
            m.rapid = c.name == "STRAIGHT_TRAVERSE";
            const Vec to{c.num(2), c.num(0)};
            if (placed) {
                m.points = {at, to};
                moves.push_back(m);
            }
            at = to;
            placed = true;
        } else if (c.name == "ARC_FEED") {
            m.points.clear();
            at = profilecheck::sampleArc(at, c, 0.01, [&](const Vec& p) { m.points.push_back(p); });
            moves.push_back(m);
        }
    }
    return moves;
}

// What the sweep found.
struct Sweep {
    int feedsinside = 0, rapidsinside = 0;
    double deepest = 0.0; // mm into the part
    std::string first;
    double biggestcut = 0.0; // mm taken off the standing stock by one move
    std::string biggestline;
    double left = 0.0; // mm of stock left over the profile at the end, at worst
    double leftat = 0.0;
    int rapidsinstock = 0;
    std::string rapidline;
};

class LatheTurnSweep : public lathewindowtest::ShownLatheWindowTest {
protected:
    // rs274's run of `stem`.nc in mm, checked to follow its script.
    static gcodecheck::Rs274Run runOf(const std::string& stem, bool inches) {
        gcodecheck::Rs274Run run = gcodecheck::runRs274(gcodecheck::latheCopy(stem + ".nc", false));
        EXPECT_TRUE(run.accepted) << run.errors;
        std::vector<std::string> lines;
        EXPECT_TRUE(ReadRoutScriptLines(stem + ".rs", lines));
        const gcodecheck::Report report =
            gcodecheck::compareLathe(run, ParseRoutLines(lines), GCodeSettingsOf(f()), false);
        EXPECT_TRUE(report.faults.empty()) << report.text();
        return inches ? gcodecheck::inMillimetres(run) : run;
    }

#ifdef MIVELTA_HAVE_CLIPPER
    // The run swept against the part (`chain`, machine units) and the stock over it, up to `top`
    // (mm).
    static Sweep sweep(const gcodecheck::Rs274Run& run,
                       const std::vector<std::vector<Vec>>& chainsunits,
                       const std::vector<double>& tops) {
        Sweep s;
        std::vector<profilecheck::Segment> outline;
        Paths part;
        double least = INFINITY, greatest = -INFINITY;
        for (const std::vector<Vec>& chainunits : chainsunits) {
            std::vector<Vec> chain;
            for (const Vec& v : chainunits) {
                chain.push_back(profilecheck::mmOf(v.x, v.y));
                least = std::min(least, chain.back().x);
                greatest = std::max(greatest, chain.back().x);
            }
            for (size_t k = 1; k < chain.size(); ++k) {
                outline.push_back({chain[k - 1], chain[k]});
            }
            for (const Path& p : partOf(chain, 3.0 / profilecheck::UnitsPerMm)) {
                part.push_back(p);
            }
        }
        const double width = 0.005;
        // Each profile's stock stands up to its own top over its own x range; none between.
        std::vector<double> column(size_t(std::ceil((greatest - least) / width)) + 1, -INFINITY);
        for (size_t c = 0; c < chainsunits.size(); ++c) {
            double lo = INFINITY, hi = -INFINITY;
            for (const Vec& v : chainsunits[c]) {
                lo = std::min(lo, v.x / profilecheck::UnitsPerMm);
                hi = std::max(hi, v.x / profilecheck::UnitsPerMm);
            }
            for (size_t k = size_t((lo - least) / width);
                 k < column.size() && least + k * width <= hi; ++k) {
                column[k] = tops[c];
            }
        }
        auto col = [&](double x) -> double* {
            if (x < least || x > greatest) {
                return nullptr;
            }
            return &column[std::min(column.size() - 1, size_t((x - least) / width))];
        };
        for (const Move& m : movesOf(run)) {
            // Into the part, by Clipper.
            Path path;
            for (const Vec& v : m.points) {
                path.push_back(ip(v));
            }
            ClipperLib::Clipper c;
            c.AddPath(path, ClipperLib::ptSubject, false);
            c.AddPaths(part, ClipperLib::ptClip, true);
            ClipperLib::PolyTree tree;
            c.Execute(ClipperLib::ctIntersection, tree);
            Paths in;
            ClipperLib::OpenPathsFromPolyTree(tree, in);
            for (const Path& p : in) {
                double depth = 0.0;
                for (size_t q = 1; q < p.size(); ++q) {
                    profilecheck::sampleLine(
                        Vec{p[q - 1].X / Scale, p[q - 1].Y / Scale},
                        Vec{p[q].X / Scale, p[q].Y / Scale}, 0.01, [&](const Vec& v) {
                            double d = INFINITY;
                            for (const profilecheck::Segment& sg : outline) {
                                d = std::min(d, profilecheck::distanceToSegment(v, sg));
                            }
                            depth = std::max(depth, d);
                        });
                }
                if (p.size() >= 2 && depth > 0.0) {
                    (m.rapid ? s.rapidsinside : s.feedsinside) += 1;
                    if (depth > s.deepest) {
                        s.deepest = depth;
                        s.first = m.line;
                    }
                }
            }
            // The stock: columns lowered by the feeds.
            for (size_t k = 1; k < m.points.size(); ++k) {
                const Vec a = m.points[k - 1], b = m.points[k];
                const int steps =
                    std::max(1, int(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / 0.0025)));
                for (int i = 0; i <= steps; ++i) {
                    const Vec p{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps};
                    double* h = col(p.x);
                    if (h == nullptr) {
                        continue;
                    }
                    if (m.rapid) {
                        continue;
                    }
                    if (b.x != a.x && std::isfinite(*h) && *h - p.y > s.biggestcut) {
                        s.biggestcut = *h - p.y;
                        s.biggestline = m.line;
                    }
                    *h = std::min(*h, p.y);
                }
            }
        }
        // Rapids through each part's stock still standing (its own top, 0.004 mm of slack for
        // inches printed to four places).
        for (const std::vector<Vec>& chainunits : chainsunits) {
            std::vector<profilecheck::Segment> own;
            for (size_t k = 1; k < chainunits.size(); ++k) {
                own.push_back({profilecheck::mmOf(chainunits[k - 1].x, chainunits[k - 1].y),
                               profilecheck::mmOf(chainunits[k].x, chainunits[k].y)});
            }
            const profilecheck::StockReport stock =
                profilecheck::rapidsThroughStock(run, own, 0.004);
            s.rapidline = s.rapidsinstock == 0 ? stock.first : s.rapidline;
            s.rapidsinstock += stock.samples;
        }
        // What is left over the profile, away from faces.
        std::vector<double> surface(column.size(), -INFINITY);
        std::vector<char> steep(column.size(), 0);
        for (const profilecheck::Segment& sg : outline) {
            const double lo = std::min(sg.a.x, sg.b.x), hi = std::max(sg.a.x, sg.b.x);
            const bool face = hi - lo < 0.05 || std::fabs(sg.b.y - sg.a.y) > 4.0 * (hi - lo);
            const double from = face ? lo - 0.05 : lo, until = face ? hi + 0.05 : hi;
            for (size_t k = size_t(std::max(0.0, std::floor((from - least) / width)));
                 k < column.size() && least + (k + 0.5) * width <= until; ++k) {
                const double x = least + (k + 0.5) * width;
                if (face) {
                    steep[k] = 1;
                } else if (x >= lo) {
                    surface[k] = std::max(surface[k], sg.a.y + (sg.b.y - sg.a.y) * (x - sg.a.x) /
                                                                   (sg.b.x - sg.a.x));
                }
            }
        }
        for (size_t k = 0; k < column.size(); ++k) {
            if (!steep[k] && std::isfinite(surface[k]) && std::isfinite(column[k]) &&
                column[k] - surface[k] > s.left) {
                s.left = column[k] - surface[k];
                s.leftat = least + (k + 0.5) * width;
            }
        }
        return s;
    }
#endif
};

// Points along lines and arcs drawn one after the other (machine units), for the part's outline.
std::vector<Vec> chainOf(const std::vector<ObjectRecord>& objects) {
    std::vector<Vec> chain{{double(objects[0].x1), double(objects[0].y1)}};
    for (const ObjectRecord& o : objects) {
        if (o.objtype == ObjLine) {
            chain.push_back({double(o.x2), double(o.y2)});
            continue;
        }
        for (int i = 1; i <= 1800; ++i) { // an arc drawn from its first end
            const double t =
                (o.angle1 + double(o.angle2 - o.angle1) * i / 1800) / 3600.0 * Pi / 180.0;
            chain.push_back({o.x3 + o.radius * std::cos(t), o.y3 + o.radius * std::sin(t)});
        }
    }
    return chain;
}

TEST_F(LatheTurnSweep, ASecondProfileIsReachedOverBothClearanceLines) {
    // Two parts on one bar, turned one after the other: a tall one with a dome between x 100000
    // and 150000, a low one with a taper between 40000 and 90000. The first run ends on its
    // clearance line at one end and the second starts on its own, lower or higher, beyond the
    // other part: the tool goes there over both lines, never straight across a part.
    const std::vector<ObjectRecord> tall = {
        lineOf({150000, 36000}, {135000, 36000}),
        camtest::arc(127000, 36000, 8000, 0, 180 * Deg), // from (135000, 36000) up to y 44000
        lineOf({119000, 36000}, {100000, 36000}),
    };
    const std::vector<ObjectRecord> low = {
        lineOf({90000, 28000}, {70000, 28000}),
        lineOf({70000, 28000}, {60000, 24000}),
        lineOf({60000, 24000}, {40000, 24000}),
    };
    const struct {
        bool tallfirst, inches;
        const char* finish; // cm, two passes
    } cases[] = {
        // The tall part from its least x, then the low one from its greatest: a straight rapid
        // came down across the dome, 7.8 mm into it.
        {true, false, "0.05"},
        {true, true, "0"},
        // The low part from its least x, then the tall one from its greatest: a straight rapid
        // rose across the tall part before it was turned.
        {false, false, "0"},
        {false, true, "0.05"},
    };
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper is not installed";
#else
    SKIP_WITHOUT_RS274();
    const std::string dir = vcltest::tempDir();
    for (size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(std::string(c.tallfirst ? "tall first" : "low first") +
                     (c.inches ? ", inches" : ", mm") + ", finish " + c.finish);
        std::vector<ObjectRecord> both = tall;
        both.insert(both.end(), low.begin(), low.end());
        drawProfile(both, !c.inches);
        const std::string rough = c.inches ? "0.118" : "0.3", clear = c.inches ? "0.118" : "0.3";
        const std::string finish = c.inches && std::string(c.finish) != "0" ? "0.020" : c.finish;
        ASSERT_NO_FATAL_FAILURE(setRevolutionPage(rough, finish, "2", clear));
        const TPoint tallstart = c.tallfirst ? TPoint{100000, 36000} : TPoint{150000, 36000};
        const TPoint lowstart = c.tallfirst ? TPoint{90000, 28000} : TPoint{40000, 24000};
        ASSERT_NO_FATAL_FAILURE(clickAt(c.tallfirst ? tallstart : lowstart));
        const int32_t first = f().tracecnt;
        ASSERT_GT(first, 0);
        ASSERT_NO_FATAL_FAILURE(clickAt(c.tallfirst ? lowstart : tallstart));
        ASSERT_GT(f().tracecnt, first);

        const std::string stem = dir + "/two" + std::to_string(n);
        ASSERT_NO_FATAL_FAILURE(exportForLathe(stem));
        RevolutionSettings rs;
        ASSERT_TRUE(RevolutionSettingsFromPage(
            Form_Pocket->roughdepthperpass, Form_Pocket->finishdepthperpass,
            Form_Pocket->outmatclearance, Form_Pocket->finishpasscount, rs));
        const double allowance = rs.finishflag ? rs.finishallowance : 0;
        const Sweep s = sweep(runOf(stem, c.inches), {chainOf(tall), chainOf(low)},
                              {(44000 + allowance) / profilecheck::UnitsPerMm,
                               (28000 + allowance) / profilecheck::UnitsPerMm});
        EXPECT_EQ(s.rapidsinside, 0) << s.deepest << " mm deep at most, " << s.first;
        EXPECT_EQ(s.feedsinside, 0) << s.deepest << " mm deep at most, " << s.first;
        EXPECT_EQ(s.rapidsinstock, 0) << "first " << s.rapidline;
        EXPECT_LE(s.biggestcut, rs.roughstep / profilecheck::UnitsPerMm + 0.01) << s.biggestline;
    }
#endif
}

TEST_F(LatheTurnSweep, RunsMergedIntoEachOtherAreReachedAsIfMadeOneAfterTheOther) {
    // Three parts on one bar, each turned alone (one part file holds two runs) and saved: a tall
    // part with a dome, a low taper to its left and a mid part with a small dome to its right.
    // Merged into each other, cut first or cut last, placed by a typed zero, by two clicks on one
    // spot or left by Esc: the merged program is the program of the same runs made one after the
    // other in one drawing, so the tool goes from one run to the next over both clearance lines
    // and rs274 and Clipper find no move in a part. Undo gives each program before a merge back,
    // and Save As and Open keep the merged program.
    const std::vector<ObjectRecord> tall = {
        lineOf({150000, 36000}, {135000, 36000}),
        camtest::arc(127000, 36000, 8000, 0, 180 * Deg),
        lineOf({119000, 36000}, {100000, 36000}),
    };
    const std::vector<ObjectRecord> low = {
        lineOf({90000, 28000}, {70000, 28000}),
        lineOf({70000, 28000}, {60000, 24000}),
        lineOf({60000, 24000}, {40000, 24000}),
    };
    const std::vector<ObjectRecord> mid = {
        lineOf({210000, 30000}, {195000, 30000}),
        camtest::arc(189000, 30000, 6000, 0, 180 * Deg),
        lineOf({183000, 30000}, {160000, 30000}),
    };
    struct Profile {
        const std::vector<ObjectRecord>& objects;
        TPoint click; // the end the passes start from
        double top;   // mm, the finishing allowance above the highest point
    };
    const double allowance = 0.5; // mm: 0.05 cm
    const Profile profiles[] = {
        {tall, {100000, 36000}, 44000 / profilecheck::UnitsPerMm + allowance},
        {low, {90000, 28000}, 28000 / profilecheck::UnitsPerMm + allowance},
        {mid, {160000, 30000}, 36000 / profilecheck::UnitsPerMm + allowance},
    };
    enum class Place { Typed, Clicked, Esc };
    struct Merge {
        const char* part; // profiles by index: "1" the low part, "12" the low part then the mid
        int answer;       // IDYES: the part is cut first
        Place place;
    };
    const struct {
        const char* host;
        std::vector<Merge> merges;
    } cases[] = {
        // The tall part from its least x, then the low one from its greatest: a straight rapid
        // came down across the dome.
        {"0", {{"1", IDNO, Place::Typed}}},
        {"1", {{"0", IDYES, Place::Esc}}},
        {"1", {{"0", IDNO, Place::Clicked}}},
        {"0", {{"1", IDYES, Place::Typed}}},
        // Three runs, each next to the one before: low, tall, mid from the left or mid, tall,
        // low from the right; one part file holds two runs.
        {"0", {{"1", IDYES, Place::Clicked}, {"2", IDNO, Place::Typed}}},
        {"0", {{"2", IDYES, Place::Esc}, {"1", IDNO, Place::Typed}}},
        {"2", {{"10", IDYES, Place::Typed}}},
        // The tall part, turned, between the two runs a merge joins: the tool crossed it at the
        // higher clearance line of the two, 10 mm deep into its dome.
        {"0", {{"1", IDNO, Place::Clicked}, {"2", IDNO, Place::Typed}}},
        {"2", {{"0", IDYES, Place::Esc}, {"1", IDNO, Place::Clicked}}},
        {"0", {{"2", IDNO, Place::Esc}, {"1", IDNO, Place::Typed}}},
        {"02", {{"1", IDNO, Place::Typed}}},
        {"1", {{"02", IDYES, Place::Esc}}},
        {"01", {{"2", IDNO, Place::Typed}}},
    };
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper is not installed";
#else
    SKIP_WITHOUT_RS274();
    const std::string dir = vcltest::tempDir();
    // The profiles of `order` drawn in one drawing and turned in that order.
    auto turnInOrder = [&](const std::string& order) {
        std::vector<ObjectRecord> drawn;
        for (const char k : order) {
            const auto& o = profiles[k - '0'].objects;
            drawn.insert(drawn.end(), o.begin(), o.end());
        }
        drawProfile(drawn, true);
        ASSERT_NO_FATAL_FAILURE(setRevolutionPage("0.3", "0.05", "2", "0.3"));
        for (const char k : order) {
            const int32_t before = f().tracecnt;
            ASSERT_NO_FATAL_FAILURE(clickAt(profiles[k - '0'].click));
            ASSERT_GT(f().tracecnt, before);
        }
    };
    auto program = [&](const std::string& stem) {
        exportForLathe(dir + "/" + stem);
        return gcodecheck::readAll(dir + "/" + stem + ".nc");
    };
    // Every part file, and the program of every order the merges give, made without a merge.
    std::map<std::string, std::string> parts, made;
    for (const auto& c : cases) {
        std::vector<std::string> orders{c.host};
        std::string order = c.host;
        for (const Merge& m : c.merges) {
            parts[m.part] = dir + "/part" + m.part + ".cad";
            order = m.answer == IDYES ? m.part + order : order + m.part;
            orders.push_back(order);
        }
        parts[c.host] = dir + "/part" + c.host + ".cad";
        for (const std::string& o : orders) {
            if (made.count(o) == 0) {
                SCOPED_TRACE("made " + o);
                ASSERT_NO_FATAL_FAILURE(turnInOrder(o));
                made[o] = program("made" + o);
            }
        }
    }
    for (const auto& [name, path] : parts) {
        ASSERT_NO_FATAL_FAILURE(turnInOrder(name));
        seam().QueueFile(path);
        f().FileSaveAsClickEvent(&f());
    }

    for (size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        std::string order = c.host;
        SCOPED_TRACE("case " + std::to_string(n) + ", host " + order);
        seam().QueueFile(parts[c.host]);
        f().Open1Click(&f());
        std::vector<std::string> programs{program("host" + std::to_string(n))};
        ASSERT_EQ(programs.back(), made[order]);
        for (size_t k = 0; k < c.merges.size(); ++k) {
            const Merge& m = c.merges[k];
            SCOPED_TRACE(std::string("part ") + m.part + (m.answer == IDYES ? " first" : " last"));
            f().inputtranslation = m.place == Place::Typed;
            seam().QueueFile(parts[m.part]);
            seam().QueueBox(m.answer);
            f().Merge1->Click();
            ASSERT_TRUE(f().mergesel);
            if (m.place == Place::Typed) {
                Form_InputParameter->Edit_X1->Text = "0";
                Form_InputParameter->Edit_X2->Text = "0";
                Form_InputParameter->Butn_Continue->Click();
            } else if (m.place == Place::Clicked) {
                ASSERT_NO_FATAL_FAILURE(realClick(300, 500));
                ASSERT_NO_FATAL_FAILURE(realClick(300, 500));
            } else {
                WORD key = VK_ESCAPE;
                f().EscKeyPressfunc(&f(), &key);
            }
            ASSERT_FALSE(f().mergesel);
            EXPECT_FALSE(compute.integritycheck());
            order = m.answer == IDYES ? m.part + order : order + m.part;
            programs.push_back(program("merged" + std::to_string(n) + "-" + std::to_string(k)));
            EXPECT_TRUE(programs.back() == made[order])
                << "the merged program differs from the runs made one after the other, " << order;
        }
        std::vector<std::vector<Vec>> chains;
        std::vector<double> tops;
        for (const char k : order) {
            chains.push_back(chainOf(profiles[k - '0'].objects));
            tops.push_back(profiles[k - '0'].top);
        }
        const std::string stem =
            dir + "/merged" + std::to_string(n) + "-" + std::to_string(c.merges.size() - 1);
        const Sweep s = sweep(runOf(stem, false), chains, tops);
        EXPECT_EQ(s.rapidsinside, 0) << s.deepest << " mm deep at most, " << s.first;
        EXPECT_EQ(s.feedsinside, 0) << s.deepest << " mm deep at most, " << s.first;
        EXPECT_EQ(s.rapidsinstock, 0) << "first " << s.rapidline;
        EXPECT_LE(s.biggestcut, 0.3 * 10 + 0.01) << s.biggestline;

        const std::string saved = dir + "/merged" + std::to_string(n) + ".cad";
        seam().QueueFile(saved);
        f().FileSaveAsClickEvent(&f());
        for (size_t k = c.merges.size(); k-- > 0;) {
            f().Undo2->Click();
            Application->ProcessMessages();
            EXPECT_TRUE(program("undone" + std::to_string(n) + "-" + std::to_string(k)) ==
                        programs[k])
                << "Undo of merge " << k + 1 << " left another program";
        }
        seam().QueueBox(IDNO); // the undone merges not saved
        seam().QueueFile(saved);
        f().Open1Click(&f());
        EXPECT_TRUE(program("opened" + std::to_string(n)) == programs.back())
            << "the merged program changed by Save As and Open";
    }
#endif
}

// How a seeded case is made: alone, or after a first run on the same profile made again,
// undone, undone after a unit switch, or saved and opened.
enum class Before { Nothing, SameProfile, Undone, UnitsSwitchedAndUndone, SavedAndOpened };

TEST_F(LatheTurnSweep, SeededProfilesAloneOrAfterAnotherRunStayOutOfThePart) {
    // Seeded profiles in either unit, each set up on the revolution page and picked at one end by
    // real events, exported and run by rs274: no move enters the part, no rapid the stock still
    // standing, no cut takes more than the roughing depth off what the moves before it left, and
    // nothing thicker than 0.005 mm stays on the profile away from its faces. Undone runs leave
    // the export of a run made afresh, and Save and Open leave the export as it was.
    const struct {
        uint32_t seed;
        Before before;
    } cases[] = {
        {1, Before::Nothing},
        {2, Before::Nothing},
        // A second run's walk takes in the first run's cuts and working lines and keeps to the
        // low flats at the far end: its clearance line lies under a dome of the first.
        {8, Before::SameProfile},
        {5, Before::Undone},
        {9, Before::Undone},
        {2, Before::UnitsSwitchedAndUndone},
        {10, Before::UnitsSwitchedAndUndone},
        {3, Before::SavedAndOpened},
    };
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper is not installed";
#else
    SKIP_WITHOUT_RS274();
    const std::string dir = vcltest::tempDir();
    for (size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        std::mt19937 rng{c.seed};
        auto pick = [&rng](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        std::vector<Vec> chain;
        const std::vector<ObjectRecord> profile = seededProfile(rng, {0, 0}, chain);
        const bool inches = pick(0, 1) == 1;
        struct Page {
            double rough, finish, count, clear; // cm but the count
            bool fromleast;
        };
        auto page = [&] {
            return Page{pick(15, 60) / 100.0, pick(0, 3) == 0 ? 0.0 : pick(2, 10) / 100.0,
                        double(pick(1, 3)), pick(1, 5) / 10.0, pick(0, 1) == 1};
        };
        const Page first = page(), second = page();
        auto text = [](const Page& t) {
            return " rough " + std::to_string(t.rough) + " finish " + std::to_string(t.finish) +
                   " x " + std::to_string(int(t.count)) + " clear " + std::to_string(t.clear) +
                   (t.fromleast ? " from the least x" : " from the greatest x");
        };
        SCOPED_TRACE("case " + std::to_string(n) + ", seed " + std::to_string(c.seed) +
                     (inches ? ", inches," : ", mm,") + text(first) + "; then" + text(second));
        // The page typed in the unit shown, the profile picked at one end; the greatest roughing
        // step and finishing allowance any run took.
        int32_t moststep = 0, mostallowance = 0;
        auto turn = [&](const Page& t) {
            auto shown = [](double cm) {
                char b[32];
                std::snprintf(b, sizeof b, "%.3f", unitconv.metric ? cm : cm / 2.54);
                return std::string(b);
            };
            ASSERT_NO_FATAL_FAILURE(setRevolutionPage(
                shown(t.rough), shown(t.finish), std::to_string(int(t.count)), shown(t.clear)));
            const ObjectRecord &a = profile.front(), &b = profile.back();
            const int32_t before = f().tracecnt;
            ASSERT_NO_FATAL_FAILURE(clickAt(t.fromleast ? TPoint{b.x2, b.y2} : TPoint{a.x1, a.y1}));
            ASSERT_GT(f().tracecnt, before);
            RevolutionSettings now;
            ASSERT_TRUE(RevolutionSettingsFromPage(
                Form_Pocket->roughdepthperpass, Form_Pocket->finishdepthperpass,
                Form_Pocket->outmatclearance, Form_Pocket->finishpasscount, now));
            moststep = std::max(moststep, now.roughstep);
            mostallowance = std::max(mostallowance, now.finishflag ? now.finishallowance : 0);
        };
        const std::string stem = dir + "/job" + std::to_string(n);
        drawProfile(profile, !inches);
        ASSERT_NO_FATAL_FAILURE(turn(first));
        switch (c.before) {
        case Before::Nothing:
            break;
        case Before::SameProfile:
            ASSERT_NO_FATAL_FAILURE(turn(second));
            break;
        case Before::Undone:
        case Before::UnitsSwitchedAndUndone: {
            if (c.before == Before::UnitsSwitchedAndUndone) {
                (inches ? f().Metric1 : f().Imperial1)->Click();
            }
            f().Undo2->Click();
            Application->ProcessMessages();
            ASSERT_NO_FATAL_FAILURE(turn(second));
            ASSERT_NO_FATAL_FAILURE(exportForLathe(stem + "-undone"));
            drawProfile(profile, unitconv.metric);
            ASSERT_NO_FATAL_FAILURE(turn(second));
            ASSERT_NO_FATAL_FAILURE(exportForLathe(stem + "-afresh"));
            for (const char* kind : {".rs", ".nc"}) {
                EXPECT_TRUE(gcodecheck::readAll(stem + "-undone" + kind) ==
                            gcodecheck::readAll(stem + "-afresh" + kind))
                    << kind << " after Undo differs from a run made afresh";
            }
            break;
        }
        case Before::SavedAndOpened:
            ASSERT_NO_FATAL_FAILURE(exportForLathe(stem + "-made"));
            seam().QueueFile(stem + ".cad");
            f().FileSaveAsClickEvent(&f());
            seam().QueueFile(stem + ".cad");
            f().Open1Click(&f());
            ASSERT_NO_FATAL_FAILURE(exportForLathe(stem + "-opened"));
            for (const char* kind : {".rs", ".nc"}) {
                EXPECT_TRUE(gcodecheck::readAll(stem + "-made" + kind) ==
                            gcodecheck::readAll(stem + "-opened" + kind))
                    << kind << " differs after Save and Open";
            }
            ASSERT_NO_FATAL_FAILURE(turn(second));
            break;
        }

        ASSERT_NO_FATAL_FAILURE(exportForLathe(stem));
        double top = -INFINITY;
        for (const Vec& v : chain) {
            top = std::max(top, v.y);
        }
        const Sweep s = sweep(runOf(stem, !unitconv.metric), {chain},
                              {(top + mostallowance) / profilecheck::UnitsPerMm});
        EXPECT_EQ(s.rapidsinside, 0) << s.deepest << " mm deep at most, " << s.first;
        EXPECT_EQ(s.feedsinside, 0) << s.deepest << " mm deep at most, " << s.first;
        EXPECT_EQ(s.rapidsinstock, 0) << "first " << s.rapidline;
        EXPECT_LE(s.biggestcut, moststep / profilecheck::UnitsPerMm + 0.01) << s.biggestline;
        EXPECT_LE(s.left, 0.005) << "left over the profile at x " << s.leftat << " mm";
    }
#endif
}

// The motion calls of a run (mm, drawing x and y), a run of points closer than 0.004 mm taken as
// one: the word rounding of either unit can split a move in two.
std::vector<Vec> pathOf(const gcodecheck::Rs274Run& run) {
    std::vector<Vec> path;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name != "STRAIGHT_TRAVERSE" && c.name != "STRAIGHT_FEED" && c.name != "ARC_FEED") {
            continue;
        }
        // In the lathe plane an arc ends at its first two words, Z then X; a line's X and Z are
        // its first and third.
        const Vec p = c.name == "ARC_FEED" ? Vec{c.num(0), c.num(1)} : Vec{c.num(2), c.num(0)};
        if (path.empty() || std::fabs(path.back().x - p.x) >= 0.004 ||
            std::fabs(path.back().y - p.y) >= 0.004) {
            path.push_back(p);
        }
    }
    return path;
}

// How far a point of `a` lies at most from the path `b`, each point measured against the pieces
// of `b` about the same place along it.
double farthestFrom(const std::vector<Vec>& a, const std::vector<Vec>& b, std::string& where) {
    double worst = 0.0;
    for (size_t k = 0; k < a.size(); ++k) {
        double best = INFINITY;
        const size_t hi = std::min(b.size(), k + 40);
        for (size_t j = std::max<size_t>(1, k > 40 ? k - 40 : 1); j < hi; ++j) {
            best = std::min(best, profilecheck::distanceToSegment(a[k], {b[j - 1], b[j]}));
        }
        if (best > worst) {
            worst = best;
            where = std::to_string(a[k].x) + ", " + std::to_string(a[k].y);
        }
    }
    return worst;
}

TEST_F(LatheTurnSweep, TheSameJobTurnedInCentimetresOrInchesCutsTheSamePath) {
    // A seeded profile turned twice by real events, once with the page typed in centimetres and
    // once with the same values typed in inches (0.254 cm and 0.1 in), the units switched at
    // random before the export, the run undone and made again, saved and opened: both scripts
    // are the same and rs274 moves the tool along the same path within the words' rounding.
    // Each G-code file imported with the lathe features on, while centimetres or inches show,
    // gives the same drawing, and its new export cuts the path of the file.
    SKIP_WITHOUT_RS274();
    const std::string dir = vcltest::tempDir();
    f().issuefeedrate = 1;
    f().rapidrate = 500.0;
    f().cuttingrate = 120.0;
    f().spindlerpm = 600;
    for (uint32_t seed : {3u, 5u, 11u, 17u, 24u, 29u}) {
        std::mt19937 rng{seed};
        auto pick = [&rng](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        std::vector<Vec> chain;
        const std::vector<ObjectRecord> profile = seededProfile(rng, {0, 0}, chain);
        // In hundredths of an inch: the roughing step, the finishing depth (thousandths) and
        // the clearance.
        const int rough = pick(2, 40), finish = pick(0, 8), count = pick(1, 3), clear = pick(2, 40);
        const bool fromleast = pick(0, 1) == 1;
        auto turn = [&] {
            auto shown = [](double inches) {
                char b[32];
                std::snprintf(b, sizeof b, "%g", unitconv.metric ? inches * 2.54 : inches);
                return std::string(b);
            };
            ASSERT_NO_FATAL_FAILURE(setRevolutionPage(shown(rough / 100.0), shown(finish / 1000.0),
                                                      std::to_string(count), shown(clear / 100.0)));
            const ObjectRecord &a = profile.front(), &b = profile.back();
            ASSERT_NO_FATAL_FAILURE(clickAt(fromleast ? TPoint{b.x2, b.y2} : TPoint{a.x1, a.y1}));
            ASSERT_GT(f().tracecnt, 0);
        };
        auto switchUnits = [] { (unitconv.metric ? f().Imperial1 : f().Metric1)->Click(); };
        std::string scripts[2];
        std::vector<Vec> paths[2];
        for (int u = 0; u < 2; ++u) {
            const bool metric = u == 0;
            const std::string stem =
                dir + "/job" + std::to_string(seed) + "-" + (metric ? "cm" : "in");
            SCOPED_TRACE("seed " + std::to_string(seed) + (metric ? ", cm" : ", in"));
            drawProfile(profile, metric);
            ASSERT_NO_FATAL_FAILURE(turn());
            if (pick(0, 1) == 1) {
                switchUnits();
            }
            if (pick(0, 1) == 1) {
                f().Undo2->Click();
                Application->ProcessMessages();
                if (pick(0, 1) == 1) {
                    switchUnits();
                }
                ASSERT_NO_FATAL_FAILURE(turn());
            }
            if (pick(0, 1) == 1) {
                seam().QueueFile(stem + ".cad");
                f().FileSaveAsClickEvent(&f());
                if (pick(0, 1) == 1) {
                    switchUnits();
                }
                seam().QueueFile(stem + ".cad");
                f().Open1Click(&f());
                ASSERT_GT(f().tracecnt, 0);
            }
            ASSERT_NO_FATAL_FAILURE(exportForLathe(stem));
            scripts[u] = gcodecheck::readAll(stem + ".rs");
            paths[u] = pathOf(runOf(stem, !unitconv.metric));

            // The file imported while each unit shows, and exported again in either.
            std::vector<ObjectRecord> imported[2];
            for (int shown = 0; shown < 2; ++shown) {
                SCOPED_TRACE(shown == 0 ? "imported in cm" : "imported in inches");
                (shown == 0 ? f().Metric1 : f().Imperial1)->Click();
                const bool asked = projectmodifiedcheck(f());
                seam() = vcl::TestSeam();
                if (asked) {
                    seam().QueueBox(IDNO);
                }
                seam().QueueFile(stem + ".nc");
                seam().QueueBox(IDNO); // no report
                seam().QueueBox(IDNO); // no origin offset
                f().ImportGCode1Click(f().ImportGCode1);
                imported[shown].assign(RoutObjectArray, RoutObjectArray + f().tracecnt);
                ASSERT_FALSE(imported[shown].empty());
                if (pick(0, 1) == 1) {
                    switchUnits();
                }
                const std::string again = stem + "-again" + std::to_string(shown);
                ASSERT_NO_FATAL_FAILURE(exportForLathe(again));
                const std::vector<Vec> path = pathOf(runOf(again, !unitconv.metric));
                // The words' rounding twice, one to whole units and the joined points.
                std::string where;
                EXPECT_LE(farthestFrom(path, paths[u], where), 0.004) << "at " << where;
                EXPECT_LE(farthestFrom(paths[u], path, where), 0.004) << "at " << where;
            }
            ASSERT_EQ(imported[0].size(), imported[1].size());
            for (size_t k = 0; k < imported[0].size(); ++k) {
                const ObjectRecord &a = imported[0][k], &b = imported[1][k];
                EXPECT_TRUE(a.objtype == b.objtype && a.x1 == b.x1 && a.y1 == b.y1 &&
                            a.x2 == b.x2 && a.y2 == b.y2 && a.x3 == b.x3 && a.y3 == b.y3 &&
                            a.radius == b.radius && a.angle1 == b.angle1 && a.angle2 == b.angle2 &&
                            a.depth == b.depth)
                    << "rout object " << k << " differs with the unit shown";
            }
        }
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_TRUE(scripts[0] == scripts[1]) << "the scripts differ";
        // rs274 prints four decimals (0.0013 mm in inches) and the paths join points closer than
        // 0.004 mm.
        std::string where;
        EXPECT_LE(farthestFrom(paths[0], paths[1], where), 0.004) << "at " << where;
        EXPECT_LE(farthestFrom(paths[1], paths[0], where), 0.004) << "at " << where;
    }
}

} // namespace
