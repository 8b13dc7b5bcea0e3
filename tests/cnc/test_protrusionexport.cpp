// Concentric cutting paths laid out by protrusion and F9, as a machinist clears the inside of a
// round pocket: a circle of radius 6300 units (1.11125 cm) with a 0.3175 cm tool, protruded at 80
// about its centre, then F9 until the rings would collapse. The five circles are routed and
// exported: rs274 accepts the program and every arc is cut at one of the five ring radii.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Input_parameter.h"
#include "interaction/routing.h"
#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/cnc/jobfixture.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

namespace {

using routingtest::mu;

class ProtrusionJob : public jobtest::MillingJobTest {};

} // namespace

TEST_F(ProtrusionJob, RingsByF9AreCutAtAConstantStep) {
    SKIP_WITHOUT_RS274();
    showMainWindow();
    ASSERT_TRUE(unitconv.metric);
    setMillingRates();
    f().snapon = false;
    f().duplicate = true;
    f().drilldiameter = 0.3175;
    f().Segment1->Click();

    const TPoint c{mu(300), mu(250)};
    ObjectRecord circle = EmptyObjectRecord;
    circle.objtype = ObjCircle;
    circle.x3 = c.x;
    circle.y3 = c.y;
    circle.radius = 6300;
    circle.x1 = circle.x2 = c.x + 6300;
    circle.y1 = circle.y2 = c.y;
    circle.angle2 = 1296000;
    add(circle);
    drawobject.Undo();

    f().smoothedges = true;
    seam().QueueBox(IDOK); // the note
    QTest::keyClick(f().containerWidget(), Qt::Key_P, Qt::ControlModifier);
    TForm_InputParameter* box = Form_InputParameter;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box->widget(), 10000));
    QTest::keyClicks(box->Edit_X1->widget(), "80");
    QTest::keyClick(box->Edit_X1->widget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->Visible(); }, 10000));
    ASSERT_NO_FATAL_FAILURE(realClick(300, 250)); // the focus, at the centre
    ASSERT_EQ(f().transbase.x, c.x);
    ASSERT_EQ(f().transbase.y, c.y);
    ASSERT_NO_FATAL_FAILURE(realClick(322, 250)); // on the circle
    ASSERT_EQ(f().objnum, 2);
    for (int press = 0; press < 3; ++press) {
        QTest::keyClick(f().containerWidget(), Qt::Key_F9);
        Application->ProcessMessages();
    }
    const size_t boxes = seam().boxes.size();
    QTest::keyClick(f().containerWidget(), Qt::Key_F9);
    Application->ProcessMessages();
    ASSERT_EQ(seam().boxes.size(), boxes + 1) << "the fourth F9 is refused";
    EXPECT_EQ(seam().boxes.back().text, miveltaattribute.UiTextTable[416]);
    ASSERT_EQ(f().objnum, 5);
    const int32_t radii[] = {6300, 5040, 3780, 2520, 1260};
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(ObjectArray[k].radius, radii[k]) << "ring " << k;
        EXPECT_NEAR(ObjectArray[k].x3, c.x, 1);
        EXPECT_NEAR(ObjectArray[k].y3, c.y, 1);
        ASSERT_TRUE(RoutDrawingObject(f(), k, k, false));
    }
    f().tracecnt = 5;
    ClearRoutTail(f());

    const gcodecheck::Rs274Run run = exportAndRun("rings");
    std::vector<double> cut;
    for (const gcodecheck::Canon* m : feedMoves(run)) {
        if (m->name == "ARC_FEED") {
            cut.push_back(std::hypot(m->num(0) - m->num(2), m->num(1) - m->num(3)));
        }
    }
    ASSERT_FALSE(cut.empty()) << run.output;
    const double expected[] = {11.1125, 8.89, 6.6675, 4.445, 2.2225}; // mm
    for (double r : expected) {
        EXPECT_TRUE(
            std::any_of(cut.begin(), cut.end(), [r](double x) { return std::fabs(x - r) < 0.005; }))
            << "no arc of radius " << r << " mm";
    }
    for (double x : cut) {
        EXPECT_TRUE(std::any_of(std::begin(expected), std::end(expected),
                                [x](double r) { return std::fabs(x - r) < 0.005; }))
            << "an arc of radius " << x << " mm";
    }
}
