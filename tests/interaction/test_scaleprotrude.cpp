// Edit > Scale and Edit > Protrusion: the scaled copy of every kind (about the machine origin, or
// about a focus), the keep-out and tap rules, DUPLICATE off with a routed source, the window
// steps (the protrude window marks only its own copies for Redo), one snapshot per click, also
// for a refused parabola, and the faults: a drawing too full, a result beyond the machine range, a
// circle shrunk below one unit of radius; the two launchers with their box, advice and note.
#include "interaction/scaleprotrude.h"

#include "dialogs/Input_parameter.h"
#include "interaction/clicksteps.h"
#include "interaction/routing.h"
#include "model/capacityguard.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using enginetest::EngineTest;
using enginetest::noneSet;
using enginetest::slot;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::drawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::mu;

ObjectRecord line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    return r;
}

ObjectRecord point(int32_t x, int32_t y, int32_t tap) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjPoint;
    r.x1 = r.x2 = x;
    r.y1 = r.y2 = y;
    r.tapnumber = tap;
    return r;
}

// A circle or arc about (cx, cy) from a1 to a2 degrees, multiples of 90.
ObjectRecord circle(int32_t cx, int32_t cy, int32_t radius, int a1, int a2) {
    auto at = [&](int a, int32_t& x, int32_t& y) {
        const int q = ((a % 360) + 360) % 360;
        x = cx + (q == 0 ? radius : (q == 180 ? -radius : 0));
        y = cy + (q == 90 ? radius : (q == 270 ? -radius : 0));
    };
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    at(a1, r.x1, r.y1);
    at(a2, r.x2, r.y2);
    r.x3 = cx, r.y3 = cy;
    r.radius = radius;
    r.angle1 = a1 * 3600;
    r.angle2 = a2 * 3600;
    return r;
}

// An arc's ends lie where its centre, radius and angles put them, within the rounding of
// centre, radius and one angle step.
void expectEndsOnItsCircle(const ObjectRecord& o) {
    const double tolerance = 2.0 + o.radius * 3.14159265359 / 648000.0;
    for (const auto& [x, y, angle] :
         {std::tuple{o.x1, o.y1, o.angle1}, std::tuple{o.x2, o.y2, o.angle2}}) {
        const double a = angle / 3600.0 * 3.14159265359 / 180.0;
        EXPECT_NEAR(o.x3 + o.radius * std::cos(a), x, tolerance);
        EXPECT_NEAR(o.y3 + o.radius * std::sin(a), y, tolerance);
    }
}

// The copy's ends are the source's ends mapped by the scale.
void expectEndsMapped(const ObjectRecord& copy, const ObjectRecord& source,
                      const FocusScale& scale) {
    TPoint first, second;
    ASSERT_TRUE(scale.Map(TPoint{source.x1, source.y1}, first));
    ASSERT_TRUE(scale.Map(TPoint{source.x2, source.y2}, second));
    EXPECT_TRUE(copy.x1 == first.x && copy.y1 == first.y);
    EXPECT_TRUE(copy.x2 == second.x && copy.y2 == second.y);
}

class ScaleProtrudeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application->CreateForm(&Form_InputParameter);
        clearDrawing();
        f().duplicate = true;
        f().keepout = false;
        f().winchk = false;
    }

    // The click step on object `index`, as the click frame runs it.
    static void scaleObject(int32_t index, double percent) {
        f().scalesel = true;
        f().inputvalue = percent;
        f().nearestobj = index;
        ClickContext click;
        clicksteps::ScaleSegment(f(), click);
    }
    static void protrudeObject(int32_t index, double percent, TPoint focus) {
        f().protrusion = true;
        f().inputvalue = percent;
        f().transbase = focus;
        f().nearestobj = index;
        ClickContext click;
        clicksteps::ProtrudeSegment(f(), click);
    }
};

// ---- the scaled copy of every kind

