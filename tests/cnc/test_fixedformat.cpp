// The "%f" formatter of the G-code writers against printf and std::to_chars: random values over
// every magnitude a file holds and beyond, exact ties at the sixth decimal (odd multiples of
// 1/128, alone and on whole numbers up to and past 10^8), values at and just either side of half
// a millionth, negative zero, subnormals and the largest doubles.
#include "cnc/fixedformat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string formatted(double v) {
    char text[FixedTextMax];
    return std::string(text, FormatFixed6(v, text));
}

std::string printed(double v) {
    char text[FixedTextMax + 16];
    const int n = std::snprintf(text, sizeof text, "%f", v);
    return std::string(text, size_t(n));
}

std::string charconv(double v) {
    char text[FixedTextMax];
    return std::string(text,
                       std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 6).ptr);
}

} // namespace

TEST(FixedFormat, EveryValueReadsAsPrintfPrintsIt) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  1e-7,
                                  -1e-7,
                                  4.9999999e-7,
                                  5e-7,
                                  5.0000001e-7,
                                  -5e-7,
                                  1.5e-6,
                                  2.5e-6,
                                  0.0078125, // 1/128: a tie, kept at 0.007812
                                  0.0234375, // 3/128: a tie, up to 0.023438
                                  123.4567885,
                                  8.9999999e12,
                                  9.0e12,
                                  9.1e12,
                                  1e15,
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min()};
    for (int k = 1; k < 4000; k += 2) {
        values.push_back(k / 128.0);
        values.push_back(-k / 128.0 - 1000.0);
        values.push_back(std::nextafter(k / 128.0, 0.0));
        values.push_back(std::nextafter(k / 128.0, 1e9));
    }
    // The same ties and their neighbours on top of whole numbers up to and past 10^8, where the
    // formatter changes its arithmetic and a double holds fewer fraction bits.
    for (double whole : {1.0, 1000.0, 65536.0, 1048576.0, 16777216.0, 99999999.0, 1e8, 134217728.0,
                         4294967296.0, 8.99e12}) {
        for (int k = 1; k < 256; k += 2) {
            const double v = whole + k / 128.0;
            for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300)}) {
                values.push_back(w);
                values.push_back(-w);
            }
        }
        for (double w : {whole, std::nextafter(whole, 0.0), std::nextafter(whole, 1e300)}) {
            values.push_back(w);
            values.push_back(-w);
        }
    }
    std::mt19937_64 rng(18);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> power(-12, 14);
    for (int i = 0; i < 40000; ++i) {
        const double v = mantissa(rng) * std::pow(10.0, power(rng));
        values.push_back(i % 2 == 0 ? v : -v);
        // Values near a half millionth, where rounding decides, and the doubles either side.
        const double half = (std::floor(v * 1e6) + 0.5) / 1e6;
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, 1e300));
    }
    int differing = 0;
    for (double v : values) {
        const std::string text = formatted(v);
        if (text != printed(v) || text != charconv(v)) {
            ADD_FAILURE() << "value " << v << " (" << std::hexfloat << v << std::defaultfloat
                          << "): " << text << ", printf " << printed(v) << ", to_chars "
                          << charconv(v);
            if (++differing == 10) {
                break;
            }
        }
    }
}

TEST(FixedFormat, NotANumberAndInfinitiesAreThoseOfToChars) {
    for (double v :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(formatted(v), charconv(v));
    }
}
