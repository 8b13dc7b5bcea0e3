// The contour of revolution's finishing passes: the pass table, the contour back where it was
// drawn, the cuts of small traced contours exactly, and properties over generated profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cam/revolution.h"
#include "cam/revolutionfinish.h"
#include "interaction/routing.h"
#include "model/construct.h"
#include "tests/cam/camfixture.h"
#include "tests/cnc/profilecheck.h"

namespace {

using camtest::arc;
using camtest::Deg;
using camtest::line;

constexpr double UnitsPerCm = 5669.29133858;

ObjectRecord parabola(TPoint a, TPoint m, TPoint b) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjSpline;
    r.x1 = a.x, r.y1 = a.y;
    r.x3 = m.x, r.y3 = m.y;
    r.x2 = b.x, r.y2 = b.y;
    EXPECT_TRUE(FitParabolaThroughPoints(r));
    return r;
}

// y = x²/2000 over its own x from -1000 to 1000, turned by `turn` and moved by (tx, ty).
ObjectRecord rotatedParabola(int32_t turn, int32_t tx, int32_t ty) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjRotatedSpline;
    r.x1 = -1000, r.y1 = 500;
    r.x2 = 1000, r.y2 = 500;
    r.x3 = 0, r.y3 = 0;
    r.coefa = 1.0 / 2000.0;
    r.radius = turn;
    r.angle1 = tx;
    r.angle2 = ty;
    return r;
}

// The finishing run over `drawn` as the click makes it: the contour lowered by the allowance
// first, the tool where the roughing leaves it (the start x, `clear` above the greatest y).
FinishingResult finish(const std::vector<ObjectRecord>& drawn, int32_t step, int32_t allowance,
                       bool towardlargerx, int32_t toolx, int32_t tooly, int32_t outmat = 1000) {
    FinishingInput in;
    in.contour = drawn;
    for (ObjectRecord& r : in.contour) {
        EXPECT_TRUE(ShiftContourObject(r, allowance));
    }
    in.towardlargerx = towardlargerx;
    in.finishunits = step;
    in.allowance = allowance;
    in.outmatunits = outmat;
    in.toolx = toolx;
    in.tooly = tooly;
    in.depthofcut = 0.4;
    return RevolutionFinishingPasses(in);
}

// The cuts as text, one object a line: "P x,y", "L x1,y1>x2,y2", "C x1,y1>x2,y2 a1>a2" (the rout
// copy's ends and angles), every object checked for the generator's width, depth and tap.
std::vector<std::string> described(const FinishingResult& r) {
    std::vector<std::string> out;
    auto pt = [](int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); };
    for (const FinishingCut& c : r.cuts) {
        EXPECT_EQ(c.drawn.diameter, 0.05);
        EXPECT_EQ(c.drawn.depth, 0.4);
        EXPECT_EQ(c.drawn.tapnumber, 0);
        const ObjectRecord& o = c.rout;
        switch (o.objtype) {
        case ObjPoint:
            out.push_back("P " + pt(o.x1, o.y1));
            break;
        case ObjLine:
            out.push_back("L " + pt(o.x1, o.y1) + ">" + pt(o.x2, o.y2));
            break;
        default:
            out.push_back("C " + pt(o.x1, o.y1) + ">" + pt(o.x2, o.y2) + " " +
                          std::to_string(o.angle1 / Deg) + ">" + std::to_string(o.angle2 / Deg));
            break;
        }
    }
    return out;
}

// One pass on the drawn contour (allowance 500) with the tool waiting at `toolx`, and its cuts.
struct OnePass {
    const char* name;
    std::vector<ObjectRecord> contour;
    bool mirror;
    int32_t toolx;
    std::vector<std::string> cuts;
};

// The pass of `c`, its cuts checked.
FinishingResult expectOnePass(const OnePass& c) {
    const FinishingResult r = finish(c.contour, 500, 500, c.mirror, c.toolx, 9000);
    EXPECT_TRUE(r.fits);
    EXPECT_EQ(described(r), c.cuts);
    return r;
}

