// A rout walk written into a ".rs" file through the safe write: the walk's refusal before any file
// is created, then every record formatted and written, and the file put in place only when whole.
#pragma once

#include <string>

#include "cnc/millroutscript.h"
#include "cnc/routwalk.h"

// BadObject (with the object) or BadSettings when the walk was refused, and then no file is
// created; NotCreated when neither `path` nor a temporary file beside it can be created;
// WriteFailed when a write, the flush, the close or the rename failed, `path` keeping what it
// held (a device is written in place).
RoutScriptResult WriteRoutWalkFile(const std::string& path, const RoutWalk& walk);
