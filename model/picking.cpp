// Distance and picking queries of ComputeClass: how far a point lies from each kind of object and
// which point of it is nearest, the nearest-object searches of the mouse-move work (points
// preferred, Shift for the second nearest), the grid node under the cursor and the arc range test.
#include "model/compute.h"

#include "app/Mivelta1.h"
#include "dialogs/Circle_parameters.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double NoObjectDistance = 1000000.0; // mindistance when nothing was measured
constexpr int32_t NoPoint = 1000000;           // closest-point fields when nothing was measured
constexpr double NoVertex = 1000000000.0;      // vertex of a parabola that is a straight line
constexpr double RadiansPerDegreeArc = 0.017453292519944444;
constexpr int32_t FullTurn = 1296000; // 360 degrees in 1/3600 degree
constexpr int32_t HalfTurn = 648000;

double hypot2(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

TPoint rounded(double x, double y) {
    return TPoint{RoundHalfAway(x), RoundHalfAway(y)};
}

// Machine units of a query point given in unzoomed pixels when `machine` is clear.
void toMachine(int32_t& X, int32_t& Y, bool machine) {
    if (!machine) {
        X = unitconv.PixToMach(X);
        Y = unitconv.PixToMach(Y);
    }
}

void setLineResults(TPoint nearest, TPoint foot) {
    if (Form_Mivelta != nullptr) {
        Form_Mivelta->linenearest = nearest;
        Form_Mivelta->linefoot = foot;
    }
}

void setLineNearest(TPoint nearest) {
    if (Form_Mivelta != nullptr) {
        Form_Mivelta->linenearest = nearest;
    }
}

// Coefficients of y = a·x² + b·x + c through (x1, y1), (x3, y3), (x2, y2); all 0 when the
// determinant is 1e-6 or less in size or two x coincide.
struct Parabola {
    double a = 0.0, b = 0.0, c = 0.0;
};

Parabola fitParabola(double x1, double y1, double x2, double y2, double x3, double y3) {
    // The determinant, factored: expanded, it cancels to 0 for a parabola far from the origin.
    const double det = (x1 - x2) * (x1 - x3) * (x3 - x2);
    Parabola p;
    if (!(std::fabs(det) > 1e-6) || x1 == x2 || x2 == x3 || x1 == x3) {
        return p;
    }
    // Divided differences, as the construction fits: the determinant formulas lose the curve in
    // a turned parabola's frame at a distant vertex.
    const double first = (y3 - y1) / (x3 - x1);
    const double second = (y2 - y3) / (x2 - x3);
    p.a = (second - first) / (x2 - x1);
    p.b = first - p.a * (x1 + x3);
    p.c = y1 - p.a * x1 * x1 - p.b * x1;
    return p;
}

// The abscissa in [lo, hi] of the point of y = a·x² + b·x + c nearest to (px, py). The squared
// distance's slope h is a cubic that rises everywhere, or falls only between two turning points
// about the vertex; on each piece between them it is monotone, so a change of sign there is found
// by halving. The ends and the turning points are candidates too.
double nearestAbscissa(const Parabola& p, double lo, double hi, double px, double py) {
    auto curve = [&](double x) { return p.b * x + p.a * x * x + p.c; };
    auto slope = [&](double x) { return (x - px) + (curve(x) - py) * (2.0 * p.a * x + p.b); };
    double cuts[4];
    int ncuts = 0;
    cuts[ncuts++] = lo;
    if (p.a != 0.0) {
        // h' = 1 + 2a·(vy - py) + 1.5·(2a·x + b)², least at the vertex; below 0 there only when
        // the point lies beyond the vertex's centre of curvature.
        const double vx = -p.b / (2.0 * p.a);
        const double k = 1.0 + 2.0 * p.a * (curve(vx) - py);
        if (k < 0.0) {
            const double w = std::sqrt(-k / 1.5) / (2.0 * std::fabs(p.a));
            for (const double t : {vx - w, vx + w}) {
                if (t > lo && t < hi) {
                    cuts[ncuts++] = t;
                }
            }
        }
    }
    cuts[ncuts++] = hi;
    double bestx = lo;
    double best = std::numeric_limits<double>::infinity();
    auto consider = [&](double x) {
        const double d = hypot2(x - px, curve(x) - py);
        if (d < best) {
            best = d;
            bestx = x;
        }
    };
    for (int i = 0; i < ncuts; ++i) {
        consider(cuts[i]);
    }
    for (int i = 0; i + 1 < ncuts; ++i) {
        double l = cuts[i], r = cuts[i + 1];
        if (!(slope(l) < 0.0 && slope(r) > 0.0)) {
            continue; // no minimum inside this piece
        }
        for (int round = 0; round < 200; ++round) {
            const double m = (l + r) / 2.0;
            if (!(m > l && m < r)) {
                break;
            }
            (slope(m) < 0.0 ? l : r) = m;
        }
        consider(l);
        consider(r);
    }
    return bestx;
}

} // namespace

