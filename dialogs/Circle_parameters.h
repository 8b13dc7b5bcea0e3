// TForm_CircleParameters, the "Circle Parameters" dialog that enters an arc by three typed points
// or a circle or an arc by its centre, radius and angles, or hands the command to the mouse ("Use
// Mouse"); its attribute class, which switches the two groups of edits and reads them; and the
// three circle-distance records that the picking queries fill, which the dialog's form holds.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

// Where a point lies against a circle or an arc, in machine units.
struct CircleDistanceResult {
    double distance = 0.0;
    int32_t nearestx = 0; // the point of the circle or arc nearest to the point measured
    int32_t nearesty = 0;
    int32_t startx = 0; // the start point of the arc
    int32_t starty = 0;
    int32_t endx = 0; // the end point of the arc
    int32_t endy = 0;
};

class TForm_CircleParameters : public TForm {
public:
    explicit TForm_CircleParameters(TComponent* owner);

    // ======== published controls
    TRadioButton* RadBut_3Points;           // "3 Points"
    TRadioButton* RadBut_CenterPointRadius; // "Center Point + Radius"
    TLabel* Lbl_Point1;
    TLabel* Lbl_Point2;
    TLabel* Lbl_Point3;
    TLabel* Lbl_Center;
    TLabel* Lbl_Angle;
    TLabel* Lbl_Begin;
    TLabel* Lbl_End;
    // Row labels of the three points and of the centre, and the radius label, rewritten by the
    // unit switch.
    TLabel* Lbl_X;
    TLabel* Lbl_Y;
    TLabel* Lbl2_X;
    TLabel* Lbl2_Y;
    TLabel* Lbl_Radius;
    TEdit* Edit_X1;
    TEdit* Edit_Y1;
    TEdit* Edit_X2;
    TEdit* Edit_Y2;
    TEdit* Edit_X3;
    TEdit* Edit_Y3;
    TEdit* Edit_XCenter;
    TEdit* Edit_YCenter;
    TEdit* Edit_Radius;
    TEdit* Edit_BeginAngle;
    TEdit* Edit_EndAngle;
    TCheckBox* ChkBox_UseMouse;
    TButton* Butn_Continue;

    // ======== published event handlers
    void RadBut_3Points_clickEvent(TObject* Sender);
    void RadBut_CenterPointRadius_clickEvent(TObject* Sender);
    void ChkBox_UseMouse_clickEvent(TObject* Sender);
    void Butn_Continue_clickEvent(TObject* Sender);
    void EnterKeyPress(TObject* Sender, char& Key); // Enter continues, Esc closes
    void CloseWindowClicked(TObject* Sender, TCloseAction& Action);

    // ======== worker methods
    // Continue: arms the mouse command (arc or circle), or creates the typed arc or circle (or
    // refuses it).
    void Butn_Continue_clickEventfunc();

    // ======== state: the entry
    bool usemouse = false;   // mirrors ChkBox_UseMouse
    bool threepoints = true; // "3 Points" is the chosen group

    // ======== state: distance results, for the whole run
    CircleDistanceResult closestcircle; // copy for the object a nearest-object search chose
    CircleDistanceResult circleresult;  // the last circle or arc measured
    CircleDistanceResult secondcircle;  // second-nearest candidate while Shift is held
};

extern TForm_CircleParameters* Form_CircleParameters;

// The centre group's values and the points the worker computes from them, in the unit shown
// (angles in degrees), in the order the unit conversion takes them.
struct CircleCentreData {
    double startx = 0.0, starty = 0.0, endx = 0.0, endy = 0.0;
    double centrex = 0.0, centrey = 0.0, radius = 0.0, beginangle = 0.0, endangle = 0.0;
    int32_t objtype = 0;
};

class CircleParametersAttributeClass {
public:
    // Switching a group on enables its edits in the window colour and focuses its first edit;
    // switching it off disables them in the inactive colour.
    void ThreePointsEntryActive();
    void ThreePointsEntryInactive();
    void CenterPointPlusRadiusEntryActive();
    void CenterPointPlusRadiusEntryInactive();
    // Reads and checks the three points and creates the arc through them (or refuses them).
    void GetThreePointsData();
    // Reads the centre group in order; true when an entry is invalid (empty, not a number, an
    // angle outside [-360, 360] or a radius not above zero), after which the later edits are not
    // read.
    bool GetCenterPointPlusRadiusData(CircleCentreData& data);
    std::string text; // the text of the edit being read
};

extern CircleParametersAttributeClass circleparametersattribute;
