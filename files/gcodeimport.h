// File > Import G-Code around the scanner (files/gcodescan.h): the questions and dialogs, the
// document replaced only by a file scanned whole, and the steps that close the import.
#pragma once

#include <string>

#include "files/gcodescan.h"

class TForm_Mivelta;

// The scanner's settings from the main window: the lathe switch and the tool diameter.
GCodeScanSettings GCodeScanSettingsOf(const TForm_Mivelta& form);

// The steps that close the import once the imported drawing is the saved and the undo state:
// the optional report of `table` (every line of the file at `path` behind its mark) and the
// origin offset. The table is freed when the import returns.
void ImportGCodeClosingSteps(TForm_Mivelta& form, const std::string& path,
                             const GCodeLineTable& table);
