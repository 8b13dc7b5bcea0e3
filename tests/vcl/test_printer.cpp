// The printer: a document of pages at 600 pixels per inch (A4 until a dialog chooses) drawn
// through its canvas, the order of BeginDoc, NewPage, EndDoc and Abort, and the sink that
// receives finished documents.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "vcl/printers.h"
#include "vcl/qtbridge.h"

namespace {

// A small sheet keeps these tests quick: 2 x 3 inches, 1200 x 1800 pixels.
void useSmallPaper(TPrinter& printer) {
    // Paper sizes are in points, 72 to the inch: 144 / 72 * 600 gives 1200 pixels. The margins
    // keep their defaults, so the printable page is as large as the sheet.
    vcl::PrinterSettings small;
    small.paperWidth = 144.0;
    small.paperHeight = 216.0;
    // Must come before BeginDoc, since SetSettings raises while a document is open.
    printer.SetSettings(small);
}

// Pages count from 0. ASSERT macros need a void function, so a missing page is recorded with
// ADD_FAILURE and the test goes on with clNone.
TColor pagePixel(const TPrinter& p, int page, int x, int y) {
    const QImage* img = p.PageImage(page);
    if (img == nullptr) {
        ADD_FAILURE() << "no page " << page;
        return clNone;
    }
    const QRgb c = img->pixel(x, y);
    // QRgb keeps red in the high colour byte and TColor in the low one, so the channels are taken
    // apart and rebuilt; alpha is dropped.
    return RGBColor(qRed(c), qGreen(c), qBlue(c));
}

TEST(Printer, PageHoldsTheDrawingAfterEndDoc) {
    TPrinter printer;
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.PixelsPerInch(), 600);
    // A4 as Qt measures it, in whole points (595 x 842), in whole pixels inside it.
    EXPECT_EQ(printer.PageWidth(), 4958);
    // 842 / 72 * 600 is 7016.67 and 595 / 72 * 600 is 4958.33. The fraction is cut off: rounding
    // the height up to 7017 would add a row that lies partly off the sheet.
    EXPECT_EQ(printer.PageHeight(), 7016);
    useSmallPaper(printer);
    EXPECT_EQ(printer.PageWidth(), 1200);
    EXPECT_EQ(printer.PageHeight(), 1800);

    printer.Title = "Drawing";
    printer.BeginDoc();
    EXPECT_TRUE(printer.Printing());
    EXPECT_EQ(printer.Canvas->ImageWidth(), printer.PageWidth());
    EXPECT_EQ(printer.Canvas->ImageHeight(), printer.PageHeight());
    printer.Canvas->Pen->Color = clRed;
    printer.Canvas->Pen->Width = 3;
    printer.Canvas->MoveTo(100, 200);
    printer.Canvas->LineTo(1000, 200);
    // Pixels takes x first, then y, so this is the last pixel of the 1200 x 1800 page.
    printer.Canvas->Pixels[1199][1799] = clBlue;
    printer.Canvas->Pen->Width = 1;
    printer.Canvas->Brush->Color = clBlack;
    printer.Canvas->Ellipse(1000, 1000, 1100, 1100);
    printer.EndDoc();

    EXPECT_FALSE(printer.Printing());
    ASSERT_EQ(printer.PageCount(), 1);
    EXPECT_EQ(pagePixel(printer, 0, 100, 200), clRed);
    // A pen 3 wide centred on row 200 also covers rows 199 and 201. LineTo leaves out its end
    // point, so column 999 is red and column 1000 stays white.
    EXPECT_EQ(pagePixel(printer, 0, 999, 201), clRed);
    EXPECT_EQ(pagePixel(printer, 0, 1000, 200), clWhite);
    EXPECT_EQ(pagePixel(printer, 0, 1199, 1799), clBlue);
    EXPECT_EQ(pagePixel(printer, 0, 1050, 1050), clBlack);
    EXPECT_EQ(pagePixel(printer, 0, 50, 50), clWhite);

    // The page as a file, for tools and tests.
    ASSERT_TRUE(printer.SavePage(0, "page.png"));
    const QImage saved("page.png");
    ASSERT_EQ(saved.width(), 1200);
    EXPECT_EQ(saved.pixel(100, 200), qRgb(255, 0, 0));
    // The document has page 0 alone, so index 1 is out of range; SavePage answers with false
    // instead of raising.
    EXPECT_FALSE(printer.SavePage(1, "none.png"));

    // Between documents the canvas draws nothing.
    printer.Canvas->MoveTo(0, 0);
    // This diagonal would pass through (10, 10). The finished page must stay white there, although
    // the Canvas pointer can still be used.
    printer.Canvas->LineTo(500, 500);
    EXPECT_EQ(pagePixel(printer, 0, 10, 10), clWhite);
}

TEST(Printer, NewPageStartsAFreshPage) {
    TPrinter printer;
    useSmallPaper(printer);
    printer.BeginDoc();
    printer.Canvas->Pixels[10][10] = clRed;
    printer.NewPage();
    // The canvas now draws on the second page, so the red dot of the first can't be seen through
    // it. The cast gives EXPECT_EQ a plain TColor to compare.
    EXPECT_EQ(TColor(printer.Canvas->Pixels[10][10]), clWhite);
    printer.Canvas->Pixels[20][20] = clGreen;
    printer.NewPage();
    // BeginDoc opens the first page and two NewPage calls add two more. The current page counts
    // before EndDoc, even with nothing drawn on it.
    EXPECT_EQ(printer.PageCount(), 3);
    printer.EndDoc();
    ASSERT_EQ(printer.PageCount(), 3);
    EXPECT_EQ(pagePixel(printer, 0, 10, 10), clRed);
    EXPECT_EQ(pagePixel(printer, 0, 20, 20), clWhite);
    EXPECT_EQ(pagePixel(printer, 1, 20, 20), clGreen);
    EXPECT_EQ(pagePixel(printer, 1, 10, 10), clWhite);
    EXPECT_EQ(pagePixel(printer, 2, 20, 20), clWhite);

    // The next document starts again from one white page.
    printer.BeginDoc();
    // The three pages of the last document stay readable until this BeginDoc drops them.
    EXPECT_EQ(printer.PageCount(), 1);
    EXPECT_EQ(TColor(printer.Canvas->Pixels[10][10]), clWhite);
    printer.EndDoc();
}

