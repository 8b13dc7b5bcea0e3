// Edit > Scale and Edit > Protrusion: the scaled copy of one object about a focus point (the
// machine origin for a scale), the click steps that scale or protrude one object or every object
// of a window, and the factor a repeated protrusion takes. With DUPLICATE off a source whose copy
// was made leaves the drawing with its rout object; a copy is never routed.
#include "interaction/scaleprotrude.h"

#include "app/Mivelta1.h"
#include "interaction/clicksteps.h"
#include "interaction/placement.h"
#include "interaction/selectionwindow.h"
#include "interaction/transform.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/intersect.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/undo.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// ---- tips (text table slots)
constexpr int ScaleWindowFirstTip = 74;
constexpr int ProtrudeFirstObjectTip = 405;
constexpr int ProtrudeNextObjectTip = 406;
constexpr int ProtrudeWindowFirstTip = 408;

constexpr int SegmentProtrusionByte = 3; // of lastoperation
constexpr int WindowProtrusionByte = 4;

// Half away from zero, kept as a double: no range is implied.
double roundHalfAway(double v) {
    double t = std::trunc(v);
    const double rest = v - t;
    if (rest >= 0.5) {
        t += 1.0;
    } else if (rest <= -0.5) {
        t -= 1.0;
    }
    return t;
}

bool inMachineRange(double v) {
    return std::isfinite(v) && v >= std::numeric_limits<int32_t>::min() &&
           v <= std::numeric_limits<int32_t>::max();
}

int32_t liveCount(const TForm_Mivelta& f) {
    return std::clamp(f.objnum, 0, ObjectCapacity);
}

// The copy of a plain or rotated parabola, rebuilt through its mapped points.
bool scaledParabola(const ObjectRecord& tool, const ObjectRecord& source, const FocusScale& s,
                    ObjectRecord& copy) {
    const int32_t own[3][2] = {
        {source.x1, source.y1}, {source.x3, source.y3}, {source.x2, source.y2}};
    double points[3][2];
    if (source.objtype == ObjSpline) {
        for (int k = 0; k < 3; ++k) {
            s.MapExact(own[k][0], own[k][1], points[k][0], points[k][1]);
        }
        // The ends are the very points a line or arc meeting them gets, so that a contour stays
        // joined; mapped unrounded about a focus they can lie a unit apart.
        for (int k : {0, 2}) {
            TPoint end;
            if (!s.Map(TPoint{own[k][0], own[k][1]}, end)) {
                return false;
            }
            points[k][0] = end.x;
            points[k][1] = end.y;
        }
        return BuildParabolaThrough(tool, points, copy);
    }
    // A rotated parabola keeps its rotation: its points go to the drawing, are mapped there with
    // its translation, and come back into the turned frame at the mapped translation as stored.
    // Its ends in the drawing, rounded, are where a line or arc meeting them ends: they take the
    // mapping such a neighbour's end takes, so that a contour stays joined.
    const ParabolaFrame frame = FrameOf(source);
    double tx = 0.0;
    double ty = 0.0;
    s.MapExact(source.angle1, source.angle2, tx, ty);
    int32_t origin[2] = {0, 0};
    if (!RoundHalfAwayChecked(tx, origin[0]) || !RoundHalfAwayChecked(ty, origin[1])) {
        return false;
    }
    ParabolaFrame mapped = frame;
    mapped.tx = origin[0];
    mapped.ty = origin[1];
    for (int k = 0; k < 3; ++k) {
        double wx = 0.0;
        double wy = 0.0;
        frame.ToWorld(own[k][0], own[k][1], wx, wy);
        if (k == 1) {
            s.MapExact(wx, wy, wx, wy);
        } else {
            TPoint end;
            if (!RoundHalfAwayChecked(wx, end.x) || !RoundHalfAwayChecked(wy, end.y) ||
                !s.Map(end, end)) {
                return false;
            }
            wx = end.x;
            wy = end.y;
        }
        mapped.ToOwn(wx, wy, points[k][0], points[k][1]);
    }
    if (!BuildParabolaThrough(tool, points, copy)) {
        return false;
    }
    copy.objtype = ObjRotatedSpline;
    copy.radius = source.radius;
    copy.angle1 = origin[0];
    copy.angle2 = origin[1];
    return true;
}

// How far an arc end lies from where the centre, radius and angle put it.
double endDeparture(const ObjectRecord& r, int32_t x, int32_t y, int32_t angle) {
    const double a = angle / 3600.0 * Pi / 180.0;
    return std::hypot(r.x3 + r.radius * std::cos(a) - x, r.y3 + r.radius * std::sin(a) - y);
}

