// Feeds and spindle speed through a seeded session of a user's own steps: on the shown panel, in
// either unit and on the milling or the lathe page, the rates and speed typed, or Quick Setting
// presets clicked in any order (Elu 860 switching an inch panel to cm), the feed words on their
// own line or the motion line's; APPLY, sometimes SAVE and a restart; then the milling or the
// lathe export of a line routed by a click. rs274 runs each file: every plunge runs at the down
// rate and every cut at the cutting rate the panel showed at APPLY, with the spindle turning at
// the speed shown from before the first cut. Rates left to the machine's controller are not
// checked. The estimate's machining time stays as it was: its speeds are its own.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "settings/Configuration.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

namespace {

class FeedSession : public allwindowstest::AllWindowsTest {
protected:
    void TearDown() override {
        lathemode = false;
        AllWindowsTest::TearDown();
    }

    static void click(TWinControl* control) {
        QTest::mouseClick(control->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
        Application->ProcessMessages();
    }
    static void page(TTabSheet* sheet) {
        Form_ConfigPanel->PageControl1->ActivePage = sheet;
        Application->ProcessMessages();
    }

    // The program closed and started again (with the saved settings, if any).
    static void restart(bool lathe) {
        destroyWindows();
        lathemode = lathe;
        createWindows();
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        f().Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f().widget(), 10000));
        Application->ProcessMessages();
    }
};

// What the panel showed at APPLY: each rate per minute in the panel's unit (negative: defined in
// the machine's controller), the speed, and whether feed words are written.
struct Shown {
    double rapid = -1.0, cutting = -1.0, down = -1.0;
    int rpm = 0;
    bool feeds = false;
    bool metric = true;
};

