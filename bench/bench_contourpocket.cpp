// The contour pocket of one closed contour as the click runs it (the collection, every pass's walk
// with each copy joined to the one before it and drawn, the routing walk, the measures), clicked
// inside with a pocket size of 1 cm (six passes): regular polygons of 1,000 and 10,000 lines, and
// squares whose sides are rows of 250 and 2,500 lines. Joins of sides that turn by a few
// hundredths of a degree leave some copies short, and a short element ends the pocket: the
// polygon of 10,000 lines stops after its first pass. The square of 1,000 lines is also pocketed
// in drawings of 10,000 and 93,000 objects (its passes then fill the store), the others far from
// its passes (every cut object of the drawing is a wall the passes keep clear of). "passes" is the
// number of passes made; "vs_floor" is the time over the floor measured in the same run: the same
// offsets (every line of a pass moved by the tool radius along its normal) done by a plain loop.
#include "app/Mivelta1.h"
#include "bench/benchwindow.h"
#include "bench/contourbench.h"
#include "interaction/contourpocket.h"
#include "model/objectstore.h"
#include "model/unitconv.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

TForm_Mivelta& form() {
    return *Form_Mivelta;
}

// Sides of over 1.25 tool radii even at 10,000 (a shorter element ends the pocket), in a work
// area made large enough to hold them (50 m).
constexpr double Centre = 3000000.0;
constexpr double Radius = 2000000.0;
constexpr double PocketSize = 1.0; // cm

std::vector<ObjectRecord> saved;
int32_t contourlines = 0; // the contour: saved's first objects

void makePolygon(int32_t n) {
    const std::vector<TPoint> corner = contourbench::PolygonCornersAround(n, Centre, Radius);
    saved.clear();
    for (int32_t i = 0; i < n; ++i) {
        saved.push_back(contourbench::PolygonSide(corner, size_t(i)));
    }
    contourlines = n;
}

