// Object snap resolution: the candidate points of lines, circles and arcs, parabolas (plain and
// rotated) and drill points, the choice of one by the enabled snap kinds and the distance to the
// click, the tangent points of a line being drawn, and the adapter that reads the click, the
// picking of the last mouse move and the intersection query from the main window.
#include "interaction/snap.h"

#include "dialogs/Circle_parameters.h"
#include "interaction/clicksteps.h"
#include "model/compute.h"
#include "model/intersect.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"

#include <cmath>

namespace {

constexpr double NoCandidate = 1000000.0; // the distance a first candidate starts against
constexpr double Tiny = 1e-6;
constexpr int32_t HalfTurn = 648000; // 180 degrees in record angle units
constexpr int32_t FullTurn = 1296000;
constexpr int32_t NoPickedPoint = 1000000;

double distanceTo(double x, double y, TPoint p) {
    const double dx = double(p.x) - x;
    const double dy = double(p.y) - y;
    return std::sqrt(dx * dx + dy * dy);
}

// The running choice: the first candidate of a list is taken as it is when enabled, each later
// enabled one when strictly nearer.
class Chooser {
public:
    Chooser(double x, double y) : x_(x), y_(y) {}

    void offer(int32_t kind, bool enabled, TPoint p) {
        offerAt(kind, enabled, p, distanceTo(x_, y_, p));
    }
    void offerAt(int32_t kind, bool enabled, TPoint p, double d) {
        if (!enabled) {
            return;
        }
        if (kind == 1 || d < best_) {
            best_ = d;
            result_.kind = kind;
            result_.point = p;
        }
    }
    SnapPoint result() const { return result_; }

private:
    double x_;
    double y_;
    double best_ = NoCandidate;
    SnapPoint result_;
};

TPoint rounded(double x, double y) {
    return TPoint{RoundHalfAway(x), RoundHalfAway(y)};
}

// A record point of a rotated parabola in the drawing, rounded.
TPoint toDrawing(const ParabolaFrame& frame, int32_t x, int32_t y) {
    double X = 0.0;
    double Y = 0.0;
    frame.ToWorld(x, y, X, Y);
    return rounded(X, Y);
}

// An angle in record units brought into [-648,000, 648,000] by one turn at most.
double intoHalfTurns(double a) {
    if (a > HalfTurn) {
        return a - FullTurn;
    }
    if (a < -HalfTurn) {
        return a + FullTurn;
    }
    return a;
}

// Direction of (dx, dy) in record angle units, within [-648,000, 648,000].
double recordDirection(double dx, double dy) {
    double degrees = 0.0;
    if (std::fabs(dx) < Tiny) {
        degrees = dy > 0.0 ? 90.0 : -90.0;
    } else if (std::fabs(dy) < Tiny) {
        degrees = dx > 0.0 ? 0.0 : 180.0;
    } else {
        const double a = std::atan(std::fabs(dy) / std::fabs(dx)) * 180.0 / Pi;
        if (dx > 0.0) {
            degrees = dy > 0.0 ? a : -a;
        } else {
            degrees = dy > 0.0 ? 180.0 - a : a - 180.0;
        }
    }
    return intoHalfTurns(degrees * 3600.0);
}

// The tangent point of one root x of the circle's equation, or false when the root fails or lies
// outside the arc. With `side` the root is the tangent point of a vertical tangent from P, level with the centre:
// taken there, since the tests below (no height above the centre, P straight above the point)
// would refuse it and leave only the other point, however far from the click.
bool circleRootPoint(const ObjectRecord& arc, double& x, double px, double py, bool side,
                     double& ty) {
    const double cx = arc.x3;
    const double cy = arc.y3;
    const double r = arc.radius;
    if (x < 0.0) {
        return false;
    }
    double y = cy;
    if (side) {
        x = px;
    } else {
        const double s = r * r - (x - cx) * (x - cx);
        if (s <= Tiny) {
            return false;
        }
        const double h = std::sqrt(s);
        y = cy + h;
        if (std::fabs(y - cy) <= Tiny || std::fabs(px - x) <= Tiny) {
            return false;
        }
        // Of the two points above and below the centre, the one whose radius is square to the
        // line from P. Compared as the two residuals, not as slopes against a fixed bound: near
        // the circle's left and right extremes the slopes grow huge and a rounding error alone
        // would exceed any bound, picking the point on the wrong side.
        auto squareness = [&](double ty) {
            return std::fabs((x - cx) * (x - px) + (ty - cy) * (ty - py));
        };
        if (squareness(cy - h) < squareness(y)) {
            y = cy - h;
        }
    }

    const double a = recordDirection(x - cx, y - cy);
    const double start = intoHalfTurns(arc.angle1);
    const double span = double(arc.angle2) - double(arc.angle1);
    double delta = a - start;
    // An arc that starts below 0 degrees (as the three-point arc makes them) reaches round past
    // the half turn too.
    if (delta < 0.0) {
        delta += FullTurn;
    }
    if (delta < 0.0 || delta > span) {
        return false;
    }
    ty = y;
    return true;
}

// Of two possible points, the one nearer to (mx, my): strictly nearer for the first, else the
// second.
bool nearerOfTwo(bool oka, double ax, double ay, bool okb, double bx, double by, double mx,
                 double my, double& x, double& y) {
    if (!oka && !okb) {
        return false;
    }
    const double da = std::hypot(ax - mx, ay - my);
    const double db = std::hypot(bx - mx, by - my);
    if (oka && (!okb || da < db)) {
        x = ax;
        y = ay;
    } else {
        x = bx;
        y = by;
    }
    return true;
}

bool between(int32_t v, int32_t a, int32_t b) {
    return (v >= a && v <= b) || (v >= b && v <= a);
}

} // namespace

