// The circle dialog: its window, the choice of entry group, "Use Mouse" (which arms the arc or the
// circle command), Continue with the range check and the new arc through three points or the arc
// or circle by centre, radius and angles, its keys and its close box.
#include "dialogs/Circle_parameters.h"

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "dialogs/coordinateentry.h"
#include "interaction/curves.h"
#include "model/construct.h"
#include "model/objectrecord.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "vcl/graphics.h"
#include "vcl/paths.h"

#include <cmath>
#include <cstdint>
#include <utility>

TForm_CircleParameters* Form_CircleParameters = nullptr;
CircleParametersAttributeClass circleparametersattribute;

namespace {

constexpr int ArcTip = 186;
constexpr int CircleTip = 187;
constexpr int CentreRefusedText = 256;
constexpr int CentreRefusedTitle = 257;
constexpr int ThreePointsRefusedText = 258;
constexpr int ThreePointsRefusedTitle = 259;
constexpr double MaxAngle = 360.0;
constexpr char EnterChar = 13;
constexpr char EscChar = 27;

bool angleInRange(double a) {
    return a >= -MaxAngle && a <= MaxAngle;
}

} // namespace

TForm_CircleParameters::TForm_CircleParameters(TComponent* owner) : TForm(owner) {
    Caption = "Circle Parameters";
    SetBounds(200, 150, 420, 270);
    KeyPreview = true;

    RadBut_3Points = PlaceControl<TRadioButton>(this, this, "3 Points", 16, 12, 150, 17);
    Lbl_Point1 = PlaceLabel(this, this, "Point 1", 72, 40);
    Lbl_Point2 = PlaceLabel(this, this, "Point 2", 176, 40);
    Lbl_Point3 = PlaceLabel(this, this, "Point 3", 280, 40);
    Lbl_X = PlaceLabel(this, this, "X(cm):", 16, 64);
    Lbl_Y = PlaceLabel(this, this, "Y(cm):", 16, 92);
    Edit_X1 = PlaceControl<TEdit>(this, this, 72, 60, 97, 21);
    Edit_Y1 = PlaceControl<TEdit>(this, this, 72, 88, 97, 21);
    Edit_X2 = PlaceControl<TEdit>(this, this, 176, 60, 97, 21);
    Edit_Y2 = PlaceControl<TEdit>(this, this, 176, 88, 97, 21);
    Edit_X3 = PlaceControl<TEdit>(this, this, 280, 60, 97, 21);
    Edit_Y3 = PlaceControl<TEdit>(this, this, 280, 88, 97, 21);

    RadBut_CenterPointRadius =
        PlaceControl<TRadioButton>(this, this, "Center Point + Radius", 16, 120, 200, 17);
    Lbl_Center = PlaceLabel(this, this, "Center", 72, 140);
    Lbl_Radius = PlaceLabel(this, this, "Radius(cm)", 176, 140);
    Lbl_Angle = PlaceLabel(this, this, "Angle(deg)", 296, 140);
    Lbl2_X = PlaceLabel(this, this, "X(cm):", 16, 164);
    Lbl2_Y = PlaceLabel(this, this, "Y(cm):", 16, 192);
    Edit_XCenter = PlaceControl<TEdit>(this, this, 72, 160, 97, 21);
    Edit_YCenter = PlaceControl<TEdit>(this, this, 72, 188, 97, 21);
    Edit_Radius = PlaceControl<TEdit>(this, this, 176, 160, 89, 21);
    Lbl_Begin = PlaceLabel(this, this, "Begin :", 272, 164);
    Lbl_End = PlaceLabel(this, this, "End :", 272, 192);
    Edit_BeginAngle = PlaceControl<TEdit>(this, this, 320, 160, 73, 21);
    Edit_EndAngle = PlaceControl<TEdit>(this, this, 320, 188, 73, 21);

    ChkBox_UseMouse = PlaceControl<TCheckBox>(this, this, "Use Mouse", 16, 232, 97, 17);
    Butn_Continue = PlaceControl<TButton>(this, this, "Continue", 296, 226, 97, 25);

    RadBut_3Points->OnClick = [this](TObject* s) { RadBut_3Points_clickEvent(s); };
    RadBut_CenterPointRadius->OnClick = [this](TObject* s) {
        RadBut_CenterPointRadius_clickEvent(s);
    };
    ChkBox_UseMouse->OnClick = [this](TObject* s) { ChkBox_UseMouse_clickEvent(s); };
    Butn_Continue->OnClick = [this](TObject* s) { Butn_Continue_clickEvent(s); };
    OnKeyPress = [this](TObject* s, char& key) { EnterKeyPress(s, key); };
    OnClose = [this](TObject* s, TCloseAction& action) { CloseWindowClicked(s, action); };

    // The window icon from the install folder, or the current folder when none is known.
    if (Form_Mivelta != nullptr) {
        Icon->LoadFromFile(vcl::dataPath(Form_Mivelta->programdir, "mvlogo.ico"));
    }
    usemouse = false;
    threepoints = true;
    RadBut_3Points->Checked = true; // its handler switches the three-point group on
    circleparametersattribute.CenterPointPlusRadiusEntryInactive();
}

