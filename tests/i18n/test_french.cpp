// The switch to French: every English slot and every text of the English column has its French
// text (the rows kept English and a reviewed list of words spelled alike aside), equal English
// slots stay equal, the menus keep one accelerator per caption and one item per letter, the
// captions by unit, lathe, snap and custom state, the shown tip found again, a round trip through
// the other languages, start-up in French and the work-size refusal in French.
#include "i18n/english.h"
#include "i18n/french.h"
#include "i18n/languagecolumn.h"
#include "i18n/languageswitch.h"

#include "commands/objectinfo.h"
#include "model/staticinit.h"
#include "render/miveltaattribute.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/i18n/columntexts.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using mainwindowtest::MainWindowTest;
using mainwindowtest::writeFile;

// Held as a std::string, not a plain literal, so that sums such as "Utilisateur : 19.685" + Inch +
// "x11.811" compile; two string literals cannot be added.
const std::string Inch = "\"";

using i18ntest::filledTable;
using i18ntest::Table;

// Slots whose French row repeats the English text. Both ends of a range count: 512 and 518 are in,
// 519 is not. The tests ask this before they look at AlikeSlots, so a slot listed in both places
// would lose the reason given there.
bool keptEnglish(int slot) {
    const std::pair<int, int> ranges[] = {
        {497, 500}, {512, 518}, {533, 540}, {553, 557}, {560, 562}};
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [slot](auto r) { return slot >= r.first && slot <= r.second; });
}

// Slots whose French text is their English one, each for its reason.
const std::map<int, const char*> AlikeSlots = {
    {328, "Aluminium is the French word"},
    {330, "Options is the French word"},
    {331, "Type is the French word"},
    {344, "the colour orange"},
    {346, "the colour beige"},
    {443, "theta is the angle's name"},
    {447, "Type is the French word"},
    {496, "the option title is the same word"},
    {503, "POINTS is the French word"},
};

// Each slot falls into one of four cases: empty in both languages, kept English, alike for a
// stated reason, or different. A new English slot without a French row fails at the check for
// empty text.
TEST(FrenchTable, EveryEnglishSlotHasItsFrenchTextAndNoOther) {
    // Both fills go through the one live table, which filledTable clears first. A slot the French
    // fill leaves out therefore reads as empty here instead of showing the English text written
    // just before.
    const Table english = filledTable(EnglishTextTable);
    const Table french = filledTable(FrenchTextTable);
    for (int i = 0; i < UiTextSlots; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i) + ": " + english[i]);
        // The checks further down need a text to look at, so an empty English slot ends its turn
        // once the French one is known to be empty too.
        if (english[i].empty()) {
            EXPECT_TRUE(french[i].empty()) << french[i];
            continue;
        }
        // An assertion, not an expectation: back() below is undefined on an empty string, so the
        // test has to stop here.
        ASSERT_FALSE(french[i].empty());
        if (keptEnglish(i)) {
            EXPECT_EQ(french[i], english[i]);
        } else if (AlikeSlots.count(i) != 0) {
            EXPECT_EQ(french[i], english[i]) << AlikeSlots.at(i);
        } else {
            // A row that lands here with equal texts needs either a translation or an entry with
            // its reason in AlikeSlots.
            EXPECT_NE(french[i], english[i]);
        }
        // rfind with position 0 can match only at the start, so it works as a prefix test. The
        // check runs from English to French: slot 175 reads "CONSEIL : '..." in French although
        // its English text is a message and not a tip, and that passes.
        if (english[i].rfind("TIP : '", 0) == 0 && !keptEnglish(i)) {
            EXPECT_EQ(french[i].rfind("CONSEIL : '", 0), 0u) << french[i];
            EXPECT_EQ(french[i].back(), '\'') << french[i];
        }
    }
}

