// File > Import .DXF at 1,000 / 10,000 / 100,000 LINEs: the reader alone (pairs, entities,
// conversion, mirror) and the whole command (reset, taking the drawing into the store, saved
// copies and undo ring, repaint, boxes answered), against the floor of strtod over the same
// coordinate texts, and ezdxf.readfile of the same file timed inside Debian's python3 in the same
// run. "vs_floor" is the time over the floor time measured in the same run.
#include "app/Mivelta1.h"
#include "bench/benchwindow.h"
#include "files/dxfreader.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// n LINEs in millimetres with three decimals, on layer "0", as a DXF writer puts them; the
// coordinate texts are kept for the floor.
struct LineFile {
    std::string text;
    std::vector<std::string> numbers;
    std::string path;
};

const LineFile& lineFile(int n) {
    static std::map<int, LineFile> files;
    auto found = files.find(n);
    if (found != files.end()) {
        return found->second;
    }
    LineFile& f = files[n];
    std::mt19937 random(23);
    std::uniform_int_distribution<int> coordinate(0, 500000);
    std::ostringstream out;
    out << "  0\nSECTION\n  2\nHEADER\n  9\n$MEASUREMENT\n 70\n     1\n  0\nENDSEC\n"
        << "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < n; ++i) {
        std::string v[4];
        for (std::string& s : v) {
            const int c = coordinate(random);
            s = std::to_string(c / 1000) + "." + std::to_string(1000 + c % 1000).substr(1);
            f.numbers.push_back(s);
        }
        out << "  0\nLINE\n  8\n0\n 10\n"
            << v[0] << "\n 20\n"
            << v[1] << "\n 30\n0.0\n 11\n"
            << v[2] << "\n 21\n"
            << v[3] << "\n 31\n0.0\n";
    }
    out << "  0\nENDSEC\n  0\nEOF\n";
    f.text = out.str();
    f.path = "lines" + std::to_string(n) + ".dxf";
    std::ofstream(f.path, std::ios::binary) << f.text;
    return f;
}

double floorSeconds(const LineFile& f) {
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        double sum = 0.0;
        for (const std::string& s : f.numbers) {
            sum += std::strtod(s.c_str(), nullptr);
        }
        benchmark::DoNotOptimize(sum);
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

void BM_DxfFloorStrtod(benchmark::State& state) {
    const LineFile& f = lineFile(int(state.range(0)));
    for (auto _ : state) {
        double sum = 0.0;
        for (const std::string& s : f.numbers) {
            sum += std::strtod(s.c_str(), nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DxfReader(benchmark::State& state) {
    const LineFile& f = lineFile(int(state.range(0)));
    const double floor = floorSeconds(f);
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        state.PauseTiming();
        std::istringstream in(f.text); // the text in memory, as a file the system has cached
        state.ResumeTiming();
        const auto start = Clock::now();
        const DxfReadResult result = readDxfDrawing(in, DxfImportSettings{});
        total += Clock::now() - start;
        if (result.objects.size() != std::size_t(state.range(0))) {
            state.SkipWithError("the file was not read whole");
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

// The whole command on a saved (unmodified) document: no question, the file chosen, the closing
// message acknowledged.
void BM_DxfImportCommand(benchmark::State& state) {
    const LineFile& f = lineFile(int(state.range(0)));
    const double floor = floorSeconds(f);
    vcl::TestSeam& seam = benchwindow::seam();
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        state.PauseTiming();
        seam.QueueFile(f.path);
        seam.QueueBox(IDOK);
        state.ResumeTiming();
        const auto start = Clock::now();
        Form_Mivelta->ImportDXFClickEvent(Form_Mivelta->Import1);
        total += Clock::now() - start;
        if (Form_Mivelta->objnum != state.range(0)) {
            state.SkipWithError("the file was not imported whole");
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

// ezdxf.readfile of the same file, timed inside python3 (its start-up not counted).
void BM_EzdxfReadfile(benchmark::State& state) {
    const LineFile& f = lineFile(int(state.range(0)));
    const std::string command =
        "/usr/bin/python3 -c \"import sys, time, ezdxf; t = time.perf_counter(); "
        "ezdxf.readfile(sys.argv[1]); print(time.perf_counter() - t)\" " +
        f.path + " 2>/dev/null";
    for (auto _ : state) {
        FILE* pipe = popen(command.c_str(), "r");
        double seconds = -1.0;
        if (pipe == nullptr || std::fscanf(pipe, "%lf", &seconds) != 1) {
            seconds = -1.0;
        }
        if (pipe != nullptr) {
            pclose(pipe);
        }
        if (seconds < 0.0) {
            state.SkipWithError("ezdxf is not installed for /usr/bin/python3 (python3-ezdxf)");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_DxfFloorStrtod)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfReader)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfImportCommand)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EzdxfReadfile)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The files are written into the benchmark's folder too.
    if (!benchwindow::start(argc, argv, "bench_dxfimport")) {
        return 1;
    }
    benchwindow::runAndExit();
}
