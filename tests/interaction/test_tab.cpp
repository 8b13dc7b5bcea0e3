// The tab's click: the nearest line cut in three around the clicked point with the tab between,
// "Automatic", the refusals at the line's ends and off lines, a routed line, and the undo.
#include <gtest/gtest.h>

#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#include <algorithm>
#include <string>

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::mu;

const std::string TabTip = "TIP : 'click the point on the next OBJECT to CREATE the TAB'";

class TabClicks : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Form_Pocket = new TForm_Pocket(nullptr);
        clearDrawing();
        f().snapon = false;
        f().drilldiameter = 0.3175;
        f().depthofcut = 0.4;
        Form_Pocket->tabwidth = 0.5;
        Form_Pocket->tabdepth = 0.2;
    }
    void TearDown() override {
        delete Form_Pocket;
        Form_Pocket = nullptr;
        EngineTest::TearDown();
    }
    static void arm() {
        f().winchk = false;
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        Form_Pocket->offsetautomode = 9;
    }
};

TForm_Mivelta& f() {
    return *Form_Mivelta;
}

// A horizontal line 10000 units long centred on the machine point of pixel (100, 100), so that a
// click there cuts it as the line (0, 0)-(10000, 0) is cut at (5000, 0).
const int32_t C = mu(100);
ObjectRecord lineAroundClick(bool reversed) {
    ObjectRecord r = lineAt(0, 100, 0, 100);
    r.x1 = reversed ? C + 5000 : C - 5000;
    r.x2 = reversed ? C - 5000 : C + 5000;
    r.diameter = 0.25;
    r.depth = 0.7;
    r.tapnumber = 3;
    return r;
}

void expectLine(const ObjectRecord& r, int32_t x1, int32_t x2) {
    EXPECT_EQ(r.objtype, ObjLine);
    EXPECT_EQ(r.x1, x1);
    EXPECT_EQ(r.y1, C);
    EXPECT_EQ(r.x2, x2);
    EXPECT_EQ(r.y2, C);
}

TEST_F(TabClicks, TheLineBecomesThreeWithTheTabBetween) {
    struct Case {
        const char* name;
        bool automatic, reversed;
        int32_t r;
        double depth; // typed, cm
        int beside;   // pixels between the click and the line
    };
    const Case cases[] = {
        // The 0.3175 cm drill, wider than the line's own 0.25 cm tool: (0.5 + 0.3175) cm wide.
        {"0.5 cm tab", false, false, 2317, 0.2, 0},
        {"line stored right to left", false, true, 2317, 0.2, 0},
        {"Automatic: two of the wider tool, half the line's depth", true, false, 1800, 0.2, 0},
        // 1984 units beside: the gap is still centred on the line and has its full width.
        {"clicked beside the line", false, false, 2317, 0.2, 7},
        {"clicked beside the line, stored right to left", false, true, 2317, 0.2, -7},
        // Never deeper than the 0.7 cm line: it would be cut below the outline around it.
        {"typed as deep as the line", false, false, 2317, 0.7, 0},
        {"typed deeper than the line", false, true, 2317, 1.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        seam().beeps = 0;
        addObject(lineAt(300, 300, 400, 300));
        addObject(lineAroundClick(c.reversed));
        Form_Pocket->CheckBox1->Checked = c.automatic;
        Form_Pocket->tabdepth = c.depth;
        arm();
        const int32_t slot = f().undoslot;
        click(100, 100 + c.beside);
        ASSERT_EQ(f().objnum, 4);
        const int32_t lo = C - c.r, hi = C + c.r;
        // The line's own record keeps the part from the gap to its second end.
        if (c.reversed) {
            expectLine(ObjectArray[1], lo, C - 5000);
            expectLine(ObjectArray[2], C + 5000, hi);
            expectLine(ObjectArray[3], hi, lo);
        } else {
            expectLine(ObjectArray[1], hi, C + 5000);
            expectLine(ObjectArray[2], C - 5000, lo);
            expectLine(ObjectArray[3], lo, hi);
        }
        for (const int k : {1, 2}) {
            EXPECT_DOUBLE_EQ(ObjectArray[k].diameter, 0.25);
            EXPECT_DOUBLE_EQ(ObjectArray[k].depth, 0.7);
            EXPECT_EQ(ObjectArray[k].tapnumber, 3);
        }
        EXPECT_DOUBLE_EQ(ObjectArray[3].diameter, 0.25);
        // "Automatic": half the line's own 0.7 cm, not of the 0.4 cm depth of cut.
        EXPECT_DOUBLE_EQ(ObjectArray[3].depth, c.automatic ? 0.7 / 2 : std::min(c.depth, 0.7));
        EXPECT_EQ(ObjectArray[3].tapnumber, 0);
        EXPECT_EQ(f().breakobj, 1);
        EXPECT_EQ(seam().beeps, 2);
        EXPECT_EQ(f().undoslot, slot % 10 + 1) << "one snapshot";
        EXPECT_EQ(f().StaticText4->Caption(), TabTip);
        EXPECT_EQ(Form_Pocket->offsetautomode, 9) << "the command stays armed";
    }
}

// A kept-out line's tab stays kept out: "Automatic" would halve the keep-out mark into a depth no
// command makes, and a typed depth would make a cut along the part's own edge. The tab still
// carries its depth (half the depth of cut with "Automatic") for an offset round the line.
TEST_F(TabClicks, ATabOnAKeptOutLineStaysKeptOut) {
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "Automatic" : "typed");
        clearDrawing();
        ObjectRecord line = lineAroundClick(false);
        line.depth = KeepOutDepth;
        addObject(line);
        Form_Pocket->CheckBox1->Checked = automatic;
        arm();
        click(100, 100);
        ASSERT_EQ(f().objnum, 3);
        for (const int32_t k : {0, 1}) {
            EXPECT_EQ(ObjectArray[k].depth, KeepOutDepth) << k;
        }
        EXPECT_LE(ObjectArray[2].depth, RoutingKeepOutLimit) << "the tab is not routed";
        EXPECT_NEAR(KeptOutTabOwnDepth(ObjectArray[2].depth), automatic ? f().depthofcut / 2 : 0.2,
                    1e-9);
    }
}

