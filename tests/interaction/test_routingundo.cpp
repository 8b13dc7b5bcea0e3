// Edit > Undo after each command that changes the rout sequence or the tools of objects: routing
// by click (semi-automatic and automatic) and by window, erasing routs by click and by window,
// modifying attributes by click and by window. One undo gives back the drawing, the rout
// sequence and the routing entries as they were before the command.
#include "interaction/clicksteps.h"
#include "interaction/routing.h"

#include "model/compute.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::pointAt;

// The slots a test draws in, as the document holds them.
struct DocumentState {
    int32_t objnum = 0;
    int32_t tracecnt = 0;
    std::vector<ObjectRecord> objects, routs;
    std::vector<bool> routed;
    std::vector<int32_t> indexes;

    bool operator==(const DocumentState& o) const {
        return objnum == o.objnum && tracecnt == o.tracecnt && objects == o.objects &&
               routs == o.routs && routed == o.routed && indexes == o.indexes;
    }
};

// The document as the user has it: the slots past the counts left out.
DocumentState documentInUse() {
    DocumentState d;
    const int32_t n = Form_Mivelta->objnum;
    const int32_t t = Form_Mivelta->tracecnt;
    d.objnum = n;
    d.tracecnt = t;
    d.objects.assign(ObjectArray, ObjectArray + n);
    d.routs.assign(RoutObjectArray, RoutObjectArray + t);
    d.routed.assign(RoutedFlagArray, RoutedFlagArray + n);
    d.indexes.assign(RoutIndexArray, RoutIndexArray + n);
    return d;
}

// The document as opened against the one saved: the words exact, the coefficients to the twenty
// decimals the project file writes, the tool and the depth to its six.
void expectAsStored(const DocumentState& saved) {
    const DocumentState now = documentInUse();
    ASSERT_EQ(now.objnum, saved.objnum);
    ASSERT_EQ(now.tracecnt, saved.tracecnt);
    EXPECT_EQ(now.routed, saved.routed);
    EXPECT_EQ(now.indexes, saved.indexes);
    auto alike = [](const ObjectRecord& a, const ObjectRecord& b) {
        auto near = [](double x, double y, double decimals) {
            return std::fabs(x - y) <= decimals + 1e-15 * std::fabs(x);
        };
        ObjectRecord c = b;
        c.coefa = a.coefa, c.coefb = a.coefb, c.coefc = a.coefc;
        c.diameter = a.diameter, c.depth = a.depth;
        return a == c && near(a.coefa, b.coefa, 1e-20) && near(a.coefb, b.coefb, 1e-20) &&
               near(a.coefc, b.coefc, 1e-20) && near(a.diameter, b.diameter, 5e-7) &&
               near(a.depth, b.depth, 5e-7);
    };
    for (size_t k = 0; k < now.objects.size(); ++k) {
        EXPECT_TRUE(alike(saved.objects[k], now.objects[k])) << "object " << k;
    }
    for (size_t k = 0; k < now.routs.size(); ++k) {
        EXPECT_TRUE(alike(saved.routs[k], now.routs[k])) << "rout object " << k;
    }
}

DocumentState documentNow() {
    DocumentState d;
    d.objnum = Form_Mivelta->objnum;
    d.tracecnt = Form_Mivelta->tracecnt;
    d.objects.assign(ObjectArray, ObjectArray + 64);
    d.routs.assign(RoutObjectArray, RoutObjectArray + 64);
    d.routed.assign(RoutedFlagArray, RoutedFlagArray + 64);
    d.indexes.assign(RoutIndexArray, RoutIndexArray + 64);
    return d;
}

class RoutingUndoTest : public EngineTest {
protected:
    // A square of lines (0 to 3), a free line (4) and a point (5); the square's top line cut
    // first, the free line turned second; the state taken as a snapshot.
    static void routedDrawing() {
        clearDrawing();
        addObject(lineAt(100, 100, 300, 100));
        addObject(lineAt(300, 100, 300, 300));
        addObject(lineAt(300, 300, 100, 300));
        addObject(lineAt(100, 300, 100, 100));
        addObject(lineAt(100, 400, 300, 400));
        addObject(pointAt(350, 350));
        ASSERT_TRUE(RoutDrawingObject(f(), 0, 0, false));
        ASSERT_TRUE(RoutDrawingObject(f(), 4, 1, true));
        f().tracecnt = 2;
        drawobject.Undo();
    }

    static void window() {
        f().winchk = true;
        click(50, 50);
        click(450, 450);
    }
};

