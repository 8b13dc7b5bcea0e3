// The point and line dialogs: typed objects on the work area created with the current tool,
// depth (or keep-out depth) and tap, drawn and made one undo step; entries off the work area,
// empty or not numbers refused with the dialog's warning and nothing changed; the line by two
// points and by a point, an angle and a length, in centimetres and inches; "Use Mouse" arming the
// mouse command; the Enter and Esc keys and the close box; and a full drawing.
#include "app/Mivelta1.h"

#include "dialogs/Line_parameters.h"
#include "dialogs/Point_parameters.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using allwindowstest::AllWindowsTest;
using allwindowstest::setState;
using allwindowstest::stateOf;

const std::string Warning = "      Warning !";
const std::string PointRefused = "Point outside limits or Entry Invalid.";
const std::string LineRefused = "Line points outside limits or Entry Invalid.";

int32_t cm(double value) {
    return RoundHalfAway(value * 5669.29133858);
}

class PointLineTest : public AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        // A tool, depth and tap of their own, so that the new objects show where they come from.
        f().drilldiameter = 0.47625;
        f().depthofcut = 0.8;
        f().tap = 5;
        background = f().Canvas->Pixels[400][300];
    }

    static TForm_PointParameters* point() { return Form_PointParameters; }
    static TForm_LineParameters* line() { return Form_LineParameters; }

    // Draw > Point with the two texts typed, then Continue.
    static void typePoint(const std::string& x, const std::string& y) {
        f().Point1->Click();
        point()->Edit_X1->Text = x;
        point()->Edit_Y1->Text = y;
        point()->Butn_Continue->Click();
    }

    static void typeTwoPoints(const std::string& x1, const std::string& y1, const std::string& x2,
                              const std::string& y2) {
        f().Line1->Click();
        line()->RadioButton1->Checked = true;
        line()->Edit_X1->Text = x1;
        line()->Edit_Y1->Text = y1;
        line()->Edit_X2->Text = x2;
        line()->Edit_Y2->Text = y2;
        line()->Butn_Continue->Click();
    }

    static void typeAngleLength(const std::string& x, const std::string& y,
                                const std::string& angle, const std::string& length) {
        f().Line1->Click();
        line()->RadioButton2->Checked = true;
        line()->Edit_X->Text = x;
        line()->Edit_Y->Text = y;
        line()->Edit_Angle->Text = angle;
        line()->Edit_Length->Text = length;
        line()->Butn_Continue->Click();
    }

    // Every path gives the main window back.
    static void expectClosed(TForm* dialog) {
        EXPECT_FALSE(dialog->Visible);
        EXPECT_TRUE(f().Enabled);
        EXPECT_TRUE(refocusmain);
    }

    // One refusal: the warning, then nothing created and no snapshot.
    void expectRefused(const std::string& text, int32_t objnum, int32_t undoslot) {
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, text);
        EXPECT_EQ(seam().boxes[0].caption, Warning);
        EXPECT_EQ(seam().boxes[0].flags, MB_OK);
        EXPECT_EQ(f().objnum, objnum);
        EXPECT_EQ(f().undoslot, undoslot);
    }

    // The last object is the newest undo snapshot's last object too.
    static void expectSnapshotHoldsIt() {
        const int32_t s = f().undoslot - 1;
        ASSERT_GE(s, 0);
        EXPECT_EQ(f().undoobjnum[s], f().objnum);
        const ObjectRecord& a = UndoObjectArray[s][f().objnum - 1];
        const ObjectRecord& b = ObjectArray[f().objnum - 1];
        EXPECT_EQ(a.x1, b.x1);
        EXPECT_EQ(a.y2, b.y2);
        EXPECT_EQ(a.objtype, b.objtype);
        EXPECT_EQ(a.tapnumber, b.tapnumber);
    }

    TColor background = clNone;
};

// ---- the point dialog

