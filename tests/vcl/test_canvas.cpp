// The canvas's GDI rules: end pixels of lines, right and bottom edges of shapes, pen widths and
// styles, pixels outside, far-off clipping, flood fill, text and pictures; also colours and fonts.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>

#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "vcl/graphics.h"
#include "vcl/qtbridge.h"

namespace {

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

// A canvas painting into its own white image of the given size.
struct Paper {
    TCanvas canvas;
    explicit Paper(int w = 40, int h = 30) {
        QImage img(w, h, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so the white fill comes before the image is
        // handed to the canvas; painted() counts whatever differs from white.
        img.fill(Qt::white);
        *vcl::canvasImage(&canvas) = img;
    }
    QImage& image() { return *vcl::canvasImage(&canvas); }
    TColor at(int x, int y) { return canvas.GetPixel(x, y); }
    // Every pixel that is no longer white.
    PixelSet painted() {
        // A pixel painted white can't be told from an untouched one, so the drawing tests use
        // other colours for whatever they count.
        PixelSet s;
        const QImage& img = image();
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                // The mask drops the top byte, which RGB32 doesn't use for colour, so the
                // comparison looks at red, green and blue alone.
                if ((img.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) {
                    s.insert({x, y});
                }
            }
        }
        return s;
    }
    void line(int x0, int y0, int x1, int y1) {
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
    }
};

// Smallest and largest painted coordinates, both inclusive. For an empty set the minimums stay at
// INT_MAX and the maximums at INT_MIN, so a comparison with a real edge fails instead of passing
// by chance.
struct Box {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
};

Box boundsOf(const PixelSet& s) {
    Box b;
    for (const auto& [x, y] : s) {
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
    }
    return b;
}

// ---- lines

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    // A set, so the order in which the pixels were painted isn't compared, just which ones were.
    PixelSet expected;
};

