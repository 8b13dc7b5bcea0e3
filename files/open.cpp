// File > Open, and what it shares with the start-up open: the material of a header in the
// current language, and a project read whole taken into the reset document as its saved state and
// every undo snapshot. The file is read and checked whole before anything of the document changes.
#include "files/projectcommands.h"

#include "app/Mivelta1.h"
#include "app/startup.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/undo.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "settings/C_select.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

#include <algorithm>
#include <string>

namespace {

// Text table entries of the material words and the custom work size.
constexpr int PlasticSlot = 327;
constexpr int FirstColourSlot = 338; // + colour index 1 to 12
constexpr int PlywoodSlot = 371;
constexpr int CustomWorkSlot = 462;
constexpr int Aluminium6061Slot = 490;
constexpr int Aluminium2024Slot = 491;

const std::string& uiText(int slot) {
    return miveltaattribute.UiTextTable[slot];
}

// The header's work size (cm) with its menu ticks, shown in the current unit.
void applyWorkSize(TForm_Mivelta& f, const CadHeader& header) {
    f.workwidth = header.workwidth;
    f.workheight = header.workheight;
    f.workpixels = WorkPixelsOfCm(header.workwidth, header.workheight, f.pixelspercm, f.zoom);
    f.worksizetickfunc(header.workwidth, header.workheight);
    if (unitconv.imperial) {
        f.workwidth /= 2.54;
        f.workheight /= 2.54;
    }
    if (!f.WorkCustom2->Checked) {
        return;
    }
    if (unitconv.imperial) {
        f.WorkCustom2->Caption = uiText(CustomWorkSlot) + FloatToStrF(f.workwidth, ffFixed, 4, 2) +
                                 "\"x" + FloatToStrF(f.workheight, ffFixed, 4, 2) + "\"";
    } else {
        f.WorkCustom2->Caption = uiText(CustomWorkSlot) + FloatToStrF(f.workwidth, ffFixed, 3, 1) +
                                 "cmx" + FloatToStrF(f.workheight, ffFixed, 3, 1) + "cm";
    }
}

} // namespace

void ApplyProjectMaterial(const CadHeader& header) {
    designattr.materialcode = header.materialcode;
    designattr.thickness = header.thickness;
    designattr.colourindex = header.colourindex;
    switch (header.materialcode) {
    case 1:
        designattr.typetext = uiText(PlasticSlot);
        if (header.colourindex >= 1 && header.colourindex <= 12) {
            designattr.colourname = uiText(FirstColourSlot + header.colourindex);
        }
        break;
    case 2:
        designattr.typetext = uiText(Aluminium6061Slot);
        designattr.colourname = "N/A";
        break;
    case 3:
        designattr.typetext = uiText(PlywoodSlot);
        designattr.colourname = "N/A";
        break;
    case 5:
        designattr.typetext = uiText(Aluminium2024Slot);
        designattr.colourname = "N/A";
        break;
    default:
        designattr.typetext = "Other";
        designattr.colourname = "N/A";
        break;
    }
    SetThicknessTexts(designattr);
}

void LoadProjectIntoDocument(TForm_Mivelta& form, const CadProject& project) {
    TraceScope trace("LoadProjectIntoDocument");
    // The reader holds every list within the store's capacity.
    std::copy(project.objects.begin(), project.objects.end(), ObjectArray);
    form.objnum = static_cast<int32_t>(project.objects.size());
    std::copy(project.routs.begin(), project.routs.end(), RoutObjectArray);
    form.tracecnt = static_cast<int32_t>(project.routs.size());
    const std::size_t entries = std::min(project.routindexes.size(), project.objects.size());
    for (std::size_t k = 0; k < entries; ++k) {
        const int32_t index = project.routindexes[k];
        RoutedFlagArray[k] = index >= 0;
        RoutIndexArray[k] = index >= 0 ? index : -1;
    }
    // The last transform and its marks belong to the document that was open: F9 must not
    // repeat it on this one.
    std::fill(std::begin(form.lastoperation), std::end(form.lastoperation), false);
    ClearSlots(EditMarkArray);
    ClearSlots(RedoMarkArray);
    TakeSavedCopies(form);
    StoreDocumentInAllSnapshots();
}

void TForm_Mivelta::Open1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Open1Click");
    if (!ReadyToReplaceProject(*this, projectslots::OpenQuestion, projectslots::OpenNotSaved)) {
        return;
    }

    if (OpenDialog1->Execute()) {
        refocusmain = true;
        const std::string path = OpenDialog1->FileName;
        const CadReadResult result = readCadProject(path);
        if (result.error == CadReadError::NotOpen) {
            RefuseFile(uiText(projectslots::NotOpen));
        } else if (!result.ok()) {
            RefuseCorruptedFile(path);
        } else {
            varinitnewcadproject();
            Caption = "Mivelta : " + path;
            projectfilename = path;
            const CadProject& project = result.project;
            if (project.hasheader) {
                ApplyProjectMaterial(project.header);
                applyWorkSize(*this, project.header);
                smoothedges = project.header.smoothedges;
                SmoothEdges1->Checked = project.header.smoothedges;
            }
            LoadProjectIntoDocument(*this, project);
        }
    }

    RepaintProject(*this);
    StaticText4->Caption = uiText(projectslots::IdleTip);
}
