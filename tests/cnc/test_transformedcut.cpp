// A part cut after an editing transform is cut as the transform of its cut. Seeded outlines of
// lines, arcs, parabolas and turned parabolas with a circle and a drill point inside (or rings of
// nearly a whole turn, closed across a short gap) are routed by Machine > Rout Automatically and a
// click and exported; then the whole part is rotated (typed, by the mouse through the preview,
// and repeated by F9), mirrored about a kept-out line, scaled, protruded about a focus (and ringed
// once more by F9), moved by typed values far out (and repeated by F9), or saved as a routed part
// and merged into an empty drawing at a typed place, in cm and inches, with DUPLICATE off. Its
// result is routed again from where its first corner went (the merged part keeps its own routing)
// and exported. rs274 runs both programs: the cut below the surface at each depth, arcs as fine
// chords, must be the transform of the source's cut both ways within the rounding of machine
// units, and as long.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Input_parameter.h"
#include "model/compute.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/cnc/jobfixture.h"
#include "tests/files/partfile.h"
#include "tests/interaction/sessionsteps.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

namespace {

constexpr double Pi12 = 3.14159265359; // as the rotation takes degrees to radians

// A cut at one depth from (x0, y0) to (x1, y1), in the program's units.
struct Cut {
    double x0, y0, x1, y1, z;
};

// The feed moves below the surface of an rs274 run that move across the work, arcs in chords
// of about 0.05 program units.
std::vector<Cut> cutsBelowSurface(const gcodecheck::Rs274Run& run) {
    std::vector<Cut> cuts;
    double x = 0.0, y = 0.0;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name == "STRAIGHT_TRAVERSE" || c.name == "STRAIGHT_FEED") {
            const double nx = c.num(0), ny = c.num(1), z = c.num(2);
            if (c.name == "STRAIGHT_FEED" && z < 0.0 && std::hypot(nx - x, ny - y) > 1e-9) {
                cuts.push_back({x, y, nx, ny, z});
            }
            x = nx, y = ny;
        } else if (c.name == "ARC_FEED") {
            const double ex = c.num(0), ey = c.num(1), cx = c.num(2), cy = c.num(3);
            const double z = c.num(5);
            const double r = std::hypot(x - cx, y - cy);
            const double a0 = std::atan2(y - cy, x - cx);
            double sweep = std::atan2(ey - cy, ex - cx) - a0;
            if (c.num(4) > 0) {
                while (sweep <= 1e-12) {
                    sweep += 2 * M_PI;
                }
            } else {
                while (sweep >= -1e-12) {
                    sweep -= 2 * M_PI;
                }
            }
            const int n = std::max(4, int(std::fabs(sweep) * r / 0.05));
            double px = x, py = y;
            for (int i = 1; i <= n; ++i) {
                const double a = a0 + sweep * i / n;
                const double qx = i == n ? ex : cx + r * std::cos(a);
                const double qy = i == n ? ey : cy + r * std::sin(a);
                if (z < 0.0) {
                    cuts.push_back({px, py, qx, qy, z});
                }
                px = qx, py = qy;
            }
            x = ex, y = ey;
        }
    }
    return cuts;
}

