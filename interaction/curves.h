// The arc and the parabola through three points made in a new slot of the drawing, and the
// parabola through two end points that meets a picked object's tangent at its first end: the
// slope taken from the object (a line's direction, a circle's tangent, a parabola's slope) and the
// middle point of the parabola that the three-point construction then builds. A function of its
// inputs, so that the geometry is tested without a window.
#pragma once

#include <cstdint>

#include "app/Mivelta1.h"
#include "model/objectrecord.h"

struct TangentParabola {
    bool built = false; // false: the tangent or the points give no parabola
    double a = 0.0;     // y = a·x² + b·x + c (x and y exchanged for a sideways parabola)
    double b = 0.0;
    double c = 0.0;
    TDoublePoint middle; // the point of the parabola halfway between the ends, drawing frame
};

// p0: the end where the parabola meets the tangent; p1: the other end (machine units, drawing
// frame). `picked`: the line, circle or arc, parabola or rotated parabola that gives the tangent;
// `snappedkind`: the snap candidate the click chose on it (a rotated parabola's tangent is taken
// at the end it names). `horizontal`: the parabola opens sideways.
TangentParabola ParabolaThroughTangent(TDoublePoint p0, TDoublePoint p1, const ObjectRecord& picked,
                                       int32_t snappedkind, bool horizontal);

// The arc (or the parabola, sideways when the main window's horiparabola is set) through
// (p[0], p[1]), (p[2], p[3]), (p[4], p[5]), in machine units or with `machine` clear in the unit
// shown, made with the current tool and depth and drawn, as one undo step. False when the
// drawing is full (the capacity warning, nothing written) or the construction refused the
// points (its own warning).
bool NewArcThroughPoints(TForm_Mivelta& f, const double (&p)[6], bool machine);
bool NewParabolaThroughPoints(TForm_Mivelta& f, const double (&p)[6], bool machine);

// After the unit switch changed the screen scale (`oldmachtopix` the factor before it): the view
// points a running command keeps (its markers, a circle's centre) are put back on the drawing
// points they were placed at, and a circle waiting for its rim anchors its preview at its centre.
void KeepPlacedPointsOnRescale(TForm_Mivelta& f, double oldmachtopix);