TEST_F(ScaleProtrudeTest, ScaledCopiesOfEveryKind) {
    struct Case {
        const char* name;
        ObjectRecord source;
        bool protrude;
        double percent;
        TPoint focus;
        ObjectRecord expected;
    };
    ObjectRecord tappedline = line(1000, 2000, 3000, 2000);
    tappedline.tapnumber = 3;
    ObjectRecord arc = circle(50000, 40000, 6300, 0, 90);
    ObjectRecord halfarc = circle(50000, 40000, 3150, 0, 90);
    ObjectRecord full = circle(10001, 20000, 3333, 0, 360);
    ObjectRecord grown = full;
    grown.x3 = 15002; // 15001.5 away from zero
    grown.y3 = 30000;
    grown.x1 = grown.x2 = 20001; // 13334 x 1.5, the start point mapped as it is
    grown.y1 = grown.y2 = 30000;
    grown.radius = 5000; // 4999.5 away from zero
    const Case cases[] = {
        {"scale 200: the line grows and moves away from the origin",
         tappedline,
         false,
         200.0,
         {0, 0},
         line(2000, 4000, 6000, 4000)},
        {"scale 50: (1, 1) stays, 0.5 rounds away from zero; a point keeps its tap",
         point(1, 1, 7),
         false,
         50.0,
         {0, 0},
         point(1, 1, 7)},
        {"scale 150: a full circle keeps its angles, its radius rounded",
         full,
         false,
         150.0,
         {0, 0},
         grown},
        {"scale 100: an exact copy, tap 0",
         tappedline,
         false,
         100.0,
         {0, 0},
         line(1000, 2000, 3000, 2000)},
        {"protrusion 50 at an arc's centre: concentric, half the radius, same angles",
         arc,
         true,
         50.0,
         {50000, 40000},
         halfarc},
        {"protrusion 100: the copy equals the source", arc, true, 100.0, {1234, 5678}, arc},
        {"protrusion 75 about (0, 0)",
         line(1000, 0, 0, 1000),
         true,
         75.0,
         {0, 0},
         line(750, 0, 0, 750)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        addObject(c.source);
        const int32_t undoslot = f().undoslot;
        if (c.protrude) {
            protrudeObject(0, c.percent, c.focus);
        } else {
            scaleObject(0, c.percent);
        }
        ASSERT_EQ(f().objnum, 2);
        EXPECT_EQ(ObjectArray[0], c.source) << "DUPLICATE on: the source stays";
        EXPECT_EQ(ObjectArray[1], c.expected);
        EXPECT_FALSE(RoutedFlagArray[1]);
        EXPECT_EQ(RoutIndexArray[1], -1);
        EXPECT_NE(f().undoslot, undoslot) << "one snapshot";
        EXPECT_EQ(f().lastoperation[3], c.protrude);
    }
}

TEST_F(ScaleProtrudeTest, ParabolasAreRebuiltThroughTheirMappedPoints) {
    const int32_t plain = addParabola(150, 300, 200, 340, 250, 300);
    const int32_t turned = addParabola(350, 250, 390, 300, 350, 350, true);
    const ObjectRecord p = ObjectArray[plain];
    const ObjectRecord t = ObjectArray[turned];
    scaleObject(plain, 200.0);
    scaleObject(turned, 200.0);
    ASSERT_EQ(f().objnum, 4);
    const ObjectRecord& ps = ObjectArray[2];
    EXPECT_EQ(ps.objtype, ObjSpline);
    EXPECT_EQ(ps.x1, 2 * p.x1);
    EXPECT_EQ(ps.y3, 2 * p.y3);
    EXPECT_EQ(ps.x2, 2 * p.x2);
    EXPECT_NEAR(ps.coefa, p.coefa / 2, std::fabs(p.coefa) * 1e-6);
    const ObjectRecord& ts = ObjectArray[3];
    EXPECT_EQ(ts.objtype, ObjRotatedSpline);
    EXPECT_EQ(ts.radius, t.radius) << "the rotation stays";
    EXPECT_EQ(ts.angle1, 2 * t.angle1);
    EXPECT_EQ(ts.angle2, 2 * t.angle2);
    EXPECT_NEAR(ts.x1, 2 * t.x1, 1);
    EXPECT_NEAR(ts.y2, 2 * t.y2, 1);
    EXPECT_EQ(ts.tapnumber, 0);
}

TEST_F(ScaleProtrudeTest, KeepOutCopiesAreCutUnlessKeepOutIsOn) {
    for (bool keepout : {false, true}) {
        for (bool protrude : {false, true}) {
            SCOPED_TRACE(std::string(keepout ? "keep-out on" : "keep-out off") +
                         (protrude ? ", protrusion" : ", scale"));
            clearDrawing();
            f().keepout = keepout;
            f().depthofcut = 0.55;
            ObjectRecord ko = line(1000, 1000, 5000, 1000);
            ko.depth = KeepOutDepth;
            ObjectRecord normal = line(1000, 3000, 5000, 3000);
            normal.depth = 0.25;
            addObject(ko);
            addObject(normal);
            for (int32_t k : {0, 1}) {
                if (protrude) {
                    protrudeObject(k, 80.0, {3000, 2000});
                } else {
                    scaleObject(k, 120.0);
                }
            }
            ASSERT_EQ(f().objnum, 4);
            EXPECT_EQ(ObjectArray[2].depth, keepout ? KeepOutDepth : 0.55);
            EXPECT_EQ(ObjectArray[3].depth, 0.25) << "a normal depth stays either way";
        }
    }
}

TEST_F(ScaleProtrudeTest, DuplicateOffTakesARoutedSourceOutWithItsRoutObject) {
    for (bool protrude : {false, true}) {
        SCOPED_TRACE(protrude ? "protrusion" : "scale");
        clearDrawing();
        f().duplicate = false;
        addObject(lineAt(100, 100, 200, 100));
        addObject(lineAt(100, 200, 200, 200));
        addObject(lineAt(100, 300, 200, 300));
        for (int32_t k : {0, 1, 2}) {
            ASSERT_TRUE(RoutDrawingObject(f(), k, f().tracecnt++, false));
        }
        const ObjectRecord source = ObjectArray[1];
        if (protrude) {
            protrudeObject(1, 50.0, {source.x1, source.y1});
        } else {
            scaleObject(1, 100.0);
        }
        ASSERT_EQ(f().objnum, 3);
        EXPECT_EQ(f().tracecnt, 2);
        EXPECT_FALSE(RoutedFlagArray[2]) << "the copy is never routed";
        EXPECT_EQ(ObjectArray[2].x1, source.x1);
        EXPECT_EQ(RoutIndexArray[1], 1) << "the higher rout index dropped by one";
        expectRoutingConsistent("after the move");
    }
}

TEST_F(ScaleProtrudeTest, ARefusedParabolaStaysAndTheClickStillTakesASnapshot) {
    for (bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate ? "DUPLICATE on" : "DUPLICATE off");
        clearDrawing();
        f().duplicate = duplicate;
        const int32_t p = addParabola(150, 300, 200, 340, 250, 300);
        const std::vector<ObjectRecord> before = drawing();
        vcltest::seam().QueueBox(IDOK);
        const size_t boxes = vcltest::seam().boxes.size();
        const int32_t undoslot = f().undoslot;
        scaleObject(p, 0.001); // every point falls on the origin
        EXPECT_EQ(vcltest::seam().boxes.size(), boxes + 1) << "the construction's own warning";
        EXPECT_EQ(drawing(), before);
        EXPECT_NE(f().undoslot, undoslot);
        vcltest::seam().QueueBox(IDOK);
        protrudeObject(p, 0.001, {0, 0});
        EXPECT_EQ(drawing(), before);
        EXPECT_FALSE(f().lastoperation[3]) << "nothing for Redo to repeat";
        EXPECT_EQ(f().StaticText4->Caption(), slot(406));
    }
}

