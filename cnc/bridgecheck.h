// Which gaps of the rout sequence the milling walk may cut through: a connector runs straight at
// depth, so it is cut only where the tool it carries keeps clear of what is drawn and not cut.
#pragma once

#include <cstdint>

#include "cnc/routwalk.h"
#include "model/objectrecord.h"

class TForm_Mivelta;

// A connector from `from` to the start of rout object `next` (of `routs`, `count` of them) is
// allowed when a tool of that object's diameter along it keeps its radius (within rounding) from
// every line, arc and parabola of the form's drawing that is not routed: the part's outline, a
// pocket's wall or a circle pocketed round. Empty when the drawing holds no such object. The
// check reads the drawing as it stands when called.
RoutBridgeCheck DrawingBridgeCheck(const TForm_Mivelta& form, const ObjectRecord* routs,
                                   int32_t count);
