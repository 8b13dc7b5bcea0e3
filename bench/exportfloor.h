// What the export benchmarks share: a folder of their own under /tmp, whole files read back, the
// floor of an export (the same bytes written with fwrite in the same run, with or without an
// fsync per file as the safe write does) and the measurement against it. Both sides are the
// fastest of their repetitions, so that a machine busy with other work skews neither.
#pragma once

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// Seconds of the fastest writing of both files' bytes, over at least 0.2 s and 5 writings.
inline double floorSeconds(const std::string& folder, const std::string& rs, const std::string& nc,
                           bool sync) {
    using Clock = std::chrono::steady_clock;
    int reps = 0;
    const auto start = Clock::now();
    double fastest = 1e30;
    do {
        const auto from = Clock::now();
        writeFloor(folder + "/floor.rs", rs, sync);
        writeFloor(folder + "/floor.nc", nc, sync);
        fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - from).count());
        ++reps;
    } while (reps < 5 || std::chrono::duration<double>(Clock::now() - start).count() < 0.2);
    return fastest;
}

// A folder of its own in $TMPDIR (/tmp when unset): TMPDIR=/dev/shm takes the disk out of both
// sides, leaving the formatting against the copy into the page cache.
inline std::string benchFolder() {
    static std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string parent = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        std::string name = parent + "/mivelta-bench-XXXXXX";
        const char* made = ::mkdtemp(name.data());
        return made != nullptr ? name : parent;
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

// Times `exportJob(rs, nc)`, which writes both files of a job of state.range(0) objects, against
// the floor of its bytes: "vs_floor" without, "vs_floor_synced" with an fsync per file;
// "export_ms" and "floor_ms" are the fastest repetitions themselves.
template <class Export> void measureExport(benchmark::State& state, Export exportJob) {
    using Clock = std::chrono::steady_clock;
    const std::string folder = benchFolder();
    const std::string rs = folder + "/job.rs";
    const std::string nc = folder + "/job.nc";
    if (!exportJob(rs, nc)) {
        state.SkipWithError("the export failed");
        return;
    }
    const std::string rsbytes = readAll(rs);
    const std::string ncbytes = readAll(nc);
    const double floor = floorSeconds(folder, rsbytes, ncbytes, false);
    const double floorsynced = floorSeconds(folder, rsbytes, ncbytes, true);

    double fastest = 1e30;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(exportJob(rs, nc));
        fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rsbytes.size() + ncbytes.size()));
    state.counters["rs_kB"] = double(rsbytes.size()) / 1000.0;
    state.counters["nc_kB"] = double(ncbytes.size()) / 1000.0;
    state.counters["export_ms"] = fastest * 1000.0;
    state.counters["floor_ms"] = floor * 1000.0;
    state.counters["vs_floor"] = fastest / floor;
    state.counters["vs_floor_synced"] = fastest / floorsynced;
}

} // namespace exportfloor
