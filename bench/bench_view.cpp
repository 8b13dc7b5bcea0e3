// The main canvas's full repaint and the view steps over a mixed drawing (lines, arcs, full
// circles, parabolas, rotated parabolas and points spread over the whole work area, every other
// object routed): the repaint at 1,000 / 10,000 / 100,000 objects, and a zoom-in, a pop of the
// view history, a scroll-bar step and a wheel notch at 100,000, also with full circles alone.
// "vs_floor" is the time over the floor measured in the same run: the same line segments (the
// one-degree chords of the arcs, one step per pixel along the parabolas) drawn into a QImage of
// the canvas's size with QPainter, without antialiasing.
#include "bench/benchwindow.h"

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "model/compute.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "vcl/stdctrls.h"
#include "vcl/timers.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The work area at zoom 1 in unzoomed pixels (58.7 x 38.4 cm at 20 pixels per cm).
constexpr double AreaWidth = 1174.0;
constexpr double AreaHeight = 768.0;

TForm_Mivelta& form() {
    return *Form_Mivelta;
}

enum class Mix { Everything, CirclesOnly };

int32_t mu(double px) {
    return RoundHalfAway(px * unitconv.pixtomach);
}

// A drawing of n objects placed at random over the work area; sizes of 5 to 60 pixels.
void makeDrawing(int n, Mix mix) {
    std::mt19937 random(20240607);
    std::uniform_real_distribution<double> x(0.0, AreaWidth);
    std::uniform_real_distribution<double> y(0.0, AreaHeight);
    std::uniform_real_distribution<double> size(5.0, 60.0);
    std::uniform_int_distribution<int> degrees(0, 359);
    for (int i = 0; i < n; ++i) {
        ObjectRecord r = EmptyObjectRecord;
        const double cx = x(random);
        const double cy = y(random);
        const double s = size(random);
        const int kind = mix == Mix::CirclesOnly ? 2 : i % 8;
        switch (kind) {
        case 0:
        case 1: // lines
            r.objtype = ObjLine;
            r.x1 = mu(cx);
            r.y1 = mu(cy);
            r.x2 = mu(cx + s);
            r.y2 = mu(cy + s * 0.5);
            break;
        case 2:
        case 3: { // full circles, arcs
            r.objtype = ObjCircle;
            r.x3 = mu(cx);
            r.y3 = mu(cy);
            r.radius = mu(s * 0.5);
            const int from = kind == 2 ? 0 : degrees(random);
            const int to = kind == 2 ? 360 : from + 90;
            r.angle1 = from * 3600;
            r.angle2 = to * 3600;
            r.x1 = mu(cx + s * 0.5 * std::cos(from * Pi / 180.0));
            r.y1 = mu(cy + s * 0.5 * std::sin(from * Pi / 180.0));
            r.x2 = mu(cx + s * 0.5 * std::cos(to * Pi / 180.0));
            r.y2 = mu(cy + s * 0.5 * std::sin(to * Pi / 180.0));
            break;
        }
        case 4:
        case 5: // parabolas: first, middle, last point
            r.objtype = kind == 4 ? ObjSpline : ObjRotatedSpline;
            if (kind == 5) {
                // Its own frame about the origin, turned by 30 degrees and moved into place.
                r.radius = 30 * 3600;
                r.angle1 = mu(cx);
                r.angle2 = mu(cy);
                r.x1 = mu(-s);
                r.y1 = mu(s * 0.5);
                r.x3 = 0;
                r.y3 = 0;
                r.x2 = mu(s);
                r.y2 = mu(s * 0.5);
            } else {
                r.x1 = mu(cx - s);
                r.y1 = mu(cy + s * 0.5);
                r.x3 = mu(cx);
                r.y3 = mu(cy);
                r.x2 = mu(cx + s);
                r.y2 = mu(cy + s * 0.5);
            }
            break;
        default: // points
            r.objtype = ObjPoint;
            r.x1 = r.x2 = mu(cx);
            r.y1 = r.y2 = mu(cy);
            r.tapnumber = i % 19;
            break;
        }
        ObjectArray[i] = r;
        RoutedFlagArray[i] = false;
        RoutIndexArray[i] = -1;
    }
    form().objnum = n;
    form().tracecnt = 0;
    for (int i = 0; i < n; i += 2) {
        const int32_t k = form().tracecnt++;
        RoutObjectArray[k] = ObjectArray[i];
        RoutedFlagArray[i] = true;
        RoutIndexArray[i] = k;
    }
}

