// Placing the controls that a window's constructor makes: owner, parent, bounds and caption in
// one call, so that a layout reads as a list of controls.
#pragma once

#include <string>

#include "vcl/controls.h"
#include "vcl/stdctrls.h"

// A new control of class C owned by `owner`, placed on `parent` at the given bounds.
template <class C>
C* PlaceControl(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
    C* control = new C(owner);
    control->Parent = parent;
    control->SetBounds(left, top, width, height);
    return control;
}

// The same with a caption.
template <class C>
C* PlaceControl(TComponent* owner, TWinControl* parent, const std::string& caption, int left,
                int top, int width, int height) {
    C* control = PlaceControl<C>(owner, parent, left, top, width, height);
    control->Caption = caption;
    return control;
}

// A label sized to its text.
inline TLabel* PlaceLabel(TComponent* owner, TWinControl* parent, const std::string& caption,
                          int left, int top) {
    TLabel* label = new TLabel(owner);
    label->Parent = parent;
    label->Left = left;
    label->Top = top;
    label->Caption = caption;
    return label;
}
