// File > Print: the refusal before a page setup, a cancelled dialog, the scale of a job at real
// size and fitted to the page (letter with 0.25 in side margins, A4 landscape, inches), the page
// against the screen for every kind of object, a zoomed and scrolled view, the scale and view and
// the canvas as before after every job, a PDF that cannot be written, and the PDF itself read
// back by poppler, on these papers and on others, upright and turned.
#include <gtest/gtest.h>

#include <QImage>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/pens.h"
#include "render/printing.h"
#include "settings/C_select.h"
#include "settings/Configuration.h"
#include "settings/Manualpagesetup.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/render/canvasfixture.h"
#include "tests/support/pdfcheck.h"
#include "vcl/printers.h"

namespace {

using pdfcheck::a4Landscape;
using pdfcheck::letterWithSideMargins;

constexpr double UnitsPerCm = 5669.29133858;
constexpr double PrinterPxPerCm = 236.22047244094486; // 600 ppi
constexpr double ScreenPxPerCm = 20.0;

int32_t mu(double cm) {
    return RoundHalfAway(cm * UnitsPerCm);
}

// The main window's scale and view fields, compared whole.
struct ScaleAndView {
    double zoom, zoomprev, originx, originy, originxprev, originyprev;
    int32_t scrollx, scrolly, scrollxprev, scrollyprev;
    double pixelspercm, cmperpixel, pixtomach, machtopix;

    static ScaleAndView Of(const TForm_Mivelta& f) {
        return {f.zoom,        f.zoomprev,   f.originx,          f.originy,         f.originxprev,
                f.originyprev, f.scrollx,    f.scrolly,          f.scrollxprev,     f.scrollyprev,
                f.pixelspercm, f.cmperpixel, unitconv.pixtomach, unitconv.machtopix};
    }
    bool operator==(const ScaleAndView& o) const {
        return zoom == o.zoom && zoomprev == o.zoomprev && originx == o.originx &&
               originy == o.originy && originxprev == o.originxprev &&
               originyprev == o.originyprev && scrollx == o.scrollx && scrolly == o.scrolly &&
               scrollxprev == o.scrollxprev && scrollyprev == o.scrollyprev &&
               pixelspercm == o.pixelspercm && cmperpixel == o.cmperpixel &&
               pixtomach == o.pixtomach && machtopix == o.machtopix;
    }
};

// What a job saw while its page was drawn (read when the page is finished).
struct JobScale {
    double pixelspercm = 0.0;
    double fitfactor = 0.0;
    int32_t ppiratio = 0;
    int width = 0;
    int height = 0;
};

class Print : public allwindowstest::AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        lathemode = false;
        f().Caption = "Mivelta : /work/parts/bracket.cad";
        Printer()->SetSettings(letterWithSideMargins());
        Printer()->SetSink([this](TPrinter& p) {
            job.pixelspercm = f().pixelspercm;
            job.fitfactor = printfitfactor;
            job.ppiratio = printppiratio;
            job.width = p.PageWidth;
            job.height = p.PageHeight;
        });
    }
    void TearDown() override {
        Printer()->SetSink(nullptr);
        AllWindowsTest::TearDown();
    }

    // Print Setup with `page` and Done, as a person does it; then the chosen style.
    void setUpPage(const vcl::PrinterSettings& page, int style) {
        seam().QueuePrint(page);
        f().PrintSetup1->Click();
        ASSERT_TRUE(Form_ManualPageSetup->Visible());
        Form_ManualPageSetup->Style->ItemIndex = style;
        Form_ManualPageSetup->Button1->Click();
        ASSERT_TRUE(pagesizeset);
        ASSERT_TRUE(f().Enabled());
    }

    // File > Print with the print dialog answered by `target` (the page as set up).
    void print(vcl::PrinterSettings::Target target = vcl::PrinterSettings::Target::None,
               const std::string& file = "") {
        vcl::PrinterSettings chosen = Printer()->Settings();
        chosen.target = target;
        chosen.fileName = file;
        seam().QueuePrint(chosen);
        f().Print1->Click();
    }

    static const QImage& page() { return *Printer()->PageImage(0); }
    static bool inked(const QImage& img, int x, int y) {
        return x >= 0 && y >= 0 && x < img.width() && y < img.height() &&
               (img.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
    }
    // Ink within `r` pixels of (x, y).
    static bool inkNear(const QImage& img, double x, double y, int r) {
        const int cx = int(std::lround(x));
        const int cy = int(std::lround(y));
        for (int yy = cy - r; yy <= cy + r; ++yy) {
            for (int xx = cx - r; xx <= cx + r; ++xx) {
                if (inked(img, xx, yy)) {
                    return true;
                }
            }
        }
        return false;
    }
    int32_t add(const ObjectRecord& r) {
        ObjectArray[f().objnum] = r;
        return f().objnum++;
    }
    void route(int32_t i) {
        const int32_t k = f().tracecnt++;
        RoutObjectArray[k] = ObjectArray[i];
        RoutedFlagArray[i] = true;
        RoutIndexArray[i] = k;
    }
    // A line of `length` cm along x from (x, y) cm.
    int32_t addLine(double x, double y, double length) {
        return add(rendertest::lineFrom(mu(x), mu(y), mu(x + length), mu(y)));
    }
    // The main canvas, pixel for pixel.
    static std::vector<TColor> canvasPixels() {
        std::vector<TColor> all;
        TCanvas* c = f().Canvas;
        for (int y = 0; y < c->ImageHeight(); ++y) {
            for (int x = 0; x < c->ImageWidth(); ++x) {
                all.push_back(c->Pixels[x][y]);
            }
        }
        return all;
    }

    JobScale job;
};

// ---- refusals

TEST_F(Print, BeforeAPageSetupOrWithTheDialogCancelledNothingIsPrinted) {
    struct Case {
        const char* what;
        bool setup;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"no page setup yet", false, {"Setup printer in File->Printer Setup first"}},
        {"print dialog cancelled", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setup) {
            ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), 0));
            seam().QueuePrintCancel();
        }
        seam().boxes.clear();
        seam().printDialogs = 0;
        refocusmain = false;
        // A mark in the work area that the repaint after the command fills over.
        f().Canvas->Pixels[100][100] = clBlack;
        const int pagesBefore = Printer()->PageCount();
        f().Print1->Click();
        std::vector<std::string> shown;
        for (const auto& b : seam().boxes) {
            shown.push_back(b.text);
            EXPECT_EQ(b.caption, "") << "a plain ShowMessage";
        }
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(seam().printDialogs, c.setup ? 1 : 0);
        EXPECT_EQ(Printer()->PageCount(), pagesBefore) << "no job";
        EXPECT_FALSE(Printer()->Printing());
        EXPECT_TRUE(refocusmain);
        EXPECT_NE(TColor(f().Canvas->Pixels[100][100]), clBlack) << "the repaint ran";
    }
}

// ---- scale

