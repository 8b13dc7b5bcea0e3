// The milling G-code translator: the worked example byte for byte against its golden file, the
// exact lines of the edge cases and of the mended faults (zero-sweep arcs, arcs shorter than their
// rounding, circles off their zero angle, parabolas through points sharing an x), a settings
// matrix over a small rout sequence checked by LinuxCNC's rs274, and failed writes that leave no
// file that looks complete.
#include "cnc/millgcode.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "cnc/blendflags.h"
#include "cnc/millroutscript.h"
#include "cnc/routscript.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/routfixture.h"

using namespace routtest;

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

std::set<std::string> folderNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find('\n', from);
        out.push_back(text.substr(from, end - from));
        from = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

} // namespace

// ---- exact output

TEST(MillGCode, WorkedExampleMatchesItsGoldenFile) {
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadRoutScriptLines(std::string(MIVELTA_CNC_GOLDEN) + "/inch_two_lines.rs", lines));
    const GCodeSettings s = settingsWith([](GCodeSettings& s) {
        s.metric = false;
        s.clearance = 0.5;
    });
    const std::vector<RoutRecord> script = ParseRoutLines(lines);
    EXPECT_EQ(MillingGCodeText(script, s), golden("inch_two_lines.nc"));
    ASSERT_TRUE(WriteMillingGCodeFile("part.nc", script, s).ok());
    EXPECT_EQ(readWhole("part.nc"), golden("inch_two_lines.nc"));
}

