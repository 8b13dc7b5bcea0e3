// The placing click of a merged part or library block: the marked drawing objects and the block's
// rout objects carried by the rest of the displacement (what the preview has not carried yet),
// the command ended and one undo snapshot taken. A placed merge is not repeated by Redo.
#include "interaction/clicksteps.h"

#include "cam/generated.h"
#include "cam/revolution.h"
#include "cnc/routpoints.h"
#include "cnc/routwalk.h"
#include "dialogs/Pocket.h"
#include "dialogs/Text.h"
#include "interaction/placement.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "render/drawobject.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int SelectCommandTip = 78;

// The revolution command's positioning point: 0.05 cm wide at a cutting depth.
bool positioningPoint(const ObjectRecord& r) {
    return r.objtype == ObjPoint && r.diameter < 0.050001 &&
           LatheDepthClassOf(r.depth) == LatheDepthClass::Cutting;
}

// Rout object `r` is a run's approach point: the pass after it starts straight toward the axis.
bool approachPointAt(int32_t r, int32_t tracecount) {
    if (r < 0 || r + 1 >= tracecount || !positioningPoint(RoutObjectArray[r]) ||
        RoutObjectArray[r + 1].objtype == ObjPoint) {
        return false;
    }
    RoutPoint start;
    return RoutStart(RoutObjectArray[r + 1], start) && start.x == RoutObjectArray[r].x1 &&
           start.y <= RoutObjectArray[r].y1;
}

// Rout object `r` is a run's retract point: straight out from where the pass before it ended.
bool retractPointAt(int32_t r) {
    if (r < 1 || !positioningPoint(RoutObjectArray[r]) ||
        RoutObjectArray[r - 1].objtype == ObjPoint) {
        return false;
    }
    RoutPoint end;
    return RoutEnd(RoutObjectArray[r - 1], end) && end.x == RoutObjectArray[r].x1 &&
           end.y <= RoutObjectArray[r].y1;
}

} // namespace

void LeadMergedRunIn(TForm_Mivelta& f) {
    TraceScope trace("LeadMergedRunIn");
    const int32_t tracecount = std::clamp(f.tracecnt, 0, ObjectCapacity);
    const RoutRange range = MergedRoutRange(f);
    if (range.first >= range.end) {
        return;
    }
    // Cut last, the part follows the drawing's sequence; cut first, the drawing's follows it.
    const int32_t join = range.first > 0 ? range.first : range.end;
    if (join >= tracecount || !retractPointAt(join - 1) || !approachPointAt(join, tracecount)) {
        return;
    }
    const RoutPoint from = RoutEnd(RoutObjectArray[join - 1]);
    const ObjectRecord approach = RoutObjectArray[join];
    // Over a part standing between them by the revolution page's clearance, as the command does.
    RevolutionSettings page;
    const int32_t clearance =
        Form_Pocket != nullptr && RevolutionSettingsFromPage(Form_Pocket->roughdepthperpass,
                                                             Form_Pocket->finishdepthperpass,
                                                             Form_Pocket->outmatclearance,
                                                             Form_Pocket->finishpasscount, page)
            ? page.outclearance
            : 0;
    const std::vector<ObjectRecord> leadin = RevolutionLeadInPoints(
        TPoint{from.x, from.y}, TPoint{approach.x1, approach.y1}, approach.depth,
        RevolutionCrossingReach(ObjectArray, std::clamp(f.objnum, 0, ObjectCapacity), from.x,
                                approach.x1),
        clearance);
    const int32_t count = int32_t(leadin.size());
    if (count == 0 || !CapacityGuard(f.objnum, count) || !CapacityGuard(f.tracecnt, count) ||
        !InsertRoutObjectsAt(join, leadin.data(), count)) {
        return;
    }
    for (int32_t k = 0; k < count; ++k) {
        const int32_t at = f.objnum;
        if (!AppendDrawingObject(leadin[size_t(k)])) {
            return;
        }
        RoutedFlagArray[at] = true;
        RoutIndexArray[at] = join + k;
        DrawGeneratedObject(leadin[size_t(k)]);
    }
}

void clicksteps::PasteMerge(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("PasteMerge");
    if (!TakePlacementTarget(f, SelectCommandTip)) {
        return;
    }
    f.oriset = f.copyseg = f.copysegsel = f.drawline = f.pasteseg = f.mergesel = false;
    const Displacement d = CarryMarkedObjects(f, nullptr);
    ShiftMergedRoutObjects(f, d.dx, d.dy, true);
    LeadMergedRunIn(f);

    std::fill(WindowSelectionArray, WindowSelectionArray + std::clamp(f.objnum, 0, ObjectCapacity),
              false);
    if (Form_Text != nullptr) {
        Form_Text->textpastepending = false;
    }
    drawobject.Undo();
    FullRepaintOfWorkArea(f);
}
