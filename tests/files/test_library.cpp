// Library drawing insertion: scaling rounded half away from zero with the offsets after it, the
// current tool and depth for every record, drawing only with Keep Out of Routing on and off, a
// block of two drawings inserted before the first rout last first, a first call without rout
// objects, parabolas scaled and shifted whole, and the calls refused with nothing changed.
#include "files/partinsert.h"
#include "interaction/routing.h"
#include "model/compute.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/undo.h"
#include "tests/files/projectfixture.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using projecttest::arcAt;
using projecttest::DocumentImage;
using projecttest::lineAt;
using projecttest::pointAt;
using projecttest::uiText;
using projecttest::writePart;

// A point as a comparable pair.
using XY = std::pair<int32_t, int32_t>;

class LibraryTest : public projecttest::ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        freshDocument();
        ClearSlots(WindowSelectionArray);
        f().drilldiameter = 0.3175;
        f().depthofcut = 0.25;
        f().keepout = false;
    }

    // One call: `first` starts a block; the calls that add to it pass the current front count.
    static int append(const std::string& path, double scale, int mode, bool first,
                      int32_t dx = 0, int32_t dy = 0, bool drawingonly = false) {
        return f().appendfunc(&f(), path, scale, mode, first, f().mergeroutend, dx, dy,
                              drawingonly);
    }

    // A drawing of two lines, the second cut first.
    static void routedDrawing() {
        add(lineAt(0, 50000, 14400, 50000));
        add(lineAt(0, 60000, 14400, 60000));
        route(1);
        route(0);
    }
};

// ---- scaling and shifting

