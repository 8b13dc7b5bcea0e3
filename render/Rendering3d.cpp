// The 3D preview window: its hidden panel, its three events and the polygon measures it lends the
// area command. Closing it only hides it: the main window stays enabled while it is shown.
#include "render/Rendering3d.h"

#include <new>

#include "app/placecontrol.h"
#include "model/trace.h"
#include "render/polygon.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

TForm_3DRendering* Form_3DRendering = nullptr;

namespace {

// The panel's controls hidden, in the order a click hides them.
void hidePanel(TForm_3DRendering& form) {
    for (TControl* c : {static_cast<TControl*>(form.Label1), static_cast<TControl*>(form.Label2),
                        static_cast<TControl*>(form.Button1), static_cast<TControl*>(form.Button2),
                        static_cast<TControl*>(form.Button3), static_cast<TControl*>(form.Button4),
                        static_cast<TControl*>(form.Button5), static_cast<TControl*>(form.Image1),
                        static_cast<TControl*>(form.Shape1)}) {
        c->Visible = false;
    }
}

} // namespace

TForm_3DRendering::TForm_3DRendering(TComponent* owner) : TForm(owner) {
    Caption = "3D Rendering";
    // Through the form's own setters, so that the client area and its canvas take the size at
    // once, before the window is first shown.
    Left = 59;
    Top = 155;
    Width = 934;
    Height = 486;
    Color = clBtnFace;
    Font->Name = "MS Sans Serif";
    Font->Height = 11;

    // The panel in the lower right corner: stored hidden, and nothing shows it.
    Shape1 = PlaceControl<TShape>(this, this, 744, 344, 169, 105);
    Shape1->Brush->Color = clBtnFace;
    Shape1->Pen->Style = psClear;
    Label1 = PlaceControl<TLabel>(this, this, "X (cm) :", 744, 344, 36, 13);
    Label2 = PlaceControl<TLabel>(this, this, "Y (cm) :", 824, 344, 36, 13);
    Image1 = PlaceControl<TImage>(this, this, 824, 400, 65, 49);
    Button1 = PlaceControl<TButton>(this, this, "Zoom In", 744, 359, 65, 17);
    Button2 = PlaceControl<TButton>(this, this, "Zoom Out", 824, 359, 65, 17);
    Button3 = PlaceControl<TButton>(this, this, "Rotate", 744, 379, 65, 17);
    Button3->Hint = "Hold Down Left Mouse Button and Move Mouse to Rotate.";
    Button4 = PlaceControl<TButton>(this, this, "Pan", 824, 379, 65, 17);
    Button4->Hint = "Hold Left Mouse Button and Move Mouse Around.";
    Button5 = PlaceControl<TButton>(this, this, "Reset", 744, 399, 65, 17);
    Button5->Hint = "Hold Left Mouse Button and Move Mouse Around.";
    hidePanel(*this);
    for (TButton* b : {Button3, Button4, Button5}) {
        b->ShowHint = true;
    }

    OnClick = [this](TObject* s) { Rendering3DClickEvent(s); };
    OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) {
        Rendering3DMouseMove(s, shift, x, y);
    };
    OnClose = [this](TObject* s, TCloseAction& action) { Rendering3DCloseEvent(s, action); };

    curmousex = 0;
    curmousey = 0;
    renderpointcount = 0;
    renderpointsready = false;
    areastep = 0;
    areafirstobject = 0;
    areatotal = 0.0;
    areamomentx = 0.0;
    areamomenty = 0.0;
    areamarkerindex = -1;
}

// ---- events

void TForm_3DRendering::Rendering3DClickEvent(TObject*) {
    TraceScope trace("TForm_3DRendering::Rendering3DClickEvent");
    hidePanel(*this);
    // The scene buffer comes with the 3D Rendering command; without it there is nothing to draw.
    if (!renderpointsready || renderpoints == nullptr) {
        return;
    }
    defineprojplane();
    makedrawobject3d();
    project3dpointonplane();
    projectonplaneijvect();
    drawplane_test();
}

void TForm_3DRendering::Rendering3DMouseMove(TObject*, TShiftState, int X, int Y) {
    curmousex = X;
    curmousey = Y;
}

void TForm_3DRendering::Rendering3DCloseEvent(TObject*, TCloseAction& Action) {
    TraceScope trace("TForm_3DRendering::Rendering3DCloseEvent");
    Action = caHide;
    rendering3dshown = false;
}

// ---- polygon measures

int TForm_3DRendering::pointwithinpolygone(int n, int s, const double* x, const double* y,
                                           double px, double py) {
    return PointWithinPolygon(n, s, x, y, px, py);
}

double TForm_3DRendering::areaofpolygone(int n, const double* x, const double* y) {
    return PolygonArea(n, x, y);
}

double TForm_3DRendering::cxofpolygone(int n, const double* x, const double* y) {
    return PolygonCentroidX(n, x, y);
}

double TForm_3DRendering::cyofpolygone(int n, const double* x, const double* y) {
    return PolygonCentroidY(n, x, y);
}

// ---- the scene buffer

RenderPoint** AllocateRenderPoints(const std::function<RenderPoint*()>& make) {
    RenderPoint** points = new (std::nothrow) RenderPoint*[RenderPointCapacity]();
    if (points == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < RenderPointCapacity; ++i) {
        points[i] = make ? make() : new (std::nothrow) RenderPoint();
        if (points[i] == nullptr) {
            FreeRenderPoints(points);
            return nullptr;
        }
    }
    return points;
}

void FreeRenderPoints(RenderPoint**& points) {
    if (points == nullptr) {
        return;
    }
    for (int i = 0; i < RenderPointCapacity; ++i) {
        delete points[i];
    }
    delete[] points;
    points = nullptr;
}
