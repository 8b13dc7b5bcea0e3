// The click state machine's frame as the steps see it: the 63 click steps by index, their
// conditions computed once per click from the main window's flags, the fixed order in which their
// bodies run, the click point the steps share, and the conventions every step follows (point
// entry, new objects, tips). Each step's body is defined by the file of its command.
#pragma once

#include <cstdint>
#include <string>

#include "app/Mivelta1.h"
#include "interaction/executer.h"
#include "model/objectrecord.h"

// Step indices (the recorder prints the step names in this order).
enum class ClickStep : int {
    FirstLinePoint = 0,
    SecondLinePoint,
    FirstSegmentPointArc,
    SecondSegmentPointArc,
    ThirdSegmentPointArc,
    FirstSegmentPointCircle,
    SecondSegmentPointCircle,
    FirstSegmentSpline,
    SecondSegmentSpline,
    ThirdSegmentSpline,
    SnapLineFirstLinePoint, // 10
    SnapLineSecondLinePoint,
    SnapCircleFirstLinePoint,
    SnapCircleSecondLinePoint,
    SnapSplineFirstLinePoint,
    SnapSplineSecondLinePoint,
    SnapPointFirstLinePoint,
    SnapPointSecondLinePoint,
    SnapPointCirclePoint,
    SnapPointSplinePoint,
    SnapLineCirclePoint, // 20
    SnapCircleCirclePoint,
    SnapSplineCirclePoint,
    SnapLineSplinePoint,
    SnapCircleSplinePoint,
    SnapSplineSplinePoint,
    EraseSegment,
    CopySegment,
    SetBasePoint,
    PasteSegment,
    BreakSegment, // 30
    BreakSupport,
    RotateSegment,
    MirrorSegment,
    MirrorSupport,
    WindowOrigin,
    EraseWindow,
    CopyWindow,
    MirrorWindow,
    PasteWindow,
    PasteMerge, // 40
    RoutSemiAutoWindow,
    ScaleSegment,
    ScaleWindow,
    ZoomOrigin,
    ZoomWindow,
    RoutProfil,
    RoutProfilSemiAuto,
    Point,
    SnapLinePoint,
    SnapCirclePoint, // 50
    SnapSplinePoint,
    BreakSegModifyWinchk,
    ModifyObject,
    EraseRoutObject,
    ModifyWindow,
    EraseRoutWindow,
    ProtrudeFocusPoint,
    ProtrudeSegment,
    ProtrudeWindow,
    OffsetAutoFocusPoint, // 60
    OffsetAutoSegment,
    OffsetAutoWindow,
};

// The step names by index, as the recorder writes them.
extern const char* const ClickStepNames[ClickStepCount];

// The conditions of one click, fixed at its start.
struct ClickConditions {
    bool step[ClickStepCount] = {};
    bool modeactive = false;  // a command is running (some step holds or a mode flag is set)
    bool stepmatched = false; // some step holds
    bool holds(ClickStep s) const { return step[static_cast<int>(s)]; }
};

// Evaluates the 63 conditions and the two summaries from the flags and the picking results of
// the last mouse move.
ClickConditions EvaluateClickConditions(const TForm_Mivelta& form);

// What a step body gets: the click point, which a step taking a free point may replace by the
// grid node (the epilogue's mouse-move refresh uses the replaced point), and the conditions.
struct ClickContext {
    int32_t X = 0;
    int32_t Y = 0;
    ClickConditions conditions;
    // Set by a step that ends the click at once: no later step runs and the epilogue (hint,
    // recorder, refresh, repaint) is left out; the step does what it needs of it itself.
    bool ended = false;
};

// The recorder's record of the click's end, while the recorder is on.
void RecordClickEnd();
// Ends the click at once, after the recorder's record of its end.
void EndClickAtOnce(ClickContext& click);

// One step's body. Step RotateSegment has none: it only widens MirrorSegment's condition.
using ClickStepBody = void (*)(TForm_Mivelta& form, ClickContext& click);

