// The English text table: which slots hold text and which stay empty, the texts whose blanks,
// quotes and line breaks are easy to lose, the idle tip's seven slots, the slots joined from the
// shared caption words as they stand when the table is filled, and filling a range of slots.
#include "i18n/english.h"

#include "model/staticinit.h"
#include "render/miveltaattribute.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ranges = std::vector<std::pair<int, int>>;

std::set<int> expand(const Ranges& ranges) {
    std::set<int> slots;
    for (const auto& [first, last] : ranges) {
        for (int slot = first; slot <= last; ++slot) {
            slots.insert(slot);
        }
    }
    return slots;
}

// The slots that hold tips, and those that hold messages, titles and words, as the two lists of
// texts give them.
const std::set<int> tipSlots = expand({{0, 62},
                                       {64, 91},
                                       {93, 166},
                                       {168, 174},
                                       {180, 191},
                                       {246, 247},
                                       {405, 410},
                                       {505, 511},
                                       {555, 555}});
const std::set<int> messageSlots =
    expand({{92, 92},   {175, 179}, {192, 225}, {228, 233}, {238, 241}, {244, 245},
            {248, 271}, {326, 350}, {352, 353}, {355, 355}, {357, 359}, {361, 372},
            {398, 400}, {403, 404}, {413, 456}, {458, 466}, {474, 474}, {476, 476},
            {480, 504}, {512, 518}, {533, 540}, {553, 554}, {556, 557}, {560, 562}});
// The About box's text and title: no list of texts holds them, though the box shows them in
// every language.
const std::set<int> aboutSlots = {226, 532};

const std::string& slot(int i) {
    return miveltaattribute.UiTextTable[i];
}

std::vector<int> slotsHolding(const std::string& text) {
    std::vector<int> found;
    for (int i = 0; i < UiTextSlots; ++i) {
        if (slot(i) == text) {
            found.push_back(i);
        }
    }
    return found;
}

class EnglishTableTest : public testing::Test {
protected:
    void SetUp() override {
        for (std::string& text : miveltaattribute.UiTextTable) {
            text.clear();
        }
    }
    void TearDown() override {
        diameterlabel = "Drill Diameter";
        depthlabel = "Depth of Cut and ";
    }
};

TEST_F(EnglishTableTest, EveryListedSlotHoldsTextAndNoOtherDoes) {
    ASSERT_EQ(tipSlots.size(), 200u);
    ASSERT_EQ(messageSlots.size(), 226u);
    for (int i : tipSlots) {
        ASSERT_EQ(messageSlots.count(i), 0u) << i;
    }

    EnglishTextTable();

    for (int i = 0; i < UiTextSlots; ++i) {
        const bool tip = tipSlots.count(i) != 0;
        const bool listed = tip || messageSlots.count(i) != 0 || aboutSlots.count(i) != 0;
        EXPECT_EQ(slot(i).empty(), !listed) << "slot " << i << ": \"" << slot(i) << "\"";
        if (tip) {
            // Every English tip is "TIP : '" + an instruction + "'".
            EXPECT_EQ(slot(i).rfind("TIP : '", 0), 0u) << i;
            EXPECT_EQ(slot(i).back(), '\'') << i;
        } else if (listed) {
            EXPECT_NE(slot(i).rfind("TIP : ", 0), 0u) << "a tip among the messages: " << i;
        }
    }
}

