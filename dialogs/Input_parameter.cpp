// The window of TForm_InputParameter; its controls and handlers come with its own behaviour.
#include "dialogs/Input_parameter.h"

#include "app/interimclose.h"

TForm_InputParameter* Form_InputParameter = nullptr;

TForm_InputParameter::TForm_InputParameter(TComponent* owner) : TForm(owner) {
    Caption = "Input Parameters";
    SetBounds(300, 250, 300, 160);
    BindInterimClose(this);
}
