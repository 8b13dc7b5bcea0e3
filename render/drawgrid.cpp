// The drawing grid: one-pixel dots every grid step from the view's first grid point to the end
// of the work area or of the window, painted over at the previous view when the view changed.
#include "render/drawobject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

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

// The positions along one axis at which the walk paints its dots, in order, each once: dot k lies
// at round(k x spacing + offset), and the walk ends after the first position for which `ends`
// holds, or at the counter limit. Dots closer together than a pixel share their positions, and
// only about one dot per position is visited: a spacing far below a pixel would otherwise walk
// every grid point of the work area, billions of them in a large one zoomed out.
template <class Ends>
std::vector<int64_t> DotPositions(double spacing, double offset, int32_t step, Ends ends) {
    std::vector<int64_t> positions;
    const int64_t last = CounterLimit / step;
    for (int64_t k = 0; k <= last;) {
        const int64_t p = RoundHalfAway(double(k) * spacing + offset);
        if (positions.empty() || positions.back() != p) {
            positions.push_back(p);
        }
        if (ends(p)) {
            break;
        }
        // Every dot short of p + 0.5 rounds to p (one dot of margin for the division).
        k = std::max(k + 1, TruncWide((double(p) + 0.5 - offset) / spacing) - 1);
    }
    return positions;
}

// Paints the dots at one view, up to the work-area limits (unscrolled canvas pixels) and the
// client area: row by row, each row's dots left to right. The dot that first crosses a limit is
// painted too.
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
    const std::vector<int64_t> columns = DotPositions(
        d, columnoffset, step, [&](int64_t x) { return x > right || x - sx > lastx; });
    const std::vector<int64_t> rows = DotPositions(
        d, rowoffset, step, [&](int64_t y) { return y > bottom || y - sy > lasty; });
    for (const int64_t y : rows) {
        for (const int64_t x : columns) {
            MoveToWide(canvas, x - sx, y - sy);
            LineToWide(canvas, x + 1 - sx, y + 1 - sy);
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
