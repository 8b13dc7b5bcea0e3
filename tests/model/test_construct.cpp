// The three-point constructions: arcs through three points (orientation, ends, user units), the
// parabola, the horizontal parabola in its own frame and the rout parabola, every refusal with
// its warning and flag, the capacity guard, and a property run over random point triples.
#include "model/construct.h"

#include "app/Mivelta1.h"
#include "dialogs/Circle_parameters.h"
#include "i18n/english.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "tests/support/startpictures.h"
#include "tests/support/vcltest.h"
#include "vcl/forms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The leading spaces belong to the caption, and the comparison is exact. The integrity warning
// uses a caption without them.
const std::string WarningTitle = "      Warning !";
const std::string ArcMessage = "Invalid circle points.";
const std::string ParabolaMessage = "Invalid parabolic points.";

// Coordinates are doubles so that the tests can pass fractions, infinities, NaN and values that do
// not fit a 32-bit record field.
struct P {
    double x, y;
};

class ConstructTest : public testing::Test {
protected:
    void SetUp() override {
        testpictures::writeStartPictures(".");
        Application->CreateForm(&Form_Mivelta);
        // The circle dialog is needed as well as the main window, because MinimumDistanceToCircle
        // leaves its result in that dialog, where the random run reads it.
        Application->CreateForm(&Form_CircleParameters);
        ASSERT_NE(Form_Mivelta, nullptr);
        // The expected messages are English, so the English table is loaded once the windows
        // exist.
        EnglishTextTable();
        form().objnum = 0;
        form().tracecnt = 0;
        refocusmain = false;
        // The three failure flags are globals and could still hold the outcome of an earlier test.
        arcfailed = splinefailed = routsplinefailed = 0;
        // The converter is saved here and put back in TearDown, since the user unit tests switch
        // it between metric and imperial.
        savedConverter = unitconv;
        prepareSlot(ObjectArray[0]);
        prepareSlot(RoutObjectArray[0]);
    }
    void TearDown() override {
        unitconv = savedConverter;
        delete Form_CircleParameters;
        Form_CircleParameters = nullptr;
        delete Form_Mivelta;
        Form_Mivelta = nullptr;
    }

    static TForm_Mivelta& form() { return *Form_Mivelta; }

    // What a caller prepares in the slot before the call; the construction keeps it.
    static void prepareSlot(ObjectRecord& slot) {
        slot = EmptyObjectRecord;
        // These values have nothing to do with the shape, so a construction that cleared or
        // replaced the whole record would be noticed by expectPreparedKept.
        slot.diameter = 0.635;
        slot.depth = 1.25;
        slot.tapnumber = 3;
    }
    static void expectPreparedKept(const ObjectRecord& r) {
        EXPECT_EQ(r.diameter, 0.635);
        EXPECT_EQ(r.depth, 1.25);
        EXPECT_EQ(r.tapnumber, 3);
    }

    // With machine set to true the coordinates are taken as machine units, and with false as
    // centimetres or inches, depending on the converter.
    static void arc(P a, P b, P c, bool machine = true) {
        drawobject.ArcUsing3Points(a.x, a.y, b.x, b.y, c.x, c.y, machine);
    }
    static void spline(P a, P b, P c, bool horizontal = false, bool machine = true) {
        // The wrapper takes horizontal before machine, while the call passes machine first. Both
        // are bool, so the compiler would not notice if they were swapped.
        drawobject.SpineUsing3Points(a.x, a.y, b.x, b.y, c.x, c.y, machine, horizontal);
    }
    static void routSpline(P a, P b, P c, bool horizontal = false) {
        drawobject.RoutSpineUsing3Points(a.x, a.y, b.x, b.y, c.x, c.y, true, horizontal);
    }

    static void clearBoxes() {
        // Unused answers are dropped together with the recorded boxes, so that an answer queued
        // for a box that never opened does not serve the next case.
        vcltest::seam().boxes.clear();
        vcltest::seam().boxAnswers.clear();
    }

    // One warning box, answered with OK.
    static void expectWarning(const std::string& text) {
        const auto& boxes = vcltest::seam().boxes;
        // Exactly one box is allowed, so loops must call clearBoxes before each case. A failed
        // ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].caption, WarningTitle);
        EXPECT_EQ(boxes[0].flags, MB_OK);
    }

    convcl savedConverter;
};

// ---- arcs

struct ArcCase {
    const char* name;
    P a, b, c;
    // Angles are in 1/3600 degree. The expected start and end are those stored in the record,
    // which may be the given points in reverse order.
    int32_t angle1, angle2;
    int32_t sx, sy, ex, ey;
    int32_t cx, cy, radius;
};

