// The steps the typed-coordinate dialogs share, in the order their Continue runs them.
#include "dialogs/coordinateentry.h"

#include "dialogs/Input_parameter.h"
#include "model/capacityguard.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

namespace {

// How far beyond an edge a worked-out point still counts as on it: a thousandth of a machine
// unit, far above the trace of the angle and far below what the machine units tell apart.
constexpr double EdgeSlackUnits = 0.001;

// Moves one coordinate onto the nearer end of 0 to `high` only when it lies less than `slack`
// outside. Anything farther out comes back unchanged, so a later OnWorkArea still refuses it.
double ontoEdge(double v, double high, double slack) {
    if (v < 0.0 && v > -slack) {
        return 0.0;
    }
    if (v > high && v < high + slack) {
        return high;
    }
    return v;
}

// Every command and click-step byte that arming a mouse command from a dialog sets or clears.
bool TForm_Mivelta::*const armedState[] = {
    &TForm_Mivelta::drawline,     &TForm_Mivelta::drawcircle,       &TForm_Mivelta::drawarc,
    &TForm_Mivelta::drawspline,   &TForm_Mivelta::drawpoint,        &TForm_Mivelta::eraseseg,
    &TForm_Mivelta::zoomwin,      &TForm_Mivelta::oriset,           &TForm_Mivelta::pt2set,
    &TForm_Mivelta::copyseg,      &TForm_Mivelta::copysegsel,       &TForm_Mivelta::pasteseg,
    &TForm_Mivelta::breakseg,     &TForm_Mivelta::breaksegsel,      &TForm_Mivelta::mirrorseg,
    &TForm_Mivelta::mirrorsegsel, &TForm_Mivelta::rotateseg,        &TForm_Mivelta::winoriset,
    &TForm_Mivelta::routprof,     &TForm_Mivelta::routprofsemiauto, &TForm_Mivelta::mergesel,
    &TForm_Mivelta::scalesel,     &TForm_Mivelta::modify,           &TForm_Mivelta::eraserout,
    &TForm_Mivelta::protrusion,   &TForm_Mivelta::offsetauto,       &TForm_Mivelta::gcodeoffset,
};

} // namespace

namespace coordinateentry {

// The text stays in `scratch`, so after a failed group read it holds the entry that was refused.
bool ReadNumber(TEdit* edit, std::string& scratch, double& value) {
    scratch = edit->Text();
    // The library's conversion refuses empty text and anything that is not a whole number.
    return TryStrToFloat(scratch, value);
}

// The comparison has no tolerance: an x of -0.0000001 is refused. A point computed from an angle
// must therefore go through OntoWorkAreaEdge first.
bool OnWorkArea(double x, double y) {
    const TForm_Mivelta* f = Form_Mivelta;
    return x >= 0.0 && x <= f->workwidth && y >= 0.0 && y <= f->workheight;
}

void OntoWorkAreaEdge(double& x, double& y) {
    const TForm_Mivelta* f = Form_Mivelta;
    // Dividing by the machine units per shown unit turns the slack into cm or inches; at 1000
    // units per cm, for example, it would be 0.000001 cm.
    const double slack =
        EdgeSlackUnits / (unitconv.metric ? unitconv.unitspercm : unitconv.unitsperinch);
    x = ontoEdge(x, f->workwidth, slack);
    y = ontoEdge(y, f->workheight, slack);
}

// `values` needs room for one number per edit. On false it may be partly overwritten, so callers
// must not use it then.
bool ReadPointsOnWorkArea(std::initializer_list<TEdit*> edits, std::string& scratch,
                          double* values) {
    size_t k = 0;
    for (TEdit* edit : edits) {
        if (!ReadNumber(edit, scratch, values[k])) {
            return false;
        }
        ++k;
    }
    // Four edits give the pairs (0, 1) and (2, 3); an unpaired last value would be read but not
    // checked. Writing the test as i + 1 < k also avoids the unsigned wrap of k - 1 for an empty
    // list.
    for (size_t i = 0; i + 1 < k; i += 2) {
        if (!OnWorkArea(values[i], values[i + 1])) {
            return false;
        }
    }
    return true;
}

void SwitchEdits(std::initializer_list<TEdit*> edits, bool on) {
    for (TEdit* edit : edits) {
        edit->Enabled = on;
        edit->Color = on ? clWindow : clInactiveCaption;
    }
}

void GiveMainWindowBack(TForm* dialog, bool focus) {
    dialog->Hide();
    TForm_Mivelta* f = Form_Mivelta;
    // Enabling comes before SetFocus because a disabled window cannot take the keyboard focus.
    f->Enabled = true;
    f->BringToFront();
    if (focus) {
        f->SetFocus();
    }
    refocusmain = true;
}

void GiveMainWindowBackForPlacement(TForm* wizard) {
    refocusmain = true;
    wizard->Hide();
    // While the input box is visible the main window is not enabled here; only the wizard is
    // hidden and the refocus request left set.
    if (Form_InputParameter == nullptr || !Form_InputParameter->Visible()) {
        GiveMainWindowBack(wizard, true);
    }
}

void Refuse(int textslot, int titleslot) {
    Application->MessageBox(miveltaattribute.UiTextTable[textslot],
                            miveltaattribute.UiTextTable[titleslot], MB_OK);
    // Set after the message box returns, since MessageBox blocks until it is closed. The dialog
    // itself is not hidden, so the entry can be corrected.
    refocusmain = true;
}

void ArmMouseCommand(bool TForm_Mivelta::*mode, int tipslot) {
    TForm_Mivelta& f = *Form_Mivelta;
    // Clearing must come before setting, as `mode` may itself be in the list. A command missing
    // from armedState would stay set beside the new one.
    for (bool TForm_Mivelta::*member : armedState) {
        f.*member = false;
    }
    f.*mode = true;
    f.StaticText4->Caption = miveltaattribute.UiTextTable[tipslot];
}

bool AppendTypedObject(ObjectRecord object, int32_t tapnumber) {
    TraceScope trace("AppendTypedObject");
    TForm_Mivelta& f = *Form_Mivelta;
    if (!CapacityGuard(f.objnum, 1)) {
        return false;
    }
    // `object` is a copy, so the caller's record keeps its own diameter, depth and tap number.
    object.diameter = f.drilldiameter;
    object.depth = f.keepout ? KeepOutDepth : f.depthofcut;
    object.tapnumber = tapnumber;
    const int32_t i = f.objnum;
    ObjectArray[i] = object;
    // The arrays run parallel by object index, so the flag and rout index of the new slot are
    // reset along with the record.
    RoutedFlagArray[i] = false;
    RoutIndexArray[i] = -1;
    ++f.objnum;
    if (object.objtype == ObjPoint) {
        drawobject.Pointfunc(i);
    } else if (object.objtype == ObjCircle) {
        drawobject.Circlefunc(i);
    } else {
        // Every type other than a point or circle is drawn as a line, so callers must pass only
        // those three.
        drawobject.Linefunc(i);
    }
    drawobject.Undo();
    return true;
}

} // namespace coordinateentry
