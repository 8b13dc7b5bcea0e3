// The lathe G-code translator: the worked example byte for byte against its golden file, the exact
// lines of the arc and parabola examples, the edge cases and the mended faults (zero-sweep arcs,
// arcs shorter than their rounding, parabolas through points sharing an x, settings that are not
// numbers), a settings matrix over a small lathe job checked by LinuxCNC's rs274 in the X-Z plane,
// and failed writes that leave no file that looks complete.
#include "cnc/lathegcode.h"
#include "cnc/parabolasteps.h"
#include "cnc/routpoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "cnc/blendflags.h"
#include "cnc/latheroutscript.h"
#include "cnc/routscript.h"
#include "model/unitconv.h"
#include "tests/cnc/exportkit.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/routfixture.h"

using namespace routtest;
using exportkit::folderNames;

namespace {

using gcodecheck::records;

// The settings of a case: the program's defaults, changed by `change`.
GCodeSettings settingsWith(const std::function<void(GCodeSettings&)>& change) {
    GCodeSettings s;
    change(s);
    return s;
}

// Inches, no line numbers: the values of the examples are round.
void inchPlain(GCodeSettings& s) {
    s.metric = false;
    s.issuelinenumbers = false;
}

std::vector<RoutRecord> goldenScript() {
    std::vector<std::string> lines;
    EXPECT_TRUE(
        ReadRoutScriptLines(std::string(MIVELTA_CNC_GOLDEN) + "/lathe_worked_example.rs", lines));
    return ParseRoutLines(lines);
}

} // namespace

// ---- exact output

TEST(LatheGCode, WorkedExampleMatchesItsGoldenFile) {
    const std::vector<RoutRecord> script = goldenScript();
    ASSERT_EQ(script.size(), 7u);
    EXPECT_EQ(LatheGCodeText(script, GCodeSettings{}), golden("lathe_worked_example.nc"));
    ASSERT_TRUE(WriteLatheGCodeFile("part.nc", script, GCodeSettings{}).ok());
    EXPECT_EQ(readWhole("part.nc"), golden("lathe_worked_example.nc"));
}

