// The circular pocket: concentric rings offset from a picked circle or arc, ring after ring half
// a tool diameter further, until the pocket size is cleared or the rings can go no further. The
// plan of the rings is a function of the size and the tool; the main window's ring loop makes
// each ring with the offset routine and routes it at once.
#pragma once

#include <cstdint>

#include "app/Mivelta1.h"
#include "model/objectrecord.h"

// The rings of a pocket of size `size` (cm, not above 0: no size, rings until they can go no
// further) with a tool of diameter `tool` (cm).
struct CircularPocketPlan {
    bool sized = false;      // a size was given
    bool belowtool = false;  // a size smaller than the tool: the first ring would cut the wall
    int32_t lastring = 0;    // N: the ring made with the last diameter
    double lastdiameter = 0; // D (cm): the tool diameter the last ring is offset with
};
CircularPocketPlan PlanCircularPocket(double size, double tool);

// The work area in whole machine units (the pockets stop at it), and whether (x, y) lies in it.
TPoint PocketWorkArea(const TForm_Mivelta& form);
bool WithinWorkArea(int64_t x, int64_t y, TPoint area);
// Whether every point of arc `arc` (its ends and, where its sweep passes them, its points due
// east, north, west and south of the centre) lies in the work area.
bool ArcWithinWorkArea(const ObjectRecord& arc, TPoint area);

// The rings run the other way: the click c (machine units, unrounded) lies strictly nearer to
// the end point than to the start point, or, on a full circle, above its start point.
bool CircularPocketReversed(const ObjectRecord& circle, TDoublePoint c);

// The ring loop on the main window: rings from circle `picked` on the side of `sidepoint`
// (machine units), each routed at once (turned when `reversed`), until the plan is done, a
// ring's radius falls below the tool radius, a shrinking ring's start point or centre lies
// outside the work area, the next ring would be no ring (collapsed, or a radius below 1), a
// growing ring would reach past the work area or a ring would come within the tool radius of an
// island, an unrouted object not meeting the picked one (that ring is taken back: every growing
// ring kept lies inside it) or the drawing or the rout sequence is full (capacity warning); the rings made
// stay. Returns the number of rings.
int32_t MakeCircularPocket(TForm_Mivelta& form, int32_t picked, TDoublePoint sidepoint,
                           bool reversed, double size);
