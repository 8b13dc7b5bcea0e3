// The contour of revolution's click on a profile of 100 and 1,000 lines cut in about 20 roughing
// passes, among 1,000 and 50,000 drawing objects: the pick, the working lines and the passes
// alone, and the whole click (appending, routing, repaint and undo snapshot), against the floor
// of the same records written into the drawing and the rout sequence by a plain loop.
// "vs_floor" is the time over the floor time measured in the same run.
#include "app/Mivelta1.h"
#include "bench/benchwindow.h"
#include "cam/revolution.h"
#include "cam/zigzagpocket.h"
#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "interaction/revolution.h"
#include "model/objectstore.h"
#include "model/unitconv.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Passes = 20;
constexpr int ClickX = 760; // canvas pixel right of the profile: the passes start at its right

TForm_Mivelta& form() {
    return *Form_Mivelta;
}

// A profile of `lines` tapers from x 700 to 100 unzoomed pixels, its height waving between 100
// and 300 pixels, then `objects` in all with short lines far out of the way.
void makeDrawing(int lines, int objects) {
    const double k = unitconv.pixtomach;
    auto vertex = [&](int i) {
        return TPoint{int32_t(std::lround((700.0 - 600.0 * i / lines) * k)),
                      int32_t(std::lround((200.0 + 100.0 * std::sin(i * 0.37)) * k))};
    };
    int32_t n = 0;
    for (int i = 0; i < lines; ++i) {
        ObjectArray[n++] = ZigZagLineRecord({vertex(i), vertex(i + 1)}, 0.3175, 0.4);
    }
    while (n < objects) {
        ObjectRecord r = ObjectArray[0];
        r.x1 = -int32_t(k) * 50 - n;
        r.x2 = r.x1 - 10;
        r.y1 = r.y2 = -int32_t(k) * 50;
        ObjectArray[n++] = r;
    }
    form().objnum = n;
    form().tracecnt = 0;
    // About 20 passes over the 200 pixels of height.
    Form_Pocket->roughdepthperpass = 200.0 * k / Passes / 5669.29133858;
    Form_Pocket->finishdepthperpass = 0.0;
    Form_Pocket->outmatclearance = 0.5;
}

int clickY() {
    return 600 - 200; // the profile's middle height, whichever way the view turns y
}

void runClick() {
    ClickContext click;
    click.X = ClickX;
    click.Y = clickY();
    RevolutionClick(form(), click, 0);
}

// The records one click appends: run once and read them back.
std::vector<ObjectRecord> appendedRecords(int32_t objects) {
    runClick();
    std::vector<ObjectRecord> out(ObjectArray + objects, ObjectArray + form().objnum);
    form().objnum = objects;
    form().tracecnt = 0;
    return out;
}

void fillPlainly(const std::vector<ObjectRecord>& records, int32_t at) {
    const int32_t n = int32_t(records.size());
    for (int32_t k = 0; k < n; ++k) {
        ObjectArray[at + k] = records[size_t(k)];
        RoutObjectArray[k] = records[size_t(k)];
        RoutIndexArray[at + k] = k;
        RoutedFlagArray[at + k] = true;
    }
    benchmark::DoNotOptimize(RoutObjectArray);
}

double floorSeconds(const std::vector<ObjectRecord>& records, int32_t at) {
    int rounds = 0;
    const auto start = Clock::now();
    do {
        fillPlainly(records, at);
        ++rounds;
    } while (Clock::now() - start < std::chrono::milliseconds(50));
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

void BM_RevolutionFloor(benchmark::State& state) {
    const int32_t objects = int32_t(state.range(1));
    makeDrawing(int(state.range(0)), objects);
    const std::vector<ObjectRecord> records = appendedRecords(objects);
    for (auto _ : state) {
        fillPlainly(records, objects);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(records.size()));
}

// The pick, the working lines and the passes as the click works them out, nothing appended.
void BM_RevolutionPasses(benchmark::State& state) {
    const int32_t objects = int32_t(state.range(1));
    makeDrawing(int(state.range(0)), objects);
    const std::vector<ObjectRecord> records = appendedRecords(objects);
    const double floor = floorSeconds(records, objects);
    RevolutionSettings s;
    RevolutionSettingsFromPage(Form_Pocket->roughdepthperpass, 0.0, 0.5, 0.0, s);
    const double tool = form().drilldiameter, depth = form().depthofcut;
    std::chrono::duration<double> total{};
    size_t made = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const RevolutionChainResult chain =
            WalkRevolutionChain(ObjectArray, objects, 0,
                                RevolutionJoinTolerance(tool, form().parabolastep), tool, depth);
        const WorkingContour w = BuildWorkingContour(
            ObjectArray, objects, chain.marked, 0, ObjectArray[0].x1 + 1000.0, ObjectArray[0].y1,
            form().parabolastep, tool, depth, ObjectCapacity);
        bool fits = false;
        bool toomany = false;
        const std::vector<ObjectRecord> passes =
            RevolutionRoughing(w, s, tool, depth, INT64_MAX, fits, toomany);
        made = w.lines.size() + passes.size();
        benchmark::DoNotOptimize(passes.data());
        total += Clock::now() - start;
    }
    if (made != records.size()) {
        state.SkipWithError("the passes differ from the click's");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(records.size()));
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

// The whole click on the main window: appended, routed, repainted, one undo snapshot.
void BM_RevolutionClick(benchmark::State& state) {
    const int32_t objects = int32_t(state.range(1));
    makeDrawing(int(state.range(0)), objects);
    const std::vector<ObjectRecord> records = appendedRecords(objects);
    const double floor = floorSeconds(records, objects);
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        form().objnum = objects;
        form().tracecnt = 0;
        const auto start = Clock::now();
        runClick();
        total += Clock::now() - start;
    }
    if (form().objnum != objects + int32_t(records.size())) {
        state.SkipWithError("the run was not made whole");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(records.size()));
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
    int32_t points = 0;
    for (int32_t k = 0; k < form().tracecnt; ++k) {
        points += RoutObjectArray[k].objtype == ObjPoint ? 1 : 0;
    }
    state.counters["passes"] = points / 2.0;
}

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{100, 1000}, {1000, 50000}})
        ->ArgNames({"lines", "objects"})
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RevolutionFloor)->Apply(sizes);
BENCHMARK(BM_RevolutionPasses)->Apply(sizes);
BENCHMARK(BM_RevolutionClick)->Apply(sizes);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_revolution")) {
        return 1;
    }
    if (Form_Pocket == nullptr) {
        Form_Pocket = new TForm_Pocket(nullptr);
    }
    benchwindow::runAndExit();
}
