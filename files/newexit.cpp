// File > New, File > Exit and closing the main window: each offers to save a modified project
// first; New then empties the document and restores the status line, Exit and closing end the
// process through the exit routine.
#include "files/projectcommands.h"

#include "app/Mivelta1.h"
#include "dialogs/Parabolic_parameters.h"
#include "model/objectstore.h"
#include "model/staticinit.h"
#include "model/trace.h"
#include "render/Rendering3d.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/extctrls.h"
#include "vcl/menus.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <initializer_list>
#include <string>

namespace {

constexpr int SnapOffSlot = 266; // "Snap (F3) : OFF"

// Whether the command may go on: nothing to save, or the question let it.
bool mayDiscard(TForm_Mivelta& form, int questionslot, int notsavedslot,
                SaveChangesVariant variant) {
    return !projectmodifiedcheck(form) ||
           savechangesquestionfunc(form, questionslot, notsavedslot, variant);
}

void releaseRenderPoints() {
    TForm_3DRendering* preview = Form_3DRendering;
    if (preview == nullptr) {
        return;
    }
    FreeRenderPoints(preview->renderpoints);
    preview->renderpointsready = false;
}

} // namespace

void TForm_Mivelta::FileNewClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::FileNewClickEvent");
    if (!ReadyToReplaceProject(*this, projectslots::NewQuestion, projectslots::NewNotSaved)) {
        return;
    }
    varinitnewcadobjects();
    TakeSavedHeader(*this);
    resetstatuslineandgrid();
    Caption = "Mivelta";
    StaticText4->Caption = miveltaattribute.UiTextTable[projectslots::IdleTip];
    // Unchecking the "Horizontal Parabola" box runs its click handler, which turns the flag
    // over: the flag is cleared after it, so that both end cleared.
    if (Form_ParabolicParameters != nullptr) {
        Form_ParabolicParameters->CheckBox1HoriPara->Checked = false;
    }
    horiparabola = false;
    ScrollBar1->Position = 0;
    ScrollBar2->Position = 0;
    RepaintProject(*this);
}

void TForm_Mivelta::Exit1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Exit1Click");
    EndRunningCommand(*this);
    if (!mayDiscard(*this, projectslots::ExitQuestion, projectslots::OpenNotSaved,
                    SaveChangesVariant::Exit)) {
        return;
    }
    cleardynamemallocexitappfunc();
}

void TForm_Mivelta::CloseWindowClicked(TObject*, TCloseAction& Action) {
    TraceScope trace("TForm_Mivelta::CloseWindowClicked");
    EndRunningCommand(*this);
    if (!mayDiscard(*this, projectslots::CloseQuestion, projectslots::OpenNotSaved,
                    SaveChangesVariant::Exit)) {
        Action = caNone;
        return;
    }
    // The process ends here: the library's own closing never runs.
    cleardynamemallocexitappfunc();
}

void TForm_Mivelta::cleardynamemallocexitappfunc() {
    TraceScope trace("TForm_Mivelta::cleardynamemallocexitappfunc");
    ReleaseObjectStore();
    ReleaseUiBitmaps();
    releaseRenderPoints();
    Hide();
    ExitProcess(0);
}
