// TForm_Mivelta, the main window: beyond its controls the holder of nearly all shared state
// (counts, command and click-step state, picking results, view, options, machining and G-code
// settings, language, files, cost table, once-per-run notices), read and written directly by
// every subsystem; its one instance Form_Mivelta; the process-wide flags that go with it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "vcl/forms.h"
#include "vcl/types.h"

// An (x, y) pair of doubles (unzoomed pixels).
struct TDoublePoint {
    double x = 0.0;
    double y = 0.0;
};

// The twelve numbers of "cost.txt", in file order.
struct CostCoefficients {
    double plasticprice = 0.00222;
    double aluminiumprice = 0.00908;
    double woodprice = 0.00305;
    double timerate = 0.03;
    double holeprice1 = 1.5;
    double holeprice2 = 2.0;
    double holeprice3 = 2.5;
    double colourfactor = 1.2;
    double colour4factor = 2.0;
    double cleaningcharge = 2.5;
    double fixedcharge = 10.0;
    double costextra = 2.5;
};
static_assert(sizeof(CostCoefficients) == 12 * sizeof(double), "twelve doubles, in file order");

class TForm_Mivelta : public TForm {
public:
    using TForm::TForm;

    // ======== published controls (menus, panels, edit lines, status texts, scroll bars, timer,
    // ======== common dialogs)

    // ======== published event handlers

    // ======== worker methods

    // ======== state: document counts and edit bookkeeping
    int32_t objnum = 0;            // drawing objects in ObjectArray
    int32_t tickobjnum = 0;        // object count the timer last saw
    int32_t mergeobjbase = 0;      // object count before the last merge or library insertion
    int32_t copyobjbase = 0;       // object count before the last window copy
    int32_t mergeroutbase = 0;     // rout count before the last merge or insertion
    int32_t mergeroutend = -1;     // end of the rout block of a part inserted before the first one
    int32_t undoobjnum[10] = {};   // objnum of each undo snapshot, by ring slot
    int32_t undotracecnt[10] = {}; // tracecnt of each undo snapshot, by ring slot
    int32_t tracecnt = 0;          // rout objects in RoutObjectArray
    int32_t undoslot = 0;          // current ring slot, 1 to 10; 0 before the first snapshot

    // ======== state: command-mode flags (the command that is running)
    bool drawline = false; // also the base-point steps of copy, merge, protrusion and offset
    bool drawcircle = false;
    bool drawarc = false;
    bool drawspline = false;
    bool eraseseg = false;
    bool drawpoint = false;
    bool copyseg = false; // also the selection phase of merge, protrusion and automatic offset
    bool breakseg = false;
    bool mirrorseg = false;
    bool rotateseg = false;
    bool routprof = false;
    bool routprofsemiauto = false;
    bool mergesel = false;
    bool scalesel = false; // the factor is in inputvalue
    bool modify = false;
    bool eraserout = false;
    bool protrusion = false;
    bool offsetauto = false; // the whole family, told apart by the pocket form's offsetautomode
    bool zoomwin = false;

