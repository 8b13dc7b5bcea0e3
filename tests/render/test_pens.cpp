// How the pen is chosen: the colour schemes, the default drawing pen, the depth levels, the
// screen pen of each object (taps, keep-out, current object, command highlights, routed colours
// and tool widths) and the printer's pen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "render/miveltaattribute.h"
#include "render/pens.h"
#include "tests/render/canvasfixture.h"
#include "vcl/printers.h"

namespace {

using rendertest::CanvasTest;
using rendertest::lineFrom;
using rendertest::parabolaThrough;
using rendertest::pointAt;

// Fixture for tests that change the shared form, the global object and rout arrays and the pens.
// Many cases run inside one test body, so resetDrawing puts this state back between them;
// otherwise a highlight flag or routed entry from one case would decide the colour of the next.
class PenTest : public CanvasTest {
protected:
    // Object 0 under test and a plain line after it; nothing selected, routed or highlighted.
    void resetDrawing(const ObjectRecord& first) {
        TForm_Mivelta& form = f();
        // Three slots are cleared although objnum becomes 2, because some cases raise objnum to 3
        // or route object 2. RoutObjectArray is not cleared; tracecnt goes back to 0 and routeAs
        // refills the slots a case uses.
        for (int i = 0; i < 3; ++i) {
            ObjectArray[i] = lineFrom(0, 0, 10, 10);
            RoutedFlagArray[i] = false;
            RoutIndexArray[i] = -1;
            WindowSelectionArray[i] = false;
        }
        // This must follow the loop, which writes a plain line into slot 0 as well.
        ObjectArray[0] = first;
        // With two objects, object 0 is not the last one. The copy and rotate cases that need it
        // to be last set objnum to 1 themselves.
        form.objnum = 2;
        form.tracecnt = 0;
        form.propobj = -1;
        form.pointjustrouted = false;
        form.winchk = form.mirrorsegsel = form.rotateseg = form.copysegsel = false;
        form.breaksegsel = form.mergesel = false;
        form.mirrorobj = -1;
        form.breakobj = -1;
        form.duplicate = true;
        form.showroutelements = true;
        form.zoom = 1.0;
        form.tracewidthcanvas = 1.0;
        form.tracewidthprint = 1.0;
        form.canvascolor = 0;
        form.printcolor = 0;
        lathemode = false;
        // Cases rely on this thickness: a depth of 1.0 is a through cut, while 0.1, 0.15 and 0.3
        // are partial cuts.
        designattr.thickness = 1.0;
        // The pen colour is an input too: a tap number outside the table leaves it as it was, so a
        // colour from the previous case would show up in the result.
        canvas()->Pen->Color = clRed;
        canvas()->Pen->Width = 1;
    }
};

// Two separate mappings share one function. Without the background flag, canvascolor replaces
// clRed: 1 black, 3 green, 4 blue, 5 white, while 0, 2, 6 and -1 leave it red. With the flag,
// backgroundcolor replaces clBtnFace: 1 white, 2 black, 3 clAppWorkSpace, while 0 and 4 leave it.
// Any other pairing in the table comes back unchanged, such as clRed with the flag set.
TEST_F(PenTest, ColourSchemesChangeOnlyTheDrawingRedAndTheButtonFaceBackground) {
    struct Case {
        int canvascolor, backgroundcolor;
        TColor colour;
        bool background;
        TColor expected;
    };
    const Case cases[] = {
        {0, 0, clRed, false, clRed},
        {1, 0, clRed, false, clBlack},
        {2, 0, clRed, false, clRed},
        {3, 0, clRed, false, clGreen},
        {4, 0, clRed, false, clBlue},
        {5, 0, clRed, false, clWhite},
        {6, 0, clRed, false, clRed},
        {-1, 0, clRed, false, clRed},
        {1, 0, clGreen, false, clGreen},
        {1, 1, clBtnFace, false, clBtnFace},
        {3, 0, clRed, true, clRed},
        {0, 1, clBtnFace, true, clWhite},
        {0, 2, clBtnFace, true, clBlack},
        {0, 3, clBtnFace, true, clAppWorkSpace},
        {0, 4, clBtnFace, true, clBtnFace},
        {0, 0, clBtnFace, true, clBtnFace},
        {5, 2, clHighlight, false, clHighlight},
    };
    for (const Case& c : cases) {
        f().canvascolor = c.canvascolor;
        f().backgroundcolor = c.backgroundcolor;
        EXPECT_EQ(f().pencolorfunc(Form_Mivelta, c.colour, c.background), c.expected)
            << "canvas " << c.canvascolor << " background " << c.backgroundcolor << " colour "
            << std::hex << c.colour << " flag " << c.background;
    }
}

TEST_F(PenTest, DrawingPenIsCopyModeSolidOnePixelInTheSchemeRed) {
    TPen* pen = canvas()->Pen;
    // Colour, width and style start at values other than the expected ones, so the checks below
    // pass only if the call writes all three.
    pen->Color = clYellow;
    pen->Width = 9;
    pen->Style = psDashDotDot;
    f().canvascolor = 4;
    miveltaattribute.PenStyleForDrawing();
    EXPECT_EQ(pen->Mode, pmCopy);
    EXPECT_EQ(pen->Color, clBlue);
    EXPECT_EQ(pen->Width, 1);
    EXPECT_EQ(pen->Style, psSolid);
}

// Levels sit in ascending order at the end of the array, and unset entries in front repeat the
// shallowest level. For depths 0.1, 0.15 and 0.3, the first two are 0.05 apart and merge into the
// deeper 0.15, giving 0.15 four times and then 0.3, with only the last two entries flagged as set.
TEST_F(PenTest, DepthLevelsAreTheFiveDeepestDistinctPartialCuts) {
    struct Case {
        const char* what;
        double thickness;
        std::vector<double> depths;
        double levels[5];
        bool set[5];
    };
    // An empty flag list means five false values. With no partial cut the levels read 0.4
    // throughout and nothing is flagged, so a reader must look at the flags and not take a level
    // value as proof of a cut.
    const Case cases[] = {
        {"all through cuts", 0.3175, {0.4, 0.4}, {0.4, 0.4, 0.4, 0.4, 0.4}, {}},
        {"levels closer than 0.1 merge",
         1.0,
         {0.1, 0.15, 0.3},
         {0.15, 0.15, 0.15, 0.15, 0.3},
         {false, false, false, true, true}},
        {"six depths keep the five deepest",
         1.0,
         {0.1, 0.25, 0.4, 0.55, 0.7, 0.85},
         {0.25, 0.4, 0.55, 0.7, 0.85},
         {true, true, true, true, true}},
        {"keep-out and through cuts take no level",
         0.5,
         {-1000000.0, 0.5, 0.2, 0.6},
         {0.2, 0.2, 0.2, 0.2, 0.2},
         {false, false, false, false, true}},
        {"a depth just under the thickness counts",
         0.5,
         {0.4999},
         {0.4999, 0.4999, 0.4999, 0.4999, 0.4999},
         {false, false, false, false, true}},
        {"no object at all", 1.0, {}, {0.4, 0.4, 0.4, 0.4, 0.4}, {}},
    };
    for (const Case& c : cases) {
        designattr.thickness = c.thickness;
        // objnum bounds the scan: entries beyond it still hold objects from a longer case, such as
        // the six depths, and must not contribute levels.
        f().objnum = int32_t(c.depths.size());
        for (size_t i = 0; i < c.depths.size(); ++i) {
            ObjectArray[i] = lineFrom(0, 0, 1, 1);
            ObjectArray[i].depth = c.depths[i];
        }
        // Entry 2 is expected to be unset in all cases but the six-depth one, so those fail unless
        // the computation clears old flags before it sets new ones.
        depthlevelset[2] = 1; // stale state from an earlier pass
        ComputeDepthLevels();
        for (int k = 0; k < 5; ++k) {
            EXPECT_DOUBLE_EQ(depthlevel[k], c.levels[k]) << c.what << ", entry " << k;
            EXPECT_EQ(bool(depthlevelset[k]), c.set[k]) << c.what << ", entry " << k;
        }
    }
}

// The width is rounded to the nearest integer and an even result drops by one: 6.36 rounds to 6
// and gives 5, while 12.72 rounds to 13 and stays. 2.5 gives 3, so a half rounds up here. Results
// below one pixel become 1.
TEST_F(PenTest, OddWidthRuleNeverGivesLessThanOnePixel) {
    // NaN and values beyond the int range need handling before the conversion, since C++ leaves an
    // out-of-range double to integer cast undefined. The large positive case ends at 2147483647,
    // which is itself odd.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double width;
        int32_t expected;
    } cases[] = {{6.3611730386, 5}, {7.0, 7}, {2.5, 3},  {1.4, 1}, {12.72, 13},
                 {0.4, 1},          {0.0, 1}, {-3.0, 1}, {nan, 1},
                 // A tool far beyond the int range either way (a diameter read from a file).
                 {-1e10, 1},        {1e10, 2147483647}};
    for (const auto& c : cases) {
        EXPECT_EQ(OddPenWidth(c.width), c.expected) << c.width;
    }
}

