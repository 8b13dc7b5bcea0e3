// The object store's blocks: allocated one by one in the order the store lists them, so that a
// write past one array is caught as such instead of landing in the next one.
#include "model/objectstore.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <type_traits>

// The pointers themselves are defined with the rest of the main unit's static objects
// (model/staticinit.cpp), so that every program using the store also gets its initialisation;
// the three walk and pass marks below are defined here, beside their allocation.
bool* ChainVisitedArray = nullptr;
bool* DrawPendingArray = nullptr;
bool* PrintPendingArray = nullptr;

namespace {

constexpr int RecordArrayCount = 5 + 2 * UndoSnapshots;

// Records are default-initialised: nothing is written, so the 25 large blocks stay untouched
// until first filled. The mark and index arrays are small and zeroed, so that no byte read from
// them is ever an invalid bool.
template <typename T> void allocate(T*& block) {
    if constexpr (std::is_same_v<T, ObjectRecord>) {
        block = new (std::nothrow) T[ObjectCapacity];
    } else {
        block = new (std::nothrow) T[ObjectCapacity]();
    }
    if (block == nullptr) {
        std::fputs("Mivelta: not enough memory for the object store.\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
}

template <typename T> void release(T*& block) {
    delete[] block;
    block = nullptr;
}

} // namespace

void AllocateObjectStore() {
    if (ObjectStoreAllocated()) {
        return;
    }
    allocate(ObjectArray);
    allocate(SavedObjectArray);
    allocate(ScratchObjectArray);
    allocate(RoutObjectArray);
    allocate(SavedRoutObjectArray);
    for (auto& block : UndoObjectArray) {
        allocate(block);
    }
    for (auto& block : UndoRoutObjectArray) {
        allocate(block);
    }

    allocate(WindowSelectionArray);
    allocate(RotateSelectionArray);
    allocate(EditMarkArray);
    allocate(RedoMarkArray);
    allocate(RevolutionChainArray);
    allocate(RoutedFlagArray);
    allocate(RoutIndexArray);
    allocate(ChainVisitedArray);
    allocate(DrawPendingArray);
    allocate(PrintPendingArray);
    for (int s = 0; s < UndoSnapshots; ++s) {
        allocate(UndoRoutedFlagArray[s]);
        allocate(UndoRoutIndexArray[s]);
        allocate(UndoEditMarkArray[s]);
    }
}

void ReleaseObjectStore() {
    release(ObjectArray);
    release(SavedObjectArray);
    release(ScratchObjectArray);
    release(RoutObjectArray);
    release(SavedRoutObjectArray);
    for (auto& block : UndoObjectArray) {
        release(block);
    }
    for (auto& block : UndoRoutObjectArray) {
        release(block);
    }

    release(WindowSelectionArray);
    release(RotateSelectionArray);
    release(EditMarkArray);
    release(RedoMarkArray);
    release(RevolutionChainArray);
    release(RoutedFlagArray);
    release(RoutIndexArray);
    release(ChainVisitedArray);
    release(DrawPendingArray);
    release(PrintPendingArray);
    for (int s = 0; s < UndoSnapshots; ++s) {
        release(UndoRoutedFlagArray[s]);
        release(UndoRoutIndexArray[s]);
        release(UndoEditMarkArray[s]);
    }
}

bool ObjectStoreAllocated() {
    return ObjectArray != nullptr;
}

std::size_t ObjectStoreBytes() {
    const std::size_t n = ObjectCapacity;
    const std::size_t records = RecordArrayCount * n * sizeof(ObjectRecord);
    const std::size_t marks = 9 * n * sizeof(bool) + n * sizeof(int32_t);
    const std::size_t undoMarks = UndoSnapshots * n * (2 * sizeof(bool) + sizeof(int32_t));
    return records + marks + undoMarks;
}
