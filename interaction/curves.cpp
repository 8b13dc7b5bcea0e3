// Arcs, circles and parabolas by clicks: free, grid and object-snapped points mix within one
// curve (they share the placed points and the green markers); the arc and the parabola are built
// through three points by the drawing's constructions, the circle from its centre and a rim
// point, and the parabola by two end points and a picked object's tangent.
#include "interaction/curves.h"

#include "interaction/clicksteps.h"
#include "interaction/rubberband.h"
#include "interaction/snap.h"
#include "model/capacityguard.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/seam.h"

#include <algorithm>
#include <cmath>
#include <limits>

// ======== the tangent parabola

namespace {

// The slope at the end of a rotated parabola that `kind` names, in the drawing frame; 0 (refused
// by the caller) for any other candidate.
double rotatedEndSlope(const ObjectRecord& r, int32_t kind) {
    if (kind != snapkind::ParabolaEnd1 && kind != snapkind::ParabolaEnd2) {
        return 0.0;
    }
    const double xk = kind == snapkind::ParabolaEnd1 ? r.x1 : r.x2;
    const double yk = kind == snapkind::ParabolaEnd1 ? r.y1 : r.y2;
    const double x3 = r.x3;
    const double y3 = r.y3;
    double angle = 0.0;
    if (std::fabs(xk - x3) < 1e-6) {
        angle = yk > y3 ? 90.0 : -90.0;
    } else {
        // The curve's own direction at the end, whichever side of the middle point it lies on
        // (a half turn, which the tangent line does not see, aside).
        angle = std::atan(2.0 * r.coefa * xk + r.coefb) * 180.0 / Pi;
        if (xk < x3) {
            angle += yk > y3 ? 180.0 : -180.0;
        }
    }
    angle += r.radius / 3600.0;
    return std::tan(angle * Pi / 180.0);
}

} // namespace

TangentParabola ParabolaThroughTangent(TDoublePoint p0, TDoublePoint p1, const ObjectRecord& picked,
                                       int32_t snappedkind, bool horizontal) {
    TangentParabola out;
    // A sideways parabola is fitted with x and y exchanged.
    auto frame = [horizontal](double x, double y) {
        return horizontal ? TDoublePoint{y, x} : TDoublePoint{x, y};
    };
    const TDoublePoint q0 = frame(p0.x, p0.y);
    const TDoublePoint q1 = frame(p1.x, p1.y);
    const double x0 = q0.x, y0 = q0.y, x1 = q1.x, y1 = q1.y;

    double m = 0.0;
    switch (picked.objtype) {
    case ObjLine: {
        const TDoublePoint a = frame(picked.x1, picked.y1);
        const TDoublePoint b = frame(picked.x2, picked.y2);
        if (std::fabs(b.x - a.x) < 1e-6 || std::fabs(b.y - a.y) < 1e-6) {
            return out;
        }
        m = (b.y - a.y) / (b.x - a.x);
        break;
    }
    case ObjCircle: {
        // P0 taken as a point of the circle: the tangent there is normal to the radius.
        const TDoublePoint centre = frame(picked.x3, picked.y3);
        if (std::fabs(centre.x - x0) < 1e-6 || std::fabs(y0 - centre.y) < 1e-6) {
            return out;
        }
        m = (centre.x - x0) / (y0 - centre.y);
        break;
    }
    case ObjSpline:
        m = 2.0 * picked.coefa * p0.x + picked.coefb;
        if (horizontal && std::fabs(m) > 1e-6) {
            m = 1.0 / m;
        }
        break;
    case ObjRotatedSpline:
        m = rotatedEndSlope(picked, snappedkind);
        if (horizontal && std::fabs(m) > 1e-6) {
            m = 1.0 / m;
        }
        break;
    default:
        return out;
    }
    if (!(std::fabs(m) >= 1e-6) || !std::isfinite(m)) {
        return out;
    }

    const double den = (x0 * x0 - x1 * x1) - 2.0 * x0 * (x0 - x1);
    if (!(std::fabs(den) >= 1e-6)) {
        return out;
    }
    const double a = ((y0 - y1) - (x0 - x1) * m) / den;
    const double b = m - 2.0 * a * x0;
    const double c = y0 - a * x0 * x0 - b * x0;
    // The middle point and the determinant taken from P0: in the drawing's own terms both cancel
    // squares and cubes of the coordinates, and far from the origin the middle point came out
    // tens of units off the curve and the determinant 0 for a good tangent.
    // The middle point is stored in whole machine units: taken at the abscissa it is stored at,
    // it lies on the curve. Rounded afterwards, a steep curve's middle point moved off the curve
    // by half a unit times its slope, and the parabola fitted through the stored points no longer
    // met the tangent at P0. Halves round up, so that the same ends moved give the same point.
    const double xm = std::floor((x0 + x1) / 2.0 + 0.5);
    const double h = xm - x0;
    const double ym = y0 + (m + a * h) * h;
    const double det = (x0 - x1) * (x0 - xm) * (xm - x1);
    if (!(std::fabs(det) > 1e-6) || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) ||
        !std::isfinite(ym)) {
        return out;
    }
    out.built = true;
    out.a = a;
    out.b = b;
    out.c = c;
    out.middle = frame(xm, ym);
    return out;
}