SnapOptions SnapOptionsOf(const TForm_Mivelta& f) {
    SnapOptions o;
    o.nearest = f.snapnearest;
    o.center = f.snapcenter;
    o.midpoint = f.snapmidpoint;
    o.endpoint = f.snapendpoint;
    o.vertex = f.snapvertex;
    o.tangent = f.snaptangent;
    o.point = f.snappoint;
    o.intersection = f.snapintersection;
    return o;
}

// ---- tangent points

bool CircleTangentPoint(const ObjectRecord& arc, double px, double py, double mx, double my,
                        TPoint& out) {
    const double cx = arc.x3;
    const double cy = arc.y3;
    const double r = arc.radius;
    if (std::fabs(cy - py) <= Tiny || std::hypot(px - cx, py - cy) <= r) {
        return false; // level with the centre, or on or inside the circle
    }
    // The tangent points lie on the chord y = m x + k of the circle seen from P.
    const double m = -(cx - px) / (cy - py);
    const double k = (cx * cx + cy * cy - r * r - py * cy - cx * px) / (cy - py);
    const double A = m * m + 1.0;
    const double B = 2.0 * m * (k - cy) - 2.0 * cx;
    const double C0 = (k - cy) * (k - cy) + cx * cx - r * r;
    const double D = B * B - 4.0 * A * C0;
    if (D <= Tiny || std::fabs(A) <= Tiny) {
        return false;
    }
    double xa = (-B + std::sqrt(D)) / (2.0 * A);
    double xb = (-B - std::sqrt(D)) / (2.0 * A);
    // P on a vertical tangent line: the root nearer to that line is the point level with the
    // centre.
    const bool vertical = std::fabs(std::fabs(px - cx) - r) <= Tiny;
    const bool sidea = vertical && std::fabs(xa - px) <= std::fabs(xb - px);
    const bool sideb = vertical && !sidea;
    double ya = 0.0;
    double yb = 0.0;
    const bool oka = circleRootPoint(arc, xa, px, py, sidea, ya);
    const bool okb = circleRootPoint(arc, xb, px, py, sideb, yb);
    double x = 0.0;
    double y = 0.0;
    if (!nearerOfTwo(oka, xa, ya, okb, xb, yb, mx, my, x, y)) {
        return false;
    }
    out = rounded(x, y);
    return true;
}

