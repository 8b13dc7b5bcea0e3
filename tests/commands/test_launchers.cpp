// The Draw, Edit, Erase and Machine routing launchers: the typical job up to routing driven by
// real clicks, the armed flags and first tips after any earlier command in both selection modes,
// the advice boxes and how often they come, the typed-coordinate dialogs opened empty with the
// right edit focused, and the launchers that do nothing yet leaving the main window usable.
#include "app/Mivelta1.h"

#include "dialogs/Circle_parameters.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Parabolic_parameters.h"
#include "dialogs/Point_parameters.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

using allwindowstest::AllWindowsTest;
using allwindowstest::setState;
using allwindowstest::slot;
using allwindowstest::stateOf;

using LauncherTest = AllWindowsTest;

// ---- the typical job

TEST_F(LauncherTest, ALineDrawnWithTheMouseIsRoutedByAClick) {
    showMainWindow();
    // The expected coordinates further down are built with MetricScale, so the test stops here if
    // the program does not start in metric units.
    ASSERT_TRUE(unitconv.metric);
    TForm_LineParameters* d = Form_LineParameters;

    f().Line1->Click(); // Draw > Line
    ASSERT_TRUE(d->Visible);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
    // Click returns while the dialog is still open, so the dialog does not block its caller. The
    // main window is kept disabled instead, and Continue must enable it again.
    EXPECT_FALSE(f().Enabled);

    QTest::mouseClick(d->ChkBox_UseMouse->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->ChkBox_UseMouse->Checked(); }, 10000));
    EXPECT_TRUE(d->usemouse);
    QTest::mouseClick(d->Butn_Continue->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
    EXPECT_TRUE(f().Enabled);
    EXPECT_EQ(stateOf(f()), "drawline");
    EXPECT_EQ(tipNow(), "TIP : 'click to locate FIRST point of LINE'");

    // The first click only places the start point and sets oriset; the object is not stored until
    // the second click.
    realClick(100, 120);
    EXPECT_TRUE(f().oriset);
    realClick(300, 120);
    ASSERT_EQ(f().objnum, 1);
    const ObjectRecord& line = ObjectArray[0];
    EXPECT_EQ(line.objtype, ObjLine);
    // Stored coordinates are whole numbers: the pixel times MetricScale, rounded half away from
    // zero. No zoom or scroll term enters the expected values, so the view must still be at its
    // starting position and scale.
    EXPECT_EQ(line.x1, RoundHalfAway(100 * MetricScale));
    EXPECT_EQ(line.y1, RoundHalfAway(120 * MetricScale));
    EXPECT_EQ(line.x2, RoundHalfAway(300 * MetricScale));
    EXPECT_EQ(line.y2, RoundHalfAway(120 * MetricScale));
    EXPECT_DOUBLE_EQ(line.diameter, f().drilldiameter);
    EXPECT_DOUBLE_EQ(line.depth, f().depthofcut);

    f().Rout1->Click(); // Machine > Rout Automatically
    EXPECT_EQ(stateOf(f()), "routprof");
    EXPECT_EQ(tipNow(), "TIP : 'click on first OBJECT to ROUT'");
    // Pixel (200, 120) lies on the line, halfway between its ends at x = 100 and x = 300.
    realClick(200, 120);
    ASSERT_TRUE(QTest::qWaitFor([] { return !f().routprof; }, 10000));
    EXPECT_EQ(f().tracecnt, 1);
    EXPECT_TRUE(RoutedFlagArray[0]);
    EXPECT_EQ(RoutIndexArray[0], 0);
    EXPECT_EQ(RoutObjectArray[0].objtype, ObjLine);
    // No box was queued for this job, so it also relies on smoothedges and showroutelements being
    // on; with either off, Rout1 would show its advice.
    EXPECT_TRUE(seam().boxes.empty());
}

// ---- arming

struct Arming {
    const char* name;
    // A pointer to member, because the menu item belongs to a form that exists only once the test
    // runs; it is applied as f().*item.
    TMenuItem* TForm_Mivelta::*item;
    const char* flags; // set after the launcher, oriset included when it stays
    // The tip expected with winchk false; windowtip is the one expected with it true. The two are
    // equal for rout and break, whose tip does not depend on the selection mode.
    const char* segmenttip;
    const char* windowtip;
    // True for the two routing launchers, which leave a first point placed by the protrusion's
    // step-back; the others clear it.
    bool keepsoriset;
};

