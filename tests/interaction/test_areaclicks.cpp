// The area command's clicks: sides picked one by one until one meets the first again, the
// polygon's area and centroid in the panel with a drill point there, the combined results and
// their marker from the second polygon on, both units, and the faults it refuses: a flat polygon,
// one of more sides than the vertex buffers hold, sides that do not chain back, and a marker or
// first side that an erase or an undo took away; random polygons against another form of the
// sums.
#include <gtest/gtest.h>

#include "dialogs/Pocket.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "render/Rendering3d.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::clearDrawing;

constexpr int32_t Inch = 14400;

class AreaClicks : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Form_Pocket = new TForm_Pocket(nullptr);
        Form_3DRendering = new TForm_3DRendering(nullptr);
        clearDrawing();
        f().winchk = false;
        f().keepout = false;
        f().CalculateAreaOnClickEvent(nullptr);
        ASSERT_EQ(Form_Pocket->offsetautomode, 10);
    }

    static TForm_3DRendering& r() { return *Form_3DRendering; }

    static ObjectRecord line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        ObjectRecord rec = EmptyObjectRecord;
        rec.objtype = ObjLine;
        rec.x1 = x1;
        rec.y1 = y1;
        rec.x2 = x2;
        rec.y2 = y2;
        return rec;
    }

    // A closed polygon through the corners as a chain of lines; `reversed` stores every other
    // side the other way. Returns the first side's index.
    static int32_t polygon(const std::vector<TPoint>& corners, bool reversed = false) {
        const int32_t first = f().objnum;
        for (size_t k = 0; k < corners.size(); ++k) {
            TPoint a = corners[k], b = corners[(k + 1) % corners.size()];
            if (reversed && k % 2 == 1) {
                std::swap(a, b);
            }
            add(line(a.x, a.y, b.x, b.y));
        }
        return first;
    }

    static std::vector<TPoint> square(int32_t left, int32_t top, int32_t side = Inch) {
        return {{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}};
    }

    // A click on the middle of side k (the mouse moved there first, as the user does).
    static void clickSide(int32_t k) {
        const ObjectRecord& s = ObjectArray[k];
        click(int(std::lround((s.x1 + s.x2) / 2.0 / unitconv.pixtomach)),
              int(std::lround((s.y1 + s.y2) / 2.0 / unitconv.pixtomach)));
        ASSERT_EQ(f().nearestobj, k) << "the click picks side " << k;
    }

    // A click that picks side k however near other sides lie, as the last move would pick it.
    static void pick(int32_t k) {
        f().nearestobj = k;
        f().MseDwnClkEventfunc(&f(), 300, 300);
    }

    static void clickSides(int32_t first, int count) {
        for (int k = 0; k < count; ++k) {
            clickSide(first + k);
        }
    }

    static std::string text(TEdit* e) { return e->Text(); }
};

