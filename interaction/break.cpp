// Edit > Break by click: the first click picks the object to break (drawn highlighted), the second
// the object crossing it. The crossing nearest the second click cuts a line here and an arc or a
// parabola through DrawObjectClass's splitting methods; the pieces are unrouted and the break
// takes one undo snapshot. Break has no window form: a click in window mode turns Segment back on.
#include "interaction/clicksteps.h"

#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/intersect.h"
#include "model/objectstore.h"
#include "model/split.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

#include <cstdlib>

namespace {

// ---- tips (text table slots)
constexpr int BreakLineTip = 47;
constexpr int BreakArcTip = 48;
constexpr int BreakParabolaTip = 49;
constexpr int BreakRotatedParabolaTip = 50;
constexpr int BreakObjectTip = 51;

// The object picked to break, as it was picked: an undo between the clicks may put another
// object at its index.
ObjectRecord pickedToBreak = EmptyObjectRecord;

bool atEnd(int32_t ex, int32_t ey, TPoint p) {
    return std::llabs(int64_t(ex) - p.x) < SplitEndTolerance &&
           std::llabs(int64_t(ey) - p.y) < SplitEndTolerance;
}

// Where the crossings found cut the object to break, in the frame it is kept in: slot 1, or slot 2
// when slot 1 holds none (the drawing slots judge, also for a rotated parabola, which takes that
// slot's own-frame point). A line cut by a line takes slot 1, the only one that routine answers in.
bool breakPoint(const TForm_Mivelta& f, int32_t kind, bool linebyline, TPoint& p) {
    if (linebyline) {
        p = f.intersection[0];
        return true;
    }
    int slot = -1;
    if (SlotHoldsCrossing(f.intersection[0])) {
        slot = 0;
    } else if (SlotHoldsCrossing(f.intersection[1])) {
        slot = 1;
    }
    if (slot < 0) {
        return false;
    }
    p = kind == ObjRotatedSpline ? f.intersectionlocal[slot] : f.intersection[slot];
    return true;
}

// The line e cut at p: it keeps its first end and ends at p, the new last object runs from p to
// the old end with the line's tool and depth; both unrouted.
void breakLine(TForm_Mivelta& f, ClickContext& click, int32_t e, TPoint p) {
    const ObjectRecord line = ObjectArray[e];
    // A cut at either end would leave a piece of no length: the click ends as it is.
    if (atEnd(line.x1, line.y1, p) || atEnd(line.x2, line.y2, p)) {
        EndClickAtOnce(click);
        return;
    }
    if (!CapacityGuard(f.objnum, 1)) {
        return;
    }
    if (RoutedFlagArray[e] && !UnroutDrawingObject(e)) {
        return; // damaged routing: the line stays as it is
    }
    TCanvas* canvas = f.Canvas;
    canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    drawobject.Line(line);
    canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    ObjectArray[e].x2 = p.x;
    ObjectArray[e].y2 = p.y;
    drawobject.Line(ObjectArray[e]);
    ObjectRecord piece = line;
    piece.x1 = p.x;
    piece.y1 = p.y;
    piece.tapnumber = 0;
    AppendDrawingObject(piece);
    drawobject.Line(piece);
    FullRepaintOfWorkArea(f);
    drawobject.Undo();
}

} // namespace

void clicksteps::BreakSegment(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("BreakSegment");
    const int32_t picked = f.nearestobj;
    if (!LiveObject(f, picked)) {
        return;
    }
    switch (ObjectArray[picked].objtype) {
    case ObjLine:
        SetTip(f, BreakLineTip);
        break;
    case ObjCircle:
        SetTip(f, BreakArcTip);
        break;
    case ObjSpline:
        SetTip(f, BreakParabolaTip);
        break;
    case ObjRotatedSpline:
        SetTip(f, BreakRotatedParabolaTip);
        break;
    default:
        break; // a point keeps the tip
    }
    f.breakobj = picked;
    pickedToBreak = ObjectArray[picked];
    f.breaksegsel = true;
}

void clicksteps::BreakSupport(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("BreakSupport");
    SetTip(f, BreakObjectTip);
    f.breaksegsel = false;
    const int32_t e = f.breakobj;
    const int32_t s = f.nearestobj;
    // An undo since the first click may have taken the object to break away, or put another
    // object at its index.
    if (!LiveObject(f, e) || !LiveObject(f, s) || ObjectArray[e] != pickedToBreak) {
        return;
    }
    const ObjectRecord object = ObjectArray[e];
    const ObjectRecord support = ObjectArray[s];
    if (object.objtype == ObjPoint) {
        FullRepaintOfWorkArea(f);
        drawobject.Undo();
        return;
    }
    // An object does not cross itself: walked against itself an arc would seem to meet itself
    // where it passes the level of its centre.
    if (support.objtype == ObjPoint || s == e) {
        return;
    }

    // The crossing nearest the click; two curves of one kind are walked along the object to break.
    const double x = UnzoomedPixel(click.X, f.scrollx, f.zoom, f.originx) * unitconv.pixtomach;
    const double y = UnzoomedPixel(click.Y, f.scrolly, f.zoom, f.originy) * unitconv.pixtomach;
    const bool samekind = object.objtype == support.objtype;
    const long double result = samekind && object.objtype != ObjLine
                                   ? compute.FindIntersectionOfPair(support, object, x, y)
                                   : compute.FindIntersectionOfPair(object, support, x, y);
    TPoint p;
    const bool linebyline = samekind && object.objtype == ObjLine;
    if (!(result < 1.0L) || !breakPoint(f, object.objtype, linebyline, p)) {
        return;
    }

    if (object.objtype == ObjLine) {
        breakLine(f, click, e, p);
        return;
    }
    bool split = false;
    switch (object.objtype) {
    case ObjCircle:
        split = drawobject.ArcsFromIntersection(p.x, p.y);
        break;
    case ObjSpline:
        split = drawobject.SplinesFromIntersection(p.x, p.y);
        break;
    case ObjRotatedSpline:
        split = drawobject.RotatedSplinesFromIntersection(p.x, p.y);
        break;
    default:
        break;
    }
    if (split) {
        FullRepaintOfWorkArea(f);
        drawobject.Undo();
    }
    EndClickAtOnce(click);
}

void clicksteps::BreakSegModifyWinchk(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("BreakSegModifyWinchk");
    if (!f.Segment1->Checked) {
        f.Segment1->Checked = true;
        f.Window1->Checked = false;
    }
    f.winchk = false;
}
