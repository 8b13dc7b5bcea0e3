// Erase, copy and move of one object by click: the erase of the picked object (with its rout
// object), the copy made in place at the first click, the base point (which also serves the
// rotation centre and reference and the merge base) and the click that places the copy and, when
// DUPLICATE is off, removes the source.
#include "interaction/clicksteps.h"

#include "dialogs/Input_parameter.h"
#include "interaction/placement.h"
#include "interaction/transform.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

#include <algorithm>

namespace {

constexpr int TypedTranslationTipSlot = 41;
constexpr int InitialTranslationTipSlot = 42;
constexpr int MergeFinalLocationTipSlot = 43;
constexpr int PasteWindowTipSlot = 44;
constexpr int PasteObjectTipSlot = 45;
constexpr int CopyObjectTipSlot = 46;
constexpr int RotationAngleTipSlot = 555;

void erasePen(TForm_Mivelta& f) {
    TCanvas* canvas = f.Canvas;
    canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    canvas->Pen->Width = 1;
}

// Takes object e off the screen and out of the drawing with its rout object (the other rout
// indexes stay consistent); false, with nothing removed, when its routing is damaged.
bool removeObject(TForm_Mivelta& f, int32_t e) {
    erasePen(f);
    DrawRecordByKind(ObjectArray[e]);
    return DeleteDrawingObject(e);
}

} // namespace

void clicksteps::EraseSegment(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("EraseSegment");
    const int32_t e = f.nearestobj2;
    if (!LiveObject(f, e) || !removeObject(f, e)) {
        return;
    }
    FullRepaintOfWorkArea(f);
    drawobject.Undo();
}

void clicksteps::CopySegment(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("CopySegment");
    const int32_t source = f.nearestobj;
    // The copy needs a free slot: without one the command goes on waiting for an object.
    if (!LiveObject(f, source) || !CapacityGuard(f.objnum, 1)) {
        return;
    }
    f.copyobj = source;
    ClearSlots(WindowSelectionArray);
    if (f.inputtranslation) {
        SetTip(f, TypedTranslationTipSlot);
        f.copysegsel = true;
        f.pasteseg = true;
        if (Form_InputParameter != nullptr) {
            Form_InputParameter->OpenForDisplacement();
        }
    } else {
        SetTip(f, InitialTranslationTipSlot);
        f.oriset = true;
        f.drawline = true;
        f.copysegsel = true;
    }

    // The copy exists at once, in place; it has no rout object and no snapshot until it is placed.
    ObjectArray[f.objnum] = PlacementCopyOf(ObjectArray[source], f.keepout, f.depthofcut);
    WindowSelectionArray[f.objnum] = true;
    RoutedFlagArray[f.objnum] = false;
    RoutIndexArray[f.objnum] = -1;
    ++f.objnum;
}

void clicksteps::SetBasePoint(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("SetBasePoint");
    if (f.basepoint.x < 0) {
        return; // no point was picked in this click
    }
    if (f.rotateseg) {
        if (!f.pt2set) {
            SetTip(f, RotationAngleTipSlot);
            f.pt2set = true;
            f.transbase = f.basepoint; // the rotation centre
            return;
        }
        SetTip(f, f.winchk ? PasteWindowTipSlot : PasteObjectTipSlot);
        const double a = DirectionAngle(f.transbase, f.basepoint);
        f.rotateprevangle = a;
        f.rotatestartangle = a;
        f.pasteseg = true;
        f.pt2set = false;
        return;
    }
    SetTip(f, f.mergesel ? MergeFinalLocationTipSlot
                         : (f.winchk ? PasteWindowTipSlot : PasteObjectTipSlot));
    f.transbase = f.basepoint;
    f.transapplied = f.transbase;
    f.pasteseg = true;
}

void clicksteps::PasteSegment(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("PasteSegment");
    if (!TakePlacementTarget(f, CopyObjectTipSlot)) {
        return;
    }
    TCanvas* canvas = f.Canvas;
    f.oriset = false;
    f.copysegsel = false;
    f.drawline = false;
    f.pasteseg = false;

    const int32_t c = f.objnum - 1;
    if (LiveObject(f, c)) {
        if (WindowSelectionArray[c]) {
            DrawRecordByKind(ObjectArray[c]); // the preview's last pose
        }
        const int64_t dx = int64_t(f.transpoint.x) - f.transapplied.x;
        const int64_t dy = int64_t(f.transpoint.y) - f.transapplied.y;
        canvas->Pen->Style = psSolid;
        canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
        f.lastoperation[0] = true;
        if (ObjectArray[c].objtype == ObjSpline) {
            // A refused rebuild leaves the copy where it stands; the construction has warned.
            if (RebuildShiftedParabola(c, dx, dy, true)) {
                DrawRecordByKind(ObjectArray[c]);
            }
        } else if (ShiftRecord(ObjectArray[c], dx, dy)) {
            DrawRecordByKind(ObjectArray[c]);
        }
    }

    erasePen(f);
    if (!f.duplicate && LiveObject(f, f.copyobj) && f.copyobj != c) {
        removeObject(f, f.copyobj);
    }
    ClearSlots(WindowSelectionArray);
    drawobject.Undo();
}
