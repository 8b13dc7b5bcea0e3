// The rout script's record text: "%d" fields separated by one blank, one record per line, and
// the reader that takes lines back into records without ever stopping on a bad one. Fields are
// formatted by FormatWhole (up to four digits two at a time): the same digits as "%d", without
// the locale machinery.
#include "cnc/routscript.h"

#include "cnc/fixedformat.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>

bool IsPlungeRecord(const RoutRecord& record) {
    return record.kind == RoutKind::Straight && record.first == 0 && record.second == 0 &&
           record.blend == 0;
}

bool SameRoutText(const RoutRecord& a, const RoutRecord& b) {
    if (a.kind != b.kind || a.first != b.first || a.second != b.second) {
        return false;
    }
    if (a.kind == RoutKind::Move) {
        return true;
    }
    for (int i = 0; i < RoutArgCount(a.kind); ++i) {
        if (a.args[i] != b.args[i]) {
            return false;
        }
    }
    return a.blend == b.blend && a.depth == b.depth;
}

// ---- writing

int FormatRoutRecord(const RoutRecord& r, char* text) {
    switch (r.kind) {
    case RoutKind::Move:
    case RoutKind::Straight:
    case RoutKind::Arc:
    case RoutKind::Parabola:
    case RoutKind::RotatedParabola:
        break;
    default:
        text[0] = '\0';
        return 0;
    }
    // At most 10 fields of 11 characters, 10 blanks, the letter, the newline and a NUL.
    char* at = text;
    auto field = [&at](int32_t value) {
        *at = '-';
        at += value < 0 ? 1 : 0;
        at = FormatWhole(value < 0 ? 0u - uint32_t(value) : uint32_t(value), at);
    };
    field(r.first);
    *at++ = ' ';
    field(r.second);
    *at++ = ' ';
    *at++ = char(r.kind);
    if (r.kind != RoutKind::Move) {
        for (int i = 0; i < RoutArgCount(r.kind); ++i) {
            *at++ = ' ';
            field(r.args[i]);
        }
        *at++ = ' ';
        field(r.blend);
        *at++ = ' ';
        field(r.depth);
    }
    *at++ = '\n';
    *at = '\0';
    return int(at - text);
}

std::string FormatRoutRecord(const RoutRecord& record) {
    char text[RoutRecordTextMax];
    const int length = FormatRoutRecord(record, text);
    return std::string(text, static_cast<size_t>(length));
}

// ---- reading

namespace {

// Parsing over a line that ends at a line break: no character ahead is read past it, since it
// is neither a digit, a blank, a sign nor a kind letter, so every step stops on it.

// The integer at `at` ("-" and digits, within int32) into `value`; the character after it, or
// null when there is none.
[[gnu::always_inline]] inline const char* integer(const char* at, int32_t& value) {
    const bool negative = *at == '-';
    at += negative ? 1 : 0;
    unsigned digit = unsigned(*at - '0');
    if (digit > 9) {
        return nullptr;
    }
    uint64_t magnitude = 0;
    do {
        magnitude = magnitude * 10 + digit;
        if (magnitude > uint64_t(std::numeric_limits<int32_t>::max()) + 1) {
            return nullptr; // more digits than any int32 field holds
        }
        digit = unsigned(*++at - '0');
    } while (digit <= 9);
    if (!negative && magnitude > uint64_t(std::numeric_limits<int32_t>::max())) {
        return nullptr;
    }
    value = negative ? int32_t(-int64_t(magnitude)) : int32_t(magnitude);
    return at;
}

// Past at least one blank, as the writer puts exactly one (extra blanks are taken too); null
// when there is none.
[[gnu::always_inline]] inline const char* blanks(const char* at) {
    if (*at != ' ' && *at != '\t') {
        return nullptr;
    }
    do {
        ++at;
    } while (*at == ' ' || *at == '\t');
    return at;
}

[[gnu::always_inline]] inline const char* field(const char* at, int32_t& value) {
    at = blanks(at);
    return at != nullptr ? integer(at, value) : nullptr;
}

bool kindOfLetter(char letter, RoutKind& kind) {
    switch (letter) {
    case 'm':
        kind = RoutKind::Move;
        return true;
    case 'r':
        kind = RoutKind::Straight;
        return true;
    case 'c':
        kind = RoutKind::Arc;
        return true;
    case 'p':
        kind = RoutKind::Parabola;
        return true;
    case 'q':
        kind = RoutKind::RotatedParabola;
        return true;
    default:
        return false;
    }
}

// The record of a line that holds a line break (anything after the first one is not read),
// parsed straight into `parsed`, a record as RoutRecord{} makes it; when the line is no record
// `parsed` may hold part of it. (Parsed into a record on the stack and copied, the copy's wide
// reads would wait on the narrow writes just made.)
bool parseBroken(const char* at, RoutRecord& parsed) {
    if (!((*at >= '0' && *at <= '9') || *at == '-')) {
        return false;
    }
    if ((at = integer(at, parsed.first)) == nullptr || (at = field(at, parsed.second)) == nullptr ||
        (at = blanks(at)) == nullptr || !kindOfLetter(*at, parsed.kind)) {
        return false;
    }
    ++at;
    if (parsed.kind != RoutKind::Move) {
        const int count = RoutArgCount(parsed.kind);
        for (int i = 0; i < count; ++i) {
            if ((at = field(at, parsed.args[i])) == nullptr) {
                return false;
            }
        }
        if ((at = field(at, parsed.blend)) == nullptr || field(at, parsed.depth) == nullptr) {
            return false;
        }
    }
    return true;
}

// The record of the line [begin, end) into `record`, a record as RoutRecord{} makes it, as
// parseBroken: a line without a line break at its end is parsed from a copy that has one.
bool parseRecord(const char* begin, const char* end, RoutRecord& record) {
    if (begin == end) {
        return false;
    }
    if (end[-1] == '\n') {
        return parseBroken(begin, record);
    }
    const size_t length = size_t(end - begin);
    char text[RoutReadChunk + 1];
    if (length < sizeof text) {
        std::memcpy(text, begin, length);
        text[length] = '\n';
        return parseBroken(text, record);
    }
    std::string copy(begin, length);
    copy += '\n';
    return parseBroken(copy.data(), record);
}

} // namespace

