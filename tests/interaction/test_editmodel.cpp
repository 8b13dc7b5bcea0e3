// A model of the store against random runs of the drawing and editing commands, driven as the
// mouse and the dialogs drive them, with Edit > Undo and Redo (F9) between them and between the
// clicks of a command: after every step the counts are in range, the routing links hold, nothing
// is left behind the counts, the integrity check passes, the document at rest is the one the undo
// ring holds as its current state, each undo gives back the state the model kept for it (also
// after nine undos and more), and an undo of a redo followed by the same redo gives back exactly
// the same store; so also with the drawing a slot short of the capacity. And every appending
// command at the capacity, with one free slot and with none.
#include "interaction/clicksteps.h"

#include "dialogs/Input_parameter.h"
#include "dialogs/Leader.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Point_parameters.h"
#include "dialogs/Pocket.h"
#include "interaction/routing.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/undo.h"
#include "render/drawobject.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "tests/interaction/sessionsteps.h"
#include "vcl/forms.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::clearDrawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::pointAt;

// The store as the undo ring keeps it: counts, drawing, rout sequence, routed flags, rout indexes
// and edit marks, over `objects` drawing slots and `routs` rout slots.
struct Store {
    int32_t objnum = 0;
    int32_t tracecnt = 0;
    std::vector<ObjectRecord> objects;
    std::vector<ObjectRecord> routs;
    std::vector<bool> routed;
    std::vector<int32_t> indexes;
    std::vector<bool> marks;

    bool operator==(const Store& o) const {
        return objnum == o.objnum && tracecnt == o.tracecnt && objects == o.objects &&
               routs == o.routs && routed == o.routed && indexes == o.indexes && marks == o.marks;
    }
};

TForm_Mivelta& form() {
    return *Form_Mivelta;
}

// `count` slots into `to`, in the storage it has.
template <typename T> void copySlots(std::vector<T>& to, const T* from, int32_t count) {
    to.resize(size_t(count));
    if (count > 0) {
        std::memcpy(to.data(), from, sizeof(T) * size_t(count));
    }
}

// A store where it lies, the live arrays or a snapshot's, to compare without a copy: a whole copy
// of the drawing at the capacity costs more than the command the test drives.
struct StoreView {
    const ObjectRecord* objects;
    const ObjectRecord* routs;
    const bool* routed;
    const int32_t* indexes;
    const bool* marks;
    int32_t objnum, tracecnt, objectslots, routslots;

    // The same store as `o`; with `withmarks` clear, whatever the edit marks.
    bool sameAs(const Store& o, bool withmarks = true) const {
        const auto n = size_t(objectslots);
        return objnum == o.objnum && tracecnt == o.tracecnt && n == o.objects.size() &&
               size_t(routslots) == o.routs.size() &&
               std::equal(objects, objects + n, o.objects.begin()) &&
               std::equal(routs, routs + routslots, o.routs.begin()) &&
               std::equal(routed, routed + n, o.routed.begin()) &&
               std::equal(indexes, indexes + n, o.indexes.begin()) &&
               (!withmarks || std::equal(marks, marks + n, o.marks.begin()));
    }
    bool operator==(const Store& o) const { return sameAs(o); }
    // Into `s`, in the storage it has: a store kept from case to case takes the drawing at the
    // capacity without allocating and faulting in its megabytes again.
    void copyTo(Store& s) const {
        s.objnum = objnum;
        s.tracecnt = tracecnt;
        copySlots(s.objects, objects, objectslots);
        copySlots(s.routs, routs, routslots);
        s.routed.assign(routed, routed + objectslots);
        copySlots(s.indexes, indexes, objectslots);
        s.marks.assign(marks, marks + objectslots);
    }
    bool operator==(const StoreView& o) const {
        return objnum == o.objnum && tracecnt == o.tracecnt && objectslots == o.objectslots &&
               routslots == o.routslots && std::equal(objects, objects + objectslots, o.objects) &&
               std::equal(routs, routs + routslots, o.routs) &&
               std::equal(routed, routed + objectslots, o.routed) &&
               std::equal(indexes, indexes + objectslots, o.indexes) &&
               std::equal(marks, marks + objectslots, o.marks);
    }
};

// The live document's used part, in place.
StoreView liveView() {
    return {ObjectArray,   RoutObjectArray, RoutedFlagArray, RoutIndexArray, EditMarkArray,
            form().objnum, form().tracecnt, form().objnum,   form().tracecnt};
}

// The live store up to the document's extent, in place.
StoreView wholeLiveView() {
    return {ObjectArray,   RoutObjectArray, RoutedFlagArray, RoutIndexArray, EditMarkArray,
            form().objnum, form().tracecnt, DrawingExtent(), RoutExtent()};
}

// The used part of the ring's current snapshot, in place.
StoreView currentSnapshotView() {
    const int s = form().undoslot - 1;
    const int32_t n = form().undoobjnum[s];
    const int32_t t = form().undotracecnt[s];
    return {UndoObjectArray[s],
            UndoRoutObjectArray[s],
            UndoRoutedFlagArray[s],
            UndoRoutIndexArray[s],
            UndoEditMarkArray[s],
            n,
            t,
            std::clamp(n, 0, ObjectCapacity),
            std::clamp(t, 0, ObjectCapacity)};
}

Store storeOf(const StoreView& view) {
    Store s;
    view.copyTo(s);
    return s;
}

// The live document's used part.
Store live() {
    return storeOf(liveView());
}

// The live store up to the document's extent: every slot an undo or a snapshot moves.
Store wholeLive() {
    return storeOf(wholeLiveView());
}

// The used part of the ring's current snapshot.
Store currentSnapshot() {
    return storeOf(currentSnapshotView());
}

// A block of the capacity's slots, each `record`, to set the store's slots with at the start of
// a case: one copy of it costs a fraction of filling them record by record.
class FilledSlots {
public:
    explicit FilledSlots(const ObjectRecord& record) : block_(size_t(ObjectCapacity), record) {}
    void into(ObjectRecord* slots) const {
        std::memcpy(slots, block_.data(), sizeof(ObjectRecord) * block_.size());
    }

private:
    std::vector<ObjectRecord> block_;
};

