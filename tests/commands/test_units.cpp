// The unit switch: scale and converter factors, the work size converted only on a real change,
// the Machine menu captions in each unit (custom items only while ticked), the grid caption, the
// labels of the typed-coordinate dialogs, the page setup and the configuration panel, a language
// outside the tables, and the Units menu items.
#include "app/Mivelta1.h"
#include "tests/commands/viewfixture.h"

#include "dialogs/Input_parameter.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Point_parameters.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using mainwindowtest::MainWindowTest;

const std::string Inch = "\"";

// Fixture for the switch driven through its handlers. Several tests below go through the global
// dialog pointers, such as Form_PointParameters, so the windows are set up for every test and not
// just for the label ones.
class UnitsTest : public MainWindowTest {
protected:
    // The base set-up runs first, because createWindows builds on the main window that it
    // provides.
    void SetUp() override {
        MainWindowTest::SetUp();
        createWindows();
    }
    // Both helpers call the handler with the form as sender and bypass the menu. What the menu
    // click does besides, such as clearing propshown, is checked in the last test of this fixture.
    static void toMetric() { f().metricfunc(&f()); }
    static void toImperial() { f().imperialfunc(&f()); }
};

TEST_F(UnitsTest, ACustomWorkAreaIsCaptionedInTheUnitShown) {
    // workwidth and workheight are plain numbers in the unit in force, which is metric when a test
    // starts. The same 50.0 written after a switch to inches would mean 50 inches.
    f().workwidth = 50.0;
    f().workheight = 30.0;
    f().WorkCustom2->Checked = true;
    // The unit is metric already, so this call converts nothing and just writes the captions. That
    // is why the width can be compared for exact equality below.
    toMetric();
    EXPECT_EQ(f().WorkCustom2->Caption(), "Custom : 50.0cmx30.0cm");
    EXPECT_EQ(f().workwidth, 50.0);

    toImperial();
    // Centimetres are shown with one decimal and inches with three: 50 / 2.54 = 19.68503 becomes
    // 19.685, and 30 / 2.54 = 11.81102 becomes 11.811.
    EXPECT_EQ(f().WorkCustom2->Caption(), "Custom : 19.685" + Inch + "x11.811" + Inch);
    EXPECT_DOUBLE_EQ(f().workwidth, 50.0 / 2.54);
    EXPECT_DOUBLE_EQ(f().workheight, 30.0 / 2.54);

    // Not ticked: the caption stays as it is.
    f().WorkCustom2->Checked = false;
    f().WorkCustom2->Caption = "Custom : ";
    toMetric();
    EXPECT_EQ(f().WorkCustom2->Caption(), "Custom : ");
    // This width has been divided by 2.54 and brought back, so it may differ from 50.0 in its last
    // digit and is compared with a tolerance.
    EXPECT_NEAR(f().workwidth, 50.0, 1e-12);
}

TEST_F(UnitsTest, TheWorkSizeIsConvertedOnlyWhenTheUnitChanges) {
    toMetric();
    toMetric();
    // Exact equality holds because neither call was a change of unit. A conversion repeated here
    // would already show.
    EXPECT_EQ(f().workwidth, 58.7);
    EXPECT_EQ(f().workheight, 38.4);

    toImperial();
    EXPECT_NEAR(f().workwidth, 23.1102362204724, 1e-12);
    EXPECT_NEAR(f().workheight, 15.1181102362205, 1e-12);
    const double width = f().workwidth;
    toImperial();
    // Imperial a second time must leave the number alone. Dividing again would turn 23.110 into
    // about 9.099.
    EXPECT_EQ(f().workwidth, width);

    toMetric();
    EXPECT_NEAR(f().workwidth, 58.7, 1e-12);
    EXPECT_NEAR(f().workheight, 38.4, 1e-12);
}