// The order in which the bodies run: step indices, with IdleTipSlot where the idle tip is set.
constexpr int IdleTipSlot = -1;
constexpr int ClickDispatchLength = ClickStepCount; // 62 bodies and the idle tip
extern const int ClickDispatchOrder[ClickDispatchLength];
// The body of each step by index (nullptr for RotateSegment).
extern const ClickStepBody ClickStepBodies[ClickStepCount];

// ---- point entry and the conventions shared by the steps

// Index i names an object of the drawing (a picked or remembered index may not, after an undo).
bool LiveObject(const TForm_Mivelta& f, int32_t i);
// The status line shows the tip in slot `slot` of the text table.
void SetTip(TForm_Mivelta& f, int slot);
// The status text of the long click steps while they run: eighteen times "Please Wait ...", two
// blanks after the eleventh.
std::string WaitTip();

// Grid snap replaces a free click by the grid node of the last mouse move.
inline bool GridSnapOn(const TForm_Mivelta& f) {
    return f.snapon && f.snapgrid;
}
// The view point (unzoomed pixels) of canvas pixel (X, Y); with `fromgridnode` that of the grid
// node as the last mouse move found it.
TDoublePoint ClickViewPoint(const TForm_Mivelta& f, int32_t X, int32_t Y, bool fromgridnode);
// A view point in machine units through convcl::PixelToMachineDouble (which also fills
// machcoords); false when a coordinate is not finite or lies beyond the machine range, so that
// the step refuses the point instead of using a clamped one.
bool ViewToMachine(TDoublePoint view, int32_t objtype, TPoint& out);
// The common new-object rule: tool diameter, depth (keep-out or depth of cut) and the tap (0 but
// for a drill point), then the record goes to ObjectArray[objnum], objnum grows by one and an undo
// snapshot is taken. Refused by the capacity guard (false, nothing changed) when the drawing is
// full.
bool AppendNewObject(TForm_Mivelta& f, ObjectRecord record, int32_t tapnumber = 0);
// The slot at objnum made ready for a construction that completes it in place (the arc and the
// parabola through three points): the tool, the depth (or keep-out depth), tap 0, unrouted.
// Refused by the capacity guard (false, nothing written) when the drawing is full.
bool PrepareNewObjectSlot(TForm_Mivelta& f);
// The canvas pen for bands and new lines: the highlight colour while keep-out is on, else the
// drawing red (both through the colour scheme).
TColor BandColour(TForm_Mivelta& f);
// The full repaint that ends a click or a move with a preview running.
void FullRepaintOfWorkArea(TForm_Mivelta& f);
// Where the next side of the polyline being drawn starts, machine units: its first point or the
// point last placed (an undo in mid-polyline keeps it, though the side ending there is gone).
TPoint PolylineEnd();

