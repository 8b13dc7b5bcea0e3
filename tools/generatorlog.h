// What the Qt-based build-time generators share: their failure line on stderr, and a message
// handler that keeps the offscreen platform's runtime-folder note out of the build log.
#pragma once

#include <cstdio>

#include <QString>

namespace generatorlog {

// Prints "<program>: <message>" and returns the exit status of a failed run.
inline int fail(const char* program, const QString& message) {
    std::fprintf(stderr, "%s: %s\n", program, qPrintable(message));
    return 1;
}

inline void messages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg && text.startsWith("QStandardPaths:")) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace generatorlog
