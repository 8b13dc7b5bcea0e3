// The rotation preview: the working copies follow the mouse around the centre (the directions of
// the axes and of the centre itself, full circles kept whole, a plain parabola turned into a
// rotated one once, parabola steps taken the short way, a full drawing skipped quietly); and on
// the shown main window with real keys and clicks, Edit > Rotate by mouse and by a typed angle
// and Edit > Mirror, each by object and by window, the preview leaving no pixel of an old pose.
#include "app/Mivelta1.h"

#include "dialogs/Input_parameter.h"
#include "interaction/clicksteps.h"
#include "interaction/transform.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/realevents.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <string>
#include <vector>

namespace {

using enginetest::distanceToSegment;
using enginetest::EngineTest;
using realevents::realClickHere;
using realevents::realMove;
using realevents::showWithStartUp;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::lineAt;
using routingtest::mu;
using routingtest::pointAt;

// Canvas pixel of a machine coordinate at zoom 1, no scroll.
double px(int32_t m) {
    return m / enginetest::MetricScale;
}

class RotatePreviewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clearDrawing();
        f().duplicate = true;
        f().inputrotation = false;
    }

    // Edit > Rotate of the object at (x, y) by mouse, with the centre and reference clicked.
    static void startTurning(int x, int y, int cx, int cy, int rx, int ry) {
        f().rotateseg = true;
        f().winchk = false;
        click(x, y);
        ASSERT_TRUE(f().mirrorsegsel);
        click(cx, cy);
        click(rx, ry);
        ASSERT_TRUE(f().pasteseg);
    }

    // The working copy, the last object.
    static const ObjectRecord& copy() { return ObjectArray[f().objnum - 1]; }
};

TEST_F(RotatePreviewTest, TheCopyFollowsTheDirectionOfTheMouse) {
    const struct {
        const char* name;
        int x, y;       // the mouse, from the centre (300, 250)
        double degrees; // its direction
    } cases[] = {{"right", 80, 0, 0.0},
                 {"below", 0, 80, 90.0},
                 {"above", 0, -80, -90.0},
                 {"left", -80, 0, 180.0},
                 {"on the centre", 0, 0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        addObject(lineAt(320, 260, 380, 290));
        const ObjectRecord source = ObjectArray[0];
        // Reference straight below: the copy turns by the direction less 90.
        startTurning(350, 275, 300, 250, 300, 300);
        EXPECT_EQ(f().rotateprevangle, 90.0);
        move(300 + c.x, 250 + c.y);
        EXPECT_EQ(f().rotateprevangle, c.degrees);
        EXPECT_EQ(f().transpoint.x, mu(300 + c.x));
        // Turned by whole quarter turns about the centre.
        const TPoint centre{mu(300), mu(250)};
        const int quarters = int(std::lround((c.degrees - 90.0) / 90.0));
        auto turnedEnd = [&](int32_t x, int32_t y) {
            int64_t dx = x - centre.x;
            int64_t dy = y - centre.y;
            for (int q = 0; q < (quarters + 4) % 4; ++q) {
                const int64_t t = dx;
                dx = -dy;
                dy = t;
            }
            return TPoint{int32_t(centre.x + dx), int32_t(centre.y + dy)};
        };
        const TPoint a = turnedEnd(source.x1, source.y1);
        const TPoint b = turnedEnd(source.x2, source.y2);
        EXPECT_NEAR(copy().x1, a.x, 1);
        EXPECT_NEAR(copy().y1, a.y, 1);
        EXPECT_NEAR(copy().x2, b.x, 1);
        EXPECT_NEAR(copy().y2, b.y, 1);
        EXPECT_EQ(ObjectArray[0], source) << "the source stays";
        WORD esc = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &esc);
        f().rotateseg = false;
    }
}

