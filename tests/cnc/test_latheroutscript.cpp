// The lathe rout-script writer: the worked example byte for byte against its golden file, the gap
// step and the depth classes case by case (bridged gap, travel and keep-out depths, points,
// rotated parabolas), the refusals that create no file, and failing writes that leave no file
// looking complete.
#include "cnc/latheroutscript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "cnc/blendflags.h"
#include "tests/cnc/exportkit.h"
#include "tests/cnc/routfixture.h"

using namespace routtest;
using exportkit::folderNames;

namespace {

// Only the bridged gap is set here and the other settings keep their defaults. The distance is in
// centimetres: 0.15875 cm gives 900 machine units.
LatheScriptSettings gap(double holdzdistance) {
    LatheScriptSettings s;
    s.holdzdistance = holdzdistance;
    return s;
}

// The result of writing `routs` into "lathe.rs" with the blend flags the export computes.
RoutScriptResult writeLathe(const std::vector<ObjectRecord>& routs,
                            const LatheScriptSettings& s = LatheScriptSettings{},
                            const std::string& path = "lathe.rs") {
    // The flags come from the same objects, in the same order and number, as the call below
    // writes. Changing the sequence between the two calls would leave the flags describing other
    // objects.
    const std::vector<int32_t> flags = ComputeBlendFlags(routs.data(), int32_t(routs.size()), 0.5);
    return WriteLatheRoutScriptFile(path, routs.data(), int32_t(routs.size()), flags, s);
}

// The script written, read back whole.
std::string latheScript(const std::vector<ObjectRecord>& routs,
                        const LatheScriptSettings& s = LatheScriptSettings{}) {
    const RoutScriptResult result = writeLathe(routs, s);
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function returning
    // void. After a failed write the read below still runs, so the text comparison may fail as
    // well; the status printed here is the one to look at first.
    EXPECT_TRUE(result.ok()) << "status " << int(result.status) << " object " << result.object;
    return readWhole("lathe.rs");
}

// Far below any travel depth: the cases below take -5.0 as travel and -999999.0 as keep-out
// already, so the boundary between the two classes lies somewhere between those values.
constexpr double KeepOut = -1000000.0;

} // namespace

TEST(LatheRoutScript, WorkedExampleMatchesItsGoldenFile) {
    // A line at 0.4 cm, a second one 31 units beyond its end, a line at depth 0 and a drill
    // point at 0.4 cm; the default bridged gap of 900 units.
    const std::vector<ObjectRecord> routs = {
        line(10000, 20000, 15669, 20000, 0.4),
        line(15700, 20000, 15700, 25000, 0.4),
        line(30000, 25000, 40000, 25000, 0.0),
        point(40000, 30000, 0.4),
    };
    // By the gap rule, the 31 units to the second line are bridged with a cut, while the 14300
    // units to the third line and the 5000 to the drill point are moves. The third line is at
    // depth 0, so it is travelled, not cut.
    EXPECT_EQ(latheScript(routs), golden("lathe_worked_example.rs"));
    // The milling writer's worked example, written by the lathe writer: three lines.
    EXPECT_EQ(
        latheScript({line(10000, 10000, 15669, 10000, 0.8), line(15669, 10000, 15669, 15669, 0.8)}),
        lines({"10000 10000 m", "5669 0 r 0 0", "0 5669 r 0 0"}));
}

TEST(LatheRoutScript, BridgedGapIsHoldZDistanceUnrounded) {
    EXPECT_EQ(LatheBridgedGap(0.15875), 900.0);
    // A negative setting has to stay negative. No distance is less than or equal to it, which is
    // how -1 turns bridging off even for a gap of one unit.
    EXPECT_LT(LatheBridgedGap(-1.0), 0.0);
    // Not rounded: 0.15876 cm is 900.0567 units, so a gap of 900 is bridged and 901 is not.
    EXPECT_GT(LatheBridgedGap(0.15876), 900.0);
    EXPECT_LT(LatheBridgedGap(0.15876), 901.0);
}

