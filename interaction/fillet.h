// The fillet command's click (step 61, code 4): the corner of the picked line and the line that
// meets it there rounded by an arc of the stored radius.
#pragma once

#include <cstdint>

class TForm_Mivelta;
struct ClickContext;

// One click on line `picked` near the corner to round. The whole construction is found before the
// drawing changes: a refusal (beep and a warning) leaves the store, the routing and objnum as they
// were, except that the connected line may be stored the other way round. Both lines lose their
// rout; the arc is not routed. Ends with the offset chain reset and one undo snapshot.
void FilletClick(TForm_Mivelta& form, ClickContext& click, int32_t picked);
