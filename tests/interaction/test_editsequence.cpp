// Long mixed runs of the editing commands on a routed drawing: erase, erase rout and modify by
// click and by window, copy and move by mouse, a copy abandoned with Esc, and Edit > Undo, in a
// fixed pseudo-random order, in views of several zooms and scroll offsets; and runs of the scale,
// window copy and move (by mouse and by typed values), Redo and the three ways of routing. After
// every command the routing is consistent, an abandoned copy leaves the document as it was, and
// each undo gives back exactly the drawing, rout sequence and routing the last command that took a
// snapshot started from; and runs of mirror, rotation and break, with zoom windows between their
// clicks, where single mirrored and rotated objects are also checked against the reflection or
// turn of their ends and middles, and the pieces of a break against the object broken; the undo
// ring walked past its depth after one-object edits; and one-object edits in both units far from
// the origin with Esc, F9 and F1, exported and read by rs274.
#include "interaction/clicksteps.h"

#include "cnc/millgcode.h"
#include "cnc/routscript.h"

#include "dialogs/Input_parameter.h"
#include "interaction/routing.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "settings/C_select.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "tests/interaction/sessionsteps.h"
#include "vcl/forms.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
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
    // The routing is consistent and no keep-out object is routed.
    static void expectRoutingKeepsOut(const std::string& when) {
        expectRoutingConsistent(when);
        for (int32_t k = 0; k < f().objnum; ++k) {
            EXPECT_FALSE(RoutedFlagArray[k] && ObjectArray[k].depth <= RoutingKeepOutLimit)
                << when << ": keep-out object " << k << " routed";
        }
    }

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
            int wx, wy, wx2, wy2;
            sessionsteps::randomWindow(rng, {300, 250, 150, 350, 300}, wx, wy, wx2, wy2);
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
            expectRoutingKeepsOut(when);
            ASSERT_FALSE(HasFailure()) << when;
            if (op < 8 && f().undoslot != slot) {
                undoable.push_back(before);
            }
        }
    }
    noCommand();
}

// The ends of an object as the drawing shows them, in machine units: a rotated parabola's own
// points turned by its angle and carried by its translation.
std::vector<std::pair<double, double>> endsShown(const ObjectRecord& r) {
    std::vector<std::pair<double, double>> ends = {{double(r.x1), double(r.y1)},
                                                   {double(r.x2), double(r.y2)}};
    if (r.objtype == ObjRotatedSpline) {
        const double t = r.radius / 3600.0 * M_PI / 180.0;
        for (auto& e : ends) {
            const double x = e.first;
            const double y = e.second;
            e = {r.angle1 + x * std::cos(t) - y * std::sin(t),
                 r.angle2 + x * std::sin(t) + y * std::cos(t)};
        }
    }
    return ends;
}

// The middle of an object as the drawing shows it, in machine units.
std::pair<double, double> middleShown(const ObjectRecord& r) {
    switch (r.objtype) {
    case ObjLine:
        return {(double(r.x1) + r.x2) / 2, (double(r.y1) + r.y2) / 2};
    case ObjCircle: {
        const double m = (r.angle1 + r.angle2) / 2.0 / 3600.0 * M_PI / 180.0;
        return {r.x3 + r.radius * std::cos(m), r.y3 + r.radius * std::sin(m)};
    }
    case ObjRotatedSpline: {
        ObjectRecord middle = r;
        middle.x1 = r.x3;
        middle.y1 = r.y3;
        return endsShown(middle)[0];
    }
    case ObjSpline:
        return {double(r.x3), double(r.y3)};
    default:
        return {double(r.x1), double(r.y1)};
    }
}

// The image of p about the infinite line through a and b, and p turned about c by `degrees`.
std::pair<double, double> reflected(std::pair<double, double> p, const ObjectRecord& l) {
    const double dx = double(l.x2) - l.x1;
    const double dy = double(l.y2) - l.y1;
    const double t = ((p.first - l.x1) * dx + (p.second - l.y1) * dy) / (dx * dx + dy * dy);
    return {2 * (l.x1 + t * dx) - p.first, 2 * (l.y1 + t * dy) - p.second};
}
std::pair<double, double> turned(std::pair<double, double> p, TPoint c, double degrees) {
    const double t = degrees * M_PI / 180.0;
    const double dx = p.first - c.x;
    const double dy = p.second - c.y;
    return {c.x + dx * std::cos(t) - dy * std::sin(t), c.y + dx * std::sin(t) + dy * std::cos(t)};
}