// ======== the three-point constructions in a new slot

bool NewArcThroughPoints(TForm_Mivelta& f, const double (&p)[6], bool machine) {
    if (!PrepareNewObjectSlot(f)) {
        return false;
    }
    drawobject.ArcUsing3Points(p[0], p[1], p[2], p[3], p[4], p[5], machine);
    if (arcfailed) {
        arcfailed = 0;
        return false;
    }
    drawobject.Undo();
    return true;
}

bool NewParabolaThroughPoints(TForm_Mivelta& f, const double (&p)[6], bool machine) {
    if (!PrepareNewObjectSlot(f)) {
        return false;
    }
    drawobject.SpineUsing3Points(p[0], p[1], p[2], p[3], p[4], p[5], machine, f.horiparabola);
    if (splinefailed) {
        splinefailed = 0;
        return false;
    }
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    drawobject.Spline(ObjectArray[f.objnum - 1]);
    drawobject.Undo();
    return true;
}

// ======== what the steps share

namespace {

// The circle's centre as a view point (unzoomed pixels, not rounded), for the radius of a free
// rim click; kept apart from the canvas pixel, which names another point after a scroll or zoom.
TDoublePoint centreview;

// A free click: the grid node under grid snap (the click's refresh runs there), its view point
// and machine point. False, after a beep, for a point the machine units cannot hold.
bool freePoint(TForm_Mivelta& f, ClickContext& click, int32_t objtype, TDoublePoint& view,
               TPoint& machine) {
    const bool grid = GridSnapOn(f);
    if (grid) {
        click.X = f.gridnode.x;
        click.Y = f.gridnode.y;
    }
    view = ClickViewPoint(f, click.X, click.Y, grid);
    if (!ViewToMachine(view, objtype, machine)) {
        Beep();
        return false;
    }
    return true;
}

void redPen(TForm_Mivelta& f) {
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
}

// Marker `pair` (0 the first placed point, 1 the second) at a view point, drawn green.
void placeMarker(TForm_Mivelta& f, int pair, TDoublePoint view) {
    f.markers[2 * pair] = view.x;
    f.markers[2 * pair + 1] = view.y;
    f.Canvas->Pen->Color = clGreen;
    drawobject.Marking(view.x, view.y);
    redPen(f);
}

// The markers painted over with the background and forgotten.
void eraseMarkers(TForm_Mivelta& f, bool second) {
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    for (int pair = 0; pair < (second ? 2 : 1); ++pair) {
        if (f.markers[2 * pair] >= 0.0) {
            drawobject.Marking(f.markers[2 * pair], f.markers[2 * pair + 1]);
        }
        f.markers[2 * pair] = -1.0;
    }
    redPen(f);
}

// The full circle around `centre` (machine units): its start and end on the right of the centre.
bool circleRecord(TPoint centre, int32_t radius, int32_t angle1, int32_t angle2,
                  ObjectRecord& circle) {
    const int64_t right = int64_t(centre.x) + radius;
    if (right > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    circle = EmptyObjectRecord;
    circle.objtype = ObjCircle;
    circle.x3 = centre.x;
    circle.y3 = centre.y;
    circle.x1 = circle.x2 = int32_t(right);
    circle.y1 = circle.y2 = centre.y;
    circle.radius = radius;
    circle.angle1 = angle1;
    circle.angle2 = angle2;
    return true;
}

// A full turn in the record's unit (1/3600 degree).
constexpr int32_t FullTurn = 360 * 3600;

TDoublePoint placed(const TForm_Mivelta& f, int k) {
    return TDoublePoint{double(f.placedpoints[k].x), double(f.placedpoints[k].y)};
}

TDoublePoint asDouble(TPoint p) {
    return TDoublePoint{double(p.x), double(p.y)};
}

// The arc through the two placed points and `third`.
void arcThrough(TForm_Mivelta& f, TPoint third) {
    const double p[6] = {double(f.placedpoints[0].x),
                         double(f.placedpoints[0].y),
                         double(f.placedpoints[1].x),
                         double(f.placedpoints[1].y),
                         double(third.x),
                         double(third.y)};
    NewArcThroughPoints(f, p, true);
}

// The parabola through three points in machine units, in this order.
void parabolaThrough(TForm_Mivelta& f, TDoublePoint a, TDoublePoint b, TDoublePoint c) {
    const double p[6] = {a.x, a.y, b.x, b.y, c.x, c.y};
    NewParabolaThroughPoints(f, p, true);
}

// The circle preview painted over before the command leaves its centre.
void erasePreview(TForm_Mivelta& f) {
    if (f.previewradius != 0.0) {
        EraseRunningFigures(f);
    }
}

} // namespace

// ======== free and grid points

void KeepPlacedPointsOnRescale(TForm_Mivelta& f, double oldmachtopix) {
    if (!(oldmachtopix > 0.0) || unitconv.machtopix == oldmachtopix) {
        return;
    }
    // A view point is a drawing point times machtopix.
    const double k = unitconv.machtopix / oldmachtopix;
    for (int pair = 0; pair < 2; ++pair) {
        if (f.markers[2 * pair] >= 0.0) {
            f.markers[2 * pair] *= k;
            f.markers[2 * pair + 1] *= k;
        }
    }
    centreview = TDoublePoint{centreview.x * k, centreview.y * k};
    if (f.oriset && f.drawcircle) {
        f.firstpoint = SnappedCanvasPixel(f, f.placedpoints[0]);
        f.scrollxfirst = f.scrollx;
        f.scrollyfirst = f.scrolly;
    }
}

// ---- arc through three points

void clicksteps::FirstSegmentPointArc(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("FirstSegmentPointArc");
    TDoublePoint view;
    TPoint m;
    if (!freePoint(f, click, ObjLine, view, m)) {
        return;
    }
    SetTip(f, 3);
    redPen(f);
    f.Canvas->MoveTo(click.X, click.Y);
    f.firstpoint = TPoint{click.X, click.Y};
    f.rubberend = f.firstpoint;
    placeMarker(f, 0, view);
    f.placedpoints[0] = m;
    f.oriset = true;
}

void clicksteps::SecondSegmentPointArc(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SecondSegmentPointArc");
    TDoublePoint view;
    TPoint m;
    if (!freePoint(f, click, ObjLine, view, m)) {
        return;
    }
    SetTip(f, 4);
    miveltaattribute.UpdateDisplayOfCursorPosition(click.X, click.Y);
    f.pt2set = true;
    f.secondpoint = TPoint{click.X, click.Y};
    placeMarker(f, 1, view);
    f.placedpoints[1] = m;
}

void clicksteps::ThirdSegmentPointArc(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("ThirdSegmentPointArc");
    TDoublePoint view;
    TPoint m;
    if (!freePoint(f, click, ObjLine, view, m)) {
        return;
    }
    eraseMarkers(f, true);
    SetTip(f, 5);
    miveltaattribute.UpdateDisplayOfCursorPosition(click.X, click.Y);
    f.placedpoints[2] = m;
    arcThrough(f, m);
    f.oriset = false;
    f.pt2set = false;
    f.firstpoint = TPoint{click.X, click.Y};
    f.secondpoint = TPoint{0, 0};
}

// ---- circle by centre and rim

void clicksteps::FirstSegmentPointCircle(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("FirstSegmentPointCircle");
    TDoublePoint view;
    TPoint m;
    if (!freePoint(f, click, ObjLine, view, m)) {
        return;
    }
    SetTip(f, 39);
    f.firstpoint = TPoint{click.X, click.Y};
    f.rubberend = f.firstpoint;
    f.scrollxfirst = f.scrollx;
    f.scrollyfirst = f.scrolly;
    placeMarker(f, 0, view);
    f.placedpoints[0] = m;
    centreview = view;
    f.oriset = true;
}

void clicksteps::SecondSegmentPointCircle(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SecondSegmentPointCircle");
    TDoublePoint view;
    TPoint m;
    if (!freePoint(f, click, ObjLine, view, m)) {
        return;
    }
    SetTip(f, 40);
    // The radius from the click itself (the grid node under grid snap), not from the preview,
    // whose radius is coarse at high zoom and stale after a click without a move.
    double r = std::hypot(view.x - centreview.x, view.y - centreview.y);
    if (!(r > 0.0)) {
        r = 1.0;
    }
    int32_t radius = 0;
    ObjectRecord circle;
    const bool fits = RoundHalfAwayChecked(r * unitconv.pixtomach, radius);
    if (fits) {
        unitconv.PixelToMachineDouble(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, r, 0.0, 360.0, ObjCircle);
    }
    // Far zoomed in, a rim less than half a machine unit out rounds to no radius: the smallest
    // circle then, as for a snapped rim on the centre, never a circle of no size.
    if (!fits || !circleRecord(f.placedpoints[0], std::max<int32_t>(machcoords.radius, 1),
                               machcoords.angle1, machcoords.angle2, circle)) {
        Beep(); // a circle the machine units cannot hold
        return;
    }
    erasePreview(f);
    eraseMarkers(f, false);
    AppendNewObject(f, circle);
    f.oriset = false;
}

// ---- parabola through three points

void clicksteps::FirstSegmentSpline(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("FirstSegmentSpline");
    TDoublePoint view;
    TPoint m;
    if (!freePoint(f, click, ObjLine, view, m)) {
        return;
    }
    SetTip(f, f.tangent2pts ? 247 : 62);
    f.firstpoint = TPoint{click.X, click.Y};
    placeMarker(f, 0, view);
    f.placedpoints[0] = m;
    f.oriset = true;
}

void clicksteps::SecondSegmentSpline(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SecondSegmentSpline");
    TDoublePoint view;
    TPoint m;
    if (!freePoint(f, click, ObjLine, view, m)) {
        return;
    }
    SetTip(f, f.tangent2pts ? 26 : 64);
    f.pt2set = true;
    f.secondpoint = TPoint{click.X, click.Y};
    placeMarker(f, 1, view);
    f.placedpoints[1] = m;
}

void clicksteps::ThirdSegmentSpline(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("ThirdSegmentSpline");
    TDoublePoint view;
    TPoint m;
    if (!freePoint(f, click, ObjLine, view, m)) {
        return;
    }
    eraseMarkers(f, true);
    SetTip(f, 65);
    f.placedpoints[2] = m;
    parabolaThrough(f, placed(f, 0), placed(f, 1), asDouble(m));
    f.oriset = false;
    f.pt2set = false;
    f.firstpoint = TPoint{click.X, click.Y};
    f.secondpoint = TPoint{0, 0};
}

// ======== snapped points of arcs and circles

namespace {

// Point k (0 the first, 1 the second) of an arc or a parabola placed on a snapped point.
void placeSnapped(TForm_Mivelta& f, int k, TPoint p) {
    f.placedpoints[k] = p;
    (k == 0 ? f.oriset : f.pt2set) = true;
    placeMarker(f, k, SnappedViewPoint(p));
}

// Tips by step, in the order: circle centre placed, circle made, arc made, second arc point
// placed, first arc point placed.
struct CircleTips {
    int centre, circle, arc, second, first;
};

void snappedCirclePoint(TForm_Mivelta& f, ClickContext& click, const CircleTips& tips) {
    const SnapPoint snapped = ResolveObjectSnap(f, click.X, click.Y, nullptr);
    if (snapped.kind == 0) {
        return;
    }
    const TPoint p = snapped.point;
    if (f.drawcircle) {
        if (!f.oriset) {
            SetTip(f, tips.centre);
            f.firstpoint = SnappedCanvasPixel(f, p);
            f.rubberend = f.firstpoint;
            f.scrollxfirst = f.scrollx;
            f.scrollyfirst = f.scrolly;
            centreview = SnappedViewPoint(p);
            placeSnapped(f, 0, p);
            return;
        }
        SetTip(f, tips.circle);
        f.placedpoints[1] = p;
        const TPoint c = f.placedpoints[0];
        int32_t radius = 0;
        ObjectRecord circle;
        if (!RoundHalfAwayChecked(std::hypot(double(p.x) - c.x, double(p.y) - c.y), radius) ||
            !circleRecord(c, radius <= 0 ? 1 : radius, 0, FullTurn, circle)) {
            Beep(); // a circle the machine units cannot hold
            return;
        }
        erasePreview(f);
        AppendNewObject(f, circle);
        f.oriset = false;
        eraseMarkers(f, false);
        return;
    }

    if (f.oriset && f.pt2set) {
        SetTip(f, tips.arc);
        arcThrough(f, p);
        f.oriset = false;
        f.pt2set = false;
        eraseMarkers(f, true);
    } else if (f.oriset) {
        SetTip(f, tips.second);
        placeSnapped(f, 1, p);
    } else {
        SetTip(f, tips.first);
        placeSnapped(f, 0, p);
    }
}

} // namespace

void clicksteps::SnapLineCirclePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapLineCirclePoint");
    snappedCirclePoint(f, click, {9, 10, 11, 12, 13});
}

