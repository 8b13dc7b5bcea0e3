// The page-setup window; its other controls and handlers come with its own behaviour.
#include "settings/Manualpagesetup.h"

#include "app/interimclose.h"
#include "app/placecontrol.h"

bool pagesizeset = false;
TForm_ManualPageSetup* Form_ManualPageSetup = nullptr;

TForm_ManualPageSetup::TForm_ManualPageSetup(TComponent* owner) : TForm(owner) {
    Caption = "Page Setup";
    SetBounds(240, 160, 420, 300);

    Style = PlaceControl<TComboBox>(this, this, 24, 40, 200, 21);
    Style->Style = csDropDown;
    Style->Items->Add("Real Dimensions");
    Style->Items->Add("Fit To Page");
    Style->Text = "Real Dimensions";

    MetricSelect = PlaceControl<TComboBox>(this, this, 300, 200, 60, 21);
    MetricSelect->Style = csDropDown;
    MetricSelect->Items->Add("in");
    MetricSelect->Items->Add("cm");
    MetricSelect->Items->Add(" ");
    MetricSelect->Items->Add(" ");
    MetricSelect->Text = "cm";
    MetricSelect->Visible = false;
    MetricSelect->Enabled = false;

    BindInterimClose(this);
}
