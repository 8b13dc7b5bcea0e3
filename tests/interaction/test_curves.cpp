// Arcs, circles and parabolas by clicks: the circle's radius from the rim click (at any zoom,
// on the grid node under grid snap), the arc through three clicks with its markers and its one
// snapshot or its refusal, the parabola drawn at once, sideways, and with the tangent option's
// tips; snapped points of each kind of object; and the parabola by two end points and a tangent,
// both as geometry and through clicks.
#include "interaction/curves.h"

#include "interaction/clicksteps.h"
#include "model/construct.h"
#include "model/intersect.h"
#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/routingcheck.h"
#include "tests/interaction/snapfixture.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

using enginetest::slot;
using routingtest::mu;
using snaptest::arc;
using snaptest::line;
using snaptest::SnapTest;

const std::string Warning = "      Warning !";

class CurveTest : public SnapTest {
protected:
    // The command as "Use Mouse" and Continue arm it.
    static void arm(bool TForm_Mivelta::*mode) {
        f().drawline = f().drawarc = f().drawcircle = f().drawspline = false;
        f().oriset = f().pt2set = false;
        f().*mode = true;
    }

    static std::string tip() { return f().StaticText4->Caption(); }

    // The distance from the circle record's centre to a machine point.
    static double fromCentre(const ObjectRecord& c, double x, double y) {
        return std::hypot(x - c.x3, y - c.y3);
    }

    static bool green(int x, int y) { return f().Canvas->Pixels[x][y] == clGreen; }
};

// ---- circles by centre and rim

TEST_F(CurveTest, TheCircleRadiusComesFromTheRimClickAtEveryZoom) {
    f().imperialfunc(&f());
    arm(&TForm_Mivelta::drawcircle);
    const int32_t undo = f().undoslot;
    click(50, 50);
    EXPECT_TRUE(f().oriset);
    EXPECT_EQ(tip(), slot(39));
    EXPECT_TRUE(green(50, 50)) << "the centre's marker";
    click(60, 50);
    ASSERT_EQ(f().objnum, 1);
    const ObjectRecord c = ObjectArray[0];
    EXPECT_EQ(c.objtype, ObjCircle);
    EXPECT_EQ(c.x3, 14400);
    EXPECT_EQ(c.y3, 14400);
    EXPECT_EQ(c.radius, 2880);
    EXPECT_EQ(c.x1, 17280);
    EXPECT_EQ(c.x2, 17280);
    EXPECT_EQ(c.y1, 14400);
    EXPECT_EQ(c.y2, 14400);
    EXPECT_EQ(c.angle1, 0);
    EXPECT_EQ(c.angle2, 1296000);
    EXPECT_DOUBLE_EQ(c.diameter, f().drilldiameter);
    EXPECT_DOUBLE_EQ(c.depth, f().depthofcut);
    EXPECT_EQ(c.tapnumber, 0);
    EXPECT_EQ(f().undoslot, undo + 1);
    EXPECT_FALSE(f().oriset);
    EXPECT_TRUE(f().drawcircle) << "ready for the next circle";
    EXPECT_EQ(tip(), slot(40));
    EXPECT_EQ(f().markers[0], -1.0);

    // At zoom 16 a rim 10 pixels out is 10/16 of a view unit: the preview's squared distance,
    // truncated, would make it a whole one.
    setView(16.0, 0.0, 0.0, 0, 0);
    click(160, 160);
    click(170, 160);
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[1].x3, 2880);
    EXPECT_EQ(ObjectArray[1].radius, 180);

    // A rim click with no move since the centre: the click's own point, not a stale preview.
    click(320, 320);
    f().MseDwnClkEventfunc(&f(), 336, 320);
    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[2].radius, 288);
}

