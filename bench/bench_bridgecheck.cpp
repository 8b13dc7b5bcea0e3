// The cost of the bridged gaps' check on the milling rout script: a drawing of 1,000, 10,000 and
// 100,000 objects, half of them a closed outline kept out of routing and half its routed copies a
// little more than a tool radius outside, each copy shortened so that every gap between two
// copies is short enough to bridge and is checked against the outline. The floor is the same
// rout script written without the check; "vs_floor" is the time with the check (the outline's
// index built and every gap asked) over it, measured in the same run.
#include "app/Mivelta1.h"
#include "bench/benchwindow.h"
#include "bench/exportfloor.h"
#include "cnc/blendflags.h"
#include "cnc/bridgecheck.h"
#include "cnc/millroutscript.h"
#include "model/objectstore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double SideUnits = 3000.0;  // length of an outline's side
constexpr double CopyOffset = 1000.0; // a 0.3175 cm tool's radius is 900 units
constexpr double CopyTrim = 300.0;    // taken off each end of a copy: gaps of about 600 units

// The outline as `n` sides of a regular polygon, then the copies routed in the same order.
void makeDrawing(int32_t n) {
    TForm_Mivelta& f = *Form_Mivelta;
    const double radius = n * SideUnits / (2.0 * M_PI);
    const double centre = radius + 10000.0;
    auto corner = [&](int32_t i, double r) {
        const double a = 2.0 * M_PI * i / n;
        return std::pair<double, double>{centre + r * std::cos(a), centre + r * std::sin(a)};
    };
    for (int32_t i = 0; i < n; ++i) {
        const auto [x1, y1] = corner(i, radius);
        const auto [x2, y2] = corner(i + 1, radius);
        ObjectRecord wall = EmptyObjectRecord;
        wall.objtype = ObjLine;
        wall.x1 = int32_t(std::lround(x1)), wall.y1 = int32_t(std::lround(y1));
        wall.x2 = int32_t(std::lround(x2)), wall.y2 = int32_t(std::lround(y2));
        ObjectArray[i] = wall;
        // The copy: the side moved out along its normal and shortened at both ends.
        const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
        const double ux = dx / len, uy = dy / len;
        const double ox = uy * CopyOffset, oy = -ux * CopyOffset; // outward for a left turn
        ObjectRecord copy = wall;
        copy.x1 = int32_t(std::lround(x1 + ox + ux * CopyTrim));
        copy.y1 = int32_t(std::lround(y1 + oy + uy * CopyTrim));
        copy.x2 = int32_t(std::lround(x2 + ox - ux * CopyTrim));
        copy.y2 = int32_t(std::lround(y2 + oy - uy * CopyTrim));
        ObjectArray[n + i] = copy;
        RoutObjectArray[i] = copy;
        RoutedFlagArray[i] = false;
        RoutedFlagArray[n + i] = true;
        RoutIndexArray[n + i] = i;
    }
    f.objnum = 2 * n;
    f.tracecnt = n;
}

void BM_BridgeCheck(benchmark::State& state) {
    const int32_t n = int32_t(state.range(0)) / 2;
    makeDrawing(n);
    const TForm_Mivelta& f = *Form_Mivelta;
    const std::vector<int32_t> flags = ComputeBlendFlags(RoutObjectArray, n, 0.5);
    const std::string rs = exportfloor::benchFolder() + "/bridge.rs";
    MillingScriptSettings plain = MillingScriptSettingsOf(f);
    plain.bridgeable = nullptr;
    const auto seconds = [](Clock::time_point from) {
        return std::chrono::duration<double>(Clock::now() - from).count();
    };
    double checked = 1e30, floor = 1e30;
    int64_t records = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const RoutScriptResult bare =
            WriteMillingRoutScriptFile(rs, RoutObjectArray, n, flags, plain);
        floor = std::min(floor, seconds(start));
        start = Clock::now();
        const MillingScriptSettings settings = MillingScriptSettingsOf(f);
        const RoutScriptResult result =
            WriteMillingRoutScriptFile(rs, RoutObjectArray, n, flags, settings);
        const double took = seconds(start);
        checked = std::min(checked, took);
        if (!bare.ok() || !result.ok()) {
            state.SkipWithError("the rout script was not written");
            return;
        }
        if (bare.records != result.records) {
            // The copies keep clear of the outline: every gap is still cut through.
            state.SkipWithError("the check lifted the tool over a gap");
            return;
        }
        records = result.records;
        state.SetIterationTime(took);
    }
    std::remove(rs.c_str());
    state.counters["records"] = double(records);
    state.counters["checked_ms"] = checked * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["vs_floor"] = checked / floor;
}

BENCHMARK(BM_BridgeCheck)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_bridgecheck")) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ::rmdir(exportfloor::benchFolder().c_str());
    std::fflush(stdout);
    std::_Exit(0);
}
