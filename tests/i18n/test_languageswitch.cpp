// The switch to English: the shown tip found again in the table it was taken from, the table
// refilled, every caption and control text rewritten by unit, lathe, snap and tangent state, the
// custom Machine captions following the chosen item, the chosen print style kept, and the three
// callers (start-up, the Language menu, the configuration panel's APPLY).
#include "i18n/english.h"
#include "i18n/languageswitch.h"

#include "model/staticinit.h"
#include "render/miveltaattribute.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/i18n/columntexts.h"
#include "vcl/menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mainwindowtest::MainWindowTest;
using mainwindowtest::writeFile;

const std::string Inch = "\"";
// Serves both as a text to look up and as the expected result for a tip that matches no slot, such
// as a composed line length.
const std::string IdleTip = "TIP : 'select a MENU Command'";

// ---- the tip search on its own

TEST(LanguageTipSearch, FindsTheHighestMatchingSlotOrTheIdleTip) {
    const auto table = i18ntest::filledTable(EnglishTextTable);
    // The highest empty slot the search reaches.
    int lastEmpty = -1;
    // The bound is inclusive and a later hit overwrites an earlier one, so lastEmpty ends as the
    // highest empty slot. The search must return that slot for an empty text, because an empty tip
    // is matched like other texts held by several slots.
    for (int i = 0; i <= TipSearchLastSlot; ++i) {
        if (table[i].empty()) {
            lastEmpty = i;
        }
    }
    // With no empty slot in range, the expected result of the empty case would stay -1, which is
    // no slot at all, so the test stops here.
    ASSERT_GE(lastEmpty, 0);
    ASSERT_FALSE(table[561].empty());
    int elsewhere = 0;
    for (int i = 0; i <= TipSearchLastSlot; ++i) {
        // Each comparison adds 0 or 1. A sum of 0 shows that no searched slot repeats this text,
        // and also that slot 561 lies past TipSearchLastSlot, since otherwise it would have
        // counted itself.
        elsewhere += table[i] == table[561];
    }
    ASSERT_EQ(elsewhere, 0) << "slot 561's text must be its own for this case";

    struct Case {
        const char* name;
        std::string shown;
        int slot;
    };
    // Where several slots hold the text the highest one wins, so the idle tip gives 163. The match
    // is exact: one added blank or a change of case is a miss, and a miss gives IdleTipSlot. The
    // text of slot 561 misses too, although the table holds it, because the search ends before
    // that slot.
    const std::vector<Case> cases = {
        {"idle tip, held by seven slots", IdleTip, 163},
        {"copy tip, held by six slots", "TIP : 'click on OBJECT to COPY'", 169},
        {"a text no slot holds", "TIP : 'something put together'", IdleTipSlot},
        {"a text only slot 561 holds", table[561], IdleTipSlot},
        {"the copy tip with a trailing blank", "TIP : 'click on OBJECT to COPY' ", IdleTipSlot},
        {"the copy tip in other case", "tip : 'click on object to copy'", IdleTipSlot},
        {"empty", "", lastEmpty},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindShownTip(c.shown, table.data()), c.slot) << c.name;
    }
}

// ---- the switch on the main window with every window built

using LanguageSwitchTest = i18ntest::LanguageWindowTest;

TEST_F(LanguageSwitchTest, TheShownTipComesBackFromItsSlotAndASecondSwitchKeepsIt) {
    struct Case {
        const char* name;
        std::string shown;
        std::string after;
    };
    // The composed text is in no slot, so the switch replaces it with the idle tip. The empty text
    // does match, namely an empty slot, so the tip line stays blank instead of turning into the
    // idle tip.
    const std::vector<Case> cases = {
        {"idle", IdleTip, IdleTip},
        {"copy", "TIP : 'click on OBJECT to COPY'", "TIP : 'click on OBJECT to COPY'"},
        {"composed", "Line length = 3.5cm", IdleTip},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        f().StaticText4->Caption = c.shown;
        f().englishfunc(&f());
        EXPECT_EQ(f().StaticText4->Caption(), c.after) << c.name;
        // The second switch starts from the caption the first one wrote and from a table that is
        // already English. It must find that caption again, so repeating the switch changes
        // nothing.
        f().englishfunc(&f());
        EXPECT_EQ(f().StaticText4->Caption(), c.after) << c.name << ", second switch";
    }
}

