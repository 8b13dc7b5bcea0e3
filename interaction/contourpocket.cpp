// The contour pocket's pass loop on the main window: each pass offsets the contour of the pass
// before with the offset routine (which joins each copy to the previous one) and routes the new
// segments in walking order. The collection, measures and walk are cam/contourpocket.cpp.
#include "interaction/contourpocket.h"

#include "app/Mivelta1.h"
#include "cam/autooffset.h"
#include "cam/circularpocket.h"
#include "cam/contourpocket.h"
#include "cam/windowoffset.h"
#include "dialogs/Pocket.h"
#include "interaction/autooffset.h"
#include "interaction/clicksteps.h"
#include "interaction/routing.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/dialogs.h"
#include "vcl/seam.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int32_t MaxPasses = 1000;
constexpr double SizeTolerance = 1e-6; // cm
constexpr int32_t RoutReach = 100;     // mu: the routing walk's reach between ends

// The tool diameter and Keep Out of Routing come back however the pocket ends (a capacity stop
// or an exception included); the pass marks and rout drawing mode go.
class PocketScope {
public:
    explicit PocketScope(TForm_Mivelta& f) : f_(f), tool_(f.drilldiameter), keepout_(f.keepout) {
        f.keepout = false;
    }
    ~PocketScope() {
        f_.drilldiameter = tool_;
        f_.keepout = keepout_;
        ClearSlots(WindowSelectionArray);
        ClearSlots(ChainVisitedArray);
        f_.routprof = false;
    }
    PocketScope(const PocketScope&) = delete;
    PocketScope& operator=(const PocketScope&) = delete;

private:
    TForm_Mivelta& f_;
    double tool_;
    bool keepout_;
};

// An arc's copy has its ends moved by the exact tool radius and rounded, while its radius is
// rounded on its own and its angles stay; the next pass offsets that copy again, so pass after
// pass the ends drift off the arc that the centre, radius and angles describe (a 1 mm tool: about
// half a unit a pass), until the export refuses the arc. The cut runs through the stored ends
// (the G-code takes the radius from the start), so a copy whose ends lie a few units off takes
// its radius and angles from them.
constexpr double SettleReach = 32.0; // mu: the most an end lies off its arc by that drift
constexpr double SettleFrom = 4.0;   // mu: ends nearer than this are left as joined
constexpr double FullTurn = 1296000.0;

double angleToward(const ObjectRecord& o, int32_t x, int32_t y, int32_t old) {
    const double a = std::atan2(double(y) - o.y3, double(x) - o.x3) * 180.0 / OffsetPi * 3600.0;
    return a + std::round((old - a) / FullTurn) * FullTurn;
}

void settleArcOnEnds(ObjectRecord& o) {
    if (o.objtype != ObjCircle) {
        return;
    }
    const double d1 = std::hypot(double(o.x1) - o.x3, double(o.y1) - o.y3);
    const double d2 = std::hypot(double(o.x2) - o.x3, double(o.y2) - o.y3);
    const double d = (d1 + d2) * 0.5;
    const double a1 = angleToward(o, o.x1, o.y1, o.angle1);
    const double a2 = o.x1 == o.x2 && o.y1 == o.y2 ? a1 + (double(o.angle2) - o.angle1)
                                                   : angleToward(o, o.x2, o.y2, o.angle2);
    const double perunit = OffsetPi / 648000.0; // radians per angle unit
    // How far the farther end lies from where the centre, radius and angles put it.
    double off = 0.0;
    for (const auto& [x, y, angle] : {std::tuple{o.x1, o.y1, o.angle1}, {o.x2, o.y2, o.angle2}}) {
        const double a = angle * perunit;
        off = std::max(
            off, std::hypot(o.x3 + o.radius * std::cos(a) - x, o.y3 + o.radius * std::sin(a) - y));
    }
    if (off <= SettleFrom || std::fabs(d1 - d2) > 16.0 || d < 50.0 ||
        std::fabs(d - o.radius) > SettleReach ||
        std::fabs(a1 - o.angle1) * perunit * d > SettleReach ||
        std::fabs(a2 - o.angle2) * perunit * d > SettleReach) {
        return;
    }
    o.radius = RoundHalfAway(d);
    o.angle1 = RoundHalfAway(a1);
    o.angle2 = RoundHalfAway(a2);
}

