// The two document resets after a session of editing: the full one empties the document, its
// saved copies and the undo ring and restores the editing defaults; the light one clears the
// drawing and the command state but leaves the count, saved copies, ring and history to the
// project reader, resets the status line and erases the grid. Neither touches the settings.
#include "app/Mivelta1.h"

#include "model/compute.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "settings/C_select.h"
#include "tests/support/startpictures.h"
#include "tests/support/vcltest.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Compares ObjectCapacity elements whatever the drawing's count is, so a stale element behind the
// last object fails as well. The length of the argument is not checked: an array passed here must
// hold at least that many elements.
template <typename T> bool allAre(const T* array, T value) {
    return std::all_of(array, array + ObjectCapacity, [&](const T& v) { return v == value; });
}

ObjectRecord lineRecord(int32_t x) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = x;
    r.x2 = x + 100;
    r.y1 = r.y2 = 50;
    return r;
}

// Every setting a reset must leave alone, by value.
auto settingsOf(const TForm_Mivelta& f) {
    const CostCoefficients& c = f.costcoefficients;
    // make_tuple copies its arguments, so the result is a snapshot that later changes to the
    // window cannot reach. The plain arrays go in as vectors for that reason: passed directly they
    // would decay to pointers, and two snapshots would compare the same addresses instead of the
    // old and new elements. A setting added to the window is guarded only once it is listed here
    // and given an unusual value in changeSettings.
    return std::make_tuple(
        // machining and G-code
        f.smoothedges, std::vector<bool>(f.linkedtomaterial, f.linkedtomaterial + 4),
        f.drilldiameter, f.filletradius, f.depthofcut, f.depthofsinglecut,
        std::vector<double>(f.materialsinglecut, f.materialsinglecut + 4), f.depthofcutfinish,
        f.depthofsinglecutfinish, f.tap, f.clearance, f.firstroutlocation, f.rapidrate,
        f.cuttingrate, f.downcutrate, f.invertxy, f.issuefeedrate, f.issueg61g64, f.shortgwords,
        f.zoriginsurface, f.issuelinenumbers, f.spindlerpm, f.feedsameline, f.peckdrilling,
        f.continuoustolerance, f.holdzdistance, f.keepout,
        // display, print and work area
        f.ellipsedelta, f.wheelincrement, f.printcolor, f.parabolastep, f.printfilename,
        f.canvascolor, f.backgroundcolor, f.toolwidthpx, f.routpenwidth, f.tracewidthcanvas,
        f.tracewidthprint, f.arrowlength, f.savedpencolor, f.optionsshown, f.workwidth,
        f.workheight, f.pixelspercm, f.cmperpixel, unitconv.metric,
        // tolerances
        f.geomtolerance, f.discriminanttolerance, f.extenttolerance, f.pointpickradius,
        f.arcpointtolerance,
        // language, files, cost table, notices and the material
        f.languageindex, f.programdir, f.costtableid,
        std::vector<double>{c.plasticprice, c.aluminiumprice, c.woodprice, c.timerate, c.holeprice1,
                            c.holeprice2, c.holeprice3, c.colourfactor, c.colour4factor,
                            c.cleaningcharge, c.fixedcharge, c.costextra},
        f.nothingselectedshown, f.routwindowhintshown, f.routhintshown, f.autorouthintshown,
        f.depthnoticeshown, f.ellipsenoticeshown, designattr.materialcode, designattr.thickness,
        designattr.typetext);
}

// Gives each test a newly created main window and two helpers that move it far from its start
// state, changeSettings for what a reset must keep and editSession for what it may clear. The
// expectations common to both resets sit in expectEditingDefaults, so that the tests of a single
// reset hold just what differs.
class ResetTest : public testing::Test {
protected:
    void SetUp() override {
        testpictures::writeStartPictures();
        Application->CreateForm(&Form_Mivelta);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so f() is not used on a
        // null pointer when the window could not be created.
        ASSERT_NE(Form_Mivelta, nullptr);
        // With the timer off, no timer event can change the window between the steps of a test.
        f().Timer1->Enabled = false;
        // A fixed client size keeps the canvas the same for every run; the grid test paints
        // exactly these 794 by 600 pixels before it reads single ones.
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        // With both factors at 1 the conversion between drawing units and pixels changes no
        // number, in either direction.
        unitconv.machtopix = 1.0;
        unitconv.pixtomach = 1.0;
    }
    // GoogleTest runs this even after a fatal failure in SetUp, where the pointer may be null, and
    // deleting null does nothing. unitconv and designattr are globals that outlive the window and
    // are changed by the tests, so they are put back here or the next test would start with them.
    void TearDown() override {
        delete Form_Mivelta;
        Form_Mivelta = nullptr;
        unitconv = convcl();
        designattr = DesignAttributes();
    }

