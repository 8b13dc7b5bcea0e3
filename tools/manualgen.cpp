// mivelta_manualgen: lays out the user manual's XHTML source as a PDF. Usage:
// mivelta_manualgen SOURCE.html OUTPUT.pdf. Qt's rich-text layout does the pages; every chapter
// (each h1) starts a page of its own, and each page bears its number at the foot.
#include "generatorlog.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace {

int fail(const QString& message) {
    return generatorlog::fail("mivelta_manualgen", message);
}

// The source's own style sheet link is for a browser; the PDF gets its look from here, in the
// subset of CSS that Qt's rich text knows.
const char* const ManualStyle = R"(
    body { font-family: "DejaVu Sans"; font-size: 10pt; }
    h1 { font-size: 18pt; color: #b03020; page-break-before: always; margin-bottom: 8pt; }
    h1.title { font-size: 28pt; page-break-before: auto; margin-top: 120pt; }
    h2 { font-size: 13pt; margin-top: 12pt; }
    pre, code { font-family: "DejaVu Sans Mono"; font-size: 9pt; }
    span.menu { font-weight: bold; }
    td, th { padding: 3px; }
    th { background-color: #eeeeee; }
)";

} // namespace

int main(int argc, char** argv) {
    generatorlog::prepare();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        return fail("usage: mivelta_manualgen SOURCE.html OUTPUT.pdf");
    }

    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        return fail("cannot read " + args[1]);
    }
    const QString html = QString::fromUtf8(source.readAll());

    QTextDocument document;
    document.setDefaultStyleSheet(ManualStyle);
    document.setHtml(html);
    if (document.isEmpty()) {
        return fail(args[1] + " holds no text");
    }

    // Written beside the target and renamed once complete, so a failed run leaves no half PDF.
    QSaveFile file(args[2]);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail("cannot write " + args[2]);
    }
    QPdfWriter writer(&file);
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator("Mivelta");
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    // QTextDocument::print paginates the document to the page and numbers the pages.
    document.print(&writer);
    if (!file.commit()) {
        return fail("cannot write " + args[2]);
    }
    return 0;
}
