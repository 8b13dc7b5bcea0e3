// DXF files written by File > Export .DXF, checked by ezdxf: every file (each kind with keep-out
// and routed objects, 1,000 seeded objects, an empty drawing, arcs of no sweep left out; in
// millimetres and in inches) is audited clean by ezdxf's command and by its document audit, and
// ezdxf reads each entity back with the type, handle and values of the conversion, within 1e-6.
// Narrow, tall parabolas typed in their dialog keep their tips in the file and through the
// program's own import; outlines of lines and arcs keep their joins in the file and through the
// import, so that the automatic routing runs round them, and their arcs' middles stay on the arcs.
// The wizards' shapes as their clicks make them (rectangles with filleted corners, an ellipse of
// lines, a measurement leader, reference leaders with a rectangular and a circular identifier)
// audit clean and read back as written in both units.
#include "tests/files/dxfexporttestfiles.h"
#include "tests/files/ezdxfcheck.h"
#include "tests/files/projectfixture.h"

#include "cam/autooffset.h"
#include "cam/boxshapes.h"
#include "cam/fillet.h"
#include "cam/leaders.h"
#include "cnc/parabolasteps.h"
#include "dialogs/Circle_parameters.h"
#include "dialogs/Parabolic_parameters.h"
#include "interaction/routing.h"
#include "model/construct.h"
#include "model/split.h"
#include "render/drawobject.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <tuple>

namespace {

using projecttest::ProjectTest;

struct Written {
    std::string path;
    std::vector<ObjectRecord> objects;
    bool metric;
    int32_t step;
};

class DxfExportEzdxf : public ProjectTest {
protected:
    // Puts `objects` into the drawing, routes every third one that is not kept out, and exports
    // through the command.
    Written exportDrawing(const std::string& name, const std::vector<ObjectRecord>& objects,
                          bool metric) {
        freshDocument();
        unitconv.metric = metric;
        unitconv.imperial = !metric;
        f().workwidth = metric ? 58.7 : 23.125;
        f().workheight = metric ? 38.4 : 15.125;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const int32_t k = add(objects[i]);
            if (i % 3 == 1 && objects[i].objtype != 0 && objects[i].depth > -1000.0) {
                route(k);
            }
        }
        seam().QueueFile(name);
        f().FileExportDXFClickEvent(f().ExportDXF1);
        EXPECT_TRUE(seam().boxes.empty()) << name;
        return {name, objects, metric, f().parabolastep};
    }
    // The drawing exported through the command into `name`, audited by ezdxf, and the entities
    // it read (the first line its header).
    static void exportAndRead(const std::string& name,
                              std::vector<std::vector<std::string>>& lines);
};

std::vector<std::vector<std::string>> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            w.push_back(word);
        }
        lines.push_back(w);
    }
    return lines;
}

void DxfExportEzdxf::exportAndRead(const std::string& name,
                                   std::vector<std::vector<std::string>>& lines) {
    seam().QueueFile(name);
    f().FileExportDXFClickEvent(f().ExportDXF1);
    ASSERT_TRUE(seam().boxes.empty());
    ASSERT_EQ(ezdxfcheck::runPython(
                  {std::string(MIVELTA_FILES_FIXTURES) + "/../ezdxf_check_export.py", name}),
              0);
    lines = readLines(name + ".entities");
}

// Whether the numbers of `line` from word `first` on are `expected`, each within 1e-6.
testing::AssertionResult numbersNear(const std::vector<std::string>& line, std::size_t first,
                                     const std::vector<double>& expected) {
    if (line.size() != first + expected.size()) {
        return testing::AssertionFailure()
               << line.size() - first << " numbers for " << expected.size();
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const double got = std::stod(line[first + i]);
        if (!(std::fabs(got - expected[i]) <= 1e-6)) {
            return testing::AssertionFailure()
                   << "number " << i << ": " << got << " against " << expected[i];
        }
    }
    return testing::AssertionSuccess();
}

// Whether the ARC of `line` (centre, radius, start and end angle from word 2 on) starts within
// half a unit of the stored arc's second end and ends within half a unit of its first (y
// negated), its middle within one and a half units of the stored circle, on the stored arc's
// side.
template <typename Units>
testing::AssertionResult passesThroughEnds(const std::vector<std::string>& line,
                                           const ObjectRecord& r, const Units& u) {
    if (line.size() != 7) {
        return testing::AssertionFailure() << line.size() << " words";
    }
    const double cx = std::stod(line[2]), cy = std::stod(line[3]), radius = std::stod(line[4]);
    const auto near = [&u](double x, double y, double ux, double uy, double within) {
        return std::fabs(x - u(ux)) <= u(within) && std::fabs(y + u(uy)) <= u(within);
    };
    const auto at = [&](const std::string& degrees, double& x, double& y) {
        const double t = std::stod(degrees) * Pi / 180.0;
        x = cx + radius * std::cos(t);
        y = cy + radius * std::sin(t);
    };
    double sx = 0.0, sy = 0.0, ex = 0.0, ey = 0.0, mx = 0.0, my = 0.0;
    at(line[5], sx, sy);
    at(line[6], ex, ey);
    at(std::to_string((std::stod(line[5]) + std::stod(line[6])) / 2.0), mx, my);
    const double t = (double(r.angle1) + r.angle2) / 2.0 / 3600.0 * Pi / 180.0;
    const double middlex = r.x3 + r.radius * std::cos(t), middley = r.y3 + r.radius * std::sin(t);
    const double offcircle = std::hypot(mx - u(r.x3), my + u(r.y3)) - u(r.radius);
    if (!near(sx, sy, r.x2, r.y2, 0.5) || !near(ex, ey, r.x1, r.y1, 0.5) ||
        !(std::fabs(offcircle) <= u(1.5)) ||
        !near(mx, my, middlex, middley, 2.0 + 1e-3 * r.radius)) {
        return testing::AssertionFailure()
               << "arc at (" << r.x3 << ", " << r.y3 << ") r " << r.radius << " from (" << r.x1
               << ", " << r.y1 << ") to (" << r.x2 << ", " << r.y2 << ") written as " << line[2]
               << " " << line[3] << " " << line[4] << " " << line[5] << " " << line[6];
    }
    return testing::AssertionSuccess();
}

