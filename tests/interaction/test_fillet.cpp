// The fillet's click on a corner of two lines: the arc and the trimmed lines, the connected line
// found and turned, the rout taken off both lines, the depth under Keep Out, the tie of the ends,
// a corner nearly in line, and the refusals, which leave the drawing, its routing and the object
// count as they were.
#include <gtest/gtest.h>

#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/undo.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using routingtest::addObject;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::mu;
using routingtest::PocketFormTest;

const std::string OutsideText = "The fillet could not be created!\nMove the mouse on the inside "
                                "of the line intersection and click again.";
const std::string TooCloseText =
    "The fillet could not be created!\nThe snap object end point is too close to the fillet end "
    "point.";
const std::string TooLargeText =
    "The fillet could not be created!\nThe fillet radius may be too large. Try reducing the "
    "fillet radius.\nNo intersection to snap object found.";
const std::string TooLargeBText =
    "The fillet could not be created!\nThe fillet radius may be too large. Try reducing the "
    "fillet radius.\nNo intersection to connected object found.";
const std::string TooCloseBText = "The fillet could not be created!\nThe connected object end "
                                  "point is too close to the fillet end point.";

class FilletClicks : public PocketFormTest {
protected:
    static void arm(double radius) {
        f().winchk = false;
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        Form_Pocket->offsetautomode = 4;
        f().filletradius = radius;
    }
};

TForm_Mivelta& f() {
    return *Form_Mivelta;
}

// The undo ring's slot after one more snapshot.
int32_t nextSlot(int32_t slot) {
    return slot % 10 + 1;
}

struct Drawing {
    std::vector<ObjectRecord> objects;
    std::vector<bool> routed;
    std::vector<int32_t> routindex;
    int32_t objnum, tracecnt;
};

Drawing drawingNow() {
    Drawing d;
    d.objnum = f().objnum;
    d.tracecnt = f().tracecnt;
    for (int32_t k = 0; k < f().objnum; ++k) {
        d.objects.push_back(ObjectArray[k]);
        d.routed.push_back(RoutedFlagArray[k]);
        d.routindex.push_back(RoutIndexArray[k]);
    }
    return d;
}

void expectSameDrawing(const Drawing& before) {
    const Drawing now = drawingNow();
    ASSERT_EQ(now.objnum, before.objnum);
    EXPECT_EQ(now.tracecnt, before.tracecnt);
    for (int32_t k = 0; k < now.objnum; ++k) {
        EXPECT_TRUE(now.objects[k] == before.objects[k]) << "object " << k;
        EXPECT_EQ(now.routed[k], before.routed[k]) << "object " << k;
        EXPECT_EQ(now.routindex[k], before.routindex[k]) << "object " << k;
    }
}

// Routes drawing object k as the next rout object, as drawn.
void routAsDrawn(int32_t k) {
    RoutObjectArray[f().tracecnt] = ObjectArray[k];
    RoutedFlagArray[k] = true;
    RoutIndexArray[k] = f().tracecnt++;
}

bool near(int32_t a, double b) {
    return std::abs(a - b) <= 1.0;
}