    // Valid only between SetUp and TearDown, since it dereferences the global window pointer. It
    // is static so that the static helpers below can use it.
    static TForm_Mivelta& f() { return *Form_Mivelta; }

    // Settings none of which has its start value.
    static void changeSettings() {
        // The values have to differ from the start values, or a reset that wrongly restored a
        // setting would go unnoticed. The drill diameter, for instance, becomes 0.5 where the
        // window starts with 0.3175.
        TForm_Mivelta& s = f();
        s.smoothedges = false;
        std::fill(std::begin(s.linkedtomaterial), std::end(s.linkedtomaterial), false);
        s.drilldiameter = 0.5;
        s.filletradius = 2.5;
        s.depthofcut = 0.9;
        s.depthofsinglecut = 0.3;
        // One changed element is enough here, because settingsOf compares the whole array.
        s.materialsinglecut[2] = 1.1;
        s.depthofcutfinish = 0.7;
        s.depthofsinglecutfinish = 0.6;
        s.tap = 4;
        s.clearance = 0.25;
        s.firstroutlocation = 1;
        s.rapidrate = 120.0;
        s.cuttingrate = 60.0;
        s.downcutrate = 30.0;
        s.invertxy = 1;
        s.issuefeedrate = 1;
        s.issueg61g64 = 0;
        s.shortgwords = 1;
        s.zoriginsurface = 1;
        s.issuelinenumbers = false;
        s.spindlerpm = 12000;
        s.feedsameline = true;
        s.peckdrilling = true;
        s.continuoustolerance = 2.0;
        s.holdzdistance = 0.5;
        s.keepout = true;
        s.ellipsedelta = 2.0;
        s.wheelincrement = 25;
        s.printcolor = 2;
        s.parabolastep = 40;
        s.printfilename = false;
        s.canvascolor = 3;
        s.backgroundcolor = 1;
        s.toolwidthpx = 11;
        s.routpenwidth = 9;
        s.tracewidthcanvas = 2.0;
        s.tracewidthprint = 3.0;
        s.arrowlength = 12;
        s.savedpencolor = clBlue;
        s.optionsshown = false;
        s.workwidth = 20.0;
        s.workheight = 15.0;
        s.pixelspercm = 40.0;
        s.cmperpixel = 0.025;
        unitconv.metric = false;
        s.geomtolerance = 0.01;
        s.discriminanttolerance = 5.0;
        s.extenttolerance = 3.0;
        s.pointpickradius = 90.0;
        s.arcpointtolerance = 4;
        s.languageindex = 1;
        s.programdir = "/opt/elsewhere";
        s.costtableid = 7;
        s.costcoefficients.timerate = 0.5;
        s.costcoefficients.costextra = 9.0;
        s.nothingselectedshown = s.routwindowhintshown = s.routhintshown = true;
        s.autorouthintshown = s.depthnoticeshown = s.ellipsenoticeshown = true;
        // The material belongs to a global and not to the window, so deleting the window does not
        // undo these three lines; TearDown does.
        designattr.materialcode = 3;
        designattr.thickness = 1.9;
        designattr.typetext = "Wood";
    }

