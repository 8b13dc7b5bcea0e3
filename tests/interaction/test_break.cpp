// Edit > Break on the shown main window with Ctrl+B and real clicks: a line cut by a line (the
// shared point, the new piece last with the tool and depth, tap 0), a routed line (both pieces
// unrouted), an arc by a line, circles and arcs cut just either side of angle 0, a parabola by an
// arc, a horizontal parabola by a line, drill points that break nothing, supports that cross
// nothing (the curve itself, a line of no length), cuts at either end of a line, a full drawing, a
// crossing far from a rotated parabola's vertex, an object taken away by Undo between the clicks,
// the window mode turned back to Segment, and objects broken by lines drawn with their end snapped
// onto them, and the pieces of a narrow parabola moved, mirrored, turned, scaled and finished on
// the lathe; Undo restores each break.
#include "app/Mivelta1.h"

#include "cam/revolution.h"
#include "cam/revolutionfinish.h"
#include "cnc/millgcode.h"
#include "interaction/placement.h"
#include "interaction/routing.h"
#include "interaction/scaleprotrude.h"
#include "interaction/transform.h"
#include "model/compute.h"
#include "model/intersect.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/interaction/curvecheck.h"
#include "tests/interaction/routingcheck.h"
#include "tests/model/curvefixture.h"
#include "vcl/menus.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using allwindowstest::slot;
using allwindowstest::stateOf;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::lineAt;
using routingtest::mu;
using routingtest::pointAt;

class BreakTest : public allwindowstest::AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    }

    static int32_t put(const ObjectRecord& r) {
        ObjectArray[f().objnum] = r;
        return f().objnum++;
    }
    // Appends drawing object i to the rout sequence.
    static void route(int32_t i) {
        RoutObjectArray[f().tracecnt] = ObjectArray[i];
        RoutedFlagArray[i] = true;
        RoutIndexArray[i] = f().tracecnt++;
    }
    // The drawing as it stands becomes the last undo snapshot, as the command that drew it left
    // it, and is painted.
    static void drawn() {
        drawobject.Undo();
        f().repainting = true;
        miveltaattribute.UpdateFillExtArea();
        f().repainting = false;
    }
    static std::vector<ObjectRecord> drawing() {
        return std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum);
    }

    static void pressCtrlB() {
        QTest::keyClick(f().containerWidget(), Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return f().breakseg; }, 10000)) << "Ctrl+B";
    }
    // Ctrl+B, a click on the object to break, a click on the object crossing it.
    static void breakBy(int ox, int oy, int sx, int sy) {
        ASSERT_NO_FATAL_FAILURE(pressCtrlB());
        ASSERT_NO_FATAL_FAILURE(realClick(ox, oy));
        ASSERT_TRUE(f().breaksegsel) << "nothing picked to break";
        ASSERT_NO_FATAL_FAILURE(realClick(sx, sy));
        EXPECT_FALSE(f().breaksegsel);
        EXPECT_EQ(tipNow(), slot(51));
    }
    static void undo() { f().Undo2->Click(); }

    enum Shape { Line, Arc, Circle, Parabola };
    // A line drawn by mouse, the first point free and the second snapped (F3, nearest) onto a
    // line, an arc, a whole circle or a parabola, at `lo` to `hi` degrees to it.
    struct SnappedLine {
        ObjectRecord object; // index 0
        ObjectRecord line;   // index 1
        curvecheck::P2 pick; // where the object is clicked, away from the line (pixels)
        double off = 0;      // the angle between the line and the object (degrees)
    };
    // The object broken in two by the snapped line, which keeps its record: a broken line keeps
    // its place with its first piece, a curve makes way for both; the pieces run from the object's
    // first end to its second and meet where it was cut, which is returned.
    static curvecheck::P2 twoPieces(Shape kind, const SnappedLine& snapped) {
        const ObjectRecord& first = ObjectArray[kind == Line ? 0 : 1];
        const ObjectRecord& second = ObjectArray[2];
        EXPECT_EQ(ObjectArray[kind == Line ? 1 : 0], snapped.line);
        EXPECT_EQ(first.x1, snapped.object.x1);
        EXPECT_EQ(first.y1, snapped.object.y1);
        EXPECT_EQ(second.x2, snapped.object.x2);
        EXPECT_EQ(second.y2, snapped.object.y2);
        EXPECT_EQ(first.x2, second.x1);
        EXPECT_EQ(first.y2, second.y1);
        return {curvecheck::LD(first.x2), curvecheck::LD(first.y2)};
    }
    // With `clear`, the line's free start lies on the object's convex side and the pick on the
    // other side of the snapped point, so that the line meets the object only at its end and
    // stays clear of the pick however shallow it runs.
    static void drawSnappedLine(Shape kind, double lo, double hi, bool clear, std::mt19937& random,
                                SnappedLine& out);
    // Draw > Line by mouse: a free first point, then F3 and the second point snapped.
    static void drawLineSnappingItsEnd(int ax, int ay, int sx, int sy) {
        if (f().snapon) {
            QTest::keyClick(f().containerWidget(), Qt::Key_F3);
            ASSERT_TRUE(QTest::qWaitFor([] { return !f().snapon; }, 10000));
        }
        f().Line1->Click();
        TForm_LineParameters* d = Form_LineParameters;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
        if (!d->ChkBox_UseMouse->Checked()) {
            QTest::mouseClick(d->ChkBox_UseMouse->widget(), Qt::LeftButton);
        }
        QTest::mouseClick(d->Butn_Continue->widget(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
        ASSERT_NO_FATAL_FAILURE(realClick(ax, ay));
        QTest::keyClick(f().containerWidget(), Qt::Key_F3);
        ASSERT_TRUE(QTest::qWaitFor([] { return f().snapon; }, 10000));
        ASSERT_NO_FATAL_FAILURE(realClick(sx, sy));
        QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
        Application->ProcessMessages();
    }

    // The rout sequence exported for milling into `stem`.rs and `stem`.nc through the command,
    // cut deeper than the stock never asks, with feed words on.
    static void exportRouted(const std::string& stem, std::string& script, std::string& gcode) {
        const double thickness = designattr.thickness;
        designattr.thickness = 100.0; // deeper than every cut
        f().depthwarningshown = true;
        routingtest::feedWordsOn();
        script = vcltest::tempDir() + "/" + stem + ".rs";
        gcode = vcltest::tempDir() + "/" + stem + ".nc";
        routingtest::exportForMilling(script, gcode);
        designattr.thickness = thickness;
        vcltest::seam().boxes.clear();
        ASSERT_TRUE(std::filesystem::exists(gcode)) << "no G-code written";
    }
};

// The points rs274's run feeds to in straight moves, in machine units.
std::vector<curvecheck::P2> feedPoints(const gcodecheck::Rs274Run& run) {
    const curvecheck::LD unit = curvecheck::LD(unitconv.unitspercm) / 10; // per millimetre
    std::vector<curvecheck::P2> points;
    for (const gcodecheck::Canon& c : gcodecheck::parseCanon(run.output)) {
        if (c.name == "STRAIGHT_FEED") {
            points.push_back({c.num(0) * unit, c.num(1) * unit});
        }
    }
    return points;
}

// The world point of a rotated parabola's own point.
TPoint worldOf(const ObjectRecord& rotated, int32_t x, int32_t y) {
    double X = 0, Y = 0;
    FrameOf(rotated).ToWorld(x, y, X, Y);
    return TPoint{RoundHalfAway(X), RoundHalfAway(Y)};
}

double apart(TPoint p, double x, double y) {
    return std::hypot(p.x - x, p.y - y);
}

// How far a point lies from a drawn line, its ends included.
curvecheck::LD offSegment(const ObjectRecord& line, curvecheck::P2 q) {
    using curvecheck::LD;
    const LD dx = LD(line.x2) - line.x1, dy = LD(line.y2) - line.y1;
    const LD t = std::clamp(((q.x - line.x1) * dx + (q.y - line.y1) * dy) / (dx * dx + dy * dy),
                            LD(0), LD(1));
    return std::hypot(q.x - (line.x1 + t * dx), q.y - (line.y1 + t * dy));
}

TEST_F(BreakTest, CtrlBEndsTheRunningCommandAndArmsTheBreak) {
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window mode" : "segment mode");
        f().winchk = window;
        allwindowstest::setState(f(), "copyseg copysegsel drawline oriset");
        ASSERT_NO_FATAL_FAILURE(pressCtrlB());
        EXPECT_EQ(stateOf(f()), "breakseg");
        EXPECT_EQ(tipNow(), "TIP : 'click on OBJECT to BREAK'");
        EXPECT_EQ(tipNow(), slot(145));
    }
}

