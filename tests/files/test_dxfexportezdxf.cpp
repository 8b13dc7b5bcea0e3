// DXF files written by File > Export .DXF, checked by ezdxf: every file (each kind with keep-out
// and routed objects, 1,000 seeded objects, an empty drawing, arcs of no sweep left out; in
// millimetres and in inches) is audited clean by ezdxf's command and by its document audit, and
// ezdxf reads each entity back with the type, handle and values of the conversion, within 1e-6.
// Narrow, tall parabolas typed in their dialog keep their tips in the file and through the
// program's own import.
#include "tests/files/dxfexporttestfiles.h"
#include "tests/files/ezdxfcheck.h"
#include "tests/files/projectfixture.h"

#include "cnc/parabolasteps.h"
#include "dialogs/Parabolic_parameters.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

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
                EXPECT_TRUE(numbersNear(
                    line, 2,
                    {u(r.x3), -u(r.y3), u(r.radius), -r.angle2 / 3600.0, -r.angle1 / 3600.0}));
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
        seam().QueueFile(name);
        f().FileExportDXFClickEvent(f().ExportDXF1);
        ASSERT_TRUE(seam().boxes.empty());
        ASSERT_EQ(ezdxfcheck::runPython(
                      {std::string(MIVELTA_FILES_FIXTURES) + "/../ezdxf_check_export.py", name}),
                  0);
        const auto lines = readLines(name + ".entities");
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

} // namespace
