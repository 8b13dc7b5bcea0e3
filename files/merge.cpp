// File > Merge: a saved project, the part, read whole and checked, then put before the first rout
// or after the last rout with its own tools and depths; and merge placement, which the library
// insertions enter too. The open project stays the project: its name, header and saved copies are
// not touched, and nothing is snapshot until the part has been placed.
#include "files/partinsert.h"
#include "files/projectcommands.h"

#include "app/Mivelta1.h"
#include "commands/zoom.h"
#include "dialogs/Input_parameter.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr int TypedPlacementTip = 150;
constexpr int MousePlacementTip = 151;

const std::string& uiText(int slot) {
    return miveltaattribute.UiTextTable[slot];
}

} // namespace

// ---- what merge and the library insertion share

void ClearWindowSelection(const TForm_Mivelta& form) {
    const int32_t count = std::clamp(form.objnum, 0, ObjectCapacity);
    std::fill(WindowSelectionArray, WindowSelectionArray + count, false);
}

bool ReadPartForInsertion(const std::string& path, CadProject& part) {
    CadReadResult result = readCadProject(path, CadHeaderUse::Skip);
    refocusmain = true;
    if (result.error == CadReadError::NotOpen) {
        ProjectBox(projectslots::MergeNotOpen, MB_OK);
        refocusmain = true;
        return false;
    }
    if (!result.ok()) {
        RefuseCorruptedFile(path);
        return false;
    }
    part = std::move(result.project);
    return true;
}

// ---- the command

void TForm_Mivelta::Merge1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Merge1Click");
    // A held copy's working copy would otherwise stay and be placed and snapshot with the part.
    StepBackWhatRuns(*this);
    mergeroutend = -1;
    ClearWindowSelection(*this);
    drawobject.NotInDrawingMode();
    if (!OpenDialog2->Execute()) {
        return;
    }
    refocusmain = true;
    const std::string path = OpenDialog2->FileName;
    CadProject part;
    if (!ReadPartForInsertion(path, part)) {
        return;
    }
    // A part whose routing the integrity check would reject would cost the whole project its
    // routing at the next save; a part too big for the store is refused before it is asked about.
    if (!PartRoutingSound(part)) {
        RefuseCorruptedFile(path);
        return;
    }
    if (!PartFitsDocument(*this, part, true)) {
        return;
    }
    const int answer = ProjectBox(projectslots::MergeQuestion, MB_YESNOCANCEL);
    refocusmain = true;
    if (answer != IDYES && answer != IDNO) {
        return;
    }
    const bool front = answer == IDYES;
    mergeobjbase = objnum;
    mergeroutbase = tracecnt;
    const int32_t inserted = InsertPartIntoDocument(*this, part, front, true);
    if (front && inserted > 0) {
        mergeroutend = inserted;
    }
    refocusmain = true;
    mergefunc(this);
}

// ---- placement

void TForm_Mivelta::mergefunc(TForm_Mivelta* form) {
    TraceScope trace("TForm_Mivelta::mergefunc");
    TForm_Mivelta& f = form != nullptr ? *form : *this;
    drawobject.NotInDrawingMode();
    f.mergesel = true;
    // The part is in the drawing now, and Esc may place it without a click: none of it is a
    // result of the last transform, and Redo must not take the part's last object for a copy.
    std::fill(std::begin(f.lastoperation), std::end(f.lastoperation), false);
    for (bool* flag :
         {&f.copyseg, &f.copysegsel, &f.pasteseg, &f.eraseseg, &f.breakseg, &f.breaksegsel,
          &f.mirrorseg, &f.mirrorsegsel, &f.drawpoint, &f.drawline, &f.drawcircle, &f.drawarc,
          &f.drawspline, &f.rotateseg, &f.routprof, &f.routprofsemiauto, &f.scalesel, &f.zoomwin,
          &f.winoriset, &f.modify, &f.eraserout, &f.protrusion, &f.offsetauto}) {
        *flag = false;
    }
    RepaintProject(f); // the part shows where it was read
    if (f.inputtranslation) {
        f.StaticText4->Caption = uiText(TypedPlacementTip);
        f.pasteseg = true;
        if (Form_InputParameter != nullptr) {
            Form_InputParameter->OpenForDisplacement();
        }
    } else {
        f.StaticText4->Caption = uiText(MousePlacementTip);
        f.oriset = true;
        f.drawline = true;
    }
    f.copyseg = true;
}
