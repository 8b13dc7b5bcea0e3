// The line dialog's window; its entry groups and handlers come with the dialog's own behaviour.
#include "dialogs/Line_parameters.h"

#include "app/interimclose.h"
#include "app/placecontrol.h"

TForm_LineParameters* Form_LineParameters = nullptr;

TForm_LineParameters::TForm_LineParameters(TComponent* owner) : TForm(owner) {
    Caption = "Line Parameters";
    SetBounds(200, 150, 420, 250);
    Lbl_X = PlaceLabel(this, this, "X(cm):", 16, 64);
    Lbl_Y = PlaceLabel(this, this, "Y(cm):", 16, 92);
    Label1 = PlaceLabel(this, this, "X(cm):", 16, 152);
    Label2 = PlaceLabel(this, this, "Y(cm):", 16, 180);
    Label4 = PlaceLabel(this, this, "Length(cm)", 272, 136);
    BindInterimClose(this);
}