TEST(MillGCode, EdgeCasesGiveTheirExactLines) {
    struct Case {
        const char* what;
        GCodeSettings settings;
        std::vector<std::string> script;
        std::vector<std::string> expected;
    } cases[] = {
        {"a script without records: header, G90, the retract and the end, no spindle",
         GCodeSettings{},
         {},
         {"N0 G21", "N10 G61", "N20 G90", "N30 G00 Z0.0", "N40 M02"}},
        {"two moves in a row share one G90; a drill point's plunge ends with a zero move; a "
         "negative speed turns counter-clockwise with its sign",
         settingsWith([](GCodeSettings& s) {
             inchPlain(s);
             s.clearance = 0.5;
             s.spindlerpm = -600;
         }),
         {"14400 0 m", "28800 14400 m", "0 0 r 0 2268"},
         {"G20", "G61", "G90", "G00 Z0.0", "M04 S-600", "G04 P2.0", "G00 X1.000000 Y0.000000",
          "G00 Z-0.196850", "G00 Z0.0", "G00 X2.000000 Y1.000000", "G00 Z-0.196850", "G91",
          "G01 Z-0.157500", "G01 X0.000000 Y0.000000", "G90", "G00 Z0.0", "M05", "M02"}},
        {"feed words on lines of their own; a cut at the current depth gets no Z line and no "
         "feed; a shallower one rises at the plunge feed; Z zero on the work surface",
         settingsWith([](GCodeSettings& s) {
             inchPlain(s);
             s.zoriginsurface = 1;
             s.issuefeedrate = 1;
             s.rapidrate = 254.0;
             s.downcutrate = 25.4;
             s.cuttingrate = 50.8;
         }),
         {"0 0 m", "1440 0 r 0 2268", "0 1440 r 0 2268", "1440 0 r 0 1134"},
         {"G20",
          "G61",
          "G90",
          "F100.000000",
          "G00 Z0.000000",
          "M03 S600",
          "G04 P2.0",
          "G00 X0.000000 Y0.000000",
          "G00 Z0.0",
          "G91",
          "F10.000000",
          "G01 Z-0.157500",
          "F20.000000",
          "G01 X0.100000 Y0.000000",
          "G01 X0.000000 Y0.100000",
          "F10.000000",
          "G01 Z0.078750",
          "F20.000000",
          "G01 X0.100000 Y0.000000",
          "G90",
          "F100.000000",
          "G00 Z0.000000",
          "M05",
          "M02"}},
        {"feed words on the motion lines: 300 cm/min in millimetres is F3000",
         settingsWith([](GCodeSettings& s) {
             s.issuelinenumbers = false;
             s.clearance = 1.0;
             s.issuefeedrate = 1;
             s.feedsameline = true;
             s.rapidrate = 500.0;
             s.cuttingrate = 300.0;
             s.downcutrate = 150.0;
         }),
         {"0 0 m", "5669 0 r 0 2268"},
         {"G21", "G61", "G90", "G00 Z0.0 F5000", "M03 S600", "G04 P2.0",
          "G00 X0.000000 Y0.000000 F5000", "G00 Z-10.000000 F5000", "G91", "G01 Z-4.000500 F1500",
          "G01 X9.999486 Y0.000000 F3000", "G90", "G00 Z0.0 F5000", "M05", "M02"}},
        {"feed words on the motion lines below 0.0001 mm/min keep their six decimals, with no "
         "exponent",
         settingsWith([](GCodeSettings& s) {
             s.issuelinenumbers = false;
             s.clearance = 1.0;
             s.issuefeedrate = 1;
             s.feedsameline = true;
             s.rapidrate = 0.000003;
             s.cuttingrate = 0.00001;
             s.downcutrate = 0.0000099;
         }),
         {"0 0 m", "5669 0 r 0 2268"},
         {"G21", "G61", "G90", "G00 Z0.0 F0.00003", "M03 S600", "G04 P2.0",
          "G00 X0.000000 Y0.000000 F0.00003", "G00 Z-10.000000 F0.00003", "G91",
          "G01 Z-4.000500 F0.000099", "G01 X9.999486 Y0.000000 F0.0001", "G90", "G00 Z0.0 F0.00003",
          "M05", "M02"}},
        {"feed words on the motion lines in inches: truncated to six decimals; no rapid feed "
         "while its rate is -1; the descent to a zero clearance is Z-0.000000",
         settingsWith([](GCodeSettings& s) {
             inchPlain(s);
             s.issuefeedrate = 1;
             s.feedsameline = true;
             s.cuttingrate = 150.0;
             s.downcutrate = 10.0;
         }),
         {"0 0 m", "1440 0 r 0 2268"},
         {"G20", "G61", "G90", "G00 Z0.0", "M03 S600", "G04 P2.0", "G00 X0.000000 Y0.000000",
          "G00 Z-0.000000", "G91", "G01 Z-0.157500 F3.937007", "G01 X0.100000 Y0.000000 F59.055118",
          "G90", "G00 Z0.0", "M05", "M02"}},
        {"short words with line numbers",
         settingsWith([](GCodeSettings& s) { s.shortgwords = 1; }),
         {"0 0 m", "0 0 r 0 100"},
         {"N0 G21", "N10 G61", "N20 G90", "N30 G0 Z0.0", "N40 M3 S600", "N50 G4 P2.0",
          "N60 G0 X0.000000 Y0.000000", "N70 G0 Z-0.000000", "N80 G91", "N90 G1 Z-0.176389",
          "N100 G1 X0.000000 Y0.000000", "N110 G90", "N120 G0 Z0.0", "N130 M5", "N140 M2"}},
        {"arcs: decreasing angles give G02 with the centre in I and J (J-0.000000 from -0); a "
         "full turn either way is a circle; equal angles write no move but keep the chain's "
         "closing G61, and when they close the chain the cut before them stops exactly",
         settingsWith(inchPlain),
         {"0 0 m", "-14400 0 c 14400 648000 324000 1 2268", "14400 0 c 14400 1296000 0 2 2268",
          "14400 0 c 14400 0 1296000 2 2268", "14400 0 c 14400 324000 324000 3 2268"},
         {"G20",
          "G61",
          "G90",
          "G00 Z0.0",
          "M03 S600",
          "G04 P2.0",
          "G00 X0.000000 Y0.000000",
          "G00 Z-0.000000",
          "G91",
          "G01 Z-0.157500",
          "G64",
          "G02 X1.000000 Y1.000000 I1.000000 J-0.000000",
          "G02 X0.000000 Y0.000000 I-1.000000 J-0.000000",
          "G61",
          "G03 X0.000000 Y0.000000 I-1.000000 J-0.000000",
          "G61",
          "G90",
          "G00 Z0.0",
          "M05",
          "M02"}},
        {"invert X with Y: pairs exchanged, the arc word flipped, I and J exchanged, Z as it is",
         settingsWith([](GCodeSettings& s) {
             inchPlain(s);
             s.invertxy = 1;
             s.clearance = 0.5;
         }),
         {"14400 7200 m", "7200 0 r 0 2268", "-14400 0 c 14400 648000 324000 0 2268"},
         {"G20", "G61", "G90", "G00 Z0.0", "M03 S600", "G04 P2.0", "G00 X0.500000 Y1.000000",
          "G00 Z-0.196850", "G91", "G01 Z-0.157500", "G01 X0.000000 Y0.500000",
          "G03 X1.000000 Y1.000000 I-0.000000 J1.000000", "G90", "G00 Z0.0", "M05", "M02"}},
        {"machine home: the first move goes to X0 Y0, later ones relative to its point; no G61 "
         "or G64 when they are off",
         settingsWith([](GCodeSettings& s) {
             inchPlain(s);
             s.firstroutlocation = 1;
             s.issueg61g64 = 0;
         }),
         {"14400 7200 m", "7200 0 r 0 2268", "28800 14400 m", "7200 0 r 0 2268"},
         {"G20",
          "G90",
          "G00 Z0.0",
          "M03 S600",
          "G04 P2.0",
          "G00 X0.000000 Y0.000000",
          "G00 Z-0.000000",
          "G91",
          "G01 Z-0.157500",
          "G01 X0.500000 Y0.000000",
          "G90",
          "G00 Z0.0",
          "G00 X1.000000 Y0.500000",
          "G00 Z-0.000000",
          "G91",
          "G01 Z-0.157500",
          "G01 X0.500000 Y0.000000",
          "G90",
          "G00 Z0.0",
          "M05",
          "M02"}},
        {"a parabola whose points share an x is one straight move to its last point, plain or "
         "turned by a quarter turn",
         settingsWith(inchPlain),
         {"0 0 m", "0 0 p 0 720 1440 0 0 2268", "0 0 q 0 720 1440 0 324000 0 2268"},
         {"G20",
          "G61",
          "G90",
          "G00 Z0.0",
          "M03 S600",
          "G04 P2.0",
          "G00 X0.000000 Y0.000000",
          "G00 Z-0.000000",
          "G91",
          "G01 Z-0.157500",
          "G64",
          "G61",
          "G01 X0.100000 Y0.000000",
          "G64",
          "G61",
          "G01 X0.000000 Y0.100000",
          "G90",
          "G00 Z0.0",
          "M05",
          "M02"}},
        {"blend chains: G64 before the first record, G61 before the last move of the last one (a "
         "straight, an arc, a parabola's last step), so the corner after the chain is not rounded",
         settingsWith(inchPlain),
         {"0 0 m", "1440 0 r 1 2268", "1440 0 r 3 2268", "0 1440 r 1 2268",
          "0 14400 c 14400 324000 0 3 2268", "1440 0 r 1 2268", "0 0 p 100 100 200 0 3 2268"},
         {"G20",
          "G61",
          "G90",
          "G00 Z0.0",
          "M03 S600",
          "G04 P2.0",
          "G00 X0.000000 Y0.000000",
          "G00 Z-0.000000",
          "G91",
          "G01 Z-0.157500",
          "G64",
          "G01 X0.100000 Y0.000000",
          "G61",
          "G01 X0.100000 Y0.000000",
          "G64",
          "G01 X0.000000 Y0.100000",
          "G61",
          "G02 X1.000000 Y-1.000000 I-0.000000 J-1.000000",
          "G64",
          "G01 X0.100000 Y0.000000",
          "G64",
          "G01 X0.000000 Y0.000000",
          "G01 X0.006944 Y0.006944",
          "G61",
          "G01 X0.006945 Y-0.006944",
          "G90",
          "G00 Z0.0",
          "M05",
          "M02"}},
        {"an arc of no sweep right after a move: the next cut still switches to G91",
         settingsWith(inchPlain),
         {"0 0 m", "1440 0 c 1440 0 0 0 2268", "1440 0 r 0 2268"},
         {"G20", "G61", "G90", "G00 Z0.0", "M03 S600", "G04 P2.0", "G00 X0.000000 Y0.000000",
          "G00 Z-0.000000", "G91", "G01 Z-0.157500", "G01 X0.100000 Y0.000000", "G90", "G00 Z0.0",
          "M05", "M02"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MillingGCodeText(records(c.script), c.settings), lines(c.expected)) << c.what;
    }
}

// A parabola ending less than one step from its start: the zero-length first segment, then the
// last one; turned by 0 degrees it gives the plain parabola's lines.
TEST(MillGCode, ShortParabolaAndUnturnedRotatedParabola) {
    const GCodeSettings s = settingsWith(inchPlain);
    const std::vector<std::string> text =
        splitLines(MillingGCodeText(records({"0 0 m", "1000 500 p 1050 525 1090 500 0 2268"}), s));
    const std::vector<std::string> run(text.begin() + 10, text.end());
    ASSERT_GE(run.size(), 4u);
    EXPECT_EQ(run[0], "G64");
    double x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(run[1].c_str(), "G01 X%lf Y%lf", &x0, &y0), 2) << run[1];
    EXPECT_EQ(run[2], "G61");
    ASSERT_EQ(std::sscanf(run[3].c_str(), "G01 X%lf Y%lf", &x1, &y1), 2) << run[3];
    EXPECT_EQ(std::fabs(x0) + std::fabs(y0), 0.0) << run[1];
    EXPECT_NEAR(x1, 90.0 / 14400.0, 1e-6);
    EXPECT_NEAR(y1, 0.0, 1e-6);

    const char* const pairs[][2] = {
        {"1000 500 p 3000 1500 5000 500 0 2268", "1000 500 q 3000 1500 5000 500 0 0 2268"},
        {"-200 -300 p -100 -100 7000 -9000 3 4536", "-200 -300 q -100 -100 7000 -9000 0 3 4536"},
    };
    for (const auto& pair : pairs) {
        EXPECT_EQ(MillingGCodeText(records({"0 0 m", pair[0]}), s),
                  MillingGCodeText(records({"0 0 m", pair[1]}), s))
            << pair[0];
    }
}