// A unit switch rescales the screen while the circle waits for its rim: the centre keeps its
// drawing point, so the circle made (and its preview, and the centre's marker) is the one through
// the rim clicked in the new scale.
TEST_F(CurveTest, AUnitSwitchBeforeTheRimClickKeepsTheCircleOnItsCentre) {
    struct Case {
        const char* name;
        bool startmetric;
    };
    for (const Case& c : {Case{"metric to imperial", true}, Case{"imperial to metric", false}}) {
        SCOPED_TRACE(c.name);
        f().objnum = 0;
        if (c.startmetric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        arm(&TForm_Mivelta::drawcircle);
        click(100, 100);
        ASSERT_TRUE(f().oriset);
        const TPoint centre = f().placedpoints[0];
        if (c.startmetric) {
            f().UnitImperialClickEvent(nullptr);
        } else {
            f().UnitMetricClickEvent(nullptr);
        }
        EXPECT_NEAR(f().markers[0], centre.x * unitconv.machtopix, 0.01);
        EXPECT_NEAR(f().markers[1], centre.y * unitconv.machtopix, 0.01);
        move(160, 100);
        const double pixel = unitconv.pixtomach;
        EXPECT_NEAR(f().previewcentremu.x, centre.x, pixel) << "the preview around the centre";
        EXPECT_NEAR(f().previewcentremu.y, centre.y, pixel);
        click(160, 100);
        ASSERT_EQ(f().objnum, 1);
        const ObjectRecord circle = ObjectArray[0];
        EXPECT_EQ(circle.x3, centre.x);
        EXPECT_EQ(circle.y3, centre.y);
        EXPECT_NEAR(circle.radius, fromCentre(circle, 160 * pixel, 100 * pixel), 2.0)
            << "the rim clicked";
    }
}

TEST_F(CurveTest, UnderGridSnapTheCentreAndTheRimAreGridNodes) {
    arm(&TForm_Mivelta::drawcircle);
    f().gridshown = true;
    f().snapon = true;
    f().snapgrid = true;
    click(103, 96);
    click(137, 104);
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0].x3, mu(100));
    EXPECT_EQ(ObjectArray[0].y3, mu(100));
    EXPECT_EQ(ObjectArray[0].radius, RoundHalfAway(40 * enginetest::MetricScale));
    EXPECT_EQ(f().mousepos.x, 140) << "the click's refresh runs at the node";
}

// Zoomed in far, a rim a few pixels from the centre lies less than half a machine unit away: the
// circle made must still have a radius, as a snapped rim's has, not be a circle of no size.
TEST_F(CurveTest, ARimCloserThanAMachineUnitStillGivesACircleWithARadius) {
    f().imperialfunc(&f());
    struct Case {
        int rim; // pixels right of the centre at zoom 16384 (288 / 16384 units each)
        int32_t radius;
    };
    for (const Case& c : {Case{10, 1}, Case{28, 1}, Case{29, 1}, Case{100, 2}}) {
        SCOPED_TRACE(c.rim);
        f().objnum = 0;
        arm(&TForm_Mivelta::drawcircle);
        setView(16384.0, 0.0, 0.0, 0, 0);
        click(200, 200);
        click(200 + c.rim, 200);
        ASSERT_EQ(f().objnum, 1);
        const ObjectRecord circle = ObjectArray[0];
        EXPECT_EQ(circle.radius, c.radius);
        EXPECT_EQ(circle.x1, circle.x3 + c.radius);
        EXPECT_EQ(circle.x2, circle.x1);
    }
    setView(1.0, 0.0, 0.0, 0, 0);
}

TEST_F(CurveTest, ACircleOnAFullDrawingIsRefusedWithNothingWritten) {
    arm(&TForm_Mivelta::drawcircle);
    click(100, 100);
    f().objnum = ObjectCapacity;
    const int32_t undo = f().undoslot;
    seam().QueueBox(IDOK);
    click(120, 100);
    EXPECT_EQ(f().objnum, ObjectCapacity);
    EXPECT_EQ(f().undoslot, undo);
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, slot(415));
    f().objnum = 0;
}

// ---- arcs through three points

TEST_F(CurveTest, ThreeArcClicksMakeOneArcAndOneSnapshotAndTheMarkersGo) {
    arm(&TForm_Mivelta::drawarc);
    const int32_t undo = f().undoslot;
    click(100, 200);
    EXPECT_EQ(tip(), slot(3));
    EXPECT_TRUE(green(100, 200));
    click(200, 100);
    EXPECT_EQ(tip(), slot(4));
    EXPECT_TRUE(f().pt2set);
    EXPECT_TRUE(green(200, 100));
    click(300, 200);
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(f().undoslot, undo + 1);
    EXPECT_EQ(tip(), slot(5));
    const ObjectRecord a = ObjectArray[0];
    EXPECT_EQ(a.objtype, ObjCircle);
    for (const auto& [x, y] : {std::pair{100, 200}, std::pair{200, 100}, std::pair{300, 200}}) {
        EXPECT_NEAR(fromCentre(a, mu(x), mu(y)), a.radius, 2.0);
    }
    EXPECT_EQ(f().markers[0], -1.0);
    EXPECT_EQ(f().markers[2], -1.0);
    EXPECT_FALSE(green(100, 200));
    EXPECT_FALSE(green(200, 100));
    EXPECT_FALSE(f().oriset || f().pt2set);
    EXPECT_TRUE(f().drawarc);
}

