/*
 * Checks an array that takes elements by value and reports refused growth as false, from its
 * growth rules to inserting, removing, assigning and releasing. Flags and step share one 32-bit
 * word, given to the constructor or, for a default-constructed array, worked out from the element
 * size. The tests read the public count, capacity, items and flags directly, and two of them also
 * write these fields to set up states that appending could not reach cheaply. Those two put the
 * fields back before the array goes out of scope.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DrawKit/growable_array.h"

namespace {

constexpr uint32_t kOwnedZeroFilled = growable_array_base::kOwnsStorage | growable_array_base::kZeroFill;

// Appends n elements numbered from 0 and records each capacity the array passes through.
std::vector<uint32_t> append_numbers(growable_array<uint32_t>& array, uint32_t n) {
    std::vector<uint32_t> capacities;
    for (uint32_t i = 0; i < n; ++i) {
        const bool appended = array.array_append(i);
        EXPECT_TRUE(appended);
        // Stopping at the first refusal keeps a broken array from reporting the same failure up to
        // 100000 times.
        if (!appended) break;
        if (capacities.empty() || capacities.back() != array.capacity) capacities.push_back(array.capacity);
    }
    return capacities;
}

TEST(GrowableArray, FixedStepRoundsUpToItsMultiple) {
    growable_array<uint32_t> array(kOwnedZeroFilled | 16);
    const std::vector<uint32_t> capacities = append_numbers(array, 40);
    EXPECT_EQ(capacities, (std::vector<uint32_t>{16, 32, 48}));
    for (uint32_t i = 0; i < 40; ++i)
        ASSERT_EQ(array[i], i);
    // Zero-filled growth: the elements past the count are 0.
    for (uint32_t i = 40; i < 48; ++i)
        EXPECT_EQ(array.data()[i], 0u);
}

TEST(GrowableArray, ProportionalGrowthAddsAFifthUpToTheLimit) {
    growable_array<uint32_t> array(kOwnedZeroFilled | growable_array_base::kGrowProportional | 3276);
    const std::vector<uint32_t> capacities = append_numbers(array, 100000);
    // With fewer than two capacities the loop below would compare nothing and the test would pass
    // without checking growth.
    ASSERT_GE(capacities.size(), 2u);
    for (size_t i = 1; i < capacities.size(); ++i) {
        const uint32_t before = capacities[i - 1];
        const uint32_t fifth = uint32_t(float(before) * 0.2f) + 1;
        EXPECT_EQ(capacities[i] - before, fifth < 3276 ? fifth : 3276) << "from " << before;
    }
    // A fifth at a time to 16380 elements, then steps of 3276: a few dozen copies, not thousands.
    EXPECT_LT(capacities.size(), 80u);
    for (uint32_t i = 0; i < 100000; ++i)
        ASSERT_EQ(array[i], i);
}

TEST(GrowableArray, SetCapacityKeepsLeadingElements) {
    growable_array<uint32_t> array(kOwnedZeroFilled | 1);
    append_numbers(array, 10);
    ASSERT_TRUE(array.array_set_capacity(4));
    EXPECT_EQ(array.count, 4u);
    EXPECT_EQ(array.capacity, 4u);
    // Raising the capacity again leaves the count at 4, so slots 4 to 7 are read through data()
    // and must hold 0, not the numbers cut off before.
    ASSERT_TRUE(array.array_set_capacity(8));
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(array[i], i);
    for (uint32_t i = 4; i < 8; ++i)
        EXPECT_EQ(array.data()[i], 0u);
    ASSERT_TRUE(array.array_set_capacity(0));
    EXPECT_EQ(array.items, nullptr);
    EXPECT_EQ(array.count, 0u);
}

TEST(GrowableArray, StepOfZeroAndFixedStorageRefuseToGrow) {
    growable_array<uint32_t> no_step(kOwnedZeroFilled);
    EXPECT_FALSE(no_step.array_append(1u));
    EXPECT_EQ(no_step.count, 0u);
    growable_array<uint32_t> fixed(growable_array_base::kFixedStorage | 4);
    EXPECT_FALSE(fixed.array_set_capacity(8));
    EXPECT_FALSE(fixed.array_append(1u));
}

TEST(GrowableArray, ReleaseFreesOwnedStorage) {
    growable_array<uint32_t> array(kOwnedZeroFilled | 4);
    append_numbers(array, 5);
    array.array_release();
    EXPECT_EQ(array.items, nullptr);
    EXPECT_EQ(array.count, 0u);
    EXPECT_EQ(array.flags & growable_array_base::kOwnsStorage, 0u);
}

// The element size matters here: eight 4-byte words make 32 bytes, and a default step of 131072 /
// 32 = 4096.
struct Record32 {
    uint32_t words[8];
};
// Two 2-byte and two 4-byte fields make 12 bytes without padding. 131072 / 12 is not whole, so
// this type shows that the default step is rounded down, to 10922.
struct Record12 {
    int16_t v, h;
    int32_t id, value;
};
struct Point8 {
    float x, y;
};

// Marks the first and the last word, n and its complement, so that an element copied only in part
// shows up at its far end.
Record32 record(uint32_t n) {
    Record32 r{};
    r.words[0] = n;
    r.words[7] = ~n;
    return r;
}

template <class T> uint32_t fresh_flags() {
    growable_array<T> array;
    EXPECT_EQ(array.count, 0u);
    EXPECT_EQ(array.capacity, 0u);
    EXPECT_EQ(array.items, nullptr);
    return array.flags;
}

// The low bits of the expected word are 128 KB divided by the element size, and 0xB0000000 holds
// the three flag bits a default-constructed array starts with. The void* row expects 16384, which
// fits pointers of 8 bytes.
TEST(GrowableArray, FreshArraysGrowProportionallyByAtMost128KB) {
    const struct {
        uint32_t flags, expected;
    } cases[] = {
        {fresh_flags<float>(), 0xB0000000u | 32768},    {fresh_flags<Point8>(), 0xB0000000u | 16384},
        {fresh_flags<Record12>(), 0xB0000000u | 10922}, {fresh_flags<Record32>(), 0xB0000000u | 4096},
        {fresh_flags<void*>(), 0xB0000000u | 16384},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.flags, c.expected);
}

TEST(GrowableArray, AppendingGrowsByAFifthOfTheCountPlusOne) {
    growable_array<Record32> array;
    std::vector<uint32_t> capacities;
    for (uint32_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(array.array_append(record(i)));
        // The capacity is noted after every append, not just when it changes. At count 5 the fifth
        // is 1, plus one makes 2, so the capacity goes from 5 to 7.
        capacities.push_back(array.capacity);
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 3, 4, 5, 7}));
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(array[i].words[0], i);
}

TEST(GrowableArray, InsertPastTheEndRoundsUpToTheStepAndZeroFills) {
    growable_array<Record32> array(growable_array_base::kOwnsStorage | growable_array_base::kZeroFill | 1);
    // Index 3 in an empty array needs four elements. The skipped slots 0 to 2 become part of the
    // array, so they must be zeroed, not left with whatever the storage held.
    ASSERT_TRUE(array.array_insert_at(3, record(9)));
    EXPECT_EQ(array.count, 4u);
    EXPECT_EQ(array.capacity, 4u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(array[i].words[0] | array[i].words[7], 0u) << i;
    EXPECT_EQ(array[3].words[0], 9u);

    growable_array<Record32> stepped(growable_array_base::kOwnsStorage | growable_array_base::kZeroFill | 4);
    // Index 4 needs five elements, which a step of 4 rounds up to 8.
    ASSERT_TRUE(stepped.array_insert_at(4, record(1)));
    EXPECT_EQ(stepped.capacity, 8u);
}

TEST(GrowableArray, InsertInsideMovesTheLaterElementsUp) {
    growable_array<uint32_t> array;
    for (uint32_t v : {10u, 20u, 30u})
        ASSERT_TRUE(array.array_append(v));
    ASSERT_TRUE(array.array_insert_at(1, 15u));
    // An index equal to the count, here 4, is an append and moves nothing.
    ASSERT_TRUE(array.array_insert_at(4, 40u));
    ASSERT_EQ(array.count, 5u);
    EXPECT_EQ(std::vector<uint32_t>(array.data(), array.data() + array.count),
              (std::vector<uint32_t>{10, 15, 20, 30, 40}));
}

// Indexes and counts near the top of 32 bits must not wrap into a short array written past its end.
TEST(GrowableArray, IndexesAtTheTopOfThirtyTwoBitsLeaveTheArrayAlone) {
    growable_array<uint32_t> array;
    for (uint32_t v : {1u, 2u, 3u, 4u})
        ASSERT_TRUE(array.array_append(v));
    const uint32_t capacity = array.capacity;
    // The count needed would be the index plus one, which wraps to 0 in 32 bits and would look as
    // if it fitted.
    EXPECT_FALSE(array.array_insert_at(UINT32_MAX, 7u));
    EXPECT_EQ(array.count, 4u);
    EXPECT_EQ(array.capacity, capacity);

    // The largest step on top of a capacity near UINT32_MAX cannot be expressed in 32 bits, so the
    // append has to be refused before storage is touched; items is still null here.
    growable_array<uint32_t> huge_step(growable_array_base::kOwnsStorage | growable_array_base::kStepMask);
    huge_step.capacity = UINT32_MAX - 3; // as if that much were held; nothing is read or written
    huge_step.count = huge_step.capacity;
    EXPECT_FALSE(huge_step.array_append(1u));
    EXPECT_EQ(huge_step.count, UINT32_MAX - 3);
    // The made-up figures have no storage behind them, so they are cleared before the array goes
    // out of scope.
    huge_step.count = 0;
    huge_step.capacity = 0;
}

// A range starting at or past the count removes nothing, and a longer one is cut at the end. In
// the last case 1 + UINT32_MAX wraps to 0, so the length has to be compared with the three
// elements left after index 1, not added to the start.
TEST(GrowableArray, RemoveRangeIsCutToTheElementsHeld) {
    const struct {
        uint32_t first, n;
        std::vector<uint32_t> left;
    } cases[] = {
        {2, 5, {0, 1}},       {0, 0, {0, 1, 2, 3}}, {1, 2, {0, 3}},
        {4, 1, {0, 1, 2, 3}}, {9, 1, {0, 1, 2, 3}}, {1, UINT32_MAX, {0}},
    };
    for (const auto& c : cases) {
        growable_array<uint32_t> array;
        for (uint32_t v = 0; v < 4; ++v)
            ASSERT_TRUE(array.array_append(v));
        array.array_remove_range(c.first, c.n);
        EXPECT_EQ(std::vector<uint32_t>(array.data(), array.data() + array.count), c.left)
            << c.first << " " << c.n;
        // The vacated slots are zeroed and the storage keeps its size.
        for (uint32_t i = array.count; i < 4; ++i)
            EXPECT_EQ(array.data()[i], 0u);
        EXPECT_GE(array.capacity, 4u);
    }
}

TEST(GrowableArray, ReleasingTwiceFreesOnce) {
    growable_array<Record32> array;
    ASSERT_TRUE(array.array_append(record(1)));
    array.array_release();
    EXPECT_EQ(array.items, nullptr);
    EXPECT_EQ(array.flags & growable_array_base::kOwnsStorage, 0u);
    // By now items is null and the ownership bit is clear, so the second call finds nothing to
    // free.
    array.array_release();
    EXPECT_EQ(array.count, 0u);
}

TEST(GrowableArray, FixedStorageIsOnlyEmptied) {
    uint32_t storage[4] = {5, 6, 7, 8};
    // Both the fixed and the ownership bit are set, over a buffer on the stack that must not reach
    // the allocator. The fixed bit has to win: even a capacity of 0, which frees storage
    // elsewhere, is refused, and releasing resets only the count.
    growable_array<uint32_t> array(growable_array_base::kFixedStorage | growable_array_base::kOwnsStorage |
                                   4);
    array.items = storage;
    array.capacity = 4;
    array.count = 3;
    EXPECT_FALSE(array.array_set_capacity(8));
    EXPECT_FALSE(array.array_set_capacity(0));
    array.array_release();
    EXPECT_EQ(array.count, 0u);
    EXPECT_EQ(array.items, storage);
    EXPECT_EQ(array.capacity, 4u);
    array.items = nullptr;
    array.capacity = 0;
}

TEST(GrowableArray, AssignCopiesTheElementsAndTheGrowth) {
    growable_array<Record32> source;
    for (uint32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(source.array_append(record(i)));
    growable_array<Record32> copy(growable_array_base::kOwnsStorage | 1);
    ASSERT_TRUE(copy.array_assign(source));
    // The step of 4096 comes from the source and replaces the copy's own step of 1. Of the
    // source's three flag bits, 0x10000000 does not appear in the copy.
    EXPECT_EQ(copy.flags, 0xA0000000u | 4096);
    ASSERT_EQ(copy.count, 5u);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(copy[i].words[7], ~i);
    // Assigning an array to itself succeeds and must not drop the elements it is about to copy.
    EXPECT_TRUE(copy.array_assign(copy));
    EXPECT_EQ(copy.count, 5u);
}

// Makes a distinct pointer value from a number; it is compared but not dereferenced. Callers start
// at 1, so an item differs from a cleared slot.
void* item(uintptr_t n) {
    return reinterpret_cast<void*>(n);
}

// The text placement's glyph array: at most 32768 slots at a time, else a fifth of the count plus one,
// each insert at the end rounding the room up to a multiple of the step.
TEST(GrowableArray, InsertingAtTheEndGrowsByTheStepRoundedUp) {
    growable_array<void*> a(growable_array_base::kGrowProportional | growable_array_base::kOwnsStorage |
                            growable_array_base::kZeroFill | 0x8000);
    struct step {
        // Inserting at count 5 has a step of 2 and needs 6, already a multiple, so the capacity
        // becomes 6 where appending gives 7. At count 10 the step is 3 and 11 rounds up to 12.
        uint32_t count_before, capacity_after;
    } steps[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 8}, {8, 10}, {10, 12}};
    uint32_t n = 0;
    for (const step& s : steps) {
        while (n < s.count_before) {
            ASSERT_TRUE(a.array_insert_at(n, item(n + 1)));
            ++n;
        }
        // With room to spare the insert would not grow the array, so there is no new capacity to
        // compare.
        if (a.capacity > n) continue;
        ASSERT_TRUE(a.array_insert_at(n, item(n + 1)));
        ++n;
        EXPECT_EQ(a.capacity, s.capacity_after) << "from " << s.count_before;
    }
}

TEST(GrowableArray, InsertWithAStepOfZeroRefusesToGrow) {
    growable_array<void*> a(growable_array_base::kOwnsStorage);
    EXPECT_FALSE(a.array_insert_at(0, item(1)));
    EXPECT_EQ(a.count, 0u);
    EXPECT_EQ(a.items, nullptr);
}

TEST(GrowableArray, InsertAndRemoveKeepOrder) {
    growable_array<void*> a(growable_array_base::kZeroFill | growable_array_base::kOwnsStorage | 4);
    for (uintptr_t i = 0; i < 4; ++i)
        ASSERT_TRUE(a.array_insert_at(uint32_t(i), item(i + 1)));
    // The array is full at 4, so this insert has to grow the storage and also move items 2, 3 and
    // 4 up by one.
    ASSERT_TRUE(a.array_insert_at(1, item(9)));
    const void* expected[] = {item(1), item(9), item(2), item(3), item(4)};
    ASSERT_EQ(a.count, 5u);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(a[i], expected[i]) << i;
    // Removing more than is there stops at the end; vacated slots are cleared.
    a.array_remove_range(3, 10);
    EXPECT_EQ(a.count, 3u);
    EXPECT_EQ(a.data()[3], nullptr);
    EXPECT_EQ(a.data()[4], nullptr);
    a.array_remove_range(0, 1);
    EXPECT_EQ(a[0], item(9));
    EXPECT_EQ(a.count, 2u);
    a.array_remove_range(5, 1);
    EXPECT_EQ(a.count, 2u);
}

TEST(GrowableArray, LoweringTheCapacityCutsTheCountOnlyAsFarAsNeeded) {
    growable_array<void*> a(growable_array_base::kOwnsStorage | 1);
    for (uintptr_t i = 0; i < 5; ++i)
        ASSERT_TRUE(a.array_append(item(i + 1)));
    ASSERT_TRUE(a.array_set_capacity(2));
    EXPECT_EQ(a.count, 2u);
    EXPECT_EQ(a[0], item(1));
    EXPECT_EQ(a[1], item(2));
    // More room does not bring back the three elements that were cut.
    ASSERT_TRUE(a.array_set_capacity(6));
    EXPECT_EQ(a.count, 2u);
}

} // namespace
