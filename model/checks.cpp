// The document's checks against itself and the work area: the routing integrity check that
// discards all routing when flags, indexes and rout objects disagree, the deletion of objects
// outside the work area, adopting a typed work size, and forgetting a half-placed first point.
#include "model/compute.h"

#include "app/Mivelta1.h"
#include "model/intersect.h"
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
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int OutsideMessageSlot = 533;    // and its title at 534
constexpr int IntegrityMessageSlot = 535;  // and its title at 536
constexpr double IntegrityKeepOutLimit = -100000.0; // a routed object below this is damage
constexpr double CmPerInch = 2.54;

// The work size in centimetres (it is held in inches in imperial units).
double WorkCm(double size) {
    return unitconv.metric ? size : size * CmPerInch;
}

void FullRepaint(TForm_Mivelta& form) {
    form.repainting = true;
    miveltaattribute.UpdateFillExtArea();
    form.repainting = false;
}

// The rout object of routed drawing object i, or null when its index names none.
const ObjectRecord* RoutObjectOf(const RoutingArrays& a, int32_t i) {
    const int32_t r = a.routindexes[i];
    if (r < 0 || r >= a.tracecnt || r >= ObjectCapacity) {
        return nullptr;
    }
    return &a.routs[r];
}

} // namespace

bool RoutingRulesBroken(const RoutingArrays& a) {
    // Every entry counts, also those beyond the drawing: a stale routed flag there is damage too.
    int32_t largest = -1;
    for (int32_t i = 0; i < a.entries; ++i) {
        if (a.routed[i]) {
            if (a.routindexes[i] < 0) {
                return true;
            }
            largest = std::max(largest, a.routindexes[i]);
        }
    }
    if (largest != a.tracecnt - 1 || a.tracecnt > a.objnum || a.tracecnt > a.entries) {
        return true;
    }
    // Each rout object belongs to exactly one routed object: an index held twice, or a rout
    // object that no routed object holds, would let an erase, a modify or a deletion reach the
    // cut of another object.
    std::vector<char> held(size_t(std::max(a.tracecnt, 0)), 0);
    int32_t holders = 0;
    for (int32_t i = 0; i < a.entries; ++i) {
        if (!a.routed[i]) {
            continue;
        }
        char& h = held[size_t(a.routindexes[i])];
        if (h != 0) {
            return true;
        }
        h = 1;
        ++holders;
    }
    if (holders != a.tracecnt) {
        return true;
    }
    const int32_t objnum = std::clamp(a.objnum, 0, a.entries);
    for (int32_t i = 0; i < objnum; ++i) {
        if (!a.routed[i]) {
            continue;
        }
        const ObjectRecord* rout = RoutObjectOf(a, i);
        if (rout == nullptr || rout->objtype != a.objects[i].objtype) {
            return true;
        }
    }
    for (int32_t i = 0; i < objnum; ++i) {
        if (a.routed[i] && a.objects[i].depth < IntegrityKeepOutLimit) {
            return true;
        }
    }
    for (int32_t i = 0; i < objnum; ++i) {
        if (a.routed[i] && RoutObjectOf(a, i)->depth < IntegrityKeepOutLimit) {
            return true;
        }
    }
    return false;
}

