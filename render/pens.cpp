// The colour schemes, the default drawing pen, the depth levels and the per-object pen rules of
// the screen and the printer.
#include "render/pens.h"

#include <algorithm>
#include <cmath>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "render/drawhelpers.h"
#include "render/miveltaattribute.h"
#include "settings/C_select.h"
#include "vcl/graphics.h"

namespace {

// ---- the tap table: colour of every point, and its drawn size on the two standard drills
constexpr double SizePlain = 0.0;     // the tool's own width
constexpr double SizeOnePixel = -1.0; // a one-pixel base

struct TapEntry {
    TColor colour;
    double size3175;  // drill 0.3175 cm
    double size47625; // drill 0.47625 cm
};

constexpr TapEntry TapTable[19] = {
    {clRed, SizePlain, SizePlain},  {clNavy, SizePlain, SizeOnePixel},
    {clMaroon, 1.25, SizeOnePixel}, {clBlack, 1.25, SizeOnePixel},
    {clOlive, 1.375, SizeOnePixel}, {clFuchsia, 1.704, 1.136},
    {clPurple, 1.625, 1.083},       {clSilver, 2.125, 1.417},
    {clWhite, 2.5, 1.667},          {clYellow, 3.0, 2.0},
    {clTeal, 3.375, 2.25},          {clGray, SizePlain, SizeOnePixel},
    {clGreen, 1.323, SizeOnePixel}, {clLime, 1.575, 1.05},
    {clSilver, 2.142, 1.428},       {clAqua, 2.866, 1.911},
    {clBlue, 2.71, 1.806},          {clGray, 2.772, 1.845},
    {clBtnShadow, 3.244, 2.163},
};

constexpr double StandardDrill = 0.3175;
constexpr double LargeDrill = 0.47625;
constexpr double PixelsPerStandardDrill = 6.3611730386; // screen pixels of the 0.3175 cm tool

// The tap table's size for a point on one of the two standard drills; SizePlain otherwise.
double TapSize(const ObjectRecord& o, PenKind kind) {
    if (kind != PenKind::Point || o.tapnumber < 0 || o.tapnumber > 18) {
        return SizePlain;
    }
    if (std::fabs(o.diameter - StandardDrill) < 0.01) {
        return TapTable[o.tapnumber].size3175;
    }
    if (std::fabs(o.diameter - LargeDrill) < 0.01) {
        return TapTable[o.tapnumber].size47625;
    }
    return SizePlain;
}

// Tool width base in the tool's own unit: on screen pixels at zoom 1, on paper centimetres.
double ToolBase(const ObjectRecord& o, PenKind kind, bool screen) {
    const double size = TapSize(o, kind);
    if (size == SizeOnePixel) {
        // On paper the screen's one pixel in centimetres, not a whole centimetre: a tapped
        // 4.76 mm hole would print as a 10 mm disc.
        return screen ? 1.0 : StandardDrill / PixelsPerStandardDrill;
    }
    const double diameter = size == SizePlain ? o.diameter : o.diameter * size * 1.25;
    return screen ? diameter / StandardDrill * PixelsPerStandardDrill : diameter;
}

bool KindMatches(int32_t objtype, PenKind kind) {
    switch (kind) {
    case PenKind::Point:
        return objtype == ObjPoint;
    case PenKind::Line:
        return objtype == ObjLine;
    case PenKind::Circle:
        return objtype == ObjCircle;
    case PenKind::Spline:
        return objtype == ObjSpline || objtype == ObjRotatedSpline;
    }
    return false;
}

// The current object in aqua, and the gray or navy of objects a command is working on.
TColor Highlighted(int32_t i, PenKind kind, TColor colour) {
    const TForm_Mivelta* f = Form_Mivelta;
    const ObjectRecord& o = ObjectArray[i];
    if (i == f->propobj && KindMatches(o.objtype, kind) &&
        !(RoutIndexArray[i] == f->tracecnt - 1 && f->pointjustrouted)) {
        colour = clAqua;
    }
    const bool point = kind == PenKind::Point;
    if (!f->winchk) {
        const bool picked =
            (f->mirrorsegsel && i == f->mirrorobj) ||
            ((f->copysegsel || (f->mirrorsegsel && f->rotateseg)) && i == f->objnum - 1) ||
            (!point && f->breaksegsel && i == f->breakobj);
        if (picked) {
            colour = (f->duplicate || (!point && f->breaksegsel)) ? clNavy : clGray;
        }
    }
    if (WindowSelectionArray[i]) {
        if (f->winchk) {
            if (f->mirrorsegsel || (kind == PenKind::Spline && f->rotateseg)) {
                colour = f->duplicate ? clNavy : clGray;
            }
            if (f->copysegsel) {
                colour = f->duplicate ? clNavy : clGray;
            }
        }
        if (f->mergesel) {
            colour = clGray;
        }
    }
    return colour;
}

// Colour of a routed object by its place in the rout sequence and its depth, before the colour
// scheme; red when its depth takes no level (a through cut).
TColor RoutedColour(int32_t i) {
    const ObjectRecord& o = ObjectArray[i];
    if (RoutIndexArray[i] == 0) {
        return o.depth + 1e-6 >= designattr.thickness ? clGreen : clOlive;
    }
    static constexpr TColor levelColours[5] = {clInfoBk, clSilver, clGray, clWindowFrame, clMaroon};
    for (int k = 0; k < 5; ++k) {
        if (depthlevelset[k] && o.depth - depthlevel[k] < 0.05) {
            return levelColours[k];
        }
    }
    return clRed;
}

bool ValidIndex(int32_t i) {
    const int32_t n = Form_Mivelta->objnum;
    return i >= 0 && i < n && n <= ObjectCapacity;
}

// Largest depth below `limit` (strictly) among objects cut less deep than the material, or
// -1,000,000 when there is none.
double DeepestBelow(double limit, bool bounded) {
    const int32_t n = std::min(Form_Mivelta->objnum, ObjectCapacity);
    const double thickness = designattr.thickness;
    double best = -1000000.0;
    for (int32_t i = 0; i < n; ++i) {
        const double d = ObjectArray[i].depth;
        if (d + 1e-6 < thickness && (!bounded || d < limit) && d > best) {
            best = d;
        }
    }
    return best;
}

} // namespace

