// File > Import G-Code: the running command ended, the save-changes question, the file chosen and
// read once, then scanned apart from the store; only a file scanned whole resets the document and
// becomes the drawing, its rout sequence, the saved state and every undo snapshot. A refused file
// leaves the open project as it was.
#include "files/gcodeimport.h"

#include <utility>

#include "app/Mivelta1.h"
#include "files/projectcommands.h"
#include "model/capacityguard.h"
#include "model/trace.h"
#include "render/miveltaattribute.h"

GCodeScanSettings GCodeScanSettingsOf(const TForm_Mivelta& form) {
    GCodeScanSettings s;
    s.lathemode = lathemode;
    s.drilldiameter = form.drilldiameter;
    return s;
}

void TForm_Mivelta::ImportGCode1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::ImportGCode1Click");
    if (!ReadyToReplaceProject(*this, projectslots::OpenQuestion, projectslots::OpenNotSaved)) {
        return;
    }
    if (!OpenDialog4->Execute()) {
        return;
    }
    refocusmain = true;
    const std::string path = OpenDialog4->FileName;

    GCodeLineTable table;
    if (!ReadGCodeFile(path, table.text)) {
        RefuseFile(miveltaattribute.UiTextTable[projectslots::NotOpen]);
        return;
    }
    GCodeScanResult scan = ScanGCode(table.text, GCodeScanSettingsOf(*this));
    if (scan.error == GCodeScanError::TooManyElements) {
        CapacityGuard(ObjectCapacity, 1); // the warning; nothing is imported
        return;
    }
    if (!scan.ok()) {
        RefuseFile(miveltaattribute.UiTextTable[projectslots::Corrupted] + "  " + path);
        return;
    }

    varinitnewcadobjects();
    Caption = "Mivelta : " + path;
    LoadProjectIntoDocument(*this, scan.project);
    table.marks = std::move(scan.marks);
    // The import draws nothing itself; the drawing shows at the next tick, behind the closing
    // questions.
    Tag = 2;
    ImportGCodeClosingSteps(*this, path, table);
}