TEST_F(RoutingUndoTest, OneUndoGivesBackTheRoutingAndTheToolsAsTheyWere) {
    struct Case {
        const char* what;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"semi-automatic click",
         [] {
             f().routprofsemiauto = true;
             click(150, 300);
         }},
        {"semi-automatic window",
         [] {
             f().routprofsemiauto = true;
             window();
         }},
        {"automatic, re-routing everything",
         [] {
             f().routprof = true;
             vcltest::seam().QueueBox(IDYES);
             click(150, 100);
         }},
        {"erase rout click",
         [] {
             f().eraserout = true;
             click(150, 100);
         }},
        {"erase rout window",
         [] {
             f().eraserout = true;
             window();
         }},
        {"modify click",
         [] {
             f().modify = true;
             click(150, 100);
         }},
        {"modify window",
         [] {
             f().modify = true;
             window();
         }},
    };
    f().depthofcut = 0.77;
    f().drilldiameter = 0.3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().routprofsemiauto = f().routprof = f().eraserout = f().modify = false;
        f().winchk = f().winoriset = false;
        routedDrawing();
        const DocumentState before = documentNow();
        c.command();
        expectRoutingConsistent("after the command");
        EXPECT_FALSE(documentNow() == before) << "the command changed nothing";
        f().UndoClkfunc();
        EXPECT_TRUE(documentNow() == before) << "undo did not give back the document";
    }
}

// Ctrl+Z while the mouse rests: an undo that brings back an erased object moves the others up one
// index. The click that follows without a move must rout the object under the cursor, not the one
// that the undo moved to the index picked before it. The running program processes a move at an
// unchanged position only before its first timer tick.
TEST_F(RoutingUndoTest, AClickAfterAnUndoThatShiftsTheDrawingRoutsTheObjectUnderTheCursor) {
    clearDrawing();
    addObject(lineAt(100, 100, 200, 100)); // erased, then brought back by the undo
    addObject(lineAt(100, 300, 200, 300));
    addObject(lineAt(400, 400, 500, 400)); // under the cursor
    drawobject.Undo();
    ASSERT_TRUE(compute.DeleteObjectFromArray(0));
    drawobject.Undo();
    f().forcemousemove = false;
    f().routprofsemiauto = true;
    click(450, 400);
    ASSERT_EQ(RoutIndexArray[1], 0);
    f().UndoClkfunc();
    f().UndoClkfunc();
    ASSERT_EQ(f().objnum, 3);
    ASSERT_EQ(f().tracecnt, 0);

    f().MseDwnClkEventfunc(&f(), 450, 400);
    EXPECT_FALSE(RoutedFlagArray[1]) << "an object away from the cursor was routed";
    EXPECT_TRUE(RoutedFlagArray[2]);
    expectRoutingConsistent("after the click");
}