// What ezdxf read from one file, against the drawing it came from.
void compareWithDrawing(const Written& w) {
    SCOPED_TRACE(w.path);
    const auto u = [&w](double v) { return dxfexporttest::fileUnits(v, w.metric); };
    const auto lines = readLines(w.path + ".entities");
    ASSERT_FALSE(lines.empty());
    std::map<std::string, int> ours, theirs;
    std::size_t k = 1;
    int64_t handle = 0x100;
    for (const ObjectRecord& r : w.objects) {
        if (r.objtype == 0 || (r.objtype == ObjCircle && r.angle1 == r.angle2)) {
            continue; // an empty slot, or an arc of no sweep, has no entity
        }
        ASSERT_LT(k, lines.size());
        const std::vector<std::string>& line = lines[k++];
        ASSERT_GE(line.size(), 2u);
        theirs[line[0]]++;
        std::ostringstream h;
        h << std::hex << handle;
        handle += 2;
        EXPECT_EQ(line[1], h.str());
        switch (r.objtype) {
        case ObjPoint:
            ours["POINT"]++;
            EXPECT_EQ(line[0], "POINT");
            EXPECT_TRUE(numbersNear(line, 2, {u(r.x1), -u(r.y1)}));
            break;
        case ObjLine:
            ours["LINE"]++;
            EXPECT_EQ(line[0], "LINE");
            EXPECT_TRUE(numbersNear(line, 2, {u(r.x1), -u(r.y1), u(r.x2), -u(r.y2)}));
            break;
        case ObjCircle:
            if (int64_t(r.angle2) - r.angle1 == 1296000) {
                ours["CIRCLE"]++;
                EXPECT_EQ(line[0], "CIRCLE");
                EXPECT_TRUE(numbersNear(line, 2, {u(r.x3), -u(r.y3), u(r.radius)}));
            } else {
                ours["ARC"]++;
                EXPECT_EQ(line[0], "ARC");
                if (!numbersNear(
                        line, 2,
                        {u(r.x3), -u(r.y3), u(r.radius), -r.angle2 / 3600.0, -r.angle1 / 3600.0})) {
                    // Written through its stored ends, whose angles' points lie so near half a
                    // unit off that the file's decimals could carry them over.
                    EXPECT_TRUE(passesThroughEnds(line, r, u));
                }
            }
            break;
        default: {
            ours["LWPOLYLINE"]++;
            EXPECT_EQ(line[0], "LWPOLYLINE");
            const auto vertices = dxfexporttest::samples(r, w.step);
            std::vector<double> expected = {0.0, double(vertices.size())};
            for (const auto& [x, y] : vertices) {
                expected.push_back(u(x));
                expected.push_back(-u(y));
            }
            EXPECT_TRUE(numbersNear(line, 2, expected)); // open, with every vertex
            break;
        }
        }
    }
    EXPECT_EQ(k, lines.size()) << "entities beyond the drawing's";
    EXPECT_EQ(ours, theirs);
    std::ostringstream seed;
    seed << std::hex << handle;
    EXPECT_EQ(lines[0], (std::vector<std::string>{"HEADER", w.metric ? "1" : "0", seed.str()}));
}

// ezdxf's audit and reading of every file, then what it read against each drawing.
void checkAndCompare(const std::vector<Written>& files) {
    std::vector<std::string> args = {std::string(MIVELTA_FILES_FIXTURES) +
                                     "/../ezdxf_check_export.py"};
    for (const Written& w : files) {
        args.push_back(w.path);
    }
    ASSERT_EQ(ezdxfcheck::runPython(args), 0) << "ezdxf found faults (printed above)";
    for (const Written& w : files) {
        compareWithDrawing(w);
    }
}