// ---- windows

TEST_F(ScaleProtrudeTest, AWindowScalesEveryObjectInsideOnceWithOneSnapshot) {
    f().duplicate = false;
    f().winchk = true;
    f().scalesel = true;
    f().inputvalue = 200.0;
    addObject(lineAt(100, 100, 150, 100));
    addObject(lineAt(300, 300, 350, 300)); // outside
    addObject(routingtest::pointAt(120, 130));
    ASSERT_TRUE(RoutDrawingObject(f(), 1, f().tracecnt++, false));
    const std::vector<ObjectRecord> before = drawing();
    const int32_t undoslot = f().undoslot;
    click(90, 90);
    ASSERT_TRUE(f().winoriset);
    click(200, 200);
    EXPECT_FALSE(f().winoriset);
    EXPECT_EQ(f().StaticText4->Caption(), slot(74));
    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[0], before[1]) << "the object outside stays, routed";
    EXPECT_TRUE(RoutedFlagArray[0]);
    EXPECT_EQ(ObjectArray[1].x2, 2 * before[0].x2);
    EXPECT_EQ(ObjectArray[2].y1, 2 * before[2].y1);
    EXPECT_TRUE(noneSet(WindowSelectionArray));
    EXPECT_EQ(f().undoslot, undoslot % 10 + 1) << "one snapshot";
    expectRoutingConsistent("after the window");
}

