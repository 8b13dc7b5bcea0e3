// The main window's side of the automatic contour offset: the settings it reads and the value
// that names the chain's first source in the closing join.
#pragma once

#include "cam/offsetgeometry.h"

class TForm_Mivelta;

// The source argument of the closing join onto the chain's first segment: the first source is
// taken from its copy, since the object itself may have been deleted meanwhile.
constexpr int OffsetFirstSource = -1;

// Whether the last call of the automatic contour offset offset its source: its copy made, or the
// copy of a corner rounded by less than the tool radius left out as the chain closed past it.
bool OffsetCallTookSource();

// The offset's settings as the main window holds them now.
OffsetSettings OffsetSettingsOf(const TForm_Mivelta& form);

// The offset chain beside each snapshot of the undo ring (slots 1 to 10), so that an undo while
// the automatic contour offset runs gives back the chain as it stood in the state brought back:
// the next click joins the copy that state ends with. Only the chain of the command's present run
// comes back; the Esc step-back ends a run.
void RememberOffsetChain(const TForm_Mivelta& form, int slot);
void RecallOffsetChain(TForm_Mivelta& form, int slot);
void CopyRememberedOffsetChain(int from, int to);
void ForgetRememberedOffsetChains();
void EndOffsetChainRun();
