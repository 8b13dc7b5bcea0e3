// The one append of every toolpath generator: a generated cut becomes a drawing object, drawn at
// once with the pen the generator has set, and, for the routed generators, at once the next rout
// object too, so that a generated path stands at the end of the rout sequence in cutting order.
#pragma once

#include "model/objectrecord.h"

class TForm_Mivelta;

// Appends `object` (its type, geometry, diameter and depth; the tap number becomes 0) as drawing
// object objnum and as rout object tracecnt, routed and pointing at its copy, and draws it. False,
// with nothing changed, when the drawing or the rout sequence is full (the capacity guard warns):
// a generator then stops, keeping the cuts it made.
bool AppendRoutedObject(TForm_Mivelta& form, ObjectRecord object);
// The drawing-only variant of the automatic offset: the object is appended unrouted (routed flag
// 0, rout index -1) and drawn; the rout sequence is not touched. False, with nothing changed, when
// the drawing is full.
bool AppendDrawnObject(TForm_Mivelta& form, ObjectRecord object);
// Draws a record with the drawing routine of its type and the caller's pen.
void DrawGeneratedObject(const ObjectRecord& object);
