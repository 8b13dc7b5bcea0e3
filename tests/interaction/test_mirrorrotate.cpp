// Edit > Mirror and Edit > Rotate by their clicks: the working copies a rotation makes at once
// (keep-out rule, source order, an empty window, Esc with the undo ring left whole), the angle
// box, mirror and rotation by mouse and by a typed angle with DUPLICATE on and off (sources and
// their rout objects, Redo's byte, angle, centre and marks, one snapshot), and the faults: a
// mirror line of zero length, results beyond the machine range, a completing click that gave no
// point, the second-point flag a typed rotation left behind, a drawing too full.
#include "interaction/clicksteps.h"

#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "dialogs/Input_parameter.h"
#include "interaction/routing.h"
#include "interaction/transform.h"
#include "model/capacityguard.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "settings/C_select.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/interaction/curvecheck.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using enginetest::noneSet;
using enginetest::slot;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::drawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::mu;
using routingtest::pointAt;

class MirrorRotateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application->CreateForm(&Form_InputParameter);
        clearDrawing();
        f().duplicate = true;
    }

    static TForm_InputParameter* box() { return Form_InputParameter; }

    static void arm(bool rotate, bool window, bool typed = false) {
        f().rotateseg = rotate;
        f().mirrorseg = !rotate;
        f().winchk = window;
        f().inputrotation = typed;
    }

    // The objects of the window between two canvas pixels taken.
    static void takeWindow(int x1, int y1, int x2, int y2) {
        click(x1, y1);
        ASSERT_TRUE(f().winoriset);
        click(x2, y2);
        ASSERT_FALSE(f().winoriset);
    }

    // A mouse rotation after the objects are taken: centre, reference, final point.
    static void turnByMouse(int cx, int cy, int rx, int ry, int x, int y) {
        click(cx, cy);
        ASSERT_TRUE(f().pt2set);
        click(rx, ry);
        ASSERT_TRUE(f().pasteseg);
        click(x, y);
    }

    // The angle typed into the box and Continue.
    static void typeAngle(const char* degrees) {
        ASSERT_TRUE(box()->Visible());
        box()->Edit_X1->Text = degrees;
        box()->Butn_Continue->Click();
        ASSERT_TRUE(f().inputrotenter);
    }

    static void expectCommandWaitsForObjects(bool rotate) {
        EXPECT_EQ(rotate, f().rotateseg);
        EXPECT_EQ(!rotate, f().mirrorseg);
        EXPECT_FALSE(f().mirrorsegsel || f().copyseg || f().drawline || f().oriset ||
                     f().pasteseg || f().inputrotenter || f().pt2set);
        EXPECT_TRUE(noneSet(WindowSelectionArray));
        EXPECT_TRUE(noneSet(RotateSelectionArray));
        EXPECT_EQ(f().mirrorobj, -1);
    }

    // `objects` alone in the drawing, each routed on its own and exported to `name`.rs and
    // `name`.nc in a fresh folder (cut deeper than none, feed words on); the G-code's path, or
    // empty when no G-code was written.
    static std::string exportRoutedEach(const std::vector<ObjectRecord>& objects,
                                        const std::string& name, std::string& script) {
        clearDrawing();
        const double thickness = designattr.thickness;
        designattr.thickness = 100.0; // deeper than every cut
        f().depthwarningshown = true;
        routingtest::feedWordsOn();
        for (const ObjectRecord& r : objects) {
            const int32_t k = addObject(r);
            EXPECT_TRUE(RoutDrawingObject(f(), k, f().tracecnt, false));
            ++f().tracecnt;
        }
        const std::string dir = vcltest::tempDir();
        script = dir + "/" + name + ".rs";
        const std::string gcode = dir + "/" + name + ".nc";
        routingtest::exportForMilling(script, gcode);
        designattr.thickness = thickness;
        return std::filesystem::exists(gcode) ? gcode : std::string();
    }
};

// ---- picking

TEST_F(MirrorRotateTest, PickingARotationAppendsWorkingCopiesThatEscTakesAwayWithoutAnUndoLevel) {
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "object");
        clearDrawing();
        // Ten completed edits fill the undo ring: drawings of 2 to 11 lines.
        addObject(lineAt(100, 300, 140, 300));
        for (int k = 0; k < 10; ++k) {
            addObject(lineAt(150 + 20 * k, 300, 160 + 20 * k, 320));
            drawobject.Undo();
        }
        const std::vector<ObjectRecord> before = drawing();
        arm(true, window);
        if (window) {
            takeWindow(90, 290, 165, 330); // objects 0 and 1
            ASSERT_EQ(f().objnum, 13);
            EXPECT_EQ(f().copyobjbase, 11);
            EXPECT_EQ(ObjectArray[11], before[0]);
            EXPECT_EQ(ObjectArray[12], before[1]);
        } else {
            click(120, 300);
            ASSERT_EQ(f().objnum, 12) << "one working copy, before any angle";
            EXPECT_EQ(ObjectArray[11], before[0]);
            EXPECT_EQ(f().rotateobj, 0);
        }
        EXPECT_TRUE(WindowSelectionArray[11]);
        EXPECT_TRUE(RotateSelectionArray[0]);
        EXPECT_FALSE(WindowSelectionArray[0]);
        EXPECT_TRUE(f().mirrorsegsel && f().copyseg && f().drawline && f().oriset);
        EXPECT_FALSE(f().pasteseg);
        EXPECT_EQ(f().StaticText4->Caption(), slot(164));

        WORD esc = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &esc);
        EXPECT_EQ(drawing(), before) << "Esc takes the working copies away";
        expectCommandWaitsForObjects(true);
        for (int k = 0; k < 9; ++k) {
            f().Undo2->Click();
        }
        EXPECT_EQ(f().objnum, 2) << "nine undos still reach the oldest level";
        f().rotateseg = false;
    }
}

TEST_F(MirrorRotateTest, WorkingCopiesKeepTheSourceOrderAndFollowTheKeepOutRule) {
    for (bool keepout : {false, true}) {
        SCOPED_TRACE(keepout ? "keep out on" : "keep out off");
        clearDrawing();
        // Stored right to left: the copies follow the store, not the screen.
        ObjectRecord kept = lineAt(250, 150, 280, 150);
        kept.depth = KeepOutDepth;
        addObject(kept);
        addObject(pointAt(150, 160));
        addObject(arcAt(200, 200, 20, 0, 90));
        addObject(lineAt(500, 450, 600, 450)); // outside
        f().keepout = keepout;
        f().depthofcut = 0.7;
        const std::vector<ObjectRecord> before = drawing();
        arm(true, true);
        takeWindow(100, 100, 300, 300);
        ASSERT_EQ(f().objnum, 7);
        ObjectRecord expected = before[0];
        expected.depth = keepout ? KeepOutDepth : 0.7;
        EXPECT_EQ(ObjectArray[4], expected);
        EXPECT_EQ(ObjectArray[5], before[1]);
        EXPECT_EQ(ObjectArray[6], before[2]);
        for (int32_t k = 0; k < 7; ++k) {
            EXPECT_EQ(WindowSelectionArray[k], k >= 4) << k;
            EXPECT_EQ(RotateSelectionArray[k], k < 3) << k;
        }
        WORD esc = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &esc);
    }
}

