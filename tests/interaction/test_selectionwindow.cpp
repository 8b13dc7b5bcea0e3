// The selection window: the rule that decides which objects a window holds, as a table over the
// kinds of objects and the four orders of the corners (one end inside, crossing, an arc with only
// its centre inside, a whole circle, a rotated parabola's carried end, the edges); the first
// corner with the tip of each window command; erase by window with its rout objects, one undo
// snapshot also for an empty window, the far corner where the mouse last moved; the first corner
// kept on its drawing point through the view changes between the corners; real clicks on the
// shown window.
#include "interaction/selectionwindow.h"

#include "dialogs/Input_parameter.h"
#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "interaction/routing.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/realevents.h"
#include "tests/interaction/routingcheck.h"
#include "tests/interaction/sessionsteps.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using enginetest::slot;
using realevents::realClickHere;
using realevents::realMove;
using realevents::showWithStartUp;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::mu;
using routingtest::pointAt;

class SelectionWindowTest : public EngineTest {
protected:
    // The window whose corners were placed at canvas pixels a (first) and b (last mouse move).
    static SelectionWindow windowBetween(QPoint a, QPoint b) {
        f().winorigin = TPoint{a.x(), a.y()};
        f().rubberend = TPoint{b.x(), b.y()};
        f().scrollxfirst = f().scrollx;
        f().scrollyfirst = f().scrolly;
        return SelectionWindowCorners(f());
    }
};

// ---- the rule

TEST_F(SelectionWindowTest, TheRuleTakesAnObjectByAnEndInsideWhateverTheCornerOrder) {
    struct Case {
        const char* name;
        std::function<ObjectRecord()> object;
        QPoint a, b; // opposite corners of the window, canvas pixels at zoom 1
        bool inside;
    };
    auto parabola = [](bool horizontal) {
        return [horizontal] {
            const int32_t k = horizontal ? addParabola(200, 150, 240, 200, 200, 250, true)
                                         : addParabola(150, 200, 200, 240, 250, 200);
            const ObjectRecord r = ObjectArray[k];
            f().objnum = 0;
            return r;
        };
    };
    const std::vector<Case> cases = {
        {"line, one end inside",
         [] { return lineAt(100, 100, 200, 100); },
         {150, 50},
         {250, 150},
         true},
        {"line crossing, both ends outside",
         [] { return lineAt(100, 100, 300, 100); },
         {150, 50},
         {250, 150},
         false},
        {"line, both ends inside",
         [] { return lineAt(160, 100, 200, 100); },
         {150, 50},
         {250, 150},
         true},
        {"arc, only its centre inside",
         [] { return arcAt(200, 200, 50, -90, 90); },
         {180, 180},
         {220, 220},
         false},
        {"arc, its second end inside",
         [] { return arcAt(200, 200, 50, -90, 90); },
         {180, 240},
         {220, 260},
         true},
        {"whole circle, its start inside",
         [] { return arcAt(200, 200, 50, 0, 360); },
         {240, 190},
         {260, 210},
         true},
        {"whole circle, its far side inside",
         [] { return arcAt(200, 200, 50, 0, 360); },
         {140, 190},
         {160, 210},
         false},
        {"point inside", [] { return pointAt(200, 200); }, {190, 190}, {210, 210}, true},
        {"point on the edge", [] { return pointAt(200, 200); }, {200, 200}, {300, 300}, true},
        {"point one pixel outside",
         [] { return pointAt(200, 200); },
         {201, 201},
         {300, 300},
         false},
        {"parabola, its first end inside", parabola(false), {140, 190}, {160, 210}, true},
        {"parabola, only its middle inside", parabola(false), {190, 230}, {210, 250}, false},
        {"rotated parabola, a carried end inside", parabola(true), {190, 240}, {210, 260}, true},
        {"rotated parabola, its middle inside", parabola(true), {230, 190}, {250, 210}, false},
    };
    for (const Case& c : cases) {
        const ObjectRecord r = c.object();
        const QPoint corners[4][2] = {{c.a, c.b},
                                      {c.b, c.a},
                                      {{c.a.x(), c.b.y()}, {c.b.x(), c.a.y()}},
                                      {{c.b.x(), c.a.y()}, {c.a.x(), c.b.y()}}};
        for (int order = 0; order < 4; ++order) {
            SCOPED_TRACE(std::string(c.name) + ", corner order " + std::to_string(order));
            const SelectionWindow w = windowBetween(corners[order][0], corners[order][1]);
            EXPECT_LE(w.xmin, w.xmax);
            EXPECT_LE(w.ymin, w.ymax);
            EXPECT_EQ(w.xmin, mu(std::min(c.a.x(), c.b.x())));
            EXPECT_EQ(w.ymax, mu(std::max(c.a.y(), c.b.y())));
            EXPECT_EQ(InSelectionWindow(r, w), c.inside);
        }
    }

    // A rotated parabola is taken by its ends as drawn, not by the words of its own frame.
    const int32_t k = addParabola(200, 150, 240, 200, 200, 250, true);
    const ObjectRecord rotated = ObjectArray[k];
    const TPoint raw{rotated.x1, rotated.y1};
    const ObjectEnds carried = EndsOf(rotated);
    ASSERT_FALSE(SamePoint(raw, carried.first));
    ASSERT_FALSE(SamePoint(raw, carried.second));
    EXPECT_FALSE(InSelectionWindow(rotated, SelectionWindow{raw.x, raw.y, raw.x, raw.y}));
    EXPECT_TRUE(InSelectionWindow(rotated, SelectionWindow{carried.second.x, carried.second.y,
                                                           carried.second.x, carried.second.y}));

    // Edges in machine units: a point on any edge is inside, one unit beyond is not.
    const ObjectRecord p = pointAt(200, 200);
    const int32_t x = p.x1;
    const int32_t y = p.y1;
    EXPECT_TRUE(InSelectionWindow(p, SelectionWindow{x, y, x + 5, y + 5}));
    EXPECT_TRUE(InSelectionWindow(p, SelectionWindow{x - 5, y - 5, x, y}));
    EXPECT_FALSE(InSelectionWindow(p, SelectionWindow{x + 1, y, x + 5, y + 5}));
    EXPECT_FALSE(InSelectionWindow(p, SelectionWindow{x - 5, y - 5, x, y - 1}));
    EXPECT_FALSE(InSelectionWindow(EmptyObjectRecord, SelectionWindow{-5, -5, 5, 5}));
}

