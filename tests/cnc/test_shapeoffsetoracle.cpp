// Shapes made by the wizards and the imports (Wizard > Ellipse and Square/Rectangle, a DXF
// ELLIPSE and bulged LWPOLYLINE, the same outline read back by File > Import G-Code), offset by
// Ctrl+O over a window with the focus outside, each copy routed by Machine > Rout Automatically
// and a click, and exported for milling: the tool swept along rs274's feeds (Clipper as the
// oracle) keeps out of the shape and goes all round it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Pocket.h"
#include "files/dxfreader.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/jobfixture.h"
#include "vcl/seam.h"

#ifdef MIVELTA_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#include "tests/cam/clipperops.h"
#endif

namespace {

#ifdef MIVELTA_HAVE_CLIPPER

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using clipperops::clip;
using clipperops::flatten;
using clipperops::Pt;

constexpr double Pi = 3.14159265358979323846;
constexpr double MuPerMm = 566.929133858;
constexpr double S = 4.0; // Clipper units per machine unit

using Pairs = std::vector<std::pair<int, std::string>>;

// A DXF file in millimetres holding `entities`.
std::string dxfFile(const Pairs& entities) {
    Pairs all = {{0, "SECTION"}, {2, "HEADER"},  {9, "$MEASUREMENT"}, {70, "1"},
                 {0, "ENDSEC"},  {0, "SECTION"}, {2, "ENTITIES"}};
    all.insert(all.end(), entities.begin(), entities.end());
    all.insert(all.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    std::string out;
    for (const auto& [code, value] : all) {
        out += std::to_string(code) + "\n" + value + "\n";
    }
    return out;
}

IntPoint ip(double x, double y) {
    return IntPoint(cInt(std::llround(x * S)), cInt(std::llround(y * S)));
}

Path closedPath(const std::vector<ObjectRecord>& chain) {
    return clipperops::closedPath(chain, S);
}

Paths offsetBy(const Paths& in, double units, ClipperLib::JoinType join = ClipperLib::jtRound) {
    ClipperLib::ClipperOffset co(2.0, 0.25 * S);
    co.AddPaths(in, join, ClipperLib::etClosedPolygon);
    Paths out;
    co.Execute(out, units * S);
    return out;
}

double inscribed(const Paths& region) {
    return clipperops::inscribed(region, S);
}

// The widest patch of `p` (machine units across) and where.
double widest(const Paths& p, Pt& at) {
    double w = 0.0;
    for (const Path& q : p) {
        if (!ClipperLib::Orientation(q)) {
            continue;
        }
        const double d = 2.0 * inscribed(Paths{q});
        if (d > w) {
            w = d;
            at = {q[0].X / S, q[0].Y / S};
        }
    }
    return w;
}

// The tool's centre along the feeds below the surface, machine units.
std::vector<Path> cutPaths(const gcodecheck::Rs274Run& run, double perg, double surface) {
    std::vector<Path> out;
    double x = 0, y = 0, z = 0;
    for (const gcodecheck::Canon& c : run.calls) {
        const bool arc = c.name == "ARC_FEED";
        if (!arc && c.name != "STRAIGHT_FEED" && c.name != "STRAIGHT_TRAVERSE") {
            continue;
        }
        const double nx = c.num(0), ny = c.num(1), nz = arc ? c.num(5) : c.num(2);
        if (c.name != "STRAIGHT_TRAVERSE" && std::min(z, nz) < surface - 1e-6) {
            Path p;
            if (arc) {
                const double cx = c.num(2), cy = c.num(3);
                const double rad = std::hypot(x - cx, y - cy);
                const double turn =
                    gcodecheck::arcFeedLength(x, y, c) / rad * (c.num(4) > 0 ? 1 : -1);
                const double a0 = std::atan2(y - cy, x - cx);
                const int n = std::max(2, int(std::fabs(turn) * rad * perg / 20.0));
                for (int k = 0; k <= n; ++k) {
                    const double a = a0 + turn * k / n;
                    p.push_back(
                        ip((cx + rad * std::cos(a)) * perg, (cy + rad * std::sin(a)) * perg));
                }
            } else {
                p.push_back(ip(x * perg, y * perg));
                p.push_back(ip(nx * perg, ny * perg));
            }
            out.push_back(p);
        }
        x = nx;
        y = ny;
        z = nz;
    }
    return out;
}

Paths sweptBy(const std::vector<Path>& paths, double r) {
    ClipperLib::ClipperOffset co(2.0, 0.25 * S);
    for (const Path& p : paths) {
        co.AddPath(p, ClipperLib::jtRound, ClipperLib::etOpenRound);
    }
    Paths out;
    co.Execute(out, r * S);
    return out;
}

// Every end of every copy is an end of another copy: the copies close into rings.
void expectEveryEndMet(const std::vector<ObjectRecord>& copies) {
    for (size_t i = 0; i < copies.size(); ++i) {
        const ObjectRecord& o = copies[i];
        for (const TPoint e : {TPoint{o.x1, o.y1}, TPoint{o.x2, o.y2}}) {
            const bool met = std::any_of(copies.begin(), copies.end(), [&](const auto& q) {
                return &q != &o && ((q.x1 == e.x && q.y1 == e.y) || (q.x2 == e.x && q.y2 == e.y));
            });
            EXPECT_TRUE(met) << "copy " << i << " ends alone at (" << e.x << ", " << e.y << ")";
        }
    }
}

class ShapeOffset : public jobtest::MillingJobTest {
protected:
    void SetUp() override {
        MillingJobTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        setMillingRates();
        seam().OnUnexpected = [](const std::string&) {};
        f().routautowarningshown = true;
        f().routwindowhintshown = true;
        f().routadviceshown = true;
        f().depthwarningshown = true;
    }

    // The view so that the machine box lo..hi fills most of the canvas.
    static void frame(Pt lo, Pt hi) {
        const double w = (hi.x - lo.x) * unitconv.machtopix, h = (hi.y - lo.y) * unitconv.machtopix;
        double zoom = 1.0;
        while (zoom > 1.0 / 64 && (w * zoom > 560 || h * zoom > 400)) {
            zoom /= 2;
        }
        while (zoom < 4096 && w * zoom * 2 < 560 && h * zoom * 2 < 400) {
            zoom *= 2;
        }
        setView(zoom, lo.x * unitconv.machtopix - 100.0 / zoom,
                lo.y * unitconv.machtopix - 100.0 / zoom, 0, 0);
    }
    static TPoint pixelOf(Pt m) {
        return TPoint{
            int(std::lround((m.x * unitconv.machtopix - f().originx) * f().zoom)) - f().scrollx,
            int(std::lround((m.y * unitconv.machtopix - f().originy) * f().zoom)) - f().scrolly};
    }
    static void clickPixel(TPoint p) {
        f().MseMovedfunc(&f(), p.x - 1, p.y - 1);
        f().MseMovedfunc(&f(), p.x, p.y);
        f().MseDwnClkEventfunc(&f(), p.x, p.y);
        Application->ProcessMessages();
    }
    static void clickAt(Pt m) { clickPixel(pixelOf(m)); }

    // Select > Window, Ctrl+O, the focus click at `focus`, a window over the whole canvas.
    static void offsetByWindow(Pt focus) {
        f().Window1->Click();
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        clickAt(focus);
        clickPixel(TPoint{5, 5});
        f().MseMovedfunc(&f(), 300, 300);
        clickPixel(TPoint{f().ClientWidth - 5, f().ClientHeight - 5});
        WORD esc = 27;
        f().EscKeyPressfunc(&f(), &esc);
        f().Segment1->Click();
    }

    // Machine > Rout Automatically and a click on the middle of each copy from `from` on that no
    // route has taken yet, zoomed in so that the copy lies well apart from its source.
    static void routFrom(int32_t from) {
        for (int32_t i = from; i < f().objnum; ++i) {
            if (ObjectArray[i].depth <= 0.0 || RoutedFlagArray[i]) {
                continue;
            }
            const std::vector<Pt> pts = flatten(ObjectArray[i]);
            Pt m = pts[pts.size() / 2];
            if (pts.size() == 2) {
                m = {(pts[0].x + pts[1].x) / 2, (pts[0].y + pts[1].y) / 2};
            }
            double zoom = 1.0;
            const double r = f().drilldiameter * 0.5 * unitconv.unitspercm;
            while (zoom < 4096 && r * unitconv.machtopix * zoom < 30) {
                zoom *= 2;
            }
            setView(zoom, m.x * unitconv.machtopix - 400.0 / zoom,
                    m.y * unitconv.machtopix - 300.0 / zoom, 0, 0);
            f().Rout1->Click();
            clickAt(m);
            Application->ProcessMessages();
            f().routprof = false;
            ASSERT_TRUE(RoutedFlagArray[i]) << "copy " << i << " routed by its click";
        }
    }
};

struct Finding {
    double gouge = 0.0; // machine units across the widest patch swept into the shape
    Pt gougeat{};
    double uncut = 0.0; // machine units across the widest patch left round it
    Pt uncutat{};
};

// Where the tool sweeps against the shape `walls` (a closed chain in order): nothing inside it
// (three units for the rounding), and everything within 1.5 tool radii round it that the tool
// can reach swept. A `hole`'s part lies round it, and the tool sweeps inside it. With `deep`
// (cm), only the feeds that go that deep count as sweeping round it.
Finding judge(const gcodecheck::Rs274Run& run, bool metric, double r,
              const std::vector<ObjectRecord>& walls, bool hole = false, double deep = 0.0) {
    Finding out;
    const double perg = metric ? MuPerMm : 14400.0;
    const double percm = metric ? 10.0 : 1 / 2.54;
    const double surface = -Form_Mivelta->clearance * percm;
    const std::vector<Path> paths = cutPaths(run, perg, surface);
    const Paths swept = sweptBy(paths, r);
    const Paths sweptdeep =
        deep > 0.0 ? sweptBy(cutPaths(run, perg, surface - deep * percm + 1e-4), r) : swept;
    const Paths shape{closedPath(walls)};
    const Paths part =
        hole ? clip(offsetBy(shape, 4.0 * r), shape, ClipperLib::ctDifference) : shape;
    const Paths gouge = clip(swept, offsetBy(part, -3.0), ClipperLib::ctIntersection);
    out.gouge = widest(gouge, out.gougeat);
    // Reachable: off the part, where a disc of r fits.
    const Paths ring = hole ? clip(shape, offsetBy(shape, -2.5 * r), ClipperLib::ctDifference)
                            : clip(offsetBy(shape, 2.5 * r), shape, ClipperLib::ctDifference);
    const Paths reach = offsetBy(offsetBy(ring, -r, ClipperLib::jtMiter), r);
    const Paths expected = hole ? clip(reach, offsetBy(shape, -1.5 * r), ClipperLib::ctDifference)
                                : clip(reach, offsetBy(shape, 1.5 * r), ClipperLib::ctIntersection);
    const Paths uncut = offsetBy(
        offsetBy(clip(expected, sweptdeep, ClipperLib::ctDifference), -2.0, ClipperLib::jtMiter),
        2.0, ClipperLib::jtMiter);
    out.uncut = widest(uncut, out.uncutat);
    return out;
}

// The shape of one case, drawn as a user draws it, its walls kept out of routing.
struct ShapeCase {
    const char* what;
    int family; // 0 ellipse wizard, 1 rectangle wizard, 2 DXF ELLIPSE, 3 DXF polyline, 4 as G-code
    bool metric;
    bool far;
    double tool;          // cm
    double w, h;          // mm: the wizard's box, the DXF ellipse's major axis and ratio x 100
    int32_t step;         // the ellipse wizard's x step
    double turn;          // degrees: the DXF ellipse's major axis
    const char* bulges;   // the polyline: x, y (mm) and bulge of each corner
    bool allround = true; // everything round it cut (false: only kept out of it)
};

class ShapeOffsetOracle : public ShapeOffset {
protected:
    // The DXF text of the case, in millimetres about the origin.
    static std::string dxfOf(const ShapeCase& c) {
        Pairs e;
        if (c.family == 2) {
            const double a = c.turn * Pi / 180.0;
            e = {{0, "ELLIPSE"},
                 {8, "0"},
                 {10, "0"},
                 {20, "0"},
                 {30, "0"},
                 {11, std::to_string(c.w / 2 * std::cos(a))},
                 {21, std::to_string(c.w / 2 * std::sin(a))},
                 {31, "0"},
                 {40, std::to_string(c.h / 100.0)},
                 {41, "0"},
                 {42, "6.283185307179586"}};
        } else {
            std::istringstream in(c.bulges);
            std::vector<double> v;
            for (double d; in >> d;) {
                v.push_back(d);
            }
            e = {{0, "LWPOLYLINE"}, {8, "0"}, {90, std::to_string(v.size() / 3)}, {70, "1"}};
            for (size_t k = 0; k + 2 < v.size(); k += 3) {
                e.push_back({10, std::to_string(v[k])});
                e.push_back({20, std::to_string(v[k + 1])});
                e.push_back({42, std::to_string(v[k + 2])});
            }
        }
        return dxfFile(e);
    }

    // The chain `walls` (in order) as a milling program in mm.
    static std::string gcodeOf(const std::vector<ObjectRecord>& walls) {
        std::string g = "G21 G90 G17\nG00 Z5\n";
        char line[200];
        Pt at{0, 0};
        for (size_t i = 0; i < walls.size(); ++i) {
            const ObjectRecord& o = walls[i];
            const Pt p1{double(o.x1), double(o.y1)}, p2{double(o.x2), double(o.y2)};
            bool forward;
            if (i == 0) {
                const ObjectRecord& nx = walls[1];
                forward = (o.x2 == nx.x1 && o.y2 == nx.y1) || (o.x2 == nx.x2 && o.y2 == nx.y2);
                at = forward ? p1 : p2;
                std::snprintf(line, sizeof line, "G00 X%.4f Y%.4f\nG01 Z-1 F100\n", at.x / MuPerMm,
                              at.y / MuPerMm);
                g += line;
            } else {
                forward =
                    std::hypot(p1.x - at.x, p1.y - at.y) <= std::hypot(p2.x - at.x, p2.y - at.y);
            }
            const Pt to = forward ? p2 : p1;
            if (o.objtype == ObjCircle) {
                // An arc's angles grow from its first end to its second: G3 that way round.
                std::snprintf(line, sizeof line, "%s X%.4f Y%.4f I%.4f J%.4f\n",
                              forward ? "G03" : "G02", to.x / MuPerMm, to.y / MuPerMm,
                              (o.x3 - at.x) / MuPerMm, (o.y3 - at.y) / MuPerMm);
            } else {
                std::snprintf(line, sizeof line, "G01 X%.4f Y%.4f\n", to.x / MuPerMm,
                              to.y / MuPerMm);
            }
            g += line;
            at = to;
        }
        return g + "G00 Z5\nM30\n";
    }

    // The case's shape at machine point `at`, its walls kept out, as the drawing.
    static std::vector<ObjectRecord> draw(const ShapeCase& c, Pt at, const std::string& dir) {
        if (c.family <= 1) {
            const double w = c.w * MuPerMm, h = c.h * MuPerMm;
            frame(at, {at.x + w, at.y + h});
            f().parabolastep = c.step;
            f().keepout = true;
            (c.family == 0 ? f().Elipse1 : f().Rectangle1)->Click();
            clickAt(at);
            clickAt({at.x + w, at.y + h});
            f().keepout = false;
            return {ObjectArray, ObjectArray + f().objnum};
        }
        DxfImportSettings s;
        s.diameter = c.tool;
        std::istringstream in(dxfOf(c));
        const DxfReadResult read = readDxfDrawing(in, s);
        EXPECT_TRUE(read.ok());
        int32_t minx = INT32_MAX, miny = INT32_MAX;
        for (const ObjectRecord& o : read.objects) {
            minx = std::min({minx, o.x1, o.x2});
            miny = std::min({miny, o.y1, o.y2});
        }
        const int32_t dx = int32_t(at.x) - minx, dy = int32_t(at.y) - miny;
        std::vector<ObjectRecord> walls;
        for (ObjectRecord o : read.objects) {
            o.x1 += dx;
            o.x2 += dx;
            o.y1 += dy;
            o.y2 += dy;
            if (o.objtype == ObjCircle) {
                o.x3 += dx;
                o.y3 += dy;
            }
            o.depth = KeepOutDepth;
            walls.push_back(o);
        }
        if (c.family == 4) {
            // Read back by File > Import G-Code as a milling program: the save question, the
            // report and the origin offset declined.
            const std::string path = dir + "/outline.nc";
            FILE* out = std::fopen(path.c_str(), "w");
            EXPECT_NE(out, nullptr);
            if (out != nullptr) {
                std::fputs(gcodeOf(walls).c_str(), out);
                std::fclose(out);
            }
            lathemode = false;
            seam().QueueBox(IDNO);
            seam().QueueFile(path);
            seam().QueueBox(IDNO);
            seam().QueueBox(IDNO);
            f().ImportGCode1->Click();
            Application->ProcessMessages();
            lathemode = true;
            walls.clear();
            for (int32_t i = 0; i < f().objnum; ++i) {
                if (ObjectArray[i].objtype == ObjLine || ObjectArray[i].objtype == ObjCircle) {
                    ObjectRecord o = ObjectArray[i];
                    o.depth = KeepOutDepth;
                    walls.push_back(o);
                }
            }
            // The outline alone, unrouted: the plunge's point goes.
            emptyDrawingIn(c.metric);
        }
        for (const ObjectRecord& o : walls) {
            EXPECT_TRUE(AppendDrawingObject(o));
        }
        drawobject.Undo();
        Pt lo{1e18, 1e18}, hi{-1e18, -1e18};
        for (const ObjectRecord& o : walls) {
            for (const Pt& q : flatten(o)) {
                lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
                hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
            }
        }
        frame(lo, hi);
        return walls;
    }

    // Ctrl+O by window with the focus three pixels outside (or inside) the middle of the first
    // wall.
    static void offsetOutside(const std::vector<ObjectRecord>& walls, const Paths& shape,
                              bool inside = false) {
        const std::vector<Pt> first = flatten(walls[0]);
        const Pt a = first.front(), b = first.back();
        const Pt m =
            first.size() == 2 ? Pt{(a.x + b.x) / 2, (a.y + b.y) / 2} : first[first.size() / 2];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const Pt nrm{-(b.y - a.y) / len, (b.x - a.x) / len};
        const double d = 3.0 * unitconv.pixtomach / f().zoom;
        Pt focus{m.x + d * nrm.x, m.y + d * nrm.y};
        if ((ClipperLib::PointInPolygon(ip(focus.x, focus.y), shape[0]) != 0) != inside) {
            focus = {m.x - d * nrm.x, m.y - d * nrm.y};
        }
        offsetByWindow(focus);
    }

    // Ctrl+O and a click beside the middle of each wall in turn, outside (or inside) it, zoomed
    // in so that the click lies a few pixels off the wall; Esc.
    static void offsetByClicks(const std::vector<ObjectRecord>& walls, const Paths& shape, double r,
                               bool inside = false) {
        f().Segment1->Click();
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        for (const ObjectRecord& w : walls) {
            const std::vector<Pt> pts = flatten(w);
            const size_t k = pts.size() / 2;
            const Pt a = pts.size() == 2 ? pts[0] : pts[k - 1];
            const Pt b = pts.size() == 2 ? pts[1] : pts[k + 1];
            const Pt m = pts.size() == 2 ? Pt{(a.x + b.x) / 2, (a.y + b.y) / 2} : pts[k];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            const Pt nrm{-(b.y - a.y) / len, (b.x - a.x) / len};
            const double wall =
                std::hypot(pts.back().x - pts.front().x, pts.back().y - pts.front().y);
            const double d = std::max(2.0, std::min(0.25 * wall, 0.2 * r));
            Pt p{m.x + d * nrm.x, m.y + d * nrm.y};
            if ((ClipperLib::PointInPolygon(ip(p.x, p.y), shape[0]) != 0) != inside) {
                p = {m.x - d * nrm.x, m.y - d * nrm.y};
            }
            double zoom = 1.0;
            while (zoom < 4096 && d * zoom * unitconv.machtopix < 2.0) {
                zoom *= 2;
            }
            setView(zoom, p.x * unitconv.machtopix - 400.0 / zoom,
                    p.y * unitconv.machtopix - 300.0 / zoom, 0, 0);
            clickPixel(TPoint{400, 300});
        }
        WORD esc = 27;
        f().EscKeyPressfunc(&f(), &esc);
    }

    // A case's shape drawn in an empty drawing in its units, with its tool and 0.3 cm deep: the
    // walls drawn, and in `r` the tool radius in machine units.
    std::vector<ObjectRecord> drawCase(const ShapeCase& c, const std::string& dir, double& r) {
        emptyDrawingIn(c.metric);
        f().workwidth = f().workheight = c.metric ? 1000.0 : 400.0;
        f().drilldiameter = c.tool;
        f().depthofcut = 0.3;
        f().duplicate = true;
        r = c.tool * 0.5 * unitconv.unitspercm;
        const Pt at = c.far ? Pt{4.2e6, 3.7e6} : Pt{60000, 50000};
        return draw(c, at, dir);
    }
};

// Each shape offset outside over a window from a focus three pixels outside its first wall, every
// copy routed and the job exported with the bridged gap as it ships: the swept tool reaches no
// more than rounding into the shape, and leaves nothing wider than a tenth of the tool radius
// uncut within 1.5 tool radii of it where the tool could reach. A copy on the wrong side or short
// of the radius, a chain left open at a corner, or a connector cut across the shape fails.
TEST_F(ShapeOffsetOracle, WizardAndImportedShapesOffsetByWindowAreCutAllRoundClearOfThem) {
    SKIP_WITHOUT_RS274();
    const ShapeCase cases[] = {
        {"ellipse, default step", 0, true, false, 0.3175, 60, 40, 100, 0, ""},
        // The wall at this one's tip is shorter than the end tolerance (the step caps it), so the
        // chain closes past it: its neighbours' copies meet beyond it and leave a 0.24 mm sliver.
        {"ellipse, coarse step, narrow", 0, true, false, 0.47625, 19.06, 4.82, 380, 0, "", false},
        {"ellipse, fine step, far", 0, false, true, 0.1, 25, 32, 20, 0, ""},
        {"ellipse, wide tool", 0, false, false, 1.27, 150, 60, 250, 0, ""},
        {"rectangle", 1, true, false, 0.635, 50, 30, 100, 0, ""},
        {"square, tiny, far", 1, false, true, 0.05, 2.2, 2.2, 100, 0, ""},
        {"DXF ellipse turned", 2, true, false, 0.47625, 40, 40, 100, 37, ""},
        {"DXF ellipse, narrow, far", 2, false, true, 0.3175, 120, 25, 100, 143, ""},
        {"DXF polyline, bowed out", 3, true, false, 0.3175, 0, 0, 100, 0,
         "0 0 0.3  40 0 0  40 25 0.5  0 25 0"},
        {"DXF polyline, bowed in and out, far", 3, false, true, 0.635, 0, 0, 100, 0,
         "0 0 0  60 0 -0.15  60 40 0  30 55 0.2  0 40 0"},
        {"the same read back from G-code", 4, true, false, 0.635, 0, 0, 100, 0,
         "0 0 0  60 0 -0.15  60 40 0  30 55 0.2  0 40 0"},
        // Ellipses smaller than the bridged gap, with tools wider than they are: the copies of
        // their short chords are routed as several pieces, and the gaps between the pieces used
        // to be cut straight across the ellipse (0.09 to 0.44 mm into it).
        {"DXF ellipse 1.5 mm, 1 mm tool", 2, true, false, 0.1, 1.5, 30, 100, 90, ""},
        {"DXF ellipse 1.5 mm, 3.175 mm tool, far", 2, true, true, 0.3175, 1.5, 30, 100, 0, ""},
        {"DXF ellipse 2.5 mm, turned", 2, true, false, 0.3175, 2.5, 55, 100, 23, ""},
    };
    const std::string dir = vcltest::tempDir();
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        double r = 0.0;
        const std::vector<ObjectRecord> walls = drawCase(c, dir, r);
        ASSERT_GE(walls.size(), 3u);
        const int32_t drawn = f().objnum;
        const Paths shape{closedPath(walls)};
        offsetOutside(walls, shape);
        ASSERT_GT(f().objnum, drawn) << "copies made";
        ASSERT_NO_FATAL_FAILURE(routFrom(drawn));

        const gcodecheck::Rs274Run run = exportAndRun("shape" + std::to_string(&c - cases));
        const Finding found = judge(run, c.metric, r, walls);
        EXPECT_LT(found.gouge, 4.0) << "units swept into the shape at (" << found.gougeat.x << ", "
                                    << found.gougeat.y << ")";
        EXPECT_TRUE(!c.allround || found.uncut < 0.1 * r)
            << found.uncut << " units left uncut beside the shape at (" << found.uncutat.x << ", "
            << found.uncutat.y << ")";
    }
}

// Outlines bowed in next to their points, where a copy's lengthened line or circle misses the
// next copy's circle (the copy of an arc bowed in is a smaller circle): the copies stop short
// round the point. An arc about the point joins them, so that the copies meet end to end as
// stored, one closed contour, and the cut goes round the point, not straight across it as the
// bridged gap did (up to 0.39 mm into the part) nor lifting over it.
TEST_F(ShapeOffsetOracle, CopiesStoppingShortRoundAPointAreJoinedByAnArcAboutIt) {
    SKIP_WITHOUT_RS274();
    const char* const bowedin = "3.708299 -0.089111 0  3.396635 1.031279 -0.330738  "
                                "-0.543679 1.071430 0  -2.466031 1.468844 0.009879  "
                                "-3.730721 0.257922 0  -2.741318 -1.040721 0.395271  "
                                "0.108185 -1.555315 -0.718905  2.682802 -1.048193 -0.472232";
    const char* const small = "0.339103 -0.042484 0  0.175929 0.811173 0.355952  "
                              "-0.444505 -0.241618 -0.830135  0.138925 -0.716136 0.267918";
    const ShapeCase cases[] = {
        {"DXF polyline bowed in, 1 mm tool, far", 3, true, true, 0.1, 0, 0, 100, 0, bowedin},
        {"the same read back from G-code", 4, true, true, 0.1, 0, 0, 100, 0, bowedin},
        {"a small one read back from G-code, 0.5 mm tool", 4, true, false, 0.05, 0, 0, 100, 0,
         small},
        {"the same in inches", 3, false, false, 0.05, 0, 0, 100, 0, small},
        {"a crescent of two arcs, its horns closing the chain", 3, true, false, 0.1, 0, 0, 100, 0,
         "0 0 0.9  10 0 -0.8"},
    };
    const std::string dir = vcltest::tempDir();
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        double r = 0.0;
        const std::vector<ObjectRecord> walls = drawCase(c, dir, r);
        ASSERT_GE(walls.size(), 2u);
        const int32_t drawn = f().objnum;
        offsetOutside(walls, Paths{closedPath(walls)});
        ASSERT_GT(f().objnum, drawn) << "copies made";

        // Every end of every copy is an end of another copy, and some copy is an arc of the tool
        // radius about a point of the outline.
        const std::vector<ObjectRecord> copies(ObjectArray + drawn, ObjectArray + f().objnum);
        expectEveryEndMet(copies);
        bool roundpoint = false;
        for (size_t i = 0; i < copies.size(); ++i) {
            const ObjectRecord& o = copies[i];
            roundpoint =
                roundpoint || (o.objtype == ObjCircle && o.radius == std::lround(r) &&
                               std::any_of(walls.begin(), walls.end(), [&](const ObjectRecord& w) {
                                   return (w.x1 == o.x3 && w.y1 == o.y3) ||
                                          (w.x2 == o.x3 && w.y2 == o.y3);
                               }));
        }
        EXPECT_TRUE(roundpoint) << "an arc about a point of the outline";

        ASSERT_NO_FATAL_FAILURE(routFrom(drawn));
        const gcodecheck::Rs274Run run = exportAndRun("point" + std::to_string(&c - cases));
        const Finding found = judge(run, c.metric, r, walls);
        EXPECT_LT(found.gouge, 4.0) << "units swept into the shape at (" << found.gougeat.x << ", "
                                    << found.gougeat.y << ")";
        EXPECT_LT(found.uncut, 0.1 * r) << found.uncut << " units left uncut beside the shape at ("
                                        << found.uncutat.x << ", " << found.uncutat.y << ")";
    }
}

