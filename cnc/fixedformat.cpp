// Six decimals by integer arithmetic: a double is m·2^e with m below 2^53, so m·10^6 fits 128 bits
// and its shift by -e, rounded half to even, is the value in millionths. Values too large for
// 64-bit millionths (and NaN or infinities) go to std::to_chars, which gives the same text.
#include "cnc/fixedformat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint64_t Million = 1000000;
// Below this the value in millionths fits 63 bits.
constexpr double FastLimit = 9.0e12;

// "00" to "99": the six decimals are written two at a time.
constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

} // namespace

char* FormatFixed6(double value, char* out) {
    if (!(std::fabs(value) < FastLimit)) {
        return std::to_chars(out, out + FixedTextMax, value, std::chars_format::fixed, 6).ptr;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = int((bits >> 52) & 0x7ff);
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    int exponent = 0;
    if (biased == 0) {
        exponent = -1074; // subnormal
    } else {
        mantissa |= uint64_t(1) << 52;
        exponent = biased - 1075;
    }

    uint64_t millionths = 0;
    if (exponent >= 0) {
        millionths = (mantissa << exponent) * Million; // below FastLimit: no overflow
    } else {
        const unsigned __int128 scaled = (unsigned __int128)mantissa * Million;
        const int shift = -exponent;
        if (shift < 64) {
            // The usual case (a value of 1/2048 or more): the quotient fits 64 bits, the rest is
            // in the low word.
            const uint64_t low = uint64_t(scaled);
            const uint64_t high = uint64_t(scaled >> 64);
            millionths = (low >> shift) | (shift > 0 ? high << (64 - shift) : 0);
            const uint64_t rest = low & ((uint64_t(1) << shift) - 1);
            const uint64_t half = uint64_t(1) << (shift - 1);
            if (rest > half || (rest == half && (millionths & 1) != 0)) {
                ++millionths;
            }
        } else if (shift < 128) {
            const unsigned __int128 quotient = scaled >> shift;
            const unsigned __int128 rest = scaled - (quotient << shift);
            const unsigned __int128 half = (unsigned __int128)1 << (shift - 1);
            millionths = uint64_t(quotient);
            if (rest > half || (rest == half && (millionths & 1) != 0)) {
                ++millionths;
            }
        }
        // A shift of 128 or more leaves less than half a millionth: 0.
    }

    char* at = out;
    if (negative) {
        *at++ = '-';
    }
    const uint64_t whole = millionths / Million;
    const uint32_t fraction = uint32_t(millionths - whole * Million);
    if (whole < 10) {
        *at++ = char('0' + whole);
    } else if (whole < 100) {
        std::memcpy(at, DigitPairs + 2 * whole, 2);
        at += 2;
    } else if (whole < 1000) {
        *at = char('0' + whole / 100);
        std::memcpy(at + 1, DigitPairs + 2 * (whole % 100), 2);
        at += 3;
    } else if (whole < 10000) {
        std::memcpy(at, DigitPairs + 2 * (whole / 100), 2);
        std::memcpy(at + 2, DigitPairs + 2 * (whole % 100), 2);
        at += 4;
    } else {
        at = std::to_chars(at, at + 20, whole).ptr;
    }
    *at = '.';
    std::memcpy(at + 1, DigitPairs + 2 * (fraction / 10000), 2);
    std::memcpy(at + 3, DigitPairs + 2 * (fraction / 100 % 100), 2);
    std::memcpy(at + 5, DigitPairs + 2 * (fraction % 100), 2);
    return at + 7;
}
