// A keep-out contour offset by window with real events (Select > Window, Ctrl+O, the focus click,
// the two corners with the band following the mouse), routed by Machine > Rout Automatically and
// exported for milling: rs274 accepts the G-code, and every feed move keeps the tool's centre a
// tool radius outside the contour.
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

class OffsetWindowExport : public allwindowstest::AllWindowsTest {};

// Distance (mm) of (x, y) from the rectangle [x0, x1] x [y0, y1], negative inside.
double outsideBy(double x, double y, double x0, double y0, double x1, double y1) {
    const double dx = std::max({x0 - x, 0.0, x - x1});
    const double dy = std::max({y0 - y, 0.0, y - y1});
    if (dx == 0.0 && dy == 0.0) {
        return -std::min({x - x0, x1 - x, y - y0, y1 - y});
    }
    return std::hypot(dx, dy);
}

TEST_F(OffsetWindowExport, AContourOffsetByWindowIsCutAToolRadiusClearOfIt) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    setMillingRates();

    // The contour under Keep Out of Routing: 50 to 150 mm by 50 to 125 mm.
    f().KeepOut1->Click();
    ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 100, 300, 100));
    ASSERT_NO_FATAL_FAILURE(realClick(300, 250));
    ASSERT_NO_FATAL_FAILURE(realClick(100, 250));
    ASSERT_NO_FATAL_FAILURE(realClick(100, 100));
    QTest::keyClick(f().containerWidget(), Qt::Key_Escape);
    f().KeepOut1->Click();
    ASSERT_FALSE(f().keepout);
    ASSERT_EQ(f().objnum, 4);

    f().Window1->Click();
    ASSERT_TRUE(f().winchk);
    QTest::keyClick(f().containerWidget(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return f().offsetauto; }, 10000));
    ASSERT_NO_FATAL_FAILURE(realClick(200, 97)); // the focus, outside the top side
    ASSERT_TRUE(f().copysegsel);
    ASSERT_NO_FATAL_FAILURE(realClick(50, 50));
    ASSERT_TRUE(f().winoriset);
    ASSERT_NO_FATAL_FAILURE(realMove(200, 180));
    EXPECT_EQ(f().rubberend.x, 200) << "the band follows the mouse";
    EXPECT_EQ(f().rubberend.y, 180);
    ASSERT_NO_FATAL_FAILURE(realClick(350, 300));
    ASSERT_EQ(f().objnum, 8) << "four offsets beside the four kept sides";
    EXPECT_FALSE(f().winoriset);

    ASSERT_NO_FATAL_FAILURE(routByClick(200, 97));
    ASSERT_EQ(f().tracecnt, 4);

    const std::string dir = vcltest::tempDir();
    const std::string script = dir + "/window.rs";
    const std::string gcode = dir + "/window.nc";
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