// Where two stores first differ, for a failure's message.
std::string firstDifference(const Store& got, const Store& expected) {
    if (got.objnum != expected.objnum || got.tracecnt != expected.tracecnt) {
        return "counts " + std::to_string(got.objnum) + "/" + std::to_string(got.tracecnt) +
               ", expected " + std::to_string(expected.objnum) + "/" +
               std::to_string(expected.tracecnt);
    }
    for (size_t k = 0; k < std::min(got.objects.size(), expected.objects.size()); ++k) {
        if (!(got.objects[k] == expected.objects[k])) {
            return "object " + std::to_string(k);
        }
        if (got.routed[k] != expected.routed[k] || got.indexes[k] != expected.indexes[k]) {
            return "routing of object " + std::to_string(k);
        }
        if (got.marks[k] != expected.marks[k]) {
            return "edit mark of object " + std::to_string(k);
        }
    }
    for (size_t r = 0; r < std::min(got.routs.size(), expected.routs.size()); ++r) {
        if (!(got.routs[r] == expected.routs[r])) {
            return "rout object " + std::to_string(r);
        }
    }
    return "slot counts " + std::to_string(got.objects.size()) + "/" +
           std::to_string(got.routs.size()) + ", expected " +
           std::to_string(expected.objects.size()) + "/" + std::to_string(expected.routs.size());
}

// Answers every box as a user who goes on would: Yes to a question, OK to a message.
class GoingOnSeam : public vcl::TestSeam {
public:
    GoingOnSeam() { vcl::SetSeam(this); }
    ~GoingOnSeam() override { vcl::SetSeam(&vcltest::seam()); }
    int MessageBox(const std::string& text, const std::string& caption, int flags) override {
        boxes.push_back(Box{text, caption, flags});
        const int type = flags & 0xF;
        return type == MB_YESNO || type == MB_YESNOCANCEL ? IDYES : IDOK;
    }
};

class EditModelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application->CreateForm(&Form_InputParameter);
        Application->CreateForm(&Form_LineParameters);
        Application->CreateForm(&Form_PointParameters);
        f().nothingselectedshown = true;
        f().routautowarningshown = true;
        f().routwindowhintshown = true;
        f().routadviceshown = true;
        f().smoothedges = true;
    }

    static void noCommand() { sessionsteps::noCommand(); }

    static void f9() {
        WORD key = VK_F9;
        f().EscKeyPressfunc(&f(), &key);
    }

    // Where the machine point (x, y) shows in the view.
    static TPoint shownAt(double x, double y) {
        return TPoint{int(std::lround(x / enginetest::MetricScale * f().zoom - f().scrollx)),
                      int(std::lround(y / enginetest::MetricScale * f().zoom - f().scrolly))};
    }

    // The first end of object k as drawn.
    static TPoint endOf(int32_t k) {
        const auto e = sessionsteps::firstEnd(ObjectArray[k]);
        return shownAt(e.first, e.second);
    }

    // The middle of a line, or the first end of anything else.
    static TPoint middleOf(int32_t k) {
        const ObjectRecord& r = ObjectArray[k];
        if (r.objtype == ObjLine) {
            return shownAt((double(r.x1) + r.x2) / 2, (double(r.y1) + r.y2) / 2);
        }
        return endOf(k);
    }

    // The first object of the drawing the runs edit; those before it stand far off the view.
    static inline int32_t sceneBase = 0;

    // Lines (some crossing others, for the break), points, an arc, a circle and both parabola
    // kinds; about half routed, in a shuffled order, some turned. With `free` of 0 or more, far
    // objects fill the drawing before them up to that many free slots.
    static void startDrawing(std::mt19937& rng, int32_t free = -1) {
        constexpr int32_t SceneSize = 18;
        sessionsteps::emptyStore();
        sceneBase = 0;
        if (free >= 0) {
            RaiseDocumentExtent(ObjectCapacity, 1);
            std::fill(ObjectArray, ObjectArray + ObjectCapacity, lineAt(2000, 1500, 2001, 1500));
            f().objnum = sceneBase = ObjectCapacity - free - SceneSize;
        }
        for (int k = 0; k < 6; ++k) {
            const int x = 60 + (k % 3) * 200;
            const int y = 80 + (k / 3) * 160;
            addObject(lineAt(x, y, x + 120, y + 15 * (k % 2)));
            addObject(lineAt(x + 60, y - 40, x + 70, y + 50));
        }
        addObject(pointAt(500, 420));
        addObject(pointAt(620, 60));
        addParabola(100, 420, 150, 380, 200, 420);
        addParabola(300, 400, 340, 440, 300, 480, true);
        addObject(arcAt(480, 330, 40, 0, 90));
        addObject(arcAt(650, 420, 30, 0, 360));
        ASSERT_EQ(f().objnum - sceneBase, SceneSize);
        std::vector<int32_t> order(static_cast<size_t>(SceneSize));
        for (size_t k = 0; k < order.size(); ++k) {
            order[k] = sceneBase + int32_t(k);
        }
        std::shuffle(order.begin(), order.end(), rng);
        for (size_t i = 0; i < order.size() / 2; ++i) {
            ASSERT_TRUE(RoutDrawingObject(f(), order[i], f().tracecnt, rng() % 2 == 1));
            ++f().tracecnt;
        }
        sessionsteps::openedAsProject();
    }

    // The store's invariants after a step.
    static void expectStoreSound(const std::string& when) {
        SCOPED_TRACE(when);
        const TForm_Mivelta& m = f();
        ASSERT_GE(m.objnum, 0);
        ASSERT_LE(m.objnum, ObjectCapacity);
        ASSERT_GE(m.tracecnt, 0);
        ASSERT_LE(m.tracecnt, m.objnum);
        ASSERT_GE(m.undoslot, 1);
        ASSERT_LE(m.undoslot, UndoSnapshots);
        expectRoutingConsistent(when);
        sessionsteps::expectObjectsSound();
        // Nothing behind the count that an append would take over.
        for (int32_t k = m.objnum; k < DrawingExtent(); ++k) {
            if (RoutedFlagArray[k] || RoutIndexArray[k] != -1 || EditMarkArray[k]) {
                ADD_FAILURE() << "slot " << k << " behind the count: routed " << RoutedFlagArray[k]
                              << ", rout index " << RoutIndexArray[k] << ", edit mark "
                              << EditMarkArray[k];
                break;
            }
        }
        EXPECT_FALSE(compute.integritycheck()) << "the integrity check corrected the document";
    }

    void randomEditRuns(int runs, uint32_t seed, int32_t free, int steps);
};

