// Long mixed runs of the shape commands of the offset family on polygons of lines: fillet,
// rectangle, ellipse, tab, polygon area and both leaders, with mouse moves, Esc, Undo and Redo
// between their clicks, in a fixed pseudo-random order. After every step the drawing holds only
// whole objects inside the machine range, the routing is consistent, and each undo gives back the
// drawing and routing of the snapshot before.
#include "interaction/clicksteps.h"

#include "dialogs/Leader.h"
#include "dialogs/Pocket.h"
#include "model/objectstore.h"
#include "model/undo.h"
#include "render/Rendering3d.h"
#include "render/drawobject.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::clearDrawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;

// Reads the global pointer on each call, so it must not be used before the fixture has set the
// form up or after it has been torn down.
TForm_Mivelta& f() {
    return *Form_Mivelta;
}

// What an undo has to give back. objects, routed and routindex run in parallel, one entry per
// object, while routs has one entry per rout. The vector comparison also checks the lengths, so a
// lost or added object counts as a difference.
struct Document {
    std::vector<ObjectRecord> objects, routs;
    std::vector<bool> routed;
    std::vector<int32_t> routindex;
    bool operator==(const Document& o) const {
        return objects == o.objects && routs == o.routs && routed == o.routed &&
               routindex == o.routindex;
    }
};

// Copies just the entries below objnum and tracecnt. What older objects left behind in the arrays
// above those counts is not part of the document and must not make two equal drawings differ.
Document documentNow() {
    Document d;
    for (int32_t k = 0; k < f().objnum; ++k) {
        d.objects.push_back(ObjectArray[k]);
        d.routed.push_back(RoutedFlagArray[k]);
        d.routindex.push_back(RoutIndexArray[k]);
    }
    for (int32_t r = 0; r < f().tracecnt; ++r) {
        d.routs.push_back(RoutObjectArray[r]);
    }
    return d;
}

class ShapeSequence : public EngineTest {
protected:
    // The base set-up comes first. The three dialogs are made before the drawing is cleared,
    // because the steps write to Form_Pocket and Form_Leader directly.
    void SetUp() override {
        EngineTest::SetUp();
        Form_Pocket = new TForm_Pocket(nullptr);
        Form_Leader = new TForm_Leader(nullptr);
        Form_3DRendering = new TForm_3DRendering(nullptr);
        clearDrawing();
        f().Segment1->Checked = true;
        f().winchk = false;
        f().snapon = false;
        f().ellipsenoticeshown = true;
        // Replaces the handler with one that does nothing, so a report reaching it during the
        // random steps is dropped and the run goes on to the checks after the step.
        vcltest::seam().OnUnexpected = [](const std::string&) {};
    }
    // Undoes SetUp in reverse order. Each global pointer is set to null right after its delete, so
    // nothing run by the later teardown can find a deleted dialog through it.
    void TearDown() override {
        delete Form_3DRendering;
        Form_3DRendering = nullptr;
        delete Form_Leader;
        Form_Leader = nullptr;
        delete Form_Pocket;
        Form_Pocket = nullptr;
        EngineTest::TearDown();
    }
};

// Appends an exact copy of object k as its rout and links the two. With tracecnt at 2 the copy
// goes to entry 2, RoutIndexArray[k] becomes 2 and tracecnt becomes 3. Call it once per object: a
// second call would leave the first rout without an object pointing to it.
void routAsDrawn(int32_t k) {
    RoutObjectArray[f().tracecnt] = ObjectArray[k];
    RoutedFlagArray[k] = true;
    RoutIndexArray[k] = f().tracecnt++;
}

