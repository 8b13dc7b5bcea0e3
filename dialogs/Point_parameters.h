// TForm_PointParameters, the "Point Parameters" dialog that enters a drill point by typed
// coordinates or hands the command to the mouse ("Use Mouse"), and its attribute class, which
// switches the point's edits on and off.
#pragma once

#include <string>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm_PointParameters : public TForm {
public:
    explicit TForm_PointParameters(TComponent* owner);

    // ======== published controls
    TLabel* Lbl_Point1; // "Point"
    TLabel* Lbl_X;      // rewritten by the unit switch
    TLabel* Lbl_Y;
    TEdit* Edit_X1;
    TEdit* Edit_Y1;
    TCheckBox* ChkBox_UseMouse;
    TButton* Butn_Continue;

    // ======== published event handlers
    void ChkBox_UseMouseClickEvent(TObject* Sender);
    void Butn_ContinueClickEvent(TObject* Sender);
    void EnterKeyPress(TObject* Sender, char& Key); // Enter continues, Esc closes
    void CloseWindowClicked(TObject* Sender, TCloseAction& Action);

    // ======== worker methods
    // Continue: arms the mouse command, or creates the typed point (or refuses it).
    void Butn_ContinueClickEventfunc();

    // ======== state
    bool usemouse = false; // mirrors ChkBox_UseMouse
    std::string entrytext; // the text of the edit being read
};

extern TForm_PointParameters* Form_PointParameters;

// Switches the point dialog's one group of edits.
class PointParametersAttributeClass {
public:
    void PointEntryActive();   // enabled, window colour, X takes the focus
    void PointEntryInactive(); // disabled, inactive colour
    std::string text;
};

extern PointParametersAttributeClass pointparametersattribute;
