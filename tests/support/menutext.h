// How the menu tests write a menu item's shortcut: "Ctrl+Alt+L", as the help and the menus show it.
#pragma once

#include <string>

#include "vcl/types.h"

namespace menutext {

// "Ctrl+Alt+L" for a shortcut; empty for none.
inline std::string shortcutText(TShortCut shortcut) {
    if (shortcut == 0) {
        return "";
    }
    std::string text;
    if ((shortcut & scCtrl) != 0) {
        text += "Ctrl+";
    }
    if ((shortcut & scAlt) != 0) {
        text += "Alt+";
    }
    if ((shortcut & scShift) != 0) {
        text += "Shift+";
    }
    return text + char(shortcut & 0xFF);
}

} // namespace menutext
