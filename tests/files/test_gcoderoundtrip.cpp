// The G-code import against the exports: a routed drawing (lines, arcs both ways, a parabola,
// drill points, several depth levels) exported by Machine > Export over a matrix of G-code
// settings and read back by the scanner gives its cuts back in order and direction, with the
// depth of the deepest pass and a point at every plunge; the lathe export read back with the
// lathe features on gives the same geometry. LinuxCNC's rs274 reads the same files (and
// hand-written ones) and its feed moves agree with the imported rout objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <map>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/routscript.h"
#include "files/gcodeimport.h"
#include "files/gcodereport.h"
#include "files/gcodescan.h"
#include "files/projectcommands.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "settings/C_select.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/model/documentfixture.h"
#include "tests/support/vcltest.h"

namespace {

constexpr double UnitsPerCm = 5669.29133858;
constexpr double DegreesToRadians = 3.14159265358979 / 180.0;

// ---- the drawing

ObjectRecord lineRecord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double depth) {
    ObjectRecord r = modeltest::lineRecord(x1, y1, x2, y2);
    r.depth = depth;
    return r;
}

// An arc about (cx, cy) from `start` to the end angle (degrees), cut counter-clockwise (towards
// increasing angles) or clockwise, as the rout sequence holds it.
ObjectRecord arcRecord(int32_t cx, int32_t cy, int32_t sx, int32_t sy, double enddegrees, bool ccw,
                       double depth) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = cx, r.y3 = cy;
    const double radius = std::hypot(double(sx - cx), double(sy - cy));
    r.radius = RoundHalfAway(radius);
    double startdegrees = std::atan2(double(sy - cy), double(sx - cx)) / DegreesToRadians;
    if (ccw && enddegrees <= startdegrees) {
        startdegrees -= 360.0;
    } else if (!ccw && enddegrees >= startdegrees) {
        startdegrees += 360.0;
    }
    r.x1 = sx, r.y1 = sy;
    r.x2 = RoundHalfAway(cx + r.radius * std::cos(enddegrees * DegreesToRadians));
    r.y2 = RoundHalfAway(cy + r.radius * std::sin(enddegrees * DegreesToRadians));
    r.angle1 = RoundHalfAway(startdegrees * 3600.0);
    r.angle2 = RoundHalfAway(enddegrees * 3600.0);
    r.depth = depth;
    return r;
}

ObjectRecord parabolaRecord(int32_t x1, int32_t y1, int32_t xm, int32_t ym, int32_t x2, int32_t y2,
                            double depth) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjSpline;
    r.x1 = x1, r.y1 = y1, r.x3 = xm, r.y3 = ym, r.x2 = x2, r.y2 = y2;
    r.depth = depth;
    return r;
}

ObjectRecord pointRecord(int32_t x, int32_t y, double depth) {
    ObjectRecord r = modeltest::pointRecord(x, y);
    r.depth = depth;
    return r;
}

// A closed contour 0.8 cm deep of lines and quarter arcs both ways (two passes of 0.4 cm); an open
// one 1.0 cm deep with arcs at odd angles and a parabola (three passes); two drill points; a
// shallow line.
std::vector<ObjectRecord> routedDrawing() {
    const int32_t a0 = 10000;
    const ObjectRecord arcb1 = arcRecord(50000, 15000, 45000, 12000, 30.0, true, 1.0);
    const ObjectRecord parabola = parabolaRecord(
        arcb1.x2, arcb1.y2, arcb1.x2 + 2000, arcb1.y2 + 1000, arcb1.x2 + 4050, arcb1.y2 - 300, 1.0);
    const ObjectRecord arcb2 = arcRecord(parabola.x2 + 2950, parabola.y2 - 1916, parabola.x2,
                                         parabola.y2, 60.0, false, 1.0);
    return {
        lineRecord(a0, a0, 20000, a0, 0.8),
        arcRecord(20000, 15000, 20000, a0, 0.0, true, 0.8),
        lineRecord(25000, 15000, 25000, 25000, 0.8),
        arcRecord(30000, 25000, 25000, 25000, 90.0, false, 0.8),
        lineRecord(30000, 30000, a0, 30000, 0.8),
        lineRecord(a0, 30000, a0, a0, 0.8),
        lineRecord(40000, a0, 45000, 12000, 1.0),
        arcb1,
        parabola,
        arcb2,
        lineRecord(arcb2.x2, arcb2.y2, arcb2.x2 + 6000, arcb2.y2, 1.0),
        pointRecord(20000, 40000, 0.6),
        pointRecord(30000, 40000, 0.3),
        lineRecord(40000, 40000, 50000, 40000, 0.2),
    };
}

// ---- what the records mean: the elements the import should make of them

enum class Kind { Line, Arc, Point };

struct Element {
    Kind kind = Kind::Point;
    double x1 = 0, y1 = 0; // start, in the record frame
    double dx = 0, dy = 0; // displacement to the end
    double cx = 0, cy = 0; // arc centre from the start
    double radius = 0;
    bool ccw = true;
    int32_t depth = 0; // machine units below the surface (milling)
    const RoutRecord* parabola = nullptr;
};

// The parabola through a parabola record's three points, by Lagrange's form.
double parabolaAt(const RoutRecord& r, double x) {
    const double x1 = r.first, y1 = r.second, xm = r.args[0], ym = r.args[1];
    const double xe = r.args[2], ye = r.args[3];
    return y1 * (x - xm) * (x - xe) / ((x1 - xm) * (x1 - xe)) +
           ym * (x - x1) * (x - xe) / ((xm - x1) * (xm - xe)) +
           ye * (x - x1) * (x - xm) / ((xe - x1) * (xe - xm));
}

// Walks the records as a machine would: a move goes to its point (in lathe mode a rapid makes a
// point), a cut at another depth than the tool's first plunges (a point, milling), a straight
// cut makes a line (a zero one a point in lathe mode, nothing in milling), an arc an arc, a
// parabola its straight steps. Milling drops an element equal to an earlier one and keeps the
// deeper depth.
std::vector<Element> expectedElements(const std::vector<RoutRecord>& records, bool lathe) {
    std::vector<Element> out;
    std::map<std::tuple<int, long, long, long, long, long, long, bool>, std::size_t> seen;
    double x = 0, y = 0;
    int32_t depth = 0;
    auto add = [&](Element e) {
        if (!lathe) {
            const auto key =
                std::make_tuple(int(e.kind), std::lround(e.x1), std::lround(e.y1),
                                std::lround(e.x1 + e.dx), std::lround(e.y1 + e.dy),
                                std::lround(e.cx), std::lround(e.cy), e.kind == Kind::Arc && e.ccw);
            const auto found = seen.find(key);
            if (found != seen.end()) {
                Element& earlier = out[found->second];
                earlier.depth = std::max(earlier.depth, e.depth);
                return;
            }
            seen[key] = out.size();
        }
        out.push_back(e);
    };
    auto point = [&] {
        Element e;
        e.x1 = x, e.y1 = y, e.depth = depth;
        add(e);
    };
    for (const RoutRecord& r : records) {
        if (r.kind == RoutKind::Move) {
            x = r.first, y = r.second, depth = 0;
            if (lathe) {
                point();
            }
            continue;
        }
        if (r.kind == RoutKind::Arc && r.args[1] == r.args[2]) {
            continue; // sweeps nothing: no move
        }
        if (!lathe && r.depth != depth) {
            depth = r.depth;
            point();
        }
        Element e;
        e.kind = Kind::Line;
        e.x1 = x, e.y1 = y, e.depth = depth;
        switch (r.kind) {
        case RoutKind::Straight:
            if (r.first == 0 && r.second == 0) {
                if (lathe) {
                    point();
                }
                continue;
            }
            e.dx = r.first, e.dy = r.second;
            break;
        case RoutKind::Arc: {
            const double end = r.args[2] / 3600.0 * DegreesToRadians;
            e.kind = Kind::Arc;
            e.cx = -r.first, e.cy = -r.second;
            e.radius = r.args[0];
            e.ccw = r.args[2] > r.args[1];
            e.dx = r.args[0] * std::cos(end) - r.first;
            e.dy = r.args[0] * std::sin(end) - r.second;
            break;
        }
        default: { // a plain parabola: its first point, every 100 units of x, its last point
            if (lathe) {
                point(); // the step to the first point moves nothing
            }
            e.parabola = &r;
            double px = r.first, py = r.second;
            const double step = r.args[0] >= r.first ? 100.0 : -100.0;
            for (double sx = r.first + step; step > 0 ? sx < r.args[2] : sx > r.args[2];
                 sx += step) {
                Element s = e;
                s.x1 = x, s.y1 = y, s.dx = sx - px, s.dy = parabolaAt(r, sx) - py;
                add(s);
                x += s.dx, y += s.dy, px = sx, py = parabolaAt(r, sx);
            }
            e.x1 = x, e.y1 = y, e.dx = r.args[2] - px, e.dy = r.args[3] - py;
            break;
        }
        }
        add(e);
        x += e.dx, y += e.dy;
    }
    return out;
}

