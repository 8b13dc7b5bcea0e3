// The cost estimate as a function of the job, the cost table and the rout sequence: the sheet by
// material, colour and unit, the tapped holes by band, the cleaning with its time part, the time
// charge, values of the table that take no part, and a sequence that cannot be costed.
#include "cnc/costestimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "tests/cnc/routfixture.h"
#include "vcl/sysutils.h"

using namespace routtest;

namespace {

// White plastic 0.3 cm on the default sheet of 58.7 x 38.4 cm (2254.08 cm²).
CostJob whitePlastic(bool smoothing = false) {
    CostJob job;
    job.workwidth = 58.7;
    job.workheight = 38.4;
    job.metric = true;
    job.thickness = 0.3;
    job.materialcode = 1;
    job.colourindex = 12;
    job.smoothing = smoothing;
    return job;
}

CostJob material(int32_t code, double thickness, int32_t colour = -1) {
    CostJob job = whitePlastic();
    job.materialcode = code;
    job.thickness = thickness;
    job.colourindex = colour;
    return job;
}

MachiningTimeSettings plasticTiming() {
    MachiningTimeSettings s;
    s.materialcode = 1;
    s.depthofsinglecut = 0.4;
    return s;
}

CostEstimate estimate(const CostJob& job, const std::vector<ObjectRecord>& routs,
                      const CostCoefficients& table = CostCoefficients{}) {
    MachiningTimeSettings timing = plasticTiming();
    timing.materialcode = job.materialcode;
    return EstimateCost(job, table, routs.data(), int32_t(routs.size()), timing);
}

ObjectRecord tapped(int32_t tap, int32_t x = 10000) {
    ObjectRecord p = point(x, 10000, 0.4);
    p.tapnumber = tap;
    return p;
}

const std::vector<ObjectRecord> OneLine = {line(5669, 0, 11338, 0, 0.4)};

} // namespace

// The sheet alone (nothing routed): A × price × thickness over the price's base, by material.
TEST(CostEstimate, SheetByMaterialAndColour) {
    struct Case {
        const char* what;
        CostJob job;
        double cost;
    } cases[] = {
        {"white plastic 0.3 cm: 2254.08 × 0.00222 × 1", whitePlastic(), 5.0040576},
        {"smoothing asked, nothing routed: no cleaning", whitePlastic(true), 5.0040576},
        {"Burgundy: twice", material(1, 0.3, 4), 10.0081152},
        {"another colour: 1.2 times", material(1, 0.3, 3), 6.00486912},
        {"no colour: 1.2 times", material(1, 0.3, -1), 6.00486912},
        {"aluminium 6061-T6 0.3175 cm: × 0.00908 × 0.3175 / 0.16", material(2, 0.3175), 40.6142952},
        {"aluminium 2024-T3: four times that", material(5, 0.3175), 162.4571808},
        {"wood 1.11 cm: × 0.00305", material(3, 1.11), 2254.08 * 0.00305},
        {"the material other: nothing", material(4, 0.635), 0.0},
        {"an unknown code: nothing", material(9, 0.635), 0.0},
    };
    for (const Case& c : cases) {
        const CostEstimate e = estimate(c.job, {});
        ASSERT_TRUE(e.ok()) << c.what;
        EXPECT_NEAR(e.cost, c.cost, 1e-9) << c.what;
        EXPECT_EQ(e.material, e.cost) << c.what;
        EXPECT_EQ(e.time.seconds, 0.0) << c.what;
        EXPECT_EQ(e.time.records, 0) << c.what;
    }
    // Inches: the sizes are converted, not the thickness (always cm).
    CostJob inches = whitePlastic();
    inches.metric = false;
    inches.workwidth = 23.125;
    inches.workheight = 15.125;
    const CostEstimate e = estimate(inches, {});
    EXPECT_NEAR(e.area, 2256.54790625, 1e-9); // 58.7375 × 38.4175
    EXPECT_NEAR(e.cost, 2256.54790625 * 0.00222, 1e-12);
}