// The tip search lands on the same slot in French as in English: slots with equal English texts
// have equal French texts, but for the rotation tip of slot 60 and the rows whose French differs
// in form (the work-size box, a title without its blank, a line refusal with a leading blank).
TEST(FrenchTable, EqualEnglishSlotsHaveEqualFrenchTexts) {
    const Table english = filledTable(EnglishTextTable);
    const Table french = filledTable(FrenchTextTable);
    // These slots are left out on both sides: they are not compared, and they do not become the
    // reference for a later slot with the same English text.
    const std::set<int> ownForm = {60, 176, 249, 250};
    std::map<std::string, int> first;
    for (int i = 0; i < UiTextSlots; ++i) {
        // Kept-English rows have to be skipped as well. Slots 207 and 562 both hold "      Warning
        // !" in English, but in French 207 reads "      Attention !" while 562 stays as it is, so
        // comparing them would fail.
        if (english[i].empty() || ownForm.count(i) != 0 || keptEnglish(i)) {
            continue;
        }
        // emplace leaves an existing entry alone and returns it, so the lowest slot with a text
        // stays the reference. For the idle tip, slot 78 is stored and slots 81 and 91 are each
        // compared with it.
        const auto [it, added] = first.emplace(english[i], i);
        if (!added) {
            EXPECT_EQ(french[i], french[it->second])
                << "slots " << it->second << " and " << i << ": " << english[i];
        }
    }
}

// Texts are compared byte for byte, so a blank counts: slot 207 has one before its exclamation
// mark and slot 249 has none. Slot 493 is partly English, which the test for differing texts
// cannot tell; this row pins it. A change to one of these rows in the French table has to be made
// here too.
TEST(FrenchTable, TellingRowsKeepTheirOwnSpelling) {
    const Table french = filledTable(FrenchTextTable);
    const std::vector<std::pair<int, std::string>> rows = {
        {78, "CONSEIL : 'sélectionner une commande du MENU'"},
        {82, "CONSEIL : 'cliquer sur le prochain objet à entrer dans la sécance de MACHINAGE'"},
        {152, "CONSEIL : 'Entrer le diamètre de la mèche'"},
        {175, "CONSEIL : 'Aire de machinage à l'extérieur des limites permises ou entrée "
              "invalide.'"},
        {176, "CONSEIL : 'Attention!'"},
        {207, "      Attention !"},
        {208, "Voulez-vous enregistrez le travail en cours? Oui pour Enregistrer, Non pour "
              "Effacer, Annuler pour Continuer."},
        {249, "      Attention!"},
        {353, "Sélectionner un format "},
        {367, " Si le dessin est à l'extérieur des limites permises, il ne pourra pas être "
              "imprimé"},
        {437, "Machiné"},
        {446, "Propriétées du Matériel"},
        {464, "Diamètre de la mèche : Personnaliser"},
        {493, "Automatic routing can take a long time if you have a large number of "
              "objects.\nPlease wait until the command is completed.\n\nMachinage Automatique "
              "éffacera les machinages éxistant. Oui pour continuer, Non pour sortir."},
        {504, "Pronfondeur de Coupe Unique : "},
        {555, "TIP : 'click location to define initial rotation angle'"},
        {562, "      Warning !"},
    };
    for (const auto& [slot, text] : rows) {
        EXPECT_EQ(french[slot], text) << "slot " << slot;
    }
}

// ---- the column of captions and control texts

class FrenchColumnTest : public MainWindowTest {
protected:
    // The windows must exist before a test body runs: columnTexts reads item names through
    // Form_Mivelta, and the accelerator test walks its main menu.
    void SetUp() override {
        MainWindowTest::SetUp();
        createWindows();
    }
};

