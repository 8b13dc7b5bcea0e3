// An undo snapshot (DrawObjectClass::Undo, as every edit takes one) of a document of 1,000 /
// 10,000 / 100,000 drawing objects, every other one routed, with the main window built on the
// offscreen platform. The floor is a memcpy of what the snapshot carries (the used drawing and rout
// records, the routed flags, rout indexes and edit marks) into ten buffers in turn, as the ring
// has ten slots. "vs_floor" is the snapshot's time over the floor's, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/Mivelta1.h"
#include "bench/benchwindow.h"
#include "model/objectstore.h"
#include "model/undo.h"
#include "render/drawobject.h"

namespace {

using Clock = std::chrono::steady_clock;

// A drawing of n objects, every other one routed, as the project reader leaves it.
void makeDocument(int32_t n) {
    TForm_Mivelta& f = *Form_Mivelta;
    f.varinitnewcadobjects();
    for (int32_t i = 0; i < n; ++i) {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjLine;
        r.x1 = i;
        r.x2 = i + 100;
        ObjectArray[i] = r;
        if (i % 2 == 0) {
            RoutIndexArray[i] = f.tracecnt;
            RoutedFlagArray[i] = true;
            RoutObjectArray[f.tracecnt++] = r;
        }
    }
    f.objnum = n;
    StoreDocumentInAllSnapshots();
}

// The bytes a snapshot carries, copied into one of ten buffers in turn.
struct Floor {
    std::vector<std::vector<char>> slots;
    size_t records = 0;
    size_t routs = 0;
    size_t marks = 0;
    int next = 0;

    Floor(int32_t objnum, int32_t tracecnt)
        : records(size_t(objnum) * sizeof(ObjectRecord)),
          routs(size_t(tracecnt) * sizeof(ObjectRecord)),
          marks(size_t(objnum) * (2 * sizeof(bool) + sizeof(int32_t))) {
        slots.assign(UndoSnapshots, std::vector<char>(records + routs + marks, 1));
    }
    void copy() {
        char* to = slots[size_t(next)].data();
        next = (next + 1) % UndoSnapshots;
        std::memcpy(to, ObjectArray, records);
        std::memcpy(to + records, RoutObjectArray, routs);
        const size_t n = marks / 6;
        std::memcpy(to + records + routs, RoutedFlagArray, n);
        std::memcpy(to + records + routs + n, EditMarkArray, n);
        std::memcpy(to + records + routs + 2 * n, RoutIndexArray, 4 * n);
        benchmark::ClobberMemory();
    }
};

void BM_UndoSnapshot(benchmark::State& state) {
    const int32_t n = int32_t(state.range(0));
    makeDocument(n);
    Floor floor(Form_Mivelta->objnum, Form_Mivelta->tracecnt);
    for (int i = 0; i < 2 * UndoSnapshots; ++i) {
        floor.copy(); // every buffer touched before timing, as the ring's slots are
    }
    double floorFastest = 1e30;
    for (int i = 0; i < 50; ++i) {
        const auto start = Clock::now();
        floor.copy();
        floorFastest =
            std::min(floorFastest, std::chrono::duration<double>(Clock::now() - start).count());
    }

    double fastest = 1e30;
    for (auto _ : state) {
        const auto start = Clock::now();
        drawobject.Undo();
        fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["snapshot_us"] = fastest * 1e6;
    state.counters["floor_us"] = floorFastest * 1e6;
    state.counters["vs_floor"] = fastest / floorFastest;
    state.counters["copied_MB"] = double(floor.records + floor.routs + floor.marks) / 1e6;
}

BENCHMARK(BM_UndoSnapshot)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_undo")) {
        return 1;
    }
    benchwindow::runAndExit();
}
