// Deleting drawing and rout objects: the two store operations and the protocol around them keep
// the drawing, its marks, the routing entries and the rout sequence in step, also with a full
// store, and refuse indexes and counts outside the arrays without changing anything.
#include "model/compute.h"

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "tests/support/startpictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// What a test expects of one drawing object: its id (kept in x1) and its four moving marks.
struct Expected {
    int32_t id;
    bool ws, rs, em, rm;
};

// An object's type follows from its id modulo 5, so neighbouring objects always differ in type and
// a record that ends up in the wrong slot shows in objtype as well as in x1.
const int32_t kTypes[] = {ObjLine, ObjCircle, ObjSpline, ObjRotatedSpline, ObjPoint};

// Keeps a plain model of the document beside the real arrays. A test fills both with makeDocument,
// runs an operation, applies the same step to the model with expectDeleted or expectUnrouted, and
// lets consistent() compare the two.
struct DeletionTest : testing::Test {
    std::vector<Expected> drawing; // expected drawing, in order
    std::vector<int32_t> routIds;  // expected rout sequence, by drawing object id

    void SetUp() override {
        testpictures::writeStartPictures();
        Application->CreateForm(&Form_Mivelta);
    }
    void TearDown() override {
        delete Form_Mivelta;
        // Cleared so that no later code sees a dangling pointer. A test may already have deleted
        // the form and set the pointer to null; the delete above then does nothing.
        Form_Mivelta = nullptr;
    }

    static ObjectRecord object(int32_t id) {
        ObjectRecord r = EmptyObjectRecord;
        r.x1 = id;
        r.y1 = -id;
        r.objtype = kTypes[id % 5];
        return r;
    }

    // n drawing objects; routOrder lists the objects to cut, in cutting order.
    void makeDocument(int32_t n, const std::vector<int32_t>& routOrder) {
        // Routing entries are reset over the whole capacity, not just the first n, because
        // consistent() also checks the slots from objnum upwards and a test may build several
        // documents in a row. Records and marks beyond n keep their old content.
        for (int32_t i = 0; i < ObjectCapacity; ++i) {
            RoutedFlagArray[i] = false;
            RoutIndexArray[i] = -1;
        }
        drawing.clear();
        for (int32_t i = 0; i < n; ++i) {
            // The id is the index at creation plus 1000 and stays with the object when deletions
            // move it to a lower index.
            const int32_t id = 1000 + i;
            ObjectArray[i] = object(id);
            // The four marks repeat with different periods, so a mark array that is not shifted
            // along with the records soon disagrees. Object 1 gets only the edit mark, object 2
            // the window selection and the redo mark.
            Expected e{id, i % 2 == 0, i % 3 == 0, i % 4 == 1, i % 5 == 2};
            WindowSelectionArray[i] = e.ws;
            RotateSelectionArray[i] = e.rs;
            EditMarkArray[i] = e.em;
            RedoMarkArray[i] = e.rm;
            drawing.push_back(e);
        }
        routIds.clear();
        // Links both directions: k is the place in the cutting order, i the drawing index. With
        // routOrder {2, 0, 3}, RoutIndexArray[2] is 0, RoutIndexArray[0] is 1, RoutIndexArray[3]
        // is 2, and routIds becomes 1002, 1000, 1003. The listed indexes must be below n and must
        // not repeat, since a repeat would overwrite the first link.
        for (size_t k = 0; k < routOrder.size(); ++k) {
            const int32_t i = routOrder[k];
            RoutObjectArray[k] = ObjectArray[i];
            RoutObjectArray[k].depth = 0.1 * double(k + 1); // a rout object has its own depth
            RoutedFlagArray[i] = true;
            RoutIndexArray[i] = int32_t(k);
            routIds.push_back(1000 + i);
        }
        Form_Mivelta->objnum = n;
        Form_Mivelta->tracecnt = int32_t(routOrder.size());
    }

