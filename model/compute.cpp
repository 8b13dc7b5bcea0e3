// ComputeClass's store operations and trace markers, and the deletion protocol. Every shift reads
// and writes inside the arrays, also with a full store: the counts are checked against the
// capacity before anything moves.
#include "model/compute.h"

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "model/trace.h"

ComputeClass compute;

namespace {

bool countInRange(int32_t count) {
    return count >= 0 && count <= ObjectCapacity;
}

} // namespace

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
    // The freed slot starts unrouted when the next object is appended there.
    RoutedFlagArray[form->objnum] = false;
    RoutIndexArray[form->objnum] = -1;
    return true;
}

bool ComputeClass::DeleteRoutObjectFromArray(int32_t routindex, int32_t objindex, bool withobject) {
    TraceScope trace("ComputeClass::DeleteRoutObjectFromArray");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || !countInRange(form->tracecnt) || routindex < 0 ||
        routindex >= form->tracecnt) {
        return false;
    }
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
        for (int32_t j = index; j < form->objnum - 1; ++j) {
            RoutedFlagArray[j] = RoutedFlagArray[j + 1];
            RoutIndexArray[j] = RoutIndexArray[j + 1];
        }
    }
    return compute.DeleteObjectFromArray(index);
}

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
    RoutedFlagArray[i] = false;
    RoutIndexArray[i] = -1;
    WindowSelectionArray[i] = false;
    RotateSelectionArray[i] = false;
    EditMarkArray[i] = false;
    RedoMarkArray[i] = false;
    form->objnum = i + 1;
    return true;
}