    // A session of editing: a routed drawing with its saved copies, three undo snapshots, a
    // zoomed and scrolled view, a command half-way, panels, marks and options changed.
    static void editSession() {
        // The order matters: objects, routed objects and both counts are complete before the saved
        // copies and the undo snapshots are taken from them. After that the remaining state is set
        // to values a reset would not leave, so that each field a reset clears shows a change.
        TForm_Mivelta& s = f();
        for (int32_t i = 0; i < 6; ++i) {
            ObjectArray[i] = lineRecord(10 * i);
            WindowSelectionArray[i] = EditMarkArray[i] = RedoMarkArray[i] = true;
            RotateSelectionArray[i] = true;
        }
        s.objnum = 6;
        // Routes objects 2, 3 and 4. Each is copied to the next routed position, flagged, and
        // given that position as its index: object 2 goes to 0, object 3 to 1, object 4 to 2. The
        // first routed object therefore starts at x = 20, which the light reset's test looks for
        // in the saved copy.
        for (int32_t k = 0; k < 3; ++k) {
            RoutObjectArray[k] = ObjectArray[k + 2];
            RoutedFlagArray[k + 2] = true;
            RoutIndexArray[k + 2] = k;
        }
        s.tracecnt = 3;
        std::copy_n(ObjectArray, 6, SavedObjectArray);
        std::copy_n(RoutObjectArray, 3, SavedRoutObjectArray);
        // An x that no drawing object has, so the test can tell that the scratch record survived
        // and was not overwritten by one of them.
        ScratchObjectArray[0] = lineRecord(777);
        // Undo() records the present drawing here and does not step back. Three calls fill three
        // snapshots, each with 6 objects and 3 routed ones, which the light reset's test reads
        // back from slots 0 and 2.
        drawobject.Undo();
        drawobject.Undo();
        drawobject.Undo();

        s.mergeobjbase = 4;
        s.mergeroutbase = 2;
        s.mergeroutend = 3;
        s.copyobjbase = 5;
        s.nearestdistrout = 12;
        s.drawline = s.copyseg = s.rotateseg = s.mergesel = s.offsetauto = s.zoomwin = true;
        s.gcodeoffset = true;
        s.copysegsel = s.pasteseg = s.breaksegsel = s.mirrorsegsel = true;
        s.winoriset = s.oriset = s.pt2set = s.propshown = true;
        std::fill(std::begin(s.capacitywarned), std::end(s.capacitywarned), true);
        s.nearestobjrout = 4;
        s.propobj = 2;
        s.inputvalue = 45.0;
        s.inputvalue2 = 30.0;
        s.inputvalue3 = 20.0;
        s.inputdiameter = 0.6;
        s.inputdepth = 0.8;
        s.Panel2->Visible = true;
        s.Edit1->Visible = true;
        s.Edit19->Visible = true;
        s.projectfilename = "/tmp/part.cad";
        std::fill(std::begin(s.markers), std::end(s.markers), 33.0);
        // Index 3 is the last of the four levels that the count on the next line declares. The
        // tests read this entry alone, since no other is given a value here.
        ViewHistory[3] = ViewLevel{4.0, 12.0, 8.0};
        s.zoomhistorycount = 4;
        s.mirrorobj = 3;
        std::fill(std::begin(s.lastoperation), std::end(s.lastoperation), true);
        s.snapon = true;
        for (TCheckBox* box : {s.Nearest, s.Center, s.Grid, s.MidPoint, s.EndPoint, s.Vertex,
                               s.Tangent, s.Point, s.Intersection}) {
            box->Enabled = true;
        }
        // The snap kinds are set to the exact opposite of the defaults: centre, midpoint and
        // endpoint are off and the other six on. The same is done to the menu ticks below, so an
        // item that a reset forgets keeps the wrong tick.
        s.snapnearest = s.snapgrid = s.snapvertex = s.snaptangent = true;
        s.snappoint = s.snapintersection = true;
        s.snapcenter = s.snapmidpoint = s.snapendpoint = false;
        std::fill(std::begin(s.snapsaved), std::end(s.snapsaved), true);
        for (TMenuItem* item : {s.Center1, s.MidPoint1, s.EndPoint1, s.Segment1, s.Duplicate1,
                                s.InputRotation1, s.RoutElements1}) {
            item->Checked = false;
        }
        // Grid1 is ticked here but left out of expectEditingDefaults, because the two resets treat
        // it differently: the full one leaves the tick alone, the light one removes it.
        for (TMenuItem* item :
             {s.Nearest1, s.Grid2, s.Vertex1, s.Tangent1, s.Point2, s.Intersection1, s.Window1,
              s.InputTranslation1, s.Tangent2pts1, s.ShowRoutArrow1, s.Grid1}) {
            item->Checked = true;
        }
        s.winchk = true;
        s.duplicate = s.inputrotation = false;
        s.inputrotenter = s.inputtransenter = s.inputtranslation = s.tangent2pts = true;
        s.gridshown = true;
        s.statusshown = false;
        s.showroutelements = false;
        s.showroutarrows = true;
        s.gridstep = 25;
        s.zoom = s.zoomprev = 2.0;
        s.originx = s.originxprev = 40.0;
        s.originy = s.originyprev = 30.0;
        s.scrollx = s.scrollxprev = s.scrollxfirst = 16;
        s.scrolly = s.scrollyprev = s.scrollyfirst = 8;
        s.scrolldelay = true;
        s.offsetside = s.prevoffsetside = s.firstpointplaced = s.offsettieflip = true;
        s.firstoffsetradius = 1.7;
        s.firstoffsetsource = 2;
        s.firstoffsetobj = 3;
        s.offsetchaincount = 5;
        // The list type is spelled out because the static texts and the shapes are different
        // classes, and a plain braced list of their pointers would have no common type to deduce.
        for (TControl* c : std::initializer_list<TControl*>{
                 s.StaticText2, s.StaticText3, s.StaticText4, s.StaticText5, s.Shape1, s.Shape2}) {
            c->Visible = false;
        }
        // Any text but the idle tip, so that finding the idle tip afterwards proves that the reset
        // wrote it.
        s.StaticText4->Caption = "TIP : 'pick a point'";
    }

