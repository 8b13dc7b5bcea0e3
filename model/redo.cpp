// Redo (Edit > Redo and F9): the transform the last click completed, repeated once more on what it
// made. The segment kinds work on the last drawing object; the window kinds and the rotation on
// the edit-marked objects, whose new objects become the marked ones. Each kind uses the routine
// its click uses (the shifted copy, the rotation, the scaled copy about the focus); with DUPLICATE
// off the sources whose copy was made leave the drawing with their rout objects.
#include "app/Mivelta1.h"
#include "commands/zoom.h"
#include "interaction/placement.h"
#include "interaction/scaleprotrude.h"
#include "interaction/transform.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/graphics.h"
#include "vcl/seam.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int NothingToRedoSlot = 416;

// The bytes of lastoperation, by the transform the last click completed.
enum RedoKind : int {
    SegmentCopyByte = 0,
    WindowCopyByte = 1,
    RotationByte = 2,
    SegmentProtrusionByte = 3,
    WindowProtrusionByte = 4,
};

// Makes the new object of one source and appends it (drawn); false when none was made.
using MakeFrom = std::function<bool(const ObjectRecord& source)>;
using RebuiltKind = bool (*)(const ObjectRecord&);

void nothingToRedo() {
    Beep();
    ShowMessage(miveltaattribute.UiTextTable[NothingToRedoSlot]);
    refocusmain = true;
}

int32_t liveCount(const TForm_Mivelta& f) {
    return std::clamp(f.objnum, 0, ObjectCapacity);
}

void penForResults(TForm_Mivelta& f) {
    f.Canvas->Pen->Style = psSolid;
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
}

void penForErasing(TForm_Mivelta& f) {
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
}

// What a new object keeps of its source's tap: only a point drills a thread.
ObjectRecord withSourceTap(ObjectRecord r) {
    if (r.objtype != ObjPoint) {
        r.tapnumber = 0;
    }
    return r;
}

// ---- the kinds' new objects

bool rebuiltWhenShifted(const ObjectRecord& r) {
    return r.objtype == ObjSpline;
}

bool rebuiltWhenTurned(const ObjectRecord& r) {
    return r.objtype == ObjSpline || r.objtype == ObjCircle;
}

// The source shifted by (dx, dy); a parabola rebuilt through its shifted points. A shift that
// would carry a word out of the machine range makes nothing.
bool appendShifted(const ObjectRecord& source, int64_t dx, int64_t dy) {
    if (!ShiftStaysInRange(source, dx, dy)) {
        return false;
    }
    if (source.objtype == ObjSpline) {
        const double points[3][2] = {{double(source.x1 + dx), double(source.y1 + dy)},
                                     {double(source.x3 + dx), double(source.y3 + dy)},
                                     {double(source.x2 + dx), double(source.y2 + dy)}};
        ObjectRecord built;
        return BuildParabolaThrough(source, points, built) && AppendTransformResult(built);
    }
    ObjectRecord copy = withSourceTap(source);
    return ShiftRecord(copy, dx, dy) && AppendTransformResult(copy);
}

// The source turned about `centre`: appended as it is, then turned in place by the rotation's own
// routine (drawn by it); a copy that cannot be turned leaves the drawing again.
bool appendTurned(const ObjectRecord& source, TPoint centre, double degrees) {
    if (!AppendDrawingObject(withSourceTap(source))) {
        return false;
    }
    const int32_t copy = Form_Mivelta->objnum - 1;
    if (RotateObject(copy, centre, degrees, false)) {
        return true;
    }
    DeleteDrawingObject(copy);
    return false;
}

// ---- the two shapes of a redo

// On the last drawing object: its new object and, with DUPLICATE off, the source removed once the
// new object exists. `advance` runs once the redo is sure to have room (the protrusion's factor):
// when it fails the redo ends with nothing changed but what it changed.
void repeatOnLast(TForm_Mivelta& f, RebuiltKind rebuilt, const std::function<bool()>& advance,
                  const MakeFrom& make) {
    if (f.objnum <= 0 || f.objnum > ObjectCapacity) {
        nothingToRedo(); // an undo emptied the drawing: there is no source
        return;
    }
    const ObjectRecord source = ObjectArray[f.objnum - 1];
    if (!CapacityGuard(f.objnum, rebuilt(source) ? 2 : 1)) {
        return;
    }
    if (advance && !advance()) {
        nothingToRedo();
        return;
    }
    penForResults(f);
    if (make(source) && !f.duplicate) {
        const int32_t index = f.objnum - 2;
        penForErasing(f);
        DrawRecordByKind(ObjectArray[index]);
        DeleteDrawingObject(index);
    }
    drawobject.Undo();
}