TEST_F(LanguageSwitchTest, EverySlotIsEnglishAgainFromAnyOtherText) {
    const auto english = i18ntest::filledTable(EnglishTextTable);
    // Another language's texts in every slot that holds one; the unused slots stay empty.
    int lastUsed = -1;
    for (int i = 0; i < UiTextSlots; ++i) {
        if (!english[i].empty()) {
            // The table is written directly, with one and the same text in each used slot. A slot
            // that the switch failed to refill would still read "autre" in the comparison below.
            miveltaattribute.UiTextTable[i] = "autre";
            // Slots past the searched range are overwritten as well but must not move lastUsed,
            // because a tip can't be found there.
            lastUsed = i <= TipSearchLastSlot ? i : lastUsed;
        }
    }
    // This caption exists only in the old table, so the switch has to look up the slot before it
    // refills the table. In the opposite order "autre" would match nothing and the idle tip would
    // appear.
    f().StaticText4->Caption = "autre";
    f().englishfunc(&f());
    for (int i = 0; i < UiTextSlots; ++i) {
        EXPECT_EQ(miveltaattribute.UiTextTable[i], english[i]) << "slot " << i;
    }
    // "autre" stood in every used slot, so the highest one the search reaches was found.
    EXPECT_EQ(f().StaticText4->Caption(), english[lastUsed]);
    EXPECT_EQ(f().languageindex, 0);
    EXPECT_TRUE(f().English1->Checked());
    EXPECT_FALSE(f().French1->Checked());
    EXPECT_FALSE(f().Spanish1->Checked());
}

// Every caption the switch writes that is the same in every state.
using i18ntest::FixedCaption;

const std::vector<FixedCaption>& fixedCaptions() {
    // Built once, on the first call. The expected text of Material is read from slot 326 at that
    // moment, so the first call has to come after a switch has filled the table, as it does in the
    // state test. The French name is split into two literals because a hex escape takes in each
    // hex digit that follows, and the "a" of "ais" is one.
    static const std::vector<FixedCaption> captions = {
        {MENU(File1), "&File"},
        {MENU(Open1), "&Open"},
        {MENU(Import1), "&Import .DXF"},
        {MENU(Save1), "Save &As"},
        {MENU(PrintSetup1), "Print &Setup"},
        {MENU(Options1), "&Option"},
        {MENU(Grid1), "Grid"},
        {MENU(GrigSmaller), "Grid Decrease"},
        {MENU(Nearest1), "&Nearest*"},
        {MENU(Intersection1), "Intersection*"},
        {MENU(Tangent2pts1), "2 Points +&Tangent"},
        {MENU(Arc1), "&Circle,Arc"},
        {MENU(Spine1), "P&arabola"},
        {MENU(Copy1), "&Copy -> Paste (duplicate=ON) | Move (duplicate=OFF)"},
        {MENU(Redo1), "R&edo : F9 [Rotation, Copy->Paste | Move, Protrusion]"},
        {MENU(AutomaticContourOffseting1), "Automatic Contour &Offseting"},
        {MENU(x151), "&x 2.0"},
        {MENU(Unzoom1), "Zoom &Out"},
        {MENU(Segment2), "&Object(s)"},
        {MENU(InfoF11), "&Info         : F1"},
        {MENU(Tip1), "&Tip          : F5"},
        {MENU(PropertiesF71), "&Options  : F7"},
        {MENU(ThreadHole1), "Thread &Hole"},
        {MENU(Tap11), "Tap #1"},
        {MENU(Tap101), "Tap #10"},
        {MENU(Tap181), "Tap #18"},
        {MENU(Rout1), "&Rout Automatically"},
        {MENU(Export1), "&Export '.rs' and G-Code '.nc' for CNC Milling"},
        {MENU(ExportDXF1), "Export .DXF"},
        {MENU(French1), "&Fran\xC3\xA7" "ais"},
        {MENU(Spanish1), "&Espa\xC3\xB1ol"},
        {MENU(About1), "&About Mivelta"},
        {MENU(StaticText5), "F1:INFO  F3:SNAP  F5:TIP  F7:OPTIONS  F9:REDO  ESC:CANCEL"},
        {MENU(Label2), "INPUT"},
        {MENU(Nearest), "Nearest*"},
        {MENU(Intersection), "Intersection*"},
        {MENU(DUPLICATE), "DUPLICATE"},
        {WINDOW(Form_LineParameters), "Line Parameters"},
        {CTRL(Form_LineParameters, RadioButton2), "1st Point + Angle, Length"},
        {CTRL(Form_PointParameters, Lbl_Point1), "Point"},
        {CTRL(Form_CircleParameters, RadBut_CenterPointRadius), "Center Point + Radius"},
        {CTRL(Form_CircleParameters, Lbl_Begin), "Begin"},
        {CTRL(Form_CircleParameters, Lbl_End), "End"},
        {CTRL(Form_ParabolicParameters, CheckBox1HoriPara), "Horizontal Parabola"},
        {WINDOW(Form_InputParameter), "Input Parameters"},
        {CTRL(Form_InputParameter, Lbl_Point1), "Parameters"},
        {CTRL(Form_ManualPageSetup, Label3), "Select Paper Size"},
        {CTRL(Form_ManualPageSetup, RadioButton1), "Select A Size"},
        {WINDOW(Form_ManualPageSetup), "Page Setup"},
        {CTRL(Form_DesignSelect, Material), miveltaattribute.UiTextTable[326]},
        {CTRL(Form_ColourSelect, DarkBlue), "Dark Blue"},
        {CTRL(Form_ColourSelect, Button9), "White"},
    };
    return captions;
}

