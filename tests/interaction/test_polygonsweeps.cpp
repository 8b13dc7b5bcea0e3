// Fillets and tabs clicked on random closed polygons of lines stored either way round, in views
// zoomed and moved far from the origin, in either unit. Fillets inside and outside the corner,
// radii from the smallest accepted to beyond the lines: a refusal changes nothing; a fillet keeps
// the contour closed, its arc of the radius tangent to the lines it meets. Tabs anywhere along a
// side, typed or "Automatic": the side becomes three pieces along it, in its direction, the gap
// the tab and the tool wide at the tab's depth, the contour still closed. Undo gives the drawing
// back.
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

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using routingtest::addObject;
using routingtest::clearDrawing;
using routingtest::PocketFormTest;

TForm_Mivelta& f() {
    return *Form_Mivelta;
}

class PolygonSweeps : public PocketFormTest {
protected:
    static void armFillet(double radius) {
        f().winchk = false;
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        Form_Pocket->offsetautomode = 4;
        f().filletradius = radius;
    }
    // Edit > Undo: the drawing as `before` again.
    static void undoBackTo(const std::vector<ObjectRecord>& before) {
        f().UndoClkfunc();
        ASSERT_EQ(f().objnum, int32_t(before.size()));
        for (size_t q = 0; q < before.size(); ++q) {
            EXPECT_TRUE(ObjectArray[q] == before[q]) << q;
        }
    }
    // The canvas pixel of machine coordinate m along an axis of the view (not scrolled).
    static double px(double m, double origin) {
        return (m / unitconv.pixtomach - origin) * f().zoom;
    }
};

struct V {
    double x, y;
};

// Every end of every object meets an end of another; else `why` names the first loose end.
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

// A closed polygon of 3 to 8 lines, each stored either way round, in the middle of a view zoomed
// and moved away from the origin, in either unit; its middle in machine units.
V randomPolygonInView(std::mt19937& rng) {
    const double zoom = std::uniform_real_distribution<double>(0.5, 3.0)(rng);
    const double ox = std::uniform_real_distribution<double>(0, 2000)(rng);
    const double oy = std::uniform_real_distribution<double>(0, 2000)(rng);
    f().zoom = f().zoomprev = zoom;
    f().originx = f().originxprev = ox;
    f().originy = f().originyprev = oy;
    f().scrollx = f().scrollxprev = 0;
    f().scrolly = f().scrollyprev = 0;
    UpdateWorkPixels();
    if (rng() % 2) {
        f().imperialfunc(&f());
    } else {
        f().metricfunc(&f());
    }
    // A polygon in the view's middle.
    const int n = 3 + int(rng() % 6);
    const double cxp = 390, cyp = 270;
    const double cx = ((cxp) / zoom + ox) * unitconv.pixtomach;
    const double cy = ((cyp) / zoom + oy) * unitconv.pixtomach;
    const double rad =
        std::uniform_real_distribution<double>(80, 230)(rng) / zoom * unitconv.pixtomach;
    std::vector<V> pts;
    for (int k = 0; k < n; ++k) {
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
        const bool flip = rng() % 2;
        r.x1 = RoundHalfAway(flip ? b.x : a.x);
        r.y1 = RoundHalfAway(flip ? b.y : a.y);
        r.x2 = RoundHalfAway(flip ? a.x : b.x);
        r.y2 = RoundHalfAway(flip ? a.y : b.y);
        addObject(r);
    }
    return V{cx, cy};
}