TEST(RevolutionFinishingShifts, PassTableFromThePageSettings) {
    struct Case {
        double cmperpass, passes;
        int32_t finishunits, allowance;
        std::vector<int32_t> shifts;
    };
    const Case cases[] = {
        {0.1, 2.5, 567, 1417, {567, 567, 283}},
        {0.05, 4, 283, 1134, {283, 283, 283, 283, 2}},
        {100.4 / UnitsPerCm, 3, 100, 301, {100, 100, 100, 1}},
        {0.1, 1, 567, 567, {567}},
        {0.4, 0.4, 2268, 907, {907}}, // the start-up settings: one pass of the whole allowance
        {0.01, 4, 57, 0, {}},         // too thin a pass: no finishing, nothing lowered
        {0.1, 0.1, 567, 0, {}},       // too few passes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cmperpass) + " x " + std::to_string(c.passes));
        RevolutionSettings s;
        ASSERT_TRUE(RevolutionSettingsFromPage(0.4, c.cmperpass, 0.5, c.passes, s));
        EXPECT_EQ(s.finishstep, c.finishunits);
        EXPECT_EQ(s.finishallowance, c.allowance);
        EXPECT_EQ(s.finishflag, !c.shifts.empty());
        const std::vector<int32_t> shifts = FinishingShifts(s.finishstep, s.finishallowance);
        EXPECT_EQ(shifts, c.shifts);
        int64_t total = 0;
        for (int32_t v : shifts) {
            total += v;
        }
        EXPECT_EQ(total, c.allowance);
    }
}

TEST(RevolutionFinishingPasses, ContourEndsWhereItWasDrawn) {
    // A shoulder, an arc away from the axis, a parabola drawn from its greater-x end and a
    // turned parabola: lowered by the allowance, then finished in three passes.
    const ObjectRecord rotated = rotatedParabola(90 * Deg, 2000, 3000);
    const std::vector<ObjectRecord> drawn = {
        line(20000, 3000, 16000, 3000),
        arc(14000, 3000, 2000, 0, 180 * Deg),
        parabola({12000, 3000}, {10000, 4000}, {8000, 3500}),
        line(8000, 3500, 3000, 3500),
        rotated,
    };
    for (bool mirror : {false, true}) {
        const FinishingResult r = finish(drawn, 567, 1417, mirror, mirror ? 0 : 20000, 9000);
        ASSERT_TRUE(r.fits);
        EXPECT_EQ(r.refused, (std::vector<int32_t>{0, 0, 0}));
        ASSERT_EQ(r.contour.size(), drawn.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            const ObjectRecord& a = drawn[i];
            const ObjectRecord& b = r.contour[i];
            if (a.objtype == ObjSpline) {
                // Rebuilt through the same points, its first end at the lesser x.
                EXPECT_TRUE(SamePoint({b.x1, b.y1}, {8000, 3500}));
                EXPECT_TRUE(SamePoint({b.x2, b.y2}, {12000, 3000}));
                EXPECT_TRUE(SamePoint({b.x3, b.y3}, {10000, 4000}));
                for (int32_t x : {8000, 9000, 10000, 11000, 12000}) {
                    EXPECT_NEAR(b.coefa * x * x + b.coefb * x + b.coefc,
                                a.coefa * x * x + a.coefb * x + a.coefc, 1e-6);
                }
            } else {
                EXPECT_EQ(std::memcmp(&a, &b, sizeof(ObjectRecord)), 0) << i;
            }
        }
    }
}

