// The object information panel by real middle clicks and F1 on the shown main window: the lines
// of each kind in inches and centimetres with both wordings (line slopes in every direction, a
// keep-out line, a line at depth 0, a line cut backwards, a hand-worked arc, parabola and rotated
// parabola), the depth gauge from empty to full (also for a material without thickness), a
// routed flag whose index names no rout object, the material summary put up and taken down, and
// the unit switch filling the panel again in the new unit.
#include "commands/objectinfo.h"

#include "model/objectstore.h"
#include "model/unitconv.h"
#include "settings/C_select.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/extctrls.h"
#include "vcl/menus.h"

#include <QTest>
#include <QWidget>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

using allwindowstest::AllWindowsTest;

// Machine units of a length in inches.
int32_t in(double inches) {
    return RoundHalfAway(inches * 14400.0);
}

ObjectRecord lineIn(double x1, double y1, double x2, double y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = in(x1);
    r.y1 = in(y1);
    r.x2 = in(x2);
    r.y2 = in(y2);
    return r;
}

std::array<TEdit*, InfoLineCount> infoEdits() {
    TForm_Mivelta& m = *Form_Mivelta;
    return {m.Edit1,  m.Edit2,  m.Edit3,  m.Edit4,  m.Edit5,  m.Edit6,  m.Edit7,  m.Edit8,  m.Edit9,
            m.Edit10, m.Edit12, m.Edit13, m.Edit14, m.Edit15, m.Edit16, m.Edit17, m.Edit18, m.Edit19};
}

// All eighteen lines, the unused ones empty.
void expectLines(const std::vector<std::string>& lines) {
    const auto edits = infoEdits();
    for (size_t k = 0; k < edits.size(); ++k) {
        EXPECT_EQ(edits[k]->Text(), k < lines.size() ? lines[k] : "") << "line " << k + 1;
        EXPECT_TRUE(edits[k]->Visible()) << "line " << k + 1;
    }
}

// Some lines, by their place (0 for Edit1 ... 17 for Edit19).
void expectSomeLines(const std::map<int, std::string>& lines) {
    const auto edits = infoEdits();
    for (const auto& [k, text] : lines) {
        EXPECT_EQ(edits[size_t(k)]->Text(), text) << "line " << k + 1;
    }
}

class ObjectInfoTest : public AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        showMainWindow();
        f().imperialfunc(&f());
        ASSERT_EQ(f().zoom, 1.0);
        designattr.typetext = "Plastic";
        designattr.colourname = "White";
        designattr.thickness = 1.0;
        designattr.thicknesscm = "1.0cm";
        designattr.thicknessinch = "0.39\"";
        lathemode = true;
    }

    static int32_t addObject(const ObjectRecord& r) {
        ObjectArray[f().objnum] = r;
        return f().objnum++;
    }

    // A real middle click, or F1 after a real move, at (x, y) inches of the drawing (50 canvas
    // pixels to the inch at zoom 1).
    static void middleClickAt(double x, double y) {
        realClick(int(std::lround(x * 50.0)), int(std::lround(y * 50.0)), Qt::MiddleButton);
    }
    static void f1At(double x, double y) {
        realMove(int(std::lround(x * 50.0)), int(std::lround(y * 50.0)));
        QTest::keyClick(f().containerWidget(), Qt::Key_F1);
        Application->ProcessMessages();
    }

    static bool gaugeShown() {
        return f().Shape3->Visible() && f().Shape4->Visible() && f().Bevel7->Visible() &&
               f().Bevel8->Visible();
    }
};

const std::string Inch = "\"";

