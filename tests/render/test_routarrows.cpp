// The rout-direction arrows: the arrowhead at the end of each routed line, arc, parabola and
// rotated parabola in the cutting direction, the rapid-move dashes with their arrowheads, the
// first-cut dash, the colours of pass 1 and the caller's colour of pass 0, the erase pass after a
// scroll, and the printer twin with its longer arrowheads and the print colour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/render/canvasfixture.h"
#include "vcl/printers.h"

namespace {

using rendertest::arcAbout;
using rendertest::CanvasTest;
using rendertest::lineFrom;
using rendertest::parabolaThrough;
using rendertest::pointAt;

using Pixels = std::vector<std::pair<int, int>>;

class RoutArrowTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        f().firstroutlocation = 1; // machine home: no first-cut dash unless a test asks
        f().arrowlength = 8;
    }
    int32_t addRouted(const ObjectRecord& r) {
        const int32_t i = add(r);
        route(i, f().tracecnt);
        return i;
    }
    void expectColour(const Pixels& pixels, TColor colour, const std::string& what) {
        for (const auto& [x, y] : pixels) {
            EXPECT_EQ(at(x, y), colour) << what << ": (" << x << ", " << y << ")";
        }
    }
    int countColour(TColor colour, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                n += at(x, y) == colour ? 1 : 0;
            }
        }
        return n;
    }
};

// y = 200 - (x - 200)² / 100 with its coefficients, as a parabola record keeps them.
ObjectRecord arch() {
    ObjectRecord r = parabolaThrough(100, 100, 200, 200, 300, 100);
    r.coefa = -0.01;
    r.coefb = 4.0;
    r.coefc = -200.0;
    return r;
}

// y' = x'² / 200 in its own frame, turned 90 degrees and moved to (300, 200): its end (100, 50)
// lies at (250, 300), where the tangent's own angle of 45 degrees becomes 135.
ObjectRecord turnedArch() {
    ObjectRecord r = parabolaThrough(-100, 50, 0, 0, 100, 50);
    r.objtype = ObjRotatedSpline;
    r.coefa = 0.005;
    r.radius = 90 * 3600;
    r.angle1 = 300;
    r.angle2 = 200;
    return r;
}

TEST_F(RoutArrowTest, ArrowheadPointsTheCuttingDirectionAtTheEnd) {
    struct Case {
        const char* what;
        ObjectRecord object;
        Pixels head; // tip, then the two barb ends (22.5 degrees off the line back, 8 pixels)
        Pixels blank;
    };
    const Case cases[] = {
        {"line along growing x",
         lineFrom(100, 100, 300, 100),
         {{300, 100}, {293, 97}, {293, 103}},
         {{307, 97}, {307, 103}}},
        {"line straight down",
         lineFrom(100, 100, 100, 300),
         {{100, 300}, {103, 293}, {97, 293}},
         {{103, 307}}},
        {"line toward smaller x",
         lineFrom(300, 100, 100, 100),
         {{100, 100}, {107, 103}, {107, 97}},
         {{93, 97}}},
        {"diagonal line", lineFrom(100, 100, 200, 200), {{200, 200}, {197, 193}, {193, 197}}, {}},
        {"arc turning clockwise: end + 90",
         arcAbout(200, 200, 100, 0, 90),
         {{200, 300}, {207, 303}, {207, 297}},
         {{193, 303}}},
        {"arc with the start angle above the end: end - 90",
         arcAbout(200, 200, 100, 90, 0),
         {{300, 200}, {297, 207}, {303, 207}},
         {{297, 193}}},
        {"parabola: tangent at the end", arch(), {{300, 100}, {294, 105}, {299, 108}}, {}},
        {"rotated parabola: turned tangent at the turned end",
         turnedArch(),
         {{250, 300}, {257, 297}, {253, 293}},
         {{243, 297}}},
    };
    for (const Case& c : cases) {
        clearCanvas();
        f().objnum = 0;
        f().tracecnt = 0;
        addRouted(c.object);
        drawobject.DrawRoutingArrow(1);
        expectColour(c.head, clGreen, c.what);
        for (const auto& [x, y] : c.blank) {
            EXPECT_FALSE(painted(x, y)) << c.what << ": (" << x << ", " << y << ")";
        }
        EXPECT_LE(paintedCount(), 20) << c.what << ": the head only";
    }
}

