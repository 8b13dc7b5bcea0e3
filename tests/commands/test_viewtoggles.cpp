// The View menu's own items and the repaint requests: the two rout displays that are never on
// together, Refresh (every command ended, objects outside the work area deleted with one warning,
// the status line kept as it was), the hidden 3D Rendering item (its scene buffer made once, all
// or nothing), and the resize and menu-change events that leave the repaint to the timer.
#include "commands/viewtoggles.h"

#include "dialogs/Point_parameters.h"
#include "dialogs/Pocket.h"
#include "model/objectstore.h"
#include "render/Rendering3d.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/extctrls.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <cmath>
#include <string>

namespace {

using allwindowstest::AllWindowsTest;
using allwindowstest::setState;
using allwindowstest::stateOf;

TEST_F(AllWindowsTest, TheTwoRoutDisplaysAreNeverOnTogether) {
    ASSERT_TRUE(f().showroutelements);
    ASSERT_FALSE(f().showroutarrows);
    f().ShowRoutArrow1->Click();
    EXPECT_TRUE(f().showroutarrows);
    EXPECT_TRUE(f().ShowRoutArrow1->Checked);
    EXPECT_FALSE(f().showroutelements);
    EXPECT_FALSE(f().RoutElements1->Checked);
    f().ShowRoutArrow1->Click();
    EXPECT_FALSE(f().showroutarrows);
    EXPECT_FALSE(f().showroutelements) << "turning one off leaves both off";

    f().ShowRoutArrow1->Click();
    f().RoutElements1->Click();
    EXPECT_TRUE(f().showroutelements) << "the tool-wide drawing comes back on";
    EXPECT_TRUE(f().RoutElements1->Checked);
    EXPECT_FALSE(f().showroutarrows);
    EXPECT_FALSE(f().ShowRoutArrow1->Checked);
    f().RoutElements1->Click();
    EXPECT_FALSE(f().showroutelements);
    EXPECT_FALSE(f().showroutarrows);
}

TEST_F(AllWindowsTest, TheRoutDisplaysRepaintAtOnce) {
    // A routed line: tool-wide it covers the pixel beside it, with arrows it does not.
    ObjectRecord line = EmptyObjectRecord;
    line.objtype = ObjLine;
    line.x1 = 20000;
    line.y1 = 30000;
    line.x2 = 60000;
    line.y2 = 30000;
    ObjectArray[0] = line;
    RoutObjectArray[0] = line;
    RoutedFlagArray[0] = true;
    RoutIndexArray[0] = 0;
    f().objnum = 1;
    f().tracecnt = 1;
    const int y = int(std::lround(30000 * unitconv.machtopix));
    const int x = int(std::lround(40000 * unitconv.machtopix));
    f().ShowRoutArrow1->Click();
    const TColor background = f().Canvas->Pixels[x][y + 40];
    EXPECT_EQ(f().Canvas->Pixels[x][y + 2], background);
    f().RoutElements1->Click();
    EXPECT_NE(f().Canvas->Pixels[x][y + 2], background);
}

TEST_F(AllWindowsTest, RefreshEndsEveryCommandAndDeletesWhatLiesOutside) {
    setState(f(), "copyseg copysegsel pasteseg zoomwin winoriset mergesel offsetauto breaksegsel");
    f().markers[0] = 10.0;
    f().markers[2] = 20.0;
    f().mirrorobj = 3;
    Form_Pocket->offsetautomode = 4;
    f().StaticText4->Caption = "TIP : 'anything'";
    ObjectRecord inside = EmptyObjectRecord;
    inside.objtype = ObjPoint;
    inside.x1 = inside.x2 = 5000;
    inside.y1 = inside.y2 = 5000;
    ObjectArray[0] = inside;
    f().objnum = 1;

    f().Refresh2->Click();
    EXPECT_EQ(stateOf(f()), "");
    for (double marker : f().markers) {
        EXPECT_EQ(marker, -1.0);
    }
    EXPECT_EQ(f().mirrorobj, -1);
    EXPECT_EQ(Form_Pocket->offsetautomode, -1);
    EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'select a MENU Command'");
    EXPECT_EQ(f().objnum, 1);
    EXPECT_TRUE(seam().boxes.empty()) << "nothing outside, nothing said";
    EXPECT_TRUE(f().StaticText5->Visible());

    // Two objects beyond the work area go, with one warning.
    ObjectRecord outside = inside;
    outside.x1 = outside.x2 = 9000000;
    ObjectArray[1] = outside;
    outside.y1 = outside.y2 = 9000000;
    ObjectArray[2] = outside;
    f().objnum = 3;
    seam().QueueBox(IDOK);
    f().Refresh2->Click();
    EXPECT_EQ(f().objnum, 1);
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text,
              "An object(s) outside of the Canvas area has been automatically deleted.");
    EXPECT_EQ(seam().boxes[0].caption, "Warning !");
    EXPECT_EQ(seam().beeps, 3);
}