TEST_F(Print, TheJobsScaleAtRealSizeAndFittedToThePage) {
    struct Case {
        const char* what;
        vcl::PrinterSettings page;
        bool metric;
        double workwidth, workheight; // in the unit shown
        int style;
        int width, height;
        double pixelspercm, fitfactor;
    };
    const Case cases[] = {
        {"letter, real", letterWithSideMargins(), true, 58.7, 38.4, 0, 4800, 6600,
         236.22047244094486, 1.0},
        {"letter, fit", letterWithSideMargins(), true, 58.7, 38.4, 1, 4800, 6600, 81.7717206132879,
         2.888779527559055},
        // 7016 x 4958 px: 29.701 x 20.989 cm; 58.7 / 29.701 beats 38.4 / 20.989.
        {"A4 landscape, fit", a4Landscape(), true, 58.7, 38.4, 1, 7016, 4958, 119.52299829642247,
         1.9763599960495248},
        // 8 x 11 in: 23 / 8 = 2.875 beats 15 / 11.
        {"letter, inches, fit", letterWithSideMargins(), false, 23.0, 15.0, 1, 4800, 6600,
         82.16364258815474, 2.875},
        // A small work area is enlarged: 10 / 20.32 cm.
        {"letter, small work area, fit", letterWithSideMargins(), true, 10.0, 5.0, 1, 4800, 6600,
         480.0, 0.4921259842519685},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        f().workwidth = c.workwidth;
        f().workheight = c.workheight;
        ASSERT_NO_FATAL_FAILURE(setUpPage(c.page, c.style));
        const ScaleAndView before = ScaleAndView::Of(f());
        print();
        EXPECT_EQ(job.width, c.width);
        EXPECT_EQ(job.height, c.height);
        EXPECT_NEAR(job.pixelspercm, c.pixelspercm, 1e-7);
        EXPECT_NEAR(job.fitfactor, c.fitfactor, 1e-12);
        EXPECT_EQ(job.ppiratio, 6);
        EXPECT_TRUE(ScaleAndView::Of(f()) == before) << "scale and view put back";
    }
}

TEST_F(Print, TheCaptionLineSitsAtTheFootOfThePage) {
    const CaptionPosition letter = CaptionLinePosition(6600, 600, 8);
    EXPECT_EQ(letter.x, 118);
    EXPECT_EQ(letter.y, 6158);
    // A4 landscape, 4958 px high: (209.88 - 7.5) mm x 23.622 px/mm, less 264.
    const CaptionPosition a4 = CaptionLinePosition(4958, 600, 8);
    EXPECT_EQ(a4.x, 118);
    EXPECT_EQ(a4.y, 4516);

    ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), 0));
    struct Case {
        int32_t printcolor;
        bool printfilename;
        QRgb ink; // 0: none
    };
    const Case cases[] = {{1, true, qRgb(0, 0, 0)},
                          {2, true, qRgb(255, 0, 0)},
                          {4, true, qRgb(0, 0, 255)},
                          // After a coloured job, the printer's own colour again.
                          {0, true, qRgb(0, 0, 0)},
                          {1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printcolor);
        f().printcolor = c.printcolor;
        f().printfilename = c.printfilename;
        print();
        // The line is as high as the font's text box.
        const int bandEnd = 6158 + Printer()->Canvas->TextHeight("Mg");
        int inBand = 0;
        int elsewhere = 0;
        bool colourSeen = false;
        for (int y = 0; y < page().height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(page().constScanLine(y));
            for (int x = 0; x < page().width(); ++x) {
                if ((row[x] & 0xFFFFFFu) == 0xFFFFFFu) {
                    continue;
                }
                const bool band = y >= 6158 && y < bandEnd && x >= 118;
                (band ? inBand : elsewhere) += 1;
                colourSeen = colourSeen || (row[x] & 0xFFFFFFu) == (c.ink & 0xFFFFFFu);
            }
        }
        EXPECT_EQ(elsewhere, 0);
        if (c.printfilename) {
            EXPECT_GT(inBand, 500) << "the caption's ink";
            EXPECT_TRUE(colourSeen);
            EXPECT_FALSE(inked(page(), 117, 6190)) << "starts at x = 118";
        } else {
            EXPECT_EQ(inBand, 0);
        }
    }
}

// A job starts from the printer's defaults: a pen colour left by the job before (its rout
// arrows in the print colour) must not colour a point whose tap names no colour.
TEST_F(Print, AJobPrintedAgainAfterAnotherGivesTheSamePage) {
    f().printfilename = false;
    f().showroutarrows = true;
    ObjectRecord point = EmptyObjectRecord;
    point.objtype = ObjPoint;
    point.x1 = point.x2 = mu(3);
    point.y1 = point.y2 = mu(3);
    point.tapnumber = 40; // as a project file may hold it
    add(point);
    route(addLine(2, 5, 5));
    route(addLine(2, 8, 5));
    ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), 0));
    print();
    const QImage first = page().copy();
    f().printcolor = 3;
    print();
    f().printcolor = 0;
    print();
    EXPECT_TRUE(page() == first);
}

// ---- the page against the screen

TEST_F(Print, EveryKindOfObjectPrintsWhereTheScreenShowsItScaledToPaper) {
    f().printfilename = false;
    f().showroutelements = true;
    designattr.thickness = 1.0;
    // Every kind, unrouted, routed at two depths, keep-out, a tapped point.
    const int32_t plain = addLine(2, 3, 10);
    const int32_t routed = add(rendertest::lineFrom(mu(2), mu(6), mu(12), mu(8)));
    ObjectArray[routed].depth = 0.8;
    route(routed);
    const int32_t keepout = addLine(2, 10, 10);
    ObjectArray[keepout].depth = -1000000.0;
    // All within the letter page at real size (20.32 x 27.94 cm) and the screen (38 x 27 cm).
    drawobject.ArcUsing3Points(mu(17), mu(4), mu(14), mu(7), mu(11), mu(4), true); // half
    drawobject.SpineUsing3Points(mu(13), mu(12), mu(15.5), mu(15), mu(18), mu(12), true, false);
    drawobject.SpineUsing3Points(mu(14), mu(17), mu(17), mu(19), mu(14), mu(21), true, true);
    ObjectRecord circle = EmptyObjectRecord;
    circle.objtype = ObjCircle;
    circle.x3 = mu(6);
    circle.y3 = mu(20);
    circle.radius = mu(3);
    circle.angle1 = 0;
    circle.angle2 = 360 * 3600;
    circle.x1 = circle.x2 = mu(9);
    circle.y1 = circle.y2 = mu(20);
    const int32_t full = add(circle);
    ObjectArray[full].depth = 0.3;
    route(full);
    ObjectRecord tapped = EmptyObjectRecord;
    tapped.objtype = ObjPoint;
    tapped.x1 = tapped.x2 = mu(10);
    tapped.y1 = tapped.y2 = mu(25);
    tapped.tapnumber = 3;
    add(tapped);
    ASSERT_EQ(f().objnum, 8) << plain;

    FullRepaintOfWorkArea(f());
    ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), 0));
    print();
    QImage screen(f().Canvas->ImageWidth(), f().Canvas->ImageHeight(), QImage::Format_RGB32);
    const TColor background = f().Canvas->Pixels[5][400];
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const TColor c = f().Canvas->Pixels[x][y];
            screen.setPixel(x, y, c == background ? 0xFFFFFFFFu : 0xFF000000u);
        }
    }

    // The ends and extreme points of each object, in machine units.
    for (int32_t i = 0; i < f().objnum; ++i) {
        const ObjectRecord& o = ObjectArray[i];
        std::vector<std::pair<double, double>> spots = {{o.x1, o.y1}, {o.x2, o.y2}};
        if (o.objtype == ObjCircle) {
            spots.push_back({o.x3 + o.radius, o.y3});
            if (o.angle2 - o.angle1 >= 360 * 3600) {
                spots.push_back({o.x3 - o.radius, o.y3});
                spots.push_back({o.x3, o.y3 - o.radius});
                spots.push_back({o.x3, o.y3 + o.radius});
            }
        } else if (o.objtype == ObjSpline) {
            spots.push_back({o.x3, o.y3}); // the vertex, the curve's middle point
        } else if (o.objtype == ObjRotatedSpline) {
            // The record's points are in the parabola's own frame: turned back into the drawing.
            const double t = o.radius / 3600.0 * Pi / 180.0;
            spots.push_back({o.x3, o.y3});
            for (auto& [x, y] : spots) {
                const double u = x;
                const double v = y;
                x = o.angle1 + u * std::cos(t) - v * std::sin(t);
                y = o.angle2 + u * std::sin(t) + v * std::cos(t);
            }
        }
        const bool wide = RoutedFlagArray[i] != 0;
        const int screenPen = wide ? 7 : 1;
        const int printerPen = wide ? 75 : 6;
        for (const auto& [x, y] : spots) {
            SCOPED_TRACE("object " + std::to_string(i) + " at " + std::to_string(x / UnitsPerCm) +
                         ", " + std::to_string(y / UnitsPerCm) + " cm");
            const double sx = x / UnitsPerCm * ScreenPxPerCm;
            const double sy = y / UnitsPerCm * ScreenPxPerCm;
            EXPECT_TRUE(inkNear(screen, sx, sy, screenPen + 1)) << "on the screen";
            const double ratio = PrinterPxPerCm / ScreenPxPerCm;
            EXPECT_TRUE(inkNear(page(), sx * ratio, sy * ratio, printerPen + 1)) << "on paper";
        }
    }
}

