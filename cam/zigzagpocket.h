// The zig-zag pocket of a rectangular zone: parallel strokes one step apart, kept one step from
// every side, each joined to the next by a link along the margin, in one of eight cutting orders.
// The lines are a function of the zone, the step and the order; the main window's members
// (zigzag1pocketfunc ... zigzag8pocketfunc) append them as routed objects.
#pragma once

#include <cstdint>
#include <vector>

#include "model/objectrecord.h"
#include "vcl/types.h"

// One cutting order: the stroke axis, the direction of the first stroke and the stepping
// direction ("forward" is towards larger coordinates: left to right, top to bottom).
struct ZigZagOrder {
    bool vertical;     // strokes run in y
    bool firstforward; // the first stroke runs towards larger coordinates
    bool stepforward;  // the strokes follow each other towards larger coordinates
};

// The order of member 1 to 8 (radio buttons 1 to 8 of the wizard's zig-zag page).
ZigZagOrder ZigZagMemberOrder(int member);

// The zone in machine units, left <= right and top <= bottom (top is the smaller y).
struct ZigZagZone {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct ZigZagLine {
    TPoint from;
    TPoint to;
};

// The drawing record of one line, with the tool and depth it is cut with (tap number 0).
ObjectRecord ZigZagLineRecord(const ZigZagLine& line, double diameter, double depth);

// How many lines the pocket has: 2K + 3 with K the whole steps between the start and far margins;
// 0 when the zone is narrower than two steps along either axis or the step is below 1 (no
// position would ever advance).
int64_t ZigZagLineCount(const ZigZagZone& zone, int32_t step, const ZigZagOrder& order);

// The pocket's lines in cutting order (stroke, link, stroke, ..., link, closing stroke), each
// starting where the one before ends. Empty when ZigZagLineCount is 0 or above `maxlines`.
std::vector<ZigZagLine> ZigZagPocketLines(const ZigZagZone& zone, int32_t step,
                                          const ZigZagOrder& order, int64_t maxlines);