// Switching back and forth many times: the first round trip may move a size in its last digit,
// later ones must not move it further, and the screen scale and the work area on the canvas come
// back each time.
TEST_F(UnitsTest, RepeatedUnitSwitchesLeaveTheWorkAreaWhereTheFirstRoundTripLeftIt) {
    // A sheet size together with the unit it is given in. Width and height are centimetres when
    // metric is true, otherwise inches.
    struct Start {
        bool metric;
        double width, height;
    };
    const Start starts[] = {
        {true, 58.7, 38.4},  {true, 38.1, 22.2},     {true, 45.45, 30.0},
        {true, 1.0, 9999.9}, {false, 23.125, 15.125}, {false, 15.0, 8.75},
        {false, 0.4, 3.3},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height) +
                     (s.metric ? " cm" : " in"));
        // The unit has to be in force before the sizes are written. Written first, they would be
        // converted by this very call whenever it changes the unit.
        s.metric ? toMetric() : toImperial();
        f().workwidth = s.width;
        f().workheight = s.height;
        // One round trip is there() followed by back(), and it ends in the unit the case started
        // in, so sizes can be compared without converting them.
        const auto there = [&] { s.metric ? toImperial() : toMetric(); };
        const auto back = [&] { s.metric ? toMetric() : toImperial(); };
        there();
        back();
        // The reference values are taken after the first round trip, not from the table, since
        // that trip may change the last digit of a size.
        const double width = f().workwidth;
        const double height = f().workheight;
        const double pixtomach = unitconv.pixtomach;
        const double machtopix = unitconv.machtopix;
        const TPoint pixels = f().workpixels;
        // The tolerance grows with the size: 58.7 may move by about 5.9e-13, but 0.4 by no more
        // than 4e-15.
        EXPECT_NEAR(width, s.width, s.width * 1e-14);
        EXPECT_NEAR(height, s.height, s.height * 1e-14);
        // A loss of one last digit per trip would add up over these 25 trips, so the comparisons
        // after the loop are exact and allow no drift at all.
        for (int k = 0; k < 25; ++k) {
            there();
            back();
        }
        EXPECT_EQ(f().workwidth, width);
        EXPECT_EQ(f().workheight, height);
        EXPECT_EQ(unitconv.pixtomach, pixtomach);
        EXPECT_EQ(unitconv.machtopix, machtopix);
        EXPECT_EQ(f().workpixels.x, pixels.x);
        EXPECT_EQ(f().workpixels.y, pixels.y);
    }
}

TEST_F(UnitsTest, TheScaleFactorsTicksAndWorkPixelsFollowTheUnit) {
    toImperial();
    EXPECT_TRUE(unitconv.imperial);
    EXPECT_FALSE(unitconv.metric);
    EXPECT_TRUE(f().Imperial1->Checked);
    EXPECT_FALSE(f().Metric1->Checked);
    // One imperial pixel is a fiftieth of an inch, hence 50 / 2.54 = 19.685 pixels per centimetre
    // and 2.54 / 50 = 0.0508 centimetres per pixel, each the inverse of the other.
    EXPECT_EQ(f().pixelspercm, 19.68503937007874);
    EXPECT_EQ(f().cmperpixel, 0.0508);
    // The factor differs per unit so that a stored length stays the same physical length: 288 x 50
    // pixels is 14400 stored units per inch, and the metric 283.4645669 x 20 pixels x 2.54 is
    // 14400 as well.
    EXPECT_NEAR(unitconv.pixtomach, 288.0, 1e-6);
    EXPECT_NEAR(unitconv.machtopix, 1.0 / 288.0, 1e-12);
    // The same physical work area, at 50 pixels per inch.
    EXPECT_EQ(f().workpixels.x, 1155);
    // Fractions of a pixel are dropped, not rounded: 23.110 x 50 = 1155.5 gives 1155, and 15.118 x
    // 50 = 755.9 gives 755.
    EXPECT_EQ(f().workpixels.y, 755);

    toMetric();
    EXPECT_TRUE(unitconv.metric);
    EXPECT_FALSE(unitconv.imperial);
    EXPECT_TRUE(f().Metric1->Checked);
    EXPECT_FALSE(f().Imperial1->Checked);
    EXPECT_EQ(f().pixelspercm, 20.0);
    EXPECT_EQ(f().cmperpixel, 0.05);
    EXPECT_NEAR(unitconv.pixtomach, 283.4645669, 1e-6);
    EXPECT_NEAR(unitconv.machtopix, 1.0 / 283.4645669, 1e-9);
    // At 20 pixels per centimetre the default sheet comes out whole: 58.7 x 20 = 1174 and 38.4 x
    // 20 = 768.
    EXPECT_EQ(f().workpixels.x, 1174);
    EXPECT_EQ(f().workpixels.y, 768);
}

