// The single-object drawers: point, line, circle or arc and parabola on the main canvas (erase
// pass at the previous view, draw pass at the current view, visible part only) and their printer
// twins (one pass, nothing tested).
#include "render/drawobject.h"

#include <algorithm>
#include <cmath>

#include "app/Mivelta1.h"
#include "model/unitconv.h"
#include "render/drawhelpers.h"
#include "vcl/graphics.h"
#include "vcl/printers.h"

namespace {

struct WidePoint {
    int64_t x = 0;
    int64_t y = 0;
};

// The erase pass in the background colour at the previous view, then the draw pass in the
// caller's colour at the current view. `draw` paints the object at the view it is given.
template <class DrawAtView> void TwoPasses(TCanvas* canvas, TColor saved, DrawAtView draw) {
    if (eraseatoldview && ScrollChanged()) {
        canvas->Pen->Color = BackgroundColour();
        draw(PreviousView());
        canvas->Pen->Color = saved;
    }
    if (drawatnewview) {
        draw(CurrentView());
    }
}

// ---- points

void PointAt(TCanvas* canvas, const CanvasView& view, double px, double py,
             const VisibleArea* area) {
    const WidePoint c{view.X(px), view.Y(py)};
    if (area != nullptr && !area->Contains(c.x, c.y)) {
        return;
    }
    TPen* pen = canvas->Pen;
    const TForm_Mivelta* f = Form_Mivelta;
    if (pen->Width >= f->routpenwidth && f->showroutelements) {
        const int64_t r = RoundHalfAway(pen->Width * 0.5);
        const int keptwidth = pen->Width;
        const TColor keptbrush = canvas->Brush->Color;
        pen->Width = 1;
        canvas->Brush->Color = pen->Color;
        canvas->Ellipse(ClampToInt(c.x - r), ClampToInt(c.y - r), ClampToInt(c.x + r),
                        ClampToInt(c.y + r));
        pen->Width = keptwidth;
        if (area == nullptr) { // the printer keeps its brush; the screen leaves it as set
            canvas->Brush->Color = keptbrush;
        }
        return;
    }
    if (area != nullptr) {
        const TColor colour = pen->Color;
        SetPixelWide(canvas, c.x, c.y, colour);
        SetPixelWide(canvas, c.x - 1, c.y - 1, colour);
        SetPixelWide(canvas, c.x + 1, c.y + 1, colour);
        SetPixelWide(canvas, c.x + 1, c.y - 1, colour);
        SetPixelWide(canvas, c.x - 1, c.y + 1, colour);
        return;
    }
    // On paper an 11-pixel cross of two strokes, each with its end pixel.
    MoveToWide(canvas, c.x - 5, c.y - 5);
    LineToWide(canvas, c.x + 5, c.y + 5);
    SetPixelWide(canvas, c.x + 5, c.y + 5, pen->Color);
    MoveToWide(canvas, c.x - 5, c.y + 5);
    LineToWide(canvas, c.x + 5, c.y - 5);
    SetPixelWide(canvas, c.x + 5, c.y - 5, pen->Color);
}

// ---- lines

// Clips the line a-b (rounded canvas pixels; fa-fb the same ends unrounded) at the left edge
// x = -1, the bottom edge y = bottom - 1 and the right edge x = right - 1, never at the top.
// False when nothing of it is left to draw.
bool ClipLine(WidePoint& a, WidePoint& b, double fax, double fay, double fbx, double fby,
              const VisibleArea& area) {
    const double dx = fbx - fax;
    const double dy = fby - fay;
    const bool vertical = std::fabs(dx) < 1e-6;
    const bool horizontal = std::fabs(dy) < 1e-6;
    const double slope = std::tan(DegToRad(LineDirectionDegrees(fax, fay, fbx, fby)));
    const int64_t left = -1;
    const int64_t bottom = area.bottom - 1;
    const int64_t right = area.right - 1;

    // An end moved onto a vertical edge: the line's y there (a horizontal line keeps its y;
    // a vertical one has no y of its own at another x, so it keeps its y too).
    auto ontoX = [&](WidePoint& p, int64_t x) {
        if (!horizontal && !vertical) {
            p.y = RoundHalfAway(fay + slope * (double(x) - fax));
        }
        p.x = x;
    };
    // An end moved onto the bottom edge: the line's x there (a vertical line keeps its x).
    auto ontoY = [&](WidePoint& p, int64_t y) {
        if (!vertical && !horizontal) {
            p.x = RoundHalfAway(fax + (double(y) - fay) / slope);
        }
        p.y = y;
    };

    if (a.x < 0 && b.x >= 0) {
        ontoX(a, left);
    }
    if (b.y > bottom && a.y < area.bottom) {
        ontoY(b, bottom);
    }
    if (b.x > right && a.x < area.right) {
        ontoX(b, right);
    }
    if (b.x < 0 && a.x >= 0) {
        ontoX(b, left);
    }
    if (a.y > bottom && b.y < area.bottom) {
        ontoY(a, bottom);
    }
    if (a.x > right && b.x < area.right) {
        ontoX(a, right);
    }
    if ((a.x < left && b.x < left) || (a.y > bottom && b.y > bottom) ||
        (a.x > right && b.x > right)) {
        return false;
    }
    return true;
}

void LineAt(TCanvas* canvas, const CanvasView& view, const PixelCoords& p,
            const VisibleArea* area) {
    WidePoint a{view.X(p.x1), view.Y(p.y1)};
    WidePoint b{view.X(p.x2), view.Y(p.y2)};
    if (area != nullptr) {
        const double fax = view.ZoomedX(p.x1) - view.scrollx;
        const double fay = view.ZoomedY(p.y1) - view.scrolly;
        const double fbx = view.ZoomedX(p.x2) - view.scrollx;
        const double fby = view.ZoomedY(p.y2) - view.scrolly;
        if (!ClipLine(a, b, fax, fay, fbx, fby, *area)) {
            return;
        }
    }
    MoveToWide(canvas, a.x, a.y);
    LineToWide(canvas, b.x, b.y);
    SetPixelWide(canvas, b.x, b.y, canvas->Pen->Color);
}

// ---- circles and arcs

// The sines and cosines of the whole degrees, as DegToRad and the library give them: an arc
// steps by whole degrees from its start, which is nearly always whole, so the table serves
// almost every point of every arc, bit for bit the value computed at the point.
constexpr int TrigTableFirst = -1080;
constexpr int TrigTableLast = 1080;

struct WholeDegrees {
    double cosine[TrigTableLast - TrigTableFirst + 1];
    double sine[TrigTableLast - TrigTableFirst + 1];
    WholeDegrees() {
        for (int d = TrigTableFirst; d <= TrigTableLast; ++d) {
            cosine[d - TrigTableFirst] = std::cos(DegToRad(double(d)));
            sine[d - TrigTableFirst] = std::sin(DegToRad(double(d)));
        }
    }
};

const WholeDegrees& WholeDegreeTable() {
    static const WholeDegrees table;
    return table;
}

// No stroke of an object whose drawn points all lie in the box [x0, x1] x [y0, y1] (canvas
// pixels, scrolled) can reach the visible canvas: every point is left of it, right of it or
// below it, where no step is drawn, or so far above it that even a pen of `width` paints
// nothing on the canvas.
bool BoxOutOfSight(double x0, double y0, double x1, double y1, int width, const VisibleArea& area) {
    return x1 < -1.0 || x0 > area.right - 1.0 || y0 > area.bottom - 1.0 ||
           y1 + std::max(width, 1) < 0.0;
}

void CircleAt(TCanvas* canvas, const CanvasView& view, const PixelCoords& p,
              const VisibleArea* area) {
    const double cx = view.ZoomedX(p.x3);
    const double cy = view.ZoomedY(p.y3);
    const double r = p.radius * view.zoom;
    const double s = p.angle1 / 3600.0;
    const double e = p.angle2 / 3600.0;
    // Every point lies within a pixel of the circle's box.
    const double reach = std::fabs(r) + 2.0;
    if (area != nullptr && BoxOutOfSight(cx - reach - view.scrollx, cy - reach - view.scrolly,
                                         cx + reach - view.scrollx, cy + reach - view.scrolly,
                                         canvas->Pen->Width, *area)) {
        return;
    }
    auto point = [&](double c, double sn) {
        return WidePoint{int64_t(RoundHalfAway(cx + r * c)) - view.scrollx,
                         int64_t(RoundHalfAway(cy + r * sn)) - view.scrolly};
    };
    auto at = [&](double degrees) {
        const double rad = DegToRad(degrees);
        return point(std::cos(rad), std::sin(rad));
    };
    auto visible = [&](const WidePoint& q) { return area == nullptr || area->Contains(q.x, q.y); };
    const WidePoint start = at(s);
    const WidePoint end = at(e);
    MoveToWide(canvas, start.x, start.y);
    WidePoint last = start;
    auto step = [&](const WidePoint& q) {
        // A step that stays on its pixel strokes nothing (no line paints its end pixel).
        if (q.x == last.x && q.y == last.y) {
            return;
        }
        if (visible(q)) {
            LineToWide(canvas, q.x, q.y);
        }
        MoveToWide(canvas, q.x, q.y);
        last = q;
    };
    const WholeDegrees& table = WholeDegreeTable();
    const bool whole = s == std::floor(s) && s >= TrigTableFirst && e <= TrigTableLast + 1;
    int64_t k = 1;
    if (whole) {
        const int first = int(s) - TrigTableFirst;
        for (; s + double(k) < e; ++k) {
            step(point(table.cosine[first + k], table.sine[first + k]));
        }
    }
    for (; s + double(k) < e; ++k) {
        step(at(s + double(k)));
    }
    if (visible(end)) {
        LineToWide(canvas, end.x, end.y);
        SetPixelWide(canvas, end.x, end.y, canvas->Pen->Color);
    }
}

// ---- parabolas

// y = ca + cb u + cc u² with u = x - shift: a turned parabola is solved about its middle point,
// which keeps the digits of its curve when its frame starts far from its points.
struct Parabola {
    double ca = 0.0;
    double cb = 0.0;
    double cc = 0.0;
    double shift = 0.0;
    double operator()(double x) const {
        const double u = x - shift;
        return ca + cb * u + cc * u * u;
    }
};

// The points a parabola's walk draws lie at whole x from ex1 to ex2 on the curve, rounded, in
// its own frame (turned by the angle of cosr and sinr and moved by (tx, ty)) for a rotated one:
// when their box is out of sight nothing would be drawn.
bool SplineOutOfSight(const Parabola& poly, int64_t ex1, int64_t ex2, bool rotated, double cosr,
                      double sinr, int64_t tx, int64_t ty, const CanvasView& view, int width,
                      const VisibleArea& area) {
    const double xa = double(std::min(ex1, ex2));
    const double xb = double(std::max(ex1, ex2));
    double ya = std::min(poly(xa), poly(xb));
    double yb = std::max(poly(xa), poly(xb));
    if (poly.cc != 0.0) {
        const double vertex = poly.shift - poly.cb / (2.0 * poly.cc);
        if (vertex > xa && vertex < xb) {
            ya = std::min(ya, poly(vertex));
            yb = std::max(yb, poly(vertex));
        }
    }
    ya -= 1.0; // rounding
    yb += 1.0;
    if (!rotated) {
        return BoxOutOfSight(xa - view.scrollx, ya - view.scrolly, xb - view.scrollx,
                             yb - view.scrolly, width, area);
    }
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    const double corners[4][2] = {{xa, ya}, {xb, ya}, {xa, yb}, {xb, yb}};
    for (int k = 0; k < 4; ++k) {
        const double x = cosr * corners[k][0] - sinr * corners[k][1];
        const double y = sinr * corners[k][0] + cosr * corners[k][1];
        x0 = k == 0 ? x : std::min(x0, x);
        x1 = k == 0 ? x : std::max(x1, x);
        y0 = k == 0 ? y : std::min(y0, y);
        y1 = k == 0 ? y : std::max(y1, y);
    }
    const double dx = double(tx) - view.scrollx;
    const double dy = double(ty) - view.scrolly;
    return BoxOutOfSight(x0 - 1.0 + dx, y0 - 1.0 + dy, x1 + 1.0 + dx, y1 + 1.0 + dy, width, area);
}

// The parabola y = A + B x + C x² through three points, solved in zoomed canvas pixels and
// stepped one pixel of x at a time over the part of its x range in view. `width` and `height`
// are the drawable size (window less scroll bars, or the page).
void SplineAt(TCanvas* canvas, const CanvasView& view, const ObjectRecord& object,
              const PixelCoords& p, double width, double height, const VisibleArea* area) {
    const bool rotated = object.objtype == ObjRotatedSpline;
    const double z = view.zoom;
    double x1, y1, xm, ym, x2, y2;
    int64_t tx = 0, ty = 0;
    double cosr = 1.0, sinr = 0.0;
    if (rotated) {
        x1 = p.x1 * z, y1 = p.y1 * z;
        xm = p.x3 * z, ym = p.y3 * z;
        x2 = p.x2 * z, y2 = p.y2 * z;
        tx = RoundWide((object.angle1 * unitconv.machtopix - view.originx) * z);
        ty = RoundWide((object.angle2 * unitconv.machtopix - view.originy) * z);
        const double theta = DegToRad(object.radius / 3600.0);
        cosr = std::cos(theta);
        sinr = std::sin(theta);
    } else {
        x1 = view.ZoomedX(p.x1), y1 = view.ZoomedY(p.y1);
        xm = view.ZoomedX(p.x3), ym = view.ZoomedY(p.y3);
        x2 = view.ZoomedX(p.x2), y2 = view.ZoomedY(p.y2);
    }

    // A turned parabola's frame starts at its vertex, which lies far from its points when the
    // curve is nearly straight: solved there, the curve would drown in the digits of the distance.
    Parabola poly;
    poly.shift = rotated ? double(RoundWide(xm)) : 0.0;
    {
        const double u1 = x1 - poly.shift, um = xm - poly.shift, u2 = x2 - poly.shift;
        const double d =
            um * um * u2 + (um - u2) * u1 * u1 - (um * um - u2 * u2) * u1 - u2 * u2 * um;
        poly.cc = ((u1 - um) * y2 + (um - u2) * y1 - (u1 - u2) * ym) / d;
        poly.cb =
            ((u1 * u1 - u2 * u2) * ym - (um * um - u2 * u2) * y1 - (u1 * u1 - um * um) * y2) / d;
        poly.ca = ((u1 * u1 * um - um * um * u1) * y2 + (um * um * u2 - u2 * u2 * um) * y1 -
                   (u1 * u1 * u2 - u2 * u2 * u1) * ym) /
                  d;
    }
    if (!std::isfinite(poly.ca) || !std::isfinite(poly.cb) || !std::isfinite(poly.cc)) {
        return; // two of the points share their x: no y(x) passes through all three
    }

    // The x range in view, in the parabola's own frame for a rotated one.
    double lo, hi;
    const double sx = view.scrollx, sy = view.scrolly;
    if (rotated) {
        const double corners[4][2] = {
            {sx, sy}, {sx + width, sy}, {sx, sy + height}, {sx + width, sy + height}};
        lo = hi = 0.0;
        for (int k = 0; k < 4; ++k) {
            const double u = double(RoundWide(cosr * (corners[k][0] - double(tx)) +
                                              sinr * (corners[k][1] - double(ty))));
            lo = k == 0 ? u : std::min(lo, u);
            hi = k == 0 ? u : std::max(hi, u);
        }
    } else {
        lo = sx;
        hi = sx + width;
    }

    if (area != nullptr) {
        if (x1 < lo && lo < x2) {
            x1 = lo;
        } else if (x1 < lo && x2 < lo) {
            x1 = x2;
        }
        if (x1 < hi && hi < x2) {
            x2 = hi;
        } else if (x1 > hi && x2 > hi) {
            x2 = x1;
        }
    } else {
        // Wholly beside the page: clamped to it, the walk would stroke the curve's extension
        // along the edge.
        if (std::max(x1, x2) < lo || std::min(x1, x2) > hi) {
            return;
        }
        x1 = std::max(x1, lo);
        x2 = std::min(x2, hi);
    }

    const int64_t ex1 = RoundWide(x1);
    const int64_t ex2 = RoundWide(x2);
    auto map = [&](int64_t x, int64_t y) {
        if (!rotated) {
            return WidePoint{x - view.scrollx, y - view.scrolly};
        }
        const double fx = double(x), fy = double(y);
        return WidePoint{tx + RoundWide(cosr * fx - sinr * fy) - view.scrollx,
                         ty + RoundWide(sinr * fx + cosr * fy) - view.scrolly};
    };
    auto visible = [&](const WidePoint& q) { return area == nullptr || area->Contains(q.x, q.y); };
    if (area != nullptr && SplineOutOfSight(poly, ex1, ex2, rotated, cosr, sinr, tx, ty, view,
                                            canvas->Pen->Width, *area)) {
        return;
    }

    const WidePoint start = map(ex1, RoundWide(poly(double(ex1))));
    const WidePoint end = map(ex2, RoundWide(poly(double(ex2))));
    MoveToWide(canvas, start.x, start.y);
    // Only the steps within the x range in view, which keeps the walk as long as the window.
    const int64_t first = std::max(ex1 + 1, int64_t(std::ceil(lo)));
    const int64_t last = std::min(ex2 - 1, int64_t(std::floor(hi)));
    for (int64_t x = first; x <= last; ++x) {
        const WidePoint q = map(x, RoundWide(poly(double(x))));
        if (visible(q)) {
            LineToWide(canvas, q.x, q.y);
        }
        MoveToWide(canvas, q.x, q.y);
    }
    if (visible(end)) {
        LineToWide(canvas, end.x, end.y);
        SetPixelWide(canvas, end.x, end.y, canvas->Pen->Color);
    }
}

PixelCoords ToPixels(const ObjectRecord& object) {
    unitconv.MachineToPixelDouble(object);
    return pixcoords;
}

} // namespace

