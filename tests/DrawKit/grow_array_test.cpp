/*
 * Checks how a growing array of numbers picks its capacity, keeps its contents and gives up its
 * storage. The constructor's one argument joins flag bits with a step in the low bits, and the
 * tests vary that argument. append_numbers drives the growth and returns the capacities passed
 * through, which the growth tests compare with worked-out values before reading the elements back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DrawKit/grow_array.h"

namespace {

constexpr uint32_t kOwnedZeroFilled = CGrowArrayBase::kOwnsStorage | CGrowArrayBase::kZeroFill;

// Appends n elements numbered from 0 and records each capacity the array passes through.
std::vector<uint32_t> append_numbers(CGrowArray<uint32_t>& array, uint32_t n) {
    std::vector<uint32_t> capacities;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t* slot = array.Append();
        EXPECT_NE(slot, nullptr);
        // A failed EXPECT lets the function run on, so the loop must stop here before the null
        // slot is written.
        if (!slot) break;
        *slot = i;
        if (capacities.empty() || capacities.back() != array.capacity) capacities.push_back(array.capacity);
    }
    return capacities;
}

TEST(GrowArray, FixedStepRoundsUpToItsMultiple) {
    CGrowArray<uint32_t> array(kOwnedZeroFilled | 16);
    const std::vector<uint32_t> capacities = append_numbers(array, 40);
    // Growth happens at counts 0, 16 and 32, so 40 elements end in room for 48.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{16, 32, 48}));
    for (uint32_t i = 0; i < 40; ++i)
        ASSERT_EQ(array[i], i);
    // Zero-filled growth: the elements past the count are 0.
    for (uint32_t i = 40; i < 48; ++i)
        EXPECT_EQ(array.data()[i], 0u);
}

TEST(GrowArray, ProportionalGrowthAddsAFifthUpToTheLimit) {
    CGrowArray<uint32_t> array(kOwnedZeroFilled | CGrowArrayBase::kGrowProportional | 3276);
    const std::vector<uint32_t> capacities = append_numbers(array, 100000);
    ASSERT_GE(capacities.size(), 2u);
    for (size_t i = 1; i < capacities.size(); ++i) {
        const uint32_t before = capacities[i - 1];
        // The float product is cut to a whole number before 1 is added: 100 gives 20 + 1 = 21.
        const uint32_t fifth = uint32_t(float(before) * 0.2f) + 1;
        EXPECT_EQ(capacities[i] - before, fifth < 3276 ? fifth : 3276) << "from " << before;
    }
    // A fifth at a time to 16380 elements, then steps of 3276: a few dozen copies, not thousands.
    EXPECT_LT(capacities.size(), 80u);
    for (uint32_t i = 0; i < 100000; ++i)
        ASSERT_EQ(array[i], i);
}

TEST(GrowArray, SetCapacityKeepsLeadingElements) {
    CGrowArray<uint32_t> array(kOwnedZeroFilled | 1);
    append_numbers(array, 10);
    ASSERT_TRUE(array.SetCapacity(4));
    EXPECT_EQ(array.count, 4u);
    EXPECT_EQ(array.capacity, 4u);
    ASSERT_TRUE(array.SetCapacity(8));
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(array[i], i);
    // The numbers 4 to 7 once stood here; after the cut and regrowth they must read as 0.
    for (uint32_t i = 4; i < 8; ++i)
        EXPECT_EQ(array.data()[i], 0u);
    ASSERT_TRUE(array.SetCapacity(0));
    EXPECT_EQ(array.storage, nullptr);
    EXPECT_EQ(array.count, 0u);
}

TEST(GrowArray, StepOfZeroAndFixedStorageRefuseToGrow) {
    CGrowArray<uint32_t> no_step(kOwnedZeroFilled);
    EXPECT_EQ(no_step.Append(), nullptr);
    EXPECT_EQ(no_step.count, 0u);
    // A step of 4 would allow growth, but the fixed flag overrules it.
    CGrowArray<uint32_t> fixed(CGrowArrayBase::kFixedStorage | 4);
    EXPECT_FALSE(fixed.SetCapacity(8));
    EXPECT_EQ(fixed.Append(), nullptr);
}

TEST(GrowArray, ReleaseFreesOwnedStorage) {
    CGrowArray<uint32_t> array(kOwnedZeroFilled | 4);
    append_numbers(array, 5);
    array.Release();
    EXPECT_EQ(array.storage, nullptr);
    EXPECT_EQ(array.count, 0u);
    // The ownership bit goes together with the storage.
    EXPECT_EQ(array.flags & CGrowArrayBase::kOwnsStorage, 0u);
}

} // namespace