TEST_F(DxfExportEzdxf, EveryFileAuditsCleanAndReadsBackAsWritten) {
    SKIP_WITHOUT_EZDXF();
    const std::vector<ObjectRecord> thousand = dxfexporttest::seeded(1000, 1234);
    std::vector<Written> files = {
        exportDrawing("every_kind_mm.dxf", dxfexporttest::everyKind(), true),
        exportDrawing("every_kind_inch.dxf", dxfexporttest::everyKind(), false),
        exportDrawing("seeded_mm.dxf", thousand, true),
        exportDrawing("seeded_inch.dxf", thousand, false),
        exportDrawing("empty_mm.dxf", {}, true),
        exportDrawing("no_sweep_mm.dxf",
                      {dxfexporttest::arcFromTo(30000, 30000, 7200, 36000, 36000),
                       projecttest::lineAt(5669, 1000, 40000, 30000),
                       dxfexporttest::arcFromTo(30000, 30000, 7200, 36000, 36001),
                       dxfexporttest::arcFromTo(50000, 40000, 3000, -324000, -324000)},
                      true),
    };
    f().parabolastep = 37;
    files.push_back(exportDrawing("seeded_step37_mm.dxf", dxfexporttest::seeded(60, 99), true));

    checkAndCompare(files);
}

// ---- narrow, tall parabolas

// A polyline measured against the parabola it stands for, in the parabola's own frame: how far it
// reaches along the curve's x and across it, how far the curve strays from it, and how far its
// vertices lie from the curve.
struct Measure {
    double along = 0.0, across = 0.0; // reach of the polyline
    double curvealong = 0.0, curveacross = 0.0;
    double farthest = 0.0; // the curve's largest distance from the polyline
    double offcurve = 0.0; // a vertex's largest distance from the curve
};

