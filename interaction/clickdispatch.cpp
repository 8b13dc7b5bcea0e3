// The main window's mouse-down event and the click state machine's frame: the 63 step
// conditions computed once per left click, the bodies run in their fixed order, the idle tip, the
// epilogue (the hint when a running command matched nothing, the refresh, the full repaint), the
// state recorder's halves, and the point-entry and new-object conventions the steps share.
#include "interaction/clicksteps.h"

#include "dialogs/Pocket.h"
#include "model/capacityguard.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <iterator>

// ---- the step table

const char* const ClickStepNames[ClickStepCount] = {
    "FirstLinePoint",
    "SecondLinePoint",
    "FirstSegmentPointArc",
    "SecondSegmentPointArc",
    "ThirdSegmentPointArc",
    "FirstSegmentPointCircle",
    "SecondSegmentPointCircle",
    "FirstSegmentSpline",
    "SecondSegmentSpline",
    "ThirdSegmentSpline",
    "SnapLineFirstLinePoint",
    "SnapLineSecondLinePoint",
    "SnapCircleFirstLinePoint",
    "SnapCircleSecondLinePoint",
    "SnapSplineFirstLinePoint",
    "SnapSplineSecondLinePoint",
    "SnapPointFirstLinePoint",
    "SnapPointSecondLinePoint",
    "SnapPointCirclePoint",
    "SnapPointSplinePoint",
    "SnapLineCirclePoint",
    "SnapCircleCirclePoint",
    "SnapSplineCirclePoint",
    "SnapLineSplinePoint",
    "SnapCircleSplinePoint",
    "SnapSplineSplinePoint",
    "EraseSegment",
    "CopySegment",
    "SetBasePoint",
    "PasteSegment",
    "BreakSegment",
    "BreakSupport",
    "RotateSegment",
    "MirrorSegment",
    "MirrorSupport",
    "WindowOrigin",
    "EraseWindow",
    "CopyWindow",
    "MirrorWindow",
    "PasteWindow",
    "PasteMerge",
    "RoutSemiAutoWindow",
    "ScaleSegment",
    "ScaleWindow",
    "ZoomOrigin",
    "ZoomWindow",
    "RoutProfil",
    "RoutProfilSemiAuto",
    "Point",
    "SnapLinePoint",
    "SnapCirclePoint",
    "SnapSplinePoint",
    "BreakSegModifyWinchk",
    "ModifyObject",
    "EraseRoutObject",
    "ModifyWindow",
    "EraseRoutWindow",
    "ProtrudeFocusPoint",
    "ProtrudeSegment",
    "ProtrudeWindow",
    "OffsetAutoFocusPoint",
    "OffsetAutoSegment",
    "OffsetAutoWindow",
};

// The line steps come before the copy, rotation, merge, protrusion and offset steps, so that a
// base point stored by a line step is there for the command's own step in the same click.
const int ClickDispatchOrder[ClickDispatchLength] = {
    0,  1,  2,  3,  4,  16, 17, 10, 11, 12,          13, 14, 15, 20, 21, 22, 23, 24, 25, 5,  6,
    26, 27, 28, 29, 30, 31, 33, 38, 34, 7,           8,  9,  35, 36, 41, 42, 43, 37, 39, 40, 44,
    45, 46, 47, 48, 49, 50, 51, 18, 19, IdleTipSlot, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62,
};

