// The Quick Setting page: every preset on cm and inch panels, milling and lathe, writes its
// rates, spindle speed, G-code boxes, command style and unit, and shows its own picture (each
// picture file of the test is of its own width, so the box tells which file was read); the rate
// boxes a preset unchecks or checks; the presets on the lathe reaching both pages and APPLY; a
// missing picture; the choices cleared from another page; a checked button clicked again.
#include "settings/Configuration.h"

#include <QImage>

#include <map>
#include <string>
#include <vector>

#include "model/unitconv.h"
#include "tests/settings/configfixture.h"
#include "vcl/seam.h"

namespace {

using configtest::ConfigPanelTest;
using configtest::Current;
using configtest::editState;
using configtest::MetricMessage;
using configtest::Pending;
using configtest::statusOf;
using P = TForm_ConfigPanel;

const char* const PictureNames[] = {
    "config_mat_sftplast.bmp",      "config_mat_sftplast_lathe.bmp",
    "config_mat_hrdplast.bmp",      "config_mat_hrdplast_lathe.bmp",
    "config_mat_partwood.bmp",      "config_mat_partwood_lathe.bmp",
    "config_mat_hardwood.bmp",      "config_mat_hardwood_lathe.bmp",
    "config_mat_alumi.bmp",         "config_mat_alumi_lathe.bmp",
    "config_mat_steel.bmp",         "config_mat_steel_lathe.bmp",
    "config_mot_3stp0svr.bmp",      "config_mot_3stp0svr_lathe.bmp",
    "config_mot_xystp_zsvr.bmp",    "config_mot_xystp_zsvr_lathe.bmp",
    "config_mot_zstp_xysvr.bmp",    "config_mot_zstp_xysvr_lathe.bmp",
    "config_mot_0stp3svr.bmp",      "config_mot_0stp3svr_lathe.bmp",
    "config_cnc_emc2.bmp",          "config_cnc_maxnc.bmp",
    "config_cnc_elu860.bmp",        "config_cnc_mach3.bmp",
    "config_cnc_mach4.bmp",         "config_cnc_fanuc.bmp",
    "config_cnc_haas.bmp",          "config_cnc_mazak.bmp",
    "config_cnc_fendrix.bmp",       "config_cnc_fendrix_lathe.bmp",
};

// Picture files in the test's folder (the install folder stands in for it), each its own width.
std::map<std::string, int> writePictures() {
    std::map<std::string, int> widths;
    int width = 10;
    for (const char* name : PictureNames) {
        QImage image(width, 8, QImage::Format_RGB32);
        image.fill(Qt::gray);
        EXPECT_TRUE(image.save(name, "BMP")) << name;
        widths[name] = width++;
    }
    return widths;
}

class QuickSettingTest : public ConfigPanelTest {
protected:
    void SetUp() override {
        ConfigPanelTest::SetUp();
        // The panel's own choices and pictures, not the stand-in of the shared fixture.
        destroyWindows();
        createWindows();
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        startSettings();
    }

