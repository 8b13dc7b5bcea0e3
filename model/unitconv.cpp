// Unit conversion: products formed in double precision and rounded only at the end.
#include "model/unitconv.h"

#include <cmath>
#include <limits>

#include "model/trace.h"

// Converts coordinates between machine units, user lengths, unzoomed pixels and canvas pixels,
// rounding half away from zero wherever a whole number results. The whole-object conversions
// return nothing: they overwrite the shared machcoords or pixcoords, so a caller must read its
// result before the next conversion into the same record. The pixel conversions of unitconv depend
// on pixtomach and machtopix, which start at 0 and turn every length into 0 until they are set.
MachineCoords machcoords = {};
PixelCoords pixcoords = {};
convcl unitconv;

// ---- coordinate frames

bool CanvasPixelChecked(double p, double origin, double zoom, int32_t scroll, int32_t& out) {
    int32_t zoomed;
    // Rounding comes before the scroll is taken off, so scrolling shifts a drawing by whole
    // pixels: 2.5 with scroll 5 gives 3 - 5 = -2, whereas rounding -2.5 would give -3.
    if (!RoundHalfAwayChecked((p - origin) * zoom, zoomed)) {
        out = zoomed; // 0 for NaN, else the int32 limit on the side the position lies
        return false;
    }
    // Subtracted in 64 bits, because two int32 values can differ by more than int32 holds.
    const int64_t wide = int64_t(zoomed) - int64_t(scroll);
    if (wide < std::numeric_limits<int32_t>::min()) {
        out = std::numeric_limits<int32_t>::min();
        return false;
    }
    if (wide > std::numeric_limits<int32_t>::max()) {
        out = std::numeric_limits<int32_t>::max();
        return false;
    }
    out = int32_t(wide);
    return true;
}

int32_t CanvasPixel(double p, double origin, double zoom, int32_t scroll) {
    int32_t out;
    // The result flag can be dropped because every path of the checked form writes `out`.
    CanvasPixelChecked(p, origin, zoom, scroll, out);
    return out;
}

double CmToInches(double cm) {
    constexpr long double InchesPerCm = 0.3937007874015748L;
    return static_cast<double>(static_cast<long double>(cm) * InchesPerCm);
}

// Undoes CanvasPixel except for its rounding: with origin 0, zoom 2 and scroll 5, 10.3 becomes 21
// - 5 = 16 and comes back as 21 / 2 = 10.5. The zoom must not be 0.
double UnzoomedPixel(double canvas, int32_t scroll, double zoom, double origin) {
    return (canvas + scroll) / zoom + origin;
}

// ---- convcl

void convcl::UserToMachine(double x1, double y1, double x2, double y2, double x3, double y3,
                           double radius, double angle1, double angle2, int32_t objtype, int32_t) {
    TraceScope trace("convcl::UserToMachine");
    // Only `metric` selects the factor; `imperial` is not read here. Either way one inch gives
    // 14400, as 2.54 × 5669.29133858 rounds to it.
    const double f = metric ? unitspercm : unitsperinch;
    machcoords.x1 = RoundHalfAway(x1 * f);
    machcoords.y1 = RoundHalfAway(y1 * f);
    machcoords.x2 = RoundHalfAway(x2 * f);
    machcoords.y2 = RoundHalfAway(y2 * f);
    machcoords.objtype = objtype;
    if (objtype == ObjCircle) {
        machcoords.x3 = RoundHalfAway(x3 * f);
        machcoords.y3 = RoundHalfAway(y3 * f);
        machcoords.radius = RoundHalfAway(radius * f);
        // Degrees to 1/3600 degree: 90 becomes 324000.
        machcoords.angle1 = RoundHalfAway(angle1 * 3600.0);
        machcoords.angle2 = RoundHalfAway(angle2 * 3600.0);
    } else if (objtype == 1 || objtype == ObjSpline) {
        machcoords.x3 = RoundHalfAway(x3 * f);
        machcoords.y3 = RoundHalfAway(y3 * f);
    }
}

void convcl::PixelToMachineDouble(double x1, double y1, double x2, double y2, double x3, double y3,
                                  double radius, double angle1, double angle2, int32_t objtype,
                                  int32_t) {
    TraceScope trace("convcl::PixelToMachineDouble");
    const double f = pixtomach;
    machcoords.x1 = RoundHalfAway(x1 * f);
    machcoords.y1 = RoundHalfAway(y1 * f);
    machcoords.x2 = RoundHalfAway(x2 * f);
    machcoords.y2 = RoundHalfAway(y2 * f);
    machcoords.objtype = objtype;
    if (objtype == ObjCircle) {
        machcoords.x3 = RoundHalfAway(x3 * f);
        machcoords.y3 = RoundHalfAway(y3 * f);
        machcoords.radius = RoundHalfAway(radius * f);
        machcoords.angle1 = RoundHalfAway(angle1 * 3600.0);
        machcoords.angle2 = RoundHalfAway(angle2 * 3600.0);
    } else if (objtype == ObjSpline) {
        machcoords.x3 = RoundHalfAway(x3 * f);
        machcoords.y3 = RoundHalfAway(y3 * f);
    }
}

void convcl::MachineToPixelDouble(ObjectRecord record) {
    TraceScope trace("convcl::MachineToPixelDouble");
    const double f = machtopix;
    pixcoords.x1 = record.x1 * f;
    pixcoords.y1 = record.y1 * f;
    pixcoords.x2 = record.x2 * f;
    pixcoords.y2 = record.y2 * f;
    pixcoords.objtype = record.objtype;
    if (record.objtype == ObjCircle) {
        pixcoords.x3 = record.x3 * f;
        pixcoords.y3 = record.y3 * f;
        pixcoords.radius = record.radius * f;
        // Angles stay in 1/3600 degree, while PixelToMachineDouble expects degrees, so divide by
        // 3600 before passing them back.
        pixcoords.angle1 = record.angle1;
        pixcoords.angle2 = record.angle2;
    } else if (record.objtype == ObjSpline || record.objtype == ObjRotatedSpline) {
        pixcoords.x3 = record.x3 * f;
        pixcoords.y3 = record.y3 * f;
    }
}

int32_t convcl::MachToPix(int32_t value) const {
    return RoundHalfAway(value * machtopix);
}

int32_t convcl::PixToMach(int32_t value) const {
    return RoundHalfAway(value * pixtomach);
}

// Keeps the fraction of a pixel until after scaling: at 100 units per pixel, 2.5 gives 250.
int32_t convcl::PixToMachDbl(double value) const {
    return RoundHalfAway(value * pixtomach);
}
