// The options the click state machine reads at every click, switched from the Option and Select
// menus and from their twins on the options panel: the selection mode (which steps the running
// command back and re-tips it), the nine snap kinds with their exclusive primary kinds, DUPLICATE,
// Input Rotation, Input Translation, the parabola by two points and a tangent, and Keep Out of
// Routing. The menu check marks follow the fields here; the panel follows them on the timer.
#include "app/Mivelta1.h"

#include "commands/zoom.h"
#include "dialogs/Input_parameter.h"
#include "interaction/placement.h"
#include "model/trace.h"
#include "render/miveltaattribute.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

#include <iterator>

namespace {

// ---- snap kinds

// A secondary kind with the entry of snapsaved that remembers it while a primary kind is on.
struct SecondaryKind {
    bool TForm_Mivelta::*field;
    TMenuItem* TForm_Mivelta::*item;
    int restore; // index into snapsaved
};
const SecondaryKind secondaryKinds[] = {
    {&TForm_Mivelta::snapcenter, &TForm_Mivelta::Center1, 1},
    {&TForm_Mivelta::snapmidpoint, &TForm_Mivelta::MidPoint1, 2},
    {&TForm_Mivelta::snapendpoint, &TForm_Mivelta::EndPoint1, 3},
    {&TForm_Mivelta::snapvertex, &TForm_Mivelta::Vertex1, 4},
    {&TForm_Mivelta::snaptangent, &TForm_Mivelta::Tangent1, 5},
    {&TForm_Mivelta::snappoint, &TForm_Mivelta::Point2, 6},
};

struct PrimaryKind {
    bool TForm_Mivelta::*field;
    TMenuItem* TForm_Mivelta::*item;
};
const PrimaryKind primaryKinds[] = {
    {&TForm_Mivelta::snapnearest, &TForm_Mivelta::Nearest1},
    {&TForm_Mivelta::snapgrid, &TForm_Mivelta::Grid2},
    {&TForm_Mivelta::snapintersection, &TForm_Mivelta::Intersection1},
};

// A secondary kind turned off comes back when a primary kind is turned off again; one turned on
// does not need to.
void toggleSecondary(TForm_Mivelta& f, int k) {
    const SecondaryKind& kind = secondaryKinds[k];
    TMenuItem* item = f.*kind.item;
    const bool on = !item->Checked;
    item->Checked = on;
    f.*kind.field = on;
    f.snapsaved[kind.restore] = !on;
}

// A primary kind excludes every other kind while it is on; turning it off brings back the
// secondary kinds saved when it came on, and any turned on since.
void togglePrimary(TForm_Mivelta& f, int k) {
    const PrimaryKind& chosen = primaryKinds[k];
    TMenuItem* item = f.*chosen.item;
    if (item->Checked) {
        item->Checked = false;
        f.*chosen.field = false;
        for (const SecondaryKind& kind : secondaryKinds) {
            f.*kind.field = f.snapsaved[kind.restore] || f.*kind.field;
            if (f.*kind.field) {
                (f.*kind.item)->Checked = true;
            }
        }
        return;
    }
    for (const SecondaryKind& kind : secondaryKinds) {
        f.snapsaved[kind.restore] = f.*kind.field;
        f.*kind.field = false;
        (f.*kind.item)->Checked = false;
    }
    for (const PrimaryKind& other : primaryKinds) {
        f.*other.field = false;
        (f.*other.item)->Checked = false;
    }
    f.*chosen.field = true;
    item->Checked = true;
}

// Secondary kinds by their order in secondaryKinds, primary kinds in primaryKinds.
enum Secondary { KindCenter, KindMidPoint, KindEndPoint, KindVertex, KindTangent, KindPoint };
enum Primary { KindNearest, KindGrid, KindIntersection };

// ---- simple toggles: the menu item's check mark decides the way

void toggle(TMenuItem* item, bool& field) {
    if (item->Checked) {
        item->Checked = false;
        field = false;
    } else {
        item->Checked = true;
        field = true;
    }
}

// ---- selection mode

void tip(TForm_Mivelta& f, int slot) {
    f.StaticText4->Caption = miveltaattribute.UiTextTable[slot];
}

struct ModeTip {
    bool TForm_Mivelta::*flag;
    int slot;
};
// The first set flag of each list chooses the tip.
const ModeTip segmentTips[] = {
    {&TForm_Mivelta::eraseseg, 126},         {&TForm_Mivelta::copyseg, 127},
    {&TForm_Mivelta::mirrorseg, 128},        {&TForm_Mivelta::rotateseg, 129},
    {&TForm_Mivelta::routprofsemiauto, 130}, {&TForm_Mivelta::scalesel, 131},
    {&TForm_Mivelta::breakseg, 133},         {&TForm_Mivelta::modify, 183},
    {&TForm_Mivelta::eraserout, 170},
};
// Break has no window form.
const ModeTip windowTips[] = {
    {&TForm_Mivelta::eraseseg, 134},  {&TForm_Mivelta::copyseg, 135},
    {&TForm_Mivelta::mirrorseg, 136}, {&TForm_Mivelta::routprofsemiauto, 137},
    {&TForm_Mivelta::scalesel, 138},  {&TForm_Mivelta::rotateseg, 139},
    {&TForm_Mivelta::modify, 171},    {&TForm_Mivelta::eraserout, 173},
};

// The running command's tip in the new mode; the protrusion and offset commands keep the tip the
// step-back showed, and so does a state none of the lists names.
template <size_t N> void retip(TForm_Mivelta& f, const ModeTip (&tips)[N]) {
    if (f.offsetauto || f.protrusion) {
        return;
    }
    for (const ModeTip& t : tips) {
        if (f.*t.flag) {
            tip(f, t.slot);
            return;
        }
    }
}

// A command a zoom window holds is stepped back too: its working copy would otherwise go on in
// the other mode.
void stepBack(TForm_Mivelta& f) {
    StepBackWhatRuns(f);
}

// ---- Input Translation: the displacement of a copy, move or merge waiting for its base point

constexpr int TypedTranslationTip = 157;

void askDisplacementNow(TForm_Mivelta& f) {
    // A typed displacement counts from where the objects were taken: what the preview has
    // carried them since the base point is undone first.
    if (f.pasteseg) {
        ReturnPlacedObjects(f);
        f.repainting = true;
        miveltaattribute.UpdateFillExtArea();
        f.repainting = false;
    }
    tip(f, TypedTranslationTip);
    f.copysegsel = true;
    f.pasteseg = true;
    if (Form_InputParameter != nullptr) {
        Form_InputParameter->OpenForDisplacement();
    }
    f.oriset = false;
    f.drawline = false;
}

// ---- 2 Points + Tangent: the parabola command's tip for the step it is at

constexpr int TangentLabelSlot = 502;
constexpr int ThreePointsLabelSlot = 503;

void retipParabola(TForm_Mivelta& f) {
    if (!f.drawspline) {
        return;
    }
    const bool o = f.oriset;
    const bool p = f.pt2set;
    if (f.tangent2pts) {
        if (!o && !p) {
            tip(f, 246);
        } else if (o && !p) {
            tip(f, 247);
        } else if (o && p && f.snapon && !f.snapgrid) {
            tip(f, 26);
        }
    } else {
        if (o && p) {
            tip(f, 159);
        } else if (o && !p) {
            tip(f, 28);
        } else if (!o && !p) {
            tip(f, 29);
        }
    }
}

} // namespace

