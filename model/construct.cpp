// The three-point constructions: the arc through three points and the parabola through three
// points (plain, horizontal, or appended to the rout sequence). Each builds its record apart and
// commits it to the slot past the end of its array only when every value is finite and fits.
#include "model/construct.h"

#include "app/Mivelta1.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

bool previewRunning(const TForm_Mivelta& form) {
    return form.previewkind[0] || form.previewkind[1] || form.previewkind[2];
}

void warn(int textslot, int titleslot) {
    Application->MessageBox(miveltaattribute.UiTextTable[textslot],
                            miveltaattribute.UiTextTable[titleslot], MB_OK);
}

// Machine units per user unit of length.
double userFactor() {
    return unitconv.metric ? unitconv.unitspercm : unitconv.unitsperinch;
}

// A value rounded into int32; false for NaN or a value that does not fit.
bool store(long double v, int32_t& out) {
    return std::isfinite(double(v)) && RoundHalfAwayChecked(double(v), out);
}

// ---- the arc

// Direction of (x, y) about (cx, cy) in degrees, in (-180, 180].
long double angleAbout(long double x, long double y, long double cx, long double cy) {
    if (std::fabs(x - cx) < 1e-6L && y < cy) {
        return -90.0L;
    }
    if (std::fabs(x - cx) < 1e-6L && y > cy) {
        return 90.0L;
    }
    if (std::fabs(y - cy) < 1e-6L && x < cx) {
        return 180.0L;
    }
    if (std::fabs(y - cy) < 1e-6L && x > cx) {
        return 0.0L;
    }
    const long double t =
        std::atan(std::fabs(y - cy) / std::fabs(x - cx)) * (long double)DegreesPerRadian;
    if (x > cx && y > cy) {
        return t;
    }
    if (x < cx && y > cy) {
        return 180.0L - t;
    }
    if (x < cx && y < cy) {
        return t - 180.0L;
    }
    return -t;
}