TEST_F(ShapeSequence, MixedRunsKeepTheDrawingWholeAndUndoable) {
    // The fixed seed repeats the same run with the same standard library. Any uni call added,
    // removed or moved shifts the numbers drawn after it, and so changes the steps that follow.
    std::mt19937 rng(20261216);
    auto uni = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    // The clicks of each command that made something, by its code: the runs reach them all.
    int made[11] = {};
    for (int run = 0; run < 24; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        clearDrawing();
        // False and -1 are the state of an object without a rout. The 400 entries more than cover
        // the polygons, which have at most 18 sides; the filler objects further down set their own
        // entries.
        for (int32_t k = 0; k < 400; ++k) {
            RoutedFlagArray[k] = false;
            RoutIndexArray[k] = -1;
            RoutObjectArray[k] = EmptyObjectRecord;
            WindowSelectionArray[k] = false;
        }
        std::vector<std::pair<int, int>> vertices;
        std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> sides;
        // Index in sides of each polygon's first side. A polygon's sides end where the next one
        // starts, or at the end of sides for the last.
        std::vector<size_t> polystart;
        for (int poly = 0; poly < 3; ++poly) {
            polystart.push_back(sides.size());
            const int n = uni(3, 6);
            std::vector<std::pair<int, int>> v;
            for (int i = 0; i < n; ++i) {
                v.push_back({uni(60, 700), uni(60, 500)});
                // From the second corner on, about one corner in six copies the one before it,
                // which gives a side of zero length that the commands must survive.
                if (uni(0, 5) == 0 && i > 0) {
                    v.back() = v[size_t(i - 1)]; // a repeated point
                }
            }
            for (int i = 0; i < n; ++i) {
                // The modulo closes the polygon: with n = 4, side 3 joins corner 3 to corner 0.
                auto a = v[size_t(i)], b = v[size_t((i + 1) % n)];
                // About half the sides are stored end to start, so the commands cannot count on
                // sides that run head to tail.
                if (uni(0, 1)) {
                    std::swap(a, b);
                }
                const int32_t k = addObject(lineAt(a.first, a.second, b.first, b.second));
                ObjectArray[k].diameter = 0.3;
                ObjectArray[k].depth = 0.5;
                if (uni(0, 2) == 0) {
                    routAsDrawn(k);
                }
                vertices.push_back(v[size_t(i)]);
                sides.push_back({a, b});
            }
        }
        addObject(routingtest::arcAt(300, 300, 40, 0, 90));
        // True for runs 7, 15 and 23.
        if (run % 8 == 7) {
            // Near the capacity: points far outside the view fill the drawing.
            const int32_t room = uni(0, 12);
            ObjectRecord filler = EmptyObjectRecord;
            filler.objtype = ObjPoint;
            filler.x1 = filler.x2 = 90000000;
            filler.y1 = filler.y2 = 90000000;
            // Leaves exactly room free entries. With room 0 the drawing is full from the start, so
            // a command has no entry left for a new object.
            while (f().objnum < ObjectCapacity - room) {
                RoutedFlagArray[f().objnum] = false;
                RoutIndexArray[f().objnum] = -1;
                WindowSelectionArray[f().objnum] = false;
                addObject(filler);
            }
        }
        // Makes the fresh drawing the base of the undo history. The snapshots list mirrors that
        // history, its last entry being the current document.
        StoreDocumentInAllSnapshots();
        std::vector<Document> snapshots{documentNow()};
        for (int step = 0; step < 80; ++step) {
            // Four of the fifteen values are plain clicks, so commands often get the several
            // clicks they need before another action interrupts them.
            const int action = uni(0, 14);
            int32_t slot = f().undoslot;
            // Each snapshot taken keeps the document as it stands then.
            const auto noteSnapshot = [&] {
                if (f().undoslot != slot) {
                    // Nine documents are kept, the current one included, so at most eight undos in
                    // a row are tried before a new snapshot is needed.
                    if (snapshots.size() >= 9) {
                        snapshots.erase(snapshots.begin());
                    }
                    snapshots.push_back(documentNow());
                    slot = f().undoslot;
                }
            };
            std::string what = "step " + std::to_string(step) + " action " + std::to_string(action);
            SCOPED_TRACE(what);
            int px = uni(40, 720), py = uni(40, 520);
            const int aim = uni(0, 2);
            if (aim == 1) {
                // Near a corner.
                const auto v = vertices[size_t(uni(0, int(vertices.size()) - 1))];
                px = v.first + uni(-12, 12);
                py = v.second + uni(-12, 12);
            } else if (aim == 2) {
                // Beside a side, near one of its ends, as a fillet or tab is clicked.
                const auto side = sides[size_t(uni(0, int(sides.size()) - 1))];
                const auto a = side.first, b = side.second;
                // Picks a spot 5 to 30 or 70 to 95 percent along the side. From x 100 to x 300, t
                // = 0.10 gives 120, then up to 3 pixels either way.
                const double t = uni(0, 1) ? uni(5, 30) / 100.0 : uni(70, 95) / 100.0;
                px = int(std::lround(a.first + t * (b.first - a.first))) + uni(-3, 3);
                py = int(std::lround(a.second + t * (b.second - a.second))) + uni(-3, 3);
            }
            bool undone = false;
            switch (action) {
            case 0:
                f().winchk = false;
                f().AutoContOffsetClick(f().AutomaticContourOffseting1);
                // Set after the click handler, so that 4 replaces whatever mode the handler left.
                Form_Pocket->offsetautomode = 4;
                f().filletradius = uni(1, 40) / 10.0;
                break;
            case 1:
                f().winchk = false;
                if (uni(0, 1)) {
                    f().EllipseOnClickEvent(nullptr);
                } else {
                    f().SquareRectOnClickEvent(nullptr);
                }
                break;
            case 2:
                f().winchk = false;
                f().AutoContOffsetClick(f().AutomaticContourOffseting1);
                Form_Pocket->offsetautomode = 9;
                Form_Pocket->tabwidth = uni(0, 10) / 10.0;
                Form_Pocket->tabdepth = 0.2;
                Form_Pocket->CheckBox1->Checked = uni(0, 3) == 0;
                break;
            case 3:
                f().winchk = false;
                f().CalculateAreaOnClickEvent(nullptr);
                break;
            case 4: {
                f().winchk = false;
                Form_Leader->PageControl1->ActivePageIndex = uni(0, 1);
                (uni(0, 1) ? Form_Leader->RadioButton1 : Form_Leader->RadioButton2)->Checked =
                    true;
                Form_Leader->Button1->Click();
                const double dims[5] = {1.0, 1.0, 2.0, 1.0, 1.0};
                // Filled in after the button click, so these sizes are the ones in force whatever
                // the click stored.
                std::copy(std::begin(dims), std::end(dims), Form_Leader->leaderdims);
                break;
            }
            case 5:
            case 6:
            case 7:
            case 8: {
                const int32_t count = f().objnum;
                const int mode = Form_Pocket->offsetautomode;
                click(px, py);
                // The mode is read before the click, since the click may change it. A click counts
                // for that command if offsetauto is still on afterwards and the drawing has grown.
                if (f().offsetauto && mode >= 4 && mode <= 10 && f().objnum > count) {
                    ++made[mode];
                }
                break;
            }
            case 9:
                move(px, py);
                break;
            case 10:
                f().EscStepBack();
                break;
            case 11:
                // With one entry left there is no earlier document to compare with, so no undo is
                // tried.
                if (snapshots.size() > 1) {
                    f().UndoClkfunc();
                    snapshots.pop_back();
                    undone = true;
                    EXPECT_TRUE(documentNow() == snapshots.back()) << "undo";
                }
                break;
            case 12:
                // If the redo moves undoslot, noteSnapshot below records the document it brought
                // back as the newest entry.
                f().RedoClkfunc();
                break;
            case 13:
                f().snapon = !f().snapon;
                break;
            case 14: {
                // The sides of one polygon clicked in turn at their middles, as the area is
                // measured.
                const int poly = uni(0, 2);
                const size_t end = poly == 2 ? sides.size() : polystart[size_t(poly + 1)];
                for (size_t k = polystart[size_t(poly)]; k < end; ++k) {
                    const int32_t count = f().objnum;
                    const int mode = Form_Pocket->offsetautomode;
                    click((sides[k].first.first + sides[k].second.first) / 2,
                          (sides[k].first.second + sides[k].second.second) / 2);
                    if (f().offsetauto && mode >= 4 && mode <= 10 && f().objnum > count) {
                        ++made[mode];
                    }
                    // Called after each click, because one pass over a polygon can take several
                    // snapshots and a single call at the end would record just the last.
                    noteSnapshot();
                }
                break;
            }
            }
            ASSERT_GE(f().objnum, 0);
            ASSERT_LE(f().objnum, ObjectCapacity);
            for (int32_t k = 0; k < f().objnum; ++k) {
                const ObjectRecord& r = ObjectArray[k];
                ASSERT_TRUE(r.objtype >= 2 && r.objtype <= 6)
                    << "object " << k << " type " << int(r.objtype);
                if (r.objtype == ObjLine || r.objtype == ObjPoint) {
                    // Widened to 64 bits first, because the absolute value of the lowest 32-bit
                    // integer does not fit in 32 bits.
                    EXPECT_LT(std::abs(int64_t(r.x1)), 2000000000) << k;
                    EXPECT_LT(std::abs(int64_t(r.x2)), 2000000000) << k;
                }
            }
            expectRoutingConsistent(what);
            // An undo may move undoslot too, but it adds no document. The next step reads the slot
            // afresh.
            if (!undone) {
                noteSnapshot();
            }
            // A fatal failure inside a called helper ends just that helper, so the test has to
            // stop itself here.
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    // Guards the test's own reach: if a new seed or order of steps leaves one of the modes 4 to 10
    // without a result, the run proves nothing about it and fails.
    for (int mode = 4; mode <= 10; ++mode) {
        EXPECT_GT(made[mode], 0) << "command " << mode;
    }
}

} // namespace