bool ReadRoutScriptLines(std::FILE* file, std::vector<std::string>& lines) {
    lines.clear();
    char chunk[RoutReadChunk + 1];
    for (;;) {
        // Read by hand rather than with fgets, so that a NUL byte cannot shorten a line.
        size_t length = 0;
        int c = 0;
        while (length < size_t(RoutReadChunk) && (c = std::fgetc(file)) != EOF) {
            chunk[length++] = static_cast<char>(c);
            if (c == '\n') {
                break;
            }
        }
        if (length > 0) {
            lines.emplace_back(chunk, length);
        }
        if (length == 0 || c == EOF) {
            break;
        }
    }
    return std::ferror(file) == 0;
}

bool ReadRoutScriptLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return false;
    }
    const bool read = ReadRoutScriptLines(file, lines);
    const bool closed = std::fclose(file) == 0;
    return read && closed;
}

bool ReadRoutScriptRecords(const std::string& path, std::vector<RoutRecord>& records) {
    records.clear();
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return false;
    }
    // Room for the records of a regular file by its size (a script's lines are some 20
    // characters), so that the vector seldom moves.
    struct stat st;
    if (::fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        records.reserve(size_t(st.st_size) / 16 + 1);
    }
    // Read a block at a time and parsed while it is fresh: the same lines as
    // ReadRoutScriptLines (up to a line break, at most RoutReadChunk bytes), a line cut by the
    // end of a block taken up again at the start of the next.
    constexpr size_t Block = size_t(1) << 18;
    std::unique_ptr<char[]> text(new char[Block + RoutReadChunk]);
    size_t kept = 0; // bytes of an unfinished line carried over
    bool atend = false;
    while (!atend) {
        const size_t got = std::fread(text.get() + kept, 1, Block, file);
        atend = got < Block;
        const char* at = text.get();
        const char* const end = at + kept + got;
        while (at < end) {
            const size_t ahead = std::min(size_t(end - at), size_t(RoutReadChunk));
            const void* newline = std::memchr(at, '\n', ahead);
            if (newline == nullptr && ahead < size_t(RoutReadChunk) && !atend) {
                break; // the rest of this line is in the next block
            }
            const char* lineend =
                newline != nullptr ? static_cast<const char*>(newline) + 1 : at + ahead;
            // Parsed in place; a line that is no record is taken back.
            records.emplace_back();
            if (!parseRecord(at, lineend, records.back())) {
                records.pop_back();
            }
            at = lineend;
        }
        kept = size_t(end - at);
        std::memmove(text.get(), at, kept);
    }
    const bool read = std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    return read && closed;
}

bool ParseRoutLine(std::string_view line, RoutRecord& record) {
    RoutRecord parsed;
    if (!parseRecord(line.data(), line.data() + line.size(), parsed)) {
        return false;
    }
    record = parsed;
    return true;
}

std::vector<RoutRecord> ParseRoutLines(const std::vector<std::string>& lines) {
    std::vector<RoutRecord> records;
    records.reserve(lines.size());
    RoutRecord record;
    for (const std::string& line : lines) {
        if (ParseRoutLine(line, record)) {
            records.push_back(record);
        }
    }
    return records;
}
