// Generated toolpaths exported with Machine > Export and run through rs274, which accepts the
// G-code and follows the rout script. Zig-zag pockets of every order on zones at the shape's
// limits (a free width an exact multiple of the step, so that the last link has no length; a zone
// two steps high, so that every stroke has none; a zone of two steps each way), saved and opened
// again first: every line is cut at the one cutting depth inside the zone less the step. Circular
// pockets on arcs, rings routed either way: each ring cut as one arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cam/circularpocket.h"
#include "cnc/routscript.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"

namespace {

constexpr double MuPerMm = 566.929133858;

class GeneratedExport : public allwindowstest::AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        setMillingRates();
    }
};

TEST_F(GeneratedExport, ZonesAtTheShapesLimitsAreCutWholeAtTheirDepth) {
    SKIP_WITHOUT_RS274();
    struct Case {
        int member;
        int32_t left, top, right, bottom, step;
    };
    const Case cases[] = {
        {1, 10000, 10000, 10900, 10600, 150}, // free width 600: the last link has no length
        {2, 10000, 10000, 11000, 10300, 150}, // two steps high: no stroke has a length
        {3, 10000, 10000, 10300, 10300, 150}, // two steps each way: three lines in one place
        {4, 20000, 20000, 21798, 29000, 899}, {5, 10000, 10000, 11000, 10600, 150},
        {6, 10000, 10000, 11000, 10300, 150}, {7, 20000, 20000, 29000, 21798, 899},
        {8, 20000, 20000, 29000, 23600, 899},
    };
    using Member =
        void (TForm_Mivelta::*)(TForm_Mivelta*, int32_t, int32_t, int32_t, int32_t, int32_t);
    const Member members[8] = {
        &TForm_Mivelta::zigzag1pocketfunc, &TForm_Mivelta::zigzag2pocketfunc,
        &TForm_Mivelta::zigzag3pocketfunc, &TForm_Mivelta::zigzag4pocketfunc,
        &TForm_Mivelta::zigzag5pocketfunc, &TForm_Mivelta::zigzag6pocketfunc,
        &TForm_Mivelta::zigzag7pocketfunc, &TForm_Mivelta::zigzag8pocketfunc};
    const std::string dir = vcltest::tempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE("member " + std::to_string(c.member));
        f().objnum = 0;
        f().tracecnt = 0;
        std::fill(RoutedFlagArray, RoutedFlagArray + 100, false);
        std::fill(RoutIndexArray, RoutIndexArray + 100, -1);
        (f().*members[c.member - 1])(&f(), c.left, c.top, c.right, c.bottom, c.step);
        drawobject.Undo();
        ASSERT_GE(f().objnum, 3);
        // File > Save As and File > Open give the pocket back, lines of no length included.
        const std::vector<ObjectRecord> made(ObjectArray, ObjectArray + f().objnum);
        const std::vector<ObjectRecord> routs(RoutObjectArray, RoutObjectArray + f().tracecnt);
        const std::string name = dir + "/zone" + std::to_string(c.member);
        seam().QueueFile(name + ".cad");
        f().FileSaveAsClickEvent(&f());
        seam().QueueFile(name + ".cad");
        f().Open1Click(&f());
        ASSERT_EQ(f().objnum, int32_t(made.size()));
        ASSERT_EQ(f().tracecnt, int32_t(routs.size()));
        for (size_t k = 0; k < made.size(); ++k) {
            EXPECT_TRUE(ObjectArray[k] == made[k] && RoutObjectArray[k] == routs[k]) << k;
        }
        exportForMilling(name + ".rs", name + ".nc");
        ASSERT_TRUE(std::filesystem::exists(name + ".nc"))
            << (seam().boxes.empty() ? std::string() : seam().boxes.back().text);
        gcodecheck::Rs274Run run;
        ASSERT_NO_FATAL_FAILURE(gcodecheck::expectExportFollowsScript(name + ".nc", name + ".rs",
                                                                      GCodeSettingsOf(f()), run));

        // The feeds at the lowest depth reached: every line of the pocket, inside the zone less
        // the step (0.002 mm).
        double deepest = 0.0;
        for (const gcodecheck::Canon& k : run.calls) {
            if (k.name == "STRAIGHT_FEED") {
                deepest = std::min(deepest, k.num(2));
            }
        }
        const double x0 = (c.left + c.step) / MuPerMm - 0.002;
        const double x1 = (c.right - c.step) / MuPerMm + 0.002;
        const double y0 = (c.top + c.step) / MuPerMm - 0.002;
        const double y1 = (c.bottom - c.step) / MuPerMm + 0.002;
        double x = 0.0, y = 0.0, z = 0.0;
        int cuts = 0;
        for (const gcodecheck::Canon& k : run.calls) {
            if (k.name != "STRAIGHT_TRAVERSE" && k.name != "STRAIGHT_FEED") {
                continue;
            }
            const double nx = k.num(0), ny = k.num(1), nz = k.num(2);
            if (k.name == "STRAIGHT_FEED" && std::abs(nz - deepest) < 1e-6 &&
                std::abs(z - deepest) < 1e-6) {
                ++cuts;
                for (const double px : {x, nx}) {
                    EXPECT_TRUE(px >= x0 && px <= x1) << k.line;
                }
                for (const double py : {y, ny}) {
                    EXPECT_TRUE(py >= y0 && py <= y1) << k.line;
                }
            } else if (k.name == "STRAIGHT_FEED") {
                // Only the plunge from the surface feeds above the depth.
                EXPECT_TRUE(std::abs(nx - x) < 1e-9 && std::abs(ny - y) < 1e-9) << k.line;
            }
            x = nx;
            y = ny;
            z = nz;
        }
        EXPECT_EQ(cuts, f().tracecnt) << "every line of the pocket cut";
        EXPECT_LT(deepest, -f().depthofcut * 10.0 + 1e-3) << "the depth of cut reached";
    }
}

