// Machine > Export for milling: the command around the rout-script writer and the G-code
// translator. It ends the running command, checks the routing, asks for the two files with their
// overwrite questions and shows the messages; both files are written whole or not at all.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/exportfiles.h"
#include "cnc/millgcode.h"
#include "cnc/millroutscript.h"
#include "cnc/routpoints.h"
#include "cnc/routscript.h"
#include "cnc/routwalk.h"
#include "cnc/singlecut.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "settings/C_select.h"

namespace {

// The milling reminder; its title is the entry after it.
constexpr int ReminderSlot = 497;

// Fixed English, not from the text table.
const char* const DepthWarningText =
    "There is an object(s) with a depth of cut that exceeds the material thickness.\n"
    "Ensure that the work is clamped such as to provide enough clearance underneath\n"
    "the part for the cutting tool tip to travel without running into the table top.";
const char* const DepthWarningTitle = "Warning !";

// Depths below this are keep-out marks, not cuts.
constexpr double KeepOutDepthLimit = -100000.0;

// A routed object that cuts (deeper than the travel depth) but whose records the script rounds
// to depth 0.
bool routsCutAtTheSurface(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const double depth = RoutObjectArray[i].depth;
        if (LatheDepthClassOf(depth) == LatheDepthClass::Cutting && MillingUnitsOfCm(depth) < 0.5) {
            return true;
        }
    }
    return false;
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
    std::vector<RoutRecord> records;
    if (!ReadExportScript(script, records)) {
        depthWarning(form);
        return;
    }
    std::string path;
    if (!ChooseExportFile(*form.SaveDialog3, path)) {
        return;
    }
    GCodeSettings settings = GCodeSettingsOf(form);
    settings.surfacecuts = routsCutAtTheSurface(std::clamp(form.tracecnt, 0, ObjectCapacity));
    if (!WriteMillingGCodeFile(path, records, settings).ok()) {
        ExportNotSaved();
        return;
    }
    depthWarning(form);
}

} // namespace

void TForm_Mivelta::Export1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Export1Click");
    std::vector<int32_t> flags;
    if (!StartExport(*this, ReminderSlot, flags)) {
        return;
    }
    const int32_t count = int32_t(flags.size());
    std::string script;
    if (!ChooseExportFile(*SaveDialog2, script)) {
        return;
    }
    MillingScriptSettings settings = MillingScriptSettingsOf(*this);
    settings.depthofsinglecut =
        MaterialSingleCut(designattr.materialcode, materialsinglecut, depthofsinglecut);
    // The linked finishing depth per pass is one value for every material; the finishing pass
    // must not take more than the material's roughing pass does (aluminium roughs at 0.2 cm).
    if (linkedtomaterial[2]) {
        settings.depthofsinglecutfinish =
            std::min(settings.depthofsinglecutfinish, settings.depthofsinglecut);
    }
    const RoutScriptResult written =
        WriteMillingRoutScriptFile(script, RoutObjectArray, count, flags, settings);
    // The material's depth is kept once the file has been created, as when it is fixed just
    // after the file is opened; on the lathe the field is the revolution page's roughing depth
    // per pass and stays.
    if (!lathemode && (written.ok() || written.status == RoutScriptStatus::WriteFailed)) {
        depthofsinglecut = settings.depthofsinglecut;
    }
    if (!written.ok()) {
        ExportNotSaved();
        return;
    }
    translateScript(*this, script);
}
