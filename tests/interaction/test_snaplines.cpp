// Snapped line ends driven as the mouse drives them: snapped polylines share their points exactly,
// a line from an end to a circle's tangent point with its tool and depth, the tangent of a later
// segment from that segment's start, the polyline's last point after an undo, the zero-length
// rule in machine units, the first point on each kind of object, a move whose base and target
// points snap, and a full drawing.
#include "interaction/clicksteps.h"

#include "interaction/snap.h"
#include "model/capacityguard.h"
#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/placementcheck.h"
#include "tests/interaction/routingcheck.h"
#include "tests/interaction/snapfixture.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using routingtest::mu;
using snaptest::arc;
using snaptest::Kind;
using snaptest::line;
using snaptest::SnapTest;

struct Exact {
    long double x, y;
};

// The tangent points of lines from (px, py) to a circle, by the angle between the centre line
// and the radius: first the one at the larger angle.
void tangentsOf(const ObjectRecord& c, long double px, long double py, Exact& a, Exact& b) {
    const long double phi = std::atan2(py - c.y3, px - c.x3);
    const long double alpha = std::acos(c.radius / std::hypot(px - c.x3, py - c.y3));
    a = Exact{c.x3 + c.radius * std::cos(phi + alpha), c.y3 + c.radius * std::sin(phi + alpha)};
    b = Exact{c.x3 + c.radius * std::cos(phi - alpha), c.y3 + c.radius * std::sin(phi - alpha)};
}

void expectNear(const ObjectRecord& r, Exact t) {
    EXPECT_LE(std::fabs(r.x2 - t.x), 1.0L) << r.x2 << " vs " << double(t.x);
    EXPECT_LE(std::fabs(r.y2 - t.y), 1.0L) << r.y2 << " vs " << double(t.y);
}

class SnapLineTest : public SnapTest {
protected:
    void SetUp() override {
        SnapTest::SetUp();
        f().drawline = true;
    }
    static int32_t last() { return f().objnum - 1; }
};

TEST_F(SnapLineTest, ThreeSnappedClicksMakeTwoLinesSharingTheirPointExactly) {
    snapOnly({&TForm_Mivelta::snapendpoint});
    // Guide lines whose ends lie between pixels.
    add(line(30001, 40003, 90007, 40011));
    add(line(90011, 100019, 150005, 100007));
    const int32_t slot = f().undoslot;

    click(106, 141);
    EXPECT_EQ(f().objnum, 2) << "the first point makes no object";
    EXPECT_TRUE(f().oriset);
    EXPECT_EQ(f().polylinepoints, 1);
    EXPECT_EQ(f().StaticText4->Caption(), miveltaattribute.UiTextTable[7]);
    EXPECT_EQ(ObjectArray[2].x1, 30001);
    EXPECT_EQ(ObjectArray[2].y1, 40003);
    const TPoint start = SnappedCanvasPixel(f(), TPoint{30001, 40003});
    EXPECT_EQ(f().firstpoint.x, start.x) << "the band starts at the snapped point";
    EXPECT_EQ(f().firstpoint.y, start.y);

    click(318, 141);
    click(529, 353);
    ASSERT_EQ(f().objnum, 4);
    const ObjectRecord& a = ObjectArray[2];
    const ObjectRecord& b = ObjectArray[3];
    EXPECT_EQ(a.objtype, ObjLine);
    EXPECT_EQ(b.objtype, ObjLine);
    EXPECT_EQ(a.x1, 30001);
    EXPECT_EQ(a.y1, 40003);
    EXPECT_EQ(a.x2, 90007);
    EXPECT_EQ(a.y2, 40011);
    EXPECT_EQ(b.x1, a.x2);
    EXPECT_EQ(b.y1, a.y2);
    EXPECT_EQ(b.x2, 150005);
    EXPECT_EQ(b.y2, 100007);
    EXPECT_EQ(f().polylinepoints, 3);
    EXPECT_TRUE(f().oriset);
    EXPECT_EQ(f().undoslot, slot + 2) << "one snapshot per line";
    // The green marker and the second point name the last snapped point.
    EXPECT_DOUBLE_EQ(f().markers[0], 150005 * unitconv.machtopix);
    EXPECT_DOUBLE_EQ(f().markers[1], 100007 * unitconv.machtopix);
    EXPECT_EQ(vcltest::seam().beeps, 0);
}

