// Wizard > Leader and Wizard > Hatch: the leader window filled with its dimensions in the unit
// shown, and the hatch window, each opened over the main window, which waits disabled until the
// window gives it back.
#include "app/Mivelta1.h"
#include "dialogs/Hatch.h"
#include "dialogs/Leader.h"
#include "model/trace.h"
#include "model/unitconv.h"

void TForm_Mivelta::LeaderOnClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::LeaderOnClickEvent");
    TForm_Leader* l = Form_Leader;
    const bool metric = unitconv.metric;
    const double unit = metric ? 1.0 : 1.0 / 2.54;
    l->Label4->Caption = metric ? "A:Leader Arrow Width (cm)" : "A:Leader Arrow Width (in)";
    l->Label3->Caption = metric ? "B:Leader Arrow Height (cm)" : "B:Leader Arrow Height (in)";
    l->Label1->Caption = metric ? "C:Leader Spacing (cm) " : "C:Leader Spacing (in) ";
    l->Label5->Caption =
        metric ? "D:Leader Vertical Height (cm)" : "D:Leader Vertical Height (in)";
    l->Label6->Caption = metric ? "E:Leader Clearance (cm)" : "E:Leader Clearance (in)";
    // The scale edit marked before the sizes are written, so that an edit still marked from the
    // last use does not take the written size for a typed one.
    l->Edit2->Tag = 1;
    l->Edit4->Tag = 0;
    l->Edit3->Tag = 0;
    l->Edit4->Text = TForm_Leader::boxtext(l->arrowbasewidth * l->leaderscale * 0.01 * unit);
    l->Edit3->Text = TForm_Leader::boxtext(l->arrowbaseheight * l->leaderscale * 0.01 * unit);
    l->Edit1->Text = TForm_Leader::boxtext(l->cdim * unit);
    l->Edit5->Text = TForm_Leader::boxtext(l->ddim * unit);
    l->Edit6->Text = TForm_Leader::boxtext(l->edim * unit);
    l->Show();
    l->BringToFront();
    Enabled = false;
}

void TForm_Mivelta::HatchOnClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::HatchOnClickEvent");
    Form_Hatch->Show();
    Form_Hatch->BringToFront();
    Enabled = false;
}
