// Drawing one object on the main canvas and on the printer: points as cross or disc, lines with
// their end pixel and their clipping at the left, bottom and right edges (never the top), arcs in
// one-degree steps that resume where they come back into view, parabolas stepped per pixel and
// clipped to the view, rotated parabolas, the erase pass after a scroll, and the printer twins.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "render/pens.h"
#include "tests/render/canvasfixture.h"
#include "vcl/printers.h"

namespace {

using rendertest::arcAbout;
using rendertest::CanvasTest;
using rendertest::lineFrom;
using rendertest::parabolaThrough;
using rendertest::pointAt;

using Pixels = std::vector<std::pair<int, int>>;

class DrawObjectTest : public CanvasTest {
protected:
    void expectPainted(const Pixels& pixels, const std::string& what, TColor colour = clRed) {
        for (const auto& [x, y] : pixels) {
            EXPECT_EQ(at(x, y), colour) << what << ": (" << x << ", " << y << ")";
        }
    }
    void expectBlank(const Pixels& pixels, const std::string& what) {
        for (const auto& [x, y] : pixels) {
            EXPECT_FALSE(painted(x, y)) << what << ": (" << x << ", " << y << ")";
        }
    }
};

// A parabola in its own frame turned by `degrees` about the pivot (tx, ty), machine units.
ObjectRecord rotatedParabola(int32_t x1, int32_t y1, int32_t xm, int32_t ym, int32_t x2, int32_t y2,
                             int32_t degrees, int32_t tx, int32_t ty) {
    ObjectRecord r = parabolaThrough(x1, y1, xm, ym, x2, y2);
    r.objtype = ObjRotatedSpline;
    r.radius = degrees * 3600;
    r.angle1 = tx;
    r.angle2 = ty;
    return r;
}

TEST_F(DrawObjectTest, PointIsACrossOrADiscByThePenWidth) {
    f().routpenwidth = 5;
    drawobject.Point(pointAt(100, 100));
    expectPainted({{100, 100}, {99, 99}, {101, 101}, {101, 99}, {99, 101}}, "cross");
    expectBlank({{100, 99}, {101, 100}, {100, 101}, {99, 100}}, "cross");
    EXPECT_EQ(paintedCount(), 5);

    // A pen as wide as the tool: a filled disc of half the width, brush left in the pen colour.
    clearCanvas();
    f().routpenwidth = 7;
    canvas()->Pen->Width = 7;
    canvas()->Pen->Color = clBlue;
    drawobject.Point(pointAt(100, 100));
    expectPainted({{100, 100}, {97, 100}, {102, 100}, {100, 97}, {100, 102}}, "disc", clBlue);
    expectBlank({{105, 100}, {95, 100}, {100, 105}, {100, 95}}, "disc");
    EXPECT_EQ(canvas()->Pen->Width, 7);
    EXPECT_EQ(canvas()->Brush->Color, clBlue);

    // Width 1 against a tool width of 1 is a disc of radius 1, not a cross.
    clearCanvas();
    f().routpenwidth = 1;
    canvas()->Pen->Width = 1;
    drawobject.Point(pointAt(200, 200));
    EXPECT_TRUE(painted(200, 200));
    expectBlank({{201, 201}, {199, 201}, {201, 199}}, "disc of radius 1");

    // Tool-wide pen but routed objects shown thin: a cross.
    clearCanvas();
    f().showroutelements = false;
    f().routpenwidth = 7;
    canvas()->Pen->Width = 7;
    drawobject.Point(pointAt(100, 100));
    EXPECT_TRUE(painted(101, 101));
    EXPECT_FALSE(painted(103, 100));
}

TEST_F(DrawObjectTest, PointOutsideTheVisibleCanvasIsSkipped) {
    f().routpenwidth = 5;
    drawobject.Point(pointAt(776, 100)); // under the vertical scroll bar
    drawobject.Point(pointAt(100, 547)); // on the status line
    drawobject.Point(pointAt(-2, 100));
    EXPECT_EQ(paintedCount(), 0);
    drawobject.Point(pointAt(775, 546));
    drawobject.Point(pointAt(-1, 100));
    drawobject.Point(pointAt(300, -1)); // no limit at the top
    EXPECT_TRUE(painted(775, 546));
    EXPECT_TRUE(painted(0, 101));
    EXPECT_TRUE(painted(301, 0));
}

TEST_F(DrawObjectTest, LinesSetTheirEndPixelAndAreClippedExceptAtTheTop) {
    struct Case {
        const char* what;
        ObjectRecord line;
        double zoom;
        Pixels drawn;
        Pixels blank;
    };
    const Case cases[] = {
        {"horizontal",
         lineFrom(10, 20, 50, 20),
         1.0,
         {{10, 20}, {30, 20}, {50, 20}},
         {{9, 20}, {51, 20}}},
        {"crossing the right edge",
         lineFrom(700, 100, 900, 300),
         1.0,
         {{700, 100}, {775, 175}},
         {{776, 176}, {777, 177}, {790, 190}}},
        {"vertical crossing the bottom edge",
         lineFrom(100, 500, 100, 700),
         1.0,
         {{100, 500}, {100, 546}},
         {{100, 547}, {100, 583}}},
        {"diagonal crossing the bottom edge",
         lineFrom(500, 500, 600, 600),
         1.0,
         {{546, 546}},
         {{547, 547}, {560, 560}}},
        {"first end left of the canvas",
         lineFrom(-100, 100, 100, 100),
         1.0,
         {{0, 100}, {100, 100}},
         {}},
        {"second end left of the canvas",
         lineFrom(100, 100, -100, 300),
         1.0,
         {{100, 100}, {0, 200}},
         {}},
        {"under the status line", lineFrom(100, 560, 300, 570), 1.0, {}, {{200, 565}, {300, 570}}},
        {"under the vertical scroll bar",
         lineFrom(780, 10, 790, 50),
         1.0,
         {},
         {{780, 10}, {785, 30}, {790, 50}}},
        {"above the top is never clipped",
         lineFrom(100, -50, 100, 30),
         1.0,
         {{100, 0}, {100, 30}},
         {}},
        {"across both sides at zoom 8 keeps its direction",
         lineFrom(-1000, 50, 1000, 51),
         8.0,
         {{0, 404}, {400, 404}, {775, 404}},
         {{776, 404}, {0, 403}, {775, 405}}},
    };
    for (const Case& c : cases) {
        clearCanvas();
        setView(c.zoom, 0.0, 0.0, 0, 0);
        drawobject.Line(c.line);
        expectPainted(c.drawn, c.what);
        expectBlank(c.blank, c.what);
        EXPECT_EQ(f().savedpencolor, clRed) << c.what;
    }
}

TEST_F(DrawObjectTest, ArcsRunInOneDegreeStepsAndDrawOnlySegmentsEndingInView) {
    drawobject.Circle(arcAbout(200, 200, 100, 0, 90));
    expectPainted({{300, 200}, {271, 271}, {200, 300}}, "quarter arc");
    expectBlank({{100, 200}, {200, 100}, {129, 129}}, "quarter arc");

    clearCanvas();
    drawobject.Circle(arcAbout(200, 200, 100, 0, 360));
    expectPainted({{300, 200}, {200, 100}, {100, 200}, {200, 300}, {129, 129}}, "full circle");

    // One degree: the chord alone.
    clearCanvas();
    drawobject.Circle(arcAbout(200, 200, 100, 10, 11));
    EXPECT_LE(paintedCount(), 3);
    EXPECT_TRUE(painted(298, 217)); // start (298.48, 217.36) rounded
    EXPECT_TRUE(painted(298, 219)); // end (298.16, 219.08) rounded

    // Leaving the view on the right and coming back: a segment is drawn when its far end is in
    // view, whatever its near end.
    clearCanvas();
    drawobject.Circle(arcAbout(720, 200, 100, -90, 90));
    EXPECT_TRUE(painted(776, 283)) << "segment from 56 to 57 degrees, back into view";
    EXPECT_FALSE(painted(776, 117)) << "segment from -57 to -56 degrees, out of view";
    EXPECT_EQ(paintedIn(777, 0, 793, 583), 0);
    EXPECT_TRUE(painted(720, 300)) << "end pixel";

    // An end point below the visible canvas: no last segment, no end pixel.
    clearCanvas();
    drawobject.Circle(arcAbout(300, 500, 100, 0, 90));
    EXPECT_TRUE(painted(400, 500));
    EXPECT_EQ(paintedIn(0, 547, 793, 599), 0);
}

TEST_F(DrawObjectTest, ParabolasAreSteppedPerPixelWithinTheView) {
    // y = 200 - (x - 200)² / 100 through its three points.
    drawobject.Spline(parabolaThrough(100, 100, 200, 200, 300, 100));
    expectPainted({{100, 100}, {110, 119}, {150, 175}, {200, 200}, {250, 175}, {300, 100}},
                  "parabola");
    expectBlank({{200, 199}, {200, 100}}, "parabola");

    // First point right of the second: only the segment between the ends.
    clearCanvas();
    drawobject.Spline(parabolaThrough(300, 100, 200, 200, 100, 100));
    expectPainted({{100, 100}, {200, 100}, {300, 100}}, "reversed");
    expectBlank({{150, 175}, {200, 200}}, "reversed");

    // Clipped at the right of the view: y = 212.5 - 0.005 (x - 750)²; the steps stop at the
    // scroll bar and the end point beyond it is not drawn.
    clearCanvas();
    drawobject.Spline(parabolaThrough(600, 100, 700, 200, 900, 100));
    expectPainted({{600, 100}, {700, 200}, {774, 210}}, "clipped right");
    EXPECT_EQ(paintedIn(775, 0, 793, 599), 0);

    // Scrolled: the walk covers the window's x range at the scroll offset.
    clearCanvas();
    setView(1.0, 0.0, 0.0, 100, 0);
    drawobject.Spline(parabolaThrough(100, 100, 200, 200, 300, 100));
    expectPainted({{0, 100}, {50, 175}, {100, 200}, {200, 100}}, "scrolled");
}

TEST_F(DrawObjectTest, RotatedParabolaIsDrawnInItsOwnFrameAndClippedAtTheCanvasEdge) {
    // y' = x'² / 1000 turned by 90 degrees about (400, 300): canvas (400 - y', 300 + x'). The
    // own x range in view is that of the canvas height (-300 to 284); below the status line
    // nothing is drawn.
    drawobject.Spline(rotatedParabola(-400, 160, 0, 0, 400, 160, 90, 400, 300));
    expectPainted({{360, 100}, {400, 300}, {390, 400}, {342, 540}}, "rotated");
    EXPECT_EQ(paintedIn(0, 547, 793, 599), 0);
    EXPECT_FALSE(painted(410, 200)) << "turned the other way";
}

// Three points of which two share their x have no parabola y(x) through them (a damaged file can
// hold such a record): whatever is drawn of it stays within the box of its points, never a stroke
// along the top of the canvas.
TEST_F(DrawObjectTest, ParabolaWithTwoPointsOnOneVerticalStaysWithinItsPoints) {
    const ObjectRecord cases[] = {
        parabolaThrough(100, 300, 100, 350, 300, 400), // first and middle
        parabolaThrough(100, 300, 300, 350, 300, 400), // middle and second
        parabolaThrough(300, 300, 100, 350, 300, 400), // first and second
        parabolaThrough(200, 300, 200, 350, 200, 400), // all three
        rotatedParabola(-100, -50, -100, 0, 100, 50, 0, 200, 350),
    };
    setView(1.0, 0.0, 0.0, 0, 0);
    for (const ObjectRecord& o : cases) {
        SCOPED_TRACE(std::to_string(o.x1) + ", " + std::to_string(o.x3) + ", " +
                     std::to_string(o.x2) + (o.objtype == ObjRotatedSpline ? " turned" : ""));
        clearCanvas();
        drawobject.Spline(o);
        EXPECT_EQ(paintedIn(0, 0, 793, 296), 0) << "above its points";
        EXPECT_EQ(paintedIn(0, 0, 96, 599), 0) << "left of its points";
        EXPECT_EQ(paintedIn(304, 0, 793, 599), 0) << "right of its points";
    }
}

// A turned parabola whose own frame starts far from its points (a mirrored, nearly straight curve
// has its vertex far away) lies on the canvas where the plain parabola through the same drawing
// points lies, within the pixel of its rounded frame origin, also zoomed in so far that the
// frame origin lies billions of pixels away.
TEST_F(DrawObjectTest, TurnedParabolaWithAFarFrameOriginLiesOnItsPoints) {
    // y = 200 - (x - 200)² / 100 through (100, 100), (200, 200), (300, 100) in the drawing.
    const ObjectRecord plain = parabolaThrough(100, 100, 200, 200, 300, 100);
    struct Case {
        int32_t far; // machine units (one per unzoomed pixel) from the drawing's origin
        int32_t degrees;
        double zoom;
    };
    const Case cases[] = {{1000000, 0, 1000.0},
                          {3000000, 0, 1000.0},
                          {1000000, 180, 1000.0},
                          {20000000, 0, 16384.0},
                          {1000000, 0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.far) + " away, turned " + std::to_string(c.degrees) +
                     ", zoom " + std::to_string(c.zoom));
        // The same drawing points in a frame that starts at (-far, 0) or, turned half round, at
        // (far, 0).
        const ObjectRecord turned = c.degrees == 0
                                        ? rotatedParabola(100 + c.far, 100, 200 + c.far, 200,
                                                          300 + c.far, 100, 0, -c.far, 0)
                                        : rotatedParabola(c.far - 300, -100, c.far - 200, -200,
                                                          c.far - 100, -100, 180, c.far, 0);
        // The curve enters the canvas's left edge at y = 200, falling at 45 degrees when zoomed.
        const double zoomed = c.zoom > 1.0;
        setView(c.zoom, zoomed ? 150.0 : 0.0, zoomed ? 175.0 - 200.0 / c.zoom : 0.0, 0, 0);
        clearCanvas();
        drawobject.Spline(plain);
        const std::vector<TColor> expected = snapshot();
        clearCanvas();
        drawobject.Spline(turned);
        // Each column's topmost pixel of the plain parabola has a pixel of the turned one
        // beside it, and the turned one paints nothing much beyond.
        int columns = 0;
        int missed = 0;
        for (int x = 0; x < 776; ++x) {
            for (int y = 1; y < 546; ++y) {
                if (expected[size_t(y) * 794 + size_t(x)] != background) {
                    ++columns;
                    missed += paintedIn(x, y - 1, x, y + 1) == 0 ? 1 : 0;
                    break;
                }
            }
        }
        EXPECT_GT(columns, 200);
        EXPECT_EQ(missed, 0);
        EXPECT_LE(paintedCount(), 3 * columns);
    }
}

