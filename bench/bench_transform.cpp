// Rotation by window over drawings of 1,000 / 10,000 / 40,000 lines, all in the window: one step
// of the rotation preview (the working copies painted over and turned by the change of direction)
// and the completing click of a typed rotation with DUPLICATE off (the copies restored and
// turned, the sources removed in one pass, the undo snapshot, the repaint). "vs_floor" is the
// time over the floor measured in the same run: the same records turned in a plain loop (both
// ends of every line by sine, cosine and rounding).
// Redo of a window copy over 1,000 / 10,000 / 30,000 edit-marked lines, DUPLICATE on (the copies
// appended and drawn) and off (the sources removed in one pass as well), with the undo snapshot;
// its floor is the same records shifted in a plain loop.
#include "app/Mivelta1.h"
#include "bench/benchwindow.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "model/unitconv.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

TForm_Mivelta& form() {
    return *Form_Mivelta;
}

std::vector<ObjectRecord> saved;

// n short lines inside the canvas (x 50..449, y 50..449 pixels).
void makeLines(int32_t n) {
    const double scale = unitconv.pixtomach;
    saved.clear();
    for (int32_t k = 0; k < n; ++k) {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjLine;
        const double x = 50 + double(int64_t(k) * 390 / n);
        const double y = 50 + double(k % 390);
        r.x1 = RoundHalfAway(x * scale);
        r.y1 = RoundHalfAway(y * scale);
        r.x2 = RoundHalfAway((x + 8) * scale);
        r.y2 = RoundHalfAway((y + 5) * scale);
        saved.push_back(r);
    }
}

// The drawing as saved, every line taken by the rotate window: the working copies appended.
void takeAllForRotation() {
    TForm_Mivelta& f = form();
    std::copy(saved.begin(), saved.end(), ObjectArray);
    std::fill(RoutedFlagArray, RoutedFlagArray + ObjectCapacity, false);
    std::fill(RoutIndexArray, RoutIndexArray + ObjectCapacity, -1);
    f.objnum = int32_t(saved.size());
    f.tracecnt = 0;
    f.rotateseg = true;
    f.mirrorseg = false;
    f.winchk = true;
    f.duplicate = false;
    f.inputrotation = true;
    f.mirrorsegsel = false;
    f.winorigin = TPoint{40, 40};
    f.rubberend = TPoint{470, 470};
    f.scrollxfirst = f.scrollx;
    f.scrollyfirst = f.scrolly;
    f.winoriset = true;
    ClickContext click;
    clicksteps::MirrorWindow(f, click);
}

