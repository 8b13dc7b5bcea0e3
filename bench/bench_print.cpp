// File > Print to a PDF file (letter, 0.25 in side margins, 600 pixels per inch, real size) at
// 1,000 / 10,000 / 100,000 lines over the work area, against two floors measured in the same
// run: a blank page written to PDF (what the file costs alone) and the same lines drawn straight
// into a page-sized image (what the drawing costs alone). "vs_blank" and "vs_lines" are the
// print time over each floor's.
#include "app/Mivelta1.h"
#include "bench/benchwindow.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "settings/Manualpagesetup.h"
#include "vcl/printers.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double UnitsPerCm = 5669.29133858;
constexpr double PrinterPxPerCm = 236.22047244094486;
constexpr int PageWidth = 4800;
constexpr int PageHeight = 6600;

vcl::PrinterSettings letterToPdf() {
    vcl::PrinterSettings s;
    s.paperWidth = 612.0;
    s.paperHeight = 792.0;
    s.marginLeft = s.marginRight = 18.0;
    s.target = vcl::PrinterSettings::Target::PdfFile;
    s.fileName = "bench.pdf";
    return s;
}

// n lines with both ends on the part of the work area that the page holds (20 x 27 cm).
void fillDrawing(int n) {
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int32_t> x(0, int32_t(20.0 * UnitsPerCm));
    std::uniform_int_distribution<int32_t> y(0, int32_t(27.0 * UnitsPerCm));
    for (int i = 0; i < n; ++i) {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjLine;
        r.x1 = x(rng);
        r.y1 = y(rng);
        r.x2 = x(rng);
        r.y2 = y(rng);
        ObjectArray[i] = r;
    }
    Form_Mivelta->objnum = n;
}

double printOnce() {
    benchwindow::seam().QueuePrint(letterToPdf());
    const auto start = Clock::now();
    Form_Mivelta->Print1Click(nullptr);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double blankPageSeconds() {
    TPrinter* printer = Printer();
    printer->SetSettings(letterToPdf());
    const auto start = Clock::now();
    printer->BeginDoc();
    printer->EndDoc();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The drawing's lines in printer pixels, Bresenham into a page of 32-bit pixels.
double linesIntoImageSeconds(int n) {
    std::vector<std::uint32_t> page(size_t(PageWidth) * PageHeight, 0xffffffffu);
    const double m = PrinterPxPerCm / UnitsPerCm;
    const auto start = Clock::now();
    for (int i = 0; i < n; ++i) {
        const ObjectRecord& r = ObjectArray[i];
        int x = int(r.x1 * m);
        int y = int(r.y1 * m);
        const int x2 = int(r.x2 * m);
        const int y2 = int(r.y2 * m);
        const int dx = std::abs(x2 - x);
        const int dy = -std::abs(y2 - y);
        const int sx = x < x2 ? 1 : -1;
        const int sy = y < y2 ? 1 : -1;
        int err = dx + dy;
        while (x != x2 || y != y2) {
            if (x >= 0 && y >= 0 && x < PageWidth && y < PageHeight) {
                page[size_t(y) * PageWidth + size_t(x)] = 0xffff0000u;
            }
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
    benchmark::DoNotOptimize(page.data());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_PrintToPdf(benchmark::State& state) {
    const int n = int(state.range(0));
    fillDrawing(n);
    Form_Mivelta->printfilename = false;
    pagesizeset = true;
    Printer()->SetSettings(letterToPdf());
    double printed = 0.0;
    double blank = 0.0;
    double lines = 0.0;
    for (auto _ : state) {
        printed += printOnce();
        state.PauseTiming();
        blank += blankPageSeconds();
        lines += linesIntoImageSeconds(n);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["vs_blank"] = printed / blank;
    state.counters["vs_lines"] = printed / lines;
}

BENCHMARK(BM_PrintToPdf)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_print")) {
        return 1;
    }
    benchwindow::runAndExit();
}
