// APPLY of the configuration panel: the language and the unit switched, then every value control
// of the milling pages read in a fixed order, checked, marked red when refused and white when
// taken, and copied into the main window's settings with the Machine menu's ticks and captions;
// the lathe twins brought in step; the general warning when anything was refused. Every value
// taken stays applied whatever else is refused.
#include "settings/Configuration.h"

#include "app/Mivelta1.h"
#include "app/settingstext.h"
#include "cnc/millgcode.h"
#include "cnc/routwalk.h"
#include "commands/machine.h"
#include "files/cadfile.h"
#include "model/compute.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "render/pens.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace {

// ---- texts (the panel's messages are English in every language)
const char* const InvalidWarning =
    "User input(s) invalid entry or out of range value. The invalid input(s) are shown in red. "
    "The invalid input(s) will not be applied. Please correct the invalid input(s) and click "
    "[APPLY] again.";
const char* const FinishWarning = "The {Finish Depth of Cut} must be greater \nthan the {Depth "
                                  "of Cut Per Pass : Roughing}.";
const char* const WarningTitle = "Warning !";

// ---- UiTextTable slots
constexpr int CustomDrillHead = 432;      // "Drill : Custom "
constexpr int CustomDepthHead = 433;      // "Depth of Cut : Custom "
constexpr int StandardDrillCaption = 464; // "Drill Diameter : Custom"
constexpr int StandardDepthCaption = 465; // the custom depth item while the 0.40 cm one is ticked

// ---- sizes (cm)
constexpr double SmallDrill = 0.3175;
constexpr double LargeDrill = 0.47625;
constexpr double StandardDepth = 0.4;
constexpr double LinkedSingleCut[4] = {0.4, 0.2, 2.54, 6.0}; // plastic, aluminium, wood, other
// A depth per pass below this cuts in steps of a few machine units: the custom depth entry
// refuses it, and so does APPLY.
constexpr double MinSingleCutCm = 0.001;
constexpr double MinSingleCutIn = 0.0004;
constexpr double FinishDepthSlack = 0.001;
constexpr double LargeSheetCm[2] = {58.7, 38.4};
constexpr double LargeSheetIn[2] = {23.125, 15.125};

std::string fixed(double v, int precision, int digits) {
    return FloatToStrF(v, ffFixed, precision, digits);
}

// One run of APPLY over the panel `p` and the main window `f`.
class ApplyRun {
public:
    ApplyRun(TForm_ConfigPanel& p, TForm_Mivelta& f) : p(p), f(f) {}

    void run();

private:
    // ---- reading the edits
    // The edit marked taken (white) or refused (red); a refusal is remembered for the warning.
    void mark(TEdit* edit, bool taken) {
        edit->Color = taken ? clWhite : clRed;
        invalid = invalid || !taken;
    }
    // The number an edit holds as a whole, also kept in `scratch`; nothing (and no mark) for an
    // empty text or one that is no number.
    static std::optional<double> number(const TEdit* edit, double& scratch) {
        double v = 0.0;
        if (edit->Text().empty() || !TryStrToFloat(edit->Text(), v)) {
            return std::nullopt;
        }
        scratch = v;
        return v;
    }
    bool metric() const { return unitconv.metric; }
    double toCm(double v) const { return metric() ? v : v * 2.54; }
    // A length or rate in cm the machine's coordinates can hold.
    static bool inMachineRange(double cm) { return std::fabs(cm) <= MaxCadLengthCm; }
    // A length typed in the current unit, at least `low` in that unit: taken in cm, or nothing
    // (marked red). An edit still showing `shown`, what the panel wrote for the setting's
    // value, gives that value back exactly rather than its rounded text; being the value in
    // force, it is no entry below `low` (0.001 cm shows as 0.00039 in) unless it is negative.
    std::optional<double> length(TEdit* edit, double& scratch, double low, double current,
                                 const std::string& shown, bool convert = true) {
        const std::optional<double> v = number(edit, scratch);
        const double cm = v && convert ? toCm(*v) : v.value_or(0.0);
        const bool inforce = edit->Text() == shown && current >= 0.0;
        const bool taken = v && (*v >= low || inforce) && inMachineRange(cm);
        mark(edit, taken);
        if (!taken) {
            return std::nullopt;
        }
        return edit->Text() == shown ? current : cm;
    }

