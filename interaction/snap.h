// Object snap: the point of the nearest drawing object that a snapped click takes instead of the
// point under the cursor. The candidates of each object kind, the snap kinds that enable them and
// the choice between them are a function of explicit inputs (ChooseSnapPoint, with the tangent
// points beside it); ResolveObjectSnap gathers those inputs from the main window and the last
// mouse move's picking for every snapped click step.
#pragma once

#include <cstdint>

#include "app/Mivelta1.h"
#include "model/objectrecord.h"

// The snap kinds the user switched on (the grid kind is not among them: with it no object snap
// runs at all).
struct SnapOptions {
    bool nearest = false;
    bool center = false;
    bool midpoint = false;
    bool endpoint = false;
    bool vertex = false;
    bool tangent = false;
    bool point = false;
    bool intersection = false;
};
SnapOptions SnapOptionsOf(const TForm_Mivelta& f);

// Everything a resolution reads, in machine units.
struct SnapInputs {
    ObjectRecord object; // the nearest drawing object
    TPoint linepoint;    // its nearest point, when it is a line
    TPoint circlepoint;  // ... a circle or arc
    TPoint splinepoint;  // ... a parabola
    TPoint splinevertex; // the parabola's vertex
    double x = 0.0;      // the click, not rounded
    double y = 0.0;
    SnapOptions options;
    bool tangent = false; // a line is being drawn from (px, py): offer the tangent point
    double px = 0.0;
    double py = 0.0;
    long double crossingdistance = 1e9L; // the intersection query's answer and point
    TPoint crossing;
};

// The chosen candidate: its number in its kind's list (1 the first), 0 for none, and its point.
struct SnapPoint {
    int32_t kind = 0;
    TPoint point;
};

// The candidate numbers, in the order each kind tries them (the order breaks ties).
namespace snapkind {
enum Line : int32_t { LineEnd1 = 1, LineMiddle, LineEnd2, LineNearest, LineCrossing };
enum Circle : int32_t {
    CircleEnd1 = 1,
    CircleCentre,
    CircleEnd2,
    CircleNearest,
    CircleTangent,
    CircleCrossing
};
enum Parabola : int32_t {
    ParabolaEnd1 = 1,
    ParabolaEnd2,
    ParabolaNearest,
    ParabolaVertex,
    ParabolaTangent,
    ParabolaMiddle,
    ParabolaCrossing
};
enum PointObject : int32_t { PointPosition = 1 };
} // namespace snapkind

// The first enabled candidate is taken as it is; each later enabled one replaces it when strictly
// nearer to the click. A candidate 1,000,000 units away or more wins only as the first.
SnapPoint ChooseSnapPoint(const SnapInputs& in);

// The tangent point on a circle or arc (within its angle range) or on a parabola (within its span)
// of a line from (px, py): of the two, the one nearer to (mx, my), rounded. False when none is
// offered.
bool CircleTangentPoint(const ObjectRecord& circle, double px, double py, double mx, double my,
                        TPoint& out);
bool ParabolaTangentPoint(const ObjectRecord& parabola, double px, double py, double mx, double my,
                          TPoint& out);

// Resolves a snapped click at canvas pixel (X, Y) on the nearest object of the last mouse move;
// with `tangentfrom` (machine units) the tangent point from there is a candidate too. Lines,
// circles and parabolas also run the intersection query (the picking fields of the last move are
// kept as they were).
SnapPoint ResolveObjectSnap(TForm_Mivelta& f, int32_t X, int32_t Y, const TPoint* tangentfrom);

// A snapped point on the canvas (rounded) and in the view (unzoomed pixels, not rounded).
TPoint SnappedCanvasPixel(const TForm_Mivelta& f, TPoint m);
TDoublePoint SnappedViewPoint(TPoint m);