TEST(RevolutionFinishingPasses, SmallContoursCutExactly) {
    const OnePass cases[] = {
        {"one horizontal line",
         {line(2000, 3000, 8000, 3000)},
         false,
         8000,
         {"P 8000,9000", "L 8000,3000>2000,3000", "P 2000,4000"}},
        {"one vertical line, no walk",
         {line(5000, 1000, 5000, 3000)},
         false,
         5000,
         {"P 5000,9000", "L 5000,3000>5000,1000", "P 5000,4000"}},
        {"face listed first starts at the greatest x",
         {line(9000, 1000, 9000, 2000), line(9000, 1000, 1000, 1000)},
         false,
         9000,
         {"P 9000,9000", "L 9000,2000>9000,1000", "L 9000,1000>1000,1000", "P 1000,3000"}},
        {"line listed first: the face behind it is not reached",
         {line(9000, 1000, 1000, 1000), line(9000, 1000, 9000, 2000)},
         false,
         9000,
         {"P 9000,9000", "L 9000,1000>1000,1000", "P 1000,3000"}},
        {"arc from its first end: rout copy as drawn",
         {arc(6000, 2000, 2000, 0, 180 * Deg), line(4000, 2000, 1000, 2000)},
         false,
         8000,
         {"P 8000,9000", "C 8000,2000>4000,2000 0>180", "L 4000,2000>1000,2000", "P 1000,5000"}},
        {"arc toward the axis from its second end: rout copy turned",
         {line(9000, 2000, 8000, 2000), arc(6000, 2000, 2000, 180 * Deg, 360 * Deg)},
         false,
         9000,
         {"P 9000,9000", "L 9000,2000>8000,2000", "C 8000,2000>4000,2000 360>180", "P 4000,3000"}},
        {"a gap stops the walk",
         {line(9000, 2000, 6000, 2000), line(5999, 2000, 1000, 2000)},
         false,
         9000,
         {"P 9000,9000", "L 9000,2000>6000,2000", "P 6000,3000"}},
        {"a line hanging off the start end qualifies",
         {line(9000, 2000, 6000, 2000), line(9000, 2000, 3000, 2500)},
         false,
         9000,
         {"P 9000,9000", "L 9000,2000>6000,2000", "L 6000,2000>9000,2000", "L 9000,2000>3000,2500",
          "P 3000,3500"}},
        {"two pieces of one face are cut once each",
         {line(9000, 1000, 5000, 1000), line(5000, 1000, 5000, 2000), line(5000, 2000, 5000, 3000),
          line(5000, 3000, 1000, 3000)},
         false,
         9000,
         {"P 9000,9000", "L 9000,1000>5000,1000", "L 5000,1000>5000,2000", "L 5000,2000>5000,3000",
          "L 5000,3000>1000,3000", "P 1000,4000"}},
        {"the mirror runs toward larger x",
         {line(8000, 3000, 4000, 3000), line(4000, 3000, 4000, 2000), line(4000, 2000, 1000, 2000)},
         true,
         1000,
         {"P 1000,9000", "L 1000,2000>4000,2000", "L 4000,2000>4000,3000", "L 4000,3000>8000,3000",
          "P 8000,4000"}},
        // A nose's underside listed before its top, going on under it to a face: the pass takes
        // the top from the tip and goes on to the far end, either way round.
        {"a nose's tip: the top, not the underside",
         {line(9000, 2000, 7000, 1000), line(7000, 1000, 7000, 500), line(7000, 3000, 9000, 2000),
          line(7000, 3000, 1000, 3000)},
         false,
         9000,
         {"P 9000,9000", "L 9000,2000>7000,3000", "L 7000,3000>1000,3000", "P 1000,4000"}},
        {"a nose's tip, the mirror",
         {line(-9000, 2000, -7000, 1000), line(-7000, 1000, -7000, 500),
          line(-7000, 3000, -9000, 2000), line(-7000, 3000, -1000, 3000)},
         true,
         -9000,
         {"P -9000,9000", "L -9000,2000>-7000,3000", "L -7000,3000>-1000,3000", "P -1000,4000"}},
    };
    for (const OnePass& c : cases) {
        SCOPED_TRACE(c.name);
        const FinishingResult r = expectOnePass(c);
        // The drawing object of a curve keeps its own orientation.
        for (const FinishingCut& cut : r.cuts) {
            if (cut.drawn.objtype == ObjCircle) {
                EXPECT_LT(cut.drawn.angle1, cut.drawn.angle2);
            }
        }
        // The tool waits above the start side for whatever comes next.
        EXPECT_EQ(r.toolx, c.toolx);
    }
}