// ---- single-object distances

double ComputeClass::MinimumDistanceToPoint(ObjectRecord object, int32_t X, int32_t Y,
                                            bool machine) {
    TraceScope trace("ComputeClass::MinimumDistanceToPoint");
    toMachine(X, Y, machine);
    return hypot2(double(X) - object.x1, double(Y) - object.y1);
}

double ComputeClass::MinimumDistanceToLine(ObjectRecord object, int32_t X, int32_t Y,
                                           bool machine) {
    TraceScope trace("ComputeClass::MinimumDistanceToLine");
    toMachine(X, Y, machine);
    const double dx = double(object.x2) - object.x1;
    const double dy = double(object.y2) - object.y1;
    if (dx == 0.0 || dy == 0.0) {
        return DistanceToPerpendicularLine(object, X, Y, true);
    }
    const double xf = (dx * X / dy + object.x1 * dy / dx + Y - object.y1) / (dy / dx + dx / dy);
    const double yf = object.y1 + dy * (xf - object.x1) / dx;
    const TPoint foot = rounded(xf, yf);
    setLineResults(foot, foot);
    // Past an end the nearest point of the segment is that end.
    const bool beforeStart = (dx > 0 && xf < object.x1) || (dx < 0 && xf > object.x1);
    const bool pastEnd = !beforeStart && ((dx > 0 && xf > object.x2) || (dx < 0 && xf < object.x2));
    if (beforeStart) {
        setLineNearest(TPoint{object.x1, object.y1});
        return hypot2(double(X) - object.x1, double(Y) - object.y1);
    }
    if (pastEnd) {
        setLineNearest(TPoint{object.x2, object.y2});
        return hypot2(double(X) - object.x2, double(Y) - object.y2);
    }
    return hypot2(X - xf, Y - yf);
}

double ComputeClass::DistanceToPerpendicularLine(ObjectRecord object, int32_t X, int32_t Y,
                                                 bool segment) {
    TraceScope trace("ComputeClass::DistanceToPerpendicularLine");
    // Along the line: the query coordinate and the two end coordinates in that direction.
    const bool vertical = object.x1 == object.x2;
    if (!vertical && object.y1 != object.y2) {
        // Not a perpendicular line: measured as any line is.
        const double d = MinimumDistanceToLine(object, X, Y, true);
        if (segment) {
            return d;
        }
        const double dx = double(object.x2) - object.x1;
        const double dy = double(object.y2) - object.y1;
        const double xf = (dx * X / dy + object.x1 * dy / dx + Y - object.y1) / (dy / dx + dx / dy);
        const double yf = object.y1 + dy * (xf - object.x1) / dx;
        setLineNearest(rounded(xf, yf));
        return hypot2(X - xf, Y - yf);
    }
    double distance;
    TPoint foot;
    double along, start, end;
    if (vertical) {
        distance = std::fabs(double(object.x1) - X);
        foot = TPoint{object.x1, Y};
        along = Y;
        start = object.y1;
        end = object.y2;
    } else {
        distance = std::fabs(double(object.y1) - Y);
        foot = TPoint{X, object.y1};
        along = X;
        start = object.x1;
        end = object.x2;
    }
    setLineResults(foot, foot);
    if (!segment) {
        return distance;
    }
    // A line whose ends coincide is its point: measured as a vertical line it would lie beside
    // every click along that vertical, and its nearest point would lie off it.
    if (object.x1 == object.x2 && object.y1 == object.y2) {
        setLineNearest(TPoint{object.x1, object.y1});
        return hypot2(double(X) - object.x1, double(Y) - object.y1);
    }
    const bool beforeStart =
        (end - start > 0 && along < start) || (start - end > 0 && along > start);
    const bool pastEnd =
        !beforeStart && ((end - start > 0 && along > end) || (start - end > 0 && along < end));
    if (beforeStart) {
        setLineNearest(TPoint{object.x1, object.y1});
        return hypot2(double(X) - object.x1, double(Y) - object.y1);
    }
    if (pastEnd) {
        setLineNearest(TPoint{object.x2, object.y2});
        return hypot2(double(X) - object.x2, double(Y) - object.y2);
    }
    return distance;
}

