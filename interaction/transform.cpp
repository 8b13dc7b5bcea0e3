// Mirror and rotation of one drawing object, one routine per kind: points, lines and full circles
// are transformed and rounded; arcs and parabolas are rebuilt through three transformed points by
// the three-point constructions in the free slot past the drawing (an arc those points do not
// rebuild onto its own circle is moved whole; a mirrored parabola is its own frame turned over).
// Every coordinate is checked against the machine range: a result it cannot hold is refused for
// that object, never clamped.
#include "interaction/transform.h"

#include "interaction/placement.h"
#include "model/arcrange.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/construct.h"
#include "model/intersect.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double FullTurn = 1296000.0; // 1/3600 degree
constexpr double HalfTurn = 648000.0;
// What the parabola distance reports as the vertex of a straight parabola.
constexpr int32_t NoVertex = 1000000000;

double radians(double degrees) {
    return degrees * Pi / 180.0;
}

// Where a full circle about `centre` starts and ends: at its start angle, as the cut takes it. A
// circle started at angle 0 ends at its rightmost point.
bool fullCircleEnds(TPoint centre, int32_t radius, int32_t angle1, TPoint& ends) {
    const double a = radians(angle1 / 3600.0);
    return RoundPointChecked(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), ends);
}

// An arc short of a whole turn moved whole: it keeps its radius and its sweep from the start angle
// `start` (1/3600 degree, brought within half a turn of 0) about the moved centre, its ends where
// the angles put them. For arcs whose ends land on one point once moved (a sliver, or ends a unit
// apart), which are no full circles, and for arcs the three moved points cannot rebuild.
bool movedSliver(const ObjectRecord& source, TPoint centre, double start, ObjectRecord& r) {
    const int64_t span = int64_t(source.angle2) - source.angle1;
    int32_t a1 = 0;
    if (!RoundHalfAwayChecked(std::remainder(start, FullTurn), a1)) {
        return false;
    }
    const int64_t a2 = a1 + span;
    TPoint s;
    TPoint e;
    if (!FitsInt32(a2) || !fullCircleEnds(centre, source.radius, a1, s) ||
        !fullCircleEnds(centre, source.radius, int32_t(a2), e)) {
        return false;
    }
    r.x1 = s.x;
    r.y1 = s.y;
    r.x2 = e.x;
    r.y2 = e.y;
    r.x3 = centre.x;
    r.y3 = centre.y;
    r.angle1 = a1;
    r.angle2 = int32_t(a2);
    // Started near the half turn, the sweep would carry the end past 360 degrees.
    ArcAnglesInUsualRange(r);
    return true;
}

// Whether the arc sweeps less than a whole turn: one whose moved ends meet is then a sliver.
bool shortOfATurn(const ObjectRecord& r) {
    const int64_t span = int64_t(r.angle2) - r.angle1;
    return span > 0 && span < int64_t(FullTurn);
}

// Whether the arc through the three transformed points (machine units) is the source's circle
// moved to (cx, cy): the construction takes the points, and the centre and radius it finds stray
// from the moved ones by no more than the rounding of the points explains, 2 units or a hundredth
// of the radius (an ordinary arc of 30 degrees may shift its radius by 30 units at 9,000 while its
// cut and offsets stay within a unit). Past that the rounding has bent a short, flat arc onto
// another circle, or bowed it the other way: a 0.01 degree arc of 50 cm came back with a radius
// of 369 units. Nor may the arc leave the moved circle by more than 2 units anywhere along its
// sweep: an arc a little short of a whole turn has its ends close together, and mirrored through
// their rounded images it tipped onto a circle whose far side lay 44 units off (359.5 degrees at
// 2 cm). Asked quietly, before the construction that would warn.
bool rebuildKeepsCircle(const ObjectRecord& source, double cx, double cy, double x1, double y1,
                        double x2, double y2, double x3, double y3) {
    ObjectRecord arc = EmptyObjectRecord;
    if (!ArcThroughThreePoints(x1, y1, x2, y2, x3, y3, true, Form_Mivelta->arcpointtolerance,
                               arc)) {
        return false;
    }
    const double slack = std::max(2.0, std::fabs(double(source.radius)) / 100.0);
    const double dx = arc.x3 - cx;
    const double dy = arc.y3 - cy;
    if (!(std::fabs(double(arc.radius) - source.radius) <= slack && std::hypot(dx, dy) <= slack)) {
        return false;
    }
    // How far the built arc lies off the moved circle at an angle (degrees) of the built one.
    auto offAt = [&](double degrees) {
        const double t = radians(degrees);
        return std::fabs(std::hypot(dx + arc.radius * std::cos(t), dy + arc.radius * std::sin(t)) -
                         source.radius);
    };
    // Farthest off at an end of the sweep, or where it faces along the shift of the centre.
    const double from = arc.angle1 / 3600.0;
    const double sweep = (double(arc.angle2) - arc.angle1) / 3600.0;
    double worst = std::max(offAt(from), offAt(from + sweep));
    if (dx != 0.0 || dy != 0.0) {
        const double along = std::atan2(dy, dx) * 180.0 / Pi;
        for (const double a : {along, along + 180.0}) {
            const double past = std::fmod(std::fmod(a - from, 360.0) + 360.0, 360.0);
            if (past <= sweep) {
                worst = std::max(worst, offAt(a));
            }
        }
    }
    return worst <= 2.0;
}

