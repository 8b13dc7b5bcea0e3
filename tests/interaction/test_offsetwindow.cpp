// The automatic offset by window (Select > Window, Ctrl+O): the focus click, the window's two
// corners, then every line, arc and parabola in the window offset by the tool radius in joined
// chains; the sources that were offset go unless DUPLICATE is on; the command waits for the next
// focus click. Also what must survive (objects no chain reached, parabolas too short for a chain
// line, a focus object an undo took away) and the capacity refusal.
#include <gtest/gtest.h>

#include "dialogs/Pocket.h"
#include "interaction/routing.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::clearDrawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::mu;

constexpr int32_t R = 900; // the standard tool's radius, rounded

const char* const FirstObjectTip =
    "TIP : 'click on one of the sides of the FIRST OBJECT to be AUTOMATICALLY OFFSET'";

std::string tipNow() {
    return Form_Mivelta->StaticText4->Caption();
}

class OffsetWindowStep : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Form_Pocket = new TForm_Pocket(nullptr);
        clearDrawing();
        f().duplicate = true;
    }
    void TearDown() override {
        delete Form_Pocket;
        Form_Pocket = nullptr;
        EngineTest::TearDown();
    }
    static void arm() {
        f().winchk = true;
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
    }
    // The focus click, the first corner, a move to the far corner and the click there.
    static void offsetWindow(int fx, int fy, int x1, int y1, int x2, int y2) {
        click(fx, fy);
        ASSERT_TRUE(f().copysegsel) << "the focus is taken";
        click(x1, y1);
        ASSERT_TRUE(f().winoriset);
        click(x2, y2);
    }
    // The rectangle from (100, 100) to (300, 250) pixels, sides in walking order.
    static void addRectangle() {
        addObject(lineAt(100, 100, 300, 100));
        addObject(lineAt(300, 100, 300, 250));
        addObject(lineAt(300, 250, 100, 250));
        addObject(lineAt(100, 250, 100, 100));
    }
    // The objects from..objnum-1 form one closed ring: each end of each equals an end of another.
    static void expectClosedChain(int32_t from) {
        auto endOfAnother = [&](int32_t k, int32_t x, int32_t y) {
            for (int32_t j = from; j < f().objnum; ++j) {
                const ObjectRecord& o = ObjectArray[j];
                if (j != k && ((o.x1 == x && o.y1 == y) || (o.x2 == x && o.y2 == y))) {
                    return true;
                }
            }
            return false;
        };
        for (int32_t k = from; k < f().objnum; ++k) {
            const ObjectRecord& o = ObjectArray[k];
            EXPECT_TRUE(endOfAnother(k, o.x1, o.y1)) << "first end of " << k;
            EXPECT_TRUE(endOfAnother(k, o.x2, o.y2)) << "second end of " << k;
        }
    }
    static void expectFocusStageArmed() {
        EXPECT_TRUE(f().copyseg && f().drawline && f().oriset);
        EXPECT_FALSE(f().copysegsel || f().winoriset || f().firstpointplaced);
        EXPECT_EQ(f().copyobj, -1);
        EXPECT_EQ(tipNow(), FirstObjectTip);
        EXPECT_TRUE(enginetest::noneSet(WindowSelectionArray));
    }
};

TEST_F(OffsetWindowStep, ARectangleGetsFourJoinedOffsetsOutsideOnTheFocusSide) {
    addRectangle();
    arm();
    offsetWindow(200, 97, 50, 50, 350, 300);
    ASSERT_EQ(f().objnum, 8) << "the sources stay with DUPLICATE on";
    expectClosedChain(4);
    const std::set<std::pair<int32_t, int32_t>> corners = {
        {mu(100) - R, mu(100) - R},
        {mu(300) + R, mu(100) - R},
        {mu(300) + R, mu(250) + R},
        {mu(100) - R, mu(250) + R},
    };
    std::set<std::pair<int32_t, int32_t>> made;
    for (int32_t k = 4; k < 8; ++k) {
        made.insert({ObjectArray[k].x1, ObjectArray[k].y1});
    }
    EXPECT_EQ(made, corners);
    expectFocusStageArmed();
    // The command is ready for the next focus click and window.
    click(200, 253);
    EXPECT_TRUE(f().copysegsel);
}

