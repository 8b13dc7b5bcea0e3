// The rout script's record text: "%d" fields separated by one blank, one record per line, and
// the reader that takes lines back into records without ever stopping on a bad one. Fields are
// formatted with std::to_chars: the same digits as "%d", without the locale machinery.
#include "cnc/routscript.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <limits>

int RoutArgCount(RoutKind kind) {
    switch (kind) {
    case RoutKind::Arc:
        return 3;
    case RoutKind::Parabola:
        return 4;
    case RoutKind::RotatedParabola:
        return 5;
    case RoutKind::Move:
    case RoutKind::Straight:
        break;
    }
    return 0;
}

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
    auto field = [&at](int32_t value) { at = std::to_chars(at, at + 11, value).ptr; };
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
    // Read straight into one buffer, sized by the file when it is a regular file.
    std::string text;
    struct stat st;
    size_t step = size_t(1) << 16;
    if (::fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        step = std::max(step, size_t(st.st_size) + 1);
    }
    size_t used = 0;
    for (;;) {
        text.resize(used + step);
        const size_t got = std::fread(&text[used], 1, step, file);
        used += got;
        if (got < step) {
            break;
        }
    }
    text.resize(used);
    const bool read = std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    // The same lines as ReadRoutScriptLines: up to a line break, at most RoutReadChunk bytes.
    const std::string_view all(text);
    records.reserve(size_t(std::count(all.begin(), all.end(), '\n')) +
                    all.size() / size_t(RoutReadChunk) + 1);
    RoutRecord record;
    for (size_t at = 0; at < all.size();) {
        const std::string_view ahead = all.substr(at, size_t(RoutReadChunk));
        const size_t newline = ahead.find('\n');
        const size_t end = at + (newline != std::string_view::npos ? newline + 1 : ahead.size());
        if (ParseRoutLine(all.substr(at, end - at), record)) {
            records.push_back(record);
        }
        at = end;
    }
    return read && closed;
}

namespace {

// A cursor over one line: blanks between fields, integers as "-" and digits.
struct LineCursor {
    std::string_view line;
    size_t at = 0;

    bool atDigit() const { return at < line.size() && line[at] >= '0' && line[at] <= '9'; }

    // At least one blank, as the writer puts exactly one; extra blanks are taken too.
    bool blanks() {
        const size_t from = at;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        return at > from;
    }

    bool integer(int32_t& value) {
        bool negative = false;
        if (at < line.size() && line[at] == '-') {
            negative = true;
            ++at;
        }
        if (!atDigit()) {
            return false;
        }
        int64_t magnitude = 0;
        while (atDigit()) {
            magnitude = magnitude * 10 + (line[at] - '0');
            if (magnitude > int64_t(std::numeric_limits<int32_t>::max()) + 1) {
                return false; // more digits than any int32 field holds
            }
            ++at;
        }
        const int64_t signedvalue = negative ? -magnitude : magnitude;
        if (signedvalue > std::numeric_limits<int32_t>::max() ||
            signedvalue < std::numeric_limits<int32_t>::min()) {
            return false;
        }
        value = static_cast<int32_t>(signedvalue);
        return true;
    }

    bool field(int32_t& value) { return blanks() && integer(value); }
};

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

} // namespace

bool ParseRoutLine(std::string_view line, RoutRecord& record) {
    if (line.empty() || !((line[0] >= '0' && line[0] <= '9') || line[0] == '-')) {
        return false;
    }
    LineCursor cursor{line};
    RoutRecord parsed;
    if (!cursor.integer(parsed.first) || !cursor.field(parsed.second) || !cursor.blanks() ||
        cursor.at >= line.size() || !kindOfLetter(line[cursor.at], parsed.kind)) {
        return false;
    }
    ++cursor.at;
    if (parsed.kind != RoutKind::Move) {
        for (int i = 0; i < RoutArgCount(parsed.kind); ++i) {
            if (!cursor.field(parsed.args[i])) {
                return false;
            }
        }
        if (!cursor.field(parsed.blend) || !cursor.field(parsed.depth)) {
            return false;
        }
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
