// The circle dialog's window and its distance records; its entry groups and handlers come with
// the dialog's own behaviour.
#include "dialogs/Circle_parameters.h"

#include "app/interimclose.h"
#include "app/placecontrol.h"

TForm_CircleParameters* Form_CircleParameters = nullptr;

TForm_CircleParameters::TForm_CircleParameters(TComponent* owner) : TForm(owner) {
    Caption = "Circle Parameters";
    SetBounds(200, 150, 420, 260);
    Lbl_X = PlaceLabel(this, this, "X(cm):", 16, 64);
    Lbl_Y = PlaceLabel(this, this, "Y(cm):", 16, 92);
    Lbl2_X = PlaceLabel(this, this, "X(cm):", 16, 152);
    Lbl2_Y = PlaceLabel(this, this, "Y(cm):", 16, 180);
    Lbl_Radius = PlaceLabel(this, this, "Radius(cm)", 208, 136);
    BindInterimClose(this);
}
