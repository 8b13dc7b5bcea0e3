// The range of an arc's stored angles that every test of a direction against them expects, and
// the move by whole turns that brings an arc written farther round into it (readers and the
// transforms that place an arc's angles anew).
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/objectrecord.h"

// An arc (or a rout copy running backwards) whose angles reach beyond -360 or 360 degrees, its two
// angles moved by the same whole turns into the range the three-point construction gives: the
// lower within (-360, 180], the higher within (-180, 360] degrees. The same arc, its ends and
// sweep kept; the tests that judge a direction against an arc's angles look only that far round.
// Arcs already within -360..360 degrees keep their words, and so do arcs of more than a turn.
inline void ArcAnglesInUsualRange(ObjectRecord& arc) {
    constexpr int64_t FullTurn = 1296000; // 360 degrees in 1/3600 degree
    constexpr int64_t HalfTurn = FullTurn / 2;
    if (arc.objtype != ObjCircle) {
        return;
    }
    const int64_t lo = std::min<int64_t>(arc.angle1, arc.angle2);
    const int64_t hi = std::max<int64_t>(arc.angle1, arc.angle2);
    if ((lo >= -FullTurn && hi <= FullTurn) || hi - lo > FullTurn) {
        return;
    }
    int64_t shift = -(lo / FullTurn) * FullTurn;
    if (lo + shift > HalfTurn) {
        shift -= FullTurn;
    } else if (lo + shift <= -HalfTurn) {
        shift += FullTurn;
    }
    if (hi + shift > FullTurn) {
        shift -= FullTurn;
    }
    arc.angle1 = int32_t(arc.angle1 + shift);
    arc.angle2 = int32_t(arc.angle2 + shift);
}
