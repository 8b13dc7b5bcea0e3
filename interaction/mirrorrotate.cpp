// Edit > Mirror and Edit > Rotate: the steps that take one object or the objects of a window (a
// rotation works on copies appended to the drawing, which the preview turns with the mouse), and
// the completing click that mirrors about a clicked line or rotates by the typed or shown angle,
// removes the sources when DUPLICATE is off, marks the rotated objects for Redo and takes the
// undo snapshot.
#include "interaction/clicksteps.h"

#include "dialogs/Input_parameter.h"
#include "interaction/placement.h"
#include "interaction/selectionwindow.h"
#include "interaction/transform.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/undo.h"
#include "render/drawobject.h"
#include "vcl/graphics.h"
#include "vcl/seam.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// ---- tips (text table slots)
constexpr int RotateAngleTip = 52;
constexpr int MirrorLineForObjectTip = 54;
constexpr int RotateAngleForWindowTip = 55;
constexpr int MirrorLineForWindowTip = 57;
constexpr int RotateWindowAgainTip = 58;
constexpr int MirrorWindowAgainTip = 59;
constexpr int RotateObjectAgainTip = 60;
constexpr int MirrorObjectAgainTip = 61;
constexpr int MirrorWindowFirstTip = 143;
constexpr int RotateWindowFirstTip = 146;
constexpr int RotationOriginTip = 164;

// The object picked to mirror, as it was picked: an undo between the clicks may put another
// object at its index.
ObjectRecord pickedToMirror = EmptyObjectRecord;
// The same for the objects a mirror window took, each with its index.
std::vector<std::pair<int32_t, ObjectRecord>> takenToMirror;

constexpr int RotationByte = 2; // the mirror/rotate byte of lastoperation

int32_t liveCount(const TForm_Mivelta& f) {
    return std::clamp(f.objnum, 0, ObjectCapacity);
}

// An arc is rebuilt whenever it turns, a plain parabola too (a full circle is not, but counts).
bool rebuiltWhenTurned(const ObjectRecord& r) {
    return r.objtype == ObjSpline || r.objtype == ObjCircle;
}

// The objects are taken: the angle is asked in the value box, or the centre is clicked next.
void askRotation(TForm_Mivelta& f, int typedtip, const char* label) {
    // No angle is given yet for these objects: one typed for objects let go of before their
    // centre was clicked must not turn these at the next click.
    f.inputrotenter = false;
    if (f.inputrotation) {
        SetTip(f, typedtip);
        if (Form_InputParameter != nullptr) {
            Form_InputParameter->Open(label, "", false);
        }
    } else {
        SetTip(f, RotationOriginTip);
        f.pasteseg = false;
    }
    f.copyseg = true;
    f.drawline = true;
    f.oriset = true;
}

void appendWorkingCopy(const TForm_Mivelta& f, int32_t source) {
    AppendDrawingObject(PlacementCopyOf(ObjectArray[source], f.keepout, f.depthofcut));
}

void penForErasing(TForm_Mivelta& f) {
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    f.Canvas->Pen->Width = 1;
}

void penForResults(TForm_Mivelta& f) {
    f.Canvas->Pen->Style = psSolid;
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
}

void eraseMarked(TForm_Mivelta& f, const bool* marks) {
    penForErasing(f);
    for (int32_t k = 0; k < liveCount(f); ++k) {
        if (marks[k]) {
            DrawRecordByKind(ObjectArray[k]);
        }
    }
}

// A working copy and the source it was made from.
struct CopyOfSource {
    int32_t source;
    int32_t copy;
};

// Every working copy made again equal to its source (the preview may have turned it): the k-th
// source in index order belongs to the k-th copy. A copy without a source is left out.
std::vector<CopyOfSource> restoreWorkingCopies(const TForm_Mivelta& f) {
    std::vector<CopyOfSource> pairs;
    const int32_t count = liveCount(f);
    int32_t source = 0;
    for (int32_t copy = 0; copy < count; ++copy) {
        if (!WindowSelectionArray[copy]) {
            continue;
        }
        while (source < copy && !RotateSelectionArray[source]) {
            ++source;
        }
        if (source >= copy) {
            WindowSelectionArray[copy] = false;
            continue;
        }
        ObjectArray[copy] = ObjectArray[source];
        pairs.push_back(CopyOfSource{source, copy});
        ++source;
    }
    return pairs;
}

