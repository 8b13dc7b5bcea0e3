// The object record and the store: the clearing template, field-by-field equality, what the
// static initialisation creates (each array its own block of the full capacity, every slot clear),
// clearing and copying slots from any point, a write past either end of any array reported, what
// its finalisation releases, and releasing and reallocating the store.
#include "model/objectstore.h"

#include "model/staticinit.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "vcl/graphics.h"

#include <gtest/gtest.h>

#include <sanitizer/asan_interface.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <set>
#include <string>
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

// Every array of the store with what a clear slot holds, and a way to write one slot with
// something else.
struct Array {
    std::string name;
    std::function<bool(int32_t)> clear; // slot i holds the clear state
    std::function<void(int32_t)> write; // slot i takes something else
};

template <typename T> Array arrayOf(const std::string& name, T* a, T clear, T other) {
    return {name, [a, clear](int32_t i) { return a[i] == clear; },
            [a, other](int32_t i) { a[i] = other; }};
}

std::vector<Array> everyArray() {
    ObjectRecord other = EmptyObjectRecord;
    other.x1 = 7;
    other.depth = -1;
    std::vector<Array> v;
    auto records = [&](const std::string& name, ObjectRecord* a) {
        v.push_back(arrayOf(name, a, EmptyObjectRecord, other));
    };
    auto marks = [&](const std::string& name, bool* a, bool clear) {
        v.push_back(arrayOf(name, a, clear, !clear));
    };
    auto indexes = [&](const std::string& name, int32_t* a) {
        v.push_back(arrayOf<int32_t>(name, a, -1, 12));
    };
    records("ObjectArray", ObjectArray);
    records("SavedObjectArray", SavedObjectArray);
    records("ScratchObjectArray", ScratchObjectArray);
    records("RoutObjectArray", RoutObjectArray);
    records("SavedRoutObjectArray", SavedRoutObjectArray);
    marks("WindowSelectionArray", WindowSelectionArray, false);
    marks("RotateSelectionArray", RotateSelectionArray, false);
    marks("EditMarkArray", EditMarkArray, false);
    marks("RedoMarkArray", RedoMarkArray, false);
    marks("RevolutionChainArray", RevolutionChainArray, false);
    marks("RoutedFlagArray", RoutedFlagArray, false);
    indexes("RoutIndexArray", RoutIndexArray);
    marks("ChainVisitedArray", ChainVisitedArray, false);
    marks("DrawPendingArray", DrawPendingArray, true);
    marks("PrintPendingArray", PrintPendingArray, true);
    for (int s = 0; s < UndoSnapshots; ++s) {
        const std::string n = "[" + std::to_string(s) + "]";
        records("UndoObjectArray" + n, UndoObjectArray[s]);
        records("UndoRoutObjectArray" + n, UndoRoutObjectArray[s]);
        marks("UndoRoutedFlagArray" + n, UndoRoutedFlagArray[s], false);
        indexes("UndoRoutIndexArray" + n, UndoRoutIndexArray[s]);
        marks("UndoEditMarkArray" + n, UndoEditMarkArray[s], false);
    }
    return v;
}

