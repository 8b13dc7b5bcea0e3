// The two scroll bars and the mouse wheel: the range set from the bar's length (never below 0),
// a position that stays doing nothing at all, the drawing redrawn at the new offsets with the
// markers and the running command's bands on their points, the wheel's notch and its clamps, a
// snapped click after the wheel with the mouse resting; and real clicks on both bars and real
// wheel events on the shown window.
#include "tests/commands/viewfixture.h"

#include "tests/commands/allwindowsfixture.h"
#include "tests/support/scrollbarpart.h"
#include "vcl/stdctrls.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using viewtest::mu;
using viewtest::ViewTest;

void horizontalTo(int position) {
    Form_Mivelta->ScrollBar1->Position = position;
    int pos = position;
    Form_Mivelta->HoriScroll(Form_Mivelta->ScrollBar1, scPosition, pos);
}

void verticalTo(int position) {
    Form_Mivelta->ScrollBar2->Position = position;
    int pos = position;
    Form_Mivelta->VertScroll(Form_Mivelta->ScrollBar2, scPosition, pos);
}

void wheelDown() {
    bool handled = false;
    Form_Mivelta->MseWheelDown(Form_Mivelta, TShiftState(), TPoint{300, 300}, handled);
}

void wheelUp() {
    bool handled = false;
    Form_Mivelta->MseWheelUp(Form_Mivelta, TShiftState(), TPoint{300, 300}, handled);
}

TEST_F(ViewTest, EachScrollSetsItsBarsRangeFromTheBarsLength) {
    f().ScrollBar1->Max = 5;
    horizontalTo(0);
    EXPECT_EQ(f().ScrollBar1->Max(), 794 - 48);
    f().ScrollBar2->Max = 5;
    verticalTo(0);
    EXPECT_EQ(f().ScrollBar2->Max(), 584 - 48);
    horizontalTo(746);
    EXPECT_EQ(f().scrollx, 746) << "the far end of a 794-pixel bar";
    horizontalTo(900);
    EXPECT_EQ(f().scrollx, 746);
}

TEST_F(ViewTest, AScrollThatLeavesThePositionDoesNothing) {
    f().markers[0] = 100.0;
    f().markers[1] = 100.0;
    horizontalTo(0);
    verticalTo(0);
    canvas()->Pixels[300][200] = clBlue; // a repaint would take it away
    canvas()->Pixels[100][100] = clBlue; // the marker's centre, drawn again would be green
    f().scrolldelay = false;
    horizontalTo(0);
    verticalTo(0);
    wheelUp();
    EXPECT_EQ(at(300, 200), clBlue);
    EXPECT_EQ(at(100, 100), clBlue);
    EXPECT_FALSE(f().scrolldelay);
}