// Circles drawn by mouse on the large sheet, then the small sheet chosen: the circle over the small
// sheet's right edge (its start point, at 0 degrees, beyond it) stays with Refresh, in either
// unit; the small one wholly beyond the edge goes, with the warning.
TEST_F(AllWindowsTest, RefreshAfterASmallerSheetKeepsACircleOverItsEdge) {
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "cm" : "in");
        if (metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        f().Work24x32Click(nullptr);
        f().objnum = 0;
        const int edge = metric ? 762 : 750; // the small sheet's width in pixels
        auto circle = [](int cx, int cy, int rimy) {
            f().drawcircle = true;
            for (const TPoint p : {TPoint{cx, cy}, TPoint{cx, rimy}}) {
                f().MseMovedfunc(&f(), p.x, p.y);
                f().MseDwnClkEventfunc(&f(), p.x, p.y);
            }
            f().drawcircle = false;
        };
        circle(edge - 20, 200, 240);
        circle(edge + 6, 100, 104);
        ASSERT_EQ(f().objnum, 2);
        const ObjectRecord over = ObjectArray[0];

        f().Work12x16Click(nullptr);
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        f().Refresh2->Click();
        ASSERT_EQ(f().objnum, 1);
        EXPECT_TRUE(ObjectArray[0] == over);
        EXPECT_EQ(seam().boxes.size(), 1u);
    }
}

