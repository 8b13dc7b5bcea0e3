// Redo (F9, Edit > Redo): the copy or move of one object and of a window repeated on what the
// last step made, the rotation repeated with the angle and centre the rotation left (not the
// value a later box typed), the protrusion repeated at a constant ring step until it can go no
// further; DUPLICATE off with the routing kept consistent; "Nothing to Redo !" after any other
// click, on an empty drawing and once Esc has placed a merged part; Undo after a redo and after
// the ring is full; the faults: a copy refused for the machine range keeps its source, a drawing
// too full changes nothing.
#include "interaction/scaleprotrude.h"

#include "dialogs/Input_parameter.h"
#include "interaction/clicksteps.h"
#include "interaction/placement.h"
#include "interaction/routing.h"
#include "model/capacityguard.h"
#include "model/intersect.h"
#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/placementcheck.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using enginetest::slot;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::drawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::mu;
using routingtest::pointAt;

constexpr int NothingToRedoSlot = 416;

ObjectRecord line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    return r;
}

std::vector<int32_t> marked() {
    std::vector<int32_t> k;
    for (int32_t i = 0; i < Form_Mivelta->objnum; ++i) {
        if (EditMarkArray[i]) {
            k.push_back(i);
        }
    }
    return k;
}

class RedoTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application->CreateForm(&Form_InputParameter);
        clearDrawing();
        f().duplicate = true;
        f().winchk = false;
    }

    static void f9() {
        WORD key = VK_F9;
        f().EscKeyPressfunc(&f(), &key);
    }

    // What the last click left: only the byte of `kind` set.
    static void lastWas(int kind) {
        std::fill(std::begin(f().lastoperation), std::end(f().lastoperation), false);
        f().lastoperation[kind] = true;
    }
    static void shiftBy(int32_t dx, int32_t dy) {
        f().transbase = TPoint{5000, 7000};
        f().transpoint = TPoint{5000 + dx, 7000 + dy};
    }

    // F9 answered by one beep and "Nothing to Redo !" with nothing else changed.
    static void expectNothingToRedo(const std::string& when) {
        SCOPED_TRACE(when);
        const std::vector<ObjectRecord> before = drawing();
        const int32_t undoslot = f().undoslot;
        const int beeps = vcltest::seam().beeps;
        const size_t boxes = vcltest::seam().boxes.size();
        f9();
        EXPECT_EQ(vcltest::seam().beeps, beeps + 1);
        ASSERT_EQ(vcltest::seam().boxes.size(), boxes + 1);
        EXPECT_EQ(vcltest::seam().boxes.back().text, slot(NothingToRedoSlot));
        EXPECT_TRUE(refocusmain);
        EXPECT_EQ(drawing(), before);
        EXPECT_EQ(f().undoslot, undoslot) << "no snapshot";
    }
};

// ---- copy or move

TEST_F(RedoTest, ASegmentCopyRepeatsItsDisplacementOnTheLastObject) {
    addObject(line(1000, 2000, 3000, 2000));
    addObject(line(2000, 2000, 4000, 2000)); // the copy the click made
    lastWas(0);
    shiftBy(1000, 0);
    const int32_t undoslot = f().undoslot;
    f9();
    f().Redo1->Click();
    ASSERT_EQ(f().objnum, 4) << "four lines 1000 apart";
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(ObjectArray[k].x1, 1000 + 1000 * k);
        EXPECT_EQ(ObjectArray[k].x2, 3000 + 1000 * k);
    }
    EXPECT_EQ(f().undoslot, (undoslot + 1) % 10 + 1) << "two snapshots more";
    EXPECT_TRUE(f().lastoperation[0]) << "Redo leaves the byte set";
}

TEST_F(RedoTest, ASegmentMoveTakesTheRoutedLineOutOfTheRoutSequence) {
    f().duplicate = false;
    addObject(lineAt(100, 100, 200, 100));
    addObject(lineAt(100, 300, 200, 300)); // the moved line, last
    ASSERT_TRUE(RoutDrawingObject(f(), 1, f().tracecnt++, false));
    ASSERT_TRUE(RoutDrawingObject(f(), 0, f().tracecnt++, false));
    const ObjectRecord moved = ObjectArray[1];
    lastWas(0);
    shiftBy(1000, -500);
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        f9();
        ASSERT_EQ(f().objnum, 2);
        EXPECT_EQ(ObjectArray[1].x1, moved.x1 + 1000 * press);
        EXPECT_EQ(ObjectArray[1].y2, moved.y2 - 500 * press);
        EXPECT_FALSE(RoutedFlagArray[1]);
        EXPECT_EQ(f().tracecnt, 1);
        EXPECT_EQ(RoutIndexArray[0], 0) << "the higher rout index dropped by one";
        expectRoutingConsistent("after the move");
    }
}

