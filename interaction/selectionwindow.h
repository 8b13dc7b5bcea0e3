// The selection window of the commands that act on every object inside a rectangle (Select >
// Window): the one rule every window step uses at its second corner (the band painted over, the
// corners in machine units, an object in the window when one of its end points lies in it), and
// the marking of the objects it holds.
#pragma once

#include <cstdint>
#include <memory>

#include "app/Mivelta1.h"
#include "model/objectrecord.h"

// A window in machine units, corners ordered; its edges belong to it.
struct SelectionWindow {
    int32_t xmin = 0;
    int32_t ymin = 0;
    int32_t xmax = 0;
    int32_t ymax = 0;

    bool Contains(TPoint p) const {
        return p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax;
    }
};

// The corners in machine units (each rounded half away from zero): the first corner where it was
// placed, in the view of that moment (scrollxfirst, scrollyfirst); the far corner where the mouse
// was at its last move (rubberend), not the click itself.
SelectionWindow SelectionWindowCorners(const TForm_Mivelta& f);

// What every window step does at its second corner: the band painted over in the background pen
// (which stays set), then the corners.
SelectionWindow TakeSelectionWindow(TForm_Mivelta& f);

// An object is in the window when one of its ends lies in it: a point by its position; a line,
// arc, circle or parabola by its first or second end; a rotated parabola by an end carried to the
// drawing frame. An object crossing the window with both ends outside is not in it (an arc whose
// centre alone lies inside neither); a whole circle is in it when its start point is.
bool InSelectionWindow(const ObjectRecord& r, const SelectionWindow& w);

// marks[k] := whether object k < objnum is in the window; with `skipkeepout` a keep-out object
// (depth -1 or below) is never marked. Returns how many are marked.
int32_t MarkObjectsInWindow(const TForm_Mivelta& f, const SelectionWindow& w, bool* marks,
                            bool skipkeepout);

// What the window steps that act on every object inside do first: the window taken, the objects
// in it marked (one entry per object 0..objnum-1) and each drawn in the background pen, off the
// screen until the repaint.
std::unique_ptr<bool[]> TakeObjectsInWindow(TForm_Mivelta& f);
