// The milling export's work at 1,000 / 10,000 / 100,000 rout objects: blend flags, the rout
// script written, read back and parsed, the G-code translated and written (both files through
// the safe write: temporary file, fsync, rename). The floor is the same bytes of both files
// written with fwrite in the same run; "vs_floor" is the export's time over it, and
// "vs_floor_synced" over the floor with an fsync per file as the safe write does. Both sides are
// the fastest of their repetitions, so that a machine busy with other work skews neither.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/blendflags.h"
#include "cnc/millgcode.h"
#include "cnc/millroutscript.h"
#include "cnc/routscript.h"
#include "model/objectrecord.h"

namespace {

using Clock = std::chrono::steady_clock;

// Chains of touching lines and arcs with a drill point or a short parabola now and then, and a
// jump to a new place after every chain; depths of 0.4 to 1.0 cm give deeper levels and a
// finishing pass.
std::vector<ObjectRecord> makeJob(int n) {
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> kind(0, 99);
    std::uniform_int_distribution<int> step(-3000, 3000);
    std::uniform_int_distribution<int> place(0, 300000);
    std::vector<ObjectRecord> job;
    job.reserve(size_t(n));
    int32_t x = 10000, y = 10000;
    const double depths[] = {0.4, 0.6, 0.8, 1.0};
    while (int(job.size()) < n) {
        ObjectRecord r = EmptyObjectRecord;
        r.depth = depths[job.size() / 50 % 4];
        const int k = kind(rng);
        if (k < 2) { // a new chain somewhere else
            x = place(rng);
            y = place(rng);
            continue;
        }
        if (k < 70) {
            r.objtype = ObjLine;
            r.x1 = x, r.y1 = y;
            x += step(rng), y += step(rng);
            r.x2 = x, r.y2 = y;
        } else if (k < 92) {
            // A half turn of radius 1000 starting at (x, y) with its centre to the left.
            r.objtype = ObjCircle;
            r.radius = 1000;
            r.x3 = x - 1000, r.y3 = y;
            r.angle1 = 0, r.angle2 = 648000;
            r.x1 = x, r.y1 = y;
            x -= 2000;
            r.x2 = x, r.y2 = y;
        } else if (k < 98) {
            r.objtype = ObjPoint;
            r.x1 = r.x2 = x;
            r.y1 = r.y2 = y;
        } else {
            // y = -0.001 (u - x)(u - x - 1000) + y over 1000 units: ten steps.
            r.objtype = ObjSpline;
            r.x1 = x, r.y1 = y;
            r.x3 = x + 500, r.y3 = y + 250;
            r.x2 = x + 1000, r.y2 = y;
            r.coefa = -0.001;
            r.coefb = 0.001 * (2.0 * x + 1000.0);
            r.coefc = -0.001 * double(x) * (x + 1000.0) + y;
            x += 1000;
        }
        job.push_back(r);
    }
    return job;
}

MillingScriptSettings scriptSettings() {
    MillingScriptSettings s;
    s.depthofsinglecut = 0.4;
    s.depthofcutfinish = 0.8;
    s.depthofsinglecutfinish = 0.4;
    return s;
}

GCodeSettings gcodeSettings() {
    GCodeSettings s;
    s.clearance = 0.5;
    s.issuefeedrate = 1;
    s.rapidrate = 500.0;
    s.cuttingrate = 120.0;
    s.downcutrate = 40.0;
    return s;
}

// The export's work from the rout sequence to both files.
bool exportJob(const std::vector<ObjectRecord>& job, const std::string& rs, const std::string& nc) {
    const int32_t count = int32_t(job.size());
    const std::vector<int32_t> flags = ComputeBlendFlags(job.data(), count, 0.5);
    if (!WriteMillingRoutScriptFile(rs, job.data(), count, flags, scriptSettings()).ok()) {
        return false;
    }
    std::vector<RoutRecord> records;
    if (!ReadRoutScriptRecords(rs, records)) {
        return false;
    }
    return WriteMillingGCodeFile(nc, records, gcodeSettings()).ok();
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeFloor(const std::string& path, const std::string& bytes, bool sync) {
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
double floorSeconds(const std::string& folder, const std::string& rs, const std::string& nc,
                    bool sync) {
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

std::string benchFolder() {
    static std::string folder = [] {
        char name[] = "/tmp/mivelta-bench-XXXXXX";
        const char* made = ::mkdtemp(name);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

void BM_ExportMilling(benchmark::State& state) {
    const std::vector<ObjectRecord> job = makeJob(int(state.range(0)));
    const std::string folder = benchFolder();
    const std::string rs = folder + "/job.rs";
    const std::string nc = folder + "/job.nc";
    if (!exportJob(job, rs, nc)) {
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
        benchmark::DoNotOptimize(exportJob(job, rs, nc));
        fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    const double each = fastest;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rsbytes.size() + ncbytes.size()));
    state.counters["rs_kB"] = double(rsbytes.size()) / 1000.0;
    state.counters["nc_kB"] = double(ncbytes.size()) / 1000.0;
    state.counters["floor_ms"] = floor * 1000.0;
    state.counters["vs_floor"] = each / floor;
    state.counters["vs_floor_synced"] = each / floorsynced;
}

BENCHMARK(BM_ExportMilling)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove((benchFolder() + "/job.rs").c_str());
    std::remove((benchFolder() + "/job.nc").c_str());
    std::remove((benchFolder() + "/floor.rs").c_str());
    std::remove((benchFolder() + "/floor.nc").c_str());
    ::rmdir(benchFolder().c_str());
    return 0;
}
