// The pieces of a curve cut at a point, and DrawObjectClass's three splitting methods: each checks
// that the point makes two sound pieces, makes room under the capacity guard, takes the object off
// the screen and out of the drawing with its rout object, appends the two unrouted pieces and
// draws them.
#include "model/split.h"

#include "app/Mivelta1.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/graphics.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double DegreesPerRadianSplit = 180.0 * 0.3183098861837697;
constexpr int64_t HalfTurn = 648000;
constexpr int64_t FullTurn = 1296000;
constexpr int64_t NearZeroAngle = 1440; // 0.4 degree
constexpr double MiddleChord = 5.0;     // closer ends in x take the middle by angle
// A point farther than this from an arc's circle cuts nothing: both pieces would end there, off
// their circle, where the cut (which ends an arc where its angle puts it) does not go.
constexpr double OffCircle = 10.0;

bool atEnd(double ex, double ey, double x, double y) {
    return std::fabs(ex - x) < SplitEndTolerance && std::fabs(ey - y) < SplitEndTolerance;
}

// Direction of (x, y) about (cx, cy) in degrees, in (-180, 180].
double directionDegrees(double x, double y, double cx, double cy) {
    if (std::fabs(x - cx) < 1e-6) {
        return y > cy ? 90.0 : -90.0;
    }
    if (std::fabs(y - cy) < 1e-6) {
        return x > cx ? 0.0 : 180.0;
    }
    const double d = std::atan((y - cy) / (x - cx)) * DegreesPerRadianSplit;
    if (x > cx && y < cy) {
        return -std::fabs(d);
    }
    if (x < cx && y > cy) {
        return d + 180.0;
    }
    if (x < cx && y < cy) {
        return d - 180.0;
    }
    return d;
}

int64_t intoHalfTurns(int64_t a) {
    if (a > HalfTurn) {
        return a - FullTurn;
    }
    if (a < -HalfTurn) {
        return a + FullTurn;
    }
    return a;
}

// Whether the piece of the arc from its end (ex, ey), at record angle `endangle` (degrees A), to
// the split point at D degrees has its middle on the arc: the circle's two points U (below the
// centre on the screen) and L above it, at the x of the chord's middle. Near angle 0 only the
// one on the piece's side counts.
bool pieceSound(const ObjectRecord& arc, double ex, double x, int32_t endangle, double D,
                bool lowerwhenflat) {
    const double cx = arc.x3, cy = arc.y3, r = arc.radius;
    const double A = endangle / 3600.0;
    const double N = std::fabs(ex - x) >= MiddleChord
                         ? (ex + x) / 2.0
                         : cx + r * std::cos((A + D) / 2.0 * Pi / 180.0);
    const double root = std::sqrt(r * r - (N - cx) * (N - cx));
    const bool upper = compute.PointWithinArcAngularRange(arc, N, cy + root);
    const bool lower = compute.PointWithinArcAngularRange(arc, N, cy - root);
    if (std::llabs(intoHalfTurns(endangle)) <= NearZeroAngle) {
        return lowerwhenflat ? lower : upper;
    }
    return upper || lower;
}

// A parabola's piece middle: the curve at the middle of xa..xb, rounded; false when it does not
// fit or the piece would be flat (its middle at the height of both its ends). The middle x is
// taken in whole units first (halves up) so that the stored point lies on the curve: rounded
// afterwards, a steep piece's middle moved off it by half a unit times the slope, and every
// command that rebuilds the piece through its three points (move, mirror, turn, scale) made
// another curve.
// A piece less than two units wide has no whole x strictly between its ends: near the end of a
// steep parabola a cut tens of units away in y can round onto the end's x, and the piece's
// three points would share an x, which no parabola passes through.
bool pieceMiddle(const ObjectRecord& p, double xa, double ya, double xb, double yb, TPoint& m) {
    const double u = std::floor((xa + xb) / 2.0 + 0.5);
    if (!(u > xa && u < xb)) {
        return false;
    }
    int32_t mx = 0, my = 0;
    if (!RoundHalfAwayChecked(u, mx) ||
        !RoundHalfAwayChecked(p.coefa * u * u + p.coefb * u + p.coefc, my)) {
        return false;
    }
    if (my == ya && my == yb) {
        return false;
    }
    m = TPoint{mx, my};
    return true;
}

// The two parabola pieces from complete copies of the record.
bool splitParabola(const ObjectRecord& p, int32_t x, int32_t y, SplitPieces& pieces) {
    if (atEnd(p.x1, p.y1, x, y) || atEnd(p.x2, p.y2, x, y)) {
        return false;
    }
    // A point the closed forms accepted just past an end would make a piece running backwards.
    if (x < p.x1 || x > p.x2) {
        return false;
    }
    TPoint m1, m2;
    if (!pieceMiddle(p, p.x1, p.y1, x, y, m1) || !pieceMiddle(p, x, y, p.x2, p.y2, m2)) {
        return false;
    }
    pieces.first = p;
    pieces.first.x2 = x;
    pieces.first.y2 = y;
    pieces.first.x3 = m1.x;
    pieces.first.y3 = m1.y;
    pieces.second = p;
    pieces.second.x1 = x;
    pieces.second.y1 = y;
    pieces.second.x3 = m2.x;
    pieces.second.y3 = m2.y;
    return true;
}

} // namespace

