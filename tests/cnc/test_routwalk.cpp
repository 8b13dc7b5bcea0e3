// The walk behind the rout script, as its other users will take it: records handed over one by
// one with the rout object they came from, the time-estimate mode (one pass stepped to each
// chain's own depth, every record replayed, no peck drilling), a sink that stops the walk, and a
// refusal that makes no record at all.
#include "cnc/routwalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cnc/latheroutscript.h"
#include "cnc/millroutscript.h"
#include "tests/cnc/routfixture.h"

using namespace routtest;

namespace {

double estimateUnits(double cm) {
    return cm * 14400.0 * 0.39370078740157477;
}

RoutWalkSettings estimate(int32_t roughstep, bool peck = false) {
    RoutWalkSettings s;
    s.mode = RoutWalkMode::TimeEstimate;
    s.roughstep = roughstep;
    s.bridgegap = 900.0;
    s.peckdrilling = peck;
    s.depthunits = estimateUnits;
    return s;
}

RoutWalkSettings milling(const MillingScriptSettings& settings) {
    RoutWalkSettings s;
    EXPECT_TRUE(MillingWalkSettings(settings, s));
    return s;
}

// The records of a walk as script lines.
std::vector<std::string> walk(const std::vector<ObjectRecord>& routs, const RoutWalkSettings& s) {
    std::vector<std::string> texts;
    const RoutWalkResult result = WalkRoutSequence(routs.data(), int32_t(routs.size()), nullptr, s,
                                                   [&texts](const RoutRecord& r) {
                                                       std::string text = FormatRoutRecord(r);
                                                       text.pop_back(); // the newline
                                                       texts.push_back(text);
                                                       return true;
                                                   });
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.records, int64_t(texts.size()));
    return texts;
}

const std::vector<ObjectRecord> ClosedSquare = {
    line(10000, 10000, 15669, 10000, 0.8),
    line(15669, 10000, 15669, 15669, 0.8),
    line(15669, 15669, 10000, 15669, 0.8),
    line(10000, 15669, 10000, 10000, 0.8),
};

} // namespace

