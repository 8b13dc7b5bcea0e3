// The view changed between the clicks of a command: zoom in, Zoom Out, Extent, Reset, the wheel,
// the horizontal bar, a unit switch, a zoom window and F3 twice. Each click counts where the
// drawing lay under it when it was made, so the object made (line, circle, arc, parabola,
// rectangle, or a copy or move) stands on the drawing points clicked, whatever the view did in
// between.
#include "interaction/clicksteps.h"

#include "dialogs/Input_parameter.h"
#include "dialogs/Pocket.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "tests/interaction/sessionsteps.h"
#include "tests/support/vcltest.h"
#include "vcl/forms.h"
#include "vcl/seam.h"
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
using routingtest::addObject;
using routingtest::clearDrawing;

// Message boxes noted and answered OK: a refusal is the command's own answer.
class NotingSeam : public vcl::TestSeam {
public:
    // Installs itself on construction and puts the shared test seam back on destruction. Declared
    // as a local in a test, it is also taken out when an ASSERT returns early, so no later test is
    // left with a pointer to a dead seam.
    NotingSeam() { vcl::SetSeam(this); }
    ~NotingSeam() override { vcl::SetSeam(&vcltest::seam()); }
    std::vector<std::string> texts;
    int MessageBox(const std::string& text, const std::string&, int) override {
        texts.push_back(text);
        return IDOK;
    }
    void ShowMessage(const std::string& text) override { texts.push_back(text); }
};

// A point in machine units before rounding. Stored objects have whole-number coordinates, so
// comparing with unrounded values is what makes the small tolerances in the tests necessary.
struct Machine {
    double x, y;
};

double distance(Machine a, double x, double y) {
    return std::hypot(a.x - x, a.y - y);
}

// Both dialogs are created up front; Form_Pocket must exist before noCommand() runs, since that
// writes to its offsetautomode.
class ViewBetweenClicksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application->CreateForm(&Form_Pocket);
        Application->CreateForm(&Form_InputParameter);
        clearDrawing();
        f().nothingselectedshown = true;
    }

    // The drawing point under canvas pixel (x, y) in the view now, in machine units.
    static Machine under(int x, int y) {
        // Reads scroll, zoom, origin and unit factor at the moment of the call. Call it after the
        // last view change and before the click it belongs to; the returned point is a plain value
        // that later view changes do not touch.
        return Machine{UnzoomedPixel(x, f().scrollx, f().zoom, f().originx) * unitconv.pixtomach,
                       UnzoomedPixel(y, f().scrolly, f().zoom, f().originy) * unitconv.pixtomach};
    }

    // The generator is passed in so that changes needing positions draw them from the test's own
    // seeded sequence and a round can be repeated.
    struct ViewChange {
        const char* name;
        std::function<void(std::mt19937&)> run;
    };
    static std::vector<ViewChange> viewChanges() {
        // Takes the key by value because the handler wants a pointer to a variable it may change.
        // The F3 entry captures this lambda by copy, since the returned list outlives this
        // function.
        auto key = [](WORD k) { f().EscKeyPressfunc(&f(), &k); };
        return {
            {"zoom in", [](std::mt19937&) { f().Factor1Click(nullptr); }},
            {"Zoom Out", [](std::mt19937&) { f().Unzoom1Click(nullptr); }},
            {"Extent", [](std::mt19937&) { f().ZoomExtentClick(nullptr); }},
            {"Reset", [](std::mt19937&) { f().Reset1Click(nullptr); }},
            {"wheel down",
             [](std::mt19937&) {
                 bool handled = true;
                 f().MseWheelDown(nullptr, TShiftState(), TPoint{300, 300}, handled);
             }},
            {"wheel up",
             [](std::mt19937&) {
                 bool handled = true;
                 f().MseWheelUp(nullptr, TShiftState(), TPoint{300, 300}, handled);
             }},
            {"horizontal bar",
             [](std::mt19937& rng) {
                 // The bar gets its new position, 0 to 299, before the handler is told that
                 // scrolling ended.
                 f().ScrollBar1->Position = int(rng() % 300);
                 int position = 0;
                 f().HoriScroll(nullptr, scEndScroll, position);
             }},
            {"other unit",
             [](std::mt19937&) {
                 (unitconv.metric ? f().UnitImperialClickEvent(&f())
                                  : f().UnitMetricClickEvent(&f()));
             }},
            {"zoom window",
             [](std::mt19937& rng) {
                 // These two clicks belong to the zoom window, not to the drawing command under
                 // way, and must not count as its points. The second corner lies 100 to 299 pixels
                 // right of and 80 to 229 below the first, so the window is never empty.
                 f().Window2Click(nullptr);
                 const int x = 60 + int(rng() % 400);
                 const int y = 60 + int(rng() % 300);
                 click(x, y);
                 const int x2 = x + 100 + int(rng() % 200);
                 const int y2 = y + 80 + int(rng() % 150);
                 click(x2, y2);
             }},
            {"F3 twice",
             [key](std::mt19937&) {
                 key(VK_F3);
                 key(VK_F3);
             }},
        };
    }

    // Up to two view changes, each at random; their names added to `log`.
    static void maybeChangeView(std::mt19937& rng, std::string& log) {
        static const std::vector<ViewChange> changes = viewChanges();
        // Two independent chances of one half: no change in a quarter of the calls, one in half of
        // them, two in a quarter. The same change may come twice.
        for (int k = 0; k < 2; ++k) {
            if (rng() % 2 == 1) {
                const ViewChange& c = changes[rng() % changes.size()];
                // Logged before it runs, so the name is already in the text if the change itself
                // goes wrong.
                log += std::string(", ") + c.name;
                c.run(rng);
            }
        }
    }

    // No command under way, none armed, the rectangle's included.
    static void noCommand() {
        // The qualified name is needed: a plain noCommand() here would call this method again
        // without end.
        sessionsteps::noCommand();
        f().offsetauto = f().firstpointplaced = false;
        Form_Pocket->offsetautomode = -1;
    }

    static void esc() {
        WORD key = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &key);
    }
};