bool truncatedPoint(double x, double y, TPoint& out) {
    int32_t tx = 0;
    int32_t ty = 0;
    if (!TruncChecked(x, tx) || !TruncChecked(y, ty)) {
        return false;
    }
    out = TPoint{tx, ty};
    return true;
}

// (x, y) turned about c by t radians, unrounded.
void turnAbout(double x, double y, TPoint c, double t, double& ox, double& oy) {
    const double dx = x - c.x;
    const double dy = y - c.y;
    ox = c.x + std::cos(t) * dx - std::sin(t) * dy;
    oy = c.y + std::sin(t) * dx + std::cos(t) * dy;
}

// A step in 1/3600 degree brought once into -648,000 .. 648,000 (the short way round).
double foldedTurn(double degrees) {
    double d = degrees * 3600.0;
    if (d > HalfTurn) {
        d -= FullTurn;
    } else if (d < -HalfTurn) {
        d += FullTurn;
    }
    return d;
}

// Whether a point reported by the distance queries was clamped to the machine range.
bool clamped(TPoint p) {
    auto edge = [](int32_t v) {
        return v == std::numeric_limits<int32_t>::min() || v == std::numeric_limits<int32_t>::max();
    };
    return edge(p.x) || edge(p.y);
}

bool noVertex(TPoint p) {
    return clamped(p) || (p.x == NoVertex && p.y == NoVertex);
}

// The vertex of a plain or rotated parabola in the drawing frame, as the parabola distance
// reports it; false when the curve has none (its three points on one line) or the machine range
// cannot hold it.
bool parabolaVertex(const ObjectRecord& r, TPoint& vertex) {
    TForm_Mivelta* form = Form_Mivelta;
    ObjectRecord own = r;
    own.objtype = ObjSpline; // the vertex in the parabola's own frame first
    compute.MinimumDistanceToSpline(own, 0, 0, true);
    if (noVertex(form->splinevertex)) {
        return false;
    }
    if (r.objtype == ObjRotatedSpline) {
        compute.MinimumDistanceToSpline(r, 0, 0, true);
        if (noVertex(form->splinevertex)) {
            return false;
        }
    }
    vertex = form->splinevertex;
    return true;
}

// Room for the construction in the slot past the drawing: while a preview runs a full drawing
// skips quietly, otherwise the capacity guard warns.
bool roomToRebuild(bool quiet) {
    const int32_t count = Form_Mivelta->objnum;
    if (quiet) {
        return count >= 0 && count < ObjectCapacity;
    }
    return CapacityGuard(count, 1);
}

// The record the construction completed at objnum - 1, taken out of the drawing again.
ObjectRecord takeBuilt() {
    const ObjectRecord built = ObjectArray[Form_Mivelta->objnum - 1];
    compute.DeleteObjectFromArray(Form_Mivelta->objnum - 1);
    return built;
}

void drawResult(const ObjectRecord& r) {
    TForm_Mivelta* form = Form_Mivelta;
    form->Canvas->Pen->Style = psSolid;
    form->Canvas->Pen->Color = form->pencolorfunc(form, clRed, false);
    DrawRecordByKind(r);
}

