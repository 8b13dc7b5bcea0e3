// The cost estimate at 1,000 / 10,000 / 100,000 rout objects: one chain of touching lines, arcs
// and now and then a parabola, 0.8 cm deep, so the time-estimate walk cuts it at two levels. The
// floor is the same walk into a sink that only counts its records, measured in the same run;
// "vs_floor" is the estimate's time over it (the motion model's share and the hole count).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/costestimate.h"
#include "cnc/machiningtime.h"
#include "cnc/routwalk.h"
#include "model/objectrecord.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<ObjectRecord> makeChain(int n) {
    std::vector<ObjectRecord> job;
    job.reserve(size_t(n));
    int32_t x = 10000, y = 10000;
    for (int i = 0; i < n; ++i) {
        ObjectRecord r = EmptyObjectRecord;
        r.depth = 0.8;
        r.x1 = x, r.y1 = y;
        if (i % 10 == 3) {
            // A half turn of radius 1000 with its centre to the left.
            r.objtype = ObjCircle;
            r.radius = 1000;
            r.x3 = x - 1000, r.y3 = y;
            r.angle1 = 0, r.angle2 = 648000;
            x -= 2000;
        } else if (i % 50 == 7) {
            r.objtype = ObjSpline;
            r.x3 = x + 500, r.y3 = y + 250;
            x += 1000;
        } else {
            r.objtype = ObjLine;
            x += (i % 2 == 0) ? 3000 : 0;
            y += (i % 2 == 0) ? 0 : 1500;
        }
        r.x2 = x, r.y2 = y;
        job.push_back(r);
    }
    return job;
}

CostJob job() {
    CostJob j;
    j.thickness = 0.3;
    j.materialcode = 1;
    j.colourindex = 12;
    j.smoothing = true;
    return j;
}

MachiningTimeSettings timing() {
    MachiningTimeSettings s;
    s.materialcode = 1;
    s.depthofsinglecut = 0.4;
    return s;
}

// Seconds per walk into a counting sink, averaged over at least 0.2 s.
double floorSeconds(const std::vector<ObjectRecord>& chain, int64_t& records) {
    RoutWalkSettings settings;
    MachiningWalkSettings(timing(), settings);
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        int64_t counted = 0;
        const RoutWalk walk(chain.data(), int32_t(chain.size()), nullptr, settings);
        walk.run([&counted](const RoutRecord&) {
            ++counted;
            return true;
        });
        records = counted;
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

void BM_CostEstimate(benchmark::State& state) {
    const std::vector<ObjectRecord> chain = makeChain(int(state.range(0)));
    const CostCoefficients table;
    int64_t records = 0;
    const double floor = floorSeconds(chain, records);

    std::chrono::duration<double> total{};
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const CostEstimate e =
            EstimateCost(job(), table, chain.data(), int32_t(chain.size()), timing());
        total += Clock::now() - start;
        if (!e.ok()) {
            state.SkipWithError("the estimate was refused");
            return;
        }
        seconds = e.time.seconds;
        benchmark::DoNotOptimize(e.cost);
    }
    const double each = total.count() / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["records"] = double(records);
    state.counters["machining_s"] = seconds;
    state.counters["floor_ms"] = floor * 1000.0;
    state.counters["vs_floor"] = each / floor;
}

BENCHMARK(BM_CostEstimate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
