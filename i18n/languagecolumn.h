// One language's column of fixed texts: everything the language switch writes besides the text
// table's slots. Each language file builds its column; the switch routine writes any column in
// the same order. A text left out (an absent menu entry, an empty optional) is not written: the
// control keeps what it shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TForm_Mivelta;
class TMenuItem;

using MenuMember = TMenuItem* TForm_Mivelta::*;
using MenuCaptions = std::vector<std::pair<MenuMember, std::string>>;

// The Machine menu's unit-bearing captions in one unit. A custom caption is its head followed by
// the value(s) and the unit mark: head + w + unit + "x" + h + unit for the work size, head + d +
// unit for the drill and head + z + unit for the depth.
struct MachineUnitTexts {
    std::string workSmall;
    std::string workLarge;
    std::string drillSmall;
    std::string drillLarge;
    std::string depth;
    std::string customWork;
    std::string customDrill;
    std::string customDepth;
};

struct MachineTexts {
    MachineUnitTexts metric;
    MachineUnitTexts imperial;
    // The custom items while their custom value is not the chosen one.
    std::string plainWork;
    std::string plainDrill;
    std::string plainDepth;
};

// A label with the unit mark, one text for each unit.
struct UnitPair {
    std::string metric;
    std::string imperial;
};

// The typed-coordinate dialogs and the value input dialog.
struct DialogTexts {
    struct Line {
        std::string caption, twoPoints, point1, point2, pointAngleLength, anglePoint, angle;
        UnitPair length;
        std::string useMouse, next;
    } line;
    struct Point {
        std::string caption, point, useMouse, next;
    } point;
    struct Circle {
        std::string caption, threePoints, point1, point2, point3, centerRadius, useMouse, next,
            center;
        UnitPair radius;
        std::string angle, begin, end;
    } circle;
    struct Parabola {
        std::string caption, point1, point2, point3, useMouse, next, horizontal;
    } parabola;
    struct Input {
        std::string caption, parameters, next;
    } input;
};

// The options panel beside the drawing.
struct SidePanelTexts {
    std::string input, rotation, translation, snap, nearest, center, grid, midPoint, endPoint,
        vertex, tangent, point, intersection, select, duplicate;
};

struct LanguageColumn {
    int32_t index;
    // Writes the language's text of every used slot from the first to the last, both included.
    void (*fillTable)(int firstslot, int lastslot);
    // The snap state box: the slot's text followed by snapPadding; the box's width is set when
    // snapWidth is given.
    std::string snapPadding;
    std::optional<int> snapWidth;
    // The main menu, in writing order: the Tap items (tap + their number) come between menus and
    // menusBeforeExport, the lathe export (written only in lathe mode) before menusAfterExport.
    MenuCaptions menus;
    std::string tap;
    MenuCaptions menusBeforeExport;
    std::string latheExport;
    MenuCaptions menusAfterExport;
    MachineTexts machine;
    DialogTexts dialogs;
    std::string keyLegend;
    SidePanelTexts sidePanel;
};

// The English column, built at each call: its drill captions take diameterlabel as it stands.
LanguageColumn EnglishColumn();
// The French column, built at each call: its imperial custom drill caption keeps diameterlabel.
LanguageColumn FrenchColumn();

// Puts the main window and every built dialog into the column's language.
void switchLanguage(TForm_Mivelta& f, const LanguageColumn& lang);
