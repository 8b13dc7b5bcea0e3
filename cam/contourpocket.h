// The contour pocket as algorithms: the contour collected from a picked object (the join tolerance
// is the offset's EndTolerance), the four measures that stop the passes, and the walk of one pass
// along the contour (the offset of each object is the caller's: the main window's offset routine,
// which joins each copy to the chain's previous one). The pass loop on the main window is
// interaction/contourpocket.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "app/Mivelta1.h"
#include "cam/offsetgeometry.h"
#include "model/objectrecord.h"

// Ends of `cur` and `cand` within `t` of each other (|dx| < t and |dy| < t), as PairA (start,
// start), PairB (start, end), PairC (end, start), PairD (end, end); all that hold.
unsigned ContourAdjacency(const ObjectRecord& cur, const ObjectRecord& cand, int32_t t);

// Follows one path of connected lines and arcs from `picked` (which is selected): an object
// sharing an end with the current one, at an end the path did not come through, is selected and
// becomes current; a keep-out one (depth not above -1) is left out. Marks `selected`
// (0..count-1, cleared by the caller). True when a keep-out object was left out.
bool CollectContour(const ObjectRecord* objects, int32_t count, int32_t picked, int32_t t,
                    bool* selected);

// The measures of a pass's contour (machine units), from `from` (the start of its first rout
// object): the largest distance to an end point, the largest reach along x and along y (an arc's
// extreme points within its span count), and the smallest element (a line's length, an arc's
// radius). The objects are taken as drawn: a rout copy run backward has its arc's angles
// exchanged, and its span would be the rest of the circle.
struct ContourMeasures {
    double reach = 0.0;
    double spanx = 0.0;
    double spany = 0.0;
    double smallest = 0.0;
};
ContourMeasures MeasureContour(const std::vector<ObjectRecord>& objects, TDoublePoint from);
// Any measure below `limit`.
bool MeasureBelow(const ContourMeasures& m, double limit);
// Any measure of `now` larger than in `before`.
bool MeasureGrew(const ContourMeasures& before, const ContourMeasures& now);

struct ContourPassInput {
    const ObjectRecord* objects = nullptr; // 0..count-1: the objects before the pass
    int32_t count = 0;
    const bool* selected = nullptr; // the contour of the pass
    bool* done = nullptr;           // cleared by the caller, start excepted; marks each offset
    int32_t start = -1;             // offset already by the caller
    int32_t tolerance = 0;
    OffsetSettings settings;
};

// Offsets object `index` toward `sidepoint`; `newchain` asks for a chain of its own. Returns the
// side the offset used (the side the next link follows).
using ContourOffsetCall = std::function<bool(int32_t index, TDoublePoint sidepoint, bool newchain)>;

// The walk of one pass from the start object, whose offset left side `side`: every contour
// object sharing an end with the one the walk stands on is offset at once (of two at the same end,
// the nearer: an element shorter than the tolerance lies between them), on the side point that
// continues the same side of the path; an object no chain reaches starts a new chain on the side
// point the last offset left (object 0 never does). A scan that continues nothing ends the sweeps
// of its round: nothing later could change.
void WalkContourPass(const ContourPassInput& in, bool side, TDoublePoint sidepoint,
                     const ContourOffsetCall& offset);

// The side point of the next pass's start object `first` (the first object a pass made): beside
// its start when `nearstart` (the click was nearer the picked object's start), else beside its
// end, by the tool radius (an arc not larger than the tool: half its radius) on the side of the
// pocket's first offset.
TDoublePoint NextPassSidePoint(const ObjectRecord& first, bool nearstart, bool firstside,
                               const OffsetSettings& s);

// A pass copy that runs against its source: a line (or the chord left of an arc smaller than the
// tool) reversed or shrunk to a point, an arc whose span turned over or whose radius went. Such
// a pass would cut into the walls.
bool PassSegmentAgainstSource(const ObjectRecord& source, const ObjectRecord& segment);

// The pocket's contour as the walls its passes keep clear of, held by the left edge of each
// wall's box so that a pass copy is compared with the walls near it only.
class PocketWalls {
public:
    explicit PocketWalls(std::vector<ObjectRecord> walls);
    // No point of pass copy `copy` nearer than the tool radius (of `s`) to a wall, within
    // rounding. The copies of two walls that face each other across a neck pass each other
    // before any of them runs against its source: such a pass would cut the far wall.
    bool ClearOf(const ObjectRecord& copy, const OffsetSettings& s) const;

    struct Box {
        double x0, y0, x1, y1;
    };

private:
    std::vector<ObjectRecord> walls_; // lines and arcs, by their boxes' left edges
    std::vector<Box> boxes_;
    double widest_ = 0.0;
};

// The drawing's cut objects beside the pocket's contour (islands within it, or what crosses into
// it): walls the passes keep the tool radius from, measured exactly. The islands near the passes
// are listed in the cells of a grid that their boxes come within reach of, so that a copy is
// compared only with the islands of the cells it runs through; a parabola becomes its chain of
// short lines only once a copy comes that near.
class PocketIslands {
public:
    // The objects `candidates` (indices) of `objects`, which stay in place while the pocket is
    // made: lines, arcs and parabolas (plain or rotated), the others left out. `s` gives the tool.
    PocketIslands(const ObjectRecord* objects, std::vector<int32_t> candidates,
                  const OffsetSettings& s);
    // No point of any of `copies` (one pass) nearer than the tool radius (of `s`, the same tool)
    // to an island, within rounding.
    bool ClearOf(const std::vector<ObjectRecord>& copies, const OffsetSettings& s) const;

private:
    struct Chain {
        std::vector<ObjectRecord> lines;
        double slack = 0.0; // how far the lines may lie from the curve
    };
    PocketWalls::Box boxOfIsland(int32_t i) const;
    void index(const PocketWalls::Box& region) const;
    const Chain& chainOf(int32_t island) const;
    int64_t column(double x) const;
    int64_t row(double y) const;

    const ObjectRecord* objects_;
    std::vector<int32_t> candidates_;
    double reach_ = 0.0; // the tool radius and the most a parabola's chain lies off its curve
    // The grid over the region indexed last.
    mutable bool indexed_ = false;
    mutable PocketWalls::Box region_{0.0, 0.0, 0.0, 0.0};
    mutable std::vector<int32_t> islands_; // the candidates near the region
    mutable double cell_ = 1.0, x0_ = 0.0, y0_ = 0.0;
    mutable int64_t nx_ = 0, ny_ = 0;
    mutable std::vector<int32_t> first_;  // per cell, where its islands start in listed_
    mutable std::vector<int32_t> listed_; // positions in islands_, cell by cell
    mutable std::vector<int32_t> large_;  // islands spanning too many cells: every copy's
    mutable std::unordered_map<int32_t, Chain> chains_;
    mutable std::vector<uint32_t> seen_; // the copy an island was last compared with
    mutable uint32_t stamp_ = 0;
};