    // The invariants that every deletion keeps, and the drawing and rout sequence expected.
    testing::AssertionResult consistent() const {
        const int32_t objnum = Form_Mivelta->objnum;
        const int32_t tracecnt = Form_Mivelta->tracecnt;
        // The counts come first because the loops below index drawing and routIds by them; a
        // mismatch could otherwise read past the end of these vectors.
        if (objnum != int32_t(drawing.size()) || tracecnt != int32_t(routIds.size())) {
            return testing::AssertionFailure()
                   << "counts " << objnum << ", " << tracecnt << " expected " << drawing.size()
                   << ", " << routIds.size();
        }
        // Marks each rout position once an object claims it, so that two objects pointing at the
        // same rout object are caught.
        std::vector<bool> used(size_t(tracecnt), false);
        int32_t routed = 0;
        for (int32_t i = 0; i < objnum; ++i) {
            const Expected& e = drawing[size_t(i)];
            if (ObjectArray[i].x1 != e.id || WindowSelectionArray[i] != e.ws ||
                RotateSelectionArray[i] != e.rs || EditMarkArray[i] != e.em ||
                RedoMarkArray[i] != e.rm) {
                return testing::AssertionFailure()
                       << "object " << i << " is not id " << e.id << " with its marks";
            }
            const int32_t r = RoutIndexArray[i];
            if (RoutedFlagArray[i] != (r >= 0)) {
                return testing::AssertionFailure() << "flag and index disagree at " << i;
            }
            if (r < 0) {
                continue;
            }
            // The range test must stand before the lookup, since used has only tracecnt elements.
            if (r >= tracecnt || used[size_t(r)]) {
                return testing::AssertionFailure() << "rout index " << r << " at " << i;
            }
            used[size_t(r)] = true;
            ++routed;
            // Only the type and the id are compared, because the depth of a rout object differs
            // from that of its drawing object.
            if (RoutObjectArray[r].objtype != ObjectArray[i].objtype ||
                RoutObjectArray[r].x1 != ObjectArray[i].x1) {
                return testing::AssertionFailure() << "rout object " << r << " is not object " << i;
            }
        }
        // The claimed positions are distinct and below tracecnt, so equal counts mean that every
        // rout object belongs to exactly one drawing object.
        if (routed != tracecnt) {
            return testing::AssertionFailure()
                   << routed << " routed objects, tracecnt " << tracecnt;
        }
        // The checks above would accept any permutation whose links match; this one pins the
        // cutting order itself.
        for (int32_t k = 0; k < tracecnt; ++k) {
            if (RoutObjectArray[k].x1 != routIds[size_t(k)]) {
                return testing::AssertionFailure() << "rout sequence differs at " << k;
            }
        }
        for (int32_t i = objnum; i < ObjectCapacity; ++i) {
            if (RoutedFlagArray[i] || RoutIndexArray[i] != -1) {
                return testing::AssertionFailure() << "stale routing entry at " << i;
            }
        }
        return testing::AssertionSuccess();
    }

    // The protocol applied to the expectations.
    void expectDeleted(int32_t index) {
        // The index counts positions before the deletion, so the id is read before the erase
        // shifts the rest. For an object that is not routed, the removal from routIds finds
        // nothing and changes nothing.
        const int32_t id = drawing[size_t(index)].id;
        drawing.erase(drawing.begin() + index);
        routIds.erase(std::remove(routIds.begin(), routIds.end(), id), routIds.end());
    }
    void expectUnrouted(int32_t index) {
        const int32_t id = drawing[size_t(index)].id;
        routIds.erase(std::remove(routIds.begin(), routIds.end(), id), routIds.end());
    }
};

} // namespace

