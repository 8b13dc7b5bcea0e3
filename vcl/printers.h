// The printer: a document of pages drawn through a canvas at 600 pixels per inch, each page the
// printable area of the paper that the printer-setup dialog chose (origin at its corner). EndDoc
// sends the pages, painted 1:1 and lossless, to the target the print dialog chose: a PDF file
// (written whole through a temporary file, or not at all) or a printer of the system.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "vcl/classes.h"
#include "vcl/graphics.h"

class QImage;
struct TPrinterImpl;

namespace vcl {

// What the printer-setup and print dialogs choose. Lengths are in points (1/72 inch).
struct PrinterSettings {
    // The paper as the sheet stands upright (A4 by default), turned when landscape.
    double paperWidth = 595.276;
    double paperHeight = 841.89;
    bool landscape = false;
    // Margins of the page as it is printed (after turning), around the printable area.
    double marginLeft = 0.0;
    double marginTop = 0.0;
    double marginRight = 0.0;
    double marginBottom = 0.0;

    enum class Target { None, PdfFile, Printer };
    // None keeps the pages for reading only (nothing leaves the program).
    Target target = Target::None;
    std::string fileName;    // the PDF file
    std::string printerName; // the system's printer (its queue name)
};

} // namespace vcl

class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;

    // Starts a document with one white page; raises Exception when one is already printing.
    void BeginDoc();
    // Ends the document, sends its pages to the target, then hands them to the sink. A target
    // that cannot take them raises EFCreateError naming the file or printer; the document is
    // ended all the same and an older file of that name is left as it was.
    void EndDoc();
    void NewPage();
    // Drops the document being printed.
    void Abort();

    int GetPageWidth() const; // pixels of the printable area at the printer's resolution
    int GetPageHeight() const;
    bool GetPrinting() const;
    bool GetAborted() const;
    VCL_READ_PROPERTY(TPrinter, int, PageWidth);
    VCL_READ_PROPERTY(TPrinter, int, PageHeight);
    VCL_READ_PROPERTY(TPrinter, bool, Printing);
    VCL_READ_PROPERTY(TPrinter, bool, Aborted);

    // The pixels per inch of the printer canvas and its font.
    int PixelsPerInch() const;

    // The paper, margins and target; the dialogs write them. Raises Exception while printing, and
    // for a page whose margins leave no printable pixel (the settings are then kept).
    const vcl::PrinterSettings& Settings() const;
    void SetSettings(const vcl::PrinterSettings& settings);

    std::string Title;
    // Paints into the current page while printing; draws nothing otherwise.
    TCanvas* const Canvas;

    // Pages of the document being printed, or of the last one finished.
    int PageCount() const;
    // Writes page i as a picture (the format follows the extension, PNG by default); false when
    // there is no such page or the file cannot be written.
    bool SavePage(int index, const std::string& path) const;

    // Receives each finished document after it went to its target; called by EndDoc.
    using DocumentSink = std::function<void(TPrinter& printer)>;
    void SetSink(DocumentSink sink);

    // Layer use only: the image of page i, or nullptr.
    const QImage* PageImage(int index) const;

private:
    std::unique_ptr<TPrinterImpl> d_;
};

// The one printer of the process.
TPrinter* Printer();

namespace vcl {

// The printable area of `settings` in pixels at `dpi` (width and height).
void PrintableArea(const PrinterSettings& settings, int dpi, int& width, int& height);

} // namespace vcl
