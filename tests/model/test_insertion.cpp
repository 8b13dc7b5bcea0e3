// The insertion protocol of merged parts and library drawings: records put before the first
// drawing object and the first rout object carry every per-object entry with their objects (as
// deletion does) and keep each routed object on its own rout object; insertions that would pass
// the capacity change nothing; and the integrity rules over explicit arrays.
#include "model/compute.h"
#include "model/objectstore.h"
#include "tests/model/documentfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using modeltest::DocumentTest;
using modeltest::lineRecord;
using modeltest::pointRecord;

// Checks front insertion and appending into the parallel per-object arrays and the rout object
// array, then the rule check that ties those arrays together. The tests set up the shared document
// arrays, call the insert or append functions, and read the same arrays and the counts objnum and
// tracecnt back. A routed object refers to its rout object by index, so an insertion in front of
// either array must keep that link intact. The last test builds its own small arrays and leaves
// the document's alone.
class InsertionTest : public DocumentTest {};

// Every per-object entry of objects 0..2 in one row, for comparison.
struct Entries {
    ObjectRecord object;
    bool routed, window, rotate, edit, redo;
    int32_t routindex;
    bool operator==(const Entries& o) const {
        return object == o.object && routed == o.routed && window == o.window &&
               rotate == o.rotate && edit == o.edit && redo == o.redo &&
               routindex == o.routindex;
    }
};

Entries entriesOf(int32_t i) {
    return {ObjectArray[i],        RoutedFlagArray[i], WindowSelectionArray[i],
            RotateSelectionArray[i], EditMarkArray[i], RedoMarkArray[i],
            RoutIndexArray[i]};
}

TEST_F(InsertionTest, FrontInsertionCarriesEveryEntryWithItsObject) {
    add(lineRecord(0, 0, 100, 0));
    add(pointRecord(50, 50));
    add(lineRecord(0, 100, 100, 100));
    route(2);
    route(0);
    // Each mark sits on only one of the three objects, so an entry left at its old index shows up
    // as a mismatch.
    WindowSelectionArray[1] = true;
    RotateSelectionArray[2] = true;
    EditMarkArray[0] = true;
    RedoMarkArray[1] = true;
    // Both snapshots are copies taken before the insertions, because the arrays they come from are
    // shifted in place.
    const std::vector<Entries> before = {entriesOf(0), entriesOf(1), entriesOf(2)};
    const std::vector<ObjectRecord> routs(RoutObjectArray, RoutObjectArray + 2);

    const ObjectRecord parts[2] = {pointRecord(7, 7), pointRecord(8, 8)};
    ASSERT_TRUE(InsertRoutObjectsAtFront(parts, 2));
    ASSERT_TRUE(InsertDrawingObjectsAtFront(parts, 2));

    ASSERT_EQ(f().objnum, 5);
    ASSERT_EQ(f().tracecnt, 4);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(ObjectArray[i], parts[i]);
        EXPECT_EQ(RoutObjectArray[i], parts[i]);
        const Entries fresh = entriesOf(i);
        // The new objects equal the records at the front of the rout array, yet they must stay
        // unrouted: equal contents make no link.
        EXPECT_FALSE(fresh.routed || fresh.window || fresh.rotate || fresh.edit || fresh.redo);
        EXPECT_EQ(fresh.routindex, -1);
    }
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Entries moved = entriesOf(i + 2);
        // Only a routed object's index may be used as a subscript; an unrouted one keeps its old
        // routindex and is compared without the shift.
        if (before[size_t(i)].routed) {
            EXPECT_EQ(RoutObjectArray[moved.routindex], routs[size_t(before[size_t(i)].routindex)])
                << "still on its own rout object";
            // Two rout objects went in front, so an old index of 1 must now read 3; taking 2 off
            // lets the whole row be compared with the snapshot.
            moved.routindex -= 2;
        }
        EXPECT_TRUE(moved == before[size_t(i)]);
    }
}

TEST_F(InsertionTest, InsertionsThatWouldPassTheCapacityChangeNothing) {
    const std::vector<ObjectRecord> two(2, pointRecord(1, 1));
    // Only the counts are raised. Two more records would make ObjectCapacity + 1, one more fits
    // exactly.
    f().objnum = ObjectCapacity - 1;
    f().tracecnt = ObjectCapacity - 1;
    EXPECT_FALSE(InsertDrawingObjectsAtFront(two.data(), 2));
    EXPECT_FALSE(InsertRoutObjectsAtFront(two.data(), 2));
    EXPECT_FALSE(AppendRoutObjects(two.data(), 2));
    EXPECT_EQ(f().objnum, ObjectCapacity - 1);
    EXPECT_EQ(f().tracecnt, ObjectCapacity - 1);
    EXPECT_EQ(ObjectArray[0], EmptyObjectRecord);
    EXPECT_EQ(RoutObjectArray[ObjectCapacity - 1], EmptyObjectRecord);
    EXPECT_TRUE(InsertDrawingObjectsAtFront(two.data(), 1));
    EXPECT_TRUE(AppendRoutObjects(two.data(), 1));
    EXPECT_EQ(f().objnum, ObjectCapacity);
    // The append writes at the old count, ObjectCapacity - 1, which is the last slot.
    EXPECT_EQ(RoutObjectArray[ObjectCapacity - 1], two[0]);
}

// The rules the integrity check applies, on a small part of one line and one point.
TEST_F(InsertionTest, RoutingRulesOverExplicitArrays) {
    const ObjectRecord line = lineRecord(0, 0, 100, 0);
    const ObjectRecord point = pointRecord(5, 5);
    ObjectRecord keptout = line;
    // Differs from the plain line in depth alone, so the keep-out cases can break no other rule.
    keptout.depth = KeepOutDepth;
    struct Case {
        const char* name;
        std::vector<ObjectRecord> objects, routs;
        std::vector<int32_t> indexes;
        bool broken;
    };
    const std::vector<Case> cases = {
        {"both routed", {line, point}, {point, line}, {1, 0}, false},
        {"nothing routed", {line, point}, {}, {-1, -1}, false},
        {"a rout object nobody owns", {line, point}, {line, point}, {0, -1}, true},
        {"a rout object of another kind", {line, point}, {line, line}, {0, 1}, true},
        {"more rout objects than objects", {line}, {line, line}, {0}, true},
        {"a routed keep-out object", {keptout}, {line}, {0}, true},
        {"a keep-out rout object", {line}, {keptout}, {0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool routed[2] = {};
        for (std::size_t i = 0; i < c.indexes.size(); ++i) {
            // The flag follows from the index, -1 meaning unrouted, so no case has the two
            // disagree.
            routed[i] = c.indexes[i] >= 0;
        }
        // Holds pointers into the case and the local flags, so it is used only within this pass.
        const RoutingArrays arrays = {c.objects.data(), int32_t(c.objects.size()),
                                      c.routs.data(),   int32_t(c.routs.size()),
                                      routed,           c.indexes.data(),
                                      int32_t(c.indexes.size())};
        EXPECT_EQ(RoutingRulesBroken(arrays), c.broken);
    }
}

} // namespace
