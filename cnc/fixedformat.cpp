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
        if (shift < 128) {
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
    at = std::to_chars(at, at + 20, millionths / Million).ptr;
    *at++ = '.';
    uint64_t fraction = millionths % Million;
    for (int i = 5; i >= 0; --i) {
        at[i] = char('0' + fraction % 10);
        fraction /= 10;
    }
    return at + 6;
}