// Indexed by step number, so the rows must stay in the order of ClickStep and ClickStepNames: the
// click loop uses one entry to look up both the condition and the body. A swapped row would run
// one command's body under another's condition. A row left out at the end would still compile, and
// its step would be skipped as nullptr.
const ClickStepBody ClickStepBodies[ClickStepCount] = {
    clicksteps::FirstLinePoint,
    clicksteps::SecondLinePoint,
    clicksteps::FirstSegmentPointArc,
    clicksteps::SecondSegmentPointArc,
    clicksteps::ThirdSegmentPointArc,
    clicksteps::FirstSegmentPointCircle,
    clicksteps::SecondSegmentPointCircle,
    clicksteps::FirstSegmentSpline,
    clicksteps::SecondSegmentSpline,
    clicksteps::ThirdSegmentSpline,
    clicksteps::SnapLineFirstLinePoint,
    clicksteps::SnapLineSecondLinePoint,
    clicksteps::SnapCircleFirstLinePoint,
    clicksteps::SnapCircleSecondLinePoint,
    clicksteps::SnapSplineFirstLinePoint,
    clicksteps::SnapSplineSecondLinePoint,
    clicksteps::SnapPointFirstLinePoint,
    clicksteps::SnapPointSecondLinePoint,
    clicksteps::SnapPointCirclePoint,
    clicksteps::SnapPointSplinePoint,
    clicksteps::SnapLineCirclePoint,
    clicksteps::SnapCircleCirclePoint,
    clicksteps::SnapSplineCirclePoint,
    clicksteps::SnapLineSplinePoint,
    clicksteps::SnapCircleSplinePoint,
    clicksteps::SnapSplineSplinePoint,
    clicksteps::EraseSegment,
    clicksteps::CopySegment,
    clicksteps::SetBasePoint,
    clicksteps::PasteSegment,
    clicksteps::BreakSegment,
    clicksteps::BreakSupport,
    nullptr, // RotateSegment: only widens MirrorSegment
    clicksteps::MirrorSegment,
    clicksteps::MirrorSupport,
    clicksteps::WindowOrigin,
    clicksteps::EraseWindow,
    clicksteps::CopyWindow,
    clicksteps::MirrorWindow,
    clicksteps::PasteWindow,
    clicksteps::PasteMerge,
    clicksteps::RoutSemiAutoWindow,
    clicksteps::ScaleSegment,
    clicksteps::ScaleWindow,
    clicksteps::ZoomOrigin,
    clicksteps::ZoomWindow,
    clicksteps::RoutProfil,
    clicksteps::RoutProfilSemiAuto,
    clicksteps::Point,
    clicksteps::SnapLinePoint,
    clicksteps::SnapCirclePoint,
    clicksteps::SnapSplinePoint,
    clicksteps::BreakSegModifyWinchk,
    clicksteps::ModifyObject,
    clicksteps::EraseRoutObject,
    clicksteps::ModifyWindow,
    clicksteps::EraseRoutWindow,
    clicksteps::ProtrudeFocusPoint,
    clicksteps::ProtrudeSegment,
    clicksteps::ProtrudeWindow,
    clicksteps::OffsetAutoFocusPoint,
    clicksteps::OffsetAutoSegment,
    clicksteps::OffsetAutoWindow,
};

