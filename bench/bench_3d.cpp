// The 3D preview's click: the scene built from the rout sequence, projected and painted, at 10 /
// 100 / 1,000 routed objects (lines and full circles alternating, spread over the work area) in
// the window as stored (934 x 486) and in a full-HD one (1920 x 1080). "vs_floor" is the time over
// the floor measured in the same run: the same top faces filled as QPainter polygons into an
// image of the window's size (red background, no antialiasing).
#include "bench/benchwindow.h"

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/Rendering3d.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

TForm_Mivelta& form() {
    return *Form_Mivelta;
}

TForm_3DRendering& preview() {
    return *Form_3DRendering;
}

// n routed objects over the work area (58.7 x 38.4 cm): lines of 1 to 5 cm and circles of
// 0.3 to 1.5 cm radius, tools of 0.3175 to 1 cm.
void makeRoutSequence(int n) {
    std::mt19937 random(3003);
    std::uniform_real_distribution<double> x(2.0, 56.0), y(2.0, 36.0), len(1.0, 5.0),
        turn(0.0, 6.283), radius(0.3, 1.5), tool(0.3175, 1.0);
    const double k = unitconv.unitspercm;
    form().objnum = 0;
    form().tracecnt = 0;
    for (int i = 0; i < n; ++i) {
        ObjectRecord r = EmptyObjectRecord;
        const double cx = x(random) * k, cy = y(random) * k;
        if (i % 2 == 0) {
            const double l = len(random) * k, t = turn(random);
            r.objtype = ObjLine;
            r.x1 = RoundHalfAway(cx);
            r.y1 = RoundHalfAway(cy);
            r.x2 = RoundHalfAway(cx + l * std::cos(t));
            r.y2 = RoundHalfAway(cy + l * std::sin(t));
        } else {
            const double rad = radius(random) * k;
            r.objtype = ObjCircle;
            r.x3 = RoundHalfAway(cx);
            r.y3 = RoundHalfAway(cy);
            r.radius = RoundHalfAway(rad);
            r.x1 = r.x2 = r.x3 + r.radius;
            r.y1 = r.y2 = r.y3;
            r.angle1 = 0;
            r.angle2 = 1296000;
        }
        r.diameter = tool(random);
        r.depth = 0.4;
        ObjectArray[i] = r;
        RoutObjectArray[i] = r;
        RoutedFlagArray[i] = true;
        RoutIndexArray[i] = i;
    }
    form().objnum = n;
    form().tracecnt = n;
}

// The top faces of the last scene in window pixels.
std::vector<QPolygonF> facesOfScene() {
    std::vector<QPolygonF> out;
    TForm_3DRendering& p = preview();
    for (int k = 0; k < p.renderobjectcount; ++k) {
        if (p.objectcolours[k] != int(clInfoBk)) {
            continue;
        }
        QPolygonF poly;
        const int s = p.RenderObjectStartArray[k];
        const RenderPoint& first = *p.renderpoints[s];
        for (int i = s; i < p.renderpointcount; ++i) {
            const RenderPoint& q = *p.renderpoints[i];
            poly << QPointF(150 + std::round(q.x), 100 + std::round(q.y));
            if (i > s && std::round(q.x) == std::round(first.x) &&
                std::round(q.y) == std::round(first.y)) {
                break;
            }
        }
        out.push_back(poly);
    }
    return out;
}

double floorSeconds(const std::vector<QPolygonF>& faces, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        image.fill(Qt::red);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::darkGray, 1));
        painter.setBrush(QColor(255, 255, 225));
        for (const QPolygonF& f : faces) {
            painter.drawPolygon(f);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

void BM_Click(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool large = state.range(1) != 0;
    const int w = large ? 1920 : 934, h = large ? 1080 : 486;
    preview().ClientWidth = w;
    preview().ClientHeight = h;
    makeRoutSequence(n);
    preview().Rendering3DClickEvent(&preview());
    const double floor = floorSeconds(facesOfScene(), w, h);
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        preview().Rendering3DClickEvent(&preview());
        total += Clock::now() - start;
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
    state.counters["floor_ms"] = floor * 1000.0;
    state.counters["faces"] = double(preview().renderobjectcount - 2);
}

BENCHMARK(BM_Click)
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->ArgNames({"objects", "fullhd"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_3d")) {
        return 1;
    }
    Application->CreateForm(&Form_3DRendering);
    preview().renderpoints = AllocateRenderPoints();
    preview().renderpointsready = preview().renderpoints != nullptr;
    if (!preview().renderpointsready) {
        return 1;
    }
    form().pixelspercm = 20.0;
    form().workpixels = TPoint{1174, 768};
    benchwindow::runAndExit();
}
