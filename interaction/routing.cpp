// Routing by click and by window: the routing convention, the automatic routing of the whole
// drawing from one clicked object (a walk along connected objects, jumping to the nearest object
// not yet routed when a chain ends), the semi-automatic routing of one clicked object per click,
// and the semi-automatic routing of a window's objects by the same walk.
#include "interaction/routing.h"

#include "dialogs/Circle_parameters.h"
#include "interaction/clicksteps.h"
#include "interaction/placement.h"
#include "interaction/selectionwindow.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int NextObjectTipSlot = 82;
constexpr int LongRoutingWarningSlot = 560;
constexpr int LongRoutingTitleSlot = 554;
constexpr int ReRoutQuestionSlot = 493;
constexpr int ReRoutTitleSlot = 404;
constexpr int WarningTitleObjectCount = 11;
constexpr int WindowRoutingWarningSlot = 553;
constexpr int RoutWindowFirstTipSlot = 73;
constexpr double NoObjectFound = 999999; // a query distance this large found no object
constexpr double NoObjectBeyondReach = 1e300;

const char* const KeepOutRefusal =
    "To apply rout automatically, first uncheck the 'Keep Out of Routing'.\nGo to Menu [Option] "
    "-> [Keep Out of Routing]";
const char* const KeepOutRefusalTitle = "Warning !";
const char* const ExportTip =
    "TIP : 'To save sequence of machining select -> Menu | Machine | Export'";

bool routable(int32_t type) {
    return type >= ObjSpline && type <= ObjPoint;
}

