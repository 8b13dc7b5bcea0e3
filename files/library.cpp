// Library drawing insertion: a ".cad" drawing of the library (a glyph, a symbol, a template)
// scaled, shifted and given the current tool, inserted before the first rout or after the last
// rout as one call of a block that the caller then hands to merge placement.
#include "files/partinsert.h"
#include "files/projectcommands.h"

#include "app/Mivelta1.h"
#include "commands/zoom.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "render/drawobject.h"
#include "vcl/forms.h"

#include <algorithm>
#include <string>

namespace {

constexpr int BeforeFirstRout = 1;
constexpr int AfterLastRout = 0;

} // namespace

int TForm_Mivelta::appendfunc(TForm_Mivelta* form, const std::string& path, double scale, int mode,
                              bool firstdrawing, int32_t frontcount, int32_t xoffset,
                              int32_t yoffset, bool drawingonly) {
    TraceScope trace("TForm_Mivelta::appendfunc");
    LibraryCall call;
    call.path = path;
    call.scale = scale;
    call.mode = mode;
    call.firstdrawing = firstdrawing;
    call.frontcount = frontcount;
    call.xoffset = xoffset;
    call.yoffset = yoffset;
    call.drawingonly = drawingonly;
    const LibraryInsertOutcome outcome =
        InsertLibraryDrawing(form != nullptr ? *form : *this, call);
    return outcome == LibraryInsertOutcome::Inserted ? 1 : 0;
}

LibraryInsertOutcome InsertLibraryDrawing(TForm_Mivelta& f, const LibraryCall& call) {
    TraceScope trace("InsertLibraryDrawing");
    const std::string& path = call.path;
    const int mode = call.mode;
    const bool firstdrawing = call.firstdrawing;
    const bool drawingonly = call.drawingonly;
    // A command held by a zoom window too: the placement that follows clears the zoom window.
    StepBackWhatRuns(f);
    const bool keepoutdepth = f.keepout && drawingonly;
    if (firstdrawing) {
        // The block starts here whatever becomes of this call: a first drawing that is missing
        // or finds no room must not leave the last merge's bases, or placing the block would
        // carry rout objects of the drawing with it.
        f.mergeroutend = -1;
        f.mergeobjbase = f.objnum;
        f.mergeroutbase = f.tracecnt;
        ClearWindowSelection(f);
    }
    drawobject.NotInDrawingMode();
    refocusmain = true;

    CadProject part;
    if (!ReadPartForInsertion(path, part)) {
        return LibraryInsertOutcome::Refused;
    }
    if (mode != BeforeFirstRout && mode != AfterLastRout) {
        refocusmain = true;
        return LibraryInsertOutcome::Refused;
    }
    const bool front = mode == BeforeFirstRout;
    const bool withrouting = front || !drawingonly;
    if (!withrouting) {
        part.routs.clear(); // reading stops at the drawing's end
        part.routindexes.clear();
    }
    LibraryTransform transform;
    transform.scale = call.scale;
    transform.xoffset = call.xoffset;
    transform.yoffset = call.yoffset;
    transform.diameter = f.drilldiameter;
    transform.depth = f.depthofcut;
    transform.keepoutdepth = keepoutdepth && !front;
    // Refused before anything changes: a drawing that leaves the machine range when scaled, one
    // whose routing the integrity check would reject, one the store has no room for.
    if (!TransformLibraryDrawing(part, transform) || (withrouting && !PartRoutingSound(part))) {
        RefuseCorruptedFile(path);
        return LibraryInsertOutcome::Refused;
    }
    if (!PartFitsDocument(f, part, withrouting, !firstdrawing)) {
        return LibraryInsertOutcome::NoRoom;
    }

    const int32_t inserted = InsertPartIntoDocument(f, part, front, withrouting);
    if (front && inserted > 0) {
        // The block's count: the calls before this one add to the front count passed in.
        f.mergeroutend = (firstdrawing ? 0 : std::max<int32_t>(call.frontcount, 0)) + inserted;
    }
    refocusmain = true;
    return LibraryInsertOutcome::Inserted;
}