void TForm_CircleParameters::RadBut_3Points_clickEvent(TObject*) {
    TraceScope trace("TForm_CircleParameters::RadBut_3Points_clickEvent");
    threepoints = true;
    if (!usemouse) {
        circleparametersattribute.CenterPointPlusRadiusEntryInactive();
        circleparametersattribute.ThreePointsEntryActive();
    }
}

void TForm_CircleParameters::RadBut_CenterPointRadius_clickEvent(TObject*) {
    TraceScope trace("TForm_CircleParameters::RadBut_CenterPointRadius_clickEvent");
    threepoints = false;
    if (!usemouse) {
        circleparametersattribute.ThreePointsEntryInactive();
        circleparametersattribute.CenterPointPlusRadiusEntryActive();
    }
}

// The radio buttons stay usable while "Use Mouse" is on: they choose the arc or the circle.
void TForm_CircleParameters::ChkBox_UseMouse_clickEvent(TObject*) {
    TraceScope trace("TForm_CircleParameters::ChkBox_UseMouse_clickEvent");
    if (usemouse) {
        usemouse = false;
        if (threepoints) {
            circleparametersattribute.ThreePointsEntryActive();
        } else {
            circleparametersattribute.CenterPointPlusRadiusEntryActive();
        }
    } else {
        usemouse = true;
        circleparametersattribute.ThreePointsEntryInactive();
        circleparametersattribute.CenterPointPlusRadiusEntryInactive();
    }
}

void TForm_CircleParameters::Butn_Continue_clickEvent(TObject*) {
    Butn_Continue_clickEventfunc();
}

void TForm_CircleParameters::EnterKeyPress(TObject*, char& Key) {
    if (Key == EnterChar) {
        Key = 0;
        Butn_Continue_clickEventfunc();
    } else if (Key == EscChar) {
        Key = 0;
        coordinateentry::GiveMainWindowBack(this, false);
    }
}

void TForm_CircleParameters::CloseWindowClicked(TObject*, TCloseAction& Action) {
    coordinateentry::GiveMainWindowBack(this, false);
    Action = caNone; // hidden already
}

void TForm_CircleParameters::Butn_Continue_clickEventfunc() {
    TraceScope trace("TForm_CircleParameters::Butn_Continue_clickEventfunc");
    coordinateentry::GiveMainWindowBack(this, false);
    if (usemouse) {
        if (threepoints) {
            coordinateentry::ArmMouseCommand(&TForm_Mivelta::drawarc, ArcTip);
        } else {
            coordinateentry::ArmMouseCommand(&TForm_Mivelta::drawcircle, CircleTip);
        }
        return;
    }
    if (threepoints) {
        circleparametersattribute.GetThreePointsData();
        return;
    }

    CircleCentreData c;
    const bool invalid = circleparametersattribute.GetCenterPointPlusRadiusData(c);
    if (!invalid) {
        if (c.beginangle > c.endangle) {
            std::swap(c.beginangle, c.endangle);
        }
        // Angles from the +x axis toward +y, which grows downward on the screen.
        const double b = c.beginangle * Pi / 180.0;
        const double e = c.endangle * Pi / 180.0;
        c.startx = c.centrex + c.radius * std::cos(b);
        c.starty = c.centrey + c.radius * std::sin(b);
        c.endx = c.centrex + c.radius * std::cos(e);
        c.endy = c.centrey + c.radius * std::sin(e);
        coordinateentry::OntoWorkAreaEdge(c.startx, c.starty);
        coordinateentry::OntoWorkAreaEdge(c.endx, c.endy);
    }
    // Only the ends and the centre are checked, not the extent of the arc.
    if (invalid || !coordinateentry::OnWorkArea(c.startx, c.starty) ||
        !coordinateentry::OnWorkArea(c.endx, c.endy) ||
        !coordinateentry::OnWorkArea(c.centrex, c.centrey)) {
        coordinateentry::Refuse(CentreRefusedText, CentreRefusedTitle);
        return;
    }
    TForm_Mivelta* f = Form_Mivelta;
    f->Canvas->Pen->Color = f->pencolorfunc(f, clRed, false);
    unitconv.UserToMachine(c.startx, c.starty, c.endx, c.endy, c.centrex, c.centrey, c.radius,
                           c.beginangle, c.endangle, ObjCircle);
    // A radius too small for one machine unit is no circle the machine can cut; one of more
    // units than a coordinate holds (a work area kilometres wide) would be cut down to that limit.
    int32_t radiusunits = 0;
    const double perunit = unitconv.metric ? unitconv.unitspercm : unitconv.unitsperinch;
    if (!RoundHalfAwayChecked(c.radius * perunit, radiusunits) || radiusunits < 1) {
        coordinateentry::Refuse(CentreRefusedText, CentreRefusedTitle);
        return;
    }
    // Angles that round to one step make an arc of no sweep: it draws and cuts nothing, and
    // another program, or the DXF import, could read it back as a whole circle. So do ends that
    // round onto one point short of a whole turn: the routing takes such an arc for a full circle
    // while the cut, the drawing and the DXF take it for the sliver it is. Angles more than a turn
    // apart (-90 to 360) with ends on two points are drawn as a whole circle but cut from end to
    // end the short way; two whole turns (-360 to 360) stay a circle.
    ObjectRecord circle = EmptyObjectRecord;
    circle.x1 = machcoords.x1;
    circle.y1 = machcoords.y1;
    circle.x2 = machcoords.x2;
    circle.y2 = machcoords.y2;
    circle.x3 = machcoords.x3;
    circle.y3 = machcoords.y3;
    circle.radius = machcoords.radius;
    circle.angle1 = machcoords.angle1;
    circle.angle2 = machcoords.angle2;
    circle.objtype = ObjCircle;
    if (circle.angle1 == circle.angle2 || ArcEndsMeetShortOfATurn(circle) ||
        ArcSweepsPastATurnToItsEnd(circle)) {
        coordinateentry::Refuse(CentreRefusedText, CentreRefusedTitle);
        return;
    }
    coordinateentry::AppendTypedObject(circle, 0);
}

