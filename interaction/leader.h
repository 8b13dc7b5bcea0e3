// The leaders' clicks (step 61, code 7 the measurement, code 8 the reference): two points picked
// and held in the free record behind the drawing, then a third click builds the leader from the
// leader window's dimensions with one undo snapshot.
#pragma once

#include <cstdint>

class TForm_Mivelta;
struct ClickContext;

void LeaderClick(TForm_Mivelta& form, ClickContext& click, int32_t mode);
