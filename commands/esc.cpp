// The Esc step-back of the running command (the Esc key, the right button, and the first call of
// every launcher, file command and export): the rubber bands painted over, the ordered rules
// that step each command back with the tip of the step now due, and the one rollback helper of a
// half-done copy, move or rotation.
#include "app/Mivelta1.h"

#include "cam/autooffset.h"
#include "dialogs/Leader.h"
#include "dialogs/Pocket.h"
#include "interaction/placement.h"
#include "interaction/rubberband.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/undo.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

#include <algorithm>

namespace {

// ---- tips of the steps now due (text table slots)
constexpr int LineFirstTip = 94;
constexpr int CopyObjectTip = 95;
constexpr int CopyWindowTip = 96;
constexpr int CopyWindowAfterPickTip = 97;
constexpr int RotateObjectTip = 98;
constexpr int MirrorObjectTip = 99;
constexpr int RotateWindowTip = 100;
constexpr int MirrorWindowTip = 101;
constexpr int RotateWindowAfterPickTip = 102;
constexpr int MirrorWindowAfterPickTip = 103;
constexpr int BreakObjectTip = 104;
constexpr int PlacingCopyObjectTip = 105;
constexpr int PlacingCopyWindowTip = 106;
constexpr int SnapCircleCentreTip = 107;
constexpr int SnapArcFirstTip = 108;
constexpr int SnapParabolaFirstTip = 113;
constexpr int ParabolaTangentFirstTip = 246;
constexpr int CircleCentreTip = 109;
constexpr int ArcFirstTip = 116;
constexpr int ArcSecondPlacedTip = 117;
constexpr int CircleCentrePlacedTip = 118;
constexpr int ParabolaFirstTip = 119;
constexpr int ParabolaSecondPlacedTip = 120;
constexpr int MergeEndedTip = 121;
constexpr int RoutWindowTip = 122;
constexpr int RoutEndedTip = 81;
constexpr int ScaleWindowTip = 123;
constexpr int EraseWindowTip = 72;
constexpr int ModifyWindowTip = 171;
constexpr int EraseRoutWindowTip = 173;
constexpr int ZoomWindowTip = 140;
constexpr int ProtrudeWindowTip = 408;
constexpr int ProtrudeFocusTip = 407;
constexpr int OffsetWindowTip = 505;
constexpr int OffsetFirstObjectTip = 508;

// The four tips of the offset family that are English in every language.
const char* const EllipseFirstTip = "TIP : 'click to locate FIRST point of ELLIPSE box'";
const char* const RectangleFirstTip = "TIP : 'click to locate FIRST point of SQUARE/RECTANGLE'";
const char* const MeasurementFirstTip = "TIP : 'click to locate FIRST point of LEADER MEASUREMENT'";
const char* const ReferenceFirstTip = "TIP : 'click to locate the point of LEADER REFERENCE'";

// Indexes into zoomsavedmodes of the two flags the zoom-window rule reads.
constexpr int SavedCopyseg = 4;
constexpr int SavedDrawline = 9;

void tip(TForm_Mivelta& f, int slot) {
    f.StaticText4->Caption = miveltaattribute.UiTextTable[slot];
}

int32_t liveCount(const TForm_Mivelta& f) {
    return std::clamp<int32_t>(f.objnum, 0, ObjectCapacity);
}

void clearWindowSelection(const TForm_Mivelta& f) {
    std::fill_n(WindowSelectionArray, liveCount(f), false);
}

void clearBothSelections(const TForm_Mivelta& f) {
    clearWindowSelection(f);
    std::fill_n(RotateSelectionArray, liveCount(f), false);
}

void clearMarkers(TForm_Mivelta& f) {
    f.markers[0] = -1.0;
    f.markers[2] = -1.0;
}

// Paints the first marker over and forgets it; an absent marker has nothing to paint over.
void eraseMarker1(TForm_Mivelta& f) {
    if (f.markers[0] >= 0.0) {
        f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
        drawobject.Marking(f.markers[0], f.markers[1]);
    }
    f.markers[0] = -1.0;
}

// The snap rules of the arc, circle and parabola apply near a curve, line or point (or with the
// intersection snap); an index past the drawing names no object.
bool snapTargetNear(const TForm_Mivelta& f) {
    const int32_t i = f.nearestobj;
    if (f.snapintersection) {
        return true;
    }
    if (i < 0 || i >= liveCount(f)) {
        return false;
    }
    const int32_t type = ObjectArray[i].objtype;
    return type >= ObjSpline && type <= ObjPoint;
}

int32_t offsetAutoMode() {
    return Form_Pocket != nullptr ? Form_Pocket->offsetautomode : -1;
}

void resetOffsetChain(TForm_Mivelta& f) {
    f.firstpointplaced = false;
    std::fill(std::begin(f.offsetrefusedshown), std::end(f.offsetrefusedshown), false);
}

// ---- the rubber bands of whatever runs, painted over in the background colour

void eraseBands(TForm_Mivelta& f) {
    TCanvas* canvas = f.Canvas;
    BandPen(canvas, f.pencolorfunc(&f, clBtnFace, true));
    // Where the last drawing put them, in the view last drawn (a first point zoomed far off the
    // canvas lies at the edge of the int range, as the band was drawn from).
    const TPoint e = f.rubberend;
    StrokeLine(canvas, PlacedPointInView(f, f.firstpoint, f.scrollxprev, f.scrollyprev), e);
    const TPoint w = PlacedPointInView(f, f.winorigin, f.scrollxprev, f.scrollyprev);
    StrokeLine(canvas, w, TPoint{e.x, w.y});
    StrokeLine(canvas, w, TPoint{w.x, e.y});
    StrokeLine(canvas, TPoint{w.x, e.y}, e);
    StrokeLine(canvas, TPoint{e.x, w.y}, e);
}

// ---- the automatic-offset family (its launchers' states)

void stepBackOffset(TForm_Mivelta& f) {
    const int32_t mode = offsetAutoMode();
    if (f.winchk && mode == 2) {
        resetOffsetChain(f);
        OffsetWorkRecords[2] = EmptyObjectRecord;
        OffsetWorkRecords[3] = EmptyObjectRecord;
        f.oriset = true;
        f.copyobj = -1;
        f.drawline = false;
        f.copyseg = false;
        f.copysegsel = true;
        return;
    }
    if (f.winchk && f.winoriset && f.copysegsel && f.oriset) {
        f.winoriset = false;
        tip(f, OffsetWindowTip);
        return;
    }
    if (f.winchk) {
        resetOffsetChain(f);
        f.copysegsel = false;
        f.copyseg = true;
        f.drawline = true;
        f.oriset = true;
        f.copyobj = -1;
        tip(f, OffsetFirstObjectTip);
        return;
    }
    f.copysegsel = false;
    f.copyseg = false;
    f.firstpointplaced = false;
    if (Form_Leader != nullptr) {
        Form_Leader->leaderstep = false;
    }
    std::fill(std::begin(f.offsetrefusedshown), std::end(f.offsetrefusedshown), false);
    drawobject.NotInDrawingMode();
    f.drawline = false;
    switch (mode) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        break;
    case 5:
        f.StaticText4->Caption = EllipseFirstTip;
        break;
    case 6:
        f.StaticText4->Caption = RectangleFirstTip;
        break;
    case 7:
        f.StaticText4->Caption = MeasurementFirstTip;
        break;
    case 8:
        f.StaticText4->Caption = ReferenceFirstTip;
        break;
    default:
        tip(f, OffsetFirstObjectTip);
        break;
    }
}

} // namespace

