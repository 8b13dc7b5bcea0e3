// The object store's blocks: each array reserved at full capacity over a template of its clear
// state, with a guard page after it (see objectstore.h), and the clearing and copying of arrays
// that give memory back instead of writing it.
#include "model/objectstore.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// The pointers themselves are defined with the rest of the main unit's static objects
// (model/staticinit.cpp), so that every program using the store also gets its initialisation;
// the three walk and pass marks below are defined here, beside their allocation.
bool* ChainVisitedArray = nullptr;
bool* DrawPendingArray = nullptr;
bool* PrintPendingArray = nullptr;

namespace {

// What a slot holds before anything is written to it.
enum class ClearState { Zero, EmptyRecord, MinusOne, True };
constexpr int ClearStateCount = 4;

constexpr int RecordArrayCount = 5 + 2 * UndoSnapshots;
constexpr int BlockCount = RecordArrayCount + 10 + 3 * UndoSnapshots;

// Every array of the store with its clear state, in one list for allocation and release.
template <typename Visit> void forEachArray(Visit visit) {
    visit(ObjectArray, ClearState::EmptyRecord);
    visit(SavedObjectArray, ClearState::EmptyRecord);
    visit(ScratchObjectArray, ClearState::EmptyRecord);
    visit(RoutObjectArray, ClearState::EmptyRecord);
    visit(SavedRoutObjectArray, ClearState::EmptyRecord);
    for (auto& block : UndoObjectArray) {
        visit(block, ClearState::EmptyRecord);
    }
    for (auto& block : UndoRoutObjectArray) {
        visit(block, ClearState::EmptyRecord);
    }
    visit(WindowSelectionArray, ClearState::Zero);
    visit(RotateSelectionArray, ClearState::Zero);
    visit(EditMarkArray, ClearState::Zero);
    visit(RedoMarkArray, ClearState::Zero);
    visit(RevolutionChainArray, ClearState::Zero);
    visit(RoutedFlagArray, ClearState::Zero);
    visit(RoutIndexArray, ClearState::MinusOne);
    visit(ChainVisitedArray, ClearState::Zero);
    visit(DrawPendingArray, ClearState::True);
    visit(PrintPendingArray, ClearState::True);
    for (int s = 0; s < UndoSnapshots; ++s) {
        visit(UndoRoutedFlagArray[s], ClearState::Zero);
        visit(UndoRoutIndexArray[s], ClearState::MinusOne);
        visit(UndoEditMarkArray[s], ClearState::Zero);
    }
}

std::size_t pageSize() {
    static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    return page;
}

std::size_t roundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

// An array of `elem`-byte slots takes whole pages; it starts after a lead-in, so that it ends
// exactly at the guard page.
std::size_t mappedBytes(std::size_t elem) {
    return roundUp(std::size_t(ObjectCapacity) * elem, pageSize());
}
std::size_t leadIn(std::size_t elem) {
    return mappedBytes(elem) - std::size_t(ObjectCapacity) * elem;
}

std::size_t elemSize(ClearState c) {
    return c == ClearState::EmptyRecord ? sizeof(ObjectRecord)
           : c == ClearState::MinusOne  ? sizeof(int32_t)
                                        : sizeof(bool);
}

// The bytes of one clear slot; the record's padding is zero.
std::vector<unsigned char> clearSlot(ClearState c) {
    std::vector<unsigned char> bytes(elemSize(c), 0);
    if (c == ClearState::EmptyRecord) {
        ObjectRecord r;
        std::memset(&r, 0, sizeof r);
        r.diameter = EmptyObjectRecord.diameter;
        r.depth = EmptyObjectRecord.depth;
        if (!(r == EmptyObjectRecord)) {
            std::fputs("Mivelta: the clear record differs from EmptyObjectRecord.\n", stderr);
            std::abort();
        }
        std::memcpy(bytes.data(), &r, sizeof r);
    } else if (c == ClearState::MinusOne) {
        const int32_t v = -1;
        std::memcpy(bytes.data(), &v, sizeof v);
    } else if (c == ClearState::True) {
        const bool v = true;
        std::memcpy(bytes.data(), &v, sizeof v);
    }
    return bytes;
}

// A run of clear slots a little longer than a page: enough to compare or rewrite the slots
// before the first page that ClearSlots hands back.
const std::vector<unsigned char>& clearRun(ClearState c) {
    static std::array<std::vector<unsigned char>, ClearStateCount> runs;
    std::vector<unsigned char>& run = runs[std::size_t(c)];
    if (run.empty()) {
        const std::vector<unsigned char> slot = clearSlot(c);
        const std::size_t slots = pageSize() / slot.size() + 2;
        run.reserve(slots * slot.size());
        for (std::size_t i = 0; i < slots; ++i) {
            run.insert(run.end(), slot.begin(), slot.end());
        }
    }
    return run;
}

struct Block {
    const void* data = nullptr; // the array, as its global names it
    std::size_t elem = 0;
    ClearState clear = ClearState::Zero;
    unsigned char* base = nullptr; // page-aligned start: lead-in, then the array
    std::size_t mapped = 0;        // bytes before the guard page
    bool templated = false;        // mapped over the template (or anonymous zero pages)
};

std::array<Block, BlockCount> blocks;
int blockCount = 0;

int32_t drawingExtent = 0;
int32_t routExtent = 0;

void fail() {
    std::fputs("Mivelta: not enough memory for the object store.\n", stderr);
    std::_Exit(EXIT_FAILURE);
}

// ---- the template: one memory file holding an array's worth of each non-zero clear state

struct Template {
    int fd = -1;
    std::array<off_t, ClearStateCount> offset{};
};

bool writeAll(int fd, const unsigned char* bytes, std::size_t n, off_t at) {
    while (n > 0) {
        const ssize_t w = pwrite(fd, bytes, n, at);
        if (w <= 0) {
            return false;
        }
        bytes += w;
        n -= std::size_t(w);
        at += w;
    }
    return true;
}

// No template (no memory files here): the arrays are anonymous and written out instead.
Template makeTemplate() {
    Template t;
    const int fd = memfd_create("mivelta-store", MFD_CLOEXEC);
    if (fd < 0) {
        return t;
    }
    off_t at = 0;
    for (ClearState c : {ClearState::EmptyRecord, ClearState::MinusOne, ClearState::True}) {
        const std::size_t elem = elemSize(c);
        t.offset[int(c)] = at;
        const std::vector<unsigned char> slot = clearSlot(c);
        std::vector<unsigned char> chunk;
        const std::size_t perChunk = std::max<std::size_t>(1, 65536 / elem);
        for (std::size_t i = 0; i < perChunk; ++i) {
            chunk.insert(chunk.end(), slot.begin(), slot.end());
        }
        const std::size_t total = std::size_t(ObjectCapacity) * elem;
        for (std::size_t done = 0; done < total; done += chunk.size()) {
            const std::size_t n = std::min(chunk.size(), total - done);
            if (!writeAll(fd, chunk.data(), n, at + off_t(leadIn(elem) + done))) {
                close(fd);
                return Template{};
            }
        }
        at += off_t(mappedBytes(elem));
    }
    t.fd = fd;
    return t;
}

// Writes the clear state into slots [from, ObjectCapacity) one by one.
void writeClear(const Block& b, std::size_t from) {
    const std::vector<unsigned char> slot = clearSlot(b.clear);
    auto* p = static_cast<unsigned char*>(const_cast<void*>(b.data));
    for (std::size_t i = from; i < std::size_t(ObjectCapacity); ++i) {
        std::memcpy(p + i * b.elem, slot.data(), b.elem);
    }
}

template <typename T> void allocate(T*& array, ClearState clear, const Template& t) {
    Block& b = blocks[std::size_t(blockCount++)];
    b.elem = sizeof(T);
    b.clear = clear;
    b.mapped = mappedBytes(b.elem);
    const std::size_t page = pageSize();
    void* reserved = mmap(nullptr, b.mapped + page, PROT_NONE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED) {
        fail();
    }
    void* mapped = MAP_FAILED;
    if (clear == ClearState::Zero) {
        mapped = mmap(reserved, b.mapped, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        b.templated = true;
    } else if (t.fd >= 0) {
        mapped = mmap(reserved, b.mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, t.fd,
                      t.offset[int(clear)]);
        b.templated = true;
    } else {
        mapped = mmap(reserved, b.mapped, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    }
    if (mapped == MAP_FAILED) {
        fail();
    }
    b.base = static_cast<unsigned char*>(reserved);
    const std::size_t lead = leadIn(b.elem);
    // The lead-in is addressable but no slot: the sanitizer reports a write to slot -1.
    ASAN_POISON_MEMORY_REGION(b.base, lead);
    array = reinterpret_cast<T*>(b.base + lead);
    b.data = array;
    if (!b.templated) {
        writeClear(b, 0);
    }
}

Block* blockOf(const void* array, std::size_t elem) {
    for (int i = 0; i < blockCount; ++i) {
        if (blocks[std::size_t(i)].data == array && array != nullptr) {
            if (blocks[std::size_t(i)].elem != elem) {
                break;
            }
            return &blocks[std::size_t(i)];
        }
    }
    std::fputs("Mivelta: an array that is not the object store's was cleared.\n", stderr);
    std::abort();
}

void clearSlots(Block& b, int32_t from) {
    const std::size_t first = std::size_t(std::clamp(from, 0, ObjectCapacity));
    if (!b.templated) {
        writeClear(b, first);
        return;
    }
    const std::size_t page = pageSize();
    unsigned char* const data = b.base + leadIn(b.elem);
    unsigned char* const end = b.base + b.mapped;
    unsigned char* const begin = data + first * b.elem;
    // From the page after `begin` on, whole pages go back to the template; the bytes before it
    // are written with the clear state, up to that page only (a slot across its edge has its
    // other bytes in the template). Neither reading them first nor writing past the page: either
    // would map a page only for the release to unmap it again, with a TLB flush on every CPU
    // the program runs on.
    unsigned char* released =
        first == 0 ? b.base : b.base + roundUp(std::size_t(begin - b.base), page);
    if (released > end) {
        released = end;
    }
    if (released > begin) {
        std::memcpy(begin, clearRun(b.clear).data(), std::size_t(released - begin));
    }
    if (released < end && madvise(released, std::size_t(end - released), MADV_DONTNEED) != 0) {
        writeClear(b, first);
    }
}

template <typename T> void clearSlotsOf(T* array, int32_t from) {
    clearSlots(*blockOf(array, sizeof(T)), from);
}

template <typename T> void copySlotsOf(const T* from, T* to, int32_t count) {
    Block& source = *blockOf(from, sizeof(T));
    Block& target = *blockOf(to, sizeof(T));
    if (source.clear != target.clear) {
        std::fputs("Mivelta: arrays with different clear states were copied.\n", stderr);
        std::abort();
    }
    const int32_t n = std::clamp(count, 0, ObjectCapacity);
    if (from != to) {
        std::memcpy(static_cast<void*>(to), from, std::size_t(n) * sizeof(T));
    }
    clearSlots(target, n);
}

} // namespace

void AllocateObjectStore() {
    if (ObjectStoreAllocated()) {
        return;
    }
    const Template t = makeTemplate();
    blockCount = 0;
    forEachArray([&t](auto*& array, ClearState clear) { allocate(array, clear, t); });
    // The mappings keep the template alive.
    if (t.fd >= 0) {
        close(t.fd);
    }
}

void ReleaseObjectStore() {
    forEachArray([](auto*& array, ClearState) {
        if (array == nullptr) {
            return;
        }
        for (int i = 0; i < blockCount; ++i) {
            Block& b = blocks[std::size_t(i)];
            if (b.data == array) {
                ASAN_UNPOISON_MEMORY_REGION(b.base, leadIn(b.elem));
                munmap(b.base, b.mapped + pageSize());
                b = Block{};
            }
        }
        array = nullptr;
    });
    blockCount = 0;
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

void ClearObjectStore() {
    for (int i = 0; i < blockCount; ++i) {
        clearSlots(blocks[std::size_t(i)], 0);
    }
    drawingExtent = 0;
    routExtent = 0;
}

void ClearDocumentArrays() {
    for (ObjectRecord* records :
         {ObjectArray, SavedObjectArray, RoutObjectArray, SavedRoutObjectArray}) {
        ClearSlots(records);
    }
    ClearSlots(RoutedFlagArray);
    ClearSlots(RoutIndexArray);
    ClearSlots(EditMarkArray);
    for (int s = 0; s < UndoSnapshots; ++s) {
        ClearSlots(UndoObjectArray[s]);
        ClearSlots(UndoRoutObjectArray[s]);
        ClearSlots(UndoRoutedFlagArray[s]);
        ClearSlots(UndoRoutIndexArray[s]);
        ClearSlots(UndoEditMarkArray[s]);
    }
    drawingExtent = 0;
    routExtent = 0;
}

void RaiseDocumentExtent(int32_t objnum, int32_t tracecnt) {
    // One past the count: the slot at the count is where the next object is made.
    drawingExtent = std::max(drawingExtent,
                             std::min(std::clamp(objnum, 0, ObjectCapacity) + 1, ObjectCapacity));
    routExtent =
        std::max(routExtent, std::min(std::clamp(tracecnt, 0, ObjectCapacity) + 1, ObjectCapacity));
}

int32_t DrawingExtent() {
    return drawingExtent;
}

int32_t RoutExtent() {
    return routExtent;
}

void ClearSlots(ObjectRecord* array, int32_t from) {
    clearSlotsOf(array, from);
}
void ClearSlots(bool* array, int32_t from) {
    clearSlotsOf(array, from);
}
void ClearSlots(int32_t* array, int32_t from) {
    clearSlotsOf(array, from);
}

void CopySlots(const ObjectRecord* from, ObjectRecord* to, int32_t count) {
    copySlotsOf(from, to, count);
}
void CopySlots(const bool* from, bool* to, int32_t count) {
    copySlotsOf(from, to, count);
}
void CopySlots(const int32_t* from, int32_t* to, int32_t count) {
    copySlotsOf(from, to, count);
}
