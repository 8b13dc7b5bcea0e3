// The line dialog: its window, the choice of entry group, "Use Mouse", Continue with the range
// check and the new line (by two points, or by a point, an angle and a length), its keys and its
// close box.
#include "dialogs/Line_parameters.h"

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "dialogs/coordinateentry.h"
#include "model/objectrecord.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "vcl/paths.h"

#include <cmath>

TForm_LineParameters* Form_LineParameters = nullptr;
LineParametersAttributeClass lineparametersattribute;

namespace {

constexpr int LineTip = 184;
constexpr int TwoPointsRefusedText = 248;
constexpr int TwoPointsRefusedTitle = 249;
constexpr int OnePointRefusedText = 250;
constexpr int OnePointRefusedTitle = 251;
constexpr double MaxAngle = 360.0;

void createLine(double x1, double y1, double x2, double y2) {
    unitconv.UserToMachine(x1, y1, x2, y2, 0.0, 0.0, 0.0, 0.0, 0.0, ObjLine);
    ObjectRecord line = EmptyObjectRecord;
    line.x1 = machcoords.x1;
    line.y1 = machcoords.y1;
    line.x2 = machcoords.x2;
    line.y2 = machcoords.y2;
    line.objtype = ObjLine;
    coordinateentry::AppendTypedObject(line, 0);
}

} // namespace

TForm_LineParameters::TForm_LineParameters(TComponent* owner) : TForm(owner) {
    Caption = "Line Parameters";
    SetBounds(200, 150, 420, 250);
    KeyPreview = true;

    RadioButton1 = PlaceControl<TRadioButton>(this, this, "2 Points", 16, 12, 150, 17);
    Lbl_Point1 = PlaceLabel(this, this, "Point 1", 72, 40);
    Lbl_Point2 = PlaceLabel(this, this, "Point 2", 176, 40);
    Lbl_X = PlaceLabel(this, this, "X(cm):", 16, 64);
    Lbl_Y = PlaceLabel(this, this, "Y(cm):", 16, 92);
    Edit_X1 = PlaceControl<TEdit>(this, this, 72, 60, 97, 21);
    Edit_Y1 = PlaceControl<TEdit>(this, this, 72, 88, 97, 21);
    Edit_X2 = PlaceControl<TEdit>(this, this, 176, 60, 97, 21);
    Edit_Y2 = PlaceControl<TEdit>(this, this, 176, 88, 97, 21);

    RadioButton2 =
        PlaceControl<TRadioButton>(this, this, "1st Point + Angle, Length", 16, 116, 200, 17);
    Label3 = PlaceLabel(this, this, "Point 1", 72, 136);
    Lbl_Angle = PlaceLabel(this, this, "Angle(deg)", 176, 136);
    Label4 = PlaceLabel(this, this, "Length(cm)", 272, 136);
    Label1 = PlaceLabel(this, this, "X(cm):", 16, 156);
    Label2 = PlaceLabel(this, this, "Y(cm):", 16, 184);
    Edit_X = PlaceControl<TEdit>(this, this, 72, 152, 97, 21);
    Edit_Y = PlaceControl<TEdit>(this, this, 72, 180, 97, 21);
    Edit_Angle = PlaceControl<TEdit>(this, this, 176, 152, 89, 21);
    Edit_Length = PlaceControl<TEdit>(this, this, 272, 152, 97, 21);

    ChkBox_UseMouse = PlaceControl<TCheckBox>(this, this, "Use Mouse", 16, 216, 97, 17);
    Butn_Continue = PlaceControl<TButton>(this, this, "Continue", 296, 210, 97, 25);

    RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
    RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
    ChkBox_UseMouse->OnClick = [this](TObject* s) { ChkBox_UseMouse_clickEvent(s); };
    Butn_Continue->OnClick = [this](TObject* s) { Butn_Continue_clickEvent(s); };
    OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { EnterKeyPress(s, key, shift); };
    OnClose = [this](TObject* s, TCloseAction& action) { CloseWindowClicked(s, action); };

    // The window icon from the install folder, or the current folder when none is known.
    if (Form_Mivelta != nullptr) {
        Icon->LoadFromFile(vcl::dataPath(Form_Mivelta->programdir, "mvlogo.ico"));
    }
    usemouse = false;
    RadioButton1->Checked = true; // its handler switches the two-point group on, the other off
}

void TForm_LineParameters::RadioButton1Click(TObject*) {
    TraceScope trace("TForm_LineParameters::RadioButton1Click");
    if (!usemouse) {
        lineparametersattribute.TwoPointsEntryActive();
        lineparametersattribute.OnePointEntryInactive();
    }
}

void TForm_LineParameters::RadioButton2Click(TObject*) {
    TraceScope trace("TForm_LineParameters::RadioButton2Click");
    if (!usemouse) {
        lineparametersattribute.TwoPointsEntryInactive();
        lineparametersattribute.OnePointEntryActive();
    }
}