// Routed drill points print as discs as wide as the tap table makes them on the screen, in
// centimetres of paper: the tool, the tool times a tap factor, or a dot where the screen shows
// one pixel (a tapped hole too small for its drill), never a disc wider than the drill.
TEST_F(Print, RoutedDrillPointsPrintAsWideAsTheScreenDrawsThem) {
    f().printfilename = false;
    f().showroutelements = true;
    f().printcolor = 1;
    designattr.thickness = 1.0;
    struct Case {
        const char* what;
        double diameter;
        int32_t tap;
        int pixels; // the disc's width on paper at 600 ppi
    };
    const Case cases[] = {
        {"4.76 mm drill, no tap: the drill", 0.47625, 0, 113},
        {"4.76 mm drill, tap 5: times 1.136 x 1.25", 0.47625, 5, 159},
        {"4.76 mm drill, tap 3: the screen's one pixel", 0.47625, 3, 11},
        {"4.76 mm drill, tap 12: the screen's one pixel", 0.47625, 12, 11},
        {"3.175 mm drill, tap 3: times 1.25 x 1.25", 0.3175, 3, 117},
    };
    double x = 2.0;
    std::vector<double> at;
    for (const Case& c : cases) {
        ObjectRecord p = rendertest::pointAt(mu(x), mu(3));
        p.diameter = c.diameter;
        p.depth = 0.5;
        p.tapnumber = c.tap;
        route(add(p));
        at.push_back(x);
        x += 2.0;
    }
    ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), 0));
    print();
    const int y = int(std::lround(3 * PrinterPxPerCm));
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        const int cx = int(std::lround(at[k] * PrinterPxPerCm));
        ASSERT_TRUE(inked(page(), cx, y));
        int left = cx;
        int right = cx;
        while (inked(page(), left - 1, y)) {
            --left;
        }
        while (inked(page(), right + 1, y)) {
            ++right;
        }
        // The disc spans its pen width rounded up to even (half the width each side).
        EXPECT_NEAR(right - left + 1, cases[k].pixels, 1);
    }
}

