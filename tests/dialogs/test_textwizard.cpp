// The Text Wizard over a small glyph library of its own: each character's glyph at the sum of the
// rounded advances before it, the space and "]" advances, the pending flag, the size checks and
// their message, the boxes kept in step, the opener's sizes in both units, keep-out depth, typed
// placement, and the library faults: a missing glyph, a damaged one, a character without a glyph,
// too long and empty texts, and a text that meets the end of the store.
#include "dialogs/Input_parameter.h"
#include "dialogs/Text.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/files/partfile.h"
#include "tests/support/vcltest.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double UnitsPerCm = 5669.29133858;
constexpr char InvalidSize[] =
    "You've entered an invalid : Scale Factor, Text Width, or Text Height.\n Please enter a "
    "scale factor between 1% and 10000%.";

int32_t units(double cm) {
    return RoundHalfAway(cm * UnitsPerCm);
}

class TextWizardTest : public allwindowstest::AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        f().programdir = vcltest::tempDir();
        f().keepout = false;
        f().inputtranslation = false;
        f().depthofcut = 0.4;
        for (const char* font : {"Outline", "Verdana"}) {
            for (char c : std::string("AB []P")) {
                writeGlyph(font, c);
            }
        }
    }

    // A glyph of one line from (0, 0) to (1000, 2000).
    static std::string writeGlyph(const std::string& font, int code) {
        const fs::path folder = fs::path(vcltest::tempDir()) / "library" / font;
        fs::create_directories(folder);
        ObjectRecord line = EmptyObjectRecord;
        line.objtype = ObjLine;
        line.x2 = 1000;
        line.y2 = 2000;
        return projecttest::writePart((folder / ("chr" + std::to_string(code) + ".cad")).string(),
                                      {line}, {}, {});
    }

    static TForm_Text& t() { return *Form_Text; }

    // The scale typed into its box after clicking into it.
    static void typeScale(const std::string& scale) {
        t().ScaleFactOnClickEvent(t().Edit2);
        t().Edit2->Text = scale;
    }

    static void insert(const std::string& text) {
        t().Edit1->Text = text;
        t().Button1->Click();
    }

    // The x of each drawing object's first end, from object `from` on.
    static std::vector<int32_t> starts(int32_t from = 0) {
        std::vector<int32_t> xs;
        for (int32_t k = from; k < f().objnum; ++k) {
            xs.push_back(ObjectArray[k].x1);
        }
        return xs;
    }
};

// ---- layout

