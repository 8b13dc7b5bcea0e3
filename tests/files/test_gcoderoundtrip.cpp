// The G-code import against the exports: a routed drawing (lines, arcs both ways, a parabola,
// drill points, several depth levels) exported by Machine > Export over a matrix of G-code
// settings and read back by the scanner gives its cuts back in order and direction, with the
// depth of the deepest pass and a point at every plunge; the lathe export read back with the
// lathe features on gives the same geometry. LinuxCNC's rs274 reads the same files (and
// hand-written ones) and its feed moves agree with the imported rout objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/routscript.h"
#include "files/gcodescan.h"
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
        for (const ObjectRecord& r : routedDrawing()) {
            // The drawing holds each arc towards increasing angles; the rout sequence cuts it
            // as the contour runs.
            ObjectRecord drawn = r;
            if (r.objtype == ObjCircle && r.angle1 > r.angle2) {
                std::swap(drawn.x1, drawn.x2), std::swap(drawn.y1, drawn.y2);
                std::swap(drawn.angle1, drawn.angle2);
            }
            const int32_t i = add(drawn);
            route(i);
            RoutObjectArray[f().tracecnt - 1] = r;
        }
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
}

} // namespace
