// "%f" without printf: a double with six decimals, exactly as printf prints it in the C locale
// (the binary value rounded to six decimals, half to even, a minus sign for negative values and
// negative zero). Shared by the G-code writers, which print millions of such numbers.
#pragma once

// Longest text FormatFixed6 writes: the largest double has 309 integer digits.
constexpr int FixedTextMax = 400;

// Writes the text of `value` at `out` (FixedTextMax bytes) and returns the end; no NUL.
char* FormatFixed6(double value, char* out);