// Long mixed sessions over a drawing where the walks branch and meet: a star of four lines with a
// drill point at its centre, a ring of lines and arcs bowed both ways, a line drawn twice and once
// more the other way, a whole circle, a parabola, a rotated parabola, a lone point and a keep-out
// line. Routing by click, by window and automatically, erasing routs by click and by window,
// saving and opening, in both units, near and far from the origin; after every command the routing
// links hold and the integrity check finds nothing, an undo gives back the document before it, and
// each automatic routing cuts every object but the keep-out line once.
TEST_F(RoutingUndoTest, MixedRoutingSessionsOverBranchesRingsAndDoubledObjectsKeepTheLinks) {
    // Drawn `d` pixels right of and below the origin.
    auto drawing = [](double d) {
        clearDrawing();
        auto line = [d](double x1, double y1, double x2, double y2) {
            return addObject(lineAt(x1 + d, y1 + d, x2 + d, y2 + d));
        };
        line(400, 250, 500, 250);
        line(400, 150, 400, 250);
        line(300, 250, 400, 250);
        line(400, 250, 400, 350);
        addObject(routingtest::pointAt(400 + d, 250 + d));
        line(100, 400, 200, 400);
        addObject(arcAt(200 + d, 450 + d, 50, -90, 90));
        line(200, 500, 100, 500);
        addObject(arcAt(100 + d, 450 + d, 50, 90, 270));
        line(550, 100, 650, 100);
        line(550, 100, 650, 100);
        line(650, 100, 550, 100);
        addObject(arcAt(600 + d, 400 + d, 40, 0, 360));
        addParabola(100 + d, 100 + d, 150 + d, 60 + d, 200 + d, 100 + d);
        addParabola(250 + d, 100 + d, 280 + d, 150 + d, 250 + d, 200 + d, true);
        addObject(routingtest::pointAt(700 + d, 300 + d));
        ObjectRecord keepout = lineAt(700 + d, 450 + d, 750 + d, 450 + d);
        keepout.depth = KeepOutDepth;
        addObject(keepout);
        drawobject.Undo();
    };
    // A canvas pixel on or beside object k: a line at a point along it, anything else by an end.
    auto pixelOn = [](std::mt19937& rng, int32_t k) {
        const ObjectRecord& r = ObjectArray[k];
        const ObjectEnds e = EndsOf(r);
        const double t = (rng() % 9 + 1) / 10.0;
        double x = e.first.x, y = e.first.y;
        if (r.objtype == ObjLine) {
            x += t * (e.second.x - e.first.x);
            y += t * (e.second.y - e.first.y);
        } else if (rng() % 2 == 1) {
            x = e.second.x, y = e.second.y;
        }
        return TPoint{
            int32_t(std::lround(x * unitconv.machtopix - f().originx)) + int32_t(rng() % 5) - 2,
            int32_t(std::lround(y * unitconv.machtopix - f().originy)) + int32_t(rng() % 5) - 2};
    };
    auto noMode = [] {
        f().routprofsemiauto = f().routprof = f().eraserout = false;
        f().winchk = f().winoriset = false;
    };
    auto window = [](std::mt19937& rng) {
        f().winchk = true;
        const int x = int(rng() % 600), y = int(rng() % 400);
        click(x, y);
        click(x + 60 + int(rng() % 300), y + 60 + int(rng() % 250));
    };
    int automatic = 0;
    for (int run = 0; run < 4; ++run) {
        std::mt19937 rng(uint32_t(4100 + run));
        noMode();
        setView(1.0, 0.0, 0.0, 0, 0);
        if (run % 2 == 1) {
            f().UnitImperialClickEvent(&f());
        } else {
            f().metricfunc(&f());
        }
        // The later runs far from the origin, the view moved there.
        const double d = run < 2 ? 0.0 : 60000.0;
        const double o = routingtest::mu(d) * unitconv.machtopix;
        setView(1.0, o, o, 0, 0);
        drawing(d);
        f().nothingselectedshown = true; // the hint of a click that matched nothing, seen
        const int32_t n = f().objnum;
        for (int step = 0; step < 40; ++step) {
            noMode();
            const int32_t k = int32_t(rng() % uint32_t(n));
            const DocumentState before = documentInUse();
            const int32_t slot = f().undoslot;
            const int kind = int(rng() % 7);
            std::string what;
            switch (kind) {
            case 0:
            case 1: {
                f().routprofsemiauto = true;
                const TPoint p = pixelOn(rng, k);
                click(p.x, p.y);
                what = "semi-automatic click on object " + std::to_string(k);
                break;
            }
            case 2:
                f().routprofsemiauto = true;
                if (!f().routwindowhintshown) {
                    vcltest::seam().QueueBox(IDOK);
                }
                window(rng);
                what = "routing window";
                break;
            case 3: {
                f().eraserout = true;
                const TPoint p = pixelOn(rng, k);
                click(p.x, p.y);
                what = "erase rout click on object " + std::to_string(k);
                break;
            }
            case 4:
                f().eraserout = true;
                window(rng);
                what = "erase rout window";
                break;
            case 5:
                if (d > 0.0) {
                    continue; // the work area ends well before: opening would drop the drawing
                }
                {
                    vcl::TestSeam& seam = static_cast<vcl::TestSeam&>(vcl::CurrentSeam());
                    std::filesystem::remove("routingsession.cad");
                    seam.QueueFile("routingsession.cad");
                    f().FileSaveAsClickEvent(&f());
                    seam.QueueFile("routingsession.cad");
                    f().Open1Click(&f());
                }
                ASSERT_NO_FATAL_FAILURE(expectAsStored(before));
                what = "save and open";
                break;
            default: {
                f().routprof = true;
                if (!f().routautowarningshown) {
                    vcltest::seam().QueueBox(IDOK);
                }
                if (f().tracecnt > 0) {
                    vcltest::seam().QueueBox(IDYES);
                }
                const TPoint p = pixelOn(rng, k);
                click(p.x, p.y);
                what = "automatic routing from object " + std::to_string(k);
                ++automatic;
                const int32_t routable = n - 1; // all but the keep-out line
                EXPECT_EQ(f().tracecnt, routable) << what;
                break;
            }
            }
            SCOPED_TRACE("run " + std::to_string(run) + " step " + std::to_string(step) + ": " +
                         what);
            ASSERT_NO_FATAL_FAILURE(expectRoutingConsistent("after the command"));
            ASSERT_FALSE(compute.integritycheck()) << "the integrity check corrected the document";
            // Undo after a command that took its snapshot (the file keeps the coefficients to its
            // decimals, so not after an opening); the session goes on from there.
            if (rng() % 3 == 0 && f().undoslot != slot && kind != 5) {
                noMode();
                f().UndoClkfunc();
                EXPECT_TRUE(documentInUse() == before) << "undo did not give back the document";
                ASSERT_NO_FATAL_FAILURE(expectRoutingConsistent("after the undo"));
                ASSERT_FALSE(compute.integritycheck()) << "the check corrected the undone document";
            }
        }
    }
    EXPECT_GT(automatic, 5);
}

} // namespace
