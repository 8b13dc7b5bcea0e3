// The Esc step-back: every command state the click sequences reach, stepped back to the flags and
// the exact tip of the step now due; the rollback of half-done copies, moves and rotations that
// leaves the drawing and all ten undo snapshots as before the command; merge placement, the
// automatic-offset family, the rubber bands, and the right button.
#include "app/Mivelta1.h"

#include "dialogs/Leader.h"
#include "dialogs/Pocket.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/undo.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "tests/interaction/enginefixture.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using enginetest::EngineTest;

// Stands in for whatever tip was on show before Esc. A table row whose tip is nullptr expects this
// text to survive, so a step-back that rewrites the tip needlessly is caught as surely as one that
// writes the wrong text.
const std::string EarlierTip = "an earlier tip";

// ---- the command state as names of the flags that are set

const std::pair<const char*, bool TForm_Mivelta::*> stateFlags[] = {
    {"drawline", &TForm_Mivelta::drawline},
    {"drawcircle", &TForm_Mivelta::drawcircle},
    {"drawarc", &TForm_Mivelta::drawarc},
    {"drawspline", &TForm_Mivelta::drawspline},
    {"drawpoint", &TForm_Mivelta::drawpoint},
    {"eraseseg", &TForm_Mivelta::eraseseg},
    {"copyseg", &TForm_Mivelta::copyseg},
    {"breakseg", &TForm_Mivelta::breakseg},
    {"mirrorseg", &TForm_Mivelta::mirrorseg},
    {"rotateseg", &TForm_Mivelta::rotateseg},
    {"routprof", &TForm_Mivelta::routprof},
    {"routprofsemiauto", &TForm_Mivelta::routprofsemiauto},
    {"mergesel", &TForm_Mivelta::mergesel},
    {"scalesel", &TForm_Mivelta::scalesel},
    {"modify", &TForm_Mivelta::modify},
    {"eraserout", &TForm_Mivelta::eraserout},
    {"protrusion", &TForm_Mivelta::protrusion},
    {"offsetauto", &TForm_Mivelta::offsetauto},
    {"zoomwin", &TForm_Mivelta::zoomwin},
    {"oriset", &TForm_Mivelta::oriset},
    {"pt2set", &TForm_Mivelta::pt2set},
    {"winoriset", &TForm_Mivelta::winoriset},
    {"copysegsel", &TForm_Mivelta::copysegsel},
    {"pasteseg", &TForm_Mivelta::pasteseg},
    {"breaksegsel", &TForm_Mivelta::breaksegsel},
    {"mirrorsegsel", &TForm_Mivelta::mirrorsegsel},
    {"firstpointplaced", &TForm_Mivelta::firstpointplaced},
    {"winchk", &TForm_Mivelta::winchk},
    {"snapon", &TForm_Mivelta::snapon},
    {"snapgrid", &TForm_Mivelta::snapgrid},
    {"snapintersection", &TForm_Mivelta::snapintersection},
    {"tangent2pts", &TForm_Mivelta::tangent2pts},
};

// Splits at white space into a set, so order and repeats in the text do not matter; an empty text
// gives the empty set, which stands for a state with no flag set.
std::set<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string> out;
    for (std::string w; in >> w;) {
        out.insert(w);
    }
    return out;
}

// The set flags in the order above, so that two states compare as texts.
std::string canonical(const std::set<std::string>& set) {
    // The loop runs over the table, not over the set, which fixes the order: {"oriset",
    // "drawline"} and {"drawline", "oriset"} both give "drawline oriset". A name that the table
    // lacks adds nothing to the result; setState relies on that to detect misspelt flags.
    std::string out;
    for (const auto& [name, member] : stateFlags) {
        if (set.count(name) != 0) {
            // The separator goes before each name but the first, so the text has no leading or
            // trailing blank that would upset a comparison.
            out += out.empty() ? "" : " ";
            out += name;
        }
    }
    return out;
}

// Reads the form through the member pointers of stateFlags. A flag that is not in that table is
// invisible to the state comparisons, so a new command flag has to be added there to be checked.
std::string stateOf(const TForm_Mivelta& f) {
    std::set<std::string> set;
    for (const auto& [name, member] : stateFlags) {
        if (f.*member) {
            set.insert(name);
        }
    }
    return canonical(set);
}

// Sets the whole listed state, not just the flags named: each table flag missing from the text
// becomes false, the snap and window options included. Members outside the table, such as
// duplicate, markers or nearestobj, keep their values and have to be set by the test itself.
void setState(TForm_Mivelta& f, const std::string& flags) {
    const std::set<std::string> set = words(flags);
    for (const auto& [name, member] : stateFlags) {
        f.*member = set.count(name) != 0;
    }
    ASSERT_EQ(canonical(set), canonical(words(flags))) << "unknown flag in: " << flags;
    for (const std::string& w : set) {
        // A single unknown name yields an empty canonical text, so a typing error in a case table
        // fails here instead of passing as a flag that is not set. ASSERT leaves just this helper,
        // which must return void for it; the calling test goes on.
        ASSERT_NE(canonical({w}), "") << "unknown flag " << w;
    }
}

// Calls the key handler directly with the form as sender. The handler takes the key by pointer,
// hence the local variable; whatever it writes there is dropped.
void esc() {
    WORD key = VK_ESCAPE;
    Form_Mivelta->EscKeyPressfunc(Form_Mivelta, &key);
}

std::string tipNow() {
    return Form_Mivelta->StaticText4->Caption();
}

// The nearest object of the last move: one object of `type` under the cursor.
void objectNear(TForm_Mivelta& f, int32_t type) {
    // Overwrites record 0 with an object whose two ends coincide, then makes it the nearest one at
    // distance 0. It also sets objnum to 1, so it suits tests that start from an empty drawing and
    // count the objects afterwards.
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = type;
    r.x1 = r.x2 = r.y1 = r.y2 = 50000;
    ObjectArray[0] = r;
    f.objnum = 1;
    f.nearestobj = 0;
    f.nearestdist = 0;
}

// Marks a zoom that was started in the middle of a line. The table test reads entry 9 back to know
// that this case may keep oriset after Esc.
void savedZoomLine(TForm_Mivelta& f) {
    f.zoomsavedmodes[9] = true;  // drawline
    f.zoomsavedmodes[14] = true; // oriset
}