// The record's angle of (x, y) about (cx, cy): `old` turned by the least turn that reaches it,
// so that the arc's sense and its whole turns stay as they were.
bool angleTowards(double cx, double cy, int32_t x, int32_t y, int32_t old, int32_t& out) {
    const double a = std::atan2(y - cy, x - cx) * 180.0 / Pi * 3600.0;
    return RoundHalfAwayChecked(old + std::remainder(a - old, 1296000.0), out);
}

// A scaled arc keeps the mapped ends, the very points a line or arc that met it gets, so that a
// contour stays joined. Mapped apart, the ends drift from the scaled centre and radius by the
// factor times the source's own rounding, scaling after scaling, until the cut and the cost
// refuse the arc. When an end lies farther from where the scaled centre, radius and angle put it
// than the source's ends lay from their own, or than the rounding of end, centre and radius, the
// circle is fitted to the ends instead: the centre nearest to the scaled one among those whose
// circle runs through both ends, its radius to them, and the angles turned to them. Along a chord
// much shorter than the radius (an arc of nearly a whole turn) the ends' rounding turns the
// chord's bisector, and that centre would carry the whole cut far off the scaled circle for the
// sake of a few units at the ends: when it lies more than twice as far from the scaled centre as
// the ends lie off a circle about the scaled centre, the centre moves toward it only until it has
// moved as far as the ends still lie off its circle, or until they lie within a few units of it,
// well inside what the cut accepts.
void fitArcToEnds(const ObjectRecord& source, const FocusScale& s, ObjectRecord& copy) {
    constexpr double EndsAcceptedOff = 12.0; // units; the cut accepts 16
    const double allowed =
        std::max({endDeparture(source, source.x1, source.y1, source.angle1),
                  endDeparture(source, source.x2, source.y2, source.angle2), 1.5});
    if (endDeparture(copy, copy.x1, copy.y1, copy.angle1) <= allowed &&
        endDeparture(copy, copy.x2, copy.y2, copy.angle2) <= allowed) {
        return;
    }
    double cx = 0.0;
    double cy = 0.0;
    s.MapExact(source.x3, source.y3, cx, cy);
    const double dx = double(copy.x2) - copy.x1;
    const double dy = double(copy.y2) - copy.y1;
    const double chord = dx * dx + dy * dy;
    if (chord > 0.0) {
        // t chords along the chord from the scaled centre; the bisector at `across`.
        const double mx = (double(copy.x1) + copy.x2) / 2.0;
        const double my = (double(copy.y1) + copy.y2) / 2.0;
        const double across = ((cx - mx) * dx + (cy - my) * dy) / chord;
        const auto endsOff = [&](double t) {
            const double px = cx - t * dx;
            const double py = cy - t * dy;
            return std::fabs(std::hypot(copy.x1 - px, copy.y1 - py) -
                             std::hypot(copy.x2 - px, copy.y2 - py)) /
                   2.0;
        };
        const auto moved = [chord](double t) { return std::fabs(t) * std::sqrt(chord); };
        double t = across;
        if (moved(across) > 2.0 * endsOff(0.0)) {
            // The ends come nearer their circle on the way while the move grows: the first
            // place good enough is found by halving.
            const auto goodEnough = [&](double at) {
                return endsOff(at) <= std::max(allowed / 2.0, std::min(moved(at), EndsAcceptedOff));
            };
            double bad = 0.0;
            t = 0.0;
            if (!goodEnough(t)) {
                t = across;
                for (int k = 0; k < 100; ++k) {
                    const double mid = (bad + t) / 2.0;
                    if (goodEnough(mid)) {
                        t = mid;
                    } else {
                        bad = mid;
                    }
                }
            }
        }
        cx -= t * dx;
        cy -= t * dy;
    }
    ObjectRecord fitted = copy;
    if (!RoundHalfAwayChecked(cx, fitted.x3) || !RoundHalfAwayChecked(cy, fitted.y3)) {
        return;
    }
    const double radius = (std::hypot(copy.x1 - double(fitted.x3), copy.y1 - double(fitted.y3)) +
                           std::hypot(copy.x2 - double(fitted.x3), copy.y2 - double(fitted.y3))) /
                          2.0;
    if (!RoundHalfAwayChecked(radius, fitted.radius) || fitted.radius < 1 ||
        !angleTowards(fitted.x3, fitted.y3, copy.x1, copy.y1, copy.angle1, fitted.angle1)) {
        return;
    }
    if (chord > 0.0) {
        if (!angleTowards(fitted.x3, fitted.y3, copy.x2, copy.y2, copy.angle2, fitted.angle2)) {
            return;
        }
    } else if (!RoundHalfAwayChecked(double(copy.angle2) + fitted.angle1 - copy.angle1,
                                     fitted.angle2)) {
        return; // one point: the sweep stays
    }
    copy = fitted;
}

