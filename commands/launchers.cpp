// The menu launchers of the drawing, editing, erasing and routing commands: each ends whatever
// runs through the Esc step-back, shows its command's advice, arms its flags in the command state
// and shows the first tip, or prepares and opens the typed-coordinate dialog of its object kind.
#include "app/Mivelta1.h"

#include "commands/commandstate.h"
#include "commands/zoom.h"
#include "dialogs/Circle_parameters.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Parabolic_parameters.h"
#include "dialogs/Pocket.h"
#include "dialogs/Point_parameters.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/Rendering3d.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/forms.h"
#include "vcl/paths.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

// The command state: the command-mode flags and the click-step flags that a launcher owns.
void ClearCommandState(TForm_Mivelta& f) {
    static bool TForm_Mivelta::*const commandState[] = {
        &TForm_Mivelta::drawline,    &TForm_Mivelta::drawcircle,  &TForm_Mivelta::drawarc,
        &TForm_Mivelta::drawspline,  &TForm_Mivelta::drawpoint,   &TForm_Mivelta::eraseseg,
        &TForm_Mivelta::copyseg,     &TForm_Mivelta::breakseg,    &TForm_Mivelta::mirrorseg,
        &TForm_Mivelta::rotateseg,   &TForm_Mivelta::routprof,    &TForm_Mivelta::routprofsemiauto,
        &TForm_Mivelta::mergesel,    &TForm_Mivelta::scalesel,    &TForm_Mivelta::modify,
        &TForm_Mivelta::eraserout,   &TForm_Mivelta::protrusion,  &TForm_Mivelta::offsetauto,
        &TForm_Mivelta::zoomwin,     &TForm_Mivelta::winoriset,   &TForm_Mivelta::copysegsel,
        &TForm_Mivelta::pasteseg,    &TForm_Mivelta::breaksegsel, &TForm_Mivelta::mirrorsegsel,
        &TForm_Mivelta::gcodeoffset,
    };
    for (bool TForm_Mivelta::*member : commandState) {
        f.*member = false;
    }
}