// Each object's gap step, then its own record by its depth class.
TEST(LatheRoutScript, GapStepsAndDepthClasses) {
    // Shared start of most cases. It ends at (10000, 0), so the gap to the next object can be read
    // off that object's start point, and it accounts for the two leading lines "0 0 m" and "10000
    // 0 r 0 0".
    const ObjectRecord first = line(0, 0, 10000, 0, 0.4);
    // One sequence, its bridged gap in centimetres and the script lines expected. A move (m) gives
    // an absolute position, a straight cut (r) a displacement; in a cut the last number is the
    // depth and the one before it the blend flags.
    struct Case {
        const char* what;
        std::vector<ObjectRecord> routs;
        double holdz;
        std::vector<std::string> expected;
    } cases[] = {
        {"an empty rout sequence writes an empty script", {}, 0.15875, {}},
        {"a gap of exactly 900 units is bridged by a connector at depth 0",
         {first, line(10900, 0, 20000, 0, 0.4)},
         0.15875,
         {"0 0 m", "10000 0 r 0 0", "900 0 r 0 0", "9100 0 r 0 0"}},
        {"a slanting gap of 900 (540, 720) too",
         {first, line(10540, 720, 20000, 720, 0.4)},
         0.15875,
         {"0 0 m", "10000 0 r 0 0", "540 720 r 0 0", "9460 0 r 0 0"}},
        {"a gap of 901 units is a move",
         {first, line(10901, 0, 20000, 0, 0.4)},
         0.15875,
         {"0 0 m", "10000 0 r 0 0", "10901 0 m", "9099 0 r 0 0"}},
        {"with no bridged gap (-1) even a gap of one unit is a move; no gap writes nothing",
         {first, line(10001, 0, 20000, 0, 0.4), line(20000, 0, 20000, 5000, 0.4)},
         -1.0,
         {"0 0 m", "10000 0 r 0 0", "10001 0 m", "9999 0 r 0 0", "0 5000 r 0 0"}},
        {"a depth of 0.000001 cm is travel: a move to the end; 0.0000011 cm is a cut",
         {first, line(10000, 0, 20000, 0, 0.000001), line(20000, 0, 20000, 10000, 0.0000011)},
         0.15875,
         {"0 0 m", "10000 0 r 0 0", "20000 0 m", "0 10000 r 0 0"}},
        {"travel far from the previous object: two moves in a row; negative depths travel too",
         {first, line(30000, 0, 40000, 5000, 0.0), line(50000, 0, 60000, 0, -5.0)},
         0.15875,
         {"0 0 m", "10000 0 r 0 0", "30000 0 m", "40000 5000 m", "50000 0 m", "60000 0 m"}},
        {"a point at cutting depth writes nothing of its own and the next gap starts from it",
         {first, point(10300, 0, 0.4), line(10300, 500, 20000, 500, 0.4)},
         0.15875,
         {"0 0 m", "10000 0 r 0 0", "300 0 r 0 0", "0 500 r 0 0", "9700 0 r 0 0"}},
        {"a point at travel depth: the gap step to it and a move to it",
         {first, point(10300, 0, 0.0), point(50000, 0, 0.0)},
         0.15875,
         {"0 0 m", "10000 0 r 0 0", "300 0 r 0 0", "10300 0 m", "50000 0 m", "50000 0 m"}},
        {"a keep-out object gets only its gap step; the tool is then at its start, where the next "
         "gap is measured from",
         {first, line(10500, 0, 50000, 0, KeepOut), line(10000, 0, 10000, 5000, 0.4)},
         0.15875,
         {"0 0 m", "10000 0 r 0 0", "500 0 r 0 0", "-500 0 r 0 0", "0 5000 r 0 0"}},
        {"a keep-out object far away: a move to it and a move back",
         {first, line(60000, 0, 70000, 0, KeepOut), line(10000, 0, 10000, 5000, 0.4)},
         0.15875,
         {"0 0 m", "10000 0 r 0 0", "60000 0 m", "10000 0 m", "0 5000 r 0 0"}},
        {"a keep-out first object: its move, and the next gap from its start",
         {line(0, 0, 10000, 0, -999999.0), line(500, 0, 500, 5000, 0.4)},
         0.15875,
         {"0 0 m", "500 0 r 0 0", "0 5000 r 0 0"}},
        {"the other kinds: an arc (start minus centre), a parabola (absolute points), with the "
         "blend flags of a line running tangentially into the arc",
         {line(0, 5000, 10000, 5000, 0.4),
          arc(10000, 0, 5000, 324000, 0, 10000, 5000, 15000, 0, 0.4),
          parabola(15000, 0, 16000, 500, 17000, 0, -0.0005, 16.0, -127500.0, 0.4)},
         0.15875,
         {"0 5000 m", "10000 0 r 1 0", "0 5000 c 5000 324000 0 3 0",
          "15000 0 p 16000 500 17000 0 0 0"}},
        {"a rotated parabola's record keeps its own frame; its gap step and its travel move use "
         "its placed points",
         {first,
          rotatedParabola(0, 0, 500, 250, 1000, 0, -0.001, 1.0, 0.0, 324000, 10000, 200, 0.4),
          rotatedParabola(0, 0, 500, 250, 1000, 0, -0.001, 1.0, 0.0, 324000, 10000, 2000, 0.0)},
         0.15875,
         {"0 0 m", "10000 0 r 0 0", "0 200 r 0 0", "0 0 q 500 250 1000 0 324000 0 0", "0 800 r 0 0",
          "10000 3000 m"}},
    };
    // The last case, traced: 324000 is 90 degrees in 1/3600 degree, so the parabola's end (1000,
    // 0), placed at (10000, 200), lands on (10000, 1200). The next one starts at (10000, 2000),
    // which makes the bridged gap "0 800 r 0 0", and its own end lands on (10000, 3000), the final
    // move.
    for (const Case& c : cases) {
        EXPECT_EQ(latheScript(c.routs, gap(c.holdz)), lines(c.expected)) << c.what;
    }
}

