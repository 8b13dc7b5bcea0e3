// What every placement of objects shares (copy, move, merge and their previews): drawing one
// record with the routine of its kind, shifting a record by a whole displacement, and rebuilding
// a shifted parabola in the free slot past the end of its array so that it keeps its index.
#pragma once

#include <cstdint>

#include "model/objectrecord.h"

class TForm_Mivelta;

// Draws the record with the drawing routine of its kind, in the canvas pen as it is; nothing for
// a record that is no object.
void DrawRecordByKind(const ObjectRecord& record);

// The fresh record an arc or parabola is rebuilt in, in the free slot past the drawing: only the
// tool of the object it replaces (diameter and depth), tap 0.
ObjectRecord RebuildSlotFor(const ObjectRecord& from);

// The copy a placement or rotation works on: the source whole, except that a keep-out object
// (depth -1 or below) is cut at the depth of cut unless Keep Out of Routing is on.
ObjectRecord PlacementCopyOf(const ObjectRecord& source, bool keepout, double depthofcut);

// The free slots that copies of the marked objects among the first `count` need: one each, and
// one more in which an object is rebuilt when any of them is of a kind that `rebuilt` names
// (nullptr: none is rebuilt).
int32_t SlotsForCopies(const bool* marks, int32_t count, bool (*rebuilt)(const ObjectRecord&));

// Shifts a point, line, circle or rotated parabola by (dx, dy): a point's second point becomes its
// shifted first point, a rotated parabola moves only through its translation words. Each word
// stays inside int32 (an object pushed past the machine range stops at its edge). False, with
// nothing changed, for a parabola (which is rebuilt instead) or a record that is no object.
bool ShiftRecord(ObjectRecord& record, int64_t dx, int64_t dy);

// Whether shifting the record by (dx, dy) keeps every word that moves inside int32: the points
// of a point, line or circle, the three points a parabola is rebuilt through, the translation
// words of a rotated parabola. A record that is no object has nothing to move.
bool ShiftStaysInRange(const ObjectRecord& record, int64_t dx, int64_t dy);

// Rebuilds drawing object `index`, a parabola, through its three points shifted by (dx, dy): the
// curve is built in the free slot at objnum (the object's diameter and depth, tap 0) and copied
// over the object, so that the object keeps its index, selection and routing. False when the
// construction refused the points (its failure flag is cleared) or when the drawing has no free
// slot: then with `warnwhenfull` the capacity guard warns; without it the rebuild is skipped
// silently (a preview calls it on every mouse move).
bool RebuildShiftedParabola(int32_t index, int64_t dx, int64_t dy, bool warnwhenfull);

// The same for rout object `index`, built in the slot at tracecnt; the rout object keeps the
// direction it is cut in.
bool RebuildShiftedRoutParabola(int32_t index, int64_t dx, int64_t dy, bool warnwhenfull);

// The rout objects of the merged part or library block being placed, [first, end): the block put
// before the first rout (mergeroutend counts it), or else everything after the rout objects that
// were there before it (from mergeroutbase).
struct RoutRange {
    int32_t first = 0;
    int32_t end = 0;
};
RoutRange MergedRoutRange(const TForm_Mivelta& form);

// Shifts those rout objects by (dx, dy): a rout parabola is rebuilt in the direction it is cut
// in (and stays put when it cannot be), the other kinds move by their words. `warnwhenfull` as
// for RebuildShiftedRoutParabola.
void ShiftMergedRoutObjects(const TForm_Mivelta& form, int64_t dx, int64_t dy, bool warnwhenfull);

// A placed part or block whose rout sequence meets the drawing's where one contour-of-revolution
// run's retract point is followed by another run's approach point: the positioning points that
// the revolution command puts before a run made after earlier work go between them, so that the
// tool is taken over both clearance lines and not straight across a part. Nothing elsewhere.
void LeadMergedRunIn(TForm_Mivelta& form);

// Undoes what the preview has carried: the objects being placed, and a merged part's rout
// objects, go back to where they were taken (transapplied := transbase). Not drawn.
void ReturnPlacedObjects(TForm_Mivelta& form);

// The start of every placing click (copy or move of one object or of a window, merge): false when
// the click gave no target point and no displacement was typed. Otherwise the base-point marker is
// painted over (the pen left in the background colour, width 1), the tip of `tipslot` shown and
// the target fixed: a typed displacement is transpoint - transbase, a clicked one the click point
// less where the preview has carried the objects (transapplied); a click point that would carry
// an object past the machine range becomes transapplied, so the objects stay where shown.
bool TakePlacementTarget(TForm_Mivelta& form, int tipslot);

// The placing click's move of the marked drawing objects, after TakePlacementTarget: each is
// painted over where the preview left it, then carried by transpoint - transapplied (a parabola
// rebuilt through its moved points, and left where it stood when that fails) and drawn in the
// drawing red. With `carried` set, carried[k] is set for each object k that moved. Returns the
// displacement, for what moves with the objects.
struct Displacement {
    int64_t dx = 0;
    int64_t dy = 0;
};
Displacement CarryMarkedObjects(TForm_Mivelta& form, bool* carried);
