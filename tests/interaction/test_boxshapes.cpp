// The ellipse's and the rectangle's two clicks: the first corner pending behind the drawing, the
// shape's lines in order with one snapshot, the refused boxes, and the capacity counted first.
#include <gtest/gtest.h>

#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using routingtest::clearDrawing;
using routingtest::mu;
using routingtest::PocketFormTest;

class BoxShapeClicks : public PocketFormTest {
protected:
    static void arm(int32_t mode) {
        f().winchk = false;
        f().ellipsenoticeshown = true;
        if (mode == 5) {
            f().EllipseOnClickEvent(nullptr);
        } else {
            f().SquareRectOnClickEvent(nullptr);
        }
    }
};

TEST_F(BoxShapeClicks, TheRectangleComesFromEitherCornerOrder) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "bottom right first" : "top left first");
        clearDrawing();
        arm(6);
        const int32_t slot = f().undoslot;
        click(reversed ? 200 : 100, reversed ? 150 : 100);
        EXPECT_TRUE(f().firstpointplaced);
        EXPECT_EQ(f().objnum, 0);
        EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click to locate SECOND point of SQUARE/RECTANGLE'");
        click(reversed ? 100 : 200, reversed ? 100 : 150);
        ASSERT_EQ(f().objnum, 4);
        const int32_t l = mu(100), t = mu(100), r = mu(200), b = mu(150);
        const int32_t want[4][4] = {{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}};
        for (int k = 0; k < 4; ++k) {
            const ObjectRecord& line = ObjectArray[k];
            EXPECT_EQ(line.objtype, ObjLine);
            EXPECT_EQ(line.x1, want[k][0]);
            EXPECT_EQ(line.y1, want[k][1]);
            EXPECT_EQ(line.x2, want[k][2]);
            EXPECT_EQ(line.y2, want[k][3]);
            EXPECT_DOUBLE_EQ(line.diameter, f().drilldiameter);
            EXPECT_DOUBLE_EQ(line.depth, f().depthofcut);
        }
        EXPECT_EQ(f().undoslot, slot % 10 + 1) << "one snapshot";
        EXPECT_FALSE(f().firstpointplaced);
        EXPECT_EQ(f().markers[0], -1.0);
        EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click to locate FIRST point of SQUARE/RECTANGLE'");
    }
}

TEST_F(BoxShapeClicks, BoxesInLineOrTooSmallAreRefused) {
    struct Case {
        int32_t mode;
        int x2, y2;
        std::string text;
    };
    const std::string ellipse =
        "The ellipse could not be created\nbecause the two points are too close.\nAfter "
        "entering the 1st point, click on a\ndifferent location for the 2nd point.";
    const std::string rectangle =
        "The Square/Rectangle could not be created\nbecause the two points you enter "
        "coincide.\nAfter entering the 1st point, click on a\ndifferent location for the 2nd "
        "point.";
    const Case cases[] = {
        {6, 200, 100, rectangle}, {6, 100, 180, rectangle}, {5, 300, 100, ellipse}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        clearDrawing();
        seam().boxes.clear();
        arm(c.mode);
        const int32_t slot = f().undoslot;
        click(100, 100);
        click(c.x2, c.y2);
        EXPECT_EQ(f().objnum, 0);
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, c.text);
        EXPECT_EQ(seam().beeps, 0);
        EXPECT_EQ(f().undoslot, slot) << "no snapshot";
        EXPECT_FALSE(f().firstpointplaced);
    }
}

TEST_F(BoxShapeClicks, AnEllipsePassingTheCapacityIsRefused) {
    f().objnum = ObjectCapacity - 30;
    arm(5);
    f().parabolastep = 100;
    click(100, 100);
    seam().QueueBox(IDOK);
    click(300, 200); // 200 px = 56693 units: 1134 lines
    EXPECT_EQ(f().objnum, ObjectCapacity - 30);
    EXPECT_EQ(seam().beeps, 1);
    f().objnum = 0;
}