// The two ends of `made` are those `expected` gives, in either order, within `tol` units.
void expectEndsAt(const ObjectRecord& made, std::vector<std::pair<double, double>> expected,
                  double tol, const std::string& when) {
    const auto got = endsShown(made);
    auto near = [tol](std::pair<double, double> a, std::pair<double, double> b) {
        return std::hypot(a.first - b.first, a.second - b.second) <= tol;
    };
    const bool same = near(got[0], expected[0]) && near(got[1], expected[1]);
    const bool swapped = near(got[0], expected[1]) && near(got[1], expected[0]);
    EXPECT_TRUE(same || swapped) << when << ": kind " << made.objtype << " ends (" << got[0].first
                                 << ", " << got[0].second << ") (" << got[1].first << ", "
                                 << got[1].second << "), expected (" << expected[0].first << ", "
                                 << expected[0].second << ") (" << expected[1].first << ", "
                                 << expected[1].second << ")";
}

// The middle of `made` is where `expected` says, within `tol` units.
void expectMiddleAt(const ObjectRecord& made, std::pair<double, double> expected, double tol,
                    const std::string& when) {
    const auto got = middleShown(made);
    EXPECT_LE(std::hypot(got.first - expected.first, got.second - expected.second), tol)
        << when << ": kind " << made.objtype << " middle (" << got.first << ", " << got.second
        << "), expected (" << expected.first << ", " << expected.second << ")";
}

// The two pieces a break made of `broken`: they run from its start to its end and meet at a point
// of the curve.
void expectPiecesOf(const ObjectRecord& broken, const ObjectRecord& first,
                    const ObjectRecord& second, const std::string& when) {
    SCOPED_TRACE(when + ": pieces of kind " + std::to_string(broken.objtype));
    ASSERT_EQ(first.objtype, broken.objtype);
    ASSERT_EQ(second.objtype, broken.objtype);
    EXPECT_EQ(first.x1, broken.x1);
    EXPECT_EQ(first.y1, broken.y1);
    EXPECT_EQ(second.x2, broken.x2);
    EXPECT_EQ(second.y2, broken.y2);
    EXPECT_EQ(first.x2, second.x1);
    EXPECT_EQ(first.y2, second.y1);
    const double x = first.x2;
    const double y = first.y2;
    switch (broken.objtype) {
    case ObjLine: {
        const double dx = double(broken.x2) - broken.x1;
        const double dy = double(broken.y2) - broken.y1;
        const double len = std::hypot(dx, dy);
        EXPECT_LE(std::fabs((x - broken.x1) * dy - (y - broken.y1) * dx) / len, 1.0);
        const double t = ((x - broken.x1) * dx + (y - broken.y1) * dy) / (len * len);
        EXPECT_GT(t, 0.0);
        EXPECT_LT(t, 1.0);
        break;
    }
    case ObjCircle:
        EXPECT_NEAR(std::hypot(x - broken.x3, y - broken.y3), broken.radius, 2.0);
        EXPECT_EQ(first.angle1, broken.angle1);
        EXPECT_EQ(second.angle2, broken.angle2);
        EXPECT_EQ(first.angle2, second.angle1);
        EXPECT_GT(first.angle2, broken.angle1);
        EXPECT_LT(first.angle2, broken.angle2);
        break;
    default: // both parabola kinds, in their own frame
        EXPECT_NEAR(broken.coefa * x * x + broken.coefb * x + broken.coefc, y, 3.0);
        EXPECT_GT(x, std::min(broken.x1, broken.x2));
        EXPECT_LT(x, std::max(broken.x1, broken.x2));
        EXPECT_EQ(first.radius, broken.radius);
        EXPECT_EQ(first.angle1, broken.angle1);
        EXPECT_EQ(second.angle2, broken.angle2);
        break;
    }
}

