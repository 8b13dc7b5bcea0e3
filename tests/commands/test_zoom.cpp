// The Zoom menu and the zoom window: the ceiling and its extra history entry, the floor below
// zoom 1, the ten-view history walked forth and back, Extent's fit (and its refusal on a canvas
// without size), Reset, the zoom window's whole zoom from either drag direction with its limits,
// the held command given back (a line in progress keeps its band on its last point), the tip and
// arming rules; and the five shortcuts and the window's clicks as real events.
#include "tests/commands/viewfixture.h"

#include "commands/zoom.h"
#include "interaction/executer.h"
#include "interaction/rubberband.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/menus.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using viewtest::ViewTest;

const std::string& slot(int k) {
    return miveltaattribute.UiTextTable[k];
}

void expectView(double zoom, double ox, double oy) {
    EXPECT_DOUBLE_EQ(Form_Mivelta->zoom, zoom);
    EXPECT_DOUBLE_EQ(Form_Mivelta->originx, ox);
    EXPECT_DOUBLE_EQ(Form_Mivelta->originy, oy);
}

// ---- zoom in, zoom out and the history

TEST_F(ViewTest, ZoomInStopsAt16384AndStillRecordsTheStep) {
    f().zoom = 8192.0;
    f().x151->Click();
    EXPECT_EQ(f().zoom, 16384.0);
    EXPECT_EQ(f().zoomhistorycount, 1);
    f().x151->Click();
    EXPECT_EQ(f().zoom, 16384.0);
    EXPECT_EQ(f().zoomhistorycount, 2) << "the step at the ceiling is recorded too";
    EXPECT_EQ(ViewHistory[1].zoom, 16384.0);
    EXPECT_EQ(f().workpixels.x, int32_t(58.7 * 20.0 * 16384.0));
}

TEST_F(ViewTest, ZoomOutBelowOneStopsAtTheFloorAndLeavesTheHistory) {
    ViewHistory[0] = ViewLevel{2.0, 5.0, 6.0};
    f().zoomhistorycount = 1;
    double expected = 1.0;
    for (int k = 0; k < 10; ++k) {
        f().Unzoom1->Click();
        expected *= 0.75;
    }
    EXPECT_DOUBLE_EQ(f().zoom, std::pow(0.75, 10.0));
    EXPECT_EQ(f().zoom, expected);
    f().Unzoom1->Click();
    EXPECT_EQ(f().zoom, 0.056313514709);
    f().Unzoom1->Click();
    EXPECT_EQ(f().zoom, 0.056313514709);
    EXPECT_EQ(f().zoomhistorycount, 1);
    EXPECT_EQ(ViewHistory[0].zoom, 2.0);

    // A zoom-in from below 1 records on top of what is left; popping it returns to the base
    // view, not to the reduced zoom.
    f().Reset1->Click();
    f().Unzoom1->Click();
    f().x151->Click();
    EXPECT_EQ(f().zoom, 1.5);
    EXPECT_EQ(f().zoomhistorycount, 1);
    f().Unzoom1->Click();
    expectView(1.0, 0.0, 0.0);
}

TEST_F(ViewTest, ZoomOutAboveOneWithoutHistoryKeepsTheViewAndRepaints) {
    setView(4.0, 30.0, 20.0, 0, 0);
    canvas()->Pixels[200][150] = clBlue; // a stray pixel the repaint takes away
    f().Unzoom1->Click();
    expectView(4.0, 30.0, 20.0);
    EXPECT_EQ(f().zoomhistorycount, 0);
    EXPECT_EQ(at(200, 150), background);
}

TEST_F(ViewTest, TenZoomInsFillTheHistoryAndTenPopsWalkItBackToTheBaseView) {
    f().originx = 0.0;
    for (int k = 1; k <= 10; ++k) {
        f().x151->Click();
        f().originx = k; // each recorded view has its own origin
    }
    EXPECT_EQ(f().zoomhistorycount, 10);
    EXPECT_EQ(ViewHistory[9].zoom, 1.0) << "the base view is never overwritten";
    EXPECT_EQ(ViewHistory[9].originx, 0.0);
    for (int k = 8; k >= 0; --k) {
        SCOPED_TRACE(k);
        f().Unzoom1->Click();
        expectView(std::pow(2.0, k + 1), k, 0.0);
        EXPECT_EQ(f().zoomhistorycount, k + 1);
    }
    f().Unzoom1->Click();
    expectView(1.0, 0.0, 0.0);
    EXPECT_EQ(f().zoomhistorycount, 0);
}

