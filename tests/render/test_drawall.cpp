// The whole drawing: the layering order of the draw pass (plain, depth levels shallow to deep,
// through cuts, window selection on top), empty records, the pending marks and pass switches it
// leaves, the erase pass of the whole drawing after a scroll, and the plus-shaped marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/pens.h"
#include "tests/render/canvasfixture.h"

namespace {

using rendertest::arcAbout;
using rendertest::CanvasTest;
using rendertest::lineFrom;
using rendertest::pointAt;

class AllObjectsTest : public CanvasTest {
protected:
    // A routed line far from the others takes the first place of the rout sequence, so that the
    // objects under test are coloured by their depth. It cuts through: no depth level.
    void addFirstRoutedElsewhere() {
        ObjectRecord r = lineFrom(100, 450, 300, 450);
        r.depth = 1.0;
        route(add(r), 0);
    }
    int32_t addLine(double depth, bool routed, bool selected) {
        ObjectRecord r = lineFrom(100, 100, 300, 100);
        r.depth = depth;
        const int32_t i = add(r);
        if (routed) {
            route(i, f().tracecnt);
        }
        WindowSelectionArray[i] = selected;
        return i;
    }
};

TEST_F(AllObjectsTest, LaterLayersPaintOverEarlierOnesWhateverTheIndexOrder) {
    struct Object {
        double depth;
        bool routed, selected;
    };
    struct Case {
        const char* what;
        std::vector<Object> objects; // in index order, all on the same line
        bool mergesel;
        TColor top;
    };
    // Levels with material 1.0: 0.3 (entry 4, maroon) and 0.15 (entry 3, window frame); the
    // other objects cut through and take no level.
    const Case cases[] = {
        {"routed over plain", {{0.3, true, false}, {1.0, false, false}}, false, clMaroon},
        {"deeper over shallower", {{0.3, true, false}, {0.15, true, false}}, false, clMaroon},
        {"through cut over the deepest level",
         {{1.0, true, false}, {0.3, true, false}},
         false,
         clRed},
        {"window selection over routed", {{1.0, false, true}, {0.3, true, false}}, true, clGray},
        {"routed and selected drawn with the selection",
         {{0.3, true, true}, {0.15, true, false}},
         true,
         clGray},
    };
    for (const Case& c : cases) {
        clearCanvas();
        f().objnum = 0;
        f().tracecnt = 0;
        std::fill_n(RoutedFlagArray, 10, false);
        std::fill_n(WindowSelectionArray, 10, false);
        f().mergesel = c.mergesel;
        addFirstRoutedElsewhere();
        addLine(0.15, false, false); // keeps level 3 present in every case
        ObjectArray[1].y1 = ObjectArray[1].y2 = 300;
        for (const Object& o : c.objects) {
            addLine(o.depth, o.routed, o.selected);
        }
        drawobject.AllObjects();
        EXPECT_EQ(at(200, 100), rendertest::shown(c.top)) << c.what;
    }
}

TEST_F(AllObjectsTest, EmptyRecordsAreSkippedAndThePassLeavesBothSwitchesOn) {
    DrawPendingArray[5] = false;
    DrawPendingArray[ObjectCapacity - 1] = false;
    eraseatoldview = 0;
    drawatnewview = 0;
    drawobject.AllObjects(); // an empty drawing
    EXPECT_EQ(eraseatoldview, 1);
    EXPECT_EQ(drawatnewview, 1);
    EXPECT_TRUE(DrawPendingArray[5]);
    EXPECT_TRUE(DrawPendingArray[ObjectCapacity - 1]);
    EXPECT_EQ(paintedCount(), 0);

    add(lineFrom(10, 10, 50, 10));
    ObjectRecord empty = EmptyObjectRecord;
    empty.x1 = 100; // an empty slot with leftover coordinates draws nothing
    empty.x2 = 200;
    add(empty);
    add(pointAt(300, 300));
    route(1, 0);
    drawobject.AllObjects();
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(DrawPendingArray[i]) << i;
    }
    EXPECT_TRUE(DrawPendingArray[3]);
    EXPECT_TRUE(painted(30, 10));
    EXPECT_TRUE(painted(300, 300));
    EXPECT_EQ(paintedIn(100, 0, 200, 5), 0);
}

TEST_F(AllObjectsTest, AfterAScrollTheWholeDrawingMovesWithoutLeftovers) {
    addFirstRoutedElsewhere();
    addLine(0.3, true, false);
    add(arcAbout(400, 250, 80, 0, 270));
    add(pointAt(600, 100));
    ObjectRecord drill = pointAt(650, 300);
    drill.tapnumber = 9;
    route(add(drill), f().tracecnt);
    add(rendertest::parabolaThrough(50, 500, 300, 300, 700, 520));

    setView(1.0, 0.0, 0.0, 25, -15);
    drawobject.AllObjects();
    const std::vector<TColor> expected = snapshot();

    clearCanvas();
    setView(1.0, 0.0, 0.0, 0, 0);
    drawobject.AllObjects();
    f().scrollx = 25;
    f().scrolly = -15;
    drawobject.AllObjects();
    EXPECT_TRUE(snapshot() == expected);
}

TEST_F(AllObjectsTest, MarkerSetsFivePixelsInThePenColour) {
    canvas()->Pen->Color = clGreen;
    drawobject.Marking(0.0, 0.0);
    EXPECT_EQ(at(0, 0), clGreen);
    EXPECT_EQ(at(1, 0), clGreen);
    EXPECT_EQ(at(0, 1), clGreen);
    EXPECT_EQ(paintedCount(), 3) << "(-1, 0) and (0, -1) lie outside";

    clearCanvas();
    canvas()->Pen->Color = clGreen;
    setView(2.0, 10.0, 20.0, 5, 7);
    drawobject.Marking(100.4, 50.6); // canvas (176, 54)
    for (const auto& [x, y] : {std::pair{176, 55}, {177, 54}, {176, 54}, {176, 53}, {175, 54}}) {
        EXPECT_EQ(at(x, y), clGreen) << x << ", " << y;
    }
    EXPECT_EQ(paintedCount(), 5);
}

} // namespace
