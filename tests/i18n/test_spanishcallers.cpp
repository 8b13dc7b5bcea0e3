// Spanish as its callers and a user meet it: start-up from "config.txt", Language > Español by
// real clicks, a damaged project opened, and the typical job done by events on the shown main
// window in English and in Spanish, with the same files written.
#include "tests/settings/configfixture.h"

#include "i18n/english.h"
#include "i18n/spanish.h"
#include "render/miveltaattribute.h"
#include "dialogs/Line_parameters.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string Inch = "\"";

// Reads in binary so that the comparisons see every byte, line ends included. A file that cannot
// be opened gives an empty string, not an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SpanishCallersTest : public configtest::ConfigPanelTest {
protected:
    // Line 0 and line 1 of the shipped settings changed, then the window shown: its start-up
    // reads them.
    static void startWith(const std::string& language, const std::string& unit) {
        vcltest::copyData("config.txt");
        vcltest::copyData("cost.txt");
        // An ASSERT in a called function only leaves that function, so each call is wrapped to
        // stop this one too. Both lines must be written before Show, whose start-up reads them.
        ASSERT_NO_FATAL_FAILURE(configtest::setConfigLine(0, language));
        ASSERT_NO_FATAL_FAILURE(configtest::setConfigLine(1, unit));
        f().Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f().widget(), 10000));
        Application->ProcessMessages();
    }
};

TEST_F(SpanishCallersTest, StartupLineZeroTwoStartsInSpanishWithTheUnitSwitchCaptions) {
    ASSERT_NO_FATAL_FAILURE(startWith("2", "1"));
    EXPECT_EQ(f().languageindex, 2);
    EXPECT_TRUE(f().Spanish1->Checked());
    EXPECT_EQ(f().File1->Caption(), "&Archivo");
    // 15.750 and 9.500 are 15 3/4 and 9 1/2 written as decimals.
    EXPECT_EQ(tipNow(), "CONSEJO : 'seleccione una orden de MENÚ'");
    // The unit switch ran after the language switch: its imperial sheets are in decimals.
    EXPECT_EQ(f().Work12x16->Caption(), "Plano : 15.750" + Inch + "x9.500" + Inch);
    EXPECT_EQ(f().BiteDremel181->Caption(), "Diámetro de Taladro : 0.125" + Inch);
    EXPECT_EQ(f().DepthofCut500cm1->Caption(), "Profundidad de Corte : 0.157" + Inch);
}

TEST_F(SpanishCallersTest, LanguageMenuByRealClicksKeepsTheRunningCommandsTip) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    // Sets a known starting language, since the tip below is compared with its English text.
    f().englishfunc(&f());
    f().Copy1->Click();
    // The copy must be running before the switch, or the last check would prove nothing.
    ASSERT_TRUE(f().copyseg);
    ASSERT_EQ(tipNow(), "TIP : 'click on OBJECT to COPY'");
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Language1, {f().Spanish1}));
    EXPECT_EQ(f().languageindex, 2);
    EXPECT_EQ(tipNow(), "CONSEJO : 'haga clic sobre el OBJETO a COPIAR'");
    EXPECT_TRUE(f().copyseg) << "the switch leaves the running command as it was";
}

TEST_F(SpanishCallersTest, ADamagedProjectIsRefusedInSpanish) {
    f().spanishfunc(&f());
    {
        // The inner block closes the stream, so the text is on disk before the project is opened.
        std::ofstream out("damaged.cad", std::ios::binary);
        out << "not a project\n";
    }
    // The answer to the box and the file to choose are queued first, because Open1Click asks for
    // both while it runs.
    seam().QueueBox(IDOK);
    seam().QueueFile("damaged.cad");
    f().Open1Click(&f());
    // Stops here unless there is exactly one box, as the next lines index it.
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, "CONSEJO : 'Archivo Corrupto!'  damaged.cad");
    EXPECT_EQ(seam().boxes[0].caption, "Precaución!");
}

// The slots of `table` that hold `text`, but for the blanks a tip is padded with.
std::set<int> slotsOf(std::string text, const std::string* table) {
    // Only the text is trimmed; the slots are compared as they stand. A text of blanks alone ends
    // up empty and matches every empty slot.
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    // A set, because the same text may stand in more than one slot.
    std::set<int> found;
    for (int i = 0; i < UiTextSlots; ++i) {
        if (table[i] == text) {
            found.insert(i);
        }
    }
    return found;
}

struct JobRun {
    std::vector<std::string> tips;  // after each step
    std::vector<std::string> boxes; // text of every box shown
    std::string project, script, gcode;
};

