// Zig-zag pockets of about 1,000 and 10,000 lines made by a member on the main window (each line
// appended, routed and drawn), and the lines alone as the generator computes them, against the
// floor of the same records written into the drawing and the rout sequence by a plain loop.
// "vs_floor" is the time over the floor time measured in the same run.
#include "app/Mivelta1.h"
#include "bench/benchwindow.h"
#include "cam/zigzagpocket.h"
#include "model/objectstore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t Step = 899;

TForm_Mivelta& form() {
    return *Form_Mivelta;
}

// A zone whose vertical strokes number K + 1, so that the pocket has 2K + 3 lines.
ZigZagZone zoneOf(int64_t lines) {
    const int32_t k = int32_t((lines - 3) / 2);
    return ZigZagZone{1000, 1000, 1000 + 2 * Step + k * Step, 1000 + 40 * Step};
}

std::vector<ObjectRecord> recordsOf(const ZigZagZone& zone) {
    std::vector<ObjectRecord> out;
    for (const ZigZagLine& l : ZigZagPocketLines(zone, Step, ZigZagMemberOrder(1), 1000000)) {
        out.push_back(ZigZagLineRecord(l, 0.3175, 0.4));
    }
    return out;
}

// The same records put where the member puts them, in one plain pass.
void fillPlainly(const std::vector<ObjectRecord>& records) {
    const int32_t n = int32_t(records.size());
    for (int32_t k = 0; k < n; ++k) {
        ObjectArray[k] = records[size_t(k)];
        RoutObjectArray[k] = records[size_t(k)];
        RoutIndexArray[k] = k;
        RoutedFlagArray[k] = true;
    }
    benchmark::DoNotOptimize(RoutObjectArray);
}

double floorSeconds(const std::vector<ObjectRecord>& records) {
    int rounds = 0;
    const auto start = Clock::now();
    do {
        fillPlainly(records);
        ++rounds;
    } while (Clock::now() - start < std::chrono::milliseconds(50));
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

void BM_ZigZagFloor(benchmark::State& state) {
    const std::vector<ObjectRecord> records = recordsOf(zoneOf(state.range(0)));
    for (auto _ : state) {
        fillPlainly(records);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(records.size()));
}

// The lines alone.
void BM_ZigZagLines(benchmark::State& state) {
    const ZigZagZone zone = zoneOf(state.range(0));
    const std::vector<ObjectRecord> records = recordsOf(zone);
    const double floor = floorSeconds(records);
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        auto lines = ZigZagPocketLines(zone, Step, ZigZagMemberOrder(1), 1000000);
        benchmark::DoNotOptimize(lines.data());
        total += Clock::now() - start;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(records.size()));
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

// The member on the main window: every line appended, routed and drawn.
void BM_ZigZagMember(benchmark::State& state) {
    const ZigZagZone zone = zoneOf(state.range(0));
    const std::vector<ObjectRecord> records = recordsOf(zone);
    const double floor = floorSeconds(records);
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        form().objnum = 0;
        form().tracecnt = 0;
        const auto start = Clock::now();
        form().zigzag1pocketfunc(&form(), zone.left, zone.top, zone.right, zone.bottom, Step);
        total += Clock::now() - start;
    }
    if (form().objnum != int32_t(records.size()) || form().tracecnt != form().objnum) {
        state.SkipWithError("the pocket was not made whole");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(records.size()));
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

BENCHMARK(BM_ZigZagFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZigZagLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZigZagMember)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_zigzag")) {
        return 1;
    }
    benchwindow::runAndExit();
}
