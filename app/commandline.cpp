// Opening the project named on the command line at start-up: the shared ".cad" reader reads it
// whole into a result of its own, and only a file read whole replaces the empty document, its
// saved copies and every undo snapshot; a refused file leaves the document as it was.
#include "app/Mivelta1.h"

#include "app/startup.h"
#include "app/winmain.h"
#include "files/cadfile.h"
#include "files/projectcommands.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/menus.h"

#include <algorithm>
#include <string>

namespace {

// UiTextTable slots.
constexpr int CorruptedSlot = 92;
constexpr int NotOpenSlot = 212;
constexpr int WarningTitleSlot = 213;

const std::string& uiText(int slot) {
    return miveltaattribute.UiTextTable[slot];
}

void warn(const std::string& text) {
    Application->MessageBox(text, uiText(WarningTitleSlot), MB_OK);
    refocusmain = true;
}

// The document as a newly opened project starts: empty store, no command running, the start-up
// options, view and snaps with their menu ticks.
void resetForOpenedProject(TForm_Mivelta& f) {
    ClearSlots(ObjectArray);
    ClearSlots(RoutObjectArray);
    ClearSlots(RoutedFlagArray);
    ClearSlots(RoutIndexArray);
    f.objnum = 0;
    f.tracecnt = 0;

    for (bool* flag :
         {&f.drawline,         &f.drawcircle, &f.drawarc,      &f.drawspline, &f.eraseseg,
          &f.drawpoint,        &f.copyseg,    &f.copysegsel,   &f.pasteseg,   &f.breakseg,
          &f.breaksegsel,      &f.mirrorseg,  &f.mirrorsegsel, &f.rotateseg,  &f.routprof,
          &f.routprofsemiauto, &f.mergesel,   &f.scalesel,     &f.modify,     &f.eraserout,
          &f.protrusion,       &f.offsetauto, &f.winchk,       &f.winoriset,  &f.zoomwin,
          &f.oriset,           &f.pt2set,     &f.snapon,       &f.gridshown,  &f.gcodeoffset}) {
        *flag = false;
    }
    f.inputrotation = true;
    f.inputtranslation = false;
    f.tangent2pts = false;
    f.duplicate = true;

    f.originx = f.originy = f.originxprev = f.originyprev = 0.0;
    f.zoom = f.zoomprev = 1.0;
    f.scrollx = f.scrolly = f.scrollxprev = f.scrollyprev = 0;
    f.scrollxfirst = f.scrollyfirst = 0;
    f.scrolldelay = false;
    f.gridstep = 10;

    f.snapnearest = f.snapgrid = f.snapvertex = f.snaptangent = f.snapintersection = false;
    f.snapcenter = f.snapmidpoint = f.snapendpoint = true;
    const bool saved[8] = {false, true, true, true, false, false, false, false};
    std::copy(std::begin(saved), std::end(saved), std::begin(f.snapsaved));

    for (TMenuItem* item :
         {f.Center1, f.MidPoint1, f.EndPoint1, f.Segment1, f.Duplicate1, f.InputRotation1}) {
        item->Checked = true;
    }
    for (TMenuItem* item : {f.Nearest1, f.Grid2, f.Vertex1, f.Tangent1, f.Point2, f.Intersection1,
                            f.Window1, f.InputTranslation1, f.Tangent2pts1}) {
        item->Checked = false;
    }
}

} // namespace

void TForm_Mivelta::opencommandlinefunc() {
    TraceScope trace("TForm_Mivelta::opencommandlinefunc");
    drawobject.NotInDrawingMode();

    std::string path = commandline != nullptr ? commandline : "";
    if (!path.empty() && path.front() == '"') {
        path = miveltaattribute.removeQuote(path);
    }
    if (path.empty()) {
        return;
    }

    // The whole file is read and checked before anything of the document changes.
    CadReadResult result = readCadProject(path);
    if (result.error == CadReadError::NotOpen) {
        warn(uiText(NotOpenSlot));
        return;
    }
    if (!result.ok()) {
        warn(uiText(CorruptedSlot) + "  " + path);
        return;
    }
    const CadProject& project = result.project;

    miveltaattribute.PenStyleForDrawing();
    resetForOpenedProject(*this);
    Caption = "Mivelta : " + path;
    projectfilename = path;

    if (project.hasheader) {
        const CadHeader& header = project.header;
        ApplyProjectMaterial(header);
        smoothedges = header.smoothedges;
        SmoothEdges1->Checked = header.smoothedges;
        worksizetickfunc(header.workwidth, header.workheight);
        workwidth = header.workwidth;
        workheight = header.workheight;
        if (unitconv.imperial) {
            workwidth /= 2.54;
            workheight /= 2.54;
        }
        if (unitconv.metric) {
            metricfunc(this);
        } else {
            imperialfunc(this);
        }
        workpixels = WorkPixelsOfCm(header.workwidth, header.workheight, pixelspercm, zoom);
    }

    LoadProjectIntoDocument(*this, project);
}
