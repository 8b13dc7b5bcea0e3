// The configuration panel's behaviour between filling and APPLY: the twelve toggles that switch
// an edit between a fixed and a typed value, the 47 change handlers that mark the settings
// pending, the lathe pages kept in step with the milling pages in both directions (with the tool
// rule and the straight tool), and the unit and language buttons. The toggles and the change
// handlers are rows of two tables; every row runs only while the panel is shown, since the main
// window fills the panel hidden and filling fires them.
#include "settings/Configuration.h"

#include "app/Mivelta1.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "vcl/dialogs.h"
#include "vcl/sysutils.h"

namespace {

// Below this diameter (cm) a custom tool is the lathe's straight tool.
constexpr double StraightToolLimit = 0.050001;
constexpr double StraightToolDiameter = 0.05;

std::string fixed(double v, int precision, int digits) {
    return FloatToStrF(v, ffFixed, precision, digits);
}

// Gives `to` what `from` shows: a box's or button's checked state; an edit's text, and with
// `full` its colour and enabled state too (in that order).
void copytwin(TWinControl* to, const TWinControl* from, bool full) {
    if (auto* box = dynamic_cast<TCheckBox*>(to)) {
        box->Checked = static_cast<const TCheckBox*>(from)->Checked();
    } else if (auto* button = dynamic_cast<TRadioButton*>(to)) {
        button->Checked = static_cast<const TRadioButton*>(from)->Checked();
    } else if (auto* edit = dynamic_cast<TEdit*>(to)) {
        edit->Text = from->Text();
        if (full) {
            edit->Color = from->Color();
            edit->Enabled = from->Enabled();
        }
    }
}

} // namespace

// ======== what the value edits show

bool TForm_ConfigPanel::panelmetric() const {
    return RadioButton5->Checked();
}

std::string TForm_ConfigPanel::worksizetext(double size) const {
    // The work size is held in the program's unit, which may differ from the panel's.
    double shown = size;
    if (unitconv.metric && !panelmetric()) {
        shown = CmToInches(size);
    } else if (unitconv.imperial && panelmetric()) {
        shown = size * 2.54;
    }
    return fixed(shown, 5, 1);
}

std::string TForm_ConfigPanel::lengthtext(double cm, bool passes) const {
    return panelmetric() || passes ? fixed(cm, 6, 4) : fixed(CmToInches(cm), 7, 5);
}

std::string TForm_ConfigPanel::tooltext(double cm) const {
    return panelmetric() ? fixed(cm, 6, 8) : fixed(CmToInches(cm), 7, 8);
}

std::string TForm_ConfigPanel::ratetext(double cmpermin) const {
    return fixed(panelmetric() ? cmpermin : CmToInches(cmpermin), 5, 3);
}

std::string TForm_ConfigPanel::parabolasteptext(int32_t step) const {
    const double cm = step / unitconv.unitspercm;
    return fixed(panelmetric() ? cm : CmToInches(cm), 2, 4);
}

std::string TForm_ConfigPanel::worksizeshown(bool usedefault, double size, bool height) const {
    if (usedefault) {
        // The large standard sheet, rounded to one decimal in either unit.
        return panelmetric() ? (height ? "38.4" : "58.7") : (height ? "15.1" : "23.1");
    }
    return worksizetext(size);
}

void TForm_ConfigPanel::fixedit(TEdit* edit, const std::string& text) {
    edit->Text = text;
    edit->Enabled = false;
    edit->Color = clInactiveCaption;
}

void TForm_ConfigPanel::freeedit(TEdit* edit, const std::string& text) {
    edit->Text = text;
    edit->Enabled = true;
    edit->Color = clWhite;
}

void TForm_ConfigPanel::worksizestep(TEdit* edit, bool usedefault, double size, bool height) {
    if (usedefault) {
        fixedit(edit, worksizeshown(true, size, height));
    } else {
        freeedit(edit, worksizeshown(false, size, height));
    }
}

void TForm_ConfigPanel::depthstep(TEdit* edit, bool linked, double cm, bool passes) {
    if (linked) {
        fixedit(edit, panelmetric() ? "0.4" : "0.157");
    } else {
        freeedit(edit, lengthtext(cm, passes));
    }
}

