// Scale, protrusion and Redo by real events on the shown main window: Ctrl+S, the factor typed
// with Enter and a window; Ctrl+P with its note, the factor, the focus and the object; F9.
#include "app/Mivelta1.h"

#include "dialogs/Input_parameter.h"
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

namespace {

using enginetest::EngineTest;
using realevents::realClickHere;
using realevents::realMove;
using realevents::showWithStartUp;
using routingtest::addObject;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::lineAt;
using routingtest::mu;

// Drives the main window by key and mouse events, so each test goes through the same command
// routing as a user. The helpers use ASSERT macros, which on failure return only from the helper
// itself; tests therefore wrap the calls in ASSERT_NO_FATAL_FAILURE to stop as well.
class ScaleProtrudeEventsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must exist before any test calls typeFactor, which reads this pointer.
        Application->CreateForm(&Form_InputParameter);
        ASSERT_NO_FATAL_FAILURE(showWithStartUp());
        clearDrawing();
        // Results are added beside the sources, so the tests can count new objects and compare
        // them with the old.
        f().duplicate = true;
        f().snapon = false;
    }

    static void realClick(int x, int y) {
        ASSERT_TRUE(realMove(x, y));
        realClickHere(x, y);
        Application->ProcessMessages();
    }

    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(f().containerWidget(), k, modifiers);
        Application->ProcessMessages();
    }

    // The factor typed into the box and Enter.
    static void typeFactor(const char* percent) {
        TForm_InputParameter* box = Form_InputParameter;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box->widget(), 10000));
        QTest::keyClicks(box->Edit_X1->widget(), percent);
        QTest::keyClick(box->Edit_X1->widget(), Qt::Key_Return);
        // Enter is handled through the event loop, so wait until the box has gone before the next
        // click goes to the drawing.
        ASSERT_TRUE(QTest::qWaitFor([box] { return !box->Visible(); }, 10000));
        Application->ProcessMessages();
    }
};

TEST_F(ScaleProtrudeEventsTest, CtrlSScalesAWindowByTheTypedFactor) {
    addObject(lineAt(100, 100, 150, 100));
    addObject(lineAt(100, 130, 150, 130));
    drawobject.Undo();
    f().Window1->Click();
    ASSERT_TRUE(f().winchk);
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(f().scalesel) << "Ctrl+S is Scale";
    ASSERT_NO_FATAL_FAILURE(typeFactor("200"));
    // The value is kept as the typed percentage, not as the ratio 2.0.
    EXPECT_EQ(f().inputvalue, 200.0);
    // The corners (90, 90) and (170, 140) enclose both lines, which span x 100 to 150 and y 100 to
    // 130.
    ASSERT_NO_FATAL_FAILURE(realClick(90, 90));
    ASSERT_TRUE(f().winoriset);
    ASSERT_NO_FATAL_FAILURE(realClick(170, 140));
    ASSERT_TRUE(QTest::qWaitFor([] { return f().objnum == 4; }, 10000));
    // Scaling is about the drawing origin, so positions double along with lengths: x 100 becomes
    // 200.
    EXPECT_EQ(ObjectArray[2].x1, 2 * mu(100));
    EXPECT_EQ(ObjectArray[3].y2, 2 * mu(130));
    EXPECT_TRUE(f().scalesel) << "the command stays for the next window";
}

TEST_F(ScaleProtrudeEventsTest, CtrlPProtrudesACircleAndF9RingsItInward) {
    addObject(arcAt(300, 250, 50, 0, 360));
    const int32_t radius = ObjectArray[0].radius;
    drawobject.Undo();
    f().Segment1->Click();
    ASSERT_FALSE(f().winchk);
    f().smoothedges = true;
    // The answer has to be queued before the key press, because the note comes up while Ctrl+P is
    // handled.
    vcltest::seam().QueueBox(IDOK); // the note
    key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_FALSE(vcltest::seam().boxes.empty());
    EXPECT_EQ(vcltest::seam().boxes.back().caption, "Hint !");
    ASSERT_TRUE(f().protrusion);
    ASSERT_NO_FATAL_FAILURE(typeFactor("80"));
    ASSERT_NO_FATAL_FAILURE(realClick(300, 250)); // the focus
    ASSERT_TRUE(f().copysegsel);
    // Centre x 300 plus radius 50 gives a point on the circle itself.
    ASSERT_NO_FATAL_FAILURE(realClick(350, 250)); // the circle
    ASSERT_TRUE(QTest::qWaitFor([] { return f().objnum == 2; }, 10000));
    // The focus is the circle's own centre, so the copy shrinks without moving.
    EXPECT_EQ(ObjectArray[1].x3, mu(300));
    EXPECT_EQ(ObjectArray[1].radius, RoundHalfAway(radius * 0.8));
    key(Qt::Key_F9);
    key(Qt::Key_F9);
    ASSERT_EQ(f().objnum, 4);
    // Each F9 takes off another 0.2 of the first radius instead of multiplying by 0.8 again: 0.8,
    // 0.6, 0.4, not 0.64 and 0.512. The tolerance of 1 allows for rounding at each step.
    EXPECT_NEAR(ObjectArray[2].radius, radius * 0.6, 1);
    EXPECT_NEAR(ObjectArray[3].radius, radius * 0.4, 1);
    EXPECT_EQ(ObjectArray[3].x3, mu(300)) << "concentric";
}

} // namespace
