// The Option menu's grid items: showing and hiding the grid with its caption and its dots, the
// step ladder at both ends, a hidden grid that keeps its step, a step off the ladder, and the grid
// of the largest work area zoomed out to fit the window.
#include "app/Mivelta1.h"

#include "model/compute.h"
#include "tests/app/mainwindowfixture.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using mainwindowtest::MainWindowTest;

class GridTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        createMainWindow();
        f().metricfunc(&f()); // the work area as the start-up leaves it
    }
    static TColor pixel(int x, int y) { return f().Canvas->Pixels[x][y]; }
};

TEST_F(GridTest, ShowingAndHidingTheGridTicksCaptionsAndDrawsIt) {
    const TColor red = f().pencolorfunc(&f(), clRed, false);
    EXPECT_NE(pixel(20, 20), red);

    f().Grid1->Click();
    EXPECT_TRUE(f().gridshown);
    EXPECT_TRUE(f().Grid1->Checked);
    EXPECT_EQ(f().Grid1->Caption(), "Grid = 0.5cm");
    // A dot every 10 pixels at zoom 1, none between.
    EXPECT_EQ(pixel(20, 20), red);
    EXPECT_EQ(pixel(30, 40), red);
    EXPECT_NE(pixel(25, 20), red);

    f().Grid1->Click();
    EXPECT_FALSE(f().gridshown);
    EXPECT_FALSE(f().Grid1->Checked);
    EXPECT_EQ(f().Grid1->Caption(), "Grid");
    EXPECT_NE(pixel(20, 20), red);
    EXPECT_EQ(f().gridstep, 10);
}

TEST_F(GridTest, TheStepClimbsAndDescendsTheLadderAndStopsAtItsEnds) {
    f().gridstep = 1;
    f().imperialfunc(&f());
    f().Grid1->Click();
    EXPECT_EQ(f().Grid1->Caption(), "Grid = 0.02\"");
    const std::vector<std::pair<int32_t, std::string>> up = {
        {2, "Grid = 0.04\""}, {5, "Grid = 0.1\""},  {10, "Grid = 0.2\""}, {20, "Grid = 0.4\""},
        {25, "Grid = 0.5\""}, {50, "Grid = 1.0\""}, {50, "Grid = 1.0\""}};
    for (const auto& [step, caption] : up) {
        f().GridIncrease->Click();
        EXPECT_EQ(f().gridstep, step);
        EXPECT_EQ(f().Grid1->Caption(), caption);
        EXPECT_TRUE(f().gridshown);
    }
    const std::vector<int32_t> down = {25, 20, 10, 5, 2, 1, 1};
    for (const int32_t step : down) {
        f().GrigSmaller->Click();
        EXPECT_EQ(f().gridstep, step);
    }
    EXPECT_EQ(f().Grid1->Caption(), "Grid = 0.02\"");
}

TEST_F(GridTest, AHiddenGridKeepsItsStepAndAStepOffTheLadderStays) {
    f().GridIncrease->Click();
    f().GrigSmaller->Click();
    EXPECT_EQ(f().gridstep, 10);
    EXPECT_FALSE(f().gridshown);
    EXPECT_EQ(f().Grid1->Caption(), "Grid = 0.5cm"); // written by the unit switch

    f().gridstep = 7;
    f().Grid1->Click();
    EXPECT_TRUE(f().Grid1->Checked);
    EXPECT_EQ(f().Grid1->Caption(), "Grid = 0.5cm"); // no caption for 7
    f().GridIncrease->Click();
    f().GrigSmaller->Click();
    EXPECT_EQ(f().gridstep, 7);
}

// Zoomed out to fit a 100 x 100 m work area, the dots of every step lie closer than a pixel: the
// grid covers the work area at each step of the ladder, and the repaints keep up.
TEST_F(GridTest, TheLargestWorkAreaFittedToTheWindowShowsItsGridAtEveryStep) {
    f().inputvalue2 = 10000.0;
    f().inputvalue3 = 10000.0;
    compute.worksize();
    f().ZoomExtentClick(nullptr);
    ASSERT_LT(f().zoom, 0.01);
    const TColor red = f().pencolorfunc(&f(), clRed, false);

    f().gridstep = 50;
    f().Grid1->Click();
    for (const int32_t step : {50, 25, 20, 10, 5, 2, 1}) {
        if (step != 50) {
            f().GrigSmaller->Click();
        }
        EXPECT_EQ(f().gridstep, step);
        for (const auto& [x, y] : {std::pair{100, 100}, {301, 203}, {450, 20}}) {
            EXPECT_EQ(pixel(x, y), red) << "step " << step << " at " << x << ", " << y;
        }
    }
    f().MseMovedfunc(&f(), 100, 100);
    f().TimerEventfunc(&f());
    f().Grid1->Click();
    EXPECT_NE(pixel(301, 203), red);
}

} // namespace
