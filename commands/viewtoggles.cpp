// The View menu's own items (Show Rout, Display Rout Arrow, Refresh and the hidden 3D Rendering)
// and the two window events that only ask the timer for a repaint: a resize and a change of the
// main menu.
#include "commands/viewtoggles.h"

#include "commands/commandstate.h"
#include "commands/zoom.h"
#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "model/compute.h"
#include "model/trace.h"
#include "render/Rendering3d.h"
#include "render/miveltaattribute.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int IdleTipTextSlot = 156;
const char* const NoMemoryFor3D = "Not enough memory for the 3D Rendering.";
const char* const WarningTitle = "Warning !";

} // namespace

// ---- the two displays of the rout sequence, never on together

void TForm_Mivelta::RoutElements1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::RoutElements1Click");
    showroutelements = !showroutelements;
    RoutElements1->Checked = showroutelements;
    ShowRoutArrow1->Checked = false;
    showroutarrows = false;
    FullRepaintOfWorkArea(*this);
}

void TForm_Mivelta::DisplayRoutArrowClicked(TObject*) {
    TraceScope trace("TForm_Mivelta::DisplayRoutArrowClicked");
    showroutarrows = !showroutarrows;
    ShowRoutArrow1->Checked = showroutarrows;
    RoutElements1->Checked = false;
    showroutelements = false;
    FullRepaintOfWorkArea(*this);
}

// ---- Refresh: every command ended, objects outside the work area deleted, a clean repaint

void TForm_Mivelta::Refresh2Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Refresh2Click");
    if (statusshown) {
        showstatusline(false);
    }
    // A command held by a zoom window is stepped back too: its working copy would otherwise
    // stay in the drawing and in the snapshot below.
    StepBackWhatRuns(*this);
    ClearCommandState(*this);
    std::fill(std::begin(markers), std::end(markers), -1.0);
    mirrorobj = -1;
    if (Form_Pocket != nullptr) {
        Form_Pocket->offsetautomode = -1;
    }
    compute.objectoutcheck();
    FullRepaintOfWorkArea(*this);
    if (statusshown) {
        showstatusline(true);
    }
    // The deletions move later objects to the indices the last mouse move picked: pick again
    // where the mouse rests, so that a click without a move acts on what it points at.
    MseMovedfunc(this, mousepos.x, mousepos.y);
    StaticText4->Caption = miveltaattribute.UiTextTable[IdleTipTextSlot];
}

// ---- 3D Rendering (an item nothing makes visible)

bool OpenRenderingPreview(const std::function<RenderPoint*()>& make) {
    TForm_3DRendering* preview = Form_3DRendering;
    if (preview == nullptr) {
        return false;
    }
    if (!preview->renderpointsready) {
        FreeRenderPoints(preview->renderpoints);
        preview->renderpoints = AllocateRenderPoints(make);
        if (preview->renderpoints == nullptr) {
            Beep();
            Application->MessageBox(NoMemoryFor3D, WarningTitle, MB_OK);
            refocusmain = true;
            return false;
        }
        preview->renderpointsready = true;
    }
    // Non-modal, and the main window stays enabled beside it.
    preview->Show();
    rendering3dshown = true;
    return true;
}

void TForm_Mivelta::N3DRendering1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::N3DRendering1Click");
    OpenRenderingPreview(nullptr);
}

// ---- events that only ask for the deferred repaint

void TForm_Mivelta::OnResizeEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::OnResizeEvent");
    Tag = 2;
}

void TForm_Mivelta::MainMenu1OnChangeEvent(TObject*, TMenuItem*, bool) {
    TraceScope trace("TForm_Mivelta::MainMenu1OnChangeEvent");
    Tag = 2;
}