    // What both resets leave: no command running, the view at the origin, the default snap
    // kinds with their ticks and snap itself off, the default options, the drawing emptied.
    static void expectEditingDefaults() {
        const TForm_Mivelta& s = f();
        // The flags are joined with "or", so a failure says that one of the group is still on but
        // not which one.
        EXPECT_FALSE(s.drawline || s.copyseg || s.rotateseg || s.mergesel || s.offsetauto ||
                     s.zoomwin || s.gcodeoffset);
        EXPECT_FALSE(s.copysegsel || s.pasteseg || s.breaksegsel || s.mirrorsegsel);
        EXPECT_FALSE(s.winoriset || s.oriset || s.pt2set);
        EXPECT_EQ(s.tracecnt, 0);
        // The emptied arrays are compared over their full capacity, although the session used just
        // the first six and three entries.
        EXPECT_TRUE(allAre<ObjectRecord>(ObjectArray, EmptyObjectRecord));
        EXPECT_TRUE(allAre<ObjectRecord>(RoutObjectArray, EmptyObjectRecord));
        EXPECT_TRUE(allAre(RoutedFlagArray, false));
        // Position 0 is a real routed position, so an object without a routed copy is marked by
        // -1.
        EXPECT_TRUE(allAre(RoutIndexArray, -1));
        EXPECT_TRUE(allAre(WindowSelectionArray, false));
        EXPECT_EQ(s.zoom, 1.0);
        EXPECT_EQ(s.zoomprev, 1.0);
        EXPECT_EQ(s.originx, 0.0);
        EXPECT_EQ(s.originy, 0.0);
        EXPECT_EQ(s.originxprev, 0.0);
        EXPECT_EQ(s.originyprev, 0.0);
        EXPECT_EQ(s.scrollx, 0);
        EXPECT_EQ(s.scrolly, 0);
        EXPECT_EQ(s.scrollxprev, 0);
        EXPECT_EQ(s.scrollyprev, 0);
        EXPECT_EQ(s.scrollxfirst, 0);
        EXPECT_EQ(s.scrollyfirst, 0);
        EXPECT_FALSE(s.scrolldelay);
        EXPECT_FALSE(s.snapon);
        for (TCheckBox* box : {s.Nearest, s.Center, s.Grid, s.MidPoint, s.EndPoint, s.Vertex,
                               s.Tangent, s.Point, s.Intersection}) {
            EXPECT_FALSE(box->Enabled) << box->Name;
        }
        EXPECT_TRUE(s.snapcenter && s.snapmidpoint && s.snapendpoint);
        EXPECT_FALSE(s.snapnearest || s.snapgrid || s.snapvertex || s.snaptangent || s.snappoint ||
                     s.snapintersection);
        for (TMenuItem* item : {s.Center1, s.MidPoint1, s.EndPoint1, s.Segment1, s.Duplicate1,
                                s.InputRotation1, s.RoutElements1}) {
            EXPECT_TRUE(item->Checked) << item->Name;
        }
        for (TMenuItem* item :
             {s.Nearest1, s.Grid2, s.Vertex1, s.Tangent1, s.Point2, s.Intersection1, s.Window1,
              s.InputTranslation1, s.Tangent2pts1, s.ShowRoutArrow1}) {
            EXPECT_FALSE(item->Checked) << item->Name;
        }
        const std::vector<bool> saved(s.snapsaved, s.snapsaved + 8);
        // The session sets all eight entries to true. The reset has to clear entry 0 and entries 4
        // to 7, while entries 1 to 3 end up true.
        EXPECT_EQ(saved, (std::vector<bool>{false, true, true, true, false, false, false, false}));
        EXPECT_FALSE(s.winchk);
        EXPECT_TRUE(s.duplicate);
        EXPECT_TRUE(s.inputrotation);
        EXPECT_FALSE(s.inputtranslation || s.tangent2pts);
        EXPECT_TRUE(s.showroutelements);
        EXPECT_FALSE(s.showroutarrows);
        EXPECT_FALSE(s.gridshown);
        EXPECT_EQ(s.gridstep, 10);
        EXPECT_TRUE(s.statusshown);
        EXPECT_FALSE(s.repainting);
    }
};

