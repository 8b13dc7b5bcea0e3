// Machine > Export for milling: the command around the rout-script writer and the G-code
// translator. It ends the running command, checks the routing, asks for the two files with their
// overwrite questions and shows the messages; both files are written whole or not at all.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/blendflags.h"
#include "cnc/millgcode.h"
#include "cnc/millroutscript.h"
#include "cnc/routscript.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "settings/C_select.h"

namespace {

// Text table entries; each title follows its text.
constexpr int NotSavedSlot = 206;
constexpr int ExistsSlot = 403;
constexpr int ReminderSlot = 497;
constexpr int IntegritySlot = 535;

// Fixed English, not from the text table.
const char* const DepthWarningText =
    "There is an object(s) with a depth of cut that exceeds the material thickness.\n"
    "Ensure that the work is clamped such as to provide enough clearance underneath\n"
    "the part for the cutting tool tip to travel without running into the table top.";
const char* const DepthWarningTitle = "Warning !";

// Depths below this are keep-out marks, not cuts.
constexpr double KeepOutDepthLimit = -100000.0;

int box(int slot, int flags = MB_OK) {
    return Application->MessageBox(miveltaattribute.UiTextTable[slot],
                                   miveltaattribute.UiTextTable[slot + 1], flags);
}

void notSaved() {
    box(NotSavedSlot);
    refocusmain = true;
}

// Whether a file of that name can be opened for reading.
bool fileExists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

// Asks before an existing file is replaced; true when the command may write.
bool mayWrite(const std::string& path) {
    if (!fileExists(path)) {
        return true;
    }
    const int answer = box(ExistsSlot, MB_YESNO);
    refocusmain = true;
    return answer == IDYES;
}

// The depth of single cut (cm) of the project's material; other codes keep the current one.
double singleCutOfMaterial(const TForm_Mivelta& form) {
    switch (designattr.materialcode) {
    case 1:
        return form.materialsinglecut[0];
    case 2:
    case 5:
        return form.materialsinglecut[1];
    case 3:
        return form.materialsinglecut[2];
    case 4:
        return form.materialsinglecut[3];
    default:
        return form.depthofsinglecut;
    }
}

// Once per run: a rout object cut as deep as the material is thick (within 0.01 cm).
void depthWarning(TForm_Mivelta& form) {
    if (form.depthwarningshown) {
        return;
    }
    const int32_t count = std::clamp(form.tracecnt, 0, ObjectCapacity);
    for (int32_t i = 0; i < count; ++i) {
        const double depth = RoutObjectArray[i].depth;
        if (depth > KeepOutDepthLimit && depth + 0.01 >= designattr.thickness) {
            form.depthwarningshown = true;
            Application->MessageBox(DepthWarningText, DepthWarningTitle, MB_OK);
            return;
        }
    }
}

// The second half of the command: the script read back, the G-code file chosen and written.
void translateScript(TForm_Mivelta& form, const std::string& script) {
    TraceScope trace("translateScript");
    std::vector<std::string> lines;
    if (!ReadRoutScriptLines(script, lines)) {
        // No G-code can be made from a script that cannot be read back whole.
        notSaved();
        depthWarning(form);
        return;
    }
    const std::vector<RoutRecord> records = ParseRoutLines(lines);
    lines = {};
    if (!form.SaveDialog3->Execute()) {
        notSaved();
        return;
    }
    refocusmain = true;
    const std::string path = form.SaveDialog3->FileName;
    if (!mayWrite(path)) {
        return;
    }
    if (!WriteMillingGCodeFile(path, records, GCodeSettingsOf(form)).ok()) {
        notSaved();
        return;
    }
    depthWarning(form);
}

} // namespace

void TForm_Mivelta::Export1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Export1Click");
    WORD key = VK_ESCAPE;
    EscKeyPressfunc(this, &key);
    if (compute.integritycheck()) {
        box(IntegritySlot);
        return;
    }
    box(ReminderSlot);
    refocusmain = true;

    const int32_t count = std::clamp(tracecnt, 0, ObjectCapacity);
    const std::vector<int32_t> flags =
        ComputeBlendFlags(RoutObjectArray, count, continuoustolerance);
    drawobject.NotInDrawingMode();

    if (!SaveDialog2->Execute()) {
        notSaved();
        return;
    }
    refocusmain = true;
    const std::string script = SaveDialog2->FileName;
    if (!mayWrite(script)) {
        return;
    }
    MillingScriptSettings settings = MillingScriptSettingsOf(*this);
    settings.depthofsinglecut = singleCutOfMaterial(*this);
    const RoutScriptResult written =
        WriteMillingRoutScriptFile(script, RoutObjectArray, count, flags, settings);
    // The material's depth is kept once the file has been created, as when it is fixed just
    // after the file is opened.
    if (written.ok() || written.status == RoutScriptStatus::WriteFailed) {
        depthofsinglecut = settings.depthofsinglecut;
    }
    if (!written.ok()) {
        notSaved();
        return;
    }
    translateScript(*this, script);
}
