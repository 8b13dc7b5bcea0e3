// What the export benchmarks share: a folder of their own under /tmp, whole files read back, and
// the floor of an export: the same bytes written with fwrite in the same run, with or without an
// fsync per file as the safe write does.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace exportfloor {

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool writeFloor(const std::string& path, const std::string& bytes, bool sync) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (sync) {
        ok = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0 && ok;
    }
    return std::fclose(file) == 0 && ok;
}

// Seconds per writing of both files' bytes, averaged over at least 0.2 s.
inline double floorSeconds(const std::string& folder, const std::string& rs, const std::string& nc,
                           bool sync) {
    using Clock = std::chrono::steady_clock;
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        writeFloor(folder + "/floor.rs", rs, sync);
        writeFloor(folder + "/floor.nc", nc, sync);
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

inline std::string benchFolder() {
    static std::string folder = [] {
        char name[] = "/tmp/mivelta-bench-XXXXXX";
        const char* made = ::mkdtemp(name);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

// Removes the files the benchmark left and its folder.
inline void removeBenchFiles() {
    for (const char* name : {"/job.rs", "/job.nc", "/floor.rs", "/floor.nc"}) {
        std::remove((benchFolder() + name).c_str());
    }
    ::rmdir(benchFolder().c_str());
}

} // namespace exportfloor
