// File > Import .DXF: the command around the DXF reader. The file is read and checked whole
// before anything of the project changes; a refused file leaves drawing, routing, name, caption,
// saved copies and undo ring as they were. An imported drawing replaces the document and becomes
// its saved state and every undo snapshot.
#include "files/dxfreader.h"
#include "files/projectcommands.h"

#include "app/Mivelta1.h"
#include "model/capacityguard.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

#include <string>
#include <utility>

namespace {

// The closing messages, both titled by entry 514.
constexpr int NoMeasurementMessage = 512;
constexpr int ZoomOutMessage = 513;
constexpr int ClosingTitle = 514;

} // namespace

void TForm_Mivelta::ImportDXFClickEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::ImportDXFClickEvent");
    if (!ReadyToReplaceProject(*this, projectslots::OpenQuestion, projectslots::OpenNotSaved)) {
        return;
    }
    if (!OpenDialog3->Execute()) {
        return;
    }
    refocusmain = true;
    const std::string path = OpenDialog3->FileName;

    DxfImportSettings settings;
    settings.metric = unitconv.metric;
    settings.ellipsedelta = ellipsedelta;
    settings.diameter = drilldiameter;
    settings.depth = depthofcut;
    settings.tap = tap;
    DxfReadResult result = readDxfDrawing(path, settings);
    switch (result.error) {
    case DxfReadError::None:
        break;
    case DxfReadError::NotOpen:
        RefuseFile(miveltaattribute.UiTextTable[projectslots::NotOpen]);
        return;
    case DxfReadError::TooManyObjects:
        CapacityGuard(ObjectCapacity, 1); // warns, as every append past the capacity does
        return;
    default:
        RefuseFile(miveltaattribute.UiTextTable[projectslots::Corrupted] + "  " + path);
        return;
    }

    varinitnewcadobjects();
    Caption = "Mivelta : " + path;
    CadProject drawing;
    drawing.objects = std::move(result.objects);
    LoadProjectIntoDocument(*this, drawing);
    RepaintProject(*this);
    const int message = result.measurementseen ? ZoomOutMessage : NoMeasurementMessage;
    Application->MessageBox(miveltaattribute.UiTextTable[message],
                            miveltaattribute.UiTextTable[ClosingTitle], MB_OK);
    refocusmain = true;
}
