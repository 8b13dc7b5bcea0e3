// Unit conversion: the rounding (half away from zero, total for NaN, infinities and values beyond
// int32), typed user values and unzoomed pixels into machine units and back in centimetres and
// inches, and the canvas mapping with a view origin, zoom and scroll.
#include "model/unitconv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The two int32 limits are the results expected wherever a value is clamped.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
// A marker for words a conversion must leave alone; no case in the tables produces it as a result.
constexpr int32_t kUntouched = 777777;

// The pixel factors as the unit switch sets them from the screen scale.
convcl metricConverter() {
    // A constructed convcl has zero pixel factors, so they are filled in here. At 20 pixels per
    // centimetre one pixel is 0.05 × 5669.29 = 283.46 machine units, and one unit is about 0.00353
    // pixels. The unit flags already say metric.
    convcl c;
    const double pixelspercm = 20.0, cmperpixel = 0.05;
    c.pixtomach = cmperpixel * c.unitspercm;
    c.machtopix = c.cmperunit * pixelspercm;
    return c;
}

// 50 pixels per inch, written per centimetre because the factors are built from centimetre
// constants: 0.0508 cm per pixel is 2.54 / 50, which gives 288 machine units per pixel, or 14400 /
// 50. Both unit flags have to change together, as metric is the constructed default.
convcl imperialConverter() {
    convcl c;
    const double pixelspercm = 50.0 / 2.54, cmperpixel = 0.0508;
    c.pixtomach = cmperpixel * c.unitspercm;
    c.machtopix = c.cmperunit * pixelspercm;
    c.metric = false;
    c.imperial = true;
    return c;
}

// The conversions write their result into the global machcoords, so its ten words are filled
// before a call to show which of them the call wrote.
void fillMachCoords(int32_t v) {
    machcoords = {v, v, v, v, v, v, v, v, v, v};
}

ObjectRecord record(int32_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                    int32_t y3, int32_t radius, int32_t angle1, int32_t angle2) {
    // Starting from the empty record gives fields without a parameter a defined value.
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = type;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2, r.x3 = x3, r.y3 = y3;
    r.radius = radius, r.angle1 = angle1, r.angle2 = angle2;
    return r;
}

} // namespace

TEST(Rounding, HalfAwayFromZeroAndTotal) {
    const double inf = std::numeric_limits<double>::infinity();
    // The flag is true when the rounded result fits an int32. So 2147483647.49 still counts as
    // exact, since it rounds down to the limit, while 2147483647.5 would round to 2147483648 and
    // is clamped. NaN gives 0 and false.
    struct Case {
        double v;
        int32_t expected;
        bool exact; // false: NaN or clamped
    } cases[] = {
        {2.5, 3, true},
        {-2.5, -3, true},
        {2.4999, 2, true},
        {-0.5, -1, true},
        {0.49999, 0, true},
        {-0.49999, 0, true},
        {0.0, 0, true},
        {1e9 + 0.5, 1000000001, true},
        {2147483647.49, kMax, true},
        {-2147483648.49, kMin, true},
        {2147483647.5, kMax, false},
        {-2147483648.5, kMin, false},
        {1e12, kMax, false},
        {-1e12, kMin, false},
        {inf, kMax, false},
        {-inf, kMin, false},
        {std::nan(""), 0, false},
    };
    for (const Case& c : cases) {
        // No case expects 12345, so the function has to write its output even when it returns
        // false, as for NaN.
        int32_t out = 12345;
        EXPECT_EQ(RoundHalfAwayChecked(c.v, out), c.exact) << c.v;
        EXPECT_EQ(out, c.expected) << c.v;
        // The unchecked form must give the same clamped values, just without reporting them.
        EXPECT_EQ(RoundHalfAway(c.v), c.expected) << c.v;
    }
}

// Until the pixel factors are set, pixel conversions in both directions return 0 for any of these
// inputs. The unit constants are valid from construction, so typed values don't depend on the
// screen scale.
TEST(Convcl, ConstructedValuesGiveZeroPixelConversions) {
    const convcl c;
    EXPECT_DOUBLE_EQ(c.cmperunit, 0.00017638888888897217);
    EXPECT_EQ(c.unitspercm, 5669.29133858);
    EXPECT_DOUBLE_EQ(c.inchperunit, 6.944444444444444e-05);
    EXPECT_EQ(c.unitsperinch, 14400.0);
    EXPECT_TRUE(c.metric);
    EXPECT_FALSE(c.imperial);
    EXPECT_EQ(c.pixtomach, 0.0);
    EXPECT_EQ(c.machtopix, 0.0);
    EXPECT_EQ(c.PixToMach(1000), 0);
    EXPECT_EQ(c.PixToMachDbl(1000.0), 0);
    EXPECT_EQ(c.MachToPix(100000), 0);
}

