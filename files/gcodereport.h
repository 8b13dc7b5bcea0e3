// The two steps that may close File > Import G-Code, apart from the window: the report (every
// line of the imported file as read, behind an eight-character mark telling what it became) with
// the file it is written to, and the origin offset that moves the imported objects.
#pragma once

#include <cstdint>
#include <string>

#include "files/gcodescan.h"
#include "files/safefile.h"
#include "model/objectrecord.h"

// The eight characters written before a line of the given mark.
const char* GCodeReportMark(GCodeLineMark mark);

// The whole report: title, the G-code file's path, the legend, then every line of the table
// behind its mark, each with the line end it had, CR LF written as "\n" (a last line without
// one ends the report without one). A line the table has no mark for counts as one that made no
// element.
std::string GCodeReportText(const std::string& gcodepath, const GCodeLineTable& table);

// The name the report is written under: the report repeats an outside file, and the desktop
// opens it by its name, so a name that does not end in ".txt" (in any case) gets ".txt".
std::string GCodeReportFileName(const std::string& chosen);

// Writes `text` whole to `path` through the safe file; false, with no file put in place, when
// anything failed.
bool WriteGCodeReport(const std::string& path, const std::string& text);

// Moves every line, arc and point of the two arrays by (-dx, -dy) machine units: the typed
// displacement is where the new origin lies in the imported coordinates. Other kinds stay.
// False, with nothing moved, when a coordinate would leave int32.
bool OffsetImportedObjects(ObjectRecord* objects, int32_t count, ObjectRecord* routs,
                           int32_t routcount, int32_t dx, int32_t dy);
