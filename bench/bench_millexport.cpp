// The milling export's work at 1,000 / 10,000 / 100,000 rout objects: blend flags, the rout
// script written, read back and parsed, the G-code translated and written (both files through
// the safe write: temporary file, fsync, rename). The floor is the same bytes of both files
// written with fwrite in the same run; "vs_floor" is the export's time over it, and
// "vs_floor_synced" over the floor with an fsync per file as the safe write does
// (bench/exportfloor.h). A second benchmark times the export's stages one by one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/exportfloor.h"
#include "cnc/blendflags.h"
#include "cnc/millgcode.h"
#include "cnc/millroutscript.h"
#include "cnc/routscript.h"
#include "model/objectrecord.h"

namespace {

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

void BM_ExportMilling(benchmark::State& state) {
    const std::vector<ObjectRecord> job = makeJob(int(state.range(0)));
    exportfloor::measureExport(state, [&job](const std::string& rs, const std::string& nc) {
        return exportJob(job, rs, nc);
    });
}

BENCHMARK(BM_ExportMilling)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Where the export's time goes: each stage of exportJob timed on its own, the fastest of the
// repetitions in ms: the blend flags, the rout script (walk, text, safe write), reading it back,
// the G-code (translation and safe write), and the translation alone into a sink that keeps
// nothing, so that the G-code's text is told apart from its writing.
void BM_ExportMillingStages(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::vector<ObjectRecord> job = makeJob(int(state.range(0)));
    const int32_t count = int32_t(job.size());
    const std::string rs = exportfloor::benchFolder() + "/job.rs";
    const std::string nc = exportfloor::benchFolder() + "/job.nc";
    const auto ms = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    double flagsms = 1e30, scriptms = 1e30, readms = 1e30, gcodems = 1e30, translatems = 1e30;
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::vector<int32_t> flags = ComputeBlendFlags(job.data(), count, 0.5);
        const auto flagged = Clock::now();
        bool ok = WriteMillingRoutScriptFile(rs, job.data(), count, flags, scriptSettings()).ok();
        const auto scripted = Clock::now();
        std::vector<RoutRecord> records;
        ok = ok && ReadRoutScriptRecords(rs, records);
        const auto read = Clock::now();
        ok = ok && WriteMillingGCodeFile(nc, records, gcodeSettings()).ok();
        const auto written = Clock::now();
        size_t bytes = 0;
        ok = ok && TranslateMillingGCode(records, gcodeSettings(),
                                         [&bytes](const char*, std::size_t size) {
                                             bytes += size;
                                             return true;
                                         });
        const auto translated = Clock::now();
        benchmark::DoNotOptimize(bytes);
        if (!ok) {
            state.SkipWithError("the export failed");
            return;
        }
        flagsms = std::min(flagsms, ms(start, flagged));
        scriptms = std::min(scriptms, ms(flagged, scripted));
        readms = std::min(readms, ms(scripted, read));
        gcodems = std::min(gcodems, ms(read, written));
        translatems = std::min(translatems, ms(written, translated));
    }
    state.counters["flags_ms"] = flagsms;
    state.counters["script_ms"] = scriptms;
    state.counters["readback_ms"] = readms;
    state.counters["gcode_ms"] = gcodems;
    state.counters["translate_ms"] = translatems;
}

BENCHMARK(BM_ExportMillingStages)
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
    exportfloor::removeBenchFiles();
    return 0;
}