TEST_F(SelectionWindowTest, TheCornersFollowTheViewTheyWerePlacedIn) {
    // Zoomed and scrolled: the first corner keeps the view of its placing, the far corner takes
    // the view of now.
    setView(2.0, 10.0, 20.0, 30, 40);
    f().winorigin = TPoint{100, 60};
    f().scrollxfirst = 30;
    f().scrollyfirst = 40;
    f().scrollx = 50;
    f().scrolly = 70;
    f().rubberend = TPoint{20, 10};
    const SelectionWindow w = SelectionWindowCorners(f());
    const double s = enginetest::MetricScale;
    EXPECT_EQ(w.xmin, RoundHalfAway(((20 + 50) / 2.0 + 10.0) * s));
    EXPECT_EQ(w.xmax, RoundHalfAway(((100 + 30) / 2.0 + 10.0) * s));
    EXPECT_EQ(w.ymin, RoundHalfAway(((10 + 70) / 2.0 + 20.0) * s));
    EXPECT_EQ(w.ymax, RoundHalfAway(((60 + 40) / 2.0 + 20.0) * s));
}

// ---- the first corner

TEST_F(SelectionWindowTest, TheFirstCornerShowsTheSecondCornerTipOfTheRunningCommand) {
    Application->CreateForm(&Form_Pocket);
    struct Case {
        bool TForm_Mivelta::*command;
        int32_t offsetmode;
        std::string tip;
    };
    const std::string Earlier = "earlier tip";
    const std::vector<Case> cases = {
        {&TForm_Mivelta::copyseg, -1, slot(66)},
        {&TForm_Mivelta::eraseseg, -1, slot(67)},
        {&TForm_Mivelta::mirrorseg, -1, slot(68)},
        {&TForm_Mivelta::rotateseg, -1, slot(69)},
        {&TForm_Mivelta::routprofsemiauto, -1, slot(70)},
        {&TForm_Mivelta::scalesel, -1, slot(71)},
        {&TForm_Mivelta::modify, -1, slot(172)},
        {&TForm_Mivelta::eraserout, -1, slot(174)},
        {&TForm_Mivelta::protrusion, -1, slot(409)},
        {&TForm_Mivelta::offsetauto, -1, slot(506)},
        {&TForm_Mivelta::offsetauto, 2,
         "TIP : 'click to place SECOND point of ZIG-ZAG POCKET WINDOW'"},
        {&TForm_Mivelta::offsetauto, 4, Earlier},
    };
    EXPECT_EQ(slot(174), "TIP : 'click to place SECOND point to define WINDOW to ERASE ROUT'");
    f().winchk = true;
    f().scrollx = 7;
    f().scrolly = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        f().*c.command = true;
        Form_Pocket->offsetautomode = c.offsetmode;
        f().winoriset = false;
        f().StaticText4->Caption = Earlier;
        click(123, 234);
        EXPECT_TRUE(f().winoriset);
        EXPECT_EQ(f().winorigin.x, 123);
        EXPECT_EQ(f().winorigin.y, 234);
        EXPECT_EQ(f().scrollxfirst, 7);
        EXPECT_EQ(f().scrollyfirst, 9);
        EXPECT_EQ(f().StaticText4->Caption(), c.tip);
        f().*c.command = false;
    }
    // Copy comes first when two commands run.
    f().winoriset = false;
    f().modify = f().copyseg = true;
    click(50, 50);
    EXPECT_EQ(f().StaticText4->Caption(), slot(66));
}

