// The rout script's record text: "%d" fields separated by one blank, one record per line, and
// the reader that takes lines back into records without ever stopping on a bad one.
#include "cnc/routscript.h"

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
    const int size = RoutRecordTextMax;
    switch (r.kind) {
    case RoutKind::Move:
        return std::snprintf(text, size, "%d %d m\n", r.first, r.second);
    case RoutKind::Straight:
        return std::snprintf(text, size, "%d %d r %d %d\n", r.first, r.second, r.blend, r.depth);
    case RoutKind::Arc:
        return std::snprintf(text, size, "%d %d c %d %d %d %d %d\n", r.first, r.second, r.args[0],
                             r.args[1], r.args[2], r.blend, r.depth);
    case RoutKind::Parabola:
        return std::snprintf(text, size, "%d %d p %d %d %d %d %d %d\n", r.first, r.second,
                             r.args[0], r.args[1], r.args[2], r.args[3], r.blend, r.depth);
    case RoutKind::RotatedParabola:
        return std::snprintf(text, size, "%d %d q %d %d %d %d %d %d %d\n", r.first, r.second,
                             r.args[0], r.args[1], r.args[2], r.args[3], r.args[4], r.blend,
                             r.depth);
    }
    text[0] = '\0';
    return 0;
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

namespace {

// A cursor over one line: blanks between fields, integers as "-" and digits.
struct LineCursor {
    const std::string& line;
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

bool ParseRoutLine(const std::string& line, RoutRecord& record) {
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