// ======== attribute class

void CircleParametersAttributeClass::ThreePointsEntryActive() {
    TForm_CircleParameters* d = Form_CircleParameters;
    coordinateentry::SwitchEdits(
        {d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X3, d->Edit_Y3}, true);
    d->ActiveControl = d->Edit_X1;
}

void CircleParametersAttributeClass::ThreePointsEntryInactive() {
    TForm_CircleParameters* d = Form_CircleParameters;
    coordinateentry::SwitchEdits(
        {d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X3, d->Edit_Y3}, false);
}

void CircleParametersAttributeClass::CenterPointPlusRadiusEntryActive() {
    TForm_CircleParameters* d = Form_CircleParameters;
    coordinateentry::SwitchEdits(
        {d->Edit_XCenter, d->Edit_YCenter, d->Edit_Radius, d->Edit_BeginAngle, d->Edit_EndAngle},
        true);
    d->ActiveControl = d->Edit_XCenter;
}

void CircleParametersAttributeClass::CenterPointPlusRadiusEntryInactive() {
    TForm_CircleParameters* d = Form_CircleParameters;
    coordinateentry::SwitchEdits(
        {d->Edit_XCenter, d->Edit_YCenter, d->Edit_Radius, d->Edit_BeginAngle, d->Edit_EndAngle},
        false);
}

void CircleParametersAttributeClass::GetThreePointsData() {
    TraceScope trace("CircleParametersAttributeClass::GetThreePointsData");
    TForm_CircleParameters* d = Form_CircleParameters;
    double p[6] = {};
    if (!coordinateentry::ReadPointsOnWorkArea(
            {d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X3, d->Edit_Y3}, text, p)) {
        coordinateentry::Refuse(ThreePointsRefusedText, ThreePointsRefusedTitle);
        return;
    }
    // Points a few hundred-thousandths of a centimetre apart give a circle whose radius rounds
    // to no machine unit: nothing to draw or cut, so they are refused as points that make no
    // circle are.
    ObjectRecord arc = EmptyObjectRecord;
    if (ArcThroughThreePoints(p[0], p[1], p[2], p[3], p[4], p[5], false,
                              Form_Mivelta->arcpointtolerance, arc)) {
        if (arc.radius < 1) {
            coordinateentry::Refuse(ArcPointsMessageSlot, ArcPointsTitleSlot);
            return;
        }
        // First and third points closer than a machine unit, short of a whole turn: refused as
        // the centre page refuses ends that meet.
        if (ArcEndsMeetShortOfATurn(arc)) {
            coordinateentry::Refuse(ThreePointsRefusedText, ThreePointsRefusedTitle);
            return;
        }
    }
    NewArcThroughPoints(*Form_Mivelta, p, false);
}

bool CircleParametersAttributeClass::GetCenterPointPlusRadiusData(CircleCentreData& data) {
    TForm_CircleParameters* d = Form_CircleParameters;
    data.objtype = ObjCircle;
    using coordinateentry::ReadNumber;
    const bool valid = ReadNumber(d->Edit_XCenter, text, data.centrex) &&
                       ReadNumber(d->Edit_YCenter, text, data.centrey) &&
                       ReadNumber(d->Edit_Radius, text, data.radius) &&
                       ReadNumber(d->Edit_BeginAngle, text, data.beginangle) &&
                       ReadNumber(d->Edit_EndAngle, text, data.endangle);
    return !valid || !angleInRange(data.beginangle) || !angleInRange(data.endangle) ||
           !(data.radius > 0.0);
}
