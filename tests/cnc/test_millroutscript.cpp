// The milling rout-script writer: the worked examples byte for byte against golden scripts, the
// chain rules (bridged gaps, connector depths, levels, plunges, passes) by small sequences, a
// chain longer than the old fixed buffer, and failed writes and refusals reported to the caller.
#include "cnc/millroutscript.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "cnc/routscript.h"
#include "tests/cnc/routfixture.h"

using namespace routtest;

namespace {

const std::vector<ObjectRecord> ClosedSquare = {
    line(10000, 10000, 15669, 10000, 0.8),
    line(15669, 10000, 15669, 15669, 0.8),
    line(15669, 15669, 10000, 15669, 0.8),
    line(10000, 15669, 10000, 10000, 0.8),
};

const std::vector<ObjectRecord> OpenL = {
    line(10000, 10000, 15669, 10000, 0.8),
    line(15669, 10000, 15669, 15669, 0.8),
};

bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

} // namespace

// ---- the worked examples

TEST(MillRoutScript, WorkedExamplesMatchTheirGoldenScripts) {
    const std::vector<ObjectRecord> lonePoint = {point(10000, 10000, 1.0)};
    struct Case {
        const char* golden;
        std::vector<ObjectRecord> routs;
        MillingScriptSettings settings;
    } cases[] = {
        {"closed_square.rs", ClosedSquare, settings(0.4, 0.8)},
        {"open_l.rs", OpenL, settings(0.4, 0.8)},
        {"point_peck_off.rs", lonePoint, settings(0.4, 1.0)},
        {"point_peck_on.rs", lonePoint, settings(0.4, 1.0, 0.4, 0.15875, true)},
        // single cut, finishing depth per pass and finish depth all 0.4 cm
        {"point_three_depths.rs", lonePoint, settings(0.4, 0.4, 0.4)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(script(c.routs, c.settings), golden(c.golden)) << c.golden;
    }
}

// Every record kind in one script: a blend chain of two lines, a bridged gap, an arc, a
// parabola, a rotated parabola at a quarter turn, a point deeper than the finish depth behind a
// connector (so a finishing pass follows), and a second chain after a long gap.
TEST(MillRoutScript, EveryRecordKindMatchesItsGoldenScript) {
    const std::vector<ObjectRecord> routs = {
        line(0, 0, 5000, 0, 0.8),
        line(5000, 0, 10000, 0, 0.8),
        arc(10300, 5400, 5000, 972000, 1296000, 10300, 400, 15300, 5400, 0.8),
        parabola(15300, 5400, 16300, 5900, 17300, 5400, -0.0005, 16.3, -126945.0),
        rotatedParabola(0, 0, 500, 250, 1000, 0, -0.001, 1.0, 0.0, 324000, 17300, 5400),
        point(17900, 6400, 1.2),
        line(30000, 30000, 30000, 35000),
    };
    EXPECT_EQ(script(routs, settings(0.4, 0.8)), golden("every_kind.rs"));
}

TEST(MillRoutScript, EmptySequenceWritesAnEmptyFile) {
    EXPECT_EQ(script({}, settings()), "");
    EXPECT_TRUE(exists("out.rs"));
}

// ---- cut chains

// Gaps just below, at and above the bridged gap (900 units for 0.15875 cm), along an axis and on
// a diagonal; with no bridging every gap starts a new chain.
TEST(MillRoutScript, GapsUpToTheBridgedGapAreCutThroughByAConnector) {
    struct Case {
        int32_t gapx, gapy;
        double holdz;
        bool bridged;
    } cases[] = {
        {899, 0, 0.15875, true},     {900, 0, 0.15875, true},   {901, 0, 0.15875, false},
        {0, -900, 0.15875, true},    {540, 720, 0.15875, true}, {541, 720, 0.15875, false},
        {-540, -720, 0.15875, true}, {1, 0, -1.0, false},       {900, 0, -1.0, false},
    };
    for (const Case& c : cases) {
        const int32_t sx = 10000 + c.gapx;
        const int32_t sy = c.gapy;
        const std::vector<ObjectRecord> routs = {line(0, 0, 10000, 0), line(sx, sy, sx + 5000, sy)};
        const std::string second =
            c.bridged ? std::to_string(c.gapx) + " " + std::to_string(c.gapy) + " r 0 2268"
                      : std::to_string(sx) + " " + std::to_string(sy) + " m";
        EXPECT_EQ(script(routs, settings(0.4, 0.4, 0.4, c.holdz)),
                  lines({"0 0 m", "10000 0 r 0 2268", second, "5000 0 r 0 2268"}))
            << c.gapx << "," << c.gapy << " holdz " << c.holdz;
    }
}

TEST(MillRoutScript, ChainRulesBySmallSequences) {
    struct Case {
        const char* what;
        std::vector<ObjectRecord> routs;
        MillingScriptSettings settings;
        std::vector<std::string> expected;
    } cases[] = {
        {"an arc starting exactly at the line's end goes on without a move (and blends)",
         {line(0, 0, 5000, 0), arc(5000, 1000, 1000, -324000, 0, 5000, 0, 6000, 1000)},
         settings(),
         {"0 0 m", "5000 0 r 1 2268", "0 -1000 c 1000 -324000 0 3 2268"}},
        {"a connector takes the depth of the object after the gap, not the deeper one before",
         {line(0, 0, 5000, 0, 0.8), line(5100, 0, 9000, 0, 0.2)},
         settings(0.8, 0.8),
         {"0 0 m", "5000 0 r 0 4535", "100 0 r 0 1134", "3900 0 r 0 1134"}},
        {"touching objects at two depths stay one chain; the shallower repeats at its own depth",
         {line(0, 0, 5000, 0, 0.4), line(5000, 0, 5000, 5000, 0.8)},
         settings(0.4, 0.8),
         {"0 0 m", "5000 0 r 0 2268", "0 5000 r 0 2268", "0 0 m", "5000 0 r 0 2268",
          "0 5000 r 0 4535"}},
        {"a plunge inside a deeper chain is left out of the levels below its own depth",
         {line(0, 0, 5000, 0, 1.0), point(5000, 0, 0.4), line(5000, 0, 5000, 5000, 1.0)},
         settings(0.4, 1.0),
         {"0 0 m", "5000 0 r 0 2268", "0 0 r 0 2268", "0 5000 r 0 2268", "0 0 m", "5000 0 r 0 4536",
          "0 5000 r 0 4536", "0 0 m", "5000 0 r 0 5669", "0 5000 r 0 5669"}},
        {"a plunge whose depth lies between two levels goes down to it at the later one",
         {point(0, 0, 0.5), line(0, 0, 5000, 0, 0.1), point(5000, 0, 1.0)},
         settings(0.4, 1.0),
         {"0 0 m", "0 0 r 0 2268", "5000 0 r 0 567", "0 0 r 0 2268", "0 0 m", "0 0 r 0 2835",
          "5000 0 r 0 567", "0 0 r 0 4536", "0 0 m", "5000 0 r 0 567", "0 0 r 0 5669"}},
        {"a single cut larger than the finish depth: the last roughing level climbs to it",
         {line(0, 0, 5000, 0, 1.0)},
         settings(0.6, 0.4, 0.4),
         {"0 0 m", "5000 0 r 0 3402", "0 0 m", "5000 0 r 0 2268", "0 0 m", "5000 0 r 0 4536",
          "0 0 m", "5000 0 r 0 5669"}},
        {"a finishing pass cuts a chain within the finish depth once more at its full depth",
         {line(0, 0, 5000, 0, 0.3), line(20000, 0, 25000, 0, 0.8)},
         settings(0.4, 0.4, 0.2),
         {"0 0 m", "5000 0 r 0 1701", "20000 0 m", "5000 0 r 0 2268", "20000 0 m",
          "5000 0 r 0 2268", "0 0 m", "5000 0 r 0 1701", "20000 0 m", "5000 0 r 0 3402",
          "20000 0 m", "5000 0 r 0 4535"}},
        {"a point deeper than the finish depth behind a connector calls for the finishing pass",
         {line(0, 0, 5000, 0, 0.4), point(5100, 0, 0.8)},
         settings(0.4, 0.4, 0.4),
         {"0 0 m", "5000 0 r 0 2268", "100 0 r 0 2268", "0 0 r 0 2268", "0 0 m", "5000 0 r 0 2268",
          "100 0 r 0 2268", "0 0 r 0 2268", "0 0 m", "5000 0 r 0 2268", "100 0 r 0 4535",
          "0 0 r 0 4535"}},
        {"negative displacements and coordinates carry a minus sign",
         {line(-100, -200, -5769, -200)},
         settings(),
         {"-100 -200 m", "-5669 0 r 0 2268"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(script(c.routs, c.settings), lines(c.expected)) << c.what;
    }
}

// A depth of single cut of 0 steps one unit at a time. A chain that reaches its depth within 1000
// deeper levels is written whole; one that would need more is not written at all: stopped at the
// last level, the script would pass for the whole job with every cut short of its depth.
TEST(MillRoutScript, DeeperLevelsStopAfterAThousandAndAChainLeftShortIsRefused) {
    const double unit = 1.0 / 5669.29133858;
    std::vector<std::string> expected;
    for (int level = 1; level <= 1001; ++level) {
        expected.push_back("0 0 m"); // the line leaves an open chain
        expected.push_back("5000 0 r 0 " + std::to_string(level));
    }
    EXPECT_EQ(script({line(0, 0, 5000, 0, 1001 * unit)}, settings(0.0, 0.4)), lines(expected));

    const struct {
        const char* what;
        double depth, singlecut, finish, singlecutfinish;
    } refused[] = {
        {"roughing one level short", 1002 * unit, 0.0, 0.4, 0.4},
        {"roughing 0.4 cm deep", 0.4, 0.0, 0.4, 0.4},
        {"finishing short of the depth", 0.8, 0.4, 0.4, 0.0},
    };
    for (const auto& c : refused) {
        const std::vector<ObjectRecord> routs = {line(0, 0, 5000, 0, c.depth)};
        const std::vector<int32_t> flags = ComputeBlendFlags(routs.data(), 1, 0.5);
        std::remove("short.rs");
        const RoutScriptResult result = WriteMillingRoutScriptFile(
            "short.rs", routs.data(), 1, flags, settings(c.singlecut, c.finish, c.singlecutfinish));
        EXPECT_EQ(result.status, RoutScriptStatus::WriteFailed) << c.what;
        EXPECT_FALSE(exists("short.rs")) << c.what;
    }
}

// 150,000 objects in one chain, every other joint a small gap: far more records than the old
// fixed buffer of 100,000 held. The deeper level repeats the first one record for record.
TEST(MillRoutScript, ChainLongerThanTheFixedBufferWritesWhole) {
    constexpr int32_t count = 150000;
    std::vector<ObjectRecord> routs;
    routs.reserve(count);
    int32_t x = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t gap = i % 2 == 1 ? 10 : 0;
        routs.push_back(line(x + gap, 0, x + gap + 100, 0, 0.8));
        x += gap + 100;
    }
    const std::vector<int32_t> flags = ComputeBlendFlags(routs.data(), count, 0.5);
    const RoutScriptResult result =
        WriteMillingRoutScriptFile("long.rs", routs.data(), count, flags, settings(0.4, 0.8));
    ASSERT_TRUE(result.ok());
    constexpr int64_t chainrecords = count + count / 2; // objects and connectors
    EXPECT_EQ(result.records, 2 * (1 + chainrecords));

    std::vector<std::string> read;
    ASSERT_TRUE(ReadRoutScriptLines("long.rs", read));
    ASSERT_EQ(int64_t(read.size()), 2 * (1 + chainrecords));
    EXPECT_EQ(read[0], "0 0 m\n");
    EXPECT_EQ(read[1 + chainrecords], "0 0 m\n"); // the chain is open: back to its first point
    for (int64_t i = 1; i <= chainrecords; ++i) {
        RoutRecord first;
        RoutRecord deeper;
        ASSERT_TRUE(ParseRoutLine(read[size_t(i)], first)) << i;
        ASSERT_TRUE(ParseRoutLine(read[size_t(1 + chainrecords + i)], deeper)) << i;
        ASSERT_EQ(first.depth, 2268) << i;
        ASSERT_EQ(deeper.depth, 4535) << i;
        deeper.depth = first.depth;
        ASSERT_TRUE(SameRoutText(first, deeper)) << i;
    }
}

// ---- failures reported to the caller

TEST(MillRoutScript, FailedWritesAndCloseAreReported) {
    // Small: the buffered text only fails when the file is flushed and closed.
    EXPECT_EQ(WriteMillingRoutScriptFile("/dev/full", ClosedSquare.data(), 4,
                                         std::vector<int32_t>(4, 0), settings(0.4, 0.8))
                  .status,
              RoutScriptStatus::WriteFailed);
    // Large: the writes themselves fail on the way.
    std::vector<ObjectRecord> many;
    for (int32_t i = 0; i < 20000; ++i) {
        many.push_back(line(i * 100, 0, i * 100 + 100, 0));
    }
    EXPECT_EQ(WriteMillingRoutScriptFile("/dev/full", many.data(), int32_t(many.size()),
                                         std::vector<int32_t>(many.size(), 0), settings())
                  .status,
              RoutScriptStatus::WriteFailed);
    // An open file: the writer flushes and reports without closing.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(WriteMillingRoutScript(full, ClosedSquare.data(), 4, std::vector<int32_t>(4, 0),
                                     settings(0.4, 0.8))
                  .status,
              RoutScriptStatus::WriteFailed);
    std::fclose(full);
    // A folder that is a regular file cannot hold the script.
    { std::ofstream("plain") << "x"; }
    EXPECT_EQ(WriteMillingRoutScriptFile("plain/out.rs", ClosedSquare.data(), 4,
                                         std::vector<int32_t>(4, 0), settings())
                  .status,
              RoutScriptStatus::NotCreated);
}

