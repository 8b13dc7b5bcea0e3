// The object record and the store: the clearing template, field-by-field equality, what the
// static initialisation creates (each array its own block of the full capacity), what its
// finalisation releases, and releasing and reallocating the store.
#include "model/objectstore.h"

#include "model/staticinit.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "vcl/graphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// Every block of the store with its element size.
struct Block {
    void* ptr;
    size_t elem;
};

std::vector<Block> allBlocks() {
    std::vector<Block> b = {{ObjectArray, sizeof(ObjectRecord)},
                            {SavedObjectArray, sizeof(ObjectRecord)},
                            {ScratchObjectArray, sizeof(ObjectRecord)},
                            {RoutObjectArray, sizeof(ObjectRecord)},
                            {SavedRoutObjectArray, sizeof(ObjectRecord)},
                            {WindowSelectionArray, 1},
                            {RotateSelectionArray, 1},
                            {EditMarkArray, 1},
                            {RedoMarkArray, 1},
                            {RevolutionChainArray, 1},
                            {RoutedFlagArray, 1},
                            {RoutIndexArray, sizeof(int32_t)}};
    for (int s = 0; s < UndoSnapshots; ++s) {
        b.push_back({UndoObjectArray[s], sizeof(ObjectRecord)});
        b.push_back({UndoRoutObjectArray[s], sizeof(ObjectRecord)});
        b.push_back({UndoRoutedFlagArray[s], 1});
        b.push_back({UndoRoutIndexArray[s], sizeof(int32_t)});
        b.push_back({UndoEditMarkArray[s], 1});
    }
    return b;
}

} // namespace

TEST(ObjectRecord, EmptyRecordClearsEverythingButTheStandardTool) {
    const ObjectRecord& e = EmptyObjectRecord;
    const int32_t words[] = {e.x1,     e.y1,     e.x2,     e.y2,      e.x3,       e.y3,
                             e.radius, e.angle1, e.angle2, e.objtype, e.tapnumber};
    for (int32_t w : words) {
        EXPECT_EQ(w, 0);
    }
    EXPECT_EQ(e.coefa, 0.0);
    EXPECT_EQ(e.coefb, 0.0);
    EXPECT_EQ(e.coefc, 0.0);
    EXPECT_EQ(e.diameter, 0.3175);
    EXPECT_EQ(e.depth, 0.4);
    EXPECT_EQ(e.objtype, ObjEmpty);
    // The type codes are stored in files and compared as numbers.
    EXPECT_EQ(int(ObjSpline), 2);
    EXPECT_EQ(int(ObjLine), 3);
    EXPECT_EQ(int(ObjCircle), 4);
    EXPECT_EQ(int(ObjRotatedSpline), 5);
    EXPECT_EQ(int(ObjPoint), 6);
}