TEST_F(RedoTest, AWindowCopyRepeatsOnlyWhatTheStepBeforeMade) {
    const int32_t dx = 1200;
    const int32_t dy = 300;
    ObjectRecord circle = arcAt(200, 200, 30, 0, 90);
    ObjectRecord tapped = pointAt(150, 150);
    tapped.tapnumber = 5;
    const int32_t turned = addParabola(350, 250, 390, 300, 350, 350, true);
    const std::vector<ObjectRecord> sources = {ObjectArray[turned], circle, tapped};
    addObject(circle);
    addObject(tapped);
    // The copies the paste made, edit-marked.
    for (const ObjectRecord& s : sources) {
        ObjectRecord c = s;
        ShiftRecord(c, dx, dy);
        EditMarkArray[addObject(c)] = true;
    }
    lastWas(1);
    shiftBy(dx, dy);
    f9();
    f9();
    ASSERT_EQ(f().objnum, 12) << "three sources, three copies, and three per press";
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        placementtest::expectMoved(ObjectArray[k], sources[size_t(k % 3)], dx * (k / 3),
                                   dy * (k / 3));
    }
    EXPECT_EQ(ObjectArray[11].tapnumber, 5) << "a point keeps its tap";
    EXPECT_EQ(marked(), (std::vector<int32_t>{9, 10, 11}));
}

TEST_F(RedoTest, AWindowMoveKeepsTheRoutingOfEveryOtherObject) {
    f().duplicate = false;
    addObject(lineAt(100, 100, 150, 100));
    addObject(lineAt(300, 300, 350, 300)); // not moved
    addObject(lineAt(100, 200, 150, 200));
    addObject(lineAt(400, 400, 450, 400)); // not moved
    for (int32_t k : {3, 0, 1, 2}) {
        ASSERT_TRUE(RoutDrawingObject(f(), k, f().tracecnt++, false));
    }
    EditMarkArray[0] = EditMarkArray[2] = true;
    const ObjectRecord stay1 = ObjectArray[1];
    const ObjectRecord stay3 = ObjectArray[3];
    lastWas(1);
    shiftBy(500, 0);
    f9();
    ASSERT_EQ(f().objnum, 4);
    EXPECT_EQ(ObjectArray[0], stay1);
    EXPECT_EQ(ObjectArray[1], stay3);
    EXPECT_TRUE(RoutedFlagArray[0] && RoutedFlagArray[1]);
    EXPECT_EQ(f().tracecnt, 2);
    EXPECT_EQ(marked(), (std::vector<int32_t>{2, 3}));
    EXPECT_FALSE(RoutedFlagArray[2] || RoutedFlagArray[3]);
    expectRoutingConsistent("after the window move");
}

// ---- rotation

