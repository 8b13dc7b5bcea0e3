// The undo ring: stepping back through the last ten states after a loaded document or a fresh
// start, the oldest state kept once nine steps are undone, editing after an undo, the rollback of
// a half-done change, the Edit menu item, no step while a merged part is placed, and an undo
// after the integrity check discarded the routing.
#include "model/undo.h"

#include "model/capacityguard.h"
#include "model/compute.h"
#include "render/drawobject.h"
#include "tests/model/documentfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"

#include <algorithm>
#include <vector>

namespace {

using modeltest::lineRecord;
using modeltest::pointRecord;

constexpr int32_t Shown = 24; // entries compared; edits never reach past them

// The parts of a document a snapshot keeps.
struct State {
    int32_t objnum = 0;
    int32_t tracecnt = 0;
    std::vector<ObjectRecord> objects, routs;
    std::vector<bool> flags, marks;
    std::vector<int32_t> indexes;

    bool operator==(const State& o) const {
        return objnum == o.objnum && tracecnt == o.tracecnt && objects == o.objects &&
               routs == o.routs && flags == o.flags && marks == o.marks && indexes == o.indexes;
    }
};

State live() {
    State s;
    s.objnum = Form_Mivelta->objnum;
    s.tracecnt = Form_Mivelta->tracecnt;
    s.objects.assign(ObjectArray, ObjectArray + Shown);
    s.routs.assign(RoutObjectArray, RoutObjectArray + Shown);
    s.flags.assign(RoutedFlagArray, RoutedFlagArray + Shown);
    s.marks.assign(EditMarkArray, EditMarkArray + Shown);
    s.indexes.assign(RoutIndexArray, RoutIndexArray + Shown);
    return s;
}

class UndoTest : public modeltest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        UpdateWorkPixels();
    }

    // A project as the reader leaves it: two lines and a point, two of them routed, in every
    // snapshot of the ring.
    void loadDocument() {
        add(lineRecord(10, 10, 200, 10));
        add(pointRecord(50, 60));
        add(lineRecord(0, 0, 30, 40));
        route(2);
        route(0);
        StoreDocumentInAllSnapshots();
    }

    // Edit e changes an existing object, appends one (routed every other edit), deletes one
    // every fourth edit, marks what it made, and ends with the snapshot every edit takes.
    void edit(int32_t e) {
        ObjectArray[0].x2 = 1000 + e;
        const int32_t i = add(lineRecord(e * 10, e, e * 10 + 5, e + 7));
        if (e % 2 == 1) {
            route(i);
        }
        if (e % 4 == 0 && f().objnum > 2) {
            ASSERT_TRUE(DeleteDrawingObject(1));
        }
        std::fill_n(EditMarkArray, Shown, false);
        EditMarkArray[f().objnum - 1] = true;
        drawobject.Undo();
    }

    // history[e]: the state after edit e; history[0] the state before the first edit.
    std::vector<State> editTimes(int32_t n) {
        std::vector<State> history{live()};
        for (int32_t e = 1; e <= n; ++e) {
            edit(e);
            history.push_back(live());
        }
        return history;
    }

    void paintMark() { f().Canvas->Pixels[10][10] = clLime; }
    bool markStillThere() { return f().Canvas->Pixels[10][10] == clLime; }
};