namespace {

// The circle measure, (X, Y) in machine units.
CircleDistanceResult circleDistance(const ObjectRecord& object, int32_t X, int32_t Y) {
    double a1 = object.angle1 / 3600.0;
    double a2 = object.angle2 / 3600.0;
    const double r = object.radius;
    const double cx = object.x3, cy = object.y3;
    const double dx = X - cx, dy = Y - cy;

    // Direction of P from the centre, in degrees; -90 (not 270) straight along -y.
    double m;
    if (dx == 0.0 && dy == 0.0) {
        m = a1;
    } else if (dx == 0.0) {
        m = dy > 0 ? 90.0 : -90.0;
    } else if (dy == 0.0) {
        m = dx > 0 ? 0.0 : 180.0;
    } else {
        m = std::atan(std::fabs(dy / dx)) * DegreesPerRadian;
        if (dx < 0 && dy > 0) {
            m = 180.0 - m;
        } else if (dx < 0 && dy < 0) {
            m = m + 180.0;
        } else if (dx > 0 && dy < 0) {
            m = 360.0 - m;
        }
    }

    const double sx = cx + r * std::cos(a1 * RadiansPerDegreeArc);
    const double sy = cy + r * std::sin(a1 * RadiansPerDegreeArc);
    const double ex = cx + r * std::cos(a2 * RadiansPerDegreeArc);
    const double ey = cy + r * std::sin(a2 * RadiansPerDegreeArc);

    if (a1 < 0) {
        a1 += 360.0;
    }
    if (a2 < 0) {
        a2 += 360.0;
    }
    // Straight along -y the direction is -90, which an arc starting past 270 degrees still
    // leaves below zero after one turn: it lies as far round as 270 does.
    double d = std::fmod(m - a1, 360.0);
    if (d < 0) {
        d += 360.0;
    }
    double span = a2 - a1;
    if (span < 0) {
        span += 360.0;
    }
    // A whole turn that does not start at 0 (-90 to 270) folds to no span: it is all circle.
    if (int64_t(object.angle2) - object.angle1 >= FullTurn) {
        span = 360.0;
    }

    double distance, nx, ny;
    if (d > span) {
        const double ds = hypot2(X - sx, Y - sy);
        const double de = hypot2(X - ex, Y - ey);
        if (ds < de) {
            distance = ds, nx = sx, ny = sy;
        } else {
            distance = de, nx = ex, ny = ey;
        }
    } else {
        const double pc = hypot2(dx, dy);
        distance = std::fabs(r - pc);
        nx = cx + r * std::cos(m * RadiansPerDegreeArc);
        ny = cy + r * std::sin(m * RadiansPerDegreeArc);
    }
    // The centre picks the circle too.
    const double pc = hypot2(dx, dy);
    if (pc < distance) {
        distance = pc;
    }

    CircleDistanceResult res;
    res.distance = distance;
    res.nearestx = RoundHalfAway(nx);
    res.nearesty = RoundHalfAway(ny);
    res.startx = RoundHalfAway(sx);
    res.starty = RoundHalfAway(sy);
    res.endx = RoundHalfAway(ex);
    res.endy = RoundHalfAway(ey);
    return res;
}

void setCircleResult(const CircleDistanceResult& res) {
    if (Form_CircleParameters != nullptr) {
        Form_CircleParameters->circleresult = res;
    }
}

} // namespace