// ---- erase by window

TEST_F(SelectionWindowTest, EraseByWindowTakesWhatHasAnEndInsideWithItsRoutObjects) {
    const ObjectRecord keptline = lineAt(50, 300, 400, 300); // crosses the window
    const ObjectRecord farline = lineAt(500, 100, 600, 100);
    addObject(lineAt(100, 100, 200, 100)); // one end inside
    addObject(keptline);
    addObject(pointAt(220, 250));
    addObject(farline);
    addObject(arcAt(300, 200, 150, -90, 90)); // only its centre inside
    addObject(arcAt(260, 200, 20, 0, 360));   // a whole circle inside
    // Routed in the order 3, 0, 1, 5: the rout objects of 0 and 5 go, 3 and 1 close up.
    ASSERT_TRUE(RoutDrawingObject(f(), 3, 0, false));
    ASSERT_TRUE(RoutDrawingObject(f(), 0, 1, true));
    ASSERT_TRUE(RoutDrawingObject(f(), 1, 2, false));
    ASSERT_TRUE(RoutDrawingObject(f(), 5, 3, false));
    f().tracecnt = 4;
    const ObjectRecord arc = ObjectArray[4];

    f().eraseseg = true;
    f().winchk = true;
    const int32_t slotbefore = f().undoslot;
    // The corners in the opposite order: the first corner bottom right.
    click(330, 280);
    EXPECT_EQ(f().StaticText4->Caption(), slot(67));
    move(150, 80);
    click(150, 80);

    ASSERT_EQ(f().objnum, 3);
    EXPECT_EQ(ObjectArray[0], keptline);
    EXPECT_EQ(ObjectArray[1], farline);
    EXPECT_EQ(ObjectArray[2], arc);
    ASSERT_EQ(f().tracecnt, 2);
    EXPECT_EQ(RoutIndexArray[1], 0) << "the far line is cut first still";
    EXPECT_EQ(RoutIndexArray[0], 1);
    EXPECT_FALSE(RoutedFlagArray[2]);
    expectRoutingConsistent("after the erase window", true);
    EXPECT_FALSE(f().winoriset);
    EXPECT_TRUE(f().eraseseg) << "ready for the next window";
    EXPECT_EQ(f().StaticText4->Caption(), "TIP : 'click to place FIRST point of  ERASE WINDOW'");
    EXPECT_EQ(f().undoslot, slotbefore % 10 + 1);
    EXPECT_EQ(f().undoobjnum[f().undoslot - 1], 3);
    EXPECT_EQ(f().undotracecnt[f().undoslot - 1], 2);
    EXPECT_EQ(vcltest::seam().beeps, 0);

    // An empty window still takes its snapshot.
    click(600, 400);
    click(700, 500);
    EXPECT_EQ(f().objnum, 3);
    EXPECT_EQ(f().undoslot, (slotbefore + 1) % 10 + 1);
}

