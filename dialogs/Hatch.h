// TForm_Hatch, the "Hatch Wizard" window with the hatch patterns. It only opens and closes:
// Insert Hatch makes nothing, and the menu item that opens it stays hidden.
#pragma once

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm_Hatch : public TForm {
public:
    explicit TForm_Hatch(TComponent* owner);

    // ======== published controls
    TButton* Button1; // "Insert Hatch", no handler
    TButton* Button2; // "Exit"
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TPageControl* PageControl1;
    TImage* Image1; // the two pattern pictures of the "Solid Line" page
    TImage* Image2;

    // ======== published event handlers
    void OnClickEvent(TObject* Sender);
    void HatchOnCloseEvent(TObject* Sender, TCloseAction& Action);
};

extern TForm_Hatch* Form_Hatch;