// The measures of the contour's routed objects, in index order, from the start of the first one's
// rout object (which runs either way).
ContourMeasures measureContour(const TForm_Mivelta& f, int32_t from, int32_t to) {
    std::vector<ObjectRecord> routed;
    TDoublePoint start{};
    for (int32_t i = from; i < to; ++i) {
        if (WindowSelectionArray[i] && RoutedFlagArray[i] && RoutIndexArray[i] >= 0 &&
            RoutIndexArray[i] < f.tracecnt) {
            if (routed.empty()) {
                const ObjectRecord& rout = RoutObjectArray[RoutIndexArray[i]];
                start = TDoublePoint{double(rout.x1), double(rout.y1)};
            }
            routed.push_back(ObjectArray[i]);
        }
    }
    return MeasureContour(routed, start);
}

// The pass's objects routed after its first one: each next the one whose start (else end, turned)
// lies nearest the last rout object's end, within reach. A copy shorter than the reach lies
// within it together with the copy after it, which would otherwise be taken first and leave the
// short one unrouted. A step that finds nothing ends the walk: a gap leaves the objects beyond it
// unrouted.
void routeRest(TForm_Mivelta& f, int32_t first) {
    for (int32_t step = first; step < f.objnum; ++step) {
        const ObjectRecord last =
            f.tracecnt > 0 ? RoutObjectArray[f.tracecnt - 1] : EmptyObjectRecord;
        int32_t next = -1;
        bool turned = false;
        double nearest = 0.0;
        auto consider = [&](int32_t i, int32_t x, int32_t y, bool turn) {
            const int64_t dx = std::llabs(int64_t(x) - last.x2);
            const int64_t dy = std::llabs(int64_t(y) - last.y2);
            const double d = std::hypot(double(dx), double(dy));
            if (dx < RoutReach && dy < RoutReach && (next < 0 || d < nearest)) {
                next = i;
                turned = turn;
                nearest = d;
            }
        };
        for (int32_t i = first; i < f.objnum; ++i) {
            if (!WindowSelectionArray[i] || RoutedFlagArray[i]) {
                continue;
            }
            const ObjectRecord& r = ObjectArray[i];
            consider(i, r.x1, r.y1, false);
            consider(i, r.x2, r.y2, true);
        }
        if (next < 0 || !RoutDrawingObject(f, next, f.tracecnt, turned)) {
            break;
        }
        ++f.tracecnt;
    }
}

// A pass with a copy running against its source would cut into the walls: it goes (not yet
// routed), and the work area is drawn again without it.
void removePass(TForm_Mivelta& f, int32_t first) {
    for (int32_t i = f.objnum - 1; i >= first; --i) {
        DeleteDrawingObject(i);
    }
    FullRepaintOfWorkArea(f);
}

// Whether every point of the object lies in the work area: each end, and the points of an
// arc's sweep due east, north, west and south of its centre.
bool objectWithinWorkArea(const ObjectRecord& o, TPoint area) {
    return o.objtype == ObjCircle
               ? ArcWithinWorkArea(o, area)
               : WithinWorkArea(o.x1, o.y1, area) && WithinWorkArea(o.x2, o.y2, area);
}

// Whether every copy of the pass lies in the work area.
bool passWithinWorkArea(int32_t first, int32_t end, TPoint area) {
    for (int32_t i = first; i < end; ++i) {
        if (!objectWithinWorkArea(ObjectArray[i], area)) {
            return false;
        }
    }
    return true;
}

// The offset chain re-armed as a launcher leaves it.
void rearmChain(TForm_Mivelta& f) {
    f.firstpointplaced = false;
    std::fill(std::begin(f.offsetrefusedshown), std::end(f.offsetrefusedshown), false);
    drawobject.NotInDrawingMode();
    f.drawline = false;
    f.copysegsel = false;
    f.winoriset = false;
    OffsetWorkRecords[PrevSourceRec] = EmptyObjectRecord;
    OffsetWorkRecords[PrevOffsetRec] = EmptyObjectRecord;
}

