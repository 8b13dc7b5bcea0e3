// The circle and parabola dialogs: typed arcs and circles by centre, radius and angles (only the
// ends and the centre checked, the angles put in order, a radius not above zero refused), by three
// points, and typed parabolas upright and sideways; refusals with their own warnings and nothing
// changed; "Use Mouse" arming the arc, the circle or the parabola; Enter, Esc and the close box;
// File > New clearing the sideways choice; a full drawing; and real events on the shown windows.
#include "app/Mivelta1.h"

#include "dialogs/Circle_parameters.h"
#include "dialogs/Parabolic_parameters.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using allwindowstest::AllWindowsTest;
using allwindowstest::setState;
using allwindowstest::slot;
using allwindowstest::stateOf;

const std::string Warning = "      Warning !";
const std::string CircleRefused = "Circle points outside limits or Entry Invalid.";
const std::string ParabolaRefused = "Parabola points outside limits or Entry Invalid.";

int32_t cm(double value) {
    return RoundHalfAway(value * 5669.29133858);
}

class CircleParabolaTest : public AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        f().drilldiameter = 0.47625;
        f().depthofcut = 0.8;
        f().tap = 5; // typed curves carry tap 0 whatever the current tap
    }

    static TForm_CircleParameters* circle() { return Form_CircleParameters; }
    static TForm_ParabolicParameters* parabola() { return Form_ParabolicParameters; }

    static void type(const std::vector<TEdit*>& edits, const std::vector<std::string>& texts) {
        for (size_t i = 0; i < edits.size(); ++i) {
            edits[i]->Text = texts[i];
        }
    }

    // Draw > Circle, Arc by centre, radius and angles, then Continue.
    static void typeCentre(const std::string& x, const std::string& y, const std::string& r,
                           const std::string& begin, const std::string& end) {
        f().Arc1->Click();
        circle()->RadBut_CenterPointRadius->Checked = true;
        TForm_CircleParameters* d = circle();
        type({d->Edit_XCenter, d->Edit_YCenter, d->Edit_Radius, d->Edit_BeginAngle,
              d->Edit_EndAngle},
             {x, y, r, begin, end});
        d->Butn_Continue->Click();
    }

    static void typeArcPoints(const std::vector<std::string>& texts) {
        f().Arc1->Click();
        circle()->RadBut_3Points->Checked = true;
        TForm_CircleParameters* d = circle();
        type({d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X3, d->Edit_Y3}, texts);
        d->Butn_Continue->Click();
    }

    static void typeParabola(const std::vector<std::string>& texts) {
        f().Spine1->Click();
        TForm_ParabolicParameters* d = parabola();
        type({d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2, d->Edit_X3, d->Edit_Y3}, texts);
        d->Butn_Continue->Click();
    }

    static void expectClosed(TForm* dialog) {
        EXPECT_FALSE(dialog->Visible);
        EXPECT_TRUE(f().Enabled);
        EXPECT_TRUE(refocusmain);
    }

    // One refusal with `text`: nothing created, no snapshot; the box then forgotten.
    void expectRefused(const std::string& text, int32_t objnum, int32_t undoslot) {
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, text);
        EXPECT_EQ(seam().boxes[0].caption, Warning);
        EXPECT_EQ(seam().boxes[0].flags, MB_OK);
        EXPECT_EQ(f().objnum, objnum);
        EXPECT_EQ(f().undoslot, undoslot);
        seam().boxes.clear();
    }

    static void expectNewestInTheSnapshot() {
        const int32_t s = f().undoslot - 1;
        ASSERT_GE(s, 0);
        EXPECT_EQ(f().undoobjnum[s], f().objnum);
        EXPECT_EQ(UndoObjectArray[s][f().objnum - 1].objtype, ObjectArray[f().objnum - 1].objtype);
    }

    // In an empty drawing, the centre arc typed: refused with the dialog's box when `angle1` and
    // `angle2` are both 0, else stored with those angles in a snapshot of its own.
    void expectCentreArc(const std::string& x, const std::string& y, const std::string& r,
                         const std::string& begin, const std::string& end, int32_t angle1,
                         int32_t angle2) {
        f().objnum = 0;
        f().undoslot = 0;
        refocusmain = false;
        seam().boxes.clear();
        if (angle1 == 0 && angle2 == 0) {
            seam().QueueBox(IDOK);
            typeCentre(x, y, r, begin, end);
            expectRefused(CircleRefused, 0, 0);
            expectClosed(circle());
            return;
        }
        typeCentre(x, y, r, begin, end);
        EXPECT_TRUE(seam().boxes.empty());
        ASSERT_EQ(f().objnum, 1);
        EXPECT_EQ(ObjectArray[0].angle1, angle1);
        EXPECT_EQ(ObjectArray[0].angle2, angle2);
        expectNewestInTheSnapshot();
    }
};

// ---- circle dialog: centre, radius and angles

