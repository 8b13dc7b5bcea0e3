// Six decimals without printf: the value in millionths, rounded half to even from the exact
// binary value, then its digits. Below 10^8 (every coordinate of a file) the millionths come from
// floating-point arithmetic with the error of the product kept exactly; up to 9·10^12 from
// integer arithmetic on the mantissa; beyond (and NaN or infinities) from std::to_chars, which
// gives the same text.
#include "cnc/fixedformat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint64_t Million = 1000000;
// Below this the value in millionths fits 63 bits.
constexpr double FastLimit = 9.0e12;
// Below this the value in millionths is below 2^52, where a double holds every half integer.
constexpr double SmallLimit = 1.0e8;

// |value|·10^6 rounded half to even, for |value| below SmallLimit. The product is split so that
// its rounding error is known exactly: `high` keeps the top 26 bits of the mantissa and `low` the
// rest, so high·10^6 and low·10^6 (10^6 = 15625·2^6, 14 bits) are exact, and their sum r plus the
// error e of that sum (exact by Fast2Sum, as |high| ≥ |low|) is the exact product. Adding and
// taking away 2^52 rounds r half to even (r < 2^52); only where r lies exactly halfway between
// integers does e decide the side. (The build keeps ISO floating point: no contraction into FMA,
// which would round differently.)
uint64_t smallMillionths(double magnitude) {
    uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits &= ~((uint64_t(1) << 27) - 1);
    double high = 0.0;
    std::memcpy(&high, &bits, sizeof high);
    const double low = magnitude - high;
    const double a = high * 1e6;
    const double b = low * 1e6;
    const double r = a + b;
    const double e = b - (r - a);
    const double nearest = (r + 0x1p52) - 0x1p52;
    const double past = r - nearest; // exact: r and nearest are within half a unit
    uint64_t millionths = uint64_t(nearest);
    if (past == 0.5 && e > 0.0) {
        ++millionths;
    } else if (past == -0.5 && e < 0.0) {
        --millionths;
    }
    return millionths;
}

// |value|·10^6 rounded half to even, for |value| from SmallLimit up to FastLimit: a double is
// m·2^e with m below 2^53, so m·10^6 fits 128 bits and its shift by -e (26 bits at most here),
// rounded half to even, is the value in millionths.
uint64_t largeMillionths(double magnitude) {
    uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const uint64_t mantissa = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
    const int exponent = int((bits >> 52) & 0x7ff) - 1075;
    if (exponent >= 0) {
        return (mantissa << exponent) * Million; // below FastLimit: no overflow
    }
    const unsigned __int128 scaled = (unsigned __int128)mantissa * Million;
    const int shift = -exponent;
    const uint64_t low = uint64_t(scaled);
    const uint64_t high = uint64_t(scaled >> 64);
    uint64_t millionths = (low >> shift) | (high << (64 - shift));
    const uint64_t rest = low & ((uint64_t(1) << shift) - 1);
    const uint64_t half = uint64_t(1) << (shift - 1);
    if (rest > half || (rest == half && (millionths & 1) != 0)) {
        ++millionths;
    }
    return millionths;
}

} // namespace

char* FormatFixed6(double value, char* out) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < FastLimit)) {
        return std::to_chars(out, out + FixedTextMax, value, std::chars_format::fixed, 6).ptr;
    }
    const uint64_t millionths =
        magnitude < SmallLimit ? smallMillionths(magnitude) : largeMillionths(magnitude);
    // A negative zero and a negative value that rounds to zero keep their sign, as in printf.
    return FormatMillionths(millionths, std::signbit(value), out);
}

char* FormatMillionths(uint64_t millionths, bool negative, char* out) {
    // The sign without a branch: signs come in no order a predictor could learn.
    char* at = out;
    *at = '-';
    at += negative ? 1 : 0;
    const uint64_t whole = millionths / Million;
    const uint32_t fraction = uint32_t(millionths - whole * Million);
    at = FormatWhole(whole, at);
    *at = '.';
    std::memcpy(at + 1, DigitPairs + 2 * (fraction / 10000), 2);
    std::memcpy(at + 3, DigitPairs + 2 * (fraction / 100 % 100), 2);
    std::memcpy(at + 5, DigitPairs + 2 * (fraction % 100), 2);
    return at + 7;
}
