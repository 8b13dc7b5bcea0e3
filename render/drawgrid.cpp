// The drawing grid: one-pixel dots every grid step from the view's first grid point to the end
// of the work area or of the window, painted over at the previous view when the view changed.
#include "render/drawobject.h"

#include <cmath>
#include <cstdlib>

#include "app/Mivelta1.h"
#include "render/drawhelpers.h"
#include "vcl/graphics.h"

namespace {

// The grid counters (step multiples in unzoomed pixels) stop here at the latest.
constexpr int64_t CounterLimit = 1000000000;

// Offset of the first grid line after the view origin, in zoomed pixels; writes the division of
// the truncated origin by the step into `division`.
double FirstLineOffset(double origin, int32_t step, double zoom, std::div_t& division) {
    const int64_t o = TruncWide(origin);
    const int64_t q = o / step;
    const int64_t r = o % step;
    division.quot = ClampToInt(q);
    division.rem = ClampToInt(r);
    return r != 0 ? (double(q + 1) * step - origin) * zoom : 0.0;
}

// Paints the dots at one view, up to the work-area limits (unscrolled canvas pixels) and the
// client area.
void WalkDots(TCanvas* canvas, const CanvasView& view, int32_t step, int64_t right,
              int64_t bottom) {
    TForm_Mivelta* f = Form_Mivelta;
    const double d = step * view.zoom;
    if (!(d > 0.0) || !std::isfinite(d)) {
        return;
    }
    const double columnoffset = FirstLineOffset(view.originx, step, view.zoom, f->divresult);
    const double rowoffset = FirstLineOffset(view.originy, step, view.zoom, f->divresult);
    if (!std::isfinite(columnoffset) || !std::isfinite(rowoffset)) {
        return; // a view origin that is no number would never reach the window's edge
    }
    const int64_t lastx = int64_t(f->ClientWidth) - 1;
    const int64_t lasty = int64_t(f->ClientHeight) - 1;
    const int64_t sx = view.scrollx;
    const int64_t sy = view.scrolly;
    for (int64_t j = 0; j * step <= CounterLimit; ++j) {
        const int64_t y = RoundHalfAway(double(j) * d + rowoffset);
        for (int64_t i = 0; i * step <= CounterLimit; ++i) {
            const int64_t x = RoundHalfAway(double(i) * d + columnoffset);
            MoveToWide(canvas, x - sx, y - sy);
            LineToWide(canvas, x + 1 - sx, y + 1 - sy);
            if (x > right || x - sx > lastx) {
                break;
            }
        }
        if (y > bottom || y - sy > lasty) {
            break;
        }
    }
}

} // namespace

void DrawObjectClass::Grid(int32_t step, bool draw) {
    if (step <= 0) {
        return; // no grid without a step
    }
    TForm_Mivelta* f = Form_Mivelta;
    TCanvas* canvas = MainCanvas();

    double w = f->workwidth;
    double h = f->workheight;
    if (!unitconv.metric) {
        w *= 2.54;
        h *= 2.54;
    }
    const int64_t right = RoundHalfAway((w * f->pixelspercm - f->originx) * f->zoom - 1);
    const int64_t bottom = RoundHalfAway((h * f->pixelspercm - f->originy) * f->zoom - 1);

    canvas->Pen->Style = psSolid;
    canvas->Pen->Color = draw ? DrawingRed() : BackgroundColour();

    const bool viewchanged = f->zoom != f->zoomprev || ScrollChanged();
    if (draw && eraseatoldview && viewchanged) {
        canvas->Pen->Color = BackgroundColour();
        WalkDots(canvas, PreviousView(), step, right, bottom);
        canvas->Pen->Color = DrawingRed();
    }
    if (drawatnewview) {
        WalkDots(canvas, CurrentView(), step, right, bottom);
    }
}
