// DrawObjectClass: drawing on screen and printer, the constructions and the undo snapshots; one
// object, drawobject, with no data. Also the two pass switches every screen drawer reads.
#pragma once

class DrawObjectClass {
public:
};

inline DrawObjectClass drawobject;

// Erase and draw passes (both on at start): with eraseatoldview a drawer paints its object over
// in the background colour at the previous view; with drawatnewview it draws it at the current
// view with the caller's pen.
inline unsigned char eraseatoldview = 1;
inline unsigned char drawatnewview = 1;
