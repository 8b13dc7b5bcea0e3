// What the milling and the lathe exports share around their files: the message boxes of the text
// table, the save dialog with the overwrite question, and "File not saved.". Whether a file is
// there is the project save's own test, so a file that exists but cannot be read is asked about
// and never silently replaced.
#pragma once

#include <string>

#include "vcl/seam.h"

class TSaveDialog;

// Text table entries of the exports; each title is the entry after its text.
namespace exportslots {
constexpr int NotSaved = 206;
constexpr int Exists = 403;
constexpr int Integrity = 535;
} // namespace exportslots

// A message box with the text of `slot` and the title of the entry after it.
int ExportBox(int slot, int flags = MB_OK);

// "File not saved." and the focus request.
void ExportNotSaved();

// Shows `dialog` and takes its file name into `path`. False ends the export: a cancelled dialog
// (after "File not saved."), or No to replacing something that already stands at the name.
// Every answer requests the focus back.
bool ChooseExportFile(TSaveDialog& dialog, std::string& path);
