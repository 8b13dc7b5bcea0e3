// The drawing objects by index with their own pens, the whole drawing in its layering order on
// the screen and on the printer, and the plus-shaped marker.
#include "render/drawobject.h"

#include <algorithm>
#include <cmath>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "render/drawhelpers.h"
#include "render/pens.h"
#include "settings/C_select.h"
#include "vcl/graphics.h"

namespace {

// Each by-index drawer below passes this gate before it touches a pen or reads ObjectArray. A
// count above ObjectCapacity refuses every index, small ones included, so in that state the layer
// walk still visits objects but each drawer returns at once.
bool ValidObject(int32_t i) {
    const int32_t n = Form_Mivelta->objnum;
    return i >= 0 && i < n && n <= ObjectCapacity;
}

// Clamped so that the loops over the arrays stay within their bounds; a negative count gives 0 and
// the loops do not run.
int32_t ObjectCount() {
    return std::clamp(Form_Mivelta->objnum, 0, ObjectCapacity);
}

// The layers of a draw pass, bottom first. Later layers paint over earlier ones: routed objects
// over plain ones, deeper cuts over shallower, through cuts over partial cuts, the window
// selection on top.
constexpr int LayerCount = 8;

// Layer 0 takes plain objects, layers 1 to 5 the routed ones by depth level, layer 6 the through
// cuts and layer 7 the selection. A selected object belongs to layer 7 alone, but an unselected
// routed one can match several layers, so the answer is only usable together with the pending
// flags.
bool InLayer(int layer, int32_t i) {
    const ObjectRecord& o = ObjectArray[i];
    const bool routed = RoutedFlagArray[i];
    const bool selected = WindowSelectionArray[i];
    if (layer == 0) {
        return !routed && !selected;
    }
    if (layer <= 5) {
        const int k = layer - 1;
        // The depth test has no lower bound. With levels 2 and 5, a depth of 5 fails the first (3
        // is not below 0.05) and matches the second, while a depth of 2 matches both and is drawn
        // at the first.
        return depthlevelset[k] && routed && o.depth - depthlevel[k] < 0.05 && !selected;
    }
    if (layer == 6) {
        // The tolerance lets a depth that misses the thickness by rounding alone still count as
        // through: 9.9999995 against a thickness of 10 passes.
        return routed && o.depth + 1e-6 >= designattr.thickness && !selected;
    }
    return selected;
}

// Walks the layers over the pending objects; `draw` draws object i by its kind.
template <class DrawByKind> void DrawInLayers(bool* pending, DrawByKind draw) {
    ClearSlots(pending); // every slot pending
    const int32_t n = ObjectCount();
    for (int layer = 0; layer < LayerCount; ++layer) {
        for (int32_t i = 0; i < n; ++i) {
            // The pending flag makes the lowest matching layer win and keeps an object from being
            // drawn twice. Within a layer a higher index paints over a lower one.
            if (pending[i] && InLayer(layer, i)) {
                draw(i);
                pending[i] = false;
            }
        }
    }
}

} // namespace

// ---- screen, by index

void DrawObjectClass::Pointfunc(int32_t i) {
    if (!ValidObject(i)) {
        return;
    }
    // The pen is set before the kind is tested and reset after it, so the two calls stay paired
    // even when the object is of another kind and nothing is painted.
    ApplyScreenPen(i, PenKind::Point);
    if (ObjectArray[i].objtype == ObjPoint) {
        Point(ObjectArray[i]);
    }
    ResetScreenPen(PenKind::Point);
}

void DrawObjectClass::Linefunc(int32_t i) {
    if (!ValidObject(i)) {
        return;
    }
    ApplyScreenPen(i, PenKind::Line);
    if (ObjectArray[i].objtype == ObjLine) {
        Line(ObjectArray[i]);
    }
    ResetScreenPen(PenKind::Line);
}

void DrawObjectClass::Circlefunc(int32_t i) {
    if (!ValidObject(i)) {
        return;
    }
    ApplyScreenPen(i, PenKind::Circle);
    if (ObjectArray[i].objtype == ObjCircle) {
        Circle(ObjectArray[i]);
    }
    ResetScreenPen(PenKind::Circle);
}

void DrawObjectClass::Splinefunc(int32_t i) {
    if (!ValidObject(i)) {
        return;
    }
    ApplyScreenPen(i, PenKind::Spline);
    const int32_t type = ObjectArray[i].objtype;
    // Both kinds share one drawer, which reads objtype again to choose between the view's frame
    // and the parabola's own turned frame.
    if (type == ObjSpline || type == ObjRotatedSpline) {
        Spline(ObjectArray[i]);
    }
    ResetScreenPen(PenKind::Spline);
}

// ---- printer, by index