// Outlines with sharp points and short walls, a 0.635 cm tool: six walls with a point of 5
// degrees between the second and the third; a wall leaving the point (50, 0) back along the one
// before it, bowed away, and short walls (a cusp); a hole with a point of the part reaching into
// it, 5.5 degrees.
const char* const Spike = "0 0 0  20 -2 0  80 10 0  25 4 0  20 25 0  0 20 0";
const char* const Horn = "0 0 0  50 0 -0.236068  10 20 0  6 21 0  2 19 0  0 10 0";
const char* const Spiked = "0 0 0  60 0 0  60 40 0  31.2 40 0  30 15 0  28.8 40 0  0 40 0";

class SharpPoint : public ShapeOffsetOracle {
protected:
    enum Extra { None, Finish, Tab };
    struct Case {
        const char* what;
        const char* outline;
        bool metric, hole, byclick;
        Extra extra;
    };

    // The case offset outside (a hole inside) by clicks or by window, with a tab on the longest
    // copy or a finishing pass, routed and exported as `name`: the swept tool keeps out of the
    // part and cuts all along it, at the full depth but for a tab.
    void run(const Case& c, const std::string& dir, const std::string& name) {
        SCOPED_TRACE(c.what);
        const ShapeCase shape{c.what, 3, c.metric, false, 0.635, 0, 0, 100, 0, c.outline};
        double r = 0.0;
        const std::vector<ObjectRecord> walls = drawCase(shape, dir, r);
        ASSERT_GE(walls.size(), 6u);
        const int32_t drawn = f().objnum;
        const Paths outline{closedPath(walls)};
        if (c.byclick) {
            offsetByClicks(walls, outline, r, c.hole);
        } else {
            offsetOutside(walls, outline, c.hole);
        }
        ASSERT_GT(f().objnum, drawn) << "copies made";
        std::string made;
        for (int32_t i = drawn; i < f().objnum; ++i) {
            const ObjectRecord& o = ObjectArray[i];
            made += std::to_string(o.objtype) + " " + std::to_string(o.x1) + "," +
                    std::to_string(o.y1) + " " + std::to_string(o.x2) + "," + std::to_string(o.y2) +
                    " c " + std::to_string(o.x3) + "," + std::to_string(o.y3) + " r " +
                    std::to_string(o.radius) + " d " + std::to_string(o.depth) + "\n";
        }
        SCOPED_TRACE(made);
        if (c.extra == Tab) {
            // Wizard > Pocket | Tab, "Automatic", and a click on the middle of the longest copy.
            int32_t longest = -1;
            double most = 0.0;
            for (int32_t i = drawn; i < f().objnum; ++i) {
                const ObjectRecord& o = ObjectArray[i];
                const double len = std::hypot(double(o.x2) - o.x1, double(o.y2) - o.y1);
                if (o.objtype == ObjLine && len > most) {
                    longest = i;
                    most = len;
                }
            }
            ASSERT_GE(longest, 0);
            const ObjectRecord line = ObjectArray[longest];
            TForm_Pocket* w = Form_Pocket;
            f().Pocket1Click(f().Pocket1);
            w->PocketPageControl->ActivePageIndex = 4;
            w->CheckBox1->Checked = true;
            w->Button1->Click();
            ASSERT_EQ(w->offsetautomode, 9);
            const Pt m{(line.x1 + line.x2) / 2.0, (line.y1 + line.y2) / 2.0};
            setView(8.0, m.x * unitconv.machtopix - 400.0 / 8, m.y * unitconv.machtopix - 300.0 / 8,
                    0, 0);
            clickPixel(TPoint{400, 300});
            WORD esc = 27;
            f().EscKeyPressfunc(&f(), &esc);
            ASSERT_TRUE(std::any_of(
                ObjectArray + drawn, ObjectArray + f().objnum,
                [&](const ObjectRecord& o) { return std::fabs(o.depth - line.depth / 2) < 1e-9; }))
                << "a tab at half the depth";
        }
        if (c.extra == Finish) {
            f().depthofsinglecut = 0.1;
            std::fill(std::begin(f().materialsinglecut), std::end(f().materialsinglecut), 0.1);
            f().depthofcutfinish = 0.2;
            f().depthofsinglecutfinish = 0.05;
        }
        ASSERT_NO_FATAL_FAILURE(routFrom(drawn));
        const gcodecheck::Rs274Run run = exportAndRun(name);
        const Finding found =
            judge(run, c.metric, r, walls, c.hole, c.extra == Tab ? 0.0 : f().depthofcut);
        EXPECT_LT(found.gouge, 4.0) << "units swept into the part at (" << found.gougeat.x << ", "
                                    << found.gougeat.y << ")";
        EXPECT_LT(found.uncut, 0.1 * r) << found.uncut << " units left uncut beside the part at ("
                                        << found.uncutat.x << ", " << found.uncutat.y << ")";
    }
};

