// The byte-level reading of the two settings files read at start, "config.txt" and "cost.txt":
// their lines, cut to what the program keeps, and the lenient number readings of their values.
// The rules that apply each value live with the main window's readers (app/startup.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

// A settings line keeps at most this many characters; the rest of the line is dropped, so an
// over-long line still counts as one line and shifts none after it.
constexpr std::size_t SettingsLineLimit = 254;

// The next line without its line end ("\n" or "\r\n"), cut to SettingsLineLimit characters; false
// at the end of the stream. Reads the dropped part without keeping it, however long.
bool ReadSettingsLine(std::istream& in, std::string& line);

// The spindle speed the panel takes, either way (the sign is the direction); the file's line
// beyond it is damage.
constexpr int32_t MaxSpindleRpm = 1000000;

// Leading white space, an optional sign, digits; 0 when there are none; held within int32.
int32_t LeadingInteger(const std::string& text);
// Leading white space, an optional sign, digits with an optional fraction and exponent; 0 when
// there are none ("nan", "inf" and hexadecimal are no numbers here). Nothing when the number
// does not fit a double: the caller judges it as a value that fails its test.
std::optional<double> LeadingDecimal(const std::string& text);

// The cost table's first line: the table number, then the twelve coefficients in file order,
// field k + 1 (runs of blanks or tabs separate) giving coefficient k. A coefficient without a
// field, one too large for a double, or one outside 0 to CostCoefficientLimit is nothing: it
// keeps its value.
constexpr std::size_t CostCoefficientCount = 12;
// Every coefficient is a price, a factor or a charge: never negative, and no price list in any
// currency comes near a thousand million. Beyond it a value is damage that would show a total of
// "INF$" or a refusal; within it the largest sheet and the longest job still give a finite total.
constexpr double CostCoefficientLimit = 1e9;
struct CostLine {
    int32_t tableid = 0;
    std::array<std::optional<double>, CostCoefficientCount> coefficients;
};
CostLine ReadCostLine(const std::string& line);
