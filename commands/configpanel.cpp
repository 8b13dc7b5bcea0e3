// Configuration > Configuration Panel: every control of the panel set from the current settings
// while the panel is still hidden (so that no handler of the panel reacts), then the panel shown
// with the main window disabled. The unit-bearing values are filled by their own routine, which
// the panel's unit buttons run again to show the same settings in the other unit.
#include "app/Mivelta1.h"

#include "model/trace.h"
#include "model/unitconv.h"
#include "settings/Configuration.h"
#include "vcl/sysutils.h"

#include <cmath>

namespace {

constexpr double SmallDrill = 0.3175;
constexpr double LargeDrill = 0.47625;
constexpr double StandardDrillTolerance = 0.0001;

} // namespace

void TForm_Mivelta::configdispvalunitchangefunc(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::configdispvalunitchangefunc");
    TForm_Mivelta& f = form != nullptr ? *form : *this;
    TForm_ConfigPanel* p = Form_ConfigPanel;

    p->CheckBox6->Checked = f.workdefault[0];
    p->worksizestep(p->EditWidth, f.workdefault[0], f.workwidth, false);
    p->CheckBox7->Checked = f.workdefault[1];
    p->worksizestep(p->EditHeight, f.workdefault[1], f.workheight, true);

    // The four depths with their "Link to Material" boxes; with lathemode the finish depth is
    // the number of finish passes and is never converted.
    const struct {
        TCheckBox* box;
        TEdit* edit;
        bool linked;
        double cm;
        bool passes;
    } depths[] = {
        {p->CheckBox3, p->Edit5, f.linkedtomaterial[0], f.depthofsinglecut, false},
        {p->CheckBox2, p->Edit4, f.linkedtomaterial[1], f.depthofcut, false},
        {p->CheckBox8, p->Edit6, f.linkedtomaterial[2], f.depthofsinglecutfinish, false},
        {p->CheckBox1, p->Edit2, f.linkedtomaterial[3], f.depthofcutfinish, lathemode},
    };
    for (const auto& d : depths) {
        d.box->Checked = d.linked;
        p->depthstep(d.edit, d.linked, d.cm, d.passes);
    }

    // The tool: a standard size leaves the custom edit empty.
    const bool small = std::fabs(f.drilldiameter - SmallDrill) < StandardDrillTolerance;
    const bool large = !small && std::fabs(f.drilldiameter - LargeDrill) < StandardDrillTolerance;
    TRadioButton* chosen = small ? p->RadioButton7 : large ? p->RadioButton9 : p->RadioButton8;
    chosen->Checked = true;
    for (TRadioButton* other : {p->RadioButton7, p->RadioButton9, p->RadioButton8}) {
        if (other != chosen) {
            other->Checked = false;
        }
    }
    if (small || large) {
        TForm_ConfigPanel::fixedit(p->Edit3, "");
    } else {
        TForm_ConfigPanel::freeedit(p->Edit3, p->tooltext(f.drilldiameter));
    }

    p->Edit7->Text = p->lengthtext(f.clearance); // its state is the user's

    // A negative rate is defined in the machine controller.
    const struct {
        TCheckBox* box;
        TEdit* edit;
        double rate;
    } rates[] = {
        {p->CheckBox13, p->Edit8, f.rapidrate},
        {p->CheckBox14, p->Edit9, f.cuttingrate},
        {p->CheckBox15, p->Edit10, f.downcutrate},
    };
    for (const auto& r : rates) {
        r.box->Checked = r.rate < 0.0;
        p->ratestep(r.edit, r.rate < 0.0, r.rate);
    }

    p->Edit17->Text = p->parabolasteptext(f.parabolastep);
}

void TForm_Mivelta::Configuration1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Configuration1Click");
    TForm_ConfigPanel* p = Form_ConfigPanel;
    p->lathepagesfunc();

    TRadioButton* language = languageindex == 1   ? p->RadioButton2
                             : languageindex == 2 ? p->RadioButton3
                                                  : p->RadioButton1;
    language->Checked = true;
    p->LanguageRBClickfunc();
    if (unitconv.imperial) {
        p->RadioButton4->Checked = true;
        p->ImperialRBClickfunc();
    } else {
        p->RadioButton5->Checked = true;
        p->MetricRBClickfunc();
    }
    configdispvalunitchangefunc(this);

    // Each pair of buttons: exactly the one of the setting checked.
    const auto choose = [](TRadioButton* yes, TRadioButton* no, bool first) {
        (first ? yes : no)->Checked = true;
        (first ? no : yes)->Checked = false;
    };
    choose(p->RadioButton6, p->RadioButton10, firstroutlocation == 1);
    p->Edit11->Text = IntToStr(spindlerpm);
    choose(p->RadioButton22, p->RadioButton21, zoriginsurface != 0);
    p->CheckBox4->Checked = invertxy != 0;
    p->CheckBox5->Checked = issuefeedrate != 0;
    p->CheckBox12->Checked = issueg61g64 != 0;
    choose(p->RadioButton19, p->RadioButton20, shortgwords != 0);
    p->CheckBox9->Checked = issuelinenumbers;
    p->CheckBox10->Checked = feedsameline;
    p->CheckBox11->Checked = peckdrilling;

    p->Edit12->Text = FloatToStr(ellipsedelta);
    p->Edit14->Text = FloatToStr(tracewidthcanvas);
    p->Edit15->Text = FloatToStr(tracewidthprint);
    p->Edit16->Text = IntToStr(arrowlength);
    p->Edit13->Text = IntToStr(wheelincrement);

    for (const TForm_ConfigPanel::ColourGroup& group : p->colourgroups()) {
        const int32_t code = this->*group.setting;
        const size_t n = group.buttons.size();
        const size_t index = code >= 0 && size_t(code) < n ? size_t(code) : 0;
        for (size_t i = 0; i < n; ++i) {
            if (i != index) {
                group.buttons[i]->Checked = false;
            }
        }
        group.buttons[index]->Checked = true;
    }
    choose(p->RadioButton31, p->RadioButton32, printfilename);

    p->setcncmilltolathemillfunc();
    p->applysettingtext(true);
    p->Show();
    p->BringToFront();
    Enabled = false;
}