TEST(RoutWalk, TimeEstimateSteppingToEachChainsOwnDepth) {
    const std::vector<ObjectRecord> oneline = {line(5669, 0, 11338, 0, 0.4)};
    struct Case {
        const char* what;
        std::vector<ObjectRecord> routs;
        RoutWalkSettings settings;
        std::vector<std::string> records;
    } cases[] = {
        {"one line in plastic", oneline, estimate(2268), {"5669 0 m", "5669 0 r 0 2268"}},
        {"the same line in aluminium",
         oneline,
         estimate(1134),
         {"5669 0 m", "5669 0 r 0 1134", "5669 0 m", "5669 0 r 0 2268"}},
        {"a closed square: no move between levels, peck drilling or not",
         ClosedSquare,
         estimate(2268, true),
         {"10000 10000 m", "5669 0 r 0 2268", "0 5669 r 0 2268", "-5669 0 r 0 2268",
          "0 -5669 r 0 2268", "5669 0 r 0 4535", "0 5669 r 0 4535", "-5669 0 r 0 4535",
          "0 -5669 r 0 4535"}},
        {"two sides of it: back to the first point",
         {ClosedSquare[0], ClosedSquare[1]},
         estimate(2268),
         {"10000 10000 m", "5669 0 r 0 2268", "0 5669 r 0 2268", "10000 10000 m", "5669 0 r 0 4535",
          "0 5669 r 0 4535"}},
        {"a point alone goes down without leaving the hole, and no finish depth stops it",
         {point(10000, 10000, 1.0)},
         estimate(2268),
         {"10000 10000 m", "0 0 r 0 2268", "0 0 r 0 4536", "0 0 r 0 5669"}},
        {"shallower records and plunges repeat at their own depth at every level",
         {line(0, 0, 5000, 0, 1.0), point(5000, 0, 0.4), line(5100, 0, 9000, 0, 0.2)},
         estimate(2268),
         {"0 0 m", "5000 0 r 0 2268", "0 0 r 0 2268", "100 0 r 0 1134", "3900 0 r 0 1134", "0 0 m",
          "5000 0 r 0 4536", "0 0 r 0 2268", "100 0 r 0 1134", "3900 0 r 0 1134", "0 0 m",
          "5000 0 r 0 5669", "0 0 r 0 2268", "100 0 r 0 1134", "3900 0 r 0 1134"}},
        {"the script of the same sequence leaves the plunge out below its depth",
         {line(0, 0, 5000, 0, 1.0), point(5000, 0, 0.4), line(5100, 0, 9000, 0, 0.2)},
         milling(settings(0.4, 1.0)),
         {"0 0 m", "5000 0 r 0 2268", "0 0 r 0 2268", "100 0 r 0 1134", "3900 0 r 0 1134", "0 0 m",
          "5000 0 r 0 4536", "100 0 r 0 1134", "3900 0 r 0 1134", "0 0 m", "5000 0 r 0 5669",
          "100 0 r 0 1134", "3900 0 r 0 1134"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(walk(c.routs, c.settings), c.records) << c.what;
    }
}

// Each record names the rout object it was made from, at every level; moves and connectors none.
TEST(RoutWalk, RecordsNameTheirObject) {
    const std::vector<ObjectRecord> routs = {line(0, 0, 5000, 0, 0.8), line(5100, 0, 9000, 0, 0.8),
                                             point(9000, 0, 0.8)};
    std::vector<int32_t> sources;
    std::vector<RoutKind> kinds;
    WalkRoutSequence(routs.data(), 3, nullptr, estimate(2268), [&](const RoutRecord& r) {
        sources.push_back(r.source);
        kinds.push_back(r.kind);
        return true;
    });
    const std::vector<int32_t> level = {-1, 0, -1, 1, 2}; // move, line, connector, line, point
    std::vector<int32_t> expected = level;
    expected.insert(expected.end(), level.begin(), level.end());
    EXPECT_EQ(sources, expected);
    EXPECT_EQ(kinds[0], RoutKind::Move);
    EXPECT_EQ(kinds[5], RoutKind::Move);
}

// A gap within the bridged gap is cut through only where the walk's check lets it, asked with
// the tool's place, the next start and that object's rout index; a refused gap is a move that
// starts a new chain, in the script as in the time estimate.
TEST(RoutWalk, AGapTheCheckRefusesStartsANewChain) {
    const std::vector<ObjectRecord> routs = {line(0, 0, 5000, 0, 0.4), line(5100, 0, 9000, 0, 0.4),
                                             line(9000, 0, 9000, 3000, 0.4),
                                             line(9200, 3000, 12000, 3000, 0.4)};
    struct Asked {
        RoutPoint from, to;
        int32_t next;
    };
    std::vector<Asked> asked;
    // Lets the first gap through, refuses the second.
    const RoutBridgeCheck check = [&asked](const RoutPoint& from, const RoutPoint& to,
                                           int32_t next) {
        asked.push_back({from, to, next});
        return next != 3;
    };
    RoutWalkSettings script = milling(settings(0.4, 0.4));
    script.bridgeable = check;
    RoutWalkSettings time = estimate(2268);
    time.bridgeable = check;
    const std::vector<std::string> expected = {
        "0 0 m",           "5000 0 r 0 2268", "100 0 r 0 2268", "3900 0 r 0 2268",
        "0 3000 r 0 2268", "9200 3000 m",     "2800 0 r 0 2268"};
    for (const RoutWalkSettings& s : {script, time}) {
        asked.clear();
        EXPECT_EQ(walk(routs, s), expected);
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].from, (RoutPoint{5000, 0}));
        EXPECT_EQ(asked[0].to, (RoutPoint{5100, 0}));
        EXPECT_EQ(asked[0].next, 1);
        EXPECT_EQ(asked[1].from, (RoutPoint{9000, 3000}));
        EXPECT_EQ(asked[1].to, (RoutPoint{9200, 3000}));
        EXPECT_EQ(asked[1].next, 3);
    }
    // The lathe script bridges by the gap alone.
    RoutWalkSettings lathe;
    lathe.mode = RoutWalkMode::LatheScript;
    lathe.bridgeable = check;
    asked.clear();
    walk(routs, lathe);
    EXPECT_TRUE(asked.empty());
}

TEST(RoutWalk, SinkStopsTheWalk) {
    int taken = 0;
    const RoutWalkResult result =
        WalkRoutSequence(ClosedSquare.data(), 4, nullptr, estimate(2268),
                         [&taken](const RoutRecord&) { return ++taken < 3; });
    EXPECT_EQ(result.status, RoutWalkStatus::Stopped);
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(result.records, 3);
}