TEST_F(RotatePreviewTest, CirclesStayWholeAndParabolasBecomeRotatedOnce) {
    // A full circle: after many moves still whole, its start and end at angle 0 of its centre.
    addObject(arcAt(200, 200, 30, 0, 360));
    const ObjectRecord circle = ObjectArray[0];
    startTurning(230, 200, 300, 300, 400, 300);
    for (int k = 0; k < 24; ++k) {
        const double t = k * 0.61;
        move(300 + int(std::lround(90 * std::cos(t))), 300 + int(std::lround(90 * std::sin(t))));
        ASSERT_EQ(copy().objtype, ObjCircle);
        EXPECT_EQ(copy().x1, copy().x3 + circle.radius);
        EXPECT_EQ(copy().y1, copy().y3);
        EXPECT_EQ(copy().x2, copy().x1);
        EXPECT_EQ(copy().y2, copy().y1);
        EXPECT_EQ(copy().angle1, circle.angle1);
        EXPECT_EQ(copy().angle2, circle.angle2);
        EXPECT_EQ(copy().radius, circle.radius);
    }
    WORD esc = VK_ESCAPE;
    f().EscKeyPressfunc(&f(), &esc);

    // A plain parabola: a rotated parabola from the first move on, framed at its point nearest
    // the machine origin; later moves change only its angle and frame origin.
    clearDrawing();
    addParabola(150, 200, 200, 240, 250, 200);
    const ObjectRecord plain = ObjectArray[0];
    compute.MinimumDistanceToSpline(plain, 0, 0, true);
    const TPoint nearest = f().splinenearest;
    startTurning(200, 240, 300, 300, 400, 300); // reference 0
    // The click's own refresh was the first move: a step of 0.
    ASSERT_EQ(copy().objtype, ObjRotatedSpline);
    EXPECT_EQ(copy().radius, 0);
    const ObjectRecord first = copy();
    EXPECT_EQ(first.x1, plain.x1 - nearest.x);
    EXPECT_EQ(first.y1, plain.y1 - nearest.y);
    EXPECT_EQ(first.angle1, nearest.x);
    EXPECT_EQ(first.angle2, nearest.y);
    move(300, 400); // 90
    EXPECT_EQ(copy().radius, 324000);
    move(200, 300); // 180
    EXPECT_EQ(copy().radius, 648000);
    EXPECT_EQ(copy().x1, first.x1);
    EXPECT_EQ(copy().x3, first.x3);
    EXPECT_EQ(copy().coefa, first.coefa);
    WORD esc2 = VK_ESCAPE;
    f().EscKeyPressfunc(&f(), &esc2);
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

TEST_F(RotatePreviewTest, ParabolaStepsAreTakenTheShortWayRound) {
    addParabola(250, 150, 290, 200, 250, 250, true);
    const int32_t start = ObjectArray[0].radius;
    startTurning(250, 150, 300, 300, 400, 300); // reference 0
    const struct {
        int x, y;
        int32_t total; // the angle added so far, 1/3600 degree
    } steps[] = {
        {300, 400, 324000}, // 90
        {200, 301, 645938}, // 179.43
        {200, 299, 650062}, // -179.43: a step of -358.85 taken as +1.15
        {300, 200, 972000}, // -90: 270 from the start, never folded back
    };
    for (const auto& s : steps) {
        move(s.x, s.y);
        EXPECT_NEAR(copy().radius - start, s.total, 10) << s.x << "," << s.y;
    }
    WORD esc = VK_ESCAPE;
    f().EscKeyPressfunc(&f(), &esc);
}

TEST_F(RotatePreviewTest, AFullDrawingSkipsTheRebuildQuietly) {
    addParabola(150, 200, 200, 240, 250, 200);
    const ObjectRecord plain = ObjectArray[0];
    f().objnum = ObjectCapacity - 2; // the parabola's copy will take the last slot
    ObjectArray[ObjectCapacity - 2] = plain;
    f().objnum = ObjectCapacity - 1;
    // Its copy needs a slot to be rebuilt in: picking it is refused.
    vcltest::seam().QueueBox(IDOK);
    f().rotateseg = true;
    click(200, 240);
    EXPECT_FALSE(f().mirrorsegsel);
    EXPECT_EQ(f().objnum, ObjectCapacity - 1);

    // Taken while there was room, then the drawing filled up behind it: the preview skips.
    f().objnum = ObjectCapacity - 2;
    click(200, 240);
    ASSERT_EQ(f().objnum, ObjectCapacity - 1);
    click(300, 300); // the centre
    ObjectArray[f().objnum] = lineAt(10, 10, 20, 20);
    WindowSelectionArray[f().objnum] = false;
    ++f().objnum; // full
    const size_t boxes = vcltest::seam().boxes.size();
    click(400, 300); // the reference
    ASSERT_TRUE(f().pasteseg);
    move(300, 400);
    EXPECT_EQ(ObjectArray[ObjectCapacity - 2], plain) << "kept its pose";
    EXPECT_EQ(vcltest::seam().boxes.size(), boxes);
}

// ---- real events on the shown main window

class RotateEventsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application->CreateForm(&Form_InputParameter);
        ASSERT_NO_FATAL_FAILURE(showWithStartUp());
        clearDrawing();
        f().duplicate = false;
    }

    static void realClick(int x, int y) {
        ASSERT_TRUE(realMove(x, y));
        realClickHere(x, y);
        Application->ProcessMessages();
    }

    static void key(Qt::Key k) {
        QTest::keyClick(f().containerWidget(), k, Qt::ControlModifier);
        Application->ProcessMessages();
    }

    // Takes the object at (x, y), or the objects of the window around (x, y).
    static void take(bool window, int x, int y) {
        if (window) {
            ASSERT_NO_FATAL_FAILURE(realClick(x - 60, y - 60));
            ASSERT_TRUE(f().winoriset);
            ASSERT_NO_FATAL_FAILURE(realClick(x + 60, y + 60));
        } else {
            ASSERT_NO_FATAL_FAILURE(realClick(x, y));
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return f().mirrorsegsel; }, 10000));
    }

    static void selectWindow(bool window) {
        if (window) {
            f().Window1->Click();
        } else {
            f().Segment1->Click();
        }
        ASSERT_EQ(f().winchk, window);
    }
};