TEST_F(SelectionWindowTest, TheFarCornerIsWhereTheMouseLastMovedNotTheClick) {
    addObject(pointAt(150, 150));
    addObject(pointAt(300, 300));
    f().eraseseg = true;
    f().winchk = true;
    click(100, 100);
    move(200, 200);
    // A click that no move came before: the window ends at (200, 200).
    f().MseDwnClkEventfunc(&f(), 400, 400);
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0], pointAt(300, 300));
}

// Zoom > Window between the corners: the zoom's own corner must not take the place of the one the
// erase window was given, which stays on its drawing point in the new view.
TEST_F(SelectionWindowTest, AZoomWindowBetweenTheCornersKeepsTheFirstCornerWhereItWasPlaced) {
    addObject(pointAt(100, 100)); // between the two corners
    addObject(pointAt(300, 300)); // beyond the far corner
    f().eraseseg = true;
    f().winchk = true;
    click(50, 50);
    f().Window2Click(nullptr);
    // Zoom 6 on view (150, 150) to (250, 250).
    click(150, 150);
    click(250, 250);
    ASSERT_DOUBLE_EQ(f().zoom, 6.0);
    ASSERT_TRUE(f().eraseseg && f().winoriset) << "the erase window goes on";
    // The far corner at view (200, 200).
    click(300, 300);
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0], pointAt(300, 300));
    setView(1.0, 0.0, 0.0, 0, 0);
}