TEST_F(FeedSession, RatesAndSpeedShownAtApplyReachBothExportsThroughSaveAndRestart) {
    SKIP_WITHOUT_RS274();
    // This seed clicks presets in both orders and Elu 860 on an inch panel, and exports for
    // milling and for the lathe in both units.
    std::mt19937 rng(9);
    const auto whole = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    lathemode = false;
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    const std::string dir = vcltest::tempDir();
    // The estimate's time of each routing met, by its line.
    std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, double> times;
    bool lathe = false;
    for (int round = 0; round < 16; ++round) {
        if ((round / 5 % 2 == 1) != lathe) {
            lathe = !lathe;
            ASSERT_NO_FATAL_FAILURE(restart(lathe));
        }
        if (f().tracecnt == 0) {
            ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 120, 300, 120));
            ASSERT_NO_FATAL_FAILURE(routByClick(200, 120));
        }
        TForm_ConfigPanel* p = Form_ConfigPanel;
        f().OpenConfigurationPanel1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p->widget(), 10000));
        page(p->TabSheet1);
        const bool metric = whole(0, 1) == 1;
        seam().boxAnswers.assign(4, IDOK); // the unit switch's message
        click(metric ? p->RadioButton5 : p->RadioButton4);
        ASSERT_EQ(p->RadioButton5->Checked(), metric);
        std::string log = "round " + std::to_string(round) + (lathe ? ", lathe" : ", mill") +
                          (metric ? ", cm" : ", in");

        // The rate group of the page shown: rapid, cutting and (milling only) down.
        TCheckBox* const boxes[3] = {lathe ? p->CheckBox18 : p->CheckBox13,
                                     lathe ? p->CheckBox19 : p->CheckBox14, p->CheckBox15};
        TEdit* const edits[3] = {lathe ? p->Edit24 : p->Edit8, lathe ? p->Edit25 : p->Edit9,
                                 p->Edit10};
        TEdit* const speed = lathe ? p->Edit20 : p->Edit11;
        if (round % 2 == 1) {
            // A material, a motor type and a controller, each perhaps, in the memo's order or not.
            page(p->TabSheet7);
            TRadioButton* const materials[] = {p->RadioButton15, p->RadioButton16,
                                               p->RadioButton18, p->RadioButton55,
                                               p->RadioButton17, p->RadioButton23};
            TRadioButton* const motors[] = {p->RadioButton24, p->RadioButton43, p->RadioButton25,
                                            p->RadioButton44};
            TRadioButton* const controllers[] = {
                p->RadioButton12, p->RadioButton49, p->RadioButton47, p->RadioButton11,
                p->RadioButton48, p->RadioButton14, p->RadioButton45, p->RadioButton52,
                p->RadioButton13, p->RadioButton50, p->RadioButton53, p->RadioButton54,
                p->RadioButton51, p->RadioButton46};
            std::vector<TRadioButton*> order = {materials[whole(0, 5)], motors[whole(0, 3)],
                                                controllers[whole(0, 13)]};
            if (whole(0, 1) == 1) {
                std::shuffle(order.begin(), order.end(), rng);
            }
            for (TRadioButton* preset : order) {
                if (whole(0, 3) > 0) {
                    seam().boxAnswers.assign(4, IDOK);
                    click(preset);
                    log += ", " + preset->Caption();
                }
            }
            // A controller that gives a rate back to the program shows the rate applied, which
            // may be the controller's -1 that APPLY refuses: the user types one, or on the lathe,
            // whose pages hide the down rate, chooses a material, which writes it.
            if (lathe && !p->CheckBox15->Checked() && std::stod(p->Edit10->Text()) < 0.0) {
                TRadioButton* const material = materials[whole(0, 5)];
                click(material);
                log += ", " + material->Caption();
            }
            for (int k = 0; k < (lathe ? 2 : 3); ++k) {
                if (!boxes[k]->Checked() && std::stod(edits[k]->Text()) < 0.0) {
                    page(lathe ? p->TabSheet9 : p->TabSheet3);
                    ASSERT_NO_FATAL_FAILURE(type(edits[k], std::to_string(whole(1, 500))));
                }
            }
        } else {
            page(lathe ? p->TabSheet9 : p->TabSheet3);
            for (int k = 0; k < (lathe ? 2 : 3); ++k) {
                const bool controller = whole(0, 4) == 0;
                if (controller != boxes[k]->Checked()) {
                    click(boxes[k]);
                }
                ASSERT_EQ(boxes[k]->Checked(), controller) << log;
                if (!controller) {
                    char text[32];
                    std::snprintf(text, sizeof text, "%.3f", whole(1, 500000) / 1000.0);
                    ASSERT_NO_FATAL_FAILURE(type(edits[k], text));
                }
            }
            ASSERT_NO_FATAL_FAILURE(type(speed, std::to_string(whole(100, 30000))));
            page(p->TabSheet4);
            if (!p->CheckBox5->Checked()) {
                click(p->CheckBox5);
            }
            if ((whole(0, 1) == 1) != p->CheckBox10->Checked()) {
                click(p->CheckBox10);
            }
        }

        Shown shown;
        double* const rates[3] = {&shown.rapid, &shown.cutting, &shown.down};
        for (int k = 0; k < 3; ++k) {
            *rates[k] = boxes[k]->Checked() ? -1.0 : std::stod(edits[k]->Text());
            log += ", rate " + (boxes[k]->Checked() ? std::string("controller") : edits[k]->Text());
        }
        shown.rpm = std::stoi(speed->Text());
        shown.feeds = p->CheckBox5->Checked();
        shown.metric = p->RadioButton5->Checked();
        log += ", " + speed->Text() + " rpm" + (shown.feeds ? "" : ", no feed words") +
               (p->CheckBox10->Checked() ? ", feed on the motion line" : "");

        seam().boxes.clear();
        click(p->Button2);
        ASSERT_TRUE(seam().boxes.empty()) << log << ": " << seam().boxes.front().text;
        if (whole(0, 1) == 1) {
            click(p->Button1);
            log += ", saved";
            if (whole(0, 1) == 1) {
                ASSERT_NO_FATAL_FAILURE(restart(lathe));
                log += ", restarted";
                ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 120, 300, 120));
                ASSERT_NO_FATAL_FAILURE(routByClick(200, 120));
            }
        } else {
            Form_ConfigPanel->Close();
            Application->ProcessMessages();
        }
        ASSERT_FALSE(Form_ConfigPanel->Visible()) << log;

        // The estimate between: its time is that of the routing, whatever the rates.
        seam().QueueBox(IDOK);
        f().ComputeCost1->Click();
        const ObjectRecord& line = RoutObjectArray[0];
        const auto key = std::make_tuple(line.x1, line.y1, line.x2, line.y2);
        if (times.count(key) == 0) {
            times[key] = f().machiningtime;
        }
        EXPECT_EQ(f().machiningtime, times[key]) << log;

        const bool turned = lathe && whole(0, 1) == 1;
        const std::string stem = dir + "/job" + std::to_string(round);
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        seam().QueueFile(stem + ".rs");
        seam().QueueFile(stem + ".nc");
        if (turned) {
            f().Export2Click(f().Export2);
        } else {
            f().Export1Click(f().Export1);
        }
        log += turned ? ", lathe export" : ", milling export";
        ASSERT_TRUE(std::filesystem::exists(stem + ".nc")) << log;
        const std::string gcode = gcodecheck::readAll(stem + ".nc");

        // A rate of the controller's own (or none written) comes from the controller: a feed word
        // first stands for it.
        const bool complete = shown.feeds && shown.cutting > 0.0 && (turned || (shown.down > 0.0));
        const std::string file = turned     ? gcodecheck::latheCopy(stem + ".nc", complete)
                                 : complete ? stem + ".nc"
                                            : gcodecheck::copyWithFeedWord(stem + ".nc");
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(file);
        ASSERT_TRUE(run.accepted) << log << "\n" << run.errors << "\n" << gcode;

        const double unit = shown.metric ? 10.0 : 1.0; // per minute in mm, or in inches
        double feed = 0.0, turning = 0.0, z = 0.0;
        bool clockwise = false;
        int plunges = 0, cuts = 0;
        const auto expectFeed = [&](double rate, const char* what, const gcodecheck::Canon& c) {
            if (shown.feeds && rate > 0.0) {
                EXPECT_NEAR(feed, rate * unit, 1e-4 * rate * unit)
                    << log << ": " << what << " [" << c.line << "]\n"
                    << gcode;
            }
        };
        for (const gcodecheck::Canon& c : run.calls) {
            if (c.name == "SET_FEED_RATE") {
                feed = c.num(0);
            } else if (c.name == "START_SPINDLE_CLOCKWISE") {
                clockwise = true;
            } else if (c.name == "STOP_SPINDLE_TURNING") {
                clockwise = false;
            } else if (c.name == "SET_SPINDLE_SPEED") {
                turning = c.num(1);
            } else if (c.name == "STRAIGHT_TRAVERSE") {
                z = c.num(2);
            } else if (c.name == "STRAIGHT_FEED" || c.name == "ARC_FEED") {
                EXPECT_TRUE(clockwise && turning == shown.rpm)
                    << log << ": the spindle at " << turning << " [" << c.line << "]";
                if (!turned && c.name == "STRAIGHT_FEED" && c.num(2) != z) {
                    expectFeed(shown.down, "a plunge", c);
                    ++plunges;
                    z = c.num(2);
                } else {
                    expectFeed(shown.cutting, "a cut", c);
                    ++cuts;
                }
            }
        }
        EXPECT_GT(cuts, 0) << log;
        EXPECT_EQ(plunges > 0, !turned) << log;
        EXPECT_FALSE(clockwise) << log << ": the spindle still turns at the end";
        if (HasFailure()) {
            return;
        }
    }
}