namespace {

// ---- tips (text table slots): segment mode, window mode
constexpr int EraseObjectTip = 125;
constexpr int EraseWindowTip = 124;
constexpr int CopyObjectTip = 142;
constexpr int CopyWindowTip = 141;
constexpr int BreakObjectTip = 145; // break has no window form
constexpr int MirrorObjectTip = 144;
constexpr int MirrorWindowTip = 143;
constexpr int RotateObjectTip = 147;
constexpr int RotateWindowTip = 146;
constexpr int RoutFirstObjectTip = 148;
constexpr int RoutSemiFirstObjectTip = 154;
constexpr int RoutSemiWindowTip = 153;
constexpr int ModifyObjectTip = 183;
constexpr int ModifyWindowTip = 171;
constexpr int EraseRoutObjectTip = 170;
constexpr int EraseRoutWindowTip = 173;
constexpr int OffsetFirstObjectTip = 508; // both modes
constexpr int ScaleFactorTip = 155;       // scale and protrusion, both modes

// ---- advice
const char* const SmoothEdgesAdvice =
    "It is highly recommended to select the Menu item : |Machine|->|Smooth Rough Edges and "
    "Clean| to receive thoroughly cleaned part(s) with all undesired rough edges removed !";
constexpr int RoutShowRoutText = 252;
constexpr int RoutShowRoutTitle = 253;
constexpr int EraseRoutShowRoutText = 254;
constexpr int EraseRoutShowRoutTitle = 255;
constexpr int SemiShowRoutText = 460;
constexpr int SemiShowRoutTitle = 461;
const char* const DirectionAdvice =
    "Direction of routing matters when machining objects. Generally, for a clockwise turning "
    "spindle, it is preferable to rout :  {outer features}->{counter clockwise}  ,  {inner "
    "features}->{clockwise}.";
const char* const DirectionAdviceTitle = "The direction of routing is important !";

const char* const ProtrusionNote =
    "Note : Protrusion can be performed on the interior or exterior of a feature.\n\nFor the "
    "interior of a feature the protrusion factor is less than %100 and more than %100 for the "
    "exterior. The protrusion factor is calculated using the following formula:\n\nfactor in % "
    "= [(R-d*0.95)/R]*100\nd = diameter of the drill\nR = radius of the circle\n\nFor example "
    "to protrude the interior of a circle that has a R=2.832cm and d=0.3175cm, substituting in "
    "the formula we obtain:\nFactor = [(2.832-0.3175*0.95)/2.832]*100=89.35%\n\nAfter doing "
    "the first protrusion, press F9 to keep on repeating the protrusion until the entire desire "
    "area has been covered.";
const char* const ProtrusionNoteTitle = "Hint !";

const std::string& text(int slot) {
    return miveltaattribute.UiTextTable[slot];
}

// Ends whatever runs, through the key dispatcher (recorder, markers and deferred repaint too),
// a command that a zoom window holds included.
void stepBack(TForm_Mivelta& f) {
    StepBackWhatRuns(f);
}

// The listed flags set, every other byte of the command state cleared.
void arm(TForm_Mivelta& f, std::initializer_list<bool TForm_Mivelta::*> flags) {
    ClearCommandState(f);
    for (bool TForm_Mivelta::*member : flags) {
        f.*member = true;
    }
}

void tip(TForm_Mivelta& f, int segmentslot, int windowslot) {
    f.StaticText4->Caption = text(f.winchk ? windowslot : segmentslot);
}

// The routing commands' advice to clean the rough edges, every time the option is off.
void smoothEdgesAdvice(TForm_Mivelta& f) {
    if (f.smoothedges) {
        return;
    }
    Beep();
    ShowMessage(SmoothEdgesAdvice);
    refocusmain = true;
}

void adviceBox(const std::string& message, const std::string& title) {
    Application->MessageBox(message, title, MB_OK);
    refocusmain = true;
}

// A dialog shown over the main window, which waits disabled until the dialog gives it back.
void openOver(TForm_Mivelta& f, TForm* dialog) {
    dialog->Show();
    dialog->BringToFront();
    f.Enabled = false;
}

void empty(std::initializer_list<TEdit*> edits) {
    for (TEdit* edit : edits) {
        edit->Text = "";
    }
}

} // namespace

// ======== Draw

void TForm_Mivelta::DrawLineClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::DrawLineClickEvent");
    stepBack(*this);
    drawobject.NotInDrawingMode();
    TForm_LineParameters* d = Form_LineParameters;
    if (d == nullptr) {
        return;
    }
    empty({d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X, d->Edit_Y, d->Edit_Angle,
           d->Edit_Length});
    if (!d->ChkBox_UseMouse->Checked) {
        d->ActiveControl = d->RadioButton1->Checked ? d->Edit_X1 : d->Edit_X;
    }
    openOver(*this, d);
}

// Also paints over a line band the canvas may still show, between the stored points.
void TForm_Mivelta::DrawArcClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::DrawArcClickEvent");
    stepBack(*this);
    drawobject.NotInDrawingMode();
    TForm_CircleParameters* d = Form_CircleParameters;
    if (d == nullptr) {
        return;
    }
    empty({d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X3, d->Edit_Y3, d->Edit_XCenter,
           d->Edit_YCenter, d->Edit_Radius, d->Edit_BeginAngle, d->Edit_EndAngle});
    if (!d->ChkBox_UseMouse->Checked) {
        d->ActiveControl = d->RadBut_3Points->Checked ? d->Edit_X1 : d->Edit_XCenter;
    }
    openOver(*this, d);
    Canvas->Pen->Color = pencolorfunc(this, clBtnFace, true);
    Canvas->MoveTo(firstpoint.x, firstpoint.y);
    Canvas->LineTo(rubberend.x, rubberend.y);
}

