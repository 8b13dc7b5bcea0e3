// The printer as a document of page images at 600 pixels per inch: the canvas paints into the
// current page, EndDoc paints the pages 1:1 into a PDF file or onto a printer of the system and
// then hands them to the sink.
#include "vcl/printers.h"

#include <QFileInfo>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cmath>
#include <cstring>
#include <vector>

#include "files/safefile.h"
#include "vcl/qtbridge.h"

namespace {

constexpr int kDpi = 600;

// Lengths are in points. SetSettings stores nothing that fails here, so the page code can rely on
// finite sizes and at least one pixel each way.
bool validSettings(const vcl::PrinterSettings& s) {
    const double lengths[] = {s.paperWidth, s.paperHeight, s.marginLeft,
                              s.marginTop,  s.marginRight, s.marginBottom};
    for (double v : lengths) {
        if (!std::isfinite(v) || v < 0.0 || v > 1.0e5) {
            return false;
        }
    }
    // The paper size is given upright while the margins belong to the page as it is turned, so
    // landscape swaps the sides before comparing.
    const double wide = s.landscape ? s.paperHeight : s.paperWidth;
    const double high = s.landscape ? s.paperWidth : s.paperHeight;
    if (!(s.marginLeft + s.marginRight < wide && s.marginTop + s.marginBottom < high)) {
        return false;
    }
    // Margins that leave less than a pixel between them leave no page to draw on either.
    int width = 0;
    int height = 0;
    // A pixel is 72 / 600 = 0.12 point, so margins that leave 0.1 point pass the test above but
    // round down to 0 pixels and are refused.
    vcl::PrintableArea(s, kDpi, width, height);
    return width >= 1 && height >= 1;
}

// A write-only, sequential device over the safe file: each write is checked by it, and a failed
// write fails the device, so the PDF writer's bytes never end up in a half-written file.
class SafeFileDevice : public QIODevice {
public:
    explicit SafeFileDevice(SafeFile& file) : file_(file) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        return file_.write(data, std::size_t(size)) ? size : -1;
    }

private:
    SafeFile& file_;
};

// A syserror of 0 means there is no system reason to add.
std::string cannotCreate(const std::string& name, int syserror) {
    std::string text = "Cannot create file \"" + name + "\".";
    if (syserror != 0) {
        text += std::string(" ") + std::strerror(syserror);
    }
    return text;
}

} // namespace

// The document between BeginDoc and EndDoc, and its finished pages afterwards. The pages outlive
// EndDoc so that PageImage and SavePage can still read them; the next BeginDoc or an Abort frees
// them.
struct TPrinterImpl {
    std::vector<std::unique_ptr<QImage>> pages; // owned one by one: the canvas points into them
    bool printing = false;
    bool aborted = false;
    vcl::PrinterSettings settings;
    TPrinter::DocumentSink sink;

    void paintPages(QPainter& painter, QPagedPaintDevice& device) const {
        // Lossless: without it Qt stores the page pictures as JPEG.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        for (size_t i = 0; i < pages.size(); ++i) {
            // Starting the painter already opens the first page, so a new one is needed only
            // between pages.
            if (i > 0) {
                device.newPage();
            }
            // Image and device both use kDpi, so one image pixel is one device pixel. The origin
            // is the corner inside the margins, matching the size addPage gives the images.
            painter.drawImage(QPoint(0, 0), *pages[i]);
        }
    }

    void writePdf(const std::string& title) const {
        const std::string& path = settings.fileName;
        SafeFile file(path);
        if (!file.isOpen()) {
            throw EFCreateError(cannotCreate(path, file.syserror()));
        }
        {
            // The inner block makes painter, writer and device go away, in that order, before
            // commit(), so all PDF output has reached the file by then.
            SafeFileDevice device(file);
            QPdfWriter writer(&device);
            writer.setResolution(kDpi);
            writer.setPageLayout(vcl::pageLayout(settings));
            writer.setTitle(vcl::qs(title));
            writer.setCreator(QStringLiteral("Mivelta"));
            QPainter painter;
            if (!painter.begin(&writer)) {
                file.abandon();
                throw EFCreateError(cannotCreate(path, 0));
            }
            paintPages(painter, writer);
            painter.end();
        }
        if (!file.commit()) {
            throw EFCreateError(cannotCreate(path, file.syserror()));
        }
    }

    void printOnPrinter(const std::string& title) const {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(vcl::qs(settings.printerName));
        // Resolution and layout have to be set before the painter begins, because Qt does not
        // change them on an active printer.
        printer.setResolution(kDpi);
        printer.setPageLayout(vcl::pageLayout(settings));
        printer.setDocName(vcl::qs(title));
        const std::string failed = "Cannot print to \"" + settings.printerName + "\".";
        if (!printer.isValid()) {
            throw EFCreateError(failed);
        }
        QPainter painter;
        if (!painter.begin(&printer)) {
            throw EFCreateError(failed);
        }
        paintPages(painter, printer);
        // A job can still fail while it is being finished, so both the result of end() and the
        // printer's state are checked after the last page.
        if (!painter.end() || printer.printerState() == QPrinter::Error) {
            throw EFCreateError(failed);
        }
    }
};

