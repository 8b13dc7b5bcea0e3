// The document's checks: the routing integrity check (each kind of damage it finds, what its
// correction discards and keeps, its warning text), the deletion of objects outside the work
// area in both units, adopting a typed work size, and forgetting a half-placed first point.
#include "model/compute.h"

#include "model/undo.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "tests/model/documentfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using modeltest::lineRecord;
using modeltest::pointRecord;

// Builds a full circle whose sweep ends at 1296000, which is 360 degrees in units of 1/3600
// degree. Both ends fall on the same point right of the centre, so circleRecord(500, 900, 50)
// starts and ends at (550, 900).
ObjectRecord circleRecord(int32_t cx, int32_t cy, int32_t r) {
    ObjectRecord c = EmptyObjectRecord;
    c.objtype = ObjCircle;
    c.x3 = cx;
    c.y3 = cy;
    c.radius = r;
    c.x1 = c.x2 = cx + r;
    c.y1 = c.y2 = cy;
    c.angle2 = 1296000;
    return c;
}

// An arc about (cx, cy) from one angle to another, in degrees.
ObjectRecord arcRecord(int32_t cx, int32_t cy, int32_t r, int from, int to) {
    // Centre, radius and type come from the full circle, then the angles and both ends are
    // overwritten. For arcRecord(980, 400, 50, -60, 60) the angles become -216000 and 216000 and
    // the ends (1005, 357) and (1005, 443). The ends must match the angles, because the outside
    // check is tested on where they lie.
    ObjectRecord c = circleRecord(cx, cy, r);
    c.angle1 = from * 3600;
    c.angle2 = to * 3600;
    c.x1 = RoundHalfAway(cx + r * std::cos(from * Pi / 180.0));
    c.y1 = RoundHalfAway(cy + r * std::sin(from * Pi / 180.0));
    c.x2 = RoundHalfAway(cx + r * std::cos(to * Pi / 180.0));
    c.y2 = RoundHalfAway(cy + r * std::sin(to * Pi / 180.0));
    return c;
}

// A parabola through its first, middle and last points.
ObjectRecord parabolaRecord(int32_t x1, int32_t y1, int32_t xm, int32_t ym, int32_t x2,
                            int32_t y2) {
    // The line record supplies the two ends and only the middle point is added. The coefficients
    // stay as the empty record has them, so a test using this record gives the curve by its three
    // points alone.
    ObjectRecord p = lineRecord(x1, y1, x2, y2);
    p.objtype = ObjSpline;
    p.x3 = xm;
    p.y3 = ym;
    return p;
}

// Own-frame end points, rotation in degrees, translation.
ObjectRecord rotatedParabola(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t degrees,
                             int32_t tx, int32_t ty) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjRotatedSpline;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    // The middle point is put halfway along the chord with integer division, so these records are
    // straight in their own frame. For ends (-100, 10) and (-50, 10) it is (-75, 10).
    r.x3 = (x1 + x2) / 2;
    r.y3 = (y1 + y2) / 2;
    // A rotated parabola reuses the arc fields: radius holds the rotation in 1/3600 degree, so 180
    // degrees is stored as 648000, and angle1 and angle2 hold the translation in machine units.
    r.radius = degrees * 3600;
    r.angle1 = tx;
    r.angle2 = ty;
    return r;
}

// Compares the whole capacity and not just the entries in use, so a value left behind past the
// current counts is noticed too.
template <typename T> bool allAre(const T* array, T value) {
    return std::all_of(array, array + ObjectCapacity, [&](const T& v) { return v == value; });
}

