// Lines and polylines with free and grid points: the first click places the start, each further
// click adds a line object from the previous point (consecutive lines share their end point
// exactly). With copyseg set the second-point step only picks the base point of the running copy,
// move, merge, rotation, protrusion or offset.
#include "interaction/clicksteps.h"

#include "interaction/rubberband.h"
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

// The end of the polyline so far in machine units: where the next line starts. Kept apart from
// the canvas pixel, which names another point after a scroll or a zoom.
TPoint polylineend;

// Canvas position now of the point stored in firstpoint.
TPoint firstPointNow(const TForm_Mivelta& f) {
    return PlacedPointInView(f, f.firstpoint, f.scrollx, f.scrolly);
}

} // namespace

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
