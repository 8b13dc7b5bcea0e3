// The ".cad" writer: a project (header, drawing objects, rout objects, rout entries) turned into
// the text of the format, sealed with its checksum, and put in place of the target file only
// once every byte has been written; and the adapter that takes the live project from the store.
//
// How a save differs from truncating the target and writing into it:
// - A regular file (or a new one) is written to a temporary file in the same folder (a hidden
//   name that does not end in ".cad"), checksum included, flushed to disk, closed, given the
//   permissions of the file it replaces, and renamed over the target. Any failure removes the
//   temporary file and leaves the old file as it was.
// - A target that exists but is no regular file (a device, a pipe) is written in place, since it
//   cannot be replaced; a failing write is still reported.
// - Every write, the flush and the close are checked.
// - A record of no known kind (an empty slot) writes neither an object line nor a rout-index
//   line, so the file's k-th rout index still belongs to its k-th drawing object. A skipped rout
//   object shifts the rout indexes that follow it; a rout index that names no written rout
//   object is written as -1 (not routed), so the reader never refuses the file for it.
// - A line longer than the readers take, or a number that is not finite, refuses the save.
#pragma once

#include <cstdint>
#include <string>

#include "files/cadfile.h"

class TForm_Mivelta;

enum class CadWriteError {
    None,
    NotOpen,     // neither the file nor a temporary file beside it can be created or opened
    WriteFailed, // a write, the flush to disk, the close or the final rename failed
    LongLine,    // a line would be longer than CadLineLimit, which every reader refuses
    NotFinite,   // a value is infinite or not a number
    CheckSum,    // the sum has no checksum a reader accepts (beyond 64 bits, or exactly -1)
};

// A short English description, for traces and test messages.
const char* cadWriteErrorText(CadWriteError error);

struct CadWriteResult {
    CadWriteError error = CadWriteError::None;
    int syserror = 0; // errno of the call that failed, 0 when none did
    bool ok() const { return error == CadWriteError::None; }
};

// Writes the project with the cost table's identifier as the eighth header field. The header
// holds the work size in cm. Entry k of `project.routindexes` belongs to drawing object k
// (-1: not routed); missing entries count as -1, extra ones are ignored. On success the file
// holds the whole project and its checksum; on failure a regular file keeps its old content.
CadWriteResult writeCadProject(const std::string& path, const CadProject& project,
                               int32_t costtableid);

// ---- the live project

// The live project's header: the material, the work size in cm (inch values times 2.54) and
// smooth edges.
CadHeader cadHeaderOfDocument(const TForm_Mivelta& form);
// A header's project fields (all but the tag and the cost table) as the file writes them, so that
// two headers compare as their files would.
std::string cadHeaderText(const CadHeader& header);

// The live project: the material, the work size in cm (inch values times 2.54), smooth edges,
// drawing objects 0 to objnum - 1, rout objects 0 to tracecnt - 1, and each drawing object's
// rout index when its routed flag is set (else -1).
CadProject cadProjectOfDocument(const TForm_Mivelta& form);

// Saves the live project to `path` with its checksum. The callers report a failure as "File not
// saved." and change nothing of the project (name, saved copies, caption) then.
CadWriteResult writecadprojectfunc(const TForm_Mivelta& form, const std::string& path);
