// ComputeClass, the geometry and store helper with its one object `compute`: for now the two
// deletions that keep the store's arrays in step, the trace markers, and the deletion protocol
// that callers follow, each in one function so that every caller does it the same way.
#pragma once

#include <cstdint>

class ComputeClass {
public:
    // Used only by the nearest-object searches.
    double lastdistance; // distance of the object just measured
    double mindistance;  // smallest so far

    // ---- store operations
    // Removes drawing object `index`: later records and their window-selection, rotate-selection,
    // edit-mark and redo-mark entries move down one place, objnum drops by one and the routing
    // entries of the freed slot become 0 and -1 (the caller has shifted the routing entries).
    // Refused, with nothing changed, unless 0 <= index < objnum <= capacity.
    bool DeleteObjectFromArray(int32_t index);
    // Removes rout object `routindex` and lowers tracecnt. With `withobject` it also removes the
    // routing entries of drawing object `objindex` (deleted by the caller right afterwards) and
    // renumbers the rout indexes above `routindex`. Refused, with nothing changed, unless
    // 0 <= routindex < tracecnt <= capacity and, with `withobject`, 0 <= objindex < objnum <=
    // capacity.
    bool DeleteRoutObjectFromArray(int32_t routindex, int32_t objindex, bool withobject);

    // ---- trace markers: the end of each mouse-move handling and of each timer tick
    void endofmousemove();
    void endoftimer();
};

extern ComputeClass compute;

// ---- the deletion protocol
// Deletes drawing object `index`, routed or not, with its rout object. Refused (false, nothing
// changed) for an index outside 0..objnum-1 or a routed object whose rout index is not a valid
// rout position.
bool DeleteDrawingObject(int32_t index);
// Takes drawing object `index` out of the rout sequence and keeps the object. Refused (false,
// nothing changed) when the object is not routed or its rout index is not a valid position.
bool UnroutDrawingObject(int32_t index);
