// TForm_ParabolicParameters, the "Parabolic Parameters" dialog that enters a parabola by three
// typed points; for now its window and the unit labels the unit switch rewrites.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm_ParabolicParameters : public TForm {
public:
    explicit TForm_ParabolicParameters(TComponent* owner);

    // ======== published controls
    TLabel* Lbl_X; // row labels of the three points, rewritten by the unit switch
    TLabel* Lbl_Y;
};

extern TForm_ParabolicParameters* Form_ParabolicParameters;
