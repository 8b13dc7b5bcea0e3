// Damaged input that must not reach a machine as moves: a milling script that begins with cuts,
// and arcs whose stored ends disagree with their centre, radius and angles (the G-code takes the
// end from the angle and the centre from the start, so such an arc turns elsewhere, and every
// relative cut after it lands beside its place).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cnc/latheroutscript.h"
#include "cnc/millgcode.h"
#include "cnc/millroutscript.h"
#include "cnc/routscript.h"
#include "cnc/routwalk.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/routfixture.h"

namespace {

std::vector<RoutRecord> reviewRecords(const std::vector<std::string>& texts) {
    std::vector<std::string> read;
    for (const std::string& t : texts) {
        read.push_back(t + "\n");
    }
    return ParseRoutLines(read);
}

} // namespace

// A damaged script may begin with cuts: no move has placed the tool and the spindle has not been
// started, so they are left out, with their plunges, feeds and path-mode words.
TEST(MillGCodeDamaged, CutsBeforeTheFirstMoveAreLeftOut) {
    const std::vector<std::string> job = {"10000 20000 m", "5669 0 r 1 2268",
                                          "5669 0 c 5669 0 324000 3 2268", "30000 25000 m",
                                          "0 0 r 0 4535"};
    const std::vector<std::vector<std::string>> leads = {
        {"5669 0 r 0 2268"},
        {"0 0 r 0 4535"},
        {"-300 700 r 1 0", "5669 0 c 5669 0 324000 2 2268", "0 0 p 100 100 200 0 3 2268"},
        {"0 0 q 700 720 1400 0 216000 0 -100", "0 0 c 100 0 0 1 0"},
    };
    for (int variant = 0; variant < 4; ++variant) {
        GCodeSettings s;
        s.issuefeedrate = variant % 2;
        s.feedsameline = variant == 3;
        s.rapidrate = 500.0;
        s.cuttingrate = 80.0;
        s.downcutrate = 30.0;
        s.clearance = 0.5;
        s.zoriginsurface = variant >= 2 ? 1 : 0;
        s.firstroutlocation = variant >= 2 ? 1 : 3;
        gcodecheck::expectLeadingCutsLeftOut(
            [&s](const std::vector<std::string>& texts) {
                return MillingGCodeText(reviewRecords(texts), s);
            },
            job, leads, "variant " + std::to_string(variant));
    }
}

// An arc is cut from its start about its centre to the point its radius and end angle give; the
// walk refuses one whose stored ends lie elsewhere (beyond the rounding of a coordinate and of an
// angle), before any file is made, for milling and lathe alike.
TEST(RoutWalkDamaged, ArcsWhoseEndsDisagreeWithTheirAnglesAreRefused) {
    using routtest::arc;
    using routtest::line;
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
    ASSERT_TRUE(MillingWalkSettings(routtest::settings(), milling));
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
