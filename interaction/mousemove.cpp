// The mouse-move work over the work area: the cursor read-out, the rubber bands and the circle
// preview of the running command, the placement previews, the picking that the next click relies
// on (nearest object, nearest object with the rout objects, grid node) and the cursor shape.
#include "app/timer.h"
#include "interaction/clicksteps.h"
#include "interaction/rubberband.h"
#include "model/compute.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawhelpers.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

#include <cmath>
#include <limits>

namespace {

// The cursor or the circle preview lies beyond the work area.
bool cursoroutside = false;

// A distance in machine units as whole screen pixels at the current zoom: truncated, turned into
// screen pixels and rounded half away from zero. Not rounded to whole unzoomed pixels on the way:
// zoomed in, half an unzoomed pixel is many screen pixels, and would count as no distance.
int32_t screenDistance(double d, double zoom) {
    const double t = std::trunc(d);
    const int32_t machine = !(t < double(std::numeric_limits<int32_t>::max()))
                                ? std::numeric_limits<int32_t>::max()
                                : (t > 0.0 ? int32_t(t) : 0);
    return RoundHalfAway(double(machine) * unitconv.machtopix * zoom);
}

// The canvas frame and the line above the status read-out, which the bands may have crossed.
void redrawCanvasFrame(TForm_Mivelta& f) {
    TCanvas* canvas = f.Canvas;
    BandPen(canvas, clBtnShadow);
    const int lastx = f.ClientWidth - f.ScrollBar2->Width - 1;
    const int lasty = f.ClientHeight - f.ScrollBar1->Height - 1;
    StrokeLine(canvas, TPoint{0, 0}, TPoint{0, lasty});
    StrokeLine(canvas, TPoint{0, lasty}, TPoint{lastx, lasty});
    StrokeLine(canvas, TPoint{0, 0}, TPoint{lastx, 0});
    StrokeLine(canvas, TPoint{lastx, 0}, TPoint{lastx, lasty});
    if (f.statusshown) {
        const int y = f.StaticText2->Top - 1;
        StrokeLine(canvas, TPoint{0, y}, TPoint{lastx, y});
    }
}

// The circle preview: the old circle painted over, the new one drawn through the cursor (or the
// grid node under it), at the current view only.
void circlePreview(TForm_Mivelta& f, int X, int Y, int64_t limx, int64_t limy) {
    TCanvas* canvas = f.Canvas;
    // The centre stays on the drawing point clicked, whatever scrolling came since.
    f.previewcentre =
        TDoublePoint{UnzoomedPixel(double(f.firstpoint.x) + f.scrollxfirst, 0, f.zoom, f.originx),
                     UnzoomedPixel(double(f.firstpoint.y) + f.scrollyfirst, 0, f.zoom, f.originy)};
    f.previewcentremu =
        TPoint{unitconv.PixToMachDbl(f.previewcentre.x), unitconv.PixToMachDbl(f.previewcentre.y)};

    eraseatoldview = 0;
    drawatnewview = 1;
    const double oldradius = f.previewradius;
    if (oldradius != 0.0) {
        BandPen(canvas, f.pencolorfunc(&f, clBtnFace, true));
        drawobject.Circle(CirclePreviewRecord(f, oldradius));
    }
    BandPen(canvas, BandColour(f));

    TDoublePoint cursor = ClickViewPoint(f, X, Y, false);
    if (GridSnapOn(f)) {
        compute.ClosestGridPoint(X, Y, f.gridstep);
        cursor = ClickViewPoint(f, X, Y, true);
    }
    const double dx = cursor.x - f.previewcentre.x;
    const double dy = cursor.y - f.previewcentre.y;
    const double s = std::trunc(dx * dx + dy * dy);
    if (s > 1e-6) {
        const double r = std::sqrt(s);
        drawobject.Circle(CirclePreviewRecord(f, r));
        f.rubberend = TPoint{X, Y};
        // Right and bottom edge of the circle against the work area's, in zoomed pixels.
        auto beyond = [&](double radius) {
            return (f.previewcentre.x + radius - f.originx) * f.zoom > double(limx) ||
                   (f.previewcentre.y + radius - f.originy) * f.zoom > double(limy);
        };
        if (beyond(r)) {
            cursoroutside = true;
        } else if (oldradius != 0.0 && beyond(oldradius)) {
            refocusmain = true;
        }
        f.previewradius = r;
    }
    eraseatoldview = 1;
    drawatnewview = 1;
}

// The selection or zoom window from its first corner to the cursor.
void windowBand(TForm_Mivelta& f, int X, int Y) {
    TCanvas* canvas = f.Canvas;
    const TPoint corner = PlacedPointInView(f, f.winorigin, f.scrollx, f.scrolly);
    BandPen(canvas, f.pencolorfunc(&f, clBtnFace, true));
    StrokeWindow(canvas, corner, f.rubberend);
    BandPen(canvas, f.pencolorfunc(&f, clRed, false));
    StrokeWindow(canvas, corner, TPoint{X, Y});
    f.rubberend = TPoint{X, Y};
}

// What the bands may have painted over: the rout arrows, the grid and every object.
void redrawUnderBands(TForm_Mivelta& f) {
    eraseatoldview = 1;
    drawatnewview = 0;
    if (f.showroutarrows) {
        drawobject.DrawRoutingArrow(1);
    }
    if (f.gridshown) {
        drawobject.Grid(f.gridstep, true);
    }
    drawobject.AllObjects();
    eraseatoldview = 0;
    drawatnewview = 1;
    if (f.showroutarrows) {
        drawobject.DrawRoutingArrow(1);
    }
    if (f.gridshown) {
        drawobject.Grid(f.gridstep, true);
    }
    eraseatoldview = 1;
    drawatnewview = 1;
}

// The nearest objects to the cursor for the next click, in whole screen pixels.
void pick(TForm_Mivelta& f, int X, int Y) {
    int32_t mx = 0;
    int32_t my = 0;
    const TDoublePoint view = ClickViewPoint(f, X, Y, false);
    if (!RoundHalfAwayChecked(view.x * unitconv.pixtomach, mx) ||
        !RoundHalfAwayChecked(view.y * unitconv.pixtomach, my)) {
        // A cursor the machine units cannot hold is near nothing.
        f.nearestdistrout = 1000000;
        f.nearestdist = 1000000;
        return;
    }
    double d = compute.MinimumDistanceConsideringAllObjectsInclRout(mx, my, true);
    f.nearestdistrout = screenDistance(d, f.zoom);
    f.nearestobjrout = f.nearestobj;
    d = compute.MinimumDistanceConsideringAllObjects(mx, my, true);
    f.nearestdist = screenDistance(d, f.zoom);
    if (f.gridshown && f.snapgrid) {
        const double gx = double(X) - f.gridnode.x;
        const double gy = double(Y) - f.gridnode.y;
        const int32_t g = RoundHalfAway(std::sqrt(gx * gx + gy * gy) * std::sqrt(f.zoom));
        if (g < f.nearestdist) {
            f.nearestdist = g;
        }
    }
}

} // namespace