TEST_F(FrenchColumnTest, EveryEnglishTextHasAFrenchTextButTheWordsSpelledAlike) {
    // Texts French shares with English, each for its reason.
    const std::map<std::string, const char*> alike = {
        {"&Option", "Option is the French word"},
        {"&Options  : F7", "Options is the French word"},
        {"&Zoom", "zoom is the French word"},
        {"&x 2.0", "a factor"},
        {"&Info         : F1", "Info is the French word"},
        {"Point", "Point is the French word"},
        {"Intersection*", "Intersection is the French word"},
        {"&English", "language names stand in their own language"},
        {"&Fran\xC3\xA7"
         "ais",
         "language names stand in their own language"},
        {"&Espa\xC3\xB1ol", "language names stand in their own language"},
        {"&Segment", "Segment is the French word"},
        {"&Point", "Point is the French word"},
        {"Point 1", "Point is the French word"},
        {"Point 2", "Point is the French word"},
        {"Point 3", "Point is the French word"},
        {"Rotation", "Rotation is the French word"},
        {"Translation", "Translation is the French word"},
        {"Depth of Cut : Custom ", "the custom depth keeps its English words"},
        {diameterlabel + " : Custom ", "the imperial custom drill keeps its English words"},
    };
    // Both columns go through the same function, which names the texts in one order. A menu row
    // present in one column and absent in the other shows up as a difference in size.
    const auto english = i18ntest::columnTexts(EnglishColumn());
    const auto french = i18ntest::columnTexts(FrenchColumn());
    ASSERT_EQ(english.size(), french.size());
    // French texts are looked up among all English texts, not just the one in the same position,
    // so an English text that slipped into the wrong row is found as well.
    std::set<std::string> englishTexts;
    for (const auto& [name, text] : english) {
        englishTexts.insert(text);
    }
    for (const auto& [name, text] : french) {
        SCOPED_TRACE(name + ": " + text);
        EXPECT_FALSE(text.empty());
        // The list of alike words is keyed by the text and not by the row, so an entry excuses
        // that text wherever it appears in the French column.
        if (englishTexts.count(text) != 0) {
            EXPECT_NE(alike.count(text), 0u) << "still English";
        }
    }
}

// Every caption of the menu bar after the switch, the items no switch writes included.
void checkAccelerators(const TMenuItem* menu, const std::string& path,
                       const std::set<std::string>& sharedLetters) {
    // Maps each letter to the first caption that uses it, for this menu level alone. Every
    // recursive call starts its own map, so items in different submenus may use the same letter.
    std::map<std::string, std::string> taken;
    for (int i = 0; i < menu->Count(); ++i) {
        const TMenuItem* item = menu->Items(i);
        const std::string caption = item->Caption();
        const size_t amp = caption.find('&');
        // Counts each ampersand, so a doubled one, which stands for a literal "&" in a menu
        // caption, would also fail here.
        EXPECT_LE(std::count(caption.begin(), caption.end(), '&'), 1) << path << caption;
        // A caption without "&", or with it as the last character, marks no letter and takes no
        // part in the comparison.
        if (amp != std::string::npos && amp + 1 < caption.size()) {
            // The letter after "&", one UTF-8 character, in lower case for ASCII.
            size_t len = 1;
            // UTF-8 continuation bytes have the form 10xxxxxx, which the mask 0xC0 reduces to
            // 0x80. For "É", bytes C3 89, the second byte matches and the length becomes 2, so the
            // whole character is compared and not just its first byte, which other accented
            // letters share.
            while (amp + 1 + len < caption.size() && (caption[amp + 1 + len] & 0xC0) == 0x80) {
                ++len;
            }
            std::string letter = caption.substr(amp + 1, len);
            if (len == 1) {
                // The cast matters because tolower is undefined for negative values other than
                // EOF. Longer characters are left as they are, so "É" and "é" would count as two
                // different letters.
                letter[0] = char(std::tolower(static_cast<unsigned char>(letter[0])));
            }
            const auto [it, added] = taken.emplace(letter, caption);
            // An exemption is the menu's path followed by the letter: "m" for the menu bar, whose
            // path is empty, and "&Langue > e" inside the language menu. It excuses every clash on
            // that letter at that level.
            if (!added && sharedLetters.count(path + letter) == 0) {
                ADD_FAILURE() << path << "\"" << it->second << "\" and \"" << caption
                              << "\" share the letter " << letter;
            }
        }
        // The wizard, configuration and video-tutorial menus are written by no switch.
        const TForm_Mivelta& m = *Form_Mivelta;
        // Leaves out what lies below these three items. The items themselves have already been
        // checked against their neighbours above.
        const bool untouched =
            item == m.Wizard1 || item == m.Configuration1 || item == m.QuickStartVideo1;
        if (item->Count() > 0 && !untouched) {
            // The path is built from the caption with its "&", so the exemptions must spell it the
            // same way. Renaming a menu in French means changing its exemption too.
            checkAccelerators(item, path + caption + " > ", sharedLetters);
        }
    }
}