// A refused sequence is known before the walk runs, and running it makes nothing.
TEST(RoutWalk, RefusalComesBeforeAnyRecord) {
    std::vector<ObjectRecord> routs = ClosedSquare;
    routs[2].depth = -1000000.0;
    const RoutWalk refused(routs.data(), 4, nullptr, estimate(2268));
    EXPECT_EQ(refused.check().status, RoutWalkStatus::BadObject);
    EXPECT_EQ(refused.check().object, 2);
    int taken = 0;
    EXPECT_EQ(refused
                  .run([&taken](const RoutRecord&) {
                      ++taken;
                      return true;
                  })
                  .status,
              RoutWalkStatus::BadObject);
    EXPECT_EQ(taken, 0);

    RoutWalkSettings nounits = estimate(2268);
    nounits.depthunits = nullptr;
    EXPECT_EQ(RoutWalk(ClosedSquare.data(), 4, nullptr, nounits).check().status,
              RoutWalkStatus::BadSettings);
    EXPECT_EQ(RoutWalk(ClosedSquare.data(), 4, nullptr, estimate(0)).check().status,
              RoutWalkStatus::BadSettings);
}

// An arc is cut from its start about its centre to the point its radius and end angle give; the
// walk refuses one whose stored ends lie elsewhere (beyond the rounding of a coordinate and of an
// angle), before any file is made, for milling and lathe alike.
TEST(RoutWalk, ArcsWhoseEndsDisagreeWithTheirAnglesAreRefused) {
    const struct {
        const char* what;
        ObjectRecord object;
        bool refused;
    } cases[] = {
        {"a quarter arc as drawn", arc(0, 0, 5669, 0, 324000, 5669, 0, 0, 5669), false},
        {"a clockwise quarter", arc(0, 0, 5669, 324000, 0, 0, 5669, 5669, 0), false},
        {"a full circle", arc(0, 0, 5669, 0, 1296000, 5669, 0, 5669, 0), false},
        {"ends rounded by a unit", arc(0, 0, 5669, 0, 324000, 5670, 1, -1, 5668), false},
        {"ends ten units off, as a fillet may leave them",
         arc(0, 0, 5669, 0, 324000, 5679, 0, 0, 5659), false},
        // 10,000,000 units × one 1/3600 degree is some 48 units.
        {"a large radius, its end one angle step off",
         arc(0, 0, 10000000, 0, 324000, 10000000, 0, -48, 10000000), false},
        {"a negative radius (the end lands opposite)",
         arc(0, 0, -5669, 0, 324000, 5669, 0, 0, 5669), true},
        {"the end stored at the other end of the diameter",
         arc(0, 0, 5669, 0, 324000, 5669, 0, 0, -5669), true},
        {"the start off the circle", arc(0, 0, 5669, 0, 324000, 6669, 0, 0, 5669), true},
        {"the angles of the other direction", arc(0, 0, 5669, 324000, 0, 5669, 0, 0, 5669), true},
    };
    RoutWalkSettings milling;
    ASSERT_TRUE(MillingWalkSettings(settings(), milling));
    RoutWalkSettings lathe;
    ASSERT_TRUE(LatheWalkSettings(LatheScriptSettings{}, lathe));
    for (const auto& c : cases) {
        // The arc second, reached through a move, and a line after it from its stored end.
        const RoutPoint end = RoutEnd(c.object);
        const std::vector<ObjectRecord> routs = {line(-20000, 0, -10000, 0), c.object,
                                                 line(end.x, end.y, end.x + 1000, end.y)};
        for (const RoutWalkSettings* settings : {&milling, &lathe}) {
            const RoutWalk walk(routs.data(), int32_t(routs.size()), nullptr, *settings);
            if (c.refused) {
                EXPECT_EQ(walk.check().status, RoutWalkStatus::BadObject) << c.what;
                EXPECT_EQ(walk.check().object, 1) << c.what;
            } else {
                EXPECT_TRUE(walk.check().ok()) << c.what;
            }
        }
    }
}

