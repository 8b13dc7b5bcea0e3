// Lines and polylines driven as the mouse drives them: shared end points in both units and in any
// view, grid points, the zero-length rule in machine units, keep-out depth, undo snapshots, the
// base-point pick of a copy, and a full drawing.
#include "interaction/clicksteps.h"

#include "model/capacityguard.h"
#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/enginefixture.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using enginetest::EngineTest;

// A point in whole machine units, the form in which line end points are stored, so the tests can
// compare coordinates exactly and need no tolerance.
struct MachinePoint {
    int32_t x;
    int32_t y;
};

// One unit system and view together with the machine points expected there. The three clicks are
// the same pixels in each case, so a, b and c differ only through the scale, zoom, origin and
// scroll.
struct PolylineCase {
    const char* name;
    bool metric;
    double zoom, originx, originy;
    int scrollx, scrolly;
    MachinePoint a, b, c; // where clicks at (100, 50), (300, 50), (300, 250) land
};

// Clicks at (100, 50), (300, 50) and (300, 250): view = (pixel + scroll) / zoom + origin, times
// 283.46... (metric) or 288 (imperial) machine units, rounded half away from zero.
const PolylineCase polylineCases[] = {
    {"metric", true, 1.0, 0.0, 0.0, 0, 0, {28346, 14173}, {85039, 14173}, {85039, 70866}},
    {"imperial", false, 1.0, 0.0, 0.0, 0, 0, {28800, 14400}, {86400, 14400}, {86400, 72000}},
    {"metric zoomed",
     true,
     2.5,
     40.0,
     30.0,
     120,
     60,
     {36283, 20976},
     {58961, 20976},
     {58961, 43654}},
    {"imperial zoomed",
     false,
     2.5,
     40.0,
     30.0,
     120,
     60,
     {36864, 21312},
     {59904, 21312},
     {59904, 44352}},
};

