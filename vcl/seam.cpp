// The seam in force, the Qt seam (message boxes, file and print dialogs, beep, desktop, process
// end) and the test seam that answers from queues. Each Qt box and dialog runs its own nested
// event loop (exec), so timers and painting go on while it is open.
#include "vcl/seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/qtbridge.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {

// ---- the Qt seam

struct BoxButton {
    QMessageBox::StandardButton qt;
    int id;
};

// The buttons of a box type, in the order Windows shows them (the default-button flags count
// in this order).
std::vector<BoxButton> boxButtons(int type) {
    switch (type) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT},
                {QMessageBox::Retry, IDRETRY},
                {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    // Plain MB_OK and unknown types both end here, so the list is never empty and MessageBox may
    // index its first element.
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon boxIcon(int flags) {
    // The second hex digit of the flags holds the icon; the lowest digit holds the button type and
    // the third the default button. With the Windows values, 0x124 is a Yes/No box (4) with a
    // question icon (0x20) and its second button as default (0x100).
    switch (flags & 0xF0) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Keeps a parentless dialog above the active window without making it its child (disabling a
// parent would disable the dialog too).
void stayAboveActiveWindow(QWidget& dialog) {
    QWidget* active = QApplication::activeWindow();
    // With no active window, or one that has no native window yet, there is nothing to attach to
    // and the dialog stands alone.
    if (active == nullptr || active->windowHandle() == nullptr) {
        return;
    }
    // Called for its side effect: it creates the native window, and until that exists
    // windowHandle() is null and no transient parent can be set.
    dialog.winId();
    if (dialog.windowHandle() != nullptr) {
        dialog.windowHandle()->setTransientParent(active->windowHandle());
    }
}

// A Qt printer standing for the current settings while a dialog shows them, and the settings
// the dialog left in it.
void toQPrinter(const PrinterSettings& s, QPrinter& printer) {
    printer.setPageLayout(pageLayout(s));
    // With target None neither name is set, and the QPrinter keeps the output its constructor
    // chose.
    if (s.target == PrinterSettings::Target::Printer) {
        printer.setPrinterName(qs(s.printerName));
    } else if (s.target == PrinterSettings::Target::PdfFile) {
        printer.setOutputFileName(qs(s.fileName));
    }
}

// Takes the settings by value as a starting point and overwrites just paper, orientation and
// margins. Target, file name and printer name pass through unchanged, and both print dialogs build
// on that.
PrinterSettings fromQPrinter(const QPrinter& printer, PrinterSettings s) {
    const QPageLayout layout = printer.pageLayout();
    // The page size is that of the upright sheet whatever the orientation, as PrinterSettings
    // wants it: landscape A4 still gives about 595 by 842 points, with landscape set to true.
    const QSizeF paper = layout.pageSize().size(QPageSize::Point);
    s.paperWidth = paper.width();
    s.paperHeight = paper.height();
    s.landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF m = layout.margins(QPageLayout::Point);
    s.marginLeft = m.left();
    s.marginTop = m.top();
    s.marginRight = m.right();
    s.marginBottom = m.bottom();
    return s;
}

class QtSeam : public Seam {
public:
    int MessageBox(const std::string& text, const std::string& caption, int flags) override {
        QMessageBox box;
        box.setWindowTitle(qs(caption));
        // Qt would otherwise guess the format and could render a text that looks like HTML as
        // markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(qs(text));
        box.setIcon(boxIcon(flags));
        std::vector<BoxButton> buttons = boxButtons(flags & 0xF);
        // Escape answers Cancel, else No, else the only button; Abort/Retry/Ignore keeps Qt's.
        int escapeId = buttons.size() == 1 ? buttons[0].id : 0;
        // Finds the id for Escape whatever the button order. For Yes/No/Cancel, No is taken first
        // and Cancel then replaces it; for Yes/No it stays No; for Abort/Retry/Ignore nothing
        // matches and it stays 0.
        for (const BoxButton& b : buttons) {
            if (b.id == IDCANCEL || (b.id == IDNO && escapeId != IDCANCEL)) {
                escapeId = b.id;
            }
        }
        QAbstractButton* escape = nullptr;
        for (const BoxButton& b : buttons) {
            QAbstractButton* added = box.addButton(b.qt);
            if (b.id == escapeId) {
                escape = added;
            }
        }
        if (escape != nullptr) {
            box.setEscapeButton(escape);
        }
        // Zero-based position of the default button: 0x100 gives 1, the second button. A position
        // past the end, such as 0x200 on a two-button box, falls back to the first.
        size_t def = size_t((flags >> 8) & 0xF);
        box.setDefaultButton(buttons[def < buttons.size() ? def : 0].qt);
        stayAboveActiveWindow(box);
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        // No button was clicked, for instance when the box was closed by other means. The caller
        // still gets an answer: the Escape one, or IDCANCEL for Abort/Retry/Ignore.
        if (clicked == nullptr) {
            return escapeId != 0 ? escapeId : IDCANCEL;
        }
        // Translates the clicked Qt button back to its Windows id through the same table that
        // built the box.
        QMessageBox::StandardButton which = box.standardButton(clicked);
        for (const BoxButton& b : buttons) {
            if (b.qt == which) {
                return b.id;
            }
        }
        return IDCANCEL;
    }

    void ShowMessage(const std::string& text) override {
        QMessageBox box;
        box.setWindowTitle(qs(Application->Title()));
        box.setTextFormat(Qt::PlainText);
        box.setText(qs(text));
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        stayAboveActiveWindow(box);
        box.exec();
    }

    // Returns the chosen path, or nullopt when the dialog is cancelled or leaves no selection.
    std::optional<std::string> FileDialog(const FileDialogRequest& request) override {
        QFileDialog dialog(nullptr, qs(request.title));
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        // An existing file is returned without a question, so asking before it is overwritten is
        // up to the caller.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        QStringList filters;
        for (const std::string& f : detail::qtNameFilters(request.filter)) {
            filters << qs(f);
        }
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // filterIndex counts from 1, as in Windows: 2 selects filters.at(1). Zero, or a number
            // past the list, selects the first filter.
            int index = request.filterIndex - 1;
            dialog.selectNameFilter(filters.at(index >= 0 && index < filters.size() ? index : 0));
        }
        // The extension a bare name gets follows the filter the person has selected.
        const auto suffixFor = [&request](int filterIndex) {
            return qs(detail::appendedExtension(request.filter, filterIndex, request.defaultExt));
        };
        dialog.setDefaultSuffix(suffixFor(request.filterIndex));
        // The lambda holds references to locals of this function. That works because the dialog is
        // itself a local and runs inside exec() below.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &filters, &suffixFor](const QString& chosen) {
                             // The signal gives the filter's text; its position plus one is the
                             // 1-based index that suffixFor expects.
                             dialog.setDefaultSuffix(suffixFor(int(filters.indexOf(chosen)) + 1));
                         });
        if (!request.initialDir.empty()) {
            dialog.setDirectory(qs(request.initialDir));
        }
        // Set after the folder, so a file name that carries its own path wins over initialDir.
        if (!request.fileName.empty()) {
            dialog.selectFile(qs(request.fileName));
        }
        stayAboveActiveWindow(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        // Reads the suffix back from the dialog rather than from the request, so a filter switched
        // while it was open decides the extension.
        return detail::withDefaultExt(ss(dialog.selectedFiles().first()),
                                      ss(dialog.defaultSuffix()));
    }

    std::optional<PrinterSettings> PrintDialog(const PrinterSettings& current) override {
        QPrinter printer(QPrinter::HighResolution);
        toQPrinter(current, printer);
        QPrintDialog dialog(&printer);
        stayAboveActiveWindow(dialog);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        // Starts from the current settings, so the name belonging to the target not chosen
        // survives: picking a printer keeps the earlier fileName. Read target to know which name
        // counts.
        PrinterSettings chosen = fromQPrinter(printer, current);
        // Qt's own "Print to File (PDF)" entry sets a PDF output; any other is a system printer.
        if (printer.outputFormat() == QPrinter::PdfFormat) {
            chosen.target = PrinterSettings::Target::PdfFile;
            chosen.fileName = ss(printer.outputFileName());
        } else {
            chosen.target = PrinterSettings::Target::Printer;
            chosen.printerName = ss(printer.printerName());
        }
        return chosen;
    }

    std::optional<PrinterSettings> PrinterSetupDialog(const PrinterSettings& current) override {
        QPrinter printer(QPrinter::HighResolution);
        toQPrinter(current, printer);
        QPageSetupDialog dialog(&printer);
        stayAboveActiveWindow(dialog);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        // Only the page layout comes back from this dialog; a different printer picked in it does
        // not change target or printerName.
        return fromQPrinter(printer, current);
    }

    void Beep() override { QApplication::beep(); }

    void ShellOpen(const std::string& path) override {
        // fromLocalFile takes the text as a path, so characters such as "#" or "?" in a file name
        // are not read as parts of a URL.
        QDesktopServices::openUrl(QUrl::fromLocalFile(qs(path)));
    }

    [[noreturn]] void ExitProcess(int code) override {
        // _Exit flushes no streams and runs no destructors or atexit handlers. This line writes
        // out the C streams; anything else that must be kept has to be saved before the call.
        std::fflush(nullptr);
        std::_Exit(code);
    }
};

// Not owned; null means the Qt seam is in force.
Seam* installed = nullptr;

QtSeam& qtSeam() {
    // Built at the first call, so a run that always has another seam installed never creates it.
    static QtSeam seam;
    return seam;
}

} // namespace