void ComputeClass::MinimumDistanceToCircle(ObjectRecord object, int32_t X, int32_t Y,
                                           bool machine) {
    TraceScope trace("ComputeClass::MinimumDistanceToCircle");
    toMachine(X, Y, machine);
    setCircleResult(circleDistance(object, X, Y));
}

int32_t ComputeClass::MinimumDistanceToSpline(ObjectRecord object, int32_t X, int32_t Y,
                                              bool machine) {
    TraceScope trace("ComputeClass::MinimumDistanceToSpline");
    toMachine(X, Y, machine);
    const bool rotated = object.objtype == ObjRotatedSpline;
    double cosT = 1.0, sinT = 0.0, tx = 0.0, ty = 0.0;
    double px = X, py = Y; // the query point in the parabola's own frame
    if (rotated) {
        const double theta = object.radius / 3600.0 * Pi / 180.0;
        cosT = std::cos(theta);
        sinT = std::sin(theta);
        tx = object.angle1;
        ty = object.angle2;
        const double u = X - tx, v = Y - ty;
        px = u * std::cos(-theta) - v * std::sin(-theta);
        py = u * std::sin(-theta) + v * std::cos(-theta);
    }
    // Back from the own frame into the drawing.
    auto toDrawing = [&](double x, double y) {
        if (!rotated) {
            return rounded(x, y);
        }
        return rounded(tx + x * cosT - y * sinT, ty + x * sinT + y * cosT);
    };

    // The stored coefficients are not trusted: the curve is fitted through its three points.
    const Parabola p =
        fitParabola(object.x1, object.y1, object.x2, object.y2, object.x3, object.y3);
    double vx = NoVertex, vy = NoVertex;
    if (std::fabs(p.a) > 1e-12) {
        vx = -p.b / (2.0 * p.a);
        vy = p.b * vx + p.a * vx * vx + p.c;
    }
    const TPoint vertex = toDrawing(vx, vy);

    double nx = 0.0, ny = 0.0, distance = 0.0;
    const int32_t rx = RoundHalfAway(px);
    if (rx < object.x1 || rx > object.x2) {
        nx = rx < object.x1 ? object.x1 : object.x2;
        ny = rx < object.x1 ? object.y1 : object.y2;
        distance = hypot2(px - nx, py - ny);
    } else {
        // Narrowing on x: five samples, then the quarter between the two best, 51 rounds at most.
        double lo = object.x1, hi = object.x2;
        for (int round = 0; round < 51; ++round) {
            const double mid = (lo + hi) / 2.0;
            const double xs[5] = {lo, (lo + mid) / 2.0, mid, (mid + hi) / 2.0, hi};
            double ds[5];
            for (int k = 0; k < 5; ++k) {
                const double ys = p.b * xs[k] + p.a * xs[k] * xs[k] + p.c;
                ds[k] = hypot2(xs[k] - px, ys - py);
            }
            int best = 0;
            for (int k = 1; k < 5; ++k) {
                if (ds[k] < ds[best]) {
                    best = k;
                }
            }
            int second = best == 0 ? 1 : 0;
            for (int k = 0; k < 5; ++k) {
                if (k != best && ds[k] < ds[second]) {
                    second = k;
                }
            }
            nx = xs[best];
            ny = p.b * nx + p.a * nx * nx + p.c;
            distance = ds[best];
            if (std::fabs(ds[best] - ds[second]) < 0.1) {
                break;
            }
            const int lower = best < second ? best : second;
            if (std::abs(best - second) == 1) {
                // Neighbouring samples: the quarter between them.
                lo = xs[lower];
                hi = xs[lower + 1];
            }
        }
        // The narrowing loses the nearest point when its two best samples lie apart or on both
        // sides of it (a steep curve): where it ended more than a unit from the curve's nearest
        // point, that point is taken instead.
        const double ex = nearestAbscissa(p, object.x1, object.x2, px, py);
        const double ey = p.b * ex + p.a * ex * ex + p.c;
        const double ed = hypot2(ex - px, ey - py);
        if (hypot2(nx - ex, ny - ey) > 1.0 && ed < distance) {
            nx = ex;
            ny = ey;
            distance = ed;
        }
    }
    const TPoint nearest = toDrawing(nx, ny);
    if (Form_Mivelta != nullptr) {
        Form_Mivelta->splinevertex = vertex;
        Form_Mivelta->splinenearest = nearest;
    }
    return TruncClamped<int32_t>(distance);
}