// The tangent's slope at an end at x = 0 is the linear coefficient alone, however large the
// square coefficient (one that overflows when doubled included): the head is the one a tame
// parabola with the same linear coefficient gets, not barbs thrown to the canvas corner.
TEST_F(RoutArrowTest, ParabolaEndingAtXZeroPointsAlongItsTangentWhateverItsSquareCoefficient) {
    struct Case {
        const char* what;
        int32_t objtype;
        double originx, originy; // the end lies well inside the canvas
    };
    const Case cases[] = {
        {"parabola", ObjSpline, -300.0, -200.0},
        {"rotated parabola", ObjRotatedSpline, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        auto head = [&](double coefa) {
            clearCanvas();
            f().objnum = 0;
            f().tracecnt = 0;
            ObjectRecord r = parabolaThrough(-100, 50, -50, 80, 0, 100);
            r.objtype = c.objtype;
            r.coefa = coefa;
            r.coefb = 0.5;
            if (c.objtype == ObjRotatedSpline) {
                r.radius = 90 * 3600;
                r.angle1 = 300;
                r.angle2 = 200;
            }
            addRouted(r);
            setView(1.0, c.originx, c.originy, 0, 0);
            drawobject.DrawRoutingArrow(1);
            return snapshot();
        };
        const std::vector<TColor> tame = head(0.01);
        EXPECT_GT(paintedCount(), 5) << c.what;
        EXPECT_LE(paintedCount(), 20) << c.what << ": the head only";
        EXPECT_TRUE(head(9e307) == tame) << c.what;
        EXPECT_LE(paintedCount(), 20) << c.what << ": the head only";
    }
}

TEST_F(RoutArrowTest, RapidMovesGetABlackDashAndArrowheadUnlessTheObjectsMeet) {
    addRouted(lineFrom(100, 100, 200, 100));
    addRouted(lineFrom(300, 200, 400, 200));
    drawobject.DrawRoutingArrow(1);
    expectColour({{193, 97}, {193, 103}}, clGreen, "first object's head");
    expectColour({{300, 200}, {297, 193}, {293, 197}}, clBlack, "rapid move's head");
    expectColour({{393, 197}, {393, 203}}, clBlack, "second object's head");
    EXPECT_GT(countColour(clBlack, 201, 101, 290, 190), 20) << "the dash-dot-dot line";

    // A second object starting where the first ends: no dash, no extra arrowhead.
    clearCanvas();
    f().objnum = 0;
    f().tracecnt = 0;
    addRouted(lineFrom(100, 100, 200, 100));
    addRouted(lineFrom(200, 100, 300, 100));
    drawobject.DrawRoutingArrow(1);
    EXPECT_EQ(countColour(clBlack, 150, 80, 210, 120), 0);
    expectColour({{293, 97}, {293, 103}}, clBlack, "second object's head");
}

TEST_F(RoutArrowTest, RoutedPointHasNoHeadButTakesPartInTheRapidMoves) {
    addRouted(lineFrom(100, 100, 200, 100));
    addRouted(pointAt(250, 300));
    addRouted(lineFrom(400, 300, 500, 300));
    drawobject.DrawRoutingArrow(1);
    EXPECT_EQ(at(250, 300), clBlack) << "the rapid move arrives at the point";
    expectColour({{393, 297}, {393, 303}}, clBlack, "rapid move from the point");
    EXPECT_GT(countColour(clBlack, 260, 299, 380, 301), 20) << "dash from the point onward";
}

TEST_F(RoutArrowTest, FirstCutDashStartsAtTheWorkAreaOriginWithoutAHead) {
    f().firstroutlocation = 3;
    addRouted(lineFrom(100, 100, 300, 100));
    drawobject.DrawRoutingArrow(1);
    EXPECT_EQ(at(100, 100), clGreen) << "the dash's last pixel";
    EXPECT_GT(countColour(clGreen, 0, 0, 99, 99), 20);
    EXPECT_FALSE(painted(97, 93));
    EXPECT_FALSE(painted(93, 97));
    EXPECT_EQ(canvas()->Pen->Style, psSolid);
}

TEST_F(RoutArrowTest, PassZeroKeepsTheCallersColour) {
    f().firstroutlocation = 3;
    addRouted(lineFrom(100, 100, 200, 100));
    addRouted(lineFrom(300, 200, 400, 200));
    canvas()->Pen->Color = clBlue;
    drawobject.DrawRoutingArrow(0);
    expectColour({{100, 100}, {193, 97}, {297, 193}, {393, 203}}, clBlue, "pass 0");
    EXPECT_EQ(countColour(clGreen, 0, 0, 793, 599) + countColour(clBlack, 0, 0, 793, 599), 0);
    EXPECT_EQ(canvas()->Pen->Color, clBlue);
}

TEST_F(RoutArrowTest, AScrollErasesTheOldArrowsAndDashes) {
    f().firstroutlocation = 3;
    addRouted(lineFrom(100, 100, 200, 100));
    addRouted(arcAbout(400, 250, 60, 0, 120));
    addRouted(turnedArch());

    auto phases = [] {
        eraseatoldview = 1;
        drawatnewview = 0;
        drawobject.DrawRoutingArrow(1);
        eraseatoldview = 0;
        drawatnewview = 1;
        drawobject.DrawRoutingArrow(1);
        eraseatoldview = drawatnewview = 1;
    };
    setView(1.0, 0.0, 0.0, -20, 35);
    phases();
    const std::vector<TColor> expected = snapshot();

    clearCanvas();
    setView(1.0, 0.0, 0.0, 0, 0);
    phases();
    const int drawn = paintedCount();
    eraseatoldview = 1;
    drawatnewview = 0;
    drawobject.DrawRoutingArrow(1);
    EXPECT_EQ(paintedCount(), drawn) << "no scroll: the erase pass paints nothing";

    f().scrollx = -20;
    f().scrolly = 35;
    phases();
    EXPECT_TRUE(snapshot() == expected);
}

// A rapid move to a rout object far away, zoomed in on its near end: the part of the dash in view
// runs toward the far end, though that end lies billions of pixels off the canvas.
TEST_F(RoutArrowTest, DashToAFarPointKeepsItsDirection) {
    struct Case {
        int32_t dx, dy; // from (100, 100) to (100 + dx, 100 + dy), machine units
        double zoom;
    };
    const Case cases[] = {{4000000, 2000000, 1000.0},
                          {-4000000, 2000000, 1000.0},
                          {2000000, 4000000, 1000.0},
                          {400, 200, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy) + " at zoom " +
                     std::to_string(c.zoom));
        clearCanvas();
        // The dash's near end at the canvas pixel (400, 100).
        setView(c.zoom, 100.0 - 400.0 / c.zoom, 100.0 - 100.0 / c.zoom, 0, 0);
        canvas()->Pen->Color = clBlack;
        drawobject.Dash(100, 100, 100 + c.dx, 100 + c.dy);
        // Every painted pixel lies on the line from (400, 100) along (dx, dy), and the dash
        // reaches the canvas's edge.
        int off = 0;
        int onit = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 794; ++x) {
                if (!painted(x, y)) {
                    continue;
                }
                const double across = std::fabs(double(x - 400) * c.dy - double(y - 100) * c.dx) /
                                      std::hypot(double(c.dx), double(c.dy));
                (across <= 1.0 ? onit : off) += 1;
            }
        }
        EXPECT_EQ(off, 0);
        EXPECT_GT(onit, 150);
    }
}