TEST_F(AreaClicks, TwoSquaresGiveTheirAreasTheCombinedCentroidAndOneMarker) {
    const int32_t a = polygon(square(2 * Inch, 2 * Inch));
    const int32_t b = polygon(square(4 * Inch, 2 * Inch), true); // sides either way round
    const int32_t slot = f().undoslot;
    clickSides(a, 3);
    EXPECT_EQ(f().objnum, 8) << "not closed before the side meeting the first";
    EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click on the next segment of a closed POLYGONE'");
    clickSide(a + 3);
    EXPECT_EQ(text(f().Edit12), "Loc Area cm² = 6.45160");
    EXPECT_EQ(text(f().Edit13), "Loc Cx = 6.35000");
    EXPECT_EQ(text(f().Edit14), "Loc Cy = 6.35000");
    EXPECT_EQ(text(f().Edit15).rfind("Glb", 0), std::string::npos)
        << "no combined results for the first polygon";
    ASSERT_EQ(f().objnum, 9);
    const ObjectRecord& point = ObjectArray[8];
    EXPECT_EQ(point.objtype, ObjPoint);
    EXPECT_EQ(point.x1, 36000);
    EXPECT_EQ(point.y1, 36000);
    EXPECT_EQ(point.x2, 36000);
    EXPECT_DOUBLE_EQ(point.depth, f().depthofcut);
    EXPECT_EQ(f().undoslot, (slot + 3) % 10 + 1) << "a snapshot per click";
    EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click on the first segment of a closed POLYGONE'");

    clickSides(b, 4);
    EXPECT_EQ(text(f().Edit12), "Loc Area cm² = 6.45160");
    EXPECT_EQ(text(f().Edit13), "Loc Cx = 11.43000");
    EXPECT_EQ(text(f().Edit15), "Glb Area cm² = 12.90320");
    EXPECT_EQ(text(f().Edit16), "Glb Cx = 8.89000");
    EXPECT_EQ(text(f().Edit17), "Glb Cy = 6.35000");
    ASSERT_EQ(f().objnum, 13) << "the point and the marker's three records";
    EXPECT_EQ(r().areamarkerindex, 10);
    const ObjectRecord& circle = ObjectArray[10];
    EXPECT_EQ(circle.objtype, ObjCircle);
    EXPECT_EQ(circle.x3, 50400);
    EXPECT_EQ(circle.y3, 36000);
    EXPECT_EQ(circle.radius, 1500);
    EXPECT_EQ(circle.x1, 51900);
    EXPECT_EQ(circle.angle2, 1296000);
    EXPECT_EQ(ObjectArray[11].objtype, ObjLine);
    EXPECT_EQ(ObjectArray[11].y1, 34500);
    EXPECT_EQ(ObjectArray[11].y2, 37500);
    EXPECT_EQ(ObjectArray[12].x1, 48900);
    EXPECT_EQ(ObjectArray[12].x2, 51900);

    // A third polygon moves the marker instead of adding one.
    const int32_t c = polygon(square(2 * Inch, 4 * Inch));
    clickSides(c, 4);
    EXPECT_EQ(text(f().Edit15), "Glb Area cm² = 19.35480");
    EXPECT_EQ(f().objnum, 18) << "its point only";
    EXPECT_EQ(r().areamarkerindex, 10);
    EXPECT_EQ(ObjectArray[10].x3, 45600);
    EXPECT_EQ(ObjectArray[10].y3, 45600);
}

TEST_F(AreaClicks, InchesTriangleAndRepeatedSides) {
    f().imperialfunc(&f());
    const int32_t a = polygon(square(2 * Inch, 2 * Inch));
    clickSide(a);
    clickSide(a); // counted once
    clickSide(a + 1);
    clickSide(a + 2);
    EXPECT_EQ(f().objnum, 4) << "three sides, the third not meeting the first";
    clickSide(a + 3);
    EXPECT_EQ(text(f().Edit12), "Loc Area in² = 1.00000");
    EXPECT_EQ(text(f().Edit13), "Loc Cx = 2.50000");

    // A triangle closes on its third side, not before.
    f().metricfunc(&f());
    clearDrawing();
    f().CalculateAreaOnClickEvent(nullptr);
    const int32_t t = polygon({{2 * Inch, 2 * Inch}, {5 * Inch, 2 * Inch}, {2 * Inch, 4 * Inch}});
    clickSide(t);
    clickSide(t + 1);
    EXPECT_EQ(f().objnum, 3);
    clickSide(t + 2);
    ASSERT_EQ(f().objnum, 4);
    EXPECT_EQ(text(f().Edit12), "Loc Area cm² = 19.35480");
    EXPECT_EQ(ObjectArray[3].x1, 3 * Inch);
    EXPECT_EQ(ObjectArray[3].y1, RoundHalfAway(2 * Inch + 2.0 * Inch / 3));
}

