// The fixed texts of a language column and the captions a switch writes, for the tests that
// compare the columns, and a language's whole text table.
#pragma once

#include "app/Mivelta1.h"
#include "i18n/languagecolumn.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "tests/app/mainwindowfixture.h"
#include "vcl/menus.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace i18ntest {

using Table = std::array<std::string, UiTextSlots>;

// What `fill` writes over an empty table; the live table is left holding it.
inline Table filledTable(void (*fill)(int, int)) {
    for (std::string& text : miveltaattribute.UiTextTable) {
        text.clear();
    }
    fill(0, UiTextSlots - 1);
    Table copy;
    for (int i = 0; i < UiTextSlots; ++i) {
        copy[i] = miveltaattribute.UiTextTable[i];
    }
    return copy;
}

// The main window with every window built, for the switch tests; the lathe features and the
// metric unit back after each test.
class LanguageWindowTest : public mainwindowtest::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        createWindows();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        lathemode = true;
        unitconv.metric = true;
        unitconv.imperial = false;
    }
    static void setUnit(bool metric) {
        unitconv.metric = metric;
        unitconv.imperial = !metric;
    }

    // A state the switch meets: the unit, lathe mode, snap, the two-points-and-tangent option
    // and the custom Machine items chosen or not.
    struct SwitchState {
        bool metric, lathe, snap, tangent, custom;
        std::string name() const {
            return std::string(metric ? "metric" : "imperial") + (lathe ? " lathe" : "") +
                   (snap ? " snap" : "") + (tangent ? " tangent" : "") + (custom ? " custom" : "");
        }
    };

    // State n (bit 0 metric, 1 lathe, 2 snap, 3 tangent, 4 custom) set on the main window, with
    // a lathe export caption ("as before") only a switch in lathe mode overwrites, and custom
    // values of 50 x 30 cm (their inches in imperial), a 0.5 cm drill and a 1.27 cm depth.
    static SwitchState enterState(int n) {
        const SwitchState s{(n & 1) != 0, (n & 2) != 0, (n & 4) != 0, (n & 8) != 0, (n & 16) != 0};
        TForm_Mivelta& m = *Form_Mivelta;
        setUnit(s.metric);
        lathemode = s.lathe;
        m.snapon = s.snap;
        m.tangent2pts = s.tangent;
        m.Export2->Caption = "as before";
        m.workwidth = s.metric ? 50.0 : 19.68503937;
        m.workheight = s.metric ? 30.0 : 11.81102362;
        m.drilldiameter = 0.5;
        m.depthofcut = 1.27;
        for (TMenuItem* item : {m.WorkCustom2, m.DrillCustom1, m.DepthofCut1}) {
            item->Checked = s.custom;
        }
        return s;
    }
};

// A caption a switch writes, how to read it back, and the text it must read.
struct FixedCaption {
    const char* name;
    std::string (*read)();
    std::string text;
};

// The name and reader of a FixedCaption: a main-window menu item, a control of a window, a
// window's caption.
#define MENU(item) #item, [] { return Form_Mivelta->item->Caption(); }
#define CTRL(form, control) #form "." #control, [] { return form->control->Caption(); }
#define WINDOW(form) #form, [] { return form->Caption(); }

// Every fixed text of a column, named, in one order for every language.
inline std::vector<std::pair<std::string, std::string>> columnTexts(const LanguageColumn& c) {
    std::vector<std::pair<std::string, std::string>> texts;
    const auto add = [&texts](const std::string& name, const std::string& text) {
        texts.emplace_back(name, text);
    };
    int n = 0;
    for (const MenuCaptions* menus : {&c.menus, &c.menusBeforeExport, &c.menusAfterExport}) {
        for (const auto& [member, text] : *menus) {
            add("menu " + std::to_string(n++) + " " + (Form_Mivelta->*member)->Name, text);
        }
    }
    add("tap", c.tap);
    add("lathe export", c.latheExport);
    for (const auto* u : {&c.machine.metric, &c.machine.imperial}) {
        const std::string unit = u == &c.machine.metric ? "metric " : "imperial ";
        add(unit + "work small", u->workSmall);
        add(unit + "work large", u->workLarge);
        add(unit + "drill small", u->drillSmall);
        add(unit + "drill large", u->drillLarge);
        add(unit + "depth", u->depth);
        add(unit + "custom work", u->customWork);
        add(unit + "custom drill", u->customDrill);
        add(unit + "custom depth", u->customDepth);
    }
    add("plain work", c.machine.plainWork);
    add("plain drill", c.machine.plainDrill);
    add("plain depth", c.machine.plainDepth);
    const DialogTexts& d = c.dialogs;
    for (const std::string& t : {d.line.caption,
                                 d.line.twoPoints,
                                 d.line.point1,
                                 d.line.point2,
                                 d.line.pointAngleLength,
                                 d.line.anglePoint,
                                 d.line.angle,
                                 d.line.length.metric,
                                 d.line.length.imperial,
                                 d.line.useMouse,
                                 d.line.next,
                                 d.point.caption,
                                 d.point.point,
                                 d.point.useMouse,
                                 d.point.next,
                                 d.circle.caption,
                                 d.circle.threePoints,
                                 d.circle.point1,
                                 d.circle.point2,
                                 d.circle.point3,
                                 d.circle.centerRadius,
                                 d.circle.useMouse,
                                 d.circle.next,
                                 d.circle.center,
                                 d.circle.radius.metric,
                                 d.circle.radius.imperial,
                                 d.circle.angle,
                                 d.circle.begin,
                                 d.circle.end,
                                 d.parabola.caption,
                                 d.parabola.point1,
                                 d.parabola.point2,
                                 d.parabola.point3,
                                 d.parabola.useMouse,
                                 d.parabola.next,
                                 d.parabola.horizontal,
                                 d.input.caption,
                                 d.input.parameters,
                                 d.input.next}) {
        add("dialog text " + std::to_string(n++), t);
    }
    add("key legend", c.keyLegend);
    const SidePanelTexts& p = c.sidePanel;
    for (const std::string& t :
         {p.input, p.rotation, p.translation, p.snap, p.nearest, p.center, p.grid, p.midPoint,
          p.endPoint, p.vertex, p.tangent, p.point, p.intersection, p.select, p.duplicate}) {
        add("side panel " + std::to_string(n++), t);
    }
    return texts;
}

} // namespace i18ntest