// One machine unit per unzoomed pixel, 20 pixels per cm: a work area of 50 x 40 cm is
// a = 1000 by b = 800 machine units.
class ChecksTest : public modeltest::DocumentTest {
protected:
    // The base class must run first because it creates the window that f() refers to. The work
    // pixels are updated last, after the size and scales they are worked out from have been set.
    void SetUp() override {
        DocumentTest::SetUp();
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        unitconv.pixtomach = 1.0;
        unitconv.machtopix = 1.0;
        f().pixelspercm = 20.0;
        f().workwidth = 50.0;
        f().workheight = 40.0;
        UpdateWorkPixels();
    }
    void TearDown() override {
        // The converter is a global that outlives the window, so the one-to-one scale set here
        // would otherwise carry over into tests that run later.
        unitconv = convcl();
        DocumentTest::TearDown();
    }

    // Line 0, circle 1, point 2, line 3; cut in the order 3, 0, 2. Two snapshots hold it, with
    // edit marks.
    void routedDocument() {
        // After the three route calls object 3 holds rout index 0, object 0 holds 1 and object 2
        // holds 2, while circle 1 stays unrouted. The damage cases below are written against
        // exactly these numbers.
        add(lineRecord(10, 10, 300, 10));
        add(circleRecord(400, 400, 50));
        add(pointRecord(600, 100));
        add(lineRecord(20, 700, 900, 700));
        route(3);
        route(0);
        route(2);
        // The mark is set before the snapshots are taken, so that they contain an edit mark which
        // the correction has to clear.
        EditMarkArray[1] = true;
        // Two calls are needed because the test also looks at snapshot 1, and a single call would
        // fill only snapshot 0.
        drawobject.Undo();
        drawobject.Undo();
    }
};

// ---- integrity check