TEST_F(EnglishTableTest, BlanksQuotesAndLineBreaksAreKeptExactly) {
    EnglishTextTable();

    // Titles keep their six leading blanks; each pair has its own copy.
    EXPECT_EQ(slot(203), "      Warning !");
    EXPECT_EQ(slot(207), "      Warning !");
    EXPECT_EQ(slot(534), "Warning !");
    EXPECT_EQ(slotsHolding("      Warning !").size(), 31u);
    EXPECT_EQ(slotsHolding("Warning !"), (std::vector<int>{534, 536, 554}));
    EXPECT_EQ(slotsHolding("Hint !"), (std::vector<int>{538, 540}));
    EXPECT_EQ(slotsHolding("      Option !"), (std::vector<int>{496}));

    struct Case {
        int slot;
        std::string text;
    };
    const Case cases[] = {
        {72, "TIP : 'click to place FIRST point of  ERASE WINDOW'"},
        {74, "TIP : 'click to place FIRST point of  SCALE WINDOW'"},
        {77, "TIP : 'click to place FIRST point of  COPY WINDOW'"},
        {124, "TIP : 'click to place FIRST point of ERASE WINDOW'"},
        {180, "TIP : 'click to place FIRST point  of  ROTATE WINDOW'"},
        {414, "Project exceeded 95% memory capacity. Please save your work urgently ! "},
        {415, "Project exceeded 99% memory capacity. Please save your work Immediately !"},
        {267, "METRIC [cm]: "},
        {268, "IMPERIAL [inchs] : "},
        {434, "Drill Size        : "},
        {437, " routed"},
        {355, "Input Custom Paper Size.                          Units"},
        {424, "Grid = 0.02\""},
        {455, "Letter 8.5\"X 11\""},
        {465, "Depth of &Cut : Custom"},
        {493, "Automatic routing can take a long time if you have a large number of objects.\n"
              "Please wait until the command is completed.\n\nRout Automatically will overwrite "
              "all existing routs. Yes to proceed, No to Exit."},
        {517, "A point can't be automatically offseted because a point is not a curve."},
        {92, "File Corrupted !"},
        {179, "Setup printer in File->Printer Setup first"},
        {532, "Version:1.1.28.19 Mivelta"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slot(c.slot), c.text) << "slot " << c.slot;
    }
    // A line break followed by four blanks inside the offset refusal.
    EXPECT_NE(slot(515).find("(in .DXF a parabola \n    is transformed"), std::string::npos);
}

TEST_F(EnglishTableTest, TheIdleTipStandsInItsSevenSlots) {
    EnglishTextTable();
    EXPECT_EQ(slotsHolding("TIP : 'select a MENU Command'"),
              (std::vector<int>{78, 81, 91, 121, 156, 162, 163}));
}

TEST_F(EnglishTableTest, ComposedSlotsTakeTheCaptionWordsAsTheyStandWhenFilled) {
    EnglishTextTable();
    EXPECT_EQ(slot(152), "TIP : 'Input Drill Diameter size'");
    EXPECT_EQ(slot(238), "Drill Diameter outside limits or Entry Invalid.");
    EXPECT_EQ(slot(464), "Drill Diameter : Custom");
    EXPECT_EQ(slot(492), "The Drill Diameter selected is too large for this thread size !");
    EXPECT_EQ(slot(513), "You may have to zoom out several times to put drawing in focus. All dxf "
                         "entities have been assigned the current Mivelta Depth of Cut and Drill "
                         "Diameter.");
    EXPECT_EQ(slot(512).rfind("There is no $MEASUREMENT header variable in your dxf file. ", 0),
              0u);
    const std::string end = "the current Mivelta Depth of Cut and Drill Diameter.";
    ASSERT_GT(slot(512).size(), end.size());
    EXPECT_EQ(slot(512).substr(slot(512).size() - end.size()), end);

    // Other words: the next fill takes them, and the fixed slots do not change.
    diameterlabel = "Tool";
    depthlabel = "Depth + ";
    EnglishTextTable();
    EXPECT_EQ(slot(152), "TIP : 'Input Tool size'");
    EXPECT_EQ(slot(238), "Tool outside limits or Entry Invalid.");
    EXPECT_EQ(slot(464), "Tool : Custom");
    EXPECT_EQ(slot(492), "The Tool selected is too large for this thread size !");
    EXPECT_EQ(slot(513), "You may have to zoom out several times to put drawing in focus. All dxf "
                         "entities have been assigned the current Mivelta Depth + Tool.");
    EXPECT_EQ(slot(512).substr(slot(512).size() - 29), "current Mivelta Depth + Tool.");
    EXPECT_EQ(slot(432), "Drill : Custom ");
    EXPECT_EQ(slot(433), "Depth of Cut : Custom ");
}

// The language switch fills the table in parts around the controls that read it.
TEST_F(EnglishTableTest, ARangeFillsOnlyItsOwnSlots) {
    EnglishTextTable(502, 503);
    for (int i = 0; i < UiTextSlots; ++i) {
        if (i == 502 || i == 503) {
            continue;
        }
        EXPECT_TRUE(slot(i).empty()) << i;
    }
    EXPECT_EQ(slot(502), "2PTS+TANGENT");
    EXPECT_EQ(slot(503), "3 POINTS");

    // Slots left out of the table keep whatever they hold.
    miveltaattribute.UiTextTable[63] = "kept";
    miveltaattribute.UiTextTable[599] = "kept";
    EnglishTextTable();
    EXPECT_EQ(slot(63), "kept");
    EXPECT_EQ(slot(599), "kept");
    EXPECT_EQ(slot(0), "TIP : 'click to locate FIRST point of LINE'");
    EXPECT_EQ(slot(562), "      Warning !");
}

} // namespace