bool ParabolaTangentPoint(const ObjectRecord& parabola, double px, double py, double mx, double my,
                          TPoint& out) {
    const bool rotated = parabola.objtype == ObjRotatedSpline;
    const ParabolaFrame frame = rotated ? FrameOf(parabola) : ParabolaFrame();
    if (rotated) {
        const double X = px, Y = py, MX = mx, MY = my;
        frame.ToOwn(X, Y, px, py);
        frame.ToOwn(MX, MY, mx, my);
    }
    const double a = parabola.coefa;
    const double b = parabola.coefb;
    const double c = parabola.coefc;
    // The tangent at abscissa t passes through P.
    const double A = a;
    const double B = -2.0 * a * px;
    const double C0 = py - b * px - c;
    const double D = B * B - 4.0 * A * C0;
    if (D <= Tiny) {
        return false;
    }
    const double ta = (-B + std::sqrt(D)) / (2.0 * A);
    const double tb = (-B - std::sqrt(D)) / (2.0 * A);
    auto onSpan = [&](double t) {
        const int32_t rt = RoundHalfAway(t);
        return between(rt, parabola.x1, parabola.x3) || between(rt, parabola.x3, parabola.x2);
    };
    double x = 0.0;
    double y = 0.0;
    if (!nearerOfTwo(onSpan(ta), ta, a * ta * ta + b * ta + c, onSpan(tb), tb,
                     a * tb * tb + b * tb + c, mx, my, x, y)) {
        return false;
    }
    if (rotated) {
        const double u = x, v = y;
        frame.ToWorld(u, v, x, y);
    }
    out = rounded(x, y);
    return true;
}

// ---- the choice

SnapPoint ChooseSnapPoint(const SnapInputs& in) {
    using namespace snapkind;
    const ObjectRecord& o = in.object;
    const SnapOptions& on = in.options;
    Chooser choose(in.x, in.y);
    auto crossing = [&](int32_t kind) {
        choose.offerAt(kind, on.intersection, in.crossing, double(in.crossingdistance));
    };
    TPoint tangent;
    switch (o.objtype) {
    case ObjLine: {
        const TPoint middle = rounded((double(o.x1) + o.x2) / 2.0, (double(o.y1) + o.y2) / 2.0);
        choose.offer(LineEnd1, on.endpoint, TPoint{o.x1, o.y1});
        choose.offer(LineMiddle, on.midpoint, middle);
        choose.offer(LineEnd2, on.endpoint, TPoint{o.x2, o.y2});
        choose.offer(LineNearest, on.nearest, in.linepoint);
        crossing(LineCrossing);
        break;
    }
    case ObjCircle:
        choose.offer(CircleEnd1, on.endpoint, TPoint{o.x1, o.y1});
        choose.offer(CircleCentre, on.center, TPoint{o.x3, o.y3});
        choose.offer(CircleEnd2, on.endpoint, TPoint{o.x2, o.y2});
        choose.offer(CircleNearest, on.nearest, in.circlepoint);
        if (in.tangent && on.tangent && CircleTangentPoint(o, in.px, in.py, in.x, in.y, tangent)) {
            choose.offer(CircleTangent, true, tangent);
        }
        crossing(CircleCrossing);
        break;
    case ObjSpline:
    case ObjRotatedSpline: {
        const bool rotated = o.objtype == ObjRotatedSpline;
        const ParabolaFrame frame = rotated ? FrameOf(o) : ParabolaFrame();
        auto drawn = [&](int32_t x, int32_t y) {
            return rotated ? toDrawing(frame, x, y) : TPoint{x, y};
        };
        choose.offer(ParabolaEnd1, on.endpoint, drawn(o.x1, o.y1));
        choose.offer(ParabolaEnd2, on.endpoint, drawn(o.x2, o.y2));
        choose.offer(ParabolaNearest, on.nearest, in.splinepoint);
        choose.offer(ParabolaVertex, on.vertex, in.splinevertex);
        if (in.tangent && on.tangent &&
            ParabolaTangentPoint(o, in.px, in.py, in.x, in.y, tangent)) {
            choose.offer(ParabolaTangent, true, tangent);
        }
        choose.offer(ParabolaMiddle, on.midpoint, drawn(o.x3, o.y3));
        crossing(ParabolaCrossing);
        break;
    }
    case ObjPoint:
        choose.offer(PointPosition, on.point || on.nearest, TPoint{o.x1, o.y1});
        break;
    default:
        break;
    }
    return choose.result();
}

