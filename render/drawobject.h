// DrawObjectClass: drawing on screen and printer, the constructions and the undo snapshots; one
// object, drawobject, with no data. Also the two pass switches every screen drawer reads.
#pragma once

#include <cstdint>

#include "model/objectrecord.h"

class DrawObjectClass {
public:
    // ---- one object with the caller's pen. The screen drawers erase the object at the previous
    // view (when the scroll offsets changed) and draw it at the current view, as the pass
    // switches say, and draw only what lies in the visible canvas; the printer twins draw once.
    void Point(ObjectRecord object); // a disc when the pen is tool-wide, else a 5-pixel cross
    void PointToPrinter(ObjectRecord object);
    void Line(ObjectRecord object); // clipped at the left, bottom and right; end pixel set
    void LineToPrinter(ObjectRecord object);
    void Circle(ObjectRecord object); // circle or arc, in one-degree steps
    void CircleToPrinter(ObjectRecord object);
    void Spline(ObjectRecord object); // parabola or rotated parabola, one step per pixel
    void SplineToPrinter(ObjectRecord object);

    // ---- drawing object i with its own pen (tap, keep-out, highlight, tool width, depth
    // colour); each draws only objects of its kind but chooses the pen for any
    void Pointfunc(int32_t i);
    void Linefunc(int32_t i);
    void Circlefunc(int32_t i);
    void Splinefunc(int32_t i);
    void PointToPrinterfunc(int32_t i);
    void LineToPrinterfunc(int32_t i);
    void CircleToPrinterfunc(int32_t i);
    void SplineToPrinterfunc(int32_t i);

    // ---- the whole drawing: erase pass (when the caller leaves eraseatoldview set and the
    // scroll offsets changed), then draw pass in layers (plain, depth levels from shallow to
    // deep, through cuts, window selection on top); the printer has the draw pass only
    void AllObjects();
    void AllObjectsToPrinter();
    // Five pixels in the pen colour, plus-shaped, at (x, y) in unzoomed pixels, current view.
    void Marking(double x, double y);

    // ---- the grid: a dot at every `step` unzoomed pixels over the work area in view; with
    // `draw` clear the dots are painted over in the background colour at the current view
    void Grid(int32_t step, bool draw);

    // ---- rout-direction arrows: an arrowhead at the end of every routed object and a
    // dash-dot-dot line for every rapid move. With pass 1 the colours are chosen here; with
    // pass 0 the caller's pen colour is kept.
    void DrawRoutingArrow(int32_t pass);
    // One arrowhead: tip at the record's end point, or at (px, py) in machine units when the
    // record's objtype is 5; `angle` in degrees.
    void Arrow(ObjectRecord object, double angle, double px, double py);
    // One straight line between two points in machine units, in the caller's pen.
    void Dash(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Printer twins, at the current view, once: fixed colours (or the print colour), arrowheads
    // five times as long.
    void DrawRoutingArrow();
    void ArrowToPrinter(ObjectRecord object, double angle, double px, double py);
    void DashToPrinter(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // ======== three-point constructions
    // Three points as given: the first, the middle one of the curve, the last; in machine units,
    // or with `machine` clear in the unit the program shows. Each builds its curve in the slot
    // past the end of its array and raises the count; a refusal leaves the count, warns, and sets
    // its flag in model/construct.h.
    // The arc from the first or last point through the middle one, drawn at once.
    void ArcUsing3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                         bool machine);
    // The parabola y = a·x² + b·x + c, or with `horizontal` x as a quadratic of y (stored as a
    // parabola turned by -90 degrees about its vertex); not drawn.
    void SpineUsing3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                           bool machine, bool horizontal);
    // The same parabola appended to the rout sequence, keeping the direction it was given in.
    void RoutSpineUsing3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                               bool machine, bool horizontal);

    // ======== splitting at a point (model/split.h holds the pieces)
    // Cut the object breakobj, of the method's kind, at (x, y) in machine units (in the own frame
    // for a rotated parabola): it is erased and leaves the drawing with its rout object, and its
    // two unrouted pieces, start to point then point to end, are appended and drawn in the drawing
    // red. False, with nothing changed or drawn, when the point makes no two sound pieces or the
    // drawing has no room for one more object (the capacity guard warns).
    bool ArcsFromIntersection(int x, int y);
    bool SplinesFromIntersection(int x, int y);
    bool RotatedSplinesFromIntersection(int x, int y);

    // ======== edit history and command state
    // An undo snapshot of the live document into the next slot of the ten-slot ring.
    void Undo();
    // Forgets a half-placed first point and window corner (oriset, winoriset).
    void NotInDrawingMode();
};

inline DrawObjectClass drawobject;

// Erase and draw passes (both on at start): with eraseatoldview a drawer paints its object over
// in the background colour at the previous view; with drawatnewview it draws it at the current
// view with the caller's pen.
inline unsigned char eraseatoldview = 1;
inline unsigned char drawatnewview = 1;
