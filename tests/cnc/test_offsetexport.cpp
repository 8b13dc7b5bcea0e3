// A contour drawn as keep-out construction lines is offset outside by Ctrl+O and a click beside
// each side, routed by Machine > Rout Automatically and exported for milling: rs274 accepts the
// G-code, and every feed move keeps the tool's centre a tool radius outside the contour.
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

class OffsetExport : public allwindowstest::AllWindowsTest {};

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
    clearancecheck::expectCutClearOfRectangle(f(), script, gcode, 50.0, 50.0, 150.0, 125.0, 4);
}

} // namespace