TEST_F(PolygonSweeps, RandomCornersStayClosedWithTangentArcsAndUndo) {
    std::mt19937 rng{2};
    int made = 0;
    for (int trial = 0; trial < 150; ++trial) {
        clearDrawing();
        seam().boxes.clear();
        const V middle = randomPolygonInView(rng);
        const double cx = middle.x, cy = middle.y;
        const double zoom = f().zoom, ox = f().originx, oy = f().originy;
        drawobject.Undo();
        std::string why;
        ASSERT_TRUE(closedContour(why)) << why;
        for (int click = 0; click < 12; ++click) {
            // A click a few pixels beside a random side near one of its ends, inside the
            // polygon or (one time in four) outside.
            const int32_t ai = int32_t(rng() % uint32_t(f().objnum));
            const ObjectRecord a = ObjectArray[ai];
            if (a.objtype != ObjLine) {
                continue;
            }
            const double len = std::hypot(double(a.x2) - a.x1, double(a.y2) - a.y1);
            const bool atfirst = rng() % 2;
            const V k = atfirst ? V{double(a.x1), double(a.y1)} : V{double(a.x2), double(a.y2)};
            const V o = atfirst ? V{double(a.x2), double(a.y2)} : V{double(a.x1), double(a.y1)};
            const double t = std::uniform_real_distribution<double>(0.05, 0.45)(rng);
            const V p{k.x + (o.x - k.x) * t, k.y + (o.y - k.y) * t};
            const double nx = -(o.y - k.y) / len, ny = (o.x - k.x) / len;
            double side = ((cx - p.x) * nx + (cy - p.y) * ny) > 0 ? 1 : -1;
            if (rng() % 4 == 0) {
                side = -side;
            }
            const double off = 2.0 / zoom * unitconv.pixtomach;
            const V c{p.x + side * nx * off, p.y + side * ny * off};
            const int X = int(std::lround(px(c.x, ox))), Y = int(std::lround(px(c.y, oy)));
            double radius = std::uniform_real_distribution<double>(0.0025, 3.0)(rng);
            if (rng() % 3 == 0) {
                radius = std::uniform_real_distribution<double>(0.5, 1.05)(rng) * len /
                         unitconv.unitspercm;
            }
            armFillet(radius);
            const std::vector<ObjectRecord> before(ObjectArray, ObjectArray + f().objnum);
            const int32_t slot = f().undoslot;
            seam().boxAnswers.clear();
            seam().QueueBox(IDOK);
            const size_t boxes = seam().boxes.size();
            move(X, Y);
            if (f().nearestobj != ai) {
                continue;
            }
            f().MseDwnClkEventfunc(&f(), X, Y);
            SCOPED_TRACE("trial " + std::to_string(trial) + " click " + std::to_string(click) +
                         " radius " + std::to_string(radius));
            EXPECT_FALSE(compute.integritycheck());
            if (seam().boxes.size() > boxes) {
                ASSERT_EQ(f().objnum, int32_t(before.size()));
                continue;
            }
            if (f().objnum == int32_t(before.size())) {
                continue; // nothing connected
            }
            ++made;
            EXPECT_TRUE(closedContour(why)) << why;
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
                    if (ll < 50) {
                        continue;
                    }
                    const double dist = std::abs((arc.x3 - l.x1) * ly - (arc.y3 - l.y1) * lx) / ll;
                    EXPECT_NEAR(dist, arc.radius, 2.0) << "line " << j;
                }
            }
            EXPECT_NE(f().undoslot, slot);
            if (rng() % 2) {
                ASSERT_NO_FATAL_FAILURE(undoBackTo(before));
            }
        }
    }
    EXPECT_GT(made, 100);
}

// The distance from p to the line through l's ends.
double offLine(const ObjectRecord& l, double x, double y) {
    const double dx = double(l.x2) - l.x1, dy = double(l.y2) - l.y1;
    return std::abs((x - l.x1) * dy - (y - l.y1) * dx) / std::hypot(dx, dy);
}

