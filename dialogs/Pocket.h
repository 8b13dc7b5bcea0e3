// TForm_Pocket, the "Pocket Wizard" window that prepares the pocket, tab and contour-of-revolution
// commands; for now its window and the settings fields it holds for the whole program: the
// sub-command code of the automatic-offset family and the lathe depths.
#pragma once

#include <cstdint>

#include "vcl/forms.h"

class TForm_Pocket : public TForm {
public:
    explicit TForm_Pocket(TComponent* owner);

    // ======== state: settings fields
    // The member of the automatic-offset family that the main window's offsetauto runs: -1
    // automatic offset, 0 circular pocket, 1 contour pocket, 2 zig-zag pocket, 3 contour of
    // revolution, 4 fillet, 5 ellipse, 6 square or rectangle, 7 leader measurement, 8 leader
    // reference, 9 tab, 10 polygon area.
    int32_t offsetautomode = -1;
    // Contour of revolution (cm, and a count).
    double roughdepthperpass = 0.4;  // in-material depth per roughing pass
    double finishdepthperpass = 0.2; // in-material depth per finishing pass
    double outmatclearance = 0.5;    // out-of-material clearance
    double finishpasscount = 2.0;    // finishing passes, 0 to 100
};

extern TForm_Pocket* Form_Pocket;