// LineTo is half open: from (2,5) to (6,5) it paints x = 2 to 5. Drawn the other way it paints 6
// to 3, so a reversed line covers a different set of pixels, and a line without length paints
// nothing.
TEST(CanvasLine, PaintsStartPixelButNotEndPixel) {
    // The sloped cases round to the nearest pixel. From (0,0) to (6,2) the exact y is x/3: at x =
    // 1 it is 0.33 and gives 0, at x = 2 it is 0.67 and gives 1, at x = 5 it is 1.67 and gives 2.
    // No point of these lines falls exactly halfway, so both directions agree apart from the end
    // pixel.
    const LineCase cases[] = {
        {"horizontal", 2, 5, 6, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {"horizontal reversed", 6, 5, 2, 5, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        {"vertical", 3, 1, 3, 4, {{3, 1}, {3, 2}, {3, 3}}},
        {"vertical reversed", 3, 4, 3, 1, {{3, 4}, {3, 3}, {3, 2}}},
        {"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
        {"diagonal reversed", 4, 4, 1, 1, {{4, 4}, {3, 3}, {2, 2}}},
        {"anti-diagonal", 1, 4, 4, 1, {{1, 4}, {2, 3}, {3, 2}}},
        {"shallow", 0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {"steep", 0, 0, 2, 6, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}},
        {"shallow reversed", 6, 2, 0, 0, {{6, 2}, {5, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 0}}},
        {"one step", 7, 7, 8, 7, {{7, 7}}},
        {"no length", 7, 7, 7, 7, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Paper p;
        p.canvas.Pen->Color = clRed;
        p.line(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(p.painted(), c.expected);
        for (const Pixel& px : c.expected) {
            EXPECT_EQ(p.at(px.first, px.second), clRed);
        }
        // The pen moves to the end point although that pixel stays unpainted; the next LineTo
        // starts there and paints it.
        EXPECT_EQ(p.canvas.PenPos().x, c.x1);
        EXPECT_EQ(p.canvas.PenPos().y, c.y1);
    }
}

TEST(CanvasLine, SuccessiveLineTosJoinWithoutGapsOrRepeats) {
    Paper p;
    p.canvas.MoveTo(2, 2);
    p.canvas.LineTo(10, 2);
    p.canvas.LineTo(10, 8);
    p.canvas.LineTo(2, 8);
    p.canvas.LineTo(2, 2);
    const PixelSet s = p.painted();
    // The sides contribute 8 + 6 + 8 + 6 pixels. Each leaves its end corner to the next side, and
    // the last ends on (2,2), which the first side already painted.
    EXPECT_EQ(s.size(), 28u); // the closed outline of a 9 x 7 box
    EXPECT_EQ(boundsOf(s).minX, 2);
    EXPECT_EQ(boundsOf(s).maxX, 10);
    EXPECT_EQ(boundsOf(s).maxY, 8);
}

// A clipped line paints inside the image exactly what the same line paints where it fits
// whole: draw it shifted onto a large image and compare the window.
TEST(CanvasLine, ClippedLineMatchesTheUnclippedLine) {
    const int w = 40;
    const int h = 30;
    // Coordinates run from -40 to 80 across and from -45 to 75 down, so shifted by 120 they lie
    // within 75 to 200. The large image is 280 x 270, so nothing is clipped there. A wider random
    // range needs a larger shift.
    const int shift = 120;
    unsigned seed = 12345;
    // Small pseudo-random generator with a fixed seed, so each run draws the same lines and a
    // failure can be repeated. The arithmetic is unsigned because its wrap-around is defined. The
    // result lies in -range to range: for 60, a remainder of 0 to 120 less 60.
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(2 * range + 1)) - range;
    };
    for (int k = 0; k < 3000; ++k) {
        const int x0 = next(60) + w / 2;
        const int y0 = next(60) + h / 2;
        const int x1 = next(60) + w / 2;
        const int y1 = next(60) + h / 2;
        SCOPED_TRACE(testing::Message() << x0 << "," << y0 << " -> " << x1 << "," << y1);
        Paper small(w, h);
        small.line(x0, y0, x1, y1);
        Paper big(w + 2 * shift, h + 2 * shift);
        big.line(x0 + shift, y0 + shift, x1 + shift, y1 + shift);
        PixelSet window;
        for (const auto& [x, y] : big.painted()) {
            if (x >= shift && y >= shift && x < shift + w && y < shift + h) {
                window.insert({x - shift, y - shift});
            }
        }
        // ASSERT ends the test at the first line that differs, so one fault doesn't print
        // thousands of pixel sets; the trace above names the coordinates.
        ASSERT_EQ(small.painted(), window);
    }
}

TEST(CanvasLine, FarOffCoordinatesAreClipped) {
    {
        SCOPED_TRACE("diagonal from -2e9 to 2e9");
        Paper p(50, 40);
        // The two ends are 4000000000 apart, more than a 32-bit int holds, so the case fails if
        // differences are taken in int. The diagonal leaves the 50 x 40 image at the bottom after
        // 40 pixels.
        p.line(-2000000000, -2000000000, 2000000000, 2000000000);
        PixelSet diagonal;
        for (int i = 0; i < 40; ++i) {
            diagonal.insert({i, i});
        }
        EXPECT_EQ(p.painted(), diagonal);
    }
    {
        SCOPED_TRACE("slope one third through the origin");
        Paper p(50, 40);
        p.line(-1800000000, -600000000, 1800000000, 600000000);
        PixelSet expected;
        for (int x = 0; x < 50; ++x) {
            // (x + 1) / 3 in whole numbers is x/3 rounded to the nearest: 1 gives 0, 2 gives 1, 4
            // gives 1 and 5 gives 2. Clipping must keep this rounding, not restart the slope at
            // the image's edge.
            expected.insert({x, (x + 1) / 3});
        }
        EXPECT_EQ(p.painted(), expected);
    }
    {
        SCOPED_TRACE("steep, slope three through the origin");
        Paper p(50, 40);
        // Runs from the positive end to the negative one, so that clipping is also tried against
        // the direction of the coordinates.
        p.line(600000000, 1800000000, -600000000, -1800000000);
        PixelSet expected;
        for (int y = 0; y < 40; ++y) {
            expected.insert({(y + 1) / 3, y});
        }
        EXPECT_EQ(p.painted(), expected);
    }
    {
        SCOPED_TRACE("whole row from INT_MIN to INT_MAX");
        Paper p(50, 40);
        p.line(INT_MIN, 10, INT_MAX, 10);
        // All 50 pixels count: the end pixel that LineTo leaves out is at INT_MAX, far outside the
        // image.
        EXPECT_EQ(p.painted().size(), 50u);
    }
    {
        SCOPED_TRACE("INT_MIN corner to INT_MAX corner, wide pen");
        Paper p(50, 40);
        p.canvas.Pen->Width = 5;
        p.line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
        EXPECT_TRUE(p.painted().count({20, 20}));
        // (40,2) is about 27 pixels from the diagonal, well beyond half of the pen's width of 5. A
        // clipped wide line that spreads over the image would cover it.
        EXPECT_FALSE(p.painted().count({40, 2}));
    }
    {
        SCOPED_TRACE("lines that pass beside the image");
        Paper p(50, 40);
        // The three lines pass above row 0, far below row 39 and to the right of column 49, so
        // rejecting them takes a test against more than one side.
        p.line(INT_MIN, -5, INT_MAX, -5);
        p.line(-2000000000, 2000000000, 2000000000, 2000000100);
        p.line(60, INT_MIN, 60, INT_MAX);
        EXPECT_TRUE(p.painted().empty());
    }
}

TEST(CanvasLine, PenWidthBelowOneDrawsOnePixel) {
    for (const int width : {1, 0, -3}) {
        SCOPED_TRACE(width);
        Paper p;
        p.canvas.Pen->Width = width;
        p.line(3, 4, 20, 11);
        // The reference keeps the pen as a new canvas has it, so widths 1, 0 and -3 must all give
        // the same pixels as the default pen.
        Paper ref;
        ref.line(3, 4, 20, 11);
        EXPECT_EQ(p.painted(), ref.painted());
    }
}

TEST(CanvasLine, WidePenHasFlatCaps) {
    Paper p;
    p.canvas.Pen->Width = 3;
    p.line(5, 10, 15, 10);
    const Box b = boundsOf(p.painted());
    // The width adds a row above and one below, but nothing at the ends: x stays 5 to 14, with the
    // end pixel left out as for a thin line. That makes 10 columns of 3 rows, 30 pixels.
    EXPECT_EQ(b.minX, 5);
    EXPECT_EQ(b.maxX, 14);
    EXPECT_EQ(b.minY, 9);
    EXPECT_EQ(b.maxY, 11);
    EXPECT_EQ(p.painted().size(), 30u);

    Paper v;
    v.canvas.Pen->Width = 4;
    v.line(10, 20, 10, 2);
    const Box bv = boundsOf(v.painted());
    EXPECT_EQ(bv.maxY, 20);
    EXPECT_EQ(bv.minY, 3);
    // An even width can't be centred on a pixel column, so the test checks that 4 columns are
    // covered and leaves open on which side the extra one lies.
    EXPECT_EQ(bv.maxX - bv.minX + 1, 4);
}

// Runs of painted and unpainted pixels along row y from x = 0, up to the given length.
std::vector<int> runsAlong(Paper& p, int y, int length) {
    std::vector<int> runs;
    // Counting starts as if painted, so entries at even positions are painted runs and those at
    // odd positions gaps. A row that starts unpainted gives a leading 0.
    bool on = true;
    int run = 0;
    for (int x = 0; x < length; ++x) {
        const bool painted = p.at(x, y) != clWhite;
        if (painted != on) {
            runs.push_back(run);
            on = painted;
            run = 0;
        }
        ++run;
    }
    // The loop stores a run when the colour changes, so the one still open at the end is added
    // here.
    runs.push_back(run);
    return runs;
}

TEST(CanvasLine, PenStylesDrawTheirPatterns) {
    struct StyleCase {
        TPenStyle style;
        std::vector<int> runs; // along a 48-pixel line
    };
    // Lengths are in pixels for a pen one pixel wide. The dash patterns repeat after 24 pixels and
    // the dotted one after 6, so a line of 48 holds whole repeats and no run is cut short.
    const StyleCase cases[] = {
        {psSolid, {48}},
        {psDash, {18, 6, 18, 6}},
        {psDot, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {psDashDot, {9, 6, 3, 6, 9, 6, 3, 6}},
        {psDashDotDot, {9, 3, 3, 3, 3, 3, 9, 3, 3, 3, 3, 3}},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(int(c.style));
        Paper p(60, 10);
        p.canvas.Pen->Style = c.style;
        p.line(0, 5, 48, 5);
        EXPECT_EQ(runsAlong(p, 5, 48), c.runs);
    }
    Paper clear;
    clear.canvas.Pen->Style = psClear;
    clear.line(0, 5, 30, 5);
    EXPECT_TRUE(clear.painted().empty());
    clear.canvas.Brush->Color = clYellow;
    clear.canvas.Rectangle(2, 2, 20, 20); // no outline; the brush still fills
    EXPECT_EQ(clear.at(2, 2), clYellow);
    EXPECT_EQ(clear.at(19, 19), clYellow);
    // Without an outline the fill reaches the shape's own edge: 2 to 19 in both directions, 18 x
    // 18 pixels.
    EXPECT_EQ(clear.painted().size(), 18u * 18u);
}

TEST(CanvasLine, DashPatternContinuesAlongAPolyline) {
    Paper p(60, 10);
    p.canvas.Pen->Style = psDashDotDot;
    // The joint at x = 20 falls inside the dot that covers 18 to 20. If the pattern began again
    // there, the dot would merge with a new dash into one run of 11 pixels, and the list of runs
    // would differ.
    const TPoint pts[] = {{0, 5}, {20, 5}, {48, 5}};
    p.canvas.Polyline(pts, 3);
    EXPECT_EQ(runsAlong(p, 5, 48), (std::vector<int>{9, 3, 3, 3, 3, 3, 9, 3, 3, 3, 3, 3}));
}

// ---- shapes

TEST(CanvasShapes, RightAndBottomEdgesAreLeftOut) {
    enum Shape { rectangle, ellipse, fillRect };
    for (const Shape shape : {rectangle, ellipse, fillRect}) {
        SCOPED_TRACE(int(shape));
        for (const bool reversed : {false, true}) {
            Paper p;
            p.canvas.Pen->Color = clBlue;
            p.canvas.Brush->Color = clYellow;
            // Swapped corners must give the same shape for Rectangle and Ellipse: both orders
            // paint columns 2 to 13, leaving out 14.
            const int x1 = reversed ? 14 : 2;
            const int x2 = reversed ? 2 : 14;
            switch (shape) {
            case rectangle:
                p.canvas.Rectangle(x1, 3, x2, 11);
                break;
            case ellipse:
                p.canvas.Ellipse(x1, 3, x2, 11);
                break;
            case fillRect:
                if (reversed) {
                    // Goes on with the next pass of the inner loop, past the bounds checks below,
                    // which an empty set of pixels would fail.
                    continue; // an upside-down rectangle fills nothing
                }
                p.canvas.FillRect(Rect(2, 3, 14, 11));
                break;
            }
            const Box b = boundsOf(p.painted());
            EXPECT_EQ(b.minX, 2);
            EXPECT_EQ(b.maxX, 13);
            EXPECT_EQ(b.minY, 3);
            EXPECT_EQ(b.maxY, 10);
            EXPECT_EQ(p.at(8, 7), clYellow); // inside: the brush
        }
    }
}

TEST(CanvasShapes, RectangleOutlineUsesThePenAndInsideTheBrush) {
    Paper p;
    p.canvas.Pen->Color = clBlue;
    p.canvas.Brush->Color = clYellow;
    p.canvas.Rectangle(Rect(2, 3, 12, 9));
    for (const Pixel& px : {Pixel{2, 3}, Pixel{11, 3}, Pixel{11, 8}, Pixel{2, 8}, Pixel{6, 3}}) {
        EXPECT_EQ(p.at(px.first, px.second), clBlue);
    }
    EXPECT_EQ(p.at(3, 4), clYellow);
    EXPECT_EQ(p.at(10, 7), clYellow);
    EXPECT_EQ(p.painted().size(), 10u * 6u);

    Paper clear;
    clear.canvas.Brush->Style = bsClear;
    clear.canvas.Rectangle(2, 3, 12, 9);
    EXPECT_EQ(clear.at(5, 5), clWhite);
    // Top and bottom rows have 10 pixels each; the two sides add the 4 rows between them, so no
    // corner is counted twice.
    EXPECT_EQ(clear.painted().size(), 2u * 10u + 2u * 4u);

    Paper wide;
    wide.canvas.Pen->Width = 3;
    wide.canvas.Brush->Color = clYellow;
    wide.canvas.Rectangle(10, 10, 20, 20);
    // The pen of 3 is centred on the outline's pixels. The left edge at 10 covers 9 to 11 and the
    // right edge at 19 covers 18 to 20, so the fill starts at 12 and 21 is untouched.
    EXPECT_EQ(wide.at(9, 9), clBlack);
    EXPECT_EQ(wide.at(11, 11), clBlack);
    EXPECT_EQ(wide.at(12, 12), clYellow);
    EXPECT_EQ(wide.at(20, 20), clBlack);
    EXPECT_EQ(wide.at(21, 21), clWhite);
}

TEST(CanvasShapes, EllipseIsSymmetricClosedAndFilled) {
    for (const int width : {1, 3}) {
        // An odd width and height, an even square and a shape just 3 rows high: rounding about the
        // centre differs between them.
        for (const TRect r : {Rect(3, 2, 30, 19), Rect(4, 4, 24, 24), Rect(5, 10, 36, 13)}) {
            SCOPED_TRACE(testing::Message() << "pen " << width << " rect " << r.Left << "," << r.Top
                                            << "," << r.Right << "," << r.Bottom);
            Paper p(40, 30);
            p.canvas.Pen->Width = width;
            p.canvas.Pen->Color = clBlue;
            // A clear brush leaves the outline alone in the set, so the symmetry check and the
            // later fill test the outline by itself.
            p.canvas.Brush->Style = bsClear;
            p.canvas.Ellipse(r);
            const PixelSet s = p.painted();
            for (const auto& [x, y] : s) {
                // The mirror of x takes off 1 because the right edge is left out: for 3 to 30 the
                // last column is 29, and 3 + 30 - 1 - 3 = 29.
                EXPECT_TRUE(s.count({r.Left + r.Right - 1 - x, y}));
                EXPECT_TRUE(s.count({x, r.Top + r.Bottom - 1 - y}));
            }
            // A 4-connected fill from the centre stays inside the outline.
            p.canvas.Brush->Style = bsSolid;
            p.canvas.Brush->Color = clRed;
            const int cx = (r.Left + r.Right) / 2;
            const int cy = (r.Top + r.Bottom) / 2;
            // In the flat rectangle a wide pen can cover the centre, and then there is no white
            // surface to start the fill from.
            if (p.at(cx, cy) == clWhite) {
                p.canvas.FloodFill(cx, cy, clWhite, fsSurface);
                EXPECT_EQ(p.at(cx, cy), clRed);
            }
            // A gap in the outline would let the fill run out to the corners of the image.
            EXPECT_EQ(p.at(0, 0), clWhite);
            EXPECT_EQ(p.at(39, 29), clWhite);
            // The column just outside the leftmost reach of the pen. With width 3 and Left = 3 the
            // outline may reach column 2, so column 1 is read, at the middle row.
            EXPECT_EQ(p.at(r.Left - 1 - (width - 1) / 2, (r.Top + r.Bottom - 1) / 2), clWhite);
        }
    }
}

TEST(CanvasShapes, FrameRectUsesTheBrushColour) {
    Paper p;
    p.canvas.Brush->Color = clGreen;
    p.canvas.FrameRect(Rect(1, 1, 6, 5));
    EXPECT_EQ(p.at(1, 1), clGreen);
    EXPECT_EQ(p.at(5, 4), clGreen);
    EXPECT_EQ(p.at(3, 2), clWhite);
    // Columns 1 to 5 and rows 1 to 4, one pixel thick: 2 x 5 for top and bottom plus 2 x 2 for the
    // sides.
    EXPECT_EQ(p.painted().size(), 14u);
}

TEST(CanvasShapes, PolygonFillsAndOutlinesPolylineLeavesItsLastPoint) {
    Paper p;
    p.canvas.Brush->Color = clYellow;
    p.canvas.Pen->Color = clBlue;
    // The long side follows x + y = 22, so (6,6) with sum 12 is inside and (15,15) with sum 30
    // outside. Three points are enough, as Polygon draws the closing side itself. Unlike
    // Rectangle, it paints its rightmost and lowest points.
    const TPoint tri[] = {{2, 2}, {20, 2}, {2, 20}};
    p.canvas.Polygon(tri, 3);
    EXPECT_EQ(p.at(2, 2), clBlue);
    EXPECT_EQ(p.at(20, 2), clBlue);
    EXPECT_EQ(p.at(2, 20), clBlue);
    EXPECT_EQ(p.at(6, 6), clYellow);
    EXPECT_EQ(p.at(15, 15), clWhite);

    Paper q;
    const TPoint path[] = {{1, 1}, {10, 1}, {10, 8}};
    // The pen is put away from the path, so the test sees both that Polyline starts at its own
    // first point and that the pen doesn't move.
    q.canvas.MoveTo(30, 25);
    q.canvas.Polyline(path, 3);
    EXPECT_EQ(q.at(10, 1), clBlack);
    EXPECT_EQ(q.at(10, 7), clBlack);
    EXPECT_EQ(q.at(10, 8), clWhite);
    EXPECT_EQ(q.canvas.PenPos().x, 30); // Polyline leaves the pen where it was
}

TEST(CanvasShapes, FarOffShapesAreClippedQuickly) {
    Paper p(50, 40);
    p.canvas.Brush->Color = clYellow;
    // The width between these corners is larger than an int can hold, and stepping over such a
    // range pixel by pixel would take far too long; shapes have to be cut down to the image first.
    p.canvas.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(p.at(0, 0), clYellow);
    EXPECT_EQ(p.at(49, 39), clYellow);

    Paper e(50, 40);
    e.canvas.Brush->Color = clYellow;
    e.canvas.Pen->Width = 7;
    // The image lies deep inside this ellipse, close to its centre at 0, so the brush must cover
    // it and no outline comes near.
    e.canvas.Ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(e.at(25, 20), clYellow);
    e.canvas.Ellipse(INT_MIN, 0, INT_MAX, 40);
    e.canvas.Ellipse(2000000000, 2000000000, INT_MAX, INT_MAX);

    Paper f(50, 40);
    f.canvas.Brush->Color = clRed;
    f.canvas.FillRect(Rect(INT_MIN, 10, INT_MAX, 11));
    EXPECT_EQ(f.painted().size(), 50u);
    // From here on the calls just have to return; nothing is compared after them.
    f.canvas.FrameRect(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    const TPoint far[] = {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}, {INT_MIN, INT_MAX}};
    f.canvas.Polygon(far, 4);
    f.canvas.Polyline(far, 4);
    f.canvas.Pen->Width = 1000;
    f.canvas.Polyline(far, 4);
    f.canvas.TextOut(INT_MAX, INT_MAX, "far");
    f.canvas.TextOut(INT_MIN, INT_MIN, "far");
}

// ---- pixels

TEST(CanvasPixels, ReadAndWriteInsideIgnoreOutside) {
    Paper p(20, 10);
    p.canvas.Pixels[3][4] = clRed;
    EXPECT_EQ(TColor(p.canvas.Pixels[3][4]), clRed);
    p.canvas.Pixels[19][9] = clBtnFace;
    // A system colour is stored as the colour it resolves to, so reading the pixel gives plain RGB
    // and not clBtnFace.
    EXPECT_EQ(TColor(p.canvas.Pixels[19][9]), RGBColor(240, 240, 240));
    const Pixel outside[] = {
        {-1, 0},   {0, -1}, {20, 0}, {0, 10}, {INT_MIN, 0}, {0, INT_MAX}, {INT_MAX, INT_MIN},
        {-20, -10}};
    for (const Pixel& px : outside) {
        p.canvas.Pixels[px.first][px.second] = clGreen;
        // An outside pixel reads as black, the same answer as a canvas without an image gives, so
        // a caller can't tell it from a black pixel.
        EXPECT_EQ(TColor(p.canvas.Pixels[px.first][px.second]), clBlack);
    }
    // The two writes inside are all that changed: the writes outside neither wrapped round to
    // another row nor were moved to the nearest edge.
    EXPECT_EQ(p.painted().size(), 2u);
}

TEST(Canvas, WithoutAnImageEveryCallDoesNothing) {
    TCanvas c;
    TBitmap bmp;
    bmp.Width = 4;
    bmp.Height = 4;
    EXPECT_EQ(c.ImageWidth(), 0);
    c.MoveTo(0, 0);
    c.LineTo(10, 10);
    c.Rectangle(0, 0, 5, 5);
    c.Ellipse(0, 0, 5, 5);
    c.FillRect(Rect(0, 0, 5, 5));
    c.FrameRect(Rect(0, 0, 5, 5));
    const TPoint pts[] = {{0, 0}, {4, 0}, {0, 4}};
    c.Polygon(pts, 3);
    c.Polyline(pts, 3);
    c.Pixels[0][0] = clRed;
    EXPECT_EQ(TColor(c.Pixels[0][0]), clBlack);
    c.FloodFill(0, 0, clWhite, fsSurface);
    c.TextOut(0, 0, "text");
    c.Draw(0, 0, &bmp);
    c.StretchDraw(Rect(0, 0, 9, 9), &bmp);
    // Drawing must not create an image as a side effect; the canvas stays without one after all
    // these calls.
    EXPECT_TRUE(vcl::canvasImage(&c)->isNull());
}

TEST(Canvas, EachDrawingCallReportsAChange) {
    Paper p;
    int changes = 0;
    vcl::setCanvasChanged(&p.canvas, [&changes] { ++changes; });
    p.canvas.MoveTo(1, 1);
    // Moving the pen paints nothing, so it isn't a change.
    EXPECT_EQ(changes, 0);
    p.canvas.LineTo(5, 5);
    p.canvas.Rectangle(1, 1, 4, 4);
    p.canvas.Pixels[2][2] = clRed;
    p.canvas.TextOut(1, 1, "a");
    // One report for each of the four calls, also for Rectangle, which paints both an outline and
    // a fill.
    EXPECT_EQ(changes, 4);
}

TEST(Canvas, TargetImageIsPaintedAndDetachingRestoresTheOwnImage) {
    Paper p(8, 8);
    QImage page(16, 16, QImage::Format_RGB32);
    page.fill(Qt::white);
    vcl::setCanvasTarget(&p.canvas, &page);
    EXPECT_EQ(p.canvas.ImageWidth(), 16);
    // (12,12) lies outside the canvas's own 8 x 8 image, so the write can reach the page only if
    // the size limits follow the target too.
    p.canvas.Pixels[12][12] = clRed;
    EXPECT_EQ(page.pixel(12, 12), qRgb(255, 0, 0));
    // Null ends the redirection. The canvas's own image comes back with its size and, as the next
    // check shows, untouched by what was painted meanwhile.
    vcl::setCanvasTarget(&p.canvas, nullptr);
    EXPECT_EQ(p.canvas.ImageWidth(), 8);
    EXPECT_TRUE(p.painted().empty());
}

// ---- flood fill

TEST(CanvasFloodFill, SurfaceAndBorder) {
    auto boxed = [](Paper& p) {
        // The brush has to be clear while the box is drawn, or Rectangle would fill the inside and
        // leave no white surface. It becomes solid red afterwards for the fills under test.
        p.canvas.Brush->Style = bsClear;
        p.canvas.Rectangle(5, 5, 25, 20); // black outline
        p.canvas.Pixels[10][10] = clBlue; // an island inside
        p.canvas.Brush->Style = bsSolid;
        p.canvas.Brush->Color = clRed;
    };
    {
        SCOPED_TRACE("surface");
        Paper p;
        boxed(p);
        p.canvas.FloodFill(8, 8, clWhite, fsSurface);
        EXPECT_EQ(p.at(8, 8), clRed);
        // The corner of the inside farthest from the start: the outline runs through column 24 and
        // row 19.
        EXPECT_EQ(p.at(23, 18), clRed);
        EXPECT_EQ(p.at(10, 10), clBlue); // another colour stops a surface fill
        EXPECT_EQ(p.at(5, 5), clBlack);
        EXPECT_EQ(p.at(2, 2), clWhite);
        EXPECT_EQ(p.at(30, 25), clWhite);
    }
    {
        SCOPED_TRACE("border");
        Paper p;
        boxed(p);
        p.canvas.FloodFill(8, 8, clBlack, fsBorder);
        EXPECT_EQ(p.at(8, 8), clRed);
        EXPECT_EQ(p.at(10, 10), clRed); // only the border colour stops a border fill
        EXPECT_EQ(p.at(5, 5), clBlack);
        EXPECT_EQ(p.at(2, 2), clWhite);
    }
    {
        SCOPED_TRACE("start on another colour, outside, fill colour equal to the surface");
        Paper p;
        boxed(p);
        // Three fills that must change nothing: the start is blue instead of the surface colour,
        // the start is outside the image, and the start lies on the border colour itself.
        p.canvas.FloodFill(10, 10, clWhite, fsSurface);
        p.canvas.FloodFill(-1, 50, clWhite, fsSurface);
        p.canvas.FloodFill(5, 5, clBlack, fsBorder);
        EXPECT_EQ(p.at(8, 8), clWhite);
        p.canvas.Brush->Color = clWhite;
        // A fill that recognises finished pixels by their new colour would go round for ever here,
        // since old and new colour are equal.
        p.canvas.FloodFill(8, 8, clWhite, fsSurface);
        EXPECT_EQ(p.at(8, 8), clWhite);
    }
}

TEST(CanvasFloodFill, LargeAreasNeedNoRecursion) {
    Paper p(1500, 1500);
    // A comb: long thin corridors make a deep fill.
    for (int x = 2; x < 1500; x += 2) {
        // Walls stand on even columns, open in turn at one end: where x divides by 4 the wall ends
        // at row 1498 and leaves the bottom row free, the others start at row 1 and leave the top
        // row free. The fill therefore has to snake through about 750 corridors of 1500 pixels,
        // more than a call for each pixel could be expected to stand on the stack.
        p.canvas.MoveTo(x, (x % 4 == 0) ? 0 : 1);
        p.canvas.LineTo(x, (x % 4 == 0) ? 1499 : 1500);
    }
    p.canvas.Brush->Color = clRed;
    p.canvas.FloodFill(0, 0, clWhite, fsSurface);
    EXPECT_EQ(p.at(1, 1499), clRed);
    EXPECT_EQ(p.at(1497, 750), clRed);
    // The far end of the path: the last wall, at 1498, is open at the top, so this corridor is
    // entered there and filled downwards.
    EXPECT_EQ(p.at(1499, 1499), clRed);
}

// ---- text

TEST(CanvasText, TextOutPaintsInTheFontColourOnTheBrush) {
    Paper p(120, 40);
    p.canvas.Font->Color = clRed;
    p.canvas.Font->Height = 16;
    p.canvas.Brush->Color = clYellow;
    const int tw = p.canvas.TextWidth("Hello");
    const int th = p.canvas.TextHeight("Hello");
    EXPECT_GT(tw, 10);
    EXPECT_GE(th, 16);
    p.canvas.TextOut(10, 5, "Hello");
    int red = 0;
    for (const auto& [x, y] : p.painted()) {
        EXPECT_GE(x, 10);
        EXPECT_LT(x, 10 + tw);
        EXPECT_GE(y, 5);
        EXPECT_LT(y, 5 + th);
        const TColor c = p.at(x, y);
        // Exact colours only: smoothed glyph edges would give mixtures of red and yellow and fail
        // here.
        EXPECT_TRUE(c == clRed || c == clYellow) << std::hex << c;
        red += c == clRed;
    }
    // The yellow background alone would pass the checks in the loop, so a minimum of red shows
    // that letters were drawn.
    EXPECT_GT(red, 20);
    EXPECT_EQ(p.at(10, 5), clYellow); // opaque background from the top-left corner
    // TextOut moves the pen to the right end of the text, by the same width that TextWidth
    // reports.
    EXPECT_EQ(p.canvas.PenPos().x, 10 + tw);

    Paper clear(120, 40);
    clear.canvas.Brush->Style = bsClear;
    clear.canvas.Font->Color = clBlue;
    clear.canvas.TextOut(10, 5, "Hello");
    for (const auto& [x, y] : clear.painted()) {
        EXPECT_EQ(clear.at(x, y), clBlue);
    }
    EXPECT_FALSE(clear.painted().empty());
}

TEST(CanvasText, WidthFollowsTheFontHeightAndStyle) {
    // This canvas has no image; measuring text must work all the same.
    TCanvas c;
    c.Font->Height = 11;
    const int w11 = c.TextWidth("Mivelta");
    c.Font->Height = 22;
    const int w22 = c.TextWidth("Mivelta");
    // Twice the height should give about twice the width. Half as much again is asked for, which
    // leaves room for glyph widths being rounded to whole pixels.
    EXPECT_GT(w22, w11 * 3 / 2);
    c.Font->Style = TFontStyles() << fsBold;
    EXPECT_GE(c.TextWidth("Mivelta"), w22);
    EXPECT_EQ(c.TextWidth(""), 0);
}

// ---- pictures on the canvas

TBitmap* checkerBitmap() {
    // The caller owns the bitmap. Its 12 pixels all have different colours, none of them white, so
    // a swapped, shifted or missing pixel shows in the comparison and in the count.
    auto* bmp = new TBitmap;
    bmp->Width = 4;
    bmp->Height = 3;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            bmp->Canvas->Pixels[x][y] = RGBColor(x * 60, y * 100, 50);
        }
    }
    return bmp;
}

TEST(CanvasPictures, DrawCopiesAndStretchDrawScalesWithoutSmoothing) {
    std::unique_ptr<TBitmap> bmp(checkerBitmap());
    Paper p;
    p.canvas.Draw(5, 6, bmp.get());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(p.at(5 + x, 6 + y), RGBColor(x * 60, y * 100, 50));
        }
    }
    EXPECT_EQ(p.painted().size(), 12u);

    Paper s;
    s.canvas.StretchDraw(Rect(10, 10, 18, 16), bmp.get());
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The 4 x 3 picture doubles to 8 x 6, so x / 2 and y / 2 name the source pixel.
            // Smoothing would mix neighbouring colours.
            EXPECT_EQ(s.at(10 + x, 10 + y), RGBColor((x / 2) * 60, (y / 2) * 100, 50));
        }
    }
    EXPECT_EQ(s.painted().size(), 48u);

    Paper far;
    far.canvas.Draw(INT_MAX, INT_MIN, bmp.get());
    far.canvas.StretchDraw(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), bmp.get());
    // Position 0 is halfway along the range of int: half of 4 columns gives column 2 and half of 3
    // rows, 1.5, gives row 1, hence 2 x 60 and 1 x 100.
    EXPECT_EQ(far.at(0, 0), RGBColor(120, 100, 50)); // the middle of the picture fills it
    far.canvas.Draw(-3, -2, bmp.get());
    // With the picture's corner at (-3,-2), its last pixel, column 3 and row 2, is the one that
    // lands on (0,0).
    EXPECT_EQ(far.at(0, 0), RGBColor(180, 200, 50));
}