// `runs` runs of `steps` random steps, from `seed` on; `free` as startDrawing takes it.
void EditModelTest::randomEditRuns(int runs, uint32_t seed, int32_t free, int steps) {
    GoingOnSeam seam;
    TForm_InputParameter* box = Form_InputParameter;
    const char* const angles[] = {"90", "-45", "30", "180", "12.5"};
    const double factors[] = {50.0, 150.0, 200.0, 80.0, 125.0};
    int undos = 0;
    int redochecks = 0;
    for (int run = 0; run < runs; ++run) {
        std::mt19937 rng(seed + uint32_t(run));
        noCommand();
        const double zooms[] = {0.5, 1.0, 2.0};
        setView(zooms[rng() % 3], 0.0, 0.0, int(rng() % 2) * 100, int(rng() % 2) * 60);
        startDrawing(rng, free);
        ASSERT_FALSE(HasFatalFailure());
        std::fill(std::begin(f().lastoperation), std::end(f().lastoperation), false);
        // The states the ring should hold, oldest first: at most ten.
        std::deque<Store> history{live()};
        for (int step = 0; step < steps; ++step) {
            noCommand();
            f().keepout = rng() % 4 == 0;
            f().duplicate = rng() % 2 == 1;
            // A transform is often repeated by Redo at once, or undone.
            const bool repeatable =
                std::any_of(std::begin(f().lastoperation), std::end(f().lastoperation),
                            [](bool set) { return set; });
            const uint32_t choice = rng() % 6;
            const int op = !repeatable || choice > 2 ? int(rng() % 23) : (choice < 2 ? 19 : 15);
            const std::string when = "run " + std::to_string(run) + ", step " +
                                     std::to_string(step) + ", op " + std::to_string(op);
            SCOPED_TRACE(when);
            const bool any = f().objnum > sceneBase;
            const uint32_t span = uint32_t(f().objnum - sceneBase);
            const int32_t pick = any ? sceneBase + int32_t(rng() % span) : -1;
            const int32_t other = any ? sceneBase + int32_t(rng() % span) : -1;
            const TPoint end = any ? endOf(pick) : TPoint{300, 300};
            int wx, wy, wx2, wy2;
            sessionsteps::randomWindow(rng, {400, 300, 80, 300, 250}, wx, wy, wx2, wy2);
            const TPoint a = sessionsteps::randomPoint(rng);
            const TPoint b = sessionsteps::randomPoint(rng);
            int32_t slot = f().undoslot;
            Store before = live();
            bool undone = false;
            // A mirror, a rotation, a window copy or move and a window protrusion mark only what
            // they make, in the ring's states as well: Redo repeats on nothing older.
            bool marking = op == 6 || op == 7 || op == 8 || op == 11;
            // Edit > Undo while the command waits for its next click: the state before the last
            // snapshot comes back, and the command goes on from there.
            auto undoMeanwhile = [&] {
                f().UndoClkfunc();
                ++undos;
                if (history.size() > 1) {
                    history.pop_back();
                }
                EXPECT_TRUE(liveView() == history.back())
                    << "undo meanwhile: " << firstDifference(live(), history.back());
                slot = f().undoslot;
                before = live();
            };
            switch (op) {
            case 0: // a line
                sessionsteps::lineByMouse(a, b, click);
                break;
            case 1: // a circle by centre and rim
                sessionsteps::circleByMouse(rng, a, click);
                break;
            case 2: // a point
                f().drawpoint = true;
                click(a.x, a.y);
                break;
            case 3: // erase one object or a window
                f().eraseseg = true;
                f().winchk = rng() % 2 == 1;
                if (f().winchk) {
                    click(wx, wy);
                    click(wx2, wy2);
                } else {
                    click(end.x, end.y);
                }
                break;
            case 4: { // break an object where another crosses it
                if (!any) {
                    continue;
                }
                f().breakseg = true;
                click(end.x, end.y);
                if (f().breaksegsel) {
                    const TPoint at = middleOf(other);
                    click(at.x, at.y);
                }
                break;
            }
            case 5: // modify or erase the rout of one object or a window
                (rng() % 2 == 1 ? f().modify : f().eraserout) = true;
                f().winchk = rng() % 2 == 1;
                if (f().winchk) {
                    click(wx, wy);
                    click(wx2, wy2);
                } else {
                    click(end.x, end.y);
                }
                break;
            case 6: // mirror one object or a window about a line
                f().mirrorseg = true;
                f().winchk = rng() % 2 == 1;
                if (f().winchk) {
                    click(wx, wy);
                    click(wx2, wy2);
                } else {
                    click(end.x, end.y);
                }
                if (any) {
                    const TPoint at = middleOf(other);
                    click(at.x, at.y);
                }
                break;
            case 7: // rotate one object or a window by a typed angle
                f().rotateseg = f().inputrotation = true;
                f().winchk = rng() % 2 == 1;
                if (f().winchk) {
                    click(wx, wy);
                    click(wx2, wy2);
                } else {
                    click(end.x, end.y);
                }
                sessionsteps::typedRotationAngle(rng, angles, a, click);
                break;
            case 8: // rotate a window by the mouse
                f().rotateseg = f().winchk = true;
                click(wx, wy);
                click(wx2, wy2);
                click(a.x, a.y);
                click(a.x + 60, a.y);
                move(a.x + 30, a.y + 40);
                click(a.x - 20 + int(rng() % 40), a.y + 50);
                break;
            case 9: // scale one object or a window
                f().scalesel = true;
                f().inputvalue = factors[rng() % 5];
                f().winchk = rng() % 2 == 1;
                if (f().winchk) {
                    click(wx, wy);
                    click(wx2, wy2);
                } else {
                    click(end.x, end.y);
                }
                break;
            case 10: // copy or move one object by the mouse
                f().copyseg = true;
                click(end.x, end.y);
                click(a.x, a.y);
                move(b.x, b.y);
                click(b.x, b.y);
                break;
            case 11: // copy or move a window by the mouse
                f().copyseg = f().winchk = true;
                click(wx, wy);
                click(wx2, wy2);
                click(a.x, a.y);
                move(b.x, b.y);
                click(b.x, b.y);
                break;
            case 12: // protrude one object or a window about a focus
                f().protrusion = f().copyseg = f().drawline = f().oriset = true;
                f().inputvalue = factors[rng() % 5];
                f().winchk = rng() % 2 == 1;
                click(a.x, a.y);
                if (f().winchk) {
                    click(wx, wy);
                    click(wx2, wy2);
                } else {
                    click(end.x, end.y);
                }
                break;
            case 13: // routing by click, by window, or automatically
                if (rng() % 3 == 0) {
                    f().routprof = true;
                } else {
                    f().routprofsemiauto = true;
                    f().winchk = rng() % 2 == 1;
                }
                if (f().winchk) {
                    click(wx, wy);
                    click(wx2, wy2);
                } else {
                    click(end.x, end.y);
                }
                break;
            case 14: // a copy, rotation or mirror let go of half-way
                if (rng() % 2 == 1) {
                    f().copyseg = true;
                    click(end.x, end.y);
                    click(a.x, a.y);
                    move(b.x, b.y);
                } else {
                    f().rotateseg = f().winchk = true;
                    click(wx, wy);
                    click(wx2, wy2);
                    click(a.x, a.y);
                }
                f().EscStepBack();
                EXPECT_TRUE(liveView() == before) << firstDifference(live(), before);
                break;
            case 20: // Edit > Undo between the clicks of a command
                switch (rng() % 7) {
                case 0:
                    f().drawline = true;
                    click(a.x, a.y);
                    undoMeanwhile();
                    click(b.x, b.y);
                    break;
                case 1:
                    f().breakseg = true;
                    click(end.x, end.y);
                    undoMeanwhile();
                    if (f().objnum > 0) {
                        const TPoint at = middleOf(std::min(other, f().objnum - 1));
                        click(at.x, at.y);
                    }
                    break;
                case 2:
                    marking = true;
                    f().mirrorseg = true;
                    f().winchk = rng() % 2 == 1;
                    if (f().winchk) {
                        click(wx, wy);
                        click(wx2, wy2);
                    } else {
                        click(end.x, end.y);
                    }
                    undoMeanwhile();
                    if (f().objnum > 0) {
                        const TPoint at = middleOf(std::min(other, f().objnum - 1));
                        click(at.x, at.y);
                    }
                    break;
                case 3:
                    marking = true;
                    f().rotateseg = f().inputrotation = true;
                    click(end.x, end.y);
                    if (f().mirrorsegsel) {
                        box->Edit_X1->Text = angles[rng() % 5];
                        box->Butn_Continue->Click();
                    }
                    undoMeanwhile();
                    // The undo let go of the rotation: this click may take a new object, which
                    // Esc gives back.
                    click(a.x, a.y);
                    if (f().mirrorsegsel) {
                        f().EscStepBack();
                    }
                    break;
                case 4:
                    marking = true;
                    f().copyseg = f().winchk = true;
                    click(wx, wy);
                    click(wx2, wy2);
                    click(a.x, a.y);
                    move(b.x, b.y);
                    undoMeanwhile();
                    click(b.x, b.y);
                    break;
                case 5:
                    f().protrusion = f().copyseg = f().drawline = f().oriset = true;
                    f().inputvalue = factors[rng() % 5];
                    click(a.x, a.y);
                    undoMeanwhile();
                    click(end.x, end.y);
                    break;
                default:
                    f().drawcircle = true;
                    click(a.x, a.y);
                    undoMeanwhile();
                    click(a.x + 30, a.y);
                    break;
                }
                break;
            case 22: // an arc or a parabola through three clicks
                sessionsteps::curveThroughThree(rng, a, b, click);
                break;
            case 21: // a line or a point typed in its dialog: no click, so Redo still repeats
                if (rng() % 2 == 1) {
                    sessionsteps::typedLine(a, b);
                } else {
                    sessionsteps::typedPoint(a);
                }
                break;
            case 15:
            case 16: // Edit > Undo
                f().UndoClkfunc();
                undone = true;
                ++undos;
                break;
            case 19:
            default: { // Redo, then its undo and the same redo again
                f9();
                if (f().undoslot == slot) {
                    break; // nothing to redo, or refused
                }
                expectStoreSound(when + ", redo");
                const Store made = wholeLive();
                f().UndoClkfunc();
                EXPECT_TRUE(liveView() == before)
                    << "the undo of a redo: " << firstDifference(live(), before);
                f9();
                EXPECT_TRUE(wholeLiveView() == made)
                    << "the same redo again: " << firstDifference(wholeLive(), made);
                ++redochecks;
                break;
            }
            }
            const bool window = f().winchk;
            if (free >= 0) {
                // A window refused as too full leaves the command waiting for another, which
                // the step's later clicks may draw: the step ends as a user leaves it.
                f().EscStepBack();
            }
            noCommand();
            expectStoreSound(when);
            ASSERT_FALSE(HasFailure());
            // The model of the ring.
            if (undone) {
                if (history.size() > 1) {
                    history.pop_back();
                }
                EXPECT_TRUE(liveView() == history.back())
                    << "undo: " << firstDifference(live(), history.back());
            } else if (f().undoslot != slot) {
                EXPECT_EQ(f().undoslot, slot % UndoSnapshots + 1) << "one snapshot a command";
                if (marking || (op == 12 && window)) {
                    for (Store& s : history) {
                        std::fill(s.marks.begin(), s.marks.end(), false);
                    }
                }
                history.push_back(live());
                if (history.size() > size_t(UndoSnapshots)) {
                    history.pop_front();
                }
            } else {
                EXPECT_TRUE(liveView() == before)
                    << "changed without a snapshot: " << firstDifference(live(), before);
            }
            EXPECT_TRUE(liveView() == currentSnapshotView())
                << "the document at rest is not the ring's current state: "
                << firstDifference(live(), currentSnapshot());
            ASSERT_FALSE(HasFailure());
        }
    }
    EXPECT_GT(undos, 0);
    EXPECT_GT(redochecks, 0);
}

