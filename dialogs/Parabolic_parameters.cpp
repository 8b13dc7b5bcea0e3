// The parabola dialog: its window, "Use Mouse", "Horizontal Parabola", Continue with the range
// check and the parabola through the three typed points, its keys and its close box.
#include "dialogs/Parabolic_parameters.h"

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "dialogs/coordinateentry.h"
#include "interaction/curves.h"
#include "model/trace.h"
#include "vcl/paths.h"

TForm_ParabolicParameters* Form_ParabolicParameters = nullptr;
ParabolicParametersAttributeClass parabolicparametersattribute;

namespace {

constexpr int ParabolaTip = 190;
constexpr int TangentParabolaTip = 246;
constexpr int RefusedText = 262;
constexpr int RefusedTitle = 263;

} // namespace

TForm_ParabolicParameters::TForm_ParabolicParameters(TComponent* owner) : TForm(owner) {
    Caption = "Parabolic Parameters";
    SetBounds(200, 150, 420, 200);
    KeyPreview = true;
    Lbl_Point1 = PlaceLabel(this, this, "Point 1", 72, 40);
    Lbl_Point2 = PlaceLabel(this, this, "Point 2", 176, 40);
    Lbl_Point3 = PlaceLabel(this, this, "Point 3", 280, 40);
    Lbl_X = PlaceLabel(this, this, "X (cm):", 16, 64);
    Lbl_Y = PlaceLabel(this, this, "Y (cm):", 16, 92);
    Edit_X1 = PlaceControl<TEdit>(this, this, 72, 60, 97, 21);
    Edit_Y1 = PlaceControl<TEdit>(this, this, 72, 88, 97, 21);
    Edit_X2 = PlaceControl<TEdit>(this, this, 176, 60, 97, 21);
    Edit_Y2 = PlaceControl<TEdit>(this, this, 176, 88, 97, 21);
    Edit_X3 = PlaceControl<TEdit>(this, this, 280, 60, 97, 21);
    Edit_Y3 = PlaceControl<TEdit>(this, this, 280, 88, 97, 21);
    CheckBox1HoriPara = PlaceControl<TCheckBox>(this, this, "Horizontal Parabola", 16, 12, 160, 17);
    ChkBox_UseMouse = PlaceControl<TCheckBox>(this, this, "Use Mouse", 16, 132, 97, 17);
    Butn_Continue = PlaceControl<TButton>(this, this, "Continue", 296, 126, 97, 25);

    ChkBox_UseMouse->OnClick = [this](TObject* s) { ChkBox_UseMouseClickEvent(s); };
    CheckBox1HoriPara->OnClick = [this](TObject* s) { ChkBox_HoriParabolaClickEvent(s); };
    Butn_Continue->OnClick = [this](TObject* s) { Butn_ContinueClickEvent(s); };
    OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { EnterKeyPress(s, key, shift); };
    OnClose = [this](TObject* s, TCloseAction& action) { CloseWindowClicked(s, action); };

    // The window icon from the install folder, or the current folder when none is known.
    if (Form_Mivelta != nullptr) {
        Icon->LoadFromFile(vcl::dataPath(Form_Mivelta->programdir, "mvlogo.ico"));
    }
    usemouse = false;
}

void TForm_ParabolicParameters::ChkBox_UseMouseClickEvent(TObject*) {
    TraceScope trace("TForm_ParabolicParameters::ChkBox_UseMouseClickEvent");
    if (usemouse) {
        usemouse = false;
        parabolicparametersattribute.ThreePointsEntryActive();
    } else {
        usemouse = true;
        parabolicparametersattribute.ThreePointsEntryInactive();
    }
}

void TForm_ParabolicParameters::ChkBox_HoriParabolaClickEvent(TObject*) {
    TraceScope trace("TForm_ParabolicParameters::ChkBox_HoriParabolaClickEvent");
    if (Form_Mivelta != nullptr) {
        Form_Mivelta->horiparabola = !Form_Mivelta->horiparabola;
    }
}

void TForm_ParabolicParameters::Butn_ContinueClickEvent(TObject*) {
    Butn_ContinueClickEventfunc();
}

void TForm_ParabolicParameters::EnterKeyPress(TObject*, WORD& Key, TShiftState) {
    if (Key == VK_RETURN) {
        Key = 0;
        Butn_ContinueClickEventfunc();
    } else if (Key == VK_ESCAPE) {
        Key = 0;
        coordinateentry::GiveMainWindowBack(this, false);
    }
}

void TForm_ParabolicParameters::CloseWindowClicked(TObject*, TCloseAction& Action) {
    coordinateentry::GiveMainWindowBack(this, false);
    Action = caNone; // hidden already
}

void TForm_ParabolicParameters::Butn_ContinueClickEventfunc() {
    TraceScope trace("TForm_ParabolicParameters::Butn_ContinueClickEventfunc");
    coordinateentry::GiveMainWindowBack(this, false);
    if (usemouse) {
        coordinateentry::ArmMouseCommand(&TForm_Mivelta::drawspline, Form_Mivelta->tangent2pts
                                                                         ? TangentParabolaTip
                                                                         : ParabolaTip);
        return;
    }
    parabolicparametersattribute.GetThreePointsData();
}

// ======== attribute class

void ParabolicParametersAttributeClass::ThreePointsEntryActive() {
    TForm_ParabolicParameters* d = Form_ParabolicParameters;
    coordinateentry::SwitchEdits(
        {d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X3, d->Edit_Y3}, true);
    d->ActiveControl = d->Edit_X1;
}

void ParabolicParametersAttributeClass::ThreePointsEntryInactive() {
    TForm_ParabolicParameters* d = Form_ParabolicParameters;
    coordinateentry::SwitchEdits(
        {d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X3, d->Edit_Y3}, false);
}

void ParabolicParametersAttributeClass::GetThreePointsData() {
    TraceScope trace("ParabolicParametersAttributeClass::GetThreePointsData");
    TForm_ParabolicParameters* d = Form_ParabolicParameters;
    double p[6] = {};
    if (!coordinateentry::ReadPointsOnWorkArea(
            {d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X3, d->Edit_Y3}, text, p)) {
        coordinateentry::Refuse(RefusedText, RefusedTitle);
        return;
    }
    NewParabolaThroughPoints(*Form_Mivelta, p, false);
}
