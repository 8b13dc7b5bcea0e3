// The figures a running command keeps on the canvas between clicks (the line band, the selection
// or zoom window, the circle preview): when each is shown, where its placed corner lies in a
// view, and how each is stroked. Shared by the mouse-move work and the redraw after a scroll.
#pragma once

#include <cstdint>

#include "app/Mivelta1.h"
#include "model/objectrecord.h"

class TCanvas;

// Canvas position, in the view with scroll offsets (sx, sy), of a point placed at canvas
// position p while the offsets were scrollxfirst and scrollyfirst.
TPoint PlacedPointInView(const TForm_Mivelta& f, TPoint p, int32_t sx, int32_t sy);

// The line band follows the mouse from the first point (not while a copy picks its base point).
bool LineBandShown(const TForm_Mivelta& f);
// The selection window of a command acting by window, or the zoom window.
bool WindowBandShown(const TForm_Mivelta& f);

// The rectangle with corners w and r, in the pen as it is: top, left, bottom, right.
void StrokeWindow(TCanvas* canvas, TPoint w, TPoint r);
// A segment in the pen as it is (its end pixel left out, as every line).
void StrokeLine(TCanvas* canvas, TPoint from, TPoint to);
// Solid pen of width 1 in `colour`, as the bands are drawn and painted over.
void BandPen(TCanvas* canvas, TColor colour);

// The circle preview as a circle record in machine units: the kept centre and `radius` (unzoomed
// pixels), a full turn.
ObjectRecord CirclePreviewRecord(const TForm_Mivelta& f, double radius);

// The running command's figures (line band, selection or zoom window, circle preview) painted
// over where they stood in the view last drawn; then drawn where they belong in the view now
// shown. The full repaint paints them over before it draws the drawing, and draws them last.
void EraseRunningFigures(TForm_Mivelta& f);
void DrawRunningFigures(TForm_Mivelta& f);
// The line band and the window alone drawn where they belong (the circle preview keeps the
// radius last drawn even when the mouse-move drew none).
void DrawRunningBands(TForm_Mivelta& f);
