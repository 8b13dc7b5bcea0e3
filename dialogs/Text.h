// TForm_Text, the "Text Wizard" window that writes a line of text into the drawing
// from glyph drawings of the library; for now its window.
#pragma once

#include "vcl/forms.h"

class TForm_Text : public TForm {
public:
    explicit TForm_Text(TComponent* owner);

    // A text of two or more characters was inserted and waits to be placed; the placing click
    // clears it.
    bool textpastepending = false;
};

extern TForm_Text* Form_Text;
