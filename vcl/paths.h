// Paths of the program's data files: names written with Windows backslashes become "/" paths
// under the program folder, and the folder of the running executable.
#pragma once

#include <string>

namespace vcl {

// Backslashes become "/" and runs of separators collapse to one:
// "/opt/m\\\\library\\Outline\\chr65.cad" is "/opt/m/library/Outline/chr65.cad".
std::string toSlashes(const std::string& path);

// programdir, "/" and name, through toSlashes. With an empty programdir the name alone, without
// leading separators, so it names a file in the current folder.
std::string dataPath(const std::string& programdir, const std::string& name);

// The folder holding the running executable (from /proc/self/exe), without a trailing "/";
// empty when it cannot be read.
std::string executableDir();

} // namespace vcl
