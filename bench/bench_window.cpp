// The window steps over drawings of 1,000 / 10,000 / 100,000 routed objects: erase by window and
// erase-rout by window of every object, move by window (DUPLICATE off, typed displacement) of
// half of them, each step as the click runs it (the band painted over, the objects drawn off
// the screen, the one-pass removal, the undo snapshot, the repaint); window routing of a closed
// contour of 1,000 and 10,000 lines. "vs_floor" is the time over the floor measured in the same
// run: one std::remove_if pass over the same arrays (the records, the routed flags, the rout
// indexes and the rout records), or for the routing the records copied into the rout sequence.
// A move of half needs room for the copies: its largest drawing is 66,666 objects.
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

TForm_Mivelta& form() {
    return *Form_Mivelta;
}

// The drawing as made once, put back before every run of a step.
struct Drawing {
    std::vector<ObjectRecord> objects;
    std::vector<ObjectRecord> routs;
    std::vector<bool> routed;
    std::vector<int32_t> routindex;
};
Drawing saved;

// n points inside the canvas (x 50..449, y 50..449 pixels), the first half of them left of
// x = 250, every one routed, in a shuffled cutting order.
void makeRoutedPoints(int32_t n) {
    const double scale = unitconv.pixtomach;
    saved = Drawing{};
    for (int32_t k = 0; k < n; ++k) {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjPoint;
        r.x1 = r.x2 = RoundHalfAway(double(50 + int64_t(k) * 400 / n) * scale);
        r.y1 = r.y2 = RoundHalfAway(double(50 + k % 400) * scale);
        saved.objects.push_back(r);
    }
    std::vector<int32_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(11);
    std::shuffle(order.begin(), order.end(), random);
    saved.routed.assign(size_t(n), true);
    saved.routindex.assign(size_t(n), -1);
    for (int32_t t = 0; t < n; ++t) {
        saved.routs.push_back(saved.objects[size_t(order[size_t(t)])]);
        saved.routindex[size_t(order[size_t(t)])] = t;
    }
}

// A closed polygon of n lines around (250, 250) pixels, radius 150, lines stored shuffled.
void makeContour(int32_t n) {
    saved = Drawing{};
    const std::vector<TPoint> vertex = contourbench::PolygonCorners(n);
    std::vector<int32_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(7);
    std::shuffle(order.begin(), order.end(), random);
    for (int32_t i : order) {
        saved.objects.push_back(contourbench::PolygonSide(vertex, size_t(i)));
    }
    saved.routed.assign(size_t(n), false);
    saved.routindex.assign(size_t(n), -1);
}

void restore() {
    const int32_t n = int32_t(saved.objects.size());
    std::copy(saved.objects.begin(), saved.objects.end(), ObjectArray);
    std::copy(saved.routs.begin(), saved.routs.end(), RoutObjectArray);
    std::fill(RoutObjectArray + saved.routs.size(), RoutObjectArray + ObjectCapacity,
              EmptyObjectRecord);
    std::copy(saved.routed.begin(), saved.routed.end(), RoutedFlagArray);
    std::copy(saved.routindex.begin(), saved.routindex.end(), RoutIndexArray);
    std::fill(WindowSelectionArray, WindowSelectionArray + ObjectCapacity, false);
    std::fill(RotateSelectionArray, RotateSelectionArray + ObjectCapacity, false);
    form().objnum = n;
    form().tracecnt = int32_t(saved.routs.size());
}

// The window between two canvas pixels, its first corner placed in the view as it is.
void placeWindow(int x1, int y1, int x2, int y2) {
    form().winorigin = TPoint{x1, y1};
    form().rubberend = TPoint{x2, y2};
    form().scrollxfirst = form().scrollx;
    form().scrollyfirst = form().scrolly;
    form().winoriset = true;
    form().winchk = true;
}