TEST_F(MirrorRotateTest, AnEmptyWindowIsTakenAndTheFollowingClicksChangeNothing) {
    addObject(lineAt(500, 450, 600, 450));
    const std::vector<ObjectRecord> before = drawing();
    for (bool rotate : {true, false}) {
        SCOPED_TRACE(rotate ? "rotate" : "mirror");
        arm(rotate, true);
        takeWindow(100, 100, 300, 300);
        EXPECT_TRUE(f().mirrorsegsel);
        EXPECT_EQ(f().objnum, 1);
        if (rotate) {
            turnByMouse(200, 200, 250, 200, 200, 250);
        } else {
            click(550, 450); // the line as mirror line
        }
        EXPECT_EQ(drawing(), before);
        EXPECT_FALSE(f().lastoperation[2]);
        expectCommandWaitsForObjects(rotate);
    }
}

TEST_F(MirrorRotateTest, TheAngleBoxAsEachLanguageLabelsIt) {
    addObject(lineAt(150, 150, 200, 150));
    drawobject.Undo(); // the edit that drew it
    const struct {
        int language;
        bool window;
        const char* label;
    } cases[] = {{0, false, "Angle(deg):"}, {1, false, "Angle(deg):"}, {2, false, "Angle(deg)"},
                 {0, true, "Angle(deg)"},   {1, true, "Angle(deg)"},   {2, true, "Angle(deg)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + (c.window ? " window" : " object"));
        f().languageindex = c.language;
        arm(true, c.window, true);
        box()->Edit_X1->Text = "12";
        box()->Label2->Caption = "Y :";
        if (c.window) {
            takeWindow(100, 100, 300, 300);
        } else {
            click(170, 150);
        }
        EXPECT_EQ(f().StaticText4->Caption(), slot(c.window ? 55 : 52));
        EXPECT_TRUE(box()->Visible());
        EXPECT_FALSE(f().Enabled());
        EXPECT_EQ(box()->Label1->Caption(), c.label);
        EXPECT_EQ(box()->Label2->Caption(), "");
        EXPECT_EQ(box()->Edit_X1->Text(), "");
        EXPECT_FALSE(box()->Edit_X2->Enabled());
        EXPECT_EQ(box()->Edit_X2->Color(), clInactiveCaption);
        EXPECT_EQ(box()->ActiveControl, box()->Edit_X1);
        EXPECT_TRUE(f().copyseg && f().drawline && f().oriset && f().mirrorsegsel);
        box()->CloseWindowClickedfunc(box()); // cancelled: the copy rolls back
        EXPECT_EQ(f().objnum, 1);
        EXPECT_TRUE(f().Enabled());
    }
}

// ---- completion

TEST_F(MirrorRotateTest, MirrorWithDuplicateOnAndOff) {
    for (bool window : {false, true}) {
        for (bool duplicate : {true, false}) {
            SCOPED_TRACE(std::string(window ? "window" : "object") +
                         (duplicate ? ", duplicate" : ", move"));
            clearDrawing();
            addObject(lineAt(120, 150, 180, 150)); // 0, routed
            addObject(pointAt(150, 200));          // 1, routed
            addObject(lineAt(300, 100, 300, 400)); // 2: the mirror line x = k
            addObject(lineAt(500, 450, 600, 450)); // 3, routed, untouched
            ASSERT_TRUE(RoutDrawingObject(f(), 3, 0, false));
            ASSERT_TRUE(RoutDrawingObject(f(), 0, 1, true));
            ASSERT_TRUE(RoutDrawingObject(f(), 1, 2, false));
            f().tracecnt = 3;
            EditMarkArray[3] = true;
            UndoEditMarkArray[4][3] = true;
            const std::vector<ObjectRecord> before = drawing();
            const int32_t k2 = 2 * mu(300);
            f().duplicate = duplicate;
            const int32_t undoslot = f().undoslot;
            arm(false, window);
            if (window) {
                takeWindow(100, 120, 200, 220);
                EXPECT_EQ(f().StaticText4->Caption(), slot(57));
            } else {
                click(150, 150);
                EXPECT_EQ(f().StaticText4->Caption(), slot(54));
                EXPECT_EQ(f().mirrorobj, 0);
            }
            click(300, 250);
            const int32_t images = window ? 2 : 1;
            ASSERT_EQ(f().objnum, 4 + images - (duplicate ? 0 : images));
            const int32_t first = duplicate ? 4 : 4 - images;
            EXPECT_EQ(ObjectArray[first].x1, k2 - before[0].x1);
            EXPECT_EQ(ObjectArray[first].x2, k2 - before[0].x2);
            EXPECT_EQ(ObjectArray[first].y1, before[0].y1);
            if (window) {
                EXPECT_EQ(ObjectArray[first + 1].x1, k2 - before[1].x1);
                EXPECT_EQ(ObjectArray[first + 1].objtype, ObjPoint);
            }
            for (int32_t k = first; k < f().objnum; ++k) {
                EXPECT_FALSE(RoutedFlagArray[k]) << "images are not routed";
            }
            EXPECT_EQ(f().tracecnt, duplicate ? 3 : 3 - images);
            if (!duplicate && !window) {
                EXPECT_EQ(ObjectArray[0], before[1]) << "the source went, the point stays";
            }
            expectRoutingConsistent("after the mirror");
            EXPECT_TRUE(noneSet(EditMarkArray)) << "a mirror leaves no Redo marks";
            EXPECT_TRUE(noneSet(UndoEditMarkArray[4]));
            EXPECT_FALSE(f().lastoperation[2]);
            EXPECT_EQ(f().StaticText4->Caption(), slot(window ? 59 : 61));
            EXPECT_EQ(f().undoslot, undoslot % 10 + 1) << "one snapshot";
            EXPECT_EQ(f().undoobjnum[f().undoslot - 1], f().objnum);
            expectCommandWaitsForObjects(false);
        }
    }
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

// An undo between the clicks that brings back an erased object shifts the drawing: the index
// picked first then names another object, which must not be mirrored or moved in its place.
TEST_F(MirrorRotateTest, AnObjectShiftedByUndoBetweenTheClicksIsNotMirrored) {
    for (bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate ? "duplicate" : "move");
        clearDrawing();
        addObject(lineAt(120, 100, 180, 100)); // erased, then brought back by the undo
        addObject(lineAt(120, 150, 180, 150));
        addObject(lineAt(120, 200, 180, 200)); // picked
        addObject(lineAt(300, 100, 300, 400)); // the mirror line
        drawobject.Undo();
        ASSERT_TRUE(DeleteDrawingObject(0));
        drawobject.Undo();
        f().duplicate = duplicate;
        arm(false, false);
        click(150, 200);
        ASSERT_EQ(f().mirrorobj, 1);
        f().UndoClkfunc();
        ASSERT_EQ(f().objnum, 4);
        ASSERT_EQ(ObjectArray[1], lineAt(120, 150, 180, 150));
        const std::vector<ObjectRecord> before = drawing();
        click(300, 250);
        EXPECT_EQ(drawing(), before) << "an object never picked was mirrored";
    }
}

// The same by window: the objects taken are named by their indexes, which after such an undo
// hold other objects; only an object still where it was taken is mirrored.
TEST_F(MirrorRotateTest, ObjectsShiftedByUndoAfterTheWindowAreNotMirrored) {
    for (bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate ? "duplicate" : "move");
        clearDrawing();
        addObject(pointAt(150, 210));          // taken, before the shift: stays where it was
        addObject(lineAt(120, 100, 180, 100)); // erased, then brought back by the undo
        addObject(lineAt(120, 150, 180, 150)); // routed, never taken
        addObject(lineAt(120, 200, 180, 200)); // taken
        addObject(lineAt(300, 100, 300, 400)); // the mirror line
        ASSERT_TRUE(RoutDrawingObject(f(), 2, 0, false));
        f().tracecnt = 1;
        drawobject.Undo();
        ASSERT_TRUE(DeleteDrawingObject(1));
        drawobject.Undo();
        f().duplicate = duplicate;
        arm(false, true);
        takeWindow(100, 190, 200, 215);
        ASSERT_TRUE(f().mirrorsegsel);
        f().UndoClkfunc();
        ASSERT_EQ(f().objnum, 5);
        const std::vector<ObjectRecord> before = drawing();
        click(300, 250);
        const std::vector<ObjectRecord> after = drawing();
        EXPECT_NE(std::find(after.begin(), after.end(), before[2]), after.end())
            << "the line never taken is gone";
        EXPECT_EQ(std::count_if(after.begin(), after.end(),
                                [&](const ObjectRecord& r) {
                                    return r.objtype == ObjLine && r.y1 == before[2].y1;
                                }),
                  1)
            << "the line never taken was mirrored";
        ASSERT_EQ(after.size(), duplicate ? 6u : 5u);
        EXPECT_EQ(after.back().objtype, ObjPoint);
        EXPECT_EQ(after.back().x1, 2 * mu(300) - before[0].x1);
        expectRoutingConsistent("after the mirror");
        EXPECT_EQ(f().tracecnt, 1) << "the routed line never taken keeps its rout object";
    }
}