namespace {

// Slots in UiTextTable: the status tip for a click with no command running, then the text and the
// title of the nothing-selected box.
constexpr int IdleTipTextSlot = 91;
constexpr int NothingSelectedSlot = 537;
constexpr int NothingSelectedTitleSlot = 538;

// The type of drawing object i, 0 for an index that names no object of the drawing (the picking
// fields keep their old value when a search found nothing).
int32_t objectType(const TForm_Mivelta& f, int32_t i) {
    // The capacity test stands beside the objnum test so that the array is not read past its end
    // even if objnum were larger than the array.
    if (i < 0 || i >= f.objnum || i >= ObjectCapacity) {
        return ObjEmpty;
    }
    return ObjectArray[i].objtype;
}

// Same bounds as objectType. An index that names no object counts as unrouted, so conditions that
// ask for !routed also need nearobj to rule it out.
bool routedObject(const TForm_Mivelta& f, int32_t i) {
    return i >= 0 && i < f.objnum && i < ObjectCapacity && RoutedFlagArray[i];
}

// Without the form the answer is -1, outside the 5 to 10 that let OffsetAutoSegment hold away from
// any object; the step then needs a near object.
int32_t offsetAutoMode() {
    return Form_Pocket != nullptr ? Form_Pocket->offsetautomode : -1;
}

// ---- the state recorder's halves

// Asks one recorder file name with the project save dialog; a cancel keeps the old name.
void askRecorderName(TForm_Mivelta& f, const char* proposed, std::string& name) {
    // The proposal goes into the dialog only; `name` is written after an accepted dialog.
    f.SaveDialog1->FileName = proposed;
    if (f.SaveDialog1->Execute()) {
        refocusmain = true;
        name = f.SaveDialog1->FileName;
    }
}

// The step flags belong to the shared executer and would otherwise still hold those of an earlier
// click. The file name has to be in place before Assign.
void recordKeyFile(const std::string& name) {
    std::fill(std::begin(executer.stepflags), std::end(executer.stepflags), 0);
    executer.dumpfilename = name;
    executer.Assign();
}

// The first recorded click asks for four names. The two key files are recorded at once, while the
// two track names are only stored: trackbegin is used further down and at the start of each later
// click, trackend in RecordClickEnd.
void recordClickStart(TForm_Mivelta& f, const ClickConditions& c) {
    const bool first = !statedumpfilesset;
    if (first) {
        askRecorderName(f, "ESCbegin.txt", executer.escbeginname);
        recordKeyFile(executer.escbeginname);
        askRecorderName(f, "ESCend.txt", executer.escendname);
        recordKeyFile(executer.escendname);
        askRecorderName(f, "trackbegin.txt", executer.trackbeginname);
        askRecorderName(f, "trackend.txt", executer.trackendname);
    }
    // Filled after the key files, since recordKeyFile zeroes the flags. RecordClickEnd does not
    // fill them again, so its record relies on what is set here.
    for (int k = 0; k < ClickStepCount; ++k) {
        executer.stepflags[k] = c.step[k] ? 1 : 0;
    }
    executer.dumpfilename = executer.trackbeginname;
    executer.Assign();
    // The dialog also serves project saving, so the recorder's last file name is cleared from it.
    // The flag makes later clicks reuse the four names without asking.
    if (first) {
        f.SaveDialog1->FileName = "";
        statedumpfilesset = 1;
    }
}

// ---- the epilogue's hint

void nothingSelected(TForm_Mivelta& f) {
    // The beeps sound at each miss, but the box appears only while nothingselectedshown is false,
    // and showing it sets the flag.
    Beep();
    Beep();
    Beep();
    if (!f.nothingselectedshown) {
        Application->MessageBox(miveltaattribute.UiTextTable[NothingSelectedSlot],
                                miveltaattribute.UiTextTable[NothingSelectedTitleSlot], MB_OK);
        refocusmain = true;
        f.nothingselectedshown = true;
    }
}

} // namespace

// ---- conditions