TEST_F(OffsetWindowStep, WithDuplicateOffTheSourcesGoWithTheirRoutObjects) {
    addRectangle();
    const int32_t outside = addObject(lineAt(500, 100, 600, 100));
    // The rectangle routed first, the line outside the window after it.
    for (int32_t k = 0; k <= outside; ++k) {
        ASSERT_TRUE(RoutDrawingObject(f(), k, k, false));
    }
    f().tracecnt = outside + 1;
    drawobject.Undo();
    f().duplicate = false;
    arm();
    offsetWindow(200, 253, 50, 50, 350, 300);
    ASSERT_EQ(f().objnum, 5);
    EXPECT_TRUE(ObjectArray[0] == lineAt(500, 100, 600, 100)) << "only the line outside stays";
    ASSERT_EQ(f().tracecnt, 1);
    EXPECT_EQ(RoutIndexArray[0], 0) << "its rout index one lower for each rout object gone";
    expectRoutingConsistent("after the window");
    expectClosedChain(1);
    for (int32_t k = 1; k < 5; ++k) {
        EXPECT_FALSE(RoutedFlagArray[k]);
        EXPECT_TRUE(ObjectArray[k].y1 < mu(100) || ObjectArray[k].y1 > mu(250) ||
                    ObjectArray[k].x1 < mu(100) || ObjectArray[k].x1 > mu(300))
            << "outside " << k;
    }
    EXPECT_EQ(f().lastoffsetobj, f().objnum - 1) << "the chain indices name the same objects";
    // One undo snapshot: undo brings the rectangle and its routing back.
    f().UndoClkfunc();
    EXPECT_EQ(f().objnum, 5);
    EXPECT_EQ(f().tracecnt, 5);
}

// A point of 5 degrees, offset outside: the two copies beside it stop short round it and an arc
// about the point joins them, just before the second copy. With DUPLICATE off the second wall
// stayed in the drawing beside its copy, as if it had none: routed with the rest, it is cut along
// the part's own edge.
TEST_F(OffsetWindowStep, WithDuplicateOffAWallJoinedRoundAPointByAnArcGoesToo) {
    const std::vector<ObjectRecord> walls = {
        lineAt(100, 100, 140, 96),  lineAt(140, 96, 300, 130),  lineAt(300, 130, 150, 112),
        lineAt(150, 112, 140, 150), lineAt(140, 150, 100, 140), lineAt(100, 140, 100, 100)};
    for (const ObjectRecord& w : walls) {
        addObject(w);
    }
    f().duplicate = false;
    arm();
    const int beeps = seam().beeps;
    offsetWindow(120, 95, 50, 50, 350, 300);
    EXPECT_EQ(seam().beeps, beeps) << "no copy refused";
    for (int32_t k = 0; k < f().objnum; ++k) {
        EXPECT_EQ(std::count(walls.begin(), walls.end(), ObjectArray[k]), 0)
            << "wall left at " << k;
    }
    EXPECT_TRUE(std::any_of(ObjectArray, ObjectArray + f().objnum, [](const ObjectRecord& o) {
        return o.objtype == ObjCircle && o.x3 == mu(300) && o.y3 == mu(130) && o.radius == R;
    })) << "the arc about the point";
    expectClosedChain(0);
    expectFocusStageArmed();
}

TEST_F(OffsetWindowStep, AParabolaBecomesJoinedOffsetLinesOnTheFocusSide) {
    for (bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate);
        clearDrawing();
        f().duplicate = duplicate;
        const int32_t p = addParabola(100, 100, 200, 150, 300, 100);
        ObjectArray[p].depth = 0.8;
        const ObjectRecord parabola = ObjectArray[p];
        const int32_t lines = int32_t((parabola.x2 - parabola.x1 - 1) / 100 + 1);
        arm();
        // Beside the bottom, below it: the convex side.
        const int beeps = seam().beeps;
        offsetWindow(200, 154, 50, 50, 350, 300);
        EXPECT_EQ(seam().beeps, beeps) << "no copy refused";
        const int32_t from = duplicate ? 1 : 0;
        ASSERT_EQ(f().objnum, from + lines) << "one offset per chain line, no chain line left";
        EXPECT_EQ(ObjectArray[0].objtype, duplicate ? ObjSpline : ObjLine);
        for (int32_t k = from; k < f().objnum; ++k) {
            const ObjectRecord& o = ObjectArray[k];
            ASSERT_EQ(o.objtype, ObjLine) << k;
            EXPECT_EQ(o.depth, 0.8) << "the parabola's depth";
            // Below the parabola by the tool radius (y grows downward).
            for (TPoint q : {TPoint{o.x1, o.y1}, TPoint{o.x2, o.y2}}) {
                const double y =
                    parabola.coefa * q.x * double(q.x) + parabola.coefb * q.x + parabola.coefc;
                EXPECT_GT(q.y, y + 0.5 * R) << k;
            }
            if (k + 1 < f().objnum) {
                EXPECT_EQ(o.x2, ObjectArray[k + 1].x1) << k;
                EXPECT_EQ(o.y2, ObjectArray[k + 1].y1) << k;
            }
        }
        expectFocusStageArmed();
    }
}

TEST_F(OffsetWindowStep, WhatNoOffsetReachedSurvivesWithDuplicateOff) {
    // Object 0: a line of its own, which no chain reaches and which starts none; object 5: a
    // parabola no longer than one step, which makes no chain line.
    addObject(lineAt(150, 150, 250, 150));
    addRectangle();
    ObjectRecord shortp = EmptyObjectRecord;
    shortp.objtype = ObjSpline;
    shortp.x1 = mu(200);
    shortp.y1 = mu(200);
    shortp.x2 = mu(200) + 100;
    shortp.y2 = mu(200);
    shortp.coefc = mu(200);
    addObject(shortp);
    f().duplicate = false;
    arm();
    offsetWindow(200, 97, 50, 50, 350, 300);
    ASSERT_EQ(f().objnum, 2 + 4);
    EXPECT_TRUE(ObjectArray[0] == lineAt(150, 150, 250, 150));
    EXPECT_TRUE(ObjectArray[1] == shortp);
    expectClosedChain(2);
}

