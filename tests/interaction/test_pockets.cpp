// The pocket commands' clicks: the circular pocket on a clicked circle (its keep-out refusals,
// the size that became smaller than the tool, the reverse flag by the click's side of the start
// point, circles and arcs clicked in random views) and the zig-zag zone dragged under Select > Window (the tool radius truncated as step,
// either drag direction, the far corner where the mouse last moved, one undo snapshot, and
// Edit > Undo taking the pockets back one at a time; zones dragged in random views).
#include <gtest/gtest.h>

#include "cnc/millroutscript.h"
#include "cnc/routwalk.h"
#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "cam/circularpocket.h"
#include "tests/cam/camfixture.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using routingtest::addObject;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::mu;
using routingtest::PocketFormTest;

const std::string BelowTool =
    "The \"Pocket Size\" is Invalid because it is smaller than the tool size.\nPlease enter a "
    "value equal or greater than the tool size.";

class PocketClicks : public PocketFormTest {
protected:
    // The wizard's arming of a page, as Create leaves the main window.
    static void arm(bool window, int32_t mode) {
        f().winchk = window;
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        Form_Pocket->offsetautomode = mode;
        if (mode == 2) {
            f().drawline = false;
            f().copyseg = false;
            f().copysegsel = true;
        }
    }

    static void expectSnapshotOfNow() {
        ASSERT_GE(f().undoslot, 1);
        EXPECT_EQ(f().undoobjnum[f().undoslot - 1], f().objnum);
        EXPECT_EQ(f().undotracecnt[f().undoslot - 1], f().tracecnt);
    }
};

// ---- circular pocket

TEST_F(PocketClicks, ACircleClickedInsideGetsItsRingsRoutedAndOneSnapshot) {
    // Radius 40 px = 11339 units about (200, 200) px; a full circle starting at (240, 200).
    addObject(arcAt(200, 200, 40, 0, 360));
    Form_Pocket->circpocketsize = 1.0;
    arm(false, 0);
    const int32_t slot = f().undoslot;
    click(238, 201); // below the start point: the rings run as drawn
    ASSERT_EQ(f().objnum, 7) << "six rings";
    EXPECT_EQ(f().tracecnt, 6);
    EXPECT_NE(f().undoslot, slot);
    expectSnapshotOfNow();
    for (int32_t k = 1; k < 7; ++k) {
        EXPECT_EQ(RoutObjectArray[k - 1].angle1, ObjectArray[k].angle1);
        EXPECT_EQ(ObjectArray[k].radius, mu(40) - 900 * std::min(k, 5) - (k == 6 ? 269 : 0));
    }
    EXPECT_TRUE(f().offsetauto) << "the command stays armed";

    // Above the start point: every rout copy runs the other way.
    clearDrawing();
    addObject(arcAt(200, 200, 40, 0, 360));
    click(238, 199);
    ASSERT_EQ(f().tracecnt, 6);
    for (int32_t k = 1; k < 7; ++k) {
        EXPECT_EQ(RoutObjectArray[k - 1].angle1, ObjectArray[k].angle2);
        EXPECT_EQ(RoutObjectArray[k - 1].x1, ObjectArray[k].x2);
    }
}