    // Opens the panel on the Quick Setting page in the given unit, every choice cleared.
    static void openOnPage(bool metric, bool lathe) {
        lathemode = lathe;
        startSettings();
        if (metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        P* p = panel();
        if (p->Visible()) {
            p->Close(); // as the user does, so that the next opening fills it hidden
        }
        p->PageControl1->ActivePage = p->TabSheet1;
        p->clearquicksetting();
        open();
        p->PageControl1->ActivePage = p->TabSheet7;
        seam().boxes.clear();
    }

    // The G-code option boxes, the short command style and the rate boxes, "x" checked.
    static std::string options() {
        P* p = panel();
        std::string s;
        for (bool checked :
             {p->CheckBox13->Checked(), p->CheckBox14->Checked(), p->CheckBox15->Checked(),
              p->CheckBox4->Checked(), p->CheckBox5->Checked(), p->CheckBox12->Checked(),
              p->RadioButton19->Checked(), p->CheckBox9->Checked(), p->CheckBox10->Checked()}) {
            s += checked ? "x" : "-";
        }
        return s;
    }

    // Edit8 to Edit11 as the user sees them, and the lathe twins.
    static std::string rates() {
        P* p = panel();
        return editState(p->Edit8) + "|" + editState(p->Edit9) + "|" + editState(p->Edit10) +
               "|" + editState(p->Edit11);
    }
    static std::string lathetwins() {
        P* p = panel();
        return editState(p->Edit24) + "|" + editState(p->Edit25) + "|" + editState(p->Edit26) +
               "|" + editState(p->Edit20);
    }

    static int pictureWidth(const TImage* image) {
        const TGraphic* g = image->Picture->Graphic();
        return g == nullptr ? 0 : g->GetWidth();
    }
};

// ---- every preset

struct Case {
    TRadioButton* P::*button;
    int group; // the picture box: 0 Image1, 1 Image2, 2 Image3
    const char* picture;
    const char* lathepicture;
    // What Edit8 to Edit11 show after it in cm and in inches ("" for the edits it leaves alone),
    // or the option boxes it sets.
    std::vector<std::string> cm;
    std::vector<std::string> inches;
    const char* options; // nullptr: left as they were
    bool selectscm;
};

const std::string Keep = "";

const Case Cases[] = {
    {&P::RadioButton15, 0, "config_mat_sftplast.bmp", "config_mat_sftplast_lathe.bmp",
     {Keep, "75.000", "30.000", "24000"}, {Keep, "29.528", "11.811", "24000"}, nullptr, false},
    {&P::RadioButton16, 0, "config_mat_hrdplast.bmp", "config_mat_hrdplast_lathe.bmp",
     {Keep, "45.000", "24.000", "16500"}, {Keep, "17.717", "9.449", "16500"}, nullptr, false},
    {&P::RadioButton18, 0, "config_mat_partwood.bmp", "config_mat_partwood_lathe.bmp",
     {Keep, "60.000", "30.000", "24000"}, {Keep, "23.622", "11.811", "24000"}, nullptr, false},
    {&P::RadioButton55, 0, "config_mat_hardwood.bmp", "config_mat_hardwood_lathe.bmp",
     {Keep, "45.000", "21.000", "18000"}, {Keep, "17.717", "8.268", "18000"}, nullptr, false},
    {&P::RadioButton17, 0, "config_mat_alumi.bmp", "config_mat_alumi_lathe.bmp",
     {Keep, "6.000", "12.000", "7500"}, {Keep, "2.362", "4.724", "7500"}, nullptr, false},
    {&P::RadioButton23, 0, "config_mat_steel.bmp", "config_mat_steel_lathe.bmp",
     {Keep, "6.000", "3.000", "3500"}, {Keep, "2.362", "1.181", "3500"}, nullptr, false},
    {&P::RadioButton24, 1, "config_mot_3stp0svr.bmp", "config_mot_3stp0svr_lathe.bmp",
     {"90.000", Keep, Keep, Keep}, {"35.433", Keep, Keep, Keep}, nullptr, false},
    {&P::RadioButton43, 1, "config_mot_xystp_zsvr.bmp", "config_mot_xystp_zsvr_lathe.bmp",
     {"90.000", Keep, Keep, Keep}, {"35.433", Keep, Keep, Keep}, nullptr, false},
    {&P::RadioButton25, 1, "config_mot_zstp_xysvr.bmp", "config_mot_zstp_xysvr_lathe.bmp",
     {"90.000", Keep, Keep, Keep}, {"35.433", Keep, Keep, Keep}, nullptr, false},
    {&P::RadioButton44, 1, "config_mot_0stp3svr.bmp", "config_mot_0stp3svr_lathe.bmp",
     {"240.000", Keep, Keep, Keep}, {"94.488", Keep, Keep, Keep}, nullptr, false},
    // Rate boxes 13 14 15, invert, issue F, G61/G64, short words, line numbers, feed same line.
    {&P::RadioButton12, 2, "config_cnc_emc2.bmp", "config_cnc_emc2.bmp", {}, {}, "---xxxx--",
     false},
    {&P::RadioButton49, 2, "config_cnc_maxnc.bmp", "config_cnc_maxnc.bmp", {}, {}, "---xx-xxx",
     false},
    {&P::RadioButton47, 2, "config_cnc_elu860.bmp", "config_cnc_elu860.bmp", {}, {}, "xxxx-x---",
     true},
    {&P::RadioButton11, 2, "config_cnc_mach3.bmp", "config_cnc_mach3.bmp", {}, {}, "---xxx-xx",
     false},
    {&P::RadioButton48, 2, "config_cnc_mach4.bmp", "config_cnc_mach4.bmp", {}, {}, "---xxx-xx",
     false},
    {&P::RadioButton14, 2, "config_cnc_fanuc.bmp", "config_cnc_fanuc.bmp", {}, {}, "---xxx-xx",
     false},
    {&P::RadioButton45, 2, "config_cnc_haas.bmp", "config_cnc_haas.bmp", {}, {}, "---xxx-xx",
     false},
    {&P::RadioButton52, 2, "config_cnc_mazak.bmp", "config_cnc_mazak.bmp", {}, {}, "---xxx-xx",
     false},
    {&P::RadioButton13, 2, nullptr, nullptr, {}, {}, "---xx----", false},
    {&P::RadioButton50, 2, nullptr, nullptr, {}, {}, "---xxx-xx", false},
    {&P::RadioButton53, 2, nullptr, nullptr, {}, {}, "---xx-xx-", false},
    {&P::RadioButton54, 2, nullptr, nullptr, {}, {}, "---xx----", false},
    {&P::RadioButton51, 2, nullptr, nullptr, {}, {}, "---xxxxx-", false},
    {&P::RadioButton46, 2, "config_cnc_fendrix.bmp", "config_cnc_fendrix_lathe.bmp", {}, {},
     "xxx--x-xx", false},
};

TEST_F(QuickSettingTest, EveryPresetWritesItsValuesAndShowsItsPictureOnBothUnitsAndPages) {
    const std::map<std::string, int> widths = writePictures();
    for (const bool lathe : {false, true}) {
        for (const bool metric : {true, false}) {
            for (const Case& c : Cases) {
                openOnPage(metric, lathe);
                P* p = panel();
                TRadioButton* button = p->*c.button;
                SCOPED_TRACE(button->Caption() + (metric ? " cm" : " in") +
                             (lathe ? " lathe" : " mill"));
                // The option boxes the other way round first, so that each one shows.
                if (c.options != nullptr) {
                    p->CheckBox4->Checked = !p->CheckBox4->Checked();
                    p->RadioButton20->Checked = true;
                }
                const std::string optionsBefore = options();
                const std::string ratesBefore = rates();
                seam().boxes.clear();
                button->Checked = true;

                const std::vector<std::string>& wanted = metric ? c.cm : c.inches;
                const TEdit* edits[] = {p->Edit8, p->Edit9, p->Edit10, p->Edit11};
                for (size_t i = 0; i < wanted.size(); ++i) {
                    if (!wanted[i].empty()) {
                        EXPECT_EQ(editState(edits[i]), wanted[i] + " free") << i;
                    }
                }
                if (c.options == nullptr) {
                    // The rate boxes of the edits written are unchecked; nothing else changes.
                    std::string kept = optionsBefore;
                    for (size_t i = 0; i < 3; ++i) {
                        if (!wanted[i].empty()) {
                            kept[i] = '-';
                        }
                    }
                    EXPECT_EQ(options(), kept);
                } else {
                    EXPECT_EQ(options(), c.options);
                    // A controller writes no rate: an unchecked box shows the applied rate, here
                    // the start's -1 that APPLY refuses.
                    // (On the lathe the rate toggle itself leaves them empty: see the twins.)
                    if (c.options[0] == '-' && !lathe) {
                        const std::string applied = metric ? "-1.000 free" : "-0.394 free";
                        EXPECT_EQ(rates(), applied + "|" + applied + "|" + applied + "|" +
                                               ratesBefore.substr(ratesBefore.rfind('|') + 1));
                    } else if (c.options[0] == 'x') {
                        EXPECT_EQ(editState(p->Edit8), " fixed");
                        EXPECT_EQ(editState(p->Edit9), " fixed");
                        EXPECT_EQ(editState(p->Edit10), " fixed");
                    }
                }
                if (lathe) {
                    EXPECT_EQ(lathetwins(), rates());
                }
                // The unit: only the controller that selects cm switches an inch panel, with the
                // switch's message.
                EXPECT_EQ(p->RadioButton5->Checked(), metric || c.selectscm);
                if (c.selectscm && !metric) {
                    ASSERT_EQ(seam().boxes.size(), 1u);
                    EXPECT_EQ(seam().boxes[0].text, MetricMessage);
                } else {
                    EXPECT_TRUE(seam().boxes.empty());
                }
                const char* file = lathe ? c.lathepicture : c.picture;
                const TImage* images[] = {p->Image1, p->Image2, p->Image3};
                EXPECT_EQ(pictureWidth(images[c.group]), file == nullptr ? 0 : widths.at(file));
                EXPECT_TRUE(button->Checked());
                EXPECT_EQ(statusOf(p->Label34), Pending);
            }
        }
    }
}

// ---- edge cases

TEST_F(QuickSettingTest, MaterialGivesACheckedCuttingRateBoxItsEditBackWithThePresetRate) {
    openOnPage(true, false);
    P* p = panel();
    p->CheckBox14->Checked = true;
    p->CheckBox15->Checked = true;
    ASSERT_EQ(editState(p->Edit9), " fixed");
    p->RadioButton17->Checked = true; // Aluminum: plunges at twice its cutting rate
    EXPECT_FALSE(p->CheckBox14->Checked());
    EXPECT_FALSE(p->CheckBox15->Checked());
    EXPECT_EQ(editState(p->Edit9), "6.000 free");
    EXPECT_EQ(editState(p->Edit10), "12.000 free");
}

TEST_F(QuickSettingTest, EluOnAnInchPanelSwitchesToCmThenFixesTheThreeRates) {
    openOnPage(false, false);
    P* p = panel();
    p->RadioButton44->Checked = true; // a rate of its own in the rapid edit first
    ASSERT_EQ(editState(p->Edit8), "94.488 free");
    p->RadioButton47->Checked = true;
    EXPECT_TRUE(p->RadioButton5->Checked());
    EXPECT_EQ(p->Label18->Caption(), "Rate   (cm/min):");
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, MetricMessage);
    for (const TEdit* e : {p->Edit8, p->Edit9, p->Edit10}) {
        EXPECT_EQ(editState(e), " fixed");
    }
}

TEST_F(QuickSettingTest, TwoControllersInARowLeaveNoStyleCheckedAndApplyTakesTheLongForm) {
    openOnPage(true, false);
    P* p = panel();
    p->RadioButton12->Checked = true; // EMC2: short
    EXPECT_TRUE(p->RadioButton19->Checked());
    p->RadioButton11->Checked = true; // Mach 3: long
    EXPECT_FALSE(p->RadioButton19->Checked());
    EXPECT_FALSE(p->RadioButton20->Checked());
    // Rates the controller leaves to the panel, so that APPLY takes them.
    p->Edit8->Text = "90.000";
    p->Edit9->Text = "60.000";
    p->Edit10->Text = "30.000";
    f().shortgwords = 1;
    p->Button2->Click();
    ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
    EXPECT_EQ(f().shortgwords, 0);
    EXPECT_EQ(f().invertxy, 1);
    EXPECT_EQ(f().issuelinenumbers, 1);
}

TEST_F(QuickSettingTest, MotorWhoseRateTheEditHoldsLeavesTheApplyStatus) {
    openOnPage(true, false);
    P* p = panel();
    p->CheckBox13->Checked = false;
    p->Edit8->Text = "90.000";
    p->applysettingtext(true);
    p->RadioButton24->Checked = true;
    EXPECT_EQ(statusOf(p->Label34), Current);
    p->RadioButton44->Checked = true;
    EXPECT_EQ(statusOf(p->Label34), Pending);
}

TEST_F(QuickSettingTest, ChangeOnAnotherPageClearsEveryChoiceAndPicture) {
    writePictures();
    openOnPage(true, false);
    P* p = panel();
    p->RadioButton15->Checked = true;
    p->RadioButton24->Checked = true;
    p->RadioButton46->Checked = true;
    ASSERT_NE(pictureWidth(p->Image1), 0);
    ASSERT_NE(pictureWidth(p->Image2), 0);
    ASSERT_NE(pictureWidth(p->Image3), 0);
    p->PageControl1->ActivePage = p->TabSheet5;
    p->Edit12->Text = "7";
    for (TRadioButton* b : p->quicksettingbuttons) {
        EXPECT_FALSE(b->Checked()) << b->Caption();
    }
    EXPECT_EQ(p->quicksettingbuttons.size(), 25u);
    for (const TImage* image : {p->Image1, p->Image2, p->Image3}) {
        EXPECT_EQ(pictureWidth(image), 0);
    }
}

TEST_F(QuickSettingTest, CheckedButtonWritesNothingAnotherAndBackWritesAgain) {
    openOnPage(true, false);
    P* p = panel();
    p->RadioButton15->Checked = true;
    p->Edit9->Text = "50.000";
    p->RadioButton15->Checked = true; // already checked: no preset
    EXPECT_EQ(p->Edit9->Text(), "50.000");
    p->RadioButton16->Checked = true;
    EXPECT_EQ(p->Edit9->Text(), "45.000");
    p->RadioButton15->Checked = true;
    EXPECT_EQ(p->Edit9->Text(), "75.000");
}

TEST_F(QuickSettingTest, MissingPictureLeavesTheBoxEmptyAndThePresetGoesOn) {
    openOnPage(true, false); // no picture files in the test's folder
    P* p = panel();
    p->RadioButton15->Checked = true;
    EXPECT_EQ(pictureWidth(p->Image1), 0);
    EXPECT_EQ(editState(p->Edit9), "75.000 free");
    EXPECT_EQ(editState(p->Edit10), "30.000 free");
    EXPECT_EQ(editState(p->Edit11), "24000 free");
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(QuickSettingTest, OnTheLatheAPresetReachesBothPagesAndApply) {
    openOnPage(true, true);
    P* p = panel();
    p->CheckBox19->Checked = true; // the lathe page's cutting rate left to the controller
    p->RadioButton15->Checked = true;
    EXPECT_EQ(editState(p->Edit9), "75.000 free");
    EXPECT_EQ(editState(p->Edit25), "75.000 free");
    EXPECT_EQ(editState(p->Edit10), "30.000 free");
    EXPECT_EQ(editState(p->Edit26), "30.000 free");
    EXPECT_EQ(p->Edit11->Text(), "24000");
    EXPECT_EQ(p->Edit20->Text(), "24000");
    EXPECT_FALSE(p->CheckBox14->Checked());
    EXPECT_FALSE(p->CheckBox19->Checked());
    p->RadioButton44->Checked = true;
    EXPECT_EQ(p->Edit8->Text(), "240.000");
    EXPECT_EQ(p->Edit24->Text(), "240.000");
    p->Button2->Click();
    ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
    EXPECT_EQ(f().cuttingrate, 75.0);
    EXPECT_EQ(f().downcutrate, 30.0);
    EXPECT_EQ(f().rapidrate, 240.0);
    EXPECT_EQ(f().spindlerpm, 24000);
}

} // namespace