// Random drawings of lines, arcs either side of 0 degrees, parabolas and parabolas turned by any
// angle, half of them routed, partly off the page: every object's own curve, computed here from
// its record, is inked along its length on paper, and no ink lies off the objects. The
// parabolas stay clear of near-vertical ends, where the walk's whole-pixel ends may pass them.
TEST_F(Print, RandomDrawingsPrintOnTheirOwnCurves) {
    f().printfilename = false;
    f().printcolor = 1;
    f().showroutarrows = false;
    f().showroutelements = true;
    designattr.thickness = 1.0;
    ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), 0));
    std::mt19937 random(2026);
    auto in = [&random](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    // The parabola through three points of a record's frame, at x.
    auto through = [](const ObjectRecord& r, double x) {
        const double x1 = r.x1, y1 = r.y1, xm = r.x3, ym = r.y3, x2 = r.x2, y2 = r.y2;
        return y1 * (x - xm) * (x - x2) / ((x1 - xm) * (x1 - x2)) +
               ym * (x - x1) * (x - x2) / ((xm - x1) * (xm - x2)) +
               y2 * (x - x1) * (x - xm) / ((x2 - x1) * (x2 - xm));
    };
    auto onPaper = [](double x, double y) {
        return QPointF(x / UnitsPerCm * PrinterPxPerCm, y / UnitsPerCm * PrinterPxPerCm);
    };
    constexpr int Samples = 1000;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        f().objnum = 0;
        f().tracecnt = 0;
        std::fill(RoutedFlagArray, RoutedFlagArray + 8, 0);
        std::vector<std::vector<QPointF>> curves;
        for (int k = 0; k < 6; ++k) {
            ObjectRecord r = EmptyObjectRecord;
            std::vector<QPointF> curve;
            const int kind = int(random() % 4);
            if (kind == 0) {
                r = rendertest::lineFrom(mu(in(-5, 25)), mu(in(-5, 32)), mu(in(-5, 25)),
                                         mu(in(-5, 32)));
                for (int t = 0; t <= Samples; ++t) {
                    curve.push_back(onPaper(r.x1 + (r.x2 - r.x1) * t / double(Samples),
                                            r.y1 + (r.y2 - r.y1) * t / double(Samples)));
                }
            } else if (kind == 1) {
                const int from = int(in(-360, 300));
                const int to = from + int(in(3, 360));
                r = rendertest::arcAbout(mu(in(0, 20)), mu(in(0, 27)), mu(in(0.3, 8)), from, to);
                for (int t = 0; t <= Samples; ++t) {
                    const double a = (from + (to - from) * t / double(Samples)) * Pi / 180;
                    curve.push_back(
                        onPaper(r.x3 + r.radius * std::cos(a), r.y3 + r.radius * std::sin(a)));
                }
            } else {
                const double x1 = in(-3, 18);
                const double x2 = x1 + in(3, 10);
                const double xm = in(x1 + (x2 - x1) / 3, x2 - (x2 - x1) / 3);
                const double y = in(0, 24);
                r = rendertest::parabolaThrough(mu(x1), mu(y + in(0, 6)), mu(xm), mu(y + in(0, 6)),
                                                mu(x2), mu(y + in(0, 6)));
                double c = 1.0, sn = 0.0, tx = 0.0, ty = 0.0;
                if (kind == 3) {
                    // The same curve in its own frame, turned and moved into the page.
                    r.objtype = ObjRotatedSpline;
                    const double turn = in(-180, 180);
                    r.radius = RoundHalfAway(turn * 3600);
                    r.angle1 = mu(in(3, 17));
                    r.angle2 = mu(in(3, 24));
                    r.x1 -= mu(x1 + 1);
                    r.x3 -= mu(x1 + 1);
                    r.x2 -= mu(x1 + 1);
                    c = std::cos(r.radius / 3600.0 * Pi / 180);
                    sn = std::sin(r.radius / 3600.0 * Pi / 180);
                    tx = r.angle1;
                    ty = r.angle2;
                }
                for (int t = 0; t <= Samples; ++t) {
                    const double u = r.x1 + (r.x2 - r.x1) * t / double(Samples);
                    const double v = through(r, u);
                    curve.push_back(onPaper(tx + c * u - sn * v, ty + sn * u + c * v));
                }
            }
            r.diameter = 0.3175; // 75 printer pixels when routed
            r.depth = 0.5;
            const int32_t i = add(r);
            if (random() % 2 == 0) {
                route(i);
            }
            curves.push_back(curve);
        }
        print();
        const QImage& sheet = page();

        // Ink within half the routed pen and a few pixels of a curve.
        constexpr int Reach = 45;
        QImage near(sheet.size(), QImage::Format_Grayscale8);
        near.fill(0);
        for (const auto& curve : curves) {
            for (const QPointF& q : curve) {
                const QRect box =
                    QRect(int(q.x()) - Reach, int(q.y()) - Reach, 2 * Reach + 1, 2 * Reach + 1)
                        .intersected(near.rect());
                for (int y = box.top(); y <= box.bottom(); ++y) {
                    std::fill_n(near.scanLine(y) + box.left(), box.width(), 1);
                }
            }
        }
        int stray = 0;
        for (int y = 0; y < sheet.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
            const uchar* mask = near.constScanLine(y);
            for (int x = 0; x < sheet.width(); ++x) {
                stray += (row[x] & 0xFFFFFFu) != 0xFFFFFFu && mask[x] == 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(stray, 0) << "ink off the objects";
        for (size_t k = 0; k < curves.size(); ++k) {
            for (int t = Samples / 40; t <= Samples - Samples / 40; t += 10) {
                const QPointF q = curves[k][size_t(t)];
                if (sheet.rect().adjusted(8, 8, -8, -8).contains(q.toPoint())) {
                    ASSERT_TRUE(inkNear(sheet, q.x(), q.y(), 6))
                        << "object " << k << " of type " << ObjectArray[k].objtype << " at "
                        << q.x() << ", " << q.y();
                }
            }
        }
    }
}

// A parabola drawn wholly beyond the page's edge (left of the work area, or a sideways one above
// it) leaves the page blank, plain or routed: the walk clamped to the page must not stroke the
// curve's extension along the edge. One crossing the edge still prints the part on the page.
TEST_F(Print, AParabolaWhollyOffThePagePrintsNothing) {
    f().printfilename = false;
    f().printcolor = 1;
    f().showroutarrows = false;
    f().showroutelements = true;
    designattr.thickness = 1.0;
    struct Case {
        const char* what;
        double x1, y1, xm, ym, x2, y2; // cm: first, middle, last point
        bool sideways;                 // x as a quadratic of y
        double inkx, inky;             // cm: a place of the curve on the page; none when < 0
    };
    const Case cases[] = {
        {"left of the page", -10, 5, -7, 6, -4, 5, false, -1, -1},
        {"sideways, above the page", 5, -10, 6, -7, 5, -4, true, -1, -1},
        {"across the left edge", -4, 5, -1, 6, 2, 5, false, 1, 6 - 4.0 / 9},
    };
    vcl::PrinterSettings square; // 4 x 4 in
    square.paperWidth = square.paperHeight = 288.0;
    ASSERT_NO_FATAL_FAILURE(setUpPage(square, 0));
    for (const Case& c : cases) {
        for (const bool routed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (routed ? ", routed" : ""));
            f().objnum = 0;
            f().tracecnt = 0;
            std::fill(RoutedFlagArray, RoutedFlagArray + 4, 0);
            drawobject.SpineUsing3Points(mu(c.x1), mu(c.y1), mu(c.xm), mu(c.ym), mu(c.x2), mu(c.y2),
                                         true, c.sideways);
            ASSERT_EQ(f().objnum, 1);
            ObjectArray[0].diameter = 0.3175; // 75 printer pixels when routed
            ObjectArray[0].depth = 0.5;
            if (routed) {
                route(0);
            }
            print();
            int ink = 0;
            for (int y = 0; y < page().height(); ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(page().constScanLine(y));
                for (int x = 0; x < page().width(); ++x) {
                    ink += (row[x] & 0xFFFFFFu) != 0xFFFFFFu ? 1 : 0;
                }
            }
            if (c.inkx < 0) {
                EXPECT_EQ(ink, 0);
            } else {
                EXPECT_TRUE(inkNear(page(), c.inkx * PrinterPxPerCm, c.inky * PrinterPxPerCm, 4));
            }
        }
    }
}

TEST_F(Print, AZoomedScrolledViewPrintsTheSamePageAndEveryFieldComesBack) {
    f().printfilename = false;
    addLine(2, 3, 10);
    addLine(40, 30, 15);
    ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), 1));
    print();
    const QImage atZoom1 = page().copy();

    // Zoomed in twice, origin moved and scrolled: the page is the whole work area all the same.
    f().zoom = f().zoomprev = 2.0;
    f().originx = f().originxprev = 100.0;
    f().originy = f().originyprev = 50.0;
    f().scrollx = f().scrollxprev = 30;
    f().scrolly = f().scrollyprev = 20;
    FullRepaintOfWorkArea(f());
    const std::vector<TColor> canvasBefore = canvasPixels();
    const ScaleAndView before = ScaleAndView::Of(f());
    const int32_t penBefore = f().routpenwidth;
    print();
    EXPECT_TRUE(page() == atZoom1) << "the zoom-1 page";
    EXPECT_TRUE(ScaleAndView::Of(f()) == before);
    EXPECT_EQ(f().routpenwidth, penBefore);
    EXPECT_TRUE(canvasPixels() == canvasBefore) << "the canvas as before";
}

// Fit to Page spans the work area's width over the printable width.
TEST_F(Print, FitToPageSpansTheWorkAreaOverThePage) {
    f().printfilename = false;
    add(rendertest::lineFrom(0, mu(1), mu(58.7), mu(1)));
    ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), 1));
    print();
    int first = -1;
    int last = -1;
    const int y = int(std::lround(1.0 * 81.7717206132879));
    for (int x = 0; x < page().width(); ++x) {
        if (inkNear(page(), x, y, 0) || inkNear(page(), x, y + 1, 0) ||
            inkNear(page(), x, y - 1, 0)) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    EXPECT_LE(first, 1);
    EXPECT_GE(last, 4798);
}