// At a point sharper than the joins reach (the lengthened copies no longer cross) or at a cusp
// (a wall leaving the point along the one before it), the copies are joined by an arc about the
// point; offset by clicks beside each wall and by a window, in millimetres and inches, with a tab
// or a finishing pass, routed and exported, the cut goes round the point.
TEST_F(SharpPoint, OutsideAPointOrACuspTheCutGoesRoundIt) {
    SKIP_WITHOUT_RS274();
    const Case cases[] = {
        {"point by clicks", Spike, true, false, true, None},
        {"point by window, inches, finishing pass", Spike, false, false, false, Finish},
        {"cusp by clicks, inches", Horn, false, false, true, None},
        {"point by window, a tab", Spike, true, false, false, Tab},
    };
    const std::string dir = vcltest::tempDir();
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(run(c, dir, "sharp" + std::to_string(&c - cases)));
    }
}

// Inside a hole, the part's point reaching into it narrower than the tool at its foot: the copy
// of the wall beside the foot, its free end not yet cut back by the next copy, came within 1272
// units of the point's far wall, and its click was refused, leaving that wall uncut (2700 units).
TEST_F(SharpPoint, InsideAHoleTheCutGoesRoundThePartsPoint) {
    SKIP_WITHOUT_RS274();
    const Case cases[] = {
        {"by clicks, finishing pass", Spiked, true, true, true, Finish},
        {"by window, inches", Spiked, false, true, false, None},
    };
    const std::string dir = vcltest::tempDir();
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(run(c, dir, "hole" + std::to_string(&c - cases)));
    }
}