TEST_F(MirrorRotateTest, ALineMirroredAboutItself) {
    for (bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate ? "duplicate" : "move");
        clearDrawing();
        addObject(lineAt(120, 150, 260, 230));
        ASSERT_TRUE(RoutDrawingObject(f(), 0, 0, false));
        f().tracecnt = 1;
        const ObjectRecord line = ObjectArray[0];
        f().duplicate = duplicate;
        arm(false, false);
        click(190, 190);
        click(190, 190);
        ASSERT_EQ(f().objnum, duplicate ? 2 : 1);
        EXPECT_EQ(ObjectArray[f().objnum - 1], line);
        EXPECT_EQ(RoutedFlagArray[0], duplicate);
        EXPECT_EQ(f().tracecnt, duplicate ? 1 : 0);
    }
}

TEST_F(MirrorRotateTest, RotationByMouseWithDuplicateOnAndOff) {
    for (bool window : {false, true}) {
        for (bool duplicate : {true, false}) {
            SCOPED_TRACE(std::string(window ? "window" : "object") +
                         (duplicate ? ", duplicate" : ", move"));
            clearDrawing();
            addObject(lineAt(500, 450, 600, 450)); // 0, routed, outside
            addObject(lineAt(220, 150, 280, 150)); // 1, routed
            addObject(pointAt(250, 180));          // 2
            ASSERT_TRUE(RoutDrawingObject(f(), 1, 0, false));
            ASSERT_TRUE(RoutDrawingObject(f(), 0, 1, false));
            f().tracecnt = 2;
            EditMarkArray[0] = true;
            const std::vector<ObjectRecord> before = drawing();
            f().duplicate = duplicate;
            const int32_t undoslot = f().undoslot;
            arm(true, window);
            if (window) {
                takeWindow(200, 130, 300, 200);
            } else {
                click(250, 150);
            }
            const int32_t taken = window ? 2 : 1;
            ASSERT_EQ(f().objnum, 3 + taken);
            // Centre (200, 150), reference straight right, final straight below: 90 degrees.
            turnByMouse(200, 150, 260, 150, 200, 230);

            const TPoint c{mu(200), mu(150)};
            ASSERT_EQ(f().objnum, duplicate ? 3 + taken : 3);
            const int32_t first = duplicate ? 3 : 3 - taken;
            EXPECT_EQ(ObjectArray[first].x1, c.x - (before[1].y1 - c.y));
            EXPECT_EQ(ObjectArray[first].y1, c.y + (before[1].x1 - c.x));
            EXPECT_EQ(ObjectArray[first].x2, c.x - (before[1].y2 - c.y));
            EXPECT_EQ(ObjectArray[first].y2, c.y + (before[1].x2 - c.x));
            if (window) {
                EXPECT_EQ(ObjectArray[first + 1].x1, c.x - (before[2].y1 - c.y));
                EXPECT_EQ(ObjectArray[first + 1].y1, c.y + (before[2].x1 - c.x));
            }
            // What Redo repeats.
            EXPECT_TRUE(f().lastoperation[2]);
            EXPECT_NEAR(f().inputvalue, 90.0, 1e-9);
            EXPECT_EQ(f().basepoint.x, c.x);
            EXPECT_EQ(f().basepoint.y, c.y);
            for (int32_t k = 0; k < f().objnum; ++k) {
                EXPECT_EQ(EditMarkArray[k], k >= first) << "only the rotated objects, " << k;
            }
            if (duplicate) {
                for (int32_t k = 0; k < 3; ++k) {
                    EXPECT_EQ(ObjectArray[k], before[size_t(k)]);
                }
                EXPECT_EQ(f().tracecnt, 2) << "the sources keep their routing";
            } else {
                EXPECT_EQ(f().tracecnt, 1) << "the moved line's rout object went with it";
            }
            expectRoutingConsistent("after the rotation");
            EXPECT_EQ(f().StaticText4->Caption(), slot(window ? 58 : 60));
            EXPECT_EQ(f().undoslot, undoslot % 10 + 1) << "one snapshot, after the deletions";
            EXPECT_EQ(f().undoobjnum[f().undoslot - 1], f().objnum);
            expectCommandWaitsForObjects(true);
        }
    }
}

TEST_F(MirrorRotateTest, TheFinalClickTurnsByItsDirectionLessTheReference) {
    const struct {
        int rx, ry; // reference click, from the centre (200, 200)
        int x, y;   // final click
        double degrees;
    } cases[] = {
        {60, 0, 0, 0, -0.0},        // on the centre: 0 less a reference of 0
        {0, 60, 0, 0, -90.0},       // on the centre: 0 less 90
        {0, -60, 60, 0, 90.0},      // from straight above to straight right
        {-60, 0, 0, 60, -90.0},     // from straight left to straight below
        {60, 60, -60, -60, -180.0}, // 45 to -135
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rx) + "," + std::to_string(c.ry) + " then " +
                     std::to_string(c.x) + "," + std::to_string(c.y));
        clearDrawing();
        addObject(pointAt(250, 150));
        const ObjectRecord source = ObjectArray[0];
        arm(true, false);
        click(250, 150);
        turnByMouse(200, 200, 200 + c.rx, 200 + c.ry, 200 + c.x, 200 + c.y);
        EXPECT_NEAR(f().inputvalue, c.degrees, 1e-9);
        ASSERT_EQ(f().objnum, 2);
        // Turned about the centre by that angle, at the same distance.
        const TPoint centre{mu(200), mu(200)};
        const TPoint from{source.x1, source.y1};
        const TPoint to{ObjectArray[1].x1, ObjectArray[1].y1};
        const double turn = DirectionAngle(centre, to) - DirectionAngle(centre, from);
        EXPECT_NEAR(std::remainder(turn - c.degrees, 360.0), 0.0, 1e-3);
        EXPECT_NEAR(std::hypot(to.x - centre.x, to.y - centre.y),
                    std::hypot(from.x - centre.x, from.y - centre.y), 1.0);
    }
}