TEST_F(UnitsTest, TheMachineMenuCaptionsInEachUnitAndLanguage) {
    // One menu item with the exact text expected in both units, including blanks and the
    // accelerator mark.
    struct Caption {
        TMenuItem* item;
        std::string metric;
        std::string imperial;
    };
    // The two fixed sheets have inch texts of their own, not converted ones: 40.0 cm would be
    // 15.748 inches, yet the caption says 15.750. The custom entries are converted, so a depth of
    // 0.4 cm reads 0.157 and a drill of 0.3 cm reads 0.118.
    const std::vector<Caption> english = {
        {f().Work12x16, "Work : 40.0cmx24.1cm", "Work : 15.750" + Inch + "x9.500" + Inch},
        {f().Work24x32, "Work : 60.6cmx40.3cm", "Work : 23.875" + Inch + "x15.875" + Inch},
        {f().WorkCustom2, "Custom : 50.0cmx30.0cm", "Custom : 19.685" + Inch + "x11.811" + Inch},
        {f().BiteDremel181, "Drill Diameter : 0.3175cm", "Drill Diameter : 0.125" + Inch},
        {f().DrillDiameter04763cm1, "Drill Diameter : 0.4763cm", "Drill Diameter : 0.1875" + Inch},
        {f().DepthofCut500cm1, "&Depth of Cut : 0.40cm", "Depth of Cut : 0.157" + Inch},
        {f().DrillCustom1, "Drill Diameter : Custom 0.3000cm",
         "Drill Diameter : Custom 0.118" + Inch},
        {f().DepthofCut1, "Depth of Cut : Custom 0.40cm", "Depth of Cut : Custom 0.157" + Inch},
    };
    const std::string work = "Aire de Machinage : ";
    const std::string drill = "Diamètre Mèche : ";
    const std::vector<Caption> french = {
        {f().Work12x16, work + "40.0cmx24.1cm", work + "15.750" + Inch + "x9.500" + Inch},
        {f().Work24x32, work + "60.6cmx40.3cm", work + "23.875" + Inch + "x15.875" + Inch},
        {f().BiteDremel181, drill + "0.3175cm", drill + "0.125" + Inch},
        {f().DrillDiameter04763cm1, drill + "0.4763cm", drill + "0.1875" + Inch},
        {f().DepthofCut500cm1, "&Profondeur de Coupe : 0.40cm",
         "Profondeur de Coupe : 0.157" + Inch},
        {f().DrillCustom1, drill + "Utilisateur 0.3000cm", drill + "Utilisateur 0.118" + Inch},
        {f().DepthofCut1, "Profondeur de Coupe : Utilisateur 0.40cm",
         "Profondeur de Coupe : Utilisateur 0.157" + Inch},
    };
    // Spanish: the sheets in decimals, the imperial depths without their accelerator.
    const std::vector<Caption> spanish = {
        {f().Work12x16, "Plano : 40.0cmx24.1cm", "Plano : 15.750" + Inch + "x9.500" + Inch},
        {f().Work24x32, "Plano : 60.6cmx40.3cm", "Plano : 23.875" + Inch + "x15.875" + Inch},
        {f().WorkCustom2, "A medida : 50.0cmx30.0cm",
         "A medida : 19.685" + Inch + "x11.811" + Inch},
        {f().BiteDremel181, "Diámetro de Taladro : 0.3175cm", "Diámetro de Taladro : 0.125" + Inch},
        {f().DrillDiameter04763cm1, "Diámetro de Taladro : 0.4763cm",
         "Diámetro de Taladro : 0.1875" + Inch},
        {f().DepthofCut500cm1, "&Profundidad de Corte : 0.40cm",
         "Profundidad de Corte : 0.157" + Inch},
        {f().DrillCustom1, "Diámetro de Taladro    : 0.3000cm",
         "Diámetro de Taladro : 0.118" + Inch},
        {f().DepthofCut1, "&Profundidad de Corte : 0.40cm", "Profundidad de Corte : 0.157" + Inch},
    };
    // Metric is set before the custom sizes are written, so that 50.0 and 30.0 count as
    // centimetres. The three ticks below are needed as well, because an unticked custom item keeps
    // its old text.
    toMetric();
    f().workwidth = 50.0;
    f().workheight = 30.0;
    f().drilldiameter = 0.3;
    f().depthofcut = 0.4;
    f().WorkCustom2->Checked = true;
    f().DrillCustom1->Checked = true;
    f().DepthofCut1->Checked = true;
    // English comes last on purpose: the language index is then left at 0, and the check of the
    // unticked items after the loop expects the English texts.
    const std::vector<std::pair<int, const std::vector<Caption>*>> languages = {
        {2, &spanish}, {1, &french}, {0, &english}};
    for (const auto& [language, captions] : languages) {
        SCOPED_TRACE("language " + std::to_string(language));
        f().languageindex = language;
        // Inches first, then centimetres, so both sets of captions come from a real change of unit
        // and the next language starts in metric again with the same sheet.
        toImperial();
        for (const Caption& c : *captions) {
            EXPECT_EQ(c.item->Caption(), c.imperial) << c.item->Name;
        }
        toMetric();
        for (const Caption& c : *captions) {
            EXPECT_EQ(c.item->Caption(), c.metric) << c.item->Name;
        }
    }
    f().WorkCustom2->Checked = false;

    // The custom drill and depth are written only while ticked.
    f().DrillCustom1->Checked = false;
    f().DepthofCut1->Checked = false;
    toImperial();
    // These are the texts of the last metric pass. They still name centimetres although the unit
    // is now inches, which shows that the items were passed over.
    EXPECT_EQ(f().DrillCustom1->Caption(), "Drill Diameter : Custom 0.3000cm");
    EXPECT_EQ(f().DepthofCut1->Caption(), "Depth of Cut : Custom 0.40cm");
}