TEST_F(ConstructTest, ArcRunsUpFromItsStartAngleThroughTheMiddlePoint) {
    // The point at 170 degrees on a radius of 1000 is about (-984.8, 173.6), which is stored as
    // (-985, 174). Its angle is 170 * 3600 = 612000, and the mirrored end at 190 degrees gives
    // 684000.
    const double c170 = 1000 * std::cos(170 * 3.14159265359 / 180);
    const double s170 = 1000 * std::sin(170 * 3.14159265359 / 180);
    // The stored arc always runs towards larger angles and passes the middle point, so the ends
    // are exchanged where necessary. Given (0, 100), (100, 0), (0, -100) it starts at the last
    // point, -90 degrees, and ends at the first, 90 degrees. Start angles may go below -180
    // degrees: the last case begins at (0, 100) as -270 degrees, passes -180 and ends at 0.
    const ArcCase cases[] = {
        {"middle point at 0 degrees",
         {0, 100},
         {100, 0},
         {0, -100},
         -324000,
         324000,
         0,
         -100,
         0,
         100,
         0,
         0,
         100},
        {"the same points the other way round",
         {0, -100},
         {100, 0},
         {0, 100},
         -324000,
         324000,
         0,
         -100,
         0,
         100,
         0,
         0,
         100},
        {"middle point at 180 degrees",
         {0, 100},
         {-100, 0},
         {0, -100},
         324000,
         972000,
         0,
         100,
         0,
         -100,
         0,
         0,
         100},
        {"across 180 degrees",
         {c170, s170},
         {-1000, 0},
         {c170, -s170},
         612000,
         684000,
         -985,
         174,
         -985,
         -174,
         0,
         0,
         1000},
        {"first two points on one horizontal",
         {-100, 0},
         {100, 0},
         {0, 100},
         -648000,
         324000,
         -100,
         0,
         0,
         100,
         0,
         0,
         100},
        {"last two points on one horizontal",
         {0, 100},
         {-100, 0},
         {100, 0},
         -972000,
         0,
         0,
         100,
         100,
         0,
         0,
         0,
         100},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        form().objnum = 0;
        // The slot is prepared again for each case because the previous arc was written into it.
        prepareSlot(ObjectArray[0]);
        arc(c.a, c.b, c.c);
        ASSERT_EQ(arcfailed, 0);
        ASSERT_EQ(form().objnum, 1);
        const ObjectRecord& r = ObjectArray[0];
        EXPECT_EQ(r.objtype, ObjCircle);
        EXPECT_EQ(r.angle1, c.angle1);
        EXPECT_EQ(r.angle2, c.angle2);
        EXPECT_EQ(r.x1, c.sx);
        EXPECT_EQ(r.y1, c.sy);
        EXPECT_EQ(r.x2, c.ex);
        EXPECT_EQ(r.y2, c.ey);
        EXPECT_EQ(r.x3, c.cx);
        EXPECT_EQ(r.y3, c.cy);
        EXPECT_EQ(r.radius, c.radius);
        expectPreparedKept(r);
    }
    EXPECT_TRUE(vcltest::seam().boxes.empty());
    EXPECT_FALSE(refocusmain);
}

TEST_F(ConstructTest, ArcInUserUnitsIsConvertedToMachineUnits) {
    unitconv.metric = true;
    arc({0, 1}, {1, 0}, {0, -1}, false); // centimetres
    ASSERT_EQ(arcfailed, 0);
    const ObjectRecord& r = ObjectArray[0];
    // One inch is 14400 machine units, so one centimetre is 14400 / 2.54 = 5669.29, stored rounded
    // as 5669.
    EXPECT_EQ(r.radius, 5669);
    EXPECT_EQ(r.x1, 0);
    EXPECT_EQ(r.y1, -5669);
    EXPECT_EQ(r.y2, 5669);
    EXPECT_EQ(r.angle1, -324000);
    EXPECT_EQ(r.angle2, 324000);

    // Metric and imperial are two separate flags, so both have to be changed to switch the unit.
    unitconv.metric = false;
    unitconv.imperial = true;
    arc({0, 1}, {1, 0}, {0, -1}, false); // inches
    ASSERT_EQ(arcfailed, 0);
    // The object count was not reset, so the second arc is appended as object 1.
    EXPECT_EQ(ObjectArray[1].radius, 14400);
    EXPECT_EQ(ObjectArray[1].y2, 14400);
    EXPECT_EQ(form().objnum, 2);
}

