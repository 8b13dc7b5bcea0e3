// Machine > Export for the lathe: the command around the lathe rout-script writer and the lathe
// G-code translator. Only while the lathe features are on, it ends the running command, checks
// the routing, asks for the two files with their overwrite questions and shows the messages;
// both files are written whole or not at all.
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/exportfiles.h"
#include "cnc/lathegcode.h"
#include "cnc/latheroutscript.h"
#include "cnc/routscript.h"
#include "model/objectstore.h"
#include "model/trace.h"

namespace {

// The lathe reminder; its title is the entry after it.
constexpr int ReminderSlot = 556;

// The second half of the command: the script read back, the G-code file chosen and written.
void translateScript(TForm_Mivelta& form, const std::string& script) {
    TraceScope trace("translateLatheScript");
    std::vector<RoutRecord> records;
    std::string path;
    if (!ReadExportScript(script, records) || !ChooseExportFile(*form.SaveDialog3, path)) {
        return;
    }
    if (!WriteLatheGCodeFile(path, records, GCodeSettingsOf(form)).ok()) {
        ExportNotSaved();
    }
}

} // namespace

void TForm_Mivelta::Export2Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Export2Click");
    if (!lathemode) {
        return;
    }
    std::vector<int32_t> flags;
    if (!StartExport(*this, ReminderSlot, flags)) {
        return;
    }
    std::string script;
    if (!ChooseExportFile(*SaveDialog2, script)) {
        return;
    }
    const RoutScriptResult written = WriteLatheRoutScriptFile(
        script, RoutObjectArray, int32_t(flags.size()), flags, LatheScriptSettingsOf(*this));
    if (!written.ok()) {
        ExportNotSaved();
        return;
    }
    translateScript(*this, script);
}