void TForm_ConfigPanel::ratestep(TEdit* edit, bool controller, double cmpermin) {
    if (controller) {
        fixedit(edit, "");
    } else {
        freeedit(edit, ratetext(cmpermin));
    }
}

// ======== the tables

std::vector<TForm_ConfigPanel::Handler> TForm_ConfigPanel::togglehandlers() {
    // The settings are read when a toggle runs.
    const auto f = [] { return Form_Mivelta; };
    return {
        {"TForm_ConfigPanel::WidthClickEvent",
         {CheckBox6, CheckBox16},
         [=] { worktoggle(CheckBox6, EditWidth, CheckBox16, Edit1, false); }},
        {"TForm_ConfigPanel::HeightClickEvent",
         {CheckBox7, CheckBox17},
         [=] { worktoggle(CheckBox7, EditHeight, CheckBox17, Edit18, true); }},
        {"TForm_ConfigPanel::RoughCutPerPassClickEvent",
         {CheckBox3, CheckBox20},
         [=] { linktoggle(CheckBox3, Edit5, CheckBox20, Edit21, f()->depthofsinglecut, false); }},
        {"TForm_ConfigPanel::RoughCutClickEvent",
         {CheckBox2},
         [=] { linktoggle(CheckBox2, Edit4, nullptr, nullptr, f()->depthofcut, false); }},
        {"TForm_ConfigPanel::FinishCutPerPassClickEvent",
         {CheckBox8, CheckBox21},
         [=] {
             linktoggle(CheckBox8, Edit6, CheckBox21, Edit22, f()->depthofsinglecutfinish, false);
         }},
        // With lathemode the finish depth is the number of finish passes: never converted.
        {"TForm_ConfigPanel::FinishCutClickEvent",
         {CheckBox1},
         [=] { linktoggle(CheckBox1, Edit2, nullptr, nullptr, f()->depthofcutfinish, lathemode); }},
        {"TForm_ConfigPanel::Drill125ClickEvent",
         {RadioButton7, RadioButton57},
         [=] { standardtooltoggle(RadioButton7, RadioButton57); }},
        {"TForm_ConfigPanel::Drill1875ClickEvent",
         {RadioButton9, RadioButton58},
         [=] { standardtooltoggle(RadioButton9, RadioButton58); }},
        {"TForm_ConfigPanel::DrillCustomClickEvent",
         {RadioButton8, RadioButton59},
         [=] { customtooltoggle(); }},
        {"TForm_ConfigPanel::RapidRateClickEvent",
         {CheckBox13, CheckBox18},
         [=] { ratetoggle(CheckBox13, Edit8, Edit24, &TForm_Mivelta::rapidrate); }},
        {"TForm_ConfigPanel::CutRateClickEvent",
         {CheckBox14, CheckBox19},
         [=] { ratetoggle(CheckBox14, Edit9, Edit25, &TForm_Mivelta::cuttingrate); }},
        {"TForm_ConfigPanel::DownRateClickEvent",
         {CheckBox15, CheckBox22},
         [=] { ratetoggle(CheckBox15, Edit10, Edit26, &TForm_Mivelta::downcutrate); }},
    };
}