// What a caller of the step-back may rely on, whatever ran.
void expectCallerGuarantees(const TForm_Mivelta& f, bool zoomRule) {
    // The table test puts 3 in propobj and 0 in Tag beforehand, so there these values prove that
    // the step-back wrote them and did not just find them.
    EXPECT_EQ(f.propobj, -1);
    EXPECT_FALSE(f.routprof);
    EXPECT_FALSE(f.mergesel);
    EXPECT_EQ(f.Tag, 2) << "the deferred repaint";
    // Three situations may rightly end with a placed point: protrusion and the offset family go
    // back to launcher states that can hold oriset, and a zoom window begun in a line returns to
    // that line's placed point. Elsewhere a remaining oriset or winoriset would make the next
    // click count as a second one.
    if (!f.protrusion && !f.offsetauto && !zoomRule) {
        EXPECT_FALSE(f.oriset);
        EXPECT_FALSE(f.winoriset);
    }
}

// One row is a state to start from and the state one Esc must leave. The flag texts are handed to
// setState and canonical, so their order within a row is free.
struct EscCase {
    const char* command;
    const char* before; // flags set by the clicks so far
    const char* after;
    const char* tip; // nullptr: the tip stays
    // Runs after the flags are set, for what they cannot express, such as a snap target under the
    // cursor or a mode saved by the zoom. An empty function tests as false and is skipped.
    std::function<void(TForm_Mivelta&)> extra = nullptr;
};

// Rows are independent, since the test resets the shared state before each one. An armed command
// without a point, such as "line armed", has equal texts before and after: Esc steps back within a
// command and does not leave it. Window rows lose winoriset but keep winchk, because that option
// belongs to the command and not to the step.
const EscCase escCases[] = {
    {"none", "", "", nullptr},
    {"none, options kept", "winchk snapon snapintersection tangent2pts",
     "winchk snapon snapintersection tangent2pts", nullptr},
    {"line armed", "drawline", "drawline", nullptr},
    {"line, first point", "drawline oriset", "drawline",
     "TIP : 'click to locate FIRST point of LINE'"},
    {"arc, first point", "drawarc oriset", "drawarc", "TIP : 'click to locate FIRST point of ARC'"},
    {"arc, second point", "drawarc oriset pt2set", "drawarc",
     "TIP : 'click to locate FIRST point of ARC'"},
    {"arc under grid snap, second point", "drawarc oriset pt2set snapon snapgrid",
     "drawarc snapon snapgrid", "TIP : 'click to locate FIRST point of ARC'"},
    {"arc under object snap near a line", "drawarc oriset pt2set snapon", "drawarc snapon",
     "TIP : 'click to locate FIRST point of ARC'",
     [](TForm_Mivelta& f) { objectNear(f, ObjLine); }},
    {"arc under intersection snap, nothing near", "drawarc oriset snapon snapintersection",
     "drawarc snapon snapintersection", "TIP : 'click to locate FIRST point of ARC'"},
    {"circle, centre placed", "drawcircle oriset", "drawcircle",
     "TIP : 'click to locate CENTER of CIRCLE'"},
    {"circle under object snap near a point", "drawcircle oriset snapon", "drawcircle snapon",
     "TIP : 'click to locate CENTER of CIRCLE'", [](TForm_Mivelta& f) { objectNear(f, ObjPoint); }},
    // No snap target near and object snap on: no rule has a tip, only the point is dropped.
    {"circle under object snap, nothing near", "drawcircle oriset snapon", "drawcircle snapon",
     nullptr},
    {"parabola, first point", "drawspline oriset", "drawspline",
     "TIP : 'click to locate FIRST point of PARABOLA'"},
    {"parabola, second point", "drawspline oriset pt2set", "drawspline",
     "TIP : 'click to locate FIRST point of PARABOLA'"},
    {"parabola by tangent, second point", "drawspline oriset pt2set tangent2pts",
     "drawspline tangent2pts", "TIP : 'click to locate FIRST endpoint of PARABOLA'"},
    {"parabola under object snap near an arc", "drawspline oriset pt2set snapon",
     "drawspline snapon", "TIP : 'click to locate FIRST point of PARABOLA'",
     [](TForm_Mivelta& f) { objectNear(f, ObjCircle); }},
    {"point", "drawpoint", "drawpoint", nullptr},
    {"erase one object", "eraseseg", "eraseseg", nullptr},
    {"scale one object", "scalesel", "scalesel", nullptr},
    {"erase window, first corner", "eraseseg winchk winoriset", "eraseseg winchk",
     "TIP : 'click to place FIRST point of  ERASE WINDOW'"},
    {"attributes window, first corner", "modify winchk winoriset", "modify winchk",
     "TIP : 'click to place FIRST point of  WINDOW to MODIFY ATTRIBUTES'"},
    {"erase rout window, first corner", "eraserout winchk winoriset", "eraserout winchk",
     "TIP : 'click to place FIRST point of  WINDOW to ERASE ROUT'"},
    {"scale window, first corner", "scalesel winchk winoriset", "scalesel winchk",
     "TIP : 'click to place FIRST point of SCALE WINDOW'"},
    {"rout window, first corner", "routprofsemiauto winchk winoriset", "routprofsemiauto winchk",
     "TIP : 'click to place FIRST point of ROUT WINDOW'"},
    {"copy, object chosen", "copyseg copysegsel drawline oriset", "copyseg",
     "TIP : 'click on OBJECT to COPY'"},
    {"copy, being placed", "copyseg copysegsel drawline oriset pasteseg", "copyseg",
     "TIP : 'click on OBJECT to COPY'"},
    {"copy window, first corner", "copyseg winchk winoriset", "copyseg winchk",
     "TIP : 'click to place FIRST point of COPY WINDOW'"},
    {"copy window, window chosen", "copyseg winchk copysegsel drawline oriset", "copyseg winchk",
     "TIP : 'click to place FIRST point of COPY WINDOW'"},
    {"copy window, being placed", "copyseg winchk copysegsel drawline oriset pasteseg",
     "copyseg winchk", "TIP : 'click to place FIRST point of COPY WINDOW'"},
    {"rotate, object taken", "rotateseg mirrorsegsel copyseg drawline oriset", "rotateseg",
     "TIP : 'click on OBJECT to ROTATE'"},
    {"rotate, centre given", "rotateseg mirrorsegsel copyseg drawline oriset pt2set", "rotateseg",
     "TIP : 'click on OBJECT to ROTATE'"},
    {"rotate, turning", "rotateseg mirrorsegsel copyseg drawline oriset pasteseg", "rotateseg",
     "TIP : 'click on OBJECT to ROTATE'"},
    {"rotate window, first corner", "rotateseg winchk winoriset", "rotateseg winchk",
     "TIP : 'click to place FIRST point of ROTATE WINDOW'"},
    {"rotate window, objects taken", "rotateseg winchk mirrorsegsel copyseg drawline oriset",
     "rotateseg winchk", "TIP : 'click to place FIRST point of ROTATE WINDOW'"},
    {"mirror, object taken", "mirrorseg mirrorsegsel", "mirrorseg",
     "TIP : 'click on OBJECT to MIRROR'"},
    {"mirror window, first corner", "mirrorseg winchk winoriset", "mirrorseg winchk",
     "TIP : 'click to place FIRST point of MIRROR WINDOW'"},
    {"mirror window, objects taken", "mirrorseg winchk mirrorsegsel", "mirrorseg winchk",
     "TIP : 'click to place FIRST point of MIRROR WINDOW'"},
    {"break, object chosen", "breakseg breaksegsel", "breakseg",
     "TIP : 'click on OBJECT to BREAK'"},
    {"routing by click", "routprof", "", "TIP : 'select a MENU Command'"},
    {"merge, locating the part", "mergesel copyseg drawline oriset", "",
     "TIP : 'select a MENU Command'"},
    // The rules leave the placing step's own flag; the launcher that follows clears it.
    {"merge, placing the part", "mergesel copyseg drawline oriset pasteseg", "pasteseg",
     "TIP : 'select a MENU Command'"},
    {"zoom window armed", "zoomwin", "zoomwin",
     "TIP : 'click to place FIRST point of  ZOOM WINDOW'"},
    {"zoom window, first corner", "zoomwin winoriset", "zoomwin",
     "TIP : 'click to place FIRST point of  ZOOM WINDOW'"},
    {"zoom window started in a line, first corner", "zoomwin oriset winoriset", "zoomwin oriset",
     "TIP : 'click to place FIRST point of  ZOOM WINDOW'", savedZoomLine},
    {"protrusion, locating the focus", "protrusion copyseg drawline oriset",
     "protrusion copyseg drawline oriset", "TIP : 'click to locate FOCUS of PROTRUSION'"},
    {"protrusion, picking the object", "protrusion copysegsel oriset",
     "protrusion copyseg drawline oriset", "TIP : 'click to locate FOCUS of PROTRUSION'"},
    {"protrusion window, waiting for it", "protrusion winchk copysegsel oriset",
     "protrusion copyseg drawline oriset winchk", "TIP : 'click to locate FOCUS of PROTRUSION'"},
    {"protrusion window, first corner", "protrusion winchk copysegsel oriset winoriset",
     "protrusion oriset copysegsel winchk",
     "TIP : 'click to place FIRST point of PROTRUDE WINDOW'"},
};

