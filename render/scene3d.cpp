// The 3D preview's scene: the material block, a slot solid for every routed line, a cylinder for
// every routed full circle and drill point, and the test block, built in screen pixels at the
// main window's view, projected on the fixed plane x + y - z - 200 = 0 and painted as filled top
// faces. Every solid is made in a small local buffer and appended whole or not at all, so that
// the scene buffer and the colour list never overflow and a solid is never cut short.
#include "render/Rendering3d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/Mivelta1.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawhelpers.h"
#include "render/pens.h"
#include "settings/C_select.h"
#include "vcl/graphics.h"

namespace {

constexpr int64_t FullTurn = 1296000;   // 1/3600 degree
constexpr int64_t ThirtyDegrees = 108000;
constexpr int64_t SixtyDegrees = 216000;
// Room for the outline of any solid: a slot whose two caps span a whole turn each.
constexpr int SolidPointCapacity = 160;

// Machine units to scene pixels at the main window's view (no scroll: the window offset and the
// scroll are applied when the plane is drawn).
struct SceneView {
    double machtopix = 1.0;
    double zoom = 1.0;
    double originx = 0.0;
    double originy = 0.0;

    double x(double mx) const { return (mx * machtopix - originx) * zoom; }
    double y(double my) const { return (my * machtopix - originy) * zoom; }
    double length(double m) const { return m * machtopix * zoom; }
};

SceneView viewOf(const TForm_Mivelta& f) {
    return SceneView{unitconv.machtopix, f.zoom, f.originx, f.originy};
}

double rounded(double v) {
    return std::isfinite(v) ? double(RoundHalfAway(v)) : 0.0;
}

// One solid under construction: its outline (the top loop without its closing point) and the
// vertical edges, then written out in the scene layout.
struct Solid {
    RenderPoint outline[SolidPointCapacity];
    int count = 0;

    bool add(double x, double y) {
        if (count >= SolidPointCapacity) {
            return false;
        }
        outline[count++] = RenderPoint{rounded(x), rounded(y), 0.0};
        return true;
    }
};

double radians(int64_t angle) {
    return double(angle) / 3600.0 / 180.0 * Pi;
}

// The end of an angular span, a span beyond a turn being one turn.
int64_t spanEnd(int64_t a1, int64_t a2) {
    return a2 - a1 > FullTurn ? a1 + FullTurn : a2;
}

} // namespace

// ---- the plane

void TForm_3DRendering::defineprojplane() {
    TraceScope trace("TForm_3DRendering::defineprojplane");
    planea = 1.0;
    planeb = 1.0;
    planec = -1.0;
    planed = -200.0;
    planenormal[0] = 1.0;
    planenormal[1] = 1.0;
    planenormal[2] = -1.0;
}

// ---- the scene

namespace {

// Writes a solid into the scene: top loop (closed), bottom loop at `depth`, then a 3-point loop
// per vertical edge. `edges` lists the outline entries that get one (-1 for the closing point).
// Nothing is written unless the whole solid and its colour fit.
bool appendSolid(TForm_3DRendering& form, const Solid& solid, double depth, const int* edges,
                 int edgecount, TColor colour) {
    if (solid.count < 1 || form.renderpoints == nullptr ||
        form.objectcolourcount >= SceneObjectCapacity || !std::isfinite(depth)) {
        return false;
    }
    const int64_t needed = 2 * (int64_t(solid.count) + 1) + 3 * int64_t(edgecount);
    if (form.renderpointcount < 0 || int64_t(form.renderpointcount) + needed > RenderPointCapacity) {
        return false;
    }
    const double d = rounded(depth);
    int at = form.renderpointcount;
    auto put = [&](const RenderPoint& p, double z) {
        *form.renderpoints[at++] = RenderPoint{p.x, p.y, z};
    };
    form.RenderObjectStartArray[form.objectcolourcount] = at;
    form.renderobjecttoploop[form.objectcolourcount] = solid.count + 1;
    form.objectcolours[form.objectcolourcount++] = int(colour);
    for (double z : {0.0, d}) {
        for (int i = 0; i < solid.count; ++i) {
            put(solid.outline[i], z);
        }
        put(solid.outline[0], z);
    }
    for (int e = 0; e < edgecount; ++e) {
        const RenderPoint& p = solid.outline[edges[e] < 0 ? 0 : edges[e]];
        put(p, 0.0);
        put(p, d);
        put(p, 0.0);
    }
    form.renderpointcount = at;
    return true;
}

// A box of the given corners, edges at the four corners.
void appendBlock(TForm_3DRendering& form, double x0, double y0, double x1, double y1, double depth,
                 TColor colour) {
    Solid s;
    s.add(x0, y0);
    s.add(x1, y0);
    s.add(x1, y1);
    s.add(x0, y1);
    const int edges[] = {0, 1, 2, 3};
    appendSolid(form, s, depth, edges, 4, colour);
}

// The depth of a rout object in scene pixels; false when it is not a number.
bool sceneDepth(const TForm_Mivelta& f, double depth, double& out) {
    out = depth * f.pixelspercm * f.zoom;
    return std::isfinite(out);
}

// The tool radius in machine units; false for no tool, a tool below one unit or a diameter that
// is not a number or does not fit.
bool toolRadius(double diameter, int32_t& r) {
    const double v = diameter * 0.5 * unitconv.unitspercm;
    if (!std::isfinite(v) || v < 1.0 || v > double(INT32_MAX)) {
        return false;
    }
    r = int32_t(v);
    return true;
}

} // namespace

