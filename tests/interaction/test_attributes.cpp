// Edit > Attributes and Erase > Rout(s), by click and by window: the current tool, depth (or the
// keep-out depth, never for a routed object) and tap given to objects and to their rout objects;
// rout objects taken away with the rout sequence renumbered in its old order; the beeps, tips and
// undo snapshots; the launchers with their tips and advice. The routing invariants hold after
// every operation.
#include "interaction/clicksteps.h"

#include "interaction/routing.h"
#include "model/objectstore.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using enginetest::slot;
using routingtest::addObject;
using routingtest::clearDrawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::pointAt;

// The tests act on the form by clicks and menu items, then read the result from the global object
// arrays, the tip label and the counts kept by the test seam. ObjectArray holds the drawing,
// RoutObjectArray the rout sequence, and RoutIndexArray leads from a drawing object to its place
// in that sequence.
class AttributesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // These three values are set after the base set-up and come back as literals in the
        // expectations: 0.47625 as diameter, 0.9 as depth and 5 as tap. Changing one here means
        // changing the case tables and checks too.
        f().drilldiameter = 0.47625;
        f().depthofcut = 0.9;
        f().tap = 5;
    }

    // Routes the objects in the order given (not turned).
    static void routInOrder(const std::vector<int32_t>& order) {
        // Each object takes the current tracecnt as its place, so the count must go up after every
        // success. A second call carries on from the first: {0} and then {1} give places 0 and 1.
        // A failed ASSERT leaves only this helper, not the calling test.
        for (int32_t k : order) {
            ASSERT_TRUE(RoutDrawingObject(f(), k, f().tracecnt, false));
            ++f().tracecnt;
        }
    }

    // Undo slots run from 1 to 10 in a ring: 3 gives 4, 9 gives 10, and 10 gives 10 % 10 + 1 = 1.
    // Comparing with this value proves exactly one snapshot, wherever the ring stood before.
    static int32_t slotAfter(int32_t slot) { return slot % 10 + 1; }
};