namespace {

// The edge cases and their exact lines; rs274 runs each of them too.
struct EdgeCase {
    const char* what;
    GCodeSettings settings;
    std::vector<std::string> script;
    std::vector<std::string> expected;
};

std::vector<EdgeCase> edgeCases() {
    return {
        {"an empty script: no spindle start and no spindle stop, no retract",
         GCodeSettings{},
         {},
         {"N0 G21", "N10 G61", "N20 G90", "N30 M02"}},
        {"the quarter arc and the parabola y = -0.01 x^2 + 2 x of the examples",
         GCodeSettings{},
         {"0 0 m", "5669 0 c 5669 0 324000 0 0", "0 0 p 100 100 200 0 0 0"},
         {"N0 G21", "N10 G61", "N20 G90", "N30 M03 S600", "N40 G04 P2.0",
          "N50 G00 X0.000000 Z0.000000", "N60 G91",
          "N70 G03 X9.999486 Z-9.999486 I-0.000000 K-9.999486", "N80 G64",
          "N90 G01 X0.000000 Z0.000000", "N100 G01 X0.176389 Z0.176389", "N110 G61",
          "N120 G01 X-0.176389 Z0.176389", "N130 G90", "N140 M05", "N150 M02"}},
        {"moves in a row share one G90; the spindle and the dwell come once, after the first "
         "move's feed line; every move has its rapid feed line and every cut its cutting one",
         settingsWith([](GCodeSettings& s) {
             inchPlain(s);
             s.issuefeedrate = 1;
             s.rapidrate = 254.0;
             s.cuttingrate = 25.4;
         }),
         {"14400 0 m", "28800 14400 m", "1440 0 r 0 0", "0 720 r 0 0", "0 0 m"},
         {"G20",
          "G61",
          "G90",
          "F100.000000",
          "M03 S600",
          "G04 P2.0",
          "G00 X0.000000 Z1.000000",
          "F100.000000",
          "G00 X1.000000 Z2.000000",
          "G91",
          "F10.000000",
          "G01 X0.000000 Z0.100000",
          "F10.000000",
          "G01 X0.050000 Z0.000000",
          "G90",
          "F100.000000",
          "G00 X0.000000 Z0.000000",
          "G90",
          "M05",
          "M02"}},
        {"feed words on the motion lines: 240 cm/min in millimetres is F2400",
         settingsWith([](GCodeSettings& s) {
             s.issuelinenumbers = false;
             s.issuefeedrate = 1;
             s.feedsameline = true;
             s.rapidrate = 240.0;
             s.cuttingrate = 60.0;
         }),
         {"0 0 m", "5669 0 r 0 0"},
         {"G21", "G61", "G90", "M03 S600", "G04 P2.0", "G00 X0.000000 Z0.000000 F2400", "G91",
          "G01 X0.000000 Z9.999486 F600", "G90", "M05", "M02"}},
        {"feed words on the motion lines in inches, truncated to six decimals; no rapid feed "
         "while its rate is -1",
         settingsWith([](GCodeSettings& s) {
             inchPlain(s);
             s.issuefeedrate = 1;
             s.feedsameline = true;
             s.cuttingrate = 60.0;
         }),
         {"0 0 m", "1440 0 r 0 0"},
         {"G20", "G61", "G90", "M03 S600", "G04 P2.0", "G00 X0.000000 Z0.000000", "G91",
          "G01 X0.000000 Z0.100000 F23.622047", "G90", "M05", "M02"}},
        {"feed words on the motion lines in inches: a rate typed as 32.3 in/min, held in cm per "
         "minute, is F32.3, not a millionth less",
         settingsWith([](GCodeSettings& s) {
             inchPlain(s);
             s.issuefeedrate = 1;
             s.feedsameline = true;
             s.cuttingrate = 32.3 * 2.54;
         }),
         {"0 0 m", "1440 0 r 0 0"},
         {"G20", "G61", "G90", "M03 S600", "G04 P2.0", "G00 X0.000000 Z0.000000", "G91",
          "G01 X0.000000 Z0.100000 F32.3", "G90", "M05", "M02"}},
        {"feed words on the motion lines below 0.0001 in/min keep their six decimals, with no "
         "exponent",
         settingsWith([](GCodeSettings& s) {
             inchPlain(s);
             s.issuefeedrate = 1;
             s.feedsameline = true;
             s.rapidrate = 0.000001 * 2.54;
             s.cuttingrate = 0.00005 * 2.54;
         }),
         {"0 0 m", "1440 0 r 0 0"},
         {"G20", "G61", "G90", "M03 S600", "G04 P2.0", "G00 X0.000000 Z0.000000 F0.000001", "G91",
          "G01 X0.000000 Z0.100000 F0.00005", "G90", "M05", "M02"}},
        {"machine home: the first move goes to X0 Z0, later ones relative to its point",
         settingsWith([](GCodeSettings& s) {
             inchPlain(s);
             s.firstroutlocation = 1;
         }),
         {"14400 7200 m", "7200 0 r 0 0", "28800 14400 m", "0 7200 r 0 0"},
         {"G20", "G61", "G90", "M03 S600", "G04 P2.0", "G00 X0.000000 Z0.000000", "G91",
          "G01 X0.000000 Z0.500000", "G90", "G00 X0.500000 Z1.000000", "G91",
          "G01 X0.500000 Z0.000000", "G90", "M05", "M02"}},
        {"the drawing's x and y as they are: X from y, Z from x, I from y, K from x",
         settingsWith(inchPlain),
         {"14400 7200 m", "7200 0 r 0 0", "-14400 0 c 14400 648000 324000 0 0",
          "14400 0 c 14400 0 324000 0 0"},
         {"G20", "G61", "G90", "M03 S600", "G04 P2.0", "G00 X0.500000 Z1.000000", "G91",
          "G01 X0.000000 Z0.500000", "G02 X1.000000 Z1.000000 I-0.000000 K1.000000",
          "G03 X1.000000 Z-1.000000 I-0.000000 K-1.000000", "G90", "M05", "M02"}},
        {"invert X with Y: X and Z exchanged, I and K exchanged, the arc words flipped",
         settingsWith([](GCodeSettings& s) {
             inchPlain(s);
             s.invertxy = 1;
         }),
         {"14400 7200 m", "7200 0 r 0 0", "-14400 0 c 14400 648000 324000 0 0",
          "14400 0 c 14400 0 324000 0 0"},
         {"G20", "G61", "G90", "M03 S600", "G04 P2.0", "G00 X1.000000 Z0.500000", "G91",
          "G01 X0.500000 Z0.000000", "G03 X1.000000 Z1.000000 I1.000000 K-0.000000",
          "G02 X-1.000000 Z1.000000 I-1.000000 K-0.000000", "G90", "M05", "M02"}},
        {"short words with line numbers; a negative speed turns counter-clockwise with its sign",
         settingsWith([](GCodeSettings& s) {
             s.shortgwords = 1;
             s.spindlerpm = -600;
         }),
         {"0 0 m", "1440 0 r 0 0", "14400 0 c 14400 0 324000 0 0"},
         {"N0 G21", "N10 G61", "N20 G90", "N30 M4 S-600", "N40 G4 P2.0",
          "N50 G0 X0.000000 Z0.000000", "N60 G91", "N70 G1 X0.000000 Z2.540000",
          "N80 G3 X25.400000 Z-25.400000 I-0.000000 K-25.400000", "N90 G90", "N100 M5", "N110 M2"}},
        {"blend chains: G64 before a first line, G61 before the move of a last one; a parabola "
         "always starts G64 and has G61 before its last step only outside a chain or at its end; "
         "points sharing an x are one straight cut to the last point",
         settingsWith(inchPlain),
         {"0 0 m", "1440 0 r 1 0", "1440 0 r 2 0", "1440 0 r 3 0", "0 0 p 0 720 1440 0 1 0",
          "0 0 p 1440 720 1440 0 3 0"},
         {"G20",
          "G61",
          "G90",
          "M03 S600",
          "G04 P2.0",
          "G00 X0.000000 Z0.000000",
          "G91",
          "G64",
          "G01 X0.000000 Z0.100000",
          "G01 X0.000000 Z0.100000",
          "G61",
          "G01 X0.000000 Z0.100000",
          "G64",
          "G01 X0.000000 Z0.100000",
          "G64",
          "G61",
          "G01 X0.000000 Z0.100000",
          "G90",
          "M05",
          "M02"}},
        {"no G61 or G64 at all while they are off",
         settingsWith([](GCodeSettings& s) {
             inchPlain(s);
             s.issueg61g64 = 0;
         }),
         {"0 0 m", "1440 0 r 1 0", "1440 0 r 3 0", "0 0 p 0 720 1440 0 0 0"},
         {"G20", "G90", "M03 S600", "G04 P2.0", "G00 X0.000000 Z0.000000", "G91",
          "G01 X0.000000 Z0.100000", "G01 X0.000000 Z0.100000", "G01 X0.000000 Z0.100000", "G90",
          "M05", "M02"}},
        {"an arc of no sweep writes no move: the next cut still switches to G91, a chain's end "
         "keeps its G61 and the cut before it stops exactly; a full turn is a circle",
         settingsWith(inchPlain),
         {"0 0 m", "1440 0 c 1440 0 0 0 0", "1440 0 r 1 0", "1440 0 c 1440 0 0 3 0",
          "1440 0 c 1440 0 1296000 0 0"},
         {"G20", "G61", "G90", "M03 S600", "G04 P2.0", "G00 X0.000000 Z0.000000", "G91", "G64",
          "G61", "G01 X0.000000 Z0.100000", "G61", "G03 X0.000000 Z0.000000 I-0.000000 K-0.100000",
          "G90", "M05", "M02"}},
        {"a turned parabola: every point of the walk turned about its frame's origin; points "
         "sharing an x turned too",
         GCodeSettings{},
         {"0 0 m", "0 0 q 100 100 200 0 324000 0 0", "0 0 q 0 720 1440 0 324000 0 0"},
         {"N0 G21", "N10 G61", "N20 G90", "N30 M03 S600", "N40 G04 P2.0",
          "N50 G00 X0.000000 Z0.000000", "N60 G91", "N70 G64", "N80 G01 X0.000000 Z0.000000",
          "N90 G01 X0.176389 Z-0.176389", "N100 G61", "N110 G01 X0.176389 Z0.176389", "N120 G64",
          "N130 G61", "N140 G01 X2.540000 Z0.000000", "N150 G90", "N160 M05", "N170 M02"}},
    };
}

} // namespace

TEST(LatheGCode, EdgeCasesGiveTheirExactLines) {
    for (const EdgeCase& c : edgeCases()) {
        EXPECT_EQ(LatheGCodeText(records(c.script), c.settings), lines(c.expected)) << c.what;
    }
}