// ---- the floor: the drawing's segments at zoom 1, drawn with QPainter

struct Segment {
    QLineF line;
    bool wide; // a routed object, drawn as wide as its tool
};

QPointF px(double mx, double my) {
    return QPointF(mx * unitconv.machtopix, my * unitconv.machtopix);
}

std::vector<Segment> segmentsOf(int n) {
    std::vector<Segment> out;
    for (int i = 0; i < n; ++i) {
        const ObjectRecord& r = ObjectArray[i];
        const bool wide = RoutedFlagArray[i];
        auto add = [&](QPointF a, QPointF b) { out.push_back(Segment{QLineF(a, b), wide}); };
        switch (r.objtype) {
        case ObjLine:
            add(px(r.x1, r.y1), px(r.x2, r.y2));
            break;
        case ObjCircle: {
            const QPointF c = px(r.x3, r.y3);
            const double rad = r.radius * unitconv.machtopix;
            QPointF last = c + QPointF(rad * std::cos(r.angle1 / 3600.0 * Pi / 180.0),
                                       rad * std::sin(r.angle1 / 3600.0 * Pi / 180.0));
            for (int d = r.angle1 / 3600 + 1; d <= r.angle2 / 3600; ++d) {
                const QPointF p =
                    c + QPointF(rad * std::cos(d * Pi / 180.0), rad * std::sin(d * Pi / 180.0));
                add(last, p);
                last = p;
            }
            break;
        }
        case ObjSpline:
        case ObjRotatedSpline: {
            // y = a x² + b x + c through the three points, one step per pixel.
            const QPointF p1 = px(r.x1, r.y1);
            const QPointF pm = px(r.x3, r.y3);
            const QPointF p2 = px(r.x2, r.y2);
            const double d = (p1.x() - pm.x()) * (p1.x() - p2.x()) * (pm.x() - p2.x());
            const double a = (p2.x() * (pm.y() - p1.y()) + pm.x() * (p1.y() - p2.y()) +
                              p1.x() * (p2.y() - pm.y())) /
                             d;
            const double b =
                (p2.x() * p2.x() * (p1.y() - pm.y()) + pm.x() * pm.x() * (p2.y() - p1.y()) +
                 p1.x() * p1.x() * (pm.y() - p2.y())) /
                d;
            const double c = p1.y() - a * p1.x() * p1.x() - b * p1.x();
            const double t = r.objtype == ObjRotatedSpline ? r.radius / 3600.0 * Pi / 180.0 : 0.0;
            const QPointF move = r.objtype == ObjRotatedSpline ? px(r.angle1, r.angle2) : QPointF();
            auto at = [&](double x) {
                const double yy = a * x * x + b * x + c;
                return move + QPointF(x * std::cos(t) - yy * std::sin(t),
                                      x * std::sin(t) + yy * std::cos(t));
            };
            QPointF last = at(p1.x());
            for (double x = std::ceil(p1.x()); x <= p2.x(); x += 1.0) {
                const QPointF p = at(x);
                add(last, p);
                last = p;
            }
            break;
        }
        case ObjPoint: {
            const QPointF c = px(r.x1, r.y1);
            add(c - QPointF(1, 1), c + QPointF(1, 1));
            add(c - QPointF(1, -1), c + QPointF(1, -1));
            break;
        }
        default:
            break;
        }
    }
    return out;
}

// The floor's segments, thin and wide apart, each group drawn by one call.
struct FloorSegments {
    std::vector<QLineF> thin;
    std::vector<QLineF> wide;
    size_t size() const { return thin.size() + wide.size(); }
};

FloorSegments split(const std::vector<Segment>& segments) {
    FloorSegments out;
    for (const Segment& s : segments) {
        (s.wide ? out.wide : out.thin).push_back(s.line);
    }
    return out;
}

void drawFloor(QImage& image, const FloorSegments& segments) {
    image.fill(Qt::lightGray);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawLines(segments.thin.data(), int(segments.thin.size()));
    QPen wide(Qt::darkGreen, 7);
    wide.setCapStyle(Qt::FlatCap);
    painter.setPen(wide);
    painter.drawLines(segments.wide.data(), int(segments.wide.size()));
}