namespace {

// Forgets all routing, live, saved and in every snapshot; the drawing stays.
void DiscardRouting(TForm_Mivelta& form) {
    form.tracecnt = 0;
    ClearSlots(RoutedFlagArray);
    ClearSlots(RoutObjectArray);
    ClearSlots(SavedRoutObjectArray);
    for (int s = 0; s < UndoSnapshots; ++s) {
        ClearSlots(UndoRoutedFlagArray[s]);
        ClearSlots(UndoRoutObjectArray[s]);
        ClearSlots(UndoRoutIndexArray[s]);
        ClearSlots(UndoEditMarkArray[s]);
        // The snapshots' rout counts go with their rout objects: a count kept over cleared
        // routing would let Undo restore rout objects that no drawing object owns.
        form.undotracecnt[s] = 0;
    }
    ClearSlots(RoutIndexArray);
}

// Whether both end points lie beyond the same kind of edge (left or top; right or bottom).
bool EndsOutside(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t a, int64_t b) {
    const bool lowFirst = x1 < 0 || y1 < 0;
    const bool lowSecond = x2 < 0 || y2 < 0;
    const bool highFirst = x1 > a || y1 > b;
    const bool highSecond = x2 > a || y2 > b;
    return (lowFirst && lowSecond) || (highFirst && highSecond);
}

// An own-frame point of a rotated parabola taken into the drawing, rounded half away from zero.
void RotatedToDrawing(const ObjectRecord& r, int32_t x, int32_t y, int64_t& X, int64_t& Y) {
    const double theta = (double(r.radius) / 3600.0) * Pi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    X = RoundHalfAway(double(r.angle1) + double(x) * c - double(y) * s);
    Y = RoundHalfAway(double(r.angle2) + double(x) * s + double(y) * c);
}

bool OutsideWorkArea(const ObjectRecord& r, int64_t a, int64_t b) {
    switch (r.objtype) {
    case ObjPoint:
        return r.x1 < 0 || r.y1 < 0 || r.x1 > a || r.y1 > b;
    case ObjLine:
    case ObjCircle:
    case ObjSpline:
        return EndsOutside(r.x1, r.y1, r.x2, r.y2, a, b);
    case ObjRotatedSpline: {
        int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        RotatedToDrawing(r, r.x1, r.y1, x1, y1);
        RotatedToDrawing(r, r.x2, r.y2, x2, y2);
        return EndsOutside(x1, y1, x2, y2, a, b);
    }
    default:
        return false;
    }
}

// ---- objects whose two ends lie beyond the work area while they pass through it

// The roots in [0, 1] of A t^2 + B t + C = 0 (a little slack at both ends); `any` when every t
// solves it.
int UnitRoots(double A, double B, double C, double (&t)[2], bool& any) {
    constexpr double Slack = 1e-9;
    any = false;
    int n = 0;
    auto keep = [&](double r) {
        if (std::isfinite(r) && r >= -Slack && r <= 1.0 + Slack) {
            t[n++] = std::clamp(r, 0.0, 1.0);
        }
    };
    if (A == 0.0) {
        if (B == 0.0) {
            any = C == 0.0;
        } else {
            keep(-C / B);
        }
        return n;
    }
    const double D = B * B - 4.0 * A * C;
    if (D < 0.0) {
        return 0;
    }
    // The root of larger size first, the other from the product of the roots.
    const double q = -0.5 * (B + std::copysign(std::sqrt(D), B));
    if (q == 0.0) {
        keep(0.0);
        return n;
    }
    keep(q / A);
    keep(C / q);
    return n;
}

// The four edges of the work area [0, a] x [0, b] as segments from P to P + d.
struct Edge {
    double px, py, dx, dy;
};
void WorkAreaEdges(double a, double b, Edge (&edges)[4]) {
    edges[0] = Edge{0.0, 0.0, a, 0.0};
    edges[1] = Edge{a, 0.0, 0.0, b};
    edges[2] = Edge{a, b, -a, 0.0};
    edges[3] = Edge{0.0, b, 0.0, -b};
}

// A segment clipped to the closed work area keeps a part.
bool LineMeetsWorkArea(double x0, double y0, double x1, double y1, double a, double b) {
    double t0 = 0.0;
    double t1 = 1.0;
    return ClipSegmentToBox(x0, y0, x1 - x0, y1 - y0, 0.0, 0.0, a, b, t0, t1);
}

// Its two ends lying outside, an arc reaches the work area only across one of its edges.
bool ArcMeetsWorkArea(const ObjectRecord& r, double a, double b) {
    constexpr double Turn = 1296000.0; // 360 degrees in 1/3600 degree
    const double cx = r.x3;
    const double cy = r.y3;
    const double R = r.radius;
    const double from = r.angle1;
    const double to = r.angle2;
    if (!(R > 0.0) || !(to >= from)) {
        return false;
    }
    auto onArc = [&](double x, double y) {
        if (to - from >= Turn) {
            return true;
        }
        double angle = std::atan2(y - cy, x - cx) * (180.0 / Pi) * 3600.0;
        angle -= std::floor((angle - from) / Turn) * Turn; // now from <= angle < from + turn
        return angle <= to + 1.0 || angle >= from + Turn - 1.0;
    };
    Edge edges[4];
    WorkAreaEdges(a, b, edges);
    for (const Edge& e : edges) {
        const double ox = e.px - cx;
        const double oy = e.py - cy;
        double t[2];
        bool any = false;
        const int n = UnitRoots(e.dx * e.dx + e.dy * e.dy, 2.0 * (ox * e.dx + oy * e.dy),
                                ox * ox + oy * oy - R * R, t, any);
        for (int k = 0; k < n; ++k) {
            if (onArc(e.px + t[k] * e.dx, e.py + t[k] * e.dy)) {
                return true;
            }
        }
    }
    return false;
}

// Likewise a parabola, in its own frame: y = p(x) through its three points for x between its
// ends. An edge taken into that frame crosses it where p of the edge's x equals the edge's y.
bool ParabolaMeetsWorkArea(const ObjectRecord& r, double a, double b) {
    const bool rotated = r.objtype == ObjRotatedSpline;
    const ParabolaFrame frame = rotated ? FrameOf(r) : ParabolaFrame{};
    // p(x1 + s) = c2 s^2 + c1 s + y1, from the divided differences of the three points.
    const double x1 = r.x1, y1 = r.y1, xm = r.x3, ym = r.y3, x2 = r.x2, y2 = r.y2;
    const double d1 = (ym - y1) / (xm - x1);
    const double c2 = ((y2 - ym) / (x2 - xm) - d1) / (x2 - x1);
    const double c1 = d1 - c2 * (xm - x1);
    if (!std::isfinite(c1) || !std::isfinite(c2)) {
        return false; // two of the points share their x: no parabola to follow
    }
    const double slo = std::min(0.0, x2 - x1) - 1e-6;
    const double shi = std::max(0.0, x2 - x1) + 1e-6;
    Edge edges[4];
    WorkAreaEdges(a, b, edges);
    for (const Edge& e : edges) {
        double u0, v0, u1, v1;
        frame.ToOwn(e.px, e.py, u0, v0);
        frame.ToOwn(e.px + e.dx, e.py + e.dy, u1, v1);
        const double s0 = u0 - x1;
        const double ds = u1 - u0;
        const double dv = v1 - v0;
        double t[2];
        bool any = false;
        const int n = UnitRoots(c2 * ds * ds, 2.0 * c2 * s0 * ds + c1 * ds - dv,
                                c2 * s0 * s0 + c1 * s0 + y1 - v0, t, any);
        if (any) {
            if (std::max(s0, s0 + ds) >= slo && std::min(s0, s0 + ds) <= shi) {
                return true;
            }
            continue;
        }
        for (int k = 0; k < n; ++k) {
            const double sk = s0 + t[k] * ds;
            if (sk >= slo && sk <= shi) {
                return true;
            }
        }
    }
    return false;
}

bool MeetsWorkArea(const ObjectRecord& r, int64_t a, int64_t b) {
    switch (r.objtype) {
    case ObjLine:
        return LineMeetsWorkArea(r.x1, r.y1, r.x2, r.y2, double(a), double(b));
    case ObjCircle:
        return ArcMeetsWorkArea(r, double(a), double(b));
    case ObjSpline:
    case ObjRotatedSpline:
        return ParabolaMeetsWorkArea(r, double(a), double(b));
    default:
        return false;
    }
}

void EraseFromCanvas(const ObjectRecord& r) {
    switch (r.objtype) {
    case ObjPoint:
        drawobject.Point(r);
        break;
    case ObjLine:
        drawobject.Line(r);
        break;
    case ObjCircle:
        drawobject.Circle(r);
        break;
    case ObjSpline:
    case ObjRotatedSpline:
        drawobject.Spline(r);
        break;
    default:
        break;
    }
}

} // namespace

