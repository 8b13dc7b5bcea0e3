// A triangle drawn with real mouse events, closed by a snapped click after F3, routed by one click
// and exported for milling: the closing line ends exactly on the first point, so the walk cuts
// the three lines as one chain with one plunge, and rs274 accepts the G-code with no rapid
// between the lines.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "model/objectstore.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"

namespace {

class SnappedContour : public allwindowstest::AllWindowsTest {};

TEST_F(SnappedContour, ATriangleClosedBySnapIsCutAsOneChainWithOnePlunge) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    setMillingRates();
    ASSERT_FALSE(f().snapon);

    // Draw > Line, "Use Mouse", three free clicks.
    ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 120, 300, 120));
    ASSERT_NO_FATAL_FAILURE(realClick(200, 300));
    ASSERT_EQ(f().objnum, 2);

    // F3, then a click a few pixels off the first point: it snaps onto it.
    QTest::keyClick(f().containerWidget(), Qt::Key_F3);
    ASSERT_TRUE(QTest::qWaitFor([] { return f().snapon; }, 10000));
    ASSERT_NO_FATAL_FAILURE(realClick(104, 123));
    ASSERT_EQ(f().objnum, 3);
    const ObjectRecord& closing = ObjectArray[2];
    EXPECT_EQ(closing.x1, ObjectArray[1].x2);
    EXPECT_EQ(closing.y1, ObjectArray[1].y2);
    EXPECT_EQ(closing.x2, ObjectArray[0].x1) << "closed exactly on the first point";
    EXPECT_EQ(closing.y2, ObjectArray[0].y1);

    // Machine > Rout Automatically and one click: the whole triangle.
    ASSERT_NO_FATAL_FAILURE(routByClick(200, 120));
    ASSERT_EQ(f().tracecnt, 3);

    const std::string dir = vcltest::tempDir();
    const std::string script = dir + "/triangle.rs";
    const std::string gcode = dir + "/triangle.nc";
    exportForMilling(script, gcode);
    ASSERT_TRUE(std::filesystem::exists(gcode));

    std::vector<std::string> lines;
    ASSERT_TRUE(ReadRoutScriptLines(script, lines));
    const std::vector<RoutRecord> records = ParseRoutLines(lines);
    int moves = 0;
    int straights = 0;
    for (const RoutRecord& r : records) {
        moves += r.kind == RoutKind::Move;
        straights += r.kind == RoutKind::Straight;
    }
    EXPECT_EQ(moves, 1) << gcodecheck::readAll(script);
    EXPECT_EQ(straights, 3);

    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
    ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
    const gcodecheck::Report report = gcodecheck::compare(run, records, GCodeSettingsOf(f()), true);
    EXPECT_TRUE(report.faults.empty()) << report.text() << gcodecheck::readAll(gcode);
    // The cuts: one plunge (a feed down in Z), then the three lines with no traverse between.
    int plunges = 0;
    int levelfeeds = 0;
    bool traversebetween = false;
    double z = 0.0;
    bool zknown = false;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name != "STRAIGHT_FEED" && c.name != "STRAIGHT_TRAVERSE") {
            continue;
        }
        const double nz = c.num(2);
        if (c.name == "STRAIGHT_FEED") {
            if (zknown && nz < z) {
                ++plunges;
            } else if (zknown && nz == z) {
                ++levelfeeds;
            }
        } else if (levelfeeds > 0 && levelfeeds < 3) {
            traversebetween = true;
        }
        z = nz;
        zknown = true;
    }
    EXPECT_EQ(plunges, 1) << run.output;
    EXPECT_EQ(levelfeeds, 3) << run.output;
    EXPECT_FALSE(traversebetween) << run.output;
}

} // namespace
