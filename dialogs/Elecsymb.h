// TForm_ElecSymb, the "Electrical Symbol Wizard" window that inserts a resistor or battery
// drawing of the library, scaled, routed or not, and hands it to merge placement. No command of
// the main window shows it: the Wizard menu points to File > Merge instead.
#pragma once

#include <memory>
#include <string>

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

class TForm_ElecSymb : public TForm {
public:
    explicit TForm_ElecSymb(TComponent* owner);

    // ======== published controls
    TButton* Button1; // "Insert Symbol"
    TButton* Button2; // "Exit"
    TLabel* Label2;   // "Scaling (%) :"
    TEdit* Edit2;
    TLabel* Label3; // "Height (cm) : 1"
    TLabel* Label4; // "Width (cm) : 0.5"
    TPageControl* PageControl1;
    TTabSheet* TabSheet1; // "Basic"
    TTabSheet* TabSheet2; // "Logic"
    TTabSheet* TabSheet3; // "Semiconductor"
    TBevel* Bevel1;       // the frames of the "Basic" page; the raised one is the choice
    TBevel* Bevel2;
    TBevel* Bevel3;
    TBevel* Bevel4;
    TBevel* Bevel5;
    TImage* Image1; // the resistor
    TImage* Image2; // the battery
    TPanel* Panel1;
    TRadioButton* RadioButton6; // "Not Routed"
    TRadioButton* RadioButton7; // "Rout Left to Right"
    TCheckBox* CheckBox1;       // "Insert Before 1st Routed Object"

    // ======== published event handlers
    void Image1OnClickEvent(TObject* Sender);
    void Image2OnClickEvent(TObject* Sender);
    void RoutedOnClickEvent(TObject* Sender);
    void RoutedLROnClickEvent(TObject* Sender);
    void InsertSymbolClickEvent(TObject* Sender);
    void ExitElecSymbOnClickEvent(TObject* Sender);
    void ElecSymbOnCloseEvent(TObject* Sender, TCloseAction& Action);

private:
    void raiseframe(TBevel* frame);
    std::string scratch; // the scale box's text being read
};

extern TForm_ElecSymb* Form_ElecSymb;