    // ---- the steps
    void language();
    void unit();
    void workarea();
    void depths();
    void finishdepth();
    void tool();
    void machine();
    void rates();
    void gcodeoptions();
    void tolerances();
    void colours();
    void finish();

    TForm_ConfigPanel& p;
    TForm_Mivelta& f;
    bool invalid = false;
};

void ApplyRun::run() {
    language();
    unit();
    workarea();
    depths();
    finishdepth();
    tool();
    machine();
    rates();
    gcodeoptions();
    tolerances();
    colours();
    finish();
}

// ---- 1 and 2: language and unit

void ApplyRun::language() {
    // Always switched, also to the same language: the text table and the main window's texts
    // are filled again.
    if (p.RadioButton1->Checked()) {
        f.englishfunc(&f);
    } else if (p.RadioButton2->Checked()) {
        f.frenchfunc(&f);
    } else if (p.RadioButton3->Checked()) {
        f.spanishfunc(&f);
    } else {
        f.englishfunc(&f);
    }
}

void ApplyRun::unit() {
    if (p.RadioButton4->Checked()) {
        f.imperialfunc(&f);
    } else if (p.RadioButton5->Checked()) {
        f.metricfunc(&f);
    }
}

// ---- 3: work area

void ApplyRun::workarea() {
    TCheckBox* const boxes[2] = {p.CheckBox6, p.CheckBox7};
    TEdit* const edits[2] = {p.EditWidth, p.EditHeight};
    double* const sizes[2] = {&f.workwidth, &f.workheight};
    double* const scratch[2] = {&f.inputvalue2, &f.inputvalue3};

    // A size whose box and edit still show what the panel wrote stays exactly as it is: the edit
    // shows one decimal, so reading it back would move a sheet of 23.125 in to 23.1.
    bool keep[2];
    bool usedefault[2];
    for (int k = 0; k < 2; ++k) {
        usedefault[k] = boxes[k]->Checked();
        keep[k] = usedefault[k] == f.workdefault[k] &&
                  edits[k]->Text() == p.worksizeshown(usedefault[k], *sizes[k], k == 1);
        f.workdefault[k] = usedefault[k];
    }
    if (keep[0] && keep[1]) {
        for (int k = 0; k < 2; ++k) {
            if (!usedefault[k]) {
                mark(edits[k], true);
            }
        }
        return;
    }
    if (usedefault[0] && usedefault[1]) {
        f.Work24x32func(&f);
        return;
    }

    // Each size: the large sheet's own (what a checked box shows, though the size in force may
    // have come from the Machine menu or a project), kept, or typed (above 0 and within the
    // machine's range, and more than a project records as zero).
    double size[2];
    std::string text[2];
    bool taken = true;
    for (int k = 0; k < 2; ++k) {
        text[k] = edits[k]->Text();
        if (usedefault[k]) {
            size[k] = metric() ? LargeSheetCm[k] : LargeSheetIn[k];
            text[k] = FloatToStr(size[k]);
        } else if (keep[k]) {
            size[k] = *sizes[k];
        } else {
            // A size a project would record as 0.000000 cm would make it one no reader opens.
            const std::optional<double> v = number(edits[k], *scratch[k]);
            const bool ok = v && toCm(*v) > SmallestProjectWorkCm && inMachineRange(toCm(*v));
            if (ok) {
                size[k] = *v;
            } else {
                mark(edits[k], false);
                taken = false;
            }
        }
    }
    if (!taken) {
        return;
    }
    f.inputvalue2 = size[0];
    f.inputvalue3 = size[1];
    compute.worksize();
    f.worksizetickfunc(toCm(size[0]), toCm(size[1]));
    if (f.WorkCustom2->Checked) {
        f.WorkCustom2->Caption = CustomWorkCaption(f.languageindex, text[0], text[1], metric());
    }
    for (int k = 0; k < 2; ++k) {
        if (!usedefault[k]) {
            mark(edits[k], true);
        }
    }
}

// ---- 4 to 6: depth per pass, depth of cut, finishing depth per pass

