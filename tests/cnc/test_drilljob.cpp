// Drill points in a milling job, drawn, routed and exported by the user's own steps: holes placed
// by mouse on the corners of a shallow engraved outline, each at a depth of its own set through
// Machine > Depth of Cut : Custom, routed by one click of Machine > Rout Automatically and exported
// for milling; LinuxCNC's rs274 runs the G-code, and every hole must be drilled to its own depth,
// no deeper, in steps no larger than the depth per pass.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Point_parameters.h"
#include "model/objectstore.h"
#include "settings/C_select.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/support/vcltest.h"

namespace {

class DrillJob : public allwindowstest::AllWindowsTest {
protected:
    // Machine > Depth of Cut : Custom, `depth` by passes of `single`, in the unit shown.
    static void customDepth(const std::string& depth, const std::string& single) {
        TForm_InputParameter* box = Form_InputParameter;
        f().DepthofCut1->Click();
        ASSERT_TRUE(box->Visible());
        box->Edit_X1->Text = depth;
        box->Edit_X2->Text = single;
        seam().QueueBox(IDOK); // the finish notice, once per run
        box->Butn_ContinueClickEventfunc(box);
        ASSERT_FALSE(box->Visible());
    }

    // Draw > Point with "Use Mouse", Continue, then a real click at each of `at`.
    static void pointsByMouse(const std::vector<std::pair<int, int>>& at) {
        ASSERT_NO_FATAL_FAILURE(useMouseFrom(f().Point1, Form_PointParameters));
        for (const auto& [x, y] : at) {
            ASSERT_NO_FATAL_FAILURE(realClick(x, y));
        }
    }
};

// Holes placed by mouse at 0.5, 0.7 and 1.0 cm, then an outline engraved 0.1 cm deep drawn through
// them, in passes of 0.4 cm: routed by one click of Rout Automatically, or object by object, the
// holes stand inside the outline's chain, whose levels go down to its deepest hole (0.4, 0.8 and
// 1.0 cm). A hole whose depth lies between two levels was left out of the level that passes its
// depth, so it stayed at the level above: the 0.5 cm hole 1 mm short, the 0.7 cm hole 3 mm short.
// In millimetres without peck drilling and in inches with it.
TEST_F(DrillJob, HolesOnTheCornersOfAShallowOutlineAreDrilledToTheirOwnDepths) {
    lathemode = false;
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_EQ(designattr.materialcode, 4); // "Other", the start-up material
    setMillingRates();
    designattr.thickness = 3.0; // a board deeper than every hole: no clamping warning
    f().firstroutlocation = 3;  // the drawing's own coordinates in the G-code
    f().invertxy = 0;
    struct Case {
        const char* name;
        bool metric;
        bool peck;
        bool automatic; // Rout Automatically by one click, or Semi-Automatically object by object
    } cases[] = {{"mm", true, false, true}, {"inch_peck", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new drawing for each case, in the case's unit.
        f().objnum = 0;
        f().tracecnt = 0;
        for (int32_t i = 0; i < ObjectCapacity; ++i) {
            RoutedFlagArray[i] = false;
            RoutIndexArray[i] = -1;
        }
        if (c.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        f().peckdrilling = c.peck;
        auto typed = [&c](double cm) { return std::to_string(c.metric ? cm : cm / 2.54); };

        // A hole on three corners of the outline to come, each at its own depth.
        const struct {
            int x, y;
            double depth;
        } holes[] = {{100, 100, 0.5}, {300, 100, 0.7}, {300, 250, 1.0}};
        WORD esc = 27;
        for (const auto& h : holes) {
            ASSERT_NO_FATAL_FAILURE(customDepth(typed(h.depth), typed(0.4)));
            ASSERT_NO_FATAL_FAILURE(pointsByMouse({{h.x, h.y}}));
            f().EscKeyPressfunc(&f(), &esc);
        }
        ASSERT_EQ(f().objnum, 3);
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(ObjectArray[k].objtype, ObjPoint);
            EXPECT_NEAR(ObjectArray[k].depth, holes[k].depth, 1e-5); // typed to six decimals
        }

        // The outline through them, engraved 0.1 cm deep: three lines of an open U.
        ASSERT_NO_FATAL_FAILURE(customDepth(typed(0.1), typed(0.4)));
        ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 100, 300, 100));
        ASSERT_NO_FATAL_FAILURE(realClick(300, 250));
        ASSERT_NO_FATAL_FAILURE(realClick(100, 250));
        f().EscKeyPressfunc(&f(), &esc);
        ASSERT_EQ(f().objnum, 6);

        if (c.automatic) {
            // Machine > Rout Automatically, one click on the outline's first side.
            ASSERT_NO_FATAL_FAILURE(routByClick(200, 100));
        } else {
            // Machine > Rout Semi-Automatically, a click on each object in turn, each side near
            // the end it is cut from: hole, side, hole, side, hole, side.
            f().RoutSemiAutomatic1->Click();
            ASSERT_TRUE(f().routprofsemiauto);
            for (const auto& [x, y] : {std::pair{100, 100},
                                       {120, 100},
                                       {300, 100},
                                       {300, 120},
                                       {300, 250},
                                       {280, 250}}) {
                ASSERT_NO_FATAL_FAILURE(realClick(x, y));
            }
            f().EscKeyPressfunc(&f(), &esc);
        }
        ASSERT_EQ(f().tracecnt, 6);

        const std::string dir = vcltest::tempDir();
        const std::string name = dir + "/holes_" + c.name;
        exportForMilling(name + ".rs", name + ".nc");
        gcodecheck::Rs274Run run;
        SKIP_WITHOUT_RS274();
        ASSERT_NO_FATAL_FAILURE(gcodecheck::expectExportFollowsScript(name + ".nc", name + ".rs",
                                                                      GCodeSettingsOf(f()), run));

        // The depths the tool reaches, in mm below the surface, over each hole, in order.
        const double tomm = c.metric ? 1.0 : 25.4;
        const double surface = f().zoriginsurface != 0 ? 0.0 : -f().clearance * 10.0;
        for (int k = 0; k < 3; ++k) {
            const ObjectRecord& p = ObjectArray[k];
            const double px = p.x1 / 566.929133858, py = p.y1 / 566.929133858;
            std::vector<double> depths;
            for (const gcodecheck::Canon& call : run.calls) {
                if (call.name == "STRAIGHT_FEED" && std::fabs(call.num(0) * tomm - px) < 0.005 &&
                    std::fabs(call.num(1) * tomm - py) < 0.005) {
                    depths.push_back(surface - call.num(2) * tomm);
                }
            }
            std::string seen;
            for (double d : depths) {
                seen += " " + std::to_string(d);
            }
            ASSERT_FALSE(depths.empty()) << "hole " << k << " never reached";
            const double deepest = *std::max_element(depths.begin(), depths.end());
            // rs274 prints inches to four decimals: 0.0013 mm either way.
            EXPECT_NEAR(deepest, holes[k].depth * 10.0, 0.003) << "hole " << k << ":" << seen;
            // A pass is the typed depth in whole units, plus one.
            const double pass = (std::trunc(0.4 * 5669.29133858) + 1.0) / 566.929133858;
            double reached = 0.0;
            for (double d : depths) {
                EXPECT_LE(d - reached, pass + 0.003)
                    << "hole " << k << " bitten deeper than a pass:" << seen;
                reached = std::max(reached, d);
            }
        }
    }
}

} // namespace
