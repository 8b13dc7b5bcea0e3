// The contour of revolution's passes as computed, before any append: a stepped profile of about
// 100 and 1,000 lines, roughed at 0.05 cm a pass, then finished in 0, 2 and 10 passes, against the
// floor of as many records copied into a vector by a plain loop. "vs_floor" is the time over the
// floor time measured in the same run.
#include "cam/revolution.h"
#include "cam/revolutionfinish.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A profile from large x to small x: flats and tapers in turn, `lines` lines in all.
std::vector<ObjectRecord> profileOf(int lines) {
    std::vector<ObjectRecord> out;
    int32_t x = 10 + lines * 400, y = 20000;
    for (int k = 0; k < lines; ++k) {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjLine;
        r.x1 = x;
        r.y1 = y;
        r.x2 = x - 400;
        r.y2 = k % 2 == 0 ? y : (k % 4 == 1 ? y + 300 : y - 300);
        r.diameter = 0.3175;
        r.depth = 0.4;
        out.push_back(r);
        x = r.x2;
        y = r.y2;
    }
    return out;
}

double floorSeconds(size_t count) {
    const ObjectRecord r = EmptyObjectRecord;
    int rounds = 0;
    const auto start = Clock::now();
    do {
        std::vector<ObjectRecord> out;
        for (size_t k = 0; k < count; ++k) {
            out.push_back(r);
        }
        benchmark::DoNotOptimize(out.data());
        ++rounds;
    } while (Clock::now() - start < std::chrono::milliseconds(50));
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

void BM_RevolutionPasses(benchmark::State& state) {
    const int lines = int(state.range(0));
    const double passes = double(state.range(1));
    const std::vector<ObjectRecord> profile = profileOf(lines);
    const std::vector<bool> marked(profile.size(), true);
    RevolutionSettings s;
    RevolutionSettingsFromPage(0.05, 0.05, 0.5, passes, s);
    size_t made = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        WorkingContour w = BuildWorkingContour(profile.data(), int32_t(profile.size()), marked, 0,
                                               1e9, 20000, 100, 0.3175, 0.4, 100000);
        FinishingInput in;
        in.contour = profile;
        if (s.finishflag) {
            for (size_t i = 0; i < w.lines.size(); ++i) {
                ShiftContourObject(w.lines[i], s.finishallowance);
            }
            for (ObjectRecord& r : in.contour) {
                ShiftContourObject(r, s.finishallowance);
            }
        }
        bool fits = true;
        bool toomany = false;
        const std::vector<ObjectRecord> rough =
            RevolutionRoughing(w, s, 0.3175, 0.4, INT64_MAX, fits, toomany);
        made = rough.size();
        if (s.finishflag) {
            const PassEnvelope e = RevolutionEnvelope(w.lines, w.connected, false);
            in.finishunits = s.finishstep;
            in.allowance = s.finishallowance;
            in.outmatunits = s.outclearance;
            in.toolx = e.startx;
            in.tooly = e.maxy + s.outclearance;
            in.depthofcut = 0.4;
            const FinishingResult r = RevolutionFinishingPasses(in);
            made += r.cuts.size();
            benchmark::DoNotOptimize(r.cuts.data());
        }
        benchmark::DoNotOptimize(rough.data());
    }
    const double each =
        std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
    state.counters["objects"] = double(made);
    state.counters["vs_floor"] = each / floorSeconds(made);
}

BENCHMARK(BM_RevolutionPasses)
    ->ArgsProduct({{100, 1000}, {0, 2, 10}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