TEST_F(ScaleProtrudeTest, TheProtrudeWindowMarksOnlyItsOwnCopiesForRedo) {
    f().winchk = true;
    addObject(lineAt(100, 100, 150, 100));
    addObject(lineAt(400, 400, 450, 400));
    // Marks an earlier copy left, live and in a snapshot.
    EditMarkArray[1] = true;
    drawobject.Undo();
    f().protrusion = f().copyseg = f().drawline = f().oriset = true;
    f().inputvalue = 50.0;
    click(125, 100); // the focus, on the first line
    ASSERT_TRUE(f().copysegsel);
    EXPECT_EQ(f().StaticText4->Caption(), slot(408));
    click(90, 90);
    click(200, 200);
    ASSERT_EQ(f().objnum, 3);
    EXPECT_TRUE(f().lastoperation[4]);
    EXPECT_TRUE(EditMarkArray[2]);
    EXPECT_FALSE(EditMarkArray[1]) << "no mark of an earlier command survives";
    for (bool* marks : UndoEditMarkArray) {
        EXPECT_FALSE(marks[1]);
    }
    EXPECT_EQ(f().redoprotrusionfactor, 50.0);
    EXPECT_DOUBLE_EQ(f().redoprotrusiontool, f().drilldiameter * 0.7);
}

// ---- faults

TEST_F(ScaleProtrudeTest, ADrawingTooFullForTheCopyChangesNothing) {
    const int32_t p = addParabola(150, 300, 200, 340, 250, 300);
    addObject(lineAt(100, 100, 200, 100));
    f().objnum = ObjectCapacity - 1; // room for a line's copy, not for a rebuild as well
    const int32_t undoslot = f().undoslot;
    vcltest::seam().QueueBox(IDOK);
    scaleObject(p, 150.0);
    ASSERT_FALSE(vcltest::seam().boxes.empty());
    EXPECT_EQ(vcltest::seam().boxes.back().text, slot(CapacityWarningSlot));
    EXPECT_EQ(f().objnum, ObjectCapacity - 1);
    EXPECT_EQ(f().undoslot, undoslot);
    scaleObject(1, 150.0);
    EXPECT_EQ(f().objnum, ObjectCapacity) << "a line still fits";
    f().objnum = 2;
}

TEST_F(ScaleProtrudeTest, AResultBeyondTheMachineRangeIsRefusedNeverClamped) {
    f().duplicate = false;
    addObject(line(300000000, 0, 300000000, 1000));
    addObject(circle(1000, 1000, 500, 0, 360));
    const std::vector<ObjectRecord> before = drawing();
    scaleObject(0, 1000.0); // 3e9 is past int32
    protrudeObject(1, 1000.0, {-300000000, 0});
    EXPECT_EQ(drawing(), before) << "both sources stay, no copy";
}

// A circle or arc shrunk below one machine unit of radius has no curve left to cut: no copy is
// made and, with DUPLICATE off, the source stays; the click still takes its snapshot. The
// smallest radius that survives the rounding is still copied.
TEST_F(ScaleProtrudeTest, ACircleShrunkToNoRadiusIsNotCopied) {
    struct Case {
        const char* name;
        ObjectRecord source;
        bool protrude;
        double percent;
        int32_t radius; // of the copy; 0 for none
    };
    const Case cases[] = {
        {"full circle scaled to a radius of 0.25", circle(4000, 2000, 500, 0, 360), false, 0.05,
         0},
        {"arc scaled to a radius of 0.3", circle(4000, 2000, 600, 0, 90), false, 0.05, 0},
        {"full circle protruded to a radius of 0.45", circle(4000, 2000, 900, 0, 360), true, 0.05,
         0},
        {"full circle scaled to a radius of 1", circle(4000, 2000, 2000, 0, 360), false, 0.05, 1},
    };
    for (bool duplicate : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (duplicate ? ", DUPLICATE on" : ", DUPLICATE off"));
            clearDrawing();
            f().duplicate = duplicate;
            addObject(c.source);
            const std::vector<ObjectRecord> before = drawing();
            const int32_t undoslot = f().undoslot;
            if (c.protrude) {
                protrudeObject(0, c.percent, {4000, 2000});
            } else {
                scaleObject(0, c.percent);
            }
            EXPECT_EQ(f().undoslot, undoslot % 10 + 1) << "one snapshot";
            if (c.radius == 0) {
                EXPECT_EQ(drawing(), before);
                continue;
            }
            ASSERT_EQ(f().objnum, duplicate ? 2 : 1);
            EXPECT_EQ(ObjectArray[f().objnum - 1].radius, c.radius);
        }
    }

    // Under a window the shrunk circle stays as it was while the line beside it is scaled.
    clearDrawing();
    f().duplicate = false;
    f().winchk = true;
    f().scalesel = true;
    f().inputvalue = 0.05;
    addObject(circle(mu(120), mu(120), 500, 0, 360));
    addObject(lineAt(100, 100, 150, 100));
    const ObjectRecord small = ObjectArray[0];
    click(90, 90);
    click(200, 200);
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[0], small);
    EXPECT_EQ(ObjectArray[1].objtype, ObjLine);
    f().winchk = false;
}

