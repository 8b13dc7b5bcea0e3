// The tab command's click (step 61, code 9): a gap around the clicked point of the nearest line,
// filled by a line of its own at the tab depth.
#pragma once

class TForm_Mivelta;
struct ClickContext;

// One click: the nearest line is split in three, with one undo snapshot; the three lines are not
// routed. A gap reaching past or too near a line end is refused with a message and ends the click
// at once.
void TabClick(TForm_Mivelta& form, ClickContext& click);
