// The automatic contour offset on the main window: one call offsets one source object, joins the
// copy to the open chain, closes the chain when the source meets the chain's first source, and
// deletes the source unless it is kept. A call that would leave a copy cutting into its source's
// wall or lying beyond the machine range, or that finds the drawing full, changes nothing.
#include "cam/autooffset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/Mivelta1.h"
#include "cam/generated.h"
#include "dialogs/Pocket.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/construct.h"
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
    // Such a copy joined across elements passed without a copy (their walls in path order; the
    // source of the copy before them `runsource`): withdrawn only where a join would otherwise be
    // refused, the elements then passed with the line.
    std::vector<ObjectRecord> run;
    ObjectRecord runsource = EmptyObjectRecord;
    // The same for the copy before it, when that is such a line's copy too, and so on (nearest
    // first, each with no `under` of its own).
    std::vector<CollapsedCorner> under;
};
CollapsedCorner collapsedCorner;

// The line copies that may give way in a row to one join.
constexpr size_t MaxLinesGivingWay = 8;

// A line whose copy the copy before it consumed: no copy was made, and the next join meets the
// copy before (`prevsource` its source) at their crossing; both then keep clear of `wall`, the
// line, and the next copy of `prevsource`.
// More such elements right after it (`more`, their walls in turn): the next join meets the same
// copy before, clear of every wall of the run.
struct PassedLine {
    bool held = false;
    ObjectRecord wall = EmptyObjectRecord, prevsource = EmptyObjectRecord;
    std::vector<ObjectRecord> more;
    // The copy before the first of them, a line's copy that may still give way (`chord` as the
    // passing left it).
    CollapsedCorner lead;
};
PassedLine passedLine;

// The walls of the elements passed, in path order.
std::vector<ObjectRecord> passedWalls(const PassedLine& p) {
    std::vector<ObjectRecord> out{p.wall};
    out.insert(out.end(), p.more.begin(), p.more.end());
    return out;
}

// The wall of the element passed last.
const ObjectRecord& lastPassedWall(const PassedLine& p) {
    return p.more.empty() ? p.wall : p.more.back();
}

// Whether `source`, consumed in turn, may be passed right after the elements passed: it meets the
// last of them. The copies before and after the run are then judged against every wall of it.
bool passesNext(const PassedLine& p, const ObjectRecord& source, int32_t tolerance) {
    return p.held && EndPairings(lastPassedWall(p), source, tolerance) != 0;
}

// `seg` keeps clear of the walls of the elements passed.
bool clearOfPassed(const PassedLine& p, const ObjectRecord& seg, const OffsetSettings& s) {
    return KeepsClearOf(seg, p.wall, s) &&
           std::all_of(p.more.begin(), p.more.end(),
                       [&](const ObjectRecord& w) { return KeepsClearOf(seg, w, s); });
}

// An arc among the elements passed.
bool passedArc(const PassedLine& p) {
    auto arc = [](const ObjectRecord& w) { return w.objtype == ObjCircle; };
    return p.held && (arc(p.wall) || std::any_of(p.more.begin(), p.more.end(), arc));
}

// How the last call passed a line whose copy was consumed.
OffsetLinePassed lastPassed = OffsetLinePassed::None;

// The copies the last call withdrew from the chain's end, a line's copy or a corner's chord and
// the line copies before it in a row.
int32_t lastWithdrawn = 0;

// Where the last call's own copy lies in the drawing (-1: it placed none). An arc round a corner
// may lie just before or after it.
int32_t lastCopy = -1;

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
        for (int k = 0; k < 4 && objnum + k < ObjectCapacity; ++k) {
            slots[k] = ObjectArray[objnum + k];
        }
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
        for (int k = 0; k < 4 && objnum + k < ObjectCapacity; ++k) {
            ObjectArray[objnum + k] = slots[k];
        }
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
    // The copy, the scratch record and the arcs that may join the copy round its corners.
    ObjectRecord slots[4] = {EmptyObjectRecord, EmptyObjectRecord, EmptyObjectRecord,
                             EmptyObjectRecord};
    ObjectRecord last, first;
    TPoint intersection;
    unsigned freeends;
    PulledBack pulled;
    CollapsedCorner collapsed;
    FirstChord chord;
    PassedLine passed;
};

// The line copies under a new line copy joined to `before` (the chain's last copy as the call
// found it): that copy's memory, when it is a line's copy still as it was, and the ones under it.
std::vector<CollapsedCorner> linesUnder(const ChainState& saved, const CollapsedCorner& before) {
    const CollapsedCorner& was = saved.collapsed;
    if (!was.held || !was.line || before.obj != saved.lastoffsetobj ||
        !(before.prev == was.chord)) {
        return {};
    }
    std::vector<CollapsedCorner> out{was};
    out.front().under.clear();
    for (size_t k = 0; k < was.under.size() && out.size() < MaxLinesGivingWay; ++k) {
        out.push_back(was.under[k]);
    }
    return out;
}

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

void refreshLeftBehind(const ObjectRecord& was, const ObjectRecord& now);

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
            refreshLeftBehind(was, now);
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
            refreshLeftBehind(was, now);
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
    return prevatend ? LineRecord(met, free) : LineRecord(free, met);
}