TEST_F(EditModelTest, RandomEditRunsKeepTheStoreAndTheUndoRingAndRedoRepeatsExactly) {
    randomEditRuns(30, 1000, -1, 40);
}

// The same runs with the drawing a few slots short of the capacity: commands refused there and
// made again once an erase or an undo frees room, Undo and Redo between them.
TEST_F(EditModelTest, RandomEditRunsNearTheCapacityKeepTheStoreAndTheUndoRing) {
    randomEditRuns(1, 5000, 1, 25);
}

// Every command that appends, with one free slot and with none. Each either makes its objects in
// the room there is (one snapshot, the store sound) or warns with the capacity message and
// changes nothing; none writes behind the store.
TEST_F(EditModelTest, AtTheCapacityEveryAppendFitsOrIsRefusedWithNothingChanged) {
    GoingOnSeam seam;
    TForm_InputParameter* box = Form_InputParameter;
    // The far corner of the work area holds the objects the scene does not use.
    const FilledSlots fillers(lineAt(2000, 1500, 2001, 1500));
    RaiseDocumentExtent(ObjectCapacity, 1);
    struct Row {
        const char* name;
        bool duplicate;
        int adds;  // objects the command adds when it runs
        int spare; // slots it needs beside them while it works (an arc rebuilt as it turns)
        std::function<void()> run;
    };
    auto typed = [box](const char* value) {
        box->Edit_X1->Text = value;
        box->Butn_Continue->Click();
    };
    auto redoOf = [](int kind) {
        std::fill(std::begin(f().lastoperation), std::end(f().lastoperation), false);
        f().lastoperation[kind] = true;
        f9();
    };
    const std::vector<Row> rows = {
        {"line", true, 1, 0,
         [] {
             f().drawline = true;
             click(600, 400);
             click(700, 450);
         }},
        {"circle", true, 1, 0,
         [] {
             f().drawcircle = true;
             click(600, 300);
             click(640, 300);
         }},
        {"point", true, 1, 0,
         [] {
             f().drawpoint = true;
             click(650, 200);
         }},
        {"arc by three points", true, 1, 0,
         [] {
             f().drawarc = true;
             click(500, 100);
             click(540, 60);
             click(580, 100);
         }},
        {"parabola by three points", true, 1, 0,
         [] {
             f().drawspline = true;
             click(500, 150);
             click(540, 110);
             click(580, 150);
         }},
        {"typed line", true, 1, 0,
         [] {
             sessionsteps::typedLine({500, 200}, {580, 240});
         }},
        {"typed point", true, 1, 0,
         [] {
             sessionsteps::typedPoint({520, 260});
         }},
        {"copy", true, 1, 0,
         [] {
             f().copyseg = true;
             click(120, 100);
             click(120, 100);
             move(120, 200);
             click(120, 200);
         }},
        {"move", false, 0, 0,
         [] {
             f().copyseg = true;
             click(120, 100);
             click(120, 100);
             move(120, 200);
             click(120, 200);
         }},
        {"mirror", true, 1, 0,
         [] {
             f().mirrorseg = true;
             click(120, 100);
             click(200, 130);
         }},
        {"mirror moving", false, 0, 0,
         [] {
             f().mirrorseg = true;
             click(120, 100);
             click(200, 130);
         }},
        {"rotate", true, 1, 0,
         [&typed] {
             f().rotateseg = f().inputrotation = true;
             click(120, 100);
             if (f().mirrorsegsel) {
                 typed("90");
                 click(300, 300);
             }
         }},
        {"rotate an arc", true, 1, 1,
         [&typed] {
             f().rotateseg = f().inputrotation = true;
             click(450, 300);
             if (f().mirrorsegsel) {
                 typed("30");
                 click(300, 300);
             }
         }},
        {"scale", true, 1, 0,
         [] {
             f().scalesel = true;
             f().inputvalue = 200.0;
             click(120, 100);
         }},
        {"scale an arc", true, 1, 0,
         [] {
             f().scalesel = true;
             f().inputvalue = 150.0;
             click(450, 300);
         }},
        {"protrude", true, 1, 0,
         [] {
             f().protrusion = f().copyseg = f().drawline = f().oriset = true;
             f().inputvalue = 80.0;
             click(200, 200);
             click(120, 100);
         }},
        {"break a line", true, 1, 0,
         [] {
             f().breakseg = true;
             click(120, 100);
             click(200, 130);
         }},
        {"break an arc", true, 1, 0,
         [] {
             f().breakseg = true;
             click(450, 300);
             click(440, 340);
         }},
        {"break a parabola", true, 1, 0,
         [] {
             f().breakseg = true;
             click(100, 400);
             click(150, 420);
         }},
        // The windows take the first end of the routed line only.
        {"copy a window", true, 1, 0,
         [] {
             f().copyseg = f().winchk = true;
             click(90, 90);
             click(110, 110);
             click(100, 100);
             move(100, 200);
             click(100, 200);
         }},
        {"mirror a window", true, 1, 0,
         [] {
             f().mirrorseg = f().winchk = true;
             click(90, 90);
             click(110, 110);
             click(200, 130);
         }},
        {"rotate a window", true, 1, 0,
         [&typed] {
             f().rotateseg = f().winchk = f().inputrotation = true;
             click(90, 90);
             click(110, 110);
             if (f().mirrorsegsel) {
                 typed("45");
                 click(300, 300);
             }
         }},
        {"scale a window", true, 1, 0,
         [] {
             f().scalesel = f().winchk = true;
             f().inputvalue = 50.0;
             click(90, 90);
             click(110, 110);
         }},
        {"protrude a window", true, 1, 0,
         [] {
             f().protrusion = f().copyseg = f().drawline = f().oriset = true;
             f().winchk = true;
             f().inputvalue = 80.0;
             click(200, 200);
             click(90, 90);
             click(110, 110);
         }},
        {"redo a copy", true, 1, 0,
         [&redoOf] {
             f().transbase = TPoint{0, 0};
             f().transpoint = TPoint{0, 5000};
             redoOf(0);
         }},
        {"redo a window copy", true, 1, 0,
         [&redoOf] {
             f().transbase = TPoint{0, 0};
             f().transpoint = TPoint{0, 5000};
             redoOf(1);
         }},
        {"redo a rotation", true, 1, 0,
         [&redoOf] {
             f().redorotationcentre = TPoint{85000, 85000};
             f().redorotationangle = 90.0;
             redoOf(2);
         }},
        {"redo a protrusion", true, 1, 0,
         [&redoOf] {
             f().transbase = TPoint{56000, 56000};
             f().redoprotrusionfactor = 125.0;
             redoOf(3);
         }},
    };
    Store before; // kept from case to case
    for (const Row& row : rows) {
        for (int free : {1, 0}) {
            const std::string when = std::string(row.name) + ", free " + std::to_string(free);
            SCOPED_TRACE(when);
            noCommand();
            f().duplicate = row.duplicate;
            f().keepout = false;
            // The scene at the end of the drawing: a line with a line across it, an arc with a
            // line across it, and a parabola with a line across it; the last object a line.
            fillers.into(ObjectArray);
            f().objnum = ObjectCapacity - free - 7;
            for (int32_t k = 0; k < ObjectCapacity; ++k) {
                RoutedFlagArray[k] = EditMarkArray[k] = WindowSelectionArray[k] = false;
                RoutIndexArray[k] = -1;
            }
            f().tracecnt = 0;
            addObject(lineAt(100, 100, 300, 100));
            addObject(lineAt(200, 50, 200, 150));
            addObject(arcAt(400, 300, 50, 0, 90));
            addObject(lineAt(400, 300, 470, 370));
            addParabola(100, 400, 150, 360, 200, 400);
            addObject(lineAt(150, 330, 150, 430));
            addObject(lineAt(600, 100, 700, 100));
            ASSERT_EQ(f().objnum, ObjectCapacity - free);
            ASSERT_TRUE(RoutDrawingObject(f(), f().objnum - 7, 0, false));
            f().tracecnt = 1;
            EditMarkArray[f().objnum - 7] = true; // what a window transform made last
            f().undoslot = 1;
            drawobject.Undo();
            wholeLiveView().copyTo(before);
            const int32_t slot = f().undoslot;
            const size_t boxes = seam.boxes.size();
            row.run();
            noCommand();
            expectStoreSound(when);
            const bool warned =
                std::any_of(seam.boxes.begin() + long(boxes), seam.boxes.end(), [](const auto& b) {
                    return b.text == miveltaattribute.UiTextTable[CapacityWarningSlot];
                });
            if (f().undoslot == slot) {
                EXPECT_TRUE(wholeLiveView() == before) << firstDifference(wholeLive(), before);
            } else {
                EXPECT_EQ(f().objnum, ObjectCapacity - free + row.adds);
                EXPECT_TRUE(liveView() == currentSnapshotView());
            }
            if (free < 1 + row.spare) { // every command works in a free slot
                EXPECT_TRUE(warned) << "no room, no warning";
            } else {
                EXPECT_NE(f().undoslot, slot) << "refused though its objects fit";
            }
        }
    }
    f().objnum = 0;
    f().tracecnt = 0;
}