TEST_F(CircleParabolaTest, AFullCircleByCentreIsCheckedOnlyAtItsEndsAndCentre) {
    // The circle reaches x = -3, but its ends (7, 2) and its centre lie on the work area.
    typeCentre("2", "2", "5", "0", "360");
    expectClosed(circle());
    ASSERT_EQ(f().objnum, 1);
    const ObjectRecord c = ObjectArray[0];
    EXPECT_EQ(c.objtype, ObjCircle);
    EXPECT_EQ(c.angle1, 0);
    EXPECT_EQ(c.angle2, 1296000);
    EXPECT_EQ(c.radius, 28346);
    EXPECT_EQ(c.x3, 11339);
    EXPECT_EQ(c.y3, 11339);
    EXPECT_EQ(c.x1, 39685);
    EXPECT_EQ(c.x2, 39685);
    EXPECT_EQ(c.y1, 11339);
    EXPECT_DOUBLE_EQ(c.diameter, 0.47625);
    EXPECT_DOUBLE_EQ(c.depth, 0.8);
    EXPECT_EQ(c.tapnumber, 0);
    expectNewestInTheSnapshot();
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(CircleParabolaTest, TheAnglesArePutInOrderAndCheckedAgainstAFullTurnEitherWay) {
    struct Case {
        const char *begin, *end;
        int32_t angle1, angle2;
    };
    const Case accepted[] = {
        {"90", "0", 0, 324000},
        {"-360", "360", -1296000, 1296000},
        {"0", "90", 0, 324000},
    };
    for (const Case& c : accepted) {
        SCOPED_TRACE(std::string(c.begin) + ".." + c.end);
        const int32_t before = f().objnum;
        typeCentre("10", "10", "2", c.begin, c.end);
        ASSERT_EQ(f().objnum, before + 1);
        EXPECT_EQ(ObjectArray[before].angle1, c.angle1);
        EXPECT_EQ(ObjectArray[before].angle2, c.angle2);
    }
    // 0..90 from its start (12, 10) to its end (10, 12), below the centre on the screen.
    const ObjectRecord& quarter = ObjectArray[2];
    EXPECT_EQ(quarter.x1, cm(12));
    EXPECT_EQ(quarter.y1, cm(10));
    EXPECT_EQ(quarter.x2, cm(10));
    EXPECT_EQ(quarter.y2, cm(12));
    EXPECT_TRUE(seam().boxes.empty());
}

// Angles less than half a step of 1/3600 degree apart are stored equal: an arc of no sweep, which
// draws and cuts nothing and goes to DXF as an ARC that other programs read as nothing and the
// DXF import as a whole circle. It is refused as other invalid entries are; a whole turn either
// way stays a whole circle, and a hundredth of a degree stays an arc.
TEST_F(CircleParabolaTest, AnglesThatRoundToOneStepMakeNoArc) {
    struct Case {
        const char *begin, *end;
        int32_t angle1, angle2; // refused when both are 0
    };
    const Case cases[] = {
        {"10", "10.0001", 0, 0},
        {"10", "10", 0, 0},
        {"45.00001", "45", 0, 0},
        {"-360", "-359.9999", 0, 0},
        {"360", "360", 0, 0},
        {"0", "360", 0, 1296000},
        {"360", "0", 0, 1296000},
        {"-180", "180", -648000, 648000},
        {"-360", "0", -1296000, 0},
        {"10", "10.01", 36000, 36036},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + ".." + c.end);
        expectCentreArc("10", "10", "2", c.begin, c.end, c.angle1, c.angle2);
    }
}

// An arc whose ends round onto one point while its angles span less than a whole turn is refused
// like one of equal angles. Stored, 10..10.0003 degrees at radius 2 cm was taken for a full circle
// by the routing's turn test (the click's side of its start chose the direction) and for a sliver
// by everything else: the export cut a 0.0018 mm stroke there and back, the DXF kept an arc of
// 0.0003 degrees, a circular pocket on it cut a slot 17.5 mm long toward the centre. Whole turns
// stay circles, whatever angle they start at; an arc whose ends lie a unit apart stays an arc.
TEST_F(CircleParabolaTest, ArcsWhoseEndsRoundOntoOnePointShortOfATurnAreRefused) {
    struct Case {
        bool inches;
        const char *r, *begin, *end;
        int32_t angle1, angle2; // refused when both are 0
    };
    const Case cases[] = {
        {false, "2", "10", "10.0003", 0, 0},   // one step
        {false, "2", "10", "10.003", 0, 0},    // eleven steps, 0.6 unit apart
        {false, "2", "-10.0003", "-10", 0, 0}, // below the x axis
        {false, "2", "-350", "9.999", 0, 0},   // four steps short of a turn
        {false, "15", "10", "10.0003", 0, 0},  // a larger radius
        {true, "0.8", "45", "45.002", 0, 0},   // in inches
        {true, "0.8", "-315", "44.998", 0, 0},
        {false, "2", "10", "10.004", 36000, 36014}, // ends a unit apart
        {true, "0.8", "10", "10.01", 36000, 36036},
        {false, "2", "-350", "10", -1260000, 36000},     // whole turns from any angle
        {false, "2", "-350", "9.9999", -1260000, 36000}, // rounds to a whole turn
        {false, "2", "0", "359.9999", 0, 1296000},
        {true, "0.8", "-360", "-0.0001", -1296000, 0},
        {false, "2", "-360", "360", -1296000, 1296000}, // two turns, as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + ".." + c.end + " r " + c.r +
                     (c.inches ? " in" : " cm"));
        if (c.inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        const char* centre = c.inches ? "8" : "20";
        expectCentreArc(centre, centre, c.r, c.begin, c.end, c.angle1, c.angle2);
    }
}

