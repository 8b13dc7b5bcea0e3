// TForm_ParabolicParameters, the "Parabolic Parameters" dialog that enters a parabola by three
// typed points or hands the command to the mouse ("Use Mouse"), with the "Horizontal Parabola"
// choice for typed and clicked parabolas alike; and its attribute class, which switches the
// points' edits and reads them.
#pragma once

#include <string>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm_ParabolicParameters : public TForm {
public:
    explicit TForm_ParabolicParameters(TComponent* owner);

    // ======== published controls
    TLabel* Lbl_Point1;
    TLabel* Lbl_Point2;
    TLabel* Lbl_Point3;
    TLabel* Lbl_X; // row labels of the three points, rewritten by the unit switch
    TLabel* Lbl_Y;
    TEdit* Edit_X1;
    TEdit* Edit_Y1;
    TEdit* Edit_X2;
    TEdit* Edit_Y2;
    TEdit* Edit_X3;
    TEdit* Edit_Y3;
    TCheckBox* ChkBox_UseMouse;
    TCheckBox* CheckBox1HoriPara; // "Horizontal Parabola", mirrors the main window's horiparabola
    TButton* Butn_Continue;

    // ======== published event handlers
    void ChkBox_UseMouseClickEvent(TObject* Sender);
    void ChkBox_HoriParabolaClickEvent(TObject* Sender);
    void Butn_ContinueClickEvent(TObject* Sender);
    void EnterKeyPress(TObject* Sender, WORD& Key, TShiftState Shift); // Enter, Esc
    void CloseWindowClicked(TObject* Sender, TCloseAction& Action);

    // ======== worker methods
    // Continue: arms the mouse command, or creates the typed parabola (or refuses it).
    void Butn_ContinueClickEventfunc();

    // ======== state
    bool usemouse = false; // mirrors ChkBox_UseMouse
};

extern TForm_ParabolicParameters* Form_ParabolicParameters;

class ParabolicParametersAttributeClass {
public:
    // Enabled in the window colour with Edit_X1 focused, or disabled in the inactive colour.
    void ThreePointsEntryActive();
    void ThreePointsEntryInactive();
    // Reads and checks the three points and creates the parabola through them (or refuses them).
    void GetThreePointsData();
    std::string text; // the text of the edit being read
};

extern ParabolicParametersAttributeClass parabolicparametersattribute;
