// The contour of revolution's pick: the join tolerance and the walk that collects the clicked
// profile, bridging small gaps with new lines. Explicit inputs, results returned; the click step
// appends and marks (interaction/revolution.cpp).
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "model/objectrecord.h"
#include "vcl/types.h"

// Join tolerance of the walk, machine units: a quarter of the tool diameter (cm) but at most
// 1 mm, and never more than the parabola step.
int32_t RevolutionJoinTolerance(double drilldiameter, int32_t parabolastep);

struct RevolutionChainResult {
    // Bridge lines to append at `count`, `count` + 1, ..., in this order.
    std::vector<ObjectRecord> bridges;
    // One mark per object 0 .. count + bridges - 1: in the picked contour, bridges included.
    std::vector<bool> marked;
    // A keep-out object touched the contour (and was left out).
    bool keepoutmet = false;
};

// Walks the profile from `picked` over objects 0 .. count-1: at each step the first unmarked
// line, arc or parabola (index order) with an end within `jointol` (strictly, on both axes) of
// an end of the object taken last joins; a keep-out neighbour is left out. A gap is closed by an
// existing object (not a keep-out one) running from the taken end to the neighbour's end (bridges
// of an earlier run included) or, when no ends coincide, by one new bridge per near pair. Stops at
// the first scan that takes nothing. New bridges carry the tool diameter and depth given.
RevolutionChainResult WalkRevolutionChain(const ObjectRecord* objects, int32_t count,
                                          int32_t picked, int32_t jointol, double drilldiameter,
                                          double depthofcut);

// The working contour: straight lines standing for the picked contour, the curves cut into
// pieces, and the end the passes start from.
struct WorkingContour {
    std::vector<ObjectRecord> lines; // appended behind the chain, in this order
    bool startatminx = false;        // passes start at the end of least x
    int32_t startobj = -1;           // index into `lines` of the line at the start end
    std::vector<bool> connected;     // per line: on the path of lines joined to the start end
    bool toolong = false;            // more pieces than `maxlines`: nothing was made
};

// Copies of the marked objects below `chainend` (`picked` first, then the others in index order):
// lines as they are, then the pieces of each curve in copy order. An arc is cut every 15 degrees,
// a parabola every `parabolastep` units of its own x; a piece whose chord lies over half a unit
// (measured across it) on the axis side of its curve is halved until it does not, so that no
// working line cuts into the part. The working lines joined end to end from the start end are
// `connected`, the walk going on from the end not yet joined. The passes start at the end
// nearer to `click` (machine units; on a tie the end of greatest x). Pieces carry the tool
// diameter and depth given; copies keep their own.
WorkingContour BuildWorkingContour(const ObjectRecord* objects, int32_t chainend,
                                   const std::vector<bool>& marked, int32_t picked, double clickx,
                                   double clicky, int32_t parabolastep, double drilldiameter,
                                   double depthofcut, int64_t maxlines);

// Moves a contour object by `d` units in y (toward larger y for d > 0); a parabola's curve moves
// with its ends. False, with the record untouched, when a coordinate would leave int32.
bool ShiftContourObject(ObjectRecord& object, int32_t d);

// The revolution page's settings in machine units, checked: false when a value is not finite,
// negative, or beyond int32.
struct RevolutionSettings {
    int32_t roughstep = 0;
    int32_t finishstep = 0;
    int32_t outclearance = 0;
    bool finishflag = false;
    int32_t finishallowance = 0;
};
bool RevolutionSettingsFromPage(double roughdepthperpass, double finishdepthperpass,
                                double outmatclearance, double finishpasscount,
                                RevolutionSettings& out);

// One roughing pass at `level` over the connected working lines, from x `startx` to x `farx`:
// the tool keeps the level where the contour lies on the axis side of it and rides the contour
// where it stands at or above it (on a vertical face at the greatest y any connected line reaches
// there), so no point of the path lies on the axis side of a working line. The path's corners,
// from the start to the far end; consecutive points differ, collinear runs are merged.
std::vector<TPoint> RoughingPassPath(const std::vector<ObjectRecord>& lines,
                                     const std::vector<bool>& connected, int32_t startx,
                                     int32_t farx, int32_t level);

// Appends corner p to a path: a repeated point is dropped and a point carrying a straight run on
// replaces the run's last corner.
void AppendPathCorner(std::vector<TPoint>& path, TPoint p);

// The pass envelope of the connected lines: least and greatest y, and the x range.
struct PassEnvelope {
    int32_t startx = 0, farx = 0, miny = 0, maxy = 0;
    bool empty = true;
};
PassEnvelope RevolutionEnvelope(const std::vector<ObjectRecord>& lines,
                                const std::vector<bool>& connected, bool startatminx);

// Pass levels from maxy down to miny: maxy, maxy - step, ..., the last exactly at miny; one
// level when the step is below 1 or the contour has no height.
std::vector<int32_t> RevolutionLevels(int32_t maxy, int32_t miny, int32_t step);
// How many levels RevolutionLevels gives, without making them.
int64_t RevolutionLevelCount(int32_t maxy, int32_t miny, int32_t step);

// A pass's approach or retract point at (x, y): 0.05 cm wide at `depthofcut`.
ObjectRecord RevolutionPassPoint(int32_t x, int32_t y, double depthofcut);

// The highest y that any line or curve of drawing objects 0 .. count-1 reaches over the open x
// span between `a` and `b` (a part standing between two runs, turned or not); INT32_MIN when none
// stands there.
int32_t RevolutionCrossingReach(const ObjectRecord* objects, int32_t count, int32_t a, int32_t b);

// Positioning points that take the tool from `from`, where the rout sequence before a run leaves
// it, to the run's first approach point `approach`: out to the higher of the two, across at that
// height, then in. A straight rapid between two runs' clearance lines of different heights cuts
// across whatever part stands between them. When `reach` (RevolutionCrossingReach) comes up to
// that height, the tool crosses `clearance` above it instead, a level move included. None when the
// move is already straight out, straight in or level over nothing in its way.
std::vector<ObjectRecord> RevolutionLeadInPoints(TPoint from, TPoint approach, double depthofcut,
                                                 int32_t reach = INT32_MIN, int32_t clearance = 0);

// Everything one run appends after the working lines, in routing order: per pass the approach
// point, the pass cuts and the retract point. `fits` false: a retract height would leave the
// machine range. `toomany`: more than `maxobjects` objects, so the run stops there, before the
// rest are worked out. Either way nothing is given.
std::vector<ObjectRecord> RevolutionRoughing(const WorkingContour& contour,
                                             const RevolutionSettings& settings,
                                             double drilldiameter, double depthofcut,
                                             int64_t maxobjects, bool& fits, bool& toomany);
