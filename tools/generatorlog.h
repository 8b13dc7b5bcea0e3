// What the Qt-based build-time generators share: their failure line on stderr, and their start:
// the offscreen platform unless one is chosen, and a message handler that keeps that platform's
// runtime-folder note out of the build log.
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

// Called before the QGuiApplication is made.
inline void prepare() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(messages);
}

} // namespace generatorlog