TEST_F(RedoTest, RotationValues) {
    struct Case {
        const char* name;
        ObjectRecord source;
        double degrees;
        TPoint centre;
        int32_t x1, y1; // the new object's first point, or for a parabola
        int32_t radius; // its rotation word
    };
    ObjectRecord drill = EmptyObjectRecord;
    drill.objtype = ObjPoint;
    drill.x1 = drill.x2 = 14400;
    drill.tapnumber = 4;
    ObjectRecord turned = EmptyObjectRecord;
    turned.objtype = ObjRotatedSpline;
    turned.x1 = -1000, turned.x2 = 1000, turned.y1 = turned.y2 = 1000;
    turned.radius = 600000;
    turned.coefa = 0.001;
    const Case cases[] = {
        {"a point at (14400, 0) turned 90 about the origin", drill, 90.0, {0, 0}, 0, 14400, 0},
        {"a parabola turned 30", EmptyObjectRecord, 30.0, {1000, 1000}, 0, 0, 108000},
        {"a parabola turned 270", EmptyObjectRecord, 270.0, {1000, 1000}, 0, 0, -324000},
        {"a rotated parabola at 600,000 turned 90: no fold", turned, 90.0, {0, 0}, 0, 0, 924000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        const int32_t source = c.source.objtype == ObjEmpty
                                   ? addParabola(150, 300, 200, 340, 250, 300)
                                   : addObject(c.source);
        EditMarkArray[source] = true;
        lastWas(2);
        f().redorotationangle = c.degrees;
        f().redorotationcentre = c.centre;
        f9();
        ASSERT_EQ(f().objnum, 2);
        const ObjectRecord& r = ObjectArray[1];
        if (r.objtype == ObjPoint) {
            EXPECT_EQ(r.x1, c.x1);
            EXPECT_EQ(r.y1, c.y1);
            EXPECT_EQ(r.x2, c.x1);
            EXPECT_EQ(r.tapnumber, 4);
        } else {
            EXPECT_EQ(r.objtype, ObjRotatedSpline);
            EXPECT_EQ(r.radius, c.radius);
        }
        EXPECT_EQ(marked(), (std::vector<int32_t>{1}));
    }
}

// A turned parabola's frame sits at its vertex, which for a nearly straight curve lies far away:
// the turned curve must still run through its turned points.
TEST_F(RedoTest, ATurnedParabolaRunsThroughItsTurnedPoints) {
    struct Case {
        const char* name;
        double points[3][2]; // first end, middle point, second end
        double degrees;
    };
    const Case cases[] = {
        {"a round parabola", {{0, 0}, {50000, 20000}, {100000, 0}}, 30.0},
        {"a nearly straight parabola", {{0, 0}, {50000, 50010}, {100000, 100000}}, 90.0},
        {"a longer nearly straight one", {{0, 0}, {100000, 100003}, {200000, 200000}}, 30.0},
    };
    const TPoint centre{1000, 2000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        ObjectArray[0] = EmptyObjectRecord;
        const double(&p)[3][2] = c.points;
        drawobject.SpineUsing3Points(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1], true,
                                     false);
        ASSERT_EQ(splinefailed, 0);
        EditMarkArray[0] = true;
        lastWas(2);
        f().redorotationangle = c.degrees;
        f().redorotationcentre = centre;
        f9();
        ASSERT_EQ(f().objnum, 2);
        const ObjectRecord& r = ObjectArray[1];
        ASSERT_EQ(r.objtype, ObjRotatedSpline);
        const ParabolaFrame frame = FrameOf(r);
        const double t = c.degrees * Pi / 180.0;
        for (const auto& q : p) {
            const double dx = q[0] - centre.x, dy = q[1] - centre.y;
            double u = 0.0, v = 0.0;
            frame.ToOwn(centre.x + dx * std::cos(t) - dy * std::sin(t),
                        centre.y + dx * std::sin(t) + dy * std::cos(t), u, v);
            EXPECT_NEAR(r.coefa * u * u + r.coefb * u + r.coefc, v, 2.0) << q[0] << ", " << q[1];
        }
    }
}

TEST_F(RedoTest, ARotationRepeatsItsOwnAngleWhateverTheBoxHeldSince) {
    for (bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate ? "DUPLICATE on" : "DUPLICATE off");
        clearDrawing();
        f().duplicate = duplicate;
        addObject(lineAt(320, 250, 400, 250));
        ASSERT_TRUE(RoutDrawingObject(f(), 0, f().tracecnt++, false));
        f().rotateseg = true;
        f().inputrotation = true;
        click(360, 250);
        Form_InputParameter->Edit_X1->Text = "90";
        Form_InputParameter->Butn_Continue->Click();
        click(300, 250); // the centre
        ASSERT_TRUE(f().lastoperation[2]);
        f9();
        f9();
        // Edit > Scale with 200 in the box: no click, so F9 still turns by 90.
        f().ScaleClick(&f());
        Form_InputParameter->Edit_X1->Text = "200";
        Form_InputParameter->Butn_Continue->Click();
        f9();
        const TPoint c{mu(300), mu(250)};
        const int32_t r1 = mu(320) - c.x;
        const int32_t r2 = mu(400) - c.x;
        const int32_t dirs[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}}; // 90, 180, 270, 360
        const int32_t first = duplicate ? 1 : 0;
        ASSERT_EQ(f().objnum, duplicate ? 5 : 1);
        for (int32_t k = first; k < f().objnum; ++k) {
            SCOPED_TRACE(k);
            const int step = duplicate ? k - 1 : 3;
            EXPECT_EQ(ObjectArray[k].x1, c.x + dirs[step][0] * r1);
            EXPECT_EQ(ObjectArray[k].y1, c.y + dirs[step][1] * r1);
            EXPECT_EQ(ObjectArray[k].x2, c.x + dirs[step][0] * r2);
            EXPECT_EQ(ObjectArray[k].y2, c.y + dirs[step][1] * r2);
        }
        EXPECT_EQ(marked(), (std::vector<int32_t>{f().objnum - 1}));
        EXPECT_EQ(RoutedFlagArray[0], duplicate) << "a turned line leaves its rout object";
        expectRoutingConsistent("after the rotations");
        f().scalesel = false;
    }
}