// "%f" does not follow LC_NUMERIC: a comma locale gives the same bytes.
TEST(MillGCode, CommaLocaleGivesTheSameBytes) {
    const std::vector<RoutRecord> script =
        records({"0 0 m", "-14400 0 c 14400 648000 324000 1 2268", "100 0 r 3 2268",
                 "10000 500 q 12000 1500 15000 -200 36000 0 4536"});
    const GCodeSettings s = settingsWith([](GCodeSettings& s) {
        s.issuefeedrate = 1;
        s.cuttingrate = 12.5;
        s.clearance = 0.25;
    });
    const std::string expected = MillingGCodeText(script, s);
    ASSERT_NE(expected.find("F125.000000"), std::string::npos);
    if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
        GTEST_SKIP() << "locale fr_FR.UTF-8 is missing (scripts/install-deps creates it)";
    }
    const std::string french = MillingGCodeText(script, s);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(french, expected);
}

// ---- failed writes

TEST(MillGCode, FailedWritesLeaveNoFileThatLooksComplete) {
    const std::vector<RoutRecord> script = records({"0 0 m", "1440 0 r 0 2268"});
    std::ofstream("plain") << "a regular file";
    EXPECT_EQ(WriteMillingGCodeFile("plain/part.nc", script, GCodeSettings{}).status,
              GCodeStatus::NotCreated);
    EXPECT_EQ(WriteMillingGCodeFile("/dev/full", script, GCodeSettings{}).status,
              GCodeStatus::WriteFailed);
    const double nan = std::nan("");
    for (const auto& change : std::vector<std::function<void(GCodeSettings&)>>{
             [nan](GCodeSettings& s) { s.clearance = nan; },
             [](GCodeSettings& s) { s.cuttingrate = INFINITY; },
             [](GCodeSettings& s) { s.cmperunit = 0.0; },
             // A feed word of six decimals would print F0.000000, which no controller runs.
             [](GCodeSettings& s) {
                 s.issuefeedrate = 1;
                 s.downcutrate = 0.00000004;
             }}) {
        EXPECT_EQ(WriteMillingGCodeFile("part.nc", script, settingsWith(change)).status,
                  GCodeStatus::BadSettings);
    }
    EXPECT_EQ(readWhole("plain"), "a regular file");
    EXPECT_EQ(folderNames(), std::set<std::string>{"plain"});
}

