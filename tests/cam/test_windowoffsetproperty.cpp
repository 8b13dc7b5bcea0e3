// Generated contours of lines and arcs, with a parabola beside them, offset by one window from a
// focus beside the contour's first element: the contour's copies close into a ring, each copy at
// the tool radius from its source, no point of any copy nearer than the tool radius to the
// drawing; and the copies equal those that clicking the same elements in walking order makes.
// Where two walls stand closer than the tool's width, no copy cuts into either. A parabola's
// copies keep the tool radius from the curve itself at any step.
#include <gtest/gtest.h>

#include "cam/offsetgeometry.h"
#include "cnc/parabolasteps.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "tests/cam/camfixture.h"
#include "tests/cam/contourgen.h"
#include "tests/cam/offsetwindow.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace camtest;

namespace {

class WindowOffsetProperty : public OffsetWindowTest {
protected:
};

TEST_F(WindowOffsetProperty, GeneratedContoursAndAParabolaInOneWindow) {
    std::mt19937 rng(27);
    int done = 0;
    for (int attempt = 0; attempt < 400 && done < 8; ++attempt) {
        const std::vector<ObjectRecord> c = contour(rng, true);
        if (c.empty()) {
            continue;
        }
        ++done;
        SCOPED_TRACE("contour " + std::to_string(done));
        const std::vector<P> poly = outline(c);
        const int32_t n = int32_t(c.size());
        // The focus 3000 units outside the middle of element 0.
        const ObjectRecord& s0 = c[0];
        P mid{}, normal{};
        midAndNormal(s0, mid, normal);
        P focus{mid.x + 3000 * normal.x, mid.y + 3000 * normal.y};
        if (insidePolygon(poly, focus)) {
            focus = P{mid.x - 3000 * normal.x, mid.y - 3000 * normal.y};
        }

        f().objnum = 0;
        f().duplicate = true;
        for (const ObjectRecord& s : c) {
            add(s);
        }
        add(cupParabola());
        offsetByWindow(focus.x, focus.y);
        const int32_t made = f().objnum - (n + 1);
        ASSERT_GT(made, n) << "the contour's copies and the parabola's";
        std::vector<ObjectRecord> copies(ObjectArray + n + 1, ObjectArray + f().objnum);

        // The contour's copies come first, in walking order: element k's copy is copies[k].
        for (int32_t k = 0; k < n; ++k) {
            const ObjectRecord& o = copies[size_t(k)];
            const ObjectRecord& s = c[size_t(k)];
            auto endOfAnother = [&](int32_t x, int32_t y) {
                for (int32_t j = 0; j < n; ++j) {
                    const ObjectRecord& q = copies[size_t(j)];
                    if (j != k && ((q.x1 == x && q.y1 == y) || (q.x2 == x && q.y2 == y))) {
                        return true;
                    }
                }
                return false;
            };
            EXPECT_TRUE(endOfAnother(o.x1, o.y1) && endOfAnother(o.x2, o.y2)) << "joined " << k;
            if (s.objtype == ObjCircle) {
                ASSERT_EQ(o.objtype, ObjCircle) << k;
                EXPECT_EQ(o.x3, s.x3);
                EXPECT_NEAR(std::fabs(double(o.radius) - s.radius), R, 1.0) << k;
            } else {
                ASSERT_EQ(o.objtype, ObjLine) << k;
                const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, len = std::hypot(dx, dy);
                for (P p : {P{double(o.x1), double(o.y1)}, P{double(o.x2), double(o.y2)}}) {
                    EXPECT_NEAR(std::fabs((p.x - s.x1) * dy - (p.y - s.y1) * dx) / len, R, 1.5)
                        << k;
                }
            }
            // Outside, as the focus.
            const P m =
                o.objtype == ObjCircle
                    ? P{o.x3 + o.radius * std::cos((o.angle1 + o.angle2) / 7200.0 * Pi / 180),
                        o.y3 + o.radius * std::sin((o.angle1 + o.angle2) / 7200.0 * Pi / 180)}
                    : P{(o.x1 + o.x2) / 2.0, (o.y1 + o.y2) / 2.0};
            EXPECT_FALSE(insidePolygon(poly, m)) << k;
        }
        // No point of any copy nearer than r - 2 to the contour or the parabola's chain.
        bool toolong = false;
        const std::vector<TPoint> chain = ParabolaChainPoints(cupParabola(), 100, 100000, toolong);
        std::vector<ObjectRecord> walls = c;
        for (size_t k = 0; k + 1 < chain.size(); ++k) {
            walls.push_back(line(chain[k].x, chain[k].y, chain[k + 1].x, chain[k + 1].y));
        }
        for (size_t k = 0; k < copies.size(); ++k) {
            EXPECT_GE(nearestToWalls(copies[k], walls), R - 2.0) << "copy " << k;
        }
        // The parabola's copies join one to the next.
        for (size_t k = size_t(n); k + 1 < copies.size(); ++k) {
            EXPECT_EQ(copies[k].x2, copies[k + 1].x1) << k;
            EXPECT_EQ(copies[k].y2, copies[k + 1].y1) << k;
        }

        // Clicking the contour's elements in the same order, beside each on the focus side.
        drawOnly(c);
        for (int32_t k = 0; k < n; ++k) {
            const ObjectRecord& s = c[size_t(k)];
            P m{}, nm{};
            midAndNormal(s, m, nm);
            P at{m.x + 300 * nm.x, m.y + 300 * nm.y};
            if (insidePolygon(poly, at)) {
                at = P{m.x - 300 * nm.x, m.y - 300 * nm.y};
            }
            offset(k, at.x, at.y);
        }
        ASSERT_EQ(f().objnum, 2 * n);
        for (int32_t k = 0; k < n; ++k) {
            EXPECT_TRUE(ObjectArray[n + k] == copies[size_t(k)]) << "copy " << k;
        }
    }
    EXPECT_EQ(done, 8);
}

// The lines of a parabola's chain, as the window offset makes them.
std::vector<ObjectRecord> chainLines(const ObjectRecord& p) {
    bool toolong = false;
    const std::vector<TPoint> chain = ParabolaChainPoints(p, 100, 100000, toolong);
    std::vector<ObjectRecord> out;
    for (size_t k = 0; k + 1 < chain.size(); ++k) {
        out.push_back(line(chain[k].x, chain[k].y, chain[k + 1].x, chain[k + 1].y));
    }
    return out;
}

// Offset inside a cup narrower than the tool, each copy joined only to the one before it runs
// on down the cup across the far side (the cup of radius 200: 9.8 units from it, a cut of 1.6
// mm into the part). Those copies go; the rest stand clear of every wall, down both sides of
// the cup to where it is a tool's width wide, and a wide cup keeps every copy.
TEST_F(WindowOffsetProperty, NoCopyCutsIntoAWallTheToolCannotPassBetween) {
    struct Case {
        const char* what;
        ObjectRecord curve;
        double focusx; // beside the curve, inside the cup by 300 units
        bool all;      // every chain line keeps its copy
    } cases[] = {
        {"cup of radius 200", cupParabola(400.0, 2000), 98100.0, false},
        {"cup of radius 500", cupParabola(1000.0, 6000), 94100.0, false},
        {"cup of radius 2000", cupParabola(4000.0, 6000), 94100.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().objnum = 0;
        f().duplicate = true;
        add(c.curve);
        const double x = c.focusx;
        const double y = c.curve.coefa * x * x + c.curve.coefb * x + c.curve.coefc;
        const double slope = 2 * c.curve.coefa * x + c.curve.coefb;
        const double len = std::hypot(1.0, slope);
        offsetByWindow(x - 300 * slope / len, y + 300 / len);
        const std::vector<ObjectRecord> walls = chainLines(c.curve);
        const int32_t copies = f().objnum - 1;
        if (c.all) {
            EXPECT_EQ(copies, int32_t(walls.size()));
        }
        // Copies stand on both sides of the cup, down to where it is a tool's width wide (there
        // its depth is R^2 / k) or, below that, as near as the tool reaches.
        double left = 1e18, right = 1e18;
        for (int32_t k = 1; k < f().objnum; ++k) {
            const ObjectRecord& o = ObjectArray[k];
            EXPECT_GE(nearestToWalls(o, walls), R - 2.0) << "copy " << k;
            for (P e : {P{double(o.x1), double(o.y1)}, P{double(o.x2), double(o.y2)}}) {
                double& side = e.x < 100000.0 ? left : right;
                side = std::min(side, e.y - 150000.0);
            }
        }
        const double reach = R * R * c.curve.coefa + R;
        EXPECT_LE(left, reach);
        EXPECT_LE(right, reach);
    }
}

// A parabola offset by a window keeps the tool radius from the curve itself, whatever the step
// its lines are made at: within the 0.05 mm a chord of the cut may bow, and the rounding. Made a
// line per step, a cup 7 cm wide at the panel's largest step (1 cm) had copies 208 units (0.37
// mm) into it (offset inside, its copies went outside), and a cup 1 cm wide and 4 cm deep at a
// step of 567 (1 mm) 173 units.
TEST_F(WindowOffsetProperty, ParabolaCopiesKeepTheToolRadiusFromTheCurveAtAnyStep) {
    struct Case {
        const char* what;
        ObjectRecord curve;
        int32_t step;
        bool outside; // the focus on the side the cup bows to
    } cases[] = {
        {"wide cup, largest step, outside", cupParabola(40000.0, 20000), 5760, true},
        {"wide cup, largest step, inside", cupParabola(40000.0, 20000), 5760, false},
        {"wide cup, default step, outside", cupParabola(40000.0, 20000), 100, true},
        {"narrow cup, 1 mm step, outside", cupParabola(400.0, 3000), 567, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().objnum = 0;
        f().duplicate = true;
        f().parabolastep = c.step;
        add(c.curve);
        // The focus 300 units off the curve, beside a point 30 % of the way to its second end.
        const double x = 100000.0 + 0.3 * (c.curve.x2 - 100000.0);
        const double y = c.curve.coefa * x * x + c.curve.coefb * x + c.curve.coefc;
        const double slope = 2 * c.curve.coefa * x + c.curve.coefb;
        const double len = std::hypot(1.0, slope);
        const double d = c.outside ? -300.0 : 300.0;
        offsetByWindow(x - d * slope / len, y + d / len);
        // The parabola itself as lines 5 units apart (they bow off it by well under a unit here).
        const std::vector<ObjectRecord> curve = parabolaLines(c.curve, 5);
        std::vector<ObjectRecord> copies(ObjectArray + 1, ObjectArray + f().objnum);
        ASSERT_FALSE(copies.empty());
        const double near = ParabolaChordTolerance + 2.0;
        for (size_t k = 0; k < copies.size(); ++k) {
            EXPECT_GE(nearestToWalls(copies[k], curve), R - near) << "copy " << k;
            // On the focus side: the cup's inside lies below its curve (y grows downward).
            const ObjectRecord& o = copies[k];
            const double mx = (o.x1 + o.x2) / 2.0, my = (o.y1 + o.y2) / 2.0;
            const double below =
                my - (c.curve.coefa * mx * mx + c.curve.coefb * mx + c.curve.coefc);
            EXPECT_EQ(below > 0.0, !c.outside) << "copy " << k;
        }
        // No stretch of the curve is left without its copy.
        for (const ObjectRecord& piece : curve) {
            EXPECT_LE(nearestToWalls(piece, copies), R + near) << "at x " << piece.x1;
        }
    }
}

} // namespace