ClickConditions EvaluateClickConditions(const TForm_Mivelta& f) {
    // The form is only read here, before any body runs. A body that changes a flag therefore
    // cannot make a later step of the same click hold: FirstLinePoint and SecondLinePoint differ
    // only in oriset, and one click matches at most one of them.
    TraceScope trace("EvaluateClickConditions");
    ClickConditions c;
    // freepoint and snap are exact opposites, so a drawing click goes either to the free-point
    // steps or to the object-snap steps. Grid snap counts as free: with snapon and snapgrid both
    // set, freepoint is true and snap is false.
    const bool freepoint = !f.snapon || f.snapgrid;
    const bool snap = f.snapon && !f.snapgrid;
    const int32_t T = objectType(f, f.nearestobj);
    // The limit is strict: 4.9 is close, 5 is not. Only the conditions using picked or nearobj ask
    // for it; the snap steps of the drawing commands test the type alone and so accept the nearest
    // object at any distance.
    const bool close = f.nearestdist < 5;
    // A range test on the type numbers, so it depends on the order of the constants from ObjSpline
    // to ObjPoint. nearobj below is wider and takes any type from 1 up.
    const bool picked = close && T >= ObjSpline && T <= ObjPoint;
    const bool nearobj = close && T >= 1;
    const bool routed = routedObject(f, f.nearestobj);
    const bool parabola = T == ObjSpline || T == ObjRotatedSpline;
    const bool line = T == ObjLine;
    const bool circle = T == ObjCircle;
    const bool point = T == ObjPoint;
    // A point object can be snapped to only in these two snap modes; in the others the SnapPoint
    // steps do not hold.
    const bool pointsnap = f.snappoint || f.snapnearest;
    const bool arcorcircle = f.drawarc || f.drawcircle;
    // With snap off this still holds once two points are placed and tangent2pts is set, the case
    // ThirdSegmentSpline excludes. The third click then goes by the type of the nearest object:
    // over a line, SnapLineSplinePoint holds instead of a free point being taken.
    const bool splinesnap =
        f.drawspline && !f.snapgrid && (f.snapon || (f.oriset && f.pt2set && f.tangent2pts));
    // The commands whose window starts through WindowOrigin. Zoom is absent because ZoomOrigin and
    // ZoomWindow form their own pair and do not look at winchk; break is absent because
    // BreakSegModifyWinchk handles window mode for it.
    const bool windowcommand = f.eraseseg || f.copyseg || f.mirrorseg || f.rotateseg ||
                               f.routprofsemiauto || f.scalesel || f.modify || f.eraserout ||
                               f.protrusion || f.offsetauto;
    const int32_t mode = offsetAutoMode();

    // The array starts all false, so a step without a line here would never run. Two-click windows
    // are told apart by winoriset: for erasing with winchk on, WindowOrigin needs it false and
    // EraseWindow needs it true, so the two cannot hold in one click.
    auto set = [&c](ClickStep s, bool v) { c.step[static_cast<int>(s)] = v; };
    using S = ClickStep;
    set(S::FirstLinePoint, f.drawline && !f.oriset && freepoint);
    set(S::SecondLinePoint, f.drawline && f.oriset && freepoint);
    set(S::FirstSegmentPointArc, f.drawarc && !f.oriset && freepoint);
    set(S::SecondSegmentPointArc, f.drawarc && f.oriset && !f.pt2set && freepoint);
    set(S::ThirdSegmentPointArc, f.drawarc && f.oriset && f.pt2set && freepoint);
    set(S::FirstSegmentPointCircle, f.drawcircle && !f.oriset && freepoint);
    set(S::SecondSegmentPointCircle, f.drawcircle && f.oriset && freepoint);
    set(S::FirstSegmentSpline, f.drawspline && !f.oriset && freepoint);
    set(S::SecondSegmentSpline, f.drawspline && f.oriset && !f.pt2set && freepoint);
    set(S::ThirdSegmentSpline, f.drawspline && f.oriset && f.pt2set && freepoint && !f.tangent2pts);
    set(S::SnapLineFirstLinePoint, f.drawline && !f.oriset && snap && line);
    set(S::SnapLineSecondLinePoint,
        f.drawline && f.oriset && snap &&
            (f.snapendpoint || f.snapmidpoint || f.snapnearest || f.snapintersection) && line);
    set(S::SnapCircleFirstLinePoint, f.drawline && !f.oriset && snap && circle);
    set(S::SnapCircleSecondLinePoint, f.drawline && f.oriset && snap && circle);
    set(S::SnapSplineFirstLinePoint, f.drawline && !f.oriset && snap && parabola);
    set(S::SnapSplineSecondLinePoint, f.drawline && f.oriset && snap && parabola);
    set(S::SnapPointFirstLinePoint, f.drawline && !f.oriset && snap && pointsnap && point);
    set(S::SnapPointSecondLinePoint, f.drawline && f.oriset && snap && pointsnap && point);
    set(S::SnapPointCirclePoint, arcorcircle && snap && pointsnap && point);
    set(S::SnapPointSplinePoint, f.drawspline && snap && pointsnap && point);
    set(S::SnapLineCirclePoint, arcorcircle && snap && line);
    set(S::SnapCircleCirclePoint, arcorcircle && snap && circle);
    set(S::SnapSplineCirclePoint, arcorcircle && snap && parabola);
    set(S::SnapLineSplinePoint, splinesnap && line);
    set(S::SnapCircleSplinePoint, splinesnap && circle);
    set(S::SnapSplineSplinePoint, splinesnap && parabola);
    set(S::EraseSegment, f.eraseseg && !f.winchk && nearobj);
    set(S::CopySegment, f.copyseg && !f.protrusion && !f.offsetauto && !f.copysegsel &&
                            !f.pasteseg && !f.mergesel && !f.rotateseg && !f.winchk && nearobj);
    set(S::SetBasePoint,
        ((f.copyseg && f.copysegsel) || (f.rotateseg && f.mirrorsegsel) || f.mergesel) &&
            !f.pasteseg);
    set(S::PasteSegment,
        f.copyseg && f.copysegsel && f.pasteseg && !f.mergesel && !f.rotateseg && !f.winchk);
    set(S::BreakSegment, f.breakseg && !f.breaksegsel && nearobj);
    set(S::BreakSupport, f.breakseg && f.breaksegsel && nearobj);
    set(S::RotateSegment, f.rotateseg && !f.winchk && picked);
    set(S::MirrorSegment, (f.mirrorseg || f.rotateseg) && !f.winchk && picked && !f.mirrorsegsel);
    set(S::MirrorSupport, (f.mirrorseg && f.mirrorsegsel && picked && line) ||
                              (f.rotateseg && f.mirrorsegsel && (f.pasteseg || f.inputrotenter)));
    set(S::WindowOrigin, windowcommand && f.winchk && !f.winoriset && !f.drawline &&
                             !f.mirrorsegsel && !f.inputtransenter);
    set(S::EraseWindow, f.eraseseg && f.winoriset && f.winchk);
    set(S::CopyWindow, f.copyseg && !f.protrusion && !f.offsetauto && f.winoriset && !f.pasteseg &&
                           !f.rotateseg && f.winchk);
    set(S::MirrorWindow,
        (f.mirrorseg || f.rotateseg) && f.winoriset && !f.mirrorsegsel && f.winchk);
    set(S::PasteWindow,
        f.copyseg && !f.mergesel && !f.winoriset && f.pasteseg && !f.rotateseg && f.winchk);
    set(S::PasteMerge, f.mergesel && f.pasteseg);
    set(S::RoutSemiAutoWindow, f.routprofsemiauto && f.winoriset && f.winchk);
    set(S::ScaleSegment, f.scalesel && !f.winchk && nearobj);
    set(S::ScaleWindow, f.scalesel && f.winoriset && f.winchk);
    set(S::ZoomOrigin, f.zoomwin && !f.winoriset);
    set(S::ZoomWindow, f.zoomwin && f.winoriset);
    set(S::RoutProfil, f.routprof && !f.routprofsemiauto && f.nearestdistrout < 5 &&
                           objectType(f, f.nearestobjrout) >= 1);
    set(S::RoutProfilSemiAuto, f.routprofsemiauto && !f.winchk && !routed && nearobj);
    set(S::Point, f.drawpoint && freepoint);
    set(S::SnapLinePoint, f.drawpoint && snap && line);
    set(S::SnapCirclePoint, f.drawpoint && snap && circle);
    set(S::SnapSplinePoint, f.drawpoint && snap && parabola);
    set(S::BreakSegModifyWinchk, f.breakseg && f.winchk);
    set(S::ModifyObject, f.modify && !f.winchk && picked);
    set(S::EraseRoutObject, f.eraserout && routed && !f.winchk && picked);
    set(S::ModifyWindow, f.modify && f.winoriset && f.winchk);
    set(S::EraseRoutWindow, f.eraserout && f.winoriset && f.winchk);
    set(S::ProtrudeFocusPoint, f.protrusion && f.oriset && f.copyseg && !f.copysegsel);
    set(S::ProtrudeSegment,
        f.protrusion && f.oriset && !f.copyseg && f.copysegsel && !f.winchk && nearobj);
    set(S::ProtrudeWindow, f.protrusion && f.winoriset && f.winchk);
    set(S::OffsetAutoFocusPoint,
        f.offsetauto && f.oriset && f.copyseg && !f.copysegsel && f.winchk);
    set(S::OffsetAutoSegment, f.offsetauto && !f.winchk && (nearobj || (mode >= 5 && mode <= 10)));
    set(S::OffsetAutoWindow, f.offsetauto && f.winoriset && f.winchk);

    // A step without a body counts too. While rotating with mirrorsegsel set, a click on an object
    // matches RotateSegment though MirrorSegment fails, and this alone keeps the nothing-selected
    // hint away.
    for (bool holds : c.step) {
        c.stepmatched = c.stepmatched || holds;
    }
    // Tells a command that found nothing from no command at all. Erasing in object mode with the
    // nearest object at distance 7 matches no step, but eraseseg makes the mode active, so the
    // click ends in the hint and not in the idle tip. A new command's flag belongs in this list as
    // well.
    const bool modeflag = f.breakseg || f.copyseg || f.pasteseg || f.mirrorseg || f.drawpoint ||
                          f.drawline || f.drawcircle || f.drawarc || f.drawspline || f.rotateseg ||
                          f.routprof || f.routprofsemiauto || f.mergesel || f.scalesel ||
                          f.eraseseg || f.zoomwin || f.modify || f.eraserout || f.protrusion ||
                          f.offsetauto;
    c.modeactive = c.stepmatched || modeflag;
    return c;
}