// ---- nearest-object searches

namespace {

enum class SearchSet { Eligible, EligibleInWindow, Every };

bool considered(const TForm_Mivelta& form, int32_t i, SearchSet set) {
    if (set == SearchSet::Every) {
        return true;
    }
    if (form.routprof && RoutedFlagArray[i]) {
        return false;
    }
    if (form.routprofsemiauto && form.winchk && !WindowSelectionArray[i]) {
        return false;
    }
    const bool preview = form.previewkind[0] || form.previewkind[1] || form.previewkind[2];
    if (preview && WindowSelectionArray[i]) {
        return false;
    }
    return set == SearchSet::Eligible || WindowSelectionArray[i];
}

// Measures object i by its type into compute.lastdistance; false for a type that has no
// distance (lastdistance then keeps its value).
bool measure(ComputeClass& c, int32_t i, int32_t X, int32_t Y) {
    const ObjectRecord& object = ObjectArray[i];
    switch (object.objtype) {
    case ObjSpline:
    case ObjRotatedSpline:
        c.lastdistance = c.MinimumDistanceToSpline(object, X, Y, true);
        return true;
    case ObjLine:
        c.lastdistance = c.MinimumDistanceToLine(object, X, Y, true);
        return true;
    case ObjCircle: {
        TraceScope trace("ComputeClass::MinimumDistanceToCircle");
        const CircleDistanceResult res = circleDistance(object, X, Y);
        setCircleResult(res);
        c.lastdistance = res.distance;
        return true;
    }
    case ObjPoint:
        c.lastdistance = c.MinimumDistanceToPoint(object, X, Y, true);
        return true;
    default:
        return false;
    }
}

// The results of the object being chosen, as its measurement left them.
struct Candidate {
    int32_t index = -1;
    double distance = NoObjectDistance;
    TPoint linepoint{NoPoint, NoPoint};
    TPoint splinepoint{NoPoint, NoPoint};
    TPoint splinevertex{NoPoint, NoPoint};
    CircleDistanceResult circle;
};

Candidate snapshot(const TForm_Mivelta& form, int32_t i, double distance) {
    Candidate c;
    c.index = i;
    c.distance = distance;
    c.linepoint = form.linenearest;
    c.splinepoint = form.splinenearest;
    c.splinevertex = form.splinevertex;
    if (Form_CircleParameters != nullptr) {
        c.circle = Form_CircleParameters->circleresult;
    }
    return c;
}

// One pass over the set, leaving out `skip`: the nearest object and the nearest drill point
// (strict comparisons, so ties keep the earlier object).
struct PassResult {
    Candidate nearest;
    int32_t pointIndex = -1;
    double pointDistance = NoObjectDistance;
};

PassResult searchPass(ComputeClass& c, const TForm_Mivelta& form, int32_t X, int32_t Y,
                      SearchSet set, int32_t skip) {
    PassResult r;
    const int32_t count = form.objnum < ObjectCapacity ? form.objnum : ObjectCapacity;
    for (int32_t i = 0; i < count; ++i) {
        if (i == skip || !considered(form, i, set) || !measure(c, i, X, Y)) {
            continue;
        }
        if (c.lastdistance < r.nearest.distance) {
            r.nearest = snapshot(form, i, c.lastdistance);
        }
        if (ObjectArray[i].objtype == ObjPoint && c.lastdistance < r.pointDistance) {
            r.pointDistance = c.lastdistance;
            r.pointIndex = i;
        }
    }
    return r;
}

void publish(ComputeClass& c, TForm_Mivelta& form, const Candidate& chosen) {
    form.closestlinepoint = chosen.linepoint;
    form.closestsplinepoint = chosen.splinepoint;
    form.closestsplinevertex = chosen.splinevertex;
    if (Form_CircleParameters != nullptr) {
        Form_CircleParameters->closestcircle = chosen.circle;
    }
    c.mindistance = chosen.distance;
    form.nearestobj = chosen.index;
    form.nearestobj2 = chosen.index;
}

// A drill point close enough to the nearest object's distance wins the pick.
void preferPoint(ComputeClass& c, TForm_Mivelta& form, const PassResult& pass) {
    if (pass.pointIndex >= 0 &&
        std::fabs(c.mindistance - pass.pointDistance) < form.pointpickradius / form.zoom) {
        c.mindistance = pass.pointDistance;
        form.nearestobj = pass.pointIndex;
        form.nearestobj2 = pass.pointIndex;
    }
}

double nearestObject(ComputeClass& c, int32_t X, int32_t Y, bool machine, SearchSet set) {
    c.lastdistance = 1000001.0;
    c.mindistance = NoObjectDistance;
    if (Form_Mivelta == nullptr) {
        return c.mindistance;
    }
    TForm_Mivelta& form = *Form_Mivelta;
    form.closestlinepoint = TPoint{NoPoint, NoPoint};
    form.closestsplinepoint = TPoint{NoPoint, NoPoint};
    form.closestsplinevertex = TPoint{NoPoint, NoPoint};
    toMachine(X, Y, machine);

    const PassResult first = searchPass(c, form, X, Y, set, -1);
    if (first.nearest.index >= 0) {
        publish(c, form, first.nearest);
    }
    preferPoint(c, form, first);

    if (form.shiftdown && first.nearest.index >= 0) {
        // The object picked so far is left out, so the next nearest is found.
        const PassResult second = searchPass(c, form, X, Y, set, form.nearestobj);
        if (second.nearest.index >= 0) {
            if (Form_CircleParameters != nullptr) {
                Form_CircleParameters->secondcircle = second.nearest.circle;
            }
            publish(c, form, second.nearest);
        }
        preferPoint(c, form, second);
    }
    return c.mindistance;
}

} // namespace

