// The rout-direction arrows: an arrowhead at the end of every routed object pointing the way the
// tool cuts, a dash-dot-dot line with an arrowhead for every rapid move between rout objects,
// and the dash from the work-area origin to the first cut; on the screen and on the printer.
#include "render/drawobject.h"

#include <algorithm>
#include <cmath>

#include "app/Mivelta1.h"
#include "model/intersect.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawhelpers.h"
#include "vcl/graphics.h"

namespace {

struct MachPoint {
    double x = 0.0; // machine units
    double y = 0.0;
};

// The user unit per machine unit: directions are judged in centimetres or inches.
double UserUnitFactor() {
    return unitconv.metric ? unitconv.cmperunit : unitconv.inchperunit;
}

double DirectionBetween(double ax, double ay, double bx, double by) {
    const double f = UserUnitFactor();
    return LineDirectionDegrees(ax * f, ay * f, bx * f, by * f);
}

// A point of a rotated parabola's own frame in the drawing's frame, machine units.
MachPoint FromOwnFrame(const ObjectRecord& r, double x, double y) {
    const double theta = DegToRad(r.radius / 3600.0);
    return MachPoint{std::cos(theta) * x - std::sin(theta) * y + r.angle1,
                     std::sin(theta) * x + std::cos(theta) * y + r.angle2};
}

// Start and end of a rout object for the rapid moves, machine units.
TPoint RoutStart(const ObjectRecord& r) {
    if (r.objtype == ObjRotatedSpline) {
        const MachPoint p = FromOwnFrame(r, r.x1, r.y1);
        return TPoint{RoundHalfAway(p.x), RoundHalfAway(p.y)};
    }
    return TPoint{r.x1, r.y1};
}

TPoint RoutEnd(const ObjectRecord& r) {
    if (r.objtype == ObjRotatedSpline) {
        const MachPoint p = FromOwnFrame(r, r.x2, r.y2);
        return TPoint{RoundHalfAway(p.x), RoundHalfAway(p.y)};
    }
    return TPoint{r.x2, r.y2};
}

// Direction at the end of a parabola from its middle point to its end, with the tangent's
// slope at the end.
double ParabolaEndDirection(const ObjectRecord& r) {
    // The product first: a square coefficient that overflows when doubled must not turn the
    // slope at an end at x = 0 into no number.
    const double slope = 2.0 * (r.coefa * r.x2) + r.coefb;
    const double f = UserUnitFactor();
    return LineDirectionDegreesWithSlope(r.x3 * f, r.y3 * f, r.x2 * f, r.y2 * f, slope);
}

// The arrowhead of one routed drawing object: its angle and, for a rotated parabola, its tip.
// False for a kind that has no arrowhead (a point).
bool ObjectArrow(int32_t drawingtype, const ObjectRecord& r, double& angle, MachPoint& tip) {
    switch (drawingtype) {
    case ObjLine:
        angle = DirectionBetween(r.x1, r.y1, r.x2, r.y2);
        return true;
    case ObjCircle: {
        double e = r.angle1 <= r.angle2 ? r.angle2 / 3600.0 + 90.0 : r.angle2 / 3600.0 - 90.0;
        if (e > 360.0) {
            e -= 360.0;
        }
        if (e < -360.0) {
            e += 360.0;
        }
        angle = e;
        return true;
    }
    case ObjSpline:
        angle = ParabolaEndDirection(r);
        return true;
    case ObjRotatedSpline: {
        double a = ParabolaEndDirection(r) + r.radius / 3600.0;
        if (a > 360.0) {
            a -= 360.0;
        } else if (a < -360.0) {
            a += 360.0;
        }
        angle = a;
        tip = FromOwnFrame(r, r.x2, r.y2);
        return true;
    }
    default:
        return false;
    }
}

// One arrowhead at one view: tip t (unzoomed px) and two barbs of `length` pixels.
void ArrowAt(TCanvas* canvas, const CanvasView& view, double tx, double ty, double angle,
             double length) {
    const double x = view.ZoomedX(tx);
    const double y = view.ZoomedY(ty);
    const double a1 = DegToRad(angle - 157.5);
    const double a2 = DegToRad(angle + 157.5);
    const int64_t sx = view.scrollx;
    const int64_t sy = view.scrolly;
    const int64_t px = int64_t(RoundHalfAway(x)) - sx;
    const int64_t py = int64_t(RoundHalfAway(y)) - sy;
    const int64_t b1x = int64_t(RoundHalfAway(x + length * std::cos(a1))) - sx;
    const int64_t b1y = int64_t(RoundHalfAway(y + length * std::sin(a1))) - sy;
    const int64_t b2x = int64_t(RoundHalfAway(x + length * std::cos(a2))) - sx;
    const int64_t b2y = int64_t(RoundHalfAway(y + length * std::sin(a2))) - sy;
    const TColor colour = canvas->Pen->Color;
    MoveToWide(canvas, px, py);
    LineToWide(canvas, b1x, b1y);
    SetPixelWide(canvas, b1x, b1y, colour);
    MoveToWide(canvas, px, py);
    LineToWide(canvas, b2x, b2y);
    SetPixelWide(canvas, b2x, b2y, colour);
}

// Canvas pixels farther out than this are brought in along the dash: the canvas takes int
// coordinates and would clamp a far end's x and y apart, which turns the dash.
constexpr double DashReach = 1073741824.0; // 2^30

// Moves the ends of the segment a-b that lie beyond DashReach onto the box of that reach, along
// the segment; false when the segment misses the box.
bool BringDashIn(double& ax, double& ay, double& bx, double& by) {
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = bx - ax;
    const double dy = by - ay;
    if (!ClipSegmentToBox(ax, ay, dx, dy, -DashReach, -DashReach, DashReach, DashReach, t0, t1)) {
        return false;
    }
    const double nax = ax + t0 * dx, nay = ay + t0 * dy;
    const double nbx = ax + t1 * dx, nby = ay + t1 * dy;
    ax = nax, ay = nay, bx = nbx, by = nby;
    return true;
}

void DashAt(TCanvas* canvas, const CanvasView& view, double ax, double ay, double bx, double by) {
    int64_t x1 = RoundWide(view.ZoomedX(ax)) - view.scrollx;
    int64_t y1 = RoundWide(view.ZoomedY(ay)) - view.scrolly;
    int64_t x2 = RoundWide(view.ZoomedX(bx)) - view.scrollx;
    int64_t y2 = RoundWide(view.ZoomedY(by)) - view.scrolly;
    auto far = [](int64_t v) { return std::fabs(double(v)) > DashReach; };
    if (far(x1) || far(y1) || far(x2) || far(y2)) {
        double fx1 = double(x1), fy1 = double(y1), fx2 = double(x2), fy2 = double(y2);
        if (!BringDashIn(fx1, fy1, fx2, fy2)) {
            return; // nowhere near the canvas
        }
        x1 = RoundWide(fx1), y1 = RoundWide(fy1), x2 = RoundWide(fx2), y2 = RoundWide(fy2);
    }
    MoveToWide(canvas, x1, y1);
    LineToWide(canvas, x2, y2);
    SetPixelWide(canvas, x2, y2, canvas->Pen->Color);
}

// The tip of an arrowhead in unzoomed pixels.
MachPoint ArrowTip(const ObjectRecord& object, double px, double py) {
    unitconv.MachineToPixelDouble(object);
    if (object.objtype == ObjRotatedSpline) {
        return MachPoint{px * unitconv.machtopix, py * unitconv.machtopix};
    }
    return MachPoint{pixcoords.x2, pixcoords.y2};
}

// The walk over the rout sequence shared by the screen and the printer. `out` chooses colours
// (colour), sets the pen style (style) and draws (dash, arrow).
template <class Output> void WalkRoutSequence(Output& out) {
    const TForm_Mivelta* f = Form_Mivelta;
    const int32_t n = std::clamp(f->objnum, 0, ObjectCapacity);
    const int32_t routs = std::clamp(f->tracecnt, 0, ObjectCapacity);
    ObjectRecord rapid = EmptyObjectRecord;
    rapid.objtype = ObjRotatedSpline; // its arrowheads take the tip they are given
    for (int32_t i = 0; i < n; ++i) {
        if (!RoutedFlagArray[i]) {
            continue;
        }
        const int32_t k = RoutIndexArray[i];
        if (k < 0 || k >= routs) {
            continue;
        }
        const ObjectRecord& r = RoutObjectArray[k];
        double angle = 0.0;
        MachPoint tip;
        const bool head = ObjectArrow(ObjectArray[i].objtype, r, angle, tip);

        if (k == 0 && f->firstroutlocation == 3) {
            const TPoint s = RoutStart(RoutObjectArray[0]);
            out.style(psDashDotDot);
            out.colour(clGreen);
            out.dash(0, 0, s.x, s.y);
            out.style(psSolid);
        }
        if (k > 0) {
            const TPoint s = RoutStart(r);
            const TPoint e = RoutEnd(RoutObjectArray[k - 1]);
            if (s.x != e.x || s.y != e.y) {
                out.style(psDashDotDot);
                out.colour(clBlack);
                out.dash(e.x, e.y, s.x, s.y);
                out.style(psSolid);
                const double rapidangle = DirectionBetween(e.x, e.y, s.x, s.y);
                out.colour(clBlack);
                out.arrow(rapid, rapidangle, s.x, s.y);
            }
        }
        if (head) {
            out.colour(k == 0 ? clGreen : clBlack);
            out.arrow(r, angle, tip.x, tip.y);
        }
    }
}

struct ScreenOutput {
    DrawObjectClass* drawer;
    bool choosecolours;
    void colour(TColor c) {
        if (choosecolours) {
            MainCanvas()->Pen->Color = Form_Mivelta->pencolorfunc(Form_Mivelta, c, false);
        }
    }
    void style(TPenStyle s) { MainCanvas()->Pen->Style = s; }
    void dash(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { drawer->Dash(x1, y1, x2, y2); }
    void arrow(const ObjectRecord& r, double angle, double px, double py) {
        drawer->Arrow(r, angle, px, py);
    }
};

struct PrinterOutput {
    DrawObjectClass* drawer;
    void colour(TColor c) {
        static constexpr TColor printColours[5] = {clNone, clBlack, clRed, clGreen, clBlue};
        const int32_t choice = Form_Mivelta->printcolor;
        PrinterCanvas()->Pen->Color = choice >= 1 && choice <= 4 ? printColours[choice] : c;
    }
    void style(TPenStyle s) { PrinterCanvas()->Pen->Style = s; }
    void dash(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        drawer->DashToPrinter(x1, y1, x2, y2);
    }
    void arrow(const ObjectRecord& r, double angle, double px, double py) {
        drawer->ArrowToPrinter(r, angle, px, py);
    }
};

} // namespace

// ---- screen

void DrawObjectClass::DrawRoutingArrow(int32_t pass) {
    ScreenOutput out{this, pass == 1};
    WalkRoutSequence(out);
}

void DrawObjectClass::Arrow(ObjectRecord object, double angle, double px, double py) {
    const MachPoint t = ArrowTip(object, px, py);
    const double length = Form_Mivelta->arrowlength;
    TCanvas* canvas = MainCanvas();
    const TColor entry = canvas->Pen->Color;
    if (eraseatoldview && ScrollChanged()) {
        canvas->Pen->Color = BackgroundColour();
        ArrowAt(canvas, PreviousView(), t.x, t.y, angle, length);
        canvas->Pen->Color = entry;
    }
    if (drawatnewview) {
        ArrowAt(canvas, CurrentView(), t.x, t.y, angle, length);
        canvas->Pen->Color = entry;
    }
}

void DrawObjectClass::Dash(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const double m = unitconv.machtopix;
    TCanvas* canvas = MainCanvas();
    const TColor entry = canvas->Pen->Color;
    if (eraseatoldview && ScrollChanged()) {
        canvas->Pen->Color = BackgroundColour();
        DashAt(canvas, PreviousView(), x1 * m, y1 * m, x2 * m, y2 * m);
        canvas->Pen->Color = entry;
    }
    if (drawatnewview) {
        DashAt(canvas, CurrentView(), x1 * m, y1 * m, x2 * m, y2 * m);
        canvas->Pen->Color = entry;
    }
}

// ---- printer

void DrawObjectClass::DrawRoutingArrow() {
    PrinterOutput out{this};
    WalkRoutSequence(out);
}

void DrawObjectClass::ArrowToPrinter(ObjectRecord object, double angle, double px, double py) {
    const MachPoint t = ArrowTip(object, px, py);
    ArrowAt(PrinterCanvas(), CurrentView(), t.x, t.y, angle, 5.0 * Form_Mivelta->arrowlength);
}

void DrawObjectClass::DashToPrinter(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const double m = unitconv.machtopix;
    DashAt(PrinterCanvas(), CurrentView(), x1 * m, y1 * m, x2 * m, y2 * m);
}
