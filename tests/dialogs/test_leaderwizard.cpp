// The Leader Wizard by real input on the shown window opened by Wizard > Leader: the arrow sizes
// kept in step by scale, width and height (and what a refused value leaves), the opener that no
// longer takes its own sizes for typed ones, the dimensions the pages read, their refusals and
// what they keep stored, the selection-mode refusal that closes it, and the arming of each page.
#include "app/Mivelta1.h"

#include "dialogs/Leader.h"
#include "dialogs/Pocket.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "vcl/sysutils.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace {

using allwindowstest::AllWindowsTest;

const std::string DimensionRefused =
    "One of the value entered for the \"Leader Dimensions\" is Invalid or Out of Range.\nPlease "
    "enter a valid numerical value for the \"Learder Dimensions\".";
const std::string ModeRefused =
    "Before creating a leader, you must have:\n|Select| -> |Segment| checked in the main menu.";

enum Page { Reference, Measurement };

class LeaderWizard : public AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        seam().boxes.clear();
        seam().beeps = 0;
    }

    static TForm_Leader* w() { return Form_Leader; }

    // Wizard > Leader.
    static void open() {
        f().Text1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w()->widget(), 10000));
        EXPECT_FALSE(f().Enabled());
    }

    static void page(int index) {
        auto* tabs = w()->PageControl1->widget()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return w()->PageControl1->ActivePageIndex() == index; }, 10000));
    }

    static void click(TWinControl* control) {
        QTest::mouseClick(control->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        Application->ProcessMessages();
    }

    // A click into the edit, then its text replaced by typing.
    static void type(TEdit* edit, const std::string& text) {
        click(edit);
        QWidget* widget = edit->widget();
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_Delete);
        QTest::keyClicks(widget, QString::fromStdString(text));
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->Text() == text; }, 10000));
    }

    // A click into the edit, then its text replaced by pasting: one change, where typing would
    // pass through every shorter number on the way.
    static void paste(TEdit* edit, const std::string& text) {
        click(edit);
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        QWidget* widget = edit->widget();
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->Text() == text; }, 10000));
    }

    static void exitWizard() {
        click(w()->Button2);
        ASSERT_TRUE(QTest::qWaitFor([] { return !w()->Visible(); }, 10000));
        EXPECT_TRUE(f().Enabled());
    }

    static std::string lastMessage() {
        return seam().boxes.empty() ? std::string() : seam().boxes.back().text;
    }
};

TEST_F(LeaderWizard, TheScaleSetsTheArrowSizesInTheUnitShown) {
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "cm" : "in");
        if (!metric) {
            f().imperialfunc(&f());
        }
        open();
        EXPECT_EQ(w()->Label4->Caption(),
                  metric ? "A:Leader Arrow Width (cm)" : "A:Leader Arrow Width (in)");
        type(w()->Edit2, "200");
        EXPECT_EQ(w()->Edit4->Text(), metric ? "2.000" : "0.787");
        EXPECT_EQ(w()->Edit3->Text(), metric ? "2.000" : "0.787");
        EXPECT_DOUBLE_EQ(w()->arrowwidth, 2.0);
        type(w()->Edit2, "100");
        exitWizard();
    }
}

TEST_F(LeaderWizard, AWidthInRangeBecomesTheBaseAndARefusedScaleIsNeverShown) {
    open();
    type(w()->Edit4, "3");
    EXPECT_DOUBLE_EQ(w()->arrowbasewidth, 3.0);
    EXPECT_EQ(w()->Edit2->Text(), "100") << "the scale stays";
    type(w()->Edit4, "1");
    EXPECT_DOUBLE_EQ(w()->arrowbasewidth, 1.0);
    paste(w()->Edit4, "150"); // beyond 100 times the base
    EXPECT_DOUBLE_EQ(w()->arrowbasewidth, 1.0);
    EXPECT_DOUBLE_EQ(w()->arrowwidth, 150.0);
    type(w()->Edit3, "0.02");
    EXPECT_DOUBLE_EQ(w()->arrowbaseheight, 0.02);
    paste(w()->Edit3, "1");
    EXPECT_DOUBLE_EQ(w()->arrowbaseheight, 1.0);

    type(w()->Edit2, "0.5");
    EXPECT_DOUBLE_EQ(w()->leaderscale, 100.0) << "a scale out of range is not kept";
    exitWizard();
    open();
    EXPECT_EQ(w()->Edit4->Text(), "1.000");
    EXPECT_EQ(w()->Edit3->Text(), "1.000");
}