void TForm_3DRendering::makedrawobject3d() {
    TraceScope trace("TForm_3DRendering::makedrawobject3d");
    TForm_Mivelta* f = Form_Mivelta;
    renderpointcount = 0;
    objectcolourcount = 0;
    if (f == nullptr || renderpoints == nullptr) {
        return;
    }
    // The stored pixel count stops at the int range; a wider work area takes it from its size.
    const double W =
        rounded(WorkAreaPixels(f->workpixels.x, f->workwidth) - 1 - f->originx * f->zoom) -
        f->scrollx;
    const double H =
        rounded(WorkAreaPixels(f->workpixels.y, f->workheight) - 1 - f->originy * f->zoom) -
        f->scrolly;
    const double T = rounded(designattr.thickness * f->pixelspercm * f->zoom);
    appendBlock(*this, 0, 0, W, H, T, clBtnFace);

    ComputeDepthLevels();
    // Building the scene drops the main window's window selection.
    std::fill(WindowSelectionArray, WindowSelectionArray + ObjectCapacity, false);

    // The rout sequence in cutting order; every object taken counts toward the limit, whether
    // or not it makes a solid.
    const int32_t count = std::clamp(f->tracecnt, 0, ObjectCapacity);
    int taken = 0;
    for (int32_t i = 0; i < count && taken < SceneRoutObjectLimit; ++i) {
        const ObjectRecord& r = RoutObjectArray[i];
        if (r.objtype != ObjLine && r.objtype != ObjCircle && r.objtype != ObjPoint) {
            continue;
        }
        ++taken;
        int32_t tool = 0;
        if (!toolRadius(r.diameter, tool)) {
            continue;
        }
        if (r.objtype == ObjLine) {
            Line3D_case3(r, tool, clInfoBk);
        } else if (r.objtype == ObjCircle) {
            Circle3D_case4(r, tool, clInfoBk);
        } else {
            const int64_t x = r.x1, y = r.y1;
            if (x + tool > INT32_MAX) {
                continue;
            }
            ObjectRecord c = r;
            c.x1 = c.x2 = int32_t(x + tool);
            c.y1 = c.y2 = int32_t(y);
            c.x3 = int32_t(x);
            c.y3 = int32_t(y);
            c.radius = tool;
            c.angle1 = 0;
            c.angle2 = int32_t(FullTurn);
            c.objtype = ObjCircle;
            Circle3D_case6(c, clInfoBk);
        }
    }

    appendBlock(*this, 100, 100, 200, 200, T, clRed);
}

void TForm_3DRendering::Circle3D_case6(ObjectRecord circle, TColor colour) {
    TraceScope trace("TForm_3DRendering::Circle3D_case6");
    TForm_Mivelta* f = Form_Mivelta;
    double depth = 0.0;
    if (f == nullptr || circle.radius <= 0 || !sceneDepth(*f, circle.depth, depth)) {
        return;
    }
    const SceneView v = viewOf(*f);
    // A circle cut clockwise (its rout copy turned, the angles exchanged) is the same cylinder.
    const int64_t a1 = std::min<int64_t>(circle.angle1, circle.angle2);
    const int64_t a2 = spanEnd(a1, std::max<int64_t>(circle.angle1, circle.angle2));
    Solid s;
    int edges[8];
    int edgecount = 0;
    for (int64_t t = a1; t == a1 || t < a2; t += ThirtyDegrees) {
        const double mx = circle.x3 + double(circle.radius) * std::cos(radians(t));
        const double my = circle.y3 + double(circle.radius) * std::sin(radians(t));
        if ((t - a1) % SixtyDegrees == 0 && t - a1 < FullTurn && edgecount < 8) {
            edges[edgecount++] = s.count;
        }
        s.add(v.x(mx), v.y(my));
    }
    appendSolid(*this, s, depth, edges, edgecount, colour);
}