// Every field takes part in equality, and padding bytes do not.
TEST(ObjectRecord, EqualityComparesEveryFieldAndIgnoresPadding) {
    using Change = void (*)(ObjectRecord&);
    const Change changes[] = {
        [](ObjectRecord& r) { r.x1 = 1; },       [](ObjectRecord& r) { r.y1 = 1; },
        [](ObjectRecord& r) { r.x2 = 1; },       [](ObjectRecord& r) { r.y2 = 1; },
        [](ObjectRecord& r) { r.x3 = 1; },       [](ObjectRecord& r) { r.y3 = 1; },
        [](ObjectRecord& r) { r.radius = 1; },   [](ObjectRecord& r) { r.angle1 = 1; },
        [](ObjectRecord& r) { r.angle2 = 1; },   [](ObjectRecord& r) { r.objtype = 3; },
        [](ObjectRecord& r) { r.coefa = 1e-9; }, [](ObjectRecord& r) { r.coefb = -1; },
        [](ObjectRecord& r) { r.coefc = 2; },    [](ObjectRecord& r) { r.diameter = 0.3; },
        [](ObjectRecord& r) { r.depth = -1e6; }, [](ObjectRecord& r) { r.tapnumber = 18; },
    };
    for (size_t i = 0; i < sizeof(changes) / sizeof(changes[0]); ++i) {
        ObjectRecord r = EmptyObjectRecord;
        changes[i](r);
        EXPECT_FALSE(r == EmptyObjectRecord) << "field " << i;
        EXPECT_TRUE(r != EmptyObjectRecord) << "field " << i;
    }

    // Same fields over different padding bytes (set field by field, which leaves padding alone).
    ObjectRecord a, b;
    std::memset(&a, 0x00, sizeof a);
    std::memset(&b, 0xAB, sizeof b);
    for (ObjectRecord* r : {&a, &b}) {
        r->x1 = 1, r->y1 = 2, r->x2 = 3, r->y2 = 4, r->x3 = 5, r->y3 = 6;
        r->radius = 7, r->angle1 = 8, r->angle2 = 9, r->objtype = ObjCircle;
        r->coefa = 0.5, r->coefb = 0.25, r->coefc = 0.125, r->diameter = 0.3175, r->depth = 0.4;
        r->tapnumber = 3;
    }
    ASSERT_NE(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_TRUE(a == b);
}

// Made before main: every array a block of its own, usable from its first to its last entry
// (the sanitizer checks the block sizes), and nothing written to one shows in another.
TEST(ObjectStore, StaticInitialisationAllocatesEveryArrayAsItsOwnBlock) {
    ASSERT_TRUE(ObjectStoreAllocated());
    const std::vector<Block> blocks = allBlocks();
    ASSERT_EQ(blocks.size(), 12u + 5u * UndoSnapshots);
    std::set<void*> distinct;
    for (const Block& b : blocks) {
        ASSERT_NE(b.ptr, nullptr);
        distinct.insert(b.ptr);
    }
    EXPECT_EQ(distinct.size(), blocks.size());

    for (size_t i = 0; i < blocks.size(); ++i) {
        auto* bytes = static_cast<unsigned char*>(blocks[i].ptr);
        std::memset(bytes, int(i), blocks[i].elem);
        std::memset(bytes + (ObjectCapacity - 1) * blocks[i].elem, int(i), blocks[i].elem);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(blocks[i].ptr);
        EXPECT_EQ(bytes[0], i) << i;
        EXPECT_EQ(bytes[(ObjectCapacity - 1) * blocks[i].elem + blocks[i].elem - 1], i) << i;
    }
}

TEST(ObjectStore, StaticInitialisationBuildsTheSharedObjects) {
    for (TBitmap* bitmap : UiBitmaps) {
        ASSERT_NE(bitmap, nullptr);
        EXPECT_TRUE(bitmap->Empty());
    }
    ASSERT_NE(ExportLineBuffer, nullptr);
    EXPECT_TRUE(ExportLineBuffer[0].empty());
    EXPECT_TRUE(ExportLineBuffer[ExportLineCapacity - 1].empty());
    EXPECT_EQ(blanktext, std::string(89, ' '));
    EXPECT_EQ(versiontext, "1.1.28.19");
    EXPECT_EQ(producttitle, "Mivelta");
    EXPECT_EQ(diameterlabel, "Drill Diameter");
    EXPECT_EQ(depthlabel, "Depth of Cut and ");
    EXPECT_TRUE(miveltaattribute.UiTextTable[0].empty());
    EXPECT_TRUE(miveltaattribute.UiTextTable[UiTextSlots - 1].empty());
    EXPECT_TRUE(miveltaattribute.savedtiptext.empty());
    EXPECT_TRUE(unitconv.metric);
    EXPECT_FALSE(unitconv.imperial);
    EXPECT_EQ(unitconv.unitsperinch, 14400.0);
    EXPECT_EQ(unitconv.pixtomach, 0.0);
}

// The finalisation gives back the texts only; the store and the pictures are the exit
// routine's, which releases them with ReleaseObjectStore and ReleaseUiBitmaps.
TEST(ObjectStore, FinalisationReleasesTextsAndTheExitRoutineTheRest) {
    miveltaattribute.UiTextTable[415] = "Project exceeded 99% memory capacity.";
    miveltaattribute.cursortext = "X: 1.0000";
    Mivelta1_StaticFinal();
    EXPECT_EQ(ExportLineBuffer, nullptr);
    EXPECT_TRUE(versiontext.empty());
    EXPECT_TRUE(blanktext.empty());
    EXPECT_TRUE(miveltaattribute.UiTextTable[415].empty());
    EXPECT_TRUE(miveltaattribute.cursortext.empty());
    EXPECT_TRUE(ObjectStoreAllocated());
    EXPECT_NE(UiBitmaps[15], nullptr);

    ReleaseObjectStore();
    ReleaseUiBitmaps();
    for (const Block& b : allBlocks()) {
        EXPECT_EQ(b.ptr, nullptr);
    }
    EXPECT_FALSE(ObjectStoreAllocated());
    EXPECT_EQ(UiBitmaps[0], nullptr);
    ReleaseObjectStore(); // the exit routine may run it again after a refusal: harmless
    ReleaseUiBitmaps();

    AllocateObjectStore();
    for (const Block& b : allBlocks()) {
        EXPECT_NE(b.ptr, nullptr);
    }
}
