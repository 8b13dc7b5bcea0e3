// Resident memory of the calling process, in kB, as /proc/self/status says (0 when unknown):
// what bench_startup and its floor window report.
#pragma once

#include <fstream>
#include <string>

inline long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}