void TForm_3DRendering::Circle3D_case4(ObjectRecord circle, int32_t toolradius, TColor colour) {
    TraceScope trace("TForm_3DRendering::Circle3D_case4");
    // Only a full circle makes a cylinder, its outer edge where the tool cuts.
    if (circle.x1 != circle.x2 || circle.y1 != circle.y2) {
        return;
    }
    const int64_t grown = int64_t(circle.radius) + toolradius;
    if (grown > INT32_MAX) {
        return;
    }
    circle.radius = int32_t(grown);
    Circle3D_case6(circle, colour);
}

ObjectRecord TForm_3DRendering::ArcContUsing3Points(double x1, double y1, double x2, double y2,
                                                    double x3, double y3, bool machine) {
    TraceScope trace("TForm_3DRendering::ArcContUsing3Points");
    ObjectRecord arc = EmptyObjectRecord;
    const int32_t tolerance = Form_Mivelta != nullptr ? Form_Mivelta->arcpointtolerance : 10;
    if (!ArcThroughThreePoints(x1, y1, x2, y2, x3, y3, machine, tolerance, arc)) {
        arc.objtype = ObjEmpty;
    }
    return arc;
}

void TForm_3DRendering::Line3D_case3(ObjectRecord line, int32_t toolradius, TColor colour) {
    TraceScope trace("TForm_3DRendering::Line3D_case3");
    TForm_Mivelta* f = Form_Mivelta;
    double depth = 0.0;
    if (f == nullptr || toolradius <= 0 || !sceneDepth(*f, line.depth, depth)) {
        return;
    }
    const double p1x = line.x1, p1y = line.y1, p2x = line.x2, p2y = line.y2;
    const double length = std::hypot(p2x - p1x, p2y - p1y);
    if (!(length > 0.0)) {
        return;
    }
    // The unit vector from each end toward the other, the tool radius long.
    const double r = toolradius;
    const double ux = (p2x - p1x) / length * r, uy = (p2y - p1y) / length * r;
    const double v1x = ux, v1y = uy;   // I1 - P1
    const double v2x = -ux, v2y = -uy; // I2 - P2
    // Quarter turns of those vectors: A on one side of the line, C on the other, B the far
    // points of the end caps.
    const double a1x = p1x + v1y, a1y = p1y - v1x;
    const double b1x = p1x - v1x, b1y = p1y - v1y;
    const double c1x = p1x - v1y, c1y = p1y + v1x;
    const double a2x = p2x - v2y, a2y = p2y + v2x;
    const double b2x = p2x - v2x, b2y = p2y - v2y;
    const double c2x = p2x + v2y, c2y = p2y - v2x;
    const ObjectRecord cap1 = ArcContUsing3Points(a1x, a1y, b1x, b1y, c1x, c1y, true);
    const ObjectRecord cap2 = ArcContUsing3Points(a2x, a2y, b2x, b2y, c2x, c2y, true);

    const SceneView v = viewOf(*f);
    Solid s;
    int edges[SolidPointCapacity];
    int edgecount = 0;
    auto add = [&](double mx, double my) {
        if (s.count < SolidPointCapacity) {
            edges[edgecount++] = s.count;
        }
        s.add(v.x(rounded(mx)), v.y(rounded(my)));
    };
    // The inner points of a cap, walked from the end next to the point just reached.
    auto capInner = [&](const ObjectRecord& cap) {
        const RenderPoint& reached = s.outline[s.count - 1];
        const int64_t a1 = cap.angle1;
        const int64_t a2 = spanEnd(a1, cap.angle2);
        auto at = [&](int64_t t, double& x, double& y) {
            x = v.x(cap.x3 + double(cap.radius) * std::cos(radians(t)));
            y = v.y(cap.y3 + double(cap.radius) * std::sin(radians(t)));
        };
        double sx = 0, sy = 0, ex = 0, ey = 0;
        at(a1, sx, sy);
        at(a2, ex, ey);
        // Zoomed in far, the rounding of the cap's centre and radius alone puts its start more
        // than a pixel from the point reached: then the nearer of its two ends tells the way.
        const bool forward =
            (std::fabs(rounded(sx) - reached.x) < 2 && std::fabs(rounded(sy) - reached.y) < 2) ||
            std::hypot(sx - reached.x, sy - reached.y) < std::hypot(ex - reached.x, ey - reached.y);
        for (int64_t k = 1;; ++k) {
            const int64_t t = forward ? a1 + k * ThirtyDegrees : a2 - k * ThirtyDegrees;
            if (forward ? t >= a2 : t <= a1) {
                break;
            }
            double x = 0, y = 0;
            at(t, x, y);
            if (s.count < SolidPointCapacity) {
                edges[edgecount++] = s.count;
            }
            s.add(x, y);
        }
    };
    add(a1x, a1y); // S_A
    add(a2x, a2y); // E_A
    capInner(cap2);
    add(c2x, c2y); // E_B
    add(c1x, c1y); // S_B
    capInner(cap1);
    if (edgecount < SolidPointCapacity) {
        edges[edgecount++] = -1; // S_A again
    }
    appendSolid(*this, s, depth, edges, edgecount, colour);
}

