// The configuration panel opened from the main window: every control filled from the settings in
// the panel's unit (the shipped config.txt over centimetres and inches, with lathemode off and on,
// and the edge values of the fill), the lathe pages in place of the milling ones, opening twice
// giving the same state and changing no setting, closing with pending or current settings, real
// input on the shown panel, every control bound to its handler, and every caption fitting its
// control on every page.
#include "settings/Configuration.h"

#include "model/unitconv.h"
#include "tests/settings/configfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/seam.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using configtest::collect;
using configtest::ConfigPanelTest;
using configtest::Current;
using configtest::editState;
using configtest::Inch;
using configtest::panelSnapshot;
using configtest::Pending;
using configtest::settingsSnapshot;
using configtest::statusOf;

// The class adds nothing of its own and serves to give these tests one suite name. The main window
// f(), the panel, open() and the settings helpers come from the ConfigPanelTest fixture.
class ConfigOpenTest : public ConfigPanelTest {};

// ---- filling

TEST_F(ConfigOpenTest, TheShippedSettingsFillEveryControlInEitherUnitAndLatheMode) {
    TForm_ConfigPanel* p = panel();
    // A row holds a closure rather than a value because the panel is filled again for each of the
    // four rounds below. The control is read when shown() runs, after open(), and compared with
    // the text for that round's unit.
    struct Row {
        const char* what;
        std::function<std::string()> shown;
        std::string cm;
        std::string in;
    };
    // The returned closure copies the pointer, so it stays valid after this lambda's parameter is
    // gone. The state is the text followed by "free" or "fixed"; an empty edit that takes no input
    // therefore reads " fixed" with a leading space.
    auto edit = [](TEdit* e) { return [e] { return editState(e); }; };
    auto box = [](TCheckBox* b) { return [b] { return std::string(b->Checked() ? "x" : "-"); }; };
    auto button = [](TRadioButton* b) {
        return [b] { return std::string(b->Checked() ? "x" : "-"); };
    };
    // The two columns hold one setting in two units: a width of 58.7 cm is 58.7 / 2.54 = 23.11,
    // shown as 23.1, and a depth of 0.4 cm becomes 0.157 in. Spindle speed, ellipse step and the
    // pixel-like counts read the same in both columns, so a conversion applied to them by mistake
    // would fail here.
    const std::vector<Row> milling = {
        {"default width box", box(p->CheckBox6), "-", "-"},
        {"width", edit(p->EditWidth), "58.7 free", "23.1 free"},
        {"default height box", box(p->CheckBox7), "-", "-"},
        {"height", edit(p->EditHeight), "38.4 free", "15.1 free"},
        {"roughing link", box(p->CheckBox3), "x", "x"},
        {"roughing", edit(p->Edit5), "0.4 fixed", "0.157 fixed"},
        {"depth link", box(p->CheckBox2), "x", "x"},
        {"depth", edit(p->Edit4), "0.4 fixed", "0.157 fixed"},
        {"finishing link", box(p->CheckBox8), "x", "x"},
        {"finishing", edit(p->Edit6), "0.4 fixed", "0.157 fixed"},
        {"finish depth link", box(p->CheckBox1), "x", "x"},
        {"finish depth", edit(p->Edit2), "0.4 fixed", "0.157 fixed"},
        {"first tool", button(p->RadioButton7), "x", "x"},
        {"second tool", button(p->RadioButton9), "-", "-"},
        {"custom tool", button(p->RadioButton8), "-", "-"},
        {"custom diameter", edit(p->Edit3), " fixed", " fixed"},
        {"clearance", edit(p->Edit7), "0.0000 free", "0.00000 free"},
        {"rapid box", box(p->CheckBox13), "x", "x"},
        {"rapid", edit(p->Edit8), " fixed", " fixed"},
        {"cutting box", box(p->CheckBox14), "x", "x"},
        {"cutting", edit(p->Edit9), " fixed", " fixed"},
        {"down box", box(p->CheckBox15), "x", "x"},
        {"down", edit(p->Edit10), " fixed", " fixed"},
        {"machine home", button(p->RadioButton6), "-", "-"},
        {"own rout location", button(p->RadioButton10), "x", "x"},
        {"spindle", edit(p->Edit11), "600 free", "600 free"},
        {"origin at clearance", button(p->RadioButton21), "x", "x"},
        {"origin at surface", button(p->RadioButton22), "-", "-"},
        {"invert", box(p->CheckBox4), "-", "-"},
        {"feed words", box(p->CheckBox5), "-", "-"},
        {"G61 G64", box(p->CheckBox12), "x", "x"},
        {"short G words", button(p->RadioButton19), "-", "-"},
        {"long G words", button(p->RadioButton20), "x", "x"},
        {"line numbers", box(p->CheckBox9), "x", "x"},
        {"feed on same line", box(p->CheckBox10), "-", "-"},
        {"peck drilling", box(p->CheckBox11), "-", "-"},
        {"ellipse step", edit(p->Edit12), "5 free", "5 free"},
        {"parabola step", edit(p->Edit17), "0.0180 free", "0.0069 free"},
        {"trace on canvas", edit(p->Edit14), "1 free", "1 free"},
        {"trace on paper", edit(p->Edit15), "1 free", "1 free"},
        {"arrow", edit(p->Edit16), "8 free", "8 free"},
        {"wheel", edit(p->Edit13), "10 free", "10 free"},
        {"default drawing colour", button(p->RadioButton33), "x", "x"},
        {"default background", button(p->RadioButton39), "x", "x"},
        {"default print colour", button(p->RadioButton26), "x", "x"},
        {"file name printed", button(p->RadioButton31), "x", "x"},
        {"file name not printed", button(p->RadioButton32), "-", "-"},
        {"english", button(p->RadioButton1), "x", "x"},
        {"imperial", button(p->RadioButton4), "-", "x"},
        {"metric", button(p->RadioButton5), "x", "-"},
        {"width label", [p] { return p->Label2->Caption(); }, "Width   (cm):", "Width   (in):"},
        {"first tool caption", [p] { return p->RadioButton7->Caption(); }, "0.3175cm",
         "0.125" + Inch},
        {"rate label", [p] { return p->Label18->Caption(); },
         "Rate   (cm/min):", "Rate   (in/min):"},
        {"parabola range", [p] { return p->Label54->Caption(); },
         "0.01cm to 1cm:", "0.004" + Inch + " to 0.4" + Inch + ":"},
        {"apply status", [p] { return statusOf(p->Label34); }, Current, Current},
    };
    // The lathe page's twins, brought in step while lathemode is on.
    const std::vector<Row> lathe = {
        {"lathe width", edit(p->Edit1), "58.7 free", "23.1 free"},
        {"lathe height", edit(p->Edit18), "38.4 free", "15.1 free"},
        {"lathe roughing link", box(p->CheckBox20), "x", "x"},
        {"lathe roughing", edit(p->Edit21), "0.4 fixed", "0.157 fixed"},
        {"lathe finishing", edit(p->Edit22), "0.4 fixed", "0.157 fixed"},
        {"finish passes (text only)", [p] { return p->Edit28->Text(); }, "0.4", "0.157"},
        {"lathe clearance (text only)", [p] { return p->Edit27->Text(); }, "0.4", "0.157"},
        {"lathe first tool", button(p->RadioButton57), "x", "x"},
        {"lathe own rout location", button(p->RadioButton61), "x", "x"},
        {"lathe clearance height", edit(p->Edit19), "0.0000 free", "0.00000 free"},
        {"lathe spindle", edit(p->Edit20), "600 free", "600 free"},
        {"lathe rapid box", box(p->CheckBox18), "x", "x"},
        {"lathe rapid", edit(p->Edit24), " fixed", " fixed"},
        {"lathe width label", [p] { return p->Label1->Caption(); },
         "Width   (cm):", "Width   (in):"},
        {"lathe rate label", [p] { return p->Label70->Caption(); },
         "Rate   (cm/min):", "Rate   (in/min):"},
    };
    // Mill rounds run before lathe rounds, so the lathe controls have not yet been filled by this
    // test when the check that they are left alone is made.
    for (const bool lathe_on : {false, true}) {
        for (const bool metric : {true, false}) {
            SCOPED_TRACE(std::string(lathe_on ? "lathe " : "mill ") + (metric ? "cm" : "in"));
            // The mode is set before the settings are read and the panel is opened, since both the
            // filling and the choice of pages are checked against it.
            lathemode = lathe_on;
            readShippedSettings(metric);
            // The state is taken just before open(), so a later difference can come from opening
            // alone. It joins one edit and one caption, which covers both the copying of values
            // and the rewriting of labels.
            const std::string lathedesign = editState(p->Edit1) + p->Label1->Caption();
            open();
            ASSERT_TRUE(p->Visible());
            // Opening the panel disables the main window, which keeps the user in the panel as a
            // modal dialog would.
            EXPECT_FALSE(f().Enabled());
            for (const Row& r : milling) {
                // The row's name is added to the message because the failing line is the same for
                // the whole table; together with the scoped trace it tells the control, mode and
                // unit.
                EXPECT_EQ(r.shown(), metric ? r.cm : r.in) << r.what;
            }
            // With lathemode on, both tables are checked: the milling controls are still filled
            // although their pages are hidden, and the lathe twins must agree with them.
            if (lathe_on) {
                for (const Row& r : lathe) {
                    EXPECT_EQ(r.shown(), metric ? r.cm : r.in) << r.what;
                }
            } else {
                // Nothing is copied and the lathe captions are left alone.
                EXPECT_EQ(editState(p->Edit1) + p->Label1->Caption(), lathedesign);
            }
            // The lathe pages in place of the milling ones, without the lathe's down rate.
            EXPECT_EQ(p->TabSheet2->TabVisible(), !lathe_on);
            EXPECT_EQ(p->TabSheet3->TabVisible(), !lathe_on);
            EXPECT_EQ(p->TabSheet8->TabVisible(), lathe_on);
            EXPECT_EQ(p->TabSheet9->TabVisible(), lathe_on);
            EXPECT_EQ(p->Panel39->Visible(), !lathe_on);
            // Closing here lets the next round start from a hidden panel, so open() runs its full
            // course each time.
            p->Close();
        }
    }
    // One check after the four rounds is enough, because a message box raised in an earlier round
    // would still be in the list.
    EXPECT_TRUE(seam().boxes.empty());
}

