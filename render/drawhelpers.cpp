// The shared view mapping, visible area, wide canvas calls and line directions of the drawing
// routines.
#include "render/drawhelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Mivelta1.h"
#include "vcl/graphics.h"
#include "vcl/printers.h"

// ---- views

int64_t CanvasView::X(double px) const {
    // Rounding comes before the scroll is subtracted, so scrolling shifts a picture by whole
    // pixels without changing its shape. With zoom 2, origin 0 and scroll 5, 10.3 becomes 20.6,
    // then 21, then 16.
    return int64_t(RoundHalfAway((px - originx) * zoom)) - scrollx;
}

int64_t CanvasView::Y(double py) const {
    return int64_t(RoundHalfAway((py - originy) * zoom)) - scrolly;
}

CanvasView CurrentView() {
    const TForm_Mivelta* f = Form_Mivelta;
    return CanvasView{f->zoom, f->originx, f->originy, f->scrollx, f->scrolly};
}

CanvasView PreviousView() {
    const TForm_Mivelta* f = Form_Mivelta;
    return CanvasView{f->zoomprev, f->originxprev, f->originyprev, f->scrollxprev, f->scrollyprev};
}

// A change of zoom or origin alone does not count; Grid compares the zoom itself for that reason.
bool ScrollChanged() {
    const TForm_Mivelta* f = Form_Mivelta;
    return f->scrollx != f->scrollxprev || f->scrolly != f->scrollyprev;
}

VisibleArea MainVisibleArea() {
    const TForm_Mivelta* f = Form_Mivelta;
    VisibleArea area;
    area.right = int64_t(f->ScrollBar2->Left) - 1;
    area.bottom = (f->statusshown ? int64_t(f->StaticText2->Top) : int64_t(f->ScrollBar1->Top)) - 1;
    return area;
}

TCanvas* MainCanvas() {
    return Form_Mivelta->Canvas;
}

TCanvas* PrinterCanvas() {
    return Printer()->Canvas;
}

double WorkAreaPixels(int32_t stored, double size) {
    // The largest int serves as the mark of a count that did not fit, so only a smaller value is
    // taken as stored.
    if (stored < std::numeric_limits<int32_t>::max()) {
        return stored;
    }
    const TForm_Mivelta* f = Form_Mivelta;
    // The size is in inches when metric is off, while pixelspercm needs centimetres: 20 becomes
    // 50.8.
    const double cm = unitconv.metric ? size : size * 2.54;
    return std::trunc(cm * f->pixelspercm * f->zoom);
}

// ---- colours

TColor BackgroundColour() {
    return Form_Mivelta->pencolorfunc(Form_Mivelta, clBtnFace, true);
}

TColor DrawingRed() {
    return Form_Mivelta->pencolorfunc(Form_Mivelta, clRed, false);
}

// ---- wide canvas calls

int32_t ClampToInt(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    if (v > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    return int32_t(v);
}

// Each coordinate is clamped on its own, so a line to a point beyond the int range changes its
// slope.
void MoveToWide(TCanvas* canvas, int64_t x, int64_t y) {
    canvas->MoveTo(ClampToInt(x), ClampToInt(y));
}

void LineToWide(TCanvas* canvas, int64_t x, int64_t y) {
    canvas->LineTo(ClampToInt(x), ClampToInt(y));
}

void SetPixelWide(TCanvas* canvas, int64_t x, int64_t y, TColor colour) {
    canvas->SetPixel(ClampToInt(x), ClampToInt(y), colour);
}

int64_t TruncWide(double v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) {
        return 0;
    }
    // Just inside the int64 range of about ±9.22e18, so the casts stay defined.
    constexpr double lo = -9.2e18;
    constexpr double hi = 9.2e18;
    if (v <= lo) {
        return int64_t(lo);
    }
    if (v >= hi) {
        return int64_t(hi);
    }
    return int64_t(std::trunc(v));
}

int64_t RoundWide(double v) {
    constexpr double limit = 9007199254740992.0; // 2^53
    if (std::isnan(v)) {
        return 0;
    }
    double t = std::trunc(std::clamp(v, -limit, limit));
    // Comparing the remainder avoids the error of adding 0.5 first, which would lift the largest
    // double below 0.5 to 1. Here 2.5 gives 3 and -2.5 gives -3.
    const double rest = v - t;
    if (rest >= 0.5 && t < limit) {
        t += 1.0;
    } else if (rest <= -0.5 && t > -limit) {
        t -= 1.0;
    }
    return int64_t(t);
}

// ---- directions

double LineDirectionDegreesWithSlope(double ax, double ay, double bx, double by, double slope) {
    // Tested first, so two coinciding points give -90.
    if (std::fabs(bx - ax) < 1e-6) {
        return by > ay ? 90.0 : -90.0;
    }
    if (std::fabs(by - ay) < 1e-6) {
        return bx > ax ? 0.0 : 180.0;
    }
    // The arc tangent covers only -90 to 90, so lines running left need a half turn: from (0, 0)
    // to (-1, 1) the slope -1 gives -45, then 135.
    double a = std::atan(slope) * DegreesPerRadian;
    if (bx > ax && by < ay) {
        a = -std::fabs(a);
    } else if (bx < ax && by > ay) {
        a += 180.0;
    } else if (bx < ax && by < ay) {
        a -= 180.0;
    }
    return a;
}

double LineDirectionDegrees(double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    // The 0 for a zero dx only avoids the division; the vertical case returns before the slope is
    // used.
    return LineDirectionDegreesWithSlope(ax, ay, bx, by, dx == 0.0 ? 0.0 : (by - ay) / dx);
}