TEST_F(LeaderWizard, OpeningsWithTheWidthStillMarkedKeepTheBase) {
    open();
    type(w()->Edit2, "200");
    type(w()->Edit4, "2.5"); // the width marked, and the new base, when the wizard is left
    EXPECT_DOUBLE_EQ(w()->arrowbasewidth, 2.5);
    exitWizard();
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        open();
        EXPECT_EQ(w()->Edit4->Text(), "5.000");
        EXPECT_DOUBLE_EQ(w()->arrowbasewidth, 2.5);
        click(w()->Edit4);
        exitWizard();
    }
}

TEST_F(LeaderWizard, PartialNumbersWhileTypingChangeNothingAndShowNoBox) {
    open();
    type(w()->Edit2, "-5"); // "-" then "-5": out of range
    EXPECT_DOUBLE_EQ(w()->leaderscale, 100.0);
    type(w()->Edit2, ".5");
    EXPECT_DOUBLE_EQ(w()->leaderscale, 100.0);
    type(w()->Edit2, "1e3");
    EXPECT_DOUBLE_EQ(w()->leaderscale, 1000.0);
    EXPECT_EQ(w()->Edit4->Text(), "10.000");
    type(w()->Edit5, "-5");
    type(w()->Edit5, ".5");
    EXPECT_DOUBLE_EQ(w()->ddim, 0.5);
    type(w()->Edit5, "1e3");
    EXPECT_DOUBLE_EQ(w()->ddim, 1000.0);
    EXPECT_TRUE(seam().boxes.empty());
    EXPECT_EQ(seam().beeps, 0);
    // A text that is no number is refused by Insert.
    type(w()->Edit6, "1e");
    click(w()->Button1);
    EXPECT_EQ(lastMessage(), DimensionRefused);
    EXPECT_TRUE(w()->Visible());
}

TEST_F(LeaderWizard, DimensionsWithinAHalfHundredthOfTheKeptOneAreNotKept) {
    open();
    type(w()->Edit5, "1.004");
    EXPECT_DOUBLE_EQ(w()->ddim, 1.0);
    EXPECT_DOUBLE_EQ(w()->ddimtyped, 1.004);
    type(w()->Edit5, "1.006");
    EXPECT_DOUBLE_EQ(w()->ddim, 1.006);
    paste(w()->Edit1, "10001"); // beyond 10000 cm: typed, not kept
    EXPECT_DOUBLE_EQ(w()->cdimtyped, 10001.0);
    EXPECT_DOUBLE_EQ(w()->cdim, 2.0);
}

TEST_F(LeaderWizard, InsertStoresThePagesDimensionsAndArmsItsLeader) {
    open();
    type(w()->Edit4, "0");
    type(w()->Edit1, "10000");
    click(w()->Button1);
    EXPECT_TRUE(seam().boxes.empty());
    ASSERT_FALSE(w()->Visible());
    EXPECT_TRUE(f().Enabled());
    EXPECT_TRUE(f().offsetauto);
    EXPECT_EQ(Form_Pocket->offsetautomode, 7);
    EXPECT_EQ(tipNow(), "TIP : 'click to locate FIRST point of LEADER MEASUREMENT'");
    EXPECT_DOUBLE_EQ(w()->leaderdims[0], 0.0);
    EXPECT_DOUBLE_EQ(w()->leaderdims[2], 10000.0);

    // In inches 10000 is accepted and stored in cm.
    f().imperialfunc(&f());
    open();
    type(w()->Edit1, "10000");
    page(Reference);
    click(w()->Button1);
    ASSERT_FALSE(w()->Visible());
    EXPECT_EQ(Form_Pocket->offsetautomode, 8);
    EXPECT_EQ(tipNow(), "TIP : 'click to locate the point of LEADER REFERENCE'");
    EXPECT_DOUBLE_EQ(w()->leaderdims[2], 25400.0);
}

