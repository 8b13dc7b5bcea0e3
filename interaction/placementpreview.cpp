// The placement previews that carry the objects being placed along with the mouse (the copy or
// move of objects, a merged part or library drawing with its rout objects, and the objects being
// rotated), and the shifting and parabola rebuilding they share with the placing clicks. The
// previews change the store itself: the mouse-move work's full repaint then shows the objects at
// their new place.
#include "interaction/placement.h"

#include "app/Mivelta1.h"
#include "interaction/clicksteps.h"
#include "interaction/transform.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/graphics.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

int32_t shifted(int32_t v, int64_t d) {
    const int64_t r = int64_t(v) + d;
    return int32_t(std::clamp<int64_t>(r, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

int32_t liveCount(int32_t count) {
    return std::clamp<int32_t>(count, 0, ObjectCapacity);
}

// The mouse point in machine units; false when the machine range cannot hold it (the objects
// then stay where they are for this move).
bool previewTarget(const TForm_Mivelta& f, int X, int Y, TPoint& target) {
    return ViewToMachine(ClickViewPoint(f, X, Y, false), ObjLine, target);
}

// What each move of the copy and rotate previews does first: the marked objects painted over in
// the background colour, and the mouse point taken as the target (transpoint). False when the
// machine range cannot hold the point: the objects then stay where they are for this move.
bool eraseMarkedAndAim(TForm_Mivelta& f, int X, int Y, TPoint& target) {
    TCanvas* canvas = f.Canvas;
    canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    canvas->Pen->Width = 1;
    const int32_t count = liveCount(f.objnum);
    for (int32_t i = 0; i < count; ++i) {
        if (WindowSelectionArray[i]) {
            DrawRecordByKind(ObjectArray[i]);
        }
    }
    if (!previewTarget(f, X, Y, target)) {
        return false;
    }
    f.transpoint = target;
    return true;
}

// Shifts every marked drawing object by (dx, dy), in index order.
void shiftMarkedObjects(const TForm_Mivelta& f, int64_t dx, int64_t dy) {
    const int32_t count = liveCount(f.objnum);
    for (int32_t i = 0; i < count; ++i) {
        if (!WindowSelectionArray[i]) {
            continue;
        }
        if (ObjectArray[i].objtype == ObjSpline) {
            RebuildShiftedParabola(i, dx, dy, false);
        } else {
            ShiftRecord(ObjectArray[i], dx, dy);
        }
    }
}

// Whether every marked drawing object, and with `withrouts` every rout object of the merged part,
// can be carried by (dx, dy) with each word inside the machine range; objects whose move would not
// fit stay whole where they are, with the others, rather than stop at the range's edge.
bool placedObjectsStayInRange(const TForm_Mivelta& f, int64_t dx, int64_t dy, bool withrouts) {
    const int32_t count = liveCount(f.objnum);
    for (int32_t i = 0; i < count; ++i) {
        if (WindowSelectionArray[i] && !ShiftStaysInRange(ObjectArray[i], dx, dy)) {
            return false;
        }
    }
    if (withrouts) {
        const RoutRange range = MergedRoutRange(f);
        for (int32_t r = range.first; r < range.end; ++r) {
            if (!ShiftStaysInRange(RoutObjectArray[r], dx, dy)) {
                return false;
            }
        }
    }
    return true;
}

// Tool-wide pen of a routed object as the merge preview works it out (odd widths only, so the
// wide line stays centred on the object); stores the unzoomed width in routpenwidth.
int32_t mergeErasePenWidth(TForm_Mivelta& f, int32_t i) {
    const double raw =
        ObjectArray[i].diameter * 3.149606299212598381 * 6.3611730386 * f.tracewidthcanvas;
    auto odd = [](double v) {
        int64_t w = RoundHalfAway(v);
        if (w % 2 == 0) {
            --w;
        }
        return int32_t(std::max<int64_t>(w, std::numeric_limits<int32_t>::min()));
    };
    f.routpenwidth = odd(raw);
    const int32_t zoomed = f.zoom > 1.0 ? odd(raw * f.zoom) : f.routpenwidth;
    if (!RoutedFlagArray[i]) {
        return 1;
    }
    return f.showroutelements ? zoomed : 1;
}

} // namespace

// ---- shared by the placements

ObjectRecord PlacementCopyOf(const ObjectRecord& source, bool keepout, double depthofcut) {
    ObjectRecord copy = source;
    if (copy.depth <= RoutingKeepOutLimit && !keepout) {
        copy.depth = depthofcut;
    }
    return copy;
}

int32_t SlotsForCopies(const bool* marks, int32_t count, bool (*rebuilt)(const ObjectRecord&)) {
    int32_t copies = 0;
    bool rebuild = false;
    for (int32_t k = 0; k < count; ++k) {
        if (marks[k]) {
            ++copies;
            rebuild = rebuild || (rebuilt != nullptr && rebuilt(ObjectArray[k]));
        }
    }
    return copies + (rebuild ? 1 : 0);
}

ObjectRecord RebuildSlotFor(const ObjectRecord& from) {
    ObjectRecord slot = EmptyObjectRecord;
    slot.diameter = from.diameter;
    slot.depth = from.depth;
    slot.tapnumber = 0;
    return slot;
}

void DrawRecordByKind(const ObjectRecord& record) {
    switch (record.objtype) {
    case ObjPoint:
        drawobject.Point(record);
        break;
    case ObjLine:
        drawobject.Line(record);
        break;
    case ObjCircle:
        drawobject.Circle(record);
        break;
    case ObjSpline:
    case ObjRotatedSpline:
        drawobject.Spline(record);
        break;
    default:
        break;
    }
}

bool ShiftRecord(ObjectRecord& r, int64_t dx, int64_t dy) {
    switch (r.objtype) {
    case ObjPoint:
        r.x2 = shifted(r.x1, dx);
        r.y2 = shifted(r.y1, dy);
        r.x1 = r.x2;
        r.y1 = r.y2;
        return true;
    case ObjLine:
        r.x1 = shifted(r.x1, dx);
        r.y1 = shifted(r.y1, dy);
        r.x2 = shifted(r.x2, dx);
        r.y2 = shifted(r.y2, dy);
        return true;
    case ObjCircle:
        r.x1 = shifted(r.x1, dx);
        r.y1 = shifted(r.y1, dy);
        r.x2 = shifted(r.x2, dx);
        r.y2 = shifted(r.y2, dy);
        r.x3 = shifted(r.x3, dx);
        r.y3 = shifted(r.y3, dy);
        return true;
    case ObjRotatedSpline:
        r.angle1 = shifted(r.angle1, dx);
        r.angle2 = shifted(r.angle2, dy);
        return true;
    default:
        return false;
    }
}

bool ShiftStaysInRange(const ObjectRecord& r, int64_t dx, int64_t dy) {
    auto fits = [](int32_t v, int64_t d) { return FitsInt32(int64_t(v) + d); };
    switch (r.objtype) {
    case ObjPoint:
        return fits(r.x1, dx) && fits(r.y1, dy);
    case ObjLine:
        return fits(r.x1, dx) && fits(r.y1, dy) && fits(r.x2, dx) && fits(r.y2, dy);
    case ObjCircle:
    case ObjSpline:
        return fits(r.x1, dx) && fits(r.y1, dy) && fits(r.x2, dx) && fits(r.y2, dy) &&
               fits(r.x3, dx) && fits(r.y3, dy);
    case ObjRotatedSpline:
        return fits(r.angle1, dx) && fits(r.angle2, dy);
    default:
        return true;
    }
}

bool RebuildShiftedParabola(int32_t index, int64_t dx, int64_t dy, bool warnwhenfull) {
    TraceScope trace("RebuildShiftedParabola");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || index < 0 || index >= form->objnum || form->objnum > ObjectCapacity) {
        return false;
    }
    if (form->objnum == ObjectCapacity) {
        if (warnwhenfull) {
            CapacityGuard(form->objnum, 1);
        }
        return false;
    }
    const ObjectRecord source = ObjectArray[index];
    ObjectArray[form->objnum] = RebuildSlotFor(source);
    const double ddx = double(dx);
    const double ddy = double(dy);
    drawobject.SpineUsing3Points(source.x1 + ddx, source.y1 + ddy, source.x3 + ddx, source.y3 + ddy,
                                 source.x2 + ddx, source.y2 + ddy, true, false);
    if (splinefailed) {
        splinefailed = 0;
        return false;
    }
    ObjectArray[index] = ObjectArray[form->objnum - 1];
    compute.DeleteObjectFromArray(form->objnum - 1);
    return true;
}

bool RebuildShiftedRoutParabola(int32_t index, int64_t dx, int64_t dy, bool warnwhenfull) {
    TraceScope trace("RebuildShiftedRoutParabola");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || index < 0 || index >= form->tracecnt ||
        form->tracecnt > ObjectCapacity) {
        return false;
    }
    if (form->tracecnt == ObjectCapacity) {
        if (warnwhenfull) {
            CapacityGuard(form->tracecnt, 1);
        }
        return false;
    }
    const ObjectRecord source = RoutObjectArray[index];
    RoutObjectArray[form->tracecnt] = RebuildSlotFor(source);
    const double ddx = double(dx);
    const double ddy = double(dy);
    drawobject.RoutSpineUsing3Points(source.x1 + ddx, source.y1 + ddy, source.x3 + ddx,
                                     source.y3 + ddy, source.x2 + ddx, source.y2 + ddy, true,
                                     false);
    if (routsplinefailed) {
        routsplinefailed = 0;
        return false;
    }
    RoutObjectArray[index] = RoutObjectArray[form->tracecnt - 1];
    RoutObjectArray[form->tracecnt - 1] = EmptyObjectRecord;
    --form->tracecnt;
    return true;
}

