// The 3D preview against the G-code of the same job: seeded drawings of lines, full circles,
// arcs cut either way, drill points and parabolas, routed and exported for milling, run by
// LinuxCNC's rs274; then the preview clicked at several views in cm and in inches. Every cutting
// move must lie under a face the preview paints, but for the arcs and parabolas it leaves out,
// every face must hold a cut, the painted window must be filled along every cut wide enough to
// show, and the scene must come back the same after Save As and Open.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "interaction/routing.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "render/Rendering3d.h"
#include "settings/C_select.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/render/canvasfixture.h"
#include "tests/support/vcltest.h"

namespace {

constexpr double UnitsPerCm = 5669.29133858;

class PreviewCut : public allwindowstest::AllWindowsTest {
protected:
    void TearDown() override {
        if (Form_3DRendering != nullptr) {
            FreeRenderPoints(Form_3DRendering->renderpoints);
            Form_3DRendering->renderpointsready = false;
        }
        AllWindowsTest::TearDown();
    }
    static TForm_3DRendering& p() { return *Form_3DRendering; }

    // Scene pixels of a point in machine units at the main window's view.
    static double sceneX(double units) {
        return (units * unitconv.machtopix - f().originx) * f().zoom;
    }
    static double sceneY(double units) {
        return (units * unitconv.machtopix - f().originy) * f().zoom;
    }

    // The scene's points after the rout objects are built (before the projection), the stock
    // block left out: it follows the work area, which opening a file lays out anew.
    static std::vector<double> routSolids() {
        p().makedrawobject3d();
        std::vector<double> v;
        for (int i = 22; i < p().renderpointcount; ++i) {
            v.insert(v.end(),
                     {p().renderpoints[i]->x, p().renderpoints[i]->y, p().renderpoints[i]->z});
        }
        return v;
    }
};

double toSegment(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// Whether (x, y) lies inside the closed outline or within `margin` of it.
bool underOutline(const std::vector<std::pair<double, double>>& o, double x, double y,
                  double margin) {
    bool inside = false;
    for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
        const auto [xi, yi] = o[i];
        const auto [xj, yj] = o[j];
        if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi)) {
            inside = !inside;
        }
        if (toSegment(x, y, xi, yi, xj, yj) <= margin) {
            return true;
        }
    }
    return inside;
}