// Circular pockets on arcs starting at four angles with four sweeps up to nearly a whole turn,
// inside without a size and outside with one, their rings routed as drawn or turned: rs274
// accepts the export, which follows the rout script, and cuts each ring as one arc.
TEST_F(GeneratedExport, CircularPocketsOnArcsEitherWayAreCutRingByRing) {
    SKIP_WITHOUT_RS274();
    const double rad = 3.14159265359 / 180.0 / 3600.0;
    int pocket = 0;
    for (const int32_t a1 : {0, 45 * 3600, 170 * 3600, 300 * 3600}) {
        for (const int32_t sweep : {30 * 3600, 120 * 3600, 200 * 3600, 359 * 3600}) {
            for (const bool inside : {true, false}) {
                for (const bool reversed : {false, true}) {
                    SCOPED_TRACE("arc from " + std::to_string(a1 / 3600) + " over " +
                                 std::to_string(sweep / 3600) +
                                 (inside ? ", inside" : ", outside") +
                                 (reversed ? ", turned" : ""));
                    f().objnum = 0;
                    f().tracecnt = 0;
                    std::fill(RoutedFlagArray, RoutedFlagArray + 100, false);
                    std::fill(RoutIndexArray, RoutIndexArray + 100, -1);
                    ObjectRecord c = EmptyObjectRecord;
                    c.objtype = ObjCircle;
                    c.x3 = 60000;
                    c.y3 = 60000;
                    c.radius = 12000;
                    c.angle1 = a1;
                    c.angle2 = a1 + sweep;
                    c.x1 = RoundHalfAway(c.x3 + c.radius * std::cos(c.angle1 * rad));
                    c.y1 = RoundHalfAway(c.y3 + c.radius * std::sin(c.angle1 * rad));
                    c.x2 = RoundHalfAway(c.x3 + c.radius * std::cos(c.angle2 * rad));
                    c.y2 = RoundHalfAway(c.y3 + c.radius * std::sin(c.angle2 * rad));
                    c.diameter = f().drilldiameter;
                    c.depth = f().depthofcut;
                    ObjectArray[f().objnum++] = c;
                    // The click on the arc's middle direction, 1000 units in or out.
                    const double middle = (c.angle1 + c.angle2) * 0.5 * rad;
                    const double d = inside ? 11000 : 13000;
                    const TDoublePoint side{c.x3 + d * std::cos(middle),
                                            c.y3 + d * std::sin(middle)};
                    const int32_t rings =
                        MakeCircularPocket(f(), 0, side, reversed, inside ? -1.0 : 2.0);
                    drawobject.Undo();
                    ASSERT_GT(rings, 0);
                    const std::string name =
                        vcltest::tempDir() + "/arcpocket" + std::to_string(pocket++);
                    exportForMilling(name + ".rs", name + ".nc");
                    ASSERT_TRUE(std::filesystem::exists(name + ".nc"));
                    gcodecheck::Rs274Run run;
                    ASSERT_NO_FATAL_FAILURE(gcodecheck::expectExportFollowsScript(
                        name + ".nc", name + ".rs", GCodeSettingsOf(f()), run));
                    int arcs = 0;
                    for (const gcodecheck::Canon& call : run.calls) {
                        arcs += call.name == "ARC_FEED" ? 1 : 0;
                    }
                    EXPECT_EQ(arcs, rings);
                }
            }
        }
    }
}

} // namespace