TEST_F(BreakTest, ALineCutByALineSharesThePointAndTheNewPieceComesLast) {
    ObjectRecord horizontal = lineAt(100, 200, 300, 200);
    horizontal.diameter = 0.6;
    horizontal.depth = 0.25;
    put(horizontal);
    put(lineAt(200, 100, 200, 300));
    drawn();
    const std::vector<ObjectRecord> before = drawing();
    const int32_t snapshot = f().undoslot;

    ASSERT_NO_FATAL_FAILURE(pressCtrlB());
    ASSERT_NO_FATAL_FAILURE(realClick(150, 200));
    EXPECT_EQ(tipNow(), "TIP : 'click on OBJECT to BREAK LINE'");
    EXPECT_EQ(f().breakobj, 0);
    EXPECT_EQ(f().Canvas->Pixels[150][200], clNavy) << "the object to break is highlighted";
    ASSERT_NO_FATAL_FAILURE(realClick(200, 150));
    EXPECT_EQ(tipNow(), "TIP : 'click on OBJECT to BREAK'");

    ASSERT_EQ(f().objnum, 3);
    const TPoint cut{mu(200), mu(200)};
    const ObjectRecord& first = ObjectArray[0];
    const ObjectRecord& piece = ObjectArray[2];
    EXPECT_EQ(first.x1, mu(100));
    EXPECT_EQ(first.x2, cut.x);
    EXPECT_EQ(first.y2, cut.y);
    EXPECT_EQ(piece.objtype, ObjLine);
    EXPECT_EQ(piece.x1, cut.x);
    EXPECT_EQ(piece.y1, cut.y);
    EXPECT_EQ(piece.x2, mu(300));
    EXPECT_EQ(piece.y2, mu(200));
    EXPECT_EQ(piece.diameter, 0.6);
    EXPECT_EQ(piece.depth, 0.25);
    EXPECT_EQ(piece.tapnumber, 0);
    EXPECT_EQ(ObjectArray[1], before[1]);
    EXPECT_EQ(f().undoslot, snapshot % 10 + 1) << "one snapshot";
    EXPECT_TRUE(f().breakseg) << "the command waits for the next object to break";

    undo();
    EXPECT_EQ(drawing(), before);
}

TEST_F(BreakTest, ARoutedLineLeavesTheRoutSequenceAndBothPiecesReadUnrouted) {
    put(lineAt(100, 200, 300, 200));
    put(lineAt(200, 100, 200, 300));
    put(pointAt(400, 400));
    route(1);
    route(0);
    route(2);
    drawn();
    routingtest::expectRoutingConsistent("before");

    ASSERT_NO_FATAL_FAILURE(breakBy(250, 200, 200, 120));
    ASSERT_EQ(f().objnum, 4);
    EXPECT_EQ(f().tracecnt, 2);
    EXPECT_FALSE(RoutedFlagArray[0]);
    EXPECT_FALSE(RoutedFlagArray[3]);
    EXPECT_EQ(RoutIndexArray[1], 0);
    EXPECT_EQ(RoutIndexArray[2], 1) << "renumbered without a gap";
    routingtest::expectRoutingConsistent("after the break");

    undo();
    EXPECT_EQ(f().objnum, 3);
    EXPECT_EQ(f().tracecnt, 3);
    EXPECT_EQ(RoutIndexArray[0], 1);
    routingtest::expectRoutingConsistent("after Undo");
}

TEST_F(BreakTest, AnArcCutByALineBecomesTwoArcsAfterTheOtherObjects) {
    ObjectRecord a = arcAt(200, 200, 80, 0, 180); // below the centre on the screen
    a.tapnumber = 2;
    put(a);
    put(lineAt(200, 150, 200, 350));
    drawn();
    const std::vector<ObjectRecord> before = drawing();

    ASSERT_NO_FATAL_FAILURE(pressCtrlB());
    ASSERT_NO_FATAL_FAILURE(realClick(257, 257));
    EXPECT_EQ(tipNow(), "TIP : 'click on OBJECT to BREAK ARC'");
    ASSERT_NO_FATAL_FAILURE(realClick(200, 330));

    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[0], before[1]);
    const ObjectRecord& p1 = ObjectArray[1];
    const ObjectRecord& p2 = ObjectArray[2];
    const int32_t cx = a.x3, cy = a.y3 + a.radius; // straight below the centre
    for (const ObjectRecord& p : {p1, p2}) {
        EXPECT_EQ(p.objtype, ObjCircle);
        EXPECT_EQ(p.x3, a.x3);
        EXPECT_EQ(p.y3, a.y3);
        EXPECT_EQ(p.radius, a.radius);
        EXPECT_EQ(p.tapnumber, 0);
    }
    EXPECT_EQ(p1.angle1, 0);
    EXPECT_EQ(p1.angle2, 324000);
    EXPECT_EQ(p2.angle1, 324000);
    EXPECT_EQ(p2.angle2, 648000);
    EXPECT_EQ(p1.x2, cx);
    EXPECT_EQ(p1.y2, cy);
    EXPECT_EQ(p2.x1, cx);
    EXPECT_EQ(p2.y1, cy);
    EXPECT_FALSE(RoutedFlagArray[1] || RoutedFlagArray[2]);

    undo();
    EXPECT_EQ(drawing(), before);
}