// The floor: the same records turned by 30 degrees about a centre in a plain loop.
double floorSeconds() {
    std::vector<ObjectRecord> out(saved);
    const double t = 30.0 * Pi / 180.0;
    const double cx = 250 * unitconv.pixtomach;
    const double cy = 250 * unitconv.pixtomach;
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        for (size_t k = 0; k < saved.size(); ++k) {
            const ObjectRecord& r = saved[k];
            const double c = std::cos(t);
            const double s = std::sin(t);
            out[k].x1 = RoundHalfAway(cx + (r.x1 - cx) * c - (r.y1 - cy) * s);
            out[k].y1 = RoundHalfAway(cy + (r.x1 - cx) * s + (r.y1 - cy) * c);
            out[k].x2 = RoundHalfAway(cx + (r.x2 - cx) * c - (r.y2 - cy) * s);
            out[k].y2 = RoundHalfAway(cy + (r.x2 - cx) * s + (r.y2 - cy) * c);
        }
        benchmark::DoNotOptimize(out.data());
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

void report(benchmark::State& state, std::chrono::duration<double> total, double floor) {
    state.SetItemsProcessed(state.iterations() * int64_t(saved.size()));
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

// One mouse move of the preview, the mouse swinging between two directions about the centre.
void BM_RotatePreviewStep(benchmark::State& state) {
    makeLines(int32_t(state.range(0)));
    const double floor = floorSeconds();
    takeAllForRotation();
    TForm_Mivelta& f = form();
    f.inputrotation = false;
    f.copyseg = f.drawline = f.oriset = f.pasteseg = true;
    f.transbase =
        TPoint{RoundHalfAway(250 * unitconv.pixtomach), RoundHalfAway(250 * unitconv.pixtomach)};
    f.rotateprevangle = f.rotatestartangle = 0.0;
    const int32_t n = int32_t(saved.size());
    std::chrono::duration<double> total{};
    bool up = false;
    for (auto _ : state) {
        up = !up;
        const auto start = Clock::now();
        f.MveRotateObjfunc(&f, 400, up ? 350 : 150);
        total += Clock::now() - start;
    }
    if (f.objnum != 2 * n || f.rotateprevangle == 0.0) {
        state.SkipWithError("the preview did not turn the copies");
    }
    report(state, total, floor);
}

// The completing click of a typed rotation of 30 degrees about (250, 250) pixels.
void BM_RotateCompletingClick(benchmark::State& state) {
    makeLines(int32_t(state.range(0)));
    const double floor = floorSeconds();
    const int32_t n = int32_t(saved.size());
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        state.PauseTiming();
        takeAllForRotation();
        TForm_Mivelta& f = form();
        f.inputrotenter = true;
        f.inputvalue = 30.0;
        f.basepoint = TPoint{RoundHalfAway(250 * unitconv.pixtomach),
                             RoundHalfAway(250 * unitconv.pixtomach)};
        ClickContext click;
        state.ResumeTiming();
        const auto start = Clock::now();
        clicksteps::MirrorSupport(f, click);
        total += Clock::now() - start;
    }
    if (form().objnum != n || !form().lastoperation[2] || !EditMarkArray[n - 1]) {
        state.SkipWithError("the click did not rotate the window");
    }
    report(state, total, floor);
}

// The floor of a redo: the same records shifted by a displacement in a plain loop.
double shiftFloorSeconds(int32_t dx, int32_t dy) {
    std::vector<ObjectRecord> out(saved);
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        for (size_t k = 0; k < saved.size(); ++k) {
            out[k] = saved[k];
            out[k].x1 += dx;
            out[k].y1 += dy;
            out[k].x2 += dx;
            out[k].y2 += dy;
        }
        benchmark::DoNotOptimize(out.data());
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

// F9 after a window copy: every line edit-marked, the displacement 5 pixels right and down.
void BM_RedoWindowCopy(benchmark::State& state) {
    makeLines(int32_t(state.range(0)));
    const bool duplicate = state.range(1) != 0;
    const int32_t step = RoundHalfAway(5 * unitconv.pixtomach);
    const double floor = shiftFloorSeconds(step, step);
    const int32_t n = int32_t(saved.size());
    TForm_Mivelta& f = form();
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(saved.begin(), saved.end(), ObjectArray);
        ClearSlots(RoutedFlagArray);
        ClearSlots(RoutIndexArray);
        ClearSlots(EditMarkArray);
        std::fill(EditMarkArray, EditMarkArray + n, true);
        f.objnum = n;
        f.tracecnt = 0;
        f.duplicate = duplicate;
        std::fill(std::begin(f.lastoperation), std::end(f.lastoperation), false);
        f.lastoperation[1] = true;
        f.transbase = TPoint{0, 0};
        f.transpoint = TPoint{step, step};
        state.ResumeTiming();
        const auto start = Clock::now();
        f.RedoClkfunc();
        total += Clock::now() - start;
    }
    if (f.objnum != (duplicate ? 2 * n : n) || !EditMarkArray[f.objnum - 1] ||
        ObjectArray[f.objnum - 1].x1 != saved.back().x1 + step) {
        state.SkipWithError("the redo did not copy the window");
    }
    report(state, total, floor);
}

BENCHMARK(BM_RotatePreviewStep)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateCompletingClick)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoWindowCopy)
    ->ArgsProduct({{1000, 10000, 30000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_transform")) {
        return 1;
    }
    benchwindow::runAndExit();
}
