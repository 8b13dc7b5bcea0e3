#include "interaction/area.h"

#include "app/Mivelta1.h"
#include "interaction/clicksteps.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/Rendering3d.h"
#include "render/drawobject.h"
#include "vcl/dialogs.h"
#include "vcl/graphics.h"
#include "vcl/seam.h"
#include "vcl/sysutils.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int32_t MarkerRadius = 1500;
constexpr int32_t FullTurn = 1296000;
constexpr double SquareInchPerCm2 = 0.15500031000062;
constexpr double InchPerCm = 0.3937007874015748;
// Below this a polygon is flat: it has no centroid.
constexpr double FlatArea = 1e-9; // cm²

// The first side as it was picked, to tell it from another line that an erase or an undo has
// moved to its index.
ObjectRecord firstsiderecord = EmptyObjectRecord;

const char* const FirstSideTip = "TIP : 'click on the first segment of a closed POLYGONE'";
const char* const NextSideTip = "TIP : 'click on the next segment of a closed POLYGONE'";
const char* const TooManySidesText =
    "The area could not be calculated:\nthe polygon has more than 1000 sides.";

std::string number(double v) {
    return FloatToStrF(v, ffFixed, 7, 5);
}

void showLocal(TForm_Mivelta& f, double area, double cx, double cy) {
    const bool metric = unitconv.metric;
    f.Edit12->Text = metric ? "Loc Area cm² = " + number(area)
                            : "Loc Area in² = " + number(area * SquareInchPerCm2);
    f.Edit13->Text = "Loc Cx = " + number(metric ? cx : cx * InchPerCm);
    f.Edit14->Text = "Loc Cy = " + number(metric ? cy : cy * InchPerCm);
}

void showCombined(TForm_Mivelta& f, double area, double gx, double gy) {
    const bool metric = unitconv.metric;
    f.Edit15->Text = metric ? "Glb Area cm² = " + number(area)
                            : "Glb Area in² = " + number(area * SquareInchPerCm2);
    f.Edit16->Text = "Glb Cx = " + number(metric ? gx : gx * InchPerCm);
    f.Edit17->Text = "Glb Cy = " + number(metric ? gy : gy * InchPerCm);
}

bool isLine(const TForm_Mivelta& f, int32_t i) {
    return LiveObject(f, i) && ObjectArray[i].objtype == ObjLine;
}

bool sameEnd(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return x1 == x2 && y1 == y2;
}

bool touches(const ObjectRecord& a, const ObjectRecord& b) {
    return sameEnd(a.x1, a.y1, b.x1, b.y1) || sameEnd(a.x1, a.y1, b.x2, b.y2) ||
           sameEnd(a.x2, a.y2, b.x1, b.y1) || sameEnd(a.x2, a.y2, b.x2, b.y2);
}

enum class Walk { Closed, Open, TooLong };

// From the first side's second end along marked sides, each used once, back to its first end;
// the vertices in cm into the polygon buffers.
Walk walkPolygon(const TForm_Mivelta& f, int32_t first, TForm_3DRendering& r, int& n) {
    const ObjectRecord& start = ObjectArray[first];
    int32_t px = start.x2, py = start.y2;
    n = 0;
    r.polyx[n] = px * unitconv.cmperunit;
    r.polyy[n] = py * unitconv.cmperunit;
    ++n;
    // The other selected sides, lowest index first; each leaves the list once used.
    std::vector<int32_t> sides;
    for (int32_t j = 0; j < f.objnum; ++j) {
        if (j != first && WindowSelectionArray[j] && ObjectArray[j].objtype == ObjLine) {
            sides.push_back(j);
        }
    }
    while (!sameEnd(px, py, start.x1, start.y1)) {
        const auto found = std::find_if(sides.begin(), sides.end(), [&](int32_t j) {
            return sameEnd(ObjectArray[j].x1, ObjectArray[j].y1, px, py) ||
                   sameEnd(ObjectArray[j].x2, ObjectArray[j].y2, px, py);
        });
        if (found == sides.end()) {
            return Walk::Open;
        }
        if (n >= PolygonCapacity) {
            return Walk::TooLong;
        }
        const int32_t next = *found;
        sides.erase(found);
        const ObjectRecord& side = ObjectArray[next];
        const bool forward = sameEnd(side.x1, side.y1, px, py);
        px = forward ? side.x2 : side.x1;
        py = forward ? side.y2 : side.y1;
        r.polyx[n] = px * unitconv.cmperunit;
        r.polyy[n] = py * unitconv.cmperunit;
        ++n;
    }
    return Walk::Closed;
}

