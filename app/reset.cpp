// The two document resets of the main window: the full one before File > New and the imports
// (empty document, saved copies and undo ring, editing defaults, repaint) and the light one before
// File > Open (the reader then sets the count, the saved copies and the ring). Neither touches
// the machining, G-code, display, tolerance, language, file-path or cost settings.
#include "app/Mivelta1.h"

#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/extctrls.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

namespace {

constexpr int SnapOffSlot = 266; // "Snap (F3) : OFF"
const char* const idleTip = "TIP : 'select a MENU Command'";

// nearest, center, midpoint, endpoint, vertex, tangent, point, intersection
constexpr bool defaultSnapSaved[8] = {false, true, true, true, false, false, false, false};

void clearCommandModes(TForm_Mivelta& f) {
    f.drawline = f.drawcircle = f.drawarc = f.drawspline = false;
    f.eraseseg = f.drawpoint = f.copyseg = f.breakseg = f.mirrorseg = f.rotateseg = false;
    f.routprof = f.routprofsemiauto = f.mergesel = f.scalesel = f.modify = f.eraserout = false;
    f.protrusion = f.offsetauto = f.zoomwin = f.gcodeoffset = false;
}

// Snap stays off until F3, so its nine kind boxes on the options panel cannot be used.
void disableSnapBoxes(TForm_Mivelta& f) {
    for (TCheckBox* box : {f.Nearest, f.Center, f.Grid, f.MidPoint, f.EndPoint, f.Vertex, f.Tangent,
                           f.Point, f.Intersection}) {
        box->Enabled = false;
    }
}

// Center, midpoint and endpoint snapping on, every other kind off, with their menu ticks.
void defaultSnapKinds(TForm_Mivelta& f) {
    f.snapnearest = f.snapgrid = f.snapvertex = f.snaptangent = false;
    f.snappoint = f.snapintersection = false;
    f.Center1->Checked = true;
    f.MidPoint1->Checked = true;
    f.EndPoint1->Checked = true;
    f.snapcenter = f.snapmidpoint = f.snapendpoint = true;
    for (TMenuItem* item :
         {f.Nearest1, f.Grid2, f.Vertex1, f.Tangent1, f.Point2, f.Intersection1}) {
        item->Checked = false;
    }
    std::copy(std::begin(defaultSnapSaved), std::end(defaultSnapSaved), std::begin(f.snapsaved));
}

// Picking by segment, duplicating copies, typed rotation: the option ticks a new document has.
void defaultOptionTicks(TForm_Mivelta& f) {
    f.Segment1->Checked = true;
    f.Window1->Checked = false;
    f.winchk = false;
    f.Duplicate1->Checked = true;
    f.InputRotation1->Checked = true;
    f.InputTranslation1->Checked = false;
    f.Tangent2pts1->Checked = false;
}

void viewAtOrigin(TForm_Mivelta& f) {
    f.originx = f.originy = f.originxprev = f.originyprev = 0.0;
    f.zoom = f.zoomprev = 1.0;
    f.scrollx = f.scrolly = f.scrollxprev = f.scrollyprev = f.scrollxfirst = f.scrollyfirst = 0;
    f.scrolldelay = false;
}

} // namespace

