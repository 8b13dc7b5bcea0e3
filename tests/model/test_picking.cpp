// Distance and picking queries: line ends and feet, circle and arc distances, parabola distances
// in their own frame, the nearest-object searches (drill points preferred, Shift for the second
// nearest, which objects each search considers), the grid node under the cursor and the arc range.
#include "model/compute.h"

#include "app/Mivelta1.h"
#include "dialogs/Circle_parameters.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/support/startpictures.h"
#include "tests/support/vcltest.h"
#include "vcl/forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Radians per degree. Records keep angles in 3600ths of a degree, so a stored value is divided by
// 3600 before it meets this factor: -324000 / 3600 is -90 degrees, about -1.5708 radians.
constexpr double Deg = 3.14159265359 / 180.0;

// Starts from the clear template, so the fields a line does not use keep their clear values. Ends
// that coincide are accepted, and two of the line cases rely on that.
ObjectRecord line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    r.objtype = ObjLine;
    return r;
}

// Arc about (cx, cy) from a1 to a2 degrees.
ObjectRecord arc(int32_t cx, int32_t cy, int32_t radius, double a1, double a2) {
    ObjectRecord r = EmptyObjectRecord;
    r.x3 = cx, r.y3 = cy, r.radius = radius;
    // Angles are stored as whole 3600ths of a degree, rounded so that a product a hair under a
    // whole number does not lose one. They are not brought into one turn: 300 to 400 degrees is
    // stored as 1080000 and 1440000, and a full circle from -90 ends at 270. The cases for arcs
    // across zero and 360 degrees depend on this.
    r.angle1 = int32_t(std::lround(a1 * 3600)), r.angle2 = int32_t(std::lround(a2 * 3600));
    r.objtype = ObjCircle;
    return r;
}

// A drill point uses x1, y1 alone; x2 to y3 stay 0.
ObjectRecord point(int32_t x, int32_t y) {
    ObjectRecord r = EmptyObjectRecord;
    r.x1 = x, r.y1 = y;
    r.objtype = ObjPoint;
    return r;
}

// Parabola through its ends (x1, y1), (x2, y2) and middle point (x3, y3).
ObjectRecord parabola(int32_t x1, int32_t y1, int32_t x3, int32_t y3, int32_t x2, int32_t y2) {
    ObjectRecord r = EmptyObjectRecord;
    // The parameters run along the curve, first end, middle, last end, while the record holds the
    // middle point in x3, y3. So parabola(0, 0, 100, 100, 200, 0) gives x2 = 200, y2 = 0 and x3 =
    // y3 = 100. The coefficient fields stay at 0, which leaves the three points as the description
    // of the curve.
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2, r.x3 = x3, r.y3 = y3;
    r.objtype = ObjSpline;
    return r;
}

// Exact comparison with no tolerance. Where a sampled result may land a unit off, the tests
// compare the coordinates with EXPECT_NEAR instead.
bool samePoint(TPoint a, TPoint b) {
    return a.x == b.x && a.y == b.y;
}

