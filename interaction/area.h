// The area command's click (step 61, code 10): sides of a closed polygon of lines picked one by
// one; when a side meets the first again the polygon's area and centroid are shown and a drill
// point marks the centroid; from the second polygon on, the combined area and centroid too, the
// latter marked by a circle with a cross.
#pragma once

#include <cstdint>

class TForm_Mivelta;
struct ClickContext;

void AreaClick(TForm_Mivelta& form, ClickContext& click, int32_t picked);