// Mirror and rotation by object and by window (by mouse and by typed angles), break, with zoom
// windows between their clicks, both abandoned with Esc half-way, Edit > Undo, and an undo between
// a mirror window and its line, on routed drawings of every kind with keep-out objects. After
// every command the routing is consistent and no keep-out object is routed; an abandoned command
// leaves the document as it was; each undo gives back the document the last snapshot-taking
// command started from; a mirror never moves an object its window did not take; a single
// mirrored or rotated object lands where the reflection or turn of its ends and middle puts it; a
// break's pieces join on the object broken.
TEST_F(EditSequenceTest, MirrorRotateAndBreakRunsKeepTheRoutingAndUndoBack) {
    Application->CreateForm(&Form_InputParameter);
    TForm_InputParameter* box = Form_InputParameter;
    std::mt19937 rng(23);
    f().nothingselectedshown = true;
    const char* const angles[] = {"90", "-45", "30", "180", "-135", "360", "12.5"};
    auto noTransform = [] {
        noCommand();
        f().mirrorseg = f().rotateseg = f().breakseg = f().mirrorsegsel = f().breaksegsel = false;
        f().inputrotenter = f().pt2set = f().inputrotation = f().zoomwin = false;
    };
    for (int run = 0; run < 50; ++run) {
        noTransform();
        const double zooms[] = {0.5, 1.0, 2.0};
        const double zoom = zooms[rng() % 3];
        const int sx = int(rng() % 2) * 100;
        const int sy = int(rng() % 2) * 60;
        setView(zoom, 0.0, 0.0, sx, sy);
        routedDrawing(rng);
        ASSERT_FALSE(HasFatalFailure());
        // A slanted line through the middle of every object, for the break to cut at.
        const int32_t drawn = f().objnum;
        for (int32_t k = 0; k < drawn; ++k) {
            const auto m = middleShown(ObjectArray[k]);
            const double x = m.first / enginetest::MetricScale;
            const double y = m.second / enginetest::MetricScale;
            addObject(lineAt(x - 30, y - 40, x + 30, y + 40));
        }
        // A keep-out object that no rout refers to.
        for (int32_t k = 0; k < f().objnum; ++k) {
            if (!RoutedFlagArray[k]) {
                ObjectArray[k].depth = KeepOutDepth;
                drawobject.Undo();
                break;
            }
        }
        std::vector<Document> undoable;
        for (int step = 0; step < 12 && f().objnum > 0; ++step) {
            noTransform();
            f().keepout = rng() % 3 == 0;
            f().duplicate = rng() % 2 == 1;
            const int op = int(rng() % 11);
            auto endOf = [](int32_t k) {
                const auto e = endsShown(ObjectArray[k])[0];
                return shownAt(e.first, e.second);
            };
            const TPoint end = endOf(int32_t(rng() % uint32_t(f().objnum)));
            const TPoint other = endOf(int32_t(rng() % uint32_t(f().objnum)));
            // A line of the drawing, clicked at its middle.
            std::vector<int32_t> lines;
            for (int32_t k = 0; k < f().objnum; ++k) {
                if (ObjectArray[k].objtype == ObjLine) {
                    lines.push_back(k);
                }
            }
            const int32_t mirrorline = lines.empty() ? -1 : lines[rng() % lines.size()];
            auto lineClick = [mirrorline] {
                if (mirrorline < 0 || mirrorline >= f().objnum) {
                    return TPoint{400, 300};
                }
                const ObjectRecord& l = ObjectArray[mirrorline];
                return shownAt((double(l.x1) + l.x2) / 2, (double(l.y1) + l.y2) / 2);
            };
            // Now and then a zoom window drawn while the command waits for its next click.
            const bool zooms = rng() % 3 == 0;
            const TPoint z1{50 + int(rng() % 300), 50 + int(rng() % 200)};
            const TPoint z2{z1.x + 200 + int(rng() % 200), z1.y + 150 + int(rng() % 150)};
            auto zoomWindow = [&] {
                if (zooms) {
                    f().Window2Click(nullptr);
                    click(z1.x, z1.y);
                    click(z2.x, z2.y);
                }
            };
            int wx, wy, wx2, wy2;
            sessionsteps::randomWindow(rng, {300, 250, 100, 350, 300}, wx, wy, wx2, wy2);
            const TPoint centre{200 + int(rng() % 300), 150 + int(rng() % 250)};
            const std::string when = stepName(run, step, op);
            const Document before = document();
            const int32_t slot = f().undoslot;
            const int32_t count = f().objnum;
            switch (op) {
            case 0: { // mirror one object about a line
                f().mirrorseg = true;
                click(end.x, end.y);
                if (!f().mirrorsegsel) {
                    break;
                }
                const ObjectRecord source = ObjectArray[f().mirrorobj];
                zoomWindow();
                const TPoint lineclick = lineClick();
                move(lineclick.x, lineclick.y);
                const int32_t l = f().nearestobj;
                const ObjectRecord line = l >= 0 ? ObjectArray[l] : EmptyObjectRecord;
                f().MseDwnClkEventfunc(&f(), lineclick.x, lineclick.y);
                if (f().duplicate && line.objtype == ObjLine && f().objnum == count + 1) {
                    const auto ends = endsShown(source);
                    const ObjectRecord& image = ObjectArray[f().objnum - 1];
                    expectEndsAt(image, {reflected(ends[0], line), reflected(ends[1], line)}, 3.0,
                                 when);
                    expectMiddleAt(image, reflected(middleShown(source), line), 3.0, when);
                }
                break;
            }
            case 1: // mirror a window about a line
                f().mirrorseg = f().winchk = true;
                click(wx, wy);
                click(wx2, wy2);
                zoomWindow();
                click(lineClick().x, lineClick().y);
                break;
            case 2: { // rotate one object by a typed angle about a click
                f().rotateseg = f().inputrotation = true;
                click(end.x, end.y);
                if (!f().mirrorsegsel) {
                    break;
                }
                const ObjectRecord source = ObjectArray[f().rotateobj];
                const char* angle = angles[rng() % 7];
                box->Edit_X1->Text = angle;
                box->Butn_Continue->Click();
                click(centre.x, centre.y);
                if (f().duplicate && f().objnum == count + 1 && EditMarkArray[count]) {
                    const TPoint c = f().basepoint;
                    const auto ends = endsShown(source);
                    const double t = std::stod(angle);
                    expectEndsAt(ObjectArray[count], {turned(ends[0], c, t), turned(ends[1], c, t)},
                                 3.0, when);
                    expectMiddleAt(ObjectArray[count], turned(middleShown(source), c, t), 3.0,
                                   when);
                }
                break;
            }
            case 3: // rotate a window by the mouse
                f().rotateseg = f().winchk = true;
                click(wx, wy);
                click(wx2, wy2);
                click(centre.x, centre.y);
                zoomWindow();
                click(centre.x + 60, centre.y);
                move(centre.x + 30, centre.y + 40);
                zoomWindow();
                click(centre.x - 20 + int(rng() % 40), centre.y + 50);
                break;
            case 4: // rotate a window by a typed angle
                f().rotateseg = f().winchk = f().inputrotation = true;
                click(wx, wy);
                click(wx2, wy2);
                box->Edit_X1->Text = angles[rng() % 7];
                box->Butn_Continue->Click();
                zoomWindow();
                click(centre.x, centre.y);
                break;
            case 5: { // break an object where another crosses it, or where nothing does
                f().breakseg = true;
                const int32_t e = int32_t(rng() % uint32_t(f().objnum));
                const TPoint start = endOf(e);
                const auto m = middleShown(ObjectArray[e]);
                click(start.x, start.y);
                if (!f().breaksegsel) {
                    break;
                }
                const int32_t b = f().breakobj;
                const ObjectRecord broken = ObjectArray[b];
                zoomWindow();
                const TPoint middle = shownAt(m.first, m.second);
                if (rng() % 4 == 0) {
                    click(other.x, other.y);
                } else {
                    click(middle.x - int(15 * f().zoom), middle.y - int(20 * f().zoom));
                }
                if (f().objnum == count + 1) {
                    expectPiecesOf(
                        broken, broken.objtype == ObjLine ? ObjectArray[b] : ObjectArray[count - 1],
                        ObjectArray[count], when);
                }
                break;
            }
            case 6: // a rotation or a mirror let go of half-way
                if (rng() % 2 == 1) {
                    f().rotateseg = true;
                    click(end.x, end.y);
                    if (rng() % 2 == 1) {
                        click(centre.x, centre.y);
                        click(centre.x + 50, centre.y);
                        move(centre.x, centre.y + 60);
                    }
                } else {
                    f().mirrorseg = f().winchk = true;
                    click(wx, wy);
                    click(wx2, wy2);
                }
                f().EscStepBack();
                EXPECT_TRUE(document() == before) << when;
                break;
            case 7: { // an undo between a mirror window and its line
                f().mirrorseg = f().winchk = true;
                click(wx, wy);
                click(wx2, wy2);
                std::vector<ObjectRecord> taken;
                for (int32_t k = 0; k < f().objnum; ++k) {
                    if (WindowSelectionArray[k]) {
                        taken.push_back(ObjectArray[k]);
                    }
                }
                if (!undoStep(undoable, when)) {
                    f().EscStepBack();
                    continue;
                }
                const Document undone = document();
                const int32_t undoneslot = f().undoslot;
                zoomWindow();
                click(lineClick().x, lineClick().y);
                // Every object the window did not take is still there, as often as before.
                const std::vector<ObjectRecord> now = drawing();
                for (const ObjectRecord& r : undone.objects) {
                    if (std::find(taken.begin(), taken.end(), r) == taken.end()) {
                        EXPECT_GE(std::count(now.begin(), now.end(), r),
                                  std::count(undone.objects.begin(), undone.objects.end(), r))
                            << when << ": an object the window did not take was moved";
                    }
                }
                if (f().undoslot != undoneslot) {
                    undoable.push_back(undone);
                }
                break;
            }
            default:
                if (!undoStep(undoable, when)) {
                    continue;
                }
                break;
            }
            expectRoutingKeepsOut(when);
            ASSERT_FALSE(HasFailure()) << when;
            setView(zoom, 0.0, 0.0, sx, sy);
            if (op < 6 && f().undoslot != slot) {
                undoable.push_back(before);
            }
        }
    }
    noTransform();
}