// An arc whose ends lie a little off its circle (a three-point arc's rounding, a fillet's ten
// units) copied at 100 % is an exact copy: no end is moved onto the circle.
TEST_F(ScaleProtrudeTest, AnArcCopiedAtFullSizeKeepsItsEndsOffTheCircle) {
    clearDrawing();
    ObjectArray[0] = EmptyObjectRecord;
    drawobject.ArcUsing3Points(mu(20), mu(30), mu(31), mu(22.7), mu(43), mu(30.5), true);
    ASSERT_EQ(f().objnum, 1);
    const ObjectRecord threepoint = ObjectArray[0];
    ObjectRecord offcircle = circle(50000, 40000, 6300, 0, 90);
    offcircle.x1 += 7; // a fillet's end, some ten units off
    offcircle.y2 -= 7;
    for (const ObjectRecord& source : {threepoint, offcircle}) {
        SCOPED_TRACE(source.radius);
        clearDrawing();
        addObject(source);
        scaleObject(0, 100.0);
        ASSERT_EQ(f().objnum, 2);
        EXPECT_EQ(ObjectArray[1], source);
    }
}

// A closed contour of lines and arcs whose arcs' ends lie a little off their circles (three-point
// arcs' rounding, a fillet's seven units), each object scaled in turn: every join stays exact, so
// one automatic routing click walks the whole contour as one chain, and every arc still agrees
// with its centre, radius and angles.
TEST_F(ScaleProtrudeTest, AScaledOrProtrudedContourOfLinesArcsAndParabolasStaysJoined) {
    // A slot: two lines closed by two three-point arcs (pixels).
    const auto slotContour = [] {
        addObject(lineAt(20, 30, 40, 30));
        drawobject.ArcUsing3Points(mu(40), mu(30), mu(46.3), mu(36.9), mu(40.2), mu(44.1), true);
        ASSERT_EQ(arcfailed, 0);
        addObject(lineAt(40.2, 44.1, 20.4, 44.1));
        drawobject.ArcUsing3Points(mu(20.4), mu(44.1), mu(13.7), mu(37.3), mu(20), mu(30), true);
        ASSERT_EQ(arcfailed, 0);
    };
    // A square corner rounded by a quarter arc whose ends lie seven units off its circle, the
    // lines meeting those ends, closed by a third line.
    const auto filletContour = [] {
        ObjectRecord arc = circle(20000, 20000, 2837, 270, 360);
        arc.x1 += 7;
        arc.y2 -= 7;
        addObject(line(6000, arc.y1, arc.x1, arc.y1));
        addObject(arc);
        addObject(line(arc.x2, arc.y2, arc.x2, 34000));
        addObject(line(arc.x2, 34000, 6000, arc.y1));
    };
    // Two lines closed by a parabola whose ends, like the lines', come out of the mapping with a
    // half unit on either side of the rounding at 80 % about (3003, 3003).
    const auto parabolaContour = [] {
        addObject(line(20002, 5007, 10002, 20007));
        ObjectArray[f().objnum] = EmptyObjectRecord;
        drawobject.SpineUsing3Points(10002, 20007, 20000, 30000, 30002, 20007, true, false);
        ASSERT_EQ(splinefailed, 0);
        addObject(line(30002, 20007, 20002, 5007));
    };
    // The same closed by a parabola opening sideways, a rotated one whose ends are whole units.
    const auto sidewaysContour = [] {
        addObject(line(5007, 20002, 20007, 10002));
        ObjectArray[f().objnum] = EmptyObjectRecord;
        drawobject.SpineUsing3Points(20007, 10002, 30000, 20000, 20007, 30002, true, true);
        ASSERT_EQ(splinefailed, 0);
        addObject(line(20007, 30002, 5007, 20002));
    };
    struct Case {
        const char* name;
        std::function<void()> contour;
        double percent;
        int times;
        TPoint focus{0, 0}; // a protrusion about it unless the origin, else a scale
    };
    const Case cases[] = {
        {"slot 150 %", slotContour, 150.0, 1},    {"slot 200 %", slotContour, 200.0, 1},
        {"slot 275 %", slotContour, 275.0, 1},    {"slot 300 %", slotContour, 300.0, 1},
        {"slot 450 %", slotContour, 450.0, 1},    {"slot 730 %", slotContour, 730.0, 1},
        {"slot 1000 %", slotContour, 1000.0, 1},  {"slot 1000 % twice", slotContour, 1000.0, 2},
        {"slot 105 % 30 times", slotContour, 105.0, 30},
        {"fillet 300 %", filletContour, 300.0, 1}, {"fillet 1000 %", filletContour, 1000.0, 1},
        {"parabola 80 %", parabolaContour, 80.0, 1},
        {"parabola 80 % about a focus", parabolaContour, 80.0, 1, TPoint{3003, 3003}},
        {"parabola 130 % about a focus 5 times", parabolaContour, 130.0, 5, TPoint{-7, 4001}},
        {"slot 80 % about a focus", slotContour, 80.0, 1, TPoint{3003, 3003}},
        {"sideways parabola 80 %", sidewaysContour, 80.0, 1},
        {"sideways parabola 80 % about a focus", sidewaysContour, 80.0, 1, TPoint{3003, 3003}},
        {"sideways parabola 130 % 5 times", sidewaysContour, 130.0, 5, TPoint{-7, 4001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        ObjectArray[0] = EmptyObjectRecord;
        ASSERT_NO_FATAL_FAILURE(c.contour());
        const int32_t count = f().objnum;
        ASSERT_GE(count, 3);
        f().duplicate = false;
        for (int k = 0; k < c.times * count; ++k) {
            // The copy goes to the end, the source leaves.
            if (c.focus.x == 0 && c.focus.y == 0) {
                scaleObject(0, c.percent);
            } else {
                protrudeObject(0, c.percent, c.focus);
            }
        }
        f().scalesel = f().protrusion = false;
        ASSERT_EQ(f().objnum, count);
        for (int32_t k = 0; k < count; ++k) {
            const ObjectRecord& o = ObjectArray[k];
            const ObjectEnds a = EndsOf(o);
            const ObjectEnds b = EndsOf(ObjectArray[(k + 1) % count]);
            const auto same = [](TPoint p, TPoint q) { return p.x == q.x && p.y == q.y; };
            const bool joined = same(a.second, b.first) || same(a.second, b.second) ||
                                same(a.first, b.first) || same(a.first, b.second);
            EXPECT_TRUE(joined) << "objects " << k << " and " << (k + 1) % count << ": ("
                                << a.first.x << ", " << a.first.y << ")-(" << a.second.x << ", "
                                << a.second.y << ") and (" << b.first.x << ", " << b.first.y
                                << ")-(" << b.second.x << ", " << b.second.y << ")";
            if (o.objtype != ObjCircle) {
                continue;
            }
            expectEndsOnItsCircle(o);
        }

        f().duplicate = true;
        f().routprof = true;
        click(int(std::lround(ObjectArray[0].x1 / enginetest::MetricScale)),
              int(std::lround(ObjectArray[0].y1 / enginetest::MetricScale)));
        ASSERT_EQ(f().tracecnt, count);
        for (int32_t k = 0; k < count; ++k) {
            const ObjectEnds cut = EndsOf(RoutObjectArray[k]);
            const ObjectEnds next = EndsOf(RoutObjectArray[(k + 1) % count]);
            EXPECT_TRUE(cut.second.x == next.first.x && cut.second.y == next.first.y)
                << "rout object " << k << " ends where the next begins";
        }
        expectRoutingConsistent("after the routing");
    }
}

// Random three-point arcs of every size and sweep, scaled once by a random factor about the
// origin or protruded about a random focus: the copy's ends are exactly the mapped ends (the
// points a line meeting them gets), they agree with its centre, radius and angles within the
// rounding of each and one angle step, and the arc keeps its sweep.
TEST_F(ScaleProtrudeTest, RandomScaledArcsKeepTheMappedEndsOnAFittedCircle) {
    std::mt19937 rng(4120);
    const auto uniform = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    int fitted = 0;
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE(run);
        clearDrawing();
        ObjectArray[0] = EmptyObjectRecord;
        const double cx = uniform(-40000, 40000), cy = uniform(-40000, 40000);
        const double radius = uniform(3, 6000);
        const double a1 = uniform(0, 2 * M_PI), sweep = uniform(0.05, 2 * M_PI - 0.05);
        const auto at = [&](double a, double& x, double& y) {
            x = std::round(cx + radius * std::cos(a));
            y = std::round(cy + radius * std::sin(a));
        };
        double p[3][2];
        at(a1, p[0][0], p[0][1]);
        at(a1 + sweep / 2, p[1][0], p[1][1]);
        at(a1 + sweep, p[2][0], p[2][1]);
        arcfailed = 0;
        drawobject.ArcUsing3Points(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1], true);
        if (arcfailed != 0 || f().objnum != 1 || ObjectArray[0].objtype != ObjCircle) {
            continue; // three points the construction takes for one line
        }
        const ObjectRecord source = ObjectArray[0];
        const bool protrude = run % 3 == 0;
        const TPoint focus = protrude ? TPoint{int32_t(uniform(-50000, 50000)),
                                               int32_t(uniform(-50000, 50000))}
                                      : TPoint{0, 0};
        const FocusScale scale(uniform(101, 1000), focus);
        ASSERT_TRUE(AppendScaledCopy(source, scale, false, 0.1));
        ASSERT_EQ(f().objnum, 2);
        const ObjectRecord& copy = ObjectArray[1];
        ASSERT_NO_FATAL_FAILURE(expectEndsMapped(copy, source, scale));
        expectEndsOnItsCircle(copy);
        // The sweep changes by no more than the source's own ends disagree with its angles.
        double departure = 0.0;
        for (const auto& [x, y, angle] : {std::tuple{source.x1, source.y1, source.angle1},
                                          std::tuple{source.x2, source.y2, source.angle2}}) {
            const double a = angle / 3600.0 * 3.14159265359 / 180.0;
            const double dx = source.x3 + source.radius * std::cos(a) - x;
            const double dy = source.y3 + source.radius * std::sin(a) - y;
            departure = std::max(departure, std::hypot(dx, dy));
        }
        const double turn = 3600.0 + 2.0 * (departure + 1.0) / source.radius * 648000.0 / M_PI;
        EXPECT_NEAR(double(copy.angle2) - copy.angle1, double(source.angle2) - source.angle1,
                    turn);
        fitted += copy.angle1 != source.angle1 || copy.angle2 != source.angle2;
    }
    EXPECT_GT(fitted, 0) << "some circles were fitted to their ends";
}