double ComputeClass::MinimumDistanceConsideringAllObjects(int32_t X, int32_t Y, bool machine) {
    TraceScope trace("ComputeClass::MinimumDistanceConsideringAllObjects");
    return nearestObject(*this, X, Y, machine, SearchSet::Eligible);
}

double ComputeClass::MinimumDistanceConsideringAllObjectsInWindow(int32_t X, int32_t Y,
                                                                  bool machine) {
    TraceScope trace("ComputeClass::MinimumDistanceConsideringAllObjectsInWindow");
    return nearestObject(*this, X, Y, machine, SearchSet::EligibleInWindow);
}

double ComputeClass::MinimumDistanceConsideringAllObjectsInclRout(int32_t X, int32_t Y,
                                                                  bool machine) {
    TraceScope trace("ComputeClass::MinimumDistanceConsideringAllObjectsInclRout");
    return nearestObject(*this, X, Y, machine, SearchSet::Every);
}

// ---- grid and arc range

void ComputeClass::ClosestGridPoint(int32_t X, int32_t Y, int32_t step) {
    TraceScope trace("ComputeClass::ClosestGridPoint");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || step <= 0) {
        return;
    }
    const double z = form->zoom;
    const double l = double(step) * z;
    if (!(l > 0.0) || !std::isfinite(l) || !std::isfinite(form->originx) ||
        !std::isfinite(form->originy)) {
        return;
    }
    // Offset of the first node past the view origin, in canvas pixels.
    auto offset = [&](double origin) {
        form->divresult = std::div(TruncClamped<int32_t>(origin), step);
        return form->divresult.rem != 0 ? (double(step) * (form->divresult.quot + 1.0) - origin) * z
                                        : 0.0;
    };
    const double ox = offset(form->originx);
    const double oy = offset(form->originy);
    const double px = double(X) + form->scrollx;
    const double py = double(Y) + form->scrolly;
    const double i = std::trunc(px / l), j = std::trunc(py / l);
    const double nodes[4][2] = {{i * l + ox, j * l + oy},
                                {i * l + ox, (j + 1) * l + oy},
                                {(i + 1) * l + ox, (j + 1) * l + oy},
                                {(i + 1) * l + ox, j * l + oy}};
    double best[2] = {nodes[0][0], nodes[0][1]};
    double bestDistance = hypot2(best[0] - px, best[1] - py);
    auto offer = [&](double x, double y) {
        const double d = hypot2(x - px, y - py);
        if (d < bestDistance) {
            bestDistance = d;
            best[0] = x;
            best[1] = y;
        }
    };
    for (int k = 1; k < 4; ++k) {
        offer(nodes[k][0], nodes[k][1]);
    }
    // The first node lies past the view origin's offset, so with an origin off the grid (after a
    // zoom window) the node just left of or above the cursor lies before node i, j: the two nodes
    // that enclose the cursor on each axis are offered too, taken only when strictly nearer.
    const double ei = std::floor((px - ox) / l);
    const double ej = std::floor((py - oy) / l);
    for (double a : {ei, ei + 1.0}) {
        for (double b : {ej, ej + 1.0}) {
            offer(a * l + ox, b * l + oy);
        }
    }
    // Truncated, one up from a fractional part of 0.5 or more.
    auto pixel = [](double v) {
        int32_t t = TruncClamped<int32_t>(v);
        if (v - std::trunc(v) >= 0.5 && t < std::numeric_limits<int32_t>::max()) {
            ++t;
        }
        return t;
    };
    const int64_t gx = int64_t(pixel(best[0])) - form->scrollx;
    const int64_t gy = int64_t(pixel(best[1])) - form->scrolly;
    form->gridnode = TPoint{TruncClamped<int32_t>(double(gx)), TruncClamped<int32_t>(double(gy))};
    form->gridnodedbl = TDoublePoint{best[0] - form->scrollx, best[1] - form->scrolly};
}