// Every view change between the corners of an erase window: the window is the one between the
// drawing points where the corners were clicked, whatever the view shows when the far one is.
TEST_F(SelectionWindowTest, AViewChangeBetweenTheCornersKeepsTheFirstCornerOnItsDrawingPoint) {
    struct Case {
        const char* name;
        bool metric;         // the unit when the first corner is placed
        double zoom, origin; // the view then
        double o;            // the drawing's offset, so that its points lie in that view
        std::function<void()> change;
    };
    // The canvas pixel of a drawing point given in unzoomed metric pixels, in the view shown now.
    auto canvas = [](double p, bool y) {
        return CanvasPixel(mu(p) * unitconv.machtopix, y ? f().originy : f().originx, f().zoom,
                           y ? f().scrolly : f().scrollx);
    };
    auto clickAt = [&](double x, double y) { click(canvas(x, false), canvas(y, true)); };
    const std::vector<Case> cases = {
        {"zoom in", true, 1.0, 900.0, 900.0, [] { f().Factor1Click(nullptr); }},
        {"zoom out", true, 1.0, 900.0, 900.0, [] { f().Unzoom1Click(nullptr); }},
        {"extent", true, 4.0, 0.0, 0.0, [] { f().ZoomExtentClick(nullptr); }},
        {"reset", true, 4.0, 0.0, 0.0, [] { f().Reset1Click(nullptr); }},
        {"metric to imperial", true, 1.0, 900.0, 900.0, [] { f().imperialfunc(&f()); }},
        {"imperial to metric", false, 1.0, 900.0, 900.0, [] { f().metricfunc(&f()); }},
        {"scroll", true, 1.0, 0.0, 0.0, [] { scrollTo(30, 30); }},
        {"unit switch while a zoom window holds the corner", true, 1.0, 900.0, 900.0,
         [&] {
             f().Window2Click(nullptr);
             f().imperialfunc(&f());
             clickAt(930, 930);
             clickAt(1150, 1150);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        setView(c.zoom, c.origin, c.origin, 0, 0);
        f().objnum = 0;
        addObject(pointAt(c.o + 40, c.o + 40));   // just outside the first corner
        addObject(pointAt(c.o + 60, c.o + 60));   // just inside it
        addObject(pointAt(c.o + 300, c.o + 300)); // beyond the far corner
        f().eraseseg = true;
        f().winchk = true;
        clickAt(c.o + 50, c.o + 50);
        ASSERT_TRUE(f().winoriset);
        c.change();
        ASSERT_TRUE(f().eraseseg && f().winoriset) << "the erase window goes on";
        clickAt(c.o + 200, c.o + 200);
        ASSERT_FALSE(f().winoriset);
        ASSERT_EQ(f().objnum, 2);
        EXPECT_EQ(ObjectArray[0], pointAt(c.o + 40, c.o + 40));
        EXPECT_EQ(ObjectArray[1], pointAt(c.o + 300, c.o + 300));
    }
    f().metricfunc(&f());
    f().Reset1Click(nullptr);
    setView(1.0, 0.0, 0.0, 0, 0);
}

TEST_F(SelectionWindowTest, ErasingAWindowOfEveryObjectOfAFullDrawing) {
    for (int32_t k = 0; k < ObjectCapacity; ++k) {
        ObjectArray[k] = pointAt(100 + k % 200, 100 + (k / 200) % 200);
        RoutedFlagArray[k] = false;
        RoutIndexArray[k] = -1;
    }
    f().objnum = ObjectCapacity;
    for (int32_t k = 0; k < 1000; ++k) {
        ASSERT_TRUE(RoutDrawingObject(f(), k * 97, k, false));
    }
    f().tracecnt = 1000;
    f().eraseseg = true;
    f().winchk = true;
    click(90, 90);
    click(310, 310);
    EXPECT_EQ(f().objnum, 0);
    EXPECT_EQ(f().tracecnt, 0);
    EXPECT_EQ(RoutObjectArray[0], EmptyObjectRecord);
    EXPECT_FALSE(RoutedFlagArray[0]);
    EXPECT_EQ(RoutIndexArray[ObjectCapacity - 1], -1);
}

// Real events: Erase > Object(s), Select > Window, corners clicked on the shown canvas.
TEST_F(SelectionWindowTest, CornersClickedWithRealMouseEventsEraseTheWindow) {
    ASSERT_NO_FATAL_FAILURE(showWithStartUp());
    addObject(lineAt(150, 150, 250, 150));
    addObject(lineAt(400, 400, 500, 400));
    f().Segment2->Click();
    f().Window1->Click();
    ASSERT_TRUE(f().eraseseg && f().winchk);
    EXPECT_EQ(f().StaticText4->Caption(), slot(124));

    ASSERT_TRUE(realMove(120, 120));
    realClickHere(120, 120);
    ASSERT_TRUE(QTest::qWaitFor([] { return f().winoriset; }, 10000));
    ASSERT_TRUE(realMove(200, 180));
    EXPECT_EQ(f().rubberend.x, 200);
    realClickHere(200, 180);
    ASSERT_TRUE(QTest::qWaitFor([] { return !f().winoriset; }, 10000));
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0], lineAt(400, 400, 500, 400));
}

// ---- what the window commands do with the objects a window takes

