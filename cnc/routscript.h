// The rout script (".rs"): its records as values, their exact text, and the reader rules that
// turn a script's lines back into records. Writers and the G-code translators share this file,
// so a record means the same thing on both sides.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The kind letter of a record. Straight records ('r') are lines, connectors and plunges alike.
enum class RoutKind : char {
    Move = 'm',
    Straight = 'r',
    Arc = 'c',
    Parabola = 'p',
    RotatedParabola = 'q',
};

// One record. Lengths are machine units, angles 1/3600 degree.
//   move:             first, second = absolute target; no args, no blend, no depth
//   straight:         first, second = dx, dy
//   arc:              first, second = start minus centre; args = radius, start angle, end angle
//   parabola:         first, second = first point; args = middle x, y, last x, y
//   rotated parabola: as the parabola, in its own frame; args[4] = rotation
// Every record but the move ends with its blend flag and its depth (positive below the surface).
struct RoutRecord {
    RoutKind kind = RoutKind::Move;
    int32_t first = 0;
    int32_t second = 0;
    int32_t args[5] = {};
    int32_t blend = 0;
    int32_t depth = 0;
    int32_t source = -1; // rout index the record was made from; -1 for moves and connectors
};

// Fields between the kind letter and the blend flag: 0, 0, 3, 4 and 5.
inline int RoutArgCount(RoutKind kind) {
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

// A straight record of displacement (0, 0) with flag 0: the drilling of a point. A line of zero
// length with flag 0 reads the same.
bool IsPlungeRecord(const RoutRecord& record);

// Field by field; `source` is not part of the text and is not compared.
bool SameRoutText(const RoutRecord& a, const RoutRecord& b);

// ---- writing
// Longest record text with its newline: 10 fields of at most 11 characters, blanks, letter.
constexpr int RoutRecordTextMax = 128;
// The record's line, newline included, into `text` (RoutRecordTextMax bytes); returns its length.
int FormatRoutRecord(const RoutRecord& record, char* text);
std::string FormatRoutRecord(const RoutRecord& record);

// ---- reading
// Reads are at most 254 characters, so a longer line comes back as several lines.
constexpr int RoutReadChunk = 254;
// The script's lines as the reader takes them, each with its line break when it had one. False
// when the file could not be read to its end.
bool ReadRoutScriptLines(std::FILE* file, std::vector<std::string>& lines);
bool ReadRoutScriptLines(const std::string& path, std::vector<std::string>& lines);
// The records of those lines, as ParseRoutLines takes them, read without a string per line.
bool ReadRoutScriptRecords(const std::string& path, std::vector<RoutRecord>& records);

// A line is a record when it starts with a digit or "-", its kind letter is one of the five and
// it holds every field of that kind as a decimal integer within int32. Anything else is skipped
// (false) and changes nothing. A field ends at the first character that is not a digit, so a
// line break or a "\r\n" after the last field is harmless.
bool ParseRoutLine(std::string_view line, RoutRecord& record);

// Every record of a script's lines, in order, non-records skipped.
std::vector<RoutRecord> ParseRoutLines(const std::vector<std::string>& lines);
