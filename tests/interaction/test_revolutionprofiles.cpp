// The contour of revolution over generated profiles of lines and arcs (flats, tapers, faces,
// rounded shoulders tangent to their neighbours, half circles either way, now and then an
// undercut), clicked near either end, in millimetres and inches, with and without finishing
// passes: the roughing keeps the finishing allowance off the profile, no pass takes more than a
// roughing depth off the one before it, the last leaves no stock over the raised profile, and
// the lathe export of the whole run is accepted by rs274 in the X-Z plane, follows its script
// and never enters the part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "cam/revolution.h"
#include "cam/revolutionfinish.h"
#include "cnc/latheroutscript.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/profilecheck.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"

namespace {

using enginetest::EngineTest;
using profilecheck::Segment;
using profilecheck::Vec;
using routingtest::addObject;
using routingtest::clearDrawing;

constexpr int32_t Deg = 3600;
// The roughing takes an arc bulging toward the axis by chords of 15 degrees: up to
// r (1 - cos 7.5 degrees) of stock, 0.28 mm for the largest radius drawn here (a rounded corner
// of half a 38000-unit shoulder), stays on it.
constexpr double ChordSag = 0.3; // mm

ObjectRecord lineOf(TPoint a, TPoint b) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = a.x, r.y1 = a.y, r.x2 = b.x, r.y2 = b.y;
    return r;
}

// An arc about (cx, cy) from angle a1 to a2 (1/3600 degree), its ends rounded as drawn.
ObjectRecord arcOf(int32_t cx, int32_t cy, int32_t radius, int32_t a1, int32_t a2) {
    const double k = 3.14159265359 / 180.0 / 3600.0;
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = cx, r.y3 = cy, r.radius = radius;
    r.angle1 = a1, r.angle2 = a2;
    r.x1 = RoundHalfAway(cx + radius * std::cos(a1 * k));
    r.y1 = RoundHalfAway(cy + radius * std::sin(a1 * k));
    r.x2 = RoundHalfAway(cx + radius * std::cos(a2 * k));
    r.y2 = RoundHalfAway(cy + radius * std::sin(a2 * k));
    return r;
}

// A profile from x 150000 toward smaller x, the axis toward small y, every object starting
// exactly where the one before it ends. `undercut`: now and then a line running back under the
// end it leaves.
std::vector<ObjectRecord> generatedProfile(std::mt19937& rng, bool undercut) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<ObjectRecord> out;
    TPoint at{150000, pick(20000, 40000)};
    auto to = [&](TPoint next) {
        out.push_back(lineOf(at, next));
        at = next;
    };
    auto arc = [&](const ObjectRecord& a, bool fromfirst) {
        out.push_back(a);
        at = fromfirst ? TPoint{a.x2, a.y2} : TPoint{a.x1, a.y1};
    };
    if (pick(0, 1) == 1) { // an end face at the start
        out.push_back(lineOf(TPoint{at.x, at.y - pick(2000, 8000)}, at));
    }
    const int count = pick(4, 9);
    for (int k = 0; k < count && at.x > 40000; ++k) {
        const int32_t ny = pick(12000, 50000);
        switch (pick(0, undercut ? 6 : 5)) {
        case 0: // flat
            to({at.x - pick(2000, 15000), at.y});
            break;
        case 1: // taper
            to({at.x - pick(2000, 15000), ny});
            break;
        case 2: // face, now and then in two pieces
            if (pick(0, 1) == 1) {
                to({at.x, (at.y + ny) / 2});
            }
            to({at.x, ny});
            break;
        case 3: { // a shoulder with both corners rounded, tangent to the flats and the face
            const int32_t h = std::abs(ny - at.y);
            if (h < 4000) {
                to({at.x - 3000, at.y});
                break;
            }
            const int32_t r1 = pick(500, h / 2 - 500), r2 = pick(500, h / 2 - 500);
            if (ny < at.y) { // down: the upper corner away from the axis, the lower toward it
                arc(arcOf(at.x, at.y - r1, r1, 90 * Deg, 180 * Deg), true);
                to({at.x, ny + r2});
                arc(arcOf(at.x - r2, ny + r2, r2, 270 * Deg, 360 * Deg), false);
            } else { // up: the lower corner toward the axis, the upper away from it
                arc(arcOf(at.x, at.y + r1, r1, 180 * Deg, 270 * Deg), false);
                to({at.x, ny - r2});
                arc(arcOf(at.x - r2, at.y, r2, 0, 90 * Deg), true);
            }
            to({at.x - pick(1000, 8000), at.y});
            break;
        }
        case 4: // a flat cut by a tangent half circle toward or away from the axis
        case 5: {
            const int32_t r = pick(1000, std::min(8000, at.y - 5000));
            const bool away = pick(0, 1) == 1;
            to({at.x - pick(500, 3000), at.y});
            arc(away ? arcOf(at.x - r, at.y, r, 0, 180 * Deg)
                     : arcOf(at.x - r, at.y, r, 180 * Deg, 360 * Deg),
                away);
            to({at.x - pick(500, 3000), at.y});
            break;
        }
        case 6: { // a line running back under the end it leaves, then on
            const int32_t d = pick(1000, std::min(8000, at.y - 8000));
            to({at.x + pick(500, 3000), at.y - d});
            to({at.x - pick(6000, 12000), at.y});
            break;
        }
        }
    }
    if (pick(0, 1) == 1) { // an end face at the far end
        to({at.x, at.y - pick(2000, 8000)});
    }
    return out;
}