// One row of the pen tables, filled by position, so the field order matters: the last two numbers
// are both int and swapping them would still compile.
struct PenCase {
    const char* what;
    ObjectRecord object;
    // Passed separately from the object because highlights depend on it: a point that is the
    // current object but drawn as PenKind::Line stays red instead of turning aqua.
    PenKind kind;
    std::function<void(TForm_Mivelta&)> setup;
    TColor colour;
    // The width left on the pen. For a routed object it includes zoom, whereas routpenwidth does
    // not: at zoom 2 the screen case expects 13 here and 5 there. An unrouted object gets a thin
    // pen although routpenwidth still holds its tool width.
    int width;
    int routpenwidth; // 0: not checked
};

// The record is taken by value, so the base line, point and parabola shared by the table rows stay
// unmodified.
ObjectRecord withDepth(ObjectRecord r, double depth) {
    r.depth = depth;
    return r;
}

// The diameter matters alongside the tap number: tap 3 expects a routpenwidth of 9 at the default
// diameter but 1 at 0.47625.
ObjectRecord withTap(ObjectRecord r, int32_t tap, double diameter = 0.3175) {
    r.tapnumber = tap;
    r.diameter = diameter;
    return r;
}

ObjectRecord withDiameter(ObjectRecord r, double diameter) {
    r.diameter = diameter;
    return r;
}