// Pairs of a name for the failure message and a pointer to the member function, so that one test
// body can run either reset.
const std::vector<std::pair<const char*, void (TForm_Mivelta::*)()>> bothResets = {
    {"full reset", &TForm_Mivelta::varinitnewcadobjects},
    {"light reset", &TForm_Mivelta::varinitnewcadproject},
};

TEST_F(ResetTest, BothResetsRestoreTheEditingDefaultsAndKeepEverySetting) {
    for (const auto& [name, reset] : bothResets) {
        SCOPED_TRACE(name);
        // Both helpers run again for each reset, since the second pass starts from the window that
        // the first reset left behind.
        changeSettings();
        editSession();
        // Taken after both helpers and directly before the call, so any difference found below was
        // made by the reset itself.
        const auto before = settingsOf(f());
        (f().*reset)();
        expectEditingDefaults();
        EXPECT_EQ(settingsOf(f()), before);
    }
}

// New after much editing: nothing of the old document is left to undo or to save, and the
// capacity warnings can be shown again.
TEST_F(ResetTest, TheFullResetEmptiesTheDocumentItsCopiesAndTheUndoRing) {
    editSession();
    f().varinitnewcadobjects();
    const TForm_Mivelta& s = f();

    EXPECT_EQ(s.objnum, 0);
    EXPECT_EQ(s.mergeobjbase, 0);
    EXPECT_EQ(s.mergeroutbase, 0);
    // The end lies one below the base of 0, so that the range from base to end holds nothing; an
    // end of 0 would still name entry 0.
    EXPECT_EQ(s.mergeroutend, -1);
    EXPECT_EQ(s.nearestdistrout, 1000000);
    EXPECT_EQ(s.undoslot, 0);
    EXPECT_TRUE(allAre<ObjectRecord>(SavedObjectArray, EmptyObjectRecord));
    EXPECT_TRUE(allAre<ObjectRecord>(SavedRoutObjectArray, EmptyObjectRecord));
    // Goes through every slot of the ring and not just the three that the session filled. The
    // message counts the snapshots from 1.
    for (int k = 0; k < UndoSnapshots; ++k) {
        SCOPED_TRACE("snapshot " + std::to_string(k + 1));
        EXPECT_EQ(s.undoobjnum[k], 0);
        EXPECT_EQ(s.undotracecnt[k], 0);
        EXPECT_TRUE(allAre<ObjectRecord>(UndoObjectArray[k], EmptyObjectRecord));
        EXPECT_TRUE(allAre<ObjectRecord>(UndoRoutObjectArray[k], EmptyObjectRecord));
        EXPECT_TRUE(allAre(UndoRoutedFlagArray[k], false));
        EXPECT_TRUE(allAre(UndoRoutIndexArray[k], -1));
        EXPECT_TRUE(allAre(UndoEditMarkArray[k], false));
    }
    EXPECT_TRUE(allAre(EditMarkArray, false));
    EXPECT_TRUE(allAre(RedoMarkArray, false));
    EXPECT_EQ(ScratchObjectArray[0].x1, 777) << "the scratch copy is the click engine's own";
    EXPECT_TRUE(RotateSelectionArray[0]) << "the rotate selection is not cleared";

    EXPECT_FALSE(s.propshown);
    EXPECT_EQ(s.propobj, -1);
    EXPECT_EQ(s.nearestobjrout, 0);
    EXPECT_FALSE(s.capacitywarned[0] || s.capacitywarned[1] || s.capacitywarned[2]);
    EXPECT_EQ(s.inputvalue, 0.0);
    EXPECT_EQ(s.inputvalue2, 0.0);
    EXPECT_EQ(s.inputvalue3, 0.0);
    EXPECT_EQ(s.inputdiameter, 0.0);
    EXPECT_EQ(s.inputdepth, 0.0);
    EXPECT_FALSE(s.inputrotenter || s.inputtransenter);
    EXPECT_FALSE(s.Panel2->Visible);
    EXPECT_FALSE(s.Edit1->Visible);
    EXPECT_FALSE(s.Edit19->Visible);
    EXPECT_EQ(s.projectfilename, "");
    EXPECT_EQ(std::vector<double>(s.markers, s.markers + 4), std::vector<double>(4, -1.0));
    EXPECT_EQ(ViewHistory[3].zoom, 1.0);
    EXPECT_EQ(ViewHistory[3].originx, 0.0);
    EXPECT_EQ(s.zoomhistorycount, 0);
    EXPECT_EQ(s.mirrorobj, -1);
    EXPECT_FALSE(s.lastoperation[0] || s.lastoperation[4]);
    EXPECT_TRUE(s.Grid1->Checked) << "the grid menu item is left to the caller";
    EXPECT_FALSE(s.StaticText2->Visible) << "only the status flag is set";
}