void clicksteps::SnapCircleCirclePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapCircleCirclePoint");
    snappedCirclePoint(f, click, {14, 15, 16, 17, 18});
}

void clicksteps::SnapSplineCirclePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapSplineCirclePoint");
    snappedCirclePoint(f, click, {19, 20, 21, 22, 23});
}

void clicksteps::SnapPointCirclePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapPointCirclePoint");
    snappedCirclePoint(f, click, {83, 84, 85, 86, 87});
}

// ======== snapped points of parabolas

namespace {

constexpr int TangentFirstTip = 246;  // the parabola made (or refused) with the option on
constexpr int TangentSecondTip = 247; // the first end placed with the option on

// Tips by step with the option off (third, second, first click), the second click's tip with
// the option on, and the slots of the tangent refusal (0: the step builds no tangent).
struct SplineTips {
    int third, second, first, secondtangent, refusedtext;
};

// The third click with the option on: the parabola from the two ends and the picked object's
// tangent at the first end.
void tangentParabola(TForm_Mivelta& f, const SnapPoint& snapped, int refusedtext) {
    SetTip(f, TangentFirstTip);
    const ObjectRecord picked = ObjectArray[f.nearestobj];
    const TangentParabola t =
        ParabolaThroughTangent(placed(f, 0), placed(f, 1), picked, snapped.kind, f.horiparabola);
    f.oriset = false;
    f.pt2set = false;
    eraseMarkers(f, true);
    if (!t.built) {
        Application->MessageBox(miveltaattribute.UiTextTable[refusedtext],
                                miveltaattribute.UiTextTable[refusedtext + 1], MB_OK);
        refocusmain = true;
        return;
    }
    parabolaThrough(f, placed(f, 0), t.middle, placed(f, 1));
}

void snappedSplinePoint(TForm_Mivelta& f, ClickContext& click, const SplineTips& tips) {
    const SnapPoint snapped = ResolveObjectSnap(f, click.X, click.Y, nullptr);
    if (snapped.kind == 0) {
        return;
    }
    const TPoint p = snapped.point;
    if (f.oriset && f.pt2set) {
        if (f.tangent2pts && tips.refusedtext != 0) {
            tangentParabola(f, snapped, tips.refusedtext);
            return;
        }
        SetTip(f, f.tangent2pts ? TangentFirstTip : tips.third);
        const TDoublePoint first = placed(f, 0);
        const TDoublePoint second = placed(f, 1);
        f.oriset = false;
        f.pt2set = false;
        eraseMarkers(f, true);
        parabolaThrough(f, first, second, asDouble(p));
    } else if (f.oriset) {
        SetTip(f, f.tangent2pts ? tips.secondtangent : tips.second);
        placeSnapped(f, 1, p);
    } else {
        SetTip(f, f.tangent2pts ? TangentSecondTip : tips.first);
        placeSnapped(f, 0, p);
    }
}

} // namespace

void clicksteps::SnapLineSplinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapLineSplinePoint");
    snappedSplinePoint(f, click, {25, 27, 28, 26, 192});
}

void clicksteps::SnapCircleSplinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapCircleSplinePoint");
    snappedSplinePoint(f, click, {30, 32, 33, 31, 194});
}

void clicksteps::SnapSplineSplinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapSplineSplinePoint");
    snappedSplinePoint(f, click, {35, 37, 38, 36, 196});
}

void clicksteps::SnapPointSplinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapPointSplinePoint");
    snappedSplinePoint(f, click, {88, 89, 90, 26, 0});
}