std::vector<TForm_ConfigPanel::Handler> TForm_ConfigPanel::changehandlers() {
    const auto assign = [this] { assigncnclathetomillfunc(); };
    // The twin's text into the milling edit.
    const auto text = [](TEdit* milling, TEdit* lathe) {
        return [=] { milling->Text = lathe->Text(); };
    };
    // The lathe page gives these edits other meanings (finish passes, clearance to material):
    // a typed value there is no longer the material's.
    const auto unlinked = [](TEdit* milling, TEdit* lathe, TCheckBox* link) {
        return [=] {
            copytwin(milling, lathe, true);
            link->Checked = false;
        };
    };
    constexpr bool U = true; // V+U: silent while a unit button rewrites the values
    std::vector<Handler> rows = {
        {"TForm_ConfigPanel::EditWidthOnChangeEvent",
         {EditWidth, Edit1},
         text(EditWidth, Edit1),
         U},
        {"TForm_ConfigPanel::EditHeightOnChangeEvent",
         {EditHeight, Edit18},
         text(EditHeight, Edit18),
         U},
        {"TForm_ConfigPanel::Edit2OnChangeEvent",
         {Edit2, Edit28},
         unlinked(Edit2, Edit28, CheckBox1),
         U},
        {"TForm_ConfigPanel::Edit4OnChangeEvent",
         {Edit4, Edit27},
         unlinked(Edit4, Edit27, CheckBox2),
         U},
        {"TForm_ConfigPanel::Edit5OnChangeEvent", {Edit5, Edit21}, text(Edit5, Edit21), U},
        {"TForm_ConfigPanel::Edit6OnChangeEvent", {Edit6, Edit22}, text(Edit6, Edit22), U},
        // The straight tool keeps its own diameter in Edit3 while Edit23 stays empty.
        {"TForm_ConfigPanel::Edit3OnChangeEvent",
         {Edit3, Edit23},
         [this] {
             if (!RadioButton64->Checked()) {
                 Edit3->Text = Edit23->Text();
             }
         },
         U},
        {"TForm_ConfigPanel::FirstRoutLocOnClickEvent", {RadioButton6, RadioButton60}, assign},
        {"TForm_ConfigPanel::RCRoutLocOnClickEvent", {RadioButton10, RadioButton61}, assign},
        {"TForm_ConfigPanel::HeightOnChangeEvent", {Edit7, Edit19}, assign, U},
        {"TForm_ConfigPanel::Edit11OnChangeEvent", {Edit11, Edit20}, assign},
        {"TForm_ConfigPanel::RadioButton21OnClickEvent", {RadioButton21, RadioButton62}, assign},
        {"TForm_ConfigPanel::RadioButton22OnClickEvent", {RadioButton22, RadioButton63}, assign},
        {"TForm_ConfigPanel::Edit8OnChangeEvent", {Edit8, Edit24}, assign, U},
        {"TForm_ConfigPanel::Edit9OnChangeEvent", {Edit9, Edit25}, assign, U},
        {"TForm_ConfigPanel::Edit10OnChangeEvent", {Edit10, Edit26}, assign, U},
    };
    // The values without a twin: they only mark the settings pending.
    const std::pair<const char*, TWinControl*> plain[] = {
        {"TForm_ConfigPanel::CheckBox4OnClickEvent", CheckBox4},
        {"TForm_ConfigPanel::CheckBox5OnClickEvent", CheckBox5},
        {"TForm_ConfigPanel::CheckBox12OnClickEvent", CheckBox12},
        {"TForm_ConfigPanel::RadioButton19OnClickEvent", RadioButton19},
        {"TForm_ConfigPanel::RadioButton20OnClickEvent", RadioButton20},
        {"TForm_ConfigPanel::CheckBox9OnClickEvent", CheckBox9},
        {"TForm_ConfigPanel::CheckBox10OnClickEvent", CheckBox10},
        {"TForm_ConfigPanel::CheckBox11OnClickEvent", CheckBox11},
        {"TForm_ConfigPanel::Edit12OnChangeEvent", Edit12},
        {"TForm_ConfigPanel::Edit17OnChangeEvent", Edit17},
        {"TForm_ConfigPanel::Edit14OnChangeEvent", Edit14},
        {"TForm_ConfigPanel::Edit15OnChangeEvent", Edit15},
        {"TForm_ConfigPanel::Edit16OnChangeEvent", Edit16},
        {"TForm_ConfigPanel::Edit13OnChangeEvent", Edit13},
        {"TForm_ConfigPanel::RadioButtton33OnClickEvent", RadioButton33},
        {"TForm_ConfigPanel::RadioButton34OnClickEvent", RadioButton34},
        {"TForm_ConfigPanel::RadioButton36OnClickEvent", RadioButton36},
        {"TForm_ConfigPanel::RadioButton35OnClickEvent", RadioButton35},
        {"TForm_ConfigPanel::RadioButton37OnClickEvent", RadioButton37},
        {"TForm_ConfigPanel::RadioButton38OnClickEvent", RadioButton38},
        {"TForm_ConfigPanel::RadioButton39OnClickEvent", RadioButton39},
        {"TForm_ConfigPanel::RadioButton40OnClickEvent", RadioButton40},
        {"TForm_ConfigPanel::RadioButton42OnClickEvent", RadioButton42},
        {"TForm_ConfigPanel::RadioButton41OnClickEvent", RadioButton41},
        {"TForm_ConfigPanel::RadioButton26OnClickEvent", RadioButton26},
        {"TForm_ConfigPanel::RadioButton27OnClickEvent", RadioButton27},
        {"TForm_ConfigPanel::RadioButton29OnClickEvent", RadioButton29},
        {"TForm_ConfigPanel::RadioButton28OnClickEvent", RadioButton28},
        {"TForm_ConfigPanel::RadioButton30OnClickEvent", RadioButton30},
        {"TForm_ConfigPanel::RadioButton31OnClickEvent", RadioButton31},
        {"TForm_ConfigPanel::RadioButton32OnClickEvent", RadioButton32},
    };
    for (const auto& [name, control] : plain) {
        rows.push_back({name, {control}, nullptr});
    }
    return rows;
}