// The window transforms and their redo on a window of several objects, a parabola and an arc
// among them, from no room to a slot or two more than they need: each makes every copy or warns
// and changes nothing.
TEST_F(EditModelTest, WindowCopiesOfSeveralObjectsNearTheCapacityMakeAllOrNothing) {
    GoingOnSeam seam;
    TForm_InputParameter* box = Form_InputParameter;
    const FilledSlots fillers(lineAt(2000, 1500, 2001, 1500)), empties(EmptyObjectRecord);
    RaiseDocumentExtent(ObjectCapacity, 1);
    struct Row {
        const char* name;
        std::function<void()> run;
    };
    auto typed = [box](const char* value) {
        box->Edit_X1->Text = value;
        box->Butn_Continue->Click();
    };
    // The window takes the six objects of the scene that lie left of x = 480 px.
    auto window = [] {
        click(50, 40);
        click(480, 450);
    };
    auto redoOf = [](int kind) {
        std::fill(std::begin(f().lastoperation), std::end(f().lastoperation), false);
        f().lastoperation[kind] = true;
        f9();
    };
    auto esc = [] {
        WORD key = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &key);
    };
    auto unmarked = [](Store s) {
        s.marks.assign(s.marks.size(), false);
        return s;
    };
    const std::vector<Row> rows = {
        {"copy a window",
         [&window] {
             f().copyseg = f().winchk = true;
             window();
             click(100, 100);
             move(100, 200);
             click(100, 200);
         }},
        {"mirror a window",
         [&window] {
             f().mirrorseg = f().winchk = true;
             window();
             click(650, 100);
         }},
        {"rotate a window",
         [&window, &typed] {
             f().rotateseg = f().winchk = f().inputrotation = true;
             window();
             if (f().mirrorsegsel) {
                 typed("45");
                 click(300, 300);
             }
         }},
        {"scale a window",
         [&window] {
             f().scalesel = f().winchk = true;
             f().inputvalue = 50.0;
             window();
         }},
        {"protrude a window",
         [&window] {
             f().protrusion = f().copyseg = f().drawline = f().oriset = true;
             f().winchk = true;
             f().inputvalue = 80.0;
             click(250, 250);
             window();
         }},
        {"redo a window copy",
         [&redoOf] {
             f().transbase = TPoint{0, 0};
             f().transpoint = TPoint{0, 5000};
             redoOf(1);
         }},
        {"redo a rotation",
         [&redoOf] {
             f().redorotationcentre = TPoint{85000, 85000};
             f().redorotationangle = 90.0;
             redoOf(2);
         }},
        {"redo a protrusion",
         [&redoOf] {
             f().transbase = TPoint{56000, 56000};
             f().redoprotrusionfactor = 125.0;
             redoOf(3);
         }},
    };
    constexpr int32_t SceneSize = 7;
    auto setUpScene = [&](int32_t free) {
        noCommand();
        f().duplicate = true;
        f().keepout = false;
        fillers.into(ObjectArray);
        for (int32_t k = 0; k < ObjectCapacity; ++k) {
            RoutedFlagArray[k] = EditMarkArray[k] = WindowSelectionArray[k] = false;
            RoutIndexArray[k] = -1;
        }
        empties.into(RoutObjectArray);
        f().objnum = ObjectCapacity - free - SceneSize;
        f().tracecnt = 0;
        addObject(lineAt(100, 100, 300, 100));
        addObject(lineAt(200, 50, 200, 150));
        addObject(arcAt(400, 300, 50, 0, 90));
        addObject(lineAt(400, 300, 470, 370));
        addParabola(100, 400, 150, 360, 200, 400);
        addObject(lineAt(150, 330, 150, 430));
        addObject(lineAt(600, 100, 700, 100));
        const int32_t first = f().objnum - SceneSize;
        ASSERT_TRUE(RoutDrawingObject(f(), first, 0, false));
        ASSERT_TRUE(RoutDrawingObject(f(), first + 4, 1, true));
        f().tracecnt = 2;
        // What a window transform made last: the six objects the window takes.
        std::fill(EditMarkArray + first, EditMarkArray + first + SceneSize - 1, true);
        f().undoslot = 1;
        drawobject.Undo();
    };
    Store before; // kept from case to case
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setUpScene(100);
        row.run();
        esc();
        noCommand();
        const int32_t made = f().objnum - (ObjectCapacity - 100);
        if (made <= 0) {
            ADD_FAILURE() << "nothing made with room to spare";
            continue;
        }
        for (int32_t free = 0; free <= made + 2; ++free) {
            const std::string when = std::string(row.name) + ", free " + std::to_string(free);
            SCOPED_TRACE(when);
            setUpScene(free);
            liveView().copyTo(before);
            const int32_t slot = f().undoslot;
            const size_t boxes = seam.boxes.size();
            row.run();
            esc(); // a command refused halfway is left as the user leaves it
            noCommand();
            expectStoreSound(when);
            const bool warned =
                std::any_of(seam.boxes.begin() + long(boxes), seam.boxes.end(), [](const auto& b) {
                    return b.text == miveltaattribute.UiTextTable[CapacityWarningSlot];
                });
            const bool snapshot = f().undoslot != slot;
            if (!snapshot) {
                EXPECT_TRUE(warned) << "refused without the warning";
                EXPECT_TRUE(liveView() == before) << firstDifference(live(), before);
            } else {
                EXPECT_FALSE(warned);
                EXPECT_EQ(f().objnum - (ObjectCapacity - free), made) << "all of it or nothing";
                EXPECT_TRUE(liveView() == currentSnapshotView());
                f().UndoClkfunc();
                // A window kind takes the edit marks off every state, the ring's too.
                EXPECT_TRUE(liveView().sameAs(before, false))
                    << "undo: " << firstDifference(unmarked(live()), unmarked(before));
            }
            if (free > made) {
                EXPECT_TRUE(snapshot) << "refused though its objects fit";
            } else if (free < made) {
                EXPECT_FALSE(snapshot) << "made with no room for it";
            }
        }
    }
    f().objnum = 0;
    f().tracecnt = 0;
}

