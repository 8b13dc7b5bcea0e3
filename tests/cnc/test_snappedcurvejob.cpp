// Outlines of two free lines closed by an arc or a parabola whose ends are snapped onto the lines'
// open ends, in seeded views (centimetres and inches, zoomed out and far in, scrolled, far from
// the origin): the curve starts and ends exactly on the lines' ends, one click routes the whole
// outline, and rs274 cuts it as one chain, one plunge per level and no rapid until it is done.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/jobfixture.h"
#include "tests/interaction/sessionsteps.h"
#include "vcl/seam.h"

namespace {

class SnappedCurveJob : public jobtest::MillingJobTest {
protected:
    static void snapEndPointsOnly(bool on) {
        f().snapon = on;
        f().snapgrid = false;
        f().snapnearest = f().snapcenter = f().snapmidpoint = f().snapvertex = false;
        f().snaptangent = f().snappoint = f().snapintersection = false;
        f().snapendpoint = true;
    }
};

TEST_F(SnappedCurveJob, AnOutlineClosedBySnappedCurveEndsIsCutAsOneChain) {
    SKIP_WITHOUT_RS274();
    showMainWindow();
    setMillingRates();
    seam().OnUnexpected = [](const std::string&) {};
    std::mt19937 rng(4113);
    auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    const int cases = sessionsteps::huntSetting("MIVELTA_SNAPPED_CURVE_CASES", 24);
    int made = 0;
    for (int n = 0; n < cases; ++n) {
        const bool inches = n % 2 == 1;
        if (inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        f().objnum = 0;
        f().tracecnt = 0;
        std::fill(RoutedFlagArray, RoutedFlagArray + 8, false);
        std::fill(RoutIndexArray, RoutIndexArray + 8, -1);
        drawobject.Undo();
        const double zoom = std::pow(2.0, std::floor(uniform(-1.0, 13.0)));
        const bool far = n % 4 == 3;
        view(zoom, std::floor(far ? uniform(1e4, 3e5) : uniform(0, 200)),
             std::floor(far ? uniform(1e4, 3e5) : uniform(0, 200)), int(uniform(0, 300)),
             int(uniform(0, 300)));
        const bool parabola = n % 3 == 1;
        SCOPED_TRACE("case " + std::to_string(n) + (inches ? " in" : " cm") + " zoom " +
                     std::to_string(zoom) + (far ? " far" : "") +
                     (parabola ? ", parabola" : ", arc"));

        // Two free lines P0 - P1 - P2.
        const TPoint p0{int(uniform(150, 250)), int(uniform(150, 250))};
        const TPoint p1{int(uniform(450, 600)), int(uniform(120, 250))};
        const TPoint p2{int(uniform(450, 600)), int(uniform(330, 450))};
        snapEndPointsOnly(false);
        f().drawline = true;
        click(p0.x, p0.y);
        click(p1.x, p1.y);
        click(p2.x, p2.y);
        WORD esc = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &esc);
        f().drawline = false;
        ASSERT_EQ(f().objnum, 2);
        const ObjectRecord first = ObjectArray[0], second = ObjectArray[1];

        // The curve: its first and last clicks a pixel or two off the lines' open ends, snapped,
        // its middle click free, bulging outwards.
        bool TForm_Mivelta::*command =
            parabola ? &TForm_Mivelta::drawspline : &TForm_Mivelta::drawarc;
        const TPoint from = pixelOf(second.x2, second.y2), to = pixelOf(first.x1, first.y1);
        const TPoint middle{int((p0.x + p2.x) / 2 + uniform(-60, -30)),
                            int((p0.y + p2.y) / 2 + uniform(30, 60))};
        f().*command = true;
        snapEndPointsOnly(true);
        click(from.x + 2, from.y - 1);
        f().snapon = false;
        click(middle.x, middle.y);
        f().snapon = true;
        click(to.x - 1, to.y + 2);
        f().*command = false;
        f().snapon = false;
        if (f().objnum != 3) {
            continue; // points the construction refuses
        }
        ++made;
        const ObjectRecord curve = ObjectArray[2];
        ASSERT_EQ(curve.objtype, parabola ? ObjSpline : ObjCircle);
        auto endsAt = [&](int32_t x, int32_t y) {
            return (curve.x1 == x && curve.y1 == y) || (curve.x2 == x && curve.y2 == y);
        };
        EXPECT_TRUE(endsAt(second.x2, second.y2) && endsAt(first.x1, first.y1))
            << "curve from " << curve.x1 << ", " << curve.y1 << " to " << curve.x2 << ", "
            << curve.y2;

        // One click on the first line routes the outline.
        f().Rout1->Click();
        const TPoint on = pixelOf(int32_t((int64_t(first.x1) + first.x2) / 2),
                                  int32_t((int64_t(first.y1) + first.y2) / 2));
        click(on.x, on.y);
        Application->ProcessMessages();
        ASSERT_EQ(f().tracecnt, 3);

        // Cut as one chain: a plunge per level, and no rapid between the first cut and the last.
        const gcodecheck::Rs274Run run = exportAndRun("outline" + std::to_string(n));
        int rapidsbetween = 0, feedsafter = 0;
        bool cut = false;
        for (const gcodecheck::Canon& c : run.calls) {
            if (c.name == "STRAIGHT_TRAVERSE" && cut) {
                ++rapidsbetween;
                feedsafter = 0;
                cut = false;
            } else if (c.name == "STRAIGHT_FEED" || c.name == "ARC_FEED") {
                cut = true;
                ++feedsafter;
            }
        }
        EXPECT_EQ(rapidsbetween, 1) << "the rapid up after the last cut only";
        EXPECT_EQ(feedsafter, 0);
    }
    EXPECT_GE(made, cases - 2);
}

} // namespace