TEST_F(LeaderWizard, TheCircularIdentifierHidesAndLeavesDAndE) {
    open();
    page(Reference);
    EXPECT_EQ(w()->Label1->Caption(), "C:Reference Lenght (cm) ");
    EXPECT_TRUE(w()->Edit5->Visible());
    EXPECT_FALSE(w()->Edit6->Visible());
    click(w()->RadioButton2);
    ASSERT_TRUE(w()->RadioButton2->Checked());
    EXPECT_EQ(w()->Label1->Caption(), "C:Reference Diam. (cm) ");
    for (TControl* c : std::initializer_list<TControl*>{w()->Label5, w()->Edit5, w()->Label6,
                                                        w()->Edit6}) {
        EXPECT_FALSE(c->Visible());
    }
    w()->leaderdims[3] = 7.0;
    w()->leaderdims[4] = 8.0;
    w()->Edit5->Text = ""; // not read
    type(w()->Edit1, "3");
    click(w()->Button1);
    ASSERT_FALSE(w()->Visible());
    EXPECT_DOUBLE_EQ(w()->leaderdims[2], 3.0);
    EXPECT_DOUBLE_EQ(w()->leaderdims[3], 7.0);
    EXPECT_DOUBLE_EQ(w()->leaderdims[4], 8.0);
    // Back on the measurement page every dimension shows again.
    open();
    page(Measurement);
    EXPECT_TRUE(w()->Edit6->Visible());
    EXPECT_EQ(w()->Label5->Caption(), "D:Leader Vertical Height (cm)");
}

// The circular identifier is one circle of radius C / 2: a diameter whose half rounds to no
// machine unit would store a circle of no radius, which stops Machine > Export once routed and
// makes the DXF import refuse the exported file. Such a C is refused as a bad value is; the
// rectangle of C = 0 (lines of no length) stays as it was.
TEST_F(LeaderWizard, ACircularIdentifierWithoutARadiusIsRefused) {
    struct Case {
        bool metric;
        bool circular;
        const char* c;
        bool accepted;
    };
    const Case cases[] = {
        {true, true, "0", false},        {true, true, "0.0001", false}, // 0.28 units
        {true, true, "0.0002", true},    {false, true, "0", false},     // 0.57 units
        {false, true, "0.00005", false}, {false, true, "0.0001", true}, // 0.36, 0.72 units
        {true, false, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.c) + (c.metric ? " cm" : " in") +
                     (c.circular ? " circle" : " rectangle"));
        if (c.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        f().offsetauto = false;
        seam().boxes.clear();
        seam().beeps = 0;
        w()->leaderdims[2] = 5.0;
        open();
        page(Reference);
        click(c.circular ? static_cast<TWinControl*>(w()->RadioButton2) : w()->RadioButton1);
        type(w()->Edit4, "2");
        type(w()->Edit3, "3");
        type(w()->Edit1, c.c);
        click(w()->Button1);
        if (c.accepted) {
            EXPECT_TRUE(seam().boxes.empty());
            ASSERT_FALSE(w()->Visible());
            EXPECT_TRUE(f().offsetauto);
            EXPECT_DOUBLE_EQ(w()->leaderdims[2], std::stod(c.c) * (c.metric ? 1.0 : 2.54));
            continue;
        }
        EXPECT_EQ(lastMessage(), DimensionRefused);
        EXPECT_EQ(seam().beeps, 1);
        EXPECT_TRUE(w()->Visible()) << "the wizard stays open";
        EXPECT_FALSE(f().offsetauto);
        EXPECT_DOUBLE_EQ(w()->leaderdims[0], c.metric ? 2.0 : 5.08);
        EXPECT_DOUBLE_EQ(w()->leaderdims[2], 5.0);
        exitWizard();
    }
}