bool ComputeClass::PointWithinArcAngularRange(ObjectRecord object, double X, double Y) {
    TraceScope trace("ComputeClass::PointWithinArcAngularRange");
    const double dx = X - object.x3;
    const double dy = Y - object.y3;
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0.0 && dy == 0.0)) {
        return false; // no direction at the centre
    }
    double t;
    if (std::fabs(dx) < 1e-6 && Y < object.y3) {
        t = -90.0;
    } else if (std::fabs(dx) < 1e-6 && Y > object.y3) {
        t = 90.0;
    } else if (std::fabs(dy) < 1e-6 && X < object.x3) {
        t = 180.0;
    } else if (std::fabs(dy) < 1e-6 && X > object.x3) {
        t = 0.0;
    } else {
        t = std::atan(std::fabs(dy) / std::fabs(dx)) * DegreesPerRadian;
        if (dx < 0 && dy > 0) {
            t = 180.0 - t;
        } else if (dx < 0 && dy < 0) {
            t = t - 180.0;
        } else if (dx > 0 && dy < 0) {
            t = -t;
        }
    }
    double u = t * 3600.0;
    if (u > HalfTurn) {
        u -= FullTurn;
    } else if (u < -HalfTurn) {
        u += FullTurn;
    }
    double a = u - object.angle1;
    if (a > FullTurn) {
        a -= FullTurn;
    } else if (a < -FullTurn) {
        a += FullTurn;
    }
    if (a < 0) {
        a += FullTurn;
    }
    return a >= -360.0 && a <= (double(object.angle2) - object.angle1) + 360.0;
}
