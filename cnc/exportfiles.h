// What the milling and the lathe exports share: their first steps up to the file dialog, the
// message boxes of the text table, the save dialog with the overwrite question, and "File not
// saved.". Whether a file is there is the project save's own test, so a file that exists but
// cannot be read is asked about and never silently replaced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cnc/routscript.h"
#include "vcl/seam.h"

class TForm_Mivelta;
class TSaveDialog;

// Text table entries of the exports; each title is the entry after its text.
namespace exportslots {
constexpr int NotSaved = 206;
constexpr int Exists = 403;
constexpr int Integrity = 535;
} // namespace exportslots

// The first steps of an export: the running command ended by the Esc step-back and the routing
// checked (a correction is reported, and false ends the export); then the export's reminder
// (`reminderslot`, its title the entry after it), the blend flags of the whole rout sequence into
// `blendflags`, and no half-entered object left.
bool StartExport(TForm_Mivelta& form, int reminderslot, std::vector<int32_t>& blendflags);

// A message box with the text of `slot` and the title of the entry after it.
int ExportBox(int slot, int flags = MB_OK);

// "File not saved." (the entry `slot`, its title the entry after it) and the focus request.
void ExportNotSaved(int slot = exportslots::NotSaved);

// The second half's start: the rout script at `script` read back whole into `records`. False,
// after "File not saved.", when it cannot be: no G-code is made from part of a script.
bool ReadExportScript(const std::string& script, std::vector<RoutRecord>& records);

// Shows `dialog` and takes its file name into `path`. False ends the export: a cancelled dialog
// (after "File not saved.", the entry `cancelslot`), or No to replacing something that already
// stands at the name. Every answer requests the focus back.
bool ChooseExportFile(TSaveDialog& dialog, std::string& path,
                      int cancelslot = exportslots::NotSaved);