TEST_F(ChecksTest, IntegrityCheckFindsEachKindOfDamageAndPassesAConsistentDocument) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        bool violation;
    };
    // Every case starts from the routed document, with four drawing objects and three rout
    // objects, and applies one kind of damage. The two depth values mark the border: -100000 still
    // passes on a routed object, while -1000000 makes it a keep-out object that may not be routed.
    const Case cases[] = {
        {"consistent", [] {}, false},
        {"a routed object at the keep-out limit",
         [] { ObjectArray[0].depth = RoutObjectArray[1].depth = -100000.0; }, false},
        {"a routed object without an index", [] { RoutIndexArray[2] = -1; }, true},
        {"a stale routed flag beyond the drawing", [] { RoutedFlagArray[5000] = true; }, true},
        {"indexes 0 and 2 with two rout objects",
         [] {
             RoutedFlagArray[0] = false; // object 0 held index 1, nothing renumbered
             RoutIndexArray[0] = -1;
             // With the count lowered to 2 the valid indexes are 0 and 1, but object 2 still holds
             // 2.
             Form_Mivelta->tracecnt = 2;
         },
         true},
        {"a rout count and no routed object",
         [] {
             // Clears the routing of all four objects and leaves the rout count at 3, so three
             // rout objects are left without an owner.
             std::fill_n(RoutedFlagArray, 4, false);
             std::fill_n(RoutIndexArray, 4, -1);
         },
         true},
        {"more rout objects than drawing objects",
         [] {
             // Entries 10 and 11 lie beyond the four drawing objects. The indexes 0 to 4 are each
             // held once and fit the count of 5, so the damage shows only in relation to the
             // drawing count.
             RoutedFlagArray[10] = true;
             RoutIndexArray[10] = 3;
             RoutedFlagArray[11] = true;
             RoutIndexArray[11] = 4;
             Form_Mivelta->tracecnt = 5;
         },
         true},
        {"two lines holding one rout object, the first rout object held by none",
         [] { RoutIndexArray[3] = 1; }, true},
        {"a line added holding the rout object of another line",
         [] {
             // The copy has the same type as the rout object it claims, so a comparison of types
             // finds nothing. What gives it away is that objects 3 and 4 both hold index 0.
             ObjectArray[4] = ObjectArray[3];
             RoutedFlagArray[4] = true;
             RoutIndexArray[4] = 0;
             Form_Mivelta->objnum = 5;
         },
         true},
        {"a rout object of another type", [] { RoutObjectArray[1].objtype = ObjCircle; }, true},
        {"a routed keep-out object", [] { ObjectArray[2].depth = -1000000.0; }, true},
        {"a keep-out rout object", [] { RoutObjectArray[0].depth = -1000000.0; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts an empty document for each case, since routedDocument relies on its objects
        // receiving the indexes 0 to 3 and must not inherit earlier damage.
        f().varinitnewcadobjects();
        vcltest::seam().beeps = 0;
        routedDocument();
        c.damage();
        const int32_t objnum = f().objnum;
        const int32_t tracecnt = f().tracecnt;
        // The state is copied after the damage and before the check, because the correction may
        // discard routing but must leave the drawing exactly as it found it.
        const std::vector<ObjectRecord> drawing(ObjectArray, ObjectArray + objnum);
        const std::vector<int32_t> indexes(RoutIndexArray, RoutIndexArray + 16);
        // Snapshot 1 is sampled as well: its drawing objects have to survive the correction even
        // though its routing is thrown away.
        const int32_t undoobjnum = f().undoobjnum[1];
        const ObjectRecord snapshotObject = UndoObjectArray[1][3];

        ASSERT_EQ(compute.integritycheck(), c.violation);

        EXPECT_EQ(f().objnum, objnum);
        EXPECT_TRUE(std::equal(drawing.begin(), drawing.end(), ObjectArray));
        EXPECT_EQ(f().undoobjnum[1], undoobjnum);
        EXPECT_TRUE(UndoObjectArray[1][3] == snapshotObject);
        EXPECT_FALSE(f().repainting);
        // A consistent document must come through untouched and silent, with its routing still in
        // the snapshots.
        if (!c.violation) {
            EXPECT_EQ(vcltest::seam().beeps, 0);
            EXPECT_EQ(f().tracecnt, tracecnt);
            EXPECT_TRUE(std::equal(indexes.begin(), indexes.end(), RoutIndexArray));
            EXPECT_EQ(f().undotracecnt[1], 3);
            continue;
        }
        EXPECT_EQ(vcltest::seam().beeps, 3);
        EXPECT_EQ(f().tracecnt, 0);
        EXPECT_TRUE(allAre(RoutedFlagArray, false));
        EXPECT_TRUE(allAre(RoutIndexArray, -1));
        EXPECT_TRUE(allAre<ObjectRecord>(RoutObjectArray, EmptyObjectRecord));
        EXPECT_TRUE(allAre<ObjectRecord>(SavedRoutObjectArray, EmptyObjectRecord));
        // The routing is wiped from every snapshot too. If it stayed there, going back to a
        // snapshot could bring the damaged routing into the document again.
        for (int s = 0; s < UndoSnapshots; ++s) {
            EXPECT_TRUE(allAre(UndoRoutedFlagArray[s], false)) << "snapshot " << s;
            EXPECT_TRUE(allAre(UndoRoutIndexArray[s], -1)) << "snapshot " << s;
            EXPECT_TRUE(allAre(UndoEditMarkArray[s], false)) << "snapshot " << s;
            EXPECT_TRUE(allAre<ObjectRecord>(UndoRoutObjectArray[s], EmptyObjectRecord));
            EXPECT_EQ(f().undotracecnt[s], 0) << "snapshot " << s;
        }
        EXPECT_TRUE(routingConsistent());
    }
    // The warning is a separate call, ShowIntegrityCorrected, so whoever runs the check has to
    // show it when the result is true.
    EXPECT_TRUE(vcltest::seam().boxes.empty()) << "the check itself shows no message";
}

TEST_F(ChecksTest, TheIntegrityWarningNamesTheCorrection) {
    // The answer to the message box is queued before the call that opens it.
    vcltest::seam().QueueBox(IDOK);
    ShowIntegrityCorrected();
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text,
              "An error in the integrity of the routed elements has been detected and "
              "automatically corrected. Please re-defined your routing sequence then proceed.");
    EXPECT_EQ(vcltest::seam().boxes[0].caption, "Warning !");
    EXPECT_EQ(vcltest::seam().boxes[0].flags, MB_OK);
    EXPECT_TRUE(refocusmain);
}