TEST_F(TextWizardTest, EachGlyphSitsAtTheRoundedAdvancesBeforeIt) {
    EXPECT_EQ(t().txtchrfilenmefunc(U'A', 0), vcltest::tempDir() + "/library/Outline/chr65.cad");
    EXPECT_EQ(t().txtchrfilenmefunc(U'~', 1), vcltest::tempDir() + "/library/Verdana/chr126.cad");
    f().programdir = "";
    EXPECT_EQ(t().txtchrfilenmefunc(U'B', 0), "./library/Outline/chr66.cad");
    f().programdir = vcltest::tempDir();

    struct Case {
        const char* font; // "" keeps Outline
        const char* scale;
        const char* text;
        std::vector<int32_t> xs;
    };
    const std::vector<Case> cases = {
        {"", "100", "AB", {0, 5982}},
        {"", "50", "AB", {0, 2991}},
        {"", "100", " A", {0, units(0.76235)}},
        {"", "200", " A", {0, units(0.76235 * 2)}},
        {"Verdana", "100", " A", {0, units(1.27247)}},
        {"Verdana", "300", " A", {0, units(1.27247 * 3)}},
        // "]" advances as far as "[" in both fonts.
        {"", "100", "[]A", {0, units(0.82068), 2 * units(0.82068)}},
        {"Verdana", "100", "]A", {0, units(1.53793)}},
        // Each advance rounded by itself before it is added.
        {"", "33", "PPA", {0, units(1.23102 * 0.33), 2 * units(1.23102 * 0.33)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + c.scale + " \"" + c.text + "\"");
        f().objnum = 0;
        (std::string(c.font) == "Verdana" ? t().RadioButton2 : t().RadioButton1)->Checked = true;
        typeScale(c.scale);
        insert(c.text);
        const std::vector<int32_t> xs = starts();
        ASSERT_EQ(xs.size(), c.xs.size());
        for (size_t k = 0; k < xs.size(); ++k) {
            // The glyph's own start (0) is scaled too; its end shows the scale.
            EXPECT_EQ(xs[k], c.xs[k]) << "character " << k;
            EXPECT_EQ(ObjectArray[k].x2 - ObjectArray[k].x1,
                      RoundHalfAway(1000 * t().textscale / 100.0));
        }
        EXPECT_TRUE(f().mergesel && f().copyseg) << "placement armed";
        EXPECT_EQ(f().StaticText4->Caption(), allwindowstest::slot(151));
    }
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(TextWizardTest, TwoOrMoreCharactersWaitToBePlacedOneDoesNot) {
    insert("A");
    EXPECT_FALSE(t().textpastepending);
    EXPECT_EQ(t().textlength, 1);
    insert("AB");
    EXPECT_TRUE(t().textpastepending);
    EXPECT_EQ(t().textlength, 2);
    EXPECT_EQ(t().textbuffer, U"AB");
    // After an insertion the base width is that of the last character.
    EXPECT_DOUBLE_EQ(t().textbasewidth, 1.23102);
}

TEST_F(TextWizardTest, KeepOutOfRoutingMakesTheGlyphsKeepOutObjects) {
    f().keepout = true;
    insert("AB");
    ASSERT_EQ(f().objnum, 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(ObjectArray[k].depth, -1000000.0);
        EXPECT_FALSE(RoutedFlagArray[k]);
    }
    EXPECT_EQ(f().tracecnt, 0);
}

// ---- sizes

TEST_F(TextWizardTest, SizesOutOfRangeOrNotNumbersAreRefusedWithTheMessage) {
    t().Show();
    for (const char* scale : {"0.5", "20000", "abc", "-", ".", "1e", ""}) {
        SCOPED_TRACE(scale);
        typeScale("100");
        typeScale(scale);
        seam().boxes.clear();
        insert("AB");
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, InvalidSize);
        EXPECT_EQ(f().objnum, 0);
        EXPECT_TRUE(t().Visible()) << "the window stays open";
    }
    // A height below 1 % of the base height: typed into the height box it changes nothing else,
    // and Insert Text refuses it.
    typeScale("100");
    t().HeightOnEnterEvent(t().Edit3);
    t().Edit3->Text = "0.01";
    EXPECT_DOUBLE_EQ(t().textheight, 0.01);
    EXPECT_EQ(t().Edit2->Text(), "100");
    seam().boxes.clear();
    insert("AB");
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, InvalidSize);
}

// The scale's own limits, 1 % and 10000 %, are valid in every font: the sizes worked out from
// them must not fall a rounding outside the font's range.
TEST_F(TextWizardTest, TheScaleLimitsInsertInEveryFont) {
    for (const char* font : {"Outline", "Verdana"}) {
        for (const char* scale : {"1", "10000"}) {
            SCOPED_TRACE(std::string(font) + " " + scale);
            if (std::string(font) == "Verdana") {
                t().Font1OnClickEvent(t().RadioButton2);
            } else {
                t().Font0OnClickEvent(t().RadioButton1);
            }
            typeScale(scale);
            f().objnum = 0;
            f().Text2->Click();
            seam().boxes.clear();
            insert("AB");
            EXPECT_TRUE(seam().boxes.empty());
            EXPECT_EQ(f().objnum, 2);
            f().EscStepBack();
        }
    }
}

// The base width left by an insertion (its last character's) does not make the scale that
// inserted it invalid for the next text.
TEST_F(TextWizardTest, AValidScaleStaysValidAfterATextEndingInANarrowOrWideCharacter) {
    struct Case {
        const char* font;
        const char* scale;
        const char* first; // its last character is much narrower or wider than the font's size
    };
    const std::vector<Case> cases = {
        {"Outline", "6000", "A,"},
        {"Outline", "10000", "Ai"},
        {"Outline", "1", "Am"},
        {"Verdana", "5000", "Ai"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + c.scale + " \"" + c.first + "\"");
        for (char ch : std::string(",im")) {
            writeGlyph(c.font, ch);
        }
        if (std::string(c.font) == "Verdana") {
            t().Font1OnClickEvent(t().RadioButton2);
        } else {
            t().Font0OnClickEvent(t().RadioButton1);
        }
        typeScale(c.scale);
        for (const char* text : {c.first, "AB"}) {
            f().objnum = 0;
            f().Text2->Click();
            seam().boxes.clear();
            insert(text);
            EXPECT_TRUE(seam().boxes.empty()) << text;
            EXPECT_EQ(f().objnum, 2) << text;
            EXPECT_FALSE(t().Visible()) << text;
            f().EscStepBack();
        }
    }
}

