// ComputeClass's store operations and trace markers, and the deletion protocol. Every shift reads
// and writes inside the arrays, also with a full store: the counts are checked against the
// capacity before anything moves.
#include "model/compute.h"

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "model/trace.h"

#include <algorithm>
#include <utility>
#include <vector>

// Keeps the drawing and the rout sequence in step while objects are added, removed or unrouted.
// The arrays indexed by drawing object (records, routed flags, rout indexes, selections and marks)
// must shift together, while rout objects lie in an array of their own that a routed object
// reaches through its rout index. The functions test the form and its counts first, then move
// entries, renumber the rout indexes where rout objects moved, and set the new count. A single
// deletion takes the rout side first, while objnum still counts the object; the marked removals
// plan everything in a RoutRemoval and then close the arrays up in one pass.
ComputeClass compute;

namespace {

// A count equal to ObjectCapacity is valid, since it means a full store; the loops bounded by such
// a count stay inside the arrays.
bool countInRange(int32_t count) {
    return count >= 0 && count <= ObjectCapacity;
}

// A drawing slot as a new object finds it: unrouted, unselected and without edit or redo marks.
void startSlotBare(int32_t i) {
    RoutedFlagArray[i] = false;
    // -1 stands for no rout object: validRoutIndex rejects it and the renumbering leaves negative
    // values as they are.
    RoutIndexArray[i] = -1;
    WindowSelectionArray[i] = false;
    RotateSelectionArray[i] = false;
    EditMarkArray[i] = false;
    RedoMarkArray[i] = false;
}

} // namespace

// Closes the gap in the records, selections and marks only. The routed flags and rout indexes must
// already have been shifted by the caller, as DeleteDrawingObject does; otherwise each object
// behind the gap would take over its neighbour's routing.
bool ComputeClass::DeleteObjectFromArray(int32_t index) {
    TraceScope trace("ComputeClass::DeleteObjectFromArray");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || !countInRange(form->objnum) || index < 0 || index >= form->objnum) {
        return false;
    }
    const int32_t objnum = form->objnum;
    RaiseDocumentExtent(objnum, 0); // the freed slot keeps its record
    for (int32_t j = index; j < objnum - 1; ++j) {
        ObjectArray[j] = ObjectArray[j + 1];
        WindowSelectionArray[j] = WindowSelectionArray[j + 1];
        RotateSelectionArray[j] = RotateSelectionArray[j + 1];
        EditMarkArray[j] = EditMarkArray[j + 1];
        RedoMarkArray[j] = RedoMarkArray[j + 1];
    }
    form->objnum = objnum - 1;
    // The freed slot starts unrouted and unmarked when the next object is appended there: not
    // every append writes the marks, and a stale edit mark would make Redo repeat on it.
    startSlotBare(form->objnum);
    return true;
}

// Closes the gap in the rout sequence. With withobject the routed flags and rout indexes are also
// shifted over objindex and renumbered, ready for DeleteObjectFromArray. Without it the drawing
// side is untouched and the caller must renumber, as UnroutDrawingObject does.
bool ComputeClass::DeleteRoutObjectFromArray(int32_t routindex, int32_t objindex, bool withobject) {
    TraceScope trace("ComputeClass::DeleteRoutObjectFromArray");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || !countInRange(form->tracecnt) || routindex < 0 ||
        routindex >= form->tracecnt) {
        return false;
    }
    // Tested before the rout objects move, so a bad objindex cannot leave the rout sequence
    // shortened with the indexes still counting the old one.
    if (withobject && (!countInRange(form->objnum) || objindex < 0 || objindex >= form->objnum)) {
        return false;
    }
    const int32_t tracecnt = form->tracecnt;
    RaiseDocumentExtent(0, tracecnt); // the freed slot keeps its record
    for (int32_t j = routindex; j < tracecnt - 1; ++j) {
        RoutObjectArray[j] = RoutObjectArray[j + 1];
    }
    if (withobject) {
        // objnum still counts the drawing object that the caller deletes next.
        const int32_t objnum = form->objnum;
        for (int32_t j = objindex; j < objnum - 1; ++j) {
            RoutedFlagArray[j] = RoutedFlagArray[j + 1];
            RoutIndexArray[j] = RoutIndexArray[j + 1];
        }
        // Runs after the shift, so the deleted object's own index is already overwritten. Deleting
        // object 1 with rout index 1 from indexes 0, 1, 2 shifts them to 0, 2, 2 and then lowers
        // the second to 1. The last slot is left out because it is only a leftover copy, which
        // startSlotBare resets later.
        for (int32_t j = 0; j < objnum - 1; ++j) {
            if (RoutIndexArray[j] > routindex) {
                --RoutIndexArray[j];
            }
        }
    }
    form->tracecnt = tracecnt - 1;
    return true;
}