// ---- point entry and shared conventions

TDoublePoint ClickViewPoint(const TForm_Mivelta& f, int32_t X, int32_t Y, bool fromgridnode) {
    // The grid node goes through the same unzooming as the clicked pixel, so callers get a point
    // in the same frame from either branch.
    if (fromgridnode) {
        return TDoublePoint{UnzoomedPixel(f.gridnodedbl.x, f.scrollx, f.zoom, f.originx),
                            UnzoomedPixel(f.gridnodedbl.y, f.scrolly, f.zoom, f.originy)};
    }
    return TDoublePoint{UnzoomedPixel(X, f.scrollx, f.zoom, f.originx),
                        UnzoomedPixel(Y, f.scrolly, f.zoom, f.originy)};
}

bool ViewToMachine(TDoublePoint view, int32_t objtype, TPoint& out) {
    // x and y serve only as a range check and are then dropped. The check comes before the
    // conversion, so a refused point leaves both `out` and machcoords as they were.
    int32_t x = 0;
    int32_t y = 0;
    if (!RoundHalfAwayChecked(view.x * unitconv.pixtomach, x) ||
        !RoundHalfAwayChecked(view.y * unitconv.pixtomach, y)) {
        return false;
    }
    // Only the first coordinate pair matters for a single point; the rest are zero. The result
    // comes back in the shared machcoords, so it is copied out before another conversion can
    // overwrite it.
    unitconv.PixelToMachineDouble(view.x, view.y, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, objtype);
    out = TPoint{machcoords.x1, machcoords.y1};
    return true;
}