// The click steps the command ended with, cleared; the marks and the chosen object forgotten;
// the snapshot and the repaint.
void finish(TForm_Mivelta& f) {
    f.inputrotenter = f.drawline = f.oriset = f.copyseg = f.pasteseg = false;
    // The centre click of a typed rotation set it; a later mouse rotation starts afresh.
    f.pt2set = false;
    std::fill(WindowSelectionArray, WindowSelectionArray + liveCount(f), false);
    std::fill(RotateSelectionArray, RotateSelectionArray + liveCount(f), false);
    f.mirrorobj = -1;
    drawobject.Undo();
    FullRepaintOfWorkArea(f);
}

// The rotation of the working copies about `centre`; with DUPLICATE off the sources go. A copy
// that could not be turned goes and its source stays as it was, routing and all.
void rotateWorkingCopies(TForm_Mivelta& f, TPoint centre, double degrees) {
    eraseMarked(f, WindowSelectionArray);
    if (f.markers[0] >= 0.0) { // the centre's marker goes with the command, as a paste's does
        drawobject.Marking(f.markers[0], f.markers[1]);
        f.markers[0] = -1.0;
    }
    penForResults(f);
    const std::vector<CopyOfSource> pairs = restoreWorkingCopies(f);
    std::unique_ptr<bool[]> gone(new bool[size_t(liveCount(f)) + 1]());
    for (const CopyOfSource& p : pairs) {
        f.lastoperation[RotationByte] = true;
        if (RotateObject(p.copy, centre, degrees, false)) {
            EditMarkArray[p.copy] = true;
            gone[size_t(p.source)] = !f.duplicate;
        } else {
            gone[size_t(p.copy)] = true;
        }
    }
    eraseMarked(f, gone.get());
    DeleteMarkedDrawingObjects(gone.get());
    penForResults(f);
}

// The mirror images of the marked objects appended; with DUPLICATE off the sources whose image
// was made go.
void mirrorMarked(TForm_Mivelta& f, const MirrorLine& line) {
    penForResults(f);
    for (int32_t i = 0; i < liveCount(f); ++i) { // the count grows with the images
        if (WindowSelectionArray[i] && !MirrorObject(ObjectArray[i], line)) {
            WindowSelectionArray[i] = false; // no image: the source stays
        }
    }
    eraseMarked(f, WindowSelectionArray);
    if (!f.duplicate) {
        DeleteMarkedDrawingObjects(WindowSelectionArray);
    }
}

} // namespace

void clicksteps::MirrorSegment(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("MirrorSegment");
    const int32_t source = f.nearestobj;
    if (!LiveObject(f, source)) {
        return;
    }
    if (f.rotateseg) {
        // The working copy, and a free slot in which it is rebuilt while it turns.
        const bool rebuilt = rebuiltWhenTurned(ObjectArray[source]);
        if (!CapacityGuard(f.objnum, rebuilt ? 2 : 1)) {
            return;
        }
        askRotation(f, RotateAngleTip, f.languageindex == 2 ? "Angle(deg)" : "Angle(deg):");
        ClearSlots(WindowSelectionArray);
        ClearSlots(RotateSelectionArray);
        appendWorkingCopy(f, source);
        WindowSelectionArray[f.objnum - 1] = true;
        f.rotateprevangle = 0.0;
        f.rotateobj = source;
        RotateSelectionArray[source] = true;
    } else {
        if (!CapacityGuard(f.objnum, 1)) { // room for the image
            return;
        }
        SetTip(f, MirrorLineForObjectTip);
        f.mirrorobj = source;
        pickedToMirror = ObjectArray[source];
    }
    f.mirrorsegsel = true;
}