TEST(CanvasPictures, BitmapCanvasDrawsIntoTheImageThatDrawShows) {
    TBitmap bmp;
    bmp.Width = 10;
    bmp.Height = 10;
    bmp.Canvas->Brush->Color = clWhite;
    bmp.Canvas->FillRect(Rect(0, 0, 10, 10));
    bmp.Canvas->Pen->Color = clRed;
    bmp.Canvas->MoveTo(0, 5);
    bmp.Canvas->LineTo(10, 5);
    Paper p;
    p.canvas.Draw(20, 10, &bmp);
    EXPECT_EQ(p.at(20, 15), clRed);
    EXPECT_EQ(p.at(29, 15), clRed);
    EXPECT_EQ(p.at(25, 14), clWhite);
    // A bitmap drawn onto itself, shifted down: copied from the picture as it was.
    bmp.Canvas->Draw(0, 2, &bmp);
    // The line moves from row 5 to row 7. Copying row by row in place from the top would overwrite
    // row 5 with white before row 7 was taken from it, and the line would be lost.
    EXPECT_EQ(TColor(bmp.Canvas->Pixels[3][7]), clRed);
    EXPECT_EQ(TColor(bmp.Canvas->Pixels[3][5]), clWhite);
}

// ---- colours and fonts

TEST(Colours, SystemColoursResolveThroughThePalette) {
    // Pairs of a colour and what it resolves to. Plain RGB colours pass through unchanged, and a
    // system index the palette doesn't hold, here 200, gives black.
    const std::pair<TColor, TColor> cases[] = {
        {clBtnFace, RGBColor(240, 240, 240)},
        {clHighlight, RGBColor(0, 120, 215)},
        {clActiveCaption, RGBColor(153, 180, 209)},
        {clInactiveCaption, RGBColor(191, 205, 219)},
        {clWindow, clWhite},
        {clWindowText, clBlack},
        {clHighlightText, clWhite},
        {clRed, clRed},
        {RGBColor(1, 2, 3), RGBColor(1, 2, 3)},
        {SystemColor(200), clBlack},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(ColorToRGB(in), out) << std::hex << in;
    }
    EXPECT_EQ(vcl::toQColor(clHighlight), QColor(0, 120, 215));
    EXPECT_EQ(vcl::toQColor(RGBColor(10, 20, 30)), QColor(10, 20, 30));
    EXPECT_EQ(vcl::fromQColor(QColor(10, 20, 30)), RGBColor(10, 20, 30));
    EXPECT_EQ(vcl::toQColor(clNone).alpha(), 0);
}