// The cases the store's own description singles out, on the two operations themselves.
TEST_F(DeletionTest, OperationsOnSmallDocuments) {
    // The last object: objnum drops and no record moves.
    makeDocument(3, {});
    ASSERT_TRUE(compute.DeleteObjectFromArray(2));
    EXPECT_EQ(Form_Mivelta->objnum, 2);
    EXPECT_EQ(ObjectArray[0].x1, 1000);
    EXPECT_EQ(ObjectArray[1].x1, 1001);
    EXPECT_EQ(ObjectArray[2].x1, 1002); // the freed record is not cleared

    // Object 0 of three: records and marks move, routing entries stay except the freed slot's.
    makeDocument(3, {});
    // These entries are set by hand without rout objects behind them; 7 and 9 are merely values
    // that are easy to recognise afterwards. The document is therefore not consistent, and the
    // arrays are checked directly.
    RoutedFlagArray[0] = true, RoutIndexArray[0] = 7;
    RoutedFlagArray[2] = true, RoutIndexArray[2] = 9;
    ASSERT_TRUE(compute.DeleteObjectFromArray(0));
    EXPECT_EQ(Form_Mivelta->objnum, 2);
    EXPECT_EQ(ObjectArray[0].x1, 1001);
    EXPECT_EQ(ObjectArray[1].x1, 1002);
    // The model has not been told of the deletion, so the object now at i is still at i + 1 in
    // drawing.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(WindowSelectionArray[i], drawing[size_t(i) + 1].ws);
        EXPECT_EQ(RotateSelectionArray[i], drawing[size_t(i) + 1].rs);
        EXPECT_EQ(EditMarkArray[i], drawing[size_t(i) + 1].em);
        EXPECT_EQ(RedoMarkArray[i], drawing[size_t(i) + 1].rm);
    }
    // The entry of slot 0 stays although another object now occupies it: DeleteObjectFromArray
    // does not shift routing entries, so a caller has to bring them in step separately.
    EXPECT_TRUE(RoutedFlagArray[0]);
    EXPECT_EQ(RoutIndexArray[0], 7);
    EXPECT_FALSE(RoutedFlagArray[2]);
    EXPECT_EQ(RoutIndexArray[2], -1);

    // Without the object, no rout index changes; the rout records close up.
    makeDocument(4, {2, 0, 3});
    // Rout object 1 is drawing object 0. Its removal moves id 1003 from rout position 2 to 1, yet
    // RoutIndexArray[3] still says 2, so with false as the last argument the links are left for
    // the caller to correct.
    ASSERT_TRUE(compute.DeleteRoutObjectFromArray(1, 0, false));
    EXPECT_EQ(Form_Mivelta->tracecnt, 2);
    EXPECT_EQ(RoutIndexArray[0], 1);
    EXPECT_EQ(RoutIndexArray[2], 0);
    EXPECT_EQ(RoutIndexArray[3], 2);
    EXPECT_EQ(RoutObjectArray[1].x1, 1003);

    // Three routed objects 0, 1, 2: deleting object 1 leaves rout indexes 0 and 1.
    makeDocument(3, {0, 1, 2});
    // Two shifts meet here: the object with id 1002 moves from drawing index 2 to 1, and its rout
    // index drops from 2 to 1.
    ASSERT_TRUE(DeleteDrawingObject(1));
    expectDeleted(1);
    EXPECT_TRUE(consistent());
    EXPECT_EQ(RoutIndexArray[0], 0);
    EXPECT_EQ(RoutIndexArray[1], 1);
}