TEST_F(AttributesTest, ModifyByClickGivesTheCurrentToolToTheObjectAndItsRoutObject) {
    struct Case {
        const char* name;
        bool point;
        bool routed;
        bool keepout;
        double depth; // expected of the object
        int32_t tap;  // expected of the object and its rout object
    };
    // Keep-out depth is expected only where keep-out is on and the object is not routed; the other
    // rows expect 0.9. The tap follows the object's type instead: a point gets 5, a line gets 0.
    const Case cases[] = {
        {"line", false, false, false, 0.9, 0},
        {"routed line", false, true, false, 0.9, 0},
        {"line, keep out on", false, false, true, KeepOutDepth, 0},
        {"routed line, keep out on", false, true, true, 0.9, 0},
        {"point", true, false, false, 0.9, 5},
        {"routed point, keep out on", true, true, true, 0.9, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        // This second line shows that the click changes only the object under it. In the routed
        // cases it also takes place 0, so the clicked object sits at place 1 and a lost or reset
        // index would show.
        addObject(lineAt(100, 400, 200, 400));
        ObjectRecord r = c.point ? pointAt(300, 200) : lineAt(250, 200, 350, 200);
        // A starting tap of 7 differs from both expected results, 0 and 5, so either one proves
        // that the click wrote the field.
        r.tapnumber = 7;
        const int32_t k = addObject(r);
        if (c.routed) {
            routInOrder({0, k});
        }
        f().keepout = c.keepout;
        f().modify = true;
        const int32_t undoslot = f().undoslot;
        const int beeps = vcltest::seam().beeps;
        click(c.point ? 301 : 300, 200);

        const ObjectRecord& o = ObjectArray[k];
        EXPECT_EQ(o.diameter, 0.47625);
        EXPECT_EQ(o.depth, c.depth);
        EXPECT_EQ(o.tapnumber, c.tap);
        EXPECT_EQ(o.x1, r.x1) << "nothing else changes";
        if (c.routed) {
            // The rout object is a record of its own, reached through the index, so it is checked
            // apart from the drawing object: updating one does not show that the other followed.
            const ObjectRecord& rout = RoutObjectArray[RoutIndexArray[k]];
            EXPECT_EQ(rout.diameter, 0.47625);
            EXPECT_EQ(rout.depth, 0.9);
            EXPECT_EQ(rout.tapnumber, c.tap);
            EXPECT_EQ(RoutIndexArray[k], 1) << "its place in the rout sequence stays";
        }
        EXPECT_EQ(ObjectArray[0], lineAt(100, 400, 200, 400));
        expectRoutingConsistent("after the modify click");
        EXPECT_EQ(vcltest::seam().beeps, beeps + 1);
        EXPECT_EQ(f().StaticText4->Caption(), slot(188));
        EXPECT_EQ(f().undoslot, slotAfter(undoslot));
        EXPECT_TRUE(f().modify);
    }
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

TEST_F(AttributesTest, EraseRoutByClickRenumbersTheRoutSequenceAndKeepsTheObject) {
    const ObjectRecord a = lineAt(100, 100, 200, 100);
    addObject(a);
    addObject(lineAt(100, 200, 200, 200));
    addObject(lineAt(100, 300, 200, 300));
    addObject(lineAt(100, 400, 200, 400)); // not routed
    routInOrder({0, 1, 2});
    f().eraserout = true;
    const int32_t undoslot = f().undoslot;
    // The click takes away place 0, which makes both remaining routed lines move down: object 1
    // from place 1 to 0, object 2 from 2 to 1. An index of -1 means the object has no place.
    click(150, 100);

    EXPECT_EQ(f().tracecnt, 2);
    EXPECT_FALSE(RoutedFlagArray[0]);
    EXPECT_EQ(RoutIndexArray[0], -1);
    EXPECT_EQ(RoutIndexArray[1], 0);
    EXPECT_EQ(RoutIndexArray[2], 1);
    EXPECT_EQ(ObjectArray[0], a) << "the drawing object keeps its tool and depth";
    EXPECT_EQ(f().objnum, 4);
    expectRoutingConsistent("after the erase-rout click");
    EXPECT_EQ(f().StaticText4->Caption(), slot(189));
    EXPECT_EQ(f().undoslot, slotAfter(undoslot));

    // An object that is not routed matches no step: three beeps and the hint, once per run.
    vcltest::seam().QueueBox(IDOK);
    // One answer is queued for two rounds. The beeps must come both times, but the box count must
    // stay at 1, so the second round shows no hint.
    for (int round = 0; round < 2; ++round) {
        const int beeps = vcltest::seam().beeps;
        click(150, 400);
        EXPECT_EQ(vcltest::seam().beeps, beeps + 3);
    }
    EXPECT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(f().tracecnt, 2);
    // The slot is still compared with the value read before the successful erase, so the two
    // clicks that matched nothing added no snapshot.
    EXPECT_EQ(f().undoslot, slotAfter(undoslot));
}

TEST_F(AttributesTest, ModifyByWindowChangesWhatHasAnEndInsideAndBeepsAtMostThrice) {
    struct Case {
        int objectsinside;
        int beeps;
    };
    // There is one beep for each object changed, up to three: five inside give 3, one gives 1,
    // none gives 0.
    const Case cases[] = {{5, 3}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.objectsinside) + " inside");
        clearDrawing();
        const ObjectRecord crossing = lineAt(50, 150, 450, 150);
        addObject(crossing);
        for (int k = 0; k < c.objectsinside; ++k) {
            // The points lie at x = 120, 140 and so on up to 200, with y = 120, all within the
            // window from (100, 100) to (300, 140).
            addObject(pointAt(120 + 20 * k, 120));
        }
        routInOrder({0});
        if (c.objectsinside > 0) {
            routInOrder({1});
        }
        f().modify = true;
        f().winchk = true;
        f().keepout = true;
        const int32_t undoslot = f().undoslot;
        click(100, 100);
        EXPECT_EQ(f().StaticText4->Caption(), slot(172));
        // Beeps are counted from after the first corner, so the total belongs to the second click
        // alone. The undo slot was read before both corners, so its check covers the whole window
        // operation.
        const int beeps = vcltest::seam().beeps;
        click(300, 140);

        EXPECT_EQ(vcltest::seam().beeps, beeps + c.beeps);
        EXPECT_EQ(ObjectArray[0], crossing) << "crossing with no end inside: unchanged";
        for (int k = 1; k <= c.objectsinside; ++k) {
            EXPECT_EQ(ObjectArray[k].diameter, 0.47625);
            EXPECT_EQ(ObjectArray[k].tapnumber, 5);
            EXPECT_EQ(ObjectArray[k].depth, k == 1 ? 0.9 : KeepOutDepth)
                << "a routed object never becomes a keep-out object";
        }
        if (c.objectsinside > 0) {
            EXPECT_EQ(RoutObjectArray[1].depth, 0.9);
        }
        expectRoutingConsistent("after the modify window");
        EXPECT_FALSE(f().winoriset);
        EXPECT_EQ(f().StaticText4->Caption(), slot(171));
        EXPECT_EQ(f().undoslot, slotAfter(undoslot)) << "one snapshot, also for none inside";
        // Both switches go off again so that the next case routes its objects with neither in
        // force.
        f().modify = f().keepout = false;
    }
}