// A circle starts and ends at angle 0, on the right of its centre; arcs may start, end or pass
// there. A radial line crossing 0.1 degree (40 units) either side of that point cuts a circle
// into a sliver and the rest, and an arc through 0 into its two sides; on the point itself, or
// outside the arc, nothing is cut and no snapshot is taken. Undo gives the object back.
TEST_F(BreakTest, CurvesAreCutJustEitherSideOfAngleZero) {
    struct Case {
        const char* name;
        int a1, a2; // degrees
        double at;  // the crossing, degrees
        int ox, oy; // the click on the curve
        bool cut;
    };
    const Case cases[] = {
        {"a circle just past its start", 0, 360, 0.1, 200, 280, true},
        {"a circle just short of its end", 0, 360, -0.1, 200, 280, true},
        {"a circle at its start", 0, 360, 0.0, 200, 280, false},
        {"an arc through 0, below it", -90, 90, 0.1, 257, 257, true},
        {"an arc through 0, above it", -90, 90, -0.1, 257, 257, true},
        {"an arc from 0, just past its start", 0, 90, 0.1, 257, 257, true},
        {"an arc from 0, just outside it", 0, 90, -0.1, 257, 257, false},
        {"an arc to 360, just short of its end", 270, 360, -0.1, 257, 143, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        f().objnum = 0;
        const ObjectRecord curve = arcAt(200, 200, 80, k.a1, k.a2);
        put(curve);
        const double t = k.at * Pi / 180.0;
        const ObjectRecord support = lineAt(200 + 64 * std::cos(t), 200 + 64 * std::sin(t),
                                            200 + 96 * std::cos(t), 200 + 96 * std::sin(t));
        put(support);
        drawn();
        const std::vector<ObjectRecord> before = drawing();
        const int32_t snapshot = f().undoslot;
        ASSERT_NO_FATAL_FAILURE(breakBy(k.ox, k.oy, int(std::lround(200 + 90 * std::cos(t))),
                                        int(std::lround(200 + 90 * std::sin(t)))));
        if (!k.cut) {
            EXPECT_EQ(drawing(), before);
            EXPECT_EQ(f().undoslot, snapshot);
            continue;
        }
        ASSERT_EQ(f().objnum, 3);
        EXPECT_EQ(ObjectArray[0], support);
        const ObjectRecord& p1 = ObjectArray[1];
        const ObjectRecord& p2 = ObjectArray[2];
        EXPECT_EQ(p1.angle1, curve.angle1);
        EXPECT_EQ(p1.angle2, p2.angle1);
        EXPECT_EQ(p2.angle2, curve.angle2);
        // Where the line crosses, in the arc's range: the rounding of the point is 9 angle units.
        double at = k.at;
        if (at * 3600 < curve.angle1) {
            at += 360.0;
        }
        EXPECT_NEAR(p1.angle2, at * 3600, 10.0);
        EXPECT_EQ(p1.x1, curve.x1);
        EXPECT_EQ(p1.y1, curve.y1);
        EXPECT_EQ(p1.x2, p2.x1);
        EXPECT_EQ(p1.y2, p2.y1);
        EXPECT_EQ(p2.x2, curve.x2);
        EXPECT_EQ(p2.y2, curve.y2);
        EXPECT_LE(offSegment(support, {curvecheck::LD(p1.x2), curvecheck::LD(p1.y2)}), 1.0);
        EXPECT_EQ(f().undoslot, snapshot % 10 + 1) << "one snapshot";
        undo();
        EXPECT_EQ(drawing(), before);
    }
}

TEST_F(BreakTest, AParabolaCutByACircleKeepsItsCoefficients) {
    // y = 200 + (x - 200)²/100 pixels, and a circle of 50 pixels about (200, 200): they cross
    // at x = 200 ± 48.8.
    const int32_t p = addParabola(100, 300, 200, 200, 300, 300);
    put(arcAt(200, 200, 50, 0, 360));
    drawn();
    const ObjectRecord parabola = ObjectArray[p];
    const ObjectRecord circle = ObjectArray[1];

    ASSERT_NO_FATAL_FAILURE(pressCtrlB());
    ASSERT_NO_FATAL_FAILURE(realClick(130, 249));
    EXPECT_EQ(tipNow(), "TIP : 'click on OBJECT to BREAK PARABOLA'");
    ASSERT_NO_FATAL_FAILURE(realClick(157, 225)); // on the circle, near the left crossing

    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[0], circle);
    const ObjectRecord& p1 = ObjectArray[1];
    const ObjectRecord& p2 = ObjectArray[2];
    for (const ObjectRecord& r : {p1, p2}) {
        EXPECT_EQ(r.objtype, ObjSpline);
        EXPECT_EQ(r.coefa, parabola.coefa);
        EXPECT_EQ(r.coefb, parabola.coefb);
        EXPECT_EQ(r.coefc, parabola.coefc);
    }
    EXPECT_EQ(p1.x1, parabola.x1);
    EXPECT_EQ(p2.x2, parabola.x2);
    EXPECT_EQ(p1.x2, p2.x1);
    EXPECT_EQ(p1.y2, p2.y1);
    // The cut lies on the circle and within the walk's 10-unit gap of the parabola, left.
    const TPoint cut{p1.x2, p1.y2};
    EXPECT_NEAR(apart(cut, circle.x3, circle.y3), circle.radius, 1.0);
    EXPECT_LT(std::fabs(cut.y -
                        (parabola.coefa * cut.x * cut.x + parabola.coefb * cut.x + parabola.coefc)),
              10.5);
    EXPECT_LT(cut.x, mu(200));

    undo();
    EXPECT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[0], parabola);
}

TEST_F(BreakTest, AHorizontalParabolaCutByALineSplitsInItsOwnFrame) {
    // x = 200 + (y - 200)²/100 pixels, stored turned by -90 degrees about its vertex.
    const int32_t h = addParabola(300, 100, 200, 200, 300, 300, true);
    put(lineAt(150, 250, 350, 250));
    drawn();
    const ObjectRecord turned = ObjectArray[h];
    ASSERT_EQ(turned.objtype, ObjRotatedSpline);

    ASSERT_NO_FATAL_FAILURE(pressCtrlB());
    ASSERT_NO_FATAL_FAILURE(realClick(225, 150));
    EXPECT_EQ(tipNow(), slot(50));
    ASSERT_NO_FATAL_FAILURE(realClick(320, 250));

    ASSERT_EQ(f().objnum, 3);
    const ObjectRecord& p1 = ObjectArray[1];
    const ObjectRecord& p2 = ObjectArray[2];
    for (const ObjectRecord& r : {p1, p2}) {
        EXPECT_EQ(r.objtype, ObjRotatedSpline);
        EXPECT_EQ(r.radius, turned.radius);
        EXPECT_EQ(r.angle1, turned.angle1);
        EXPECT_EQ(r.angle2, turned.angle2);
        EXPECT_EQ(r.coefa, turned.coefa);
    }
    EXPECT_EQ(p1.x2, p2.x1);
    EXPECT_EQ(p1.y2, p2.y1);
    const TPoint cut = worldOf(turned, p1.x2, p1.y2);
    EXPECT_LE(apart(cut, 225 * enginetest::MetricScale, 250 * enginetest::MetricScale), 2.0)
        << cut.x << ", " << cut.y;

    undo();
    EXPECT_EQ(ObjectArray[0], turned);
}