// The marker's three records from `index` are still a circle of the marker's radius and the two
// lines of its cross through the circle's centre.
bool markerIntact(const TForm_Mivelta& f, int32_t index) {
    if (index < 0 || index > f.objnum - 3) {
        return false;
    }
    const ObjectRecord& c = ObjectArray[index];
    const ObjectRecord& v = ObjectArray[index + 1];
    const ObjectRecord& h = ObjectArray[index + 2];
    return c.objtype == ObjCircle && c.radius == MarkerRadius && v.objtype == ObjLine &&
           h.objtype == ObjLine && v.x1 == c.x3 && v.x2 == c.x3 && v.y1 == c.y3 - MarkerRadius &&
           v.y2 == c.y3 + MarkerRadius && h.y1 == c.y3 && h.y2 == c.y3 &&
           h.x1 == c.x3 - MarkerRadius && h.x2 == c.x3 + MarkerRadius;
}

// The marker about `g` keeps every coordinate of its circle and cross inside the machine range.
bool markerFits(TPoint g) {
    return FitsInt32(int64_t(g.x) - MarkerRadius) && FitsInt32(int64_t(g.x) + MarkerRadius) &&
           FitsInt32(int64_t(g.y) - MarkerRadius) && FitsInt32(int64_t(g.y) + MarkerRadius);
}

void placeMarker(TForm_Mivelta& f, int32_t index, TPoint g) {
    ObjectRecord* rec[3] = {&ObjectArray[index], &ObjectArray[index + 1],
                            &ObjectArray[index + 2]};
    ObjectRecord& c = *rec[0];
    c.objtype = ObjCircle;
    c.x3 = g.x;
    c.y3 = g.y;
    c.radius = MarkerRadius;
    c.x1 = c.x2 = g.x + MarkerRadius;
    c.y1 = c.y2 = g.y;
    c.angle1 = 0;
    c.angle2 = FullTurn;
    ObjectRecord& v = *rec[1];
    v.objtype = ObjLine;
    v.x1 = v.x2 = g.x;
    v.y1 = g.y - MarkerRadius;
    v.y2 = g.y + MarkerRadius;
    ObjectRecord& h = *rec[2];
    h.objtype = ObjLine;
    h.x1 = g.x - MarkerRadius;
    h.x2 = g.x + MarkerRadius;
    h.y1 = h.y2 = g.y;
    for (ObjectRecord* r : rec) {
        r->diameter = f.drilldiameter;
        r->depth = f.keepout ? KeepOutDepth : f.depthofcut;
        r->tapnumber = f.tap;
    }
    drawobject.Circle(c);
    drawobject.Line(v);
    drawobject.Line(h);
}