// The block number advances on every line, written or not: numbering on changes nothing else,
// over a short job and over one long enough for numbers past 100000 and several chunks of text.
TEST(LatheGCode, LineNumbersChangeNothingElse) {
    const std::vector<RoutRecord> shortjob =
        records({"10000 20000 m", "5669 0 c 5669 0 324000 1 0", "0 0 p 100 100 200 0 3 0",
                 "30000 25000 m", "40000 25000 m", "31 0 r 0 0"});
    std::vector<std::string> longtexts;
    for (int i = 0; i < 6000; ++i) {
        longtexts.push_back(std::to_string(1000 * i) + " 2000 m");
        longtexts.push_back(std::to_string(i) + " -7 r 0 0");
    }
    const std::vector<RoutRecord> longjob = records(longtexts);
    for (int feeds = 0; feeds < 6; ++feeds) {
        const std::vector<RoutRecord>& script = feeds < 3 ? shortjob : longjob;
        GCodeSettings s;
        s.issuefeedrate = feeds % 3 > 0 ? 1 : 0;
        s.feedsameline = feeds % 3 == 2;
        s.rapidrate = 500.0;
        s.cuttingrate = 80.0;
        const std::string numbered = LatheGCodeText(script, s);
        s.issuelinenumbers = false;
        const std::string plain = LatheGCodeText(script, s);
        std::string stripped;
        int expected = 0;
        size_t from = 0;
        while (from < numbered.size()) {
            const size_t end = numbered.find('\n', from);
            const std::string line = numbered.substr(from, end - from + 1);
            const std::string prefix = "N" + std::to_string(expected) + " ";
            ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
            stripped += line.substr(prefix.size());
            expected += 10;
            from = end + 1;
        }
        EXPECT_EQ(stripped, plain) << "feeds " << feeds;
        if (&script == &longjob) {
            EXPECT_GT(expected, 100000);
            EXPECT_GT(numbered.size(), 500000u);
        }
    }
}

// A damaged script may begin with cuts: no move has placed the tool and the spindle has not been
// started, so they are left out, with their feeds and path-mode words, and the rest reads as if
// they were not there.
TEST(LatheGCode, CutsBeforeTheFirstMoveAreLeftOut) {
    const std::vector<std::string> job = {"10000 20000 m", "5669 0 r 1 0",
                                          "5669 0 c 5669 0 324000 3 0", "30000 25000 m"};
    const std::vector<std::vector<std::string>> leads = {
        {"5669 0 r 0 0"},
        {"-300 700 r 1 0", "5669 0 c 5669 0 324000 2 0", "0 0 p 100 100 200 0 3 0"},
        {"0 0 q 700 720 1400 0 216000 0 0", "0 0 c 100 0 0 1 0"},
    };
    gcodecheck::expectLeadingCutsLeftOut(
        [](const std::vector<std::string>& texts, const GCodeSettings& s) {
            return LatheGCodeText(records(texts), s);
        },
        job, leads);
}

// "%f" does not follow LC_NUMERIC: a comma locale gives the same bytes.
TEST(LatheGCode, CommaLocaleGivesTheSameBytes) {
    const std::vector<RoutRecord> script =
        records({"0 0 m", "-14400 0 c 14400 648000 324000 1 0", "100 0 r 3 0",
                 "10000 500 q 12000 1500 15000 -200 36000 0 0"});
    const GCodeSettings s = settingsWith([](GCodeSettings& s) {
        s.issuefeedrate = 1;
        s.cuttingrate = 12.5;
    });
    const std::string expected = LatheGCodeText(script, s);
    ASSERT_NE(expected.find("F125.000000"), std::string::npos);
    if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
        GTEST_SKIP() << "locale fr_FR.UTF-8 is missing (scripts/install-deps creates it)";
    }
    const std::string french = LatheGCodeText(script, s);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(french, expected);
}

// ---- refusals and failed writes

TEST(LatheGCode, SettingsThatAreNotNumbersCreateNoFile) {
    const std::vector<RoutRecord> script = records({"0 0 m", "1440 0 r 0 0"});
    const double nan = std::nan("");
    for (const auto& change : std::vector<std::function<void(GCodeSettings&)>>{
             [nan](GCodeSettings& s) { s.cmperunit = nan; },
             [](GCodeSettings& s) { s.cmperunit = 0.0; },
             [](GCodeSettings& s) { s.rapidrate = INFINITY; },
             [nan](GCodeSettings& s) { s.cuttingrate = nan; },
             // A feed word of six decimals would print F0, which no controller runs.
             [](GCodeSettings& s) {
                 inchPlain(s);
                 s.issuefeedrate = 1;
                 s.feedsameline = true;
                 s.cuttingrate = 0.000002;
             }}) {
        EXPECT_EQ(WriteLatheGCodeFile("part.nc", script, settingsWith(change)).status,
                  GCodeStatus::BadSettings);
    }
    EXPECT_EQ(folderNames(), std::set<std::string>{});
    // What lathe output never reads does not stop it.
    EXPECT_TRUE(WriteLatheGCodeFile("part.nc", script, settingsWith([nan](GCodeSettings& s) {
                                        s.clearance = nan;
                                        s.downcutrate = INFINITY;
                                    }))
                    .ok());
}

TEST(LatheGCode, FailedWritesLeaveNoFileThatLooksComplete) {
    const std::vector<RoutRecord> script = records({"0 0 m", "1440 0 r 0 0"});
    std::ofstream("plain") << "a regular file";
    EXPECT_EQ(WriteLatheGCodeFile("plain/part.nc", script, GCodeSettings{}).status,
              GCodeStatus::NotCreated);
    EXPECT_EQ(WriteLatheGCodeFile("/dev/full", script, GCodeSettings{}).status,
              GCodeStatus::WriteFailed);
    EXPECT_EQ(readWhole("plain"), "a regular file");

    // A long parabola: thousands of lines, far beyond the limit.
    const std::vector<RoutRecord> longer = records({"0 0 m", "0 0 p 200000 5000 400000 0 0 0"});
    std::ofstream("part.nc") << "old";
    const int code = exportkit::inChildWithFileLimit(8192, [&longer] {
        return WriteLatheGCodeFile("part.nc", longer, GCodeSettings{}).status ==
                       GCodeStatus::WriteFailed
                   ? 0
                   : 1;
    });
    EXPECT_EQ(code, 0) << "the failed write was not reported";
    EXPECT_EQ(readWhole("part.nc"), "old");
    EXPECT_EQ(folderNames(), (std::set<std::string>{"part.nc", "plain"}));

    ASSERT_TRUE(WriteLatheGCodeFile("part.nc", longer, GCodeSettings{}).ok());
    const std::string written = readWhole("part.nc");
    EXPECT_GT(written.size(), 8192u);
    EXPECT_EQ(written.substr(written.size() - 5), " M02\n");
    EXPECT_NE(written.find(" M05\n", written.size() - 30), std::string::npos);
}

// ---- checked by LinuxCNC's interpreter