TEST_F(ObjectInfoTest, LinesInInchesWithTheirSlopesInEveryDirection) {
    addObject(lineIn(0, 0, 1, 0));
    addObject(lineIn(7, 0.5, 7, 1.5)); // drawn downward
    addObject(lineIn(8, 1.5, 8, 0.5)); // drawn upward
    addObject(lineIn(10, 1, 9, 1));    // drawn right to left

    middleClickAt(0.5, 0.04);
    expectLines({"Line : units " + Inch, "x1 = 0.00000", "y1 = 0.00000", "x2 = 1.00000",
                 "y2 = 0.00000", "Lenght = 1.00000", "Slope (deg.) = 0.00000",
                 "Round Tool Size   : 0.12500", "Using Cutting Speed", "Object NOT routed !"});
    EXPECT_EQ(f().propobj, 0);
    EXPECT_TRUE(f().Panel2->Visible());
    EXPECT_TRUE(gaugeShown());
    EXPECT_EQ(f().Shape4->Height(), 23) << "0.4 cm of 1 cm: 22.8 of 57 pixels";
    EXPECT_EQ(f().Tag, 2);

    middleClickAt(7, 1);
    expectSomeLines({{6, "Slope (deg.) = 90.00000"}});
    f1At(8, 1);
    expectSomeLines({{6, "Slope (deg.) = -90.00000"}});
    EXPECT_EQ(f().propobj, 2);
    f1At(9.5, 1);
    expectSomeLines({{3, "x2 = 9.00000"}, {6, "Slope (deg.) = 180.00000"}});
}

TEST_F(ObjectInfoTest, ToolLinesInBothWordingsKeepOutDepthZeroAndTheGauge) {
    ObjectRecord keptout = lineIn(1, 6, 3, 6);
    keptout.depth = KeepOutDepth;
    addObject(keptout);
    ObjectRecord surface = lineIn(4, 6, 6, 6);
    surface.depth = 0.0;
    addObject(surface);
    ObjectRecord deep = lineIn(1, 7.5, 3, 7.5);
    deep.depth = 2.0;
    addObject(deep);

    for (bool lathe : {true, false}) {
        SCOPED_TRACE(lathe ? "lathe wording" : "milling wording");
        lathemode = lathe;
        middleClickAt(2, 6);
        expectSomeLines({{7, lathe ? "Round Tool Size   : 0.12500" : "Drill Size        : 0.12500"},
                         {8, "Keep Out of Rout Line"}});
        EXPECT_FALSE(f().Shape3->Visible()) << "no gauge for a keep-out object";
        EXPECT_FALSE(f().Bevel8->Visible());

        middleClickAt(5, 6);
        expectSomeLines({{8, lathe ? "Using Rapid Speed" : "Depth of Cut : 0.00000"}});
        EXPECT_TRUE(gaugeShown());
        EXPECT_EQ(f().Shape4->Height(), 0);

        f1At(2, 7.5);
        expectSomeLines({{8, lathe ? "Using Cutting Speed" : "Depth of Cut : 0.78740"}});
        EXPECT_EQ(f().Shape4->Height(), 57) << "deeper than the material: the whole bar";
    }

    // A material stored without thickness fills the bar instead of dividing by zero.
    for (double thickness : {0.0, -0.5}) {
        designattr.thickness = thickness;
        middleClickAt(5, 6);
        EXPECT_EQ(f().Shape4->Height(), 57) << thickness;
    }
}

TEST_F(ObjectInfoTest, ARoutedLineShowsItsCuttingDirectionAndPlace) {
    addObject(lineIn(0, 0, 1, 0));
    const int32_t i = addObject(lineIn(7, 6, 9, 7)); // A to B
    RoutObjectArray[0] = lineIn(9, 7, 7, 6);         // cut B to A
    RoutedFlagArray[i] = true;
    RoutIndexArray[i] = 0;
    f().tracecnt = 1;
    middleClickAt(8, 6.5);
    expectLines({"Line : units " + Inch, "x1 = 9.00000", "y1 = 7.00000", "x2 = 7.00000",
                 "y2 = 6.00000", "Lenght = 2.23607", "Slope (deg.) = -153.43495",
                 "Round Tool Size   : 0.12500", "Using Cutting Speed", "Object # 1 routed"});

    // A routed flag whose index names no rout object: the drawing's own points, not routed.
    for (int32_t wild : {1, 99999, -1}) {
        SCOPED_TRACE(wild);
        RoutIndexArray[i] = wild;
        middleClickAt(8, 6.5);
        expectSomeLines({{1, "x1 = 7.00000"}, {6, "Slope (deg.) = 26.56505"},
                         {9, "Object NOT routed !"}});
    }
}