// A guide line ending at E = (100, 100), a second one ending at F = (150, 250), and a circle
// about (400, 300) of radius 80 (unzoomed pixels): the second point snaps to the circle's
// tangent point under endpoint and tangent snap.
class TangentLineTest : public SnapLineTest {
protected:
    void SetUp() override {
        SnapLineTest::SetUp();
        snapOnly({&TForm_Mivelta::snapendpoint, &TForm_Mivelta::snaptangent});
        add(routingtest::lineAt(40, 100, 100, 100));
        add(routingtest::lineAt(150, 310, 150, 250));
        circle = add(arc(mu(400), mu(300), mu(80), 0, 360));
    }
    // A click just outside the circle beside tangent point t.
    void clickBeside(Exact t) {
        const ObjectRecord& c = ObjectArray[circle];
        const long double dx = t.x - c.x3;
        const long double dy = t.y - c.y3;
        const long double k = (c.radius + 600.0L) / c.radius;
        click(px(int32_t(c.x3 + dx * k)), px(int32_t(c.y3 + dy * k)));
    }
    int32_t circle = -1;
};

TEST_F(TangentLineTest, ALineFromAnEndToACircleTangentTakesTheToolAndDepth) {
    for (bool keepout : {false, true}) {
        SCOPED_TRACE(keepout ? "keep out" : "cut");
        f().objnum = 3;
        f().oriset = false;
        f().keepout = keepout;
        f().drilldiameter = 0.5;
        f().depthofcut = 0.7;
        click(99, 101); // E
        Exact t1, t2;
        tangentsOf(ObjectArray[circle], mu(100), mu(100), t1, t2);
        clickBeside(t1);
        ASSERT_EQ(f().objnum, 4);
        const ObjectRecord& r = ObjectArray[3];
        EXPECT_EQ(r.objtype, ObjLine);
        EXPECT_EQ(r.x1, mu(100));
        EXPECT_EQ(r.y1, mu(100));
        expectNear(r, t1);
        EXPECT_EQ(r.diameter, 0.5);
        EXPECT_EQ(r.depth, keepout ? -1000000.0 : 0.7);
        EXPECT_EQ(r.tapnumber, 0);
    }
}

TEST_F(TangentLineTest, TheTangentOfALaterSegmentIsTakenFromThatSegmentsStart) {
    click(99, 101);  // E
    click(151, 249); // F
    ASSERT_EQ(f().objnum, 4);
    Exact fromF1, fromF2, fromE1, fromE2;
    tangentsOf(ObjectArray[circle], mu(150), mu(250), fromF1, fromF2);
    tangentsOf(ObjectArray[circle], mu(100), mu(100), fromE1, fromE2);
    ASSERT_GT(std::hypot(fromF1.x - fromE1.x, fromF1.y - fromE1.y), 1000.0L);
    clickBeside(fromF1);
    ASSERT_EQ(f().objnum, 5);
    EXPECT_EQ(ObjectArray[4].x1, mu(150));
    EXPECT_EQ(ObjectArray[4].y1, mu(250));
    expectNear(ObjectArray[4], fromF1);
}

TEST_F(TangentLineTest, AfterAnUndoInMidPolylineTheNextSnappedLineStartsAtTheLastPoint) {
    add(routingtest::lineAt(600, 100, 600, 200)); // G at its end (600, 200)
    click(99, 101);                               // E
    click(151, 249);                              // F
    click(601, 201);                              // G
    ASSERT_EQ(f().objnum, 6);
    f().Undo2Click(nullptr); // takes F-G away; the polyline still ends at G
    ASSERT_EQ(f().objnum, 5);
    ASSERT_TRUE(f().oriset);

    // A tangent from the last point, G, not from the end of the record before (F).
    Exact t1, t2;
    tangentsOf(ObjectArray[circle], mu(600), mu(200), t1, t2);
    clickBeside(t1);
    ASSERT_EQ(f().objnum, 6);
    EXPECT_EQ(ObjectArray[5].x1, mu(600));
    EXPECT_EQ(ObjectArray[5].y1, mu(200));
    expectNear(ObjectArray[5], t1);

    // And a snapped end after another undo: the line starts at the tangent point.
    const TPoint tangentpoint{ObjectArray[5].x2, ObjectArray[5].y2};
    f().Undo2Click(nullptr);
    click(41, 99); // the first guide's other end (40, 100)
    ASSERT_EQ(f().objnum, 6);
    EXPECT_EQ(ObjectArray[5].x1, tangentpoint.x);
    EXPECT_EQ(ObjectArray[5].y1, tangentpoint.y);
    EXPECT_EQ(ObjectArray[5].x2, mu(40));
}

TEST_F(SnapLineTest, TwoSnappedPointsUnderAPixelApartMakeALineAndTheSamePointNone) {
    snapOnly({&TForm_Mivelta::snapendpoint});
    add(line(50000, 50000, 50100, 50000)); // a third of a pixel long
    click(176, 176);
    click(177, 176);
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[1].x1, 50000);
    EXPECT_EQ(ObjectArray[1].x2, 50100);

    // The same end again, also after a scroll has moved it to another pixel: no line.
    click(177, 176);
    scrollTo(40, 30);
    click(177 - 40, 176 - 30);
    EXPECT_EQ(f().objnum, 2);
    EXPECT_EQ(vcltest::seam().beeps, 0);
}