namespace windowtake {

struct Ends {
    double x1, y1, x2, y2;
};

// The ends as drawn, worked out here: a rotated parabola's frame ends turned by its angle and
// moved by its translation, a point at its place, every other kind at its stored ends.
Ends endsAsDrawn(const ObjectRecord& r) {
    if (r.objtype == ObjRotatedSpline) {
        const double t = r.radius / 3600.0 * 3.14159265359 / 180.0;
        auto carried = [&](double x, double y) {
            return std::make_pair(std::round(r.angle1 + x * std::cos(t) - y * std::sin(t)),
                                  std::round(r.angle2 + x * std::sin(t) + y * std::cos(t)));
        };
        const auto a = carried(r.x1, r.y1);
        const auto b = carried(r.x2, r.y2);
        return {a.first, a.second, b.first, b.second};
    }
    if (r.objtype == ObjPoint) {
        return {double(r.x1), double(r.y1), double(r.x1), double(r.y1)};
    }
    return {double(r.x1), double(r.y1), double(r.x2), double(r.y2)};
}

// A canvas pixel of the present view (zoom 1, origin 0) in machine units.
double machineAt(int pixel, int scroll) {
    return std::round((double(pixel) + scroll) * unitconv.pixtomach);
}

using Map = std::function<std::pair<double, double>(double, double)>;

// `result` is `source` carried by `map`: its ends (either way round, within 4 units of the
// doubles), or a whole circle's centre.
bool carriedBy(const ObjectRecord& result, const ObjectRecord& source, const Map& map) {
    auto near = [](double a, double b) { return std::fabs(a - b) <= 4.0; };
    const Ends e = endsAsDrawn(source);
    if (source.objtype == ObjCircle && e.x1 == e.x2 && e.y1 == e.y2) {
        const auto c = map(source.x3, source.y3);
        return result.objtype == ObjCircle && near(result.x3, c.first) && near(result.y3, c.second);
    }
    const Ends g = endsAsDrawn(result);
    const auto a = map(e.x1, e.y1);
    const auto b = map(e.x2, e.y2);
    return (near(g.x1, a.first) && near(g.y1, a.second) && near(g.x2, b.first) &&
            near(g.y2, b.second)) ||
           (near(g.x1, b.first) && near(g.y1, b.second) && near(g.x2, a.first) &&
            near(g.y2, a.second));
}

// What Undo must give back.
struct Store {
    std::vector<ObjectRecord> objects;
    std::vector<ObjectRecord> routs;
    std::vector<bool> routed;
    std::vector<int32_t> indexes;
    bool operator==(const Store& o) const {
        return objects == o.objects && routs == o.routs && routed == o.routed &&
               indexes == o.indexes;
    }
};
Store store() {
    const int32_t n = Form_Mivelta->objnum;
    return {std::vector<ObjectRecord>(ObjectArray, ObjectArray + n),
            std::vector<ObjectRecord>(RoutObjectArray, RoutObjectArray + Form_Mivelta->tracecnt),
            std::vector<bool>(RoutedFlagArray, RoutedFlagArray + n),
            std::vector<int32_t>(RoutIndexArray, RoutIndexArray + n)};
}

} // namespace windowtake

