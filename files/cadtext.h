// The text of ".cad" project files: the section markers, the line limit, the line reader every
// reader of the format shares (CR LF or LF, no splitting of long lines) and the number grammar
// the checksum and the reader accept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Section markers, each alone on its line.
constexpr int32_t ObjectsMarker = 1111111;   // drawing objects follow
constexpr int32_t RoutMarker = 7777777;      // rout objects follow
constexpr int32_t RoutIndexMarker = 8888888; // one rout index per drawing object follows
constexpr int32_t EndMarker = 9999999;       // the checksum line follows

// The seventh header field, written by every writer and read by none.
constexpr int32_t CadHeaderTag = 112819;

// Characters a line may hold, its line end not counted.
constexpr std::size_t CadLineLimit = 254;

// Reads the lines of a stream from its current position. A line ends at "\n" (a "\r" before it
// is dropped) or at the end of the text; a line longer than the limit (CadLineLimit unless the
// reader of another format gives its own) is consumed whole and reported, never cut into pieces
// that would read as lines of their own, and never held beyond the limit.
class CadLineReader {
public:
    explicit CadLineReader(std::istream& in, std::size_t limit = CadLineLimit);

    // The next line without its line end; false when the text has ended.
    bool next(std::string& line);
    // Whether the line last returned was longer than the limit (its text is then cut short).
    bool tooLong() const { return toolong; }
    // 1 for the first line; 64 bits, as a file may hold more lines than an int counts.
    int64_t lineNumber() const { return linenumber; }

private:
    std::streambuf* buffer;
    std::size_t limit;
    bool toolong = false;
    int64_t linenumber = 0;
};

// A whole decimal integer: an optional sign and digits, nothing else, within int32.
bool parseCadInteger(std::string_view text, int32_t& value);

// A whole decimal number: an optional sign, digits with an optional "." and fraction (at least
// one digit in all), an optional exponent. Hexadecimal, "inf", "nan" and numbers too large or too
// small for a double are refused; the result is finite. Independent of the locale.
bool parseCadDecimal(std::string_view text, double& value);

// The number of characters "%.*f" writes for a finite value with `decimals` decimals (at most
// 20), as the project writer formats it.
std::size_t CadFixedTextLength(double value, int decimals);

// Splits a line into its fields: trailing blanks and tabs dropped, then fields separated by one
// blank each. False when a field is empty (a leading blank or two blanks in a row). An empty line
// has no fields.
bool splitCadFields(std::string_view line, std::vector<std::string_view>& fields);
