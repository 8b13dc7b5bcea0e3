// The automatic offset by window of one closed contour as the second corner's click runs it (the
// band painted over, the selection, the walk along the shared ends with every copy joined to the
// one before it and drawn, the undo snapshot): contours of 1,000 and 10,000 lines, and of 1,000
// lines and arcs in turn (each arc joined to a line). DUPLICATE is on, so the sources stay.
// "vs_floor" is the time over the floor measured in the same run: the same sources moved by the
// tool radius to parallel lines by a plain loop.
#include "app/Mivelta1.h"
#include "bench/benchwindow.h"
#include "bench/contourbench.h"
#include "interaction/clicksteps.h"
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

std::vector<ObjectRecord> saved;

// The corners of a regular polygon of n sides, radius 500,000 units around (700,000, 700,000), so
// that even 10,000 sides stay longer than the join tolerance.
constexpr double Centre = 700000.0;
constexpr double Radius = 500000.0;
std::vector<TPoint> corners(int32_t n) {
    return contourbench::PolygonCornersAround(n, Centre, Radius);
}

// The polygon's sides, in walking order.
void makeLines(int32_t n) {
    const std::vector<TPoint> corner = corners(n);
    saved.clear();
    for (int32_t i = 0; i < n; ++i) {
        saved.push_back(contourbench::PolygonSide(corner, size_t(i)));
    }
}

// The circle through the corners in n pieces, arcs of the circle and chords in turn.
void makeLinesAndArcs(int32_t n) {
    const std::vector<TPoint> corner = corners(n);
    saved.clear();
    for (int32_t i = 0; i < n; ++i) {
        ObjectRecord r = contourbench::PolygonSide(corner, size_t(i));
        if (i % 2 == 0) {
            r.objtype = ObjCircle;
            r.x3 = RoundHalfAway(Centre);
            r.y3 = RoundHalfAway(Centre);
            r.radius = RoundHalfAway(Radius);
            r.angle1 = RoundHalfAway(1296000.0 * i / n);
            r.angle2 = RoundHalfAway(1296000.0 * (i + 1) / n);
        }
        saved.push_back(r);
    }
}

void restore() {
    contourbench::RestoreDrawing(saved, form().objnum, form().tracecnt);
}

// The floor: every source moved by the tool radius along its normal, into a line record.
double floorSeconds() {
    const double r = form().drilldiameter * 0.5 * unitconv.unitspercm;
    std::vector<ObjectRecord> out(saved.size());
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        for (size_t k = 0; k < saved.size(); ++k) {
            const ObjectRecord& s = saved[k];
            const double a = std::atan2(double(s.y2) - s.y1, double(s.x2) - s.x1);
            const double ox = r * std::sin(a), oy = -r * std::cos(a);
            ObjectRecord& o = out[k];
            o = s;
            o.objtype = ObjLine;
            o.x1 = RoundHalfAway(s.x1 + ox);
            o.y1 = RoundHalfAway(s.y1 + oy);
            o.x2 = RoundHalfAway(s.x2 + ox);
            o.y2 = RoundHalfAway(s.y2 + oy);
        }
        benchmark::DoNotOptimize(out.data());
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

void runStep(benchmark::State& state) {
    const int32_t n = int32_t(saved.size());
    const double floor = floorSeconds();
    std::chrono::duration<double> total{};
    bool complete = true;
    for (auto _ : state) {
        state.PauseTiming();
        restore();
        form().duplicate = true;
        form().offsetauto = true;
        form().firstpointplaced = false;
        form().winchk = true;
        // At zoom 0.1 the window from 40 to 460 pixels spans 113,000 to 1,300,000 units.
        form().zoom = 0.1;
        form().originx = form().originy = 0.0;
        form().scrollx = form().scrolly = 0;
        form().winorigin = TPoint{40, 40};
        form().rubberend = TPoint{460, 460};
        form().scrollxfirst = form().scrollx;
        form().scrollyfirst = form().scrolly;
        form().winoriset = true;
        // Beside object 0, outside the contour (its right-most side).
        form().focusobj = 0;
        form().focusrecord = ObjectArray[0];
        form().focuspixel =
            TPoint{int32_t((Centre + Radius + 3000.0) / unitconv.pixtomach * 0.1),
                   int32_t((Centre + 600.0) / unitconv.pixtomach * 0.1)};
        ClickContext click;
        state.ResumeTiming();
        const auto start = Clock::now();
        clicksteps::OffsetAutoWindow(form(), click);
        total += Clock::now() - start;
        complete = complete && form().objnum == 2 * n;
    }
    if (!complete) {
        state.SkipWithError("the step did not offset every source");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

void BM_OffsetWindowLines(benchmark::State& state) {
    makeLines(int32_t(state.range(0)));
    runStep(state);
}

void BM_OffsetWindowLinesAndArcs(benchmark::State& state) {
    makeLinesAndArcs(int32_t(state.range(0)));
    runStep(state);
}

BENCHMARK(BM_OffsetWindowLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetWindowLinesAndArcs)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_offsetwindow")) {
        return 1;
    }
    benchwindow::runAndExit();
}
