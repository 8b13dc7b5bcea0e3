// One click of the automatic contour offset whose copy is judged against its whole contour (the
// contour met end to end from the chain's sources, the copy joined to the one before it): the
// second side of a polygon of 200 lines, the first clicked already, in drawings of 1,000, 10,000
// and 100,000 objects, the others short lines apart from each other and from the polygon.
// DUPLICATE is on, so the sources stay. "vs_floor" is the time over the floor measured in the
// same run: one plain pass over the drawing, each object's ends compared with the source's.
#include "app/Mivelta1.h"
#include "bench/benchwindow.h"
#include "bench/contourbench.h"
#include "cam/autooffset.h"
#include "model/objectstore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

TForm_Mivelta& form() {
    return *Form_Mivelta;
}

constexpr int32_t Sides = 200;
constexpr double Centre = 700000.0;
constexpr double Radius = 100000.0;

std::vector<ObjectRecord> saved;

// The polygon, then lines of 1000 units on a grid 3000 apart, right of the polygon, up to n
// objects but for the slots the two clicks need.
void makeDrawing(int32_t n) {
    const std::vector<TPoint> corner = contourbench::PolygonCornersAround(Sides, Centre, Radius);
    saved.clear();
    for (int32_t i = 0; i < Sides; ++i) {
        saved.push_back(contourbench::PolygonSide(corner, size_t(i)));
    }
    const int32_t others = std::min(n, ObjectCapacity - 4) - Sides;
    for (int32_t k = 0; k < others; ++k) {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjLine;
        r.x1 = 1000000 + (k % 300) * 3000;
        r.y1 = 100000 + (k / 300) * 3000;
        r.x2 = r.x1 + 1000;
        r.y2 = r.y1;
        saved.push_back(r);
    }
}

// Outside the polygon, beside the middle of side k.
TDoublePoint besideSide(int32_t k) {
    const ObjectRecord& o = saved[size_t(k)];
    const double mx = (o.x1 + o.x2) * 0.5, my = (o.y1 + o.y2) * 0.5;
    const double dx = mx - Centre, dy = my - Centre;
    const double len = std::hypot(dx, dy);
    return TDoublePoint{mx + 300.0 * dx / len, my + 300.0 * dy / len};
}

void click(int32_t k) {
    const OffsetContourClearance clearance;
    const TDoublePoint at = besideSide(k);
    form().offsetautosegmentfunc(&form(), at.x, at.y, k, false, false);
}

// The floor: one pass over the drawing, each object's ends compared with the source's.
double floorSeconds() {
    const ObjectRecord s = saved[1];
    int reps = 0;
    int64_t met = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        for (const ObjectRecord& o : saved) {
            met += (std::abs(o.x1 - s.x2) < 20 && std::abs(o.y1 - s.y2) < 20) ||
                   (std::abs(o.x2 - s.x1) < 20 && std::abs(o.y2 - s.y1) < 20);
        }
        benchmark::DoNotOptimize(met);
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

void BM_OffsetClickInDrawing(benchmark::State& state) {
    makeDrawing(int32_t(state.range(0)));
    const int32_t n = int32_t(saved.size());
    const double floor = floorSeconds();
    std::chrono::duration<double> total{};
    bool joined = true;
    for (auto _ : state) {
        state.PauseTiming();
        contourbench::RestoreDrawing(saved, form().objnum, form().tracecnt);
        form().duplicate = true;
        form().offsetauto = true;
        form().winchk = false;
        form().firstpointplaced = false;
        click(0);
        state.ResumeTiming();
        const auto start = Clock::now();
        click(1);
        total += Clock::now() - start;
        joined = joined && form().objnum == n + 2 && form().offsetchaincount == 1;
    }
    if (!joined) {
        state.SkipWithError("the second copy did not join the first");
    }
    state.counters["objects"] = n;
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

BENCHMARK(BM_OffsetClickInDrawing)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_offsetclick")) {
        return 1;
    }
    benchwindow::runAndExit();
}