void ComputeClass::endofmousemove() {
    TraceScope trace("ComputeClass::endofmousemove");
}

void ComputeClass::endoftimer() {
    TraceScope trace("ComputeClass::endoftimer");
}

// ---- the deletion protocol

namespace {

// The rout index of a routed object, when it names a rout object; -1 otherwise.
int32_t validRoutIndex(const TForm_Mivelta& form, int32_t index) {
    const int32_t r = RoutIndexArray[index];
    return (r >= 0 && r < form.tracecnt && countInRange(form.tracecnt)) ? r : -1;
}

} // namespace

// Deletes one drawing object together with its rout object, if it has one. The order matters:
// DeleteRoutObjectFromArray needs the old objnum, which DeleteObjectFromArray lowers. A routed
// object whose index names no rout object is refused before anything has moved.
bool DeleteDrawingObject(int32_t index) {
    TraceScope trace("DeleteDrawingObject");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || !countInRange(form->objnum) || index < 0 || index >= form->objnum) {
        return false;
    }
    if (RoutedFlagArray[index]) {
        const int32_t r = validRoutIndex(*form, index);
        if (r < 0) {
            return false;
        }
        compute.DeleteRoutObjectFromArray(r, index, true);
    } else {
        // An unrouted object takes no rout object with it, so the remaining indexes keep their
        // values and only move down one slot with their objects.
        for (int32_t j = index; j < form->objnum - 1; ++j) {
            RoutedFlagArray[j] = RoutedFlagArray[j + 1];
            RoutIndexArray[j] = RoutIndexArray[j + 1];
        }
    }
    return compute.DeleteObjectFromArray(index);
}

// Removes the cut of one object and keeps the object itself. Returns false with nothing changed
// when the object is not routed or its index names no rout object.
bool UnroutDrawingObject(int32_t index) {
    TraceScope trace("UnroutDrawingObject");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || !countInRange(form->objnum) || index < 0 || index >= form->objnum ||
        !RoutedFlagArray[index]) {
        return false;
    }
    const int32_t r = validRoutIndex(*form, index);
    if (r < 0) {
        return false;
    }
    compute.DeleteRoutObjectFromArray(r, index, false);
    RoutedFlagArray[index] = false;
    // The object's own index equals r and so passes this loop unchanged; it is set to -1
    // afterwards. Unrouting object 1 with indexes 0, 1, 2 gives 0, -1, 1.
    for (int32_t j = 0; j < form->objnum; ++j) {
        if (RoutIndexArray[j] > r) {
            --RoutIndexArray[j];
        }
    }
    RoutIndexArray[index] = -1;
    return true;
}

bool AppendDrawingObject(const ObjectRecord& record) {
    TraceScope trace("AppendDrawingObject");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || form->objnum < 0 || form->objnum >= ObjectCapacity) {
        return false;
    }
    const int32_t i = form->objnum;
    ObjectArray[i] = record;
    startSlotBare(i);
    form->objnum = i + 1;
    return true;
}

// ---- the insertion protocol

namespace {

// Whether `count` more entries fit behind `current`.
bool roomFor(int32_t current, int32_t count) {
    // Subtracting from the capacity instead of adding the two counts avoids overflow for a huge
    // count; current is known to be in range by then.
    return countInRange(current) && count >= 0 && count <= ObjectCapacity - current;
}

// Moves entries [0, used) of `array` up by `count` places.
template <class T> void moveUp(T* array, int32_t used, int32_t count) {
    // Source and destination overlap when count is less than used, so the copy runs from the last
    // entry down; a forward copy would overwrite entries before they were read.
    std::copy_backward(array, array + used, array + used + count);
}

} // namespace

// Puts unrouted, unmarked objects before the existing ones. The rout indexes move with their
// objects but keep their values, since no rout object changes place. records must not point into
// ObjectArray, because the old entries move before records is read.
bool InsertDrawingObjectsAtFront(const ObjectRecord* records, int32_t count) {
    TraceScope trace("InsertDrawingObjectsAtFront");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || !roomFor(form->objnum, count)) {
        return false;
    }
    const int32_t used = form->objnum;
    RaiseDocumentExtent(used + count, 0);
    moveUp(ObjectArray, used, count);
    moveUp(RoutedFlagArray, used, count);
    moveUp(RoutIndexArray, used, count);
    moveUp(WindowSelectionArray, used, count);
    moveUp(RotateSelectionArray, used, count);
    moveUp(EditMarkArray, used, count);
    moveUp(RedoMarkArray, used, count);
    std::copy(records, records + count, ObjectArray);
    std::fill(RoutedFlagArray, RoutedFlagArray + count, false);
    std::fill(RoutIndexArray, RoutIndexArray + count, -1);
    std::fill(WindowSelectionArray, WindowSelectionArray + count, false);
    std::fill(RotateSelectionArray, RotateSelectionArray + count, false);
    std::fill(EditMarkArray, EditMarkArray + count, false);
    std::fill(RedoMarkArray, RedoMarkArray + count, false);
    form->objnum = used + count;
    return true;
}

