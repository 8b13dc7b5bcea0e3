// The placing click of a merged part or library block: the marked drawing objects and the block's
// rout objects carried by the rest of the displacement (what the preview has not carried yet),
// the command ended and one undo snapshot taken. A placed merge is not repeated by Redo.
#include "interaction/clicksteps.h"

#include "dialogs/Text.h"
#include "interaction/placement.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "render/drawobject.h"

#include <algorithm>

namespace {

constexpr int SelectCommandTip = 78;

} // namespace

void clicksteps::PasteMerge(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("PasteMerge");
    if (!TakePlacementTarget(f, SelectCommandTip)) {
        return;
    }
    f.oriset = f.copyseg = f.copysegsel = f.drawline = f.pasteseg = f.mergesel = false;
    const Displacement d = CarryMarkedObjects(f, nullptr);
    ShiftMergedRoutObjects(f, d.dx, d.dy, true);

    std::fill(WindowSelectionArray, WindowSelectionArray + std::clamp(f.objnum, 0, ObjectCapacity),
              false);
    if (Form_Text != nullptr) {
        Form_Text->textpastepending = false;
    }
    drawobject.Undo();
    FullRepaintOfWorkArea(f);
}
