// The configuration panel's window and the controls the unit switch writes, with their design
// captions; the other controls, filling, applying and saving come with the panel's own behaviour.
#include "settings/Configuration.h"

#include "app/interimclose.h"
#include "app/placecontrol.h"

TForm_ConfigPanel* Form_ConfigPanel = nullptr;

TForm_ConfigPanel::TForm_ConfigPanel(TComponent* owner) : TForm(owner) {
    Caption = "Configuration";
    SetBounds(120, 80, 760, 560);

    PageControl1 = PlaceControl<TPageControl>(this, this, 8, 48, 736, 470);
    TabSheet2 = new TTabSheet(this);
    TabSheet2->PageControl = PageControl1;
    TabSheet2->Caption = "Work Area, Depth of Cut, Tool Size";
    TabSheet3 = new TTabSheet(this);
    TabSheet3->PageControl = PageControl1;
    TabSheet3->Caption = "Rapid, Cutting, & Down Move Rate";
    TabSheet5 = new TTabSheet(this);
    TabSheet5->PageControl = PageControl1;
    TabSheet5->Caption = "Tolerance";

    Label2 = PlaceLabel(this, TabSheet2, "Width   (in):", 16, 56);
    Label3 = PlaceLabel(this, TabSheet2, "Height (in):", 16, 112);
    Label5 = PlaceLabel(this, TabSheet2, "(in):", 200, 80);
    Label10 = PlaceLabel(this, TabSheet2, "(in):", 360, 80);
    Label12 = PlaceLabel(this, TabSheet2, "Roughing (in):", 520, 80);
    Label13 = PlaceLabel(this, TabSheet2, "Finishing  (in):", 520, 136);
    Panel5 = PlaceControl<TPanel>(this, TabSheet2, 16, 220, 320, 110);
    RadioButton7 = PlaceControl<TRadioButton>(this, Panel5, "0.125\"", 16, 28, 120, 17);
    RadioButton9 = PlaceControl<TRadioButton>(this, Panel5, "0.1875\"", 16, 52, 120, 17);
    RadioButton8 = PlaceControl<TRadioButton>(this, Panel5, "Custom   (in):", 16, 76, 120, 17);

    Label14 = PlaceLabel(this, TabSheet3, "Height  (in):", 16, 120);
    Label18 = PlaceLabel(this, TabSheet3, "Rate   (in/min):", 16, 260);
    Label20 = PlaceLabel(this, TabSheet3, "Rate   (in/min):", 256, 260);
    Label23 = PlaceLabel(this, TabSheet3, "Rate   (in/min):", 496, 260);

    Label54 = PlaceLabel(this, TabSheet5, "inch :", 560, 64);

    BindInterimClose(this);
}
