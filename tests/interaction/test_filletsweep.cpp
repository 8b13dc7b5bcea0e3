// Fillets clicked on random corners of closed polygons of lines stored either way round, in views
// zoomed and moved far from the origin, in either unit, inside and outside the corner, with
// radii from the smallest accepted to beyond the lines: a refusal changes nothing; a fillet
// keeps the contour closed, its arc of the radius tangent to the lines it meets; Undo gives the
// drawing back.
#include <gtest/gtest.h>

#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::clearDrawing;

TForm_Mivelta& f() {
    return *Form_Mivelta;
}

// Form_Pocket is made anew for each test because armFillet writes the offset mode into it, and the
// pointer is nulled after the delete so that nothing reaches the freed form while the base fixture
// tears down.
class FilletSweep : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Form_Pocket = new TForm_Pocket(nullptr);
        clearDrawing();
    }
    void TearDown() override {
        delete Form_Pocket;
        Form_Pocket = nullptr;
        EngineTest::TearDown();
    }
    // Arms the fillet without going through its radius dialog. Mode and radius are written after
    // the launcher's click, so whatever the click leaves in those two fields is replaced.
    static void armFillet(double radius) {
        f().winchk = false;
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        Form_Pocket->offsetautomode = 4;
        f().filletradius = radius;
    }
    // Machine units to view pixels, the inverse of the conversion that places the polygon. With
    // zoom 2 and origin 100, a point at base pixel 295 gives (295 - 100) * 2 = 390.
    static double px(double m, double origin, int scroll) {
        return (m / unitconv.pixtomach - origin) * f().zoom - scroll;
    }
};

struct V {
    double x, y;
};

// Looks, for both ends of each object, for another object's end at exactly the same integer
// coordinates. This proves that no end is loose, not that there is a single loop, and an empty
// drawing passes. The text in why is written only on failure.
bool closedContour(std::string& why) {
    for (int32_t i = 0; i < f().objnum; ++i) {
        const ObjectRecord& a = ObjectArray[i];
        for (int e = 0; e < 2; ++e) {
            const int32_t x = e == 0 ? a.x1 : a.x2, y = e == 0 ? a.y1 : a.y2;
            int found = 0;
            for (int32_t j = 0; j < f().objnum; ++j) {
                if (j == i) {
                    continue;
                }
                const ObjectRecord& b = ObjectArray[j];
                found += (b.x1 == x && b.y1 == y) + (b.x2 == x && b.y2 == y);
            }
            if (found == 0) {
                why = "object " + std::to_string(i) + " end " + std::to_string(e) + " (" +
                      std::to_string(x) + "," + std::to_string(y) + ") type " +
                      std::to_string(a.objtype);
                return false;
            }
        }
    }
    return true;
}

