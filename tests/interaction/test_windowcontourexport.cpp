// A closed contour of a line, an arc across 0 degrees, a parabola and a line, with a drill point
// inside, moved by window with the base and target clicks, moved again by F9, the F9 undone and
// repeated, then scaled by window to half size with DUPLICATE off, in both units and in a
// scrolled view: routed by one click the contour is one chain (one rapid to it, one to the drill
// point), and rs274 runs the exported G-code along exactly the rout records.
#include "interaction/clicksteps.h"

#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"
#include "render/drawobject.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::clearDrawing;
using routingtest::expectRoutingConsistent;

class WindowContourExportTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        f().routautowarningshown = true;
        f().routwindowhintshown = true;
        f().routadviceshown = true;
        f().depthwarningshown = true;
        f().nothingselectedshown = true;
        routingtest::feedWordsOn();
        f().rapidrate = 300.0;
        f().zoriginsurface = 1;
        f().clearance = 0.5;
        f().firstroutlocation = 3;
        f().invertxy = 0;
        f().holdzdistance = -1.0;
        f().drilldiameter = 0.3175;
    }

    // Canvas pixel (x, y) in machine units in the current view (zoom 1, no origin shift).
    static TPoint at(double x, double y) {
        return TPoint{RoundHalfAway((x + f().scrollx) * unitconv.pixtomach),
                      RoundHalfAway((y + f().scrolly) * unitconv.pixtomach)};
    }
    static TPoint shown(int32_t x, int32_t y) {
        return TPoint{int(std::lround(x / unitconv.pixtomach)) - f().scrollx,
                      int(std::lround(y / unitconv.pixtomach)) - f().scrolly};
    }
    static void addLine(TPoint a, TPoint b) {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjLine;
        r.x1 = a.x, r.y1 = a.y, r.x2 = b.x, r.y2 = b.y;
        add(r);
    }

    // The contour (200,150)-(300,150), the arc about (300,200) from -90 to 90 degrees, the
    // parabola from (300,250) through (250,280) to (200,250), the line back up to (200,150); and
    // a drill point at (250,200).
    static void addContour() {
        const TPoint p0 = at(200, 150), p1 = at(300, 150), p2 = at(300, 250), p3 = at(200, 250);
        addLine(p0, p1);
        ObjectRecord arc = EmptyObjectRecord;
        arc.objtype = ObjCircle;
        const TPoint c = at(300, 200);
        arc.x3 = c.x, arc.y3 = c.y;
        arc.radius = p2.y - c.y;
        arc.x1 = c.x, arc.y1 = c.y - arc.radius;
        arc.x2 = c.x, arc.y2 = c.y + arc.radius;
        arc.angle1 = -90 * 3600;
        arc.angle2 = 90 * 3600;
        add(arc);
        EXPECT_EQ(p1.y, arc.y1) << "fixture arc start";
        ObjectArray[f().objnum] = EmptyObjectRecord;
        const TPoint m = at(250, 280);
        drawobject.SpineUsing3Points(arc.x2, arc.y2, m.x, m.y, p3.x, p3.y, true, false);
        ASSERT_EQ(splinefailed, 0);
        addLine(p3, p0);
        ObjectRecord point = EmptyObjectRecord;
        point.objtype = ObjPoint;
        const TPoint d = at(250, 200);
        point.x1 = point.x2 = d.x;
        point.y1 = point.y2 = d.y;
        add(point);
    }

    // Every end of the four contour objects meets an end of another one (a parabola's ends may be
    // stored either way round).
    static void expectClosed(const std::string& when) {
        std::vector<std::pair<int32_t, int32_t>> ends;
        for (int32_t k = 0; k < 4; ++k) {
            ends.emplace_back(ObjectArray[k].x1, ObjectArray[k].y1);
            ends.emplace_back(ObjectArray[k].x2, ObjectArray[k].y2);
        }
        for (size_t e = 0; e < ends.size(); ++e) {
            EXPECT_EQ(std::count(ends.begin(), ends.end(), ends[e]), 2)
                << when << ": end " << e % 2 << " of object " << e / 2 << " at (" << ends[e].first
                << ", " << ends[e].second << ") meets no other end";
        }
    }
};

