// A contour whose arc is broken where a keep-out construction line crosses it, then routed by a
// click and exported for milling: the script cuts the contour in one chain, the two arc pieces
// back to back with no move between them, and rs274 accepts the G-code and follows the script.
#include <gtest/gtest.h>

#include <QTest>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/menus.h"

namespace {

using routingtest::arcAt;
using routingtest::lineAt;

class BreakExport : public allwindowstest::AllWindowsTest {};

TEST_F(BreakExport, ABrokenArcIsCutAsTwoArcsWithNoRapidBetween) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    setMillingRates();

    // A slot-like contour: two lines joined by a half circle on the right and a line on the
    // left; a keep-out line across the half circle's middle.
    const ObjectRecord contour[] = {lineAt(100, 200, 300, 200), arcAt(300, 250, 50, -90, 90),
                                    lineAt(300, 300, 100, 300), lineAt(100, 300, 100, 200)};
    for (const ObjectRecord& r : contour) {
        ObjectArray[f().objnum++] = r;
    }
    ObjectRecord guide = lineAt(320, 250, 400, 250);
    guide.depth = KeepOutDepth;
    ObjectArray[f().objnum++] = guide;
    drawobject.Undo();

    // Edit > Break by Ctrl+B: the arc, then the guide.
    QTest::keyClick(f().containerWidget(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return f().breakseg; }, 10000));
    ASSERT_NO_FATAL_FAILURE(realClick(335, 215));
    ASSERT_NO_FATAL_FAILURE(realClick(380, 250));
    ASSERT_EQ(f().objnum, 6);
    ASSERT_EQ(ObjectArray[4].objtype, ObjCircle);
    ASSERT_EQ(ObjectArray[5].objtype, ObjCircle);
    EXPECT_EQ(ObjectArray[4].angle2, 0);
    EXPECT_EQ(ObjectArray[5].angle1, 0);

    // Machine > Rout Automatically and a click on the top line.
    ASSERT_NO_FATAL_FAILURE(routByClick(200, 200));
    ASSERT_EQ(f().tracecnt, 5) << "the keep-out guide stays out of the rout";

    const std::string dir = vcltest::tempDir();
    const std::string script = dir + "/slot.rs";
    const std::string gcode = dir + "/slot.nc";
    exportForMilling(script, gcode);
    ASSERT_TRUE(std::filesystem::exists(gcode));

    std::vector<std::string> lines;
    ASSERT_TRUE(ReadRoutScriptLines(script, lines));
    const std::vector<RoutRecord> records = ParseRoutLines(lines);
    int moves = 0;
    int arcs = 0;
    bool backtoback = false;
    for (size_t i = 0; i < records.size(); ++i) {
        moves += records[i].kind == RoutKind::Move;
        arcs += records[i].kind == RoutKind::Arc;
        backtoback = backtoback || (i > 0 && records[i].kind == RoutKind::Arc &&
                                    records[i - 1].kind == RoutKind::Arc);
    }
    EXPECT_EQ(moves, 1) << gcodecheck::readAll(script);
    EXPECT_EQ(arcs, 2);
    EXPECT_TRUE(backtoback) << "the pieces are cut one after the other";

    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
    ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
    const gcodecheck::Report report = gcodecheck::compare(run, records, GCodeSettingsOf(f()), true);
    EXPECT_TRUE(report.faults.empty()) << report.text() << gcodecheck::readAll(gcode);
    EXPECT_EQ(report.arcs, 2);
    // Between the two arc feeds the tool stays down: no traverse.
    int arcfeeds = 0;
    bool traversebetween = false;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name == "ARC_FEED") {
            ++arcfeeds;
        } else if (c.name == "STRAIGHT_TRAVERSE" && arcfeeds == 1) {
            traversebetween = true;
        }
    }
    EXPECT_EQ(arcfeeds, 2);
    EXPECT_FALSE(traversebetween) << run.output;
}

} // namespace
