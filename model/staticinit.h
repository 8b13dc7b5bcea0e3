// What the main unit creates before any window exists and releases at the end: the object store,
// the text table's holder, the picture slots, the unit converter, the export line buffer and the
// shared texts. All of it is created by the process's static initialisation, in the order below.
#pragma once

#include <string>

class TBitmap;

constexpr int UiBitmapSlots = 16;
constexpr int ExportLineCapacity = 100000;

// Empty bitmaps until the main window's constructor loads slots 0 to 14; each makes its image on
// first use, so creating them needs no application object.
extern TBitmap* UiBitmaps[UiBitmapSlots];
// Lines of the rout-script and G-code export and of the cost estimate.
extern std::string* ExportLineBuffer;

extern std::string blanktext;     // 89 blanks, for the click state machine
extern std::string versiontext;   // "1.1.28.19"
extern std::string producttitle;  // "Mivelta", for the window and version captions
extern std::string diameterlabel; // "Drill Diameter"
extern std::string depthlabel;    // "Depth of Cut and "

// Runs once before main: the attribute texts empty, the store allocated, the bitmaps created,
// unitconv constructed, the click-state recorder's texts emptied, the export lines created, then
// the shared texts assigned. A second call does nothing.
void Mivelta1_StaticInit();
// Runs at a normal end of the process (never when the exit routine ends it at once): releases the
// texts only, in the reverse order of their creation. The store and the bitmaps are the exit
// routine's to release.
void Mivelta1_StaticFinal();
// Deletes the 16 bitmaps (the exit routine's); safe to call twice.
void ReleaseUiBitmaps();
