// Arcs drawn by three clicks in random views (zoomed in and out, scrolled far from the origin, in
// centimetres and inches), clicked either way round and across the angle 0, from a few pixels to
// most of the view in radius: each routed by a click, saved and opened again unchanged, and
// exported; rs274 accepts the program, and its one arc runs through the three points clicked
// (within two machine units of the placed points), the middle one between its ends.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/jobfixture.h"
#include "tests/interaction/sessionsteps.h"
#include "vcl/seam.h"

namespace {

constexpr double Pi12 = 3.14159265359;

struct Pt {
    double x, y;
};

class ArcClicksJob : public jobtest::MillingJobTest {
protected:
    // The machine point under canvas pixel (x, y), as the click places it.
    static Pt under(int x, int y) {
        return Pt{double(RoundHalfAway(((x + f().scrollx) / f().zoom + f().originx) *
                                       unitconv.pixtomach)),
                  double(RoundHalfAway(((y + f().scrolly) / f().zoom + f().originy) *
                                       unitconv.pixtomach))};
    }
};

// Whether angle `a` lies on the arc that runs from `from` by `sweep` (signed), in radians.
bool onSweep(double from, double sweep, double a) {
    const double d = std::remainder(a - from, 2.0 * Pi12);
    const double turn = sweep > 0 ? (d < 0 ? d + 2.0 * Pi12 : d) : (d > 0 ? 2.0 * Pi12 - d : -d);
    return turn <= std::fabs(sweep) + 1e-9;
}

TEST_F(ArcClicksJob, ArcsByThreeClicksInAnyViewAreCutThroughTheirPointsAndReopenUnchanged) {
    SKIP_WITHOUT_RS274();
    showMainWindow();
    setMillingRates();
    seam().OnUnexpected = [](const std::string&) {};
    std::mt19937 rng(20261217);
    auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    const std::string dir = vcltest::tempDir();
    int made = 0, acrosszero = 0, clockwise = 0;
    const int cases = sessionsteps::huntSetting("MIVELTA_ARC_CASES", 24);
    for (int n = 0; n < cases; ++n) {
        const bool inches = n % 2 == 1;
        if (inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        f().objnum = 0;
        f().tracecnt = 0;
        drawobject.Undo();
        const double zoom = std::pow(2.0, std::floor(uniform(-2.0, 7.0)));
        const bool far = n % 3 == 0;
        view(zoom, far ? std::floor(uniform(0, 20000)) : 0.0,
             far ? std::floor(uniform(0, 20000)) : 0.0, int(uniform(0, 400)), int(uniform(0, 300)));
        // Three points of a circle in the view, the first and the third `sweep` apart.
        const double cx = uniform(250, 550), cy = uniform(200, 400), r = uniform(4, 190);
        const double start = uniform(-Pi12, Pi12);
        const double sweep = (n % 4 < 2 ? 1 : -1) * uniform(0.3, 6.1);
        auto pixel = [&](double a) {
            return TPoint{int(std::lround(cx + r * std::cos(a))),
                          int(std::lround(cy + r * std::sin(a)))};
        };
        const TPoint p[3] = {pixel(start), pixel(start + sweep * uniform(0.3, 0.7)),
                             pixel(start + sweep)};
        const std::string what = "case " + std::to_string(n) + (inches ? " in" : " cm") + " zoom " +
                                 std::to_string(zoom) + " radius " + std::to_string(r) +
                                 " px, from " + std::to_string(start) + " by " +
                                 std::to_string(sweep);
        SCOPED_TRACE(what);
        f().drawarc = true;
        for (const TPoint& q : p) {
            click(q.x, q.y);
        }
        f().drawarc = false;
        if (f().objnum == 0) {
            continue; // clicks that give no circle: the construction's own refusal
        }
        ASSERT_EQ(f().objnum, 1);
        ++made;
        const ObjectRecord arc = ObjectArray[0];
        const Pt clicked[3] = {under(p[0].x, p[0].y), under(p[1].x, p[1].y), under(p[2].x, p[2].y)};

        // Routed by a click at one of its ends: cut from that end.
        f().Rout1->Click();
        const bool second = n % 8 >= 4;
        const TPoint at = second ? pixelOf(arc.x2, arc.y2) : pixelOf(arc.x1, arc.y1);
        click(at.x, at.y);
        Application->ProcessMessages();
        ASSERT_EQ(f().tracecnt, 1);

        // Saved and opened again: the same arc and rout object.
        const ObjectRecord rout = RoutObjectArray[0];
        const std::string name = dir + "/arc" + std::to_string(n);
        seam().QueueFile(name + ".cad");
        f().FileSaveAsClickEvent(&f());
        seam().QueueFile(name + ".cad");
        f().Open1Click(&f());
        ASSERT_EQ(f().objnum, 1);
        ASSERT_EQ(f().tracecnt, 1);
        EXPECT_TRUE(ObjectArray[0] == arc);
        EXPECT_TRUE(RoutObjectArray[0] == rout);

        // Exported: the one arc feed at the deepest level runs through the three clicks.
        const gcodecheck::Rs274Run run = exportAndRun("arc" + std::to_string(n));
        const double perunit = inches ? 1.0 / 14400.0 : 10.0 / jobtest::UnitsPerCm;
        double x = 0, y = 0, deepest = 0;
        for (const gcodecheck::Canon& c : run.calls) {
            if (c.name == "ARC_FEED") {
                deepest = std::min(deepest, c.num(5));
            }
        }
        int arcs = 0;
        for (const gcodecheck::Canon& c : run.calls) {
            const bool straight = c.name == "STRAIGHT_FEED" || c.name == "STRAIGHT_TRAVERSE";
            if (c.name == "ARC_FEED" && std::fabs(c.num(5) - deepest) < 1e-9) {
                ++arcs;
                const double ex = c.num(0), ey = c.num(1), ax = c.num(2), ay = c.num(3);
                const double radius = std::hypot(x - ax, y - ay);
                const double from = std::atan2(y - ay, x - ax);
                double to = std::atan2(ey - ay, ex - ax);
                double turn = std::remainder(to - from, 2.0 * Pi12);
                if (c.num(4) > 0 && turn <= 0) {
                    turn += 2.0 * Pi12;
                } else if (c.num(4) < 0 && turn >= 0) {
                    turn -= 2.0 * Pi12;
                }
                clockwise += c.num(4) < 0;
                acrosszero += !onSweep(from, turn, 0.0) ? 0 : 1;
                // A placed point lies within the rounding of the centre and the ends of the cut,
                // and of the interpreter's four decimals.
                const double slack = 2.0 * perunit + 2e-4;
                for (int k = 0; k < 3; ++k) {
                    const double px = clicked[k].x * perunit, py = clicked[k].y * perunit;
                    EXPECT_NEAR(std::hypot(px - ax, py - ay), radius, slack) << "click " << k;
                    if (k == 1) {
                        EXPECT_TRUE(onSweep(from, turn, std::atan2(py - ay, px - ax)))
                            << "the middle click off the cut: " << c.line;
                    }
                }
            }
            if (straight || c.name == "ARC_FEED") {
                x = c.num(0);
                y = c.num(1);
            }
        }
        EXPECT_EQ(arcs, 1) << gcodecheck::readAll(dir + "/arc" + std::to_string(n) + ".nc");
    }
    EXPECT_GE(made, cases - 2);
    EXPECT_GT(clockwise, 0);
    EXPECT_GT(acrosszero, 0);
}

} // namespace
