// Curve intersections: the marching walks at their longest (two full circles, 1,296,001 samples;
// parabolas 100,000 units wide, plain and rotated) and the dispatcher among 1,000, 10,000 and
// 100,000 drawing objects. Each reports "vs_floor", its time over the floor measured in the same
// run: for a walk the same sines, cosines, roots and parabola values in a plain loop; for the
// dispatcher one pass over the records measuring each object's distance to the point.
#include "app/Mivelta1.h"
#include "bench/benchwindow.h"
#include "model/compute.h"
#include "model/intersect.h"
#include "model/objectstore.h"
#include "model/unitconv.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

TForm_Mivelta& form() {
    return *Form_Mivelta;
}

// Seconds per run of `work`, repeated for at least 0.3 s.
double secondsPerRun(const std::function<void()>& work) {
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        work();
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.3);
    return elapsed.count() / reps;
}

ObjectRecord circle(int32_t cx, int32_t cy, int32_t r) {
    ObjectRecord c = EmptyObjectRecord;
    c.objtype = ObjCircle;
    c.x3 = cx;
    c.y3 = cy;
    c.radius = r;
    c.x1 = c.x2 = cx + r;
    c.y1 = c.y2 = cy;
    c.angle1 = 0;
    c.angle2 = 1296000;
    return c;
}

// y = a·(x - vx)² + vy over vx ± 50,000.
ObjectRecord parabola(double a, double vx, double vy, int32_t type) {
    ObjectRecord p = EmptyObjectRecord;
    p.objtype = type;
    p.coefa = a;
    p.coefb = -2 * a * vx;
    p.coefc = a * vx * vx + vy;
    p.x1 = int32_t(vx) - 50000;
    p.x2 = int32_t(vx) + 50000;
    return p;
}

template <class Walk> void runWalk(benchmark::State& state, Walk walk, double floor) {
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(walk());
        total += Clock::now() - start;
    }
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

// ---- two full circles crossing twice: arc 2 walked over a full turn

void BM_ArcArcFullCircles(benchmark::State& state) {
    const ObjectRecord a = circle(100000, 100000, 30000);
    const ObjectRecord b = circle(130000, 100000, 30000);
    // The floor: per sample the angle's cosine and sine and the root of circle 1.
    const double floor = secondsPerRun([&] {
        double sum = 0;
        for (int64_t k = 0; k <= 1296000; ++k) {
            const double t = k / 3600.0 * Pi / 180.0;
            const double u = b.x3 + b.radius * std::cos(t);
            const double v = b.y3 + b.radius * std::sin(t);
            const double root = double(a.radius) * a.radius - (u - a.x3) * (u - a.x3);
            sum += v + (root >= 0 ? std::sqrt(root) : 0.0);
        }
        benchmark::DoNotOptimize(sum);
    });
    runWalk(
        state, [&] { return IntersectArcArc(a, b, 115000, 70000).world[0].x; }, floor);
    state.SetItemsProcessed(state.iterations() * 1296001);
}

// ---- parabolas 100,000 units wide crossing twice

void BM_SplineSplineWide(benchmark::State& state) {
    const ObjectRecord p1 = parabola(2e-5, 100000, 100000, ObjSpline);
    const ObjectRecord p2 = parabola(-2e-5, 100000, 120000, ObjSpline);
    const double floor = secondsPerRun([&] {
        double sum = 0;
        for (int64_t u = p2.x1; u <= p2.x2; ++u) {
            const double x = double(u);
            sum += std::fabs((p2.coefa * x * x + p2.coefb * x + p2.coefc) -
                             (p1.coefa * x * x + p1.coefb * x + p1.coefc));
        }
        benchmark::DoNotOptimize(sum);
    });
    runWalk(
        state, [&] { return IntersectSplineSpline(p1, p2, 70000, 110000).world[0].x; }, floor);
    state.SetItemsProcessed(state.iterations() * 100001);
}