// Each undo steps back one state until nine are undone (or the state before the first edit is
// reached); later undos keep restoring that oldest state.
TEST_F(UndoTest, StepsBackAtMostNineStatesThenKeepsTheOldest) {
    struct Case {
        bool loaded;
        int32_t edits;
        int32_t undos;
    };
    const Case cases[] = {{true, 15, 13}, {true, 3, 5},  {true, 9, 11},
                          {true, 10, 12}, {false, 4, 6}, {false, 20, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE("edits " + std::to_string(c.edits) + (c.loaded ? " after a load" : ""));
        f().varinitnewcadobjects();
        if (c.loaded) {
            loadDocument();
        }
        const std::vector<State> history = editTimes(c.edits);
        for (int32_t j = 1; j <= c.undos; ++j) {
            f().UndoClkfunc();
            const int32_t expected = std::max(c.edits - j, std::max(c.edits - 9, 0));
            ASSERT_TRUE(live() == history[size_t(expected)])
                << "after undo " << j << ", expected edit " << expected;
            ASSERT_TRUE(routingConsistent()) << "after undo " << j;
        }
    }
}

// The next snapshot goes into the slot after the restored one, so a later undo returns there.
TEST_F(UndoTest, EditingAfterAnUndoContinuesFromTheRestoredState) {
    loadDocument();
    const std::vector<State> history = editTimes(5);
    f().UndoClkfunc();
    f().UndoClkfunc();
    ASSERT_TRUE(live() == history[3]);
    edit(40);
    const State afterNewEdit = live();
    EXPECT_FALSE(afterNewEdit == history[4]);
    f().UndoClkfunc();
    EXPECT_TRUE(live() == history[3]);
    f().UndoClkfunc();
    EXPECT_TRUE(live() == history[2]);
}

// A snapshot followed at once by an undo discards a half-done change and leaves the ring as it
// was: the slot stays and a further undo still reaches the state before.
TEST_F(UndoTest, SnapshotThenUndoRollsBackAHalfDoneChange) {
    loadDocument();
    const std::vector<State> history = editTimes(12);
    const int32_t slot = f().undoslot;

    ObjectArray[0].y1 = -77;
    route(add(pointRecord(3, 3)));
    std::fill_n(EditMarkArray, Shown, true);
    ASSERT_TRUE(DeleteDrawingObject(1));
    drawobject.Undo();
    f().UndoClkfunc();

    EXPECT_TRUE(live() == history[12]);
    EXPECT_EQ(f().undoslot, slot);
    f().UndoClkfunc();
    EXPECT_TRUE(live() == history[11]);
}

TEST_F(UndoTest, AfterAResetUndoRestoresNothingButRepaints) {
    ASSERT_EQ(f().undoslot, 0);
    add(lineRecord(1, 2, 3, 4));
    const State before = live();
    paintMark();
    f().UndoClkfunc();
    EXPECT_TRUE(live() == before);
    EXPECT_EQ(f().undoslot, 0);
    EXPECT_FALSE(markStillThere());
    EXPECT_FALSE(f().repainting);
}

TEST_F(UndoTest, WhileAMergedPartIsPlacedUndoDoesNothingAtAll) {
    loadDocument();
    editTimes(3);
    const State before = live();
    const int32_t slot = f().undoslot;
    f().mergesel = true;
    paintMark();
    f().UndoClkfunc();
    EXPECT_TRUE(live() == before);
    EXPECT_EQ(f().undoslot, slot);
    EXPECT_TRUE(markStillThere());
}

TEST_F(UndoTest, TheEditMenuItemUndoesOneStep) {
    loadDocument();
    const std::vector<State> history = editTimes(2);
    f().Undo2->Click();
    EXPECT_TRUE(live() == history[1]);
}

// Once the integrity check has discarded the routing, every snapshot must be routing-free as a
// whole, rout count included: an undo then brings back the drawing without any routing.
TEST_F(UndoTest, UndoAfterAnIntegrityCorrectionRestoresAConsistentDocument) {
    loadDocument();
    const std::vector<State> history = editTimes(7);
    ASSERT_GT(f().tracecnt, 0);
    RoutIndexArray[0] = f().tracecnt + 3; // damage: an index past the rout sequence

    ASSERT_TRUE(compute.integritycheck());
    EXPECT_EQ(vcltest::seam().beeps, 3);
    ASSERT_TRUE(routingConsistent());

    for (int32_t j = 1; j <= 10; ++j) {
        f().UndoClkfunc();
        ASSERT_TRUE(routingConsistent()) << "after undo " << j;
        EXPECT_EQ(f().tracecnt, 0);
        EXPECT_FALSE(compute.integritycheck()) << "after undo " << j;
        const int32_t expected = std::max(7 - j, 0);
        EXPECT_EQ(f().objnum, history[size_t(expected)].objnum);
        EXPECT_TRUE(
            std::equal(ObjectArray, ObjectArray + Shown, history[size_t(expected)].objects.begin()))
            << "the drawing of edit " << expected;
    }
    EXPECT_EQ(vcltest::seam().beeps, 3);
}

// With the whole store in use: a document that reaches the capacity with its edits, every slot
// of the drawing, the rout sequence and the per-object arrays compared after each undo.
TEST_F(UndoTest, WithTheWholeStoreInUseEveryUndoRestoresEverySlot) {
    // Each edit appends one object and every fourth then deletes one: the twelfth fills the last
    // slot before its deletion.
    const int32_t edits = 12;
    const int32_t base = ObjectCapacity - 10;
    for (int32_t i = 0; i < base; ++i) {
        add(pointRecord(i % 5000, i / 5000));
        if (i % 3 == 0) {
            route(i);
        }
    }
    StoreDocumentInAllSnapshots();

    // Every slot of the five arrays a snapshot keeps, folded into one number.
    auto whole = [] {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](int64_t v) { h = (h ^ uint64_t(v)) * 1099511628211ull; };
        for (int32_t i = 0; i < ObjectCapacity; ++i) {
            const ObjectRecord& o = ObjectArray[i];
            const ObjectRecord& r = RoutObjectArray[i];
            mix(o.x1), mix(o.y1), mix(o.objtype), mix(int64_t(o.depth * 1e6));
            mix(r.x1), mix(r.y1), mix(r.objtype), mix(int64_t(r.diameter * 1e6));
            mix(RoutedFlagArray[i]), mix(RoutIndexArray[i]), mix(EditMarkArray[i]);
        }
        mix(f().objnum), mix(f().tracecnt);
        return h;
    };
    std::vector<uint64_t> history{whole()};
    for (int32_t e = 1; e <= edits; ++e) {
        edit(e);
        history.push_back(whole());
    }
    ASSERT_EQ(f().objnum, ObjectCapacity - 1);
    vcltest::seam().QueueBox(IDOK);
    EXPECT_FALSE(CapacityGuard(f().objnum, 2)) << "the store is all but full";
    for (int32_t j = 1; j <= 11; ++j) {
        f().UndoClkfunc();
        const int32_t expected = std::max(edits - j, edits - 9);
        ASSERT_EQ(whole(), history[size_t(expected)])
            << "after undo " << j << ", expected edit " << expected;
        ASSERT_TRUE(routingConsistent()) << "after undo " << j;
    }
}

} // namespace