// A file-size limit stops the writes part way: the old file stays whole, no temporary remains.
TEST(MillGCode, FileSizeLimitKeepsTheOldFile) {
    // A long parabola: thousands of lines, far beyond the limit.
    const std::vector<RoutRecord> script = records({"0 0 m", "0 0 p 200000 5000 400000 0 0 2268"});
    std::ofstream("part.nc") << "old";
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {8192, 8192};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(2);
        }
        _exit(WriteMillingGCodeFile("part.nc", script, GCodeSettings{}).status ==
                      GCodeStatus::WriteFailed
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported";
    EXPECT_EQ(readWhole("part.nc"), "old");
    EXPECT_EQ(folderNames(), std::set<std::string>{"part.nc"});

    ASSERT_TRUE(WriteMillingGCodeFile("part.nc", script, GCodeSettings{}).ok());
    const std::string written = readWhole("part.nc");
    EXPECT_GT(written.size(), 8192u);
    EXPECT_EQ(written.substr(written.size() - 5), " M02\n");
    EXPECT_NE(written.find(" M05\n", written.size() - 30), std::string::npos);
}

// ---- checked by LinuxCNC's interpreter

namespace {

// A small job: a line running into an arc (a blend chain), a parabola, an arc cut clockwise, a
// drill point behind a bridged gap and deeper than the finish depth, a lone drill point, a full
// circle running into a turned parabola, a line after a long gap, and an arc whose end points
// are rounded from its angles, and a large one whose angles are rounded too.
std::vector<ObjectRecord> smallJob() {
    return {
        line(10000, 10000, 20000, 10000, 0.8),
        arc(20000, 15000, 5000, -324000, 0, 20000, 10000, 25000, 15000, 0.8),
        parabola(25000, 15000, 27000, 16000, 29000, 15000, -0.00025, 13.5, -166250.0, 0.8),
        arc(31000, 15000, 2000, 648000, 0, 29000, 15000, 33000, 15000, 0.8),
        point(33500, 15000, 1.0),
        point(50000, 30000, 0.5),
        arc(60000, 30000, 3000, 0, 1296000, 63000, 30000, 63000, 30000, 0.4),
        rotatedParabola(0, 0, 500, 250, 1000, 0, -0.001, 1.0, 0.0, 108000, 63000, 30000, 0.4),
        line(70000, 5000, 70000, 20000, 0.4),
        arc(40000, 20000, 3000, 108000, 1080000, 42598, 21500, 41500, 17402, 0.6),
        arc(150000, 120000, 100000, 36443, 171997, 248443, 137576, 217202, 194053, 0.4),
    };
}

std::vector<RoutRecord> smallJobScript() {
    const std::vector<ObjectRecord> job = smallJob();
    const std::vector<int32_t> flags = ComputeBlendFlags(job.data(), int32_t(job.size()), 0.5);
    const RoutScriptResult written = WriteMillingRoutScriptFile(
        "job.rs", job.data(), int32_t(job.size()), flags, settings(0.4, 0.8, 0.4));
    EXPECT_TRUE(written.ok());
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadRoutScriptLines("job.rs", lines));
    return ParseRoutLines(lines);
}

// Writes, runs rs274 (on a copy with a feed word when the file has none) and compares.
gcodecheck::Report checked(const std::vector<RoutRecord>& script, const GCodeSettings& s,
                           const std::string& what) {
    EXPECT_TRUE(WriteMillingGCodeFile("case.nc", script, s).ok()) << what;
    const bool feeds = s.issuefeedrate == 1;
    const gcodecheck::Rs274Run run =
        gcodecheck::runRs274(feeds ? "case.nc" : gcodecheck::copyWithFeedWord("case.nc"));
    EXPECT_TRUE(run.accepted) << what << "\n" << run.errors << "\n" << readWhole("case.nc");
    gcodecheck::Report report = gcodecheck::compare(run, script, s, feeds);
    EXPECT_TRUE(report.faults.empty()) << what << "\n" << report.text();
    return report;
}

} // namespace

TEST(MillGCodeChecked, WorkedExampleIsAcceptedAndFollowsItsScript) {
    SKIP_WITHOUT_RS274();
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadRoutScriptLines(std::string(MIVELTA_CNC_GOLDEN) + "/inch_two_lines.rs", lines));
    const gcodecheck::Report report =
        checked(ParseRoutLines(lines), settingsWith([](GCodeSettings& s) {
                    s.metric = false;
                    s.clearance = 0.5;
                }),
                "worked example");
    EXPECT_EQ(report.cuts, 2);
}

