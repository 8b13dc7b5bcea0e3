// The machining-time simulation: the rout walk in its time-estimate mode hands each record, as
// it is made, to a simulated tool that travels in XY and in Z with a top speed and an
// acceleration per material; a short move takes longer than its length at full speed would.
// Nothing is written and nothing is shown; the cost estimate charges the time it finds.
#pragma once

#include <cstdint>

#include "cnc/routscript.h"
#include "cnc/routwalk.h"
#include "model/objectrecord.h"

// What the simulation reads besides the rout sequence.
struct MachiningTimeSettings {
    int32_t materialcode = 1;       // chooses the motion parameters (1 to 5; others: "other")
    double depthofsinglecut = 0.4;  // cm, already fixed from the material
    double holdzdistance = 0.15875; // cm, the longest gap cut through; -1: none
    RoutBridgeCheck bridgeable;     // which of those gaps are cut through (empty: all)
};

// A length in cm in machine units as the estimate takes it: value × 14400 × (1/2.54), in that
// order. 0.15875 cm comes out just below 900, so a 900-unit gap is not bridged here, and 2.54 cm
// just below 14400, so wood's roughing step is 14400 (the milling script's is 14401).
double EstimateUnitsOfCm(double cm);

// The walk of the estimate: P = depth of single cut × k truncated toward zero plus 1, G = the
// gap unrounded, depths rounded half away from zero. False when a value is not finite or a step
// does not fit int32.
bool MachiningWalkSettings(const MachiningTimeSettings& settings, RoutWalkSettings& walk);

// ---- the motion model, in single precision as the machine's timing tables were made

// One material's speeds and accelerations: XY in cm/s and cm/s², Z in Z units (1574.8 machine
// units) per s and per s², and the height the tool retracts to above the surface.
struct MotionParameters {
    float cuttingspeed, cuttingacceleration;
    float rapidspeed, rapidacceleration;
    float zspeed, zacceleration;
    int32_t retractheight; // machine units
};
MotionParameters MotionParametersOf(int32_t materialcode);

// Seconds per tick of the XY and of the Z clock.
constexpr float MotionXYTick = 0.000167619f;
constexpr float MotionZTick = 0.000209524f;

// Ticks a move of `travel` machine units takes at `speed` (units per tick) with `acceleration`
// (units per tick²): the travel raised to 0.001, the peak speed min(speed, √(0.2 × acceleration
// × travel)), and travel / peak × 0.2 × 6.
float MoveTicks(float travel, float speed, float acceleration);

// The length of the parabola through first (x1, y1), middle (x3, y3) and last (x2, y2) from its
// first point to its last. Points on a line or two points with the same x define no parabola:
// the straight length from the first point to the last.
double ParabolaTravel(double x1, double y1, double x3, double y3, double x2, double y2);

// How far the simulated tool has gone, in machine units, as the clocks took each move (before a
// move is raised to 0.001): XY at the cutting and at the rapid pace, and Z.
struct MotionTravel {
    double cutting = 0.0;
    double rapid = 0.0;
    double z = 0.0;
};

// The simulated tool. It starts up at (0, 0); take() each record of the walk in order, then
// finish() for the time in seconds. An arc record moves the tool to its end angle's point rounded
// to whole units (ArcEndFromCentre), as the G-code does; an arc whose start lies off its circle
// (ArcStartsOffItsCircle) first costs the straight cut the G-code makes onto it.
class MotionModel {
public:
    explicit MotionModel(int32_t materialcode);

    void take(const RoutRecord& record);
    // The last retract when the tool is down, the rapid move back to (0, 0), and the two clocks
    // in seconds.
    float finish();

    float xyticks() const { return xyticks_; }
    float zticks() const { return zticks_; }
    const MotionTravel& travel() const { return travel_; }

private:
    struct Pace {
        float speed;        // machine units per tick
        float acceleration; // machine units per tick²
    };

    Pace cutting_{}, rapid_{}, z_{};
    int32_t retract_ = 0;

    bool up_ = true;
    int64_t level_ = 0; // v: where the tool stands in Z
    int64_t depth_ = 0; // a: the depth of the last record but a move
    int64_t x_ = 0, y_ = 0;
    int64_t prevx_ = 0, prevy_ = 0;
    float xyticks_ = 0.0f;
    float zticks_ = 0.0f;
    MotionTravel travel_;

    void zmove(int64_t travel);
    float axisTravel() const;
};

struct MachiningTimeResult {
    RoutWalkStatus status = RoutWalkStatus::Done;
    int32_t object = -1; // the rout index refused with BadObject
    int64_t records = 0; // records simulated
    double seconds = 0.0;
    MotionTravel travel;
    bool ok() const { return status == RoutWalkStatus::Done; }
};

// The time of cutting `count` rout objects. A sequence the walk refuses (BadSettings, BadObject)
// simulates nothing and takes 0 seconds.
MachiningTimeResult SimulateMachiningTime(const ObjectRecord* routs, int32_t count,
                                          const MachiningTimeSettings& settings);