// A language switch rewrites the style entries; the chosen one must stay chosen, or every APPLY
// would quietly print at real size.
TEST_F(Print, FitToPageOutlivesALanguageSwitchAndApply) {
    vcltest::copyData("config.txt");
    f().readconfigfunc();
    f().metricfunc(&f());
    ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), 1));
    f().English1->Click();
    f().OpenConfigurationPanel1->Click();
    Form_ConfigPanel->Button2->Click();
    EXPECT_EQ(Form_ManualPageSetup->Style->ItemIndex(), 1);
    EXPECT_EQ(Form_ManualPageSetup->Style->Text(), "Fit to Page");

    // The shipped work area is larger than the 20.32 x 27.94 cm printable letter page.
    const double fit = std::max(f().workwidth / 20.32, f().workheight / 27.94);
    ASSERT_GT(fit, 1.0);
    print();
    EXPECT_NEAR(job.fitfactor, fit, 1e-9);
    EXPECT_NEAR(job.pixelspercm, 236.22047244094486 / fit, 1e-7);
}

// ---- a PDF that cannot be written

TEST_F(Print, APdfThatCannotBeWrittenGivesOneErrorAndPutsEverythingBack) {
    std::ofstream("plain") << "a file";
    addLine(2, 3, 10);
    ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), 0));
    f().zoom = f().zoomprev = 2.0;
    f().scrollx = f().scrollxprev = 40;
    FullRepaintOfWorkArea(f());
    for (const char* path : {"plain/job.pdf", "/dev/full"}) {
        SCOPED_TRACE(path);
        const ScaleAndView before = ScaleAndView::Of(f());
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        refocusmain = false;
        print(vcl::PrinterSettings::Target::PdfFile, path);
        ASSERT_EQ(seam().boxes.size(), 1u) << "one error";
        EXPECT_NE(seam().boxes[0].text.find(std::string("\"") + path + "\""), std::string::npos)
            << seam().boxes[0].text;
        EXPECT_TRUE(ScaleAndView::Of(f()) == before);
        EXPECT_FALSE(Printer()->Printing());
        EXPECT_TRUE(refocusmain);
    }
}

// A page the printer layer refuses (margins that leave no printable area, as a custom paper made
// narrow under its old margins gives, or margins that leave less than a printer pixel between
// them) is an error shown after the repaint: no job, the setup kept.
TEST_F(Print, APageWithoutPrintableAreaFromADialogIsAnErrorNotACrash) {
    ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), 0));
    vcl::PrinterSettings narrow = letterWithSideMargins();
    narrow.paperWidth = 30.0; // under 18 + 18 pt of side margins
    vcl::PrinterSettings thin = letterWithSideMargins();
    thin.marginLeft = thin.marginRight = 305.97; // 0.06 pt between them: half a pixel
    vcl::PrinterSettings low = a4Landscape();
    low.marginTop = 297.5;
    low.marginBottom = 297.7; // 0.076 pt: 0.6 of a pixel
    const std::pair<const char*, vcl::PrinterSettings> pages[] = {
        {"paper under its margins", narrow},
        {"under a pixel between the side margins", thin},
        {"under a pixel between the top and bottom margins, turned", low},
    };
    for (const auto& [what, page] : pages) {
        SCOPED_TRACE(what);
        const ScaleAndView before = ScaleAndView::Of(f());
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        seam().QueuePrint(page);
        refocusmain = false;
        EXPECT_NO_THROW(f().Print1->Click());
        ASSERT_EQ(seam().boxes.size(), 1u) << "one error";
        EXPECT_EQ(seam().boxes[0].text, "Invalid page setup");
        EXPECT_TRUE(refocusmain);
        EXPECT_FALSE(Printer()->Printing());
        EXPECT_TRUE(Printer()->Settings().paperWidth == 612.0 &&
                    Printer()->Settings().marginLeft == 18.0 &&
                    Printer()->Settings().marginTop == 0.0)
            << "the setup kept";
        EXPECT_TRUE(ScaleAndView::Of(f()) == before);

        seam().boxes.clear();
        seam().QueueBox(IDOK);
        seam().QueuePrint(page);
        EXPECT_NO_THROW(f().PrintSetup1->Click());
        ASSERT_EQ(seam().boxes.size(), 1u) << "one error";
        EXPECT_FALSE(Form_ManualPageSetup->Visible());
        EXPECT_TRUE(f().Enabled());
        EXPECT_EQ(Printer()->Settings().paperWidth, 612.0);
        EXPECT_EQ(Printer()->Settings().marginLeft, 18.0);

        // The page as set up still prints.
        print();
        EXPECT_EQ(Printer()->PageCount(), 1);
        EXPECT_EQ(Printer()->PageWidth(), 4800);
    }
}

TEST_F(Print, APdfStoppedPartWayKeepsTheOlderFile) {
    std::ofstream("job.pdf") << "%PDF older job";
    for (int i = 0; i < 200; ++i) {
        addLine(1 + (i % 40), 1 + i / 6.0, 5 + (i % 7)); // enough ink to pass the limit
    }
    ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), 0));
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const ScaleAndView before = ScaleAndView::Of(f());
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        print(vcl::PrinterSettings::Target::PdfFile, "job.pdf");
        const bool oneError = seam().boxes.size() == 1 &&
                              seam().boxes[0].text.find("\"job.pdf\"") != std::string::npos;
        std::_Exit(!oneError ? 2 : !(ScaleAndView::Of(f()) == before) ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not one error naming the file, 3: fields not back";
    std::ifstream in("job.pdf");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "%PDF older job");
}

// ---- the PDF read back

// The names a person gives a PDF: blanks and accents in the file and its folder write it, its
// title the caption as it stands; a folder that does not exist, or a file its user may not write
// (run as a user without that right, in a folder anyone may write), is one error naming the
// file, and the file is left as it was.
TEST_F(Print, APdfIsWrittenUnderAnyNameOrRefusedWithTheFileLeft) {
    SKIP_WITHOUT_POPPLER();
    f().Caption = "Mivelta : /home/anne/Pièces été/équerre n°5.cad";
    addLine(2, 3, 10);
    ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), 0));

    std::filesystem::create_directory("Pièces été");
    const std::string accented = "Pièces été/équerre n°5 (copie).pdf";
    seam().boxes.clear();
    print(vcl::PrinterSettings::Target::PdfFile, accented);
    ASSERT_TRUE(seam().boxes.empty());
    EXPECT_EQ(pdfcheck::info(accented).pages, 1);
    int status = 0;
    EXPECT_EQ(pdfcheck::run("pdfinfo " + pdfcheck::quoted(accented) + " | sed -n 's/^Title: *//p'",
                            status),
              f().Caption() + "\n");

    seam().boxes.clear();
    seam().QueueBox(IDOK);
    print(vcl::PrinterSettings::Target::PdfFile, "no such folder/job.pdf");
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_NE(seam().boxes[0].text.find("\"no such folder/job.pdf\""), std::string::npos)
        << seam().boxes[0].text;
    EXPECT_FALSE(std::filesystem::exists("no such folder"));

    std::filesystem::create_directory("shared");
    ASSERT_EQ(::chmod("shared", 0777), 0);
    std::ofstream("shared/kept.pdf") << "%PDF kept";
    ASSERT_EQ(::chmod("shared/kept.pdf", 0444), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root writes whatever it likes: the job runs as a user without that right.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            std::_Exit(10);
        }
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        print(vcl::PrinterSettings::Target::PdfFile, "shared/kept.pdf");
        const bool oneError = seam().boxes.size() == 1 &&
                              seam().boxes[0].text.find("\"shared/kept.pdf\"") != std::string::npos;
        std::_Exit(oneError ? 0 : 2);
    }
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not one error naming the file";
    std::ifstream in("shared/kept.pdf");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(text.str() == "%PDF kept") << "the file replaced";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("shared"),
                            std::filesystem::directory_iterator()),
              1)
        << "no file beside it";
}