bool SplitArc(const ObjectRecord& arc, int32_t x, int32_t y, SplitPieces& pieces) {
    const double xs = arc.x1, ys = arc.y1, xe = arc.x2, ye = arc.y2;
    if (atEnd(xs, ys, x, y) || atEnd(xe, ye, x, y)) {
        return false;
    }
    // A line passing a few units clear of a small arc is still taken to cross it, beside it.
    if (!(std::fabs(std::hypot(double(x) - arc.x3, double(y) - arc.y3) - arc.radius) <=
          OffCircle)) {
        return false;
    }
    // The split angle, brought into the arc's range by a turn where that puts it there.
    double D = directionDegrees(x, y, arc.x3, arc.y3);
    const double A1 = arc.angle1 / 3600.0, A2 = arc.angle2 / 3600.0;
    auto inside = [&](double d) { return d >= A1 && d <= A2; };
    if (D > 0.0 && !inside(D) && inside(D - 360.0)) {
        D -= 360.0;
    } else if (D <= 0.0 && !inside(D) && inside(D + 360.0)) {
        D += 360.0;
    }
    if (!pieceSound(arc, xs, x, arc.angle1, D, false) ||
        !pieceSound(arc, xe, x, arc.angle2, D, true)) {
        return false;
    }
    int32_t split = 0;
    // The range test accepts a point a little past an end: such a piece would run backwards.
    if (!RoundHalfAwayChecked(D * 3600.0, split) || split <= arc.angle1 || split >= arc.angle2) {
        return false;
    }
    pieces.first = arc;
    pieces.first.objtype = ObjCircle;
    pieces.first.x2 = x;
    pieces.first.y2 = y;
    pieces.first.angle2 = split;
    pieces.first.tapnumber = 0;
    pieces.second = pieces.first;
    pieces.second.x1 = x;
    pieces.second.y1 = y;
    pieces.second.x2 = arc.x2;
    pieces.second.y2 = arc.y2;
    pieces.second.angle1 = split;
    pieces.second.angle2 = arc.angle2;
    return true;
}

bool SplitSpline(const ObjectRecord& parabola, int32_t x, int32_t y, SplitPieces& pieces) {
    if (!splitParabola(parabola, x, y, pieces)) {
        return false;
    }
    pieces.first.objtype = pieces.second.objtype = ObjSpline;
    pieces.first.tapnumber = pieces.second.tapnumber = 0;
    return true;
}

bool SplitRotatedSpline(const ObjectRecord& rotated, int32_t x, int32_t y, SplitPieces& pieces) {
    return splitParabola(rotated, x, y, pieces);
}

// ======== DrawObjectClass's splitting methods

namespace {

// The curve breakobj of kind `kind` cut by `split` at (x, y) and replaced in the drawing by its
// pieces. Nothing changes unless the pieces are sound, the drawing has room for one more object
// (the guard warns when not) and the object leaves with its rout object.
template <class Split> bool replaceByPieces(int32_t kind, int32_t x, int32_t y, Split split) {
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || form->objnum > ObjectCapacity || form->breakobj < 0 ||
        form->breakobj >= form->objnum) {
        return false;
    }
    const int32_t index = form->breakobj;
    const ObjectRecord old = ObjectArray[index];
    SplitPieces pieces;
    if (old.objtype != kind || !split(old, x, y, pieces)) {
        return false;
    }
    // One object leaves, two come: the count grows by one.
    if (!CapacityGuard(form->objnum, 1) || !DeleteDrawingObject(index)) {
        return false;
    }
    TCanvas* canvas = form->Canvas;
    const bool arc = kind == ObjCircle;
    auto draw = [arc](const ObjectRecord& r) {
        if (arc) {
            drawobject.Circle(r);
        } else {
            drawobject.Spline(r);
        }
    };
    canvas->Pen->Color = form->pencolorfunc(form, clBtnFace, true);
    draw(old);
    // A rotated parabola's pieces are drawn in the pen style as it is.
    if (kind != ObjRotatedSpline) {
        canvas->Pen->Style = psSolid;
    }
    for (const ObjectRecord& piece : {pieces.first, pieces.second}) {
        canvas->Pen->Color = form->pencolorfunc(form, clRed, false);
        AppendDrawingObject(piece);
        draw(piece);
    }
    return true;
}

} // namespace

bool DrawObjectClass::ArcsFromIntersection(int x, int y) {
    TraceScope trace("DrawObjectClass::ArcsFromIntersection");
    return replaceByPieces(ObjCircle, x, y, SplitArc);
}

bool DrawObjectClass::SplinesFromIntersection(int x, int y) {
    TraceScope trace("DrawObjectClass::SplinesFromIntersection");
    return replaceByPieces(ObjSpline, x, y, SplitSpline);
}

bool DrawObjectClass::RotatedSplinesFromIntersection(int x, int y) {
    TraceScope trace("DrawObjectClass::RotatedSplinesFromIntersection");
    return replaceByPieces(ObjRotatedSpline, x, y, SplitRotatedSpline);
}