void TForm_ConfigPanel::bindhandlers() {
    handlers_ = togglehandlers();
    const size_t toggles = handlers_.size();
    for (Handler& h : changehandlers()) {
        handlers_.push_back(std::move(h));
    }
    for (size_t i = 0; i < handlers_.size(); ++i) {
        const bool toggle = i < toggles;
        for (TWinControl* control : handlers_[i].controls) {
            TNotifyEvent run = [this, i, toggle](TObject*) {
                toggle ? togglefunc(handlers_[i]) : changefunc(handlers_[i]);
            };
            if (auto* edit = dynamic_cast<TEdit*>(control)) {
                edit->OnChange = std::move(run);
            } else {
                control->OnClick = std::move(run);
            }
        }
    }
}

// ======== toggles

void TForm_ConfigPanel::togglefunc(const Handler& h) {
    TraceScope trace(h.name);
    if (!Visible) {
        return;
    }
    h.work();
    clearquicksetting();
    applysettingtext(false);
}

bool TForm_ConfigPanel::copyfromlathe() const {
    return lathemode && !unitswitching;
}

// The milling step, then (with lathemode, where the lathe page is the one the user sees) the
// same for the twin, whose box and edit the milling ones then take.
void TForm_ConfigPanel::worktoggle(TCheckBox* box, TEdit* edit, TCheckBox* twinbox, TEdit* twinedit,
                                   bool height) {
    const double size = height ? Form_Mivelta->workheight : Form_Mivelta->workwidth;
    worksizestep(edit, box->Checked, size, height);
    if (copyfromlathe()) {
        worksizestep(twinedit, twinbox->Checked, size, height);
        box->Checked = twinbox->Checked();
        copytwin(edit, twinedit, true);
    }
}

void TForm_ConfigPanel::linktoggle(TCheckBox* box, TEdit* edit, TCheckBox* twinbox, TEdit* twinedit,
                                   double cm, bool passes) {
    depthstep(edit, box->Checked, cm, passes);
    if (twinbox != nullptr && copyfromlathe()) {
        depthstep(twinedit, twinbox->Checked, cm, passes);
        box->Checked = twinbox->Checked();
        copytwin(edit, twinedit, true);
    }
}

void TForm_ConfigPanel::standardtooltoggle(TRadioButton* button, TRadioButton* twin) {
    button->Checked = true;
    fixedit(Edit3, "");
    if (lathemode) {
        twin->Checked = true;
        fixedit(Edit23, "");
        button->Checked = twin->Checked();
        fixedit(Edit3, "");
    }
}

void TForm_ConfigPanel::customtooltoggle() {
    // The applied diameter in the panel's unit, so that APPLY takes the same diameter back.
    const std::string text = tooltext(Form_Mivelta->drilldiameter);
    RadioButton8->Checked = true;
    freeedit(Edit3, text);
    if (lathemode && !RadioButton64->Checked()) {
        RadioButton59->Checked = true;
        freeedit(Edit23, text);
        RadioButton8->Checked = RadioButton59->Checked();
        freeedit(Edit3, Edit23->Text());
    }
}