TEST(RevolutionFinishingPasses, UnderAnOverhangTheToolBacksOutTheWayItCame) {
    // The walk runs into an undercut, to its bottom under the lip, and stops where the profile
    // turns back: straight out from there would cross the lip, so the tool goes back along its
    // cuts to the first point with nothing of the profile above it, and retracts there.
    const OnePass cases[] = {
        {"toward larger x, a line down under the lip",
         {line(1000, 3000, 4000, 3000), line(4000, 3000, 6000, 1500), line(6000, 1500, 5000, 3000),
          line(5000, 3000, 9000, 3000)},
         true,
         1000,
         {"P 1000,9000", "L 1000,3000>4000,3000", "L 4000,3000>6000,1500",
          "L 6000,1500>4000,3000", "P 4000,4000"}},
        {"toward smaller x, the same turned round",
         {line(9000, 3000, 6000, 3000), line(6000, 3000, 4000, 1500), line(4000, 1500, 5000, 3000),
          line(5000, 3000, 1000, 3000)},
         false,
         9000,
         {"P 9000,9000", "L 9000,3000>6000,3000", "L 6000,3000>4000,1500",
          "L 4000,1500>6000,3000", "P 6000,4000"}},
        {"an arc down under the lip: its rout copy turned to go back",
         {line(1000, 3000, 4000, 3000), arc(5500, 3000, 1500, 180 * Deg, 270 * Deg),
          line(5500, 1500, 5000, 3000), line(5000, 3000, 9000, 3000)},
         true,
         1000,
         {"P 1000,9000", "L 1000,3000>4000,3000", "C 4000,3000>5500,1500 180>270",
          "C 5500,1500>4000,3000 270>180", "P 4000,4000"}},
        {"a gap under the lip: back to where the way out is clear",
         {line(1000, 3000, 3000, 3000), line(3000, 3000, 4000, 2500), line(4000, 2500, 6000, 2000),
          line(6100, 2000, 5000, 3000), line(5000, 3000, 9000, 3000)},
         true,
         1000,
         {"P 1000,9000", "L 1000,3000>3000,3000", "L 3000,3000>4000,2500",
          "L 4000,2500>6000,2000", "L 6000,2000>4000,2500", "P 4000,4000"}},
    };
    for (const OnePass& c : cases) {
        SCOPED_TRACE(c.name);
        expectOnePass(c);
    }
}

TEST(RevolutionFinishingPasses, EveryPassFromTheToolPointTheLastOnTheDrawnLine) {
    // One horizontal line, 0.1 cm x 2.5: passes at 850, 283 and 0 above it, each an approach
    // point where the tool stands, the line from its greater-x end, a retract point.
    const FinishingResult r = finish({line(2000, 3000, 8000, 3000)}, 567, 1417, false, 8000, 9000);
    EXPECT_EQ(described(r),
              (std::vector<std::string>{"P 8000,9000", "L 8000,3850>2000,3850", "P 2000,4850",
                                        "P 8000,4850", "L 8000,3283>2000,3283", "P 2000,4283",
                                        "P 8000,4283", "L 8000,3000>2000,3000", "P 2000,4000"}));
}