// The rotated parabola through three points of its own frame (first end, middle point, second
// end), with the tool of `from`, its frame turned by `radius` and placed at `origin`. False when
// the construction refused the points.
bool buildRotatedParabola(const ObjectRecord& from, const double (&local)[3][2], int32_t radius,
                          TPoint origin, ObjectRecord& built) {
    if (!BuildParabolaThrough(from, local, built)) {
        return false;
    }
    built.objtype = ObjRotatedSpline;
    built.radius = radius;
    built.angle1 = origin.x;
    built.angle2 = origin.y;
    return true;
}

// An image record with the source's tool.
ObjectRecord imageOf(const ObjectRecord& source, int32_t objtype) {
    ObjectRecord image = RebuildSlotFor(source);
    image.objtype = objtype;
    return image;
}

// The image of (x, y) in the infinite line through the mirror line's ends, unrounded.
void mirroredAbout(const MirrorLine& line, long double x, long double y, long double& ix,
                   long double& iy) {
    using LD = long double;
    const ObjectRecord& l = line.line;
    const LD dx = LD(l.x2) - l.x1;
    const LD dy = LD(l.y2) - l.y1;
    const LD t = ((x - l.x1) * dx + (y - l.y1) * dy) / (dx * dx + dy * dy);
    ix = 2 * (l.x1 + t * dx) - x;
    iy = 2 * (l.y1 + t * dy) - y;
}

// The image's own frame turned by a' = 2 phi - a - 180 degrees is the source's frame turned over
// left to right: the source's own points flipped about its vertex in whole units,
// (-(x - vx), y - vy), lie on the source's curve flipped, and the frame placed at the image of
// that vertex makes the image exact but for the rounding of its origin (under 0.71 unit). Through
// the rounded images of its three points instead, a parabola whose middle point lies near an end
// came back whole units off along its length, the more the nearer the end. False, quietly, when the
// source has no vertex, a flipped point or the origin leaves the machine range, or the flipped
// points make no parabola (a damaged record).
bool flippedAboutVertex(const ObjectRecord& source, const MirrorLine& line, TPoint& origin,
                        double (&local)[3][2]) {
    ObjectRecord own = source;
    own.objtype = ObjSpline; // the vertex in the source's own frame
    compute.MinimumDistanceToSpline(own, 0, 0, true);
    const TPoint v = Form_Mivelta->splinevertex;
    if (noVertex(v)) {
        return false;
    }
    ObjectRecord probe = EmptyObjectRecord;
    probe.objtype = ObjSpline;
    const int32_t points[3][2] = {
        {source.x1, source.y1}, {source.x3, source.y3}, {source.x2, source.y2}};
    int32_t* words[3][2] = {{&probe.x1, &probe.y1}, {&probe.x3, &probe.y3}, {&probe.x2, &probe.y2}};
    for (int k = 0; k < 3; ++k) {
        const int64_t x = int64_t(v.x) - points[k][0];
        const int64_t y = int64_t(points[k][1]) - v.y;
        if (!FitsInt32(x) || !FitsInt32(y)) {
            return false;
        }
        *words[k][0] = int32_t(x);
        *words[k][1] = int32_t(y);
        local[k][0] = double(x);
        local[k][1] = double(y);
    }
    if (!FitParabolaThroughPoints(probe)) {
        return false;
    }
    double wx = v.x;
    double wy = v.y;
    if (source.objtype == ObjRotatedSpline) {
        FrameOf(source).ToWorld(v.x, v.y, wx, wy);
    }
    long double ix = 0.0L;
    long double iy = 0.0L;
    mirroredAbout(line, wx, wy, ix, iy);
    return RoundPointChecked(double(ix), double(iy), origin);
}