    // ======== state: click steps of the running command
    TPoint rubberend;  // px: end of the rubber band
    TPoint firstpoint; // px: first point of the object being entered
    int32_t polylinepoints = 0;
    bool winoriset = false; // first corner of the selection window placed
    TPoint winorigin;       // px: first corner of the selection or zoom window
    int32_t copyobj = 0;    // object picked for copy, move, protrusion or offset
    bool copysegsel = false;
    bool pasteseg = false;
    int32_t breakobj = 0;
    bool breaksegsel = false;
    int32_t mirrorobj = -1; // object picked for mirror or rotate; -1 none
    bool mirrorsegsel = false;
    bool oriset = false;
    bool pt2set = false;
    bool zoomsavedmodes[24] = {}; // command state saved while Zoom window runs
    std::string zoomsavedtip;
    std::string clicksavedtip;
    TPoint transbase;  // mu: base point of the copy, move or rotation being placed
    TPoint basepoint;  // mu: base point picked in this click; centre of the last rotation
    TPoint transpoint; // mu: current target point of the copy, move or rotation
    bool workcustomenter = false;
    bool inputrotenter = false;
    bool inputtransenter = false;
    bool drillcustomenter = false;
    bool depthcutenter = false;
    double inputvalue = 0.0;
    double inputvalue2 = 0.0;
    double inputvalue3 = 0.0;
    double inputdiameter = 0.0;
    double inputdepth = 0.0;
    double inputsinglecut = 0.0;
    // Copy or move of one object, of a window, rotation, protrusion of one object, of a window.
    bool lastoperation[5] = {};
    bool firstpointplaced = false;
    bool offsetrefusedshown[3] = {}; // points, parabolas, rotated parabolas
    bool offsetside = false;
    bool offsetprevside = false;
    int32_t lastoffsetobj = 0;
    double offsetjoinfactor = 1.0;
    bool offsetchainflag = false;
    int32_t offsetfirstsource = 0;
    int32_t offsetfirstobj = 0;
    int32_t offsetchaincount = 0;
    double redoprotrusionfactor = 80.0;
    double redoprotrusiontool = 0.222; // cm: 0.7 × the tool diameter at the last protrusion
    bool previewkind[3] = {};          // mouse-move preview running: merge, copy, rotate
    double rotateprevangle = 0.0;      // degrees
    double rotatestartangle = 0.0;     // degrees
    bool pointjustrouted = false;

    // ======== state: picking and query results (1,000,000 and 10,000,000 stand for none)
    int32_t nearestdistrout = 1000000; // px
    std::div_t divresult = {0, 0};     // view origin divided by the grid step
    int32_t nearestobj2 = 0;
    int32_t nearestobj = 0;
    int32_t nearestobjrout = 0;
    int32_t propobj = -1; // object shown in the information panel; -1 none
    int32_t intersectpair[2] = {};
    bool propshown = false;
    TPoint intersection[2];      // mu
    TPoint intersectionlocal[2]; // own frame of a rotated parabola
    TPoint closestlinepoint;     // mu
    TPoint linenearest;          // mu
    TPoint linefoot;             // mu
    TPoint closestsplinepoint;   // mu
    TPoint splinenearest;        // mu
    TPoint closestsplinevertex;  // mu
    TPoint gridnode;             // px
    TDoublePoint gridnodedbl;    // px
    TPoint splinevertex;         // mu
    TPoint mousepos;             // px
    TPoint prevmousepos;         // px
    bool forcemousemove = true;  // until the first timer tick

    // ======== state: view
    double zoom = 1.0;
    int32_t zoomhistorycount = 0; // levels of ViewHistory in use
    double zoomprev = 1.0;
    double originx = 0.0; // unzoomed px
    double originxprev = 0.0;
    double originy = 0.0;
    double originyprev = 0.0;
    int32_t scrollx = 0; // px
    int32_t scrollxprev = 0;
    int32_t scrollxfirst = 0;
    int32_t scrolly = 0;
    int32_t scrollyprev = 0;
    int32_t scrollyfirst = 0;
    bool scrolldelay = false;
    bool gridshown = false;
    bool statusshown = true;
    bool optionsshown = true;
    double workwidth = 58.7;  // in the unit shown
    double workheight = 38.4; // in the unit shown
    bool workdefault[2] = {true, true};
    TPoint workpixels; // px at the current zoom
    double pixelspercm = 20.0;
    double cmperpixel = 0.05;
    int32_t gridstep = 10; // in units of cmperpixel
    double markers[4] = {-1.0, -1.0, -1.0, -1.0};
    bool repainting = false;