TEST_F(FrenchColumnTest, OneAcceleratorPerCaptionAndOneItemPerLetter) {
    // The given menu-bar and language captions share letters: Modifier and Machinage, Affichage
    // and Aide, English and Español.
    const std::set<std::string> given = {"m", "a", "&Langue > e"};
    // Lathe mode decides whether the switch writes the export caption, so both modes are walked.
    for (const bool lathe : {true, false}) {
        lathemode = lathe;
        f().frenchfunc(&f());
        checkAccelerators(f().MainMenu1->Items, "", given);
    }
    // lathemode is a global, and this fixture, unlike LanguageWindowTest, adds no TearDown that
    // puts it back. The checks above do not abort the test, so this line is reached even after a
    // failed one.
    lathemode = true;
}

// ---- the switch on the main window

using FrenchSwitchTest = i18ntest::LanguageWindowTest;

// Runs through all 32 combinations of the five state bits. State 19, for example, is 16 + 2 + 1:
// custom, lathe and metric, with snap and tangent off.
TEST_F(FrenchSwitchTest, CaptionsByUnitLatheSnapTangentAndCustomState) {
    for (int state = 0; state < 32; ++state) {
        const SwitchState s = enterState(state);
        SCOPED_TRACE(s.name());
        // The names bind by position to the members of SwitchState. All five are bool, so
        // reordering the struct would swap their meanings here without a compile error.
        const auto [metric, lathe, snap, tangent, custom] = s;
        f().PropertiesF71->Caption = "&Opciones  : F7"; // left by a Spanish switch
        // A width other than the expected one, so that the 216 checked below can only have come
        // from the switch.
        f().StaticText3->Width = 100;
        f().frenchfunc(&f());

        EXPECT_EQ(f().languageindex, 1);
        EXPECT_TRUE(f().French1->Checked());
        EXPECT_FALSE(f().English1->Checked() || f().Spanish1->Checked());
        EXPECT_EQ(f().StaticText3->Caption(),
                  snap ? "Rejoindre (F3) : ON" : "Rejoindre (F3) : OFF");
        EXPECT_EQ(f().StaticText3->Width(), 216);
        EXPECT_EQ(f().Label5->Caption(), tangent ? "2PTS+TANG." : "3 POINTS");
        // enterState put "as before" there. Outside lathe mode the switch has to leave the caption
        // untouched, which this text shows.
        EXPECT_EQ(f().Export2->Caption(),
                  lathe ? "E&xporter '.rs' et G-Code '.nc' pour CNC Tour" : "as before");
        EXPECT_EQ(f().PropertiesF71->Caption(), "&Options  : F7");
        EXPECT_EQ(f().StaticText5->Caption(),
                  "F1:INFO F3:REJOINDRE F5:CONSEIL F7:OPTIONS F9:RÉPÉTER ESC:ANNULER");
        EXPECT_EQ(f().Grid1->Caption(), "Grille");
        EXPECT_EQ(f().Tap181->Caption(), "Vis #18");
        EXPECT_EQ(f().Vertex1->Caption(), "Sommet ");
        EXPECT_EQ(f().DUPLICATE->Caption(), "DÉDOUBLER");
        // The point dialog's text ends in a blank and the line dialog's does not; the comparison
        // is exact, so the two cannot share one expected value.
        EXPECT_EQ(Form_PointParameters->ChkBox_UseMouse->Caption(), "Utiliser la souris ");
        EXPECT_EQ(Form_LineParameters->ChkBox_UseMouse->Caption(), "Utiliser la souris");
        EXPECT_EQ(Form_LineParameters->Label4->Caption(),
                  metric ? "Longueur (cm)" : "Longueur (in)");
        EXPECT_EQ(Form_CircleParameters->Lbl_Radius->Caption(),
                  metric ? "Rayon (cm)" : "Rayon (in)");
        EXPECT_EQ(Form_ManualPageSetup->Style->Items->Get(0), "Dimensions réelles");
        EXPECT_EQ(Form_ManualPageSetup->Style->Items->Get(1), "Ajuster aux dimensions de la page");

        // The literal is split after \xA8 because a hex escape takes in every hex digit that
        // follows: the "c" of "che" would otherwise become part of it.
        const std::string drill = "Diam\xC3\xA8tre M\xC3\xA8"
                                  "che : ";
        const std::string work = "Aire de Machinage : ";
        // The custom captions come from enterState's values. In imperial the work size is already
        // in inches, 19.68503937 shown as 19.685, whereas drill and depth are still in centimetres
        // and get converted: 0.5 / 2.54 gives 0.197 and 1.27 / 2.54 gives 0.500. In metric the
        // numbers appear as they were set.
        const std::vector<std::pair<TMenuItem*, std::string>> machine =
            metric ? std::vector<std::pair<TMenuItem*, std::string>>{
                         {f().Work12x16, work + "40.0cm x 24.1cm"},
                         {f().Work24x32, work + "60.6cm x 40.3cm"},
                         {f().BiteDremel181, drill + "0.3175cm"},
                         {f().DrillDiameter04763cm1, drill + "0.4763cm"},
                         {f().DepthofCut500cm1, "&Profondeur de coupe : 0.40cm"},
                         {f().WorkCustom2, custom ? "Utilisateur : 50.0cmx30.0cm"
                                                  : "Aire de machinage sur mesure"},
                         {f().DrillCustom1, custom ? drill + "Utilisateur 0.5cm"
                                                   : "Mèche sur mesure"},
                         {f().DepthofCut1, custom ? "Depth of Cut : Custom 1.27cm"
                                                  : "Profondeur de &coupe sur mesure "},
                     }
                   : std::vector<std::pair<TMenuItem*, std::string>>{
                         {f().Work12x16, work + "15 3/4" + Inch + "x9 1/2" + Inch},
                         {f().Work24x32, work + "23 7/8" + Inch + "x15 7/8" + Inch},
                         {f().BiteDremel181, drill + "1/8" + Inch},
                         {f().DrillDiameter04763cm1, drill + "3/16" + Inch},
                         {f().DepthofCut500cm1, "&Profondeur de coupe : 0.157" + Inch},
                         {f().WorkCustom2, custom ? "Utilisateur : 19.685" + Inch + "x11.811" +
                                                        Inch
                                                  : "Aire de machinage sur mesure"},
                         {f().DrillCustom1, custom ? "Drill Diameter : Custom 0.197" + Inch
                                                   : "Mèche sur mesure"},
                         {f().DepthofCut1, custom ? "Depth of Cut : Custom 0.500" + Inch
                                                  : "Profondeur de &coupe sur mesure "},
                     };
        for (const auto& [item, caption] : machine) {
            // The failure message gives the component name, since the caption is the very thing in
            // doubt.
            EXPECT_EQ(item->Caption(), caption) << item->Name;
        }
    }
}

