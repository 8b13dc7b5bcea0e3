// Communicate > Compute Cost: the command around the cost estimate. It fills the cost job from
// the work size and the material, shows the total (and, while tracing, the machining time), and
// changes neither the drawing nor the rout sequence; it does not end the running command.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/Mivelta1.h"
#include "cnc/bridgecheck.h"
#include "cnc/costestimate.h"
#include "cnc/singlecut.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "settings/C_select.h"
#include "vcl/sysutils.h"

namespace {

// Text table entries.
constexpr int TotalCostSlot = 466;
constexpr int MachiningTimeSlot = 494;

// Fixed English, not from the text table: a rout object the walk cannot turn into moves (a
// damaged record) would otherwise be priced as if it were not there.
const char* const NotCostedText =
    "The routed elements hold an object that cannot be machined: no cost was computed. Please "
    "re-define your routing sequence then proceed.";
const char* const NotCostedTitle = "Warning !";

} // namespace

double TForm_Mivelta::ComputeCostfunc(TForm_Mivelta* form, ObjectRecord* routs, int32_t count,
                                      bool smoothing) {
    TraceScope trace("TForm_Mivelta::ComputeCostfunc");
    TForm_Mivelta& f = *form;
    CostJob job;
    job.workwidth = f.costworkwidth;
    job.workheight = f.costworkheight;
    job.metric = unitconv.metric;
    job.thickness = f.costthickness;
    job.materialcode = f.costmaterialcode;
    job.colourindex = f.costcolourindex;
    job.smoothing = smoothing;
    double singlecut = f.depthofsinglecut;
    if (count > 0) {
        // As the milling export does, and kept afterwards; on the lathe the field is the
        // revolution page's roughing depth per pass, which pricing must not change.
        singlecut =
            MaterialSingleCut(designattr.materialcode, f.materialsinglecut, f.depthofsinglecut);
        if (!lathemode) {
            f.depthofsinglecut = singlecut;
        }
    }
    MachiningTimeSettings timing;
    timing.materialcode = f.costmaterialcode;
    timing.depthofsinglecut = singlecut;
    timing.holdzdistance = f.holdzdistance;
    timing.bridgeable = DrawingBridgeCheck(f, routs, count);
    const CostEstimate estimate = EstimateCost(job, f.costcoefficients, routs, count, timing);
    if (!estimate.ok()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    f.machiningtime = estimate.time.seconds;
    return estimate.cost;
}

void TForm_Mivelta::ComputeCost1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::ComputeCost1Click");
    costworkwidth = workwidth;
    costworkheight = workheight;
    costthickness = designattr.thickness;
    costmaterialcode = designattr.materialcode;
    costcolourindex = designattr.colourindex;
    const int32_t count = std::clamp(tracecnt, 0, ObjectCapacity);
    const double cost = ComputeCostfunc(this, RoutObjectArray, count, smoothedges);
    if (std::isnan(cost)) {
        Beep();
        Application->MessageBox(NotCostedText, NotCostedTitle, MB_OK);
        refocusmain = true;
        return;
    }
    Application->MessageBox(FloatToStrF(cost, ffFixed, 5, 2) + "$",
                            miveltaattribute.UiTextTable[TotalCostSlot], MB_OK);
    refocusmain = true;
    if (!TraceBuffer.tracedisabled) {
        ShowMessage(miveltaattribute.UiTextTable[MachiningTimeSlot] +
                    FloatToStrF(machiningtime, ffFixed, 6, 2) + "sec");
        refocusmain = true;
    }
}