TEST_F(Print, ThePdfHoldsTheDrawingAtRealSizeWithItsCaptionAndArrows) {
    SKIP_WITHOUT_POPPLER();
    f().printcolor = 1;
    const int32_t line = addLine(2, 3, 10); // 10 cm: 2362 printer pixels
    route(line);
    f().showroutelements = false;
    f().showroutarrows = true;
    ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), 0));
    print(vcl::PrinterSettings::Target::PdfFile, "job.pdf");
    ASSERT_TRUE(seam().boxes.empty());

    const pdfcheck::Info info = pdfcheck::info("job.pdf");
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, 612, 0.01);
    EXPECT_NEAR(info.height, 792, 0.01);
    const QImage sheet = pdfcheck::render("job.pdf");
    ASSERT_EQ(sheet.width(), 5100);
    const int left = 150; // 0.25 in of margin
    const int y = int(std::lround(3 * PrinterPxPerCm));
    int first = -1;
    int last = -1;
    for (int x = 0; x < sheet.width(); ++x) {
        if (inked(sheet, x, y)) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    // The pen is 6 pixels wide (600 over 96 ppi) and its round ends reach 3 pixels past each end.
    const int pen = 6;
    EXPECT_NEAR(last - first + 1 - pen, 2362, 1) << "from " << first << " to " << last;
    EXPECT_NEAR(first + pen / 2, left + std::lround(2 * PrinterPxPerCm), 1);
    // The arrowhead at the line's end reaches above and below the line.
    const int endx = left + int(std::lround(12 * PrinterPxPerCm));
    EXPECT_TRUE(inkNear(sheet, endx - 20, y - 15, 10)) << "arrowhead";
    // The caption in its band, 7.5 mm and four lines above the foot.
    int caption = 0;
    for (int yy = 6158; yy < 6158 + 67; ++yy) {
        for (int x = left + 118; x < left + 2000; ++x) {
            caption += inked(sheet, x, yy);
        }
    }
    EXPECT_GT(caption, 500);
    // Margins white.
    for (int yy = 0; yy < sheet.height(); yy += 7) {
        ASSERT_FALSE(inked(sheet, 10, yy)) << yy;
        ASSERT_FALSE(inked(sheet, sheet.width() - 10, yy)) << yy;
    }

    // Without the arrows on the screen, none on paper.
    f().showroutarrows = false;
    print();
    EXPECT_FALSE(inkNear(page(), endx - left - 20, y - 15, 10));
}

// The paper turned by the printer setup reaches the PDF turned, the drawing at real size from the
// corner of the page; a drawing without objects still gives its one page.
TEST_F(Print, ALandscapePdfIsTurnedAndAnEmptyDrawingStillGivesItsPage) {
    SKIP_WITHOUT_POPPLER();
    f().printcolor = 1;
    f().printfilename = 0;
    f().showroutelements = false;
    f().showroutarrows = false;
    route(addLine(2, 3, 25)); // 25 cm: longer than the upright A4 is wide
    ASSERT_NO_FATAL_FAILURE(setUpPage(a4Landscape(), 0));
    const ScaleAndView before = ScaleAndView::Of(f());
    print(vcl::PrinterSettings::Target::PdfFile, "landscape.pdf");
    ASSERT_TRUE(seam().boxes.empty());
    EXPECT_TRUE(ScaleAndView::Of(f()) == before);

    const pdfcheck::Info info = pdfcheck::info("landscape.pdf");
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, 842, 0.5);
    EXPECT_NEAR(info.height, 595, 0.5);
    const QImage sheet = pdfcheck::render("landscape.pdf");
    const int y = int(std::lround(3 * PrinterPxPerCm));
    int first = -1;
    int last = -1;
    for (int x = 0; x < sheet.width(); ++x) {
        if (inked(sheet, x, y)) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    // From 2 to 27 cm, past the width of an upright page: the page was turned.
    EXPECT_NEAR(first, std::lround(2 * PrinterPxPerCm), 1);
    EXPECT_NEAR(last, std::lround(27 * PrinterPxPerCm), 1);

    f().objnum = 0;
    f().tracecnt = 0;
    print(vcl::PrinterSettings::Target::PdfFile, "empty.pdf");
    ASSERT_TRUE(seam().boxes.empty());
    const pdfcheck::Info empty = pdfcheck::info("empty.pdf");
    EXPECT_EQ(empty.pages, 1);
    EXPECT_NEAR(empty.width, 842, 0.5);
    const QImage blank = pdfcheck::render("empty.pdf");
    for (int yy = 0; yy < blank.height(); yy += 11) {
        for (int x = 0; x < blank.width(); x += 11) {
            ASSERT_FALSE(inked(blank, x, yy)) << x << "," << yy;
        }
    }
    EXPECT_TRUE(ScaleAndView::Of(f()) == before);
}