// Where the pocket starts from an object beside the picked one: the object, its side point and
// whether its pass is routed from its start.
struct PassStart {
    int32_t object = -1;
    TDoublePoint sidepoint{};
    bool nearstart = true;
};

// The objects of the contour (`selected`) that meet the picked one: a pocket whose first pass
// gave nothing from the picked object starts again from one of them. A chamfer or corner arc too
// short for the tool has a copy that its neighbours' copies consume, and a pass cannot start on
// it; started beside it, the pass meets it last and passes it.
std::vector<int32_t> besidePicked(const TForm_Mivelta& f, int32_t picked, const bool* selected,
                                  int32_t tolerance) {
    std::vector<int32_t> out;
    for (int32_t k = 0; k < f.objnum; ++k) {
        if (k != picked && selected[k] &&
            ContourAdjacency(ObjectArray[picked], ObjectArray[k], tolerance) != 0) {
            out.push_back(k);
        }
    }
    return out;
}

// The start on `next`, beside the picked object offset to `side` and routed from its start or
// not (`nearstart`): the side carried over as the pass walk carries it, and the pass routed round
// the contour the same way.
PassStart startBeside(const ObjectRecord& picked, bool side, bool nearstart, int32_t next,
                      const OffsetSettings& s) {
    const ObjectRecord& n = ObjectArray[next];
    const unsigned pairs = EndPairings(picked, n, EndTolerance(s));
    PassStart out;
    out.object = next;
    out.sidepoint = ContinuationSidePoint(n, pairs, side, s);
    // Met start to start or end to end, the two run opposite ways round the contour.
    const bool opposite = (pairs & (PairA | PairD)) != 0;
    out.nearstart = opposite ? !nearstart : nearstart;
    return out;
}

// The distance of `p` from line or arc `o`.
double distanceTo(const ObjectRecord& o, TDoublePoint p) {
    if (o.objtype == ObjCircle && compute.PointWithinArcAngularRange(o, p.x, p.y)) {
        return std::fabs(std::hypot(p.x - o.x3, p.y - o.y3) - o.radius);
    }
    if (o.objtype == ObjLine) {
        const double dx = double(o.x2) - o.x1, dy = double(o.y2) - o.y1;
        const double len2 = dx * dx + dy * dy;
        const double u =
            len2 > 0.0 ? std::clamp(((p.x - o.x1) * dx + (p.y - o.y1) * dy) / len2, 0.0, 1.0) : 0.0;
        return std::hypot(p.x - (o.x1 + u * dx), p.y - (o.y1 + u * dy));
    }
    return std::min(std::hypot(p.x - o.x1, p.y - o.y1), std::hypot(p.x - o.x2, p.y - o.y2));
}

// A corner arc smaller than the tool radius, whose copy toward its centre collapses: a pocket on
// that side passes it without a copy, and its side is not the picked arc's to tell. Only a click
// outside its circle, in the directions the arc spans, lies on its far side (a corner rounded the
// other way, whose copy grows); elsewhere the click's distance from so small a centre tells
// nothing of the pocket's side, and the object beside the arc nearest to the click tells it.
bool sideFromBeside(const ObjectRecord& o, TDoublePoint at, const OffsetSettings& s) {
    if (o.objtype != ObjCircle || !OffsetSource(o, o.x3, o.y3, s).collapsed) {
        return false;
    }
    return !(compute.PointWithinArcAngularRange(o, at.x, at.y) &&
             std::hypot(at.x - o.x3, at.y - o.y3) >= o.radius);
}