// Arcs of nearly a whole turn (a circle opened by a tab's gap, down to a few units), scaled up or
// down about the origin or protruded about a focus. Along a chord much shorter than the radius
// the ends' rounding turns the chord's bisector, so the circle through both mapped ends can lie
// hundreds of units off the scaled one, and the cut follows the circle. Every point of the
// source's arc, scaled exactly, lies on the copy's circle within the factor times the source's
// own ends' disagreement and the rounding; the ends are the mapped ends, within what the cut
// accepts of their circle, and the arc keeps its sweep.
TEST_F(ScaleProtrudeTest, ArcsOfNearlyAWholeTurnStayOnTheirScaledCircle) {
    std::mt19937 rng(4126);
    const auto uniform = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    const auto departure = [](const ObjectRecord& r) {
        double most = 0.0;
        for (const auto& [x, y, angle] :
             {std::tuple{r.x1, r.y1, r.angle1}, std::tuple{r.x2, r.y2, r.angle2}}) {
            const double a = angle / 3600.0 * 3.14159265359 / 180.0;
            most = std::max(most, std::hypot(r.x3 + r.radius * std::cos(a) - x,
                                             r.y3 + r.radius * std::sin(a) - y));
        }
        return most;
    };
    for (int run = 0; run < 400; ++run) {
        SCOPED_TRACE(run);
        clearDrawing();
        ObjectArray[0] = EmptyObjectRecord;
        const double cx = uniform(0, 330000), cy = uniform(0, 220000);
        const double radius = std::exp(uniform(std::log(300.0), std::log(150000.0)));
        const double gap =
            std::exp(uniform(std::log(std::max(0.0005, 6.0 / radius)), std::log(0.2)));
        const double a1 = uniform(0, 2 * M_PI), sweep = 2 * M_PI - gap;
        double p[3][2];
        for (int k = 0; k < 3; ++k) {
            p[k][0] = std::round(cx + radius * std::cos(a1 + sweep * k / 2));
            p[k][1] = std::round(cy + radius * std::sin(a1 + sweep * k / 2));
        }
        drawobject.ArcUsing3Points(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1], true);
        ASSERT_EQ(arcfailed, 0);
        const ObjectRecord source = ObjectArray[0];
        const bool protrude = run % 3 == 0;
        const TPoint focus = protrude
                                 ? TPoint{int32_t(uniform(0, 330000)), int32_t(uniform(0, 220000))}
                                 : TPoint{0, 0};
        const double percent = run % 2 == 0 ? uniform(101, 1000) : uniform(20, 99);
        const FocusScale scale(percent, focus);
        ASSERT_TRUE(AppendScaledCopy(source, scale, false, 0.1));
        ASSERT_EQ(f().objnum, 2);
        const ObjectRecord& copy = ObjectArray[1];
        ASSERT_NO_FATAL_FAILURE(expectEndsMapped(copy, source, scale));
        const double k = percent / 100.0;
        const double bound = k * departure(source) + 3.0;
        double worst = 0.0;
        for (int i = 0; i <= 40; ++i) {
            const double a = (source.angle1 + (source.angle2 - source.angle1) * i / 40.0) / 3600.0 *
                             3.14159265359 / 180.0;
            double x = 0.0, y = 0.0;
            scale.MapExact(source.x3 + source.radius * std::cos(a),
                           source.y3 + source.radius * std::sin(a), x, y);
            worst = std::max(worst, std::fabs(std::hypot(x - copy.x3, y - copy.y3) - copy.radius));
        }
        EXPECT_LE(worst, bound) << "the copy's circle off the scaled arc, radius " << source.radius
                                << ", gap " << gap << " rad, factor " << percent;
        EXPECT_LE(departure(copy), 14.0 + copy.radius * 3.14159265359 / 648000.0)
            << "ends the cut would refuse";
        EXPECT_NEAR(double(copy.angle2) - copy.angle1, double(source.angle2) - source.angle1,
                    3600.0);
    }
}

