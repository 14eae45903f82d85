// The daemon's handle table: slot reuse, the table limit, range checks and
// the tags of the handles clients see.
#include "server/ZYRCSHandle.h"

#include <gtest/gtest.h>

namespace {

// Exercises the fixed-size table that maps small slot numbers to pointers, including the numbers
// handed to clients. Each test builds its own table, so no state passes between them. Within a
// test the order of calls matters, because each expectation depends on the slots taken and freed
// before it.
TEST(ZYRCSHandle, FreedSlotIsReusedFirst) {
    ZYRCSHandle<int> table;
    int a = 0, b = 1, c = 2, d = 3;
    EXPECT_EQ(table.alloc(&a), 0);
    EXPECT_EQ(table.alloc(&b), 1);
    EXPECT_EQ(table.alloc(&c), 2);
    EXPECT_EQ(table.free(1), 0);
    EXPECT_EQ(table.alloc(&d), 1);
    EXPECT_EQ(table.get(1), &d);
    EXPECT_EQ(table.usedNumberOfHandles(), 3);
    // The table has 500 slots, so 500 - 3 used leaves 497; the freed and refilled slot 1 counts
    // once.
    EXPECT_EQ(table.freeNumberOfHandles(), 497);
}

TEST(ZYRCSHandle, FullTableAndOutOfRangeHandlesFail) {
    ZYRCSHandle<int> table;
    int x = 0;
    // The same pointer fills all 500 slots, so the table accepts duplicates. ASSERT stops at the
    // first wrong number, as the checks after the loop need a full table.
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(table.alloc(&x), i);
    EXPECT_EQ(table.alloc(&x), -1);
    EXPECT_TRUE(table.fail());
    // These are the two values just outside the valid range 0 to 499.
    for (int handle : {-1, 500}) {
        EXPECT_EQ(table.get(handle), nullptr) << handle;
        EXPECT_TRUE(table.fail());
        EXPECT_FALSE(table.isHandle(handle));
        EXPECT_EQ(table.free(handle), -1);
    }
    EXPECT_EQ(table.freeAllHandles(), 0);
    EXPECT_EQ(table.usedNumberOfHandles(), 0);
    EXPECT_EQ(table.get(0), nullptr);
}

TEST(ZYRCSHandle, AllocIntoASlotNeedsAReservedSlotInRange) {
    ZYRCSHandle<int> table;
    int x = 0, y = 1;
    EXPECT_EQ(table.alloc(&x, 500), -1);
    EXPECT_EQ(table.alloc(&x, -1), -1);
    EXPECT_EQ(table.alloc(&x, 3), -1) << "slot 3 was never reserved";
    EXPECT_TRUE(table.fail());
    // Allocating a null pointer reserves a slot, which the two-argument alloc may then fill.
    const int slot = table.alloc(nullptr);
    EXPECT_EQ(table.alloc(&y, slot), slot);
    EXPECT_TRUE(table.good());
    EXPECT_EQ(table.get(slot), &y);
}

TEST(ZYRCSHandle, IterationVisitsUsedSlotsInOrder) {
    ZYRCSHandle<int> table;
    int v[4] = {10, 11, 12, 13};
    for (int& e : v)
        table.alloc(&e);
    table.free(0);
    table.free(2);
    // Slots 0 and 2 are empty by now, so the walk goes from 1 to 3 and then ends with null.
    EXPECT_EQ(table.getFirstUsed(), &v[1]);
    EXPECT_EQ(table.cursor(), 1);
    EXPECT_EQ(table.getNextUsed(), &v[3]);
    EXPECT_EQ(table.getNextUsed(), nullptr);
    EXPECT_TRUE(table.fail());
}

TEST(ZYRCSHandle, WireHandleNamesOnlyTheEntryItWasIssuedFor) {
    ZYRCSHandle<int> table;
    int x = 0;
    const int slot = table.alloc(&x);
    const int handle = table.wireHandle(slot);
    EXPECT_GE(handle, 512);
    // A client's handle is a tag times 512 plus the slot, with a tag of at least 1: tag 5 and slot
    // 3 would give 2563.
    EXPECT_EQ(handle % 512, slot);
    EXPECT_EQ(table.slotOf(handle), slot);
    // The right slot with another tag, the bare slot number, and -1.
    EXPECT_EQ(table.slotOf(handle ^ 512), -1);
    EXPECT_EQ(table.slotOf(slot), -1);
    EXPECT_EQ(table.slotOf(-1), -1);
    // After the slot is freed and reused, the old handle is stale.
    table.free(slot);
    EXPECT_EQ(table.slotOf(handle), -1);
    ASSERT_EQ(table.alloc(&x), slot);
    const int fresh = table.wireHandle(slot);
    EXPECT_EQ(table.slotOf(fresh), slot);
    // A new tag may happen to equal the old one; the old number is then valid again, so it is
    // checked only when they differ.
    if (fresh != handle) {
        EXPECT_EQ(table.slotOf(handle), -1);
    }
    EXPECT_EQ(table.wireHandle(499), -1);
}

} // namespace