TEST_F(PolygonSweeps, TabsClickedAlongPolygonSidesKeepTheContourClosedAndTheGapWide) {
    std::mt19937 rng{5};
    int made = 0;
    for (int trial = 0; trial < 120; ++trial) {
        clearDrawing();
        randomPolygonInView(rng);
        drawobject.Undo();
        for (int click = 0; click < 8; ++click) {
            const int32_t li = int32_t(rng() % uint32_t(f().objnum));
            const ObjectRecord l = ObjectArray[li];
            if (l.objtype != ObjLine) {
                continue;
            }
            const bool automatic = rng() % 3 == 0;
            Form_Pocket->CheckBox1->Checked = automatic;
            Form_Pocket->tabwidth = std::uniform_real_distribution<double>(0.0, 2.0)(rng);
            Form_Pocket->tabdepth = std::uniform_real_distribution<double>(0.05, 0.4)(rng);
            f().drilldiameter = rng() % 2 ? 0.3175 : 0.47625;
            f().winchk = false;
            f().AutoContOffsetClick(f().AutomaticContourOffseting1);
            Form_Pocket->offsetautomode = 9;
            const double t = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
            const double mx = l.x1 + (l.x2 - double(l.x1)) * t;
            const double my = l.y1 + (l.y2 - double(l.y1)) * t;
            const int X = int(std::lround(px(mx, f().originx)));
            const int Y = int(std::lround(px(my, f().originy)));
            move(X, Y);
            if (f().nearestobj != li) {
                continue;
            }
            const std::vector<ObjectRecord> before(ObjectArray, ObjectArray + f().objnum);
            seam().boxAnswers.clear();
            seam().QueueBox(IDOK);
            f().MseDwnClkEventfunc(&f(), X, Y);
            SCOPED_TRACE("trial " + std::to_string(trial) + " click " + std::to_string(click));
            EXPECT_FALSE(compute.integritycheck());
            if (f().objnum == int32_t(before.size())) {
                for (size_t q = 0; q < before.size(); ++q) {
                    EXPECT_TRUE(ObjectArray[q] == before[q]) << q;
                }
                continue;
            }
            ASSERT_EQ(f().objnum, int32_t(before.size()) + 2);
            ++made;
            std::string why;
            EXPECT_TRUE(closedContour(why)) << why;
            const ObjectRecord& tab = ObjectArray[f().objnum - 1];
            const ObjectRecord& piece = ObjectArray[f().objnum - 2];
            const ObjectRecord& rest = ObjectArray[li];
            // The wider of the line's own tool and the current drill.
            const double tool = std::max(l.diameter, f().drilldiameter);
            const double w = automatic ? 2.0 * tool * unitconv.unitspercm
                                       : (Form_Pocket->tabwidth + tool) * unitconv.unitspercm;
            EXPECT_NEAR(std::hypot(double(tab.x2) - tab.x1, double(tab.y2) - tab.y1), w, 3.0);
            // A tab clicked on a tab already made goes no deeper than that one.
            EXPECT_DOUBLE_EQ(tab.depth,
                             automatic ? l.depth / 2 : std::min(Form_Pocket->tabdepth, l.depth));
            EXPECT_EQ(piece.depth, l.depth);
            EXPECT_EQ(rest.depth, l.depth);
            // The three pieces lie along the line and run its way: P1 - S1 - S2 - P2.
            for (const ObjectRecord* r : {&tab, &piece, &rest}) {
                EXPECT_LE(offLine(l, r->x1, r->y1), 1.0);
                EXPECT_LE(offLine(l, r->x2, r->y2), 1.0);
            }
            EXPECT_TRUE(piece.x1 == l.x1 && piece.y1 == l.y1 && piece.x2 == tab.x1 &&
                        piece.y2 == tab.y1 && tab.x2 == rest.x1 && tab.y2 == rest.y1 &&
                        rest.x2 == l.x2 && rest.y2 == l.y2);
            const double dx = double(l.x2) - l.x1, dy = double(l.y2) - l.y1;
            EXPECT_GT((double(tab.x2) - tab.x1) * dx + (double(tab.y2) - tab.y1) * dy, 0.0);
            if (rng() % 2) {
                ASSERT_NO_FATAL_FAILURE(undoBackTo(before));
            }
        }
    }
    EXPECT_GT(made, 100);
}

} // namespace
