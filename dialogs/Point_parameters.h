// TForm_PointParameters, the "Point Parameters" dialog that enters a drill point by typed
// coordinates; for now its window and the unit labels the unit switch rewrites.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm_PointParameters : public TForm {
public:
    explicit TForm_PointParameters(TComponent* owner);

    // ======== published controls
    TLabel* Lbl_X; // rewritten by the unit switch
    TLabel* Lbl_Y;
};

extern TForm_PointParameters* Form_PointParameters;
