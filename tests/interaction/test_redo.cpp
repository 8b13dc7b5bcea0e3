// Redo (F9, Edit > Redo): the copy or move of one object and of a window repeated on what the
// last step made, the rotation repeated with the angle and centre the rotation left (not the
// value a later box typed), the protrusion repeated at a constant ring step until it can go no
// further; DUPLICATE off with the routing kept consistent; "Nothing to Redo !" after any other
// click, on an empty drawing and once Esc has placed a merged part; Undo after a redo and after
// the ring is full; the faults: a copy refused for the machine range keeps its source, a drawing
// too full changes nothing; random window copies and protrusions, clicked in both units at views
// far from the origin, against their displacement and focus mappings, with Undo and F9 in turn.
#include "interaction/scaleprotrude.h"

#include "dialogs/Input_parameter.h"
#include "interaction/clicksteps.h"
#include "interaction/placement.h"
#include "interaction/routing.h"
#include "model/capacityguard.h"
#include "model/intersect.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/placementcheck.h"
#include "tests/interaction/routingcheck.h"
#include "tests/interaction/sessionsteps.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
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

    // A random session's trial: an empty drawing in the trial's unit (metric on even trials),
    // seen at one of four zooms from one of sixteen origins.
    static void startRandomTrial(int trial, std::mt19937& random) {
        auto pick = [&random](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(random);
        };
        clearDrawing();
        if (trial % 2 == 0) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        const double zooms[] = {0.5, 1.0, 2.0, 4.0};
        setView(zooms[pick(0, 3)], pick(0, 3) * 2500.0, pick(0, 3) * 1700.0, 0, 0);
    }

    // An unrouted parabola from `a` appended to the drawing, opening down, or sideways (rotated).
    static bool addParabolaFrom(TPoint a, bool sideways) {
        ObjectArray[f().objnum] = EmptyObjectRecord;
        if (sideways) {
            drawobject.SpineUsing3Points(a.x, a.y, a.x + 2500, a.y + 3000, a.x, a.y + 6000, true,
                                         true);
        } else {
            drawobject.SpineUsing3Points(a.x, a.y, a.x + 3000, a.y + 2500, a.x + 6000, a.y, true,
                                         false);
        }
        if (splinefailed != 0) {
            return false;
        }
        RoutedFlagArray[f().objnum - 1] = false;
        RoutIndexArray[f().objnum - 1] = -1;
        return true;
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

// ---- random sessions against the displacement oracle

namespace session {

// What Undo must give back: the objects, their routing and the marks Redo reads.
struct Store {
    std::vector<ObjectRecord> objects;
    std::vector<ObjectRecord> routs;
    std::vector<int32_t> routindex;
    std::vector<int32_t> marks;
    bool operator==(const Store& o) const {
        return objects == o.objects && routs == o.routs && routindex == o.routindex &&
               marks == o.marks;
    }
};

Store store() {
    Store s;
    s.objects = drawing();
    s.routs.assign(RoutObjectArray, RoutObjectArray + Form_Mivelta->tracecnt);
    for (int32_t k = 0; k < Form_Mivelta->objnum; ++k) {
        s.routindex.push_back(RoutedFlagArray[k] ? RoutIndexArray[k] : -1);
    }
    s.marks = marked();
    return s;
}

// Canvas pixel to machine units in the present view and unit.
TPoint machineAt(int X, int Y) {
    const TForm_Mivelta& m = *Form_Mivelta;
    return TPoint{RoundHalfAway(((X + m.scrollx) / m.zoom + m.originx) * unitconv.pixtomach),
                  RoundHalfAway(((Y + m.scrolly) / m.zoom + m.originy) * unitconv.pixtomach)};
}

} // namespace session

// Window copies and moves of every kind, in both units, at views far from the origin, placed by a
// base and a target click anywhere on the canvas (its edges included) after moves of the preview:
// every copy is its source moved by the clicked displacement, every F9 moves the newest copies
// once more by it, and Undo and F9 in turn give back exactly the same objects, routing and marks.
TEST_F(RedoTest, RandomWindowCopiesRepeatAndUndoExactly) {
    std::mt19937 random(uint32_t(sessionsteps::huntSetting("MIVELTA_REDO_SEED", 20261217)));
    auto pick = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const int trials = sessionsteps::huntSetting("MIVELTA_REDO_TRIALS", 24);
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        startRandomTrial(trial, random);
        const bool snap = trial % 3 == 2;
        f().snapon = f().snapgrid = f().gridshown = snap;
        f().duplicate = pick(0, 1) == 1;

        // Objects inside the window (200, 150)-(400, 350), one line outside it.
        auto at = [](int X, int Y) { return session::machineAt(X, Y); };
        std::vector<ObjectRecord> sources;
        const TPoint far = at(600, 450);
        addObject(line(far.x, far.y, far.x + 900, far.y + 300));
        for (int k = 0; k < 6; ++k) {
            const TPoint a = at(pick(210, 390), pick(160, 340));
            const TPoint b = at(pick(210, 390), pick(160, 340));
            switch (k % 5) {
            case 0:
                addObject(line(a.x, a.y, b.x, b.y));
                break;
            case 1: {
                ObjectRecord p = EmptyObjectRecord;
                p.objtype = ObjPoint;
                p.x1 = p.x2 = a.x;
                p.y1 = p.y2 = a.y;
                p.tapnumber = pick(0, 3);
                addObject(p);
                break;
            }
            case 2: { // an arc of a quarter or more about a, its ends on the axes
                ObjectRecord c = EmptyObjectRecord;
                c.objtype = ObjCircle;
                c.radius = std::max(1, std::abs(b.x - a.x) / 40);
                c.x3 = a.x;
                c.y3 = a.y;
                c.x1 = a.x + c.radius;
                c.y1 = a.y;
                c.x2 = a.x;
                c.y2 = a.y + c.radius;
                c.angle1 = 0;
                c.angle2 = 90 * 3600 * pick(1, 4);
                addObject(c);
                break;
            }
            default: // a parabola, the second time a rotated one opening sideways
                ASSERT_TRUE(addParabolaFrom(a, k % 5 == 4));
            }
            sources.push_back(ObjectArray[f().objnum - 1]);
        }
        for (int32_t k : {3, 0, 1, 5}) {
            ASSERT_TRUE(RoutDrawingObject(f(), k, f().tracecnt++, k == 1));
        }
        drawobject.Undo();

        f().copyseg = f().winchk = true;
        click(200, 150);
        click(400, 350);
        ASSERT_EQ(f().objnum, 13);
        const int base[2] = {pick(1, Right), pick(1, Bottom)};
        const int target[2] = {pick(0, 1) ? pick(1, Right) : (pick(0, 1) ? 1 : Right),
                               pick(0, 1) ? pick(1, Bottom) : (pick(0, 1) ? 1 : Bottom)};
        click(base[0], base[1]);
        ASSERT_TRUE(f().pasteseg);
        move(pick(1, Right), pick(1, Bottom));
        move(pick(1, Right), pick(1, Bottom));
        click(target[0], target[1]);
        ASSERT_FALSE(f().pasteseg);
        const int64_t dx = int64_t(f().transpoint.x) - f().transbase.x;
        const int64_t dy = int64_t(f().transpoint.y) - f().transbase.y;
        if (!snap) {
            EXPECT_EQ(dx, at(target[0], target[1]).x - int64_t(at(base[0], base[1]).x));
            EXPECT_EQ(dy, at(target[0], target[1]).y - int64_t(at(base[0], base[1]).y));
        }
        expectRoutingConsistent("after the paste", !f().duplicate);
        expectNothingLeftBehind("after the paste");
        const int32_t first = f().duplicate ? 7 : 1;
        ASSERT_EQ(f().objnum, first + 6);
        EXPECT_EQ(marked(), (std::vector<int32_t>{first, first + 1, first + 2, first + 3, first + 4,
                                                  first + 5}));
        EXPECT_EQ(f().tracecnt, f().duplicate ? 4 : 1);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE("copy " + std::to_string(k));
            placementtest::expectMoved(ObjectArray[first + k], sources[size_t(k)], int32_t(dx),
                                       int32_t(dy));
            EXPECT_EQ(ObjectArray[first + k].tapnumber,
                      sources[size_t(k)].objtype == ObjSpline ? 0 : sources[size_t(k)].tapnumber);
        }

        // F9 three times, each moving the newest copies once more.
        std::vector<session::Store> states = {session::store()};
        for (int press = 1; press <= 3; ++press) {
            SCOPED_TRACE("F9 " + std::to_string(press));
            const std::vector<int32_t> before = marked();
            std::vector<ObjectRecord> newest;
            for (int32_t k : before) {
                newest.push_back(ObjectArray[k]);
            }
            f9();
            const std::vector<int32_t> now = marked();
            ASSERT_EQ(now.size(), newest.size());
            for (size_t k = 0; k < now.size(); ++k) {
                placementtest::expectMoved(ObjectArray[now[k]], newest[k], int32_t(dx),
                                           int32_t(dy));
            }
            expectRoutingConsistent("after F9", !f().duplicate);
            expectNothingLeftBehind("after F9");
            states.push_back(session::store());
        }
        f().Undo2->Click();
        EXPECT_TRUE(session::store() == states[2]) << "one undo";
        expectNothingLeftBehind("after the undo");
        f9();
        EXPECT_TRUE(session::store() == states[3]) << "the same third press again";
        for (int u = 0; u < 3; ++u) {
            f().Undo2->Click();
        }
        EXPECT_TRUE(session::store() == states[0]) << "back to the paste";
        f9();
        EXPECT_TRUE(session::store() == states[1]) << "the first press again";
        f().copyseg = f().winchk = false;
        f().snapon = f().snapgrid = f().gridshown = false;
    }
}