// An undo between the corners can bring back a full drawing: the pending corner behind it is
// gone, so the second click starts the shape over and reads nothing past the drawing.
TEST_F(BoxShapeClicks, AFullDrawingBetweenTheCornersStartsOver) {
    for (const int32_t mode : {5, 6}) {
        SCOPED_TRACE(mode);
        clearDrawing();
        arm(mode);
        click(100, 100);
        ASSERT_TRUE(f().firstpointplaced);
        f().objnum = ObjectCapacity;
        click(300, 200);
        EXPECT_EQ(f().objnum, ObjectCapacity);
        EXPECT_FALSE(f().firstpointplaced);
        EXPECT_EQ(f().StaticText4->Caption(),
                  mode == 5 ? "TIP : 'click to locate FIRST point of ELLIPSE box'"
                            : "TIP : 'click to locate FIRST point of SQUARE/RECTANGLE'");
        f().objnum = 0;
    }
}

// An undo between the corners brings back a drawing of fewer objects: the first corner, still
// marked on the screen, is the corner the shape is made from.
TEST_F(BoxShapeClicks, AnUndoBetweenTheCornersKeepsTheFirstCorner) {
    for (const int32_t mode : {5, 6}) {
        SCOPED_TRACE(mode);
        clearDrawing();
        routingtest::addObject(routingtest::lineAt(10, 10, 50, 10));
        drawobject.Undo();
        routingtest::addObject(routingtest::lineAt(10, 20, 50, 20));
        drawobject.Undo();
        arm(mode);
        click(100, 100);
        f().Undo2Click(nullptr);
        ASSERT_EQ(f().objnum, 1);
        ASSERT_TRUE(f().firstpointplaced);
        click(200, 150);
        ASSERT_GT(f().objnum, 4);
        const ObjectRecord& first = ObjectArray[1];
        const ObjectRecord& last = ObjectArray[f().objnum - 1];
        const int32_t ym =
            mode == 5 ? mu(100) + int32_t(std::lround((mu(150) - mu(100)) / 2.0)) : mu(100);
        EXPECT_EQ(first.x1, mu(100));
        EXPECT_EQ(first.y1, ym);
        EXPECT_EQ(last.x2, mu(100));
        EXPECT_EQ(last.y2, ym);
        for (int32_t k = 1; k < f().objnum; ++k) {
            EXPECT_TRUE(ObjectArray[k].x1 >= mu(100) && ObjectArray[k].y1 >= mu(100)) << k;
        }
    }
}

// With object snap on, each corner is the nearest object's point however far the click is: the
// only object, a point, is moved between the clicks, so the boxes are exact to the unit. The
// ellipse needs more than 10 units each way.
TEST_F(BoxShapeClicks, SnappedCornersGiveBoxesExactToTheUnit) {
    struct Case {
        int32_t mode;
        int32_t dx, dy;
        bool made;
    };
    const Case cases[] = {{5, 11, 11, true},  {5, 10, 11, false}, {5, 11, 10, false},
                          {5, -11, -40, true}, {6, 1, 1, true},    {6, 0, 7, false}};
    const TPoint p{mu(100) + 7, mu(100) - 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + ": " + std::to_string(c.dx) + " x " +
                     std::to_string(c.dy));
        clearDrawing();
        seam().boxes.clear();
        ObjectRecord point = EmptyObjectRecord;
        point.objtype = ObjPoint;
        point.x1 = point.x2 = p.x;
        point.y1 = point.y2 = p.y;
        routingtest::addObject(point);
        f().snapon = true;
        f().snapgrid = false;
        f().snappoint = true;
        arm(c.mode);
        f().parabolastep = 4;
        click(101, 99);
        ASSERT_TRUE(f().firstpointplaced);
        EXPECT_EQ(ObjectArray[1].x1, p.x);
        EXPECT_EQ(ObjectArray[1].y1, p.y);
        const TPoint q{p.x + c.dx, p.y + c.dy};
        ObjectArray[0].x1 = ObjectArray[0].x2 = q.x;
        ObjectArray[0].y1 = ObjectArray[0].y2 = q.y;
        if (!c.made) {
            seam().QueueBox(IDOK);
        }
        click(400, 300); // far from the point
        f().snapon = false;
        f().snappoint = false;
        if (!c.made) {
            EXPECT_EQ(f().objnum, 1);
            EXPECT_EQ(seam().boxes.size(), 1u);
            continue;
        }
        const int32_t l = std::min(p.x, q.x), r = std::max(p.x, q.x);
        const int32_t t = std::min(p.y, q.y), b = std::max(p.y, q.y);
        if (c.mode == 6) {
            ASSERT_EQ(f().objnum, 5);
            EXPECT_EQ(ObjectArray[1].x1, l);
            EXPECT_EQ(ObjectArray[1].y1, t);
            EXPECT_EQ(ObjectArray[3].x1, r);
            EXPECT_EQ(ObjectArray[3].y1, b);
            continue;
        }
        // Stepped along x by 4 units: each half from its side's middle point to the other.
        const int32_t ym = t + int32_t(std::lround((b - t) / 2.0));
        ASSERT_GT(f().objnum, 3);
        EXPECT_EQ(ObjectArray[1].x1, l);
        EXPECT_EQ(ObjectArray[1].y1, ym);
        EXPECT_EQ(ObjectArray[f().objnum - 1].x2, l);
        EXPECT_EQ(ObjectArray[f().objnum - 1].y2, ym);
        for (int32_t k = 1; k < f().objnum; ++k) {
            EXPECT_TRUE(ObjectArray[k].x1 >= l && ObjectArray[k].x1 <= r) << k;
            EXPECT_TRUE(ObjectArray[k].y1 >= t && ObjectArray[k].y1 <= b) << k;
        }
    }
}

