// The file and print dialog components: each object keeps its settings and FileName between
// uses and asks the seam (vcl/seam.h) to show the dialog, so tests answer them from a queue.
#pragma once

#include <string>
#include <vector>

#include "vcl/classes.h"

enum TOpenOption : unsigned {
    ofReadOnly = 1u << 0,
    ofOverwritePrompt = 1u << 1,
    ofHideReadOnly = 1u << 2,
    ofNoChangeDir = 1u << 3,
    ofShowHelp = 1u << 4,
    ofNoValidate = 1u << 5,
    ofAllowMultiSelect = 1u << 6,
    ofExtensionDifferent = 1u << 7,
    ofPathMustExist = 1u << 8,
    ofFileMustExist = 1u << 9,
    ofCreatePrompt = 1u << 10,
    ofNoReadOnlyReturn = 1u << 11,
    ofEnableSizing = 1u << 12,
};

// A set of TOpenOption. Only ofFileMustExist changes what the dialog does (an open dialog then
// accepts existing files only); the others are kept for the program. ofOverwritePrompt is not
// acted on: the program asks before overwriting.
class TOpenOptions {
public:
    TOpenOptions() = default;
    explicit TOpenOptions(unsigned bits) : bits_(bits) {}
    bool Contains(TOpenOption o) const { return (bits_ & o) != 0; }
    TOpenOptions& operator<<(TOpenOption o) {
        bits_ |= o;
        return *this;
    }
    TOpenOptions& operator>>(TOpenOption o) {
        bits_ &= ~unsigned(o);
        return *this;
    }
    unsigned Bits() const { return bits_; }
    bool operator==(const TOpenOptions& o) const { return bits_ == o.bits_; }

private:
    unsigned bits_ = 0;
};

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner);

    std::string Title;
    // Description and pattern pairs separated by "|": "\"cad Files\"|*.cad|All|*.*".
    std::string Filter;
    int FilterIndex = 1;
    // When set, a chosen name without an extension gets one: the extension that the selected
    // filter entry names ("*.cad" gives ".cad"), or DefaultExt itself when the entry names no
    // single extension ("*.*", "*.cad;*.dxf"). Empty: names are taken as typed.
    std::string DefaultExt;
    std::string FileName;
    std::string InitialDir;
    TOpenOptions Options{ofHideReadOnly | ofEnableSizing};

    // Shows the dialog; on acceptance stores the chosen path in FileName and returns true. A
    // cancel returns false and keeps FileName.
    bool Execute();

protected:
    TOpenDialog(TComponent* owner, bool save);

private:
    bool save_;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* owner);
};

// The print dialog: the printer (or a PDF file) and the page for the one printer of the process
// (Printer()). True when the user accepted; the choices are then the printer's settings.
class TPrintDialog : public TComponent {
public:
    explicit TPrintDialog(TComponent* owner);
    bool Execute();
};

// The printer-setup dialog: paper, orientation and margins of Printer(), as TPrintDialog.
class TPrinterSetupDialog : public TComponent {
public:
    explicit TPrinterSetupDialog(TComponent* owner);
    bool Execute();
};

namespace vcl::detail {

// The library's filter as Qt name filters: "\"cad Files\"|*.cad" gives "\"cad Files\" (*.cad)";
// patterns joined by ";" are separated by blanks; a description without a pattern gets "*".
std::vector<std::string> qtNameFilters(const std::string& filter);

// The path with "." and ext appended when its file name has no extension (a "." after the
// name's first character); ext may start with a dot; an empty ext or name changes nothing.
std::string withDefaultExt(const std::string& path, const std::string& ext);

// The extension (without its dot) a dialog appends to a name typed without one: that of filter
// entry `filterIndex` (1-based; outside the entries, the first) when its pattern is one "*.ext"
// without wildcards in ext, else defaultExt; nothing when defaultExt is empty.
std::string appendedExtension(const std::string& filter, int filterIndex,
                              const std::string& defaultExt);

} // namespace vcl::detail