TEST_F(BreakTest, DrillPointsBreakNothing) {
    put(lineAt(100, 200, 300, 200));
    put(pointAt(200, 250));
    drawn();
    const std::vector<ObjectRecord> before = drawing();
    const int32_t snapshot = f().undoslot;

    // A point as the crossing object: no query, no snapshot.
    ASSERT_NO_FATAL_FAILURE(breakBy(150, 200, 200, 250));
    EXPECT_EQ(drawing(), before);
    EXPECT_EQ(f().undoslot, snapshot);

    // A point to break: nothing broken, yet a repaint and a snapshot.
    ASSERT_NO_FATAL_FAILURE(pressCtrlB());
    const std::string tip = tipNow();
    ASSERT_NO_FATAL_FAILURE(realClick(200, 250));
    EXPECT_EQ(tipNow(), tip) << "a point keeps the tip";
    ASSERT_NO_FATAL_FAILURE(realClick(250, 200));
    EXPECT_EQ(drawing(), before);
    EXPECT_EQ(f().undoslot, snapshot % 10 + 1);
}

TEST_F(BreakTest, ASupportThatCrossesNothingBreaksNothing) {
    // A curve clicked again as its own support, and a line of no length inside a circle: neither
    // crosses the curve, so nothing is cut and no snapshot is taken.
    struct Case {
        const char* name;
        ObjectRecord curve;
        bool dot; // a line of no length at (230, 200) as the support
        int ox, oy, sx, sy;
    };
    const Case cases[] = {
        {"a circle by itself", arcAt(200, 200, 80, 0, 360), false, 257, 257, 120, 203},
        {"an arc by itself", arcAt(200, 200, 80, -90, 90), false, 257, 257, 280, 203},
        {"a circle by a line of no length inside it", arcAt(200, 200, 80, 0, 360), true, 257, 257,
         230, 200},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        f().objnum = 0;
        put(k.curve);
        if (k.dot) {
            put(lineAt(230, 200, 230, 200));
        }
        drawn();
        const std::vector<ObjectRecord> before = drawing();
        const int32_t snapshot = f().undoslot;
        ASSERT_NO_FATAL_FAILURE(breakBy(k.ox, k.oy, k.sx, k.sy));
        EXPECT_EQ(drawing(), before);
        EXPECT_EQ(f().undoslot, snapshot);
    }
}

TEST_F(BreakTest, ACutAtEitherEndOfALineChangesNothing) {
    // The vertical meets the horizontal at its first end, then at its second.
    for (int end : {100, 300}) {
        SCOPED_TRACE(end);
        f().objnum = 0;
        put(lineAt(100, 200, 300, 200));
        put(lineAt(end, 150, end, 250));
        drawn();
        const std::vector<ObjectRecord> before = drawing();
        const int32_t snapshot = f().undoslot;
        ASSERT_NO_FATAL_FAILURE(breakBy(200, 200, end, 160));
        EXPECT_EQ(drawing(), before);
        EXPECT_EQ(f().undoslot, snapshot);
    }
}

TEST_F(BreakTest, AFullDrawingWarnsAndBreaksNothing) {
    // Two crossing lines, an arc crossed by the second, and drill points far out of view up to
    // the capacity.
    put(lineAt(100, 200, 300, 200));
    put(lineAt(200, 100, 200, 300));
    put(arcAt(200, 200, 80, 0, 180));
    const ObjectRecord far = pointAt(-5000, -5000);
    while (f().objnum < ObjectCapacity) {
        put(far);
    }
    drawn();
    const ObjectRecord first = ObjectArray[0], arc = ObjectArray[2];
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "line" : "arc");
        seam().QueueBox(IDOK);
        const size_t boxes = seam().boxes.size();
        ASSERT_NO_FATAL_FAILURE(k == 0 ? breakBy(150, 200, 200, 150) : breakBy(257, 257, 200, 260));
        ASSERT_EQ(seam().boxes.size(), boxes + 1);
        EXPECT_EQ(seam().boxes.back().text,
                  "Project exceeded 99% memory capacity. Please save your work Immediately !");
        EXPECT_EQ(f().objnum, ObjectCapacity);
        EXPECT_EQ(ObjectArray[0], first);
        EXPECT_EQ(ObjectArray[2], arc);
    }
}

TEST_F(BreakTest, ACrossingFarFromARotatedParabolasVertexCutsThere) {
    // x = 100 + 160·((y - 500)/400)² pixels, and the line y = 100 + (x - 150)/5: they cross once
    // within the line, at y = 3000 - √8,300,000 = 119.03, 381 pixels (108,000 units) from the
    // vertex in the parabola's own frame; the line's second root lies far past its end.
    const int32_t h = addParabola(260, 100, 100, 500, 260, 900, true);
    put(lineAt(150, 100, 350, 140));
    drawn();
    const ObjectRecord turned = ObjectArray[h];

    ASSERT_NO_FATAL_FAILURE(breakBy(190, 200, 330, 136));
    ASSERT_EQ(f().objnum, 3);
    const ObjectRecord& p1 = ObjectArray[1];
    EXPECT_GT(std::abs(p1.x2), 100000);
    const TPoint cut = worldOf(turned, p1.x2, p1.y2);
    const double y = 3000 - std::sqrt(8300000.0);
    const double x = 150 + (y - 100) * 5;
    EXPECT_LE(apart(cut, x * enginetest::MetricScale, y * enginetest::MetricScale), 3.0)
        << cut.x << ", " << cut.y;
    EXPECT_EQ(ObjectArray[2].x1, p1.x2);
    EXPECT_EQ(ObjectArray[2].y1, p1.y2);
}

