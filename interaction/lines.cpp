// Lines and polylines with free, grid and object-snapped points: the first click places the start,
// each further click adds a line object from the previous point (consecutive lines share their end
// point exactly, whichever kind of step placed it). With copyseg set the second-point steps only
// pick the base point of the running copy, move, merge, rotation, protrusion or offset.
#include "interaction/clicksteps.h"

#include "interaction/rubberband.h"
#include "interaction/snap.h"
#include "model/capacityguard.h"
#include "model/objectstore.h"
#include "model/staticinit.h"
#include "model/trace.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/graphics.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

namespace {

constexpr int OtherPointTipSlot = 2;

constexpr int PointObjectTipSlot = 6;
constexpr int LineObjectTipSlot = 7;
constexpr int CurveObjectTipSlot = 8; // a circle, an arc or a parabola

// The end of the polyline so far in machine units: where the next line starts, free or snapped.
// Kept apart from the canvas pixel, which names another point after a scroll or a zoom, and from
// the last record, which an undo in mid-polyline takes away.
TPoint polylineend;

// Canvas position now of the point stored in firstpoint.
TPoint firstPointNow(const TForm_Mivelta& f) {
    return PlacedPointInView(f, f.firstpoint, f.scrollx, f.scrolly);
}

} // namespace

TPoint PolylineEnd() {
    return polylineend;
}

void clicksteps::FirstLinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("FirstLinePoint");
    const bool grid = GridSnapOn(f);
    const int32_t X = grid ? f.gridnode.x : click.X;
    const int32_t Y = grid ? f.gridnode.y : click.Y;
    TPoint start;
    if (!ViewToMachine(ClickViewPoint(f, X, Y, grid), ObjEmpty, start)) {
        Beep(); // a point the machine units cannot hold
        return;
    }
    // The line this point starts needs a free slot; a base-point pick makes no object.
    if (!f.copyseg && !CapacityGuard(f.objnum, 1)) {
        return;
    }

    f.StaticText4->Caption = miveltaattribute.UiTextTable[OtherPointTipSlot] + blanktext;
    click.X = X;
    click.Y = Y;
    TCanvas* canvas = f.Canvas;
    BandPen(canvas, f.pencolorfunc(&f, clBtnFace, true));
    StrokeLine(canvas, firstPointNow(f), f.rubberend); // a band left by an earlier polyline
    canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    canvas->MoveTo(X, Y);
    f.firstpoint = TPoint{X, Y};
    f.scrollxfirst = f.scrollx;
    f.scrollyfirst = f.scrolly;
    if (f.objnum >= 0 && f.objnum < ObjectCapacity) {
        ObjectArray[f.objnum].x1 = start.x;
        ObjectArray[f.objnum].y1 = start.y;
    }
    polylineend = start;
    f.polylinepoints = 1;
    f.oriset = true;
}

void clicksteps::SecondLinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SecondLinePoint");
    TCanvas* canvas = f.Canvas;
    const TPoint from = firstPointNow(f);
    const bool grid = GridSnapOn(f);
    if (grid) {
        if (!f.copyseg) {
            BandPen(canvas, f.pencolorfunc(&f, clBtnFace, true));
            StrokeLine(canvas, from, TPoint{click.X, click.Y});
        }
        click.X = f.gridnode.x;
        click.Y = f.gridnode.y;
    }
    const TDoublePoint view = ClickViewPoint(f, click.X, click.Y, grid);
    TPoint end;
    if (!ViewToMachine(view, ObjLine, end)) {
        Beep(); // a point the machine units cannot hold
        return;
    }
    // No line of zero length: the points are compared as the machine will cut them.
    if (!f.copyseg && end.x == polylineend.x && end.y == polylineend.y) {
        return;
    }
    if (!f.copyseg && !CapacityGuard(f.objnum, 1)) {
        return;
    }

    if (!f.copyseg) {
        BandPen(canvas, f.pencolorfunc(&f, clRed, false));
        StrokeLine(canvas, from, TPoint{click.X, click.Y});
    }
    if (f.copyseg && !f.pasteseg) {
        f.markers[0] = view.x;
        f.markers[1] = view.y;
        canvas->Pen->Color = clGreen;
        drawobject.Marking(view.x, view.y);
        canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    }
    ++f.polylinepoints;
    if (!f.copyseg) {
        ObjectRecord line = EmptyObjectRecord;
        line.x1 = polylineend.x;
        line.y1 = polylineend.y;
        line.x2 = end.x;
        line.y2 = end.y;
        line.objtype = ObjLine;
        AppendNewObject(f, line);
    } else {
        f.basepoint = end;
    }
    polylineend = end;
    f.firstpoint = TPoint{click.X, click.Y};
    f.scrollxfirst = f.scrollx;
    f.scrollyfirst = f.scrolly;
    miveltaattribute.UpdateDisplayOfCursorPosition(click.X, click.Y);
}

