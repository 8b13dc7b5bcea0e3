// The point dialog's window; its edits and handlers come with the dialog's own behaviour.
#include "dialogs/Point_parameters.h"

#include "app/interimclose.h"
#include "app/placecontrol.h"

TForm_PointParameters* Form_PointParameters = nullptr;

TForm_PointParameters::TForm_PointParameters(TComponent* owner) : TForm(owner) {
    Caption = "Point Parameters";
    SetBounds(200, 150, 260, 170);
    Lbl_X = PlaceLabel(this, this, "X(cm):", 16, 40);
    Lbl_Y = PlaceLabel(this, this, "Y(cm):", 16, 68);
    BindInterimClose(this);
}