// Sets a tip in the status text and switches to French. Covered are a tip with a trailing blank, a
// row kept in English, and French chosen while already French, where slot 60's own wording must
// survive and not turn into the other rotation tip.
TEST_F(FrenchSwitchTest, TheShownTipComesBackInFrench) {
    struct Case {
        const char* name;
        bool fromFrench;
        std::string shown;
        std::string after;
    };
    const std::string idle = "CONSEIL : 'sélectionner une commande du MENU'";
    const std::vector<Case> cases = {
        {"idle", false, "TIP : 'select a MENU Command'", idle},
        {"trailing blank", false, "TIP : 'select a MENU Command' ", idle},
        {"rotate, slot 60's text", false, "TIP : 'click on OBJECT to ROTATE'",
         "CONSEIL : 'cliquer sur l'OBJET pour effectuer une ROTATION'"},
        {"first object to rout", false, "TIP : 'click on first OBJECT to ROUT'",
         "CONSEIL : 'cliquer sur le PREMIER objet à MACHINER'"},
        {"kept English", false, "TIP : 'click location to define initial rotation angle'",
         "TIP : 'click location to define initial rotation angle'"},
        {"French twice", true, "CONSEIL : 'cliquer pour placer le PREMIER point de la LIGNE'",
         "CONSEIL : 'cliquer pour placer le PREMIER point de la LIGNE'"},
        {"French twice, slot 60's own", true,
         "CONSEIL : 'cliquer sur l'OBJET qui effectuera la ROTATION'",
         "CONSEIL : 'cliquer sur l'OBJET qui effectuera la ROTATION'"},
    };
    for (const Case& c : cases) {
        // Brings the table to the language of the shown tip; without it, every case after the
        // first would start from the French left by the one before. The caption is set after this
        // call so that only the second switch acts on it.
        c.fromFrench ? f().frenchfunc(&f()) : f().englishfunc(&f());
        f().StaticText4->Caption = c.shown;
        f().frenchfunc(&f());
        EXPECT_EQ(f().StaticText4->Caption(), c.after) << c.name;
    }
}