TEST(Printer, CallsOutOfOrderRaiseAndAbortDropsTheDocument) {
    TPrinter printer;
    useSmallPaper(printer);
    EXPECT_THROW(printer.EndDoc(), Exception);
    EXPECT_THROW(printer.NewPage(), Exception);
    printer.Abort(); // nothing to abort: no effect
    EXPECT_FALSE(printer.Aborted());

    printer.BeginDoc();
    // The refused second BeginDoc leaves the running document open, so drawing and Abort still
    // work below.
    EXPECT_THROW(printer.BeginDoc(), Exception);
    EXPECT_TRUE(printer.Printing());
    printer.Canvas->Pixels[1][1] = clRed;
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_TRUE(printer.Aborted());
    // Unlike EndDoc, Abort keeps no pages. The document is closed too, so the EndDoc that follows
    // raises as it did before the first BeginDoc.
    EXPECT_EQ(printer.PageCount(), 0);
    EXPECT_THROW(printer.EndDoc(), Exception);

    printer.BeginDoc();
    // Aborted stays set after Abort until the next BeginDoc clears it.
    EXPECT_FALSE(printer.Aborted());
    printer.EndDoc();
}

TEST(Printer, EndDocHandsTheDocumentToTheSink) {
    TPrinter printer;
    useSmallPaper(printer);
    std::vector<std::string> titles;
    std::vector<TColor> corners;
    // The sink holds both vectors by reference, so it may run only while they are alive. Here it
    // runs inside EndDoc.
    printer.SetSink([&](TPrinter& p) {
        titles.push_back(p.Title);
        // The document is already closed when the sink runs, yet its title and pages can still be
        // read.
        EXPECT_FALSE(p.Printing());
        for (int i = 0; i < p.PageCount(); ++i) {
            corners.push_back(pagePixel(p, i, 0, 0));
        }
    });
    printer.Title = "Job";
    printer.BeginDoc();
    printer.Canvas->Pixels[0][0] = clRed;
    printer.NewPage();
    EXPECT_TRUE(titles.empty());
    printer.EndDoc();
    // One entry for a document of two pages: the sink is called once per document, not once per
    // page.
    EXPECT_EQ(titles, std::vector<std::string>{"Job"});
    EXPECT_EQ(corners, (std::vector<TColor>{clRed, clWhite}));

    printer.BeginDoc();
    printer.Abort(); // an aborted document never reaches the sink
    EXPECT_EQ(titles.size(), 1u);
}

TEST(Printer, SettingsThatGiveNoPageAreRefusedAndKeepThePage) {
    TPrinter printer;
    useSmallPaper(printer);
    // Comparisons with NaN are false, so a plain "height <= 0" check would let it through.
    const double nan = std::nan("");
    const std::vector<std::function<void(vcl::PrinterSettings&)>> broken = {
        [](vcl::PrinterSettings& s) { s.paperWidth = 0.0; },
        [nan](vcl::PrinterSettings& s) { s.paperHeight = nan; },
        [](vcl::PrinterSettings& s) { s.marginLeft = -1.0; },
        [](vcl::PrinterSettings& s) { s.marginLeft = s.marginRight = 72.0; }, // 2 in of 2 in
        [](vcl::PrinterSettings& s) { s.marginTop = 1.0e300; },
        [](vcl::PrinterSettings& s) {
            s.landscape = true; // 3 in wide once turned: 2 in of margins leave 1 in
            s.marginLeft = s.marginRight = 72.0;
            s.marginTop = s.marginBottom = 72.0; // 2 in of the 2 in height
        },
    };
    for (size_t i = 0; i < broken.size(); ++i) {
        // A fresh copy of the small paper for each case, so one broken field can't carry over to
        // the next.
        vcl::PrinterSettings s = printer.Settings();
        broken[i](s);
        EXPECT_THROW(printer.SetSettings(s), Exception) << "case " << i;
        EXPECT_EQ(printer.PageWidth(), 1200) << "case " << i;
    }
    printer.BeginDoc();
    EXPECT_THROW(printer.SetSettings(vcl::PrinterSettings{}), Exception) << "while printing";
    printer.Abort();
}

TEST(Printer, OnePrinterForTheProcessWithAPrinterSizedFont) {
    EXPECT_EQ(Printer(), Printer());
    EXPECT_FALSE(Printer()->Printing());
    // Eight points at 600 pixels per inch.
    EXPECT_EQ(Printer()->Canvas->Font->PixelsPerInch, 600);
    // 8 * 600 / 72 is 66.67, rounded to 67. Going back, 67 * 72 / 600 is 8.04, which Size gives as
    // 8.
    EXPECT_EQ(Printer()->Canvas->Font->Height(), 67);
    EXPECT_EQ(Printer()->Canvas->Font->Size(), 8);
}

} // namespace