class PrinterArrowTest : public RoutArrowTest {
protected:
    void SetUp() override {
        RoutArrowTest::SetUp();
        Printer()->BeginDoc();
    }
    void TearDown() override {
        Printer()->Abort();
        RoutArrowTest::TearDown();
    }
    static TColor printedAt(int x, int y) { return Printer()->Canvas->Pixels[x][y]; }
};

TEST_F(PrinterArrowTest, ArrowheadsAreFiveTimesLongerInFixedOrPrintColours) {
    addRouted(lineFrom(100, 100, 300, 100));
    addRouted(lineFrom(400, 200, 500, 200));
    drawobject.DrawRoutingArrow();
    EXPECT_EQ(printedAt(263, 85), clGreen) << "40-pixel barbs";
    EXPECT_EQ(printedAt(263, 115), clGreen);
    EXPECT_EQ(printedAt(400, 200), clBlack) << "rapid move";
    EXPECT_EQ(printedAt(463, 185), clBlack);
    EXPECT_EQ(at(263, 85), rendertest::shown(clBtnFace)) << "nothing on the screen";

    Printer()->Abort();
    Printer()->BeginDoc();
    f().printcolor = 2;
    drawobject.DrawRoutingArrow();
    EXPECT_EQ(printedAt(263, 85), clRed);
    EXPECT_EQ(printedAt(400, 200), clRed);
    EXPECT_EQ(printedAt(463, 185), clRed);
}

} // namespace
