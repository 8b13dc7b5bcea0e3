// The G-code import's work at 1,000 / 10,000 / 100,000 elements, and a file of 100,000 blocks that
// repeat the same few elements (every one found by the duplicate search): the file read whole and
// scanned into drawing and rout objects with one mark per line. The floor is strtod over the same
// numbers in the same run ("vs_strtod" is the import's time over it); "peak_MB" is how far a child
// process that imports the file once grows beyond one that does not.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/exportfloor.h"
#include "files/gcodescan.h"

namespace {

using Clock = std::chrono::steady_clock;

// A milling program in the exports' dialect: contours of a plunge, lines and arcs both ways, each
// cut once; with `repeats` the same contour again and again (deeper each pass but the last).
std::string makeProgram(int elements, bool repeats) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> place(0.0, 500.0);
    std::string text = "N0 G21\nN10 G61\nN20 G90\nN30 G00 Z0.0\nN40 M03 S600\nN50 G04 P2.0\n";
    char line[160];
    int n = 0, block = 60, pass = 0;
    while (n < elements) {
        const bool again = repeats && pass > 0;
        const double x = again ? 100.0 : place(rng), y = again ? 100.0 : place(rng);
        std::snprintf(line, sizeof line, "N%d G90\nN%d G00 X%.6f Y%.6f\nN%d G00 Z-5.000000\n",
                      block, block + 10, x, y, block + 20);
        text += line;
        block += 30;
        const double depth = repeats ? -0.1 * (pass % 20 + 1) : -1.0;
        std::snprintf(line, sizeof line, "N%d G91\nN%d G01 Z%.6f\n", block, block + 10, depth);
        text += line;
        block += 20;
        ++n;
        for (int k = 0; k < 12 && n < elements; ++k, ++n, block += 10) {
            switch (k % 3) {
            case 0:
                std::snprintf(line, sizeof line, "N%d G01 X%.6f Y%.6f\n", block, 3.5 + k,
                              -1.25 * k);
                break;
            case 1:
                std::snprintf(line, sizeof line,
                              "N%d G02 X4.000000 Y0.000000 I2.000000 J0.000000\n", block);
                break;
            default:
                std::snprintf(line, sizeof line,
                              "N%d G03 X0.000000 Y4.000000 I0.000000 J2.000000\n", block);
                break;
            }
            text += line;
        }
        ++pass;
    }
    text += "N999990 G90\nN999991 G00 Z0.0\nN999992 M05\nN999993 M02\n";
    return text;
}

// The numbers of the program as strtod reads them, each once.
double strtodFloor(const std::string& text) {
    double sum = 0.0;
    const char* p = text.c_str();
    while (*p != '\0') {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            char* end = nullptr;
            sum += std::strtod(p, &end);
            p = end > p ? end : p + 1;
        } else {
            ++p;
        }
    }
    return sum;
}

double floorSeconds(const std::string& text) {
    int reps = 0;
    double sink = 0.0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        sink += strtodFloor(text);
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    benchmark::DoNotOptimize(sink);
    return elapsed.count() / reps;
}

// The largest resident size (kB) of a child that runs `work` once.
long childPeakKb(bool importit, const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        if (importit) {
            std::string text;
            ReadGCodeFile(path, text);
            const GCodeScanResult result = ScanGCode(text, GCodeScanSettings{});
            benchmark::DoNotOptimize(result.project.objects.data());
        }
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return -1;
    }
    return usage.ru_maxrss;
}

void Import(benchmark::State& state, bool repeats) {
    const int elements = int(state.range(0));
    const std::string path = exportfloor::benchFolder() + "/import.nc";
    const std::string program = makeProgram(elements, repeats);
    {
        std::FILE* file = std::fopen(path.c_str(), "w");
        std::fwrite(program.data(), 1, program.size(), file);
        std::fclose(file);
    }
    std::size_t made = 0;
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        std::string text;
        ReadGCodeFile(path, text);
        const GCodeScanResult result = ScanGCode(text, GCodeScanSettings{});
        made = result.project.objects.size();
        benchmark::DoNotOptimize(made);
        total += Clock::now() - start;
    }
    const double each = total.count() / double(state.iterations());
    const double floor = floorSeconds(program);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(program.size()));
    state.counters["objects"] = double(made);
    state.counters["file_MB"] = double(program.size()) / 1e6;
    state.counters["strtod_ms"] = floor * 1e3;
    state.counters["vs_strtod"] = each / floor;
    state.counters["peak_MB"] = double(childPeakKb(true, path) - childPeakKb(false, path)) / 1024.0;
}

void BM_ImportGCode(benchmark::State& state) {
    Import(state, false);
}
void BM_ImportGCodeDuplicates(benchmark::State& state) {
    Import(state, true);
}

BENCHMARK(BM_ImportGCode)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGCodeDuplicates)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
