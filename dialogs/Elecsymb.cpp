// The window of TForm_ElecSymb; its controls and handlers come with its own behaviour.
#include "dialogs/Elecsymb.h"

#include "app/interimclose.h"

TForm_ElecSymb* Form_ElecSymb = nullptr;

TForm_ElecSymb::TForm_ElecSymb(TComponent* owner) : TForm(owner) {
    Caption = "Electrical Symbol Wizard";
    SetBounds(150, 120, 520, 360);
    BindInterimClose(this);
}
