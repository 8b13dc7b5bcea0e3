// The point command: a free click, the grid node, snapped points on lines, circles and parabolas,
// the tool, depth, keep-out and tap of the moment with one snapshot per point, a point object
// nearest (no step), and a click the machine units cannot hold.
#include "interaction/clicksteps.h"

#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/routingcheck.h"
#include "tests/interaction/snapfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using routingtest::mu;
using snaptest::arc;
using snaptest::line;
using snaptest::SnapTest;

// Fixture for the point command, whose drawpoint flag is set before each test. A click leaves the
// flag set, so one arming serves all the clicks of a test.
class PointTest : public SnapTest {
protected:
    void SetUp() override {
        SnapTest::SetUp();
        f().drawpoint = true;
    }
};

// One pixel is about 283.46 machine units in this view, so pixel (7, 3) lies at about (1984.25,
// 850.39) and is stored as (1984, 850). A point is a record whose two ends coincide, hence the
// same pair in x2 and y2.
TEST_F(PointTest, AFreeClickPlacesOnePointWithTheToolDepthAndTapOfTheMoment) {
    const int32_t slot = f().undoslot;
    click(7, 3);
    ASSERT_EQ(f().objnum, 1);
    // A copy, not a reference: it is compared with the stored record after the second click, to
    // show that changing the settings leaves points already placed alone.
    const ObjectRecord first = ObjectArray[0];
    EXPECT_EQ(first.objtype, ObjPoint);
    EXPECT_EQ(first.x1, 1984);
    EXPECT_EQ(first.y1, 850);
    EXPECT_EQ(first.x2, 1984);
    EXPECT_EQ(first.y2, 850);
    EXPECT_EQ(first.diameter, 0.3175);
    EXPECT_EQ(first.depth, 0.4);
    EXPECT_EQ(first.tapnumber, 0);
    // undoslot is the entry after the newest snapshot, so the one just taken is at undoslot - 1.
    // Its count of 1 shows that it is taken after the point is added, not before.
    EXPECT_EQ(f().undoslot, slot + 1);
    EXPECT_EQ(f().undoobjnum[f().undoslot - 1], 1) << "the snapshot holds the point";

    // Tap 5 and keep-out for the next point only; the first keeps its own.
    f().tap = 5;
    // Keep-out has no field of its own: it is stored as the depth -1000000.0 in place of the
    // ordinary depth.
    f().keepout = true;
    f().drilldiameter = 0.47625;
    click(300, 200);
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[1].tapnumber, 5);
    EXPECT_EQ(ObjectArray[1].depth, -1000000.0);
    EXPECT_EQ(ObjectArray[1].diameter, 0.47625);
    EXPECT_EQ(ObjectArray[0], first);
    EXPECT_EQ(f().undoslot, slot + 2);
    EXPECT_FALSE(f().oriset) << "each click is complete in itself";
    EXPECT_TRUE(f().drawpoint) << "the command stays";
    EXPECT_EQ(vcltest::seam().beeps, 0);
}

// The click is 3 pixels right of and 4 above the node at (100, 100). Both the stored point and
// mousepos must move to the node.
TEST_F(PointTest, UnderGridSnapThePointIsTheGridNode) {
    f().gridshown = true;
    f().snapon = true;
    f().snapgrid = true;
    click(103, 96);
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0].x1, mu(100));
    EXPECT_EQ(ObjectArray[0].y1, mu(100));
    EXPECT_EQ(f().mousepos.x, 100) << "the click's refresh runs at the node";
}