// Every combination of units, word forms, line numbers, feed words (none, own lines, on the
// motion lines), G61/G64, exchanged axes, first rout location and Z origin.
TEST(MillGCodeChecked, SettingsMatrixIsAcceptedAndFollowsTheScript) {
    SKIP_WITHOUT_RS274();
    const std::vector<RoutRecord> script = smallJobScript();
    ASSERT_GT(script.size(), 40u);
    int runs = 0;
    int arcs = 0;
    double worst[2] = {0.0, 0.0}; // inches, millimetres
    std::set<std::string> over;
    // Case n picks each setting by its digit in a mixed radix: 2 x 2 x 2 x 3 x 2 x 2 x 2 x 2.
    auto settingsOf = [](int n, std::string& what) {
        const int metric = n % 2, words = n / 2 % 2, numbers = n / 4 % 2, feeds = n / 8 % 3;
        const int modes = n / 24 % 2, invert = n / 48 % 2, home = n / 96 % 2, surface = n / 192;
        GCodeSettings s;
        s.metric = metric == 1;
        s.shortgwords = words;
        s.issuelinenumbers = numbers == 1;
        s.issuefeedrate = feeds > 0 ? 1 : 0; // 0 none, 1 on their own lines, 2 on motion lines
        s.feedsameline = feeds == 2;
        s.rapidrate = 500.0;
        s.cuttingrate = 120.0;
        s.downcutrate = 40.0;
        s.issueg61g64 = modes;
        s.invertxy = invert;
        s.firstroutlocation = home == 1 ? 1 : 3;
        s.zoriginsurface = surface;
        s.clearance = 0.5;
        what = "metric " + std::to_string(metric) + " short " + std::to_string(words) +
               " numbers " + std::to_string(numbers) + " feeds " + std::to_string(feeds) +
               " g61g64 " + std::to_string(modes) + " invert " + std::to_string(invert) +
               " home " + std::to_string(home) + " surface " + std::to_string(surface);
        return s;
    };
    gcodecheck::runRs274Cases(
        384,
        [&](int n, const std::string& folder) {
            std::string what;
            const GCodeSettings s = settingsOf(n, what);
            const std::string file = folder + "/case.nc";
            EXPECT_TRUE(WriteMillingGCodeFile(file, script, s).ok()) << what;
            return s.issuefeedrate == 1 ? file : gcodecheck::copyWithFeedWord(file);
        },
        [&](int n, const gcodecheck::Rs274Run& run) {
            std::string what;
            const GCodeSettings s = settingsOf(n, what);
            EXPECT_TRUE(run.accepted) << what << "\n" << run.errors;
            const gcodecheck::Report r = gcodecheck::compare(run, script, s, s.issuefeedrate == 1);
            EXPECT_TRUE(r.faults.empty()) << what << "\n" << r.text();
            ++runs;
            arcs += r.arcs;
            worst[n % 2] = std::max(worst[n % 2], r.worstarc);
            over.insert(r.arcsover.begin(), r.arcsover.end());
            return !HasFailure(); // one failing case tells enough
        });
    if (HasFailure()) {
        return;
    }
    EXPECT_EQ(runs, 384);
    // What the closing note reports: how far an arc's radius at its end is from the one at its
    // start, as the interpreter reads the centre (its output has four decimals: up to 0.0001 in,
    // 0.00254 mm, of the difference in inches is its rounding).
    std::cout << "arc radius check: " << arcs << " arcs, largest start/end difference " << worst[1]
              << " mm in millimetre files, " << worst[0]
              << " mm in inch files; over 0.005 mm: " << over.size() << "\n";
    for (const std::string& a : over) {
        std::cout << "  " << a << "\n";
    }
    RecordProperty("arcs", arcs);
    RecordProperty("worst_arc_radius_difference_mm", std::to_string(worst[1]));
}

// Records a writer never makes but a damaged script may hold: an arc of no sweep, parabolas
// through points sharing an x, full circles both ways.
TEST(MillGCodeChecked, DamagedRecordsAreAcceptedAndFollowTheScript) {
    SKIP_WITHOUT_RS274();
    const std::vector<RoutRecord> script =
        records({"10000 10000 m", "5000 0 c 5000 0 0 1 2268", "5000 0 c 5000 0 1296000 2 2268",
                 "5000 0 c 5000 1296000 0 3 2268", "0 0 p 0 720 1440 0 0 2268",
                 "0 0 q 700 720 700 0 216000 0 2268", "1440 0 c 1440 324000 324000 0 4536",
                 "100 0 r 0 4536"});
    for (int invert = 0; invert < 2; ++invert) {
        const gcodecheck::Report r = checked(script, settingsWith([invert](GCodeSettings& s) {
                                                 s.clearance = 0.3;
                                                 s.invertxy = invert;
                                             }),
                                             "invert " + std::to_string(invert));
        EXPECT_EQ(r.arcs, 2);
    }
}

// A damaged script may begin with cuts: no move has placed the tool and the spindle has not been
// started, so they are left out, with their plunges, feeds and path-mode words.
TEST(MillGCode, CutsBeforeTheFirstMoveAreLeftOut) {
    const std::vector<std::string> job = {"10000 20000 m", "5669 0 r 1 2268",
                                          "5669 0 c 5669 0 324000 3 2268", "30000 25000 m",
                                          "0 0 r 0 4535"};
    const std::vector<std::vector<std::string>> leads = {
        {"5669 0 r 0 2268"},
        {"0 0 r 0 4535"},
        {"-300 700 r 1 0", "5669 0 c 5669 0 324000 2 2268", "0 0 p 100 100 200 0 3 2268"},
        {"0 0 q 700 720 1400 0 216000 0 -100", "0 0 c 100 0 0 1 0"},
    };
    gcodecheck::expectLeadingCutsLeftOut(
        [](const std::vector<std::string>& texts, const GCodeSettings& s) {
            return MillingGCodeText(records(texts), s);
        },
        job, leads);
}

namespace {

// A word's value in a G-code line ("X-0.000212" for 'X'), 0 when the line has none.
double wordValue(const std::string& line, char letter) {
    const size_t at = line.find(std::string(" ") + letter);
    return at == std::string::npos ? 0.0 : std::stod(line.substr(at + 2));
}

// The length in the work plane of the incremental feed moves of a file as a controller cuts
// them: lines by their X-Y length, arcs by their radius and the turn from the start to the end
// (G03 counter-clockwise from X towards Y, a whole turn when the two meet), read from the file's
// own six decimals, which the interpreter's output rounds to four. `turned`, when given, gathers
// the arcs' turns in radians.
double fedLength(const std::string& text, double* turned = nullptr) {
    const double turn = 2.0 * std::acos(-1.0);
    double length = 0.0;
    bool incremental = false;
    for (std::string line : splitLines(text)) {
        if (line.empty()) {
            continue;
        }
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
        const double x = wordValue(line, 'X'), y = wordValue(line, 'Y');
        if (g1) {
            length += std::hypot(x, y);
            continue;
        }
        // From the centre: the start is (-I, -J), the end that plus (X, Y).
        const double i = wordValue(line, 'I'), j = wordValue(line, 'J');
        const double from = std::atan2(-j, -i);
        const double to = std::atan2(y - j, x - i);
        double sweep = g3 ? to - from : from - to;
        if (sweep <= 0.0) {
            sweep += turn;
        }
        length += std::hypot(i, j) * sweep;
        if (turned != nullptr) {
            *turned += sweep;
        }
    }
    return length;
}

// One arc case written as milling G-code to `file` and run by rs274 (on a copy with a feed word).
struct ArcCaseRun {
    gcodecheck::ArcCaseScript drawn;
    std::vector<RoutRecord> script;
    GCodeSettings settings;
    gcodecheck::Rs274Run run;
};

void runArcCase(const gcodecheck::ArcCase& c, const std::string& file, ArcCaseRun* out) {
    out->drawn = gcodecheck::arcCaseScript(c, "0 2268");
    out->script = records(out->drawn.lines);
    ASSERT_EQ(out->script.size(), 2u);
    out->settings.metric = c.metric;
    out->settings.invertxy = c.invert;
    ASSERT_TRUE(WriteMillingGCodeFile(file, out->script, out->settings).ok());
    out->run = gcodecheck::runRs274(gcodecheck::copyWithFeedWord(file));
    ASSERT_TRUE(out->run.accepted) << out->run.errors;
}

} // namespace

