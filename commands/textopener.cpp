// Wizard > Text: the text window filled with the height and width of the current font and scale
// in the unit shown, and opened over the main window, which waits disabled until it closes.
#include "app/Mivelta1.h"
#include "dialogs/Text.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "vcl/stdctrls.h"

void TForm_Mivelta::TextOnClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::TextOnClickEvent");
    TForm_Text* t = Form_Text;
    const bool metric = unitconv.metric;
    const double unit = metric ? 1.0 : 1.0 / 2.54;
    t->Label3->Caption = metric ? "Height (cm) :" : "Height (in) :";
    t->Label4->Caption = metric ? "Width (cm) :" : "Width (in) :";
    // The sizes are written with no box marked, so that the box the user worked in last does not
    // take their rounding for a typed size and move the scale; the mark is given back after.
    TEdit* const boxes[3] = {t->Edit2, t->Edit3, t->Edit4};
    int marks[3];
    for (int k = 0; k < 3; ++k) {
        marks[k] = boxes[k]->Tag;
        boxes[k]->Tag = 0;
    }
    t->Edit3->Text = TForm_Text::boxtext(t->textbaseheight * t->textscale * 0.01 * unit);
    t->Edit4->Text = TForm_Text::boxtext(t->textbasewidth * t->textscale * 0.01 * unit);
    for (int k = 0; k < 3; ++k) {
        boxes[k]->Tag = marks[k];
    }
    t->Show();
    t->BringToFront();
    Enabled = false;
}