// The mirror image of a plain (a = 0) or rotated parabola, turned by a' = 2 phi - a - 180
// degrees: built exactly from its own frame turned over, or else through the images of its three
// drawing points `w` (first end, middle point, second end), framed at the image of the vertex
// (of the first end when the machine range holds no vertex).
bool mirrorParabolaThrough(const ObjectRecord& source, const TPoint (&w)[3], double a,
                           const MirrorLine& line) {
    const double turn = 2.0 * (line.phi * 3600.0) - a - HalfTurn;
    int32_t radius = 0;
    if (!RoundHalfAwayChecked(turn, radius) || !roomToRebuild(false)) {
        return false;
    }
    TPoint origin;
    double local[3][2];
    if (!flippedAboutVertex(source, line, origin, local)) {
        // No exact frame: the curve through the images of its three points.
        TPoint m[3];
        for (int k = 0; k < 3; ++k) {
            if (!MirrorPointAbout(line, w[k], m[k])) {
                return false;
            }
        }
        TPoint vertex;
        if (!parabolaVertex(source, vertex) || !MirrorPointAbout(line, vertex, origin)) {
            origin = m[0];
        }
        const double t = radians(-turn / 3600.0);
        for (int k = 0; k < 3; ++k) {
            const double dx = double(m[k].x) - origin.x;
            const double dy = double(m[k].y) - origin.y;
            local[k][0] = dx * std::cos(t) - dy * std::sin(t);
            local[k][1] = dx * std::sin(t) + dy * std::cos(t);
        }
    }
    ObjectRecord image;
    return buildRotatedParabola(source, local, radius, origin, image) &&
           AppendTransformResult(image);
}

} // namespace

// ---- what every transform that appends its result shares

bool BuildParabolaThrough(const ObjectRecord& from, const double (&points)[3][2],
                          ObjectRecord& built) {
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || form->objnum < 0 || form->objnum >= ObjectCapacity) {
        return false;
    }
    ObjectArray[form->objnum] = RebuildSlotFor(from);
    drawobject.SpineUsing3Points(points[0][0], points[0][1], points[1][0], points[1][1],
                                 points[2][0], points[2][1], true, false);
    if (splinefailed) {
        splinefailed = 0;
        return false;
    }
    built = takeBuilt();
    return true;
}

bool AppendTransformResult(const ObjectRecord& r) {
    if (!CapacityGuard(Form_Mivelta->objnum, 1) || !AppendDrawingObject(r)) {
        return false;
    }
    drawResult(r);
    return true;
}

// ---- directions and the mirror line

double DirectionAngle(TPoint from, TPoint to) {
    const double dx = double(to.x) - from.x;
    const double dy = double(to.y) - from.y;
    const bool nodx = std::fabs(dx) < 1e-6;
    const bool nody = std::fabs(dy) < 1e-6;
    if (nodx && nody) {
        return 0.0;
    }
    if (nodx) {
        return to.y > from.y ? 90.0 : -90.0;
    }
    if (nody) {
        return to.x > from.x ? 0.0 : 180.0;
    }
    const double a = std::atan(dy / dx) * 180.0 / Pi;
    if (dx > 0 && dy > 0) {
        return a;
    }
    if (dx > 0) {
        return -std::fabs(a);
    }
    return dy > 0 ? a + 180.0 : a - 180.0;
}

bool MakeMirrorLine(const ObjectRecord& line, MirrorLine& out) {
    const double dx = double(line.x2) - line.x1;
    const double dy = double(line.y2) - line.y1;
    if (line.objtype != ObjLine || (dx == 0.0 && dy == 0.0)) {
        return false;
    }
    out.line = line;
    if (std::fabs(dx) < 1e-6) {
        out.phi = line.y1 > line.y2 ? -90.0 : 90.0;
    } else if (std::fabs(dy) < 1e-6) {
        out.phi = line.x1 > line.x2 ? 180.0 : 0.0;
    } else {
        const double a = std::atan(std::fabs(dy) / std::fabs(dx)) * 180.0 / Pi;
        if (dx > 0 && dy > 0) {
            out.phi = a;
        } else if (dx < 0 && dy > 0) {
            out.phi = 180.0 - a;
        } else if (dx < 0) {
            out.phi = a - 180.0;
        } else {
            out.phi = -a;
        }
    }
    return true;
}

bool MirrorPointAbout(const MirrorLine& line, TPoint p, TPoint& image) {
    // Twice the foot of the perpendicular minus p, rounded once: exact for a line along an axis,
    // within half a unit of the true image otherwise (twice a rounded foot could be a unit off).
    long double x = 0.0L;
    long double y = 0.0L;
    mirroredAbout(line, p.x, p.y, x, y);
    return RoundPointChecked(double(x), double(y), image);
}

// ---- mirror

