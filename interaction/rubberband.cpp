// The running command's figures between clicks: where they lie, how they are stroked, and their
// redraw after a scroll or inside the full repaint, which paints each over where it stood in the
// view last drawn and draws it again where it belongs now, so that no repaint loses it.
#include "interaction/rubberband.h"

#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawhelpers.h"
#include "render/drawobject.h"
#include "vcl/graphics.h"

TPoint PlacedPointInView(const TForm_Mivelta& f, TPoint p, int32_t sx, int32_t sy) {
    return TPoint{ClampToInt(int64_t(p.x) + f.scrollxfirst - sx),
                  ClampToInt(int64_t(p.y) + f.scrollyfirst - sy)};
}

bool LineBandShown(const TForm_Mivelta& f) {
    return f.oriset && f.drawline && !f.copyseg;
}

bool WindowBandShown(const TForm_Mivelta& f) {
    const bool windowcommand = f.eraseseg || f.copyseg || f.mirrorseg || f.rotateseg ||
                               f.routprofsemiauto || f.scalesel || f.modify || f.eraserout ||
                               f.protrusion || f.offsetauto;
    return f.winoriset && (f.zoomwin || (f.winchk && windowcommand));
}

void StrokeLine(TCanvas* canvas, TPoint from, TPoint to) {
    canvas->MoveTo(from.x, from.y);
    canvas->LineTo(to.x, to.y);
}

void StrokeWindow(TCanvas* canvas, TPoint w, TPoint r) {
    StrokeLine(canvas, w, TPoint{r.x, w.y});
    StrokeLine(canvas, w, TPoint{w.x, r.y});
    StrokeLine(canvas, TPoint{w.x, r.y}, r);
    StrokeLine(canvas, TPoint{r.x, w.y}, r);
}

void BandPen(TCanvas* canvas, TColor colour) {
    canvas->Pen->Style = psSolid;
    canvas->Pen->Width = 1;
    canvas->Pen->Color = colour;
}

namespace {

bool circlePreviewShown(const TForm_Mivelta& f) {
    return f.oriset && f.drawcircle && f.previewradius != 0.0;
}

} // namespace

ObjectRecord CirclePreviewRecord(const TForm_Mivelta& f, double radius) {
    unitconv.PixelToMachineDouble(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, radius, 0.0, 360.0, ObjCircle);
    ObjectRecord circle = EmptyObjectRecord;
    circle.objtype = ObjCircle;
    circle.x3 = f.previewcentremu.x;
    circle.y3 = f.previewcentremu.y;
    circle.radius = machcoords.radius;
    circle.angle1 = machcoords.angle1;
    circle.angle2 = machcoords.angle2;
    return circle;
}

void EraseRunningFigures(TForm_Mivelta& f) {
    TCanvas* canvas = f.Canvas;
    BandPen(canvas, f.pencolorfunc(&f, clBtnFace, true));
    if (LineBandShown(f)) {
        StrokeLine(canvas, PlacedPointInView(f, f.firstpoint, f.scrollxprev, f.scrollyprev),
                   f.rubberend);
    }
    if (WindowBandShown(f)) {
        StrokeWindow(canvas, PlacedPointInView(f, f.winorigin, f.scrollxprev, f.scrollyprev),
                     f.rubberend);
    }
    if (circlePreviewShown(f)) {
        eraseatoldview = 1;
        drawatnewview = 0;
        drawobject.Circle(CirclePreviewRecord(f, f.previewradius));
        drawatnewview = 1;
    }
}

void DrawRunningBands(TForm_Mivelta& f) {
    TCanvas* canvas = f.Canvas;
    // The line band: its start moves with the drawing, its free end stays under the mouse.
    if (LineBandShown(f)) {
        BandPen(canvas, f.pencolorfunc(&f, f.keepout ? clHighlight : clRed, false));
        StrokeLine(canvas, PlacedPointInView(f, f.firstpoint, f.scrollx, f.scrolly), f.rubberend);
    }
    // The window, always red.
    if (WindowBandShown(f)) {
        BandPen(canvas, f.pencolorfunc(&f, clRed, false));
        StrokeWindow(canvas, PlacedPointInView(f, f.winorigin, f.scrollx, f.scrolly), f.rubberend);
    }
}

void DrawRunningFigures(TForm_Mivelta& f) {
    DrawRunningBands(f);
    if (circlePreviewShown(f)) {
        BandPen(f.Canvas, f.pencolorfunc(&f, f.keepout ? clHighlight : clRed, false));
        eraseatoldview = 0;
        drawatnewview = 1;
        drawobject.Circle(CirclePreviewRecord(f, f.previewradius));
        eraseatoldview = 1;
    }
}

void TForm_Mivelta::linewindowcirclemousedrawfunc(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::linewindowcirclemousedrawfunc");
    TForm_Mivelta& f = form != nullptr ? *form : *this;
    // Every old figure goes before any new one is drawn, so that no erased edge cuts a gap into
    // a new one.
    EraseRunningFigures(f);
    DrawRunningFigures(f);
}