// The imperial factor falls slightly short of 288 because unitspercm is a rounded decimal. The
// tolerances differ because machtopix is several orders of magnitude smaller than pixtomach.
TEST(Convcl, PixelFactorsOfBothUnits) {
    EXPECT_NEAR(metricConverter().pixtomach, 283.464566929, 1e-9);
    EXPECT_NEAR(metricConverter().machtopix, 0.0035277777777794435, 1e-15);
    EXPECT_NEAR(imperialConverter().pixtomach, 287.999999999864, 1e-9);
    EXPECT_NEAR(imperialConverter().machtopix, 0.0034722222222238618, 1e-15);
}

// Words x1..y2 always; x3, y3 for parabolas (and the construction's transient type 1); x3, y3,
// radius and the angles (degrees × 3600) for circles; nothing else is written.
TEST(Convcl, UserToMachineWritesTheWordsOfTheType) {
    // The inputs are x1, y1, x2, y2, x3, y3, radius, angle1 and angle2; the outputs follow the
    // same order with the type as tenth word. An input of 9 belongs to a word the type doesn't
    // use, so it must not show up. Examples: 0.5 cm is 2834.65 units, stored as 2835, and -45.5
    // degrees become -45.5 × 3600 = -163800.
    struct Case {
        bool metric;
        int32_t type;
        double in[9];
        int32_t out[10];
    } cases[] = {
        {true,
         ObjLine,
         {1, 2, 3, 4, 9, 9, 9, 9, 9},
         {5669, 11339, 17008, 22677, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched,
          ObjLine}},
        {false,
         ObjLine,
         {1, 0.5, -1, 2.25, 9, 9, 9, 9, 9},
         {14400, 7200, -14400, 32400, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched,
          ObjLine}},
        {true,
         ObjCircle,
         {0, 1, -1, 0, 1, 1, 0.5, 90, 180},
         {0, 5669, -5669, 0, 5669, 5669, 2835, 324000, 648000, ObjCircle}},
        {false,
         ObjCircle,
         {0, 0, 0, 0, 1, -1, 0.25, -45.5, 359.99},
         {0, 0, 0, 0, 14400, -14400, 3600, -163800, 1295964, ObjCircle}},
        {true,
         ObjSpline,
         {1, 1, 3, 1, 2, 0.5, 9, 9, 9},
         {5669, 5669, 17008, 5669, 11339, 2835, kUntouched, kUntouched, kUntouched, ObjSpline}},
        {true,
         1,
         {1, 1, 3, 1, 2, 0.5, 9, 9, 9},
         {5669, 5669, 17008, 5669, 11339, 2835, kUntouched, kUntouched, kUntouched, 1}},
        {false,
         ObjPoint,
         {1, 1, 1, 1, 9, 9, 9, 9, 9},
         {14400, 14400, 14400, 14400, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched,
          ObjPoint}},
    };
    for (const Case& c : cases) {
        convcl conv = c.metric ? metricConverter() : imperialConverter();
        // Refilled for each case, since machcoords would otherwise still hold the words of the
        // case before.
        fillMachCoords(kUntouched);
        conv.UserToMachine(c.in[0], c.in[1], c.in[2], c.in[3], c.in[4], c.in[5], c.in[6], c.in[7],
                           c.in[8], c.type, 0);
        // Copied in the order of the out table, so the word number in a failure message is the
        // index into it.
        const int32_t got[10] = {machcoords.x1,     machcoords.y1,     machcoords.x2,
                                 machcoords.y2,     machcoords.x3,     machcoords.y3,
                                 machcoords.radius, machcoords.angle1, machcoords.angle2,
                                 machcoords.objtype};
        for (int w = 0; w < 10; ++w) {
            EXPECT_EQ(got[w], c.out[w]) << "type " << c.type << " word " << w;
        }
    }
}