// ---- the projection

void TForm_3DRendering::project3dpointonplane() {
    TraceScope trace("TForm_3DRendering::project3dpointonplane");
    const double a = planea, b = planeb, c = planec, d = planed;
    const double n2 = a * a + b * b + c * c;
    const double t0 = -d / n2;
    planeorigin[0] = t0 * a;
    planeorigin[1] = t0 * b;
    planeorigin[2] = t0 * c;
    planerefpoint[0] = 1.0;
    planerefpoint[1] = 0.0;
    planerefpoint[2] = 0.0;
    const double tr = -(d + a * planerefpoint[0] + b * planerefpoint[1] + c * planerefpoint[2]) / n2;
    for (int k = 0; k < 3; ++k) {
        planerefprojected[k] = planerefpoint[k] + tr * planenormal[k];
    }
    const int count = renderpoints == nullptr ? 0 : std::clamp(renderpointcount, 0,
                                                               RenderPointCapacity);
    for (int i = 0; i < count; ++i) {
        RenderPoint& p = *renderpoints[i];
        const double t = -(d + a * p.x + b * p.y + c * p.z) / n2;
        p = RenderPoint{p.x + t * a, p.y + t * b, p.z + t * c};
    }
}

void TForm_3DRendering::projectonplaneijvect() {
    TraceScope trace("TForm_3DRendering::projectonplaneijvect");
    for (int k = 0; k < 3; ++k) {
        ivect[k] = planerefprojected[k] - planeorigin[k];
    }
    const double* n = planenormal;
    jvect[0] = ivect[1] * n[2] - ivect[2] * n[1];
    jvect[1] = ivect[2] * n[0] - ivect[0] * n[2];
    jvect[2] = ivect[0] * n[1] - ivect[1] * n[0];
    for (double* w : {ivect, jvect}) {
        const double len = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        if (len > 0.0) {
            for (int k = 0; k < 3; ++k) {
                w[k] /= len;
            }
        }
    }
    const int count = renderpoints == nullptr ? 0 : std::clamp(renderpointcount, 0,
                                                               RenderPointCapacity);
    for (int i = 0; i < count; ++i) {
        RenderPoint& p = *renderpoints[i];
        const double q[3] = {p.x - planeorigin[0], p.y - planeorigin[1], p.z - planeorigin[2]};
        p = RenderPoint{q[0] * ivect[0] + q[1] * ivect[1] + q[2] * ivect[2],
                        q[0] * jvect[0] + q[1] * jvect[1] + q[2] * jvect[2], 0.0};
    }
}

// ---- the final pass

namespace {

// Where plane point (0, 0) lies in the window before scrolling, and the outline pen.
void outlinePen(TForm_3DRendering& form) {
    form.screenoffsetx = 150;
    form.screenoffsety = 100;
    form.Canvas->Pen->Color = clBtnShadow;
    form.Canvas->Pen->Width = 1;
}

} // namespace