// A: (100, 100) -> (200, 100) px, B: (100, 200) -> (100, 100), meeting at A's first end; radius
// 0.5 cm is 10 px; the click near A, inside the corner.
TEST_F(FilletClicks, ACornerBecomesAQuarterArc) {
    struct Case {
        const char* name;
        std::function<void()> extra; // after the two lines are in
        bool turnb;                  // B stored from the corner
        bool keepout, duplicate;
    };
    const Case cases[] = {
        {"plain", [] {}, false, false, true},
        {"B stored the other way", [] {}, true, false, true},
        {"a third line at the corner", [] { addObject(lineAt(100, 100, 30, 40)); }, false, false,
         true},
        {"Keep Out", [] {}, false, true, true},
        {"DUPLICATE off", [] {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        addObject(lineAt(100, 100, 200, 100));
        addObject(c.turnb ? lineAt(100, 100, 100, 200) : lineAt(100, 200, 100, 100));
        c.extra();
        const ObjectRecord third = ObjectArray[2];
        const int32_t count = f().objnum;
        f().keepout = c.keepout;
        f().duplicate = c.duplicate;
        arm(0.5);
        const int32_t slot = f().undoslot;
        click(115, 102);
        f().keepout = false;
        f().duplicate = true;
        ASSERT_EQ(f().objnum, count + 1);
        const double r = 0.5 * 5669.29133858;
        const ObjectRecord& a = ObjectArray[0];
        const ObjectRecord& b = ObjectArray[1];
        EXPECT_TRUE(near(a.x1, mu(100) + r) && a.y1 == mu(100)) << a.x1 << " " << a.y1;
        EXPECT_EQ(a.x2, mu(200));
        // B runs into the corner now, whichever way it was stored.
        EXPECT_TRUE(b.x2 == mu(100) && near(b.y2, mu(100) + r)) << b.x2 << " " << b.y2;
        EXPECT_EQ(b.y1, mu(200));
        if (count == 3) {
            EXPECT_TRUE(ObjectArray[2] == third) << "the lowest index is the connected line";
        }
        const ObjectRecord& arc = ObjectArray[count];
        EXPECT_EQ(arc.objtype, ObjCircle);
        EXPECT_EQ(arc.radius, 2835);
        EXPECT_TRUE(near(arc.x3, mu(100) + r) && near(arc.y3, mu(100) + r));
        EXPECT_EQ(((arc.angle2 - arc.angle1) % 1296000 + 1296000) % 1296000, 90 * 3600);
        EXPECT_DOUBLE_EQ(arc.diameter, f().drilldiameter);
        EXPECT_DOUBLE_EQ(arc.depth, c.keepout ? -1000000.0 : f().depthofcut);
        EXPECT_FALSE(RoutedFlagArray[count]);
        EXPECT_EQ(f().undoslot, nextSlot(slot)) << "one snapshot";
        EXPECT_TRUE(f().offsetauto);
        EXPECT_EQ(seam().beeps, 0);
    }
}

TEST_F(FilletClicks, RoutedLinesLoseTheirRoutAndTheRestMoveDown) {
    addObject(lineAt(100, 100, 200, 100)); // A, rout index 1
    addObject(lineAt(100, 200, 100, 100)); // B, not routed
    addObject(lineAt(300, 300, 400, 300)); // rout index 0
    addObject(lineAt(300, 400, 400, 400)); // rout index 2
    routAsDrawn(2);
    routAsDrawn(0);
    routAsDrawn(3);
    arm(0.5);
    click(115, 102);
    ASSERT_EQ(f().objnum, 5);
    EXPECT_FALSE(RoutedFlagArray[0]);
    EXPECT_EQ(RoutIndexArray[0], -1);
    EXPECT_EQ(RoutIndexArray[2], 0);
    EXPECT_EQ(RoutIndexArray[3], 1) << "one lower";
    EXPECT_EQ(f().tracecnt, 2);
    expectRoutingConsistent("after the fillet");
}

// A radius a few tenths of a unit short of a line's length puts its tangent point on the line's
// far end: the line is used up whole and leaves the drawing with its rout object; an undo gives
// the corner back.
TEST_F(FilletClicks, ALineUsedUpWholeLeavesTheDrawing) {
    struct Case {
        const char* name;
        double blength; // px
        bool bgone;
    };
    const Case cases[] = {
        {"the clicked line alone", 200, false},
        {"both lines", 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        addObject(lineAt(100, 100, 200, 100));            // A
        addObject(lineAt(100, 100 + c.blength, 100, 100)); // B
        const ObjectRecord other = lineAt(300, 300, 400, 300);
        addObject(other);
        routAsDrawn(2);
        routAsDrawn(0);
        routAsDrawn(1);
        StoreDocumentInAllSnapshots();
        const Drawing before = drawingNow();
        const double length = double(mu(200) - mu(100));
        arm((length - 0.3) / 5669.29133858);
        click(115, 102);
        ASSERT_EQ(f().objnum, c.bgone ? 2 : 3);
        if (!c.bgone) {
            EXPECT_EQ(ObjectArray[0].y1, mu(300)) << "B, trimmed at the corner only";
            EXPECT_FALSE(RoutedFlagArray[0]);
        }
        const ObjectRecord& arc = ObjectArray[f().objnum - 1];
        EXPECT_EQ(arc.objtype, ObjCircle);
        EXPECT_TRUE(ObjectArray[f().objnum - 2] == other);
        EXPECT_EQ(f().tracecnt, 1) << "only the other line is routed";
        EXPECT_TRUE(RoutedFlagArray[f().objnum - 2]);
        expectRoutingConsistent("after the fillet");
        f().UndoClkfunc();
        expectSameDrawing(before);
        expectRoutingConsistent("after the undo");
    }
}

TEST_F(FilletClicks, ATieOfTheEndsTakesTheFirstEnd) {
    // A's ends are exactly as far from the click: its first end is the corner.
    ObjectRecord a = lineAt(100, 100, 100, 100);
    a.x2 = 2 * mu(150) - a.x1;
    addObject(a);
    addObject(lineAt(100, 200, 100, 100));
    arm(0.5);
    click(150, 102);
    ASSERT_EQ(f().objnum, 3);
    EXPECT_TRUE(near(ObjectArray[0].x1, mu(100) + 0.5 * 5669.29133858));
    EXPECT_EQ(ObjectArray[0].x2, a.x2);
}

// A: (100, 100) -> (200, 100) px; B runs into A's first end from the left, turned down by 0.5
// degree or not at all; radius 2 cm. The inside click makes the fillet with its tangent points
// 11339 tan(0.25 degree) = 49.5 units from the corner, undone by one undo; from outside, or on
// lines in line, the click is refused with the drawing as it was.
TEST_F(FilletClicks, ANearlyStraightCornerIsRoundedFromInside) {
    struct Case {
        const char* name;
        double turn; // degrees
        int y;       // of the click, at x 115
        std::string text;
    };
    const Case cases[] = {
        {"inside", 0.5, 102, ""},
        {"outside", 0.5, 98, OutsideText},
        {"in line", 0.0, 102, TooCloseText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        const double t = c.turn * 3.14159265358979 / 180.0;
        addObject(lineAt(100, 100, 200, 100));
        addObject(lineAt(100 - 100 * std::cos(t), 100 + 100 * std::sin(t), 100, 100));
        StoreDocumentInAllSnapshots();
        const Drawing before = drawingNow();
        seam().boxes.clear();
        seam().beeps = 0;
        arm(2.0);
        if (!c.text.empty()) {
            seam().QueueBox(IDOK);
        }
        click(115, c.y);
        if (!c.text.empty()) {
            ASSERT_EQ(seam().boxes.size(), 1u);
            EXPECT_EQ(seam().boxes[0].text, c.text);
            expectSameDrawing(before);
            continue;
        }
        EXPECT_TRUE(seam().boxes.empty());
        ASSERT_EQ(f().objnum, 3);
        const double along = 2.0 * 5669.29133858 * std::tan(0.25 * 3.14159265358979 / 180.0);
        const ObjectRecord& a = ObjectArray[0];
        const ObjectRecord& b = ObjectArray[1];
        EXPECT_TRUE(near(a.x1, mu(100) + along) && a.y1 == mu(100)) << a.x1 << " " << a.y1;
        EXPECT_TRUE(std::hypot(b.x2 - (mu(100) - along * std::cos(t)),
                               b.y2 - (mu(100) + along * std::sin(t))) <= 1.5)
            << b.x2 << " " << b.y2;
        const ObjectRecord& arc = ObjectArray[2];
        EXPECT_EQ(arc.objtype, ObjCircle);
        EXPECT_TRUE(near(arc.radius, 2.0 * 5669.29133858));
        EXPECT_TRUE(near(arc.x3, a.x1) && near(arc.y3, mu(100) + 2.0 * 5669.29133858));
        f().UndoClkfunc();
        expectSameDrawing(before);
    }
}

// A refusal found at the connected line leaves the clicked line whole too: trimmed alone, it
// would open the contour at the corner with no arc to close it.
TEST_F(FilletClicks, RefusalsLeaveTheDrawingAsItWas) {
    struct Case {
        const char* name;
        int x, y;
        double radius;
        std::string text; // "" for no message
        int32_t arctolerance;
        ObjectRecord second; // meets the first line, (100, 100) -> (200, 100), at its first end
    };
    // The arc builder refuses every arc with a negative tolerance: its own warning, no beep.
    const std::string arcText = miveltaattribute.UiTextTable[ArcPointsMessageSlot];
    ASSERT_FALSE(arcText.empty());
    const ObjectRecord down = lineAt(100, 200, 100, 100);
    // 30 px down: a radius of 2 cm (40 px) fits the first line but runs past this one, whichever
    // of the two is clicked.
    const ObjectRecord shortdown = lineAt(100, 130, 100, 100);
    // At 135 degrees to the first line, a radius of 12 tan(67.5 degrees) units puts both tangent
    // points 12 units from the corner: (12, 0) along the first line, (-8, 8) along this one.
    const ObjectRecord slanted = lineAt(50, 150, 100, 100);
    const double tiny = 12.0 * std::tan(67.5 * 3.14159265358979 / 180.0) / 5669.29133858;
    const Case cases[] = {
        {"outside the corner", 115, 98, 0.5, OutsideText, 10, down},
        {"radius too large", 115, 102, 6.0, TooLargeText, 10, down},
        {"radius too large for the connected line", 115, 102, 2.0, TooLargeBText, 10, shortdown},
        {"the same corner clicked on the short line", 102, 110, 2.0, TooLargeText, 10, shortdown},
        {"tangent point at the connected line's corner end", 115, 102, tiny, TooCloseBText, 10,
         slanted},
        {"no connected line", 185, 102, 0.5, "", 10, down},
        {"a line meeting an arc at the corner", 130, 101, 0.5, "", 10,
         arcAt(100, 150, 50, 270, 360)},
        {"the arc refused after the corner was found", 115, 102, 0.5, arcText, -1, down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        addObject(lineAt(100, 100, 200, 100));
        addObject(c.second);
        addObject(lineAt(300, 300, 400, 300));
        routAsDrawn(0);
        routAsDrawn(2);
        seam().boxes.clear();
        seam().beeps = 0;
        arm(c.radius);
        f().arcpointtolerance = c.arctolerance;
        const Drawing before = drawingNow();
        const int32_t slot = f().undoslot;
        if (!c.text.empty()) {
            seam().QueueBox(IDOK);
        }
        click(c.x, c.y);
        f().arcpointtolerance = 10;
        expectSameDrawing(before);
        if (c.text.empty()) {
            EXPECT_TRUE(seam().boxes.empty());
            EXPECT_EQ(seam().beeps, 0);
        } else {
            ASSERT_EQ(seam().boxes.size(), 1u);
            EXPECT_EQ(seam().boxes[0].text, c.text);
            const bool arcrefused = c.arctolerance < 0;
            EXPECT_EQ(seam().boxes[0].caption,
                      arcrefused ? miveltaattribute.UiTextTable[ArcPointsTitleSlot] : "Warning !");
            EXPECT_EQ(seam().beeps, arcrefused ? 0 : 1);
        }
        EXPECT_EQ(f().undoslot, nextSlot(slot)) << "a snapshot also after a refusal";
        EXPECT_TRUE(f().offsetauto) << "the command stays armed";
    }
}

} // namespace