// As the user conversion with the pixel factor; type 1 gets no third point here.
TEST(Convcl, PixelToMachineDoubleWritesTheWordsOfTheType) {
    // Same layout as the table of the user conversion. In metric 10.5 pixels are 2976.38 units,
    // stored as 2976; in imperial half a pixel is 144. Angles are still degrees × 3600 and ignore
    // the pixel factor. The last case passes a third point of 20, -20 with type 1 and expects it
    // to be left out.
    struct Case {
        bool metric;
        int32_t type;
        double in[9];
        int32_t out[10];
    } cases[] = {
        {true,
         ObjLine,
         {20, 40, -20, 10.5, 9, 9, 9, 9, 9},
         {5669, 11339, -5669, 2976, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched,
          ObjLine}},
        {false,
         ObjLine,
         {50, 25, 0.5, -50, 9, 9, 9, 9, 9},
         {14400, 7200, 144, -14400, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched,
          ObjLine}},
        {true,
         ObjCircle,
         {0, 0, 0, 0, 20, 20, 10, 90, 180},
         {0, 0, 0, 0, 5669, 5669, 2835, 324000, 648000, ObjCircle}},
        {true,
         ObjSpline,
         {0, 0, 0, 0, 20, -20, 9, 9, 9},
         {0, 0, 0, 0, 5669, -5669, kUntouched, kUntouched, kUntouched, ObjSpline}},
        {true,
         1,
         {20, 0, 0, 0, 20, -20, 9, 9, 9},
         {5669, 0, 0, 0, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, 1}},
    };
    for (const Case& c : cases) {
        convcl conv = c.metric ? metricConverter() : imperialConverter();
        fillMachCoords(kUntouched);
        conv.PixelToMachineDouble(c.in[0], c.in[1], c.in[2], c.in[3], c.in[4], c.in[5], c.in[6],
                                  c.in[7], c.in[8], c.type, 0);
        const int32_t got[10] = {machcoords.x1,     machcoords.y1,     machcoords.x2,
                                 machcoords.y2,     machcoords.x3,     machcoords.y3,
                                 machcoords.radius, machcoords.angle1, machcoords.angle2,
                                 machcoords.objtype};
        for (int w = 0; w < 10; ++w) {
            EXPECT_EQ(got[w], c.out[w]) << "type " << c.type << " word " << w;
        }
    }
}

// The results go into the global pixcoords as unrounded doubles. Angles pass through in their
// stored form, so 324000 stays 324000 and is not turned back into 90 degrees.
TEST(Convcl, MachineToPixelDoubleScalesLengthsNotAngles) {
    convcl conv = metricConverter();
    const double f = conv.machtopix;
    // This value is exact in binary, so the untouched words can be compared for equality.
    const double untouched = -1.25;
    auto fillPix = [&] {
        pixcoords = {untouched, untouched, untouched, untouched, untouched,
                     untouched, untouched, untouched, untouched, 0};
    };

    fillPix();
    conv.MachineToPixelDouble(
        record(ObjCircle, 100, 200, 300, 400, 5669, 11339, 2835, 324000, 648000));
    EXPECT_DOUBLE_EQ(pixcoords.x1, 100 * f);
    EXPECT_DOUBLE_EQ(pixcoords.y2, 400 * f);
    EXPECT_DOUBLE_EQ(pixcoords.x3, 5669 * f);
    EXPECT_DOUBLE_EQ(pixcoords.radius, 2835 * f);
    EXPECT_EQ(pixcoords.angle1, 324000.0);
    EXPECT_EQ(pixcoords.angle2, 648000.0);
    EXPECT_EQ(pixcoords.objtype, ObjCircle);

    fillPix();
    // The ones in the third point, radius and angles would come out as about 0.0035 if they were
    // converted. The coordinates only come near 20 and 80 because the machine values were rounded
    // to whole units: 5669 units are 19.999 pixels.
    conv.MachineToPixelDouble(record(ObjLine, 5669, 11339, 17008, 22677, 1, 1, 1, 1, 1));
    EXPECT_NEAR(pixcoords.x1, 20.0, 0.01);
    EXPECT_NEAR(pixcoords.y2, 80.0, 0.01);
    EXPECT_EQ(pixcoords.x3, untouched);
    EXPECT_EQ(pixcoords.radius, untouched);
    EXPECT_EQ(pixcoords.angle2, untouched);

    fillPix();
    // A rotated spline has its third point converted like a circle, but its radius and angles are
    // not written.
    conv.MachineToPixelDouble(record(ObjRotatedSpline, 0, 0, 0, 0, 5669, 5669, -324000, 100, 200));
    EXPECT_DOUBLE_EQ(pixcoords.x3, 5669 * f);
    EXPECT_EQ(pixcoords.radius, untouched);
    EXPECT_EQ(pixcoords.angle1, untouched);
}