TEST_F(PointLineTest, APointTypedOnTheWorkAreaIsCreatedDrawnAndUndoable) {
    struct Case {
        const char *x, *y;
        double cmx, cmy;
    };
    const Case cases[] = {
        {"12.5", "3.25", 12.5, 3.25},
        {"0", "0", 0.0, 0.0},         // the corner
        {"58.7", "38.4", 58.7, 38.4}, // the opposite corner
        {" 7 ", "2e1", 7.0, 20.0},    // blanks around, an exponent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + ", " + c.y);
        refocusmain = false;
        const int32_t before = f().objnum;
        typePoint(c.x, c.y);
        expectClosed(point());
        ASSERT_EQ(f().objnum, before + 1);
        const ObjectRecord& p = ObjectArray[before];
        EXPECT_EQ(p.objtype, ObjPoint);
        EXPECT_EQ(p.x1, cm(c.cmx));
        EXPECT_EQ(p.y1, cm(c.cmy));
        EXPECT_EQ(p.x2, p.x1);
        EXPECT_EQ(p.y2, p.y1);
        EXPECT_DOUBLE_EQ(p.diameter, 0.47625);
        EXPECT_DOUBLE_EQ(p.depth, 0.8);
        EXPECT_EQ(p.tapnumber, 5);
        expectSnapshotHoldsIt();
    }
    // Drawn at once: 20 pixels per centimetre at the start view.
    EXPECT_NE(f().Canvas->Pixels[250][65], background);
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(PointLineTest, KeepOutOfRoutingGivesTypedObjectsTheKeepOutDepth) {
    f().keepout = true;
    typePoint("1", "1");
    typeTwoPoints("1", "1", "2", "2");
    typeAngleLength("1", "1", "0", "1");
    ASSERT_EQ(f().objnum, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(ObjectArray[i].depth, -1000000.0) << i;
    }
}

TEST_F(PointLineTest, APointOffTheWorkAreaOrNotANumberIsRefused) {
    typePoint("1", "1"); // one snapshot already in the ring
    struct Case {
        const char *x, *y;
    };
    const Case cases[] = {
        {"-1", "1"},  {"1", "38.41"}, {"58.71", "1"}, {"1", "-0.0001"}, {"abc", "1"},
        {"1", "abc"}, {"1", ""},      {"", "1"},      {"1,5", "1"},     {"nan", "1"},
        {"inf", "1"}, {"1e400", "1"}, {"0x10", "1"},  {" ", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.x + "', '" + c.y + "'");
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        refocusmain = false;
        typePoint(c.x, c.y);
        expectRefused(PointRefused, 1, 1);
        expectClosed(point());
    }
}

TEST_F(PointLineTest, UseMouseArmsThePointCommandAndIgnoresTheEdits) {
    TForm_PointParameters* d = point();
    setState(f(), "copyseg copysegsel pasteseg mergesel routprof");
    f().Point1->Click();
    d->ChkBox_UseMouse->Checked = true; // as a click on the box
    EXPECT_TRUE(d->usemouse);
    for (TEdit* e : {d->Edit_X1, d->Edit_Y1}) {
        EXPECT_FALSE(e->Enabled);
        EXPECT_EQ(e->Color, clInactiveCaption);
    }
    d->Edit_X1->Text = "1";
    d->Edit_Y1->Text = "1";
    d->Butn_Continue->Click();
    expectClosed(d);
    EXPECT_EQ(stateOf(f()), "drawpoint");
    EXPECT_EQ(tipNow(), "TIP : 'click to CREATE POINT'");
    EXPECT_EQ(f().objnum, 0);

    d->ChkBox_UseMouse->Checked = false;
    EXPECT_FALSE(d->usemouse);
    for (TEdit* e : {d->Edit_X1, d->Edit_Y1}) {
        EXPECT_TRUE(e->Enabled);
        EXPECT_EQ(e->Color, clWindow);
    }
}

TEST_F(PointLineTest, AFullDrawingRefusesTheTypedObjectWithTheCapacityWarning) {
    f().objnum = ObjectCapacity;
    for (const bool isline : {false, true}) {
        SCOPED_TRACE(isline ? "line" : "point");
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        const int beeps = seam().beeps;
        TForm* dialog = isline ? static_cast<TForm*>(line()) : point();
        dialog->Show();
        if (isline) {
            line()->RadioButton1->Checked = true;
            for (TEdit* e : {line()->Edit_X1, line()->Edit_Y1, line()->Edit_X2, line()->Edit_Y2}) {
                e->Text = "1";
            }
            line()->Butn_Continue->Click();
        } else {
            point()->Edit_X1->Text = "1";
            point()->Edit_Y1->Text = "1";
            point()->Butn_Continue->Click();
        }
        expectRefused("Project exceeded 99% memory capacity. Please save your work Immediately !",
                      ObjectCapacity, 0);
        EXPECT_EQ(seam().beeps, beeps + 1);
        EXPECT_FALSE(dialog->Visible);
    }
}

// One free slot: the typed point or line takes the last slot of the drawing, in its snapshot; the
// same entry once more is refused by the capacity warning.
TEST_F(PointLineTest, TheLastFreeSlotTakesATypedPointOrLine) {
    struct Case {
        const char* name;
        void (*entry)();
        int32_t objtype;
    };
    const Case cases[] = {
        {"point", [] { typePoint("1", "1"); }, ObjPoint},
        {"line by two points", [] { typeTwoPoints("1", "1", "2", "2"); }, ObjLine},
        {"line by angle and length", [] { typeAngleLength("1", "1", "45", "2"); }, ObjLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f().objnum = ObjectCapacity - 1;
        f().undoslot = 0;
        seam().boxes.clear();
        c.entry();
        EXPECT_TRUE(seam().boxes.empty());
        ASSERT_EQ(f().objnum, ObjectCapacity);
        EXPECT_EQ(ObjectArray[ObjectCapacity - 1].objtype, c.objtype);
        expectSnapshotHoldsIt();

        seam().QueueBox(IDOK);
        c.entry();
        expectRefused("Project exceeded 99% memory capacity. Please save your work Immediately !",
                      ObjectCapacity, 1);
    }
    f().objnum = 0;
}

// ---- the line dialog

TEST_F(PointLineTest, ALineByTwoPointsIsCreatedWithTheToolAndDepthAndNoTap) {
    struct Case {
        const char *x1, *y1, *x2, *y2;
        double cx1, cy1, cx2, cy2;
    };
    const Case cases[] = {
        {"1", "2", "30.5", "4.25", 1.0, 2.0, 30.5, 4.25},
        {"58.7", "38.4", "0", "0", 58.7, 38.4, 0.0, 0.0}, // corner to corner
        {"5", "5", "5", "5", 5.0, 5.0, 5.0, 5.0},         // both points equal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x1) + "," + c.y1 + " - " + c.x2 + "," + c.y2);
        refocusmain = false;
        const int32_t before = f().objnum;
        typeTwoPoints(c.x1, c.y1, c.x2, c.y2);
        expectClosed(line());
        ASSERT_EQ(f().objnum, before + 1);
        const ObjectRecord& l = ObjectArray[before];
        EXPECT_EQ(l.objtype, ObjLine);
        EXPECT_EQ(l.x1, cm(c.cx1));
        EXPECT_EQ(l.y1, cm(c.cy1));
        EXPECT_EQ(l.x2, cm(c.cx2));
        EXPECT_EQ(l.y2, cm(c.cy2));
        EXPECT_DOUBLE_EQ(l.diameter, 0.47625);
        EXPECT_DOUBLE_EQ(l.depth, 0.8);
        EXPECT_EQ(l.tapnumber, 0);
        expectSnapshotHoldsIt();
    }
    // The first line is drawn at once, from (20, 40) to (610, 85) on the canvas.
    EXPECT_TRUE(f().Canvas->Pixels[315][62] != background ||
                f().Canvas->Pixels[315][63] != background);
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(PointLineTest, ALineByPointAngleAndLengthEndsWhereTheAngleSends) {
    struct Case {
        const char *x, *y, *angle, *length;
        double cx2, cy2; // the second point, cm
    };
    const Case cases[] = {
        {"1", "1", "90", "2", 1.0, 3.0}, // below the first point on the screen
        {"1", "1", "0", "2", 3.0, 1.0},
        {"5", "5", "-360", "2", 7.0, 5.0},
        {"5", "5", "360", "1", 6.0, 5.0},
        {"5", "5", "45", "-2", 3.5857864376, 3.5857864376}, // a negative length points back
        {"10", "10", "-90", "4", 10.0, 6.0},
        {"3", "3", "30", "0", 3.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y + " at " + c.angle + " for " + c.length);
        const int32_t before = f().objnum;
        typeAngleLength(c.x, c.y, c.angle, c.length);
        ASSERT_EQ(f().objnum, before + 1);
        const ObjectRecord& l = ObjectArray[before];
        EXPECT_EQ(l.objtype, ObjLine);
        EXPECT_EQ(l.x1, cm(std::stod(c.x)));
        EXPECT_EQ(l.y1, cm(std::stod(c.y)));
        EXPECT_EQ(l.x2, cm(c.cx2));
        EXPECT_EQ(l.y2, cm(c.cy2));
        EXPECT_EQ(l.tapnumber, 0);
    }
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(PointLineTest, LinesOffTheWorkAreaOrWithInvalidEntriesAreRefused) {
    struct Case {
        bool twopoints;
        const char *a, *b, *c, *d;
    };
    const Case cases[] = {
        {true, "-0.001", "1", "2", "2"},
        {true, "1", "1", "58.8", "2"},
        {true, "1", "1", "2", "38.5"},
        {true, "1", "abc", "2", "2"},
        {true, "1", "1", "2", ""},
        {true, "1", "1", "2e", "2"},
        {false, "1", "1", "180", "2"}, // the second point at x = -1
        {false, "1", "1", "361", "1"},
        {false, "1", "1", "-360.5", "1"},
        {false, "1", "1", "abc", "1"},
        {false, "1", "1", "0", ""},
        {false, "1", "1", "0", "x"},
        {false, "-1", "1", "0", "3"}, // the first point off, the second on
        {false, "50", "30", "90", "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.twopoints ? "two points " : "angle, length ") + c.a + "|" + c.b +
                     "|" + c.c + "|" + c.d);
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        refocusmain = false;
        if (c.twopoints) {
            typeTwoPoints(c.a, c.b, c.c, c.d);
        } else {
            typeAngleLength(c.a, c.b, c.c, c.d);
        }
        expectRefused(LineRefused, 0, 0);
        expectClosed(line());
    }
}

TEST_F(PointLineTest, InInchesTheEntriesAreInchesAndTheWorkAreaIsInInches) {
    f().imperialfunc(&f());
    ASSERT_TRUE(unitconv.imperial);
    typeTwoPoints("1", "2", "0.5", "3");
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0].x1, 14400);
    EXPECT_EQ(ObjectArray[0].y1, 28800);
    EXPECT_EQ(ObjectArray[0].x2, 7200);
    EXPECT_EQ(ObjectArray[0].y2, 43200);

    // 23.1 inches fits the width (58.7 cm), 23.2 does not.
    typePoint("23.1", "1");
    EXPECT_EQ(f().objnum, 2);
    seam().QueueBox(IDOK);
    typePoint("23.2", "1");
    EXPECT_EQ(f().objnum, 2);
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, PointRefused);
}

// Objects typed on the edge of the work area are on it: View > Refresh, which deletes what lies
// outside, keeps them, in either unit and whichever way the edge rounds to machine units.
TEST_F(PointLineTest, ObjectsTypedOnTheEdgeOfTheWorkAreaSurviveRefresh) {
    struct Case {
        bool inches;
        double width, height; // the work area in the unit shown
        const char *x, *y;    // on its far corner
    };
    const Case cases[] = {
        {false, 58.7, 38.4, "58.7", "38.4"}, // the height rounds up to machine units
        {false, 10.0, 10.0, "10", "10"},
        {true, 12.0, 16.0, "12", "16"},
        {true, 23.125, 15.125, "23.125", "15.125"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + ", " + c.y + (c.inches ? " in" : " cm"));
        if (c.inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        f().objnum = 0;
        f().workwidth = c.width;
        f().workheight = c.height;
        typePoint(c.x, c.y);
        typeTwoPoints("0", c.y, c.x, c.y); // along the far edge
        typeAngleLength(c.x, "0", "90", c.y);
        ASSERT_EQ(f().objnum, 3);
        const std::vector<ObjectRecord> typed(ObjectArray, ObjectArray + 3);

        seam().boxes.clear();
        f().Refresh2->Click();
        EXPECT_TRUE(seam().boxes.empty()) << "the objects outside were deleted";
        ASSERT_EQ(f().objnum, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ObjectArray[i], typed[i]) << i;
        }
    }
}

// A line sent by its angle along an edge of the work area ends on that edge, as the same line
// typed by its two points does: the right angles must not put its end a trace outside and have
// it refused. A degree more is still off the work area.
TEST_F(PointLineTest, ALineSentAlongAnEdgeByItsAngleIsOnTheWorkArea) {
    struct Case {
        bool inches;
        const char *x, *y, *angle, *length;
        int32_t x2, y2; // machine units; refused when x2 < 0
    };
    const int32_t in = 14400;
    const Case cases[] = {
        {false, "0", "0", "90", "30", 0, cm(30)},            // down the left edge
        {false, "0", "30", "-90", "30", 0, 0},               // up the left edge
        {false, "5", "0", "180", "5", 0, 0},                 // left along the top edge
        {false, "0", "38.4", "360", "10", cm(10), cm(38.4)}, // right along the bottom edge
        {false, "58.7", "5", "270", "5", cm(58.7), 0},       // up the right edge
        {true, "0", "0", "90", "10", 0, 10 * in},
        {true, "4", "0", "180", "4", 0, 0},
        {false, "0", "0", "90.001", "30", -1, 0}, // x = -0.0005: off the work area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y + " at " + c.angle + " for " + c.length +
                     (c.inches ? " in" : " cm"));
        if (c.inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        f().workwidth = c.inches ? 23.1 : 58.7;
        f().workheight = c.inches ? 15.1 : 38.4;
        f().objnum = 0;
        f().undoslot = 0;
        seam().boxes.clear();
        if (c.x2 < 0) {
            seam().QueueBox(IDOK);
            typeAngleLength(c.x, c.y, c.angle, c.length);
            expectRefused(LineRefused, 0, 0);
            continue;
        }
        typeAngleLength(c.x, c.y, c.angle, c.length);
        EXPECT_TRUE(seam().boxes.empty());
        ASSERT_EQ(f().objnum, 1);
        EXPECT_EQ(ObjectArray[0].x2, c.x2);
        EXPECT_EQ(ObjectArray[0].y2, c.y2);
    }
}

TEST_F(PointLineTest, UseMouseShowsTwoPointsAndArmsTheLineCommand) {
    TForm_LineParameters* d = line();
    TEdit* const twopoints[] = {d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2};
    TEdit* const onepoint[] = {d->Edit_X, d->Edit_Y, d->Edit_Angle, d->Edit_Length};
    d->RadioButton2->Checked = true;

    d->ChkBox_UseMouse->Checked = true;
    EXPECT_TRUE(d->usemouse);
    EXPECT_TRUE(d->RadioButton1->Checked());
    EXPECT_FALSE(d->RadioButton2->Checked());
    EXPECT_FALSE(d->RadioButton2->Enabled);
    for (TEdit* e : twopoints) {
        EXPECT_FALSE(e->Enabled);
    }
    for (TEdit* e : onepoint) {
        EXPECT_FALSE(e->Enabled);
        EXPECT_EQ(e->Color, clInactiveCaption);
    }

    // The mouse command, whatever the edits hold.
    setState(f(), "eraseseg winoriset pt2set");
    f().Line1->Click();
    for (TEdit* e : twopoints) {
        e->Text = "2";
    }
    d->Butn_Continue->Click();
    expectClosed(d);
    EXPECT_EQ(stateOf(f()), "drawline");
    EXPECT_EQ(tipNow(), "TIP : 'click to locate FIRST point of LINE'");
    EXPECT_EQ(f().objnum, 0);

    // Unchecked, the two-point group stays chosen and comes back on.
    d->ChkBox_UseMouse->Checked = false;
    EXPECT_FALSE(d->usemouse);
    EXPECT_TRUE(d->RadioButton1->Checked());
    EXPECT_TRUE(d->RadioButton2->Enabled);
    for (TEdit* e : twopoints) {
        EXPECT_TRUE(e->Enabled);
        EXPECT_EQ(e->Color, clWindow);
    }
    for (TEdit* e : onepoint) {
        EXPECT_FALSE(e->Enabled);
    }
}

TEST_F(PointLineTest, TheGroupChoiceSwitchesTheEditsAndTheFocus) {
    TForm_LineParameters* d = line();
    d->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
    QTest::mouseClick(d->RadioButton2->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->RadioButton2->Checked(); }, 10000));
    EXPECT_TRUE(d->Edit_Length->Enabled);
    EXPECT_FALSE(d->Edit_X1->Enabled);
    EXPECT_EQ(d->ActiveControl(), d->Edit_X);
    QTest::mouseClick(d->RadioButton1->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->RadioButton1->Checked(); }, 10000));
    EXPECT_FALSE(d->Edit_Length->Enabled);
    EXPECT_TRUE(d->Edit_Y2->Enabled);
    EXPECT_EQ(d->ActiveControl(), d->Edit_X1);
}

