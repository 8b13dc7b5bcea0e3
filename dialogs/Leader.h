// TForm_Leader, the "Leader Wizard" window that prepares the reference and measurement
// leaders; for now its window.
#pragma once

#include "vcl/forms.h"

class TForm_Leader : public TForm {
public:
    explicit TForm_Leader(TComponent* owner);

    // The leader's construction step: 0 until its second point is placed, then 1.
    bool leaderstep = false;
};

extern TForm_Leader* Form_Leader;