// Compares the imported rout objects with the expected elements: kinds in order, each
// displacement, arc centre from its start and radius within 2 machine units, the direction of
// cutting, milling depths within 0.0001 cm, and every parabola step's end within one unit of
// the curve (placed where the import started the parabola).
testing::AssertionResult sameCuts(const GCodeScanResult& scan, const std::vector<Element>& expected,
                                  bool lathe) {
    const std::vector<ObjectRecord>& routs = scan.project.routs;
    if (routs.size() != expected.size()) {
        return testing::AssertionFailure()
               << routs.size() << " rout objects for " << expected.size() << " elements";
    }
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 2.0; };
    double offx = 0, offy = 0; // where the import placed the parabola being compared
    const RoutRecord* parabola = nullptr;
    for (std::size_t k = 0; k < routs.size(); ++k) {
        const ObjectRecord& r = routs[k];
        const Element& e = expected[k];
        const int32_t type = e.kind == Kind::Line  ? ObjLine
                             : e.kind == Kind::Arc ? ObjCircle
                                                   : ObjPoint;
        auto fail = [&] { return testing::AssertionFailure() << "element " << k << ": "; };
        if (r.objtype != type) {
            return fail() << "type " << r.objtype << " where " << type << " was cut";
        }
        const double dx = r.x2 - r.x1, dy = r.y2 - r.y1;
        if (!near(dx, e.dx) || !near(dy, e.dy)) {
            return fail() << "displacement " << dx << ", " << dy << " for " << e.dx << ", " << e.dy;
        }
        if (e.kind == Kind::Arc) {
            const bool ccw = r.angle2 > r.angle1;
            if (ccw != e.ccw || !near(r.x3 - r.x1, e.cx) || !near(r.y3 - r.y1, e.cy) ||
                !near(r.radius, e.radius)) {
                return fail() << "arc centre " << r.x3 - r.x1 << ", " << r.y3 - r.y1 << " radius "
                              << r.radius << (ccw ? " ccw" : " cw") << " for " << e.cx << ", "
                              << e.cy << " radius " << e.radius << (e.ccw ? " ccw" : " cw");
            }
        }
        if (!lathe && std::fabs(r.depth - e.depth / UnitsPerCm) > 0.0001) {
            return fail() << "depth " << r.depth << " cm for " << e.depth << " units";
        }
        if (e.parabola != nullptr) {
            if (e.parabola != parabola) {
                parabola = e.parabola;
                offx = r.x1 - e.parabola->first, offy = r.y1 - e.parabola->second;
            }
            const double px = r.x2 - offx, py = r.y2 - offy;
            if (std::fabs(py - parabolaAt(*parabola, px)) > 1.0) {
                return fail() << "parabola step ends " << py - parabolaAt(*parabola, px)
                              << " units off the curve";
            }
        }
    }
    return testing::AssertionSuccess();
}

struct MatrixRow {
    const char* name;
    bool metric;
    int32_t shortwords;
    bool linenumbers;
    int32_t feeds; // 0 none, 1 on their own line, 2 on the motion's line
    int32_t g61g64;
    int32_t zsurface;
    int32_t firstroutlocation;
};

const MatrixRow Matrix[] = {
    {"G21 long words, numbers, no feeds, G61/G64, Z0 at the clearance", true, 0, true, 0, 1, 0, 3},
    {"G20 short words, feeds on their own line, Z0 at the surface, home", false, 1, false, 1, 0, 1,
     1},
    {"G21 short words, numbers, feeds on the line, G61/G64, Z0 at the surface", true, 1, true, 2, 1,
     1, 3},
    {"G20 long words, numbers, feeds on the line, Z0 at the clearance, home", false, 0, true, 2, 0,
     0, 1},
    {"G21 long words, feeds on their own line, G61/G64, home", true, 0, false, 1, 1, 0, 1},
    {"G20 short words, numbers, G61/G64, Z0 at the surface", false, 1, true, 0, 1, 1, 3},
};

// Both exports in both units.
const struct ExportKind {
    const char* name;
    bool lathe;
    bool metric;
} ExportKinds[] = {
    {"milling, mm", false, true},
    {"milling, inches", false, false},
    {"lathe, mm", true, true},
    {"lathe, inches", true, false},
};

class GCodeRoundTrip : public modeltest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        refocusmain = false;
        designattr.materialcode = 1; // plastic: 0.4 cm per pass
        designattr.thickness = 3.0;
        f().materialsinglecut[0] = 0.4;
        f().depthofcutfinish = 5.0; // no finishing pass
        f().holdzdistance = -1.0;   // no gap bridged
        f().clearance = 0.5;
        routAsCut(routedDrawing());
    }

    void TearDown() override {
        unitconv.metric = true;
        unitconv.imperial = false;
        lathemode = true;
        DocumentTest::TearDown();
    }

    static vcl::TestSeam& seam() { return vcltest::seam(); }

    void apply(const MatrixRow& row) {
        unitconv.metric = row.metric;
        unitconv.imperial = !row.metric;
        f().shortgwords = row.shortwords;
        f().issuelinenumbers = row.linenumbers;
        f().issuefeedrate = row.feeds != 0 ? 1 : 0;
        f().feedsameline = row.feeds == 2;
        f().rapidrate = 500.0, f().cuttingrate = 120.0, f().downcutrate = 40.0;
        f().issueg61g64 = row.g61g64;
        f().zoriginsurface = row.zsurface;
        f().firstroutlocation = row.firstroutlocation;
    }

    // Machine > Export (milling or lathe) into "rt.rs" and "rt.nc"; the script's records.
    static std::vector<RoutRecord> exportJob(bool lathe) {
        std::remove("rt.rs");
        std::remove("rt.nc");
        seam().QueueBox(IDOK);
        seam().QueueFile("rt.rs");
        seam().QueueFile("rt.nc");
        if (lathe) {
            f().Export2Click(f().Export2);
        } else {
            f().Export1Click(f().Export1);
        }
        EXPECT_EQ(seam().boxes.size(), 1u) << "only the reminder";
        std::vector<std::string> lines;
        EXPECT_TRUE(ReadRoutScriptLines("rt.rs", lines));
        return ParseRoutLines(lines);
    }

    static GCodeScanResult importJob(bool lathe) {
        std::string text;
        EXPECT_TRUE(ReadGCodeFile("rt.nc", text));
        GCodeScanSettings settings;
        settings.lathemode = lathe;
        return ScanGCode(text, settings);
    }
};

TEST_F(GCodeRoundTrip, MillingExportsComeBackOverTheSettingsMatrix) {
    lathemode = false;
    for (const MatrixRow& row : Matrix) {
        SCOPED_TRACE(row.name);
        apply(row);
        seam() = vcl::TestSeam();
        const std::vector<RoutRecord> records = exportJob(false);
        const GCodeScanResult scan = importJob(false);
        ASSERT_TRUE(scan.ok()) << gcodeScanErrorText(scan.error) << " at line " << scan.line;
        const std::vector<Element> expected = expectedElements(records, false);
        EXPECT_TRUE(sameCuts(scan, expected, false)) << gcodecheck::readAll("rt.nc");
        // The closed contour's first line keeps the depth of its second pass.
        ASSERT_GE(scan.project.objects.size(), 2u);
        EXPECT_NEAR(scan.project.objects[1].depth, 0.8, 0.001);
    }
}

