// The French table of the user-interface texts: the switch to French refills
// miveltaattribute.UiTextTable with it.
#pragma once

// Writes the French text of every used slot from firstslot to lastslot (both included); the rows
// that stay English in French get their English text. Unused slots are left as they are.
void FrenchTextTable(int firstslot = 0, int lastslot = 599);
