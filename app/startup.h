// What the start-up and the command-line open share beside the main window's methods: the work
// area in canvas pixels from a size in cm, and the lenient number readings of the settings files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/settingstext.h"
#include "vcl/types.h"

// (width × pixelspercm × zoom, height × pixelspercm × zoom), each truncated toward zero and held
// within int32 (a product that is no number gives 0).
TPoint WorkPixelsOfCm(double widthcm, double heightcm, double pixelspercm, double zoom);