TEST_F(ViewTest, ScrollingRedrawsTheDrawingWithTheMarkersOnTheirPoints) {
    addMixedDrawing();
    f().markers[0] = 120.0;
    f().markers[1] = 70.0;
    f().markers[2] = 420.0;
    f().markers[3] = 120.0;
    f().Grid1->Click();
    setView(2.0, 0.0, 0.0, 0, 0);
    f().x151->Click(); // zoom 4
    move(600, 400);
    expectFullRepaint("before");

    for (const auto& [x, y] : {std::pair{60, 0}, std::pair{60, 45}, std::pair{10, 45},
                               std::pair{10, 0}, std::pair{0, 0}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        horizontalTo(x);
        verticalTo(y);
        EXPECT_EQ(f().scrollx, x);
        EXPECT_EQ(f().scrolly, y);
        EXPECT_EQ(f().scrollxprev, x);
        EXPECT_EQ(f().scrollyprev, y);
        // Marker 1 at view (120, 70): canvas (480, 280) less the offsets at zoom 4.
        EXPECT_EQ(at(480 - x, 280 - y), clGreen);
        expectFullRepaint("scrolled");
        f().TimerEventfunc(&f());
        EXPECT_FALSE(f().scrolldelay) << "the next tick ends the scroll";
    }
}

TEST_F(ViewTest, ScrollingKeepsALineBandAndAZoomWindowOnTheirPoints) {
    addLine(100, 100, 300, 100);
    f().drawline = true;
    click(150, 200);
    move(400, 300);
    horizontalTo(30);
    verticalTo(20);
    // The band starts on the point clicked, now 30 left and 20 up, and ends at the mouse.
    EXPECT_EQ(f().firstpoint.x + f().scrollxfirst - f().scrollx, 120);
    EXPECT_EQ(at(120, 180), f().pencolorfunc(&f(), clRed, false));
    expectFullRepaint("line band");
    click(500, 300);
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[1].x1, viewtest::mu(150)) << "the line starts where it was placed";

    WORD esc = VK_ESCAPE;
    f().EscKeyPressfunc(&f(), &esc);
    f().drawline = false;
    f().Window2->Click();
    click(200, 150);
    move(350, 250);
    horizontalTo(0);
    expectFullRepaint("zoom window");
    click(350, 250);
    // The window's first corner stayed on its drawing point: view x 200 + 30.
    EXPECT_EQ(f().originx, 230.0);
}

// A square from (50, 50) to (150, 150) view pixels, Select > Window and Automatic Offset, the
// focus clicked 8 pixels outside one side, a scroll of 20 pixels towards the square, then the
// window around it: the offsets go round the outside, on the side of the focus.
TEST_F(ViewTest, AnOffsetWindowKeepsTheSideOfItsFocusThroughAScroll) {
    struct Case {
        const char* name;
        TPoint focus;
        std::function<void()> scroll;
    };
    const Case cases[] = {
        {"horizontal bar", {42, 100}, [] { horizontalTo(20); }},
        {"vertical bar", {100, 42}, [] { verticalTo(20); }},
        {"wheel", {100, 42}, [] {
             f().wheelincrement = 20;
             wheelDown();
         }},
    };
    const int32_t lo = viewtest::mu(50);
    const int32_t hi = viewtest::mu(150);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        horizontalTo(0);
        verticalTo(0);
        f().objnum = 0;
        addLine(50, 50, 150, 50);
        addLine(150, 50, 150, 150);
        addLine(150, 150, 50, 150);
        addLine(50, 150, 50, 50);
        drawobject.Undo();
        f().winchk = true;
        f().AutoContOffsetClick(nullptr);
        click(c.focus.x, c.focus.y);
        ASSERT_TRUE(f().copysegsel) << "the focus is taken";
        c.scroll();
        ASSERT_EQ(f().scrollx + f().scrolly, 20);
        click(30 - f().scrollx, 30 - f().scrolly);
        click(170 - f().scrollx, 170 - f().scrolly);

        ASSERT_EQ(f().objnum, 8) << "one offset for each side";
        for (int32_t i = 4; i < 8; ++i) {
            const ObjectRecord& o = ObjectArray[i];
            const bool outside = std::min({o.x1, o.x2, o.y1, o.y2}) < lo ||
                                 std::max({o.x1, o.x2, o.y1, o.y2}) > hi;
            EXPECT_TRUE(outside) << "offset " << i << " lies inside the square";
        }
    }
}

TEST_F(ViewTest, TheWheelMovesANotchAndStopsAtBothEnds) {
    f().wheelincrement = 25;
    verticalTo(0);
    wheelDown();
    EXPECT_EQ(f().scrolly, 25);
    EXPECT_EQ(f().ScrollBar2->Position(), 25);
    wheelDown();
    wheelUp();
    EXPECT_EQ(f().scrolly, 25);
    wheelUp();
    wheelUp();
    EXPECT_EQ(f().scrolly, 0);
    EXPECT_EQ(f().scrollx, 0) << "the wheel never scrolls across";

    verticalTo(530);
    wheelDown();
    EXPECT_EQ(f().scrolly, 536);
    canvas()->Pixels[300][200] = clBlue;
    f().scrolldelay = false;
    wheelDown();
    EXPECT_EQ(f().scrolly, 536);
    EXPECT_EQ(at(300, 200), clBlue) << "no repaint at the end of the range";
    EXPECT_FALSE(f().scrolldelay);
}

