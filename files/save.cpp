// File > Save and File > Save As, the modified-since-save test and the save-changes question run
// before the project is replaced or abandoned. A project counts as saved only once its file has
// been written whole, checksum included; a cancel or a failed write keeps it and ends the command.
#include "files/projectcommands.h"

#include "app/Mivelta1.h"
#include "commands/zoom.h"
#include "files/cadwriter.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/forms.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <sys/stat.h>

namespace {

void notSaved(int slot) {
    ProjectBox(slot, MB_OK);
    refocusmain = true;
}

// Asked when `path` already holds something; true when it may be replaced.
bool mayOverwrite(const std::string& path) {
    if (!ProjectFileExists(path)) {
        return true;
    }
    const int answer = ProjectBox(projectslots::Overwrite, MB_YESNO);
    refocusmain = true;
    return answer == IDYES;
}

int32_t liveCount(int32_t count) {
    return std::clamp(count, 0, ObjectCapacity);
}

int32_t routIndexOf(int32_t i) {
    return RoutedFlagArray[i] ? RoutIndexArray[i] : -1;
}

// Writes the live project to `path` and, once the file is complete, makes it the saved state
// under that name. False (nothing of the project changed) when the write failed.
bool saveTo(TForm_Mivelta& form, const std::string& path) {
    if (!writecadprojectfunc(form, path).ok()) {
        return false;
    }
    TakeSavedCopies(form);
    form.Caption = "Mivelta : " + path;
    return true;
}

// The start of both save commands: false when the routing had to be corrected.
bool readyToSave(TForm_Mivelta& form) {
    EndRunningCommand(form);
    if (compute.integritycheck()) {
        ShowIntegrityCorrected();
        return false;
    }
    return true;
}

} // namespace

// ---- steps every project command shares

void EndRunningCommand(TForm_Mivelta& form) {
    // A copy or rotation held by a zoom window has its working copy in the drawing: it is stepped
    // back too, or the project saved next would hold that copy as an object of its own.
    StepBackWhatRuns(form);
    drawobject.NotInDrawingMode();
}

void RepaintProject(TForm_Mivelta& form) {
    form.repainting = true;
    miveltaattribute.UpdateFillExtArea();
    form.repainting = false;
}

int ProjectBox(int slot, int flags) {
    return Application->MessageBox(miveltaattribute.UiTextTable[slot],
                                   miveltaattribute.UiTextTable[slot + 1], flags);
}

void RefuseFile(const std::string& text) {
    Application->MessageBox(text, miveltaattribute.UiTextTable[projectslots::WarningTitle], MB_OK);
    refocusmain = true;
}

void RefuseCorruptedFile(const std::string& path) {
    RefuseFile(miveltaattribute.UiTextTable[projectslots::Corrupted] + "  " + path);
}

bool ProjectFileExists(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        return true;
    }
    // Anything else (no permission to look, a loop of links) may hide a file worth keeping.
    return errno != ENOENT && errno != ENOTDIR;
}

// ---- the saved state

void TakeSavedHeader(TForm_Mivelta& form) {
    form.savedheader = cadHeaderText(cadHeaderOfDocument(form));
}

void TakeSavedCopies(TForm_Mivelta& form) {
    TakeSavedHeader(form);
    RaiseDocumentExtent(form.objnum, form.tracecnt);
    CopySlots(ObjectArray, SavedObjectArray, DrawingExtent());
    CopySlots(RoutObjectArray, SavedRoutObjectArray, RoutExtent());
    form.savedobjnum = form.objnum;
    form.savedtracecnt = form.tracecnt;
    const int32_t objnum = liveCount(form.objnum);
    form.savedrouting.resize(static_cast<std::size_t>(objnum));
    for (int32_t i = 0; i < objnum; ++i) {
        form.savedrouting[static_cast<std::size_t>(i)] = routIndexOf(i);
    }
}

bool projectmodifiedcheck(const TForm_Mivelta& form) {
    TraceScope trace("projectmodifiedcheck");
    if (form.objnum != form.savedobjnum || form.tracecnt != form.savedtracecnt) {
        return true;
    }
    if (!form.savedheader.empty() && cadHeaderText(cadHeaderOfDocument(form)) != form.savedheader) {
        return true;
    }
    const int32_t objnum = liveCount(form.objnum);
    const int32_t tracecnt = liveCount(form.tracecnt);
    if (!std::equal(ObjectArray, ObjectArray + objnum, SavedObjectArray) ||
        !std::equal(RoutObjectArray, RoutObjectArray + tracecnt, SavedRoutObjectArray)) {
        return true;
    }
    if (form.savedrouting.size() != static_cast<std::size_t>(objnum)) {
        return true;
    }
    for (int32_t i = 0; i < objnum; ++i) {
        if (routIndexOf(i) != form.savedrouting[static_cast<std::size_t>(i)]) {
            return true;
        }
    }
    return false;
}

// ---- the save-changes question

bool savechangesquestionfunc(TForm_Mivelta& form, int questionslot, int notsavedslot,
                             SaveChangesVariant variant) {
    TraceScope trace("savechangesquestionfunc");
    if (compute.integritycheck()) {
        ShowIntegrityCorrected();
        return false;
    }
    const int answer = ProjectBox(questionslot, MB_YESNOCANCEL);
    refocusmain = true;
    if (answer == IDNO) {
        return true;
    }
    if (answer != IDYES) {
        return false;
    }
    // Only a path chosen in this showing of the dialog is written; a cancel keeps the project.
    if (!form.SaveDialog1->Execute()) {
        return false;
    }
    refocusmain = true;
    const std::string path = form.SaveDialog1->FileName;
    if (!mayOverwrite(path)) {
        // Exit's question reads "No to Exit without save".
        return variant == SaveChangesVariant::Exit;
    }
    if (!writecadprojectfunc(form, path).ok()) {
        notSaved(notsavedslot);
        return false;
    }
    if (variant == SaveChangesVariant::Document) {
        form.Caption = "Mivelta : " + path;
        form.projectfilename = path;
    }
    return true;
}

bool ReadyToReplaceProject(TForm_Mivelta& form, int questionslot, int notsavedslot) {
    EndRunningCommand(form);
    RepaintProject(form);
    return !projectmodifiedcheck(form) ||
           savechangesquestionfunc(form, questionslot, notsavedslot, SaveChangesVariant::Document);
}

// ---- File > Save and File > Save As

void TForm_Mivelta::FileSaveClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::FileSaveClickEvent");
    if (!readyToSave(*this)) {
        return;
    }
    if (projectfilename.empty()) {
        if (!SaveDialog1->Execute()) {
            notSaved(projectslots::SaveNotSaved);
            return;
        }
        refocusmain = true;
        const std::string path = SaveDialog1->FileName;
        if (!mayOverwrite(path)) {
            return;
        }
        // A name chosen here is the project's from now on, even if it cannot be written.
        projectfilename = path;
    }
    if (!saveTo(*this, projectfilename)) {
        notSaved(projectslots::SaveNotSaved);
    }
}

void TForm_Mivelta::FileSaveAsClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::FileSaveAsClickEvent");
    if (!readyToSave(*this)) {
        return;
    }
    if (!SaveDialog1->Execute()) {
        notSaved(projectslots::SaveNotSaved);
        return;
    }
    refocusmain = true;
    const std::string path = SaveDialog1->FileName;
    if (!mayOverwrite(path)) {
        return;
    }
    if (!saveTo(*this, path)) {
        notSaved(projectslots::SaveAsNotSaved);
        return;
    }
    projectfilename = path;
}