// The lathe pages hide the down rate. A controller preset unchecks the three "Rate Defined in
// Machine Controller" boxes, and the hidden down-rate edit then shows the applied -1: APPLY took
// the rapid and cutting rates typed on the lathe page but stayed refused by a field the user
// cannot see. On the milling page the same field is shown and still refused.
TEST_F(FeedSession, ALatheControllerPresetIsAppliedWithTheRatesTypedOnTheLathePage) {
    struct Case {
        const char* what;
        bool lathe, metric;
        TRadioButton* TForm_ConfigPanel::*material; // chosen first, or none
        bool taken;
        double down; // cm/min, after APPLY
    };
    const Case cases[] = {
        {"lathe, cm", true, true, nullptr, true, -1.0},
        {"lathe, inches", true, false, nullptr, true, -1.0},
        {"lathe, Soft Plastic first", true, true, &TForm_ConfigPanel::RadioButton15, true, 30.0},
        {"milling, cm", false, true, nullptr, false, -1.0},
    };
    lathemode = false;
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(restart(c.lathe)); // the shipped settings: every rate -1
        ASSERT_EQ(f().downcutrate, -1.0);
        TForm_ConfigPanel* p = Form_ConfigPanel;
        f().OpenConfigurationPanel1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p->widget(), 10000));
        page(p->TabSheet1);
        seam().boxAnswers.assign(4, IDOK); // the unit switch's message
        click(c.metric ? p->RadioButton5 : p->RadioButton4);
        page(p->TabSheet7);
        if (c.material != nullptr) {
            click(p->*c.material);
        }
        click(p->RadioButton12); // EMC2 Linux
        ASSERT_FALSE(p->CheckBox15->Checked());
        page(c.lathe ? p->TabSheet9 : p->TabSheet3);
        ASSERT_NO_FATAL_FAILURE(type(c.lathe ? p->Edit24 : p->Edit8, "240"));
        ASSERT_NO_FATAL_FAILURE(type(c.lathe ? p->Edit25 : p->Edit9, "75"));
        seam().boxes.clear();
        seam().boxAnswers.assign(4, IDOK);
        click(p->Button2);
        const double unit = c.metric ? 1.0 : 2.54;
        EXPECT_EQ(seam().boxes.empty(), c.taken);
        EXPECT_EQ(p->Label34->Caption() == "(Settings are current.)", c.taken);
        EXPECT_NEAR(f().rapidrate, 240 * unit, 1e-9);
        EXPECT_NEAR(f().cuttingrate, 75 * unit, 1e-9);
        EXPECT_EQ(f().downcutrate, c.down);
        p->Close();
        Application->ProcessMessages();
    }
}

} // namespace