// Mixed deletions and unroutings in many orders keep every invariant after every step.
TEST_F(DeletionTest, ProtocolKeepsTheArraysInStep) {
    for (uint32_t seed : {1u, 7u, 42u, 1234u, 99991u}) {
        // Eight of the fourteen objects are routed, in an order unlike the drawing order, so
        // drawing and rout indexes cannot be confused unnoticed.
        makeDocument(14, {9, 2, 13, 0, 5, 11, 6, 1});
        ASSERT_TRUE(consistent()) << "seed " << seed;
        uint32_t state = seed;
        // A small linear congruential generator, so each seed replays the same sequence of steps.
        // Unsigned overflow wraps by definition, and the shift drops the lowest bits, which repeat
        // after short periods. The argument n must not be zero.
        auto next = [&state](uint32_t n) {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) % n;
        };
        // The loop ends because an object can be unrouted only once before it has to be deleted:
        // at most 8 unroutings and 14 deletions.
        while (Form_Mivelta->objnum > 0) {
            const int32_t index = int32_t(next(uint32_t(Form_Mivelta->objnum)));
            if (RoutedFlagArray[index] && next(3) == 0) {
                ASSERT_TRUE(UnroutDrawingObject(index));
                expectUnrouted(index);
            } else {
                ASSERT_TRUE(DeleteDrawingObject(index));
                expectDeleted(index);
            }
            ASSERT_TRUE(consistent()) << "seed " << seed << " objnum " << Form_Mivelta->objnum;
        }
    }
}

// A full store: every shift stays inside the arrays (the sanitizer watches each block's end).
TEST_F(DeletionTest, FullStoreDeletesTheLastAndTheFirst) {
    std::vector<int32_t> reversed(ObjectCapacity);
    for (int32_t k = 0; k < ObjectCapacity; ++k) {
        // Rout position 0 holds the last drawing object and the last rout position holds object 0.
        // Deleting the last object thus shifts all the rout records but no drawing record, and
        // deleting object 0 does the opposite.
        reversed[size_t(k)] = ObjectCapacity - 1 - k;
    }
    for (bool routed : {true, false}) {
        makeDocument(ObjectCapacity, routed ? reversed : std::vector<int32_t>{});
        ASSERT_TRUE(DeleteDrawingObject(ObjectCapacity - 1));
        expectDeleted(ObjectCapacity - 1);
        ASSERT_TRUE(consistent());
        ASSERT_TRUE(DeleteDrawingObject(0));
        expectDeleted(0);
        ASSERT_TRUE(consistent());
        EXPECT_EQ(Form_Mivelta->objnum, ObjectCapacity - 2);
        EXPECT_EQ(ObjectArray[0].x1, 1001);
    }

    // The operations alone, at the edge: the last rout object and the last drawing object.
    makeDocument(ObjectCapacity, reversed);
    // The last rout object belongs to drawing object 0. Passing true makes this call move the
    // routing entries down as well, which the next call does not do; together they amount to a
    // whole deletion.
    ASSERT_TRUE(compute.DeleteRoutObjectFromArray(ObjectCapacity - 1, 0, true));
    ASSERT_TRUE(compute.DeleteObjectFromArray(0));
    expectDeleted(0);
    EXPECT_TRUE(consistent());
    // One object is gone, so this is the last one left. It sits at rout position 0, and unrouting
    // it lowers every remaining rout index by one.
    ASSERT_TRUE(UnroutDrawingObject(ObjectCapacity - 2));
    expectUnrouted(ObjectCapacity - 2);
    EXPECT_TRUE(consistent());
}

