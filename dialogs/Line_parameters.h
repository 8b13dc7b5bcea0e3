// TForm_LineParameters, the "Line Parameters" dialog that enters a line by typed end points or by
// a point, an angle and a length, or hands the command to the mouse ("Use Mouse"); and its
// attribute class, which switches the two groups of edits and reads them.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm_LineParameters : public TForm {
public:
    explicit TForm_LineParameters(TComponent* owner);

    // ======== published controls
    TRadioButton* RadioButton1; // "2 Points"
    TRadioButton* RadioButton2; // "1st Point + Angle, Length"
    TLabel* Lbl_Point1;
    TLabel* Lbl_Point2;
    TLabel* Label3; // "Point 1" of the second group
    TLabel* Lbl_Angle;
    // Row labels of the "2 Points" group and of the "1st Point + Angle, Length" group, and the
    // length label, rewritten by the unit switch.
    TLabel* Lbl_X;
    TLabel* Lbl_Y;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label4;
    TEdit* Edit_X1;
    TEdit* Edit_Y1;
    TEdit* Edit_X2;
    TEdit* Edit_Y2;
    TEdit* Edit_X;
    TEdit* Edit_Y;
    TEdit* Edit_Angle;
    TEdit* Edit_Length;
    TCheckBox* ChkBox_UseMouse;
    TButton* Butn_Continue;

    // ======== published event handlers
    void RadioButton1Click(TObject* Sender);
    void RadioButton2Click(TObject* Sender);
    void ChkBox_UseMouse_clickEvent(TObject* Sender);
    void Butn_Continue_clickEvent(TObject* Sender);
    void EnterKeyPress(TObject* Sender, WORD& Key, TShiftState Shift); // Enter, Esc
    void CloseWindowClicked(TObject* Sender, TCloseAction& Action);

    // ======== worker methods
    // Continue: arms the mouse command, or creates the typed line (or refuses it).
    void Butn_Continue_clickEventfunc();

    // ======== state
    bool usemouse = false; // mirrors ChkBox_UseMouse
};

extern TForm_LineParameters* Form_LineParameters;

// The values of the two entry groups, in the unit shown (angles in degrees).
struct LineTwoPointsData {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    int32_t objtype = 0;
};
struct LineOnePointData {
    double x = 0.0, y = 0.0, angle = 0.0, length = 0.0;
    int32_t objtype = 0;
};

class LineParametersAttributeClass {
public:
    // Switching a group on enables its edits in the window colour and focuses its first edit;
    // switching it off disables them in the inactive colour.
    void TwoPointsEntryActive();
    void TwoPointsEntryInactive();
    void OnePointEntryActive();
    void OnePointEntryInactive();
    // Read a group in order; true when an entry is invalid (empty or not a number), after which
    // the later edits are not read.
    bool GetTwoPointsData(LineTwoPointsData& data);
    bool GetOnePointData(LineOnePointData& data);
    std::string text; // the text of the edit being read
};

extern LineParametersAttributeClass lineparametersattribute;