// Draws `object` with the drawer at view (sx, sy) after it was drawn at (0, 0); the canvas must
// equal one where it was only ever drawn at (sx, sy).
TEST_F(DrawObjectTest, AfterAScrollTheErasePassLeavesNothingBehind) {
    struct Case {
        const char* what;
        std::function<void()> draw;
    };
    ObjectRecord rotated = rotatedParabola(-400, 160, 0, 0, 400, 160, 30, 400, 300);
    const Case cases[] = {
        {"point cross", [] { drawobject.Point(pointAt(100, 100)); }},
        {"point disc",
         [] {
             Form_Mivelta->Canvas->Pen->Width = 7;
             drawobject.Point(pointAt(100, 100));
             Form_Mivelta->Canvas->Pen->Width = 1;
         }},
        {"line", [] { drawobject.Line(lineFrom(50, 60, 700, 500)); }},
        {"arc", [] { drawobject.Circle(arcAbout(300, 250, 120, 30, 300)); }},
        {"circle", [] { drawobject.Circle(arcAbout(300, 250, 120, 0, 360)); }},
        {"parabola", [] { drawobject.Spline(parabolaThrough(100, 100, 300, 400, 600, 50)); }},
        {"rotated parabola", [&] { drawobject.Spline(rotated); }},
    };
    for (const Case& c : cases) {
        f().routpenwidth = 7;
        clearCanvas();
        setView(1.0, 0.0, 0.0, 30, 20);
        c.draw();
        const std::vector<TColor> expected = snapshot();
        ASSERT_GT(paintedCount(), 0) << c.what;

        clearCanvas();
        setView(1.0, 0.0, 0.0, 0, 0);
        c.draw();
        f().scrollx = 30;
        f().scrolly = 20;
        canvas()->Pen->Color = clRed;
        c.draw();
        EXPECT_TRUE(snapshot() == expected) << c.what;
        EXPECT_EQ(canvas()->Pen->Color, clRed) << c.what;
    }
}