// The floor: one std::remove_if pass over the records, the routing entries and the rout records
// of the drawing, taking out the first `removed` objects' worth.
double floorSeconds(int32_t removed) {
    const int32_t n = int32_t(saved.objects.size());
    const int32_t t = int32_t(saved.routs.size());
    std::vector<ObjectRecord> objects(saved.objects);
    std::vector<ObjectRecord> routs(saved.routs);
    std::vector<char> routed(saved.routed.begin(), saved.routed.end());
    std::vector<int32_t> routindex(saved.routindex);
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        std::copy(saved.objects.begin(), saved.objects.end(), objects.begin());
        std::copy(saved.routs.begin(), saved.routs.end(), routs.begin());
        int32_t i = 0;
        auto gone = [&i, removed](const auto&) { return i++ < removed; };
        benchmark::DoNotOptimize(std::remove_if(objects.begin(), objects.begin() + n, gone));
        i = 0;
        benchmark::DoNotOptimize(std::remove_if(routed.begin(), routed.begin() + n, gone));
        i = 0;
        benchmark::DoNotOptimize(std::remove_if(routindex.begin(), routindex.begin() + n, gone));
        i = 0;
        benchmark::DoNotOptimize(std::remove_if(routs.begin(), routs.begin() + t, gone));
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

// Runs `step` once per iteration on the drawing as saved; reports its time over the floor.
template <class Prepare, class Step, class Check>
void runStep(benchmark::State& state, double floor, Prepare prepare, Step step, Check check) {
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        state.PauseTiming();
        restore();
        prepare();
        ClickContext click;
        state.ResumeTiming();
        const auto start = Clock::now();
        step(form(), click);
        total += Clock::now() - start;
    }
    if (!check()) {
        state.SkipWithError("the step did not do its work");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(saved.objects.size()));
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

void BM_EraseWindow(benchmark::State& state) {
    makeRoutedPoints(int32_t(state.range(0)));
    const double floor = floorSeconds(int32_t(state.range(0)));
    runStep(
        state, floor,
        [] {
            form().eraseseg = true;
            placeWindow(40, 40, 460, 460);
        },
        clicksteps::EraseWindow, [] { return form().objnum == 0 && form().tracecnt == 0; });
}

void BM_EraseRoutWindow(benchmark::State& state) {
    makeRoutedPoints(int32_t(state.range(0)));
    const double floor = floorSeconds(int32_t(state.range(0)));
    runStep(
        state, floor,
        [] {
            form().eraserout = true;
            placeWindow(40, 40, 460, 460);
        },
        clicksteps::EraseRoutWindow,
        [n = state.range(0)] { return form().objnum == n && form().tracecnt == 0; });
}

// The copies of the window's half made at its second corner, then placed by a typed
// displacement, the sources deleted with their rout objects.
void BM_MoveWindow(benchmark::State& state) {
    const int32_t n = int32_t(state.range(0));
    makeRoutedPoints(n);
    const double floor = floorSeconds(n / 2);
    runStep(
        state, floor,
        [] {
            form().copyseg = true;
            form().duplicate = false;
            form().inputtranslation = true;
            form().pasteseg = false;
            placeWindow(40, 40, 249, 460); // the first half
        },
        [](TForm_Mivelta& f, ClickContext& click) {
            clicksteps::CopyWindow(f, click);
            f.transbase = TPoint{0, 0};
            f.transpoint = TPoint{5669, 2835};
            f.basepoint.x = -1;
            clicksteps::PasteWindow(f, click);
        },
        [n] { return form().objnum == n && form().lastoperation[1]; });
}

void BM_RoutWindow(benchmark::State& state) {
    makeContour(int32_t(state.range(0)));
    const int32_t n = int32_t(state.range(0));
    // The floor of the routing benchmarks: the records copied into the rout sequence.
    const double floor = contourbench::RoutCopyFloorSeconds(saved.objects.data(), n);
    runStep(
        state, floor,
        [] {
            form().routprofsemiauto = true;
            form().routprof = false;
            placeWindow(40, 40, 460, 460);
        },
        clicksteps::RoutSemiAutoWindow, [n] { return form().tracecnt == n; });
}

BENCHMARK(BM_EraseWindow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EraseRoutWindow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveWindow)->Arg(1000)->Arg(10000)->Arg(66666)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutWindow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_window")) {
        return 1;
    }
    form().routwindowhintshown = true; // the once-per-run warning would wait for a person
    benchwindow::runAndExit();
}