double toSegment(double x, double y, std::pair<double, double> a, std::pair<double, double> b) {
    const double dx = b.first - a.first, dy = b.second - a.second, len2 = dx * dx + dy * dy;
    const double s =
        len2 > 0.0 ? std::clamp(((x - a.first) * dx + (y - a.second) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(x - a.first - s * dx, y - a.second - s * dy);
}

// `points` in the drawing, machine units, in order along the curve; `r` the parabola they should
// follow.
Measure measure(const ObjectRecord& r, const std::vector<std::pair<double, double>>& points) {
    // The curve by Lagrange's form through the three stored points, not the coefficients.
    const double x1 = r.x1, y1 = r.y1, xm = r.x3, ym = r.y3, xe = r.x2, ye = r.y2;
    const auto curve = [&](double x) {
        return y1 * (x - xm) * (x - xe) / ((x1 - xm) * (x1 - xe)) +
               ym * (x - x1) * (x - xe) / ((xm - x1) * (xm - xe)) +
               ye * (x - x1) * (x - xm) / ((xe - x1) * (xe - xm));
    };
    const bool turned = r.objtype == ObjRotatedSpline;
    const double t = turned ? r.radius / 3600.0 * Pi / 180.0 : 0.0;
    const double tx = turned ? r.angle1 : 0.0, ty = turned ? r.angle2 : 0.0;
    std::vector<std::pair<double, double>> own;
    for (const auto& [X, Y] : points) {
        const double u = X - tx, v = Y - ty;
        own.emplace_back(u * std::cos(t) + v * std::sin(t), v * std::cos(t) - u * std::sin(t));
    }
    Measure m;
    double lowx = INFINITY, highx = -INFINITY, lowy = INFINITY, highy = -INFINITY;
    for (const auto& [x, y] : own) {
        lowx = std::min(lowx, x), highx = std::max(highx, x);
        lowy = std::min(lowy, y), highy = std::max(highy, y);
        // The nearest curve point within two units along x: sampled, then narrowed.
        const auto from = [&](double cx) {
            cx = std::clamp(cx, std::min(x1, xe), std::max(x1, xe));
            return std::hypot(cx - x, curve(cx) - y);
        };
        double best = x;
        for (int k = -4000; k <= 4000; ++k) {
            best = from(x + k / 2000.0) < from(best) ? x + k / 2000.0 : best;
        }
        double lo = best - 1.0 / 2000.0, hi = best + 1.0 / 2000.0;
        for (int k = 0; k < 100; ++k) {
            const double a = lo + (hi - lo) / 3.0, b = hi - (hi - lo) / 3.0;
            (from(a) < from(b) ? hi : lo) = from(a) < from(b) ? b : a;
        }
        m.offcurve = std::max(m.offcurve, std::min(from(best), from((lo + hi) / 2.0)));
    }
    m.along = highx - lowx, m.across = highy - lowy;
    double clow = INFINITY, chigh = -INFINITY;
    for (int k = 0; k <= 200000; ++k) {
        const double x = x1 + (xe - x1) * k / 200000.0, y = curve(x);
        clow = std::min(clow, y), chigh = std::max(chigh, y);
        // The segments about x (the vertices run along x).
        const auto at = std::lower_bound(own.begin(), own.end(), x,
                                         [](const auto& p, double v) { return p.first < v; });
        const std::ptrdiff_t j = at - own.begin();
        double nearest = INFINITY;
        for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(0, j - 4);
             i + 1 < std::ptrdiff_t(own.size()) && i <= j + 3; ++i) {
            nearest = std::min(nearest, toSegment(x, y, own[i], own[i + 1]));
        }
        m.farthest = std::max(m.farthest, nearest);
    }
    m.curvealong = std::fabs(xe - x1), m.curveacross = chigh - clow;
    return m;
}

// The numbers of a LWPOLYLINE line of ezdxf's reading as drawing points in machine units.
std::vector<std::pair<double, double>> polylinePoints(const std::vector<std::string>& line,
                                                      bool metric) {
    std::vector<std::pair<double, double>> points;
    const double unit = dxfexporttest::fileUnits(1.0, metric);
    for (std::size_t i = 4; i + 1 < line.size(); i += 2) {
        points.emplace_back(std::stod(line[i]) / unit, -std::stod(line[i + 1]) / unit);
    }
    return points;
}

// A spike, a slot 1 mm wide, a sideways spike and an ordinary parabola typed in the parabola
// dialog, in centimetres and in inches, exported through the command: ezdxf reads a polyline
// that reaches the tip and keeps the curve within 0.05 mm (and the rounding of its whole-unit
// vertices, half a unit each way); the program's own import reads it back as lines as close.
// Sampled at every step of 100 units alone, the spike 0.02 cm wide and 29 cm tall came out as
// three vertices at 0, 100 and 113 units along it, reaching 11.8 cm of its 29 cm, and the slot's
// polyline stopped 1 mm short of its tip.
TEST_F(DxfExportEzdxf, NarrowTallParabolasKeepTheirTipsInTheFileAndThroughImport) {
    SKIP_WITHOUT_EZDXF();
    struct Case {
        const char* what;
        bool metric;
        bool sideways;
        const char* points[6];
    };
    const Case cases[] = {
        {"spike cm", true, false, {"10", "1", "10.01", "30", "10.02", "1"}},
        {"slot cm", true, false, {"20", "1", "20.05", "30", "20.1", "1"}},
        {"sideways spike cm", true, true, {"1", "10", "30", "10.01", "1", "10.02"}},
        {"ordinary cm", true, false, {"5", "25", "10", "20", "15", "25"}},
        {"spike inch", false, false, {"4", "0.5", "4.01", "12", "4.02", "0.5"}},
        {"slot inch", false, false, {"8", "0.5", "8.02", "12", "8.04", "0.5"}},
        {"sideways spike inch", false, true, {"0.5", "4", "12", "4.01", "0.5", "4.02"}},
        {"ordinary inch", false, false, {"2", "10", "4", "8", "6", "10"}},
    };
    TForm_ParabolicParameters* p = Form_ParabolicParameters;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshDocument();
        unitconv.metric = c.metric;
        unitconv.imperial = !c.metric;
        f().workwidth = c.metric ? 58.7 : 23.125;
        f().workheight = c.metric ? 38.4 : 15.125;
        f().horiparabola = c.sideways;
        f().Spine1->Click();
        TEdit* edits[] = {p->Edit_X1, p->Edit_Y1, p->Edit_X2, p->Edit_Y2, p->Edit_X3, p->Edit_Y3};
        for (int k = 0; k < 6; ++k) {
            edits[k]->Text = c.points[k];
        }
        p->Butn_Continue->Click();
        ASSERT_EQ(f().objnum, 1);
        ASSERT_TRUE(seam().boxes.empty()) << seam().boxes[0].text;
        const ObjectRecord parabola = ObjectArray[0];

        const std::string name = std::string("narrow_") + std::to_string(&c - cases) + ".dxf";
        std::vector<std::vector<std::string>> lines;
        ASSERT_NO_FATAL_FAILURE(exportAndRead(name, lines));
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_EQ(lines[1].at(0), "LWPOLYLINE");
        const auto points = polylinePoints(lines[1], c.metric);
        ASSERT_EQ(lines[1].size(), 4 + 2 * points.size());

        // Half a unit of rounding at each end of a segment, beyond the curve's 0.05 mm.
        const double near = ParabolaChordTolerance + 1.0;
        const Measure m = measure(parabola, points);
        EXPECT_NEAR(m.along, m.curvealong, 1.0);
        EXPECT_NEAR(m.across, m.curveacross, near);
        EXPECT_LE(m.farthest, near) << points.size() << " vertices";
        EXPECT_LE(m.offcurve, 1.0);

        // The import reads one line per segment, each end rounded to a unit, the drawing's
        // coordinates back (every y of the drawing is positive).
        freshSeam();
        seam().QueueBox(IDNO); // the drawn parabola is not saved
        seam().QueueBox(IDOK);
        seam().QueueFile(name);
        f().ImportDXFClickEvent(f().Import1);
        ASSERT_EQ(f().objnum, int32_t(points.size() - 1));
        std::vector<std::pair<double, double>> imported;
        for (int32_t i = 0; i < f().objnum; ++i) {
            const ObjectRecord& l = ObjectArray[i];
            ASSERT_EQ(l.objtype, ObjLine);
            EXPECT_TRUE(l.x1 != l.x2 || l.y1 != l.y2) << "a line of no length, " << i;
            if (i > 0) {
                EXPECT_TRUE(l.x1 == ObjectArray[i - 1].x2 && l.y1 == ObjectArray[i - 1].y2) << i;
            }
            EXPECT_LE(std::hypot(l.x1 - points[i].first, l.y1 - points[i].second), 0.75) << i;
            imported.emplace_back(l.x1, l.y1);
        }
        imported.emplace_back(ObjectArray[f().objnum - 1].x2, ObjectArray[f().objnum - 1].y2);
        const Measure back = measure(parabola, imported);
        EXPECT_NEAR(back.along, back.curvealong, 1.5);
        EXPECT_NEAR(back.across, back.curveacross, near + 0.5);
        EXPECT_LE(back.farthest, near + 0.5);
        EXPECT_LE(back.offcurve, 1.5);
    }
}