// ---- protrusion

TEST_F(RedoTest, TheProtrusionFactorKeepsTheRingStep) {
    struct Case {
        double factor;
        std::vector<double> next; // the factors of the successful presses
        double stored;            // after the failing one
    };
    const Case cases[] = {
        {80.0, {75.0, 200.0 / 3.0, 50.0}, 0.0},
        {50.0, {}, 0.0},
        {100.0, {}, 100.0},
        {100.5, {}, 100.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        double factor = c.factor;
        for (double expected : c.next) {
            ASSERT_TRUE(AdvanceProtrusionFactor(factor, 0.22225));
            EXPECT_NEAR(factor, expected, 1e-9);
        }
        EXPECT_FALSE(AdvanceProtrusionFactor(factor, 0.22225));
        EXPECT_NEAR(factor, c.stored, 1e-9);
    }
    double outward = 125.0;
    for (double expected : {120.0, 700.0 / 6.0, 800.0 / 7.0}) {
        ASSERT_TRUE(AdvanceProtrusionFactor(outward, 0.22225));
        EXPECT_NEAR(outward, expected, 1e-9);
    }
}

TEST_F(RedoTest, ASegmentProtrusionRingsInwardUntilNothingIsLeftToRedo) {
    addObject(line(1000, 0, 0, 1000));
    addObject(line(1000, 0, 0, 1000)); // the protruded copy, as the click left it
    lastWas(3);
    f().transbase = TPoint{0, 0};
    f().redoprotrusionfactor = 80.0;
    f().redoprotrusiontool = 0.22225;
    f9();
    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[2], line(750, 0, 0, 750)) << "75 after the update";
    f9();
    f9();
    ASSERT_EQ(f().objnum, 5);
    EXPECT_NEAR(f().redoprotrusionfactor, 50.0, 1e-9);
    EXPECT_EQ(ObjectArray[4], line(250, 0, 0, 250));
    expectNothingToRedo("the fourth press");
    EXPECT_NEAR(f().redoprotrusionfactor, 0.0, 1e-9) << "the failed factor is stored";
    expectNothingToRedo("and every press after it");
}

TEST_F(RedoTest, ASegmentProtrusionWithDuplicateOffKeepsOnlyTheNewestRing) {
    f().duplicate = false;
    addObject(lineAt(100, 100, 150, 100));
    addObject(line(100000, 0, 0, 100000)); // the ring the click made, routed
    ASSERT_TRUE(RoutDrawingObject(f(), 1, f().tracecnt++, false));
    ASSERT_TRUE(RoutDrawingObject(f(), 0, f().tracecnt++, false));
    lastWas(3);
    f().transbase = TPoint{0, 0};
    f().redoprotrusionfactor = 80.0;
    f().redoprotrusiontool = 0.22225;
    const int32_t ends[] = {75000, 50000, 25000}; // 75, then 66.67 and 50 of the ring before
    for (int32_t end : ends) {
        SCOPED_TRACE(end);
        f9();
        ASSERT_EQ(f().objnum, 2);
        EXPECT_EQ(ObjectArray[1], line(end, 0, 0, end));
        EXPECT_FALSE(RoutedFlagArray[1]);
        expectRoutingConsistent("after the redo");
    }
    EXPECT_EQ(f().tracecnt, 1);
    EXPECT_EQ(RoutIndexArray[0], 0);
}