TEST_F(UnitsTest, TheGridCaptionTellsTheStepInTheNewUnitShownOrNot) {
    // The step is a count of unzoomed pixels, and a pixel is 0.05 cm in metric and 0.02 inch in
    // imperial. A step of 25 thus reads 25 x 0.05 = 1.25cm or 25 x 0.02 = 0.5 inch; the step
    // itself stays 25 and its physical length shifts a little.
    struct Step {
        int32_t step;
        const char* metric;
        std::string imperial;
    };
    const Step steps[] = {
        {1, "Grid = 0.05cm", "Grid = 0.02" + Inch}, {2, "Grid = 0.1cm", "Grid = 0.04" + Inch},
        {5, "Grid = 0.25cm", "Grid = 0.1" + Inch},  {10, "Grid = 0.5cm", "Grid = 0.2" + Inch},
        {20, "Grid = 1.0cm", "Grid = 0.4" + Inch},  {25, "Grid = 1.25cm", "Grid = 0.5" + Inch},
        {50, "Grid = 2.5cm", "Grid = 1.0" + Inch},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.step);
        f().gridstep = s.step;
        toImperial();
        EXPECT_EQ(f().Grid1->Caption(), s.imperial);
        toMetric();
        EXPECT_EQ(f().Grid1->Caption(), s.metric);
    }
    // A step off the ladder has no caption: the item keeps its text.
    f().gridstep = 7;
    // A plain text is planted first, since the loop left "Grid = 2.5cm" in the caption. A step of
    // 7 would come to 0.14 inch, and nothing of the kind may appear.
    f().Grid1->Caption = "Grid";
    toImperial();
    EXPECT_EQ(f().Grid1->Caption(), "Grid");
}