TEST_F(PointTest, ASnappedPointLandsOnTheChosenCandidateOfEachKindOfObject) {
    // The ends are in the parabola's own frame: radius holds the rotation in 1/3600 degree, and
    // angle1 and angle2 hold the shift. The far end (20003, 7) turned by 45 degrees and shifted
    // gives about (114139.3, 64149.2), so the point belongs at (114139, 64149).
    ObjectRecord rotated = EmptyObjectRecord;
    rotated.objtype = ObjRotatedSpline;
    rotated.x1 = 0;
    rotated.y1 = 0;
    rotated.x3 = 10001;
    rotated.y3 = 3333;
    rotated.x2 = 20003;
    rotated.y2 = 7;
    rotated.radius = 45 * 3600;
    rotated.angle1 = 100000;
    rotated.angle2 = 50000;
    const double c45 = std::cos(45.0 * 3.14159265359 / 180.0);
    struct Case {
        const char* name;
        ObjectRecord object;
        std::initializer_list<snaptest::Kind> kinds;
        int x, y;
        TPoint want;
    };
    // The line's middle is (25001.5, 20002.5), which shows the rounding of halves. For the circle
    // both centre and end point are on offer: the click is about 51 pixels from the centre and 110
    // from the end at (360, 300), so the centre wins. The parabola's click is cut to whole pixels
    // and so falls just short of its end.
    const Case cases[] = {
        {"a line's middle, rounded half away from zero",
         line(10001, 20001, 40002, 20004),
         {&TForm_Mivelta::snapmidpoint},
         89,
         72,
         {25002, 20003}},
        {"a circle's centre",
         arc(mu(300), mu(300), mu(60), 0, 360),
         {&TForm_Mivelta::snapcenter, &TForm_Mivelta::snapendpoint},
         250,
         310,
         {mu(300), mu(300)}},
        {"a rotated parabola's far end, rounded",
         rotated,
         {&TForm_Mivelta::snapendpoint},
         int((100000 + 20003 * c45 - 7 * c45) / enginetest::MetricScale),
         int((50000 + 20003 * c45 + 7 * c45) / enginetest::MetricScale),
         {RoundHalfAway(100000 + 20003 * c45 - 7 * c45),
          RoundHalfAway(50000 + 20003 * c45 + 7 * c45)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the count puts the case's object at index 0 and the new point at index 1.
        f().objnum = 0;
        add(c.object);
        snapOnly(c.kinds);
        click(c.x, c.y);
        ASSERT_EQ(f().objnum, 2);
        EXPECT_EQ(ObjectArray[1].objtype, ObjPoint);
        EXPECT_EQ(ObjectArray[1].x1, c.want.x);
        EXPECT_EQ(ObjectArray[1].y1, c.want.y);
        EXPECT_EQ(ObjectArray[1].x2, c.want.x);
        EXPECT_EQ(ObjectArray[1].y2, c.want.y);
    }

    // A parabola's middle point.
    f().objnum = 0;
    const int32_t p = routingtest::addParabola(400, 300, 450, 250, 500, 300);
    snapOnly({&TForm_Mivelta::snapmidpoint});
    click(452, 262);
    ASSERT_EQ(f().objnum, p + 2);
    EXPECT_EQ(ObjectArray[p + 1].x1, ObjectArray[p].x3);
    EXPECT_EQ(ObjectArray[p + 1].y1, ObjectArray[p].y3);
    EXPECT_EQ(vcltest::seam().beeps, 0);
}

// Two outcomes that both add nothing: a click that finds no candidate is consumed silently, while
// one nearest a point object is left unhandled and brings up the hint, even with snappoint on.
TEST_F(PointTest, NoCandidateChangesNothingAndAPointObjectNearestGetsTheHint) {
    add(line(mu(100), mu(100), mu(300), mu(100)));
    snapOnly({&TForm_Mivelta::snapvertex}); // no candidate on a line
    const int32_t slot = f().undoslot;
    click(200, 101);
    EXPECT_EQ(f().objnum, 1);
    EXPECT_EQ(f().undoslot, slot);
    EXPECT_EQ(vcltest::seam().beeps, 0) << "handled: no hint";

    // A point object nearest: no step takes the click.
    add(routingtest::pointAt(400, 400));
    snapOnly({&TForm_Mivelta::snappoint, &TForm_Mivelta::snapendpoint});
    // The hint is a message box, so its answer is queued before the click.
    vcltest::seam().QueueBox(IDOK);
    click(401, 400);
    EXPECT_EQ(f().objnum, 2);
    EXPECT_EQ(vcltest::seam().beeps, 3);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text, miveltaattribute.UiTextTable[537]);
    EXPECT_EQ(vcltest::seam().boxes[0].caption, "Hint !");
}

// With the origin at 1e8 pixels the click lies near 2.8e10 machine units, while a 32-bit
// coordinate ends at about 2.1e9. The refusal is one beep without a box, unlike the hint's three
// beeps.
TEST_F(PointTest, AFreePointBeyondTheMachineRangeBeepsOnceAndMakesNothing) {
    setView(1.0, 1e8, 0.0, 0, 0);
    click(100, 100);
    EXPECT_EQ(f().objnum, 0);
    EXPECT_EQ(vcltest::seam().beeps, 1);
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

} // namespace
