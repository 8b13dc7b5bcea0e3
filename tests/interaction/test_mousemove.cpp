// The mouse-move work: picking for the next click in whole screen pixels at any zoom, the grid
// node and the snap cursor, the read-out; the line band, the selection or zoom window and the
// circle preview following the mouse without leaving pixels behind, the objects they crossed
// drawn again, and each figure surviving a scroll.
#include "interaction/clicksteps.h"

#include "app/timer.h"

#include "model/objectstore.h"
#include "tests/interaction/enginefixture.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using enginetest::distanceToSegment;
using enginetest::EngineTest;

struct PickCase {
    double zoom;
    double originx, originy;
};

TEST_F(EngineTest, PickingCountsWholeScreenPixelsAtAnyZoom) {
    // A horizontal line through view y = 200 from x = 100 to 400.
    add(lineAt(100, 200, 400, 200));
    f().snapon = true;
    for (const PickCase& c : {PickCase{1.0, 0.0, 0.0}, PickCase{4.0, 50.0, 150.0}}) {
        SCOPED_TRACE(c.zoom);
        setView(c.zoom, c.originx, c.originy, 0, 0);
        const int x = int(std::lround((250 - c.originx) * c.zoom));
        const int y = int(std::lround((200 - c.originy) * c.zoom));

        move(x, y + 3);
        EXPECT_LT(f().nearestdist, 5);
        EXPECT_EQ(f().nearestobj, 0);
        EXPECT_EQ(f().nearestobjrout, 0);
        EXPECT_LT(f().nearestdistrout, 5);
        EXPECT_EQ(f().Cursor, crCross);

        move(x, y + 7);
        EXPECT_GE(f().nearestdist, 5);
        EXPECT_EQ(f().Cursor, crDrag);
    }
    f().snapon = false;
    move(400, 203);
    EXPECT_EQ(f().Cursor, crDrag) << "the cross only with snap on";
}

// Zoomed in, half an unzoomed pixel is many screen pixels: a cursor that far from the line is
// not on it, and a click there picks nothing.
TEST_F(EngineTest, ZoomedInTheCursorMustStillBeWithinFiveScreenPixelsToPick) {
    add(lineAt(100, 200, 400, 200));
    struct Case {
        double zoom;
        int near, far; // screen pixels below the line
    };
    for (const Case& c : {Case{16.0, 3, 7}, Case{100.0, 3, 40}, Case{16384.0, 3, 400}}) {
        SCOPED_TRACE(c.zoom);
        // View point (250, 200) at canvas pixel (400, 300).
        setView(c.zoom, 250.0 - 400.0 / c.zoom, 200.0 - 300.0 / c.zoom, 0, 0);
        move(400, 300 + c.near);
        EXPECT_LT(f().nearestdist, 5);
        EXPECT_LT(f().nearestdistrout, 5);
        move(400, 300 + c.far);
        EXPECT_GE(f().nearestdist, 5);
        EXPECT_GE(f().nearestdistrout, 5);
    }

    // Erase at zoom 100, clicked 40 pixels below the line: nothing was selected.
    setView(100.0, 250.0 - 4.0, 200.0 - 3.0, 0, 0);
    f().eraseseg = true;
    vcltest::seam().QueueBox(IDOK);
    click(400, 340);
    EXPECT_EQ(f().objnum, 1) << "the line stays";
    EXPECT_EQ(vcltest::seam().beeps, 3);
    f().eraseseg = false;
    setView(1.0, 0.0, 0.0, 0, 0);
}

TEST_F(EngineTest, WithNoCommandAMoveStillUpdatesReadOutGridNodeAndPick) {
    f().gridshown = true;
    f().snapgrid = true;
    f().snapon = true;
    move(101, 99);
    const std::string first = f().StaticText2->Caption();
    EXPECT_EQ(f().gridnode.x, 100);
    EXPECT_EQ(f().gridnode.y, 100);
    EXPECT_LT(f().nearestdist, 5) << "near a grid node with grid snap on, though no object";
    EXPECT_EQ(f().Cursor, crCross);

    move(105, 105);
    EXPECT_NE(f().StaticText2->Caption(), first);
    EXPECT_GE(f().nearestdist, 5);
    EXPECT_EQ(f().Cursor, crDrag);
    EXPECT_EQ(f().prevmousepos.x, 101);
    EXPECT_EQ(f().mousepos.x, 105);
}