TEST_F(ViewBetweenClicksTest, ObjectsStandOnTheDrawingPointsClicked) {
    NotingSeam seam;
    // Kinds is the number of kinds, used as the modulus for the random choice and as the size of
    // the counters.
    enum Kind { Line, Circle, Arc, Parabola, Rectangle, Kinds };
    const char* const names[] = {"line", "circle", "arc", "parabola", "rectangle"};
    // The fixed seed gives the same rounds on each run. An added or removed draw shifts all the
    // rounds after it, so a round number from an old log then names a different case.
    std::mt19937 rng(4242);
    int made[Kinds] = {};
    for (int round = 0; round < 250; ++round) {
        clearDrawing();
        noCommand();
        const Kind kind = Kind(rng() % Kinds);
        std::string log = "round " + std::to_string(round) + ", " + names[kind];
        SCOPED_TRACE(log);
        switch (kind) {
        case Line:
            f().drawline = true;
            break;
        case Circle:
            f().drawcircle = true;
            break;
        case Arc:
            f().drawarc = true;
            break;
        case Parabola:
            f().drawspline = true;
            break;
        default:
            // The rectangle is started through its click handler, while the other kinds are armed
            // by setting their flag.
            f().winchk = false;
            f().SquareRectOnClickEvent(nullptr);
            break;
        }
        const int clicks = kind == Arc || kind == Parabola ? 3 : 2;
        std::vector<Machine> clicked;
        // Emptied here so that the checks below see messages from this round's clicks and not from
        // the Escape that ended the last one.
        seam.texts.clear();
        for (int i = 0; i < clicks; ++i) {
            if (i > 0) {
                maybeChangeView(rng, log);
            }
            const int x = 60 + int(rng() % 600);
            const int y = 60 + int(rng() % 420);
            // The order matters: the view has settled, the mouse is moved there, the expected
            // point is noted, and then the click is made in that same view.
            move(x, y);
            clicked.push_back(under(x, y));
            click(x, y);
        }
        // A second trace is needed because the first copied the log before the view changes were
        // added to it.
        SCOPED_TRACE(log);
        // A refusal is accepted if this is the one message shown; it must leave nothing in the
        // drawing. The round is then skipped without being counted in made.
        if (kind == Arc && seam.texts == std::vector<std::string>{"Invalid circle points."}) {
            EXPECT_EQ(f().objnum, 0); // three points nearly in line after the view moved
            esc();
            continue;
        }
        // Tested before the check for messages, so a flat rectangle may be refused with or without
        // one.
        if (kind == Rectangle && (std::fabs(clicked[0].x - clicked[1].x) < 1.0 ||
                                  std::fabs(clicked[0].y - clicked[1].y) < 1.0)) {
            EXPECT_EQ(f().objnum, 0) << "a rectangle without width or height";
            esc();
            continue;
        }
        ASSERT_TRUE(seam.texts.empty()) << seam.texts[0];
        // A rectangle is stored as four separate lines, the other kinds as one object.
        ASSERT_EQ(f().objnum, kind == Rectangle ? 4 : 1);
        const ObjectRecord& r = ObjectArray[0];
        switch (kind) {
        case Line:
            // Rounding both coordinates to whole units moves a point by at most about 0.71, so 1.0
            // leaves room for rounding and no more.
            EXPECT_LE(distance(clicked[0], r.x1, r.y1), 1.0);
            EXPECT_LE(distance(clicked[1], r.x2, r.y2), 1.0);
            break;
        case Circle:
            EXPECT_LE(distance(clicked[0], r.x3, r.y3), 1.0);
            // The radius is compared with the distance between the two clicks; the wider tolerance
            // covers the rounding of centre and radius together.
            EXPECT_LE(std::fabs(distance(clicked[0], clicked[1].x, clicked[1].y) - r.radius), 2.0);
            break;
        case Arc:
            for (const Machine& p : clicked) {
                // Checks that the three clicks lie on the circle of the arc, not which of them
                // became its ends.
                EXPECT_LE(std::fabs(distance(p, r.x3, r.y3) - r.radius), 3.0);
            }
            break;
        case Parabola:
            for (const Machine& p : clicked) {
                // Each click must fall on one of the three stored points, whichever it is, so the
                // order in which they are stored does not matter.
                EXPECT_LE(std::min({distance(p, r.x1, r.y1), distance(p, r.x3, r.y3),
                                    distance(p, r.x2, r.y2)}),
                          1.0);
            }
            break;
        default: {
            // The extent of the four sides is compared with that of the two clicks, so neither the
            // order of the sides nor the corner clicked first matters. Clicks at (500, 400) and
            // (200, 100) give left 200, right 500, top 100 and bottom 400.
            double left = 1e18, right = -1e18, top = 1e18, bottom = -1e18;
            for (int k = 0; k < 4; ++k) {
                const ObjectRecord& side = ObjectArray[k];
                left = std::min({left, double(side.x1), double(side.x2)});
                right = std::max({right, double(side.x1), double(side.x2)});
                top = std::min({top, double(side.y1), double(side.y2)});
                bottom = std::max({bottom, double(side.y1), double(side.y2)});
            }
            EXPECT_LE(std::fabs(left - std::min(clicked[0].x, clicked[1].x)), 1.0);
            EXPECT_LE(std::fabs(right - std::max(clicked[0].x, clicked[1].x)), 1.0);
            EXPECT_LE(std::fabs(top - std::min(clicked[0].y, clicked[1].y)), 1.0);
            EXPECT_LE(std::fabs(bottom - std::max(clicked[0].y, clicked[1].y)), 1.0);
            break;
        }
        }
        ++made[kind];
        esc();
        // Stops at the first bad round, since state left over from it could make later rounds fail
        // for no reason of their own.
        ASSERT_FALSE(HasFailure());
    }
    for (int k = 0; k < Kinds; ++k) {
        // With 250 rounds and five kinds about 50 are expected of each; the limit keeps the test
        // from passing when most rounds of a kind were refused.
        EXPECT_GT(made[k], 20) << names[k];
    }
}

