// The outcome flags of the three-point constructions of arcs and parabolas (DrawObjectClass's
// ArcUsing3Points, SpineUsing3Points and RoutSpineUsing3Points): 1 when the last call of that
// construction refused its points, 0 when it built the curve. Callers read them and clear them.
#pragma once

#include <cstdint>

#include "model/objectrecord.h"
#include "vcl/types.h"

inline unsigned char arcfailed = 0;
inline unsigned char splinefailed = 0;
inline unsigned char routsplinefailed = 0;

// Text table slots of the two warnings and their titles.
constexpr int ArcPointsMessageSlot = 202;
constexpr int ArcPointsTitleSlot = 203;
constexpr int ParabolaPointsMessageSlot = 204;
constexpr int ParabolaPointsTitleSlot = 205;

struct ObjectRecord;

// A line from `from` to `to`, every other field as a new record has it.
inline ObjectRecord LineRecord(TPoint from, TPoint to) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = from.x;
    r.y1 = from.y;
    r.x2 = to.x;
    r.y2 = to.y;
    return r;
}

// The coefficients of y = a·x² + b·x + c through the record's three stored points (first end,
// middle point, second end): false, with the record unchanged, when two x coincide, the points
// lie on one horizontal line, or a coefficient is not finite.
bool FitParabolaThroughPoints(ObjectRecord& record);

// The arc through three points (in machine units, or with `machine` clear in the user unit) into
// `arc`: its ends, centre, radius and angles (start below end), objtype ObjCircle. False when the
// points make no arc, a value does not fit a record word, or the stored words miss the stored
// ends by more than `tolerance` machine units; `arc` then holds the words it had reached.
bool ArcThroughThreePoints(double x1, double y1, double x2, double y2, double x3, double y3,
                           bool machine, int32_t tolerance, ObjectRecord& arc);

// Whether the arc's stored ends are one point while its angles span less than a whole turn: the
// routing takes such an arc for a full circle, the cut, the drawing and the DXF for a sliver.
bool ArcEndsMeetShortOfATurn(const ObjectRecord& arc);

// Whether the arc's angles span more than a whole turn while its stored ends are two points: the
// drawing shows a whole circle, the cut runs only from the start to the end point the short way.
bool ArcSweepsPastATurnToItsEnd(const ObjectRecord& arc);
