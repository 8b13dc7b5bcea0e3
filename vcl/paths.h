// Paths of the program's data files: names written with Windows backslashes become "/" paths
// under the program folder; the per-user settings folder; the folder of the running executable.
#pragma once

#include <string>

namespace vcl {

// Backslashes become "/" and runs of separators collapse to one:
// "/opt/m\\\\library\\Outline\\chr65.cad" is "/opt/m/library/Outline/chr65.cad".
std::string toSlashes(const std::string& path);

// programdir, "/" and name, through toSlashes. With an empty programdir the name alone, without
// leading separators, so it names a file in the current folder.
std::string dataPath(const std::string& programdir, const std::string& name);

// The per-user settings folder: $XDG_CONFIG_HOME/mivelta, or $HOME/.config/mivelta when that
// variable is unset, empty or not an absolute path; empty when neither gives a folder. The
// folder need not exist.
std::string userSettingsDir();

// Where a settings file the user saves goes: the per-user folder, "/" and name (empty when there
// is no per-user folder).
std::string userSettingsPath(const std::string& name);

// Where a settings file is read from: the per-user file when a regular file is there, otherwise
// the data file under programdir (dataPath).
std::string settingsReadPath(const std::string& programdir, const std::string& name);

// The folder holding the running executable (from /proc/self/exe), without a trailing "/";
// empty when it cannot be read.
std::string executableDir();

} // namespace vcl
