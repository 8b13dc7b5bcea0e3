// The Spanish table of the user-interface texts: writes the Spanish text of every slot the English
// table writes. The switch to Spanish refills UiTextTable with it.
#pragma once

// Writes the Spanish text of every used slot from firstslot to lastslot (both included), in slot
// order, and leaves the unused slots as they are.
void SpanishTextTable(int firstslot = 0, int lastslot = 599);
