// The one door through which the program waits for a person or leaves the process: message
// boxes, file and print dialogs, the beep, the shell and the process end. The normal seam uses
// Qt; tests install a TestSeam that answers from queues and keeps a log.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vcl/printers.h"

// Windows message-box flags and answers, as the program passes and tests them.
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_ABORTRETRYIGNORE = 0x2;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_RETRYCANCEL = 0x5;
constexpr int MB_ICONHAND = 0x10;
constexpr int MB_ICONSTOP = MB_ICONHAND;
constexpr int MB_ICONERROR = MB_ICONHAND;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONEXCLAMATION = 0x30;
constexpr int MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr int MB_ICONASTERISK = 0x40;
constexpr int MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr int MB_DEFBUTTON1 = 0x0;
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int MB_DEFBUTTON3 = 0x200;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

namespace vcl {

// What a file dialog is asked to show.
struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::string filter;     // the library's form: "\"cad Files\"|*.cad"
    int filterIndex = 1;    // 1-based, as the library counts
    std::string defaultExt; // the dialog's DefaultExt (detail::appendedExtension applies it)
    std::string initialDir;
    std::string fileName;   // the dialog's remembered name
    bool mustExist = false; // an open dialog that accepts existing files only
};

class Seam {
public:
    virtual ~Seam() = default;
    // A modal box; returns IDOK, IDYES, ... as Windows does.
    virtual int MessageBox(const std::string& text, const std::string& caption, int flags) = 0;
    // ShowMessage: a box with the application title and an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // The chosen path (a name typed without an extension has the one its filter names), or
    // nothing when cancelled.
    virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;
    // The print dialog (printer or PDF file, and the page) and the printer-setup dialog (paper,
    // orientation, margins), each shown with the current settings: the person's choices, or
    // nothing when cancelled.
    virtual std::optional<PrinterSettings> PrintDialog(const PrinterSettings& current) = 0;
    virtual std::optional<PrinterSettings> PrinterSetupDialog(const PrinterSettings& current) = 0;
    virtual void Beep() = 0;
    // Hands a file to the desktop (the "open" verb).
    virtual void ShellOpen(const std::string& path) = 0;
    // Ends the process at once with no static finalisation.
    [[noreturn]] virtual void ExitProcess(int code) = 0;
};

// The seam in force (the Qt one unless a test installed its own).
Seam& CurrentSeam();
// Installs a seam (nullptr restores the Qt one); the caller keeps ownership.
void SetSeam(Seam* seam);

// Ending the process under a TestSeam throws this; it is no std::exception, so the handler
// boundary lets it through to the test.
struct TestExit {
    int code;
};

// Answers from queues and keeps a log. An interaction that a test did not queue an answer for is
// reported through OnUnexpected (the test harness makes it a test failure) and answered with
// Cancel / No / nothing.
class TestSeam : public Seam {
public:
    struct Box {
        std::string text;
        std::string caption;
        int flags;
    };
    std::vector<Box> boxes; // every MessageBox and ShowMessage (caption "" for the latter)
    std::vector<FileDialogRequest> fileDialogs;
    std::vector<std::string> opened; // ShellOpen paths
    int beeps = 0;
    int printDialogs = 0; // print and printer-setup dialogs shown

    std::deque<int> boxAnswers;
    std::deque<std::optional<std::string>> fileAnswers; // nullopt: the user cancelled
    // Answers of the print and printer-setup dialogs, in the order they are shown (nullopt: the
    // user cancelled).
    std::deque<std::optional<PrinterSettings>> printAnswers;
    // ShowMessage boxes need no answer unless this is set.
    bool showMessageNeedsAnswer = false;

    std::function<void(const std::string& what)> OnUnexpected;

    void QueueBox(int answer) { boxAnswers.push_back(answer); }
    void QueueFile(const std::string& path) { fileAnswers.push_back(path); }
    void QueueFileCancel() { fileAnswers.push_back(std::nullopt); }
    void QueuePrint(const PrinterSettings& chosen) { printAnswers.push_back(chosen); }
    void QueuePrintCancel() { printAnswers.push_back(std::nullopt); }

    int MessageBox(const std::string& text, const std::string& caption, int flags) override;
    void ShowMessage(const std::string& text) override;
    std::optional<std::string> FileDialog(const FileDialogRequest& request) override;
    std::optional<PrinterSettings> PrintDialog(const PrinterSettings& current) override;
    std::optional<PrinterSettings> PrinterSetupDialog(const PrinterSettings& current) override;
    void Beep() override;
    void ShellOpen(const std::string& path) override;
    [[noreturn]] void ExitProcess(int code) override;

private:
    void unexpected(const std::string& what);
    std::optional<PrinterSettings> nextPrintAnswer(const char* what);
};

} // namespace vcl

// The program's calls, in the library's names.
void ShowMessage(const std::string& text);
void Beep();
// ShellExecute(owner, "open", path, params, dir, show): only the "open" verb is supported.
int ShellExecute(void* owner, const std::string& verb, const std::string& path,
                 const std::string& params = "", const std::string& dir = "", int show = 10);
constexpr int SW_SHOWDEFAULT = 10;
constexpr int SW_SHOWNORMAL = 1;
// Ends the process at once (std::_Exit under the Qt seam).
[[noreturn]] void ExitProcess(int code);