// Pixels survive the round trip exactly: rounding to a machine unit is off by at most half a unit,
// under 0.002 pixels here, which the rounding back to whole pixels removes.
TEST(Convcl, SingleValuesAtZoomOneInBothUnits) {
    const convcl metric = metricConverter();
    const convcl imperial = imperialConverter();
    struct Case {
        const convcl* conv;
        int32_t pixels;
        int32_t machine;
    } cases[] = {
        {&metric, 20, 5669},      {&metric, 40, 11339},     {&metric, -20, -5669},
        {&metric, 0, 0},          {&imperial, 50, 14400},   {&imperial, 25, 7200},
        {&imperial, -50, -14400}, {&imperial, 500, 144000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.conv->PixToMach(c.pixels), c.machine) << c.pixels;
        EXPECT_EQ(c.conv->PixToMachDbl(double(c.pixels)), c.machine) << c.pixels;
        EXPECT_EQ(c.conv->MachToPix(c.machine), c.pixels) << c.machine;
    }
    // Only the double form can take fractions of a pixel.
    EXPECT_EQ(metric.PixToMachDbl(10.5), 2976);
    EXPECT_EQ(imperial.PixToMachDbl(0.5), 144);
}

// canvas = R((p - origin) × zoom) - scroll, and back: (canvas + scroll) / zoom + origin.
TEST(CoordinateFrames, CanvasPixelWithOriginZoomAndScroll) {
    // Worked case: (40 - 10) × 2 = 60, less a scroll of 5, gives 55. The points 10.25 and 9.75 lie
    // a quarter pixel either side of the origin; at zoom 2 they become 0.5 and -0.5 and round
    // outwards to 1 and -1. A negative scroll adds to the position.
    struct Case {
        double p, origin, zoom;
        int32_t scroll;
        int32_t canvas;
    } cases[] = {
        {40.0, 0.0, 1.0, 0, 40},      {40.0, 10.0, 2.0, 5, 55}, {10.25, 10.0, 2.0, 0, 1},
        {9.75, 10.0, 2.0, 0, -1},     {3.0, 0.0, 0.5, -4, 6},   {100.0, 30.5, 1.5, 20, 84},
        {0.0, 100.0, 4.0, -10, -390},
    };
    for (const Case& c : cases) {
        int32_t out = 0;
        EXPECT_TRUE(CanvasPixelChecked(c.p, c.origin, c.zoom, c.scroll, out)) << c.p;
        EXPECT_EQ(out, c.canvas) << c.p;
        EXPECT_EQ(CanvasPixel(c.p, c.origin, c.zoom, c.scroll), c.canvas) << c.p;
    }
    // The arguments come in another order here: canvas pixel, scroll, zoom, origin. (55 + 5) / 2 +
    // 10 restores 40 exactly. The second call gives 4 although the table started from 3: 1.5 was
    // rounded to 2 on the canvas, and at zoom 0.5 that half pixel counts as a whole unzoomed one.
    EXPECT_DOUBLE_EQ(UnzoomedPixel(55, 5, 2.0, 10.0), 40.0);
    EXPECT_DOUBLE_EQ(UnzoomedPixel(6, -4, 0.5, 0.0), 4.0);
}