TEST_F(LanguageSwitchTest, EveryCaptionByUnitLatheSnapAndTangentState) {
    // States 0 to 15: the custom items stay unchosen.
    for (int state = 0; state < 16; ++state) {
        // Four flags give the 16 combinations. The binding below has to name all five members, so
        // custom appears in it although the captions expected here are those of unchosen items.
        const SwitchState s = enterState(state);
        SCOPED_TRACE(s.name());
        const auto [metric, lathe, snap, tangent, custom] = s;
        // A caption with a grid size is put in first, so that the plain "Grid" expected by the
        // fixed list can only come from the switch.
        f().Grid1->Caption = "Grid = 0.5cm";
        f().englishfunc(&f());

        for (const FixedCaption& c : fixedCaptions()) {
            EXPECT_EQ(c.read(), c.text) << c.name;
        }
        // The English text is padded with 34 blanks, and the box keeps a fixed width of 216
        // whether snap is on or off.
        EXPECT_EQ(f().StaticText3->Caption(),
                  (snap ? "Snap (F3) : ON" : "Snap (F3) : OFF") + std::string(34, ' '));
        EXPECT_EQ(f().StaticText3->Width(), 216);
        EXPECT_EQ(f().Label5->Caption(), tangent ? "2PTS+TANGENT" : "3 POINTS");
        // The switch writes this caption only in the lathe state. Otherwise the item must keep the
        // text it already held.
        EXPECT_EQ(f().Export2->Caption(),
                  lathe ? "E&xport '.rs' and G-Code '.nc' for CNC Lathe" : "as before");

        const std::string unit = metric ? "(cm)" : "(in)";
        EXPECT_EQ(Form_LineParameters->Label4->Caption(), "Length" + unit);
        EXPECT_EQ(Form_CircleParameters->Lbl_Radius->Caption(), "Radius" + unit);

        // Both lists name the same five items, and the sizes agree after conversion: 15.750 in x
        // 2.54 is 40.0 cm, 9.500 in is 24.1 cm, and 3/16 in is 0.4763 cm. Go by the captions for
        // the sizes, as item names such as Work12x16 don't give them.
        const std::vector<std::pair<TMenuItem*, std::string>> machine =
            metric ? std::vector<std::pair<TMenuItem*, std::string>>{
                         {f().Work12x16, "Work : 40.0cmx24.1cm"},
                         {f().Work24x32, "Work : 60.6cmx40.3cm"},
                         {f().BiteDremel181, "Drill Diameter : 0.3175cm"},
                         {f().DrillDiameter04763cm1, "Drill Diameter : 0.4763cm"},
                         {f().DepthofCut500cm1, "&Depth of Cut : 0.40cm"},
                     }
                   : std::vector<std::pair<TMenuItem*, std::string>>{
                         {f().Work12x16, "Work : 15.750" + Inch + "x9.500" + Inch},
                         {f().Work24x32, "Work : 23.875" + Inch + "x15.875" + Inch},
                         {f().BiteDremel181, "Drill Diameter : 1/8" + Inch},
                         {f().DrillDiameter04763cm1, "Drill Diameter : 3/16" + Inch},
                         {f().DepthofCut500cm1, "&Depth of Cut : 0.157" + Inch},
                     };
        for (const auto& [item, caption] : machine) {
            EXPECT_EQ(item->Caption(), caption) << item->Name;
        }
        // With the custom items unchosen these three captions carry no number, so they read the
        // same in both units. The blank at the end of the depth caption is part of the expected
        // text.
        EXPECT_EQ(f().WorkCustom2->Caption(), "Work : Custom");
        EXPECT_EQ(f().DrillCustom1->Caption(), "Drill Diameter : Custom");
        EXPECT_EQ(f().DepthofCut1->Caption(), "Depth of &Cut : Custom ");
    }
}