bool MirrorPointObject(const ObjectRecord& source, const MirrorLine& line) {
    TraceScope trace("MirrorPointObject");
    TPoint p;
    if (!MirrorPointAbout(line, TPoint{source.x1, source.y1}, p)) {
        return false;
    }
    ObjectRecord image = imageOf(source, ObjPoint);
    image.x1 = image.x2 = p.x;
    image.y1 = image.y2 = p.y;
    image.tapnumber = source.tapnumber; // a drill point keeps its thread
    return AppendTransformResult(image);
}

bool MirrorLineObject(const ObjectRecord& source, const MirrorLine& line) {
    TraceScope trace("MirrorLineObject");
    TPoint a;
    TPoint b;
    if (!MirrorPointAbout(line, TPoint{source.x1, source.y1}, a) ||
        !MirrorPointAbout(line, TPoint{source.x2, source.y2}, b)) {
        return false;
    }
    ObjectRecord image = imageOf(source, ObjLine);
    image.x1 = a.x;
    image.y1 = a.y;
    image.x2 = b.x;
    image.y2 = b.y;
    return AppendTransformResult(image);
}

bool MirrorCircleObject(const ObjectRecord& source, const MirrorLine& line) {
    TraceScope trace("MirrorCircleObject");
    const double r = source.radius;
    const double m = radians((source.angle1 / 3600.0 + source.angle2 / 3600.0) / 2.0);
    TPoint start;
    TPoint end;
    TPoint middle;
    TPoint middleimage;
    if (!MirrorPointAbout(line, TPoint{source.x1, source.y1}, start) ||
        !MirrorPointAbout(line, TPoint{source.x2, source.y2}, end) ||
        !RoundPointChecked(source.x3 + r * std::cos(m), source.y3 + r * std::sin(m), middle) ||
        !MirrorPointAbout(line, middle, middleimage)) {
        return false;
    }
    if (start.x == end.x && start.y == end.y) {
        // A full circle keeps its angles; its start and end go where its start angle puts them.
        TPoint centre;
        TPoint ends;
        if (!MirrorPointAbout(line, TPoint{source.x3, source.y3}, centre) ||
            !fullCircleEnds(centre, source.radius, source.angle1, ends)) {
            return false;
        }
        ObjectRecord image = imageOf(source, ObjCircle);
        if (shortOfATurn(source)) {
            // Mirrored, the arc runs from the image of its end angle to that of its start.
            image.radius = source.radius;
            return movedSliver(source, centre, 2.0 * line.phi * 3600.0 - source.angle2, image) &&
                   AppendTransformResult(image);
        }
        image.x1 = image.x2 = ends.x;
        image.y1 = image.y2 = ends.y;
        image.x3 = centre.x;
        image.y3 = centre.y;
        image.radius = source.radius;
        image.angle1 = source.angle1;
        image.angle2 = source.angle2;
        return AppendTransformResult(image);
    }
    TPoint centre;
    if (shortOfATurn(source) && MirrorPointAbout(line, TPoint{source.x3, source.y3}, centre) &&
        !rebuildKeepsCircle(source, centre.x, centre.y, start.x, start.y, middleimage.x,
                            middleimage.y, end.x, end.y)) {
        // Mirrored whole: the circle's image, from the image of the end angle to that of the start.
        // Its ends stay the images of its ends, where its neighbours' ends go, so that the contour
        // stays joined (they lie within the rounding of the angles' points).
        ObjectRecord image = imageOf(source, ObjCircle);
        image.radius = source.radius;
        if (!movedSliver(source, centre, 2.0 * line.phi * 3600.0 - source.angle2, image)) {
            return false;
        }
        image.x1 = end.x;
        image.y1 = end.y;
        image.x2 = start.x;
        image.y2 = start.y;
        return AppendTransformResult(image);
    }
    if (!roomToRebuild(false)) {
        return false;
    }
    ObjectArray[Form_Mivelta->objnum] = RebuildSlotFor(source);
    drawobject.ArcUsing3Points(start.x, start.y, middleimage.x, middleimage.y, end.x, end.y, true);
    if (arcfailed) {
        arcfailed = 0;
        return false;
    }
    // Built and drawn in the last slot: out and in again, so that it starts unrouted and unmarked.
    return AppendTransformResult(takeBuilt());
}

