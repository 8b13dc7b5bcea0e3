// The printer as a document of page images: the canvas paints into the current page, EndDoc
// hands the pages to the sink. Printing them on paper is the sink's work.
#include "vcl/printers.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <vector>

#include "vcl/qtbridge.h"

namespace {

constexpr int kDpi = 300;
// A4 (210 mm x 297 mm) at 300 pixels per inch.
constexpr int kA4Width = 2480;
constexpr int kA4Height = 3508;

} // namespace

struct TPrinterImpl {
    std::vector<std::unique_ptr<QImage>> pages; // owned one by one: the canvas points into them
    bool printing = false;
    bool aborted = false;
    int width = kA4Width;
    int height = kA4Height;
    int dpi = kDpi;
    TPrinter::DocumentSink sink;
};

TPrinter::TPrinter() : Canvas(new TCanvas), d_(std::make_unique<TPrinterImpl>()) {
    // Eight points at the printer's resolution, as the screen's default is at 96.
    Canvas->Font->Height = (8 * kDpi + 36) / 72;
}

TPrinter::~TPrinter() {
    vcl::setCanvasTarget(Canvas, nullptr);
    delete Canvas;
}

namespace {

void addPage(TPrinterImpl& d, TCanvas* canvas) {
    auto page = std::make_unique<QImage>(d.width, d.height, QImage::Format_RGB32);
    if (page->isNull()) {
        throw Exception("Out of system resources");
    }
    page->fill(0xFFFFFFFFu);
    d.pages.push_back(std::move(page));
    vcl::setCanvasTarget(canvas, d.pages.back().get());
}

} // namespace

void TPrinter::BeginDoc() {
    if (d_->printing) {
        throw Exception("Printing in progress");
    }
    // The previous document's pages stay readable until a new one starts.
    vcl::setCanvasTarget(Canvas, nullptr);
    d_->pages.clear();
    d_->aborted = false;
    addPage(*d_, Canvas);
    d_->printing = true;
}

void TPrinter::NewPage() {
    if (!d_->printing) {
        throw Exception("Printer is not currently printing");
    }
    addPage(*d_, Canvas);
}

void TPrinter::EndDoc() {
    if (!d_->printing) {
        throw Exception("Printer is not currently printing");
    }
    d_->printing = false;
    vcl::setCanvasTarget(Canvas, nullptr);
    if (d_->sink) {
        d_->sink(*this);
    }
}

void TPrinter::Abort() {
    if (!d_->printing) {
        return;
    }
    d_->printing = false;
    d_->aborted = true;
    vcl::setCanvasTarget(Canvas, nullptr);
    d_->pages.clear();
}

int TPrinter::GetPageWidth() const {
    return d_->width;
}
int TPrinter::GetPageHeight() const {
    return d_->height;
}
bool TPrinter::GetPrinting() const {
    return d_->printing;
}
bool TPrinter::GetAborted() const {
    return d_->aborted;
}
int TPrinter::PixelsPerInch() const {
    return d_->dpi;
}

int TPrinter::PageCount() const {
    return int(d_->pages.size());
}

const QImage* TPrinter::PageImage(int index) const {
    if (index < 0 || index >= int(d_->pages.size())) {
        return nullptr;
    }
    return d_->pages[size_t(index)].get();
}

bool TPrinter::SavePage(int index, const std::string& path) const {
    const QImage* page = PageImage(index);
    if (page == nullptr) {
        return false;
    }
    const QByteArray suffix = QFileInfo(vcl::qs(path)).suffix().toLower().toLatin1();
    const bool known = QImageWriter::supportedImageFormats().contains(suffix);
    QImageWriter writer(vcl::qs(path), known ? suffix : QByteArray("png"));
    return writer.write(*page);
}

void TPrinter::SetSink(DocumentSink sink) {
    d_->sink = std::move(sink);
}

TPrinter* Printer() {
    static TPrinter printer;
    return &printer;
}