TEST_F(ViewTest, ABarShorterThanTheMarginKeepsARangeOfZero) {
    // Bars of 44 and 30 pixels, as a window squeezed that small has them.
    f().ScrollBar2->Align = alNone;
    f().ScrollBar2->Height = 44;
    f().ScrollBar1->Align = alNone;
    f().ScrollBar1->Width = 30;
    f().ScrollBar2->Position = 0;
    wheelDown();
    EXPECT_EQ(f().ScrollBar2->Max(), 0);
    EXPECT_EQ(f().scrolly, 0) << "a negative maximum is no position";
    wheelUp();
    EXPECT_EQ(f().scrolly, 0);
    horizontalTo(10);
    EXPECT_EQ(f().ScrollBar1->Max(), 0);
    EXPECT_EQ(f().scrollx, 0);
}

TEST_F(ViewTest, AHugeWheelIncrementStillStopsAtTheEnds) {
    f().wheelincrement = 2147483647;
    verticalTo(10);
    wheelDown();
    EXPECT_EQ(f().scrolly, 536);
    wheelUp();
    EXPECT_EQ(f().scrolly, 0);
}

// ---- a click after the wheel, the mouse resting

// The wheel moves the drawing under a resting mouse and no mouse move follows. A line's second
// point is then clicked where the mouse rests: under grid snap it is the grid node nearest to the
// drawing point now under the cursor (one notch of 10 pixels is not a whole number of steps in
// these views, so the node found before the wheel, moved with it, lies off the grid).
TEST_F(ViewTest, AGridSnappedClickAfterTheWheelTakesTheNodeUnderTheRestingCursor) {
    struct Case {
        const char* name;
        bool imperial;
        double zoom;
        double originx, originy; // unzoomed pixels, whole steps
        int32_t step;
        int down, up; // notches of 10 pixels, the mouse resting through them
        TPoint cursor;
    };
    const Case cases[] = {
        {"zoom 1, 1.25 cm step, down", false, 1.0, 0.0, 0.0, 25, 1, 0, {410, 290}},
        {"zoom 2, down then up", false, 2.0, 100.0, 60.0, 10, 2, 1, {333, 257}},
        {"zoomed out, two down", false, 0.25, 0.0, 0.0, 50, 2, 0, {123, 456}},
        {"inches, far out, zoom 4", true, 4.0, 200000.0, 150000.0, 5, 1, 0, {505, 401}},
        {"inches, zoom 3, up only", true, 3.0, 30.0, 20.0, 2, 0, 1, {222, 112}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.imperial) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        const double scale = unitconv.pixtomach;
        f().objnum = 0;
        f().gridstep = c.step;
        f().snapon = f().snapgrid = true;
        f().drawline = true;
        f().ScrollBar2->Position = 0;
        verticalTo(0);
        setView(c.zoom, c.originx, c.originy, 0, 0);
        // An up notch needs room above: the view starts one notch down.
        if (c.up > 0) {
            verticalTo(10);
            f().scrollyprev = f().scrolly;
        }
        click(200, 200);
        ASSERT_TRUE(f().oriset);
        move(c.cursor.x, c.cursor.y);
        for (int k = 0; k < c.down; ++k) {
            wheelDown();
        }
        for (int k = 0; k < c.up; ++k) {
            wheelUp();
        }
        f().MseDwnClkEventfunc(&f(), c.cursor.x, c.cursor.y);
        ASSERT_EQ(f().objnum, 1);

        // The node nearest to the drawing point under the cursor in the view shown now.
        auto node = [&](int canvas, int32_t scroll, double origin) {
            const double view = (canvas + scroll) / c.zoom + origin;
            return RoundHalfAway(std::round(view / c.step) * c.step * scale);
        };
        const ObjectRecord line = ObjectArray[0];
        EXPECT_EQ(line.x2, node(c.cursor.x, f().scrollx, c.originx));
        EXPECT_EQ(line.y2, node(c.cursor.y, f().scrolly, c.originy));
        f().drawline = f().oriset = false;
        f().polylinepoints = 0;
    }
    f().snapon = f().snapgrid = false;
}

