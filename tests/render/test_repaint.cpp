// The full repaint and the furniture helpers: blank fills on a zoom change and on request, the
// red outside of the work area under each colour scheme, a scroll redrawn through the erase pass
// with nothing of the old view left behind, the work-area frame, the paint event, the cursor
// read-out in centimetres and inches, the cursor shapes and the quote stripping.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "settings/C_select.h"
#include "tests/render/canvasfixture.h"
#include "tests/support/startpictures.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

namespace {

using rendertest::arcAbout;
using rendertest::lineFrom;
using rendertest::pointAt;
using rendertest::shown;

// The main window at 794 x 600: the vertical scroll bar starts at x = 777, the horizontal one at
// y = 584, the status read-out at y = 548. A work area of 20 x 15 cm at 20 pixels per cm is
// 400 x 300 pixels: its frame runs at x = 399 and y = 299 at zoom 1 without scrolling. One
// machine unit per unzoomed pixel, so objects are placed in pixels.
class RepaintTest : public testing::Test {
protected:
    void SetUp() override {
        testpictures::writeStartPictures();
        Application->CreateForm(&Form_Mivelta);
        ASSERT_NE(Form_Mivelta, nullptr);
        f().Timer1->Enabled = false;
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        ASSERT_EQ(f().ScrollBar2->Left, 777);
        ASSERT_EQ(f().ScrollBar1->Top, 584);
        ASSERT_EQ(f().StaticText2->Top, 548);
        unitconv.machtopix = 1.0;
        unitconv.pixtomach = 1.0;
        designattr.thickness = 1.0;
        lathemode = false;
        f().workwidth = 20.0;
        f().workheight = 15.0;
        setWorkPixels();
        background = shown(clBtnFace);
        clearCanvas();
    }

    void TearDown() override {
        delete Form_Mivelta;
        Form_Mivelta = nullptr;
        unitconv = convcl();
    }

    static TForm_Mivelta& f() { return *Form_Mivelta; }
    static TCanvas* canvas() { return Form_Mivelta->Canvas; }

    // The work area in pixels at the current zoom, as the program keeps it.
    static void setWorkPixels() {
        f().workpixels.x = RoundHalfAway(f().workwidth * f().pixelspercm * f().zoom);
        f().workpixels.y = RoundHalfAway(f().workheight * f().pixelspercm * f().zoom);
    }

    void clearCanvas() {
        canvas()->Brush->Color = clBtnFace;
        canvas()->FillRect(Rect(0, 0, 794, 600));
    }

    TColor at(int x, int y) const { return canvas()->Pixels[x][y]; }

    std::vector<TColor> snapshot() const {
        std::vector<TColor> pixels;
        pixels.reserve(794 * 600);
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 794; ++x) {
                pixels.push_back(at(x, y));
            }
        }
        return pixels;
    }

    // Where two snapshots differ first, for the failure message.
    static std::string firstDifference(const std::vector<TColor>& a, const std::vector<TColor>& b) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                return "(" + std::to_string(i % 794) + ", " + std::to_string(i / 794) + ")";
            }
        }
        return "none";
    }

    int32_t add(const ObjectRecord& r) {
        ObjectArray[f().objnum] = r;
        return f().objnum++;
    }

    void route(int32_t i, int32_t k) {
        RoutObjectArray[k] = ObjectArray[i];
        RoutedFlagArray[i] = true;
        RoutIndexArray[i] = k;
        f().tracecnt = std::max(f().tracecnt, k + 1);
    }

    void setView(double zoom, double ox, double oy, int32_t sx, int32_t sy) {
        f().zoom = f().zoomprev = zoom;
        f().originx = f().originxprev = ox;
        f().originy = f().originyprev = oy;
        f().scrollx = f().scrollxprev = sx;
        f().scrolly = f().scrollyprev = sy;
        setWorkPixels();
    }

    // The repaint as the commands run it after changing the document or the view.
    static void fullRepaint() {
        f().repainting = true;
        miveltaattribute.UpdateFillExtArea();
        f().repainting = false;
    }

    // The repaint as the scroll bars run it: without `repainting`, the new offsets copied to the
    // previous ones only afterwards.
    static void scrollTo(int32_t sx, int32_t sy) {
        f().scrolldelay = true;
        f().scrollx = sx;
        f().scrolly = sy;
        miveltaattribute.UpdateFillExtArea();
        f().scrollxprev = sx;
        f().scrollyprev = sy;
        f().scrolldelay = false;
    }

    // A drawing kept inside x < 300, y < 250 so that no scroll below takes it outside the work
    // area or into the bands a scroll uncovers.
    void addDrawing() {
        ObjectRecord cut = lineFrom(40, 200, 260, 230);
        cut.depth = 0.3;
        route(add(cut), 0);
        add(lineFrom(60, 40, 250, 120));
        add(arcAbout(150, 140, 60, 0, 270));
        add(pointAt(200, 60));
        add(rendertest::parabolaThrough(50, 180, 150, 100, 280, 190));
    }

    TColor background = clNone;
};

