// The printer's PDF output, read back by poppler: one page of the chosen paper with the printable
// area where the margins put it, drawn again at 600 pixels per inch pixel for pixel; and a file
// that cannot be written whole: one EFCreateError naming it, no complete-looking file, an older
// file of that name left as it was.
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "tests/support/pdfcheck.h"
#include "vcl/printers.h"
#include "vcl/qtbridge.h"

namespace {

using pdfcheck::a4Landscape;
using pdfcheck::letterWithSideMargins;

// 2 x 2 inches: enough for the tests that do not look at the page.
vcl::PrinterSettings smallPaper() {
    vcl::PrinterSettings s;
    s.paperWidth = s.paperHeight = 144.0;
    return s;
}

vcl::PrinterSettings toPdf(vcl::PrinterSettings s, const std::string& file) {
    s.target = vcl::PrinterSettings::Target::PdfFile;
    s.fileName = file;
    return s;
}

// A page with ink up to its four edges: a red line, a black disc, a blue and a green corner.
void drawTestPage(TPrinter& printer) {
    TCanvas* c = printer.Canvas;
    c->Pen->Color = clRed;
    c->Pen->Width = 7;
    c->MoveTo(100, 200);
    c->LineTo(1100, 200);
    c->Pen->Width = 1;
    c->Brush->Color = clBlack;
    c->Ellipse(1000, 1000, 1100, 1100);
    c->Pixels[0][0] = clBlue;
    c->Pixels[printer.PageWidth - 1][printer.PageHeight - 1] = clGreen;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool temporaryFilesIn(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") {
            return true;
        }
    }
    return false;
}

TEST(PrinterPdf, OnePageOfTheChosenPaperComesBackPixelForPixel) {
    SKIP_WITHOUT_POPPLER();
    struct Case {
        const char* what;
        vcl::PrinterSettings page;
        int width, height;     // printable area, printer pixels
        double paperw, paperh; // points, as pdfinfo reads them
        int left, top;         // printable area's corner on the sheet, pixels
        bool render;           // drawn again (slow: once is enough)
    };
    // Qt writes the media box in whole points: A4 is 842 x 595 there, not 841.89 x 595.276.
    const Case cases[] = {
        {"letter, 0.25 in side margins", letterWithSideMargins(), 4800, 6600, 612, 792, 150, 0,
         true},
        {"A4 landscape", a4Landscape(), 7016, 4958, 842, 595, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPrinter printer;
        printer.SetSettings(toPdf(c.page, "page.pdf"));
        ASSERT_EQ(printer.PageWidth(), c.width);
        ASSERT_EQ(printer.PageHeight(), c.height);
        printer.BeginDoc();
        drawTestPage(printer);
        printer.EndDoc();

        const pdfcheck::Info info = pdfcheck::info("page.pdf");
        ASSERT_TRUE(info.read);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.width, c.paperw, 0.5);
        EXPECT_NEAR(info.height, c.paperh, 0.5);
        if (!c.render) {
            continue;
        }

        const QImage sheet = pdfcheck::render("page.pdf");
        ASSERT_FALSE(sheet.isNull());
        ASSERT_GE(sheet.width(), c.left + c.width);
        ASSERT_GE(sheet.height(), c.top + c.height);
        const QImage& page = *printer.PageImage(0);
        const std::vector<QRgb> white(size_t(sheet.width()), 0xFFFFFFFFu);
        int differing = 0;
        int inkInMargins = 0;
        for (int y = 0; y < sheet.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
            if (y < c.top || y >= c.top + c.height) {
                inkInMargins += std::memcmp(row, white.data(), white.size() * 4) != 0;
                continue;
            }
            const QRgb* source = reinterpret_cast<const QRgb*>(page.constScanLine(y - c.top));
            differing += std::memcmp(row + c.left, source, size_t(c.width) * 4) != 0;
            inkInMargins += std::memcmp(row, white.data(), size_t(c.left) * 4) != 0;
            const int right = sheet.width() - c.left - c.width;
            inkInMargins +=
                std::memcmp(row + c.left + c.width, white.data(), size_t(right) * 4) != 0;
        }
        EXPECT_EQ(differing, 0) << "rows that the PDF changed";
        EXPECT_EQ(inkInMargins, 0) << "rows with ink outside the printable area";
        EXPECT_EQ(sheet.pixel(c.left, c.top), qRgb(0, 0, 255));
        EXPECT_EQ(sheet.pixel(c.left + c.width - 1, c.top + c.height - 1), qRgb(0, 128, 0));
    }
}

TEST(PrinterPdf, AFileThatCannotBeWrittenWholeRaisesOnceAndLeavesNoFile) {
    std::ofstream("plain") << "a file, not a folder";
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"folder is a regular file", "plain/page.pdf"},
        {"device full", "/dev/full"},
        {"no such folder", "missing/page.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPrinter printer;
        printer.SetSettings(toPdf(smallPaper(), c.path));
        printer.BeginDoc();
        drawTestPage(printer);
        try {
            printer.EndDoc();
            ADD_FAILURE() << "EndDoc reported success";
        } catch (const EFCreateError& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + c.path + "\""), std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(printer.Printing()) << "the document is ended all the same";
        EXPECT_FALSE(std::filesystem::exists("plain/page.pdf"));
        EXPECT_FALSE(temporaryFilesIn("."));
    }
    EXPECT_EQ(readFile("plain"), "a file, not a folder");
}

// A file-size limit stops the writer part-way, as a full disk would: the older file stays.
TEST(PrinterPdf, AWriteStoppedPartWayKeepsTheOlderFile) {
    std::ofstream("page.pdf") << "%PDF older job";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        TPrinter printer;
        printer.SetSettings(toPdf(smallPaper(), "page.pdf"));
        printer.BeginDoc();
        // Noise does not compress: the PDF grows well past the limit.
        std::mt19937 noise(7);
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 600; ++x) {
                printer.Canvas->Pixels[x][y] = TColor(noise() & 0xFFFFFF);
            }
        }
        int code = 3; // EndDoc reported success
        try {
            printer.EndDoc();
        } catch (const EFCreateError& e) {
            code = std::string(e.what()).find("\"page.pdf\"") != std::string::npos ? 0 : 2;
        }
        std::_Exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: success reported, 2: the file was not named";
    EXPECT_EQ(readFile("page.pdf"), "%PDF older job");
    EXPECT_FALSE(temporaryFilesIn("."));
}

} // namespace