// Text for failure messages, so that a failed samePoint check shows the point that was found and
// not just false.
std::string show(TPoint p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

class PickingTest : public testing::Test {
protected:
    // The queries read their settings from Form_Mivelta and leave results there and in
    // Form_CircleParameters, so both forms must exist before any call to compute. An empty drawing
    // and zoom 1 are the common start; a test that needs something else sets it after this.
    void SetUp() override {
        testpictures::writeStartPictures(".");
        Application->CreateForm(&Form_Mivelta);
        Application->CreateForm(&Form_CircleParameters);
        ASSERT_NE(Form_Mivelta, nullptr);
        ASSERT_NE(Form_CircleParameters, nullptr);
        form().objnum = 0;
        form().zoom = 1.0;
        // unitconv is a global that some tests change. It is saved after both forms are created,
        // so whatever it holds at that point is what TearDown puts back.
        savedConverter = unitconv;
    }
    // GoogleTest runs this after a failed test body too, so a changed unitconv does not leak into
    // the next test. The forms go in the reverse order of their creation. The pointers are cleared
    // because they outlive the fixture: left dangling, they could satisfy the null checks in the
    // next SetUp without a new form.
    void TearDown() override {
        unitconv = savedConverter;
        delete Form_CircleParameters;
        Form_CircleParameters = nullptr;
        delete Form_Mivelta;
        Form_Mivelta = nullptr;
    }

    static TForm_Mivelta& form() { return *Form_Mivelta; }

    // The drawing, with no marks.
    void setDrawing(const std::vector<ObjectRecord>& objects) {
        // The object arrays are global and outlast a test, so the marks of the slots used are
        // reset together with the records; -1 is the clear state of a rout index. A test must
        // therefore set its own marks after this call, or they are wiped. Slots past the last
        // object keep their old contents, and objnum, set last, is what bounds the drawing. The
        // list must fit the arrays, as nothing here checks its length.
        for (size_t i = 0; i < objects.size(); ++i) {
            ObjectArray[i] = objects[i];
            RoutedFlagArray[i] = false;
            RoutIndexArray[i] = -1;
            WindowSelectionArray[i] = false;
        }
        form().objnum = int32_t(objects.size());
    }

    convcl savedConverter;
};

// ---- lines

struct LineCase {
    const char* name;
    ObjectRecord object;
    // The query point, in machine units since the test passes true as the last argument.
    int32_t x, y;
    double distance;
    // Nearest point of the segment itself, hence one of the ends when the query lies past them.
    // The distance is measured to this point.
    TPoint nearest;
    // Foot of the perpendicular on the line carried on beyond its ends. For (-200, -100) against
    // the line from (0, 0) to (1000, 1000) it is (-150, -150), while the nearest point is the end
    // (0, 0), giving sqrt(200² + 100²) = sqrt(50000).
    TPoint foot;
};

TEST_F(PickingTest, LineDistanceGivesTheNearestPointOfTheSegmentAndTheFoot) {
    // The drawing direction is varied because the clamping to an end must not depend on which end
    // has the smaller coordinate. Coinciding ends have no direction; their expected feet are those
    // of a vertical line through the point: a query at (310, 500) has its foot at (300, 500), and
    // one level with the point has the point itself.
    const LineCase cases[] = {
        {"horizontal, before its start",
         line(0, 0, 1000, 0),
         -100,
         50,
         std::sqrt(12500.0),
         {0, 0},
         {-100, 0}},
        {"horizontal, beside it", line(0, 0, 1000, 0), 500, -30, 30.0, {500, 0}, {500, 0}},
        {"horizontal drawn leftward, past its start",
         line(1000, 0, 0, 0),
         1100,
         20,
         std::sqrt(10400.0),
         {1000, 0},
         {1100, 0}},
        {"horizontal drawn leftward, past its end",
         line(1000, 0, 0, 0),
         -5,
         0,
         5.0,
         {0, 0},
         {-5, 0}},
        {"vertical, past its end",
         line(0, 0, 0, 1000),
         30,
         1200,
         std::sqrt(40900.0),
         {0, 1000},
         {0, 1200}},
        {"vertical, beside it", line(0, 0, 0, 1000), -40, 400, 40.0, {0, 400}, {0, 400}},
        {"vertical drawn downward, before its start",
         line(0, 1000, 0, 0),
         3,
         1004,
         5.0,
         {0, 1000},
         {0, 1004}},
        {"oblique, beside it",
         line(0, 0, 1000, 1000),
         1000,
         0,
         std::sqrt(500000.0),
         {500, 500},
         {500, 500}},
        {"oblique, before its start",
         line(0, 0, 1000, 1000),
         -200,
         -100,
         std::sqrt(50000.0),
         {0, 0},
         {-150, -150}},
        {"oblique drawn leftward, past its start",
         line(1000, 0, 0, 1000),
         1200,
         100,
         std::sqrt(50000.0),
         {1000, 0},
         {1050, -50}},
        {"oblique drawn leftward, past its end",
         line(1000, 0, 0, 1000),
         -100,
         1200,
         std::sqrt(50000.0),
         {0, 1000},
         {-150, 1150}},
        {"ends that coincide measure as their point, beside it",
         line(300, 300, 300, 300),
         310,
         500,
         std::hypot(10.0, 200.0),
         {300, 300},
         {300, 500}},
        {"ends that coincide measure as their point, level with it",
         line(300, 300, 300, 300),
         -100,
         300,
         400.0,
         {300, 300},
         {300, 300}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects (-7, -7), so a call that leaves either field unwritten fails here and
        // does not pass on the result of the case before.
        form().linenearest = TPoint{-7, -7};
        form().linefoot = TPoint{-7, -7};
        EXPECT_NEAR(compute.MinimumDistanceToLine(c.object, c.x, c.y, true), c.distance, 1e-6);
        EXPECT_TRUE(samePoint(form().linenearest, c.nearest)) << show(form().linenearest);
        EXPECT_TRUE(samePoint(form().linefoot, c.foot)) << show(form().linefoot);
    }
}

// The last argument means something different from that of MinimumDistanceToLine: here true limits
// the measure to the segment and false takes the endless line. For x = 0 from y = 0 to 1000 and
// the query (30, 1200), the segment gives sqrt(30² + 200²) and the whole line gives 30.
TEST_F(PickingTest, PerpendicularLineWithoutSegmentMeasuresTheWholeLine) {
    const struct {
        ObjectRecord object;
        int32_t x, y;
        double segment, wholeLine;
        TPoint nearestOnLine;
    } cases[] = {
        {line(0, 0, 0, 1000), 30, 1200, std::sqrt(40900.0), 30.0, {0, 1200}},
        {line(0, 0, 1000, 0), -100, 50, std::sqrt(12500.0), 50.0, {-100, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(compute.DistanceToPerpendicularLine(c.object, c.x, c.y, true), c.segment, 1e-6);
        EXPECT_NEAR(compute.DistanceToPerpendicularLine(c.object, c.x, c.y, false), c.wholeLine,
                    1e-9);
        // Both calls write the same two fields, so the whole-line call has to come last for these
        // checks. With no ends to clamp to, nearest point and foot coincide.
        EXPECT_TRUE(samePoint(form().linenearest, c.nearestOnLine)) << show(form().linenearest);
        EXPECT_TRUE(samePoint(form().linefoot, c.nearestOnLine)) << show(form().linefoot);
    }
}

TEST_F(PickingTest, QueryInUnzoomedPixelsIsConvertedToMachineUnits) {
    // Factor from pixels to machine units, applied when the last argument of a query is false.
    // TearDown restores the old value.
    unitconv.pixtomach = 2.0;
    // Pixel (50, 7) is machine (100, 14).
    EXPECT_NEAR(compute.MinimumDistanceToLine(line(0, 0, 0, 1000), 50, 7, false), 100.0, 1e-9);
    EXPECT_TRUE(samePoint(form().linenearest, TPoint{0, 14}));
    EXPECT_NEAR(compute.MinimumDistanceToPoint(point(100, 0), 50, 7, false), 14.0, 1e-9);
    // With true the same numbers are taken as machine units and the factor plays no part: the
    // point is 100 - 50 = 50 across and 7 down. The call above had (100, 14) and so measured 14.
    EXPECT_NEAR(compute.MinimumDistanceToPoint(point(100, 0), 50, 7, true), std::hypot(50, 7),
                1e-9);
}

// ---- circles and arcs

struct CircleCase {
    const char* name;
    ObjectRecord object;
    int32_t x, y;
    // The picking distance, which is not always the distance to the nearest point below: close to
    // the centre it is the distance to the centre.
    double distance;
    // Points in whole units. The start and end are those of the arc itself and are filled in
    // whichever part of it was nearest.
    TPoint nearest, start, end;
};

TEST_F(PickingTest, CircleDistanceGivesTheNearestPointAndTheEnds) {
    const ObjectRecord quarter = arc(0, 0, 1000, 0, 90);
    // From (10, 10) the quarter arc is about 985.9 away but its centre 14.1, so the centre gives
    // the distance while the nearest point stays on the arc at (707, 707). From (1200, 1600), 2000
    // from the centre, the rim is nearer at 1000. For the arc from -60 to 20 the expected distance
    // is worked out from the unrounded end (500, -866.03), since distances are held to 1e-6 while
    // points are compared after rounding.
    const CircleCase cases[] = {
        {"direction outside the arc: the nearer end",
         quarter,
         2000,
         -100,
         std::hypot(1000, 100),
         {1000, 0},
         {1000, 0},
         {0, 1000}},
        {"near the centre: the centre picks, the nearest point stays on the arc",
         quarter,
         10,
         10,
         std::hypot(10, 10),
         {707, 707},
         {1000, 0},
         {0, 1000}},
        {"straight along -y is -90 degrees, inside an arc from 200 to 300",
         arc(0, 0, 1000, 200, 300),
         0,
         -2000,
         1000.0,
         {0, -1000},
         {-940, -342},
         {500, -866}},
        {"straight along -y lies outside an arc from -60 to 20: the nearer end",
         arc(0, 0, 1000, -60, 20),
         0,
         -2000,
         std::hypot(500.0, 2000.0 - 1000.0 * std::sin(60 * Deg)),
         {500, -866},
         {500, -866},
         {940, 342}},
        {"at the centre", quarter, 0, 0, 0.0, {1000, 0}, {1000, 0}, {0, 1000}},
        {"inside the arc", quarter, 1200, 1600, 1000.0, {600, 800}, {1000, 0}, {0, 1000}},
        {"full circle, straight along -y",
         arc(100, 100, 500, 0, 360),
         100,
         -500,
         100.0,
         {100, -400},
         {600, 100},
         {600, 100}},
        {"both ends equally far: the end point (the centre is nearer still)",
         arc(0, 0, 1000, -90, 90),
         -500,
         0,
         500.0,
         {0, 1000},
         {0, -1000},
         {0, 1000}},
        {"arc across zero degrees",
         arc(0, 0, 1000, -45, 45),
         3000,
         0,
         2000.0,
         {1000, 0},
         {707, -707},
         {707, 707}},
        {"full circle from -90 degrees: the rim, not its start",
         arc(0, 0, 1000, -90, 270),
         2000,
         0,
         1000.0,
         {1000, 0},
         {0, -1000},
         {0, -1000}},
        {"full circle from -180 degrees: the rim, not its start",
         arc(0, 0, 1000, -180, 180),
         0,
         1500,
         500.0,
         {0, 1000},
         {-1000, 0},
         {-1000, 0}},
    };
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(c.name);
        compute.MinimumDistanceToCircle(c.object, c.x, c.y, true);
        // The call leaves its result in this record on the form and does not return it. This is a
        // reference to the live record, so its values have to be read before the next circle is
        // measured.
        const CircleDistanceResult& r = Form_CircleParameters->circleresult;
        EXPECT_NEAR(r.distance, c.distance, 1e-6);
        EXPECT_TRUE(samePoint(TPoint{r.nearestx, r.nearesty}, c.nearest))
            << show(TPoint{r.nearestx, r.nearesty});
        EXPECT_TRUE(samePoint(TPoint{r.startx, r.starty}, c.start));
        EXPECT_TRUE(samePoint(TPoint{r.endx, r.endy}, c.end));
    }
}

// ---- parabolas

TEST_F(PickingTest, ParabolaDistanceFindsTheNearestPointAndTheVertex) {
    const ObjectRecord cap = parabola(0, 0, 100, 100, 200, 0); // y = -0.01x² + 2x
    const struct {
        const char* name;
        ObjectRecord object;
        int32_t x, y;
        int32_t distance;
        TPoint nearest, vertex;
    } cases[] = {
        {"above the vertex", cap, 100, 200, 100, {100, 100}, {100, 100}},
        {"left of the first end", cap, -50, 10, 50, {0, 0}, {100, 100}},
        {"right of the last end", cap, 300, 0, 100, {200, 0}, {100, 100}},
        {"on the curve", cap, 50, 75, 0, {50, 75}, {100, 100}},
        {"a zero determinant measures as y = 0",
         parabola(0, 0, 0, 50, 200, 0),
         100,
         30,
         30,
         {100, 0},
         {1000000000, 1000000000}},
        {"points on a sloping line have no vertex",
         parabola(0, 0, 100, 100, 200, 200),
         0,
         100,
         70,
         {50, 50},
         {1000000000, 1000000000}},
        {"a steep flank, not the far end",
         parabola(165236, 376590, 175577, 300000, 184798, 360898),
         182832,
         341212,
         329,
         {183160, 341182},
         {175577, 300000}},
        {"inside, the two best samples on both sides of the foot",
         cap,
         120,
         10,
         64,
         {173, 46},
         {100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compute.MinimumDistanceToSpline(c.object, c.x, c.y, true), c.distance);
        // The nearest point may be a unit off because the search works on samples, whereas the
        // vertex below has to match exactly.
        EXPECT_NEAR(form().splinenearest.x, c.nearest.x, 1) << show(form().splinenearest);
        EXPECT_NEAR(form().splinenearest.y, c.nearest.y, 1) << show(form().splinenearest);
        EXPECT_TRUE(samePoint(form().splinevertex, c.vertex)) << show(form().splinevertex);
    }
}

// A turned parabola keeps its points in a frame at its vertex, far away for a nearly straight
// curve: measured at its own points, it is met there.
TEST_F(PickingTest, ParabolaFarFromItsFrameOriginIsMetAtItsPoints) {
    // The middle points lie just 10 and 3 units above the chord between the ends, at coordinates
    // up to about 1.67 thousand million. Squares of such numbers exceed 2^53, about 9.0e15, and no
    // longer fit a double exactly, so a curve evaluated from the frame origin could miss its own
    // points by far more than the one unit allowed here.
    const ObjectRecord cases[] = {
        parabola(-125049999, -62550009, -124999999, -62499999, -124949999, -62450009),
        parabola(-1666766666, -833433336, -1666666666, -833333333, -1666566666, -833233336),
    };
    for (const ObjectRecord& r : cases) {
        for (const TPoint& q : {TPoint{r.x1, r.y1}, TPoint{r.x3, r.y3}, TPoint{r.x2, r.y2}}) {
            SCOPED_TRACE(show(q));
            EXPECT_LE(compute.MinimumDistanceToSpline(r, q.x, q.y, true), 1);
            EXPECT_NEAR(form().splinenearest.x, q.x, 1) << show(form().splinenearest);
            EXPECT_NEAR(form().splinenearest.y, q.y, 1) << show(form().splinenearest);
        }
    }
}

// A parabola through three points of its own frame, turned by theta radians and moved to
// (tx, ty): evaluated in the Lagrange form and turned here on its own, apart from the program.
struct TurnedParabola {
    // Requires x1 < x2, because nearest() samples from x1 to x2 and clamps to them, and three
    // different abscissas, because own() divides by their differences. With theta, tx and ty left
    // at 0 the two frames are the same.
    double x1, y1, x3, y3, x2, y2;
    double theta = 0.0, tx = 0.0, ty = 0.0;

    // Each term equals its own y at its own point and vanishes at the other two, so the curve
    // passes through all three. For (0, 0), (100, 100), (200, 0) just w3 = 100 / (100 * -100) =
    // -0.01 remains, and at x = 50 the sum is -0.01 * 50 * -150 = 75.
    double own(double x) const {
        const double w1 = y1 / ((x1 - x3) * (x1 - x2));
        const double w3 = y3 / ((x3 - x1) * (x3 - x2));
        const double w2 = y2 / ((x2 - x1) * (x2 - x3));
        return w1 * (x - x3) * (x - x2) + w3 * (x - x1) * (x - x2) + w2 * (x - x1) * (x - x3);
    }
    // Turns about the origin of the own frame first and moves afterwards; toOwn must undo the two
    // in the opposite order.
    void drawn(double x, double y, double& X, double& Y) const {
        X = tx + x * std::cos(theta) - y * std::sin(theta);
        Y = ty + x * std::sin(theta) + y * std::cos(theta);
    }
    // Inverse of drawn: takes off the move, then turns by -theta. Turning and moving keep lengths,
    // so a distance found in the own frame also holds in the drawing.
    void toOwn(double X, double Y, double& x, double& y) const {
        x = (X - tx) * std::cos(theta) + (Y - ty) * std::sin(theta);
        y = -(X - tx) * std::sin(theta) + (Y - ty) * std::cos(theta);
    }

    // The abscissa of the point of the span nearest to the own-frame point (x, y): dense
    // samples, every least one of them narrowed by ever finer samples about it, the least of
    // those taken. Sharp when no other least point more than 2 units away is within 0.01 of it.
    void nearest(double x, double y, double& bestx, double& best, bool& sharp) const {
        auto distance = [&](double u) { return std::hypot(u - x, own(u) - y); };
        // The test's spans are at most 25000 units, so neighbouring samples are at most 6.25 apart
        // in x before any narrowing.
        const int n = 4000;
        auto at = [&](int i) { return x1 + (x2 - x1) * i / n; };
        std::vector<double> d(n + 1);
        for (int i = 0; i <= n; ++i) {
            d[i] = distance(at(i));
        }
        std::vector<std::pair<double, double>> least; // (distance, abscissa)
        for (int i = 0; i <= n; ++i) {
            // Drops a sample that has a strictly lower neighbour. An end has a single neighbour to
            // beat, so a minimum at the end of the span counts. Equal neighbours are both kept.
            // The lowest sample is never dropped, which means the list is not empty when
            // min_element is dereferenced below.
            if ((i > 0 && d[i - 1] < d[i]) || (i < n && d[i + 1] < d[i])) {
                continue;
            }
            double lo = at(std::max(i - 1, 0)), hi = at(std::min(i + 1, n));
            // The search starts from the coarse sample, so narrowing can improve the result but
            // not worsen it.
            double u = at(i), e = d[i];
            for (int level = 0; level < 8; ++level) {
                const int m = 100;
                for (int j = 0; j <= m; ++j) {
                    const double v = lo + (hi - lo) * j / m;
                    if (distance(v) < e) {
                        e = distance(v);
                        u = v;
                    }
                }
                const double step = (hi - lo) / m;
                // The next interval reaches one fine step to both sides of the best point, a
                // fiftieth of the previous width. Eight rounds take 12.5 units far below the
                // precision needed. The clamp keeps the samples inside the span.
                lo = std::max(x1, u - step);
                hi = std::min(x2, u + step);
            }
            least.emplace_back(e, u);
        }
        // The distance comes first in the pair, so the default ordering finds the smallest
        // distance.
        const auto first = std::min_element(least.begin(), least.end());
        best = first->first;
        bestx = first->second;
        sharp = true;
        for (const auto& [e, u] : least) {
            // From a point on the axis inside a parabola both flanks can be equally near, and
            // either is a correct answer. Such a second minimum, almost as near but more than 2
            // units away on the curve, makes the position ambiguous. The best point also passes
            // through this loop, but it is 0 away from itself.
            if (e < best + 0.01 && std::hypot(u - bestx, own(u) - own(bestx)) > 2.0) {
                sharp = false;
            }
        }
    }
};

// Over random steep and flat parabolas, plain and turned, and points from on the curve to far
// off it, the distance is the curve's least within its span and the point given is the nearest.
TEST_F(PickingTest, ParabolaDistanceIsTheLeastOverTheSpanForSteepAndFlatCurves) {
    // The fixed seed makes a failure repeatable with the same standard library; how the
    // distributions turn the engine's numbers into doubles is left to the library.
    std::mt19937 rng(1103);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    std::vector<std::string> wrong;
    int measured = 0;
    for (int trial = 0; trial < 600; ++trial) {
        // Four kinds take turns, 150 trials each: remainder 0 is steep, 1 flat, 2 steep and
        // turned, 3 flat and turned.
        const bool steep = trial % 2 == 0;
        const bool turned = trial % 4 >= 2;
        const double a = (rng() % 2 ? 1.0 : -1.0) *
                         std::pow(10.0, steep ? uniform(-4.0, -2.0) : uniform(-7.0, -5.0));
        const double vx = std::round(uniform(-300000, 300000));
        const double vy = std::round(uniform(-300000, 300000));
        // The first end lies from 20000 left to 15000 right of the vertex and the span is 2000 to
        // 25000 long, so the vertex may fall inside the span or outside it, leaving one flank.
        const int32_t x1 = int32_t(vx + std::round(uniform(-20000, 15000)));
        const int32_t x2 = x1 + int32_t(std::round(uniform(2000, 25000)));
        // Between a tenth and nine tenths of the span, which keeps the middle point about 200
        // units or more from both ends and its abscissa different from theirs.
        const int32_t x3 = x1 + int32_t(std::round(uniform(0.1, 0.9) * (x2 - x1)));
        // The points furthest from the vertex are 40000 away, so the steepest curve rises 0.01 *
        // 40000² = 16 million, well within 32 bits.
        auto y = [&](int32_t x) { return int32_t(std::lround(a * (x - vx) * (x - vx) + vy)); };
        ObjectRecord r = parabola(x1, y(x1), x3, y(x3), x2, y(x2));
        // Built from the same rounded points as the record, not from a, vx and vy. Rounding bends
        // the curve slightly, and both sides must measure the same one.
        TurnedParabola t{double(x1),    double(y(x1)), double(x3),
                         double(y(x3)), double(x2),    double(y(x2))};
        // A turned parabola keeps its three points in its own frame and reuses the arc fields for
        // the placing: radius holds the turn in 3600ths of a degree, here from just over -180 up
        // to 180, and angle1, angle2 hold the place of the frame's origin in the drawing.
        if (turned) {
            r.objtype = ObjRotatedSpline;
            r.radius = int32_t(std::lround(uniform(-647999, 648000)));
            r.angle1 = int32_t(std::lround(uniform(-200000, 200000)));
            r.angle2 = int32_t(std::lround(uniform(-200000, 200000)));
            t.theta = r.radius / 3600.0 * Deg;
            t.tx = r.angle1;
            t.ty = r.angle2;
        }
        for (int q = 0; q < 3; ++q) {
            const double fx = uniform(x1, x2);
            double cx = 0.0, cy = 0.0;
            t.drawn(fx, t.own(fx), cx, cy);
            // The exponent is drawn evenly, so offsets from 1 to about 20000 units are covered
            // with as many near the curve as far from it.
            const double off = std::pow(10.0, uniform(0.0, 4.3));
            const double dir = uniform(0.0, 2.0 * 3.14159265359);
            const int32_t X = int32_t(std::lround(cx + off * std::cos(dir)));
            const int32_t Y = int32_t(std::lround(cy + off * std::sin(dir)));
            double ownx = 0.0, owny = 0.0;
            // Uses the rounded X and Y, the very point the program is given, so rounding the query
            // adds no error to the comparison.
            t.toOwn(X, Y, ownx, owny);
            if (ownx < x1 + 1.0 || ownx > x2 - 1.0) {
                continue; // past the span its end is taken whichever is nearer
            }
            double bestx = 0.0, best = 0.0;
            bool sharp = false;
            t.nearest(ownx, owny, bestx, best, sharp);
            double bx = 0.0, by = 0.0;
            t.drawn(bestx, t.own(bestx), bx, by);
            const int32_t d = compute.MinimumDistanceToSpline(r, X, Y, true);
            const TPoint got = form().splinenearest;
            ++measured;
            // Three conditions. The whole-number distance may be up to 1 off. The point returned
            // must itself be about that near to the query, which catches a right distance paired
            // with a wrong point. Its position is checked, within 3 units, just where the nearest
            // point is unambiguous.
            const bool ok = std::fabs(d - best) <= 1.0 &&
                            std::hypot(got.x - X, got.y - Y) <= best + 1.0 &&
                            (!sharp || std::hypot(got.x - bx, got.y - by) <= 3.0);
            if (!ok) {
                wrong.push_back("parabola " + std::to_string(trial) + " (" + std::to_string(X) +
                                ", " + std::to_string(Y) + "): " + std::to_string(d) + " at " +
                                show(got) + ", nearest " + std::to_string(best) + " at (" +
                                std::to_string(bx) + ", " + std::to_string(by) + ")");
            }
        }
    }
    // Of 1800 queries those beyond the span are skipped, and this makes sure enough remain for the
    // test to mean something.
    EXPECT_GT(measured, 1000);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << measured
                               << " off, first: " << (wrong.empty() ? "" : wrong.front());
}

TEST_F(PickingTest, RotatedParabolaIsMeasuredInItsOwnFrame) {
    // x = -0.01(y - 100)² + 100 in the drawing: turned by -90 degrees about its vertex (100, 100).
    ObjectRecord sideways = parabola(-100, -100, 0, 0, 100, -100);
    sideways.objtype = ObjRotatedSpline;
    // -90 degrees, with the own vertex (0, 0) placed at (100, 100). An own point (x, y) is then
    // drawn at (100 + y, 100 - x): the first end (-100, -100) at (0, 200) and the last end (100,
    // -100) at (0, 0).
    sideways.radius = -324000;
    sideways.angle1 = 100;
    sideways.angle2 = 100;
    const struct {
        int32_t x, y;
        int32_t distance;
        TPoint nearest;
    } cases[] = {
        {160, 100, 60, {100, 100}}, // beyond the vertex, on the axis
        {0, -50, 50, {0, 0}},       // past the end at the drawing's (0, 0)
        {0, 250, 50, {0, 200}},     // past the other end
    };
    for (const auto& c : cases) {
        const int32_t d = compute.MinimumDistanceToSpline(sideways, c.x, c.y, true);
        EXPECT_NEAR(d, c.distance, 1);
        // The nearest point and the vertex are returned in the drawing's coordinates, not in those
        // of the own frame.
        EXPECT_TRUE(samePoint(form().splinenearest, c.nearest)) << show(form().splinenearest);
        EXPECT_TRUE(samePoint(form().splinevertex, TPoint{100, 100})) << show(form().splinevertex);
    }
}

// ---- nearest-object searches

TEST_F(PickingTest, EmptyDrawingFindsNothingAndKeepsTheLastPick) {
    // Values left over from an earlier search, planted to show which fields an empty search resets
    // and which it leaves.
    form().nearestobj = 7;
    form().nearestobj2 = 7;
    form().closestlinepoint = TPoint{1, 2};
    form().closestsplinepoint = TPoint{3, 4};
    form().closestsplinevertex = TPoint{5, 6};
    EXPECT_EQ(compute.MinimumDistanceConsideringAllObjects(0, 0, true), 1000000.0);
    // The picked object is not reset, so nearestobj does not tell that nothing was found; the
    // returned distance of 1000000 does.
    EXPECT_EQ(form().nearestobj, 7);
    EXPECT_EQ(form().nearestobj2, 7);
    const TPoint none{1000000, 1000000};
    EXPECT_TRUE(samePoint(form().closestlinepoint, none));
    EXPECT_TRUE(samePoint(form().closestsplinepoint, none));
    EXPECT_TRUE(samePoint(form().closestsplinevertex, none));
}

TEST_F(PickingTest, DrillPointIsPreferredWithinThePickRadiusOverTheZoom) {
    // Line 300 away, point 500 away from the origin.
    setDrawing({line(-1000, -300, 1000, -300), point(0, 500)});
    // The pick radius is 600 / zoom, and the drill point wins if it is less than that further away
    // than the line. The difference is 200: below 600 at zoom 1, above 150 at zoom 4. Shift drops
    // the winner and searches again.
    const struct {
        double zoom;
        bool shift;
        int32_t chosen;
        double distance;
    } cases[] = {
        {1.0, false, 1, 500.0}, // |500 - 300| < 600
        {4.0, false, 0, 300.0}, // not < 150
        {1.0, true, 0, 300.0},  // Shift: the point was first, the line is next
        {4.0, true, 1, 500.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + (c.shift ? " with Shift" : ""));
        form().zoom = c.zoom;
        form().shiftdown = c.shift;
        EXPECT_DOUBLE_EQ(compute.MinimumDistanceConsideringAllObjects(0, 0, true), c.distance);
        EXPECT_DOUBLE_EQ(compute.mindistance, c.distance);
        EXPECT_EQ(form().nearestobj, c.chosen);
        // Both fields end on the object finally chosen, with Shift as well; nearestobj2 does not
        // keep the runner-up.
        EXPECT_EQ(form().nearestobj2, c.chosen);
        // The line was the nearest measured object in every pass that kept it.
        EXPECT_TRUE(samePoint(form().closestlinepoint, TPoint{0, -300}))
            << show(form().closestlinepoint);
    }
}

TEST_F(PickingTest, TiesKeepTheEarlierObjectAndShiftTakesTheOther) {
    // Objects 0 and 1 are both 100 away, on opposite sides of the cursor. The side shown by
    // closestlinepoint tells which of them was measured for the result.
    setDrawing(
        {line(-1000, 100, 1000, 100), line(-1000, -100, 1000, -100), line(-1000, 400, 1000, 400)});
    EXPECT_DOUBLE_EQ(compute.MinimumDistanceConsideringAllObjects(0, 0, true), 100.0);
    EXPECT_EQ(form().nearestobj, 0);
    EXPECT_TRUE(samePoint(form().closestlinepoint, TPoint{0, 100}));

    form().shiftdown = true;
    EXPECT_DOUBLE_EQ(compute.MinimumDistanceConsideringAllObjects(0, 0, true), 100.0);
    EXPECT_EQ(form().nearestobj, 1);
    EXPECT_EQ(form().nearestobj2, 1);
    EXPECT_TRUE(samePoint(form().closestlinepoint, TPoint{0, -100}));
}

TEST_F(PickingTest, ShiftWithOneObjectKeepsIt) {
    setDrawing({line(-1000, 100, 1000, 100)});
    form().shiftdown = true;
    // Leaving out the single object leaves nothing for the second search, and the first result
    // stands, not the 1000000 of an empty search.
    EXPECT_DOUBLE_EQ(compute.MinimumDistanceConsideringAllObjects(0, 0, true), 100.0);
    EXPECT_EQ(form().nearestobj, 0);
}

TEST_F(PickingTest, SearchKeepsTheChosenObjectsResults) {
    // A full circle, a parabola with its vertex at (1000, 1200), a line x = 1150.
    setDrawing({arc(0, 0, 1000, 0, 360), parabola(900, 1100, 1000, 1200, 1100, 1100),
                line(1150, -500, 1150, 500)});
    // The parabola's vertex is 100 below the cursor; the rim of the circle is about 640 away and
    // the line about 814.
    EXPECT_DOUBLE_EQ(compute.MinimumDistanceConsideringAllObjects(1000, 1300, true), 100.0);
    EXPECT_EQ(form().nearestobj, 1);
    EXPECT_TRUE(samePoint(form().closestsplinevertex, TPoint{1000, 1200}));
    EXPECT_TRUE(samePoint(form().closestsplinepoint, TPoint{1000, 1200}));

    // The circle: its record is copied; Shift gives the parabola with the circle as the first.
    EXPECT_NEAR(compute.MinimumDistanceConsideringAllObjects(1050, 0, true), 50.0, 1e-9);
    EXPECT_EQ(form().nearestobj, 0);
    const CircleDistanceResult& closest = Form_CircleParameters->closestcircle;
    EXPECT_NEAR(closest.distance, 50.0, 1e-9);
    EXPECT_EQ(closest.nearestx, 1000);
    EXPECT_EQ(closest.nearesty, 0);

    // With the circle left out, the line x = 1150 comes next, 1150 - 1050 = 100 away. The parabola
    // has no point lower than y = 1100 and is out of reach.
    form().shiftdown = true;
    EXPECT_NEAR(compute.MinimumDistanceConsideringAllObjects(1050, 0, true), 100.0, 1e-9);
    EXPECT_EQ(form().nearestobj, 2);
    EXPECT_TRUE(samePoint(form().closestlinepoint, TPoint{1150, 0}));
    // The second pass leaves the circle out: the record of the circle measured last goes with
    // the line, both as the second candidate's and as the closest.
    EXPECT_NEAR(Form_CircleParameters->secondcircle.distance, 50.0, 1e-9);
    EXPECT_NEAR(Form_CircleParameters->closestcircle.distance, 50.0, 1e-9);
}

TEST_F(PickingTest, EachSearchConsidersItsOwnObjects) {
    // Object 0 is 10 away and routed, object 1 is 20 away and window-selected, object 2 is 30
    // away and plain; object 3 is an empty slot on the cursor.
    ObjectRecord empty = EmptyObjectRecord;
    // The empty record has its coordinates at (0, 0), right on the cursor, and counts towards
    // objnum. A search that failed to skip it would measure 0 and pick it in any of the cases. The
    // marks follow this call because it resets them.
    setDrawing({line(-100, 10, 100, 10), line(-100, 20, 100, 20), line(-100, 30, 100, 30), empty});
    RoutedFlagArray[0] = true;
    RoutIndexArray[0] = 0;
    WindowSelectionArray[1] = true;

    enum Search { All, InWindow, InclRout };
    // The distances grow with the index, so object n chosen means 10 * (n + 1) returned. A case
    // that excludes object 0 must move on to 1, and one that excludes both 0 and 1, such as
    // routing during a preview, to 2.
    const struct {
        const char* name;
        Search search;
        bool routprof, semiauto, winchk, preview;
        int32_t chosen; // -1: none
    } cases[] = {
        {"all", All, false, false, false, false, 0},
        {"routing skips routed objects", All, true, false, false, false, 1},
        {"semi-automatic by window: selected only", All, false, true, true, false, 1},
        {"semi-automatic without window: all", All, false, true, false, false, 0},
        {"a preview skips selected objects", All, false, false, false, true, 0},
        {"routing and a preview", All, true, false, false, true, 2},
        {"in window", InWindow, false, false, false, false, 1},
        {"in window while routing", InWindow, true, false, false, false, 1},
        {"in window during a preview: none", InWindow, false, false, false, true, -1},
        {"routed included, whatever the state", InclRout, true, true, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four states are set again for each case, so none carries over from the one before.
        form().routprof = c.routprof;
        form().routprofsemiauto = c.semiauto;
        form().winchk = c.winchk;
        form().previewkind[1] = c.preview;
        // An index outside the four objects: it shows whether the search wrote a pick, and must
        // survive when there is none.
        form().nearestobj = 99;
        double d = 0;
        switch (c.search) {
        case All:
            d = compute.MinimumDistanceConsideringAllObjects(0, 0, true);
            break;
        case InWindow:
            d = compute.MinimumDistanceConsideringAllObjectsInWindow(0, 0, true);
            break;
        case InclRout:
            d = compute.MinimumDistanceConsideringAllObjectsInclRout(0, 0, true);
            break;
        }
        if (c.chosen < 0) {
            EXPECT_EQ(d, 1000000.0);
            EXPECT_EQ(form().nearestobj, 99);
        } else {
            EXPECT_DOUBLE_EQ(d, 10.0 * (c.chosen + 1));
            EXPECT_EQ(form().nearestobj, c.chosen);
        }
    }
}

TEST_F(PickingTest, SearchInPixelsConvertsTheCursor) {
    unitconv.pixtomach = 10.0;
    setDrawing({point(1000, 0), point(0, 3000)});
    // Pixel (90, 0) is machine (900, 0).
    EXPECT_DOUBLE_EQ(compute.MinimumDistanceConsideringAllObjects(90, 0, false), 100.0);
    EXPECT_EQ(form().nearestobj, 0);
}

// ---- grid

TEST_F(PickingTest, GridNodeNearestToTheCursor) {
    const struct {
        const char* name;
        int32_t step;
        double zoom, originx, originy;
        int32_t scrollx, scrolly;
        int32_t x, y;
        // The node in whole canvas pixels, rounded from the exact position below.
        TPoint node;
        double nodex, nodey;
        // Quotient and remainder of the origin's y by the step, the last division the query leaves
        // behind: 23 by 10 gives 2 and 3.
        std::div_t division; // of the origin y
    } cases[] = {
        {"step 10 at zoom 2", 10, 2.0, 0.0, 0.0, 0, 0, 29, 31, {20, 40}, 20.0, 40.0, {0, 0}},
        {"origin off the grid and scrolled",
         10,
         1.0,
         15.0,
         23.0,
         3,
         0,
         7,
         4,
         {12, 7},
         12.0,
         7.0,
         {2, 3}},
        {"half pixels go up", 10, 1.5, 3.0, 0.0, 0, 0, 20, 0, {26, 0}, 25.5, 0.0, {0, 0}},
        {"negative half pixels are truncated",
         10,
         1.5,
         3.0,
         0.0,
         0,
         0,
         -5,
         0,
         {-4, 0},
         -4.5,
         0.0,
         {0, 0}},
        {"equal distances keep the first node",
         10,
         1.0,
         0.0,
         0.0,
         0,
         0,
         5,
         5,
         {0, 0},
         0.0,
         0.0,
         {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form().zoom = c.zoom;
        form().originx = c.originx;
        form().originy = c.originy;
        form().scrollx = c.scrollx;
        form().scrolly = c.scrolly;
        compute.ClosestGridPoint(c.x, c.y, c.step);
        EXPECT_TRUE(samePoint(form().gridnode, c.node)) << show(form().gridnode);
        EXPECT_DOUBLE_EQ(form().gridnodedbl.x, c.nodex);
        EXPECT_DOUBLE_EQ(form().gridnodedbl.y, c.nodey);
        EXPECT_EQ(form().divresult.quot, c.division.quot);
        EXPECT_EQ(form().divresult.rem, c.division.rem);
    }
}

// Grid nodes lie at whole steps of the view; after a zoom window the view origin lies anywhere,
// and the node just left of or above the cursor is the nearest as often as the one past it.
TEST_F(PickingTest, GridNodeIsTheNearestNodeWhereverTheViewOriginLies) {
    // Origin 1 at zoom 1: nodes at canvas 9, 19, 29; the cursor at 11 is 2 from 9, 8 from 19.
    form().zoom = 1.0;
    form().originx = 1.0;
    form().originy = 0.0;
    form().scrollx = form().scrolly = 0;
    compute.ClosestGridPoint(11, 0, 10);
    EXPECT_TRUE(samePoint(form().gridnode, TPoint{9, 0})) << show(form().gridnode);

    std::mt19937 rng(20261216);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int32_t steps[] = {1, 5, 10, 25};
    for (int n = 0; n < 2000; ++n) {
        const int32_t step = steps[n % 4];
        // Zooms from 1/8 to 32, spread evenly over the powers of two.
        const double zoom = std::pow(2.0, unit(rng) * 8.0 - 3.0);
        form().zoom = zoom;
        // From -600 to 2400, so negative view origins are covered too.
        form().originx = (unit(rng) - 0.2) * 3000.0;
        form().originy = (unit(rng) - 0.2) * 3000.0;
        form().scrollx = int32_t(unit(rng) * 2000.0);
        form().scrolly = int32_t(unit(rng) * 2000.0);
        const int32_t X = int32_t(unit(rng) * 800.0);
        const int32_t Y = int32_t(unit(rng) * 600.0);
        compute.ClosestGridPoint(X, Y, step);
        // The grid's nodes on the canvas (scrolled): the first past the view origin's whole
        // part, then one every step times the zoom. The nearest of them, one axis at a time.
        auto first = [&](double origin) {
            // Both trunc and div round towards zero. Origin 15 with step 10 gives 1 remainder 5,
            // hence (20 - 15) * zoom. Origin -15 gives -1 remainder -5, hence (0 + 15) * zoom;
            // that is one node later than the first visible one but on the same grid, which is all
            // the checks below need.
            const std::div_t d = std::div(int(std::trunc(origin)), step);
            return d.rem != 0 ? (double(step) * (d.quot + 1) - origin) * zoom : 0.0;
        };
        const double l = step * zoom;
        const double ox = first(form().originx);
        const double oy = first(form().originy);
        const double cx = X + form().scrollx;
        const double cy = Y + form().scrolly;
        // The query returns positions relative to the scrolled view, so the scroll is added to
        // bring node and cursor into the same coordinates as ox and oy.
        const double nx = form().gridnodedbl.x + form().scrollx;
        const double ny = form().gridnodedbl.y + form().scrolly;
        const std::string what = "step " + std::to_string(step) + " zoom " + std::to_string(zoom) +
                                 " origin " + std::to_string(form().originx) + ", " +
                                 std::to_string(form().originy) + " cursor " + std::to_string(X) +
                                 ", " + std::to_string(Y);
        // First the result has to be a grid node at all. remainder gives the signed distance to
        // the nearest multiple, so a value a hair below a node reads as a tiny negative number;
        // fmod would give almost a whole step there.
        ASSERT_NEAR(std::remainder(nx - ox, l), 0.0, 1e-6) << what;
        ASSERT_NEAR(std::remainder(ny - oy, l), 0.0, 1e-6) << what;
        const double wantx = std::round((cx - ox) / l) * l + ox;
        const double wanty = std::round((cy - oy) / l) * l + oy;
        // Compares distances and not positions, so that either node is accepted when the cursor
        // lies midway between two. The nearest node can be found one axis at a time because the
        // squared distance is the sum of both axes.
        ASSERT_LE(std::hypot(nx - cx, ny - cy), std::hypot(wantx - cx, wanty - cy) + 1e-6)
            << what << ": node " << nx << ", " << ny << " but " << wantx << ", " << wanty
            << " is nearer";
    }
}

TEST_F(PickingTest, GridWithoutStepOrZoomLeavesTheNode) {
    // One bad value at a time: step 0 with the zoom still 1 from SetUp, then zoom 0 with a valid
    // step. Either would make the node spacing 0. A single check at the end serves both calls, as
    // neither may touch the node.
    form().gridnode = TPoint{5, 6};
    compute.ClosestGridPoint(29, 31, 0);
    form().zoom = 0.0;
    compute.ClosestGridPoint(29, 31, 10);
    EXPECT_TRUE(samePoint(form().gridnode, TPoint{5, 6}));
}

// ---- arc range

TEST_F(PickingTest, ArcRangeAcceptsATenthOfADegreePastTheEndOnly) {
    const ObjectRecord quarter = arc(0, 0, 1000, 0, 90);
    // A point on a circle of radius 1000 about (0, 0), the centre and radius shared by the arcs
    // below.
    auto at = [](double degrees) {
        return std::pair<double, double>(1000 * std::cos(degrees * Deg),
                                         1000 * std::sin(degrees * Deg));
    };
    // The tolerance is one-sided: 90.05 passes for an arc ending at 90 and 90.2 does not, while
    // -0.05 before the start is already outside. Directions are matched by whole turns: 10 degrees
    // lies in the arc from 300 to 400 as 370, but 280 is below 300 and, as 640, past 400.
    const struct {
        const char* name;
        ObjectRecord object;
        double degrees;
        bool inside;
    } cases[] = {
        {"just past the end", quarter, 90.05, true},
        {"just before the start", quarter, -0.05, false},
        {"middle", quarter, 45, true},
        {"0.2 degree past the end", quarter, 90.2, false},
        {"-90 is outside the quarter", quarter, -90, false},
        {"half turn from -90", arc(0, 0, 1000, -90, 90), -90, true},
        {"arc past 180 degrees", arc(0, 0, 1000, 90, 270), 180, true},
        {"opposite side", arc(0, 0, 1000, 90, 270), 0, false},
        {"arc across 360 degrees", arc(0, 0, 1000, 300, 400), 10, true},
        {"below an arc across 360 degrees", arc(0, 0, 1000, 300, 400), 280, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = at(c.degrees);
        EXPECT_EQ(compute.PointWithinArcAngularRange(c.object, p.first, p.second), c.inside);
    }
}

TEST_F(PickingTest, ArcCentreHasNoDirectionAndIsNotInRange) {
    // A full circle accepts any direction, so a refusal here can come only from the point having
    // none. The centre is off the origin to make sure the direction is taken from the centre.
    const ObjectRecord full = arc(300, -200, 1000, 0, 360);
    EXPECT_FALSE(compute.PointWithinArcAngularRange(full, 300.0, -200.0));
    // NAN compares false with everything, so it has to end in a refusal rather than slip past a
    // range test.
    EXPECT_FALSE(compute.PointWithinArcAngularRange(full, NAN, 0.0));
    // A point a hair off the centre still has a direction.
    EXPECT_TRUE(compute.PointWithinArcAngularRange(full, 300.0, -200.0 + 1e-9));
}

} // namespace