double distanceToCut(double px, double py, const Cut& s) {
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((px - s.x0) * dx + (py - s.y0) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(px - (s.x0 + t * dx), py - (s.y0 + t * dy));
}

// How far a point of `from` (sampled every `step`) lies from the nearest cut of `to` at its
// depth; `where` gets the farthest point. Only cuts in a grid cell near the point are looked at,
// and all of them when none lies within `reach`.
double farthestFrom(const std::vector<Cut>& from, const std::vector<Cut>& to, double step,
                    double reach, std::string& where) {
    const double cell = std::max(step, reach);
    auto key = [&](double x, double y) {
        return (uint64_t(int64_t(std::floor(x / cell))) << 32) ^
               uint64_t(uint32_t(int64_t(std::floor(y / cell))));
    };
    std::unordered_map<uint64_t, std::vector<size_t>> grid;
    for (size_t k = 0; k < to.size(); ++k) {
        const Cut& t = to[k];
        for (double x = std::min(t.x0, t.x1) - reach; x < std::max(t.x0, t.x1) + reach + cell;
             x += cell) {
            for (double y = std::min(t.y0, t.y1) - reach; y < std::max(t.y0, t.y1) + reach + cell;
                 y += cell) {
                std::vector<size_t>& in = grid[key(std::min(x, std::max(t.x0, t.x1) + reach),
                                                   std::min(y, std::max(t.y0, t.y1) + reach))];
                if (in.empty() || in.back() != k) {
                    in.push_back(k);
                }
            }
        }
    }
    auto nearest = [&](double px, double py, double z, const std::vector<size_t>* some) {
        double best = 1e18;
        for (size_t k = 0; k < (some != nullptr ? some->size() : to.size()); ++k) {
            const Cut& t = to[some != nullptr ? (*some)[k] : k];
            if (std::fabs(t.z - z) < 1e-3) {
                best = std::min(best, distanceToCut(px, py, t));
            }
        }
        return best;
    };
    double worst = 0.0;
    for (const Cut& s : from) {
        const int n = std::max(1, int(std::hypot(s.x1 - s.x0, s.y1 - s.y0) / step));
        for (int i = 0; i <= n; ++i) {
            const double px = s.x0 + (s.x1 - s.x0) * i / n, py = s.y0 + (s.y1 - s.y0) * i / n;
            const auto near = grid.find(key(px, py));
            double best = near != grid.end() ? nearest(px, py, s.z, &near->second) : 1e18;
            if (best > reach) {
                best = nearest(px, py, s.z, nullptr);
            }
            if (best > worst) {
                worst = best;
                where = "(" + std::to_string(px) + ", " + std::to_string(py) + ") at depth " +
                        std::to_string(s.z);
            }
        }
    }
    return worst;
}

double lengthOf(const std::vector<Cut>& cuts) {
    double l = 0.0;
    for (const Cut& s : cuts) {
        l += std::hypot(s.x1 - s.x0, s.y1 - s.y0);
    }
    return l;
}

// Turned by t radians about (cx, cy), in the program's units.
std::function<jobtest::Mm(jobtest::Mm)> turn(double cx, double cy, double t) {
    return [=](jobtest::Mm p) {
        const double dx = p.x - cx, dy = p.y - cy;
        return jobtest::Mm{cx + dx * std::cos(t) - dy * std::sin(t),
                           cy + dx * std::sin(t) + dy * std::cos(t)};
    };
}

enum class Edit {
    TypedRotation,
    MouseRotation,
    RotationRepeated,
    Mirror,
    Scale,
    Protrusion,
    ProtrusionRepeated,
    Move,
    MoveRepeated,
    Merge
};

struct Case {
    Edit edit;
    bool metric;
    unsigned seed;
    const char* what;
    bool keyholes = false; // the part: rings of nearly a whole turn rather than an outline
};

class TransformedCut : public jobtest::MillingJobTest {
protected:
    static void tap(int x, int y) {
        f().MseMovedfunc(&f(), x, y);
        f().MseDwnClkEventfunc(&f(), x, y);
    }
    static void viewFrom(double ox, double oy) {
        f().zoom = f().zoomprev = 1.0;
        f().originx = f().originxprev = ox;
        f().originy = f().originyprev = oy;
        f().scrollx = f().scrollxprev = 0;
        f().scrolly = f().scrollyprev = 0;
        UpdateWorkPixels();
    }
    // The window over the part under Select > Window.
    static void windowOverPart() {
        f().winchk = true;
        tap(30, 30);
        tap(470, 470);
    }
    static void typeInBox(const std::string& x, const std::string& y = "") {
        Form_InputParameter->Edit_X1->Text = x;
        if (!y.empty()) {
            Form_InputParameter->Edit_X2->Text = y;
        }
        Form_InputParameter->Butn_Continue->Click();
    }

    // The outline about (260, 260) pixels from the seed: a side mostly across is a parabola, one
    // mostly up and down a turned parabola, the others arcs bulging either way or lines, in turn;
    // a circle and a drill point inside; the corners in pixels.
    static std::vector<TPoint> drawPart(std::mt19937& rng, double pm) {
        auto mu = [&](double px) { return RoundHalfAway(px * pm); };
        const int n = 5 + int(rng() % 3);
        const double turn = (rng() % 360) * M_PI / 180;
        std::vector<TPoint> corners;
        for (int i = 0; i < n; ++i) {
            const double a = turn + 2 * M_PI * i / n + (int(rng() % 21) - 10) * M_PI / 360;
            const double r = 100 + rng() % 50;
            corners.push_back(TPoint{int(260 + r * std::cos(a)), int(260 + r * std::sin(a))});
        }
        bool arc = true;
        for (int i = 0; i < n; ++i) {
            const TPoint p = corners[size_t(i)], q = corners[size_t((i + 1) % n)];
            const double ex = q.x - p.x, ey = q.y - p.y, len = std::hypot(ex, ey);
            const double mx = (p.x + q.x) / 2.0, my = (p.y + q.y) / 2.0;
            double nx = ey / len, ny = -ex / len;
            if ((mx - 260) * nx + (my - 260) * ny < 0) {
                nx = -nx, ny = -ny;
            }
            const double bulge = (0.08 + (rng() % 15) / 100.0) * len * (rng() % 3 == 0 ? -1 : 1);
            ObjectArray[f().objnum] = EmptyObjectRecord;
            if (std::fabs(ex) > 2 * std::fabs(ey)) {
                drawobject.SpineUsing3Points(mu(p.x), mu(p.y), mu(mx), mu(my + bulge * ny * 0.7),
                                             mu(q.x), mu(q.y), true, false);
                EXPECT_EQ(splinefailed, 0);
            } else if (std::fabs(ey) > 2 * std::fabs(ex)) {
                drawobject.SpineUsing3Points(mu(p.x), mu(p.y), mu(mx + bulge * nx * 0.7), mu(my),
                                             mu(q.x), mu(q.y), true, true);
                EXPECT_EQ(splinefailed, 0);
            } else if (arc) {
                drawobject.ArcUsing3Points(mu(p.x), mu(p.y), mu(mx + nx * bulge),
                                           mu(my + ny * bulge), mu(q.x), mu(q.y), true);
                EXPECT_EQ(arcfailed, 0);
            } else {
                ObjectRecord line = EmptyObjectRecord;
                line.objtype = ObjLine;
                line.x1 = mu(p.x), line.y1 = mu(p.y), line.x2 = mu(q.x), line.y2 = mu(q.y);
                routingtest::addObject(line);
            }
            arc = !arc;
        }
        ObjectRecord circle = EmptyObjectRecord;
        circle.objtype = ObjCircle;
        circle.x3 = mu(260), circle.y3 = mu(260), circle.radius = mu(20);
        circle.x1 = circle.x2 = circle.x3 + circle.radius;
        circle.y1 = circle.y2 = circle.y3;
        circle.angle2 = 1296000;
        routingtest::addObject(circle);
        ObjectRecord point = EmptyObjectRecord;
        point.objtype = ObjPoint;
        point.x1 = point.x2 = mu(250), point.y1 = point.y2 = mu(270);
        routingtest::addObject(point);
        return corners;
    }

    // Three rings of 1.5 to 2.9 cm radius in a row across the window at 260 pixels down, each an
    // arc of nearly a whole turn closed by a line across a gap of 0.05 to 0.1 mm; a point on
    // each arc, in pixels.
    static std::vector<TPoint> drawKeyholes(std::mt19937& rng, double pm) {
        auto mu = [&](double px) { return RoundHalfAway(px * pm); };
        const double percm = jobtest::UnitsPerCm / pm; // pixels per cm
        std::vector<TPoint> points;
        double x = 40;
        for (int i = 0; i < 3; ++i) {
            const double r = (1.5 + (rng() % 15) / 10.0) * percm;
            const double gap = (0.005 + (rng() % 6) / 1000.0) * percm / r; // radians
            const double a = (rng() % 360) * M_PI / 180;
            x += r;
            const double cy = 260;
            auto at = [&](double t) {
                return std::pair{x + r * std::cos(t), cy + r * std::sin(t)};
            };
            const auto [x1, y1] = at(a);
            const auto [xm, ym] = at(a + M_PI - gap / 2);
            const auto [x2, y2] = at(a + 2 * M_PI - gap);
            ObjectArray[f().objnum] = EmptyObjectRecord;
            drawobject.ArcUsing3Points(mu(x1), mu(y1), mu(xm), mu(ym), mu(x2), mu(y2), true);
            EXPECT_EQ(arcfailed, 0);
            const ObjectRecord& arc = ObjectArray[f().objnum - 1];
            ObjectRecord line = EmptyObjectRecord;
            line.objtype = ObjLine;
            line.x1 = arc.x2, line.y1 = arc.y2, line.x2 = arc.x1, line.y2 = arc.y1;
            routingtest::addObject(line);
            points.push_back(TPoint{int(std::lround(xm)), int(std::lround(ym))});
            x += r + 20;
        }
        return points;
    }

    // Each case: the part drawn, routed and exported, transformed, routed again, exported and
    // compared.
    static void runCases(const std::vector<Case>& cases) {
        showMainWindow();
        setMillingRates();
        f().routautowarningshown = true;
        for (const Case& c : cases) {
            std::mt19937 rng{c.seed};
            const std::string name = std::string(c.what) + (c.metric ? ", cm" : ", in") +
                                     ", seed " + std::to_string(c.seed);
            SCOPED_TRACE(name);
            sessionsteps::noCommand();
            f().scalesel = false;
            emptyDrawingIn(c.metric);
            viewFrom(0, 0);
            const double pm = unitconv.pixtomach;
            auto mu = [&](double px) { return RoundHalfAway(px * pm); };
            const std::vector<TPoint> corners =
                c.keyholes ? drawKeyholes(rng, pm) : drawPart(rng, pm);
            // The mirror line, kept out of routing, right of the part.
            ObjectRecord mirror = EmptyObjectRecord;
            mirror.objtype = ObjLine;
            mirror.x1 = mu(520), mirror.y1 = mu(40 + rng() % 100);
            mirror.x2 = mu(540 + rng() % 60), mirror.y2 = mu(480);
            mirror.depth = KeepOutDepth;
            routingtest::addObject(mirror);
            drawobject.Undo();

            f().Rout1->Click();
            tap(corners[0].x, corners[0].y);
            ASSERT_FALSE(f().routprof);
            const int32_t routed = f().tracecnt;
            ASSERT_GE(routed, int32_t(corners.size()) + 2);
            const std::vector<Cut> source =
                cutsBelowSurface(exportAndRun("source" + std::to_string(c.seed)));

            // The program's units per machine unit, and machine units per typed unit.
            const double k = c.metric ? 10.0 / jobtest::UnitsPerCm : 1.0 / 14400;
            const double typed = c.metric ? jobtest::UnitsPerCm : 14400.0;
            const jobtest::Mm first{mu(corners[0].x) * k, mu(corners[0].y) * k};
            std::function<jobtest::Mm(jobtest::Mm)> carry;
            f().duplicate = false;
            f().winchk = true;
            switch (c.edit) {
            case Edit::TypedRotation:
            case Edit::RotationRepeated: {
                const double angles[] = {90, 180, -90, 37.5, -123.25};
                const double angle = angles[rng() % 5];
                const TPoint centre{200 + int(rng() % 120), 200 + int(rng() % 120)};
                f().inputrotation = true;
                f().Rotate1Click(nullptr);
                windowOverPart();
                typeInBox(std::to_string(angle));
                tap(centre.x, centre.y);
                const bool repeated = c.edit == Edit::RotationRepeated;
                if (repeated) {
                    f().Redo1Click(nullptr);
                }
                carry = turn(mu(centre.x) * k, mu(centre.y) * k,
                             (repeated ? 2 : 1) * angle * Pi12 / 180.0);
                break;
            }
            case Edit::MouseRotation: {
                const TPoint centre{200 + int(rng() % 120), 200 + int(rng() % 120)};
                const TPoint from{centre.x + 40 + int(rng() % 50), centre.y + int(rng() % 50) - 25};
                const TPoint to{centre.x + int(rng() % 200) - 100,
                                centre.y + int(rng() % 200) - 100};
                f().inputrotation = false;
                f().Rotate1Click(nullptr);
                windowOverPart();
                tap(centre.x, centre.y);
                tap(from.x, from.y);
                for (int m = 1; m <= 5; ++m) {
                    f().MseMovedfunc(&f(), from.x + (to.x - from.x) * m / 5,
                                     from.y + (to.y - from.y) * m / 5);
                }
                tap(to.x, to.y);
                auto direction = [&](TPoint q) {
                    return std::atan2(double(mu(q.y) - mu(centre.y)),
                                      double(mu(q.x) - mu(centre.x)));
                };
                carry = turn(mu(centre.x) * k, mu(centre.y) * k, direction(to) - direction(from));
                break;
            }
            case Edit::Mirror: {
                f().Mirror1Click(nullptr);
                windowOverPart();
                tap(int(std::round((mirror.x1 + mirror.x2) / 2.0 / pm)),
                    int(std::round((mirror.y1 + mirror.y2) / 2.0 / pm)));
                const double ax = mirror.x1 * k, ay = mirror.y1 * k;
                const double ux = (mirror.x2 - mirror.x1) * k, uy = (mirror.y2 - mirror.y1) * k;
                carry = [=](jobtest::Mm p) {
                    const double s = ((p.x - ax) * ux + (p.y - ay) * uy) / (ux * ux + uy * uy);
                    return jobtest::Mm{2 * (ax + s * ux) - p.x, 2 * (ay + s * uy) - p.y};
                };
                break;
            }
            case Edit::Scale: {
                const double factors[] = {50, 150, 200, 73.5, 125};
                const double factor = factors[rng() % 5];
                f().ScaleClick(&f());
                typeInBox(std::to_string(factor));
                windowOverPart();
                carry = [=](jobtest::Mm p) {
                    return jobtest::Mm{p.x * factor / 100, p.y * factor / 100};
                };
                break;
            }
            case Edit::Protrusion:
            case Edit::ProtrusionRepeated: {
                const double factors[] = {80, 125, 60, 140, 92.5};
                const double factor = factors[rng() % 5];
                const TPoint focus{200 + int(rng() % 120), 200 + int(rng() % 120)};
                f().smoothedges = true;
                seam().QueueBox(IDOK); // the note on the command
                f().Protrusion1Click(nullptr);
                typeInBox(std::to_string(factor));
                f().winchk = true;
                tap(focus.x, focus.y);
                windowOverPart();
                // F9 rings once more about the same focus; its factor update, worked out,
                // scales by 2 - 100 / factor whatever the ring step.
                double ratio = factor / 100;
                if (c.edit == Edit::ProtrusionRepeated) {
                    f().Redo1Click(nullptr);
                    ratio *= 2 - 100 / factor;
                }
                const double fx = mu(focus.x) * k, fy = mu(focus.y) * k;
                carry = [=](jobtest::Mm p) {
                    return jobtest::Mm{fx + ratio * (p.x - fx), fy + ratio * (p.y - fy)};
                };
                break;
            }
            case Edit::Move:
            case Edit::MoveRepeated:
            case Edit::Merge: {
                const double dx = (rng() % 4000) / 10.0 - 50, dy = (rng() % 3000) / 10.0 - 20;
                f().inputtranslation = true;
                if (c.edit == Edit::Merge) {
                    std::vector<int32_t> indexes;
                    for (int32_t i = 0; i < f().objnum; ++i) {
                        indexes.push_back(RoutedFlagArray[i] ? RoutIndexArray[i] : -1);
                    }
                    projecttest::writePart(
                        "part.cad",
                        std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum),
                        std::vector<ObjectRecord>(RoutObjectArray, RoutObjectArray + f().tracecnt),
                        indexes);
                    emptyDrawingIn(c.metric);
                    seam().QueueFile("part.cad");
                    seam().QueueBox(IDNO);
                    f().Merge1->Click();
                } else {
                    f().Copy1Click(nullptr);
                    windowOverPart();
                }
                typeInBox(std::to_string(dx), std::to_string(dy));
                const int times = c.edit == Edit::MoveRepeated ? 2 : 1;
                if (times == 2) {
                    f().Redo1Click(nullptr);
                }
                const double mx = times * RoundHalfAway(dx * typed) * k;
                const double my = times * RoundHalfAway(dy * typed) * k;
                carry = [=](jobtest::Mm p) { return jobtest::Mm{p.x + mx, p.y + my}; };
                break;
            }
            }
            sessionsteps::noCommand();
            f().scalesel = false;
            if (c.edit != Edit::Merge) {
                EXPECT_EQ(f().tracecnt, 0) << "the sources went with their routing";
                // Routed again from where the first corner went.
                const jobtest::Mm there = carry(first);
                const double vx = there.x / k / pm, vy = there.y / k / pm;
                viewFrom(std::floor(vx) - 400, std::floor(vy) - 300);
                f().Rout1->Click();
                tap(400, 300);
                ASSERT_FALSE(f().routprof);
                viewFrom(0, 0);
            }
            EXPECT_EQ(f().tracecnt, routed);
            const std::vector<Cut> result =
                cutsBelowSurface(exportAndRun("result" + std::to_string(c.seed)));

            std::vector<Cut> expected;
            for (const Cut& s : source) {
                const jobtest::Mm a = carry(jobtest::Mm{s.x0, s.y0});
                const jobtest::Mm b = carry(jobtest::Mm{s.x1, s.y1});
                expected.push_back({a.x, a.y, b.x, b.y, s.z});
            }
            // A few machine units: the corners' rounding, carried arc middles and parabola steps
            // taken from the other end; a scaled parabola is rebuilt through its three points
            // rounded, and between them it may stray further (up to 30 units, as the scale makes
            // it).
            // Rings hold no parabola, but their arcs, compared as chords of 0.05 program units,
            // may differ by twice a chord's sagitta, 6 units in inches on the smallest ring.
            const bool scaled = c.edit == Edit::Scale || c.edit == Edit::Protrusion ||
                                c.edit == Edit::ProtrusionRepeated;
            const double tolerance = (c.keyholes ? 20.0 : scaled ? 30.0 : 10.0) * k;
            std::string where;
            EXPECT_LT(farthestFrom(result, expected, 50 * k, tolerance, where), tolerance)
                << "a cut off the transformed cut at " << where;
            EXPECT_LT(farthestFrom(expected, result, 50 * k, tolerance, where), tolerance)
                << "the transformed cut not cut at " << where;
            EXPECT_NEAR(lengthOf(result), lengthOf(expected), 0.001 * lengthOf(expected))
                << "a cut lost or cut twice";
        }
    }
};

} // namespace

