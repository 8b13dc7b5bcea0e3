// The Spanish texts: the table of user-interface texts (every slot the English table writes) and
// the column of captions and control texts the switch to Spanish writes.
#pragma once

struct LanguageColumn;

// Writes the Spanish text of every used slot from firstslot to lastslot (both included), in slot
// order, and leaves the unused slots as they are.
void SpanishTextTable(int firstslot = 0, int lastslot = 599);

// The Spanish column of captions and control texts the language switch writes.
LanguageColumn SpanishColumn();
