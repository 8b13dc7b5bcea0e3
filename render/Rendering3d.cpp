// The 3D preview window; its controls, scene pipeline and polygon measures come with its own
// behaviour. Closing it only hides it: the main window stays enabled while it is shown.
#include "render/Rendering3d.h"

#include <new>

TForm_3DRendering* Form_3DRendering = nullptr;

TForm_3DRendering::TForm_3DRendering(TComponent* owner) : TForm(owner) {
    Caption = "3D Rendering";
    SetBounds(59, 155, 934, 486);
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