RoutRange MergedRoutRange(const TForm_Mivelta& f) {
    const int32_t tracecount = liveCount(f.tracecnt);
    if (f.mergeroutend >= 1) {
        return {0, std::min(f.mergeroutend, tracecount)};
    }
    return {std::clamp<int32_t>(f.mergeroutbase, 0, tracecount), tracecount};
}

void ShiftMergedRoutObjects(const TForm_Mivelta& f, int64_t dx, int64_t dy, bool warnwhenfull) {
    const RoutRange range = MergedRoutRange(f);
    for (int32_t r = range.first; r < range.end; ++r) {
        if (RoutObjectArray[r].objtype == ObjSpline) {
            RebuildShiftedRoutParabola(r, dx, dy, warnwhenfull);
        } else {
            ShiftRecord(RoutObjectArray[r], dx, dy);
        }
    }
}

void ReturnPlacedObjects(TForm_Mivelta& f) {
    const int64_t dx = int64_t(f.transbase.x) - f.transapplied.x;
    const int64_t dy = int64_t(f.transbase.y) - f.transapplied.y;
    if (dx != 0 || dy != 0) {
        shiftMarkedObjects(f, dx, dy);
        if (f.mergesel) {
            ShiftMergedRoutObjects(f, dx, dy, false);
        }
    }
    f.transapplied = f.transbase;
}