TEST(RevolutionFinishingPasses, ANoseBeyondTheStartEndIsReachedByCuttingDownOverIt) {
    // A taper rising to a round nose that reaches 10000 beyond its ends, both ways round. The
    // roughing leaves the tool over the nose's tip; every pass comes down at the start end's x,
    // cuts its way down there from the greatest y the contour stood at before the pass (no
    // rapid into the stock over the start end), and no cut enters the part.
    for (const bool towardlargerx : {false, true}) {
        const int32_t s = towardlargerx ? -1 : 1;
        const std::vector<ObjectRecord> drawn = {
            line(40000 * s, 20000, 100000 * s, 20000), line(100000 * s, 20000, 150000 * s, 30000),
            towardlargerx ? arc(-150000, 20000, 10000, 90 * Deg, 270 * Deg)
                          : arc(150000, 20000, 10000, -90 * Deg, 90 * Deg),
            line(150000 * s, 10000, 150000 * s, 4000)};
        const FinishingResult r = finish(drawn, 283, 849, towardlargerx, 160000 * s, 31849);
        ASSERT_TRUE(r.fits);
        const std::vector<profilecheck::Segment> part = profilecheck::profileOf(drawn);
        const profilecheck::ProfileIndex inside(part, true);
        int32_t before = 30849; // the greatest y before the first pass
        int passes = 0;
        for (size_t k = 0; k < r.cuts.size(); ++k) {
            const ObjectRecord& c = r.cuts[k].rout;
            SCOPED_TRACE("cut " + std::to_string(k) + (towardlargerx ? ", mirrored" : ""));
            if (c.objtype == ObjPoint && c.x1 * s > 100000) { // an approach
                EXPECT_EQ(c.x1, 150000 * s);
                ASSERT_LT(k + 1, r.cuts.size());
                const ObjectRecord& down = r.cuts[k + 1].rout;
                EXPECT_EQ(down.objtype, ObjLine);
                EXPECT_EQ(down.x1, 150000 * s);
                EXPECT_EQ(down.x2, 150000 * s);
                EXPECT_EQ(down.y1, before);
                before = down.y2;
                ++passes;
            }
            if (c.objtype == ObjLine) {
                for (int q = 0; q <= 16; ++q) {
                    const profilecheck::Vec p =
                        profilecheck::mmOf(c.x1 + (c.x2 - c.x1) * q / 16.0,
                                           c.y1 + (c.y2 - c.y1) * q / 16.0);
                    EXPECT_LE(inside.depthInside(p), profilecheck::Tolerance)
                        << c.x1 << "," << c.y1 << ">" << c.x2 << "," << c.y2;
                }
            }
        }
        EXPECT_EQ(passes, 3);
        EXPECT_EQ(before, 30000);
    }
}

TEST(RevolutionFinishingPasses, ARunPastTheRoomLeftStopsWithNothingToAppend) {
    // The three passes over one line make nine cuts (see above): room for nine takes them all,
    // room for eight none.
    for (const auto& [room, cuts] : {std::pair<int64_t, size_t>{9, 9}, {8, 0}, {0, 0}}) {
        SCOPED_TRACE(room);
        FinishingInput in;
        in.contour = {line(2000, 3000 + 1417, 8000, 3000 + 1417)};
        in.finishunits = 567;
        in.allowance = 1417;
        in.outmatunits = 1000;
        in.toolx = 8000;
        in.tooly = 9000;
        in.depthofcut = 0.4;
        in.maxcuts = room;
        const FinishingResult r = RevolutionFinishingPasses(in);
        EXPECT_EQ(r.cuts.size(), cuts);
        EXPECT_EQ(r.toomany, cuts == 0);
    }
}

TEST(RevolutionFinishingPasses, FarFromTheOriginAndAboveTheAxisLine) {
    // Extents start from the contour itself: beyond any fixed limit, and with every y negative.
    const int32_t far = 2000000000;
    const FinishingResult r =
        finish({line(far, -3000, far - 6000, -3000)}, 500, 500, false, far, -1000);
    EXPECT_EQ(described(r),
              (std::vector<std::string>{"P 2000000000,-1000", "L 2000000000,-3000>1999994000,-3000",
                                        "P 1999994000,-2000"}));
    // A retract height past the machine range: nothing to append.
    const FinishingResult high =
        finish({line(9000, 2147483000, 1000, 2147483000)}, 100, 100, false, 9000, 0, 1000);
    EXPECT_FALSE(high.fits);
    EXPECT_TRUE(high.cuts.empty());
}