TEST_F(DrawObjectTest, PassSwitchesChooseTheErasePassTheDrawPassOrBoth) {
    const ObjectRecord line = lineFrom(50, 50, 300, 50);
    drawobject.Line(line);
    ASSERT_TRUE(painted(100, 50));

    // A zoom change alone erases nothing here (the full repaint fills the background).
    f().zoom = 2.0;
    drawobject.Line(line);
    EXPECT_TRUE(painted(250, 50)) << "old line kept";
    EXPECT_TRUE(painted(500, 100)) << "new line drawn";

    // Erase pass only: the line at the previous scroll offsets goes, nothing is drawn.
    clearCanvas();
    setView(1.0, 0.0, 0.0, 0, 0);
    drawobject.Line(line);
    f().scrolly = -40;
    eraseatoldview = 1;
    drawatnewview = 0;
    drawobject.Line(line);
    EXPECT_EQ(paintedCount(), 0);

    // Draw pass only: no erase even though the offsets changed.
    drawobject.Line(lineFrom(50, 100, 300, 100)); // nothing: draw pass off
    EXPECT_EQ(paintedCount(), 0);
    eraseatoldview = 0;
    drawatnewview = 1;
    canvas()->Pen->Color = clRed;
    drawobject.Line(line);
    EXPECT_TRUE(painted(100, 90));
    canvas()->Pen->Color = clBlue;
    drawobject.Line(lineFrom(50, 100, 300, 100));
    EXPECT_TRUE(painted(100, 90)) << "no erase pass";
    EXPECT_EQ(at(100, 140), clBlue);
}