// The parabolas (not keep-out) with an end within `t` of an end of a contour object, as the short
// lines that stand for them. The collection takes lines and arcs only, so a contour closed through
// a parabola is open there; the passes must still keep the tool out of it.
std::vector<ObjectRecord> parabolaWalls(const TForm_Mivelta& f, const bool* selected, int32_t t) {
    std::vector<TPoint> ends;
    for (int32_t i = 0; i < f.objnum; ++i) {
        if (selected[i]) {
            ends.push_back(TPoint{ObjectArray[i].x1, ObjectArray[i].y1});
            ends.push_back(TPoint{ObjectArray[i].x2, ObjectArray[i].y2});
        }
    }
    std::sort(ends.begin(), ends.end(), [](TPoint a, TPoint b) { return a.x < b.x; });
    auto meets = [&](TPoint p) {
        auto it = std::lower_bound(ends.begin(), ends.end(), int64_t(p.x) - t + 1,
                                   [](TPoint e, int64_t x) { return e.x < x; });
        for (; it != ends.end() && int64_t(it->x) < int64_t(p.x) + t; ++it) {
            if (std::llabs(int64_t(it->y) - p.y) < t) {
                return true;
            }
        }
        return false;
    };
    std::vector<ObjectRecord> walls;
    for (int32_t i = 0; i < f.objnum; ++i) {
        const ObjectRecord& o = ObjectArray[i];
        if ((o.objtype != ObjSpline && o.objtype != ObjRotatedSpline) || !(o.depth > -1.0)) {
            continue;
        }
        const ObjectEnds e = EndsOf(o);
        if (!meets(e.first) && !meets(e.second)) {
            continue;
        }
        // Lines of at most 100 units (the default step) whatever step the drawing's parabolas
        // are cut in, so that they keep close to the curve; at most 10,000 of them.
        const int64_t extent = std::llabs(int64_t(o.x2) - o.x1);
        const int32_t step =
            int32_t(std::max<int64_t>(std::min<int64_t>(f.parabolastep, 100), extent / 10000 + 1));
        bool toolong = false;
        std::vector<TPoint> points = ParabolaChainPoints(o, step, 10000, toolong);
        if (points.size() < 2) {
            points = {e.first, e.second};
        }
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            walls.push_back(LineRecord(points[k], points[k + 1]));
        }
    }
    return walls;
}

// The cut objects that are no part of the contour (`selected`): objects that are neither keep-out
// nor routed (the island walls take lines, arcs and parabolas). Routed objects are paths of the
// rout sequence (the passes and toolpaths made before are routed as they are made); drill points
// are holes in the floor the pocket clears.
std::vector<int32_t> islandObjects(const TForm_Mivelta& f, const bool* selected) {
    std::vector<int32_t> islands;
    for (int32_t i = 0; i < f.objnum; ++i) {
        if (!selected[i] && !RoutedFlagArray[i] && ObjectArray[i].depth > RoutingKeepOutLimit &&
            ObjectArray[i].objtype != ObjPoint) {
            islands.push_back(i);
        }
    }
    return islands;
}

} // namespace

int32_t ContourPocketClick(TForm_Mivelta& f, ClickContext& click, int32_t picked) {
    TraceScope trace("ContourPocketClick");
    const double size = Form_Pocket != nullptr ? Form_Pocket->contpocketsize : -1.0;
    if (PlanCircularPocket(size, f.drilldiameter).belowtool) {
        // The first pass would lie nearer than the tool radius: it would cut into the wall.
        Beep();
        ShowMessage(PocketSizeBelowToolText);
        refocusmain = true;
        return 0;
    }
    TPoint at{};
    if (!LiveObject(f, picked) ||
        !ViewToMachine(ClickViewPoint(f, click.X, click.Y, false), ObjPoint, at)) {
        return 0;
    }
    const int32_t passes =
        MakeContourPocket(f, picked, TDoublePoint{double(at.x), double(at.y)}, size);
    drawobject.Undo();
    return passes;
}

