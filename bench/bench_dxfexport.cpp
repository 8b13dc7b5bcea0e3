// File > Export .DXF's writer at 1,000 / 10,000 / 100,000 objects (lines, circles, arcs, points
// and short parabolas of ten samples), the file written through the safe write (temporary file,
// fsync, rename). The floor is the same bytes written with fwrite in the same run; "vs_floor" is
// the time over it, "vs_floor_synced" over the floor with an fsync as the safe write does
// ("rs_kB" is the DXF file's size).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/exportfloor.h"
#include "files/dxfwriter.h"
#include "model/objectrecord.h"

namespace {

std::vector<ObjectRecord> makeDrawing(int n) {
    std::mt19937 rng(23);
    std::uniform_int_distribution<int32_t> place(0, 300000);
    std::uniform_int_distribution<int32_t> size(100, 5000);
    std::vector<ObjectRecord> drawing;
    drawing.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        ObjectRecord r = EmptyObjectRecord;
        const int32_t x = place(rng), y = place(rng), s = size(rng);
        switch (i % 10) {
        case 0:
            r.objtype = ObjPoint;
            r.x1 = r.x2 = x, r.y1 = r.y2 = y;
            break;
        case 1:
        case 2:
            r.objtype = ObjCircle;
            r.x3 = x, r.y3 = y, r.radius = s;
            r.angle1 = 0, r.angle2 = i % 10 == 1 ? 1296000 : 432000;
            break;
        case 3: // y = -0.001 (u - x)(u - x - 1000) + y over 1000 units: ten steps
            r.objtype = ObjSpline;
            r.x1 = x, r.y1 = y;
            r.x3 = x + 500, r.y3 = y + 250;
            r.x2 = x + 1000, r.y2 = y;
            r.coefa = -0.001;
            r.coefb = 0.001 * (2.0 * x + 1000.0);
            r.coefc = -0.001 * double(x) * (x + 1000.0) + y;
            break;
        default:
            r.objtype = ObjLine;
            r.x1 = x, r.y1 = y, r.x2 = place(rng), r.y2 = place(rng);
            break;
        }
        drawing.push_back(r);
    }
    return drawing;
}

// The file is the job's "rs" file; its "nc" file stays empty.
void BM_DxfExport(benchmark::State& state) {
    const std::vector<ObjectRecord> drawing = makeDrawing(int(state.range(0)));
    exportfloor::measureExport(state, [&drawing](const std::string& rs, const std::string&) {
        return WriteDxfFile(rs, drawing.data(), int32_t(drawing.size()), DxfExportSettings()).ok();
    });
}

} // namespace

BENCHMARK(BM_DxfExport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    exportfloor::removeBenchFiles();
    return 0;
}