TEST_F(ResetTest, TheFullResetSizesTheWorkAreaInPixelsForTheUnitShown) {
    struct Case {
        bool metric;
        double width, height;
        int32_t px, py;
    };
    // The window starts at 20 pixels per centimetre. In metric 58.7 * 20 = 1174 and 38.4 * 20 =
    // 768. In inches the scale is 20 * 2.54 = 50.8 per inch, so 5.0 gives 254 and 10.01 gives
    // 508.508, stored as 508.
    const Case cases[] = {{true, 58.7, 38.4, 1174, 768}, {false, 10.01, 5.0, 508, 254}};
    for (const Case& c : cases) {
        unitconv.metric = c.metric;
        f().workwidth = c.width;
        f().workheight = c.height;
        // The size must not depend on the zoom left over from the old document: at zoom 3 the
        // first width would come out as 3522 instead of 1174.
        f().zoom = 3.0;
        f().varinitnewcadobjects();
        EXPECT_EQ(f().workpixels.x, c.px) << c.width;
        EXPECT_EQ(f().workpixels.y, c.py) << c.height;
    }
}

// Open after zooming in: the view returns to the origin, but the reader sets the count, the
// saved copies, the undo ring and what else the file holds.
TEST_F(ResetTest, TheLightResetLeavesTheRestToTheProjectReader) {
    editSession();
    // The slot is remembered and not written as a number, because where it stands after three
    // snapshots is the business of Undo().
    const int32_t undoslot = f().undoslot;
    f().varinitnewcadproject();
    const TForm_Mivelta& s = f();

    // The count stays at 6 although the reset has already emptied ObjectArray. Until the reader
    // has stored its own count the two do not agree, so nothing should walk the objects by this
    // count in between.
    EXPECT_EQ(s.objnum, 6);
    EXPECT_EQ(s.undoslot, undoslot);
    EXPECT_EQ(s.undoobjnum[0], 6);
    EXPECT_EQ(s.undotracecnt[0], 3);
    EXPECT_TRUE(UndoObjectArray[2][5] == lineRecord(50));
    EXPECT_TRUE(SavedObjectArray[5] == lineRecord(50));
    EXPECT_EQ(SavedRoutObjectArray[0].x1, 20);
    EXPECT_EQ(s.mergeobjbase, 4);
    EXPECT_EQ(s.mergeroutbase, 2);
    EXPECT_EQ(s.copyobjbase, 5);
    EXPECT_EQ(s.propobj, 2);
    EXPECT_TRUE(s.Panel2->Visible);
    EXPECT_EQ(s.projectfilename, "/tmp/part.cad");
    EXPECT_EQ(s.markers[0], 33.0);
    EXPECT_EQ(ViewHistory[3].zoom, 4.0) << "Zoom Out may return to the previous document";
    EXPECT_EQ(s.zoomhistorycount, 4);
    EXPECT_TRUE(s.lastoperation[0]);
    EXPECT_EQ(s.inputvalue, 45.0);
    EXPECT_TRUE(s.capacitywarned[0]);
    EXPECT_TRUE(EditMarkArray[0] && RedoMarkArray[0] && RotateSelectionArray[0]);

    // the automatic-offset chain starts again
    EXPECT_FALSE(s.offsetside || s.prevoffsetside || s.firstpointplaced || s.offsettieflip);
    // The radius starts again at 1.0 and not at 0, unlike the other values of the chain.
    EXPECT_EQ(s.firstoffsetradius, 1.0);
    EXPECT_EQ(s.firstoffsetsource, 0);
    EXPECT_EQ(s.firstoffsetobj, 0);
    EXPECT_EQ(s.offsetchaincount, 0);

    // the status line shows again, snap off, with the idle tip
    for (TControl* c : std::initializer_list<TControl*>{s.StaticText2, s.StaticText3, s.StaticText4,
                                                        s.StaticText5, s.Shape1, s.Shape2}) {
        EXPECT_TRUE(c->Visible) << c->Name;
    }
    // The 34 trailing blanks are part of the caption and are compared too.
    EXPECT_EQ(s.StaticText3->Caption(), "Snap (F3) : OFF" + std::string(34, ' '));
    EXPECT_EQ(s.StaticText2->Width, 216);
    EXPECT_EQ(s.StaticText4->Caption(), "TIP : 'select a MENU Command'");
}