// Puts object i at position k of the rout sequence, keeping the flag, the index and the copied
// record in step. The record is copied at the time of the call, so a case must set the depth of an
// object before routing it.
void routeAs(int32_t i, int32_t k) {
    RoutedFlagArray[i] = true;
    RoutIndexArray[i] = k;
    RoutObjectArray[k] = ObjectArray[i];
    // Taking the maximum lets a case route positions in any order without shrinking the count.
    Form_Mivelta->tracecnt = std::max(Form_Mivelta->tracecnt, k + 1);
}

// Colour and width are decided separately. A tap, keep-out or current-object colour wins over the
// routing colours, yet such an object can still be drawn tool-wide, as the aqua and clHighlight
// cases with width 5 show.
TEST_F(PenTest, ScreenPenFollowsKindTapHighlightRoutingAndToolWidth) {
    const ObjectRecord line = lineFrom(0, 0, 100, 0);
    const ObjectRecord point = pointAt(50, 50);
    const ObjectRecord parabola = parabolaThrough(0, 0, 50, 25, 100, 100);
    auto none = [](TForm_Mivelta&) {};
    const std::vector<PenCase> cases = {
        {"plain line", line, PenKind::Line, none, clRed, 1, 5},
        {"plain line, black scheme", line, PenKind::Line,
         [](TForm_Mivelta& f) { f.canvascolor = 1; }, clBlack, 1, 5},
        {"keep-out line", withDepth(line, -1000000.0), PenKind::Line, none, clHighlight, 1, 5},
        {"keep-out line, black scheme", withDepth(line, -1000000.0), PenKind::Line,
         [](TForm_Mivelta& f) { f.canvascolor = 1; }, clHighlight, 1, 5},
        {"point tap 3", withTap(point, 3), PenKind::Point, none, clBlack, 1, 9},
        {"point tap 0, green scheme", withTap(point, 0), PenKind::Point,
         [](TForm_Mivelta& f) { f.canvascolor = 3; }, clGreen, 1, 5},
        {"point tap 18", withTap(point, 18), PenKind::Point, none, clBtnShadow, 1, 25},
        {"point tap 3 on the large drill: one pixel", withTap(point, 3, 0.47625), PenKind::Point,
         none, clBlack, 1, 1},
        {"point tap 5 on the large drill", withTap(point, 5, 0.47625), PenKind::Point, none,
         clFuchsia, 1, 13},
        {"point tap 9 on another drill: plain size", withTap(point, 9, 0.635), PenKind::Point, none,
         clYellow, 1, 13},
        {"tap outside the table keeps the pen colour", withTap(point, 25), PenKind::Point,
         [](TForm_Mivelta& f) { f.Canvas->Pen->Color = clTeal; }, clTeal, 1, 5},
        {"current line", line, PenKind::Line, [](TForm_Mivelta& f) { f.propobj = 0; }, clAqua, 1,
         5},
        {"current object of another kind", point, PenKind::Line,
         [](TForm_Mivelta& f) { f.propobj = 0; }, clRed, 1, 5},
        {"current point just routed", point, PenKind::Point,
         [](TForm_Mivelta& f) {
             f.propobj = 0;
             routeAs(0, 0);
             // The flag makes the point at the end of the sequence show its routing colour, olive,
             // instead of the aqua of the current object.
             f.pointjustrouted = true;
         },
         clOlive, 5, 5},
        {"current point routed earlier", point, PenKind::Point,
         [](TForm_Mivelta& f) {
             f.propobj = 0;
             // Object 0 sits at position 1 of three, so it is not the latest routed point. The
             // flag then has no effect on it and it stays aqua.
             routeAs(1, 0);
             routeAs(0, 1);
             routeAs(2, 2);
             f.pointjustrouted = true;
         },
         clAqua, 5, 5},
        {"mirror pick, duplicate", line, PenKind::Line,
         [](TForm_Mivelta& f) {
             f.mirrorsegsel = true;
             f.mirrorobj = 0;
         },
         clNavy, 1, 5},
        {"mirror pick, no duplicate", line, PenKind::Line,
         [](TForm_Mivelta& f) {
             f.mirrorsegsel = true;
             f.mirrorobj = 0;
             f.duplicate = false;
         },
         clGray, 1, 5},
        {"copy highlights the last object", line, PenKind::Line,
         [](TForm_Mivelta& f) {
             f.copysegsel = true;
             // Object 0 becomes the last object, which is the one copying highlights. In the next
             // case objnum stays 2 and the same object remains red.
             f.objnum = 1;
         },
         clNavy, 1, 5},
        {"copy leaves the others", line, PenKind::Line,
         [](TForm_Mivelta& f) { f.copysegsel = true; }, clRed, 1, 5},
        {"rotate highlights the last object", point, PenKind::Point,
         [](TForm_Mivelta& f) {
             f.mirrorsegsel = f.rotateseg = true;
             f.objnum = 1;
             f.duplicate = false;
         },
         clGray, 1, 5},
        {"break pick of a line is navy", line, PenKind::Line,
         [](TForm_Mivelta& f) {
             f.breaksegsel = true;
             f.breakobj = 0;
             // Unlike the mirror pick, the break pick ignores duplicate: the line is navy here
             // too, not gray.
             f.duplicate = false;
         },
         clNavy, 1, 5},
        {"break pick leaves points", point, PenKind::Point,
         [](TForm_Mivelta& f) {
             f.breaksegsel = true;
             f.breakobj = 0;
         },
         clRed, 1, 5},
        {"window mirror selection", line, PenKind::Line,
         [](TForm_Mivelta& f) {
             f.winchk = f.mirrorsegsel = true;
             WindowSelectionArray[0] = true;
             f.duplicate = false;
         },
         clGray, 1, 5},
        {"window selection ignores the object pick", line, PenKind::Line,
         [](TForm_Mivelta& f) {
             // In window mode the choice comes from WindowSelectionArray, which is false for
             // object 0, so the picked mirrorobj has no effect.
             f.winchk = f.mirrorsegsel = true;
             f.mirrorobj = 0;
         },
         clRed, 1, 5},
        {"window rotation leaves lines", line, PenKind::Line,
         [](TForm_Mivelta& f) {
             f.winchk = f.rotateseg = true;
             WindowSelectionArray[0] = true;
         },
         clRed, 1, 5},
        {"window rotation marks parabolas", parabola, PenKind::Spline,
         [](TForm_Mivelta& f) {
             f.winchk = f.rotateseg = true;
             WindowSelectionArray[0] = true;
         },
         clNavy, 1, 5},
        {"window copy selection", point, PenKind::Point,
         [](TForm_Mivelta& f) {
             f.winchk = f.copysegsel = true;
             WindowSelectionArray[0] = true;
         },
         clNavy, 1, 5},
        {"merge selection, whatever the selection mode", line, PenKind::Line,
         [](TForm_Mivelta& f) {
             // winchk stays false and duplicate stays true, yet the selected line is gray: merging
             // needs neither window mode nor the duplicate choice.
             f.mergesel = true;
             WindowSelectionArray[0] = true;
         },
         clGray, 1, 5},
        {"first rout object cut through", withDepth(line, 1.0), PenKind::Line,
         [](TForm_Mivelta&) { routeAs(0, 0); }, clGreen, 5, 5},
        {"first rout object cut partly", line, PenKind::Line, [](TForm_Mivelta&) { routeAs(0, 0); },
         clOlive, 5, 5},
        {"shallow partial cut takes the first set level", withDepth(line, 0.1), PenKind::Line,
         [](TForm_Mivelta& f) {
             // The third object has to be counted for its 0.3 to become a level. The levels are
             // then 0.15 and 0.3 in the last two entries; depth 0.1 has merged into 0.15 and takes
             // that entry's colour.
             f.objnum = 3;
             ObjectArray[1].depth = 0.15;
             ObjectArray[2].depth = 0.3;
             // Object 1 takes the first position because the first routed object has colours of
             // its own, green or olive, that would hide the depth level colour.
             routeAs(1, 0);
             routeAs(0, 1);
         },
         clWindowFrame, 5, 5},
        {"deepest partial cut", withDepth(line, 0.3), PenKind::Line,
         [](TForm_Mivelta& f) {
             f.objnum = 3;
             ObjectArray[1].depth = 0.15;
             ObjectArray[2].depth = 0.1;
             routeAs(1, 0);
             routeAs(0, 1);
         },
         clMaroon, 5, 5},
        {"through cut later in the sequence keeps the red", withDepth(line, 1.0), PenKind::Line,
         [](TForm_Mivelta&) {
             routeAs(1, 0);
             routeAs(0, 1);
         },
         clRed, 5, 5},
        {"through cut in the white scheme", withDepth(line, 1.0), PenKind::Circle,
         [](TForm_Mivelta& f) {
             f.canvascolor = 5;
             routeAs(1, 0);
             routeAs(0, 1);
         },
         clWhite, 5, 5},
        {"routed at zoom 2", line, PenKind::Line,
         [](TForm_Mivelta& f) {
             // Zoom applies to the unrounded tool width. Doubling the rounded 5 would give 10 and
             // then 9, not the expected 13.
             f.zoom = 2.0;
             routeAs(0, 0);
         },
         clOlive, 13, 5},
        {"routed at zoom 0.5", line, PenKind::Line,
         [](TForm_Mivelta& f) {
             // A zoom below 1 does not thin the line: the width stays 5, as at zoom 1.
             f.zoom = 0.5;
             routeAs(0, 0);
         },
         clOlive, 5, 5},
        {"routed, coefficient 1.5", line, PenKind::Line,
         [](TForm_Mivelta& f) {
             // The coefficient is part of routpenwidth, unlike zoom, so both expected numbers rise
             // from 5 to 9.
             f.tracewidthcanvas = 1.5;
             routeAs(0, 0);
         },
         clOlive, 9, 9},
        {"routed shown thin: first", line, PenKind::Line,
         [](TForm_Mivelta& f) {
             // With tool widths hidden the pen is one pixel and colour shows only the order: green
             // for the first object, even though it is a partial cut, and fuchsia for later ones.
             f.showroutelements = false;
             routeAs(0, 0);
         },
         clGreen, 1, 5},
        {"routed shown thin: later", line, PenKind::Line,
         [](TForm_Mivelta& f) {
             f.showroutelements = false;
             routeAs(1, 0);
             routeAs(0, 1);
         },
         clFuchsia, 1, 5},
        {"routed keep-out keeps its colour", withDepth(line, -1000000.0), PenKind::Line,
         [](TForm_Mivelta&) {
             routeAs(1, 0);
             routeAs(0, 1);
         },
         clHighlight, 5, 5},
        {"routed current object stays aqua and tool-wide", line, PenKind::Line,
         [](TForm_Mivelta& f) {
             f.propobj = 0;
             routeAs(1, 0);
             routeAs(0, 1);
         },
         clAqua, 5, 5},
        {"routed large-drill tap 3 point: one pixel", withTap(point, 3, 0.47625), PenKind::Point,
         [](TForm_Mivelta&) {
             routeAs(1, 0);
             routeAs(0, 1);
         },
         clBlack, 1, 1},
        {"lathe: a 0.05 tool is one pixel at any zoom", withDiameter(line, 0.05), PenKind::Line,
         [](TForm_Mivelta& f) {
             // The limit of 0.05 is inclusive, and at or below it zoom is ignored. The next case,
             // just above the limit, grows to 3 at the same zoom.
             lathemode = true;
             f.zoom = 4.0;
             routeAs(0, 0);
         },
         clOlive, 1, 1},
        {"lathe: a 0.050001 tool keeps its width", withDiameter(line, 0.050001), PenKind::Line,
         [](TForm_Mivelta& f) {
             lathemode = true;
             f.zoom = 4.0;
             routeAs(0, 0);
         },
         clOlive, 3, 1},
        {"a tool too thin to round to a pixel is drawn one pixel wide", withDiameter(line, 0.02),
         PenKind::Line, [](TForm_Mivelta&) { routeAs(0, 0); }, clOlive, 1, 1},
    };
    // The order matters: the setup changes the reset state, and the depth levels must be computed
    // after it because they depend on the depths, objnum and thickness it leaves behind.
    for (const PenCase& c : cases) {
        resetDrawing(c.object);
        c.setup(f());
        ComputeDepthLevels();
        // A dashed style beforehand makes the solid check prove that the pen code sets the style.
        canvas()->Pen->Style = psDashDotDot;
        ApplyScreenPen(0, c.kind);
        EXPECT_EQ(canvas()->Pen->Color, c.colour) << c.what;
        EXPECT_EQ(canvas()->Pen->Width, c.width) << c.what;
        EXPECT_EQ(canvas()->Pen->Style, psSolid) << c.what;
        if (c.routpenwidth != 0) {
            EXPECT_EQ(f().routpenwidth, c.routpenwidth) << c.what;
        }
    }
}