// ---- objects outside the work area

// Outside by their ends: a point beyond an edge, a line or curve with both ends beyond edges of the
// same kind (left or top; right or bottom), unless it passes through the area between them.
TEST_F(ChecksTest, OutsideObjectsAreThoseBeyondTheWorkAreaByTheirEnds) {
    struct Case {
        const char* name;
        ObjectRecord object;
        bool metric;
        bool deleted;
    };
    // The area runs from 0 to 1000 and 0 to 800 with its edges included. Diagonal lines are told
    // apart by where they cross: from (1100, 750) to (950, 900) x + y is 1850, beyond the far
    // corner's 1800, so the line goes, while (1100, 700) to (900, 900) gives exactly 1800 and
    // stays. The arcs about (1060, 400) both end at x = 1020, but the one through 180 degrees
    // reaches x = 980 inside the area and the other bulges out to 1140.
    const Case cases[] = {
        {"a line with one end left of the area", lineRecord(-10, 5, 100, 5), true, false},
        {"a line left of the area", lineRecord(-10, 5, -1, 5), true, true},
        {"a line across the area", lineRecord(-10, 5, 2000, 5), true, false},
        {"a line above the area", lineRecord(5, -3, 900, -1), true, true},
        {"a line from right of to below the area across it", lineRecord(1001, 5, 5, 801), true,
         false},
        {"a line from above to left of the area across it", lineRecord(-100, 300, 300, -100), true,
         false},
        {"a line past the near corner", lineRecord(-100, 50, 50, -100), true, true},
        {"a line past the far corner", lineRecord(1100, 750, 950, 900), true, true},
        {"a line from right of to below the area through the far corner",
         lineRecord(1100, 700, 900, 900), true, false},
        {"a line on the far corner", lineRecord(1000, 800, 1000, 800), true, false},
        {"a point on the far corner", pointRecord(1000, 800), true, false},
        {"a point right of the area", pointRecord(1001, 0), true, true},
        {"a point above the area", pointRecord(0, -1), true, true},
        {"a point below the area", pointRecord(5, 801), true, true},
        {"a circle below the area", circleRecord(500, 900, 50), true, true},
        {"a circle over the bottom edge", circleRecord(500, 700, 50), true, false},
        {"a circle over the right edge", circleRecord(980, 400, 50), true, false},
        {"a circle over the top edge", circleRecord(500, -20, 50), true, false},
        {"a circle right of the area", circleRecord(1100, 400, 50), true, true},
        {"a circle round the whole area", circleRecord(500, 400, 5000), true, true},
        {"an arc past the right edge", arcRecord(980, 400, 50, -60, 60), true, true},
        {"an arc over the right edge into the area", arcRecord(1060, 400, 80, 120, 240), true,
         false},
        {"an arc over the right edge turned away from it", arcRecord(1060, 400, 80, -120, 120),
         true, true},
        {"a parabola from below the area into it", parabolaRecord(400, 900, 500, 700, 600, 900),
         true, false},
        {"a parabola below the area", parabolaRecord(400, 900, 500, 850, 600, 900), true, true},
        {"a rotated parabola from below the area into it",
         [] {
             // In its own frame the curve goes through (-100, 0), (0, 100) and (100, 0). Turned by
             // 180 degrees and moved to (500, 850), its ends lie at y = 850 below the area, but
             // its middle comes to (500, 750) inside, so it is kept.
             ObjectRecord p = parabolaRecord(-100, 0, 0, 100, 100, 0);
             p.objtype = ObjRotatedSpline;
             p.radius = 180 * 3600;
             p.angle1 = 500;
             p.angle2 = 850;
             return p;
         }(),
         true, false},
        {"a parabola right of the area",
         [] {
             // Both ends, at x = 1100 and 1200, are right of the edge at 1000. The middle point is
             // left as the empty record has it.
             ObjectRecord p = lineRecord(1100, 10, 1200, 20);
             p.objtype = ObjSpline;
             return p;
         }(),
         true, true},
        {"a rotated parabola moved left of the area", rotatedParabola(10, 10, 20, 20, 0, -500, 10),
         true, true},
        {"a rotated parabola turned into the area", rotatedParabola(-100, 10, -50, 10, 180, 0, 100),
         true, false},
        {"a rotated parabola turned out of the area", rotatedParabola(100, 10, 50, 10, 180, 0, 100),
         true, true},
        {"a point on the right edge of an area in inches", pointRecord(508, 5), false, false},
        {"a point past the right edge of an area in inches", pointRecord(509, 5), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f().varinitnewcadobjects();
        vcltest::seam().boxes.clear();
        vcltest::seam().beeps = 0;
        unitconv.metric = c.metric;
        if (!c.metric) {
            f().workwidth = 10.0; // 10 in: 508 machine units
            f().workheight = 10.0;
        } else {
            f().workwidth = 50.0;
            f().workheight = 40.0;
        }
        // The tested object sits between two points inside the area. When it is deleted, the point
        // with x = 12 must move down to index 1, which shows that the gap is closed and the
        // neighbours are spared.
        add(pointRecord(11, 11));
        add(c.object);
        add(pointRecord(12, 12));
        if (c.deleted) {
            vcltest::seam().QueueBox(IDOK);
        }

        compute.objectoutcheck();

        if (c.deleted) {
            EXPECT_EQ(f().objnum, 2);
            EXPECT_EQ(ObjectArray[1].x1, 12);
            EXPECT_EQ(vcltest::seam().beeps, 3);
            EXPECT_EQ(vcltest::seam().boxes.size(), 1u);
        } else {
            EXPECT_EQ(f().objnum, 3);
            EXPECT_TRUE(ObjectArray[1] == c.object);
            EXPECT_EQ(vcltest::seam().beeps, 0);
            EXPECT_TRUE(vcltest::seam().boxes.empty());
        }
        EXPECT_EQ(f().undoslot, 1) << "always one snapshot";
        // The snapshot is taken after the deletion, so it holds the reduced object count.
        EXPECT_EQ(f().undoobjnum[0], f().objnum);
    }
}

// Neighbouring outside objects, routed or not, all go, with their rout objects; one warning
// and one snapshot for all of them.
TEST_F(ChecksTest, EveryOutsideObjectGoesWithItsRoutingAndOneWarning) {
    add(lineRecord(-5, 5, -1, 5));      // 0 outside
    add(pointRecord(100, 100));         // 1
    add(pointRecord(2000, 10));         // 2 outside
    add(pointRecord(10, 2000));         // 3 outside
    add(lineRecord(10, 10, 20, 20));    // 4
    add(lineRecord(-50, -5, -50, 900)); // 5 outside (left, then left and below)
    add(pointRecord(300, 300));         // 6
    // The cutting order becomes 6, 3, 1, 0, 4 with rout indexes 0 to 4. Outside objects 3 and 0
    // sit between the others, so removing them forces the remaining indexes to be renumbered.
    route(6);
    route(3);
    route(1);
    route(0);
    route(4);
    vcltest::seam().QueueBox(IDOK);

    compute.objectoutcheck();

    // Objects 1, 4 and 6 remain and move down to 0, 1 and 2. The former object 6 is therefore now
    // object 2 and still comes first in the rout sequence.
    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[0].x1, 100);
    EXPECT_EQ(ObjectArray[1].x1, 10);
    EXPECT_EQ(ObjectArray[2].x1, 300);
    ASSERT_EQ(f().tracecnt, 3);
    EXPECT_TRUE(routingConsistent());
    // The cutting order of what is left is kept: 6, 1, 4.
    EXPECT_EQ(RoutIndexArray[2], 0);
    EXPECT_EQ(RoutIndexArray[0], 1);
    EXPECT_EQ(RoutIndexArray[1], 2);
    EXPECT_EQ(vcltest::seam().beeps, 3);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text,
              "An object(s) outside of the Canvas area has been automatically deleted.");
    EXPECT_EQ(vcltest::seam().boxes[0].caption, "Warning !");
    EXPECT_EQ(vcltest::seam().boxes[0].flags, MB_OK);
    EXPECT_TRUE(refocusmain);
    EXPECT_EQ(f().undoslot, 1);
    EXPECT_EQ(f().undoobjnum[0], 3);
    EXPECT_EQ(f().undotracecnt[0], 3);
}

