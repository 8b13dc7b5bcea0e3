// Steps the random editing runs share: what they draw from the rng, commands given by the mouse
// or typed in their dialogs, and the store as a project opened. Each draws from the rng in the
// order the runs always did, so that a seed gives the same run.
#pragma once

#include "dialogs/Input_parameter.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Point_parameters.h"
#include "model/objectrecord.h"
#include "model/objectstore.h"
#include "model/undo.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>

namespace sessionsteps {

using Click = void (*)(int x, int y);

// A developer's longer hunt: the variable `name`, when set to a whole number, in place of what the
// suite runs.
inline int huntSetting(const char* name, int otherwise) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return otherwise;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 0 && value <= 2000000000 ? int(value) : otherwise;
}

// No drawing or editing command under way, none waiting for a click.
inline void noCommand() {
    TForm_Mivelta& m = *Form_Mivelta;
    for (bool TForm_Mivelta::*flag :
         {&TForm_Mivelta::drawline,        &TForm_Mivelta::drawcircle,
          &TForm_Mivelta::drawarc,         &TForm_Mivelta::drawspline,
          &TForm_Mivelta::drawpoint,       &TForm_Mivelta::eraseseg,
          &TForm_Mivelta::copyseg,         &TForm_Mivelta::breakseg,
          &TForm_Mivelta::mirrorseg,       &TForm_Mivelta::rotateseg,
          &TForm_Mivelta::routprof,        &TForm_Mivelta::routprofsemiauto,
          &TForm_Mivelta::scalesel,        &TForm_Mivelta::modify,
          &TForm_Mivelta::eraserout,       &TForm_Mivelta::protrusion,
          &TForm_Mivelta::winoriset,       &TForm_Mivelta::copysegsel,
          &TForm_Mivelta::pasteseg,        &TForm_Mivelta::breaksegsel,
          &TForm_Mivelta::mirrorsegsel,    &TForm_Mivelta::oriset,
          &TForm_Mivelta::pt2set,          &TForm_Mivelta::winchk,
          &TForm_Mivelta::inputrotation,   &TForm_Mivelta::inputrotenter,
          &TForm_Mivelta::inputtranslation}) {
        m.*flag = false;
    }
}

// The first end of an object as drawn, in machine units: a turned parabola's turned and moved.
inline std::pair<double, double> firstEnd(const ObjectRecord& r) {
    if (r.objtype != ObjRotatedSpline) {
        return {r.x1, r.y1};
    }
    const double t = r.radius / 3600.0 * M_PI / 180.0;
    return {r.angle1 + r.x1 * std::cos(t) - r.y1 * std::sin(t),
            r.angle2 + r.x1 * std::sin(t) + r.y1 * std::cos(t)};
}

// How a selection window is drawn: its first corner within (20, 20) + `cornerx` by `cornery`, the
// other at least `least` further on and up to `extrax` by `extray` more.
struct WindowDraw {
    int cornerx, cornery, least, extrax, extray;
};

// A window from either corner.
inline void randomWindow(std::mt19937& rng, const WindowDraw& d, int& wx, int& wy, int& wx2,
                         int& wy2) {
    wx = 20 + int(rng() % uint32_t(d.cornerx));
    wy = 20 + int(rng() % uint32_t(d.cornery));
    wx2 = wx + d.least + int(rng() % uint32_t(d.extrax));
    wy2 = wy + d.least + int(rng() % uint32_t(d.extray));
    if (rng() % 2 == 1) {
        std::swap(wx, wx2);
        std::swap(wy, wy2);
    }
}

// A point in the view away from its edges.
inline TPoint randomPoint(std::mt19937& rng) {
    const int x = 40 + int(rng() % 650);
    return TPoint{x, 40 + int(rng() % 450)};
}

inline void lineByMouse(TPoint a, TPoint b, Click click) {
    Form_Mivelta->drawline = true;
    click(a.x, a.y);
    click(b.x, b.y);
}

// A circle by its centre and a rim point up to 70 to the right.
inline void circleByMouse(std::mt19937& rng, TPoint a, Click click) {
    Form_Mivelta->drawcircle = true;
    click(a.x, a.y);
    click(a.x + 10 + int(rng() % 60), a.y);
}

// An arc or a parabola from `a` to `b` through a point near their middle.
inline void curveThroughThree(std::mt19937& rng, TPoint a, TPoint b, Click click) {
    const int cx = (a.x + b.x) / 2 + int(rng() % 81) - 40;
    const TPoint c{cx, (a.y + b.y) / 2 + int(rng() % 81) - 40};
    (rng() % 2 == 1 ? Form_Mivelta->drawarc : Form_Mivelta->drawspline) = true;
    click(a.x, a.y);
    click(c.x, c.y);
    click(b.x, b.y);
}

// Typed in its dialog, in view pixels / 20, with no click.
inline void typedLine(TPoint a, TPoint b) {
    Form_Mivelta->Line1->Click();
    TForm_LineParameters* d = Form_LineParameters;
    d->ChkBox_UseMouse->Checked = false;
    d->RadioButton1->Checked = true;
    d->Edit_X1->Text = std::to_string(a.x / 20.0);
    d->Edit_Y1->Text = std::to_string(a.y / 20.0);
    d->Edit_X2->Text = std::to_string(b.x / 20.0);
    d->Edit_Y2->Text = std::to_string(b.y / 20.0);
    d->Butn_Continue->Click();
}

inline void typedPoint(TPoint a) {
    Form_Mivelta->Point1->Click();
    TForm_PointParameters* d = Form_PointParameters;
    d->ChkBox_UseMouse->Checked = false;
    d->Edit_X1->Text = std::to_string(a.x / 20.0);
    d->Edit_Y1->Text = std::to_string(a.y / 20.0);
    d->Butn_Continue->Click();
}

// Once a rotation has its selection: one of `angles` typed, then the centre clicked at `a`.
inline void typedRotationAngle(std::mt19937& rng, const char* const (&angles)[5], TPoint a,
                               Click click) {
    if (Form_Mivelta->mirrorsegsel) {
        Form_InputParameter->Edit_X1->Text = angles[rng() % 5];
        Form_InputParameter->Butn_Continue->Click();
        click(a.x, a.y);
    }
}

// An empty store and drawing, no marks, before a drawing is added.
inline void emptyStore() {
    ClearDocumentArrays();
    for (bool* marks : {WindowSelectionArray, RotateSelectionArray, RedoMarkArray}) {
        ClearSlots(marks);
    }
    routingtest::clearDrawing();
}

// Opened as a project is: the loaded document in all ten snapshots.
inline void openedAsProject() {
    Form_Mivelta->undoslot = 1;
    RaiseDocumentExtent(Form_Mivelta->objnum, Form_Mivelta->tracecnt);
    StoreDocumentInAllSnapshots();
}

// Every object has a kind, and no keep-out object is routed.
inline void expectObjectsSound() {
    for (int32_t k = 0; k < Form_Mivelta->objnum; ++k) {
        EXPECT_FALSE(RoutedFlagArray[k] && ObjectArray[k].depth <= RoutingKeepOutLimit)
            << "keep-out object " << k << " routed";
        EXPECT_GE(ObjectArray[k].objtype, ObjSpline) << "object " << k << " has no kind";
        EXPECT_LE(ObjectArray[k].objtype, ObjPoint) << "object " << k << " has no kind";
    }
}

} // namespace sessionsteps
