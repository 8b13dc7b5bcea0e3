// Long mixed runs of the editing commands on a routed drawing: erase, erase rout and modify by
// click and by window, copy and move by mouse, a copy abandoned with Esc, and Edit > Undo, in a
// fixed pseudo-random order, in views of several zooms and scroll offsets; and runs of the scale,
// window copy and move (by mouse and by typed values), Redo and the three ways of routing. After
// every command the routing is consistent, an abandoned copy leaves the document as it was, and
// each undo gives back exactly the drawing, rout sequence and routing the last command that took a
// snapshot started from.
#include "interaction/clicksteps.h"

#include "dialogs/Input_parameter.h"
#include "interaction/routing.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::drawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::pointAt;

// What an undo must give back.
struct Document {
    std::vector<ObjectRecord> objects;
    std::vector<ObjectRecord> routs;
    std::vector<bool> routed;
    std::vector<int32_t> routindexes;

    bool operator==(const Document& o) const {
        return objects == o.objects && routs == o.routs && routed == o.routed &&
               routindexes == o.routindexes;
    }
};

class EditSequenceTest : public EngineTest {
protected:
    static Document document() {
        Document d;
        d.objects = drawing();
        d.routs.assign(RoutObjectArray, RoutObjectArray + f().tracecnt);
        d.routed.assign(RoutedFlagArray, RoutedFlagArray + f().objnum);
        d.routindexes.assign(RoutIndexArray, RoutIndexArray + f().objnum);
        return d;
    }

    static void noCommand() {
        f().eraseseg = f().eraserout = f().modify = f().copyseg = f().winchk = false;
        f().winoriset = f().copysegsel = f().pasteseg = f().drawline = f().oriset = false;
        f().scalesel = f().routprof = f().routprofsemiauto = f().inputtranslation = false;
    }

    // A step as a failure names it.
    static std::string stepName(int run, int step, int op) {
        return "run " + std::to_string(run) + ", step " + std::to_string(step) + ", op " +
               std::to_string(op);
    }

    // Edit > Undo must give back the document the last snapshot-taking step started from; false
    // when no such step is left.
    bool undoStep(std::vector<Document>& undoable, const std::string& when) {
        if (undoable.empty()) {
            return false;
        }
        f().UndoClkfunc();
        EXPECT_TRUE(document() == undoable.back()) << when;
        undoable.pop_back();
        return true;
    }

    // Where the end (x, y) of an object, in machine units, shows in the view.
    static TPoint shownAt(double x, double y) {
        return TPoint{int(std::lround(x / enginetest::MetricScale * f().zoom - f().scrollx)),
                      int(std::lround(y / enginetest::MetricScale * f().zoom - f().scrolly))};
    }

    // Lines, points, both parabola kinds and an arc; eight of the eleven routed in a shuffled
    // order, some turned.
    static void routedDrawing(std::mt19937& rng) {
        clearDrawing();
        for (int k = 0; k < 8; ++k) {
            const int x = 50 + (k % 4) * 120;
            const int y = 80 + (k / 4) * 150;
            addObject(k % 3 == 2 ? pointAt(x + 40, y) : lineAt(x, y, x + 80, y + 10 * (k % 2)));
        }
        addParabola(100, 420, 150, 380, 200, 420);
        addParabola(300, 420, 340, 460, 300, 500, true);
        addObject(arcAt(500, 450, 40, 0, 90));
        std::vector<int32_t> order(size_t(f().objnum));
        for (size_t k = 0; k < order.size(); ++k) {
            order[k] = int32_t(k);
        }
        std::shuffle(order.begin(), order.end(), rng);
        for (size_t i = 0; i < 8; ++i) {
            ASSERT_TRUE(RoutDrawingObject(f(), order[i], f().tracecnt, rng() % 2 == 1));
            ++f().tracecnt;
        }
        drawobject.Undo();
    }
};