TEST(Fonts, WindowsNamesMapToTheCondensedFamily) {
    for (const char* name :
         {"MS Sans Serif", "Arial", "Courier New", "Tahoma", "Verdana", "Some Unknown Font"}) {
        EXPECT_EQ(TFont::FamilyFor(name), "DejaVu Sans Condensed") << name;
    }
    TFont f;
    f.Name = "Arial";
    f.Height = -13;
    f.Style = TFontStyles() << fsBold << fsUnderline;
    const QFont q = vcl::toQFont(f);
    // The sign of Height is dropped: -13 gives a font of 13 pixels.
    EXPECT_EQ(q.pixelSize(), 13);
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.underline());
    EXPECT_FALSE(q.italic());
    EXPECT_FALSE(q.strikeOut());
    // QFontInfo tells which font was really matched, while QFont would just repeat the requested
    // name. The check therefore needs the DejaVu fonts installed on the machine.
    EXPECT_EQ(QFontInfo(q).family().toStdString(), "DejaVu Sans Condensed");
    EXPECT_EQ(QFontInfo(q).style(), QFont::StyleNormal);
}

TEST(Fonts, ChangesAreReportedOnlyWhenTheValueChanges) {
    TFont f;
    int changes = 0;
    f.OnChange = [&changes](TObject*) { ++changes; };
    f.Height = 11; // the default
    f.Name = "MS Sans Serif";
    f.Color = clWindowText;
    EXPECT_EQ(changes, 0);
    f.Height = 14;
    f.Name = "Arial";
    f.Color = clRed;
    f.Style = TFontStyles() << fsItalic;
    EXPECT_EQ(changes, 4);
    f.Style = TFontStyles() << fsItalic;
    EXPECT_EQ(changes, 4);
    // 10 points are 10 x 96 / 72 = 13.33 pixels, stored as 13. Reading Size back gives 13 x 72 /
    // 96 = 9.75, rounded to 10 again.
    f.Size = 10; // 13 pixels at 96 per inch
    EXPECT_EQ(f.Height(), 13);
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(changes, 5);
    TFont g;
    g.Assign(f);
    EXPECT_EQ(g.Name(), "Arial");
    EXPECT_EQ(g.Height(), 13);
    f.Assign(g);
    // Both fonts hold the same values by now, so assigning back is no change and isn't reported.
    EXPECT_EQ(changes, 5);
    f.Pitch = fpFixed;
    EXPECT_EQ(changes, 6);
    g.Assign(f);
    EXPECT_EQ(g.Pitch(), fpFixed);
}