// The generators, each driven as the mouse drives it, with no room left up to a few slots more
// than it makes: each either makes all its objects, stops with the capacity warning keeping a
// sound part of them (one snapshot, Undo gives the drawing before), or warns and changes nothing.
class GeneratorCapacityTest : public EditModelTest {
protected:
    void SetUp() override {
        EditModelTest::SetUp();
        Form_Pocket = new TForm_Pocket(nullptr);
        Form_Leader = new TForm_Leader(nullptr);
    }

    static void armOffsetMode(int32_t mode, bool window = false) {
        f().winchk = window;
        f().AutoContOffsetClick(f().AutomaticContourOffseting1);
        Form_Pocket->offsetautomode = mode;
        if (mode == 2) {
            f().drawline = f().copyseg = false;
            f().copysegsel = true;
        }
    }

    struct Row {
        const char* name;
        std::vector<ObjectRecord> scene; // at the end of the drawing
        // Slots it counts beside what it makes: the offset's two, a parabola's chain lines, the
        // fillet's construction.
        int spare;
        std::function<void()> run;
    };

    static std::vector<ObjectRecord> square() {
        return {lineAt(100, 100, 300, 100), lineAt(300, 100, 300, 300), lineAt(300, 300, 100, 300),
                lineAt(100, 300, 100, 100)};
    }

