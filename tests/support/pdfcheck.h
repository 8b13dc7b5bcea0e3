// What the printing tests share: their papers, and a written PDF read back by poppler (Debian's
// poppler-utils, installed by scripts/install-deps): its page count and size from pdfinfo, and its
// page drawn again by pdftocairo at the printer's resolution. (Not pdftoppm: it smooths the page
// picture.)
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "vcl/printers.h"

namespace pdfcheck {

// The two papers the printing tests use: letter with 0.25 in side margins (4800 x 6600 pixels at
// 600 ppi) and A4 turned to landscape without margins.
inline vcl::PrinterSettings letterWithSideMargins() {
    vcl::PrinterSettings s;
    s.paperWidth = 612.0;
    s.paperHeight = 792.0;
    s.marginLeft = s.marginRight = 18.0; // 0.25 in
    return s;
}

inline vcl::PrinterSettings a4Landscape() {
    vcl::PrinterSettings s;
    s.paperWidth = 595.276;
    s.paperHeight = 841.89;
    s.landscape = true;
    return s;
}

// The program on the PATH, or "" when it is not installed.
inline std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

inline bool popplerInstalled() {
    return !onPath("pdfinfo").empty() && !onPath("pdftocairo").empty();
}

#define SKIP_WITHOUT_POPPLER()                                                                     \
    do {                                                                                           \
        if (!pdfcheck::popplerInstalled()) {                                                       \
            GTEST_SKIP() << "pdfinfo and pdftocairo are not installed (Debian package "            \
                            "poppler-utils, installed by scripts/install-deps): the PDF is not "   \
                            "checked";                                                             \
        }                                                                                          \
    } while (false)

// What a command printed on its standard output; `status` gets its exit status.
inline std::string run(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return out;
    }
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    status = ::pclose(pipe);
    return out;
}

inline std::string quoted(const std::string& path) {
    std::string q = "'";
    for (char c : path) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

struct Info {
    bool read = false; // pdfinfo took the file
    int pages = 0;
    double width = 0.0; // points
    double height = 0.0;
};

inline Info info(const std::string& pdf) {
    Info i;
    int status = 0;
    const std::string out = run("pdfinfo " + quoted(pdf) + " 2>/dev/null", status);
    i.read = status == 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Pages:", 0) == 0) {
            i.pages = std::atoi(line.c_str() + 6);
        } else if (line.rfind("Page size:", 0) == 0) {
            std::sscanf(line.c_str() + 10, "%lf x %lf", &i.width, &i.height);
        }
    }
    return i;
}

// The first page drawn by pdftocairo at `dpi` (a null image when it failed).
inline QImage render(const std::string& pdf, int dpi = 600) {
    const std::string stem = pdf + ".page";
    int status = 0;
    run("pdftocairo -png -singlefile -r " + std::to_string(dpi) + " " + quoted(pdf) + " " +
            quoted(stem) + " 2>/dev/null",
        status);
    if (status != 0) {
        return QImage();
    }
    QImageReader::setAllocationLimit(1024); // megabytes: a page at 600 ppi passes Qt's default
    QImage page(QString::fromStdString(stem + ".png"));
    std::remove((stem + ".png").c_str());
    return page.convertToFormat(QImage::Format_RGB32);
}

} // namespace pdfcheck