// ======== snapped points: the point of the nearest object that the snap kinds choose

namespace {

bool samePoint(TPoint a, TPoint b) {
    return a.x == b.x && a.y == b.y;
}

void snappedFirstPoint(TForm_Mivelta& f, ClickContext& click, int tipslot) {
    // The line this point starts needs a free slot; a base-point pick makes no object.
    if (!f.copyseg && !CapacityGuard(f.objnum, 1)) {
        return;
    }
    SetTip(f, tipslot);
    const SnapPoint snapped = ResolveObjectSnap(f, click.X, click.Y, nullptr);
    if (snapped.kind == 0) {
        return;
    }
    TCanvas* canvas = f.Canvas;
    BandPen(canvas, f.pencolorfunc(&f, clBtnFace, true));
    StrokeLine(canvas, firstPointNow(f), f.rubberend); // a band left by an earlier polyline
    if (f.objnum >= 0 && f.objnum < ObjectCapacity) {
        ObjectArray[f.objnum].x1 = snapped.point.x;
        ObjectArray[f.objnum].y1 = snapped.point.y;
    }
    f.firstpoint = SnappedCanvasPixel(f, snapped.point);
    canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    canvas->MoveTo(f.firstpoint.x, f.firstpoint.y);
    polylineend = snapped.point;
    f.polylinepoints = 1;
    f.oriset = true;
    f.scrollxfirst = f.scrollx;
    f.scrollyfirst = f.scrolly;
}

// `tangent`: the nearest object is a curve, which offers the tangent point of the line drawn from
// the polyline's end (not while a copy picks its base point: no line is drawn then).
void snappedNextPoint(TForm_Mivelta& f, ClickContext& click, bool tangent) {
    const TPoint from = polylineend;
    const SnapPoint snapped =
        ResolveObjectSnap(f, click.X, click.Y, tangent && !f.copyseg ? &from : nullptr);
    if (snapped.kind == 0) {
        return;
    }
    const TDoublePoint view = SnappedViewPoint(snapped.point);
    f.markers[0] = view.x;
    f.markers[1] = view.y;
    f.secondpoint = SnappedCanvasPixel(f, snapped.point);
    TCanvas* canvas = f.Canvas;
    if (f.copyseg) {
        f.basepoint = snapped.point;
        if (!f.pasteseg) {
            canvas->Pen->Color = clGreen;
            drawobject.Marking(view.x, view.y);
            canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
        }
        return;
    }
    // No line of zero length: the points are compared as the machine will cut them.
    if (samePoint(snapped.point, from) || !CapacityGuard(f.objnum, 1)) {
        return;
    }
    const TPoint start = firstPointNow(f);
    BandPen(canvas, f.pencolorfunc(&f, clBtnFace, true));
    StrokeLine(canvas, start, TPoint{click.X, click.Y});
    BandPen(canvas, f.pencolorfunc(&f, clRed, false));
    StrokeLine(canvas, start, f.secondpoint);
    ++f.polylinepoints;
    ObjectRecord line = EmptyObjectRecord;
    line.x1 = from.x;
    line.y1 = from.y;
    line.x2 = snapped.point.x;
    line.y2 = snapped.point.y;
    line.objtype = ObjLine;
    AppendNewObject(f, line);
    polylineend = snapped.point;
    f.firstpoint = f.secondpoint;
    f.scrollxfirst = f.scrollx;
    f.scrollyfirst = f.scrolly;
}

} // namespace

void clicksteps::SnapPointFirstLinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapPointFirstLinePoint");
    snappedFirstPoint(f, click, PointObjectTipSlot);
}

void clicksteps::SnapLineFirstLinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapLineFirstLinePoint");
    snappedFirstPoint(f, click, LineObjectTipSlot);
}

void clicksteps::SnapCircleFirstLinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapCircleFirstLinePoint");
    snappedFirstPoint(f, click, CurveObjectTipSlot);
}

void clicksteps::SnapSplineFirstLinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapSplineFirstLinePoint");
    snappedFirstPoint(f, click, CurveObjectTipSlot);
}

void clicksteps::SnapPointSecondLinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapPointSecondLinePoint");
    snappedNextPoint(f, click, false);
}

void clicksteps::SnapLineSecondLinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapLineSecondLinePoint");
    snappedNextPoint(f, click, false);
}

void clicksteps::SnapCircleSecondLinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapCircleSecondLinePoint");
    snappedNextPoint(f, click, true);
}

void clicksteps::SnapSplineSecondLinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapSplineSecondLinePoint");
    snappedNextPoint(f, click, true);
}