TEST_F(FrenchSwitchTest, ARoutedObjectReadsObjetMachine) {
    f().frenchfunc(&f());
    ObjectInfoInput in;
    in.object.objtype = ObjLine;
    in.rout = &in.object;
    // The info line counts from one, so index 4 is expected to read as 5.
    in.routindex = 4;
    const InfoLines lines = ObjectInfoLines(in);
    // The French word in slot 437 has no leading blank, unlike the English " routed", so it stands
    // directly after the number.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Objet # 5Machiné"), lines.end());
}

// Every slot and every caption of the menu bar and the dialogs the switch writes.
std::vector<std::string> everyText() {
    // The texts are gathered in a fixed order, table first, then menus, then controls, so that two
    // results can be compared index by index.
    std::vector<std::string> all(std::begin(miveltaattribute.UiTextTable),
                                 std::end(miveltaattribute.UiTextTable));
    // Walks the menu tree with a list of items still to open instead of recursion. The root's own
    // caption is not collected; items without children are pushed too and simply add nothing.
    std::vector<const TMenuItem*> open = {Form_Mivelta->MainMenu1->Items};
    while (!open.empty()) {
        const TMenuItem* m = open.back();
        open.pop_back();
        for (int i = 0; i < m->Count(); ++i) {
            all.push_back(m->Items(i)->Caption());
            open.push_back(m->Items(i));
        }
    }
    const TForm_Mivelta& f = *Form_Mivelta;
    for (const auto* c : {f.StaticText3, f.StaticText4, f.StaticText5}) {
        all.push_back(c->Caption());
    }
    for (const auto* c : {f.Label2, f.Label3, f.Label4, f.Label5}) {
        all.push_back(c->Caption());
    }
    all.push_back(Form_LineParameters->Caption());
    all.push_back(Form_LineParameters->Label4->Caption());
    all.push_back(Form_CircleParameters->Lbl_Radius->Caption());
    all.push_back(Form_InputParameter->Caption());
    all.push_back(Form_ManualPageSetup->Caption());
    all.push_back(Form_DesignSelect->Material->Caption());
    return all;
}

// Starts by going through English, so that the first snapshot comes from a known language. The tip
// set at the start then passes through every switch along with the rest.
TEST_F(FrenchSwitchTest, FrenchAgainAfterEnglishAndSpanishIsTheFirstFrench) {
    f().StaticText4->Caption = "TIP : 'click on OBJECT to COPY'";
    f().englishfunc(&f());
    f().frenchfunc(&f());
    const std::vector<std::string> first = everyText();
    f().spanishfunc(&f());
    f().frenchfunc(&f());
    const std::vector<std::string> again = everyText();
    // The loop indexes both lists by the same counter, so unequal sizes must stop the test first.
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i], first[i]) << "text " << i;
    }
    // The snapshots include this tip but show only that it is the same both times; this line pins
    // the text itself.
    EXPECT_EQ(f().StaticText4->Caption(), "CONSEIL : 'cliquer sur l'OBJET à COPIER'");
}

