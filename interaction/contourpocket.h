// The contour pocket's click (step 61, code 1).
#pragma once

#include <cstdint>

class TForm_Mivelta;
struct ClickContext;
struct TDoublePoint;

// One click beside line or arc `picked`, after the keep-out checks: the contour collected from
// it, then offset passes toward the clicked side, each routed, until the pocket size is cleared,
// the contour has become too small or a pass would reach past the work area (that pass is taken
// back: every pass kept lies inside it); then an undo snapshot. A stored pocket size smaller than
// the tool is refused with a beep and the wizard's tool-size message; nothing is made. The tool
// diameter and Keep Out of Routing are as before on every way out. Returns the passes made.
int32_t ContourPocketClick(TForm_Mivelta& form, ClickContext& click, int32_t picked);
// The pocket itself, clicked at `at` (machine units) beside `picked` with pocket size `size` (cm;
// not above 0: none): the passes made. No undo snapshot: the caller's.
int32_t MakeContourPocket(TForm_Mivelta& form, int32_t picked, TDoublePoint at, double size);
