// File > Export .DXF: the command around the DXF writer. It ends the running command, checks the
// routing, asks for the file with its overwrite question and shows "File not saved." when the
// file was not written whole; the drawing, the routing, the saved state and the view stay as
// they were.
#include "files/dxfwriter.h"

#include <algorithm>
#include <string>

#include "app/Mivelta1.h"
#include "cnc/exportfiles.h"
#include "files/projectcommands.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"

namespace {

DxfExportSettings DxfExportSettingsOf(const TForm_Mivelta& form) {
    DxfExportSettings s;
    s.metric = unitconv.metric;
    s.workwidth = form.workwidth;
    s.workheight = form.workheight;
    s.parabolastep = form.parabolastep;
    s.cmperunit = unitconv.cmperunit;
    s.inchperunit = unitconv.inchperunit;
    return s;
}

} // namespace

void TForm_Mivelta::FileExportDXFClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::FileExportDXFClickEvent");
    EndRunningCommand(*this);
    if (compute.integritycheck()) {
        ShowIntegrityCorrected();
        return;
    }
    std::string path;
    if (!ChooseExportFile(*SaveDialog4, path, projectslots::SaveNotSaved)) {
        return;
    }
    const int32_t count = std::clamp(objnum, 0, ObjectCapacity);
    if (!WriteDxfFile(path, ObjectArray, count, DxfExportSettingsOf(*this)).ok()) {
        // As for a file that cannot be created: both messages.
        ExportNotSaved(projectslots::SaveAsNotSaved);
        ExportNotSaved(projectslots::SaveNotSaved);
    }
}