void TForm_3DRendering::fill3darea() {
    TraceScope trace("TForm_3DRendering::fill3darea");
    Canvas->Brush->Style = bsSolid;
    Canvas->Brush->Color = clRed;
    Canvas->FillRect(Rect(0, 0, ClientWidth, ClientHeight));
}

void TForm_3DRendering::setobjpos() {
    TraceScope trace("TForm_3DRendering::setobjpos");
    outlinePen(*this);
    // Each object's first point was recorded as it was appended.
    renderobjectcount = std::clamp(objectcolourcount, 0, SceneObjectCapacity);
}

void TForm_3DRendering::drawplane_test() {
    TraceScope trace("TForm_3DRendering::drawplane_test");
    outlinePen(*this);
    fill3darea();
    setobjpos();
    static constexpr TColor painted[] = {clOlive,  clGreen,       clInfoBk, clSilver,
                                         clGray,   clWindowFrame, clMaroon};
    for (int k = 0; k < renderobjectcount; ++k) {
        const TColor colour = TColor(objectcolours[k]);
        if (std::find(std::begin(painted), std::end(painted), colour) != std::end(painted)) {
            drawoneobjtop(RenderObjectStartArray[k], colour);
        }
    }
}

namespace {

// A plane coordinate as a window pixel, kept well inside the int range.
int windowPixel(double plane, int offset, int32_t scroll) {
    const int64_t p = int64_t(offset) + RoundHalfAway(plane) - scroll;
    return int(std::clamp<int64_t>(p, -1000000000, 1000000000));
}

} // namespace

void TForm_3DRendering::drawoneobjtop(int start, TColor colour) {
    TraceScope trace("TForm_3DRendering::drawoneobjtop");
    outlinePen(*this);
    TForm_Mivelta* f = Form_Mivelta;
    const int count = renderpoints == nullptr ? 0 : std::clamp(renderpointcount, 0,
                                                               RenderPointCapacity);
    if (f == nullptr || start < 0 || start >= count) {
        return;
    }
    // The outline's window pixels beside the plane points: the face that is filled.
    TPoint face[PolygonCapacity];
    int n = 0;
    bool overflow = false;
    const RenderPoint& first = *renderpoints[start];
    const double fx = RoundHalfAway(first.x), fy = RoundHalfAway(first.y);
    auto keep = [&](const RenderPoint& p, int wx, int wy) {
        if (n >= PolygonCapacity) {
            overflow = true;
            return;
        }
        polyx[n] = p.x;
        polyy[n] = p.y;
        face[n] = TPoint{wx, wy};
        ++n;
    };
    // The walk stays within the top loop of the solid starting there.
    int end = count;
    for (int k = 0; k < std::clamp(objectcolourcount, 0, SceneObjectCapacity); ++k) {
        if (RenderObjectStartArray[k] == start) {
            end = std::min<int64_t>(end, int64_t(start) + renderobjecttoploop[k]);
            break;
        }
    }
    int wx = windowPixel(first.x, screenoffsetx, f->scrollx);
    int wy = windowPixel(first.y, screenoffsety, f->scrolly);
    Canvas->MoveTo(wx, wy);
    keep(first, wx, wy);
    bool closed = false;
    // A side shorter than a pixel (a line shorter than a pixel cut with a wide tool) comes back
    // to the first pixel at once: the loop closes only once the outline has left that pixel.
    bool left = false;
    for (int i = start + 1; i < end; ++i) {
        const RenderPoint& p = *renderpoints[i];
        wx = windowPixel(p.x, screenoffsetx, f->scrollx);
        wy = windowPixel(p.y, screenoffsety, f->scrolly);
        Canvas->LineTo(wx, wy);
        Canvas->Pixels[wx][wy] = Canvas->Pen->Color;
        keep(p, wx, wy);
        const bool atfirst = RoundHalfAway(p.x) == fx && RoundHalfAway(p.y) == fy;
        if (atfirst && left) {
            closed = true;
            break;
        }
        left = left || !atfirst;
    }
    // A loop longer than the polygon buffer stays an outline.
    if (!closed || overflow || n < 4) {
        return;
    }
    // The face is the whole inside of its outline. A flood fill from one seed stopped at the
    // faces drawn before it: a slot crossing an earlier one, or a pocket's next overlapping pass,
    // showed the rest of its face as uncut stock.
    Canvas->Brush->Style = bsSolid;
    Canvas->Brush->Color = colour;
    Canvas->Polygon(face, n - 1);
}
