// The point dialog: its window, "Use Mouse", Continue with the range check and the new point,
// its keys and its close box.
#include "dialogs/Point_parameters.h"

#include "app/Mivelta1.h"
#include "app/placecontrol.h"
#include "dialogs/coordinateentry.h"
#include "model/objectrecord.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "vcl/paths.h"

// Turns two typed coordinates into a drill point, or hands the point command to the mouse. The
// constructor ties the controls to their handlers, and the button and the Enter key both end in
// Butn_ContinueClickEventfunc, which chooses its path by usemouse. The check box flips that flag
// and switches the edits through the shared attribute object, which finds them through
// Form_PointParameters, so that pointer must be set before the box is used.
TForm_PointParameters* Form_PointParameters = nullptr;
PointParametersAttributeClass pointparametersattribute;

namespace {

constexpr int PointTip = 182;
constexpr int RefusedText = 244;
constexpr int RefusedTitle = 245;
constexpr char EnterChar = 13;
constexpr char EscChar = 27;

} // namespace

TForm_PointParameters::TForm_PointParameters(TComponent* owner) : TForm(owner) {
    Caption = "Point Parameters";
    SetBounds(200, 150, 260, 170);
    // Lets the form see each key before the focused control does, so Enter and Esc work from
    // inside either edit.
    KeyPreview = true;
    Lbl_Point1 = PlaceLabel(this, this, "Point", 72, 16);
    Lbl_X = PlaceLabel(this, this, "X(cm):", 16, 40);
    Lbl_Y = PlaceLabel(this, this, "Y(cm):", 16, 68);
    Edit_X1 = PlaceControl<TEdit>(this, this, 72, 36, 97, 21);
    Edit_Y1 = PlaceControl<TEdit>(this, this, 72, 64, 97, 21);
    ChkBox_UseMouse = PlaceControl<TCheckBox>(this, this, "Use Mouse", 16, 104, 105, 17);
    Butn_Continue = PlaceControl<TButton>(this, this, "Continue", 136, 100, 97, 25);

    ChkBox_UseMouse->OnClick = [this](TObject* s) { ChkBox_UseMouseClickEvent(s); };
    Butn_Continue->OnClick = [this](TObject* s) { Butn_ContinueClickEvent(s); };
    OnKeyPress = [this](TObject* s, char& key) { EnterKeyPress(s, key); };
    OnClose = [this](TObject* s, TCloseAction& action) { CloseWindowClicked(s, action); };
    // The window icon from the install folder, or the current folder when none is known.
    if (Form_Mivelta != nullptr) {
        Icon->LoadFromFile(vcl::dataPath(Form_Mivelta->programdir, "mvlogo.ico"));
    }
    usemouse = false;
}

void TForm_PointParameters::ChkBox_UseMouseClickEvent(TObject*) {
    TraceScope trace("TForm_PointParameters::ChkBox_UseMouseClickEvent");
    // The flag is flipped, not read from the box, so the two agree only while both start unchecked
    // and each change of the box runs this handler once.
    if (usemouse) {
        usemouse = false;
        pointparametersattribute.PointEntryActive();
    } else {
        usemouse = true;
        pointparametersattribute.PointEntryInactive();
    }
}

void TForm_PointParameters::Butn_ContinueClickEvent(TObject*) {
    Butn_ContinueClickEventfunc();
}

void TForm_PointParameters::EnterKeyPress(TObject*, char& Key) {
    if (Key == EnterChar) {
        // A zeroed key goes no further, so the focused edit does not handle it as well.
        Key = 0;
        Butn_ContinueClickEventfunc();
    } else if (Key == EscChar) {
        Key = 0;
        coordinateentry::GiveMainWindowBack(this, true);
    }
}

void TForm_PointParameters::CloseWindowClicked(TObject*, TCloseAction& Action) {
    coordinateentry::GiveMainWindowBack(this, true);
    Action = caNone; // hidden already
}

void TForm_PointParameters::Butn_ContinueClickEventfunc() {
    TraceScope trace("TForm_PointParameters::Butn_ContinueClickEventfunc");
    // Comes ahead of every branch, so the main window is already back when the mouse command is
    // armed or an entry is refused.
    coordinateentry::GiveMainWindowBack(this, true);
    if (usemouse) {
        coordinateentry::ArmMouseCommand(&TForm_Mivelta::drawpoint, PointTip);
        return;
    }
    double x = 0.0;
    double y = 0.0;
    // A bad X stops the test before Y is read, and the work area check runs only once both numbers
    // are known.
    const bool valid = coordinateentry::ReadNumber(Edit_X1, entrytext, x) &&
                       coordinateentry::ReadNumber(Edit_Y1, entrytext, y);
    if (!valid || !coordinateentry::OnWorkArea(x, y)) {
        coordinateentry::Refuse(RefusedText, RefusedTitle);
        return;
    }
    // A point has one position, so the pair is passed as both ends: 3 and 4 go in as 3, 4, 3, 4.
    // The results are taken from machcoords below, so this call must come first.
    unitconv.UserToMachine(x, y, x, y, 0.0, 0.0, 0.0, 0.0, 0.0, ObjPoint);
    ObjectRecord point = EmptyObjectRecord;
    point.x1 = machcoords.x1;
    point.y1 = machcoords.y1;
    point.x2 = machcoords.x2;
    point.y2 = machcoords.y2;
    point.objtype = ObjPoint;
    coordinateentry::AppendTypedObject(point, Form_Mivelta->tap);
}

// ======== attribute class

void PointParametersAttributeClass::PointEntryActive() {
    TForm_PointParameters* d = Form_PointParameters;
    coordinateentry::SwitchEdits({d->Edit_X1, d->Edit_Y1}, true);
    // Follows the enabling, since a disabled edit cannot take the focus.
    d->ActiveControl = d->Edit_X1;
}

void PointParametersAttributeClass::PointEntryInactive() {
    TForm_PointParameters* d = Form_PointParameters;
    coordinateentry::SwitchEdits({d->Edit_X1, d->Edit_Y1}, false);
}
