// Empty stand-ins for the published handlers that the layout binds but whose work is not built
// yet, grouped by the subsystem that will own them: each moves to its owner's file when that work
// lands, so that the layout is complete and every event is bound meanwhile.
#include "app/Mivelta1.h"
#include "interaction/clicksteps.h"
#include "interaction/executer.h"

// ======== main window commands: the menu commands
void TForm_Mivelta::MachineMenuClicked(TObject*) {}
