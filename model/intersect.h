// Where two drawing objects cross. The ten pair routines are functions of their two records and
// the point near which a crossing is wanted: four closed forms that solve a line against the other
// curve, and six marching walks between curves that step along one curve and catch the places
// where the vertical gap to the other falls below 10 units and stops falling. They read nothing
// of the main window; ComputeClass's FindIntersection methods are the adapters that leave their
// answers in the main window's fields.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/objectrecord.h"
#include "vcl/types.h"

// The part of the segment from (ax, ay) along (dx, dy) that lies in the closed box [x0, x1] x
// [y0, y1], as the parameters t0 <= t1 within [0, 1] (Liang and Barsky's clip); false when the
// segment misses the box.
inline bool ClipSegmentToBox(double ax, double ay, double dx, double dy, double x0, double y0,
                             double x1, double y1, double& t0, double& t1) {
    t0 = 0.0;
    t1 = 1.0;
    // Each side of the box narrows the part of the segment inside it.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) {
                return false;
            }
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    return t0 <= t1;
}

// ---- answers
constexpr int32_t EmptyCrossing = 10000000;    // both coordinates of a slot holding no crossing
constexpr int32_t CrossingSlotLimit = 1000000; // what the dispatcher leaves in slot 2 first
constexpr long double CrossingFound = 0.0L;
constexpr long double NoCrossing = 1e9L;

// Any point but the empty marker: crossings lie anywhere the machine units reach, also beyond
// x = 1,000,000 (about 1.76 m from the origin).
inline bool SlotHoldsCrossing(TPoint slot) {
    return !(slot.x == EmptyCrossing && slot.y == EmptyCrossing);
}

// The tolerances of the closed forms (the main window's constants).
struct CrossingTolerances {
    double geom = 0.001;            // added to the line/parabola discriminants
    double discriminant = 100000.0; // added to the line/circle discriminant
    double extent = 10.0;           // how far past a line's or parabola's x range a root counts
    // How far, in units each way, a rounded crossing may lie outside a line's box. A line drawn
    // to a snapped point ends there only up to the rounding of its stored end, and the crossing
    // is rounded too: break and the intersection snap take 1, so that such a line still meets
    // the object it was snapped onto.
    int32_t lineend = 0;
    // How near, in units, a line's end must lie to the other object for a crossing found past
    // that end, beyond `lineend`, to be taken at the object's point nearest the end instead: at a
    // shallow angle a snapped end's rounding puts the crossing far past it. Break and the
    // intersection snap take 1, so that the line meets the object where it ends; 0: never.
    double endreach = 0.0;
};
class TForm_Mivelta;
// The main window's tolerances (the defaults without one).
CrossingTolerances CrossingTolerancesOf(const TForm_Mivelta* form);

// What a pair routine found: up to two crossings, the one nearer the wanted point first, rounded
// half away from zero; for the routines with a rotated parabola also in that parabola's own frame.
struct Crossings {
    long double result = NoCrossing; // CrossingFound or NoCrossing
    TPoint world[2] = {{EmptyCrossing, EmptyCrossing}, {EmptyCrossing, EmptyCrossing}};
    TPoint local[2] = {{EmptyCrossing, EmptyCrossing}, {EmptyCrossing, EmptyCrossing}};
    bool secondslot = true;        // false: the routine answers in slot 1 only (line/line)
    bool haslocal = false;         // local holds own-frame points (a rotated parabola is involved)
    bool held[2] = {false, false}; // the slot holds a point the routine found
};

// ---- the own frame of a rotated parabola: rotation radius/3600 degrees, translation
// (angle1, angle2); its points, x range and coefficients are own-frame values
struct ParabolaFrame {
    double cosT = 1.0;
    double sinT = 0.0;
    double tx = 0.0;
    double ty = 0.0;

    void ToOwn(double X, double Y, double& x, double& y) const {
        x = (X - tx) * cosT + (Y - ty) * sinT;
        y = (Y - ty) * cosT - (X - tx) * sinT;
    }
    void ToWorld(double x, double y, double& X, double& Y) const {
        X = tx + x * cosT - y * sinT;
        Y = ty + x * sinT + y * cosT;
    }
};
ParabolaFrame FrameOf(const ObjectRecord& rotated);