// ---- the adapter

SnapPoint ResolveObjectSnap(TForm_Mivelta& f, int32_t X, int32_t Y, const TPoint* tangentfrom) {
    TraceScope trace("ResolveObjectSnap");
    if (!LiveObject(f, f.nearestobj)) {
        return SnapPoint{};
    }
    SnapInputs in;
    in.object = ObjectArray[f.nearestobj];
    // The picking of the last mouse move, read before the intersection query replaces it.
    in.linepoint = f.closestlinepoint;
    in.circlepoint = TPoint{NoPickedPoint, NoPickedPoint};
    if (Form_CircleParameters != nullptr) {
        const CircleDistanceResult& c = Form_CircleParameters->closestcircle;
        in.circlepoint = TPoint{c.nearestx, c.nearesty};
    }
    in.splinepoint = f.closestsplinepoint;
    in.splinevertex = f.closestsplinevertex;
    const TDoublePoint view = ClickViewPoint(f, X, Y, false);
    in.x = view.x * unitconv.pixtomach;
    in.y = view.y * unitconv.pixtomach;
    in.options = SnapOptionsOf(f);
    if (tangentfrom != nullptr) {
        in.tangent = true;
        in.px = tangentfrom->x;
        in.py = tangentfrom->y;
    }

    const int32_t type = in.object.objtype;
    if (type == ObjLine || type == ObjCircle || type == ObjSpline || type == ObjRotatedSpline) {
        // The query searches again for the second-nearest object; what the last move picked is
        // put back, so that a second click without a move snaps as the first did.
        const int32_t nearest2 = f.nearestobj2;
        const TPoint line = f.closestlinepoint;
        const TPoint spline = f.closestsplinepoint;
        const TPoint vertex = f.closestsplinevertex;
        CircleDistanceResult circle;
        if (Form_CircleParameters != nullptr) {
            circle = Form_CircleParameters->closestcircle;
        }
        const double mindistance = compute.mindistance;
        in.crossingdistance = compute.FindIntersectionConsideringAllObjects(in.x, in.y);
        in.crossing = f.intersection[0];
        f.nearestobj2 = nearest2;
        f.closestlinepoint = line;
        f.closestsplinepoint = spline;
        f.closestsplinevertex = vertex;
        if (Form_CircleParameters != nullptr) {
            Form_CircleParameters->closestcircle = circle;
        }
        compute.mindistance = mindistance;
    }
    return ChooseSnapPoint(in);
}

TPoint SnappedCanvasPixel(const TForm_Mivelta& f, TPoint m) {
    return TPoint{CanvasPixel(m.x * unitconv.machtopix, f.originx, f.zoom, f.scrollx),
                  CanvasPixel(m.y * unitconv.machtopix, f.originy, f.zoom, f.scrolly)};
}

TDoublePoint SnappedViewPoint(TPoint m) {
    return TDoublePoint{m.x * unitconv.machtopix, m.y * unitconv.machtopix};
}