const Arming armings[] = {
    {"erase", &TForm_Mivelta::Segment2, "eraseseg", "TIP : 'click on OBJECT to ERASE'",
     "TIP : 'click to place FIRST point of ERASE WINDOW'", false},
    {"copy", &TForm_Mivelta::Copy1, "copyseg", "TIP : 'click on OBJECT to COPY'",
     "TIP : 'click to place FIRST point of COPY WINDOW'", false},
    {"rout", &TForm_Mivelta::Rout1, "routprof", "TIP : 'click on first OBJECT to ROUT'",
     "TIP : 'click on first OBJECT to ROUT'", true},
    {"rout semi-automatically", &TForm_Mivelta::RoutSemiAutomatic1, "routprofsemiauto",
     "TIP : 'click on first OBJECT to ROUT'", "TIP : 'click to place FIRST point of ROUT WINDOW'",
     true},
    {"break", &TForm_Mivelta::Break1, "breakseg", "TIP : 'click on OBJECT to BREAK'",
     "TIP : 'click on OBJECT to BREAK'", false},
};

// Earlier commands, each waiting for a later click; the protrusion's step-back leaves the first
// point placed, which tells the launchers that keep it from those that clear it.
const char* const earlierStates[] = {
    "drawline oriset",
    "copyseg copysegsel pasteseg drawline oriset",
    "mirrorseg mirrorsegsel",
    "zoomwin winoriset",
    "protrusion copysegsel",
    "breakseg breaksegsel",
    "gcodeoffset",
};

