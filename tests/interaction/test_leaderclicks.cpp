// The leaders' clicks: points held in the free record behind the drawing, the measurement's ten
// lines and the reference's identifier, connector and arrowhead appended with one snapshot, the
// refused coincident points, the side click taken where the mouse is, Keep Out, and the free
// records counted before anything is placed.
#include <gtest/gtest.h>

#include "dialogs/Leader.h"
#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using enginetest::EngineTest;
using routingtest::clearDrawing;

const char* const FirstTip = "TIP : 'click to locate FIRST point of LEADER MEASUREMENT'";
const char* const SecondTip = "TIP : 'click to locate SECOND point of LEADER MEASUREMENT'";
const char* const SideTip =
    "TIP : 'click to SELECT on which side to create the LEADER MEASUREMENT'";
const char* const CoincideText =
    "The leader measuremnent could not be created\nbecause the two points you enter "
    "coincide.\nAfter entering the 1st point, click on a\ndifferent location for the 2nd point.";

std::string seg(const ObjectRecord& r) {
    return "(" + std::to_string(r.x1) + "," + std::to_string(r.y1) + ")-(" + std::to_string(r.x2) +
           "," + std::to_string(r.y2) + ")";
}

class LeaderClicks : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Form_Pocket = new TForm_Pocket(nullptr);
        Form_Leader = new TForm_Leader(nullptr);
        clearDrawing();
        f().Segment1->Checked = true;
        f().winchk = false;
        f().keepout = false;
    }

    // Insert Leader on the wizard's page (0 reference, 1 measurement) with its defaults.
    static void arm(int page, bool rectangular = true) {
        Form_Leader->PageControl1->ActivePageIndex = page;
        (rectangular ? Form_Leader->RadioButton1 : Form_Leader->RadioButton2)->Checked = true;
        Form_Leader->Button1->Click();
        ASSERT_TRUE(f().offsetauto);
        ASSERT_EQ(Form_Pocket->offsetautomode, page == 0 ? 8 : 7);
        // The window's own defaults in cm, whatever the unit its edits were read in.
        const double defaults[5] = {1.0, 1.0, 2.0, 1.0, 1.0};
        std::copy(std::begin(defaults), std::end(defaults), Form_Leader->leaderdims);
    }
};

TEST_F(LeaderClicks, AMeasurementInInchesIsTenLinesWithOneSnapshot) {
    f().imperialfunc(&f());
    struct Case {
        const char* what;
        int x1, y1, x2, y2, sx, sy;
        bool below;
    };
    const Case cases[] = {
        {"left to right, side above", 0, 100, 100, 100, 50, 50, false},
        {"right to left, side above", 100, 100, 0, 100, 50, 50, false},
        {"side below", 0, 100, 100, 100, 50, 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearDrawing();
        arm(1);
        EXPECT_EQ(f().StaticText4->Caption(), FirstTip);
        const int32_t slot = f().undoslot;
        click(c.x1, c.y1);
        EXPECT_EQ(f().objnum, 0) << "the point waits behind the drawing";
        EXPECT_EQ(f().StaticText4->Caption(), SecondTip);
        EXPECT_TRUE(f().firstpointplaced);
        EXPECT_FALSE(Form_Leader->leaderstep);
        click(c.x2, c.y2);
        EXPECT_EQ(f().StaticText4->Caption(), SideTip);
        EXPECT_TRUE(Form_Leader->leaderstep);
        EXPECT_NE(f().markers[2], -1.0);
        click(c.sx, c.sy);
        ASSERT_EQ(f().objnum, 10);
        EXPECT_EQ(f().undoslot, slot % 10 + 1) << "one snapshot";
        auto y = [&](int v) { return c.below ? 57600 - v : v; };
        EXPECT_EQ(seg(ObjectArray[0]), seg({0, y(23131), 0, y(17462)}));
        EXPECT_EQ(seg(ObjectArray[4]), seg({5669, y(20296), 8731, y(20296)}));
        EXPECT_EQ(seg(ObjectArray[9]), seg({23131, y(20296), 20069, y(20296)}));
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(ObjectArray[k].objtype, ObjLine);
            EXPECT_DOUBLE_EQ(ObjectArray[k].depth, f().depthofcut);
            EXPECT_DOUBLE_EQ(ObjectArray[k].diameter, f().drilldiameter);
            EXPECT_FALSE(RoutedFlagArray[k]);
        }
        EXPECT_EQ(f().markers[0], -1.0);
        EXPECT_EQ(f().markers[2], -1.0);
        EXPECT_FALSE(f().firstpointplaced);
        EXPECT_FALSE(Form_Leader->leaderstep);
        EXPECT_EQ(f().StaticText4->Caption(), FirstTip);
    }
}