// ---- every state, one Esc

TEST_F(EngineTest, EscStepsEachCommandStateBackToTheStepNowDue) {
    // Each pass rebuilds what the step-back may read, because the form is shared by all rows and
    // one row's leftovers would otherwise decide the next one's tip.
    for (const EscCase& c : escCases) {
        SCOPED_TRACE(c.command);
        f().objnum = 0;
        f().nearestobj = 0;
        // With no objects and a distance of 1000 nothing counts as near. The rows that need a snap
        // target call objectNear, which brings the distance down to 0 after this.
        f().nearestdist = 1000;
        // Without this the entries made by savedZoomLine would reach the rows after it, and
        // zoomRule would switch off their check on oriset.
        std::fill(std::begin(f().zoomsavedmodes), std::end(f().zoomsavedmodes), false);
        // Deliberately not the -1 that is expected after Esc.
        f().propobj = 3;
        f().Tag = 0;
        f().StaticText4->Caption = EarlierTip;
        setState(f(), c.before);
        if (c.extra) {
            c.extra(f());
        }
        // Counted after the extra step, since objectNear raises objnum from 0 to 1; the check
        // below is that Esc itself neither adds nor removes objects.
        const int32_t objects = f().objnum;
        // Taken before Esc, so that the exception granted to the row rests on the state it was
        // given and not on what the step-back leaves.
        const bool zoomRule = f().zoomsavedmodes[9];

        esc();

        // Both sides pass through canonical, so a row may list its flags in any order: "protrusion
        // copyseg drawline oriset winchk" compares as "drawline copyseg protrusion oriset winchk".
        EXPECT_EQ(stateOf(f()), canonical(words(c.after)));
        EXPECT_EQ(tipNow(), c.tip != nullptr ? c.tip : EarlierTip);
        expectCallerGuarantees(f(), zoomRule);
        EXPECT_EQ(f().objnum, objects);
        // The check returns true when it finds an inconsistency, so false is the good result here
        // and in the tests below.
        EXPECT_FALSE(compute.integritycheck());
    }
    // Beeps and message boxes add up over the loop, so one check after it covers every row.
    EXPECT_EQ(vcltest::seam().beeps, 0);
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

// Esc and the right button run the one step-back; a second Esc finds the line at its first step.
TEST_F(EngineTest, ALineByClicksIsSteppedBackToItsFirstPointAndStartsAfresh) {
    // The second pass starts from an emptied drawing and the same flags, so the two ways in are
    // held to identical results.
    for (bool rightButton : {false, true}) {
        SCOPED_TRACE(rightButton ? "right button" : "Esc");
        f().objnum = 0;
        setState(f(), "drawline");
        // Lines chain: the first click places a point and each later one ends a line and starts
        // the next from there. Three clicks therefore give two lines, with oriset still set for a
        // third.
        click(100, 100);
        click(200, 100);
        click(200, 200);
        ASSERT_EQ(f().objnum, 2);
        ASSERT_TRUE(f().oriset);
        // Stretches the band of the unfinished third line, so that there is something half-made
        // for the step-back to drop.
        move(300, 250);

        if (rightButton) {
            f().MseDwnClkEvent(&f(), mbRight, TShiftState(), 300, 250);
        } else {
            esc();
        }
        EXPECT_EQ(stateOf(f()), "drawline");
        EXPECT_EQ(tipNow(), "TIP : 'click to locate FIRST point of LINE'");
        EXPECT_EQ(f().objnum, 2) << "the finished lines stay, no half-made one";

        // The first Esc wrote the tip of the first step, so a second one writing the same text
        // would go unnoticed. Replacing the tip makes any write visible.
        f().StaticText4->Caption = EarlierTip;
        esc();
        EXPECT_EQ(tipNow(), EarlierTip) << "a second Esc finds the first step already";

        // These two clicks must add exactly one line. If the old chain were still alive, the first
        // click would already finish a line from (200, 200), and the count would be 4 instead of
        // 3.
        click(400, 300);
        click(450, 300);
        ASSERT_EQ(f().objnum, 3);
        // Records hold model units, so the clicked pixel is scaled and rounded before the
        // comparison. Index 2 is the third line, the one drawn after the step-back.
        EXPECT_EQ(ObjectArray[2].x1, RoundHalfAway(400 * enginetest::MetricScale))
            << "the next line starts at the new first point, not at the old end";
        EXPECT_FALSE(compute.integritycheck());
    }
}

// The band of the line and the window of a zoom are painted over where they are now shown,
// after a scroll as well.
TEST_F(EngineTest, EscPaintsTheRubberBandsOverInTheBackground) {
    // The state picks both the command and the way its first point is placed; a scroll of 0, 0
    // means that no scroll is sent at all.
    struct BandCase {
        const char* name;
        const char* state;
        int scrollx, scrolly;
    };
    const BandCase cases[] = {
        {"line band", "drawline", 0, 0},
        {"line band after a scroll", "drawline", 20, 10},
        {"zoom window", "zoomwin", 0, 0},
        {"zoom window after a scroll", "zoomwin", 20, 10},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the view that an earlier case has scrolled, so that the pixel positions used
        // below mean the same in each case.
        setView(1.0, 0.0, 0.0, 0, 0);
        miveltaattribute.UpdateFillExtArea();
        setState(f(), c.state);
        move(150, 120);
        if (f().zoomwin) {
            // The first corner as the zoom window's first click places it.
            f().winorigin = TPoint{150, 120};
            f().rubberend = f().winorigin;
            // The scroll position in force when the corner is placed is kept along with it. The
            // scrolling cases move to (20, 10) afterwards, so at Esc it differs from the current
            // one.
            f().scrollxfirst = f().scrollx;
            f().scrollyfirst = f().scrolly;
            f().winoriset = true;
        } else {
            // For the line the ordinary click path sets the first point and oriset, so nothing has
            // to be filled in by hand.
            click(150, 120);
        }
        move(300, 260);
        if (c.scrollx != 0 || c.scrolly != 0) {
            scrollTo(c.scrollx, c.scrolly);
        }
        const std::vector<TColor> drawn = snapshot();
        // The band is recognised by its exact colour, taken from the same function of the form
        // with clRed as input rather than written out here. Before the scroll it spans 150 by 140
        // pixels, so a count above 100 is a modest demand, yet it fails if nothing was drawn and
        // the check after Esc would mean nothing.
        const TColor band = f().pencolorfunc(&f(), clRed, false);
        ASSERT_GT(std::count(drawn.begin(), drawn.end(), band), 100) << "the band is drawn";

        esc();

        // Every band pixel goes back to the background, and nothing else changes.
        const std::vector<TColor> after = snapshot();
        EXPECT_EQ(std::count(after.begin(), after.end(), band), 0);
        // Compares the screen with the picture taken before Esc. A changed pixel is accepted if it
        // now shows the background; any other change is reported as stray, for instance damage to
        // something beside the band.
        const Difference d =
            differences(drawn, [this](int x, int y) { return at(x, y) == background; });
        // The message is built only when the check fails, so front() is not reached with an empty
        // list.
        EXPECT_TRUE(d.stray.empty()) << d.stray.front();
        EXPECT_FALSE(f().winoriset);
        EXPECT_FALSE(f().oriset);
    }
}

// Zoomed far in, a line's first point far from the view lies at the edge of the canvas range (the
// band is re-anchored there, clamped); a scroll back then still paints the band over.
TEST_F(EngineTest, EscPaintsOverABandWhoseFirstPointLiesAtTheEdgeOfTheCanvasRange) {
    // The largest 32-bit value. Its negative can still be represented, as it lies one above the
    // smallest value, so both ends can be given without overflow in the test itself.
    const int32_t far = std::numeric_limits<int32_t>::max();
    setView(1.0, 0.0, 0.0, 20, 10);
    miveltaattribute.UpdateFillExtArea();
    setState(f(), "drawline");
    click(150, 120);
    // The click has set the flags and a normal anchor; just the anchor is then moved, x to the
    // upper end of the range and y to the lower.
    f().firstpoint = TPoint{far, -far};
    move(300, 260);
    // The view began scrolled by (20, 10), so this goes back by 20 in x and on by 20 in y. The two
    // axes scroll in opposite directions, as the two coordinates lie at opposite ends of the
    // range.
    scrollTo(0, 30);
    const std::vector<TColor> drawn = snapshot();
    const TColor band = f().pencolorfunc(&f(), clRed, false);
    ASSERT_GT(std::count(drawn.begin(), drawn.end(), band), 100) << "the band is drawn";

    esc();

    const std::vector<TColor> after = snapshot();
    EXPECT_EQ(std::count(after.begin(), after.end(), band), 0);
    EXPECT_FALSE(f().oriset);
}

// The circle that followed the mouse goes with its centre: a new centre clicked where the mouse
// rests after Esc (the right button, then the left, without a move) shows no circle yet.
TEST_F(EngineTest, AfterEscANewCircleCentreShowsNoCircleUntilTheMouseMoves) {
    // The centre is at x = 200 and the mouse at x = 260, so the circle has a radius of 60 pixels
    // and a circumference of about 377, well over the 100 changed pixels asked for.
    setState(f(), "drawcircle");
    click(200, 150);
    move(260, 150);
    // Paint within 8 pixels of the new centre is tolerated, since a mark there is no fault. A
    // circle with the old radius would lie 60 pixels away and so count as stray.
    auto nearCentre = [](int x, int y) { return std::hypot(x - 260.0, y - 150.0) < 8.0; };
    ASSERT_GT(paintedOutside(nearCentre).changed, 100) << "the circle follows the mouse";

    esc();
    // Esc just marks the repaint as due by its Tag, so the test runs it here; otherwise the old
    // circle's pixels could be taken for a new one.
    FullRepaintOfWorkArea(f()); // the deferred repaint
    // The handler is called directly, so that no mouse move is sent before the click. A move would
    // give the new circle a radius of its own and hide one left from before.
    f().MseDwnClkEventfunc(&f(), 260, 150);
    ASSERT_TRUE(f().oriset);

    const Difference d = paintedOutside(nearCentre);
    EXPECT_TRUE(d.stray.empty()) << "a circle about the new centre at " << d.stray.front();
    // Repainting draws from the stored state, so this catches an old radius that stayed in memory
    // even though the click itself painted nothing.
    FullRepaintOfWorkArea(f());
    EXPECT_TRUE(paintedOutside(nearCentre).stray.empty()) << "nor after a repaint";
}

// ---- the rollback

constexpr int Span = 64; // the records a test looks at: its drawing and what a command appends

// A copy by value of the two counters and the first Span entries of each array, so later edits do
// not alter it. Entries beyond objnum are compared too: a working copy left at index 11 behind a
// restored count of 11 still makes two documents differ.
struct Document {
    int32_t objnum = 0;
    int32_t tracecnt = 0;
    std::vector<ObjectRecord> objects;
    std::vector<ObjectRecord> routs;
    std::vector<bool> routed;
    std::vector<int32_t> routindex;
    std::vector<bool> editmarks;

    bool operator==(const Document& o) const {
        return objnum == o.objnum && tracecnt == o.tracecnt && objects == o.objects &&
               routs == o.routs && routed == o.routed && routindex == o.routindex &&
               editmarks == o.editmarks;
    }
};

// Reads Span entries through each pointer, so each array passed must have at least that many. Both
// the live arrays and one undo slot fit this form, which is what makes them comparable with each
// other.
Document documentOf(int32_t objnum, int32_t tracecnt, const ObjectRecord* objects,
                    const ObjectRecord* routs, const bool* routed, const int32_t* routindex,
                    const bool* editmarks) {
    Document d;
    d.objnum = objnum;
    d.tracecnt = tracecnt;
    d.objects.assign(objects, objects + Span);
    d.routs.assign(routs, routs + Span);
    d.routed.assign(routed, routed + Span);
    d.routindex.assign(routindex, routindex + Span);
    d.editmarks.assign(editmarks, editmarks + Span);
    return d;
}

// The counters come from the form but the arrays are global, so this describes the one current
// drawing whatever form is passed.
Document liveDocument(const TForm_Mivelta& f) {
    return documentOf(f.objnum, f.tracecnt, ObjectArray, RoutObjectArray, RoutedFlagArray,
                      RoutIndexArray, EditMarkArray);
}

// The position belongs to the comparison: equal snapshots with a moved undoslot would make the
// next undo land on a different level.
struct Ring {
    int32_t undoslot = 0;
    std::vector<Document> slots;
    bool operator==(const Ring& o) const { return undoslot == o.undoslot && slots == o.slots; }
};

// undoslot counts from 1, so the newest snapshot is slots[undoslot - 1]; 0 means that none has
// been taken since the drawing was opened.
Ring ringOf(const TForm_Mivelta& f) {
    Ring r{f.undoslot, {}};
    for (int s = 0; s < UndoSnapshots; ++s) {
        r.slots.push_back(documentOf(f.undoobjnum[s], f.undotracecnt[s], UndoObjectArray[s],
                                     UndoRoutObjectArray[s], UndoRoutedFlagArray[s],
                                     UndoRoutIndexArray[s], UndoEditMarkArray[s]));
    }
    return r;
}

// Looks at both kinds of marks: in these tests WindowSelectionArray marks the working copies and
// RotateSelectionArray their sources. A mark that survived would let a later command act on
// objects nobody chose.
bool selectionsClear() {
    for (int i = 0; i < Span; ++i) {
        if (WindowSelectionArray[i] || RotateSelectionArray[i]) {
            return false;
        }
    }
    return true;
}

// Gives each test a drawing with a routed object and an undo ring that is already full, so that a
// rollback which disturbs an old level or the routing shows up.
class RollbackTest : public EngineTest {
protected:
    // Eleven lines by clicks (the ring has gone round once), then line 2 routed as one more
    // completed edit, and the line command ended as a launcher ends it.
    void SetUp() override {
        EngineTest::SetUp();
        setState(f(), "drawline");
        click(40, 40);
        for (int k = 1; k <= 11; ++k) {
            click(40 + 30 * k, k % 2 == 0 ? 40 : 90);
        }
        ASSERT_EQ(f().objnum, 11);
        // Object 2 is routed by hand. The rout record, the flag, the index 0 that links them and
        // the count of 1 must agree, or the integrity check below fails.
        RoutObjectArray[0] = ObjectArray[2];
        RoutedFlagArray[2] = true;
        RoutIndexArray[2] = 0;
        f().tracecnt = 1;
        // Stores the routed drawing as the twelfth snapshot. With ten slots the ring now stands at
        // 2 and holds snapshots 3 to 12, that is, the drawings of three to eleven lines and then
        // the routed one.
        drawobject.Undo();
        // Esc drops the placed point and leaves the line command armed; clearing the flags
        // afterwards ends the command altogether.
        esc();
        setState(f(), "");
        ASSERT_EQ(f().undoslot, 2);
        ASSERT_FALSE(compute.integritycheck());
    }

    // A working copy of object `source` at the end of the drawing, as the copy and rotate
    // picking steps make it.
    static int32_t appendCopy(int32_t source) {
        // The copy takes the first free index, which is returned: 11 for the first one in this
        // fixture. Only the record is copied; marking it is left to the caller, and the routing of
        // the source does not pass to it.
        ObjectArray[f().objnum] = ObjectArray[source];
        return f().objnum++;
    }
    // What the copy and rotation previews do to the marked objects as the mouse goes.
    static void shiftMarked(int32_t dx, int32_t dy) {
        // Moves just the objects marked in WindowSelectionArray, in model units. The sources are
        // marked in the other array and stay put, as they do until a placement is completed.
        for (int32_t i = 0; i < f().objnum; ++i) {
            if (WindowSelectionArray[i]) {
                ObjectArray[i].x1 += dx;
                ObjectArray[i].x2 += dx;
                ObjectArray[i].y1 += dy;
                ObjectArray[i].y2 += dy;
            }
        }
    }
};

// The copy step: the copy made in place and marked alone.
void copyChosen(TForm_Mivelta& f, int32_t source) {
    setState(f, "copyseg copysegsel drawline oriset");
    f.copyobj = source;
    // Clears the whole capacity and not just the first Span entries, so that the new copy is the
    // single marked object.
    std::fill_n(WindowSelectionArray, ObjectCapacity, false);
    ObjectArray[f.objnum] = ObjectArray[source];
    WindowSelectionArray[f.objnum] = true;
    ++f.objnum;
}

// The base-point click through the line step, then the base point taken as the copy's.
void basePointClicked(TForm_Mivelta& f) {
    // Needs the drawline and oriset flags that copyChosen sets, because the click is handled as a
    // step of the line command. The move comes first so that the click falls where the mouse is.
    f.MseMovedfunc(&f, 400, 300);
    f.MseDwnClkEventfunc(&f, 400, 300);
    ASSERT_GE(f.markers[0], 0.0) << "the line step marked the base point";
    // The same point as the click, but in model units, since the marked objects are shifted in
    // those. With pasteseg set afterwards the state is that of a copy following the mouse.
    f.transbase = TPoint{RoundHalfAway(400 * enginetest::MetricScale),
                         RoundHalfAway(300 * enginetest::MetricScale)};
    f.pasteseg = true;
}

// The start function brings the form to the half-done state. It must add at least one object,
// which the test asserts before pressing Esc.
struct RollbackCase {
    const char* name;
    std::function<void(TForm_Mivelta&)> start;
};

TEST_F(RollbackTest, EscInAHalfDoneCopyMoveOrRotationRestoresTheDrawingAndKeepsTheRing) {
    const RollbackCase cases[] = {
        {"copy, object chosen", [](TForm_Mivelta& f) { copyChosen(f, 4); }},
        {"copy following the mouse",
         [](TForm_Mivelta& f) {
             // Base point first, then the shift: by the time of Esc the copy differs from its
             // source, so it is not enough for the rollback to forget the marks.
             copyChosen(f, 4);
             basePointClicked(f);
             shiftMarked(9000, -4000);
         }},
        {"move following the mouse",
         [](TForm_Mivelta& f) {
             f.duplicate = false;
             copyChosen(f, 2); // the routed line
             basePointClicked(f);
             shiftMarked(-3000, 7000);
         }},
        {"window copy, window chosen",
         [](TForm_Mivelta& f) {
             setState(f, "copyseg winchk copysegsel drawline oriset");
             for (int32_t source : {1, 2, 3}) {
                 // Sources and copies are marked apart: objects 1 to 3 here, and their copies at
                 // 11 to 13 in the other array. Both sets have to be cleared by Esc.
                 RotateSelectionArray[source] = true;
                 WindowSelectionArray[appendCopy(source)] = true;
             }
         }},
        {"window copy following the mouse",
         [](TForm_Mivelta& f) {
             setState(f, "copyseg winchk copysegsel drawline oriset pasteseg");
             for (int32_t source : {5, 6}) {
                 RotateSelectionArray[source] = true;
                 WindowSelectionArray[appendCopy(source)] = true;
             }
             // This row sets pasteseg without a click, so the base-point marker is filled in by
             // hand; the check for -1.0 afterwards then has something to prove.
             f.markers[0] = 200.0;
             f.markers[1] = 150.0;
             shiftMarked(5000, 5000);
         }},
        {"rotation, working copy made",
         [](TForm_Mivelta& f) {
             setState(f, "rotateseg mirrorsegsel copyseg drawline oriset");
             RotateSelectionArray[5] = true;
             WindowSelectionArray[appendCopy(5)] = true;
         }},
        {"rotation, centre given",
         [](TForm_Mivelta& f) {
             setState(f, "rotateseg mirrorsegsel copyseg drawline oriset pt2set");
             RotateSelectionArray[5] = true;
             WindowSelectionArray[appendCopy(5)] = true;
             f.markers[0] = 100.0;
             f.markers[1] = 100.0;
         }},
        {"rotation turning with the mouse",
         [](TForm_Mivelta& f) {
             setState(f, "rotateseg mirrorsegsel copyseg drawline oriset pasteseg");
             RotateSelectionArray[2] = true;
             const int32_t copy = appendCopy(2);
             WindowSelectionArray[copy] = true;
             // Swapping the coordinates of one end changes the copy's shape and not just its
             // place, so the rollback cannot succeed by shifting it back.
             std::swap(ObjectArray[copy].x1, ObjectArray[copy].y1); // turned by the preview
         }},
        {"window rotation turning with the mouse",
         [](TForm_Mivelta& f) {
             setState(f, "rotateseg winchk mirrorsegsel copyseg drawline oriset pasteseg");
             for (int32_t source : {7, 8, 9}) {
                 RotateSelectionArray[source] = true;
                 WindowSelectionArray[appendCopy(source)] = true;
             }
             shiftMarked(-2000, 1000);
         }},
    };
    // Taken once, before the first case. Each case starts from what the previous rollback left, so
    // a small remainder from any of them fails against this same reference.
    const Document document = liveDocument(f());
    const Ring ring = ringOf(f());
    for (const RollbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.start(f());
        ASSERT_GT(f().objnum, document.objnum) << "the command made its working objects";

        esc();

        EXPECT_TRUE(liveDocument(f()) == document) << "the drawing as before the command";
        EXPECT_TRUE(ringOf(f()) == ring) << "all ten snapshots and the ring position kept";
        EXPECT_TRUE(selectionsClear());
        EXPECT_EQ(f().markers[0], -1.0);
        EXPECT_FALSE(f().pasteseg || f().copysegsel || f().mirrorsegsel || f().oriset);
        EXPECT_FALSE(compute.integritycheck()) << "the routing is consistent";
        // The move case switched it off, and setState does not touch it, so it is put back for the
        // cases that follow.
        f().duplicate = true;
    }
    EXPECT_EQ(vcltest::seam().beeps, 0);
}

// Undo after the step-back goes to the edit before the last, and the oldest of the ten levels
// (three lines) is still there nine undos down.
TEST_F(RollbackTest, AfterTheRollbackUndoWalksTheWholeRingAsBefore) {
    // The same half-done copy as above, now followed by undo, to show that the levels can still be
    // reached and not just that their contents are equal.
    copyChosen(f(), 4);
    basePointClicked(f());
    shiftMarked(9000, -4000);
    esc();
    ASSERT_EQ(f().objnum, 11);
    ASSERT_EQ(f().tracecnt, 1);

    // Goes from snapshot 12 to 11: still eleven lines, but without the routing. Had the abandoned
    // copy been stored as a step of its own, this undo would bring back the routed drawing, with
    // tracecnt still 1.
    f().UndoClkfunc();
    EXPECT_EQ(f().objnum, 11);
    EXPECT_EQ(f().tracecnt, 0) << "the routing was the last completed edit";
    // Eight more make nine undos in all, from snapshot 12 down to 3, which was taken when the
    // third line was finished.
    for (int k = 2; k <= 9; ++k) {
        f().UndoClkfunc();
    }
    EXPECT_EQ(f().objnum, 3) << "the oldest level";
}

// After a project is opened every snapshot holds it and the ring has not moved yet.
TEST_F(RollbackTest, BeforeTheFirstSnapshotTheRollbackReturnsTheOpenedDrawing) {
    // At position 0 there is no slot undoslot - 1 to restore from, so this is the edge case of the
    // rollback. All ten snapshots hold the same drawing, and the position must still be 0 after
    // Esc.
    f().undoslot = 0;
    StoreDocumentInAllSnapshots();
    const Document document = liveDocument(f());
    const Ring ring = ringOf(f());
    copyChosen(f(), 7);
    esc();
    EXPECT_TRUE(liveDocument(f()) == document);
    EXPECT_TRUE(ringOf(f()) == ring);
    EXPECT_EQ(f().undoslot, 0);
}

// Merge placement ends: the part stays where the mouse left it and becomes one undo step.
TEST_F(RollbackTest, EscDuringMergePlacementKeepsThePartAsOneUndoStep) {
    const Ring ring = ringOf(f());
    setState(f(), "mergesel copyseg drawline oriset pasteseg");
    // The index of the first object of the merged part, 11 here, so the two copies that follow
    // take 11 and 12.
    f().mergeobjbase = f().objnum;
    for (int32_t source : {0, 1}) {
        WindowSelectionArray[appendCopy(source)] = true;
    }
    shiftMarked(20000, 10000);
    f().markers[0] = 300.0;
    f().markers[1] = 200.0;
    // Taken after the shift and before Esc: unlike a copy, a merge is kept, so the moved part is
    // what must remain.
    const Document placed = liveDocument(f());

    esc();

    EXPECT_TRUE(liveDocument(f()) == placed);
    EXPECT_EQ(stateOf(f()), "pasteseg");
    EXPECT_EQ(tipNow(), "TIP : 'select a MENU Command'");
    EXPECT_EQ(f().markers[0], -1.0);
    EXPECT_TRUE(selectionsClear());
    const Ring after = ringOf(f());
    // The ring advances from 2 to 3 and the new snapshot goes to index 2. That slot held the
    // three-line drawing, the oldest level, which is the one to give way; the loop checks that the
    // other nine are unchanged.
    ASSERT_EQ(after.undoslot, 3);
    EXPECT_TRUE(after.slots[2] == placed) << "the new snapshot holds the placed part";
    for (int s = 0; s < UndoSnapshots; ++s) {
        if (s != 2) {
            EXPECT_TRUE(after.slots[s] == ring.slots[s]) << "slot " << s + 1;
        }
    }
    f().UndoClkfunc();
    EXPECT_EQ(f().objnum, 11) << "one undo takes the whole part away";
}

// ---- the commands driven by their clicks: after each click, Esc

struct ClickedCase {
    // The last member has one entry per click, in order, because the test stops after each number
    // of clicks in turn.
    const char* command;
    const char* launcher; // the flags its launcher sets
    bool duplicate;
    std::vector<TPoint> clicks;
    // After the first n clicks and Esc: the flags and the tip (nullptr: the tip as it was).
    std::vector<std::pair<const char*, const char*>> afterEsc;
};

TEST_F(RollbackTest, AfterEachClickOfACommandEscLeavesTheLastCompletedEdit) {
    const ClickedCase cases[] = {
        {"copy",
         "copyseg",
         true,
         {TPoint{55, 65}, TPoint{400, 300}},
         {{"copyseg", "TIP : 'click on OBJECT to COPY'"},
          {"copyseg", "TIP : 'click on OBJECT to COPY'"}}},
        {"move",
         "copyseg",
         false,
         {TPoint{85, 65}, TPoint{400, 300}},
         {{"copyseg", "TIP : 'click on OBJECT to COPY'"},
          {"copyseg", "TIP : 'click on OBJECT to COPY'"}}},
        {"erase", "eraseseg", true, {TPoint{55, 65}}, {{"eraseseg", nullptr}}},
        {"rout one object at a time",
         "routprofsemiauto",
         true,
         {TPoint{145, 65}},
         {{"routprofsemiauto", nullptr}}},
    };
    for (const ClickedCase& c : cases) {
        for (size_t n = 1; n <= c.clicks.size(); ++n) {
            SCOPED_TRACE(std::string(c.command) + ", clicks: " + std::to_string(n));
            // Erase and rout complete an edit with their click and move the ring on to 3, so one
            // undo brings it back to 2. An abandoned copy adds no snapshot, and then the loop does
            // nothing.
            while (f().undoslot != 2) {
                f().UndoClkfunc(); // the drawing of the fixture again
            }
            const Document fixture = liveDocument(f());
            setState(f(), c.launcher);
            f().duplicate = c.duplicate;
            for (size_t k = 0; k < n; ++k) {
                click(c.clicks[k].x, c.clicks[k].y);
            }
            move(420, 320); // a placement preview carries the copy along
            // Shows that the clicks hit something; otherwise a missed object would leave the
            // fixture untouched and the comparison after Esc would pass for nothing.
            ASSERT_FALSE(liveDocument(f()) == fixture) << "the clicks acted";
            const Ring ring = ringOf(f());
            // The newest completed edit, at index 1 when undoslot is 2. For copy and move that is
            // still the fixture, while after erase or rout it already contains the finished edit,
            // which Esc must not take back.
            const Document completed = ring.slots[size_t(f().undoslot - 1)];
            const std::string tipBefore = tipNow();

            esc();

            const auto& [after, tip] = c.afterEsc[n - 1];
            EXPECT_EQ(stateOf(f()), canonical(words(after)));
            EXPECT_EQ(tipNow(), tip != nullptr ? tip : tipBefore);
            EXPECT_TRUE(liveDocument(f()) == completed) << "no half-made object is left";
            EXPECT_TRUE(ringOf(f()) == ring);
            EXPECT_TRUE(selectionsClear());
            EXPECT_FALSE(compute.integritycheck());
        }
    }
}

// ---- the automatic-offset family: back to the state its launcher sets

struct OffsetCase {
    // The mode is stored in Form_Pocket and the flags in the main form; the pair decides the
    // result. Mode 2, for example, returns to "offsetauto" alone by segment but to a state with
    // winoriset when winchk is on.
    const char* name;
    int32_t mode;
    const char* before;
    const char* after;
    const char* tip;       // nullptr: the tip stays
    bool workRecordsReset; // the last two work records from the empty record
    bool chainKept;        // the refusal notices and the leader's step left as they were
    int32_t copyobj;       // the picked object afterwards (4 before)
};

// Shared by the rows that go back to picking the first object: plain automatic offset, tab,
// polygon area and the focus phase of the offset window.
const char* const FirstObjectTip =
    "TIP : 'click on one of the sides of the FIRST OBJECT to be AUTOMATICALLY OFFSET'";

const OffsetCase offsetCases[] = {
    {"automatic offset", -1, "offsetauto copysegsel oriset firstpointplaced", "offsetauto",
     FirstObjectTip, false, false, 4},
    {"circular pocket", 0, "offsetauto oriset", "offsetauto", nullptr, false, false, 4},
    {"contour pocket", 1, "offsetauto", "offsetauto", nullptr, false, false, 4},
    {"zig-zag pocket by segment", 2, "offsetauto", "offsetauto", nullptr, false, false, 4},
    {"contour of revolution", 3, "offsetauto copysegsel", "offsetauto", nullptr, false, false, 4},
    {"fillet", 4, "offsetauto", "offsetauto", nullptr, false, false, 4},
    {"ellipse, first point placed", 5, "offsetauto firstpointplaced", "offsetauto",
     "TIP : 'click to locate FIRST point of ELLIPSE box'", false, false, 4},
    {"rectangle, first point placed", 6, "offsetauto firstpointplaced", "offsetauto",
     "TIP : 'click to locate FIRST point of SQUARE/RECTANGLE'", false, false, 4},
    {"leader measurement, two points placed", 7, "offsetauto firstpointplaced", "offsetauto",
     "TIP : 'click to locate FIRST point of LEADER MEASUREMENT'", false, false, 4},
    {"leader reference", 8, "offsetauto firstpointplaced", "offsetauto",
     "TIP : 'click to locate the point of LEADER REFERENCE'", false, false, 4},
    {"tab", 9, "offsetauto", "offsetauto", FirstObjectTip, false, false, 4},
    {"polygon area", 10, "offsetauto oriset", "offsetauto", FirstObjectTip, false, false, 4},
    {"zig-zag pocket window", 2, "offsetauto winchk winoriset firstpointplaced",
     "offsetauto winchk winoriset oriset copysegsel", nullptr, true, false, -1},
    {"offset window, first corner", -1, "offsetauto winchk winoriset copysegsel oriset",
     "offsetauto winchk copysegsel oriset",
     "TIP : 'click to place FIRST point of AUTOMATIC OFFSET WINDOW'", false, true, 4},
    {"offset window, focus phase", -1, "offsetauto winchk copysegsel oriset firstpointplaced",
     "offsetauto winchk copyseg drawline oriset", FirstObjectTip, false, false, -1},
};

TEST_F(EngineTest, EscPutsTheOffsetFamilyBackWhereItsLauncherStartsIt) {
    // The test writes offsetautomode and leaderstep through these two pointers, so the forms must
    // exist before the loop.
    Application->CreateForm(&Form_Pocket);
    Application->CreateForm(&Form_Leader);
    // Unlike the empty record in both type and x2, so a work record that was reset can be told
    // from one left alone.
    ObjectRecord used = EmptyObjectRecord;
    used.objtype = ObjLine;
    used.x2 = 777;
    for (const OffsetCase& c : offsetCases) {
        SCOPED_TRACE(c.name);
        Form_Pocket->offsetautomode = c.mode;
        Form_Leader->leaderstep = true;
        std::fill(std::begin(OffsetWorkRecords), std::end(OffsetWorkRecords), used);
        f().StaticText4->Caption = EarlierTip;
        // A picked object that a row expects to keep is still 4 afterwards; the zig-zag window and
        // the focus phase of the offset window drop it to -1.
        f().copyobj = 4;
        std::fill(std::begin(f().offsetrefusedshown), std::end(f().offsetrefusedshown), true);
        setState(f(), c.before);

        esc();

        EXPECT_EQ(stateOf(f()), canonical(words(c.after)));
        EXPECT_EQ(tipNow(), c.tip != nullptr ? c.tip : EarlierTip);
        EXPECT_EQ(Form_Pocket->offsetautomode, c.mode);
        // The notices are all set before Esc, so they remain true just where the chain of offsets
        // is kept, which is the row for the first corner of the offset window.
        for (bool shown : f().offsetrefusedshown) {
            EXPECT_EQ(shown, c.chainKept);
        }
        // It was set to true above. The rows with winchk leave it so, the others must clear it;
        // winchk itself outlives Esc in each row that has it, so it can be read here.
        EXPECT_EQ(Form_Leader->leaderstep, f().winchk) << "only the segment form restarts it";
        EXPECT_TRUE(OffsetWorkRecords[0] == used && OffsetWorkRecords[1] == used);
        // All the records were filled with the used one, so equality with the empty record means a
        // reset. Just the zig-zag window row expects it, and for records 2 and 3 alone; 0 and 1
        // must keep their contents in each row.
        EXPECT_EQ(OffsetWorkRecords[2] == EmptyObjectRecord, c.workRecordsReset);
        EXPECT_EQ(OffsetWorkRecords[3] == EmptyObjectRecord, c.workRecordsReset);
        EXPECT_EQ(f().copyobj, c.copyobj);
        expectCallerGuarantees(f(), false);
    }
}

} // namespace