bool TakePlacementTarget(TForm_Mivelta& f, int tipslot) {
    if (f.basepoint.x < 0 && !f.inputtranslation) {
        return false; // no target point in this click
    }
    TCanvas* canvas = f.Canvas;
    canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    canvas->Pen->Width = 1;
    drawobject.Marking(f.markers[0], f.markers[1]);
    f.markers[0] = -1.0;
    SetTip(f, tipslot);
    if (f.inputtranslation) {
        f.transapplied = f.transbase; // the typed displacement is transpoint - transbase
    } else {
        f.transpoint = f.basepoint;
        // A click point that would carry an object past the machine range places the objects
        // where the preview shows them.
        const int64_t dx = int64_t(f.transpoint.x) - f.transapplied.x;
        const int64_t dy = int64_t(f.transpoint.y) - f.transapplied.y;
        if (!placedObjectsStayInRange(f, dx, dy, f.mergesel)) {
            f.transpoint = f.transapplied;
        }
    }
    return true;
}

Displacement CarryMarkedObjects(TForm_Mivelta& f, bool* carried) {
    TCanvas* canvas = f.Canvas;
    const int32_t count = liveCount(f.objnum);
    for (int32_t k = 0; k < count; ++k) {
        if (WindowSelectionArray[k]) {
            DrawRecordByKind(ObjectArray[k]); // the preview's last pose, painted over
        }
    }
    canvas->Pen->Style = psSolid;
    canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    const Displacement d = {int64_t(f.transpoint.x) - f.transapplied.x,
                            int64_t(f.transpoint.y) - f.transapplied.y};
    for (int32_t k = 0; k < count; ++k) {
        if (!WindowSelectionArray[k]) {
            continue;
        }
        // A refused rebuild has warned (the capacity guard or the construction).
        const bool moved = ObjectArray[k].objtype == ObjSpline
                               ? RebuildShiftedParabola(k, d.dx, d.dy, true)
                               : ShiftRecord(ObjectArray[k], d.dx, d.dy);
        if (moved) {
            DrawRecordByKind(ObjectArray[k]);
            if (carried != nullptr) {
                carried[k] = true;
            }
        }
    }
    return d;
}

