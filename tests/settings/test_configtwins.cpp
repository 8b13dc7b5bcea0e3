// The configuration panel between opening and APPLY: the toggles switching their edits between
// fixed and free values, the change handlers marking the settings pending and clearing the Quick
// Setting choices, the lathe page kept in step with the milling page in both directions (the
// straight tool and the tool rule included), the unit and language buttons, and nothing at all
// while the panel is hidden or, for the value edits, while a unit button rewrites them.
#include "settings/Configuration.h"

#include "model/unitconv.h"
#include "tests/settings/configfixture.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using configtest::ConfigPanelTest;
using configtest::Current;
using configtest::editState;
using configtest::ImperialMessage;
using configtest::Inch;
using configtest::MetricMessage;
using configtest::Pending;
using configtest::statusOf;

// Drives the panel's controls by code and reads back what they show. A test writes the settings of
// f() first and then opens the panel, because opening fills the controls from them; after that the
// controls are changed and only the Button2 click (APPLY) writes back. Depths, the tool diameter,
// the clearance and the rates are held in cm whatever the unit, while the work size is held in the
// program's unit, so a work size has to be set after the unit is chosen.
class ConfigTwinsTest : public ConfigPanelTest {
protected:
    void SetUp() override {
        ConfigPanelTest::SetUp();
        startSettings();
    }

