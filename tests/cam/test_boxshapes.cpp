// The box shapes: the rectangle's four lines in their order, and the ellipse stepped along x
// (its line count, the top at the centre, the narrow box, every vertex on the box's ellipse).
#include "cam/boxshapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

bool same(TPoint a, TPoint b) {
    return a.x == b.x && a.y == b.y;
}

TEST(BoxShapes, TheRectangleRunsRoundItsBox) {
    const std::vector<BoxLine> lines = RectangleLines(0, 0, 1000, 500);
    const BoxLine want[] = {
        {{0, 0}, {1000, 0}}, {{1000, 0}, {1000, 500}}, {{1000, 500}, {0, 500}}, {{0, 500}, {0, 0}}};
    ASSERT_EQ(lines.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(same(lines[k].from, want[k].from) && same(lines[k].to, want[k].to)) << k;
    }
}

TEST(BoxShapes, TheEllipseIsSteppedAlongXAndClosed) {
    struct Case {
        int32_t l, t, r, b, step;
        size_t lines;
    };
    const Case cases[] = {
        {0, 0, 1000, 600, 100, 20},     // 9 steps inside each half plus the closing lines
        {-500, 200, 500, 230, 100, 20}, // flat
        {0, 0, 11, 11, 100, 2},         // narrower than a step: across and back
        {0, 0, 300, 5000, 100, 6},      // tall: still stepped along x
        {0, 0, 1001, 400, 100, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r - c.l);
        const std::vector<BoxLine> lines = EllipseLines(c.l, c.t, c.r, c.b, c.step);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(EllipseLineCount(c.l, c.r, c.step), int64_t(c.lines));
        const double cx = (c.l + c.r) / 2.0, cy = (c.t + c.b) / 2.0;
        const double ha = (c.r - c.l) / 2.0, hb = (c.b - c.t) / 2.0;
        for (size_t k = 0; k < lines.size(); ++k) {
            if (k > 0) {
                EXPECT_TRUE(same(lines[k].from, lines[k - 1].to)) << "joined at " << k;
            }
            // Every vertex lies within a unit of the box's ellipse.
            const TPoint p = lines[k].to;
            const double u = (p.x - cx) / ha;
            const double onEllipse = hb * std::sqrt(std::max(0.0, 1.0 - u * u));
            EXPECT_LE(std::abs(std::abs(p.y - cy) - onEllipse), 1.0) << k;
        }
        EXPECT_TRUE(same(lines.back().to, lines.front().from)) << "closed";
        // The upper half runs left to right, above the middle.
        EXPECT_EQ(lines.front().from.x, c.l);
        EXPECT_EQ(lines[c.lines / 2 - 1].to.x, c.r);
    }
    // At the centre of the 1000-wide box the upper half touches the top.
    const std::vector<BoxLine> lines = EllipseLines(0, 0, 1000, 600, 100);
    EXPECT_EQ(lines[4].to.x, 500);
    EXPECT_EQ(lines[4].to.y, 0);
}

} // namespace
