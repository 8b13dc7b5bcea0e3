// The Machine menu's settings: the two standard work sheets and the opener of the custom size,
// the material window's opener, the two standard drills (with the material's depth cap), the
// openers of the custom drill and custom depth, the 0.40 cm depth, the Thread Hole taps and
// Smooth Rough Edges and Clean. None of them ends the running command: it takes the new values
// from its next click on.
#include "commands/machine.h"

#include "dialogs/Input_parameter.h"
#include "interaction/clicksteps.h"
#include "model/compute.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "render/pens.h"
#include "settings/C_select.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// ---- text table slots
constexpr int WorkCustomTip = 149;
constexpr int DrillCustomTip = 152;
constexpr int DepthCustomTip = 191;
constexpr int CustomDepthHead = 433; // "Depth of Cut : Custom "
constexpr int WorkCustomCaption = 463;
constexpr int DrillCustomCaption = 464;
constexpr int DepthCustomCaption = 465;
constexpr int WoodThreadRefused = 474;
constexpr int DepthCapped = 480;
constexpr int DrillTooLargeForTap = 492;

// The finish notice's texts are English in every language.
const char* const FinishNotice =
    "The finish cycle depth of cut has been automatically set to the same value as \nthe maximum "
    "objects depth. This implies that there will be no finish cycle.\n\nIf you would like to "
    "have a finish cycle, go to the [Configuration Panel]\nand set the finish depth of cut to a "
    "value less than the maximum objects depth.";
const char* const FinishNoticeTitle = "Take Notice !";

// ---- standard sizes (cm; the inch sheets are sizes of their own, not conversions)
constexpr double SmallDrill = 0.3175;
constexpr double LargeDrill = 0.47625;
constexpr double StandardDepth = 0.4;
constexpr double MaxDepthOtherStandardDrills = 6.0;

struct Sheet {
    TMenuItem* TForm_Mivelta::*item;
    double widthcm, heightcm;
    double widthin, heightin;
};
const Sheet SmallSheet{&TForm_Mivelta::Work12x16, 38.1, 22.2, 15.0, 8.75};
const Sheet LargeSheet{&TForm_Mivelta::Work24x32, 58.7, 38.4, 23.125, 15.125};

// The taps whose threads the large standard drill is too wide for.
constexpr bool tapNeedsSmallDrill(int tap) {
    return (tap >= 1 && tap <= 4) || tap == 11 || tap == 12;
}

const std::string& uiText(int slot) {
    return miveltaattribute.UiTextTable[slot];
}

std::string fixed(double v, int precision, int digits) {
    return FloatToStrF(v, ffFixed, precision, digits);
}

// The status-line tip kept while the value box asks, then the box's own tip.
void saveTipAndShow(TForm_Mivelta& f, int slot) {
    miveltaattribute.savedtiptext = f.StaticText4->Caption();
    f.StaticText4->Caption = uiText(slot);
}

// A copy or rotation past its pick has working copies in the drawing that only its own step-back
// takes away; the value box's opener clears its flag, after which nothing would step it back.
void stepBackHalfDoneCopy(TForm_Mivelta& f) {
    if ((f.copyseg && f.copysegsel) || (f.rotateseg && f.mirrorsegsel)) {
        WORD key = VK_ESCAPE;
        f.EscKeyPressfunc(&f, &key);
    }
}

// Only the machine value `own` is asked: the other modes Continue tests are cleared.
// The protrusion and the automatic offset by window take their focus point through the line step
// (drawline, oriset, copyseg), and a merged part is placed through it: left behind without the
// copy flag, that step would draw lines at the next clicks. An ended protrusion takes it along, as
// cancelling its factor does; the offset and the merge placement keep the flag and go on.
void askMachineValue(TForm_Mivelta& f, bool TForm_Mivelta::*own) {
    const bool focusstep = f.copyseg && f.drawline && f.oriset;
    const bool keepcopyflag =
        f.copyseg && !f.protrusion && (f.mergesel || (focusstep && f.offsetauto));
    if (focusstep && f.protrusion) {
        f.drawline = f.oriset = false;
    }
    f.workcustomenter = f.drillcustomenter = f.depthcutenter = false;
    f.scalesel = f.protrusion = f.rotateseg = f.copyseg = f.gcodeoffset = false;
    f.copyseg = keepcopyflag;
    f.*own = true;
}