TEST_F(EngineTest, ThreeClicksMakeTwoLinesSharingTheirEndPointExactly) {
    for (const PolylineCase& c : polylineCases) {
        SCOPED_TRACE(c.name);
        // All cases run in one fixture and a polyline stays open after its last click. Without
        // clearing oriset, the first click of the next case would finish a line from the previous
        // case's end point.
        f().objnum = 0;
        f().drawline = true;
        f().oriset = false;
        if (c.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        // In "metric zoomed" the click at (100, 50) is (100 + 120) / 2.5 + 40 = 128 and (50 + 60)
        // / 2.5 + 30 = 74 in the view, which gives 36283 and 20976 machine units.
        setView(c.zoom, c.originx, c.originy, c.scrollx, c.scrolly);

        click(100, 50);
        EXPECT_EQ(f().objnum, 0) << "the first point makes no object";
        EXPECT_TRUE(f().oriset);
        click(300, 50);
        click(300, 250);

        ASSERT_EQ(f().objnum, 2);
        const ObjectRecord& first = ObjectArray[0];
        const ObjectRecord& second = ObjectArray[1];
        EXPECT_EQ(first.objtype, ObjLine);
        EXPECT_EQ(second.objtype, ObjLine);
        EXPECT_EQ(first.x1, c.a.x);
        EXPECT_EQ(first.y1, c.a.y);
        EXPECT_EQ(first.x2, c.b.x);
        EXPECT_EQ(first.y2, c.b.y);
        // The start is compared with the stored end of the first line, since joined lines must
        // meet on the same integers in either unit.
        EXPECT_EQ(second.x1, first.x2);
        EXPECT_EQ(second.y1, first.y2);
        EXPECT_EQ(second.x2, c.c.x);
        EXPECT_EQ(second.y2, c.c.y);
        for (const ObjectRecord* r : {&first, &second}) {
            EXPECT_EQ(r->diameter, 0.3175);
            EXPECT_EQ(r->depth, 0.4);
            EXPECT_EQ(r->tapnumber, 0);
            EXPECT_EQ(r->radius, 0);
            EXPECT_EQ(r->coefa, 0.0);
        }
        EXPECT_TRUE(f().oriset) << "the polyline goes on until Esc";
        // The count is of points, not lines, and is not reset between cases, so the first point of
        // each polyline has to restart it.
        EXPECT_EQ(f().polylinepoints, 3);
    }
}

TEST_F(EngineTest, TheFirstPointSetsTheTipAndKeepsItsPointForTheBand) {
    f().drawline = true;
    setView(1.0, 0.0, 0.0, 7, 9);
    click(120, 80);
    EXPECT_EQ(f().StaticText4->Caption(),
              "TIP : 'click to locate OTHER point of LINE'" + std::string(89, ' '));
    // The point is kept as the bare pixel with the scroll of that moment beside it, so 120 and 7
    // stay separate here and are summed to 127 only for the machine coordinate.
    EXPECT_EQ(f().firstpoint.x, 120);
    EXPECT_EQ(f().firstpoint.y, 80);
    EXPECT_EQ(f().scrollxfirst, 7);
    EXPECT_EQ(f().scrollyfirst, 9);
    EXPECT_EQ(f().polylinepoints, 1);
    // The first point is already written to the slot of the coming line, although objnum does not
    // count that slot until the second point.
    EXPECT_EQ(ObjectArray[0].x1, RoundHalfAway(127 * enginetest::MetricScale));
    EXPECT_EQ(ObjectArray[0].y1, RoundHalfAway(89 * enginetest::MetricScale));
}

TEST_F(EngineTest, UnderGridSnapEveryPointIsTheGridNodeOfTheLastMove) {
    f().gridshown = true;
    f().snapon = true;
    f().snapgrid = true;
    f().drawline = true;
    // Both clicks lie off the grid nodes on both axes. Unsnapped, x = 103 would be stored as 29197
    // instead of 28346.
    click(103, 96);
    click(148, 52);
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0].x1, 28346); // (100, 100)
    EXPECT_EQ(ObjectArray[0].y1, 28346);
    EXPECT_EQ(ObjectArray[0].x2, 42520); // (150, 50)
    EXPECT_EQ(ObjectArray[0].y2, 14173);
    // The click's refresh ran at the node, not at the mouse.
    EXPECT_EQ(f().firstpoint.x, 150);
    // The finished line's end has become the first point of the next one, so firstpoint holds the
    // second node.
    EXPECT_EQ(f().firstpoint.y, 50);
    EXPECT_EQ(f().mousepos.x, 150);
    EXPECT_EQ(f().mousepos.y, 50);
    EXPECT_EQ(f().rubberend.x, 150);
    EXPECT_EQ(f().rubberend.y, 50);
}

TEST_F(EngineTest, ALineOfZeroLengthIsTheSameMachinePointNotTheSamePixel) {
    f().drawline = true;

    // Zoomed far in, neighbouring pixels are the same machine point: no line, no beep.
    setView(2000.0, 0.0, 0.0, 0, 0);
    // At zoom 2000, pixels 100 and 101 give 14.17 and 14.32 machine units, both rounded to 14,
    // while pixel 110 gives 15.59, rounded to 16.
    click(100, 100);
    click(101, 100);
    EXPECT_EQ(f().objnum, 0);
    EXPECT_EQ(vcltest::seam().beeps, 0);
    click(110, 100);
    ASSERT_EQ(f().objnum, 1);
    EXPECT_NE(ObjectArray[0].x1, ObjectArray[0].x2);

    // After a scroll the same pixel is another point of the drawing: a real line.
    f().objnum = 0;
    // Ends the polyline left open above, so that the next click is a first point again.
    f().oriset = false;
    setView(1.0, 0.0, 0.0, 0, 0);
    click(200, 100);
    scrollTo(50, 0);
    click(200, 100);
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0].x1, RoundHalfAway(200 * enginetest::MetricScale));
    EXPECT_EQ(ObjectArray[0].x2, RoundHalfAway(250 * enginetest::MetricScale));
    EXPECT_EQ(ObjectArray[0].y1, ObjectArray[0].y2);
}

