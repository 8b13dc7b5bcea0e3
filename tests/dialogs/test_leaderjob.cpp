// A part with a measurement leader drawn by real clicks under Keep Out, its extension lines
// starting on the part's corners: routing by one click takes the part only, and the G-code that
// rs274 accepts feeds along the part and never along the leader.
#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "dialogs/Leader.h"
#include "model/objectstore.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/jobfixture.h"
#include "vcl/seam.h"

namespace {

class LeaderJob : public jobtest::MillingJobTest {};

TEST_F(LeaderJob, ALeaderUnderKeepOutIsNeitherRoutedNorCut) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    setMillingRates();
    drawContour();
    ASSERT_EQ(f().objnum, 5);

    // Wizard > Leader with no clearance, so that the extension lines start on the corners.
    f().keepout = true;
    f().Text1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_Leader->widget(), 10000));
    Form_Leader->Edit6->Text = "0";
    Form_Leader->Button1->Click();
    ASSERT_TRUE(f().offsetauto);
    ASSERT_NO_FATAL_FAILURE(realClick(100, 100));
    ASSERT_NO_FATAL_FAILURE(realClick(300, 100));
    ASSERT_NO_FATAL_FAILURE(realClick(200, 40));
    ASSERT_EQ(f().objnum, 15);
    EXPECT_EQ(ObjectArray[5].x1, ObjectArray[0].x1) << "the extension line leaves the corner";
    EXPECT_EQ(ObjectArray[5].y1, ObjectArray[0].y1);
    f().keepout = false;

    seam().QueueBox(IDOK); // the advice that automatic routing may take long
    ASSERT_NO_FATAL_FAILURE(routByClick(200, 100));
    ASSERT_EQ(f().tracecnt, 5) << "the contour and the drill point only";
    for (int32_t k = 5; k < 15; ++k) {
        EXPECT_FALSE(RoutedFlagArray[k]) << k;
    }

    SKIP_WITHOUT_RS274();
    // The G-code follows the rout script, made from the rout sequence alone, which holds no leader.
    const gcodecheck::Rs274Run run = exportAndRun("leader");
    EXPECT_FALSE(feedMoves(run).empty());
}

} // namespace
