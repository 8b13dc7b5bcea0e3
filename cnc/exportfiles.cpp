// The exports' first steps and their file questions: the dialog, the overwrite question and the
// refusal message, each followed by the focus request the timer acts on.
#include "cnc/exportfiles.h"

#include <algorithm>

#include "app/Mivelta1.h"
#include "cnc/blendflags.h"
#include "files/projectcommands.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"

// Escape is handled first, so the integrity check and the blend flags see the sequence as it is
// left after that. On false `blendflags` is untouched.
bool StartExport(TForm_Mivelta& form, int reminderslot, std::vector<int32_t>& blendflags) {
    WORD key = VK_ESCAPE;
    form.EscKeyPressfunc(&form, &key);
    if (compute.integritycheck()) {
        ExportBox(exportslots::Integrity);
        return false;
    }
    ExportBox(reminderslot);
    refocusmain = true;
    // The clamp keeps the reading of RoutObjectArray within its capacity whatever the counter
    // holds.
    const int32_t count = std::clamp(form.tracecnt, 0, ObjectCapacity);
    blendflags = ComputeBlendFlags(RoutObjectArray, count, form.continuoustolerance);
    drawobject.NotInDrawingMode();
    return true;
}

// Each message takes two neighbouring table entries, the text at `slot` and its title right after
// it. The result is the button pressed.
int ExportBox(int slot, int flags) {
    return Application->MessageBox(miveltaattribute.UiTextTable[slot],
                                   miveltaattribute.UiTextTable[slot + 1], flags);
}

void ExportNotSaved(int slot) {
    ExportBox(slot);
    refocusmain = true;
}

// On false the user has already been told, so the caller needs no message of its own.
bool ReadExportScript(const std::string& script, std::vector<RoutRecord>& records) {
    if (!ReadRoutScriptRecords(script, records)) {
        ExportNotSaved();
        return false;
    }
    return true;
}

// True means the file may be written. `path` keeps its old value when the dialog is cancelled, but
// already holds the chosen name when the overwrite question is answered No.
bool ChooseExportFile(TSaveDialog& dialog, std::string& path, int cancelslot) {
    if (!dialog.Execute()) {
        ExportNotSaved(cancelslot);
        return false;
    }
    refocusmain = true;
    path = dialog.FileName;
    if (!ProjectFileExists(path)) {
        return true;
    }
    const int answer = ExportBox(exportslots::Exists, MB_YESNO);
    refocusmain = true;
    return answer == IDYES;
}