// Angles more than a whole turn apart whose ends are two points are refused: -90 to 360 degrees
// was drawn as a whole circle and cut as the quarter from its start to its end (one G02 of 90
// degrees). Whole turns and two whole turns, whose ends meet, stay circles.
TEST_F(CircleParabolaTest, AnglesMoreThanATurnApartAreRefusedUnlessTheEndsMeet) {
    struct Case {
        bool inches;
        const char *begin, *end;
        int32_t angle1, angle2; // refused when both are 0
    };
    const Case cases[] = {
        {false, "-90", "360", 0, 0},
        {false, "360", "-90", 0, 0}, // put in order first
        {false, "-360", "0.5", 0, 0},
        {true, "-359", "360", 0, 0},
        {false, "-360", "360", -1296000, 1296000},
        {true, "-360", "360", -1296000, 1296000},
        {false, "-180", "180", -648000, 648000},
        {false, "-350", "10", -1260000, 36000},
        {false, "-360", "359.9999", -1296000, 1296000}, // rounds to two turns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + ".." + c.end + (c.inches ? " in" : " cm"));
        if (c.inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        expectCentreArc("10", "10", "2", c.begin, c.end, c.angle1, c.angle2);
    }
}

// An arc whose angles put an end on an edge of the work area ends on that edge: the right angles
// must not put it a trace outside and have the arc refused. A degree more is still off.
TEST_F(CircleParabolaTest, AnArcWhoseAnglesEndItOnAnEdgeIsOnTheWorkArea) {
    struct Case {
        const char *x, *y, *r, *begin, *end;
        int32_t x1, y1, x2, y2; // machine units; refused when x1 < 0
    };
    const Case cases[] = {
        // A quarter from below the centre to the top left corner.
        {"5", "0", "5", "90", "180", cm(5), cm(5), 0, 0},
        // A half right of the left edge, both ends on it.
        {"0", "5", "5", "-90", "90", 0, 0, 0, cm(10)},
        // A half left of the right edge, and one above the bottom edge.
        {"58.7", "5", "5", "90", "270", cm(58.7), cm(10), cm(58.7), 0},
        {"10", "38.4", "5", "180", "360", cm(5), cm(38.4), cm(15), cm(38.4)},
        {"5", "0", "5", "90", "180.001", -1, 0, 0, 0}, // y = -0.00009: off the work area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y + " r " + c.r + " " + c.begin + ".." + c.end);
        f().objnum = 0;
        f().undoslot = 0;
        seam().boxes.clear();
        if (c.x1 < 0) {
            seam().QueueBox(IDOK);
            typeCentre(c.x, c.y, c.r, c.begin, c.end);
            expectRefused(CircleRefused, 0, 0);
            continue;
        }
        typeCentre(c.x, c.y, c.r, c.begin, c.end);
        EXPECT_TRUE(seam().boxes.empty());
        ASSERT_EQ(f().objnum, 1);
        const ObjectRecord& a = ObjectArray[0];
        EXPECT_EQ(a.x1, c.x1);
        EXPECT_EQ(a.y1, c.y1);
        EXPECT_EQ(a.x2, c.x2);
        EXPECT_EQ(a.y2, c.y2);
    }
}

TEST_F(CircleParabolaTest, CentreEntriesOffTheWorkAreaInvalidOrWithoutARadiusAreRefused) {
    struct Case {
        const char *x, *y, *r, *begin, *end, *why;
    };
    const Case cases[] = {
        {"2", "2", "5", "180", "360", "the start (-3, 2) lies off the work area"},
        {"10", "10", "2", "361", "0", "an angle beyond a full turn"},
        {"10", "10", "2", "0", "-361", "an angle beyond a full turn the other way"},
        {"10", "10", "0", "0", "360", "radius zero"},
        {"10", "10", "-1", "0", "360", "a negative radius"},
        {"10", "10", "1e-9", "0", "360", "a radius below one machine unit"},
        {"10", "10", "abc", "0", "360", "a radius that is not a number"},
        {"10", "", "2", "0", "360", "an empty edit"},
        {"58", "10", "2", "0", "360", "an end beyond the right edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        refocusmain = false;
        const int32_t undo = f().undoslot;
        seam().QueueBox(IDOK);
        typeCentre(c.x, c.y, c.r, c.begin, c.end);
        expectRefused(CircleRefused, 0, undo);
        expectClosed(circle());
    }
}

// A drawing file or the configuration may give a work area kilometres wide, where an arc with its
// ends and centre on it can have a radius of more machine units than a coordinate holds: such an
// arc is refused, not stored with its radius cut down to the largest coordinate.
TEST_F(CircleParabolaTest, OnAVastWorkAreaARadiusBeyondTheMachineRangeIsRefused) {
    struct Case {
        bool inches;
        double side;    // of the square work area, in the unit shown
        const char* r;  // an arc from 45 to 46 degrees about the corner (0, 0)
        double perunit; // machine units per unit shown
        bool accepted;
    };
    const Case cases[] = {
        {false, 370000.0, "370000", 5669.29133858, true},  // 2,097,637,795 units
        {false, 370000.0, "500000", 5669.29133858, false}, // 2,834,645,669 units
        {true, 145000.0, "145000", 14400.0, true},         // 2,088,000,000 units
        {true, 145000.0, "200000", 14400.0, false},        // 2,880,000,000 units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.r) + (c.inches ? " in" : " cm"));
        if (c.inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        f().workwidth = c.side;
        f().workheight = c.side;
        f().objnum = 0;
        f().undoslot = 0;
        seam().boxes.clear();
        if (!c.accepted) {
            seam().QueueBox(IDOK);
            typeCentre("0", "0", c.r, "45", "46");
            expectRefused(CircleRefused, 0, 0);
            continue;
        }
        typeCentre("0", "0", c.r, "45", "46");
        EXPECT_TRUE(seam().boxes.empty());
        ASSERT_EQ(f().objnum, 1);
        const double r = std::stod(c.r);
        const int32_t end = RoundHalfAway(r * std::sqrt(0.5) * c.perunit);
        EXPECT_EQ(ObjectArray[0].radius, RoundHalfAway(r * c.perunit));
        EXPECT_NEAR(ObjectArray[0].x1, end, 1);
        EXPECT_NEAR(ObjectArray[0].y1, end, 1);
    }
}

// ---- circle dialog: three points

TEST_F(CircleParabolaTest, AnArcByThreeTypedPointsOrItsRefusals) {
    typeArcPoints({"1", "5", "5", "1", "9", "5"});
    ASSERT_EQ(f().objnum, 1);
    const ObjectRecord a = ObjectArray[0];
    EXPECT_EQ(a.objtype, ObjCircle);
    EXPECT_EQ(a.x3, cm(5));
    EXPECT_EQ(a.y3, cm(5));
    EXPECT_NEAR(a.radius, cm(4), 1);
    EXPECT_DOUBLE_EQ(a.diameter, 0.47625);
    EXPECT_EQ(a.tapnumber, 0);
    expectNewestInTheSnapshot();

    // Collinear: the construction's own warning; nothing added, no snapshot.
    int32_t undo = f().undoslot;
    seam().QueueBox(IDOK);
    typeArcPoints({"1", "1", "2", "2", "3", "3"});
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, slot(202));
    EXPECT_EQ(seam().boxes[0].caption, slot(203));
    EXPECT_EQ(f().objnum, 1);
    EXPECT_EQ(f().undoslot, undo);
    EXPECT_EQ(arcfailed, 0);
    seam().boxes.clear();

    // Off the work area or empty: the dialog's own warning (258).
    for (const std::vector<std::string>& texts :
         {std::vector<std::string>{"1", "5", "5", "1", "59", "5"},
          std::vector<std::string>{"1", "5", "5", "", "9", "5"}}) {
        undo = f().undoslot;
        seam().QueueBox(IDOK);
        typeArcPoints(texts);
        expectRefused(slot(258), 1, undo);
    }
}

// Points a few hundred-thousandths of a unit apart: in centimetres their circle's radius rounds to
// no machine unit, an arc that draws nothing, stops the milling export and is written to DXF as a
// circle the DXF import refuses, so the points are refused as collinear ones are. In inches the
// same numbers give a radius of one unit, which is kept.
TEST_F(CircleParabolaTest, ThreePointsCloserThanAMachineUnitMakeNoArc) {
    struct Case {
        bool inches;
        bool kept;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.inches ? "inches" : "centimetres");
        if (c.inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        const int32_t objnum = f().objnum;
        const int32_t undo = f().undoslot;
        refocusmain = false;
        if (!c.kept) {
            seam().QueueBox(IDOK);
        }
        typeArcPoints({"1", "1", "1.00004", "1.00004", "1.00008", "1"});
        EXPECT_EQ(arcfailed, 0);
        if (c.kept) {
            ASSERT_EQ(f().objnum, objnum + 1);
            EXPECT_EQ(ObjectArray[objnum].radius, 1);
            EXPECT_TRUE(seam().boxes.empty());
            continue;
        }
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, slot(202));
        EXPECT_EQ(seam().boxes[0].caption, slot(203));
        EXPECT_EQ(f().objnum, objnum);
        EXPECT_EQ(f().undoslot, undo);
        expectClosed(circle());
        seam().boxes.clear();
    }
}

// A first and a third point less than half a machine unit apart round onto one end. Short of a
// whole turn such an arc was stored: 0.0014 degree short of a turn at radius 2 cm, or a sliver of
// 11 degrees at radius 2 units, each with both ends on one point, which the routing takes for a
// full circle and everything else for the sweep it stores (the centre page refuses the same ends).
// They are refused with the page's own warning, nothing added and no snapshot, whichever end comes
// first and in either unit. Points whose angles round to a whole turn stay a circle; ends a unit
// apart stay an arc.
TEST_F(CircleParabolaTest, ThreePointsWhoseEndsRoundOntoOnePointShortOfATurnAreRefused) {
    struct Case {
        const char* what;
        bool inches;
        std::vector<std::string> points;
        bool refused;
    };
    const Case cases[] = {
        {"short of a turn", false, {"12", "10", "8", "10", "12", "10.00005"}, true},
        {"the other end first", false, {"12", "10.00005", "8", "10", "12", "10"}, true},
        {"short of a turn at 90 degrees", false, {"10", "12", "10", "8", "10.00005", "12"}, true},
        {"at the right edge", false, {"58.6", "20", "50", "20", "58.6", "20.00008"}, true},
        {"in inches", true, {"4.8", "4", "3.2", "4", "4.8", "4.00002"}, true},
        {"a sliver", false, {"10", "10", "10.00004", "10.000002", "10.00008", "10"}, true},
        {"ends a unit apart", false, {"12", "10", "8", "10", "12", "10.0002"}, false},
        {"rounds to a whole turn", false, {"8", "9.999997", "12", "10", "8", "10.000003"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        f().objnum = 0;
        f().undoslot = 0;
        refocusmain = false;
        seam().boxes.clear();
        if (c.refused) {
            seam().QueueBox(IDOK);
            typeArcPoints(c.points);
            expectRefused(slot(258), 0, 0);
            EXPECT_EQ(arcfailed, 0);
            expectClosed(circle());
            continue;
        }
        typeArcPoints(c.points);
        EXPECT_TRUE(seam().boxes.empty());
        ASSERT_EQ(f().objnum, 1);
        const ObjectRecord& a = ObjectArray[0];
        EXPECT_FALSE(ArcEndsMeetShortOfATurn(a)) << a.angle1 << ".." << a.angle2;
        expectNewestInTheSnapshot();
    }
}

// ---- parabola dialog

TEST_F(CircleParabolaTest, TypedParabolasUprightAndSideways) {
    typeParabola({"1", "1", "2", "2", "3", "1"});
    ASSERT_EQ(f().objnum, 1);
    const ObjectRecord p = ObjectArray[0];
    EXPECT_EQ(p.objtype, ObjSpline);
    EXPECT_EQ(p.x3, cm(2));
    EXPECT_EQ(p.y3, cm(2));
    EXPECT_DOUBLE_EQ(p.depth, 0.8);
    EXPECT_EQ(p.tapnumber, 0);
    expectNewestInTheSnapshot();

    // Points on a sloping line are a parabola that degenerates to the line.
    typeParabola({"1", "1", "2", "2", "3", "3"});
    ASSERT_EQ(f().objnum, 2);
    EXPECT_NEAR(ObjectArray[1].coefa, 0.0, 1e-12);

    struct Refusal {
        std::vector<std::string> texts;
        bool horizontal;
        std::string text;
        const char* why;
    };
    const Refusal refusals[] = {
        {{"1", "1", "2", "2", "3", "1"}, true, slot(204), "sideways, two share a coordinate"},
        {{"1", "1", "1", "2", "3", "1"}, false, slot(204), "two equal x"},
        {{"1", "1", "2", "1", "3", "1"}, false, slot(204), "three equal y"},
        {{"1", "1", "2", "2", "60", "1"}, false, ParabolaRefused, "off the work area"},
        {{"1", "1", "2", "x", "3", "1"}, false, ParabolaRefused, "not a number"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.why);
        f().horiparabola = r.horizontal;
        const int32_t undo = f().undoslot;
        seam().QueueBox(IDOK);
        typeParabola(r.texts);
        expectRefused(r.text, 2, undo);
        EXPECT_EQ(splinefailed, 0);
    }

    // Sideways, points that open to the side.
    f().horiparabola = true;
    typeParabola({"3", "1", "2", "2", "3", "3"});
    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[2].objtype, ObjRotatedSpline);
}

TEST_F(CircleParabolaTest, TheHorizontalBoxTurnsTheFlagAndFileNewClearsBoth) {
    TForm_ParabolicParameters* d = parabola();
    d->CheckBox1HoriPara->Checked = true; // fires its click handler
    EXPECT_TRUE(f().horiparabola);
    d->CheckBox1HoriPara->Checked = false;
    EXPECT_FALSE(f().horiparabola);

    d->CheckBox1HoriPara->Checked = true;
    ASSERT_TRUE(f().horiparabola);
    f().New1->Click();
    EXPECT_FALSE(d->CheckBox1HoriPara->Checked);
    EXPECT_FALSE(f().horiparabola);
}

// Three points typed at random on the work area, in either unit, checked against the circle and
// the parabola worked out here: an arc keeps the first and third points as its ends, its centre
// and radius are those of the circle through the three, and the second point lies between its
// angles; a parabola, upright or sideways, passes within a machine unit of every point.
TEST_F(CircleParabolaTest, CurvesThroughRandomTypedPointsPassThroughThem) {
    std::mt19937 rng(20261216);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n = 0; n < 240; ++n) {
        const bool inches = n % 2 == 1;
        const bool arc = n % 4 < 2;
        const bool sideways = n % 8 >= 4;
        if (inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        const double perunit = inches ? 14400.0 : 5669.29133858;
        f().workwidth = inches ? 23.1 : 58.7;
        f().workheight = inches ? 15.1 : 38.4;
        f().horiparabola = sideways;
        f().objnum = 0;
        double p[6];
        std::vector<std::string> texts;
        for (int k = 0; k < 6; ++k) {
            const double side = k % 2 == 0 ? f().workwidth : f().workheight;
            p[k] = std::round(unit(rng) * side * 100.0) / 100.0;
            texts.push_back(std::to_string(p[k]));
        }
        SCOPED_TRACE(std::string(arc        ? "arc"
                                 : sideways ? "sideways parabola"
                                            : "parabola") +
                     (inches ? " in: " : " cm: ") + texts[0] + "," + texts[1] + " " + texts[2] +
                     "," + texts[3] + " " + texts[4] + "," + texts[5]);
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        if (arc) {
            typeArcPoints(texts);
        } else {
            typeParabola(texts);
        }
        if (f().objnum == 0) {
            // Only a warning of the construction's own: points that give no such curve.
            ASSERT_EQ(seam().boxes.size(), 1u);
            EXPECT_EQ(seam().boxes[0].text, slot(arc ? 202 : 204));
            continue;
        }
        ASSERT_EQ(f().objnum, 1);
        const ObjectRecord& r = ObjectArray[0];
        double x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = p[2 * k] * perunit;
            y[k] = p[2 * k + 1] * perunit;
        }
        if (arc) {
            const double d =
                2.0 * (x[0] * (y[1] - y[2]) + x[1] * (y[2] - y[0]) + x[2] * (y[0] - y[1]));
            const double s0 = x[0] * x[0] + y[0] * y[0], s1 = x[1] * x[1] + y[1] * y[1],
                         s2 = x[2] * x[2] + y[2] * y[2];
            const double cx = (s0 * (y[1] - y[2]) + s1 * (y[2] - y[0]) + s2 * (y[0] - y[1])) / d;
            const double cy = (s0 * (x[2] - x[1]) + s1 * (x[0] - x[2]) + s2 * (x[1] - x[0])) / d;
            EXPECT_NEAR(r.x3, cx, 1.0);
            EXPECT_NEAR(r.y3, cy, 1.0);
            EXPECT_NEAR(r.radius, std::hypot(x[0] - cx, y[0] - cy), 1.0);
            const bool forward = std::abs(r.x1 - RoundHalfAway(x[0])) <= 1 &&
                                 std::abs(r.y1 - RoundHalfAway(y[0])) <= 1;
            EXPECT_NEAR(r.x1, forward ? x[0] : x[2], 1.0);
            EXPECT_NEAR(r.y1, forward ? y[0] : y[2], 1.0);
            EXPECT_NEAR(r.x2, forward ? x[2] : x[0], 1.0);
            EXPECT_NEAR(r.y2, forward ? y[2] : y[0], 1.0);
            ASSERT_LT(r.angle1, r.angle2);
            EXPECT_LE(r.angle2 - r.angle1, 1296000);
            const double middle = std::atan2(y[1] - cy, x[1] - cx) * 180.0 / M_PI * 3600.0;
            bool between = false;
            for (int turns = -2; turns <= 2; ++turns) {
                const double m = middle + turns * 1296000.0;
                between = between || (m > r.angle1 && m < r.angle2);
            }
            EXPECT_TRUE(between) << r.angle1 << ".." << r.angle2 << " middle " << middle;
            continue;
        }
        EXPECT_EQ(r.objtype, sideways ? ObjRotatedSpline : ObjSpline);
        for (int k = 0; k < 3; ++k) {
            // The point in the parabola's own frame, turned about its origin when sideways.
            double u = x[k], v = y[k];
            if (r.objtype == ObjRotatedSpline) {
                const double t = r.radius / 3600.0 * M_PI / 180.0;
                const double dx = x[k] - r.angle1, dy = y[k] - r.angle2;
                u = dx * std::cos(t) + dy * std::sin(t);
                v = -dx * std::sin(t) + dy * std::cos(t);
            }
            const double slope = 2.0 * r.coefa * u + r.coefb;
            const double off =
                (r.coefa * u * u + r.coefb * u + r.coefc - v) / std::sqrt(1.0 + slope * slope);
            EXPECT_LE(std::fabs(off), 1.0) << "point " << k + 1;
        }
    }
}

// ---- what the dialogs share

TEST_F(CircleParabolaTest, UseMouseArmsTheArcTheCircleOrTheParabolaWithTheirTips) {
    struct Case {
        const char* name;
        std::function<void()> open;
        TCheckBox* usemouse;
        std::function<void()> choose;
        TButton* continuebutton;
        const char* armed;
        int tip;
    };
    bool tangent = false;
    const Case cases[] = {
        {"arc", [] { f().Arc1->Click(); }, circle()->ChkBox_UseMouse,
         [] { circle()->RadBut_3Points->Checked = true; }, circle()->Butn_Continue, "drawarc", 186},
        {"circle", [] { f().Arc1->Click(); }, circle()->ChkBox_UseMouse,
         [] { circle()->RadBut_CenterPointRadius->Checked = true; }, circle()->Butn_Continue,
         "drawcircle", 187},
        {"parabola", [] { f().Spine1->Click(); }, parabola()->ChkBox_UseMouse, [] {},
         parabola()->Butn_Continue, "drawspline", 190},
        {"parabola by tangent", [] { f().Spine1->Click(); }, parabola()->ChkBox_UseMouse,
         [&tangent] { f().tangent2pts = tangent = true; }, parabola()->Butn_Continue, "drawspline",
         246},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setState(f(), "copyseg oriset pt2set");
        c.open();
        if (!c.usemouse->Checked) {
            c.usemouse->Checked = true;
        }
        c.choose();
        c.continuebutton->Click();
        EXPECT_EQ(stateOf(f()), c.armed);
        EXPECT_EQ(tipNow(), slot(c.tip));
        EXPECT_EQ(f().objnum, 0) << "the edits are ignored";
        EXPECT_TRUE(f().Enabled);
    }
    EXPECT_TRUE(tangent);
    // Unchecking gives the edits back: the circle dialog its chosen group.
    circle()->ChkBox_UseMouse->Checked = false;
    EXPECT_TRUE(circle()->Edit_XCenter->Enabled);
    EXPECT_FALSE(circle()->Edit_X1->Enabled);
    EXPECT_EQ(circle()->Edit_X1->Color, clInactiveCaption);
    parabola()->ChkBox_UseMouse->Checked = false;
    EXPECT_TRUE(parabola()->Edit_X1->Enabled);

    // "Use Mouse" clicked, then Esc: the dialog closes and no command is armed.
    setState(f(), "");
    f().Arc1->Click();
    circle()->ChkBox_UseMouse->Checked = true;
    char esc = 27;
    circle()->EnterKeyPress(circle(), esc);
    expectClosed(circle());
    EXPECT_EQ(stateOf(f()), "");
}

TEST_F(CircleParabolaTest, KeepOutDepthAndAFullDrawing) {
    f().keepout = true;
    typeCentre("10", "10", "2", "0", "360");
    typeArcPoints({"1", "5", "5", "1", "9", "5"});
    typeParabola({"1", "1", "2", "2", "3", "1"});
    ASSERT_EQ(f().objnum, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ObjectArray[i].depth, -1000000.0);
        EXPECT_EQ(ObjectArray[i].tapnumber, 0);
    }

    // A full drawing: the capacity warning, and nothing written into the slot past the end.
    f().objnum = ObjectCapacity;
    const int32_t undo = f().undoslot;
    for (const auto& entry :
         std::vector<std::function<void()>>{[] { typeCentre("10", "10", "2", "0", "360"); },
                                            [] {
                                                typeArcPoints({"1", "5", "5", "1", "9", "5"});
                                            },
                                            [] {
                                                typeParabola({"1", "1", "2", "2", "3", "1"});
                                            }}) {
        seam().QueueBox(IDOK);
        entry();
        expectRefused(slot(415), ObjectCapacity, undo);
    }
    f().objnum = 3;
}

