// The contour of revolution's finishing passes in the running program: after the click the
// profile is back where it was drawn, its working lines stay lowered, the passes are routed
// (curves cut backwards turned in their rout copies), and a run past the capacity takes the
// whole click back.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::lineAt;

class RevolutionFinishing : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Form_Pocket = new TForm_Pocket(nullptr);
        clearDrawing();
        // From large x to small x, the axis toward small y: a flat, an arc bulging away from the
        // axis, a shoulder face, a parabola and a flat.
        addObject(lineAt(500, 100, 440, 100));
        addObject(arcAt(400, 100, 40, 0, 180));
        addObject(lineAt(360, 100, 360, 140));
        addParabola(240, 120, 300, 160, 360, 140);
        addObject(lineAt(240, 120, 100, 120));
        drawn.assign(ObjectArray, ObjectArray + f().objnum);
        drawobject.Undo();
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        Form_Pocket->offsetautomode = 3;
        Form_Pocket->roughdepthperpass = 0.4;
        Form_Pocket->outmatclearance = 0.4;
    }
    void TearDown() override {
        delete Form_Pocket;
        Form_Pocket = nullptr;
        EngineTest::TearDown();
    }

    void expectProfileAsDrawn() {
        for (size_t i = 0; i < drawn.size(); ++i) {
            const ObjectRecord& a = drawn[i];
            const ObjectRecord& b = ObjectArray[i];
            if (a.objtype == ObjSpline) {
                EXPECT_LE(b.x1, b.x2);
                EXPECT_EQ(b.y1, a.y1);
                EXPECT_EQ(b.y2, a.y2);
                EXPECT_EQ(b.y3, a.y3);
                EXPECT_NEAR(b.coefc, a.coefc, 1e-6 * std::fabs(a.coefc) + 1e-6);
            } else {
                EXPECT_EQ(std::memcmp(&a, &b, sizeof(ObjectRecord)), 0) << "object " << i;
            }
        }
    }

    std::vector<ObjectRecord> drawn;
};

TEST_F(RevolutionFinishing, ProfileBackAsDrawnWorkingLinesLoweredLastPassOnTheProfile) {
    struct Case {
        double cmperpass, passes;
        int32_t allowance;
        int count; // finishing passes
    };
    const Case cases[] = {
        {0.1, 2.5, 1417, 3},
        {0.4, 0.4, 907, 1}, // the start-up settings: one pass of the whole allowance
        {0.05, 2, 567, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmperpass);
        Form_Pocket->finishdepthperpass = c.cmperpass;
        Form_Pocket->finishpasscount = c.passes;
        const int32_t before = f().objnum;
        click(498, 100); // near the end of greatest x
        ASSERT_GT(f().tracecnt, 0);
        expectProfileAsDrawn();
        routingtest::expectRoutingConsistent("after the click");
        // The working lines follow the drawing's objects (and its bridges, none here): lowered.
        int32_t workingmax = INT32_MIN, drawnmax = INT32_MIN;
        for (int32_t i = before; i < f().objnum && !RoutedFlagArray[i]; ++i) {
            workingmax = std::max({workingmax, ObjectArray[i].y1, ObjectArray[i].y2});
        }
        for (const ObjectRecord& r : drawn) {
            drawnmax = std::max({drawnmax, r.y1, r.y2});
        }
        EXPECT_GE(workingmax, drawnmax + c.allowance);
        // Finishing passes from the back: each a retract point, cuts, an approach point; the
        // last on the drawn profile: its far flat ends at the drawn end of least x.
        int32_t k = f().tracecnt - 1;
        for (int pass = 0; pass < c.count; ++pass) {
            ASSERT_EQ(RoutObjectArray[k].objtype, ObjPoint);
            const ObjectRecord& last = RoutObjectArray[k - 1];
            ASSERT_EQ(last.objtype, ObjLine);
            EXPECT_EQ(last.x2, drawn.back().x2);
            if (pass == 0) {
                EXPECT_EQ(last.y2, drawn.back().y2) << "the last pass on the drawn profile";
            } else {
                EXPECT_GT(last.y2, drawn.back().y2);
            }
            bool arcturned = false;
            for (--k; RoutObjectArray[k].objtype != ObjPoint; --k) {
                const ObjectRecord& r = RoutObjectArray[k];
                EXPECT_EQ(r.diameter, 0.05);
                EXPECT_EQ(r.depth, f().depthofcut);
                // The arc is cut from its first end (greatest x), its copy as drawn; the
                // parabola from its second end, its copy turned.
                if (r.objtype == ObjCircle) {
                    EXPECT_LT(r.angle1, r.angle2);
                    arcturned = r.x1 < r.x2;
                }
                if (r.objtype == ObjSpline) {
                    EXPECT_GT(r.x1, r.x2);
                }
            }
            EXPECT_FALSE(arcturned);
            --k; // the approach point
        }
        f().UndoClkfunc();
        EXPECT_EQ(f().objnum, before);
        EXPECT_EQ(f().tracecnt, 0);
        expectProfileAsDrawn();
    }
}

TEST_F(RevolutionFinishing, RunPastTheCapacityTakesTheWholeClickBack) {
    Form_Pocket->finishdepthperpass = 0.1;
    Form_Pocket->finishpasscount = 2.5;
    click(498, 100);
    const int32_t made = f().objnum - int32_t(drawn.size());
    f().UndoClkfunc();
    ASSERT_EQ(f().objnum, int32_t(drawn.size()));
    // Room for the chain, working lines and roughing (the click's own count), not for the
    // finishing passes behind them.
    const int32_t fill = ObjectCapacity - int32_t(drawn.size()) - made + 10;
    for (int32_t k = 0; k < fill; ++k) {
        addObject(routingtest::pointAt(10, 10));
    }
    drawobject.Undo();
    const int32_t count = f().objnum;
    vcltest::seam().boxes.clear();
    vcltest::seam().QueueBox(IDOK);
    click(498, 100);
    EXPECT_EQ(f().objnum, count);
    EXPECT_EQ(f().tracecnt, 0);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text,
              "Project exceeded 99% memory capacity. Please save your work Immediately !");
    expectProfileAsDrawn();
    // The refused click took no snapshot of its own: Undo goes back past the filling.
    f().UndoClkfunc();
    EXPECT_EQ(f().objnum, int32_t(drawn.size()));
}

} // namespace