void DrawObjectClass::PointToPrinterfunc(int32_t i) {
    if (!ValidObject(i)) {
        return;
    }
    // The printer drawers paint once at the current view and ignore eraseatoldview and
    // drawatnewview, so no flags need setting here.
    ApplyPrinterPen(i, PenKind::Point);
    if (ObjectArray[i].objtype == ObjPoint) {
        PointToPrinter(ObjectArray[i]);
    }
    ResetPrinterPen(PenKind::Point);
}

void DrawObjectClass::LineToPrinterfunc(int32_t i) {
    if (!ValidObject(i)) {
        return;
    }
    ApplyPrinterPen(i, PenKind::Line);
    if (ObjectArray[i].objtype == ObjLine) {
        LineToPrinter(ObjectArray[i]);
    }
    ResetPrinterPen(PenKind::Line);
}

void DrawObjectClass::CircleToPrinterfunc(int32_t i) {
    if (!ValidObject(i)) {
        return;
    }
    ApplyPrinterPen(i, PenKind::Circle);
    if (ObjectArray[i].objtype == ObjCircle) {
        CircleToPrinter(ObjectArray[i]);
    }
    ResetPrinterPen(PenKind::Circle);
}

void DrawObjectClass::SplineToPrinterfunc(int32_t i) {
    if (!ValidObject(i)) {
        return;
    }
    ApplyPrinterPen(i, PenKind::Spline);
    const int32_t type = ObjectArray[i].objtype;
    if (type == ObjSpline || type == ObjRotatedSpline) {
        SplineToPrinter(ObjectArray[i]);
    }
    ResetPrinterPen(PenKind::Spline);
}

// ---- the whole drawing

void DrawObjectClass::AllObjects() {
    // Must run before the layer walk, since InLayer reads the depth levels.
    ComputeDepthLevels();
    const int32_t n = ObjectCount();

    // The erase pass, when the caller asks for one, paints only where the scroll offsets changed.
    const bool erase = eraseatoldview && ScrollChanged();
    // The caller's request has been read into `erase` by now, so the flag can be reused to tell
    // the single-object drawers to erase only.
    eraseatoldview = 1;
    drawatnewview = 0;
    if (erase) {
        // Each index goes to all four drawers, and the kind test inside them lets at most one
        // paint. Index order is enough because everything here is painted in the background
        // colour. The loop must finish before drawing starts, or erasing a later object would cut
        // into one already drawn at the new view.
        for (int32_t i = 0; i < n; ++i) {
            Pointfunc(i);
            Linefunc(i);
            Circlefunc(i);
            Splinefunc(i);
        }
    }

    eraseatoldview = 0;
    drawatnewview = 1;
    DrawInLayers(DrawPendingArray, [this](int32_t i) {
        switch (ObjectArray[i].objtype) {
        case ObjPoint:
            Pointfunc(i);
            break;
        case ObjLine:
            Linefunc(i);
            break;
        case ObjCircle:
            Circlefunc(i);
            break;
        case ObjSpline:
        case ObjRotatedSpline:
            Splinefunc(i);
            break;
        default:
            break;
        }
    });

    // Both flags are left set, so a later single-object call erases and draws. A caller that wants
    // no erase pass has to clear eraseatoldview before every call of AllObjects.
    eraseatoldview = 1;
    drawatnewview = 1;
}

void DrawObjectClass::AllObjectsToPrinter() {
    // The same layering as on the screen, with a pending array of its own and no erase pass.
    ComputeDepthLevels();
    DrawInLayers(PrintPendingArray, [this](int32_t i) {
        switch (ObjectArray[i].objtype) {
        case ObjPoint:
            PointToPrinterfunc(i);
            break;
        case ObjLine:
            LineToPrinterfunc(i);
            break;
        case ObjCircle:
            CircleToPrinterfunc(i);
            break;
        case ObjSpline:
        case ObjRotatedSpline:
            SplineToPrinterfunc(i);
            break;
        default:
            break;
        }
    });
}

// ---- marker

void DrawObjectClass::Marking(double x, double y) {
    // Takes unzoomed pixels and paints at the current view only, without a visibility test. A
    // centre at canvas pixel (100, 50) colours that pixel and (100, 51), (101, 50), (100, 49) and
    // (99, 50).
    const CanvasView view = CurrentView();
    const int64_t cx = view.X(x);
    const int64_t cy = view.Y(y);
    TCanvas* canvas = MainCanvas();
    const TColor colour = canvas->Pen->Color;
    SetPixelWide(canvas, cx, cy + 1, colour);
    SetPixelWide(canvas, cx + 1, cy, colour);
    SetPixelWide(canvas, cx, cy, colour);
    SetPixelWide(canvas, cx, cy - 1, colour);
    SetPixelWide(canvas, cx - 1, cy, colour);
}