// ---- the previews

void TForm_Mivelta::MveCopyObjfunc(TForm_Mivelta* form, int X, int Y) {
    TraceScope trace("TForm_Mivelta::MveCopyObjfunc");
    TForm_Mivelta& f = form != nullptr ? *form : *this;
    TPoint target;
    if (!eraseMarkedAndAim(f, X, Y, target)) {
        return;
    }
    const int64_t dx = int64_t(target.x) - f.transapplied.x;
    const int64_t dy = int64_t(target.y) - f.transapplied.y;
    if (!placedObjectsStayInRange(f, dx, dy, false)) {
        return; // they stay at the last pose; the next move measures from there
    }
    if (dx != 0 || dy != 0) {
        shiftMarkedObjects(f, dx, dy);
    }
    f.transapplied = target;
}

void TForm_Mivelta::MveMergeObjfunc(TForm_Mivelta* form, int X, int Y) {
    TraceScope trace("TForm_Mivelta::MveMergeObjfunc");
    TForm_Mivelta& f = form != nullptr ? *form : *this;
    TCanvas* canvas = f.Canvas;
    canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    if (f.showroutarrows) {
        drawobject.DrawRoutingArrow(0); // wiped in the erase colour before anything moves
    }
    const int32_t count = liveCount(f.objnum);
    for (int32_t i = 0; i < count; ++i) {
        canvas->Pen->Width = mergeErasePenWidth(f, i);
        if (WindowSelectionArray[i]) {
            DrawRecordByKind(ObjectArray[i]);
        }
    }
    canvas->Pen->Width = 1;

    TPoint target;
    if (!previewTarget(f, X, Y, target)) {
        return;
    }
    f.transpoint = target;
    const int64_t dx = int64_t(target.x) - f.transapplied.x;
    const int64_t dy = int64_t(target.y) - f.transapplied.y;
    if (!placedObjectsStayInRange(f, dx, dy, true)) {
        return;
    }
    if (dx != 0 || dy != 0) {
        shiftMarkedObjects(f, dx, dy);
        ShiftMergedRoutObjects(f, dx, dy, false);
    }
    f.transapplied = target;
}

// The working copies turned by the change of direction from the centre to the mouse since the
// last move, so that they follow the mouse around the centre any number of times.
void TForm_Mivelta::MveRotateObjfunc(TForm_Mivelta* form, int X, int Y) {
    TraceScope trace("TForm_Mivelta::MveRotateObjfunc");
    TForm_Mivelta& f = form != nullptr ? *form : *this;
    TPoint target;
    if (!eraseMarkedAndAim(f, X, Y, target)) {
        return;
    }
    const double direction = DirectionAngle(f.transbase, target);
    const double step = direction - f.rotateprevangle;
    for (int32_t i = 0; i < liveCount(f.objnum); ++i) {
        if (WindowSelectionArray[i]) {
            // An arc or parabola that cannot be rebuilt keeps its pose and lags by this step.
            RotateObject(i, f.transbase, step, true);
        }
    }
    f.rotateprevangle = direction;
}
