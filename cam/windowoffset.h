// The automatic offset by window as an algorithm: which objects of a window take part, and the
// walk that offsets them chain by chain, each object continuing from the one before it through a
// shared end (exactly, or within the join tolerance). The offset of one object is the caller's:
// the main window's offset routine, which joins each copy to the chain's previous one.
#pragma once

#include <cstdint>
#include <functional>

#include "app/Mivelta1.h"
#include "cam/offsetgeometry.h"
#include "model/objectrecord.h"

// The join tolerance of the window offset, unrounded: a quarter of the tool diameter, at most
// 1 mm, and parabolastep when that is below its rounded value. Its rounded value is
// EndTolerance.
double WindowJoinTolerance(const OffsetSettings& s);

// Whether the window offset takes `r` (already in the window) at all: lines longer than a tenth
// of the tolerance, arcs of a radius over a twentieth of its rounded value, parabolas; never
// points.
bool WindowOffsetEligible(const ObjectRecord& r, const OffsetSettings& s);

// The side point that carries side `side` (of the object the walk stands on, in that object's own
// direction) over to `next`, which meets it at the ends named by `pairs` (PairA to PairD of
// EndPairings, with the object the walk stands on as the first record): at the shared end of
// `next`, moved by the tool radius (an arc of a radius up to the tool diameter: half its radius)
// to the side that continues the same side of the path.
TDoublePoint ContinuationSidePoint(const ObjectRecord& next, unsigned pairs, bool side,
                                   const OffsetSettings& s);

// One object `next` reached from `cur` by the tolerant pass: the first pairing (A to D) whose
// ends differ by less than `best` in x and in y, by the larger difference; `best` and `pairs`
// take it. False when no pairing beats `best`.
bool TolerantPairing(const ObjectRecord& cur, const ObjectRecord& next, int32_t& best,
                     unsigned& pairs);

struct WindowWalkInput {
    const ObjectRecord* objects = nullptr; // 0..count-1; they do not change during the walk
    int32_t count = 0;
    const bool* selected = nullptr; // the objects of the window (and a parabola's chain lines)
    bool* done = nullptr;           // cleared by the caller; marks each object once offset
    int32_t start = -1;             // the object offset first, or -1: chains start by index
    OffsetSettings settings;
};

// What the walk carries from one offset to the next: the side point handed to the offset, and
// the side (in the last offset source's own direction) that the next link follows.
struct WindowWalkState {
    TDoublePoint sidepoint{};
    bool side = false;
};

// Offsets object `index` toward `sidepoint`; `newchain` asks for a chain of its own. Returns the
// side it used (the side of `sidepoint`, also when it could make no copy).
using WindowOffsetCall = std::function<bool(int32_t index, TDoublePoint sidepoint, bool newchain)>;

// The walk: the start object first, then from each object every eligible one (selected, not yet
// offset, no parabola) that shares an end with it, exact matches in index order first, otherwise
// the nearest within the tolerance; when a chain ends, the next eligible object by index starts a
// new chain on the side point the last offset left (object 0 never does: it is offset only when
// a chain reaches it).
void WalkWindowOffset(const WindowWalkInput& in, WindowWalkState& state,
                      const WindowOffsetCall& offset);