// One free slot: the typed curve takes the last slot of the drawing, whole and in its snapshot;
// the same entry once more is refused by the capacity warning.
TEST_F(CircleParabolaTest, TheLastFreeSlotTakesATypedCurve) {
    struct Case {
        const char* name;
        std::function<void()> entry;
        int32_t objtype;
    };
    const Case cases[] = {
        {"circle", [] { typeCentre("10", "10", "2", "0", "360"); }, ObjCircle},
        {"arc",
         [] {
             typeArcPoints({"1", "5", "5", "1", "9", "5"});
         },
         ObjCircle},
        {"parabola",
         [] {
             f().horiparabola = false;
             typeParabola({"1", "1", "2", "2", "3", "1"});
         },
         ObjSpline},
        {"sideways parabola",
         [] {
             f().horiparabola = true;
             typeParabola({"3", "1", "2", "2", "3", "3"});
         },
         ObjRotatedSpline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t i = 0; i < ObjectCapacity - 1; ++i) {
            RoutedFlagArray[i] = false;
            RoutIndexArray[i] = -1;
        }
        f().objnum = ObjectCapacity - 1;
        f().undoslot = 0;
        seam().boxes.clear();
        c.entry();
        EXPECT_TRUE(seam().boxes.empty());
        ASSERT_EQ(f().objnum, ObjectCapacity);
        EXPECT_EQ(ObjectArray[ObjectCapacity - 1].objtype, c.objtype);
        expectNewestInTheSnapshot();

        seam().QueueBox(IDOK);
        c.entry();
        expectRefused(slot(415), ObjectCapacity, f().undoslot);
    }
    f().objnum = 0;
}