// The polygon measured from the closed walk: the local results, the centroid point, and from the
// second polygon on the combined results and their marker. Returns false when nothing was
// measured (the sums unchanged).
bool measure(TForm_Mivelta& f, TForm_3DRendering& r, int n) {
    const double area = std::fabs(r.areaofpolygone(n, r.polyx, r.polyy));
    if (!(area >= FlatArea)) {
        Beep(); // a flat polygon has no centroid
        f.Edit12->Text = unitconv.metric ? "Loc Area cm² = " + number(0.0)
                                         : "Loc Area in² = " + number(0.0);
        return false;
    }
    const double cx = r.cxofpolygone(n, r.polyx, r.polyy);
    const double cy = r.cyofpolygone(n, r.polyx, r.polyy);
    // A polygon crossing itself may put its centroid far outside the drawing: no point at the
    // range's edge in its stead.
    TPoint centroid{};
    if (!RoundPointChecked(cx * unitconv.unitspercm, cy * unitconv.unitspercm, centroid)) {
        Beep();
        return false;
    }
    const bool combined = r.areatotal > 1e-6; // a polygon was measured before in this run
    const double total = r.areatotal + area;
    const double gx = (r.areamomentx + cx * area) / total;
    const double gy = (r.areamomenty + cy * area) / total;
    const TPoint g{RoundHalfAway(gx * unitconv.unitspercm),
                   RoundHalfAway(gy * unitconv.unitspercm)};
    if (combined && !markerFits(g)) {
        Beep(); // its circle and cross would reach past the machine range
        return false;
    }
    const bool newmarker = combined && !markerIntact(f, r.areamarkerindex);
    if (!CapacityGuard(f.objnum, newmarker ? 4 : 1)) {
        return false;
    }
    showLocal(f, area, cx, cy);
    r.areatotal = total;
    r.areamomentx += cx * area;
    r.areamomenty += cy * area;

    ObjectRecord point = EmptyObjectRecord;
    point.objtype = ObjPoint;
    point.x1 = point.x2 = centroid.x;
    point.y1 = point.y2 = centroid.y;
    point.diameter = f.drilldiameter;
    point.depth = f.keepout ? KeepOutDepth : f.depthofcut;
    point.tapnumber = f.tap;
    AppendDrawingObject(point);
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    drawobject.Point(point);

    if (combined) {
        showCombined(f, r.areatotal, gx, gy);
        if (newmarker) {
            r.areamarkerindex = f.objnum;
            for (int k = 0; k < 3; ++k) {
                AppendDrawingObject(EmptyObjectRecord); // placeMarker fills them
            }
        }
        placeMarker(f, r.areamarkerindex, g);
    }
    return true;
}

void firstSide(TForm_Mivelta& f, TForm_3DRendering& r, int32_t picked) {
    std::fill(WindowSelectionArray, WindowSelectionArray + f.objnum, false);
    WindowSelectionArray[picked] = true;
    r.areafirstobject = picked;
    firstsiderecord = ObjectArray[picked];
    r.areastep = 1;
}

} // namespace

void AreaClick(TForm_Mivelta& f, ClickContext& click, int32_t picked) {
    TraceScope trace("AreaClick");
    if (Form_3DRendering == nullptr || !isLine(f, picked)) {
        return;
    }
    TForm_3DRendering& r = *Form_3DRendering;
    Beep();
    f.MseDwnClkEventObjPropfunc(&f, click.X, click.Y);
    const int32_t first = r.areafirstobject;
    // After an undo or an erase the first side may be gone or no longer selected: start over.
    if (r.areastep == 0 || !isLine(f, first) || !WindowSelectionArray[first] ||
        ObjectArray[first] != firstsiderecord) {
        firstSide(f, r, picked);
    } else {
        if (!WindowSelectionArray[picked]) {
            WindowSelectionArray[picked] = true;
            ++r.areastep;
        }
        if (picked != first && r.areastep > 2 && touches(ObjectArray[picked], ObjectArray[first])) {
            int n = 0;
            const Walk walk = walkPolygon(f, first, r, n);
            if (walk == Walk::TooLong) {
                Beep();
                ShowMessage(TooManySidesText);
                refocusmain = true;
            } else if (walk == Walk::Open) {
                Beep(); // the sides do not chain back to the first: nothing to measure
            } else {
                measure(f, r, n);
            }
            r.areastep = 0;
        }
    }
    f.StaticText4->Caption = r.areastep == 0 ? FirstSideTip : NextSideTip;
    FullRepaintOfWorkArea(f);
    drawobject.Undo();
}
