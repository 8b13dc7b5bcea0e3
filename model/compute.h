// ComputeClass, the geometry and store helper with its one object `compute`: the two deletions
// that keep the store's arrays in step, distances and picking, curve intersections, the checks,
// the trace markers, and the deletion and append protocol that callers follow, each in one
// function so that every caller does it the same way.
#pragma once

#include <cstdint>

#include "model/objectrecord.h"

class ComputeClass {
public:
    // Used only by the nearest-object searches.
    double lastdistance; // distance of the object just measured
    double mindistance;  // smallest so far

    // ---- store operations
    // Removes drawing object `index`: later records and their window-selection, rotate-selection,
    // edit-mark and redo-mark entries move down one place, objnum drops by one, the routing
    // entries of the freed slot become 0 and -1 (the caller has shifted the routing entries) and
    // its four marks false.
    // Refused, with nothing changed, unless 0 <= index < objnum <= capacity.
    bool DeleteObjectFromArray(int32_t index);
    // Removes rout object `routindex` and lowers tracecnt. With `withobject` it also removes the
    // routing entries of drawing object `objindex` (deleted by the caller right afterwards) and
    // renumbers the rout indexes above `routindex`. Refused, with nothing changed, unless
    // 0 <= routindex < tracecnt <= capacity and, with `withobject`, 0 <= objindex < objnum <=
    // capacity.
    bool DeleteRoutObjectFromArray(int32_t routindex, int32_t objindex, bool withobject);

    // ---- distances and picking
    // A point (X, Y) is in machine units, or with `machine` clear in unzoomed pixels, which are
    // converted first. Distances and result points are in machine units; the result points go to
    // the main window's fields, the circle results to the circle dialog's records.
    double MinimumDistanceToPoint(ObjectRecord object, int32_t X, int32_t Y, bool machine);
    // Distance to the segment; sets linenearest and linefoot.
    double MinimumDistanceToLine(ObjectRecord object, int32_t X, int32_t Y, bool machine);
    // A line whose ends share x (tested first) or y, (X, Y) in machine units; with `segment` the
    // nearest point is kept on the segment. Sets linenearest and linefoot.
    double DistanceToPerpendicularLine(ObjectRecord object, int32_t X, int32_t Y, bool segment);
    // Fills circleresult: the distance, the nearest point of the circle or arc, its ends.
    void MinimumDistanceToCircle(ObjectRecord object, int32_t X, int32_t Y, bool machine);
    // Distance truncated toward zero; sets splinenearest and splinevertex.
    int32_t MinimumDistanceToSpline(ObjectRecord object, int32_t X, int32_t Y, bool machine);
    // The nearest drawing object (points preferred within pointpickradius / zoom; the second
    // nearest while Shift is held). Returns mindistance, 1,000,000 when none was measured; sets
    // nearestobj, nearestobj2 and the closest-point fields.
    double MinimumDistanceConsideringAllObjects(int32_t X, int32_t Y, bool machine);
    // The same over the window-selected eligible objects.
    double MinimumDistanceConsideringAllObjectsInWindow(int32_t X, int32_t Y, bool machine);
    // The same over every drawing object, routed or selected or not.
    double MinimumDistanceConsideringAllObjectsInclRout(int32_t X, int32_t Y, bool machine);
    // The grid node nearest to canvas pixel (X, Y), `step` in unzoomed pixels: sets gridnode,
    // gridnodedbl and divresult. A step or zoom that makes no grid leaves them unchanged.
    void ClosestGridPoint(int32_t X, int32_t Y, int32_t step);
    // Whether the direction of (X, Y), machine units, from the arc's centre lies within the arc
    // (0.1 degree past its end accepted). The centre itself has no direction: false.
    bool PointWithinArcAngularRange(ObjectRecord object, double X, double Y);

    // ---- curve intersections (the routines are in model/intersect.h). Each leaves up to two
    // crossings, rounded, in the main window's intersection slots (10,000,000 for none), the one
    // nearer to (x, y) first, and returns 0 when it found one, else 1e9. The four with a rotated
    // parabola also leave the points in that parabola's own frame in intersectionlocal. No object
    // changes.
    // The crossing of two segments into slot 1 only (slot 2 is not written).
    long double FindIntersectionLineLine(ObjectRecord line1, ObjectRecord line2);
    long double FindIntersectionLineArc(ObjectRecord line, ObjectRecord arc, double x, double y);
    long double FindIntersectionLineSpline(ObjectRecord line, ObjectRecord parabola, double x,
                                           double y);
    long double FindIntersectionLineRotatedSpline(ObjectRecord line, ObjectRecord rotated, double x,
                                                  double y);
    // The marching walks report one crossing, on the second record (on the plain parabola for
    // RotatedSplineSpline), in slot 1; slot 2 empty.
    long double FindIntersectionArcArc(ObjectRecord arc1, ObjectRecord arc2, double x, double y);
    long double FindIntersectionArcSpline(ObjectRecord arc, ObjectRecord parabola, double x,
                                          double y);
    long double FindIntersectionArcRotatedSpline(ObjectRecord arc, ObjectRecord rotated, double x,
                                                 double y);
    long double FindIntersectionSplineSpline(ObjectRecord parabola1, ObjectRecord parabola2,
                                             double x, double y);
    long double FindIntersectionRotatedSplineSpline(ObjectRecord rotated, ObjectRecord parabola,
                                                    double x, double y);
    long double FindIntersectionRotatedSplineRotatedSpline(ObjectRecord rotated1,
                                                           ObjectRecord rotated2, double x,
                                                           double y);
    // The routine of the two records' kinds, given them in its order (two of one kind keep the
    // order given); 1e9 with nothing written for a point or a slot of no curve kind.
    long double FindIntersectionOfPair(ObjectRecord a, ObjectRecord b, double x, double y);
    // Intersects nearestobj (the object nearest (x, y), which the caller found) with the nearest
    // other eligible object: both go to intersectpair, the crossing nearer to (x, y) to slot 1.
    // Returns its distance from (x, y), or 1e9 when there is none, fewer than two objects, no other
    // eligible object or a point among the two. nearestobj and the store are left as they were;
    // the closest-point fields describe the second object.
    long double FindIntersectionConsideringAllObjects(double x, double y);

