// Step 62 of the automatic-offset family: the second corner of the offset window. Every line and
// arc in the window (a parabola through its chain of short lines) is offset by the tool radius,
// chain by chain from the focus object on the side of the focus click; the chain lines then go,
// and so do the sources that were offset unless DUPLICATE is on. The walk itself is
// cam/windowoffset.cpp; this is the main window's side of it.
#include "interaction/autooffset.h"

#include "cam/autooffset.h"
#include "cam/contourpocket.h"
#include "cam/windowoffset.h"
#include "dialogs/Pocket.h"
#include "interaction/clicksteps.h"
#include "interaction/pockets.h"
#include "interaction/placement.h"
#include "interaction/selectionwindow.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int FirstObjectTip = 508;

// A parabola of the window and the points of the lines that stand for it.
struct ParabolaChain {
    int32_t parabola = -1;
    std::vector<TPoint> points;
    int32_t firstline = 0; // set once the lines exist
    int32_t lines() const { return points.empty() ? 0 : int32_t(points.size()) - 1; }
};

// The command waits for a new focus click, then a new window.
void rearmFocusStage(TForm_Mivelta& f) {
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    f.firstpointplaced = false;
    std::fill(std::begin(f.offsetrefusedshown), std::end(f.offsetrefusedshown), false);
    f.copyseg = true;
    f.drawline = true;
    f.oriset = true;
    f.copyobj = -1;
    f.copysegsel = false;
    f.winoriset = false;
    OffsetWorkRecords[PrevSourceRec] = EmptyObjectRecord;
    OffsetWorkRecords[PrevOffsetRec] = EmptyObjectRecord;
    ClearSlots(WindowSelectionArray);
    ClearSlots(ChainVisitedArray);
    SetTip(f, FirstObjectTip);
}

// The focus object, when the click stood beside it as it still is.
int32_t focusObject(const TForm_Mivelta& f) {
    return LiveObject(f, f.focusobj) && ObjectArray[f.focusobj] == f.focusrecord ? f.focusobj : -1;
}

bool isParabola(const ObjectRecord& r) {
    return r.objtype == ObjSpline || r.objtype == ObjRotatedSpline;
}

// A parabola focus object hands the start over to its chain: the side is the one the focus click
// lies on beside the chain line nearest to it, and the walk starts at the first chain line, so
// that it runs along the whole chain in one direction. False when the parabola made no chain line
// or another object lies nearer to the click.
bool startOnChainLine(TForm_Mivelta& f, const ParabolaChain& chain, TPoint click, int32_t& start) {
    if (chain.lines() == 0) {
        return false;
    }
    WindowSelectionArray[chain.parabola] = false;
    compute.MinimumDistanceConsideringAllObjectsInWindow(click.x, click.y, true);
    WindowSelectionArray[chain.parabola] = true;
    const int32_t near = f.nearestobj;
    if (near < chain.firstline || near >= chain.firstline + chain.lines()) {
        return false;
    }
    const double r = ToolRadius(OffsetSettingsOf(f));
    const ObjectRecord& nearline = ObjectArray[near];
    const TDoublePoint o = LineSideVector(nearline, r);
    const TDoublePoint p = f.offsetsidepoint;
    const double dplus = std::hypot(nearline.x1 + o.x - p.x, nearline.y1 + o.y - p.y);
    const double dminus = std::hypot(nearline.x1 - o.x - p.x, nearline.y1 - o.y - p.y);
    // Every chain line runs the parabola's way, so the side carries over to the first one.
    f.offsetside = !(dplus > dminus);
    const ObjectRecord& first = ObjectArray[chain.firstline];
    const TDoublePoint fo = LineSideVector(first, r);
    const double sign = f.offsetside ? 1.0 : -1.0;
    f.offsetsidepoint = TDoublePoint{first.x2 + sign * fo.x, first.y2 + sign * fo.y};
    f.focusobj = chain.firstline;
    start = chain.firstline;
    return true;
}

// The marks of what goes, in WindowSelectionArray: every chain line, and with DUPLICATE off every
// source that was offset (a parabola when one of its lines was). During the walk an object's
// mark turned into whether its offset was made.
void markRemovals(const TForm_Mivelta& f, int32_t n0, int32_t n,
                  const std::vector<ParabolaChain>& chains) {
    std::vector<bool> parabolaoffset(size_t(n0), false);
    for (const ParabolaChain& c : chains) {
        for (int32_t k = c.firstline; k < c.firstline + c.lines(); ++k) {
            if (ChainVisitedArray[k] && WindowSelectionArray[k]) {
                parabolaoffset[size_t(c.parabola)] = true;
            }
        }
    }
    for (int32_t i = 0; i < n0; ++i) {
        const bool offset =
            (ChainVisitedArray[i] && WindowSelectionArray[i] && !isParabola(ObjectArray[i])) ||
            parabolaoffset[size_t(i)];
        WindowSelectionArray[i] = !f.duplicate && offset;
    }
    std::fill(WindowSelectionArray + n0, WindowSelectionArray + n, true);
}

