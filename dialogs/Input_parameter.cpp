// The value input box: its window, the openers that prepare it, Continue with the dispatch over
// the mode bytes of the main window (factor, custom machine values, rotation angle, displacement,
// fillet radius), cancel with its own order, its keys and its close box.
#include "dialogs/Input_parameter.h"

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "dialogs/Pocket.h"
#include "files/gcodereport.h"
#include "interaction/clicksteps.h"
#include "interaction/placement.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/graphics.h"
#include "vcl/paths.h"
#include "vcl/seam.h"
#include "vcl/sysutils.h"

#include <algorithm>

TForm_InputParameter* Form_InputParameter = nullptr;

namespace {

constexpr char EnterChar = 13;
constexpr char EscChar = 27;

// ---- tips and messages (text table slots)
constexpr int IdleTip = 91;
constexpr int ScaleWindowTip = 160;
constexpr int ScaleObjectTip = 161;
constexpr int RotationOriginTip = 164;
constexpr int RotateWindowRefusedTip = 165;
constexpr int RotateObjectRefusedTip = 166;
constexpr int CopyWindowRefusedTip = 168;
constexpr int CopyObjectRefusedTip = 169;
constexpr int RotateWindowCancelledTip = 180;
constexpr int RotateObjectCancelledTip = 181;
constexpr int CopyWindowCancelledTip = 135;
constexpr int CopyObjectCancelledTip = 46;
constexpr int ProtrusionFocusTip = 407;
constexpr int FactorRefused = 228; // each message's title is the next slot
constexpr int AngleRefused = 230;
constexpr int DisplacementRefused = 232;

// The fillet's texts are English in every language.
const char* const FilletTip =
    "TIP : 'click on the end point of two connected lines to CREATE a FILLET'";
const char* const FilletRefused =
    "Fillet radius outside limits or Entry Invalid.\nFillet radius set to default value.";
const char* const FilletDefaulted = "Fillet radius set to default value.";
const char* const FilletTitle = "Warning !";
constexpr int FilletSubCommand = 4;
constexpr double DefaultFilletRadius = 1.0; // cm, in either unit

// ---- accepted ranges, inclusive
constexpr double MaxFactor = 1000.0; // percent; zero is refused
constexpr double MaxAngle = 360.0;   // degrees, either way
constexpr double MinFilletCm = 0.0025;
constexpr double MaxFilletCm = 2600.0;
constexpr double MinFilletIn = 0.001;
constexpr double MaxFilletIn = 1000.1;
constexpr double CmPerInch = 2.54;

TForm_Mivelta& mainWindow() {
    return *Form_Mivelta;
}

void tip(int slot) {
    mainWindow().StaticText4->Caption = miveltaattribute.UiTextTable[slot];
}

int32_t offsetSubCommand() {
    return Form_Pocket != nullptr ? Form_Pocket->offsetautomode : -1;
}

void clearSelectionMarks(const TForm_Mivelta& f) {
    const int32_t count = std::clamp(f.objnum, 0, ObjectCapacity);
    std::fill(WindowSelectionArray, WindowSelectionArray + count, false);
    std::fill(RotateSelectionArray, RotateSelectionArray + count, false);
}

// The typed displacement in machine units: false when a coordinate does not fit, or when it would
// carry a chosen object past the machine range (where its coordinates would stop at the edge).
bool displacementInRange(const TForm_Mivelta& f, double dx, double dy, TPoint& d) {
    const double perunit = unitconv.metric ? unitconv.unitspercm : unitconv.unitsperinch;
    int32_t mx = 0;
    int32_t my = 0;
    if (!RoundHalfAwayChecked(dx * perunit, mx) || !RoundHalfAwayChecked(dy * perunit, my)) {
        return false;
    }
    const int32_t count = std::clamp(f.objnum, 0, ObjectCapacity);
    for (int32_t k = 0; k < count; ++k) {
        if (WindowSelectionArray[k] && !ShiftStaysInRange(ObjectArray[k], mx, my)) {
            return false;
        }
    }
    // A merged part's rout objects go with it; one carried past the range would be cut short.
    if (f.mergesel) {
        const RoutRange range = MergedRoutRange(f);
        for (int32_t r = range.first; r < range.end; ++r) {
            if (!ShiftStaysInRange(RoutObjectArray[r], mx, my)) {
                return false;
            }
        }
    }
    d = TPoint{mx, my};
    return true;
}

// A copy, move or merge waiting for its typed displacement. The offset family (fillet radius
// included) keeps the copy flag an armed copy left, but no copy can be picked while it runs.
bool pendingPlacement(const TForm_Mivelta& m) {
    return m.inputtranslation && m.copyseg && !m.offsetauto;
}

} // namespace

