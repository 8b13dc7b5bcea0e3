// The contour of revolution's click (the pocket wizard's lathe page): the profile picked, its
// working lines, the roughing passes drawn and routed, and one undo snapshot.
#pragma once

#include <cstdint>

class TForm_Mivelta;
struct ClickContext;

// One click on profile object `picked`, after the keep-out checks. Everything is worked out
// before anything is made: a setting or level beyond the machine range or a depth of cut that
// the lathe export takes for a travel (three beeps), or a run beyond the capacity (the capacity
// warning) changes nothing.
void RevolutionClick(TForm_Mivelta& form, ClickContext& click, int32_t picked);

// The finishing passes along the profile (the objects marked in RevolutionChainArray below
// `chainend`, lowered by `allowance` before the roughing): appended and routed from where the
// roughing left the tool, the profile back where it was drawn. A run beyond the capacity or the
// machine range rolls the whole click back and gives false.
bool RevolutionFinishing(TForm_Mivelta& form, int32_t chainend, int32_t allowance,
                         bool startatminx);