// The chord of a collapsed corner, the chain's last copy, taken out of the drawing: the copy
// before it becomes the last again, as it was before the chord joined it. Only while the chain
// stands as the chord's click left it, and the source clicked is not the chord itself.
bool withdrawCollapsedCorner(TForm_Mivelta& f, int index) {
    const CollapsedCorner& c = collapsedCorner;
    if (!c.held || !c.run.empty() || !f.firstpointplaced || f.lastoffsetobj != f.objnum - 1 ||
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

// A line's copy `c` (the chain's last copy) joined across elements passed before it, or standing
// before elements passed after it (`after`), taken out of the drawing as withdrawCollapsedCorner
// does: the copy before it becomes the last again, and the line joins the elements passed, which
// `run` then holds with the source of that copy.
bool withdrawLineAcrossRun(TForm_Mivelta& f, int index, const CollapsedCorner& c,
                           const PassedLine& after, PassedLine& run) {
    if (!c.held || !c.line || !f.firstpointplaced || f.lastoffsetobj != f.objnum - 1 ||
        index == f.lastoffsetobj || c.obj == f.lastoffsetobj || !live(f, c.obj) ||
        !(work(PrevOffsetRec) == c.chord) || !(ObjectArray[f.lastoffsetobj] == c.chord) ||
        !(ObjectArray[c.obj] == c.joined)) {
        return false;
    }
    const int32_t tolerance = EndTolerance(OffsetSettingsOf(f));
    std::vector<ObjectRecord> walls = c.run;
    walls.push_back(c.arc);
    ObjectRecord standin = passedStandIn(c.prevsource, c.arc, tolerance);
    if (after.held) {
        for (const ObjectRecord& w : passedWalls(after)) {
            walls.push_back(w);
            standin = passedStandIn(standin, w, tolerance);
        }
    }
    --f.objnum;
    ObjectArray[c.obj] = c.prev;
    work(PrevOffsetRec) = c.prev;
    work(PrevSourceRec) = standin;
    f.lastoffsetobj = c.obj;
    if (c.obj == f.firstoffsetobj) {
        work(FirstOffsetRec) = c.prev;
    }
    f.offsettieflip = c.tieflip;
    pulledBack = c.pulled;
    run = PassedLine{};
    run.held = true;
    run.wall = walls.front();
    run.more.assign(walls.begin() + 1, walls.end());
    run.prevsource = c.run.empty() ? c.prevsource : c.runsource;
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

// The path goes on past `source` (at `index`), which `prevsource` meets at one end: at its other
// end another line starts exactly, or an arc that leads elsewhere than to the chain's first
// source (a tiny rounded corner before the first source is passed by the closing join; a short
// line there, as at an ellipse's tip, keeps its copy). Where the elements are shorter than the end
// tolerance, the first source's free end lies within it of the third or fourth element already:
// the chain closes there only on an exact meeting, not while the contour still runs on.
bool pathGoesOn(const TForm_Mivelta& f, int32_t index, const ObjectRecord& source,
                const ObjectRecord& prevsource, const ObjectRecord& firstsource,
                int32_t tolerance) {
    const unsigned met = EndPairings(prevsource, source, tolerance);
    const bool atstart = (met & (PairA | PairC)) != 0, atend = (met & (PairB | PairD)) != 0;
    if (atstart == atend) {
        return false;
    }
    const TPoint free = atstart ? TPoint{source.x2, source.y2} : TPoint{source.x1, source.y1};
    const auto onfirst = [&](TPoint p) {
        return (p.x == firstsource.x1 && p.y == firstsource.y1) ||
               (p.x == firstsource.x2 && p.y == firstsource.y2);
    };
    for (int32_t i = 0; i < f.objnum; ++i) {
        const ObjectRecord& o = ObjectArray[i];
        if (i == index || (o.objtype != ObjLine && o.objtype != ObjCircle) || o == source ||
            o == firstsource || o == prevsource || (o.x1 == o.x2 && o.y1 == o.y2)) {
            continue;
        }
        const bool line = o.objtype == ObjLine;
        if (o.x1 == free.x && o.y1 == free.y && (line || !onfirst({o.x2, o.y2}))) {
            return true;
        }
        if (o.x2 == free.x && o.y2 == free.y && (line || !onfirst({o.x1, o.y1}))) {
            return true;
        }
    }
    return false;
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

namespace {

// ---- the clearance of the command's copies from their contour

int contourClearance = 0;

// The judgement of the walk that holds an OffsetPointRounding (none: no walk does).
const std::function<bool(const ObjectRecord&)>* roundingClear = nullptr;

// The sources offset into the open chain since it started: with DUPLICATE off a source leaves the
// drawing once offset, and stays a wall of its contour.
std::vector<ObjectRecord> chainSources;

// A copy of the chain and the next copy, which did not join it (their sources do not meet), each
// with an end toward an element not clicked yet still free: the copy of that element, made later
// in the command's run, joins it there, whichever chain either belongs to.
struct LeftBehind {
    ObjectRecord copy = EmptyObjectRecord, source = EmptyObjectRecord;
    // Its click took the source out of the drawing (DUPLICATE off).
    bool removed = false;
    // Its click kept the source with DUPLICATE off: a parabola's line, the parabola itself going
    // once its lines are all offset.
    bool ofcurve = false;
};
struct LeftBehindCopies {
    uint64_t run = 0;
    std::vector<LeftBehind> copies;
    // The sources the run's clicks took out of the drawing, oldest first, up to the capacity.
    std::vector<ObjectRecord> removed;
    // Every copy the run's clicks made, as it now stands, with its source, up to the capacity:
    // when the run ends, no join will reach a free end of any of them.
    std::vector<LeftBehind> made;
    // How many of them were still in the drawing when those no longer in it were last forgotten.
    size_t madekept = 0;
};
LeftBehindCopies leftBehind;
// Older copies are forgotten (left as they are) past this many: each undo snapshot keeps them.
constexpr size_t MaxLeftBehind = 256;

// Remembers `copy` of `source` as left behind.
void rememberLeftBehind(const ObjectRecord& copy, const ObjectRecord& source, bool removed) {
    if (leftBehind.run != chainRun) {
        leftBehind = LeftBehindCopies{chainRun, {}, {}, {}, 0};
    }
    std::vector<LeftBehind>& c = leftBehind.copies;
    for (const LeftBehind& l : c) {
        removed = removed || (l.copy == copy && l.removed);
    }
    c.erase(
        std::remove_if(c.begin(), c.end(), [&copy](const LeftBehind& l) { return l.copy == copy; }),
        c.end());
    c.push_back(LeftBehind{copy, source, removed});
    if (c.size() > MaxLeftBehind) {
        c.erase(c.begin());
    }
}

// A copy left behind that a join of this click rewrote (`was` as it stood) is held as it now is.
void refreshLeftBehind(const ObjectRecord& was, const ObjectRecord& now) {
    if (leftBehind.run != chainRun || was == now) {
        return;
    }
    for (std::vector<LeftBehind>* list : {&leftBehind.copies, &leftBehind.made}) {
        for (LeftBehind& l : *list) {
            if (l.copy == was) {
                l.copy = now;
            }
        }
    }
}

// The ends of a line or arc, as one number.
uint64_t endsKey(const ObjectRecord& r) {
    uint64_t h = 0;
    for (const int32_t v : {r.x1, r.y1, r.x2, r.y2}) {
        h = (h ^ uint32_t(v)) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
    }
    return h;
}

// Remembers `copy` of `source` as made by the run's click. Those taken out of the drawing since
// are forgotten now and then, so that a long run's clicks keep their pace.
void rememberMade(const TForm_Mivelta& f, const ObjectRecord& copy, const ObjectRecord& source,
                  bool removed, bool ofcurve) {
    if (leftBehind.run != chainRun) {
        leftBehind = LeftBehindCopies{chainRun, {}, {}, {}, 0};
    }
    std::vector<LeftBehind>& made = leftBehind.made;
    if (made.size() >= std::max<size_t>(512, 2 * leftBehind.madekept) && f.objnum >= 0 &&
        f.objnum <= ObjectCapacity) {
        std::vector<uint64_t> keys;
        keys.reserve(size_t(f.objnum));
        for (int32_t j = 0; j < f.objnum; ++j) {
            keys.push_back(endsKey(ObjectArray[j]));
        }
        std::sort(keys.begin(), keys.end());
        made.erase(std::remove_if(made.begin(), made.end(),
                                  [&keys](const LeftBehind& l) {
                                      return !std::binary_search(keys.begin(), keys.end(),
                                                                 endsKey(l.copy));
                                  }),
                   made.end());
        leftBehind.madekept = made.size();
    }
    if (made.size() < size_t(ObjectCapacity)) {
        made.push_back(LeftBehind{copy, source, removed, ofcurve});
    }
}

bool near(int64_t ax, int64_t ay, int64_t bx, int64_t by, int32_t t) {
    return std::llabs(ax - bx) < t && std::llabs(ay - by) < t;
}

// The contour of `from`: they, and every line and arc of the drawing (a parabola as the chain of
// lines that stands for it) or taken out of it by the command's run met end to end from them
// within the tolerance, the objects from `copies` on (the copy being placed) and the records in
// `skip` (the chain's copies) left out.
std::vector<ObjectRecord> contourWalls(const TForm_Mivelta& f, std::vector<ObjectRecord> from,
                                       int32_t copies, const std::vector<ObjectRecord>& skip,
                                       int32_t tolerance) {
    // The ends name their objects where they lie (a parabola's lines, made here, by their place
    // in `chains`, as -1 - place), so that a click in a large drawing copies no record but its
    // contour's.
    std::vector<ObjectRecord> chains;
    struct End {
        int32_t x, y;
        int32_t object;
    };
    const int32_t count = std::max(std::min(copies, f.objnum), 0);
    std::vector<End> ends;
    ends.reserve(2 * size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const ObjectRecord& r = ObjectArray[i];
        const bool curve = r.objtype == ObjSpline || r.objtype == ObjRotatedSpline;
        if ((r.objtype != ObjLine && r.objtype != ObjCircle && !curve) ||
            std::find(skip.begin(), skip.end(), r) != skip.end()) {
            continue;
        }
        if (!curve) {
            ends.push_back({r.x1, r.y1, i});
            ends.push_back({r.x2, r.y2, i});
            continue;
        }
        bool toolong = false;
        const std::vector<TPoint> points =
            ParabolaChainPoints(r, f.parabolastep, ObjectCapacity, toolong);
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            chains.push_back(LineRecord(points[k], points[k + 1]));
            const int32_t id = -1 - int32_t(chains.size() - 1);
            ends.push_back({points[k].x, points[k].y, id});
            ends.push_back({points[k + 1].x, points[k + 1].y, id});
        }
    }
    // The elements the command's run took out of the drawing (DUPLICATE off) stay walls of their
    // contour.
    if (leftBehind.run == chainRun) {
        for (const ObjectRecord& r : leftBehind.removed) {
            if (std::find(skip.begin(), skip.end(), r) != skip.end()) {
                continue;
            }
            chains.push_back(r);
            const int32_t id = -1 - int32_t(chains.size() - 1);
            ends.push_back({r.x1, r.y1, id});
            ends.push_back({r.x2, r.y2, id});
        }
    }
    std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.x < b.x; });
    std::vector<bool> taken(size_t(count), false), takenchain(chains.size(), false);
    for (size_t q = 0; q < from.size(); ++q) {
        const ObjectRecord w = from[q];
        for (const TPoint e : {TPoint{w.x1, w.y1}, TPoint{w.x2, w.y2}}) {
            auto it = std::lower_bound(ends.begin(), ends.end(), int64_t(e.x) - tolerance + 1,
                                       [](const End& a, int64_t x) { return a.x < x; });
            for (; it != ends.end() && it->x < int64_t(e.x) + tolerance; ++it) {
                if (!near(it->x, it->y, e.x, e.y, tolerance)) {
                    continue;
                }
                const bool inchain = it->object < 0;
                const size_t k = inchain ? size_t(-1 - it->object) : size_t(it->object);
                std::vector<bool>& seen = inchain ? takenchain : taken;
                if (!seen[k]) {
                    seen[k] = true;
                    from.push_back(inchain ? chains[k] : ObjectArray[k]);
                }
            }
        }
    }
    return from;
}

// A copy a click placed or joined anew, with its source; `at` its place in the drawing.
struct JudgedCopy {
    int32_t at;
    ObjectRecord copy, source;
    // An end joined to a copy that a later click may still withdraw, or none.
    bool loose = false;
    TPoint looseend{};
    // A free end toward the chain behind it, which no later join cuts back, or none.
    bool settled = false;
    TPoint settledend{};
};

// A wall's length along the contour.
double wallLength(const ObjectRecord& w) {
    if (w.objtype == ObjCircle) {
        return double(w.radius) * std::fabs(double(w.angle2) - w.angle1) / 3600.0 * OffsetPi /
               180.0;
    }
    return std::hypot(double(w.x2) - w.x1, double(w.y2) - w.y1);
}

// A wall met going on along the contour, with the end the way enters it by.
struct WallOnTheWay {
    ObjectRecord wall;
    bool atstart;
};

// The walls met going on from the end of `source` at `end` along the contour, nearest first: those
// meeting the source there, and those the contour reaches within `reach` of that end.
std::vector<WallOnTheWay> wallsOnTheWay(const ObjectRecord& source, TPoint end,
                                        const std::vector<ObjectRecord>& walls, int32_t tolerance,
                                        double reach) {
    std::vector<WallOnTheWay> out;
    std::vector<bool> taken(walls.size(), false);
    struct Stop {
        TPoint at;
        double along;
    };
    std::vector<Stop> stops{{end, 0.0}};
    for (size_t q = 0; q < stops.size(); ++q) {
        const Stop stop = stops[q];
        for (size_t k = 0; k < walls.size(); ++k) {
            const ObjectRecord& w = walls[k];
            if (taken[k] || w == source) {
                continue;
            }
            const bool atstart = near(w.x1, w.y1, stop.at.x, stop.at.y, tolerance);
            if (!atstart && !near(w.x2, w.y2, stop.at.x, stop.at.y, tolerance)) {
                continue;
            }
            taken[k] = true;
            out.push_back({w, atstart});
            const double along = stop.along + wallLength(w);
            if (along < reach) {
                stops.push_back({atstart ? TPoint{w.x2, w.y2} : TPoint{w.x1, w.y1}, along});
            }
        }
    }
    return out;
}

// The walls ahead of the end of `source` at `end`, along the contour, that a later join may cut
// the copy's free end back from: those meeting the source there, and those the contour reaches
// within `reach` of that end (a tool diameter: the end's own tool circle reaches no farther along
// a contour running on).
std::vector<ObjectRecord> wallsAhead(const ObjectRecord& source, TPoint end,
                                     const std::vector<ObjectRecord>& walls, int32_t tolerance,
                                     double reach) {
    std::vector<ObjectRecord> out;
    for (const WallOnTheWay& w : wallsOnTheWay(source, end, walls, tolerance, reach)) {
        out.push_back(w.wall);
    }
    return out;
}

// No point of a placed copy nearer than the tool radius to a wall of its contour, within
// rounding; walls that meet the copy's own source are judged as the joins judge neighbours. An
// end of the copy that meets no other copy of the chain (the drawing's objects from `chainfrom`
// on), or that meets a copy a later click may withdraw, is free: a later join may cut it back
// from the walls ahead of it, up to `reach` along the contour, which are asked of once the chain
// goes on without it (the walls that meet its source there stay unasked: an open chain's end
// stands in them). A collapsed arc's chord stands in its arc's wall until a later click withdraws
// it or closes the chain past it.
bool clearOfContour(const TForm_Mivelta& f, const std::vector<JudgedCopy>& placed,
                    const std::vector<ObjectRecord>& walls, int32_t chainfrom, double reach,
                    const OffsetSettings& s) {
    const int32_t tolerance = EndTolerance(s);
    OffsetSettings neighbour = s;
    neighbour.drilldiameter = s.drilldiameter - 2.0 * tolerance / s.unitspercm;
    const double r = ToolRadius(s);
    auto joined = [&f, chainfrom](TPoint e, int32_t self) {
        for (int32_t i = std::max(chainfrom, 0); i < f.objnum; ++i) {
            const ObjectRecord& o = ObjectArray[i];
            if (i != self && (o.objtype == ObjLine || o.objtype == ObjCircle) &&
                ((o.x1 == e.x && o.y1 == e.y) || (o.x2 == e.x && o.y2 == e.y))) {
                return true;
            }
        }
        return false;
    };
    for (const JudgedCopy& p : placed) {
        const ObjectRecord& c = p.copy;
        if ((c.objtype != ObjLine && c.objtype != ObjCircle) ||
            (p.source.objtype != ObjLine && p.source.objtype != ObjCircle)) {
            continue;
        }
        const bool chord = p.source.objtype == ObjCircle && c.objtype == ObjLine;
        std::vector<ObjectRecord> ahead;
        // While the chain goes on, the copy as the next join will leave it: a free end reaching
        // nearer than the tool radius to a wall that meets its source there (an inside corner)
        // is cut back at that wall's copy, so that piece says nothing of the walls beyond.
        ObjectRecord judged = c;
        for (const TPoint e : {TPoint{c.x1, c.y1}, TPoint{c.x2, c.y2}}) {
            if (joined(e, p.at) && !(p.loose && e.x == p.looseend.x && e.y == p.looseend.y)) {
                continue;
            }
            const ObjectRecord& q = p.source;
            const bool atstart = std::hypot(double(e.x) - q.x1, double(e.y) - q.y1) <
                                 std::hypot(double(e.x) - q.x2, double(e.y) - q.y2);
            const bool settled = p.settled && e.x == p.settledend.x && e.y == p.settledend.y;
            const TPoint sourceend = atstart ? TPoint{q.x1, q.y1} : TPoint{q.x2, q.y2};
            const std::vector<ObjectRecord> more =
                wallsAhead(q, sourceend, walls, tolerance, settled ? 0.0 : reach);
            ahead.insert(ahead.end(), more.begin(), more.end());
            const bool loose = p.loose && e.x == p.looseend.x && e.y == p.looseend.y;
            if (reach > 0.0 && !chord && !settled && !loose) {
                judged =
                    CutBackFromWalls(judged, e, wallsAhead(q, sourceend, walls, tolerance, 0.0), s);
            }
        }
        const double x0 = std::min<double>(c.x1, c.x2), x1 = std::max<double>(c.x1, c.x2);
        const double y0 = std::min<double>(c.y1, c.y2), y1 = std::max<double>(c.y1, c.y2);
        const double grow = c.objtype == ObjCircle ? double(c.radius) + r : r;
        const double cx0 = c.objtype == ObjCircle ? c.x3 - grow : x0 - grow;
        const double cx1 = c.objtype == ObjCircle ? c.x3 + grow : x1 + grow;
        const double cy0 = c.objtype == ObjCircle ? c.y3 - grow : y0 - grow;
        const double cy1 = c.objtype == ObjCircle ? c.y3 + grow : y1 + grow;
        for (const ObjectRecord& w : walls) {
            if ((chord && w == p.source) ||
                std::find(ahead.begin(), ahead.end(), w) != ahead.end()) {
                continue;
            }
            const double wr = w.objtype == ObjCircle ? double(w.radius) : 0.0;
            const double wx0 = w.objtype == ObjCircle ? w.x3 - wr : std::min<double>(w.x1, w.x2);
            const double wx1 = w.objtype == ObjCircle ? w.x3 + wr : std::max<double>(w.x1, w.x2);
            const double wy0 = w.objtype == ObjCircle ? w.y3 - wr : std::min<double>(w.y1, w.y2);
            const double wy1 = w.objtype == ObjCircle ? w.y3 + wr : std::max<double>(w.y1, w.y2);
            if (wx1 < cx0 || wx0 > cx1 || wy1 < cy0 || wy0 > cy1) {
                continue;
            }
            const OffsetSettings& t = EndPairings(p.source, w, tolerance) != 0 ? neighbour : s;
            if (!KeepsClearOf(judged, w, t) || !KeepsClearOf(w, judged, t)) {
                return false;
            }
        }
    }
    return true;
}

// Each copy of the open chain as its click placed it (a line passed since, which adds no copy,
// leaves it so): its source, and the copy before it as their join left it (none: the chain's
// first copy) with that copy's source and the chain's counters, so that copies that still cut
// into their contour once the chain cannot go on from them are taken back, last first.
struct ChainLink {
    bool joined = false;
    ObjectRecord source = EmptyObjectRecord;
    ObjectRecord before = EmptyObjectRecord, beforesource = EmptyObjectRecord;
    int32_t chaincount = 0;
    bool tieflip = false;
    bool removed = false; // the click removed its source (DUPLICATE off)
    bool arc = false;     // joined by an arc round the corner, just before the copy
};
std::vector<ChainLink> chainLinks;

// The sources of copies taken back in the present click or Esc, which come back before it ends.
std::vector<ObjectRecord> pendingSources;

// The sources of copies taken back come back, unrouted, just below the open chain's copies (which
// stay one block at the drawing's end), or at the end when no chain is open.
void restorePendingSources(TForm_Mivelta& f) {
    if (pendingSources.empty()) {
        return;
    }
    const std::vector<ObjectRecord> sources = pendingSources;
    pendingSources.clear();
    for (const ObjectRecord& source : sources) {
        const int32_t at =
            f.firstpointplaced ? std::min(f.firstoffsetobj, f.lastoffsetobj) : f.objnum;
        if (at < 0 || at > f.objnum || !InsertDrawingObjectAt(at, source)) {
            continue;
        }
        if (f.firstpointplaced) {
            for (int32_t* i : {&f.firstoffsetobj, &f.lastoffsetobj, &f.offsetnewobj,
                               &f.lastoffsetobjsaved, &f.offsetnewobjsaved, &collapsedCorner.obj,
                               &passedLine.lead.obj, &firstChord.second, &pulledBack.obj}) {
                if (*i >= at) {
                    ++*i;
                }
            }
        }
        f.Canvas->Pen->Color = f.pencolorfunc(&f, clBlack, false);
        DrawGeneratedObject(source);
    }
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
}

// The walls of the contour of the open chain's sources and `source`.
std::vector<ObjectRecord> chainWalls(const TForm_Mivelta& f, const ObjectRecord& source,
                                     int32_t copies, const std::vector<ObjectRecord>& skip,
                                     const OffsetSettings& s) {
    std::vector<ObjectRecord> from = chainSources;
    from.push_back(source);
    return contourWalls(f, from, copies, skip, EndTolerance(s));
}

// After a click refused for cutting into the contour, the chain's last copy (its free end pulled
// back from the refused wall) is done: judged with every wall of its contour but those its open
// ends stand in, it is taken back when it still cuts into one (the far side of a cup it was
// placed across), and the chain goes on from the copy before it, which is judged so in turn, or
// ends. The sources of the copies taken back go to `givenup`, when given.
int32_t finishLastCopies(TForm_Mivelta& f, std::vector<ObjectRecord>* givenup = nullptr) {
    const OffsetSettings s = OffsetSettingsOf(f);
    int32_t taken = 0;
    while (!chainLinks.empty() && f.firstpointplaced && chainIntact(f) &&
           f.lastoffsetobj == f.objnum - 1) {
        const ChainLink link = chainLinks.back();
        const std::vector<ObjectRecord> walls =
            chainWalls(f, link.source, f.objnum, {work(FirstOffsetRec), work(PrevOffsetRec)}, s);
        const JudgedCopy last{f.lastoffsetobj, work(PrevOffsetRec), link.source};
        const int32_t chainfrom = std::min(f.firstoffsetobj, f.lastoffsetobj);
        if (clearOfContour(f, {last}, walls, chainfrom, 0.0, s)) {
            break;
        }
        f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
        DrawGeneratedObject(work(PrevOffsetRec));
        ++taken;
        const int32_t copy = f.lastoffsetobj;
        --f.objnum;
        ObjectArray[f.objnum] = EmptyObjectRecord;
        if (link.arc && f.objnum > 0 && ObjectArray[f.objnum - 1].objtype == ObjCircle) {
            // The arc round the corner goes with the copy it led to.
            --f.objnum;
            DrawGeneratedObject(ObjectArray[f.objnum]);
            ObjectArray[f.objnum] = EmptyObjectRecord;
        }
        chainLinks.pop_back();
        if (link.removed) {
            pendingSources.push_back(link.source);
        }
        if (givenup != nullptr) {
            givenup->push_back(link.source);
        }
        pulledBack = PulledBack{};
        collapsedCorner = CollapsedCorner{};
        passedLine = PassedLine{};
        if (firstChord.second == copy) {
            firstChord = FirstChord{};
        }
        int32_t before = -1;
        for (int32_t i = f.objnum - 1; link.joined && i >= 0 && before < 0; --i) {
            if (ObjectArray[i] == link.before) {
                before = i;
            }
        }
        if (before < 0 || copy == f.firstoffsetobj) {
            f.firstpointplaced = false;
            chainLinks.clear();
            break;
        }
        f.lastoffsetobj = before;
        f.offsetnewobj = before;
        work(PrevOffsetRec) = ObjectArray[before];
        work(PrevSourceRec) = link.beforesource;
        f.offsetchaincount = link.chaincount;
        f.offsettieflip = link.tieflip;
        if (before == f.firstoffsetobj) {
            work(FirstOffsetRec) = ObjectArray[before];
        }
    }
    if (taken > 0) {
        f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    }
    return taken;
}

// The copy `at` of `source` (index `index`) joined to the copy left behind `held` at the corner
// where their sources meet, when both keep clear of each other's source; otherwise both stay as
// they were. False when that copy is no longer in the drawing.
bool joinLeftBehind(TForm_Mivelta& f, int32_t index, int32_t at, const ObjectRecord& source,
                    double radius, LeftBehind& held) {
    const OffsetSettings s = OffsetSettingsOf(f);
    int32_t left = -1;
    for (int32_t i = 0; i < f.objnum && left < 0; ++i) {
        if (i != at && ObjectArray[i] == held.copy) {
            left = i;
        }
    }
    if (left < 0) {
        return false;
    }
    if (shareAnEnd(ObjectArray[left], ObjectArray[at])) {
        // They meet already.
        return true;
    }
    ObjectRecord records[4];
    std::copy(OffsetWorkRecords, OffsetWorkRecords + 4, records);
    const int32_t lastobj = f.lastoffsetobj;
    const bool tieflip = f.offsettieflip;
    const ObjectRecord was = ObjectArray[left], made = ObjectArray[at];
    const int32_t scratch = f.objnum;
    ObjectArray[scratch] = made;
    work(PrevSourceRec) = held.source;
    work(PrevOffsetRec) = was;
    f.lastoffsetobj = left;
    const JoinVerdict v = joinSegment(f, index, radius);
    const ObjectRecord newjoined = ObjectArray[scratch], leftjoined = work(PrevOffsetRec);
    ObjectArray[scratch] = EmptyObjectRecord;
    std::copy(records, records + 4, OffsetWorkRecords);
    f.lastoffsetobj = lastobj;
    f.offsettieflip = tieflip;
    ObjectArray[left] = was;
    ObjectArray[at] = made;
    // Only the ends toward each other move: an end either copy shares with another object (its
    // join with the copy before it) stays.
    auto movesAJoinedEnd = [&f, left, at](const ObjectRecord& before, const ObjectRecord& after) {
        for (const bool second : {false, true}) {
            const TPoint e = second ? TPoint{before.x2, before.y2} : TPoint{before.x1, before.y1};
            const TPoint g = second ? TPoint{after.x2, after.y2} : TPoint{after.x1, after.y1};
            if (e.x == g.x && e.y == g.y) {
                continue;
            }
            for (int32_t i = 0; i < f.objnum; ++i) {
                const ObjectRecord& o = ObjectArray[i];
                if (i != left && i != at &&
                    ((o.x1 == e.x && o.y1 == e.y) || (o.x2 == e.x && o.y2 == e.y))) {
                    return true;
                }
            }
        }
        return false;
    };
    if (v.consumed || v.against || !shareAnEnd(newjoined, leftjoined) ||
        !KeepsClearOf(newjoined, held.source, s) || !KeepsClearOf(leftjoined, source, s) ||
        movesAJoinedEnd(made, newjoined) || movesAJoinedEnd(was, leftjoined)) {
        return true;
    }
    ObjectArray[left] = leftjoined;
    ObjectArray[at] = newjoined;
    for (const int32_t i : {left, at}) {
        if (i == f.lastoffsetobj) {
            work(PrevOffsetRec) = ObjectArray[i];
        }
        if (i == f.firstoffsetobj) {
            work(FirstOffsetRec) = ObjectArray[i];
        }
    }
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    DrawGeneratedObject(was);
    DrawGeneratedObject(made);
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    DrawGeneratedObject(leftjoined);
    refreshLeftBehind(was, leftjoined);
    // Its other end may still be free.
    held.copy = leftjoined;
    return true;
}

// A copy of the chain that the chain went on without (a click whose copy did not join it): the
// walls of its contour it cuts into, but for those its open ends stand in.
bool cutsWhenDone(const TForm_Mivelta& f, int32_t at, const ObjectRecord& source) {
    const OffsetSettings s = OffsetSettingsOf(f);
    const std::vector<ObjectRecord> walls = chainWalls(f, source, f.objnum, {ObjectArray[at]}, s);
    return !clearOfContour(f, {JudgedCopy{at, ObjectArray[at], source}}, walls,
                           std::min(f.firstoffsetobj, at), 0.0, s);
}

// The way along `source` into its end (`intoend`) or its start: `copy` lies on its left.
bool leftOfWay(const ObjectRecord& source, const ObjectRecord& copy, bool intoend) {
    double mx = (double(copy.x1) + copy.x2) / 2.0, my = (double(copy.y1) + copy.y2) / 2.0;
    if (copy.objtype == ObjCircle) {
        const double a = (double(copy.angle1) + copy.angle2) / 2.0 / 3600.0 * OffsetPi / 180.0;
        mx = copy.x3 + copy.radius * std::cos(a);
        my = copy.y3 + copy.radius * std::sin(a);
    }
    if (source.objtype == ObjCircle) {
        // Along an arc from its start to its end the way turns left, about the centre.
        const bool inside = std::hypot(mx - source.x3, my - source.y3) < double(source.radius);
        return inside == intoend;
    }
    const TPoint from = intoend ? TPoint{source.x1, source.y1} : TPoint{source.x2, source.y2};
    const TPoint to = intoend ? TPoint{source.x2, source.y2} : TPoint{source.x1, source.y1};
    return (double(to.x) - from.x) * (my - from.y) - (double(to.y) - from.y) * (mx - from.x) > 0.0;
}

// The copy of `wall` on the left (`left`) or right of the way entering it by its start
// (`atstart`) or end, as a click beside its middle makes it.
SourceOffset wallCopyBeside(const ObjectRecord& wall, bool atstart, bool left,
                            const OffsetSettings& s) {
    double x = 0.0, y = 0.0;
    if (wall.objtype == ObjCircle) {
        const double a = (double(wall.angle1) + wall.angle2) / 2.0 / 3600.0 * OffsetPi / 180.0;
        const double h = std::min(100.0, wall.radius / 2.0);
        // Left of a way running from the start to the end lies inside.
        const double k = left == atstart ? wall.radius - h : wall.radius + h;
        x = wall.x3 + k * std::cos(a);
        y = wall.y3 + k * std::sin(a);
    } else {
        const TPoint from = atstart ? TPoint{wall.x1, wall.y1} : TPoint{wall.x2, wall.y2};
        const TPoint to = atstart ? TPoint{wall.x2, wall.y2} : TPoint{wall.x1, wall.y1};
        const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
        const double len = std::hypot(dx, dy);
        if (!(len > 0.0)) {
            return SourceOffset{};
        }
        const double k = left ? 100.0 : -100.0;
        x = (double(from.x) + to.x) / 2.0 - k * dy / len;
        y = (double(from.y) + to.y) / 2.0 + k * dx / len;
    }
    return OffsetSource(wall, x, y, s);
}

// A copy of the drawing rewritten in place (`was` as it stood): the chain's records and memories
// that name it by its record name it as it now is.
void rewriteCopy(TForm_Mivelta& f, int32_t i, const ObjectRecord& was, const ObjectRecord& now) {
    ObjectArray[i] = now;
    if (i == f.lastoffsetobj && work(PrevOffsetRec) == was) {
        work(PrevOffsetRec) = now;
    }
    if (i == f.firstoffsetobj && work(FirstOffsetRec) == was) {
        work(FirstOffsetRec) = now;
    }
    for (ChainLink& l : chainLinks) {
        if (l.before == was) {
            l.before = now;
        }
    }
    for (ObjectRecord* r : {&closedRing.firstcopy, &closedRing.lastcopy}) {
        if (*r == was) {
            *r = now;
        }
    }
    refreshLeftBehind(was, now);
}

// Whether no other line or arc of the drawing but object `self` ends at `e`.
bool freeEnd(const TForm_Mivelta& f, TPoint e, int32_t self) {
    for (int32_t j = 0; j < f.objnum; ++j) {
        const ObjectRecord& o = ObjectArray[j];
        if (j != self && (o.objtype == ObjLine || o.objtype == ObjCircle) &&
            ((o.x1 == e.x && o.y1 == e.y) || (o.x2 == e.x && o.y2 == e.y))) {
            return false;
        }
    }
    return true;
}

// The copy `copy` of `source` (object `self`) with each free end cut back from the walls of
// `walls` it comes within the tool radius of, going on from its source's end there (the walls
// meeting the source, the others up to `reach` along the contour): to its crossing with that
// wall's own copy on the copy's side, which keeps the tool out. No join will reach a free end, so
// the joins' allowance for neighbours does not hold there: the tool keeps its whole radius from
// them too. False when a cut does not clear the wall or would move a joined end.
bool cutBackFreeEnds(const TForm_Mivelta& f, int32_t self, const ObjectRecord& source,
                     const std::vector<ObjectRecord>& walls, double reach, ObjectRecord& copy) {
    const OffsetSettings s = OffsetSettingsOf(f);
    const int32_t tolerance = EndTolerance(s);
    const ObjectRecord made = copy;
    for (const bool second : {false, true}) {
        const TPoint e = second ? TPoint{copy.x2, copy.y2} : TPoint{copy.x1, copy.y1};
        if (!freeEnd(f, e, self)) {
            continue;
        }
        const ObjectRecord& q = source;
        const bool atstart = std::hypot(double(e.x) - q.x1, double(e.y) - q.y1) <
                             std::hypot(double(e.x) - q.x2, double(e.y) - q.y2);
        const bool left = leftOfWay(q, made, !atstart);
        const TPoint v = atstart ? TPoint{q.x1, q.y1} : TPoint{q.x2, q.y2};
        for (const WallOnTheWay& w : wallsOnTheWay(q, v, walls, tolerance, reach)) {
            if (KeepsClearOf(copy, w.wall, s)) {
                continue;
            }
            const SourceOffset wallcopy = wallCopyBeside(w.wall, w.atstart, left, s);
            const ObjectRecord cut = wallcopy.outcome == OffsetOutcome::Made
                                         ? PullBackFromWall(copy, w.wall, wallcopy.segment, s)
                                         : copy;
            const bool kept = second ? cut.x1 == copy.x1 && cut.y1 == copy.y1
                                     : cut.x2 == copy.x2 && cut.y2 == copy.y2;
            if (cut == copy || !kept) {
                return false;
            }
            copy = cut;
        }
    }
    return true;
}

// The copy at `i` (`was`) cut back to `now`, or (`now` none) taken out of the drawing, its source
// coming back when its click removed it (`removed`).
void settleCopy(TForm_Mivelta& f, int32_t i, const ObjectRecord& was, const ObjectRecord* now,
                const ObjectRecord& source, bool removed) {
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    DrawGeneratedObject(was);
    if (now != nullptr) {
        rewriteCopy(f, i, was, *now);
        f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
        DrawGeneratedObject(*now);
        return;
    }
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    if (!DeleteDrawingObject(i)) {
        return;
    }
    for (int32_t* x : {&f.firstoffsetobj, &f.lastoffsetobj, &f.offsetnewobj, &f.lastoffsetobjsaved,
                       &f.offsetnewobjsaved, &collapsedCorner.obj, &passedLine.lead.obj,
                       &firstChord.second, &pulledBack.obj}) {
        if (*x > i) {
            --*x;
        }
    }
    if (removed &&
        std::find(ObjectArray, ObjectArray + f.objnum, source) == ObjectArray + f.objnum) {
        pendingSources.push_back(source);
    }
}

// A parabola of the drawing runs through `line` as one of the lines that stand for it.
bool curveStands(const TForm_Mivelta& f, const ObjectRecord& line) {
    for (int32_t j = 0; j < f.objnum; ++j) {
        const ObjectRecord& r = ObjectArray[j];
        if (r.objtype != ObjSpline && r.objtype != ObjRotatedSpline) {
            continue;
        }
        bool toolong = false;
        const std::vector<TPoint> points =
            ParabolaChainPoints(r, f.parabolastep, ObjectCapacity, toolong);
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            if (points[k].x == line.x1 && points[k].y == line.y1 && points[k + 1].x == line.x2 &&
                points[k + 1].y == line.y2) {
                return true;
            }
        }
    }
    return false;
}

// The copies of `held` whose join at a free end will not come: the element there (`given`, whose
// click was refused or whose copy was taken back; none: every element, the command's run ending)
// has no copy joined to theirs. A copy whose free end comes within the tool radius of such an
// element, or, the run ending, of the elements the contour runs on to within a tool diameter, is
// cut back to its crossing with that element's own copy; where no such cut clears it, it is taken
// back (`maydelete`; otherwise left for the run's end). The open chain's own ends are left to its
// clicks until the run ends. Only the copies with an end no other line or arc meets are judged
// (`onlyfree`). How many copies changed.
int32_t settleCopies(TForm_Mivelta& f, std::vector<LeftBehind>& held, const ObjectRecord* given,
                     bool maydelete, bool onlyfree) {
    if (leftBehind.run != chainRun || f.objnum < 0 || f.objnum > ObjectCapacity) {
        return 0;
    }
    const OffsetSettings s = OffsetSettingsOf(f);
    const int32_t tolerance = EndTolerance(s);
    const double reach = given != nullptr ? 0.0 : 2.0 * ToolRadius(s);
    const bool open = f.firstpointplaced && chainIntact(f);
    // The run's copies, which are no walls of their contour.
    std::vector<ObjectRecord> copies;
    for (const std::vector<LeftBehind>* list : {&leftBehind.copies, &leftBehind.made}) {
        for (const LeftBehind& l : *list) {
            copies.push_back(l.copy);
        }
    }
    // The ends of the drawing's lines and arcs, to find the copies with a free end at once.
    std::vector<std::pair<int32_t, int32_t>> ends;
    if (onlyfree) {
        ends.reserve(2 * size_t(f.objnum));
        for (int32_t j = 0; j < f.objnum; ++j) {
            const ObjectRecord& o = ObjectArray[j];
            if (o.objtype == ObjLine || o.objtype == ObjCircle) {
                ends.emplace_back(o.x1, o.y1);
                ends.emplace_back(o.x2, o.y2);
            }
        }
        std::sort(ends.begin(), ends.end());
    }
    auto hasFreeEnd = [&ends](const ObjectRecord& c) {
        for (const std::pair<int32_t, int32_t> e : {std::pair{c.x1, c.y1}, std::pair{c.x2, c.y2}}) {
            const auto met = std::equal_range(ends.begin(), ends.end(), e);
            if (met.second - met.first < 2) {
                return true;
            }
        }
        return false;
    };
    int32_t changed = 0;
    for (size_t k = 0; k < held.size();) {
        const LeftBehind l = held[k];
        if (onlyfree && !hasFreeEnd(l.copy)) {
            ++k;
            continue;
        }
        int32_t i = -1;
        for (int32_t j = 0; j < f.objnum && i < 0; ++j) {
            if (ObjectArray[j] == l.copy) {
                i = j;
            }
        }
        if (i < 0) {
            held.erase(held.begin() + std::ptrdiff_t(k));
            continue;
        }
        if (given != nullptr && ((open && (i == f.firstoffsetobj || i == f.lastoffsetobj)) ||
                                 EndPairings(l.source, *given, tolerance) == 0)) {
            ++k;
            continue;
        }
        std::vector<ObjectRecord> walls;
        if (given != nullptr) {
            walls.push_back(*given);
        } else {
            walls = contourWalls(f, {l.source}, f.objnum, copies, tolerance);
        }
        ObjectRecord copy = l.copy;
        const bool cut = cutBackFreeEnds(f, i, l.source, walls, reach, copy);
        // A parabola's line whose parabola went with its offset would come back with neither:
        // its copy is only cut back.
        if ((cut && copy == l.copy) ||
            (!cut && (!maydelete || (l.ofcurve && !curveStands(f, l.source))))) {
            ++k;
            continue;
        }
        ++changed;
        if (cut) {
            settleCopy(f, i, l.copy, &copy, l.source, l.removed);
            ++k;
        } else {
            held.erase(held.begin() + std::ptrdiff_t(k));
            settleCopy(f, i, l.copy, nullptr, l.source, l.removed);
        }
    }
    return changed;
}

// The copies left behind (settleCopies) whose element `given` will not be joined to them.
int32_t settleLeftBehind(TForm_Mivelta& f, const ObjectRecord* given, bool maydelete) {
    return settleCopies(f, leftBehind.copies, given, maydelete, false);
}

// The command's run ending: the copies left behind, then every other copy the run made that still
// has a free end, are judged so; a copy taken back frees the end of the copy it met, which is
// judged in turn. How many copies changed.
int32_t settleRunCopies(TForm_Mivelta& f) {
    int32_t changed = settleLeftBehind(f, nullptr, true);
    for (size_t pass = 0; leftBehind.run == chainRun && pass <= leftBehind.made.size(); ++pass) {
        const int32_t more = settleCopies(f, leftBehind.made, nullptr, true, true);
        changed += more;
        if (more == 0) {
            break;
        }
    }
    return changed;
}

// The clearance's memory of the chain beside each snapshot of the undo ring.
struct RememberedClearance {
    std::vector<ObjectRecord> sources;
    std::vector<ChainLink> links;
    LeftBehindCopies left;
};
RememberedClearance rememberedClearance[UndoSnapshots];

void RememberContourClearance(int slot) {
    rememberedClearance[slot - 1] = RememberedClearance{chainSources, chainLinks, leftBehind};
}

void RecallContourClearance(int slot) {
    chainSources = rememberedClearance[slot - 1].sources;
    chainLinks = rememberedClearance[slot - 1].links;
    leftBehind = rememberedClearance[slot - 1].left;
}

void CopyRememberedContourClearance(int from, int to) {
    rememberedClearance[to - 1] = rememberedClearance[from - 1];
}

} // namespace