// Size counts points at the font's device resolution: the screen's 96 or a printer's.
TEST(Fonts, SizeFollowsThePixelsPerInchAndFixedPitchIsMonospaced) {
    struct Case {
        int ppi;
        int size;
        int height;
    };
    // Height is size x ppi / 72, rounded to the nearest: 8 at 96 is 10.67 and gives 11, 8 at 600
    // is 66.67 and gives 67, 8 at 300 is 33.33 and gives 33. The way back rounds too: 33 x 72 /
    // 300 = 7.92 gives 8.
    const Case cases[] = {{96, 8, 11}, {96, 10, 13}, {600, 8, 67}, {300, 8, 33}, {600, 72, 600}};
    for (const Case& c : cases) {
        TFont f;
        EXPECT_EQ(f.PixelsPerInch, 96) << "the screen's by default";
        // Set ahead of Size, so that the points are converted at the device's resolution and not
        // at the default 96.
        f.PixelsPerInch = c.ppi;
        f.Size = c.size;
        EXPECT_EQ(f.Height(), c.height) << c.ppi << " ppi, " << c.size << " pt";
        EXPECT_EQ(f.Size(), c.size) << c.ppi << " ppi";
    }
    TFont f;
    f.Name = "Courier New";
    // A monospaced name doesn't set the pitch; the family changes to the monospaced one through
    // Pitch alone, as the checks below show.
    EXPECT_EQ(f.Pitch(), fpDefault);
    f.Pitch = fpVariable;
    EXPECT_EQ(QFontInfo(vcl::toQFont(f)).family().toStdString(), "DejaVu Sans Condensed");
    f.Pitch = fpFixed;
    EXPECT_EQ(QFontInfo(vcl::toQFont(f)).family().toStdString(), "DejaVu Sans Mono");
}

} // namespace
