// The English table of the user-interface texts: writes the English text of every used slot of
// miveltaattribute.UiTextTable. The main window's start fills the table with it, and the switch
// to English refills the table with it.
#pragma once

#include <string>

// Writes the English text of every used slot from firstslot to lastslot (both included), in slot
// order, and leaves the unused slots as they are. The slots built from the shared caption words
// take diameterlabel and depthlabel as they stand at the time of the call.
void EnglishTextTable(int firstslot = 0, int lastslot = 599);

// The About box's title ends with these in every language: the version, a blank and the
// program's name ("1.1.28.19 Mivelta").
std::string VersionAndTitle();

// The slot of the About box's title.
constexpr int AboutTitleSlot = 532;