// Runs 2 modes x 5 launchers x 7 earlier states, 70 combinations on the same window, so each pass
// must set everything it depends on before it clicks.
TEST_F(LauncherTest, OnlyTheNewCommandIsArmedWithItsFirstTip) {
    f().routadviceshown = true; // the once-per-run advice is tested below
    for (const bool window : {false, true}) {
        for (const Arming& a : armings) {
            for (const char* earlier : earlierStates) {
                SCOPED_TRACE(std::string(a.name) + " after " + earlier +
                             (window ? ", window mode" : ""));
                f().winchk = window;
                setState(f(), earlier);
                // Read before the click, because the launcher clears the flag and the expected
                // state below still depends on it.
                const bool protrusion = f().protrusion;
                (f().*a.item)->Click();
                // For example, after "protrusion copysegsel" the rout launcher must give "routprof
                // oriset", while erase must give plain "eraseseg". The comparison is between
                // strings, so oriset has to come last.
                const std::string oriset = a.keepsoriset && protrusion ? " oriset" : "";
                EXPECT_EQ(stateOf(f()), a.flags + oriset);
                EXPECT_EQ(tipNow(), window ? a.windowtip : a.segmenttip);
                EXPECT_TRUE(f().Enabled);
            }
        }
    }
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(LauncherTest, AHalfPlacedCopyIsRolledBackBeforeTheNextCommand) {
    ObjectArray[0] = EmptyObjectRecord;
    ObjectArray[0].objtype = ObjLine;
    ObjectArray[0].x2 = 5000;
    f().objnum = 1;
    // Called while the store holds just the line, before the copy is added; the rollback has to
    // come back to this one object.
    drawobject.Undo();
    // The copy made at the first click, waiting for its base point.
    ObjectArray[1] = ObjectArray[0];
    WindowSelectionArray[1] = true;
    f().objnum = 2;
    setState(f(), "copyseg copysegsel oriset drawline");
    f().Segment2->Click(); // Erase > Object(s)
    EXPECT_EQ(f().objnum, 1);
    // Lowering the count is not enough: the slot's selection flag must go too, or the next object
    // stored there would start out selected.
    EXPECT_FALSE(WindowSelectionArray[1]);
    EXPECT_EQ(stateOf(f()), "eraseseg");
}

// A zoom window holds the arc's flags while it runs, so the step-back of the next launcher does
// not see the arc: its second point must not be taken for the rotation's centre click.
TEST_F(LauncherTest, ARotationStartedWhileAZoomWindowHoldsAHalfPlacedArcTakesItsOwnCentre) {
    showMainWindow();
    // Held by value, so the turned line can be compared with the original coordinates whatever
    // happens to the array in the meantime.
    const ObjectRecord source = drawOnlyLine();

    TForm_CircleParameters* d = Form_CircleParameters;
    f().Arc1->Click(); // Draw > Circle, Arc
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
    ASSERT_TRUE(d->threepoints);
    // A click toggles the box, so it is made only when the box is not ticked yet.
    if (!d->ChkBox_UseMouse->Checked()) {
        QTest::mouseClick(d->ChkBox_UseMouse->widget(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->ChkBox_UseMouse->Checked(); }, 10000));
    }
    QTest::mouseClick(d->Butn_Continue->widget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
    realClick(100, 300);
    realClick(150, 250);
    ASSERT_TRUE(f().pt2set) << "the arc waits for its third point";

    f().Window2->Click(); // Zoom > Window, then the user changes his mind
    // With this off, the angle is given by the clicks that follow: centre, reference direction,
    // then target direction.
    f().inputrotation = false;
    f().Rotate1->Click(); // Edit > Rotate
    EXPECT_EQ(stateOf(f()), "rotateseg");
    realClick(250, 150); // the line
    // The click on the line has already added the working copy in slot 1; the rest of the command
    // turns that copy, so the count is still 2 at the end.
    ASSERT_EQ(f().objnum, 2);
    realClick(200, 150); // centre
    EXPECT_TRUE(f().pt2set) << "the centre click waits for the reference direction";
    EXPECT_FALSE(f().pasteseg);
    realClick(260, 150); // reference straight right
    ASSERT_TRUE(f().pasteseg);
    realClick(200, 230); // straight below: a quarter turn about the centre
    ASSERT_EQ(f().objnum, 2);
    const int32_t cx = RoundHalfAway(200 * MetricScale);
    const int32_t cy = RoundHalfAway(150 * MetricScale);
    const ObjectRecord& turned = ObjectArray[1];
    EXPECT_EQ(turned.objtype, ObjLine);
    // Screen y grows downwards, so turning from right to below maps an offset (dx, dy) from the
    // centre to (-dy, dx). A point 50 to the right of the centre, (50, 0), lands 50 below it, (0,
    // 50).
    EXPECT_EQ(turned.x1, cx - (source.y1 - cy));
    EXPECT_EQ(turned.y1, cy + (source.x1 - cx));
    EXPECT_EQ(turned.x2, cx - (source.y2 - cy));
    EXPECT_EQ(turned.y2, cy + (source.x2 - cx));
    // Markers are stored as x, y pairs, so index 2 is the x of the second marker; a negative value
    // there means that no such marker is shown.
    EXPECT_LT(f().markers[2], 0.0) << "no marker of the dropped arc is left";
}

// A copy or a rotation held by a zoom window has its working copy in the drawing already; the
// next launcher must take it away as it does for a copy or rotation that runs.
TEST_F(LauncherTest, ACopyOrRotationHeldByAZoomWindowIsRolledBackByTheNextLauncher) {
    showMainWindow();
    for (TMenuItem* TForm_Mivelta::*command : {&TForm_Mivelta::Copy1, &TForm_Mivelta::Rotate1}) {
        SCOPED_TRACE((f().*command)->Caption());
        // Each pass starts again from a single line, otherwise the second command would not find
        // the counts of 2 and 1 checked below.
        const ObjectRecord source = drawOnlyLine();
        f().inputrotation = false;

        (f().*command)->Click();
        realClick(250, 150); // the line: its working copy is made at once
        ASSERT_EQ(f().objnum, 2);
        f().Window2->Click(); // Zoom > Window
        f().Segment2->Click(); // Erase > Object(s)

        EXPECT_EQ(stateOf(f()), "eraseseg");
        ASSERT_EQ(f().objnum, 1) << "the working copy is gone";
        EXPECT_EQ(ObjectArray[0], source);
        // Both selection arrays are checked after either command, and in both slots, so neither
        // the source nor the removed copy stays selected.
        EXPECT_FALSE(WindowSelectionArray[0] || WindowSelectionArray[1]);
        EXPECT_FALSE(RotateSelectionArray[0] || RotateSelectionArray[1]);
    }
    EXPECT_TRUE(seam().boxes.empty());
}

// ---- advice

struct Box {
    std::string text, caption;
};

// Reduces the recorded boxes to text and caption, in the order shown, so that a whole sequence can
// be compared in one expectation.
std::vector<Box> boxesShown() {
    std::vector<Box> out;
    for (const auto& b : vcltest::seam().boxes) {
        out.push_back({b.text, b.caption});
    }
    return out;
}

// Comparing two vectors of Box needs this operator for their elements.
bool operator==(const Box& a, const Box& b) {
    return a.text == b.text && a.caption == b.caption;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Box; without it a failed comparison would print raw bytes.
void PrintTo(const Box& b, std::ostream* os) {
    *os << "{\"" << b.text << "\", \"" << b.caption << "\"}";
}

const Box smoothEdges{"It is highly recommended to select the Menu item : |Machine|->|Smooth Rough "
                      "Edges and Clean| to receive thoroughly cleaned part(s) with all undesired "
                      "rough edges removed !",
                      ""};
const Box showRout{"Menu | View -> Show Rout 'to view the machining rout'",
                   "Show Rout, allows to view the machining rout !"};
const Box direction{"Direction of routing matters when machining objects. Generally, for a "
                    "clockwise turning spindle, it is preferable to rout :  {outer "
                    "features}->{counter clockwise}  ,  {inner features}->{clockwise}.",
                    "The direction of routing is important !"};

TEST_F(LauncherTest, RoutingAutomaticallyAdvisesEveryTime) {
    f().smoothedges = false;
    f().showroutelements = false;
    // One answer for each expected box: two launches with two boxes each.
    for (int k = 0; k < 4; ++k) {
        seam().QueueBox(IDOK);
    }
    // Cleared first, so that the true checked below can only come from the launches.
    refocusmain = false;
    f().Rout1->Click();
    f().Rout1->Click();
    EXPECT_EQ(boxesShown(), (std::vector<Box>{smoothEdges, showRout, smoothEdges, showRout}));
    // One beep per launch, not per box. Together with the next two tests this ties the beep to the
    // smooth edges advice: the direction advice alone makes none.
    EXPECT_EQ(seam().beeps, 2);
    EXPECT_TRUE(refocusmain);
    EXPECT_EQ(stateOf(f()), "routprof");

    // With both options on there is nothing to advise.
    seam().boxes.clear();
    f().smoothedges = true;
    f().showroutelements = true;
    f().Rout1->Click();
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(LauncherTest, RoutingSemiAutomaticallyAdvisesDirectionOncePerRun) {
    f().smoothedges = false;
    f().showroutelements = false;
    for (int k = 0; k < 3; ++k) {
        seam().QueueBox(IDOK);
    }
    f().RoutSemiAutomatic1->Click();
    f().RoutSemiAutomatic1->Click();
    // The first launch shows three boxes and the second only the smooth edges one. Unlike Rout1,
    // this launcher does not repeat the show rout advice, although showroutelements is still off.
    EXPECT_EQ(boxesShown(), (std::vector<Box>{smoothEdges, showRout, direction, smoothEdges}));
    EXPECT_EQ(seam().beeps, 2);
    EXPECT_TRUE(f().routadviceshown);
    EXPECT_EQ(stateOf(f()), "routprofsemiauto");
}

TEST_F(LauncherTest, TheDirectionAdviceComesAloneWhileRoutsAreShown) {
    // A single answer is enough, since smoothedges and showroutelements are left as the fixture
    // has them, which is on.
    seam().QueueBox(IDOK);
    refocusmain = false;
    f().RoutSemiAutomatic1->Click();
    EXPECT_EQ(boxesShown(), (std::vector<Box>{direction}));
    EXPECT_EQ(seam().beeps, 0);
    EXPECT_TRUE(refocusmain);
}

// ---- the typed-coordinate dialogs

TEST_F(LauncherTest, DrawLineOpensTheLineDialogEmptyWithTheChosenGroupFocused) {
    TForm_LineParameters* d = Form_LineParameters;
    TEdit* const edits[] = {d->Edit_X1, d->Edit_Y1, d->Edit_X2,    d->Edit_Y2,
                            d->Edit_X,  d->Edit_Y,  d->Edit_Angle, d->Edit_Length};
    struct Case {
        bool onepoint, usemouse;
        TEdit* focused; // nullptr: the control focused before stays
    };
    // The last case leaves the radio buttons alone although the case before it chose RadioButton2.
    // The check at the end of the loop still expects RadioButton1, so it must have been selected
    // again by the time the dialog is open.
    const Case cases[] = {
        {false, false, d->Edit_X1}, {true, false, d->Edit_X}, {false, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.onepoint ? "point, angle, length" : "two points") +
                     (c.usemouse ? ", use mouse" : ""));
        // The previous pass ended with the dialog open and the main window disabled; both are
        // undone so that the checks after the click prove something.
        d->Hide();
        f().Enabled = true;
        if (d->ChkBox_UseMouse->Checked() != c.usemouse) {
            d->ChkBox_UseMouse->Checked = c.usemouse;
        }
        if (!c.usemouse) {
            (c.onepoint ? d->RadioButton2 : d->RadioButton1)->Checked = true;
        }
        // Focus is parked on a button and every edit is filled, so a launcher that neither moved
        // the focus nor emptied the fields would be caught.
        d->ActiveControl = d->Butn_Continue;
        for (TEdit* e : edits) {
            e->Text = "12";
        }
        setState(f(), "drawline oriset");

        f().Line1->Click();
        for (TEdit* e : edits) {
            EXPECT_EQ(e->Text(), "");
        }
        // Widened to the common base class, because TEdit* and the button's pointer type have no
        // common type for the conditional below.
        TWinControl* const expected = c.focused;
        EXPECT_EQ(d->ActiveControl(), expected != nullptr ? expected : d->Butn_Continue);
        EXPECT_TRUE(d->Visible);
        EXPECT_FALSE(f().Enabled);
        EXPECT_FALSE(f().oriset);
        EXPECT_EQ(d->RadioButton1->Checked(), !c.onepoint);
    }
}

TEST_F(LauncherTest, DrawPointOpensThePointDialogEmptyWithXFocused) {
    TForm_PointParameters* d = Form_PointParameters;
    for (const bool usemouse : {false, true}) {
        SCOPED_TRACE(usemouse ? "use mouse" : "typed");
        d->Hide();
        f().Enabled = true;
        if (d->ChkBox_UseMouse->Checked() != usemouse) {
            d->ChkBox_UseMouse->Checked = usemouse;
        }
        d->ActiveControl = d->Butn_Continue;
        d->Edit_X1->Text = "3";
        d->Edit_Y1->Text = "4";
        // A zoom window with its first corner placed is pending here, so the test also shows that
        // opening the point dialog drops that corner.
        setState(f(), "zoomwin winoriset");

        f().Point1->Click();
        EXPECT_EQ(d->Edit_X1->Text(), "");
        EXPECT_EQ(d->Edit_Y1->Text(), "");
        // With the mouse in use the coordinate fields are not needed, so focus stays on the button
        // where it was parked; otherwise it moves to X.
        EXPECT_EQ(d->ActiveControl(), usemouse ? static_cast<TWinControl*>(d->Butn_Continue)
                                               : static_cast<TWinControl*>(d->Edit_X1));
        EXPECT_TRUE(d->Visible);
        EXPECT_FALSE(f().Enabled);
        EXPECT_FALSE(f().winoriset);
    }
}

// ---- launchers whose command comes later

TEST_F(LauncherTest, TheLaunchersOfLaterCommandsLeaveTheProgramUsable) {
    TMenuItem* TForm_Mivelta::*const items[] = {
        &TForm_Mivelta::Rotate1,
        &TForm_Mivelta::Mirror1,
        &TForm_Mivelta::Attributes1,
        &TForm_Mivelta::AutomaticContourOffseting1,
        &TForm_Mivelta::Routs1,
    };
    for (TMenuItem* TForm_Mivelta::*item : items) {
        SCOPED_TRACE((f().*item)->Caption());
        (f().*item)->Click();
        // A main window left disabled with no dialog open could not be used again, so the two
        // checks belong together.
        EXPECT_TRUE(f().Enabled);
        // The list type is spelled out because the three forms have different pointer types, from
        // which no common element type can be deduced.
        for (TForm* dialog : std::initializer_list<TForm*>{
                 Form_CircleParameters, Form_ParabolicParameters, Form_InputParameter}) {
            EXPECT_FALSE(dialog->Visible);
        }
    }
    EXPECT_TRUE(seam().boxes.empty());
}

} // namespace
