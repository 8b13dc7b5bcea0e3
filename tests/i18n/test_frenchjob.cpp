// The typical job in French on the shown main window, by real clicks: Language > Français, Draw >
// Line by mouse, Machine > Rout Automatically, File > Save and Machine > Export. Every tip and box
// is the French text of its slot, and the files equal those of the same job in English.
#include "tests/commands/allwindowsfixture.h"

#include "i18n/english.h"
#include "i18n/french.h"
#include "render/miveltaattribute.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct JobFiles {
    std::string cad, script, gcode;
};

class FrenchJob : public allwindowstest::AllWindowsTest {
protected:
    // The texts of the language chosen, as the job's tips and boxes must show them.
    static std::string text(bool french, int slot) {
        std::string& live = miveltaattribute.UiTextTable[slot];
        const std::string left = live;
        french ? FrenchTextTable(slot, slot) : EnglishTextTable(slot, slot);
        const std::string t = live;
        // Put the table back as the switch left it, so that what the job shows next is its own.
        live = left;
        return t;
    }

    JobFiles runJob(bool french, const std::string& name) {
        JobFiles files;
        showMainWindow();
        EXPECT_TRUE(unitconv.metric);
        setMillingRates();
        if (french) {
            chooseFromMenu(f().Language1, {f().French1});
            EXPECT_EQ(f().languageindex, 1);
        }
        EXPECT_EQ(tipNow(), text(french, 163)); // the idle tip

        TForm_LineParameters* d = Form_LineParameters;
        chooseFromMenu(f().Draw1, {f().Line1});
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
        EXPECT_EQ(d->ChkBox_UseMouse->Caption(), french ? "Utiliser la souris" : "Use Mouse");
        if (!d->ChkBox_UseMouse->Checked()) {
            QTest::mouseClick(d->ChkBox_UseMouse->widget(), Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return d->ChkBox_UseMouse->Checked(); }, 10000));
        }
        QTest::mouseClick(d->Butn_Continue->widget(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
        EXPECT_EQ(tipNow(), text(french, 184));
        realClick(100, 120);
        // This tip is shown padded with blanks.
        const std::string other = tipNow();
        EXPECT_EQ(other.substr(0, other.find_last_not_of(' ') + 1), text(french, 8));
        realClick(300, 120);
        EXPECT_EQ(f().objnum, 1);

        chooseFromMenu(f().Machine1, {f().Rout1});
        EXPECT_TRUE(f().routprof);
        EXPECT_EQ(tipNow(), text(french, 154));
        realClick(200, 120);
        EXPECT_TRUE(QTest::qWaitFor([] { return !f().routprof; }, 10000));

        const std::string dir = vcltest::tempDir() + "/" + name;
        std::filesystem::create_directories(dir);
        seam().boxes.clear();
        seam().QueueFile(dir + "/job.cad");
        chooseFromMenu(f().File1, {f().Save2});
        EXPECT_TRUE(seam().boxes.empty());

        seam().QueueBox(IDOK);
        seam().QueueFile(dir + "/job.rs");
        seam().QueueFile(dir + "/job.nc");
        chooseFromMenu(f().Machine1, {f().Export1});
        EXPECT_EQ(seam().boxes.size(), 1u);
        if (!seam().boxes.empty()) {
            EXPECT_EQ(seam().boxes[0].caption, text(french, 498));
            EXPECT_EQ(seam().boxes[0].text, text(french, 497));
        }
        files.cad = readAll(dir + "/job.cad");
        files.script = readAll(dir + "/job.rs");
        files.gcode = readAll(dir + "/job.nc");
        return files;
    }
};

TEST_F(FrenchJob, TheJobInFrenchShowsFrenchTipsAndWritesTheEnglishJobsFiles) {
    const JobFiles english = runJob(false, "english");
    ASSERT_FALSE(english.cad.empty());
    ASSERT_FALSE(english.gcode.empty());
    TearDown();
    SetUp();
    const JobFiles french = runJob(true, "french");
    EXPECT_EQ(french.cad, english.cad);
    EXPECT_EQ(french.script, english.script);
    EXPECT_EQ(french.gcode, english.gcode);
}

} // namespace