TEST_F(RotateEventsTest, RotateByMouseWithThePreviewFollowing) {
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "object");
        clearDrawing();
        addObject(lineAt(330, 250, 420, 250));
        const ObjectRecord source = ObjectArray[0];
        drawobject.Undo();
        FullRepaintOfWorkArea(f());
        if (f().inputrotation) {
            f().InputRotation1->Click();
        }
        ASSERT_FALSE(f().inputrotation);
        ASSERT_NO_FATAL_FAILURE(selectWindow(window));
        key(Qt::Key_R);
        ASSERT_TRUE(f().rotateseg);
        EXPECT_EQ(f().StaticText4->Caption(), miveltaattribute.UiTextTable[window ? 146 : 147]);
        ASSERT_NO_FATAL_FAILURE(take(window, 375, 250));
        ASSERT_NO_FATAL_FAILURE(realClick(300, 250)); // the centre
        ASSERT_NO_FATAL_FAILURE(realClick(400, 250)); // the reference, straight right
        ASSERT_TRUE(f().pasteseg);

        // The copy at 90 degrees, then at 45: every pixel that changed since the first pose
        // lies on the copy now or on the centre's marker; the source is drawn where it was.
        ASSERT_TRUE(realMove(300, 340));
        const std::vector<TColor> posed = snapshot();
        ASSERT_TRUE(realMove(370, 320));
        const double c = 0.7071067811865476;
        const Difference d = differences(posed, [&](int x, int y) {
            return distanceToSegment(x, y, 300 + 30 * c, 250 + 30 * c, 300 + 120 * c,
                                     250 + 120 * c) < 2.5 ||
                   std::hypot(x - 300, y - 250) < 4 ||
                   distanceToSegment(x, y, 300, 280, 300, 370) < 2.5; // the old pose itself
        });
        EXPECT_TRUE(d.stray.empty()) << "first stray pixel " << d.stray.front();
        for (int y = 282; y <= 368; y += 4) {
            EXPECT_EQ(at(300, y), background) << "old pose at 300," << y;
        }
        EXPECT_NE(at(static_cast<int>(300 + 75 * c), static_cast<int>(250 + 75 * c)), background)
            << "the copy at 45 degrees";
        EXPECT_NE(at(375, 250), background) << "the source";

        ASSERT_NO_FATAL_FAILURE(realClick(300, 330)); // final: 90 degrees
        ASSERT_TRUE(QTest::qWaitFor([] { return !f().mirrorsegsel; }, 10000));
        ASSERT_EQ(f().objnum, 1);
        EXPECT_EQ(ObjectArray[0].x1, mu(300));
        EXPECT_EQ(ObjectArray[0].y1, mu(250) + (source.x1 - mu(300)));
        EXPECT_EQ(ObjectArray[0].y2, mu(250) + (source.x2 - mu(300)));
        EXPECT_TRUE(f().lastoperation[2]);
    }
}