bool LiveObject(const TForm_Mivelta& f, int32_t i) {
    // With objnum within capacity, i < objnum also keeps the index inside the array. True says
    // only that some object is there, not that it is the one remembered; BreakSupport compares the
    // whole record for that.
    return i >= 0 && i < f.objnum && f.objnum <= ObjectCapacity;
}

void SetTip(TForm_Mivelta& f, int slot) {
    f.StaticText4->Caption = miveltaattribute.UiTextTable[slot];
}

std::string WaitTip() {
    std::string tip;
    // Gaps go between the repeats only, none after the last. The double blank at k == 10 makes 18
    // blanks in 17 gaps, so the text is 18 * 15 + 18 = 288 characters long.
    for (int k = 0; k < 18; ++k) {
        tip += "Please Wait ...";
        if (k < 17) {
            tip += k == 10 ? "  " : " ";
        }
    }
    return tip;
}

bool AppendNewObject(TForm_Mivelta& f, ObjectRecord record, int32_t tapnumber) {
    // Asked before anything is written, since objnum is about to be used as the index of the new
    // record.
    if (!CapacityGuard(f.objnum, 1)) {
        return false;
    }
    // The tool, depth and tap of the passed record are overwritten, so a caller need only fill in
    // the type and geometry.
    record.diameter = f.drilldiameter;
    record.depth = f.keepout ? KeepOutDepth : f.depthofcut;
    record.tapnumber = tapnumber;
    ObjectArray[f.objnum] = record;
    ++f.objnum;
    // Taken after objnum has grown, so that the snapshot includes the new object.
    drawobject.Undo();
    return true;
}

bool PrepareNewObjectSlot(TForm_Mivelta& f) {
    if (!CapacityGuard(f.objnum, 1)) {
        return false;
    }
    // objnum is not raised and no snapshot is taken, so the slot is not yet part of the drawing.
    // If the construction is given up, the next new object simply overwrites it.
    ObjectRecord slot = EmptyObjectRecord;
    slot.diameter = f.drilldiameter;
    slot.depth = f.keepout ? KeepOutDepth : f.depthofcut;
    slot.tapnumber = 0;
    ObjectArray[f.objnum] = slot;
    // The routing arrays run parallel to ObjectArray and may still hold the values of an object
    // that had this index before.
    RoutedFlagArray[f.objnum] = false;
    RoutIndexArray[f.objnum] = -1;
    return true;
}

