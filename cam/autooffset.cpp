// The automatic contour offset on the main window: one call offsets one source object, joins the
// copy to the open chain, closes the chain when the source meets the chain's first source, and
// deletes the source unless it is kept. A call that would leave a copy cutting into its source's
// wall or lying beyond the machine range, or that finds the drawing full, changes nothing.
#include "cam/autooffset.h"

#include <algorithm>
#include <cmath>

#include "app/Mivelta1.h"
#include "cam/generated.h"
#include "dialogs/Pocket.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/seam.h"

namespace {

constexpr int ParabolaRefusal = 515;
constexpr int RotatedParabolaRefusal = 516;
constexpr int PointRefusal = 517;
constexpr int RefusalTitle = 518;
constexpr int NextObjectTip = 507;

bool live(const TForm_Mivelta& f, int32_t i) {
    return i >= 0 && i < f.objnum && f.objnum <= ObjectCapacity;
}

ObjectRecord& work(OffsetWorkRecord which) {
    return OffsetWorkRecords[which];
}

void threeBeeps() {
    Beep();
    Beep();
    Beep();
}

// The pairings (with the chain's first source first) by which a later source closes the chain:
// those of the first source's end that the second source left free. Elements shorter than the
// end tolerance would otherwise close the chain at its third element, on the end already taken.
unsigned firstFreeEnds = AllPairings;

// The free end of the chain's first source once the second source met it at the other end.
unsigned freeEndsAfterSecond(const ObjectRecord& first, const ObjectRecord& second,
                             int32_t tolerance) {
    const unsigned met = EndPairings(first, second, tolerance);
    const bool atstart = (met & (PairA | PairB)) != 0, atend = (met & (PairC | PairD)) != 0;
    if (atstart && !atend) {
        return PairC | PairD;
    }
    if (atend && !atstart) {
        return PairA | PairB;
    }
    return AllPairings;
}

// The previous copy as a refusal pulled it back (`to`) and as it was made (`from`), with the
// refused wall: the next copy may still cross the copy as made, which closes that corner.
struct PulledBack {
    int32_t obj = -1;
    ObjectRecord from = EmptyObjectRecord, to = EmptyObjectRecord;
    ObjectRecord wall = EmptyObjectRecord;
};
PulledBack pulledBack;

// The chain as it stood before the chord of a collapsed arc (an inside corner rounded by less
// than the tool radius) joined it: the copy before the chord at `obj`, as it was (`prev`) and as
// the chord's join left it (`joined`), with its source and the chain's counters; the arc and the
// chord as accepted. A next copy that cannot join the chord withdraws it and joins `prev`.
struct CollapsedCorner {
    bool held = false;
    int32_t obj = -1, chaincount = 0;
    bool tieflip = false;
    unsigned freeends = AllPairings;
    ObjectRecord prev = EmptyObjectRecord, joined = EmptyObjectRecord;
    ObjectRecord prevsource = EmptyObjectRecord;
    ObjectRecord arc = EmptyObjectRecord, chord = EmptyObjectRecord;
    PulledBack pulled;
    // The copy of a line (`arc` its source, `chord` its copy): withdrawn only when the next join
    // consumes it, the line then staying the previous source, so that the next copy and the one
    // before meet at their crossing.
    bool line = false;
};
CollapsedCorner collapsedCorner;

// A line whose copy the copy before it consumed: no copy was made, and the next join meets the
// copy before (`prevsource` its source) at their crossing; both then keep clear of `wall`, the
// line, and the next copy of `prevsource`.
// A second such element right after it (`two`, its wall `wall2`): the next join meets the same
// copy before, clear of both walls.
struct PassedLine {
    bool held = false;
    ObjectRecord wall = EmptyObjectRecord, prevsource = EmptyObjectRecord;
    bool two = false;
    ObjectRecord wall2 = EmptyObjectRecord;
};
PassedLine passedLine;

// The wall of the element passed last.
const ObjectRecord& lastPassedWall(const PassedLine& p) {
    return p.two ? p.wall2 : p.wall;
}

// Whether `source`, consumed in turn, may be passed right after the one element passed: it meets
// that element. Two at most; a longer run (a parabola's chain along a tight cup) would join copies
// far apart.
bool passesSecond(const PassedLine& p, const ObjectRecord& source, int32_t tolerance) {
    return p.held && !p.two && EndPairings(p.wall, source, tolerance) != 0;
}

// `seg` keeps clear of the walls of the elements passed.
bool clearOfPassed(const PassedLine& p, const ObjectRecord& seg, const OffsetSettings& s) {
    return KeepsClearOf(seg, p.wall, s) && (!p.two || KeepsClearOf(seg, p.wall2, s));
}

// How the last call passed a line whose copy was consumed.
OffsetLinePassed lastPassed = OffsetLinePassed::None;

// A chain that starts on a collapsed arc: its first copy is the arc's moved chord, whose free
// start a closing join may not reach. The chain's second copy at `second`, with its source and
// unrounded radius, can then close the chain in the chord's place. A chain started again on its
// second source once the chord gave way still closes where `closeon`, the arc, is met at its
// `closeends`.
struct FirstChord {
    bool held = false;
    int32_t second = -1;
    ObjectRecord arc = EmptyObjectRecord, secondsource = EmptyObjectRecord;
    double secondradius = 0.0;
    ObjectRecord closeon = EmptyObjectRecord;
    unsigned closeends = 0;
};
FirstChord firstChord;

// Whether the last call offset its source: a copy made, or a collapsed corner's copy withdrawn
// while the chain closed past it.
bool lastCallTook = false;

// The chain last closed, in the command's run `run`: its first and last copies as closed, with
// their sources. A chain closes where its last source comes within the end tolerance of the
// first; an arc rounding that gap whose copy collapses is already passed by the closed corner.
struct ClosedRing {
    uint64_t run = 0;
    ObjectRecord firstcopy = EmptyObjectRecord, lastcopy = EmptyObjectRecord;
    ObjectRecord firstsource = EmptyObjectRecord, lastsource = EmptyObjectRecord;
};
ClosedRing closedRing;

// What a call may change, kept so that a refused call leaves everything as it found it.
struct ChainState {
    explicit ChainState(const TForm_Mivelta& f)
        : objnum(f.objnum), firstpointplaced(f.firstpointplaced), offsetside(f.offsetside),
          prevoffsetside(f.prevoffsetside), lastoffsetobj(f.lastoffsetobj),
          firstoffsetobj(f.firstoffsetobj), firstoffsetsource(f.firstoffsetsource),
          offsetchaincount(f.offsetchaincount), firstoffsetradius(f.firstoffsetradius),
          offsettieflip(f.offsettieflip), offsetnewobj(f.offsetnewobj),
          lastoffsetobjsaved(f.lastoffsetobjsaved), offsetnewobjsaved(f.offsetnewobjsaved) {
        for (int k = 0; k < 4; ++k) {
            records[k] = OffsetWorkRecords[k];
        }
        slots[0] = ObjectArray[objnum];
        slots[1] = ObjectArray[objnum + 1];
        last = live(f, lastoffsetobj) ? ObjectArray[lastoffsetobj] : EmptyObjectRecord;
        first = live(f, firstoffsetobj) ? ObjectArray[firstoffsetobj] : EmptyObjectRecord;
        intersection = f.intersection[0];
        freeends = firstFreeEnds;
        pulled = pulledBack;
        collapsed = collapsedCorner;
        chord = firstChord;
        passed = passedLine;
    }