// Marks the copies (from `n` on) that come nearer than the tool radius to a wall: each offset
// joins only the copy before it, so where two walls stand closer than the tool's width (the cup
// of a sharp parabola, a neck) the copies of one wall run on across the other and the tool would
// cut into it. Those copies go; the chain keeps a gap there.
bool markCopiesCuttingWalls(const TForm_Mivelta& f, int32_t n, const PocketWalls& walls,
                            const OffsetSettings& s) {
    bool any = false;
    for (int32_t i = n; i < f.objnum; ++i) {
        WindowSelectionArray[i] = !walls.ClearOf(ObjectArray[i], s);
        any = any || WindowSelectionArray[i];
    }
    return any;
}

// With DUPLICATE off, a source whose copy was not kept (it passed without one, or its copy goes
// for cutting into a wall) stays, as one whose copy was refused does; a parabola stays unless
// every line of its chain has its copy kept.
void keepSourcesWithoutCopies(int32_t n0, const std::vector<ParabolaChain>& chains,
                              const std::vector<int32_t>& copyOf) {
    auto kept = [&copyOf](int32_t k) {
        const int32_t c = copyOf[size_t(k)];
        return c >= 0 && !WindowSelectionArray[c];
    };
    for (int32_t i = 0; i < n0; ++i) {
        if (WindowSelectionArray[i] && !isParabola(ObjectArray[i]) && !kept(i)) {
            WindowSelectionArray[i] = false;
        }
    }
    for (const ParabolaChain& c : chains) {
        for (int32_t k = c.firstline; k < c.firstline + c.lines(); ++k) {
            if (!kept(k)) {
                WindowSelectionArray[c.parabola] = false;
            }
        }
    }
}

// Removes the marked objects in one pass, the sources' lines and arcs and the copies first drawn
// off the screen; the chain indices keep naming their objects.
void removeMarked(TForm_Mivelta& f, int32_t n0, int32_t n) {
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
    for (int32_t i = 0; i < f.objnum; ++i) {
        const int32_t type = ObjectArray[i].objtype;
        if (WindowSelectionArray[i] && (i < n0 || i >= n) &&
            (type == ObjLine || type == ObjCircle)) {
            DrawRecordByKind(ObjectArray[i]);
        }
    }
    for (int32_t* index : OffsetChainIndices(f)) {
        const int32_t below = std::clamp(*index, 0, f.objnum);
        *index -= int32_t(std::count(WindowSelectionArray, WindowSelectionArray + below, true));
    }
    DeleteMarkedDrawingObjects(WindowSelectionArray);
}