TEST_F(ConstructTest, ArcRefusesPointsThatDefineNoArc) {
    const double inf = std::numeric_limits<double>::infinity();
    // Some refusals come from what a record can hold and not from the geometry. For (-1e6, 1), (0,
    // 5000), (1e6, 0) the radius is about 1e8, where one angle step of 1/3600 degree is about 485
    // units along the circle, too coarse to meet the ends. With (-1e9, 0), (0, 10), (1e9, 0) the
    // radius would be about 5e16, far past 32 bits. In the sliver case (0, 0) and (0.4, 0) both
    // round to (0, 0).
    const struct {
        const char* name;
        P a, b, c;
    } cases[] = {
        {"collinear", {0, 0}, {100, 50}, {200, 100}},
        {"all on one vertical", {5, 0}, {5, 10}, {5, 20}},
        {"all on one horizontal", {0, 5}, {10, 5}, {20, 5}},
        {"first two coincide", {0, 0}, {0, 0}, {100, 100}},
        {"last two coincide", {0, 0}, {100, 100}, {100, 100}},
        {"first and last coincide", {0, 0}, {100, 100}, {0, 0}},
        {"three coincide", {7, 7}, {7, 7}, {7, 7}},
        {"radius too small", {0, 0}, {2e-5, 0}, {0, 2e-5}},
        {"stored ends too far from the stored angles", {-1e6, 1}, {0, 5000}, {1e6, 0}},
        {"radius beyond a record word", {-1e9, 0}, {0, 10}, {1e9, 0}},
        {"not a number", {NAN, 0}, {100, 0}, {0, 100}},
        {"infinite", {0, 0}, {inf, 0}, {0, 100}},
        {"far beyond a record word", {3e9, 0}, {0, 3e9}, {-3e9, 0}},
        // Stored ends on one point short of a whole turn: the routing would take the arc for a
        // full circle, everything else for the sweep it stores.
        {"ends rounding onto one point short of a turn", {1000, 0.2}, {-1000, 0}, {1000, -0.2}},
        {"a sliver whose ends round onto one point", {0, 0}, {0.2, 0.01}, {0.4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearBoxes();
        vcltest::seam().QueueBox(IDOK);
        refocusmain = false;
        form().objnum = 0;
        prepareSlot(ObjectArray[0]);
        // The slot starts out as a line, so finding it empty afterwards proves that the refusal
        // cleared the type.
        ObjectArray[0].objtype = ObjLine;
        arc(c.a, c.b, c.c);
        EXPECT_EQ(arcfailed, 1);
        EXPECT_EQ(form().objnum, 0);
        EXPECT_EQ(ObjectArray[0].objtype, ObjEmpty);
        // Only the shape is given up: the diameter, depth and tap number prepared by the caller
        // stay in the emptied slot.
        expectPreparedKept(ObjectArray[0]);
        EXPECT_TRUE(refocusmain);
        expectWarning(ArcMessage);
    }
}

TEST_F(ConstructTest, ArcRefusalIsSilentDuringAPreview) {
    for (int kind = 0; kind < 3; ++kind) {
        // Exactly one of the three preview flags is set in each round, which shows that any one of
        // them is enough to suppress the box.
        form().previewkind[0] = form().previewkind[1] = form().previewkind[2] = false;
        form().previewkind[kind] = true;
        arc({0, 0}, {100, 50}, {200, 100});
        // A preview suppresses only the message. The failure flag and the focus request are still
        // set, so a caller can tell that no arc was made.
        EXPECT_EQ(arcfailed, 1);
        EXPECT_TRUE(refocusmain);
    }
    EXPECT_TRUE(vcltest::seam().boxes.empty());
    // A later success clears the flag.
    arc({0, 100}, {100, 0}, {0, -100});
    EXPECT_EQ(arcfailed, 0);
    EXPECT_EQ(form().objnum, 1);
}

TEST_F(ConstructTest, ConstructionsNeverAppendPastTheCapacity) {
    // Each of the three constructions is expected to open one box, so three answers are queued.
    vcltest::seam().QueueBox(IDOK);
    vcltest::seam().QueueBox(IDOK);
    vcltest::seam().QueueBox(IDOK);
    // Only the counts are set to the capacity. The arrays need not be filled, because the guard
    // goes by the counts.
    form().objnum = ObjectCapacity;
    form().tracecnt = ObjectCapacity;
    arc({0, 100}, {100, 0}, {0, -100});
    spline({0, 0}, {100, 100}, {200, 0});
    routSpline({0, 0}, {100, 100}, {200, 0});
    EXPECT_EQ(arcfailed, 1);
    EXPECT_EQ(splinefailed, 1);
    EXPECT_EQ(routsplinefailed, 1);
    EXPECT_EQ(form().objnum, ObjectCapacity);
    EXPECT_EQ(form().tracecnt, ObjectCapacity);
    const auto& boxes = vcltest::seam().boxes;
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) {
        // The text must be the capacity warning and not the one about invalid points, since the
        // points themselves are good.
        EXPECT_EQ(box.text, miveltaattribute.UiTextTable[415]);
        EXPECT_EQ(box.caption, WarningTitle);
    }
    EXPECT_EQ(vcltest::seam().beeps, 3);

    // The last free slot is still used.
    form().objnum = ObjectCapacity - 1;
    // With one slot left the count plus one equals the capacity, which is still allowed, and the
    // arc lands in the last element.
    arc({0, 100}, {100, 0}, {0, -100});
    EXPECT_EQ(arcfailed, 0);
    EXPECT_EQ(form().objnum, ObjectCapacity);
    EXPECT_EQ(ObjectArray[ObjectCapacity - 1].radius, 100);
}

// Every arc that is built passes within 10 units (in each coordinate, as the construction checks
// its ends) through its three points; every refusal leaves the drawing as it was.
TEST_F(ConstructTest, RandomTriplesGiveArcsThroughTheirPointsOrNothing) {
    // A fixed seed repeats the same triples on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> coord(-200000, 200000);
    // Values 0 to 3 pick the special shapes below, and 4 to 9 leave the triple as drawn, so about
    // six in ten are ordinary.
    std::uniform_int_distribution<int> shape(0, 9);
    form().previewkind[1] = true; // refusals stay silent
    int built = 0, refused = 0;
    // A copy of every arc built so far, in drawing order, against which the object array is
    // compared after each refusal.
    std::vector<ObjectRecord> drawing;
    for (int n = 0; n < 3000; ++n) {
        P p[3];
        for (P& q : p) {
            q = {double(coord(rng)), double(coord(rng))};
        }
        switch (shape(rng)) {
        case 0: // collinear
            // Makes the second point the exact midpoint of the other two, which puts all three on
            // one line.
            p[2] = {2 * p[1].x - p[0].x, 2 * p[1].y - p[0].y};
            break;
        case 1: // two coincide
            p[2] = p[0];
            break;
        case 2: // nearly collinear: a huge radius
            // One unit away from the collinear case. Such triples may be built or refused, and the
            // test accepts both as long as the matching rules hold.
            p[2] = {2 * p[1].x - p[0].x + 1, 2 * p[1].y - p[0].y};
            break;
        case 3: // user-unit sized values carried as machine units
            for (P& q : p) {
                // Shrinks the coordinates to at most 20 units, where rounding the ends to whole
                // units matters most.
                q = {q.x / 10000.0, q.y / 10000.0};
            }
            break;
        default:
            break;
        }
        const int32_t before = form().objnum;
        arc(p[0], p[1], p[2]);
        if (arcfailed == 1) {
            ++refused;
            ASSERT_EQ(form().objnum, before);
            for (int32_t i = 0; i < before; ++i) {
                ASSERT_TRUE(ObjectArray[i] == drawing[i]) << "object " << i << " changed";
            }
            continue;
        }
        ++built;
        ASSERT_EQ(form().objnum, before + 1);
        const ObjectRecord made = ObjectArray[before];
        drawing.push_back(made);
        ASSERT_LT(made.angle1, made.angle2);
        // The sweep is always positive and less than a full turn of 1296000, so an arc cannot be
        // mistaken for a circle.
        ASSERT_LT(made.angle2 - made.angle1, 1296000);
        // The ends: the given end points, rounded, and the arc's points at its two angles lie
        // within 10 units of them in each coordinate.
        const bool forward = made.x1 == std::lround(p[0].x) && made.y1 == std::lround(p[0].y);
        // The ends are exchanged when the given order runs towards smaller angles, so the first
        // stored end tells which given point became the start.
        const P& start = forward ? p[0] : p[2];
        const P& end = forward ? p[2] : p[0];
        ASSERT_EQ(made.x1, std::lround(start.x));
        ASSERT_EQ(made.y1, std::lround(start.y));
        ASSERT_EQ(made.x2, std::lround(end.x));
        ASSERT_EQ(made.y2, std::lround(end.y));
        for (const auto& [angle, q] :
             {std::pair<int32_t, P>{made.angle1, start}, std::pair<int32_t, P>{made.angle2, end}}) {
            const double t = angle / 3600.0 * 3.14159265359 / 180.0;
            // The end is recomputed from the rounded centre, radius and angle. The half unit on
            // top of 10 allows for the difference between a given point and its rounded stored
            // end.
            ASSERT_LE(std::fabs(made.x3 + made.radius * std::cos(t) - q.x), 10.5);
            ASSERT_LE(std::fabs(made.y3 + made.radius * std::sin(t) - q.y), 10.5);
        }
        // The middle point: near the circle and within the arc.
        compute.MinimumDistanceToCircle(made, std::lround(p[1].x), std::lround(p[1].y), true);
        // The distance is not returned but read from the circle dialog, so it has to be read
        // before another call replaces it.
        ASSERT_LE(Form_CircleParameters->circleresult.distance, 10.0);
        ASSERT_TRUE(compute.PointWithinArcAngularRange(made, p[1].x, p[1].y));
    }
    // Without these lower limits the run could pass although nearly all triples were refused, or
    // nearly none.
    EXPECT_GT(built, 1000);
    EXPECT_GT(refused, 300);
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

// ---- parabolas

struct ParabolaCase {
    const char* name;
    P a, b, c;
    // The expected points are listed as first end, middle and last end, with the middle in x3 and
    // y3 as in the record.
    int32_t x1, y1, x3, y3, x2, y2;
    double coefa, coefb, coefc;
};

TEST_F(ConstructTest, ParabolaIsStoredWithItsEndsOrderedByX) {
    // The first two cases expect the same record, since y = -0.01x² + 2x gives 0, 100 and 0 at 0,
    // 100 and 200 whichever end is given first. A sloping line is accepted with a zero square
    // term. In the last case the points are rounded, halves away from zero, before the fit: 0.0101
    // * 10000 - 202 + 11 is -90, the rounded middle, and not -89.5.
    const ParabolaCase cases[] = {
        {"given left to right", {0, 0}, {100, 100}, {200, 0}, 0, 0, 100, 100, 200, 0, -0.01, 2, 0},
        {"given right to left", {200, 0}, {100, 100}, {0, 0}, 0, 0, 100, 100, 200, 0, -0.01, 2, 0},
        {"points on a sloping line",
         {0, 0},
         {100, 100},
         {200, 200},
         0,
         0,
         100,
         100,
         200,
         200,
         0,
         1,
         0},
        {"rounded machine units",
         {-0.4, 10.5},
         {99.6, -89.5},
         {200.4, 10.5},
         0,
         11,
         100,
         -90,
         200,
         11,
         0.0101,
         -2.02,
         11},
    };
    for (const ParabolaCase& c : cases) {
        SCOPED_TRACE(c.name);
        form().objnum = 0;
        prepareSlot(ObjectArray[0]);
        spline(c.a, c.b, c.c);
        ASSERT_EQ(splinefailed, 0);
        ASSERT_EQ(form().objnum, 1);
        const ObjectRecord& r = ObjectArray[0];
        EXPECT_EQ(r.objtype, ObjSpline);
        EXPECT_EQ(r.x1, c.x1);
        EXPECT_EQ(r.y1, c.y1);
        EXPECT_EQ(r.x3, c.x3);
        EXPECT_EQ(r.y3, c.y3);
        EXPECT_EQ(r.x2, c.x2);
        EXPECT_EQ(r.y2, c.y2);
        // The tolerance is tightest for coefa because it is multiplied by x squared. At x = 200 an
        // error of 1e-12 shifts the curve by only 4e-8.
        EXPECT_NEAR(r.coefa, c.coefa, 1e-12);
        EXPECT_NEAR(r.coefb, c.coefb, 1e-10);
        EXPECT_NEAR(r.coefc, c.coefc, 1e-8);
        EXPECT_EQ(r.radius, 0); // words outside the parabola's are not written
        expectPreparedKept(r);
    }
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

TEST_F(ConstructTest, ParabolaInUserUnitsPassesThroughItsStoredPoints) {
    unitconv.metric = true;
    spline({0, 0}, {1, 1}, {2, 0}, false, false);
    ASSERT_EQ(splinefailed, 0);
    const ObjectRecord& r = ObjectArray[0];
    EXPECT_EQ(r.x3, 5669);
    EXPECT_EQ(r.y3, 5669);
    // Two centimetres are 11338.58 units and round to 11339, which is not twice the rounded 5669.
    // The coefficients therefore have to be fitted to the rounded points for the curve to meet
    // them.
    EXPECT_EQ(r.x2, 11339);
    const double points[3][2] = {
        {double(r.x1), double(r.y1)}, {double(r.x2), double(r.y2)}, {double(r.x3), double(r.y3)}};
    for (const auto& q : points) {
        EXPECT_NEAR(r.coefa * q[0] * q[0] + r.coefb * q[0] + r.coefc, q[1], 1e-6);
    }
}

TEST_F(ConstructTest, HorizontalParabolaIsTurnedAboutItsVertex) {
    spline({0, 0}, {100, 100}, {0, 200}, true);
    ASSERT_EQ(splinefailed, 0);
    ASSERT_EQ(form().objnum, 1);
    const ObjectRecord& r = ObjectArray[0];
    EXPECT_EQ(r.objtype, ObjRotatedSpline);
    // The curve is stored as an upright parabola turned by -90 degrees, with its vertex (100, 100)
    // as the translation. A point then has own-frame x = 100 - y and own-frame y = x - 100, so the
    // given (0, 200) becomes (-100, -100), the first end, and (0, 0) becomes (100, -100), the
    // last.
    EXPECT_EQ(r.radius, -324000);
    EXPECT_EQ(r.angle1, 100);
    EXPECT_EQ(r.angle2, 100);
    EXPECT_EQ(r.x1, -100);
    EXPECT_EQ(r.y1, -100);
    EXPECT_EQ(r.x3, 0);
    EXPECT_EQ(r.y3, 0);
    EXPECT_EQ(r.x2, 100);
    EXPECT_EQ(r.y2, -100);
    EXPECT_NEAR(r.coefa, -0.01, 1e-12);
    EXPECT_NEAR(r.coefb, 0, 1e-12);
    EXPECT_NEAR(r.coefc, 0, 1e-9);
    expectPreparedKept(r);
}

// The given points, taken into the record's own frame, lie on its curve between its ends.
TEST_F(ConstructTest, HorizontalParabolaPassesThroughItsPointsInItsOwnFrame) {
    const P triples[][3] = {
        {{0, 0}, {100, 100}, {0, 200}},
        {{500, -300}, {-200, 100}, {1400, 900}},
        {{-7000, 4000}, {3000, 1000}, {-2000, -6000}},
    };
    for (const auto& t : triples) {
        form().objnum = 0;
        spline(t[0], t[1], t[2], true);
        ASSERT_EQ(splinefailed, 0);
        const ObjectRecord& r = ObjectArray[0];
        ASSERT_LE(r.x1, r.x2);
        // The rotation is kept in radius as 1/3600 degree and is converted to radians here.
        const double theta = r.radius / 3600.0 * 3.14159265359 / 180.0;
        for (const P& q : t) {
            // Moves the point back by the stored translation and then turns it by the opposite of
            // the stored rotation, which takes it from the drawing into the curve's own frame.
            const double u = q.x - r.angle1, v = q.y - r.angle2;
            const double xo = u * std::cos(theta) + v * std::sin(theta);
            const double yo = v * std::cos(theta) - u * std::sin(theta);
            // One unit of slack is allowed because the given points are compared with a record
            // whose ends and vertex are whole units.
            EXPECT_NEAR(r.coefa * xo * xo + r.coefb * xo + r.coefc, yo, 1.0);
            EXPECT_GE(xo, r.x1 - 1.0);
            EXPECT_LE(xo, r.x2 + 1.0);
        }
    }
}

TEST_F(ConstructTest, ParabolaRefusals) {
    // The table separates refusals by when they happen. Equal coordinates along the fitted axis
    // and NaN are caught before the slot is touched. A flat curve or a value such as 1e12 shows
    // only later, when the slot has already been written to and is emptied again. A horizontal
    // parabola through points on a line has no square term and so no vertex to turn about.
    const struct {
        const char* name;
        P a, b, c;
        bool horizontal;
        bool early; // refused before the record is written: a warning even during a preview
    } cases[] = {
        {"first and middle x equal", {0, 0}, {0, 100}, {200, 0}, false, true},
        {"first and last x equal", {50, 0}, {100, 100}, {50, 10}, false, true},
        {"three points on a horizontal line", {0, 5}, {100, 5}, {200, 5}, false, false},
        {"not a number", {0, 0}, {NAN, 100}, {200, 0}, false, true},
        {"beyond a record word", {0, 0}, {1e5, 1e12}, {2e5, 0}, false, false},
        {"horizontal: equal y", {0, 0}, {100, 0}, {200, 100}, true, true},
        {"horizontal: a vertical line", {5, 0}, {5, 100}, {5, 200}, true, false},
        {"horizontal: a sloping line has no vertex", {0, 0}, {100, 100}, {200, 200}, true, false},
    };
    for (const auto& c : cases) {
        for (bool preview : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (preview ? " during a preview" : ""));
            clearBoxes();
            // Late refusals are silent during a preview, so an answer is queued only where a box
            // must open.
            const bool warned = c.early || !preview;
            if (warned) {
                vcltest::seam().QueueBox(IDOK);
            }
            form().previewkind[2] = preview;
            refocusmain = false;
            form().objnum = 0;
            prepareSlot(ObjectArray[0]);
            // The line type reveals whether the slot was written: it survives an early refusal and
            // becomes empty after a late one.
            ObjectArray[0].objtype = ObjLine;
            spline(c.a, c.b, c.c, c.horizontal);
            EXPECT_EQ(splinefailed, 1);
            EXPECT_EQ(form().objnum, 0);
            EXPECT_TRUE(refocusmain);
            // The early refusal writes nothing; the later ones empty the slot.
            EXPECT_EQ(ObjectArray[0].objtype, c.early ? ObjLine : ObjEmpty);
            expectPreparedKept(ObjectArray[0]);
            if (warned) {
                expectWarning(ParabolaMessage);
            } else {
                EXPECT_TRUE(vcltest::seam().boxes.empty());
            }
        }
    }
}

// ---- rout parabolas

TEST_F(ConstructTest, RoutParabolaKeepsTheDirectionItWasGivenIn) {
    // The same points given to the drawing would be stored from x = 0 to 200. Here x1 stays 200
    // and x2 stays 0, because the order of the ends is the cutting direction, while the
    // coefficients come out the same either way.
    routSpline({200, 0}, {100, 100}, {0, 0});
    ASSERT_EQ(routsplinefailed, 0);
    ASSERT_EQ(form().tracecnt, 1);
    // The rout parabola is appended to the rout sequence alone, so the drawing count must not
    // change.
    EXPECT_EQ(form().objnum, 0);
    const ObjectRecord& r = RoutObjectArray[0];
    EXPECT_EQ(r.objtype, ObjSpline);
    EXPECT_EQ(r.x1, 200);
    EXPECT_EQ(r.y1, 0);
    EXPECT_EQ(r.x2, 0);
    EXPECT_EQ(r.y2, 0);
    EXPECT_EQ(r.x3, 100);
    EXPECT_EQ(r.y3, 100);
    EXPECT_NEAR(r.coefa, -0.01, 1e-12);
    EXPECT_NEAR(r.coefb, 2, 1e-10);
    expectPreparedKept(r);

    prepareSlot(RoutObjectArray[1]);
    routSpline({0, 0}, {100, 100}, {200, 0});
    ASSERT_EQ(routsplinefailed, 0);
    EXPECT_EQ(RoutObjectArray[1].x1, 0);
    EXPECT_EQ(RoutObjectArray[1].x2, 200);

    // The horizontal form goes into the next rout slot, with the same -90 degree rotation as a
    // drawing parabola.
    routSpline({0, 0}, {100, 100}, {0, 200}, true);
    ASSERT_EQ(routsplinefailed, 0);
    EXPECT_EQ(RoutObjectArray[2].objtype, ObjRotatedSpline);
    EXPECT_EQ(RoutObjectArray[2].radius, -324000);
    EXPECT_EQ(form().tracecnt, 3);
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

TEST_F(ConstructTest, RoutParabolaRefusalAlwaysWarns) {
    const struct {
        const char* name;
        P a, b, c;
    } cases[] = {
        {"two x equal", {0, 0}, {0, 100}, {200, 0}},
        {"horizontal line", {0, 5}, {100, 5}, {200, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearBoxes();
        vcltest::seam().QueueBox(IDOK);
        // A preview is switched on deliberately: unlike the drawing version, the rout parabola
        // warns in either case.
        form().previewkind[0] = true;
        refocusmain = false;
        prepareSlot(RoutObjectArray[0]);
        RoutObjectArray[0].objtype = ObjLine;
        routSpline(c.a, c.b, c.c);
        EXPECT_EQ(routsplinefailed, 1);
        EXPECT_EQ(form().tracecnt, 0);
        // The slot is emptied for both cases, including the equal x values, for which the drawing
        // version leaves the slot as it was.
        EXPECT_EQ(RoutObjectArray[0].objtype, ObjEmpty);
        expectPreparedKept(RoutObjectArray[0]);
        EXPECT_TRUE(refocusmain);
        expectWarning(ParabolaMessage);
    }
}

} // namespace

// Nearly straight parabolas: their vertex lies far away, and a rotated parabola's frame sits at it,
// so the construction gets points tens of millions of units from its origin. The curve must still
// pass through the points it stores.
TEST_F(ConstructTest, ParabolaFarFromItsFrameOriginPassesThroughItsStoredPoints) {
    struct Case {
        const char* name;
        P a, b, c;
        bool horizontal;
    };
    // The first curve bends very little: its points are 10000 apart in x and its coefa is -1e-8.
    // Near x = -50,000,000 the separate terms run into tens of millions and must nearly cancel, so
    // small errors in the coefficients would show. In the horizontal case the middle point is just
    // 10 units off the straight line, which puts the vertex about 125,050,000 units away in y.
    const Case cases[] = {
        {"about 50,000,000 units out",
         {-50010000, -25010001},
         {-50000000, -25000000},
         {-49990000, -24990001},
         false},
        {"about 125,000,000 units out",
         {-125049999, -62550009},
         {-124999999, -62499999},
         {-124949999, -62450009},
         false},
        {"a horizontal parabola turned about its distant vertex",
         {0, 0},
         {50010, 50000},
         {100000, 100000},
         true},
        {"an ordinary parabola near the origin", {0, 0}, {100, 100}, {200, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form().objnum = 0;
        prepareSlot(ObjectArray[0]);
        spline(c.a, c.b, c.c, c.horizontal);
        ASSERT_EQ(splinefailed, 0);
        ASSERT_EQ(form().objnum, 1);
        const ObjectRecord& r = ObjectArray[0];
        // The stored points and the coefficients share one frame, so no turning is needed here,
        // even for the horizontal case.
        for (const P& q : {P{double(r.x1), double(r.y1)}, P{double(r.x3), double(r.y3)},
                           P{double(r.x2), double(r.y2)}}) {
            EXPECT_NEAR(r.coefa * q.x * q.x + r.coefb * q.x + r.coefc, q.y, 0.01) << q.x;
        }
    }
}

// A small parabola moved to the far corners of the largest work area (and beyond, 100 m out) is
// the same parabola moved: built wherever it is built near the origin, through the same points,
// and still refused where its points are degenerate.
TEST_F(ConstructTest, ParabolaFarOutIsTheSameParabolaMoved) {
    // The distance of 5760000 units is 400 inches at 14400 units per inch. The permitted miss
    // grows with the distance, because the coefficients are multiplied by ever larger coordinates.
    const struct {
        const char* name;
        double dx, dy;
        double miss; // how far the far curve may pass from its points: the coefficients' rounding
    } places[] = {
        {"near the origin", 0, 0, 0.01},
        {"far right", 5760000, 0, 1.5},
        {"far left", -5760000, 0, 1.5},
        {"far up", 0, 5760000, 1.5},
        {"far down", 0, -5760000, 1.5},
        {"far corner", 5760000, 5760000, 1.5},
        {"opposite corner", -5760000, -5760000, 1.5},
        {"100 m out", -56692900, 56692900, 50},
    };
    form().previewkind[1] = true; // late refusals stay silent
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> narrow(-300, 300), tall(-4000, 4000);
    for (const auto& place : places) {
        for (bool horizontal : {false, true}) {
            SCOPED_TRACE(std::string(place.name) + (horizontal ? ", horizontal" : ""));
            for (int n = 0; n < 300; ++n) {
                // Narrow along the fitted axis, where the old determinant lost most.
                P p[3];
                for (P& q : p) {
                    // A horizontal parabola is fitted along y, so the narrow range moves from x to
                    // y to keep the points close together along the fitted axis.
                    q = horizontal ? P{double(tall(rng)), double(narrow(rng))}
                                   : P{double(narrow(rng)), double(tall(rng))};
                }
                form().objnum = 0;
                clearBoxes();
                // Early refusals warn even during a preview, so an answer is kept ready. If no box
                // opens, the next clearBoxes removes it.
                vcltest::seam().QueueBox(IDOK);
                spline(p[0], p[1], p[2], horizontal);
                const bool nearBuilt = splinefailed == 0;
                // The record is copied because the far parabola is built into the same slot.
                const ObjectRecord nearRecord = ObjectArray[0];
                // The flag is reset by hand so that the result of the next call is not confused
                // with this one.
                splinefailed = 0;

                form().objnum = 0;
                clearBoxes();
                vcltest::seam().QueueBox(IDOK);
                P moved[3];
                for (int k = 0; k < 3; ++k) {
                    moved[k] = {p[k].x + place.dx, p[k].y + place.dy};
                }
                spline(moved[0], moved[1], moved[2], horizontal);
                const bool farBuilt = splinefailed == 0;
                const ObjectRecord r = ObjectArray[0];
                splinefailed = 0;
                // Moving the points by whole units changes neither their shape nor their rounding,
                // so both places must agree on building or refusing.
                ASSERT_EQ(farBuilt, nearBuilt) << p[0].x << "," << p[0].y << " " << p[1].x << ","
                                               << p[1].y << " " << p[2].x << "," << p[2].y;
                if (!farBuilt) {
                    continue;
                }
                // Every given point lies on the far curve (in its own frame when turned).
                for (const P& q : moved) {
                    double xo = q.x, yo = q.y;
                    if (horizontal) {
                        // This is the turn by -90 degrees written out: the vertex is in angle1 and
                        // angle2, own-frame x runs against drawing y, and own-frame y follows
                        // drawing x.
                        xo = r.angle2 - q.y;
                        yo = q.x - r.angle1;
                    }
                    ASSERT_NEAR(r.coefa * xo * xo + r.coefb * xo + r.coefc, yo, place.miss);
                }
                ASSERT_EQ(r.objtype, nearRecord.objtype);
            }
        }
        // Degenerate points stay refused wherever they lie.
        const struct {
            const char* name;
            P a, b, c;
        } degenerate[] = {
            {"two x equal", {0, 0}, {0, 100}, {200, 0}},
            {"three on a horizontal line", {0, 5}, {100, 5}, {200, 5}},
        };
        for (const auto& d : degenerate) {
            SCOPED_TRACE(d.name);
            form().objnum = 0;
            clearBoxes();
            // An answer is queued for both cases, although only the equal x values lead to a box
            // while the preview is on.
            vcltest::seam().QueueBox(IDOK);
            spline({d.a.x + place.dx, d.a.y + place.dy}, {d.b.x + place.dx, d.b.y + place.dy},
                   {d.c.x + place.dx, d.c.y + place.dy});
            EXPECT_EQ(splinefailed, 1);
            EXPECT_EQ(form().objnum, 0);
            splinefailed = 0;
        }
    }
}