TEST_F(WindowContourExportTest, AContourMovedRedoneAndScaledByWindowIsCutAsOneChain) {
    SKIP_WITHOUT_RS274();
    struct View {
        const char* name;
        bool metric;
        int sx, sy;
    };
    const View views[] = {{"metric", true, 0, 0},
                          {"imperial", false, 0, 0},
                          {"metric, scrolled", true, 100, 60},
                          {"imperial, scrolled", false, 100, 60}};
    int run = 0;
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        if (v.metric) {
            f().UnitMetricClickEvent(&f());
        } else {
            f().UnitImperialClickEvent(&f());
        }
        setView(1.0, 0.0, 0.0, v.sx, v.sy);
        clearDrawing();
        ASSERT_NO_FATAL_FAILURE(addContour());
        ASSERT_EQ(f().objnum, 5);
        drawobject.Undo();

        // Edit > Copy by window with DUPLICATE off: a move of everything by (20, 15) pixels.
        f().duplicate = false;
        f().copyseg = f().winchk = true;
        click(150, 100);
        click(420, 330);
        ASSERT_EQ(f().objnum, 10);
        click(250, 200);
        move(262, 210);
        click(270, 215);
        ASSERT_EQ(f().objnum, 5);
        ASSERT_TRUE(f().lastoperation[1]);
        f().copyseg = false;
        expectClosed("after the move");
        f().RedoClkfunc();
        const std::vector<ObjectRecord> twice(ObjectArray, ObjectArray + 5);
        f().UndoClkfunc();
        f().RedoClkfunc();
        ASSERT_EQ(f().objnum, 5);
        EXPECT_TRUE(std::equal(twice.begin(), twice.end(), ObjectArray)) << "F9 after its Undo";
        expectClosed("after F9");
        const TPoint moved = shown(ObjectArray[4].x1, ObjectArray[4].y1);
        EXPECT_EQ(moved.x, 290);
        EXPECT_EQ(moved.y, 230);

        // Edit > Scale by window, 50 %, DUPLICATE off.
        const ObjectRecord drill = ObjectArray[4];
        f().scalesel = true;
        f().inputvalue = 50.0;
        click(150, 100);
        click(460, 380);
        f().scalesel = f().winchk = false;
        ASSERT_EQ(f().objnum, 5);
        EXPECT_EQ(ObjectArray[4].x1, RoundHalfAway(drill.x1 * 0.5)) << "scaled about the origin";
        EXPECT_EQ(ObjectArray[4].y1, RoundHalfAway(drill.y1 * 0.5));
        expectClosed("after the scale");

        // Routing by one click on the first line, then Machine > Export.
        const TPoint line = shown((ObjectArray[0].x1 + ObjectArray[0].x2) / 2,
                                  (ObjectArray[0].y1 + ObjectArray[0].y2) / 2);
        f().routprof = true;
        click(line.x, line.y);
        ASSERT_EQ(f().tracecnt, 5);
        expectRoutingConsistent("after the routing");

        const std::string name = vcltest::tempDir() + "/windowcontour" + std::to_string(run++);
        vcl::TestSeam& s = static_cast<vcl::TestSeam&>(vcl::CurrentSeam());
        s.QueueFile(name + ".rs");
        s.QueueFile(name + ".nc");
        s.QueueBox(IDOK); // the export's reminder
        f().Export1Click(f().Export1);
        ASSERT_TRUE(std::filesystem::exists(name + ".nc"));
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadRoutScriptLines(name + ".rs", lines));
        const std::vector<RoutRecord> records = ParseRoutLines(lines);
        int moves = 0;
        int cuts = 0;
        for (const RoutRecord& r : records) {
            (r.kind == RoutKind::Move ? moves : cuts) += 1;
        }
        EXPECT_EQ(moves, 2) << "one rapid to the contour, one to the drill point\n"
                            << gcodecheck::readAll(name + ".rs");
        const gcodecheck::Rs274Run g = gcodecheck::runRs274(name + ".nc");
        ASSERT_TRUE(g.accepted) << g.errors << "\n" << gcodecheck::readAll(name + ".nc");
        const gcodecheck::Report report =
            gcodecheck::compare(g, records, GCodeSettingsOf(f()), true);
        EXPECT_TRUE(report.faults.empty()) << report.text() << gcodecheck::readAll(name + ".nc");
    }
    f().UnitMetricClickEvent(&f());
}

} // namespace