void TForm_Mivelta::DrawSpineClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::DrawSpineClickEvent");
    stepBack(*this);
    drawobject.NotInDrawingMode();
    TForm_ParabolicParameters* d = Form_ParabolicParameters;
    if (d == nullptr) {
        return;
    }
    empty({d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X3, d->Edit_Y3});
    if (!d->ChkBox_UseMouse->Checked) {
        d->ActiveControl = d->Edit_X1;
    }
    openOver(*this, d);
}

void TForm_Mivelta::DrawPointClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::DrawPointClickEvent");
    stepBack(*this);
    drawobject.NotInDrawingMode();
    TForm_PointParameters* d = Form_PointParameters;
    if (d == nullptr) {
        return;
    }
    empty({d->Edit_X1, d->Edit_Y1});
    if (!d->ChkBox_UseMouse->Checked) {
        d->ActiveControl = d->Edit_X1;
    }
    openOver(*this, d);
}

// ======== Edit and Erase

void TForm_Mivelta::Copy1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Copy1Click");
    stepBack(*this);
    arm(*this, {&TForm_Mivelta::copyseg});
    drawobject.NotInDrawingMode();
    tip(*this, CopyObjectTip, CopyWindowTip);
}

// Mirror and rotate keep a first point placed before them.
void TForm_Mivelta::Rotate1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Rotate1Click");
    stepBack(*this);
    arm(*this, {&TForm_Mivelta::rotateseg});
    tip(*this, RotateObjectTip, RotateWindowTip);
}

void TForm_Mivelta::Mirror1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Mirror1Click");
    stepBack(*this);
    arm(*this, {&TForm_Mivelta::mirrorseg});
    tip(*this, MirrorObjectTip, MirrorWindowTip);
}

namespace {

// Scale and protrusion ask their factor in percent in the value box, which waits in front of
// the disabled main window.
void askFactor(TForm_Mivelta& f) {
    f.StaticText4->Caption = text(ScaleFactorTip);
    if (Form_InputParameter != nullptr) {
        Form_InputParameter->Open(f.languageindex == 1 ? "Facteur(%):" : "Factor(%):", "", false);
    }
}

} // namespace

void TForm_Mivelta::ScaleClick(TObject*) {
    TraceScope trace("TForm_Mivelta::ScaleClick");
    stepBack(*this);
    arm(*this, {&TForm_Mivelta::scalesel});
    askFactor(*this);
}

// The focus is the base point of the next click's line step.
void TForm_Mivelta::Protrusion1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Protrusion1Click");
    stepBack(*this);
    smoothEdgesAdvice(*this);
    Application->MessageBox(ProtrusionNote, ProtrusionNoteTitle, MB_OK);
    arm(*this, {&TForm_Mivelta::protrusion, &TForm_Mivelta::copyseg, &TForm_Mivelta::drawline});
    oriset = true;
    copyobj = -1;
    askFactor(*this);
}

void TForm_Mivelta::Break1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Break1Click");
    stepBack(*this);
    arm(*this, {&TForm_Mivelta::breakseg});
    drawobject.NotInDrawingMode();
    tip(*this, BreakObjectTip, BreakObjectTip);
}

void TForm_Mivelta::EraseSegmentClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::EraseSegmentClickEvent");
    stepBack(*this);
    arm(*this, {&TForm_Mivelta::eraseseg});
    drawobject.NotInDrawingMode();
    tip(*this, EraseObjectTip, EraseWindowTip);
}

void TForm_Mivelta::Attributes1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Attributes1Click");
    stepBack(*this);
    arm(*this, {&TForm_Mivelta::modify});
    tip(*this, ModifyObjectTip, ModifyWindowTip);
}

void TForm_Mivelta::Routs1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Routs1Click");
    stepBack(*this);
    // Its only advice, shown every time the rout is hidden.
    if (!showroutelements) {
        adviceBox(text(EraseRoutShowRoutText), text(EraseRoutShowRoutTitle));
    }
    arm(*this, {&TForm_Mivelta::eraserout});
    tip(*this, EraseRoutObjectTip, EraseRoutWindowTip);
}

