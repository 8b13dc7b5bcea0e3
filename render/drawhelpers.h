// What the drawing routines share: the view that maps unzoomed pixels to canvas pixels (current
// or previous), the visible part of the main canvas, canvas calls taking wide integers (so that
// no offset added to a far-off pixel can overflow), the two standard colours and line directions.
#pragma once

#include <cstdint>

#include "model/unitconv.h"
#include "vcl/types.h"

class TCanvas;

// A view: canvas pixel = round((p - origin) × zoom) - scroll, rounded half away from zero.
struct CanvasView {
    double zoom = 1.0;
    double originx = 0.0; // unzoomed px
    double originy = 0.0;
    int32_t scrollx = 0; // canvas px
    int32_t scrolly = 0;

    int64_t X(double px) const;
    int64_t Y(double py) const;
    // Zoomed and unscrolled, not rounded.
    double ZoomedX(double px) const { return (px - originx) * zoom; }
    double ZoomedY(double py) const { return (py - originy) * zoom; }
};

// The main window's view now, and the view its canvas was last drawn at.
CanvasView CurrentView();
CanvasView PreviousView();
// The scroll offsets differ from those of the view last drawn: the erase passes run only then.
bool ScrollChanged();

// The visible main canvas: x from -1 to right - 1, y up to bottom - 1, no limit at the top.
// right is the left edge of the vertical scroll bar minus 1; bottom the top of the status
// read-out minus 1 while the status line shows, else the top of the horizontal scroll bar minus 1.
struct VisibleArea {
    int64_t right = 0;
    int64_t bottom = 0;
    bool Contains(int64_t x, int64_t y) const {
        return x >= -1 && x <= right - 1 && y <= bottom - 1;
    }
};
VisibleArea MainVisibleArea();

TCanvas* MainCanvas();
TCanvas* PrinterCanvas();

// The screen background (button face through the background scheme) and the drawing red
// (red through the canvas scheme).
TColor BackgroundColour();
TColor DrawingRed();

// The work area's width or height in pixels at the current zoom: the stored count `workpixels`,
// or, once the zoom has made it too large for its int, the count from the work size (`workwidth`
// or `workheight`, in the unit shown) itself.
double WorkAreaPixels(int32_t stored, double size);

// Canvas calls on wide coordinates, clamped to the int range (the canvas clips far-off points).
int32_t ClampToInt(int64_t v);
void MoveToWide(TCanvas* canvas, int64_t x, int64_t y);
void LineToWide(TCanvas* canvas, int64_t x, int64_t y);
void SetPixelWide(TCanvas* canvas, int64_t x, int64_t y, TColor colour);

// Truncation toward zero into int64, total: NaN gives 0, values beyond the range the nearest limit.
int64_t TruncWide(double v);
// Rounding half away from zero into int64, total: NaN gives 0, and values are kept within
// ±2^53, so that a few of them can be added without overflow.
int64_t RoundWide(double v);

// Direction in degrees of the line from a to b, y growing downward: ±90 for |Δx| < 1e-6, 0 or
// 180 for |Δy| < 1e-6, else the arc tangent put in the right quadrant.
double LineDirectionDegrees(double ax, double ay, double bx, double by);
// The same quadrant rule with the arc tangent of `slope` in place of the line's own slope.
double LineDirectionDegreesWithSlope(double ax, double ay, double bx, double by, double slope);

// Degrees to radians with the program's π.
inline double DegToRad(double degrees) {
    return degrees * Pi / 180.0;
}
