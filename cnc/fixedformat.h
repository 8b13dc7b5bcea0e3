// "%f" without printf: a double with six decimals, exactly as printf prints it in the C locale
// (the binary value rounded to six decimals, half to even, a minus sign for negative values and
// negative zero). Shared by the G-code writers, which print millions of such numbers.
#pragma once

#include <cstdint>

// Longest text FormatFixed6 writes: the largest double has 309 integer digits.
constexpr int FixedTextMax = 400;

// Writes the text of `value` at `out` (FixedTextMax bytes) and returns the end; no NUL.
char* FormatFixed6(double value, char* out);

// Writes a whole number of millionths as FormatFixed6 writes the value it stands for, a minus
// sign first when `negative` (also for zero, as "%f" prints a negative zero); returns the end.
char* FormatMillionths(uint64_t millionths, bool negative, char* out);