TEST_F(CurveTest, CollinearArcPointsAreRefusedAndTheNextClickStartsANewArc) {
    arm(&TForm_Mivelta::drawarc);
    const int32_t undo = f().undoslot;
    click(100, 100);
    click(200, 200);
    seam().QueueBox(IDOK);
    click(300, 300);
    EXPECT_EQ(f().objnum, 0);
    EXPECT_EQ(f().undoslot, undo);
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, "Invalid circle points.");
    EXPECT_EQ(seam().boxes[0].caption, Warning);
    EXPECT_EQ(arcfailed, 0) << "read and cleared";
    EXPECT_FALSE(f().oriset || f().pt2set);
    click(400, 100);
    EXPECT_EQ(tip(), slot(3)) << "a new arc's first point";
    EXPECT_TRUE(f().oriset);
}

// Esc with snap on and no object to snap to: the step-back must still drop the second point, or
// the next arc is built through a point the user gave up.
TEST_F(CurveTest, AfterEscWithSnapOnInAnEmptyDrawingTheNextArcTakesOnlyItsOwnClicks) {
    for (bool TForm_Mivelta::*mode : {&TForm_Mivelta::drawarc, &TForm_Mivelta::drawspline}) {
        SCOPED_TRACE(mode == &TForm_Mivelta::drawarc ? "arc" : "parabola");
        arm(mode);
        f().objnum = 0;
        click(100, 300);
        click(150, 120);
        ASSERT_TRUE(f().pt2set);
        WORD key = VK_F3;
        f().EscKeyPressfunc(&f(), &key);
        ASSERT_TRUE(f().snapon);
        key = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &key);
        EXPECT_FALSE(f().oriset || f().pt2set);
        EXPECT_EQ(f().markers[2], -1.0) << "the given-up point's marker goes too";
        key = VK_F3;
        f().EscKeyPressfunc(&f(), &key);
        ASSERT_FALSE(f().snapon);

        click(200, 200);
        click(300, 100);
        EXPECT_EQ(f().objnum, 0) << "two clicks of the new curve make nothing yet";
        click(400, 200);
        ASSERT_EQ(f().objnum, 1);
        const ObjectRecord c = ObjectArray[0];
        if (mode == &TForm_Mivelta::drawarc) {
            for (const auto& [x, y] :
                 {std::pair{200, 200}, std::pair{300, 100}, std::pair{400, 200}}) {
                EXPECT_NEAR(fromCentre(c, mu(x), mu(y)), c.radius, 2.0);
            }
        } else {
            EXPECT_EQ(c.x3, mu(300));
            EXPECT_EQ(c.y3, mu(100));
        }
    }
}

// ---- parabolas through three points

TEST_F(CurveTest, AParabolaIsDrawnBeforeTheRepaintAndTakesOneSnapshot) {
    arm(&TForm_Mivelta::drawspline);
    click(100, 300);
    EXPECT_EQ(tip(), slot(62));
    click(200, 200);
    EXPECT_EQ(tip(), slot(64));
    move(300, 300);
    const int32_t undo = f().undoslot;
    ClickContext c;
    c.X = 300;
    c.Y = 300;
    clicksteps::ThirdSegmentSpline(f(), c);
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(f().undoslot, undo + 1);
    EXPECT_EQ(tip(), slot(65));
    EXPECT_EQ(ObjectArray[0].objtype, ObjSpline);
    // y = 200 + (x - 200)² / 100 on the canvas: at x = 150 the curve passes y = 225.
    bool drawn = false;
    for (int y = 223; y <= 227; ++y) {
        drawn = drawn || at(150, y) != background;
    }
    EXPECT_TRUE(drawn) << "drawn by the step, before any repaint";
    EXPECT_FALSE(f().oriset || f().pt2set);
}

TEST_F(CurveTest, WithHoriParabolaTheSameClicksGiveTheSidewaysParabola) {
    arm(&TForm_Mivelta::drawspline);
    f().horiparabola = true;
    click(300, 100);
    click(200, 200);
    click(300, 300);
    ASSERT_EQ(f().objnum, 1);
    const ObjectRecord p = ObjectArray[0];
    EXPECT_EQ(p.objtype, ObjRotatedSpline);
    const ParabolaFrame frame = FrameOf(p);
    double x1, y1, x2, y2;
    frame.ToWorld(p.x1, p.y1, x1, y1);
    frame.ToWorld(p.x2, p.y2, x2, y2);
    EXPECT_NEAR(std::min(y1, y2), mu(100), 2.0);
    EXPECT_NEAR(std::max(y1, y2), mu(300), 2.0);
    EXPECT_NEAR(x1, mu(300), 2.0);
    EXPECT_NEAR(x2, mu(300), 2.0);

    // Upright, the same three points share an x and are refused.
    f().horiparabola = false;
    seam().QueueBox(IDOK);
    click(300, 100);
    click(200, 200);
    click(300, 300);
    EXPECT_EQ(f().objnum, 1);
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, "Invalid parabolic points.");
}

