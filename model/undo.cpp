// The ten-snapshot undo ring: taking a snapshot after an edit, stepping back one state (also the
// rollback of an abandoned command: a snapshot followed at once by an undo), the Edit menu's Undo,
// and filling the whole ring with a loaded document. Ring slot k (1 to 10) is array entry k - 1.
#include "model/undo.h"

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"

#include <algorithm>

namespace {

// Both directions copy every entry, not only the live ones: the fixed cost keeps the ring free
// of bookkeeping about which slots are in use.
void liveToSnapshot(TForm_Mivelta& form, int slot) {
    const int s = slot - 1;
    std::copy_n(ObjectArray, ObjectCapacity, UndoObjectArray[s]);
    std::copy_n(RoutObjectArray, ObjectCapacity, UndoRoutObjectArray[s]);
    form.undoobjnum[s] = form.objnum;
    form.undotracecnt[s] = form.tracecnt;
    std::copy_n(RoutedFlagArray, ObjectCapacity, UndoRoutedFlagArray[s]);
    std::copy_n(RoutIndexArray, ObjectCapacity, UndoRoutIndexArray[s]);
    std::copy_n(EditMarkArray, ObjectCapacity, UndoEditMarkArray[s]);
}

void snapshotToLive(TForm_Mivelta& form, int slot) {
    const int s = slot - 1;
    std::copy_n(UndoObjectArray[s], ObjectCapacity, ObjectArray);
    std::copy_n(UndoRoutObjectArray[s], ObjectCapacity, RoutObjectArray);
    form.objnum = form.undoobjnum[s];
    form.tracecnt = form.undotracecnt[s];
    std::copy_n(UndoRoutedFlagArray[s], ObjectCapacity, RoutedFlagArray);
    std::copy_n(UndoRoutIndexArray[s], ObjectCapacity, RoutIndexArray);
    std::copy_n(UndoEditMarkArray[s], ObjectCapacity, EditMarkArray);
}

void snapshotToSnapshot(TForm_Mivelta& form, int from, int to) {
    const int f = from - 1;
    const int t = to - 1;
    std::copy_n(UndoObjectArray[f], ObjectCapacity, UndoObjectArray[t]);
    std::copy_n(UndoRoutObjectArray[f], ObjectCapacity, UndoRoutObjectArray[t]);
    form.undoobjnum[t] = form.undoobjnum[f];
    form.undotracecnt[t] = form.undotracecnt[f];
    std::copy_n(UndoRoutedFlagArray[f], ObjectCapacity, UndoRoutedFlagArray[t]);
    std::copy_n(UndoRoutIndexArray[f], ObjectCapacity, UndoRoutIndexArray[t]);
    std::copy_n(UndoEditMarkArray[f], ObjectCapacity, UndoEditMarkArray[t]);
}

bool isRingSlot(int32_t slot) {
    return slot >= 1 && slot <= UndoSnapshots;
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
}

void TForm_Mivelta::UndoClkfunc() {
    TraceScope trace("TForm_Mivelta::UndoClkfunc");
    // Nothing at all, not even a repaint, while a merged or library part is being placed.
    if (mergesel) {
        return;
    }
    const int32_t s = undoslot;
    if (isRingSlot(s)) {
        const int32_t previous = s == 1 ? UndoSnapshots : s - 1;
        const int32_t next = s == UndoSnapshots ? 1 : s + 1;
        snapshotToLive(*this, previous);
        // The slot just left takes the oldest state, so once nine steps are undone every further
        // undo restores that oldest state again.
        snapshotToSnapshot(*this, next, s);
        undoslot = previous;
    }
    repainting = true;
    miveltaattribute.UpdateFillExtArea();
    repainting = false;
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
    }
}