// Out-of-range indexes and impossible counts are refused and nothing changes.
TEST_F(DeletionTest, RefusesIndexesOutsideTheArrays) {
    enum Op { DeleteObject, DeleteRout, DeleteRoutWithObject, Protocol, Unrout };
    struct Case {
        const char* what;
        Op op;
        // The two counts replace those of a normal five-object document, so a case can claim an
        // impossible size. DeleteRout ignores index, and the last two operations ignore routindex.
        int32_t objnum, tracecnt, index, routindex;
    } cases[] = {
        {"negative object index", DeleteObject, 5, 3, -1, 0},
        {"object index at objnum", DeleteObject, 5, 3, 5, 0},
        {"object index at the capacity", DeleteObject, ObjectCapacity, 3, ObjectCapacity, 0},
        {"objnum beyond the capacity", DeleteObject, ObjectCapacity + 1, 3, 0, 0},
        {"negative objnum", DeleteObject, -4, 3, 0, 0},
        {"negative rout index", DeleteRout, 5, 3, 0, -1},
        {"rout index at tracecnt", DeleteRout, 5, 3, 0, 3},
        {"tracecnt beyond the capacity", DeleteRout, 5, ObjectCapacity + 1, 0, 0},
        {"object of a rout deletion outside", DeleteRoutWithObject, 5, 3, 5, 0},
        {"negative object of a rout deletion", DeleteRoutWithObject, 5, 3, -2, 0},
        {"protocol index outside", Protocol, 5, 3, 7, 0},
        {"protocol on a flag whose index is outside", Protocol, 5, 3, 4, 0},
        {"unrouting an unrouted object", Unrout, 5, 3, 1, 0},
        {"unrouting an index outside", Unrout, 5, 3, -1, 0},
    };
    for (const Case& c : cases) {
        makeDocument(5, {0, 2, 3});
        RoutedFlagArray[4] = true; // corrupt: routed with no rout object
        // With three rout objects the valid rout indexes are 0 to 2, so 3 is the first one
        // outside.
        RoutIndexArray[4] = 3;
        Form_Mivelta->objnum = c.objnum;
        Form_Mivelta->tracecnt = c.tracecnt;
        // Eight entries cover the five objects and the three slots after them, so a shift or a
        // clearing that runs slightly too far also shows.
        std::vector<ObjectRecord> objects(ObjectArray, ObjectArray + 8);
        std::vector<ObjectRecord> routs(RoutObjectArray, RoutObjectArray + 8);
        std::vector<int32_t> indexes(RoutIndexArray, RoutIndexArray + 8);
        std::vector<bool> flags(RoutedFlagArray, RoutedFlagArray + 8);
        std::vector<bool> marks(WindowSelectionArray, WindowSelectionArray + 8);

        // Starts as true so that a case that reaches no call fails the check below.
        bool done = true;
        switch (c.op) {
        case DeleteObject:
            done = compute.DeleteObjectFromArray(c.index);
            break;
        case DeleteRout:
            done = compute.DeleteRoutObjectFromArray(c.routindex, 0, false);
            break;
        case DeleteRoutWithObject:
            done = compute.DeleteRoutObjectFromArray(c.routindex, c.index, true);
            break;
        case Protocol:
            done = DeleteDrawingObject(c.index);
            break;
        case Unrout:
            done = UnroutDrawingObject(c.index);
            break;
        }
        EXPECT_FALSE(done) << c.what;
        EXPECT_EQ(Form_Mivelta->objnum, c.objnum) << c.what;
        EXPECT_EQ(Form_Mivelta->tracecnt, c.tracecnt) << c.what;
        EXPECT_EQ(std::vector<ObjectRecord>(ObjectArray, ObjectArray + 8), objects) << c.what;
        EXPECT_EQ(std::vector<ObjectRecord>(RoutObjectArray, RoutObjectArray + 8), routs) << c.what;
        EXPECT_EQ(std::vector<int32_t>(RoutIndexArray, RoutIndexArray + 8), indexes) << c.what;
        EXPECT_EQ(std::vector<bool>(RoutedFlagArray, RoutedFlagArray + 8), flags) << c.what;
        EXPECT_EQ(std::vector<bool>(WindowSelectionArray, WindowSelectionArray + 8), marks)
            << c.what;
    }
}

TEST_F(DeletionTest, NothingHappensWithoutTheMainWindow) {
    makeDocument(3, {0});
    delete Form_Mivelta;
    // The operations can recognise a missing window only by the null pointer, so deleting the form
    // is not enough. The arrays live outside the form and can still be read afterwards.
    Form_Mivelta = nullptr;
    EXPECT_FALSE(compute.DeleteObjectFromArray(0));
    EXPECT_FALSE(compute.DeleteRoutObjectFromArray(0, 0, true));
    EXPECT_FALSE(DeleteDrawingObject(0));
    EXPECT_FALSE(UnroutDrawingObject(0));
    EXPECT_EQ(ObjectArray[0].x1, 1000);
    EXPECT_TRUE(RoutedFlagArray[0]);
}