// Fifteen one-object edits by click (attributes, erase rout, erase, copy and move) after a project
// open fill the ring past its depth: nine undos give back the states after edits 14 down to 6 and
// later undos stay at the state after edit 6. A copy abandoned with Esc between the undos, which
// takes a snapshot and undoes it at once, changes nothing in that walk.
TEST_F(EditSequenceTest, FifteenOneObjectEditsUndoNineStepsBackThenStayAtTheOldest) {
    std::mt19937 rng(11);
    f().nothingselectedshown = true;
    routedDrawing(rng);
    ASSERT_FALSE(HasFatalFailure());
    sessionsteps::openedAsProject();
    f().drilldiameter = 0.25;

    std::vector<Document> states{document()};
    for (int edit = 1; edit <= 15; ++edit) {
        noCommand();
        const std::string when = "edit " + std::to_string(edit);
        // An object to click on: a routed one for the erase rout.
        const int op = edit % 5;
        int32_t target = (edit * 7) % f().objnum;
        if (op == 1) {
            const int32_t* routed = std::find_if(RoutIndexArray, RoutIndexArray + f().objnum,
                                                 [](int32_t k) { return k >= 0; });
            ASSERT_NE(routed, RoutIndexArray + f().objnum) << when;
            target = int32_t(routed - RoutIndexArray);
        }
        const ObjectRecord& r = ObjectArray[target];
        const bool turned = r.objtype == ObjRotatedSpline;
        const TPoint at = shownAt(turned ? r.angle1 : r.x1, turned ? r.angle2 : r.y1);
        const int32_t slot = f().undoslot;
        f().depthofcut = 0.1 * edit;
        switch (op) {
        case 0:
            f().modify = true;
            click(at.x, at.y);
            break;
        case 1:
            f().eraserout = true;
            click(at.x, at.y);
            break;
        case 2:
            f().eraseseg = true;
            click(at.x, at.y);
            break;
        default:
            f().copyseg = true;
            f().duplicate = op == 3;
            click(at.x, at.y);
            click(300, 300);
            click(310 + edit, 320);
            break;
        }
        ASSERT_EQ(f().undoslot, slot % 10 + 1) << when << ": one snapshot";
        expectRoutingConsistent(when);
        states.push_back(document());
        EXPECT_FALSE(states.back() == states[states.size() - 2]) << when << " changed nothing";
    }

    for (int undo = 1; undo <= 12; ++undo) {
        noCommand();
        if (undo == 4 || undo == 11) {
            // A copy chosen, its base point given, then abandoned.
            const Document before = document();
            const ObjectRecord& r = ObjectArray[0];
            const bool turned = r.objtype == ObjRotatedSpline;
            const TPoint at = shownAt(turned ? r.angle1 : r.x1, turned ? r.angle2 : r.y1);
            f().copyseg = true;
            click(at.x, at.y);
            click(300, 300);
            move(340, 360);
            f().EscStepBack();
            EXPECT_TRUE(document() == before) << "Esc before undo " << undo;
            noCommand();
        }
        f().UndoClkfunc();
        const size_t expected = size_t(std::max(15 - undo, 6));
        EXPECT_TRUE(document() == states[expected])
            << "undo " << undo << " should give the state after edit " << expected;
        expectRoutingConsistent("undo " + std::to_string(undo));
    }
}