void penForResults(TForm_Mivelta& f) {
    f.Canvas->Pen->Style = psSolid;
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
}

// Object `index` painted over and taken out of the drawing with its rout object.
void removeSource(TForm_Mivelta& f, int32_t index) {
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    DrawRecordByKind(ObjectArray[index]);
    DeleteDrawingObject(index);
    penForResults(f);
}

// The scaled copy of object `source` and, when it was made and DUPLICATE is off, the source
// removed. Room for the copy first: a drawing too full takes nothing (false). `made` tells
// whether the copy exists.
bool scaleOne(TForm_Mivelta& f, int32_t source, const FocusScale& scale, bool& made) {
    made = false;
    const ObjectRecord r = ObjectArray[source];
    if (!CapacityGuard(f.objnum, RebuiltWhenScaled(r) ? 2 : 1)) {
        return false;
    }
    penForResults(f);
    made = AppendScaledCopy(r, scale, f.keepout, f.depthofcut);
    if (made && !f.duplicate) {
        removeSource(f, source);
    }
    return true;
}

// The window of a scale or protrusion taken and its objects marked in WindowSelectionArray; false,
// with no mark left, when the drawing has no room for all their copies.
bool takeWindow(TForm_Mivelta& f) {
    std::fill(WindowSelectionArray, WindowSelectionArray + ObjectCapacity, false);
    MarkObjectsInWindow(f, TakeSelectionWindow(f), WindowSelectionArray, false);
    const int32_t count = liveCount(f);
    if (!CapacityGuard(f.objnum, SlotsForCopies(WindowSelectionArray, count, RebuiltWhenScaled))) {
        std::fill(WindowSelectionArray, WindowSelectionArray + count, false);
        return false;
    }
    return true;
}

// Every object of the window given its scaled copy, in index order (the copies appended meanwhile
// are not scaled again), each copy marked in `copies` when given; the sources painted over, and
// with DUPLICATE off those whose copy was made removed in one pass (a source without a copy
// stays). Returns how many copies were made.
int32_t scaleWindow(TForm_Mivelta& f, const FocusScale& scale, bool* copies) {
    const int32_t count = liveCount(f);
    std::unique_ptr<bool[]> gone(new bool[size_t(ObjectCapacity)]());
    int32_t made = 0;
    penForResults(f);
    for (int32_t i = 0; i < count; ++i) {
        if (!WindowSelectionArray[i] ||
            !AppendScaledCopy(ObjectArray[i], scale, f.keepout, f.depthofcut)) {
            continue;
        }
        ++made;
        gone[size_t(i)] = true;
        if (copies != nullptr) {
            copies[f.objnum - 1] = true;
        }
    }
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    for (int32_t i = 0; i < count; ++i) {
        if (WindowSelectionArray[i]) {
            DrawRecordByKind(ObjectArray[i]);
        }
    }
    if (!f.duplicate) {
        DeleteMarkedDrawingObjects(gone.get());
    }
    std::fill(WindowSelectionArray, WindowSelectionArray + ObjectCapacity, false);
    penForResults(f);
    return made;
}

// What a protrusion leaves for Redo to repeat: its factor and the ring step, 0.7 tool diameters.
void rememberProtrusion(TForm_Mivelta& f) {
    f.redoprotrusionfactor = f.inputvalue;
    f.redoprotrusiontool = f.drilldiameter * 0.7;
    StartProtrusionRun();
}

} // namespace

// ---- the mapping

FocusScale::FocusScale(double percent, TPoint focus)
    : k(percent * 0.01), focus(focus), kfx(roundHalfAway(k * focus.x)),
      kfy(roundHalfAway(k * focus.y)) {}

bool FocusScale::Map(TPoint p, TPoint& out) const {
    const double x = roundHalfAway(k * p.x) + focus.x - kfx;
    const double y = roundHalfAway(k * p.y) + focus.y - kfy;
    if (!inMachineRange(x) || !inMachineRange(y)) {
        return false;
    }
    out = TPoint{int32_t(x), int32_t(y)};
    return true;
}

bool FocusScale::Scale(int32_t length, int32_t& out) const {
    return RoundHalfAwayChecked(k * length, out);
}

void FocusScale::MapExact(double x, double y, double& ox, double& oy) const {
    ox = focus.x + k * x - k * focus.x;
    oy = focus.y + k * y - k * focus.y;
}

bool RebuiltWhenScaled(const ObjectRecord& r) {
    return r.objtype == ObjSpline || r.objtype == ObjRotatedSpline;
}