TEST_F(TabClicks, ARoutedLineAndItsNeighboursAreUnroutedAndUndoBringsItBack) {
    addObject(lineAt(300, 300, 400, 300));
    addObject(lineAroundClick(false));
    addObject(lineAt(300, 400, 400, 400));
    for (const int32_t k : {0, 1, 2}) {
        RoutObjectArray[f().tracecnt] = ObjectArray[k];
        RoutedFlagArray[k] = true;
        RoutIndexArray[k] = f().tracecnt++;
    }
    const ObjectRecord line = ObjectArray[1];
    drawobject.Undo(); // the drawing as the last edit left it
    arm();
    click(100, 100);
    ASSERT_EQ(f().objnum, 5);
    for (const int32_t k : {1, 3, 4}) {
        EXPECT_FALSE(RoutedFlagArray[k]) << k;
        EXPECT_EQ(RoutIndexArray[k], -1) << k;
    }
    EXPECT_EQ(RoutIndexArray[0], 0);
    EXPECT_EQ(RoutIndexArray[2], 1) << "one lower";
    EXPECT_EQ(f().tracecnt, 2);
    expectRoutingConsistent("after the tab");

    f().UndoClkfunc();
    ASSERT_EQ(f().objnum, 3);
    EXPECT_TRUE(ObjectArray[1] == line) << "the line is whole again";
    EXPECT_TRUE(RoutedFlagArray[1]);
    expectRoutingConsistent("after the undo");
}

TEST_F(TabClicks, RefusalsLeaveTheDrawingAsItWas) {
    const std::string tooBig = "The Tab could not be created,\nbecause the tab dimension is to "
                               "big\nor too close to one of the line end point.";
    const std::string tooClose =
        "The Tab could not be created,\nbecause it is to close\nto one of the line end point.";
    const std::string notALine = "Please select a pointon a line to create a tab.";
    struct Case {
        const char* name;
        ObjectRecord object;
        std::string text; // "" for none
        bool tipset;      // the click's end ran
    };
    ObjectRecord nearEnd = lineAroundClick(false);
    nearEnd.x1 = C - 1000; // the gap reaches past it
    ObjectRecord closeEnd = lineAroundClick(false);
    closeEnd.x2 = C + 2317 + 6; // the gap ends 6 units from it
    ObjectRecord far = lineAt(100, 200, 150, 200);
    // Parabolas made by their construction, their vertex at the click.
    auto parabolaAt = [](bool sideways) {
        clearDrawing();
        const ObjectRecord r =
            sideways ? ObjectArray[routingtest::addParabola(110, 80, 100, 100, 110, 120, true)]
                     : ObjectArray[routingtest::addParabola(80, 110, 100, 100, 120, 110)];
        clearDrawing();
        return r;
    };
    const Case cases[] = {
        {"gap past an end", nearEnd, tooBig, false},
        {"gap ending at an end", closeEnd, tooClose, false},
        {"an arc", arcAt(100, 110, 10, 0, 360), notALine, true},
        {"a parabola", parabolaAt(false), notALine, true},
        {"a rotated parabola", parabolaAt(true), notALine, true},
        {"a line the circle misses", far, "", true},
        {"a point", routingtest::pointAt(100, 105), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        seam().boxes.clear();
        seam().beeps = 0;
        addObject(c.object);
        const ObjectRecord before = ObjectArray[0];
        arm();
        f().StaticText4->Caption = "before";
        const int32_t slot = f().undoslot;
        if (!c.text.empty()) {
            seam().QueueBox(IDOK);
        }
        click(100, 100);
        ASSERT_EQ(f().objnum, 1);
        EXPECT_TRUE(ObjectArray[0] == before);
        EXPECT_EQ(f().undoslot, slot) << "no snapshot";
        EXPECT_EQ(seam().beeps, 0);
        if (c.text.empty()) {
            EXPECT_TRUE(seam().boxes.empty());
        } else {
            ASSERT_EQ(seam().boxes.size(), 1u);
            EXPECT_EQ(seam().boxes[0].text, c.text);
        }
        EXPECT_EQ(f().StaticText4->Caption(), c.tipset ? TabTip : "before");
    }
}

TEST_F(TabClicks, AFullDrawingIsRefusedBeforeTheLineChanges) {
    addObject(lineAroundClick(false));
    const ObjectRecord line = ObjectArray[0];
    f().objnum = ObjectCapacity - 1;
    arm();
    seam().QueueBox(IDOK);
    click(100, 100);
    EXPECT_EQ(f().objnum, ObjectCapacity - 1);
    EXPECT_TRUE(ObjectArray[0] == line);
    EXPECT_EQ(seam().boxes.size(), 1u) << "the capacity warning";
    f().objnum = 0;
}

} // namespace