// Each trial draws one polygon and clicks on it up to twelve times. Fillets that are not undone
// stay, so later clicks meet shortened lines and arcs as well as the original sides.
TEST_F(FilletSweep, RandomCornersStayClosedWithTangentArcsAndUndo) {
    // The fixed seed repeats the same sequence on each run with the same library. Adding or
    // removing a draw anywhere shifts all the draws after it.
    std::mt19937 rng{2};
    int made = 0;
    for (int trial = 0; trial < 150; ++trial) {
        clearDrawing();
        seam().boxes.clear();
        const double zoom = std::uniform_real_distribution<double>(0.5, 3.0)(rng);
        const double ox = std::uniform_real_distribution<double>(0, 2000)(rng);
        const double oy = std::uniform_real_distribution<double>(0, 2000)(rng);
        setView(zoom, ox, oy, 0, 0);
        if (rng() % 2) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        // A polygon in the view's middle.
        const int n = 3 + int(rng() % 6);
        // The centre is fixed in view pixels and converted back through zoom and origin, so the
        // polygon appears in the same place in any view. With zoom 2 and ox 100 the centre is at
        // base pixel 390 / 2 + 100 = 295.
        const double cxp = 390, cyp = 270;
        const double cx = ((cxp) / zoom + ox) * unitconv.pixtomach;
        const double cy = ((cyp) / zoom + oy) * unitconv.pixtomach;
        const double rad =
            std::uniform_real_distribution<double>(80, 230)(rng) / zoom * unitconv.pixtomach;
        std::vector<V> pts;
        for (int k = 0; k < n; ++k) {
            // A jitter of 0.3 of a step either way keeps the corners in angular order: neighbours
            // stay at least 0.4 of a step apart.
            const double a =
                (k + std::uniform_real_distribution<double>(-0.3, 0.3)(rng)) * 2 * M_PI / n;
            const double rr = rad * std::uniform_real_distribution<double>(0.4, 1.0)(rng);
            pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        for (int k = 0; k < n; ++k) {
            const V a = pts[size_t(k)], b = pts[size_t((k + 1) % n)];
            ObjectRecord r = EmptyObjectRecord;
            r.objtype = ObjLine;
            r.diameter = f().drilldiameter;
            r.depth = f().depthofcut;
            // Flipping swaps the stored ends only. Both sides at a corner round the same V, so
            // their ends match to the unit, as closedContour demands.
            const bool flip = rng() % 2;
            r.x1 = RoundHalfAway(flip ? b.x : a.x);
            r.y1 = RoundHalfAway(flip ? b.y : a.y);
            r.x2 = RoundHalfAway(flip ? a.x : b.x);
            r.y2 = RoundHalfAway(flip ? a.y : b.y);
            addObject(r);
        }
        // Records the polygon as an undo state, which UndoClkfunc can later return to; it takes
        // nothing back here.
        drawobject.Undo();
        std::string why;
        ASSERT_TRUE(closedContour(why)) << why;
        for (int click = 0; click < 12; ++click) {
            // a random line and its end nearer a random point
            const int32_t ai = int32_t(rng() % uint32_t(f().objnum));
            const ObjectRecord a = ObjectArray[ai];
            if (a.objtype != ObjLine) {
                continue;
            }
            const double len = std::hypot(double(a.x2) - a.x1, double(a.y2) - a.y1);
            const bool atfirst = rng() % 2;
            const V k = atfirst ? V{double(a.x1), double(a.y1)} : V{double(a.x2), double(a.y2)};
            const V o = atfirst ? V{double(a.x2), double(a.y2)} : V{double(a.x1), double(a.y1)};
            // Below one half, so the corner k is nearer to the click than the line's other end.
            const double t = std::uniform_real_distribution<double>(0.05, 0.45)(rng);
            const V p{k.x + (o.x - k.x) * t, k.y + (o.y - k.y) * t};
            const double nx = -(o.y - k.y) / len, ny = (o.x - k.x) / len;
            // toward the polygon's centre (inside) or away
            double side = ((cx - p.x) * nx + (cy - p.y) * ny) > 0 ? 1 : -1;
            if (rng() % 4 == 0) {
                side = -side;
            }
            // Two view pixels off the line at any zoom. Rounding to whole pixels moves the click
            // by at most about 0.71 pixel, so it stays on the chosen side.
            const double off = 2.0 / zoom * unitconv.pixtomach;
            const V c{p.x + side * nx * off, p.y + side * ny * off};
            const int X = int(std::lround(px(c.x, ox, 0))), Y = int(std::lround(px(c.y, oy, 0)));
            double radius = std::uniform_real_distribution<double>(0.0025, 3.0)(rng);
            // A third of the radii are scaled to the picked line, from half its length to just
            // beyond it, to reach fillets that barely fit or do not fit. The division turns
            // machine units into centimetres.
            if (rng() % 3 == 0) {
                radius = std::uniform_real_distribution<double>(0.5, 1.05)(rng) * len /
                         unitconv.unitspercm;
            }
            armFillet(radius);
            const std::vector<ObjectRecord> before(ObjectArray, ObjectArray + f().objnum);
            const int32_t slot = f().undoslot;
            // Each click queues one answer but may show no box, so leftovers are dropped first.
            seam().boxAnswers.clear();
            seam().QueueBox(IDOK);
            const size_t boxes = seam().boxes.size();
            move(X, Y);
            // The move decides which object is nearest. Near a corner it may be another line, and
            // the click is then given up.
            if (f().nearestobj != ai) {
                continue;
            }
            f().MseDwnClkEventfunc(&f(), X, Y);
            SCOPED_TRACE("trial " + std::to_string(trial) + " click " + std::to_string(click) +
                         " radius " + std::to_string(radius));
            EXPECT_FALSE(compute.integritycheck());
            // A new box is taken as a refusal, after which the object count must be unchanged.
            if (seam().boxes.size() > boxes) {
                ASSERT_EQ(f().objnum, int32_t(before.size()));
                continue;
            }
            if (f().objnum == int32_t(before.size())) {
                continue; // nothing connected
            }
            ++made;
            EXPECT_TRUE(closedContour(why)) << why;
            // The fillet's arc is the last object appended, which is also why the loop over lines
            // below stops one short of the end.
            const ObjectRecord arc = ObjectArray[f().objnum - 1];
            ASSERT_EQ(arc.objtype, ObjCircle);
            EXPECT_NEAR(arc.radius, radius * unitconv.unitspercm, 1.0);
            // the arc's ends on its circle, tangent to the lines they meet
            for (int e = 0; e < 2; ++e) {
                const double ex = e ? arc.x2 : arc.x1, ey = e ? arc.y2 : arc.y1;
                EXPECT_NEAR(std::hypot(ex - arc.x3, ey - arc.y3), arc.radius, 2.0);
                for (int32_t j = 0; j + 1 < f().objnum; ++j) {
                    const ObjectRecord& l = ObjectArray[j];
                    const bool meets = (l.x1 == int32_t(ex) && l.y1 == int32_t(ey)) ||
                                       (l.x2 == int32_t(ex) && l.y2 == int32_t(ey));
                    if (!meets || l.objtype != ObjLine) {
                        continue;
                    }
                    const double lx = double(l.x2) - l.x1, ly = double(l.y2) - l.y1;
                    const double ll = std::hypot(lx, ly);
                    // On very short lines, rounding the ends to whole units turns the direction
                    // too much for the distance to mean anything.
                    if (ll < 50) {
                        continue;
                    }
                    // Cross product over length is the centre's distance from the line, equal to
                    // the radius when tangent. For a line (0,0)-(100,0) and centre (40,30) it is
                    // 3000 / 100 = 30.
                    const double dist = std::abs((arc.x3 - l.x1) * ly - (arc.y3 - l.y1) * lx) / ll;
                    EXPECT_NEAR(dist, arc.radius, 2.0) << "line " << j;
                }
            }
            EXPECT_NE(f().undoslot, slot);
            if (rng() % 2) {
                f().UndoClkfunc();
                ASSERT_EQ(f().objnum, int32_t(before.size()));
                for (size_t q = 0; q < before.size(); ++q) {
                    EXPECT_TRUE(ObjectArray[q] == before[q]) << q;
                }
            }
        }
    }
    // Many paths above skip a click, so this keeps the sweep from passing with hardly any fillet
    // made.
    EXPECT_GT(made, 100);
}

} // namespace
