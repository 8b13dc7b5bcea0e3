// The fixture of the view tests (zoom, scrolling, the pixel-for-pixel repaint sequence): the main
// window of the engine tests with a small drawing of every kind (lines, an arc, a full circle, a
// parabola, a rotated parabola, points with taps), half of it routed and one line cut backwards,
// a keep-out line and point; and the check that the canvas equals a full repaint of the same
// view onto a blank canvas, reporting the first pixels that differ.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/enginefixture.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

namespace viewtest {

using enginetest::MetricScale;

inline int32_t mu(double px) {
    return RoundHalfAway(px * MetricScale);
}

class ViewTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The status line where the timer lays it out, and the canvas repainted below it.
        f().TimerEventfunc(&f());
        f().repainting = true;
        miveltaattribute.UpdateFillExtArea();
        f().repainting = false;
    }

    // A colour the program never paints, where the full repaint of a check starts from.
    static constexpr TColor Unpainted = TColor(0x00123456);

    // ---- the drawing

    static int32_t addLine(double x1, double y1, double x2, double y2) {
        return add(lineAt(x1, y1, x2, y2));
    }

    // A circle or arc about (cx, cy) with radius r, unzoomed pixels, angles in degrees.
    static int32_t addArc(double cx, double cy, double r, int from, int to) {
        ObjectRecord a = EmptyObjectRecord;
        a.objtype = ObjCircle;
        a.x3 = mu(cx);
        a.y3 = mu(cy);
        a.radius = mu(r);
        a.angle1 = from * 3600;
        a.angle2 = to * 3600;
        a.x1 = mu(cx + r * std::cos(from * Pi / 180.0));
        a.y1 = mu(cy + r * std::sin(from * Pi / 180.0));
        a.x2 = mu(cx + r * std::cos(to * Pi / 180.0));
        a.y2 = mu(cy + r * std::sin(to * Pi / 180.0));
        return add(a);
    }

    // A parabola through three points (first, middle, last), built as the program builds it;
    // `horizontal` makes the rotated kind.
    static int32_t addParabola(double x1, double y1, double xm, double ym, double x2, double y2,
                               bool horizontal) {
        drawobject.SpineUsing3Points(mu(x1), mu(y1), mu(xm), mu(ym), mu(x2), mu(y2), true,
                                     horizontal);
        EXPECT_EQ(splinefailed, 0);
        return f().objnum - 1;
    }

    static int32_t addPoint(double x, double y, int32_t tap) {
        ObjectRecord p = EmptyObjectRecord;
        p.objtype = ObjPoint;
        p.x1 = p.x2 = mu(x);
        p.y1 = p.y2 = mu(y);
        p.tapnumber = tap;
        return add(p);
    }

    // Drawing object i into the rout sequence at its end; `reversed` cuts a line from its second
    // end to its first.
    static void route(int32_t i, bool reversed = false) {
        const int32_t k = f().tracecnt++;
        RoutObjectArray[k] = ObjectArray[i];
        if (reversed) {
            std::swap(RoutObjectArray[k].x1, RoutObjectArray[k].x2);
            std::swap(RoutObjectArray[k].y1, RoutObjectArray[k].y2);
        }
        RoutedFlagArray[i] = true;
        RoutIndexArray[i] = k;
    }

    // Every kind, some routed (one line backwards), a keep-out line and point, spread over the
    // work area and beyond the canvas on the right and below.
    static void addMixedDrawing() {
        const int32_t a = addLine(40, 40, 300, 60);
        const int32_t b = addLine(300, 60, 320, 400);
        addLine(700, 100, 1100, 700); // runs off the canvas
        const int32_t c = addArc(500, 300, 80, 30, 250);
        addArc(200, 450, 40, 0, 360);
        addArc(900, 650, 120, 0, 360);
        const int32_t d = addParabola(100, 200, 180, 120, 260, 210, false);
        addParabola(600, 120, 520, 160, 600, 200, true);
        const int32_t e = addPoint(420, 120, 0);
        addPoint(440, 140, 5);
        addPoint(460, 160, 9);
        const int32_t keptout = addLine(50, 500, 400, 520);
        ObjectArray[keptout].depth = KeepOutDepth;
        const int32_t keptoutpoint = addPoint(60, 300, 0);
        ObjectArray[keptoutpoint].depth = KeepOutDepth;
        route(a);
        route(b, true);
        route(c);
        route(d);
        route(e);
    }

    // ---- the canvas against a full repaint of the same view

    struct CanvasCheck {
        int differing = 0;
        std::string first; // the first differing pixels: "x,y now/repaint" in hex colours
    };

    // The canvas left of the vertical bar and above the horizontal one, row by row.
    static std::vector<TColor> visibleCanvas() {
        const int w = f().ScrollBar2->Left;
        const int h = f().ScrollBar1->Top;
        std::vector<TColor> pixels;
        pixels.reserve(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                pixels.push_back(canvas()->Pixels[x][y]);
            }
        }
        return pixels;
    }

    // Compares the canvas with what a full repaint of the view now shown draws on a canvas that
    // held nothing before (any colour left unpainted would show). The view last drawn is then
    // put back, so that the next step starts from the program's own state; the canvas is the
    // repaint's, which equals the old one whenever the check passes.
    static CanvasCheck compareWithFullRepaint() {
        const std::vector<TColor> now = visibleCanvas();
        TForm_Mivelta& m = f();
        const double zoomprev = m.zoomprev;
        const double originxprev = m.originxprev;
        const double originyprev = m.originyprev;
        const int32_t scrollxprev = m.scrollxprev;
        const int32_t scrollyprev = m.scrollyprev;
        const bool scrolldelay = m.scrolldelay;

        canvas()->Brush->Color = Unpainted;
        canvas()->FillRect(Rect(0, 0, m.ClientWidth, m.ClientHeight));
        m.zoomprev = std::numeric_limits<double>::quiet_NaN(); // a new zoom: the whole area
        m.scrollxprev = m.scrollx;
        m.scrollyprev = m.scrolly;
        m.scrolldelay = false;
        m.repainting = true;
        miveltaattribute.UpdateFillExtArea();
        m.repainting = false;
        const std::vector<TColor> repaint = visibleCanvas();

        m.zoomprev = zoomprev;
        m.originxprev = originxprev;
        m.originyprev = originyprev;
        m.scrollxprev = scrollxprev;
        m.scrollyprev = scrollyprev;
        m.scrolldelay = scrolldelay;

        CanvasCheck check;
        const int w = m.ScrollBar2->Left;
        for (size_t i = 0; i < now.size(); ++i) {
            const int x = int(i % size_t(w));
            const int y = int(i / size_t(w));
            if (now[i] == repaint[i]) {
                continue;
            }
            if (++check.differing <= 8) {
                char text[64];
                std::snprintf(text, sizeof text, " %d,%d %06x/%06x", x, y, unsigned(now[i]),
                              unsigned(repaint[i]));
                check.first += text;
            }
        }
        return check;
    }

    // The check as a test expectation, named by the step it follows.
    static void expectFullRepaint(const std::string& step) {
        const CanvasCheck check = compareWithFullRepaint();
        EXPECT_EQ(check.differing, 0) << step << ":" << check.first;
    }
};

} // namespace viewtest
