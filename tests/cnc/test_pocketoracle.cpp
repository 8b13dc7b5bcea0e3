// Pockets made as a user makes them (the wizard armed, a click beside the outline or a zone
// dragged), exported with Machine > Export and run by rs274; the tool swept along every feed
// below the work surface is checked with Clipper: it keeps clear of the outline and of every
// island drawn inside it, no rapid goes below the surface, no feed below the objects' depth, the
// levels follow the depth per pass, and the largest patch left uncut where the tool could reach
// is measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cam/circularpocket.h"
#include "cnc/singlecut.h"
#include "settings/C_select.h"
#include "dialogs/Pocket.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/jobfixture.h"
#include "tests/interaction/sessionsteps.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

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
using clipperops::Pt;

constexpr double Pi = 3.14159265358979323846;
constexpr double MuPerMm = 566.929133858;
constexpr double S = 4.0; // Clipper units per machine unit

IntPoint ip(double x, double y) {
    return IntPoint(cInt(std::llround(x * S)), cInt(std::llround(y * S)));
}

// A closed chain of lines and arcs (each either way round) as one polygon.
Path closedPath(const std::vector<ObjectRecord>& chain) {
    return clipperops::closedPath(chain, S);
}

using clipperops::clip;

Paths offsetBy(const Paths& in, double units) {
    ClipperLib::ClipperOffset co(2.0, 0.25 * S);
    co.AddPaths(in, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    Paths out;
    co.Execute(out, units * S);
    return out;
}

double areaMm2(const Paths& p) {
    double a = 0.0;
    for (const Path& q : p) {
        a += ClipperLib::Area(q);
    }
    return a / (S * S) / (MuPerMm * MuPerMm);
}

// How far into `region` a disc fits (machine units), by halving.
double inscribed(const Paths& region) {
    return clipperops::inscribed(region, S);
}

// The distance of (x, y) from the edges of `walls` (machine units).
double fromEdges(const Paths& walls, double x, double y) {
    double best = 1e300;
    for (const Path& p : walls) {
        for (size_t k = 0; k < p.size(); ++k) {
            const IntPoint& a = p[k];
            const IntPoint& b = p[(k + 1) % p.size()];
            const double ax = a.X / S, ay = a.Y / S, dx = (b.X - a.X) / S, dy = (b.Y - a.Y) / S;
            const double l2 = dx * dx + dy * dy;
            const double u =
                l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(x - ax - u * dx, y - ay - u * dy));
        }
    }
    return best;
}

ObjectRecord lineRec(double x1, double y1, double x2, double y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = RoundHalfAway(x1);
    r.y1 = RoundHalfAway(y1);
    r.x2 = RoundHalfAway(x2);
    r.y2 = RoundHalfAway(y2);
    return r;
}

// An arc about (cx, cy) counter-clockwise from a1 to a2 (degrees), its ends from its angles.
ObjectRecord arcRec(double cx, double cy, double radius, double a1, double a2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = RoundHalfAway(cx);
    r.y3 = RoundHalfAway(cy);
    r.radius = RoundHalfAway(radius);
    r.angle1 = RoundHalfAway(a1 * 3600.0);
    r.angle2 = RoundHalfAway(a2 * 3600.0);
    const double k = Pi / 180.0 / 3600.0;
    r.x1 = RoundHalfAway(r.x3 + r.radius * std::cos(r.angle1 * k));
    r.y1 = RoundHalfAway(r.y3 + r.radius * std::sin(r.angle1 * k));
    r.x2 = RoundHalfAway(r.x3 + r.radius * std::cos(r.angle2 * k));
    r.y2 = RoundHalfAway(r.y3 + r.radius * std::sin(r.angle2 * k));
    return r;
}

// A closed polygon with right-angled corners as lines, the corners rounded by arcs of `rho` (0:
// sharp; at most 0.45 of the shortest side).
std::vector<ObjectRecord> polygonWalls(const std::vector<Pt>& v, double rho) {
    std::vector<ObjectRecord> out;
    const size_t n = v.size();
    if (rho <= 0.0) {
        for (size_t k = 0; k < n; ++k) {
            out.push_back(lineRec(v[k].x, v[k].y, v[(k + 1) % n].x, v[(k + 1) % n].y));
        }
        return out;
    }
    // No side shorter than two arcs' reach.
    for (size_t k = 0; k < n; ++k) {
        rho =
            std::min(rho, 0.45 * std::hypot(v[(k + 1) % n].x - v[k].x, v[(k + 1) % n].y - v[k].y));
    }
    // Each corner's tangent points and arc; sides between them.
    std::vector<Pt> entry(n), exit(n);
    std::vector<ObjectRecord> arcs(n);
    for (size_t k = 0; k < n; ++k) {
        const Pt a = v[(k + n - 1) % n], b = v[k], c = v[(k + 1) % n];
        const double l1 = std::hypot(b.x - a.x, b.y - a.y), l2 = std::hypot(c.x - b.x, c.y - b.y);
        const Pt in{(b.x - a.x) / l1, (b.y - a.y) / l1}, o{(c.x - b.x) / l2, (c.y - b.y) / l2};
        // Right-angled corners only: the tangent points lie rho from the corner.
        entry[k] = {b.x - rho * in.x, b.y - rho * in.y};
        exit[k] = {b.x + rho * o.x, b.y + rho * o.y};
        const Pt centre{b.x - rho * in.x + rho * o.x, b.y - rho * in.y + rho * o.y};
        const double ae = std::atan2(entry[k].y - centre.y, entry[k].x - centre.x) * 180 / Pi;
        const double ax = std::atan2(exit[k].y - centre.y, exit[k].x - centre.x) * 180 / Pi;
        const bool left = in.x * o.y - in.y * o.x > 0.0;
        double s = left ? ae : ax, e = left ? ax : ae;
        if (e <= s) {
            e += 360.0;
        }
        arcs[k] = arcRec(centre.x, centre.y, rho, s, e);
    }
    for (size_t k = 0; k < n; ++k) {
        out.push_back(arcs[k]);
        const size_t j = (k + 1) % n;
        out.push_back(lineRec(exit[k].x, exit[k].y, entry[j].x, entry[j].y));
    }
    // Start with a side: the first side clicked is out[0].
    std::rotate(out.begin(), out.begin() + 1, out.end());
    return out;
}

struct Shape {
    std::string what;
    int page = 1;                    // 0 circular, 1 contour, 2 zig-zag
    std::vector<ObjectRecord> walls; // path order; walls[0] is clicked
    std::vector<std::vector<ObjectRecord>> islands;
    Pt click{};          // where the pocket is clicked (machine units)
    Pt zone0{}, zone1{}; // the zig-zag zone's corners
};