TEST_F(LanguageSwitchTest, CustomCaptionsFollowTheChosenItemNotTheEntryFields) {
    struct Case {
        const char* name;
        bool metric;
        bool chosen;
        std::string work, drill, depth;
    };
    const std::vector<Case> cases = {
        {"metric, custom chosen", true, true, "Custom : 50.0cmx30.0cm",
         "Drill Diameter : Custom 0.5cm", "Depth of Cut : Custom 1.27cm"},
        {"imperial, custom chosen", false, true, "Custom : 19.685" + Inch + "x11.811" + Inch,
         "Drill Diameter : Custom 0.197" + Inch, "Depth of Cut : Custom 0.500" + Inch},
        {"metric, standard chosen again", true, false, "Work : Custom", "Drill Diameter : Custom",
         "Depth of &Cut : Custom "},
        {"imperial, standard chosen again", false, false, "Work : Custom",
         "Drill Diameter : Custom", "Depth of &Cut : Custom "},
    };
    // The cases share one window and their order counts: the two custom cases come first, so the
    // standard ones also show that a caption with custom numbers is turned back into the plain
    // one.
    for (const Case& c : cases) {
        setUnit(c.metric);
        // The work size is held in the unit in force, 50.0 cm or 19.685 in. The drill diameter and
        // the depth of cut below are in centimetres in both units, and the caption converts them:
        // 0.5 / 2.54 gives 0.197 and 1.27 / 2.54 gives 0.500.
        f().workwidth = c.metric ? 50.0 : 19.68503937;
        f().workheight = c.metric ? 30.0 : 11.81102362;
        f().drilldiameter = 0.5;
        f().depthofcut = 1.27;
        // Entry fields still holding what was typed, refused or not.
        f().inputvalue2 = 40.0;
        // The typed size is 40.0 by 24.1 while the chosen one is 50.0 by 30.0, so a caption built
        // from the entry fields would show the wrong pair of numbers.
        f().inputvalue3 = 24.1;
        f().inputdiameter = 0.5;
        f().inputdepth = 1.27;
        // The check mark alone decides between the two forms of each caption. The stored sizes are
        // set in the standard cases too and must not show there.
        f().WorkCustom2->Checked = c.chosen;
        f().DrillCustom1->Checked = c.chosen;
        f().DepthofCut1->Checked = c.chosen;
        f().englishfunc(&f());
        EXPECT_EQ(f().WorkCustom2->Caption(), c.work) << c.name;
        EXPECT_EQ(f().DrillCustom1->Caption(), c.drill) << c.name;
        EXPECT_EQ(f().DepthofCut1->Caption(), c.depth) << c.name;
    }
}

TEST_F(LanguageSwitchTest, TheChosenPrintStyleOutlivesTheSwitch) {
    TComboBox* style = Form_ManualPageSetup->Style;
    // The value -1 means that nothing is chosen. It has to survive the refilling of the list just
    // as a real index does.
    for (int chosen : {1, 0, -1}) {
        style->ItemIndex = chosen;
        f().englishfunc(&f());
        EXPECT_EQ(style->ItemIndex(), chosen);
        // A count of 2 after each switch shows that the two entries are replaced and not added to
        // the old ones. It is asserted because the next lines read entries 0 and 1.
        ASSERT_EQ(style->Items->Count(), 2);
        EXPECT_EQ(style->Items->Get(0), "Real Dimensions");
        EXPECT_EQ(style->Items->Get(1), "Fit to Page");
        // With nothing chosen the box still shows "Real Dimensions", the same text as for entry 0.
        EXPECT_EQ(style->Text(), chosen == 1 ? "Fit to Page" : "Real Dimensions");
    }
}

// ---- callers

TEST_F(LanguageSwitchTest, StartupLineZeroPicksTheSwitchOrNone) {
    struct Case {
        const char* line;
        bool switched;
    };
    // A line that is no number acts like 0 and brings the English switch, while 3 leaves the
    // window as it was.
    for (const Case c : {Case{"0", true}, Case{"3", false}, Case{"abc", true}}) {
        // This caption and the cleared check mark below are the markers: a switch changes both,
        // and without one both must stay as set here.
        f().Grid1->Caption = "Grid = 0.5cm";
        f().English1->Checked = false;
        f().StaticText4->Caption = "TIP : 'click on OBJECT to COPY'";
        // The file has to be written before readconfigfunc runs, since its first line decides
        // whether the switch is called.
        writeFile("config.txt", std::string(c.line) + "\n");
        f().readconfigfunc();
        EXPECT_EQ(f().Grid1->Caption(), c.switched ? "Grid" : "Grid = 0.5cm") << c.line;
        EXPECT_EQ(f().English1->Checked(), c.switched) << c.line;
    }
}

} // namespace
