// TForm_ConfigPanel, the "Configuration" window in which the user edits the machine, G-code,
// display and language settings; for now its window, its pages and the unit-bearing labels and
// tool-diameter buttons that the unit switch rewrites.
#pragma once

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm_ConfigPanel : public TForm {
public:
    explicit TForm_ConfigPanel(TComponent* owner);

    // ======== published controls
    TPageControl* PageControl1;
    TTabSheet* TabSheet2; // work area, depths of cut, tool size
    TTabSheet* TabSheet3; // rates, clearance
    TTabSheet* TabSheet5; // tolerances

    // Work area, depths of cut and tool diameter (TabSheet2).
    TLabel* Label2;             // work width
    TLabel* Label3;             // work height
    TLabel* Label5;             // finish depth of cut
    TLabel* Label10;            // depth of cut
    TLabel* Label12;            // roughing depth per pass
    TLabel* Label13;            // finishing depth per pass
    TPanel* Panel5;             // "Tool Diameter"
    TRadioButton* RadioButton7; // 0.3175 cm (0.125 inch)
    TRadioButton* RadioButton9; // 0.47625 cm (0.1875 inch)
    TRadioButton* RadioButton8; // custom diameter

    // Clearance and rates (TabSheet3).
    TLabel* Label14; // clearance height
    TLabel* Label18; // rapid rate
    TLabel* Label20; // cutting rate
    TLabel* Label23; // down-cutting rate

    // Tolerances (TabSheet5).
    TLabel* Label54; // DXF parabola step
};

extern TForm_ConfigPanel* Form_ConfigPanel;
