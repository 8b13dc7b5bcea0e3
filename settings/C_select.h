// TForm_DesignSelect, the "Select Material" window, and the project's material record
// DesignAttributes with its two process-wide instances: the current material and the copy taken
// when the window is shown. For now the window sets the record's start-up value.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/forms.h"

// The project's stock material.
struct DesignAttributes {
    int32_t colourindex = 0;   // colour of plastic 1 to 12; -1 when the material has none
    std::string colourname;    // colour word, "N/A" when none
    int32_t materialcode = 0;  // 1 plastic PVC, 2 aluminium 6061-T6, 3 wood, 4 other,
                               // 5 aluminium 2024-T3
    std::string typetext;      // type word
    double thickness = 0.0;    // cm
    std::string thicknessinch; // such as "0.12\""
    std::string thicknesscm;   // such as "0.3cm"
};

extern DesignAttributes designattr;      // the current material
extern DesignAttributes designattrsaved; // as it was when the material window was last shown

class TForm_DesignSelect : public TForm {
public:
    // Also gives the current material its start-up value.
    explicit TForm_DesignSelect(TComponent* owner);
};

extern TForm_DesignSelect* Form_DesignSelect;