TEST(RevolutionFinishingPasses, ParabolaThatCannotBeRebuiltStaysAndStopsTheWalk) {
    // Three points on one horizontal line make no parabola: it stays where it was drawn (its
    // lowering taken back), each pass reports it once, and the walk ends at it.
    ObjectRecord flat = EmptyObjectRecord;
    flat.objtype = ObjSpline;
    flat.x1 = 4000, flat.y1 = 2000;
    flat.x3 = 5000, flat.y3 = 2000;
    flat.x2 = 6000, flat.y2 = 2000;
    const std::vector<ObjectRecord> drawn = {line(9000, 2000, 6000, 2000), flat,
                                             line(4000, 2000, 1000, 2000)};
    const FinishingResult r = finish(drawn, 300, 600, false, 9000, 9000);
    EXPECT_EQ(r.refused, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(std::memcmp(&r.contour[1], &flat, sizeof(ObjectRecord)), 0);
    EXPECT_EQ(described(r), (std::vector<std::string>{
                                "P 9000,9000", "L 9000,2300>6000,2300", "P 6000,3300",
                                "P 9000,3300", "L 9000,2000>6000,2000", "C 6000,2000>4000,2000 0>0",
                                "L 4000,2000>1000,2000", "P 1000,3000"}));
}

// ---- properties over generated profiles

// A profile from large x to small x: flats, shoulders (the face in one piece or two), tapers,
// half circles toward or away from the axis, and parabolas; consecutive objects share ends
// exactly. With `facefirst` it starts with a face rising from the axis at the greatest x, which the
// walk leaves from its foot while the rest hangs off its top.
std::vector<ObjectRecord> generatedProfile(std::mt19937& rng, TPoint& end, bool facefirst) {
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> len(400, 3000);
    std::uniform_int_distribution<int> height(1500, 6000);
    std::vector<ObjectRecord> objects;
    int32_t x = 40000, y = height(rng);
    if (facefirst) {
        objects.push_back(line(x, y - 800, x, y));
    }
    for (int k = 0; k < 10; ++k) {
        const int32_t nx = x - len(rng);
        const int32_t ny = height(rng);
        switch (kind(rng)) {
        case 0:
            objects.push_back(line(x, y, nx, y));
            x = nx;
            break;
        case 1:
            if (len(rng) % 2 == 0) {
                objects.push_back(line(x, y, x, ny));
            } else {
                objects.push_back(line(x, y, x, (y + ny) / 2));
                objects.push_back(line(x, (y + ny) / 2, x, ny));
            }
            y = ny;
            break;
        case 2:
            objects.push_back(line(x, y, nx, ny));
            x = nx, y = ny;
            break;
        case 3:
        case 4: {
            // Centre on the level, so both ends fall on it exactly.
            const int32_t r = (x - nx) / 2;
            const bool away = kind(rng) % 2 == 0;
            objects.push_back(arc(x - r, y, r, away ? 0 : 180 * Deg, away ? 180 * Deg : 360 * Deg));
            x -= 2 * r;
            break;
        }
        default: {
            const int32_t mid = (x + nx) / 2;
            objects.push_back(parabola({nx, ny}, {mid, std::max(y, ny) + 700}, {x, y}));
            x = nx, y = ny;
            break;
        }
        }
    }
    end = {x, y};
    return objects;
}

// How far each sampled point of the object lies on the axis side of the outline (units).
double deepest(const std::vector<profilecheck::Segment>& outline, const ObjectRecord& o) {
    double worst = 0.0;
    for (const profilecheck::Segment& s : profilecheck::profileOf({o})) {
        for (int i = 0; i <= 16; ++i) {
            const gcodecheck::Vec p{s.a.x + (s.b.x - s.a.x) * i / 16,
                                    s.a.y + (s.b.y - s.a.y) * i / 16};
            worst = std::max(worst, profilecheck::depthInside(outline, p) * UnitsPerCm / 10.0);
        }
    }
    return worst;
}

TEST(RevolutionFinishingPasses, GeneratedProfilesBothDirections) {
    std::mt19937 rng(39);
    for (int n = 0; n < 24; ++n) {
        SCOPED_TRACE(n);
        TPoint end;
        const std::vector<ObjectRecord> drawn = generatedProfile(rng, end, n % 2 == 1);
        // Arcs by the degree and parabolas in 100 steps: within a tenth of a unit of the curve.
        const std::vector<profilecheck::Segment> outline =
            profilecheck::profileOf(drawn, 3600, 100);
        const std::vector<int32_t> shifts = FinishingShifts(567, 1417);
        for (bool mirror : {false, true}) {
            SCOPED_TRACE(mirror ? "toward larger x" : "toward smaller x");
            const int32_t startx = mirror ? end.x : 40000;
            const FinishingResult r = finish(drawn, 567, 1417, mirror, startx, 20000);
            ASSERT_TRUE(r.fits);
            // Pass by pass: the contour as it stands with the allowance left after that pass.
            int32_t left = 1417;
            size_t k = 0;
            for (const int32_t shift : shifts) {
                left -= shift;
                std::vector<ObjectRecord> shifted = drawn;
                for (ObjectRecord& o : shifted) {
                    ASSERT_TRUE(ShiftContourObject(o, left));
                }
                const std::vector<profilecheck::Segment> here =
                    profilecheck::profileOf(shifted, 3600, 100);
                ASSERT_LT(k, r.cuts.size());
                ASSERT_EQ(r.cuts[k++].drawn.objtype, ObjPoint) << "approach";
                for (; k < r.cuts.size() && r.cuts[k].drawn.objtype != ObjPoint; ++k) {
                    const ObjectRecord& cut = r.cuts[k].drawn;
                    if (cut.objtype == ObjLine) {
                        for (const profilecheck::Segment& s : profilecheck::profileOf({cut})) {
                            for (int i = 0; i <= 8; ++i) {
                                const gcodecheck::Vec p{s.a.x + (s.b.x - s.a.x) * i / 8,
                                                        s.a.y + (s.b.y - s.a.y) * i / 8};
                                double nearest = INFINITY;
                                for (const profilecheck::Segment& t : here) {
                                    nearest =
                                        std::min(nearest, profilecheck::distanceToSegment(p, t));
                                }
                                EXPECT_LE(nearest * UnitsPerCm / 10.0, 1.0) << "off, cut " << k;
                            }
                        }
                    } else {
                        // A curve is the shifted contour object itself.
                        bool same = false;
                        for (const ObjectRecord& o : shifted) {
                            same = same || (o.objtype == cut.objtype && o.x1 == cut.x1 &&
                                            o.y1 == cut.y1 && o.x2 == cut.x2 && o.y2 == cut.y2 &&
                                            o.y3 == cut.y3 && o.angle1 == cut.angle1);
                        }
                        EXPECT_TRUE(same) << "curve, cut " << k;
                        continue; // lifted off the drawn object itself: out of the part
                    }
                    EXPECT_LE(deepest(outline, cut), 1.0) << "into the part, cut " << k;
                }
                ASSERT_LT(k, r.cuts.size());
                const ObjectRecord& away = r.cuts[k++].drawn;
                ASSERT_EQ(away.objtype, ObjPoint) << "retract";
                EXPECT_EQ(away.x1, mirror ? 40000 : end.x) << "the pass reached the far end";
            }
            EXPECT_EQ(k, r.cuts.size());
        }
    }
}

} // namespace