// Whatever the sequence, the script holds no plunge and no depth but 0.
TEST(LatheRoutScript, NoPlungeAndNoDepth) {
    // The depth changes from object to object, also where two objects meet at one position, as at
    // (5000, 1000) with 0.4, 1.2 and 2.0. A writer that stepped the tool down between depths would
    // have to show it there.
    const std::vector<ObjectRecord> routs = {
        point(1000, 1000, 0.4),
        line(1000, 1000, 5000, 1000, 1.2),
        point(5000, 1000, 2.0),
        point(5000, 1500, 0.8),
        arc(5000, 3000, 1500, 972000, 1296000, 5000, 1500, 6500, 3000, 0.6),
        point(6500, 3000, 0.4),
        line(6500, 3000, 6500, 9000, 0.4),
    };
    std::vector<std::string> read;
    ASSERT_TRUE(writeLathe(routs).ok());
    ASSERT_TRUE(ReadRoutScriptLines("lathe.rs", read));
    const std::vector<RoutRecord> records = ParseRoutLines(read);
    // Each line must give a record, otherwise a line the parser passed over would escape the
    // checks below.
    ASSERT_EQ(records.size(), read.size());
    for (const RoutRecord& r : records) {
        // Moves are left out because the rule concerns cuts only.
        if (r.kind != RoutKind::Move) {
            EXPECT_EQ(r.depth, 0) << FormatRoutRecord(r);
            // A straight cut with no displacement is what a plunge would look like. The kind has
            // to be tested too, since a rotated parabola may rightly begin with "0 0".
            EXPECT_FALSE(r.first == 0 && r.second == 0 && r.kind == RoutKind::Straight)
                << FormatRoutRecord(r);
        }
    }
}