bool AppendScaledCopy(const ObjectRecord& source, const FocusScale& s, bool keepout,
                      double depthofcut) {
    TraceScope trace("AppendScaledCopy");
    ObjectRecord copy = PlacementCopyOf(source, keepout, depthofcut);
    copy.tapnumber = source.objtype == ObjPoint ? source.tapnumber : 0;
    TPoint a;
    TPoint b;
    TPoint c;
    switch (source.objtype) {
    case ObjPoint:
        if (!s.Map(TPoint{source.x1, source.y1}, a)) {
            return false;
        }
        copy.x1 = copy.x2 = a.x;
        copy.y1 = copy.y2 = a.y;
        break;
    case ObjLine:
        if (!s.Map(TPoint{source.x1, source.y1}, a) || !s.Map(TPoint{source.x2, source.y2}, b)) {
            return false;
        }
        copy.x1 = a.x;
        copy.y1 = a.y;
        copy.x2 = b.x;
        copy.y2 = b.y;
        break;
    case ObjCircle:
        if (!s.Map(TPoint{source.x1, source.y1}, a) || !s.Map(TPoint{source.x2, source.y2}, b) ||
            !s.Map(TPoint{source.x3, source.y3}, c) || !s.Scale(source.radius, copy.radius)) {
            return false;
        }
        if (copy.radius < 1) {
            return false; // shrunk to its centre: no curve left to draw or cut
        }
        copy.x1 = a.x;
        copy.y1 = a.y;
        copy.x2 = b.x;
        copy.y2 = b.y;
        copy.x3 = c.x;
        copy.y3 = c.y;
        fitArcToEnds(source, s, copy);
        break;
    case ObjSpline:
    case ObjRotatedSpline: {
        const ObjectRecord tool = copy;
        if (!scaledParabola(tool, source, s, copy)) {
            return false;
        }
        break;
    }
    default:
        return false;
    }
    return AppendTransformResult(copy);
}

bool AdvanceProtrusionFactor(double& factor, double step) {
    if (!(factor > 0.01)) {
        return false;
    }
    const double q = 100.0 / factor - 1.0;
    if (!(std::fabs(q) > 0.01)) {
        return false;
    }
    const double d = step / q;
    if (!(std::fabs(d) > 0.01)) {
        return false;
    }
    factor = (d - step) * 100.0 / d;
    return factor >= 0.01;
}

// ---- Edit > Scale

void clicksteps::ScaleSegment(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("ScaleSegment");
    if (!LiveObject(f, f.nearestobj)) {
        return;
    }
    bool made = false;
    if (scaleOne(f, f.nearestobj, FocusScale(f.inputvalue, TPoint{0, 0}), made)) {
        drawobject.Undo(); // also when the parabola construction refused the copy
    }
}

void clicksteps::ScaleWindow(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("ScaleWindow");
    f.winoriset = false;
    SetTip(f, ScaleWindowFirstTip);
    if (!takeWindow(f)) {
        return;
    }
    scaleWindow(f, FocusScale(f.inputvalue, TPoint{0, 0}), nullptr);
    drawobject.Undo();
}

// ---- Edit > Protrusion

void clicksteps::ProtrudeFocusPoint(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("ProtrudeFocusPoint");
    if (f.basepoint.x < 0) {
        return; // the click gave no point
    }
    f.drawline = false;
    f.copyseg = false;
    f.copysegsel = true;
    f.transbase = f.basepoint;
    SetTip(f, f.winchk ? ProtrudeWindowFirstTip : ProtrudeFirstObjectTip);
}

void clicksteps::ProtrudeSegment(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("ProtrudeSegment");
    if (!LiveObject(f, f.nearestobj)) {
        return;
    }
    bool made = false;
    if (!scaleOne(f, f.nearestobj, FocusScale(f.inputvalue, f.transbase), made)) {
        return;
    }
    rememberProtrusion(f);
    f.lastoperation[SegmentProtrusionByte] = made; // the copy is the last object
    SetTip(f, ProtrudeNextObjectTip);
    drawobject.Undo();
}

void clicksteps::ProtrudeWindow(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("ProtrudeWindow");
    f.winoriset = false;
    SetTip(f, ProtrudeWindowFirstTip);
    if (!takeWindow(f)) {
        return;
    }
    rememberProtrusion(f);
    // Redo repeats only the copies this window makes; no earlier mark may survive.
    ClearEditMarksEverywhere();
    if (scaleWindow(f, FocusScale(f.inputvalue, f.transbase), EditMarkArray) > 0) {
        f.lastoperation[WindowProtrusionByte] = true;
    }
    drawobject.Undo();
}
