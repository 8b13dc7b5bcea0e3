// The function-entry trace: entry and exit depths, the switch, the buffer limit, clearing, and the
// dump file with its folded mouse-move and timer sequences.
#include "model/trace.h"

#include "model/compute.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every test works on the one global TraceBuffer, so SetUp rewinds it and switches recording on,
// and TearDown switches it off again to keep later tests from recording. The name and depth arrays
// are not cleared: a test may rely only on slots it filled itself.
struct TraceTest : testing::Test {
    void SetUp() override {
        TraceBuffer.tracepos = 0;
        // Entering raises the level before storing it, so starting from -1 gives an outermost
        // entry depth 0.
        TraceBuffer.tracelevel = -1;
        TraceBuffer.tracedisabled = false;
    }
    void TearDown() override { TraceBuffer.tracedisabled = true; }
};

// Leaves its scope by an exception, so only the unwinding destructor can bring the level back
// down.
void throwingTraced() {
    TraceScope trace("Thrower::run");
    throw std::runtime_error("out");
}

// Puts these entries at positions 0.. and the position after them.
void setEntries(const std::vector<std::pair<const char*, int>>& entries) {
    // Only the name pointers are stored, so the strings must outlive the dump; the callers pass
    // literals.
    for (size_t i = 0; i < entries.size(); ++i) {
        TraceBuffer.tracenames[i] = entries[i].first;
        TraceBuffer.tracedepths[i] = entries[i].second;
    }
    TraceBuffer.tracepos = int32_t(entries.size());
}

// Binary mode keeps line ends exact. A file that can't be opened also reads as an empty string, so
// callers first assert that the write succeeded.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The dump recognises the start and end of a sequence by these entry names, so they must match the
// recorded text exactly.
const char* const kMouse = "TForm_Mivelta::MseMoved";
const char* const kMouseEnd = "ComputeClass::endofmousemove";
const char* const kTimer = "TForm_Mivelta::TimerEvent";
const char* const kTimerEnd = "ComputeClass::endoftimer";
// The blank before the newline is part of the expected output.
const std::string kMouseStart =
    "======================================= mouse sequence start\\|/ \n";
const std::string kTimerStart =
    "======================================= timer sequence start\\|/ \n";
// n counts the back-to-back sequences folded into the one block shown above this line.
std::string mouseEndLine(int n) {
    return "======================================= mouse sequence end   /|\\  seq. count =  " +
           std::to_string(n) + "\n";
}
std::string timerEndLine(int n) {
    return "======================================= timer sequence end   /|\\  seq. count =  " +
           std::to_string(n) + "\n";
}

} // namespace

// This can't use the fixture, whose SetUp would overwrite the start values. It also has to run
// before the TraceTest cases, which leave the buffer changed.
TEST(TraceStart, FollowsTheBuildSwitchWithNothingRecorded) {
    EXPECT_EQ(TraceBuffer.tracedisabled, !TraceStartsOn());
    EXPECT_EQ(TraceBuffer.tracepos, 0);
    EXPECT_EQ(TraceBuffer.tracelevel, -1);
}

// The level goes 0, 1, 0 for the inner scope, 1 and back to 0 for the throwing call and again for
// endofmousemove, then -1. Exits lower the level but add no entry, hence four entries.
TEST_F(TraceTest, EntryAndExitRecordNamesAndDepthsOnEveryPath) {
    {
        TraceScope outer("Outer::f");
        {
            TraceScope inner("Inner::g");
            EXPECT_EQ(TraceBuffer.tracelevel, 1);
        }
        EXPECT_THROW(throwingTraced(), std::runtime_error);
        compute.endofmousemove();
        EXPECT_EQ(TraceBuffer.tracelevel, 0);
    }
    EXPECT_EQ(TraceBuffer.tracelevel, -1);
    ASSERT_EQ(TraceBuffer.tracepos, 4);
    const std::pair<std::string, int> expected[] = {
        {"Outer::f", 0}, {"Inner::g", 1}, {"Thrower::run", 1}, {kMouseEnd, 1}};
    // The expected names are std::string, so the comparison is by text and not by pointer.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TraceBuffer.tracenames[i], expected[i].first) << i;
        EXPECT_EQ(TraceBuffer.tracedepths[i], expected[i].second) << i;
    }
    // With no scope open the call is recorded at depth 0, where endofmousemove inside the outer
    // scope got 1.
    compute.endoftimer();
    EXPECT_STREQ(TraceBuffer.tracenames[4], kTimerEnd);
    EXPECT_EQ(TraceBuffer.tracedepths[4], 0);
}