TEST_F(TransformedCut, TurnedAndMirroredPartsAreCutTurnedAndMirrored) {
    SKIP_WITHOUT_RS274();
    runCases({
        {Edit::TypedRotation, true, 3, "typed rotation"},
        {Edit::MouseRotation, false, 5, "rotation by the mouse"},
        {Edit::RotationRepeated, true, 7, "typed rotation and F9"},
        {Edit::Mirror, false, 12, "mirror"},
    });
}

TEST_F(TransformedCut, ScaledMovedAndMergedPartsAreCutScaledAndMoved) {
    SKIP_WITHOUT_RS274();
    runCases({
        {Edit::Scale, false, 13, "scale"},
        {Edit::Move, true, 17, "typed window move"},
        {Edit::MoveRepeated, false, 19, "typed window move and F9"},
        {Edit::Merge, true, 23, "merged"},
    });
}

TEST_F(TransformedCut, ProtrudedPartsAreCutScaledAboutTheFocus) {
    SKIP_WITHOUT_RS274();
    runCases({
        {Edit::Protrusion, true, 29, "protrusion"},
        {Edit::Protrusion, false, 31, "protrusion"},
        {Edit::ProtrusionRepeated, true, 37, "protrusion and F9"},
        {Edit::ProtrusionRepeated, false, 41, "protrusion and F9"},
    });
}

// Arcs of nearly a whole turn: the scaled circle, not one turned by the rounding of the ends
// across a short gap, is cut.
TEST_F(TransformedCut, RingsOfNearlyAWholeTurnAreCutOnTheScaledCircle) {
    SKIP_WITHOUT_RS274();
    runCases({
        {Edit::Scale, true, 43, "scale", true},
        {Edit::Scale, false, 83, "scale", true},
        {Edit::Protrusion, true, 89, "protrusion", true},
        {Edit::Protrusion, false, 59, "protrusion", true},
    });
}