// An arc of radius 1" about (2", 2.5") from 0 to 90 degrees, worked by hand.
TEST_F(ObjectInfoTest, AnArcWorkedByHand) {
    ObjectRecord arc = EmptyObjectRecord;
    arc.objtype = ObjCircle;
    arc.x3 = in(2);
    arc.y3 = in(2.5);
    arc.radius = in(1);
    arc.angle1 = 0;
    arc.angle2 = 90 * 3600;
    arc.x1 = in(3);
    arc.y1 = in(2.5);
    arc.x2 = in(2);
    arc.y2 = in(3.5);
    const int32_t i = addObject(arc);
    middleClickAt(2.70711, 3.20711); // on the arc at 45 degrees
    expectLines({"Circle : units " + Inch, "xi = 3.00000", "yi = 2.50000", "xc = 2.00000",
                 "yc = 2.50000", "xf = 2.00000", "yf = 3.50000", "r  = 1.00000", "ti = 0.00000",
                 "tf = 90.00000", "Slope i (deg.) : -90.00000", "Slope f (deg.) : 180.00000",
                 "Round Tool Size   : 0.12500", "Using Cutting Speed", "Object NOT routed !"});

    // Cut the other way round, the arc's tangents turn round too.
    RoutObjectArray[0] = arc;
    std::swap(RoutObjectArray[0].angle1, RoutObjectArray[0].angle2);
    std::swap(RoutObjectArray[0].x1, RoutObjectArray[0].x2);
    std::swap(RoutObjectArray[0].y1, RoutObjectArray[0].y2);
    RoutedFlagArray[i] = true;
    RoutIndexArray[i] = 0;
    f().tracecnt = 1;
    lathemode = false;
    middleClickAt(2.70711, 3.20711);
    expectLines({"Circle : units " + Inch, "xi = 2.00000", "yi = 3.50000", "xc = 2.00000",
                 "yc = 2.50000", "xf = 3.00000", "yf = 2.50000", "r  = 1.00000", "ti = 90.00000",
                 "tf = 0.00000", "Slope i (deg.) : 180.00000", "Slope f (deg.) : -90.00000",
                 "Drill Size        : 0.12500", "Depth of Cut : 0.15748", "Object # 1 routed"});
}

// y = (x - 5")² / 2" + 2" through (4", 2.5"), (5", 2") and (6", 2.5"): in machine units
// a = 1 / 28800, b = -5, c = 208800; tangents -1 and +1 at the ends, pointing away from the
// vertex: 135 and 45 degrees.
TEST_F(ObjectInfoTest, AParabolaWorkedByHand) {
    ObjectRecord p = EmptyObjectRecord;
    p.objtype = ObjSpline;
    p.x1 = in(4);
    p.y1 = in(2.5);
    p.x3 = in(5);
    p.y3 = in(2);
    p.x2 = in(6);
    p.y2 = in(2.5);
    p.coefa = 1.0 / 28800.0;
    p.coefb = -5.0;
    p.coefc = 208800.0;
    addObject(p);
    middleClickAt(5, 2);
    expectLines({"Parabola : units " + Inch, "x1 = 4.00000", "y1 = 2.50000", "x2 = 5.00000",
                 "y2 = 2.00000", "x3 = 6.00000", "y3 = 2.50000", "a = 3.47222222222222E-5",
                 "b = -5", "c = 208800", "Slope P1 (deg.) : 135.00000",
                 "Slope P3 (deg.) : 45.00000", "Round Tool Size   : 0.12500",
                 "Using Cutting Speed", "Object NOT routed !"});
}

