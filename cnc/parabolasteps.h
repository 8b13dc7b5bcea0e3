// How the G-code translators and the DXF export follow a parabola between two of its steps
// along x.
#pragma once

#include <cmath>
#include <cstdint>

// How far a chord of a parabola's cut or polyline may leave the curve, in machine units: 0.05 mm,
// above what the steps of 100 units leave on the parabolas they suit (25 units on y = 2x - x²/100).
constexpr double ParabolaChordTolerance = 0.005 * 5669.29133858;

// How many equal pieces the stretch of `width` machine units along x of the parabola
// y = a x² + b x + c is cut in: one for every step of an ordinary parabola, more where the curve
// turns sharply (a narrow, tall parabola), whose tip one chord of a whole step would cut off.
// A chord of width w leaves the curve by |a| w² / 4 at most.
inline int64_t ParabolaStepPieces(double a, double width) {
    constexpr double MostPieces = 1 << 20;
    const double pieces =
        std::ceil(std::fabs(width) * std::sqrt(std::fabs(a) / (4.0 * ParabolaChordTolerance)));
    if (!(pieces > 1.0)) {
        return 1;
    }
    return int64_t(pieces < MostPieces ? pieces : MostPieces);
}

// The points of a walk handed to `write` one behind, so that the last is written only at
// `flush`, after words of its own (the exact stop before a parabola's last step at a corner).
template <class Point, class Write> class OneStepBehind {
public:
    explicit OneStepBehind(Write write) : write_(write) {}
    void operator()(const Point& point) {
        if (held_) {
            write_(last_);
        }
        last_ = point;
        held_ = true;
    }
    void flush() {
        if (held_) {
            write_(last_);
            held_ = false;
        }
    }

private:
    Write write_;
    Point last_{};
    bool held_ = false;
};

// The G-code translators' walk along a parabola from x `first` to x `last`: a point every
// ParabolaCutStep units of x from `first` towards `last` (the middle point only shapes the
// curve and may lie beyond either end, where it would send the steps away from the last point),
// then `end`, each step in the pieces ParabolaStepPieces gives. `at(u)` is the point u units of x
// from `first`, `cut(point)` moves there, and the walk ends early once `stopped()` holds.
constexpr int64_t ParabolaCutStep = 100;
template <class Point, class At, class Cut, class Stopped>
void WalkParabolaCut(int64_t first, int64_t last, double a, const Point& end, At&& at, Cut&& cut,
                     Stopped&& stopped) {
    int64_t reached = first;
    const auto stepTo = [&](int64_t x, const Point& point) {
        const double from = double(reached - first);
        const double width = double(x - reached);
        const int64_t pieces = ParabolaStepPieces(a, width);
        for (int64_t k = 1; k < pieces && !stopped(); ++k) {
            cut(at(from + width * double(k) / double(pieces)));
        }
        cut(point);
        reached = x;
    };
    const int64_t step = last - first >= 0 ? ParabolaCutStep : -ParabolaCutStep;
    for (int64_t x = first; (step > 0 ? x < last : x > last) && !stopped(); x += step) {
        stepTo(x, at(double(x - first)));
    }
    stepTo(last, end);
}
