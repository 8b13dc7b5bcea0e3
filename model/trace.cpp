// The function-entry trace buffer, its recording and its dump. The developer switch is the build
// option MIVELTA_TRACE (model/CMakeLists.txt), which starts the process with the trace on.
#include "model/trace.h"

#include "files/safefile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

#ifndef MIVELTA_TRACE_ON
#define MIVELTA_TRACE_ON 0
#endif

TraceBufferData TraceBuffer{{}, {}, 0, -1, !MIVELTA_TRACE_ON};

bool TraceStartsOn() {
    return MIVELTA_TRACE_ON != 0;
}

void TraceEnter(const char* name) {
    TraceBufferData& t = TraceBuffer;
    if (t.tracedisabled) {
        return;
    }
    ++t.tracelevel;
    if (t.tracepos >= 0 && t.tracepos < TraceCapacity) {
        t.tracenames[t.tracepos] = name;
        t.tracedepths[t.tracepos] = t.tracelevel;
    }
    if (t.tracepos < std::numeric_limits<int32_t>::max()) {
        ++t.tracepos;
    }
}

void TraceExit() {
    if (!TraceBuffer.tracedisabled) {
        --TraceBuffer.tracelevel;
    }
}

void ClearTrace() {
    for (int32_t i = 0; i < TraceCapacity; ++i) {
        TraceBuffer.tracenames[i] = "";
        TraceBuffer.tracedepths[i] = 0;
    }
    TraceBuffer.tracepos = 0;
    TraceBuffer.tracelevel = 1;
}

// ---- the dump

namespace {

// A kind of run that the dump folds: every entry from its handler's entry to its end marker.
struct RunKind {
    const char* start;
    const char* end;
    const char* startLine;
    const char* endLine; // takes the run count
    bool open = false;
    int count = 0;
};

constexpr int32_t MaxRunLength = 1001;
constexpr int MaxRunLines = 1000;

// True when entry i exists (below the position) and has the given name.
bool entryIs(int32_t i, const char* name) {
    if (i < 0 || i >= TraceBuffer.tracepos || i >= TraceCapacity) {
        return false;
    }
    const char* n = TraceBuffer.tracenames[i];
    return n != nullptr && std::strcmp(n, name) == 0;
}

// printf into the end of `out`.
void appendf(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n > 0) {
        const size_t at = out.size();
        out.resize(at + size_t(n) + 1);
        std::vsnprintf(&out[at], size_t(n) + 1, format, again);
        out.resize(at + size_t(n));
    }
    va_end(again);
}

void writeEntry(std::string& f, int32_t i) {
    const char* n = TraceBuffer.tracenames[i];
    appendf(f, "%s    %d\n", n != nullptr ? n : "", TraceBuffer.tracedepths[i]);
}

// The start entry and the entries after it up to (not including) the end marker; at most
// MaxRunLength and never past the position.
int32_t runLength(int32_t i, const RunKind& kind) {
    int32_t length = 0;
    while (length < MaxRunLength && i + length < TraceBuffer.tracepos &&
           !entryIs(i + length, kind.end)) {
        ++length;
    }
    return length;
}

// One kind's share of a pass at index i; true when a run started at i (i then points at the
// run's end marker).
bool foldRun(std::string& f, int32_t& i, RunKind& kind) {
    bool started = false;
    if (entryIs(i, kind.start)) {
        const int32_t length = runLength(i, kind);
        if (!kind.open) {
            appendf(f, "%s\n", kind.startLine);
            int lines = 0;
            for (int32_t j = i; j <= i + length && j < TraceBuffer.tracepos && lines < MaxRunLines;
                 ++j, ++lines) {
                writeEntry(f, j);
            }
            kind.open = true;
        }
        ++kind.count;
        i += length;
        started = true;
    }
    if (kind.open && !entryIs(i + 1, kind.start)) {
        appendf(f, kind.endLine, kind.count);
        f += '\n';
        kind.open = false;
        kind.count = 0;
    }
    return started;
}

} // namespace

bool WriteTraceFile(const std::string& path) {
    // The shared writer: a named pipe that nothing reads fails at once instead of holding the
    // key handling for good.
    SafeFile file(path);
    if (!file.isOpen()) {
        return false;
    }
    std::string f;
    RunKind mouse{"TForm_Mivelta::MseMoved", "ComputeClass::endofmousemove",
                  "======================================= mouse sequence start\\|/ ",
                  "======================================= mouse sequence end   /|\\  seq. count "
                  "=  %d"};
    RunKind timer{"TForm_Mivelta::TimerEvent", "ComputeClass::endoftimer",
                  "======================================= timer sequence start\\|/ ",
                  "======================================= timer sequence end   /|\\  seq. count "
                  "=  %d"};
    for (int32_t i = 0; i < TraceBuffer.tracepos && TraceBuffer.tracepos < TraceCapacity; ++i) {
        const bool mouseRun = foldRun(f, i, mouse);
        const bool timerRun = foldRun(f, i, timer);
        if (!mouseRun && !timerRun) {
            writeEntry(f, i);
        }
    }
    file.write(f);
    return file.commit();
}