// The arc's geometry in `arc` (points, centre, radius, angles, type); false when the points
// define no arc or a value does not fit a record word.
bool buildArc(long double x1, long double y1, long double x2, long double y2, long double x3,
              long double y3, bool machine, int32_t tolerance, ObjectRecord& arc) {
    const long double eps = 1e-6L;
    for (long double v : {x1, y1, x2, y2, x3, y3}) {
        if (!std::isfinite(double(v))) {
            return false;
        }
    }
    const bool sameX = std::fabs(x3 - x2) < eps && std::fabs(x2 - x1) < eps;
    const bool sameY = std::fabs(y3 - y2) < eps && std::fabs(y2 - y1) < eps;
    auto same = [&](long double ax, long double ay, long double bx, long double by) {
        return std::fabs(ax - bx) < eps && std::fabs(ay - by) < eps;
    };
    if (sameX || sameY || same(x1, y1, x2, y2) || same(x2, y2, x3, y3) || same(x1, y1, x3, y3)) {
        return false;
    }

    // Centre: where the perpendicular bisectors of P1P2 and P2P3 cross.
    long double cx, cy;
    if (std::fabs(y2 - y1) <= eps) {
        cx = (x1 + x2) / 2;
        cy = cx * (x3 - x2) / (y2 - y3) + (x2 * x2 - x3 * x3 + y2 * y2 - y3 * y3) / (2 * (y2 - y3));
    } else {
        const long double m1 = (x1 - x2) / (y2 - y1);
        const long double c1 = (y2 * y2 + x2 * x2 - x1 * x1 - y1 * y1) / (2 * (y2 - y1));
        if (std::fabs(y2 - y3) <= eps) {
            cx = (x2 + x3) / 2;
            cy = m1 * cx + c1;
        } else {
            const long double m2 = (x3 - x2) / (y2 - y3);
            const long double c2 = (y2 * y2 + x2 * x2 - x3 * x3 - y3 * y3) / (2 * (y2 - y3));
            if (!(std::fabs(m1 - m2) > eps)) {
                return false; // collinear: the bisectors are parallel
            }
            cx = (c2 - c1) / (m1 - m2);
            cy = c2 + m2 * cx;
        }
    }
    const long double r2 = (x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy);
    if (!std::isfinite(double(cx)) || !std::isfinite(double(cy)) || !std::isfinite(double(r2)) ||
        r2 < 0 || std::fabs(r2) <= 1e-9L) {
        return false;
    }
    const long double radius = std::sqrt(r2);

    // Orientation: start < end, the middle point's angle between them.
    long double a = angleAbout(x1, y1, cx, cy);
    const long double m = angleAbout(x2, y2, cx, cy);
    long double b = angleAbout(x3, y3, cx, cy);
    if (!std::isfinite(double(a)) || !std::isfinite(double(m)) || !std::isfinite(double(b))) {
        return false;
    }
    long double sx = x1, sy = y1, ex = x3, ey = y3;
    if (a > b) {
        std::swap(a, b);
        std::swap(sx, ex);
        std::swap(sy, ey);
    }
    long double offset = m - a;
    if (a >= 0 && m < 0) {
        offset += 360;
    }
    long double start = a, end = b;
    if (offset < 0 || offset > b - a) {
        start = b;
        end = a;
        std::swap(sx, ex);
        std::swap(sy, ey);
        if (end < 0) {
            end += 360;
        } else if (start > 0) {
            start -= 360;
        }
    }

    // The record words: rounded machine units, or the user unit converted.
    const long double f = machine ? 1.0L : (long double)userFactor();
    const long double lengths[7] = {sx, sy, ex, ey, cx, cy, radius};
    int32_t words[9];
    for (int k = 0; k < 7; ++k) {
        if (!store(lengths[k] * f, words[k])) {
            return false;
        }
    }
    if (!store(start * 3600, words[7]) || !store(end * 3600, words[8])) {
        return false;
    }
    if (!machine) {
        unitconv.UserToMachine(double(sx), double(sy), double(ex), double(ey), double(cx),
                               double(cy), double(radius), double(start), double(end), ObjCircle);
        words[0] = machcoords.x1, words[1] = machcoords.y1;
        words[2] = machcoords.x2, words[3] = machcoords.y2;
        words[4] = machcoords.x3, words[5] = machcoords.y3;
        words[6] = machcoords.radius;
        words[7] = machcoords.angle1, words[8] = machcoords.angle2;
    }
    arc.x1 = words[0], arc.y1 = words[1];
    arc.x2 = words[2], arc.y2 = words[3];
    arc.x3 = words[4], arc.y3 = words[5];
    arc.radius = words[6];
    arc.angle1 = words[7], arc.angle2 = words[8];
    arc.objtype = ObjCircle;

    // The stored words must give back the stored ends.
    auto endMatches = [&](int32_t angle, int32_t px, int32_t py) {
        const long double t = angle / 3600.0L * (long double)Pi / 180.0L;
        int32_t qx, qy;
        if (!store(arc.x3 + arc.radius * std::cos(t), qx) ||
            !store(arc.y3 + arc.radius * std::sin(t), qy)) {
            return false;
        }
        return std::llabs(int64_t(qx) - px) <= tolerance &&
               std::llabs(int64_t(qy) - py) <= tolerance;
    };
    return endMatches(arc.angle1, arc.x1, arc.y1) && endMatches(arc.angle2, arc.x2, arc.y2);
}

// ---- the parabola

struct Pt {
    double x, y;
};

// int32 of a difference of two int32 words; false when it does not fit.
bool narrow(int64_t v, int32_t& out) {
    if (v < INT32_MIN || v > INT32_MAX) {
        return false;
    }
    out = int32_t(v);
    return true;
}

// Turns the stored points of a horizontal parabola (exchanged coordinates, x as a function of
// y) into a rotated parabola about its vertex; false when the curve is a straight line, which
// has no vertex to turn about, or a coordinate does not fit.
bool turnHorizontal(ObjectRecord& r) {
    ObjectRecord probe = r;
    probe.objtype = 1;
    compute.MinimumDistanceToSpline(probe, 0, 0, true);
    const TPoint vertex = Form_Mivelta->splinevertex;
    if (vertex.x == 1000000000 && vertex.y == 1000000000) {
        return false;
    }
    const int64_t sx = vertex.x, sy = vertex.y;
    // Stored (u, v) is (world y, world x); own x' = Sx - u, y' = v - Sy.
    ObjectRecord own = r;
    if (!narrow(sx - r.x1, own.x1) || !narrow(r.y1 - sy, own.y1) || !narrow(sx - r.x3, own.x3) ||
        !narrow(r.y3 - sy, own.y3) || !narrow(sx - r.x2, own.x2) || !narrow(r.y2 - sy, own.y2)) {
        return false;
    }
    if (own.x2 < own.x1) {
        std::swap(own.x1, own.x2);
        std::swap(own.y1, own.y2);
    }
    own.radius = -324000;
    own.angle1 = vertex.y;
    own.angle2 = vertex.x;
    own.objtype = ObjRotatedSpline;
    r = own;
    return true;
}