namespace {

// A small lathe job: an end line, a shoulder's radius cut backwards, the shoulder, a parabolic
// crown cut towards smaller x, a turned parabola reached by a move, a short gap bridged, an arc
// towards increasing angles, a full circle, an approach point, a travel, a keep-out object, and a
// blend chain of a line running tangentially into an arc.
std::vector<ObjectRecord> smallJob() {
    return {
        line(60000, 20000, 45000, 20000, 0.4),
        arc(45000, 25000, 5000, 972000, 648000, 45000, 20000, 40000, 25000, 0.4),
        line(40000, 25000, 40000, 30000, 0.4),
        parabola(40000, 30000, 37000, 31000, 34000, 30000, -1.0 / 9000.0, 74000.0 / 9000.0,
                 31000.0 - 37000.0 * 37000.0 / 9000.0, 0.4),
        rotatedParabola(0, 0, 500, 250, 1000, 0, -0.001, 1.0, 0.0, 108000, 20000, 40000, 0.4),
        line(21200, 40600, 25000, 40600, 0.4),
        arc(25000, 45000, 4400, 972000, 1296000, 25000, 40600, 29400, 45000, 0.4),
        arc(26800, 45000, 2600, 0, 1296000, 29400, 45000, 29400, 45000, 0.4),
        point(50000, 50000, 0.4),
        line(50000, 50000, 52000, 49000, 0.0),
        line(60000, 10000, 70000, 10000, -1000000.0),
        line(52000, 49000, 56000, 49000, 0.4),
        arc(56000, 52000, 3000, 972000, 1296000, 56000, 49000, 59000, 52000, 0.4),
    };
}

std::vector<RoutRecord> smallJobScript() {
    const std::vector<ObjectRecord> job = smallJob();
    const std::vector<int32_t> flags = ComputeBlendFlags(job.data(), int32_t(job.size()), 0.5);
    EXPECT_TRUE(WriteLatheRoutScriptFile("job.rs", job.data(), int32_t(job.size()), flags,
                                         LatheScriptSettings{})
                    .ok());
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadRoutScriptLines("job.rs", lines));
    return ParseRoutLines(lines);
}

// Writes, runs rs274 on the copy a lathe controller would run (G18 first, and a feed word when
// the file has none) and compares.
gcodecheck::Report checked(const std::vector<RoutRecord>& script, const GCodeSettings& s,
                           const std::string& what) {
    EXPECT_TRUE(WriteLatheGCodeFile("case.nc", script, s).ok()) << what;
    const bool feeds = s.issuefeedrate == 1 && s.cuttingrate > 0.0;
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcodecheck::latheCopy("case.nc", feeds));
    EXPECT_TRUE(run.accepted) << what << "\n" << run.errors << "\n" << readWhole("case.nc");
    gcodecheck::Report report = gcodecheck::compareLathe(run, script, s, feeds);
    EXPECT_TRUE(report.faults.empty()) << what << "\n" << report.text();
    return report;
}

} // namespace

TEST(LatheGCodeChecked, WorkedExampleIsAcceptedAndFollowsItsScript) {
    SKIP_WITHOUT_RS274();
    const gcodecheck::Report report = checked(goldenScript(), GCodeSettings{}, "worked example");
    EXPECT_EQ(report.rapids, 4);
    EXPECT_EQ(report.cuts, 3);
}

// The file names no plane: as the interpreter starts in X-Y, it refuses the arc's K word; in the
// X-Z plane it runs the arc as ARC_FEED(Z end, X end, Z centre, X centre, +1 for G03).
TEST(LatheGCodeChecked, ArcsNeedTheLathePlane) {
    SKIP_WITHOUT_RS274();
    const std::vector<RoutRecord> script = records({"0 0 m", "5669 0 c 5669 0 324000 0 0"});
    ASSERT_TRUE(WriteLatheGCodeFile("arc.nc", script, GCodeSettings{}).ok());
    const gcodecheck::Rs274Run plain = gcodecheck::runRs274(gcodecheck::copyWithFeedWord("arc.nc"));
    EXPECT_FALSE(plain.accepted);
    EXPECT_NE((plain.output + plain.errors).find("K word given for arc in xy plane"),
              std::string::npos)
        << plain.output << plain.errors;

    const gcodecheck::Rs274Run lathe = gcodecheck::runRs274(gcodecheck::latheCopy("arc.nc", false));
    ASSERT_TRUE(lathe.accepted) << lathe.errors;
    const auto arc = std::find_if(lathe.calls.begin(), lathe.calls.end(),
                                  [](const gcodecheck::Canon& c) { return c.name == "ARC_FEED"; });
    ASSERT_NE(arc, lathe.calls.end());
    const double expected[] = {-9.9995, 9.9995, -9.9995, 0.0, 1.0, 0.0};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(arc->num(i), expected[i], 1e-4) << arc->line;
    }
}

// The file names no feed mode, so its F words are the rates per minute only where the controller
// starts feeding per minute, as the interpreter does: there the check finds each cut at the cutting
// rate. A start-up that feeds per turn of the spindle (G95) would take the same words as 600 mm a
// turn, and the check must refuse that.
TEST(LatheGCodeChecked, FeedWordsAreRatesPerMinute) {
    SKIP_WITHOUT_RS274();
    const std::vector<RoutRecord> script = smallJobScript();
    GCodeSettings s;
    s.issuefeedrate = 1;
    s.rapidrate = 500.0;
    s.cuttingrate = 60.0;
    EXPECT_GT(checked(script, s, "per minute").cuts, 0);
    const std::string text = readWhole("case.nc");
    EXPECT_NE(text.find(" F600.000000\n"), std::string::npos) << text;

    std::ofstream("perturn.nc", std::ios::binary) << "G18\nG95\n" << text;
    const gcodecheck::Rs274Run perturn = gcodecheck::runRs274("perturn.nc");
    ASSERT_TRUE(perturn.accepted) << perturn.errors;
    const gcodecheck::Report report = gcodecheck::compareLathe(perturn, script, s, true);
    EXPECT_NE(report.text().find("feed mode other than units per minute"), std::string::npos)
        << report.text();
}