TEST_F(SnapLineTest, TheFirstPointSnapsOnEveryKindOfObjectWithItsTip) {
    snapOnly({&TForm_Mivelta::snapendpoint, &TForm_Mivelta::snappoint});
    struct Case {
        const char* name;
        ObjectRecord object; // the click lies near its first end
        int x, y;
        int tip;
    };
    const Case cases[] = {
        {"point object", routingtest::pointAt(200, 200), 203, 202, 6},
        {"line", line(mu(100), mu(100), mu(300), mu(100)), 104, 98, 7},
        {"arc", arc(mu(300), mu(300), mu(50), 90, 180), 298, 349, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f().objnum = 0;
        f().oriset = false;
        f().StaticText4->Caption = "";
        add(c.object);
        click(c.x, c.y);
        EXPECT_TRUE(f().oriset);
        EXPECT_EQ(f().StaticText4->Caption(), miveltaattribute.UiTextTable[c.tip]);
        EXPECT_EQ(ObjectArray[1].x1, c.object.x1);
        EXPECT_EQ(ObjectArray[1].y1, c.object.y1);
    }

    // A parabola: its end, and the same tip as a circle's.
    f().objnum = 0;
    f().oriset = false;
    const int32_t p = routingtest::addParabola(400, 300, 450, 250, 500, 300);
    click(498, 302);
    EXPECT_TRUE(f().oriset);
    EXPECT_EQ(f().StaticText4->Caption(), miveltaattribute.UiTextTable[8]);
    EXPECT_EQ(ObjectArray[p + 1].x1, mu(500));
    EXPECT_EQ(ObjectArray[p + 1].y1, mu(300));
}

TEST_F(SnapLineTest, AMoveTakesItsSnappedBasePointAndLandsExactlyOnTheSnappedTarget) {
    snapOnly({&TForm_Mivelta::snapendpoint});
    f().drawline = false;
    const ObjectRecord target = line(150001, 30007, 150001, 90011); // Q = (150001, 30007)
    add(target);
    const ObjectRecord moved = line(30001, 120003, 60007, 140011);
    add(moved);
    f().copyseg = true;
    f().duplicate = false;

    click(160, 460); // picks the line to move (a copy is made in place)
    ASSERT_EQ(f().objnum, 3);
    ASSERT_TRUE(f().drawline && f().oriset);
    click(107, 424); // the base point: the moving line's first end
    EXPECT_EQ(f().objnum, 3) << "a base point makes no line";
    EXPECT_EQ(f().transbase.x, 30001);
    EXPECT_EQ(f().transbase.y, 120003);
    EXPECT_DOUBLE_EQ(f().markers[0], 30001 * unitconv.machtopix) << "the green cross";
    EXPECT_DOUBLE_EQ(f().markers[1], 120003 * unitconv.machtopix);
    ASSERT_TRUE(f().pasteseg);

    click(530, 107); // the target: the guide's upper end
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[0], target);
    placementtest::expectMoved(ObjectArray[1], moved, 150001 - 30001, 30007 - 120003);
    EXPECT_EQ(ObjectArray[1].x1, 150001);
    EXPECT_EQ(ObjectArray[1].y1, 30007);
}

TEST_F(SnapTest, AtCapacityASnappedFirstPointAndAPointWarnAndChangeNothing) {
    snapOnly({&TForm_Mivelta::snapendpoint, &TForm_Mivelta::snapmidpoint});
    add(routingtest::lineAt(100, 100, 300, 100));
    for (int32_t k = 1; k < ObjectCapacity; ++k) {
        ObjectArray[k] = EmptyObjectRecord; // empty slots: nothing to pick
    }
    f().objnum = ObjectCapacity;
    const ObjectRecord lastslot = ObjectArray[ObjectCapacity - 1];
    const std::string tip = f().StaticText4->Caption();

    for (Kind command : {&TForm_Mivelta::drawline, &TForm_Mivelta::drawpoint}) {
        f().drawline = command == &TForm_Mivelta::drawline;
        f().drawpoint = command == &TForm_Mivelta::drawpoint;
        vcltest::seam().QueueBox(IDOK);
        click(104, 101);
        EXPECT_EQ(f().objnum, ObjectCapacity);
        EXPECT_FALSE(f().oriset);
        EXPECT_EQ(ObjectArray[ObjectCapacity - 1], lastslot);
    }
    EXPECT_EQ(f().StaticText4->Caption(), tip);
    ASSERT_EQ(vcltest::seam().boxes.size(), 2u);
    for (const auto& box : vcltest::seam().boxes) {
        EXPECT_EQ(box.text, miveltaattribute.UiTextTable[CapacityWarningSlot]);
        EXPECT_EQ(box.caption, "      Warning !");
    }
    EXPECT_EQ(vcltest::seam().beeps, 2) << "the guard's beep each time";
}

} // namespace
