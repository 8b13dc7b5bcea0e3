// TForm_ManualPageSetup, the "Page Setup" window that chooses the print style, and the
// process-wide flag that a page has been set up; for now its window with the style box that
// printing reads and the unit box that the unit switch writes.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

// Set by Done once a page size is known; printing refuses to start before.
extern bool pagesizeset;

class TForm_ManualPageSetup : public TForm {
public:
    explicit TForm_ManualPageSetup(TComponent* owner);

    // ======== published controls
    // Item 0 "Real Dimensions", item 1 "Fit To Page"; printing fits the page for item 1 only.
    TComboBox* Style;
    // Unit of the custom paper size ("in" or "cm"), in a group that stays hidden.
    TComboBox* MetricSelect;
};

extern TForm_ManualPageSetup* Form_ManualPageSetup;
