// The command state as one whole: the command-mode flags and the click-step flags that the
// launchers own.
#pragma once

#include "app/Mivelta1.h"

// Every command-mode and click-step flag a launcher owns cleared: no command runs.
void ClearCommandState(TForm_Mivelta& f);
