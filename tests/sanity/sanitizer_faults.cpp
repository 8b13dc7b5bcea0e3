// Deliberate faults that the sanitizer build must report and turn into a failing exit: proves
// that the flags and the test environment catch what they are meant to catch.
// Usage: sanitizer_faults float-cast | heap-overflow | leak | signed-overflow | store-overflow
#include "model/objectstore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int floatCast() {
    volatile double d = 1e300;
    volatile int i = static_cast<int>(d);
    return i == 0 ? 0 : 1;
}

int heapOverflow() {
    volatile int n = 8;
    int* a = new int[n];
    a[n] = 1;
    const int v = a[0];
    delete[] a;
    return v;
}

int leak() {
    // Lost on purpose: the only pointer is overwritten.
    void* volatile p = std::malloc(4096);
    std::memset(p, 1, 4096);
    p = nullptr;
    return 0;
}

// One record past the drawing: the store's arrays are no heap blocks, their guard page reports it.
int storeOverflow() {
    volatile int32_t n = ObjectCapacity;
    ObjectArray[n] = EmptyObjectRecord;
    return ObjectArray[0].objtype;
}

int signedOverflow() {
    volatile int big = 2147483647;
    volatile int sum = big + 1;
    return sum > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const char* what = argc > 1 ? argv[1] : "";
    int r = 0;
    if (std::strcmp(what, "float-cast") == 0) {
        r = floatCast();
    } else if (std::strcmp(what, "heap-overflow") == 0) {
        r = heapOverflow();
    } else if (std::strcmp(what, "leak") == 0) {
        r = leak();
    } else if (std::strcmp(what, "signed-overflow") == 0) {
        r = signedOverflow();
    } else if (std::strcmp(what, "store-overflow") == 0) {
        r = storeOverflow();
    } else {
        std::fprintf(stderr, "unknown fault '%s'\n", what);
        return 2;
    }
    // Reaching this line under the sanitizers means the fault went unnoticed (or was only
    // reported): the checking script then sees a clean exit and fails.
    std::printf("no report (%d)\n", r);
    return 0;
}
