// The placing click of a merged part or library block: the marked drawing objects and the block's
// rout objects carried by the rest of the displacement (what the preview has not carried yet),
// the command ended and one undo snapshot taken. A placed merge is not repeated by Redo.
#include "interaction/clicksteps.h"

#include "dialogs/Text.h"
#include "interaction/placement.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "render/drawobject.h"
#include "vcl/graphics.h"

#include <algorithm>

namespace {

constexpr int SelectCommandTip = 78;

} // namespace

void clicksteps::PasteMerge(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("PasteMerge");
    if (f.basepoint.x < 0 && !f.inputtranslation) {
        return; // no target point in this click
    }
    TCanvas* canvas = f.Canvas;
    canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    drawobject.Marking(f.markers[0], f.markers[1]);
    f.markers[0] = -1.0;
    SetTip(f, SelectCommandTip);
    const int32_t count = std::clamp(f.objnum, 0, ObjectCapacity);
    for (int32_t k = 0; k < count; ++k) {
        if (WindowSelectionArray[k]) {
            DrawRecordByKind(ObjectArray[k]); // the preview's last pose, painted over
        }
    }
    if (f.inputtranslation) {
        f.transapplied = f.transbase; // the typed displacement is transpoint - transbase
    } else {
        f.transpoint = f.basepoint;
    }
    f.oriset = f.copyseg = f.copysegsel = f.drawline = f.pasteseg = f.mergesel = false;

    canvas->Pen->Style = psSolid;
    canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    const int64_t dx = int64_t(f.transpoint.x) - f.transapplied.x;
    const int64_t dy = int64_t(f.transpoint.y) - f.transapplied.y;
    for (int32_t k = 0; k < count; ++k) {
        if (!WindowSelectionArray[k]) {
            continue;
        }
        // A parabola that cannot be rebuilt through its moved points stays where it was.
        const bool moved = ObjectArray[k].objtype == ObjSpline
                               ? RebuildShiftedParabola(k, dx, dy, true)
                               : ShiftRecord(ObjectArray[k], dx, dy);
        if (moved) {
            DrawRecordByKind(ObjectArray[k]);
        }
    }
    ShiftMergedRoutObjects(f, dx, dy, true);

    std::fill(WindowSelectionArray, WindowSelectionArray + count, false);
    if (Form_Text != nullptr) {
        Form_Text->textpastepending = false;
    }
    drawobject.Undo();
    FullRepaintOfWorkArea(f);
}