TEST_F(TextWizardTest, TheBoxesFollowTheBoxLastSelected) {
    // Nothing is coupled before a box is selected.
    t().Edit2->Text = "50";
    EXPECT_EQ(t().textscale, 100.0);

    typeScale("33");
    EXPECT_EQ(t().textscale, 33.0);
    EXPECT_EQ(t().Edit3->Text(), "0.462");
    EXPECT_EQ(t().Edit4->Text(), "0.348");
    // While typing, a text that is not a number yet changes nothing.
    for (const char* partial : {"-", ".", "1e"}) {
        t().Edit2->Text = partial;
        EXPECT_EQ(t().textscale, 33.0) << partial;
    }
    t().Edit2->Text = "33";

    // Verdana chosen after the height box: the rounded height sets the scale.
    t().HeightOnClickEvent(t().Edit3);
    t().RadioButton2->Checked = true;
    EXPECT_EQ(t().Edit3->Text(), "0.838");
    EXPECT_NEAR(t().textscale, 32.99213, 0.000005);
    EXPECT_EQ(t().Edit2->Text(), "32.990");
    EXPECT_EQ(t().textfont, 1u);

    // The width box drives the other two the same way.
    t().WidthOnEnterEvent(t().Edit4);
    t().Edit4->Text = "4.62844";
    EXPECT_NEAR(t().textscale, 200.0, 1e-9);
    EXPECT_EQ(t().Edit2->Text(), "200.000");
    EXPECT_EQ(t().Edit3->Text(), "5.080");
}