// ---- screen

void DrawObjectClass::Point(ObjectRecord object) {
    TCanvas* canvas = MainCanvas();
    const PixelCoords p = ToPixels(object);
    const VisibleArea area = MainVisibleArea();
    const TColor saved = canvas->Pen->Color;
    TwoPasses(canvas, saved,
              [&](const CanvasView& view) { PointAt(canvas, view, p.x1, p.y1, &area); });
}

void DrawObjectClass::Line(ObjectRecord object) {
    TCanvas* canvas = MainCanvas();
    const PixelCoords p = ToPixels(object);
    const VisibleArea area = MainVisibleArea();
    Form_Mivelta->savedpencolor = canvas->Pen->Color;
    TwoPasses(canvas, Form_Mivelta->savedpencolor,
              [&](const CanvasView& view) { LineAt(canvas, view, p, &area); });
}

void DrawObjectClass::Circle(ObjectRecord object) {
    TCanvas* canvas = MainCanvas();
    const PixelCoords p = ToPixels(object);
    const VisibleArea area = MainVisibleArea();
    Form_Mivelta->savedpencolor = canvas->Pen->Color;
    TwoPasses(canvas, Form_Mivelta->savedpencolor,
              [&](const CanvasView& view) { CircleAt(canvas, view, p, &area); });
}

