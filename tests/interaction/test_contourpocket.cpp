// The contour pocket's click: passes on the clicked side of a closed contour, each routed as one
// path from the first object it made, the pocket size's plan, the size refused after a tool
// change, and the tool and Keep Out of Routing as they were after the click.
#include <gtest/gtest.h>

#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#include <string>

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::clearDrawing;
using routingtest::lineAt;

class ContourPocketClicks : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Form_Pocket = new TForm_Pocket(nullptr);
        clearDrawing();
    }
    void TearDown() override {
        delete Form_Pocket;
        Form_Pocket = nullptr;
        EngineTest::TearDown();
    }

    static void arm(double size) {
        f().winchk = false;
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        Form_Pocket->offsetautomode = 1;
        Form_Pocket->contpocketsize = size;
    }

    // A square of side 200 px with its corner at (100, 100) px, drawn as one path.
    static void square() {
        addObject(lineAt(100, 100, 300, 100));
        addObject(lineAt(300, 100, 300, 300));
        addObject(lineAt(300, 300, 100, 300));
        addObject(lineAt(100, 300, 100, 100));
    }
};

TEST_F(ContourPocketClicks, ASizedSquarePocketMakesThreeJoinedPasses) {
    square();
    arm(0.5);
    click(102, 200);
    ASSERT_EQ(f().objnum, 16) << "three passes of four lines";
    ASSERT_EQ(f().tracecnt, 12);
    for (int32_t k = 0; k < 12; ++k) {
        const ObjectRecord& a = RoutObjectArray[k];
        const ObjectRecord& b = RoutObjectArray[(k % 4 == 3) ? k - 3 : k + 1];
        EXPECT_EQ(a.x2, b.x1) << "rout " << k << " runs on into the next of its pass";
        EXPECT_EQ(a.y2, b.y1) << "rout " << k;
    }
    // The third pass lies at 0.3175 / 2 + 0.3175 / 2 + 0.0475 / 2 cm from the walls.
    const double third = (0.3175 + 0.0475 / 2.0) * unitconv.unitspercm;
    int32_t left = ObjectArray[12].x1;
    for (int32_t k = 12; k < 16; ++k) {
        left = std::min({left, ObjectArray[k].x1, ObjectArray[k].x2});
    }
    EXPECT_NEAR(left - ObjectArray[0].x1, third, 2.0);
    EXPECT_EQ(f().drilldiameter, 0.3175);
    EXPECT_FALSE(f().keepout);
    EXPECT_FALSE(f().routprof);
}

TEST_F(ContourPocketClicks, ASizeBelowTheToolAfterAToolChangeMakesNothing) {
    square();
    arm(0.5);
    f().drilldiameter = 0.635;
    vcltest::seam().boxes.clear();
    vcltest::seam().beeps = 0;
    click(102, 200);
    EXPECT_EQ(f().objnum, 4);
    EXPECT_EQ(f().tracecnt, 0);
    ASSERT_FALSE(vcltest::seam().boxes.empty());
    EXPECT_EQ(vcltest::seam().boxes.front().text,
              "The \"Pocket Size\" is Invalid because it is smaller than the tool size.\nPlease "
              "enter a value equal or greater than the tool size.");
    EXPECT_GE(vcltest::seam().beeps, 1);
    f().drilldiameter = 0.3175;
}

} // namespace
