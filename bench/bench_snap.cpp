// A snapped click of the point command over a drawing of 1,000, 10,000 and 99,999 scattered
// lines (the last slot of the full store takes the new point): the resolution alone (after the
// move's picking) and the mouse move with the whole click (picking, the intersection query's second
// search, the new point, its undo snapshot and the full repaint), against the floor of one plain
// pass of point distances over the same records. "vs_floor" is the time over the floor time
// measured in the same run.
#include "app/Mivelta1.h"
#include "bench/benchwindow.h"
#include "interaction/snap.h"
#include "model/objectstore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ClickX = 400;
constexpr int ClickY = 250;

TForm_Mivelta& form() {
    return *Form_Mivelta;
}

// n short lines scattered over the work area (machine units), the same for every run.
void makeDrawing(int32_t n) {
    std::mt19937 random(12);
    std::uniform_int_distribution<int32_t> at(0, 160000);
    std::uniform_int_distribution<int32_t> step(-3000, 3000);
    for (int32_t k = 0; k < n; ++k) {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjLine;
        r.x1 = at(random);
        r.y1 = at(random);
        r.x2 = r.x1 + step(random);
        r.y2 = r.y1 + step(random);
        ObjectArray[k] = r;
        RoutedFlagArray[k] = false;
        RoutIndexArray[k] = -1;
    }
    form().objnum = n;
}

// The floor: one pass of point distances from the click over the records' first points.
double distancePassSeconds(int32_t n, double x, double y) {
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        double best = 1e300;
        for (int32_t k = 0; k < n; ++k) {
            const double dx = ObjectArray[k].x1 - x;
            const double dy = ObjectArray[k].y1 - y;
            const double d = std::sqrt(dx * dx + dy * dy);
            best = d < best ? d : best;
        }
        benchmark::DoNotOptimize(best);
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

double floorFor(int32_t n) {
    return distancePassSeconds(n, ClickX * 283.4645669, ClickY * 283.4645669);
}

void BM_DistanceFloor(benchmark::State& state) {
    const int32_t n = int32_t(state.range(0));
    makeDrawing(n);
    for (auto _ : state) {
        double best = 1e300;
        for (int32_t k = 0; k < n; ++k) {
            const double dx = ObjectArray[k].x1 - ClickX * 283.4645669;
            const double dy = ObjectArray[k].y1 - ClickY * 283.4645669;
            const double d = std::sqrt(dx * dx + dy * dy);
            best = d < best ? d : best;
        }
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The resolution as a snapped step runs it, after the mouse move's picking.
void BM_SnapResolve(benchmark::State& state) {
    const int32_t n = int32_t(state.range(0));
    makeDrawing(n);
    const double floor = floorFor(n);
    form().MseMovedfunc(&form(), ClickX, ClickY);
    std::chrono::duration<double> total{};
    SnapPoint s;
    for (auto _ : state) {
        const auto start = Clock::now();
        s = ResolveObjectSnap(form(), ClickX, ClickY, nullptr);
        total += Clock::now() - start;
        benchmark::DoNotOptimize(s);
    }
    if (s.kind == 0) {
        state.SkipWithError("nothing snapped");
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

// The mouse move to the click point and the whole snapped click of the point command.
void BM_SnapClick(benchmark::State& state) {
    const int32_t n = int32_t(state.range(0));
    makeDrawing(n);
    const double floor = floorFor(n);
    form().drawpoint = true;
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        state.PauseTiming();
        form().objnum = n; // the point of the last click taken away
        form().MseMovedfunc(&form(), ClickX + 1, ClickY);
        state.ResumeTiming();
        const auto start = Clock::now();
        form().MseMovedfunc(&form(), ClickX, ClickY);
        form().MseDwnClkEventfunc(&form(), ClickX, ClickY);
        total += Clock::now() - start;
    }
    if (form().objnum != n + 1) {
        state.SkipWithError("the click made no point");
    }
    form().objnum = n;
    form().drawpoint = false;
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

constexpr int64_t Full = ObjectCapacity - 1;
BENCHMARK(BM_DistanceFloor)->Arg(1000)->Arg(10000)->Arg(Full)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapResolve)->Arg(1000)->Arg(10000)->Arg(Full)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapClick)->Arg(1000)->Arg(10000)->Arg(Full)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_snap")) {
        return 1;
    }
    TForm_Mivelta& f = form();
    f.snapon = true;
    f.snapgrid = false;
    f.snapintersection = true; // the query runs on every snapped click anyway
    benchwindow::runAndExit();
}
