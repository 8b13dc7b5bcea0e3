// The shortcuts of the curve drawers change no pixel: for arcs no step for a point that stays on
// its pixel, no walk for a circle that cannot reach the visible canvas and whole degrees from a
// table; for parabolas no walk when their points cannot reach it. Arcs and parabolas (plain and
// rotated) of every size, thin and tool-wide, on, across and off every edge of the canvas at
// several zooms, against the walks drawn step by step without a shortcut.
#include "tests/render/canvasfixture.h"

#include "render/drawhelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using rendertest::arcAbout;
using rendertest::CanvasTest;

// The walk as the drawer is specified: a chord per degree, drawn when its end is visible.
void referenceArc(TCanvas* canvas, const ObjectRecord& o, const TForm_Mivelta& f) {
    const double cx = (o.x3 * unitconv.machtopix - f.originx) * f.zoom;
    const double cy = (o.y3 * unitconv.machtopix - f.originy) * f.zoom;
    const double r = o.radius * unitconv.machtopix * f.zoom;
    const double s = o.angle1 / 3600.0;
    const double e = o.angle2 / 3600.0;
    const int64_t right = int64_t(f.ScrollBar2->Left) - 1;
    const int64_t bottom = int64_t(f.StaticText2->Top) - 1;
    auto at = [&](double d, int64_t& x, int64_t& y) {
        x = int64_t(RoundHalfAway(cx + r * std::cos(d * Pi / 180.0))) - f.scrollx;
        y = int64_t(RoundHalfAway(cy + r * std::sin(d * Pi / 180.0))) - f.scrolly;
    };
    auto visible = [&](int64_t x, int64_t y) {
        return x >= -1 && x <= right - 1 && y <= bottom - 1;
    };
    int64_t x, y;
    at(s, x, y);
    canvas->MoveTo(int(x), int(y));
    for (int64_t k = 1; s + double(k) < e; ++k) {
        at(s + double(k), x, y);
        if (visible(x, y)) {
            canvas->LineTo(int(x), int(y));
        }
        canvas->MoveTo(int(x), int(y));
    }
    at(e, x, y);
    if (visible(x, y)) {
        canvas->LineTo(int(x), int(y));
        canvas->Pixels[int(x)][int(y)] = canvas->Pen->Color;
    }
}

// The parabola's walk, one step per pixel of x within the view, every step drawn whose end is
// visible: as the drawer is specified (the three points solved in zoomed canvas pixels).
void referenceParabola(TCanvas* canvas, const ObjectRecord& o, const TForm_Mivelta& f) {
    const CanvasView view = CurrentView();
    const VisibleArea area = MainVisibleArea();
    const double width = double(f.ClientWidth) - f.ScrollBar2->Width;
    const double height = double(f.ClientHeight) - f.ScrollBar1->Height;
    const bool rotated = o.objtype == ObjRotatedSpline;
    const double z = view.zoom;
    const double m = unitconv.machtopix;
    double x1, y1, xm, ym, x2, y2;
    int64_t tx = 0, ty = 0;
    double cosr = 1.0, sinr = 0.0;
    if (rotated) {
        x1 = o.x1 * m * z, y1 = o.y1 * m * z, xm = o.x3 * m * z, ym = o.y3 * m * z;
        x2 = o.x2 * m * z, y2 = o.y2 * m * z;
        tx = RoundHalfAway((o.angle1 * m - view.originx) * z);
        ty = RoundHalfAway((o.angle2 * m - view.originy) * z);
        cosr = std::cos(DegToRad(o.radius / 3600.0));
        sinr = std::sin(DegToRad(o.radius / 3600.0));
    } else {
        x1 = view.ZoomedX(o.x1 * m), y1 = view.ZoomedY(o.y1 * m);
        xm = view.ZoomedX(o.x3 * m), ym = view.ZoomedY(o.y3 * m);
        x2 = view.ZoomedX(o.x2 * m), y2 = view.ZoomedY(o.y2 * m);
    }
    const double d = xm * xm * x2 + (xm - x2) * x1 * x1 - (xm * xm - x2 * x2) * x1 - x2 * x2 * xm;
    const double cc = ((x1 - xm) * y2 + (xm - x2) * y1 - (x1 - x2) * ym) / d;
    const double cb =
        ((x1 * x1 - x2 * x2) * ym - (xm * xm - x2 * x2) * y1 - (x1 * x1 - xm * xm) * y2) / d;
    const double ca = ((x1 * x1 * xm - xm * xm * x1) * y2 + (xm * xm * x2 - x2 * x2 * xm) * y1 -
                       (x1 * x1 * x2 - x2 * x2 * x1) * ym) /
                      d;
    auto poly = [&](double x) { return ca + cb * x + cc * x * x; };
    double lo = view.scrollx, hi = view.scrollx + width;
    if (rotated) {
        const double sx = view.scrollx, sy = view.scrolly;
        const double corners[4][2] = {
            {sx, sy}, {sx + width, sy}, {sx, sy + height}, {sx + width, sy + height}};
        for (int k = 0; k < 4; ++k) {
            const double u = RoundHalfAway(cosr * (corners[k][0] - double(tx)) +
                                           sinr * (corners[k][1] - double(ty)));
            lo = k == 0 ? u : std::min(lo, u);
            hi = k == 0 ? u : std::max(hi, u);
        }
    }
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
    const int64_t ex1 = RoundHalfAway(x1);
    const int64_t ex2 = RoundHalfAway(x2);
    auto at = [&](int64_t x, int64_t& qx, int64_t& qy) {
        const int64_t y = RoundHalfAway(poly(double(x)));
        qx = rotated ? tx + RoundHalfAway(cosr * double(x) - sinr * double(y)) : x;
        qy = rotated ? ty + RoundHalfAway(sinr * double(x) + cosr * double(y)) : y;
        qx -= view.scrollx;
        qy -= view.scrolly;
    };
    int64_t qx, qy;
    at(ex1, qx, qy);
    canvas->MoveTo(int(qx), int(qy));
    const int64_t first = std::max(ex1 + 1, int64_t(std::ceil(lo)));
    const int64_t last = std::min(ex2 - 1, int64_t(std::floor(hi)));
    for (int64_t x = first; x <= last; ++x) {
        at(x, qx, qy);
        if (area.Contains(qx, qy)) {
            canvas->LineTo(ClampToInt(qx), ClampToInt(qy));
        }
        canvas->MoveTo(ClampToInt(qx), ClampToInt(qy));
    }
    at(ex2, qx, qy);
    if (area.Contains(qx, qy)) {
        canvas->LineTo(ClampToInt(qx), ClampToInt(qy));
        canvas->Pixels[ClampToInt(qx)][ClampToInt(qy)] = canvas->Pen->Color;
    }
}