    // ======== state: snap and input options
    bool winchk = false;
    bool snapon = false;
    // nearest, center, midpoint, endpoint, vertex, tangent, point, intersection
    bool snapsaved[8] = {false, true, true, true, false, false, false, false};
    bool snapnearest = false;
    bool snapcenter = true;
    bool snapgrid = false;
    bool snapmidpoint = true;
    bool snapendpoint = true;
    bool snapvertex = false;
    bool snaptangent = false;
    bool snappoint = false;
    bool snapintersection = false;
    bool duplicate = true;
    bool keepout = false;
    bool tangent2pts = false;
    bool inputrotation = true;
    bool inputtranslation = false;
    bool horiparabola = false;
    bool shiftdown = false;
    bool keyhandled = false;

    // ======== state: machining and G-code settings (cm, cm/min)
    bool smoothedges = true;
    // depth of single cut, depth of cut, finishing depth per pass, finish depth of cut
    bool linkedtomaterial[4] = {true, true, true, true};
    double drilldiameter = 0.3175;
    double filletradius = 1.0;
    double depthofcut = 0.4;
    double depthofsinglecut = 0.4;
    double materialsinglecut[4] = {0.4, 0.2, 2.54, 6.0}; // plastic, aluminium, wood, other
    double depthofcutfinish = 0.4;
    double depthofsinglecutfinish = 0.4;
    int32_t tap = 0;
    double clearance = 0.0;
    int32_t firstroutlocation = 3;
    double rapidrate = -1.0; // -1: defined in the controller
    double cuttingrate = -1.0;
    double downcutrate = -1.0;
    int32_t invertxy = 0;
    int32_t issuefeedrate = 0;
    int32_t issueg61g64 = 1;
    int32_t shortgwords = 0;
    int32_t zoriginsurface = 0;
    bool issuelinenumbers = true;
    int32_t spindlerpm = 600;
    bool feedsameline = false;
    bool peckdrilling = false;
    double continuoustolerance = 0.5; // degrees
    double holdzdistance = 0.15875;

    // ======== state: display, import, export and print
    bool showroutelements = true;
    bool showroutarrows = false;
    double ellipsedelta = 5.0; // degrees
    int32_t wheelincrement = 10;
    int32_t printcolor = 0;
    int32_t parabolastep = 100; // mu
    bool printfilename = true;
    int32_t canvascolor = 0;
    int32_t backgroundcolor = 0;
    int32_t toolwidthpx = 7;
    int32_t routpenwidth = 7;
    double tracewidthcanvas = 1.0;
    double tracewidthprint = 1.0;
    int32_t arrowlength = 8; // px
    TColor savedpencolor = clRed;

    // ======== state: geometry tolerances
    double geomtolerance = 0.001;
    double discriminanttolerance = 100000.0;
    double extenttolerance = 10.0;  // mu
    double pointpickradius = 600.0; // mu, divided by the zoom
    int32_t arcpointtolerance = 10; // mu

    // ======== state: language, files and cost table
    std::string projectfilename;
    int32_t languageindex = 0; // 0 English, 1 French, 2 Spanish
    int32_t costtableid = -1;
    CostCoefficients costcoefficients;
    std::string programdir; // install directory; empty when the registry names none

    // ======== state: notices shown once per run
    bool capacitywarned[3] = {}; // more than 90,000, 95,000 and 99,000 objects
    bool nothingselectedshown = false;
    bool routwindowhintshown = false;
    bool routhintshown = false;
    bool autorouthintshown = false;
    bool depthnoticeshown = false;
    bool throughcutfound = false;
    bool ellipsenoticeshown = false;
};

extern TForm_Mivelta* Form_Mivelta;

// ---- process-wide state beside the main window

// One level of the zoom-out history.
struct ViewLevel {
    double zoom = 1.0;
    double originx = 0.0; // unzoomed px
    double originy = 0.0;
};
inline ViewLevel ViewHistory[10];

// Set after a message box or dialog: the next timer tick gives the main window the focus back.
inline bool refocusmain = false;
// The lathe features, on as the system ships.
inline bool lathemode = true;