// The parabola y = (x - 2")² / 2" + 1" of its own frame through (1", 1.5"), (2", 1"), (3", 1.5"),
// turned by 90 degrees and moved by (8", 2"): x' = 8 - y, y' = x + 2. Its slopes are those of the
// own frame (135 and 45) plus 90.
TEST_F(ObjectInfoTest, ARotatedParabolaWorkedByHand) {
    ObjectRecord p = EmptyObjectRecord;
    p.objtype = ObjRotatedSpline;
    p.x1 = in(1);
    p.y1 = in(1.5);
    p.x3 = in(2);
    p.y3 = in(1);
    p.x2 = in(3);
    p.y2 = in(1.5);
    p.coefa = 1.0 / 28800.0;
    p.coefb = -2.0;
    p.coefc = 43200.0;
    p.radius = 90 * 3600;
    p.angle1 = in(8);
    p.angle2 = in(2);
    addObject(p);
    f1At(7, 4);
    expectLines({"Rotated Parabola : units " + Inch, "x1 = 6.50000", "y1 = 3.00000",
                 "x2 = 7.00000", "y2 = 4.00000", "x3 = 6.50000", "y3 = 5.00000",
                 "a = 3.47222222222222E-5", "b = -2", "c = 43200", "xv = 8", "yv = 2",
                 "theta = 90", "Slope P1 (deg.) : 225.00000", "Slope P3 (deg.) : 135.00000",
                 "Round Tool Size   : 0.12500", "Using Cutting Speed", "Object NOT routed !"});
}

TEST_F(ObjectInfoTest, APointWithItsThreadInBothWordings) {
    ObjectRecord point = EmptyObjectRecord;
    point.objtype = ObjPoint;
    point.x1 = point.x2 = in(3);
    point.y1 = point.y2 = in(4);
    point.tapnumber = 7;
    addObject(point);
    middleClickAt(3, 4);
    expectLines({"Point : units " + Inch, "x1 = 3.00000", "y1 = 4.00000",
                 "Round Tool Size   : 0.12500", "Using Cutting Speed", "---------------",
                 "Object NOT routed !"});
    lathemode = false;
    f().UnitMetricClickEvent(nullptr); // the panel follows into centimetres
    expectLines({"Point : units cm", "x1 = 7.62000", "y1 = 10.16000",
                 "Drill Size        : 0.31750", "Depth of Cut : 0.40000", "Thread type  : 7",
                 "Object NOT routed !"});
}

TEST_F(ObjectInfoTest, TheMaterialSummaryGoesUpAndDownAndFollowsTheUnit) {
    addObject(lineIn(1, 1, 3, 1));
    middleClickAt(2, 1); // an object first: the summary comes from the empty canvas alone
    ASSERT_EQ(f().propobj, 0);
    EXPECT_FALSE(f().propshown);

    middleClickAt(6, 6);
    expectLines({"Material Properties", "Type : Plastic", "---------------", "Colour : White"});
    EXPECT_TRUE(f().propshown);
    EXPECT_EQ(f().propobj, -1);
    EXPECT_FALSE(f().Shape3->Visible());

    middleClickAt(6, 6);
    EXPECT_FALSE(f().propshown);
    EXPECT_FALSE(f().Panel2->Visible());
    for (TEdit* edit : infoEdits()) {
        EXPECT_FALSE(edit->Visible());
    }

    // The milling wording shows the thickness, in the unit the switch puts in force.
    lathemode = false;
    f1At(6, 6);
    expectSomeLines({{2, "Thickness : 0.39\""}});
    f().Metric1->Click();
    expectLines({"Material Properties", "Type : Plastic", "Thickness : 1.0cm", "Colour : White"});
    EXPECT_TRUE(f().propshown) << "the summary stands again after the switch";
    f().Imperial1->Click();
    expectSomeLines({{2, "Thickness : 0.39\""}});

    // With the panel hidden, the switch only forgets the summary.
    middleClickAt(6, 6);
    ASSERT_FALSE(f().Edit1->Visible());
    f().Metric1->Click();
    EXPECT_FALSE(f().Edit1->Visible());
    EXPECT_FALSE(f().propshown);
}

TEST_F(ObjectInfoTest, AnObjectShownWhileTheSummaryStandsLeavesItStanding) {
    addObject(lineIn(1, 1, 3, 1));
    middleClickAt(6, 6);
    ASSERT_TRUE(f().propshown);
    middleClickAt(2, 1);
    EXPECT_EQ(f().propobj, 0);
    EXPECT_TRUE(f().propshown);
    // From the object, the empty canvas takes the panel down, as it does the summary.
    middleClickAt(6, 6);
    EXPECT_FALSE(f().Panel2->Visible());
    EXPECT_EQ(f().propobj, -1);
}

} // namespace