// A narrow parabola, plain and sideways, broken by a line near one end: the wide piece, which
// holds the vertex, spans an odd number of units, so its middle falls halfway between whole units
// where the curve climbs 22 units a unit. Each piece moved, mirrored, turned and scaled is rebuilt
// through its three stored points and must still follow the parabola it was cut from, carried
// exactly by the same move, mirror, turn or scale; the mirrored pieces are cut there too, and the
// lathe's finishing passes along the pieces follow the parabola moved out pass by pass.
TEST_F(BreakTest, PiecesOfANarrowParabolaFollowItWhenMovedMirroredTurnedOrScaled) {
    using curvecheck::LD;
    using curvecheck::P2;
    const double S = enginetest::MetricScale;
    // Along the axis u and across it v, in pixels: v = 20 + 2 (u - 200)², from u = 194 to 215.
    auto across = [](double u) { return 20.0 + 2.0 * (u - 200.0) * (u - 200.0); };
    const ObjectRecord mline = lineAt(420, 40, 560, 430);
    std::vector<ObjectRecord> parabolas, mirrored;
    for (const bool sideways : {false, true}) {
        SCOPED_TRACE(sideways ? "sideways" : "plain");
        auto px = [&](double u, double v) { return sideways ? int(v) : int(u); };
        auto py = [&](double u, double v) { return sideways ? int(u) : int(v); };
        // The far end moved a unit where needed, so that the wide piece, which holds the vertex,
        // spans an odd number of units.
        ObjectRecord parabola;
        int32_t wide = 0;
        for (const int32_t shift : {0, 1}) {
            f().objnum = 0;
            const int32_t ends[3] = {mu(194), mu(204), mu(215) + shift};
            double pts[3][2];
            for (int k = 0; k < 3; ++k) {
                pts[k][sideways ? 1 : 0] = ends[k];
                pts[k][sideways ? 0 : 1] = RoundHalfAway(across(ends[k] / S) * S);
            }
            ObjectArray[0] = EmptyObjectRecord;
            drawobject.SpineUsing3Points(pts[0][0], pts[0][1], pts[1][0], pts[1][1], pts[2][0],
                                         pts[2][1], true, sideways);
            ASSERT_EQ(splinefailed, 0);
            parabola = ObjectArray[0];
            // The support across the parabola's axis at u = 196, crossing it at v = 52.
            put(sideways ? lineAt(30, 196, 300, 196) : lineAt(196, 30, 196, 300));
            drawn();
            ASSERT_NO_FATAL_FAILURE(
                breakBy(px(205, across(205)), py(205, across(205)), px(196, 80), py(196, 80)));
            ASSERT_EQ(f().objnum, 3);
            auto span = [](const ObjectRecord& r) { return std::abs(int64_t(r.x2) - r.x1); };
            wide = span(ObjectArray[1]) > span(ObjectArray[2]) ? 1 : 2;
            if (span(ObjectArray[wide]) % 2 == 1) {
                break;
            }
        }
        ASSERT_EQ(std::abs(int64_t(ObjectArray[wide].x2) - ObjectArray[wide].x1) % 2, 1);
        const std::vector<ObjectRecord> broken = drawing();

        parabolas.push_back(parabola);
        MirrorLine mirror;
        ASSERT_TRUE(MakeMirrorLine(mline, mirror));
        const TPoint centre{mu(380), mu(260)};
        const LD turn = 30.0L * curvecheck::Pi12 / 180.0L;
        const int32_t dx = mu(150) + 7, dy = mu(40) + 3;
        struct Transform {
            const char* name;
            std::function<bool(int32_t)> apply; // the result left at the piece's index or last
            std::function<P2(P2)> exact;
        };
        const Transform transforms[] = {
            {"moved", [&](int32_t i) { return RebuildShiftedParabola(i, dx, dy, true); },
             [&](P2 q) {
                 return P2{q.x + dx, q.y + dy};
             }},
            {"mirrored", [&](int32_t i) { return MirrorObject(ObjectArray[i], mirror); },
             [&](P2 q) { return curvecheck::reflected(q, mline); }},
            {"turned", [&](int32_t i) { return RotateObject(i, centre, 30.0, false); },
             [&](P2 q) {
                 const LD x = q.x - centre.x, y = q.y - centre.y;
                 return P2{centre.x + x * std::cos(turn) - y * std::sin(turn),
                           centre.y + x * std::sin(turn) + y * std::cos(turn)};
             }},
            {"scaled",
             [&](int32_t i) {
                 return AppendScaledCopy(ObjectArray[i], FocusScale(200.0, TPoint{0, 0}), false,
                                         0.1);
             },
             [&](P2 q) {
                 return P2{q.x * 2, q.y * 2};
             }},
        };
        for (const int32_t piece : {1, 2}) {
            for (const Transform& t : transforms) {
                if (sideways && std::string(t.name) == "moved") {
                    continue; // a sideways parabola moves by its frame alone
                }
                SCOPED_TRACE(std::string("piece ") + std::to_string(piece) + ", " + t.name);
                std::copy(broken.begin(), broken.end(), ObjectArray);
                f().objnum = int32_t(broken.size());
                const ObjectRecord source = ObjectArray[piece];
                ASSERT_TRUE(t.apply(piece));
                const ObjectRecord& result = ObjectArray[f().objnum == 3 ? piece : 3];
                LD worst = 0;
                for (int k = 0; k <= 200; ++k) {
                    const LD x = source.x1 + LD(k) / 200 * (LD(source.x2) - source.x1);
                    const LD y = parabola.coefa * x * x + parabola.coefb * x + parabola.coefc;
                    const P2 q = t.exact(curvecheck::world(parabola, x, y));
                    worst = std::max(worst, curvecheck::offCurve(result, q));
                }
                EXPECT_LE(double(worst), 2.0)
                    << "off the parabola it was cut from; the piece runs " << source.x1 << ", "
                    << source.y1 << " / " << source.x3 << ", " << source.y3 << " / " << source.x2
                    << ", " << source.y2;
                if (std::string(t.name) == "mirrored") {
                    mirrored.push_back(result);
                }
            }
        }
        if (!sideways) {
            // The pieces as a lathe profile: every finishing pass rebuilds each piece through its
            // three points moved out from the axis, and must cut the parabola moved as much.
            FinishingInput in;
            in.allowance = mu(3);
            in.finishunits = mu(1);
            in.outmatunits = mu(4);
            in.depthofcut = 0.1;
            for (const int32_t piece : {1, 2}) {
                ObjectRecord lowered = broken[piece];
                ASSERT_TRUE(ShiftContourObject(lowered, in.allowance));
                in.contour.push_back(lowered);
            }
            in.toolx = in.contour.back().x2 + mu(10);
            in.tooly = in.contour.back().y2 + mu(10);
            const FinishingResult out = RevolutionFinishingPasses(in);
            ASSERT_TRUE(out.fits && !out.toomany);
            for (const int32_t n : out.refused) {
                EXPECT_EQ(n, 0) << "a piece left where it was";
            }
            bool curves = false;
            for (const FinishingCut& c : out.cuts) {
                const ObjectRecord& r = c.drawn;
                if (r.objtype != ObjSpline) {
                    continue;
                }
                curves = true;
                auto p = [&](LD x) {
                    return parabola.coefa * x * x + parabola.coefb * x + parabola.coefc;
                };
                const LD dy = std::round(r.y1 - p(r.x1));
                LD worst = 0;
                for (int k = 0; k <= 200; ++k) {
                    const LD x = r.x1 + LD(k) / 200 * (LD(r.x2) - r.x1);
                    worst = std::max(worst, curvecheck::offCurve(r, P2{x, p(x) + dy}));
                }
                EXPECT_LE(double(worst), 2.0)
                    << "a finishing pass " << double(dy) << " units off the "
                    << "profile, the piece from " << r.x1 << " to " << r.x2;
            }
            EXPECT_TRUE(curves) << "no finishing pass along the pieces";
        }
        vcltest::seam().boxes.clear();
    }

    // The mirrored pieces routed and exported: rs274 takes the G-code, and every cut point
    // mirrored back lies on one of the parabolas the pieces were cut from.
    routingtest::clearDrawing();
    for (const ObjectRecord& r : mirrored) {
        const int32_t k = put(r);
        ASSERT_TRUE(RoutDrawingObject(f(), k, f().tracecnt, false));
        ++f().tracecnt;
    }
    std::string script, gcode;
    ASSERT_NO_FATAL_FAILURE(exportRouted("pieces", script, gcode));
    SKIP_WITHOUT_RS274();
    gcodecheck::Rs274Run run;
    ASSERT_NO_FATAL_FAILURE(
        gcodecheck::expectExportFollowsScript(gcode, script, GCodeSettingsOf(f()), run));
    const std::vector<P2> cuts = feedPoints(run);
    LD worst = 0;
    for (const P2& feed : cuts) {
        const P2 q = curvecheck::reflected(feed, mline);
        LD nearest = 1e30L;
        for (const ObjectRecord& r : parabolas) {
            nearest = std::min(nearest, curvecheck::offCurve(r, q));
        }
        worst = std::max(worst, nearest);
    }
    EXPECT_GE(int(cuts.size()), int(mirrored.size()) * 10);
    EXPECT_LE(double(worst), 2.0) << "a cut off the parabolas mirrored";
}