TEST_F(RedoTest, AWindowProtrusionRingsTheMarkedObjectsAndMovesThemWithDuplicateOff) {
    f().duplicate = false;
    addObject(arcAt(200, 200, 40, 0, 360));
    addObject(arcAt(200, 200, 30, 0, 360)); // the ring the click made
    addObject(lineAt(400, 100, 450, 100));
    ASSERT_TRUE(RoutDrawingObject(f(), 2, f().tracecnt++, false));
    ASSERT_TRUE(RoutDrawingObject(f(), 1, f().tracecnt++, false));
    EditMarkArray[1] = true;
    lastWas(4);
    f().transbase = TPoint{mu(200), mu(200)};
    f().redoprotrusionfactor = 75.0; // 40 to 30
    f().redoprotrusiontool = 10 * enginetest::MetricScale / 5669.29133858;
    const int32_t r = ObjectArray[1].radius;
    f9();
    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[2].objtype, ObjCircle);
    EXPECT_EQ(ObjectArray[2].x3, mu(200));
    EXPECT_NEAR(ObjectArray[2].radius, r * 2 / 3, 1) << "30 to 20: the same step";
    EXPECT_EQ(marked(), (std::vector<int32_t>{2}));
    EXPECT_EQ(f().tracecnt, 1);
    expectRoutingConsistent("after the protrusion");
}

// Undo takes back a ring and the factor that made it: the next press rings the state brought back
// at the same step as the press that was undone, also after a press that could go no further.
TEST_F(RedoTest, AfterAnUndoTheProtrusionRingsAtTheSameStepAgain) {
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "a window" : "one object");
        clearDrawing();
        addObject(lineAt(300, 100, 300, 300));
        drawobject.Undo();
        f().winchk = window;
        f().protrusion = f().copyseg = f().drawline = f().oriset = true;
        f().copysegsel = false;
        f().inputvalue = 80.0;
        click(100, 200); // the focus
        ASSERT_TRUE(f().copysegsel);
        if (window) {
            click(280, 90);
            click(320, 310);
        } else {
            click(300, 200);
        }
        ASSERT_TRUE(f().lastoperation[window ? 4 : 3]);
        const std::vector<ObjectRecord> protruded = drawing();
        ASSERT_EQ(protruded.size(), 2u);
        f9();
        const std::vector<ObjectRecord> one = drawing();
        f9();
        const std::vector<ObjectRecord> two = drawing();
        ASSERT_EQ(two.size(), 4u);
        f().Undo2->Click();
        ASSERT_EQ(drawing(), one);
        f9();
        EXPECT_EQ(drawing(), two) << "the second ring again, not at the third's factor";
        f().Undo2->Click();
        f().Undo2->Click();
        ASSERT_EQ(drawing(), protruded);
        f9();
        EXPECT_EQ(drawing(), one) << "the first ring again";
        // 75, 66.67, 50: the press after the ring at 50 fails; an undo still goes on from the
        // ring it brings back.
        f9();
        f9();
        const std::vector<ObjectRecord> last = drawing();
        ASSERT_EQ(last.size(), 5u);
        expectNothingToRedo("past the last ring");
        f().Undo2->Click();
        f9();
        EXPECT_EQ(drawing(), last);
        f().protrusion = f().copyseg = f().drawline = f().oriset = f().copysegsel = false;
    }
}

// An undo past the protrusion click leaves the state before it, and F9 still rings the last object
// there: undoing that ring takes its factor back as well, so Undo and F9 in turn make the same ring
// each time instead of one ring narrower each time until nothing is left to redo.
TEST_F(RedoTest, UndoAndRedoInTurnAfterUndoingTheProtrusionItselfMakeTheSameRing) {
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "a window" : "one object");
        clearDrawing();
        addObject(lineAt(300, 100, 300, 300));
        addObject(lineAt(400, 100, 400, 300));
        drawobject.Undo();
        f().winchk = window;
        f().protrusion = f().copyseg = f().drawline = f().oriset = true;
        f().copysegsel = false;
        f().inputvalue = 80.0;
        click(100, 200); // the focus
        if (window) {
            click(280, 90);
            click(320, 310);
        } else {
            click(300, 200);
        }
        ASSERT_EQ(f().objnum, 3);
        f().Undo2->Click();
        ASSERT_EQ(f().objnum, 2) << "back before the protrusion";
        f9();
        const std::vector<ObjectRecord> ringed = drawing();
        const double factor = f().redoprotrusionfactor;
        EXPECT_DOUBLE_EQ(factor, 75.0);
        for (int turn = 0; turn < 4; ++turn) {
            SCOPED_TRACE("turn " + std::to_string(turn));
            f().Undo2->Click();
            ASSERT_EQ(f().objnum, 2);
            f9();
            EXPECT_EQ(drawing(), ringed);
            EXPECT_DOUBLE_EQ(f().redoprotrusionfactor, factor);
        }
        f().protrusion = f().copyseg = f().drawline = f().oriset = f().copysegsel = false;
    }
}

