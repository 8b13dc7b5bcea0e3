// TForm_3DRendering, the window of the 3D preview of the rout sequence, which also carries the
// polygon buffers and totals of the area command and the polygon measures. Each left click in it
// builds the rout sequence as a scene of solids, projects it on a fixed oblique plane and fills
// the top face of every rout object (render/scene3d.cpp).
#pragma once

#include <cstdint>
#include <functional>

#include "model/objectrecord.h"
#include "vcl/forms.h"

class TShape;
class TLabel;
class TImage;
class TButton;

// One point of the 3D scene.
struct RenderPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

constexpr int RenderPointCapacity = 1000000;
constexpr int PolygonCapacity = 1000;
// Rout objects a scene takes; the scene also holds the material block and the test block.
constexpr int SceneRoutObjectLimit = 1000;
constexpr int SceneObjectCapacity = SceneRoutObjectLimit + 2;

class TForm_3DRendering : public TForm {
public:
    explicit TForm_3DRendering(TComponent* owner);

    // ======== controls: the panel in the lower right corner, never shown and without behaviour
    TShape* Shape1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TImage* Image1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button4 = nullptr;
    TButton* Button5 = nullptr;

    // ======== events
    // A left click in the client area rebuilds and paints the scene.
    void Rendering3DClickEvent(TObject* Sender);
    void Rendering3DMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    // Hides the window; the buffers stay for the next showing.
    void Rendering3DCloseEvent(TObject* Sender, TCloseAction& Action);

    // ======== the scene pipeline, in the order a click runs it
    void defineprojplane();
    void makedrawobject3d();
    void project3dpointonplane();
    void projectonplaneijvect();
    void drawplane_test();

    // The solid of one rout object, appended with its colour; a record that makes no solid
    // appends nothing. `toolradius` in machine units.
    void Line3D_case3(ObjectRecord line, int32_t toolradius, TColor colour);
    void Circle3D_case4(ObjectRecord circle, int32_t toolradius, TColor colour);
    void Circle3D_case6(ObjectRecord circle, TColor colour);
    // The arc through three points in machine units (`machine` is true at every call): the
    // three-point construction of the drawing, returned instead of added. A failed construction
    // keeps the values it had computed and has objtype 0.
    ObjectRecord ArcContUsing3Points(double x1, double y1, double x2, double y2, double x3,
                                     double y3, bool machine);

    // The final pass's steps.
    void fill3darea();
    void setobjpos();
    // Outlines the loop that starts at render point `start` and fills its inside with `colour`.
    void drawoneobjtop(int start, TColor colour);

    // ======== polygon measures (render/polygon.h)
    int pointwithinpolygone(int n, int s, const double* x, const double* y, double px, double py);
    double areaofpolygone(int n, const double* x, const double* y);
    double cxofpolygone(int n, const double* x, const double* y);
    double cyofpolygone(int n, const double* x, const double* y);

    // ======== state, in declaration order
    int renderobjectcount = 0; // scene objects found by the last run
    int curmousex = 0;         // last mouse move over the window
    int curmousey = 0;
    // The scene buffer: RenderPointCapacity pointers to separately allocated points, made by the
    // first 3D preview and freed by the exit routine.
    RenderPoint** renderpoints = nullptr;
    int renderpointcount = 0;
    bool renderpointsready = false;
    // The projection.
    double planea = 0.0;
    double planeb = 0.0;
    double planec = 0.0;
    double planed = 0.0;
    double planerefpoint[3] = {};
    double planerefprojected[3] = {};
    double planeorigin[3] = {};
    double ivect[3] = {};
    double jvect[3] = {};
    double planenormal[3] = {};
    int screenoffsetx = 0;
    int screenoffsety = 0;
    // The polygon being tested or measured (area command and scene).
    double polyx[PolygonCapacity] = {};
    double polyy[PolygonCapacity] = {};
    // The scene colours, one per scene object in the order they were appended.
    int objectcolours[SceneObjectCapacity] = {};
    int objectcolourcount = 0;
    // The first render point of each scene object, recorded as the object is appended.
    int RenderObjectStartArray[SceneObjectCapacity] = {};
    // The points of each scene object's top loop, its closing point included.
    int renderobjecttoploop[SceneObjectCapacity] = {};
    // The area command.
    int areastep = 0;         // objects picked so far for the current contour
    int areafirstobject = 0;  // ObjectArray index of the first object picked for it
    double areatotal = 0.0;   // sum of the measured areas
    double areamomentx = 0.0; // sum of area × centroid x
    double areamomenty = 0.0; // sum of area × centroid y
    int areamarkerindex = -1; // ObjectArray index of the overall centroid's markers; -1 none
};

extern TForm_3DRendering* Form_3DRendering;

// The preview window is open (set by the 3D Rendering command).
inline bool rendering3dshown = false;

// The scene buffer as the first 3D preview makes it: RenderPointCapacity pointers, each to a new
// point at the origin made by `make` (plain new when none is given; a maker reports a failed
// allocation with nullptr). All or nothing: when an allocation fails, what was made is freed
// again and nullptr comes back.
RenderPoint** AllocateRenderPoints(const std::function<RenderPoint*()>& make = nullptr);
// Frees a buffer made by AllocateRenderPoints (null entries allowed) and sets it to nullptr.
void FreeRenderPoints(RenderPoint**& points);
