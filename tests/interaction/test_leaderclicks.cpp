// The leaders' clicks: points held in the free record behind the drawing, the measurement's ten
// lines and the reference's identifier, connector and arrowhead appended with one snapshot, the
// refused coincident points, the side click taken where the mouse is, Keep Out, the free records
// counted before anything is placed, and a seeded sweep of both kinds in both units and far views.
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
#include <cmath>
#include <iterator>
#include <random>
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

// The identifier is chosen again in the wizard and the wizard left by Exit: the reference armed
// with a rectangle of C = 0 (or a C too small for a circle) is built with the circle now chosen.
// A circle whose radius rounds to no machine unit stops Machine > Export once routed and makes the
// exported DXF unreadable: nothing is made, as for a reference past the range; with the
// rectangle chosen back the same dimensions give the rectangle of lines.
TEST_F(LeaderClicks, ACircleWithoutARadiusChosenAfterInsertIsNotMade) {
    for (const double c : {0.0, 0.0001}) { // 0 and 0.28 units of radius
        SCOPED_TRACE(c);
        clearDrawing();
        arm(0, true);
        Form_Leader->leaderdims[2] = c;
        Form_Leader->RadioButton2->Checked = true;
        click(100, 100);
        click(200, 100);
        const int32_t slot = f().undoslot;
        seam().beeps = 0;
        click(300, 100);
        EXPECT_EQ(f().objnum, 0) << "no circle of no radius";
        EXPECT_EQ(seam().beeps, 1);
        EXPECT_EQ(f().undoslot, slot) << "no snapshot";
        EXPECT_FALSE(f().firstpointplaced);
        EXPECT_EQ(f().StaticText4->Caption(),
                  "TIP : 'click to locate the point of LEADER REFERENCE'");
        Form_Leader->RadioButton1->Checked = true;
        click(100, 100);
        click(200, 100);
        click(300, 100);
        EXPECT_EQ(f().objnum, 9) << "the rectangle's four lines, connector and arrow";
        EXPECT_EQ(ObjectArray[0].objtype, ObjLine);
    }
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

// Seeded leaders in both units, at zooms and view origins reaching the ends of the machine
// range, with every dimension from 0 to 10000 of the unit shown: each side click either builds
// the leader as drawn geometry that stands where the points were picked, with one snapshot that
// one undo takes away, or (a leader reaching past the range) beeps and makes nothing.
TEST_F(LeaderClicks, SeededLeadersStandWherePickedInBothUnitsAndFarViews) {
    std::mt19937 rng(76);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto dist = [](double ax, double ay, double bx, double by) {
        return std::hypot(ax - bx, ay - by);
    };
    int built = 0, refused = 0;
    for (int run = 0; run < 600; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const bool metric = pick(2) == 0;
        metric ? f().metricfunc(&f()) : f().imperialfunc(&f());
        clearDrawing();
        const int kind = pick(3); // 0 measurement, 1 rectangle, 2 circle
        arm(kind == 0 ? 1 : 0, kind != 2);
        const double cmPerShown = metric ? 1.0 : 2.54;
        double dims[5];
        for (double& d : dims) {
            const double shown[] = {0.0, 0.001, 1.0, uniform(0.0, 50.0), 10000.0};
            d = shown[pick(5)] * cmPerShown;
        }
        if (kind == 2 && dims[2] * unitconv.unitspercm / 2.0 < 1.0) {
            dims[2] = cmPerShown; // the wizard refuses a circle without a radius
        }
        std::copy(std::begin(dims), std::end(dims), Form_Leader->leaderdims);
        const double zooms[] = {0.125, 1.0, 16.0};
        const double zoom = zooms[pick(3)];
        const double reach = 2.1e9 * unitconv.machtopix; // view pixels to near the range's end
        // At the origin, anywhere, or with the clicks just inside an end of the range.
        auto origin = [&](int span) {
            const int where = pick(4);
            const double edge = 2147483000.0 * unitconv.machtopix - span / zoom;
            return where == 0   ? 0.0
                   : where == 3 ? (pick(2) ? edge : -edge - span / zoom)
                                : uniform(-reach, reach);
        };
        const double ox = origin(740), oy = origin(540);
        setView(zoom, ox, oy, 0, 0);
        int px[3], py[3];
        for (int k = 0; k < 3; ++k) {
            px[k] = pick(700) + 20;
            py[k] = pick(500) + 20;
        }
        click(px[0], py[0]);
        click(px[1], py[1]);
        ASSERT_TRUE(Form_Leader->leaderstep);
        const ObjectRecord pending = ObjectArray[f().objnum];
        const int32_t slot = f().undoslot;
        seam().beeps = 0;
        seam().boxes.clear();
        click(px[2], py[2]);
        const double u = unitconv.unitspercm;
        const double a = dims[0] * u, b = dims[1] * u, c = dims[2] * u, d = dims[3] * u,
                     e = dims[4] * u;
        // The side click unrounded, in machine units.
        const double cx = ((px[2] + 0.0) / zoom + ox) * unitconv.pixtomach;
        const double cy = ((py[2] + 0.0) / zoom + oy) * unitconv.pixtomach;
        const double far = 2147483647.0;
        if (seam().beeps == 1) {
            ASSERT_EQ(f().objnum, 0) << "nothing made";
            EXPECT_EQ(f().undoslot, slot);
            // Only a leader that would reach past the range is refused.
            const double span =
                kind == 0 ? e + d + std::max(a, b) : std::max(c / 2.0, d / 2.0) + a + b;
            const double mx =
                std::max({std::fabs(double(pending.x1)), std::fabs(double(pending.x2)),
                          std::fabs(double(pending.y1)), std::fabs(double(pending.y2)),
                          std::fabs(cx), std::fabs(cy)});
            EXPECT_GT(mx + span, far - 2.0) << "refused though within range";
            ++refused;
            continue;
        }
        if (!seam().boxes.empty()) {
            ASSERT_EQ(kind, 0);
            EXPECT_EQ(seam().boxes[0].text, CoincideText);
            EXPECT_LE(std::llabs(int64_t(pending.x2) - pending.x1), 10);
            EXPECT_LE(std::llabs(int64_t(pending.y2) - pending.y1), 10);
            EXPECT_EQ(f().objnum, 0);
            continue;
        }
        ASSERT_GT(f().objnum, 0);
        EXPECT_EQ(f().undoslot, slot % 10 + 1) << "one snapshot";
        ++built;
        if (kind == 0) {
            ASSERT_EQ(f().objnum, 10);
            const double x1 = pending.x1, y1 = pending.y1, x2 = pending.x2, y2 = pending.y2;
            const bool swap = x1 > x2;
            const double pxm = swap ? x2 : x1, pym = swap ? y2 : y1, qx = swap ? x1 : x2,
                         qy = swap ? y1 : y2;
            const ObjectRecord& ep = ObjectArray[0];
            const ObjectRecord& eq = ObjectArray[5];
            // The extension lines start the clearance away from their points and are D long.
            EXPECT_NEAR(dist(ep.x1, ep.y1, pxm, pym), std::round(e), 2.0);
            EXPECT_NEAR(dist(eq.x1, eq.y1, qx, qy), std::round(e), 2.0);
            EXPECT_NEAR(dist(ep.x1, ep.y1, ep.x2, ep.y2), std::round(d), 2.0);
            EXPECT_NEAR(dist(eq.x1, eq.y1, eq.x2, eq.y2), std::round(d), 2.0);
            // Both stand across the measured line, on the side clicked.
            const double lx = qx - pxm, ly = qy - pym, len = std::hypot(lx, ly);
            auto across = [&](double x, double y) {
                return (lx * (y - pym) - ly * (x - pxm)) / len;
            };
            if (e + d > 4.0) {
                EXPECT_NEAR(std::fabs(across(ep.x2, ep.y2)), std::round(e) + std::round(d), 3.0);
                EXPECT_NEAR(std::fabs(across(eq.x2, eq.y2)), std::round(e) + std::round(d), 3.0);
                const double side = across(cx, cy);
                if (std::fabs(side) > 2.0) {
                    EXPECT_EQ(across(ep.x2, ep.y2) > 0, side > 0) << "the side clicked";
                    EXPECT_EQ(across(eq.x2, eq.y2) > 0, side > 0) << "the side clicked";
                }
            }
            // Each arrow's point lies on its extension line's middle.
            const ObjectRecord& tipp = ObjectArray[1];
            const ObjectRecord& tipq = ObjectArray[6];
            EXPECT_NEAR(
                dist(tipp.x2, tipp.y2, (ep.x1 + double(ep.x2)) / 2, (ep.y1 + double(ep.y2)) / 2),
                0.0, 2.5);
            EXPECT_NEAR(
                dist(tipq.x2, tipq.y2, (eq.x1 + double(eq.x2)) / 2, (eq.y1 + double(eq.y2)) / 2),
                0.0, 2.5);
        } else {
            const double rx = pending.x1, ry = pending.y1, kx = pending.x2, ky = pending.y2;
            const int identifier = kind == 1 ? 4 : 1;
            const int32_t n = f().objnum;
            ASSERT_GE(n, identifier + 1);
            // The leader line starts at the elbow; with an arrowhead its sides meet at the point.
            const int leader = f().breakobj;
            ASSERT_TRUE(leader == identifier || leader == identifier + 1);
            const ObjectRecord& line = ObjectArray[leader];
            EXPECT_EQ(line.x1, pending.x2);
            EXPECT_EQ(line.y1, pending.y2);
            const double tx = ObjectArray[n - 1].x2, ty = ObjectArray[n - 1].y2;
            if (n == leader + 4) {
                EXPECT_EQ(ObjectArray[n - 2].x2, ObjectArray[n - 1].x2);
                EXPECT_EQ(ObjectArray[n - 2].y2, ObjectArray[n - 1].y2);
                EXPECT_NEAR(dist(line.x2, line.y2, tx, ty), std::round(a), 1.5)
                    << "the arrow's length";
                const ObjectRecord& base = ObjectArray[leader + 1];
                EXPECT_NEAR(dist(base.x1, base.y1, base.x2, base.y2), b, 2.5) << "the arrow's base";
                EXPECT_NEAR(dist((base.x1 + double(base.x2)) / 2, (base.y1 + double(base.y2)) / 2,
                                 line.x2, line.y2),
                            0.0, 1.5);
                EXPECT_GE(dist(kx, ky, tx, ty), std::round(a) - 0.5);
            } else {
                ASSERT_EQ(n, leader + 1);
                EXPECT_LT(dist(kx, ky, line.x2, line.y2), std::round(a) + 0.5) << "no arrowhead";
            }
            // A connector leaves the identifier's outline for the elbow.
            if (leader == identifier + 1) {
                const ObjectRecord& con = ObjectArray[identifier];
                EXPECT_EQ(con.x2, pending.x2);
                EXPECT_EQ(con.y2, pending.y2);
                const double ch = std::round(c / 2.0);
                if (kind == 2) {
                    EXPECT_NEAR(dist(con.x1, con.y1, rx, ry), ch, 0.5);
                } else {
                    const double dh = std::round(d / 2.0);
                    const bool onside = std::fabs(std::fabs(con.x1 - rx) - ch) < 0.5 ||
                                        std::fabs(std::fabs(con.y1 - ry) - dh) < 0.5;
                    EXPECT_TRUE(onside);
                }
            }
            if (kind == 2) {
                EXPECT_EQ(ObjectArray[0].objtype, ObjCircle);
                EXPECT_EQ(ObjectArray[0].x3, pending.x1);
                EXPECT_EQ(ObjectArray[0].radius, int32_t(std::round(c / 2.0)));
            }
        }
        for (int32_t k = 0; k < f().objnum; ++k) {
            EXPECT_DOUBLE_EQ(ObjectArray[k].depth, f().depthofcut);
        }
        f().Undo2Click(nullptr);
        EXPECT_EQ(f().objnum, 0) << "one undo takes the whole leader";
    }
    EXPECT_GT(built, 300) << refused;
    EXPECT_GT(refused, 5);
}

} // namespace