// Objects the records cannot hold exactly are refused before the file is created.
TEST(MillRoutScript, RefusesWhatTheRecordsCannotHold) {
    constexpr int32_t big = std::numeric_limits<int32_t>::max();
    ObjectRecord unknown = line(0, 0, 100, 0);
    unknown.objtype = 7;
    ObjectRecord nandepth = line(0, 0, 100, 0);
    nandepth.depth = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<ObjectRecord> routs;
        int32_t object;
    } cases[] = {
        {"keep-out depth", {line(0, 0, 100, 0), line(100, 0, 200, 0, -1000000.0)}, 1},
        {"unknown type", {unknown}, 0},
        {"empty slot", {line(0, 0, 100, 0), EmptyObjectRecord}, 1},
        {"depth not a number", {nandepth}, 0},
        {"displacement past int32", {line(-big, 0, big, 0)}, 0},
        {"gap past int32", {line(-big, 0, -big + 10, 0), line(big, 0, big - 10, 0)}, 1},
        {"rotated end past int32",
         {rotatedParabola(0, 0, 500, 250, 1000, 0, -0.001, 1.0, 0.0, 0, big - 500, 0)},
         0},
    };
    for (const Case& c : cases) {
        const RoutScriptResult result =
            WriteMillingRoutScriptFile("refused.rs", c.routs.data(), int32_t(c.routs.size()),
                                       std::vector<int32_t>(c.routs.size(), 0), settings());
        EXPECT_EQ(result.status, RoutScriptStatus::BadObject) << c.what;
        EXPECT_EQ(result.object, c.object) << c.what;
        EXPECT_FALSE(exists("refused.rs")) << c.what;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<ObjectRecord> one = {line(0, 0, 100, 0)};
    const MillingScriptSettings badsettings[] = {
        settings(nan),      settings(-1.0), // a step below one unit never gets deeper
        settings(0.4, nan), settings(0.4, 0.4, -1.0), settings(0.4, 0.4, 0.4, nan), settings(1e9),
    };
    for (const MillingScriptSettings& s : badsettings) {
        EXPECT_EQ(WriteMillingRoutScriptFile("refused.rs", one.data(), 1, {0}, s).status,
                  RoutScriptStatus::BadSettings);
        EXPECT_FALSE(exists("refused.rs"));
    }
    // Fewer blend flags than objects.
    EXPECT_EQ(WriteMillingRoutScriptFile("refused.rs", one.data(), 1, {}, settings()).status,
              RoutScriptStatus::BadSettings);
}