// Every combination of units, exchanged axes, feed words (none, own lines, on the motion lines),
// first rout location and G61/G64, with word forms and line numbers taking all four pairs across
// them.
TEST(LatheGCodeChecked, SettingsMatrixIsAcceptedAndFollowsTheScript) {
    SKIP_WITHOUT_RS274();
    const std::vector<RoutRecord> script = smallJobScript();
    ASSERT_GT(script.size(), 15u);
    int runs = 0;
    int arcs = 0;
    double worst[2] = {0.0, 0.0}; // inch files, millimetre files
    std::set<std::string> over;
    for (int n = 0; n < 48; ++n) {
        const int metric = n % 2, invert = n / 2 % 2, feeds = n / 4 % 3, home = n / 12 % 2;
        const int modes = n / 24;
        const int words = (n / 3) % 2, numbers = (n / 5 + n) % 2;
        GCodeSettings s;
        s.metric = metric == 1;
        s.invertxy = invert;
        s.issuefeedrate = feeds % 3 > 0 ? 1 : 0;
        s.feedsameline = feeds % 3 == 2;
        s.rapidrate = 500.0;
        s.cuttingrate = 80.0;
        s.firstroutlocation = home == 1 ? 1 : 3;
        s.issueg61g64 = modes;
        s.shortgwords = words;
        s.issuelinenumbers = numbers == 1;
        s.spindlerpm = 1200;
        const std::string what = "metric " + std::to_string(metric) + " invert " +
                                 std::to_string(invert) + " feeds " + std::to_string(feeds) +
                                 " home " + std::to_string(home) + " g61g64 " +
                                 std::to_string(modes) + " short " + std::to_string(words) +
                                 " numbers " + std::to_string(numbers);
        const gcodecheck::Report r = checked(script, s, what);
        ++runs;
        arcs += r.arcs;
        worst[metric] = std::max(worst[metric], r.worstarc);
        over.insert(r.arcsover.begin(), r.arcsover.end());
        if (HasFailure()) {
            return; // one failing case tells enough
        }
    }
    EXPECT_EQ(runs, 48);
    // What the closing note reports: how far an arc's radius at its end is from the one at its
    // start, as the interpreter reads the centre (its output has four decimals).
    std::cout << "lathe arc radius check: " << arcs << " arcs, largest start/end difference "
              << worst[1] << " mm in millimetre files, " << worst[0]
              << " mm in inch files; over 0.005 mm: " << over.size() << "\n";
    for (const std::string& a : over) {
        std::cout << "  " << a << "\n";
    }
    RecordProperty("arcs", arcs);
    RecordProperty("worst_arc_radius_difference_mm", std::to_string(worst[1]));
}

// The edge cases' files, but those with a negative spindle speed, which the interpreter refuses
// ("M04 S-600"; the controller takes the sign as the direction).
TEST(LatheGCodeChecked, EdgeCasesAreAcceptedAndFollowTheirScripts) {
    SKIP_WITHOUT_RS274();
    int runs = 0;
    for (const EdgeCase& c : edgeCases()) {
        if (c.settings.spindlerpm >= 0) {
            checked(records(c.script), c.settings, c.what);
            ++runs;
        }
    }
    EXPECT_EQ(runs, 14);
}

// Records a writer never makes but a damaged script may hold: an arc of no sweep, parabolas
// through points sharing an x, full circles both ways.
TEST(LatheGCodeChecked, DamagedRecordsAreAcceptedAndFollowTheScript) {
    SKIP_WITHOUT_RS274();
    const std::vector<RoutRecord> script = records(
        {"10000 10000 m", "5000 0 c 5000 0 0 1 0", "5000 0 c 5000 0 1296000 2 0",
         "5000 0 c 5000 1296000 0 3 0", "0 0 p 0 720 1440 0 0 0", "0 0 q 700 720 700 0 216000 0 0",
         "1440 0 c 1440 324000 324000 0 0", "100 0 r 0 0"});
    for (int invert = 0; invert < 2; ++invert) {
        const gcodecheck::Report r =
            checked(script, settingsWith([invert](GCodeSettings& s) { s.invertxy = invert; }),
                    "invert " + std::to_string(invert));
        EXPECT_EQ(r.arcs, 2);
    }
}

namespace {

// A word's value in a G-code line ("X-0.000009" for 'X'), 0 when the line has none.
double wordValue(const std::string& line, char letter) {
    const size_t at = line.find(std::string(" ") + letter);
    return at == std::string::npos ? 0.0 : std::stod(line.substr(at + 2));
}

// The length of the incremental feed moves of a file as a controller cuts them in the X-Z plane:
// lines by their length, arcs by their radius and the turn from the start to the end (G03
// counter-clockwise from Z towards X, a whole turn when the two meet), read from the file's own
// six decimals, which the interpreter's output rounds to four. `turned`, when given, gathers the
// arcs' turns in radians.
double fedLength(const std::string& text, double* turned = nullptr) {
    const double turn = 2.0 * std::acos(-1.0);
    double length = 0.0;
    bool incremental = false;
    for (std::string line : gcodecheck::linesOf(text)) {
        if (line[0] == 'N') {
            line = line.substr(line.find(' ') + 1);
        }
        incremental = line == "G91" || (incremental && line != "G90");
        const bool g1 = line.rfind("G01 ", 0) == 0 || line.rfind("G1 ", 0) == 0;
        const bool g2 = line.rfind("G02 ", 0) == 0 || line.rfind("G2 ", 0) == 0;
        const bool g3 = line.rfind("G03 ", 0) == 0 || line.rfind("G3 ", 0) == 0;
        if (!incremental || !(g1 || g2 || g3)) {
            continue;
        }
        const double x = wordValue(line, 'X'), z = wordValue(line, 'Z');
        if (g1) {
            length += std::hypot(x, z);
            continue;
        }
        // From the centre: the start is (-K, -I) in (Z, X), the end that plus (Z, X).
        const double i = wordValue(line, 'I'), k = wordValue(line, 'K');
        const double from = std::atan2(-i, -k);
        const double to = std::atan2(x - i, z - k);
        double sweep = g3 ? to - from : from - to;
        if (sweep <= 0.0) {
            sweep += turn;
        }
        length += std::hypot(i, k) * sweep;
        if (turned != nullptr) {
            *turned += sweep;
        }
    }
    return length;
}

} // namespace