// An index equal to objnum is allowed and appends. The record must not refer to a slot of
// ObjectArray at or above index, because those slots are shifted before it is copied.
bool InsertDrawingObjectAt(int32_t index, const ObjectRecord& record) {
    TraceScope trace("InsertDrawingObjectAt");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || !roomFor(form->objnum, 1) || index < 0 || index > form->objnum) {
        return false;
    }
    const int32_t used = form->objnum;
    RaiseDocumentExtent(used + 1, 0);
    const int32_t above = used - index;
    moveUp(ObjectArray + index, above, 1);
    moveUp(RoutedFlagArray + index, above, 1);
    moveUp(RoutIndexArray + index, above, 1);
    moveUp(WindowSelectionArray + index, above, 1);
    moveUp(RotateSelectionArray + index, above, 1);
    moveUp(EditMarkArray + index, above, 1);
    moveUp(RedoMarkArray + index, above, 1);
    ObjectArray[index] = record;
    startSlotBare(index);
    form->objnum = used + 1;
    return true;
}

// Every routed object's index rises by count, as all old rout objects move up. No drawing object
// holds the new rout objects yet: the caller has to link them, or RoutingRulesBroken finds fewer
// holders than rout objects.
bool InsertRoutObjectsAtFront(const ObjectRecord* records, int32_t count) {
    TraceScope trace("InsertRoutObjectsAtFront");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || !roomFor(form->tracecnt, count) || !countInRange(form->objnum)) {
        return false;
    }
    const int32_t used = form->tracecnt;
    RaiseDocumentExtent(0, used + count);
    moveUp(RoutObjectArray, used, count);
    std::copy(records, records + count, RoutObjectArray);
    for (int32_t i = 0; i < form->objnum; ++i) {
        if (RoutedFlagArray[i]) {
            RoutIndexArray[i] += count;
        }
    }
    form->tracecnt = used + count;
    return true;
}

bool InsertRoutObjectsAt(int32_t index, const ObjectRecord* records, int32_t count) {
    TraceScope trace("InsertRoutObjectsAt");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || !roomFor(form->tracecnt, count) || !countInRange(form->objnum) ||
        index < 0 || index > form->tracecnt) {
        return false;
    }
    const int32_t used = form->tracecnt;
    RaiseDocumentExtent(0, used + count);
    moveUp(RoutObjectArray + index, used - index, count);
    std::copy(records, records + count, RoutObjectArray + index);
    for (int32_t i = 0; i < form->objnum; ++i) {
        // Only rout objects from the insertion place upward have moved. Inserting 2 at index 1
        // turns the indexes 0, 1, 2 into 0, 3, 4. The flag test keeps the -1 of unrouted objects.
        if (RoutedFlagArray[i] && RoutIndexArray[i] >= index) {
            RoutIndexArray[i] += count;
        }
    }
    form->tracecnt = used + count;
    return true;
}

// Nothing already stored moves, so no index needs renumbering; linking drawing objects to the new
// rout objects is left to the caller.
bool AppendRoutObjects(const ObjectRecord* records, int32_t count) {
    TraceScope trace("AppendRoutObjects");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || !roomFor(form->tracecnt, count)) {
        return false;
    }
    RaiseDocumentExtent(0, form->tracecnt + count);
    std::copy(records, records + count, RoutObjectArray + form->tracecnt);
    form->tracecnt += count;
    return true;
}

// ---- the one-pass removals

namespace {

// The rout sequence without the rout objects marked in `gone`, closed up in its old order, and
// the renumbering that goes with it: a rout index v becomes v minus the rout objects taken away
// below v (as one removal after the other lowers every index above the one removed).
class RoutRemoval {
public:
    RoutRemoval(TForm_Mivelta& form, std::vector<char> gone)
        : form_(form), gone_(std::move(gone)), below_(gone_.size() + 1, 0) {
        // A running sum: with rout objects 1 and 3 of five removed, below_ becomes 0, 0, 1, 1, 2,
        // 2, so index 2 turns into 1 and index 4 into 2.
        for (size_t r = 0; r < gone_.size(); ++r) {
            below_[r + 1] = below_[r] + (gone_[r] ? 1 : 0);
        }
    }

    int32_t removed() const { return below_.back(); }

    int32_t renumbered(int32_t v) const {
        if (v < 0) {
            return v;
        }
        // An index past the end of the sequence would read outside below_; it is lowered by the
        // full number removed instead.
        const size_t at = std::min(size_t(v), gone_.size());
        return v - below_[at];
    }