// ---- the closed forms: a line first (its end order does not matter)
// The crossing of two segments, ends included, each box widened by `lineend` units; parallel,
// both vertical or both horizontal lines (overlapping or not) have none. Slot 1 receives the
// rounded crossing of the infinite lines even when it lies outside a segment (result
// NoCrossing), and stays empty when there is none. A crossing past one line's box whose end
// there lies within `endreach` of the other line is taken at the other's point nearest that end.
Crossings IntersectLineLine(const ObjectRecord& line1, const ObjectRecord& line2,
                            int32_t lineend = 0, double endreach = 0.0);
Crossings IntersectLineArc(const ObjectRecord& line, const ObjectRecord& arc, double x, double y,
                           const CrossingTolerances& tol);
Crossings IntersectLineSpline(const ObjectRecord& line, const ObjectRecord& parabola, double x,
                              double y, const CrossingTolerances& tol);
Crossings IntersectLineRotatedSpline(const ObjectRecord& line, const ObjectRecord& rotated,
                                     double x, double y, const CrossingTolerances& tol);

// ---- the marching walks: the crossing nearest (x, y) in slot 1, slot 2 empty. The curve walked
// is the second argument (the plain parabola for RotatedSplineSpline), one angle unit or one
// machine unit a step; its crossing point is the one reported. An arc walks at most one turn from
// angle1, a parabola walk of more than 2^24 steps finds nothing.
Crossings IntersectArcArc(const ObjectRecord& arc1, const ObjectRecord& arc2, double x, double y);
Crossings IntersectArcSpline(const ObjectRecord& arc, const ObjectRecord& parabola, double x,
                             double y);
Crossings IntersectArcRotatedSpline(const ObjectRecord& arc, const ObjectRecord& rotated, double x,
                                    double y);
Crossings IntersectSplineSpline(const ObjectRecord& parabola1, const ObjectRecord& parabola2,
                                double x, double y);
Crossings IntersectRotatedSplineSpline(const ObjectRecord& rotated, const ObjectRecord& parabola,
                                       double x, double y);
// local is in the frame of the second argument, on which the reported point lies.
Crossings IntersectRotatedSplineRotatedSpline(const ObjectRecord& rotated1,
                                              const ObjectRecord& rotated2, double x, double y);

// ---- any pair
// The routine of the two records' kinds, given them in its order: a line first, an arc before a
// parabola, a rotated parabola before a plain one; two of one kind keep the order given. False in
// `known` (and NoCrossing) for a point or a record of no curve kind.
Crossings IntersectPair(const ObjectRecord& a, const ObjectRecord& b, double x, double y,
                        const CrossingTolerances& tol, bool& known);

// ---- the staged gap tracker of one branch of a walk
// Stage 1 catches the first sample whose gap falls below 10 and follows it while the gap keeps
// falling; the first sample whose gap does not fall freezes it. Stage k + 1 becomes eligible once
// stage k froze and the gap rose above 10 again (rearmed), so each stage holds one crossing in
// walking order. The bound a gap must beat starts at 1,000,000 and follows the falling gap; a
// stage that resets puts it back to 10 when it catches a sample.
class GapTracker {
public:
    static constexpr int MaxStages = 4;

    // `resets`: bit k set when stage k + 1 resets the bound.
    GapTracker(int stages, unsigned resets);

    // One valid sample with gap g whose point, when caught, is (px, py). With `rearm` clear the
    // stages are not rearmed here (the caller rearms on its own samples).
    void Feed(double g, double px, double py, bool rearm = true);
    // Rearms every stage but the last that froze, when g lies above 10.
    void Rearm(double g);

    int Stages() const { return stages_; }
    bool Found(int stage) const { return stage_[stage].found; } // stage 0 .. Stages() - 1
    double CandidateX(int stage) const { return stage_[stage].px; }
    double CandidateY(int stage) const { return stage_[stage].py; }

private:
    struct Stage {
        double px = EmptyCrossing;
        double py = EmptyCrossing;
        bool found = false;
        bool frozen = false;
        bool rearmed = false;
        bool resets = true;
    };
    int stages_;
    Stage stage_[MaxStages];
    double bound_ = 1000000.0;
    double prev_ = 0.0;
};