TEST_F(AttributesTest, EraseRoutByWindowClosesTheRoutSequenceInItsOldOrder) {
    // Six lines, routed 5, 1, 3, 0, 4; the window holds 1, 3 and 2 (unrouted), and 0 crosses it.
    addObject(lineAt(50, 200, 450, 200));
    addObject(lineAt(100, 100, 150, 100));
    addObject(lineAt(120, 120, 170, 120));
    addObject(lineAt(140, 140, 190, 140));
    addObject(lineAt(500, 300, 600, 300));
    addObject(lineAt(500, 400, 600, 400));
    // The places are 5 at 0, 1 at 1, 3 at 2, 0 at 3 and 4 at 4. Taking out 1 and 3 leaves 5, 0, 4,
    // so objects 0 and 4 each move down by two, to places 1 and 2.
    routInOrder({5, 1, 3, 0, 4});
    // This is a copy of the six records, not a view of them, so the later comparison shows that
    // erasing routs left the drawing itself untouched.
    std::vector<ObjectRecord> before(ObjectArray, ObjectArray + 6);
    f().eraserout = true;
    f().winchk = true;
    const int32_t undoslot = f().undoslot;
    click(90, 90);
    EXPECT_EQ(f().StaticText4->Caption(), slot(174));
    click(200, 160);

    ASSERT_EQ(f().tracecnt, 3);
    EXPECT_EQ(RoutIndexArray[5], 0);
    EXPECT_EQ(RoutIndexArray[0], 1);
    EXPECT_EQ(RoutIndexArray[4], 2);
    // Object 2 was never routed but lies in the window with the other two; it must come out
    // unrouted like them, without upsetting the count.
    for (int32_t k : {1, 2, 3}) {
        EXPECT_FALSE(RoutedFlagArray[k]);
        EXPECT_EQ(RoutIndexArray[k], -1);
    }
    EXPECT_EQ(std::vector<ObjectRecord>(ObjectArray, ObjectArray + 6), before);
    expectRoutingConsistent("after the erase-rout window", true);
    EXPECT_EQ(f().StaticText4->Caption(),
              "TIP : 'click to place FIRST point of  WINDOW to ERASE ROUT'");
    EXPECT_EQ(f().undoslot, slotAfter(undoslot));
    EXPECT_TRUE(f().eraserout);
}

TEST_F(AttributesTest, TheLaunchersArmTheirCommandWithTipsAndAdvice) {
    // Pointers to members let one loop body press either menu item and read the flag that belongs
    // to it.
    struct Case {
        TMenuItem* TForm_Mivelta::*item;
        bool TForm_Mivelta::*command;
        int segmenttip, windowtip;
    };
    const Case cases[] = {
        {&TForm_Mivelta::Attributes1, &TForm_Mivelta::modify, 183, 171},
        {&TForm_Mivelta::Routs1, &TForm_Mivelta::eraserout, 170, 173},
    };
    for (const Case& c : cases) {
        for (bool window : {false, true}) {
            SCOPED_TRACE(slot(c.segmenttip) + (window ? ", window" : ""));
            f().winchk = window;
            // These flags are set beforehand so that finding them false after the click proves the
            // launcher cleared them.
            f().copyseg = f().winoriset = true;
            f().oriset = true;
            (f().*c.item)->Click();
            EXPECT_TRUE(f().*c.command);
            EXPECT_FALSE(f().copyseg || f().winoriset);
            EXPECT_EQ(f().StaticText4->Caption(), slot(window ? c.windowtip : c.segmenttip));
        }
    }
    EXPECT_TRUE(vcltest::seam().boxes.empty()) << "the rout is shown: no advice";

    // With the rout hidden, Erase > Rout(s) advises to show it, every time.
    f().showroutelements = false;
    // No box has been shown before this loop, so the box count must equal the round number: 1,
    // then 2. An advice given once per run would stop at 1.
    for (int round = 1; round <= 2; ++round) {
        vcltest::seam().QueueBox(IDOK);
        // Cleared in each round, so that a true value afterwards can only come from this click.
        refocusmain = false;
        f().Routs1->Click();
        // This has to be an ASSERT: with no box recorded, the calls to back() below would read
        // from an empty vector.
        ASSERT_EQ(vcltest::seam().boxes.size(), size_t(round));
        EXPECT_EQ(vcltest::seam().boxes.back().text, slot(254));
        EXPECT_EQ(vcltest::seam().boxes.back().caption, slot(255));
        EXPECT_TRUE(refocusmain);
    }
    // The rout is still hidden here, so a count that stays at 2 shows that the advice belongs to
    // the erase command alone.
    f().Attributes1->Click();
    EXPECT_EQ(vcltest::seam().boxes.size(), 2u) << "Attributes gives no advice";
}

} // namespace