enum class Outcome { Built, RefusedEarly, Refused };

// The parabola through three points into `record`; `exchanged` tells whether the first
// and third points were exchanged to order them by x.
Outcome buildParabola(Pt first, Pt middle, Pt third, bool machine, bool horizontal, bool early,
                      ObjectRecord& record, bool& exchanged) {
    if (horizontal) {
        std::swap(first.x, first.y);
        std::swap(middle.x, middle.y);
        std::swap(third.x, third.y);
    }
    exchanged = first.x > third.x;
    if (exchanged) {
        std::swap(first, third);
    }
    if (early) {
        // X1²(X2 - X3) - X1(X2² - X3²) + X2²X3 - X3²X2 as the product of its factors: the
        // expanded sum cancels cubes of the coordinates and gave 0 for a parabola far out.
        const double X1 = first.x, X2 = middle.x, X3 = third.x;
        const double D = (X1 - X2) * (X1 - X3) * (X2 - X3);
        if (!(std::fabs(D) > 1e-6)) {
            return Outcome::RefusedEarly;
        }
    }
    const double f = machine ? 1.0 : userFactor();
    const double values[6] = {first.x, first.y, third.x, third.y, middle.x, middle.y};
    int32_t words[6];
    for (int k = 0; k < 6; ++k) {
        if (!store(values[k] * f, words[k])) {
            return Outcome::Refused;
        }
    }
    if (!machine) {
        unitconv.UserToMachine(first.x, first.y, third.x, third.y, middle.x, middle.y, 0.0, 0.0,
                               0.0, horizontal ? 1 : ObjSpline);
        words[0] = machcoords.x1, words[1] = machcoords.y1;
        words[2] = machcoords.x2, words[3] = machcoords.y2;
        words[4] = machcoords.x3, words[5] = machcoords.y3;
    }
    record.x1 = words[0], record.y1 = words[1];
    record.x2 = words[2], record.y2 = words[3];
    record.x3 = words[4], record.y3 = words[5];
    record.objtype = ObjSpline;
    if (horizontal && !turnHorizontal(record)) {
        return Outcome::Refused;
    }
    return FitParabolaThroughPoints(record) ? Outcome::Built : Outcome::Refused;
}

// The geometry words a parabola construction writes into its slot.
void commitParabola(const ObjectRecord& from, ObjectRecord& slot, bool horizontal) {
    slot.x1 = from.x1, slot.y1 = from.y1;
    slot.x2 = from.x2, slot.y2 = from.y2;
    slot.x3 = from.x3, slot.y3 = from.y3;
    slot.coefa = from.coefa, slot.coefb = from.coefb, slot.coefc = from.coefc;
    if (horizontal) {
        slot.radius = from.radius;
        slot.angle1 = from.angle1;
        slot.angle2 = from.angle2;
    }
    slot.objtype = from.objtype;
}

} // namespace

// ---- the fit shared with the other parabola builders

bool FitParabolaThroughPoints(ObjectRecord& r) {
    const double x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2, x3 = r.x3, y3 = r.y3;
    // The determinant x1²(x3 - x2) - x1(x3² - x2²) + x3²x2 - x2²x3, factored so that points
    // far from the origin do not cancel it to 0.
    const double det = (x1 - x2) * (x1 - x3) * (x3 - x2);
    if (!(std::fabs(det) > 1e-6) || (r.y1 == r.y3 && r.y3 == r.y2)) {
        return false;
    }
    // The parabola of the determinant formulas by divided differences: those formulas cancel
    // cubes of the coordinates, and in a frame far from the points (a turned parabola's frame at
    // a distant vertex) the curve missed its own points by whole machine units.
    const double first = (y3 - y1) / (x3 - x1);  // from the first end to the middle point
    const double second = (y2 - y3) / (x2 - x3); // from the middle point to the second end
    const double a = (second - first) / (x2 - x1);
    const double b = first - a * (x1 + x3);
    const double c = y1 - a * x1 * x1 - b * x1;
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) {
        return false;
    }
    r.coefa = a;
    r.coefb = b;
    r.coefc = c;
    return true;
}

bool ArcThroughThreePoints(double x1, double y1, double x2, double y2, double x3, double y3,
                           bool machine, int32_t tolerance, ObjectRecord& arc) {
    return buildArc(x1, y1, x2, y2, x3, y3, machine, tolerance, arc);
}

namespace {
constexpr int64_t FullTurn = 1296000; // 360 degrees in 1/3600 degree
} // namespace