TEST_F(EngineTest, AMoveToTheSamePlaceIsSkippedUnlessABandFollowsTheMouse) {
    f().forcemousemove = false;
    move(250, 203);
    EXPECT_GE(f().nearestdist, 5);
    add(lineAt(100, 200, 400, 200)); // appears under the cursor

    mouseactivity = true;
    move(250, 203);
    EXPECT_TRUE(mouseactivity) << "nothing is redrawn for a move that did not move";
    EXPECT_LT(f().nearestdist, 5) << "but the pick sees the drawing as it is now";

    f().drawline = true;
    f().oriset = true;
    f().firstpoint = f().rubberend = TPoint{100, 100};
    move(250, 203);
    EXPECT_LT(f().nearestdist, 5) << "the band is redrawn, the pick with it";
}

// One figure of a running command: how it is started, and which pixels it may paint with its
// fixed point at canvas (ax, ay) and its free end at (x, y).
struct FigureCase {
    const char* name;
    std::function<void(TForm_Mivelta&)> start;
    std::function<bool(int px, int py, int ax, int ay, int x, int y)> on;
    bool radius; // the free end is a radius, which moves with the drawing
};

bool onLine(int px, int py, int ax, int ay, int x, int y) {
    return distanceToSegment(px, py, ax, ay, x, y) <= 1.0;
}

bool onWindow(int px, int py, int ax, int ay, int x, int y) {
    return onLine(px, py, ax, ay, x, ay) || onLine(px, py, ax, ay, ax, y) ||
           onLine(px, py, ax, y, x, y) || onLine(px, py, x, ay, x, y);
}

bool onCircle(int px, int py, int ax, int ay, int x, int y) {
    const double r = std::hypot(double(x - ax), double(y - ay));
    return std::fabs(std::hypot(double(px - ax), double(py - ay)) - r) <= 1.5;
}

// The figures with their fixed point at (200, 150), as the first click of each command leaves
// them.
std::vector<FigureCase> figures() {
    return {
        {"line band",
         [](TForm_Mivelta& f) {
             f.drawline = true;
             f.MseDwnClkEventfunc(&f, 200, 150);
         },
         onLine, false},
        {"zoom window",
         [](TForm_Mivelta& f) {
             f.zoomwin = f.winoriset = true;
             f.winorigin = f.rubberend = TPoint{200, 150};
         },
         onWindow, false},
        {"selection window",
         [](TForm_Mivelta& f) {
             f.eraseseg = f.winchk = f.winoriset = true;
             f.winorigin = f.rubberend = TPoint{200, 150};
         },
         onWindow, false},
        {"circle preview",
         [](TForm_Mivelta& f) {
             f.drawcircle = f.oriset = true;
             f.firstpoint = f.rubberend = TPoint{200, 150};
         },
         onCircle, true},
    };
}

TEST_F(EngineTest, AFigureFollowsTheMouseAndLeavesNoPixelBehind) {
    for (const FigureCase& c : figures()) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        move(200, 150);
        c.start(f());
        const std::vector<TColor> before = snapshot();

        move(380, 260);
        Difference first =
            differences(before, [&](int x, int y) { return c.on(x, y, 200, 150, 380, 260); });
        EXPECT_GT(first.changed, 100) << "the figure is drawn";
        EXPECT_TRUE(first.stray.empty()) << first.stray.front();

        move(120, 320);
        const Difference second =
            differences(before, [&](int x, int y) { return c.on(x, y, 200, 150, 120, 320); });
        EXPECT_GT(second.changed, 100);
        EXPECT_TRUE(second.stray.empty())
            << "left from the first figure: " << (second.stray.empty() ? "" : second.stray[0]);
    }
}

