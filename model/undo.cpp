// The ten-snapshot undo ring: taking a snapshot after an edit, stepping back one state (also the
// rollback of an abandoned command: a snapshot followed at once by an undo), the Edit menu's Undo,
// and filling the whole ring with a loaded document. Ring slot k (1 to 10) is array entry k - 1.
#include "model/undo.h"

#include "app/Mivelta1.h"
#include "cam/autooffset.h"
#include "commands/zoom.h"
#include "dialogs/Pocket.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"

#include <algorithm>

namespace {

// One document as the ring keeps it: the live arrays or one snapshot's, with its counts.
struct Document {
    ObjectRecord* objects;
    ObjectRecord* routs;
    bool* routed;
    int32_t* routindexes;
    bool* editmarks;
    int32_t& objnum;
    int32_t& tracecnt;
};

Document live(TForm_Mivelta& form) {
    return {ObjectArray,   RoutObjectArray, RoutedFlagArray, RoutIndexArray,
            EditMarkArray, form.objnum,     form.tracecnt};
}

Document snapshot(TForm_Mivelta& form, int slot) {
    const int s = slot - 1;
    return {UndoObjectArray[s],    UndoRoutObjectArray[s], UndoRoutedFlagArray[s],
            UndoRoutIndexArray[s], UndoEditMarkArray[s],   form.undoobjnum[s],
            form.undotracecnt[s]};
}

// Copies the used part, the document's extent: beyond it both documents are clear.
void copyDocument(const Document& from, const Document& to) {
    RaiseDocumentExtent(std::max(from.objnum, to.objnum), std::max(from.tracecnt, to.tracecnt));
    const int32_t objects = DrawingExtent();
    const int32_t routs = RoutExtent();
    CopySlots(from.objects, to.objects, objects);
    CopySlots(from.routs, to.routs, routs);
    CopySlots(from.routed, to.routed, objects);
    CopySlots(from.routindexes, to.routindexes, objects);
    CopySlots(from.editmarks, to.editmarks, objects);
    to.objnum = from.objnum;
    to.tracecnt = from.tracecnt;
}

void liveToSnapshot(TForm_Mivelta& form, int slot) {
    copyDocument(live(form), snapshot(form, slot));
}

void snapshotToSnapshot(TForm_Mivelta& form, int from, int to) {
    copyDocument(snapshot(form, from), snapshot(form, to));
}

bool isRingSlot(int32_t slot) {
    return slot >= 1 && slot <= UndoSnapshots;
}

// The protrusion factor each snapshot was taken with, and the protrusion it belongs to: a redo
// advances the factor one ring, so an undo that takes a ring of the same protrusion back takes
// its factor back too, and the next redo rings at the same step again. A state from before that
// protrusion leaves the factor as it is, unless the step undone was a ring of that protrusion
// made from such a state: that step's own starting factor comes back.
struct RingFactor {
    double value = 0.0;
    int run = 0;
    double from = 0.0; // the factor of the state the step started from
    int fromrun = 0;
};
RingFactor ringFactors[UndoSnapshots];
int protrusionRun = 0;
// The factor of the state last taken or brought back, and its protrusion.
RingFactor settled;

void settle(const TForm_Mivelta& form) {
    settled.value = form.redoprotrusionfactor;
    settled.run = protrusionRun;
}

void rememberFactor(const TForm_Mivelta& form, int slot, int run) {
    ringFactors[slot - 1] = RingFactor{form.redoprotrusionfactor, run, settled.value, settled.run};
    settle(form);
}

// After an undo from `left` to `slot`.
void recallFactor(TForm_Mivelta& form, int left, int slot) {
    const RingFactor& undone = ringFactors[left - 1];
    if (protrusionRun != 0 && undone.run == protrusionRun && undone.fromrun == protrusionRun) {
        form.redoprotrusionfactor = undone.from;
    } else if (protrusionRun != 0 && ringFactors[slot - 1].run == protrusionRun) {
        form.redoprotrusionfactor = ringFactors[slot - 1].value;
    }
    settle(form);
}

// Whether a copy or move (of one object or a window) or a rotation holds the copies it made
// after the last snapshot.
bool placingObjects(const TForm_Mivelta& f) {
    const bool copying = f.copyseg && f.copysegsel && !f.protrusion && !f.offsetauto;
    const bool rotating = f.rotateseg && f.mirrorsegsel;
    return copying || rotating;
}

// Whether the ellipse, the rectangle or a leader has placed points it has not built on yet.
bool holdsPlacedPoints(const TForm_Mivelta& f) {
    const int32_t mode = Form_Pocket != nullptr ? Form_Pocket->offsetautomode : -1;
    return f.offsetauto && f.firstpointplaced && mode >= 5 && mode <= 8 && f.objnum >= 0 &&
           f.objnum < ObjectCapacity;
}

} // namespace

