// The capacity guard: room is granted up to the capacity exactly; past it (or for counts that
// make no sense) the user gets one beep and the 99% warning box, and the focus request is set.
#include "model/capacityguard.h"

#include "app/Mivelta1.h"
#include "render/miveltaattribute.h"
#include "tests/support/vcltest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

const char* const kWarning =
    "Project exceeded 99% memory capacity. Please save your work Immediately !";

} // namespace

TEST(CapacityGuard, GrantsRoomUpToTheCapacityAndWarnsPastIt) {
    // The main window's constructor fills the table; here the test does.
    miveltaattribute.UiTextTable[CapacityWarningSlot] = kWarning;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t count, adding, capacity;
        bool room;
    } cases[] = {
        {0, 1, ObjectCapacity, true},
        {ObjectCapacity - 1, 1, ObjectCapacity, true},
        {ObjectCapacity - 10, 10, ObjectCapacity, true},
        {ObjectCapacity, 0, ObjectCapacity, true},
        {ObjectCapacity, 1, ObjectCapacity, false},
        {ObjectCapacity - 1, 2, ObjectCapacity, false},
        {0, ObjectCapacity + 1, ObjectCapacity, false},
        {kMax, kMax, ObjectCapacity, false}, // no overflow makes this look small
        {-1, 1, ObjectCapacity, false},
        {5, -1, ObjectCapacity, false},
        {999, 1, 1000, true}, // a fixed buffer of its own size
        {1000, 1, 1000, false},
    };
    vcl::TestSeam& seam = vcltest::seam();
    for (const Case& c : cases) {
        refocusmain = false;
        const size_t boxes = seam.boxes.size();
        const int beeps = seam.beeps;
        if (!c.room) {
            seam.QueueBox(IDOK);
        }
        EXPECT_EQ(CapacityGuard(c.count, c.adding, c.capacity), c.room)
            << c.count << " + " << c.adding;
        if (c.room) {
            EXPECT_EQ(seam.boxes.size(), boxes);
            EXPECT_EQ(seam.beeps, beeps);
            EXPECT_FALSE(refocusmain);
            continue;
        }
        ASSERT_EQ(seam.boxes.size(), boxes + 1) << c.count << " + " << c.adding;
        EXPECT_EQ(seam.boxes.back().text, kWarning);
        EXPECT_EQ(seam.boxes.back().caption, "      Warning !");
        EXPECT_EQ(seam.boxes.back().flags, MB_OK);
        EXPECT_EQ(seam.beeps, beeps + 1);
        EXPECT_TRUE(refocusmain);
    }
    EXPECT_TRUE(seam.boxAnswers.empty());
}

TEST(CapacityGuard, DefaultCapacityIsTheStore) {
    EXPECT_TRUE(CapacityGuard(ObjectCapacity - 1, 1));
    vcltest::seam().QueueBox(IDOK);
    EXPECT_FALSE(CapacityGuard(ObjectCapacity, 1));
    EXPECT_EQ(vcltest::seam().boxes.size(), 1u);
}
