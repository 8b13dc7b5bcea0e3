// "config.txt" as SAVE writes it: the 36 settings lines built from the main window's applied
// settings (never from the panel's edits), and the file written whole through the safe-file
// helper into the per-user settings folder. The start-up reader is TForm_Mivelta::readconfigfunc.
#pragma once

#include <string>

class TForm_Mivelta;

// The 36 lines, each a value and its comment ending in "\n". Lengths (lines 3 to 7, 34, 35) and
// rates (9 to 11) in inches and inches per minute when `imperial`, else in cm; the work size
// (29, 30) as held, in the unit shown. Reals as printf's "%f" writes them with "." whatever the
// locale; depths that follow the material as the integer -1.
std::string ConfigFileText(const TForm_Mivelta& f, bool imperial);

// Writes `text` to `path`, creating the folder that holds it; the old file is replaced only once
// the new one is written whole. False, with any old file as it was, when it cannot be written.
bool WriteConfigFile(const std::string& path, const std::string& text);