void TForm_Mivelta::AutoContOffsetClick(TObject*) {
    TraceScope trace("TForm_Mivelta::AutoContOffsetClick");
    stepBack(*this);
    // No chain is open and each refusal is shown once again.
    OffsetWorkRecords[PrevSourceRec] = EmptyObjectRecord;
    OffsetWorkRecords[PrevOffsetRec] = EmptyObjectRecord;
    firstpointplaced = false;
    std::fill(std::begin(offsetrefusedshown), std::end(offsetrefusedshown), false);
    if (winchk) {
        // The next click's line-point step takes the focus point.
        arm(*this, {&TForm_Mivelta::offsetauto, &TForm_Mivelta::copyseg, &TForm_Mivelta::drawline});
        oriset = true;
        copyobj = -1;
    } else {
        const bool keptcopy = copyseg;
        arm(*this, {&TForm_Mivelta::offsetauto});
        copyseg = keptcopy;
        drawobject.NotInDrawingMode();
        drawline = false;
    }
    if (Form_Pocket != nullptr) {
        Form_Pocket->offsetautomode = -1;
    }
    tip(*this, OffsetFirstObjectTip, OffsetFirstObjectTip);
}

// ======== Wizard: fillet, ellipse, square/rectangle and area

namespace {

// The commands built on the automatic-offset family, by their sub-command code.
struct WizardCommand {
    int code;
    const char* refusal; // shown in window mode, where a click picks no object
    const char* tip;
};

const WizardCommand FilletCommand{
    4, "Before creating a fillet, you must have:\n|Select| -> |Segment| checked in the main menu.",
    "TIP : 'Enter the FILLET RADIUS'"};
const WizardCommand EllipseCommand{
    5,
    "Before creating an ellipse, you must have:\n|Select| -> |Segment| checked in the main menu.",
    "TIP : 'click to locate FIRST point of ELLIPSE box'"};
const WizardCommand SquareRectCommand{
    6,
    "Before creating a square/rect., you must have:\n|Select| -> |Segment| checked in the main "
    "menu.",
    "TIP : 'click to locate FIRST point of SQUARE/RECTANGLE'"};
const WizardCommand AreaCommand{10,
                                "Before calculating the area of a closed polygone, you must "
                                "have:\n|Select| -> |Segment| checked in the main menu.",
                                "TIP : 'click on the first segment of a closed POLYGONE'"};

const char* const EllipseStepMetric =
    "cm\nto use a different step size value go to\nthe menu item : [CONFIGURATION] then "
    "select\nthe [TOLERANCE] tab and change the value\nof the [delta x increment](2nd box from "
    "top).";
const char* const EllipseStepImperial =
    "inch\nto use a different step size value go to\nthe menu item : [CONFIGURATION] then "
    "select\nthe [TOLERANCE] tab and change the value\nof the [delta x increment] (2nd box from "
    "top).";

// Ends what runs and arms the family with the command's code; false (beep and the refusal, no
// change) in window mode.
bool armWizardCommand(TForm_Mivelta& f, const WizardCommand& c) {
    if (f.winchk) {
        Beep();
        ShowMessage(c.refusal);
        return false;
    }
    stepBack(f);
    OffsetWorkRecords[PrevSourceRec] = EmptyObjectRecord;
    OffsetWorkRecords[PrevOffsetRec] = EmptyObjectRecord;
    f.firstpointplaced = false;
    std::fill(std::begin(f.offsetrefusedshown), std::end(f.offsetrefusedshown), false);
    const bool keptcopy = f.copyseg;
    arm(f, {&TForm_Mivelta::offsetauto});
    f.copyseg = keptcopy;
    drawobject.NotInDrawingMode();
    f.drawline = false;
    if (Form_Pocket != nullptr) {
        Form_Pocket->offsetautomode = c.code;
    }
    f.StaticText4->Caption = c.tip;
    return true;
}

// Where the library drawings are, for File > Merge; nothing changes.
void showLibraryFolder(const TForm_Mivelta& f, const char* lead, const char* folder) {
    ShowMessage(std::string(lead) + vcl::dataPath(f.programdir, std::string("library/") + folder));
}

} // namespace