// Settings or objects the records cannot hold exactly are refused before any file is created.
TEST(LatheRoutScript, RefusalsCreateNoFile) {
    // Comparisons with a NaN are false, so an unchecked one would slip through a gap or depth test
    // without any error.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    ObjectRecord unknown = line(0, 0, 1000, 0);
    unknown.objtype = 9;
    // The object is the index of the one refused, or -1 when the settings are at fault. In the
    // last case the displacement is 4000000000, above the int32 limit of 2147483647.
    struct Case {
        const char* what;
        std::vector<ObjectRecord> routs;
        double holdz;
        RoutScriptStatus status;
        int32_t object;
    } cases[] = {
        {"a bridged gap that is not a number",
         {line(0, 0, 1000, 0)},
         nan,
         RoutScriptStatus::BadSettings,
         -1},
        {"an infinite bridged gap would cut through every gap",
         {line(0, 0, 1000, 0)},
         inf,
         RoutScriptStatus::BadSettings,
         -1},
        {"a depth that is not a number has no depth class",
         {line(0, 0, 1000, 0), line(1000, 0, 2000, 0, nan)},
         0.15875,
         RoutScriptStatus::BadObject,
         1},
        {"an object of no rout kind",
         {line(0, 0, 1000, 0), unknown},
         0.15875,
         RoutScriptStatus::BadObject,
         1},
        {"a line whose displacement leaves int32",
         {line(-2000000000, 0, 2000000000, 0)},
         0.15875,
         RoutScriptStatus::BadObject,
         0},
    };
    for (const Case& c : cases) {
        const RoutScriptResult result = writeLathe(c.routs, gap(c.holdz));
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.object, c.object) << c.what;
        // The folder must be empty after every case, so a file left by one case also fails those
        // after it. Where object 1 is the bad one, object 0 is valid, so a writer that checked
        // objects only while writing would already have created the file.
        EXPECT_EQ(folderNames(), std::set<std::string>{}) << c.what;
    }
}

// A parent that is a file, /dev/full and a file-size limit: reported, and no file of the name
// looks complete.
TEST(LatheRoutScript, FailedWritesLeaveNoFileThatLooksComplete) {
    const std::vector<ObjectRecord> routs = {line(10000, 20000, 15669, 20000, 0.4)};
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next call uses the file as a folder.
    std::ofstream("plain") << "a regular file";
    EXPECT_EQ(writeLathe(routs, LatheScriptSettings{}, "plain/part.rs").status,
              RoutScriptStatus::NotCreated);
    // This device opens normally and then fails writes as if the disk were full, so the error
    // appears only after creation has succeeded, hence the other status.
    EXPECT_EQ(writeLathe(routs, LatheScriptSettings{}, "/dev/full").status,
              RoutScriptStatus::WriteFailed);
    EXPECT_EQ(readWhole("plain"), "a regular file");

    // Many objects far apart, so that the script passes the limit.
    std::vector<ObjectRecord> many;
    // Each line ends 2000 units across and 1000 up from the next one's start, more than the
    // default 900, so every object adds a move as well as a cut. The 4000 records far exceed 4096
    // bytes.
    for (int32_t i = 0; i < 2000; ++i) {
        many.push_back(line(i * 3000, 0, i * 3000 + 1000, 1000, 0.4));
    }
    std::ofstream("part.rs") << "old";
    // The limit applies to a whole process, so the write runs in a child and the test itself can
    // go on writing files. Only an exit code comes back: 0 when the failure was reported.
    const int code = exportkit::inChildWithFileLimit(4096, [&many] {
        return writeLathe(many, LatheScriptSettings{}, "part.rs").status ==
                       RoutScriptStatus::WriteFailed
                   ? 0
                   : 1;
    });
    EXPECT_EQ(code, 0) << "the failed write was not reported";
    // The earlier file must survive with its old content, so the target may not be truncated
    // before the new script is complete.
    EXPECT_EQ(readWhole("part.rs"), "old");
    // The exact set of names also shows that no partial or temporary file stays behind.
    EXPECT_EQ(folderNames(), (std::set<std::string>{"part.rs", "plain"}));
}
