// The rout script's records: the exact text of each kind, the reader rules (what is a record,
// what is skipped), reads of at most 254 characters, and every golden script read back into
// records that print as the same lines.
#include "cnc/routscript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/cnc/routfixture.h"

namespace {

RoutRecord record(RoutKind kind, int32_t first, int32_t second, std::vector<int32_t> args = {},
                  int32_t blend = 0, int32_t depth = 0) {
    RoutRecord r;
    r.kind = kind;
    r.first = first;
    r.second = second;
    for (size_t i = 0; i < args.size(); ++i) {
        r.args[i] = args[i];
    }
    r.blend = blend;
    r.depth = depth;
    return r;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::ofstream("script.rs", std::ios::binary) << text;
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadRoutScriptLines("script.rs", lines));
    return lines;
}

} // namespace

TEST(RoutScript, EachKindPrintsItsExactLine) {
    constexpr int32_t lo = -2147483647 - 1;
    struct Case {
        RoutRecord record;
        const char* text;
    } cases[] = {
        {record(RoutKind::Move, 10000, 10000), "10000 10000 m\n"},
        {record(RoutKind::Straight, -5669, 0, {}, 0, 2268), "-5669 0 r 0 2268\n"},
        {record(RoutKind::Straight, 0, 0, {}, 0, 4536), "0 0 r 0 4536\n"},
        {record(RoutKind::Arc, 0, -5000, {5000, 972000, 1296000}, 1, 4535),
         "0 -5000 c 5000 972000 1296000 1 4535\n"},
        {record(RoutKind::Parabola, 15300, 5400, {16300, 5900, 17300, 5400}, 2, 2268),
         "15300 5400 p 16300 5900 17300 5400 2 2268\n"},
        {record(RoutKind::RotatedParabola, 0, 0, {500, 250, 1000, 0, -324000}, 3, -1),
         "0 0 q 500 250 1000 0 -324000 3 -1\n"},
        {record(RoutKind::RotatedParabola, lo, lo, {lo, lo, lo, lo, lo}, lo, lo),
         "-2147483648 -2147483648 q -2147483648 -2147483648 -2147483648 -2147483648 "
         "-2147483648 -2147483648 -2147483648\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatRoutRecord(c.record), c.text);
        RoutRecord back;
        ASSERT_TRUE(ParseRoutLine(c.text, back)) << c.text;
        EXPECT_TRUE(SameRoutText(back, c.record)) << c.text;
    }
}

// Every field as "%d" prints it, on either side of each change in the number of digits and over
// seeded values of every length, in each field of the longest record.
TEST(RoutScript, FieldsPrintAsPercentD) {
    std::vector<int64_t> values = {2147483647, -2147483647 - 1};
    for (int64_t power = 1; power <= 1000000000; power *= 10) {
        for (int64_t v : {power - 1, power, power + 1}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    std::mt19937 rng(18);
    for (int digits = 1; digits <= 9; ++digits) {
        std::uniform_int_distribution<int32_t> any(-999999999, 999999999);
        for (int i = 0; i < 50; ++i) {
            values.push_back(any(rng) % int32_t(std::pow(10, digits)));
        }
    }
    for (int64_t wide : values) {
        const int32_t v = int32_t(wide);
        char field[16];
        std::snprintf(field, sizeof field, "%d", v);
        const std::string f = field;
        const std::string expected = f + " " + f + " q " + f + " " + f + " " + f + " " + f + " " +
                                     f + " " + f + " " + f + "\n";
        EXPECT_EQ(FormatRoutRecord(record(RoutKind::RotatedParabola, v, v, {v, v, v, v, v}, v, v)),
                  expected);
    }
}

TEST(RoutScript, ReaderTakesRecordsAndSkipsEverythingElse) {
    struct Case {
        const char* line;
        bool record;
        const char* reprinted; // the record printed again, when it is one
    } cases[] = {
        {"10000 10000 m\n", true, "10000 10000 m\n"},
        {"-5669 0 r 0 2268\n", true, "-5669 0 r 0 2268\n"},
        {"5669 0 r 0 2268\r\n", true, "5669 0 r 0 2268\n"},
        {"5669 0 r 0 2268", true, "5669 0 r 0 2268\n"}, // the last line may lack its break
        {"1 2 c 3 4 5 6 7\n", true, "1 2 c 3 4 5 6 7\n"},
        {"1  2   r 0\t9\n", true, "1 2 r 0 9\n"}, // extra blanks between fields are taken
        {"1 2 r 0 2268 and more\n", true, "1 2 r 0 2268\n"},
        {"2147483647 -2147483648 m\n", true, "2147483647 -2147483648 m\n"},
        {" 10000 10000 m\n", false, ""},
        {"m 10000 10000\n", false, ""},
        {"\n", false, ""},
        {"", false, ""},
        {"\r\n", false, ""},
        {"10 10 x 1 2\n", false, ""},   // no such kind
        {"10 10 M\n", false, ""},       // kind letters are lower case
        {"1 2 r 0\n", false, ""},       // too few fields
        {"1 2 c 3 4 5 6\n", false, ""}, // too few fields
        {"1 2 r\n", false, ""},
        {"1 2\n", false, ""},
        {"-\n", false, ""},
        {"- 1 2 m\n", false, ""},
        {"1 - m\n", false, ""},
        {"1 2 r 0 -\n", false, ""},
        {"+1 2 m\n", false, ""},
        {"1 +2 m\n", false, ""},
        {"12x 5 m\n", false, ""},
        {"1 2 r0 5\n", false, ""},
        {"2147483648 0 m\n", false, ""}, // past int32
        {"1 2 r 0 -2147483649\n", false, ""},
        {"99999999999999999999999 0 m\n", false, ""},
    };
    for (const Case& c : cases) {
        RoutRecord r;
        r.first = 777;
        const bool isrecord = ParseRoutLine(c.line, r);
        EXPECT_EQ(isrecord, c.record) << "[" << c.line << "]";
        if (isrecord) {
            EXPECT_EQ(FormatRoutRecord(r), c.reprinted) << "[" << c.line << "]";
        } else {
            EXPECT_EQ(r.first, 777) << "a skipped line changes nothing: [" << c.line << "]";
        }
    }
}

TEST(RoutScript, ReadsAreAtMost254Characters) {
    const std::string longline(300, '7');
    const std::string exact(254, '1');
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"\n\n", {"\n", "\n"}},
        {"1 2 m\r\n3 4 m", {"1 2 m\r\n", "3 4 m"}},
        {longline + "\n", {std::string(254, '7'), std::string(46, '7') + "\n"}},
        {exact + "\n1 2 m\n", {exact, "\n", "1 2 m\n"}},
        {exact, {exact}},
        {std::string("1 2 m\0junk\n", 11), {std::string("1 2 m\0junk\n", 11)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linesOf(c.text), c.lines);
    }
    // A record padded past the limit: its head is no record, its tail reads as one of its own.
    const std::string padded = "5" + std::string(253, ' ') + "6 7 m\n";
    const std::vector<RoutRecord> records = ParseRoutLines(linesOf(padded));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(FormatRoutRecord(records[0]), "6 7 m\n");
}

// The export's reader takes the same records as the lines read and parsed one by one: lines
// split at 254 characters, "\r\n", NUL bytes, no final line break, a padded record, and files
// of many reads whose lines, long ones too, are cut anywhere by the end of a read.
TEST(RoutScript, RecordsReadAtOnceAreThoseOfTheLines) {
    std::string many;
    for (int i = 0; i < 20000; ++i) {
        many += std::to_string(i) + " " + std::to_string(-i) + (i % 3 == 0 ? " m\n" : " r 1 7\n");
    }
    std::string mixed;
    std::mt19937 rng(18);
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<int> pad(200, 700);
    while (mixed.size() < 600000) {
        const int k = pick(rng);
        const std::string record =
            std::to_string(k * 37) + " -" + std::to_string(k) + " c 1 2 3 0 4";
        if (k < 3) {
            mixed += std::to_string(k) + std::string(size_t(pad(rng)), ' ') + record + "\n";
        } else if (k < 5) {
            mixed += std::string(size_t(pad(rng)), '9') + "\n";
        } else {
            mixed += record + (k % 7 == 0 ? "\r\n" : "\n");
        }
    }
    const std::string texts[] = {
        "",
        "\n\n",
        "1 2 m\r\n3 4 m",
        std::string(300, '7') + "\n1 2 r 0 5\n",
        std::string(254, '1') + "\n1 2 m\n",
        std::string("1 2 m\0junk\n4 5 m\n", 17),
        "5" + std::string(253, ' ') + "6 7 m\n",
        "x\n-3 -4 c 5 6 7 1 2\n1 2 q 1 2 3 4 5 6 7\n1 2 p 1 2 3 4 5 6\n",
        many,
        mixed.substr(0, mixed.size() - 1), // no final line break
    };
    for (const std::string& text : texts) {
        const std::vector<RoutRecord> expected = ParseRoutLines(linesOf(text));
        std::vector<RoutRecord> records = {RoutRecord{}};
        ASSERT_TRUE(ReadRoutScriptRecords("script.rs", records));
        ASSERT_EQ(records.size(), expected.size()) << text.substr(0, 40);
        for (size_t i = 0; i < records.size(); ++i) {
            ASSERT_TRUE(SameRoutText(records[i], expected[i])) << "record " << i;
        }
    }
    ASSERT_GT(ParseRoutLines(linesOf(many)).size(), 19999u);
}

TEST(RoutScript, MissingScriptCannotBeRead) {
    std::vector<std::string> lines = {"stale"};
    EXPECT_FALSE(ReadRoutScriptLines("no-such.rs", lines));
    EXPECT_TRUE(lines.empty());
    std::vector<RoutRecord> records = {RoutRecord{}};
    EXPECT_FALSE(ReadRoutScriptRecords("no-such.rs", records));
    EXPECT_TRUE(records.empty());
}

// Every line the writer produced is a record, and prints back as the same line.
TEST(RoutScript, GoldenScriptsReadBackLineForLine) {
    for (const char* name : {"closed_square.rs", "open_l.rs", "point_peck_off.rs",
                             "point_peck_on.rs", "point_three_depths.rs", "every_kind.rs"}) {
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadRoutScriptLines(std::string(MIVELTA_CNC_GOLDEN) + "/" + name, lines));
        const std::vector<RoutRecord> records = ParseRoutLines(lines);
        ASSERT_EQ(records.size(), lines.size()) << name;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(FormatRoutRecord(records[i]), lines[i]) << name << " line " << i;
        }
    }
}