Seam& CurrentSeam() {
    if (installed != nullptr) {
        return *installed;
    }
    return qtSeam();
}

// The seam must outlive its installation, because just the pointer is kept. Passing nullptr brings
// the Qt seam back.
void SetSeam(Seam* seam) {
    installed = seam;
}

// ---- the test seam

void TestSeam::unexpected(const std::string& what) {
    // Without a handler the process aborts, so the fallback answers in the callers below are
    // reached only when OnUnexpected is set and returns.
    if (OnUnexpected) {
        OnUnexpected(what);
        return;
    }
    std::fprintf(stderr, "unexpected interaction: %s\n", what.c_str());
    std::abort();
}

int TestSeam::MessageBox(const std::string& text, const std::string& caption, int flags) {
    // Recorded before an answer is looked for, so a box that nobody expected is in the list too.
    boxes.push_back(Box{text, caption, flags});
    if (boxAnswers.empty()) {
        unexpected("message box \"" + text + "\" (caption \"" + caption + "\")");
        // A Yes/No box has no Cancel button, so its fallback is No; every other type falls back to
        // IDCANCEL.
        return (flags & 0xF) == MB_YESNO ? IDNO : IDCANCEL;
    }
    int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
}

void TestSeam::ShowMessage(const std::string& text) {
    boxes.push_back(Box{text, "", MB_OK});
    // By default the text is just recorded. When an answer is required, one entry is taken from
    // the queue shared with MessageBox and its value is ignored.
    if (!showMessageNeedsAnswer) {
        return;
    }
    if (boxAnswers.empty()) {
        unexpected("ShowMessage \"" + text + "\"");
        return;
    }
    boxAnswers.pop_front();
}