TEST_F(PenTest, ByIndexDrawersResetThePenAfterTheObject) {
    resetDrawing(lineFrom(0, 0, 100, 0));
    routeAs(0, 0);
    f().propobj = 0;
    // Scheme 1 turns the drawing red to black, so the point drawer's reset below is expected to
    // give clBlack rather than clRed.
    f().canvascolor = 1;
    drawobject.Linefunc(0);
    EXPECT_EQ(canvas()->Pen->Width, 1);
    EXPECT_EQ(canvas()->Pen->Color, clAqua) << "a line keeps its colour";

    drawobject.Pointfunc(0); // a point drawer resets the colour whatever it drew
    EXPECT_EQ(canvas()->Pen->Width, 1);
    EXPECT_EQ(canvas()->Pen->Color, clBlack);

    // An index outside the drawing changes nothing.
    canvas()->Pen->Color = clLime;
    canvas()->Pen->Width = 4;
    // routpenwidth is saved and put back because 77 is just a marker to reveal a write by either
    // drawer.
    const int32_t before = f().routpenwidth;
    f().routpenwidth = 77;
    // Index 2 equals objnum, the first position outside the drawing. Slot 2 still holds a valid
    // line, so it is the count that must stop the drawer.
    for (int32_t i : {-1, 2, 1000}) {
        drawobject.Linefunc(i);
        drawobject.PointToPrinterfunc(i);
    }
    EXPECT_EQ(canvas()->Pen->Color, clLime);
    EXPECT_EQ(canvas()->Pen->Width, 4);
    EXPECT_EQ(f().routpenwidth, 77);
    f().routpenwidth = before;
}