TEST_F(SpanishCallersTest, TheTypicalJobInSpanishTellsEachStepInSpanishAndWritesTheSameFiles) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    setMillingRates();
    const std::string dir = vcltest::tempDir();

    // Does the whole job once and returns what it showed and wrote. The checks inside are EXPECTs
    // because a fatal ASSERT needs a function returning void, and this one returns a JobRun.
    const auto run = [&](const std::string& name) {
        JobRun r;
        // The seam's list of boxes keeps growing over both runs, so each run takes only those
        // added after this count.
        const size_t boxesBefore = seam().boxes.size();
        TForm_LineParameters* d = Form_LineParameters;
        f().Line1->Click();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
        // A click toggles the box, so it is clicked only when off; a second run may find it
        // already on.
        if (!d->ChkBox_UseMouse->Checked()) {
            QTest::mouseClick(d->ChkBox_UseMouse->widget(), Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return d->ChkBox_UseMouse->Checked(); }, 10000));
        }
        QTest::mouseClick(d->Butn_Continue->widget(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
        r.tips.push_back(tipNow());
        realClick(100, 120);
        r.tips.push_back(tipNow());
        realClick(300, 120);
        r.tips.push_back(tipNow());
        f().Rout1->Click();
        r.tips.push_back(tipNow());
        // The line runs from (100, 120) to (300, 120), so this click lands on its middle.
        realClick(200, 120);
        // The rout ends when routprof drops; the tip is read only after that.
        EXPECT_TRUE(QTest::qWaitFor([] { return !f().routprof; }, 10000));
        r.tips.push_back(tipNow());
        // Each run has its own file names, so the second leaves the first one's files alone.
        seam().QueueFile(dir + "/" + name + ".cad");
        f().FileSaveClickEvent(&f());
        const std::string script = dir + "/" + name + ".rs";
        const std::string gcode = dir + "/" + name + ".nc";
        exportForMilling(script, gcode);
        r.tips.push_back(tipNow());
        for (size_t i = boxesBefore; i < seam().boxes.size(); ++i) {
            r.boxes.push_back(seam().boxes[i].text);
        }
        r.project = readAll(dir + "/" + name + ".cad");
        r.script = readAll(script);
        r.gcode = readAll(gcode);
        return r;
    };

    f().englishfunc(&f());
    const JobRun english = run("english");
    ASSERT_EQ(f().objnum, 1);
    std::string englishTable[UiTextSlots];
    // The language switch rewrites this same table, so the English texts are copied before Spanish
    // is chosen.
    std::copy(std::begin(miveltaattribute.UiTextTable), std::end(miveltaattribute.UiTextTable),
              englishTable);

    // Empties the drawing so that the second project also holds one line, not two.
    f().FileNewClickEvent(&f());
    ASSERT_EQ(f().objnum, 0);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Language1, {f().Spanish1}));
    const JobRun spanish = run("spanish");
    ASSERT_EQ(f().objnum, 1);

    // Each Spanish tip and box is the Spanish text of a slot that held the English one.
    ASSERT_EQ(spanish.tips.size(), english.tips.size());
    for (size_t i = 0; i < english.tips.size(); ++i) {
        const std::set<int> englishSlots = slotsOf(english.tips[i], englishTable);
        const std::set<int> spanishSlots = slotsOf(spanish.tips[i], miveltaattribute.UiTextTable);
        if (englishSlots.empty()) {
            // A text of its own, not of the table (the end of a rout): the same in both.
            EXPECT_EQ(spanish.tips[i], english.tips[i]) << "step " << i;
            continue;
        }
        // One slot in common is enough: if the English text stood in slots 5 and 9 and the Spanish
        // one in 9 alone, the step would pass.
        bool shared = false;
        for (int s : spanishSlots) {
            shared = shared || englishSlots.count(s) != 0;
        }
        EXPECT_TRUE(shared) << "step " << i << ": " << english.tips[i] << " / " << spanish.tips[i];
        // Searching back from position 0 can match only at the start, so a result of 0 means the
        // tip begins with this prefix.
        EXPECT_EQ(spanish.tips[i].rfind("CONSEJO : '", 0), 0u) << spanish.tips[i];
    }
    ASSERT_EQ(spanish.boxes.size(), english.boxes.size());
    for (size_t i = 0; i < english.boxes.size(); ++i) {
        const std::set<int> englishSlots = slotsOf(english.boxes[i], englishTable);
        // Guards the begin() below, which must not be dereferenced on an empty set.
        ASSERT_FALSE(englishSlots.empty()) << english.boxes[i];
        // Stricter than for the tips: the box must equal the Spanish text of the lowest slot that
        // held the English one.
        EXPECT_EQ(spanish.boxes[i], miveltaattribute.UiTextTable[*englishSlots.begin()]);
    }

    EXPECT_FALSE(english.boxes.empty()) << "the export reminder";
    // Two missing files would both read as empty and compare equal, so the English project and
    // G-code must first have content.
    EXPECT_FALSE(english.project.empty());
    EXPECT_FALSE(english.gcode.empty());
    EXPECT_EQ(spanish.project, english.project);
    EXPECT_EQ(spanish.script, english.script);
    EXPECT_EQ(spanish.gcode, english.gcode);
}

} // namespace