bool ComputeClass::integritycheck() {
    TraceScope trace("ComputeClass::integritycheck");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr ||
        !RoutingRulesBroken({ObjectArray, form->objnum, RoutObjectArray, form->tracecnt,
                             RoutedFlagArray, RoutIndexArray, ObjectCapacity})) {
        return false;
    }
    Beep();
    Beep();
    Beep();
    DiscardRouting(*form);
    FullRepaint(*form);
    return true;
}

void ComputeClass::objectoutcheck() {
    TraceScope trace("ComputeClass::objectoutcheck");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr) {
        return;
    }
    form->Canvas->Pen->Color = form->pencolorfunc(form, clBtnFace, true);
    // The work size in machine units, rounded as every typed or snapped coordinate is: cut
    // toward zero, a product a hair below a whole unit would put the far edges themselves
    // outside (38.1 cm gives 215999.99998 units, where a point on that edge is stored as 216000).
    const double mu = unitconv.pixtomach;
    const int64_t a =
        TruncClamped<int64_t>(std::round(WorkCm(form->workwidth) * form->pixelspercm * mu));
    const int64_t b =
        TruncClamped<int64_t>(std::round(WorkCm(form->workheight) * form->pixelspercm * mu));

    bool deleted = false;
    int32_t i = 0;
    while (i < std::min(form->objnum, ObjectCapacity)) {
        const ObjectRecord object = ObjectArray[i];
        // The end rule alone would also take an object that crosses the area, both its ends
        // beyond it, such as a line corner to corner or a circle over the right edge.
        if (!OutsideWorkArea(object, a, b) || MeetsWorkArea(object, a, b)) {
            ++i;
            continue;
        }
        EraseFromCanvas(object);
        // The objects before i are untouched by the deletion, so the scan goes on at i. A routed
        // object whose rout index names no rout object cannot be deleted in step with its rout
        // object; it stays (the integrity check discards such routing) and the scan moves past.
        if (DeleteDrawingObject(i)) {
            deleted = true;
        } else {
            ++i;
        }
    }
    if (deleted) {
        Beep();
        Beep();
        Beep();
        Application->MessageBox(miveltaattribute.UiTextTable[OutsideMessageSlot],
                                miveltaattribute.UiTextTable[OutsideMessageSlot + 1], MB_OK);
        refocusmain = true;
    }
    drawobject.Undo();
}