// A square of n lines, each side a row of n / 4 lines of 8000 units (longer than the six passes
// take off the corner ones, plus 1.25 tool radii).
void makeSquare(int32_t n) {
    constexpr int32_t Piece = 8000;
    const int32_t per = n / 4;
    const int32_t l = 1000000, b = 1000000;
    const TPoint dir[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    saved.clear();
    TPoint at{l, b};
    for (const TPoint& d : dir) {
        for (int32_t k = 0; k < per; ++k) {
            ObjectRecord r = EmptyObjectRecord;
            r.objtype = ObjLine;
            r.x1 = at.x;
            r.y1 = at.y;
            at = TPoint{at.x + d.x * Piece, at.y + d.y * Piece};
            r.x2 = at.x;
            r.y2 = at.y;
            saved.push_back(r);
        }
    }
    contourlines = int32_t(saved.size());
}

// The square of 1,000 lines among other objects, `total` in all: small lines, arcs and parabolas
// (six, three and one in ten) on a grid inside the square, far from its walls, and beside it.
// None is near the passes: the pocket is the same, and what the other objects cost shows.
void makeSquareAmong(int32_t total) {
    makeSquare(1000);
    const int32_t others = total - int32_t(saved.size());
    const int32_t side = int32_t(std::ceil(std::sqrt(others / 2.0)));
    for (int32_t k = 0; k < others; ++k) {
        const bool inside = k % 2 == 0;
        const int32_t at = k / 2;
        // Inside: 1.1e6 to 2.9e6; beside: 3.2e6 to 5.0e6.
        const double step = 1800000.0 / std::max(side, 1);
        const int32_t x = int32_t((inside ? 1100000.0 : 3200000.0) + (at % side) * step);
        const int32_t y = int32_t(1100000.0 + (at / side) * step);
        ObjectRecord r = EmptyObjectRecord;
        switch (k % 10) {
        case 0:
            r.objtype = ObjSpline;
            r.coefa = 1.0 / 4000.0;
            r.coefb = -2.0 * x / 4000.0;
            r.coefc = y + double(x) * x / 4000.0;
            r.x1 = x - 1000;
            r.x2 = x + 1000;
            r.y1 = r.y2 = y + 250;
            r.x3 = x;
            r.y3 = y;
            break;
        case 1:
        case 2:
        case 3:
            r.objtype = ObjCircle;
            r.x3 = x;
            r.y3 = y;
            r.radius = 1000;
            r.angle1 = 0;
            r.angle2 = 180 * 3600;
            r.x1 = x + 1000;
            r.y1 = y;
            r.x2 = x - 1000;
            r.y2 = y;
            break;
        default:
            r.objtype = ObjLine;
            r.x1 = x;
            r.y1 = y;
            r.x2 = x + 1500;
            r.y2 = y + 700;
        }
        saved.push_back(r);
    }
}

void restore() {
    contourbench::RestoreDrawing(saved, form().objnum, form().tracecnt);
    form().firstpointplaced = false;
}

// The floor: `passes` passes, each moving every line of the pass before by the tool radius
// along its normal, toward the inside.
double floorSeconds(int32_t passes) {
    const double r = form().drilldiameter * 0.5 * unitconv.unitspercm;
    const std::vector<ObjectRecord> contour(saved.begin(), saved.begin() + contourlines);
    std::vector<ObjectRecord> a(contour), b(contour.size());
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        const std::vector<ObjectRecord>* from = &contour;
        for (int32_t p = 0; p < passes; ++p) {
            std::vector<ObjectRecord>& out = p % 2 == 0 ? a : b;
            for (size_t k = 0; k < from->size(); ++k) {
                const ObjectRecord& s = (*from)[k];
                const double t = std::atan2(double(s.y2) - s.y1, double(s.x2) - s.x1);
                const double ox = -r * std::sin(t), oy = r * std::cos(t);
                ObjectRecord& o = out[k];
                o = s;
                o.x1 = RoundHalfAway(s.x1 + ox);
                o.y1 = RoundHalfAway(s.y1 + oy);
                o.x2 = RoundHalfAway(s.x2 + ox);
                o.y2 = RoundHalfAway(s.y2 + oy);
            }
            benchmark::DoNotOptimize(out.data());
            from = &out;
        }
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

// Inside, beside the middle of object 0.
TDoublePoint besideFirst() {
    const ObjectRecord& o = saved.front();
    const double mx = (o.x1 + o.x2) * 0.5, my = (o.y1 + o.y2) * 0.5;
    const double len = std::hypot(double(o.x2) - o.x1, double(o.y2) - o.y1);
    // The contours run counter-clockwise: the inside is on the left.
    return TDoublePoint{mx - 300.0 * (o.y2 - o.y1) / len, my + 300.0 * (o.x2 - o.x1) / len};
}

void runPocket(benchmark::State& state) {
    const int32_t n = contourlines;
    const int32_t others = int32_t(saved.size()) - n;
    form().workwidth = 5000.0;
    form().workheight = 5000.0;
    const TDoublePoint at = besideFirst();
    std::chrono::duration<double> total{};
    int32_t passes = 0;
    bool complete = true;
    for (auto _ : state) {
        state.PauseTiming();
        restore();
        state.ResumeTiming();
        const auto start = Clock::now();
        passes = MakeContourPocket(form(), 0, at, PocketSize);
        total += Clock::now() - start;
        complete =
            complete && form().objnum == others + n * (passes + 1) && form().tracecnt == n * passes;
    }
    if (!complete) {
        state.SkipWithError("a pass did not offset and route every line");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * passes);
    state.counters["passes"] = passes;
    state.counters["vs_floor"] =
        total.count() / double(state.iterations()) / floorSeconds(std::max(passes, 1));
}

void BM_ContourPocketPolygon(benchmark::State& state) {
    makePolygon(int32_t(state.range(0)));
    runPocket(state);
}

void BM_ContourPocketSquare(benchmark::State& state) {
    makeSquare(int32_t(state.range(0)));
    runPocket(state);
}

void BM_ContourPocketAmongObjects(benchmark::State& state) {
    makeSquareAmong(int32_t(state.range(0)));
    runPocket(state);
}

BENCHMARK(BM_ContourPocketPolygon)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourPocketSquare)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourPocketAmongObjects)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(93000)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_contourpocket")) {
        return 1;
    }
    benchwindow::runAndExit();
}