// A copy or move of one object: the base point clicked, the view changed while the copy follows
// the mouse, the place clicked. The copy is shifted by the drawing points clicked.
TEST_F(ViewBetweenClicksTest, ACopyIsShiftedByTheDrawingPointsClicked) {
    NotingSeam seam;
    std::mt19937 rng(99);
    for (int round = 0; round < 120; ++round) {
        clearDrawing();
        noCommand();
        const int x = 80 + int(rng() % 550);
        const int y = 80 + int(rng() % 380);
        ObjectRecord line = EmptyObjectRecord;
        line.objtype = ObjLine;
        // Built from pixels through the present view, so the click at (x + 30, y + 5) below hits
        // the middle of the line wherever the view stands.
        const Machine a = under(x, y);
        const Machine b = under(x + 60, y + 10);
        line.x1 = int32_t(std::lround(a.x));
        line.y1 = int32_t(std::lround(a.y));
        line.x2 = int32_t(std::lround(b.x));
        line.y2 = int32_t(std::lround(b.y));
        line.diameter = 0.3175;
        line.depth = 0.4;
        addObject(line);
        // Stores the present drawing as an undo state; it takes nothing back, and the line is
        // still there for the click.
        drawobject.Undo();
        f().duplicate = rng() % 2 == 1;
        f().copyseg = true;
        f().winchk = false;
        std::string log = "round " + std::to_string(round) + (f().duplicate ? ", copy" : ", move");
        click(x + 30, y + 5);
        // A move also holds source and copy side by side until it is placed; the source goes at
        // the last click, which is why the count below is 1 for a move.
        ASSERT_EQ(f().objnum, 2) << log;
        maybeChangeView(rng, log);
        const int bx = 60 + int(rng() % 600);
        const int by = 60 + int(rng() % 420);
        move(bx, by);
        const Machine base = under(bx, by);
        click(bx, by);
        // Carries the copy to an unrelated place before the view changes again, so a shift
        // reckoned from the last mouse position would show up as an error.
        move(60 + int(rng() % 600), 60 + int(rng() % 420));
        maybeChangeView(rng, log);
        const int tx = 60 + int(rng() % 600);
        const int ty = 60 + int(rng() % 420);
        move(tx, ty);
        const Machine target = under(tx, ty);
        click(tx, ty);
        SCOPED_TRACE(log);
        ASSERT_EQ(f().objnum, f().duplicate ? 2 : 1);
        // The placed object is the last one in both modes: index 1 beside its source after a copy,
        // index 0 after a move.
        const ObjectRecord& copy = ObjectArray[f().objnum - 1];
        EXPECT_LE(std::fabs(copy.x1 - line.x1 - (target.x - base.x)), 1.5);
        EXPECT_LE(std::fabs(copy.y1 - line.y1 - (target.y - base.y)), 1.5);
        // Exact, unlike the shift: both ends must be moved by the same whole amount, or the line
        // would change its length or slope.
        EXPECT_EQ(copy.x2 - copy.x1, line.x2 - line.x1);
        EXPECT_EQ(copy.y2 - copy.y1, line.y2 - line.y1);
        EXPECT_TRUE(seam.texts.empty());
        esc();
        ASSERT_FALSE(HasFailure());
    }
}

} // namespace
