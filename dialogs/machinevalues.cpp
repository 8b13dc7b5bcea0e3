// The value input box's three custom machine values: the work area, the tool diameter, and the
// depth of cut with the depth of single cut. Continue checks the entry against its range in the
// unit shown, stores it in cm, writes the Machine menu's caption of the custom value and gives
// the status line its saved tip back; cancel only gives the tip back (and rewrites the depth
// caption). A text that is no number is an invalid entry of its mode.
#include "dialogs/Input_parameter.h"

#include "app/Mivelta1.h"
#include "cnc/routwalk.h"
#include "commands/machine.h"
#include "model/compute.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "render/pens.h"
#include "settings/C_select.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

#include <string>

namespace {

// ---- messages (text table slots; each title is the next slot)
constexpr int WorkRefused = 175;
constexpr int DiameterRefused = 238;
constexpr int DepthRefused = 240;
constexpr int CustomDrillHead = 432; // "Drill : Custom "

// ---- accepted ranges, inclusive
constexpr double MinWorkCm = 1.0;
constexpr double MaxWorkCm = 10000.0;
constexpr double MinWorkIn = 0.4;
constexpr double MaxWorkIn = 4000.0;
constexpr double MinDiameterCm = 0.0025;
constexpr double MaxDiameterCm = 26.0;
constexpr double MinDiameterIn = 0.001;
constexpr double MaxDiameterIn = 10.1;
constexpr double MinSingleCutCm = 0.001;
constexpr double MinSingleCutIn = 0.0004;
// The deepest typed cut for a material beyond plastic, aluminium and wood.
constexpr double MaxDepthOtherTyped = 100.0;
constexpr double CmPerInch = 2.54;

TForm_Mivelta& mainWindow() {
    return *Form_Mivelta;
}

void restoreSavedTip() {
    mainWindow().StaticText4->Caption = miveltaattribute.savedtiptext;
}

bool within(double v, double low, double high) {
    return v >= low && v <= high;
}

double toCm(double v) {
    return unitconv.metric ? v : v * CmPerInch;
}

double shownLength(double cm) {
    return unitconv.metric ? cm : CmToInches(cm);
}

} // namespace

// ======== Continue

void TForm_InputParameter::ContinueCustomWorkArea() {
    TForm_Mivelta& m = mainWindow();
    const Entry width = ReadEntry(Edit_X1, widthtext, m.inputvalue2);
    Entry height = Entry::Empty;
    if (width != Entry::Empty) {
        height = ReadEntry(Edit_X2, heighttext, m.inputvalue3);
    } else {
        heighttext = Edit_X2->Text();
    }
    // A size the box still shows as the opener wrote it stays exactly as it is: the box rounds
    // it (to whole centimetres from 100 cm on).
    if (width == Entry::Number && widthtext == WorkBoxText(m.workwidth)) {
        m.inputvalue2 = m.workwidth;
    }
    if (height == Entry::Number && heighttext == WorkBoxText(m.workheight)) {
        m.inputvalue3 = m.workheight;
    }
    const double low = unitconv.metric ? MinWorkCm : MinWorkIn;
    const double high = unitconv.metric ? MaxWorkCm : MaxWorkIn;
    const bool valid = width == Entry::Number && height == Entry::Number &&
                       within(m.inputvalue2, low, high) && within(m.inputvalue3, low, high);
    if (valid) {
        // The sizes as typed, not reformatted.
        m.WorkCustom2->Caption =
            CustomWorkCaption(m.languageindex, widthtext, heighttext, unitconv.metric);
        compute.worksize();
        m.Work12x16->Checked = false;
        m.Work24x32->Checked = false;
        m.WorkCustom2->Checked = true;
    } else {
        Beep();
        RefuseEntry(WorkRefused, WorkRefused + 1);
    }
    Edit_X2->Enabled = false;
    Edit_X2->Color = clInactiveCaption;
    restoreSavedTip();
    m.workcustomenter = false;
}