// A narrow, tall parabola, 400 units wide and 20,000 tall (its ends climb 200 units a unit),
// upright or lying on its side, cut by a line across it `d` units short of its second end: the
// crossing rounds onto the end's abscissa, or the one next to it, up to 150 units from the end.
// Such a cut breaks nothing, as one within 10 units of an end: the short piece would have no
// abscissa between its ends for its middle point, so that mirroring, moving, turning or scaling
// it refused ("Invalid parabolic points."). At 400 units the parabola is cut, both pieces mirror,
// and routed they are milled along it.
TEST_F(BreakTest, ACutTooNearTheEndOfASteepParabolaBreaksNothing) {
    const int32_t X0 = mu(200), Y0 = mu(100);
    MirrorLine mirror;
    ASSERT_TRUE(MakeMirrorLine(lineAt(420, 40, 560, 430), mirror));
    for (const bool sideways : {false, true}) {
        for (const int32_t d : {12, 50, 150, 400}) {
            SCOPED_TRACE(std::string(sideways ? "sideways" : "upright") + ", " + std::to_string(d) +
                         " units short of the end");
            routingtest::clearDrawing();
            // (along, across) the parabola's axis to (x, y).
            auto at = [sideways](int32_t along, int32_t across) {
                return sideways ? TPoint{across, along} : TPoint{along, across};
            };
            const TPoint ends[3] = {at(X0 - 200, Y0 + 20000), at(X0, Y0), at(X0 + 200, Y0 + 20000)};
            ObjectArray[0] = EmptyObjectRecord;
            drawobject.SpineUsing3Points(ends[0].x, ends[0].y, ends[1].x, ends[1].y, ends[2].x,
                                         ends[2].y, true, sideways);
            ASSERT_EQ(splinefailed, 0);
            const ObjectRecord parabola = ObjectArray[0];
            ObjectRecord support =
                sideways ? lineAt(100, 150, 100, 250) : lineAt(150, 100, 250, 100);
            const int32_t level = Y0 + 20000 - d;
            (sideways ? support.x1 : support.y1) = level;
            (sideways ? support.x2 : support.y2) = level;
            put(support);
            drawn();
            const std::vector<ObjectRecord> before = drawing();
            const int32_t snapshot = f().undoslot;
            const int levelpx = int(level / enginetest::MetricScale);
            ASSERT_NO_FATAL_FAILURE(sideways ? breakBy(140, 200, levelpx, 230)
                                             : breakBy(200, 140, 230, levelpx));
            if (d < 300) {
                EXPECT_EQ(drawing(), before);
                EXPECT_EQ(f().undoslot, snapshot) << "no snapshot";
                continue;
            }
            ASSERT_EQ(f().objnum, 3);
            EXPECT_EQ(ObjectArray[0], support);
            const std::vector<ObjectRecord> broken = drawing();
            for (const int32_t piece : {1, 2}) {
                const ObjectRecord& r = broken[piece];
                EXPECT_EQ(r.objtype, parabola.objtype);
                EXPECT_LT(r.x1, r.x3);
                EXPECT_LT(r.x3, r.x2);
                vcltest::seam().boxes.clear();
                EXPECT_TRUE(MirrorObject(r, mirror));
                EXPECT_TRUE(vcltest::seam().boxes.empty());
                std::copy(broken.begin(), broken.end(), ObjectArray);
                f().objnum = int32_t(broken.size());
            }
            // Both pieces routed and exported: rs274 takes the G-code, and every cut point lies
            // on the parabola they were cut from.
            for (const int32_t piece : {1, 2}) {
                ASSERT_TRUE(RoutDrawingObject(f(), piece, f().tracecnt, false));
                ++f().tracecnt;
            }
            std::string script, gcode;
            ASSERT_NO_FATAL_FAILURE(exportRouted("steep", script, gcode));
            SKIP_WITHOUT_RS274();
            gcodecheck::Rs274Run run;
            ASSERT_NO_FATAL_FAILURE(
                gcodecheck::expectExportFollowsScript(gcode, script, GCodeSettingsOf(f()), run));
            const std::vector<curvecheck::P2> cuts = feedPoints(run);
            curvecheck::LD worst = 0;
            for (const curvecheck::P2& q : cuts) {
                worst = std::max(worst, curvecheck::offCurve(parabola, q));
            }
            EXPECT_GE(int(cuts.size()), 4);
            EXPECT_LE(double(worst), 2.0) << "a cut off the parabola";
            undo();
            EXPECT_EQ(drawing(), before);
        }
    }
}

TEST_F(BreakTest, AnObjectUndoneBetweenTheClicksIsNotBroken) {
    put(lineAt(100, 200, 300, 200));
    put(lineAt(200, 100, 200, 300));
    drawn();
    put(lineAt(100, 250, 300, 250));
    drawn();
    ASSERT_NO_FATAL_FAILURE(pressCtrlB());
    ASSERT_NO_FATAL_FAILURE(realClick(150, 250));
    ASSERT_EQ(f().breakobj, 2);
    undo();
    ASSERT_EQ(f().objnum, 2);
    const std::vector<ObjectRecord> before = drawing();
    ASSERT_NO_FATAL_FAILURE(realClick(200, 150));
    EXPECT_EQ(drawing(), before);
}

// An undo between the clicks that brings back an erased object shifts the drawing: the index
// picked first then names another object, which must not be broken in its place.
TEST_F(BreakTest, AnObjectShiftedByUndoBetweenTheClicksIsNotBroken) {
    put(lineAt(100, 200, 300, 200));
    put(lineAt(200, 100, 200, 300));
    put(lineAt(100, 250, 300, 250));
    drawn();
    ASSERT_TRUE(DeleteDrawingObject(0)); // an erase, with its snapshot
    drawn();
    ASSERT_NO_FATAL_FAILURE(pressCtrlB());
    ASSERT_NO_FATAL_FAILURE(realClick(150, 250));
    ASSERT_EQ(f().breakobj, 1) << "the lower horizontal line";
    undo();
    ASSERT_EQ(f().objnum, 3);
    ASSERT_EQ(ObjectArray[1], lineAt(200, 100, 200, 300)) << "index 1 is the vertical line now";
    const std::vector<ObjectRecord> before = drawing();
    ASSERT_NO_FATAL_FAILURE(realClick(150, 200));
    EXPECT_EQ(drawing(), before) << "the vertical line was broken, though never picked";
}

