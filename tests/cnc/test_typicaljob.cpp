// The typical job end to end: a line drawn with the mouse, routed by a click and exported with
// Machine > Export, the dialogs and boxes answered through the test seam; both files written, the
// script holding the rout of that line and the G-code accepted by rs274 following the script.
#include <gtest/gtest.h>

#include <QTest>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "model/unitconv.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/support/vcltest.h"

namespace {

const double MetricScale = 5669.29133858 * 0.05; // machine units per pixel at zoom 1

struct UnitPoint {
    int32_t x, y;
};
struct Ends {
    UnitPoint a, b;
};

UnitPoint pixelToUnits(int x, int y) {
    return {RoundHalfAway(x * MetricScale), RoundHalfAway(y * MetricScale)};
}

class TypicalJob : public allwindowstest::AllWindowsTest {};

} // namespace

TEST_F(TypicalJob, ALineDrawnAndRoutedByMouseIsExportedAsAScriptAndGCodeThatFollowsIt) {
    showMainWindow();
    ASSERT_TRUE(unitconv.metric);
    setMillingRates();

    ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 120, 300, 120));
    ASSERT_EQ(f().objnum, 1);
    ASSERT_NO_FATAL_FAILURE(routByClick(200, 120));

    const std::string dir = vcltest::tempDir();
    const std::string script = dir + "/job.rs";
    const std::string gcode = dir + "/job.nc";
    exportForMilling(script, gcode);
    EXPECT_EQ(seam().fileDialogs.size(), 2u);
    ASSERT_EQ(seam().boxes.size(), 1u); // the reminder alone: no refusal, no failed write
    EXPECT_EQ(seam().boxes[0].caption,
              "Select how deep is the cut per pass and rout your objects before exporting !");
    ASSERT_TRUE(std::filesystem::exists(script));
    ASSERT_TRUE(std::filesystem::exists(gcode));

    // The script: a move to one end of the clicked line and one cut to its other end, at the
    // line's depth (0.4 cm is 2267.7 units, cut to 2268), in one pass as the material's
    // depth of single cut is deeper.
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadRoutScriptLines(script, lines));
    const std::vector<RoutRecord> records = ParseRoutLines(lines);
    ASSERT_EQ(records.size(), 2u) << gcodecheck::readAll(script);
    const Ends ends{pixelToUnits(100, 120), pixelToUnits(300, 120)};
    const RoutRecord& move = records[0];
    const RoutRecord& cut = records[1];
    EXPECT_EQ(move.kind, RoutKind::Move);
    const bool fromfirst = move.first == ends.a.x && move.second == ends.a.y;
    const bool fromsecond = move.first == ends.b.x && move.second == ends.b.y;
    EXPECT_TRUE(fromfirst || fromsecond) << "the move goes to " << move.first << " " << move.second;
    const UnitPoint to = fromfirst ? ends.b : ends.a;
    EXPECT_EQ(cut.kind, RoutKind::Straight);
    EXPECT_EQ(cut.first, to.x - move.first);
    EXPECT_EQ(cut.second, to.y - move.second);
    EXPECT_EQ(cut.blend, 0);
    EXPECT_EQ(cut.depth, 2268);

    // The G-code: accepted by the interpreter, its moves following the script (feeds, clearance,
    // depth, spindle); the one cut runs between the clicked points in millimetres, 0.5 mm per
    // pixel, 4 mm below the surface that lies 5 mm under the clearance height.
    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
    ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
    const gcodecheck::Report report = gcodecheck::compare(run, records, GCodeSettingsOf(f()), true);
    EXPECT_TRUE(report.faults.empty()) << report.text() << gcodecheck::readAll(gcode);
    EXPECT_EQ(report.cuts, 1);
    std::vector<const gcodecheck::Canon*> feeds;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name == "STRAIGHT_FEED") {
            feeds.push_back(&c);
        }
    }
    ASSERT_EQ(feeds.size(), 2u) << run.output; // the plunge, then the cut
    const double mmtol = 0.01;
    const double startx = fromfirst ? 50.0 : 150.0;
    EXPECT_NEAR(feeds[0]->num(0), startx, mmtol) << feeds[0]->line;
    EXPECT_NEAR(feeds[0]->num(1), 60.0, mmtol) << feeds[0]->line;
    EXPECT_NEAR(feeds[1]->num(0), 200.0 - startx, mmtol) << feeds[1]->line;
    EXPECT_NEAR(feeds[1]->num(1), 60.0, mmtol) << feeds[1]->line;
    EXPECT_NEAR(feeds[1]->num(2), -9.0, mmtol) << feeds[1]->line;
}
