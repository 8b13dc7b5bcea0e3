// The main window's constructor: the controls, the start state of every field and of the document
// arrays, the install folder read from the registry, the start pictures and the window icon
// loaded from it, and the English text table.
#include "app/Mivelta1.h"

#include "i18n/english.h"
#include "model/objectrecord.h"
#include "model/objectstore.h"
#include "model/staticinit.h"
#include "model/trace.h"
#include "render/miveltaattribute.h"
#include "vcl/extctrls.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/paths.h"
#include "vcl/registry.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Where the installer records the install folder; the key ends with the application title.
const char* const uninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mivelta";

// The pictures of the options panel (0 to 10), the configuration panel (11 to 13) and the leader
// wizard (14), by picture slot.
const char* const startPictures[] = {
    "inp_num.bmp",
    "inp_rot_line.bmp",
    "inp_trans.bmp",
    "sel_win.bmp",
    "sel_seg.bmp",
    "dupli_on.bmp",
    "dupli_off.bmp",
    "para_hori_3pts.bmp",
    "para_verti_3pts.bmp",
    "para_hori_2pts_tang.bmp",
    "para_verti_2pts_tang.bmp",
    "config_mat_hrdplast.bmp",
    "config_mot_3stp0svr.bmp",
    "config_cnc_mach3.bmp",
    "leadrefpic1.bmp",
};
static_assert(sizeof(startPictures) / sizeof(startPictures[0]) == UiBitmapSlots - 1,
              "the last picture slot is not loaded at start");

const char* const idleTip = "TIP : 'select a MENU Command'";

} // namespace

std::string ReadInstallRegistryValue(const std::string& name) {
    auto registry = std::make_unique<TRegistry>();
    registry->RootKey = HKEY_LOCAL_MACHINE;
    std::string text;
    if (registry->OpenKey(uninstallKey, false)) {
        text = registry->ReadString(name);
        registry->CloseKey();
    }
    return text;
}

bool LatheModeFromRegistry() {
    return ReadInstallRegistryValue("LatheMode") != "0";
}

