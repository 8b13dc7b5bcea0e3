// Long mixed runs of the editing commands on a routed drawing: erase, erase rout and modify by
// click and by window, copy and move by mouse, a copy abandoned with Esc, and Edit > Undo, in a
// fixed pseudo-random order, in views of several zooms and scroll offsets; and runs of the scale,
// window copy and move (by mouse and by typed values), Redo and the three ways of routing. After
// every command the routing is consistent, an abandoned copy leaves the document as it was, and
// each undo gives back exactly the drawing, rout sequence and routing the last command that took a
// snapshot started from; and runs of mirror, rotation and break, with zoom windows between their
// clicks, where single mirrored and rotated objects are also checked against the reflection or
// turn of their ends and middles, and the pieces of a break against the object broken.
#include "interaction/clicksteps.h"

#include "dialogs/Input_parameter.h"
#include "interaction/routing.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "tests/interaction/sessionsteps.h"
#include "vcl/forms.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

} // namespace
