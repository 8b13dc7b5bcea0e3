// TForm_LineParameters, the "Line Parameters" dialog that enters a line by typed end points or by
// a point, an angle and a length; for now its window and the unit labels the unit switch rewrites.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm_LineParameters : public TForm {
public:
    explicit TForm_LineParameters(TComponent* owner);

    // ======== published controls
    // Row labels of the "2 Points" group and of the "1st Point + Angle, Length" group, and the
    // length label, rewritten by the unit switch.
    TLabel* Lbl_X;
    TLabel* Lbl_Y;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label4;
};

extern TForm_LineParameters* Form_LineParameters;
