// Edit > Attributes and Erase > Rout(s): the clicked object, or every object inside a window,
// takes the current tool diameter, depth of cut (or the keep-out depth) and tap; or leaves the rout
// sequence, which closes up behind it, while the drawing object stays.
#include "interaction/clicksteps.h"

#include "interaction/selectionwindow.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "render/drawobject.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int NextModifyTip = 188;
constexpr int NextEraseRoutTip = 189;
constexpr int ModifyWindowFirstTip = 171;
constexpr int EraseRoutWindowFirstTip = 173;
constexpr int MaxWindowBeeps = 3;

// The information panel shows the values just given, while it is open.
void refreshOpenPanel(TForm_Mivelta& f, const ClickContext& click) {
    if (f.Edit1->Visible) {
        f.MseDwnClkEventObjPropfunc(&f, click.X, click.Y);
    }
}

// The current tool on object o and on its rout object. A routed object never becomes a keep-out
// object: the router is already told to cut it.
void applyToolAttributes(const TForm_Mivelta& f, int32_t o) {
    ObjectRecord& r = ObjectArray[o];
    const bool routed = RoutedFlagArray[o];
    const int32_t tap = r.objtype == ObjPoint ? f.tap : 0;
    r.diameter = f.drilldiameter;
    r.depth = (!f.keepout || routed) ? f.depthofcut : KeepOutDepth;
    r.tapnumber = tap;
    const int32_t k = RoutIndexArray[o];
    if (routed && k >= 0 && k < std::min(f.tracecnt, ObjectCapacity)) {
        ObjectRecord& rout = RoutObjectArray[k];
        rout.diameter = f.drilldiameter;
        rout.depth = f.depthofcut;
        rout.tapnumber = tap;
    }
}

} // namespace

void clicksteps::ModifyObject(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("ModifyObject");
    const int32_t o = f.nearestobj;
    if (!LiveObject(f, o)) {
        return;
    }
    applyToolAttributes(f, o);
    Beep();
    refreshOpenPanel(f, click);
    SetTip(f, NextModifyTip);
    drawobject.Undo();
}

void clicksteps::EraseRoutObject(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("EraseRoutObject");
    const int32_t o = f.nearestobj;
    if (!LiveObject(f, o) || !UnroutDrawingObject(o)) {
        return;
    }
    FullRepaintOfWorkArea(f);
    SetTip(f, NextEraseRoutTip);
    refreshOpenPanel(f, click);
    drawobject.Undo();
}

void clicksteps::ModifyWindow(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("ModifyWindow");
    int beeps = 0;
    f.winoriset = false;
    SetTip(f, ModifyWindowFirstTip);
    const std::unique_ptr<bool[]> inside = TakeObjectsInWindow(f);
    const int32_t count = std::clamp(f.objnum, 0, ObjectCapacity);
    for (int32_t k = 0; k < count; ++k) {
        if (!inside[size_t(k)]) {
            continue;
        }
        applyToolAttributes(f, k);
        refreshOpenPanel(f, click);
        // One beep per changed object, three at most.
        if (beeps < MaxWindowBeeps) {
            Beep();
            ++beeps;
        }
    }
    f.MseDwnClkEventObjPropfunc(&f, click.X, click.Y);
    drawobject.Undo();
}

void clicksteps::EraseRoutWindow(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("EraseRoutWindow");
    f.winoriset = false;
    SetTip(f, EraseRoutWindowFirstTip);
    const std::unique_ptr<bool[]> inside = TakeObjectsInWindow(f);
    UnroutMarkedDrawingObjects(inside.get());
    FullRepaintOfWorkArea(f);
    drawobject.Undo();
}