TForm_Mivelta::TForm_Mivelta(TComponent* Owner) : TForm(Owner) {
    CreateFormResource();
    TraceScope trace("TForm_Mivelta::TForm_Mivelta");
    miveltaattribute.PenStyleForDrawing();
    // Every number the program formats or parses, files included, uses the point.
    DecimalSeparator = '.';
    vcl::forceCNumericLocale();

    // ---- the settings that do not start at 0
    pixelspercm = 20.0;
    cmperpixel = 0.05;
    showroutelements = true;
    ellipsedelta = 5.0;
    wheelincrement = 10;
    parabolastep = 100;
    printfilename = true;
    toolwidthpx = 7;
    routpenwidth = 7;
    tracewidthcanvas = 1.0;
    tracewidthprint = 1.0;
    arrowlength = 8;
    savedpencolor = clRed;
    geomtolerance = 0.001;
    discriminanttolerance = 100000.0;
    extenttolerance = 10.0;
    pointpickradius = 600.0;
    arcpointtolerance = 10;
    firstoffsetradius = 1.0;
    continuoustolerance = 0.5;
    holdzdistance = 0.15875;
    costtableid = -1;
    costcoefficients = CostCoefficients();
    materialsinglecut[0] = 0.4;
    materialsinglecut[1] = 0.2;
    materialsinglecut[2] = 2.54;
    materialsinglecut[3] = 6.0;
    depthofsinglecut = 0.4;
    workwidth = 58.7;
    workheight = 38.4;
    workdefault[0] = true;
    workdefault[1] = true;
    std::fill(std::begin(linkedtomaterial), std::end(linkedtomaterial), true);
    depthofcutfinish = 0.4;
    depthofsinglecutfinish = 0.4;
    filletradius = 1.0;
    StaticText4->Caption = idleTip;

    // ---- counts, command modes and click steps
    objnum = 0;
    tickobjnum = 0;
    tracecnt = 0;
    mergeobjbase = 0;
    copyobjbase = 0;
    mergeroutbase = 0;
    mergeroutend = -1;
    std::fill(std::begin(undoobjnum), std::end(undoobjnum), 0);
    std::fill(std::begin(undotracecnt), std::end(undotracecnt), 0);
    nearestdistrout = 1000000;
    drawline = drawcircle = drawarc = drawspline = false;
    eraseseg = drawpoint = copyseg = breakseg = mirrorseg = rotateseg = false;
    routprof = routprofsemiauto = mergesel = scalesel = modify = eraserout = false;
    protrusion = offsetauto = zoomwin = gcodeoffset = false;
    winoriset = copysegsel = pasteseg = breaksegsel = mirrorsegsel = oriset = pt2set = false;
    workcustomenter = drillcustomenter = depthcutenter = false;
    firstpointplaced = false;
    propshown = false;
    propobj = -1;
    inputvalue = inputvalue2 = inputvalue3 = 0.0;
    inputdiameter = inputdepth = inputsinglecut = 0.0;

    // ---- the object information panel starts hidden (Edit11 is the Edit menu)
    showobjectinfopanel(false);

    projectfilename.clear();

    // ---- the document: every record and mark over the whole capacity
    ClearObjectStore();

    undoslot = 0;
    std::fill(std::begin(markers), std::end(markers), -1.0);
    std::fill(std::begin(ViewHistory), std::end(ViewHistory), ViewLevel{1.0, 0.0, 0.0});
    zoomhistorycount = 0;
    mirrorobj = -1;

    std::fill(std::begin(lastoperation), std::end(lastoperation), false);
    redoprotrusionfactor = 80.0;
    redoprotrusiontool = 0.222;

    // ---- snap: center, midpoint and endpoint on, snap itself off
    snapon = false;
    gridshown = false;
    snapnearest = snapgrid = snapvertex = snaptangent = snapintersection = false;
    Center1->Checked = true;
    MidPoint1->Checked = true;
    EndPoint1->Checked = true;
    snapcenter = snapmidpoint = snapendpoint = true;
    horiparabola = false;
    const bool savedsnaps[8] = {false, true, true, true, false, false, false, false};
    std::copy(std::begin(savedsnaps), std::end(savedsnaps), std::begin(snapsaved));

    // ---- options
    duplicate = true;
    inputrotation = true;
    inputrotenter = inputtransenter = inputtranslation = tangent2pts = false;
    statusshown = optionsshown = showroutelements = true;
    showroutarrows = false;
    gridstep = 10;

    // ---- menu check marks
    Center1->Checked = true;
    MidPoint1->Checked = true;
    EndPoint1->Checked = true;
    for (TMenuItem* item : {Nearest1, Grid2, Vertex1, Tangent1, Point2, Intersection1}) {
        item->Checked = false;
    }
    Segment1->Checked = true;
    Window1->Checked = false;
    winchk = false;
    Duplicate1->Checked = true;
    InputRotation1->Checked = true;
    InputTranslation1->Checked = false;
    Tangent2pts1->Checked = false;

    // ---- view
    zoom = zoomprev = 1.0;
    originx = originy = originxprev = originyprev = 0.0;
    scrollx = scrolly = scrollxprev = scrollyprev = scrollxfirst = scrollyfirst = 0;
    scrolldelay = false;

    // ---- print, mouse and G-code
    printfilename = true;
    canvascolor = 0;
    backgroundcolor = 0;
    mousepos = TPoint();
    prevmousepos = TPoint();
    forcemousemove = true;
    smoothedges = true;
    workcustomenter = drillcustomenter = depthcutenter = false;
    drilldiameter = 0.3175;
    depthofcut = 0.4;
    tap = 0;
    clearance = 0.0;
    firstroutlocation = 3;
    rapidrate = cuttingrate = downcutrate = -1.0;
    invertxy = 0;
    issuefeedrate = 0;
    issueg61g64 = 1;
    shortgwords = 0;
    zoriginsurface = 0;
    issuelinenumbers = true;
    spindlerpm = 600;
    feedsameline = false;
    peckdrilling = false;
    printcolor = 0;
    parabolastep = 100;
    ellipsedelta = 5.0;
    wheelincrement = 10;

    // ---- the install folder, then the pictures and the icon from it (or the current folder). A
    // file that cannot be read stops the construction with the library's file error, naming it.
    programdir = ReadInstallRegistryValue("InstallLocation");
    for (int slot = 0; slot < UiBitmapSlots - 1; ++slot) {
        UiBitmaps[slot]->LoadFromFile(vcl::dataPath(programdir, startPictures[slot]));
    }
    Icon->LoadFromFile(vcl::dataPath(programdir, "mvlogo.ico"));

    languageindex = 0;
    EnglishTextTable();
}