bool MirrorRotatedParabolaObject(const ObjectRecord& source, const MirrorLine& line) {
    TraceScope trace("MirrorRotatedParabolaObject");
    const ParabolaFrame frame = FrameOf(source);
    const int32_t own[3][2] = {
        {source.x1, source.y1}, {source.x3, source.y3}, {source.x2, source.y2}};
    TPoint w[3];
    for (int k = 0; k < 3; ++k) {
        double x = 0.0;
        double y = 0.0;
        frame.ToWorld(own[k][0], own[k][1], x, y);
        if (!RoundPointChecked(x, y, w[k])) {
            return false;
        }
    }
    return mirrorParabolaThrough(source, w, source.radius, line);
}

bool MirrorParabolaObject(const ObjectRecord& source, const MirrorLine& line) {
    TraceScope trace("MirrorParabolaObject");
    const TPoint w[3] = {{source.x1, source.y1}, {source.x3, source.y3}, {source.x2, source.y2}};
    return mirrorParabolaThrough(source, w, 0.0, line);
}

bool MirrorObject(const ObjectRecord& source, const MirrorLine& line) {
    switch (source.objtype) {
    case ObjPoint:
        return MirrorPointObject(source, line);
    case ObjLine:
        return MirrorLineObject(source, line);
    case ObjCircle:
        return MirrorCircleObject(source, line);
    case ObjRotatedSpline:
        return MirrorRotatedParabolaObject(source, line);
    case ObjSpline:
        return MirrorParabolaObject(source, line);
    default:
        return false;
    }
}

// ---- rotation

bool RotatePointRecord(ObjectRecord& r, TPoint centre, double degrees) {
    double x = 0.0;
    double y = 0.0;
    turnAbout(r.x1, r.y1, centre, radians(degrees), x, y);
    TPoint p;
    if (!RoundPointChecked(x, y, p)) {
        return false;
    }
    r.x1 = r.x2 = p.x;
    r.y1 = r.y2 = p.y;
    return true;
}

bool RotateLineRecord(ObjectRecord& r, TPoint centre, double degrees) {
    const double t = radians(degrees);
    double x = 0.0;
    double y = 0.0;
    TPoint a;
    TPoint b;
    turnAbout(r.x1, r.y1, centre, t, x, y);
    if (!RoundPointChecked(x, y, a)) {
        return false;
    }
    turnAbout(r.x2, r.y2, centre, t, x, y);
    if (!RoundPointChecked(x, y, b)) {
        return false;
    }
    r.x1 = a.x;
    r.y1 = a.y;
    r.x2 = b.x;
    r.y2 = b.y;
    return true;
}

bool RotateCircleObject(int32_t index, TPoint centre, double degrees, bool preview) {
    TraceScope trace("RotateCircleObject");
    ObjectRecord& r = ObjectArray[index];
    const double t = radians(degrees);
    double sx = 0.0;
    double sy = 0.0;
    double ex = 0.0;
    double ey = 0.0;
    turnAbout(r.x1, r.y1, centre, t, sx, sy);
    turnAbout(r.x2, r.y2, centre, t, ex, ey);
    TPoint start;
    TPoint end;
    if (!RoundPointChecked(sx, sy, start) || !RoundPointChecked(ex, ey, end)) {
        return false;
    }
    if (start.x == end.x && start.y == end.y) {
        double cx = 0.0;
        double cy = 0.0;
        turnAbout(r.x3, r.y3, centre, t, cx, cy);
        TPoint c;
        TPoint ends;
        if (!RoundPointChecked(cx, cy, c) || !fullCircleEnds(c, r.radius, r.angle1, ends)) {
            return false;
        }
        if (shortOfATurn(r)) {
            return movedSliver(r, c, r.angle1 + degrees * 3600.0, r);
        }
        r.x1 = r.x2 = ends.x;
        r.y1 = r.y2 = ends.y;
        r.x3 = c.x;
        r.y3 = c.y;
        return true;
    }
    // The middle of the arc, whole machine units from the centre of rotation, turned.
    const double m = radians((r.angle1 / 3600.0 + r.angle2 / 3600.0) / 2.0);
    const double mx = r.x3 + r.radius * std::cos(m);
    const double my = r.y3 + r.radius * std::sin(m);
    double px = 0.0;
    double py = 0.0;
    turnAbout(centre.x + std::trunc(mx - centre.x), centre.y + std::trunc(my - centre.y), centre, t,
              px, py);
    double cx = 0.0;
    double cy = 0.0;
    turnAbout(r.x3, r.y3, centre, t, cx, cy);
    if (shortOfATurn(r) && !rebuildKeepsCircle(r, cx, cy, sx, sy, px, py, ex, ey)) {
        // Turned whole: its circle turned, its angles turned with it, its ends where its
        // neighbours' ends go.
        TPoint c;
        if (!RoundPointChecked(cx, cy, c) || !movedSliver(r, c, r.angle1 + degrees * 3600.0, r)) {
            return false;
        }
        r.x1 = start.x;
        r.y1 = start.y;
        r.x2 = end.x;
        r.y2 = end.y;
        return true;
    }
    if (!roomToRebuild(preview)) {
        return false;
    }
    ObjectArray[Form_Mivelta->objnum] = RebuildSlotFor(r);
    drawobject.ArcUsing3Points(sx, sy, px, py, ex, ey, true);
    if (arcfailed) {
        arcfailed = 0;
        return false;
    }
    ObjectArray[index] = takeBuilt();
    return true;
}