// Protrusions by window of lines, points, arcs and parabolas at views far from the origin, in both
// units: every copy is its source mapped about the clicked focus (p to [k p] + F - [k F]), the
// arcs' ends with it and their circles through them; each F9 maps the newest ring by the factor it
// advanced to; Undo and F9 in turn give back exactly the same objects, routing and marks.
TEST_F(RedoTest, RandomWindowProtrusionsMapAboutTheFocusAndUndoExactly) {
    std::mt19937 random(uint32_t(sessionsteps::huntSetting("MIVELTA_REDO_SEED", 1217)));
    auto pick = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const int trials = sessionsteps::huntSetting("MIVELTA_REDO_TRIALS", 16);
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        startRandomTrial(trial, random);
        f().duplicate = pick(0, 1) == 1;
        auto at = [](int X, int Y) { return session::machineAt(X, Y); };
        std::vector<ObjectRecord> sources;
        const TPoint far = at(600, 450);
        addObject(line(far.x, far.y, far.x + 900, far.y + 300));
        for (int k = 0; k < 8; ++k) {
            const TPoint a = at(pick(210, 390), pick(160, 340));
            const TPoint b = at(pick(210, 390), pick(160, 340));
            ObjectRecord r = EmptyObjectRecord;
            if (k % 4 == 3) { // a parabola, opening sideways (rotated) the second time
                ASSERT_TRUE(addParabolaFrom(a, k == 7));
                sources.push_back(ObjectArray[f().objnum - 1]);
                continue;
            }
            switch (k % 4) {
            case 0:
                r = line(a.x, a.y, b.x, b.y);
                break;
            case 1:
                r.objtype = ObjPoint;
                r.x1 = r.x2 = a.x;
                r.y1 = r.y2 = a.y;
                r.tapnumber = 2;
                break;
            default:
                r.objtype = ObjCircle;
                r.radius = std::max(200, std::abs(b.x - a.x) / 40);
                r.x3 = a.x;
                r.y3 = a.y;
                r.x1 = a.x + r.radius;
                r.y1 = a.y;
                r.x2 = a.x;
                r.y2 = a.y + r.radius;
                r.angle2 = 90 * 3600;
            }
            addObject(r);
            sources.push_back(r);
        }
        for (int32_t k : {2, 1, 3}) {
            ASSERT_TRUE(RoutDrawingObject(f(), k, f().tracecnt++, false));
        }
        drawobject.Undo();

        const double factor = pick(0, 1) ? pick(80, 95) : pick(105, 300); // two rings either way
        f().inputvalue = factor;
        f().winchk = true;
        f().protrusion = f().copyseg = f().drawline = f().oriset = true;
        f().copysegsel = false;
        const int focus[2] = {pick(1, Right), pick(1, Bottom)};
        click(focus[0], focus[1]);
        ASSERT_TRUE(f().copysegsel);
        EXPECT_EQ(f().transbase.x, at(focus[0], focus[1]).x);
        EXPECT_EQ(f().transbase.y, at(focus[0], focus[1]).y);
        click(200, 150);
        click(400, 350);
        ASSERT_TRUE(f().lastoperation[4]);

        // The mapping about the focus at `percent`, checked on every copy of `from`.
        auto expectMapped = [](const std::vector<ObjectRecord>& from,
                               const std::vector<int32_t>& copies, double percent) {
            const double k = percent * 0.01;
            const TPoint F = f().transbase;
            auto map = [&](int32_t v, int32_t c) {
                return int64_t(RoundHalfAway(k * v)) + c - RoundHalfAway(k * c);
            };
            ASSERT_EQ(copies.size(), from.size());
            for (size_t i = 0; i < from.size(); ++i) {
                SCOPED_TRACE("copy " + std::to_string(i));
                const ObjectRecord& s = from[i];
                const ObjectRecord& c = ObjectArray[copies[i]];
                ASSERT_EQ(c.objtype, s.objtype);
                if (s.objtype == ObjSpline || s.objtype == ObjRotatedSpline) {
                    // Rebuilt through the points mapped unrounded: the drawn points within the
                    // rounding of the record (and of a rotated one's translation).
                    const ParabolaFrame sf = s.objtype == ObjSpline ? ParabolaFrame() : FrameOf(s);
                    const ParabolaFrame cf = c.objtype == ObjSpline ? ParabolaFrame() : FrameOf(c);
                    const int32_t sp[3][2] = {{s.x1, s.y1}, {s.x3, s.y3}, {s.x2, s.y2}};
                    const int32_t cp[3][2] = {{c.x1, c.y1}, {c.x3, c.y3}, {c.x2, c.y2}};
                    for (int p = 0; p < 3; ++p) {
                        double wx = 0.0, wy = 0.0, vx = 0.0, vy = 0.0;
                        sf.ToWorld(sp[p][0], sp[p][1], wx, wy);
                        cf.ToWorld(cp[p][0], cp[p][1], vx, vy);
                        EXPECT_NEAR(vx, F.x + k * (wx - F.x), 1.5) << "point " << p;
                        EXPECT_NEAR(vy, F.y + k * (wy - F.y), 1.5) << "point " << p;
                    }
                    EXPECT_EQ(c.radius, s.radius) << "the rotation stays";
                    EXPECT_EQ(c.tapnumber, 0);
                    continue;
                }
                EXPECT_EQ(c.x1, map(s.x1, F.x));
                EXPECT_EQ(c.y1, map(s.y1, F.y));
                EXPECT_EQ(c.x2, map(s.x2, F.x));
                EXPECT_EQ(c.y2, map(s.y2, F.y));
                EXPECT_EQ(c.depth, s.depth);
                EXPECT_EQ(c.tapnumber, s.objtype == ObjPoint ? s.tapnumber : 0);
                if (s.objtype == ObjCircle) {
                    EXPECT_NEAR(c.x3, F.x + k * (s.x3 - F.x), 2.0);
                    EXPECT_NEAR(c.y3, F.y + k * (s.y3 - F.y), 2.0);
                    EXPECT_NEAR(c.radius, k * s.radius, 2.0);
                    EXPECT_NEAR(std::hypot(c.x1 - double(c.x3), c.y1 - double(c.y3)), c.radius,
                                1.5);
                    EXPECT_NEAR(std::hypot(c.x2 - double(c.x3), c.y2 - double(c.y3)), c.radius,
                                1.5);
                }
            }
        };
        const int32_t first = f().duplicate ? 9 : 1;
        ASSERT_EQ(f().objnum, first + 8);
        std::vector<int32_t> copies = marked();
        EXPECT_EQ(copies, (std::vector<int32_t>{first, first + 1, first + 2, first + 3, first + 4,
                                                first + 5, first + 6, first + 7}));
        expectMapped(sources, copies, factor);
        expectRoutingConsistent("after the protrusion", !f().duplicate);
        EXPECT_EQ(f().tracecnt, f().duplicate ? 3 : 0);

        std::vector<session::Store> states = {session::store()};
        std::vector<double> factors = {f().redoprotrusionfactor};
        for (int press = 1; press <= 2; ++press) {
            SCOPED_TRACE("F9 " + std::to_string(press));
            std::vector<ObjectRecord> newest;
            for (int32_t k : marked()) {
                newest.push_back(ObjectArray[k]);
            }
            f9();
            expectMapped(newest, marked(), f().redoprotrusionfactor);
            expectRoutingConsistent("after F9", !f().duplicate);
            states.push_back(session::store());
            factors.push_back(f().redoprotrusionfactor);
        }
        f().Undo2->Click();
        EXPECT_TRUE(session::store() == states[1]) << "one undo";
        EXPECT_DOUBLE_EQ(f().redoprotrusionfactor, factors[1]);
        f9();
        EXPECT_TRUE(session::store() == states[2]) << "the same second ring again";
        f().Undo2->Click();
        f().Undo2->Click();
        EXPECT_TRUE(session::store() == states[0]) << "back to the protrusion";
        f9();
        EXPECT_TRUE(session::store() == states[1]) << "the first ring again";
        f().protrusion = f().copyseg = f().drawline = f().oriset = f().copysegsel = false;
        f().winchk = false;
    }
}