TEST_F(UnitsTest, DialogAndPanelLabelsFollowTheUnit) {
    // The text is held as a function and not as a string, so that one table can be read after
    // either switch and gives what the control shows at that moment.
    struct Label {
        const char* what;
        std::function<std::string()> text;
        std::string metric;
        std::string imperial;
    };
    // Wraps a control in a function that asks for its caption on every call. It keeps the bare
    // pointer, so the control has to outlive the table.
    auto caption = [](TControl* c) { return [c] { return c->Caption(); }; };
    TForm_ConfigPanel* p = Form_ConfigPanel;
    const std::vector<Label> labels = {
        {"point X", caption(Form_PointParameters->Lbl_X), "X(cm):", "X(in):"},
        {"point Y", caption(Form_PointParameters->Lbl_Y), "Y(cm):", "Y(in):"},
        {"line X", caption(Form_LineParameters->Lbl_X), "X(cm):", "X(in):"},
        {"line Y", caption(Form_LineParameters->Lbl_Y), "Y(cm):", "Y(in):"},
        {"line X2", caption(Form_LineParameters->Label1), "X(cm):", "X(in):"},
        {"line Y2", caption(Form_LineParameters->Label2), "Y(cm):", "Y(in):"},
        {"line length", caption(Form_LineParameters->Label4), "Length(cm)", "Length(in)"},
        {"circle X", caption(Form_CircleParameters->Lbl_X), "X(cm):", "X(in):"},
        {"circle Y", caption(Form_CircleParameters->Lbl_Y), "Y(cm):", "Y(in):"},
        {"circle X2", caption(Form_CircleParameters->Lbl2_X), "X(cm):", "X(in):"},
        {"circle Y2", caption(Form_CircleParameters->Lbl2_Y), "Y(cm):", "Y(in):"},
        {"circle radius", caption(Form_CircleParameters->Lbl_Radius), "Radius(cm):", "Radius(in):"},
        {"parabola X", caption(Form_ParabolicParameters->Lbl_X), "X(cm):", "X(in):"},
        {"parabola Y", caption(Form_ParabolicParameters->Lbl_Y), "Y(cm):", "Y(in):"},
        {"page unit", [] { return Form_ManualPageSetup->MetricSelect->Text(); }, "cm", "in"},
        {"width", caption(p->Label2), "Width   (cm):", "Width   (in):"},
        {"height", caption(p->Label3), "Height (cm):", "Height (in):"},
        {"finish depth", caption(p->Label5), "(cm):", "(in):"},
        {"depth", caption(p->Label10), "(cm):", "(in):"},
        {"roughing", caption(p->Label12), "Roughing (cm):", "Roughing (in):"},
        {"finishing", caption(p->Label13), "Finishing  (cm):", "Finishing  (in):"},
        {"custom tool", caption(p->RadioButton8), "Custom   (cm):", "Custom   (in):"},
        {"clearance", caption(p->Label14), "Height  (cm):", "Height  (in):"},
        {"rapid", caption(p->Label18), "Rate   (cm/min):", "Rate   (in/min):"},
        {"cutting", caption(p->Label20), "Rate   (cm/min):", "Rate   (in/min):"},
        {"down", caption(p->Label23), "Rate   (cm/min):", "Rate   (in/min):"},
        {"parabola step", caption(p->Label54), "cm   :", "inch :"},
        {"small tool", caption(p->RadioButton7), "0.3175cm", "0.125" + Inch},
        {"large tool", caption(p->RadioButton9), "0.4763cm", "0.1875" + Inch},
    };
    // Imperial is checked first. The metric texts might otherwise be those the dialogs were
    // created with, and would pass without the switch having written them.
    toImperial();
    for (const Label& l : labels) {
        EXPECT_EQ(l.text(), l.imperial) << l.what;
    }
    toMetric();
    for (const Label& l : labels) {
        EXPECT_EQ(l.text(), l.metric) << l.what;
    }

    // In French the length and radius labels are French; the imperial radius has no colon.
    f().languageindex = 1;
    // The language index is set before the switch because the switch is what puts the French words
    // into the labels.
    toImperial();
    EXPECT_EQ(Form_LineParameters->Label4->Caption(), "Longeur(in)");
    EXPECT_EQ(Form_CircleParameters->Lbl_Radius->Caption(), "Rayon(in)");
    toMetric();
    EXPECT_EQ(Form_LineParameters->Label4->Caption(), "Longeur(cm)");
    EXPECT_EQ(Form_CircleParameters->Lbl_Radius->Caption(), "Rayon(cm):");
    f().languageindex = 0;
}

