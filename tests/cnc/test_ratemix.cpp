// Rates some written and some left to the machine's controller, in both translators: rs274 runs
// each file after a feed word standing for the controller's own, and no plunge or cut may run at
// the rapid rate, whose F word would otherwise stay in force from the moves before.
#include "cnc/lathegcode.h"
#include "cnc/millgcode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cnc/routscript.h"
#include "tests/cnc/gcodecheck.h"

namespace {

using gcodecheck::records;

struct MixCase {
    bool lathe, metric, sameline;
    bool rapid, cutting, down; // written (else left to the controller)
    std::string what() const {
        const auto rate = [](bool written) { return written ? "written" : "controller"; };
        return std::string(lathe ? "lathe" : "milling") + (metric ? ", mm" : ", in") +
               (sameline ? ", feed on the motion line" : ", feed on its own line") + "; rapid " +
               rate(rapid) + ", cutting " + rate(cutting) + ", down " + rate(down);
    }
};

TEST(RateMix, NoFeedMoveRunsAtTheRapidRateWhateverRatesAreLeftToTheController) {
    SKIP_WITHOUT_RS274();
    // Two levels with every kind of cut, a move between, and a second part; the lathe's job has
    // no depths.
    std::vector<std::string> mill;
    ASSERT_TRUE(ReadRoutScriptLines(std::string(MIVELTA_CNC_GOLDEN) + "/every_kind.rs", mill));
    const std::vector<RoutRecord> milljob = ParseRoutLines(mill);
    const std::vector<RoutRecord> lathejob =
        records({"10000 20000 m", "5669 0 r 0 0", "0 -5000 c 5000 972000 1296000 0 0",
                 "15300 5400 p 16300 5900 17300 5400 0 0", "30000 25000 m", "0 5000 r 1 0",
                 "5000 0 r 3 0"});
    const double rapid = 158.188, cutting = 43.7, down = 12.9; // cm/min
    std::vector<MixCase> cases;
    for (int k = 0; k < 64; ++k) {
        cases.push_back(
            {(k & 32) != 0, (k & 16) != 0, (k & 8) != 0, (k & 4) != 0, (k & 2) != 0, (k & 1) != 0});
    }
    gcodecheck::runRs274Cases(
        int(cases.size()),
        [&](int i, const std::string& folder) {
            const MixCase& c = cases[size_t(i)];
            GCodeSettings s;
            s.metric = c.metric;
            s.issuefeedrate = 1;
            s.feedsameline = c.sameline;
            s.rapidrate = c.rapid ? rapid : -1.0;
            s.cuttingrate = c.cutting ? cutting : -1.0;
            s.downcutrate = c.down ? down : -1.0;
            const std::string file = folder + "/mix.nc";
            EXPECT_TRUE((c.lathe ? WriteLatheGCodeFile(file, lathejob, s)
                                 : WriteMillingGCodeFile(file, milljob, s))
                            .ok())
                << c.what();
            // The controller's own feed first (F100): rs274 refuses a G1 while none is set.
            return c.lathe ? gcodecheck::latheCopy(file, false)
                           : gcodecheck::copyWithFeedWord(file);
        },
        [&](int i, const gcodecheck::Rs274Run& run) {
            const MixCase& c = cases[size_t(i)];
            SCOPED_TRACE(c.what());
            EXPECT_TRUE(run.accepted) << run.errors;
            const double unit = c.metric ? 10.0 : 1.0 / 2.54;
            const auto same = [&](double a, double cm) {
                return std::fabs(a - cm * unit) <= 1e-4 * cm * unit;
            };
            double feed = 0.0, z = 0.0;
            bool rapidset = false;
            int plunges = 0, cuts = 0;
            for (const gcodecheck::Canon& m : run.calls) {
                if (m.name == "SET_FEED_RATE") {
                    feed = m.num(0);
                    rapidset = rapidset || same(feed, rapid);
                } else if (m.name == "STRAIGHT_TRAVERSE") {
                    z = m.num(2);
                } else if (m.name == "STRAIGHT_FEED" || m.name == "ARC_FEED") {
                    EXPECT_FALSE(same(feed, rapid)) << "at the rapid rate: " << m.line;
                    const bool plunge = !c.lathe && m.name == "STRAIGHT_FEED" && m.num(2) != z;
                    if (plunge) {
                        z = m.num(2);
                        ++plunges;
                    } else {
                        ++cuts;
                    }
                    if (plunge ? c.down : c.cutting) {
                        EXPECT_TRUE(same(feed, plunge ? down : cutting))
                            << feed << " for the " << (plunge ? "plunge " : "cut ") << m.line;
                    }
                }
            }
            EXPECT_GT(cuts, 0);
            EXPECT_EQ(plunges > 0, !c.lathe);
            // The rapid rate is still written wherever no feed of the program's is left to the
            // controller (the lathe has no plunge).
            EXPECT_EQ(rapidset, c.rapid && c.cutting && (c.down || c.lathe));
            return !::testing::Test::HasFatalFailure();
        });
}

} // namespace
