// The printer: a document of pages drawn through a canvas at the printer's resolution (A4 at
// 300 pixels per inch). EndDoc hands the finished pages to a sink; they are kept for reading too.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "vcl/classes.h"
#include "vcl/graphics.h"

class QImage;
struct TPrinterImpl;

class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;

    // Starts a document with one white page; raises Exception when one is already printing.
    void BeginDoc();
    // Ends the document and hands its pages to the sink.
    void EndDoc();
    void NewPage();
    // Drops the document being printed.
    void Abort();

    int GetPageWidth() const; // pixels of the page at the printer's resolution
    int GetPageHeight() const;
    bool GetPrinting() const;
    bool GetAborted() const;
    VCL_READ_PROPERTY(TPrinter, int, PageWidth);
    VCL_READ_PROPERTY(TPrinter, int, PageHeight);
    VCL_READ_PROPERTY(TPrinter, bool, Printing);
    VCL_READ_PROPERTY(TPrinter, bool, Aborted);

    // The pixels per inch of the printer canvas and its font.
    int PixelsPerInch() const;

    std::string Title;
    // Paints into the current page while printing; draws nothing otherwise.
    TCanvas* const Canvas;

    // Pages of the document being printed, or of the last one finished.
    int PageCount() const;
    // Writes page i as a picture (the format follows the extension, PNG by default); false when
    // there is no such page or the file cannot be written.
    bool SavePage(int index, const std::string& path) const;

    // Receives each finished document (the real printer, later); called by EndDoc.
    using DocumentSink = std::function<void(TPrinter& printer)>;
    void SetSink(DocumentSink sink);

    // Layer use only: the image of page i, or nullptr.
    const QImage* PageImage(int index) const;

private:
    std::unique_ptr<TPrinterImpl> d_;
};

// The one printer of the process.
TPrinter* Printer();