class ArcStepsTest : public CanvasTest {};

TEST_F(ArcStepsTest, TheShortcutsOfArcsAndParabolasChangeNoPixel) {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> centre(-300, 1100);
    std::uniform_int_distribution<int> radius(0, 400);
    std::uniform_int_distribution<int> start(-1500 * 3600, 1500 * 3600);
    std::uniform_int_distribution<int> sweep(0, 360);
    struct View {
        double zoom;
        int32_t sx, sy;
    };
    for (const View& view :
         {View{1.0, 0, 0}, View{0.3, 0, 0}, View{2.5, 40, 25}, View{7.0, 3, 90}}) {
        for (int width : {1, 7}) {
            SCOPED_TRACE("zoom " + std::to_string(view.zoom) + ", pen " + std::to_string(width));
            setView(view.zoom, 0.0, 0.0, view.sx, view.sy);
            std::vector<ObjectRecord> arcs;
            for (int n = 0; n < 40; ++n) {
                ObjectRecord arc = arcAbout(centre(random), centre(random), radius(random), 0, 0);
                // Whole-degree starts most of the time, as the program stores them.
                arc.angle1 = n % 3 == 0 ? start(random) : start(random) / 3600 * 3600;
                arc.angle2 = arc.angle1 + sweep(random) * 3600 + (n % 5 == 0 ? 1234 : 0);
                arcs.push_back(arc);
            }
            // Parabolas through three points around a centre, some turned about their own origin.
            for (int n = 0; n < 40; ++n) {
                const int cx = centre(random);
                const int cy = centre(random);
                const int w = radius(random) + 1;
                const int h = radius(random) - 200;
                ObjectRecord p =
                    rendertest::parabolaThrough(cx - w, cy + h, cx, cy, cx + w, cy + h);
                if (n % 2 == 1) {
                    p.objtype = ObjRotatedSpline;
                    p.x1 -= cx, p.x3 -= cx, p.x2 -= cx;
                    p.y1 -= cy, p.y3 -= cy, p.y2 -= cy;
                    p.angle1 = cx;
                    p.angle2 = cy;
                    p.radius = start(random);
                }
                arcs.push_back(p);
            }
            // Each curve in a colour of its own, all on one canvas.
            auto drawAll = [&](bool reference) {
                clearCanvas();
                canvas()->Pen->Width = width;
                for (size_t k = 0; k < arcs.size(); ++k) {
                    canvas()->Pen->Color = TColor(0x00010203 * (k + 1));
                    const bool arc = arcs[k].objtype == ObjCircle;
                    if (reference) {
                        arc ? referenceArc(canvas(), arcs[k], f())
                            : referenceParabola(canvas(), arcs[k], f());
                    } else {
                        arc ? drawobject.Circle(arcs[k]) : drawobject.Spline(arcs[k]);
                    }
                }
                return snapshot();
            };
            drawatnewview = 1;
            const std::vector<TColor> fast = drawAll(false);
            EXPECT_TRUE(drawAll(true) == fast);
        }
    }
}

} // namespace