void standardSheet(TForm_Mivelta& f, const Sheet& sheet) {
    f.Work12x16->Checked = sheet.item == SmallSheet.item;
    f.Work24x32->Checked = sheet.item == LargeSheet.item;
    f.WorkCustom2->Checked = false;
    f.WorkCustom2->Caption = uiText(WorkCustomCaption);
    unitconv.pixtomach = unitconv.unitspercm * f.cmperpixel;
    unitconv.machtopix = unitconv.cmperunit * f.pixelspercm;
    f.workwidth = unitconv.metric ? sheet.widthcm : sheet.widthin;
    f.workheight = unitconv.metric ? sheet.heightcm : sheet.heightin;
    UpdateWorkPixels();
    FullRepaintOfWorkArea(f);
}

void standardDrill(TForm_Mivelta& f, double diameter) {
    const bool small = diameter == SmallDrill;
    f.BiteDremel181->Checked = small;
    f.DrillDiameter04763cm1->Checked = !small;
    f.DrillCustom1->Checked = false;
    f.DrillCustom1->Caption = uiText(DrillCustomCaption);
    f.drilldiameter = diameter;
    // A custom depth may be too deep for the material with this drill; the standard depth never is.
    HoldCustomDepthToMaterial(f, MaxDepthOtherStandardDrills);
    f.toolwidthpx = ToolPenWidth(f.drilldiameter);
    FullRepaintOfWorkArea(f);
}

// Tap #1 to #18: refused, with every reason that holds, when the standard large drill is too wide
// for its thread or the material is wood; otherwise the tap of new points.
void selectTap(TForm_Mivelta& f, int tap) {
    bool refused = false;
    if (tapNeedsSmallDrill(tap) && std::fabs(f.drilldiameter - LargeDrill) < 0.01) {
        ShowMessage(uiText(DrillTooLargeForTap));
        refocusmain = true;
        refused = true;
    }
    if (designattr.materialcode == 3) {
        ShowMessage(uiText(WoodThreadRefused));
        refocusmain = true;
        refused = true;
    }
    if (refused) {
        return;
    }
    f.tap = tap;
    f.none1->Checked = false;
    for (int k = 0; k < 18; ++k) {
        (f.*TapItems[k])->Checked = k + 1 == tap;
    }
}

} // namespace

// ======== shared with the value box and start-up

std::string CustomDepthValue(double depthcm) {
    return unitconv.metric ? fixed(depthcm, 4, 2) : fixed(CmToInches(depthcm), 5, 3);
}

std::string CustomDepthCaption(double depthcm) {
    return uiText(CustomDepthHead) + CustomDepthValue(depthcm) + (unitconv.metric ? "cm" : "\"");
}

std::string ValueBoxLength(double cm) {
    return fixed(unitconv.metric ? cm : CmToInches(cm), 7, 5);
}

std::string WorkBoxText(double size) {
    return unitconv.metric ? fixed(size, 3, 1) : fixed(size, 5, 3);
}

std::string CustomWorkCaption(int32_t languageindex, const std::string& widthtext,
                              const std::string& heighttext, bool metric) {
    static const char* const prefix[3] = {"Custom : ", "Utilisateur : ", "Trabajo : "};
    const std::string head = prefix[languageindex >= 0 && languageindex <= 2 ? languageindex : 0];
    return metric ? head + widthtext + "cmx" + heighttext + "cm"
                  : head + widthtext + "\"x" + heighttext + "\"";
}

double MaximumDepthOfCut(int32_t materialcode, double drilldiameter, double othermax) {
    switch (materialcode) {
    case 1:
        return 1.4;
    case 2:
    case 5:
        return 1.0;
    case 3: {
        const bool standard = std::fabs(drilldiameter - SmallDrill) <= 0.0001 ||
                              std::fabs(drilldiameter - LargeDrill) <= 0.0001;
        return standard ? 2.54 : 6.0;
    }
    default:
        return othermax;
    }
}

