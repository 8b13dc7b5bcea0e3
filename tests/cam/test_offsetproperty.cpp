// Generated closed contours of lines and arcs (edges over two tool diameters, corners of 60 to 300
// degrees, no feature under two tool diameters), offset outside and inside click by click: the
// chain closes with every end joined, each copy lies at the tool radius from its source, no point
// of the path comes nearer than the tool radius to the contour, arcs end on their circles at
// their angles, and a contour of lines equals Clipper's mitred offset vertex by vertex.
#include <gtest/gtest.h>

#include "cam/offsetgeometry.h"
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

class OffsetProperty : public OffsetWindowTest {};

TEST_F(OffsetProperty, GeneratedContoursOffsetClickByClick) {
    std::mt19937 rng(26);
    int done = 0;
    for (int attempt = 0; attempt < 400 && done < 16; ++attempt) {
        const bool arcs = done % 2 == 1;
        const std::vector<ObjectRecord> c = contour(rng, arcs);
        if (c.empty()) {
            continue;
        }
        ++done;
        const std::vector<P> poly = outline(c);
        for (bool outside : {true, false}) {
            SCOPED_TRACE("contour " + std::to_string(done) + (outside ? " outside" : " inside"));
            drawOnly(c);
            const int32_t n = int32_t(c.size());
            for (int32_t k = 0; k < n; ++k) {
                const ObjectRecord& s = c[size_t(k)];
                P mid{}, normal{};
                midAndNormal(s, mid, normal);
                P click{mid.x + 300 * normal.x, mid.y + 300 * normal.y};
                if (insidePolygon(poly, click) == outside) {
                    click = P{mid.x - 300 * normal.x, mid.y - 300 * normal.y};
                }
                offset(k, click.x, click.y, true);
            }
            ASSERT_EQ(f().objnum, 2 * n) << "every click made its copy";
            EXPECT_FALSE(f().firstpointplaced) << "the chain closed";
            for (int32_t k = 0; k < n; ++k) {
                const ObjectRecord& o = ObjectArray[n + k];
                const ObjectRecord& next = ObjectArray[n + (k + 1) % n];
                const ObjectRecord& s = c[size_t(k)];
                EXPECT_EQ(o.x2, next.x1) << k;
                EXPECT_EQ(o.y2, next.y1) << k;
                if (s.objtype == ObjCircle) {
                    ASSERT_EQ(o.objtype, ObjCircle);
                    EXPECT_EQ(o.x3, s.x3);
                    EXPECT_EQ(o.y3, s.y3);
                    EXPECT_NEAR(std::fabs(double(o.radius) - s.radius), R, 1.0);
                    for (int e = 0; e < 2; ++e) {
                        const double a = (e ? o.angle2 : o.angle1) / 3600.0 * Pi / 180;
                        const P on{o.x3 + o.radius * std::cos(a), o.y3 + o.radius * std::sin(a)};
                        EXPECT_LE(dist(on, e ? P{double(o.x2), double(o.y2)}
                                             : P{double(o.x1), double(o.y1)}),
                                  2.0);
                    }
                } else {
                    ASSERT_EQ(o.objtype, ObjLine);
                    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, len = std::hypot(dx, dy);
                    for (P p : {P{double(o.x1), double(o.y1)}, P{double(o.x2), double(o.y2)}}) {
                        const double d = std::fabs((p.x - s.x1) * dy - (p.y - s.y1) * dx) / len;
                        // A joined end is the rounded crossing of two lines whose own ends are
                        // rounded: up to half a unit off the line and 0.71 off the crossing.
                        EXPECT_NEAR(d, R, 1.5);
                    }
                }
                // No point of the path nearer than r - 2 to the contour, every 10 units.
                EXPECT_GE(nearestToWalls(o, c), R - 2.0) << "offset " << k;
            }
#ifdef MIVELTA_HAVE_CLIPPER
            if (!arcs) {
                ClipperLib::Path path;
                for (const ObjectRecord& s : c) {
                    path.push_back(ClipperLib::IntPoint(s.x1, s.y1));
                }
                ClipperLib::ClipperOffset co(100.0);
                co.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
                const double area = ClipperLib::Area(path);
                ClipperLib::Paths solution;
                co.Execute(solution, (outside == (area > 0)) ? R : -R);
                ASSERT_EQ(solution.size(), 1u);
                ASSERT_EQ(solution[0].size(), size_t(n));
                for (int32_t k = 0; k < n; ++k) {
                    const ObjectRecord& o = ObjectArray[n + k];
                    double best = 1e18;
                    for (const ClipperLib::IntPoint& q : solution[0]) {
                        best = std::min(best, std::hypot(double(q.X - o.x1), double(q.Y - o.y1)));
                    }
                    EXPECT_LE(best, 2.0) << "vertex " << k;
                }
            }
#endif
        }
    }
    EXPECT_EQ(done, 16) << "enough contours in the domain";
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the comparison with its "
                    "mitred offset was skipped";
#endif
}

} // namespace