void TForm_ConfigPanel::ratetoggle(TCheckBox* box, TEdit* edit, TEdit* twin,
                                   double TForm_Mivelta::*rate) {
    assigncnclathetomillfunc();
    // Unchecked, the edit shows the applied rate, -1 included, until a rate is typed. With
    // lathemode the edit's change handler copies the lathe twin back, so the twin takes it first.
    if (copyfromlathe()) {
        ratestep(twin, box->Checked, Form_Mivelta->*rate);
    }
    ratestep(edit, box->Checked, Form_Mivelta->*rate);
    setcncmilltolathemillfunc();
}

// ======== change handlers

void TForm_ConfigPanel::changefunc(const Handler& h) {
    TraceScope trace(h.name);
    if (!Visible || (h.unitguard && unitswitching)) {
        return;
    }
    if (lathemode && h.work) {
        h.work();
    }
    clearquicksetting();
    applysettingtext(false);
}

// ======== twins

namespace {

// The pairs of the milling and lathe pages in the order they are brought in step; the edits of
// rows 9 and 10 travel as text only from the milling page.
struct TwinRow {
    TWinControl* milling;
    TWinControl* lathe;
    bool textonly;
};

std::vector<TwinRow> twinrows(const TForm_ConfigPanel& p) {
    return {
        {p.CheckBox6, p.CheckBox16, false},
        {p.EditWidth, p.Edit1, false},
        {p.CheckBox7, p.CheckBox17, false},
        {p.EditHeight, p.Edit18, false},
        {p.CheckBox3, p.CheckBox20, false},
        {p.Edit5, p.Edit21, false},
        {p.CheckBox8, p.CheckBox21, false},
        {p.Edit6, p.Edit22, false},
        {p.Edit2, p.Edit28, true},
        {p.Edit4, p.Edit27, true},
        {p.RadioButton6, p.RadioButton60, false},
        {p.RadioButton10, p.RadioButton61, false},
        {p.Edit7, p.Edit19, false},
        {p.Edit11, p.Edit20, false},
        {p.RadioButton21, p.RadioButton62, false},
        {p.RadioButton22, p.RadioButton63, false},
        {p.CheckBox13, p.CheckBox18, false},
        {p.Edit8, p.Edit24, false},
        {p.CheckBox14, p.CheckBox19, false},
        {p.Edit9, p.Edit25, false},
        {p.CheckBox15, p.CheckBox22, false},
        {p.Edit10, p.Edit26, false},
        {p.RadioButton7, p.RadioButton57, false},
        {p.RadioButton9, p.RadioButton58, false},
    };
}

// Rows 11 to 22: first rout location, clearance, spindle, tool origin and the three rates.
constexpr size_t MachineRowsBegin = 10;
constexpr size_t MachineRowsEnd = 22;

} // namespace

void TForm_ConfigPanel::assigncnclathetomillfunc() {
    TraceScope trace("TForm_ConfigPanel::assigncnclathetomillfunc");
    if (!copyfromlathe()) {
        return;
    }
    const std::vector<TwinRow> rows = twinrows(*this);
    for (size_t i = MachineRowsBegin; i < MachineRowsEnd; ++i) {
        copytwin(rows[i].milling, rows[i].lathe, false);
    }
}

void TForm_ConfigPanel::setcncmilltolathemillfunc() {
    TraceScope trace("TForm_ConfigPanel::setcncmilltolathemillfunc");
    if (!lathemode) {
        return;
    }
    for (const TwinRow& row : twinrows(*this)) {
        copytwin(row.lathe, row.milling, !row.textonly);
    }
    // The tool rule: a custom diameter below the straight-tool limit is the straight tool. A
    // standard size leaves Edit3 empty; a text that is no number leaves the lathe group as it is.
    // A custom entry APPLY refused (red) is no diameter: it stays under "Custom" where it was
    // typed, red like its milling twin, rather than showing as a straight tool nobody applied.
    if (!Edit3->Text().empty() && Edit3->Color() == clRed && RadioButton59->Checked()) {
        copytwin(Edit23, Edit3, true);
        return;
    }
    double typed = 0.0;
    if (Edit3->Text().empty() || !TryStrToFloat(Edit3->Text(), typed)) {
        return;
    }
    Form_Mivelta->inputdiameter = typed;
    const double cm = panelmetric() ? typed : typed * 2.54;
    if (cm >= StraightToolLimit) {
        RadioButton59->Checked = true;
        copytwin(Edit23, Edit3, true);
    } else {
        // Only shown: Edit3 keeps its diameter rather than taking the straight tool's.
        toolrulerunning = true;
        RadioButton64->Checked = true;
        toolrulerunning = false;
        fixedit(Edit23, "");
    }
}

