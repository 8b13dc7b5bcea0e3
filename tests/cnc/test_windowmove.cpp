// A job moved by window before it is cut again: a contour of lines and an arc with a drill point
// inside is routed by a click and exported; moved by window by a typed displacement, routed by
// the same click displaced and exported again: rs274 accepts both programs and every feed move of
// the second is that of the first carried by the displacement. Then Edit > Attributes gives a
// routed line a new depth of cut, and its exported cuts reach that depth.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Input_parameter.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/cnc/jobfixture.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

namespace {

using jobtest::MmTolerance;
using jobtest::UnitsPerCm;
using routingtest::mu;

class WindowMoveJob : public jobtest::MillingJobTest {};

} // namespace

TEST_F(WindowMoveJob, AContourMovedByWindowIsCutAsBeforeDisplacedAndANewDepthIsReached) {
    SKIP_WITHOUT_RS274();
    showMainWindow();
    ASSERT_TRUE(unitconv.metric);
    ASSERT_NE(f().firstroutlocation, 1) << "positions are absolute";
    setMillingRates();
    drawContour();

    ASSERT_NO_FATAL_FAILURE(routByClick(110, 100));
    ASSERT_EQ(f().tracecnt, 5);
    const gcodecheck::Rs274Run before = exportAndRun("before");

    // Select > Window, DUPLICATE off, Input Translation on; Edit > Copy; the window's corners
    // clicked; 2 cm and 1.5 cm typed, Enter.
    f().Window1->Click();
    f().Duplicate1->Click();
    f().InputTranslation1->Click();
    ASSERT_TRUE(f().winchk && !f().duplicate && f().inputtranslation);
    f().Copy1->Click();
    ASSERT_NO_FATAL_FAILURE(realClick(50, 50));
    ASSERT_NO_FATAL_FAILURE(realClick(450, 400));
    TForm_InputParameter* box = Form_InputParameter;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box->widget(), 10000));
    QTest::keyClicks(box->Edit_X1->widget(), "2");
    QTest::keyClicks(box->Edit_X2->widget(), "1.5");
    QTest::keyClick(box->Edit_X2->widget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->Visible(); }, 10000));
    ASSERT_EQ(f().objnum, 5);
    EXPECT_EQ(f().tracecnt, 0) << "moved objects keep no routing";
    const int32_t dx = RoundHalfAway(2.0 * UnitsPerCm);
    const int32_t dy = RoundHalfAway(1.5 * UnitsPerCm);
    EXPECT_EQ(ObjectArray[0].x1, mu(100) + dx);
    EXPECT_EQ(ObjectArray[0].y1, mu(100) + dy);

    // The same click, displaced by 40 and 30 pixels.
    f().Segment1->Click();
    ASSERT_NO_FATAL_FAILURE(routByClick(150, 130));
    ASSERT_EQ(f().tracecnt, 5);
    const gcodecheck::Rs274Run after = exportAndRun("after");

    const double mmx = dx / UnitsPerCm * 10.0;
    const double mmy = dy / UnitsPerCm * 10.0;
    expectFeedsCarried(
        before, after,
        [&](jobtest::Mm p) {
            return jobtest::Mm{p.x + mmx, p.y + mmy};
        },
        false, MmTolerance);

    // Edit > Attributes with a depth of cut of 0.8 cm on the moved top line, which is routed.
    f().depthofcut = 0.8;
    f().Attributes1->Click();
    ASSERT_NO_FATAL_FAILURE(realClick(240, 130));
    ASSERT_EQ(ObjectArray[0].depth, 0.8);
    ASSERT_TRUE(RoutedFlagArray[0]);
    EXPECT_EQ(RoutObjectArray[RoutIndexArray[0]].depth, 0.8);
    // Deeper than the material: the export warns once before it writes.
    seam().QueueBox(IDOK);
    const gcodecheck::Rs274Run deeper = exportAndRun("deeper");
    EXPECT_TRUE(std::any_of(seam().boxes.end() - 2, seam().boxes.end(), [](const auto& b) {
        return b.text.find("exceeds the material thickness") != std::string::npos;
    }));
    // The surface lies 5 mm under the clearance height; the line is cut 8 mm below it.
    double lowest = 0.0;
    for (const gcodecheck::Canon* c : feedMoves(deeper)) {
        lowest = std::min(lowest, c->num(c->name == "ARC_FEED" ? 5 : 2));
    }
    EXPECT_NEAR(lowest, -5.0 - 8.0, MmTolerance) << deeper.output;
}
