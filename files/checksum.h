// The checksum of ".cad" project files: the sum of every number from the start of the file up to
// the first number equal to the end marker, held in 80-bit extended precision; computing it over
// a file or over text as it is written, appending it, and verifying a stored one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

// The answer of a checksum pass that found no end marker, met a token that is not a number, or
// whose sum is not finite or does not fit 64 bits. A true checksum of -1 cannot be told from it.
constexpr int32_t CheckSumFailed = -1;

// Tokens longer than this end the pass as a failure: no line a reader accepts holds one.
constexpr std::size_t CheckSumTokenLimit = 1024;

// The pass over text fed in pieces of any size, so that a writer can sum what it has written so
// far. Tokens are the runs of text between white space (blank, tab, line ends, form feeds); each
// must be a whole decimal number (parseCadDecimal), read as a double and added to the sum; the
// pass ends after the first number equal to EndMarker and ignores everything fed after it.
class CheckSumScanner {
public:
    void feed(std::string_view text);
    // Ends the text: a number that was still open counts now. Feeding after it changes nothing.
    void finish();
    // Whether the end marker was reached or the pass failed; nothing fed later counts.
    bool ended() const { return state != State::Open; }
    // The checksum (the sum truncated toward zero, its low 32 bits as a signed value) once the
    // end marker has been reached; CheckSumFailed otherwise.
    int32_t result() const;

private:
    enum class State { Open, Reached, Failed };
    void endToken();

    State state = State::Open;
    long double sum = 0.0L;
    std::string token;
};

// The checksum of text (the writer's text so far, a test's fixture).
int32_t checkSumOfText(std::string_view text);

// The checksum of the rest of a stream; CheckSumFailed when the stream is not readable.
int32_t checkSumDouble(std::istream& in);

// The checksum of a file's current content; CheckSumFailed when it cannot be opened.
int32_t checkSumDouble(const std::string& path);

// Appends the file's checksum with "%d" (no blank, no line end). False when the checksum is
// CheckSumFailed or the file cannot be opened (nothing is written then), or when the write or the
// closing fails.
bool writeCheckSumDouble(const std::string& path);

// Whether the number stored after the end marker line equals the checksum computed now. The
// marker line is the first line whose first field is EndMarker; the line after it holds the
// stored checksum as a whole integer (trailing blanks allowed), and a missing or empty line
// stands for 0. A line longer than CadLineLimit is read whole and is never the marker line; a
// stored checksum line that is too long or not an int32 fails the test. The stream must be
// seekable: it is read from its start twice.
bool verifyCheckSum(std::istream& in);
bool verifyCheckSum(const std::string& path);
