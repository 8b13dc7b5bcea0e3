// The View menu's own items and the repaint requests of the main window's resize and menu
// change; the 3D preview's opening as a function of how the scene buffer's points are made.
#pragma once

#include <functional>

#include "app/Mivelta1.h"
#include "render/Rendering3d.h"

// The 3D Rendering command: the scene buffer made at the first call (points by `make`, plain new
// when none is given), then the preview window shown beside the main window. When the buffer
// cannot be made, nothing is kept, the user is told and the window stays closed: false.
bool OpenRenderingPreview(const std::function<RenderPoint*()>& make);
