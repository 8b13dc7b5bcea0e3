// The printer: a document of A4 pages at 300 pixels per inch drawn through its canvas, the
// order of BeginDoc, NewPage, EndDoc and Abort, and the sink that receives finished documents.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "vcl/printers.h"
#include "vcl/qtbridge.h"

namespace {

TColor pagePixel(const TPrinter& p, int page, int x, int y) {
    const QImage* img = p.PageImage(page);
    if (img == nullptr) {
        ADD_FAILURE() << "no page " << page;
        return clNone;
    }
    const QRgb c = img->pixel(x, y);
    return RGBColor(qRed(c), qGreen(c), qBlue(c));
}

TEST(Printer, PageHoldsTheDrawingAfterEndDoc) {
    TPrinter printer;
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.PixelsPerInch(), 300);
    EXPECT_EQ(printer.PageWidth(), 2480);
    EXPECT_EQ(printer.PageHeight(), 3508);

    printer.Title = "Drawing";
    printer.BeginDoc();
    EXPECT_TRUE(printer.Printing());
    EXPECT_EQ(printer.Canvas->ImageWidth(), printer.PageWidth());
    EXPECT_EQ(printer.Canvas->ImageHeight(), printer.PageHeight());
    printer.Canvas->Pen->Color = clRed;
    printer.Canvas->Pen->Width = 3;
    printer.Canvas->MoveTo(100, 200);
    printer.Canvas->LineTo(2000, 200);
    printer.Canvas->Pixels[2479][3507] = clBlue;
    printer.Canvas->Pen->Width = 1;
    printer.Canvas->Brush->Color = clBlack;
    printer.Canvas->Ellipse(1000, 1000, 1100, 1100);
    printer.EndDoc();

    EXPECT_FALSE(printer.Printing());
    ASSERT_EQ(printer.PageCount(), 1);
    EXPECT_EQ(pagePixel(printer, 0, 100, 200), clRed);
    EXPECT_EQ(pagePixel(printer, 0, 1999, 201), clRed);
    EXPECT_EQ(pagePixel(printer, 0, 2000, 200), clWhite);
    EXPECT_EQ(pagePixel(printer, 0, 2479, 3507), clBlue);
    EXPECT_EQ(pagePixel(printer, 0, 1050, 1050), clBlack);
    EXPECT_EQ(pagePixel(printer, 0, 50, 50), clWhite);

    // The page as a file, for tools and tests.
    ASSERT_TRUE(printer.SavePage(0, "page.png"));
    const QImage saved("page.png");
    ASSERT_EQ(saved.width(), 2480);
    EXPECT_EQ(saved.pixel(100, 200), qRgb(255, 0, 0));
    EXPECT_FALSE(printer.SavePage(1, "none.png"));

    // Between documents the canvas draws nothing.
    printer.Canvas->MoveTo(0, 0);
    printer.Canvas->LineTo(500, 500);
    EXPECT_EQ(pagePixel(printer, 0, 10, 10), clWhite);
}

TEST(Printer, NewPageStartsAFreshPage) {
    TPrinter printer;
    printer.BeginDoc();
    printer.Canvas->Pixels[10][10] = clRed;
    printer.NewPage();
    EXPECT_EQ(TColor(printer.Canvas->Pixels[10][10]), clWhite);
    printer.Canvas->Pixels[20][20] = clGreen;
    printer.NewPage();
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
    EXPECT_EQ(printer.PageCount(), 1);
    EXPECT_EQ(TColor(printer.Canvas->Pixels[10][10]), clWhite);
    printer.EndDoc();
}

TEST(Printer, CallsOutOfOrderRaiseAndAbortDropsTheDocument) {
    TPrinter printer;
    EXPECT_THROW(printer.EndDoc(), Exception);
    EXPECT_THROW(printer.NewPage(), Exception);
    printer.Abort(); // nothing to abort: no effect
    EXPECT_FALSE(printer.Aborted());

    printer.BeginDoc();
    EXPECT_THROW(printer.BeginDoc(), Exception);
    EXPECT_TRUE(printer.Printing());
    printer.Canvas->Pixels[1][1] = clRed;
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_TRUE(printer.Aborted());
    EXPECT_EQ(printer.PageCount(), 0);
    EXPECT_THROW(printer.EndDoc(), Exception);

    printer.BeginDoc();
    EXPECT_FALSE(printer.Aborted());
    printer.EndDoc();
}

TEST(Printer, EndDocHandsTheDocumentToTheSink) {
    TPrinter printer;
    std::vector<std::string> titles;
    std::vector<TColor> corners;
    printer.SetSink([&](TPrinter& p) {
        titles.push_back(p.Title);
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
    EXPECT_EQ(titles, std::vector<std::string>{"Job"});
    EXPECT_EQ(corners, (std::vector<TColor>{clRed, clWhite}));

    printer.BeginDoc();
    printer.Abort(); // an aborted document never reaches the sink
    EXPECT_EQ(titles.size(), 1u);
}

TEST(Printer, OnePrinterForTheProcessWithAPrinterSizedFont) {
    EXPECT_EQ(Printer(), Printer());
    EXPECT_FALSE(Printer()->Printing());
    // Eight points at 300 pixels per inch.
    EXPECT_EQ(Printer()->Canvas->Font->Height(), 33);
}

} // namespace
