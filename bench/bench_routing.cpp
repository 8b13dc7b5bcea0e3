// Automatic routing by one click on a connected closed contour of 1,000 and 10,000 lines, with the
// lines stored in walking order and shuffled (so the chain follow needs many scan passes): the
// step alone and the whole click (with its undo snapshot, refresh and full repaint), against the
// floor of the same records copied into the rout sequence with their flags and indexes in one
// pass. "vs_floor" is the time over the floor time measured in the same run.
#include "app/Mivelta1.h"
#include "bench/benchwindow.h"
#include "bench/contourbench.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "model/unitconv.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ClickX = 400; // canvas pixel of the contour's first vertex
constexpr int ClickY = 250;

TForm_Mivelta& form() {
    return *Form_Mivelta;
}

// A closed polygon of n lines around (250, 250) unzoomed pixels, radius 150 pixels, starting at
// its right-most vertex; with `shuffled` the lines are stored in random order.
void makeContour(int n, bool shuffled) {
    const std::vector<TPoint> vertex = contourbench::PolygonCorners(n);
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    if (shuffled) {
        std::mt19937 random(7);
        std::shuffle(order.begin(), order.end(), random);
    }
    for (int k = 0; k < n; ++k) {
        ObjectArray[k] = contourbench::PolygonSide(vertex, size_t(order[size_t(k)]));
    }
    form().objnum = n;
}

void unrout() {
    const int32_t n = form().objnum;
    std::fill(RoutedFlagArray, RoutedFlagArray + n, false);
    std::fill(RoutIndexArray, RoutIndexArray + n, -1);
    form().tracecnt = 0;
    form().routprof = true;
}

void checkRouted(benchmark::State& state, int32_t n) {
    if (form().tracecnt != n) {
        state.SkipWithError("the contour was not routed whole");
    }
}

void BM_RoutFloor(benchmark::State& state) {
    makeContour(int(state.range(0)), false);
    const int32_t n = form().objnum;
    for (auto _ : state) {
        for (int32_t k = 0; k < n; ++k) {
            RoutObjectArray[k] = ObjectArray[k];
            RoutIndexArray[k] = k;
            RoutedFlagArray[k] = true;
        }
        benchmark::DoNotOptimize(RoutObjectArray);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The routing step alone, as the click runs it.
void BM_RoutStep(benchmark::State& state) {
    makeContour(int(state.range(0)), state.range(1) != 0);
    const int32_t n = form().objnum;
    const double floor = contourbench::RoutCopyFloorSeconds(ObjectArray, n);
    form().MseMovedfunc(&form(), ClickX, ClickY);
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        state.PauseTiming();
        unrout();
        ClickContext click;
        click.X = ClickX;
        click.Y = ClickY;
        state.ResumeTiming();
        const auto start = Clock::now();
        clicksteps::RoutProfil(form(), click);
        total += Clock::now() - start;
    }
    checkRouted(state, n);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

// The whole left click: the step, its undo snapshot, the refresh and the full repaint.
void BM_RoutClick(benchmark::State& state) {
    makeContour(int(state.range(0)), state.range(1) != 0);
    const int32_t n = form().objnum;
    const double floor = contourbench::RoutCopyFloorSeconds(ObjectArray, n);
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        state.PauseTiming();
        unrout();
        form().MseMovedfunc(&form(), ClickX, ClickY + (state.iterations() % 2));
        state.ResumeTiming();
        const auto start = Clock::now();
        form().MseDwnClkEventfunc(&form(), ClickX, ClickY);
        total += Clock::now() - start;
    }
    checkRouted(state, n);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

BENCHMARK(BM_RoutFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutStep)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"objects", "shuffled"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutClick)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"objects", "shuffled"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_routing")) {
        return 1;
    }
    form().routautowarningshown = true; // the once-per-run warning would wait for a person
    benchwindow::runAndExit();
}