// ---- the step bodies, by the names the recorder prints
namespace clicksteps {
void FirstLinePoint(TForm_Mivelta& f, ClickContext& click);
void SecondLinePoint(TForm_Mivelta& f, ClickContext& click);
void FirstSegmentPointArc(TForm_Mivelta& f, ClickContext& click);
void SecondSegmentPointArc(TForm_Mivelta& f, ClickContext& click);
void ThirdSegmentPointArc(TForm_Mivelta& f, ClickContext& click);
void FirstSegmentPointCircle(TForm_Mivelta& f, ClickContext& click);
void SecondSegmentPointCircle(TForm_Mivelta& f, ClickContext& click);
void FirstSegmentSpline(TForm_Mivelta& f, ClickContext& click);
void SecondSegmentSpline(TForm_Mivelta& f, ClickContext& click);
void ThirdSegmentSpline(TForm_Mivelta& f, ClickContext& click);
void SnapLineFirstLinePoint(TForm_Mivelta& f, ClickContext& click);
void SnapLineSecondLinePoint(TForm_Mivelta& f, ClickContext& click);
void SnapCircleFirstLinePoint(TForm_Mivelta& f, ClickContext& click);
void SnapCircleSecondLinePoint(TForm_Mivelta& f, ClickContext& click);
void SnapSplineFirstLinePoint(TForm_Mivelta& f, ClickContext& click);
void SnapSplineSecondLinePoint(TForm_Mivelta& f, ClickContext& click);
void SnapPointFirstLinePoint(TForm_Mivelta& f, ClickContext& click);
void SnapPointSecondLinePoint(TForm_Mivelta& f, ClickContext& click);
void SnapPointCirclePoint(TForm_Mivelta& f, ClickContext& click);
void SnapPointSplinePoint(TForm_Mivelta& f, ClickContext& click);
void SnapLineCirclePoint(TForm_Mivelta& f, ClickContext& click);
void SnapCircleCirclePoint(TForm_Mivelta& f, ClickContext& click);
void SnapSplineCirclePoint(TForm_Mivelta& f, ClickContext& click);
void SnapLineSplinePoint(TForm_Mivelta& f, ClickContext& click);
void SnapCircleSplinePoint(TForm_Mivelta& f, ClickContext& click);
void SnapSplineSplinePoint(TForm_Mivelta& f, ClickContext& click);
void EraseSegment(TForm_Mivelta& f, ClickContext& click);
void CopySegment(TForm_Mivelta& f, ClickContext& click);
void SetBasePoint(TForm_Mivelta& f, ClickContext& click);
void PasteSegment(TForm_Mivelta& f, ClickContext& click);
void BreakSegment(TForm_Mivelta& f, ClickContext& click);
void BreakSupport(TForm_Mivelta& f, ClickContext& click);
void MirrorSegment(TForm_Mivelta& f, ClickContext& click);
void MirrorSupport(TForm_Mivelta& f, ClickContext& click);
void WindowOrigin(TForm_Mivelta& f, ClickContext& click);
void EraseWindow(TForm_Mivelta& f, ClickContext& click);
void CopyWindow(TForm_Mivelta& f, ClickContext& click);
void MirrorWindow(TForm_Mivelta& f, ClickContext& click);
void PasteWindow(TForm_Mivelta& f, ClickContext& click);
void PasteMerge(TForm_Mivelta& f, ClickContext& click);
void RoutSemiAutoWindow(TForm_Mivelta& f, ClickContext& click);
void ScaleSegment(TForm_Mivelta& f, ClickContext& click);
void ScaleWindow(TForm_Mivelta& f, ClickContext& click);
void ZoomOrigin(TForm_Mivelta& f, ClickContext& click);
void ZoomWindow(TForm_Mivelta& f, ClickContext& click);
void RoutProfil(TForm_Mivelta& f, ClickContext& click);
void RoutProfilSemiAuto(TForm_Mivelta& f, ClickContext& click);
void Point(TForm_Mivelta& f, ClickContext& click);
void SnapLinePoint(TForm_Mivelta& f, ClickContext& click);
void SnapCirclePoint(TForm_Mivelta& f, ClickContext& click);
void SnapSplinePoint(TForm_Mivelta& f, ClickContext& click);
void BreakSegModifyWinchk(TForm_Mivelta& f, ClickContext& click);
void ModifyObject(TForm_Mivelta& f, ClickContext& click);
void EraseRoutObject(TForm_Mivelta& f, ClickContext& click);
void ModifyWindow(TForm_Mivelta& f, ClickContext& click);
void EraseRoutWindow(TForm_Mivelta& f, ClickContext& click);
void ProtrudeFocusPoint(TForm_Mivelta& f, ClickContext& click);
void ProtrudeSegment(TForm_Mivelta& f, ClickContext& click);
void ProtrudeWindow(TForm_Mivelta& f, ClickContext& click);
void OffsetAutoFocusPoint(TForm_Mivelta& f, ClickContext& click);
void OffsetAutoSegment(TForm_Mivelta& f, ClickContext& click);
void OffsetAutoWindow(TForm_Mivelta& f, ClickContext& click);
} // namespace clicksteps