// The outline's corners, in path order, the first side along the top from (x0, y0).
std::vector<Pt> outlineCorners(int kind, double x0, double y0, double w, double h,
                               std::mt19937& rng) {
    auto u = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    if (kind == 0) {
        return {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    }
    if (kind == 1) { // L: the lower right part cut away
        const double cw = w * u(0.3, 0.6), ch = h * u(0.3, 0.6);
        return {{x0, y0},
                {x0 + w, y0},
                {x0 + w, y0 + h - ch},
                {x0 + w - cw, y0 + h - ch},
                {x0 + w - cw, y0 + h},
                {x0, y0 + h}};
    }
    // U: a notch from the bottom middle
    const double nw = w * u(0.25, 0.45), nd = h * u(0.35, 0.6);
    const double nx = x0 + (w - nw) / 2;
    return {{x0, y0},
            {x0 + w, y0},
            {x0 + w, y0 + h},
            {nx + nw, y0 + h},
            {nx + nw, y0 + h - nd},
            {nx, y0 + h - nd},
            {nx, y0 + h},
            {x0, y0 + h}};
}

// Whether (x, y) lies inside `poly` at least `margin` from its edges.
bool insideBy(const Paths& poly, double x, double y, double margin) {
    return ClipperLib::PointInPolygon(ip(x, y), poly[0]) == 1 && fromEdges(poly, x, y) >= margin;
}

Shape randomShape(std::mt19937& rng, double ox, double oy, double r, int islands) {
    auto u = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    Shape s;
    const int kind = int(rng() % 6);
    const double mm = MuPerMm;
    if (kind == 5) {
        s.what = "circle";
        s.page = 0;
        const double R = u(12, 35) * mm;
        const double cx = ox + R, cy = oy + R;
        s.walls = {arcRec(cx, cy, R, 0.0, 360.0)};
        s.walls[0].x2 = s.walls[0].x1;
        s.walls[0].y2 = s.walls[0].y1;
        s.click = {cx + R - 3.0 * unitconv.pixtomach, cy};
    } else if (kind == 4) {
        s.what = "zone";
        s.page = 2;
        const double w = u(25, 70) * mm, h = u(20, 50) * mm;
        s.zone0 = {ox, oy};
        s.zone1 = {ox + w, oy + h};
    } else {
        const double w = u(30, 80) * mm, h = u(25, 60) * mm;
        const int outline = kind == 3 ? int(rng() % 3) : kind;
        const std::vector<Pt> v = outlineCorners(outline, ox, oy, w, h, rng);
        double rho = 0.0;
        if (kind == 3) {
            const double rhos[] = {0.3, 0.8, 1.5, 4.0};
            rho = rhos[rng() % 4] * r;
        }
        const char* names[] = {"rectangle", "L", "U"};
        s.what =
            std::string(names[outline]) + (rho > 0 ? " rounded " + std::to_string(int(rho)) : "");
        s.walls = polygonWalls(v, rho);
        const ObjectRecord& w0 = s.walls[0];
        s.click = {(w0.x1 + w0.x2) / 2.0, (w0.y1 + w0.y2) / 2.0 + 3.0 * unitconv.pixtomach};
    }
    // Islands: circles and squares inside the outline, clear of its edges and of each other.
    if (s.page != 2) {
        const Paths outline{closedPath(s.walls)};
        for (int k = 0, tries = 0; k < islands && tries < 200; ++tries) {
            const bool circle = rng() % 2 == 0;
            const double size = u(3, 8) * mm;
            const Pt c{u(ox, ox + 80 * mm), u(oy, oy + 70 * mm)};
            if (!insideBy(outline, c.x, c.y, size * 1.5 + 2 * r)) {
                continue;
            }
            bool apart = true;
            for (const auto& other : s.islands) {
                const Path p = closedPath(other);
                apart = apart && fromEdges(Paths{p}, c.x, c.y) > size * 1.5 + 2 * r &&
                        ClipperLib::PointInPolygon(ip(c.x, c.y), p) == 0;
            }
            if (!apart) {
                continue;
            }
            if (circle) {
                ObjectRecord o = arcRec(c.x, c.y, size, 0.0, 360.0);
                o.x2 = o.x1;
                o.y2 = o.y1;
                s.islands.push_back({o});
            } else {
                s.islands.push_back(polygonWalls({{c.x - size, c.y - size},
                                                  {c.x + size, c.y - size},
                                                  {c.x + size, c.y + size},
                                                  {c.x - size, c.y + size}},
                                                 0.0));
            }
            ++k;
        }
    }
    return s;
}

// A seeded shape near the origin or 2 m out for a tool of radius r (machine units), and the
// pocket's size in cm (-1: none), never below the tool.
Shape placedShape(std::mt19937& rng, bool far, double tool, double r, int islands, double& sizecm) {
    const double ox = (far ? 2000.0 : 20.0 + double(rng() % 40)) * MuPerMm;
    const double oy = (far ? 1500.0 : 20.0 + double(rng() % 40)) * MuPerMm;
    Shape s = randomShape(rng, ox, oy, r, islands);
    const double sizes[] = {-1.0, 1.0, 2.0, 0.8};
    sizecm = sizes[rng() % 4];
    if (sizecm > 0 && sizecm < tool) {
        sizecm = -1.0;
    }
    return s;
}

// The pocket's outline (the zone of a zig-zag pocket) and its islands.
void outlineAndIslands(const Shape& s, Paths& outline, Paths& islands) {
    if (s.page == 2) {
        outline = {Path{ip(s.zone0.x, s.zone0.y), ip(s.zone1.x, s.zone0.y),
                        ip(s.zone1.x, s.zone1.y), ip(s.zone0.x, s.zone1.y)}};
    } else {
        outline = {closedPath(s.walls)};
    }
    islands.clear();
    for (const auto& isl : s.islands) {
        islands.push_back(closedPath(isl));
    }
}

// The centre line of a feed from (x, y) in machine units, arcs in steps of about 20 units;
// `perg` machine units per G-code unit.
Path feedPath(const gcodecheck::Canon& c, bool arc, double x, double y, double perg) {
    Path p;
    if (arc) {
        const double cx = c.num(2), cy = c.num(3);
        const double rad = std::hypot(x - cx, y - cy);
        const double turn = gcodecheck::arcFeedLength(x, y, c) / rad * (c.num(4) > 0 ? 1 : -1);
        const double a0 = std::atan2(y - cy, x - cx);
        const int n = std::max(2, int(std::fabs(turn) * rad * perg / 20.0));
        for (int k = 0; k <= n; ++k) {
            const double a = a0 + turn * k / n;
            p.push_back(ip((cx + rad * std::cos(a)) * perg, (cy + rad * std::sin(a)) * perg));
        }
    } else {
        p.push_back(ip(x * perg, y * perg));
        p.push_back(ip(c.num(0) * perg, c.num(1) * perg));
    }
    return p;
}

// What the oracle found in one export.
struct Finding {
    double gougearea = 0.0;  // mm2 swept beyond the walls or into an island
    double gougewidth = 0.0; // mm: the widest disc in a patch of it
    double linecut = 0.0;    // mm of the lines standing in the pocket swept over
    double uncutarea = 0.0;  // mm2, the largest patch left where the tool reaches
    double uncutwidth = 0.0; // mm: the widest disc in it
    Pt uncutat{};
    int rapidsbelow = 0;
    int feedsdeeper = 0;
    bool levelsfollow = true; // every level a step of the depth per pass or an object's depth
    std::string levels;
};

// The tool of radius `r` (machine units) swept along every feed of `run` below `surface`, against
// the `region` it may sweep and the `expected` region it should clear; `deepest` and the steps
// in G-code units.
Finding sweep(const gcodecheck::Rs274Run& run, bool metric, double r, const Paths& region,
              const Paths& expected, double surface, const std::set<long>& allowed,
              const Paths& lines) {
    Finding out;
    const double perg = metric ? MuPerMm : 14400.0;
    const double deepest = allowed.empty() ? 0.0 : *allowed.rbegin() * 1e-4;
    ClipperLib::ClipperOffset co(2.0, 0.25 * S);
    double x = 0, y = 0, z = 0;
    const double eps = metric ? 0.0015 : 0.00006;
    std::set<long> levels;
    for (const gcodecheck::Canon& c : run.calls) {
        const bool traverse = c.name == "STRAIGHT_TRAVERSE";
        const bool arc = c.name == "ARC_FEED";
        if (!traverse && !arc && c.name != "STRAIGHT_FEED") {
            continue;
        }
        const double nx = c.num(0), ny = c.num(1), nz = arc ? c.num(5) : c.num(2);
        if (traverse) {
            if (nz < surface - eps || (z < surface - eps && (nx != x || ny != y))) {
                ++out.rapidsbelow;
            }
        } else if (std::min(z, nz) < surface - eps) {
            if (std::min(z, nz) < surface - deepest - eps) {
                ++out.feedsdeeper;
            }
            levels.insert(std::lround((surface - nz) * 1e4));
            const Path p = feedPath(c, arc, x, y, perg);
            co.AddPath(p, ClipperLib::jtRound, ClipperLib::etOpenRound);
        }
        x = nx;
        y = ny;
        z = nz;
    }
    for (long l : levels) {
        char text[32];
        std::snprintf(text, sizeof text, " %.4f", l * 1e-4);
        out.levels += text;
        // The interpreter prints four decimals of sums of six-decimal words.
        const auto near = allowed.lower_bound(l - 2);
        out.levelsfollow = out.levelsfollow && near != allowed.end() && *near <= l + 2;
    }
    Paths swept;
    co.Execute(swept, r * S);
    // Three units for the rounding of the walls, the passes and the words.
    const Paths gouge = clip(swept, offsetBy(region, 3.0), ClipperLib::ctDifference);
    out.gougearea = areaMm2(gouge);
    for (const Path& p : gouge) {
        if (ClipperLib::Orientation(p)) {
            out.gougewidth = std::max(out.gougewidth, 2.0 * inscribed(Paths{p}) / MuPerMm);
        }
    }
    if (!lines.empty()) {
        ClipperLib::Clipper c;
        c.AddPaths(lines, ClipperLib::ptSubject, false);
        c.AddPaths(offsetBy(swept, -3.0), ClipperLib::ptClip, true);
        ClipperLib::PolyTree tree;
        c.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        Paths over;
        ClipperLib::OpenPathsFromPolyTree(tree, over);
        for (const Path& p : over) {
            for (size_t k = 1; k < p.size(); ++k) {
                out.linecut +=
                    std::hypot(double(p[k].X - p[k - 1].X), double(p[k].Y - p[k - 1].Y)) / S /
                    MuPerMm;
            }
        }
    }
    // Left uncut where the tool reaches, slivers of two units left out.
    const Paths uncut =
        offsetBy(offsetBy(clip(expected, swept, ClipperLib::ctDifference), -2.0), 2.0);
    for (const Path& p : uncut) {
        if (!ClipperLib::Orientation(p)) {
            continue;
        }
        const double a = std::fabs(ClipperLib::Area(p)) / (S * S) / (MuPerMm * MuPerMm);
        if (a > out.uncutarea) {
            out.uncutarea = a;
            out.uncutat = {p[0].X / S, p[0].Y / S};
            out.uncutwidth = 2.0 * inscribed(Paths{p}) / MuPerMm;
        }
    }
    return out;
}

class PocketOracle : public jobtest::MillingJobTest {
protected:
    void SetUp() override {
        MillingJobTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        setMillingRates();
        seam().OnUnexpected = [](const std::string&) {};
    }

    static void view(Pt centre) {
        setView(1.0, 0.0, 0.0, int(std::floor(centre.x * unitconv.machtopix)) - 397,
                int(std::floor(centre.y * unitconv.machtopix)) - 300);
    }

    static TPoint pixelOf(Pt m) {
        return TPoint{int(std::lround(m.x * unitconv.machtopix)) - f().scrollx,
                      int(std::lround(m.y * unitconv.machtopix)) - f().scrolly};
    }

    // The machine point a click at the pixel nearest to `m` places.
    static Pt underPixelOf(Pt m) {
        const TPoint p = pixelOf(m);
        return Pt{double(RoundHalfAway((p.x + f().scrollx) * unitconv.pixtomach)),
                  double(RoundHalfAway((p.y + f().scrolly) * unitconv.pixtomach))};
    }

    static void clickAt(Pt m) {
        const int x = int(std::lround(m.x * unitconv.machtopix)) - f().scrollx;
        const int y = int(std::lround(m.y * unitconv.machtopix)) - f().scrolly;
        f().MseMovedfunc(&f(), x, y);
        f().MseDwnClkEventfunc(&f(), x, y);
    }

    // Wizard > Pocket | Tab on `page`, with `size` (cm or inches as shown; <= 0: none).
    static void arm(int page, double size, int member = 1) {
        TForm_Pocket* w = Form_Pocket;
        f().Pocket1->Click();
        w->PocketPageControl->ActivePageIndex = page;
        if (page < 2) {
            TCheckBox* box = page == 0 ? w->CheckBoxCircPockRng : w->CheckBoxContPockRng;
            box->Checked = size > 0.0;
            if (size > 0.0) {
                char text[32];
                std::snprintf(text, sizeof text, "%.4f", size);
                (page == 0 ? w->EditCircPockRngVal : w->EditContPockRngVal)->Text = text;
            }
        } else {
            TRadioButton* buttons[] = {w->RadioButton1, w->RadioButton2, w->RadioButton3,
                                       w->RadioButton4, w->RadioButton5, w->RadioButton6,
                                       w->RadioButton7, w->RadioButton8};
            buttons[member - 1]->Checked = true;
        }
        w->Button1->Click();
        Application->ProcessMessages();
    }

    // The pocket made as a user makes it, then Esc: a zig-zag zone (its corners already on the
    // pixels clicked) by two clicks with `member`, else a click inside with `sizecm` (-1: none).
    static void makePocket(const Shape& s, int member, double sizecm, bool metric) {
        if (s.page == 2) {
            f().Window1->Click();
            view({(s.zone0.x + s.zone1.x) / 2, (s.zone0.y + s.zone1.y) / 2});
            arm(2, 0.0, member);
            clickAt(s.zone0);
            clickAt(s.zone1);
            f().Segment1->Click();
        } else {
            view(s.click);
            arm(s.page, sizecm > 0 ? sizecm * (metric ? 1.0 : 1.0 / 2.54) : -1.0);
            clickAt(s.click);
        }
        WORD esc = 27;
        f().EscKeyPressfunc(&f(), &esc);
    }

    // Machine > Export, rs274 (which must accept the program and follow the rout script) and the
    // sweep of its feeds. The levels allowed: each step of the depth per pass (the material's)
    // and of the finishing pass below the finish depth, and each object's depth.
    static Finding exportAndSweep(const std::string& name, bool metric, double r,
                                  const Paths& region, const Paths& expected,
                                  const Paths& lines = {}) {
        const gcodecheck::Rs274Run run = exportAndRun(name);
        EXPECT_TRUE(run.accepted);
        const double g = metric ? 10.0 : 1.0 / 2.54; // G-code units per cm
        const double k = unitconv.unitspercm;
        const double rough =
            MaterialSingleCut(designattr.materialcode, f().materialsinglecut, f().depthofsinglecut);
        const int64_t P = int64_t(rough * k) + 1, Q = int64_t(f().depthofsinglecutfinish * k) + 1;
        const int64_t F = std::llround(f().depthofcutfinish * k);
        std::set<int64_t> units;
        int64_t deepest = 0;
        for (int32_t i = 0; i < f().tracecnt; ++i) {
            const int64_t d = std::llround(RoutObjectArray[i].depth * k);
            units.insert(d);
            deepest = std::max(deepest, d);
        }
        for (int64_t l = P; l < deepest; l += P) {
            units.insert(l);
        }
        units.insert(F);
        for (int64_t l = F + Q; l < deepest; l += Q) {
            units.insert(l);
        }
        std::set<long> allowed;
        for (int64_t u : units) {
            if (u > 0 && u <= deepest) {
                allowed.insert(std::lround(double(u) / k * g * 1e4));
            }
        }
        return sweep(run, metric, r, region, expected, -f().clearance * g, allowed, lines);
    }
};

// Rings of circular pockets ran through everything drawn inside the circle: a boss left
// standing, a square, a line drawn inside, and (outward) a part drawn beside the circle. Each
// pocket here, made by the wizard and a click as a user makes it, in centimetres and inches,
// near the origin and far from it, must keep the tool radius from every island; rings stop
// before the first that would not.
TEST_F(PocketOracle, CircularPocketRingsKeepTheToolClearOfIslands) {
    SKIP_WITHOUT_RS274();
    const double mm = MuPerMm;
    struct Case {
        const char* what;
        bool metric;
        double ox, oy; // the circle's centre, mm
        double radius; // mm
        double tool;   // cm
        double size;   // cm (<= 0: none)
        bool outward;  // clicked outside the circle
        int island;    // 0 a circle, 1 a square, 2 a line, 3 a circle outside
        double ix, iy; // the island's centre (the line's inner end) from the circle's, mm
        double isize;  // its radius, half side or length, mm
    };
    const Case cases[] = {
        {"boss off centre", true, 90, 80, 30, 0.3175, -1, false, 0, 8, -5, 6},
        {"square, sized", false, 70, 60, 25, 0.635, 1.8 / 2.54, false, 1, -6, 4, 5},
        {"line inside, far", true, 2500, 1800, 28, 0.47625, -1, false, 2, -5, 6, 9},
        {"boss at the centre, small tool", true, 100, 90, 20, 0.1, 1.7, false, 0, 0, 0, 4},
        {"part beside, outward", false, 120, 100, 15, 0.3175, 2.0, true, 3, 40, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyDrawingIn(c.metric);
        f().workwidth = c.ox > 1000 ? (c.metric ? 400.0 : 160.0) : (c.metric ? 58.7 : 23.1);
        f().workheight = c.ox > 1000 ? (c.metric ? 300.0 : 120.0) : (c.metric ? 38.4 : 15.1);
        f().drilldiameter = c.tool;
        const double r = c.tool * 0.5 * unitconv.unitspercm;
        const Pt centre{c.ox * mm, c.oy * mm};
        ObjectRecord circle = arcRec(centre.x, centre.y, c.radius * mm, 0.0, 360.0);
        circle.x2 = circle.x1;
        circle.y2 = circle.y1;
        std::vector<ObjectRecord> island;
        const Pt at{centre.x + c.ix * mm, centre.y + c.iy * mm};
        const double h = c.isize * mm;
        if (c.island == 0 || c.island == 3) {
            ObjectRecord o = arcRec(at.x, at.y, h, 0.0, 360.0);
            o.x2 = o.x1;
            o.y2 = o.y1;
            island = {o};
        } else if (c.island == 1) {
            island = polygonWalls({{at.x - h, at.y - h},
                                   {at.x + h, at.y - h},
                                   {at.x + h, at.y + h},
                                   {at.x - h, at.y + h}},
                                  0.0);
        } else {
            island = {lineRec(at.x, at.y, at.x + h, at.y + h * 0.3)};
        }
        ASSERT_TRUE(AppendDrawingObject(circle));
        for (const ObjectRecord& o : island) {
            ASSERT_TRUE(AppendDrawingObject(o));
        }
        drawobject.Undo();
        const int32_t drawn = f().objnum;
        const double side = c.outward ? 3.0 : -3.0; // pixels beside the circle's right side
        const Pt click{centre.x + c.radius * mm + side * unitconv.pixtomach, centre.y};
        view(click);
        arm(0, c.size > 0 ? c.size * (c.metric ? 1.0 : 1.0 / 2.54) : -1.0);
        clickAt(click);
        ASSERT_GE(f().tracecnt, 2) << "rings up to the island";
        ASSERT_EQ(f().tracecnt, f().objnum - drawn) << "every ring routed";

        // The region the tool may sweep: inside the circle (or the work area outside it), less
        // the island; a line is a wall of no width.
        const Paths wall{closedPath({circle})};
        Paths islandpaths, lines;
        if (c.island == 2) {
            lines = {Path{ip(island[0].x1, island[0].y1), ip(island[0].x2, island[0].y2)}};
        } else {
            islandpaths = {closedPath(island)};
        }
        const TPoint area = PocketWorkArea(f());
        const Paths region =
            c.outward
                ? clip(clip({Path{ip(0, 0), ip(area.x, 0), ip(area.x, area.y), ip(0, area.y)}},
                            wall, ClipperLib::ctDifference),
                       islandpaths, ClipperLib::ctDifference)
                : clip(wall, islandpaths, ClipperLib::ctDifference);
        const Finding found = exportAndSweep(std::string("ring") + std::to_string(&c - cases),
                                             c.metric, r, region, Paths{}, lines);
        EXPECT_LT(found.gougewidth, 0.01)
            << "mm of an island swept (" << found.gougearea << " mm2)";
        EXPECT_EQ(found.linecut, 0.0) << "mm of the line swept over";
        EXPECT_EQ(found.rapidsbelow, 0);
        EXPECT_EQ(found.feedsdeeper, 0);
    }
}

// Seeded pockets: rectangles, Ls and Us with sharp or rounded corners on the contour page,
// circles on the circular page and zones on the zig-zag page, with up to two islands, in
// centimetres and inches, near the origin and 20 m out, four tools and four sizes. The tool swept
// along the export's feeds stays inside the outline and out of every island; no rapid below the
// surface, no feed below the depth, the levels those of the depth per pass; where nothing stands
// in the way (no island, a rectangle, a circle or a zone) nothing wider than the tool is left
// uncut where it reaches. More cases: MIVELTA_POCKET_CASES, another start: MIVELTA_POCKET_SEED.
TEST_F(PocketOracle, SeededPocketsKeepClearOfWallsAndIslands) {
    SKIP_WITHOUT_RS274();
    const int cases = sessionsteps::huntSetting("MIVELTA_POCKET_CASES", 4);
    const unsigned seed0 = unsigned(sessionsteps::huntSetting("MIVELTA_POCKET_SEED", 20261222));
    const double tools[] = {0.3175, 0.635, 0.1, 0.47625};
    for (int n = 0; n < cases; ++n) {
        std::mt19937 rng(seed0 + unsigned(n));
        const bool metric = rng() % 2 == 0;
        const bool far = rng() % 3 == 0;
        const double tool = tools[rng() % 4];
        const int nisl = int(rng() % 3);
        emptyDrawingIn(metric);
        f().workwidth = far ? (metric ? 400.0 : 160.0) : (metric ? 58.7 : 23.1);
        f().workheight = far ? (metric ? 300.0 : 120.0) : (metric ? 38.4 : 15.1);
        f().drilldiameter = tool;
        f().depthofcut = 0.4 + 0.1 * double(rng() % 6);
        const double r = tool * 0.5 * unitconv.unitspercm;
        double sizecm = -1.0;
        Shape s = placedShape(rng, far, tool, r, nisl, sizecm);
        char label[200];
        std::snprintf(label, sizeof label,
                      "case %d: %s, %s, %s, tool %.5f cm, size %.2f cm, %zu islands", n,
                      s.what.c_str(), metric ? "cm" : "in", far ? "far" : "near", tool, sizecm,
                      s.islands.size());
        SCOPED_TRACE(label);
        for (const ObjectRecord& w : s.walls) {
            ASSERT_TRUE(AppendDrawingObject(w));
        }
        for (const auto& isl : s.islands) {
            for (const ObjectRecord& w : isl) {
                ASSERT_TRUE(AppendDrawingObject(w));
            }
        }
        drawobject.Undo();
        int member = 1;
        if (s.page == 2) {
            view({(s.zone0.x + s.zone1.x) / 2, (s.zone0.y + s.zone1.y) / 2});
            s.zone0 = underPixelOf(s.zone0);
            s.zone1 = underPixelOf(s.zone1);
            member = 1 + int(rng() % 8);
        }
        makePocket(s, member, sizecm, metric);
        if (f().tracecnt == 0) {
            ADD_FAILURE() << "nothing made";
            continue;
        }
        Paths outline, islands;
        outlineAndIslands(s, outline, islands);
        const Paths region = clip(outline, islands, ClipperLib::ctDifference);
        // Where the tool reaches, within the size from the outline.
        Paths expected = offsetBy(offsetBy(region, -r), r);
        if (sizecm > 0 && s.page != 2) {
            expected = clip(expected, offsetBy(outline, -sizecm * unitconv.unitspercm),
                            ClipperLib::ctDifference);
        }
        if (std::getenv("MIVELTA_POCKET_VERBOSE") != nullptr) {
            std::printf("%s\n", label);
            std::fflush(stdout);
        }
        const Finding found =
            exportAndSweep("pocket" + std::to_string(n), metric, r, region, expected);
        EXPECT_LT(found.gougewidth, 0.01)
            << "mm swept into a wall or island (" << found.gougearea << " mm2)";
        EXPECT_EQ(found.rapidsbelow, 0);
        EXPECT_EQ(found.feedsdeeper, 0);
        EXPECT_TRUE(found.levelsfollow) << found.levels;
        const bool open = s.islands.empty() && (s.page != 1 || s.what == "rectangle");
        if (open) {
            EXPECT_LT(found.uncutwidth, 2.0 * r / MuPerMm)
                << "mm wide left uncut at (" << found.uncutat.x << ", " << found.uncutat.y << "), "
                << found.uncutarea << " mm2";
        }
    }
}

// Ellipses drawn by Wizard > Ellipse with two clicks and pocketed from the contour page, inside
// (with an island, with a size) and outside with a size, in centimetres and inches, near the
// origin and 2 m out. Their walls are many short lines, so the pocket's offsets meet at a corner
// every step: the tool swept along the export's feeds keeps clear of every one of them and of the
// island, no rapid goes below the surface, no feed below the depth, the levels those of the depth
// per pass. (How much of the inside is cleared is the pocket's stop rule, not checked here.)
TEST_F(PocketOracle, EllipsePocketsKeepTheToolOffTheEllipse) {
    SKIP_WITHOUT_RS274();
    const double mm = MuPerMm;
    struct Case {
        const char* what;
        bool metric;
        bool far;
        double tool;  // cm
        int32_t step; // the ellipse's x step, machine units
        double w, h;  // the ellipse's box, mm
        double size;  // cm or inches as shown (<= 0: none)
        bool outward; // clicked outside the ellipse
        bool island;  // a square at the centre
    };
    const Case cases[] = {
        {"inside, default step, island", true, false, 0.3175, 100, 60, 40, -1, false, true},
        {"inside, coarse step, sized, far", false, true, 0.1, 400, 50, 30, 0.8 / 2.54, false,
         false},
        {"outside, sized", true, false, 0.47625, 250, 40, 60, 1.0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyDrawingIn(c.metric);
        f().workwidth = c.far ? (c.metric ? 400.0 : 160.0) : (c.metric ? 58.7 : 23.1);
        f().workheight = c.far ? (c.metric ? 300.0 : 120.0) : (c.metric ? 38.4 : 15.1);
        f().drilldiameter = c.tool;
        f().parabolastep = c.step;
        const double r = c.tool * 0.5 * unitconv.unitspercm;
        const Pt at{(c.far ? 2000.0 : 150.0) * mm, (c.far ? 1500.0 : 120.0) * mm};
        const Pt centre{at.x + c.w * mm / 2, at.y + c.h * mm / 2};
        view(centre);
        f().Elipse1->Click();
        clickAt(at);
        clickAt({at.x + c.w * mm, at.y + c.h * mm});
        const int32_t lines = f().objnum;
        ASSERT_GT(lines, 4) << "the ellipse's lines";
        const std::vector<ObjectRecord> walls(ObjectArray, ObjectArray + lines);
        std::vector<ObjectRecord> island;
        if (c.island) {
            const double h = 6.0 * mm;
            island = polygonWalls({{centre.x - h, centre.y - h},
                                   {centre.x + h, centre.y - h},
                                   {centre.x + h, centre.y + h},
                                   {centre.x - h, centre.y + h}},
                                  0.0);
            for (const ObjectRecord& o : island) {
                ASSERT_TRUE(AppendDrawingObject(o));
            }
            drawobject.Undo();
        }
        // A click beside a line near the top of the ellipse, inside or above it.
        const ObjectRecord& top = walls[size_t(lines / 4)];
        const Pt click{(top.x1 + top.x2) / 2.0,
                       (top.y1 + top.y2) / 2.0 + (c.outward ? -3.0 : 3.0) * unitconv.pixtomach};
        view(click);
        arm(1, c.size);
        clickAt(click);
        WORD esc = 27;
        f().EscKeyPressfunc(&f(), &esc);
        ASSERT_GE(f().tracecnt, lines) << "at least one ring";

        const Paths outline{closedPath(walls)};
        const TPoint area = PocketWorkArea(f());
        const Paths region =
            c.outward ? clip({Path{ip(0, 0), ip(area.x, 0), ip(area.x, area.y), ip(0, area.y)}},
                             outline, ClipperLib::ctDifference)
                      : clip(outline, island.empty() ? Paths{} : Paths{closedPath(island)},
                             ClipperLib::ctDifference);
        const Finding found = exportAndSweep(std::string("ellipse") + std::to_string(&c - cases),
                                             c.metric, r, region, Paths{});
        EXPECT_LT(found.gougewidth, 0.01)
            << "mm swept into the ellipse or the island (" << found.gougearea << " mm2)";
        EXPECT_EQ(found.rapidsbelow, 0);
        EXPECT_EQ(found.feedsdeeper, 0);
        EXPECT_TRUE(found.levelsfollow) << found.levels;
    }
}

// What the levels of one export cut.
struct LevelFinding {
    double freshwidth = 0.0; // mm: widest disc cut deeper than a step below what was cut before
    long freshat = 0;        // the level (1e-4 G-code units) where it was
    double dropwidth = 0.0;  // mm: widest disc the rings reach but a level leaves out
    long dropat = 0;
    int groups = 0;
    std::string levels;
};

// The feeds of `run` below `surface` in groups at one depth, in program order, the tool of radius
// `r` swept along each. A group may cut only where a group before it went no more than its step
// higher (`rough` down to the finish depth `fin`, `finish` below it; G-code units), its first
// step anywhere; and every level must sweep all that the whole program sweeps.
LevelFinding levelSweep(const gcodecheck::Rs274Run& run, bool metric, double r, double surface,
                        double rough, double finish, double fin) {
    LevelFinding out;
    const double perg = metric ? MuPerMm : 14400.0;
    const double eps = metric ? 0.0015 : 0.00006;
    struct Group {
        double level;
        Paths swept;
    };
    std::vector<Group> groups;
    std::vector<Path> open;
    double openlevel = -1.0;
    auto close = [&]() {
        if (!open.empty()) {
            ClipperLib::ClipperOffset co(2.0, 0.25 * S);
            for (const Path& p : open) {
                co.AddPath(p, ClipperLib::jtRound, ClipperLib::etOpenRound);
            }
            Group g{openlevel, {}};
            co.Execute(g.swept, r * S);
            groups.push_back(std::move(g));
        }
        open.clear();
        openlevel = -1.0;
    };
    double x = 0, y = 0, z = 0;
    for (const gcodecheck::Canon& c : run.calls) {
        const bool traverse = c.name == "STRAIGHT_TRAVERSE";
        const bool arc = c.name == "ARC_FEED";
        if (!traverse && !arc && c.name != "STRAIGHT_FEED") {
            continue;
        }
        const double nx = c.num(0), ny = c.num(1), nz = arc ? c.num(5) : c.num(2);
        if (traverse) {
            close();
        } else if (std::min(z, nz) < surface - eps) {
            const double level = surface - std::min(z, nz);
            if (std::fabs(level - openlevel) > eps) {
                close();
                openlevel = level;
            }
            const Path p = feedPath(c, arc, x, y, perg);
            open.push_back(p);
        }
        x = nx;
        y = ny;
        z = nz;
    }
    close();
    out.groups = int(groups.size());
    Paths all;
    std::set<long> levels;
    for (const Group& g : groups) {
        all = clip(all, g.swept, ClipperLib::ctUnion);
        levels.insert(std::lround(g.level * 1e4));
    }
    auto widest = [](const Paths& p) {
        double w = 0.0;
        for (const Path& q : p) {
            if (ClipperLib::Orientation(q)) {
                w = std::max(w, 2.0 * inscribed(Paths{q}) / MuPerMm);
            }
        }
        return w;
    };
    for (size_t k = 0; k < groups.size(); ++k) {
        const double l = groups[k].level;
        const double step = l <= fin + eps ? rough : finish;
        if (l <= rough + eps) {
            continue;
        }
        Paths before;
        for (size_t j = 0; j < k; ++j) {
            // Both levels printed to four decimals.
            if (groups[j].level >= l - step - 2.0 * eps - 1e-4) {
                before = clip(before, groups[j].swept, ClipperLib::ctUnion);
            }
        }
        const double w =
            widest(clip(groups[k].swept, offsetBy(before, 3.0), ClipperLib::ctDifference));
        if (w > out.freshwidth) {
            out.freshwidth = w;
            out.freshat = std::lround(l * 1e4);
        }
    }
    // One level may print a unit of the last decimal apart: 0.1574 and 0.1575.
    const long near = std::lround((2.0 * eps + 1e-4) * 1e4);
    std::vector<long> cuts;
    for (long lv : levels) {
        char text[32];
        std::snprintf(text, sizeof text, " %.4f", lv * 1e-4);
        out.levels += text;
        if (cuts.empty() || lv - cuts.back() > near) {
            cuts.push_back(lv);
        }
    }
    for (long lv : cuts) {
        Paths at;
        for (const Group& g : groups) {
            const long gl = std::lround(g.level * 1e4);
            if (gl >= lv && gl <= lv + near) {
                at = clip(at, g.swept, ClipperLib::ctUnion);
            }
        }
        const double w = widest(
            offsetBy(offsetBy(clip(all, offsetBy(at, 3.0), ClipperLib::ctDifference), -2.0), 2.0));
        if (w > out.dropwidth) {
            out.dropwidth = w;
            out.dropat = lv;
        }
    }
    return out;
}

// Seeded pockets as in the test above, each cut in levels: the depth of cut, the finish depth and
// both depths per pass at random (linked or typed, all four materials), and between making and
// exporting the pocket undone and made again, the project saved and opened, the unit switched.
// In rs274's run no level takes more than its depth per pass below what the levels before it
// cut, no level leaves out a ring or stroke the others cut (a tab-free pocket is cut alike at
// every level), and no feed sweeps into a wall or an island. More cases: MIVELTA_POCKET_CASES, another start: MIVELTA_POCKET_SEED.
TEST_F(PocketOracle, SeededPocketsCutLevelByLevel) {
    SKIP_WITHOUT_RS274();
    const int cases = sessionsteps::huntSetting("MIVELTA_POCKET_CASES", 10);
    const unsigned seed0 = unsigned(sessionsteps::huntSetting("MIVELTA_POCKET_SEED", 20261222));
    const double tools[] = {0.3175, 0.635, 0.1, 0.47625};
    for (int n = 0; n < cases; ++n) {
        std::mt19937 rng(seed0 + unsigned(n));
        auto u = [&](double a, double b) {
            return std::uniform_real_distribution<double>(a, b)(rng);
        };
        const bool metric = rng() % 2 == 0;
        const bool far = rng() % 3 == 0;
        const double tool = tools[rng() % 4];
        const int nisl = int(rng() % 3);
        emptyDrawingIn(metric);
        f().workwidth = far ? (metric ? 400.0 : 160.0) : (metric ? 58.7 : 23.1);
        f().workheight = far ? (metric ? 300.0 : 120.0) : (metric ? 38.4 : 15.1);
        f().drilldiameter = tool;
        f().depthofcut = u(0.3, 1.6);
        designattr.materialcode = 1 + int(rng() % 4);
        const double linked[] = {0.4, 0.2, 2.54, 6.0};
        const bool typed = rng() % 3 != 0;
        const double typedpass = u(0.1, 0.5);
        for (int m = 0; m < 4; ++m) {
            f().materialsinglecut[m] = typed ? typedpass : linked[m];
        }
        f().linkedtomaterial[2] = rng() % 2 == 0;
        f().depthofsinglecutfinish = f().linkedtomaterial[2] ? 0.4 : u(0.05, 0.6);
        f().depthofcutfinish = rng() % 2 == 0 ? 0.4 : u(0.1, 1.4);
        const double r = tool * 0.5 * unitconv.unitspercm;
        double sizecm = -1.0;
        Shape s = placedShape(rng, far, tool, r, nisl, sizecm);
        char label[300];
        std::snprintf(label, sizeof label,
                      "case %d: %s, %s, %s, tool %.5f cm, size %.2f cm, %zu islands, depth %.3f, "
                      "material %d %s, finish per pass %.3f, finish depth %.3f",
                      n, s.what.c_str(), metric ? "cm" : "in", far ? "far" : "near", tool, sizecm,
                      s.islands.size(), f().depthofcut, designattr.materialcode,
                      typed ? "typed" : "linked", f().depthofsinglecutfinish, f().depthofcutfinish);
        SCOPED_TRACE(label);
        for (ObjectRecord w : s.walls) {
            // Drawn with the depth in force.
            w.depth = f().depthofcut;
            ASSERT_TRUE(AppendDrawingObject(w));
        }
        for (const auto& isl : s.islands) {
            for (const ObjectRecord& w : isl) {
                ASSERT_TRUE(AppendDrawingObject(w));
            }
        }
        drawobject.Undo();
        const int32_t drawn = f().objnum;
        if (s.page == 2) {
            view({(s.zone0.x + s.zone1.x) / 2, (s.zone0.y + s.zone1.y) / 2});
            s.zone0 = underPixelOf(s.zone0);
            s.zone1 = underPixelOf(s.zone1);
        }
        const int member = 1 + int(rng() % 8);
        auto make = [&]() { makePocket(s, member, sizecm, metric); };
        make();
        if (f().tracecnt == 0) {
            ADD_FAILURE() << "nothing made";
            continue;
        }
        // Between making and exporting: undone and made again, saved and opened, the other unit.
        const int32_t made = f().tracecnt;
        const int between = int(rng() % 4);
        std::string steps;
        if (between & 1) {
            // Undone and made again.
            f().Undo2->Click();
            ASSERT_EQ(f().objnum, drawn);
            ASSERT_EQ(f().tracecnt, 0);
            make();
            steps += " undo again";
        }
        if (between & 2) {
            const std::string name = vcltest::tempDir() + "/levels" + std::to_string(n) + ".cad";
            std::remove(name.c_str());
            seam().QueueFile(name);
            f().FileSaveAsClickEvent(&f());
            seam().QueueFile(name);
            f().Open1Click(&f());
            steps += " save open";
        }
        if (rng() % 2 == 0) {
            metric ? f().imperialfunc(&f()) : f().metricfunc(&f());
            steps += " unit";
        }
        SCOPED_TRACE("between:" + steps);
        ASSERT_EQ(f().tracecnt, made) << label << steps;
        const bool gmetric = unitconv.metric;
        const gcodecheck::Rs274Run run = exportAndRun("levels" + std::to_string(n));
        const double g = gmetric ? 10.0 : 1.0 / 2.54;
        const double k = unitconv.unitspercm;
        const double P =
            double(int64_t(MaterialSingleCut(designattr.materialcode, f().materialsinglecut,
                                             f().depthofsinglecut) *
                           k) +
                   1) /
            k * g;
        const double Q = double(int64_t(f().depthofsinglecutfinish * k) + 1) / k * g;
        const double F = double(std::llround(f().depthofcutfinish * k)) / k * g;
        const LevelFinding found = levelSweep(run, gmetric, r, -f().clearance * g, P, Q, F);
        if (std::getenv("MIVELTA_POCKET_VERBOSE") != nullptr) {
            std::printf("%s,%s: %d groups, levels%s\n", label, steps.c_str(), found.groups,
                        found.levels.c_str());
            std::fflush(stdout);
        }
        // And at every level, connectors too, inside the outline and out of the islands.
        Paths outline, islands;
        outlineAndIslands(s, outline, islands);
        const Finding walls = sweep(run, gmetric, r, clip(outline, islands, ClipperLib::ctDifference),
                                    Paths{}, -f().clearance * g, {}, {});
        EXPECT_LT(walls.gougewidth, 0.01)
            << "mm swept into a wall or island (" << walls.gougearea << " mm2)";
        EXPECT_EQ(walls.rapidsbelow, 0);
        EXPECT_LT(found.freshwidth, 0.01) << "mm fresh at level " << found.freshat * 1e-4
                                          << " (steps " << P << ", " << Q << ")" << found.levels;
        EXPECT_LT(found.dropwidth, 0.01)
            << "mm left out at level " << found.dropat * 1e-4 << found.levels;
    }
}

// Distance of (x, y) from the arc `a` (machine units): from its circle within its sweep, from its
// nearer end outside it.
double fromArc(const ObjectRecord& a, double x, double y) {
    double at = std::atan2(y - a.y3, x - a.x3) * 180.0 / Pi * 3600.0;
    while (at < a.angle1) {
        at += 360.0 * 3600.0;
    }
    if (at <= a.angle2) {
        return std::fabs(std::hypot(x - a.x3, y - a.y3) - a.radius);
    }
    return std::min(std::hypot(x - a.x1, y - a.y1), std::hypot(x - a.x2, y - a.y2));
}

// Circular pockets on arcs a few tool radii across: every ring runs the arc's way, so from the
// end of one ring the tool goes back across the arc's opening to the start of the next, a gap
// shorter than the bridged gap. Cut straight at depth, that step passed the arc's ends nearer
// than the tool radius (0.008 to 0.15 mm into the wall); it is now made with the tool up. Made
// by the wizard and a click beside the arc, exported and run by rs274: no feed below the surface
// comes nearer to the arc than the tool radius.
TEST_F(PocketOracle, RingsOfSmallArcsStepBetweenRingsClearOfTheArc) {
    SKIP_WITHOUT_RS274();
    const double mm = MuPerMm;
    struct Case {
        const char* what;
        bool metric;
        double radius; // mm
        double sweep;  // degrees from 17
        double tool;   // cm
        bool outward;  // clicked outside the arc
    };
    const Case cases[] = {
        {"300 degrees of 0.5 mm, outward", true, 0.5, 300, 0.05, true},
        {"300 degrees of 1 mm, outward", true, 1.0, 300, 0.05, true},
        {"a quarter of 0.5 mm clicked inside, inches", false, 0.5, 90, 0.05, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyDrawingIn(c.metric);
        f().workwidth = c.metric ? 58.7 : 23.1;
        f().workheight = c.metric ? 38.4 : 15.1;
        f().drilldiameter = c.tool;
        const double r = c.tool * 0.5 * unitconv.unitspercm;
        const Pt centre{90 * mm, 80 * mm};
        const ObjectRecord arc = arcRec(centre.x, centre.y, c.radius * mm, 17.0, 17.0 + c.sweep);
        ASSERT_TRUE(AppendDrawingObject(arc));
        drawobject.Undo();
        const double mid = (17.0 + c.sweep / 2) * Pi / 180.0;
        const double beside = c.radius * mm + (c.outward ? 3.0 : -3.0) * unitconv.pixtomach;
        const Pt click{centre.x + beside * std::cos(mid), centre.y + beside * std::sin(mid)};
        view(click);
        arm(0, 0.5 * (c.metric ? 1.0 : 1.0 / 2.54));
        clickAt(click);
        WORD esc = 27;
        f().EscKeyPressfunc(&f(), &esc);
        ASSERT_GE(f().tracecnt, 2) << "rings made";

        const gcodecheck::Rs274Run run = exportAndRun("smallarc" + std::to_string(&c - cases));
        const double perg = c.metric ? MuPerMm : 14400.0;
        const double surface = -f().clearance * (c.metric ? 10.0 : 1 / 2.54);
        double x = 0, y = 0, z = 0, nearest = INFINITY;
        std::string where;
        for (const gcodecheck::Canon& m : run.calls) {
            const bool arcfeed = m.name == "ARC_FEED";
            if (!arcfeed && m.name != "STRAIGHT_FEED" && m.name != "STRAIGHT_TRAVERSE") {
                continue;
            }
            const double nx = m.num(0), ny = m.num(1), nz = arcfeed ? m.num(5) : m.num(2);
            if (m.name != "STRAIGHT_TRAVERSE" && std::min(z, nz) < surface - 1e-6) {
                const Path p = feedPath(m, arcfeed, x, y, perg);
                for (size_t k = 1; k < p.size(); ++k) {
                    for (int t = 0; t <= 20; ++t) {
                        const double px = (p[k - 1].X + (p[k].X - p[k - 1].X) * t / 20.0) / S;
                        const double py = (p[k - 1].Y + (p[k].Y - p[k - 1].Y) * t / 20.0) / S;
                        const double d = fromArc(arc, px, py);
                        if (d < nearest) {
                            nearest = d;
                            where = m.line;
                        }
                    }
                }
            }
            x = nx;
            y = ny;
            z = nz;
        }
        // Two units of rounding in the rings and the G-code's words.
        EXPECT_GE(nearest, r - 2.0) << "units from the arc at " << where;
    }
}

#else

TEST(PocketOracle, CircularPocketRingsKeepTheToolClearOfIslands) {
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the rings were not swept";
}

TEST(PocketOracle, SeededPocketsKeepClearOfWallsAndIslands) {
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the pockets were not swept";
}

TEST(PocketOracle, SeededPocketsCutLevelByLevel) {
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the levels were not swept";
}

TEST(PocketOracle, EllipsePocketsKeepTheToolOffTheEllipse) {
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the pockets were not swept";
}

#endif

} // namespace