void ComputeClass::worksize() {
    TraceScope trace("ComputeClass::worksize");
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr) {
        return;
    }
    form->workwidth = form->inputvalue2;
    form->workheight = form->inputvalue3;
    UpdateWorkPixels();
    FullRepaint(*form);
}

void UpdateWorkPixels() {
    TForm_Mivelta* form = Form_Mivelta;
    if (form == nullptr) {
        return;
    }
    const double zoom = form->zoom;
    form->workpixels.x = TruncClamped<int32_t>(WorkCm(form->workwidth) * form->pixelspercm * zoom);
    form->workpixels.y = TruncClamped<int32_t>(WorkCm(form->workheight) * form->pixelspercm * zoom);
}

void DrawObjectClass::NotInDrawingMode() {
    TraceScope trace("DrawObjectClass::NotInDrawingMode");
    if (Form_Mivelta != nullptr) {
        Form_Mivelta->oriset = false;
        Form_Mivelta->winoriset = false;
    }
}

// The message a caller shows when the integrity check corrected the document.
void ShowIntegrityCorrected() {
    Application->MessageBox(miveltaattribute.UiTextTable[IntegrityMessageSlot],
                            miveltaattribute.UiTextTable[IntegrityMessageSlot + 1], MB_OK);
    refocusmain = true;
}
