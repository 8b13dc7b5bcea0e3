// The language switch's pieces that take explicit inputs, so the tip search can be checked on its
// own.
#pragma once

#include <string>

// The slots the tip search looks through, and the idle tip it falls back on.
constexpr int TipSearchLastSlot = 560;
constexpr int IdleTipSlot = 78;

// The slot of `shown` among slots 0..TipSearchLastSlot of `table`: the highest exact match, byte
// for byte, or IdleTipSlot when none matches. An empty text matches the last empty slot.
int FindShownTip(const std::string& shown, const std::string* table);