OffsetContourClearance::OffsetContourClearance() {
    ++contourClearance;
}

OffsetContourClearance::~OffsetContourClearance() {
    --contourClearance;
}

OffsetPointRounding::OffsetPointRounding(std::function<bool(const ObjectRecord&)> clear)
    : clear_(std::move(clear)), outer_(roundingClear) {
    roundingClear = &clear_;
}

OffsetPointRounding::~OffsetPointRounding() {
    roundingClear = outer_;
}

bool OffsetCallTookSource() {
    return lastCallTook;
}

OffsetLinePassed OffsetCallPassedLine() {
    return lastPassed;
}

int32_t OffsetCallWithdrawnCopies() {
    return lastWithdrawn;
}

int32_t OffsetCallCopy() {
    return lastCopy;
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
    lastWithdrawn = 0;
    lastCopy = -1;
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
    // The chain as the contour's clearance finds it: open or not, and the copy a collapsed
    // corner's withdrawal may rejoin.
    const bool chainopen = f.firstpointplaced;
    const int32_t cornerobj = collapsedCorner.obj;
    const ObjectRecord cornerwas = live(f, cornerobj) ? ObjectArray[cornerobj] : EmptyObjectRecord;
    const ObjectRecord cornersource = collapsedCorner.prevsource;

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
                      &f.offsetnewobjsaved, &collapsedCorner.obj, &passedLine.lead.obj,
                      &firstChord.second}) {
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
    // The arcs put round the corners this copy's joins could not meet at (-1: none).
    int32_t joinarc = -1, closearc = -1;
    // The copy meets the chain's last copy by the arc round their corner, not at the crossing of
    // the two lengthened: a point of the part whose crossing would run into another wall.
    bool rounding = false;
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
        joinarc = closearc = -1;
        ObjectArray[at] = off.segment;
        JoinVerdict joined;
        if (f.firstpointplaced) {
            if (!rounding) {
                joined = joinSegment(f, index, off.radius);
            }
            ObjectRecord arc = EmptyObjectRecord;
            if (ObjectArray[at] == off.segment && work(PrevOffsetRec) == before.prev &&
                f.objnum <= ObjectCapacity - 3 &&
                CornerGapArc(source, work(PrevSourceRec), off.segment, before.prev, before.tieflip,
                             OffsetSettingsOf(f), arc)) {
                // The copies stop short round their corner: the arc about it joins them, cut
                // between the previous copy and this one.
                joinarc = at;
                AppendDrawingObject(arc);
                at = f.objnum;
                ObjectArray[at] = off.segment;
            }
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
            const unsigned allowed = f.offsetchaincount >= 2 ? firstFreeEnds : AllPairings;
            const int32_t tolerance = EndTolerance(OffsetSettingsOf(f));
            unsigned pairs = EndPairings(work(FirstSourceRec), source, tolerance, allowed);
            if (pairs != 0 && f.offsetchaincount >= 2 &&
                EndPairings(work(FirstSourceRec), source, 1, allowed) == 0 &&
                pathGoesOn(f, index, source, before.prevsource, work(FirstSourceRec), tolerance)) {
                pairs = 0;
            }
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
                const ObjectRecord firstwas = work(FirstOffsetRec), lastwas = work(PrevOffsetRec);
                const bool tieflip = f.offsettieflip;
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
                ObjectRecord arc = EmptyObjectRecord;
                if (!onarc && firstwas == work(FirstOffsetRec) && lastwas == work(PrevOffsetRec) &&
                    f.objnum <= ObjectCapacity - 2 &&
                    CornerGapArc(work(FirstSourceRec), source, firstwas, lastwas, tieflip,
                                 OffsetSettingsOf(f), arc)) {
                    // Closed round the corner by its arc, cut after the last copy.
                    closearc = f.objnum;
                    AppendDrawingObject(arc);
                }
            } else if (((pairs & PairB) && (pairs & PairC)) ||
                       ((pairs & PairA) && (pairs & PairD))) {
                ObjectArray[scratch] = ObjectArray[scratch - 1];
                work(PrevSourceRec) = work(FirstSourceRec);
                work(PrevOffsetRec) = work(FirstOffsetRec);
                f.lastoffsetobj = f.firstoffsetobj;
                const ObjectRecord newwas = ObjectArray[scratch], firstwas = work(FirstOffsetRec);
                const bool tieflip = f.offsettieflip;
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
                ObjectRecord arc = EmptyObjectRecord;
                if (newwas == ObjectArray[scratch] && firstwas == work(FirstOffsetRec) &&
                    f.objnum <= ObjectCapacity - 2 &&
                    CornerGapArc(source, work(FirstSourceRec), newwas, firstwas, tieflip,
                                 OffsetSettingsOf(f), arc)) {
                    closearc = f.objnum;
                    AppendDrawingObject(arc);
                }
            }
            if (closed) {
                ObjectArray[f.objnum] = EmptyObjectRecord;
                f.firstpointplaced = false;
            }
        }
        return !joined.consumed && !joined.against && (!rounding || joinarc >= 0);
    };

    // The chain as the call found it: a line passed by the call before, whose wall the joined
    // copies keep clear of.
    const PassedLine passed = passedLine;
    bool accepted = attempt();
    const JoinVerdict firstjoin = ownjoin;
    // This source, a line, whose copy the join before or the closing join consumed.
    const bool lineused = source.objtype == ObjLine && !off.collapsed && before.held &&
                          (ownjoin.newused || closeused);
    // A corner arc smaller than the tool radius whose chord the copy before consumed.
    const bool chordused = off.collapsed && before.held && ownjoin.newused;
    const bool closing = closed;
    // Withdrawn: a collapsed corner's chord (or a line's copy) whose place this copy took.
    bool pastcorner = false, skipped = false, withdrew = false, withdrewline = false;
    // The copy the last one withdrawn had joined, as that join left it.
    ObjectRecord rejoinedwas = EmptyObjectRecord;
    // Withdrawn across elements passed: those elements with the line withdrawn.
    PassedLine acrossrun;
    // The line copies so withdrawn, the chain's last first.
    size_t acrossrunwithdrawn = 0;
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
            rejoinedwas = c.joined;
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
            (!passed.held || passesNext(passed, source, EndTolerance(settings)))) {
            // The copy before consumed this line's copy (or corner's chord): none is made; the
            // element stays the previous source, so that the next copy meets the one before at
            // their crossing, clear of the walls of every element so passed in a row.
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
    if (!accepted && source.objtype == ObjLine && !off.collapsed && firstjoin.prevused) {
        // The copy consumed the chain's last copy, a line's copy that gives way as well (and,
        // consumed in turn, the line copies before it): this copy joins the one before them all,
        // both clear of every wall passed, or, consumed by it too, is passed with them.
        keepSecond();
        saved.restore(f);
        begin();
        CollapsedCorner c = passed.held ? passed.lead : collapsedCorner;
        PassedLine after = passed;
        // The copies withdrawn so far, to be put back when none of this holds.
        std::vector<CollapsedCorner> taken;
        while (!accepted && taken.size() <= MaxLinesGivingWay &&
               withdrawLineAcrossRun(f, index, c, after, acrossrun)) {
            taken.push_back(c);
            const ChainState withdrawn(f);
            accepted = attempt();
            const ObjectRecord& prev = ObjectArray[c.obj];
            const bool joinedprev = before.obj == c.obj;
            accepted = accepted && joinedprev && clearOfPassed(acrossrun, prev, settings) &&
                       clearOfPassed(acrossrun, ObjectArray[at], settings) &&
                       KeepsClearOf(ObjectArray[at], acrossrun.prevsource, settings) &&
                       KeepsClearOf(prev, source, settings);
            if (!accepted && ownjoin.newused && !closed && joinedprev) {
                // The copy before them all consumed this copy too: this line is passed with
                // them, and the next copy joins that one.
                withdrawn.restore(f);
                pullBackFromRefused(f, source, off.segment);
                work(PrevSourceRec) =
                    passedStandIn(work(PrevSourceRec), source, EndTolerance(settings));
                if (++f.offsetchaincount == 1) {
                    firstFreeEnds =
                        freeEndsAfterSecond(work(FirstSourceRec), source, EndTolerance(settings));
                }
                acrossrun.more.push_back(source);
                skipped = accepted = true;
            }
            if (accepted || !ownjoin.prevused || !joinedprev || c.under.empty()) {
                break;
            }
            // The copy before them consumed in turn: it gives way too, when it may.
            withdrawn.restore(f);
            after = acrossrun;
            CollapsedCorner next = c.under.front();
            next.under.assign(c.under.begin() + 1, c.under.end());
            c = next;
        }
        if (accepted) {
            withdrew = withdrewline = true;
            acrossrunwithdrawn = taken.size();
            rejoinedwas = taken.back().joined;
            f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
            for (const CollapsedCorner& t : taken) {
                DrawGeneratedObject(t.chord);
            }
        } else {
            keepSecond();
            for (const CollapsedCorner& t : taken) {
                ObjectArray[t.obj] = t.joined;
            }
            saved.restore(f);
            begin();
            acrossrun = PassedLine{};
        }
    }
    // A copy of the chain's own copy is judged by its joins alone, and so are the clicks of a
    // corner rounded by less than the tool radius and the closings past one: their chords stand in
    // the corner's walls until such a closing cuts them back.
    bool cutting = false;
    // The source of the copy before: across a line passed or withdrawn, the previous source is
    // that line.
    const ObjectRecord beforesource = acrossrun.held ? acrossrun.prevsource
                                      : withdrewline ? cornersource
                                      : passed.held && before.prevsource == passed.wall
                                          ? passed.prevsource
                                          : before.prevsource;
    const bool ofcopy =
        chainopen && (index == saved.firstoffsetobj || index == saved.lastoffsetobj);
    const bool corner = off.collapsed || pastcorner || chorddropped || atsecond ||
                        (withdrew && !withdrewline) || firstChord.held || chordused ||
                        passedArc(passed) || passedArc(acrossrun);
    // The copies this click places or joins anew, against every wall of their contour.
    auto contourClear = [&]() {
        std::vector<JudgedCopy> placed;
        if (!pastcorner && !skipped) {
            placed.push_back({at, ObjectArray[at], source});
            if (before.held && live(f, before.obj) && before.obj != at && !closed &&
                ObjectArray[before.obj] == before.prev && !(ObjectArray[at] == before.prev)) {
                // Not joined to the chain's last copy: the end toward it stays as it is, since
                // the chain goes on from the other.
                const ObjectRecord& c = ObjectArray[at];
                const ObjectRecord& b = before.prev;
                auto apart = [&b](int32_t x, int32_t y) {
                    return std::min(std::hypot(double(x) - b.x1, double(y) - b.y1),
                                    std::hypot(double(x) - b.x2, double(y) - b.y2));
                };
                placed.back().settled = true;
                placed.back().settledend = apart(c.x1, c.y1) <= apart(c.x2, c.y2)
                                               ? TPoint{c.x1, c.y1}
                                               : TPoint{c.x2, c.y2};
            }
        }
        if (before.held && live(f, before.obj) && before.obj != at &&
            !(ObjectArray[before.obj] == before.prev)) {
            placed.push_back({before.obj, ObjectArray[before.obj], beforesource});
            if (!pastcorner && !skipped && !closed) {
                // Until the next click, which may withdraw this copy and join that one anew.
                placed.back().loose = true;
                const ObjectRecord& c = ObjectArray[at];
                const ObjectRecord& b = ObjectArray[before.obj];
                placed.back().looseend =
                    (b.x1 == c.x1 && b.y1 == c.y1) || (b.x1 == c.x2 && b.y1 == c.y2)
                        ? TPoint{b.x1, b.y1}
                        : TPoint{b.x2, b.y2};
            }
        }
        if (pastcorner) {
            placed.push_back({f.lastoffsetobj, work(PrevOffsetRec), work(PrevSourceRec)});
        }
        if (closed || pastcorner) {
            placed.push_back({f.firstoffsetobj, work(FirstOffsetRec), work(FirstSourceRec)});
        }
        if (chorddropped && live(f, firstChord.second)) {
            placed.push_back(
                {firstChord.second, ObjectArray[firstChord.second], firstChord.secondsource});
        }
        if (live(f, joinarc)) {
            placed.push_back({joinarc, ObjectArray[joinarc], source});
        }
        std::vector<ObjectRecord> from = chainopen ? chainSources : std::vector<ObjectRecord>{};
        from.push_back(source);
        std::vector<ObjectRecord> copies{work(FirstOffsetRec), work(PrevOffsetRec)};
        int32_t chainfrom = saved.objnum;
        for (const JudgedCopy& p : placed) {
            copies.push_back(p.copy);
            chainfrom = std::min(chainfrom, p.at);
        }
        if (chainopen && live(f, saved.firstoffsetobj)) {
            chainfrom = std::min(chainfrom, saved.firstoffsetobj);
        }
        const std::vector<ObjectRecord> walls =
            contourWalls(f, from, saved.objnum, copies, EndTolerance(settings));
        return clearOfContour(f, placed, walls, chainfrom, 2.0 * ToolRadius(settings), settings);
    };
    if (accepted && contourClearance > 0 && !ofcopy && !corner && !contourClear()) {
        keepSecond();
        if (live(f, cornerobj)) {
            ObjectArray[cornerobj] = cornerwas;
        }
        accepted = false;
        if (before.held && !closed && joinarc < 0 && !pastcorner && !skipped && !withdrew) {
            // Met at the crossing of the two lengthened, the copies run on past the point of the
            // part into another wall: round the point instead, when that keeps clear.
            saved.restore(f);
            begin();
            rounding = true;
            accepted = attempt() && contourClear();
        }
        cutting = !accepted;
    }
    if (accepted && contourClearance == 0 && roundingClear != nullptr && !ofcopy && !corner &&
        before.held && !closed && joinarc < 0 && !pastcorner && !skipped && !withdrew &&
        live(f, before.obj) && !(*roundingClear)(ObjectArray[before.obj])) {
        // The same for a walk that judges its copies after it: the chain's last copy, its ends
        // now settled, runs into a wall only once lengthened to the crossing. Otherwise the
        // copies stay as first joined.
        saved.restore(f);
        begin();
        rounding = true;
        accepted = attempt() && live(f, before.obj) && live(f, joinarc) &&
                   (*roundingClear)(ObjectArray[before.obj]) &&
                   (*roundingClear)(ObjectArray[joinarc]);
        if (!accepted) {
            saved.restore(f);
            begin();
            rounding = false;
            accepted = attempt();
        }
    }
    if (!accepted) {
        // The copy would cut into the wall its joins run against, or into another wall of its
        // contour.
        saved.restore(f);
        RoutedFlagArray[f.objnum] = false;
        RoutIndexArray[f.objnum] = -1;
        pullBackFromRefused(f, source, off.segment);
        // The copies left behind that waited for this element's copy, or for those taken back.
        std::vector<ObjectRecord> givenup{source};
        if (cutting) {
            finishLastCopies(f, &givenup);
        }
        if (contourClearance > 0) {
            for (const ObjectRecord& w : givenup) {
                settleLeftBehind(f, &w, !keep);
            }
        }
        if (!keep) {
            restorePendingSources(f);
        }
        threeBeeps();
        return;
    }
    lastCallTook = true;
    // The copies this click's joins rewrote, as a copy left behind.
    if (before.held && live(f, before.obj)) {
        refreshLeftBehind(before.prev, ObjectArray[before.obj]);
    }
    if (closed || pastcorner) {
        refreshLeftBehind(saved.first, work(FirstOffsetRec));
    }
    if (withdrew && live(f, before.obj)) {
        // The copy the withdrawn ones had joined, joined anew.
        refreshLeftBehind(rejoinedwas, ObjectArray[before.obj]);
    }
    // The sources of the copies this click takes back.
    std::vector<ObjectRecord> givenup;
    if (contourClearance > 0 && !corner && chainopen && before.held && !pastcorner && !skipped &&
        !withdrew && !closed && live(f, before.obj) && before.obj != at &&
        ObjectArray[before.obj] == before.prev && cutsWhenDone(f, before.obj, beforesource)) {
        // The copy before, which this one did not join, stays as it was: it is taken back, and
        // the chain starts on this copy when that was its first. The copy it had joined, its end
        // there free again, is judged so in turn, and so on back along the chain.
        int32_t done = before.obj;
        size_t link = chainLinks.size(); // chainLinks[link - 1] is `done`'s
        givenup.push_back(beforesource);
        while (true) {
            f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
            DrawGeneratedObject(ObjectArray[done]);
            const bool wasfirst = done == f.firstoffsetobj;
            if (!DeleteDrawingObject(done)) {
                break;
            }
            for (int32_t* i : {&at, &index, &f.lastoffsetobj, &f.firstoffsetobj, &f.offsetnewobj,
                               &f.lastoffsetobjsaved, &f.offsetnewobjsaved, &firstChord.second,
                               &collapsedCorner.obj, &passedLine.lead.obj}) {
                if (*i > done) {
                    --*i;
                }
            }
            if (wasfirst) {
                f.firstoffsetobj = at;
                f.firstoffsetsource = index;
                work(FirstOffsetRec) = ObjectArray[at];
                work(FirstSourceRec) = source;
                f.offsetchaincount = 0;
                firstFreeEnds = AllPairings;
                firstChord = FirstChord{};
                if (source.objtype == ObjCircle) {
                    f.firstoffsetradius = off.radius;
                }
            }
            collapsedCorner = CollapsedCorner{};
            before.held = false;
            if (link == 0) {
                break;
            }
            const ChainLink taken = chainLinks[--link];
            if (taken.removed) {
                pendingSources.push_back(taken.source);
            }
            if (wasfirst || !taken.joined || link == 0) {
                break;
            }
            int32_t prev = -1;
            for (int32_t i = std::min(done, f.objnum) - 1; i >= 0 && prev < 0; --i) {
                if (ObjectArray[i] == taken.before) {
                    prev = i;
                }
            }
            if (prev < 0 || !cutsWhenDone(f, prev, chainLinks[link - 1].source)) {
                break;
            }
            done = prev;
            givenup.push_back(chainLinks[link - 1].source);
        }
    }
    if (leftBehind.run != chainRun) {
        leftBehind = LeftBehindCopies{chainRun, {}, {}, {}, 0};
    }
    const bool leftfree = contourClearance > 0 && !corner && !pastcorner && !skipped && !withdrew;
    if (leftfree && live(f, at)) {
        std::vector<LeftBehind>& held = leftBehind.copies;
        for (size_t k = 0; k < held.size();) {
            if (EndPairings(held[k].source, source, EndTolerance(settings)) != 0 &&
                !joinLeftBehind(f, index, at, source, off.radius, held[k])) {
                held.erase(held.begin() + std::ptrdiff_t(k));
            } else {
                ++k;
            }
        }
    }
    // The copy before and this one, which did not join it: each keeps an end free.
    const bool beforefree = before.held && live(f, before.obj) && before.obj != at &&
                            ObjectArray[before.obj] == before.prev;
    if (leftfree && chainopen && beforefree &&
        EndPairings(before.prevsource, source, EndTolerance(settings)) == 0) {
        const bool beforeremoved = !chainLinks.empty() &&
                                   chainLinks.back().source == beforesource &&
                                   chainLinks.back().removed;
        rememberLeftBehind(ObjectArray[before.obj], beforesource, beforeremoved);
        if (live(f, at)) {
            rememberLeftBehind(ObjectArray[at], source, !f.duplicate && !keep);
        }
    }
    if (!chainopen) {
        chainSources.clear();
    }
    chainSources.push_back(source);
    if (contourClearance > 0 && !f.duplicate &&
        leftBehind.removed.size() < size_t(ObjectCapacity)) {
        leftBehind.removed.push_back(source);
    }
    lastWithdrawn = !withdrew ? 0 : acrossrun.held ? int32_t(acrossrunwithdrawn) : 1;
    // The withdrawn copies' links go with them. The line of a copy withdrawn is passed, as one
    // whose copy was consumed at its own click, and comes back when its click removed it.
    for (int32_t k = 0; k < lastWithdrawn && !chainLinks.empty(); ++k) {
        if (withdrewline && chainLinks.back().removed) {
            pendingSources.push_back(chainLinks.back().source);
        }
        chainLinks.pop_back();
    }
    bool pushedlink = false;
    if (closed || pastcorner || chorddropped) {
        chainLinks.clear();
    } else if (!skipped) {
        if (!before.held || !chainopen) {
            chainLinks.clear();
        }
        ChainLink link;
        link.joined = before.held && live(f, before.obj) && before.obj != at;
        link.source = source;
        link.before = link.joined ? ObjectArray[before.obj] : EmptyObjectRecord;
        link.beforesource = beforesource;
        link.chaincount = before.chaincount;
        link.tieflip = before.tieflip;
        link.arc = joinarc >= 0;
        chainLinks.push_back(link);
        pushedlink = true;
    }
    if (skipped) {
        // No copy for the element clicked, as when refused; the next copy closes the corner.
        threeBeeps();
    }
    lastPassed = skipped || pastcorner ? OffsetLinePassed::Skipped
                 : withdrew            ? OffsetLinePassed::Withdrawn
                                       : OffsetLinePassed::None;

    if (chorddropped) {
        // The chain's first copy, the chord, gives way to its second.
        refreshLeftBehind(secondBefore, ObjectArray[firstChord.second]);
        const int32_t chord = f.firstoffsetobj;
        f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
        DrawGeneratedObject(ObjectArray[chord]);
        if (DeleteDrawingObject(chord)) {
            for (int32_t* i : {&at, &index, &f.lastoffsetobj, &f.offsetnewobj,
                               &f.lastoffsetobjsaved, &f.offsetnewobjsaved, &firstChord.second,
                               &collapsedCorner.obj, &passedLine.lead.obj, &joinarc, &closearc}) {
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
    for (const int32_t arc : {joinarc, closearc}) {
        if (live(f, arc) && !pastcorner && !skipped) {
            DrawGeneratedObject(ObjectArray[arc]);
        }
    }
    // A corner's chord (or a line's copy) joined to the copy before it, which a next copy may
    // withdraw.
    collapsedCorner = CollapsedCorner{};
    // Not a copy joined across a line passed: the walls of the lines passed before are not kept.
    // Nor one joined round its corner by an arc, which a withdrawal would leave behind.
    if ((off.collapsed || (source.objtype == ObjLine && !withdrewline && !passed.held)) &&
        before.held && !closed && !pastcorner && !skipped && joinarc < 0) {
        collapsedCorner = before;
        collapsedCorner.line = !off.collapsed;
        collapsedCorner.joined = ObjectArray[before.obj];
        collapsedCorner.freeends = firstFreeEnds;
        collapsedCorner.arc = source;
        collapsedCorner.chord = ObjectArray[at];
        if (!off.collapsed) {
            collapsedCorner.under = linesUnder(saved, before);
        }
    } else if (source.objtype == ObjLine && !off.collapsed && before.held && !closed &&
               !pastcorner && !skipped && live(f, before.obj) && joinarc < 0) {
        // A line's copy joined across elements passed (withdrawn with a line, or passed before):
        // it gives way only where a later join would otherwise be refused.
        const CollapsedCorner& was = saved.collapsed;
        std::vector<ObjectRecord> run;
        ObjectRecord runsource = EmptyObjectRecord;
        if (acrossrun.held) {
            run = passedWalls(acrossrun);
            runsource = acrossrun.prevsource;
        } else if (withdrewline) {
            run = was.run;
            run.push_back(was.arc);
            runsource = was.run.empty() ? was.prevsource : was.runsource;
        } else if (passed.held &&
                   EndPairings(lastPassedWall(passed), source, EndTolerance(settings)) != 0) {
            run = passedWalls(passed);
            runsource = passed.prevsource;
        }
        if (!run.empty()) {
            collapsedCorner = before;
            collapsedCorner.line = true;
            collapsedCorner.joined = ObjectArray[before.obj];
            collapsedCorner.freeends = firstFreeEnds;
            collapsedCorner.arc = source;
            collapsedCorner.chord = ObjectArray[at];
            collapsedCorner.run = run;
            collapsedCorner.runsource = runsource;
            collapsedCorner.under = linesUnder(saved, before);
        }
    }

    passedLine = PassedLine{};
    if (skipped && acrossrun.held) {
        passedLine = acrossrun;
    } else if (skipped && passed.held) {
        passedLine = passed;
        passedLine.more.push_back(source);
    } else if (skipped) {
        passedLine.held = true;
        passedLine.wall = source;
        passedLine.prevsource = before.prevsource;
        // The chain's last copy before this element, a line's copy that may still give way.
        const CollapsedCorner& was = saved.collapsed;
        if (was.held && was.line && saved.lastoffsetobj == saved.objnum - 1 &&
            saved.records[PrevOffsetRec] == was.chord) {
            passedLine.lead = was;
        }
    }
    if (skipped && passedLine.lead.held) {
        // As the pull-back from this element's wall left it.
        passedLine.lead.chord = work(PrevOffsetRec);
    }

    closedRing = ClosedRing{};
    if (closed) {
        closedRing.run = chainRun;
        closedRing.firstsource = work(FirstSourceRec);
        closedRing.lastsource = source;
    }

    if (contourClearance > 0 && !pastcorner && !skipped && live(f, at)) {
        rememberMade(f, ObjectArray[at], source, !f.duplicate && !keep, !f.duplicate && keep);
    }

    lastCopy = pastcorner || skipped ? -1 : at;
    // ---- the source goes, unless kept
    if (!f.duplicate && !keep && skipped) {
        // A line passed has no copy of its own, and the copy meant to meet across it may never
        // come (the chain ends, or that copy is taken back): it stays, out of the rout sequence.
        UnroutDrawingObject(index);
    } else if (!f.duplicate && !keep) {
        f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
        DrawGeneratedObject(source);
        const bool wasfirst = index == f.firstoffsetobj;
        if (DeleteDrawingObject(index)) {
            if (pushedlink) {
                chainLinks.back().removed = true;
            }
            if (!pastcorner && !skipped) {
                f.lastoffsetobj = f.objnum - 1;
                f.offsetnewobj = f.objnum - 1;
            }
            for (int32_t* i :
                 {&f.firstoffsetobj, &f.lastoffsetobjsaved, &f.offsetnewobjsaved,
                  &collapsedCorner.obj, &passedLine.lead.obj, &firstChord.second, &lastCopy}) {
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
    // The copies left behind that waited for the copies taken back.
    for (const ObjectRecord& w : givenup) {
        settleLeftBehind(f, &w, !keep);
    }
    if (!keep) {
        restorePendingSources(f);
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
    RememberContourClearance(slot);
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
    RecallContourClearance(slot);
}

void CopyRememberedOffsetChain(int from, int to) {
    if (ringSlot(from) && ringSlot(to)) {
        rememberedChains[to - 1] = rememberedChains[from - 1];
        CopyRememberedContourClearance(from, to);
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

bool FinishOffsetChain(TForm_Mivelta& f) {
    const bool contouroffset =
        f.offsetauto && !f.winchk && (Form_Pocket == nullptr || Form_Pocket->offsetautomode < 0);
    if (!contouroffset) {
        return false;
    }
    const int32_t taken = f.firstpointplaced && !chainLinks.empty() ? finishLastCopies(f) : 0;
    // No copy of the run will be joined now.
    const int32_t settled = settleRunCopies(f);
    restorePendingSources(f);
    if (taken == 0 && settled == 0) {
        return false;
    }
    threeBeeps();
    return true;
}

void RestoreTakenBackOffsetSources(TForm_Mivelta& f) {
    restorePendingSources(f);
}
