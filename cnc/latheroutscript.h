// The lathe rout-script writer: the rout sequence, its blend flags and the bridged gap in, the
// ".rs" records of one pass out (the lathe mode of the rout walk), written through the safe
// write. The lathe export command around it asks for the file and shows the messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cnc/millroutscript.h"
#include "cnc/routwalk.h"
#include "model/objectrecord.h"

class TForm_Mivelta;

// The main window's setting the writer reads, in cm.
struct LatheScriptSettings {
    double holdzdistance = 0.15875; // -1: no gap is bridged
};

LatheScriptSettings LatheScriptSettingsOf(const TForm_Mivelta& form);

// The bridged gap in machine units: `holdzdistance` × 0.3937007874015748 × 14400, in that order
// and unrounded (0.15875 cm gives exactly 900).
double LatheBridgedGap(double holdzdistance);

// The walk's settings; false when the bridged gap is not finite.
bool LatheWalkSettings(const LatheScriptSettings& settings, RoutWalkSettings& walk);

// Checks first (a refusal creates no file: BadSettings, or BadObject with the object), then writes
// a temporary file beside `path` and renames it over `path` only when every write, the flush and
// the close succeeded (files/safefile.h). NotCreated and WriteFailed leave `path` as it was (a
// device is written in place). `blendflags` holds at least `count` flags.
RoutScriptResult WriteLatheRoutScriptFile(const std::string& path, const ObjectRecord* routs,
                                          int32_t count, const std::vector<int32_t>& blendflags,
                                          const LatheScriptSettings& settings);