double distance(double px, double py, TPoint q) {
    const double dx = px - q.x;
    const double dy = py - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Only in the start choice does a point's second end lie far away, so that a point is never
// turned by its own ends.
TPoint startChoiceSecondEnd(const ObjectRecord& r, const ObjectEnds& ends) {
    return r.objtype == ObjPoint ? TPoint{1000000, 1000000} : ends.second;
}

// ---- the walk of the automatic routing and of the routing by window

// The automatic routing walks the whole drawing (keep-out objects already hidden) and fills the
// rout sequence from its start; the routing by window walks from the routed window object cut
// last, appends behind the rout sequence, jumps and follows only within the window, while its
// chain walks see every object that is neither routed nor kept out.
enum class WalkKind { Automatic, Window };

// The scans of the chain walks and of the chain follow go through the objects in index order; an
// index of the objects not yet routed by end point finds the next match at or after a scan
// position directly, which gives the same objects in the same order as the scan.
class RoutingWalk {
    using Index = std::unordered_map<uint64_t, std::set<int32_t>>;

public:
    RoutingWalk(TForm_Mivelta& f, WalkKind kind)
        : f_(f), kind_(kind), count_(std::clamp(f.objnum, 0, ObjectCapacity)),
          base_(kind == WalkKind::Window ? std::clamp(f.tracecnt, 0, ObjectCapacity) : 0),
          followat_(kind == WalkKind::Window ? &windowat_ : &at_) {
        ends_.resize(size_t(count_));
        for (int32_t k = 0; k < count_; ++k) {
            const ObjectRecord& r = ObjectArray[k];
            if (!routable(r.objtype) || RoutedFlagArray[k] || r.depth <= RoutingKeepOutLimit) {
                continue;
            }
            ends_[size_t(k)] = EndsOf(r);
            for (TPoint p : {ends_[size_t(k)].first, ends_[size_t(k)].second}) {
                at_[key(p)].insert(k);
                if (kind == WalkKind::Window && WindowSelectionArray[k]) {
                    windowat_[key(p)].insert(k);
                }
            }
        }
    }

    // The walk from (px, py), machine units: the click point, unrounded, for the automatic
    // routing; the start point for the routing by window, whose chain walks run from the first
    // iteration on. Returns the number of objects routed, at the rout positions from base_ on.
    int32_t run(double px, double py) {
        for (int32_t i = 0; i < count_ && appended_ < count_; ++i) {
            if (i > 0) {
                px = lastcut_.x;
                py = lastcut_.y;
            }
            int32_t qx = 0;
            int32_t qy = 0;
            if (!RoundHalfAwayChecked(px, qx) || !RoundHalfAwayChecked(py, qy)) {
                break;
            }
            double d = compute.MinimumDistanceConsideringAllObjects(qx, qy, true);
            if (!(d < NoObjectFound)) {
                d = nearestBeyondReach(qx, qy);
            }
            const int32_t n = f_.nearestobj;
            if (!(d < NoObjectBeyondReach) || n < 0 || n >= count_ || !pending(n)) {
                break; // nothing left: no later iteration could find more
            }
            int32_t start = n;
            bool turned = false;
            chooseStart(n, i > 0 || kind_ == WalkKind::Window, px, py, start, turned);
            if (!append(start, turned)) {
                break; // the rout sequence is full: one warning, not one per object left
            }
            follow();
        }
        return appended_;
    }

private:
    // Where a chain walk ended: the object reached and its free end (which of its ends that is
    // decides whether the object is turned when cut from there).
    struct ChainEnd {
        bool found = false;
        int32_t object = -1;
        TPoint end;
        bool endissecond = false;
    };

    static uint64_t key(TPoint p) { return (uint64_t(uint32_t(p.x)) << 32) | uint32_t(p.y); }

    bool pending(int32_t k) const {
        const auto it = at_.find(key(ends_[size_t(k)].first));
        return it != at_.end() && it->second.count(k) != 0;
    }

    // The first object of `index` at or after `from` with an end at p that is not routed, leaving
    // out `skip`; -1 when there is none.
    static int32_t nextAt(const Index& index, TPoint p, int32_t from, int32_t skip) {
        const auto list = index.find(key(p));
        if (list == index.end()) {
            return -1;
        }
        auto it = list->second.lower_bound(from);
        if (it != list->second.end() && *it == skip) {
            ++it;
        }
        return it == list->second.end() ? -1 : *it;
    }

    // The nearest-object query sees no further than its "none" distance (about 176 cm), but a
    // large sheet holds parts further apart: the walk then goes on to the nearest object it may
    // still take, by the distances the query measures (the first of equals), and leaves it in
    // nearestobj. NoObjectBeyondReach when there is none.
    double nearestBeyondReach(int32_t x, int32_t y) const {
        double best = NoObjectBeyondReach;
        for (int32_t k = 0; k < count_; ++k) {
            if (!pending(k) || (kind_ == WalkKind::Window && !WindowSelectionArray[k])) {
                continue;
            }
            const ObjectRecord& r = ObjectArray[k];
            double d = NoObjectBeyondReach;
            if (r.objtype == ObjLine) {
                d = compute.MinimumDistanceToLine(r, x, y, true);
            } else if (r.objtype == ObjSpline || r.objtype == ObjRotatedSpline) {
                d = compute.MinimumDistanceToSpline(r, x, y, true);
            } else if (r.objtype == ObjPoint) {
                d = compute.MinimumDistanceToPoint(r, x, y, true);
            } else if (r.objtype == ObjCircle && Form_CircleParameters != nullptr) {
                compute.MinimumDistanceToCircle(r, x, y, true);
                d = Form_CircleParameters->circleresult.distance;
            } else if (r.objtype == ObjCircle) {
                // Without the circle dialog's record to read, by the nearer end.
                d = std::min(distance(x, y, ends_[size_t(k)].first),
                             distance(x, y, ends_[size_t(k)].second));
            }
            if (d < best) {
                best = d;
                f_.nearestobj = k;
            }
        }
        return best;
    }

    // Routes object k at the next position and takes it out of the indexes; false when the
    // capacity guard refused it.
    bool append(int32_t k, bool turned) {
        if (!RoutDrawingObject(f_, k, base_ + appended_, turned)) {
            return false;
        }
        ++appended_;
        const ObjectEnds& e = ends_[size_t(k)];
        for (TPoint p : {e.first, e.second}) {
            for (Index* index : {&at_, &windowat_}) {
                const auto list = index->find(key(p));
                if (list != index->end()) {
                    list->second.erase(k);
                }
            }
        }
        lastcut_ = EndsOf(RoutObjectArray[base_ + appended_ - 1]).second;
        return true;
    }

    // From n towards one of its ends, across connected objects not yet routed; passes of the scan
    // over all objects, at most one per object. The state at the start of a pass decides the
    // whole pass, so once such a state comes again the remaining passes repeat that cycle and
    // the last state follows from the cycle without running them.
    ChainEnd chainWalk(int32_t n, bool fromsecond) const {
        struct State {
            int32_t c;
            TPoint l;
            bool endissecond;
            bool stepped;
        };
        State s{n, fromsecond ? ends_[size_t(n)].second : ends_[size_t(n)].first, false, false};
        std::map<std::tuple<int32_t, int32_t, int32_t, bool, bool>, int32_t> seen;
        std::vector<State> history;
        bool closed = false;
        for (int32_t pass = 0; pass < count_ && !closed; ++pass) {
            const auto id = std::make_tuple(s.c, s.l.x, s.l.y, s.endissecond, s.stepped);
            const auto again = seen.find(id);
            if (again != seen.end()) {
                const int32_t first = again->second;
                const int32_t period = pass - first;
                s = history[size_t(first + (count_ - first) % period)];
                break;
            }
            seen.emplace(id, pass);
            history.push_back(s);
            int32_t from = 0;
            for (;;) {
                const int32_t j = nextAt(at_, s.l, from, s.c);
                if (j < 0) {
                    break;
                }
                const ObjectEnds& e = ends_[size_t(j)];
                s.endissecond = SamePoint(e.first, s.l);
                s.l = s.endissecond ? e.second : e.first;
                s.c = j;
                s.stepped = true;
                if (j == n) {
                    closed = true; // around a closed contour and back
                    break;
                }
                from = j + 1;
            }
        }
        if (!s.stepped) {
            return ChainEnd{};
        }
        return ChainEnd{true, s.c, s.l, s.endissecond};
    }

    // The start object of an iteration and its direction (the start-choice table): n from its
    // nearer end unless a free end of its chain lies nearer.
    void chooseStart(int32_t n, bool walks, double px, double py, int32_t& start,
                     bool& turned) const {
        const ObjectEnds& e = ends_[size_t(n)];
        const double ds = distance(px, py, e.first);
        const double de = distance(px, py, startChoiceSecondEnd(ObjectArray[n], e));
        start = n;
        turned = de < ds;
        if (!walks) {
            return;
        }
        const ChainEnd back = chainWalk(n, false);
        const ChainEnd forward = chainWalk(n, true);
        auto take = [&](const ChainEnd& c) {
            start = c.object;
            turned = c.endissecond;
        };
        if (back.found && forward.found) {
            const double db = distance(px, py, back.end);
            const double df = distance(px, py, forward.end);
            take(df >= db ? back : forward);
        } else if (forward.found) {
            const double df = distance(px, py, forward.end);
            if (df < ds && df < de) {
                take(forward);
            }
        } else if (back.found) {
            const double db = distance(px, py, back.end);
            if (db < ds && db < de) {
                take(back);
            }
        }
    }

    // Appends whatever continues from the last cutting end, scanning in index order (by window,
    // only the window's objects); a pass that appends nothing ends it.
    void follow() {
        for (int32_t pass = 0; pass < count_; ++pass) {
            bool any = false;
            int32_t from = 0;
            for (;;) {
                const int32_t j = nextAt(*followat_, lastcut_, from, -1);
                if (j < 0) {
                    break;
                }
                const bool turned = !SamePoint(ends_[size_t(j)].first, lastcut_);
                const int32_t before = appended_;
                append(j, turned);
                if (appended_ == before) {
                    return;
                }
                any = true;
                from = j + 1;
            }
            if (!any) {
                return;
            }
        }
    }

    TForm_Mivelta& f_;
    const WalkKind kind_;
    const int32_t count_;
    const int32_t base_; // rout position of the first object appended
    std::vector<ObjectEnds> ends_;
    Index at_;       // every object the walks may reach, by end point
    Index windowat_; // the window's objects among them (by window only)
    Index* const followat_;
    int32_t appended_ = 0;
    TPoint lastcut_;
};

bool anyRouted(const TForm_Mivelta& f) {
    const int32_t count = std::clamp(f.objnum, 0, ObjectCapacity);
    return std::any_of(RoutedFlagArray, RoutedFlagArray + count, [](bool b) { return b; });
}

} // namespace

