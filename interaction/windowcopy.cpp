// Copy and move by window: the second corner copies every object of the window in place (the
// copies become the selection, their sources are remembered) and asks the displacement by two
// clicks or in the value input box; the placing click carries the copies there, marks them for
// Redo and, with DUPLICATE off, deletes the sources with their rout objects in one pass.
#include "interaction/clicksteps.h"

#include "dialogs/Input_parameter.h"
#include "interaction/placement.h"
#include "interaction/selectionwindow.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/undo.h"
#include "render/drawobject.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

#include <algorithm>

namespace {

constexpr int TypedTranslationTip = 75;
constexpr int InitialTranslationTip = 76;
constexpr int CopyWindowFirstTip = 77;
constexpr int CopyWindowRefusedTip = 141;
constexpr int WindowCopyMove = 1; // the window copy/move byte of lastoperation

int32_t liveCount(const TForm_Mivelta& f) {
    return std::clamp(f.objnum, 0, ObjectCapacity);
}

// A plain parabola is rebuilt when it is placed.
bool rebuiltWhenPlaced(const ObjectRecord& r) {
    return r.objtype == ObjSpline;
}

} // namespace

void clicksteps::CopyWindow(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("CopyWindow");
    std::fill(WindowSelectionArray, WindowSelectionArray + ObjectCapacity, false);
    std::fill(RotateSelectionArray, RotateSelectionArray + ObjectCapacity, false);
    f.winoriset = false;
    const SelectionWindow window = TakeSelectionWindow(f);
    MarkObjectsInWindow(f, window, WindowSelectionArray, false);

    // Room for every copy first: a window too full for the drawing copies nothing and the
    // command waits for a new window.
    if (!CapacityGuard(f.objnum,
                       SlotsForCopies(WindowSelectionArray, liveCount(f), rebuiltWhenPlaced))) {
        std::fill(WindowSelectionArray, WindowSelectionArray + liveCount(f), false);
        SetTip(f, CopyWindowRefusedTip);
        return;
    }

    if (f.inputtranslation) {
        SetTip(f, TypedTranslationTip);
        f.copysegsel = true;
        f.pasteseg = true;
        if (Form_InputParameter != nullptr) {
            Form_InputParameter->OpenForDisplacement();
        }
    } else {
        SetTip(f, InitialTranslationTip);
        f.oriset = true;
        f.drawline = true;
        f.copysegsel = true;
    }

    // The sources, then their copies in place, in index order; a copy of a keep-out object is cut
    // unless Keep Out of Routing is on. The copies have no rout objects.
    const int32_t sources = liveCount(f);
    std::copy(WindowSelectionArray, WindowSelectionArray + sources, RotateSelectionArray);
    f.copyobjbase = sources;
    for (int32_t k = 0; k < sources; ++k) {
        if (!RotateSelectionArray[k]) {
            continue;
        }
        AppendDrawingObject(PlacementCopyOf(ObjectArray[k], f.keepout, f.depthofcut));
    }
    // The copies are the selection now; they lie exactly on their sources.
    std::fill(WindowSelectionArray, WindowSelectionArray + sources, false);
    std::fill(WindowSelectionArray + sources, WindowSelectionArray + liveCount(f), true);
}

void clicksteps::PasteWindow(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("PasteWindow");
    if (!TakePlacementTarget(f, CopyWindowFirstTip)) {
        return;
    }
    TCanvas* canvas = f.Canvas;
    f.oriset = false;
    f.copysegsel = false;
    f.drawline = false;
    f.pasteseg = false;

    // Redo repeats what this paste marks; no earlier mark may survive, in no snapshot either.
    ClearEditMarksEverywhere();

    if (std::any_of(WindowSelectionArray, WindowSelectionArray + liveCount(f),
                    [](bool marked) { return marked; })) {
        f.lastoperation[WindowCopyMove] = true;
    }
    CarryMarkedObjects(f, EditMarkArray);
    canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);

    if (!f.duplicate) {
        DeleteMarkedDrawingObjects(RotateSelectionArray);
    }
    std::fill(WindowSelectionArray, WindowSelectionArray + liveCount(f), false);
    std::fill(RotateSelectionArray, RotateSelectionArray + liveCount(f), false);
    drawobject.Undo();
    FullRepaintOfWorkArea(f);
}
