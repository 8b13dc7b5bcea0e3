// A keep-out contour offset by window with real events (Select > Window, Ctrl+O, the focus click,
// the two corners with the band following the mouse), routed by Machine > Rout Automatically and
// exported for milling: rs274 accepts the G-code, and every feed move keeps the tool's centre a
// tool radius outside the contour.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <string>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "tests/cnc/clearancecheck.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"

namespace {

class OffsetWindowExport : public allwindowstest::AllWindowsTest {};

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
    clearancecheck::expectCutClearOfRectangle(f(), script, gcode, 50.0, 50.0, 150.0, 125.0, 4);
}

} // namespace