TEST_F(AreaClicks, FlatAndOpenPolygonsAreNotMeasured) {
    struct Case {
        const char* what;
        std::vector<ObjectRecord> sides;
        const char* shown;
    };
    const int32_t u = 2 * Inch;
    const std::vector<Case> cases = {
        {"flat",
         {line(u, u, 2 * u, u), line(2 * u, u, 3 * u, u), line(3 * u, u, u, u)},
         "Loc Area cm² = 0.00000"},
        {"open: the second side leads nowhere",
         {line(u, u, 2 * u, u), line(2 * u, u, 2 * u, 2 * u), line(u, 2 * u, u, u)},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearDrawing();
        seam().beeps = 0;
        f().CalculateAreaOnClickEvent(nullptr);
        for (const ObjectRecord& side : c.sides) {
            add(side);
        }
        f().Edit12->Text = "";
        for (int32_t k = 0; k < 3; ++k) {
            pick(k);
        }
        EXPECT_EQ(text(f().Edit12), c.shown);
        EXPECT_EQ(f().objnum, 3) << "no point";
        EXPECT_EQ(r().areatotal, 0.0);
        EXPECT_EQ(r().areamomentx, 0.0);
        EXPECT_EQ(seam().beeps, 4) << "one per click and one for the refusal";
        EXPECT_EQ(r().areastep, 0);
        EXPECT_EQ(f().StaticText4->Caption(),
                  "TIP : 'click on the first segment of a closed POLYGONE'");
    }
}

TEST_F(AreaClicks, APolygonOfMoreSidesThanTheBuffersHoldIsRefused) {
    for (const int sides : {1000, 1001}) {
        SCOPED_TRACE(sides);
        clearDrawing();
        seam().boxes.clear();
        f().CalculateAreaOnClickEvent(nullptr);
        std::vector<TPoint> corners;
        for (int k = 0; k < sides; ++k) {
            const double a = 2 * M_PI * k / sides;
            corners.push_back({RoundHalfAway(100000 + 40000 * std::cos(a)),
                               RoundHalfAway(80000 + 40000 * std::sin(a))});
        }
        polygon(corners);
        // The first side picked, those up to the last selected, the last picked.
        pick(0);
        r().areastep = sides - 1;
        std::fill(WindowSelectionArray + 1, WindowSelectionArray + sides - 1, true);
        if (sides == 1001) {
            seam().QueueBox(IDOK);
        }
        pick(sides - 1); // shorter than a pixel here
        if (sides == 1000) {
            EXPECT_EQ(f().objnum, sides + 1) << "measured: its point";
            EXPECT_GT(r().areatotal, 0.0);
        } else {
            EXPECT_EQ(f().objnum, sides);
            ASSERT_EQ(seam().boxes.size(), 1u);
            EXPECT_EQ(seam().boxes[0].text,
                      "The area could not be calculated:\nthe polygon has more than 1000 sides.");
            EXPECT_EQ(r().areatotal, 0.0);
        }
    }
}

TEST_F(AreaClicks, AMarkerOrFirstSideTakenAwayIsNotWrittenOver) {
    const int32_t a = polygon(square(2 * Inch, 2 * Inch));
    const int32_t b = polygon(square(4 * Inch, 2 * Inch));
    clickSides(a, 4);
    clickSides(b, 4);
    ASSERT_EQ(r().areamarkerindex, 10);
    ASSERT_EQ(f().objnum, 13);
    // An erase below the marker shifts its records: a new marker is made, the old ones are left.
    ASSERT_TRUE(DeleteDrawingObject(8));
    std::vector<ObjectRecord> before(ObjectArray, ObjectArray + f().objnum);
    const int32_t c = polygon(square(2 * Inch, 4 * Inch));
    clickSides(c, 4);
    ASSERT_EQ(f().objnum, 12 + 4 + 1 + 3);
    for (size_t k = 0; k < before.size(); ++k) {
        EXPECT_TRUE(ObjectArray[k] == before[k]) << k;
    }
    EXPECT_EQ(r().areamarkerindex, 17);
    EXPECT_EQ(ObjectArray[17].objtype, ObjCircle);

    // Undo back past the marker: the next measure appends a new one.
    f().UndoClkfunc();
    ASSERT_LT(f().objnum, 20);
    const int32_t kept = f().objnum;
    const int32_t d = polygon(square(6 * Inch, 4 * Inch));
    clickSides(d, 4);
    EXPECT_EQ(f().objnum, kept + 4 + 1 + 3);
    EXPECT_EQ(r().areamarkerindex, kept + 5);

    // A first side erased while the polygon is being picked: the next side starts a new polygon.
    const int32_t e = polygon(square(2 * Inch, 6 * Inch));
    clickSide(e);
    clickSide(e + 1);
    ASSERT_TRUE(DeleteDrawingObject(e));
    clickSide(e + 1); // was e + 2
    EXPECT_EQ(r().areastep, 1);
    EXPECT_EQ(r().areafirstobject, e + 1);
}

// Calculate Area chosen again starts a new combined measurement: its marker is a new one, and
// the marker the last run left in the drawing stays where that run put it.
TEST_F(AreaClicks, ANewRunMakesItsOwnMarkerAndKeepsTheLastOne) {
    const int32_t a = polygon(square(2 * Inch, 2 * Inch));
    const int32_t b = polygon(square(4 * Inch, 2 * Inch));
    clickSides(a, 4);
    clickSides(b, 4);
    ASSERT_EQ(f().objnum, 13);
    ASSERT_EQ(r().areamarkerindex, 10);
    const std::vector<ObjectRecord> before(ObjectArray, ObjectArray + f().objnum);

    f().CalculateAreaOnClickEvent(nullptr);
    const int32_t c = polygon(square(2 * Inch, 6 * Inch));
    const int32_t d = polygon(square(6 * Inch, 6 * Inch));
    clickSides(c, 4);
    clickSides(d, 4);
    EXPECT_EQ(text(f().Edit15), "Glb Area cm² = 12.90320") << "this run's polygons only";
    ASSERT_EQ(f().objnum, 13 + 8 + 2 + 3);
    for (size_t k = 0; k < before.size(); ++k) {
        EXPECT_TRUE(ObjectArray[k] == before[k]) << k;
    }
    EXPECT_EQ(r().areamarkerindex, 23);
    EXPECT_EQ(ObjectArray[23].objtype, ObjCircle);
    EXPECT_EQ(ObjectArray[23].x3, 4 * Inch + Inch / 2);
    EXPECT_EQ(ObjectArray[23].y3, 6 * Inch + Inch / 2);
}

// Polygons at an edge of the machine range: the first is measured and its point placed; the
// second, whose combined marker (a circle and cross of 1500 units about the combined centroid)
// would reach past the edge, is refused with a beep and changes nothing.
TEST_F(AreaClicks, AMarkerThatWouldLeaveTheMachineRangeIsRefused) {
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* edge;
        // Two strips 2000 units across against the edge, 1 inch long, apart from each other:
        // their combined centroid lies 1000 units inside the edge.
        std::vector<TPoint> first, second;
        TPoint point; // the first strip's centroid
    };
    auto strip = [](int32_t x0, int32_t y0, int32_t w, int32_t h) {
        return std::vector<TPoint>{{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    };
    const Case cases[] = {
        {"right", strip(Max - 2000, 0, 2000, Inch), strip(Max - 2000, 2 * Inch, 2000, Inch),
         {Max - 1000, Inch / 2}},
        {"left", strip(Min, 0, 2000, Inch), strip(Min, 2 * Inch, 2000, Inch),
         {Min + 1000, Inch / 2}},
        {"bottom", strip(0, Max - 2000, Inch, 2000), strip(2 * Inch, Max - 2000, Inch, 2000),
         {Inch / 2, Max - 1000}},
        {"top", strip(0, Min, Inch, 2000), strip(2 * Inch, Min, Inch, 2000),
         {Inch / 2, Min + 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        clearDrawing();
        f().CalculateAreaOnClickEvent(nullptr);
        const int32_t a = polygon(c.first);
        const int32_t b = polygon(c.second);
        for (int32_t k = 0; k < 4; ++k) {
            pick(a + k);
        }
        ASSERT_EQ(f().objnum, 9) << "the first strip measured";
        EXPECT_EQ(ObjectArray[8].x1, c.point.x);
        EXPECT_EQ(ObjectArray[8].y1, c.point.y);
        const double first = r().areatotal;
        EXPECT_GT(first, 0.0);
        seam().beeps = 0;
        for (int32_t k = 0; k < 4; ++k) {
            pick(b + k);
        }
        EXPECT_EQ(f().objnum, 9) << "no point and no marker";
        EXPECT_EQ(r().areatotal, first);
        EXPECT_EQ(r().areamarkerindex, -1);
        EXPECT_EQ(seam().beeps, 5) << "one per click and one for the refusal";
        EXPECT_EQ(r().areastep, 0);
    }
}

// A bow tie whose two loops nearly cancel: its signed area is small and its centroid lies some
// 330,000,000,000 units to the left, past the machine range. No point is placed at the range's
// edge in its stead: the polygon is refused as the marker past the range is.
TEST_F(AreaClicks, ACentroidPastTheMachineRangeIsRefused) {
    constexpr int32_t S = 1000000;
    polygon({{0, 0}, {S, S}, {S, 0}, {0, S + 1}});
    f().Edit12->Text = "";
    seam().beeps = 0;
    for (int32_t k = 0; k < 4; ++k) {
        pick(k);
    }
    EXPECT_EQ(f().objnum, 4) << "no point";
    EXPECT_EQ(text(f().Edit12), "");
    EXPECT_EQ(r().areatotal, 0.0);
    EXPECT_EQ(r().areamomentx, 0.0);
    EXPECT_EQ(seam().beeps, 5) << "one per click and one for the refusal";
    EXPECT_EQ(r().areastep, 0);
}

TEST_F(AreaClicks, UnderKeepOutThePointAndMarkerStayOutOfRouting) {
    f().keepout = true;
    const int32_t a = polygon(square(2 * Inch, 2 * Inch));
    const int32_t b = polygon(square(4 * Inch, 2 * Inch));
    clickSides(a, 4);
    clickSides(b, 4);
    ASSERT_EQ(f().objnum, 13);
    for (int k = 8; k < 13; ++k) {
        EXPECT_DOUBLE_EQ(ObjectArray[k].depth, KeepOutDepth) << k;
    }
}

// Random star-shaped polygons, their sides stored either way round and picked along the chain
// in either direction from any side, near the origin or far out: the area and the centroid shown
// against sums of another form (the area from the trapezoids under the sides, the centroid from
// the integrals of x² dy and y² dx), two polygons a run so that the combined results are read too.
TEST_F(AreaClicks, RandomPolygonsPickedEitherWayMatchAnIndependentMeasure) {
    std::mt19937 rng(7321);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto shownValue = [](TEdit* e) {
        const std::string t = e->Text();
        return std::stod(t.substr(t.find("= ") + 2));
    };
    const double cmPerUnit = 2.54 / Inch;
    for (int round = 0; round < 24; ++round) {
        clearDrawing();
        f().CalculateAreaOnClickEvent(nullptr);
        const bool far = round % 3 == 2;
        double sumArea = 0, sumMx = 0, sumMy = 0;
        for (int shape = 0; shape < 2; ++shape) {
            const std::string what =
                "round " + std::to_string(round) + " polygon " + std::to_string(shape);
            const int n = 3 + int(unit(rng) * 22);
            const double radius = far ? 2e6 * (1 + unit(rng)) : 2000 + 200000 * unit(rng);
            const double cx0 = (far ? 1.5e9 : 4e5) * (2 * unit(rng) - 1);
            const double cy0 = (far ? 1.5e9 : 4e5) * (2 * unit(rng) - 1);
            std::vector<double> angles;
            for (int k = 0; k < n; ++k) {
                angles.push_back(2 * M_PI * (k + 0.1 + 0.8 * unit(rng)) / n);
            }
            std::vector<TPoint> corners;
            for (double a : angles) {
                const double rad = radius * (0.3 + 0.7 * unit(rng));
                corners.push_back({int32_t(std::lround(cx0 + rad * std::cos(a))),
                                   int32_t(std::lround(cy0 + rad * std::sin(a)))});
            }
            // Sides stored either way round.
            const int32_t first = f().objnum;
            for (int k = 0; k < n; ++k) {
                TPoint a = corners[size_t(k)], b = corners[size_t((k + 1) % n)];
                if (unit(rng) < 0.5) {
                    std::swap(a, b);
                }
                add(line(a.x, a.y, b.x, b.y));
            }
            // Independent measure in cm, about the polygon's own centre to keep the digits.
            double area = 0, ix2dy = 0, iy2dx = 0;
            for (int k = 0; k < n; ++k) {
                const double x0 = (corners[size_t(k)].x - cx0) * cmPerUnit;
                const double y0 = (corners[size_t(k)].y - cy0) * cmPerUnit;
                const double x1 = (corners[size_t((k + 1) % n)].x - cx0) * cmPerUnit;
                const double y1 = (corners[size_t((k + 1) % n)].y - cy0) * cmPerUnit;
                area += (x1 - x0) * (y0 + y1) / 2; // trapezoid under the side
                ix2dy += (y1 - y0) * (x0 * x0 + x0 * x1 + x1 * x1) / 3;
                iy2dx += (x1 - x0) * (y0 * y0 + y0 * y1 + y1 * y1) / 3;
            }
            // Green: A = -∮ y dx, A cx = ½ ∮ x² dy, A cy = -½ ∮ y² dx.
            const double a = -area;
            const double cx = ix2dy / (2 * a) + cx0 * cmPerUnit;
            const double cy = -iy2dx / (2 * a) + cy0 * cmPerUnit;
            const double absArea = std::fabs(a);

            // Picked along the chain from any side, forward or backward.
            const int start = int(unit(rng) * n);
            const int step = unit(rng) < 0.5 ? 1 : n - 1;
            const int32_t before = f().objnum;
            for (int k = 0; k < n; ++k) {
                pick(first + (start + k * step) % n);
            }
            ASSERT_EQ(f().objnum, before + (shape == 0 ? 1 : 4)) << what;
            // Seven significant digits and five decimals shown.
            const auto tol = [](double v) { return 1e-6 * std::fabs(v) + 6e-6; };
            EXPECT_NEAR(shownValue(f().Edit12), absArea, tol(absArea)) << what;
            EXPECT_NEAR(shownValue(f().Edit13), cx, tol(cx)) << what;
            EXPECT_NEAR(shownValue(f().Edit14), cy, tol(cy)) << what;
            const ObjectRecord& point = ObjectArray[before];
            EXPECT_NEAR(point.x1, cx / cmPerUnit, 1.0) << what;
            EXPECT_NEAR(point.y1, cy / cmPerUnit, 1.0) << what;
            sumArea += absArea;
            sumMx += cx * absArea;
            sumMy += cy * absArea;
            if (shape == 1) {
                EXPECT_NEAR(shownValue(f().Edit15), sumArea, tol(sumArea)) << what;
                const double gx = sumMx / sumArea, gy = sumMy / sumArea;
                EXPECT_NEAR(shownValue(f().Edit16), gx, tol(gx)) << what;
                EXPECT_NEAR(shownValue(f().Edit17), gy, tol(gy)) << what;
                EXPECT_NEAR(ObjectArray[before + 1].x3, gx / cmPerUnit, 1.0) << what;
                EXPECT_NEAR(ObjectArray[before + 1].y3, gy / cmPerUnit, 1.0) << what;
            }
        }
    }
}

} // namespace