// An arc much shorter than a machine unit, such as the sliver the DXF import keeps when a file's
// arc is narrower than the step of the angles: its start is stored rounded to whole units while
// its end comes from its angle, so the end can lie just behind the start. Written as an arc, the
// controller would then turn the whole circle round to reach it; it is cut straight to its end.
// Ordinary arcs and whole circles keep their length.
TEST(MillGCodeChecked, AnArcShorterThanItsRoundingIsNotCutRoundItsCircle) {
    SKIP_WITHOUT_RS274();
    const gcodecheck::ArcCase cases[] = {
        {"1 mm radius, one step at -10 degrees, millimetres", 567, -36000, 1, true, 0},
        {"the same in inches", 567, -36000, 1, false, 0},
        {"10 mm radius, one step at -10 degrees, X and Y exchanged", 5669, -36000, 1, true, 1},
        {"10 mm radius clockwise, inches", 5669, -36000, -1, false, 0},
        {"an ordinary arc of 10 degrees", 5669, 0, 36000, true, 0},
        {"an ordinary arc of 10 degrees clockwise, inches, exchanged", 5669, 0, -36000, false, 1},
        {"a whole circle", 2835, 0, 1296000, true, 0},
    };
    for (const gcodecheck::ArcCase& c : cases) {
        SCOPED_TRACE(c.what);
        ArcCaseRun cut;
        ASSERT_NO_FATAL_FAILURE(runArcCase(c, "sliver.nc", &cut));
        const double t1 = cut.drawn.t1, t2 = cut.drawn.t2;
        const GCodeSettings& s = cut.settings;
        const double unit = s.cmperunit * (c.metric ? 10.0 : 1.0 / 2.54);
        const std::string text = readWhole("sliver.nc");
        EXPECT_NEAR(fedLength(text), c.radius * std::fabs(t2 - t1) * unit,
                    c.metric ? 0.002 : 0.0001)
            << text;
    }
}

// Arcs of radius 1 whose start is stored on the centre, as the three-point arc stores points a few
// hundred-thousandths of a centimetre apart (and its mirror, rotation or scaled copy keeps them):
// written as arcs, their start gave the controller an arc of no radius, which it refuses, ending
// the job. Each is cut straight to its end, within a unit of where the drawing has it.
TEST(MillGCodeChecked, AnArcWhoseStartLiesOnItsCentreIsCutStraightToItsEnd) {
    SKIP_WITHOUT_RS274();
    struct Case {
        const char* what;
        ObjectRecord arc;
        bool metric;
        bool afterline; // a line leads to the arc's start
    };
    const Case cases[] = {
        {"counter-clockwise, millimetres",
         arc(89747, 137320, 1, -636057, 67835, 89747, 137320, 89748, 137320), true, false},
        {"mirrored, inches", arc(153941, 117160, 1, 162000, 810000, 153941, 117160, 153940, 117159),
         false, false},
        {"after a line, millimetres",
         arc(66460, 143366, 1, 154105, 1126105, 66460, 143366, 66460, 143365), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ObjectRecord> job = {c.arc};
        if (c.afterline) {
            job.insert(job.begin(), line(60000, 143366, 66460, 143366, 0.4));
        }
        const std::vector<int32_t> flags = ComputeBlendFlags(job.data(), int32_t(job.size()), 0.5);
        ASSERT_TRUE(WriteMillingRoutScriptFile("centre.rs", job.data(), int32_t(job.size()), flags,
                                               settings(0.4, 0.8, 0.4))
                        .ok());
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadRoutScriptLines("centre.rs", lines));
        GCodeSettings s;
        s.metric = c.metric;
        ASSERT_TRUE(WriteMillingGCodeFile("case.nc", ParseRoutLines(lines), s).ok());
        const gcodecheck::Rs274Run run =
            gcodecheck::runRs274(gcodecheck::copyWithFeedWord("case.nc"));
        EXPECT_TRUE(run.accepted) << run.errors << "\n" << readWhole("case.nc");
        const double unit = s.cmperunit * (c.metric ? 10.0 : 1.0 / 2.54);
        const double end = std::hypot(double(c.arc.x2) - c.arc.x1, double(c.arc.y2) - c.arc.y1);
        const double before = c.afterline ? 6460.0 : 0.0;
        EXPECT_NEAR(fedLength(readWhole("case.nc")), (before + end) * unit, 2 * unit)
            << readWhole("case.nc");
    }
}