TEST_F(UnitsTest, ALanguageOutsideTheTablesKeepsTheLanguageBoundTexts) {
    // The tests use the indices 0 to 2 for English, French and Spanish, so 7 has no texts. The
    // four captions saved next are compared with themselves after the switch, whatever language
    // they are in.
    f().languageindex = 7;
    const std::string work = f().Work12x16->Caption();
    const std::string length = Form_LineParameters->Label4->Caption();
    const std::string radius = Form_CircleParameters->Lbl_Radius->Caption();
    const std::string width = Form_ConfigPanel->Label2->Caption();
    toImperial();

    EXPECT_EQ(f().Work12x16->Caption(), work);
    EXPECT_EQ(Form_LineParameters->Label4->Caption(), length);
    EXPECT_EQ(Form_CircleParameters->Lbl_Radius->Caption(), radius);
    EXPECT_EQ(Form_ConfigPanel->Label2->Caption(), width);
    // The same texts in every language change all the same.
    EXPECT_EQ(f().Grid1->Caption(), "Grid = 0.2" + Inch);
    EXPECT_EQ(Form_PointParameters->Lbl_X->Caption(), "X(in):");
    EXPECT_EQ(Form_ManualPageSetup->MetricSelect->Text(), "in");
    EXPECT_EQ(Form_ConfigPanel->RadioButton7->Caption(), "0.125" + Inch);
    // The unit change itself goes through: a language without texts must not stop the switch half
    // way.
    EXPECT_TRUE(f().Imperial1->Checked);
}

TEST_F(UnitsTest, TheUnitsMenuItemsRunTheSwitch) {
    // The flag is raised by hand so that the click can be seen to lower it.
    f().propshown = true;
    f().Imperial1->Click();
    EXPECT_TRUE(unitconv.imperial);
    EXPECT_TRUE(f().Imperial1->Checked);
    EXPECT_FALSE(f().propshown);
    EXPECT_NEAR(f().workwidth, 23.1102362204724, 1e-12);

    f().Metric1->Click();
    EXPECT_TRUE(unitconv.metric);
    EXPECT_TRUE(f().Metric1->Checked);
    EXPECT_NEAR(f().workwidth, 58.7, 1e-12);
    EXPECT_TRUE(seam().boxes.empty());
}

// A rectangle from (400, 100) to (500, 200) metric view pixels, Select > Window and Automatic
// Offset, the focus clicked 5 pixels outside its left or right side, the unit switched, then the
// window around it: the offsets go round the outside. Read at the new scale, the old pixel of the
// focus would lie inside.
using UnitSwitchViewTest = viewtest::ViewTest;

TEST_F(UnitSwitchViewTest, AnOffsetWindowKeepsTheSideOfItsFocusThroughAUnitSwitch) {
    struct Case {
        const char* name;
        bool metricfirst;
        double focusx; // view pixels in the first unit, at y 150
    };
    // One imperial pixel covers 288 / 283.46 metric ones, so the rectangle's 400 to 500 becomes
    // about 393.7 to 492.1 in imperial pixels. A focus at 395 is outside in metric but would be
    // inside if read in imperial; 497 is outside in imperial but would be inside in metric.
    const Case cases[] = {
        {"metric to imperial, left of the left side", true, 395},
        {"imperial to metric, right of the right side", false, 497},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.metricfirst ? f().metricfunc(&f()) : f().imperialfunc(&f());
        // Emptying the drawing makes the four sides objects 0 to 3 in every case, which the check
        // of the offsets from index 4 relies on.
        f().objnum = 0;
        addLine(400, 100, 500, 100);
        addLine(500, 100, 500, 200);
        addLine(500, 200, 400, 200);
        addLine(400, 200, 400, 100);
        drawobject.Undo();
        f().winchk = true;
        f().AutoContOffsetClick(nullptr);
        // The factor is 1 in metric and about 0.984 in imperial, so y 150 is clicked at 150 or at
        // 148. The focus x is not scaled, since the table gives it in the first unit.
        const double toview = viewtest::mu(1) / unitconv.pixtomach; // metric pixels to these
        click(int(c.focusx), int(std::lround(150 * toview)));
        ASSERT_TRUE(f().copysegsel) << "the focus is taken";
        c.metricfirst ? f().imperialfunc(&f()) : f().metricfunc(&f());
        // The factor is worked out again, because the switch has changed pixtomach and the clicks
        // below are made in the new unit.
        const double now = viewtest::mu(1) / unitconv.pixtomach;
        // The window leaves 20 metric pixels around the rectangle on all sides. In imperial its
        // corners are clicked at (374, 79) and (512, 217).
        click(int(std::lround(380 * now)), int(std::lround(80 * now)));
        click(int(std::lround(520 * now)), int(std::lround(220 * now)));

        ASSERT_EQ(f().objnum, 8) << "one offset for each side";
        for (int32_t i = 4; i < 8; ++i) {
            const ObjectRecord& o = ObjectArray[i];
            // One coordinate beyond the rectangle is enough: the offset of the top side, for
            // instance, lies above y 100 but may stay between x 400 and 500. An offset drawn on
            // the inner side crosses none of the four bounds.
            const bool outside = std::min(o.x1, o.x2) < viewtest::mu(400) ||
                                 std::max(o.x1, o.x2) > viewtest::mu(500) ||
                                 std::min(o.y1, o.y2) < viewtest::mu(100) ||
                                 std::max(o.y1, o.y2) > viewtest::mu(200);
            EXPECT_TRUE(outside) << "offset " << i << " lies inside the rectangle";
        }
    }
}

