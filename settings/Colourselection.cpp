// The colour window; its twelve colour buttons and handlers come with its own behaviour.
#include "settings/Colourselection.h"

#include "app/interimclose.h"
#include "settings/C_select.h"

TForm_ColourSelect* Form_ColourSelect = nullptr;

TForm_ColourSelect::TForm_ColourSelect(TComponent* owner) : TForm(owner) {
    Caption = "Colour Selection";
    SetBounds(260, 160, 330, 300);
    // The material window opens this one and is disabled meanwhile.
    BindInterimClose(this, [] { return static_cast<TForm*>(Form_DesignSelect); });
}
