/*
 * Turns two clicks into a box and fills it with line objects, either a chain that follows an
 * ellipse or the four sides of a rectangle. Each click is first resolved to a machine point, and
 * firstpointplaced then decides whether it is the first or the second corner. Between the clicks
 * the first corner waits in the unused slot at objnum, so an object appended meanwhile overwrites
 * it. The second click reads it back, checks size and capacity, and only then appends and draws
 * the lines.
 */
#include "interaction/boxshapes.h"

#include "app/Mivelta1.h"
#include "cam/boxshapes.h"
#include "interaction/clicksteps.h"
#include "interaction/snap.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/dialogs.h"
#include "vcl/graphics.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct ShapeTexts {
    const char* secondTip;
    const char* firstTip;
    const char* refusal;
};

const ShapeTexts EllipseTexts{
    "TIP : 'click to locate SECOND point of ELLIPSE box'",
    "TIP : 'click to locate FIRST point of ELLIPSE box'",
    "The ellipse could not be created\nbecause the two points are too close.\nAfter entering the "
    "1st point, click on a\ndifferent location for the 2nd point."};
const ShapeTexts RectangleTexts{
    "TIP : 'click to locate SECOND point of SQUARE/RECTANGLE'",
    "TIP : 'click to locate FIRST point of SQUARE/RECTANGLE'",
    "The Square/Rectangle could not be created\nbecause the two points you enter "
    "coincide.\nAfter entering the 1st point, click on a\ndifferent location for the 2nd point."};

// The ellipse needs more than 10 units each way; the rectangle any size but none.
bool boxAccepted(int32_t mode, TPoint a, TPoint b) {
    // Widening to 64 bits before subtracting keeps far apart coordinates of opposite sign from
    // overflowing.
    const int64_t w = std::llabs(int64_t(b.x) - a.x), h = std::llabs(int64_t(b.y) - a.y);
    // Corners (100,100) and (111,110) give w = 11 and h = 10: refused as an ellipse, accepted as a
    // rectangle.
    return mode == 5 ? (w > 10 && h > 10) : (w != 0 && h != 0);
}

void firstCorner(TForm_Mivelta& f, TPoint p, const ShapeTexts& texts) {
    // The pending record behind the drawing holds the corner until the second click.
    if (!CapacityGuard(f.objnum, 1)) {
        // firstpointplaced is still false here, so the next click is again taken as a first
        // corner.
        return;
    }
    ObjectRecord& pending = ObjectArray[f.objnum];
    pending = EmptyObjectRecord;
    pending.x1 = p.x;
    pending.y1 = p.y;
    PlacePointMarker(f, p, 0);
    f.firstpointplaced = true;
    f.StaticText4->Caption = texts.secondTip;
}

void secondCorner(TForm_Mivelta& f, TPoint p, int32_t mode, const ShapeTexts& texts) {
    // Cleared before any check, so that every way out, refusals included, makes the next click a
    // first corner.
    f.firstpointplaced = false;
    f.StaticText4->Caption = texts.firstTip;
    if (f.objnum < 0 || f.objnum >= ObjectCapacity) {
        return; // an undo since the first corner filled the drawing: the pending corner is gone
    }
    // Copied out now because the first line appended below takes this same slot.
    const TPoint a{ObjectArray[f.objnum].x1, ObjectArray[f.objnum].y1};
    if (!boxAccepted(mode, a, p)) {
        ShowMessage(texts.refusal);
        refocusmain = true;
        return;
    }
    // The corners may be clicked in any order: (50,80) then (20,10) gives l = 20, r = 50, t = 10,
    // b = 80.
    const int32_t l = std::min(a.x, p.x), r = std::max(a.x, p.x);
    const int32_t t = std::min(a.y, p.y), b = std::max(a.y, p.y);
    const int64_t count = mode == 5 ? EllipseLineCount(l, r, f.parabolastep) : 4;
    // A count past the capacity goes to the guard as one more than it: the warning, nothing made.
    const int64_t asked = std::min<int64_t>(count, int64_t(ObjectCapacity) + 1);
    if (!CapacityGuard(f.objnum, int32_t(asked))) {
        return;
    }
    const std::vector<BoxLine> lines =
        mode == 5 ? EllipseLines(l, t, r, b, f.parabolastep) : RectangleLines(l, t, r, b);
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    for (const BoxLine& line : lines) {
        AppendFamilyLine(f, line.from, line.to);
    }
    ErasePointMarkers(f);
    drawobject.Undo();
}

} // namespace

// Grid snap comes first and rules out object snap; a click that snaps to no object falls back to
// its plain position. On false, out must not be used.
bool FamilyPointEntry(TForm_Mivelta& f, const ClickContext& click, TPoint& out) {
    if (GridSnapOn(f)) {
        return ViewToMachine(ClickViewPoint(f, click.X, click.Y, true), ObjPoint, out);
    }
    if (f.snapon && LiveObject(f, f.nearestobj) && ObjectArray[f.nearestobj].objtype > 0) {
        const SnapPoint s = ResolveObjectSnap(f, click.X, click.Y, nullptr);
        if (s.kind != 0) {
            out = s.point;
            return true;
        }
    }
    return ViewToMachine(ClickViewPoint(f, click.X, click.Y, false), ObjPoint, out);
}

// Pair 0 fills markers[0] and [1], pair 1 fills [2] and [3], in view pixels rather than machine
// units.
void PlacePointMarker(TForm_Mivelta& f, TPoint p, int pair) {
    f.markers[2 * pair] = p.x * unitconv.machtopix;
    f.markers[2 * pair + 1] = p.y * unitconv.machtopix;
    f.Canvas->Pen->Color = clGreen;
    drawobject.Marking(f.markers[2 * pair], f.markers[2 * pair + 1]);
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
}

// Draws over both markers in the background colour. Each must be redrawn before its x becomes -1,
// since the array holds the only position used to find it.
void ErasePointMarkers(TForm_Mivelta& f) {
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    drawobject.Marking(f.markers[0], f.markers[1]);
    f.markers[0] = -1.0;
    drawobject.Marking(f.markers[2], f.markers[3]);
    f.markers[2] = -1.0;
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
}

// The current tool settings replace whatever the record carried, on a copy, so the caller's record
// is unchanged. Capacity is not checked here: secondCorner passes the guard for the whole shape
// first. Drawing goes through Line, so draw suits line records.
void AppendFamilyObject(TForm_Mivelta& f, ObjectRecord rec, bool draw) {
    rec.diameter = f.drilldiameter;
    rec.depth = f.keepout ? KeepOutDepth : f.depthofcut;
    rec.tapnumber = 0;
    AppendDrawingObject(rec);
    if (draw) {
        drawobject.Line(rec);
    }
}

void AppendFamilyLine(TForm_Mivelta& f, TPoint from, TPoint to) {
    AppendFamilyObject(f, LineRecord(from, to), true);
}

void BoxShapeClick(TForm_Mivelta& f, ClickContext& click, int32_t mode) {
    TraceScope trace("BoxShapeClick");
    const ShapeTexts& texts = mode == 5 ? EllipseTexts : RectangleTexts;
    TPoint p{};
    if (!FamilyPointEntry(f, click, p)) {
        // The state is untouched, so the next click is asked for the same corner.
        return;
    }
    if (!f.firstpointplaced) {
        firstCorner(f, p, texts);
    } else {
        secondCorner(f, p, mode, texts);
    }
}
