// Drawing lines on a canvas (MoveTo/LineTo into a bitmap) at 1,000 / 10,000 / 100,000 lines,
// against the floor of the same lines written pixel by pixel straight into a plain image.
// "vs_floor" is the canvas time over the floor time measured in the same run.
#include "vcl/forms.h"
#include "vcl/graphics.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Line {
    int x1, y1, x2, y2;
};

// The generator's seed is fixed, so within one build equal n gives the same lines, and the floor
// and the canvas draw identical work. Both ranges include their ends, which keeps every endpoint
// inside the image; drawFloor relies on that, as it does no clipping.
std::vector<Line> makeLines(int n) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> x(0, kWidth - 1);
    std::uniform_int_distribution<int> y(0, kHeight - 1);
    std::vector<Line> lines(static_cast<size_t>(n));
    for (Line& l : lines) {
        l = {x(rng), y(rng), x(rng), y(rng)};
    }
    return lines;
}

// Bresenham into a 32-bit image, leaving the end pixel unpainted as LineTo does.
void drawFloor(std::vector<std::uint32_t>& image, const std::vector<Line>& lines,
               std::uint32_t colour) {
    for (const Line& l : lines) {
        int x = l.x1;
        int y = l.y1;
        const int dx = std::abs(l.x2 - l.x1);
        // Kept zero or negative, so that err can hold the balance of both axes in one sum.
        const int dy = -std::abs(l.y2 - l.y1);
        const int sx = l.x1 < l.x2 ? 1 : -1;
        const int sy = l.y1 < l.y2 ? 1 : -1;
        // From (0,0) to (4,2), dx is 4, dy is -2 and err starts at 2; the loop paints (0,0),
        // (1,1), (2,1) and (3,2), then stops on reaching (4,2).
        int err = dx + dy;
        // A line whose two ends coincide never enters the loop and paints nothing.
        while (x != l.x2 || y != l.y2) {
            image[size_t(y) * kWidth + size_t(x)] = colour;
            // Taken once, before err changes: both tests must judge the same error, and when both
            // pass the step is diagonal.
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }
}

using Clock = std::chrono::steady_clock;

// Seconds per drawing of the lines on the floor, averaged over at least 0.2 s.
double floorSeconds(const std::vector<Line>& lines) {
    std::vector<std::uint32_t> image(size_t(kWidth) * kHeight, 0xffffffffu);
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    // The body runs before the time is tested, so reps is at least 1 when it divides below.
    do {
        drawFloor(image, lines, 0xff000000u + std::uint32_t(reps));
        benchmark::DoNotOptimize(image.data());
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

void BM_FloorLines(benchmark::State& state) {
    const std::vector<Line> lines = makeLines(int(state.range(0)));
    std::vector<std::uint32_t> image(size_t(kWidth) * kHeight, 0xffffffffu);
    for (auto _ : state) {
        drawFloor(image, lines, 0xff000000u);
        benchmark::DoNotOptimize(image.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CanvasLines(benchmark::State& state) {
    const std::vector<Line> lines = makeLines(int(state.range(0)));
    TBitmap bitmap;
    bitmap.Width = kWidth;
    bitmap.Height = kHeight;
    TCanvas* canvas = bitmap.Canvas;
    canvas->Pen->Color = clBlack;

    // Measured ahead of the state loop, so its 0.2 s or more stays out of the reported time.
    const double floor = floorSeconds(lines);
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const Line& l : lines) {
            canvas->MoveTo(l.x1, l.y1);
            canvas->LineTo(l.x2, l.y2);
        }
        total += Clock::now() - start;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Both times cover one drawing of the whole set, so the line count cancels: 6 ms against a
    // floor of 2 ms gives 3.
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

BENCHMARK(BM_FloorLines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasLines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform already set in the environment. Qt reads the variable at
    // start-up, so it must be set before the application is initialized.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Removes the benchmark flags it knows from argv, so whatever remains is reported as an error
    // below.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TApplication::SetArgs(argc, argv);
    Application->Initialize();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
