// TForm_InputParameter, the small "Input Parameters" box in which many commands ask for one or
// two values; for now its window.
#pragma once

#include "vcl/forms.h"

class TForm_InputParameter : public TForm {
public:
    explicit TForm_InputParameter(TComponent* owner);
};

extern TForm_InputParameter* Form_InputParameter;
