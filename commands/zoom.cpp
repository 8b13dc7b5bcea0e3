// The Zoom menu: zoom in by two, the zoom window's launcher, the fit of the work area, zoom out
// (back through the view history above zoom 1, by three quarters below it) and the reset to the
// base view; and the view steps they share with the zoom window's second click. None of them
// touches the drawing or passes through the Esc step-back.
#include "commands/zoom.h"

#include "interaction/clicksteps.h"
#include "interaction/rubberband.h"
#include "interaction/snap.h"
#include "model/compute.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawhelpers.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr double ZoomInFactor = 2.0;
constexpr double ZoomOutFactor = 0.75;
// Just below 0.75 to the tenth power: the eleventh step down from zoom 1 stops here.
constexpr double ZoomFloor = 0.056313514709;

constexpr int ZoomFirstTipSlot = 80;
constexpr int ZoomFirstTipSlotArmed = 140; // the launcher's wording, two blanks before ZOOM
constexpr int ZoomEndedTipSlot = 81;

// The command state that the zoom window holds while it runs, in zoomsavedmodes order.
bool TForm_Mivelta::*const zoomHeldModes[24] = {
    &TForm_Mivelta::breakseg,   &TForm_Mivelta::breaksegsel, &TForm_Mivelta::mirrorseg,
    &TForm_Mivelta::mirrorsegsel, &TForm_Mivelta::copyseg,   &TForm_Mivelta::copysegsel,
    &TForm_Mivelta::pasteseg,   &TForm_Mivelta::eraseseg,    &TForm_Mivelta::drawpoint,
    &TForm_Mivelta::drawline,   &TForm_Mivelta::drawcircle,  &TForm_Mivelta::drawarc,
    &TForm_Mivelta::drawspline, &TForm_Mivelta::rotateseg,   &TForm_Mivelta::oriset,
    &TForm_Mivelta::winoriset,  &TForm_Mivelta::routprof,    &TForm_Mivelta::routprofsemiauto,
    &TForm_Mivelta::mergesel,   &TForm_Mivelta::scalesel,    &TForm_Mivelta::modify,
    &TForm_Mivelta::eraserout,  &TForm_Mivelta::protrusion,  &TForm_Mivelta::offsetauto,
};
constexpr int HeldOriset = 14;
constexpr int HeldWinoriset = 15;

// The first corner of a selection window held by the zoom window: the zoom's own corner takes
// winorigin while it runs.
PlacedWindowCorner heldwindowcorner;

const std::string& text(int slot) {
    return miveltaattribute.UiTextTable[slot];
}

// The canvas wiped to the button face up to the scroll bars (the full repaint then fills what
// the view covers).
void wipeCanvas(TForm_Mivelta& f) {
    TCanvas* canvas = f.Canvas;
    canvas->Brush->Color = f.pencolorfunc(&f, clBtnFace, false);
    canvas->FillRect(Rect(0, 0, f.ScrollBar2->Left - 1, f.ScrollBar1->Top - 1));
    canvas->Brush->Color = f.pencolorfunc(&f, clBtnFace, true);
}

// The line band painted over where it stands now, from its start to its free end.
void wipeLineBand(TForm_Mivelta& f) {
    BandPen(f.Canvas, f.pencolorfunc(&f, clBtnFace, true));
    StrokeLine(f.Canvas, PlacedPointInView(f, f.firstpoint, f.scrollx, f.scrolly), f.rubberend);
}

// Steps 5 and 6 that end every zoom command: the band of a line in progress anchored again, then
// the mouse-move work at the last mouse position (previews, picking, read-out).
void followNewView(TForm_Mivelta& f) {
    ReanchorCircleCentre(f);
    ReanchorOffsetFocus(f);
    if (!ReanchorLineBand(f)) {
        return;
    }
    f.MseMovedfunc(&f, f.mousepos.x, f.mousepos.y);
}

// The zoom window, when armed, is given up, and its first tip gives way to the idle tip. A command
// it holds goes on in the new view, as after the window's second click: dropped, it would leave
// its working copy in the drawing and its placed points set.
void cancelZoomWindow(TForm_Mivelta& f) {
    if (GiveBackZoomHeldCommand(f)) {
        return;
    }
    f.zoomwin = false;
    const std::string& tip = f.StaticText4->Caption();
    if (tip == text(ZoomFirstTipSlot) || tip == text(ZoomFirstTipSlotArmed)) {
        f.StaticText4->Caption = text(ZoomEndedTipSlot);
    }
}

// Work area in pixels, repaint and markers for a new view that has a history entry.
void showRecordedView(TForm_Mivelta& f) {
    UpdateWorkPixels();
    FullRepaintOfWorkArea(f);
    RedrawMarkers(f);
    PushViewHistory(f);
    followNewView(f);
}

// Work area in pixels, canvas wipe, repaint and markers for a view reached by zooming out.
void showUnrecordedView(TForm_Mivelta& f) {
    UpdateWorkPixels();
    wipeCanvas(f);
    FullRepaintOfWorkArea(f);
    RedrawMarkers(f);
    followNewView(f);
}

