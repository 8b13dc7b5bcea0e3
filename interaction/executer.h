// ExecuterClass, the click-state recorder's record with its one object `executer`: the 63 click
// step flags of the recorded click and the recorder's file names, plus the two process-wide
// switches of the recorder. Assign writes one record to the file named by dumpfilename.
#pragma once

#include <string>

constexpr int ClickStepCount = 63;

class ExecuterClass {
public:
    unsigned char stepflags[ClickStepCount]; // 1 when the step's condition held, by step index
    std::string dumpfilename;                // the file Assign writes next
    std::string trackbeginname;              // click start
    std::string trackendname;                // click end
    std::string escbeginname;                // key start
    std::string escendname;                  // key end
    std::string tracefilename;               // the function-entry trace dump

    // One record (mode flags, a separator, the step flags) into dumpfilename, replacing it;
    // nothing when the file cannot be opened (a named pipe that nothing reads among them).
    void Assign();
};

extern ExecuterClass executer;

// The recorder is on.
inline unsigned char statedumpmode = 0;
// The four file names have been asked (once per run).
inline unsigned char statedumpfilesset = 0;
