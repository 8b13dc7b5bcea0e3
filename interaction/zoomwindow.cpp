// The zoom window's two clicks: the first places a corner, the second zooms so that the window
// fills the canvas (a whole zoom from 1 to 16384), records the view, and gives back the command
// that the launcher held, which goes on in the new view.
#include "interaction/clicksteps.h"

#include "commands/zoom.h"
#include "interaction/rubberband.h"
#include "model/compute.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SecondCornerTipSlot = 79;
constexpr int FirstCornerTipSlot = 80;

// The window's two corners in view coordinates, smaller first on each axis: the first as placed
// (at the scroll offsets of then), the far one where the last mouse move left the band.
struct ViewWindow {
    double left;
    double top;
    double right;
    double bottom;
};

ViewWindow windowInView(const TForm_Mivelta& f) {
    const double ax = (f.winorigin.x + double(f.scrollxfirst)) / f.zoom + f.originx;
    const double ay = (f.winorigin.y + double(f.scrollyfirst)) / f.zoom + f.originy;
    const double bx = (f.rubberend.x + double(f.scrollx)) / f.zoom + f.originx;
    const double by = (f.rubberend.y + double(f.scrolly)) / f.zoom + f.originy;
    return ViewWindow{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

// The whole zoom that fits the window into the client area, 1 to 16384. A window that is a
// single point has no size to fit: zoom 1.
double zoomFitting(const TForm_Mivelta& f, const ViewWindow& w) {
    const double width = w.right - w.left;
    const double height = w.bottom - w.top;
    if (width == 0.0 && height == 0.0) {
        return 1.0;
    }
    const double zx = f.ClientWidth / width;
    const double zy = f.ClientHeight / height;
    const double z = std::round(zx < zy ? zx : zy); // half away from zero, as every rounding
    return std::clamp(z, 1.0, ZoomCeiling);
}

} // namespace

void clicksteps::ZoomOrigin(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("ZoomOrigin");
    f.StaticText4->Caption = miveltaattribute.UiTextTable[SecondCornerTipSlot];
    f.winorigin = TPoint{click.X, click.Y};
    f.rubberend = f.winorigin;
    f.scrollxfirst = f.scrollx;
    f.scrollyfirst = f.scrolly;
    f.winoriset = true;
}

void clicksteps::ZoomWindow(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("ZoomWindow");
    f.StaticText4->Caption = miveltaattribute.UiTextTable[FirstCornerTipSlot];
    f.winoriset = false;

    // The band painted over where it stands.
    TCanvas* canvas = f.Canvas;
    BandPen(canvas, f.pencolorfunc(&f, clBtnFace, true));
    StrokeWindow(canvas, PlacedPointInView(f, f.winorigin, f.scrollx, f.scrolly), f.rubberend);

    // The window's top-left corner comes to the top-left of the scrolled canvas.
    const ViewWindow window = windowInView(f);
    f.zoom = zoomFitting(f, window);
    f.originx = window.left - f.scrollx / f.zoom;
    f.originy = window.top - f.scrolly / f.zoom;
    PushViewHistory(f);
    UpdateWorkPixels();
    FullRepaintOfWorkArea(f);
    RedrawMarkers(f);

    // The command that ran when the zoom started goes on, with its tip; without one the zoom
    // window stays armed for a further window.
    if (RestoreZoomHeldModes(f)) {
        f.zoomwin = false;
        f.StaticText4->Caption = f.zoomsavedtip;
    }
    ReanchorCircleCentre(f);
    ReanchorOffsetFocus(f);
    if (!ReanchorLineBand(f)) {
        EndClickAtOnce(click);
        return;
    }
    f.MseMovedfunc(&f, f.mousepos.x, f.mousepos.y);
}