// One-object edits by click in both units, in views at the origin and near the far corner of the
// largest work area, with keep-out objects among them: each copy abandoned at a random step by
// the Esc key or the right button, F9 and Undo after a placed copy, F1 on an object. After every
// step the routing is consistent, an abandoned copy leaves the document and the ring as they were
// and the next click picks a new object, each undo gives back what the ring should hold, and the
// panel shows the object's first point as cut and its tool in the unit shown; what stays routed
// is exported and rs274 follows the rout script.
TEST_F(EditSequenceTest, OneObjectEditsFarOutInBothUnitsWithEscF9AndF1) {
    // Where machine point (x, y) shows in the view, in the unit now set.
    const auto inView = [](double x, double y) {
        return TPoint{
            int(std::lround((x * unitconv.machtopix - f().originx) * f().zoom - f().scrollx)),
            int(std::lround((y * unitconv.machtopix - f().originy) * f().zoom - f().scrolly))};
    };
    // The number after the label of an information line.
    const auto infoNumber = [](const std::string& line) {
        const size_t at = line.find_last_of("=:");
        return at == std::string::npos ? std::nan("") : std::atof(line.c_str() + at + 1);
    };
    const int runs = sessionsteps::huntSetting("MIVELTA_EDITKEYS_RUNS", 16);
    const int steps = sessionsteps::huntSetting("MIVELTA_EDITKEYS_STEPS", 10);
    std::mt19937 rng(uint32_t(sessionsteps::huntSetting("MIVELTA_EDITKEYS_SEED", 23)));
    f().nothingselectedshown = true;
    for (int run = 0; run < runs; ++run) {
        noCommand();
        const bool imperial = run % 2 == 1;
        if (imperial) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        const bool far = run % 4 >= 2;
        const double zooms[] = {0.5, 1.0, 2.0};
        const double zoom = zooms[rng() % 3];
        // The view's origin in unzoomed pixels: the drawing is made there.
        const double ox = far ? 1.5e5 + double(rng() % 1000) : 0.0;
        const double oy = far ? 1.2e5 + double(rng() % 1000) : 0.0;
        setView(zoom, ox, oy, 0, 0);
        clearDrawing();
        // Objects in machine units about the view's top-left corner.
        const double base = unitconv.pixtomach;
        auto at = [&](double px, double py) {
            return std::make_pair(RoundHalfAway((ox + px / zoom) * base),
                                  RoundHalfAway((oy + py / zoom) * base));
        };
        for (int k = 0; k < 8; ++k) {
            const auto a = at(50 + (k % 4) * 130, 80 + (k / 4) * 150);
            const auto b = at(130 + (k % 4) * 130, 80 + (k / 4) * 150 + 10 * (k % 2));
            ObjectRecord r = EmptyObjectRecord;
            r.objtype = k % 3 == 2 ? ObjPoint : ObjLine;
            r.x1 = a.first;
            r.y1 = a.second;
            r.x2 = r.objtype == ObjPoint ? a.first : b.first;
            r.y2 = r.objtype == ObjPoint ? a.second : b.second;
            r.diameter = 0.3;
            r.depth = k == 5 ? KeepOutDepth : 0.2;
            addObject(r);
        }
        {
            const auto p1 = at(100, 420), pm = at(150, 380), p2 = at(200, 420);
            ObjectArray[f().objnum] = EmptyObjectRecord;
            drawobject.SpineUsing3Points(p1.first, p1.second, pm.first, pm.second, p2.first,
                                         p2.second, true, false);
            const auto q1 = at(300, 420), qm = at(340, 460), q2 = at(300, 500);
            ObjectArray[f().objnum] = EmptyObjectRecord;
            drawobject.SpineUsing3Points(q1.first, q1.second, qm.first, qm.second, q2.first,
                                         q2.second, true, true);
            ASSERT_EQ(f().objnum, 10) << "run " << run;
            ObjectRecord arc = EmptyObjectRecord;
            const auto c = at(500, 450), e1 = at(540, 450), e2 = at(500, 450 + 40);
            arc.objtype = ObjCircle;
            arc.x3 = c.first;
            arc.y3 = c.second;
            arc.x1 = e1.first;
            arc.y1 = e1.second;
            arc.x2 = e2.first;
            arc.y2 = e2.second;
            arc.radius = e1.first - c.first;
            arc.angle1 = 0;
            arc.angle2 = 90 * 3600;
            arc.depth = 0.2;
            addObject(arc);
        }
        std::vector<int32_t> order;
        for (int32_t k = 0; k < f().objnum; ++k) {
            if (k != 5) {
                order.push_back(k);
            }
        }
        std::shuffle(order.begin(), order.end(), rng);
        for (size_t i = 0; i < 7; ++i) {
            ASSERT_TRUE(RoutDrawingObject(f(), order[i], f().tracecnt, rng() % 2 == 1));
            ++f().tracecnt;
        }
        sessionsteps::openedAsProject();

        // The ring as it should stand: the document opened in all ten snapshots.
        std::vector<Document> ring(10, document());
        int32_t ringslot = f().undoslot;
        // A snapshot taken since the ring was last noted.
        const auto noteSnapshot = [&](const std::string& when) {
            if (f().undoslot != ringslot) {
                EXPECT_EQ(f().undoslot, ringslot % 10 + 1) << when << ": one snapshot";
                ringslot = f().undoslot;
                ring[size_t(ringslot - 1)] = document();
            }
        };
        // Edit > Undo: the snapshot before the current one comes back and the slot left takes
        // the oldest state.
        const auto undo = [&](const std::string& when) {
            f().UndoClkfunc();
            const int32_t previous = ringslot == 1 ? 10 : ringslot - 1;
            const int32_t next = ringslot == 10 ? 1 : ringslot + 1;
            EXPECT_TRUE(document() == ring[size_t(previous - 1)]) << when << ": undo";
            ring[size_t(ringslot - 1)] = ring[size_t(next - 1)];
            ringslot = previous;
            EXPECT_EQ(f().undoslot, ringslot) << when;
        };
        for (int step = 0; step < steps && f().objnum > 0; ++step) {
            noCommand();
            const std::string when =
                "run " + std::to_string(run) + ", step " + std::to_string(step);
            const int op = int(rng() % 8);
            const int32_t target = int32_t(rng() % uint32_t(f().objnum));
            const ObjectRecord& r = ObjectArray[target];
            const std::pair<double, double> end = sessionsteps::firstEnd(r);
            const TPoint p = inView(end.first, end.second);
            const Document before = document();
            const int32_t slot = f().undoslot;
            const int stage = int(rng() % 3);
            f().keepout = rng() % 2 == 1;
            f().duplicate = rng() % 2 == 1;
            f().depthofcut = 0.05 * double(1 + rng() % 20);
            f().drilldiameter = 0.1 * double(1 + rng() % 10);
            f().tap = int(rng() % 19);
            WORD esc = VK_ESCAPE;
            switch (op) {
            case 0:
                f().eraseseg = true;
                click(p.x, p.y);
                break;
            case 1:
                f().eraserout = true;
                click(p.x, p.y);
                break;
            case 2:
                f().modify = true;
                click(p.x, p.y);
                break;
            case 3:
            case 4: {
                f().copyseg = true;
                click(p.x, p.y);
                if (op == 4 && stage == 0) {
                    f().EscKeyPressfunc(&f(), &esc);
                } else {
                    click(300, 300);
                    move(330, 340);
                    if (op == 4) {
                        if (stage == 1) {
                            f().MseDwnClkEvent(&f(), mbRight, TShiftState(), 330, 340);
                        } else {
                            f().EscKeyPressfunc(&f(), &esc);
                        }
                    } else {
                        click(350 + step, 310);
                    }
                }
                if (op == 4) {
                    EXPECT_TRUE(document() == before) << when << ": Esc rolls the copy back";
                    EXPECT_EQ(f().undoslot, slot) << when;
                    EXPECT_TRUE(f().copyseg && !f().copysegsel && !f().pasteseg) << when;
                    // The next click on an object starts a new copy.
                    const std::pair<double, double> again = sessionsteps::firstEnd(ObjectArray[0]);
                    const TPoint q = inView(again.first, again.second);
                    click(q.x, q.y);
                    EXPECT_TRUE(f().copysegsel && f().objnum == int32_t(before.objects.size()) + 1)
                        << when << ": the click after Esc picks a new object";
                    f().EscKeyPressfunc(&f(), &esc);
                    EXPECT_TRUE(document() == before) << when;
                } else if (stage == 0 && f().lastoperation[0]) {
                    // F9 repeats the copy or move once more, and Undo takes that back.
                    noteSnapshot(when);
                    const int32_t placedslot = f().undoslot;
                    WORD f9 = VK_F9;
                    f().EscKeyPressfunc(&f(), &f9);
                    expectRoutingConsistent(when + ", after F9");
                    noteSnapshot(when + ", F9");
                    if (f().undoslot != placedslot) {
                        undo(when + ", after F9");
                    }
                }
                break;
            }
            case 5:
                undo(when);
                break;
            case 6: {
                // F1 on the object: its first point as cut (a turned parabola's turned and
                // moved) and its tool, in the unit shown.
                move(p.x, p.y);
                WORD f1 = VK_F1;
                f().EscKeyPressfunc(&f(), &f1);
                if (f().propobj == target) {
                    const ObjectRecord& shown =
                        RoutedFlagArray[target] ? RoutObjectArray[RoutIndexArray[target]] : r;
                    const double per = imperial ? unitconv.inchperunit : unitconv.cmperunit;
                    const std::pair<double, double> first = sessionsteps::firstEnd(shown);
                    const auto near = [&](const std::string& line, double expected) {
                        EXPECT_NEAR(infoNumber(line), expected, 1e-5 + 1e-6 * std::fabs(expected))
                            << when << ", " << line;
                    };
                    near(f().Edit2->Text(), first.first * per);
                    near(f().Edit3->Text(), first.second * per);
                    // The tool line of each kind.
                    TEdit* const sizes[] = {f().Edit14, f().Edit8, f().Edit14, f().Edit17,
                                            f().Edit4};
                    ASSERT_TRUE(r.objtype >= ObjSpline && r.objtype <= ObjPoint) << when;
                    TEdit* const size = sizes[r.objtype - ObjSpline];
                    near(size->Text(), r.diameter / (imperial ? 2.54 : 1.0));
                    if (r.objtype == ObjCircle) {
                        near(f().Edit4->Text(), r.x3 * per);
                        near(f().Edit5->Text(), r.y3 * per);
                        near(f().Edit8->Text(), r.radius * per);
                    }
                } else if (f().propobj >= 0) {
                    EXPECT_LT(f().propobj, f().objnum) << when;
                }
                f().EscKeyPressfunc(&f(), &esc);
                EXPECT_EQ(f().propobj, -1) << when;
                break;
            }
            default:
                // The right button with nothing running changes nothing.
                f().MseDwnClkEvent(&f(), mbRight, TShiftState(), p.x, p.y);
                EXPECT_TRUE(document() == before) << when;
                break;
            }
            expectRoutingConsistent(when);
            sessionsteps::expectObjectsSound();
            ASSERT_FALSE(HasFailure()) << when;
            if (op != 5) {
                noteSnapshot(when);
            }
        }
        noCommand();
        if (f().tracecnt == 0) {
            continue;
        }
        // What is left routed is exported: rs274 takes the G-code and its moves follow the
        // rout script.
        const double thickness = designattr.thickness;
        designattr.thickness = 100.0; // deeper than every cut
        f().depthwarningshown = true;
        routingtest::feedWordsOn();
        const std::string dir = vcltest::tempDir();
        const std::string script = dir + "/edited" + std::to_string(run) + ".rs";
        const std::string gcode = dir + "/edited" + std::to_string(run) + ".nc";
        routingtest::exportForMilling(script, gcode);
        designattr.thickness = thickness;
        ASSERT_TRUE(std::filesystem::exists(gcode)) << "run " << run;
        vcltest::seam().boxes.clear();
        if (gcodecheck::rs274Program().empty()) {
            continue;
        }
        SCOPED_TRACE("run " + std::to_string(run));
        gcodecheck::Rs274Run ran;
        ASSERT_NO_FATAL_FAILURE(
            gcodecheck::expectExportFollowsScript(gcode, script, GCodeSettingsOf(f()), ran));
    }
    f().metricfunc(&f());
}

} // namespace
