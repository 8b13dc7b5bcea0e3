// Arcs from DXF files other programs write: ARCs seen from above and from below (extrusion 0, 0,
// -1) and LWPOLYLINE segments bulged either way, written by ezdxf in R2000 to R2018, in
// millimetres and in inches. Imported through the menu, each routed by a click and milled: every
// arc rs274 cuts lies on one of ezdxf's own arcs (turned over by the import's mirror) and sweeps
// over that arc's side of its circle, from one of its ends to the other, and every arc is cut.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "files/projectcommands.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/jobfixture.h"
#include "tests/files/ezdxfcheck.h"
#include "vcl/seam.h"

namespace {

constexpr double UnitsPerMm = 566.929133858;
constexpr double Pi12 = 3.14159265358979;

// Writes FOLDER/arcs.dxf of twelve arcs in a grid of cells, and FOLDER/arcs.expected with ezdxf's
// geometry of each, read back from the file, in mm and DXF's y-up frame: "cx cy r sx sy ex ey",
// counter-clockwise from (sx, sy) to (ex, ey).
const char* const WriteArcs = R"(
import random, sys, ezdxf
folder, seed, inches = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1"
rng = random.Random(seed)
doc = ezdxf.new(rng.choice(["R2000", "R2010", "R2018"]))
doc.header["$MEASUREMENT"] = 0 if inches else 1
unit = 1 / 25.4 if inches else 1.0
msp = doc.modelspace()
for cell in range(12):
    cx, cy = 40 + 45 * (cell % 4), 30 + 40 * (cell // 4)
    below = rng.random() < 0.5
    side = {"extrusion": (0, 0, -1 if below else 1)}
    flip = -1 if below else 1  # seen from below, the object's own x runs the other way
    if rng.random() < 0.5:
        msp.add_arc((flip * cx * unit, cy * unit), rng.uniform(6, 15) * unit,
                    rng.uniform(-360, 360), rng.uniform(-360, 360), dxfattribs=side)
    else:
        half = rng.uniform(4, 9)
        turn = rng.uniform(0, 6.28)
        dx, dy = half * ezdxf.math.Vec2.from_angle(turn)
        bulge = rng.choice([1, -1]) * rng.uniform(0.2, 2.0)
        msp.add_lwpolyline([(flip * (cx - dx) * unit, (cy - dy) * unit, 0, 0, bulge),
                            (flip * (cx + dx) * unit, (cy + dy) * unit, 0, 0, 0)],
                           format="xyseb", dxfattribs=side)
doc.saveas(folder + "/arcs.dxf")
lines = []
for entity in ezdxf.readfile(folder + "/arcs.dxf").modelspace():
    arcs = [entity] if entity.dxftype() == "ARC" else list(entity.virtual_entities())
    for arc in arcs:
        centre = arc.ocs().to_wcs(arc.dxf.center)
        start, end = arc.start_point, arc.end_point
        if arc.dxf.extrusion.z < 0:  # seen from below, the sense in the world is reversed
            start, end = end, start
        values = [centre.x, centre.y, arc.dxf.radius, start.x, start.y, end.x, end.y]
        lines.append(" ".join(repr(v / unit) for v in values))
open(folder + "/arcs.expected", "w").write("\n".join(lines) + "\n")
)";

// One of ezdxf's arcs, in the drawing's machine units after the import's mirror about `top`:
// counter-clockwise in the drawing's frame from `from` to `to` through `middle`.
struct Arc {
    double cx, cy, r;
    double fromx, fromy, tox, toy;
    double middlex, middley;
};

std::vector<Arc> readArcs(const std::string& path, double top) {
    std::ifstream in(path);
    std::vector<Arc> arcs;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        double cx, cy, r, sx, sy, ex, ey;
        if (!(fields >> cx >> cy >> r >> sx >> sy >> ex >> ey)) {
            continue;
        }
        const double start = std::atan2(sy - cy, sx - cx);
        double span = std::atan2(ey - cy, ex - cx) - start;
        span += span <= 0 ? 2 * Pi12 : 0;
        const double mx = cx + r * std::cos(start + span / 2);
        const double my = cy + r * std::sin(start + span / 2);
        const auto y = [top](double mm) { return 2 * top - mm * UnitsPerMm; };
        // Mirrored, what ran counter-clockwise from start to end runs so from end to start.
        arcs.push_back({cx * UnitsPerMm, y(cy), r * UnitsPerMm, ex * UnitsPerMm, y(ey),
                        sx * UnitsPerMm, y(sy), mx * UnitsPerMm, y(my)});
    }
    return arcs;
}

class ForeignArcJob : public jobtest::MillingJobTest {};

