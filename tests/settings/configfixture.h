// What the configuration panel's tests share: every window built as the program builds it, the
// panel opened from the main window, the state of an edit in one word ("58.7 free", " fixed"),
// the two status texts, and a stand-in Quick Setting choice that shows when the choices are
// cleared.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/Mivelta1.h"
#include "settings/Configuration.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

namespace configtest {

const std::string Inch = "\"";
const std::string ImperialMessage =
    "The settings that were previously made current\nhave been converted to Imperial Unit (in).";
const std::string MetricMessage = "The settings that were previously made current\nhave been "
                                  "converted to Metric SI Unit (cm).";

// "<text> free" for an enabled white edit, "<text> fixed" for a disabled clInactiveCaption one,
// "<text> other" for anything else.
inline std::string editState(const TEdit* e) {
    const bool free = e->Enabled() && e->Color() == clWhite;
    const bool fixed = !e->Enabled() && e->Color() == clInactiveCaption;
    return e->Text() + (free ? " free" : fixed ? " fixed" : " other");
}

// The apply or save status as "<text> <colour> <size> <bold|regular>".
inline std::string statusOf(const TLabel* label) {
    const TFont* font = label->Font;
    const std::string colour = font->Color == clGreen        ? "green"
                               : font->Color == clWindowText ? "windowtext"
                                                             : "other";
    return label->Caption() + " " + colour + " " + std::to_string(font->Size()) +
           (font->Style().Contains(fsBold) ? " bold" : " regular");
}

const std::string Current = "(Settings are current.) green 10 bold";
const std::string Pending = "(Settings will be applied and made current.) windowtext 8 regular";

class ConfigPanelTest : public allwindowstest::AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        // A Quick Setting choice and picture of the test's own, so that clearing shows.
        choice = new TRadioButton(panel());
        choice->Parent = panel()->TabSheet7;
        picture = new TImage(panel());
        picture->Parent = panel()->TabSheet7;
        panel()->quicksettingbuttons = {choice};
        panel()->quicksettingpictures = {picture};
    }

    static TForm_ConfigPanel* panel() { return Form_ConfigPanel; }

    // The program's start values of the settings the panel's value edits show, but for a work
    // area of its own (not the default one).
    static void startSettings() {
        TForm_Mivelta& m = f();
        m.workdefault[0] = m.workdefault[1] = false;
        m.workwidth = 58.7;
        m.workheight = 38.4;
        for (bool& linked : m.linkedtomaterial) {
            linked = true;
        }
        m.drilldiameter = 0.3175;
        m.rapidrate = m.cuttingrate = m.downcutrate = -1.0;
        m.parabolastep = 100;
        m.clearance = 0.0;
    }

    // Configuration > Configuration Panel.
    static void open() { f().OpenConfigurationPanel1->Click(); }

    // A Quick Setting choice made (with its picture), as a preset leaves it.
    void chooseQuickSetting() {
        choice->Checked = true;
        picture->Picture->Bitmap()->Width = 4;
        picture->Picture->Bitmap()->Height = 4;
    }
    bool quickSettingShown() const {
        return choice->Checked() && picture->Picture->Graphic() != nullptr;
    }
    bool quickSettingCleared() const {
        return !choice->Checked() && picture->Picture->Graphic() == nullptr;
    }

    TRadioButton* choice = nullptr;
    TImage* picture = nullptr;
};

} // namespace configtest