// Points on the far edges of the work area, as the program stores a typed edge coordinate or a
// grid point on the edge, belong to the work area in either unit; one machine unit further out
// they do not.
TEST_F(AllWindowsTest, RefreshKeepsWhatLiesOnTheWorkAreasFarEdges) {
    struct Case {
        const char* name;
        bool metric;
        void (TForm_Mivelta::*sheet)(TObject*); // nullptr: the custom size below
        double width, height;                   // custom size in the unit shown
    };
    const Case cases[] = {
        {"small sheet, cm", true, &TForm_Mivelta::Work12x16Click, 0, 0},
        {"large sheet, cm", true, &TForm_Mivelta::Work24x32Click, 0, 0},
        {"custom 50 x 30 cm", true, nullptr, 50.0, 30.0},
        {"small sheet, in", false, &TForm_Mivelta::Work12x16Click, 0, 0},
        {"large sheet, in", false, &TForm_Mivelta::Work24x32Click, 0, 0},
        {"custom 12 x 20 in", false, nullptr, 12.0, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        if (c.sheet != nullptr) {
            (f().*c.sheet)(nullptr);
        } else {
            f().workwidth = c.width;
            f().workheight = c.height;
        }
        // The far corner typed as a coordinate, and the grid point nearest it from inside.
        unitconv.UserToMachine(f().workwidth, f().workheight, 0, 0, 0, 0, 0, 0, 0, ObjPoint);
        const int32_t typedx = machcoords.x1;
        const int32_t typedy = machcoords.y1;
        const double edgepixelsx =
            std::floor(f().workwidth * f().pixelspercm * (c.metric ? 1.0 : 2.54) + 1e-6);
        const double edgepixelsy =
            std::floor(f().workheight * f().pixelspercm * (c.metric ? 1.0 : 2.54) + 1e-6);
        const int32_t gridx = unitconv.PixToMachDbl(edgepixelsx);
        const int32_t gridy = unitconv.PixToMachDbl(edgepixelsy);

        auto point = [](int32_t x, int32_t y) {
            ObjectRecord p = EmptyObjectRecord;
            p.objtype = ObjPoint;
            p.x1 = p.x2 = x;
            p.y1 = p.y2 = y;
            return p;
        };
        ObjectArray[0] = point(typedx, typedy);
        ObjectArray[1] = point(gridx, gridy);
        ObjectArray[2] = point(typedx + 1, 100);
        ObjectArray[3] = point(100, typedy + 1);
        f().objnum = 4;
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        f().Refresh2->Click();
        ASSERT_EQ(f().objnum, 2) << "typed " << typedx << "," << typedy << " grid " << gridx << ","
                                 << gridy;
        EXPECT_EQ(ObjectArray[0].x1, typedx);
        EXPECT_EQ(ObjectArray[1].x1, gridx);
        EXPECT_EQ(seam().boxes.size(), 1u);
    }
}

// The copies of a window copy are what Redo repeats. One of them lying outside goes with Refresh;
// an object typed afterwards takes its place in the drawing but is no copy, so Redo leaves it.
TEST_F(AllWindowsTest, AnObjectTypedAfterRefreshIsNoCopyForRedo) {
    auto line = [](int32_t x1, int32_t x2, int32_t y) {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjLine;
        r.x1 = x1, r.x2 = x2;
        r.y1 = r.y2 = y;
        return r;
    };
    ObjectArray[0] = line(1000, 2000, 3000);  // the source
    ObjectArray[1] = line(3000, 4000, 3000);  // its copy, on the work area
    ObjectArray[2] = line(-4000, -3000, 3000); // a copy beyond the left edge
    f().objnum = 3;
    EditMarkArray[1] = EditMarkArray[2] = true;
    f().lastoperation[1] = true; // the last click pasted a window
    f().transbase = TPoint{1000, 3000};
    f().transpoint = TPoint{3000, 3000};
    drawobject.Undo();
    seam().QueueBox(IDOK);
    f().Refresh2->Click();
    ASSERT_EQ(f().objnum, 2);

    f().Point1->Click();
    Form_PointParameters->Edit_X1->Text = "5";
    Form_PointParameters->Edit_Y1->Text = "5";
    Form_PointParameters->Butn_Continue->Click();
    ASSERT_EQ(f().objnum, 3);
    ASSERT_EQ(ObjectArray[2].objtype, ObjPoint);

    f().Redo1->Click();
    ASSERT_EQ(f().objnum, 4) << "only the copy on the work area is copied again";
    EXPECT_EQ(ObjectArray[3].objtype, ObjLine);
    EXPECT_EQ(ObjectArray[3].x1, 5000);
    for (int32_t i = 0; i < f().objnum; ++i) {
        EXPECT_EQ(EditMarkArray[i], i == 3) << i;
    }
}

// Refresh while the mouse rests: deleting what lies outside moves the later objects down one
// index. Erase chosen by its key and a click without a move must take the object under the cursor,
// not the one that took the index picked before Refresh. The running program processes a move at
// an unchanged position only before its first timer tick.
TEST_F(AllWindowsTest, AnEraseClickAfterRefreshTakesTheObjectUnderTheCursor) {
    auto line = [](double x1, double x2, double y) { // canvas pixels at the start view
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjLine;
        r.x1 = unitconv.PixToMachDbl(x1);
        r.x2 = unitconv.PixToMachDbl(x2);
        r.y1 = r.y2 = unitconv.PixToMachDbl(y);
        return r;
    };
    ObjectArray[0] = line(-200, -100, 100); // beyond the left edge
    ObjectArray[1] = line(400, 500, 100);   // under the cursor
    const ObjectRecord other = line(400, 500, 300);
    ObjectArray[2] = other;
    f().objnum = 3;
    drawobject.Undo();
    f().forcemousemove = false;
    f().MseMovedfunc(&f(), 450, 100);
    ASSERT_EQ(f().nearestobj2, 1);
    seam().QueueBox(IDOK);
    f().Refresh2->Click();
    ASSERT_EQ(f().objnum, 2);

    f().Segment2->Click(); // Erase > Object(s), by Ctrl+E
    f().MseDwnClkEventfunc(&f(), 450, 100);
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0], other) << "an object away from the cursor was erased";
}