void HoldCustomDepthToMaterial(TForm_Mivelta& f, double othermax) {
    // With the lathe on, the depth of cut field holds the lathe's clearance to material, which no
    // material's deepest cut bounds: it stays as the user set it.
    if (!f.DepthofCut1->Checked || lathemode) {
        return;
    }
    const double cap = MaximumDepthOfCut(designattr.materialcode, f.drilldiameter, othermax);
    if (f.depthofcut > cap) {
        f.depthofcut = cap;
        f.DepthofCut1->Caption = CustomDepthCaption(f.depthofcut);
        ShowMessage(uiText(DepthCapped));
        refocusmain = true;
    }
}

int MaterialSingleCutIndex(int32_t materialcode) {
    switch (materialcode) {
    case 1:
        return 0;
    case 2:
    case 5:
        return 1;
    case 3:
        return 2;
    default:
        return 3;
    }
}

void ChooseSingleCut(TForm_Mivelta& f, double cm) {
    f.depthofsinglecut = cm;
    std::fill(std::begin(f.materialsinglecut), std::end(f.materialsinglecut), cm);
    f.linkedtomaterial[0] = false;
}

void ApplyFinishSettings(TForm_Mivelta& f) {
    f.linkedtomaterial[2] = false;
    f.depthofsinglecutfinish = f.depthofsinglecut;
    // With the lathe on, the finish depth field holds the lathe's number of finishing passes:
    // the user's count and its link stay, and there is no finish depth to give notice of.
    if (lathemode) {
        return;
    }
    f.linkedtomaterial[3] = false;
    f.depthofcutfinish = f.maxfinishdepthfunc();
    if (f.depthofcut > f.depthofcutfinish) {
        f.depthofcutfinish = f.depthofcut;
    }
    if (!f.depthnoticeshown) {
        Application->MessageBox(FinishNotice, FinishNoticeTitle, MB_OK);
        f.depthnoticeshown = true;
    }
}

// ======== work area

void TForm_Mivelta::Work12x16Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Work12x16Click");
    standardSheet(*this, SmallSheet);
}

void TForm_Mivelta::Work24x32Click(TObject*) {
    Work24x32func(this);
}

void TForm_Mivelta::Work24x32func(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::Work24x32func");
    standardSheet(form != nullptr ? *form : *this, LargeSheet);
}

void TForm_Mivelta::WorkCustom2Click(TObject*) {
    TraceScope trace("TForm_Mivelta::WorkCustom2Click");
    stepBackHalfDoneCopy(*this);
    saveTipAndShow(*this, WorkCustomTip);
    askMachineValue(*this, &TForm_Mivelta::workcustomenter);
    TForm_InputParameter* box = Form_InputParameter;
    if (unitconv.metric) {
        box->Open("X(cm):", "Y(cm):", true);
    } else {
        box->Open("X(in):", "Y(in):", true);
    }
    box->Edit_X1->Text = WorkBoxText(workwidth);
    box->Edit_X2->Text = WorkBoxText(workheight);
}

// ======== material, tool and depth

void TForm_Mivelta::MaterialSelect(TObject*) {
    TraceScope trace("TForm_Mivelta::MaterialSelect");
    Form_DesignSelect->Visible = true;
    Form_DesignSelect->BringToFront();
    Enabled = false;
}

void TForm_Mivelta::BiteDremel181Click(TObject*) {
    TraceScope trace("TForm_Mivelta::BiteDremel181Click");
    standardDrill(*this, SmallDrill);
}

void TForm_Mivelta::DrillDiameter04763cm1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::DrillDiameter04763cm1Click");
    standardDrill(*this, LargeDrill);
}

void TForm_Mivelta::DrillCustom1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::DrillCustom1Click");
    stepBackHalfDoneCopy(*this);
    saveTipAndShow(*this, DrillCustomTip);
    askMachineValue(*this, &TForm_Mivelta::drillcustomenter);
    TForm_InputParameter* box = Form_InputParameter;
    box->Open(unitconv.metric ? "Diam.(cm):" : "Diam.(in):", "", false);
    box->Edit_X1->Text = ValueBoxLength(drilldiameter);
}