void ApplyRun::depths() {
    const double lowpass = metric() ? MinSingleCutCm : MinSingleCutIn;

    // The link decides the depths of all four materials: a refused entry leaves it as it was, or
    // the next APPLY or SAVE would make the material's depths one typed depth.
    if (p.CheckBox3->Checked()) {
        f.linkedtomaterial[0] = true;
        f.depthofsinglecut = StandardDepth;
        std::copy(std::begin(LinkedSingleCut), std::end(LinkedSingleCut), f.materialsinglecut);
    } else {
        // Unlinked and untouched, the edit shows the depth in force, which every material has
        // (the Machine menu's depths are the same for all): it stays as it is, to the last bit.
        const bool untouched =
            !f.linkedtomaterial[0] && p.Edit5->Text() == p.lengthtext(f.depthofsinglecut);
        if (const std::optional<double> cm =
                length(p.Edit5, f.inputsinglecut, lowpass, f.depthofsinglecut,
                       p.lengthtext(f.depthofsinglecut))) {
            f.linkedtomaterial[0] = false;
            if (!untouched) {
                // A typed depth is the same for every material.
                f.depthofsinglecut = *cm;
                std::fill(std::begin(f.materialsinglecut), std::end(f.materialsinglecut), *cm);
            }
        }
    }

    f.linkedtomaterial[1] = p.CheckBox2->Checked();
    if (f.linkedtomaterial[1]) {
        // The 0.40 cm item is the depth in force again.
        f.depthofcut = StandardDepth;
        f.DepthofCut500cm1->Checked = true;
        f.DepthofCut1->Checked = false;
        f.DepthofCut1->Caption = miveltaattribute.UiTextTable[StandardDepthCaption];
    } else {
        std::optional<double> cm =
            length(p.Edit4, f.inputdepth, 0.0, f.depthofcut, p.lengthtext(f.depthofcut));
        // On the lathe this is the clearance to material, the depth every pass and every drawn
        // object carries: at a travel depth the lathe export would write each cut as a rapid move
        // along the profile, through the part. The lathe page shows the mark on its twin.
        if (cm && lathemode && LatheDepthClassOf(*cm) != LatheDepthClass::Cutting) {
            mark(p.Edit4, false);
            cm.reset();
        }
        if (lathemode) {
            p.Edit27->Color = p.Edit4->Color();
        }
        if (cm) {
            f.depthofcut = *cm;
            f.DepthofCut1->Checked = true;
            f.DepthofCut500cm1->Checked = false;
            f.DepthofCut1->Caption =
                miveltaattribute.UiTextTable[CustomDepthHead] +
                (metric() ? fixed(*cm, 6, 4) + "cm" : fixed(CmToInches(*cm), 7, 5) + "\"");
        }
    }

    // On the lathe a finishing depth per pass of 0 is no finish cycle, as the revolution page
    // takes it; a milling finish pass needs a depth to step down by.
    const double lowfinishpass = lathemode ? 0.0 : lowpass;
    f.linkedtomaterial[2] = p.CheckBox8->Checked();
    if (f.linkedtomaterial[2]) {
        f.depthofsinglecutfinish = StandardDepth;
    } else if (const std::optional<double> cm =
                   length(p.Edit6, f.inputsinglecut, lowfinishpass, f.depthofsinglecutfinish,
                          p.lengthtext(f.depthofsinglecutfinish))) {
        f.depthofsinglecutfinish = *cm;
    }
}

// ---- 7: finish depth of cut (on the lathe: the number of finish passes)

void ApplyRun::finishdepth() {
    f.linkedtomaterial[3] = p.CheckBox1->Checked();
    if (f.linkedtomaterial[3]) {
        f.depthofcutfinish = StandardDepth;
        return;
    }
    const std::optional<double> value =
        length(p.Edit2, f.inputdepth, 0.0, f.depthofcutfinish,
               p.lengthtext(f.depthofcutfinish, lathemode), !lathemode);
    if (!value) {
        return;
    }
    // A pass count has nothing to compare with the roughing depth per pass.
    if (!lathemode && *value + FinishDepthSlack < f.depthofsinglecut) {
        mark(p.Edit2, false);
        Application->MessageBox(FinishWarning, WarningTitle, MB_OK);
        return;
    }
    f.depthofcutfinish = *value;
}

// ---- 8: tool diameter