TEST_F(EngineTest, TheObjectsABandCrossedAreDrawnAgain) {
    add(lineAt(300, 50, 300, 250)); // vertical, crossed by the band below
    f().drawline = true;
    click(200, 150);
    const std::vector<TColor> before = snapshot();
    const TColor object = at(300, 150);
    ASSERT_NE(object, background);

    move(400, 150); // the band runs over the object at (300, 150)
    move(200, 300); // and leaves it
    EXPECT_EQ(at(300, 150), object);
    const Difference d = differences(
        before, [](int x, int y) { return distanceToSegment(x, y, 200, 150, 200, 300) <= 1.0; });
    EXPECT_TRUE(d.stray.empty()) << d.stray.front();
}

TEST_F(EngineTest, AfterAScrollTheFigureIsRedrawnAtTheNewView) {
    for (const FigureCase& c : figures()) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        move(200, 150);
        c.start(f());
        move(380, 260);

        // The content moves 30 left and 50 up; a band's free end stays under the mouse.
        scrollTo(30, 50);
        const int x = c.radius ? 350 : 380;
        const int y = c.radius ? 210 : 260;
        const Difference d =
            paintedOutside([&](int px, int py) { return c.on(px, py, 170, 100, x, y); });
        EXPECT_GT(d.changed, 100) << "the figure is drawn";
        EXPECT_TRUE(d.stray.empty()) << "off the figure: " << d.stray.front();

        // A repaint without a scroll keeps it where it is.
        f().repainting = true;
        miveltaattribute.UpdateFillExtArea();
        f().repainting = false;
        const Difference again =
            paintedOutside([&](int px, int py) { return c.on(px, py, 170, 100, x, y); });
        EXPECT_EQ(again.changed, d.changed);
        EXPECT_TRUE(again.stray.empty());

        // The next move draws from the fixed point where the drawing has carried it.
        move(380, 260);
        const Difference moved =
            paintedOutside([&](int px, int py) { return c.on(px, py, 170, 100, 380, 260); });
        EXPECT_GT(moved.changed, 100);
        EXPECT_TRUE(moved.stray.empty()) << "off the figure: " << moved.stray.front();
    }
}

TEST_F(EngineTest, ACirclePreviewBelowOneViewUnitErasesTheOldCircleAndDrawsNone) {
    f().drawcircle = true;
    f().oriset = true;
    f().firstpoint = f().rubberend = TPoint{200, 150};
    setView(4.0, 0.0, 0.0, 0, 0);
    move(260, 150); // 15 view units
    EXPECT_DOUBLE_EQ(f().previewradius, 15.0);
    move(202, 151); // 0.56 view units: its square truncates to 0
    EXPECT_DOUBLE_EQ(f().previewradius, 15.0) << "the radius of the circle last drawn stays";
    const Difference d = paintedOutside([](int, int) { return false; });
    EXPECT_EQ(d.changed, 0) << "still painted: " << (d.stray.empty() ? "" : d.stray[0]);
}

// A work area of 100 m at zoom 16384 holds more pixels than its stored int count: seen near its
// far corner, a cursor inside it is inside, one beyond the corner outside, and coming back in
// gives the keys to the main window again.
TEST_F(EngineTest, AWorkAreaTooWideForAnIntAtTheZoomEndsAtItsOwnCorner) {
    f().workwidth = 10000.0;
    f().workheight = 10000.0;
    const double zoom = 16384.0;
    // The far corner, 3,276,800,000 pixels from the work area's origin, at canvas (400, 300).
    setView(zoom, (3276800000.0 - 1.0 - 400.0) / zoom, (3276800000.0 - 1.0 - 300.0) / zoom, 0, 0);
    ASSERT_EQ(f().workpixels.x, std::numeric_limits<int32_t>::max()) << "the stored count is full";
    move(600, 450);
    refocusmain = false;
    move(300, 200);
    EXPECT_TRUE(refocusmain) << "back inside the work area";
    refocusmain = false;
    move(350, 250);
    EXPECT_FALSE(refocusmain) << "moving within the work area";
}

} // namespace