TEST_F(EngineTest, KeepOutLinesTakeTheKeepOutDepthAndEachLineOneSnapshot) {
    f().drawline = true;
    f().keepout = true;
    f().drilldiameter = 0.5;
    // The slot number wraps after 10, so the plain + 1 and + 2 below need a starting slot of at
    // most 8.
    const int32_t slot = f().undoslot;
    click(100, 100);
    EXPECT_EQ(f().undoslot, slot) << "a point alone takes no snapshot";
    click(200, 100);
    EXPECT_EQ(f().undoslot, slot + 1);
    click(200, 200);
    EXPECT_EQ(f().undoslot, slot + 2);
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[1].depth, -1000000.0);
    EXPECT_EQ(ObjectArray[1].diameter, 0.5);
    // undoslot stands one past the newest snapshot: after the second line it is slot + 2, and that
    // line's snapshot is at slot + 1.
    EXPECT_EQ(f().undoobjnum[slot + 1], 2) << "the snapshot holds the new line";
}

TEST_F(EngineTest, WhileACopyWaitsForItsBasePointALineStepOnlyPicksThePoint) {
    f().drawline = true;
    f().oriset = true;
    f().copyseg = true;
    f().copysegsel = true;
    // A value the click cannot produce, so an unchanged base point would be noticed.
    f().basepoint = TPoint{3, 4};
    const ClickConditions c = EvaluateClickConditions(f());
    // Both steps match this state, so the result depends on the base-point pick taking the click
    // before a line is made.
    EXPECT_TRUE(c.holds(ClickStep::SecondLinePoint));
    EXPECT_TRUE(c.holds(ClickStep::SetBasePoint));

    click(140, 60);
    EXPECT_EQ(f().objnum, 0);
    EXPECT_EQ(f().basepoint.x, RoundHalfAway(140 * enginetest::MetricScale));
    EXPECT_EQ(f().basepoint.y, RoundHalfAway(60 * enginetest::MetricScale));
    // The marker keeps 140 and 60 unscaled, while the base point is in machine units, 39685 and
    // 17008.
    EXPECT_EQ(f().markers[0], 140.0);
    EXPECT_EQ(f().markers[1], 60.0);
    EXPECT_NE(at(140, 60), background) << "the green marker";
    EXPECT_EQ(f().undoslot, 0);
}

TEST_F(EngineTest, ADrawingAtCapacityRefusesTheNextLineAndOverwritesNothing) {
    f().drawline = true;
    f().objnum = ObjectCapacity - 1;
    click(100, 100);
    click(200, 100);
    ASSERT_EQ(f().objnum, ObjectCapacity) << "the last slot takes the line";
    // A copy, not a reference, so that the comparison after the refused click can detect an
    // overwritten slot.
    const ObjectRecord last = ObjectArray[ObjectCapacity - 1];
    EXPECT_EQ(last.objtype, ObjLine);

    vcltest::seam().QueueBox(IDOK);
    click(200, 200);
    EXPECT_EQ(f().objnum, ObjectCapacity);
    EXPECT_EQ(ObjectArray[ObjectCapacity - 1], last);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text, miveltaattribute.UiTextTable[CapacityWarningSlot]);
    EXPECT_EQ(vcltest::seam().boxes[0].caption, "      Warning !");
    EXPECT_EQ(vcltest::seam().beeps, 1) << "the guard's beep; the step itself matched";

    // A new polyline cannot even start.
    f().oriset = false;
    vcltest::seam().QueueBox(IDOK);
    click(300, 300);
    // A first point makes no object but does write to the slot at objnum, which here would lie
    // past the last one, so it must be refused too.
    EXPECT_FALSE(f().oriset);
    EXPECT_EQ(f().objnum, ObjectCapacity);
    EXPECT_EQ(vcltest::seam().boxes.size(), 2u);
}

} // namespace