void ApplyRun::tool() {
    const auto standard = [this](TMenuItem* item, double diameter) {
        f.BiteDremel181->Checked = item == f.BiteDremel181;
        f.DrillDiameter04763cm1->Checked = item == f.DrillDiameter04763cm1;
        f.DrillCustom1->Checked = false;
        f.DrillCustom1->Caption = miveltaattribute.UiTextTable[StandardDrillCaption];
        f.drilldiameter = diameter;
    };
    if (p.RadioButton7->Checked()) {
        standard(f.BiteDremel181, SmallDrill);
    } else if (p.RadioButton9->Checked()) {
        standard(f.DrillDiameter04763cm1, LargeDrill);
    } else if (p.RadioButton8->Checked()) {
        const std::optional<double> v = number(p.Edit3, f.inputdiameter);
        // Left as the panel wrote it, the tool is the one in force, also where the bounds of the
        // other unit would not take it (0.0025 cm shows as 0.00098425 in).
        const bool inforce = p.Edit3->Text() == p.tooltext(f.drilldiameter);
        const bool taken =
            v && (inforce || (metric() ? *v >= 0.0025 && *v <= 26.0 : *v >= 0.001 && *v <= 10.1));
        mark(p.Edit3, taken);
        if (!taken) {
            return;
        }
        const double cm = inforce ? f.drilldiameter : toCm(*v);
        f.BiteDremel181->Checked = false;
        f.DrillDiameter04763cm1->Checked = false;
        f.DrillCustom1->Checked = true;
        f.drilldiameter = cm;
        f.DrillCustom1->Caption =
            miveltaattribute.UiTextTable[CustomDrillHead] +
            (metric() ? fixed(cm, 6, 8) + "cm" : fixed(CmToInches(cm), 7, 8) + "\"");
    } else {
        return;
    }
    f.toolwidthpx = ToolPenWidth(f.drilldiameter);
}

// ---- 9 to 12: first rout location, clearance, spindle, tool Z origin

void ApplyRun::machine() {
    if (p.RadioButton6->Checked()) {
        p.RadioButton10->Checked = false;
        f.firstroutlocation = 1;
    } else {
        p.RadioButton10->Checked = true;
        f.firstroutlocation = 3;
    }

    // Any number is taken: 0 or less is no clearance.
    const std::optional<double> clearance = number(p.Edit7, f.inputvalue2);
    const bool clearancetaken = clearance && inMachineRange(toCm(*clearance));
    mark(p.Edit7, clearancetaken);
    if (clearancetaken) {
        const double cm =
            p.Edit7->Text() == p.lengthtext(f.clearance) ? f.clearance : toCm(*clearance);
        f.clearance = cm > 0.0 ? cm : 0.0;
    }

    const std::optional<double> rpm = number(p.Edit11, f.inputvalue2);
    const bool rpmtaken = rpm && *rpm >= -MaxSpindleRpm && *rpm <= MaxSpindleRpm;
    mark(p.Edit11, rpmtaken);
    if (rpmtaken) {
        f.spindlerpm = static_cast<int32_t>(std::trunc(*rpm)); // the sign is the direction
    }

    f.zoriginsurface = p.RadioButton21->Checked() ? 0 : 1;
}

// ---- 13: rapid, cutting and down-cut rates

void ApplyRun::rates() {
    const struct {
        TCheckBox* box;
        TEdit* edit;
        double TForm_Mivelta::*rate;
    } rows[] = {
        {p.CheckBox13, p.Edit8, &TForm_Mivelta::rapidrate},
        {p.CheckBox14, p.Edit9, &TForm_Mivelta::cuttingrate},
        {p.CheckBox15, p.Edit10, &TForm_Mivelta::downcutrate},
    };
    for (const auto& r : rows) {
        double& rate = f.*r.rate;
        // The lathe pages hide the down rate: an entry there the user can neither see nor
        // change (a controller preset leaves the applied -1 in it) keeps the rate in force
        // rather than refusing APPLY.
        const bool hidden = lathemode && r.edit == p.Edit10;
        const bool refusedbefore = invalid;
        if (r.box->Checked()) {
            rate = -1.0; // defined in the machine's controller
            continue;
        }
        std::optional<double> cm = length(r.edit, f.inputvalue2, 0.0, rate, p.ratetext(rate));
        // A rate whose feed word would print 0 in inches, whatever the unit of the export.
        if (cm && FeedRateTooSlowForAWord(*cm, CoarsestFeedUnitPerCm)) {
            mark(r.edit, false);
            cm.reset();
        }
        if (cm) {
            rate = *cm;
        } else if (hidden) {
            r.edit->Color = clWhite;
            invalid = refusedbefore;
        }
    }
}

// ---- 14: G-code options

