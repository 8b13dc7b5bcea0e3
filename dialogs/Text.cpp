// The window of TForm_Text; its controls and handlers come with its own behaviour.
#include "dialogs/Text.h"

#include "app/interimclose.h"

TForm_Text* Form_Text = nullptr;

TForm_Text::TForm_Text(TComponent* owner) : TForm(owner) {
    Caption = "Text Wizard";
    SetBounds(150, 120, 520, 360);
    BindInterimClose(this);
}