// One object alone on the page, read back from the PDF: a lone point in the middle of a square
// work area fitted to the page, whether the area is 1 cm or 100 m wide, and an arc of five and a
// quarter turns at real size, which prints its one circle and no stroke across it. All the ink
// lies on the object, and the object's own places are inked.
TEST_F(Print, APdfOfALonePointOrAnArcOfManyTurnsHoldsJustThat) {
    SKIP_WITHOUT_POPPLER();
    f().printcolor = 1;
    f().printfilename = false;
    f().showroutarrows = false;
    f().metricfunc(&f());
    ObjectRecord arc = rendertest::arcAbout(mu(10), mu(10), mu(3), 0, 90);
    arc.angle2 += 5 * 360 * 3600;
    struct Case {
        const char* what;
        int style;
        double work; // the square work area's side, cm
        ObjectRecord object;
        double cx, cy, radius; // printer pixels: the point (radius 0) or the circle
    };
    const double r = 3 * PrinterPxPerCm, c = 10 * PrinterPxPerCm;
    const Case cases[] = {
        {"a point, 1 cm fitted", 1, 1.0, rendertest::pointAt(mu(0.5), mu(0.5)), 2400, 2400, 0},
        {"a point, 100 m fitted", 1, 10000.0, rendertest::pointAt(mu(5000), mu(5000)), 2400,
         2400, 0},
        {"an arc of many turns", 0, 58.7, arc, c, c, r},
    };
    const int left = 150; // 0.25 in of margin
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        f().objnum = 0;
        f().tracecnt = 0;
        add(k.object);
        f().workwidth = f().workheight = k.work;
        ASSERT_NO_FATAL_FAILURE(setUpPage(letterWithSideMargins(), k.style));
        print(vcl::PrinterSettings::Target::PdfFile, "alone.pdf");
        ASSERT_TRUE(seam().boxes.empty());
        EXPECT_EQ(pdfcheck::info("alone.pdf").pages, 1);
        const QImage sheet = pdfcheck::render("alone.pdf");
        ASSERT_FALSE(sheet.isNull());
        // The 6-pixel pen: a point's 11-pixel cross reaches about 10 pixels from it.
        int stray = 0;
        for (int y = 0; y < sheet.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
            for (int x = 0; x < sheet.width(); ++x) {
                if ((row[x] & 0xFFFFFFu) != 0xFFFFFFu) {
                    const double d = std::hypot(x - left - k.cx, y - k.cy);
                    stray += std::fabs(d - k.radius) > 11 ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(stray, 0) << "ink off the object";
        for (int q = 0; q < (k.radius > 0 ? 4 : 1); ++q) {
            const double a = q * Pi / 2;
            EXPECT_TRUE(inkNear(sheet, left + k.cx + k.radius * std::cos(a),
                                k.cy + k.radius * std::sin(a), 3))
                << "at a quarter " << q;
        }
    }
}

// Papers other than the two above, upright and turned, with margins that differ on every side,
// at real size and fitted, in both units, for a work area from a few millimetres to 50 metres:
// the PDF's page is the paper as turned, and marks at the work area's corners and middle land
// where the scale puts them from the corner of the printable area, with no ink anywhere else.
TEST_F(Print, EveryPaperAndOrientationPutsTheMarksWhereTheScaleMapsThem) {
    SKIP_WITHOUT_POPPLER();
    f().printcolor = 1;
    f().printfilename = false;
    f().showroutarrows = false;
    struct Case {
        const char* what;
        double paperWidth, paperHeight; // points, upright
        bool landscape;
        int style;
        bool metric;
        double workwidth, workheight; // cm; at real size the marks span the printable area
    };
    const Case cases[] = {
        {"legal, fit, inches, a tiny work area", 612, 1008, false, 1, false, 0.508, 0.254},
        {"A5 turned, real size", 419.528, 595.276, true, 0, true, 0, 0},
        {"tabloid turned, fit, 50 m", 792, 1224, true, 1, true, 5000, 3000},
        {"a card, real size, inches", 155.52, 257.76, false, 0, false, 0, 0},
        {"a wide paper upright, fit", 2000, 300, false, 1, true, 137, 61},
    };
    const double left = 6, top = 9, right = 3, bottom = 4; // points
    const int dpi = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        vcl::PrinterSettings paper;
        paper.paperWidth = c.paperWidth;
        paper.paperHeight = c.paperHeight;
        paper.landscape = c.landscape;
        paper.marginLeft = left;
        paper.marginTop = top;
        paper.marginRight = right;
        paper.marginBottom = bottom;
        const double sheetWidth = c.landscape ? c.paperHeight : c.paperWidth;
        const double sheetHeight = c.landscape ? c.paperWidth : c.paperHeight;
        double wide = c.workwidth, high = c.workheight;
        if (c.style == 0) {
            wide = (sheetWidth - left - right) / 72 * 2.54;
            high = (sheetHeight - top - bottom) / 72 * 2.54;
        } else {
            f().workwidth = c.metric ? wide : wide / 2.54;
            f().workheight = c.metric ? high : high / 2.54;
        }
        f().objnum = 0;
        f().tracecnt = 0;
        const double at[5][2] = {{0.03, 0.03}, {0.97, 0.03}, {0.03, 0.97}, {0.97, 0.97}, {0.5, 0.5}};
        for (const auto& m : at) {
            add(rendertest::pointAt(mu(m[0] * wide), mu(m[1] * high)));
        }
        ASSERT_NO_FATAL_FAILURE(setUpPage(paper, c.style));
        print(vcl::PrinterSettings::Target::PdfFile, "paper.pdf");
        ASSERT_TRUE(seam().boxes.empty());

        const pdfcheck::Info info = pdfcheck::info("paper.pdf");
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.width, sheetWidth, 0.5);
        EXPECT_NEAR(info.height, sheetHeight, 0.5);
        const QImage sheet = pdfcheck::render("paper.pdf", dpi);
        ASSERT_FALSE(sheet.isNull());
        std::vector<QPointF> marks;
        for (const auto& m : at) {
            marks.emplace_back((left / 72 + m[0] * wide * job.pixelspercm / 600) * dpi,
                               (top / 72 + m[1] * high * job.pixelspercm / 600) * dpi);
            EXPECT_TRUE(inkNear(sheet, marks.back().x(), marks.back().y(), 1))
                << "a mark at " << m[0] << ", " << m[1];
        }
        int stray = 0;
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                if (!inked(sheet, x, y)) {
                    continue;
                }
                bool near = false;
                for (const QPointF& m : marks) {
                    near = near || std::hypot(x - m.x(), y - m.y()) < 3;
                }
                stray += near ? 0 : 1;
            }
        }
        EXPECT_EQ(stray, 0) << "ink away from the marks";
    }
}

