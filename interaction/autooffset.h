// What the automatic-offset family's click steps share with the commands built on them: the
// keep-out checks of the pockets and the contour of revolution, the parabola's chain lines, the
// chain indices and the side vector of a line.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/Mivelta1.h"
#include "model/objectrecord.h"

// The refusal signal of the family's clicks: three beeps.
void ThreeBeeps();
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
// The indices of the running offset chain that name drawing objects; a step that removes objects
// lowers each by the number removed below it, so that they keep naming the same objects.
std::array<int32_t*, 5> OffsetChainIndices(TForm_Mivelta& form);
// The side-1 vector of a line at distance r: (r sin a, -r cos a) for its direction angle a.
TDoublePoint LineSideVector(const ObjectRecord& line, double r);
