// File > Import G-Code: the running command ended, the save-changes question, the file chosen and
// read once, then scanned apart from the store; only a file scanned whole resets the document and
// becomes the drawing, its rout sequence, the saved state and every undo snapshot. A refused file
// leaves the open project as it was.
#include "files/gcodeimport.h"

#include <utility>

#include "app/Mivelta1.h"
#include "dialogs/Input_parameter.h"
#include "files/gcodereport.h"
#include "files/projectcommands.h"
#include "model/capacityguard.h"
#include "model/trace.h"
#include "render/miveltaattribute.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

namespace {

// ---- text table entries; each title is the entry after its text
constexpr int ReportQuestion = 561;
constexpr int ReportNotSaved = 222;
constexpr int OffsetTip = 41;

// The offset question is English in every language.
const char* const OffsetQuestion = "Would you like to offset the origin of the imported g-code ?";
const char* const OffsetTitle = "If the part is outside of the drawing area, offset the g-code "
                                "origin to make the part visible !";

// The report offered, chosen, written whole and handed to the desktop. False ends the import:
// the user would not overwrite the file chosen.
bool offerReport(TForm_Mivelta& form, const std::string& path, const GCodeLineTable& table) {
    const int wanted = ProjectBox(ReportQuestion, MB_YESNO);
    refocusmain = true;
    if (wanted != IDYES || !form.SaveDialog5->Execute()) {
        return true;
    }
    refocusmain = true;
    const std::string reportpath = GCodeReportFileName(form.SaveDialog5->FileName);
    if (ProjectFileExists(reportpath)) {
        const int overwrite = ProjectBox(projectslots::Overwrite, MB_YESNO);
        refocusmain = true;
        if (overwrite != IDYES) {
            return false;
        }
    }
    if (!WriteGCodeReport(reportpath, GCodeReportText(path, table))) {
        ProjectBox(ReportNotSaved, MB_OK);
        refocusmain = true;
        return true;
    }
    // Whether the desktop could open it is not asked: the report stays on disk either way.
    ShellExecute(nullptr, "open", reportpath, "", "", SW_SHOWDEFAULT);
    return true;
}

} // namespace

GCodeScanSettings GCodeScanSettingsOf(const TForm_Mivelta& form) {
    GCodeScanSettings s;
    s.lathemode = lathemode;
    s.drilldiameter = form.drilldiameter;
    s.depthofcut = form.depthofcut;
    s.invertxy = form.invertxy == 1;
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

void ImportGCodeClosingSteps(TForm_Mivelta& form, const std::string& path,
                             const GCodeLineTable& table) {
    TraceScope trace("ImportGCodeClosingSteps");
    if (!offerReport(form, path, table)) {
        return;
    }
    const int offset = Application->MessageBox(OffsetQuestion, OffsetTitle, MB_YESNO);
    refocusmain = true;
    if (offset != IDYES || Form_InputParameter == nullptr) {
        return;
    }
    // The value box does the rest; the main window waits disabled until it closes.
    form.gcodeoffset = true;
    form.StaticText4->Caption = miveltaattribute.UiTextTable[OffsetTip];
    Form_InputParameter->OpenForDisplacement();
}