TEST_F(TextWizardTest, TheOpenerShowsTheSizesInTheUnitShown) {
    struct Case {
        bool metric;
        const char* height;
        const char* width;
        const char* heightcaption;
    };
    for (const Case& c : {Case{true, "1.400", "1.055", "Height (cm) :"},
                          Case{false, "0.551", "0.415", "Height (in) :"}}) {
        SCOPED_TRACE(c.height);
        if (c.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        f().Text2->Click();
        EXPECT_TRUE(t().Visible());
        EXPECT_FALSE(f().Enabled());
        EXPECT_EQ(t().Edit3->Text(), c.height);
        EXPECT_EQ(t().Edit4->Text(), c.width);
        EXPECT_EQ(t().Label3->Caption(), c.heightcaption);
        EXPECT_FALSE(t().Edit3->Visible() || t().Edit4->Visible() || t().Panel1->Visible());
        t().Button2->Click();
        EXPECT_FALSE(t().Visible());
        EXPECT_TRUE(f().Enabled());
    }
    f().metricfunc(&f());
}

// The opener writes the sizes rounded to the box's three decimals in the unit shown; the box the
// user worked in last must not take that rounding back as a typed size, which would move the
// scale of the next text (1.05516 cm shown as 0.415 in made 99.9 %).
TEST_F(TextWizardTest, OpeningInTheOtherUnitKeepsTheScaleWhicheverBoxWasWorkedInLast) {
    using Select = void (TForm_Text::*)(TObject*);
    const std::pair<const char*, Select> boxes[] = {
        {"scale", &TForm_Text::ScaleFactOnClickEvent},
        {"height", &TForm_Text::HeightOnClickEvent},
        {"width", &TForm_Text::WidthOnClickEvent},
    };
    for (const auto& [name, select] : boxes) {
        SCOPED_TRACE(name);
        f().metricfunc(&f());
        typeScale("100");
        const double height = t().textheight;
        const double width = t().textwidth;
        (t().*select)(nullptr);
        for (const bool metric : {false, true, false}) {
            SCOPED_TRACE(metric ? "metric" : "imperial");
            metric ? f().metricfunc(&f()) : f().imperialfunc(&f());
            f().Text2->Click();
            EXPECT_EQ(t().Edit3->Text(), metric ? "1.400" : "0.551");
            EXPECT_EQ(t().Edit4->Text(), metric ? "1.055" : "0.415");
            EXPECT_EQ(t().textscale, 100.0);
            EXPECT_EQ(t().textheight, height);
            EXPECT_EQ(t().textwidth, width);
            EXPECT_EQ(t().Edit2->Text(), "100");
            t().Button2->Click();
        }
    }
    f().metricfunc(&f());
}

TEST_F(TextWizardTest, WithInputTranslationTheMainWindowWaitsUnderTheDisplacementBox) {
    f().InputTranslation1->Click();
    ASSERT_TRUE(f().inputtranslation);
    f().Text2->Click();
    insert("AB");
    EXPECT_FALSE(t().Visible());
    EXPECT_TRUE(Form_InputParameter->Visible());
    EXPECT_FALSE(f().Enabled());
    EXPECT_TRUE(f().pasteseg);
}

// ---- the library's faults

TEST_F(TextWizardTest, AMissingOrDamagedGlyphIsReportedAndSkippedTheRestPlaced) {
    const std::string chr66 = vcltest::tempDir() + "/library/Outline/chr66.cad";
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::string text;
        std::string caption;
    };
    const std::vector<Case> cases = {
        {"missing", [&] { fs::remove(chr66); }, allwindowstest::slot(216),
         allwindowstest::slot(217)},
        {"edited checksum",
         [&] {
             std::ifstream in(chr66);
             std::stringstream body;
             body << in.rdbuf();
             std::string text = body.str();
             text.insert(text.find_last_of('\n', text.size() - 2) + 1, "1");
             std::ofstream(chr66, std::ios::trunc) << text;
         },
         allwindowstest::slot(92) + "  " + chr66, allwindowstest::slot(213)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f().objnum = 0;
        writeGlyph("Outline", 'B');
        c.damage();
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        insert("ABA");
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, c.text);
        EXPECT_EQ(seam().boxes[0].caption, c.caption);
        EXPECT_EQ(starts(), (std::vector<int32_t>{0, units(1.05516) + units(1.23102)}));
        EXPECT_TRUE(WindowSelectionArray[0] && WindowSelectionArray[1]);
        EXPECT_TRUE(f().mergesel);
    }
}

// A text whose first character finds no glyph still starts a block of its own: placing it
// carries its glyphs and none of the drawing's rout objects (a base left by an earlier merge
// would take them along). One that finds no room arms nothing and leaves them alone too.
TEST_F(TextWizardTest, PlacingATextWhoseFirstCharacterFailedLeavesTheRoutsAlone) {
    struct Case {
        const char* name;
        const char* text;
        int32_t objnum; // drawing objects before the insertion
        int32_t glyphs; // inserted
        bool armed;     // placement armed
    };
    const std::vector<Case> cases = {
        {"no glyph", "ZA", 0, 1, true},
        {"no room", "AB", ObjectCapacity, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecord rout = EmptyObjectRecord;
        rout.objtype = ObjLine;
        rout.x1 = 7000;
        rout.x2 = 9000;
        for (int32_t r = 0; r < 3; ++r) {
            RoutObjectArray[r] = rout;
        }
        f().tracecnt = 3;
        f().objnum = c.objnum;
        f().mergeroutbase = 0; // an earlier merge's
        f().mergeroutend = -1;
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        insert(c.text);
        ASSERT_EQ(seam().boxes.size(), 1u);
        ASSERT_EQ(f().objnum, c.objnum + c.glyphs);
        ASSERT_EQ(f().mergesel, c.armed);
        if (!c.armed) {
            for (int32_t r = 0; r < 3; ++r) {
                EXPECT_EQ(RoutObjectArray[r], rout) << "rout object " << r;
            }
            EXPECT_EQ(f().tracecnt, 3);
            continue;
        }
        const int32_t glyphx = c.glyphs > 0 ? ObjectArray[c.objnum].x1 : 0;
        f().transbase = f().transapplied = TPoint{0, 0};
        f().MveMergeObjfunc(&f(), 120, 90);
        ASSERT_NE(f().transapplied.x, 0) << "the placement moved";
        if (c.glyphs > 0) {
            EXPECT_EQ(ObjectArray[c.objnum].x1, glyphx + f().transapplied.x) << "the glyph";
        }
        for (int32_t r = 0; r < 3; ++r) {
            EXPECT_EQ(RoutObjectArray[r], rout) << "rout object " << r;
        }
        EXPECT_EQ(f().tracecnt, 3);
    }
}

TEST_F(TextWizardTest, ACharacterWithoutAGlyphIsOneFileNotOpenAndOneWideAdvance) {
    seam().QueueBox(IDOK);
    insert("A\xC3\xA9"
           "B"); // "AéB": é is two bytes, one character
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, allwindowstest::slot(216));
    EXPECT_EQ(t().textlength, 3);
    EXPECT_EQ(starts(), (std::vector<int32_t>{0, units(1.05516) + units(3.65)}));
}

