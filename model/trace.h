// The function-entry trace: a fixed buffer of (function name, call depth) entries that traced
// functions fill at entry through a TraceScope, off unless the developer build switch turns it on;
// its clearing and its dump to a text file with mouse-move and timer runs folded.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t TraceCapacity = 100000;

struct TraceBufferData {
    const char* tracenames[TraceCapacity] = {}; // qualified name of the function entered
    int32_t tracedepths[TraceCapacity] = {};    // call depth at that entry
    int32_t tracepos = 0;    // next position; counts every traced entry, also past the capacity
    int32_t tracelevel = -1; // current call depth of traced functions
    bool tracedisabled = true;
};

extern TraceBufferData TraceBuffer;

// Whether this build starts with the trace on (the developer switch).
bool TraceStartsOn();

// Entry: one more level; the name and depth stored while the position is below the capacity;
// the position advances (it stops at the int32 limit rather than overflow). Nothing when off.
void TraceEnter(const char* name);
// Exit: one level less. Nothing when off.
void TraceExit();

// Records entry on construction and exit on every path out of the scope; each end tests the
// switch at its own time, as the hand-written protocol did.
class TraceScope {
public:
    explicit TraceScope(const char* name) { TraceEnter(name); }
    ~TraceScope() { TraceExit(); }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;
};

// Key I: every entry gets the empty name and depth 0, the position 0 and the depth 1 (the depth
// of the key dispatcher that calls it).
void ClearTrace();

// Key C: writes entries 0 to tracepos - 1 to `path` ("%s    %d\n" each; nothing when the position
// has reached the capacity), folding each back-to-back sequence of mouse-move runs and of timer
// runs into its first run between a start and an end line that counts the runs. False when the
// file cannot be opened for writing (a named pipe that nothing reads among them) or written.
bool WriteTraceFile(const std::string& path);