    // Closes up the rout sequence; the slots freed behind it end empty.
    void closeUp() const {
        const int32_t count = int32_t(gone_.size());
        int32_t w = 0;
        for (int32_t r = 0; r < count; ++r) {
            if (gone_[size_t(r)]) {
                continue;
            }
            if (w != r) {
                RoutObjectArray[w] = RoutObjectArray[r];
            }
            ++w;
        }
        std::fill(RoutObjectArray + w, RoutObjectArray + count, EmptyObjectRecord);
        form_.tracecnt = w;
    }

private:
    TForm_Mivelta& form_;
    std::vector<char> gone_;
    // Entry r counts the removed rout objects below r, and the last entry is the total. It must
    // stay declared after gone_, because members are initialized in declaration order and its size
    // comes from gone_.
    std::vector<int32_t> below_;
};

// Marks in `gone` the rout objects of the marked routed objects that name one; in `kept` the
// marked routed objects whose rout index names none.
std::vector<char> routObjectsOfMarked(const TForm_Mivelta& form, const bool* marks,
                                      std::vector<char>* kept) {
    // tracecnt must have passed documentCountsValid, since a negative count would turn into an
    // enormous size here. An index held by two marked objects sets the same entry twice and so
    // counts as one removal.
    std::vector<char> gone(size_t(form.tracecnt), 0);
    for (int32_t i = 0; i < form.objnum; ++i) {
        if (!marks[i] || !RoutedFlagArray[i]) {
            continue;
        }
        const int32_t r = validRoutIndex(form, i);
        if (r >= 0) {
            gone[size_t(r)] = 1;
        } else if (kept != nullptr) {
            (*kept)[size_t(i)] = 1;
        }
    }
    return gone;
}

bool documentCountsValid(const TForm_Mivelta& form) {
    return countInRange(form.objnum) && countInRange(form.tracecnt);
}

} // namespace

// Deletes the marked objects and their rout objects and returns how many drawing objects went. A
// marked routed object whose index names no rout object stays and is not counted.
int32_t DeleteMarkedDrawingObjects(const bool* marks) {
    TraceScope trace("DeleteMarkedDrawingObjects");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || marks == nullptr || !documentCountsValid(*form)) {
        return 0;
    }
    const int32_t n = form->objnum;
    // Which objects go is fixed before anything moves: `marks` may move with the objects.
    std::vector<char> kept(size_t(n), 0);
    const RoutRemoval rout(*form, routObjectsOfMarked(*form, marks, &kept));
    std::vector<char> gone(size_t(n), 0);
    for (int32_t i = 0; i < n; ++i) {
        gone[size_t(i)] = marks[i] && !kept[size_t(i)];
    }
    rout.closeUp();

    int32_t w = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (gone[size_t(i)]) {
            continue;
        }
        if (w != i) {
            ObjectArray[w] = ObjectArray[i];
            WindowSelectionArray[w] = WindowSelectionArray[i];
            RotateSelectionArray[w] = RotateSelectionArray[i];
            EditMarkArray[w] = EditMarkArray[i];
            RedoMarkArray[w] = RedoMarkArray[i];
            RoutedFlagArray[w] = RoutedFlagArray[i];
        }
        // Done even when the object itself stays in its slot: a rout object below its index may
        // have gone with an object further back.
        RoutIndexArray[w] = rout.renumbered(RoutIndexArray[i]);
        ++w;
    }
    std::fill(ObjectArray + w, ObjectArray + n, EmptyObjectRecord);
    for (bool* array : {WindowSelectionArray, RotateSelectionArray, EditMarkArray, RedoMarkArray,
                        RoutedFlagArray}) {
        std::fill(array + w, array + n, false);
    }
    std::fill(RoutIndexArray + w, RoutIndexArray + n, -1);
    form->objnum = w;
    return n - w;
}

int32_t UnroutMarkedDrawingObjects(const bool* marks) {
    TraceScope trace("UnroutMarkedDrawingObjects");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || marks == nullptr || !documentCountsValid(*form)) {
        return 0;
    }
    const int32_t n = form->objnum;
    const RoutRemoval rout(*form, routObjectsOfMarked(*form, marks, nullptr));
    for (int32_t i = 0; i < n; ++i) {
        if (marks[i] && RoutedFlagArray[i] && validRoutIndex(*form, i) >= 0) {
            RoutedFlagArray[i] = false;
            RoutIndexArray[i] = -1;
        } else {
            RoutIndexArray[i] = rout.renumbered(RoutIndexArray[i]);
        }
    }
    // Must follow the loop, because closeUp lowers tracecnt and validRoutIndex judges against it.
    // With three rout objects and the first removed, a marked object holding index 2 would
    // otherwise be taken as naming none.
    rout.closeUp();
    // This counts rout objects, so two marked objects sharing one index add only one.
    return rout.removed();
}