TForm_InputParameter::Entry TForm_InputParameter::ReadEntry(TEdit* edit, std::string& text,
                                                            double& value) {
    text = edit->Text();
    if (text.empty()) {
        return Entry::Empty;
    }
    double v = 0.0;
    if (!TryStrToFloat(text, v)) {
        return Entry::NotANumber;
    }
    value = v;
    return Entry::Number;
}

void TForm_InputParameter::ReadPair(TEdit* ex, TEdit* ey, std::string& text, TForm_Mivelta& m,
                                    Entry& x, Entry& y) {
    x = ReadEntry(ex, text, m.inputvalue);
    if (x == Entry::Empty) {
        m.inputvalue = 0.0;
    }
    y = ReadEntry(ey, text, m.inputvalue2);
    if (y == Entry::Empty) {
        m.inputvalue2 = 0.0;
    }
}

TForm_InputParameter::TForm_InputParameter(TComponent* owner) : TForm(owner) {
    Caption = "Input Parameters";
    SetBounds(300, 250, 300, 160);
    KeyPreview = true;
    Lbl_Point1 = PlaceLabel(this, this, "Parameters", 120, 12);
    Label1 = PlaceLabel(this, this, "X :", 16, 40);
    Label2 = PlaceLabel(this, this, "Y :", 16, 68);
    Edit_X1 = PlaceControl<TEdit>(this, this, 120, 36, 97, 21);
    Edit_X2 = PlaceControl<TEdit>(this, this, 120, 64, 97, 21);
    Edit_X2->Enabled = false;
    Edit_X2->Color = clInactiveCaption;
    Butn_Continue = PlaceControl<TButton>(this, this, "Continue", 120, 100, 97, 25);

    Butn_Continue->OnClick = [this](TObject* s) { Butn_ContinueClickEvent(s); };
    OnKeyPress = [this](TObject* s, char& key) { EnterKeyPress(s, key); };
    OnClose = [this](TObject* s, TCloseAction& action) { CloseWindowClicked(s, action); };
    OnShow = [this](TObject* s) { OnShowEvent(s); };
    // The window icon from the install folder, or the current folder when none is known.
    if (Form_Mivelta != nullptr) {
        Icon->LoadFromFile(vcl::dataPath(Form_Mivelta->programdir, "mvlogo.ico"));
    }
}

// ======== events

void TForm_InputParameter::Butn_ContinueClickEvent(TObject*) {
    Butn_ContinueClickEventfunc(this);
}

void TForm_InputParameter::EnterKeyPress(TObject*, char& Key) {
    if (Key == EnterChar) {
        Key = 0;
        Butn_ContinueClickEventfunc(this);
    } else if (Key == EscChar) {
        Key = 0;
        CloseWindowClickedfunc(this);
    }
}

void TForm_InputParameter::CloseWindowClicked(TObject*, TCloseAction& Action) {
    CloseWindowClickedfunc(this);
    Action = caNone; // hidden already
}

void TForm_InputParameter::OnShowEvent(TObject*) {
    Edit_X2->Visible = Edit_X2->Enabled();
}

// ======== openers

void TForm_InputParameter::Open(const std::string& label1, const std::string& label2,
                                bool twovalues) {
    TraceScope trace("TForm_InputParameter::Open");
    Edit_X2->Enabled = twovalues;
    Edit_X2->Color = twovalues ? clWindow : clInactiveCaption;
    Edit_X1->Text = "";
    Edit_X2->Text = "";
    ActiveControl = Edit_X1;
    Label1->Caption = label1;
    Label2->Caption = label2;
    Show();
    BringToFront();
    if (Form_Mivelta != nullptr) {
        Form_Mivelta->Enabled = false;
    }
}

void TForm_InputParameter::OpenForDisplacement() {
    if (unitconv.metric) {
        Open("X(cm):", "Y(cm):", true);
    } else {
        Open("X(in):", "Y(in):", true);
    }
}

// ======== Continue

// Order | mode bytes of the main window           | value
//   1   | scalesel or protrusion                   | factor (%)
//   2   | workcustomenter                          | custom work width and height
//   3   | drillcustomenter                         | custom tool diameter
//   4   | depthcutenter                            | custom depth of cut and of single cut
//   5   | inputrotation and rotateseg              | rotation angle (degrees)
//   6   | inputtranslation and copyseg, no offset  | displacement of a copy, move or merged part
//   7   | offsetauto with the fillet sub-command   | fillet radius
//   8   | gcodeoffset                              | the new origin of an imported G-code file
// A new mode joins the table here, with its own Continue and cancel.
void TForm_InputParameter::Butn_ContinueClickEventfunc(TForm_InputParameter*) {
    TraceScope trace("TForm_InputParameter::Butn_ContinueClickEventfunc");
    TForm_Mivelta& m = mainWindow();
    if (m.scalesel || m.protrusion) {
        ContinueScaleOrProtrusion();
    } else if (m.workcustomenter) {
        ContinueCustomWorkArea();
    } else if (m.drillcustomenter) {
        ContinueCustomToolDiameter();
    } else if (m.depthcutenter) {
        ContinueCustomDepthOfCut();
    } else if (m.inputrotation && m.rotateseg) {
        ContinueRotation();
    } else if (pendingPlacement(m)) {
        ContinueDisplacement();
    } else if (m.offsetauto && offsetSubCommand() == FilletSubCommand) {
        ContinueFilletRadius();
    } else if (m.gcodeoffset) {
        ContinueGCodeOffset();
    }
    // The machine values are asked once: no stale mode may catch the next Continue.
    m.workcustomenter = m.drillcustomenter = m.depthcutenter = false;
    CloseBox(true);
}