int32_t MakeContourPocket(TForm_Mivelta& f, int32_t picked, TDoublePoint at, double size) {
    TraceScope trace("MakeContourPocket");
    const double tool = f.drilldiameter;
    const CircularPocketPlan plan = PlanCircularPocket(size, tool);
    if (plan.belowtool || !LiveObject(f, picked)) {
        return 0;
    }
    int32_t passes = 0;
    {
        PocketScope scope(f);
        ClearSlots(WindowSelectionArray);
        ClearSlots(ChainVisitedArray);
        const OffsetSettings base = OffsetSettingsOf(f);
        const int32_t t = EndTolerance(base);
        if (CollectContour(ObjectArray, f.objnum, picked, t, WindowSelectionArray)) {
            ShowKeepOutContourNote(1);
        }
        std::vector<ObjectRecord> contour;
        for (int32_t i = 0; i < f.objnum; ++i) {
            if (WindowSelectionArray[i]) {
                contour.push_back(ObjectArray[i]);
            }
        }
        for (const ObjectRecord& w : parabolaWalls(f, WindowSelectionArray, t)) {
            contour.push_back(w);
        }
        const PocketWalls walls(std::move(contour));
        // The drawing stays in place while passes are added after it and taken back.
        const PocketIslands islands(ObjectArray, islandObjects(f, WindowSelectionArray), base);
        f.nearestobj = picked;
        f.offsetsidepoint = at;
        const ObjectRecord& p = ObjectArray[picked];
        bool nearstart = !(std::hypot(at.x - double(p.x1), at.y - double(p.y1)) >
                           std::hypot(at.x - double(p.x2), at.y - double(p.y2)));
        const TPoint area = PocketWorkArea(f);
        // A contour drawn past the work area's edge is cut there as drawn: its first pass beyond
        // the edge stays and ends the pocket. From a contour within it no pass leaves it.
        bool contourwithin = true;
        for (int32_t i = 0; i < f.objnum && contourwithin; ++i) {
            contourwithin = !WindowSelectionArray[i] || objectWithinWorkArea(ObjectArray[i], area);
        }
        const double r = ToolRadius(base);
        double cleared = 0.0;
        ContourMeasures previous{};
        bool firstside = false;
        int32_t start = picked;
        int32_t contourfrom = 0;
        int32_t n = f.objnum;
        const bool pickedside = OffsetSource(p, at.x, at.y, base).side;
        const bool pickednearstart = nearstart;
        std::vector<int32_t> beside = besidePicked(f, picked, WindowSelectionArray, t);
        // A corner arc whose side the click does not tell: the pocket starts beside it, from the
        // object nearest to the click.
        const bool clickside = sideFromBeside(p, at, base);
        if (clickside) {
            std::stable_sort(beside.begin(), beside.end(), [&at](int32_t a, int32_t b) {
                return distanceTo(ObjectArray[a], at) < distanceTo(ObjectArray[b], at);
            });
        }
        // The first pass gave nothing from `start` (or may not start there): it is tried once from
        // each object beside the picked one, nothing of the failed try left.
        auto startAgain = [&]() {
            if (beside.empty()) {
                return false;
            }
            const PassStart s = startBeside(p, pickedside, pickednearstart, beside.front(), base);
            beside.erase(beside.begin());
            ClearSlots(ChainVisitedArray);
            rearmChain(f);
            start = s.object;
            nearstart = s.nearstart;
            f.nearestobj = s.object;
            // Near the corner the click lies on the pocket's side of the object nearest to it:
            // judged as a click on that object.
            f.offsetsidepoint = clickside ? at : s.sidepoint;
            return true;
        };
        if (clickside) {
            startAgain();
        }
        for (int32_t pass = 0; pass < MaxPasses; ++pass) {
            double passtool = tool;
            if (plan.sized) {
                if (size - SizeTolerance <= cleared || pass > plan.lastring) {
                    break;
                }
                if (pass == plan.lastring) {
                    passtool = plan.lastdiameter;
                }
            }
            if (pass >= 1) {
                const ContourMeasures now = measureContour(f, contourfrom, f.objnum);
                if (MeasureBelow(now, 1.25 * r)) {
                    break;
                }
                if (!plan.sized && pass >= 2 && MeasureGrew(previous, now)) {
                    break;
                }
                previous = now;
            }
            // One object per contour object and the offset's two slots, in both arrays.
            const int32_t contour =
                int32_t(std::count(WindowSelectionArray, WindowSelectionArray + n, true));
            if (!CapacityGuard(f.objnum, contour + 2) || !CapacityGuard(f.tracecnt, contour + 2)) {
                break;
            }
            f.drilldiameter = passtool;
            OffsetSettings settings = OffsetSettingsOf(f);
            const int32_t made0 = f.objnum;
            std::array<int32_t, 5> chain{};
            for (size_t i = 0; i < chain.size(); ++i) {
                chain[i] = *OffsetChainIndices(f)[i];
            }
            f.offsetautosegmentfunc(&f, f.offsetsidepoint.x, f.offsetsidepoint.y, start, true,
                                    false);
            if (pass == 0) {
                firstside = f.offsetside;
            }
            if (f.objnum <= made0) {
                f.drilldiameter = tool;
                if (pass == 0 && startAgain()) {
                    --pass;
                    continue;
                }
                break;
            }
            const int32_t first = f.objnum - 1;
            std::vector<std::pair<int32_t, int32_t>> made{{first, start}}; // (copy, source)
            bool refused = false;
            ChainVisitedArray[start] = true;
            ContourPassInput in;
            in.objects = ObjectArray;
            in.count = n;
            in.selected = WindowSelectionArray;
            in.done = ChainVisitedArray;
            in.start = start;
            in.tolerance = t;
            in.settings = settings;
            WalkContourPass(
                in, f.offsetside, f.offsetsidepoint,
                [&](int32_t k, TDoublePoint sp, bool newchain) {
                    if (newchain) {
                        f.firstpointplaced = false;
                    }
                    f.nearestobj = k;
                    f.offsetsidepoint = sp;
                    const int32_t before = f.objnum;
                    f.offsetautosegmentfunc(&f, sp.x, sp.y, k, true, false);
                    // A line whose copy its neighbours' copies consumed, or a corner rounded by
                    // less than the tool radius, leaves no copy: they meet at their crossing, its
                    // own copy or chord (when made) giving way to the next.
                    const OffsetLinePassed passed = OffsetCallPassedLine();
                    // A copy withdrawn with no copy in its place (its element passed with this
                    // one) is no copy of the pass.
                    while (!made.empty() && made.back().first >= f.objnum) {
                        made.pop_back();
                    }
                    if (passed == OffsetLinePassed::Withdrawn && !made.empty() &&
                        made.back().first == f.objnum - 1) {
                        made.back().second = k;
                    } else if (f.objnum > before) {
                        made.emplace_back(f.objnum - 1, k);
                    } else if (passed == OffsetLinePassed::None &&
                               OffsetSource(ObjectArray[k], sp.x, sp.y, settings).outcome !=
                                   OffsetOutcome::Degenerate) {
                        // Refused: its copy could only run against its wall.
                        refused = true;
                    }
                    return f.offsetside;
                });
            for (const std::pair<int32_t, int32_t>& m : made) {
                settleArcOnEnds(ObjectArray[m.first]);
            }
            // Joins rewrite a copy after it was made: the pass is judged whole, against its
            // sources, the pocket's walls and the islands (with the tool that cuts it).
            if (refused ||
                std::any_of(made.begin(), made.end(),
                            [&](const std::pair<int32_t, int32_t>& m) {
                                return PassSegmentAgainstSource(ObjectArray[m.second],
                                                                ObjectArray[m.first]) ||
                                       !walls.ClearOf(ObjectArray[m.first], base);
                            }) ||
                !islands.ClearOf(
                    std::vector<ObjectRecord>(ObjectArray + first, ObjectArray + f.objnum), base)) {
                removePass(f, first);
                f.drilldiameter = tool;
                rearmChain(f);
                if (pass == 0 && startAgain()) {
                    --pass;
                    continue;
                }
                break;
            }
            const bool within = passWithinWorkArea(first, f.objnum, area);
            if (!within && contourwithin) {
                // A pass reaching past the work area's edge would send the tool off the sheet:
                // it is taken back before it is routed, and the pocket stops with the one before.
                removePass(f, first);
                for (size_t i = 0; i < chain.size(); ++i) {
                    *OffsetChainIndices(f)[i] = chain[i];
                }
                f.drilldiameter = tool;
                rearmChain(f);
                break;
            }
            if (RoutDrawingObject(f, first, f.tracecnt, !nearstart)) {
                ++f.tracecnt;
            }
            ClearSlots(WindowSelectionArray);
            ClearSlots(ChainVisitedArray);
            std::fill(WindowSelectionArray + first, WindowSelectionArray + f.objnum, true);
            f.routprof = true;
            routeRest(f, first);
            f.drilldiameter = tool;
            rearmChain(f);
            ++passes;
            cleared += pass == 0 ? tool : tool * 0.5;
            n = f.objnum;
            contourfrom = first;
            start = first;
            f.nearestobj = first;
            f.offsetsidepoint = NextPassSidePoint(ObjectArray[first], nearstart, firstside, base);
            if (!within) {
                break;
            }
        }
    }
    return passes;
}