TEST_F(LibraryTest, CoordinatesAreScaledHalfAwayFromZeroThenShifted) {
    ObjectRecord arc = arcAt(3, -3, 7); // from (10, -3) to (3, 4), a quarter turn
    ObjectRecord tapped = pointAt(3, -3, 5);
    const std::string path = writePart(
        "chr.cad", {tapped, lineAt(1000, 2000, -3, 3), arc}, {}, {});
    struct Case {
        double scale;
        int32_t dx, dy;
        XY point, linefrom, lineto, centre, arcfrom, arcto;
        int32_t radius;
    };
    const std::vector<Case> cases = {
        {100, 0, 0, {3, -3}, {1000, 2000}, {-3, 3}, {3, -3}, {10, -3}, {3, 4}, 7},
        {50, 0, 0, {2, -2}, {500, 1000}, {-2, 2}, {2, -2}, {5, -2}, {2, 2}, 4},
        {200, 10, -10, {16, -16}, {2010, 3990}, {4, -4}, {16, -16}, {30, -16}, {16, -2}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        freshDocument();
        ASSERT_EQ(append(path, c.scale, 0, true, c.dx, c.dy), 1);
        ASSERT_EQ(f().objnum, 3);
        const ObjectRecord& p = ObjectArray[0];
        const ObjectRecord& l = ObjectArray[1];
        const ObjectRecord& a = ObjectArray[2];
        EXPECT_EQ(XY(p.x1, p.y1), c.point);
        EXPECT_EQ(XY(p.x2, p.y2), c.point);
        EXPECT_EQ(p.tapnumber, 5);
        EXPECT_EQ(XY(l.x1, l.y1), c.linefrom);
        EXPECT_EQ(XY(l.x2, l.y2), c.lineto);
        EXPECT_EQ(XY(a.x3, a.y3), c.centre);
        EXPECT_EQ(XY(a.x1, a.y1), c.arcfrom);
        EXPECT_EQ(XY(a.x2, a.y2), c.arcto);
        EXPECT_EQ(a.radius, c.radius);
        EXPECT_EQ(a.angle1, arc.angle1);
        EXPECT_EQ(a.angle2, arc.angle2);
        EXPECT_EQ(f().tracecnt, 0);
    }
}

// The drawing's own tool (0.47625 cm, 1.0 deep) gives way to the current one for every drawing
// and rout object; appended after the last rout, its rout indexes follow the old rout sequence.
TEST_F(LibraryTest, EveryRecordTakesTheCurrentToolAndDepth) {
    routedDrawing();
    ObjectRecord line = lineAt(0, 0, 7200, 0);
    ObjectRecord hole = pointAt(3600, 3600, 4);
    for (ObjectRecord* r : {&line, &hole}) {
        r->diameter = 0.47625;
        r->depth = 1.0;
    }
    const std::string path = writePart("sym.cad", {line, hole}, {hole, line}, {1, 0});
    ASSERT_EQ(append(path, 100, 0, true), 1);
    ASSERT_EQ(f().objnum, 4);
    ASSERT_EQ(f().tracecnt, 4);
    for (const ObjectRecord* r : {&ObjectArray[2], &ObjectArray[3], &RoutObjectArray[2],
                                  &RoutObjectArray[3]}) {
        EXPECT_EQ(r->diameter, 0.3175);
        EXPECT_EQ(r->depth, 0.25);
    }
    EXPECT_EQ(ObjectArray[3].tapnumber, 4);
    EXPECT_EQ(document().routing, (std::vector<int32_t>{1, 0, 3, 2}));
    EXPECT_EQ(f().mergeroutend, -1);
    EXPECT_EQ(markedObjects(), (std::vector<int32_t>{2, 3}));
    EXPECT_FALSE(compute.integritycheck());
}

// ---- routed or not

TEST_F(LibraryTest, DrawingOnlyWithKeepOutOnAndOff) {
    const ObjectRecord line = lineAt(0, 0, 7200, 0);
    const std::string path = writePart("sym.cad", {line}, {line}, {0});
    struct Case {
        const char* name;
        int mode;
        bool keepout;
        double depth;
        int32_t tracecnt;
    };
    const std::vector<Case> cases = {
        {"after the last rout, Keep Out on", 0, true, -1000000.0, 2},
        {"after the last rout, Keep Out off", 0, false, 0.25, 2},
        {"before the first rout: drawing only not consulted", 1, true, 0.25, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshDocument();
        routedDrawing();
        f().keepout = c.keepout;
        ASSERT_EQ(append(path, 100, c.mode, true, 0, 0, true), 1);
        ASSERT_EQ(f().objnum, 3);
        const int32_t inserted = c.mode == 1 ? 0 : 2;
        EXPECT_EQ(ObjectArray[inserted].depth, c.depth);
        EXPECT_EQ(RoutedFlagArray[inserted], c.mode == 1);
        EXPECT_EQ(f().tracecnt, c.tracecnt);
        EXPECT_EQ(markedObjects(), std::vector<int32_t>{inserted});
        EXPECT_FALSE(compute.integritycheck());
    }
}

// Two drawings put before the first rout last first end in reading order; the front count is the
// whole block's, and every old routed object keeps its own rout object.
TEST_F(LibraryTest, ABlockBeforeTheFirstRoutInsertedLastFirst) {
    routedDrawing();
    const std::vector<ObjectRecord> old(ObjectArray, ObjectArray + 2);
    const std::vector<ObjectRecord> oldrouts(RoutObjectArray, RoutObjectArray + 2);
    const ObjectRecord a1 = lineAt(0, 0, 7200, 0);
    const ObjectRecord a2 = pointAt(3600, 3600, 0);
    const ObjectRecord b1 = arcAt(20000, 0, 3600);
    const std::string first = writePart("first.cad", {a1, a2}, {a2, a1}, {1, 0});
    const std::string second = writePart("second.cad", {b1}, {b1}, {0});

    ASSERT_EQ(append(second, 100, 1, true), 1);
    EXPECT_EQ(f().mergeroutend, 1);
    ASSERT_EQ(append(first, 100, 1, false), 1);

    EXPECT_EQ(f().mergeroutend, 3);
    EXPECT_EQ(f().mergeobjbase, 2);
    EXPECT_EQ(f().mergeroutbase, 2);
    EXPECT_EQ(markedObjects(), (std::vector<int32_t>{0, 1, 2}));
    ASSERT_EQ(f().objnum, 5);
    ASSERT_EQ(f().tracecnt, 5);
    const std::vector<ObjectRecord> objects(ObjectArray, ObjectArray + 5);
    EXPECT_EQ(objects[0].objtype, ObjLine);
    EXPECT_EQ(objects[1].objtype, ObjPoint);
    EXPECT_EQ(objects[2].objtype, ObjCircle);
    EXPECT_EQ(objects[3], old[0]);
    EXPECT_EQ(objects[4], old[1]);
    EXPECT_EQ(document().routing, (std::vector<int32_t>{1, 0, 2, 4, 3}));
    EXPECT_EQ(RoutObjectArray[3], oldrouts[0]);
    EXPECT_EQ(RoutObjectArray[4], oldrouts[1]);
    EXPECT_FALSE(compute.integritycheck());
}

// A first call that puts no rout object in front (a blank) leaves the count at -1; the calls
// after it still count from zero.
TEST_F(LibraryTest, AFirstCallWithoutRoutObjects) {
    routedDrawing();
    const ObjectRecord a1 = lineAt(0, 0, 7200, 0);
    const ObjectRecord a2 = lineAt(7200, 0, 7200, 7200);
    const std::string blank = writePart("chr32.cad", {}, {}, {});
    const std::string glyph = writePart("chr76.cad", {a1, a2}, {a1, a2}, {0, 1});
    ASSERT_EQ(append(blank, 100, 1, true), 1);
    EXPECT_EQ(f().mergeroutend, -1);
    EXPECT_EQ(f().objnum, 2);
    ASSERT_EQ(append(glyph, 100, 1, false), 1);
    EXPECT_EQ(f().mergeroutend, 2);
    EXPECT_EQ(f().mergeobjbase, 2);
    EXPECT_EQ(document().routing, (std::vector<int32_t>{0, 1, 3, 2}));
}

// ---- parabolas

// A parabola's moved ends and middle point lie on the scaled curve (within one unit); a rout
// parabola keeps the direction it is cut in; a rotated parabola's drawing-frame ends land where
// the scaled and shifted drawing puts them.
TEST_F(LibraryTest, ParabolasAreScaledAndShiftedWhole) {
    ObjectRecord plain = EmptyObjectRecord;
    plain.objtype = ObjSpline;
    plain.x1 = 1000, plain.y1 = 1000, plain.x3 = 3000, plain.y3 = 5000;
    plain.x2 = 5000, plain.y2 = 1000;
    ASSERT_TRUE(FitParabolaThroughPoints(plain));
    ObjectRecord cut = plain; // cut from its second end
    std::swap(cut.x1, cut.x2);
    std::swap(cut.y1, cut.y2);
    ObjectRecord turned = EmptyObjectRecord;
    turned.objtype = ObjRotatedSpline;
    turned.x1 = -2000, turned.y1 = 4000, turned.x3 = 0, turned.y3 = 0;
    turned.x2 = 2000, turned.y2 = 4001;
    ASSERT_TRUE(FitParabolaThroughPoints(turned));
    turned.radius = 450000;
    turned.angle1 = 20000, turned.angle2 = 30001;
    const std::string path =
        writePart("curves.cad", {plain, turned}, {cut, turned}, {0, 1});
    const ObjectRecord read[3] = {plain, turned, cut};
    // What the file gives back (coefficients are written with a limited number of digits).
    const CadReadResult file = readCadProject(path, CadHeaderUse::Skip);
    ASSERT_TRUE(file.ok());

    ASSERT_EQ(append(path, 200, 0, true, 10, -10), 1);
    ASSERT_EQ(f().objnum, 2);
    ASSERT_EQ(f().tracecnt, 2);
    const ObjectRecord placed[3] = {ObjectArray[0], ObjectArray[1], RoutObjectArray[0]};
    auto onCurve = [](const ObjectRecord& r, int32_t x, int32_t y) {
        const double v = r.coefa * x * x + r.coefb * x + r.coefc;
        return std::fabs(v - y) <= 1.0;
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ObjectRecord& r = placed[i];
        EXPECT_TRUE(onCurve(r, r.x1, r.y1));
        EXPECT_TRUE(onCurve(r, r.x2, r.y2));
        EXPECT_TRUE(onCurve(r, r.x3, r.y3));
        const bool own = r.objtype == ObjRotatedSpline;
        const int32_t dx = own ? 0 : 10;
        const int32_t dy = own ? 0 : -10;
        EXPECT_EQ(XY(r.x1, r.y1), XY(2 * read[i].x1 + dx, 2 * read[i].y1 + dy));
        EXPECT_EQ(XY(r.x2, r.y2), XY(2 * read[i].x2 + dx, 2 * read[i].y2 + dy));
        EXPECT_EQ(XY(r.x3, r.y3), XY(2 * read[i].x3 + dx, 2 * read[i].y3 + dy));
    }
    EXPECT_GT(RoutObjectArray[0].x1, RoutObjectArray[0].x2) << "still cut from right to left";
    const ObjectRecord& rotated = ObjectArray[1];
    EXPECT_EQ(rotated.radius, turned.radius);
    EXPECT_EQ(XY(rotated.angle1, rotated.angle2), XY(40010, 59992));
    const ObjectEnds before = EndsOf(file.project.objects[1]);
    const ObjectEnds after = EndsOf(rotated);
    for (const auto& [was, now] : {std::pair{before.first, after.first},
                                   std::pair{before.second, after.second}}) {
        EXPECT_LE(std::abs(now.x - (2 * was.x + 10)), 1);
        EXPECT_LE(std::abs(now.y - (2 * was.y - 10)), 1);
    }
    EXPECT_EQ(RoutObjectArray[1], rotated) << "the rout copy follows its object";
    EXPECT_FALSE(compute.integritycheck());
}

// A block whose first drawing holds a parabola keeps the slot the placement rebuilds it in: a
// later drawing that would take that slot finds no room, in the drawing or in the rout sequence.
TEST_F(LibraryTest, ABlockKeepsTheSlotItsParabolaIsPlacedIn) {
    ObjectRecord curve = EmptyObjectRecord;
    curve.objtype = ObjSpline;
    curve.x1 = 1000, curve.y1 = 1000, curve.x3 = 3000, curve.y3 = 5000;
    curve.x2 = 5000, curve.y2 = 1000;
    ASSERT_TRUE(FitParabolaThroughPoints(curve));
    const std::string first = writePart("curve.cad", {curve}, {curve}, {0});
    const ObjectRecord a = lineAt(0, 0, 7200, 0);
    const ObjectRecord b = lineAt(0, 7200, 7200, 7200);
    const std::string second = writePart("lines.cad", {a, b}, {a, b}, {0, 1});
    struct Case {
        const char* name;
        int mode;
        bool drawingonly;
        int32_t objnum, tracecnt; // before the block: three slots left in one store
    };
    const Case cases[] = {
        {"drawing only, after the last rout", 0, true, ObjectCapacity - 3, 0},
        {"routed, after the last rout", 0, false, 0, ObjectCapacity - 3},
        {"routed, before the first rout", 1, false, 0, ObjectCapacity - 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshDocument();
        ClearSlots(WindowSelectionArray);
        f().objnum = c.objnum;
        f().tracecnt = c.tracecnt;
        freshSeam();
        ASSERT_EQ(append(first, 100, c.mode, true, 0, 0, c.drawingonly), 1);
        const int32_t objnum = f().objnum;
        const int32_t tracecnt = f().tracecnt;
        const int32_t routend = f().mergeroutend;
        seam().QueueBox(IDOK);
        EXPECT_EQ(append(second, 100, c.mode, false, 0, 0, c.drawingonly), 0);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(415)});
        EXPECT_EQ(f().objnum, objnum);
        EXPECT_EQ(f().tracecnt, tracecnt);
        EXPECT_EQ(f().mergeroutend, routend);
        EXPECT_EQ(markedObjects(), std::vector<int32_t>{c.mode == 1 ? 0 : c.objnum});
    }
}

// ---- refusals

TEST_F(LibraryTest, RefusedCallsInsertNothing) {
    routedDrawing();
    TakeSavedCopies(f());
    StoreDocumentInAllSnapshots();
    const ObjectRecord line = lineAt(0, 0, 7200, 0);
    const std::string good = writePart("good.cad", {line}, {line}, {0});
    std::string edited = readText(good);
    edited[edited.find("7200")] = '8';
    writeText("edited.cad", edited);
    writePart("far.cad", {pointAt(300000000, 0, 0)}, {}, {});
    writePart("kinds.cad", {line}, {arcAt(0, 0, 100)}, {0});
    const std::string corrupted = uiText(92) + "  ";
    struct Case {
        const char* name;
        std::string path;
        double scale;
        int mode;
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases = {
        {"mode 2", good, 100, 2, {}},
        {"missing file", "nosuch.cad", 100, 0, {"File not open."}},
        {"edited checksum", "edited.cad", 100, 1, {corrupted + "edited.cad"}},
        {"a coordinate beyond int32 once scaled", "far.cad", 10000, 0, {corrupted + "far.cad"}},
        {"an index naming a rout object of another kind", "kinds.cad", 100, 0,
         {corrupted + "kinds.cad"}},
    };
    const DocumentImage before = document();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshSeam();
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            seam().QueueBox(IDOK);
        }
        EXPECT_EQ(f().appendfunc(&f(), c.path, c.scale, c.mode, true, -1, 0, 0, false), 0);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_TRUE(document() == before);
        EXPECT_TRUE(savedAndRingHoldTheDocument());
        EXPECT_TRUE(markedObjects().empty());
        EXPECT_EQ(f().mergeroutend, -1);
    }

    // A full drawing: refused by the capacity guard.
    f().objnum = ObjectCapacity;
    freshSeam();
    seam().QueueBox(IDOK);
    EXPECT_EQ(f().appendfunc(&f(), good, 100, 0, true, -1, 0, 0, false), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(415)});
    EXPECT_EQ(f().objnum, ObjectCapacity);
    EXPECT_EQ(f().tracecnt, 2);
}

} // namespace