TEST_F(TraceTest, SwitchedOffNothingChanges) {
    TraceBuffer.tracedisabled = true;
    // A marker in slot 0 reveals a name stored without the position advancing.
    TraceBuffer.tracenames[0] = "Before::x";
    {
        TraceScope a("A::a");
        TraceScope b("B::b");
        compute.endoftimer();
    }
    TraceEnter("C::c");
    EXPECT_EQ(TraceBuffer.tracepos, 0);
    EXPECT_EQ(TraceBuffer.tracelevel, -1);
    EXPECT_STREQ(TraceBuffer.tracenames[0], "Before::x");
}

// Entries past the capacity are counted, not stored; nothing is written past the name array
// (which would land in the depth array, inside the same object, unseen by the sanitizer).
TEST_F(TraceTest, EntriesPastTheCapacityAreCountedNotStored) {
    // These mark the start of the depth array, where a name written one slot too far would land.
    TraceBuffer.tracedepths[0] = 4242;
    TraceBuffer.tracedepths[1] = 4243;
    // From level 5 the three entries get levels 6, 7 and 8. The first two fill the last two slots;
    // the third raises only the position and the level.
    TraceBuffer.tracepos = TraceCapacity - 2;
    TraceBuffer.tracelevel = 5;
    TraceEnter("Last::a");
    TraceEnter("Last::b");
    TraceEnter("Beyond::c"); // entry number 100,001
    EXPECT_EQ(TraceBuffer.tracepos, TraceCapacity + 1);
    EXPECT_EQ(TraceBuffer.tracelevel, 8);
    EXPECT_STREQ(TraceBuffer.tracenames[TraceCapacity - 2], "Last::a");
    EXPECT_STREQ(TraceBuffer.tracenames[TraceCapacity - 1], "Last::b");
    EXPECT_EQ(TraceBuffer.tracedepths[TraceCapacity - 1], 7);
    EXPECT_EQ(TraceBuffer.tracedepths[0], 4242);
    EXPECT_EQ(TraceBuffer.tracedepths[1], 4243);

    // Without the timer to wrap it, the position stops at the int32 limit.
    TraceBuffer.tracepos = std::numeric_limits<int32_t>::max();
    // One more increment would be signed overflow, which is undefined behaviour.
    TraceEnter("Far::away");
    EXPECT_EQ(TraceBuffer.tracepos, std::numeric_limits<int32_t>::max());
}

TEST_F(TraceTest, ClearEmptiesEveryEntry) {
    setEntries({{"A::a", 0}, {"B::b", 3}});
    // The last slot lies far past position 2, so clearing just the used entries would fail the
    // test.
    TraceBuffer.tracenames[TraceCapacity - 1] = "Z::z";
    TraceBuffer.tracedepths[TraceCapacity - 1] = 9;
    TraceBuffer.tracelevel = 6;
    ClearTrace();
    EXPECT_EQ(TraceBuffer.tracepos, 0);
    // Clearing sets the level to 1, not to the -1 of a fresh start, so the next entry would get
    // depth 2.
    EXPECT_EQ(TraceBuffer.tracelevel, 1);
    for (int32_t i : {0, 1, TraceCapacity - 1}) {
        EXPECT_STREQ(TraceBuffer.tracenames[i], "") << i;
        EXPECT_EQ(TraceBuffer.tracedepths[i], 0) << i;
    }
}

