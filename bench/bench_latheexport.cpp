// The lathe export's work at 1,000 / 10,000 / 100,000 rout objects: blend flags, the lathe rout
// script written, read back and parsed, the lathe G-code translated and written (both files
// through the safe write: temporary file, fsync, rename). The floor is the same bytes of both
// files written with fwrite in the same run; "vs_floor" is the export's time over it, and
// "vs_floor_synced" over the floor with an fsync per file as the safe write does
// (bench/exportfloor.h).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/exportfloor.h"
#include "cnc/blendflags.h"
#include "cnc/lathegcode.h"
#include "cnc/latheroutscript.h"
#include "cnc/routscript.h"
#include "model/objectrecord.h"

namespace {

ObjectRecord cut(int32_t type) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = type;
    r.diameter = 0.05;
    r.depth = 0.4;
    return r;
}

// Passes as the contour of revolution makes them: an approach point, a cut down to the level, a
// level cut, a radius cut backwards, a rise along the profile, a retract point; now and then a
// parabolic crown or a travel at depth 0. Passes start at random places, so some are reached by
// a connector and most by a move.
std::vector<ObjectRecord> makeJob(int n) {
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> place(20000, 200000);
    std::uniform_int_distribution<int> kind(0, 99);
    std::vector<ObjectRecord> job;
    job.reserve(size_t(n) + 8);
    while (int(job.size()) < n) {
        const int32_t x = place(rng), level = place(rng) / 4;
        const int32_t clear = level + 2000;
        ObjectRecord approach = cut(ObjPoint);
        approach.x1 = approach.x2 = x;
        approach.y1 = approach.y2 = clear;
        job.push_back(approach);
        ObjectRecord down = cut(ObjLine);
        down.x1 = down.x2 = x;
        down.y1 = clear;
        down.y2 = level;
        job.push_back(down);
        ObjectRecord run = cut(ObjLine);
        run.x1 = x;
        run.x2 = x - 15000;
        run.y1 = run.y2 = level;
        job.push_back(run);
        // A radius of 1000 from 270 down to 180 degrees about (x - 15000, level + 1000).
        ObjectRecord radius = cut(ObjCircle);
        radius.x3 = x - 15000;
        radius.y3 = level + 1000;
        radius.radius = 1000;
        radius.angle1 = 972000;
        radius.angle2 = 648000;
        radius.x1 = x - 15000;
        radius.y1 = level;
        radius.x2 = x - 16000;
        radius.y2 = level + 1000;
        job.push_back(radius);
        const int k = kind(rng);
        if (k < 10) {
            // y = level + 1000 + 0.0004 (u - b)(b + 2000 - u) from u = b + 2000 down to b:
            // twenty steps.
            ObjectRecord crown = cut(ObjSpline);
            const double b = x - 18000.0;
            crown.x1 = x - 16000;
            crown.y1 = level + 1000;
            crown.x3 = x - 17000;
            crown.y3 = level + 1400;
            crown.x2 = x - 18000;
            crown.y2 = level + 1000;
            crown.coefa = -0.0004;
            crown.coefb = 0.0004 * (2.0 * b + 2000.0);
            crown.coefc = level + 1000.0 - 0.0004 * b * (b + 2000.0);
            job.push_back(crown);
        } else if (k < 20) {
            ObjectRecord travel = cut(ObjLine);
            travel.depth = 0.0;
            travel.x1 = x - 16000;
            travel.y1 = level + 1000;
            travel.x2 = x - 16000;
            travel.y2 = clear;
            job.push_back(travel);
        }
        ObjectRecord rise = cut(ObjLine);
        rise.x1 = rise.x2 = job.back().x2;
        rise.y1 = job.back().y2;
        rise.y2 = clear - 400;
        job.push_back(rise);
        ObjectRecord retract = cut(ObjPoint);
        retract.x1 = retract.x2 = rise.x2;
        retract.y1 = retract.y2 = clear;
        job.push_back(retract);
    }
    job.resize(size_t(n));
    return job;
}

GCodeSettings gcodeSettings() {
    GCodeSettings s;
    s.issuefeedrate = 1;
    s.rapidrate = 500.0;
    s.cuttingrate = 80.0;
    s.spindlerpm = 1200;
    return s;
}

// The export's work from the rout sequence to both files.
bool exportJob(const std::vector<ObjectRecord>& job, const std::string& rs, const std::string& nc) {
    const int32_t count = int32_t(job.size());
    const std::vector<int32_t> flags = ComputeBlendFlags(job.data(), count, 0.5);
    if (!WriteLatheRoutScriptFile(rs, job.data(), count, flags, LatheScriptSettings{}).ok()) {
        return false;
    }
    std::vector<RoutRecord> records;
    if (!ReadRoutScriptRecords(rs, records)) {
        return false;
    }
    return WriteLatheGCodeFile(nc, records, gcodeSettings()).ok();
}

void BM_ExportLathe(benchmark::State& state) {
    const std::vector<ObjectRecord> job = makeJob(int(state.range(0)));
    exportfloor::measureExport(state, [&job](const std::string& rs, const std::string& nc) {
        return exportJob(job, rs, nc);
    });
}

BENCHMARK(BM_ExportLathe)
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