// Seeded sessions as a person runs them: a unit and a sheet chosen from the menus, the page set
// up upright or turned, at real size or fitted, objects drawn, one more drawn and taken back by
// Undo, sometimes saved and opened again in the other unit, the view zoomed and scrolled; then
// the PDF read back by poppler at 300 ppi. Lines keep their ends, circles their diameters, an
// arc its sweep, a drill point its place, at the scale worked out here from the sheet and the
// page; the object Undo took back leaves no ink.
TEST_F(Print, APdfKeepsTheDrawingsMeasuresThroughUnitsSheetsViewsUndoAndReopening) {
    SKIP_WITHOUT_POPPLER();
    f().printcolor = 1;
    f().printfilename = false;
    f().showroutarrows = false;
    std::mt19937 random(82);
    auto in = [&random](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    struct Case {
        const char* what;
        bool metric, small, landscape;
        int style;
        bool reopen; // saved, then opened in the other unit
    };
    const Case cases[] = {
        {"cm, small sheet, A4 turned, fitted, reopened in inches", true, true, true, 1, true},
        {"inches, large sheet, letter, fitted", false, false, false, 1, false},
        {"cm, large sheet, letter, real size", true, false, false, 0, false},
        {"inches, small sheet, A4 turned, real size, reopened in cm", false, true, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().objnum = 0;
        f().tracecnt = 0;
        drawobject.Undo();
        (c.metric ? f().Metric1 : f().Imperial1)->Click();
        (c.small ? f().Work12x16 : f().Work24x32)->Click();
        // The sheets' work areas, in cm.
        const double workw = c.metric ? (c.small ? 38.1 : 58.7) : (c.small ? 15.0 : 23.125) * 2.54;
        const double workh = c.metric ? (c.small ? 22.2 : 38.4) : (c.small ? 8.75 : 15.125) * 2.54;
        ASSERT_NO_FATAL_FAILURE(
            setUpPage(c.landscape ? a4Landscape() : letterWithSideMargins(), c.style));
        const int left = c.landscape ? 0 : 150; // the margin in PDF pixels
        const double pagew = Printer()->PageWidth / 600.0 * 2.54;
        const double pageh = Printer()->PageHeight / 600.0 * 2.54;
        const double fit = c.style == 1 ? std::max(workw / pagew, workh / pageh) : 1.0;
        const double ppcm = PrinterPxPerCm / fit;

        // Six cells of the part of the work area on the page, one object in each.
        const double cw = std::min(workw, pagew * fit) / 3;
        const double ch = std::min(workh, pageh * fit) / 2;
        auto cellx = [&](int k) { return (k % 3) * cw; };
        auto celly = [&](int k) { return (k / 3) * ch; };
        const double hy = celly(0) + in(0.3, 0.7) * ch;
        const double hx = cellx(0) + in(0.1, 0.3) * cw;
        const double hlen = in(0.3, 0.6) * cw;
        add(rendertest::lineFrom(mu(hx), mu(hy), mu(hx + hlen), mu(hy)));
        const double vx = cellx(1) + in(0.3, 0.7) * cw;
        const double vy = celly(1) + in(0.1, 0.3) * ch;
        const double vlen = in(0.3, 0.6) * ch;
        add(rendertest::lineFrom(mu(vx), mu(vy + vlen), mu(vx), mu(vy)));
        const double r = in(0.15, 0.3) * std::min(cw, ch);
        const double ccx = cellx(2) + cw / 2, ccy = celly(2) + ch / 2;
        add(rendertest::arcAbout(mu(ccx), mu(ccy), mu(r), 0, 360));
        const double acx = cellx(3) + cw / 2, acy = celly(3) + ch / 2;
        const int from = int(in(-180, 180));
        const int sweep = int(in(40, 300));
        add(rendertest::arcAbout(mu(acx), mu(acy), mu(r), from, from + sweep));
        const double px = cellx(4) + in(0.2, 0.8) * cw, py = celly(4) + in(0.2, 0.8) * ch;
        add(rendertest::pointAt(mu(px), mu(py)));
        drawobject.Undo();
        addLine(cellx(5) + 0.2 * cw, celly(5) + 0.5 * ch, 0.6 * cw);
        drawobject.Undo();
        f().Undo2->Click();
        ASSERT_EQ(f().objnum, 5);
        if (c.reopen) {
            std::remove("round.cad");
            seam().QueueFile("round.cad");
            f().FileSaveAsClickEvent(&f());
            (c.metric ? f().Imperial1 : f().Metric1)->Click();
            seam().QueueFile("round.cad");
            f().Open1Click(&f());
            ASSERT_EQ(f().objnum, 5);
        }
        f().zoom = f().zoomprev = in(0.5, 4);
        f().originx = f().originxprev = in(0, 300);
        f().originy = f().originyprev = in(0, 300);
        f().scrollx = f().scrollxprev = int(in(0, 200));
        f().scrolly = f().scrollyprev = int(in(0, 200));
        FullRepaintOfWorkArea(f());
        print(vcl::PrinterSettings::Target::PdfFile, "round.pdf");
        ASSERT_TRUE(seam().boxes.empty()) << seam().boxes[0].text;
        EXPECT_NEAR(job.fitfactor, fit, 1e-9);

        const pdfcheck::Info info = pdfcheck::info("round.pdf");
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.width, c.landscape ? 842 : 612, 0.5);
        EXPECT_NEAR(info.height, c.landscape ? 595 : 792, 0.5);
        // Drawn again at half the printer's resolution: a pixel is 0.085 mm.
        const double half = 0.5;
        const QImage sheet = pdfcheck::render("round.pdf", 300);
        ASSERT_FALSE(sheet.isNull());
        // Drawing cm to the pixels drawn again.
        auto X = [&](double cm) { return (left + cm * ppcm) * half; };
        auto Y = [&](double cm) { return cm * ppcm * half; };
        auto ink = [&](double x, double y) {
            return inked(sheet, int(std::floor(x)), int(std::floor(y)));
        };
        // The first and last ink along a row (or a column) between two places.
        auto along = [&](bool row, double at, double from, double to, double& first, double& last) {
            first = last = -1;
            for (double t = std::floor(from); t <= to; t += 1) {
                if (row ? ink(t, at) : ink(at, t)) {
                    first = first < 0 ? t : first;
                    last = t;
                }
            }
        };
        const double pen = 6 * half; // the printer pen of unrouted objects
        double a, b;
        along(true, Y(hy), X(cellx(0)), X(cellx(0) + cw), a, b);
        EXPECT_NEAR(a, X(hx), 1.5) << "horizontal line's start";
        EXPECT_NEAR(b, X(hx + hlen), 1.5) << "horizontal line's end";
        along(false, X(vx), Y(celly(1)), Y(celly(1) + ch), a, b);
        EXPECT_NEAR(a, Y(vy), 1.5) << "vertical line's top";
        EXPECT_NEAR(b, Y(vy + vlen), 1.5) << "vertical line's foot";
        // A circle's outline across its centre, each way: the middle of its ink at the radius.
        along(true, Y(ccy), X(cellx(2)), X(cellx(2) + cw), a, b);
        EXPECT_NEAR((b - a) - pen, 2 * r * ppcm * half, 2) << "circle's width";
        EXPECT_NEAR((a + b) / 2, X(ccx), 1.5) << "circle's centre across";
        along(false, X(ccx), Y(celly(2)), Y(celly(2) + ch), a, b);
        EXPECT_NEAR((b - a) - pen, 2 * r * ppcm * half, 2) << "circle's height";
        EXPECT_NEAR((a + b) / 2, Y(ccy), 1.5) << "circle's centre down";
        // The arc turns from its first angle to its second: its middle inked, the middle of the
        // part it leaves out bare.
        auto onArc = [&](double degrees, double& x, double& y) {
            x = X(acx + r * std::cos(degrees * Pi / 180));
            y = Y(acy + r * std::sin(degrees * Pi / 180));
        };
        double x, y;
        for (const double at : {double(from), from + sweep / 2.0, double(from + sweep)}) {
            onArc(at, x, y);
            EXPECT_TRUE(inkNear(sheet, x, y, 3)) << "arc at " << at << " degrees";
        }
        onArc(from + sweep / 2.0 + 180, x, y);
        EXPECT_FALSE(inkNear(sheet, x, y, 4)) << "arc left out at " << from + sweep / 2.0 + 180;
        // The drill point's cross is centred on it.
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (int yy = int(Y(py)) - 10; yy <= int(Y(py)) + 10; ++yy) {
            for (int xx = int(X(px)) - 10; xx <= int(X(px)) + 10; ++xx) {
                if (inked(sheet, xx, yy)) {
                    x0 = std::min(x0, double(xx)), x1 = std::max(x1, double(xx));
                    y0 = std::min(y0, double(yy)), y1 = std::max(y1, double(yy));
                }
            }
        }
        EXPECT_NEAR((x0 + x1) / 2, X(px), 1.5) << "drill point across";
        EXPECT_NEAR((y0 + y1) / 2, Y(py), 1.5) << "drill point down";
        int undone = 0;
        for (int yy = int(Y(celly(5))); yy < int(Y(celly(5) + ch)); ++yy) {
            for (int xx = int(X(cellx(5))); xx < int(X(cellx(5) + cw)); ++xx) {
                undone += inked(sheet, xx, yy);
            }
        }
        EXPECT_EQ(undone, 0) << "the line Undo took back";
    }
}

} // namespace
