// The greatest depth query: how deep the deepest drawing object is cut, for the commands that
// make it the finish depth. TForm_Mivelta::maxfinishdepthfunc asks it of the drawing.
#pragma once

#include <cstdint>

#include "model/objectrecord.h"

// The greatest `depth` (cm) among objects 0 .. count - 1, or 0 when none is positive; keep-out
// objects (depth -1,000,000) never count.
double GreatestDepth(const ObjectRecord* objects, int32_t count);