TEST_F(OffsetWindowStep, AFocusObjectTakenAwayByUndoIsNeitherOffsetNorRemoved) {
    addRectangle();
    drawobject.Undo();
    addObject(lineAt(150, 200, 250, 200));
    drawobject.Undo();
    f().duplicate = false;
    arm();
    click(200, 203);
    ASSERT_EQ(f().focusobj, 4);
    f().UndoClkfunc();
    ASSERT_EQ(f().objnum, 4);
    click(50, 50);
    click(350, 300);
    // The chains start by index: from object 1, which reaches object 0.
    ASSERT_EQ(f().objnum, 4);
    expectClosedChain(0);

    // A focus object replaced by another at its index is no focus object either.
    clearDrawing();
    addRectangle();
    arm();
    click(200, 97);
    ASSERT_EQ(f().focusobj, 0);
    ObjectArray[0] = lineAt(100, 100, 300, 101);
    ObjectArray[4] = EmptyObjectRecord;
    click(400, 400);
    click(450, 450);
    EXPECT_EQ(f().objnum, 4) << "nothing in that window, and no start outside it";
}

TEST_F(OffsetWindowStep, TheCapacityIsCountedBeforeAnythingChanges) {
    // 99,990 objects: a closed contour of eight lines fits (eight offsets and the two slots of
    // the offset), one of nine does not.
    for (int32_t sides : {8, 9}) {
        SCOPED_TRACE(sides);
        clearDrawing();
        for (int32_t k = 0; k < sides; ++k) {
            const double a0 = 2 * 3.14159265359 * k / sides,
                         a1 = 2 * 3.14159265359 * (k + 1) / sides;
            addObject(
                lineAt(std::round(200 + 80 * std::cos(a0)), std::round(200 + 80 * std::sin(a0)),
                       std::round(200 + 80 * std::cos(a1)), std::round(200 + 80 * std::sin(a1))));
        }
        ObjectRecord point = routingtest::pointAt(700, 500);
        while (f().objnum < 99990) {
            addObject(point);
        }
        arm();
        const size_t boxes = seam().boxes.size();
        if (sides == 9) {
            seam().QueueBox(IDOK);
        }
        offsetWindow(200, 117, 100, 100, 300, 300);
        if (sides == 8) {
            EXPECT_EQ(seam().boxes.size(), boxes);
            EXPECT_EQ(f().objnum, 99990 + 8);
        } else {
            ASSERT_EQ(seam().boxes.size(), boxes + 1);
            EXPECT_EQ(seam().boxes.back().text, enginetest::slot(415));
            EXPECT_EQ(f().objnum, 99990) << "nothing changed";
        }
        expectFocusStageArmed();
    }
}

TEST_F(OffsetWindowStep, OtherCodesUnderTheWindowChangeNothingAndRaiseNoHint) {
    addRectangle();
    arm();
    click(200, 97);
    click(50, 50);
    Form_Pocket->offsetautomode = 4;
    const std::string tip = tipNow();
    const size_t boxes = seam().boxes.size();
    const int beeps = seam().beeps;
    for (int k = 0; k < 2; ++k) {
        click(350, 300);
        EXPECT_EQ(f().objnum, 4);
        EXPECT_TRUE(f().winoriset);
        EXPECT_EQ(tipNow(), tip);
        EXPECT_EQ(seam().boxes.size(), boxes);
        EXPECT_EQ(seam().beeps, beeps);
    }
}

TEST_F(OffsetWindowStep, TheWaitTipStandsWhileTheStepRuns) {
    // A focus on a drill point: its refusal is shown while the step runs.
    addRectangle();
    addObject(routingtest::pointAt(200, 90));
    enginetest::TipWatchingSeam watching;
    arm();
    click(200, 91);
    ASSERT_EQ(f().focusobj, 4);
    click(50, 50);
    const std::string secondcorner = tipNow();
    watching.QueueBox(IDOK);
    click(350, 300);
    ASSERT_EQ(watching.tips.size(), 1u);
    EXPECT_EQ(watching.tips[0],
              "Please Wait ... Please Wait ... Please Wait ... Please Wait ... Please Wait ... "
              "Please Wait ... Please Wait ... Please Wait ... Please Wait ... Please Wait ... "
              "Please Wait ...  Please Wait ... Please Wait ... Please Wait ... Please Wait ... "
              "Please Wait ... Please Wait ... Please Wait ...");
    EXPECT_EQ(f().tipbeforewait, secondcorner);
    EXPECT_EQ(tipNow(), FirstObjectTip);
    EXPECT_EQ(f().objnum, 5 + 4) << "the rectangle offset by index all the same";
}

} // namespace