std::optional<std::string> TestSeam::FileDialog(const FileDialogRequest& request) {
    fileDialogs.push_back(request);
    if (fileAnswers.empty()) {
        unexpected(std::string(request.save ? "save" : "open") + " dialog \"" + request.title +
                   "\"");
        return std::nullopt;
    }
    // A queued nullopt stands for a cancelled dialog, unlike an empty queue, which is reported as
    // unexpected.
    std::optional<std::string> answer = fileAnswers.front();
    fileAnswers.pop_front();
    // The queued path is what the person typed; the dialog adds the extension of its filter.
    if (answer) {
        // The extension comes from the requested filter, since no one can switch filters here.
        answer = detail::withDefaultExt(
            *answer,
            detail::appendedExtension(request.filter, request.filterIndex, request.defaultExt));
    }
    return answer;
}

std::optional<PrinterSettings> TestSeam::nextPrintAnswer(const char* what) {
    // One counter and one queue serve both print dialogs, so answers must be queued in the order
    // the dialogs open. The current settings are not merged in: a queued answer has to be
    // complete.
    ++printDialogs;
    if (printAnswers.empty()) {
        unexpected(what);
        return std::nullopt;
    }
    std::optional<PrinterSettings> answer = printAnswers.front();
    printAnswers.pop_front();
    return answer;
}

std::optional<PrinterSettings> TestSeam::PrintDialog(const PrinterSettings&) {
    return nextPrintAnswer("print dialog");
}

std::optional<PrinterSettings> TestSeam::PrinterSetupDialog(const PrinterSettings&) {
    return nextPrintAnswer("printer setup dialog");
}

void TestSeam::Beep() {
    ++beeps;
}

void TestSeam::ShellOpen(const std::string& path) {
    opened.push_back(path);
}

void TestSeam::ExitProcess(int code) {
    // Leaves by exception so that a test can catch the exit code. The stack unwinds and
    // destructors run, unlike in the Qt seam.
    throw TestExit{code};
}

} // namespace vcl

// ---- the program's calls

void ShowMessage(const std::string& text) {
    vcl::CurrentSeam().ShowMessage(text);
}

void Beep() {
    vcl::CurrentSeam().Beep();
}

int ShellExecute(void* /*owner*/, const std::string& verb, const std::string& path,
                 const std::string& /*params*/, const std::string& /*dir*/, int /*show*/) {
    // Any verb but "open", in whatever case, returns 0 before the seam is asked.
    if (LowerCase(verb) != "open") {
        return 0;
    }
    // A bare or relative name means a file of the current folder, as the Windows shell takes it;
    // the desktop would read it as a relative URL that names nothing.
    std::string file = path;
    // The error_code form does not throw when the current folder cannot be read; the name is then
    // passed on as given.
    std::error_code ec;
    // In folder /srv/app, "docs/a.txt" becomes "/srv/app/docs/a.txt"; absolute and empty paths
    // stay as they are.
    if (!file.empty() && file.front() != '/') {
        const std::filesystem::path here = std::filesystem::current_path(ec);
        if (!ec) {
            file = (here / file).string();
        }
    }
    vcl::CurrentSeam().ShellOpen(file);
    // On Windows a result above 32 means success. Here it says that the request was handed to the
    // seam, not that something opened.
    return 42;
}

void ExitProcess(int code) {
    vcl::CurrentSeam().ExitProcess(code);
    std::abort(); // a seam's ExitProcess never returns; this keeps the compiler sure of it
}