    // Switches the program's own unit, which also converts the work size held in it. Call it
    // before opening the panel, so that the panel is filled in that unit; clickUnit() instead
    // presses the button on the open panel and leaves the program's unit alone until APPLY.
    static void toUnit(bool metric) {
        if (metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
    }

    // Opens the panel in the program's unit, with a Quick Setting choice made.
    void openWithChoice() {
        // The status is checked after the choice is made, so a Pending seen later comes from the
        // step under test and not from the preparation. The ASSERT leaves only this helper when it
        // fails; the calling test runs on.
        open();
        chooseQuickSetting();
        ASSERT_EQ(statusOf(panel()->Label34), Current);
    }

    // The panel's unit button: the switch and its message.
    static void clickUnit(bool metric) {
        // Setting Checked runs the button's handler as a click would, but only when the state
        // really changes: pressing the unit already shown gives no message and no refill.
        TForm_ConfigPanel* p = panel();
        (metric ? p->RadioButton5 : p->RadioButton4)->Checked = true;
    }

    // One character, so that a box and its edit can be compared as one string. In such a string a
    // leading "-" means "not checked" and is no minus sign: "-3 free" is a cleared box followed by
    // an edit holding 3.
    static std::string checked(const TCheckBox* b) { return b->Checked() ? "x" : "-"; }
    static std::string checked(const TRadioButton* b) { return b->Checked() ? "x" : "-"; }
};

// ---- toggles

TEST_F(ConfigTwinsTest, EachToggleSwitchesItsEditAndMarksTheSettingsPending) {
    lathemode = false;
    TForm_ConfigPanel* p = panel();
    TForm_Mivelta& m = f();
    // The functions are stored and run later: settings after the reset and the unit switch but
    // before the panel opens, act on the open panel, shown once act has finished. The metric flag
    // is the program's unit at opening.
    struct Case {
        const char* what;
        bool metric;
        std::function<void()> settings;
        std::function<void()> act;
        std::function<std::string()> shown;
        std::string expected;
    };
    // The expected texts follow from the cm values: 0.25 / 2.54 gives 0.09843, 0.4 / 2.54 gives
    // 0.15748 and 0.3175 / 2.54 gives 0.125. The rate of -1 shown for a box just cleared is
    // converted like any other rate, so an inch panel shows -0.394. In "x- fixed" the first button
    // is on, the second off, and the edit is empty and disabled.
    const std::vector<Case> cases = {
        {"default width in cm", true, [&] { m.workdefault[0] = true; },
         [p] { p->CheckBox6->Checked = false; }, [p] { return editState(p->EditWidth); },
         "58.7 free"},
        // The default sheet rounded to one decimal, not 23.125.
        {"default width on an inch panel", false, [&] { m.workwidth = 20.0; },
         [p] { p->CheckBox6->Checked = true; }, [p] { return editState(p->EditWidth); },
         "23.1 fixed"},
        {"custom width back on an inch panel", false,
         [&] {
             // Runs when the program is already in inches, so 23.125 is taken as inches and shown
             // with one decimal as 23.1. Set before the switch, it would be converted as a cm
             // width.
             m.workdefault[0] = true;
             m.workwidth = 23.125;
         },
         [p] { p->CheckBox6->Checked = false; }, [p] { return editState(p->EditWidth); },
         "23.1 free"},
        {"default height in cm", true, [] {}, [p] { p->CheckBox7->Checked = true; },
         [p] { return editState(p->EditHeight); }, "38.4 fixed"},
        {"default height in inches", false, [] {}, [p] { p->CheckBox7->Checked = true; },
         [p] { return editState(p->EditHeight); }, "15.1 fixed"},
        {"roughing unlinked", true, [&] { m.depthofsinglecut = 0.25; },
         [p] { p->CheckBox3->Checked = false; }, [p] { return editState(p->Edit5); },
         "0.2500 free"},
        {"roughing unlinked in inches", false, [&] { m.depthofsinglecut = 0.25; },
         [p] { p->CheckBox3->Checked = false; }, [p] { return editState(p->Edit5); },
         "0.09843 free"},
        {"roughing linked again in inches", false, [&] { m.linkedtomaterial[0] = false; },
         [p] { p->CheckBox3->Checked = true; }, [p] { return editState(p->Edit5); }, "0.157 fixed"},
        {"depth unlinked", true, [&] { m.depthofcut = 1.5; },
         [p] { p->CheckBox2->Checked = false; }, [p] { return editState(p->Edit4); },
         "1.5000 free"},
        {"finishing unlinked", true, [&] { m.depthofsinglecutfinish = 0.1; },
         [p] { p->CheckBox8->Checked = false; }, [p] { return editState(p->Edit6); },
         "0.1000 free"},
        {"finish depth unlinked in inches", false, [&] { m.depthofcutfinish = 0.4; },
         [p] { p->CheckBox1->Checked = false; }, [p] { return editState(p->Edit2); },
         "0.15748 free"},
        {"second standard tool", true, [] {}, [p] { p->RadioButton9->Checked = true; },
         [p] { return checked(p->RadioButton9) + checked(p->RadioButton7) + editState(p->Edit3); },
         "x- fixed"},
        {"first standard tool from custom", true, [&] { m.drilldiameter = 0.6; },
         [p] { p->RadioButton7->Checked = true; },
         [p] { return checked(p->RadioButton7) + checked(p->RadioButton8) + editState(p->Edit3); },
         "x- fixed"},
        {"custom tool", true, [] {}, [p] { p->RadioButton8->Checked = true; },
         [p] { return editState(p->Edit3); }, "0.31750000 free"},
        // The applied diameter in the panel's unit, so that APPLY takes the same one back.
        {"custom tool after the unit button", true, [] {},
         [p] {
             // The unit button comes first, so the panel shows inches while the program is still
             // in cm. The diameter must follow the panel: 0.3175 cm appears as 0.12500000.
             p->RadioButton4->Checked = true;
             p->RadioButton8->Checked = true;
         },
         [p] { return editState(p->Edit3); }, "0.12500000 free"},
        {"rapid rate from the machine", true, [] {}, [p] { p->CheckBox13->Checked = false; },
         [p] { return editState(p->Edit8); }, "-1.000 free"},
        {"rapid rate from the machine in inches", false, [] {},
         [p] { p->CheckBox13->Checked = false; }, [p] { return editState(p->Edit8); },
         "-0.394 free"},
        {"cutting rate typed, from the machine and back", true, [&] { m.cuttingrate = 80.0; },
         [p] {
             // Checking the box empties the edit, as the next case shows, so the 80.000 seen after
             // clearing it again can only come from the applied rate and not from text left in the
             // edit.
             p->CheckBox14->Checked = true;
             p->CheckBox14->Checked = false;
         },
         [p] { return editState(p->Edit9); }, "80.000 free"},
        {"cutting rate from the machine", true, [&] { m.cuttingrate = 80.0; },
         [p] { p->CheckBox14->Checked = true; }, [p] { return editState(p->Edit9); }, " fixed"},
        {"down rate from the machine", true, [] {}, [p] { p->CheckBox15->Checked = false; },
         [p] { return editState(p->Edit10); }, "-1.000 free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lathemode = false;
        startSettings();
        // Goes to cm first whatever unit the previous case left, then to the unit of this case, so
        // that each case reaches its unit by the same path.
        toUnit(true);
        toUnit(c.metric);
        // Has to stay between the unit switch and the opening: earlier, a work size would be
        // converted by the switch; later, the panel would already be filled without it.
        c.settings();
        openWithChoice();
        c.act();
        EXPECT_EQ(c.shown(), c.expected);
        EXPECT_EQ(statusOf(p->Label34), Pending);
        EXPECT_TRUE(quickSettingCleared());
        // The next case needs a fresh opening to fill the controls from its own settings. The
        // boxes are emptied because the case that presses the unit button leaves its message
        // there.
        p->Close();
        seam().boxes.clear();
    }
}

TEST_F(ConfigTwinsTest, NothingReactsWhileThePanelIsHidden) {
    TForm_ConfigPanel* p = panel();
    // Both modes are run because lathe mode adds the copying between the pages, which must be just
    // as silent as the milling handlers while the panel is hidden.
    for (const bool lathe_on : {false, true}) {
        lathemode = lathe_on;
        open();
        // Opening and closing fills the controls and then hides them. The Quick Setting choice is
        // made only afterwards, so that a handler reacting to the changes below would clear it and
        // be noticed.
        p->Close();
        chooseQuickSetting();
        // Taken from edits that the toggles below would rewrite or that the lathe copies would
        // reach. Edit24 is left out because the test types into it; its milling twin Edit8 stands
        // for it.
        const std::string before = editState(p->EditWidth) + editState(p->Edit5) +
                                   editState(p->Edit3) + editState(p->Edit8) +
                                   editState(p->Edit23) + editState(p->Edit1);
        // Every toggle and a change handler of each kind, by code as the filling does it.
        p->CheckBox6->Checked = !p->CheckBox6->Checked();
        p->CheckBox16->Checked = !p->CheckBox16->Checked();
        p->CheckBox3->Checked = !p->CheckBox3->Checked();
        p->RadioButton9->Checked = true;
        p->RadioButton59->Checked = true;
        p->RadioButton64->Checked = true;
        p->CheckBox13->Checked = !p->CheckBox13->Checked();
        p->CheckBox18->Checked = !p->CheckBox18->Checked();
        p->Edit24->Text = "77";
        p->RadioButton60->Checked = true;
        p->Edit12->Text = "9";
        p->RadioButton34->Checked = true;
        p->RadioButton2->Checked = true;
        // On a visible panel this button would show the unit message and refill the edits, which
        // is why the list of boxes is checked as well as the texts.
        p->RadioButton4->Checked = true;
        EXPECT_EQ(editState(p->EditWidth) + editState(p->Edit5) + editState(p->Edit3) +
                      editState(p->Edit8) + editState(p->Edit23) + editState(p->Edit1),
                  before);
        EXPECT_EQ(p->Edit8->Text(), "") << "no lathe-to-milling copy";
        EXPECT_EQ(statusOf(p->Label34), Current);
        EXPECT_TRUE(quickSettingShown());
        EXPECT_TRUE(seam().boxes.empty()) << "no unit message";
    }
}

TEST_F(ConfigTwinsTest, TheQuickSettingChoicesStayWhileTheirPageIsTheActiveOne) {
    lathemode = false;
    TForm_ConfigPanel* p = panel();
    openWithChoice();
    // While TabSheet7 is the active page, changes elsewhere on the panel still mark the settings
    // pending but leave the preset buttons checked, so a preset can change other controls without
    // clearing itself.
    p->PageControl1->ActivePage = p->TabSheet7;
    p->CheckBox13->Checked = false;
    p->Edit11->Text = "24000";
    p->RadioButton34->Checked = true;
    EXPECT_EQ(statusOf(p->Label34), Pending);
    EXPECT_TRUE(quickSettingShown());
    // With another page active the same kind of change clears the choices, so it is the page
    // active at the time of the change that decides.
    p->PageControl1->ActivePage = p->TabSheet3;
    p->Edit11->Text = "18000";
    EXPECT_TRUE(quickSettingCleared());
}

// ---- lathe twins

TEST_F(ConfigTwinsTest, TheLathePageDrivesTheMillingPageThroughEveryHandler) {
    lathemode = true;
    TForm_ConfigPanel* p = panel();
    // Both start linked, so the "-" expected for the finish passes and the clearance to material
    // shows that typing into the lathe edit took the link off on the milling page.
    f().linkedtomaterial[1] = f().linkedtomaterial[3] = true;
    // After act, the strings from milling and lathe have to be equal. Usually lathe reads the twin
    // control; for Edit28 and Edit27 it is a fixed text instead, giving the state that the milling
    // box and edit must have.
    struct Case {
        const char* what;
        std::function<void()> act; // a change on the lathe page
        std::function<std::string()> milling;
        std::function<std::string()> lathe;
    };
    // These four helpers return readers, not values: the control is read when the case is checked,
    // after act has run. Reading here would give the state from before the panel was opened.
    auto edit = [](TEdit* e) { return [e] { return editState(e); }; };
    auto text = [](TEdit* e) { return [e] { return e->Text(); }; };
    auto box = [](TCheckBox* b) { return [b] { return checked(b); }; };
    auto button = [](TRadioButton* b) { return [b] { return checked(b); }; };
    // The cases share one open panel and build on one another, so their order counts: a rate's box
    // is cleared before its value is typed, and the custom tool is chosen before its diameter is
    // typed. A case put in between starts from whatever the earlier ones left.
    const std::vector<Case> cases = {
        {"default width", [p] { p->CheckBox16->Checked = true; },
         [=] { return checked(p->CheckBox6) + editState(p->EditWidth); },
         [=] { return checked(p->CheckBox16) + editState(p->Edit1); }},
        {"default height", [p] { p->CheckBox17->Checked = true; },
         [=] { return checked(p->CheckBox7) + editState(p->EditHeight); },
         [=] { return checked(p->CheckBox17) + editState(p->Edit18); }},
        {"width typed", [p] { p->Edit1->Text = "50.5"; }, text(p->EditWidth), text(p->Edit1)},
        {"height typed", [p] { p->Edit18->Text = "30"; }, text(p->EditHeight), text(p->Edit18)},
        {"roughing unlinked", [p] { p->CheckBox20->Checked = false; },
         [=] { return checked(p->CheckBox3) + editState(p->Edit5); },
         [=] { return checked(p->CheckBox20) + editState(p->Edit21); }},
        {"finishing unlinked", [p] { p->CheckBox21->Checked = false; },
         [=] { return checked(p->CheckBox8) + editState(p->Edit6); },
         [=] { return checked(p->CheckBox21) + editState(p->Edit22); }},
        {"roughing typed", [p] { p->Edit21->Text = "0.2"; }, text(p->Edit5), text(p->Edit21)},
        {"finishing typed", [p] { p->Edit22->Text = "0.05"; }, text(p->Edit6), text(p->Edit22)},
        // The lathe meanings: a typed value is no longer the material's.
        {"finish passes typed", [p] { p->Edit28->Text = "3"; },
         [=] { return checked(p->CheckBox1) + editState(p->Edit2); }, [] { return "-3 free"; }},
        {"clearance to material typed", [p] { p->Edit27->Text = "0.2"; },
         [=] { return checked(p->CheckBox2) + editState(p->Edit4); }, [] { return "-0.2 free"; }},
        {"machine home", [p] { p->RadioButton60->Checked = true; }, button(p->RadioButton6),
         button(p->RadioButton60)},
        {"own rout location", [p] { p->RadioButton61->Checked = true; }, button(p->RadioButton10),
         button(p->RadioButton61)},
        {"clearance height typed", [p] { p->Edit19->Text = "1.5"; }, text(p->Edit7),
         text(p->Edit19)},
        {"spindle typed", [p] { p->Edit20->Text = "-12000"; }, text(p->Edit11), text(p->Edit20)},
        {"origin at the surface", [p] { p->RadioButton63->Checked = true; },
         button(p->RadioButton22), button(p->RadioButton63)},
        {"origin at the clearance", [p] { p->RadioButton62->Checked = true; },
         button(p->RadioButton21), button(p->RadioButton62)},
        {"rapid from the controller off", [p] { p->CheckBox18->Checked = false; },
         [=] { return checked(p->CheckBox13) + editState(p->Edit8); },
         [=] { return checked(p->CheckBox18) + editState(p->Edit24); }},
        {"rapid typed", [p] { p->Edit24->Text = "250"; }, text(p->Edit8), text(p->Edit24)},
        {"cutting from the controller off", [p] { p->CheckBox19->Checked = false; },
         box(p->CheckBox14), box(p->CheckBox19)},
        {"cutting typed", [p] { p->Edit25->Text = "60"; }, edit(p->Edit9), edit(p->Edit25)},
        {"down from the controller off", [p] { p->CheckBox22->Checked = false; },
         box(p->CheckBox15), box(p->CheckBox22)},
        {"down typed", [p] { p->Edit26->Text = "20"; }, text(p->Edit10), text(p->Edit26)},
        {"second standard tool", [p] { p->RadioButton58->Checked = true; },
         [=] { return checked(p->RadioButton9) + editState(p->Edit3); },
         [=] { return checked(p->RadioButton58) + editState(p->Edit23); }},
        {"custom tool", [p] { p->RadioButton59->Checked = true; },
         [=] { return checked(p->RadioButton8) + editState(p->Edit3); },
         [=] { return checked(p->RadioButton59) + editState(p->Edit23); }},
        {"custom tool typed", [p] { p->Edit23->Text = "0.6"; }, text(p->Edit3), text(p->Edit23)},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case clears the choice, so it is made again before the next one; otherwise the
        // check for a cleared choice would pass without the handler doing anything.
        chooseQuickSetting();
        c.act();
        // The handlers re-enter one another through the copies; each cascade has ended here.
        EXPECT_EQ(c.milling(), c.lathe());
        EXPECT_EQ(statusOf(p->Label34), Pending);
        EXPECT_TRUE(quickSettingCleared());
        // Puts the status text back to current without applying anything. The typed values stay
        // for the following cases, and the next Pending is again the work of that case alone.
        p->applysettingtext(true);
    }
    EXPECT_EQ(p->Edit8->Text(), "250") << "typing into Edit24 leaves the same text in Edit8";
    EXPECT_TRUE(seam().boxes.empty());
}

// Giving a rate back from the controller on the lathe page shows the applied rate on both pages,
// so APPLY takes it (the milling edit's change handler used to copy the twin's empty text back).
TEST_F(ConfigTwinsTest, ALatheRateTakenBackFromTheControllerShowsTheAppliedRateOnBothPages) {
    lathemode = true;
    toUnit(true);
    TForm_ConfigPanel* p = panel();
    // Three different rates, so that an edit filled from the wrong setting would show the wrong
    // number. With the program in cm they appear unconverted, with three decimals.
    f().rapidrate = 100.0;
    f().cuttingrate = 50.0;
    f().downcutrate = 20.0;
    open();
    const struct {
        TCheckBox* lathebox;
        TEdit* milling;
        TEdit* lathe;
        const char* shown;
    } cases[] = {
        {p->CheckBox18, p->Edit8, p->Edit24, "100.000 free"},
        {p->CheckBox19, p->Edit9, p->Edit25, "50.000 free"},
        {p->CheckBox22, p->Edit10, p->Edit26, "20.000 free"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        c.lathebox->Checked = true;
        // Makes sure the edit was really emptied. Without this, the value expected below could
        // simply be the text that was there from the opening.
        ASSERT_EQ(editState(c.lathe), " fixed");
        c.lathebox->Checked = false;
        EXPECT_EQ(editState(c.lathe), c.shown);
        EXPECT_EQ(editState(c.milling), c.shown);
    }
    // A controller preset that leaves the rates to the program does the same for all three.
    for (const auto& c : cases) {
        // All three rates go back to the controller first, so the preset finds empty edits and has
        // to bring back each value on both pages.
        c.lathebox->Checked = true;
    }
    p->PageControl1->ActivePage = p->TabSheet7;
    p->RadioButton12->Checked = true;
    for (const auto& c : cases) {
        EXPECT_EQ(editState(c.lathe), c.shown);
        EXPECT_EQ(editState(c.milling), c.shown);
    }
    // APPLY reads the edits again, so an empty one would lose its rate or raise a warning. The
    // exact comparisons below hold because these whole numbers survive the three decimals shown.
    p->Button2->Click();
    // The streamed text is evaluated only when the check fails, and then the list is not empty, so
    // front() has an element to return.
    EXPECT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
    EXPECT_EQ(f().rapidrate, 100.0);
    EXPECT_EQ(f().cuttingrate, 50.0);
    EXPECT_EQ(f().downcutrate, 20.0);
}

TEST_F(ConfigTwinsTest, WithoutLatheModeNothingIsCopiedBetweenThePages) {
    lathemode = false;
    TForm_ConfigPanel* p = panel();
    open();
    // The milling controls are recorded before the lathe page is touched, each being the twin of a
    // lathe control changed below or tied to one, so that a single copied value would alter the
    // string.
    const std::string milling = checked(p->CheckBox6) + editState(p->EditWidth) +
                                editState(p->Edit8) + checked(p->RadioButton10) +
                                editState(p->Edit2) + editState(p->Edit3);
    const std::string lathe = checked(p->CheckBox16) + editState(p->Edit1) + editState(p->Edit24) +
                              checked(p->RadioButton61) + editState(p->Edit28) +
                              editState(p->Edit23);
    p->CheckBox16->Checked = !p->CheckBox16->Checked();
    p->Edit24->Text = "250";
    p->RadioButton60->Checked = true;
    p->Edit28->Text = "3";
    p->Edit23->Text = "0.6";
    // Called directly as well, to show that the copy itself depends on lathe mode and not only the
    // handlers that lead to it.
    p->assigncnclathetomillfunc();
    EXPECT_EQ(checked(p->CheckBox6) + editState(p->EditWidth) + editState(p->Edit8) +
                  checked(p->RadioButton10) + editState(p->Edit2) + editState(p->Edit3),
              milling);
    EXPECT_EQ(statusOf(p->Label34), Pending) << "the lathe controls still mark pending";
    // And nothing the other way.
    p->CheckBox13->Checked = false;
    // The opposite direction: neither the change handlers nor the direct call may write to the
    // lathe page. Edit1 therefore stays empty, and Edit24 keeps the 250 typed earlier.
    p->EditWidth->Text = "40";
    p->setcncmilltolathemillfunc();
    EXPECT_EQ(p->Edit1->Text(), "");
    EXPECT_EQ(editState(p->Edit24), "250 free");
    EXPECT_NE(lathe, "");
}

TEST_F(ConfigTwinsTest, TheToolRuleMapsSmallCustomDiametersToTheStraightTool) {
    lathemode = true;
    TForm_ConfigPanel* p = panel();
    // cm is what the settings hold and typed is the same diameter in the panel's unit, which is
    // what inputdiameter must contain after opening: 0.6 on a cm panel, 0.0197 on an inch panel.
    struct Case {
        bool metric;
        double cm; // the applied diameter
        double typed;
        std::string lathe; // the lathe tool group after opening
    };
    // The limit itself still counts as the straight tool: 0.05 does and 0.0501 does not; in inches
    // 0.01968504 does and 0.0197 does not. As 0.01968504 * 2.54 is 0.0500000016, a hair over 0.05
    // cm, the inch panel must not be judged by a bare comparison with 0.05 in cm.
    const Case cases[] = {
        {true, 0.05, 0.05, "straight  fixed"},
        {true, 0.0501, 0.0501, "custom 0.05010000 free"},
        {false, 0.01968504 * 2.54, 0.01968504, "straight  fixed"},
        {false, 0.0197 * 2.54, 0.0197, "custom 0.01970000 free"},
        {true, 0.6, 0.6, "custom 0.60000000 free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cm);
        toUnit(c.metric);
        f().drilldiameter = c.cm;
        // Cleared so that the value checked below must have been written by this opening and not
        // left by the previous case.
        f().inputdiameter = 0.0;
        open();
        // Names the lathe button that is on; "? " stands for neither and matches no expected text.
        // The two spaces in "straight  fixed" come from the name's own space, then an empty edit,
        // then " fixed".
        const std::string group = std::string(p->RadioButton64->Checked()   ? "straight "
                                              : p->RadioButton59->Checked() ? "custom "
                                                                            : "? ") +
                                  editState(p->Edit23);
        EXPECT_EQ(group, c.lathe);
        // The milling page shows a custom tool in every case, as only the lathe group has a button
        // for the straight tool.
        EXPECT_TRUE(p->RadioButton8->Checked());
        EXPECT_NEAR(f().inputdiameter, c.typed, 1e-9) << "kept as typed, in the panel's unit";
        // Running the tool rule during opening switches buttons and edits, yet it must not mark
        // the settings pending.
        EXPECT_EQ(statusOf(p->Label34), Current);
        p->Close();
    }
}

TEST_F(ConfigTwinsTest, StraightToolMakesTheMillingToolACustomOfHalfAMillimetre) {
    lathemode = true;
    TForm_ConfigPanel* p = panel();
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "cm" : "in");
        toUnit(metric);
        f().drilldiameter = 0.3175;
        openWithChoice();
        // 0.3175 cm opens as the first standard tool, so the change to the straight tool below is
        // a real one and its handler runs.
        ASSERT_TRUE(p->RadioButton57->Checked());
        p->RadioButton64->Checked = true;
        EXPECT_TRUE(p->RadioButton8->Checked());
        EXPECT_FALSE(p->RadioButton57->Checked());
        // The diameter is put in as a ready text for each unit, so it reads 0.05 and not
        // 0.05000000 as an applied custom diameter would. The lathe edit stays empty and disabled,
        // since the straight tool takes no typed diameter.
        EXPECT_EQ(editState(p->Edit3), metric ? "0.05 free" : "0.01968504 free");
        EXPECT_EQ(editState(p->Edit23), " fixed");
        EXPECT_EQ(statusOf(p->Label34), Pending);
        EXPECT_TRUE(quickSettingCleared());
        // The tool rule, run by a rate box, keeps the straight tool.
        p->CheckBox18->Checked = false;
        EXPECT_TRUE(p->RadioButton64->Checked());
        EXPECT_EQ(p->Edit3->Text(), metric ? "0.05" : "0.01968504");
        p->Close();
    }
}

// A custom tool below the straight tool's size, typed on the lathe page, is shown as the straight
// tool after APPLY, but the panel keeps showing the diameter applied: the status says current,
// and a later APPLY of another value leaves the tool as it is.
TEST_F(ConfigTwinsTest, ASmallCustomToolTypedOnTheLathePageKeepsItsDiameterThroughLaterApplies) {
    lathemode = true;
    TForm_ConfigPanel* p = panel();
    const struct {
        bool metric;
        const char* typed;
        double cm;
    } cases[] = {{true, "0.03", 0.03}, {false, "0.01", 0.0254}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        toUnit(c.metric);
        // Back to a standard tool each time: the previous pass applied a small diameter, and the
        // panel would otherwise open on the straight tool.
        f().drilldiameter = 0.3175;
        open();
        // Choosing the custom tool comes before typing, as it frees the edit. The diameter then
        // reaches Edit3 through the copy to the milling page, and 0.01 in is applied as 0.0254 cm.
        p->RadioButton59->Checked = true;
        p->Edit23->Text = c.typed;
        p->Button2->Click();
        ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
        EXPECT_DOUBLE_EQ(f().drilldiameter, c.cm);
        EXPECT_TRUE(p->RadioButton64->Checked());
        EXPECT_TRUE(p->RadioButton8->Checked());
        EXPECT_EQ(p->Edit3->Text(), c.typed) << "the panel shows what is applied";
        EXPECT_EQ(statusOf(p->Label34), Current);

        // Changes only the spindle speed. The second APPLY still reads the diameter from Edit3, so
        // that edit must hold the typed 0.03 and not the 0.05 that choosing the straight tool by
        // hand puts there.
        p->Edit20->Text = "1000";
        p->Button2->Click();
        EXPECT_EQ(f().spindlerpm, 1000);
        EXPECT_DOUBLE_EQ(f().drilldiameter, c.cm) << "not the straight tool's 0.05 cm";
        p->Close();
    }
}

TEST_F(ConfigTwinsTest, ARefusedCustomToolTypedOnTheLathePageStaysThereInRed) {
    lathemode = true;
    TForm_ConfigPanel* p = panel();
    // The numbers all lie below the straight tool's size (0.0002 in is 0.000508 cm), so the tool
    // rule alone would turn them into the straight tool. Being refused has to take precedence.
    const struct {
        bool metric;
        const char* typed;
    } cases[] = {{true, "-1"}, {true, "0.001"}, {false, "0.0002"}, {true, "abc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        toUnit(c.metric);
        f().drilldiameter = 0.3175;
        open();
        p->RadioButton59->Checked = true;
        p->Edit23->Text = c.typed;
        // Empties the list left by the previous case, so that the count below covers this APPLY
        // only. The answer is queued before the click because the box opens during it.
        seam().boxes.clear();
        seam().QueueBox(IDOK); // the general warning: the refused entries are shown in red
        p->Button2->Click();
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(f().drilldiameter, 0.3175);
        // Not shown as the straight tool, which was neither typed nor applied.
        EXPECT_TRUE(p->RadioButton59->Checked());
        EXPECT_FALSE(p->RadioButton64->Checked());
        EXPECT_EQ(p->Edit23->Text(), c.typed);
        EXPECT_EQ(p->Edit23->Color(), clRed);
        EXPECT_TRUE(p->Edit23->Enabled());
        EXPECT_EQ(statusOf(p->Label34), Pending);

        // Choosing the straight tool then still gives it.
        p->RadioButton64->Checked = true;
        p->Button2->Click();
        // Still the one box from the refused APPLY, since the list has not been cleared in
        // between: the second APPLY showed none.
        ASSERT_TRUE(seam().boxes.size() == 1u) << seam().boxes.back().text;
        // A tolerance is needed for the inch panel, where 0.01968504 in gives 0.0500000016 cm,
        // about 1.6e-9 over.
        EXPECT_NEAR(f().drilldiameter, 0.05, 1e-8);
        EXPECT_TRUE(p->RadioButton64->Checked());
        EXPECT_EQ(statusOf(p->Label34), Current);
        p->Close();
    }
}

TEST_F(ConfigTwinsTest, CustomToolTextThatIsNoNumberLeavesTheLatheToolGroupAsItIs) {
    lathemode = true;
    TForm_ConfigPanel* p = panel();
    f().drilldiameter = 0.6;
    // Zero before opening, so the 0.6 expected further down shows that the opening stored it and
    // that the text "abc" did not replace it.
    f().inputdiameter = 0.0;
    open();
    ASSERT_TRUE(p->RadioButton59->Checked());
    // The copy to the milling page passes the text on as it is, number or not; whether it is valid
    // is decided at APPLY.
    p->Edit23->Text = "abc";
    EXPECT_EQ(p->Edit3->Text(), "abc");
    // A toggle that runs the tool rule: no conversion box, and the lathe group unchanged.
    p->CheckBox18->Checked = false;
    EXPECT_TRUE(p->RadioButton59->Checked());
    EXPECT_FALSE(p->RadioButton64->Checked());
    EXPECT_EQ(editState(p->Edit23), "abc free");
    EXPECT_EQ(f().inputdiameter, 0.6) << "from the opening, not from the text";
    // Texts that a number parser may stumble over in different ways: empty, blank, a decimal
    // comma, the words for non-finite values, and 1e999, which is beyond the range of a double.
    // None may move the lathe group or raise a box.
    for (const std::string& text : {"", " ", "1,5", "nan", "inf", "1e999"}) {
        p->Edit23->Text = text;
        p->setcncmilltolathemillfunc();
        EXPECT_TRUE(p->RadioButton59->Checked()) << text;
    }
    EXPECT_TRUE(seam().boxes.empty());
}

// ---- unit and language buttons

TEST_F(ConfigTwinsTest, TheUnitButtonsShowTheAppliedSettingsAgainInTheOtherUnit) {
    for (const bool lathe_on : {false, true}) {
        SCOPED_TRACE(lathe_on ? "lathe" : "mill");
        lathemode = lathe_on;
        TForm_ConfigPanel* p = panel();
        // Unlinked, so that Edit4 is free and shows the applied depth: 0.5 cm, or 0.5 / 2.54 =
        // 0.19685 in.
        f().linkedtomaterial[1] = false;
        f().depthofcut = 0.5;
        f().drilldiameter = 0.3175;
        // Kept from before the opening, because in milling mode the unit button must leave the
        // lathe page's labels as they were.
        const std::string lathecaption = p->Label1->Caption();
        openWithChoice();
        p->PageControl1->ActivePage = p->TabSheet1;
        // A depth typed but not applied.
        p->Edit4->Text = "0.9";
        // Typing the depth marked the settings pending; the status is set back to current so that
        // the Pending checked below is the unit button's own.
        p->applysettingtext(true);
        seam().boxes.clear();

        clickUnit(false);
        EXPECT_EQ(editState(p->EditWidth), "23.1 free");
        // Refilled from the applied 0.5 cm. Converting the typed 0.9 instead would show 0.35433.
        EXPECT_EQ(editState(p->Edit4), "0.19685 free") << "the typed depth is replaced";
        EXPECT_EQ(p->Edit7->Text(), "0.00000");
        EXPECT_EQ(p->Label2->Caption(), "Width   (in):");
        EXPECT_EQ(p->RadioButton7->Caption(), "0.125" + Inch);
        EXPECT_EQ(p->Label54->Caption(), "0.004" + Inch + " to 0.4" + Inch + ":");
        EXPECT_EQ(p->Label1->Caption(), lathe_on ? "Width   (in):" : lathecaption);
        if (lathe_on) {
            EXPECT_EQ(editState(p->Edit1), "23.1 free");
            EXPECT_EQ(p->Edit27->Text(), "0.19685");
            EXPECT_EQ(p->Label70->Caption(), "Rate   (in/min):");
        }
        EXPECT_EQ(statusOf(p->Label34), Pending);
        EXPECT_TRUE(quickSettingCleared());
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, ImperialMessage);
        // The flag has to be down again once the switch is over: as long as it is up, the value
        // edits neither copy to their twins nor mark anything pending.
        EXPECT_FALSE(p->unitswitching);
        EXPECT_TRUE(unitconv.metric) << "the program's unit changes at APPLY";

        clickUnit(true);
        EXPECT_EQ(editState(p->EditWidth), "58.7 free");
        EXPECT_EQ(editState(p->Edit4), "0.5000 free");
        EXPECT_EQ(p->Label2->Caption(), "Width   (cm):");
        EXPECT_EQ(p->RadioButton9->Caption(), "0.4763cm");
        ASSERT_EQ(seam().boxes.size(), 2u);
        EXPECT_EQ(seam().boxes[1].text, MetricMessage);

        // The button already checked does nothing.
        p->RadioButton5->Checked = true;
        EXPECT_EQ(seam().boxes.size(), 2u);
        p->Close();
        // The counts of one and two boxes above start from an empty list, also in the second mode.
        seam().boxes.clear();
    }
}

TEST_F(ConfigTwinsTest, ALanguageButtonOnlyMarksTheLanguagePending) {
    lathemode = true;
    TForm_ConfigPanel* p = panel();
    openWithChoice();
    // A wrong caption put in on purpose: its return to the English text shows that the language
    // button does rewrite the captions, and does so in English although another language was
    // chosen.
    p->TabSheet4->Caption = "changed";
    p->RadioButton2->Checked = true;
    EXPECT_EQ(statusOf(p->Label34), Pending);
    EXPECT_TRUE(quickSettingCleared());
    EXPECT_EQ(p->TabSheet4->Caption(), "G-Code Options") << "the panel's texts stay English";
    EXPECT_EQ(p->TabSheet9->Caption(), "Rapid, Cutting, & Down Move Rate");
    EXPECT_EQ(p->Label2->Caption(), "Width   (cm):");
    // The program's language and its menu marks stay on English, since the button only records a
    // wish that APPLY would carry out.
    EXPECT_EQ(f().languageindex, 0);
    EXPECT_TRUE(f().English1->Checked());
    EXPECT_FALSE(f().French1->Checked());

    // French checked, the unit button relabels the tool buttons as in English.
    clickUnit(false);
    EXPECT_EQ(p->RadioButton7->Caption(), "0.125" + Inch);
    EXPECT_EQ(p->RadioButton9->Caption(), "0.1875" + Inch);
    EXPECT_EQ(p->RadioButton8->Caption(), "Custom   (in):");
    EXPECT_EQ(f().languageindex, 0);
}

TEST_F(ConfigTwinsTest, WhileAUnitButtonRewritesTheValuesOnlyTheValueEditHandlersAreSilent) {
    lathemode = true;
    TForm_ConfigPanel* p = panel();
    open();
    // Set by hand to hold the panel in the middle of a unit switch, a state that otherwise lasts
    // only while the button's handler runs.
    p->unitswitching = true;
    // V+U: neither a copy nor a status change.
    p->Edit24->Text = "250";
    p->Edit1->Text = "12";
    p->Edit23->Text = "0.7";
    EXPECT_EQ(p->Edit8->Text(), "");
    // Still the width from the opening; the 12 typed on the lathe page was not copied.
    EXPECT_EQ(p->EditWidth->Text(), "58.7");
    EXPECT_EQ(p->Edit3->Text(), "");
    EXPECT_EQ(statusOf(p->Label34), Current);
    // V: the handler still runs.
    p->Edit20->Text = "1200";
    EXPECT_EQ(statusOf(p->Label34), Pending);
    p->unitswitching = false;
}

// A unit button after a rate or default box changed on the lathe page: the lathe page still shows
// the old unit while the milling page is refilled, and nothing may be copied back from it.
TEST_F(ConfigTwinsTest, AUnitSwitchAfterALathePageToggleKeepsEveryValueInTheNewUnit) {
    lathemode = true;
    TForm_ConfigPanel* p = panel();
    toUnit(false);
    // Chosen to be easy to tell apart in the two units: 2.54 cm is 1 in, and the rate of 25.4 is
    // 10 in inches.
    f().clearance = 2.54;
    f().cuttingrate = 25.4;
    open();
    ASSERT_EQ(p->Edit7->Text(), "1.00000");
    // These three changes leave the lathe page with boxes and inch texts that differ from the
    // applied settings, which is what a copy in the wrong direction would carry over to the
    // milling page.
    p->CheckBox18->Checked = false; // rapid from the controller off: shows -0.394
    p->CheckBox19->Checked = true;  // cutting from the controller on
    p->CheckBox16->Checked = true;  // default width
    clickUnit(true);
    // Had the lathe edit's old "1.00000" been copied back during the refill, one inch would now
    // stand here as one centimetre.
    EXPECT_EQ(p->Edit7->Text(), "2.5400");
    EXPECT_EQ(p->Edit19->Text(), "2.5400");
    // Every box back at the applied setting, each edit with it.
    EXPECT_EQ(checked(p->CheckBox13) + editState(p->Edit8), "x fixed");
    EXPECT_EQ(checked(p->CheckBox18) + editState(p->Edit24), "x fixed");
    // A cleared box and then 25.400: the dash belongs to the box. Clearing or checking without
    // APPLY does not outlast the unit switch, so the rate is the applied one again.
    EXPECT_EQ(checked(p->CheckBox14) + editState(p->Edit9), "-25.400 free");
    EXPECT_EQ(checked(p->CheckBox19) + editState(p->Edit25), "-25.400 free");
    EXPECT_EQ(checked(p->CheckBox6) + editState(p->EditWidth), "-58.7 free");
    EXPECT_EQ(checked(p->CheckBox16) + editState(p->Edit1), "-58.7 free");
}

} // namespace