// A line being drawn, its first point or its first side placed far from the origin, then the
// unit switched: the band starts again on the point the next line starts from (drawn at the new
// scale), not where that point was drawn at the old one, and nothing of the old band is left.
TEST_F(UnitSwitchViewTest, ALineInProgressKeepsItsBandOnItsLastPointThroughAUnitSwitch) {
    struct Case {
        const char* name;
        bool metricfirst;
        bool firstside; // a first side placed; else only the first point
    };
    const Case cases[] = {
        {"metric to imperial, first point", true, false},
        {"metric to imperial, first side", true, true},
        {"imperial to metric, first side", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.metricfirst ? f().metricfunc(&f()) : f().imperialfunc(&f());
        f().objnum = 0;
        f().drawline = true;
        f().oriset = false;
        // With a first side, the line from (100, 100) to (600, 400) is finished and the next one
        // goes on from its end. Without it, (600, 400) is the first point. Either way the point
        // under test was clicked at the same pixel.
        if (c.firstside) {
            click(100, 100);
        }
        click(600, 400);
        // Draws a band at the old scale, so that there is something for the switch to take away.
        move(250, 250);
        ASSERT_TRUE(f().oriset);
        // Taken before the switch and in stored units, which the switch does not change. A first
        // point is found in ObjectArray[0] although objnum is still 0, because the line is not
        // counted until its second click.
        const TPoint last = c.firstside ? TPoint{ObjectArray[0].x2, ObjectArray[0].y2}
                                        : TPoint{ObjectArray[0].x1, ObjectArray[0].y1};
        c.metricfirst ? f().imperialfunc(&f()) : f().metricfunc(&f());
        move(260, 250);

        // The factor has to be read after the switch, as the expected pixel is the stored point
        // drawn at the new scale.
        const double m = unitconv.machtopix;
        const int32_t x = CanvasPixel(last.x * m, f().originx, f().zoom, f().scrollx);
        const int32_t y = CanvasPixel(last.y * m, f().originy, f().zoom, f().scrolly);
        // Guards the test itself: if the point hardly moved, the old and the new start could not
        // be told apart. From metric to imperial it goes from (600, 400) to about (590.6, 393.7),
        // some 16 pixels in x and y together.
        ASSERT_GT(std::abs(x - 600) + std::abs(y - 400), 5) << "the scale moved the point";
        EXPECT_EQ(f().firstpoint.x, x);
        EXPECT_EQ(f().firstpoint.y, y);
        if (!c.firstside) { // the pixels of the band alone, no side drawn through them
            const TColor band = f().pencolorfunc(&f(), clRed, false);
            EXPECT_EQ(at(x, y), band) << "the band's first pixel";
            // The new band runs from its start towards (260, 250), away from (600, 400), so the
            // band's colour at this pixel could come from nothing but the old band.
            EXPECT_NE(at(600, 400), band) << "the band from where the point was drawn before";
        }
        click(300, 300);
        ASSERT_EQ(f().objnum, c.firstside ? 2 : 1);
        // The stored start is compared exactly: it must be the old point itself, not one worked
        // back from a rounded pixel.
        EXPECT_EQ(ObjectArray[f().objnum - 1].x1, last.x) << "the next line starts there";
        EXPECT_EQ(ObjectArray[f().objnum - 1].y1, last.y);
        // Escape ends the running line, so that the next case does not go on from this one's last
        // point.
        WORD key = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &key);
    }
}

} // namespace

