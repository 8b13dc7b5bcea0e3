// TForm_ColourSelect, the "Colour Selection" window that picks the colour of plastic stock for the
// material window; for now its window, which gives the material window back when it closes.
#pragma once

#include "vcl/forms.h"

class TForm_ColourSelect : public TForm {
public:
    explicit TForm_ColourSelect(TComponent* owner);
};

extern TForm_ColourSelect* Form_ColourSelect;