// The first slot from `from` on that is not clear, or -1.
int32_t firstNotClear(const Array& a, int32_t from) {
    for (int32_t i = from; i < ObjectCapacity; ++i) {
        if (!a.clear(i)) {
            return i;
        }
    }
    return -1;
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

// Before any window exists every slot of every array already reads as its clear state, and the
// main window's constructor has nothing left to write.
TEST(ObjectStore, EverySlotStartsInItsClearState) {
    const std::vector<Array> arrays = everyArray();
    ASSERT_EQ(arrays.size(), 15u + 5u * UndoSnapshots);
    for (const Array& a : arrays) {
        EXPECT_EQ(firstNotClear(a, 0), -1) << a.name;
    }
}

// Clearing from any slot (page edges, slots across a page edge, the last slot) leaves the slots
// before it alone and makes every slot from it on clear; slots around it, at both ends and spread
// over the array are written first.
TEST(ObjectStore, ClearSlotsClearsFromAnySlotAndKeepsTheSlotsBefore) {
    const int32_t froms[] = {
        0, 1, 46, 47, 93, 4095, 4096, 4097, 50000, ObjectCapacity - 1, ObjectCapacity};
    std::vector<Array> arrays = everyArray();
    // A record array, a mark array clear at true, an index array and a mark array clear at false.
    const std::vector<std::string> names = {"ObjectArray", "DrawPendingArray", "RoutIndexArray",
                                            "UndoEditMarkArray[3]"};
    std::vector<Array> cleared;
    for (const Array& a : arrays) {
        if (std::find(names.begin(), names.end(), a.name) != names.end()) {
            cleared.push_back(a);
        }
    }
    ASSERT_EQ(cleared.size(), names.size());
    for (int32_t from : froms) {
        SCOPED_TRACE("from " + std::to_string(from));
        std::vector<int32_t> written = {0, 1, ObjectCapacity - 1};
        for (int32_t i = std::max(0, from - 60); i < std::min(ObjectCapacity, from + 60); ++i) {
            written.push_back(i);
        }
        for (int32_t i = 0; i < ObjectCapacity; i += 997) {
            written.push_back(i);
        }
        for (const Array& a : cleared) {
            for (int32_t i : written) {
                a.write(i);
            }
        }
        ClearSlots(ObjectArray, from);
        ClearSlots(DrawPendingArray, from);
        ClearSlots(RoutIndexArray, from);
        ClearSlots(UndoEditMarkArray[3], from);
        for (const Array& a : cleared) {
            EXPECT_EQ(firstNotClear(a, from), -1) << a.name;
            for (int32_t i : written) {
                if (i < from && a.clear(i)) {
                    ADD_FAILURE() << a.name << " slot " << i << " before " << from;
                    break;
                }
            }
        }
    }
    ClearSlots(ObjectArray, -5); // clamped: the whole array
    EXPECT_EQ(firstNotClear(cleared[0], 0), -1);

    // The constructor's clearing: every array, whatever was written where.
    for (const Array& a : arrays) {
        for (int32_t i : {0, 4096, 77777, ObjectCapacity - 1}) {
            a.write(i);
        }
    }
    ClearObjectStore();
    for (const Array& a : arrays) {
        EXPECT_EQ(firstNotClear(a, 0), -1) << a.name << " after ClearObjectStore";
    }
}

// A copy takes the slots before the count and leaves the target clear beyond, whatever it held.
TEST(ObjectStore, CopySlotsTakesTheUsedPartAndClearsTheRest) {
    const int32_t counts[] = {0, 1, 47, 300, ObjectCapacity};
    for (int32_t count : counts) {
        SCOPED_TRACE("count " + std::to_string(count));
        ClearObjectStore();
        for (int32_t i = 0; i < ObjectCapacity; ++i) {
            RoutObjectArray[i] = EmptyObjectRecord;
            RoutObjectArray[i].x2 = i;
            UndoRoutObjectArray[2][i].y2 = -1;
            DrawPendingArray[i] = i % 3 == 0;
            PrintPendingArray[i] = false;
            UndoRoutIndexArray[4][i] = 3;
        }
        for (int32_t i = 0; i < 600; ++i) {
            RoutIndexArray[i] = i;
        }
        CopySlots(RoutObjectArray, UndoRoutObjectArray[2], count);
        CopySlots(DrawPendingArray, PrintPendingArray, count);
        CopySlots(RoutIndexArray, UndoRoutIndexArray[4], count);
        for (int32_t i = 0; i < ObjectCapacity; ++i) {
            const bool copied = i < count;
            ObjectRecord expected = EmptyObjectRecord;
            expected.x2 = copied ? i : 0;
            if (UndoRoutObjectArray[2][i] != expected ||
                PrintPendingArray[i] != (copied ? i % 3 == 0 : true) ||
                UndoRoutIndexArray[4][i] != (copied ? (i < 600 ? i : -1) : -1)) {
                ADD_FAILURE() << "slot " << i;
                break;
            }
        }
    }
}

// Each array ends at a page that cannot be touched, and the bytes before its first slot are
// poisoned for the address sanitizer: the kernel refuses to read the byte after the last slot
// (EFAULT rather than a signal, so every array is checked in this process).
TEST(ObjectStore, EveryArrayEndsAtAGuardPage) {
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    const std::vector<Block> blocks = allBlocks();
    std::vector<Block> all = blocks;
    all.push_back({ChainVisitedArray, 1});
    all.push_back({DrawPendingArray, 1});
    all.push_back({PrintPendingArray, 1});
    for (const Block& b : all) {
        const auto* first = static_cast<const unsigned char*>(b.ptr);
        const unsigned char* end = first + std::size_t(ObjectCapacity) * b.elem;
        char drained;
        EXPECT_EQ(write(pipefd[1], end - 1, 1), 1) << "the last byte of " << b.ptr;
        EXPECT_EQ(read(pipefd[0], &drained, 1), 1);
        errno = 0;
        EXPECT_EQ(write(pipefd[1], end, 1), -1) << "the byte after " << b.ptr;
        EXPECT_EQ(errno, EFAULT);
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_TRUE(__asan_address_is_poisoned(first - 1)) << b.ptr;
        EXPECT_FALSE(__asan_address_is_poisoned(first)) << b.ptr;
#endif
    }
    close(pipefd[0]);
    close(pipefd[1]);
}

// And a write there ends the program with a report: one past the end of a record, a mark and an
// index array, and (for the address sanitizer) one before the start.
TEST(ObjectStoreDeathTest, AWritePastEitherEndOfAnArrayIsReported) {
    GTEST_FLAG_SET(death_test_style, "fast");
#if defined(__SANITIZE_ADDRESS__)
    const char* const report = "AddressSanitizer: SEGV";
#else
    const char* const report = "";
#endif
    const std::vector<Array> arrays = everyArray();
    for (const std::string& name : {"ObjectArray", "DrawPendingArray", "UndoRoutIndexArray[9]"}) {
        const auto a = std::find_if(arrays.begin(), arrays.end(),
                                    [&](const Array& x) { return x.name == name; });
        ASSERT_NE(a, arrays.end());
        EXPECT_DEATH(a->write(ObjectCapacity), report) << name;
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_DEATH(a->write(-1), "use-after-poison") << name;
#endif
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