TEST_F(BreakTest, AClickInWindowModeTurnsSegmentBackOn) {
    put(lineAt(100, 200, 300, 200));
    put(lineAt(200, 100, 200, 300));
    drawn();
    ASSERT_NO_FATAL_FAILURE(pressCtrlB());
    f().Window1Click(f().Window1);
    ASSERT_TRUE(f().winchk);
    ASSERT_TRUE(f().Window1->Checked);
    ASSERT_NO_FATAL_FAILURE(realClick(150, 200));
    EXPECT_FALSE(f().winchk);
    EXPECT_TRUE(f().Segment1->Checked);
    EXPECT_FALSE(f().Window1->Checked);
    EXPECT_TRUE(f().breaksegsel) << "the click still picked the object to break";
    ASSERT_NO_FATAL_FAILURE(realClick(200, 150));
    EXPECT_EQ(f().objnum, 3);
}

void BreakTest::drawSnappedLine(Shape kind, double lo, double hi, bool clear, std::mt19937& random,
                                SnappedLine& out) {
    using curvecheck::LD;
    using curvecheck::P2;
    const double unit = enginetest::MetricScale;
    auto uniform = [&random](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    f().objnum = 0;
    // The object, a point S of it, its direction (tx, ty) there, its outward normal (nx, ny) on
    // the convex side, and a point of it on either side of S (dir +1 along the direction).
    P2 S{};
    double tx = 0, ty = 0, nx = 0, ny = 0;
    std::function<P2(int)> pickAt;
    int away = 1; // the side of S the pick lies on without `clear`
    const double cx = uniform(260, 340), cy = uniform(210, 290);
    if (kind == Line) {
        const double a = uniform(0, 2 * Pi), h = 120, s = uniform(-0.5, 0.5);
        tx = std::cos(a), ty = std::sin(a);
        nx = -ty, ny = tx;
        put(lineAt(cx - h * tx, cy - h * ty, cx + h * tx, cy + h * ty));
        S = P2{cx + s * h * tx, cy + s * h * ty};
        pickAt = [=](int dir) { return P2{cx + dir * 0.8 * h * tx, cy + dir * 0.8 * h * ty}; };
        away = s > 0 ? -1 : 1;
    } else if (kind == Arc || kind == Circle) {
        const double r = uniform(60, 110), at = uniform(-180, 180);
        const double back = kind == Arc ? uniform(40, 120) : 180;
        const double ahead = kind == Arc ? uniform(40, 120) : 180;
        put(kind == Arc ? curvetest::arc(mu(cx), mu(cy), mu(r), at - back, at + ahead)
                        : curvetest::circle(mu(cx), mu(cy), mu(r)));
        const double t = at * Pi / 180;
        S = P2{cx + r * std::cos(t), cy + r * std::sin(t)};
        tx = -std::sin(t), ty = std::cos(t);
        nx = std::cos(t), ny = std::sin(t);
        pickAt = [=](int dir) {
            const double q = (at + (dir > 0 ? 0.6 * ahead : -0.6 * back)) * Pi / 180;
            return P2{cx + r * std::cos(q), cy + r * std::sin(q)};
        };
        away = -1;
    } else {
        const double y1 = cy + uniform(-60, 60), ym = cy + uniform(40, 120);
        const double y2 = cy + uniform(-60, 60);
        const int32_t k = addParabola(cx - 150, y1, cx, ym, cx + 150, y2);
        const ObjectRecord p = ObjectArray[k];
        const double s = uniform(0.3, 0.7);
        const double x = p.x1 + s * (p.x2 - p.x1);
        S = P2{x / unit, curvetest::curveAt(p, x) / unit};
        const double slope = 2 * p.coefa * x + p.coefb;
        tx = 1 / std::hypot(1.0, slope), ty = slope / std::hypot(1.0, slope);
        // Above the curve (smaller y) is its convex side when it opens downwards on the screen.
        nx = p.coefa > 0 ? ty : -ty, ny = p.coefa > 0 ? -tx : tx;
        pickAt = [=](int dir) {
            const double qx = p.x1 + (dir > 0 ? 0.9 : 0.1) * (p.x2 - p.x1);
            return P2{qx / unit, curvetest::curveAt(p, qx) / unit};
        };
        away = s > 0.5 ? -1 : 1;
    }
    drawn();
    out.object = ObjectArray[0];

    // The line's free start, 90 to 140 pixels from S on either side of the object.
    // Shallow lines spread evenly over the ratio of the angles, as many under 9 degrees as above.
    out.off = clear ? lo * std::pow(hi / lo, uniform(0, 1)) : uniform(lo, hi);
    const double length = uniform(90, 140);
    double phi = (uniform(0, 1) < 0.5 ? out.off : 180 - out.off) * Pi / 180;
    double side = uniform(0, 1) < 0.5 ? -1 : 1;
    int ax = 0, ay = 0;
    auto startInView = [&] {
        ax = int(
            std::lround(double(S.x) + length * (std::cos(phi) * tx - side * std::sin(phi) * ty)));
        ay = int(
            std::lround(double(S.y) + length * (std::cos(phi) * ty + side * std::sin(phi) * tx)));
        return ax > 30 && ax < 560 && ay > 30 && ay < 420;
    };
    if (!clear) {
        out.pick = pickAt(away);
        if (!startInView()) {
            side = -side;
            ASSERT_TRUE(startInView());
        }
    } else {
        // The start's offset across the object, side·(-ty, tx), points out of the convex side.
        if (kind != Line) {
            side = -ty * nx + tx * ny > 0 ? 1 : -1;
        }
        bool inview = startInView();
        for (int turn = 0; turn < 3 && !inview; ++turn) {
            phi = Pi - phi;
            if (turn == 1 && kind == Line) {
                side = -side;
            }
            inview = startInView();
        }
        ASSERT_TRUE(inview);
        out.pick = pickAt(std::cos(phi) > 0 ? -1 : 1);
    }
    ASSERT_NO_FATAL_FAILURE(drawLineSnappingItsEnd(ax, ay, int(std::lround(double(S.x))),
                                                   int(std::lround(double(S.y)))));
    ASSERT_EQ(f().objnum, 2) << "no line drawn";
    out.line = ObjectArray[1];
    const P2 end{LD(out.line.x2), LD(out.line.y2)};
    ASSERT_LE(curvecheck::offCurve(out.object, end), 0.75L) << "the snapped end lies on the object";
}

// Lines drawn by mouse, the first point free and the second snapped (F3, nearest) onto a line,
// an arc, a whole circle or a parabola, 35 to 65 degrees to it: the stored end is the snapped
// point rounded, up to 0.71 units off the object, and the line's crossing with the object may
// lie a unit past it. The object broken by the line, clicked near that end, is cut there: two
// pieces that meet and keep the object's ends, the line as drawn; Undo gives back the drawing.
TEST_F(BreakTest, AnObjectIsBrokenWhereALineSnappedOntoItEnds) {
    using curvecheck::LD;
    using curvecheck::P2;
    const char* const names[] = {"line", "arc", "whole circle", "parabola"};
    const double unit = enginetest::MetricScale;
    std::mt19937 random(78);
    f().Nearest1->Click(); // nearest points only
    ASSERT_TRUE(f().snapnearest);
    for (int n = 0; n < 40; ++n) {
        const Shape kind = Shape(n % 4);
        SCOPED_TRACE(std::string(names[kind]) + ", case " + std::to_string(n / 4));
        SnappedLine snapped;
        // 35 to 65 degrees off the object either way: the shallower a line, the farther past its
        // end the crossing; at 35 degrees it lies at most 1.24 units past.
        ASSERT_NO_FATAL_FAILURE(drawSnappedLine(kind, 35, 65, false, random, snapped));
        const ObjectRecord line = snapped.line;
        const P2 end{LD(line.x2), LD(line.y2)};
        const std::vector<ObjectRecord> before = drawing();

        // Break: the object, then the line 8 pixels back from its end.
        const double len = std::hypot(double(line.x1 - line.x2), double(line.y1 - line.y2));
        const int bx = int(std::lround(line.x2 / unit + 8 * (line.x1 - line.x2) / len));
        const int by = int(std::lround(line.y2 / unit + 8 * (line.y1 - line.y2) / len));
        ASSERT_NO_FATAL_FAILURE(breakBy(int(std::lround(double(snapped.pick.x))),
                                        int(std::lround(double(snapped.pick.y))), bx, by));
        ASSERT_EQ(f().objnum, 3) << "not broken; line (" << line.x1 << ", " << line.y1 << ") to ("
                                 << line.x2 << ", " << line.y2 << ")";
        const P2 cut = twoPieces(kind, snapped);
        EXPECT_LE(curvecheck::apart(cut, end), 3.0L)
            << "cut at (" << double(cut.x) << ", " << double(cut.y) << ")";
        undo();
        EXPECT_EQ(drawing(), before);
    }
}

// The same at 3 to 25 degrees, the line on the object's convex side: its crossing with the object
// lies up to 0.71/sin(angle) units past its end (13.6 at 3 degrees), yet the end lies within a
// unit of the object, so the object is cut where the line ends. The line clicked where it runs 4
// pixels clear of the object. Its end taken back along it to 2 units off the object meets nothing.
TEST_F(BreakTest, AnObjectIsBrokenWhereAShallowLineSnappedOntoItEnds) {
    using curvecheck::LD;
    using curvecheck::P2;
    const char* const names[] = {"line", "arc", "whole circle", "parabola"};
    const double unit = enginetest::MetricScale;
    std::mt19937 random(79);
    f().Nearest1->Click();
    ASSERT_TRUE(f().snapnearest);
    for (int n = 0; n < 40; ++n) {
        const Shape kind = Shape(n % 4);
        SCOPED_TRACE(std::string(names[kind]) + ", case " + std::to_string(n / 4));
        SnappedLine snapped;
        ASSERT_NO_FATAL_FAILURE(drawSnappedLine(kind, 3, 25, true, random, snapped));
        const ObjectRecord& object = snapped.object;
        const ObjectRecord line = snapped.line;
        SCOPED_TRACE("at " + std::to_string(snapped.off) + " degrees, line (" +
                     std::to_string(line.x1) + ", " + std::to_string(line.y1) + ") to (" +
                     std::to_string(line.x2) + ", " + std::to_string(line.y2) + ")");
        const P2 end{LD(line.x2), LD(line.y2)};
        const std::vector<ObjectRecord> before = drawing();

        const double len = std::hypot(double(line.x1 - line.x2), double(line.y1 - line.y2));
        const double back = std::max(8.0, 4 / std::sin(snapped.off * Pi / 180)) * unit;
        const int bx = int(std::lround((line.x2 + back * (line.x1 - line.x2) / len) / unit));
        const int by = int(std::lround((line.y2 + back * (line.y1 - line.y2) / len) / unit));
        const int px = int(std::lround(double(snapped.pick.x)));
        const int py = int(std::lround(double(snapped.pick.y)));
        ASSERT_NO_FATAL_FAILURE(breakBy(px, py, bx, by));
        EXPECT_EQ(f().objnum, 3) << "not broken";
        if (f().objnum == 3) {
            // Cut where the drawn line meets the object: on the object, and on the line as drawn
            // but for the rounding of its snapped end.
            const P2 cut = twoPieces(kind, snapped);
            EXPECT_LE(curvecheck::offCurve(object, cut), 0.75L);
            EXPECT_LE(offSegment(line, cut), 2.0L)
                << "cut at (" << double(cut.x) << ", " << double(cut.y) << ")";
            undo();
        }
        EXPECT_EQ(drawing(), before);

        // The intersection snap at the line's end answers where the line meets the object too: a
        // line drawn from the pick with its end snapped there ends on both.
        f().Intersection1->Click();
        ASSERT_TRUE(f().snapintersection);
        ASSERT_NO_FATAL_FAILURE(drawLineSnappingItsEnd(px, py, int(std::lround(line.x2 / unit)),
                                                       int(std::lround(line.y2 / unit))));
        f().Nearest1->Click();
        EXPECT_EQ(f().objnum, 3) << "no crossing to snap to";
        if (f().objnum == 3) {
            const P2 snappedend{LD(ObjectArray[2].x2), LD(ObjectArray[2].y2)};
            EXPECT_LE(curvecheck::offCurve(object, snappedend), 0.75L);
            EXPECT_LE(offSegment(line, snappedend), 2.0L)
                << "snapped to (" << ObjectArray[2].x2 << ", " << ObjectArray[2].y2 << ")";
            undo();
        }
        ASSERT_EQ(drawing(), before);

        // The line's end taken back along it to 2 units off the object: the whole point nearest
        // 2 units off, of those about the place found along the line.
        const double sine = std::sin(snapped.off * Pi / 180);
        double shorter = 2.7 / sine;
        P2 at{};
        for (int k = 0; k < 4; ++k) {
            at = P2{line.x2 + shorter * (line.x1 - line.x2) / len,
                    line.y2 + shorter * (line.y1 - line.y2) / len};
            shorter += (2.0 - double(curvecheck::offCurve(object, at))) / sine;
        }
        LD off = 1e9;
        for (const LD x : {std::floor(at.x), std::ceil(at.x)}) {
            for (const LD y : {std::floor(at.y), std::ceil(at.y)}) {
                const LD o = curvecheck::offCurve(object, P2{x, y});
                if (std::fabs(o - 2) < std::fabs(off - 2)) {
                    off = o;
                    ObjectArray[1].x2 = int32_t(x);
                    ObjectArray[1].y2 = int32_t(y);
                }
            }
        }
        ASSERT_NEAR(double(off), 2.0, 0.5);
        drawn();
        const std::vector<ObjectRecord> shortened = drawing();
        const int32_t snapshot = f().undoslot;
        ASSERT_NO_FATAL_FAILURE(breakBy(px, py, bx, by));
        EXPECT_EQ(drawing(), shortened) << "a line ending " << double(off) << " units off";
        EXPECT_EQ(f().undoslot, snapshot);
    }
}

} // namespace