    void restore(TForm_Mivelta& f) const {
        f.objnum = objnum;
        f.firstpointplaced = firstpointplaced;
        f.offsetside = offsetside;
        f.prevoffsetside = prevoffsetside;
        f.lastoffsetobj = lastoffsetobj;
        f.firstoffsetobj = firstoffsetobj;
        f.firstoffsetsource = firstoffsetsource;
        f.offsetchaincount = offsetchaincount;
        f.firstoffsetradius = firstoffsetradius;
        f.offsettieflip = offsettieflip;
        f.offsetnewobj = offsetnewobj;
        f.lastoffsetobjsaved = lastoffsetobjsaved;
        f.offsetnewobjsaved = offsetnewobjsaved;
        for (int k = 0; k < 4; ++k) {
            OffsetWorkRecords[k] = records[k];
        }
        if (live(f, lastoffsetobj)) {
            ObjectArray[lastoffsetobj] = last;
        }
        if (live(f, firstoffsetobj)) {
            ObjectArray[firstoffsetobj] = first;
        }
        ObjectArray[objnum] = slots[0];
        ObjectArray[objnum + 1] = slots[1];
        f.intersection[0] = intersection;
        firstFreeEnds = freeends;
        pulledBack = pulled;
        collapsedCorner = collapsed;
        firstChord = chord;
        passedLine = passed;
    }