// Routed points by tap band; plain holes, other objects and unrouted points cost nothing.
TEST(CostEstimate, TappedHoles) {
    // Tap 0 to 19: the band's price, 0 outside the bands.
    const double price[20] = {0,   1.5, 1.5, 1.5, 1.5, 2.0, 2.0, 2.0, 2.5, 2.5,
                              2.5, 1.5, 1.5, 1.5, 2.0, 2.0, 2.0, 2.5, 2.5, 0};
    for (int32_t tap = 0; tap < 20; ++tap) {
        const ObjectRecord p = tapped(tap);
        EXPECT_EQ(HoleCharge(CostCoefficients{}, &p, 1), price[tap]) << "tap " << tap;
    }
    const ObjectRecord negative = tapped(-1);
    EXPECT_EQ(HoleCharge(CostCoefficients{}, &negative, 1), 0.0);
    ObjectRecord tappedline = line(0, 0, 5669, 0);
    tappedline.tapnumber = 2;
    EXPECT_EQ(HoleCharge(CostCoefficients{}, &tappedline, 1), 0.0);

    // Three with tap 2 and one with tap 6: 3 × 1.5 + 2.0; one with tap 0 and the same point
    // routed twice add nothing more than their own tap.
    const std::vector<ObjectRecord> holes = {tapped(2, 10000), tapped(2, 20000), tapped(2, 30000),
                                             tapped(6, 40000), tapped(0, 50000)};
    const CostEstimate e = estimate(whitePlastic(), holes);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.holes, 6.5);
    EXPECT_NEAR(e.cost, e.material + e.holes + e.time.seconds * 0.03, 1e-12);
    const std::vector<ObjectRecord> twice = {tapped(6), tapped(6)};
    EXPECT_EQ(estimate(whitePlastic(), twice).holes, 4.0);
    CostCoefficients table;
    table.holeprice1 = 10.0;
    table.holeprice2 = 100.0;
    table.holeprice3 = 1000.0;
    const std::vector<ObjectRecord> bands = {tapped(13), tapped(14), tapped(17), tapped(18)};
    EXPECT_EQ(HoleCharge(table, bands.data(), 4), 2110.0);
}

// Cleaning: the charge plus 0.001 of it per second of machining, only when something is cut.
TEST(CostEstimate, CleaningAndTime) {
    // The line in plastic (12.83 s): C = 2.5 × (1 + 0.001 × t) = 2.5321, time charge 0.3849,
    // total 5.0041 + 2.5321 + 0.3849 = 7.921.
    const CostEstimate e = estimate(whitePlastic(true), OneLine);
    ASSERT_TRUE(e.ok());
    const double t = e.time.seconds;
    EXPECT_NEAR(t, 12.828, 0.001);
    EXPECT_NEAR(e.cleaning, 2.5 + t * (0.001 * 2.5), 1e-12);
    EXPECT_NEAR(e.timecharge, t * 0.03, 1e-12);
    EXPECT_NEAR(e.cost, 7.921, 0.001);
    EXPECT_EQ(FloatToStrF(e.cost, ffFixed, 5, 2), "7.92");

    // Smoothing off, or a cleaning charge of 0: no cleaning, no time part of it.
    EXPECT_EQ(estimate(whitePlastic(false), OneLine).cleaning, 0.0);
    CostCoefficients noclean;
    noclean.cleaningcharge = 0.0;
    const CostEstimate free = estimate(whitePlastic(true), OneLine, noclean);
    EXPECT_EQ(free.cleaning, 0.0);
    EXPECT_NEAR(free.cost, e.material + t * 0.03, 1e-12);

    // The material other: no sheet charge, the rest as usual.
    const CostEstimate other = estimate(material(4, 0.635), OneLine);
    EXPECT_EQ(other.material, 0.0);
    EXPECT_GT(other.cost, 0.0);
    EXPECT_EQ(other.cost, other.timecharge);

    // A 10 cm square (57.31 s, see the simulation's tests) with smoothing on white PVC 0.3 cm:
    // 5.0041 + 2.5 × (1 + 0.05731) + 57.31 × 0.03 = 5.0041 + 2.6433 + 1.7193 = 9.367.
    const std::vector<ObjectRecord> square = {line(0, 0, 56693, 0), line(56693, 0, 56693, 56693),
                                              line(56693, 56693, 0, 56693), line(0, 56693, 0, 0)};
    const CostEstimate sq = estimate(whitePlastic(true), square);
    EXPECT_NEAR(sq.cost, 9.367, 0.001);
    EXPECT_EQ(FloatToStrF(sq.cost, ffFixed, 5, 2), "9.37");
}

// The fixed charge and the extra of the table take no part.
TEST(CostEstimate, ValuesThatTakeNoPart) {
    CostCoefficients table;
    table.fixedcharge = 1000.0;
    table.costextra = 777.0;
    const CostEstimate with = estimate(whitePlastic(true), OneLine, table);
    const CostEstimate without = estimate(whitePlastic(true), OneLine);
    EXPECT_EQ(with.cost, without.cost);
}

// A rout object the walk cannot turn into moves makes no estimate.
TEST(CostEstimate, SequenceThatCannotBeCosted) {
    const std::vector<ObjectRecord> routs = {OneLine[0], line(0, 0, 5669, 0, -1000000.0)};
    const CostEstimate e = estimate(whitePlastic(true), routs);
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.time.status, RoutWalkStatus::BadObject);
    EXPECT_EQ(e.time.object, 1);
}