void TForm_InputParameter::ContinueScaleOrProtrusion() {
    TForm_Mivelta& m = mainWindow();
    const bool valid = ReadEntry(Edit_X1, valuetext, m.inputvalue) == Entry::Number &&
                       m.inputvalue > 0.0 && m.inputvalue <= MaxFactor;
    tip(m.protrusion ? ProtrusionFocusTip : (m.winchk ? ScaleWindowTip : ScaleObjectTip));
    if (valid) {
        return; // the next clicks use inputvalue as the percentage
    }
    RefuseEntry(FactorRefused, FactorRefused + 1);
    if (m.scalesel) {
        m.scalesel = false;
        tip(IdleTip);
    }
    if (m.protrusion) {
        m.protrusion = m.copyseg = m.drawline = m.oriset = false;
        tip(IdleTip);
    }
}

void TForm_InputParameter::ContinueRotation() {
    TForm_Mivelta& m = mainWindow();
    const bool valid = ReadEntry(Edit_X1, valuetext, m.inputvalue) == Entry::Number &&
                       m.inputvalue >= -MaxAngle && m.inputvalue <= MaxAngle;
    if (valid) {
        m.inputrotenter = true; // the next click gives the origin and rotates
        tip(RotationOriginTip);
        return;
    }
    AbandonRotation();
    RefuseEntry(AngleRefused, AngleRefused + 1);
    tip(m.winchk ? RotateWindowRefusedTip : RotateObjectRefusedTip);
}

void TForm_InputParameter::ContinueDisplacement() {
    TForm_Mivelta& m = mainWindow();
    Entry x;
    Entry y;
    ReadPair(Edit_X1, Edit_X2, valuetext, m, x, y);
    // A merged part is placed where it stands when nothing is typed.
    bool valid = x != Entry::NotANumber && y != Entry::NotANumber &&
                 (x == Entry::Number || y == Entry::Number || m.mergesel);
    TPoint d;
    valid = valid && displacementInRange(m, m.inputvalue, m.inputvalue2, d);
    if (!valid && m.mergesel) {
        // A merged part cannot wait for a new choice of objects: unmarked, its rout objects alone
        // would follow the next placement. Its placement ends where it stands, as cancel ends it.
        m.inputtransenter = m.copysegsel = m.pasteseg = false;
        WORD key = VK_ESCAPE;
        m.EscKeyPressfunc(&m, &key);
        RefuseEntry(DisplacementRefused, DisplacementRefused + 1);
        return;
    }
    if (!valid) {
        AbandonDisplacement();
        RefuseEntry(DisplacementRefused, DisplacementRefused + 1);
        tip(m.winchk ? CopyWindowRefusedTip : CopyObjectRefusedTip);
        return;
    }
    // The base point at the origin, so that the placing click carries the objects by exactly the
    // typed values; the click is replayed while the box is still up.
    m.inputtransenter = true;
    m.transbase = TPoint{0, 0};
    m.transpoint = d;
    m.MseDwnClkEventfunc(&m, m.mousepos.x, m.mousepos.y);
}

void TForm_InputParameter::ContinueFilletRadius() {
    TForm_Mivelta& m = mainWindow();
    const bool number = ReadEntry(Edit_X1, diametertext, m.inputdiameter) == Entry::Number;
    const double v = m.inputdiameter;
    const bool valid = number && (unitconv.metric ? (v >= MinFilletCm && v <= MaxFilletCm)
                                                  : (v >= MinFilletIn && v <= MaxFilletIn));
    if (valid) {
        m.filletradius = unitconv.metric ? v : v * CmPerInch;
    } else {
        Beep();
        m.filletradius = DefaultFilletRadius;
        Application->MessageBox(FilletRefused, FilletTitle, MB_OK);
        refocusmain = true;
    }
    m.StaticText4->Caption = FilletTip;
}