// An arc's record leaves the tool at its end angle's point rounded to whole units; where the
// stored end (the next object's start) lies elsewhere, a straight record at the arc's depth takes
// the tool on to it, inside a blend chain as an inner record, in the milling and lathe scripts
// alike. A quarter of radius 5669 about the origin ends at (0, 5669).
TEST(RoutWalk, AnArcEndingOffItsRoundedEndPointIsFollowedByAStraightCutToItsStoredEnd) {
    const struct {
        const char* what;
        int32_t endx, endy;         // the arc's stored end
        std::vector<int32_t> flags; // the line, the arc, the line after it
        const char* join;           // the record after the arc; null: none
    } cases[] = {
        {"the stored end on the rounded point", 0, 5669, {0, 0, 0}, nullptr},
        {"ten units off, as a fillet may be", 0, 5659, {0, 0, 0}, "0 -10 r 0 2268"},
        {"a unit off both ways", -1, 5668, {0, 0, 0}, "-1 -1 r 0 2268"},
        {"inside a blend chain", 0, 5659, {1, 2, 3}, "0 -10 r 2 2268"},
        {"the arc starting a blend chain", 0, 5659, {0, 1, 3}, "0 -10 r 2 2268"},
        {"the arc ending a blend chain", 0, 5659, {1, 3, 0}, "0 -10 r 0 2268"},
    };
    RoutWalkSettings lathe;
    ASSERT_TRUE(LatheWalkSettings(LatheScriptSettings{}, lathe));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ObjectRecord> routs = {
            line(5669, -10000, 5669, 0), arc(0, 0, 5669, 0, 324000, 5669, 0, c.endx, c.endy),
            line(c.endx, c.endy, c.endx - 10000, c.endy)};
        const auto records = [&](const RoutWalkSettings& s) {
            std::vector<std::string> texts;
            WalkRoutSequence(routs.data(), 3, c.flags.data(), s, [&texts](const RoutRecord& r) {
                std::string text = FormatRoutRecord(r);
                text.pop_back(); // the newline
                texts.push_back(text);
                return true;
            });
            return texts;
        };
        const std::string arc = "5669 0 c 5669 0 324000 " + std::to_string(c.flags[1]) + " ";
        const std::string after = "-10000 0 r " + std::to_string(c.flags[2]) + " ";
        std::vector<std::string> expected = {"5669 -10000 m",
                                             "0 10000 r " + std::to_string(c.flags[0]) + " 2268",
                                             arc + "2268", after + "2268"};
        if (c.join != nullptr) {
            expected.insert(expected.begin() + 3, c.join);
        }
        EXPECT_EQ(records(milling(settings())), expected);
        // The estimate takes the same records (its depth from its own unit factor: 2268 too).
        EXPECT_EQ(records(estimate(2268)), expected);
        // The lathe script likewise, its depths 0: a pass along a profile of several such arcs
        // would otherwise end beside it.
        std::vector<std::string> lathed = {"5669 -10000 m",
                                           "0 10000 r " + std::to_string(c.flags[0]) + " 0",
                                           arc + "0", after + "0"};
        if (c.join != nullptr) {
            std::string join = c.join;
            lathed.insert(lathed.begin() + 3, join.substr(0, join.rfind(' ')) + " 0");
        }
        EXPECT_EQ(records(lathe), lathed);
    }
}

// An arc of equal angles is no move in either translator, so the tool stays at its stored start:
// the straight after it runs from there to its stored end, wherever its angle's point lies. Taken
// from the angle's point, it set every later relative cut beside its place by the start's offset,
// and a closed chain crept by that much at every level. Radius 5000 about (20000, 5000) at 180
// degrees: the angle's point is (15000, 5000).
TEST(RoutWalk, AnArcOfEqualAnglesLeavesTheToolAtItsStart) {
    const struct {
        const char* what;
        int32_t startx, endx; // the arc's stored start and end, both at y 5000
    } cases[] = {
        {"both on the angle's point", 15000, 15000},
        {"both 10 units off it", 14990, 14990},
        {"the start 10 units off, the end on it", 14990, 15000},
        {"the start on it, the end 10 units off", 15000, 14990},
    };
    RoutWalkSettings lathe;
    ASSERT_TRUE(LatheWalkSettings(LatheScriptSettings{}, lathe));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ObjectRecord> routs = {
            line(5000, 5000, c.startx, 5000),
            arc(20000, 5000, 5000, 648000, 648000, c.startx, 5000, c.endx, 5000),
            line(c.endx, 5000, c.endx, 9000)};
        const auto expected = [&](const std::string& depth) {
            std::vector<std::string> texts = {
                "5000 5000 m", std::to_string(c.startx - 5000) + " 0 r 0 " + depth,
                std::to_string(c.startx - 20000) + " 0 c 5000 648000 648000 0 " + depth};
            if (c.endx != c.startx) {
                texts.push_back(std::to_string(c.endx - c.startx) + " 0 r 0 " + depth);
            }
            texts.push_back("0 4000 r 0 " + depth);
            return texts;
        };
        EXPECT_EQ(walk(routs, milling(settings())), expected("2268"));
        EXPECT_EQ(walk(routs, estimate(2268)), expected("2268"));
        EXPECT_EQ(walk(routs, lathe), expected("0"));
    }
}