// The same point with the wall after it starting 3 units off it, as a drawing read from a file
// may hold it: the joins pair the two walls' ends within their tolerance, and the arc that joins
// the copies turns about a point by the corner a tool radius from both copies' ends. Without it
// the copies stopped short: a 1 mm tool's export bridged the gap straight across the point, 18
// units into the part, and a 6.35 mm tool's lifted over it and left 2.7 mm round it uncut.
TEST_F(ShapeOffsetOracle, APointWhoseWallsMeetWithinTheToleranceIsCutRound) {
    SKIP_WITHOUT_RS274();
    struct Case {
        const char* what;
        double tool;
        bool byclick;
    };
    const Case cases[] = {
        {"1 mm tool by window", 0.1, false},
        {"6.35 mm tool by clicks", 0.635, true},
    };
    const std::string dir = vcltest::tempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShapeCase shape{c.what, 3, true, false, c.tool, 0, 0, 100, 0, Spike};
        double r = 0.0;
        std::vector<ObjectRecord> walls = drawCase(shape, dir, r);
        ASSERT_EQ(walls.size(), 6u);
        ASSERT_TRUE(walls[1].x2 == walls[2].x1 && walls[1].y2 == walls[2].y1);
        walls[2].x1 += 3;
        walls[2].y1 -= 2;
        ObjectArray[2] = walls[2];
        drawobject.Undo();
        const int32_t drawn = f().objnum;
        const Paths outline{closedPath(walls)};
        if (c.byclick) {
            offsetByClicks(walls, outline, r);
        } else {
            offsetOutside(walls, outline);
        }
        ASSERT_GT(f().objnum, drawn) << "copies made";
        ASSERT_NO_FATAL_FAILURE(routFrom(drawn));
        const gcodecheck::Rs274Run run = exportAndRun("near" + std::to_string(&c - cases));
        const Finding found = judge(run, true, r, walls, false, f().depthofcut);
        EXPECT_LT(found.gouge, 4.0) << "units swept into the part at (" << found.gougeat.x << ", "
                                    << found.gougeat.y << ")";
        EXPECT_LT(found.uncut, 0.1 * r) << found.uncut << " units left uncut beside the part at ("
                                        << found.uncutat.x << ", " << found.uncutat.y << ")";
    }
}