// ---- joins of lines and arcs

// An arc end's distance from the stored circle, machine units.
double offCircle(const ObjectRecord& arc, int32_t x, int32_t y) {
    return std::fabs(std::hypot(double(x) - arc.x3, double(y) - arc.y3) - arc.radius);
}

// How far an arc end lies from the point its stored angle gives, in x or in y.
double offAngle(const ObjectRecord& arc, int32_t angle, int32_t x, int32_t y) {
    const double t = angle / 3600.0 * Pi / 180.0;
    return std::max(std::fabs(x - (arc.x3 + arc.radius * std::cos(t))),
                    std::fabs(y - (arc.y3 + arc.radius * std::sin(t))));
}

// Each entity's two ends as ezdxf computes them (an ARC's from its centre, radius and angles) and
// an ARC's middle, in file order, written to FILE.ends: "kind x1 y1 x2 y2 [mx my]".
constexpr const char* EzdxfEnds = R"(import sys, ezdxf
for path in sys.argv[1:]:
    with open(path + ".ends", "w") as out:
        for e in ezdxf.readfile(path).modelspace():
            middle = ""
            if e.dxftype() == "ARC":
                s, t = e.start_point, e.end_point
                sweep = (e.dxf.end_angle - e.dxf.start_angle) % 360.0
                m = list(e.vertices([e.dxf.start_angle + sweep / 2.0]))[0]
                middle = f" {m.x!r} {m.y!r}"
            else:
                s, t = e.dxf.start, e.dxf.end
            out.write(f"{e.dxftype()} {s.x!r} {s.y!r} {t.x!r} {t.y!r}{middle}\n")
)";