// A custom sheet typed in one unit, a line along its edge and a point on its corner typed in
// their dialogs; the units switched there and back a few times by the Units menu: the sheet is
// as typed, on the canvas as before, and the same line and point are taken again.
class UnitsTypedEdgeTest : public allwindowstest::AllWindowsTest {
protected:
    // Types a line's end points in the order X1, Y1, X2, Y2 and confirms the dialog. A failed
    // ASSERT leaves just this helper, so callers have to wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    static void line(const std::string (&at)[4]) {
        TForm_LineParameters* d = Form_LineParameters;
        ASSERT_NO_FATAL_FAILURE(openForTyping(f().Line1, d));
        ASSERT_TRUE(d->RadioButton1->Checked());
        TEdit* const edits[4] = {d->Edit_X1, d->Edit_Y1, d->Edit_X2, d->Edit_Y2};
        for (int k = 0; k < 4; ++k) {
            ASSERT_NO_FATAL_FAILURE(type(edits[k], at[k]));
        }
        ASSERT_NO_FATAL_FAILURE(proceed(d));
    }
    // Types a point and confirms it, with the same rule for callers as line().
    static void point(const std::string& x, const std::string& y) {
        TForm_PointParameters* d = Form_PointParameters;
        ASSERT_NO_FATAL_FAILURE(openForTyping(f().Point1, d));
        ASSERT_NO_FATAL_FAILURE(type(d->Edit_X1, x));
        ASSERT_NO_FATAL_FAILURE(type(d->Edit_Y1, y));
        ASSERT_NO_FATAL_FAILURE(proceed(d));
    }
};

TEST_F(UnitsTypedEdgeTest, APointOnTheSheetsEdgeStaysOnItThroughUnitSwitches) {
    struct Case {
        bool metric;
        std::string width, height;
        std::string edge[4]; // a line along one edge
    };
    // Each line ends on the sheet's far corner, and the point is typed there too. These are the
    // largest coordinates the sheet holds, so a sheet that came back smaller even in its last
    // digit could refuse them. Sizes like 50.1 and 84.6 have no exact binary form and are the
    // likely ones to suffer.
    const Case cases[] = {
        {false, "24", "15.875", {"0.5", "15.875", "24", "15.875"}},
        {true, "50.1", "30", {"50.1", "1", "50.1", "30"}},
        {true, "84.6", "40", {"84.6", "0", "84.6", "40"}},
    };
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width + " x " + c.height + (c.metric ? " cm" : " in"));
        emptyDrawingIn(c.metric);
        f().WorkCustom2->Click();
        TForm_InputParameter* box = Form_InputParameter;
        ASSERT_NO_FATAL_FAILURE(type(box->Edit_X1, c.width));
        ASSERT_NO_FATAL_FAILURE(type(box->Edit_X2, c.height));
        QTest::mouseClick(box->Butn_Continue->widget(), Qt::LeftButton);
        // The sheet's size is read below as the reference, so the box has to be closed and its
        // values taken over first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !box->Visible(); }, 10000));
        const double width = f().workwidth;
        const double height = f().workheight;
        const TPoint pixels = f().workpixels;

        // The first round types before any switch, the second after one switch there and back, and
        // the third after two.
        for (int round = 0; round < 3; ++round) {
            ASSERT_NO_FATAL_FAILURE(line(c.edge));
            ASSERT_NO_FATAL_FAILURE(point(c.width, c.height));
            // A round adds one line and one point, so the count goes 2, 4, 6; an entry that was
            // refused leaves it short.
            EXPECT_EQ(f().objnum, 2 * (round + 1)) << "after round " << round;
            (c.metric ? f().Imperial1 : f().Metric1)->Click();
            (c.metric ? f().Metric1 : f().Imperial1)->Click();
            // Exact from the first round trip on, which is stricter than the repeated switches
            // above, where that trip may change the last digit.
            EXPECT_EQ(f().workwidth, width);
            EXPECT_EQ(f().workheight, height);
            EXPECT_EQ(f().workpixels.x, pixels.x);
            EXPECT_EQ(f().workpixels.y, pixels.y);
        }
    }
    // The message is put together only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
}