// An arc much shorter than a machine unit, such as the sliver the DXF import keeps when a file's
// arc is narrower than the step of the angles: its start is stored rounded to whole units while
// its end comes from its angle, so the end can lie just behind the start. Written as an arc, the
// controller would then turn the whole circle round to reach it; it is cut straight to its end.
// Ordinary arcs and whole circles keep their length.
TEST(LatheGCodeChecked, AnArcShorterThanItsRoundingIsNotCutRoundItsCircle) {
    SKIP_WITHOUT_RS274();
    const int32_t cx = gcodecheck::ArcCaseCentre, cy = gcodecheck::ArcCaseCentre;
    const gcodecheck::ArcCase cases[] = {
        {"1 mm radius, one step at -10 degrees, millimetres", 567, -36000, 1, true, 0},
        {"the same in inches", 567, -36000, 1, false, 0},
        {"10 mm radius, one step at -10 degrees", 5669, -36000, 1, true, 0},
        {"10 mm radius clockwise, inches, axes exchanged", 5669, -36000, -1, false, 1},
        {"5 mm radius, three steps at 27.8 degrees, axes exchanged", 2835, 100000, 3, true, 1},
        {"an ordinary arc of 10 degrees", 5669, 0, 36000, true, 0},
        {"an ordinary arc of 10 degrees clockwise, inches", 5669, 0, -36000, false, 1},
        {"a whole circle", 2835, 0, 1296000, true, 0},
    };
    for (const gcodecheck::ArcCase& c : cases) {
        SCOPED_TRACE(c.what);
        const gcodecheck::ArcCaseScript drawn = gcodecheck::arcCaseScript(c, "0 0");
        const double t1 = drawn.t1, t2 = drawn.t2;
        const std::vector<RoutRecord> script = records(drawn.lines);
        ASSERT_EQ(script.size(), 2u);
        GCodeSettings s;
        s.metric = c.metric;
        s.invertxy = c.invert;
        ASSERT_TRUE(WriteLatheGCodeFile("sliver.nc", script, s).ok());
        const gcodecheck::Rs274Run run =
            gcodecheck::runRs274(gcodecheck::latheCopy("sliver.nc", false));
        ASSERT_TRUE(run.accepted) << run.errors;
        // File units per machine unit.
        const double unit = s.cmperunit * (c.metric ? 10.0 : 1.0 / 2.54);
        const std::string text = readWhole("sliver.nc");
        EXPECT_NEAR(fedLength(text), c.radius * std::fabs(t2 - t1) * unit,
                    c.metric ? 0.002 : 0.0001)
            << text;
        // It ends where the arc's angle puts its end rounded to whole units, where the records
        // after it start (X the drawing's y, Z its x, or exchanged), as far as the interpreter's
        // four decimals tell.
        const auto last =
            std::find_if(run.calls.rbegin(), run.calls.rend(), [](const gcodecheck::Canon& call) {
                return call.name == "STRAIGHT_FEED" || call.name == "ARC_FEED";
            });
        ASSERT_NE(last, run.calls.rend());
        const bool arc = last->name == "ARC_FEED";
        const double lastx = last->num(arc ? 1 : 0), lastz = last->num(arc ? 0 : 2);
        const ArcEndOffset end =
            ArcEndFromCentre(c.radius, c.sweep > 0 ? c.angle + c.sweep : c.angle);
        EXPECT_NEAR(c.invert == 1 ? lastx : lastz, double(cx + end.x) * unit, 0.0001);
        EXPECT_NEAR(c.invert == 1 ? lastz : lastx, double(cy + end.y) * unit, 0.0001);
    }
}

