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

    // The full repaint of the main canvas: fills what must be blank (the whole client area on a
    // zoom change, the visible work area when the main window's `repainting` is set or a scroll
    // moved the view), draws every object, arrow and grid dot at the current view (erasing them
    // at the previous view first when a scroll is pending and nothing was filled), then the red
    // outside of the work area, the canvas frame, the status-line separator, the running
    // command's bands, the work-area frame and the markers.
    void UpdateFillExtArea();

    // The main window's mouse cursor: cross over a snappable object, drag otherwise.
    void CursorTurnToCross();
    void CursorTurnToDrag();
    // The cursor position of canvas pixel (X, Y) in centimetres or inches, into cursortext and
    // the status read-out.
    void UpdateDisplayOfCursorPosition(int X, int Y);
    // The frame around the work area at the current view (after a scroll the full repaint has
    // blanked the old one with the band it uncovered).
    void UpdateBorder();
    // The options panel's check boxes and pictures from the input, snap, selection, duplicate
    // and parabola options.
    void UpdateProperties();
    // The text without its first and last character (a quoted path); empty below 3 characters.
    std::string removeQuote(std::string text);
};

extern MiveltaAttributeClass miveltaattribute;
