// The two scroll bars and the mouse wheel: each pans the canvas by whole canvas pixels whatever
// the zoom, redrawing the drawing at once at the new offsets and keeping the construction markers
// and the running command's bands on their points.
#include "app/Mivelta1.h"

#include "commands/zoom.h"
#include "model/trace.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <cstdint>

namespace {

// The range a bar keeps free of its length; a bar shorter than this has no range at all.
constexpr int ScrollRangeMargin = 48;

void setRange(TScrollBar* bar, int length) {
    bar->Max = std::max(length - ScrollRangeMargin, 0);
}

// The scroll work of one axis: `offset` and `previous` are scrollx and scrollxprev, or the
// vertical pair; `position` is the bar's position now.
void scrollTo(TForm_Mivelta& f, int32_t& offset, int32_t& previous, int position) {
    offset = position;
    if (offset == previous) {
        return;
    }
    f.scrolldelay = true;

    // The markers painted over where they stood, at the offset last drawn.
    const int32_t target = offset;
    offset = previous;
    TCanvas* canvas = f.Canvas;
    for (int m = 0; m < 2; ++m) {
        if (f.markers[2 * m] >= 0.0) {
            canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
            drawobject.Marking(f.markers[2 * m], f.markers[2 * m + 1]);
        }
    }
    offset = target;

    f.linewindowcirclemousedrawfunc(&f);
    miveltaattribute.UpdateFillExtArea();
    previous = offset;
    RedrawMarkers(f);
    ReanchorOffsetFocus(f);
}

} // namespace

void TForm_Mivelta::HoriScroll(TObject*, TScrollCode, int&) {
    TraceScope trace("TForm_Mivelta::HoriScroll");
    setRange(ScrollBar1, ScrollBar1->Width);
    scrollTo(*this, scrollx, scrollxprev, ScrollBar1->Position);
}

void TForm_Mivelta::VertScroll(TObject*, TScrollCode, int&) {
    TraceScope trace("TForm_Mivelta::VertScroll");
    VertScrollfunc(this);
}

void TForm_Mivelta::VertScrollfunc(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::VertScrollfunc");
    TForm_Mivelta& f = form != nullptr ? *form : *this;
    setRange(f.ScrollBar2, f.ScrollBar2->Height);
    scrollTo(f, f.scrolly, f.scrollyprev, f.ScrollBar2->Position);
}

// ---- the wheel: always vertical, one notch wheelincrement pixels, within the bar's range

namespace {

void wheel(TForm_Mivelta& f, int64_t notch) {
    TScrollBar* bar = f.ScrollBar2;
    setRange(bar, bar->Height);
    const int64_t position = std::clamp<int64_t>(bar->Position + notch, 0, bar->Max);
    bar->Position = int(position);
    const int32_t before = f.scrolly;
    f.VertScrollfunc(&f);
    // The mouse rests over the canvas while the drawing moves under it, and no move follows: the
    // grid node, the nearest objects and the read-out are taken again where it rests, as after a
    // zoom, so that the next click acts on what lies under the cursor now.
    if (f.scrolly != before) {
        f.MseMovedfunc(&f, f.mousepos.x, f.mousepos.y);
    }
}

} // namespace

void TForm_Mivelta::MseWheelDown(TObject*, TShiftState, TPoint, bool&) {
    TraceScope trace("TForm_Mivelta::MseWheelDown");
    wheel(*this, wheelincrement);
}

void TForm_Mivelta::MseWheelUp(TObject*, TShiftState, TPoint, bool&) {
    TraceScope trace("TForm_Mivelta::MseWheelUp");
    wheel(*this, -int64_t(wheelincrement));
}
