// Edit > Undo after each command that changes the rout sequence or the tools of objects: routing
// by click (semi-automatic and automatic) and by window, erasing routs by click and by window,
// modifying attributes by click and by window. One undo gives back the drawing, the rout
// sequence and the routing entries as they were before the command.
#include "interaction/clicksteps.h"
#include "interaction/routing.h"

#include "model/compute.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::clearDrawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::pointAt;

// The slots a test draws in, as the document holds them.
struct DocumentState {
    int32_t objnum = 0;
    int32_t tracecnt = 0;
    std::vector<ObjectRecord> objects, routs;
    std::vector<bool> routed;
    std::vector<int32_t> indexes;

    bool operator==(const DocumentState& o) const {
        return objnum == o.objnum && tracecnt == o.tracecnt && objects == o.objects &&
               routs == o.routs && routed == o.routed && indexes == o.indexes;
    }
};

DocumentState documentNow() {
    DocumentState d;
    d.objnum = Form_Mivelta->objnum;
    d.tracecnt = Form_Mivelta->tracecnt;
    d.objects.assign(ObjectArray, ObjectArray + 64);
    d.routs.assign(RoutObjectArray, RoutObjectArray + 64);
    d.routed.assign(RoutedFlagArray, RoutedFlagArray + 64);
    d.indexes.assign(RoutIndexArray, RoutIndexArray + 64);
    return d;
}

class RoutingUndoTest : public EngineTest {
protected:
    // A square of lines (0 to 3), a free line (4) and a point (5); the square's top line cut
    // first, the free line turned second; the state taken as a snapshot.
    static void routedDrawing() {
        clearDrawing();
        addObject(lineAt(100, 100, 300, 100));
        addObject(lineAt(300, 100, 300, 300));
        addObject(lineAt(300, 300, 100, 300));
        addObject(lineAt(100, 300, 100, 100));
        addObject(lineAt(100, 400, 300, 400));
        addObject(pointAt(350, 350));
        ASSERT_TRUE(RoutDrawingObject(f(), 0, 0, false));
        ASSERT_TRUE(RoutDrawingObject(f(), 4, 1, true));
        f().tracecnt = 2;
        drawobject.Undo();
    }

    static void window() {
        f().winchk = true;
        click(50, 50);
        click(450, 450);
    }
};

TEST_F(RoutingUndoTest, OneUndoGivesBackTheRoutingAndTheToolsAsTheyWere) {
    struct Case {
        const char* what;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"semi-automatic click",
         [] {
             f().routprofsemiauto = true;
             click(150, 300);
         }},
        {"semi-automatic window",
         [] {
             f().routprofsemiauto = true;
             window();
         }},
        {"automatic, re-routing everything",
         [] {
             f().routprof = true;
             vcltest::seam().QueueBox(IDYES);
             click(150, 100);
         }},
        {"erase rout click",
         [] {
             f().eraserout = true;
             click(150, 100);
         }},
        {"erase rout window",
         [] {
             f().eraserout = true;
             window();
         }},
        {"modify click",
         [] {
             f().modify = true;
             click(150, 100);
         }},
        {"modify window",
         [] {
             f().modify = true;
             window();
         }},
    };
    f().depthofcut = 0.77;
    f().drilldiameter = 0.3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().routprofsemiauto = f().routprof = f().eraserout = f().modify = false;
        f().winchk = f().winoriset = false;
        routedDrawing();
        const DocumentState before = documentNow();
        c.command();
        expectRoutingConsistent("after the command");
        EXPECT_FALSE(documentNow() == before) << "the command changed nothing";
        f().UndoClkfunc();
        EXPECT_TRUE(documentNow() == before) << "undo did not give back the document";
    }
}

// Ctrl+Z while the mouse rests: an undo that brings back an erased object moves the others up one
// index. The click that follows without a move must rout the object under the cursor, not the one
// that the undo moved to the index picked before it. The running program processes a move at an
// unchanged position only before its first timer tick.
TEST_F(RoutingUndoTest, AClickAfterAnUndoThatShiftsTheDrawingRoutsTheObjectUnderTheCursor) {
    clearDrawing();
    addObject(lineAt(100, 100, 200, 100)); // erased, then brought back by the undo
    addObject(lineAt(100, 300, 200, 300));
    addObject(lineAt(400, 400, 500, 400)); // under the cursor
    drawobject.Undo();
    ASSERT_TRUE(compute.DeleteObjectFromArray(0));
    drawobject.Undo();
    f().forcemousemove = false;
    f().routprofsemiauto = true;
    click(450, 400);
    ASSERT_EQ(RoutIndexArray[1], 0);
    f().UndoClkfunc();
    f().UndoClkfunc();
    ASSERT_EQ(f().objnum, 3);
    ASSERT_EQ(f().tracecnt, 0);

    f().MseDwnClkEventfunc(&f(), 450, 400);
    EXPECT_FALSE(RoutedFlagArray[1]) << "an object away from the cursor was routed";
    EXPECT_TRUE(RoutedFlagArray[2]);
    expectRoutingConsistent("after the click");
}

} // namespace