TEST_F(ResetTest, TheLightResetUnticksAndErasesTheGridInTheLanguageShown) {
    // Indexed by languageindex: English, French, Spanish. The English and Spanish captions are the
    // same word.
    const char* const captions[] = {"Grid", "Grille", "Grid"};
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        f().languageindex = language;
        f().Canvas->Brush->Color = clBtnFace;
        f().Canvas->FillRect(Rect(0, 0, 794, 600));
        // The colour is read back from the canvas because clBtnFace names a system colour and is
        // not itself the value of a pixel. Pixel (5, 5) lies off the grid of step 10, and it is
        // read before the grid is drawn.
        const TColor background = f().Canvas->Pixels[5][5];
        f().workpixels = TPoint{1174, 768};
        f().Canvas->Pen->Color = clBlack;
        drawobject.Grid(f().gridstep, true);
        // Without a dot at (20, 20) to begin with, the comparison after the reset would succeed
        // even if nothing had been erased, so the test stops here in that case.
        ASSERT_NE(f().Canvas->Pixels[20][20], background) << "a grid dot";
        // The grid was drawn by a direct call and not through the menu, so the flag and the tick
        // are set by hand to match what is on the canvas.
        f().gridshown = true;
        f().Grid1->Checked = true;

        f().varinitnewcadproject();

        EXPECT_EQ(f().Canvas->Pixels[20][20], background);
        EXPECT_FALSE(f().Grid1->Checked);
        EXPECT_FALSE(f().gridshown);
        EXPECT_EQ(f().Grid1->Caption(), captions[language]);
    }
}

} // namespace