// Coordinates at the int32 limits, the largest zoom, far-off and undefined view origins: every
// drawer clamps what it hands to the canvas (the sanitizers catch any overflowing conversion).
TEST_F(DrawObjectTest, ExtremeCoordinatesAndViewsNeverOverflow) {
    const int32_t lo = std::numeric_limits<int32_t>::min();
    const int32_t hi = std::numeric_limits<int32_t>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ObjectRecord circle = arcAbout(0, 0, 10, 0, 360);
    circle.x3 = hi;
    circle.radius = hi;
    const ObjectRecord objects[] = {
        pointAt(hi, lo),
        lineFrom(lo, lo, hi, hi),
        lineFrom(lo, 5, hi, 7),
        circle,
        parabolaThrough(lo, hi, 0, 0, hi, hi),
        rotatedParabola(lo, hi, 0, 0, hi, lo, 45, hi, lo),
    };
    const struct {
        double zoom, origin;
    } views[] = {
        {16384.0, 0.0}, {16384.0, -1e300}, {0.056313514709, 1e300}, {nan, 0.0}, {1.0, nan}};
    for (const auto& v : views) {
        setView(v.zoom, v.origin, v.origin, 0, 0);
        f().scrollx = 7; // with an erase pass
        f().routpenwidth = 1;
        canvas()->Pen->Width = 5;
        for (const ObjectRecord& o : objects) {
            drawobject.Point(o);
            drawobject.Line(o);
            drawobject.Circle(o);
            drawobject.Spline(o);
            drawobject.Arrow(o, 45.0, hi, lo);
            drawobject.Dash(lo, lo, hi, hi);
        }
        drawobject.Marking(1e300, -1e300);
        drawobject.Grid(10, true);
        drawobject.Grid(1, false);
    }
    SUCCEED();
}