// Closed outlines of lines and arcs joined end to end, as a user draws them: arcs through three
// points (the first and third on the lines' ends, as the arc command takes snapped clicks) and arcs
// typed by centre, radius and angles with the lines drawn to their ends; in millimetres and inches,
// near the origin and 5 m out, outlines a few centimetres across and others of a few hundred and a
// few tens of units. Many arc ends are not their angles' points rounded but lie beside them, and
// many lie more than half a unit off their stored circle (the construction rounds the centre, the
// radius and the ends apart). Exported through the command: ezdxf audits the file clean and puts
// every arc end within half a unit of the stored end in x and in y, and each arc's middle on the
// stored arc within a unit and a half; the program's own import gives every join back, and one
// click of the automatic routing runs round each outline. Written with the record's angles, 93 of
// 268 arc ends on their circle lay more than half a unit off (up to 2.7 units in x or y), and the
// routing cut the 8 outlines of each drawing as 18 to 36 chains; written at their own directions
// about the stored centre, 84 ends off their circle still lay up to 1.07 units off, and the
// routing cut the outlines as 15 to 26 chains.
TEST_F(DxfExportEzdxf, JoinedLinesAndArcsKeepTheirJoinsThroughTheFileAndImport) {
    SKIP_WITHOUT_EZDXF();
    struct Case {
        const char* name;
        bool metric;
        int32_t origin; // machine units, x and y
        unsigned seed;
        double size; // of the outlines, 1 for 15,000 to 50,000 units from their middle
    };
    const Case cases[] = {
        {"joins_mm.dxf", true, 20000, 11, 1.0},
        {"joins_inch.dxf", false, 20000, 12, 1.0},
        {"joins_far_mm.dxf", true, 3000000, 13, 1.0},
        {"joins_far_inch.dxf", false, 3000000, 14, 1.0},
        {"joins_small_mm.dxf", true, 20000, 15, 0.01},
        {"joins_tiny_far_inch.dxf", false, 3000000, 16, 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(c.seed);
        const auto between = [&rng](double a, double b) {
            return std::uniform_real_distribution<>(a, b)(rng);
        };
        freshDocument();
        if (c.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        const double perunit = c.metric ? 5669.29133858 : 14400.0; // machine units per cm or inch
        f().workwidth = (c.origin + 500000.0) / perunit;
        f().workheight = f().workwidth;
        // Whether the arc was drawn.
        const auto keepArc = [&](int32_t before) { return f().objnum == before + 1; };
        constexpr int Outlines = 8;
        int onangle = 0, offangle = 0, offcircle = 0;
        for (int outline = 0; outline < Outlines; ++outline) {
            const double cx = c.origin + 60000.0 + 110000.0 * (outline % 4);
            const double cy = c.origin + 60000.0 + 110000.0 * (outline / 4);
            const int sides = 5 + int(rng() % 4);
            std::vector<TPoint> corners;
            for (int k = 0; k < sides; ++k) {
                const double t = (k + between(0.1, 0.9)) * 2.0 * Pi / sides;
                const double r = c.size * between(15000, 50000);
                corners.push_back(
                    {RoundHalfAway(cx + r * std::cos(t)), RoundHalfAway(cy + r * std::sin(t))});
            }
            TPoint at = corners[0];
            for (int k = 1; k <= sides; ++k) {
                const TPoint to = corners[size_t(k % sides)];
                const int kind = k == sides ? 0 : int(rng() % 3);
                bool drawn = false;
                for (int attempt = 0; attempt < 30 && kind == 1 && !drawn; ++attempt) {
                    // Through three points, bulging either way, from flat to a half circle.
                    const double dx = to.x - at.x, dy = to.y - at.y;
                    const double bulge =
                        (rng() % 2 == 0 ? 1.0 : -1.0) *
                        (rng() % 2 == 0 ? between(0.05, 0.5) : between(0.003, 0.01));
                    const int32_t before = f().objnum;
                    // One too flat for the record's angle step is refused, with its message.
                    const auto unexpected = seam().OnUnexpected;
                    seam().OnUnexpected = nullptr;
                    drawobject.ArcUsing3Points(at.x, at.y, (at.x + to.x) / 2.0 - bulge * dy,
                                               (at.y + to.y) / 2.0 + bulge * dx, to.x, to.y, true);
                    seam().OnUnexpected = unexpected;
                    seam().boxes.clear();
                    arcfailed = 0;
                    drawn = keepArc(before);
                }
                for (int attempt = 0; attempt < 30 && kind == 2 && !drawn; ++attempt) {
                    // Typed beside the way from `at` to `to`, the lines drawn to its ends.
                    const double mx = (at.x + to.x) / 2.0, my = (at.y + to.y) / 2.0;
                    const double begin = between(-180, 60), sweep = between(5, 300);
                    char text[5][40];
                    std::snprintf(text[0], 40, "%.5f", mx / perunit);
                    std::snprintf(text[1], 40, "%.5f", my / perunit);
                    std::snprintf(text[2], 40, "%.5f", between(3000, 12000) / perunit);
                    std::snprintf(text[3], 40, "%.4f", begin);
                    std::snprintf(text[4], 40, "%.4f", begin + sweep);
                    const int32_t before = f().objnum;
                    f().Arc1->Click();
                    TForm_CircleParameters* d = Form_CircleParameters;
                    d->RadBut_CenterPointRadius->Checked = true;
                    TEdit* edits[] = {d->Edit_XCenter, d->Edit_YCenter, d->Edit_Radius,
                                      d->Edit_BeginAngle, d->Edit_EndAngle};
                    for (int e = 0; e < 5; ++e) {
                        edits[e]->Text = text[e];
                    }
                    d->Butn_Continue->Click();
                    ASSERT_TRUE(seam().boxes.empty()) << seam().boxes[0].text;
                    if (keepArc(before)) {
                        const ObjectRecord arc = ObjectArray[before];
                        f().objnum = before;
                        add(projecttest::lineAt(at.x, at.y, arc.x1, arc.y1));
                        add(arc);
                        at = {arc.x2, arc.y2};
                        add(projecttest::lineAt(at.x, at.y, to.x, to.y));
                        drawn = true;
                    }
                }
                if (!drawn) {
                    add(projecttest::lineAt(at.x, at.y, to.x, to.y));
                }
                at = to;
            }
        }
        const std::vector<ObjectRecord> drawn(ObjectArray, ObjectArray + f().objnum);
        for (const ObjectRecord& r : drawn) {
            if (r.objtype == ObjCircle) {
                for (const auto& [a, x, y] :
                     {std::tuple{r.angle1, r.x1, r.y1}, std::tuple{r.angle2, r.x2, r.y2}}) {
                    ++(offAngle(r, a, x, y) <= 0.5 ? onangle : offangle);
                    offcircle += offCircle(r, x, y) > 0.5 ? 1 : 0;
                }
            }
        }
        // Enough arc ends of both kinds that the file's angles matter.
        EXPECT_GE(onangle, 10);
        EXPECT_GE(offangle, 10);
        EXPECT_GE(offcircle, 10);

        seam().QueueFile(c.name);
        f().FileExportDXFClickEvent(f().ExportDXF1);
        ASSERT_TRUE(seam().boxes.empty());
        const std::string checker =
            std::string(MIVELTA_FILES_FIXTURES) + "/../ezdxf_check_export.py";
        ASSERT_EQ(ezdxfcheck::runPython({checker, c.name}), 0) << "ezdxf found faults";
        ASSERT_EQ(ezdxfcheck::runPython({"-c", EzdxfEnds, c.name}), 0);
        const auto ends = readLines(std::string(c.name) + ".ends");
        ASSERT_EQ(ends.size(), drawn.size());
        const double unit = dxfexporttest::fileUnits(1.0, c.metric);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const ObjectRecord& r = drawn[i];
            const bool arc = r.objtype == ObjCircle;
            ASSERT_EQ(ends[i].size(), arc ? 7u : 5u);
            EXPECT_EQ(ends[i][0], arc ? "ARC" : "LINE");
            // A file ARC runs the other way round: its start is the drawing's second end.
            const double first[2] = {std::stod(ends[i][arc ? 3 : 1]) / unit,
                                     -std::stod(ends[i][arc ? 4 : 2]) / unit};
            const double second[2] = {std::stod(ends[i][arc ? 1 : 3]) / unit,
                                      -std::stod(ends[i][arc ? 2 : 4]) / unit};
            const double gaps[2] = {
                std::max(std::fabs(first[0] - r.x1), std::fabs(first[1] - r.y1)),
                std::max(std::fabs(second[0] - r.x2), std::fabs(second[1] - r.y2))};
            // The file's six decimals: of a length, and of an angle at this radius.
            const double written = 0.02 + (arc ? 1e-8 * r.radius : 0.0);
            for (double gap : gaps) {
                EXPECT_LE(gap, (arc ? 0.5 : 0.0) + written) << "object " << i;
            }
            if (arc) {
                // The file's middle lies on the stored circle within the rounding of the stored
                // centre, radius and ends, and between the stored angles: the arc bulges to
                // the same side.
                const double mx = std::stod(ends[i][5]) / unit, my = -std::stod(ends[i][6]) / unit;
                const double off = std::fabs(std::hypot(mx - r.x3, my - r.y3) - r.radius);
                EXPECT_LE(off, 1.5) << "object " << i;
                const double along =
                    std::remainder(std::atan2(my - r.y3, mx - r.x3) / Pi * 180.0 * 3600.0 -
                                       (double(r.angle1) + r.angle2) / 2.0,
                                   1296000.0);
                EXPECT_LE(std::fabs(along), (r.angle2 - r.angle1) / 2.0) << "object " << i;
            }
        }

        // Read back by the program: the same objects, every end where it was, so every join.
        freshSeam();
        seam().QueueBox(IDNO); // the drawing is not saved
        seam().QueueBox(IDOK); // the closing message
        seam().QueueFile(c.name);
        f().ImportDXFClickEvent(f().Import1);
        ASSERT_EQ(f().objnum, int32_t(drawn.size()));
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const ObjectRecord& a = drawn[i];
            const ObjectRecord& b = ObjectArray[i];
            ASSERT_EQ(b.objtype, a.objtype) << i;
            const int32_t off = std::max({std::abs(b.x1 - a.x1), std::abs(b.y1 - a.y1),
                                          std::abs(b.x2 - a.x2), std::abs(b.y2 - a.y2)});
            EXPECT_LE(off, 1) << "object " << i;
        }

        // One click on the first outline: the automatic routing runs round every outline whole.
        f().routprof = true;
        if (!f().routautowarningshown) {
            seam().QueueBox(IDOK);
        }
        // The view scrolled so that the outline's first corner stands at pixel (300, 300).
        const ObjectRecord& first = ObjectArray[0];
        f().originx = f().originxprev = first.x1 * unitconv.machtopix - 300.0;
        f().originy = f().originyprev = first.y1 * unitconv.machtopix - 300.0;
        f().MseMovedfunc(&f(), 300, 300);
        f().MseDwnClkEventfunc(&f(), 300, 300);
        ASSERT_EQ(f().tracecnt, f().objnum);
        int32_t breaks = 0;
        for (int32_t t = 1; t < f().tracecnt; ++t) {
            if (!SamePoint(EndsOf(RoutObjectArray[t - 1]).second,
                           EndsOf(RoutObjectArray[t]).first)) {
                ++breaks;
            }
        }
        EXPECT_EQ(breaks, Outlines - 1) << "a chain stopped inside an outline";
    }
}

