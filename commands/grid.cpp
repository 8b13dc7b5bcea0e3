// The Option menu's grid items: showing or hiding the dot grid, one step larger or smaller along
// the ladder 1, 2, 5, 10, 20, 25, 50 (unzoomed pixels), and the Grid item's caption, which tells
// the spacing in the unit in force.
#include "app/Mivelta1.h"

#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/menus.h"

#include <cstdint>
#include <iterator>

namespace {

constexpr int32_t Ladder[] = {1, 2, 5, 10, 20, 25, 50};
constexpr int LadderSize = static_cast<int>(std::size(Ladder));
// Captions of the ladder's steps, in ladder order: metric from this slot, imperial after them.
constexpr int FirstMetricGridSlot = 417;
constexpr int FirstImperialGridSlot = 424;
constexpr int PlainGridSlot = 431;

// The step's place on the ladder, -1 when it is off it.
int ladderPlace(int32_t step) {
    for (int i = 0; i < LadderSize; ++i) {
        if (Ladder[i] == step) {
            return i;
        }
    }
    return -1;
}

void fullRepaint(TForm_Mivelta& f) {
    f.repainting = true;
    miveltaattribute.UpdateFillExtArea();
    f.repainting = false;
}

// One place up (+1) or down (-1) the ladder while the grid is shown, then a repaint either way.
// A step off the ladder keeps its value.
void moveAlongLadder(TForm_Mivelta& f, int direction) {
    if (f.gridshown) {
        f.gridshown = false;
        drawobject.Grid(f.gridstep, false);
        const int place = ladderPlace(f.gridstep);
        if (place >= 0) {
            const int next = place + direction;
            if (next >= 0 && next < LadderSize) {
                f.gridstep = Ladder[next];
            }
        }
        f.gridshown = true;
        drawobject.Grid(f.gridstep, true);
        f.gridcaptionfunc();
    }
    fullRepaint(f);
}

} // namespace

void TForm_Mivelta::gridcaptionfunc() {
    const int place = ladderPlace(gridstep);
    if (place < 0) {
        return;
    }
    const int first = unitconv.metric ? FirstMetricGridSlot : FirstImperialGridSlot;
    Grid1->Caption = miveltaattribute.UiTextTable[first + place];
}

void TForm_Mivelta::Grid1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Grid1Click");
    if (!gridshown) {
        Grid1->Checked = true;
        gridshown = true;
        drawobject.Grid(gridstep, true);
        gridcaptionfunc();
    } else {
        Grid1->Checked = false;
        gridshown = false;
        drawobject.Grid(gridstep, false);
        Grid1->Caption = miveltaattribute.UiTextTable[PlainGridSlot];
    }
    fullRepaint(*this);
}

void TForm_Mivelta::GridBiggerClick(TObject*) {
    TraceScope trace("TForm_Mivelta::GridBiggerClick");
    moveAlongLadder(*this, +1);
}

void TForm_Mivelta::GridSmallerClick(TObject*) {
    TraceScope trace("TForm_Mivelta::GridSmallerClick");
    moveAlongLadder(*this, -1);
}