    int32_t objnum;
    bool firstpointplaced, offsetside, prevoffsetside;
    int32_t lastoffsetobj, firstoffsetobj, firstoffsetsource, offsetchaincount;
    double firstoffsetradius;
    bool offsettieflip;
    int32_t offsetnewobj, lastoffsetobjsaved, offsetnewobjsaved;
    ObjectRecord records[4];
    ObjectRecord slots[2];
    ObjectRecord last, first;
    TPoint intersection;
    unsigned freeends;
    PulledBack pulled;
    CollapsedCorner collapsed;
    FirstChord chord;
    PassedLine passed;
};

// The chain as a snapshot of the undo ring keeps it, with the run of the command it belongs to
// (0: none).
struct RememberedChain {
    uint64_t run = 0;
    bool firstpointplaced = false, offsetside = false, prevoffsetside = false;
    bool offsettieflip = false;
    int32_t lastoffsetobj = 0, firstoffsetobj = 0, firstoffsetsource = 0, offsetchaincount = 0;
    int32_t offsetnewobj = 0, lastoffsetobjsaved = 0, offsetnewobjsaved = 0;
    double firstoffsetradius = 1.0;
    ObjectRecord records[4];
    unsigned freeends = AllPairings;
    PulledBack pulled;
    CollapsedCorner collapsed;
    FirstChord chord;
    PassedLine passed;
};
uint64_t chainRun = 1;
RememberedChain rememberedChains[UndoSnapshots];

bool ringSlot(int slot) {
    return slot >= 1 && slot <= UndoSnapshots;
}

// The open chain still names its segments where they lie (an undo or an edit between two clicks
// may have moved them): otherwise the next segment starts a new chain.
bool chainIntact(const TForm_Mivelta& f) {
    return live(f, f.lastoffsetobj) && live(f, f.firstoffsetobj) &&
           ObjectArray[f.lastoffsetobj] == work(PrevOffsetRec) &&
           ObjectArray[f.firstoffsetobj] == work(FirstOffsetRec);
}

// An arc from the last closed chain's last source to its first (one end at each), both closed
// copies still in place and clear of the arc's wall.
bool roundsClosedGap(const TForm_Mivelta& f, const ObjectRecord& arc) {
    const ClosedRing& c = closedRing;
    const OffsetSettings s = OffsetSettingsOf(f);
    const int32_t tolerance = EndTolerance(s);
    if (c.run != chainRun || f.objnum < 0 || f.objnum > ObjectCapacity ||
        c.firstcopy == c.lastcopy ||
        std::find(ObjectArray, ObjectArray + f.objnum, c.firstcopy) == ObjectArray + f.objnum ||
        std::find(ObjectArray, ObjectArray + f.objnum, c.lastcopy) == ObjectArray + f.objnum) {
        return false;
    }
    const unsigned tofirst = EndPairings(arc, c.firstsource, tolerance);
    const unsigned tolast = EndPairings(arc, c.lastsource, tolerance);
    const unsigned atstart = PairA | PairB, atend = PairC | PairD;
    const bool between =
        ((tofirst & atstart) && !(tofirst & atend) && (tolast & atend) && !(tolast & atstart)) ||
        ((tofirst & atend) && !(tofirst & atstart) && (tolast & atstart) && !(tolast & atend));
    return between && KeepsClearOf(c.firstcopy, arc, s) && KeepsClearOf(c.lastcopy, arc, s);
}

void joinNewSegment(TForm_Mivelta& f, int source, double radius) {
    if (f.objnum < 0 || f.objnum >= ObjectCapacity) {
        return;
    }
    ObjectRecord src = EmptyObjectRecord;
    if (source == OffsetFirstSource) {
        src = work(FirstSourceRec);
    } else if (live(f, source)) {
        src = ObjectArray[source];
    } else {
        return;
    }
    const OffsetSettings s = OffsetSettingsOf(f);
    JoinResult j = JoinOffsetSegments(src, work(PrevSourceRec), ObjectArray[f.objnum], radius,
                                      work(PrevOffsetRec), f.offsettieflip, s);
    if (!j.joined && !j.crossed && pulledBack.obj == f.lastoffsetobj &&
        work(PrevOffsetRec) == pulledBack.to) {
        // Crossing the previous copy as made, both cut there and clear of the refused wall.
        bool tieflip = f.offsettieflip;
        const JoinResult k = JoinOffsetSegments(src, work(PrevSourceRec), ObjectArray[f.objnum],
                                                radius, pulledBack.from, tieflip, s);
        if (k.crossed && KeepsClearOf(k.prevseg, pulledBack.wall, s) &&
            KeepsClearOf(k.newseg, pulledBack.wall, s)) {
            j = k;
        }
    }
    if (!j.joined && !j.crossed) {
        return;
    }
    ObjectArray[f.objnum] = j.newseg;
    work(PrevOffsetRec) = j.prevseg;
    if (live(f, f.lastoffsetobj)) {
        ObjectArray[f.lastoffsetobj] = j.prevseg;
    }
    if (f.lastoffsetobj == f.firstoffsetobj) {
        work(FirstOffsetRec) = j.prevseg;
    }
    f.intersection[0] = j.point;
}

// A refused copy leaves its source's wall where the previous copy (or, when the refused copy
// would have closed the chain, the first) ends a tool radius off that source's end, inside the
// wall: that end is pulled back so the tool stays out, the corner open.
void pullBackFromRefused(TForm_Mivelta& f, const ObjectRecord& source, const ObjectRecord& copy) {
    const OffsetSettings s = OffsetSettingsOf(f);
    if (!f.firstpointplaced || !chainIntact(f)) {
        return;
    }
    auto redraw = [&f](const ObjectRecord& was, const ObjectRecord& now) {
        f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
        DrawGeneratedObject(was);
        f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
        DrawGeneratedObject(now);
    };
    if (EndPairings(work(PrevSourceRec), source, EndTolerance(s)) != 0) {
        const ObjectRecord was = work(PrevOffsetRec);
        const ObjectRecord now = PullBackFromWall(was, source, copy, s);
        if (!(now == was)) {
            pulledBack.obj = f.lastoffsetobj;
            pulledBack.from = was;
            pulledBack.to = now;
            pulledBack.wall = source;
            work(PrevOffsetRec) = now;
            ObjectArray[f.lastoffsetobj] = now;
            if (f.lastoffsetobj == f.firstoffsetobj) {
                work(FirstOffsetRec) = now;
            }
            redraw(was, now);
        }
    }
    if (f.offsetchaincount >= 1 && f.firstoffsetobj != f.lastoffsetobj &&
        EndPairings(work(FirstSourceRec), source, EndTolerance(s), firstFreeEnds) != 0) {
        const ObjectRecord was = work(FirstOffsetRec);
        const ObjectRecord now = PullBackFromWall(was, source, copy, s);
        if (!(now == was)) {
            work(FirstOffsetRec) = now;
            ObjectArray[f.firstoffsetobj] = now;
            redraw(was, now);
        }
    }
}

// What a join left: a segment consumed, or one of the two, as joined, running into the other's
// source wall.
struct JoinVerdict {
    bool consumed = false;
    bool against = false;
    // Which of the two was consumed (or, two lines not joined, would be at their crossing).
    bool newused = false, prevused = false;
};

// Line `seg` joined to line `other` at its start (`atstart`) or end, only one of them: its end
// there moved to the crossing of the two whole lines would turn it over (or leave no length).
bool turnsOver(const ObjectRecord& seg, const ObjectRecord& other, bool atstart, bool atend) {
    if (seg.objtype != ObjLine || other.objtype != ObjLine || atstart == atend) {
        return false;
    }
    const double ex = double(seg.x2) - seg.x1, ey = double(seg.y2) - seg.y1;
    const double fx = double(other.x2) - other.x1, fy = double(other.y2) - other.y1;
    const double den = ex * fy - ey * fx;
    if (!(std::fabs(den) > 1e-9 * std::hypot(ex, ey) * std::hypot(fx, fy))) {
        return false;
    }
    // The crossing at parameter t along seg from its start.
    const double t = ((double(other.x1) - seg.x1) * fy - (double(other.y1) - seg.y1) * fx) / den;
    return atstart ? !(t < 1.0) : !(t > 0.0);
}

// The join of the segment in ObjectArray[objnum] by its kind, judged.
JoinVerdict joinSegment(TForm_Mivelta& f, int source, double radius) {
    const ObjectRecord newBefore = ObjectArray[f.objnum];
    const ObjectRecord prevBefore = work(PrevOffsetRec);
    const ObjectRecord prevsource = work(PrevSourceRec);
    const ObjectRecord newsource =
        source == OffsetFirstSource ? work(FirstSourceRec) : ObjectArray[source];
    if (newBefore.objtype == ObjCircle) {
        f.offsetextendsegment4func(&f, source, radius);
    } else {
        f.offsetextendsegment3func(&f, source);
    }
    JoinVerdict v;
    v.newused = SegmentConsumed(newBefore, ObjectArray[f.objnum]);
    v.prevused = SegmentConsumed(prevBefore, work(PrevOffsetRec));
    if (ObjectArray[f.objnum] == newBefore && work(PrevOffsetRec) == prevBefore) {
        // No join: two lines whose lengthened ends do not reach the crossing of their whole
        // lines, which lies behind the far end of one of them. Left so, their ends would run
        // past each other into the walls.
        const unsigned pairs =
            EndPairings(prevsource, newsource, EndTolerance(OffsetSettingsOf(f)));
        v.newused = v.newused || turnsOver(newBefore, prevBefore, (pairs & (PairA | PairC)) != 0,
                                           (pairs & (PairB | PairD)) != 0);
        v.prevused = v.prevused || turnsOver(prevBefore, newBefore, (pairs & (PairA | PairB)) != 0,
                                             (pairs & (PairC | PairD)) != 0);
    }
    v.consumed = v.newused || v.prevused;
    v.against = JoinRunsAgainst(newsource, prevsource, ObjectArray[f.objnum], work(PrevOffsetRec),
                                OffsetSettingsOf(f));
    return v;
}

// The element passed without a copy (a short line or a corner arc smaller than the tool radius),
// as the previous source the next join pairs by: a line across its ends, turned so that the end
// the next source meets stands where the copy before (of `prevsource`) is to be joined. An arc
// runs counter-clockwise whichever way the path goes through it.
ObjectRecord passedStandIn(const ObjectRecord& prevsource, const ObjectRecord& passed,
                           int32_t tolerance) {
    const unsigned pairs = EndPairings(prevsource, passed, tolerance);
    if (pairs == 0 || (pairs & (pairs - 1)) != 0) {
        return passed;
    }
    const bool prevatend = (pairs & (PairC | PairD)) != 0;
    const bool metatstart = (pairs & (PairA | PairC)) != 0;
    const TPoint met = metatstart ? TPoint{passed.x1, passed.y1} : TPoint{passed.x2, passed.y2};
    const TPoint free = metatstart ? TPoint{passed.x2, passed.y2} : TPoint{passed.x1, passed.y1};
    ObjectRecord standin = EmptyObjectRecord;
    standin.objtype = ObjLine;
    const TPoint from = prevatend ? met : free, to = prevatend ? free : met;
    standin.x1 = from.x;
    standin.y1 = from.y;
    standin.x2 = to.x;
    standin.y2 = to.y;
    return standin;
}

// The chord of a collapsed corner, the chain's last copy, taken out of the drawing: the copy
// before it becomes the last again, as it was before the chord joined it. Only while the chain
// stands as the chord's click left it, and the source clicked is not the chord itself.
bool withdrawCollapsedCorner(TForm_Mivelta& f, int index) {
    const CollapsedCorner& c = collapsedCorner;
    if (!c.held || !f.firstpointplaced || f.lastoffsetobj != f.objnum - 1 ||
        index == f.lastoffsetobj || c.obj == f.lastoffsetobj || !live(f, c.obj) ||
        !(work(PrevOffsetRec) == c.chord) || !(ObjectArray[c.obj] == c.joined)) {
        return false;
    }
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    DrawGeneratedObject(c.chord);
    --f.objnum;
    ObjectArray[c.obj] = c.prev;
    work(PrevOffsetRec) = c.prev;
    // A withdrawn line stays the previous source: its ends pair the copies on either side.
    work(PrevSourceRec) =
        c.line ? passedStandIn(c.prevsource, c.arc, EndTolerance(OffsetSettingsOf(f)))
               : c.prevsource;
    f.lastoffsetobj = c.obj;
    if (c.obj == f.firstoffsetobj) {
        work(FirstOffsetRec) = c.prev;
    }
    f.offsetchaincount = c.line ? c.chaincount + 1 : c.chaincount;
    f.offsettieflip = c.tieflip;
    pulledBack = c.pulled;
    return true;
}

// A collapsed corner's chord that cannot join while its source closes the chain: the chain's
// first copy joins the last one instead, both clear of the corner's wall and of each other's.
// Nothing is added. Only from the chain's third copy on, whose first and last sources do not
// meet elsewhere. A line passed so (`line`) pairs the two copies by its own ends.
bool closePastCollapsedCorner(TForm_Mivelta& f, const ObjectRecord& source, bool line) {
    const OffsetSettings s = OffsetSettingsOf(f);
    if (!f.firstpointplaced || f.offsetchaincount < 2 ||
        EndPairings(work(FirstSourceRec), source, EndTolerance(s), firstFreeEnds) == 0) {
        return false;
    }
    const ObjectRecord prevsource = work(PrevSourceRec);
    if (line) {
        work(PrevSourceRec) = passedStandIn(prevsource, source, EndTolerance(s));
    }
    const int32_t scratch = f.objnum;
    ObjectArray[scratch] = work(FirstOffsetRec);
    const JoinVerdict v = joinSegment(f, OffsetFirstSource, f.firstoffsetradius);
    work(FirstOffsetRec) = ObjectArray[scratch];
    ObjectArray[f.firstoffsetobj] = work(FirstOffsetRec);
    ObjectArray[scratch] = EmptyObjectRecord;
    f.firstpointplaced = false;
    return !v.consumed && !v.against && KeepsClearOf(work(FirstOffsetRec), source, s) &&
           KeepsClearOf(work(PrevOffsetRec), source, s) &&
           KeepsClearOf(work(FirstOffsetRec), prevsource, s) &&
           KeepsClearOf(work(PrevOffsetRec), work(FirstSourceRec), s);
}

// Two segments with an end point in common.
bool shareAnEnd(const ObjectRecord& a, const ObjectRecord& b) {
    return (a.x1 == b.x1 && a.y1 == b.y1) || (a.x1 == b.x2 && a.y1 == b.y2) ||
           (a.x2 == b.x1 && a.y2 == b.y1) || (a.x2 == b.x2 && a.y2 == b.y2);
}

// The chain's second copy, while the chain still starts with a collapsed arc's chord joined to it.
bool secondAfterFirstChord(const TForm_Mivelta& f) {
    const FirstChord& c = firstChord;
    if (!c.held || !f.firstpointplaced || f.offsetchaincount < 2 || !live(f, c.second) ||
        c.second == f.firstoffsetobj || c.second == f.lastoffsetobj ||
        !(ObjectArray[f.firstoffsetobj] == work(FirstOffsetRec))) {
        return false;
    }
    // Joined to the chord: the two share an end.
    return shareAnEnd(work(FirstOffsetRec), ObjectArray[c.second]);
}

// The closing join onto a first copy that is a collapsed arc's chord, made instead between the
// chain's second copy and the last one at their crossing, both clear of the arc's wall and of
// each other's source. The chord is left for the caller to take out of the drawing.
bool closeAtSecondCopy(TForm_Mivelta& f) {
    const FirstChord& c = firstChord;
    const OffsetSettings s = OffsetSettingsOf(f);
    bool tieflip = f.offsettieflip;
    const ObjectRecord second = ObjectArray[c.second];
    const JoinResult j = JoinOffsetSegments(c.secondsource, work(PrevSourceRec), second,
                                            c.secondradius, work(PrevOffsetRec), tieflip, s);
    if ((!j.joined && !j.crossed) || SegmentConsumed(second, j.newseg) ||
        SegmentConsumed(work(PrevOffsetRec), j.prevseg) || !KeepsClearOf(j.newseg, c.arc, s) ||
        !KeepsClearOf(j.prevseg, c.arc, s) || !KeepsClearOf(j.newseg, work(PrevSourceRec), s) ||
        !KeepsClearOf(j.prevseg, c.secondsource, s)) {
        return false;
    }
    ObjectArray[c.second] = j.newseg;
    work(PrevOffsetRec) = j.prevseg;
    ObjectArray[f.lastoffsetobj] = j.prevseg;
    f.intersection[0] = j.point;
    return true;
}

// The chain holds nothing but a collapsed arc's chord, the last object, and the source clicked
// meets the arc at one end: the chord may give way to this source's copy.
bool chordGivesWay(const TForm_Mivelta& f, int index, const ObjectRecord& source,
                   const SourceOffset& off) {
    const FirstChord& c = firstChord;
    return c.held && !off.collapsed && f.firstpointplaced && f.offsetchaincount == 0 &&
           f.firstoffsetobj == f.lastoffsetobj && f.firstoffsetobj == f.objnum - 1 &&
           index != f.firstoffsetobj && ObjectArray[f.firstoffsetobj] == work(FirstOffsetRec) &&
           freeEndsAfterSecond(c.arc, source, EndTolerance(OffsetSettingsOf(f))) != AllPairings;
}

void refuse(TForm_Mivelta& f, int slot, bool& shown) {
    if (shown) {
        return;
    }
    Beep();
    Application->MessageBox(miveltaattribute.UiTextTable[slot],
                            miveltaattribute.UiTextTable[RefusalTitle], MB_OK);
    refocusmain = true;
    shown = true;
}

void endTip(TForm_Mivelta& f, bool keep) {
    if (!keep && Form_Pocket != nullptr && Form_Pocket->offsetautomode < 0) {
        f.StaticText4->Caption = miveltaattribute.UiTextTable[NextObjectTip];
    }
}

} // namespace

