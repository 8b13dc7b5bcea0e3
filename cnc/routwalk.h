// The walk over the rout sequence that makes the milling records: cut chains of touching or
// nearly touching objects, connectors across small gaps, and the deeper depth levels replayed
// from the chain's buffer. It hands each record to a sink as it is made, so the rout-script
// writer and the machining-time estimate take the same records from one walk.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "cnc/routpoints.h"
#include "cnc/routscript.h"
#include "model/objectrecord.h"

// What the walk is making records for.
enum class RoutWalkMode {
    // The milling rout script: a roughing pass down to the finish depth, then a finishing pass
    // when some record lies deeper; peck drilling as set; a plunge is left out of every level
    // deeper than its own depth.
    MillingScript,
    // The machining-time estimate: one pass with no finish depth, every chain stepped by the
    // roughing step down to its own depth; no peck drilling; every buffered record replayed at
    // every deeper level.
    TimeEstimate,
};

// Steps and depths in machine units.
struct RoutWalkSettings {
    RoutWalkMode mode = RoutWalkMode::MillingScript;
    int32_t roughstep = 2268;   // P: depth between roughing levels (at least 1)
    int32_t finishstep = 2268;  // Q: depth between finishing levels (at least 1; milling only)
    int32_t finishdepth = 2268; // F: roughing stops here (milling only)
    double bridgegap = 900.0;   // G: the longest gap cut through by a connector (< 0: none)
    bool peckdrilling = false;  // milling only: every deeper level starts with a move
    // An object's depth (cm) in machine units before rounding half away from zero.
    double (*depthunits)(double cm) = nullptr;
};

// At most this many deeper levels follow a chain's first one.
constexpr int RoutWalkLevelLimit = 1000;

enum class RoutWalkStatus {
    Done,
    Stopped,    // the sink asked to stop
    BadObject,  // nothing was made: an object the walk cannot turn into exact records
    BadSettings // nothing was made: a step below 1, a number that is not finite or too large
};

struct RoutWalkResult {
    RoutWalkStatus status = RoutWalkStatus::Done;
    int32_t object = -1; // the rout index refused with BadObject
    int64_t records = 0; // records handed to the sink
    bool ok() const { return status == RoutWalkStatus::Done; }
};

// Takes one record; false stops the walk (a failed write, for instance).
using RoutRecordSink = std::function<bool(const RoutRecord&)>;

// One rout object made ready for the walk: its record (depth = the object's own depth d, source
// = its rout index), where it starts and ends, and how far its record moves the tool.
struct RoutObjectPlan {
    RoutRecord record;
    RoutPoint start;
    RoutPoint end;
    int32_t movex = 0;
    int32_t movey = 0;
};

// A walk over `count` rout objects in cutting order. Construction checks the settings and every
// object and refuses the whole sequence on the first object the records cannot hold exactly: a
// type other than the five rout kinds, a depth, point or displacement that does not fit int32
// (keep-out depths among them). `blendflags` holds one flag per object (null: all 0). A refused
// walk makes no record, so a caller can check before it creates a file.
class RoutWalk {
public:
    RoutWalk(const ObjectRecord* routs, int32_t count, const int32_t* blendflags,
             const RoutWalkSettings& settings);

    // Done when the walk can run; BadSettings or BadObject (with the object) otherwise.
    const RoutWalkResult& check() const { return check_; }

    // Hands every record to `sink` in order: Done, Stopped by the sink, or the refusal of check().
    RoutWalkResult run(const RoutRecordSink& sink) const;

private:
    RoutWalkSettings settings_;
    std::vector<RoutObjectPlan> plans_;
    RoutWalkResult check_;
};

// Checks, then walks: the same as RoutWalk(...).run(sink).
RoutWalkResult WalkRoutSequence(const ObjectRecord* routs, int32_t count, const int32_t* blendflags,
                                const RoutWalkSettings& settings, const RoutRecordSink& sink);