// ---- the routing convention

ObjectEnds EndsOf(const ObjectRecord& r) {
    if (r.objtype != ObjRotatedSpline) {
        return ObjectEnds{TPoint{r.x1, r.y1}, TPoint{r.x2, r.y2}};
    }
    const double a = r.radius / 3600.0 * Pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    auto carried = [&](double x, double y) {
        return TPoint{RoundHalfAway(x * c - y * s + r.angle1),
                      RoundHalfAway(x * s + y * c + r.angle2)};
    };
    return ObjectEnds{carried(r.x1, r.y1), carried(r.x2, r.y2)};
}

ObjectRecord TurnedRecord(ObjectRecord r) {
    std::swap(r.x1, r.x2);
    std::swap(r.y1, r.y2);
    if (r.objtype == ObjCircle) {
        std::swap(r.angle1, r.angle2);
    }
    return r;
}

bool RoutDrawingObject(TForm_Mivelta& f, int32_t k, int32_t t, bool turned) {
    if (k < 0 || k >= std::min(f.objnum, ObjectCapacity) || t < 0 || !CapacityGuard(t, 1)) {
        return false;
    }
    ObjectRecord copy = turned ? TurnedRecord(ObjectArray[k]) : ObjectArray[k];
    RoutIndexArray[k] = t;
    RoutedFlagArray[k] = true;
    if (copy.objtype == ObjPoint) {
        copy.x2 = copy.x1;
        copy.y2 = copy.y1;
    }
    RoutObjectArray[t] = copy;
    TCanvas* canvas = f.Canvas;
    canvas->Pen->Width = f.toolwidthpx;
    DrawRecordByKind(ObjectArray[k]);
    canvas->Pen->Width = 1;
    return true;
}