TEST_F(MirrorRotateTest, ATypedAngleTurnsAboutTheNextClick) {
    addObject(lineAt(220, 150, 280, 150));
    addParabola(150, 300, 200, 340, 250, 300);
    ObjectRecord rotated = ObjectArray[addParabola(350, 250, 390, 300, 350, 350, true)];
    const std::vector<ObjectRecord> before = drawing();
    f().duplicate = false;
    arm(true, true, true);
    takeWindow(100, 100, 450, 400);
    EXPECT_EQ(f().StaticText4->Caption(), slot(55));
    typeAngle("360");
    EXPECT_EQ(f().StaticText4->Caption(), slot(164));
    EXPECT_TRUE(f().Enabled());
    click(200, 200);
    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[0], before[0]) << "a whole turn leaves a line where it was";
    EXPECT_EQ(ObjectArray[1].objtype, ObjRotatedSpline)
        << "a plain parabola turns into a rotated one";
    EXPECT_EQ(ObjectArray[1].radius, 0);
    EXPECT_EQ(ObjectArray[2].radius, rotated.radius) << "360 adds 0";
    EXPECT_NEAR(ObjectArray[2].angle1, rotated.angle1, 1);
    EXPECT_NEAR(ObjectArray[2].angle2, rotated.angle2, 1);
    EXPECT_EQ(f().inputvalue, 360.0);
    EXPECT_EQ(f().basepoint.x, mu(200));
    EXPECT_TRUE(f().lastoperation[2]);
    expectCommandWaitsForObjects(true);

    // A typed 90 about (300, 250), one object.
    arm(true, false, true);
    click(250, 150);
    typeAngle("-90");
    click(300, 250);
    ASSERT_EQ(f().objnum, 3);
    const TPoint c{mu(300), mu(250)};
    EXPECT_EQ(ObjectArray[2].x1, c.x + (before[0].y1 - c.y));
    EXPECT_EQ(ObjectArray[2].y1, c.y - (before[0].x1 - c.x));
    EXPECT_TRUE(EditMarkArray[2]);
    EXPECT_FALSE(EditMarkArray[0]);
}

