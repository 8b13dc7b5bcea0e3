// The window of TForm_Leader; its controls and handlers come with its own behaviour.
#include "dialogs/Leader.h"

#include "app/interimclose.h"

TForm_Leader* Form_Leader = nullptr;

TForm_Leader::TForm_Leader(TComponent* owner) : TForm(owner) {
    Caption = "Leader Wizard";
    SetBounds(150, 120, 520, 380);
    BindInterimClose(this);
}
