// The dialog components: each builds a request from its fields and asks the seam; the filter
// and default-extension helpers used by the Qt seam are here as plain functions.
#include "vcl/dialogs.h"

#include "vcl/printers.h"
#include "vcl/seam.h"

// Runs the file and printer dialogs and does the filter and extension text work around them. Each
// Execute passes the current state to the seam and writes back only an accepted answer, so a
// cancel changes nothing. Open and save share one Execute, told apart by save_, while both printer
// dialogs work on the same Printer(). The helpers rely on split putting descriptions at even
// positions and patterns at odd ones.
TOpenDialog::TOpenDialog(TComponent* owner) : TOpenDialog(owner, false) {}

// Both the public constructor and TSaveDialog come through here, the one place where save_ gets
// its value.
TOpenDialog::TOpenDialog(TComponent* owner, bool save) : TComponent(owner), save_(save) {}

bool TOpenDialog::Execute() {
    vcl::FileDialogRequest request;
    request.save = save_;
    request.title = Title;
    request.filter = Filter;
    request.filterIndex = FilterIndex;
    request.defaultExt = DefaultExt;
    request.initialDir = InitialDir;
    request.fileName = FileName;
    // A save dialog ignores the option, so it can still name a new file.
    request.mustExist = !save_ && Options.Contains(ofFileMustExist);
    std::optional<std::string> chosen = vcl::CurrentSeam().FileDialog(request);
    if (!chosen) {
        return false;
    }
    // The next Execute sends this path as the request's fileName.
    FileName = *chosen;
    return true;
}

TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner, true) {}

TPrintDialog::TPrintDialog(TComponent* owner) : TComponent(owner) {}

bool TPrintDialog::Execute() {
    const std::optional<vcl::PrinterSettings> chosen =
        vcl::CurrentSeam().PrintDialog(Printer()->Settings());
    if (chosen) {
        Printer()->SetSettings(*chosen);
    }
    return chosen.has_value();
}

TPrinterSetupDialog::TPrinterSetupDialog(TComponent* owner) : TComponent(owner) {}

bool TPrinterSetupDialog::Execute() {
    const std::optional<vcl::PrinterSettings> chosen =
        vcl::CurrentSeam().PrinterSetupDialog(Printer()->Settings());
    if (chosen) {
        Printer()->SetSettings(*chosen);
    }
    return chosen.has_value();
}

namespace vcl::detail {

namespace {

// Empty parts are kept, so positions stay meaningful: "a||b" gives "a", "", "b", and an empty
// string gives one empty part.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = s.find(sep); at != std::string::npos; at = s.find(sep, start)) {
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(s.substr(start));
    return parts;
}

std::string trimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    // Without the npos test, substr would throw on an all-blank string. For "  *.cad " b is 2 and
    // the last non-blank is 6, so 5 characters are kept.
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace

std::vector<std::string> qtNameFilters(const std::string& filter) {
    std::vector<std::string> out;
    // Otherwise split's single empty part would come out as the filter " (*)".
    if (filter.empty()) {
        return out;
    }
    std::vector<std::string> parts = split(filter, '|');
    for (size_t i = 0; i < parts.size(); i += 2) {
        std::string joined;
        if (i + 1 < parts.size()) {
            for (const std::string& one : split(parts[i + 1], ';')) {
                std::string p = trimBlanks(one);
                // Skips blank patterns: "CAD|*.cad; ;*.dxf" gives "CAD (*.cad *.dxf)".
                if (!p.empty()) {
                    joined += (joined.empty() ? "" : " ") + p;
                }
            }
        }
        out.push_back(parts[i] + " (" + (joined.empty() ? "*" : joined) + ")");
    }
    return out;
}

std::string withDefaultExt(const std::string& path, const std::string& ext) {
    std::string e = !ext.empty() && ext[0] == '.' ? ext.substr(1) : ext;
    // Only the last path part is examined, so the dot in "/a.b/plan" does not count as an
    // extension.
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searching from position 1 lets ".profile" still get an extension, while "plan." already
    // counts as having one.
    if (e.empty() || name.empty() || name.find('.', 1) != std::string::npos) {
        return path;
    }
    return path + "." + e;
}

std::string appendedExtension(const std::string& filter, int filterIndex,
                              const std::string& defaultExt) {
    if (defaultExt.empty()) {
        return "";
    }
    // An index outside the entries selects the first, as the shown dialog does.
    const std::vector<std::string> parts = split(filter, '|');
    // Rounds up so that a last description without a pattern counts: 3 parts make 2 entries.
    const size_t entries = (parts.size() + 1) / 2;
    const size_t entry =
        filterIndex >= 1 && size_t(filterIndex) <= entries ? size_t(filterIndex) - 1 : 0;
    // Entry 1, the second, has its pattern at position 3. An empty filter gives position 1 of a
    // single part, hence the range check below.
    const size_t at = entry * 2 + 1;
    if (at >= parts.size()) {
        return defaultExt;
    }
    const std::string pattern = trimBlanks(parts[at]);
    // The length test rejects a bare "*."; the character search also turns down "*.tar.gz" and
    // lists such as "*.cad;*.dxf".
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0 ||
        pattern.find_first_of("*?[;. ", 2) != std::string::npos) {
        return defaultExt;
    }
    return pattern.substr(2);
}

} // namespace vcl::detail
