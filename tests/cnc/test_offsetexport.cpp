// A contour drawn as keep-out construction lines is offset outside by Ctrl+O and a click beside
// each side, routed by Machine > Rout Automatically and exported for milling: rs274 accepts the
// G-code, and every feed move keeps the tool's centre a tool radius outside the contour.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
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

class OffsetExport : public allwindowstest::AllWindowsTest {};

// Distance (mm) of (x, y) from the rectangle [x0, x1] x [y0, y1], negative inside.
double outsideBy(double x, double y, double x0, double y0, double x1, double y1) {
    const double dx = std::max({x0 - x, 0.0, x - x1});
    const double dy = std::max({y0 - y, 0.0, y - y1});
    if (dx == 0.0 && dy == 0.0) {
        return -std::min({x - x0, x1 - x, y - y0, y1 - y});
    }
    return std::hypot(dx, dy);
}

TEST_F(OffsetExport, AnOutsideOffsetIsCutAToolRadiusClearOfTheContour) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    setMillingRates();

    // The contour under Keep Out of Routing: a rectangle from (100, 100) to (300, 250) pixels,
    // that is 50 to 150 mm by 50 to 125 mm.
    f().KeepOut1->Click();
    ASSERT_TRUE(f().keepout);
    ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 100, 300, 100));
    ASSERT_NO_FATAL_FAILURE(realClick(300, 250));
    ASSERT_NO_FATAL_FAILURE(realClick(100, 250));
    ASSERT_NO_FATAL_FAILURE(realClick(100, 100));
    QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
    f().KeepOut1->Click();
    ASSERT_FALSE(f().keepout);
    ASSERT_EQ(f().objnum, 4);

    // Ctrl+O, then a click just outside each side.
    QTest::keyClick(f().containerWidget(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return f().offsetauto; }, 10000));
    ASSERT_NO_FATAL_FAILURE(realClick(200, 98));
    ASSERT_NO_FATAL_FAILURE(realClick(302, 175));
    ASSERT_NO_FATAL_FAILURE(realClick(200, 252));
    ASSERT_NO_FATAL_FAILURE(realClick(98, 175));
    ASSERT_EQ(f().objnum, 8);
    EXPECT_FALSE(f().firstpointplaced) << "the fourth side closed the contour";

    // The offsets carry the depth of cut, so they are routed; the keep-out contour is not.
    ASSERT_NO_FATAL_FAILURE(routByClick(200, 97));
    ASSERT_EQ(f().tracecnt, 4);

    const std::string dir = vcltest::tempDir();
    const std::string script = dir + "/offset.rs";
    const std::string gcode = dir + "/offset.nc";
    exportForMilling(script, gcode);
    ASSERT_TRUE(std::filesystem::exists(gcode));

    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
    ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadRoutScriptLines(script, lines));
    const gcodecheck::Report report =
        gcodecheck::compare(run, ParseRoutLines(lines), GCodeSettingsOf(f()), true);
    EXPECT_TRUE(report.faults.empty()) << report.text();

    // Every feed, sampled along its way, stays r - 0.002 mm outside the contour.
    const double r = f().drilldiameter * 10.0 / 2.0;
    double x = 0.0, y = 0.0;
    int feeds = 0;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name != "STRAIGHT_TRAVERSE" && c.name != "STRAIGHT_FEED") {
            continue;
        }
        const double nx = c.num(0), ny = c.num(1);
        if (c.name == "STRAIGHT_FEED" && (nx != x || ny != y)) {
            ++feeds;
            for (int k = 0; k <= 100; ++k) {
                const double px = x + (nx - x) * k / 100.0, py = y + (ny - y) * k / 100.0;
                EXPECT_GE(outsideBy(px, py, 50.0, 50.0, 150.0, 125.0), r - 0.002)
                    << c.line << " at " << px << "," << py;
            }
        }
        x = nx;
        y = ny;
    }
    EXPECT_GE(feeds, 4);
}

} // namespace