// ---- Extent and Reset

TEST_F(ViewTest, ExtentFitsTheWorkAreaIntoTheCanvasLeftOfAndAboveTheBars) {
    setView(3.0, 40.0, 25.0, 12, 7);
    f().Extent1->Click();
    // 777 / (58.7 x 20) across against 584 / (38.4 x 20) down: the smaller one.
    EXPECT_DOUBLE_EQ(f().zoom, 777.0 / 1174.0);
    EXPECT_EQ(f().originx, 0.0);
    EXPECT_EQ(f().originy, 0.0);
    EXPECT_EQ(f().scrollx, 12) << "the offsets stay";
    EXPECT_EQ(f().scrolly, 7);
    EXPECT_EQ(f().zoomhistorycount, 1);

    f().imperialfunc(&f());
    f().Extent1->Click();
    // The same sheet in inches, at 50 pixels to the inch.
    EXPECT_NEAR(f().zoom, 777.0 / (58.7 / 2.54 * 50.0), 1e-9);
}

TEST_F(ViewTest, ExtentOnACanvasWithoutSizeLeavesTheViewAlone) {
    setView(2.0, 10.0, 5.0, 0, 0);
    for (const auto& [w, h] : {std::pair{17, 300}, std::pair{400, 16}, std::pair{10, 10}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        f().ClientWidth = w;
        f().ClientHeight = h;
        f().Extent1->Click();
        expectView(2.0, 10.0, 5.0);
        EXPECT_EQ(f().zoomhistorycount, 0);
    }
    // Later clicks keep working in that view.
    f().ClientWidth = 794;
    f().ClientHeight = 600;
    f().x151->Click();
    expectView(4.0, 10.0, 5.0);
}

TEST_F(ViewTest, ResetReturnsToTheBaseViewAndEmptiesTheHistory) {
    f().x151->Click();
    f().x151->Click();
    f().scrollx = f().scrollxprev = 30;
    f().Window2->Click();
    const std::string tip = f().StaticText4->Caption();
    f().Reset1->Click();
    expectView(1.0, 0.0, 0.0);
    EXPECT_EQ(f().zoomhistorycount, 0);
    for (const ViewLevel& level : ViewHistory) {
        EXPECT_EQ(level.zoom, 1.0);
        EXPECT_EQ(level.originx, 0.0);
    }
    EXPECT_EQ(f().scrollx, 30);
    EXPECT_TRUE(f().zoomwin) << "Reset leaves an armed zoom window armed";
    EXPECT_EQ(f().StaticText4->Caption(), tip);
}

// ---- arming and giving up the zoom window

TEST_F(ViewTest, ZoomInExtentAndZoomOutBelowOneGiveUpTheZoomWindowPopsDoNot) {
    struct Case {
        const char* name;
        double zoom;
        TMenuItem* TForm_Mivelta::*item;
        bool armed;
    };
    const std::vector<Case> cases = {
        {"zoom in", 1.0, &TForm_Mivelta::x151, false},
        {"extent", 1.0, &TForm_Mivelta::Extent1, false},
        {"zoom out below 1", 1.0, &TForm_Mivelta::Unzoom1, false},
        {"pop", 2.0, &TForm_Mivelta::Unzoom1, true},
        {"reset", 2.0, &TForm_Mivelta::Reset1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setView(c.zoom, 0, 0, 0, 0);
        f().Window2->Click();
        ASSERT_EQ(f().StaticText4->Caption(), slot(140));
        (f().*c.item)->Click();
        EXPECT_EQ(f().zoomwin, c.armed);
        EXPECT_EQ(f().StaticText4->Caption(), c.armed ? slot(140) : slot(81));
    }
    // Another tip stays when the zoom window is given up.
    f().Window2->Click();
    f().StaticText4->Caption = "TIP : 'something else'";
    f().x151->Click();
    EXPECT_FALSE(f().zoomwin);
    EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'something else'");
}

TEST_F(ViewTest, TheLauncherHoldsTheRunningCommandAndTheSecondClickGivesItBack) {
    allwindowstest::setState(f(), "eraseseg winoriset oriset");
    f().StaticText4->Caption = "TIP : 'the erase tip'";
    f().Window2->Click();
    EXPECT_EQ(allwindowstest::stateOf(f()), "zoomwin oriset") << "all held but oriset";
    EXPECT_EQ(f().Tag, 2);
    EXPECT_EQ(f().StaticText4->Caption(), slot(140));

    click(100, 100);
    EXPECT_EQ(f().StaticText4->Caption(), slot(79));
    click(300, 200);
    EXPECT_EQ(allwindowstest::stateOf(f()), "eraseseg winoriset oriset");
    EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'the erase tip'");
    for (bool held : f().zoomsavedmodes) {
        EXPECT_FALSE(held);
    }

    // Started from no command, the zoom window stays armed for a further window.
    allwindowstest::setState(f(), "");
    f().Window2->Click();
    click(100, 100);
    click(200, 150);
    EXPECT_TRUE(f().zoomwin);
    EXPECT_FALSE(f().winoriset);
    EXPECT_EQ(f().StaticText4->Caption(), slot(80));
    // A line command without a first point is dropped, not held.
    allwindowstest::setState(f(), "drawline");
    f().Window2->Click();
    EXPECT_FALSE(f().zoomsavedmodes[9]);
}

// ---- the zoom window's zoom

struct WindowCase {
    const char* name;
    double startzoom; // the view before, at origin (0, 0)
    TPoint a, b;      // first click and far corner, canvas pixels
    double zoom;      // the zoom it gives
    double ox, oy;    // the origin it gives
};

TEST_F(ViewTest, TheZoomWindowFitsAWholeZoomFromEitherCorner) {
    const std::vector<WindowCase> cases = {
        // 794 / 200 = 3.97 and 600 / 100 = 6: zoom 4, the corner at the canvas origin.
        {"top-left to bottom-right", 1.0, {100, 50}, {300, 150}, 4.0, 100.0, 50.0},
        {"bottom-right to top-left", 1.0, {300, 150}, {100, 50}, 4.0, 100.0, 50.0},
        {"bottom-left to top-right", 1.0, {100, 150}, {300, 50}, 4.0, 100.0, 50.0},
        // A pixel at zoom 64 asks for 794 x 64: the ceiling.
        {"tiny", 64.0, {200, 200}, {201, 201}, 16384.0, 3.125, 3.125},
        {"a point", 1.0, {210, 220}, {210, 220}, 1.0, 210.0, 220.0},
        // The canvas at zoom 0.25 asks for about 0.26: never below 1.
        {"larger than the canvas", 0.25, {0, 0}, {775, 546}, 1.0, 0.0, 0.0},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        f().Reset1->Click();
        setView(c.startzoom, 0.0, 0.0, 0, 0);
        f().Window2->Click();
        click(c.a.x, c.a.y);
        click(c.b.x, c.b.y);
        expectView(c.zoom, c.ox, c.oy);
        EXPECT_EQ(f().zoomhistorycount, 1);
        EXPECT_EQ(ViewHistory[0].zoom, c.zoom);
        EXPECT_EQ(f().workpixels.x, int32_t(1174.0 * c.zoom));
    }
}

TEST_F(ViewTest, TheZoomWindowCountsScrollingAndTheViewAlreadyShown) {
    setView(2.0, 50.0, 40.0, 60, 30);
    f().Window2->Click();
    click(100, 100);
    // The view scrolls between the two clicks: the first corner stays on its drawing point.
    f().scrollx = f().scrollxprev = 80;
    click(180, 180);
    // Corners in view pixels: (100 + 60) / 2 + 50 = 130 and (180 + 80) / 2 + 50 = 180 across,
    // (100 + 30) / 2 + 40 = 105 and (180 + 30) / 2 + 40 = 145 down; the smaller of 794 / 50 and
    // 600 / 40 is 15, and the corner comes to the top left of the scrolled canvas.
    expectView(15.0, 130.0 - 80.0 / 15.0, 105.0 - 30.0 / 15.0);
}

TEST_F(ViewTest, TheTenthAndLaterZoomWindowsLeaveTheBaseViewInPlace) {
    for (int k = 0; k < 12; ++k) {
        f().Window2->Click();
        click(10, 10);
        click(400, 300);
        f().originx = 0.0; // keep the view near the drawing
        f().originy = 0.0;
    }
    EXPECT_EQ(f().zoomhistorycount, 10);
    EXPECT_EQ(ViewHistory[9].zoom, 1.0);
    EXPECT_EQ(ViewHistory[9].originx, 0.0);
}

// ---- a line in progress across a zoom

TEST_F(ViewTest, ALineInProgressKeepsItsBandOnItsLastPointThroughEveryZoom) {
    f().drawline = true;
    click(100, 100);
    click(200, 120); // one line; the polyline goes on from (200, 120)
    ASSERT_EQ(f().objnum, 1);
    ASSERT_EQ(f().polylinepoints, 2);
    const TPoint last{ObjectArray[0].x2, ObjectArray[0].y2};
    move(250, 250);

    auto expectBandAtLastPoint = [&](const char* step) {
        SCOPED_TRACE(step);
        const double m = unitconv.machtopix;
        const int32_t x = CanvasPixel(last.x * m, f().originx, f().zoom, f().scrollx);
        const int32_t y = CanvasPixel(last.y * m, f().originy, f().zoom, f().scrolly);
        EXPECT_EQ(f().firstpoint.x, x);
        EXPECT_EQ(f().firstpoint.y, y);
        EXPECT_EQ(f().scrollxfirst, f().scrollx);
        EXPECT_EQ(at(x, y), f().pencolorfunc(&f(), clRed, false)) << "the band's first pixel";
        expectFullRepaint("band drawn");
    };
    f().x151->Click();
    expectBandAtLastPoint("zoom in");
    f().Unzoom1->Click();
    expectBandAtLastPoint("pop");
    f().Unzoom1->Click();
    expectBandAtLastPoint("zoom out");
    f().Extent1->Click();
    expectBandAtLastPoint("extent");
    f().Reset1->Click();
    expectBandAtLastPoint("reset");

    // Zoom window in the middle of the line: the line goes on in the new view.
    f().Window2->Click();
    click(150, 100);
    click(350, 250);
    EXPECT_TRUE(f().drawline && f().oriset) << "the line command is back";
    EXPECT_FALSE(f().zoomwin);
    EXPECT_EQ(f().zoom, 4.0);
    move(250, 250);
    expectBandAtLastPoint("zoom window");
    click(400, 300);
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[1].x1, last.x) << "the next line starts on the last point";
    EXPECT_EQ(ObjectArray[1].y1, last.y);
}

// An undo in the middle of a polyline takes its last side away, and the polyline goes on from the
// point last placed: a view step after it keeps the band on that point, where the next side
// starts, not on the end of the side left before it.
TEST_F(ViewTest, AfterAnUndoInAPolylineEveryViewStepKeepsTheBandWhereTheNextSideStarts) {
    struct Case {
        const char* name;
        std::function<void()> step;
    };
    const Case cases[] = {
        {"zoom in", [] { f().x151->Click(); }},
        {"extent", [] { f().Extent1->Click(); }},
        {"unit switch", [] { f().imperialfunc(&f()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f().metricfunc(&f());
        f().Reset1->Click();
        f().objnum = 0;
        f().drawline = true;
        f().oriset = false;
        click(100, 100);
        click(300, 100);
        click(300, 300);
        ASSERT_EQ(f().objnum, 2);
        f().UndoClkfunc();
        ASSERT_EQ(f().objnum, 1) << "the last side taken away";
        ASSERT_TRUE(f().drawline && f().oriset) << "the polyline goes on";
        move(250, 250);
        c.step();
        move(260, 250);
        const TPoint band = f().firstpoint;
        click(400, 400);
        ASSERT_EQ(f().objnum, 2);
        const double m = unitconv.machtopix;
        const ObjectRecord& next = ObjectArray[1];
        EXPECT_EQ(band.x, CanvasPixel(next.x1 * m, f().originx, f().zoom, f().scrollx));
        EXPECT_EQ(band.y, CanvasPixel(next.y1 * m, f().originy, f().zoom, f().scrolly));
        WORD key = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &key);
    }
}

TEST_F(ViewTest, AZoomWindowOverALineWithoutPointsEndsTheClickThere) {
    // A line whose band shows but whose polyline has no point yet.
    f().drawline = f().oriset = true;
    f().polylinepoints = 0;
    f().Window2->Click();
    click(100, 100);
    statedumpmode = 1;
    statedumpfilesset = 1;
    executer.trackbeginname = vcltest::tempDir() + "/trackbegin.txt";
    executer.trackendname = vcltest::tempDir() + "/trackend.txt";
    f().rubberend = TPoint{300, 200}; // where the band's far corner was left
    f().mousepos = TPoint{5, 5};
    f().MseDwnClkEventfunc(&f(), 300, 200);
    statedumpmode = 0;
    EXPECT_EQ(f().zoom, 4.0);
    EXPECT_TRUE(f().drawline && f().oriset && !f().zoomwin);
    EXPECT_TRUE(std::ifstream(executer.trackendname).good()) << "the click's end was recorded";
    EXPECT_EQ(f().mousepos.x, 5) << "no mouse-move work, neither the step's nor the epilogue's";
    EXPECT_EQ(f().mousepos.y, 5);
}

// ---- a circle in progress across a zoom

// The circle's centre is placed at (200, 150), a zoom command runs, and the mouse goes 40 canvas
// pixels right of the centre as now shown: the preview is drawn about the centre, through the
// cursor, and the click there makes that circle.
TEST_F(ViewTest, ACircleInProgressShowsItsPreviewAboutItsCentreThroughEveryZoom) {
    struct Case {
        const char* name;
        double zoom; // the view the centre is placed in, at origin (0, 0)
        std::function<void()> zoomcommand;
    };
    const std::vector<Case> cases = {
        {"zoom in", 1.0, [] { f().x151->Click(); }},
        {"pop", 2.0, [] { f().Unzoom1->Click(); }},
        {"zoom out", 1.0, [] { f().Unzoom1->Click(); }},
        {"extent", 1.0, [] { f().Extent1->Click(); }},
        {"reset", 2.0, [] { f().Reset1->Click(); }},
        {"zoom window",
         1.0,
         [] {
             f().Window2->Click();
             click(150, 100);
             click(350, 250);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f().Reset1->Click();
        f().objnum = 0;
        allwindowstest::setState(f(), "drawcircle");
        if (c.zoom != 1.0) {
            f().x151->Click(); // a recorded view for the pop to leave
        }
        click(int(200 * c.zoom), int(150 * c.zoom));
        ASSERT_TRUE(f().oriset);
        const TPoint centre = f().placedpoints[0];
        move(400, 300);

        c.zoomcommand();
        ASSERT_TRUE(f().drawcircle && f().oriset) << "the circle command goes on";
        const double m = unitconv.machtopix;
        const int32_t cx = CanvasPixel(centre.x * m, f().originx, f().zoom, f().scrollx);
        const int32_t cy = CanvasPixel(centre.y * m, f().originy, f().zoom, f().scrolly);
        move(cx + 40, cy);

        const TColor band = f().pencolorfunc(&f(), clRed, false);
        EXPECT_EQ(at(cx - 40, cy), band) << "the preview passes opposite the cursor";
        EXPECT_EQ(at(cx, cy + 40), band);
        expectFullRepaint("preview drawn");
        const ObjectRecord preview = CirclePreviewRecord(f(), f().previewradius);
        click(cx + 40, cy);
        ASSERT_EQ(f().objnum, 1);
        const ObjectRecord& made = ObjectArray[0];
        EXPECT_EQ(made.x3, centre.x);
        EXPECT_EQ(made.y3, centre.y);
        // Within an unzoomed pixel: the preview's radius is taken in whole view pixels.
        const double pixel = unitconv.pixtomach;
        EXPECT_NEAR(preview.x3, made.x3, pixel);
        EXPECT_NEAR(preview.y3, made.y3, pixel);
        EXPECT_NEAR(preview.radius, made.radius, pixel) << "the circle made is the one shown";
        EXPECT_NEAR(made.radius, 40.0 / f().zoom * pixel, pixel / f().zoom);
    }
}

// ---- an offset by window whose focus is taken, across a zoom

// A square from (50, 50) to (150, 150) view pixels, Select > Window and Automatic Offset, the
// focus clicked just outside one side, a zoom command, then the window around the square in the
// view now shown: the offsets go round the outside, as they do without the zoom. Each focus lies
// where the old pixel, read in the new view, falls inside the square.
TEST_F(ViewTest, AnOffsetWindowKeepsTheSideOfItsFocusThroughEveryZoom) {
    struct Case {
        const char* name;
        double zoom;        // the view the focus is clicked in, at origin (0, 0)
        TDoublePoint focus; // view pixels
        std::function<void()> zoomcommand;
    };
    const TDoublePoint below{100, 158};
    const TDoublePoint above{100, 42};
    const std::vector<Case> cases = {
        {"zoom in", 1.0, below, [] { f().x151->Click(); }},
        {"pop", 2.0, above, [] { f().Unzoom1->Click(); }},
        {"zoom out", 1.0, above, [] { f().Unzoom1->Click(); }},
        {"extent", 1.0, above, [] { f().Extent1->Click(); }},
        {"reset", 2.0, above, [] { f().Reset1->Click(); }},
        {"zoom window",
         1.0,
         below,
         [] {
             f().Window2->Click();
             click(20, 20);
             click(320, 320);
         }},
    };
    auto pixel = [](double v, double origin, int32_t scroll) {
        return int(std::lround((v - origin) * f().zoom)) - scroll;
    };
    const int32_t lo = viewtest::mu(50);
    const int32_t hi = viewtest::mu(150);
    for (const Case& c : cases) {
        for (bool zoomed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (zoomed ? "" : ", no zoom"));
            f().Reset1->Click();
            f().objnum = 0;
            addLine(50, 50, 150, 50);
            addLine(150, 50, 150, 150);
            addLine(150, 150, 50, 150);
            addLine(50, 150, 50, 50);
            drawobject.Undo();
            if (c.zoom != 1.0) {
                f().x151->Click();
            }
            f().winchk = true;
            f().AutoContOffsetClick(nullptr);
            click(pixel(c.focus.x, 0, 0), pixel(c.focus.y, 0, 0));
            ASSERT_TRUE(f().copysegsel) << "the focus is taken";
            if (zoomed) {
                c.zoomcommand();
            }
            ASSERT_TRUE(f().offsetauto && f().copysegsel) << "the offset goes on";
            click(pixel(30, f().originx, f().scrollx), pixel(30, f().originy, f().scrolly));
            click(pixel(170, f().originx, f().scrollx), pixel(170, f().originy, f().scrolly));

            ASSERT_EQ(f().objnum, 8) << "one offset for each side";
            for (int32_t i = 4; i < 8; ++i) {
                const ObjectRecord& o = ObjectArray[i];
                const bool outside = std::min({o.x1, o.x2, o.y1, o.y2}) < lo ||
                                     std::max({o.x1, o.x2, o.y1, o.y2}) > hi;
                EXPECT_TRUE(outside) << "offset " << i << " lies inside the square";
            }
        }
    }
}

// ---- real events on the shown window

using allwindowstest::AllWindowsTest;

TEST_F(AllWindowsTest, TheFiveShortcutsAndTheWindowsClicksAsRealEvents) {
    showMainWindow();
    QWidget* client = f().containerWidget();
    auto shortcut = [&](Qt::Key key) {
        QTest::keyClick(client, key, Qt::ControlModifier | Qt::AltModifier);
        Application->ProcessMessages();
    };
    ASSERT_EQ(f().zoom, 1.0);
    shortcut(Qt::Key_X);
    EXPECT_EQ(f().zoom, 2.0);
    shortcut(Qt::Key_O);
    EXPECT_EQ(f().zoom, 1.0);
    shortcut(Qt::Key_E);
    EXPECT_NE(f().zoom, 1.0);
    EXPECT_EQ(f().originx, 0.0);
    EXPECT_EQ(f().zoomhistorycount, 1);
    shortcut(Qt::Key_R);
    EXPECT_EQ(f().zoom, 1.0);
    EXPECT_EQ(f().zoomhistorycount, 0);

    shortcut(Qt::Key_W);
    EXPECT_TRUE(f().zoomwin);
    realClick(100, 100);
    EXPECT_TRUE(f().winoriset);
    realClick(300, 200);
    EXPECT_FALSE(f().winoriset);
    EXPECT_EQ(f().originx, 100.0);
    EXPECT_EQ(f().originy, 100.0);
    EXPECT_EQ(f().zoom, std::round(std::min(f().ClientWidth / 200.0, f().ClientHeight / 100.0)));
}

} // namespace