// ---- nothing to redo

TEST_F(RedoTest, NothingToRedoAfterAnyOtherClickAndOnAnEmptyDrawing) {
    expectNothingToRedo("at start");
    addObject(line(1000, 0, 0, 1000));
    lastWas(0);
    shiftBy(100, 0);
    f().drawline = true;
    click(300, 300);
    click(350, 300); // the line ends: the click completes no transform
    EXPECT_EQ(f().objnum, 2);
    expectNothingToRedo("after a line");
    f().drawline = false;
    for (int kind : {0, 3}) {
        clearDrawing();
        lastWas(kind);
        expectNothingToRedo(kind == 0 ? "a segment copy, empty drawing"
                                      : "a segment protrusion, empty drawing");
    }
}

// A merged part waiting for its place is no result of the last transform: Redo would take the
// part's last object as the source, carry the routing of the drawing into the part's rout block
// with DUPLICATE off, and take a snapshot of the half-placed part.
TEST_F(RedoTest, NothingToRedoWhileAMergedPartWaitsForItsPlace) {
    for (bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate ? "copy" : "move");
        clearDrawing();
        f().duplicate = duplicate;
        addObject(lineAt(100, 100, 200, 100));
        addObject(lineAt(100, 300, 200, 300)); // the copy the last click made
        lastWas(0);
        shiftBy(1000, -500);
        // The part inserted before the first rout, its object marked for the placement.
        f().mergeobjbase = f().objnum;
        f().mergeroutbase = f().tracecnt;
        addObject(lineAt(400, 400, 500, 400));
        ASSERT_TRUE(RoutDrawingObject(f(), 2, f().tracecnt++, false));
        ASSERT_TRUE(RoutDrawingObject(f(), 1, f().tracecnt++, false));
        f().mergeroutend = 1;
        WindowSelectionArray[2] = true;
        f().mergefunc(&f());
        ASSERT_TRUE(f().mergesel && f().oriset && f().drawline);
        expectNothingToRedo("while the part follows the mouse");
        EXPECT_EQ(f().objnum, 3);
        EXPECT_TRUE(WindowSelectionArray[2]);
        expectRoutingConsistent("the part and the drawing keep their rout objects");
        WindowSelectionArray[2] = false;
        f().mergesel = f().copyseg = f().oriset = f().drawline = false;
        f().mergeroutend = -1;
    }
}

// Esc places the part where it stands, with no click to clear the last transform: the part's
// last object is no copy that transform made, and with DUPLICATE off F9 would move it away.
TEST_F(RedoTest, NothingToRedoOnceEscHasPlacedAMergedPart) {
    for (bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate ? "copy" : "move");
        clearDrawing();
        f().duplicate = duplicate;
        addObject(lineAt(100, 100, 200, 100));
        addObject(lineAt(100, 300, 200, 300)); // the copy the last click made
        lastWas(0);
        shiftBy(1000, -500);
        f().mergeobjbase = f().objnum;
        f().mergeroutbase = f().tracecnt;
        const ObjectRecord part = lineAt(400, 400, 500, 400);
        addObject(part);
        WindowSelectionArray[2] = true;
        f().mergefunc(&f());
        WORD key = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &key);
        ASSERT_FALSE(f().mergesel);
        ASSERT_EQ(f().objnum, 3);
        expectNothingToRedo("after Esc placed the part");
        EXPECT_EQ(ObjectArray[2], part);
    }
}

TEST_F(RedoTest, UndoAfterARedoReturnsAndTheNextRedoTakesTheLastObjectThen) {
    addObject(line(1000, 0, 2000, 0));
    addObject(line(1000, 500, 2000, 500));
    drawobject.Undo();
    const std::vector<ObjectRecord> before = drawing();
    lastWas(0);
    shiftBy(0, 500);
    f9();
    ASSERT_EQ(f().objnum, 3);
    f().Undo2->Click();
    EXPECT_EQ(drawing(), before);
    EXPECT_TRUE(f().lastoperation[0]) << "undo leaves the byte";
    f9();
    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[2], line(1000, 1000, 2000, 1000));
}