    // From x 28346 to 29346 units: ten chain lines of the step of 100.
    static ObjectRecord parabola() {
        ObjectRecord p = EmptyObjectRecord;
        p.objtype = ObjSpline;
        p.x1 = 28346;
        p.y1 = 28346;
        p.x2 = 29346;
        p.y2 = 28346;
        p.x3 = 28846;
        p.y3 = 28446;
        p.coefa = -0.0004;
        p.coefb = 2.0 * 0.0004 * 28846;
        p.coefc = 28446 - 0.0004 * 28846.0 * 28846.0;
        return p;
    }

    static void armLeader(int page) {
        Form_Leader->PageControl1->ActivePageIndex = page;
        Form_Leader->RadioButton1->Checked = true;
        Form_Leader->Button1->Click();
        const double defaults[5] = {1.0, 1.0, 2.0, 1.0, 1.0};
        std::copy(std::begin(defaults), std::end(defaults), Form_Leader->leaderdims);
    }

    // Each row with room to spare, then with none up to a few slots more than it needs.
    void runRows(const std::vector<Row>& rows) {
        GoingOnSeam seam;
        const FilledSlots fillers(lineAt(2000, 1500, 2001, 1500)), empties(EmptyObjectRecord);
        RaiseDocumentExtent(ObjectCapacity, 1);
        // The scene at the end of a drawing with `free` slots left; the ring holds it.
        auto setUpScene = [&](const Row& row, int32_t free) {
            noCommand();
            f().duplicate = true;
            f().keepout = false;
            f().firstpointplaced = false;
            f().parabolastep = 100;
            fillers.into(ObjectArray);
            for (int32_t k = 0; k < ObjectCapacity; ++k) {
                RoutedFlagArray[k] = EditMarkArray[k] = WindowSelectionArray[k] = false;
                RoutIndexArray[k] = -1;
            }
            empties.into(RoutObjectArray);
            f().objnum = ObjectCapacity - free - int32_t(row.scene.size());
            f().tracecnt = 0;
            for (const ObjectRecord& r : row.scene) {
                addObject(r);
            }
            f().undoslot = 1;
            drawobject.Undo();
        };
        Store before; // kept from case to case
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            const bool failedbefore = HasFailure();
            // With room to spare, the whole of it.
            setUpScene(row, 500);
            row.run();
            noCommand();
            const int32_t made = f().objnum - (ObjectCapacity - 500);
            const int32_t routs = f().tracecnt;
            if (made <= 0) {
                ADD_FAILURE() << "nothing made with room to spare";
                continue;
            }
            // Every slot count near none and near the need; between them every fourth.
            const int32_t need = made + row.spare;
            for (int32_t free = 0; free <= need + 2; free += free < 5 || free >= need - 4 ? 1 : 4) {
                const std::string when = std::string(row.name) + ", free " + std::to_string(free);
                SCOPED_TRACE(when);
                setUpScene(row, free);
                liveView().copyTo(before);
                const int32_t slot = f().undoslot;
                const size_t boxes = seam.boxes.size();
                row.run();
                noCommand();
                f().firstpointplaced = false;
                expectStoreSound(when);
                const bool warned = std::any_of(
                    seam.boxes.begin() + long(boxes), seam.boxes.end(), [](const auto& b) {
                        return b.text == miveltaattribute.UiTextTable[CapacityWarningSlot];
                    });
                const int32_t adds = f().objnum - (ObjectCapacity - free);
                if (free >= need) {
                    EXPECT_EQ(adds, made) << "the whole of it, with room for it";
                    EXPECT_EQ(f().tracecnt, routs);
                    EXPECT_FALSE(warned);
                } else {
                    EXPECT_TRUE(warned) << "no room, no warning";
                    EXPECT_LT(adds, made);
                }
                if (f().undoslot == slot) {
                    EXPECT_TRUE(liveView() == before) << firstDifference(live(), before);
                } else {
                    EXPECT_TRUE(liveView() == currentSnapshotView());
                    // One undo for each click that made something.
                    for (int undo = 0; undo < UndoSnapshots && f().undoslot != slot; ++undo) {
                        f().UndoClkfunc();
                    }
                    EXPECT_TRUE(liveView() == before)
                        << "undo: " << firstDifference(live(), before);
                }
                if (HasFailure() && !failedbefore) {
                    break; // the first slot count that fails tells it; the rest repeat it
                }
            }
        }
        f().objnum = 0;
        f().tracecnt = 0;
    }
};