void TForm_InputParameter::ContinueGCodeOffset() {
    TForm_Mivelta& m = mainWindow();
    Entry x;
    Entry y;
    ReadPair(Edit_X1, Edit_X2, valuetext, m, x, y);
    const double perunit = unitconv.metric ? unitconv.unitspercm : unitconv.unitsperinch;
    int32_t dx = 0;
    int32_t dy = 0;
    const int32_t count = std::clamp(m.objnum, 0, ObjectCapacity);
    const int32_t routcount = std::clamp(m.tracecnt, 0, ObjectCapacity);
    // Nothing moves unless both values are numbers (one may be empty) and every moved coordinate
    // stays in the machine range.
    const bool valid =
        x != Entry::NotANumber && y != Entry::NotANumber &&
        (x == Entry::Number || y == Entry::Number) &&
        RoundHalfAwayChecked(m.inputvalue * perunit, dx) &&
        RoundHalfAwayChecked(m.inputvalue2 * perunit, dy) &&
        OffsetImportedObjects(ObjectArray, count, RoutObjectArray, routcount, dx, dy);
    if (valid) {
        drawobject.Undo(); // one Undo brings the imported coordinates back
    } else {
        RefuseEntry(DisplacementRefused, DisplacementRefused + 1);
    }
    tip(IdleTip);
    m.gcodeoffset = false;
}

// ======== cancel

// Order | case                                      | undone
//   1   | protrusion                                | the command
//   2   | scalesel                                  | the command
//   3-5 | the three custom machine values           | their own
//   6   | inputrotation and rotateseg               | the choice of objects (rollback)
//   7   | mergesel                                  | the placement, by the Esc step-back
//   8   | inputtranslation and copyseg, no offset   | the copies (rollback)
//   9   | offsetauto with the fillet sub-command    | nothing: the default radius
//  10   | gcodeoffset                               | nothing: the import keeps its origin
void TForm_InputParameter::CloseWindowClickedfunc(TForm_InputParameter*) {
    TraceScope trace("TForm_InputParameter::CloseWindowClickedfunc");
    TForm_Mivelta& m = mainWindow();
    if (m.protrusion) {
        m.protrusion = m.copyseg = m.drawline = m.oriset = false;
        tip(IdleTip);
    } else if (m.scalesel) {
        m.scalesel = false;
        tip(IdleTip);
    } else if (m.workcustomenter) {
        CancelCustomWorkArea();
    } else if (m.drillcustomenter) {
        CancelCustomToolDiameter();
    } else if (m.depthcutenter) {
        CancelCustomDepthOfCut();
    } else if (m.inputrotation && m.rotateseg) {
        AbandonRotation();
        tip(m.winchk ? RotateWindowCancelledTip : RotateObjectCancelledTip);
    } else if (m.mergesel) {
        WORD key = VK_ESCAPE;
        m.EscKeyPressfunc(&m, &key);
    } else if (pendingPlacement(m)) {
        AbandonDisplacement();
        tip(m.winchk ? CopyWindowCancelledTip : CopyObjectCancelledTip);
    } else if (m.offsetauto && offsetSubCommand() == FilletSubCommand) {
        // The fillet stays armed with the default radius.
        m.StaticText4->Caption = FilletTip;
        Beep();
        m.filletradius = DefaultFilletRadius;
        Application->MessageBox(FilletDefaulted, FilletTitle, MB_OK);
        refocusmain = true;
    } else if (m.gcodeoffset) {
        m.gcodeoffset = false;
        tip(IdleTip);
    }
    m.workcustomenter = m.drillcustomenter = m.depthcutenter = false;
    CloseBox(false);
}

// ======== shared steps

void TForm_InputParameter::RefuseEntry(int textslot, int titleslot) {
    Hide();
    Application->MessageBox(miveltaattribute.UiTextTable[textslot],
                            miveltaattribute.UiTextTable[titleslot], MB_OK);
    refocusmain = true;
    TForm_Mivelta& m = mainWindow();
    m.Enabled = true;
    m.BringToFront();
}

void TForm_InputParameter::AbandonRotation() {
    TForm_Mivelta& m = mainWindow();
    m.copyseg = m.drawline = m.oriset = m.pasteseg = m.inputrotenter = m.mirrorsegsel = false;
    clearSelectionMarks(m);
    m.RollBackToLastSnapshot();
    m.mirrorobj = -1;
}

void TForm_InputParameter::AbandonDisplacement() {
    TForm_Mivelta& m = mainWindow();
    m.inputtransenter = m.copysegsel = m.pasteseg = false;
    clearSelectionMarks(m);
    m.RollBackToLastSnapshot();
}

void TForm_InputParameter::CloseBox(bool repaint) {
    Edit_X2->Enabled = false;
    Label2->Caption = "";
    TForm_Mivelta& m = mainWindow();
    if (repaint) {
        FullRepaintOfWorkArea(m);
    }
    Hide();
    m.Enabled = true;
    m.BringToFront();
    refocusmain = true;
}