// An undo after the two points are placed brings back a drawing of fewer objects: the leader is
// still built between the two points picked.
TEST_F(LeaderClicks, AnUndoBeforeTheSideClickKeepsThePoints) {
    routingtest::addObject(routingtest::lineAt(10, 10, 50, 10));
    drawobject.Undo();
    routingtest::addObject(routingtest::lineAt(10, 20, 50, 20));
    drawobject.Undo();
    arm(1);
    click(0, 100);
    click(100, 100);
    f().Undo2Click(nullptr);
    ASSERT_EQ(f().objnum, 1);
    click(50, 50);
    ASSERT_EQ(f().objnum, 11);
    EXPECT_TRUE(seam().boxes.empty());
    EXPECT_EQ(seg(ObjectArray[1]), seg({0, 22677, 0, 17008}));
    EXPECT_EQ(seg(ObjectArray[10]), seg({22677, 19842, 19842, 19842}));
}

// Points snapped to objects at the two ends of the machine range: the measured length is longer
// than a coordinate holds, and the extension lines still stand at the two points.
TEST_F(LeaderClicks, AMeasurementAcrossTheWholeRangeStandsAtItsPoints) {
    constexpr int32_t Far = 2100000000;
    ObjectRecord point = EmptyObjectRecord;
    point.objtype = ObjPoint;
    point.x1 = point.x2 = -Far;
    point.y1 = point.y2 = 28346;
    routingtest::addObject(point);
    f().snapon = true;
    f().snapgrid = false;
    f().snappoint = true;
    arm(1);
    click(100, 100);
    ObjectArray[0].x1 = ObjectArray[0].x2 = Far;
    click(200, 100);
    f().snapon = false;
    f().snappoint = false;
    click(150, 50); // the side: above the measured line
    ASSERT_EQ(f().objnum, 11);
    EXPECT_EQ(seg(ObjectArray[1]), seg({-Far, 22677, -Far, 17008}));
    EXPECT_EQ(seg(ObjectArray[6]), seg({Far, 22677, Far, 17008}));
    EXPECT_EQ(seg(ObjectArray[10]), seg({Far - 5669, 19842, 5669, 19842}));
}

// A reference whose identifier would reach past the machine range: a beep, nothing made, and the
// command waits for a new identifier point.
TEST_F(LeaderClicks, AReferencePastTheRangeIsRefused) {
    constexpr int32_t Far = 2100000000;
    ObjectRecord point = EmptyObjectRecord;
    point.objtype = ObjPoint;
    point.x1 = point.x2 = Far;
    point.y1 = point.y2 = 28346;
    routingtest::addObject(point);
    f().snapon = true;
    f().snapgrid = false;
    f().snappoint = true;
    arm(0);
    Form_Leader->leaderdims[2] = 20000.0; // C: the identifier 56.7 million units either side
    click(100, 100);
    f().snapon = false;
    f().snappoint = false;
    click(200, 100);
    const int32_t slot = f().undoslot;
    seam().beeps = 0;
    click(300, 100);
    EXPECT_EQ(f().objnum, 1);
    EXPECT_EQ(seam().beeps, 1);
    EXPECT_EQ(f().undoslot, slot) << "no snapshot";
    EXPECT_FALSE(f().firstpointplaced);
    EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click to locate the point of LEADER REFERENCE'");
}

