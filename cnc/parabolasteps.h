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