// A line entered with the mouse is always given by two points.
void TForm_LineParameters::ChkBox_UseMouse_clickEvent(TObject*) {
    TraceScope trace("TForm_LineParameters::ChkBox_UseMouse_clickEvent");
    if (usemouse) {
        usemouse = false;
        if (RadioButton1->Checked) {
            lineparametersattribute.TwoPointsEntryActive();
        }
        if (RadioButton2->Checked) {
            lineparametersattribute.OnePointEntryActive();
        }
        RadioButton2->Enabled = true;
    } else {
        usemouse = true;
        lineparametersattribute.TwoPointsEntryInactive();
        lineparametersattribute.OnePointEntryInactive();
        RadioButton1->Checked = true;
        RadioButton2->Checked = false;
        RadioButton2->Enabled = false;
    }
}

void TForm_LineParameters::Butn_Continue_clickEvent(TObject*) {
    Butn_Continue_clickEventfunc();
}

void TForm_LineParameters::EnterKeyPress(TObject*, WORD& Key, TShiftState) {
    if (Key == VK_RETURN) {
        Key = 0;
        Butn_Continue_clickEventfunc();
    } else if (Key == VK_ESCAPE) {
        Key = 0;
        coordinateentry::GiveMainWindowBack(this, false);
    }
}

void TForm_LineParameters::CloseWindowClicked(TObject*, TCloseAction& Action) {
    coordinateentry::GiveMainWindowBack(this, false);
    Action = caNone; // hidden already
}

void TForm_LineParameters::Butn_Continue_clickEventfunc() {
    TraceScope trace("TForm_LineParameters::Butn_Continue_clickEventfunc");
    coordinateentry::GiveMainWindowBack(this, false);
    if (usemouse) {
        coordinateentry::ArmMouseCommand(&TForm_Mivelta::drawline, LineTip);
        return;
    }
    if (RadioButton1->Checked) {
        LineTwoPointsData p;
        if (lineparametersattribute.GetTwoPointsData(p) ||
            !coordinateentry::OnWorkArea(p.x1, p.y1) || !coordinateentry::OnWorkArea(p.x2, p.y2)) {
            coordinateentry::Refuse(TwoPointsRefusedText, TwoPointsRefusedTitle);
            return;
        }
        createLine(p.x1, p.y1, p.x2, p.y2);
        return;
    }
    LineOnePointData p;
    const bool invalid = lineparametersattribute.GetOnePointData(p);
    // Angles from the +x axis toward +y, which grows downward on the screen.
    const double a = p.angle * Pi / 180.0;
    double x2 = p.x + p.length * std::cos(a);
    double y2 = p.y + p.length * std::sin(a);
    coordinateentry::OntoWorkAreaEdge(x2, y2);
    if (invalid || !coordinateentry::OnWorkArea(p.x, p.y) || !coordinateentry::OnWorkArea(x2, y2)) {
        coordinateentry::Refuse(OnePointRefusedText, OnePointRefusedTitle);
        return;
    }
    createLine(p.x, p.y, x2, y2);
}

// ======== attribute class

void LineParametersAttributeClass::TwoPointsEntryActive() {
    TForm_LineParameters* d = Form_LineParameters;
    coordinateentry::SwitchEdits({d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2}, true);
    d->ActiveControl = d->Edit_X1;
}

void LineParametersAttributeClass::TwoPointsEntryInactive() {
    TForm_LineParameters* d = Form_LineParameters;
    coordinateentry::SwitchEdits({d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2}, false);
}

void LineParametersAttributeClass::OnePointEntryActive() {
    TForm_LineParameters* d = Form_LineParameters;
    coordinateentry::SwitchEdits({d->Edit_X, d->Edit_Y, d->Edit_Angle, d->Edit_Length}, true);
    d->ActiveControl = d->Edit_X;
}

void LineParametersAttributeClass::OnePointEntryInactive() {
    TForm_LineParameters* d = Form_LineParameters;
    coordinateentry::SwitchEdits({d->Edit_X, d->Edit_Y, d->Edit_Angle, d->Edit_Length}, false);
}

bool LineParametersAttributeClass::GetTwoPointsData(LineTwoPointsData& data) {
    TForm_LineParameters* d = Form_LineParameters;
    data.objtype = ObjLine;
    using coordinateentry::ReadNumber;
    const bool valid =
        ReadNumber(d->Edit_X1, text, data.x1) && ReadNumber(d->Edit_Y1, text, data.y1) &&
        ReadNumber(d->Edit_X2, text, data.x2) && ReadNumber(d->Edit_Y2, text, data.y2);
    return !valid;
}

bool LineParametersAttributeClass::GetOnePointData(LineOnePointData& data) {
    TForm_LineParameters* d = Form_LineParameters;
    data.objtype = ObjLine;
    using coordinateentry::ReadNumber;
    const bool valid = ReadNumber(d->Edit_X, text, data.x) && ReadNumber(d->Edit_Y, text, data.y) &&
                       ReadNumber(d->Edit_Angle, text, data.angle) &&
                       ReadNumber(d->Edit_Length, text, data.length);
    return !valid || data.angle < -MaxAngle || data.angle > MaxAngle;
}