void ApplyRun::gcodeoptions() {
    f.invertxy = p.CheckBox4->Checked() ? 1 : 0;
    f.issuefeedrate = p.CheckBox5->Checked() ? 1 : 0;
    f.issueg61g64 = p.CheckBox12->Checked() ? 1 : 0;
    f.shortgwords = p.RadioButton19->Checked() ? 1 : 0;
    f.issuelinenumbers = p.CheckBox9->Checked();
    f.feedsameline = p.CheckBox10->Checked();
    f.peckdrilling = p.CheckBox11->Checked();
}

// ---- 15 to 20: tolerances; a value out of its range is replaced, and the edit shows it

void ApplyRun::tolerances() {
    double& scratch = f.inputvalue2;

    std::optional<double> v = number(p.Edit12, scratch);
    mark(p.Edit12, v && *v >= 0.0);
    if (v && *v >= 0.0) {
        f.ellipsedelta = *v < 0.1 ? 0.1 : *v;
        if (*v < 0.1) {
            p.Edit12->Text = "0.1";
        }
    }

    // The panel shows the parabola step with two digits: the text it wrote keeps the step.
    if (p.Edit17->Text() == p.parabolasteptext(f.parabolastep)) {
        mark(p.Edit17, true);
    } else {
        v = number(p.Edit17, scratch);
        const bool taken = v && (metric() ? *v >= 0.01 && *v <= 1.0 : *v >= 0.004 && *v <= 0.4);
        mark(p.Edit17, taken);
        if (taken) {
            const int32_t step = RoundHalfAway(toCm(*v) * unitconv.unitspercm);
            f.parabolastep = step < 10 ? 10 : step;
        }
    }

    const std::pair<TEdit*, double TForm_Mivelta::*> widths[] = {
        {p.Edit14, &TForm_Mivelta::tracewidthcanvas},
        {p.Edit15, &TForm_Mivelta::tracewidthprint},
    };
    for (const auto& [edit, setting] : widths) {
        v = number(edit, scratch);
        mark(edit, v.has_value());
        if (v) {
            const bool within = *v >= 0.5 && *v <= 1.5;
            f.*setting = within ? *v : 1.0;
            if (!within) {
                edit->Text = "1.0";
            }
        }
    }

    v = number(p.Edit16, scratch);
    mark(p.Edit16, v.has_value());
    if (v) {
        const double whole = std::trunc(*v);
        const bool within = whole >= 2.0 && whole <= 20.0;
        f.arrowlength = within ? static_cast<int32_t>(whole) : 8;
        if (!within) {
            p.Edit16->Text = "8";
        }
    }

    // A wheel increment between 0 and 1 would be 0: no scrolling at all. It is 1.
    v = number(p.Edit13, scratch);
    mark(p.Edit13, v && *v > 0.0);
    if (v && *v > 0.0) {
        const double whole = std::trunc(*v);
        if (whole > 100.0) {
            f.wheelincrement = 100;
            p.Edit13->Text = "100";
        } else if (whole < 1.0) {
            f.wheelincrement = 1;
            p.Edit13->Text = "1";
        } else {
            f.wheelincrement = static_cast<int32_t>(whole);
        }
    }
}

// ---- 21 to 24: colours and the file name on the printed page; the first checked button wins

void ApplyRun::colours() {
    for (const TForm_ConfigPanel::ColourGroup& group : p.colourgroups()) {
        int32_t code = 0;
        for (size_t i = 0; i < group.buttons.size(); ++i) {
            if (group.buttons[i]->Checked()) {
                code = static_cast<int32_t>(i);
                break;
            }
        }
        f.*group.setting = code;
    }
    f.printfilename = p.RadioButton31->Checked() || !p.RadioButton32->Checked();
}

// ---- 25 to 27: lathe twins, the warning and the status texts

void ApplyRun::finish() {
    if (lathemode) {
        p.millingeditstolathe(false);
    }
    p.setcncmilltolathemillfunc();
    if (invalid) {
        Application->MessageBox(InvalidWarning, WarningTitle, MB_OK);
    } else {
        p.applysettingtext(true);
    }
    p.savesettingtext(false);
}

} // namespace

void TForm_ConfigPanel::ApplyClickEvent(TObject*) {
    TraceScope trace("TForm_ConfigPanel::ApplyClickEvent");
    ApplyRun(*this, *Form_Mivelta).run();
}