TEST_F(GCodeRoundTrip, LatheExportComesBackWithTheLatheFeaturesOn) {
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "G21" : "G20");
        apply(Matrix[metric ? 0 : 1]);
        seam() = vcl::TestSeam();
        const std::vector<RoutRecord> records = exportJob(true);
        ASSERT_FALSE(records.empty());
        const GCodeScanResult scan = importJob(true);
        ASSERT_TRUE(scan.ok()) << gcodeScanErrorText(scan.error) << " at line " << scan.line;
        EXPECT_TRUE(sameCuts(scan, expectedElements(records, true), true))
            << gcodecheck::readAll("rt.nc");
    }
}

// The ends of the feeds rs274 runs in `file`, as machine (X, Y, Z), passing over moves across
// the plane shorter than `join` (a plunge, or the step of a unit that joins an arc to its stored
// end); a lathe file runs in the X-Z plane.
std::vector<std::array<double, 3>> feedEnds(const std::string& file, bool lathe, double join) {
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(file);
    EXPECT_TRUE(run.accepted) << run.errors;
    std::vector<std::array<double, 3>> ends;
    std::array<double, 3> at{0, 0, 0};
    for (const gcodecheck::Canon& c : run.calls) {
        std::array<double, 3> p{};
        if (c.name == "STRAIGHT_FEED" || c.name == "STRAIGHT_TRAVERSE") {
            p = {c.num(0), c.num(1), c.num(2)};
        } else if (c.name == "ARC_FEED") { // the plane's two ends, then the axis across it
            p = lathe ? std::array<double, 3>{c.num(1), c.num(5), c.num(0)}
                      : std::array<double, 3>{c.num(0), c.num(1), c.num(5)};
        } else {
            continue;
        }
        const double across =
            lathe ? std::hypot(p[0] - at[0], p[2] - at[2]) : std::hypot(p[0] - at[0], p[1] - at[1]);
        if (c.name != "STRAIGHT_TRAVERSE" && across > join) {
            ends.push_back(p);
        }
        at = p;
    }
    return ends;
}

// The largest distance, per axis, from a feed end of either list to the nearest of the other.
double apart(const std::vector<std::array<double, 3>>& a,
             const std::vector<std::array<double, 3>>& b) {
    const auto nearest = [](const std::array<double, 3>& p,
                            const std::vector<std::array<double, 3>>& in) {
        double best = 1e300;
        for (const std::array<double, 3>& q : in) {
            best = std::min(best, std::max({std::fabs(p[0] - q[0]), std::fabs(p[1] - q[1]),
                                            std::fabs(p[2] - q[2])}));
        }
        return best;
    };
    double worst = 0;
    for (const auto& p : a) {
        worst = std::max(worst, nearest(p, b));
    }
    for (const auto& q : b) {
        worst = std::max(worst, nearest(q, a));
    }
    return worst;
}

// With X and Y exchanged the exports write the drawing's x as the machine's Y (on the lathe as
// its X) and turn G2 into G3; File > Import G-Code, under the same setting, read such a file as if
// they were not, so the part came back turned over about x = y with its arcs the other way, and
// its export cut the part mirrored (seeded chains 0.2 to 1.5 m off). Both exports in both units,
// imported by the menu with the axes still exchanged: the drawing's own cuts come back, and the
// import exported again runs in rs274 through the same feed ends as the first file.
TEST_F(GCodeRoundTrip, FilesWrittenWithTheAxesExchangedComeBackAsDrawn) {
    SKIP_WITHOUT_RS274();
    for (const ExportKind& kind : ExportKinds) {
        SCOPED_TRACE(kind.name);
        f().varinitnewcadobjects();
        routAsCut(routedDrawing());
        lathemode = kind.lathe;
        apply(Matrix[kind.metric ? 2 : 1]); // feed words on
        f().invertxy = 1;
        seam() = vcl::TestSeam();
        const std::vector<RoutRecord> records = exportJob(kind.lathe);
        std::remove("first.nc");
        ASSERT_EQ(std::rename("rt.nc", "first.nc"), 0);

        f().varinitnewcadobjects();
        TakeSavedCopies(f()); // nothing to save first
        seam() = vcl::TestSeam();
        seam().QueueFile("first.nc");
        seam().QueueBox(IDNO); // no report
        seam().QueueBox(IDNO); // no origin offset
        f().ImportGCode1->Click();
        GCodeScanResult imported;
        imported.project.routs.assign(RoutObjectArray, RoutObjectArray + f().tracecnt);
        EXPECT_TRUE(sameCuts(imported, expectedElements(records, kind.lathe), kind.lathe));
        // The report still names each block by its own word: a G2 block is "ARC CW".
        std::string text;
        ASSERT_TRUE(ReadGCodeFile("first.nc", text));
        const GCodeScanResult scan = ScanGCode(text, GCodeScanSettingsOf(f()));
        GCodeLineCursor cursor(text);
        std::size_t index = 0, arcs = 0;
        for (std::string_view line; cursor.next(line); ++index) {
            const std::string mark = GCodeReportMark(scan.marks.at(index));
            const bool g2 = line.find("G02") != line.npos || line.find("G2 ") != line.npos;
            const bool g3 = line.find("G03") != line.npos || line.find("G3 ") != line.npos;
            if (g2 || g3) {
                ++arcs;
                EXPECT_TRUE(mark == (g2 ? "ARC CW  " : "ARC CCW ") ||
                            mark == (g2 ? "****ACW " : "***ACCW "))
                    << mark << std::string(line);
            }
        }
        EXPECT_GT(arcs, 0u);

        seam() = vcl::TestSeam();
        exportJob(kind.lathe);
        const std::string first =
            kind.lathe ? gcodecheck::latheCopy("first.nc", true) : std::string("first.nc");
        const std::string again =
            kind.lathe ? gcodecheck::latheCopy("rt.nc", true) : std::string("rt.nc");
        // rs274 prints four decimals: 0.0001 in is 1.44 units.
        const double unit = kind.metric ? 10.0 / UnitsPerCm : 1.0 / 14400.0;
        const auto cut = feedEnds(first, kind.lathe, 2.5 * unit);
        const auto recut = feedEnds(again, kind.lathe, 2.5 * unit);
        ASSERT_FALSE(cut.empty());
        EXPECT_LE(apart(cut, recut), kind.metric ? 2.5 * unit + 0.0001 : 0.0002);
    }
    f().invertxy = 0;
}