TColor BandColour(TForm_Mivelta& f) {
    return f.pencolorfunc(&f, f.keepout ? clHighlight : clRed, false);
}

void FullRepaintOfWorkArea(TForm_Mivelta& f) {
    // The flag is up only during the call, so code reached from it can tell that a full repaint is
    // running.
    f.repainting = true;
    miveltaattribute.UpdateFillExtArea();
    f.repainting = false;
}

void RecordClickEnd() {
    // The mode is tested here so that callers need not. The file name was asked for in
    // recordClickStart.
    if (statedumpmode) {
        executer.dumpfilename = executer.trackendname;
        executer.Assign();
    }
}

void EndClickAtOnce(ClickContext& click) {
    // A body that set `ended` by itself would leave the click's end unrecorded. The flag is looked
    // at only after the body returns, so the body must still return on its own.
    RecordClickEnd();
    click.ended = true;
}

// ---- the mouse-down event

void TForm_Mivelta::MseDwnClkEvent(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    TraceScope trace("TForm_Mivelta::MseDwnClkEvent");
    // Hiding and showing the panel again puts it above what the click will draw.
    if (propshown || Edit1->Visible) {
        showobjectinfopanel(false);
        showobjectinfopanel(true);
    }
    // Cleared for each button, before its handler runs.
    pointjustrouted = false;
    switch (Button) {
    case mbLeft:
        MseDwnClkEventfunc(this, X, Y);
        break;
    case mbMiddle:
        MseDwnClkEventObjPropfunc(this, X, Y);
        break;
    case mbRight: {
        // The right button acts as the Escape key. The handler takes the key by pointer, so it
        // needs a variable; its value is not read afterwards.
        WORD key = VK_ESCAPE;
        EscKeyPressfunc(this, &key);
        break;
    }
    }
}

// ---- the click frame

void TForm_Mivelta::MseDwnClkEventfunc(TForm_Mivelta* form, int X, int Y) {
    TraceScope trace("TForm_Mivelta::MseDwnClkEventfunc");
    // A null form means this one; from here on only f is used, because the handler may be called
    // for another form than its own.
    TForm_Mivelta& f = form != nullptr ? *form : *this;
    ClickContext click;
    click.X = X;
    click.Y = Y;
    // Must come before the resets below: WindowOrigin's condition reads inputtransenter, which is
    // cleared a few lines down. The picking results it uses are those of the last mouse move.
    click.conditions = EvaluateClickConditions(f);
    const ClickConditions& c = click.conditions;

    std::fill(std::begin(f.lastoperation), std::end(f.lastoperation), false);
    // Drops the base point of an earlier click, so that a command's step finds only one stored by
    // a step that ran before it in this click.
    f.basepoint.x = -1;
    f.inputtransenter = false;

    if (statedumpmode) {
        // Recorded before any body runs but after the resets, so the start record shows the
        // cleared fields.
        recordClickStart(f, c);
    }

    for (int entry : ClickDispatchOrder) {
        // Tested first because the slot is -1 and must not be used as an index. The steps listed
        // after it still run.
        if (entry == IdleTipSlot) {
            if (!c.modeactive) {
                f.StaticText4->Caption = miveltaattribute.UiTextTable[IdleTipTextSlot];
            }
            continue;
        }
        const ClickStepBody body = ClickStepBodies[entry];
        // The conditions are those fixed at the start, whatever earlier bodies have changed since.
        // RotateSegment's index is not in the order; the null test would also skip it if it were.
        if (c.step[entry] && body != nullptr) {
            body(f, click);
            // Leaves out the whole epilogue; EndClickAtOnce has already made the end record.
            if (click.ended) {
                return;
            }
        }
    }

    if (c.modeactive && !c.stepmatched) {
        nothingSelected(f);
    }
    // Comes before the mouse-move refresh, so the record shows the state the steps left and not
    // what the refresh makes of it.
    RecordClickEnd();
    // Picks again after the objects may have changed, since the next click's conditions rest on
    // these results. It uses the context's point, not the arguments, because a step may have
    // replaced it by the grid node.
    f.MseMovedfunc(&f, click.X, click.Y);
    FullRepaintOfWorkArea(f);
}