// Each case changes one setting in the program's unit and reads it back in the panel's unit. The
// two units are chosen separately, so the cases cover conversion in both directions as well as
// none.
TEST_F(ConfigOpenTest, TheFillFollowsTheSettingsAtTheEdgesOfEachFormat) {
    TForm_ConfigPanel* p = panel();
    TForm_Mivelta& m = f();
    struct Case {
        const char* what;
        bool programmetric; // the program's unit
        bool panelmetric;   // the panel's unit buttons
        // This runs after the settings are reset and the program's unit is chosen, so the numbers
        // it assigns are in that unit.
        std::function<void()> set;
        std::function<std::string()> shown;
        std::string expected;
    };
    // The digits of the checked tool buttons come first, then the state of the custom diameter
    // edit. A standard tool reads "7  fixed", with two spaces because the edit is empty. Two
    // buttons checked at once would give "79" and match no expected text.
    auto tool = [p] {
        return std::string(p->RadioButton7->Checked() ? "7" : "") +
               (p->RadioButton9->Checked() ? "9" : "") + (p->RadioButton8->Checked() ? "8" : "") +
               " " + editState(p->Edit3);
    };
    // The tool cases bracket the tolerance of the standard sizes: 0.31755 is 0.00005 cm from
    // 0.3175 and still counts as the first tool, while 0.3177 is 0.0002 cm away and becomes
    // custom. Other results are plain divisions by 2.54: 254 cm/min gives 100.000 in/min, and 0.25
    // cm gives 0.0984, shown as 0.09843.
    const std::vector<Case> cases = {
        {"23.125 in on an SI panel", false, true, [&] { m.workwidth = 23.125; },
         [p] { return editState(p->EditWidth); }, "58.7 free"},
        {"58.7 cm on an inch panel", true, false, [&] { m.workwidth = 58.7; },
         [p] { return editState(p->EditWidth); }, "23.1 free"},
        {"default width in inches", true, false, [&] { m.workdefault[0] = true; },
         [p] { return editState(p->EditWidth); }, "23.1 fixed"},
        {"default height in cm", true, true, [&] { m.workdefault[1] = true; },
         [p] { return editState(p->EditHeight); }, "38.4 fixed"},
        {"0.31755 cm is the first standard tool", true, true, [&] { m.drilldiameter = 0.31755; },
         tool, "7  fixed"},
        {"0.47620 cm is the second standard tool", true, true, [&] { m.drilldiameter = 0.4762; },
         tool, "9  fixed"},
        {"0.3177 cm is custom", true, true, [&] { m.drilldiameter = 0.3177; }, tool,
         "8 0.31770000 free"},
        {"a custom tool in inches", true, false, [&] { m.drilldiameter = 0.5; }, tool,
         "8 0.19685040 free"},
        {"rate 0", true, true, [&] { m.rapidrate = 0.0; },
         [p] { return editState(p->Edit8) + (p->CheckBox13->Checked() ? " x" : " -"); },
         "0.000 free -"},
        {"a rate in inches", true, false, [&] { m.cuttingrate = 254.0; },
         [p] { return editState(p->Edit9); }, "100.000 free"},
        {"an unlinked depth in inches", true, false,
         [&] {
             // The link has to be cleared along with setting the depth, because a linked edit is
             // fixed and shows the linked value instead of the depth's own.
             m.linkedtomaterial[1] = false;
             m.depthofcut = 0.25;
         },
         [p] { return editState(p->Edit4) + (p->CheckBox2->Checked() ? " x" : " -"); },
         "0.09843 free -"},
        {"the finish passes are never converted", true, false,
         [&] {
             // In lathemode this field counts passes, so 3.0 must read 3.0000 even on an inch
             // panel over metric settings. The next case has the same numbers with lathemode off
             // and expects 3 / 2.54 = 1.18110.
             lathemode = true;
             m.linkedtomaterial[3] = false;
             m.depthofcutfinish = 3.0;
         },
         [p] { return editState(p->Edit2); }, "3.0000 free"},
        {"without lathemode the finish depth is a length", true, false,
         [&] {
             // The mode is a global that the case before switched on, so it is switched off here
             // explicitly; the cases that follow also run with it off.
             lathemode = false;
             m.linkedtomaterial[3] = false;
             m.depthofcutfinish = 3.0;
         },
         [p] { return editState(p->Edit2); }, "1.18110 free"},
        {"parabola step of 1000 units", true, true, [&] { m.parabolastep = 1000; },
         [p] { return p->Edit17->Text(); }, "0.1800"},
        {"a clearance in inches", true, false, [&] { m.clearance = 2.54; },
         [p] { return p->Edit7->Text(); }, "1.00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings start afresh for each case, so a case sees its own change and not those of
        // the cases before it.
        startSettings();
        // The two flags are kept opposite, so exactly one unit is in force.
        unitconv.metric = c.programmetric;
        unitconv.imperial = !c.programmetric;
        c.set();
        (c.panelmetric ? p->RadioButton5 : p->RadioButton4)->Checked = true;
        // The fill is called directly, without open(), so the panel stays hidden. The explicit
        // call also means that the result does not depend on the unit button having changed state
        // just before, as it may already have been checked.
        m.configdispvalunitchangefunc(&m);
        EXPECT_EQ(c.shown(), c.expected);
    }
    // Filling changes no setting, and marks nothing while hidden.
    EXPECT_EQ(statusOf(p->Label34), Current);
}

// The first opening is the reference for the second. A fill that fed back into the settings, or
// that added to what was already on the panel, would make the two snapshots differ.
TEST_F(ConfigOpenTest, OpeningTwiceGivesTheSameStateAndChangesNoSetting) {
    for (const bool lathe_on : {false, true}) {
        SCOPED_TRACE(lathe_on ? "lathe" : "mill");
        lathemode = lathe_on;
        readShippedSettings(true);
        // A custom tool and a rate, so that the twins and the tool rule have work to do.
        f().drilldiameter = 0.6;
        f().rapidrate = 120.0;
        // Taken after the custom tool and rate are set, so these two changes are part of the
        // reference.
        const std::string settings = settingsSnapshot(f());
        open();
        // The reference is read while the panel is open, the same moment at which the second
        // opening is read.
        const std::string first = panelSnapshot(panel());
        panel()->Close();
        open();
        EXPECT_EQ(panelSnapshot(panel()), first);
        panel()->Close();
        // The tool rule keeps the custom diameter as typed: the only field it writes.
        EXPECT_DOUBLE_EQ(f().inputdiameter, lathe_on ? 0.6 : 0.0);
        // In lathemode the fill has written 0.6 here. Putting the field back to 0.0 takes this one
        // permitted change out of the comparison, so whatever difference remains is an error.
        f().inputdiameter = 0.0;
        EXPECT_EQ(settingsSnapshot(f()), settings);
    }
}

// ---- closing

TEST_F(ConfigOpenTest, ClosingWithPendingChangesReopensOnTheFirstPageWithTheAppliedValues) {
    lathemode = false;
    open();
    TForm_ConfigPanel* p = panel();
    // The edit below is changed while this page is in front, which matters because the active page
    // affects what a change does to the quick setting.
    p->PageControl1->ActivePage = p->TabSheet4;
    chooseQuickSetting();
    p->Edit12->Text = "7"; // marks pending, but the Quick Setting page is not the active one
    EXPECT_EQ(statusOf(p->Label34), Pending);
    // Chosen again so that there is a choice for the closing to clear, whatever the typed value
    // did to the first one.
    chooseQuickSetting();
    // Cleared first, so that finding it true afterwards proves that closing set it.
    refocusmain = false;
    p->Close();
    EXPECT_FALSE(p->Visible());
    EXPECT_TRUE(f().Enabled());
    EXPECT_TRUE(refocusmain);
    // Closing with changes pending drops them and goes back to the first page. The second half of
    // the test closes with nothing pending and expects the page and choice to stay.
    EXPECT_EQ(p->PageControl1->ActivePage(), p->TabSheet1);
    EXPECT_TRUE(quickSettingCleared());

    // The page is changed while the panel is hidden, to show that open() keeps whichever page it
    // finds. The return to the first page belongs to closing, not to opening.
    p->PageControl1->ActivePage = p->TabSheet5;
    open();
    EXPECT_EQ(p->PageControl1->ActivePage(), p->TabSheet5) << "the page of the last closing";
    EXPECT_EQ(p->Edit12->Text(), "5") << "the applied value, not the typed one";
    EXPECT_EQ(statusOf(p->Label34), Current);

    // Closing with the settings current keeps the page and the choices.
    p->PageControl1->ActivePage = p->TabSheet6;
    // The same choice as before, but now with the settings current, so closing must leave it in
    // place.
    chooseQuickSetting();
    p->Close();
    EXPECT_EQ(p->PageControl1->ActivePage(), p->TabSheet6);
    EXPECT_TRUE(quickSettingShown());
    EXPECT_TRUE(f().Enabled());
    EXPECT_EQ(p->Edit12->Text(), "5");
}

// ---- real input on the shown panel

TEST_F(ConfigOpenTest, RealInputWorksOnTheShownPanelAndTheCloseBoxGivesTheMainWindowBack) {
    // The rate box and the origin buttons clicked below are on a milling page, whose tab is hidden
    // in lathemode.
    lathemode = false;
    // The main window must really be on the screen, because the end of the test waits for it to
    // get the keyboard focus.
    showMainWindow();
    TForm_ConfigPanel* p = panel();
    open();
    // Mouse and key events are sent only once the window system has shown the panel. The wait ends
    // as soon as that happens; ten seconds is the limit, not a delay.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p->widget(), 10000));
    EXPECT_FALSE(f().Enabled());
    // Both the form's own property and the Qt widget are checked, since the widget's state is what
    // blocks real input.
    EXPECT_FALSE(f().widget()->isEnabled());

    // A tab chosen by the mouse.
    auto* tabs = p->PageControl1->widget()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // The page's index is also its tab's index, so it can be passed straight to tabRect() to find
    // where to click.
    const int tolerance = p->TabSheet5->PageIndex();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tolerance).center());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return p->PageControl1->ActivePage() == p->TabSheet5; }, 10000));
    EXPECT_EQ(statusOf(p->Label34), Current) << "choosing a page changes no value";

    // Typing into an edit marks the settings pending.
    p->Edit16->SetFocus();
    // The End key puts the caret behind the "8" already there, so typing "2" gives "82". With the
    // caret in front it would give "28", and a selected text would be replaced.
    QTest::keyClick(p->Edit16->widget(), Qt::Key_End);
    QTest::keyClicks(p->Edit16->widget(), "2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->Edit16->Text() == "82"; }, 10000));
    EXPECT_EQ(statusOf(p->Label34), Pending);

    // A box clicked: the rate edit becomes free with the applied rate.
    p->PageControl1->ActivePage = p->TabSheet3;
    // The page just brought forward is laid out and shown before the click, which needs the box at
    // its final place.
    Application->ProcessMessages();
    // The click lands near the left edge, on the box's indicator. The middle of a wide control
    // could lie beyond its text and miss the part that reacts.
    QTest::mouseClick(p->CheckBox13->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p->CheckBox13->Checked(); }, 10000));
    // The applied rate is -1, for which the box is ticked and the edit empty. Unticking frees the
    // edit and writes the applied value with three decimals, hence -1.000.
    EXPECT_EQ(editState(p->Edit8), "-1.000 free");

    // A radio button clicked.
    QTest::mouseClick(p->RadioButton22->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->RadioButton22->Checked(); }, 10000));
    // Checking one origin button must release the other, as they form one group.
    EXPECT_FALSE(p->RadioButton21->Checked());

    // The close box: the panel hides, the main window is enabled, in front and focused; the
    // values typed are not applied.
    p->widget()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p->Visible(); }, 10000));
    EXPECT_TRUE(f().Enabled());
    EXPECT_TRUE(f().widget()->isEnabled());
    // The focus is handed over by the window system and may arrive after the panel has gone, so it
    // is waited for rather than read at once.
    ASSERT_TRUE(QTest::qWaitFor([] { return f().Focused(); }, 10000));
    // The three inputs made above must have left no trace: the arrow is still 8 and not 82, the
    // rate is still -1, and the origin is still at the clearance height.
    EXPECT_EQ(f().arrowlength, 8);
    EXPECT_EQ(f().rapidrate, -1.0);
    EXPECT_EQ(f().zoriginsurface, 0);
    EXPECT_EQ(p->PageControl1->ActivePage(), p->TabSheet1);
    EXPECT_TRUE(seam().boxes.empty());
}