TEST_F(BoxShapeClicks, UnderGridSnapTheCornersAreGridNodes) {
    f().gridshown = true;
    f().snapon = true;
    f().snapgrid = true;
    arm(6);
    click(103, 96);
    click(137, 124);
    f().snapon = false;
    f().snapgrid = false;
    ASSERT_EQ(f().objnum, 4);
    EXPECT_EQ(ObjectArray[0].x1, mu(100));
    EXPECT_EQ(ObjectArray[0].y1, mu(100));
    EXPECT_EQ(ObjectArray[1].x2, mu(140));
    EXPECT_EQ(ObjectArray[1].y2, mu(120));
}

} // namespace

// The unit switched between the corners changes the screen scale, not the corner placed: the
// rectangle's first corner stays on the drawing point first clicked, the second is read at the
// new scale. Both directions, in a zoomed and scrolled view.
TEST_F(BoxShapeClicks, AUnitSwitchBetweenTheCornersKeepsTheFirstCorner) {
    struct Case {
        bool toimperial;
        double firstscale, secondscale; // units per unzoomed pixel before and after the switch
    };
    const Case cases[] = {{true, enginetest::MetricScale, 288.0},
                          {false, 288.0, enginetest::MetricScale}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toimperial ? "metric to imperial" : "imperial to metric");
        if (c.toimperial) {
            f().UnitMetricClickEvent(nullptr);
        } else {
            f().UnitImperialClickEvent(nullptr);
        }
        clearDrawing();
        setView(2.0, 0.0, 0.0, 100, 60);
        arm(6);
        click(300, 260); // unzoomed pixel (200, 160)
        ASSERT_TRUE(f().firstpointplaced);
        if (c.toimperial) {
            f().UnitImperialClickEvent(nullptr);
        } else {
            f().UnitMetricClickEvent(nullptr);
        }
        ASSERT_TRUE(f().firstpointplaced);
        click(500, 360); // unzoomed pixel (300, 210)
        ASSERT_EQ(f().objnum, 4);
        const int32_t l = RoundHalfAway(200 * c.firstscale), t = RoundHalfAway(160 * c.firstscale);
        const int32_t r = RoundHalfAway(300 * c.secondscale),
                      b = RoundHalfAway(210 * c.secondscale);
        const int32_t want[4][4] = {{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}};
        for (int k = 0; k < 4; ++k) {
            const ObjectRecord& line = ObjectArray[k];
            EXPECT_EQ(line.x1, want[k][0]) << k;
            EXPECT_EQ(line.y1, want[k][1]) << k;
            EXPECT_EQ(line.x2, want[k][2]) << k;
            EXPECT_EQ(line.y2, want[k][3]) << k;
        }
        EXPECT_EQ(f().markers[0], -1.0) << "the corner's marker is taken off";
    }
    f().UnitMetricClickEvent(nullptr);
    setView(1.0, 0.0, 0.0, 0, 0);
}