void DrawObjectClass::Undo() {
    TraceScope trace("DrawObjectClass ::Undo");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr) {
        return;
    }
    // A slot outside the ring can only come from a damaged state: start the ring again at 1.
    const int32_t current = isRingSlot(form->undoslot) ? form->undoslot : 0;
    form->undoslot = current == UndoSnapshots ? 1 : current + 1;
    liveToSnapshot(*form, form->undoslot);
    rememberFactor(*form, form->undoslot, protrusionRun);
    RememberOffsetChain(*form, form->undoslot);
}

void TForm_Mivelta::UndoClkfunc() {
    TraceScope trace("TForm_Mivelta::UndoClkfunc");
    // Nothing at all, not even a repaint, while a merged or library part is being placed, also
    // while a zoom window holds that placement.
    if (mergesel || ZoomHoldsFlag(*this, &TForm_Mivelta::mergesel)) {
        return;
    }
    // A command that a zoom window holds is given back first, so that what it has made or placed
    // since the last snapshot is seen below as a running command's is.
    GiveBackZoomHeldCommand(*this);
    // The copies a copy, move or rotation is placing are in no snapshot and the undo takes them
    // away; the command lets go of them first, as Esc does, so that its marks name no other
    // object of the state brought back.
    if (placingObjects(*this)) {
        EscStepBack();
    }
    const int32_t s = undoslot;
    if (isRingSlot(s)) {
        const int32_t previous = s == 1 ? UndoSnapshots : s - 1;
        const int32_t next = s == UndoSnapshots ? 1 : s + 1;
        // The corner of a box or the points of a leader placed so far wait in the free record
        // behind the drawing, still marked on the screen: they move to the free record of the
        // drawing brought back.
        const bool pending = holdsPlacedPoints(*this);
        const ObjectRecord placed = pending ? ObjectArray[objnum] : EmptyObjectRecord;
        RestoreSnapshot(*this, previous);
        recallFactor(*this, s, previous);
        RecallOffsetChain(*this, previous);
        if (pending && objnum >= 0 && objnum < ObjectCapacity) {
            ObjectArray[objnum] = placed;
        }
        // The slot just left takes the oldest state, so once nine steps are undone every further
        // undo restores that oldest state again.
        snapshotToSnapshot(*this, next, s);
        ringFactors[s - 1] = ringFactors[next - 1];
        CopyRememberedOffsetChain(next, s);
        undoslot = previous;
    }
    repainting = true;
    miveltaattribute.UpdateFillExtArea();
    repainting = false;
    // The state brought back may hold other objects at the indices the last mouse move picked:
    // pick again where the mouse rests, so that a click without a move acts on what it points at.
    MseMovedfunc(this, mousepos.x, mousepos.y);
}

void TForm_Mivelta::Undo2Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Undo2Click");
    UndoClkfunc();
}

void StoreDocumentInAllSnapshots() {
    TraceScope trace("StoreDocumentInAllSnapshots");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr) {
        return;
    }
    for (int slot = 1; slot <= UndoSnapshots; ++slot) {
        liveToSnapshot(*form, slot);
        rememberFactor(*form, slot, 0); // of no protrusion
    }
    ForgetRememberedOffsetChains();
}

void RetakeCurrentSnapshot() {
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || !isRingSlot(form->undoslot)) {
        return;
    }
    liveToSnapshot(*form, form->undoslot);
    RememberOffsetChain(*form, form->undoslot);
}

void StartProtrusionRun() {
    ++protrusionRun;
}

void RestoreSnapshot(TForm_Mivelta& form, int slot) {
    if (isRingSlot(slot)) {
        copyDocument(snapshot(form, slot), live(form));
    }
}

void ClearEditMarksEverywhere() {
    ClearSlots(EditMarkArray);
    for (bool* marks : UndoEditMarkArray) {
        ClearSlots(marks);
    }
}
