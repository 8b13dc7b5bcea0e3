// The cost estimate: the sheet of material, the tapped holes of the rout sequence, the smoothing
// and cleaning, and the machining time the simulation finds, priced from the cost table. A
// function of the cost job, the table and the rout sequence; Communicate > Compute Cost is the
// command around it.
#pragma once

#include <cstdint>

#include "cnc/machiningtime.h"
#include "model/objectrecord.h"

struct CostCoefficients;

// The job as the cost command fills it just before an estimate.
struct CostJob {
    double workwidth = 58.7;  // in the unit shown
    double workheight = 38.4; // in the unit shown
    bool metric = true;       // false: the work size is in inches
    double thickness = 0.0;   // cm, whatever the unit shown
    int32_t materialcode = 1; // 1 plastic PVC, 2 aluminium 6061-T6, 3 wood, 4 other, 5 2024-T3
    int32_t colourindex = -1; // 1 to 12, -1 none
    bool smoothing = false;   // Smooth Rough Edges and Clean
};

// The estimate and its parts, each in the table's currency; seconds of machining.
struct CostEstimate {
    double area = 0.0;     // cm²
    double material = 0.0; // M
    double cleaning = 0.0; // C, with its time part
    double holes = 0.0;    // H
    double timecharge = 0.0;
    double cost = 0.0; // M + C + H + time charge, summed in that order
    MachiningTimeResult time;
    bool ok() const { return time.ok(); }
};

// The sheet's charge alone: A × price × (thickness over the price's base thickness), with the
// plastic's colour factor (Burgundy, White, any other colour or none); the material other and
// unknown codes cost nothing.
double MaterialCharge(const CostJob& job, const CostCoefficients& table, double area);

// The hole charge: each routed point with a tap number of 1 to 18, priced by its tap's band;
// points with tap 0 (plain holes) or any other number cost nothing. A point routed twice counts
// twice.
double HoleCharge(const CostCoefficients& table, const ObjectRecord* routs, int32_t count);

// The whole estimate. An empty sequence (count 0 or less) costs the sheet alone and takes 0
// seconds. A sequence the walk refuses (see RoutWalk) makes no estimate: `time` says why, and
// nothing but the area and the sheet's charge is worked out.
CostEstimate EstimateCost(const CostJob& job, const CostCoefficients& table,
                          const ObjectRecord* routs, int32_t count,
                          const MachiningTimeSettings& timing);
