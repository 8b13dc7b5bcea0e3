// The capacity guard: the one check before every append to the drawing, the rout sequence or a
// buffer of fixed size. When the append would pass the capacity the user is warned and the
// operation changes nothing.
#pragma once

#include <cstdint>

#include "model/objectstore.h"

// Slot of the text table with the warning shown when the capacity would be passed.
constexpr int CapacityWarningSlot = 415;

// True when `adding` more entries fit behind `count` (count + adding <= capacity). Otherwise it
// beeps, shows slot 415's warning titled "      Warning !" with an OK button, sets refocusmain
// and returns false; the caller then changes nothing (a generator that has appended already
// stops, keeping what it made). Negative counts are refused the same way.
bool CapacityGuard(int32_t count, int32_t adding, int32_t capacity = ObjectCapacity);
