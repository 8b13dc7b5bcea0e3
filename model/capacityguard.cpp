// The capacity guard: the count is widened before the sum, so no count can overflow it.
#include "model/capacityguard.h"

#include "app/Mivelta1.h"
#include "model/trace.h"
#include "render/miveltaattribute.h"
#include "vcl/forms.h"
#include "vcl/seam.h"

bool CapacityGuard(int32_t count, int32_t adding, int32_t capacity) {
    TraceScope trace("CapacityGuard");
    if (count >= 0 && adding >= 0 && int64_t(count) + int64_t(adding) <= int64_t(capacity)) {
        return true;
    }
    Beep();
    Application->MessageBox(miveltaattribute.UiTextTable[CapacityWarningSlot], "      Warning !",
                            MB_OK);
    refocusmain = true;
    return false;
}
