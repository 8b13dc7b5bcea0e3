// TForm_Hatch, the "Hatch Wizard" window with hatch patterns; it only opens and
// closes; for now its window.
#pragma once

#include "vcl/forms.h"

class TForm_Hatch : public TForm {
public:
    explicit TForm_Hatch(TComponent* owner);
};

extern TForm_Hatch* Form_Hatch;
