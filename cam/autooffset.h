// The main window's side of the automatic contour offset: the settings it reads and the value
// that names the chain's first source in the closing join.
#pragma once

#include "cam/offsetgeometry.h"

class TForm_Mivelta;

// The source argument of the closing join onto the chain's first segment: the first source is
// taken from its copy, since the object itself may have been deleted meanwhile.
constexpr int OffsetFirstSource = -1;

// The offset's settings as the main window holds them now.
OffsetSettings OffsetSettingsOf(const TForm_Mivelta& form);
