// The geometry of the automatic contour offset, as functions of records and settings: the offset
// of one line or arc by the tool radius toward a clicked side, the end pairing of two source
// segments, and the join that lengthens or trims two offset segments to their common point. The
// main window's offset chain (cam/autooffset.cpp) applies what these return.
#pragma once

#include <cstdint>
#include <vector>

#include "model/objectrecord.h"
#include "vcl/types.h"

// What the offset reads of the main window's settings.
struct OffsetSettings {
    double drilldiameter = 0.3175;     // cm; the offset distance is half of it
    double unitspercm = 5669.29133858; // machine units per cm
    double depthofcut = 0.4;           // cm, given to a keep-out source's copy
    bool keepout = false;              // Keep Out of Routing
    int32_t parabolastep = 100;        // mu; caps the end tolerance
};

// The value of pi of the angle conversions.
constexpr double OffsetPi = 3.14159265359;
// A full turn in record angle units (1/3600 degree).
constexpr int32_t FullTurn = 1296000;

// Direction of (dx, dy) in degrees, in (-180, 180]; exact axis directions below 1e-6.
double DirectionAngle(double dx, double dy);
// The tool radius, unrounded (mu).
double ToolRadius(const OffsetSettings& s);
// The tolerance within which two ends count as meeting: a quarter of the tool diameter, at most
// 1 mm and at most parabolastep, rounded.
int32_t EndTolerance(const OffsetSettings& s);

enum class OffsetOutcome {
    Made,          // segment holds the copy
    NotCurve,      // the source is no line or arc
    Degenerate,    // a zero-length line or an arc of radius below 1: nothing
    AgainstSource, // the copy could only lie on the wrong side of its source
    OutOfRange,    // a coordinate or the radius of the copy lies beyond the machine range
};

struct SourceOffset {
    OffsetOutcome outcome = OffsetOutcome::NotCurve;
    ObjectRecord segment = EmptyObjectRecord;
    bool side = false;      // 1 plus (a line's +n, an arc grown), 0 minus
    double radius = 0.0;    // an arc source's new radius, unrounded (also when collapsed)
    bool collapsed = false; // an arc shrunk to nothing, replaced by its moved chord
};

// The copy of `source` moved by the tool radius toward (x, y), machine units.
SourceOffset OffsetSource(const ObjectRecord& source, double x, double y, const OffsetSettings& s);

// End pairings of a previous (or first) source P and a new (or current) source N, as bits:
// A P start with N start, B P start with N end, C P end with N start, D P end with N end.
enum : unsigned { PairA = 1u, PairB = 2u, PairC = 4u, PairD = 8u };
constexpr unsigned AllPairings = PairA | PairB | PairC | PairD;
// The exact pairings; when none holds, the single nearest pairing whose ends differ by less than
// `tolerance` in x and in y (the earlier one on a tie), or none. Only the `allowed` pairings are
// looked at.
unsigned EndPairings(const ObjectRecord& p, const ObjectRecord& n, int32_t tolerance,
                     unsigned allowed = AllPairings);

struct JoinResult {
    bool paired = false;  // some pairing held
    bool joined = false;  // both segments rewritten to meet at `point`
    bool crossed = false; // a failed join whose segments crossed: both cut at the crossing
    TPoint point{};
    ObjectRecord newseg = EmptyObjectRecord;
    ObjectRecord prevseg = EmptyObjectRecord;
};

// Joins the new offset segment `newseg` (from `newsource`; an arc of unrounded radius
// `newradius`) to the previous one `prevseg` (from `prevsource`). `tieflip` is the tie-break
// toggle of two sources that pair at both ends. Without a join point, two segments that cross
// are both cut at the crossing (the longer piece of each kept); otherwise nothing changes.
JoinResult JoinOffsetSegments(const ObjectRecord& newsource, const ObjectRecord& prevsource,
                              const ObjectRecord& newseg, double newradius,
                              const ObjectRecord& prevseg, bool& tieflip, const OffsetSettings& s);

// Two offset copies whose join found no point and that stop short of each other round their
// sources' shared corner (each joined end a tool radius from it, within 2 units): the arc about
// that corner from the previous copy's joined end to the new one's, the short way round (at a cusp
// the other way, round the tip, where only that one keeps clear) and clear of both sources, in
// `arc` (the new copy's depth and tool). `tieflip` as the join found it. Sources whose ends the
// join paired within its tolerance, not exactly: each copy's end a tool radius from its own
// source's end, and the arc about the point as far from both ends nearest the middle of the two.
bool CornerGapArc(const ObjectRecord& newsource, const ObjectRecord& prevsource,
                  const ObjectRecord& newseg, const ObjectRecord& prevseg, bool tieflip,
                  const OffsetSettings& s, ObjectRecord& arc);

// Two offset segments of sources that meet, as joined: one comes nearer than the tool radius
// (less the end tolerance) to the other's source, so its cut would run into that wall.
bool JoinRunsAgainst(const ObjectRecord& newsource, const ObjectRecord& prevsource,
                     const ObjectRecord& newseg, const ObjectRecord& prevseg,
                     const OffsetSettings& s);
// The copy `seg` of a source that meets `wall`, whose own copy `wallcopy` was refused: when `seg`
// comes nearer than the tool radius to the wall, its end there is pulled back to its crossing
// with the whole line or circle of `wallcopy`, keeping the tool out of the wall and leaving the
// corner open. `seg` as it was when it keeps clear, or when no such cut clears it.
// No point of `seg` nearer than the tool radius to `wall` (within rounding).
bool KeepsClearOf(const ObjectRecord& seg, const ObjectRecord& wall, const OffsetSettings& s);
ObjectRecord PullBackFromWall(const ObjectRecord& seg, const ObjectRecord& wall,
                              const ObjectRecord& wallcopy, const OffsetSettings& s);
// The copy `seg` with its end `freeend` cut back to where it first keeps the tool radius (within
// rounding) from every wall of `walls`, as the join with the next copy cuts it at an inside
// corner; `seg` as it is when that end keeps clear, when no point of it does, or when `freeend`
// is not one of its ends.
ObjectRecord CutBackFromWalls(const ObjectRecord& seg, TPoint freeend,
                              const std::vector<ObjectRecord>& walls, const OffsetSettings& s);
// The least distance between two lines or arcs (an arc's ends where its angles put them),
// machine units; 0 when they cross or touch.
double SegmentGap(const ObjectRecord& a, const ObjectRecord& b);
// A join left `after` of segment `before` running the other way, of no length, or as an arc of
// no sweep: the segment was consumed.
bool SegmentConsumed(const ObjectRecord& before, const ObjectRecord& after);

// The points of the chain of short lines that stands for a parabola (plain or rotated) while it
// is offset: its first point, then one point every `step` units of its own x while x stays below
// its last x, then its last point; rounded into the drawing. Empty when no line would be made
// (an x extent of at most one step). `maxlines` bounds the chain: a longer one gives `toolong`.
std::vector<TPoint> ParabolaChainPoints(const ObjectRecord& parabola, int32_t step,
                                        int64_t maxlines, bool& toolong);