// Unit "0" is metric and "1" imperial. The captions expected here differ in form from those of the
// language switch: the work size reads 40.0cmx24.1cm without blanks, and 15.750 inches where the
// switch writes 15 3/4.
TEST_F(FrenchSwitchTest, StartUpInFrenchWithTheUnitSwitchsFrenchCaptions) {
    for (const char* unit : {"0", "1"}) {
        SCOPED_TRACE(unit);
        // SetUp has already built the windows, so they are taken down and built again once the
        // changed configuration is in place.
        destroyWindows();
        vcltest::copyData("config.txt");
        vcltest::copyData("cost.txt");
        std::ifstream shipped("config.txt", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(shipped)), {});
        // Closed before writeFile replaces the same file, which an open handle could prevent on
        // Windows.
        shipped.close();
        // Line 0 is the language, line 1 the unit.
        const size_t second = text.find('\n') + 1;
        const size_t third = text.find('\n', second) + 1;
        writeFile("config.txt", "1\n" + std::string(unit) + text.substr(third - 1));
        createWindows();
        // Has to come after config.txt is written, because the language and unit under test are
        // taken from it.
        f().Initialize(&f());
        const bool metric = std::string(unit) == "0";
        EXPECT_EQ(f().languageindex, 1);
        EXPECT_TRUE(f().French1->Checked());
        // Only the beginning is compared, which leaves the grid size that follows open.
        EXPECT_EQ(f().Grid1->Caption().rfind("Grille = ", 0), 0u) << f().Grid1->Caption();
        EXPECT_EQ(f().Work12x16->Caption(),
                  metric ? "Aire de Machinage : 40.0cmx24.1cm"
                         : "Aire de Machinage : 15.750" + Inch + "x9.500" + Inch);
        EXPECT_EQ(f().BiteDremel181->Caption(),
                  metric ? "Diamètre Mèche : 0.3175cm" : "Diamètre Mèche : 0.125" + Inch);
        EXPECT_EQ(f().DepthofCut500cm1->Caption(),
                  metric ? "&Profondeur de Coupe : 0.40cm" : "Profondeur de Coupe : 0.157" + Inch);
        EXPECT_EQ(Form_LineParameters->Label4->Caption(), metric ? "Longeur(cm)" : "Longeur(in)");
        EXPECT_EQ(Form_CircleParameters->Lbl_Radius->Caption(),
                  metric ? "Rayon(cm):" : "Rayon(in)");
    }
}

// ---- the value box's refusal of a work size, in French

class FrenchRefusalTest : public allwindowstest::AllWindowsTest {};

TEST_F(FrenchRefusalTest, TheWorkSizeRefusalStandsUnderTheFrenchTitle) {
    f().frenchfunc(&f());
    // The click on the custom work item opens the value box that the rest of the test fills in.
    f().WorkCustom2->Click();
    ASSERT_TRUE(Form_InputParameter->Visible());
    Form_InputParameter->Edit_X1->Text = "0.5";
    Form_InputParameter->Edit_X2->Text = "20";
    // Drops boxes recorded earlier, so that the refusal is the one at index 0.
    seam().boxes.clear();
    // The answer must be queued before the handler runs, since the box is shown and answered
    // inside that call.
    seam().QueueBox(IDOK);
    Form_InputParameter->Butn_ContinueClickEventfunc(Form_InputParameter);
    ASSERT_EQ(seam().boxes.size(), 1u);
    // Text and title are the rows of slots 175 and 176, both spelled like tips in French, so the
    // title differs from the "      Attention !" of slot 207.
    EXPECT_EQ(seam().boxes[0].text, "CONSEIL : 'Aire de machinage à l'extérieur des limites "
                                    "permises ou entrée invalide.'");
    EXPECT_EQ(seam().boxes[0].caption, "CONSEIL : 'Attention!'");
}

} // namespace