void TForm_ConfigPanel::millingeditstolathe(bool tool) {
    const std::pair<TEdit*, TEdit*> pairs[] = {
        {Edit1, EditWidth}, {Edit18, EditHeight}, {Edit21, Edit5}, {Edit22, Edit6}};
    for (const auto& [lathe, milling] : pairs) {
        copytwin(lathe, milling, true);
    }
    if (tool) {
        copytwin(Edit23, Edit3, true);
    }
}

void TForm_ConfigPanel::StraightToolOnClickEvent(TObject*) {
    TraceScope trace("TForm_ConfigPanel::StraightToolOnClickEvent");
    if (!Visible || toolrulerunning) {
        return;
    }
    if (lathemode) {
        RadioButton64->Checked = true;
        fixedit(Edit23, "");
        // A newly chosen custom button first shows the applied diameter, then the straight one.
        RadioButton8->Checked = true;
        Edit3->Text = panelmetric() ? "0.05" : fixed(StraightToolDiameter / 2.54, 7, 8);
    }
    clearquicksetting();
    applysettingtext(false);
}

// ======== unit and language buttons

void TForm_ConfigPanel::unitbuttonfunc(bool metric) {
    if (!Visible) {
        return;
    }
    unitswitching = true;
    if (metric) {
        MetricRBClickfunc();
    } else {
        ImperialRBClickfunc();
    }
    // The applied settings again, in the chosen unit: values typed but not applied are replaced.
    Form_Mivelta->configdispvalunitchangefunc(Form_Mivelta);
    if (lathemode) {
        millingeditstolathe(true);
    }
    setcncmilltolathemillfunc();
    clearquicksetting();
    applysettingtext(false);
    ShowMessage(metric ? "The settings that were previously made current\nhave been converted to "
                         "Metric SI Unit (cm)."
                       : "The settings that were previously made current\nhave been converted to "
                         "Imperial Unit (in).");
    unitswitching = false;
}

void TForm_ConfigPanel::ImperialRBClickEvent(TObject*) {
    TraceScope trace("TForm_ConfigPanel::ImperialRBClickEvent");
    unitbuttonfunc(false);
}

void TForm_ConfigPanel::MetricRBClickEvent(TObject*) {
    TraceScope trace("TForm_ConfigPanel::MetricRBClickEvent");
    unitbuttonfunc(true);
}

// The program's language changes at APPLY; until then it is only pending.
void TForm_ConfigPanel::languagebuttonfunc() {
    if (!Visible) {
        return;
    }
    LanguageRBClickfunc();
    if (RadioButton4->Checked()) {
        ImperialRBClickfunc();
    } else {
        MetricRBClickfunc();
    }
    clearquicksetting();
    applysettingtext(false);
}

void TForm_ConfigPanel::EnglishOnClickEvent(TObject*) {
    TraceScope trace("TForm_ConfigPanel::EnglishOnClickEvent");
    languagebuttonfunc();
}

void TForm_ConfigPanel::FrenchOnClickEvent(TObject*) {
    TraceScope trace("TForm_ConfigPanel::FrenchOnClickEvent");
    languagebuttonfunc();
}

void TForm_ConfigPanel::SpanishOnClickEvent(TObject*) {
    TraceScope trace("TForm_ConfigPanel::SpanishOnClickEvent");
    languagebuttonfunc();
}

// ======== the three colour groups, in code order

std::vector<TForm_ConfigPanel::ColourGroup> TForm_ConfigPanel::colourgroups() const {
    return {
        {&TForm_Mivelta::canvascolor,
         {RadioButton33, RadioButton34, RadioButton36, RadioButton35, RadioButton37,
          RadioButton38}},
        {&TForm_Mivelta::backgroundcolor,
         {RadioButton39, RadioButton40, RadioButton42, RadioButton41}},
        {&TForm_Mivelta::printcolor,
         {RadioButton26, RadioButton27, RadioButton29, RadioButton28, RadioButton30}},
    };
}