class PrinterDrawTest : public DrawObjectTest {
protected:
    void SetUp() override {
        DrawObjectTest::SetUp();
        f().pixelspercm = 300.0 * 0.3937007874015748; // a 300 pixels-per-inch page
        unitconv.machtopix = unitconv.cmperunit * f().pixelspercm;
        printppiratio = 3;
        Printer()->BeginDoc();
        pen()->Width = 1;
        pen()->Color = clRed;
    }
    void TearDown() override {
        Printer()->Abort();
        DrawObjectTest::TearDown();
    }
    static TPen* pen() { return Printer()->Canvas->Pen; }
    static bool printed(int x, int y) { return Printer()->Canvas->Pixels[x][y] != clWhite; }
    // Machine units of a length in centimetres.
    static int32_t cm(double v) { return RoundHalfAway(v * unitconv.unitspercm); }
};

TEST_F(PrinterDrawTest, ObjectsLandAtTheirRealSizeOnThePage) {
    // 1 cm is 118.11 printer pixels (48 machine units per pixel).
    drawobject.LineToPrinter(lineFrom(cm(1), cm(1), cm(5), cm(1)));
    EXPECT_TRUE(printed(118, 118));
    EXPECT_TRUE(printed(591, 118)) << "end pixel";
    EXPECT_FALSE(printed(117, 118));
    EXPECT_FALSE(printed(592, 118));

    // A point is an 11-pixel cross of two strokes whatever the resolution.
    drawobject.PointToPrinter(pointAt(cm(2), cm(2)));
    for (const auto& [x, y] : Pixels{{231, 231}, {236, 236}, {241, 241}, {231, 241}, {241, 231}}) {
        EXPECT_TRUE(printed(x, y)) << x << ", " << y;
    }
    EXPECT_FALSE(printed(242, 242));
    EXPECT_FALSE(printed(236, 231));

    // A full circle of radius 1 cm about (3 cm, 3 cm).
    drawobject.CircleToPrinter(arcAbout(cm(3), cm(3), cm(1), 0, 360));
    for (const auto& [x, y] : Pixels{{472, 354}, {354, 236}, {236, 354}, {354, 472}}) {
        EXPECT_TRUE(printed(x, y)) << x << ", " << y;
    }

    // No visibility test on paper: a line far below the screen's status line is printed.
    drawobject.LineToPrinter(lineFrom(cm(1), cm(20), cm(2), cm(20)));
    EXPECT_TRUE(printed(150, 2362));

    // A parabola on paper through (6, 1), (8, 3) and (10, 1) cm: its vertex and end printed.
    drawobject.SplineToPrinter(parabolaThrough(cm(6), cm(1), cm(8), cm(3), cm(10), cm(1)));
    EXPECT_TRUE(printed(945, 354));
    EXPECT_TRUE(printed(1181, 118));

    // Starting left of the page, the parabola starts at the page's edge on its own curve
    // (y = 200 + (x - 100)² / 100 in printer pixels, 48 machine units each).
    drawobject.SplineToPrinter(
        parabolaThrough(-200 * 48, 1100 * 48, 100 * 48, 200 * 48, 400 * 48, 1100 * 48));
    EXPECT_TRUE(printed(0, 300));
    EXPECT_TRUE(printed(1, 298));
    EXPECT_TRUE(printed(100, 200));
    EXPECT_TRUE(printed(400, 1100));
}