bool ArcEndsMeetShortOfATurn(const ObjectRecord& arc) {
    return arc.x1 == arc.x2 && arc.y1 == arc.y2 && int64_t(arc.angle2) - arc.angle1 < FullTurn;
}

bool ArcSweepsPastATurnToItsEnd(const ObjectRecord& arc) {
    return (arc.x1 != arc.x2 || arc.y1 != arc.y2) && int64_t(arc.angle2) - arc.angle1 > FullTurn;
}

// ---- DrawObjectClass

void DrawObjectClass::ArcUsing3Points(double x1, double y1, double x2, double y2, double x3,
                                      double y3, bool machine) {
    TraceScope trace("DrawObjectClass::ArcUsing3Points");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr) {
        arcfailed = 1;
        return;
    }
    form->Canvas->Pen->Style = psSolid;
    form->Canvas->Pen->Color = form->pencolorfunc(form, clRed, false);
    if (!CapacityGuard(form->objnum, 1)) {
        arcfailed = 1;
        return;
    }
    ObjectRecord arc = EmptyObjectRecord;
    // Ends that round onto one point short of a whole turn are no arc either.
    const bool built = buildArc(x1, y1, x2, y2, x3, y3, machine, form->arcpointtolerance, arc) &&
                       !ArcEndsMeetShortOfATurn(arc);
    ObjectRecord& slot = ObjectArray[form->objnum];
    if (!built) {
        slot.objtype = ObjEmpty;
        if (!previewRunning(*form)) {
            warn(ArcPointsMessageSlot, ArcPointsTitleSlot);
        }
        refocusmain = true;
        arcfailed = 1;
        return;
    }
    slot.x1 = arc.x1, slot.y1 = arc.y1;
    slot.x2 = arc.x2, slot.y2 = arc.y2;
    slot.x3 = arc.x3, slot.y3 = arc.y3;
    slot.radius = arc.radius;
    slot.angle1 = arc.angle1, slot.angle2 = arc.angle2;
    slot.objtype = ObjCircle;
    Circle(slot);
    ++form->objnum;
    arcfailed = 0;
}

void DrawObjectClass::SpineUsing3Points(double x1, double y1, double x2, double y2, double x3,
                                        double y3, bool machine, bool horizontal) {
    TraceScope trace("DrawObjectClass::SpineUsing3Points");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr) {
        splinefailed = 1;
        return;
    }
    if (!CapacityGuard(form->objnum, 1)) {
        splinefailed = 1;
        return;
    }
    ObjectRecord record = EmptyObjectRecord;
    bool exchanged = false;
    const Outcome outcome =
        buildParabola({x1, y1}, {x2, y2}, {x3, y3}, machine, horizontal, true, record, exchanged);
    if (outcome == Outcome::RefusedEarly) {
        warn(ParabolaPointsMessageSlot, ParabolaPointsTitleSlot);
        refocusmain = true;
        splinefailed = 1;
        return;
    }
    ObjectRecord& slot = ObjectArray[form->objnum];
    if (outcome != Outcome::Built) {
        slot.objtype = ObjEmpty;
        if (!previewRunning(*form)) {
            warn(ParabolaPointsMessageSlot, ParabolaPointsTitleSlot);
        }
        refocusmain = true;
        splinefailed = 1;
        return;
    }
    commitParabola(record, slot, horizontal);
    ++form->objnum;
    splinefailed = 0;
}

void DrawObjectClass::RoutSpineUsing3Points(double x1, double y1, double x2, double y2, double x3,
                                            double y3, bool machine, bool horizontal) {
    TraceScope trace("DrawObjectClass::RoutSpineUsing3Points");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr) {
        routsplinefailed = 1;
        return;
    }
    if (!CapacityGuard(form->tracecnt, 1)) {
        routsplinefailed = 1;
        return;
    }
    ObjectRecord record = EmptyObjectRecord;
    bool exchanged = false;
    const Outcome outcome =
        buildParabola({x1, y1}, {x2, y2}, {x3, y3}, machine, horizontal, false, record, exchanged);
    ObjectRecord& slot = RoutObjectArray[form->tracecnt];
    if (outcome != Outcome::Built) {
        slot.objtype = ObjEmpty;
        warn(ParabolaPointsMessageSlot, ParabolaPointsTitleSlot);
        refocusmain = true;
        routsplinefailed = 1;
        return;
    }
    if (exchanged) {
        // A rout parabola keeps the direction it was given in.
        std::swap(record.x1, record.x2);
        std::swap(record.y1, record.y2);
    }
    commitParabola(record, slot, horizontal);
    ++form->tracecnt;
    routsplinefailed = 0;
}