void TForm_Mivelta::varinitnewcadobjects() {
    TraceScope trace("TForm_Mivelta::varinitnewcadobjects");
    drawobject.NotInDrawingMode();
    miveltaattribute.PenStyleForDrawing();

    // ---- counts
    objnum = 0;
    mergeobjbase = 0;
    mergeroutbase = 0;
    mergeroutend = -1;
    tracecnt = 0;
    nearestdistrout = 1000000;
    std::fill(std::begin(undoobjnum), std::end(undoobjnum), 0);
    std::fill(std::begin(undotracecnt), std::end(undotracecnt), 0);

    // ---- command state
    clearCommandModes(*this);
    copysegsel = pasteseg = breaksegsel = mirrorsegsel = false;
    winoriset = oriset = pt2set = propshown = false;
    std::fill(std::begin(capacitywarned), std::end(capacitywarned), false);
    nearestobjrout = 0;
    propobj = -1;
    inputvalue = inputvalue2 = inputvalue3 = inputdiameter = inputdepth = 0.0;

    // ---- the object information panel (Edit11 is the Edit menu)
    showobjectinfopanel(false);

    projectfilename.clear();

    // ---- the document, its saved copies and the undo ring, over the whole capacity
    ClearDocumentArrays();

    // The empty document is the saved state.
    savedobjnum = 0;
    savedtracecnt = 0;
    savedrouting.clear();

    undoslot = 0;
    std::fill(std::begin(markers), std::end(markers), -1.0);
    std::fill(std::begin(ViewHistory), std::end(ViewHistory), ViewLevel{1.0, 0.0, 0.0});
    zoomhistorycount = 0;
    mirrorobj = -1;

    for (bool* marks : {WindowSelectionArray, RedoMarkArray}) {
        ClearSlots(marks);
    }
    std::fill(std::begin(lastoperation), std::end(lastoperation), false);
    snapon = false;
    disableSnapBoxes(*this);

    // ---- snap and option defaults
    gridshown = false;
    defaultSnapKinds(*this);
    duplicate = true;
    inputrotation = true;
    inputrotenter = inputtransenter = inputtranslation = tangent2pts = false;
    statusshown = true;
    RoutElements1->Checked = true;
    showroutelements = true;
    ShowRoutArrow1->Checked = false;
    showroutarrows = false;
    gridstep = 10;
    defaultOptionTicks(*this);

    viewAtOrigin(*this);
    UpdateWorkPixels();

    repainting = true;
    miveltaattribute.UpdateFillExtArea();
    repainting = false;
}

// The status line shown with snap off, the grid hidden and its caption plain.
void TForm_Mivelta::resetstatuslineandgrid() {
    StaticText3->Caption = miveltaattribute.UiTextTable[SnapOffSlot] + std::string(34, ' ');
    StaticText2->Width = 216;
    Grid1->Checked = false;
    gridshown = false;
    drawobject.Grid(gridstep, false);
    static const char* const gridCaptions[] = {"Grid", "Grille", "Grid"};
    if (languageindex >= 0 && languageindex < 3) {
        Grid1->Caption = gridCaptions[languageindex];
    }
    showstatusline(true);
    statusshown = true;
}

void TForm_Mivelta::varinitnewcadproject() {
    TraceScope trace("TForm_Mivelta::varinitnewcadproject");
    miveltaattribute.PenStyleForDrawing();

    // ---- the drawing and the rout sequence; the reader fills them and the rest
    ClearSlots(ObjectArray);
    ClearSlots(RoutObjectArray);
    ClearSlots(RoutedFlagArray);
    ClearSlots(RoutIndexArray);
    ClearSlots(WindowSelectionArray);

    // ---- command state
    clearCommandModes(*this);
    copysegsel = pasteseg = breaksegsel = mirrorsegsel = false;
    tracecnt = 0;
    inputrotation = true;
    inputtranslation = tangent2pts = false;
    winchk = winoriset = zoomwin = false;

    viewAtOrigin(*this);
    oriset = pt2set = snapon = false;
    disableSnapBoxes(*this);

    resetstatuslineandgrid();

    // ---- snap and option defaults
    defaultSnapKinds(*this);
    RoutElements1->Checked = true;
    showroutelements = true;
    ShowRoutArrow1->Checked = false;
    showroutarrows = false;
    defaultOptionTicks(*this);
    duplicate = true;
    gridstep = 10;

    // ---- automatic-offset chain
    offsetside = prevoffsetside = false;
    firstpointplaced = false;
    firstoffsetradius = 1.0;
    offsettieflip = false;
    firstoffsetsource = 0;
    firstoffsetobj = 0;
    offsetchaincount = 0;

    repainting = false;
    StaticText4->Caption = idleTip;
}
