// The milling rout-script writer: the rout sequence, its blend flags and the depth settings in,
// the ".rs" records out, written through checked writes. The export command around it asks for
// the file, fixes the depth of single cut from the material and shows the messages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cnc/routwalk.h"
#include "model/objectrecord.h"

class TForm_Mivelta;

// The main window's settings the writer reads, in cm.
struct MillingScriptSettings {
    double depthofsinglecut = 0.4; // already fixed from the material by the export command
    double depthofsinglecutfinish = 0.4;
    double depthofcutfinish = 0.4;
    double holdzdistance = 0.15875; // -1: no gap is bridged
    bool peckdrilling = false;
    RoutBridgeCheck bridgeable; // which gaps no longer than the bridged gap are cut through
};

// The form's settings; gaps are bridged only where the connector keeps clear of the drawing
// (DrawingBridgeCheck).
MillingScriptSettings MillingScriptSettingsOf(const TForm_Mivelta& form);

// The walk's steps in machine units, k = 14400 / 2.54: P and Q as depth × k truncated toward
// zero plus 1, F rounded half away from zero, G unrounded. False when a value is not finite or
// does not fit int32 (`walk` is then unusable).
bool MillingWalkSettings(const MillingScriptSettings& settings, RoutWalkSettings& walk);

enum class RoutScriptStatus {
    Written,
    NotCreated,  // the file could not be created; nothing was written
    WriteFailed, // a write, the flush or the close failed: the file is incomplete
    BadObject,   // refused before anything was written (see `object`)
    BadSettings, // refused before anything was written
};

struct RoutScriptResult {
    RoutScriptStatus status = RoutScriptStatus::Written;
    int32_t object = -1; // the rout index refused with BadObject
    int64_t records = 0; // records written
    bool ok() const { return status == RoutScriptStatus::Written; }
};

// Writes the roughing pass and, when some record lies deeper than the finish depth, the
// finishing pass into an open file, checking every write and flushing at the end; the caller
// closes the file. `blendflags` holds at least `count` flags. Nothing is written when the
// sequence or the settings are refused.
RoutScriptResult WriteMillingRoutScript(std::FILE* file, const ObjectRecord* routs, int32_t count,
                                        const std::vector<int32_t>& blendflags,
                                        const MillingScriptSettings& settings);

// The same into `path`: checks first (a refusal creates no file), then writes a temporary file
// beside it and renames it over `path` only when every write, the flush and the close succeeded
// (files/safefile.h). NotCreated and WriteFailed leave `path` as it was (a device is written in
// place).
RoutScriptResult WriteMillingRoutScriptFile(const std::string& path, const ObjectRecord* routs,
                                            int32_t count, const std::vector<int32_t>& blendflags,
                                            const MillingScriptSettings& settings);