void BM_RotatedSplineRotatedSplineWide(benchmark::State& state) {
    // Both turned by 30 degrees about their own origins.
    ObjectRecord r1 = parabola(2e-5, 0, 0, ObjRotatedSpline);
    ObjectRecord r2 = parabola(-2e-5, 0, 20000, ObjRotatedSpline);
    r1.radius = r2.radius = 108000;
    r1.angle1 = r2.angle1 = 100000;
    r1.angle2 = r2.angle2 = 100000;
    const ParabolaFrame f1 = FrameOf(r1), f2 = FrameOf(r2);
    const double floor = secondsPerRun([&] {
        double sum = 0;
        for (int64_t u = r2.x1; u <= r2.x2; ++u) {
            const double x = double(u);
            double X, Y, ox, oy;
            f2.ToWorld(x, r2.coefa * x * x + r2.coefb * x + r2.coefc, X, Y);
            f1.ToOwn(X, Y, ox, oy);
            sum += std::fabs(oy - (r1.coefa * ox * ox + r1.coefb * ox + r1.coefc));
        }
        benchmark::DoNotOptimize(sum);
    });
    runWalk(
        state,
        [&] { return IntersectRotatedSplineRotatedSpline(r1, r2, 90000, 110000).world[0].x; },
        floor);
    state.SetItemsProcessed(state.iterations() * 100001);
}

// ---- the dispatcher among n objects

// n short lines on a grid, two of them crossing at (200000, 200000); returns the first of those.
int32_t makeDrawing(int32_t n) {
    for (int32_t i = 0; i < n - 2; ++i) {
        ObjectRecord l = EmptyObjectRecord;
        l.objtype = ObjLine;
        l.x1 = 10000 + (i % 300) * 1000;
        l.y1 = 10000 + (i / 300) * 100;
        l.x2 = l.x1 + 600;
        l.y2 = l.y1 + 50;
        ObjectArray[i] = l;
    }
    ObjectRecord a = EmptyObjectRecord;
    a.objtype = ObjLine;
    a.x1 = 190000, a.y1 = 200000, a.x2 = 210000, a.y2 = 200000;
    ObjectRecord b = a;
    b.x1 = 200000, b.y1 = 190000, b.x2 = 200000, b.y2 = 210000;
    ObjectArray[n - 2] = a;
    ObjectArray[n - 1] = b;
    form().objnum = n;
    return n - 2;
}

void BM_Dispatcher(benchmark::State& state) {
    const int32_t n = int32_t(state.range(0));
    const int32_t first = makeDrawing(n);
    const double x = 200050, y = 199950;
    // The floor: one pass over the records, each measured to the point (the segment distance).
    const double floor = secondsPerRun([&] {
        double best = 1e300;
        for (int32_t i = 0; i < n; ++i) {
            const ObjectRecord& r = ObjectArray[i];
            const double dx = double(r.x2) - r.x1, dy = double(r.y2) - r.y1;
            double t = ((x - r.x1) * dx + (y - r.y1) * dy) / (dx * dx + dy * dy);
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            const double ex = r.x1 + t * dx - x, ey = r.y1 + t * dy - y;
            best = std::min(best, std::sqrt(ex * ex + ey * ey));
        }
        benchmark::DoNotOptimize(best);
    });
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        form().nearestobj = first;
        const auto start = Clock::now();
        benchmark::DoNotOptimize(compute.FindIntersectionConsideringAllObjects(x, y));
        total += Clock::now() - start;
    }
    if (form().intersection[0].x != 200000 || form().intersection[0].y != 200000) {
        state.SkipWithError("the crossing was not found");
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
}

BENCHMARK(BM_ArcArcFullCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplineSplineWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotatedSplineRotatedSplineWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dispatcher)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("objects")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_intersect")) {
        return 1;
    }
    form().metricfunc(&form());
    benchwindow::runAndExit();
}