void TForm_InputParameter::ContinueCustomToolDiameter() {
    TForm_Mivelta& m = mainWindow();
    const bool number = ReadEntry(Edit_X1, diametertext, m.inputdiameter) == Entry::Number;
    const double d = m.inputdiameter;
    // A tool the box still shows as the opener wrote it stays exactly the tool in force: the box
    // rounds it to five decimals, and 0.0025 cm shows as 0.00098 in, below the inch bound.
    const bool untouched = number && diametertext == ValueBoxLength(m.drilldiameter);
    const bool valid =
        number && (untouched || (unitconv.metric ? within(d, MinDiameterCm, MaxDiameterCm)
                                                 : within(d, MinDiameterIn, MaxDiameterIn)));
    if (valid && !untouched) {
        m.drilldiameter = toCm(d);
    }
    // The caption shows the tool in force: the new one, or the old one after a refusal.
    diametertext =
        FloatToStrF(unitconv.metric ? m.drilldiameter : CmToInches(m.drilldiameter), ffFixed, 5, 4);
    m.DrillCustom1->Caption = miveltaattribute.UiTextTable[CustomDrillHead] + diametertext +
                              (unitconv.metric ? "cm" : "\"");
    if (valid) {
        m.toolwidthpx = ToolPenWidth(m.drilldiameter);
        m.BiteDremel181->Checked = false;
        m.DrillDiameter04763cm1->Checked = false;
        m.DrillCustom1->Checked = true;
    } else {
        Beep();
        RefuseEntry(DiameterRefused, DiameterRefused + 1);
    }
    restoreSavedTip();
    m.drillcustomenter = false;
}

void TForm_InputParameter::ContinueCustomDepthOfCut() {
    TForm_Mivelta& m = mainWindow();
    const Entry depth = ReadEntry(Edit_X1, depthtext, m.inputdepth);
    // A depth the box still shows as the opener wrote it stays exactly as it is: the box rounds
    // it to five decimals in the unit shown, and 100 cm shows as 39.37008 in, above the maximum.
    const double shownsingle = m.materialsinglecut[MaterialSingleCutIndex(designattr.materialcode)];
    const bool depthuntouched = depth == Entry::Number && depthtext == ValueBoxLength(m.depthofcut);
    if (depthuntouched) {
        m.inputdepth = shownLength(m.depthofcut);
    }
    const double maxcm =
        MaximumDepthOfCut(designattr.materialcode, m.drilldiameter, MaxDepthOtherTyped);
    const double max = unitconv.metric ? maxcm : CmToInches(maxcm);
    const bool inrange = depth == Entry::Number && within(m.inputdepth, 0.0, max);
    const double depthcm = depthuntouched ? m.depthofcut : toCm(m.inputdepth);
    // On the lathe the depth of cut is the clearance to material every drawn object and pass
    // carries: at a travel depth the lathe export would write each cut as a rapid move through
    // the part. Such a depth is refused and the one in force stays.
    const bool travel = lathemode && depth == Entry::Number &&
                        LatheDepthClassOf(depthcm) != LatheDepthClass::Cutting;
    const bool depthvalid = inrange && !travel;
    // A depth above the maximum is still stored, as the maximum; the entry stays refused.
    if (depthvalid) {
        m.depthofcut = depthcm;
        m.linkedtomaterial[1] = false;
    } else if (depth == Entry::Number && m.inputdepth >= 0.0 && !travel) {
        m.depthofcut = maxcm;
        m.linkedtomaterial[1] = false;
    }
    depthtext = CustomDepthValue(m.depthofcut);
    m.DepthofCut1->Caption = CustomDepthCaption(m.depthofcut);

    bool singlevalid = false;
    bool singleuntouched = false;
    if (depthvalid) {
        const Entry single = ReadEntry(Edit_X2, singlecuttext, m.inputsinglecut);
        singleuntouched = single == Entry::Number && singlecuttext == ValueBoxLength(shownsingle);
        if (singleuntouched) {
            m.inputsinglecut = shownLength(shownsingle);
        }
        // Untouched, it is the depth in force: 0.001 cm shows as 0.00039 in, below the least
        // depth an inch entry must reach.
        const double low = singleuntouched   ? 0.0
                           : unitconv.metric ? MinSingleCutCm
                                             : MinSingleCutIn;
        singlevalid = single == Entry::Number && within(m.inputsinglecut, low, max);
    } else {
        singlecuttext = Edit_X2->Text();
    }
    if (singlevalid) {
        ChooseSingleCut(m, singleuntouched ? shownsingle : toCm(m.inputsinglecut));
        ApplyFinishSettings(m);
    } else {
        RefuseEntry(DepthRefused, DepthRefused + 1);
    }
    restoreSavedTip();
    m.depthcutenter = false;
}

// ======== cancel

void TForm_InputParameter::CancelCustomWorkArea() {
    restoreSavedTip();
    mainWindow().workcustomenter = false;
}

void TForm_InputParameter::CancelCustomToolDiameter() {
    restoreSavedTip();
    mainWindow().drillcustomenter = false;
}

void TForm_InputParameter::CancelCustomDepthOfCut() {
    TForm_Mivelta& m = mainWindow();
    depthtext = CustomDepthValue(m.depthofcut);
    m.DepthofCut1->Caption = CustomDepthCaption(m.depthofcut);
    restoreSavedTip();
    m.depthcutenter = false;
}
