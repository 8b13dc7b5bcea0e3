// The checksum pass, the appending of the checksum and its verification. The sum is a long
// double, which g++ on x86-64 holds in the 80-bit x87 format (64-bit significand, rounding to
// nearest), the precision the files have always been summed in.
#include "files/checksum.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <istream>
#include <limits>
#include <vector>

#include "files/cadtext.h"
#include "model/trace.h"

// Adds up the numbers of a project text as far as the end marker and reduces the sum to 32 bits,
// which callers take as it is, append to a file or compare with the stored value. Text in memory
// and streams read in chunks go through the same scanner: feed, then finish, then result.
// Verification makes two passes over the stream, one by tokens for the sum and one by lines for
// the stored value, and rewinds before each.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the checksum is summed in the 80-bit extended format");

// ---- the pass

static bool isCheckSumSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// An unfinished token stays in `token` between calls, so a number cut by a chunk border is joined
// again: "11" and then "2819 " count as 112819.
void CheckSumScanner::feed(std::string_view text) {
    for (const char c : text) {
        if (state != State::Open) {
            return;
        }
        if (isCheckSumSpace(c)) {
            if (!token.empty()) {
                endToken();
            }
        } else if (token.size() >= CheckSumTokenLimit) {
            state = State::Failed;
        } else {
            token.push_back(c);
        }
    }
}

// The open token is closed first, since a marker at the very end of the text has no white space
// after it to end it.
void CheckSumScanner::finish() {
    if (state == State::Open && !token.empty()) {
        endToken();
    }
    if (state == State::Open) {
        state = State::Failed; // the text ended before the end marker
    }
}

void CheckSumScanner::endToken() {
    double v = 0.0;
    const bool number = parseCadDecimal(token, v);
    token.clear();
    if (!number) {
        state = State::Failed;
        return;
    }
    // Added before the marker test, so the marker is part of the sum: "1.5 2 9999999" sums to
    // 10000002.5 and gives 10000002.
    sum += static_cast<long double>(v);
    if (v == static_cast<double>(EndMarker)) {
        state = State::Reached;
    }
}

int32_t CheckSumScanner::result() const {
    if (state != State::Reached || !std::isfinite(sum)) {
        return CheckSumFailed;
    }
    // Both limits are exact in the 64-bit significand.
    const long double t = std::trunc(sum);
    // Converting a value outside int64 would be undefined, so the range is tested before the cast.
    if (t < -9223372036854775808.0L || t > 9223372036854775807.0L) {
        return CheckSumFailed;
    }
    const int64_t whole = static_cast<int64_t>(t);
    // A sum of 3000000000 has its top bit set within 32 bits and becomes 3000000000 - 4294967296 =
    // -1294967296.
    int64_t low = whole & INT64_C(0xffffffff);
    if (low >= INT64_C(0x80000000)) {
        low -= INT64_C(0x100000000);
    }
    return static_cast<int32_t>(low);
}

int32_t checkSumOfText(std::string_view text) {
    CheckSumScanner scanner;
    scanner.feed(text);
    scanner.finish();
    return scanner.result();
}

// Reads whole chunks straight from the buffer, so the stream may end up well past the marker; a
// caller that reads on must reposition it.
int32_t checkSumDouble(std::istream& in) {
    std::streambuf* buffer = in.rdbuf();
    if (!in || buffer == nullptr) {
        return CheckSumFailed;
    }
    CheckSumScanner scanner;
    std::vector<char> chunk(1 << 16);
    while (!scanner.ended()) {
        const std::streamsize got =
            buffer->sgetn(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        if (got <= 0) {
            break;
        }
        scanner.feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    }
    scanner.finish();
    return scanner.result();
}

int32_t checkSumDouble(const std::string& path) {
    TraceScope trace("checkSumDouble");
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return CheckSumFailed;
    }
    return checkSumDouble(in);
}

// ---- appending

bool writeCheckSumDouble(const std::string& path) {
    TraceScope trace("writeCheckSumDouble");
    const int32_t sum = checkSumDouble(path);
    if (sum == CheckSumFailed) {
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (f == nullptr) {
        return false;
    }
    // The digits follow the file's last byte directly, so the marker line must already have its
    // line end, or the two numbers would merge.
    const std::string text = std::to_string(sum);
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Closed even after a short write; buffered bytes may fail only here.
    const bool closed = std::fclose(f) == 0;
    return written && closed;
}

// ---- verifying

static bool rewindStream(std::istream& in) {
    // Flags are cleared first because seekg does nothing on a failed stream.
    in.clear();
    in.seekg(0, std::ios::beg);
    return static_cast<bool>(in);
}

// The checksum stored after the marker line: 0 when there is no such line or it is empty.
static bool storedCheckSum(std::istream& in, int32_t& stored) {
    CadLineReader lines(in);
    std::string line;
    std::vector<std::string_view> fields;
    int32_t first = 0;
    for (;;) {
        if (!lines.next(line)) {
            stored = 0; // no marker line
            return true;
        }
        if (lines.tooLong()) {
            continue; // never the marker line; the reader refuses it
        }
        if (splitCadFields(line, fields) && !fields.empty() && parseCadInteger(fields[0], first) &&
            first == EndMarker) {
            break;
        }
    }
    if (!lines.next(line)) {
        stored = 0; // nothing after the marker line
        return true;
    }
    if (lines.tooLong() || !splitCadFields(line, fields) || fields.size() > 1) {
        return false;
    }
    stored = 0;
    return fields.empty() || parseCadInteger(fields[0], stored);
}

bool verifyCheckSum(std::istream& in) {
    if (!rewindStream(in)) {
        return false;
    }
    const int32_t computed = checkSumDouble(in);
    // Without the first test a stored -1 would match a failed pass.
    if (computed == CheckSumFailed || !rewindStream(in)) {
        return false;
    }
    int32_t stored = 0;
    return storedCheckSum(in, stored) && stored == computed;
}

bool verifyCheckSum(const std::string& path) {
    TraceScope trace("verifyCheckSum");
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return false;
    }
    return verifyCheckSum(in);
}
