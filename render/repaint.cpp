// The full repaint of the main canvas, which has no back buffer: blank fills where asked, the
// erase pass at the previous view and the draw pass at the current one, then the chrome around
// the work area. Also the paint event, which runs it at once and asks the timer for one more.
#include "render/miveltaattribute.h"

#include <algorithm>
#include <cstdint>

#include "app/Mivelta1.h"
#include "interaction/rubberband.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawhelpers.h"
#include "render/drawobject.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

namespace {

// The work area's far corner at the current view, canvas pixels before scrolling.
struct FarCorner {
    int64_t h;
    int64_t l;
};

FarCorner CurrentFarCorner(const TForm_Mivelta* f) {
    const double w = WorkAreaPixels(f->workpixels.x, f->workwidth);
    const double h = WorkAreaPixels(f->workpixels.y, f->workheight);
    return FarCorner{RoundWide((w - 1.0) - f->originx * f->zoom),
                     RoundWide((h - 1.0) - f->originy * f->zoom)};
}

void Fill(TCanvas* canvas, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    canvas->FillRect(
        Rect(ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)));
}

void Line(TCanvas* canvas, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    MoveToWide(canvas, x1, y1);
    LineToWide(canvas, x2, y2);
}

} // namespace

void MiveltaAttributeClass::UpdateFillExtArea() {
    TraceScope trace("MiveltaAttributeClass::UpdateFillExtArea");
    TForm_Mivelta* f = Form_Mivelta;
    TCanvas* canvas = MainCanvas();
    const int64_t cw = f->ClientWidth;
    const int64_t ch = f->ClientHeight;
    const int64_t barleft = f->ScrollBar2->Left;   // the vertical scroll bar's left edge
    const int64_t bartop = f->ScrollBar1->Top;     // the horizontal scroll bar's top edge
    const int64_t barwidth = f->ScrollBar2->Width; // of the vertical bar
    const int64_t barheight = f->ScrollBar1->Height;
    const TColor background = BackgroundColour();

    // ---- blank fills: the whole client area on a zoom change, else the visible work area when
    // the caller changed the document or the view, or a scroll moved it. The column and row just
    // inside the work-area frame are filled too: nothing else paints them over.
    bool filled = false;
    const bool scrolled = f->scrolldelay && ScrollChanged();
    if (f->zoom != f->zoomprev) {
        canvas->Brush->Color = background;
        Fill(canvas, 0, 0, cw - 1, ch - 1);
        f->zoomprev = f->zoom;
        f->originxprev = f->originx;
        f->originyprev = f->originy;
        filled = true;
    } else if (f->repainting || scrolled) {
        const FarCorner corner = CurrentFarCorner(f);
        const int64_t right = std::min(corner.h - f->scrollx, cw - 1);
        const int64_t bottom = std::min(corner.l - f->scrolly, ch - 1);
        canvas->Brush->Color = background;
        if (right >= 1 && bottom >= 1) {
            Fill(canvas, 0, 0, right, bottom);
        }
        filled = true;
    }

    // ---- erase phase at the previous view, then draw phase at the current one; all objects run
    // both passes themselves. A filled canvas holds nothing of the view last drawn (a scroll
    // fills too: drawing every object twice would cost twice as much for the same pixels), so
    // it has the draw phase alone. The running command's figures go first, so that the drawing
    // shows where they stood.
    if (filled || f->scrolldelay) {
        EraseRunningFigures(*f);
        eraseatoldview = filled ? 0 : 1;
        drawatnewview = 0;
        if (!filled) {
            if (f->showroutarrows) {
                drawobject.DrawRoutingArrow(1);
            }
            if (f->gridshown) {
                drawobject.Grid(f->gridstep, true);
            }
        }
        drawobject.AllObjects();

        eraseatoldview = 0;
        drawatnewview = 1;
        if (f->showroutarrows) {
            drawobject.DrawRoutingArrow(1);
        }
        if (f->gridshown) {
            drawobject.Grid(f->gridstep, true);
        }
    }

    // ---- outside of the work area, in the drawing red
    {
        const FarCorner corner = CurrentFarCorner(f);
        const int64_t o = std::max<int64_t>(corner.h - f->scrollx + 1, 0);
        const int64_t t = std::max<int64_t>(corner.l - f->scrolly + 1, 0);
        canvas->Brush->Color = DrawingRed();
        if (o < barleft - 1) {
            Fill(canvas, o, 0, barleft - 1, bartop - 1);
        }
        if (t < bartop - 1) {
            Fill(canvas, 1, t, barleft - 1, bartop - 1);
        }
        canvas->Brush->Color = background;
    }

    // ---- canvas frame and status-line separator
    canvas->Pen->Style = psSolid;
    canvas->Pen->Width = 1;
    canvas->Pen->Color = clBtnShadow;
    const int64_t lastx = cw - barwidth - 1;
    const int64_t lasty = ch - barheight - 1;
    Line(canvas, 0, 0, 0, lasty);
    LineToWide(canvas, lastx, lasty);
    Line(canvas, 0, 0, lastx, 0);
    LineToWide(canvas, lastx, lasty);
    if (f->statusshown) {
        const int64_t y = int64_t(f->StaticText2->Top) - 1;
        Line(canvas, 0, y, lastx, y);
    }

    // ---- the running command's bands, the work-area frame, the markers
    DrawRunningFigures(*f);
    UpdateBorder();
    canvas->Pen->Color = clGreen;
    drawobject.Marking(f->markers[0], f->markers[1]);
    drawobject.Marking(f->markers[2], f->markers[3]);

    canvas->Pen->Color = DrawingRed();

    // A filled canvas now shows the current view alone: a later scroll erases there, also when
    // the origin moved at the same zoom.
    if (filled) {
        f->originxprev = f->originx;
        f->originyprev = f->originy;
    }
}

// ---- the paint event: a repaint now, and one more from the timer at its second tick

void TForm_Mivelta::Border(TObject*) {
    TraceScope trace("TForm_Mivelta::Border");
    repainting = true;
    miveltaattribute.UpdateFillExtArea();
    repainting = false;
    Tag = 2;
}