// ---- the outside of the work area

TEST_F(RepaintTest, OutsideTheWorkAreaIsFilledInTheDrawingRedOfTheScheme) {
    struct Case {
        int canvascolor;
        int backgroundcolor;
        TColor outside;
        TColor inside;
    };
    const Case cases[] = {
        {0, 0, clRed, clBtnFace}, {1, 0, clBlack, clBtnFace}, {3, 0, clGreen, clBtnFace},
        {0, 1, clRed, clWhite},   {0, 2, clRed, clBlack},     {4, 3, clBlue, clAppWorkSpace},
        {5, 1, clWhite, clWhite},
    };
    for (const Case& c : cases) {
        clearCanvas();
        f().canvascolor = c.canvascolor;
        f().backgroundcolor = c.backgroundcolor;
        fullRepaint();
        const std::string what =
            "scheme " + std::to_string(c.canvascolor) + "/" + std::to_string(c.backgroundcolor);
        // Right of the work area up to the vertical scroll bar, below it down to the horizontal.
        EXPECT_EQ(at(400, 1), shown(c.outside)) << what;
        EXPECT_EQ(at(775, 582), shown(c.outside)) << what;
        EXPECT_EQ(at(1, 300), shown(c.outside)) << what;
        EXPECT_EQ(at(500, 450), shown(c.outside)) << what;
        // The filled rectangle stops one short of the scroll bars, where the canvas frame runs.
        EXPECT_EQ(at(776, 100), shown(clBtnShadow)) << what;
        EXPECT_EQ(at(100, 583), shown(clBtnShadow)) << what;
        // The work area in the background scheme, its frame in the shadow colour.
        EXPECT_EQ(at(200, 150), shown(c.inside)) << what;
        EXPECT_EQ(at(397, 297), shown(c.inside)) << what;
        EXPECT_EQ(at(399, 150), shown(clBtnShadow)) << what;
        EXPECT_EQ(at(200, 299), shown(clBtnShadow)) << what;
        // The canvas frame and the status-line separator.
        EXPECT_EQ(at(0, 450), shown(clBtnShadow)) << what;
        EXPECT_EQ(at(600, 0), shown(clBtnShadow)) << what;
        EXPECT_EQ(at(300, 547), shown(clBtnShadow)) << what;
        // The repaint leaves the pen in the drawing colour and the brush in the background.
        EXPECT_EQ(canvas()->Pen->Color, f().pencolorfunc(&f(), clRed, false)) << what;
        EXPECT_EQ(canvas()->Brush->Color, f().pencolorfunc(&f(), clBtnFace, true)) << what;
    }
}