TEST_F(TraceTest, DumpWritesEntriesAndFoldsRuns) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> entries;
        std::string expected;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"plain", {{"A::f", 0}, {"B ::g", 1}, {"C::h", 2}}, "A::f    0\nB ::g    1\nC::h    2\n"});
    {
        // Ten back-to-back mouse moves of six entries each, then one plain entry.
        Case c{"ten mouse moves", {}, ""};
        // These 60 entries shrink to one start line, the six entries of the first run and an end
        // line with count 10.
        for (int run = 0; run < 10; ++run) {
            c.entries.insert(
                c.entries.end(),
                {{kMouse, 0}, {"A::a", 1}, {"B::b", 2}, {"C::c", 1}, {"D::d", 1}, {kMouseEnd, 1}});
        }
        c.entries.push_back({"X::y", 0});
        c.expected = kMouseStart + std::string(kMouse) + "    0\nA::a    1\nB::b    2\n" +
                     "C::c    1\nD::d    1\n" + kMouseEnd + "    1\n" + mouseEndLine(10) +
                     "X::y    0\n";
        cases.push_back(c);
    }
    // A sequence of the other kind closes the mouse block with count 1 and opens its own block.
    cases.push_back({"mouse then timer",
                     {{kMouse, 0},
                      {"A::a", 1},
                      {kMouseEnd, 1},
                      {kTimer, 0},
                      {"B::b", 1},
                      {kTimerEnd, 1},
                      {"Z::z", 0}},
                     kMouseStart + kMouse + "    0\nA::a    1\n" + kMouseEnd + "    1\n" +
                         mouseEndLine(1) + kTimerStart + kTimer + "    0\nB::b    1\n" + kTimerEnd +
                         "    1\n" + timerEndLine(1) + "Z::z    0\n"});
    // The entries stop before the closing name, yet the block still gets its end line, with count
    // 1.
    cases.push_back(
        {"unfinished run at the end",
         {{"P::p", 0}, {kMouse, 0}, {"A::a", 1}, {"B::b", 2}},
         "P::p    0\n" + kMouseStart + kMouse + "    0\nA::a    1\nB::b    2\n" + mouseEndLine(1)});
    // Q::q stands between two identical sequences, so they form two blocks of count 1 and not one
    // of count 2.
    cases.push_back({"two timer sequences apart",
                     {{kTimer, 0}, {kTimerEnd, 1}, {"Q::q", 0}, {kTimer, 0}, {kTimerEnd, 1}},
                     kTimerStart + kTimer + "    0\n" + kTimerEnd + "    1\n" + timerEndLine(1) +
                         "Q::q    0\n" + kTimerStart + kTimer + "    0\n" + kTimerEnd + "    1\n" +
                         timerEndLine(1)});

    // The cases share the buffer and the file: the position set by setEntries hides leftovers of a
    // longer case, and each write must replace the previous contents.
    for (const Case& c : cases) {
        setEntries(c.entries);
        ASSERT_TRUE(WriteTraceFile("tracer.txt")) << c.name;
        EXPECT_EQ(readFile("tracer.txt"), c.expected) << c.name;
    }
}

// A run longer than the fold's limit shows its first 1000 entries; the rest follow plainly.
TEST_F(TraceTest, DumpCutsOverlongRuns) {
    std::vector<std::pair<const char*, int>> entries = {{kMouse, 0}};
    for (int i = 1; i < 1200; ++i) {
        entries.push_back({"Long::run", 1});
    }
    entries.push_back({kMouseEnd, 1});
    setEntries(entries);
    ASSERT_TRUE(WriteTraceFile("tracer.txt"));
    std::istringstream in(readFile("tracer.txt"));
    std::vector<std::string> lines;
    // getline drops the newline; it is put back so that lines compare directly with the constants
    // above.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line + "\n");
    }
    ASSERT_EQ(lines.size(), 1u + 1000u + 1u + 199u);
    EXPECT_EQ(lines[0], kMouseStart);
    EXPECT_EQ(lines[1], std::string(kMouse) + "    0\n");
    EXPECT_EQ(lines[1000], "Long::run    1\n");
    // The limit closes the block with count 1 although the closing name has not been reached. That
    // name later appears as a plain entry, on the last line.
    EXPECT_EQ(lines[1001], mouseEndLine(1));
    EXPECT_EQ(lines[1002], "Long::run    1\n");
    EXPECT_EQ(lines.back(), std::string(kMouseEnd) + "    1\n");
}

TEST_F(TraceTest, DumpOfAFullBufferIsEmptyAndUnwritablePathsFail) {
    setEntries({{"A::a", 0}});
    // At exactly the capacity the dump succeeds but writes nothing, not even the valid entry in
    // slot 0.
    TraceBuffer.tracepos = TraceCapacity;
    ASSERT_TRUE(WriteTraceFile("tracer.txt"));
    EXPECT_EQ(readFile("tracer.txt"), "");

    // A position with something to write again, so the failures below come from the path alone.
    TraceBuffer.tracepos = 1;
    { std::ofstream("plainfile") << "x"; }
    // A regular file can't serve as a directory, so the open fails.
    EXPECT_FALSE(WriteTraceFile("plainfile/tracer.txt"));
    EXPECT_FALSE(WriteTraceFile(""));
    // A named pipe that nothing reads: the dump gives up instead of waiting for a reader.
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    // An ordinary blocking open for writing would hang here until a reader came. mkfifo fails if
    // the name exists, so the working directory must hold no pipe from an earlier run.
    EXPECT_FALSE(WriteTraceFile("pipe"));
}
