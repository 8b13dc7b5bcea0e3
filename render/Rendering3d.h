// TForm_3DRendering, the window of the 3D preview of the rout sequence, which also carries the
// polygon buffers and totals of the area command; for now its window and its fields.
#pragma once

#include <cstdint>
#include <functional>

#include "vcl/forms.h"

// One point of the 3D scene.
struct RenderPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

constexpr int RenderPointCapacity = 1000000;
constexpr int PolygonCapacity = 1000;

class TForm_3DRendering : public TForm {
public:
    explicit TForm_3DRendering(TComponent* owner);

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
    // The scene colours.
    int objectcolours[PolygonCapacity] = {};
    int objectcolourcount = 0;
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
