// Scaling about a focus point, shared by Edit > Scale (the focus is the machine origin), Edit >
// Protrusion and the Redo of a protrusion: the mapping of a point, the scaled copy of one object,
// and the factor a repeated protrusion takes so that every new ring keeps the same step from the
// last one. No mapping clamps: a result the machine range cannot hold is refused for that object.
#pragma once

#include <cstdint>

#include "model/objectrecord.h"
#include "vcl/types.h"

// p goes to [k p] + F - [k F] per coordinate ([v] rounded half away from zero); the points a
// parabola is rebuilt through go unrounded to F + k p - k F.
class FocusScale {
public:
    // `percent` is the factor typed (100 keeps the size); `focus` in machine units.
    FocusScale(double percent, TPoint focus);

    double Ratio() const { return k; }
    // False, with `out` untouched, when the result leaves the machine range.
    bool Map(TPoint p, TPoint& out) const;
    // A length (a radius) scaled and rounded; false when it leaves the machine range.
    bool Scale(int32_t length, int32_t& out) const;
    void MapExact(double x, double y, double& ox, double& oy) const;

private:
    double k = 1.0;
    TPoint focus;
    double kfx = 0.0; // [k F], whole numbers
    double kfy = 0.0;
};

// The scaled copy of `source` appended to the drawing and drawn in the drawing red: points, lines
// and circles mapped point by point (a circle's radius scaled, its angles kept; an arc whose mapped
// ends disagree with that circle keeps the ends and gets a circle fitted to them), a parabola
// rebuilt through its mapped points, a rotated parabola rebuilt with its rotation kept and its
// translation mapped. Diameter and depth are the source's, but a keep-out source is cut at
// `depthofcut` unless `keepout` is on; only a point keeps its tap. False, with nothing appended,
// when the construction refused the points (it has warned), a value left the machine range, a
// circle's radius came out below one machine unit, or the drawing is full.
bool AppendScaledCopy(const ObjectRecord& source, const FocusScale& scale, bool keepout,
                      double depthofcut);

// Whether the scaled copy of `r` is rebuilt by the parabola construction in the free slot past the
// drawing (a plain or rotated parabola), so that the caller counts that slot too.
bool RebuiltWhenScaled(const ObjectRecord& r);

// The factor of the next protrusion of a repetition: with the last ring d from the focus and the
// one before at d + step (`factor` = 100 d / (d + step)), the factor that puts the next ring at
// d - step. False when the repetition can go no further: a factor at or below 0.01, a factor too
// near 100 (the rings would not move), a ring step too small, or a new factor below 0.01, which
// alone is stored in `factor`.
bool AdvanceProtrusionFactor(double& factor, double step);
