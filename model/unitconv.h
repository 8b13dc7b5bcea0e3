// Unit conversion: the rounding every coordinate goes through, the mapping between unzoomed and
// canvas pixels, and convcl with its one object unitconv, which turns typed user values and
// unzoomed pixels into machine units and records into unzoomed pixels.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "model/objectrecord.h"
#include "vcl/types.h"

// Whether a value worked out wider lies in the machine range, which every coordinate holds.
inline bool FitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// ---- rounding (inline: the drawing rounds every point it draws)
// The same result as RoundHalfAway in `out`; false when v was NaN or had to be clamped, so that a
// caller can refuse the input instead of using a clamped coordinate.
inline bool RoundHalfAwayChecked(double v, int32_t& out) {
    if (std::isnan(v)) {
        out = 0;
        return false;
    }
    double t = std::trunc(v);
    const double rest = v - t; // NaN for an infinity: neither branch applies
    if (rest >= 0.5) {
        t += 1.0;
    } else if (rest <= -0.5) {
        t -= 1.0;
    }
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (t < lo) {
        out = std::numeric_limits<int32_t>::min();
        return false;
    }
    if (t > hi) {
        out = std::numeric_limits<int32_t>::max();
        return false;
    }
    out = static_cast<int32_t>(t);
    return true;
}
// Half away from zero: t = v truncated; t + 1 when v - t >= 0.5, t - 1 when v - t <= -0.5.
// Total: NaN gives 0 and a value whose rounding falls outside int32 is clamped to the nearest
// int32 limit (infinities included), so no float-to-int conversion ever overflows.
inline int32_t RoundHalfAway(double v) {
    int32_t out;
    RoundHalfAwayChecked(v, out);
    return out;
}
// Truncation toward zero, total: NaN gives 0 and a value beyond the range of Int the nearest
// limit, so that no conversion overflows.
template <typename Int> Int TruncClamped(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    const double t = std::trunc(v);
    if (t <= double(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    if (t >= double(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    return Int(t);
}
// A point rounded half away from zero; false, with `out` untouched, when a coordinate is NaN or
// its rounding lies outside int32.
inline bool RoundPointChecked(double x, double y, TPoint& out) {
    int32_t rx = 0;
    int32_t ry = 0;
    if (!RoundHalfAwayChecked(x, rx) || !RoundHalfAwayChecked(y, ry)) {
        return false;
    }
    out = TPoint{rx, ry};
    return true;
}
// Truncation toward zero into `out`; false, with `out` untouched, for NaN or a value whose
// truncation lies outside int32, so that a caller can refuse instead of clamping.
inline bool TruncChecked(double v, int32_t& out) {
    if (std::isnan(v)) {
        return false;
    }
    const double t = std::trunc(v);
    if (t < double(std::numeric_limits<int32_t>::min()) ||
        t > double(std::numeric_limits<int32_t>::max())) {
        return false;
    }
    out = int32_t(t);
    return true;
}

// ---- coordinate frames
// Canvas pixel of an unzoomed pixel position p: R((p - origin) × zoom) - scroll, clamped to int32.
int32_t CanvasPixel(double p, double origin, double zoom, int32_t scroll);
bool CanvasPixelChecked(double p, double origin, double zoom, int32_t scroll, int32_t& out);
// Unzoomed pixel position of a canvas pixel: (canvas + scroll) / zoom + origin.
double UnzoomedPixel(double canvas, int32_t scroll, double zoom, double origin);

// ---- user units
// Centimetres to inches: × 1/2.54 in extended precision, as the captions and the work size take it.
double CmToInches(double cm);

// Angles: π as the program takes it, and degrees per radian.
constexpr double Pi = 3.14159265359;
constexpr double DegreesPerRadian = 57.29577951307855;

// ---- shared result records of the whole-object conversions
// Only the words an object type uses are written; the others keep their values.
struct MachineCoords { // machine units, angles in 1/3600 degree, in ObjectRecord word order
    int32_t x1, y1, x2, y2, x3, y3, radius, angle1, angle2, objtype;
};
struct PixelCoords { // unzoomed pixels, angles unscaled (1/3600 degree)
    double x1, y1, x2, y2, x3, y3, radius, angle1, angle2;
    int32_t objtype;
};
extern MachineCoords machcoords;
extern PixelCoords pixcoords;

// ---- the converter
class convcl {
public:
    constexpr convcl() = default;

    double cmperunit = 1.0 / 5669.29133858; // centimetres per machine unit
    double unitspercm = 5669.29133858;      // machine units per centimetre
    double pixtomach = 0.0;                 // machine units per unzoomed pixel (no zoom)
    double machtopix = 0.0;                 // unzoomed pixels per machine unit (no zoom)
    double inchperunit = 1.0 / 14400.0;
    double unitsperinch = 14400.0;
    bool metric = true; // user units are centimetres
    bool imperial = false;

    // Lengths in the user unit, angles in degrees, into machcoords. The last argument is not
    // read (callers pass one).
    void UserToMachine(double x1, double y1, double x2, double y2, double x3, double y3,
                       double radius, double angle1, double angle2, int32_t objtype,
                       int32_t unused = 0);
    // Lengths in unzoomed pixels, angles in degrees, into machcoords.
    void PixelToMachineDouble(double x1, double y1, double x2, double y2, double x3, double y3,
                              double radius, double angle1, double angle2, int32_t objtype,
                              int32_t unused = 0);
    // A record into pixcoords, in unzoomed pixels.
    void MachineToPixelDouble(ObjectRecord record);

    int32_t MachToPix(int32_t value) const;
    int32_t PixToMach(int32_t value) const;
    int32_t PixToMachDbl(double value) const;
};

extern convcl unitconv;