bool OffsetCallTookSource() {
    return lastCallTook;
}

OffsetLinePassed OffsetCallPassedLine() {
    return lastPassed;
}

OffsetSettings OffsetSettingsOf(const TForm_Mivelta& f) {
    OffsetSettings s;
    s.drilldiameter = f.drilldiameter;
    s.unitspercm = unitconv.unitspercm;
    s.depthofcut = f.depthofcut;
    s.keepout = f.keepout;
    s.parabolastep = f.parabolastep;
    return s;
}

void TForm_Mivelta::offsetextendsegment3func(TForm_Mivelta* form, int source) {
    TraceScope trace("TForm_Mivelta::offsetextendsegment3func");
    joinNewSegment(form != nullptr ? *form : *this, source, 0.0);
}

void TForm_Mivelta::offsetextendsegment4func(TForm_Mivelta* form, int source, double radius) {
    TraceScope trace("TForm_Mivelta::offsetextendsegment4func");
    joinNewSegment(form != nullptr ? *form : *this, source, radius);
}

void TForm_Mivelta::offsetautosegmentfunc(TForm_Mivelta* form, double x, double y, int index,
                                          bool keep, bool) {
    TraceScope trace("TForm_Mivelta::offsetautosegmentfunc");
    TForm_Mivelta& f = form != nullptr ? *form : *this;
    lastCallTook = false;
    lastPassed = OffsetLinePassed::None;
    if (!live(f, index)) {
        return;
    }
    const ObjectRecord source = ObjectArray[index];
    switch (source.objtype) {
    case ObjSpline:
        refuse(f, ParabolaRefusal, f.offsetrefusedshown[1]);
        endTip(f, keep);
        return;
    case ObjRotatedSpline:
        refuse(f, RotatedParabolaRefusal, f.offsetrefusedshown[2]);
        endTip(f, keep);
        return;
    case ObjPoint:
        refuse(f, PointRefusal, f.offsetrefusedshown[0]);
        endTip(f, keep);
        return;
    case ObjLine:
    case ObjCircle:
        break;
    default:
        endTip(f, keep);
        return;
    }
    const SourceOffset off = OffsetSource(source, x, y, OffsetSettingsOf(f));
    if (off.outcome == OffsetOutcome::Degenerate) {
        return;
    }
    // The copy at objnum and, while the chain closes, a scratch record after it.
    if (!CapacityGuard(f.objnum, 2)) {
        return;
    }
    if (off.outcome != OffsetOutcome::Made) {
        threeBeeps();
        return;
    }

    const ChainState saved(f);
    auto begin = [&f, &off]() {
        f.lastoffsetobjsaved = f.lastoffsetobj;
        f.offsetnewobjsaved = f.offsetnewobj;
        f.prevoffsetside = f.offsetside;
        f.offsetside = off.side;
        if (f.firstpointplaced && !chainIntact(f)) {
            f.firstpointplaced = false;
        }
    };
    begin();

    const bool line = source.objtype == ObjLine && !off.collapsed;
    if (!f.firstpointplaced && (off.collapsed || line) && roundsClosedGap(f, source)) {
        // The chain closed across this arc (or line, shorter than the end tolerance) already:
        // its copy alone would cut into the neighbouring walls. Nothing is added.
        lastCallTook = true;
        lastPassed = OffsetLinePassed::Skipped;
        if (!f.duplicate && !keep) {
            f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
            DrawGeneratedObject(source);
            if (DeleteDrawingObject(index)) {
                for (int32_t* i :
                     {&f.firstoffsetobj, &f.lastoffsetobj, &f.offsetnewobj, &f.lastoffsetobjsaved,
                      &f.offsetnewobjsaved, &collapsedCorner.obj, &firstChord.second}) {
                    if (*i > index) {
                        --*i;
                    }
                }
            }
            f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
        }
        endTip(f, keep);
        return;
    }

    // The chain before this copy joined it, for a collapsed corner's memory.
    CollapsedCorner before;
    int32_t at = f.objnum;
    bool closed = false;
    // The closing made at the chain's second copy, the first copy (a chord) to be taken out.
    bool atsecond = false, chorddropped = false;
    ObjectRecord secondBefore = EmptyObjectRecord;
    // The join onto the chain as this attempt made it, and whether the closing join consumed
    // this copy.
    JoinVerdict ownjoin;
    bool closeused = false;
    // ---- join with the open chain, then the chain's records, then the closing
    auto attempt = [&]() {
        before.held = f.firstpointplaced;
        before.obj = f.lastoffsetobj;
        before.chaincount = f.offsetchaincount;
        before.tieflip = f.offsettieflip;
        before.prev = work(PrevOffsetRec);
        before.prevsource = work(PrevSourceRec);
        before.pulled = pulledBack;
        closed = false;
        at = f.objnum;
        ObjectArray[at] = off.segment;
        JoinVerdict joined;
        if (f.firstpointplaced) {
            joined = joinSegment(f, index, off.radius);
        }
        ownjoin = joined;
        closeused = false;
        if (!f.firstpointplaced) {
            f.offsettieflip = false;
            f.firstoffsetsource = index;
            work(FirstSourceRec) = source;
            f.firstoffsetobj = at;
            work(FirstOffsetRec) = ObjectArray[at];
            f.offsetchaincount = 0;
            firstFreeEnds = AllPairings;
            firstChord = FirstChord{};
            firstChord.held = off.collapsed;
            firstChord.arc = source;
            if (source.objtype == ObjCircle) {
                f.firstoffsetradius = off.radius;
            }
        } else if (++f.offsetchaincount == 1) {
            firstFreeEnds = freeEndsAfterSecond(work(FirstSourceRec), source,
                                                EndTolerance(OffsetSettingsOf(f)));
            firstChord.second = at;
            firstChord.secondsource = source;
            firstChord.secondradius = off.radius;
        }
        work(PrevSourceRec) = source;
        work(PrevOffsetRec) = ObjectArray[at];
        f.lastoffsetobj = at;
        AppendDrawingObject(ObjectArray[at]);
        f.offsetnewobj = at;
        f.firstpointplaced = true;

        // The source meets the chain's first source.
        if (f.offsetchaincount > 0) {
            // The second source may close a two-element loop by both ends; a later one only
            // meets the first source's free end.
            unsigned pairs =
                EndPairings(work(FirstSourceRec), source, EndTolerance(OffsetSettingsOf(f)),
                            f.offsetchaincount >= 2 ? firstFreeEnds : AllPairings);
            // Or it meets the free end of the arc whose chord gave way to the first copy.
            bool onarc = false;
            if (pairs == 0 && f.offsetchaincount >= 2 && firstChord.closeends != 0) {
                pairs = EndPairings(firstChord.closeon, source, EndTolerance(OffsetSettingsOf(f)),
                                    firstChord.closeends);
                onarc = pairs != 0;
            }
            const int32_t scratch = f.objnum;
            if (pairs != 0 && f.offsetchaincount >= 2 && atsecond) {
                if (secondAfterFirstChord(f)) {
                    secondBefore = ObjectArray[firstChord.second];
                    chorddropped = closeAtSecondCopy(f);
                }
                joined.consumed = joined.consumed || !chorddropped;
                closed = true;
            } else if (pairs != 0 && f.offsetchaincount >= 2) {
                ObjectArray[scratch] = work(FirstOffsetRec);
                const JoinVerdict v = joinSegment(f, OffsetFirstSource, f.firstoffsetradius);
                joined.consumed = joined.consumed || v.consumed;
                joined.against = joined.against || v.against;
                closeused = v.prevused;
                if (onarc) {
                    // Across the arc: the two copies meet, clear of the arc's wall and of each
                    // other's.
                    const OffsetSettings s = OffsetSettingsOf(f);
                    const ObjectRecord& first = ObjectArray[scratch];
                    const ObjectRecord& last = work(PrevOffsetRec);
                    joined.against = joined.against || !shareAnEnd(first, last) ||
                                     !KeepsClearOf(first, firstChord.closeon, s) ||
                                     !KeepsClearOf(last, firstChord.closeon, s) ||
                                     !KeepsClearOf(first, source, s) ||
                                     !KeepsClearOf(last, work(FirstSourceRec), s);
                }
                work(FirstOffsetRec) = ObjectArray[scratch];
                ObjectArray[f.firstoffsetobj] = work(FirstOffsetRec);
                closed = true;
            } else if (((pairs & PairB) && (pairs & PairC)) ||
                       ((pairs & PairA) && (pairs & PairD))) {
                ObjectArray[scratch] = ObjectArray[scratch - 1];
                work(PrevSourceRec) = work(FirstSourceRec);
                work(PrevOffsetRec) = work(FirstOffsetRec);
                f.lastoffsetobj = f.firstoffsetobj;
                // The same two segments joined at their other ends: judged as they now end, not
                // as the first join left them, with the far ends still lying across each other's
                // source.
                const JoinVerdict v = joinSegment(f, index, off.radius);
                joined.consumed = joined.consumed || v.consumed;
                joined.against = v.against;
                ObjectArray[scratch - 1] = ObjectArray[scratch];
                work(FirstOffsetRec) = ObjectArray[f.firstoffsetobj];
                work(PrevSourceRec) = source;
                work(PrevOffsetRec) = ObjectArray[scratch - 1];
                closed = true;
            }
            if (closed) {
                ObjectArray[scratch] = EmptyObjectRecord;
                f.firstpointplaced = false;
            }
        }
        return !joined.consumed && !joined.against;
    };

    // The chain as the call found it: a line passed by the call before, whose wall the joined
    // copies keep clear of.
    const PassedLine passed = passedLine;
    bool accepted = attempt();
    // This source, a line, whose copy the join before or the closing join consumed.
    const bool lineused = source.objtype == ObjLine && !off.collapsed && before.held &&
                          (ownjoin.newused || closeused);
    // A corner arc smaller than the tool radius whose chord the copy before consumed.
    const bool chordused = off.collapsed && before.held && ownjoin.newused;
    const bool closing = closed;
    // Withdrawn: a collapsed corner's chord (or a line's copy) whose place this copy took.
    bool pastcorner = false, skipped = false, withdrew = false, withdrewline = false;
    const OffsetSettings settings = OffsetSettingsOf(f);
    // A closing at the second copy that is not kept gives that copy back.
    auto keepSecond = [&]() {
        if (chorddropped) {
            ObjectArray[firstChord.second] = secondBefore;
        }
        chorddropped = false;
    };
    // Tried as made, then (when the chain started on a collapsed arc whose chord the closing
    // cannot reach) closing at the chain's second copy.
    for (const bool second : {false, true}) {
        if (accepted) {
            break;
        }
        saved.restore(f);
        begin();
        if (second && !firstChord.held) {
            break;
        }
        atsecond = second;
        if (second) {
            accepted = attempt();
            if (!accepted) {
                keepSecond();
                saved.restore(f);
                begin();
            }
        }
        const CollapsedCorner c = collapsedCorner;
        // A line's copy gives way only where this copy's join consumed it.
        if (!accepted && (!c.line || (!second && ownjoin.prevused)) &&
            withdrawCollapsedCorner(f, index)) {
            withdrew = true;
            withdrewline = c.line;
            // The copy joins the one before the withdrawn chord, both clear of the rounded
            // corner's wall and of each other's.
            accepted = attempt();
            firstFreeEnds = c.freeends;
            const ObjectRecord& prev = ObjectArray[c.obj];
            accepted = accepted && KeepsClearOf(ObjectArray[at], c.arc, settings) &&
                       KeepsClearOf(prev, c.arc, settings) &&
                       KeepsClearOf(ObjectArray[at], c.prevsource, settings) &&
                       KeepsClearOf(prev, source, settings);
            if (!accepted) {
                withdrew = withdrewline = false;
                keepSecond();
                ObjectArray[c.obj] = c.joined;
                saved.restore(f);
                begin();
            }
        }
        if (!accepted && !second && (off.collapsed || lineused)) {
            pastcorner = closePastCollapsedCorner(f, source, lineused);
            accepted = pastcorner;
            if (!accepted) {
                saved.restore(f);
                begin();
            }
        }
        if (!accepted && !second && ((lineused && ownjoin.newused) || chordused) && !closing &&
            (!passed.held || passesSecond(passed, source, EndTolerance(settings)))) {
            // The copy before consumed this line's copy (or corner's chord): none is made; the
            // element stays the previous source, so that the next copy meets the one before at
            // their crossing. Two elements at most: the walls of those passed before are not
            // kept further.
            pullBackFromRefused(f, source, off.segment);
            work(PrevSourceRec) = passedStandIn(before.prevsource, source, EndTolerance(settings));
            if (++f.offsetchaincount == 1) {
                firstFreeEnds = freeEndsAfterSecond(work(FirstSourceRec), source,
                                                    EndTolerance(settings));
            }
            skipped = true;
            accepted = true;
        }
    }
    // The copies joined across the line passed before (this source meets it) keep clear of its
    // wall, and the new copy of the wall before it.
    if (accepted && passed.held && before.held && live(f, before.obj) &&
        EndPairings(lastPassedWall(passed), source, EndTolerance(settings)) != 0) {
        const bool made = !pastcorner && !skipped;
        const bool clear = clearOfPassed(passed, ObjectArray[before.obj], settings) &&
                           (!made || (clearOfPassed(passed, ObjectArray[at], settings) &&
                                      KeepsClearOf(ObjectArray[at], passed.prevsource, settings)));
        if (!clear) {
            keepSecond();
            accepted = false;
            pastcorner = skipped = withdrew = withdrewline = false;
        }
    }
    if (!accepted && chordGivesWay(f, index, source, off)) {
        // The copy would use up the chain's only copy, a collapsed arc's chord: the chord is
        // taken out and the chain starts again on this copy, still closing at the arc.
        const ObjectRecord arc = firstChord.arc;
        f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
        DrawGeneratedObject(work(FirstOffsetRec));
        --f.objnum;
        f.firstpointplaced = false;
        accepted = attempt();
        if (accepted) {
            firstChord.closeon = arc;
            firstChord.closeends = freeEndsAfterSecond(arc, source, EndTolerance(settings));
        } else {
            saved.restore(f);
            begin();
        }
    }
    if (!accepted) {
        // The copy would cut into the wall its joins run against.
        saved.restore(f);
        RoutedFlagArray[f.objnum] = false;
        RoutIndexArray[f.objnum] = -1;
        pullBackFromRefused(f, source, off.segment);
        threeBeeps();
        return;
    }
    lastCallTook = true;
    if (skipped) {
        // No copy for the element clicked, as when refused; the next copy closes the corner.
        threeBeeps();
    }
    lastPassed = skipped || pastcorner ? OffsetLinePassed::Skipped
                 : withdrew            ? OffsetLinePassed::Withdrawn
                                       : OffsetLinePassed::None;

    if (chorddropped) {
        // The chain's first copy, the chord, gives way to its second.
        const int32_t chord = f.firstoffsetobj;
        f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
        DrawGeneratedObject(ObjectArray[chord]);
        if (DeleteDrawingObject(chord)) {
            for (int32_t* i :
                 {&at, &index, &f.lastoffsetobj, &f.offsetnewobj, &f.lastoffsetobjsaved,
                  &f.offsetnewobjsaved, &firstChord.second, &collapsedCorner.obj}) {
                if (*i > chord) {
                    --*i;
                }
            }
            f.firstoffsetobj = firstChord.second;
            work(FirstOffsetRec) = ObjectArray[f.firstoffsetobj];
            work(FirstSourceRec) = firstChord.secondsource;
        }
        firstChord = FirstChord{};
    }
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    if (pastcorner || skipped) {
        DrawGeneratedObject(work(PrevOffsetRec));
    } else {
        DrawGeneratedObject(ObjectArray[at]);
    }
    if (closed || pastcorner) {
        DrawGeneratedObject(work(FirstOffsetRec));
    }
    // A corner's chord (or a line's copy) joined to the copy before it, which a next copy may
    // withdraw.
    collapsedCorner = CollapsedCorner{};
    // Not a copy joined across a line passed: the walls of the lines passed before are not kept.
    if ((off.collapsed || (source.objtype == ObjLine && !withdrewline && !passed.held)) &&
        before.held && !closed && !pastcorner && !skipped) {
        collapsedCorner = before;
        collapsedCorner.line = !off.collapsed;
        collapsedCorner.joined = ObjectArray[before.obj];
        collapsedCorner.freeends = firstFreeEnds;
        collapsedCorner.arc = source;
        collapsedCorner.chord = ObjectArray[at];
    }

    passedLine = PassedLine{};
    if (skipped && passed.held) {
        passedLine = passed;
        passedLine.two = true;
        passedLine.wall2 = source;
    } else if (skipped) {
        passedLine.held = true;
        passedLine.wall = source;
        passedLine.prevsource = before.prevsource;
    }

    closedRing = ClosedRing{};
    if (closed) {
        closedRing.run = chainRun;
        closedRing.firstsource = work(FirstSourceRec);
        closedRing.lastsource = source;
    }

    // ---- the source goes, unless kept
    if (!f.duplicate && !keep) {
        f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
        DrawGeneratedObject(source);
        const bool wasfirst = index == f.firstoffsetobj;
        if (DeleteDrawingObject(index)) {
            if (!pastcorner && !skipped) {
                f.lastoffsetobj = f.objnum - 1;
                f.offsetnewobj = f.objnum - 1;
            }
            for (int32_t* i : {&f.firstoffsetobj, &f.lastoffsetobjsaved, &f.offsetnewobjsaved,
                               &collapsedCorner.obj, &firstChord.second}) {
                if (*i > index) {
                    --*i;
                }
            }
            if (pastcorner || skipped) {
                for (int32_t* i : {&f.lastoffsetobj, &f.offsetnewobj}) {
                    if (*i > index) {
                        --*i;
                    }
                }
            }
            // The chain's first segment was itself the source: nothing is left to close onto.
            if (wasfirst) {
                f.firstpointplaced = false;
            }
        }
        f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    }
    if (closedRing.run == chainRun && live(f, f.firstoffsetobj) && live(f, f.lastoffsetobj)) {
        closedRing.firstcopy = ObjectArray[f.firstoffsetobj];
        closedRing.lastcopy = ObjectArray[f.lastoffsetobj];
    }
    endTip(f, keep);
}

