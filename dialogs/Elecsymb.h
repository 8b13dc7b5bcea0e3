// TForm_ElecSymb, the "Electrical Symbol Wizard" window that inserts an electrical symbol
// drawing of the library; no command shows it; for now its window.
#pragma once

#include "vcl/forms.h"

class TForm_ElecSymb : public TForm {
public:
    explicit TForm_ElecSymb(TComponent* owner);
};

extern TForm_ElecSymb* Form_ElecSymb;
