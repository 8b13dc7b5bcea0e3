// What the configuration panel's tests share: every window built as the program builds it, the
// panel opened from the main window, the state of an edit in one word ("58.7 free", " fixed"),
// the two status texts, the whole panel and the settings it shows in one text each, and a
// stand-in Quick Setting choice that shows when the choices are cleared.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "settings/Configuration.h"
#include "model/unitconv.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/comctrls.h"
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

// Every control below `parent`, depth first.
inline void collect(TWinControl* parent, std::vector<TControl*>& out) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        out.push_back(c);
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            collect(w, out);
        }
    }
}

// One line per control of the panel: its caption or text, checked, enabled, visible, colour.
inline std::string panelSnapshot(TForm_ConfigPanel* p) {
    std::vector<TControl*> controls;
    collect(p, controls);
    std::ostringstream out;
    for (TControl* c : controls) {
        out << c->Caption() << "|" << c->Text() << "|" << c->Enabled() << c->Visible() << "|"
            << c->Color();
        if (auto* box = dynamic_cast<TCheckBox*>(c)) {
            out << "|" << box->Checked();
        } else if (auto* button = dynamic_cast<TRadioButton*>(c)) {
            out << "|" << button->Checked();
        } else if (auto* sheet = dynamic_cast<TTabSheet*>(c)) {
            out << "|" << sheet->TabVisible();
        }
        out << "\n";
    }
    out << statusOf(p->Label34) << "\n" << statusOf(p->Label35) << "\n";
    return out.str();
}

// The settings the panel shows, in one text, every real to its last digit.
inline std::string settingsSnapshot(const TForm_Mivelta& f) {
    std::ostringstream out;
    out << std::setprecision(17);
    out << f.languageindex << unitconv.metric << f.workwidth << " " << f.workheight
        << f.workdefault[0] << f.workdefault[1] << f.drilldiameter << " " << f.depthofcut << " "
        << f.depthofsinglecut << " " << f.depthofcutfinish << " " << f.depthofsinglecutfinish
        << f.linkedtomaterial[0] << f.linkedtomaterial[1] << f.linkedtomaterial[2]
        << f.linkedtomaterial[3] << f.clearance << " " << f.rapidrate << " " << f.cuttingrate << " "
        << f.downcutrate << " " << f.firstroutlocation << f.spindlerpm << f.zoriginsurface
        << f.invertxy << f.issuefeedrate << f.issueg61g64 << f.shortgwords << f.issuelinenumbers
        << f.feedsameline << f.peckdrilling << f.ellipsedelta << f.tracewidthcanvas
        << f.tracewidthprint << f.arrowlength << f.wheelincrement << f.parabolastep << f.canvascolor
        << f.backgroundcolor << f.printcolor << f.printfilename << f.inputdiameter << " "
        << f.materialsinglecut[0] << " " << f.materialsinglecut[1] << " " << f.materialsinglecut[2]
        << " " << f.materialsinglecut[3] << " " << f.toolwidthpx;
    return out.str();
}

// Replaces the value at the start of line `line` (from 0) of "config.txt" in the current folder.
inline void setConfigLine(int line, const std::string& value) {
    std::ifstream in("config.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        lines.push_back(l);
    }
    in.close();
    ASSERT_LT(size_t(line), lines.size());
    std::string& l = lines[size_t(line)];
    l = value + l.substr(l.find(' '));
    std::ofstream out("config.txt", std::ios::binary | std::ios::trunc);
    for (const std::string& each : lines) {
        out << each << "\n";
    }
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

    // The shipped settings file read as at start, then the program's unit chosen.
    static void readShippedSettings(bool metric) {
        vcltest::copyData("config.txt");
        f().readconfigfunc();
        if (metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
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