TEST_F(RepaintTest, AWorkAreaOutOfViewOrLargerThanTheWindowLimitsTheFills) {
    struct Case {
        const char* what;
        double zoom, originx, originy;
        int32_t scrollx, scrolly;
        bool redright, redbelow;
    };
    const Case cases[] = {
        {"scrolled out to the left", 1.0, 0.0, 0.0, 500, 0, true, true},
        {"scrolled out to the top", 1.0, 0.0, 0.0, 0, 400, true, true},
        {"origin past the far corner", 1.0, 450.0, 0.0, 0, 0, true, true},
        {"larger than the window", 4.0, 0.0, 0.0, 0, 0, false, false},
        // 1000 x 750 pixels from y = 100 * 2.5: the bottom edge at y = 499
        {"wider than the window, bottom in view", 2.5, 0.0, 100.0, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        clearCanvas();
        setView(c.zoom, c.originx, c.originy, c.scrollx, c.scrolly);
        fullRepaint();
        // Top-left of the visible canvas, inside the frame.
        EXPECT_EQ(at(5, 5) == shown(clRed), c.redright && c.redbelow) << c.what;
        EXPECT_EQ(at(770, 20) == shown(clRed), c.redright) << c.what;
        EXPECT_EQ(at(20, 540) == shown(clRed), c.redbelow) << c.what;
    }
}

// A work area of 100 m at the largest zoom is wider than an int holds in pixels: zoomed in 75 m
// from its left edge, the view still lies inside it, so nothing is filled red over the drawing and
// no frame is drawn across it.
TEST_F(RepaintTest, AWorkAreaTooWideForAnIntAtTheZoomStillHoldsTheView) {
    f().workwidth = 10000.0;
    f().workheight = 10000.0;
    const double zoom = 16384.0;
    // The view's top-left corner at (150000, 150000) unzoomed pixels; a line across it.
    setView(zoom, 150000.0, 150000.0, 0, 0);
    ASSERT_EQ(f().workpixels.x, std::numeric_limits<int32_t>::max()) << "the stored count is full";
    add(lineFrom(150000, 150000, 150001, 150001));
    fullRepaint();
    EXPECT_EQ(at(5, 40), background);
    EXPECT_EQ(at(770, 20), background);
    EXPECT_EQ(at(20, 540), background);
    EXPECT_EQ(at(700, 500), background);
    EXPECT_EQ(at(300, 300), shown(clRed)) << "the line";
}

// ---- blank fills and the passes

TEST_F(RepaintTest, AZoomChangeFillsTheWholeClientAreaAndTakesTheNewView) {
    add(lineFrom(50, 50, 150, 50));
    setView(1.0, 0.0, 0.0, 0, 0);
    fullRepaint();
    ASSERT_EQ(at(100, 50), shown(clRed));

    canvas()->Pixels[600][560] = clBlue; // below the work area, right of the status texts
    canvas()->Pixels[100][150] = clBlue;
    f().zoom = 2.0;
    f().originx = 10.0;
    f().scrollx = 7;
    setWorkPixels();
    miveltaattribute.UpdateFillExtArea(); // no `repainting`: the zoom change alone fills
    EXPECT_EQ(at(100, 150), background);
    EXPECT_EQ(at(600, 560), background);
    EXPECT_EQ(f().zoomprev, 2.0);
    EXPECT_EQ(f().originxprev, 10.0);
    EXPECT_EQ(f().scrollxprev, 0) << "the scroll offsets are the scroll handlers' to copy";
    // The line at the new view: x from (50 - 10) * 2 - 7 = 73, y = 100.
    EXPECT_EQ(at(73, 100), shown(clRed));
    EXPECT_EQ(at(100, 50), background) << "nothing is left at the old zoom";
    EXPECT_EQ(eraseatoldview, 0);
    EXPECT_EQ(drawatnewview, 1);
}

TEST_F(RepaintTest, WithoutARequestOnlyTheChromeIsDrawn) {
    add(lineFrom(50, 50, 150, 50));
    f().gridshown = true;
    f().markers[0] = 300.0;
    f().markers[1] = 200.0;
    canvas()->Pixels[100][100] = clBlue; // a stray pixel inside the work area
    f().originx = 3.0;                   // an origin change alone relies on `repainting`
    miveltaattribute.UpdateFillExtArea();
    EXPECT_EQ(at(100, 100), shown(clBlue));
    EXPECT_EQ(at(100, 50), background) << "an object was drawn";
    EXPECT_EQ(at(10, 10), background) << "the grid was drawn";
    // Chrome: the red outside, the work-area frame and the marker.
    EXPECT_EQ(at(500, 100), shown(clRed));
    EXPECT_EQ(at(396, 100), shown(clBtnShadow));
    EXPECT_EQ(at(297, 200), shown(clGreen));
    EXPECT_EQ(at(297, 201), shown(clGreen));

    f().repainting = true;
    miveltaattribute.UpdateFillExtArea();
    EXPECT_EQ(at(100, 100), background);
    EXPECT_NE(at(100, 50), background) << "no object after a requested repaint";
    EXPECT_EQ(at(7, 10), shown(clRed)) << "no grid dot at (10, 10) - origin";
}

// After a scroll the canvas is what a full repaint at the new view gives: the erase pass leaves
// nothing of the objects, arrows or frame at the old view.
TEST_F(RepaintTest, AScrollLeavesNothingOfTheOldViewBehind) {
    struct Case {
        int32_t fromx, fromy, tox, toy;
    };
    const Case cases[] = {
        // one axis at a time, as the scroll bars move, and both at once
        {0, 0, 30, 0}, {30, 0, 0, 0}, {0, 0, 0, 25}, {0, 40, 0, 15}, {0, 0, 30, 20}, {30, 20, 0, 0},
    };
    addDrawing();
    f().showroutarrows = true;
    for (const Case& c : cases) {
        const std::string what = "(" + std::to_string(c.fromx) + ", " + std::to_string(c.fromy) +
                                 ") to (" + std::to_string(c.tox) + ", " + std::to_string(c.toy) +
                                 ")";
        clearCanvas();
        setView(1.0, 0.0, 0.0, c.tox, c.toy);
        fullRepaint();
        const std::vector<TColor> expected = snapshot();

        clearCanvas();
        setView(1.0, 0.0, 0.0, c.fromx, c.fromy);
        fullRepaint();
        ASSERT_NE(snapshot(), expected) << what << ": the scroll shows nothing new";
        scrollTo(c.tox, c.toy);
        const std::vector<TColor> got = snapshot();
        EXPECT_TRUE(got == expected)
            << what << ", first difference at " << firstDifference(got, expected);
    }
}

TEST_F(RepaintTest, AScrollWithAGridMovesEveryDot) {
    f().gridshown = true;
    f().gridstep = 10;
    setView(1.0, 0.0, 0.0, 0, 0);
    clearCanvas();
    setView(1.0, 0.0, 0.0, 13, 6);
    fullRepaint();
    const std::vector<TColor> expected = snapshot();

    clearCanvas();
    setView(1.0, 0.0, 0.0, 0, 0);
    fullRepaint();
    ASSERT_EQ(at(10, 10), shown(clRed));
    scrollTo(13, 6);
    EXPECT_EQ(at(10, 10), background);
    EXPECT_EQ(at(7, 4), shown(clRed));
    const std::vector<TColor> got = snapshot();
    EXPECT_TRUE(got == expected) << "first difference at " << firstDifference(got, expected);
}

// ---- the work-area frame

TEST_F(RepaintTest, AScrollBlanksTheOldFrameWithTheBandItUncovers) {
    struct Case {
        int32_t fromx, fromy, tox, toy;
        int probex, probey; // a pixel of the old frame that the new one does not cover
        bool inside;        // it lies in the work area now, else beyond it in the red
    };
    const Case cases[] = {
        {40, 0, 10, 0, 359, 100, true},                                 // the old right side
        {0, 30, 0, 5, 100, 269, true},                                  // the old bottom side
        {30, 20, 0, 0, 369, 100, true},                                 // both
        {10, 0, 40, 0, 389, 100, false},                                // away from the origin
        {0, 10, 0, 30, 100, 289, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.fromx) + "," + std::to_string(c.fromy) + " to " +
                                 std::to_string(c.tox) + "," + std::to_string(c.toy);
        clearCanvas();
        setView(1.0, 0.0, 0.0, c.fromx, c.fromy);
        fullRepaint();
        ASSERT_EQ(at(c.probex, c.probey), shown(clBtnShadow)) << what;
        scrollTo(c.tox, c.toy);
        EXPECT_EQ(at(c.probex, c.probey), c.inside ? background : shown(clRed)) << what;
        // The new frame at the current view, the canvas frame kept.
        EXPECT_EQ(at(399 - c.tox, 150), shown(clBtnShadow)) << what;
        EXPECT_EQ(at(150, 299 - c.toy), shown(clBtnShadow)) << what;
        EXPECT_EQ(at(0, 400), shown(clBtnShadow)) << what;
        EXPECT_EQ(at(600, 0), shown(clBtnShadow)) << what;
    }
}

TEST_F(RepaintTest, TheFrameFollowsTheZoomAndOriginOfTheView) {
    setView(2.0, 100.0, 50.0, 0, 0);
    // (800 - 1) - 100 * 2 = 599 and (600 - 1) - 50 * 2 = 499.
    miveltaattribute.UpdateBorder();
    EXPECT_EQ(at(599, 300), shown(clBtnShadow));
    EXPECT_EQ(at(300, 499), shown(clBtnShadow));
    EXPECT_EQ(at(0, 300), shown(clBtnShadow));
    EXPECT_EQ(at(300, 0), shown(clBtnShadow));
    EXPECT_EQ(at(598, 300), background);
}

// ---- the paint event

TEST_F(RepaintTest, ThePaintEventRepaintsAtOnceAndAsksTheTimerForOneMore) {
    add(lineFrom(50, 50, 150, 50));
    canvas()->Pixels[100][100] = clBlue;
    f().Tag = 0;
    ASSERT_TRUE(bool(f().OnPaint));
    f().OnPaint(&f());
    EXPECT_EQ(at(100, 100), background);
    EXPECT_EQ(at(100, 50), shown(clRed));
    EXPECT_FALSE(f().repainting);
    EXPECT_EQ(f().Tag, 2);
}

// ---- the cursor read-out

TEST_F(RepaintTest, TheCursorReadOutShowsCentimetresOrInchesWithFourDecimals) {
    struct Case {
        const char* what;
        bool metric;
        double zoom, originx, originy;
        int32_t scrollx, scrolly;
        const char* text;
    };
    const Case cases[] = {
        {"metric", true, 1.0, 0.0, 0.0, 0, 0, "METRIC [cm]: X: 5.0000  Y: 2.5000           "},
        {"imperial", false, 1.0, 0.0, 0.0, 0, 0,
         "IMPERIAL [inchs] : X: 2.0000  Y: 1.0000           "},
        // (100 + 10) / 2 + 5 = 60 px = 3 cm; (50 + 30) / 2 + 2.5 = 42.5 px = 2.125 cm.
        {"metric, zoomed and scrolled", true, 2.0, 5.0, 2.5, 10, 30,
         "METRIC [cm]: X: 3.0000  Y: 2.1250           "},
        {"metric, left of the origin", true, 1.0, -150.0, 0.0, 0, 0,
         "METRIC [cm]: X: -2.5000  Y: 2.5000           "},
    };
    for (const Case& c : cases) {
        // The pixel factors as the unit switch sets them.
        unitconv.metric = c.metric;
        unitconv.imperial = !c.metric;
        f().pixelspercm = c.metric ? 20.0 : 19.68503937007874;
        f().cmperpixel = c.metric ? 0.05 : 0.0508;
        unitconv.pixtomach = f().cmperpixel * unitconv.unitspercm;
        unitconv.machtopix = unitconv.cmperunit * f().pixelspercm;
        f().zoom = c.zoom;
        f().originx = c.originx;
        f().originy = c.originy;
        f().scrollx = c.scrollx;
        f().scrolly = c.scrolly;
        f().StaticText2->Width = 92;
        miveltaattribute.UpdateDisplayOfCursorPosition(100, 50);
        EXPECT_EQ(miveltaattribute.cursortext, c.text) << c.what;
        EXPECT_EQ(f().StaticText2->Caption(), c.text) << c.what;
        EXPECT_EQ(f().StaticText2->Width, 216) << c.what;
    }
}

// ---- cursor shapes and quoted paths

TEST_F(RepaintTest, TheCursorTurnsToCrossOrDrag) {
    miveltaattribute.CursorTurnToCross();
    EXPECT_EQ(f().Cursor(), crCross);
    miveltaattribute.CursorTurnToDrag();
    EXPECT_EQ(f().Cursor(), crDrag);
}

TEST(RemoveQuote, DropsTheFirstAndLastCharacter) {
    const std::pair<std::string, std::string> cases[] = {
        {"\"/home/me/part.cad\"", "/home/me/part.cad"},
        {"\"a\"", "a"},
        {"ab", ""},
        {"a", ""},
        {"", ""},
        {"xpart.cady", "part.cad"}, // the characters are not tested
    };
    for (const auto& c : cases) {
        EXPECT_EQ(miveltaattribute.removeQuote(c.first), c.second) << c.first;
    }
}

} // namespace