void ClearRoutTail(const TForm_Mivelta& f) {
    const int32_t from = std::clamp(f.tracecnt, 0, ObjectCapacity);
    ClearSlots(RoutObjectArray, from);
}

// ---- the two click steps

void clicksteps::RoutProfil(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("RoutProfil");
    if (f.keepout) {
        Application->MessageBox(KeepOutRefusal, KeepOutRefusalTitle, MB_OK);
        refocusmain = true;
        click.ended = true;
        return;
    }
    f.tipbeforewait = f.StaticText4->Caption();
    f.StaticText4->Caption = WaitTip();
    if (f.objnum >= WarningTitleObjectCount && !f.routautowarningshown) {
        Application->MessageBox(miveltaattribute.UiTextTable[LongRoutingWarningSlot],
                                miveltaattribute.UiTextTable[LongRoutingTitleSlot], MB_OK);
        refocusmain = true;
        f.routautowarningshown = true;
    }
    if (anyRouted(f)) {
        const int answer =
            Application->MessageBox(miveltaattribute.UiTextTable[ReRoutQuestionSlot],
                                    miveltaattribute.UiTextTable[ReRoutTitleSlot], MB_YESNO);
        refocusmain = true;
        if (answer == IDNO) {
            f.StaticText4->Caption = f.tipbeforewait;
            EndClickAtOnce(click);
            return;
        }
    }
    Beep();

    const int32_t count = std::clamp(f.objnum, 0, ObjectCapacity);
    std::fill(RoutedFlagArray, RoutedFlagArray + count, false);
    std::fill(RoutIndexArray, RoutIndexArray + count, -1);
    std::fill(RoutObjectArray, RoutObjectArray + count, EmptyObjectRecord);

    // The keep-out objects are hidden from the walk as empty slots and come back unchanged.
    std::copy(ObjectArray, ObjectArray + count, ScratchObjectArray);
    for (int32_t k = 0; k < count; ++k) {
        if (ObjectArray[k].depth <= RoutingKeepOutLimit) {
            ObjectArray[k] = EmptyObjectRecord;
        }
    }

    const TDoublePoint view = ClickViewPoint(f, click.X, click.Y, false);
    RoutingWalk walk(f, WalkKind::Automatic);
    walk.run(view.x * unitconv.pixtomach, view.y * unitconv.pixtomach);

    f.tracecnt = int32_t(std::count(RoutedFlagArray, RoutedFlagArray + count, true));
    ClearRoutTail(f);
    f.routprof = false;
    f.Canvas->Pen->Width = 1;
    std::copy(ScratchObjectArray, ScratchObjectArray + count, ObjectArray);
    f.StaticText4->Caption = ExportTip;
    drawobject.Undo();
}

