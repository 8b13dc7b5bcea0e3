// The switch as its callers reach it: Language > English chosen by real clicks on the shown main
// window while a command runs, the configuration panel's APPLY with no language chosen, and the
// language kept in "config.txt" by SAVE and taken up again by the start-up reader.
#include "tests/settings/configfixture.h"

#include "vcl/menus.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class LanguageCallersTest : public configtest::ConfigPanelTest {
protected:
    // The start-up's reading of "config.txt" after a start in English, as a new run makes it.
    static void readAtStart() {
        f().englishfunc(&f());
        f().readconfigfunc();
    }
};

TEST_F(LanguageCallersTest, LanguageMenuByRealClicksKeepsTheRunningCommandsTip) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    f().Copy1->Click();
    ASSERT_TRUE(f().copyseg);
    const std::string tip = tipNow();
    ASSERT_FALSE(tip.empty());
    f().frenchfunc(&f());
    f().Grid1->Caption = "Grid = 0.5cm";

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(f().Language1, {f().English1}));
    EXPECT_EQ(f().languageindex, 0);
    EXPECT_TRUE(f().English1->Checked());
    EXPECT_FALSE(f().French1->Checked());
    EXPECT_EQ(f().Grid1->Caption(), "Grid");
    EXPECT_EQ(tipNow(), tip);
    EXPECT_TRUE(f().copyseg) << "the switch leaves the running command as it was";
}

TEST_F(LanguageCallersTest, ApplyWithNoLanguageChosenSwitchesToEnglish) {
    readShippedSettings(true);
    open();
    f().frenchfunc(&f());
    f().Grid1->Caption = "Grid = 0.5cm";
    panel()->RadioButton1->Checked = false;
    panel()->RadioButton2->Checked = false;
    panel()->RadioButton3->Checked = false;
    f().StaticText5->Caption = "autre";
    panel()->Button2->Click();
    EXPECT_EQ(f().languageindex, 0);
    EXPECT_TRUE(f().English1->Checked());
    // A text only the switch writes.
    EXPECT_EQ(f().StaticText5->Caption(), "F1:INFO  F3:SNAP  F5:TIP  F7:OPTIONS  F9:REDO  ESC:CANCEL");
}

// The first line of the settings file SAVE writes.
std::string savedLanguageLine() {
    std::ifstream in(vcltest::tempDir() + "/mivelta/config.txt", std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line.substr(0, line.find(' '));
}

TEST_F(LanguageCallersTest, TheLanguageOutlastsARestartOnlyAfterSave) {
    lathemode = false;
    readShippedSettings(true);

    // Language > Español writes nothing: the next start is English again.
    f().spanishfunc(&f());
    readAtStart();
    EXPECT_EQ(f().languageindex, 0);

    // Chosen in the menu, then saved from the panel, which opens on that language.
    f().spanishfunc(&f());
    open();
    EXPECT_TRUE(panel()->RadioButton3->Checked());
    panel()->Button1->Click();
    EXPECT_EQ(savedLanguageLine(), "2");
    readAtStart();
    EXPECT_EQ(f().languageindex, 2);
    EXPECT_TRUE(f().Spanish1->Checked());
    EXPECT_EQ(f().File1->Caption(), "&Archivo");

    // Chosen on the panel, applied, then saved.
    open();
    panel()->RadioButton2->Checked = true;
    panel()->Button2->Click();
    panel()->Button1->Click();
    EXPECT_EQ(savedLanguageLine(), "1");
    readAtStart();
    EXPECT_EQ(f().languageindex, 1);
    EXPECT_TRUE(f().French1->Checked());
    EXPECT_EQ(f().File1->Caption(), "&Fichier");
}

} // namespace
