// The walk over the rout sequence that makes the rout-script records: for milling, cut chains of
// touching or nearly touching objects, connectors across small gaps, and the deeper depth levels
// replayed from the chain's buffer; for the lathe, one pass with connectors or moves between the
// objects and no depth at all. It hands each record to a sink as it is made, so the rout-script
// writers and the machining-time estimate take the same records from one walk.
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
    // The lathe rout script: one pass in rout order. Each object is reached by a connector across
    // a gap no longer than the bridged gap, by a move otherwise; then comes its own record at
    // cutting depth (none for a point), a move to its end at travel depth, nothing at keep-out
    // depth. No plunge, and every depth field is 0.
    LatheScript,
};

// How the lathe script treats an object by its depth in cm.
enum class LatheDepthClass {
    Cutting, // deeper than 0.000001: its own record
    Travel,  // 0.000001 or less, above -999999: a move to its end
    KeepOut, // -999999 or below: nothing of its own
};
LatheDepthClass LatheDepthClassOf(double depthcm);

// Whether the gap from `from` to the start of rout object `next` may be cut through at depth.
using RoutBridgeCheck =
    std::function<bool(const RoutPoint& from, const RoutPoint& to, int32_t next)>;

// Steps and depths in machine units; the lathe script reads only the mode and the bridged gap.
struct RoutWalkSettings {
    RoutWalkMode mode = RoutWalkMode::MillingScript;
    int32_t roughstep = 2268;   // P: depth between roughing levels (at least 1)
    int32_t finishstep = 2268;  // Q: depth between finishing levels (at least 1; milling only)
    int32_t finishdepth = 2268; // F: roughing stops here (milling only)
    double bridgegap = 900.0;   // G: the longest gap cut through by a connector (< 0: none)
    bool peckdrilling = false;  // milling only: every deeper level starts with a move
    // Milling only: a gap no longer than G is cut through only where this allows (empty: always).
    RoutBridgeCheck bridgeable;
    // An object's depth (cm) in machine units before rounding half away from zero.
    double (*depthunits)(double cm) = nullptr;
};

// A step between depth levels from a depth in machine units: truncated toward zero, plus 1.
// False when the depth is not finite or the step does not fit int32.
bool RoutWalkStep(double units, int32_t& step);

// At most this many deeper levels follow a chain's first one. A milling script whose chain would
// need more to reach its depth is not made: cut short, it would pass for the whole job.
constexpr int RoutWalkLevelLimit = 1000;

enum class RoutWalkStatus {
    Done,
    Stopped,    // the sink asked to stop
    Unreached,  // milling: a chain's levels ran out above its depth (a step far too small); the
                // records so far are handed on, nothing after them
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

// One rout object made ready for the walk: its record (depth = the object's own depth d, 0 in a
// lathe script; source = its rout index), where it starts and ends, and how far its record moves
// the tool. In a lathe script a keep-out object's end is its start, where its gap step leaves the
// tool.
struct RoutObjectPlan {
    RoutRecord record;
    RoutPoint start;
    RoutPoint end;
    int32_t movex = 0;
    int32_t movey = 0;
    bool point = false; // a drill point: its record is a plunge
    // An arc whose stored end lies off the point where its record leaves the tool (its
    // end angle's point rounded to whole units; a fillet's end may lie some units off) is followed
    // by this short straight record to the stored end, at its depth, where the next record starts
    // (flag 2 inside a blend chain, 0 otherwise).
    bool joined = false;
    RoutRecord join;
    LatheDepthClass depthclass = LatheDepthClass::Cutting;
};

// A walk over `count` rout objects in cutting order. Construction checks the settings and every
// object and refuses the whole sequence on the first object the records cannot hold exactly: a
// type other than the five rout kinds, a depth that is not finite, a point or displacement that
// does not fit int32, in milling a depth that does not fit int32 (keep-out depths among them).
// `blendflags` holds one flag per object (null: all 0). A refused walk makes no record, so a caller
// can check before it creates a file.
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
