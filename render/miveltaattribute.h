// MiveltaAttributeClass: the helper behind the main window's furniture (cursor, work-area frame,
// cursor read-out, options panel, full repaint) and holder of the user-interface text table;
// one object, miveltaattribute, built before any window exists.
#pragma once

#include <string>

constexpr int UiTextSlots = 600;

class MiveltaAttributeClass {
public:
    // ---- data (all texts start empty; an unfilled table slot reads as the empty text)
    std::string attributetext;
    std::string cursortext; // the last cursor-position read-out
    std::string UiTextTable[UiTextSlots];
    std::string savedtiptext; // status-line tip saved while the value input box asks

    // ---- drawing and panel helpers
    // The main canvas pen back to the drawing default: copy mode, red, width 1, solid.
    void PenStyleForDrawing();
};

extern MiveltaAttributeClass miveltaattribute;