void setView(TForm_Mivelta& f, const ViewLevel& view) {
    f.zoom = view.zoom;
    f.originx = view.originx;
    f.originy = view.originy;
}

} // namespace

// ---- the shared steps

void RedrawMarkers(TForm_Mivelta& f) {
    TCanvas* canvas = f.Canvas;
    for (int m = 0; m < 2; ++m) {
        if (f.markers[2 * m] >= 0.0) {
            canvas->Pen->Color = clGreen;
            drawobject.Marking(f.markers[2 * m], f.markers[2 * m + 1]);
            canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
        }
    }
}

void PushViewHistory(TForm_Mivelta& f) {
    const int32_t k = f.zoomhistorycount;
    if (k >= 0 && k < ViewHistoryLevels - 1) {
        ViewHistory[k] = ViewLevel{f.zoom, f.originx, f.originy};
        f.zoomhistorycount = k + 1;
    } else if (k == ViewHistoryLevels - 1) {
        f.zoomhistorycount = ViewHistoryLevels;
    }
}

bool ReanchorLineBand(TForm_Mivelta& f) {
    if (!LineBandShown(f)) {
        return true;
    }
    wipeLineBand(f);
    if (f.polylinepoints < 1) {
        return false;
    }
    // The point the next side starts from: the first point, or the end of the last side placed,
    // which an undo in mid-polyline takes out of the drawing while the polyline goes on from it.
    const TPoint anchor = PolylineEnd();
    const double m = unitconv.machtopix;
    f.firstpoint = TPoint{CanvasPixel(anchor.x * m, f.originx, f.zoom, f.scrollx),
                          CanvasPixel(anchor.y * m, f.originy, f.zoom, f.scrolly)};
    f.scrollxfirst = f.scrollx;
    f.scrollyfirst = f.scrolly;
    return true;
}

void ReanchorCircleCentre(TForm_Mivelta& f) {
    if (!(f.oriset && f.drawcircle)) {
        return;
    }
    // The preview the repaint drew goes first: the next mouse move draws it about the centre
    // taken again here, which the rounding to a canvas pixel may have shifted a little.
    if (f.previewradius != 0.0) {
        BandPen(f.Canvas, f.pencolorfunc(&f, clBtnFace, true));
        eraseatoldview = 0;
        drawatnewview = 1;
        drawobject.Circle(CirclePreviewRecord(f, f.previewradius));
        eraseatoldview = 1;
        f.previewradius = 0.0;
    }
    f.firstpoint = SnappedCanvasPixel(f, f.placedpoints[0]);
    f.scrollxfirst = f.scrollx;
    f.scrollyfirst = f.scrolly;
}

PlacedWindowCorner TakeWindowCorner(const TForm_Mivelta& f) {
    if (!f.winoriset) {
        return PlacedWindowCorner{};
    }
    const double m = unitconv.pixtomach;
    return PlacedWindowCorner{
        true, TDoublePoint{UnzoomedPixel(f.winorigin.x, f.scrollxfirst, f.zoom, f.originx) * m,
                           UnzoomedPixel(f.winorigin.y, f.scrollyfirst, f.zoom, f.originy) * m}};
}

void ReanchorWindowCorner(TForm_Mivelta& f, const PlacedWindowCorner& corner) {
    if (!corner.placed) {
        return;
    }
    const double m = unitconv.machtopix;
    f.winorigin = TPoint{CanvasPixel(corner.machine.x * m, f.originx, f.zoom, f.scrollx),
                         CanvasPixel(corner.machine.y * m, f.originy, f.zoom, f.scrolly)};
    f.scrollxfirst = f.scrollx;
    f.scrollyfirst = f.scrolly;
}

void ReanchorOffsetFocus(TForm_Mivelta& f) {
    // The focus marker holds the focus click's point in view coordinates.
    if (!(f.offsetauto && f.winchk && f.copysegsel) || f.markers[0] < 0.0) {
        return;
    }
    f.focuspixel = TPoint{CanvasPixel(f.markers[0], f.originx, f.zoom, f.scrollx),
                          CanvasPixel(f.markers[1], f.originy, f.zoom, f.scrolly)};
}

// ---- the Zoom menu

void TForm_Mivelta::Factor1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Factor1Click");
    cancelZoomWindow(*this);
    const PlacedWindowCorner corner = TakeWindowCorner(*this);
    zoom = std::min(zoom * ZoomInFactor, ZoomCeiling);
    ReanchorWindowCorner(*this, corner);
    showRecordedView(*this);
}