TEST_F(AllWindowsTest, RefreshLeavesAHiddenStatusLineHidden) {
    WORD f5 = VK_F5;
    f().EscKeyPressfunc(&f(), &f5);
    ASSERT_FALSE(f().statusshown);
    f().Refresh2->Click();
    for (TControl* c : {static_cast<TControl*>(f().StaticText2), static_cast<TControl*>(f().Shape2),
                        static_cast<TControl*>(f().StaticText5)}) {
        EXPECT_FALSE(c->Visible());
    }
    EXPECT_FALSE(f().statusshown);
}

TEST_F(AllWindowsTest, ThreeDRenderingMakesItsBufferOnceAndOpensBesideTheMainWindow) {
    ASSERT_FALSE(f().N3DRendering1->Visible) << "a hidden item, as shipped";
    ASSERT_FALSE(Form_3DRendering->renderpointsready);
    rendering3dshown = false;
    f().N3DRendering1->Click();
    ASSERT_TRUE(Form_3DRendering->renderpointsready);
    RenderPoint** buffer = Form_3DRendering->renderpoints;
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer[0]->x, 0.0);
    EXPECT_EQ(buffer[RenderPointCapacity - 1]->z, 0.0);
    EXPECT_TRUE(Form_3DRendering->Visible());
    EXPECT_TRUE(rendering3dshown);
    EXPECT_TRUE(f().Enabled()) << "the main window stays usable beside it";

    Form_3DRendering->Hide();
    f().N3DRendering1->Click();
    EXPECT_EQ(Form_3DRendering->renderpoints, buffer) << "made once per run";
    EXPECT_TRUE(Form_3DRendering->Visible());
    FreeRenderPoints(Form_3DRendering->renderpoints);
    Form_3DRendering->renderpointsready = false;
}

TEST_F(AllWindowsTest, AFailedSceneBufferLeavesNothingBehindAndTheWindowClosed) {
    rendering3dshown = false;
    // The allocation fails half-way: the points made so far go again (the leak checker would
    // report any that stayed).
    int made = 0;
    seam().QueueBox(IDOK);
    EXPECT_FALSE(OpenRenderingPreview([&]() -> RenderPoint* {
        return ++made > RenderPointCapacity / 2 ? nullptr : new RenderPoint();
    }));
    EXPECT_EQ(Form_3DRendering->renderpoints, nullptr);
    EXPECT_FALSE(Form_3DRendering->renderpointsready);
    EXPECT_FALSE(Form_3DRendering->Visible());
    EXPECT_FALSE(rendering3dshown);
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, "Not enough memory for the 3D Rendering.");
    EXPECT_EQ(seam().beeps, 1);

    // The next attempt may succeed.
    EXPECT_TRUE(OpenRenderingPreview(nullptr));
    EXPECT_TRUE(Form_3DRendering->renderpointsready);
    FreeRenderPoints(Form_3DRendering->renderpoints);
    Form_3DRendering->renderpointsready = false;
}

TEST_F(AllWindowsTest, ResizesAndMenuChangesLeaveOneRepaintToTheTimer) {
    // Settle the timer's own start-up repaints first.
    for (int k = 0; k < 4; ++k) {
        f().TimerEventfunc(&f());
    }
    const TColor background = f().Canvas->Pixels[300][200];
    auto stray = [&] { f().Canvas->Pixels[300][200] = clBlue; };
    auto repainted = [&] { return f().Canvas->Pixels[300][200] == background; };

    for (int k = 0; k < 3; ++k) {
        f().OnResize(&f());
    }
    stray();
    f().TimerEventfunc(&f());
    EXPECT_FALSE(repainted()) << "not at the first tick";
    f().TimerEventfunc(&f());
    EXPECT_TRUE(repainted()) << "at the second";
    stray();
    f().TimerEventfunc(&f());
    f().TimerEventfunc(&f());
    EXPECT_FALSE(repainted()) << "once only";

    // A real change of a menu item fires the menu's change event.
    f().Tag = 0;
    f().Grid1->Caption = "Grid changed";
    EXPECT_EQ(f().Tag, 2);
}

} // namespace