// A polyline of three thousand short lines (0.1 to 7 mm) with a quarter turn every fifty, cut in
// one pass: both exports write every step incrementally, and the import adds up all of them,
// yet lands on the drawing's own whole units at every point. (In inches the six decimals of
// each word leave the machine itself up to a third of a unit off the drawing along this chain.)
TEST_F(GCodeRoundTrip, ALongChainOfShortIncrementalStepsComesBackOnItsPoints) {
    std::mt19937 rng(6130);
    std::uniform_int_distribution<int32_t> step(-400, 400);
    std::vector<ObjectRecord> chain;
    int32_t x = 20000, y = 20000;
    for (int k = 0; k < 3000; ++k) {
        if (k % 50 == 49) {
            // From the circle's left end clockwise to its top: both ends on whole units.
            const int32_t radius = 300 + 10 * (k % 7);
            chain.push_back(arcRecord(x + radius, y, x, y, 90.0, false, 0.2));
        } else {
            int32_t dx = 0, dy = 0;
            while (std::abs(dx) + std::abs(dy) < 57) {
                dx = step(rng), dy = step(rng);
            }
            chain.push_back(lineRecord(x, y, x + dx, y + dy, 0.2));
        }
        x = chain.back().x2, y = chain.back().y2;
    }
    for (const ExportKind& c : ExportKinds) {
        SCOPED_TRACE(c.name);
        f().varinitnewcadobjects();
        lathemode = c.lathe;
        routAsCut(chain);
        apply(Matrix[c.metric ? 0 : 5]); // the start where the drawing has it
        seam() = vcl::TestSeam();
        exportJob(c.lathe);
        const GCodeScanResult scan = importJob(c.lathe);
        ASSERT_TRUE(scan.ok()) << gcodeScanErrorText(scan.error) << " at line " << scan.line;
        // The plunge (milling) or the rapid (lathe) to the start makes a point first.
        const std::vector<ObjectRecord>& routs = scan.project.routs;
        ASSERT_EQ(routs.size(), chain.size() + 1);
        EXPECT_EQ(routs[0].objtype, ObjPoint);
        EXPECT_EQ(std::make_pair(routs[0].x1, routs[0].y1), std::make_pair(20000, 20000));
        int wrong = 0;
        for (std::size_t k = 0; k < chain.size(); ++k) {
            const ObjectRecord& made = routs[k + 1];
            const ObjectRecord& cut = chain[k];
            const bool same = made.objtype == cut.objtype && made.x1 == cut.x1 &&
                              made.y1 == cut.y1 && made.x2 == cut.x2 && made.y2 == cut.y2 &&
                              made.x3 == cut.x3 && made.y3 == cut.y3;
            if (!same && ++wrong <= 5) {
                ADD_FAILURE() << "element " << k << ": " << made.x1 << " " << made.y1 << " "
                              << made.x2 << " " << made.y2 << " for " << cut.x1 << " " << cut.y1
                              << " " << cut.x2 << " " << cut.y2;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A parabola 19 cm long (a thousand steps of 100 units) and the line back to its start, milled
// twenty levels deep (0.05 cm a pass) or turned once, in mm and inches. A machine unit is a
// repeating decimal of an inch, and steps printed one by one to six decimals all round the same
// way (each step of 100 units, 0.0069444 in, printed as 0.006944): the machine, and the import
// that adds up the words as it does, ended each level 7 units short of the start. Every closing
// line must run from the parabola's last point to its first, on the drawing's own units, and
// every step end within a unit of the drawn curve.
TEST_F(GCodeRoundTrip, ALongParabolaComesBackOnTheDrawingsPoints) {
    const double a = 2900.0 / (53800.0 * 53800.0);
    auto curve = [a](double x) { return 20000.0 + a * (x - 20000.0) * (x - 127600.0); };
    for (const ExportKind& c : ExportKinds) {
        SCOPED_TRACE(c.name);
        f().varinitnewcadobjects();
        lathemode = c.lathe;
        designattr.materialcode = 1;
        f().materialsinglecut[0] = 0.05;
        f().depthofcutfinish = 5.0;
        route(add(parabolaRecord(20000, 20000, 73800, 17100, 127600, 20000, 1.0)));
        route(add(lineRecord(127600, 20000, 20000, 20000, 1.0)));
        apply(Matrix[c.metric ? 0 : 5]); // the drawing's own coordinates
        seam() = vcl::TestSeam();
        exportJob(c.lathe);
        const GCodeScanResult scan = importJob(c.lathe);
        ASSERT_TRUE(scan.ok()) << gcodeScanErrorText(scan.error) << " at line " << scan.line;
        int closing = 0, wrong = 0;
        for (const ObjectRecord& r : scan.project.routs) {
            if (r.objtype != ObjLine) {
                continue;
            }
            bool sound = false;
            if (std::abs(r.x2 - r.x1) > 50000) {
                ++closing;
                sound = r.x1 == 127600 && r.y1 == 20000 && r.x2 == 20000 && r.y2 == 20000;
            } else {
                sound = r.x2 >= 20000 && r.x2 <= 127600 && std::fabs(r.y2 - curve(r.x2)) <= 1.0;
            }
            if (!sound && ++wrong <= 5) {
                ADD_FAILURE() << "line " << r.x1 << " " << r.y1 << " " << r.x2 << " " << r.y2;
            }
        }
        EXPECT_GE(closing, 1);
        EXPECT_EQ(wrong, 0);
    }
}

// A closed chain of a line, two arcs ending at odd angles (one stored a few units off its angle's
// point) and a line back, cut in one level and in three: the levels lie on one another, so the
// import of the deeper job makes the same objects as the shallow one (each level some units
// beside the one before would make new ones).
TEST_F(GCodeRoundTrip, AClosedChainWithArcsCutInLevelsComesBackAsOneSetOfObjects) {
    const auto chainOf = [](double depth) {
        const int32_t x0 = 20000, y0 = 20000;
        const ObjectRecord first = lineRecord(x0, y0, 30000, y0, depth);
        // Its stored end 3 units off its angle's point, as a fillet's may be.
        ObjectRecord arc1 = arcRecord(30000, 25000, first.x2, first.y2, 77.3, true, depth);
        arc1.x2 += 3;
        const ObjectRecord arc2 =
            arcRecord(arc1.x2 - 3000, arc1.y2, arc1.x2, arc1.y2, 201.7, true, depth);
        return std::vector<ObjectRecord>{first, arc1, arc2,
                                         lineRecord(arc2.x2, arc2.y2, x0, y0, depth)};
    };
    using Shape = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>;
    const auto shapesOf = [](const GCodeScanResult& scan) {
        std::set<Shape> shapes;
        for (const ObjectRecord& r : scan.project.objects) {
            shapes.insert(Shape{r.objtype, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3});
        }
        return shapes;
    };
    lathemode = false;
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "G21" : "G20");
        std::set<Shape> shapes[2];
        std::size_t counts[2] = {0, 0};
        for (int deep = 0; deep < 2; ++deep) {
            f().varinitnewcadobjects();
            routAsCut(chainOf(deep == 1 ? 1.0 : 0.4));
            apply(Matrix[metric ? 0 : 5]);
            seam() = vcl::TestSeam();
            exportJob(false);
            const GCodeScanResult scan = importJob(false);
            ASSERT_TRUE(scan.ok()) << gcodeScanErrorText(scan.error) << " at line " << scan.line;
            shapes[deep] = shapesOf(scan);
            counts[deep] = scan.project.objects.size();
        }
        EXPECT_EQ(counts[1], counts[0]) << gcodecheck::readAll("rt.nc");
        EXPECT_EQ(shapes[1], shapes[0]);
    }
}

// Closed chains of lines and of arcs drawn through three points, as the arc command makes them
// (centre and radius rounded apart from the clicked ends, so a start may lie a unit or two off
// its circle), near the origin and metres out. The export turns each arc about its centre from
// its stored start, so the arc's words end up to a few units off the circle the I and J give:
// the import ended such an arc on that circle while the tool went on from where the words put
// it, a unit or two away, and the chain fell apart there. Read back, every cut must start where
// the one before it ends, and milled again the job must plunge once per chain, as at first.
TEST_F(GCodeRoundTrip, ChainsOfArcsThroughThreePointsComeBackAsOneChainEach) {
    std::mt19937 rng(6130);
    std::uniform_int_distribution<int32_t> step(-30000, 30000);
    const auto chainFrom = [&](int32_t x0, int32_t y0, double depth) {
        std::vector<ObjectRecord> chain;
        int32_t x = x0, y = y0;
        while (chain.size() < 24) {
            if (chain.size() % 2 == 1) {
                const int32_t ex = x + step(rng), ey = y + step(rng);
                chain.push_back(lineRecord(x, y, ex, ey, depth));
                x = ex, y = ey;
                continue;
            }
            ObjectRecord arc;
            if (!ArcThroughThreePoints(x, y, x + step(rng), y + step(rng), x + step(rng),
                                       y + step(rng), true, f().arcpointtolerance, arc)) {
                continue;
            }
            arc.depth = depth;
            if (arc.x1 != x || arc.y1 != y) {
                // Cut from the clicked start: the other way round.
                std::swap(arc.x1, arc.x2), std::swap(arc.y1, arc.y2);
                std::swap(arc.angle1, arc.angle2);
            }
            if (arc.x1 != x || arc.y1 != y) {
                continue;
            }
            chain.push_back(arc);
            x = arc.x2, y = arc.y2;
        }
        chain.push_back(lineRecord(x, y, x0, y0, depth));
        return chain;
    };
    std::vector<ObjectRecord> drawing;
    for (const auto& [x0, y0, depth] :
         {std::tuple{20000, 20000, 0.4}, {600000, 150000, 0.3}, {-2000000, 1500000, 0.2}}) {
        const std::vector<ObjectRecord> chain = chainFrom(x0, y0, depth);
        drawing.insert(drawing.end(), chain.begin(), chain.end());
    }
    const auto moves = [](const std::vector<RoutRecord>& records) {
        return std::count_if(records.begin(), records.end(),
                             [](const RoutRecord& r) { return r.kind == RoutKind::Move; });
    };
    for (const ExportKind& c : ExportKinds) {
        SCOPED_TRACE(c.name);
        f().varinitnewcadobjects();
        lathemode = c.lathe;
        routAsCut(drawing);
        apply(Matrix[c.metric ? 0 : 5]); // the drawing's own coordinates
        seam() = vcl::TestSeam();
        const std::vector<RoutRecord> first = exportJob(c.lathe);
        const GCodeScanResult scan = importJob(c.lathe);
        ASSERT_TRUE(scan.ok()) << gcodeScanErrorText(scan.error) << " at line " << scan.line;
        const std::vector<ObjectRecord>& routs = scan.project.routs;
        int apart = 0;
        for (std::size_t k = 1; k < routs.size(); ++k) {
            const ObjectRecord& a = routs[k - 1];
            const ObjectRecord& b = routs[k];
            // A chain starts with the plunge (milling) or the rapid (lathe) that makes a point.
            const bool joined = b.objtype == ObjPoint || (a.x2 == b.x1 && a.y2 == b.y1);
            if (!joined && ++apart <= 5) {
                ADD_FAILURE() << "cut " << k << " starts at " << b.x1 << " " << b.y1
                              << ", the cut before ends at " << a.x2 << " " << a.y2;
            }
        }
        EXPECT_EQ(apart, 0);
        if (!c.lathe) {
            f().varinitnewcadobjects();
            routAsCut(routs);
            seam() = vcl::TestSeam();
            EXPECT_EQ(moves(exportJob(false)), moves(first)) << gcodecheck::readAll("rt.nc");
        }
    }
}

// A routed drawing of random chains far from the origin: lines, arcs either way round (from a
// tenth of a degree to nearly a whole turn, radii from 0.1 to 4 cm), parabolas, each chain at
// its own depth, and drill points.
std::vector<ObjectRecord> randomRouting(std::mt19937& rng, int32_t originx, int32_t originy) {
    const auto between = [&rng](double a, double b) {
        return std::uniform_real_distribution<>(a, b)(rng);
    };
    const double depths[] = {0.1, 0.4, 0.5, 0.8, 1.3};
    std::vector<ObjectRecord> cuts;
    for (int chain = 0; chain < 5; ++chain) {
        const double depth = depths[rng() % 5];
        int32_t x = originx + int32_t(between(0, 300000));
        int32_t y = originy + int32_t(between(0, 300000));
        for (int k = 0; k < 8; ++k) {
            const double kind = between(0, 1);
            ObjectRecord r;
            if (kind < 0.35) {
                r = lineRecord(x, y, x + int32_t(between(-20000, 20000)),
                               y + int32_t(between(-20000, 20000)), depth);
            } else if (kind < 0.85) {
                const double radius = between(567, 22677);
                const double towards = between(-Pi, Pi);
                const int32_t cx = x + RoundHalfAway(radius * std::cos(towards));
                const int32_t cy = y + RoundHalfAway(radius * std::sin(towards));
                const double start = std::atan2(double(y - cy), double(x - cx)) / DegreesToRadians;
                const bool ccw = rng() % 2 == 0;
                const double sweep = between(0, 1) < 0.2 ? between(0.1, 2.0) : between(2.0, 359.0);
                double end = ccw ? start + sweep : start - sweep;
                end -= 360.0 * std::floor((end + 180.0) / 360.0); // within -180..180
                r = arcRecord(cx, cy, x, y, end, ccw, depth);
                if (r.angle1 == r.angle2) {
                    continue;
                }
            } else {
                const int32_t w = int32_t(between(2000, 9000));
                r = parabolaRecord(x, y, x + w / 2, y + int32_t(between(-3000, 3000)), x + w,
                                   y + int32_t(between(-3000, 3000)), depth);
            }
            cuts.push_back(r);
            x = r.x2, y = r.y2;
        }
    }
    cuts.push_back(pointRecord(originx + 1000, originy + 2000, 0.6));
    cuts.push_back(pointRecord(originx + 250000, originy + 2000, 1.3));
    return cuts;
}

// Random routed drawings 5 m to 180 m from the origin, exported by Machine > Export over the
// settings matrix (and some by the lathe export), come back from the import cut for cut: each
// displacement, arc centre, radius and direction, the deepest pass's depth, a point at every
// plunge, every parabola step on the drawn curve; where the export puts its first rout location
// at the drawing's own place, every cut starts where its record does. (The parabolas were cut
// through coefficients of x itself, which far out cancel to whole units: 9 units off their ends
// at 5 m, 250 at 18 m, and the rest of the chain shifted by as much.)
TEST_F(GCodeRoundTrip, RandomRoutingsFarFromTheOriginComeBackCutForCut) {
    lathemode = false;
    std::mt19937 rng(20261217);
    for (int k = 0; k < 18; ++k) {
        const MatrixRow& row = Matrix[k % 6];
        SCOPED_TRACE(std::string(row.name) + ", drawing " + std::to_string(k));
        f().varinitnewcadobjects();
        routAsCut(randomRouting(rng, 3000000 + int32_t(rng() % 100000000),
                                2000000 + int32_t(rng() % 100000000)));
        apply(row);
        seam() = vcl::TestSeam();
        // Two drawings in six are also turned by the lathe export, read with the lathe axes.
        if (k % 6 < 2) {
            lathemode = true;
            const std::vector<RoutRecord> turned = exportJob(true);
            const GCodeScanResult scan = importJob(true);
            lathemode = false;
            ASSERT_TRUE(scan.ok()) << gcodeScanErrorText(scan.error) << " at line " << scan.line;
            ASSERT_TRUE(sameCuts(scan, expectedElements(turned, true), true))
                << "lathe\n"
                << gcodecheck::readAll("rt.nc");
            seam() = vcl::TestSeam();
        }
        const std::vector<RoutRecord> records = exportJob(false);
        const GCodeScanResult scan = importJob(false);
        ASSERT_TRUE(scan.ok()) << gcodeScanErrorText(scan.error) << " at line " << scan.line;
        const std::vector<Element> expected = expectedElements(records, false);
        ASSERT_TRUE(sameCuts(scan, expected, false)) << gcodecheck::readAll("rt.nc");
        if (row.firstroutlocation != 3) {
            continue;
        }
        // The words are read in single precision: a place 1e8 units out (176 m) is read to
        // within about 12 units.
        for (std::size_t e = 0; e < expected.size(); ++e) {
            const ObjectRecord& r = scan.project.routs[e];
            const double near =
                2.0 + 1.2e-7 * std::max(std::fabs(expected[e].x1), std::fabs(expected[e].y1));
            ASSERT_LE(std::hypot(r.x1 - expected[e].x1, r.y1 - expected[e].y1), near)
                << "cut " << e << " starts at " << r.x1 << ", " << r.y1;
        }
    }
}

// ---- rs274

// The interpreter's feed moves in machine units, each from where the previous move ended.
struct Feed {
    Kind kind;
    double dx, dy;         // displacement
    double cx = 0, cy = 0; // arc centre from the start
    bool ccw = true;
    double depth = 0; // cm below (or above) the height of the rapids before the first feed
};

std::vector<Feed> feedsOf(const gcodecheck::Rs274Run& run, double unitspercall) {
    std::vector<Feed> feeds;
    double x = 0, y = 0, z = 0;
    double rapidz = 0, reference = 0;
    for (const gcodecheck::Canon& c : run.calls) {
        const bool straight = c.name == "STRAIGHT_FEED" || c.name == "STRAIGHT_TRAVERSE";
        if (!straight && c.name != "ARC_FEED") {
            continue;
        }
        const double nx = c.num(0) * unitspercall, ny = c.num(1) * unitspercall;
        const double nz = (straight ? c.num(2) : c.num(5)) * unitspercall;
        const std::size_t before = feeds.size();
        if (c.name == "STRAIGHT_FEED") {
            const bool xy = std::fabs(nx - x) > 0.5 || std::fabs(ny - y) > 0.5;
            if (xy || std::fabs(nz - z) > 0.5) {
                feeds.push_back({xy ? Kind::Line : Kind::Point, nx - x, ny - y});
            }
        } else if (c.name == "ARC_FEED") {
            Feed f{Kind::Arc, nx - x, ny - y};
            f.cx = c.num(2) * unitspercall - x, f.cy = c.num(3) * unitspercall - y;
            f.ccw = c.num(4) > 0;
            feeds.push_back(f);
        } else {
            rapidz = nz;
        }
        if (feeds.size() > before) {
            reference = before == 0 ? rapidz : reference;
            feeds.back().depth = std::fabs(nz - reference) / UnitsPerCm;
        }
        x = nx, y = ny, z = nz;
    }
    return feeds;
}

// Every feed move of the interpreter against the imported rout object made of it, in order.
testing::AssertionResult rs274Agrees(const std::string& file, bool metric) {
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(file);
    if (!run.accepted) {
        return testing::AssertionFailure() << "rs274 refused it: " << run.errors;
    }
    const std::vector<Feed> feeds = feedsOf(run, metric ? UnitsPerCm / 10.0 : 14400.0);
    std::string text;
    if (!ReadGCodeFile(file, text)) {
        return testing::AssertionFailure() << "cannot read " << file;
    }
    const GCodeScanResult scan = ScanGCode(text, GCodeScanSettings{});
    const std::vector<ObjectRecord>& routs = scan.project.routs;
    if (!scan.ok()) {
        return testing::AssertionFailure() << "the import refused it\n" << run.output;
    }
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 2.0; };
    const auto agrees = [&near](const Feed& f, const ObjectRecord& r) {
        const int32_t type = f.kind == Kind::Line  ? ObjLine
                             : f.kind == Kind::Arc ? ObjCircle
                                                   : ObjPoint;
        bool same = r.objtype == type;
        if (same && f.kind != Kind::Point) {
            same = near(r.x2 - r.x1, f.dx) && near(r.y2 - r.y1, f.dy);
        }
        if (same && f.kind == Kind::Arc) {
            same = near(r.x3 - r.x1, f.cx) && near(r.y3 - r.y1, f.cy) &&
                   (r.angle2 > r.angle1) == f.ccw;
        }
        // Each element has the depth the tool reaches at its end, helical arcs included.
        return same && std::fabs(r.depth - f.depth) <= 2.0 / UnitsPerCm;
    };
    std::size_t k = 0;
    for (std::size_t j = 0; j < routs.size(); ++j) {
        const ObjectRecord& r = routs[j];
        // The straight step of a unit or so after an arc (to its stored end, off its end angle's
        // rounded point) is an element of the import, but may be no move at the interpreter's
        // four decimals of an inch.
        const bool join = j > 0 && routs[j - 1].objtype == ObjCircle && r.objtype == ObjLine &&
                          std::hypot(double(r.x2) - r.x1, double(r.y2) - r.y1) <= 2.0;
        if (k < feeds.size() && agrees(feeds[k], r)) {
            ++k;
            continue;
        }
        if (join && !metric) {
            continue;
        }
        if (k >= feeds.size()) {
            return testing::AssertionFailure()
                   << routs.size() << " rout objects for " << feeds.size() << " feed moves\n"
                   << run.output;
        }
        const Feed& f = feeds[k];
        return testing::AssertionFailure()
               << "feed " << k << " (" << f.dx << ", " << f.dy << " centre " << f.cx << ", " << f.cy
               << ", depth " << f.depth << ") against rout object " << r.x1 << " " << r.y1 << " "
               << r.x2 << " " << r.y2 << " centre " << r.x3 << " " << r.y3 << " type " << r.objtype
               << " depth " << r.depth;
    }
    if (k != feeds.size()) {
        return testing::AssertionFailure()
               << routs.size() << " rout objects for " << feeds.size() << " feed moves\n"
               << run.output;
    }
    return testing::AssertionSuccess();
}

// One pass of every contour (nothing dropped as a repeat), so that every feed move of the
// interpreter has its own rout object.
TEST_F(GCodeRoundTrip, Rs274AgreesWithTheImportOfTheMillingExports) {
    SKIP_WITHOUT_RS274();
    lathemode = false;
    f().materialsinglecut[0] = 2.0;
    for (const MatrixRow& row : Matrix) {
        SCOPED_TRACE(row.name);
        apply(row);
        seam() = vcl::TestSeam();
        exportJob(false);
        EXPECT_TRUE(rs274Agrees(row.feeds != 0 ? "rt.nc" : gcodecheck::copyWithFeedWord("rt.nc"),
                                row.metric));
    }
}

TEST_F(GCodeRoundTrip, Rs274AgreesWithTheImportOfHandWrittenPrograms) {
    SKIP_WITHOUT_RS274();
    const std::string folder = std::string(MIVELTA_FILES_FIXTURES) + "/gcode/";
    EXPECT_TRUE(rs274Agrees(folder + "handwritten_mill.nc", true));
    EXPECT_TRUE(rs274Agrees(folder + "handwritten_inch.nc", false));
    EXPECT_TRUE(rs274Agrees(folder + "handwritten_comments.nc", true));
    EXPECT_TRUE(rs274Agrees(folder + "handwritten_safetyblock.nc", true));
    EXPECT_TRUE(rs274Agrees(folder + "handwritten_helix.nc", true));
    EXPECT_TRUE(rs274Agrees(folder + "handwritten_forms.nc", true));
    EXPECT_TRUE(rs274Agrees(folder + "handwritten_absolutecentres.nc", true));
    EXPECT_TRUE(rs274Agrees(folder + "handwritten_absolutecentres_inch.nc", false));
}

// ---- random programs against the interpreter

// A program of random blocks that a machine runs: G90 and G91, G20 and G21 switched at random,
// rapids, lines and arcs (their ends on their circles, some helical), runs of tiny incremental
// steps among them. After every motion block a comment has rs274 print where the tool stands.
struct RandomProgram {
    std::vector<std::string> lines;
    std::vector<std::size_t> motions; // the line of each motion block
    std::vector<bool> inches;         // the unit and distance mode after each motion block
    std::vector<bool> absolutes;
};

RandomProgram randomProgram(std::mt19937& rng) {
    RandomProgram p;
    auto uniform = [&rng](double a, double b) {
        return std::uniform_real_distribution<>(a, b)(rng);
    };
    auto chance = [&](double c) { return uniform(0.0, 1.0) < c; };
    bool absolute = true, inch = false;
    double x = 0, y = 0, z = 0; // where the tool stands, mm, as rs274 sums the words
    char text[200];
    // A word's text and its value as the machine reads it (mm).
    auto number = [&](double mm, double& read) {
        std::snprintf(text, sizeof text, inch ? "%.5f" : "%.4f", inch ? mm / 25.4 : mm);
        read = std::strtod(text, nullptr) * (inch ? 25.4 : 1.0);
        return std::string(text);
    };
    auto motion = [&](const std::string& line) {
        p.motions.push_back(p.lines.size());
        p.inches.push_back(inch);
        p.absolutes.push_back(absolute);
        p.lines.push_back(line);
        p.lines.push_back("(DEBUG, at #5420 #5421 #5422)");
    };
    p.lines.push_back("G17 F100");
    motion("G21 G90 G0 X0 Y0 Z0");
    motion("G1 Z-1");
    z = -1;
    const double step = 0.1; // mm
    for (int block = 0; block < 120; ++block) {
        std::string modes;
        if (chance(0.15)) {
            absolute = !absolute;
            modes += absolute ? "G90 " : "G91 ";
        }
        if (chance(0.1)) {
            inch = !inch;
            modes += inch ? "G20 " : "G21 ";
        }
        const double kind = uniform(0.0, 1.0);
        if (kind < 0.25 && !absolute) {
            // A run of equal tiny steps: where rounding each word would drift.
            double read = 0;
            const std::string word = number(chance(0.5) ? step : -0.37 * step, read);
            const char axis = chance(0.5) ? 'X' : 'Y';
            const int count = 20 + int(uniform(0, 40));
            for (int k = 0; k < count; ++k) {
                motion((k == 0 ? modes : "") + "G1 " + axis + word);
                (axis == 'X' ? x : y) += read;
            }
        } else if (kind < 0.7) {
            const bool rapid = kind < 0.4;
            std::string line = modes + (rapid ? "G0" : "G1");
            double* axes[] = {&x, &y, &z};
            const char* letters[] = {" X", " Y", " Z"};
            bool any = false;
            for (int a = 0; a < 3; ++a) {
                if (a < 2 ? !chance(0.75) : !chance(0.3)) {
                    continue;
                }
                const double span = a == 2 ? 5.0 : absolute ? 80.0 : 15.0;
                double read = 0;
                const double value = uniform(-span, span);
                line += letters[a] + number(value, read);
                *axes[a] = absolute ? read : *axes[a] + read;
                any = true;
            }
            if (!any) {
                double read = 0;
                line += " X" + number(uniform(-3.0, 3.0), read);
                x = absolute ? read : x + read;
            }
            motion(line);
        } else {
            // The centre from the start, then the end on the circle through the printed centre.
            const double radius = uniform(1.0, 20.0);
            const double from = uniform(-Pi, Pi);
            const double to = from + (chance(0.5) ? 1.0 : -1.0) * uniform(0.1, 6.0);
            double i = 0, j = 0;
            const std::string iw = number(-radius * std::cos(from), i);
            const std::string jw = number(-radius * std::sin(from), j);
            const double cx = x + i, cy = y + j, r = std::hypot(i, j);
            double ex = 0, ey = 0;
            const std::string xw =
                number(absolute ? cx + r * std::cos(to) : cx + r * std::cos(to) - x, ex);
            const std::string yw =
                number(absolute ? cy + r * std::sin(to) : cy + r * std::sin(to) - y, ey);
            std::string line = modes + (chance(0.5) ? "G2" : "G3") + " X" + xw + " Y" + yw;
            if (chance(0.2)) {
                double dz = 0;
                line += " Z" + number(absolute ? z - 1.0 : -1.0, dz);
                z = absolute ? dz : z + dz;
            }
            line += " I" + iw + " J" + jw;
            x = absolute ? ex : x + ex;
            y = absolute ? ey : y + ey;
            motion(line);
        }
    }
    p.lines.push_back("M2");
    return p;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The program for the import, with a probe after every motion block: a line a metre long (each
// of its own length) out from where the tool stands and back, then the block's modes again.
std::string probed(const RandomProgram& p) {
    std::string text;
    std::size_t b = 0;
    for (std::size_t k = 0; k < p.lines.size(); ++k) {
        text += p.lines[k] + "\n";
        if (b < p.motions.size() && p.motions[b] == k) {
            char probe[120];
            std::snprintf(probe, sizeof probe, "G21 G91 G1 X%.2f\nG1 X-%.2f\n%s %s\n",
                          1000.0 + 0.01 * double(b), 1000.0 + 0.01 * double(b),
                          p.absolutes[b] ? "G90" : "G91", p.inches[b] ? "G20" : "G21");
            text += probe;
            ++b;
        }
    }
    return text;
}

// The import's position after every block of a random program lies within a unit of the
// interpreter's in x, y and z: a probe after each block gives where the import has the tool (its
// start) and its depth.
TEST(GCodeScanAgainstRs274, RandomProgramsEndWhereTheMachineEnds) {
    SKIP_WITHOUT_RS274();
    constexpr double UnitsPerMm = 1440.0 / 2.54;
    std::mt19937 rng(20261216);
    std::vector<RandomProgram> programs;
    for (int k = 0; k < 30; ++k) {
        programs.push_back(randomProgram(rng));
    }
    gcodecheck::runRs274Cases(
        int(programs.size()),
        [&](int k, const std::string& folder) {
            const std::string file = folder + "/random.nc";
            std::ofstream(file) << joined(programs[size_t(k)].lines);
            return file;
        },
        [&](int k, const gcodecheck::Rs274Run& run) {
            const RandomProgram& p = programs[size_t(k)];
            SCOPED_TRACE("program " + std::to_string(k));
            EXPECT_TRUE(run.accepted) << run.errors;
            std::vector<std::array<double, 3>> at;
            for (const gcodecheck::Canon& c : run.calls) {
                std::array<double, 3> v{};
                if (c.name == "MESSAGE" &&
                    std::sscanf(c.line.c_str() + c.line.find("at "), "at %lf %lf %lf", &v[0], &v[1],
                                &v[2]) == 3) {
                    at.push_back(v);
                }
            }
            if (at.size() != p.motions.size()) {
                ADD_FAILURE() << at.size() << " positions for " << p.motions.size() << " blocks";
                return false;
            }
            const GCodeScanResult scan = ScanGCode(probed(p), GCodeScanSettings{});
            std::vector<const ObjectRecord*> probes;
            for (const ObjectRecord& r : scan.project.routs) {
                if (r.x2 - r.x1 > 500000) {
                    probes.push_back(&r);
                }
            }
            if (!scan.ok() || probes.size() != p.motions.size()) {
                ADD_FAILURE() << probes.size() << " probes for " << p.motions.size()
                              << " blocks: " << gcodeScanErrorText(scan.error);
                return false;
            }
            for (std::size_t b = 0; b < p.motions.size(); ++b) {
                const double unit = UnitsPerMm * (p.inches[b] ? 25.4 : 1.0);
                const double ex = at[b][0] * unit, ey = at[b][1] * unit, ez = at[b][2] * unit;
                const ObjectRecord& probe = *probes[b];
                const double depth = probe.depth * 5669.2915;
                if (std::fabs(probe.x1 - ex) > 1.0 || std::fabs(probe.y1 - ey) > 1.0 ||
                    std::fabs(depth - std::fabs(ez)) > 1.0) {
                    ADD_FAILURE() << "after block " << b << " (" << p.lines[p.motions[b]]
                                  << "): the import stands at " << probe.x1 << " " << probe.y1
                                  << " depth " << depth << ", the machine at " << ex << " " << ey
                                  << " " << ez;
                    return false;
                }
            }
            return true;
        });
}

// A program of lines and arcs in one unit whose arc centres are given now from the start (G91.1),
// now as coordinates (G90.1), the ends absolute or incremental, some arcs helical.
std::string centresProgram(std::mt19937& rng, bool inch) {
    auto uniform = [&rng](double a, double b) {
        return std::uniform_real_distribution<>(a, b)(rng);
    };
    auto chance = [&](double c) { return uniform(0.0, 1.0) < c; };
    char text[40];
    // A word's text and its value as the machine reads it (mm); four decimals, as rs274 prints
    // its moves.
    auto number = [&](double mm, double& read) {
        std::snprintf(text, sizeof text, "%.4f", inch ? mm / 25.4 : mm);
        read = std::strtod(text, nullptr) * (inch ? 25.4 : 1.0);
        return std::string(text);
    };
    std::string program = std::string("G17 F100 G90 ") + (inch ? "G20" : "G21") + "\nG1 Z-1\n";
    bool absolute = true, centres = false;
    double x = 0, y = 0, z = -1, read = 0;
    for (int block = 0; block < 40; ++block) {
        std::string line;
        if (chance(0.2)) {
            absolute = !absolute;
            line += absolute ? "G90 " : "G91 ";
        }
        if (chance(0.3)) {
            centres = !centres;
            line += centres ? "G90.1 " : "G91.1 ";
        }
        if (chance(0.25)) {
            const double tx = x + uniform(-30.0, 30.0), ty = y + uniform(-30.0, 30.0);
            double ex = 0, ey = 0;
            line += "G1 X" + number(absolute ? tx : tx - x, ex);
            line += " Y" + number(absolute ? ty : ty - y, ey);
            x = absolute ? ex : x + ex, y = absolute ? ey : y + ey;
        } else {
            const double radius = uniform(1.0, 25.0);
            const double from = uniform(-Pi, Pi);
            const double to = from + (chance(0.5) ? 1.0 : -1.0) * uniform(0.1, 6.0);
            double i = 0, j = 0;
            const std::string iw = number((centres ? x : 0.0) - radius * std::cos(from), i);
            const std::string jw = number((centres ? y : 0.0) - radius * std::sin(from), j);
            const double cx = centres ? i : x + i, cy = centres ? j : y + j;
            const double r = std::hypot(x - cx, y - cy);
            double ex = 0, ey = 0;
            const double tx = cx + r * std::cos(to), ty = cy + r * std::sin(to);
            line += std::string(chance(0.5) ? "G2" : "G3") + " X" +
                    number(absolute ? tx : tx - x, ex) + " Y" + number(absolute ? ty : ty - y, ey);
            if (chance(0.2)) {
                line += " Z" + number(absolute ? z - 0.5 : -0.5, read);
                z = absolute ? read : z + read;
            }
            line += " I" + iw + " J" + jw;
            x = absolute ? ex : x + ex, y = absolute ? ey : y + ey;
        }
        program += line + "\n";
    }
    return program + "M2\n";
}

// Random programs with arc centres given both ways, in either unit: each of rs274's feed moves
// is the imported rout object made of it, centres included.
TEST(GCodeScanAgainstRs274, ArcCentresGivenAsCoordinatesOrFromTheStart) {
    SKIP_WITHOUT_RS274();
    std::mt19937 rng(20261218);
    for (int k = 0; k < 12; ++k) {
        const bool inch = k % 2 == 1;
        const std::string file = "centres.nc";
        std::ofstream(file) << centresProgram(rng, inch);
        EXPECT_TRUE(rs274Agrees(file, !inch)) << "program " << k << "\n"
                                              << gcodecheck::readAll(file);
    }
}

// ---- imported, exported again

// Whether two imported objects are the same element: the kind, every point within 2 units and,
// for arcs, the span within a degree.
bool sameElement(const ObjectRecord& a, const ObjectRecord& b) {
    const auto near = [](int32_t u, int32_t v) { return std::abs(int64_t(u) - v) <= 2; };
    if (a.objtype != b.objtype || !near(a.x1, b.x1) || !near(a.y1, b.y1) || !near(a.x2, b.x2) ||
        !near(a.y2, b.y2)) {
        return false;
    }
    return a.objtype != ObjCircle ||
           (near(a.x3, b.x3) && near(a.y3, b.y3) && near(a.radius, b.radius) &&
            std::abs((int64_t(a.angle2) - a.angle1) - (int64_t(b.angle2) - b.angle1)) < 3600);
}

// Whether `b` is one of the two halves a whole circle `a` whose end lies whole units past its
// start is cut in (so that the tool ends at its end): about its centre, half its span, from its
// start or to its end.
bool halfOfCircle(const ObjectRecord& a, const ObjectRecord& b) {
    const auto near = [](int32_t u, int32_t v) { return std::abs(int64_t(u) - v) <= 2; };
    const int64_t span = int64_t(a.angle2) - a.angle1;
    return a.objtype == ObjCircle && b.objtype == ObjCircle && std::llabs(span) == 1296000 &&
           near(a.x3, b.x3) && near(a.y3, b.y3) && near(a.radius, b.radius) &&
           std::llabs(2 * (int64_t(b.angle2) - b.angle1) - span) < 7200 &&
           ((near(a.x1, b.x1) && near(a.y1, b.y1)) || (near(a.x2, b.x2) && near(a.y2, b.y2)));
}

std::string elementText(const ObjectRecord& r) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "kind %d (%d, %d) to (%d, %d) centre (%d, %d) r %d, %d..%d, %.5f cm", r.objtype,
                  r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.radius, r.angle1, r.angle2, r.depth);
    return text;
}

// Random programs a machine runs (lines, arcs both ways, helical arcs, G20 and G21, G90 and
// G91), ending with whole circles both ways, flat and helical, in both units, are imported
// through File > Import G-Code and exported again by Machine > Export: rs274 runs every export,
// and its import holds every cut of the first import's rout sequence (lines, arcs in their
// direction, drill points), lines and arcs at their depth, and no line or arc the first did not
// (but steps of up to 2 units where an arc's rounded end meets the next cut; a whole circle whose
// end lies a unit past its start comes back as its two halves). The export's
// passes may plunge at more points.
TEST_F(GCodeRoundTrip, ImportedProgramsExportedAgainComeBackAsTheSameObjects) {
    lathemode = false;
    const std::string circles = "G21 G91\nG2 X0 Y0 I5 J0\nG3 X0 Y0 I-3 J4 Z-0.5\nG20\n"
                                "G3 X0 Y0 I0.2 J0\nG2 X0 Y0 I-0.1 J-0.1 Z-0.02\nM2\n";
    const bool rs274 = !gcodecheck::rs274Program().empty();
    std::mt19937 rng(20261217);
    const int rows[] = {0, 2, 5}; // the first rout location where the drawing puts it
    for (int k = 0; k < 12; ++k) {
        RandomProgram p = randomProgram(rng);
        p.lines.pop_back(); // its M2
        const std::string program = joined(p.lines) + circles;
        SCOPED_TRACE("program " + std::to_string(k));
        std::ofstream("random.nc") << program;
        f().varinitnewcadobjects();
        apply(Matrix[rows[k % 3]]);
        // The units set by hand change the work size the header holds: a changed project is
        // offered for saving first, and not saved.
        const bool asked = projectmodifiedcheck(f());
        seam() = vcl::TestSeam();
        if (asked) {
            seam().QueueBox(IDNO);
        }
        seam().QueueFile("random.nc");
        seam().QueueBox(IDNO); // no report
        seam().QueueBox(IDNO); // no origin offset
        f().ImportGCode1Click(f().ImportGCode1);
        ASSERT_EQ(seam().boxes.size(), asked ? 3u : 2u);
        const std::vector<ObjectRecord> first(RoutObjectArray, RoutObjectArray + f().tracecnt);
        ASSERT_GT(first.size(), 100u);

        seam() = vcl::TestSeam();
        std::remove("rt.rs");
        std::remove("rt.nc");
        exportJob(false);
        if (rs274) {
            const gcodecheck::Rs274Run run =
                gcodecheck::runRs274(gcodecheck::copyWithFeedWord("rt.nc"));
            EXPECT_TRUE(run.accepted) << run.errors << gcodecheck::readAll("rt.nc");
        }
        const GCodeScanResult again = importJob(false);
        ASSERT_TRUE(again.ok()) << gcodeScanErrorText(again.error) << " at line " << again.line;
        // Each element of the first import is there, the deepest of its passes at its depth (a
        // level whose incremental words add up to another rounding may lie a unit beside).
        for (const ObjectRecord& a : first) {
            double deepest = -1.0;
            const std::vector<ObjectRecord>& routs = again.project.routs;
            for (size_t i = 0; i < routs.size(); ++i) {
                const ObjectRecord& b = routs[i];
                const bool halves = i + 1 < routs.size() && halfOfCircle(a, b) &&
                                    halfOfCircle(a, routs[i + 1]) && b.x2 == routs[i + 1].x1 &&
                                    b.y2 == routs[i + 1].y1;
                if (sameElement(a, b) || halves) {
                    deepest = std::max(deepest, b.depth);
                }
            }
            ASSERT_GE(deepest, 0.0) << "lost: " << elementText(a);
            if (a.objtype != ObjPoint) {
                EXPECT_NEAR(deepest, a.depth, 0.0003) << elementText(a);
            }
        }
        for (const ObjectRecord& b : again.project.routs) {
            const bool step =
                b.objtype == ObjLine && std::hypot(double(b.x2) - b.x1, double(b.y2) - b.y1) <= 2.0;
            if (b.objtype == ObjPoint || step) {
                continue;
            }
            EXPECT_TRUE(std::any_of(
                first.begin(), first.end(),
                [&b](const ObjectRecord& a) { return sameElement(a, b) || halfOfCircle(a, b); }))
                << "new: " << elementText(b);
        }
    }
}

} // namespace