bool RotateRotatedParabolaRecord(ObjectRecord& r, TPoint centre, double degrees) {
    int32_t step = 0;
    if (!RoundHalfAwayChecked(foldedTurn(degrees), step) || !FitsInt32(int64_t(r.radius) + step)) {
        return false;
    }
    double x = 0.0;
    double y = 0.0;
    turnAbout(r.angle1, r.angle2, centre, radians(degrees), x, y);
    TPoint origin;
    if (!truncatedPoint(x, y, origin)) {
        return false;
    }
    r.radius += step; // never brought back into one turn
    r.angle1 = origin.x;
    r.angle2 = origin.y;
    return true;
}

bool RotateParabolaObject(int32_t index, TPoint centre, double degrees, bool preview) {
    TraceScope trace("RotateParabolaObject");
    const ObjectRecord r = ObjectArray[index];
    const double t = radians(degrees);
    int32_t step = 0;
    if (!RoundHalfAwayChecked(foldedTurn(degrees), step)) {
        return false;
    }
    // The new frame's origin: a point the frame starts at, and where it turns to.
    auto frameAt = [&](TPoint reference, TPoint& origin) {
        double x = 0.0;
        double y = 0.0;
        turnAbout(reference.x, reference.y, centre, t, x, y);
        return truncatedPoint(x, y, origin);
    };
    TPoint reference;
    TPoint origin;
    bool framed = false;
    if (preview) {
        compute.MinimumDistanceToSpline(r, 0, 0, true);
        reference = Form_Mivelta->splinenearest;
        framed = frameAt(reference, origin);
    } else if (parabolaVertex(r, reference)) {
        framed = frameAt(reference, origin);
    }
    if (!framed && !preview) {
        reference = TPoint{r.x1, r.y1};
        framed = frameAt(reference, origin);
    }
    if (!framed || !roomToRebuild(preview)) {
        return false;
    }
    const double rx = reference.x;
    const double ry = reference.y;
    const double local[3][2] = {
        {r.x1 - rx, r.y1 - ry}, {r.x3 - rx, r.y3 - ry}, {r.x2 - rx, r.y2 - ry}};
    ObjectRecord built;
    if (!buildRotatedParabola(r, local, step, origin, built)) {
        return false;
    }
    ObjectArray[index] = built;
    return true;
}

bool RotateObject(int32_t index, TPoint centre, double degrees, bool preview) {
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr || index < 0 || index >= form->objnum || form->objnum > ObjectCapacity) {
        return false;
    }
    ObjectRecord& r = ObjectArray[index];
    bool done = false;
    switch (r.objtype) {
    case ObjPoint:
        done = RotatePointRecord(r, centre, degrees);
        break;
    case ObjLine:
        done = RotateLineRecord(r, centre, degrees);
        break;
    case ObjCircle:
        done = RotateCircleObject(index, centre, degrees, preview);
        break;
    case ObjRotatedSpline:
        done = RotateRotatedParabolaRecord(r, centre, degrees);
        break;
    case ObjSpline:
        done = RotateParabolaObject(index, centre, degrees, preview);
        break;
    default:
        return false;
    }
    if (done && !preview) {
        drawResult(ObjectArray[index]);
    }
    return done;
}
