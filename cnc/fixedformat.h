// "%f" without printf: a double with six decimals, exactly as printf prints it in the C locale
// (the binary value rounded to six decimals, half to even, a minus sign for negative values and
// negative zero). Shared by the G-code writers, which print millions of such numbers.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>

// "00" to "99": numbers are written two digits at a time.
inline constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the digits of `whole` at `out` as "%llu" does and returns the end; no NUL. Up to four
// digits (most numbers of a rout script or G-code) go two at a time, without the general
// conversion's count of the digits.
inline char* FormatWhole(uint64_t whole, char* out) {
    if (whole < 10) {
        *out = char('0' + whole);
        return out + 1;
    }
    if (whole < 100) {
        std::memcpy(out, DigitPairs + 2 * whole, 2);
        return out + 2;
    }
    if (whole < 1000) {
        *out = char('0' + whole / 100);
        std::memcpy(out + 1, DigitPairs + 2 * (whole % 100), 2);
        return out + 3;
    }
    if (whole < 10000) {
        std::memcpy(out, DigitPairs + 2 * (whole / 100), 2);
        std::memcpy(out + 2, DigitPairs + 2 * (whole % 100), 2);
        return out + 4;
    }
    return std::to_chars(out, out + 20, whole).ptr;
}

// Longest text FormatFixed6 writes: the largest double has 309 integer digits.
constexpr int FixedTextMax = 400;

// Writes the text of `value` at `out` (FixedTextMax bytes) and returns the end; no NUL.
char* FormatFixed6(double value, char* out);

// Writes a whole number of millionths as FormatFixed6 writes the value it stands for, a minus
// sign first when `negative` (also for zero, as "%f" prints a negative zero); returns the end.
char* FormatMillionths(uint64_t millionths, bool negative, char* out);
