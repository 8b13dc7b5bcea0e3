// Small contours of three-point arcs scaled up twice by the largest factor, or many times by a
// small one, then routed by a click and exported for milling: the export writes both files and
// rs274 follows every arc.
#include <gtest/gtest.h>

#include <QTest>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "interaction/clicksteps.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/interaction/routingcheck.h"

namespace {

using routingtest::clearDrawing;
using routingtest::lineAt;
using routingtest::mu;

class ScaledArcExport : public allwindowstest::AllWindowsTest {
protected:
    // Edit > Scale with DUPLICATE off on object `index`, as the click frame runs the step: the
    // copy goes to the end of the drawing and the source leaves it.
    static void scaleObject(int32_t index, double percent) {
        f().scalesel = true;
        f().winchk = false;
        f().duplicate = false;
        f().inputvalue = percent;
        f().nearestobj = index;
        ClickContext click;
        clicksteps::ScaleSegment(f(), click);
    }
    // Edit > Protrusion the same way, about `focus`.
    static void protrudeObject(int32_t index, double percent, TPoint focus) {
        f().protrusion = true;
        f().winchk = false;
        f().duplicate = false;
        f().inputvalue = percent;
        f().transbase = focus;
        f().nearestobj = index;
        ClickContext click;
        clicksteps::ProtrudeSegment(f(), click);
    }
};

TEST_F(ScaledArcExport, ThreePointArcsScaledUpAreStillCut) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    setMillingRates();

    // Each contour: a bulge through three points (in unzoomed pixels) closed by a line under it,
    // scaled `times` times by `percent` (about the origin, or a protrusion about a point above
    // the bulge): 100 times as large, or some 19 times in 60 small steps.
    struct Case {
        const char* name;
        double x1, y1, xm, ym, x2, y2;
        bool protrude;
        double percent;
        int times;
    };
    const Case cases[] = {
        {"a shallow bulge", 2.0, 3.0, 3.0, 2.3, 4.0, 3.0, false, 1000.0, 2},
        {"a lopsided bulge", 2.1, 3.1, 2.7, 2.2, 4.3, 3.1, false, 1000.0, 2},
        {"most of a circle", 2.5, 3.0, 3.2, 1.6, 3.9, 3.0, false, 1000.0, 2},
        {"a lopsided bulge protruded", 2.1, 3.1, 2.7, 2.2, 4.3, 3.1, true, 1000.0, 2},
        {"a lopsided bulge in small steps", 10.5, 15.5, 13.5, 11.0, 21.5, 15.5, false, 105.0,
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        ObjectArray[0] = EmptyObjectRecord;
        drawobject.ArcUsing3Points(mu(c.x1), mu(c.y1), mu(c.xm), mu(c.ym), mu(c.x2), mu(c.y2),
                                   true);
        ASSERT_EQ(arcfailed, 0);
        ASSERT_EQ(f().objnum, 1);
        ObjectArray[1] = lineAt(c.x2, c.y2, c.x1, c.y1);
        ObjectArray[1].x1 = ObjectArray[0].x2; // closed on the arc's own ends
        ObjectArray[1].y1 = ObjectArray[0].y2;
        ObjectArray[1].x2 = ObjectArray[0].x1;
        ObjectArray[1].y2 = ObjectArray[0].y1;
        RoutedFlagArray[1] = false;
        RoutIndexArray[1] = -1;
        f().objnum = 2;
        drawobject.Undo();

        // The arc, then the line, in turn: every scaling moves its copy to the end.
        for (int k = 0; k < 2 * c.times; ++k) {
            if (c.protrude) {
                protrudeObject(0, c.percent, TPoint{mu(2.0), mu(1.5)});
            } else {
                scaleObject(0, c.percent);
            }
        }
        ASSERT_EQ(f().objnum, 2);
        ASSERT_EQ(ObjectArray[0].objtype, ObjCircle);
        ASSERT_EQ(ObjectArray[1].objtype, ObjLine);
        f().scalesel = false;
        f().protrusion = false;

        const double liney = ObjectArray[1].y1 / enginetest::MetricScale;
        const double linex = (ObjectArray[1].x1 + ObjectArray[1].x2) / 2.0 /
                             enginetest::MetricScale;
        ASSERT_NO_FATAL_FAILURE(routByClick(int(linex + 0.5), int(liney + 0.5)));
        ASSERT_EQ(f().tracecnt, 2) << "the arc and the line are one contour";

        const std::string dir = vcltest::tempDir();
        const std::string script = dir + "/scaled.rs";
        const std::string gcode = dir + "/scaled.nc";
        std::filesystem::remove(script);
        std::filesystem::remove(gcode);
        exportForMilling(script, gcode);
        ASSERT_TRUE(std::filesystem::exists(gcode)) << "the export refused the scaled arc";

        std::vector<std::string> lines;
        ASSERT_TRUE(ReadRoutScriptLines(script, lines));
        const std::vector<RoutRecord> records = ParseRoutLines(lines);
        if (gcodecheck::rs274Program().empty()) {
            continue; // the G-code is not checked
        }
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
        ASSERT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
        const gcodecheck::Report report =
            gcodecheck::compare(run, records, GCodeSettingsOf(f()), true);
        EXPECT_TRUE(report.faults.empty()) << report.text() << gcodecheck::readAll(gcode);
        EXPECT_EQ(report.arcs, 1);
    }
}

} // namespace