void clicksteps::RoutProfilSemiAuto(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("RoutProfilSemiAuto");
    const int32_t k = f.nearestobj;
    if (k < 0 || k >= std::min(f.objnum, ObjectCapacity) || RoutedFlagArray[k]) {
        return;
    }
    const ObjectRecord& object = ObjectArray[k];
    if (object.depth <= RoutingKeepOutLimit) {
        return; // a keep-out object: no message, no beep
    }
    const TDoublePoint view = ClickViewPoint(f, click.X, click.Y, false);
    const double px = view.x * unitconv.pixtomach;
    const double py = view.y * unitconv.pixtomach;
    const ObjectEnds ends = EndsOf(object);
    const double ds = distance(px, py, ends.first);
    const double de = distance(px, py, startChoiceSecondEnd(object, ends));
    bool turned = de < ds;
    if (object.objtype == ObjCircle && SamePoint(ends.first, ends.second)) {
        turned = py < ends.first.y; // a full circle: clicked above its start
    }
    if (!RoutDrawingObject(f, k, f.tracecnt, turned)) {
        return;
    }
    f.StaticText4->Caption = miveltaattribute.UiTextTable[NextObjectTipSlot];
    ++f.tracecnt;
    Beep();
    ClearRoutTail(f);
    f.pointjustrouted = true;
    if (f.Edit1->Visible) {
        f.MseDwnClkEventObjPropfunc(&f, click.X, click.Y);
    }
    drawobject.Undo();
}

void clicksteps::RoutSemiAutoWindow(TForm_Mivelta& f, ClickContext&) {
    TraceScope trace("RoutSemiAutoWindow");
    f.tipbeforewait = f.StaticText4->Caption();
    f.StaticText4->Caption = WaitTip();
    if (f.objnum >= WarningTitleObjectCount && !f.routwindowhintshown) {
        Beep();
        Beep();
        Beep();
        Application->MessageBox(miveltaattribute.UiTextTable[WindowRoutingWarningSlot],
                                miveltaattribute.UiTextTable[LongRoutingTitleSlot], MB_OK);
        refocusmain = true;
        f.routwindowhintshown = true;
    }
    Beep();

    // The window's objects, keep-out objects never among them.
    const int32_t count = std::clamp(f.objnum, 0, ObjectCapacity);
    std::fill(WindowSelectionArray, WindowSelectionArray + count, false);
    f.winoriset = false;
    const SelectionWindow window = TakeSelectionWindow(f);
    MarkObjectsInWindow(f, window, WindowSelectionArray, true);

    // The walk goes on from the window object cut last, else from the machine origin.
    TPoint start{0, 0};
    int32_t last = -1;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t r = RoutIndexArray[k];
        if (WindowSelectionArray[k] && RoutedFlagArray[k] && r > last && r < f.tracecnt) {
            last = r;
        }
    }
    if (last >= 0) {
        start = EndsOf(RoutObjectArray[last]).second;
    }

    TCanvas* canvas = f.Canvas;
    canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    canvas->Pen->Width = f.toolwidthpx;
    // The nearest-object query skips routed objects from now on; the flag stays set.
    f.routprof = true;
    RoutingWalk walk(f, WalkKind::Window);
    f.tracecnt = std::clamp(f.tracecnt, 0, ObjectCapacity) + walk.run(start.x, start.y);

    canvas->Pen->Width = 1;
    std::fill(WindowSelectionArray, WindowSelectionArray + count, false);
    f.StaticText4->Caption = miveltaattribute.UiTextTable[RoutWindowFirstTipSlot];
    drawobject.Undo();
}