// Random drawings of every kind (lines, drill points with and without a tap, arcs and whole
// circles, both parabola forms, kept-out lines, a third of them routed), near the origin and
// hundreds of metres out, in centimetres and inches; windows dragged in any direction, some of no
// width or height, ended by a click away from the last mouse move. Every window command takes
// exactly the objects with an end inside as worked out here; erase takes them away; copy and
// move by typed values, a typed rotation, a mirror and a scale leave the other objects in their
// order and add every taken object carried as the command carries it, unrouted, with its tool
// and a drill point's tap, a keep-out copy cut unless Keep Out is on (rotation and mirror keep
// it kept out); routing by window routes every taken object that is not kept out and keeps the
// routing there was. One Undo gives back the store.
TEST_F(SelectionWindowTest, EveryWindowCommandTakesTheObjectsWithAnEndInsideAndCarriesThemAll) {
    using windowtake::Map;
    Application->CreateForm(&Form_InputParameter);
    TForm_InputParameter* box = Form_InputParameter;
    f().routwindowhintshown = true;
    enum Command { Erase, CopyTyped, RoutWindow, RotateTyped, Mirror, Scale, Commands };
    const char* const names[Commands] = {"erase",  "copy or move", "rout",
                                         "rotate", "mirror",       "scale"};
    std::mt19937 rng(20261218);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(rng);
    };
    for (int round = 0; round < 240; ++round) {
        const Command command = Command(round % Commands);
        static const int scrollsx[] = {0, 400, 3000000};
        static const int scrollsy[] = {0, 300, 2000000};
        const int sx = scrollsx[rng() % 3];
        const int sy = scrollsy[rng() % 3];
        f().duplicate = rng() % 2 == 0;
        f().keepout = rng() % 3 == 0;
        const bool inches = rng() % 2 == 0;
        if (inches) {
            f().imperialfunc(&f());
        } else {
            f().metricfunc(&f());
        }
        SCOPED_TRACE(std::string(names[command]) + ", round " + std::to_string(round) +
                     (f().duplicate ? ", DUPLICATE on" : ", DUPLICATE off") +
                     (f().keepout ? ", Keep Out on" : "") + (inches ? ", inches" : ""));
        sessionsteps::emptyStore();
        // Canvas pixels of the present view as the metric pixels the drawing helpers take.
        const double perpixel = unitconv.pixtomach / enginetest::MetricScale;
        auto px = [&](double canvas, int scroll) { return (scroll + canvas) * perpixel; };
        scrollTo(sx, sy);
        for (int i = 0; i < 12; ++i) {
            const double x = px(uniform(20, 700), sx);
            const double y = px(uniform(20, 500), sy);
            switch (rng() % 6) {
            case 0:
                addObject(lineAt(x, y, x + uniform(-60, 60), y + uniform(-60, 60)));
                break;
            case 1: {
                ObjectRecord r = pointAt(x, y);
                r.tapnumber = int32_t(rng() % 6); // a thread tap, or none
                addObject(r);
                break;
            }
            case 2: {
                const int from = int(rng() % 4) * 90;
                addObject(arcAt(x, y, uniform(5, 45), from, from + 90 * int(1 + rng() % 4)));
                break;
            }
            case 3:
                addParabola(x, y, x + 20, y + uniform(5, 35), x + 40, y);
                break;
            case 4:
                addParabola(x, y, x + uniform(5, 35), y + 20, x, y + 40, true);
                break;
            default: {
                ObjectRecord r = lineAt(x, y, x + 30, y);
                r.depth = -1000000.0;
                addObject(r);
            }
            }
        }
        for (int32_t k = 0; k < f().objnum; ++k) {
            if (ObjectArray[k].depth > -1.0 && rng() % 3 == 0) {
                ASSERT_TRUE(RoutDrawingObject(f(), k, f().tracecnt, rng() % 2 == 0));
                ++f().tracecnt;
            }
        }
        if (command == Mirror) {
            addObject(lineAt(px(760, sx), px(0, sy), px(760, sx), px(1200, sy))); // mirror line
        }
        drawobject.Undo();
        const windowtake::Store before = windowtake::store();
        const int32_t n = f().objnum;

        // The window: the far corner where the mouse last moved, not where it clicked.
        const int ax = int(10 + rng() % 700);
        const int ay = int(10 + rng() % 500);
        const int bx = rng() % 5 == 0 ? ax : int(10 + rng() % 700);
        const int by = rng() % 5 == 0 ? ay : int(10 + rng() % 500);
        const double xmin = windowtake::machineAt(std::min(ax, bx), sx);
        const double xmax = windowtake::machineAt(std::max(ax, bx), sx);
        const double ymin = windowtake::machineAt(std::min(ay, by), sy);
        const double ymax = windowtake::machineAt(std::max(ay, by), sy);
        auto inside = [&](double x, double y) {
            return x >= xmin && x <= xmax && y >= ymin && y <= ymax;
        };
        std::vector<bool> taken;
        for (const ObjectRecord& r : before.objects) {
            const windowtake::Ends e = windowtake::endsAsDrawn(r);
            taken.push_back(inside(e.x1, e.y1) || inside(e.x2, e.y2));
        }
        auto dragWindow = [&] {
            f().winchk = true;
            click(ax, ay);
            move(bx, by);
            f().MseDwnClkEventfunc(&f(), bx + 7, by - 5);
        };

        Map map;
        switch (command) {
        case Erase:
            f().eraseseg = true;
            dragWindow();
            break;
        case CopyTyped: {
            f().copyseg = f().inputtranslation = true;
            dragWindow();
            box->Edit_X1->Text = "3.5";
            box->Edit_X2->Text = "-1.25";
            box->Butn_Continue->Click();
            const double perunit = inches ? 14400.0 : 5669.29133858;
            const double dx = std::round(3.5 * perunit);
            const double dy = std::round(-1.25 * perunit);
            map = [dx, dy](double x, double y) { return std::make_pair(x + dx, y + dy); };
            break;
        }
        case RoutWindow:
            f().routprofsemiauto = true;
            dragWindow();
            break;
        case RotateTyped: {
            f().rotateseg = f().inputrotation = true;
            dragWindow();
            const double angle = double(int(rng() % 7201) - 3600) / 10.0;
            box->Edit_X1->Text = std::to_string(angle);
            box->Butn_Continue->Click();
            click(300, 300); // the centre
            const double cx = windowtake::machineAt(300, sx);
            const double cy = windowtake::machineAt(300, sy);
            const double t = angle * 3.14159265359 / 180.0;
            map = [cx, cy, t](double x, double y) {
                return std::make_pair(cx + (x - cx) * std::cos(t) - (y - cy) * std::sin(t),
                                      cy + (x - cx) * std::sin(t) + (y - cy) * std::cos(t));
            };
            break;
        }
        case Mirror: {
            f().mirrorseg = true;
            dragWindow();
            click(760, 500); // on the mirror line
            const double x0 = double(routingtest::mu(px(760, sx)));
            map = [x0](double x, double y) { return std::make_pair(2 * x0 - x, y); };
            break;
        }
        default: {
            // Hundreds of metres out, no more than full size keeps every result in range.
            const double percent = double(10 + rng() % (sx > 1000000 || sy > 1000000 ? 91 : 290));
            f().scalesel = true;
            f().inputvalue = percent;
            dragWindow();
            map = [percent](double x, double y) {
                return std::make_pair(percent / 100 * x, percent / 100 * y);
            };
        }
        }

        if (command == Erase || command == RoutWindow) {
            std::vector<ObjectRecord> left;
            for (int32_t k = 0; k < n; ++k) {
                if (command == RoutWindow || !taken[size_t(k)]) {
                    left.push_back(before.objects[size_t(k)]);
                }
            }
            EXPECT_EQ(windowtake::store().objects, left);
            // Routed: every taken object not kept out, at most an outside chain end besides.
            for (int32_t k = 0; command == RoutWindow && k < n; ++k) {
                const bool keptout = before.objects[size_t(k)].depth <= -1.0;
                EXPECT_FALSE(RoutedFlagArray[k] && keptout) << "object " << k;
                if (taken[size_t(k)] && !keptout) {
                    EXPECT_TRUE(RoutedFlagArray[k]) << "object " << k;
                }
                if (before.routed[size_t(k)]) {
                    EXPECT_EQ(RoutIndexArray[k], before.indexes[size_t(k)]) << "object " << k;
                }
            }
        } else {
            std::vector<ObjectRecord> kept;
            std::vector<ObjectRecord> carried;
            for (int32_t k = 0; k < n; ++k) {
                if (!taken[size_t(k)] || f().duplicate) {
                    kept.push_back(before.objects[size_t(k)]);
                }
                if (taken[size_t(k)]) {
                    carried.push_back(before.objects[size_t(k)]);
                }
            }
            ASSERT_EQ(size_t(f().objnum), kept.size() + carried.size());
            EXPECT_EQ(std::vector<ObjectRecord>(ObjectArray, ObjectArray + kept.size()), kept);
            for (size_t i = 0; i < carried.size(); ++i) {
                const int32_t k = int32_t(kept.size() + i);
                const ObjectRecord& source = carried[i];
                SCOPED_TRACE("carried object " + std::to_string(k) + " of kind " +
                             std::to_string(source.objtype));
                EXPECT_TRUE(windowtake::carriedBy(ObjectArray[k], source, map));
                const bool cut = source.depth <= -1.0 && !f().keepout &&
                                 (command == CopyTyped || command == Scale);
                EXPECT_EQ(ObjectArray[k].depth, cut ? f().depthofcut : source.depth);
                EXPECT_EQ(ObjectArray[k].diameter, source.diameter);
                if (source.objtype == ObjPoint) {
                    EXPECT_EQ(ObjectArray[k].tapnumber, source.tapnumber) << "the hole's tap";
                }
                EXPECT_FALSE(RoutedFlagArray[k]);
            }
        }
        expectRoutingConsistent("after the command");

        f().Undo2Click(nullptr);
        EXPECT_TRUE(windowtake::store() == before) << "one Undo gives back the store";
        f().eraseseg = f().copyseg = f().inputtranslation = f().routprofsemiauto = false;
        f().routprof = f().rotateseg = f().mirrorseg = f().scalesel = f().winchk = false;
    }
}

} // namespace