// ---- layout

TEST_F(ConfigOpenTest, EveryValueControlRunsAHandler) {
    // Check boxes, radio buttons and edits of every page; the hidden "Other" controller has no
    // preset.
    std::vector<TControl*> controls;
    collect(panel(), controls);
    // The total expected at the end guards against controls being dropped from the walk unnoticed:
    // 85 with change handlers or toggles, 5 language and unit buttons, 3 for Straight Tool, APPLY
    // and SAVE, and 24 presets make 117. A new value control has to be added to that sum.
    int bound = 0;
    for (TControl* c : controls) {
        // These are passed over before the type checks, so they are neither tested nor counted.
        // The radio button among them is checked separately at the end for having no handler.
        if (c == choice || c == picture || c == panel()->RadioButton56) {
            continue;
        }
        // Edits are told apart first because they report through OnChange, whereas boxes and
        // buttons report through OnClick. Labels, panels and other controls fall through
        // uncounted.
        if (auto* e = dynamic_cast<TEdit*>(c)) {
            EXPECT_TRUE(bool(e->OnChange)) << "an edit without a change handler";
            ++bound;
        } else if (dynamic_cast<TCheckBox*>(c) != nullptr ||
                   dynamic_cast<TRadioButton*>(c) != nullptr ||
                   dynamic_cast<TButton*>(c) != nullptr) {
            EXPECT_TRUE(bool(c->OnClick)) << c->Caption();
            ++bound;
        }
    }
    // 47 change handlers and 12 toggles over 85 controls, the five language and unit buttons,
    // Straight Tool, APPLY, SAVE and the 24 presets.
    EXPECT_EQ(bound, 117);
    EXPECT_FALSE(bool(panel()->RadioButton56->OnClick));
}