// Short, flat arcs (chords of 0.03 to 1.8 mm on circles of 5 to 50 cm) as the centre dialog
// stores them, mirrored and turned by mouse and by a typed angle, Redo turning them again, with
// DUPLICATE on and off, in both units. Through their three moved points such an arc came back on
// another circle or was refused and stayed behind; each must come back on its own circle moved:
// the same radius and sweep, every point within two units of the exact transform of the source,
// its routing gone with the source, Undo giving back each step, and the results routed and
// exported as G-code that rs274 accepts and that cuts them where they are.
TEST_F(MirrorRotateTest, ShortFlatArcsKeepTheirCircleWhenMirroredOrTurned) {
    using curvecheck::LD;
    using curvecheck::P2;
    using curvecheck::Pi12;
    const struct {
        const char* name;
        int32_t radius;
        int32_t span;  // 1/3600 degree
        double middle; // degrees
    } arcs[] = {
        {"radius 100,000, 0.01 degree", 100000, 36, -120.0},
        {"radius 30,000, 0.2 degree", 30000, 720, -160.0},
        {"50 cm, 0.01 degree", 283465, 36, -135.0},
        {"radius 200,000, chord 1000 units", 200000, 1031, -100.0},
        {"radius 40,000, chord 3 units", 40000, 15, -170.0},
    };
    enum Op { Mirror, MouseTurn, TypedTurn };
    auto along = [](const ObjectRecord& r, LD s) {
        const LD a = (r.angle1 + s * (LD(r.angle2) - r.angle1)) / 3600.0L * Pi12 / 180.0L;
        return P2{r.x3 + r.radius * std::cos(a), r.y3 + r.radius * std::sin(a)};
    };
    // The moved arc against the exact transform of its source: the mirror runs it the other way.
    auto expectMoved = [&](const ObjectRecord& source, const ObjectRecord& image,
                           const std::function<P2(P2)>& map, bool reversed) {
        ASSERT_EQ(image.objtype, ObjCircle);
        EXPECT_EQ(image.radius, source.radius);
        EXPECT_EQ(image.angle2 - image.angle1, source.angle2 - source.angle1);
        for (int k = 0; k <= 8; ++k) {
            const P2 want = map(along(source, LD(reversed ? 8 - k : k) / 8));
            EXPECT_LE(double(curvecheck::apart(along(image, LD(k) / 8), want)), 2.0)
                << "point " << k << " of 8";
        }
        const P2 first = map(P2{LD(source.x1), LD(source.y1)});
        const P2 last = map(P2{LD(source.x2), LD(source.y2)});
        const P2 start{LD(image.x1), LD(image.y1)};
        const P2 end{LD(image.x2), LD(image.y2)};
        // Its stored ends against those of the source moved: both rounded, and an arc moved whole
        // has its centre rounded and its angles taken to 1/3600 degree as well.
        EXPECT_LE(double(curvecheck::apart(start, reversed ? last : first)), 3.0);
        EXPECT_LE(double(curvecheck::apart(end, reversed ? first : last)), 3.0);
        EXPECT_TRUE(curvecheck::cutAsDrawn(image));
    };

    for (bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        if (metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        const double scale = unitconv.pixtomach;
        auto machine = [&](double pixels) { return RoundHalfAway(pixels * scale); };
        std::vector<ObjectRecord> results;
        for (const auto& a : arcs) {
            // Its middle at the pixel (200, 200), its centre far below and to the right.
            ObjectRecord arc = EmptyObjectRecord;
            arc.objtype = ObjCircle;
            arc.radius = a.radius;
            arc.angle1 = RoundHalfAway(a.middle * 3600.0 - a.span / 2.0);
            arc.angle2 = arc.angle1 + a.span;
            const double m = (arc.angle1 + a.span / 2.0) / 3600.0 * Pi / 180.0;
            arc.x3 = RoundHalfAway(machine(200) - a.radius * std::cos(m));
            arc.y3 = RoundHalfAway(machine(200) - a.radius * std::sin(m));
            const double a1 = arc.angle1 / 3600.0 * Pi / 180.0;
            const double a2 = arc.angle2 / 3600.0 * Pi / 180.0;
            arc.x1 = RoundHalfAway(arc.x3 + a.radius * std::cos(a1));
            arc.y1 = RoundHalfAway(arc.y3 + a.radius * std::sin(a1));
            arc.x2 = RoundHalfAway(arc.x3 + a.radius * std::cos(a2));
            arc.y2 = RoundHalfAway(arc.y3 + a.radius * std::sin(a2));
            arc.diameter = 0.3175;
            arc.depth = 0.2;
            ASSERT_TRUE(curvecheck::cutAsDrawn(arc)) << a.name;
            for (Op op : {Mirror, MouseTurn, TypedTurn}) {
                for (bool duplicate : {true, false}) {
                    SCOPED_TRACE(std::string(a.name) +
                                 (op == Mirror      ? ", mirror"
                                  : op == MouseTurn ? ", mouse"
                                                    : ", typed") +
                                 (duplicate ? ", duplicate" : ", move"));
                    // One command on the arc, its checks, Redo and Undo; each case runs to its end.
                    [&] {
                        clearDrawing();
                        addObject(arc);
                        addObject(lineAt(300, 100, 340, 400)); // the mirror line
                        ASSERT_TRUE(RoutDrawingObject(f(), 0, 0, false));
                        f().tracecnt = 1;
                        drawobject.Undo();
                        const std::vector<ObjectRecord> before = drawing();
                        f().duplicate = duplicate;
                        arm(op != Mirror, true, op == TypedTurn);
                        takeWindow(185, 185, 215, 215);
                        std::function<P2(P2)> map;
                        if (op == Mirror) {
                            click(320, 250);
                            const ObjectRecord& l = before[1];
                            map = [l](P2 p) { return curvecheck::reflected(p, l); };
                        } else {
                            if (op == MouseTurn) {
                                click(260, 230);
                                click(320, 230); // the reference: straight right
                                for (const TPoint& p : {TPoint{300, 260}, TPoint{280, 320},
                                                        TPoint{230, 260}, TPoint{300, 300}}) {
                                    move(p.x, p.y); // the preview turns the working copy
                                }
                                click(300, 300);
                                EXPECT_NEAR(f().inputvalue, std::atan2(70.0, 40.0) * 180.0 / Pi,
                                            1e-3);
                            } else {
                                typeAngle("-37.5");
                                click(150, 260);
                            }
                            const TPoint c = f().basepoint;
                            const LD t = f().inputvalue * Pi12 / 180.0L;
                            map = [c, t](P2 p) {
                                const LD dx = p.x - c.x;
                                const LD dy = p.y - c.y;
                                return P2{c.x + dx * std::cos(t) - dy * std::sin(t),
                                          c.y + dx * std::sin(t) + dy * std::cos(t)};
                            };
                        }
                        ASSERT_EQ(f().objnum, duplicate ? 3 : 2) << "the arc was not moved";
                        const ObjectRecord image = ObjectArray[f().objnum - 1];
                        expectMoved(arc, image, map, op == Mirror);
                        EXPECT_EQ(ObjectArray[0], duplicate ? arc : before[1]);
                        EXPECT_EQ(f().tracecnt, duplicate ? 1 : 0)
                            << "the routing went with the arc";
                        expectRoutingConsistent("after the command");
                        const std::vector<ObjectRecord> after = drawing();
                        if (op != Mirror) {
                            // Redo turns the newest arc once more by the same angle.
                            WORD key = VK_F9;
                            f().EscKeyPressfunc(&f(), &key);
                            ASSERT_EQ(f().objnum, duplicate ? 4 : 2) << "Redo did not turn the arc";
                            expectMoved(
                                arc, ObjectArray[f().objnum - 1],
                                [&map](P2 p) { return map(map(p)); }, false);
                            expectRoutingConsistent("after Redo");
                            results.push_back(ObjectArray[f().objnum - 1]);
                            f().UndoClkfunc();
                            EXPECT_EQ(drawing(), after) << "Undo takes the Redo back";
                        }
                        results.push_back(image);
                        f().UndoClkfunc();
                        EXPECT_EQ(drawing(), before) << "Undo takes the command back";
                        EXPECT_TRUE(RoutedFlagArray[0]);
                        EXPECT_EQ(f().tracecnt, 1);
                    }();
                    EXPECT_TRUE(vcltest::seam().boxes.empty()) << "a message was shown";
                    vcltest::seam().boxes.clear();
                }
            }
        }

        // Every result routed on its own and exported: rs274 takes the G-code, and its moves
        // follow the routed arcs.
        std::string script;
        const std::string gcode =
            exportRoutedEach(results, metric ? "flatarcs_mm" : "flatarcs_in", script);
        ASSERT_FALSE(gcode.empty()) << "no G-code written";
        if (gcodecheck::rs274Program().empty()) {
            continue;
        }
        gcodecheck::Rs274Run run;
        ASSERT_NO_FATAL_FAILURE(
            gcodecheck::expectExportFollowsScript(gcode, script, GCodeSettingsOf(f()), run));
        vcltest::seam().boxes.clear();
    }
    f().metricfunc(&f());
}

// A circle left open for an entry (355 degrees, radius 2 cm, routed) mirrored by its clicks about
// sloping lines, with DUPLICATE on and off, in both units. Its ends lie close together, and
// through their rounded images the three-point construction tipped it onto another circle: its
// far side came back up to tens of units off its mirror image while its ends stayed joined. The
// image must be the source's circle mirrored (centre, radius and every point within the
// rounding), its ends the images of the source's ends, and Undo must give the drawing back.
TEST_F(MirrorRotateTest, AnArcNearlyAWholeTurnMirroredKeepsItsCircle) {
    using curvecheck::LD;
    using curvecheck::P2;
    const double slopes[] = {37.0, 101.0, 128.0};
    for (bool metric : {true, false}) {
        if (metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        const double scale = unitconv.pixtomach;
        for (const double slope : slopes) {
            for (bool duplicate : {true, false}) {
                SCOPED_TRACE(std::string(metric ? "metric" : "imperial") + ", slope " +
                             std::to_string(slope) + (duplicate ? ", duplicate" : ", move"));
                clearDrawing();
                // About the pixel (200, 250), its gap on the right, through three rounded points.
                const double radius = 2.0 * unitconv.unitspercm;
                double p[3][2];
                for (int k = 0; k < 3; ++k) {
                    const double t = (2.5 + 355.0 * k / 2.0 + slope / 10.0) * Pi / 180.0;
                    p[k][0] = RoundHalfAway(200 * scale + radius * std::cos(t));
                    p[k][1] = RoundHalfAway(250 * scale + radius * std::sin(t));
                }
                ObjectArray[0] = EmptyObjectRecord;
                ObjectArray[0].diameter = 0.3175;
                ObjectArray[0].depth = 0.2;
                drawobject.ArcUsing3Points(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1],
                                           true);
                ASSERT_EQ(f().objnum, 1);
                const ObjectRecord arc = ObjectArray[0];
                // The mirror line through the pixel (330, 250).
                const double t = slope * Pi / 180.0;
                ObjectRecord line = EmptyObjectRecord;
                line.objtype = ObjLine;
                line.x1 = RoundHalfAway((330 - 120 * std::cos(t)) * scale);
                line.y1 = RoundHalfAway((250 - 120 * std::sin(t)) * scale);
                line.x2 = RoundHalfAway((330 + 120 * std::cos(t)) * scale);
                line.y2 = RoundHalfAway((250 + 120 * std::sin(t)) * scale);
                addObject(line);
                ASSERT_TRUE(RoutDrawingObject(f(), 0, 0, false));
                f().tracecnt = 1;
                drawobject.Undo();
                const std::vector<ObjectRecord> before = drawing();
                f().duplicate = duplicate;
                arm(false, false);
                click(160, 250); // on the arc, opposite its gap
                ASSERT_TRUE(f().mirrorsegsel);
                click(330, 250); // on the line
                ASSERT_EQ(f().objnum, duplicate ? 3 : 2);
                EXPECT_EQ(f().tracecnt, duplicate ? 1 : 0);
                expectRoutingConsistent("after the mirror");
                const ObjectRecord image = ObjectArray[f().objnum - 1];
                ASSERT_EQ(image.objtype, ObjCircle);
                const auto mirror = [&](P2 q) { return curvecheck::reflected(q, line); };
                EXPECT_LE(double(curvecheck::apart(P2{LD(image.x3), LD(image.y3)},
                                                   mirror(P2{LD(arc.x3), LD(arc.y3)}))),
                          3.0)
                    << "the centre";
                EXPECT_LE(std::abs(image.radius - arc.radius), 2);
                LD worst = 0;
                for (int k = 0; k <= 72; ++k) {
                    const LD a = (arc.angle1 + LD(k) / 72 * (LD(arc.angle2) - arc.angle1)) /
                                 3600.0L * curvecheck::Pi12 / 180.0L;
                    const P2 q{arc.x3 + arc.radius * std::cos(a),
                               arc.y3 + arc.radius * std::sin(a)};
                    worst = std::max(worst, curvecheck::offCurve(image, mirror(q)));
                }
                EXPECT_LE(double(worst), 3.0) << "the farthest mirrored point off the image";
                // Mirrored, it runs from the image of the source's end to that of its start.
                EXPECT_LE(double(curvecheck::apart(P2{LD(image.x1), LD(image.y1)},
                                                   mirror(P2{LD(arc.x2), LD(arc.y2)}))),
                          1.0);
                EXPECT_LE(double(curvecheck::apart(P2{LD(image.x2), LD(image.y2)},
                                                   mirror(P2{LD(arc.x1), LD(arc.y1)}))),
                          1.0);
                EXPECT_TRUE(curvecheck::cutAsDrawn(image));
                f().UndoClkfunc();
                EXPECT_EQ(drawing(), before) << "Undo takes the mirror back";
                EXPECT_EQ(f().tracecnt, 1);
                EXPECT_TRUE(vcltest::seam().boxes.empty()) << "a message was shown";
            }
        }
    }
    f().metricfunc(&f());
}

// ---- faults

// Parabolas, plain and turned, whose middle point lies 1 or 5 % of the span from an end, routed
// and mirrored by their clicks about a sloping line with DUPLICATE on and off, in both units.
// Through the rounded images of its three points such a parabola came back whole units off its
// mirror image. Every point of the image must lie within 2 units of the exact image of the
// source's curve, its ends the images of the source's ends; the routing goes with a moved source,
// Redo (F9) repeats no mirror, Undo gives the drawing back, and the images routed and exported
// are cut along the exact images (rs274).
TEST_F(MirrorRotateTest, MirroredParabolasAreTheExactImageAndAreCutThere) {
    using curvecheck::LD;
    using curvecheck::P2;
    // y = 230 - k (x - 140)^2 in pixels, from x = 150 to x = 250.
    auto pixelY = [](double x) { return 230.0 - 0.006 * (x - 140.0) * (x - 140.0); };
    const int32_t turns[] = {0, 437777}; // 1/3600 degree: plain, and turned by 121.6 degrees
    const double fractions[] = {0.01, 0.05};
    for (bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        if (metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        auto machine = [&](double pixels) {
            return double(RoundHalfAway(pixels * unitconv.pixtomach));
        };
        std::vector<ObjectRecord> sources;
        std::vector<ObjectRecord> images;
        ObjectRecord mirrorline;
        for (const int32_t turn : turns) {
            for (const double fraction : fractions) {
                const double xm = 150.0 + 100.0 * fraction;
                f().objnum = 0;
                drawobject.SpineUsing3Points(machine(150), machine(pixelY(150)), machine(xm),
                                             machine(pixelY(xm)), machine(250),
                                             machine(pixelY(250)), true, false);
                ASSERT_FALSE(splinefailed);
                ObjectRecord source = ObjectArray[0];
                if (turn != 0) {
                    // Its own points about its vertex, the frame at (190, 200).
                    const int32_t vx = int32_t(machine(140));
                    const int32_t vy = int32_t(machine(230));
                    f().objnum = 0;
                    drawobject.SpineUsing3Points(source.x1 - vx, source.y1 - vy, source.x3 - vx,
                                                 source.y3 - vy, source.x2 - vx, source.y2 - vy,
                                                 true, false);
                    ASSERT_FALSE(splinefailed);
                    source = ObjectArray[0];
                    source.objtype = ObjRotatedSpline;
                    source.radius = turn;
                    source.angle1 = int32_t(machine(190));
                    source.angle2 = int32_t(machine(200));
                }
                source.diameter = 0.3175;
                source.depth = 0.2;
                for (bool duplicate : {true, false}) {
                    SCOPED_TRACE(std::string(turn != 0 ? "turned" : "plain") + ", middle at " +
                                 std::to_string(fraction) + (duplicate ? ", duplicate" : ", move"));
                    [&] {
                        clearDrawing();
                        addObject(source);
                        ObjectRecord line = EmptyObjectRecord;
                        line.objtype = ObjLine;
                        line.x1 = int32_t(machine(340));
                        line.y1 = int32_t(machine(40));
                        line.x2 = int32_t(machine(460));
                        line.y2 = int32_t(machine(430));
                        line.depth = KeepOutDepth;
                        mirrorline = line;
                        addObject(line);
                        ASSERT_TRUE(RoutDrawingObject(f(), 0, 0, false));
                        f().tracecnt = 1;
                        drawobject.Undo();
                        const std::vector<ObjectRecord> before = drawing();
                        f().duplicate = duplicate;
                        arm(false, true);
                        takeWindow(60, 70, 315, 330);
                        click(400, 235); // on the line
                        ASSERT_EQ(f().objnum, duplicate ? 3 : 2) << "no image";
                        const ObjectRecord image = ObjectArray[f().objnum - 1];
                        ASSERT_EQ(image.objtype, ObjRotatedSpline);
                        const auto mirror = [&](P2 p) { return curvecheck::reflected(p, line); };
                        LD worst = 0;
                        for (int k = 0; k <= 200; ++k) {
                            const LD x = source.x1 + LD(k) / 200 * (LD(source.x2) - source.x1);
                            const P2 p = curvecheck::world(
                                source, x, source.coefa * x * x + source.coefb * x + source.coefc);
                            worst = std::max(worst, curvecheck::offCurve(image, mirror(p)));
                        }
                        EXPECT_LE(double(worst), 2.0) << "off the exact image along the curve";
                        const P2 a = mirror(curvecheck::world(source, source.x1, source.y1));
                        const P2 b = mirror(curvecheck::world(source, source.x2, source.y2));
                        const P2 s = curvecheck::world(image, image.x1, image.y1);
                        const P2 e = curvecheck::world(image, image.x2, image.y2);
                        EXPECT_LE(double(std::min(
                                      std::max(curvecheck::apart(s, a), curvecheck::apart(e, b)),
                                      std::max(curvecheck::apart(s, b), curvecheck::apart(e, a)))),
                                  2.0)
                            << "the ends";
                        EXPECT_EQ(ObjectArray[0], duplicate ? source : before[1]);
                        EXPECT_EQ(f().tracecnt, duplicate ? 1 : 0);
                        expectRoutingConsistent("after the mirror");
                        EXPECT_FALSE(f().lastoperation[2]);
                        const std::vector<ObjectRecord> after = drawing();
                        WORD key = VK_F9;
                        f().EscKeyPressfunc(&f(), &key);
                        EXPECT_EQ(drawing(), after) << "Redo repeats no mirror";
                        ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
                        EXPECT_EQ(vcltest::seam().boxes[0].text, "Nothing to Redo !");
                        vcltest::seam().boxes.clear();
                        f().UndoClkfunc();
                        EXPECT_EQ(drawing(), before) << "Undo takes the mirror back";
                        EXPECT_TRUE(RoutedFlagArray[0]);
                        EXPECT_EQ(f().tracecnt, 1);
                        images.push_back(image);
                        sources.push_back(source);
                    }();
                    EXPECT_TRUE(vcltest::seam().boxes.empty()) << "a message was shown";
                    vcltest::seam().boxes.clear();
                }
            }
        }

        // The images routed and exported: rs274 takes the G-code and follows the script, and
        // every cut point lies on the exact image of one of the sources.
        ASSERT_NE(f().firstroutlocation, 1) << "positions are absolute";
        std::string script;
        const std::string gcode =
            exportRoutedEach(images, metric ? "parabolas_mm" : "parabolas_in", script);
        ASSERT_FALSE(gcode.empty()) << "no G-code written";
        vcltest::seam().boxes.clear();
        if (gcodecheck::rs274Program().empty()) {
            continue;
        }
        gcodecheck::Rs274Run run;
        ASSERT_NO_FATAL_FAILURE(
            gcodecheck::expectExportFollowsScript(gcode, script, GCodeSettingsOf(f()), run));
        const ObjectRecord& line = mirrorline;
        const auto mirror = [&](P2 p) { return curvecheck::reflected(p, line); };
        // G-code units to machine units.
        const LD unit = metric ? LD(unitconv.unitspercm) / 10 : LD(unitconv.unitsperinch);
        int cuts = 0;
        LD worst = 0;
        for (const gcodecheck::Canon& c : gcodecheck::parseCanon(run.output)) {
            if (c.name != "STRAIGHT_FEED") {
                continue;
            }
            // The cut point mirrored back lies on a source's curve.
            const P2 q = mirror(P2{c.num(0) * unit, c.num(1) * unit});
            LD nearest = 1e30L;
            for (const ObjectRecord& s : sources) {
                nearest = std::min(nearest, curvecheck::offCurve(s, q));
            }
            worst = std::max(worst, nearest);
            ++cuts;
        }
        EXPECT_GE(cuts, int(images.size()) * 10);
        EXPECT_LE(double(worst), 2.0) << "a cut off the exact images";
    }
    f().metricfunc(&f());
}

TEST_F(MirrorRotateTest, AMirrorLineOfZeroLengthChangesNothingAndTheCommandWaits) {
    addObject(lineAt(150, 150, 200, 150));
    ObjectRecord dot = lineAt(300, 200, 300, 200);
    addObject(dot);
    addObject(lineAt(400, 100, 400, 300));
    const std::vector<ObjectRecord> before = drawing();
    arm(false, false);
    click(170, 150);
    const int beeps = vcltest::seam().beeps;
    const int32_t undoslot = f().undoslot;
    click(300, 200);
    EXPECT_EQ(vcltest::seam().beeps, beeps + 3);
    EXPECT_EQ(drawing(), before);
    EXPECT_EQ(f().undoslot, undoslot);
    EXPECT_TRUE(f().mirrorsegsel) << "still waiting for a line";
    click(400, 200);
    ASSERT_EQ(f().objnum, 4);
    EXPECT_EQ(ObjectArray[3].x1, 2 * mu(400) - before[0].x1);
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

TEST_F(MirrorRotateTest, AnObjectWhoseResultLeavesTheMachineRangeStaysAsItWas) {
    const int32_t big = std::numeric_limits<int32_t>::max() - 1000;
    for (bool rotate : {false, true}) {
        SCOPED_TRACE(rotate ? "rotate" : "mirror");
        clearDrawing();
        ObjectRecord far = lineAt(150, 150, 200, 150);
        far.x2 = -big; // in the window by its first end
        addObject(far);
        addObject(pointAt(160, 170));
        addObject(lineAt(100, 100, 100, 400)); // mirror line x = k, left of both
        ASSERT_TRUE(RoutDrawingObject(f(), 0, 0, false));
        f().tracecnt = 1;
        const std::vector<ObjectRecord> before = drawing();
        f().duplicate = false;
        arm(rotate, true);
        takeWindow(140, 140, 220, 220);
        if (rotate) {
            turnByMouse(300, 150, 360, 150, 300, 210); // 90 about (300, 150)
        } else {
            click(100, 250);
        }
        ASSERT_EQ(f().objnum, 3) << "the point moved, the far line stayed";
        EXPECT_EQ(ObjectArray[0], before[0]);
        EXPECT_TRUE(RoutedFlagArray[0]) << "with its routing";
        EXPECT_EQ(f().tracecnt, 1);
        EXPECT_EQ(ObjectArray[1], before[2]);
        EXPECT_EQ(ObjectArray[2].objtype, ObjPoint);
        EXPECT_NE(ObjectArray[2].x1, before[1].x1);
        EXPECT_EQ(EditMarkArray[0], false);
        expectRoutingConsistent("after the refusal");
    }
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

TEST_F(MirrorRotateTest, ACompletingClickThatGaveNoPointChangesNothing) {
    addObject(lineAt(150, 150, 200, 150));
    for (bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "mouse");
        arm(true, false, typed);
        click(170, 150);
        if (typed) {
            typeAngle("45");
        } else {
            click(300, 300);
            click(350, 300);
        }
        move(600, 500); // where the preview leaves the copy
        const std::vector<ObjectRecord> before = drawing();
        const int32_t undoslot = f().undoslot;
        // Snap on with every kind of snapped point turned off: the click gives no point.
        for (bool* kind :
             {&f().snapnearest, &f().snapcenter, &f().snapmidpoint, &f().snapendpoint,
              &f().snapvertex, &f().snaptangent, &f().snappoint, &f().snapintersection}) {
            *kind = false;
        }
        f().snapon = true;
        f().snapgrid = false;
        click(600, 500);
        f().snapon = false;
        EXPECT_EQ(drawing(), before) << "the working copy waits, unturned";
        EXPECT_EQ(f().undoslot, undoslot);
        EXPECT_TRUE(f().mirrorsegsel && (typed ? f().inputrotenter : f().pasteseg));
        click(250, 250);
        EXPECT_EQ(f().objnum, 2);
        EXPECT_TRUE(f().lastoperation[2]);
        expectCommandWaitsForObjects(true);
        f().objnum = 1;
    }
}

TEST_F(MirrorRotateTest, AMouseRotationAfterATypedOneTakesItsOwnCentre) {
    addObject(pointAt(250, 150));
    arm(true, false, true);
    click(250, 150);
    typeAngle("10");
    click(400, 400); // the centre of the typed rotation
    EXPECT_FALSE(f().pt2set);

    f().inputrotation = false;
    click(250, 150);
    ASSERT_EQ(f().objnum, 3);
    const ObjectRecord source = ObjectArray[0];
    turnByMouse(200, 200, 260, 200, 200, 260);
    EXPECT_EQ(f().basepoint.x, mu(200)) << "the centre clicked now, not the old one";
    EXPECT_NEAR(f().inputvalue, 90.0, 1e-9);
    EXPECT_EQ(ObjectArray[2].x1, mu(200) - (source.y1 - mu(200)));
    EXPECT_EQ(ObjectArray[2].y1, mu(200) + (source.x1 - mu(200)));
}

TEST_F(MirrorRotateTest, AnAngleTypedForObjectsLetGoIsNotAppliedToTheNextOnes) {
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "object");
        clearDrawing();
        addObject(pointAt(250, 150));
        drawobject.Undo();
        const ObjectRecord source = ObjectArray[0];
        // A typed angle waits for its centre; the rotation is abandoned there.
        arm(true, window, true);
        if (window) {
            takeWindow(200, 100, 300, 200);
        } else {
            click(250, 150);
        }
        typeAngle("10");
        f().EscStepBack();
        ASSERT_EQ(f().objnum, 1);

        // The next objects are turned by the mouse.
        arm(true, window, false);
        if (window) {
            takeWindow(200, 100, 300, 200);
        } else {
            click(250, 150);
        }
        ASSERT_EQ(f().objnum, 2);
        turnByMouse(200, 200, 260, 200, 200, 260);
        ASSERT_EQ(f().objnum, 2);
        EXPECT_NEAR(f().inputvalue, 90.0, 1e-9);
        EXPECT_EQ(ObjectArray[1].x1, mu(200) - (source.y1 - mu(200)));
        EXPECT_EQ(ObjectArray[1].y1, mu(200) + (source.x1 - mu(200)));
        expectCommandWaitsForObjects(true);
    }
}

TEST_F(MirrorRotateTest, ADrawingTooFullTakesNothing) {
    std::fill(ObjectArray, ObjectArray + ObjectCapacity, EmptyObjectRecord);
    struct Case {
        const char* name;
        bool rotate;
        bool window;
        int32_t free; // slots left
    };
    // A rotated arc needs its copy and a slot to be rebuilt in; a mirror needs a slot per image.
    const Case cases[] = {{"rotate an arc", true, false, 1},
                          {"rotate a window", true, true, 2},
                          {"mirror a window", false, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f().objnum = ObjectCapacity - 2 - c.free;
        addObject(arcAt(150, 150, 30, 0, 90));
        addObject(lineAt(140, 200, 190, 200));
        const std::vector<ObjectRecord> before = drawing();
        arm(c.rotate, c.window);
        vcltest::seam().QueueBox(IDOK);
        const size_t boxes = vcltest::seam().boxes.size();
        if (c.window) {
            takeWindow(100, 100, 250, 250);
        } else {
            click(150 + 21, 150 + 21);
        }
        ASSERT_EQ(vcltest::seam().boxes.size(), boxes + 1);
        EXPECT_EQ(vcltest::seam().boxes.back().text, slot(CapacityWarningSlot));
        EXPECT_EQ(f().objnum, ObjectCapacity - c.free) << "nothing appended";
        EXPECT_EQ(drawing(), before);
        EXPECT_FALSE(f().mirrorsegsel) << "the command waits for objects";
        EXPECT_TRUE(f().Enabled());
        if (c.window) {
            EXPECT_EQ(f().StaticText4->Caption(), slot(c.rotate ? 146 : 143));
        }
    }
}

// A unit switched while a mouse rotation waits for its reference or its final point changes the
// screen scale only: the turn is the angle between the drawing points clicked, whichever unit
// each click was read in, both ways round.
TEST_F(MirrorRotateTest, AUnitSwitchDuringAMouseTurnTurnsByTheAngleOfTheDrawingPoints) {
    struct Case {
        const char* name;
        bool startimperial;
        int switchbefore; // 1: the reference click, 2: the final click
    };
    const Case cases[] = {{"metric, switched before the reference", false, 1},
                          {"metric, switched before the final point", false, 2},
                          {"imperial, switched before the reference", true, 1},
                          {"imperial, switched before the final point", true, 2}};
    auto unit = [](bool imperial) {
        if (imperial) {
            f().UnitImperialClickEvent(nullptr);
        } else {
            f().UnitMetricClickEvent(nullptr);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit(c.startimperial);
        clearDrawing();
        // Units per unzoomed pixel of each click's unit.
        const double first = c.startimperial ? 288.0 : enginetest::MetricScale;
        const double second = c.startimperial ? enginetest::MetricScale : 288.0;
        ObjectRecord source = lineAt(230, 150, 270, 150);
        source.x1 = RoundHalfAway(230 * first);
        source.x2 = RoundHalfAway(270 * first);
        source.y1 = source.y2 = RoundHalfAway(150 * first);
        addObject(source);
        drawobject.Undo();
        arm(true, false, false);
        click(250, 150);
        ASSERT_TRUE(f().mirrorsegsel);
        click(200, 200);
        if (c.switchbefore == 1) {
            unit(!c.startimperial);
        }
        click(260, 200);
        if (c.switchbefore == 2) {
            unit(!c.startimperial);
        }
        move(230, 250);
        click(200, 260);
        ASSERT_EQ(f().objnum, 2);
        // The clicked points in machine units, each read at its click's scale.
        auto at = [](double pixels, double scale) { return double(RoundHalfAway(pixels * scale)); };
        const double cx = at(200, first), cy = at(200, first);
        const double rs = c.switchbefore == 1 ? second : first;
        const double turn = std::atan2(at(260, second) - cy, at(200, second) - cx) -
                            std::atan2(at(200, rs) - cy, at(260, rs) - cx);
        EXPECT_NEAR(f().inputvalue, turn * 180.0 / M_PI, 1e-6);
        const ObjectRecord& copy = ObjectArray[1];
        const double ends[2][2] = {{double(source.x1), double(source.y1)},
                                   {double(source.x2), double(source.y2)}};
        const double got[2][2] = {{double(copy.x1), double(copy.y1)},
                                  {double(copy.x2), double(copy.y2)}};
        for (int k = 0; k < 2; ++k) {
            const double dx = ends[k][0] - cx, dy = ends[k][1] - cy;
            EXPECT_NEAR(got[k][0], cx + dx * std::cos(turn) - dy * std::sin(turn), 1.0) << k;
            EXPECT_NEAR(got[k][1], cy + dx * std::sin(turn) + dy * std::cos(turn), 1.0) << k;
        }
        EXPECT_TRUE(ObjectArray[0] == source) << "the source stays with Duplicate on";
    }
    f().UnitMetricClickEvent(nullptr);
}

} // namespace