// Arcs whose stored start lies 8 to 22 units off their circle (a damaged or older project's:
// the rout walk takes each coordinate within 16 units of its angle's point): cut from there, the
// arc was a spiral whose radii at its ends differed by that much, leaving the drawn arc near its
// start, and beyond 16 units (0.028 mm) on a radius under 40 mm rs274 refused the file (2 of the
// twelve seeded jobs in millimetres). Each file is accepted and follows its script, and every arc's
// radii agree within 0.005 mm.
TEST(MillGCodeChecked, AnArcStartingOffItsCircleIsCutOnItsCircle) {
    SKIP_WITHOUT_RS274();
    const std::vector<std::vector<ObjectRecord>> jobs = offCircleArcJobs(1, 24);
    const std::vector<std::vector<RoutRecord>> scripts =
        scriptsOf(jobs, [](const std::string& path, const ObjectRecord* routs, int32_t count,
                           const std::vector<int32_t>& flags) {
            return WriteMillingRoutScriptFile(path, routs, count, flags, settings()).ok();
        });
    const auto settingsOf = alternatingSettings;
    int arcs = 0;
    gcodecheck::runRs274Cases(
        int(jobs.size()),
        [&](int i, const std::string& folder) {
            const std::string file = folder + "/off.nc";
            EXPECT_TRUE(WriteMillingGCodeFile(file, scripts[size_t(i)], settingsOf(i)).ok());
            return gcodecheck::copyWithFeedWord(file);
        },
        [&](int i, const gcodecheck::Rs274Run& run) {
            SCOPED_TRACE("job " + std::to_string(i));
            EXPECT_TRUE(run.accepted) << run.errors;
            const GCodeSettings s = settingsOf(i);
            const gcodecheck::Report report =
                gcodecheck::compare(run, scripts[size_t(i)], s, false);
            EXPECT_TRUE(report.faults.empty()) << report.text();
            EXPECT_TRUE(report.arcsover.empty()) << report.arcsover.front();
            arcs += report.arcs;
            return true;
        });
    EXPECT_EQ(arcs, 24);
}

// A closed chain through an arc of equal angles (no move in the G-code) whose stored start lies
// 10 units off its angle's point, 1.2 cm deep: the tool stays at the arc's start, so the straight
// after it must run from there. Run from the angle's point, every later cut lay 10 units beside
// its place and the chain crept 10 units further at every level (30 units, 0.05 mm, at the
// last). Every feed move ends on a corner of the chain, the drawn one.
TEST(MillGCodeChecked, AnArcOfEqualAnglesDoesNotShiftTheCutsAfterIt) {
    SKIP_WITHOUT_RS274();
    const double unitspermm = 14400.0 / 25.4;
    const struct {
        const char* what;
        int32_t startx, endx; // the arc's stored start and end, both at y 5000
    } cases[] = {
        {"its start and end 10 units off its point", 14990, 14990},
        {"its start 10 units off, its end on it", 14990, 15000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ObjectRecord> routs = {
            line(5000, 5000, c.startx, 5000, 1.2),
            arc(20000, 5000, 5000, 648000, 648000, c.startx, 5000, c.endx, 5000, 1.2),
            line(c.endx, 5000, c.endx, 9000, 1.2), line(c.endx, 9000, 5000, 5000, 1.2)};
        script(routs, settings());
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadRoutScriptLines("out.rs", lines));
        ASSERT_TRUE(WriteMillingGCodeFile("out.nc", ParseRoutLines(lines), GCodeSettings{}).ok());
        const gcodecheck::Rs274Run run =
            gcodecheck::runRs274(gcodecheck::copyWithFeedWord("out.nc"));
        ASSERT_TRUE(run.accepted) << run.errors;
        const double corners[][2] = {
            {5000, 5000}, {double(c.startx), 5000}, {double(c.endx), 5000}, {double(c.endx), 9000}};
        int feeds = 0;
        for (const gcodecheck::Canon& call : run.calls) {
            if (call.name != "STRAIGHT_FEED") {
                continue;
            }
            ++feeds;
            const double x = call.num(0) * unitspermm, y = call.num(1) * unitspermm;
            const bool onacorner =
                std::any_of(std::begin(corners), std::end(corners), [x, y](const double(&k)[2]) {
                    return std::hypot(x - k[0], y - k[1]) < 0.05;
                });
            EXPECT_TRUE(onacorner) << "feed move " << feeds << " ends at " << x << " " << y;
        }
        EXPECT_GT(feeds, 9);
    }
}

// A whole circle that does not start at angle 0 (a circle read from G-code starts where the file
// started it) and an arc a little short of a whole turn: the start is stored in whole units and
// the end comes from the end angle, so the printed end can lie just past the start, and the
// controller would cut that sliver in place of the circle. Each is cut round its circle.
TEST(MillGCodeChecked, AWholeCircleOffItsZeroAngleIsNotCutAsASliver) {
    SKIP_WITHOUT_RS274();
    const double pi = 3.14159265359;
    const gcodecheck::ArcCase cases[] = {
        {"a circle from 45 degrees, millimetres", 5669, 162000, 1296000, true, 0},
        {"a circle from 4 degrees, millimetres", 5669, 14400, 1296000, true, 0},
        {"a circle from 1 degree clockwise, inches", 5669, 3600, -1296000, false, 0},
        {"a circle from 1 degree, X and Y exchanged", 1000, 3600, 1296000, true, 1},
        {"a circle from -100 degrees clockwise, millimetres", 2835, -360000, -1296000, true, 0},
        {"an arc one step short of a whole turn", 1000, 1091414, 1295999, true, 0},
        {"an arc two steps short of a whole turn, clockwise", 567, 917038, -1295998, true, 0},
    };
    for (const gcodecheck::ArcCase& c : cases) {
        SCOPED_TRACE(c.what);
        ArcCaseRun cut;
        ASSERT_NO_FATAL_FAILURE(runArcCase(c, "circle.nc", &cut));
        const double t1 = cut.drawn.t1, t2 = cut.drawn.t2;
        const GCodeSettings& s = cut.settings;
        const gcodecheck::Report report = gcodecheck::compare(cut.run, cut.script, s, false);
        EXPECT_TRUE(report.faults.empty()) << report.text();
        // The turn the controller cuts, within a hundredth of a degree of the arc's own (the
        // start's rounding moves the printed end by less than that).
        double turned = 0.0;
        fedLength(readWhole("circle.nc"), &turned);
        EXPECT_NEAR(turned, std::fabs(t2 - t1), pi / 18000.0) << readWhole("circle.nc");
    }
}

