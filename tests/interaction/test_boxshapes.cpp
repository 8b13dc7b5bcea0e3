// The ellipse's and the rectangle's two clicks: the first corner pending behind the drawing, the
// shape's lines in order with one snapshot, the refused boxes, and the capacity counted first.
#include <gtest/gtest.h>

#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#include <string>

namespace {

using enginetest::EngineTest;
using routingtest::clearDrawing;
using routingtest::mu;

class BoxShapeClicks : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Form_Pocket = new TForm_Pocket(nullptr);
        clearDrawing();
    }
    void TearDown() override {
        delete Form_Pocket;
        Form_Pocket = nullptr;
        EngineTest::TearDown();
    }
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

} // namespace
