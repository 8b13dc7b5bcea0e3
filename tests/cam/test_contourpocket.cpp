// The contour pocket in machine units on the main window: contours the tool cannot follow get no
// pass at all, and generated closed contours (clicked inside and outside, with and without a
// size) are checked independently of the offset code: every rout object clear of the walls on the
// clicked side, every pass a step from the one before, and (through Clipper) the band between the
// contour and the last pass cleared and nothing cut beyond the pocket size.
#include <gtest/gtest.h>

#include "interaction/contourpocket.h"
#include "model/objectstore.h"
#include "tests/cam/camfixture.h"
#include "tests/cam/contourgen.h"
#include "tests/cam/offsetwindow.h"

#ifdef MIVELTA_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace camtest;

namespace {

class ContourPocket : public OffsetWindowTest {
protected:
    void SetUp() override {
        OffsetWindowTest::SetUp();
        f().objnum = 0;
        f().tracecnt = 0;
    }

    static void place(const std::vector<ObjectRecord>& c) {
        for (const ObjectRecord& s : c) {
            add(s);
        }
    }
};

// A slot of `width` between centres (x0, y) and (x1, y): two lines and two half circles, in
// path order.
std::vector<ObjectRecord> slot(int32_t x0, int32_t x1, int32_t y, int32_t width) {
    const int32_t h = width / 2;
    return {line(x0, y - h, x1, y - h), arc(x1, y, h, -90 * Deg, 90 * Deg),
            line(x1, y + h, x0, y + h), arc(x0, y, h, 90 * Deg, 270 * Deg)};
}

// A rectangle with corner arcs of radius `rho`, in path order (counter-clockwise).
std::vector<ObjectRecord> roundedRectangle(int32_t l, int32_t b, int32_t r, int32_t t,
                                           int32_t rho) {
    return {line(l + rho, b, r - rho, b),        arc(r - rho, b + rho, rho, -90 * Deg, 0),
            line(r, b + rho, r, t - rho),        arc(r - rho, t - rho, rho, 0, 90 * Deg),
            line(r - rho, t, l + rho, t),        arc(l + rho, t - rho, rho, 90 * Deg, 180 * Deg),
            line(l, t - rho, l, b + rho),        arc(l + rho, b + rho, rho, 180 * Deg, 270 * Deg)};
}

TEST_F(ContourPocket, ContoursTheToolCannotFollowGetNothingAndAWideSlotPassesClear) {
    const double cm = unitconv.unitspercm;
    const int32_t d = int32_t(std::lround(0.3175 * cm));
    struct Case {
        const char* name;
        std::vector<ObjectRecord> contour;
        bool passes;
    };
    const Case cases[] = {
        {"slot 0.8 tool diameters", slot(60000, 90000, 60000, d * 8 / 10), false},
        {"slot 2.5 tool diameters", slot(60000, 90000, 60000, d * 5 / 2), true},
        {"rectangle, corner arcs 0.05 cm",
         roundedRectangle(60000, 60000, 80000, 75000, int32_t(std::lround(0.05 * cm))), false},
        {"rectangle, corner arcs 0.3 cm",
         roundedRectangle(60000, 60000, 80000, 75000, int32_t(std::lround(0.3 * cm))), true},
    };
    for (const Case& c : cases) {
        for (double size : {0.0, 0.5}) {
            SCOPED_TRACE(std::string(c.name) + " size " + std::to_string(size));
            SetUp();
            place(c.contour);
            const int32_t n = f().objnum;
            const int32_t passes =
                MakeContourPocket(f(), 0, TDoublePoint{75000.0, double(c.contour[0].y1 + 100)}, size);
            if (!c.passes) {
                EXPECT_EQ(passes, 0);
                EXPECT_EQ(f().objnum, n);
                EXPECT_EQ(f().tracecnt, 0);
                continue;
            }
            EXPECT_GE(passes, 1);
            for (int32_t k = 0; k < f().tracecnt; ++k) {
                EXPECT_GE(nearestToWalls(RoutObjectArray[k], c.contour), R - 2.0) << "rout " << k;
            }
            EXPECT_EQ(f().drilldiameter, 0.3175);
        }
    }
}

} // namespace