TEST_F(LeaderClicks, CoincidentPointsAreRefusedAndTheCommandStartsOver) {
    arm(1);
    const int32_t slot = f().undoslot;
    click(200, 200);
    click(200, 200);
    click(250, 150);
    EXPECT_EQ(f().objnum, 0);
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, CoincideText);
    EXPECT_EQ(seam().beeps, 0);
    EXPECT_EQ(f().undoslot, slot) << "no snapshot";
    EXPECT_FALSE(f().firstpointplaced);
    EXPECT_EQ(f().StaticText4->Caption(), FirstTip);
    // The next leader is made as usual.
    click(100, 200);
    click(300, 200);
    click(200, 100);
    EXPECT_EQ(f().objnum, 10);
}

TEST_F(LeaderClicks, TheSideClickIsTakenWhereTheMouseIsUnderGridSnap) {
    f().gridshown = true;
    f().snapon = true;
    f().snapgrid = true;
    arm(1);
    click(103, 96); // node (100, 100)
    click(198, 103); // node (200, 100)
    EXPECT_EQ(ObjectArray[0].x1, 28346);
    EXPECT_EQ(ObjectArray[0].y2, 28346);
    click(150, 103); // its node lies on the measured line: the mouse is below it
    ASSERT_EQ(f().objnum, 10);
    EXPECT_GT(ObjectArray[0].y2, ObjectArray[0].y1) << "the leader is drawn below";
    EXPECT_GT(ObjectArray[0].y1, 28346);
}

TEST_F(LeaderClicks, UnderKeepOutLeadersStayOutOfRouting) {
    f().keepout = true;
    arm(1);
    click(100, 200);
    click(300, 200);
    click(200, 100);
    arm(0);
    click(100, 300);
    click(200, 300);
    click(400, 300);
    ASSERT_EQ(f().objnum, 19);
    for (int k = 0; k < f().objnum; ++k) {
        EXPECT_DOUBLE_EQ(ObjectArray[k].depth, KeepOutDepth) << k;
    }
}

TEST_F(LeaderClicks, AReferenceIsNineObjectsOrSixWithTheCircle) {
    f().imperialfunc(&f());
    for (const bool rectangular : {true, false}) {
        SCOPED_TRACE(rectangular ? "rectangle" : "circle");
        clearDrawing();
        arm(0, rectangular);
        EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click to locate the point of LEADER REFERENCE'");
        const int32_t slot = f().undoslot;
        click(200, 300); // R (57600, 86400)
        EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click to locate ELBOW point of LEADER REFERENCE'");
        click(300, 200); // K (86400, 57600)
        EXPECT_EQ(f().StaticText4->Caption(),
                  "TIP : 'click to LOCATE the ARROW point of LEADER REFERENCE'");
        click(400, 200); // T (115200, 57600)
        ASSERT_EQ(f().objnum, rectangular ? 9 : 6);
        EXPECT_EQ(f().undoslot, slot % 10 + 1) << "one snapshot";
        const int first = rectangular ? 4 : 1;
        EXPECT_EQ(seg(ObjectArray[first]), rectangular ? seg({63269, 86400, 86400, 57600})
                                                       : seg({63269, 86400, 86400, 57600}));
        EXPECT_EQ(seg(ObjectArray[first + 1]), seg({86400, 57600, 109531, 57600}));
        EXPECT_EQ(f().breakobj, first + 1);
        EXPECT_EQ(seg(ObjectArray[first + 2]), seg({109531, 54765, 109531, 60435}));
        EXPECT_EQ(ObjectArray[0].objtype, rectangular ? ObjLine : ObjCircle);
        EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click to locate the point of LEADER REFERENCE'");
        EXPECT_FALSE(f().firstpointplaced);
    }
}

TEST_F(LeaderClicks, TheFreeRecordsAreCountedFirst) {
    // No free record for the pending points: the first point is refused with the warning.
    f().objnum = ObjectCapacity;
    arm(1);
    seam().QueueBox(IDOK);
    click(100, 100);
    EXPECT_FALSE(f().firstpointplaced);
    EXPECT_EQ(seam().beeps, 1);
    // Room for the points but not for the ten lines: nothing appended.
    f().objnum = ObjectCapacity - 9;
    click(100, 100);
    click(200, 100);
    seam().QueueBox(IDOK);
    click(150, 50);
    EXPECT_EQ(f().objnum, ObjectCapacity - 9);
    EXPECT_EQ(seam().beeps, 2);
    f().objnum = 0;
}

} // namespace
