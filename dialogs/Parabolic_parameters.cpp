// The parabola dialog's window; its points and handlers come with the dialog's own behaviour.
#include "dialogs/Parabolic_parameters.h"

#include "app/interimclose.h"
#include "app/placecontrol.h"

TForm_ParabolicParameters* Form_ParabolicParameters = nullptr;

TForm_ParabolicParameters::TForm_ParabolicParameters(TComponent* owner) : TForm(owner) {
    Caption = "Parabolic Parameters";
    SetBounds(200, 150, 380, 200);
    Lbl_X = PlaceLabel(this, this, "X (cm):", 16, 64);
    Lbl_Y = PlaceLabel(this, this, "Y (cm):", 16, 92);
    BindInterimClose(this);
}
