// The contour of revolution's finishing passes: the picked contour, lowered by the finishing
// allowance for the roughing, is moved back toward the axis pass by pass and cut along itself
// each time, the last pass on the contour as drawn. Explicit inputs, results returned; the click
// step appends and routes the cuts (interaction/revolution.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "model/objectrecord.h"

// The shift of every finishing pass, in order: `finishunits` each, the last clamped so that the
// shifts add up to `allowance` exactly. An allowance smaller than one step gives one pass of the
// whole allowance, so the contour always ends where it was drawn. None when the allowance is
// below 1.
std::vector<int32_t> FinishingShifts(int32_t finishunits, int32_t allowance);

struct FinishingInput {
    // The picked contour in index order (lines, arcs, parabolas and rotated parabolas; other
    // types are passed over), lowered by `allowance` in y.
    std::vector<ObjectRecord> contour;
    bool towardlargerx = false; // the passes start at the least x
    int32_t finishunits = 0;
    int32_t allowance = 0;
    int32_t outmatunits = 0; // retract clearance above the contour's greatest y
    int32_t toolx = 0;       // where the roughing left the tool
    int32_t tooly = 0;
    double depthofcut = 0.0;
    // The most cuts the store can still take: a run that would make more stops there, so a long
    // chain with many passes is refused without being worked out whole.
    int64_t maxcuts = INT64_MAX;
};

// One generated object: the drawing record and its rout copy (a curve cut from its second end
// toward its first has its copy turned).
struct FinishingCut {
    ObjectRecord drawn;
    ObjectRecord rout;
};

struct FinishingResult {
    std::vector<FinishingCut> cuts;    // in cutting order
    std::vector<ObjectRecord> contour; // the contour after the last pass: as drawn
    int32_t toolx = 0;
    int32_t tooly = 0;
    // Per pass, the parabolas that the three-point rebuild refuses (they stay where they are).
    std::vector<int32_t> refused;
    // A retract height would leave the machine range: nothing to append.
    bool fits = true;
    // More than `maxcuts` cuts: nothing to append.
    bool toomany = false;
};

// Every finishing pass: the contour moved up by the pass's shift, an approach point at the tool
// point, the start object cut from its end on the start side, the walk over exactly shared ends
// toward the other side (no object twice in one pass; an object hanging off the end the last one
// was cut from is reached back along that one), and a retract point `outmatunits` above the
// greatest y the contour reaches. Lines are cut from the tool point, curves copied whole. Where a
// pass before the last would stand inside the part as drawn (under an overhang), that cut is made
// of lines kept to the part's outline. Where the contour reaches beyond the start end (a round
// nose), the approach point stands over the start end and the tool cuts its way down to it from
// the greatest y the contour stood at before the pass. Every object is 0.05 cm wide at
// `depthofcut`.
FinishingResult RevolutionFinishingPasses(const FinishingInput& input);
