// The routing convention that every command putting a drawing object into the rout sequence
// follows (copy, turn, index and flag, the object drawn tool-wide), the ends of an object as the
// routing compares them, and the clearing of the rout sequence past its count.
#pragma once

#include <cstdint>
#include <string>

#include "app/Mivelta1.h"
#include "model/objectrecord.h"

// The two ends of an object in machine units: (x1, y1) and (x2, y2) as stored, those of a rotated
// parabola carried to the drawing frame (rounded half away from zero).
struct ObjectEnds {
    TPoint first;
    TPoint second;
};
ObjectEnds EndsOf(const ObjectRecord& record);

inline bool SamePoint(TPoint a, TPoint b) {
    return a.x == b.x && a.y == b.y;
}

// The record as cut from its second end toward its first: the ends exchanged, and an arc's angles
// too.
ObjectRecord TurnedRecord(ObjectRecord record);

// Routes drawing object k at rout position t: the whole record is copied there, turned (cut from
// its second end: the ends exchanged, and an arc's angles too) or not; a point's copy gets its
// second point equal to its first. k's flag and rout index are set, and k is drawn as wide as the
// tool (then the pen width is 1 again). The caller keeps tracecnt. Refused by the capacity guard
// (false, nothing changed) when position t lies past the rout sequence's capacity.
bool RoutDrawingObject(TForm_Mivelta& f, int32_t k, int32_t t, bool turned);

// Empties every rout slot from tracecnt on, as each routing command leaves them.
void ClearRoutTail(const TForm_Mivelta& f);