void TForm_Mivelta::MseMoved(TObject*, TShiftState, int X, int Y) {
    TraceScope trace("TForm_Mivelta::MseMoved");
    MseMovedfunc(Form_Mivelta, X, Y);
    compute.endofmousemove();
}

void TForm_Mivelta::MseMovedfunc(TForm_Mivelta* form, int X, int Y) {
    TraceScope trace("TForm_Mivelta::MseMovedfunc");
    TForm_Mivelta& f = form != nullptr ? *form : *this;
    f.prevmousepos = f.mousepos;
    f.mousepos = TPoint{X, Y};
    const bool still = f.prevmousepos.x == X && f.prevmousepos.y == Y;
    if (still && !f.forcemousemove && !LineBandShown(f) && !(f.oriset && f.drawcircle)) {
        // Nothing to redraw, but the drawing may have changed under the resting mouse (a click's
        // erase moves the later objects down one index): pick again, so that the next click acts
        // on what lies under the cursor now.
        compute.ClosestGridPoint(X, Y, f.gridstep);
        pick(f, X, Y);
        return;
    }

    // The last canvas pixel of the work area before scrolling; the stored pixel count stops at
    // the int range, a wider work area takes it from its size.
    const int64_t limx =
        RoundWide((WorkAreaPixels(f.workpixels.x, f.workwidth) - 1.0) - f.originx * f.zoom);
    const int64_t limy =
        RoundWide((WorkAreaPixels(f.workpixels.y, f.workheight) - 1.0) - f.originy * f.zoom);
    mouseactivity = false;
    cursoroutside = false;

    f.previewkind[0] = f.copyseg && f.drawline && f.mergesel && f.oriset && f.pasteseg;
    f.previewkind[1] = f.copyseg && f.copysegsel && f.pasteseg && f.drawline && f.oriset;
    f.previewkind[2] = f.rotateseg && f.mirrorsegsel && f.pasteseg && f.drawline && f.oriset;
    const bool preview = f.previewkind[0] || f.previewkind[1] || f.previewkind[2];
    if (preview) {
        mouseactivity = true;
    }

    auto outside = [&](int64_t x, int64_t y) {
        return x > limx - f.scrollx || y > limy - f.scrolly;
    };
    if (outside(X, Y)) {
        cursoroutside = true;
    } else if (outside(f.prevmousepos.x, f.prevmousepos.y)) {
        refocusmain = true; // back in the work area: the keys go to the main window again
    }

    miveltaattribute.UpdateDisplayOfCursorPosition(X, Y);

    if (f.oriset) {
        mouseactivity = true;
        if (f.drawline) {
            if (!f.copyseg) {
                TCanvas* canvas = f.Canvas;
                const TPoint start = PlacedPointInView(f, f.firstpoint, f.scrollx, f.scrolly);
                BandPen(canvas, f.pencolorfunc(&f, clBtnFace, true));
                StrokeLine(canvas, start, f.rubberend);
                BandPen(canvas, BandColour(f));
                StrokeLine(canvas, start, TPoint{X, Y});
            }
            f.rubberend = TPoint{X, Y};
        }
        if (f.drawcircle) {
            circlePreview(f, X, Y, limx, limy);
        }
        redrawCanvasFrame(f);
    } else {
        f.previewradius = 0.0;
        f.previewcentre = TDoublePoint();
        f.previewcentremu = TPoint();
    }

    if (WindowBandShown(f)) {
        mouseactivity = true;
        windowBand(f, X, Y);
    }

    if (f.previewkind[0]) {
        f.MveMergeObjfunc(&f, X, Y);
    }
    if (f.previewkind[1]) {
        f.MveCopyObjfunc(&f, X, Y);
    }
    if (f.previewkind[2]) {
        f.MveRotateObjfunc(&f, X, Y);
    }

    if (mouseactivity) {
        redrawUnderBands(f);
        // As the full repaint has them: the frame over the grid's dots, which reach the edges of
        // the client area, and the bands over the drawing.
        redrawCanvasFrame(f);
        DrawRunningBands(f);
    }
    if (cursoroutside || preview) {
        FullRepaintOfWorkArea(f);
    } else {
        miveltaattribute.UpdateBorder();
    }

    compute.ClosestGridPoint(X, Y, f.gridstep);
    pick(f, X, Y);
    if (f.nearestdist < 5 && f.snapon) {
        miveltaattribute.CursorTurnToCross();
    } else {
        miveltaattribute.CursorTurnToDrag();
    }

    f.zoomprev = f.zoom;
    f.originxprev = f.originx;
    f.originyprev = f.originy;
    f.scrollxprev = f.scrollx;
    f.scrollyprev = f.scrolly;

    TCanvas* canvas = f.Canvas;
    canvas->Pen->Color = clGreen;
    drawobject.Marking(f.markers[0], f.markers[1]);
    drawobject.Marking(f.markers[2], f.markers[3]);
    canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
}