TEST_F(PreviewCut, EveryCutLiesUnderAPaintedFaceAtEveryViewAndUnit) {
    SKIP_WITHOUT_RS274();
    lathemode = false;
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    setMillingRates();
    designattr.thickness = 3.0;
    f().firstroutlocation = 3; // the drawing's own coordinates, Z 0 at the clearance
    f().invertxy = 0;
    const double surface = -10.0 * f().clearance; // mm
    p().renderpoints = AllocateRenderPoints();
    p().renderpointsready = true;
    struct View {
        bool metric;
        double zoom, originx, originy;
        int32_t scrollx, scrolly;
    };
    const View views[] = {{true, 1.0, 0, 0, 0, 0},    {false, 1.0, 30, 10, 40, 0},
                          {true, 2.0, 60, 40, 0, 90}, {false, 0.5, 0, 0, 0, 0},
                          {true, 4.0, 220, 90, 0, 0}, {false, 2.0, 120, 0, 30, 30}};
    const TColor fill = rendertest::shown(clInfoBk);
    for (int seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto uni = [&](double a, double b) {
            return std::uniform_real_distribution<double>(a, b)(rng);
        };
        auto at = [&](double cm) { return int32_t(std::lround(cm * UnitsPerCm)); };
        emptyDrawingIn(true);
        f().zoom = 1.0;
        f().originx = f().originy = 0;
        f().scrollx = f().scrolly = 0;
        // Parabolas beyond x = 36 cm, everything else short of it, so that a cut out there is
        // a parabola's.
        const int count = 4 + int(rng() % 6);
        for (int i = 0; i < count; ++i) {
            const int kind = i == 0 ? 4 : int(rng() % 5);
            const double cx = uni(4, 28), cy = uni(4, 24);
            ObjectRecord r;
            switch (kind) {
            case 0:
                r = rendertest::lineFrom(at(cx), at(cy), at(uni(4, 28)), at(uni(4, 24)));
                break;
            case 1:
            case 2: {
                const int a1 = int(rng() % 360) - 180;
                r = rendertest::arcAbout(at(cx), at(cy), at(uni(0.5, 4)), a1,
                                         a1 + (kind == 1 ? 360 : 10 + int(rng() % 300)));
                if (kind == 1) {
                    r.x2 = r.x1;
                    r.y2 = r.y1;
                }
                break;
            }
            case 3:
                r = rendertest::pointAt(at(cx), at(cy));
                break;
            default:
                r = rendertest::parabolaThrough(at(40), at(cy), at(44), at(cy + 3), at(48), at(cy));
                ASSERT_TRUE(FitParabolaThroughPoints(r));
                break;
            }
            r.diameter = std::vector<double>{0.3175, 0.47625, 0.6, 1.0}[rng() % 4];
            r.depth = uni(0.05, 1.5);
            ObjectArray[f().objnum++] = r;
            ASSERT_TRUE(
                RoutDrawingObject(f(), f().objnum - 1, f().tracecnt, kind != 3 && rng() % 2 == 1));
            ++f().tracecnt;
        }
        drawobject.Undo();
        const std::string name = "previewcut" + std::to_string(seed);
        exportForMilling(name + ".rs", name + ".nc");
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(name + ".nc");
        ASSERT_TRUE(run.accepted) << run.errors;

        const std::vector<double> before = routSolids();
        seam().QueueFile(name + ".cad");
        f().FileSaveAsClickEvent(&f());
        seam().QueueFile(name + ".cad");
        f().Open1Click(&f());
        Application->ProcessMessages();
        EXPECT_EQ(routSolids(), before) << "the scene after Save As and Open";

        const View& view = views[seed];
        if (!view.metric) {
            f().imperialfunc(&f());
        }
        f().zoom = view.zoom;
        f().originx = view.originx;
        f().originy = view.originy;
        f().scrollx = view.scrollx;
        f().scrolly = view.scrolly;
        p().defineprojplane();
        p().makedrawobject3d();
        // The top outline of each rout object's solid, in scene pixels.
        std::vector<std::vector<std::pair<double, double>>> faces;
        for (int k = 1; k + 1 < p().objectcolourcount; ++k) {
            std::vector<std::pair<double, double>> o;
            const int s = p().RenderObjectStartArray[k];
            for (int i = s; i + 1 < s + p().renderobjecttoploop[k]; ++i) {
                o.emplace_back(p().renderpoints[i]->x, p().renderpoints[i]->y);
            }
            faces.push_back(o);
        }
        // Every cutting move's end under a face, unless it lies on an arc short of a turn or out
        // among the parabolas; every face holds one.
        const double unitpixels = unitconv.machtopix * f().zoom;
        const double margin = 1.0 + unitpixels; // a pixel and a machine unit of rounding
        std::vector<int> cutsin(faces.size(), 0);
        std::vector<std::pair<double, double>> filled; // scene points that must show filled
        for (const gcodecheck::Canon& c : run.calls) {
            const bool arc = c.name == "ARC_FEED";
            if ((!arc && c.name != "STRAIGHT_FEED") || !(c.num(arc ? 5 : 2) < surface - 0.001) ||
                c.num(0) > 360.0) {
                continue;
            }
            const double ux = c.num(0) / 10 * UnitsPerCm, uy = c.num(1) / 10 * UnitsPerCm;
            const double x = sceneX(ux), y = sceneY(uy);
            bool under = false;
            bool deep = false;
            for (size_t k = 0; k < faces.size(); ++k) {
                if (!underOutline(faces[k], x, y, margin)) {
                    continue;
                }
                under = true;
                ++cutsin[k];
                double edge = INFINITY;
                for (size_t i = 0, j = faces[k].size() - 1; i < faces[k].size(); j = i++) {
                    edge = std::min(edge, toSegment(x, y, faces[k][i].first, faces[k][i].second,
                                                    faces[k][j].first, faces[k][j].second));
                }
                deep = deep || edge >= 4.0;
            }
            if (deep) {
                filled.emplace_back(x, y);
            }
            if (!under) {
                bool onarc = false;
                for (int i = 0; i < f().tracecnt; ++i) {
                    const ObjectRecord& r = RoutObjectArray[i];
                    onarc =
                        onarc || (r.objtype == ObjCircle && (r.x1 != r.x2 || r.y1 != r.y2) &&
                                  std::fabs(std::hypot(ux - r.x3, uy - r.y3) - r.radius) < 10.0);
                }
                EXPECT_TRUE(onarc) << "no face under " << c.line;
            }
        }
        for (size_t k = 0; k < faces.size(); ++k) {
            EXPECT_GT(cutsin[k], 0) << "face " << k << " holds no cut";
        }
        // Painted: the window filled at every cut well inside a face, faces drawn over it or not.
        p().project3dpointonplane();
        p().projectonplaneijvect();
        p().drawplane_test();
        int seen = 0;
        for (const auto& [x, y] : filled) {
            const int wx = int(150 + std::lround((2 * x - y) / std::sqrt(6.0)) - f().scrollx);
            const int wy = int(100 + std::lround(y / std::sqrt(2.0)) - f().scrolly);
            if (wx < 1 || wy < 1 || wx > 932 || wy > 484) {
                continue;
            }
            ++seen;
            int shown = 0; // the 3 x 3 pixels about it: an outline drawn over it may cross it
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    shown += p().Canvas->Pixels[wx + dx][wy + dy] == fill ? 1 : 0;
                }
            }
            EXPECT_GE(shown, 3) << "the cut at window pixel " << wx << "," << wy;
        }
        EXPECT_GT(seen, 0);
    }
}

} // namespace