// The lines of a shape as records.
void addLines(std::vector<ObjectRecord>& to, const std::vector<BoxLine>& lines) {
    for (const BoxLine& l : lines) {
        to.push_back(projecttest::lineAt(l.from.x, l.from.y, l.to.x, l.to.y));
    }
}

// A rectangle whose four corners the fillet rounds, as the clicks inside the corners do.
void addFilletedRectangle(std::vector<ObjectRecord>& to, int32_t l, int32_t t, int32_t r, int32_t b,
                          double radius, const OffsetSettings& s, int32_t tolerance) {
    std::vector<ObjectRecord> sides;
    addLines(sides, RectangleLines(l, t, r, b));
    std::vector<ObjectRecord> arcs;
    for (std::size_t k = 0; k < 4; ++k) {
        ObjectRecord& a = sides[k];
        ObjectRecord& next = sides[(k + 1) % 4];
        // Inside the corner at a's second end.
        const double x = a.x2 + (l + r) / 2.0 > 2.0 * a.x2 ? a.x2 + 300.0 : a.x2 - 300.0;
        const double y = a.y2 + (t + b) / 2.0 > 2.0 * a.y2 ? a.y2 + 300.0 : a.y2 - 300.0;
        const FilletPlan plan = PlanFillet(a, next, false, x, y, radius, s, tolerance);
        ASSERT_EQ(plan.outcome, FilletOutcome::Made) << k;
        a.x2 = plan.ta.x, a.y2 = plan.ta.y;
        next.x1 = plan.tb.x, next.y1 = plan.tb.y;
        arcs.push_back(plan.arc);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        to.push_back(sides[k]);
        to.push_back(arcs[k]);
    }
}