// A tool whose radius is no whole number of units (0.3 cm: 850.39 units) and a pocket without a
// size: every ring's stored ends stay on the ring its centre, radius and angles describe, over
// tens of rings, so that the milling export takes the whole pocket.
TEST_F(PocketClicks, RingEndsStayOnTheirRingsAndThePocketExports) {
    struct Case {
        const char* name;
        int a1, a2; // degrees: ends off the axes, so that they round otherwise than the radius
    };
    const Case cases[] = {{"an arc", -51, 14}, {"an arc", 35, 200}, {"a full circle", 0, 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        f().drilldiameter = 0.3;
        Form_Pocket->circpocketsize = -1.0;
        ObjectRecord arc = arcAt(300, 250, 150, 0, 0);
        arc.angle1 = c.a1 * 3600;
        arc.angle2 = c.a2 * 3600;
        arc.x1 = int32_t(std::lround(arc.x3 + arc.radius * std::cos(c.a1 * M_PI / 180.0)));
        arc.y1 = int32_t(std::lround(arc.y3 + arc.radius * std::sin(c.a1 * M_PI / 180.0)));
        arc.x2 = int32_t(std::lround(arc.x3 + arc.radius * std::cos(c.a2 * M_PI / 180.0)));
        arc.y2 = int32_t(std::lround(arc.y3 + arc.radius * std::sin(c.a2 * M_PI / 180.0)));
        addObject(arc);
        arm(false, 0);
        const ObjectRecord& circle = ObjectArray[0];
        const double t = circle.angle1 / 3600.0 * M_PI / 180.0;
        click(int(std::lround((circle.x3 + (circle.radius - 400) * std::cos(t)) / mu(1))),
              int(std::lround((circle.y3 + (circle.radius - 400) * std::sin(t)) / mu(1))));
        ASSERT_GT(f().tracecnt, 40) << "tens of rings";
        for (int32_t k = 1; k < f().objnum; ++k) {
            const ObjectRecord& r = ObjectArray[k];
            for (const auto& [x, y, angle] :
                 {std::tuple{r.x1, r.y1, r.angle1}, std::tuple{r.x2, r.y2, r.angle2}}) {
                const double a = angle / 3600.0 * M_PI / 180.0;
                EXPECT_NEAR(x, r.x3 + r.radius * std::cos(a), 1.5) << "ring " << k;
                EXPECT_NEAR(y, r.y3 + r.radius * std::sin(a), 1.5) << "ring " << k;
            }
        }
        RoutWalkSettings walk;
        ASSERT_TRUE(MillingWalkSettings(MillingScriptSettingsOf(f()), walk));
        const std::vector<int32_t> flags(size_t(f().tracecnt), 0);
        const RoutWalk routs(RoutObjectArray, f().tracecnt, flags.data(), walk);
        EXPECT_TRUE(routs.check().ok()) << "rout object " << routs.check().object << " refused";
    }
}

TEST_F(PocketClicks, RefusedClicksMakeNothing) {
    struct Case {
        const char* what;
        bool keepoutoption;
        bool keepoutcircle;
        double tool;
        int beeps;
        const char* message;
    };
    const Case cases[] = {
        {"Keep Out of Routing on", true, false, 0.3175, 3,
         "Before executing the circular pocket,\nyou must un-select 'Keep Out of Routing'.\nGo "
         "to the menu |Option|->|Keep out of Routing|\nthen click to un-select."},
        {"a keep-out circle", false, true, 0.3175, 3,
         "You have selected a 'Keep Out of Routing' object.\nTo create the circular pocket, "
         "select an other\nobject that is not a 'Keep Out of Routing' object\nor change the "
         "attribute of the current object.\nGo to |Edit|->|Attributes|."},
        {"the tool grew past the stored size", false, false, 1.27, 1, BelowTool.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearDrawing();
        ObjectRecord circle = arcAt(200, 200, 40, 0, 360);
        if (c.keepoutcircle) {
            circle.depth = -1000000.0;
        }
        addObject(circle);
        Form_Pocket->circpocketsize = 1.0;
        arm(false, 0);
        f().keepout = c.keepoutoption;
        f().drilldiameter = c.tool;
        vcltest::seam().boxes.clear();
        vcltest::seam().beeps = 0;
        click(238, 201);
        EXPECT_EQ(f().objnum, 1);
        EXPECT_EQ(f().tracecnt, 0);
        ASSERT_FALSE(vcltest::seam().boxes.empty());
        EXPECT_EQ(vcltest::seam().boxes.front().text, c.message);
        EXPECT_GE(vcltest::seam().beeps, c.beeps);
        f().keepout = false;
        f().drilldiameter = 0.3175;
    }
}

// Circles and arcs pocketed in random views (zoomed, moved from the origin, in either unit), with
// DUPLICATE on or off, clicked just inside or outside at a random point of the arc, sized or not:
// the picked object stays where it was, unrouted; every ring is a routed copy about its centre on
// the clicked side, the first a tool radius from it; a rout copy runs the other way exactly when
// the click lies nearer the end point (or, on a circle, above its start point); growing rings stay
// in the work area; and Edit > Undo takes the pocket back whole.
TEST_F(PocketClicks, CirclesClickedInAnyViewKeepTheCircleAndCutTheClickedSide) {
    std::mt19937 rng(73);
    auto uni = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    int pockets = 0, reversedpockets = 0, outer = 0;
    for (int trial = 0; trial < 48; ++trial) {
        clearDrawing();
        std::fill(RoutedFlagArray, RoutedFlagArray + 1200, false);
        std::fill(RoutIndexArray, RoutIndexArray + 1200, -1);
        if (rng() % 2 == 1) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        setView(uni(0.5, 4.0), uni(0, 500), uni(0, 300), 0, 0);
        if (f().duplicate != (trial % 2 == 0)) {
            f().Duplicate1Click(&f());
        }
        const bool full = rng() % 3 != 0;
        const bool inside = rng() % 3 != 0;
        const double size = rng() % 2 == 1 ? -1.0 : uni(0.3175, 2.0);
        // The arc in canvas pixels, then in machine units under the view.
        const double px = uni(250, 550), py = uni(200, 400), pr = uni(40, 150);
        const double k = unitconv.pixtomach / f().zoom;
        auto mx = [&](double x) {
            return ((x + f().scrollx) / f().zoom + f().originx) * unitconv.pixtomach;
        };
        auto my = [&](double y) {
            return ((y + f().scrolly) / f().zoom + f().originy) * unitconv.pixtomach;
        };
        const int a1 = int(rng() % 360) - 180;
        const int sweep = full ? 360 : 60 + int(rng() % 240);
        const ObjectRecord circle =
            camtest::arc(RoundHalfAway(mx(px)), RoundHalfAway(my(py)), RoundHalfAway(pr * k),
                         a1 * 3600, (a1 + sweep) * 3600);
        addObject(circle);
        drawobject.Undo();
        Form_Pocket->circpocketsize = size;
        arm(false, 0);
        const double t = (a1 + uni(0.1, 0.9) * sweep) * M_PI / 180.0;
        const double cr = pr + (inside ? -2.5 : 2.5);
        const int cx = int(std::lround(px + cr * std::cos(t))),
                  cy = int(std::lround(py + cr * std::sin(t)));
        click(cx, cy);
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_TRUE(ObjectArray[0] == circle) << "the picked object stays";
        EXPECT_FALSE(RoutedFlagArray[0]);
        EXPECT_EQ(f().tracecnt, f().objnum - 1);
        EXPECT_FALSE(compute.integritycheck());
        if (f().objnum < 2) {
            continue;
        }
        ++pockets;
        const double r = f().drilldiameter * 0.5 * unitconv.unitspercm;
        EXPECT_NEAR(ObjectArray[1].radius, circle.radius + (inside ? -r : r), 1.0);
        const double cmx = mx(cx), cmy = my(cy);
        const bool reversed = circle.x1 == circle.x2 && circle.y1 == circle.y2
                                  ? cmy < circle.y1
                                  : std::hypot(cmx - circle.x2, cmy - circle.y2) <
                                        std::hypot(cmx - circle.x1, cmy - circle.y1);
        reversedpockets += reversed ? 1 : 0;
        outer += inside ? 0 : 1;
        const TPoint area = PocketWorkArea(f());
        for (int32_t j = 1; j < f().objnum; ++j) {
            const ObjectRecord& ring = ObjectArray[j];
            EXPECT_EQ(ring.x3, circle.x3) << j;
            EXPECT_EQ(ring.y3, circle.y3) << j;
            EXPECT_EQ(ring.radius < circle.radius, inside) << j;
            ASSERT_TRUE(RoutedFlagArray[j]);
            ASSERT_EQ(RoutIndexArray[j], j - 1);
            const ObjectRecord& c = RoutObjectArray[j - 1];
            EXPECT_EQ(c.angle1, reversed ? ring.angle2 : ring.angle1) << j;
            EXPECT_EQ(c.x1, reversed ? ring.x2 : ring.x1) << j;
            for (int q = 0; q <= 100 && !inside; ++q) {
                const double a =
                    (ring.angle1 + (ring.angle2 - ring.angle1) * q / 100.0) / 3600.0 * M_PI / 180.0;
                const double x = ring.x3 + ring.radius * std::cos(a);
                const double y = ring.y3 + ring.radius * std::sin(a);
                EXPECT_TRUE(x > -1.0 && x < area.x + 1.0 && y > -1.0 && y < area.y + 1.0) << j;
            }
        }
        f().UndoClkfunc();
        EXPECT_EQ(f().objnum, 1);
        EXPECT_EQ(f().tracecnt, 0);
        EXPECT_TRUE(ObjectArray[0] == circle);
    }
    EXPECT_GT(pockets, 36);
    EXPECT_GT(reversedpockets, 5);
    EXPECT_GT(outer, 5);
}

// ---- zig-zag zone

TEST_F(PocketClicks, TheZoneTakesTheTruncatedToolRadiusAsStep) {
    struct Case {
        double tool;
        int32_t step;
    };
    const Case cases[] = {{0.3175, 899}, {0.47625, 1349}, {0.0025, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        clearDrawing();
        f().drilldiameter = c.tool;
        arm(true, 2);
        click(100, 100);
        EXPECT_EQ(f().StaticText4->Caption(),
                  "TIP : 'click to place SECOND point of ZIG-ZAG POCKET WINDOW'");
        // A small zone for the small tool, so that its lines stay few.
        const int x2 = c.step == 7 ? 101 : 300, y2 = c.step == 7 ? 101 : 250;
        click(x2, y2);
        const ObjectRecord& first = ObjectArray[0];
        EXPECT_EQ(first.x1, mu(100) + c.step) << "member 1: first stroke on the left margin";
        EXPECT_EQ(first.y1, mu(100) + c.step);
        EXPECT_EQ(first.y2, mu(y2) - c.step);
        EXPECT_GT(f().objnum, 0);
        EXPECT_EQ(f().tracecnt, f().objnum) << "every line is a rout object";
        EXPECT_FALSE(f().winoriset);
        EXPECT_EQ(f().StaticText4->Caption(),
                  "TIP : 'click to place FIRST point of ZIG-ZAG POCKET WINDOW'");
        expectSnapshotOfNow();
    }
}

TEST_F(PocketClicks, EitherDragDirectionGivesTheSameZoneAndTheFarCornerIsTheLastMove) {
    auto zone = [&](int x1, int y1, int x2, int y2, bool clickelsewhere) {
        clearDrawing();
        arm(true, 2);
        click(x1, y1);
        move(x2, y2);
        // The second click may land off the rubber band's end: the band's end counts.
        f().MseDwnClkEventfunc(&f(), clickelsewhere ? x2 + 15 : x2, clickelsewhere ? y2 + 9 : y2);
        std::vector<ObjectRecord> lines(ObjectArray, ObjectArray + f().objnum);
        return lines;
    };
    const auto forward = zone(100, 100, 300, 250, false);
    ASSERT_FALSE(forward.empty());
    const auto backward = zone(300, 250, 100, 100, false);
    const auto offend = zone(100, 100, 300, 250, true);
    ASSERT_EQ(backward.size(), forward.size());
    ASSERT_EQ(offend.size(), forward.size());
    for (size_t k = 0; k < forward.size(); ++k) {
        EXPECT_TRUE(backward[k] == forward[k]) << k;
        EXPECT_TRUE(offend[k] == forward[k]) << k;
    }
}

TEST_F(PocketClicks, TheCheckedOrderChoosesTheMember) {
    arm(true, 2);
    Form_Pocket->RadioButton5->Checked = true;
    click(100, 100);
    click(300, 250);
    ASSERT_GE(f().objnum, 3);
    EXPECT_EQ(ObjectArray[0].y1, ObjectArray[0].y2) << "horizontal strokes";
    EXPECT_LT(ObjectArray[0].x1, ObjectArray[0].x2) << "left to right";

    // No order checked: nothing made, yet the tip and the snapshot as always.
    clearDrawing();
    Form_Pocket->RadioButton5->Checked = false;
    ASSERT_EQ(Form_Pocket->CheckedZigZagMember(), 0);
    click(100, 100);
    click(300, 250);
    EXPECT_EQ(f().objnum, 0);
    expectSnapshotOfNow();
}

TEST_F(PocketClicks, UndoTakesBackOnePocketAtATimeWithItsRouting) {
    // A routed line before the pockets; two zones, then one undo for each.
    addObject(routingtest::lineAt(500, 400, 600, 450));
    RoutObjectArray[0] = ObjectArray[0];
    RoutedFlagArray[0] = true;
    RoutIndexArray[0] = 0;
    f().tracecnt = 1;
    arm(true, 2);
    drawobject.Undo();
    struct State {
        std::vector<ObjectRecord> drawing, routs;
        std::vector<int32_t> indexes;
    };
    auto now = [] {
        State s;
        s.drawing.assign(ObjectArray, ObjectArray + f().objnum);
        s.routs.assign(RoutObjectArray, RoutObjectArray + f().tracecnt);
        for (int32_t k = 0; k < f().objnum; ++k) {
            s.indexes.push_back(RoutedFlagArray[k] ? RoutIndexArray[k] : -1);
        }
        return s;
    };
    auto expectState = [](const State& s, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(f().objnum, int32_t(s.drawing.size()));
        ASSERT_EQ(f().tracecnt, int32_t(s.routs.size()));
        for (int32_t k = 0; k < f().objnum; ++k) {
            EXPECT_TRUE(ObjectArray[k] == s.drawing[size_t(k)]) << k;
            EXPECT_EQ(RoutedFlagArray[k] ? RoutIndexArray[k] : -1, s.indexes[size_t(k)]) << k;
        }
        for (int32_t k = 0; k < f().tracecnt; ++k) {
            EXPECT_TRUE(RoutObjectArray[k] == s.routs[size_t(k)]) << k;
        }
        EXPECT_FALSE(compute.integritycheck());
    };
    const State before = now();
    click(100, 100);
    click(300, 250);
    ASSERT_GT(f().objnum, before.drawing.size());
    const State first = now();
    Form_Pocket->RadioButton8->Checked = true;
    click(350, 300);
    click(450, 500);
    ASSERT_GT(f().objnum, first.drawing.size());

    f().UndoClkfunc();
    expectState(first, "the second pocket undone");
    f().UndoClkfunc();
    expectState(before, "both undone");
    EXPECT_TRUE(f().offsetauto) << "the command stays armed";
    // The next zone, in the first order again, is made on the drawing brought back.
    Form_Pocket->RadioButton1->Checked = true;
    click(100, 100);
    click(300, 250);
    expectState(first, "the first zone again");
}

// Zones dragged in random views, zoomed and moved away from the origin, scrolled or not between
// the two corners, in either unit, with tools from the smallest to 1 cm and each of the eight
// orders: every line inside the zone less the step (the tool radius, truncated), each line
// starting where the one before ends, every line routed, and an undo taking the pocket back.
TEST_F(PocketClicks, ZonesDraggedInAnyViewStayInsideTheZoneLessTheStep) {
    std::mt19937 rng(41);
    auto uni = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    TRadioButton* const orders[] = {Form_Pocket->RadioButton1, Form_Pocket->RadioButton2,
                                    Form_Pocket->RadioButton3, Form_Pocket->RadioButton4,
                                    Form_Pocket->RadioButton5, Form_Pocket->RadioButton6,
                                    Form_Pocket->RadioButton7, Form_Pocket->RadioButton8};
    int pockets = 0;
    for (int trial = 0; trial < 60; ++trial) {
        // An empty drawing whose routing entries are clear as far as a pocket reaches.
        clearDrawing();
        std::fill(RoutedFlagArray, RoutedFlagArray + ObjectCapacity, false);
        std::fill(RoutIndexArray, RoutIndexArray + ObjectCapacity, -1);
        drawobject.Undo();
        setView(uni(0.3, 6.0), uni(0, 800), uni(0, 800), 0, 0);
        if (rng() % 2 == 1) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        f().drilldiameter = rng() % 2 == 1 ? 0.3175 : uni(0.0025, 1.0);
        arm(true, 2);
        const int member = 1 + int(rng() % 8);
        orders[member - 1]->Checked = true;
        // The machine point under canvas pixel (x, y) in the view of now.
        auto machine = [](int x, int y) {
            return std::pair<double, double>{
                ((x + f().scrollx) / f().zoom + f().originx) * unitconv.pixtomach,
                ((y + f().scrolly) / f().zoom + f().originy) * unitconv.pixtomach};
        };
        const int x1 = 50 + int(rng() % 600), y1 = 50 + int(rng() % 400);
        const auto m1 = machine(x1, y1);
        click(x1, y1);
        if (rng() % 2 == 1) {
            scrollTo(int(rng() % 200), int(rng() % 200));
        }
        const int x2 = 50 + int(rng() % 600), y2 = 50 + int(rng() % 400);
        const auto m2 = machine(x2, y2);
        click(x2, y2);
        SCOPED_TRACE("trial " + std::to_string(trial) + " member " + std::to_string(member));
        const double l = std::min(m1.first, m2.first), r = std::max(m1.first, m2.first);
        const double t = std::min(m1.second, m2.second), b = std::max(m1.second, m2.second);
        const int32_t step = int32_t(f().drilldiameter * 0.5 * unitconv.unitspercm);
        ASSERT_EQ(f().tracecnt, f().objnum);
        EXPECT_FALSE(compute.integritycheck());
        for (int32_t k = 0; k < f().objnum; ++k) {
            const ObjectRecord& o = ObjectArray[k];
            for (const auto& [x, y] : {std::pair{o.x1, o.y1}, std::pair{o.x2, o.y2}}) {
                EXPECT_TRUE(x >= l + step - 1 && x <= r - step + 1) << k;
                EXPECT_TRUE(y >= t + step - 1 && y <= b - step + 1) << k;
            }
            if (k > 0) {
                EXPECT_TRUE(o.x1 == ObjectArray[k - 1].x2 && o.y1 == ObjectArray[k - 1].y2) << k;
            }
        }
        pockets += f().objnum > 0 ? 1 : 0;
        if (f().objnum > 0 && rng() % 2 == 1) {
            f().UndoClkfunc();
            EXPECT_EQ(f().objnum, 0);
            EXPECT_EQ(f().tracecnt, 0);
        }
    }
    EXPECT_GT(pockets, 40);
}

} // namespace