TEST_F(PenTest, PrinterPenUsesUnmappedColoursPrinterWidthsAndThePrintColour) {
    const ObjectRecord line = lineFrom(0, 0, 100, 0);
    const ObjectRecord point = pointAt(50, 50);
    const ObjectRecord parabola = parabolaThrough(0, 0, 50, 25, 100, 100);
    auto printerScale = [](TForm_Mivelta& f) {
        // 300 pixels per inch converted to pixels per centimetre. resetDrawing does not restore
        // the three values set here, so each printer case calls this first and makes its own
        // changes afterwards.
        f.pixelspercm = 300.0 * 0.3937007874015748; // 118.11
        printppiratio = 3;
        printfitfactor = 1.0;
    };
    // The setups capture printerScale by reference, so it must be declared before this table and
    // outlive it.
    const std::vector<PenCase> cases = {
        {"plain line, black screen scheme", line, PenKind::Line,
         [&](TForm_Mivelta& f) {
             printerScale(f);
             f.canvascolor = 1;
         },
         clRed, 3, 37},
        {"keep-out line prints red", withDepth(line, -1000000.0), PenKind::Line, printerScale,
         clRed, 3, 37},
        {"keep-out parabola prints highlighted", withDepth(parabola, -1000000.0), PenKind::Spline,
         printerScale, clHighlight, 3, 37},
        {"tap 3 point", withTap(point, 3), PenKind::Point, printerScale, clBlack, 3, 0},
        {"routed first partial cut", line, PenKind::Line,
         [&](TForm_Mivelta& f) {
             printerScale(f);
             routeAs(0, 0);
         },
         clOlive, 37, 37},
        {"routed at zoom 2 from the printer width", line, PenKind::Line,
         [&](TForm_Mivelta& f) {
             printerScale(f);
             // Here zoom scales the rounded width, unlike on the screen: 37 doubled is 74, which
             // the odd rule lowers to 73.
             f.zoom = 2.0;
             routeAs(0, 0);
         },
         clOlive, 73, 37},
        {"routed, fit to page halves the width", line, PenKind::Line,
         [&](TForm_Mivelta& f) {
             printerScale(f);
             // The fit factor divides the width and is part of routpenwidth, so both numbers fall
             // to 19.
             printfitfactor = 2.0;
             routeAs(0, 0);
         },
         clOlive, 19, 19},
        {"routed shown thin", line, PenKind::Line,
         [&](TForm_Mivelta& f) {
             printerScale(f);
             f.showroutelements = false;
             routeAs(1, 0);
             routeAs(0, 1);
         },
         clFuchsia, 3, 37},
        {"current object", line, PenKind::Line,
         [&](TForm_Mivelta& f) {
             printerScale(f);
             f.propobj = 0;
         },
         clAqua, 3, 37},
        {"print colour black overrides everything", line, PenKind::Line,
         [&](TForm_Mivelta& f) {
             printerScale(f);
             f.propobj = 0;
             f.printcolor = 1;
         },
         clBlack, 3, 37},
        {"print colour blue on a routed object", line, PenKind::Line,
         [&](TForm_Mivelta& f) {
             printerScale(f);
             // The print colour replaces the routing colour but leaves the width at 37.
             f.printcolor = 4;
             routeAs(0, 0);
         },
         clBlue, 37, 37},
    };
    TPen* pen = Printer()->Canvas->Pen;
    for (const PenCase& c : cases) {
        resetDrawing(c.object);
        c.setup(f());
        ComputeDepthLevels();
        // resetDrawing touches only the screen pen, so the printer pen needs its own starting
        // colour.
        pen->Color = clRed;
        ApplyPrinterPen(0, c.kind);
        EXPECT_EQ(pen->Color, c.colour) << c.what;
        EXPECT_EQ(pen->Width, c.width) << c.what;
        if (c.routpenwidth != 0) {
            EXPECT_EQ(f().routpenwidth, c.routpenwidth) << c.what;
        }
    }

    // After each object the printer pen is as wide as the resolution ratio; a point also red.
    pen->Color = clBlue;
    ResetPrinterPen(PenKind::Line);
    EXPECT_EQ(pen->Width, printppiratio);
    EXPECT_EQ(pen->Color, clBlue);
    ResetPrinterPen(PenKind::Point);
    EXPECT_EQ(pen->Color, clRed);
}

} // namespace
