// The window of TForm_Hatch; its controls and handlers come with its own behaviour.
#include "dialogs/Hatch.h"

#include "app/interimclose.h"

TForm_Hatch* Form_Hatch = nullptr;

TForm_Hatch::TForm_Hatch(TComponent* owner) : TForm(owner) {
    Caption = "Hatch Wizard";
    SetBounds(150, 120, 460, 320);
    BindInterimClose(this);
}
