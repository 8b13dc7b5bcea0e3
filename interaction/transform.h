// Mirror and rotation of one drawing object, one routine per kind, shared by the completing click
// of Edit > Mirror and Edit > Rotate, the rotation preview and Redo: the direction of a vector and
// of a mirror line, the mirror image of a point, and the transforms themselves. Arcs and
// parabolas are rebuilt through three transformed points in the free slot past the drawing (a
// mirrored parabola through its own points turned over about its vertex); a plain parabola
// becomes a rotated parabola whose own frame starts at a point of the curve.
// No transform clamps: a result that the machine range cannot hold is refused for that object.
#pragma once

#include <cstdint>

#include "app/Mivelta1.h"
#include "model/objectrecord.h"

// The plain parabola through three points in machine units (first end, middle point, second
// end), built by the construction in the free slot past the drawing with the tool of `from`
// (diameter and depth, tap 0) and taken out again. False when the construction refused the points
// (it has warned; its flag is cleared) or the drawing has no free slot.
bool BuildParabolaThrough(const ObjectRecord& from, const double (&points)[3][2],
                          ObjectRecord& built);
// Appends a transform's result as drawing object objnum, unrouted and unmarked, and draws it in
// the drawing red. False, with nothing appended, when the drawing is full (the capacity guard
// warns).
bool AppendTransformResult(const ObjectRecord& r);

// Direction in degrees of the vector from `from` to `to`, in (-180, 180]; drawing y grows
// downward, so a positive angle turns clockwise on the screen. 0 when the points coincide.
double DirectionAngle(TPoint from, TPoint to);

// The line an object is mirrored about, with its direction from its first to its second end.
struct MirrorLine {
    ObjectRecord line;
    double phi = 0.0; // degrees
};
// False for a line of zero length, which has no direction.
bool MakeMirrorLine(const ObjectRecord& line, MirrorLine& out);
// The image of p in the infinite line through the mirror line's ends, rounded half away from
// zero (exact for a line along an axis). False when it lies outside the machine range.
bool MirrorPointAbout(const MirrorLine& line, TPoint p, TPoint& image);

// ---- mirror: the image of `source` appended at objnum (drawn in the drawing red); diameter and
// depth are the source's, the tap number only a point's. False, with nothing appended, when the
// construction refused the transformed points (it has warned), a coordinate would leave the
// machine range, or the drawing is full (the capacity guard warns).
bool MirrorPointObject(const ObjectRecord& source, const MirrorLine& line);
bool MirrorLineObject(const ObjectRecord& source, const MirrorLine& line);
bool MirrorCircleObject(const ObjectRecord& source, const MirrorLine& line);
bool MirrorRotatedParabolaObject(const ObjectRecord& source, const MirrorLine& line);
bool MirrorParabolaObject(const ObjectRecord& source, const MirrorLine& line);
// The routine of the source's kind; false for a record that is no object.
bool MirrorObject(const ObjectRecord& source, const MirrorLine& line);

// ---- rotation in place about `centre` by `degrees`. Points, lines and full circles are turned
// and rounded; an arc or a plain parabola is rebuilt in the free slot at objnum and copied over
// the record, so that the object keeps its index. While the preview runs (`preview`) a plain
// parabola's frame starts at its point nearest the machine origin and a drawing with no free
// slot skips the rebuild silently; the completing click starts the frame at the vertex (the
// first end when the curve has no vertex the machine range holds), the capacity guard warns of
// a full drawing, and the result is drawn in the drawing red. False, with the record unchanged,
// when no result was made.
bool RotatePointRecord(ObjectRecord& r, TPoint centre, double degrees);
bool RotateLineRecord(ObjectRecord& r, TPoint centre, double degrees);
bool RotateCircleObject(int32_t index, TPoint centre, double degrees, bool preview);
bool RotateRotatedParabolaRecord(ObjectRecord& r, TPoint centre, double degrees);
bool RotateParabolaObject(int32_t index, TPoint centre, double degrees, bool preview);
// The routine of the object's kind; false for an index or record that names no object.
bool RotateObject(int32_t index, TPoint centre, double degrees, bool preview);