// On the edit-marked objects: the new object of each (the new ones, appended meanwhile, carry no
// edit mark and are not taken again), marked in RedoMarkArray; with DUPLICATE off the sources
// whose new object exists removed in one pass (a source without one stays, unmarked); the new
// objects become the edit-marked ones.
void repeatOnMarked(TForm_Mivelta& f, RebuiltKind rebuilt, const std::function<bool()>& advance,
                    const MakeFrom& make) {
    const int32_t count = liveCount(f);
    if (!CapacityGuard(f.objnum, SlotsForCopies(EditMarkArray, count, rebuilt))) {
        return;
    }
    if (advance && !advance()) {
        nothingToRedo();
        return;
    }
    ClearSlots(RedoMarkArray);
    penForResults(f);
    std::unique_ptr<bool[]> gone(new bool[size_t(ObjectCapacity)]());
    for (int32_t i = 0; i < count; ++i) {
        if (!EditMarkArray[i] || !make(ObjectRecord(ObjectArray[i]))) {
            continue;
        }
        RedoMarkArray[f.objnum - 1] = true;
        gone[size_t(i)] = true;
    }
    if (!f.duplicate) {
        penForErasing(f);
        for (int32_t i = 0; i < count; ++i) {
            if (gone[size_t(i)]) {
                DrawRecordByKind(ObjectArray[i]);
            }
        }
        DeleteMarkedDrawingObjects(gone.get());
    }
    std::copy(RedoMarkArray, RedoMarkArray + liveCount(f), EditMarkArray);
    drawobject.Undo();
}

} // namespace

void TForm_Mivelta::Redo1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Redo1Click");
    RedoClkfunc();
}

void TForm_Mivelta::RedoClkfunc() {
    TraceScope trace("TForm_Mivelta::RedoClkfunc");
    TForm_Mivelta& f = *this;
    // A merged part waiting for its place is no result of the last transform: its last object
    // would be taken as the source and the half-placed part would become an undo step. So is one
    // whose placement a zoom window holds.
    if (mergesel || ZoomHoldsFlag(f, &TForm_Mivelta::mergesel) ||
        std::none_of(std::begin(lastoperation), std::end(lastoperation),
                     [](bool set) { return set; })) {
        nothingToRedo();
        return;
    }
    const int64_t dx = int64_t(transpoint.x) - transbase.x;
    const int64_t dy = int64_t(transpoint.y) - transbase.y;
    const MakeFrom shifted = [dx, dy](const ObjectRecord& s) { return appendShifted(s, dx, dy); };
    if (lastoperation[SegmentCopyByte]) {
        repeatOnLast(f, rebuiltWhenShifted, nullptr, shifted);
    }
    if (lastoperation[WindowCopyByte]) {
        repeatOnMarked(f, rebuiltWhenShifted, nullptr, shifted);
    }
    if (lastoperation[RotationByte]) {
        const TPoint centre = redorotationcentre;
        const double degrees = redorotationangle;
        repeatOnMarked(f, rebuiltWhenTurned, nullptr, [centre, degrees](const ObjectRecord& s) {
            return appendTurned(s, centre, degrees);
        });
    }
    if (lastoperation[SegmentProtrusionByte] || lastoperation[WindowProtrusionByte]) {
        // The factor advances once the redo is sure to have room; the new factor scales.
        const auto advance = [this] {
            return AdvanceProtrusionFactor(redoprotrusionfactor, redoprotrusiontool);
        };
        const MakeFrom scaled = [this](const ObjectRecord& s) {
            // A redo copies the depth as it is, keep-out or not.
            return AppendScaledCopy(s, FocusScale(redoprotrusionfactor, transbase), true, 0.0);
        };
        if (lastoperation[SegmentProtrusionByte]) {
            repeatOnLast(f, RebuiltWhenScaled, advance, scaled);
        } else {
            repeatOnMarked(f, RebuiltWhenScaled, advance, scaled);
        }
    }
    // With DUPLICATE off the sources leave the drawing and later objects move to the indices the
    // last mouse move picked: pick again where the mouse rests, so that a click without a move
    // acts on what it points at.
    MseMovedfunc(this, mousepos.x, mousepos.y);
}