TEST_F(LeaderWizard, AnEmptyClearanceKeepsWhatWasReadBeforeIt) {
    open();
    type(w()->Edit4, "2");
    type(w()->Edit3, "3");
    type(w()->Edit1, "4");
    type(w()->Edit5, "5");
    click(w()->Edit6);
    QTest::keyClick(w()->Edit6->widget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w()->Edit6->widget(), Qt::Key_Delete);
    ASSERT_EQ(w()->Edit6->Text(), "");
    click(w()->Button1);
    EXPECT_EQ(lastMessage(), DimensionRefused);
    EXPECT_EQ(seam().beeps, 1);
    EXPECT_TRUE(w()->Visible()) << "the wizard stays open";
    EXPECT_FALSE(f().offsetauto);
    const double want[4] = {2, 3, 4, 5};
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(w()->leaderdims[k], want[k]) << k;
    }
}

TEST_F(LeaderWizard, UnderSelectWindowInsertClosesWithTheMessage) {
    f().Window1->Click();
    open();
    click(w()->Button1);
    EXPECT_EQ(lastMessage(), ModeRefused);
    EXPECT_EQ(seam().beeps, 1);
    EXPECT_FALSE(w()->Visible());
    EXPECT_TRUE(f().Enabled());
    EXPECT_FALSE(f().offsetauto);
}

// The whole round by real input on the shown windows: a square drawn and measured by Wizard >
// Calculate Area and four clicks on its sides, then a leader by Wizard > Leader, Insert Leader
// and three clicks.
TEST_F(LeaderWizard, RealClicksMeasureASquareAndPlaceALeader) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    ASSERT_NO_FATAL_FAILURE(drawLineByMouse(200, 150, 300, 150));
    ASSERT_NO_FATAL_FAILURE(realClick(300, 250));
    ASSERT_NO_FATAL_FAILURE(realClick(200, 250));
    ASSERT_NO_FATAL_FAILURE(realClick(200, 150));
    ASSERT_EQ(f().objnum, 4);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Wizard1, {f().CalculateArea1}));
    ASSERT_EQ(Form_Pocket->offsetautomode, 10);
    for (const auto& [x, y] : {std::pair{250, 150}, {300, 200}, {250, 250}, {200, 200}}) {
        ASSERT_NO_FATAL_FAILURE(realClick(x, y));
    }
    const double side = (ObjectArray[0].x2 - ObjectArray[0].x1) / 5669.29133858; // cm
    EXPECT_EQ(f().Edit12->Text(), "Loc Area cm² = " + FloatToStrF(side * side, ffFixed, 7, 5));
    ASSERT_EQ(f().objnum, 5);
    EXPECT_EQ(ObjectArray[4].objtype, ObjPoint);

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Wizard1, {f().Text1}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w()->widget(), 10000));
    click(w()->Button1);
    ASSERT_TRUE(QTest::qWaitFor([] { return !w()->Visible(); }, 10000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    ASSERT_NO_FATAL_FAILURE(realClick(200, 300));
    ASSERT_NO_FATAL_FAILURE(realClick(300, 300));
    ASSERT_NO_FATAL_FAILURE(realClick(250, 380));
    EXPECT_EQ(f().objnum, 15);
    EXPECT_GT(ObjectArray[5].y2, ObjectArray[5].y1) << "the leader below the points";
}

TEST_F(LeaderWizard, TheCloseBoxGivesTheMainWindowBack) {
    open();
    refocusmain = false;
    w()->Close();
    Application->ProcessMessages();
    EXPECT_FALSE(w()->Visible());
    EXPECT_TRUE(f().Enabled());
    EXPECT_TRUE(refocusmain);
}

} // namespace
