// The pocket wizard's window; its pages, validation and handlers come with its own behaviour.
#include "dialogs/Pocket.h"

#include "app/interimclose.h"

TForm_Pocket* Form_Pocket = nullptr;

TForm_Pocket::TForm_Pocket(TComponent* owner) : TForm(owner) {
    Caption = "Pocket Wizard";
    SetBounds(150, 120, 520, 400);
    BindInterimClose(this);
}