// Arcs of radius 1 whose start is stored on the centre, as three typed points a few
// hundred-thousandths of a centimetre apart give them: written as arcs, their start gave the
// controller an arc of no radius (I0 K0), which it refuses, ending the job. Each is cut straight
// to its end.
TEST(LatheGCodeChecked, AnArcWhoseStartLiesOnItsCentreIsCutStraightToItsEnd) {
    SKIP_WITHOUT_RS274();
    const int32_t c0 = gcodecheck::ArcCaseCentre;
    struct Case {
        const char* what;
        int32_t a1, a2;
        bool metric;
        int invert;
    };
    const Case cases[] = {
        {"counter-clockwise, millimetres", -636057, 67835, true, 0},
        {"inches, axes exchanged", 162000, 810000, false, 1},
        {"millimetres, axes exchanged", 154105, 1126105, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<RoutRecord> script =
            records({std::to_string(c0) + " " + std::to_string(c0) + " m",
                     "0 0 c 1 " + std::to_string(c.a1) + " " + std::to_string(c.a2) + " 0 0"});
        ASSERT_EQ(script.size(), 2u);
        GCodeSettings s;
        s.metric = c.metric;
        s.invertxy = c.invert;
        ASSERT_TRUE(WriteLatheGCodeFile("centre.nc", script, s).ok());
        const std::string text = readWhole("centre.nc");
        const gcodecheck::Rs274Run run =
            gcodecheck::runRs274(gcodecheck::latheCopy("centre.nc", false));
        EXPECT_TRUE(run.accepted) << run.errors << "\n" << text;
        const double unit = s.cmperunit * (c.metric ? 10.0 : 1.0 / 2.54);
        const ArcEndOffset end = ArcEndFromCentre(1, c.a2);
        EXPECT_NEAR(fedLength(text), std::hypot(double(end.x), double(end.y)) * unit, unit) << text;
    }
}

// Arcs whose stored start lies 8 to 22 units off their circle (a damaged or older project's:
// the rout walk takes each coordinate within 16 units of its angle's point): cut from there, the
// arc was a spiral whose radii at its ends differed by that much, leaving the drawn arc near its
// start, and beyond 16 units (0.028 mm) on a radius under 40 mm rs274 refused the file (2 of the
// twelve seeded jobs in millimetres). Each file is accepted and follows its script, and every arc's
// radii agree within 0.005 mm.
TEST(LatheGCodeChecked, AnArcStartingOffItsCircleIsCutOnItsCircle) {
    SKIP_WITHOUT_RS274();
    const std::vector<std::vector<ObjectRecord>> jobs = offCircleArcJobs(1, 24);
    const std::vector<std::vector<RoutRecord>> scripts =
        scriptsOf(jobs, [](const std::string& path, const ObjectRecord* routs, int32_t count,
                           const std::vector<int32_t>& flags) {
            return WriteLatheRoutScriptFile(path, routs, count, flags, LatheScriptSettings{}).ok();
        });
    const auto settingsOf = alternatingSettings;
    int arcs = 0;
    gcodecheck::runRs274Cases(
        int(jobs.size()),
        [&](int i, const std::string& folder) {
            const std::string file = folder + "/off.nc";
            EXPECT_TRUE(WriteLatheGCodeFile(file, scripts[size_t(i)], settingsOf(i)).ok());
            return gcodecheck::latheCopy(file, false);
        },
        [&](int i, const gcodecheck::Rs274Run& run) {
            SCOPED_TRACE("job " + std::to_string(i));
            EXPECT_TRUE(run.accepted) << run.errors;
            const GCodeSettings s = settingsOf(i);
            const gcodecheck::Report report =
                gcodecheck::compareLathe(run, scripts[size_t(i)], s, false);
            EXPECT_TRUE(report.faults.empty()) << report.text();
            EXPECT_TRUE(report.arcsover.empty()) << report.arcsover.front();
            arcs += report.arcs;
            return true;
        });
    EXPECT_EQ(arcs, 24);
}

// A whole circle that does not start at angle 0 and an arc a little short of a whole turn: the
// start is stored in whole units and the end comes from the end angle, so the printed end can lie
// just past the start, and the controller would cut that sliver in place of the circle. Each is
// cut round its circle.
TEST(LatheGCodeChecked, AWholeCircleOffItsZeroAngleIsNotCutAsASliver) {
    SKIP_WITHOUT_RS274();
    const double pi = 3.14159265359;
    const gcodecheck::ArcCase cases[] = {
        {"a circle from 45 degrees, millimetres", 5669, 162000, 1296000, true, 0},
        {"a circle from 4 degrees, millimetres", 5669, 14400, 1296000, true, 0},
        {"a circle from 1 degree clockwise, inches", 5669, 3600, -1296000, false, 0},
        {"a circle from 1 degree, axes exchanged", 1000, 3600, 1296000, true, 1},
        {"a circle from -100 degrees clockwise, millimetres", 2835, -360000, -1296000, true, 0},
        {"an arc one step short of a whole turn", 1000, 1091414, 1295999, true, 0},
        {"an arc two steps short of a whole turn, clockwise", 567, 917038, -1295998, true, 0},
    };
    for (const gcodecheck::ArcCase& c : cases) {
        SCOPED_TRACE(c.what);
        const gcodecheck::ArcCaseScript drawn = gcodecheck::arcCaseScript(c, "0 0");
        const double t1 = drawn.t1, t2 = drawn.t2;
        const std::vector<RoutRecord> script = records(drawn.lines);
        ASSERT_EQ(script.size(), 2u);
        GCodeSettings s;
        s.metric = c.metric;
        s.invertxy = c.invert;
        ASSERT_TRUE(WriteLatheGCodeFile("circle.nc", script, s).ok());
        const gcodecheck::Rs274Run run =
            gcodecheck::runRs274(gcodecheck::latheCopy("circle.nc", false));
        ASSERT_TRUE(run.accepted) << run.errors;
        // The turn the controller cuts, within a hundredth of a degree of the arc's own.
        double turned = 0.0;
        fedLength(readWhole("circle.nc"), &turned);
        EXPECT_NEAR(turned, std::fabs(t2 - t1), pi / 18000.0) << readWhole("circle.nc");
    }
}

// A parabola is given by three points, and the middle one may lie beyond either end in x (only
// its ends bound the curve that is drawn and cut). Whichever way it is routed, the cut follows the
// curve from its first point to its last, not the straight chord between them.
TEST(LatheGCodeChecked, AParabolaWhoseMiddleLiesBeyondAnEndIsCutAlongItsCurve) {
    SKIP_WITHOUT_RS274();
    const double curve = gcodecheck::beyondEndParabolaLength();
    for (const gcodecheck::BeyondEndParabola& c : gcodecheck::beyondEndParabolas("0 0")) {
        SCOPED_TRACE(c.what);
        const std::vector<RoutRecord> script = records({"20000 20000 m", c.record});
        ASSERT_EQ(script.size(), 2u);
        GCodeSettings s;
        s.metric = c.metric;
        s.invertxy = c.invert;
        ASSERT_TRUE(WriteLatheGCodeFile("parabola.nc", script, s).ok());
        const gcodecheck::Rs274Run run =
            gcodecheck::runRs274(gcodecheck::latheCopy("parabola.nc", false));
        ASSERT_TRUE(run.accepted) << run.errors;
        const gcodecheck::Report report = gcodecheck::compareLathe(run, script, s, false);
        EXPECT_TRUE(report.faults.empty()) << report.text();
        // Steps of 100 units come within a ten-thousandth of the curve's length (11478 units);
        // its chord is 10000.
        const double unit = s.cmperunit * (c.metric ? 10.0 : 1.0 / 2.54);
        EXPECT_NEAR(fedLength(readWhole("parabola.nc")), curve * unit, curve * unit * 1e-4);
    }
}

// A narrow, tall parabola (113 units wide, 164,409 high: 0.02 by 29 cm), upright and turned a
// quarter: the tool runs the length of the curve up to its tip and back. Cut in chords a whole
// step of 100 units wide, it turned 17 cm below the tip: 236 mm fed of the curve's 580.
TEST(LatheGCodeChecked, ANarrowTallParabolaIsCutUpToItsTip) {
    SKIP_WITHOUT_RS274();
    // The curve through (0, 0), (57, 164409), (113, 0), its length summed in fine chords.
    const double a = -164409.0 / (57.0 * 56.0);
    double curve = 0.0;
    for (int i = 0; i < 1130000; ++i) {
        const double x = (i + 0.5) * 1e-4;
        const double slope = a * (2.0 * x - 113.0);
        curve += std::sqrt(1.0 + slope * slope) * 1e-4;
    }
    const char* const cases[] = {"0 0 p 57 164409 113 0 0 0", "0 0 q 57 164409 113 0 324000 0 0"};
    for (const char* record : cases) {
        SCOPED_TRACE(record);
        const std::vector<RoutRecord> script = records({"20000 20000 m", record});
        ASSERT_EQ(script.size(), 2u);
        GCodeSettings s;
        ASSERT_TRUE(WriteLatheGCodeFile("tall.nc", script, s).ok());
        const gcodecheck::Rs274Run run =
            gcodecheck::runRs274(gcodecheck::latheCopy("tall.nc", false));
        ASSERT_TRUE(run.accepted) << run.errors;
        const gcodecheck::Report report = gcodecheck::compareLathe(run, script, s, false);
        EXPECT_TRUE(report.faults.empty()) << report.text();
        const double unit = s.cmperunit * 10.0;
        // Short by no more than the tip a chord may leave on either side.
        EXPECT_NEAR(fedLength(readWhole("tall.nc")), curve * unit,
                    2.0 * ParabolaChordTolerance * unit);
    }
}

// A parabola 19 cm long (a thousand steps of 100 units) and the straight back to its start, cut
// five times over: a machine unit is a repeating decimal of an inch, and steps printed one by one
// to six decimals all round the same way (each step of 100 units, 0.0069444 in, printed as
// 0.006944), which left the tool 7 units short of the parabola's end. Every word must put the tool
// within half a millionth of where the records do, and the controller must end on the start.
TEST(LatheGCodeChecked, WordsPutTheToolWhereTheRecordsDoAlongALongParabola) {
    SKIP_WITHOUT_RS274();
    struct Case {
        const char* what;
        const char* parabola;
        const char* back;
        bool metric;
        int invert;
    };
    const Case cases[] = {
        {"towards +x, inches", "0 0 p 53800 -3000 107600 0 0 0", "-107600 0 r 0 0", false, 0},
        {"towards -x, inches, exchanged", "107600 0 p 53800 3000 0 0 0 0", "107600 0 r 0 0", false,
         1},
        {"turned a quarter turn, millimetres", "0 0 q 53800 -3000 107600 0 324000 0 0",
         "0 -107600 r 0 0", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = {"20000 20000 m"};
        for (int pass = 0; pass < 5; ++pass) {
            lines.push_back(c.parabola);
            lines.push_back(c.back);
        }
        const std::vector<RoutRecord> script = records(lines);
        ASSERT_EQ(script.size(), lines.size());
        GCodeSettings s;
        s.metric = c.metric;
        s.invertxy = c.invert;
        ASSERT_TRUE(WriteLatheGCodeFile("long.nc", script, s).ok());
        const std::string text = readWhole("long.nc");
        const gcodecheck::WordError error = gcodecheck::wordError(text, script, s, true);
        EXPECT_LE(error.millionths, 0.501) << error.worst;
        const gcodecheck::Rs274Run run =
            gcodecheck::runRs274(gcodecheck::latheCopy("long.nc", false));
        ASSERT_TRUE(run.accepted) << run.errors;
        const auto last =
            std::find_if(run.calls.rbegin(), run.calls.rend(), [](const gcodecheck::Canon& call) {
                return call.name == "STRAIGHT_FEED";
            });
        ASSERT_NE(last, run.calls.rend());
        // Back on the start (X the drawing's y, Z its x), to the interpreter's four decimals.
        const double start = 20000.0 * s.cmperunit * (c.metric ? 10.0 : 1.0 / 2.54);
        EXPECT_NEAR(last->num(0), start, 0.00006) << last->line;
        EXPECT_NEAR(last->num(2), start, 0.00006) << last->line;
    }
}

// A profile of twelve turned parabolas end to end, each turned by its own seeded angle, and the
// straight back to its start, in one relative run. The rout walk places each turned end rounded to
// whole units and starts the next record there; the words followed each parabola to its exact
// turned end, up to a unit beside it, and the differences added up along the run: the tool ended
// these profiles 1.1 to 2.9 units (up to 0.005 mm) off their start. The words must put the tool on
// the last parabola's rounded end and back on the start, and the controller must end there.
TEST(LatheGCodeChecked, TurnedParabolasEndWhereTheWalkTakesTheToolOn) {
    SKIP_WITHOUT_RS274();
    struct Case {
        const char* what;
        unsigned seed;
        int32_t x, y; // the profile's start
        bool metric;
        int invert;
    };
    const Case cases[] = {
        {"millimetres", 11, 30000, 20000, true, 0},
        {"inches, exchanged", 12, 30000, 20000, false, 1},
        {"millimetres, far out", 13, 1500000000, -1400000000, true, 0},
        {"inches, far out, exchanged", 14, -1500000000, 1400000000, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(c.seed);
        std::vector<ObjectRecord> job;
        RoutPoint at{c.x, c.y};
        for (int i = 0; i < 12; ++i) {
            // y = a u² + b u from u = 0 to w in its own frame, whole units, turned and then moved
            // so that its placed start is where the last one ended.
            const int32_t w = int32_t(300 + rng() % 4000) * (rng() % 2 == 0 ? 1 : -1);
            const double a = (double(rng() % 2001) - 1000.0) * 1e-6;
            const double b = (double(rng() % 4001) - 2000.0) * 1e-3;
            const int32_t x1 = int32_t(rng() % 100001) - 50000;
            const int32_t y1 = int32_t(rng() % 100001) - 50000;
            auto y = [&](int32_t u) { return y1 + int32_t(std::lround((a * u + b) * u)); };
            ObjectRecord turned = rotatedParabola(x1, y1, x1 + w / 2, y(w / 2), x1 + w, y(w), 0.0,
                                                  0.0, 0.0, int32_t(rng() % 1296000), 0, 0, 0.4);
            const RoutPoint start = RoutStart(turned);
            turned.angle1 = at.x - start.x;
            turned.angle2 = at.y - start.y;
            ASSERT_EQ(RoutStart(turned), at);
            job.push_back(turned);
            at = RoutEnd(turned);
        }
        job.push_back(line(at.x, at.y, c.x, c.y, 0.4));
        const std::vector<int32_t> flags = ComputeBlendFlags(job.data(), int32_t(job.size()), 0.5);
        ASSERT_TRUE(WriteLatheRoutScriptFile("turned.rs", job.data(), int32_t(job.size()), flags,
                                             LatheScriptSettings{})
                        .ok());
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadRoutScriptLines("turned.rs", lines));
        const std::vector<RoutRecord> script = ParseRoutLines(lines);
        ASSERT_EQ(script.size(), job.size() + 1) << "one move, then one relative run";

        GCodeSettings s;
        s.metric = c.metric;
        s.invertxy = c.invert;
        ASSERT_TRUE(WriteLatheGCodeFile("turned.nc", script, s).ok());
        const std::string text = readWhole("turned.nc");
        const std::vector<gcodecheck::WordPosition> words = gcodecheck::wordPositions(text, "XZ");
        ASSERT_GE(words.size(), 2u);
        const double unit = s.cmperunit * (c.metric ? 10.0 : 1.0 / 2.54) * 1e6; // millionths
        // The drawing's (x, y) from the words: Z and X, exchanged with the axes.
        auto drawn = [&c](const gcodecheck::WordPosition& p) {
            return c.invert == 1 ? std::make_pair(p.at[0], p.at[1])
                                 : std::make_pair(p.at[1], p.at[0]);
        };
        const auto lastend = drawn(words[words.size() - 2]);
        EXPECT_NEAR(double(lastend.first), at.x * unit, 0.5) << words[words.size() - 2].line;
        EXPECT_NEAR(double(lastend.second), at.y * unit, 0.5) << words[words.size() - 2].line;
        const auto back = drawn(words.back());
        EXPECT_NEAR(double(back.first), c.x * unit, 0.5) << words.back().line;
        EXPECT_NEAR(double(back.second), c.y * unit, 0.5) << words.back().line;

        const gcodecheck::Rs274Run run =
            gcodecheck::runRs274(gcodecheck::latheCopy("turned.nc", false));
        ASSERT_TRUE(run.accepted) << run.errors;
        const gcodecheck::Report report = gcodecheck::compareLathe(run, script, s, false);
        EXPECT_TRUE(report.faults.empty()) << report.text();
        const auto last =
            std::find_if(run.calls.rbegin(), run.calls.rend(), [](const gcodecheck::Canon& call) {
                return call.name == "STRAIGHT_FEED";
            });
        ASSERT_NE(last, run.calls.rend());
        // On the start to the interpreter's four decimals: X (call field 0) the drawing's y, Z
        // (field 2) its x, the other way round with the axes exchanged.
        const double startx = double(c.invert == 1 ? c.x : c.y) * unit * 1e-6;
        const double startz = double(c.invert == 1 ? c.y : c.x) * unit * 1e-6;
        EXPECT_NEAR(last->num(0), startx, 0.00006) << last->line;
        EXPECT_NEAR(last->num(2), startz, 0.00006) << last->line;
    }
}