// Two lines 30 pixels apart, the cursor resting 3 pixels below the upper one's right end. Two
// notches bring the lower line under the cursor: the snapped click starts the line at the lower
// line's end, the nearest to the cursor now; one notch back up, the upper one's end again.
TEST_F(ViewTest, AnObjectSnapAfterTheWheelTakesTheObjectUnderTheRestingCursor) {
    addLine(100, 100, 300, 100);
    addLine(100, 130, 300, 130);
    f().snapon = true;
    struct Case {
        int down, up;
        double endy; // unzoomed pixels
    };
    for (const Case& c : {Case{2, 0, 130}, Case{2, 1, 100}, Case{0, 0, 100}}) {
        SCOPED_TRACE(testing::Message() << c.down << " down, " << c.up << " up");
        f().drawline = true;
        f().oriset = false;
        verticalTo(0);
        move(290, 103);
        for (int k = 0; k < c.down; ++k) {
            wheelDown();
        }
        for (int k = 0; k < c.up; ++k) {
            wheelUp();
        }
        f().MseDwnClkEventfunc(&f(), 290, 103);
        ASSERT_TRUE(f().oriset);
        EXPECT_EQ(ObjectArray[f().objnum].x1, mu(300));
        EXPECT_EQ(ObjectArray[f().objnum].y1, mu(c.endy));
    }
    f().snapon = f().drawline = f().oriset = false;
}

// ---- real events on the shown window

using allwindowstest::AllWindowsTest;

QScrollBar* qtBar(TScrollBar* bar) {
    return static_cast<QScrollBar*>(bar->widget());
}

void clickPart(TScrollBar* bar, QStyle::SubControl part) {
    QScrollBar* q = qtBar(bar);
    QTest::mouseClick(q, Qt::LeftButton, Qt::NoModifier, partOf(q, part));
    Application->ProcessMessages();
}

void realWheel(int notches) {
    QWidget* client = Form_Mivelta->containerWidget();
    const QPointF at(300, 200);
    QWheelEvent event(at, client->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(client, &event);
    Application->ProcessMessages();
}

TEST_F(AllWindowsTest, RealClicksOnBothBarsAndRealWheelEventsScroll) {
    showMainWindow();
    ASSERT_EQ(f().scrollx, 0);
    clickPart(f().ScrollBar1, QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(f().scrollx, 1);
    EXPECT_EQ(f().ScrollBar1->Max(), f().ScrollBar1->Width - 48);
    clickPart(f().ScrollBar1, QStyle::SC_ScrollBarSubLine);
    clickPart(f().ScrollBar1, QStyle::SC_ScrollBarSubLine);
    EXPECT_EQ(f().scrollx, 0) << "clamped at 0";
    clickPart(f().ScrollBar2, QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(f().scrolly, 1);
    EXPECT_EQ(f().ScrollBar2->Max(), f().ScrollBar2->Height - 48);

    const int32_t notch = f().wheelincrement;
    realWheel(-1);
    EXPECT_EQ(f().scrolly, 1 + notch);
    realWheel(-2);
    EXPECT_EQ(f().scrolly, 1 + 3 * notch) << "one notch per 120 units";
    realWheel(5);
    EXPECT_EQ(f().scrolly, 0);
    EXPECT_EQ(f().scrollx, 0);
}

} // namespace
