// What the French and Spanish tables share: their rows, the ranges they keep in English, and the
// fill that writes a range of slots from both, the About box's title last; and the slot-order
// check of every language's rows.
#pragma once

#include "i18n/english.h"
#include "render/miveltaattribute.h"

#include <algorithm>
#include <cstddef>
#include <string>

struct TranslatedSlot {
    int slot;
    const char* text;
};

// Slots first..last, both included.
struct SlotRange {
    int first;
    int last;
};

// The fill runs in slot order, and every slot lies in the table: the check of every language's
// rows, the English ones included.
template <class Row, std::size_t N> constexpr bool slotsAscendWithinTable(const Row (&rows)[N]) {
    int previous = -1;
    for (const Row& entry : rows) {
        if (entry.slot <= previous || entry.slot >= UiTextSlots) {
            return false;
        }
        previous = entry.slot;
    }
    return true;
}

// Writes every slot from firstslot to lastslot (both included) that the language has a row for
// or keeps in English (from the English table, joined words included); the About box's title is
// the language's word followed by the version and the program's name. Unused slots are left as
// they are.
template <std::size_t Rows, std::size_t Kept>
void FillTranslatedTable(const TranslatedSlot (&rows)[Rows], const SlotRange (&keptEnglish)[Kept],
                         const char* versionWord, int firstslot, int lastslot) {
    for (const TranslatedSlot& entry : rows) {
        if (entry.slot >= firstslot && entry.slot <= lastslot) {
            miveltaattribute.UiTextTable[entry.slot] = entry.text;
        }
    }
    for (const SlotRange& range : keptEnglish) {
        const int first = std::max(range.first, firstslot);
        const int last = std::min(range.last, lastslot);
        if (first <= last) {
            EnglishTextTable(first, last);
        }
    }
    if (firstslot <= AboutTitleSlot && AboutTitleSlot <= lastslot) {
        miveltaattribute.UiTextTable[AboutTitleSlot] = versionWord + VersionAndTitle();
    }
}