// Ellipses a few millimetres across, of many elements shorter than the end tolerance (a DXF
// ellipse's chords, the wizard's short closing lines), offset outside by Ctrl+O by window or by
// clicks with tools wider than they are. The first element's free end lies within the tolerance
// of the third or fourth already: the chain closed there while the outline ran on, so the copies
// came in short closed pieces lying across each other (ends up to 152 units apart), and a wall
// after a closed piece was left without a copy (33 units uncut beside a 1.5 mm wizard ellipse).
// Now the copies meet end to end as one contour, and the export cuts all round the ellipse, clear
// of it.
TEST_F(ShapeOffsetOracle, TinyEllipsesOffsetAsOneClosedContour) {
    SKIP_WITHOUT_RS274();
    struct Case {
        ShapeCase shape;
        bool byclick;
    };
    const Case cases[] = {
        {{"DXF ellipse 1.5 mm, ratio 0.5, 1 mm tool", 2, true, false, 0.1, 1.5, 50, 100, 30, ""},
         false},
        {{"DXF ellipse 2.5 mm, ratio 0.3, 3.175 mm tool, by clicks", 2, true, false, 0.3175, 2.5,
          30, 100, 30, ""},
         true},
        {{"DXF ellipse 4 mm, ratio 0.7, 1 mm tool, inches, far", 2, false, true, 0.1 / 2.54, 4, 70,
          100, 120, ""},
         false},
        {{"wizard ellipse 1.5 by 0.45 mm, 1 mm tool, by clicks", 0, true, false, 0.1, 1.5, 0.45,
          100, 0, ""},
         true},
        {{"wizard ellipse 2.5 by 1.25 mm, 1 mm tool, far", 0, true, true, 0.1, 2.5, 1.25, 100, 0,
          ""},
         false},
    };
    const std::string dir = vcltest::tempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape.what);
        double r = 0.0;
        const std::vector<ObjectRecord> walls = drawCase(c.shape, dir, r);
        ASSERT_GE(walls.size(), 10u);
        const int32_t drawn = f().objnum;
        const Paths shape{closedPath(walls)};
        if (c.byclick) {
            offsetByClicks(walls, shape, r);
        } else {
            offsetOutside(walls, shape);
        }
        const std::vector<ObjectRecord> copies(ObjectArray + drawn, ObjectArray + f().objnum);
        expectEveryEndMet(copies);

        ASSERT_NO_FATAL_FAILURE(routFrom(drawn));
        const gcodecheck::Rs274Run run = exportAndRun("tiny" + std::to_string(&c - cases));
        const Finding found = judge(run, c.shape.metric, r, walls);
        EXPECT_LT(found.gouge, 4.0) << "units swept into the ellipse at (" << found.gougeat.x
                                    << ", " << found.gougeat.y << ")";
        EXPECT_LT(found.uncut, 0.1 * r) << found.uncut << " units left uncut beside it at ("
                                        << found.uncutat.x << ", " << found.uncutat.y << ")";
    }
}

#endif

} // namespace