// The profile's segments filed by x in buckets 1 mm wide: its highest point at x (a face
// standing there by its top), and whether a point lies within a distance of it.
class Outline {
public:
    explicit Outline(const std::vector<Segment>& profile) : profile_(profile) {
        for (const Segment& s : profile) {
            lo_ = std::min({lo_, s.a.x, s.b.x});
            hi_ = std::max({hi_, s.a.x, s.b.x});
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
    bool topAt(double x, double& top) const {
        bool any = false;
        if (x < lo_ || x > hi_) {
            return false;
        }
        for (size_t k : buckets_[bucket(x)]) {
            const Segment& s = profile_[k];
            const double lo = std::min(s.a.x, s.b.x), hi = std::max(s.a.x, s.b.x);
            if (x < lo || x > hi) {
                continue;
            }
            const double y = hi == lo ? std::max(s.a.y, s.b.y)
                                      : s.a.y + (s.b.y - s.a.y) * (x - s.a.x) / (s.b.x - s.a.x);
            top = any ? std::max(top, y) : y;
            any = true;
        }
        return any;
    }
    // Within `d` (under 1 mm) of the profile.
    bool near(const Vec& p, double d) const {
        for (double x : {p.x - 1.0, p.x, p.x + 1.0}) {
            if (x < lo_ - 1.0 || x > hi_ + 1.0) {
                continue;
            }
            for (size_t k : buckets_[bucket(x)]) {
                if (profilecheck::distanceToSegment(p, profile_[k]) <= d) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    size_t bucket(double x) const {
        return std::min(buckets_.size() - 1, size_t(std::max(0.0, std::floor(x - lo_))));
    }
    const std::vector<Segment>& profile_;
    double lo_ = INFINITY, hi_ = -INFINITY;
    std::vector<std::vector<size_t>> buckets_;
};

// The lowest y of a pass (corners running monotone in x) at x, or nothing off its range.
bool lowestAt(const std::vector<Vec>& path, double x, double& y) {
    bool any = false;
    for (size_t k = 1; k < path.size(); ++k) {
        const Vec a = path[k - 1], b = path[k];
        if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) {
            continue;
        }
        const double v =
            a.x == b.x ? std::min(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        y = any ? std::min(y, v) : v;
        any = true;
    }
    return any;
}

std::string dump(const std::vector<ObjectRecord>& v) {
    std::string out;
    for (const ObjectRecord& o : v) {
        out += std::to_string(o.objtype) + ":" + std::to_string(o.x1) + "," + std::to_string(o.y1) +
               ">" + std::to_string(o.x2) + "," + std::to_string(o.y2) + " c" +
               std::to_string(o.x3) + "," + std::to_string(o.y3) + " r" + std::to_string(o.radius) +
               " a" + std::to_string(o.angle1) + ">" + std::to_string(o.angle2) + "\n";
    }
    return out;
}

// A run of the contour of revolution: inches or millimetres, picked at the least or greatest x,
// whether the profile runs back under itself, and the revolution page's four settings (cm).
struct TurnCase {
    bool inches, fromleast, undercut;
    double rough, clear, finish, count;
};

class RevolutionProfiles : public EngineTest {
protected:
    static void turnChecked(const std::vector<ObjectRecord>& profile, const TurnCase& c,
                            const std::string& stem);

    void SetUp() override {
        EngineTest::SetUp();
        Form_Pocket = new TForm_Pocket(nullptr);
        lathemode = true;
    }
    void TearDown() override {
        lathemode = false;
        delete Form_Pocket;
        Form_Pocket = nullptr;
        EngineTest::TearDown();
    }

    // Machine > Export of the whole run for the lathe into `stem`.rs and `stem`.nc, the rout
    // script's lines read back into `lines`.
    static void exportRun(const std::string& stem, std::vector<std::string>& lines) {
        vcltest::seam().boxes.clear();
        vcltest::seam().QueueBox(IDOK);
        vcltest::seam().QueueFile(stem + ".rs");
        vcltest::seam().QueueFile(stem + ".nc");
        f().Export2Click(f().Export2);
        ASSERT_TRUE(std::filesystem::exists(stem + ".nc"))
            << (vcltest::seam().boxes.empty() ? "" : vcltest::seam().boxes.back().text);
        ASSERT_TRUE(ReadRoutScriptLines(stem + ".rs", lines));
    }

    // `profile` drawn with the current tool, as undo finds it, and the contour of revolution
    // armed with roughing passes of `rough` cm and `count` finishing passes of `finish` cm.
    static void armOn(const std::vector<ObjectRecord>& profile, double rough, double finish,
                      double count) {
        // A run before left routing entries beyond the first slots that clearDrawing resets.
        for (int32_t i = 0; i < std::max(f().objnum, f().tracecnt); ++i) {
            RoutedFlagArray[i] = false;
            RoutIndexArray[i] = -1;
            WindowSelectionArray[i] = false;
        }
        clearDrawing();
        for (ObjectRecord o : profile) {
            o.diameter = f().drilldiameter;
            o.depth = f().depthofcut;
            addObject(o);
        }
        drawobject.Undo();
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        Form_Pocket->offsetautomode = 3;
        Form_Pocket->roughdepthperpass = rough;
        Form_Pocket->finishdepthperpass = finish;
        Form_Pocket->finishpasscount = count;
        Form_Pocket->outmatclearance = 0.3;
    }

    // The picked run exported into `stem`; where rs274 is at hand, its run of the G-code matches
    // the rout script and no move enters `profile`. `run` is left with that run in millimetres.
    // `cornerslack` (mm) is allowed inside the part beyond that, where passes keep to an outline
    // by corners rounded to whole units.
    static void exportChecked(const std::string& stem, const std::vector<ObjectRecord>& profile,
                              bool inches, gcodecheck::Rs274Run& run, double cornerslack = 0.0) {
        std::vector<std::string> lines;
        exportRun(stem, lines);
        ASSERT_FALSE(HasFatalFailure());
        if (gcodecheck::rs274Program().empty()) {
            return;
        }
        run = gcodecheck::runRs274(gcodecheck::latheCopy(stem + ".nc", false));
        ASSERT_TRUE(run.accepted) << run.errors;
        const gcodecheck::Report report =
            gcodecheck::compareLathe(run, ParseRoutLines(lines), GCodeSettingsOf(f()), false);
        EXPECT_TRUE(report.faults.empty()) << report.text();
        if (inches) {
            run = gcodecheck::inMillimetres(run);
        }
        // Inches print to four places: 0.00254 mm of slack.
        const double slack = inches ? 0.0036 : 0.0;
        int into = 0;
        std::string first;
        for (const std::string& fault :
             profilecheck::movesInsideProfile(run, profilecheck::profileOf(profile), true)) {
            if (std::stod(fault) > profilecheck::Tolerance + slack + cornerslack) {
                first = into++ == 0 ? fault : first;
            }
        }
        EXPECT_EQ(into, 0) << "samples inside the part, first: " << first;
        // No rapid goes through stock still standing when it runs, and the run leaves the tool
        // on the clearance line over the part.
        const std::vector<Segment> drawn = profilecheck::profileOf(profile);
        const profilecheck::StockReport stock = profilecheck::rapidsThroughStock(run, drawn, slack);
        EXPECT_EQ(stock.samples, 0) << "rapid samples in standing stock, " << stock.deepest
                                    << " mm deep at most, first: " << stock.first;
        double top = -INFINITY;
        for (const Segment& sg : drawn) {
            top = std::max({top, sg.a.y, sg.b.y});
        }
        EXPECT_GE(stock.end.y, top + Form_Pocket->outmatclearance * 10.0 - 0.005 - slack)
            << "the run ends off the clearance line";
    }

    // The samples of `run`'s rapids (mm) that lie in the uncut stock: it stands up to the
    // profile's highest point over the profile's x range, and a rapid there stays on or over that
    // top (less `slack`). `where` gets the first such rapid's line.
    static int rapidSamplesInStock(const gcodecheck::Rs274Run& run,
                                   const std::vector<Segment>& drawn, double slack,
                                   std::string& where) {
        double least = INFINITY, greatest = -INFINITY, top = -INFINITY;
        for (const Segment& sg : drawn) {
            least = std::min({least, sg.a.x, sg.b.x});
            greatest = std::max({greatest, sg.a.x, sg.b.x});
            top = std::max({top, sg.a.y, sg.b.y});
        }
        Vec from{};
        bool placed = false;
        int stock = 0;
        for (const gcodecheck::Canon& m : run.calls) {
            const bool rapid = m.name == "STRAIGHT_TRAVERSE";
            if (!rapid && m.name != "STRAIGHT_FEED" && m.name != "ARC_FEED") {
                continue;
            }
            const Vec to = m.name == "ARC_FEED" ? Vec{m.num(0), m.num(1)} : Vec{m.num(2), m.num(0)};
            if (rapid && placed) {
                for (int i = 0; i <= 200; ++i) {
                    const Vec p{from.x + (to.x - from.x) * i / 200,
                                from.y + (to.y - from.y) * i / 200};
                    if (p.x > least + 0.01 && p.x < greatest - 0.01 &&
                        p.y < top - profilecheck::Tolerance - slack) {
                        where = stock++ == 0 ? m.line : where;
                    }
                }
            }
            from = to;
            placed = true;
        }
        return stock;
    }
};

TEST_F(RevolutionProfiles, PassesKeepTheAllowanceCoverTheStockAndExportOutOfThePart) {
    std::mt19937 rng(2024);
    const std::string dir = vcltest::tempDir();
    struct Finish {
        double depth, count;
    };
    const Finish none{0.0, 0.0}, thin{0.05, 2.5}, one{0.1, 1.0};
    // The finishing walk stops where the profile runs back under itself and retracts straight
    // up from there, across the overhang: undercuts are roughed only.
    const struct {
        bool inches, fromleast, undercut;
        Finish fin;
    } cases[] = {
        {false, false, false, none}, {true, false, false, thin}, {false, true, false, one},
        {true, true, false, thin},   {false, false, false, one}, {true, true, false, none},
        {false, true, true, none},   {true, false, true, none},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        const bool inches = cases[n].inches, fromleast = cases[n].fromleast;
        const bool undercut = cases[n].undercut;
        const Finish fin = cases[n].fin;
        const std::vector<ObjectRecord> profile = generatedProfile(rng, undercut);
        const double rough = std::uniform_real_distribution<double>(0.15, 0.6)(rng);
        SCOPED_TRACE("profile " + std::to_string(n) + (inches ? " in inches" : " in mm") +
                     (fromleast ? ", from the least x" : ", from the greatest x") + ", rough " +
                     std::to_string(rough) + " cm, finish " + std::to_string(fin.depth) + " x " +
                     std::to_string(fin.count) + (undercut ? ", undercuts" : ""));
        if (inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        armOn(profile, rough, fin.depth, fin.count);

        // Click on the profile's end of least or greatest x.
        TPoint end = {profile[0].x1, profile[0].y1};
        for (size_t i = 0; i < profile.size(); ++i) {
            for (const TPoint p :
                 {TPoint{profile[i].x1, profile[i].y1}, TPoint{profile[i].x2, profile[i].y2}}) {
                if (fromleast ? p.x < end.x : p.x > end.x) {
                    end = p;
                }
            }
        }
        const int px = int(std::lround(end.x / unitconv.pixtomach));
        const int py = int(std::lround(end.y / unitconv.pixtomach));
        ASSERT_TRUE(px > 0 && px < Right && py > 0 && py < Bottom) << px << ", " << py;
        click(px, py);
        ASSERT_GT(f().tracecnt, 0);
        for (size_t i = 0; i < profile.size(); ++i) {
            ASSERT_TRUE(ObjectArray[i].y1 == profile[i].y1 && ObjectArray[i].y2 == profile[i].y2)
                << "the profile back where it was drawn, object " << i;
        }

        RevolutionSettings s;
        ASSERT_TRUE(RevolutionSettingsFromPage(rough, fin.depth, 0.3, fin.count, s));
        const int32_t allowance = s.finishflag ? s.finishallowance : 0;
        std::vector<ObjectRecord> raised = profile;
        for (ObjectRecord& o : raised) {
            ASSERT_TRUE(ShiftContourObject(o, allowance));
        }
        const double mm = 1.0 / profilecheck::UnitsPerMm;
        const std::vector<Segment> drawn = profilecheck::profileOf(profile, 1800);
        const std::vector<Segment> outline = profilecheck::profileOf(raised, 1800);
        double highest = -INFINITY, least = INFINITY, greatest = -INFINITY;
        for (const Segment& sg : outline) {
            highest = std::max({highest, sg.a.y, sg.b.y});
            least = std::min({least, sg.a.x, sg.b.x});
            greatest = std::max({greatest, sg.a.x, sg.b.x});
        }

        // The roughing passes: the leading runs of approach point, cuts and retract point whose
        // two points both lie on the highest clearance line of the rout sequence.
        int32_t clearance = INT32_MIN;
        for (int32_t k = 0; k < f().tracecnt; ++k) {
            if (RoutObjectArray[k].objtype == ObjPoint) {
                clearance = std::max(clearance, RoutObjectArray[k].y1);
            }
        }
        const profilecheck::ProfileIndex inside(outline);
        const Outline above(outline);
        std::vector<double> levels;
        std::vector<std::vector<Vec>> paths; // per roughing pass, its corners
        int32_t k = 0;
        while (k < f().tracecnt && RoutObjectArray[k].objtype == ObjPoint &&
               RoutObjectArray[k].y1 == clearance) {
            int32_t j = k + 1;
            while (j < f().tracecnt && RoutObjectArray[j].objtype == ObjLine) {
                ++j;
            }
            if (j >= f().tracecnt || RoutObjectArray[j].y1 != clearance) {
                break; // the first finishing pass
            }
            SCOPED_TRACE("roughing pass " + std::to_string(levels.size()));
            ASSERT_GT(j, k + 1) << "a pass without a cut";
            const ObjectRecord& first = RoutObjectArray[k + 1];
            const ObjectRecord& last = RoutObjectArray[j - 1];
            EXPECT_NEAR(first.x1 * mm, fromleast ? least : greatest, 0.002) << "pass start";
            EXPECT_NEAR(last.x2 * mm, fromleast ? greatest : least, 0.002) << "pass end";
            double level = INFINITY;
            for (int32_t c = k + 1; c < j; ++c) {
                level = std::min({level, RoutObjectArray[c].y1 * mm, RoutObjectArray[c].y2 * mm});
            }
            for (int32_t c = k + 1; c < j; ++c) {
                const ObjectRecord& r = RoutObjectArray[c];
                for (int q = 0; q <= 8; ++q) {
                    const Vec p{(r.x1 + (r.x2 - r.x1) * q / 8.0) * mm,
                                (r.y1 + (r.y2 - r.y1) * q / 8.0) * mm};
                    ASSERT_LE(inside.depthInside(p), profilecheck::Tolerance)
                        << "cut " << c << " within the allowance at (" << p.x << ", " << p.y
                        << ") mm";
                }
            }
            std::vector<Vec> path{{first.x1 * mm, first.y1 * mm}};
            for (int32_t c = k + 1; c < j; ++c) {
                path.push_back({RoutObjectArray[c].x2 * mm, RoutObjectArray[c].y2 * mm});
            }
            paths.push_back(path);
            levels.push_back(level);
            k = j + 1;
        }
        ASSERT_FALSE(levels.empty());
        EXPECT_NEAR(levels.front(), highest, 0.002) << "the first pass at the top";
        const double step = s.roughstep * mm;
        for (size_t l = 1; l < levels.size(); ++l) {
            EXPECT_GE(levels[l - 1] - levels[l], 0.0) << "pass " << l;
            EXPECT_LE(levels[l - 1] - levels[l], step + 0.004) << "pass " << l;
        }
        // Each pass takes at most a roughing depth off the one before it, and the last leaves
        // nothing over the raised profile but the chords of arcs toward the axis.
        // Where a pass leaves a steep line its corner is taken at a whole x and may stand a few
        // units over its level, and so may the pass from there on: the stock a pass takes is
        // measured from the pass before where that one lies on its level or on the profile.
        for (double x = least + 0.0013; x < greatest; x += 0.25) {
            double before = 0, y = 0, top = -INFINITY;
            above.topAt(x, top);
            for (size_t l = 0; l < paths.size(); ++l) {
                ASSERT_TRUE(lowestAt(paths[l], x, y)) << "pass " << l << " misses x " << x;
                if (l > 0) {
                    ASSERT_LE(y, before + 0.002)
                        << "pass " << l << " over the one before at x " << x;
                    ASSERT_LE(std::min(before, std::max(levels[l - 1], top)) - y, step + 0.004)
                        << "pass " << l << " more than a roughing depth at x " << x;
                }
                before = y;
            }
            if (std::isfinite(top) && y > top + 0.002) {
                ASSERT_TRUE(above.near(Vec{x, y}, ChordSag))
                    << "stock left over the profile at x " << x << ": " << y - top << " mm\n"
                    << dump(profile);
            }
        }

        // The whole run exported for the lathe.
        const std::string stem = dir + "/job" + std::to_string(n);
        std::vector<std::string> lines;
        exportRun(stem, lines);
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<RoutRecord> records = ParseRoutLines(lines);
        if (gcodecheck::rs274Program().empty()) {
            continue;
        }
        const gcodecheck::Rs274Run run =
            gcodecheck::runRs274(gcodecheck::latheCopy(stem + ".nc", false));
        ASSERT_TRUE(run.accepted) << run.errors;
        const gcodecheck::Report report =
            gcodecheck::compareLathe(run, records, GCodeSettingsOf(f()), false);
        EXPECT_TRUE(report.faults.empty()) << report.text();
        // rs274 prints inches to four places, 0.00254 mm: a sample may seem that much deeper.
        std::vector<std::string> into;
        for (const std::string& fault : profilecheck::movesInsideProfile(
                 inches ? gcodecheck::inMillimetres(run) : run, drawn)) {
            if (!inches || std::stod(fault) > profilecheck::Tolerance + 0.0036) {
                into.push_back(fault);
            }
        }
        std::string deepest = into.empty() ? "" : into.front();
        for (const std::string& fault : into) {
            if (std::stod(fault) > std::stod(deepest)) {
                deepest = fault;
            }
        }
        EXPECT_TRUE(into.empty()) << into.size() << " samples inside, first: " << into.front()
                                  << " deepest " << deepest << "\n"
                                  << dump(profile);
        const profilecheck::StockReport stock = profilecheck::rapidsThroughStock(
            inches ? gcodecheck::inMillimetres(run) : run, drawn, inches ? 0.0036 : 0.0);
        EXPECT_EQ(stock.samples, 0) << "rapid samples in standing stock, " << stock.deepest
                                    << " mm deep at most, first: " << stock.first << "\n"
                                    << dump(profile);
    }
    f().metricfunc(&f());
    SKIP_WITHOUT_RS274();
}

// A parabola through three points; turned by `turn` (1/3600 degree) about its own origin and
// moved by `by` as a rotated parabola when `turn` is not 0. `joins` gets its drawn ends.
ObjectRecord parabolaOf(TPoint a, TPoint m, TPoint b, int32_t turn, TPoint by, TPoint joins[2]) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = turn == 0 ? ObjSpline : ObjRotatedSpline;
    r.x1 = a.x, r.y1 = a.y, r.x3 = m.x, r.y3 = m.y, r.x2 = b.x, r.y2 = b.y;
    EXPECT_TRUE(FitParabolaThroughPoints(r));
    const double t = turn / 3600.0 * 3.14159265359 / 180.0;
    for (int e = 0; e < 2; ++e) {
        const TPoint p = e == 0 ? a : b;
        joins[e] =
            turn == 0
                ? p
                : TPoint{int32_t(RoundHalfAway(p.x * std::cos(t) - p.y * std::sin(t) + by.x)),
                         int32_t(RoundHalfAway(p.x * std::sin(t) + p.y * std::cos(t) + by.y))};
    }
    if (turn != 0) {
        r.radius = turn, r.angle1 = by.x, r.angle2 = by.y;
    }
    return r;
}

// Lines through `corners`.
std::vector<ObjectRecord> chainOf(const std::vector<TPoint>& corners) {
    std::vector<ObjectRecord> out;
    for (size_t k = 1; k < corners.size(); ++k) {
        out.push_back(lineOf(corners[k - 1], corners[k]));
    }
    return out;
}

TEST_F(RevolutionProfiles, FixedProfilesExportOutOfThePartAndRapidOverTheStock) {
    // Drawn profiles with parabolas plain and turned, end faces and a rounded shoulder, a groove
    // with faces standing at one x, a cone touching the axis line and one crossing it; clicked at
    // either end, in millimetres and inches, with clearances of 0 and 5 cm, roughing depths that
    // leave a remainder and one or three finishing passes. The lathe export of every run is
    // accepted by rs274, follows its script, never enters the part, and rapids only over the top of
    // the stock or beside it.
    TPoint pj[2], rj[2];
    const ObjectRecord bowl =
        parabolaOf({60000, 30000}, {80000, 21000}, {100000, 30000}, 0, {}, pj);
    std::vector<ObjectRecord> parabolas = chainOf({{40000, 34000}, {60000, 30000}});
    parabolas.push_back(bowl);
    const ObjectRecord hump =
        parabolaOf({-12000, 0}, {0, 4000}, {12000, 0}, 10 * Deg, {118000, 28000}, rj);
    for (const ObjectRecord& o : chainOf({{100000, 30000}, rj[0]})) {
        parabolas.push_back(o);
    }
    parabolas.push_back(hump);
    for (const ObjectRecord& o : chainOf({rj[1], {150000, rj[1].y}})) {
        parabolas.push_back(o);
    }
    const std::vector<ObjectRecord> groove = chainOf({{40000, 30000},
                                                      {80000, 30000},
                                                      {80000, 18000},
                                                      {95000, 18000},
                                                      {95000, 30000},
                                                      {150000, 30000}});
    const std::vector<ObjectRecord> touching = chainOf(
        {{40000, 20000}, {50000, 20000}, {70000, 0}, {80000, 0}, {100000, 30000}, {150000, 30000}});
    const std::vector<ObjectRecord> crossing = chainOf({{40000, 20000},
                                                        {50000, 20000},
                                                        {70000, -6000},
                                                        {80000, -6000},
                                                        {100000, 30000},
                                                        {150000, 30000}});
    // End faces at both ends and a rounded shoulder between them.
    std::vector<ObjectRecord> faced = chainOf({{150000, 10000}, {150000, 30000}, {100000, 30000}});
    faced.push_back(arcOf(100000, 20000, 10000, 90 * Deg, 180 * Deg));
    for (const ObjectRecord& o : chainOf({{90000, 20000}, {40000, 20000}, {40000, 5000}})) {
        faced.push_back(o);
    }
    const struct {
        const char* name;
        const std::vector<ObjectRecord>& profile;
        bool inches, fromleast;
        double rough, clear, finish, count;
    } cases[] = {
        {"parabolas", parabolas, false, false, 0.37, 0.3, 0.0, 0.0},
        {"parabolas", parabolas, true, true, 0.29, 0.0, 0.05, 3.0},
        {"parabolas", parabolas, false, true, 0.41, 5.0, 0.1, 1.0},
        {"groove", groove, false, true, 0.33, 0.0, 0.04, 3.0},
        {"groove", groove, true, false, 0.27, 5.0, 0.1, 1.0},
        {"touching", touching, false, false, 0.47, 0.3, 0.06, 3.0},
        {"touching", touching, true, true, 0.39, 0.0, 0.0, 0.0},
        {"crossing", crossing, false, true, 0.43, 5.0, 0.05, 1.0},
        {"crossing", crossing, true, false, 0.31, 0.0, 0.03, 3.0},
        {"faced", faced, false, false, 0.35, 0.0, 0.05, 3.0},
        {"faced", faced, true, true, 0.45, 5.0, 0.1, 1.0},
    };
    const std::string dir = vcltest::tempDir();
    for (size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(std::string(c.name) + (c.inches ? " in inches" : " in mm") +
                     (c.fromleast ? ", from the least x" : ", from the greatest x") + ", rough " +
                     std::to_string(c.rough) + " clear " + std::to_string(c.clear) + " finish " +
                     std::to_string(c.finish) + " x " + std::to_string(c.count));
        if (c.inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        armOn(c.profile, c.rough, c.finish, c.count);
        Form_Pocket->outmatclearance = c.clear;
        TPoint at = {c.profile[0].x1, c.profile[0].y1};
        for (const ObjectRecord& o : c.profile) {
            if (o.objtype != ObjLine) {
                continue; // a turned parabola keeps its own points
            }
            for (const TPoint p : {TPoint{o.x1, o.y1}, TPoint{o.x2, o.y2}}) {
                at = (c.fromleast ? p.x < at.x : p.x > at.x) ? p : at;
            }
        }
        click(int(std::lround(at.x / unitconv.pixtomach)),
              int(std::lround(at.y / unitconv.pixtomach)));
        ASSERT_GT(f().tracecnt, 0);

        gcodecheck::Rs274Run run;
        ASSERT_NO_FATAL_FAILURE(
            exportChecked(dir + "/fixed" + std::to_string(n), c.profile, c.inches, run));
        if (gcodecheck::rs274Program().empty()) {
            continue;
        }
        std::string where;
        const int stock = rapidSamplesInStock(run, profilecheck::profileOf(c.profile),
                                              c.inches ? 0.0036 : 0.0, where);
        EXPECT_EQ(stock, 0) << "rapid samples in the stock, first: " << where;
    }
    f().metricfunc(&f());
    SKIP_WITHOUT_RS274();
}

TEST_F(RevolutionProfiles, FinishingUnderAnOverhangLeavesTheWayItCame) {
    // A groove running back under its lip: from the least x the one finishing pass goes down
    // into it, to its bottom under the lip, and stops where the profile turns back. The lathe
    // export of the whole run never enters the part, the way out from there included.
    const std::vector<ObjectRecord> profile = {
        lineOf({40000, 30000}, {80000, 30000}),
        lineOf({80000, 30000}, {100000, 20000}),
        lineOf({100000, 20000}, {90000, 30000}),
        lineOf({90000, 30000}, {150000, 30000}),
    };
    f().metricfunc(&f());
    armOn(profile, 0.4, 0.1, 1);
    click(int(std::lround(40000 / unitconv.pixtomach)),
          int(std::lround(30000 / unitconv.pixtomach)));
    ASSERT_GT(f().tracecnt, 0);

    const std::string stem = vcltest::tempDir() + "/undercut";
    std::vector<std::string> lines;
    exportRun(stem, lines);
    ASSERT_FALSE(HasFatalFailure());
    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run =
        gcodecheck::runRs274(gcodecheck::latheCopy(stem + ".nc", false));
    ASSERT_TRUE(run.accepted) << run.errors;
    const gcodecheck::Report report =
        gcodecheck::compareLathe(run, ParseRoutLines(lines), GCodeSettingsOf(f()), false);
    EXPECT_TRUE(report.faults.empty()) << report.text();
    const std::vector<std::string> into =
        profilecheck::movesInsideProfile(run, profilecheck::profileOf(profile), true);
    EXPECT_TRUE(into.empty()) << into.size() << " samples inside, first: " << into.front();
}

TEST_F(RevolutionProfiles, FinishingPassesUnderALipKeepToItsOutline) {
    // Grooves running back under a lip, with several finishing passes: every pass but the last
    // stands the allowance still left above the drawn profile, which under the lip lies inside
    // it. Those passes keep to the lip's underside instead, and the lathe export of the whole run
    // never enters the part. The hook is a lip at the start end: the passes go down its end face
    // and on under it.
    const std::vector<ObjectRecord> slanted =
        chainOf({{40000, 30000}, {80000, 30000}, {100000, 20000}, {90000, 30000}, {150000, 30000}});
    const std::vector<ObjectRecord> slot = chainOf({{40000, 30000},
                                                    {80000, 30000},
                                                    {80000, 20000},
                                                    {100000, 20000},
                                                    {100000, 22000},
                                                    {90000, 22000},
                                                    {90000, 30000},
                                                    {150000, 30000}});
    std::vector<ObjectRecord> rounded = chainOf({{40000, 30000}, {80000, 30000}, {100000, 20000}});
    rounded.push_back(arcOf(90000, 20000, 10000, 0, 90 * Deg)); // back up under the lip
    rounded.push_back(lineOf({90000, 30000}, {150000, 30000}));
    // The groove's side a quarter arc, walked from its second end down under a thin lip.
    std::vector<ObjectRecord> bowl = chainOf({{40000, 30000}, {80000, 30000}});
    bowl.push_back(arcOf(80000, 20000, 10000, 0, 90 * Deg));
    for (const ObjectRecord& o : chainOf({{90000, 20000}, {88000, 30000}, {150000, 30000}})) {
        bowl.push_back(o);
    }
    const std::vector<ObjectRecord> hook = {lineOf({150000, 30000}, {150000, 10000}),
                                            lineOf({150000, 10000}, {120000, 10000}),
                                            lineOf({100000, 30000}, {150000, 30000})};
    const struct {
        const char* name;
        const std::vector<ObjectRecord>& profile;
        bool inches;
        double finish, count;
        TPoint at; // clicked: the picked object takes in the whole profile
    } cases[] = {
        {"slanted", slanted, false, 0.05, 2.5, {40000, 30000}},
        {"slanted", slanted, true, 0.1, 3.0, {40000, 30000}},
        {"slot", slot, false, 0.1, 3.0, {40000, 30000}}, // 1134 units left over a gap of 2000
        {"slot", slot, false, 0.2, 3.0, {40000, 30000}}, // 2268: beyond the lip's underside
        {"slot", slot, true, 0.05, 2.5, {40000, 30000}},
        {"rounded", rounded, false, 0.1, 3.0, {40000, 30000}},
        {"bowl", bowl, true, 0.1, 3.0, {40000, 30000}},
        {"hook", hook, false, 0.1, 3.0, {148000, 30000}},
        {"hook", hook, true, 0.05, 2.5, {148000, 30000}},
    };
    const std::string dir = vcltest::tempDir();
    for (size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(std::string(c.name) + (c.inches ? " in inches" : " in mm") + ", finish " +
                     std::to_string(c.finish) + " x " + std::to_string(c.count));
        c.inches ? f().imperialfunc(&f()) : f().metricfunc(&f());
        armOn(c.profile, 0.4, c.finish, c.count);
        click(int(std::lround(c.at.x / unitconv.pixtomach)),
              int(std::lround(c.at.y / unitconv.pixtomach)));
        ASSERT_GT(f().tracecnt, 0);

        gcodecheck::Rs274Run run;
        ASSERT_NO_FATAL_FAILURE(
            exportChecked(dir + "/lip" + std::to_string(n), c.profile, c.inches, run));
    }
    f().metricfunc(&f());
    SKIP_WITHOUT_RS274();
}

TEST_F(RevolutionProfiles, NosesBeyondTheirEndsStayWholeAndTakeNoRapidThroughTheStock) {
    // Profiles whose extreme x lies inside a curve, not at an end of one: a round nose (an arc
    // turning back past its extreme) and a parabola lying on its side, at the start or the far
    // end, drawn in either order. Every pass, roughing and finishing, and every move between
    // them keeps its rapids out of the stock still standing, and nothing enters the part.
    std::vector<ObjectRecord> nose = chainOf({{40000, 30000}, {150000, 30000}});
    nose.push_back(arcOf(150000, 20000, 10000, -90 * Deg, 90 * Deg));
    nose.push_back(lineOf({150000, 10000}, {150000, 4000}));
    const std::vector<ObjectRecord> arcfirst = {nose[1], nose[0], nose[2]};
    // The nose behind a taper falling away from it, and on a step down from the highest flat:
    // the passes start within the stock's length.
    std::vector<ObjectRecord> tapered = chainOf({{40000, 20000}, {100000, 20000}, {150000, 30000}});
    tapered.push_back(nose[1]);
    tapered.push_back(nose[2]);
    std::vector<ObjectRecord> stepped =
        chainOf({{40000, 30000}, {100000, 30000}, {100000, 20000}, {150000, 20000}});
    stepped.push_back(arcOf(150000, 15000, 5000, -90 * Deg, 90 * Deg));
    stepped.push_back(lineOf({150000, 10000}, {150000, 4000}));
    std::vector<ObjectRecord> tail = {arcOf(40000, 20000, 10000, 90 * Deg, 270 * Deg)};
    for (const ObjectRecord& o : chainOf({{40000, 30000}, {150000, 30000}, {150000, 5000}})) {
        tail.push_back(o);
    }
    TPoint sj[2];
    const ObjectRecord side =
        parabolaOf({-10000, -10000}, {0, 0}, {10000, -10000}, -90 * Deg, {160000, 20000}, sj);
    std::vector<ObjectRecord> lying = chainOf({{40000, 25000}, {90000, 25000}, {110000, sj[0].y}});
    lying.push_back(lineOf({110000, sj[0].y}, sj[0]));
    lying.push_back(side);
    lying.push_back(lineOf(sj[1], {sj[1].x, 2000}));
    const struct {
        const char* name;
        const std::vector<ObjectRecord>& profile;
        bool inches;
        double rough, clear, finish, count;
        TPoint at; // clicked on an object ending the contour, on the side the passes start from
    } cases[] = {
        {"nose", nose, false, 0.4, 0.3, 0.05, 3.0, {140000, 30000}},
        {"nose", nose, true, 0.33, 0.02, 0.1, 2.0, {140000, 30000}},
        {"nose", nose, false, 0.45, 0.0, 0.0, 0.0, {140000, 30000}},
        {"arc first", arcfirst, false, 0.4, 0.3, 0.05, 3.0, {140000, 30000}},
        {"arc first", arcfirst, true, 0.37, 1.0, 0.1, 1.0, {140000, 30000}},
        {"tapered", tapered, false, 0.4, 0.3, 0.05, 3.0, {150000, 6000}},
        {"tapered", tapered, true, 0.31, 0.1, 0.1, 1.0, {150000, 6000}},
        {"stepped", stepped, false, 0.4, 0.3, 0.05, 3.0, {150000, 6000}},
        {"stepped", stepped, true, 0.3, 0.02, 0.1, 2.0, {150000, 6000}},
        {"tail", tail, false, 0.4, 0.3, 0.04, 2.5, {30000, 20000}},
        {"tail", tail, true, 0.29, 0.05, 0.1, 1.0, {30000, 20000}},
        {"lying", lying, false, 0.41, 0.3, 0.05, 3.0, {150000, 5000}},
        {"lying", lying, true, 0.35, 0.01, 0.2, 1.0, {150000, 5000}},
    };
    const std::string dir = vcltest::tempDir();
    for (size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(std::string(c.name) + (c.inches ? " in inches" : " in mm") + ", rough " +
                     std::to_string(c.rough) + " clear " + std::to_string(c.clear) + " finish " +
                     std::to_string(c.finish) + " x " + std::to_string(c.count));
        c.inches ? f().imperialfunc(&f()) : f().metricfunc(&f());
        armOn(c.profile, c.rough, c.finish, c.count);
        Form_Pocket->outmatclearance = c.clear;
        click(int(std::lround(c.at.x / unitconv.pixtomach)),
              int(std::lround(c.at.y / unitconv.pixtomach)));
        ASSERT_GT(f().tracecnt, 0);

        gcodecheck::Rs274Run run;
        // The passes keep to the nose's outline at its tip by corners at whole units.
        ASSERT_NO_FATAL_FAILURE(
            exportChecked(dir + "/nose" + std::to_string(n), c.profile, c.inches, run, 0.01));
    }
    f().metricfunc(&f());
    SKIP_WITHOUT_RS274();
}

TEST_F(RevolutionProfiles, AnObjectDrawnTwiceLeavesNoneOfTheProfileUnroughed) {
    // A line or an arc drawn twice over itself, the second copy either way round and coming in
    // index order before the object that goes on from it: every roughing pass still runs the
    // whole length of the part down to its least y (the finishing allowance left over it), so
    // that no finishing pass meets the full stock, and the lathe export stays out of the part.
    const std::vector<ObjectRecord> step =
        chainOf({{150000, 30000}, {100000, 30000}, {100000, 20000}, {40000, 20000}});
    std::vector<ObjectRecord> face = {step[0], step[1], step[1], step[2]};
    std::vector<ObjectRecord> backface = {step[0], step[1],
                                          lineOf({100000, 20000}, {100000, 30000}), step[2]};
    std::vector<ObjectRecord> first = {step[0], lineOf({100000, 30000}, {150000, 30000}), step[1],
                                       step[2]};
    std::vector<ObjectRecord> rounded = chainOf({{150000, 30000}, {110000, 30000}});
    const ObjectRecord corner = arcOf(110000, 20000, 10000, 90 * Deg, 180 * Deg);
    rounded.push_back(corner);
    rounded.push_back(corner);
    rounded.push_back(lineOf({100000, 20000}, {40000, 20000}));
    const struct {
        const char* name;
        const std::vector<ObjectRecord>& profile;
        bool inches, fromleast;
        double finish, count;
    } cases[] = {
        {"face twice", face, false, false, 0.0, 0.0},
        {"face twice", face, true, true, 0.05, 2.0},
        {"face twice, back", backface, false, true, 0.1, 1.0},
        {"face twice, back", backface, true, false, 0.0, 0.0},
        {"first line twice, back", first, false, false, 0.05, 3.0},
        {"arc twice", rounded, false, false, 0.05, 2.0},
        {"arc twice", rounded, true, true, 0.0, 0.0},
    };
    const std::string dir = vcltest::tempDir();
    for (size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(std::string(c.name) + (c.inches ? " in inches" : " in mm") +
                     (c.fromleast ? ", from the least x" : ", from the greatest x") + ", finish " +
                     std::to_string(c.finish) + " x " + std::to_string(c.count));
        c.inches ? f().imperialfunc(&f()) : f().metricfunc(&f());
        armOn(c.profile, 0.4, c.finish, c.count);
        const TPoint at = c.fromleast ? TPoint{40000, 20000} : TPoint{150000, 30000};
        click(int(std::lround(at.x / unitconv.pixtomach)),
              int(std::lround(at.y / unitconv.pixtomach)));
        ASSERT_GT(f().tracecnt, 0);

        RevolutionSettings s;
        ASSERT_TRUE(RevolutionSettingsFromPage(0.4, c.finish, 0.3, c.count, s));
        const int32_t allowance = s.finishflag ? s.finishallowance : 0;
        const int32_t clearance = 30000 + allowance + s.outclearance;
        // The roughing passes: approach point, cuts, retract point, the two points on the
        // clearance line; the finishing passes retract above it.
        int passes = 0;
        int32_t lowest = INT32_MAX;
        for (int32_t k = 0; k < f().tracecnt && RoutObjectArray[k].y1 == clearance;) {
            ASSERT_EQ(RoutObjectArray[k].objtype, ObjPoint) << k;
            int32_t j = k + 1;
            int32_t low = INT32_MAX;
            while (j < f().tracecnt && RoutObjectArray[j].objtype == ObjLine) {
                low = std::min({low, RoutObjectArray[j].y1, RoutObjectArray[j].y2});
                ++j;
            }
            ASSERT_LT(j, f().tracecnt);
            if (RoutObjectArray[j].y1 != clearance) {
                break; // the first finishing pass
            }
            ASSERT_GT(j, k + 1) << "a pass without a cut";
            SCOPED_TRACE("roughing pass " + std::to_string(passes));
            EXPECT_EQ(RoutObjectArray[k + 1].x1, c.fromleast ? 40000 : 150000);
            EXPECT_EQ(RoutObjectArray[j - 1].x2, c.fromleast ? 150000 : 40000);
            lowest = std::min(lowest, low);
            ++passes;
            k = j + 1;
        }
        EXPECT_EQ(passes, 1 + (10000 + s.roughstep - 1) / s.roughstep);
        EXPECT_EQ(lowest, 20000 + allowance) << "the last pass over the least y";

        gcodecheck::Rs274Run run;
        ASSERT_NO_FATAL_FAILURE(
            exportChecked(dir + "/twice" + std::to_string(n), c.profile, c.inches, run));
    }
    f().metricfunc(&f());
    SKIP_WITHOUT_RS274();
}

// A turned profile from x 150000 toward smaller x, the axis toward small y, every object starting
// where the one before it ends: flats, tapers, steps, square grooves, half circles either way,
// parabolas (a bump, a dip or a curved taper, gentle enough that the G-code's 100-unit steps
// keep within a unit of them) and, with `undercut`, now and then a line running back under the
// flat it leaves. It starts and ends with a flat and never crosses itself.
std::vector<ObjectRecord> turnedProfile(std::mt19937& rng, bool undercut) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<ObjectRecord> out;
    TPoint at{150000, pick(20000, 40000)};
    auto to = [&](TPoint next) {
        out.push_back(lineOf(at, next));
        at = next;
    };
    to({at.x - pick(4000, 8000), at.y});
    const int count = pick(4, 8);
    for (int k = 0; k < count && at.x > 50000; ++k) {
        int32_t ny = pick(12000, 50000);
        ny += ny == at.y ? 1000 : 0;
        // Low down there is no room for a groove, a half circle or an undercut: a taper instead.
        const int kind = pick(0, undercut ? 6 : 5);
        switch (at.y < 16000 && (kind == 2 || kind == 3 || kind == 6) ? 0 : kind) {
        case 0: // taper
            to({at.x - pick(2000, 15000), ny});
            break;
        case 1: // step
            to({at.x, ny});
            to({at.x - pick(2000, 10000), ny});
            break;
        case 2: { // square groove
            const int32_t top = at.y, bottom = at.y - pick(2000, std::min(12000, at.y - 8000));
            to({at.x, bottom});
            to({at.x - pick(1500, 8000), bottom});
            to({at.x, top + pick(-3000, 3000)});
            to({at.x - pick(1500, 6000), at.y});
            break;
        }
        case 3: { // half circle toward or away from the axis
            const int32_t r = pick(1000, std::min(8000, at.y - 5000));
            const bool away = pick(0, 1) == 1;
            const ObjectRecord a = away ? arcOf(at.x - r, at.y, r, 0, 180 * Deg)
                                        : arcOf(at.x - r, at.y, r, 180 * Deg, 360 * Deg);
            out.push_back(a);
            at = away ? TPoint{a.x2, a.y2} : TPoint{a.x1, a.y1};
            to({at.x - pick(500, 3000), at.y});
            break;
        }
        case 4:
        case 5: { // parabola: its middle point off the chord by at most 2.5e-4 of the half width
                  // squared
            const int32_t half = pick(3000, 7500);
            const int32_t endy = pick(0, 1) == 1 ? at.y : std::clamp(ny, at.y - 6000, at.y + 6000);
            const int32_t mid = (at.y + endy) / 2;
            const bool up = pick(0, 1) == 1 || mid < 10000;
            const int32_t most = std::min(int32_t(2.5e-4 * half * half), up ? 20000 : mid - 6000);
            const int32_t bow = pick(most / 4, most) * (up ? 1 : -1);
            TPoint ends[2];
            out.push_back(
                parabolaOf({at.x - 2 * half, endy}, {at.x - half, mid + bow}, at, 0, {}, ends));
            at = {at.x - 2 * half, endy};
            to({at.x - pick(1000, 5000), at.y});
            break;
        }
        case 6: { // a flat, a line running back under it, and on below it
            const int32_t d = pick(1000, std::min(8000, at.y - 8000)), flat = pick(4000, 8000);
            to({at.x - flat, at.y});
            to({at.x + pick(500, flat - 1000), at.y - d});
            to({at.x - pick(6000, 12000), at.y});
            break;
        }
        }
    }
    to({at.x - pick(2000, 8000), at.y});
    return out;
}

// A profile from x 150000 toward smaller x of flats and tapers joined by curves: arcs through
// three points at any slope (nearly flat, of a middle bow, or nearly half a turn over a flat
// chord), bulging away from the axis or toward it, now and then straight after one another;
// parabolas plain and turned; and half ellipses of short lines as the ellipse wizard draws them.
// Every object starts where the one before it ends; it starts and ends with a flat and never runs
// back under itself.
std::vector<ObjectRecord> curvedProfile(std::mt19937& rng, int32_t arctolerance) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto real = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    std::vector<ObjectRecord> out;
    TPoint at{150000, pick(24000, 40000)};
    auto to = [&](TPoint next) {
        if (next.x != at.x || next.y != at.y) {
            out.push_back(lineOf(at, next));
        }
        at = next;
    };
    to({at.x - pick(3000, 8000), at.y});
    const int count = pick(5, 9);
    for (int k = 0; k < count && at.x > 60000; ++k) {
        switch (pick(0, 4)) {
        case 0: // taper
            to({at.x - pick(2000, 12000), pick(16000, 48000)});
            break;
        case 1:
        case 2: { // arc
            const int shape = pick(0, 2);
            const int32_t run = pick(3000, 16000);
            const int32_t rise = shape == 2 ? 0 : pick(-run / 2, run / 2);
            // A half turn keeps its chord level, or it would run back under its own end.
            const TPoint end{at.x - run, shape == 2 ? at.y : std::clamp(at.y + rise, 18000, 48000)};
            const double dx = double(end.x) - at.x, dy = double(end.y) - at.y;
            const double len = std::hypot(dx, dy);
            double bow = shape == 0   ? real(1.0, 40.0)
                         : shape == 1 ? len * real(0.05, 0.3)
                                      : len / 2 * real(0.9, 0.998);
            bow *= pick(0, 1) == 1 ? 1 : -1;
            // Across the chord toward larger y for a positive bow (dx < 0).
            const double mx = (at.x + end.x) / 2.0 + bow * dy / len;
            const double my = (at.y + end.y) / 2.0 - bow * dx / len;
            ObjectRecord a = EmptyObjectRecord;
            if (ArcThroughThreePoints(at.x, at.y, RoundHalfAway(mx), RoundHalfAway(my), end.x,
                                      end.y, true, arctolerance, a) &&
                a.y3 - a.radius > 4000) {
                out.push_back(a);
                at = end;
            } else {
                to(end);
            }
            if (pick(0, 2) > 0) {
                to({at.x - pick(500, 4000), at.y});
            }
            break;
        }
        case 3: { // a parabola, plain or turned, bowed by at most 2.5e-4 of its half width squared
            const int32_t half = pick(3000, 7500);
            const int32_t most = int32_t(2.5e-4 * half * half);
            const int32_t bow = pick(most / 4, most) * (pick(0, 1) == 1 ? 1 : -1);
            TPoint ends[2];
            if (pick(0, 1) == 1) {
                const int32_t endy = std::clamp(at.y + pick(-4000, 4000), 18000, 48000);
                out.push_back(parabolaOf({at.x - 2 * half, endy},
                                         {at.x - half, (at.y + endy) / 2 + bow}, at, 0, {}, ends));
                at = ends[0];
            } else {
                // Turned about its own origin and moved so that its greater-x end lies on the
                // flat's end.
                const int32_t turn = pick(-25, 25) * Deg + pick(1, 3599);
                const double t = turn / 3600.0 * 3.14159265359 / 180.0;
                const TPoint by{at.x - int32_t(RoundHalfAway(half * std::cos(t))),
                                at.y - int32_t(RoundHalfAway(half * std::sin(t)))};
                const ObjectRecord r = parabolaOf({-half, 0}, {0, bow}, {half, 0}, turn, by, ends);
                to(ends[1]);
                out.push_back(r);
                at = ends[0];
            }
            to({at.x - pick(500, 3000), at.y});
            break;
        }
        case 4: { // half an ellipse of short lines, away from the axis or toward it
            const int32_t ax = pick(3000, 9000), by = pick(1000, std::min(9000, at.y - 14000));
            const int sign = pick(0, 1) == 1 ? 1 : -1, pieces = pick(24, 90);
            const double cx = at.x - ax;
            const int32_t y0 = at.y;
            for (int i = 1; i <= pieces; ++i) {
                const double t = 3.14159265359 * i / pieces;
                to({int32_t(RoundHalfAway(cx + ax * std::cos(t))),
                    int32_t(RoundHalfAway(y0 + sign * by * std::sin(t)))});
            }
            to({at.x - pick(500, 3000), at.y});
            break;
        }
        }
    }
    to({at.x - pick(3000, 8000), at.y});
    return out;
}

// `profile` picked at the end the case says, roughed and finished with its settings and exported
// for the lathe into `stem`: rs274 accepts the file and it follows its script; no cut enters the
// part and no rapid the uncut stock; no roughing cut enters the profile raised by the whole
// finishing allowance and, where the profile never runs back under itself, the roughing comes
// down to it everywhere (but for the chords of arcs toward the axis), so that no finishing pass
// cuts stock the roughing left; every finishing pass lies on the profile raised by the allowance
// still left after it (on the drawn profile for the last) and, where the profile never runs back
// under itself, covers it from end to end.
void RevolutionProfiles::turnChecked(const std::vector<ObjectRecord>& profile, const TurnCase& c,
                                     const std::string& stem) {
    c.inches ? f().imperialfunc(&f()) : f().metricfunc(&f());
    armOn(profile, c.rough, c.finish, c.count);
    Form_Pocket->outmatclearance = c.clear;
    const TPoint at = c.fromleast ? TPoint{profile.back().x2, profile.back().y2}
                                  : TPoint{profile.front().x1, profile.front().y1};
    click(int(std::lround(at.x / unitconv.pixtomach)), int(std::lround(at.y / unitconv.pixtomach)));
    ASSERT_GT(f().tracecnt, 0);

    // The rout sequence in passes, each an approach point, its cuts and a retract point; the
    // last ones are the finishing passes.
    RevolutionSettings s;
    ASSERT_TRUE(RevolutionSettingsFromPage(c.rough, c.finish, c.clear, c.count, s));
    const std::vector<int32_t> shifts = FinishingShifts(s.finishstep, s.finishallowance);
    ASSERT_FALSE(shifts.empty());
    std::vector<std::pair<int32_t, int32_t>> passes; // first and one past the last cut
    for (int32_t k = 0; k < f().tracecnt;) {
        ASSERT_EQ(RoutObjectArray[k].objtype, ObjPoint) << "rout object " << k;
        int32_t j = k + 1;
        while (j < f().tracecnt && RoutObjectArray[j].objtype != ObjPoint) {
            ++j;
        }
        ASSERT_LT(j, f().tracecnt) << "a pass without its retract point";
        passes.push_back({k + 1, j});
        k = j + 1;
    }
    ASSERT_GT(passes.size(), shifts.size());
    const size_t roughing = passes.size() - shifts.size();
    if (!c.undercut) {
        // The chord of 15 degrees of the roughest arc toward the axis, the stock it may leave.
        double sag = 0.002;
        std::vector<ObjectRecord> raised = profile;
        for (ObjectRecord& o : raised) {
            ASSERT_TRUE(ShiftContourObject(o, s.finishallowance));
            if (o.objtype == ObjCircle) {
                const double half = std::min(7.5, (o.angle2 - o.angle1) / 7200.0);
                sag = std::max(sag, o.radius * (1.0 - std::cos(half * 3.14159265359 / 180.0)) /
                                            profilecheck::UnitsPerMm +
                                        0.002);
            }
        }
        const std::vector<ObjectRecord> cuts(RoutObjectArray + passes[0].first,
                                             RoutObjectArray + passes[roughing - 1].second);
        const std::vector<Segment> roughed = profilecheck::profileOf(cuts);
        for (const Segment& sg : profilecheck::profileOf(raised)) {
            double d = INFINITY;
            for (const Segment& r : roughed) {
                if (std::min(r.a.x, r.b.x) <= sg.a.x + d && std::max(r.a.x, r.b.x) >= sg.a.x - d) {
                    d = std::min(d, profilecheck::distanceToSegment(sg.a, r));
                }
            }
            ASSERT_LE(d, sag) << "the roughing short of the raised profile at (" << sg.a.x << ", "
                              << sg.a.y << ") mm";
        }
    }
    int32_t left = s.finishallowance;
    for (size_t p = 0; p < passes.size(); ++p) {
        left -= p < roughing ? 0 : shifts[p - roughing];
        const int32_t raise = p < roughing ? s.finishallowance : left;
        SCOPED_TRACE((p < roughing ? "roughing pass " : "finishing pass ") + std::to_string(p) +
                     ", raised " + std::to_string(raise));
        std::vector<ObjectRecord> raised = profile;
        for (ObjectRecord& o : raised) {
            ASSERT_TRUE(ShiftContourObject(o, raise));
        }
        const std::vector<Segment> outline = profilecheck::profileOf(raised);
        const std::vector<Segment> drawn = profilecheck::profileOf(profile);
        std::vector<ObjectRecord> cuts(RoutObjectArray + passes[p].first,
                                       RoutObjectArray + passes[p].second);
        const std::vector<Segment> path = profilecheck::profileOf(cuts);
        ASSERT_FALSE(path.empty());
        if (p < roughing) {
            const profilecheck::ProfileIndex inside(outline, true);
            for (const Segment& sg : path) {
                for (int q = 0; q <= 8; ++q) {
                    const Vec v{sg.a.x + (sg.b.x - sg.a.x) * q / 8,
                                sg.a.y + (sg.b.y - sg.a.y) * q / 8};
                    ASSERT_LE(inside.depthInside(v), profilecheck::Tolerance)
                        << "under the allowance at (" << v.x << ", " << v.y << ") mm";
                }
            }
            continue;
        }
        // Where the profile runs back under itself a pass keeps to the part's outline
        // instead, and its walk ends where the profile turns back.
        const Outline onraised(outline), ondrawn(drawn), onpath(path);
        for (const Segment& sg : path) {
            for (int q = 0; q <= 4; ++q) {
                const Vec v{sg.a.x + (sg.b.x - sg.a.x) * q / 4, sg.a.y + (sg.b.y - sg.a.y) * q / 4};
                ASSERT_TRUE(onraised.near(v, 0.003) || (c.undercut && ondrawn.near(v, 0.003)))
                    << "off the raised profile at (" << v.x << ", " << v.y << ") mm\n"
                    << dump(cuts);
            }
        }
        for (const Segment& sg : c.undercut ? std::vector<Segment>{} : outline) {
            ASSERT_TRUE(onpath.near(sg.a, 0.003))
                << "profile left uncut at (" << sg.a.x << ", " << sg.a.y << ") mm";
        }
    }
    // The rapids of the roughing: the export's moves up to the first finishing pass, one for
    // the first object and one for every gap longer than the bridged one.
    int roughingrapids = 1;
    for (int32_t k = 1; k + 1 < passes[roughing].first; ++k) {
        const ObjectRecord &was = RoutObjectArray[k - 1], &next = RoutObjectArray[k];
        roughingrapids += std::hypot(double(next.x1) - was.x2, double(next.y1) - was.y2) >
                                  LatheBridgedGap(f().holdzdistance)
                              ? 1
                              : 0;
    }

    gcodecheck::Rs274Run run;
    ASSERT_NO_FATAL_FAILURE(exportChecked(stem, profile, c.inches, run));
    if (gcodecheck::rs274Program().empty()) {
        return;
    }
    // The stock stands whole over the part until the roughing is done.
    gcodecheck::Rs274Run rough = run;
    rough.calls.clear();
    for (const gcodecheck::Canon& m : run.calls) {
        roughingrapids -= m.name == "STRAIGHT_TRAVERSE" ? 1 : 0;
        if (roughingrapids < 0) {
            break;
        }
        rough.calls.push_back(m);
    }
    std::string where;
    EXPECT_EQ(rapidSamplesInStock(rough, profilecheck::profileOf(profile), c.inches ? 0.0036 : 0.0,
                                  where),
              0)
        << "rapid samples in the stock, first: " << where;
}

TEST_F(RevolutionProfiles, TurnedProfilesFinishAtTheAllowanceOutOfThePartRapidOverTheStock) {
    // Generated turned profiles picked at either end, in millimetres and inches, roughed and
    // finished and exported for the lathe: rs274 accepts the file and it follows its script; no
    // cut enters the part and no rapid the uncut stock; no roughing cut enters the profile raised
    // by the whole finishing allowance; every finishing pass lies on the profile raised by the
    // allowance still left after it (on the drawn profile for the last) and, where the profile
    // never runs back under itself, covers it from end to end.
    std::mt19937 rng(7107);
    const TurnCase cases[] = {
        {false, false, false, 0.33, 0.3, 0.05, 3.0}, {true, true, false, 0.41, 0.0, 0.1, 2.0},
        {false, true, false, 0.27, 5.0, 0.03, 2.5},  {true, false, false, 0.45, 0.3, 0.2, 1.0},
        {false, true, false, 0.52, 0.1, 0.07, 4.0},  {true, false, false, 0.29, 1.0, 0.04, 3.0},
        {false, false, true, 0.37, 0.3, 0.05, 2.0},  {true, true, true, 0.31, 0.3, 0.1, 3.0},
        {false, true, true, 0.43, 0.0, 0.06, 2.5},   {true, false, true, 0.39, 2.0, 0.05, 1.0},
    };
    const std::string dir = vcltest::tempDir();
    for (size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        const std::vector<ObjectRecord> profile = turnedProfile(rng, c.undercut);
        SCOPED_TRACE("profile " + std::to_string(n) + (c.inches ? " in inches" : " in mm") +
                     (c.fromleast ? ", from the least x" : ", from the greatest x") + ", rough " +
                     std::to_string(c.rough) + " clear " + std::to_string(c.clear) + " finish " +
                     std::to_string(c.finish) + " x " + std::to_string(c.count) + "\n" +
                     dump(profile));
        ASSERT_NO_FATAL_FAILURE(turnChecked(profile, c, dir + "/turned" + std::to_string(n)));
    }
    f().metricfunc(&f());
    SKIP_WITHOUT_RS274();
}

TEST_F(RevolutionProfiles, CurvesOfFinePiecesAreRoughedAndFinishedToTheirEnd) {
    // A flat, a rounded shoulder and an elliptic step, each curve drawn as chords shorter than
    // the join tolerance (a quarter degree apart, as a drawing imported with fine chords has
    // them), with flats between and after them, drawn from the greater x. Picked at either end,
    // roughed, finished and exported for the lathe, the whole profile is cut (the checks of the
    // turned profiles).
    std::vector<ObjectRecord> profile;
    TPoint at{150000, 30000};
    auto to = [&](TPoint next) {
        profile.push_back(lineOf(at, next));
        at = next;
    };
    // A quarter turn about (cx, cy) with half axes ax, by from angle `from` (degrees) on.
    auto quarter = [&](double cx, double cy, double ax, double by, double from, double turn) {
        for (int k = 1; k <= 360; ++k) {
            const double t = (from + turn * k / 360.0) * 3.14159265359 / 180.0;
            to({int32_t(std::lround(cx + ax * std::cos(t))),
                int32_t(std::lround(cy + by * std::sin(t)))});
        }
    };
    to({110000, 30000});
    quarter(110000, 24000, 6000, 6000, 90.0, 90.0); // down to (104000, 24000)
    to({104000, 18000});
    to({60000, 18000});
    quarter(60000, 8000, 12000, 10000, 90.0, 90.0); // down to (48000, 8000)
    to({40000, 8000});
    const TurnCase cases[] = {
        {true, true, false, 0.41, 0.3, 0.05, 2.0},
        {false, false, false, 0.37, 0.0, 0.1, 1.0},
    };
    const std::string dir = vcltest::tempDir();
    for (size_t n = 0; n < std::size(cases); ++n) {
        const TurnCase& c = cases[n];
        SCOPED_TRACE(std::string(c.inches ? "in inches" : "in mm") +
                     (c.fromleast ? ", from the least x" : ", from the greatest x"));
        ASSERT_NO_FATAL_FAILURE(turnChecked(profile, c, dir + "/fine" + std::to_string(n)));
    }
    f().metricfunc(&f());
    SKIP_WITHOUT_RS274();
}

TEST_F(RevolutionProfiles, CurvedProfilesFinishAtTheAllowanceOutOfThePartRapidOverTheStock) {
    // The same runs over profiles of arcs at any slope and bow, parabolas plain and turned and
    // half ellipses of short lines.
    std::mt19937 rng(4132);
    const TurnCase cases[] = {
        {false, false, false, 0.33, 0.3, 0.05, 3.0},
        {true, true, false, 0.41, 0.0, 0.1, 2.0},
        {false, true, false, 0.27, 5.0, 0.03, 2.5},
        {true, false, false, 0.35, 2.0, 0.3, 0.7},
    };
    const std::string dir = vcltest::tempDir();
    for (size_t n = 0; n < std::size(cases); ++n) {
        const TurnCase& c = cases[n];
        const std::vector<ObjectRecord> profile = curvedProfile(rng, f().arcpointtolerance);
        SCOPED_TRACE("profile " + std::to_string(n) + (c.inches ? " in inches" : " in mm") +
                     (c.fromleast ? ", from the least x" : ", from the greatest x") + ", rough " +
                     std::to_string(c.rough) + " clear " + std::to_string(c.clear) + " finish " +
                     std::to_string(c.finish) + " x " + std::to_string(c.count) + "\n" +
                     dump(profile));
        ASSERT_NO_FATAL_FAILURE(turnChecked(profile, c, dir + "/curved" + std::to_string(n)));
    }
    f().metricfunc(&f());
    SKIP_WITHOUT_RS274();
}

TEST_F(RevolutionProfiles, AJobFarFromTheOriginExportsOutOfThePartAndAlikeAfterSaveAndOpen) {
    // A profile of an end face, a rounded shoulder, a flat, a parabola and a face to the other
    // end, drawn far from the origin either way and clicked through a view placed there, roughed
    // and finished, in millimetres and inches, from either end. Its lathe export is accepted by
    // rs274, follows its script, never enters the part and rapids only over the stock; saved and
    // opened again, the drawing and the rout sequence are the same and so is every byte of the
    // export.
    const struct {
        int32_t dx, dy;
        bool inches, fromleast;
    } cases[] = {
        {100000000, 50000000, false, false},
        {-500000000, -300000000, true, true},
    };
    const std::string dir = vcltest::tempDir();
    for (size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE("moved by " + std::to_string(c.dx) + ", " + std::to_string(c.dy) +
                     (c.inches ? " in inches" : " in mm") +
                     (c.fromleast ? ", from the least x" : ", from the greatest x"));
        auto at = [&c](int32_t x, int32_t y) { return TPoint{x + c.dx, y + c.dy}; };
        std::vector<ObjectRecord> profile =
            chainOf({at(150000, 10000), at(150000, 30000), at(100000, 30000)});
        profile.push_back(arcOf(100000 + c.dx, 20000 + c.dy, 10000, 90 * Deg, 180 * Deg));
        for (const ObjectRecord& o : chainOf({at(90000, 20000), at(70000, 20000)})) {
            profile.push_back(o);
        }
        TPoint ends[2];
        profile.push_back(
            parabolaOf(at(50000, 26000), at(60000, 21000), at(70000, 20000), 0, {}, ends));
        for (const ObjectRecord& o :
             chainOf({at(50000, 26000), at(40000, 26000), at(40000, 5000)})) {
            profile.push_back(o);
        }
        c.inches ? f().imperialfunc(&f()) : f().metricfunc(&f());
        armOn(profile, 0.37, 0.05, 3.0);
        // The view with the clicked end at pixel (400, 300).
        const TPoint end = c.fromleast ? at(40000, 5000) : at(150000, 10000);
        const double ux = end.x / unitconv.pixtomach, uy = end.y / unitconv.pixtomach;
        setView(1.0, std::floor(ux) - 400, std::floor(uy) - 300, 0, 0);
        click(400 + int(std::lround(ux - std::floor(ux))),
              300 + int(std::lround(uy - std::floor(uy))));
        ASSERT_GT(f().tracecnt, 0);
        for (size_t i = 0; i < profile.size(); ++i) {
            EXPECT_TRUE(ObjectArray[i] == profile[i]) << "the profile as drawn, object " << i;
        }

        const std::string stem = dir + "/far" + std::to_string(n);
        gcodecheck::Rs274Run run;
        ASSERT_NO_FATAL_FAILURE(exportChecked(stem + "-made", profile, c.inches, run));
        const std::vector<ObjectRecord> objects(ObjectArray, ObjectArray + f().objnum);
        const std::vector<ObjectRecord> routs(RoutObjectArray, RoutObjectArray + f().tracecnt);
        vcltest::seam().QueueFile(stem + ".cad");
        f().FileSaveAsClickEvent(&f());
        vcltest::seam().QueueFile(stem + ".cad");
        f().Open1Click(&f());
        ASSERT_EQ(f().objnum, int32_t(objects.size()));
        ASSERT_EQ(f().tracecnt, int32_t(routs.size()));
        for (int32_t k = 0; k < f().objnum; ++k) {
            ASSERT_TRUE(ObjectArray[k] == objects[size_t(k)]) << "object " << k;
        }
        for (int32_t k = 0; k < f().tracecnt; ++k) {
            ASSERT_TRUE(RoutObjectArray[k] == routs[size_t(k)]) << "rout object " << k;
        }
        std::vector<std::string> lines;
        ASSERT_NO_FATAL_FAILURE(exportRun(stem + "-opened", lines));
        for (const char* kind : {".rs", ".nc"}) {
            EXPECT_TRUE(gcodecheck::readAll(stem + "-made" + kind) ==
                        gcodecheck::readAll(stem + "-opened" + kind))
                << kind << " differs after Save and Open";
        }
    }
    f().metricfunc(&f());
    SKIP_WITHOUT_RS274();
}

} // namespace
