// The pocket commands' clicks: the circular pocket on a picked circle (step 61, code 0) and the
// zig-zag pocket of a dragged zone (step 62, code 2).
#pragma once

#include <cstdint>

class TForm_Mivelta;
struct ClickContext;

// One click on circle or arc `picked`, after the keep-out checks: the rings on the clicked side,
// routed, then an undo snapshot. A stored pocket size smaller than the tool (the tool changed
// after arming) is refused with a beep and the wizard's tool-size message; nothing is made.
void CircularPocketClick(TForm_Mivelta& form, ClickContext& click, int32_t picked);
// The zone's second corner: the window in machine units, the zig-zag member of the wizard's
// first checked order with the tool radius as step, the first-corner tip, a full repaint and an
// undo snapshot (also when nothing was made).
void ZigZagZoneClick(TForm_Mivelta& form);