// ---- launchers

TEST_F(ScaleProtrudeTest, TheLaunchersArmTheirCommandAndAskTheFactor) {
    TForm_InputParameter* box = Form_InputParameter;
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        f().languageindex = language;
        f().drawline = true;
        f().ScaleClick(&f());
        EXPECT_TRUE(f().scalesel);
        EXPECT_FALSE(f().drawline);
        EXPECT_EQ(f().StaticText4->Caption(), slot(155));
        EXPECT_TRUE(box->Visible());
        EXPECT_FALSE(f().Enabled());
        EXPECT_EQ(box->Label1->Caption(), language == 1 ? "Facteur(%):" : "Factor(%):");
        EXPECT_FALSE(box->Edit_X2->Enabled());
        box->Edit_X1->Text = "200";
        box->Butn_Continue->Click();
        EXPECT_EQ(f().inputvalue, 200.0);
        EXPECT_EQ(f().StaticText4->Caption(), slot(161));
    }

    f().smoothedges = false;
    const int beeps = vcltest::seam().beeps;
    vcltest::seam().QueueBox(IDOK); // the note
    f().Protrusion1Click(&f());
    EXPECT_EQ(vcltest::seam().beeps, beeps + 1);
    const auto& boxes = vcltest::seam().boxes;
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_NE(boxes[boxes.size() - 2].text.find("Smooth Rough Edges"), std::string::npos);
    EXPECT_EQ(boxes.back().caption, "Hint !");
    EXPECT_NE(boxes.back().text.find("press F9 to keep on repeating"), std::string::npos);
    EXPECT_TRUE(f().protrusion && f().copyseg && f().drawline && f().oriset);
    EXPECT_FALSE(f().scalesel);
    EXPECT_EQ(f().copyobj, -1);
    EXPECT_EQ(f().StaticText4->Caption(), slot(155));
    box->Edit_X1->Text = "80";
    box->Butn_Continue->Click();
    EXPECT_EQ(f().StaticText4->Caption(), slot(407));
}

} // namespace