// ======== Select

void TForm_Mivelta::Segment1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Segment1Click");
    if (!winchk) {
        return;
    }
    winchk = false;
    stepBack(*this);
    retip(*this, segmentTips);
    if (!Segment1->Checked) {
        Segment1->Checked = true;
        Window1->Checked = false;
    }
}

void TForm_Mivelta::Window1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Window1Click");
    if (winchk) {
        return;
    }
    winchk = true;
    stepBack(*this);
    retip(*this, windowTips);
    if (!Window1->Checked) {
        Window1->Checked = true;
        Segment1->Checked = false;
    }
}

// The SELECT picture switches to the other mode every time.
void TForm_Mivelta::OptionSELECTMouseDwnEvent(TObject*, TMouseButton, TShiftState, int, int) {
    TraceScope trace("TForm_Mivelta::OptionSELECTMouseDwnEvent");
    const bool wassegment = Segment1->Checked;
    winchk = wassegment;
    stepBack(*this);
    Window1->Checked = wassegment;
    Segment1->Checked = !wassegment;
    if (wassegment) {
        retip(*this, windowTips);
    } else {
        retip(*this, segmentTips);
    }
    refocusmain = true;
}

// ======== Option > Snap

void TForm_Mivelta::SnapNearestClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::SnapNearestClickEvent");
    togglePrimary(*this, KindNearest);
}

void TForm_Mivelta::SnapGridClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::SnapGridClickEvent");
    togglePrimary(*this, KindGrid);
}

void TForm_Mivelta::Intersection1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Intersection1Click");
    togglePrimary(*this, KindIntersection);
}

void TForm_Mivelta::SnapCenterClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::SnapCenterClickEvent");
    toggleSecondary(*this, KindCenter);
}

void TForm_Mivelta::SnapMidPointClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::SnapMidPointClickEvent");
    toggleSecondary(*this, KindMidPoint);
}

void TForm_Mivelta::SnapEndPointClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::SnapEndPointClickEvent");
    toggleSecondary(*this, KindEndPoint);
}

void TForm_Mivelta::SnapVertexClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::SnapVertexClickEvent");
    toggleSecondary(*this, KindVertex);
}