void RememberOffsetChain(const TForm_Mivelta& f, int slot) {
    if (!ringSlot(slot)) {
        return;
    }
    RememberedChain& m = rememberedChains[slot - 1];
    m.run = chainRun;
    m.firstpointplaced = f.firstpointplaced;
    m.offsetside = f.offsetside;
    m.prevoffsetside = f.prevoffsetside;
    m.offsettieflip = f.offsettieflip;
    m.lastoffsetobj = f.lastoffsetobj;
    m.firstoffsetobj = f.firstoffsetobj;
    m.firstoffsetsource = f.firstoffsetsource;
    m.offsetchaincount = f.offsetchaincount;
    m.offsetnewobj = f.offsetnewobj;
    m.lastoffsetobjsaved = f.lastoffsetobjsaved;
    m.offsetnewobjsaved = f.offsetnewobjsaved;
    m.firstoffsetradius = f.firstoffsetradius;
    for (int k = 0; k < 4; ++k) {
        m.records[k] = OffsetWorkRecords[k];
    }
    m.freeends = firstFreeEnds;
    m.pulled = pulledBack;
    m.collapsed = collapsedCorner;
    m.chord = firstChord;
    m.passed = passedLine;
}

void RecallOffsetChain(TForm_Mivelta& f, int slot) {
    const bool contouroffset =
        f.offsetauto && !f.winchk && (Form_Pocket == nullptr || Form_Pocket->offsetautomode < 0);
    if (!contouroffset || !ringSlot(slot)) {
        return;
    }
    if (rememberedChains[slot - 1].run != chainRun) {
        // A state from before this run: no chain of the run was open in it.
        f.firstpointplaced = false;
        return;
    }
    const RememberedChain& m = rememberedChains[slot - 1];
    f.firstpointplaced = m.firstpointplaced;
    f.offsetside = m.offsetside;
    f.prevoffsetside = m.prevoffsetside;
    f.offsettieflip = m.offsettieflip;
    f.lastoffsetobj = m.lastoffsetobj;
    f.firstoffsetobj = m.firstoffsetobj;
    f.firstoffsetsource = m.firstoffsetsource;
    f.offsetchaincount = m.offsetchaincount;
    f.offsetnewobj = m.offsetnewobj;
    f.lastoffsetobjsaved = m.lastoffsetobjsaved;
    f.offsetnewobjsaved = m.offsetnewobjsaved;
    f.firstoffsetradius = m.firstoffsetradius;
    for (int k = 0; k < 4; ++k) {
        OffsetWorkRecords[k] = m.records[k];
    }
    firstFreeEnds = m.freeends;
    pulledBack = m.pulled;
    collapsedCorner = m.collapsed;
    firstChord = m.chord;
    passedLine = m.passed;
}

void CopyRememberedOffsetChain(int from, int to) {
    if (ringSlot(from) && ringSlot(to)) {
        rememberedChains[to - 1] = rememberedChains[from - 1];
    }
}

void ForgetRememberedOffsetChains() {
    for (RememberedChain& m : rememberedChains) {
        m.run = 0;
    }
}

void EndOffsetChainRun() {
    ++chainRun;
}