TEST_F(GeneratorCapacityTest, OffsetsAndPocketsMakeAllOrASoundPartOrNothing) {
    runRows({
        {"automatic offset",
         {lineAt(100, 100, 300, 100)},
         1,
         [] {
             armOffsetMode(-1);
             click(200, 97);
         }},
        {"automatic offset of a parabola",
         {parabola()},
         12,
         [] {
             armOffsetMode(-1);
             click(102, 98);
         }},
        {"offset by window", square(), 2,
         [] {
             armOffsetMode(-1, true);
             click(200, 97);
             click(50, 50);
             click(350, 350);
         }},
        {"offset chain of two lines",
         {lineAt(100, 100, 300, 100), lineAt(300, 100, 300, 250)},
         1,
         [] {
             armOffsetMode(-1);
             click(200, 97);
             click(303, 175);
         }},
        {"offset by window of a parabola and a line",
         {parabola(), lineAt(100, 100, 200, 100)},
         14,
         [] {
             armOffsetMode(-1, true);
             click(150, 97);
             click(50, 50);
             click(350, 350);
         }},
        {"circular pocket of a size",
         {arcAt(200, 200, 40, 0, 360)},
         1,
         [] {
             Form_Pocket->circpocketsize = 1.7;
             armOffsetMode(0);
             click(238, 201);
         }},
        {"circular pocket",
         {arcAt(200, 200, 40, 0, 360)},
         1,
         [] {
             Form_Pocket->circpocketsize = 1.0;
             armOffsetMode(0);
             click(238, 201);
         }},
        {"contour pocket", square(), 2,
         [] {
             armOffsetMode(1);
             Form_Pocket->contpocketsize = 0.5;
             click(102, 200);
         }},
        {"contour pocket of the whole contour",
         {lineAt(100, 100, 160, 100), lineAt(160, 100, 160, 160), lineAt(160, 160, 100, 160),
          lineAt(100, 160, 100, 100)},
         2,
         [] {
             armOffsetMode(1);
             Form_Pocket->contpocketsize = -1.0;
             click(102, 130);
         }},
        {"zig-zag pocket, vertical strokes",
         {},
         0,
         [] {
             armOffsetMode(2, true);
             Form_Pocket->RadioButton8->Checked = true;
             click(100, 100);
             move(140, 125);
             click(140, 125);
         }},
        {"zig-zag pocket",
         {},
         0,
         [] {
             armOffsetMode(2, true);
             Form_Pocket->RadioButton1->Checked = true;
             click(100, 100);
             move(140, 125);
             click(140, 125);
         }},
    });
}

TEST_F(GeneratorCapacityTest, RevolutionFilletShapesLeadersAndTabMakeAllOrASoundPartOrNothing) {
    runRows({
        {"contour of revolution",
         {lineAt(400, 100, 300, 100), lineAt(300, 100, 300, 150), lineAt(300, 150, 100, 150)},
         0,
         [] {
             armOffsetMode(3);
             Form_Pocket->roughdepthperpass = 0.4;
             Form_Pocket->finishdepthperpass = 0.0;
             Form_Pocket->outmatclearance = 0.5;
             click(398, 100);
         }},
        {"contour of revolution with finishing passes",
         {lineAt(400, 100, 300, 100), lineAt(300, 100, 300, 150), lineAt(300, 150, 100, 150)},
         0,
         [] {
             armOffsetMode(3);
             Form_Pocket->roughdepthperpass = 0.4;
             Form_Pocket->finishdepthperpass = 0.1;
             Form_Pocket->finishpasscount = 2;
             Form_Pocket->outmatclearance = 0.5;
             click(398, 100);
         }},
        {"fillet",
         {lineAt(100, 100, 200, 100), lineAt(100, 200, 100, 100)},
         8,
         [] {
             armOffsetMode(4);
             f().filletradius = 0.5;
             click(115, 102);
         }},
        {"ellipse",
         {},
         0,
         [] {
             armOffsetMode(5);
             f().parabolastep = 2000;
             click(100, 100);
             click(160, 140);
         }},
        {"rectangle",
         {},
         0,
         [] {
             armOffsetMode(6);
             click(100, 100);
             click(160, 140);
         }},
        {"measurement leader",
         {},
         0,
         [] {
             armLeader(1);
             click(100, 300);
             click(200, 300);
             click(150, 250);
         }},
        {"reference leader",
         {},
         0,
         [] {
             armLeader(0);
             click(100, 300);
             click(150, 250);
             click(250, 250);
         }},
        {"tab",
         {lineAt(100, 100, 400, 100)},
         0,
         [] {
             Form_Pocket->tabwidth = 0.5;
             Form_Pocket->tabdepth = 0.2;
             Form_Pocket->CheckBox1->Checked = false;
             armOffsetMode(9);
             click(250, 100);
         }},
    });
}

} // namespace