TEST_F(EditSequenceTest, MixedEditsKeepTheRoutingAndEachUndoGivesBackTheStateBefore) {
    std::mt19937 rng(7);
    f().nothingselectedshown = true; // the epilogue's hint box only once per run
    for (int run = 0; run < 60; ++run) {
        noCommand();
        const double zooms[] = {0.5, 1.0, 2.0, 4.0};
        setView(zooms[rng() % 4], 0.0, 0.0, int(rng() % 2) * 100, int(rng() % 2) * 60);
        routedDrawing(rng);
        ASSERT_FALSE(HasFatalFailure());
        std::vector<Document> undoable;
        for (int step = 0; step < 8 && f().objnum > 0; ++step) {
            noCommand();
            f().keepout = rng() % 2 == 1;
            f().duplicate = rng() % 2 == 1;
            const int op = int(rng() % 10);
            // A click on an end of some object, and a window of any size and corner order.
            const ObjectRecord& r = ObjectArray[rng() % uint32_t(f().objnum)];
            const bool turned = r.objtype == ObjRotatedSpline;
            const double vx = (turned ? r.angle1 : r.x1) / enginetest::MetricScale;
            const double vy = (turned ? r.angle2 : r.y1) / enginetest::MetricScale;
            const int px = int(std::lround(vx * f().zoom - f().scrollx));
            const int py = int(std::lround(vy * f().zoom - f().scrolly));
            const int wx = 40 + int(rng() % 500);
            const int wy = 40 + int(rng() % 400);
            const int wx2 = wx + int(rng() % 300) - 150;
            const int wy2 = wy + int(rng() % 300) - 150;
            const std::string when = stepName(run, step, op);
            const Document before = document();
            const int32_t slot = f().undoslot;
            switch (op) {
            case 0:
                f().eraseseg = true;
                click(px, py);
                break;
            case 1:
                f().eraseseg = f().winchk = true;
                click(wx, wy);
                click(wx2, wy2);
                break;
            case 2:
                f().eraserout = true;
                click(px, py);
                break;
            case 3:
                f().eraserout = f().winchk = true;
                click(wx, wy);
                click(wx2, wy2);
                break;
            case 4:
                f().modify = true;
                click(px, py);
                break;
            case 5:
                f().modify = f().winchk = true;
                click(wx, wy);
                click(wx2, wy2);
                break;
            case 6:
                f().copyseg = true;
                click(px, py);
                click(300, 300);
                click(320 + step, 310);
                break;
            case 8:
            case 9:
                f().copyseg = true;
                f().winchk = op == 9;
                if (op == 9) {
                    click(wx, wy);
                    click(wx2, wy2);
                } else {
                    click(px, py);
                }
                if (rng() % 2 == 1) {
                    click(300, 300);
                    move(330, 350);
                }
                f().EscStepBack();
                EXPECT_TRUE(document() == before) << when;
                break;
            default:
                if (!undoStep(undoable, when)) {
                    continue;
                }
                break;
            }
            expectRoutingConsistent(when);
            ASSERT_FALSE(HasFailure()) << when;
            if (op != 7 && op < 8 && f().undoslot != slot) {
                undoable.push_back(before);
            }
        }
    }
}