TEST_F(ForeignArcJob, EveryImportedArcIsCutOverEzdxfsArc) {
    SKIP_WITHOUT_RS274();
    SKIP_WITHOUT_EZDXF();
    showMainWindow();
    setMillingRates();
    for (int seed = 1; seed <= 4; ++seed) {
        const bool inches = seed % 2 == 0;
        SCOPED_TRACE("seed " + std::to_string(seed) + (inches ? ", inches" : ", mm"));
        emptyDrawingIn(!inches);
        TakeSavedCopies(f());
        const std::string folder = vcltest::tempDir();
        ASSERT_EQ(ezdxfcheck::runPython(
                      {"-c", WriteArcs, folder, std::to_string(seed), inches ? "1" : "0"}),
                  0);
        seam().boxes.clear();
        seam().QueueFile(folder + "/arcs.dxf");
        seam().QueueBox(IDOK); // the closing message
        f().ImportDXFClickEvent(f().Import1);
        ASSERT_EQ(f().objnum, 12);
        // Every y of the file lies above 0, so the mirror line is now the drawing's smallest y.
        int32_t top = ObjectArray[0].y1;
        for (int i = 0; i < f().objnum; ++i) {
            top = std::min({top, ObjectArray[i].y1, ObjectArray[i].y2});
        }
        const std::vector<Arc> arcs = readArcs(folder + "/arcs.expected", top);
        ASSERT_EQ(arcs.size(), 12u);

        // Machine > Rout Semi-Automatically, clicked on the middle of each arc in turn.
        const double perpixel = unitconv.pixtomach;
        f().routadviceshown = true; // the direction advice, read once before
        f().RoutSemiAutoClick(f().RoutSemiAutomatic1);
        for (const Arc& a : arcs) {
            ASSERT_NO_FATAL_FAILURE(realClick(int(std::lround(a.middlex / perpixel)),
                                              int(std::lround(a.middley / perpixel))));
        }
        ASSERT_EQ(f().tracecnt, 12);
        const std::string name = folder + "/arcs" + std::to_string(seed);
        exportForMilling(name + ".rs", name + ".nc");
        gcodecheck::Rs274Run run = gcodecheck::runRs274(name + ".nc");
        ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(name + ".nc");
        if (inches) {
            run = gcodecheck::inMillimetres(run);
        }

        // Within 0.01 mm (5.7 units): the rounding of centres, ends and the G-code's words.
        const double tolerance = 0.01 * UnitsPerMm;
        const auto at = [&](double x, double y, double px, double py) {
            return std::hypot(x - px, y - py) <= tolerance;
        };
        std::vector<int> cuts(arcs.size(), 0);
        double x = 0.0, y = 0.0;
        for (const gcodecheck::Canon& c : run.calls) {
            if (c.name != "STRAIGHT_FEED" && c.name != "STRAIGHT_TRAVERSE" &&
                c.name != "ARC_FEED") {
                continue;
            }
            const double ex = c.num(0) * UnitsPerMm, ey = c.num(1) * UnitsPerMm;
            if (c.name == "ARC_FEED") {
                SCOPED_TRACE(c.line);
                const double cx = c.num(2) * UnitsPerMm, cy = c.num(3) * UnitsPerMm;
                std::size_t k = 0;
                while (k < arcs.size() && !at(cx, cy, arcs[k].cx, arcs[k].cy)) {
                    ++k;
                }
                ASSERT_LT(k, arcs.size()) << "an arc about no arc of the file\n"
                                          << gcodecheck::readAll(name + ".nc");
                const Arc& a = arcs[k];
                const bool forward = at(x, y, a.fromx, a.fromy) && at(ex, ey, a.tox, a.toy);
                const bool backward = at(x, y, a.tox, a.toy) && at(ex, ey, a.fromx, a.fromy);
                EXPECT_TRUE(forward || backward)
                    << "from (" << x << ", " << y << ") to (" << ex << ", " << ey << ")";
                // The middle of the cut's sweep, turning as the interpreter turns.
                const double from = std::atan2(y - cy, x - cx);
                double sweep = std::atan2(ey - cy, ex - cx) - from;
                if (c.num(4) > 0) {
                    sweep += sweep <= 0 ? 2 * Pi12 : 0;
                } else {
                    sweep -= sweep >= 0 ? 2 * Pi12 : 0;
                }
                const double r = std::hypot(x - cx, y - cy);
                EXPECT_TRUE(at(cx + r * std::cos(from + sweep / 2),
                               cy + r * std::sin(from + sweep / 2), a.middlex, a.middley))
                    << "cut on the other side of the circle";
                ++cuts[k];
            }
            x = ex;
            y = ey;
        }
        for (std::size_t k = 0; k < arcs.size(); ++k) {
            EXPECT_GT(cuts[k], 0) << "arc " << k << " is not cut";
        }
    }
}

} // namespace