TEST_F(RotateEventsTest, RotateByATypedAngleWithEnterInTheBox) {
    TForm_InputParameter* box = Form_InputParameter;
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "object");
        clearDrawing();
        addObject(pointAt(380, 250));
        drawobject.Undo();
        if (!f().inputrotation) {
            f().InputRotation1->Click();
        }
        ASSERT_NO_FATAL_FAILURE(selectWindow(window));
        key(Qt::Key_R);
        ASSERT_NO_FATAL_FAILURE(take(window, 380, 250));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box->widget(), 10000));
        QTest::keyClicks(box->Edit_X1->widget(), "-90");
        QTest::keyClick(box->Edit_X1->widget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !box->Visible(); }, 10000));
        ASSERT_TRUE(f().inputrotenter);
        ASSERT_NO_FATAL_FAILURE(realClick(300, 250)); // the centre
        ASSERT_TRUE(QTest::qWaitFor([] { return !f().mirrorsegsel; }, 10000));
        ASSERT_EQ(f().objnum, 1);
        EXPECT_EQ(ObjectArray[0].x1, mu(300));
        EXPECT_EQ(ObjectArray[0].y1, mu(250) - (mu(380) - mu(300)));
        EXPECT_EQ(f().inputvalue, -90.0);
    }
}

TEST_F(RotateEventsTest, MirrorAboutAClickedLine) {
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "object");
        clearDrawing();
        addObject(lineAt(200, 250, 260, 280));
        addObject(lineAt(400, 100, 400, 450)); // x = k
        const ObjectRecord source = ObjectArray[0];
        drawobject.Undo();
        ASSERT_NO_FATAL_FAILURE(selectWindow(window));
        key(Qt::Key_M);
        ASSERT_TRUE(f().mirrorseg);
        EXPECT_EQ(f().StaticText4->Caption(), miveltaattribute.UiTextTable[window ? 143 : 144]);
        ASSERT_NO_FATAL_FAILURE(take(window, 230, 265));
        ASSERT_NO_FATAL_FAILURE(realClick(400, 300));
        ASSERT_TRUE(QTest::qWaitFor([] { return !f().mirrorsegsel; }, 10000));
        ASSERT_EQ(f().objnum, 2);
        EXPECT_EQ(ObjectArray[1].x1, 2 * mu(400) - source.x1);
        EXPECT_EQ(ObjectArray[1].y2, source.y2);
        EXPECT_NE(at(int(std::lround(px(ObjectArray[1].x1))) - 2, 251), background);
    }
}

} // namespace