// Scale by object and by window, window copy and move by mouse and by typed values, Redo, and
// routing automatically, by click and by window, mixed with Edit > Undo. Arcs and parabolas of
// both kinds are scaled, carried and routed; keep-out objects and DUPLICATE change from command to
// command.
TEST_F(EditSequenceTest, ScaleCopyRedoAndRoutingRunsKeepTheRoutingAndUndoBack) {
    Application->CreateForm(&Form_InputParameter);
    TForm_InputParameter* box = Form_InputParameter;
    std::mt19937 rng(11);
    f().nothingselectedshown = true;
    f().routautowarningshown = true; // the time warnings belong to earlier runs
    f().routwindowhintshown = true;
    const double factors[] = {50.0, 150.0, 200.0, 33.3, 1000.0, 1.0};
    const char* const typed[][2] = {{"1.5", "-0.5"}, {"-2", ""}, {"", "0.75"}};
    for (int run = 0; run < 40; ++run) {
        noCommand();
        const double zooms[] = {0.5, 1.0, 2.0};
        setView(zooms[rng() % 3], 0.0, 0.0, int(rng() % 2) * 100, int(rng() % 2) * 60);
        routedDrawing(rng);
        ASSERT_FALSE(HasFatalFailure());
        if (rng() % 2 == 1) {
            ObjectArray[rng() % uint32_t(f().objnum)].depth = KeepOutDepth;
            std::fill(RoutedFlagArray, RoutedFlagArray + f().objnum, false);
            std::fill(RoutIndexArray, RoutIndexArray + f().objnum, -1);
            f().tracecnt = 0;
            drawobject.Undo();
        }
        std::vector<Document> undoable;
        for (int step = 0; step < 10 && f().objnum > 0; ++step) {
            noCommand();
            f().keepout = rng() % 4 == 0;
            f().duplicate = rng() % 2 == 1;
            // A copy or move is often repeated by Redo at once.
            const bool repeatable =
                std::any_of(std::begin(f().lastoperation), std::end(f().lastoperation),
                            [](bool set) { return set; });
            const int op = repeatable && rng() % 2 == 1 ? 4 : int(rng() % 10);
            const ObjectRecord& r = ObjectArray[rng() % uint32_t(f().objnum)];
            const bool turned = r.objtype == ObjRotatedSpline;
            const TPoint end = shownAt(turned ? r.angle1 : r.x1, turned ? r.angle2 : r.y1);
            // Windows wide enough to hold a few objects, from either corner.
            int wx = 20 + int(rng() % 300);
            int wy = 20 + int(rng() % 250);
            int wx2 = wx + 150 + int(rng() % 350);
            int wy2 = wy + 150 + int(rng() % 300);
            if (rng() % 2 == 1) {
                std::swap(wx, wx2);
                std::swap(wy, wy2);
            }
            const std::string when = stepName(run, step, op);
            const Document before = document();
            const int32_t slot = f().undoslot;
            switch (op) {
            case 0:
                f().scalesel = true;
                f().inputvalue = factors[rng() % 6];
                click(end.x, end.y);
                break;
            case 1:
                f().scalesel = f().winchk = true;
                f().inputvalue = factors[rng() % 6];
                click(wx, wy);
                click(wx2, wy2);
                break;
            case 2:
                f().copyseg = f().winchk = true;
                click(wx, wy);
                click(wx2, wy2);
                click(300, 300);
                move(330 + step, 280);
                click(340, 290 + step);
                break;
            case 3: {
                f().copyseg = f().winchk = f().inputtranslation = true;
                click(wx, wy);
                click(wx2, wy2);
                const auto& xy = typed[rng() % 3];
                box->Edit_X1->Text = xy[0];
                box->Edit_X2->Text = xy[1];
                box->Butn_Continue->Click();
                break;
            }
            case 4: {
                if (!repeatable) {
                    continue; // Nothing to Redo
                }
                WORD key = VK_F9;
                f().EscKeyPressfunc(&f(), &key);
                break;
            }
            case 5:
                f().routprof = true;
                f().keepout = false; // else the command refuses with its box
                if (std::any_of(RoutedFlagArray, RoutedFlagArray + f().objnum,
                                [](bool routed) { return routed; })) {
                    vcltest::seam().QueueBox(IDYES);
                }
                click(end.x, end.y);
                break;
            case 6:
                f().routprofsemiauto = true;
                click(end.x, end.y);
                break;
            case 7:
                f().routprofsemiauto = f().winchk = true;
                click(wx, wy);
                click(wx2, wy2);
                break;
            default:
                if (!undoStep(undoable, when)) {
                    continue;
                }
                break;
            }
            expectRoutingConsistent(when);
            for (int32_t k = 0; k < f().objnum; ++k) {
                EXPECT_FALSE(RoutedFlagArray[k] && ObjectArray[k].depth <= RoutingKeepOutLimit)
                    << when << ": keep-out object " << k << " routed";
            }
            ASSERT_FALSE(HasFailure()) << when;
            if (op < 8 && f().undoslot != slot) {
                undoable.push_back(before);
            }
        }
    }
    noCommand();
}

} // namespace
