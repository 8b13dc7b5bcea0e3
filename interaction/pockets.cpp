// The circular pocket's click and the zig-zag zone's second corner: each turns the click into
// the explicit inputs of its generator and takes the undo snapshot.
#include "interaction/pockets.h"

#include "app/Mivelta1.h"
#include "cam/circularpocket.h"
#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "interaction/routing.h"
#include "interaction/selectionwindow.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/dialogs.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <cmath>
#include <limits>

namespace {

const char* const ZoneFirstTip = "TIP : 'click to place FIRST point of ZIG-ZAG POCKET WINDOW'";

using ZigZagMemberFunc = void (TForm_Mivelta::*)(TForm_Mivelta*, int32_t, int32_t, int32_t, int32_t,
                                                 int32_t);
// Indexed by the checked member number minus one, so member 1 runs zigzag1pocketfunc and member 8
// runs zigzag8pocketfunc; the order of the entries must not change.
constexpr ZigZagMemberFunc ZigZagMembers[8] = {
    &TForm_Mivelta::zigzag1pocketfunc, &TForm_Mivelta::zigzag2pocketfunc,
    &TForm_Mivelta::zigzag3pocketfunc, &TForm_Mivelta::zigzag4pocketfunc,
    &TForm_Mivelta::zigzag5pocketfunc, &TForm_Mivelta::zigzag6pocketfunc,
    &TForm_Mivelta::zigzag7pocketfunc, &TForm_Mivelta::zigzag8pocketfunc,
};

// The tool radius in machine units, truncated toward zero (0.3175 cm gives 899).
int32_t toolRadiusUnits(double diameter) {
    const double r = std::trunc(diameter * 0.5 * unitconv.unitspercm);
    // Written as a negated test so that a NaN diameter also ends as 0, together with zero and
    // negative ones.
    if (!(r > 0.0)) {
        return 0;
    }
    // The bound is checked before the cast, because converting a double too large for int32_t is
    // undefined behaviour.
    return r < double(std::numeric_limits<int32_t>::max()) ? int32_t(r)
                                                           : std::numeric_limits<int32_t>::max();
}

} // namespace

void CircularPocketClick(TForm_Mivelta& f, ClickContext& click, int32_t picked) {
    TraceScope trace("CircularPocketClick");
    // Without the form the size is -1.0, which skips the check below and is handed on to the
    // generator as it is.
    const double size = Form_Pocket != nullptr ? Form_Pocket->circpocketsize : -1.0;
    // A size equal to the tool diameter passes: with a 0.3 tool, 0.2 is refused and 0.3 goes on.
    if (size > 0.0 && size < f.drilldiameter) {
        // The first ring would lie nearer than the tool radius: it would cut into the wall.
        Beep();
        ShowMessage(PocketSizeBelowToolText);
        refocusmain = true;
        return;
    }
    const TDoublePoint view = ClickViewPoint(f, click.X, click.Y, false);
    // Scaled without rounding to whole units, unlike `side` below, so the direction is decided
    // from the exact click position.
    const TDoublePoint c{view.x * unitconv.pixtomach, view.y * unitconv.pixtomach};
    const bool reversed = CircularPocketReversed(ObjectArray[picked], c);
    TPoint side{};
    // A click that the machine range cannot hold ends here, before anything is made and without an
    // undo snapshot.
    if (!ViewToMachine(view, ObjPoint, side)) {
        return;
    }
    MakeCircularPocket(f, picked, TDoublePoint{double(side.x), double(side.y)}, reversed, size);
    drawobject.Undo();
}

void ZigZagZoneClick(TForm_Mivelta& f) {
    TraceScope trace("ZigZagZoneClick");
    // The caption must be saved before the wait tip overwrites it.
    f.tipbeforewait = f.StaticText4->Caption();
    f.StaticText4->Caption = WaitTip();
    const SelectionWindow w = TakeSelectionWindow(f);
    const int32_t step = toolRadiusUnits(f.drilldiameter);
    const int member = Form_Pocket != nullptr ? Form_Pocket->CheckedZigZagMember() : 0;
    // Member 0, from a missing form, makes no pocket, yet the steps below still run and end the
    // window.
    if (member >= 1 && member <= 8) {
        (f.*ZigZagMembers[member - 1])(&f, w.xmin, w.ymin, w.xmax, w.ymax, step);
    }
    f.winoriset = false;
    f.StaticText4->Caption = ZoneFirstTip;
    FullRepaintOfWorkArea(f);
    drawobject.Undo();
}
