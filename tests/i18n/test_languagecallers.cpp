// The switch as its callers reach it: Language > English chosen by real clicks on the shown main
// window while a command runs, and the configuration panel's APPLY with no language chosen.
#include "tests/settings/configfixture.h"

#include "vcl/menus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LanguageCallersTest : public configtest::ConfigPanelTest {};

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

} // namespace