TEST_F(CircleParabolaTest, EscAndTheCloseBoxMakeNothing) {
    for (TForm* dialog : {static_cast<TForm*>(circle()), static_cast<TForm*>(parabola())}) {
        if (dialog == circle()) {
            f().Arc1->Click();
            circle()->RadBut_CenterPointRadius->Checked = true;
            type({circle()->Edit_XCenter, circle()->Edit_YCenter, circle()->Edit_Radius,
                  circle()->Edit_BeginAngle, circle()->Edit_EndAngle},
                 {"10", "10", "2", "0", "360"});
        } else {
            f().Spine1->Click();
            type({parabola()->Edit_X1, parabola()->Edit_Y1, parabola()->Edit_X2,
                  parabola()->Edit_Y2, parabola()->Edit_X3, parabola()->Edit_Y3},
                 {"1", "1", "2", "2", "3", "1"});
        }
        refocusmain = false;
        dialog->Close();
        expectClosed(dialog);
        EXPECT_EQ(f().objnum, 0);
    }
    EXPECT_TRUE(seam().boxes.empty());
}

// ---- real events

TEST_F(CircleParabolaTest, RealEventsDrawAnArcByMouseAndTypeACircleAndAParabola) {
    showMainWindow();
    TForm_CircleParameters* d = circle();

    // Draw > Circle, Arc by its shortcut, "Use Mouse", Continue, three clicks.
    QTest::keyClick(f().widget(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
    QTest::mouseClick(d->ChkBox_UseMouse->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->ChkBox_UseMouse->Checked(); }, 10000));
    QTest::mouseClick(d->Butn_Continue->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
    EXPECT_EQ(stateOf(f()), "drawarc");
    EXPECT_EQ(tipNow(), slot(186));
    ASSERT_NO_FATAL_FAILURE(realClick(100, 200));
    ASSERT_NO_FATAL_FAILURE(realClick(200, 100));
    ASSERT_NO_FATAL_FAILURE(realClick(300, 200));
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0].objtype, ObjCircle);

    // Typed: "Use Mouse" off, "Center Point + Radius", keys, Enter.
    f().Arc1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
    QTest::mouseClick(d->ChkBox_UseMouse->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->ChkBox_UseMouse->Checked(); }, 10000));
    QTest::mouseClick(d->RadBut_CenterPointRadius->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->threepoints; }, 10000));
    QTest::keyClicks(d->Edit_XCenter->widget(), "20");
    QTest::keyClicks(d->Edit_YCenter->widget(), "15");
    QTest::keyClicks(d->Edit_Radius->widget(), "3");
    QTest::keyClicks(d->Edit_BeginAngle->widget(), "0");
    QTest::keyClicks(d->Edit_EndAngle->widget(), "360");
    QTest::keyClick(d->Edit_EndAngle->widget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
    ASSERT_EQ(f().objnum, 2);
    EXPECT_EQ(ObjectArray[1].x3, cm(20));
    EXPECT_EQ(ObjectArray[1].radius, cm(3));

    // The parabola dialog: typed keys and Enter; then Esc closes it with nothing made.
    TForm_ParabolicParameters* p = parabola();
    f().Spine1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p->widget(), 10000));
    const char* texts[] = {"1", "1", "2", "2", "3", "1"};
    TEdit* edits[] = {p->Edit_X1, p->Edit_Y1, p->Edit_X2, p->Edit_Y2, p->Edit_X3, p->Edit_Y3};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClicks(edits[i]->widget(), texts[i]);
    }
    QTest::keyClick(p->Edit_Y3->widget(), Qt::Key_Enter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p->Visible(); }, 10000));
    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[2].objtype, ObjSpline);

    f().Spine1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p->widget(), 10000));
    QTest::keyClicks(p->Edit_X1->widget(), "4");
    QTest::keyClick(p->Edit_X1->widget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p->Visible(); }, 10000));
    EXPECT_EQ(f().objnum, 3);
    EXPECT_TRUE(f().Enabled);
    EXPECT_TRUE(seam().boxes.empty());
}

} // namespace