void offsetByWindow(TForm_Mivelta& f) {
    TraceScope trace("offsetByWindow");
    f.tipbeforewait = f.StaticText4->Caption();
    f.StaticText4->Caption = WaitTip();
    ClearSlots(WindowSelectionArray);
    ClearSlots(ChainVisitedArray);
    const int32_t n0 = std::clamp(f.objnum, 0, ObjectCapacity);
    const SelectionWindow window = TakeSelectionWindow(f);
    const OffsetSettings settings = OffsetSettingsOf(f);

    // ---- the window's objects, the focus object and the parabolas' chains, before any change
    int32_t offsets = 0;
    for (int32_t i = 0; i < n0; ++i) {
        const ObjectRecord& r = ObjectArray[i];
        WindowSelectionArray[i] = InSelectionWindow(r, window) && WindowOffsetEligible(r, settings);
        offsets += WindowSelectionArray[i] && !isParabola(r) ? 1 : 0;
    }
    const int32_t focus = focusObject(f);
    if (focus >= 0 && !WindowSelectionArray[focus]) {
        ++offsets;
    }
    std::vector<ParabolaChain> chains;
    auto chainOf = [&](int32_t i) {
        ParabolaChain c;
        c.parabola = i;
        bool toolong = false;
        c.points = ParabolaChainPoints(ObjectArray[i], f.parabolastep, ObjectCapacity, toolong);
        chains.push_back(std::move(c));
        return !toolong;
    };
    bool fits = true;
    const bool focusparabola =
        focus >= 0 && WindowSelectionArray[focus] && isParabola(ObjectArray[focus]);
    if (focusparabola) {
        fits = chainOf(focus);
    }
    for (int32_t i = 0; i < n0 && fits; ++i) {
        if (WindowSelectionArray[i] && isParabola(ObjectArray[i]) && i != focus) {
            fits = chainOf(i);
        }
    }
    int64_t lines = 0;
    for (const ParabolaChain& c : chains) {
        lines += c.lines();
    }
    // The chain lines, an offset for each object and chain line, and the offset's two slots.
    const int64_t needed = 2 * lines + offsets + 2;
    if (!fits || needed > ObjectCapacity) {
        CapacityGuard(f.objnum, ObjectCapacity + 1);
        rearmFocusStage(f);
        return;
    }
    if (!CapacityGuard(f.objnum, int32_t(needed))) {
        rearmFocusStage(f);
        return;
    }

    // ---- the side point of the focus click in the view of now
    TPoint click{};
    if (ViewToMachine(ClickViewPoint(f, f.focuspixel.x, f.focuspixel.y, false), ObjPoint, click)) {
        f.offsetsidepoint = TDoublePoint{double(click.x), double(click.y)};
    }

    // ---- the chain lines: the focus parabola's first, the start moved onto one of them
    int32_t start = focus;
    size_t next = 0;
    if (focusparabola) {
        chains[0].firstline = f.objnum;
        AppendParabolaChainLines(f, ObjectArray[focus], chains[0].points);
        startOnChainLine(f, chains[0], click, start);
        next = 1;
    }
    for (; next < chains.size(); ++next) {
        chains[next].firstline = f.objnum;
        AppendParabolaChainLines(f, ObjectArray[chains[next].parabola], chains[next].points);
    }
    const int32_t n = f.objnum;
    if (start >= 0) {
        WindowSelectionArray[start] = true;
    }
    std::vector<ObjectRecord> sources;
    for (int32_t i = 0; i < n; ++i) {
        if (WindowSelectionArray[i]) {
            sources.push_back(ObjectArray[i]);
        }
    }
    const PocketWalls walls(std::move(sources));

    // ---- the walk: each offset joins the chain's previous one; kept sources stay in place
    WindowWalkInput in;
    in.objects = ObjectArray;
    in.count = n;
    in.selected = WindowSelectionArray;
    in.done = ChainVisitedArray;
    in.start = start;
    in.settings = settings;
    WindowWalkState state;
    state.sidepoint = f.offsetsidepoint;
    state.side = f.offsetside;
    // The copy each object's offset left (-1: none, the element passed or its copy withdrawn),
    // while the copies keep their places (a chord given way to the copy after it shifts them).
    std::vector<int32_t> copyOf(size_t(n), -1);
    bool mapped = true;
    const OffsetPointRounding rounding(
        [&walls, &settings](const ObjectRecord& copy) { return walls.ClearOf(copy, settings); });
    WalkWindowOffset(in, state, [&](int32_t k, TDoublePoint p, bool newchain) {
        if (newchain) {
            f.firstpointplaced = false;
        }
        f.focusobj = k;
        f.offsetsidepoint = p;
        const int32_t was = f.objnum;
        f.offsetautosegmentfunc(&f, p.x, p.y, k, true, false);
        const bool made = OffsetCallTookSource();
        // The copies withdrawn from the chain's end, the new copy (if any) in the first's place.
        const int32_t withdrawn = made ? OffsetCallWithdrawnCopies() : 0;
        const int32_t from = was - withdrawn;
        if (withdrawn > 0) {
            std::replace_if(
                copyOf.begin(), copyOf.end(), [from](int32_t c) { return c >= from; }, -1);
        }
        // The copy may come with an arc round its corner, before or after it.
        const int32_t copy = made ? OffsetCallCopy() : -1;
        if (copy >= from && copy < f.objnum && f.objnum <= from + 3) {
            copyOf[size_t(k)] = copy;
        } else if (f.objnum < from || (withdrawn > 0 && f.objnum != from)) {
            mapped = false;
        }
        if (!made) {
            // A copy refused (it would cut into a wall): the walk still follows the side the
            // object lies on.
            const SourceOffset off = OffsetSource(ObjectArray[k], p.x, p.y, settings);
            if (off.outcome != OffsetOutcome::NotCurve) {
                f.offsetside = off.side;
            }
        }
        WindowSelectionArray[k] = made;
        return f.offsetside;
    });

    markRemovals(f, n0, n, chains);
    const bool cutting = markCopiesCuttingWalls(f, n, walls, settings);
    if (mapped) {
        keepSourcesWithoutCopies(n0, chains, copyOf);
    }
    removeMarked(f, n0, n);
    if (cutting) {
        // The copies kept that the erased ones crossed.
        FullRepaintOfWorkArea(f);
    }

    rearmFocusStage(f);
    drawobject.Undo();
}

} // namespace

void clicksteps::OffsetAutoWindow(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("OffsetAutoWindow");
    const int32_t mode = Form_Pocket != nullptr ? Form_Pocket->offsetautomode : -1;
    if (mode < 0) {
        offsetByWindow(f);
    } else if (mode == 2) {
        ZigZagZoneClick(f);
    }
    // The other codes have no window work, and the click changes nothing.
}