// A machine point drawn on the canvas and clicked there comes back as the same machine point.
TEST(CoordinateFrames, MachineToCanvasAndBackInBothUnits) {
    // In the first case 11339 units are 40.0 pixels, and (40 - 10) × 2 - 5 = 55. In the third,
    // 7200 units are 25 pixels, and (25 - 5) × 2 + 3 = 43.
    struct Case {
        bool metric;
        int32_t mx, my;
        double originx, originy, zoom;
        int32_t scrollx, scrolly;
        int32_t cx, cy;
    } cases[] = {
        {true, 11339, 5669, 10.0, 0.0, 2.0, 5, 0, 55, 40},
        {true, 56693, 28346, 0.0, 0.0, 1.0, 0, 0, 200, 100},
        {false, 14400, 7200, 5.0, 5.0, 2.0, 3, -3, 87, 43},
        {false, 144000, 72000, 100.0, 0.0, 0.5, 0, 10, 200, 115},
    };
    for (const Case& c : cases) {
        convcl conv = c.metric ? metricConverter() : imperialConverter();
        // Only the first point matters; its pixel position is read from pixcoords below, so no
        // other conversion may come in between.
        conv.MachineToPixelDouble(record(ObjLine, c.mx, c.my, 0, 0, 0, 0, 0, 0, 0));
        const int32_t cx = CanvasPixel(pixcoords.x1, c.originx, c.zoom, c.scrollx);
        const int32_t cy = CanvasPixel(pixcoords.y1, c.originy, c.zoom, c.scrolly);
        EXPECT_EQ(cx, c.cx) << c.mx;
        EXPECT_EQ(cy, c.cy) << c.my;
        const double px = UnzoomedPixel(cx, c.scrollx, c.zoom, c.originx);
        const double py = UnzoomedPixel(cy, c.scrolly, c.zoom, c.originy);
        // The allowed difference is one canvas pixel in machine units, for instance 283.46 / 2 =
        // 141.7 at zoom 2. Rounding to the canvas costs at most half of that.
        EXPECT_NEAR(conv.PixToMachDbl(px), c.mx, conv.pixtomach / c.zoom) << c.mx;
        EXPECT_NEAR(conv.PixToMachDbl(py), c.my, conv.pixtomach / c.zoom) << c.my;
    }
}

// Far-off positions and huge scrolls clamp and say so instead of overflowing.
TEST(CoordinateFrames, CanvasPixelClampsAndReports) {
    // A clamped result is the limit itself: 1e12 with scroll 5 gives kMax and not kMax - 5. In the
    // third case the position still fits an int32 and only taking away the scroll of -1000 pushes
    // it over, so the range has to be checked after the scroll too.
    struct Case {
        double p;
        double zoom;
        int32_t scroll;
        int32_t expected;
    } cases[] = {
        {1e12, 1.0, 5, kMax},
        {-1e12, 1.0, -5, kMin},
        {2147483000.0, 1.0, -1000, kMax},
        {-2147483000.0, 1.0, 1000, kMin},
        {std::numeric_limits<double>::infinity(), 1.0, 0, kMax},
        {std::nan(""), 1.0, 0, 0},
        {1.0, std::numeric_limits<double>::infinity(), 0, kMax},
    };
    for (const Case& c : cases) {
        // No case expects 1, so the output must be written although the call reports failure.
        int32_t out = 1;
        EXPECT_FALSE(CanvasPixelChecked(c.p, 0.0, c.zoom, c.scroll, out)) << c.p;
        EXPECT_EQ(out, c.expected) << c.p;
        EXPECT_EQ(CanvasPixel(c.p, 0.0, c.zoom, c.scroll), c.expected) << c.p;
    }
}

// Values that would overflow an int32 reach the records clamped, with no undefined conversion.
TEST(Convcl, ConversionsOfHugeAndInvalidValuesAreClamped) {
    convcl conv = metricConverter();
    const double inf = std::numeric_limits<double>::infinity();
    // A circle is used because it has its third point, radius and angles written as well. The
    // angle of 1e300 is still finite after × 3600 and is clamped like the infinite x2, while the
    // NaN in y2 becomes 0.
    conv.UserToMachine(1e12, -1e12, inf, std::nan(""), 0, 0, 0, 1e300, -1e300, ObjCircle, 0);
    EXPECT_EQ(machcoords.x1, kMax);
    EXPECT_EQ(machcoords.y1, kMin);
    EXPECT_EQ(machcoords.x2, kMax);
    EXPECT_EQ(machcoords.y2, 0);
    EXPECT_EQ(machcoords.angle1, kMax);
    EXPECT_EQ(machcoords.angle2, kMin);
    EXPECT_EQ(conv.PixToMachDbl(1e10), kMax);
    // A whole pixel count can overflow too: the product is about 283 times the int32 limit, so it
    // must be formed in floating point before it is clamped.
    EXPECT_EQ(conv.PixToMach(kMax), kMax);
    EXPECT_EQ(conv.PixToMach(kMin), kMin);
}
