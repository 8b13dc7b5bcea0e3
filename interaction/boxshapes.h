// The ellipse's and the rectangle's clicks (step 61, codes 5 and 6), and the point entry of the
// commands built on the offset family that place points rather than pick objects.
#pragma once

#include <cstdint>

#include "model/objectrecord.h"
#include "vcl/types.h"

class TForm_Mivelta;
struct ClickContext;

// The clicked point in machine units: the grid node under grid snap, else with snap on the
// snapped point of the last move's nearest object however far it is, else the click itself.
// False when the point lies beyond the machine range.
bool FamilyPointEntry(TForm_Mivelta& form, const ClickContext& click, TPoint& out);

// The green marker of a placed point: `pair` 0 for the first point, 1 for the second.
void PlacePointMarker(TForm_Mivelta& form, TPoint p, int pair);
// Both point markers erased and forgotten.
void ErasePointMarkers(TForm_Mivelta& form);
// A new object of the family at objnum: the tool, the depth of cut (kept out of routing under
// Keep Out), tap 0, not routed; drawn when `draw`. The caller has passed the capacity guard.
void AppendFamilyObject(TForm_Mivelta& form, ObjectRecord record, bool draw);
// A line of the family from `from` to `to`, appended and drawn the same way.
void AppendFamilyLine(TForm_Mivelta& form, TPoint from, TPoint to);

// One click of the ellipse (mode 5) or the rectangle (mode 6): the first places a corner, the
// second the opposite one and makes the shape's lines, with one undo snapshot.
void BoxShapeClick(TForm_Mivelta& form, ClickContext& click, int32_t mode);