// ---- colour schemes

TColor TForm_Mivelta::pencolorfunc(TForm_Mivelta* form, TColor color, bool background) {
    const TForm_Mivelta* f = form != nullptr ? form : this;
    if (!background && color == clRed) {
        switch (f->canvascolor) {
        case 1:
            return clBlack;
        case 2:
            return clRed;
        case 3:
            return clGreen;
        case 4:
            return clBlue;
        case 5:
            return clWhite;
        default:
            return color;
        }
    }
    if (background && color == clBtnFace) {
        switch (f->backgroundcolor) {
        case 1:
            return clWhite;
        case 2:
            return clBlack;
        case 3:
            return clAppWorkSpace;
        default:
            return color;
        }
    }
    return color;
}

void MiveltaAttributeClass::PenStyleForDrawing() {
    if (Form_Mivelta == nullptr) {
        return; // no main window yet (built outside the application's form creation)
    }
    TPen* pen = MainCanvas()->Pen;
    pen->Mode = pmCopy;
    pen->Color = DrawingRed();
    pen->Width = 1;
    pen->Style = psSolid;
}

// ---- depth levels

void ComputeDepthLevels() {
    for (int k = 0; k < 4; ++k) {
        depthlevel[k] = 0.4;
    }
    for (int k = 0; k < 5; ++k) {
        depthlevelset[k] = 0;
    }
    const double deepest = DeepestBelow(0.0, false);
    if (deepest > -10.0) {
        depthlevel[4] = deepest;
        depthlevelset[4] = 1;
    } else {
        depthlevel[4] = 0.4;
    }
    for (int k = 3; k >= 0; --k) {
        const double found = DeepestBelow(depthlevel[k + 1] - 0.1, true);
        if (found > -10.0) {
            depthlevel[k] = found;
            depthlevelset[k] = 1;
        } else {
            depthlevel[k] = depthlevel[k + 1];
        }
    }
}

// ---- widths and taps

int32_t OddPenWidth(double width) {
    const int32_t n = RoundHalfAway(width);
    if (n < 1) {
        return 1; // before the odd rule: the least int has no int below it
    }
    return n % 2 == 0 ? n - 1 : n;
}