TEST_F(CurveTest, WithTheTangentOptionTheFreeStepsShowTheEndPointTipsAndLeaveTheThirdClick) {
    arm(&TForm_Mivelta::drawspline);
    f().tangent2pts = true;
    click(100, 300);
    EXPECT_EQ(tip(), slot(247));
    click(300, 300);
    EXPECT_EQ(tip(), slot(26));
    // No object at all: no step takes the third click, which gets the hint.
    seam().QueueBox(IDOK);
    click(200, 200);
    EXPECT_EQ(f().objnum, 0);
    EXPECT_EQ(seam().beeps, 3);
    EXPECT_TRUE(f().oriset && f().pt2set);
}

// ---- snapped points of arcs and circles

TEST_F(CurveTest, ASnappedCircleFromALinesMiddleToItsEndHasHalfItsLength) {
    arm(&TForm_Mivelta::drawcircle);
    const ObjectRecord l = line(10001, 20001, 40002, 60004);
    add(l);
    snapOnly({&TForm_Mivelta::snapmidpoint});
    click(px(25000) + 3, px(40000) - 2);
    EXPECT_EQ(tip(), slot(9));
    snapOnly({&TForm_Mivelta::snapendpoint});
    click(px(40002) - 2, px(60004) - 2);
    ASSERT_EQ(f().objnum, 2);
    const ObjectRecord c = ObjectArray[1];
    EXPECT_EQ(c.x3, 25002);
    EXPECT_EQ(c.y3, 40003);
    EXPECT_EQ(c.radius, RoundHalfAway(std::hypot(40002 - 25002, 60004 - 40003)));
    EXPECT_EQ(c.x1, c.x3 + c.radius);
    EXPECT_EQ(c.angle2, 1296000);
    EXPECT_EQ(tip(), slot(10));
    EXPECT_EQ(f().markers[0], -1.0);

    // A rim snapped onto the centre itself: radius 1.
    snapOnly({&TForm_Mivelta::snapmidpoint});
    click(px(25000), px(40000));
    click(px(25000), px(40000));
    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[2].radius, 1);
}

TEST_F(CurveTest, ASnappedArcPassesAPointObjectACircleCentreAndAParabolaVertex) {
    arm(&TForm_Mivelta::drawarc);
    add(routingtest::pointAt(100, 300));
    add(arc(mu(250), mu(120), mu(30), 0, 360));
    const int32_t p = routingtest::addParabola(350, 300, 420, 250, 490, 300);
    const int32_t undo = f().undoslot;
    snapOnly({&TForm_Mivelta::snappoint});
    click(102, 301);
    EXPECT_EQ(tip(), slot(87));
    snapOnly({&TForm_Mivelta::snapcenter});
    click(252, 118);
    EXPECT_EQ(tip(), slot(17));
    snapOnly({&TForm_Mivelta::snapvertex});
    click(421, 252);
    EXPECT_EQ(tip(), slot(21));
    ASSERT_EQ(f().objnum, p + 2);
    EXPECT_EQ(f().undoslot, undo + 1);
    const ObjectRecord a = ObjectArray[p + 1];
    EXPECT_EQ(a.objtype, ObjCircle);
    EXPECT_NEAR(fromCentre(a, mu(100), mu(300)), a.radius, 2.0);
    EXPECT_NEAR(fromCentre(a, mu(250), mu(120)), a.radius, 2.0);
    EXPECT_NEAR(fromCentre(a, f().closestsplinevertex.x, f().closestsplinevertex.y), a.radius, 2.0);
    EXPECT_EQ(f().markers[0], -1.0);
    EXPECT_EQ(f().markers[2], -1.0);
}

TEST_F(CurveTest, WithOnlyTheCentreSnapALineGivesNoPointAndNothingHappens) {
    add(line(mu(100), mu(100), mu(300), mu(100)));
    for (const auto mode : {&TForm_Mivelta::drawcircle, &TForm_Mivelta::drawarc}) {
        arm(mode);
        snapOnly({&TForm_Mivelta::snapcenter});
        const std::string before = tip();
        click(200, 102);
        EXPECT_EQ(f().objnum, 1);
        EXPECT_FALSE(f().oriset);
        EXPECT_EQ(tip(), before);
        EXPECT_TRUE(seam().boxes.empty());
        EXPECT_EQ(seam().beeps, 0);
    }
}

// ---- the tangent parabola, as geometry