void TForm_Mivelta::DepthofCut500cm1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::DepthofCut500cm1Click");
    DepthofCut500cm1->Checked = true;
    DepthofCut1->Checked = false;
    DepthofCut1->Caption = uiText(DepthCustomCaption);
    depthofcut = StandardDepth;
    // The depth per pass is the user's choice now, as one typed in the panel: linked, the next
    // APPLY or start would give the material's own back (wood 2.54 cm, a 2 cm cut in one pass).
    // The linked depth of cut is this item's 0.40 cm, so that link stays.
    ChooseSingleCut(*this, StandardDepth);
    ApplyFinishSettings(*this);
}

void TForm_Mivelta::DepthofCut1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::DepthofCut1Click");
    stepBackHalfDoneCopy(*this);
    miveltaattribute.savedtiptext = StaticText4->Caption();
    DepthofCut1->Checked = true;
    DepthofCut500cm1->Checked = false;
    StaticText4->Caption = uiText(DepthCustomTip);
    askMachineValue(*this, &TForm_Mivelta::depthcutenter);
    TForm_InputParameter* box = Form_InputParameter;
    box->Open(unitconv.metric ? "Depth(cm):" : "Depth(in):",
              unitconv.metric ? "Single DOC(cm):" : "Single DOC(in):", true);
    box->Edit_X2->Color = clWhite;
    box->Edit_X1->Text = ValueBoxLength(depthofcut);
    box->Edit_X2->Text =
        ValueBoxLength(materialsinglecut[MaterialSingleCutIndex(designattr.materialcode)]);
}

// ======== thread taps

void TForm_Mivelta::none1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::none1Click");
    tap = 0;
    none1->Checked = true;
    for (TMenuItem* TForm_Mivelta::*item : TapItems) {
        (this->*item)->Checked = false;
    }
}

void TForm_Mivelta::Tap11Click(TObject*) {
    selectTap(*this, 1);
}
void TForm_Mivelta::Tap21Click(TObject*) {
    selectTap(*this, 2);
}
void TForm_Mivelta::Tap31Click(TObject*) {
    selectTap(*this, 3);
}
void TForm_Mivelta::Tap41Click(TObject*) {
    selectTap(*this, 4);
}
void TForm_Mivelta::Tap51Click(TObject*) {
    selectTap(*this, 5);
}
void TForm_Mivelta::Tap61Click(TObject*) {
    selectTap(*this, 6);
}
void TForm_Mivelta::Tap71Click(TObject*) {
    selectTap(*this, 7);
}
void TForm_Mivelta::Tap81Click(TObject*) {
    selectTap(*this, 8);
}
void TForm_Mivelta::Tap91Click(TObject*) {
    selectTap(*this, 9);
}
void TForm_Mivelta::Tap101Click(TObject*) {
    selectTap(*this, 10);
}
void TForm_Mivelta::Tap111Click(TObject*) {
    selectTap(*this, 11);
}
void TForm_Mivelta::Tap121Click(TObject*) {
    selectTap(*this, 12);
}
void TForm_Mivelta::Tap131Click(TObject*) {
    selectTap(*this, 13);
}
void TForm_Mivelta::Tap141Click(TObject*) {
    selectTap(*this, 14);
}
void TForm_Mivelta::Tap151Click(TObject*) {
    selectTap(*this, 15);
}
void TForm_Mivelta::Tap161Click(TObject*) {
    selectTap(*this, 16);
}
void TForm_Mivelta::Tap171Click(TObject*) {
    selectTap(*this, 17);
}
void TForm_Mivelta::Tap181Click(TObject*) {
    selectTap(*this, 18);
}

// ======== smoothing

void TForm_Mivelta::SmoothEdges1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::SmoothEdges1Click");
    const bool on = !SmoothEdges1->Checked;
    SmoothEdges1->Checked = on;
    smoothedges = on;
}
