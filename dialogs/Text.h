// TForm_Text, the "Text Wizard" window that writes a line of text into the drawing
// from glyph drawings of the library; for now its window.
#pragma once

#include "vcl/forms.h"

class TForm_Text : public TForm {
public:
    explicit TForm_Text(TComponent* owner);
};

extern TForm_Text* Form_Text;
