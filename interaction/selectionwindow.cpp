// The selection window: the first corner placed by any window command (with the tip of that
// command's second corner), the window rule at the second corner, and the simplest window step,
// erasing every object inside the window with its rout object in one pass.
#include "interaction/selectionwindow.h"

#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "interaction/placement.h"
#include "interaction/routing.h"
#include "interaction/rubberband.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

#include <algorithm>

namespace {

// The first click stores a corner together with the scroll offsets of that moment. The step run at
// the second corner paints the band over, turns both corners into ordered machine-unit bounds and
// tests object ends against them. Both clicks communicate only through form fields: winorigin,
// rubberend, scrollxfirst, scrollyfirst and winoriset. Erasing marks objects by index, draws them
// in the background pen, deletes them in one call and then repaints.
constexpr int EraseWindowFirstTip = 72;
const char* const ZigZagSecondTip = "TIP : 'click to place SECOND point of ZIG-ZAG POCKET WINDOW'";

// The second-corner tips of the window commands, by the first command that runs.
struct SecondCornerTip {
    bool TForm_Mivelta::*command;
    int slot;
};
constexpr SecondCornerTip SecondCornerTips[] = {
    {&TForm_Mivelta::copyseg, 66},          {&TForm_Mivelta::eraseseg, 67},
    {&TForm_Mivelta::mirrorseg, 68},        {&TForm_Mivelta::rotateseg, 69},
    {&TForm_Mivelta::routprofsemiauto, 70}, {&TForm_Mivelta::scalesel, 71},
    {&TForm_Mivelta::modify, 172},          {&TForm_Mivelta::eraserout, 174},
    {&TForm_Mivelta::protrusion, 409},
};
constexpr int OffsetWindowSecondTip = 506;

void showSecondCornerTip(TForm_Mivelta& f) {
    for (const SecondCornerTip& t : SecondCornerTips) {
        // The table order settles ties: with copyseg and modify both set, slot 66 is shown and 172
        // is never reached.
        if (f.*t.command) {
            SetTip(f, t.slot);
            return;
        }
    }
    if (!f.offsetauto) {
        return;
    }
    // The automatic offset and the zig-zag pocket by window; the other sub-commands keep the tip.
    const int32_t mode = Form_Pocket != nullptr ? Form_Pocket->offsetautomode : -1;
    // A pocket form that does not exist counts as mode -1 and so gets the plain offset tip.
    if (mode < 0) {
        SetTip(f, OffsetWindowSecondTip);
    } else if (mode == 2) {
        f.StaticText4->Caption = ZigZagSecondTip;
    }
}

int32_t machineUnits(double canvas, int32_t scroll, double zoom, double origin) {
    // Scroll and zoom are undone before the unit conversion, and rounding comes once, at the end,
    // so no pixel rounding is multiplied by pixtomach.
    return RoundHalfAway(UnzoomedPixel(canvas, scroll, zoom, origin) * unitconv.pixtomach);
}

} // namespace

// ---- the window rule

SelectionWindow SelectionWindowCorners(const TForm_Mivelta& f) {
    const int32_t x1 = machineUnits(f.winorigin.x, f.scrollxfirst, f.zoom, f.originx);
    const int32_t y1 = machineUnits(f.winorigin.y, f.scrollyfirst, f.zoom, f.originy);
    const int32_t x2 = machineUnits(f.rubberend.x, f.scrollx, f.zoom, f.originx);
    const int32_t y2 = machineUnits(f.rubberend.y, f.scrolly, f.zoom, f.originy);
    SelectionWindow w;
    // The window may be dragged in any direction: corners (500, 200) and (100, 300) give x 100 to
    // 500 and y 200 to 300, the order Contains relies on.
    w.xmin = std::min(x1, x2);
    w.xmax = std::max(x1, x2);
    w.ymin = std::min(y1, y2);
    w.ymax = std::max(y1, y2);
    return w;
}

SelectionWindow TakeSelectionWindow(TForm_Mivelta& f) {
    TraceScope trace("TakeSelectionWindow");
    TCanvas* canvas = f.Canvas;
    BandPen(canvas, f.pencolorfunc(&f, clBtnFace, true));
    // The view may have scrolled since the first click, so that corner is carried into the present
    // view; rubberend is used as it stands.
    StrokeWindow(canvas, PlacedPointInView(f, f.winorigin, f.scrollx, f.scrolly), f.rubberend);
    return SelectionWindowCorners(f);
}

bool InSelectionWindow(const ObjectRecord& r, const SelectionWindow& w) {
    switch (r.objtype) {
    case ObjPoint:
        return w.Contains(TPoint{r.x1, r.y1});
    case ObjLine:
    case ObjCircle:
    case ObjSpline:
    case ObjRotatedSpline: {
        const ObjectEnds ends = EndsOf(r);
        return w.Contains(ends.first) || w.Contains(ends.second);
    }
    default:
        return false;
    }
}

int32_t MarkObjectsInWindow(const TForm_Mivelta& f, const SelectionWindow& w, bool* marks,
                            bool skipkeepout) {
    const int32_t count = std::clamp(f.objnum, 0, ObjectCapacity);
    int32_t marked = 0;
    for (int32_t k = 0; k < count; ++k) {
        const ObjectRecord& r = ObjectArray[k];
        // Entries below count are written either way, so old marks there vanish; entries from
        // count on are left untouched.
        marks[k] = InSelectionWindow(r, w) && !(skipkeepout && r.depth <= RoutingKeepOutLimit);
        marked += marks[k] ? 1 : 0;
    }
    return marked;
}

std::unique_ptr<bool[]> TakeObjectsInWindow(TForm_Mivelta& f) {
    const SelectionWindow window = TakeSelectionWindow(f);
    const int32_t count = std::clamp(f.objnum, 0, ObjectCapacity);
    // The trailing parentheses start every entry at false; the extra one stays so, since marking
    // stops at count.
    std::unique_ptr<bool[]> inside(new bool[size_t(count) + 1]());
    MarkObjectsInWindow(f, window, inside.get(), false);
    for (int32_t k = 0; k < count; ++k) {
        if (inside[size_t(k)]) {
            // This relies on the background colour TakeSelectionWindow left in the pen; a pen
            // change in between would leave the objects visible.
            DrawRecordByKind(ObjectArray[k]);
        }
    }
    return inside;
}

// ---- the click steps

void clicksteps::WindowOrigin(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("WindowOrigin");
    showSecondCornerTip(f);
    f.winorigin = TPoint{click.X, click.Y};
    // Until the mouse moves the window is a single point, so a second click without a move or
    // scroll takes only objects with an end exactly there.
    f.rubberend = f.winorigin;
    f.scrollxfirst = f.scrollx;
    f.scrollyfirst = f.scrolly;
    f.winoriset = true;
}

void clicksteps::EraseWindow(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("EraseWindow");
    f.winoriset = false;
    SetTip(f, EraseWindowFirstTip);
    // The marks are indices into the present object order, so nothing may be added or removed
    // before this call uses them. The temporary array lives until the call returns.
    DeleteMarkedDrawingObjects(TakeObjectsInWindow(f).get());
    // Repainting after the deletion restores what the background strokes cut out of the remaining
    // objects.
    FullRepaintOfWorkArea(f);
    drawobject.Undo();
}
