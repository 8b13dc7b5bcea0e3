// Wizard > Pocket | Tab: the pocket wizard filled with the stored settings in the unit shown and
// opened over the main window. The running command goes on until the wizard arms its own.
#include "app/Mivelta1.h"

#include "dialogs/Pocket.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "vcl/sysutils.h"

#include <string>

// Copies the main form's cutting values into the wizard's fields and boxes on each opening,
// choosing by the wizard's own check boxes and by lathe mode which ones are refreshed. Without a
// wizard form it returns before changing anything.
void TForm_Mivelta::Pocket1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Pocket1Click");
    TForm_Pocket* w = Form_Pocket;
    if (w == nullptr) {
        return;
    }
    const bool metric = unitconv.metric;
    const std::string unit = metric ? "cm" : "in";
    w->LabelCircPockValUnit->Caption = unit;
    // The box is rewritten only while its range is checked; otherwise its text stays as it was.
    if (w->CheckBoxCircPockRng->Checked) {
        w->EditCircPockRngVal->Text = TForm_Pocket::boxlength(w->circpocketsize);
    }
    w->LabelContPockValUnit->Caption = unit;
    if (w->CheckBoxContPockRng->Checked) {
        w->EditContPockRngVal->Text = TForm_Pocket::boxlength(w->contpocketsize);
    }

    w->Label3->Caption = "width (" + unit + ")  :";
    w->Label4->Caption = "depth (" + unit + ") :";
    const bool automatic = w->CheckBox1->Checked;
    // While CheckBox1 is checked the tab follows the current cut: a 0.40 cm depth of cut gives a
    // 0.20 cm tab. The stored tabwidth and tabdepth are left untouched.
    w->Edit3->Text = TForm_Pocket::boxlength(automatic ? drilldiameter : w->tabwidth);
    w->Edit4->Text = TForm_Pocket::boxlength(automatic ? depthofcut * 0.5 : w->tabdepth);

    w->RevolutionSheet->Enabled = lathemode;
    if (lathemode) {
        // These copies must precede the box texts below, which are read from the wizard's fields.
        w->roughdepthperpass = depthofsinglecut;
        w->finishdepthperpass = depthofsinglecutfinish;
        w->outmatclearance = depthofcut;
        w->finishpasscount = depthofcutfinish;
        w->LabelContRevRough->Caption = "In Material Depth Per Pass Roughing (" + unit + "):";
        w->LabelContRevFinish->Caption = "In Material Depth Per Pass Finishing (" + unit + "):";
        w->LabelContRevClear->Caption = "Out of Material Clearance (" + unit + "):";
        w->EditDepthRoughContRev->Text = TForm_Pocket::boxlength(w->roughdepthperpass);
        w->EditDepthFinishContRev->Text = TForm_Pocket::boxlength(w->finishdepthperpass);
        w->EditOutMatClearContRev->Text = TForm_Pocket::boxlength(w->outmatclearance);
        w->EditNumFinishPass->Text = TForm_Pocket::passcounttext(w->finishpasscount);
    } else {
        // Only the colour changes here; the texts and the wizard's fields keep their earlier
        // values.
        for (TEdit* edit : {w->EditDepthRoughContRev, w->EditDepthFinishContRev,
                            w->EditNumFinishPass, w->EditOutMatClearContRev}) {
            edit->Color = clInactiveCaption;
        }
    }

    w->Show();
    w->BringToFront();
    // Show returns at once, so disabling the main form is what makes it wait; it stays disabled
    // after this handler ends.
    Enabled = false;
}