TEST_F(TextWizardTest, TooLongAndEmptyTextsAreRefusedWithABeep) {
    EXPECT_EQ(t().Edit1->MaxLength(), 259);
    t().Edit1->Text = std::string(300, 'A');
    EXPECT_EQ(t().Edit1->Text().size(), 259u);
    t().Show();
    t().Edit1->MaxLength = 0; // as if the box had let more through
    for (const std::string& text : {std::string(260, 'A'), std::string()}) {
        SCOPED_TRACE(text.size());
        seam().beeps = 0;
        insert(text);
        EXPECT_EQ(seam().beeps, 1);
        EXPECT_EQ(f().objnum, 0);
        EXPECT_FALSE(f().mergesel);
        EXPECT_TRUE(t().Visible());
    }
    EXPECT_TRUE(seam().boxes.empty());
    // 259 characters are laid out whole.
    insert(std::string(259, 'A'));
    EXPECT_EQ(f().objnum, 259);
    EXPECT_EQ(ObjectArray[258].x1, 258 * units(1.05516));
}

// A text goes into the drawing whole or not at all: one that would pass the capacity is refused
// after one warning with the drawing as it was (no glyph of it left in, nothing armed, the
// window open with the text for the user to shorten); one that just fits is placed whole.
TEST_F(TextWizardTest, AtTheEndOfTheStoreATextGoesInWholeOrNotAtAll) {
    struct Case {
        const char* name;
        int32_t room;   // free slots
        size_t letters; // one line per glyph
    };
    const std::vector<Case> cases = {
        {"six short", 10, 16},
        {"one short", 15, 16},
        {"the first glyph", 0, 3},
        {"just fits", 16, 16},
    };
    ObjectRecord last = EmptyObjectRecord;
    last.objtype = ObjLine;
    last.x1 = 4321;
    last.x2 = 8765;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t before = ObjectCapacity - c.room;
        f().objnum = before;
        ObjectArray[before - 1] = last;
        f().mergesel = false;
        t().textpastepending = false;
        t().textbasewidth = 1.05516;
        t().Show();
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        insert(std::string(c.letters, 'A'));
        const bool fits = c.letters <= size_t(c.room);
        EXPECT_EQ(seam().boxes.size(), fits ? 0u : 1u);
        if (!fits) {
            ASSERT_EQ(seam().boxes.size(), 1u);
            EXPECT_EQ(seam().boxes[0].text, allwindowstest::slot(415));
        }
        EXPECT_EQ(ObjectArray[before - 1], last);
        if (fits) {
            EXPECT_EQ(f().objnum, before + int32_t(c.letters));
            EXPECT_TRUE(f().mergesel);
            EXPECT_TRUE(t().textpastepending);
            EXPECT_FALSE(t().Visible());
            for (int32_t k = before; k < f().objnum; ++k) {
                EXPECT_TRUE(WindowSelectionArray[k]) << k;
            }
            continue;
        }
        EXPECT_EQ(f().objnum, before) << "no glyph of the text left in";
        EXPECT_FALSE(f().mergesel) << "nothing armed";
        EXPECT_FALSE(t().textpastepending);
        EXPECT_DOUBLE_EQ(t().textbasewidth, 1.05516);
        EXPECT_TRUE(t().Visible());
        EXPECT_EQ(
            std::count(WindowSelectionArray + before, WindowSelectionArray + ObjectCapacity, true),
            0)
            << "the freed slots start clean";
    }
}

} // namespace