void DrawObjectClass::Spline(ObjectRecord object) {
    TCanvas* canvas = MainCanvas();
    const PixelCoords p = ToPixels(object);
    const VisibleArea area = MainVisibleArea();
    const TForm_Mivelta* f = Form_Mivelta;
    const double width = double(f->ClientWidth) - f->ScrollBar2->Width;
    const double height = double(f->ClientHeight) - f->ScrollBar1->Height;
    Form_Mivelta->savedpencolor = canvas->Pen->Color;
    TwoPasses(canvas, Form_Mivelta->savedpencolor, [&](const CanvasView& view) {
        SplineAt(canvas, view, object, p, width, height, &area);
    });
}

// ---- printer

void DrawObjectClass::PointToPrinter(ObjectRecord object) {
    const PixelCoords p = ToPixels(object);
    PointAt(PrinterCanvas(), CurrentView(), p.x1, p.y1, nullptr);
}

void DrawObjectClass::LineToPrinter(ObjectRecord object) {
    LineAt(PrinterCanvas(), CurrentView(), ToPixels(object), nullptr);
}

void DrawObjectClass::CircleToPrinter(ObjectRecord object) {
    CircleAt(PrinterCanvas(), CurrentView(), ToPixels(object), nullptr);
}

void DrawObjectClass::SplineToPrinter(ObjectRecord object) {
    const TPrinter* printer = Printer();
    SplineAt(PrinterCanvas(), CurrentView(), object, ToPixels(object), printer->PageWidth,
             printer->PageHeight, nullptr);
}