    // ---- integrity and work-area checks
    // True when the routed flags, rout indexes and rout objects disagree: then all routing is
    // discarded (live, saved and in every undo snapshot, with the snapshots' rout counts), the
    // drawing stays, three beeps and a full repaint. No message: the caller shows it
    // (ShowIntegrityCorrected) and abandons its operation.
    bool integritycheck();
    // Deletes the drawing objects outside the work area (a point beyond an edge; any other kind
    // with both end points beyond the same kind of edge), warns once when it deleted any, and
    // always ends with an undo snapshot. The caller repaints.
    void objectoutcheck();
    // Adopts the typed work size (inputvalue2, inputvalue3) and repaints.
    void worksize();

    // ---- trace markers: the end of each mouse-move handling and of each timer tick
    void endofmousemove();
    void endoftimer();
};

extern ComputeClass compute;

// ---- the routing rules of the integrity check, over explicit arrays (the live document, or a
// part before it is merged). `routed` and `routindexes` hold `entries` entries, at least `objnum`.
struct RoutingArrays {
    const ObjectRecord* objects;
    int32_t objnum;
    const ObjectRecord* routs;
    int32_t tracecnt;
    const bool* routed;
    const int32_t* routindexes;
    int32_t entries;
};
// True when they disagree: a routed entry without a rout index, a largest rout index other than
// tracecnt - 1, more rout objects than drawing objects, a rout index held by two routed entries or
// a rout object held by none, a rout index that names no rout object or one of another kind, or a
// routed keep-out object (the drawing object or its rout object).
bool RoutingRulesBroken(const RoutingArrays& arrays);

// ---- the deletion protocol
// Deletes drawing object `index`, routed or not, with its rout object. Refused (false, nothing
// changed) for an index outside 0..objnum-1 or a routed object whose rout index is not a valid
// rout position.
bool DeleteDrawingObject(int32_t index);
// Takes drawing object `index` out of the rout sequence and keeps the object. Refused (false,
// nothing changed) when the object is not routed or its rout index is not a valid position.
bool UnroutDrawingObject(int32_t index);
// Appends `record` as drawing object objnum, unrouted and unmarked, and raises objnum. The caller
// has passed the capacity guard; a full drawing is refused (false) all the same.
bool AppendDrawingObject(const ObjectRecord& record);

// ---- the insertion protocol (merged parts and library drawings)
// Each keeps the per-object entries with their objects, as deletion does. The caller has passed
// the capacity guard; an insertion that would pass the capacity is refused (false, nothing
// changed) all the same.
// Puts `count` records before drawing object 0, in their order: every existing object moves up
// by `count` with its routed flag, rout index, selection, rotation, edit and redo marks; the new
// objects are unrouted and unmarked. objnum grows by `count`.
bool InsertDrawingObjectsAtFront(const ObjectRecord* records, int32_t count);
// `record` inserted at `index` (0 to the object count), bare: unrouted, unmarked; the objects from
// `index` on move up one place with their flags and rout indexes. False past capacity.
bool InsertDrawingObjectAt(int32_t index, const ObjectRecord& record);
// Puts `count` records before rout object 0, in their order: the rout sequence moves up and every
// routed drawing object's rout index rises by `count`, so that it names its own rout object.
// tracecnt grows by `count`.
bool InsertRoutObjectsAtFront(const ObjectRecord* records, int32_t count);
// Puts `count` records before rout object `index` (0 to tracecnt), in their order: the rout
// objects from `index` on move up and every routed drawing object's rout index from `index` on
// rises by `count`. tracecnt grows by `count`.
bool InsertRoutObjectsAt(int32_t index, const ObjectRecord* records, int32_t count);
// Appends `count` records after the last rout object; tracecnt grows by `count`.
bool AppendRoutObjects(const ObjectRecord* records, int32_t count);

// ---- the one-pass removals of a window of objects
// Each leaves exactly what taking the marked objects away one at a time leaves (the later objects
// and their per-object entries close up, the rout sequence closes up in its old order and the
// rout indexes are renumbered without gaps), in one pass over the arrays instead of one per
// object. `marks` is read for the objects 0..objnum-1 and may be one of the per-object mark
// arrays. A marked routed object whose rout index names no rout object is left as it is (as the
// single deletion refuses it). The slots freed behind the counts end empty: EmptyObjectRecord,
// marks clear, unrouted.

// Deletes every marked drawing object with its rout object; returns how many went.
int32_t DeleteMarkedDrawingObjects(const bool* marks);
// Takes every marked routed drawing object out of the rout sequence and keeps the objects with
// their tool and depth; returns how many rout objects went.
int32_t UnroutMarkedDrawingObjects(const bool* marks);

// ---- work area
// workpixels from the work size at the current zoom (the size is in inches in imperial units),
// each product truncated toward zero.
void UpdateWorkPixels();
// The warning a caller shows after integritycheck corrected the document (modal, OK).
void ShowIntegrityCorrected();