void TForm_Mivelta::FilletOnClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::FilletOnClickEvent");
    if (armWizardCommand(*this, FilletCommand) && Form_InputParameter != nullptr) {
        // The box's Continue takes the radius and starts the corner clicks.
        Form_InputParameter->Open(unitconv.metric ? "Radius (cm):" : "Radius (in):", "", false);
    }
}

void TForm_Mivelta::EllipseOnClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::EllipseOnClickEvent");
    if (!armWizardCommand(*this, EllipseCommand) || ellipsenoticeshown) {
        return;
    }
    // The ellipse is drawn as lines one step apart; the step is told once per run.
    const double stepcm = parabolastep / unitconv.unitspercm;
    const bool metric = unitconv.metric;
    ShowMessage("The ellipse step size was set to : " +
                FloatToStrF(metric ? stepcm : stepcm * 0.39370078740157477, ffFixed, 2, 4) +
                (metric ? EllipseStepMetric : EllipseStepImperial));
    ellipsenoticeshown = true;
}

void TForm_Mivelta::SquareRectOnClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::SquareRectOnClickEvent");
    armWizardCommand(*this, SquareRectCommand);
}

// Each area run starts with empty sums and a marker of its own: the last run's stays as it was.
void TForm_Mivelta::CalculateAreaOnClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::CalculateAreaOnClickEvent");
    if (!armWizardCommand(*this, AreaCommand) || Form_3DRendering == nullptr) {
        return;
    }
    TForm_3DRendering& r = *Form_3DRendering;
    r.areastep = 0;
    r.areatotal = r.areamomentx = r.areamomenty = 0.0;
    r.areafirstobject = -1;
    r.areamarkerindex = -1;
}

void TForm_Mivelta::ElecSymbOnClickEvent(TObject*) {
    showLibraryFolder(*this,
                      "To insert an eletrical symbol go to [File]->[Merge] then browse the parts "
                      "library.\n\nThe path is :\n",
                      "electrical_symbol");
}

void TForm_Mivelta::MechSymbOnClickEvent(TObject*) {
    showLibraryFolder(*this,
                      "To insert a mechanical symbol go to [File]->[Merge] then browse the parts "
                      "library.\n\nThe path is :\n",
                      "mechanical_symbol");
}

void TForm_Mivelta::DraftingSymbOnClickEvent(TObject*) {
    showLibraryFolder(*this,
                      "To insert a drafting symbol go to [File]->[Merge] then browse the parts "
                      "library.\n\nThe path is :\n",
                      "drafting_symbol");
}

void TForm_Mivelta::DrawingTemplateOnClickEvent(TObject*) {
    showLibraryFolder(*this,
                      "To insert a drawing template go to [File]->[Merge] then browse the parts "
                      "library.\n\nThe path is :\n",
                      "drawing_template");
}

// ======== Machine: routing

void TForm_Mivelta::Rout1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Rout1Click");
    stepBack(*this);
    smoothEdgesAdvice(*this);
    if (!showroutelements) {
        adviceBox(text(RoutShowRoutText), text(RoutShowRoutTitle));
    }
    arm(*this, {&TForm_Mivelta::routprof});
    tip(*this, RoutFirstObjectTip, RoutFirstObjectTip);
}

void TForm_Mivelta::RoutSemiAutoClick(TObject*) {
    TraceScope trace("TForm_Mivelta::RoutSemiAutoClick");
    stepBack(*this);
    smoothEdgesAdvice(*this);
    // The show-rout and direction advice come once per run.
    if (!routadviceshown) {
        if (!showroutelements) {
            adviceBox(text(SemiShowRoutText), text(SemiShowRoutTitle));
        }
        adviceBox(DirectionAdvice, DirectionAdviceTitle);
        routadviceshown = true;
    }
    arm(*this, {&TForm_Mivelta::routprofsemiauto});
    tip(*this, RoutSemiFirstObjectTip, RoutSemiWindowTip);
}