// ---- keys and the close box (real key events on the shown dialogs)

TEST_F(PointLineTest, EnterContinuesAndEscClosesTheLineDialog) {
    showMainWindow();
    TForm_LineParameters* d = line();
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        f().Line1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
        QTest::keyClicks(d->Edit_X1->widget(), "1");
        QTest::keyClicks(d->Edit_Y1->widget(), "2");
        QTest::keyClicks(d->Edit_X2->widget(), "3");
        QTest::keyClicks(d->Edit_Y2->widget(), "4");
        QTest::keyClick(d->Edit_Y2->widget(), enter);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
        EXPECT_TRUE(f().Enabled);
    }
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[1].x1, cm(1.0));
    EXPECT_EQ(ObjectArray[1].y2, cm(4.0));

    // Esc after valid values: nothing made, the command bytes as the opening left them.
    f().Line1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
    setState(f(), "copyseg");
    for (TEdit* e : {d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2}) {
        QTest::keyClicks(e->widget(), "5");
    }
    refocusmain = false;
    QTest::keyClick(d->Edit_X2->widget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
    expectClosed(d);
    EXPECT_EQ(f().objnum, 2);
    EXPECT_EQ(stateOf(f()), "copyseg");

    // The close box does what Esc does.
    f().Line1->Click();
    d->Edit_X1->Text = "5";
    refocusmain = false;
    d->Close();
    expectClosed(d);
    EXPECT_EQ(f().objnum, 2);
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(PointLineTest, EnterContinuesAndEscClosesThePointDialog) {
    showMainWindow();
    TForm_PointParameters* d = point();
    f().Point1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
    QTest::keyClicks(d->Edit_X1->widget(), "2.5");
    QTest::keyClicks(d->Edit_Y1->widget(), "1.5");
    QTest::keyClick(d->Edit_Y1->widget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0].x1, cm(2.5));
    EXPECT_EQ(ObjectArray[0].y1, cm(1.5));
    // The point dialog gives the main window the keyboard focus itself.
    ASSERT_TRUE(QTest::qWaitFor([] { return f().Focused(); }, 10000));

    f().Point1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
    QTest::keyClicks(d->Edit_X1->widget(), "3");
    QTest::keyClicks(d->Edit_Y1->widget(), "3");
    refocusmain = false;
    QTest::keyClick(d->Edit_X1->widget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
    expectClosed(d);
    EXPECT_EQ(f().objnum, 1);

    f().Point1->Click();
    refocusmain = false;
    d->Close();
    expectClosed(d);
    EXPECT_EQ(f().objnum, 1);
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(PointLineTest, TextThatIsNotANumberTypedForRealIsTheDialogsOwnRefusal) {
    // Through the real Enter key, so that a conversion error would meet the handler boundary.
    showMainWindow();
    TForm_PointParameters* d = point();
    f().Point1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
    QTest::keyClicks(d->Edit_X1->widget(), "abc");
    QTest::keyClicks(d->Edit_Y1->widget(), "1");
    seam().QueueBox(IDOK);
    const int32_t undoslot = f().undoslot;
    QTest::keyClick(d->Edit_Y1->widget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
    expectRefused(PointRefused, 0, undoslot);
    EXPECT_TRUE(f().Enabled);
}

} // namespace