TEST_F(DxfExportEzdxf, WizardShapesAuditCleanAndReadBackAsWritten) {
    SKIP_WITHOUT_EZDXF();
    std::vector<Written> files;
    for (const bool metric : {true, false}) {
        std::vector<ObjectRecord> drawing;
        const OffsetSettings s = OffsetSettingsOf(f());
        for (const double radius : {0.5, 0.13, 2.2}) {
            const int32_t o = int32_t(radius * 40000);
            ASSERT_NO_FATAL_FAILURE(addFilletedRectangle(drawing, 20000 + o, 30000, 90000 + 3 * o,
                                                         75000 + o, radius, s,
                                                         f().arcpointtolerance));
        }
        addLines(drawing, EllipseLines(10000, 100000, 70000, 140000, 100));
        LeaderDimensions dims;
        for (const auto& l : MeasurementLeaderLines({10000, 200000}, {80000, 210000}, 40000, 190000,
                                                    dims, 900.0, 5669.29133858)) {
            drawing.push_back(projecttest::lineAt(l.from.x, l.from.y, l.to.x, l.to.y));
        }
        for (const bool rectangular : {true, false}) {
            const int32_t x = rectangular ? 150000 : 250000;
            const ReferenceLeader made =
                ReferenceLeaderRecords({x, 150000}, {x + 20000, 170000}, {x + 50000, 200000},
                                       rectangular, dims, 5669.29133858);
            ASSERT_TRUE(made.inrange);
            for (ObjectRecord r : made.records) {
                r.diameter = 0.3175, r.depth = 0.4;
                drawing.push_back(r);
            }
        }
        drawing.push_back(projecttest::pointAt(300000, 40000, 3));
        files.push_back(
            exportDrawing(metric ? "shapes_mm.dxf" : "shapes_inch.dxf", drawing, metric));
    }
    checkAndCompare(files);
}

// A narrow, tall parabola cut across its flank (as Break cuts it where a line crosses) gives two
// pieces that meet at the cut point, which lies beside the curve by up to half a unit of x times
// the slope. In the file the second piece starts where the first ends: started on the curve at
// the cut's x instead, it began 1,854 units (3.3 mm) away on a spike 0.2 mm wide (287 units in
// inches), and the outline came apart there.
TEST_F(DxfExportEzdxf, PiecesOfABrokenSteepParabolaMeetInTheFile) {
    SKIP_WITHOUT_EZDXF();
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "mm" : "inch");
        freshDocument();
        unitconv.metric = metric;
        unitconv.imperial = !metric;
        f().workwidth = metric ? 58.7 : 23.125;
        f().workheight = metric ? 38.4 : 15.125;
        TForm_ParabolicParameters* p = Form_ParabolicParameters;
        f().Spine1->Click();
        const char* cm[] = {"10", "1", "10.01", "30", "10.02", "1"};
        const char* inch[] = {"4", "0.5", "4.01", "12", "4.02", "0.5"};
        TEdit* edits[] = {p->Edit_X1, p->Edit_Y1, p->Edit_X2, p->Edit_Y2, p->Edit_X3, p->Edit_Y3};
        for (int k = 0; k < 6; ++k) {
            edits[k]->Text = metric ? cm[k] : inch[k];
        }
        p->Butn_Continue->Click();
        ASSERT_EQ(f().objnum, 1);
        const ObjectRecord parabola = ObjectArray[0];
        ASSERT_EQ(parabola.objtype, ObjSpline);

        // The crossing of a level line halfway up the left flank, x rounded as a cut point is.
        const double level = (double(parabola.y1) + parabola.y3) / 2.0;
        const double a = parabola.coefa, b = parabola.coefb, c = parabola.coefc - level;
        const double root = (-b + (a < 0 ? 1 : -1) * std::sqrt(b * b - 4 * a * c)) / (2 * a);
        ASSERT_GT(root, parabola.x1);
        ASSERT_LT(root, parabola.x3);
        SplitPieces pieces;
        ASSERT_TRUE(
            SplitSpline(parabola, int32_t(std::lround(root)), int32_t(std::lround(level)), pieces));

        freshDocument();
        add(pieces.first);
        add(pieces.second);
        const std::string name = std::string("broken_") + (metric ? "mm" : "inch") + ".dxf";
        std::vector<std::vector<std::string>> lines;
        ASSERT_NO_FATAL_FAILURE(exportAndRead(name, lines));
        ASSERT_EQ(lines.size(), 3u);
        const auto first = polylinePoints(lines[1], metric);
        const auto second = polylinePoints(lines[2], metric);
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(second.empty());
        EXPECT_NEAR(first.back().first, second.front().first, 0.01);
        EXPECT_NEAR(first.back().second, second.front().second, 0.01);
        EXPECT_NEAR(second.front().first, pieces.second.x1, 0.01);
        EXPECT_NEAR(second.front().second, pieces.second.y1, 0.01);
    }
}

} // namespace