void clicksteps::MirrorWindow(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("MirrorWindow");
    f.winoriset = false;
    std::fill(WindowSelectionArray, WindowSelectionArray + ObjectCapacity, false);
    std::fill(RotateSelectionArray, RotateSelectionArray + ObjectCapacity, false);
    const int32_t count = liveCount(f);
    MarkObjectsInWindow(f, TakeSelectionWindow(f), WindowSelectionArray, false);

    // Room for every image or working copy first: a window too full for the drawing takes
    // nothing and the command waits for a new window.
    const int32_t needed =
        SlotsForCopies(WindowSelectionArray, count, f.rotateseg ? rebuiltWhenTurned : nullptr);
    if (!CapacityGuard(f.objnum, needed)) {
        std::fill(WindowSelectionArray, WindowSelectionArray + count, false);
        SetTip(f, f.rotateseg ? RotateWindowFirstTip : MirrorWindowFirstTip);
        return;
    }
    f.mirrorsegsel = true;
    if (!f.rotateseg) {
        SetTip(f, MirrorLineForWindowTip);
        takenToMirror.clear();
        for (int32_t k = 0; k < count; ++k) {
            if (WindowSelectionArray[k]) {
                takenToMirror.emplace_back(k, ObjectArray[k]);
            }
        }
        return;
    }
    askRotation(f, RotateAngleForWindowTip, "Angle(deg)");
    // The sources, then their working copies in the sources' index order; the copies are the
    // selection now.
    std::copy(WindowSelectionArray, WindowSelectionArray + count, RotateSelectionArray);
    f.copyobjbase = count;
    for (int32_t k = 0; k < count; ++k) {
        if (RotateSelectionArray[k]) {
            appendWorkingCopy(f, k);
        }
    }
    std::fill(WindowSelectionArray, WindowSelectionArray + count, false);
    std::fill(WindowSelectionArray + count, WindowSelectionArray + liveCount(f), true);
}

void clicksteps::MirrorSupport(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("MirrorSupport");
    const bool rotate = f.rotateseg;
    TPoint centre;
    double degrees = 0.0;
    MirrorLine line;
    if (rotate) {
        // Both forms need the point of this click: the centre of a typed angle, the final
        // direction of a shown one. A click that gave none changes nothing.
        if (f.basepoint.x < 0) {
            return;
        }
        if (f.inputrotenter) {
            degrees = f.inputvalue;
            centre = f.basepoint;
        } else {
            centre = f.transbase;
            degrees = DirectionAngle(centre, f.basepoint) - f.rotatestartangle;
            f.inputvalue = degrees; // the angle applied, as a typed one is held
            f.basepoint = centre;
        }
    } else {
        // A line of zero length has no direction: the command waits for another line.
        if (!LiveObject(f, f.nearestobj) || !MakeMirrorLine(ObjectArray[f.nearestobj], line)) {
            Beep();
            Beep();
            Beep();
            return;
        }
        std::fill(WindowSelectionArray, WindowSelectionArray + liveCount(f), false);
        if (!f.winchk) {
            if (LiveObject(f, f.mirrorobj) && ObjectArray[f.mirrorobj] == pickedToMirror) {
                WindowSelectionArray[f.mirrorobj] = true;
            }
        } else {
            for (const auto& [k, taken] : takenToMirror) {
                WindowSelectionArray[k] = LiveObject(f, k) && ObjectArray[k] == taken;
            }
        }
        const int32_t images = SlotsForCopies(WindowSelectionArray, liveCount(f), nullptr);
        if (!CapacityGuard(f.objnum, images)) {
            return;
        }
    }

    f.mirrorsegsel = false;
    if (f.winchk) {
        SetTip(f, rotate ? RotateWindowAgainTip : MirrorWindowAgainTip);
    } else {
        SetTip(f, rotate ? RotateObjectAgainTip : MirrorObjectAgainTip);
    }
    // Redo repeats only what this click marks; no earlier mark may survive, in no snapshot either.
    ClearEditMarksEverywhere();

    if (rotate) {
        f.redorotationangle = degrees; // what Redo repeats, whatever the value box holds later
        f.redorotationcentre = centre;
        rotateWorkingCopies(f, centre, degrees);
    } else {
        mirrorMarked(f, line);
    }
    finish(f);
}