// F9 while the mouse rests: a move redone with DUPLICATE off takes its source out of the drawing,
// and the objects after it move down one index. A click that follows without a move must erase
// the object under the cursor, not the one that took the index picked before the F9. The running
// program processes a move at an unchanged position only before its first timer tick.
TEST_F(RedoTest, AnEraseClickAfterARedoThatShiftsTheDrawingTakesTheObjectUnderTheCursor) {
    f().duplicate = false;
    EditMarkArray[addObject(lineAt(100, 100, 200, 100))] = true; // what the last move made
    const ObjectRecord typed = lineAt(400, 400, 500, 400);      // typed since, under the cursor
    addObject(typed);
    lastWas(1);
    shiftBy(0, mu(100));
    drawobject.Undo();
    f().forcemousemove = false;
    f().eraseseg = true;
    f().MseMovedfunc(&f(), 450, 400);
    f9();
    ASSERT_EQ(f().objnum, 2);
    ASSERT_EQ(ObjectArray[0], typed);
    const ObjectRecord moved = ObjectArray[1];

    f().MseDwnClkEventfunc(&f(), 450, 400);
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0], moved) << "an object away from the cursor was erased";
}

// Eleven presses fill the ring past its ten states: ten undos end at the oldest state it keeps,
// and the next press repeats the copy on that state's last line.
TEST_F(RedoTest, TenUndosAfterElevenRedosKeepTheOldestStateAndRedoContinuesFromIt) {
    const ObjectRecord first = line(1000, 0, 2000, 0);
    addObject(first);
    addObject(line(1000, 700, 2000, 700));
    drawobject.Undo();
    lastWas(0);
    shiftBy(0, 700);
    for (int press = 0; press < 11; ++press) {
        f9();
    }
    ASSERT_EQ(f().objnum, 13);
    for (int step = 1; step <= 10; ++step) {
        f().Undo2->Click();
        EXPECT_EQ(f().objnum, std::max(13 - step, 4)) << step;
    }
    f9();
    ASSERT_EQ(f().objnum, 5);
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(ObjectArray[k], line(1000, 700 * k, 2000, 700 * k)) << k;
    }
    f().Undo2->Click();
    EXPECT_EQ(f().objnum, 4) << "the redo after the undos is one step";
}

// ---- faults

TEST_F(RedoTest, ACopyBeyondTheMachineRangeKeepsItsSourceUnmarked) {
    f().duplicate = false;
    addObject(line(1000, 0, 2000, 0));
    addObject(line(2000000000, 0, 2100000000, 0));
    EditMarkArray[0] = EditMarkArray[1] = true;
    lastWas(1);
    shiftBy(100000000, 0);
    f9();
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[0], line(2000000000, 0, 2100000000, 0)) << "kept, never clamped";
    EXPECT_EQ(ObjectArray[1], line(100001000, 0, 100002000, 0));
    EXPECT_EQ(marked(), (std::vector<int32_t>{1}));
}

TEST_F(RedoTest, ADrawingTooFullForTheRedoChangesNothing) {
    addObject(line(1000, 0, 2000, 0));
    addObject(line(1000, 100, 2000, 100));
    EditMarkArray[0] = EditMarkArray[1] = true;
    lastWas(1);
    shiftBy(0, 100);
    const int32_t undoslot = f().undoslot;
    f().objnum = ObjectCapacity - 1; // one free slot, two copies
    vcltest::seam().QueueBox(IDOK);
    f9();
    EXPECT_EQ(f().objnum, ObjectCapacity - 1);
    EXPECT_EQ(vcltest::seam().boxes.back().text, slot(CapacityWarningSlot));
    EXPECT_EQ(f().undoslot, undoslot);
    EXPECT_TRUE(EditMarkArray[0] && EditMarkArray[1]);
    // A protrusion too full keeps its factor as well.
    lastWas(4);
    f().redoprotrusionfactor = 80.0;
    vcltest::seam().QueueBox(IDOK);
    f9();
    EXPECT_EQ(f().redoprotrusionfactor, 80.0);
    EXPECT_EQ(f().objnum, ObjectCapacity - 1);
    f().objnum = 2;
}

} // namespace