void TForm_Mivelta::Unzoom1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Unzoom1Click");
    const bool back = zoom > 1.0;
    if (!back) {
        cancelZoomWindow(*this);
    }
    const PlacedWindowCorner corner = TakeWindowCorner(*this);
    if (back) {
        // Back to the view before the last recorded zoom-in; the first one returns to the base
        // view in the last entry. An armed zoom window stays armed.
        const int32_t k = std::clamp<int32_t>(zoomhistorycount, 0, ViewHistoryLevels);
        if (k == 1) {
            setView(*this, ViewHistory[ViewHistoryLevels - 1]);
            zoomhistorycount = 0;
        } else if (k >= 2) {
            setView(*this, ViewHistory[k - 2]);
            zoomhistorycount = k - 1;
        }
    } else {
        zoom *= ZoomOutFactor;
        if (zoom < ZoomFloor) {
            zoom = ZoomFloor;
        }
    }
    ReanchorWindowCorner(*this, corner);
    showUnrecordedView(*this);
}

void TForm_Mivelta::ZoomExtentClick(TObject*) {
    TraceScope trace("TForm_Mivelta::ZoomExtentClick");
    // The work area fitted into the canvas left of and above the scroll bars.
    const double w = double(ClientWidth) - ScrollBar2->Width;
    const double h = double(ClientHeight) - ScrollBar1->Height;
    const double inches = unitconv.metric ? 1.0 : 2.54;
    const double zx = w / (workwidth * inches * pixelspercm);
    const double zy = h / (workheight * inches * pixelspercm);
    const double fit = zx < zy ? zx : zy;
    // A canvas or work area without size has no fit; every later view would divide by it.
    if (!(fit > 0.0) || !std::isfinite(fit)) {
        return;
    }
    cancelZoomWindow(*this);
    const PlacedWindowCorner corner = TakeWindowCorner(*this);
    zoom = fit;
    originx = originy = 0.0;
    ReanchorWindowCorner(*this, corner);
    showRecordedView(*this);
}

void TForm_Mivelta::Reset1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Reset1Click");
    const PlacedWindowCorner corner = TakeWindowCorner(*this);
    originx = originy = 0.0;
    zoom = 1.0;
    zoomprev = 1.0;
    originxprev = originyprev = 0.0;
    std::fill(std::begin(ViewHistory), std::end(ViewHistory), ViewLevel{1.0, 0.0, 0.0});
    zoomhistorycount = 0;
    ReanchorWindowCorner(*this, corner);
    showUnrecordedView(*this);
}

void TForm_Mivelta::Window2Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Window2Click");
    Tag = 2;
    // Chosen again while it holds a command: the window starts afresh and the command and its tip
    // stay held, not overwritten by the cleared flags and the zoom's tip.
    if (ZoomHoldsCommand(*this)) {
        winoriset = false;
        StaticText4->Caption = text(ZoomFirstTipSlotArmed);
        return;
    }
    zoomsavedtip = StaticText4->Caption();
    if (LineBandShown(*this)) {
        wipeLineBand(*this);
    }
    if (drawline && !oriset && !copyseg) {
        drawline = false;
    }
    zoomwin = true;
    StaticText4->Caption = text(ZoomFirstTipSlotArmed);
    if (winoriset) {
        heldwindowcorner = TakeWindowCorner(*this);
    }
    for (int k = 0; k < 24; ++k) {
        zoomsavedmodes[k] = this->*zoomHeldModes[k];
        if (k != HeldOriset) {
            this->*zoomHeldModes[k] = false;
        }
    }
}

// ---- the zoom window's command state, given back by its second click

bool RestoreZoomHeldModes(TForm_Mivelta& f) {
    bool interrupted = false;
    const bool heldcorner = f.zoomsavedmodes[HeldWinoriset];
    for (int k = 0; k < 24; ++k) {
        f.*zoomHeldModes[k] = f.zoomsavedmodes[k];
        interrupted = interrupted || (k != HeldOriset && f.zoomsavedmodes[k]);
        f.zoomsavedmodes[k] = false;
    }
    if (heldcorner) {
        // The held window goes on from the corner it was given, in the view shown now.
        ReanchorWindowCorner(f, heldwindowcorner);
    }
    return interrupted;
}

bool ZoomHoldsCommand(const TForm_Mivelta& f) {
    if (!f.zoomwin) {
        return false;
    }
    for (int k = 0; k < 24; ++k) {
        if (k != HeldOriset && f.zoomsavedmodes[k]) {
            return true;
        }
    }
    return false;
}

bool ZoomHoldsFlag(const TForm_Mivelta& f, bool TForm_Mivelta::*flag) {
    if (!f.zoomwin) {
        return false;
    }
    for (int k = 0; k < 24; ++k) {
        if (zoomHeldModes[k] == flag) {
            return f.zoomsavedmodes[k];
        }
    }
    return false;
}

bool GiveBackZoomHeldCommand(TForm_Mivelta& f) {
    if (!ZoomHoldsCommand(f)) {
        return false;
    }
    RestoreZoomHeldModes(f);
    f.zoomwin = false;
    f.StaticText4->Caption = f.zoomsavedtip;
    return true;
}

void StepBackWhatRuns(TForm_Mivelta& f) {
    WORD key = VK_ESCAPE;
    f.EscKeyPressfunc(&f, &key);
    if (GiveBackZoomHeldCommand(f)) {
        f.EscKeyPressfunc(&f, &key);
    }
}