// ---- the step-back

void TForm_Mivelta::EscStepBack() {
    TraceScope trace("TForm_Mivelta::EscStepBack");
    TForm_Mivelta& f = *this;
    // The offset chain ends here, however the user leaves it: a last copy still cutting into its
    // contour goes, as part of the click that placed it.
    if (FinishOffsetChain(f)) {
        RetakeCurrentSnapshot();
    }
    // An undo after this brings back no offset chain of the run it ends.
    EndOffsetChainRun();
    f.propobj = -1;
    eraseBands(f);

    // Independent rules, each reading the flags as the rules before it left them.
    if (f.drawline && f.oriset) {
        tip(f, LineFirstTip);
    }
    if (f.copyseg && f.copysegsel && !f.pasteseg && !f.winchk && f.oriset && f.drawline) {
        f.drawline = false;
        f.copysegsel = false;
        clearBothSelections(f);
        RollBackToLastSnapshot();
        tip(f, CopyObjectTip);
    }
    if (f.copyseg && f.winoriset && !f.pasteseg && f.winchk) {
        tip(f, CopyWindowTip);
    }
    if (f.oriset && f.drawline && f.copysegsel && f.copyseg && !f.winoriset && !f.pasteseg &&
        f.winchk) {
        f.drawline = false;
        f.copysegsel = false;
        clearBothSelections(f);
        RollBackToLastSnapshot();
        tip(f, CopyWindowAfterPickTip);
    }
    if ((f.mirrorseg || f.rotateseg) && f.mirrorsegsel && !f.winchk) {
        f.mirrorsegsel = f.copyseg = f.drawline = f.oriset = f.pasteseg = f.pt2set = false;
        f.mirrorobj = -1;
        if (f.rotateseg) {
            clearBothSelections(f);
            clearMarkers(f);
            RollBackToLastSnapshot();
        }
        tip(f, f.rotateseg ? RotateObjectTip : MirrorObjectTip);
    }
    if ((f.mirrorseg || f.rotateseg) && f.winoriset && !f.mirrorsegsel && f.winchk) {
        tip(f, f.rotateseg ? RotateWindowTip : MirrorWindowTip);
    }
    if ((f.mirrorseg || f.rotateseg) && !f.winoriset && f.mirrorsegsel && f.winchk) {
        f.mirrorsegsel = f.copyseg = f.drawline = f.oriset = f.pasteseg = f.pt2set = false;
        clearWindowSelection(f);
        if (f.rotateseg) {
            clearBothSelections(f);
            clearMarkers(f);
            RollBackToLastSnapshot();
        }
        tip(f, f.rotateseg ? RotateWindowAfterPickTip : MirrorWindowAfterPickTip);
    }
    if (f.breakseg && f.breaksegsel) {
        f.breaksegsel = false;
        tip(f, BreakObjectTip);
    }
    if (f.copyseg && f.copysegsel && f.pasteseg) {
        f.drawline = f.copysegsel = f.pasteseg = f.mirrorsegsel = false;
        clearBothSelections(f);
        clearMarkers(f);
        RollBackToLastSnapshot();
        tip(f, f.winchk ? PlacingCopyWindowTip : PlacingCopyObjectTip);
    }
    const bool freepoint = !f.snapon || f.snapgrid;
    if ((f.drawarc || f.drawcircle) && f.snapon && !f.snapgrid && snapTargetNear(f)) {
        f.pt2set = false;
        clearMarkers(f);
        tip(f, f.drawcircle ? SnapCircleCentreTip : SnapArcFirstTip);
    }
    if (f.drawspline && f.snapon && !f.snapgrid && snapTargetNear(f)) {
        f.pt2set = false;
        clearMarkers(f);
        tip(f, f.tangent2pts ? ParabolaTangentFirstTip : SnapParabolaFirstTip);
    }
    // Object snap on and nothing to snap to: no rule here or below drops the placed points, and
    // a second point kept would complete the next curve at its second click.
    if ((f.drawarc || f.drawcircle || f.drawspline) && f.snapon && !f.snapgrid &&
        !snapTargetNear(f)) {
        f.pt2set = false;
        clearMarkers(f);
    }
    if ((f.drawarc || f.drawcircle) && f.oriset && freepoint) {
        clearMarkers(f);
        tip(f, f.drawcircle ? CircleCentreTip : ArcFirstTip);
    }
    if (f.drawarc && f.oriset && f.pt2set && freepoint) {
        f.pt2set = false;
        clearMarkers(f);
        tip(f, ArcSecondPlacedTip);
    }
    if (f.drawcircle && f.oriset && !f.snapon) {
        clearMarkers(f);
        tip(f, CircleCentrePlacedTip);
    }
    if (f.drawspline && f.oriset && freepoint) {
        clearMarkers(f);
        tip(f, f.tangent2pts ? ParabolaTangentFirstTip : ParabolaFirstTip);
    }
    if (f.drawspline && f.oriset && f.pt2set && freepoint) {
        f.pt2set = false;
        clearMarkers(f);
        tip(f, f.tangent2pts ? ParabolaTangentFirstTip : ParabolaSecondPlacedTip);
    }
    if (f.mergesel) {
        // The part stays where the last move left it and becomes one undo step.
        f.mergesel = f.copyseg = f.drawline = false;
        LeadMergedRunIn(f);
        clearWindowSelection(f);
        eraseMarker1(f);
        drawobject.Undo();
        tip(f, MergeEndedTip);
    }
    if (f.routprofsemiauto && f.winoriset && f.winchk) {
        f.winoriset = false;
        tip(f, RoutWindowTip);
    }
    if (f.routprof) {
        f.routprof = false;
        tip(f, RoutEndedTip);
    }
    if (f.scalesel && f.winoriset && f.winchk) {
        f.winoriset = false;
        tip(f, ScaleWindowTip);
    }
    if (f.eraseseg && f.winoriset && f.winchk) {
        f.winoriset = false;
        tip(f, EraseWindowTip);
    }
    if (f.modify && f.winoriset && f.winchk) {
        f.winoriset = false;
        tip(f, ModifyWindowTip);
    }
    if (f.eraserout && f.winoriset && f.winchk) {
        f.winoriset = false;
        tip(f, EraseRoutWindowTip);
    }
    if (f.zoomwin) {
        tip(f, ZoomWindowTip);
    }

    // One chain: only the first rule that matches runs.
    if (f.protrusion && f.copysegsel && f.winoriset && f.winchk) {
        f.winoriset = false;
        f.oriset = true;
        tip(f, ProtrudeWindowTip);
    } else if (f.protrusion && f.copysegsel && f.winchk) {
        f.winoriset = false;
        f.copysegsel = false;
        f.drawline = f.oriset = f.copyseg = true;
        eraseMarker1(f);
        tip(f, ProtrudeFocusTip);
    } else if (f.protrusion && f.copysegsel && !f.winchk) {
        f.copysegsel = false;
        f.drawline = f.oriset = f.copyseg = true;
        eraseMarker1(f);
        tip(f, ProtrudeFocusTip);
    } else if (f.protrusion) {
        f.drawline = f.oriset = f.copyseg = true;
        tip(f, ProtrudeFocusTip);
    } else if (f.offsetauto) {
        stepBackOffset(f);
    } else if (f.zoomsavedmodes[SavedDrawline] && f.oriset && !f.zoomsavedmodes[SavedCopyseg] &&
               f.zoomwin && f.winoriset) {
        // The first point of the line drawn when the zoom window started stays placed.
        f.winoriset = false;
    } else {
        drawobject.NotInDrawingMode();
    }
    // A circle that followed the mouse goes with its centre (the deferred repaint draws none):
    // a centre clicked next, before the mouse moves, must not show it about itself.
    if (!(f.oriset && f.drawcircle)) {
        f.previewradius = 0.0;
    }
}

// ---- the rollback

void TForm_Mivelta::RollBackToLastSnapshot() {
    TraceScope trace("TForm_Mivelta::RollBackToLastSnapshot");
    if (mergesel) {
        return;
    }
    // Taking a snapshot and undoing it at once would park the half-done state in the slot after
    // the current one, which holds the oldest level, and lose that level; reading the current
    // slot back gives the same document and leaves all ten. Before the first snapshot the pair
    // reads the last slot, and so does this.
    const int32_t slot = undoslot >= 1 && undoslot <= UndoSnapshots ? undoslot : UndoSnapshots;
    RestoreSnapshot(*this, slot);
    repainting = true;
    miveltaattribute.UpdateFillExtArea();
    repainting = false;
}
