// Random sessions of the Language menu mixed with the unit switch, the Machine menu's standard and
// typed values, F3, the two-points-and-tangent option and the grid size: whenever a language is
// chosen in a state met before, every menu caption, every text of the windows the switch writes
// and every text slot read as they did then, whatever the session went through in between.
#include "dialogs/Input_parameter.h"
#include "tests/i18n/columntexts.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Texts = std::map<std::string, std::string>;

void menuTexts(const TMenuItem* menu, Texts& out) {
    for (int i = 0; i < menu->Count(); ++i) {
        const TMenuItem* item = menu->Items(i);
        out["menu " + item->Name] = item->Caption();
        menuTexts(item, out);
    }
}

// Left out: what the user typed, the tip (the one that stood there, translated) and the value
// box's labels, which the command asking a value writes.
bool noSwitchText(const TControl* c) {
    return dynamic_cast<const TEdit*>(c) != nullptr || c == Form_Mivelta->StaticText4 ||
           c == Form_InputParameter->Label1 || c == Form_InputParameter->Label2;
}

// Keyed by place as well as name: the dialogs' controls carry no names.
void controlTexts(const std::string& place, const TWinControl* parent, Texts& out) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* c = parent->Controls(i);
        if (noSwitchText(c)) {
            continue;
        }
        const std::string key = place + "." + std::to_string(i) + " " + c->Name;
        out[key] = c->Caption() + "|" + c->Text();
        if (const auto* w = dynamic_cast<const TWinControl*>(c)) {
            controlTexts(key, w, out);
        }
    }
}

// What the user reads after a switch.
Texts shownTexts() {
    Texts out;
    menuTexts(Form_Mivelta->Menu()->Items, out);
    const std::pair<const char*, TForm*> windows[] = {
        {"main", Form_Mivelta},
        {"line", Form_LineParameters},
        {"point", Form_PointParameters},
        {"circle", Form_CircleParameters},
        {"parabola", Form_ParabolicParameters},
        {"input", Form_InputParameter},
        {"page setup", Form_ManualPageSetup},
        {"material", Form_DesignSelect},
        {"colour", Form_ColourSelect},
    };
    for (const auto& [name, window] : windows) {
        out[std::string(name) + " window"] = window->Caption();
        controlTexts(name, window, out);
    }
    for (int i = 0; i < UiTextSlots; ++i) {
        out["slot " + std::to_string(i)] = miveltaattribute.UiTextTable[i];
    }
    return out;
}

// Everything a switch reads besides the tip: the language, the unit, snap, the option, the
// Machine menu's ticks and the values behind its custom items.
std::string stateKey(const TForm_Mivelta& m) {
    std::ostringstream s;
    s.precision(17);
    s << m.languageindex << unitconv.metric << m.snapon << m.tangent2pts;
    for (const TMenuItem* item :
         {m.Work12x16, m.Work24x32, m.WorkCustom2, m.BiteDremel181, m.DrillDiameter04763cm1,
          m.DrillCustom1, m.DepthofCut500cm1, m.DepthofCut1}) {
        s << item->Checked();
    }
    for (double v : {m.workwidth, m.workheight, m.drilldiameter, m.depthofcut, m.depthofsinglecut,
                     m.inputvalue2, m.inputvalue3, m.inputdiameter, m.inputdepth}) {
        s << " " << v;
    }
    return s.str();
}

class LanguageSessions : public i18ntest::LanguageWindowTest {
protected:
    // A value typed into the value box the Machine item opened, then Continue.
    static void typeValues(const std::string& first, const std::string& second) {
        Form_InputParameter->Edit_X1->Text = first;
        Form_InputParameter->Edit_X2->Text = second;
        Form_InputParameter->Butn_ContinueClickEventfunc(Form_InputParameter);
    }
};

TEST_F(LanguageSessions, AStateMetAgainShowsTheSameTextsInEachLanguage) {
    TForm_Mivelta& m = *Form_Mivelta;
    std::mt19937 random(20261217);
    std::map<std::string, Texts> first;
    std::map<int, int> comparedPerLanguage;
    std::vector<std::string> steps;

    for (int step = 0; step < 2500; ++step) {
        const bool metric = unitconv.metric;
        const int op = int(random() % 18);
        switch (op) {
        case 0:
        case 1:
            m.English1Click(&m);
            steps.push_back("English");
            break;
        case 2:
        case 3:
            m.French1Click(&m);
            steps.push_back("French");
            break;
        case 4:
        case 5:
            m.Spanish1Click(&m);
            steps.push_back("Spanish");
            break;
        case 6:
            m.UnitMetricClickEvent(&m);
            steps.push_back("metric");
            break;
        case 7:
            m.UnitImperialClickEvent(&m);
            steps.push_back("imperial");
            break;
        case 8:
            (random() % 2 ? m.Work12x16Click(&m) : m.Work24x32Click(&m));
            steps.push_back("standard sheet");
            break;
        case 9:
            (random() % 2 ? m.BiteDremel181Click(&m) : m.DrillDiameter04763cm1Click(&m));
            steps.push_back("standard drill");
            break;
        case 10:
            m.DepthofCut500cm1Click(&m);
            steps.push_back("standard depth");
            break;
        case 11:
            m.WorkCustom2Click(&m);
            typeValues(metric ? "50" : "20", metric ? "30" : "12");
            steps.push_back("custom sheet");
            break;
        case 12:
            m.DrillCustom1Click(&m);
            typeValues(metric ? "0.5" : "0.2", "");
            steps.push_back("custom drill");
            break;
        case 13:
            m.DepthofCut1Click(&m);
            typeValues(metric ? "1.27" : "0.5", metric ? "0.2" : "0.08");
            steps.push_back("custom depth");
            break;
        case 14:
            m.Tangent2pts1Click(&m);
            steps.push_back("tangent option");
            break;
        case 15: {
            WORD f3 = VK_F3;
            m.EscKeyPressfunc(&m, &f3);
            steps.push_back("F3");
            break;
        }
        case 16:
            (random() % 2 ? m.GridBiggerClick(&m) : m.GridSmallerClick(&m));
            steps.push_back("grid size");
            break;
        default:
            m.TimerEventfunc(&m);
            steps.push_back("tick");
            break;
        }
        ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
        if (op > 5) {
            continue;
        }
        // The depth-of-single-cut caption is the timer's: its next tick writes it.
        m.TimerEventfunc(&m);
        Texts now = shownTexts();
        const auto [seen, isnew] = first.emplace(stateKey(m), now);
        if (isnew) {
            continue;
        }
        ++comparedPerLanguage[m.languageindex];
        for (const auto& [name, text] : now) {
            if (seen->second[name] != text) {
                std::string last;
                for (size_t k = steps.size() > 12 ? steps.size() - 12 : 0; k < steps.size(); ++k) {
                    last += " " + steps[k];
                }
                ADD_FAILURE() << name << " reads \"" << text << "\", first \"" << seen->second[name]
                              << "\"; step " << step << ", the last steps:" << last;
            }
        }
    }
    // Each language met a state again often enough for the comparison to mean something.
    for (int language = 0; language < 3; ++language) {
        EXPECT_GE(comparedPerLanguage[language], 20) << language;
    }
}

} // namespace