int32_t ToolPenWidth(double diametercm) {
    return OddPenWidth(diametercm * 3.149606299212598 * 6.3611730386);
}

bool TapColour(int32_t tapnumber, TColor& colour) {
    if (tapnumber < 0 || tapnumber > 18) {
        return false;
    }
    colour = TapTable[tapnumber].colour;
    return true;
}

// ---- the screen pen rule

void ApplyScreenPen(int32_t i, PenKind kind) {
    if (!ValidIndex(i)) {
        return;
    }
    TForm_Mivelta* f = Form_Mivelta;
    TPen* pen = MainCanvas()->Pen;
    const ObjectRecord& o = ObjectArray[i];
    const TColor red = DrawingRed();
    auto mapped = [f](TColor c) { return f->pencolorfunc(f, c, false); };

    TColor colour = pen->Color;
    if (kind == PenKind::Point) {
        TapColour(o.tapnumber, colour);
        colour = mapped(colour);
    } else {
        colour = o.depth < -1.0 ? mapped(clHighlight) : red;
    }
    pen->Style = psSolid;
    colour = Highlighted(i, kind, colour);

    const double w = ToolBase(o, kind, true) * f->tracewidthcanvas;
    const int32_t n = OddPenWidth(w);
    f->routpenwidth = n;
    int32_t m = f->zoom > 1.0 ? OddPenWidth(w * f->zoom) : n;
    if (lathemode && o.diameter < 0.050001) {
        m = 1;
    }

    if (!RoutedFlagArray[i]) {
        pen->Width = 1;
    } else if (f->showroutelements) {
        pen->Width = m;
        if (colour == red) {
            colour = mapped(RoutedColour(i));
        }
    } else {
        pen->Width = 1;
        if (colour == red) {
            colour = mapped(RoutIndexArray[i] == 0 ? clGreen : clFuchsia);
        }
    }
    pen->Color = colour;
}

void ResetScreenPen(PenKind kind) {
    TPen* pen = MainCanvas()->Pen;
    pen->Width = 1;
    if (kind == PenKind::Point) {
        pen->Color = DrawingRed();
    }
}

// ---- the printer pen rule: no colour schemes, widths in printer pixels

void ApplyPrinterPen(int32_t i, PenKind kind) {
    if (!ValidIndex(i)) {
        return;
    }
    TForm_Mivelta* f = Form_Mivelta;
    TPen* pen = PrinterCanvas()->Pen;
    const ObjectRecord& o = ObjectArray[i];

    TColor colour = pen->Color;
    if (kind == PenKind::Point) {
        TapColour(o.tapnumber, colour);
    } else {
        colour = (kind == PenKind::Spline && o.depth < -1.0) ? clHighlight : clRed;
    }
    pen->Style = psSolid;
    colour = Highlighted(i, kind, colour);

    const double w =
        ToolBase(o, kind, false) * f->tracewidthprint * f->pixelspercm / printfitfactor;
    f->routpenwidth = OddPenWidth(w);
    int32_t m = f->zoom > 1.0 ? OddPenWidth(f->routpenwidth * f->zoom) : f->routpenwidth;
    if (lathemode && o.diameter < 0.050001) {
        m = 1;
    }

    if (!RoutedFlagArray[i]) {
        pen->Width = printppiratio;
    } else if (f->showroutelements) {
        pen->Width = m;
        if (colour == clRed) {
            colour = RoutedColour(i);
        }
    } else {
        pen->Width = printppiratio;
        if (colour == clRed) {
            colour = RoutIndexArray[i] == 0 ? clGreen : clFuchsia;
        }
    }

    static constexpr TColor printColours[5] = {clNone, clBlack, clRed, clGreen, clBlue};
    if (f->printcolor >= 1 && f->printcolor <= 4) {
        colour = printColours[f->printcolor];
    }
    pen->Color = colour;
}

void ResetPrinterPen(PenKind kind) {
    TPen* pen = PrinterCanvas()->Pen;
    pen->Width = printppiratio;
    if (kind == PenKind::Point) {
        pen->Color = clRed;
    }
}