// The widest arc a project file may hold, two turns (the circle dialog takes begin -360 and end
// 360 degrees), is drawn as its circle: it is cut as one arc round the whole circle, either way.
TEST(MillGCodeChecked, AnArcOfTwoTurnsIsCutRoundItsCircleOnce) {
    SKIP_WITHOUT_RS274();
    const double pi = 3.14159265359;
    const gcodecheck::ArcCase cases[] = {
        {"from -360 to 360 degrees, millimetres", 5669, -1296000, 2592000, true, 0},
        {"from 360 back to -360 degrees, inches", 5669, -1296000, -2592000, false, 0},
        {"from -180 to 540 degrees, X and Y exchanged", 1000, -648000, 2592000, true, 1},
    };
    for (const gcodecheck::ArcCase& c : cases) {
        SCOPED_TRACE(c.what);
        ArcCaseRun cut;
        ASSERT_NO_FATAL_FAILURE(runArcCase(c, "turns.nc", &cut));
        int arcs = 0;
        for (const gcodecheck::Canon& call : cut.run.calls) {
            if (call.name == "ARC_FEED") {
                ++arcs;
                EXPECT_EQ(std::fabs(call.num(4)), 1.0) << call.line;
            }
        }
        EXPECT_EQ(arcs, 1);
        double turned = 0.0;
        fedLength(readWhole("turns.nc"), &turned);
        EXPECT_NEAR(turned, 2.0 * pi, pi / 18000.0) << readWhole("turns.nc");
    }
}

// A parabola is given by three points, and the middle one may lie beyond either end in x (only
// its ends bound the curve that is drawn and cut). Whichever way it is routed, the cut follows the
// curve from its first point to its last, not the straight chord between them.
TEST(MillGCodeChecked, AParabolaWhoseMiddleLiesBeyondAnEndIsCutAlongItsCurve) {
    SKIP_WITHOUT_RS274();
    const double curve = gcodecheck::beyondEndParabolaLength();
    for (const gcodecheck::BeyondEndParabola& c : gcodecheck::beyondEndParabolas("0 2268")) {
        SCOPED_TRACE(c.what);
        const std::vector<RoutRecord> script = records({"20000 20000 m", c.record});
        ASSERT_EQ(script.size(), 2u);
        GCodeSettings s;
        s.metric = c.metric;
        s.invertxy = c.invert;
        ASSERT_TRUE(WriteMillingGCodeFile("parabola.nc", script, s).ok());
        const gcodecheck::Rs274Run run =
            gcodecheck::runRs274(gcodecheck::copyWithFeedWord("parabola.nc"));
        ASSERT_TRUE(run.accepted) << run.errors;
        const gcodecheck::Report report = gcodecheck::compare(run, script, s, false);
        EXPECT_TRUE(report.faults.empty()) << report.text();
        // Steps of 100 units come within a ten-thousandth of the curve's length (11478 units);
        // its chord is 10000.
        const double unit = s.cmperunit * (c.metric ? 10.0 : 1.0 / 2.54);
        EXPECT_NEAR(fedLength(readWhole("parabola.nc")), curve * unit, curve * unit * 1e-4);
    }
}

// A chain that closes on itself, cut level after level without a move between, as the writer
// gives a closed contour: a parabola 19 cm long (a thousand steps of 100 units) and the straight
// back, twenty levels deep. A machine unit is a repeating decimal of an inch, and steps printed
// one by one to six decimals all round the same way: in inches each step of 100 units (0.0069444
// in) printed as 0.006944, leaving the chain 7 units short at every level. Every word, Z words
// included, must put the tool within half a millionth of where the records do.
TEST(MillGCode, WordsPutTheToolWhereTheRecordsDoAlongALongClosedChain) {
    struct Case {
        const char* what;
        const char* parabola;
        const char* back;
        bool metric;
        int invert;
        int zsurface;
    };
    const Case cases[] = {
        {"towards +x, inches", "0 0 p 53800 -3000 107600 0 0", "-107600 0 r 0", false, 0, 1},
        {"towards -x, millimetres, exchanged", "107600 0 p 53800 3000 0 0 0", "107600 0 r 0", true,
         1, 0},
        {"turned a quarter turn, inches, exchanged", "0 0 q 53800 -3000 107600 0 324000 0",
         "0 -107600 r 0", false, 1, 0},
        {"turned a half turn, millimetres", "0 0 q 53800 -3000 107600 0 648000 0", "107600 0 r 0",
         true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = {"20000 20000 m"};
        for (int level = 1; level <= 20; ++level) {
            const std::string depth = " " + std::to_string(250 * level);
            lines.push_back(c.parabola + depth);
            lines.push_back(c.back + depth);
        }
        const std::vector<RoutRecord> script = records(lines);
        ASSERT_EQ(script.size(), lines.size());
        GCodeSettings s;
        s.metric = c.metric;
        s.invertxy = c.invert;
        s.zoriginsurface = c.zsurface;
        s.clearance = 0.5;
        const std::string text = MillingGCodeText(script, s);
        const gcodecheck::WordError error = gcodecheck::wordError(text, script, s, false);
        EXPECT_LE(error.millionths, 0.501) << error.worst;
    }
}
