// TForm_Leader, the "Leader Wizard" window that prepares the reference and measurement
// leaders; for now its window.
#pragma once

#include "vcl/forms.h"

class TForm_Leader : public TForm {
public:
    explicit TForm_Leader(TComponent* owner);
};

extern TForm_Leader* Form_Leader;
