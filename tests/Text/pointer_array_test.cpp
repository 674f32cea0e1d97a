// The placement's pointer array: capacity changes, growth by the array's rule, removal and release.
#include <gtest/gtest.h>

#include <cstdint>

#include "Text/pointer_array.h"

namespace {

// Checks the pointer array through its plain struct fields and free functions. Small integers cast
// to pointers serve as items; they are compared and not dereferenced. Several tests start from
// filled, change the array once or twice, read back count, capacity, items and flags, and then
// release the storage.
void* item(uintptr_t n) {
    return reinterpret_cast<void*>(n);
}

// An array holding the items 1..n, grown one slot at a time.
pointer_array filled(uint32_t n, uint32_t flags) {
    // The low bits of flags hold the growth step, so the 1 added here lets an array grow even when
    // the caller's flags name no step.
    pointer_array a{0, 0, flags | 1, nullptr};
    for (uint32_t i = 0; i < n; ++i)
        EXPECT_TRUE(pointer_array_insert(&a, i, item(i + 1)));
    a.flags = flags;
    // The struct is returned by value, so the items pointer passes to the caller, who must release
    // it.
    return a;
}

TEST(PointerArray, RaisingTheCapacityKeepsItemsAndZeroesNewSlots) {
    pointer_array a = filled(3, pointer_array_zero_fill | pointer_array_must_release);
    ASSERT_EQ(pointer_array_set_capacity(&a, 10), 1);
    EXPECT_EQ(a.count, 3u);
    EXPECT_EQ(a.capacity, 10u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(a.items[i], item(i + 1));
    for (uint32_t i = 3; i < 10; ++i)
        EXPECT_EQ(a.items[i], nullptr) << i;
    pointer_array_release(&a);
}

TEST(PointerArray, LoweringTheCapacityCutsTheCount) {
    pointer_array a = filled(5, pointer_array_must_release);
    ASSERT_EQ(pointer_array_set_capacity(&a, 2), 1);
    EXPECT_EQ(a.count, 2u);
    EXPECT_EQ(a.items[0], item(1));
    EXPECT_EQ(a.items[1], item(2));
    pointer_array_release(&a);
}

TEST(PointerArray, FixedStorageIsNeverReallocatedAndReleaseOnlyEmptiesIt) {
    void* storage[4] = {item(1), item(2), nullptr, nullptr};
    // The fields are count, capacity, flags and items. The storage is a local array, so freeing or
    // reallocating it would be an error even with the release flag set.
    pointer_array a{2, 4, pointer_array_fixed | pointer_array_must_release, storage};
    EXPECT_EQ(pointer_array_set_capacity(&a, 8), 0);
    EXPECT_EQ(a.capacity, 4u);
    EXPECT_EQ(a.items, storage);
    pointer_array_release(&a);
    EXPECT_EQ(a.count, 0u);
    EXPECT_EQ(a.items, storage);
    EXPECT_EQ(a.flags & pointer_array_must_release, 0u);
}

TEST(PointerArray, ReleasingTwiceFreesOnce) {
    pointer_array a = filled(3, pointer_array_must_release);
    pointer_array_release(&a);
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.capacity, 0u);
    pointer_array_release(&a);
    EXPECT_EQ(a.items, nullptr);
}

TEST(PointerArray, ProportionalGrowthFollowsTheCount) {
    // The placement's glyph array: at most 32768 slots at a time, else a fifth of the count plus one.
    const uint32_t flags =
        pointer_array_proportional | pointer_array_must_release | pointer_array_zero_fill | 0x8000;
    pointer_array a{0, 0, flags, nullptr};
    struct step {
        // A full array of 5 gains one slot, while one of 6 gains two and reaches 8.
        uint32_t count_before, capacity_after;
    } steps[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 8}, {8, 10}, {10, 12}};
    uint32_t n = 0;
    for (const step& s : steps) {
        while (n < s.count_before) {
            ASSERT_TRUE(pointer_array_insert(&a, n, item(n + 1)));
            ++n;
        }
        // An insert changes the capacity only when the array is full, so a row reached with room
        // left would have no growth to check.
        if (a.capacity > n) continue;
        ASSERT_TRUE(pointer_array_insert(&a, n, item(n + 1)));
        ++n;
        EXPECT_EQ(a.capacity, s.capacity_after) << "from " << s.count_before;
    }
    pointer_array_release(&a);
}

TEST(PointerArray, AStepOfZeroRefusesToGrow) {
    // With neither step bits nor the proportional flag, the first insert has no room and no way to
    // get it.
    pointer_array a{0, 0, pointer_array_must_release, nullptr};
    EXPECT_FALSE(pointer_array_insert(&a, 0, item(1)));
    EXPECT_EQ(a.count, 0u);
    EXPECT_EQ(a.items, nullptr);
}

TEST(PointerArray, InsertAndRemoveKeepOrder) {
    pointer_array a = filled(4, pointer_array_zero_fill | pointer_array_must_release | 4);
    ASSERT_TRUE(pointer_array_insert(&a, 1, item(9)));
    const void* expected[] = {item(1), item(9), item(2), item(3), item(4)};
    ASSERT_EQ(a.count, 5u);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(a.items[i], expected[i]) << i;
    // Index 7 lies past the end of 5 items; accepting it would leave a gap.
    EXPECT_FALSE(pointer_array_insert(&a, 7, item(7)));
    // Removing more than is there stops at the end; vacated slots are cleared.
    pointer_array_remove(&a, 3, 10);
    EXPECT_EQ(a.count, 3u);
    // Slots 3 and 4 are past the count but still inside the allocated block, so they may be read.
    EXPECT_EQ(a.items[3], nullptr);
    EXPECT_EQ(a.items[4], nullptr);
    pointer_array_remove(&a, 0, 1);
    EXPECT_EQ(a.items[0], item(9));
    EXPECT_EQ(a.count, 2u);
    pointer_array_remove(&a, 5, 1);
    EXPECT_EQ(a.count, 2u);
    pointer_array_release(&a);
}

} // namespace
