// Arcs whose two ends round onto one point while their angles span less than a whole turn reach
// the drawing from DXF (the circle dialog and the arc by clicks refuse them): arcs narrower than a
// unit or a few steps short of a turn. Routed by a click and exported, each is cut as the sweep it
// stores: rs274 accepts the program, a sliver is cut as its chord (no circle) and an arc short of
// a turn round its whole circle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

constexpr int64_t FullTurn = 1296000;
constexpr double Pi12 = 3.14159265359;

// A DXF file of one arc about (100, -100) mm, radius 20 mm, from `start` to `end` degrees.
std::string dxfArc(const std::string& start, const std::string& end) {
    return "  0\nSECTION\n  2\nHEADER\n  9\n$MEASUREMENT\n 70\n1\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n  0\nARC\n  8\n0\n 10\n100.0\n 20\n-100.0\n 30\n0.0\n"
           " 40\n20.0\n 50\n" +
           start + "\n 51\n" + end + "\n  0\nENDSEC\n  0\nEOF\n";
}

// The length the interpreter feeds in the drawing's plane, in mm: straight moves end to end, arcs
// by their turn about their centre (ends at one angle: a whole turn).
double fedLength(const gcodecheck::Rs274Run& run) {
    double x = 0.0, y = 0.0, length = 0.0;
    for (const gcodecheck::Canon& c : run.calls) {
        const bool straight = c.name == "STRAIGHT_FEED" || c.name == "STRAIGHT_TRAVERSE";
        if (!straight && c.name != "ARC_FEED") {
            continue;
        }
        const double ex = c.num(0), ey = c.num(1);
        if (c.name == "STRAIGHT_FEED") {
            length += std::hypot(ex - x, ey - y);
        } else if (c.name == "ARC_FEED") {
            const double cx = c.num(2), cy = c.num(3);
            const double from = std::atan2(y - cy, x - cx), to = std::atan2(ey - cy, ex - cx);
            double turn = c.num(4) > 0 ? to - from : from - to;
            turn = std::fmod(turn + 4.0 * Pi12, 2.0 * Pi12);
            if (turn < 1e-9) {
                turn = 2.0 * Pi12;
            }
            length += std::hypot(x - cx, y - cy) * turn;
        }
        x = ex;
        y = ey;
    }
    return length;
}

class SliverJob : public jobtest::MillingJobTest {
protected:
    static void emptyDrawing() {
        f().objnum = 0;
        f().tracecnt = 0;
        drawobject.Undo();
        TakeSavedCopies(f());
    }

    static void importDxf(const std::string& text) {
        const std::string path = vcltest::tempDir() + "/sliver.dxf";
        exportkit::writeText(path, text);
        seam().QueueFile(path);
        seam().QueueBox(IDOK); // the closing message
        f().ImportDXFClickEvent(f().Import1);
    }
};

TEST_F(SliverJob, ArcsWhoseEndsMeetAreCutAsTheSweepTheyStore) {
    SKIP_WITHOUT_RS274();
    showMainWindow();
    setMillingRates();
    struct Case {
        const char* what;
        const char *start, *end; // a DXF arc
        bool whole;              // cut round its circle
        bool inches = false;
    };
    const Case cases[] = {
        {"0.0003 degree", "349.9997", "350", false},
        {"0.003 degree across 0", "359.9985", "0.0015", false},
        {"0.001 degree short of a turn", "350.001", "350", true},
        {"in inches, 0.001 degree short of a turn", "350.001", "350", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        emptyDrawing();
        seam().boxes.clear();
        importDxf(dxfArc(c.start, c.end));
        ASSERT_EQ(f().objnum, 1);
        const ObjectRecord arc = ObjectArray[0];
        ASSERT_EQ(arc.objtype, ObjCircle);
        ASSERT_TRUE(arc.x1 == arc.x2 && arc.y1 == arc.y2) << "the ends meet";
        const int64_t span = int64_t(arc.angle2) - arc.angle1;
        ASSERT_TRUE(span > 0 && span < FullTurn) << span;
        EXPECT_EQ(span > FullTurn / 2, c.whole);

        // Machine > Rout Automatically, clicked on the arc's ends.
        const double perpixel = unitconv.pixtomach;
        ASSERT_NO_FATAL_FAILURE(
            routByClick(int(std::lround(arc.x1 / perpixel)), int(std::lround(arc.y1 / perpixel))));
        ASSERT_EQ(f().tracecnt, 1);
        // Machine > Export; the checks of the moves against the script take every arc record
        // for an arc, so the cut is measured here.
        const std::string name = vcltest::tempDir() + "/case" + std::to_string(&c - cases);
        exportForMilling(name + ".rs", name + ".nc");
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(name + ".nc");
        ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(name + ".nc");
        // The program's length unit per machine unit (mm, or inches) and 0.01 mm in it: a
        // sliver's chord and the step back to its stored end, or its whole circle and that step.
        const double unit = c.inches ? 1.0 / 14400.0 : 10.0 / jobtest::UnitsPerCm;
        const double tolerance = c.inches ? 0.01 / 25.4 : 0.01;
        const double stored = arc.radius * unit * double(span) / FullTurn * 2.0 * Pi12;
        EXPECT_NEAR(fedLength(run), stored, tolerance) << run.output;
    }
}

} // namespace