TPrinter::TPrinter() : Canvas(new TCanvas), d_(std::make_unique<TPrinterImpl>()) {
    Canvas->Font->PixelsPerInch = kDpi;
    // At 600 pixels per inch 8 points are 8 * 600 / 72, about 67 pixels.
    Canvas->Font->Size = 8;
}

TPrinter::~TPrinter() {
    // The canvas is detached while the page it may point at still exists; the pages go only after
    // this body, with d_.
    vcl::setCanvasTarget(Canvas, nullptr);
    delete Canvas;
}

namespace {

void addPage(TPrinterImpl& d, TCanvas* canvas) {
    int width = 0;
    int height = 0;
    vcl::PrintableArea(d.settings, kDpi, width, height);
    // A 612 x 792 point page without margins is 5100 x 6600 pixels, about 135 MB at 4 bytes a
    // pixel, and all pages of a document are held at once.
    auto page = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
    // QImage reports a failed allocation by being null. Throwing here leaves the page list and the
    // canvas target unchanged.
    if (page->isNull()) {
        throw Exception("Out of system resources");
    }
    // A new QImage has undefined contents, so the paper is painted white first.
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
    // This frees the images, which is why the canvas had to be detached first.
    d_->pages.clear();
    d_->aborted = false;
    addPage(*d_, Canvas);
    // Set last: if the first page cannot be created, the printer is not left in the printing
    // state.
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
    // Cleared before any output, so when writing or printing throws, a new BeginDoc is still
    // possible. The pages are kept in that case, but the sink is not called.
    d_->printing = false;
    // Ends drawing on the last page before the images are read.
    vcl::setCanvasTarget(Canvas, nullptr);
    switch (d_->settings.target) {
    case vcl::PrinterSettings::Target::PdfFile:
        d_->writePdf(Title);
        break;
    case vcl::PrinterSettings::Target::Printer:
        d_->printOnPrinter(Title);
        break;
    // Nothing is output; the pages go to the sink, if one is set.
    case vcl::PrinterSettings::Target::None:
        break;
    }
    if (d_->sink) {
        d_->sink(*this);
    }
}

// Drops the pages without output and without calling the sink. Outside a document it does nothing,
// where EndDoc would throw.
void TPrinter::Abort() {
    if (!d_->printing) {
        return;
    }
    d_->printing = false;
    d_->aborted = true;
    vcl::setCanvasTarget(Canvas, nullptr);
    d_->pages.clear();
}

// Computed from the settings, not from a page. They cannot change while printing, so the result
// fits the current page, but after a later SetSettings it may differ from the pages kept.
int TPrinter::GetPageWidth() const {
    int width = 0;
    int height = 0;
    vcl::PrintableArea(d_->settings, kDpi, width, height);
    return width;
}
int TPrinter::GetPageHeight() const {
    int width = 0;
    int height = 0;
    vcl::PrintableArea(d_->settings, kDpi, width, height);
    return height;
}
bool TPrinter::GetPrinting() const {
    return d_->printing;
}
bool TPrinter::GetAborted() const {
    return d_->aborted;
}
int TPrinter::PixelsPerInch() const {
    return kDpi;
}

const vcl::PrinterSettings& TPrinter::Settings() const {
    return d_->settings;
}

void TPrinter::SetSettings(const vcl::PrinterSettings& settings) {
    // All pages of one document share one layout, so changes wait until it has ended.
    if (d_->printing) {
        throw Exception("Printing in progress");
    }
    if (!validSettings(settings)) {
        throw Exception("Invalid page setup");
    }
    d_->settings = settings;
}

int TPrinter::PageCount() const {
    return int(d_->pages.size());
}

// The pointer is good until the next BeginDoc or Abort frees the pages; a bad index gives nullptr.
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
    // The format follows the extension in any letter case. With an unknown or missing one, PNG
    // data is written under the name as given.
    const QByteArray suffix = QFileInfo(vcl::qs(path)).suffix().toLower().toLatin1();
    const bool known = QImageWriter::supportedImageFormats().contains(suffix);
    QImageWriter writer(vcl::qs(path), known ? suffix : QByteArray("png"));
    return writer.write(*page);
}

void TPrinter::SetSink(DocumentSink sink) {
    d_->sink = std::move(sink);
}

// Created on the first call and shared by all callers until the program ends.
TPrinter* Printer() {
    static TPrinter printer;
    return &printer;
}

namespace vcl {

QPageLayout pageLayout(const PrinterSettings& s) {
    // The paper goes in upright and the orientation turns it. A size very close to a standard one
    // is taken as that standard size.
    const QPageSize size(QSizeF(s.paperWidth, s.paperHeight), QPageSize::Point, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(s.marginLeft, s.marginTop, s.marginRight, s.marginBottom),
                       QPageLayout::Point, QMarginsF(0, 0, 0, 0));
}

void PrintableArea(const PrinterSettings& settings, int dpi, int& width, int& height) {
    // Whole pixels inside the area (Qt would round up, past the edge of the paper).
    const QRectF area = vcl::pageLayout(settings).paintRect(QPageLayout::Point);
    // The small addition keeps a product that lands just under a whole number through rounding
    // from losing a pixel. 595 points give 4958.33, so 4958 pixels.
    width = int(std::floor(area.width() * dpi / 72.0 + 1e-6));
    height = int(std::floor(area.height() * dpi / 72.0 + 1e-6));
}

} // namespace vcl
