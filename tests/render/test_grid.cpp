// The drawing grid: dots every step from the view's first grid point to the end of the work area
// (one column and row beyond it) or of the window, the first line after a view origin that is
// not on the grid, metric and imperial work areas, removal at the current view only, and the
// old dots painted over when the zoom or the scroll changed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/render/canvasfixture.h"

namespace {

using rendertest::CanvasTest;

class GridTest : public CanvasTest {};

TEST_F(GridTest, DotsEveryStepFromTheCornerToTheWindowEdge) {
    drawobject.Grid(10, true);
    for (const auto& [x, y] :
         {std::pair{0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 10}, {790, 0}, {0, 590}, {790, 590}}) {
        EXPECT_EQ(at(x, y), clRed) << x << ", " << y;
    }
    for (const auto& [x, y] : {std::pair{5, 5}, {1, 0}, {0, 1}, {11, 10}, {10, 11}}) {
        EXPECT_FALSE(painted(x, y)) << x << ", " << y;
    }
    EXPECT_EQ(paintedCount(), 80 * 60) << "one pixel per dot";
    EXPECT_EQ(canvas()->Pen->Color, clRed);
    EXPECT_EQ(canvas()->Pen->Style, psSolid);
}

TEST_F(GridTest, FirstLineFollowsTheViewOrigin) {
    struct Case {
        double zoom, originx, originy;
        int firstx, firsty, spacing;
        int quot, rem; // of the truncated y origin by the step
    };
    const Case cases[] = {
        {1.0, 105.0, 0.0, 5, 0, 10, 0, 0}, {1.0, 100.0, 0.0, 0, 0, 10, 0, 0},
        {1.0, 0.0, 33.0, 0, 7, 10, 3, 3},  {2.0, 105.0, 0.0, 10, 0, 20, 0, 0},
        {1.0, 100.7, 0.0, 0, 0, 10, 0, 0}, // truncated 100: on the grid, no offset
        {1.0, 0.0, 47.9, 0, 2, 10, 4, 7},  // ((4 + 1) x 10 - 47.9) = 2.1
    };
    for (const Case& c : cases) {
        clearCanvas();
        setView(c.zoom, c.originx, c.originy, 0, 0);
        drawobject.Grid(10, true);
        const std::string what = "origin " + std::to_string(c.originx) + ", " +
                                 std::to_string(c.originy) + " zoom " + std::to_string(c.zoom);
        EXPECT_TRUE(painted(c.firstx, c.firsty)) << what;
        EXPECT_TRUE(painted(c.firstx + c.spacing, c.firsty + c.spacing)) << what;
        if (c.firstx > 0) {
            EXPECT_FALSE(painted(0, c.firsty)) << what;
        }
        if (c.firsty > 0) {
            EXPECT_FALSE(painted(c.firstx, 0)) << what;
        }
        EXPECT_FALSE(painted(c.firstx + 1, c.firsty)) << what;
        EXPECT_EQ(f().divresult.quot, c.quot) << what;
        EXPECT_EQ(f().divresult.rem, c.rem) << what;
    }
}

TEST_F(GridTest, StopsOneStepBeyondTheWorkAreaInCentimetresOrInches) {
    struct Case {
        const char* what;
        bool metric;
        double width, height;
        int lastx, lasty; // last column and row painted
    };
    const Case cases[] = {
        // Metric 2 x 1 cm: limits 39 and 19 pixels; the dots at 40 and 20 are painted too.
        {"metric", true, 2.0, 1.0, 40, 20},
        // Imperial 1 x 0.5 inch: limits round(49.8) = 50 and round(24.4) = 24.
        {"imperial", false, 1.0, 0.5, 60, 30},
    };
    for (const Case& c : cases) {
        clearCanvas();
        unitconv.metric = c.metric;
        unitconv.imperial = !c.metric;
        f().workwidth = c.width;
        f().workheight = c.height;
        drawobject.Grid(10, true);
        EXPECT_TRUE(painted(c.lastx, c.lasty)) << c.what;
        EXPECT_FALSE(painted(c.lastx + 10, 0)) << c.what;
        EXPECT_FALSE(painted(0, c.lasty + 10)) << c.what;
        EXPECT_EQ(paintedCount(), (c.lastx / 10 + 1) * (c.lasty / 10 + 1)) << c.what;
    }
}

TEST_F(GridTest, RemovingPaintsOverAtTheCurrentViewOnly) {
    f().backgroundcolor = 1; // white work area
    drawobject.Grid(10, true);
    f().scrollx = 5; // the view moved since the grid was drawn
    drawobject.Grid(10, false);
    EXPECT_EQ(at(10, 0), clRed) << "the dots at the old view stay";
    EXPECT_EQ(at(5, 0), clWhite);
    EXPECT_EQ(canvas()->Pen->Color, clWhite);

    clearCanvas();
    setView(1.0, 0.0, 0.0, 5, 0);
    drawobject.Grid(10, true);
    drawobject.Grid(10, false);
    for (int x = 0; x < 100; ++x) {
        EXPECT_NE(at(x, 0), clRed) << x;
    }
}

TEST_F(GridTest, AChangedZoomOrScrollPaintsTheOldDotsOver) {
    struct Case {
        const char* what;
        double zoom, originx;
        int32_t scrollx, scrolly;
        bool olddotsgo;
    };
    const Case cases[] = {
        {"zoom", 2.0, 0.0, 0, 0, true},
        {"scroll", 1.0, 0.0, 3, 4, true},
        {"origin alone (the repaint fills instead)", 1.0, 5.0, 0, 0, false},
    };
    for (const Case& c : cases) {
        clearCanvas();
        setView(c.zoom, c.originx, 0.0, c.scrollx, c.scrolly);
        drawobject.Grid(10, true);
        const std::vector<TColor> fresh = snapshot();

        clearCanvas();
        setView(1.0, 0.0, 0.0, 0, 0);
        drawobject.Grid(10, true);
        f().zoom = c.zoom;
        f().originx = c.originx;
        f().scrollx = c.scrollx;
        f().scrolly = c.scrolly;
        drawobject.Grid(10, true);
        EXPECT_EQ(snapshot() == fresh, c.olddotsgo) << c.what;
        EXPECT_EQ(canvas()->Pen->Color, clRed) << c.what;
    }

    // With the erase pass off nothing is painted over.
    clearCanvas();
    setView(1.0, 0.0, 0.0, 0, 0);
    drawobject.Grid(10, true);
    f().scrollx = 5;
    eraseatoldview = 0;
    drawobject.Grid(10, true);
    EXPECT_TRUE(painted(10, 0));
    EXPECT_TRUE(painted(5, 0));
}

// Dots closer together than a pixel share pixels: the grid of a large work area zoomed out to fit
// the window covers the canvas at once instead of walking each of its billions of grid points,
// and the counters still stop at their limit.
TEST_F(GridTest, DotsUnderAPixelApartPaintEachPixelOfTheirRowsAndColumns) {
    struct Case {
        const char* what;
        double width, height; // cm
        double zoom;
        int32_t step;
        int lastx, lasty; // last column and row painted on the canvas
    };
    const Case cases[] = {
        // 10000 x 10000 cm, 800 pixels wide: a grid point every 0.004 pixel.
        {"100 m work area zoomed out", 10000.0, 10000.0, 0.004, 1, 793, 599},
        // Four pixels of work area: limits 3 and 3, the dots at 4 painted too.
        {"small work area", 0.25, 0.25, 0.8, 1, 4, 4},
        // The counters stop at 1,000,000,000: step 50 reaches 0.05 pixel past the first dot.
        {"counter limit", 1e8, 1e8, 1e-9, 50, 1, 1},
    };
    for (const Case& c : cases) {
        clearCanvas();
        unitconv.metric = true;
        f().pixelspercm = 20.0;
        f().workwidth = c.width;
        f().workheight = c.height;
        setView(c.zoom, 0.0, 0.0, 0, 0);
        drawobject.Grid(c.step, true);
        EXPECT_EQ(paintedIn(0, 0, c.lastx, c.lasty), (c.lastx + 1) * (c.lasty + 1)) << c.what;
        EXPECT_EQ(paintedCount(), (c.lastx + 1) * (c.lasty + 1)) << c.what;

        drawobject.Grid(c.step, false);
        EXPECT_EQ(paintedCount(), 0) << c.what << ", removed";
    }
}

TEST_F(GridTest, DrawsInTheSchemeRed) {
    f().canvascolor = 4;
    drawobject.Grid(20, true);
    EXPECT_EQ(at(20, 20), clBlue);
    EXPECT_FALSE(painted(10, 10));
}

} // namespace
