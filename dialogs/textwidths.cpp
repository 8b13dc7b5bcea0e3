// The advance widths of the text fonts, as tables of widths and the characters that have them.
#include "dialogs/textwidths.h"

#include <array>
#include <initializer_list>

namespace {

constexpr double NoGlyphWidth = 3.65; // cm, a character the font's table does not list
constexpr double ArialFactor = 1.14387;

// One width and the characters that have it; a pair {a, -b} in `codes` stands for a to b.
struct WidthRow {
    double cm;
    // The list does not own its codes; they are to be read during the tableOf call and not kept.
    std::initializer_list<int> codes;
};

using WidthTable = std::array<double, 95>; // codes 32 to 126

// Spreads the rows over a table indexed by code minus 32, so a lookup needs no search. Codes are
// not range-checked and must lie within 32 to 126; if one appears twice, the later row wins.
WidthTable tableOf(std::initializer_list<WidthRow> rows) {
    WidthTable table;
    table.fill(NoGlyphWidth);
    for (const WidthRow& row : rows) {
        // A range end must directly follow its positive start. A row beginning with a negative
        // code would count from 0 and index outside the table.
        int last = 0;
        for (int code : row.codes) {
            if (code < 0) { // the end of a range begun by the code before
                // For {110, -113} the code 110 is written first, then this loop writes 110 to 113,
                // indexes 78 to 81; writing the start twice is harmless.
                for (int c = last; c <= -code; ++c) {
                    table[c - 32] = row.cm;
                }
            } else {
                table[code - 32] = row.cm;
            }
            last = code;
        }
    }
    return table;
}

// "]" has the width of "[" (the bracket pair is drawn alike).
const WidthTable& outlineTable() {
    // Built once, on the first call, and then shared by reference. Every code from 32 to 126 is
    // listed, so the fallback width does not occur here; "A" (65) gets 1.05516, the starting
    // textbasewidth of TForm_Text.
    static const WidthTable table = tableOf({
        {0.46896, {44, 73, 105, 108, 124}},
        {0.5862, {33, 34, 46, 58, 59, 106}},
        {0.70344, {39, 96, 102, 116}},
        {0.76206, {114}},
        {0.76235, {32}},
        {0.82068, {40, 41, 91, 93, 123, 125}},
        {0.93792, {42, 74, 84, 118, 121}},
        {0.99654, {76, 107, 115, 120, 122}},
        {1.05516, {63, 65, 70, 86, 89, 99, 101}},
        {1.11378, {69, 97, 98, 100, 103, 104, 110, -113, 117}},
        {1.1724, {36, 37, 47, 48, -57, 83, 88, 90, 92}},
        {1.23102, {35, 66, -68, 71, 75, 80, 82}},
        {1.28964, {64, 72, 78, 79, 81, 85, 94, 119}},
        {1.40688, {60, 62, 77, 87}},
        {1.52412, {38, 43, 45, 61, 126}},
        {1.7586, {95, 109}},
    });
    return table;
}

const WidthTable& verdanaTable() {
    // The digits are split into 48 to 50 and 52 to 57 because "3" (51) has its own width, 2.15318
    // instead of 2.153. This table too lists every code from 32 to 126.
    static const WidthTable table = tableOf({
        {0.91034, {39}},
        {0.93028, {105, 108}},
        {1.16575, {106}},
        {1.19063, {102}},
        {1.23278, {44, 46}},
        {1.27247, {32}},
        {1.33191, {33}},
        {1.33456, {116}},
        {1.42628, {73}},
        {1.44604, {114}},
        {1.53776, {45}},
        {1.53793, {40, 41, 47, 58, 59, 91, 92, 93, 124}},
        {1.5404, {74}},
        {1.5554, {34}},
        {1.76354, {115}},
        {1.76371, {99}},
        {1.77853, {122}},
        {1.84556, {63}},
        {1.88507, {76}},
        {1.94469, {70}},
        {2.00413, {118, 121}},
        {2.00431, {107, 120}},
        {2.01665, {101}},
        {2.03394, {97}},
        {2.04135, {80}},
        {2.05387, {111}},
        {2.08351, {89}},
        {2.08598, {84}},
        {2.09109, {103}},
        {2.10838, {98, 100, 112, 113}},
        {2.14066, {69}},
        {2.14313, {104, 110, 117}},
        {2.14806, {123, 125}},
        {2.153, {36, 48, -50, 52, -57, 95, 96}},
        {2.15318, {42, 51}},
        {2.31422, {65, 83}},
        {2.3144, {86}},
        {2.31916, {88, 90}},
        {2.32163, {66}},
        {2.3465, {75}},
        {2.35391, {82}},
        {2.36379, {67}},
        {2.46063, {38}},
        {2.47791, {85}},
        {2.53242, {78}},
        {2.54494, {72}},
        {2.60932, {68}},
        {2.62431, {71}},
        {2.664, {79, 81}},
        {2.77054, {61, 62}},
        {2.77072, {35, 43, 60, 94, 119, 126}},
        {2.85256, {77}},
        {3.29406, {109}},
        {3.34874, {87}},
        {3.38596, {64}},
        {3.64384, {37}},
    });
    return table;
}

const WidthTable& arialTable() {
    // These widths are not yet in final cm: GlyphAdvanceCm multiplies them by ArialFactor. The
    // lower-case letters are not listed and keep the fallback of 3.65.
    static const WidthTable table = tableOf({
        {1.5, {32}},
        {1.52, {73}},
        {2.73, {74}},
        {3.03, {76}},
        {3.04, {48, -57, 91, 92, 94}},
        {3.34, {70, 84, 90}},
        {3.64, {69, 75, 80, 83, 88}},
        {3.65, {65, 66, 86, 89}},
        {3.94, {67, 68, 72, 78, 82, 85}},
        {4.24, {81}},
        {4.25, {71, 79}},
        {4.55, {77}},
        {5.15, {87}},
    });
    return table;
}

// The range test must come before the subtraction: `c` is unsigned, so a code below 32 would wrap
// to a huge index. A code such as 233 gets 3.65.
double tableWidth(const WidthTable& table, char32_t c) {
    return c >= 32 && c <= 126 ? table[c - 32] : NoGlyphWidth;
}

} // namespace

double GlyphAdvanceCm(char32_t c, int font) {
    // Only the low byte counts. The routing bits 64 and 128 do not change the width, so 65 (64 +
    // 1) picks the same table as 1; both bits together match no case and fall to the default.
    switch (font & 0xFF) {
    case 0:
    case 64:
    case 128:
        return tableWidth(outlineTable(), c);
    case 1:
    case 65:
    case 129:
        return tableWidth(verdanaTable(), c);
    case 2:
    case 66:
    case 130:
        // The factor also scales the fallback, so an unlisted character advances 3.65 * 1.14387,
        // about 4.175 cm, while a digit advances 3.04 * 1.14387, about 3.477 cm.
        return tableWidth(arialTable(), c) * ArialFactor;
    default:
        // Any other font code, such as 3 or 4, gives every character the same advance, the space
        // included.
        return NoGlyphWidth;
    }
}
