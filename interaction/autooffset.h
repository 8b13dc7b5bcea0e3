// What the automatic-offset family's click steps share with the commands built on them: the
// keep-out checks of the pockets and the contour of revolution.
#pragma once

#include <cstdint>
#include <vector>

#include "model/objectrecord.h"
#include "vcl/types.h"

class TForm_Mivelta;

// The keep-out refusals of the circular pocket (mode 0), the contour pocket (1) and the contour
// of revolution (3), made before their work: with Keep Out of Routing on, or a keep-out object
// picked, three beeps and the kind's message, true (nothing else changes). False for other modes.
bool KeepOutRefused(TForm_Mivelta& form, int32_t mode, int32_t picked);
// The note of the contour pocket and the contour of revolution on a contour that holds keep-out
// objects (left out of the contour): one beep and the kind's message.
void ShowKeepOutContourNote(int32_t mode);
// The lines that stand for a parabola while it is offset (the points of ParabolaChainPoints),
// appended at objnum and marked in WindowSelectionArray, not drawn. They carry the parabola's own
// tool and depth, so that its offset keeps them. The caller has passed the capacity guard.
void AppendParabolaChainLines(TForm_Mivelta& form, const ObjectRecord& curve,
                              const std::vector<TPoint>& points);