// Seconds per drawing of the segments, averaged over at least 0.2 s.
double floorSeconds(const FloorSegments& segments) {
    QImage image(794, 600, QImage::Format_RGB32);
    int reps = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        drawFloor(image, segments);
        benchmark::DoNotOptimize(image.constBits());
        ++reps;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    return elapsed.count() / reps;
}

// ---- the views

// The base view, drawn.
void baseView() {
    form().zoom = form().zoomprev = 1.0;
    form().originx = form().originxprev = 0.0;
    form().originy = form().originyprev = 0.0;
    form().scrollx = form().scrollxprev = 0;
    form().scrolly = form().scrollyprev = 0;
    form().ScrollBar1->Position = 0;
    form().ScrollBar2->Position = 0;
    form().zoomhistorycount = 0;
    form().scrolldelay = false;
    UpdateWorkPixels();
    form().repainting = true;
    miveltaattribute.UpdateFillExtArea();
    form().repainting = false;
}

// Runs `step` once per iteration after `prepare` (not timed); reports the time and its ratio
// to the floor of the drawing at the base view.
template <class Prepare, class Step>
void measure(benchmark::State& state, Mix mix, Prepare prepare, Step step) {
    const int n = int(state.range(0));
    makeDrawing(n, mix);
    const double floor = floorSeconds(split(segmentsOf(n)));
    baseView();
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const auto start = Clock::now();
        step();
        total += Clock::now() - start;
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["vs_floor"] = total.count() / double(state.iterations()) / floor;
    state.counters["floor_ms"] = floor * 1000.0;
}

Mix mixOf(const benchmark::State& state) {
    return state.range(1) != 0 ? Mix::CirclesOnly : Mix::Everything;
}

void BM_Floor(benchmark::State& state) {
    makeDrawing(int(state.range(0)), mixOf(state));
    const FloorSegments segments = split(segmentsOf(int(state.range(0))));
    QImage image(794, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        drawFloor(image, segments);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["segments"] = double(segments.size());
}

void BM_FullRepaint(benchmark::State& state) {
    measure(
        state, mixOf(state), [] {},
        [] {
            form().repainting = true;
            miveltaattribute.UpdateFillExtArea();
            form().repainting = false;
        });
}

// Zoom in from the base view to zoom 2.
void BM_ZoomIn(benchmark::State& state) {
    measure(state, mixOf(state), baseView, [] { form().Factor1Click(nullptr); });
}

// Back from zoom 2 to the base view through the history.
void BM_Pop(benchmark::State& state) {
    measure(
        state, mixOf(state),
        [] {
            baseView();
            form().Factor1Click(nullptr);
        },
        [] { form().Unzoom1Click(nullptr); });
}

// The horizontal bar moved by 10 pixels, to and fro.
void BM_ScrollStep(benchmark::State& state) {
    measure(
        state, mixOf(state), [] {},
        [] {
            TScrollBar* bar = form().ScrollBar1;
            bar->Position = bar->Position == 0 ? 10 : 0;
            int pos = bar->Position;
            form().HoriScroll(bar, scPosition, pos);
        });
}

// One notch of the wheel, down and up in turn.
void BM_WheelNotch(benchmark::State& state) {
    measure(
        state, mixOf(state), [] {},
        [] {
            bool handled = false;
            if (form().scrolly == 0) {
                form().MseWheelDown(&form(), TShiftState(), TPoint{0, 0}, handled);
            } else {
                form().MseWheelUp(&form(), TShiftState(), TPoint{0, 0}, handled);
            }
        });
}

BENCHMARK(BM_Floor)
    ->ArgsProduct({{1000, 10000, 100000}, {0}})
    ->Args({100000, 1})
    ->ArgNames({"objects", "circles"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint)
    ->ArgsProduct({{1000, 10000, 100000}, {0}})
    ->Args({100000, 1})
    ->ArgNames({"objects", "circles"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomIn)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->ArgNames({"objects", "circles"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pop)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->ArgNames({"objects", "circles"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->ArgNames({"objects", "circles"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelNotch)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->ArgNames({"objects", "circles"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!benchwindow::start(argc, argv, "bench_view")) {
        return 1;
    }
    benchwindow::runAndExit();
}