// A deleted object disappears from the canvas: it is drawn over in the background colour.
TEST_F(ChecksTest, AnOutsideObjectIsErasedFromTheCanvas) {
    // At 20 units per cm the right edge lies at 100, so the line from x = 150 to 300 is outside.
    f().workwidth = 5.0; // a = 100
    f().Canvas->Brush->Color = clBtnFace;
    f().Canvas->FillRect(Rect(0, 0, 794, 600));
    // The background is sampled on the freshly filled canvas at y = 40, well away from the line at
    // y = 20.
    const TColor background = f().Canvas->Pixels[200][40];
    eraseatoldview = 0;
    drawatnewview = 1;
    add(lineRecord(150, 20, 300, 20));
    f().Canvas->Pen->Color = clRed;
    drawobject.Line(ObjectArray[0]);
    // The line has to be visible first, otherwise the comparison after the check would pass
    // without anything having been erased.
    ASSERT_NE(f().Canvas->Pixels[200][20], background);
    vcltest::seam().QueueBox(IDOK);

    compute.objectoutcheck();

    EXPECT_EQ(f().objnum, 0);
    EXPECT_EQ(f().Canvas->Pixels[200][20], background);
}

// ---- work size

TEST_F(ChecksTest, TheTypedWorkSizeIsAdoptedInPixelsTruncated) {
    struct Case {
        bool metric;
        double width, height, zoom;
        int32_t px, py;
    };
    // The expected pixels are size times 20 per cm times zoom, so 30.5 cm at zoom 2 gives 1220.
    // Inches are first multiplied by 2.54. A size far too large for an integer stops at the
    // largest int32_t value.
    const Case cases[] = {
        {true, 10.04, 5.0, 1.0, 200, 100}, // 200.8 truncated
        {true, 30.5, 20.25, 2.0, 1220, 810},
        {false, 1.0, 2.0, 1.0, 50, 101}, // 50.8 and 101.6 truncated
        {true, 1e300, 1e300, 1.0, std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        unitconv.metric = c.metric;
        f().zoom = f().zoomprev = c.zoom;
        // The typed width and height reach worksize through inputvalue2 and inputvalue3, so they
        // are set before the call.
        f().inputvalue2 = c.width;
        f().inputvalue3 = c.height;
        // A lime pixel serves as a marker, and its disappearance shows that the canvas was painted
        // again.
        f().Canvas->Pixels[3][3] = clLime;

        compute.worksize();

        EXPECT_EQ(f().workwidth, c.width);
        EXPECT_EQ(f().workheight, c.height);
        EXPECT_EQ(f().workpixels.x, c.px);
        EXPECT_EQ(f().workpixels.y, c.py);
        EXPECT_NE(f().Canvas->Pixels[3][3], clLime) << "the work area is repainted";
        EXPECT_FALSE(f().repainting);
    }
}

// ---- leaving drawing mode

TEST_F(ChecksTest, NotInDrawingModeForgetsOnlyTheFirstPointAndCorner) {
    // All the flags are raised beforehand so that the test can tell the two that are cleared from
    // those that must survive.
    f().oriset = f().winoriset = true;
    f().pt2set = f().drawline = f().copysegsel = f().pasteseg = f().zoomwin = true;
    drawobject.NotInDrawingMode();
    EXPECT_FALSE(f().oriset);
    EXPECT_FALSE(f().winoriset);
    EXPECT_TRUE(f().pt2set && f().drawline && f().copysegsel && f().pasteseg && f().zoomwin);
}

} // namespace