TEST(TangentParabola, TheSlopeComesFromThePickedObject) {
    const TDoublePoint p0{0.0, 0.0};
    const TDoublePoint p1{28800.0, 0.0};
    const TangentParabola t = ParabolaThroughTangent(p0, p1, line(0, 0, 14400, 14400), 0, false);
    ASSERT_TRUE(t.built);
    EXPECT_DOUBLE_EQ(t.a, -1.0 / 28800.0);
    EXPECT_DOUBLE_EQ(t.b, 1.0);
    EXPECT_NEAR(t.c, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(t.middle.x, 14400.0);
    EXPECT_DOUBLE_EQ(t.middle.y, 7200.0);

    // A plain parabola: its slope at P0's abscissa, whichever candidate was chosen.
    ObjectRecord plain = EmptyObjectRecord;
    plain.objtype = ObjSpline;
    plain.coefa = 0.0001;
    plain.coefb = -0.5;
    const TDoublePoint q0{1000.0, 500.0};
    for (const int32_t kind : {1, 3, 4}) {
        const TangentParabola s =
            ParabolaThroughTangent(q0, TDoublePoint{9000.0, 800.0}, plain, kind, false);
        ASSERT_TRUE(s.built);
        EXPECT_NEAR(2.0 * s.a * q0.x + s.b, 2.0 * 0.0001 * 1000.0 - 0.5, 1e-12);
        EXPECT_NEAR(s.a * q0.x * q0.x + s.b * q0.x + s.c, q0.y, 1e-6);
    }

    // A circle: the tangent at P0 taken as a point of it.
    const ObjectRecord circle = arc(10000, 10000, 5000, 0, 360);
    const TDoublePoint c0{13000.0, 14000.0}; // on the circle, radius direction (3, 4)
    const TangentParabola r =
        ParabolaThroughTangent(c0, TDoublePoint{20000.0, 9000.0}, circle, 2, false);
    ASSERT_TRUE(r.built);
    EXPECT_NEAR(2.0 * r.a * c0.x + r.b, -3.0 / 4.0, 1e-12);

    // Sideways: the same tangent line gives the mirrored fit, x and y exchanged.
    const TangentParabola h = ParabolaThroughTangent(
        TDoublePoint{0.0, 0.0}, TDoublePoint{0.0, 28800.0}, line(0, 0, 14400, 14400), 0, true);
    ASSERT_TRUE(h.built);
    EXPECT_DOUBLE_EQ(h.middle.x, 7200.0);
    EXPECT_DOUBLE_EQ(h.middle.y, 14400.0);
}

// The same ends and the same tangent moved to the far corners of the largest work area give the
// same parabola moved: built, with its middle point where the one near the origin has it, and
// ends with one x still refused.
TEST(TangentParabola, FarOutTheSameTangentGivesTheSameParabolaMoved) {
    const struct {
        const char* name;
        double dx, dy;
    } places[] = {
        {"far right", 5760000, 0},        {"far left", -5760000, 0},
        {"far up", 0, 5760000},           {"far down", 0, -5760000},
        {"far corner", 5760000, 5760000}, {"opposite corner", -5760000, -5760000},
    };
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> coord(-3000, 3000), close(1, 40);
    for (const auto& place : places) {
        for (bool horizontal : {false, true}) {
            SCOPED_TRACE(std::string(place.name) + (horizontal ? ", sideways" : ""));
            for (int n = 0; n < 200; ++n) {
                // Ends a few units or a few thousand apart along the fitted axis.
                const double along = n % 2 ? close(rng) : coord(rng);
                const TDoublePoint p0{double(coord(rng)), double(coord(rng))};
                const TDoublePoint p1 = horizontal ? TDoublePoint{p0.x + coord(rng), p0.y + along}
                                                   : TDoublePoint{p0.x + along, p0.y + coord(rng)};
                const int32_t tx = int32_t(p0.x) + coord(rng), ty = int32_t(p0.y) + coord(rng);
                const ObjectRecord tangent = line(int32_t(p0.x), int32_t(p0.y), tx, ty);
                const TangentParabola nearby =
                    ParabolaThroughTangent(p0, p1, tangent, 0, horizontal);
                if (!nearby.built) {
                    continue; // a level or upright tangent line
                }
                const int32_t mx = int32_t(place.dx), my = int32_t(place.dy);
                const TangentParabola far = ParabolaThroughTangent(
                    TDoublePoint{p0.x + place.dx, p0.y + place.dy},
                    TDoublePoint{p1.x + place.dx, p1.y + place.dy},
                    line(int32_t(p0.x) + mx, int32_t(p0.y) + my, tx + mx, ty + my), 0, horizontal);
                ASSERT_TRUE(far.built) << p0.x << "," << p0.y << " " << p1.x << "," << p1.y;
                ASSERT_NEAR(far.middle.x - place.dx, nearby.middle.x, 0.5);
                ASSERT_NEAR(far.middle.y - place.dy, nearby.middle.y, 0.5);
            }
        }
        const TDoublePoint p0{place.dx, place.dy};
        EXPECT_FALSE(
            ParabolaThroughTangent(p0, TDoublePoint{place.dx, place.dy + 9000.0},
                                   line(int32_t(place.dx), int32_t(place.dy),
                                        int32_t(place.dx) + 14400, int32_t(place.dy) + 14400),
                                   0, false)
                .built);
    }
}

TEST(TangentParabola, TangentsThatGiveNoParabolaAreRefused) {
    ObjectRecord rotated = EmptyObjectRecord;
    rotated.objtype = ObjRotatedSpline;
    rotated.x1 = -10000;
    rotated.y1 = 5000;
    rotated.x3 = 0;
    rotated.y3 = 0;
    rotated.x2 = 10000;
    rotated.y2 = 5000;
    rotated.coefa = 0.00005;
    rotated.radius = 30 * 3600;
    const TDoublePoint p0{0.0, 0.0};
    const TDoublePoint p1{28800.0, 0.0};
    struct Case {
        const char* name;
        ObjectRecord picked;
        int32_t kind;
        TDoublePoint p1;
    };
    const Case cases[] = {
        {"a horizontal line", line(0, 5000, 20000, 5000), 0, p1},
        {"a vertical line", line(5000, 0, 5000, 20000), 0, p1},
        {"a circle whose tangent at P0 is vertical", arc(5000, 0, 5000, 0, 360), 2, p1},
        {"a rotated parabola's vertex", rotated, snapkind::ParabolaVertex, p1},
        {"a plain parabola level at P0",
         [] {
             ObjectRecord r = EmptyObjectRecord;
             r.objtype = ObjSpline;
             r.coefa = 0.001;
             return r;
         }(),
         1, p1},
        {"end points with the same x", line(0, 0, 14400, 14400), 0, TDoublePoint{0.0, 9000.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParabolaThroughTangent(p0, c.p1, c.picked, c.kind, false).built);
    }
    // The rotated parabola's end gives a tangent: its slope turned by the rotation.
    EXPECT_TRUE(ParabolaThroughTangent(p0, p1, rotated, snapkind::ParabolaEnd2, false).built);
}

// The parabola made at a turned parabola's end meets it with that end's own tangent, whichever
// side of the middle point the end lies on and however the parabola is turned.
TEST(TangentParabola, AtATurnedParabolasEndTheSlopeIsItsTangentThere) {
    struct Case {
        const char* name;
        double a, b;       // own frame: y = a·x² + b·x
        double x1, x3, x2; // ends and middle point
        double degrees;    // turn
        int32_t kind;      // the end snapped to
    };
    const Case cases[] = {
        {"end right of and below the middle, rising", 0.00005, 0.0, -10000, -6000, 4000, 30,
         snapkind::ParabolaEnd2},
        {"the same, turned the other way", 0.00005, 0.0, -10000, -6000, 4000, -50,
         snapkind::ParabolaEnd2},
        {"end right of and above the middle", 0.00005, 0.0, -10000, 0, 10000, 30,
         snapkind::ParabolaEnd2},
        {"end left of and above the middle", 0.00005, 0.0, -10000, 0, 10000, 30,
         snapkind::ParabolaEnd1},
        {"end left of and below the middle, falling", -0.00005, 0.0, -4000, 6000, 10000, 120,
         snapkind::ParabolaEnd1},
        {"end level with the middle", 0.00005, 0.0, -4000, 4000, 10000, 30, snapkind::ParabolaEnd1},
        {"a vertex away from the frame's origin", 0.00002, 0.3, -9000, -2000, 3000, 75,
         snapkind::ParabolaEnd2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjRotatedSpline;
        r.coefa = c.a;
        r.coefb = c.b;
        auto y = [&](double x) { return c.a * x * x + c.b * x; };
        r.x1 = int32_t(c.x1), r.y1 = int32_t(std::lround(y(c.x1)));
        r.x3 = int32_t(c.x3), r.y3 = int32_t(std::lround(y(c.x3)));
        r.x2 = int32_t(c.x2), r.y2 = int32_t(std::lround(y(c.x2)));
        r.radius = int32_t(c.degrees * 3600);
        r.angle1 = 50000, r.angle2 = 20000;
        // The end and the curve's direction there, turned into the drawing.
        const double t = c.degrees * 3.14159265359 / 180.0;
        const double xk = c.kind == snapkind::ParabolaEnd1 ? c.x1 : c.x2;
        const double s = 2.0 * c.a * xk + c.b;
        const double dx = std::cos(t) - s * std::sin(t), dy = std::sin(t) + s * std::cos(t);
        const TDoublePoint p0{r.angle1 + xk * std::cos(t) - y(xk) * std::sin(t),
                              r.angle2 + xk * std::sin(t) + y(xk) * std::cos(t)};
        const TDoublePoint p1{p0.x + 30000.0, p0.y - 7000.0};
        const TangentParabola m = ParabolaThroughTangent(p0, p1, r, c.kind, false);
        ASSERT_TRUE(m.built);
        EXPECT_NEAR(2.0 * m.a * p0.x + m.b, dy / dx, 1e-9 * (1.0 + std::fabs(dy / dx)));
        EXPECT_NEAR(m.a * p0.x * p0.x + m.b * p0.x + m.c, p0.y, 1e-3);
    }
}

// ---- the tangent parabola, through clicks

class TangentClickTest : public CurveTest {
protected:
    void SetUp() override {
        CurveTest::SetUp();
        f().imperialfunc(&f());
        arm(&TForm_Mivelta::drawspline);
        f().tangent2pts = true;
    }
    // 288 machine units per pixel at zoom 1.
    static int ipx(int32_t m) { return int(std::lround(m / 288.0)); }
};

TEST_F(TangentClickTest, TheThirdClickOnALineBuildsTheParabolaThatMeetsIt) {
    // P0 and P1 snapped to two point objects, the tangent from a 45-degree line.
    ObjectRecord a = EmptyObjectRecord;
    a.objtype = ObjPoint;
    a.x1 = a.x2 = 14400;
    a.y1 = a.y2 = 14400;
    ObjectRecord b = a;
    b.x1 = b.x2 = 43200;
    add(a);
    add(b);
    add(line(14400, 43200, 28800, 57600));
    const int32_t undo = f().undoslot;
    snapOnly({&TForm_Mivelta::snappoint, &TForm_Mivelta::snapendpoint});
    click(ipx(14400) + 1, ipx(14400));
    EXPECT_EQ(tip(), slot(247));
    click(ipx(43200) - 1, ipx(14400));
    EXPECT_EQ(tip(), slot(26));
    click(ipx(21600), ipx(50400));
    EXPECT_EQ(tip(), slot(246));
    ASSERT_EQ(f().objnum, 4);
    EXPECT_EQ(f().undoslot, undo + 1);
    const ObjectRecord p = ObjectArray[3];
    EXPECT_EQ(p.objtype, ObjSpline);
    EXPECT_NEAR(p.coefa, -1.0 / 28800.0, 1e-15);
    EXPECT_NEAR(2.0 * p.coefa * 14400 + p.coefb, 1.0, 1e-9) << "slope 1 at P0";
    EXPECT_EQ(p.x3, 28800);
    EXPECT_EQ(p.y3, 21600);
    EXPECT_FALSE(f().oriset || f().pt2set);
    EXPECT_EQ(f().markers[0], -1.0);
    EXPECT_TRUE(seam().boxes.empty());

    // Snap off: the third click still goes to the tangent step.
    f().snapon = false;
    click(ipx(14400), ipx(14400) + 20);
    click(ipx(43200), ipx(14400) + 20);
    click(ipx(21600), ipx(50400));
    EXPECT_EQ(f().objnum, 5);
}

TEST_F(TangentClickTest, AHorizontalLineIsRefusedWithTheTangentWarningAndNoBeep) {
    add(line(14400, 43200, 43200, 43200));
    snapOnly({&TForm_Mivelta::snapnearest});
    f().snapon = false; // free end points; the tangent click needs no snap
    click(50, 50);
    click(150, 50);
    const int32_t undo = f().undoslot;
    seam().QueueBox(IDOK);
    click(100, 151);
    EXPECT_EQ(f().objnum, 1);
    EXPECT_EQ(f().undoslot, undo);
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, "Invalid parabola tangent or points.");
    EXPECT_EQ(seam().boxes[0].caption, Warning);
    EXPECT_EQ(seam().beeps, 0);
    EXPECT_TRUE(refocusmain);
    EXPECT_FALSE(f().oriset || f().pt2set) << "both ends dropped";
    EXPECT_EQ(f().markers[0], -1.0);
    EXPECT_EQ(f().markers[2], -1.0);
}

// Direction in degrees (modulo a half turn, within +-90) of the curve a parabola record draws at
// the drawing point (x, y), found from its three stored points as the drawing and the cut take
// them.
long double storedParabolaDirection(const ObjectRecord& r, long double x, long double y) {
    const long double pi = 3.141592653589793238462643383279502884L;
    const long double x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2, x3 = r.x3, y3 = r.y3;
    const long double first = (y3 - y1) / (x3 - x1), second = (y2 - y3) / (x2 - x3);
    const long double a = (second - first) / (x2 - x1), b = first - a * (x1 + x3);
    long double theta = 0.0L, u = x;
    if (r.objtype == ObjRotatedSpline) {
        theta = r.radius / 3600.0L * pi / 180.0L;
        u = (x - r.angle1) * std::cos(theta) + (y - r.angle2) * std::sin(theta);
    }
    return (std::atan(2.0L * a * u + b) + theta) * 180.0L / pi;
}

double halfTurnApart(long double a, long double b) {
    const long double d = std::remainder(a - b, 180.0L);
    return double(std::fabs(d));
}

// A parabola far taller than wide (or, sideways, far wider than tall) from a picked object's end,
// its two ends an odd number of units apart along the fitted axis: its middle point, stored in
// whole units, must lie on the curve, or the curve through the stored points leaves the end at
// another angle than the tangent it was built on.
TEST_F(TangentClickTest, ANarrowParabolaLeavesThePickedEndAlongItsTangent) {
    const long double pi = 3.141592653589793238462643383279502884L;
    struct Case {
        const char* name;
        ObjectRecord picked;
        bool sideways;
        int p1dx, p1dy; // the free second end, canvas pixels from the first
    };
    const Case cases[] = {
        {"a line", line(57600, 86400, 86400, 57600), false, 3, 220},
        {"an arc", arc(144000, 86400, 28800, 30.0, 200.0), false, 2, 150},
        {"a line, sideways", line(28800, 28800, 57600, 43200), true, 250, 3},
        {"a turned parabola",
         curvetest::rotated(-1.0 / 20000.0, 0.0, 0.0, -14400, 14400, 300000, 144000, 86400), false,
         4, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // End 1 as the end point snap puts it, moved a unit where needed so that the free end
        // (whole pixels of 288 units) lies an odd number of units from it along the fitted axis.
        ObjectRecord picked = c.picked;
        auto snappedEnd = [&picked] {
            SnapInputs in;
            in.object = picked;
            in.x = picked.x1;
            in.y = picked.y1;
            in.options.endpoint = true;
            return ChooseSnapPoint(in).point;
        };
        TPoint p0 = snappedEnd();
        if ((c.sideways ? p0.y : p0.x) % 2 == 0) {
            int32_t& along = picked.objtype == ObjRotatedSpline
                                 ? (c.sideways ? picked.angle2 : picked.angle1)
                                 : (c.sideways ? picked.y1 : picked.x1);
            along += 1;
            if (picked.objtype != ObjRotatedSpline) {
                (c.sideways ? picked.y2 : picked.x2) += 1;
                (c.sideways ? picked.y3 : picked.x3) += 1;
            }
            p0 = snappedEnd();
        }
        // The picked object's direction at that end.
        long double tangent = 0.0L;
        if (picked.objtype == ObjLine) {
            tangent =
                std::atan2((long double)picked.y2 - picked.y1, (long double)picked.x2 - picked.x1) *
                180.0L / pi;
        } else if (picked.objtype == ObjCircle) {
            tangent = picked.angle1 / 3600.0L + 90.0L;
        } else {
            tangent = storedParabolaDirection(picked, p0.x, p0.y);
        }
        f().objnum = 0;
        add(picked);
        f().horiparabola = c.sideways;
        snapOnly({&TForm_Mivelta::snapendpoint});
        const int ex = ipx(p0.x), ey = ipx(p0.y);
        click(ex + 1, ey);
        f().snapon = false;
        click(ex + c.p1dx, ey + c.p1dy);
        f().snapon = true;
        click(ex, ey + 1);
        f().horiparabola = false;
        ASSERT_EQ(f().objnum, 2) << (seam().boxes.empty() ? "" : seam().boxes[0].text);
        const ObjectRecord r = ObjectArray[1];
        EXPECT_LT(halfTurnApart(storedParabolaDirection(r, p0.x, p0.y), tangent), 0.05)
            << "stored " << r.x1 << ", " << r.y1 << " / " << r.x3 << ", " << r.y3 << " / " << r.x2
            << ", " << r.y2;
    }
}

TEST_F(TangentClickTest, APointObjectGivesTheThreePointParabolaAndSnapOffGivesTheHint) {
    ObjectRecord p = EmptyObjectRecord;
    p.objtype = ObjPoint;
    p.x1 = p.x2 = 28800;
    p.y1 = p.y2 = 28800;
    add(p);
    snapOnly({&TForm_Mivelta::snappoint});
    f().snapon = false;
    click(50, 50);
    click(150, 50);
    f().snapon = true;
    click(101, 100);
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(tip(), slot(246));
    const ObjectRecord r = ObjectArray[1];
    EXPECT_EQ(r.objtype, ObjSpline);
    EXPECT_NEAR(r.coefa * 28800.0 * 28800.0 + r.coefb * 28800.0 + r.coefc, 28800.0, 1e-6)
        << "through the point object";

    // Snap off, a point object nearest: no step takes the third click.
    f().snapon = false;
    click(50, 50);
    click(150, 50);
    seam().QueueBox(IDOK);
    click(101, 100);
    EXPECT_EQ(f().objnum, 2);
    EXPECT_EQ(seam().beeps, 3);
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].caption, "Hint !");
    EXPECT_TRUE(f().oriset && f().pt2set);
}

} // namespace