void TForm_Mivelta::Tangent1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Tangent1Click");
    toggleSecondary(*this, KindTangent);
}

void TForm_Mivelta::SnapPointClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::SnapPointClickEvent");
    toggleSecondary(*this, KindPoint);
}

// ======== Option: DUPLICATE, input, parabola, keep-out

void TForm_Mivelta::Duplicate1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Duplicate1Click");
    toggle(Duplicate1, duplicate);
}

void TForm_Mivelta::InputRotation1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::InputRotation1Click");
    toggle(InputRotation1, inputrotation);
}

void TForm_Mivelta::KeepOut1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::KeepOut1Click");
    toggle(KeepOut1, keepout);
}

void TForm_Mivelta::InputTranslation1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::InputTranslation1Click");
    toggle(InputTranslation1, inputtranslation);
    if (inputtranslation && oriset && drawline && (copysegsel || mergesel)) {
        askDisplacementNow(*this);
    }
}

void TForm_Mivelta::Tangent2pts1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Tangent2pts1Click");
    toggle(Tangent2pts1, tangent2pts);
    Label5->Caption =
        miveltaattribute.UiTextTable[tangent2pts ? TangentLabelSlot : ThreePointsLabelSlot];
    retipParabola(*this);
}

// ======== the options panel: the same work as the menu items

void TForm_Mivelta::OptionNearestMouseDwnEvent(TObject*, TMouseButton, TShiftState, int, int) {
    SnapNearestClickEvent(this);
}
void TForm_Mivelta::OptionCenterMouseDwnEvent(TObject*, TMouseButton, TShiftState, int, int) {
    SnapCenterClickEvent(this);
}
void TForm_Mivelta::OptionGridMouseDwnEvent(TObject*, TMouseButton, TShiftState, int, int) {
    SnapGridClickEvent(this);
}
void TForm_Mivelta::OptionMidPointMouseDwnEvent(TObject*, TMouseButton, TShiftState, int, int) {
    SnapMidPointClickEvent(this);
}
void TForm_Mivelta::OptionEndPointMouseDwnEvent(TObject*, TMouseButton, TShiftState, int, int) {
    SnapEndPointClickEvent(this);
}
void TForm_Mivelta::OptionVertexMouseDwnEvent(TObject*, TMouseButton, TShiftState, int, int) {
    SnapVertexClickEvent(this);
}
void TForm_Mivelta::OptionTangentMouseDwnEvent(TObject*, TMouseButton, TShiftState, int, int) {
    Tangent1Click(this);
}
void TForm_Mivelta::OptionPointMouseDwnEvent(TObject*, TMouseButton, TShiftState, int, int) {
    SnapPointClickEvent(this);
}
void TForm_Mivelta::OptionIntersectionMouseDwnEvent(TObject*, TMouseButton, TShiftState, int, int) {
    Intersection1Click(this);
}
void TForm_Mivelta::OptionRotationMouseDwnEvent(TObject*, TMouseButton, TShiftState, int, int) {
    InputRotation1Click(this);
}
void TForm_Mivelta::OptionTranslationMouseDwnEvent(TObject*, TMouseButton, TShiftState, int, int) {
    InputTranslation1Click(this);
}
// The pictures take no focus of their own: these hand it back to the main window.
void TForm_Mivelta::OptionDUPLICATEMouseDwnEvent(TObject*, TMouseButton, TShiftState, int, int) {
    Duplicate1Click(this);
    refocusmain = true;
}
void TForm_Mivelta::Option2PTSTANGENTMouseDwnEvent(TObject*, TMouseButton, TShiftState, int, int) {
    Tangent2pts1Click(this);
    refocusmain = true;
}

// ---- the panel never keeps the keyboard focus: the next timer tick gives it back

void TForm_Mivelta::Panel1Entered(TObject*) {
    refocusmain = true;
}
void TForm_Mivelta::RotationEnter(TObject*) {
    refocusmain = true;
}
void TForm_Mivelta::TranslationEnter(TObject*) {
    refocusmain = true;
}
void TForm_Mivelta::NearestEnter(TObject*) {
    refocusmain = true;
}
void TForm_Mivelta::CenterEnter(TObject*) {
    refocusmain = true;
}
void TForm_Mivelta::GridEnter(TObject*) {
    refocusmain = true;
}
void TForm_Mivelta::MidPointEnter(TObject*) {
    refocusmain = true;
}
void TForm_Mivelta::EndPointEnter(TObject*) {
    refocusmain = true;
}
void TForm_Mivelta::VertexEnter(TObject*) {
    refocusmain = true;
}
void TForm_Mivelta::TangentEnter(TObject*) {
    refocusmain = true;
}
void TForm_Mivelta::PointEnter(TObject*) {
    refocusmain = true;
}
void TForm_Mivelta::IntersectionEnter(TObject*) {
    refocusmain = true;
}
