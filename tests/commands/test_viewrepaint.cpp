// One scripted walk through the view commands (zoom in, zoom window, pops, Extent, zoom out below
// 1, Reset, both scroll bars, the wheel, the unit switch both ways) over a drawing of every kind,
// routed and keep-out, with the grid on and each of the two rout displays (and once with the
// other colour schemes): after every step the canvas must be exactly what a full repaint of the
// same view paints on a blank canvas, so that no erase pass leaves a pixel behind and no redraw
// misses one.
#include "tests/commands/viewfixture.h"

#include "vcl/menus.h"

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using viewtest::ViewTest;

struct Scheme {
    const char* name;
    bool arrows;        // the rout arrows, else the tool-wide display
    int32_t canvas;     // drawing colour scheme
    int32_t background; // background colour scheme
};

void PrintTo(const Scheme& scheme, std::ostream* out) {
    *out << scheme.name;
}

class ViewRepaintTest : public ViewTest, public testing::WithParamInterface<Scheme> {};

void scrollBarTo(TScrollBar* bar, int position) {
    bar->Position = position;
    int pos = position;
    if (bar == Form_Mivelta->ScrollBar1) {
        Form_Mivelta->HoriScroll(bar, scPosition, pos);
    } else {
        Form_Mivelta->VertScroll(bar, scPosition, pos);
    }
}

void wheel(bool down) {
    bool handled = false;
    if (down) {
        Form_Mivelta->MseWheelDown(Form_Mivelta, TShiftState(), TPoint{0, 0}, handled);
    } else {
        Form_Mivelta->MseWheelUp(Form_Mivelta, TShiftState(), TPoint{0, 0}, handled);
    }
}

TEST_P(ViewRepaintTest, EveryViewStepLeavesTheCanvasAsAFullRepaintDrawsIt) {
    const Scheme scheme = GetParam();
    f().canvascolor = scheme.canvas;
    f().backgroundcolor = scheme.background;
    addMixedDrawing();
    f().markers[0] = 250.0; // a construction marker, unzoomed pixels
    f().markers[1] = 90.0;
    f().Grid1->Click();
    if (scheme.arrows) {
        f().ShowRoutArrow1->Click();
        ASSERT_TRUE(f().showroutarrows);
        ASSERT_FALSE(f().showroutelements);
    }
    move(300, 200);
    expectFullRepaint("start");

    // Zoom > Window and its two clicks.
    auto zoomWindow = [&](int x1, int y1, int x2, int y2) {
        f().Window2->Click();
        click(x1, y1);
        expectFullRepaint("first corner");
        move(x2, y2);
        expectFullRepaint("window band");
        click(x2, y2);
    };

    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"zoom in", [] { f().x151->Click(); }},
        {"zoom in again", [] { f().x151->Click(); }},
        {"scroll right", [] { scrollBarTo(f().ScrollBar1, 90); }},
        {"scroll down", [] { scrollBarTo(f().ScrollBar2, 37); }},
        {"wheel down", [] { wheel(true); }},
        {"wheel up twice",
         [] {
             wheel(false);
             wheel(false);
         }},
        {"scroll back left", [] { scrollBarTo(f().ScrollBar1, 15); }},
        {"pop", [] { f().Unzoom1->Click(); }},
        {"pop to the base view", [] { f().Unzoom1->Click(); }},
        {"zoom in once more", [] { f().x151->Click(); }},
        {"zoom window at the same zoom elsewhere", [&] { zoomWindow(40, 30, 740, 530); }},
        {"scroll after it", [] { scrollBarTo(f().ScrollBar1, 40); }},
        {"pop to the same zoom at the old origin", [] { f().Unzoom1->Click(); }},
        {"scroll after the pop", [] { scrollBarTo(f().ScrollBar2, 5); }},
        // The unit switch rescales the drawing and the grid under the zoomed, scrolled view.
        {"imperial units",
         [] {
             f().Imperial1->Click();
             EXPECT_EQ(f().Grid1->Caption(), "Grid = 0.2\"");
         }},
        {"zoom window", [&] { zoomWindow(120, 80, 360, 240); }},
        {"pop", [] { f().Unzoom1->Click(); }},
        {"pop again", [] { f().Unzoom1->Click(); }},
        {"zoom out below 1", [] { f().Unzoom1->Click(); }},
        {"zoom out again", [] { f().Unzoom1->Click(); }},
        {"metric units below 1",
         [] {
             f().Metric1->Click();
             EXPECT_EQ(f().Grid1->Caption(), "Grid = 0.5cm");
         }},
        {"wheel down at zoom below 1", [] { wheel(true); }},
        {"extent", [] { f().Extent1->Click(); }},
        {"scroll back to the origin",
         [] {
             scrollBarTo(f().ScrollBar1, 0);
             scrollBarTo(f().ScrollBar2, 0);
         }},
        {"reset", [] { f().Reset1->Click(); }},
        {"zoom out at 1", [] { f().Unzoom1->Click(); }},
        {"reset again", [] { f().Reset1->Click(); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        expectFullRepaint(name);
        // Two timer ticks, as at least come between two commands by hand.
        f().TimerEventfunc(&f());
        f().TimerEventfunc(&f());
    }
    EXPECT_EQ(f().zoom, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Displays, ViewRepaintTest,
                         testing::Values(Scheme{"ToolWide", false, 0, 0},
                                         Scheme{"Arrows", true, 0, 0},
                                         Scheme{"ArrowsOnWhiteInBlack", true, 1, 1}),
                         [](const testing::TestParamInfo<Scheme>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