TEST_F(ConfigOpenTest, EveryCaptionFitsItsControlAndNoControlOverlapsAnother) {
    // The page pictures from the data folder (the test's folder stands in for it).
    for (const char* name :
         {"config_flag_en.bmp", "config_flag_fr.bmp", "config_flag_es.bmp", "config_units.bmp",
          "config_workpiece.bmp", "config_depths.bmp", "config_tooldiameter.bmp",
          "config_toolorigin.bmp", "config_clearance.bmp"}) {
        vcltest::copyData(name);
    }
    // The windows are built again now that the picture files are in place. The panel pointer is
    // fetched after this, because one taken earlier would point to a destroyed form.
    destroyWindows();
    createWindows();
    TForm_ConfigPanel* p = panel();
    for (TImage* image : {p->Image4, p->Image5, p->Image6, p->Image7, p->Image8, p->Image9,
                          p->Image10, p->Image11, p->Image12}) {
        // A missing picture ends the test here, since the size checks below would otherwise follow
        // a null pointer.
        ASSERT_NE(image->Picture->Graphic(), nullptr);
        // Picture and control must agree to the pixel, so the picture is neither cut off nor
        // surrounded by a gap.
        EXPECT_EQ(image->Picture->Graphic()->GetWidth(), image->Width());
        EXPECT_EQ(image->Picture->Graphic()->GetHeight(), image->Height());
    }

    // The check shows the panel, walks through its visible pages and hides it again, so it can be
    // repeated after the texts, mode or unit change. It judges whatever texts the controls hold at
    // the time.
    auto check = [p](const std::string& when) {
        SCOPED_TRACE(when);
        p->Show();
        Application->ProcessMessages();
        // The tabs of the shown pages fit without scroll buttons.
        auto* tabs = p->PageControl1->widget()->findChild<QTabBar*>();
        int tabwidth = 0;
        for (int i = 0; i < tabs->count(); ++i) {
            // A hidden tab keeps its index but takes no room, so it adds nothing to the width.
            tabwidth += tabs->isTabVisible(i) ? tabs->tabRect(i).width() : 0;
        }
        EXPECT_LE(tabwidth, p->PageControl1->Width() - 4);
        // Each shown page in turn, with the top row.
        for (int page = 0; page < p->PageControl1->PageCount(); ++page) {
            // Pages hidden in the current mode are passed over; they are measured in the rounds
            // where their tabs are shown.
            if (!p->PageControl1->Pages(page)->TabVisible()) {
                continue;
            }
            p->PageControl1->ActivePageIndex = page;
            Application->ProcessMessages();
            std::vector<TControl*> controls;
            collect(p, controls);
            for (TControl* c : controls) {
                QWidget* w = c->widget();
                // Visibility is judged relative to the panel, which leaves out controls on pages
                // that are not in front. Tab sheets are left out as well, because they lie on top
                // of one another by design.
                if (dynamic_cast<TTabSheet*>(c) != nullptr || !w->isVisibleTo(p->widget())) {
                    continue;
                }
                const std::string name = c->Caption() + c->Text();
                // Inside the parent.
                EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << name;
                // Its caption in its own font fits (boxes and buttons with their indicator).
                if (dynamic_cast<QAbstractButton*>(w) != nullptr ||
                    dynamic_cast<QLabel*>(w) != nullptr) {
                    // The size hint is the width the widget needs for its whole text with the
                    // current font and style. If it exceeds the real width, the caption is cut
                    // off.
                    EXPECT_LE(w->sizeHint().width(), w->width()) << name;
                }
                // No sibling laid over it.
                for (int i = 0; i < c->GetParent()->ControlCount(); ++i) {
                    TControl* other = c->GetParent()->Controls(i);
                    if (other != c && other->widget()->isVisibleTo(p->widget()) &&
                        dynamic_cast<TTabSheet*>(other) == nullptr) {
                        // Two rectangles intersect when they share at least one pixel, so controls
                        // that merely touch pass. Each pair is met twice, once from either side.
                        EXPECT_FALSE(w->geometry().intersects(other->widget()->geometry()))
                            << name << " / " << other->Caption() + other->Text();
                    }
                }
            }
        }
        // Hidden again, so that the next round can call open() on a panel that is not showing.
        p->Hide();
    };
    for (const bool lathe_on : {false, true}) {
        lathemode = lathe_on;
        for (const bool metric : {true, false}) {
            if (metric) {
                f().metricfunc(&f());
            } else {
                f().imperialfunc(&f());
            }
            open();
            // open() has filled the panel for this mode and unit. It is hidden while the long
            // texts are put in, which must come after the fill or they would be overwritten.
            p->Hide();
            // The longest texts the fill and the statuses write.
            p->Edit3->Text = "0.31770000";
            p->applysettingtext(false);
            p->savesettingtext(false);
            check(std::string(lathe_on ? "lathe " : "mill ") + (metric ? "cm" : "in"));
            // The other wording of the two statuses is measured in a single round, the milling
            // pages in centimetres.
            if (!lathe_on && metric) {
                p->applysettingtext(true);
                p->savesettingtext(true);
                check("green statuses");
            }
            // open() disabled the main window and the panel was hidden rather than closed, so the
            // window is enabled by hand before the next round.
            f().Enabled = true;
        }
    }
}

} // namespace
