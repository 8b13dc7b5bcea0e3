// Closed polylines as other programs write them, their first vertex repeated at the end (or a
// vertex written twice), reach the drawing from DXF with a line of no length at a corner. Routed
// by a click and exported with the path-mode words on, every corner is cut in exact-stop mode: a
// line of no length has no direction to carry a blend across the corner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "files/projectcommands.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/cnc/exportkit.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/jobfixture.h"
#include "vcl/seam.h"

namespace {

// A DXF file of one closed LWPOLYLINE through `vertices` (mm, in the file's y-up frame).
std::string dxfPolyline(const std::vector<std::pair<int, int>>& vertices) {
    std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$MEASUREMENT\n 70\n1\n  0\nENDSEC\n"
                       "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  8\n0\n 90\n" +
                       std::to_string(vertices.size()) + "\n 70\n1\n";
    for (const auto& [x, y] : vertices) {
        text += " 10\n" + std::to_string(x) + "\n 20\n" + std::to_string(y) + "\n";
    }
    return text + "  0\nENDSEC\n  0\nEOF\n";
}

// Each corner of the cut: two straight feeds in a row at one depth whose directions differ by
// more than the blend tolerance. The first of them runs in exact-stop mode, so the controller
// stops at the corner rather than rounding it. Feeds of no length in the plane are passed over.
// Returns the number of corners seen.
int expectCornersStopExactly(const gcodecheck::Rs274Run& run, double tolerancedegrees) {
    bool exact = true;
    double x = 0.0, y = 0.0, z = 0.0;
    bool before = false; // a feed in the plane ends where the next may turn
    double beforedirection = 0.0;
    bool beforeexact = true;
    int corners = 0;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name == "SET_MOTION_CONTROL_MODE") {
            exact = !c.args.empty() && c.args[0] == "CANON_EXACT_PATH";
            continue;
        }
        if (c.name != "STRAIGHT_FEED" && c.name != "STRAIGHT_TRAVERSE" && c.name != "ARC_FEED") {
            continue;
        }
        const double dx = c.num(0) - x, dy = c.num(1) - y, dz = c.num(2) - z;
        x = c.num(0), y = c.num(1), z = c.num(2);
        if (c.name != "STRAIGHT_FEED" || std::fabs(dz) > 1e-9) {
            before = false; // a rapid, an arc or a change of depth
            continue;
        }
        if (std::hypot(dx, dy) < 1e-9) {
            continue;
        }
        const double direction = std::atan2(dy, dx) * 180.0 / 3.14159265358979;
        if (before) {
            double turn = std::fabs(direction - beforedirection);
            turn = std::min(turn, 360.0 - turn);
            if (turn > tolerancedegrees) {
                ++corners;
                EXPECT_TRUE(beforeexact)
                    << "a corner of " << turn << " degrees blended at " << c.line;
            }
        }
        before = true;
        beforedirection = direction;
        beforeexact = exact;
    }
    return corners;
}

class PolylineJob : public jobtest::MillingJobTest {};

TEST_F(PolylineJob, ACornerOfNoLengthLineIsCutInExactStop) {
    SKIP_WITHOUT_RS274();
    showMainWindow();
    setMillingRates();
    f().metricfunc(&f());
    ASSERT_EQ(f().issueg61g64, 1);
    ASSERT_EQ(f().continuoustolerance, 0.5);
    using V = std::vector<std::pair<int, int>>;
    const V square = {{40, 40}, {140, 40}, {140, 100}, {40, 100}};
    struct Case {
        std::string what;
        V vertices;
    };
    std::vector<Case> cases;
    // Every start corner, either way round, the first vertex repeated at the end.
    for (int start = 0; start < 4; ++start) {
        for (bool reversed : {false, true}) {
            V v;
            for (int k = 0; k < 4; ++k) {
                v.push_back(square[size_t(reversed ? (start + 4 - k) % 4 : (start + k) % 4)]);
            }
            v.push_back(v.front());
            cases.push_back({"start " + std::to_string(start) + (reversed ? ", reversed" : ""), v});
        }
    }
    // A vertex written twice in the middle, and a triangle closed the same way.
    cases.push_back(
        {"a middle vertex twice", {{40, 40}, {140, 40}, {140, 100}, {140, 100}, {40, 100}}});
    cases.push_back({"a triangle", {{40, 100}, {40, 40}, {140, 40}, {40, 100}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().objnum = 0;
        f().tracecnt = 0;
        drawobject.Undo();
        TakeSavedCopies(f());
        seam().boxes.clear();
        const std::string dxf = vcltest::tempDir() + "/polyline.dxf";
        exportkit::writeText(dxf, dxfPolyline(c.vertices));
        seam().QueueFile(dxf);
        seam().QueueBox(IDOK); // the closing message
        f().ImportDXFClickEvent(f().Import1);
        ASSERT_EQ(f().objnum, int32_t(c.vertices.size()))
            << "a line for each side, one of no length";

        // Machine > Rout Automatically, clicked on the first side's first end (the mouse moved
        // away first: the pick follows the mouse).
        const ObjectRecord first = ObjectArray[0];
        const double perpixel = unitconv.pixtomach;
        realMove(5, 5);
        ASSERT_NO_FATAL_FAILURE(routByClick(int(std::lround(first.x1 / perpixel)),
                                            int(std::lround(first.y1 / perpixel))));
        ASSERT_EQ(f().tracecnt, f().objnum);
        const std::string name = vcltest::tempDir() + "/polyline" + std::to_string(&c - &cases[0]);
        exportForMilling(name + ".rs", name + ".nc");
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(name + ".nc");
        ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(name + ".nc");
        const gcodecheck::Report report =
            gcodecheck::compare(run, scriptRecords(name + ".rs"), GCodeSettingsOf(f()), true);
        EXPECT_TRUE(report.faults.empty()) << report.text();
        const int sides = int(c.vertices.size()) - 1;
        EXPECT_GE(expectCornersStopExactly(run, 0.5), sides - 1)
            << gcodecheck::readAll(name + ".nc");
    }
}

} // namespace
