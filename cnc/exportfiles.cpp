// The exports' file questions: the dialog, the overwrite question and the refusal message, each
// followed by the focus request the timer acts on.
#include "cnc/exportfiles.h"

#include "app/Mivelta1.h"
#include "files/projectcommands.h"
#include "render/miveltaattribute.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"

int ExportBox(int slot, int flags) {
    return Application->MessageBox(miveltaattribute.UiTextTable[slot],
                                   miveltaattribute.UiTextTable[slot + 1], flags);
}

void ExportNotSaved() {
    ExportBox(exportslots::NotSaved);
    refocusmain = true;
}

bool ChooseExportFile(TSaveDialog& dialog, std::string& path) {
    if (!dialog.Execute()) {
        ExportNotSaved();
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