TEST_F(PrinterDrawTest, RoutedLineIsPrintedToolWideInItsDepthColour) {
    add(lineFrom(cm(1), cm(1), cm(5), cm(1)));
    route(0, 0);
    drawobject.AllObjectsToPrinter();
    // 0.3175 cm at 118.11 pixels per cm: 37.5, rounded to 38, made odd: 37 pixels, 18 each side.
    EXPECT_EQ(TColor(Printer()->Canvas->Pixels[300][118]), clOlive);
    EXPECT_TRUE(printed(300, 100));
    EXPECT_TRUE(printed(300, 136));
    EXPECT_FALSE(printed(300, 99));
    EXPECT_FALSE(printed(300, 137));
    EXPECT_EQ(pen()->Width, 3) << "left at the resolution ratio";
    EXPECT_EQ(eraseatoldview, 1);
    EXPECT_EQ(drawatnewview, 1);
}

// On paper as on screen: a parabola with two points on one vertical prints nothing along the top
// of the page.
TEST_F(PrinterDrawTest, ParabolaWithTwoPointsOnOneVerticalPrintsNothingAlongThePageTop) {
    drawobject.SplineToPrinter(parabolaThrough(cm(1), cm(3), cm(1), cm(4), cm(5), cm(5)));
    int top = 0;
    for (int x = 0; x < Printer()->PageWidth; ++x) {
        top += printed(x, 0) ? 1 : 0;
    }
    EXPECT_EQ(top, 0);
}

} // namespace
