/*
 * Checks the kit's memory blocks, which carry their size in the four bytes before the data, along
 * with its retrying pointer and prepared handle calls. Failures are forced by a countdown in the
 * layer below, which RefuseAllocation arms for one scope. Byte patterns written before a resize
 * and compared afterwards show what survived.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "DrawKit/kit_memory.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// Refuses the n-th allocation of the window layer from now on, for the life of one scope.
struct RefuseAllocation {
    explicit RefuseAllocation(int32_t n) { set_memory_fail_countdown(n); }
    // Running in a destructor, the reset also happens when a failed ASSERT leaves the test early,
    // so later tests are not refused memory.
    ~RefuseAllocation() { set_memory_fail_countdown(0); }
};

// Byte i is seed + 7 * i modulo 256, so seed 3 gives 3, 10, 17; neighbours differ and shifted data
// is noticed.
void fill_pattern(void* block, uint32_t n, uint8_t seed) {
    auto* bytes = static_cast<uint8_t*>(block);
    for (uint32_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(seed + i * 7);
}

bool has_pattern(const void* block, uint32_t n, uint8_t seed) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    for (uint32_t i = 0; i < n; ++i)
        if (bytes[i] != uint8_t(seed + i * 7)) return false;
    return true;
}

TEST(KitMemory, BlockCarriesItsSizeJustBeforeIt) {
    // A size of 0 still has to give a real block with a readable size.
    for (uint32_t n : {0u, 1u, 3u, 64u, 4096u, 100000u}) {
        SCOPED_TRACE(n);
        void* block = kit_alloc_block(n);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(kit_block_size(block), n);
        uint32_t header = 0;
        std::memcpy(&header, static_cast<char*>(block) - 4, 4);
        EXPECT_EQ(header, n);
        // Blocks keep the layer's alignment, so they may hold any record.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
        fill_pattern(block, n, 3);
        EXPECT_TRUE(has_pattern(block, n, 3));
        kit_free_block(block);
    }
}

TEST(KitMemory, ZeroedBlockIsCleared) {
    for (uint32_t n : {1u, 100u, 4000u}) {
        SCOPED_TRACE(n);
        auto* block = static_cast<uint8_t*>(kit_alloc_block_zeroed(n));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(kit_block_size(block), n);
        std::vector<uint8_t> zeros(n, 0);
        EXPECT_EQ(std::memcmp(block, zeros.data(), n), 0);
        kit_free_block(block);
    }
}

TEST(KitMemory, RefusedBlockIsNull) {
    {
        RefuseAllocation refuse(1);
        EXPECT_EQ(kit_alloc_block(16), nullptr);
    }
    {
        RefuseAllocation refuse(1);
        EXPECT_EQ(kit_alloc_block_zeroed(16), nullptr);
    }
    // Sizes the layer cannot count are refused, not wrapped into a small block.
    EXPECT_EQ(kit_alloc_block(0xfffffff8u), nullptr);
    // With 8 more bytes for bookkeeping, 0xfffffff8 would wrap to 0 and 0x7ffffff8 would pass the
    // largest signed 32-bit size.
    EXPECT_EQ(kit_alloc_block(0x7ffffff8u), nullptr);
}

TEST(KitMemory, ReallocKeepsTheLeadingBytes) {
    struct Case {
        uint32_t from, to;
    };
    for (const Case& c : {Case{100, 40}, Case{100, 100}, Case{40, 1000}, Case{0, 8}, Case{8, 0}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        void* block = kit_alloc_block(c.from);
        ASSERT_NE(block, nullptr);
        fill_pattern(block, c.from, 11);
        // After success only the returned pointer is used and freed. Resizing to 0 also returns a
        // block, not null.
        void* grown = kit_realloc_block(block, c.to);
        ASSERT_NE(grown, nullptr);
        EXPECT_EQ(kit_block_size(grown), c.to);
        EXPECT_TRUE(has_pattern(grown, c.from < c.to ? c.from : c.to, 11));
        kit_free_block(grown);
    }
}

TEST(KitMemory, RefusedReallocLeavesTheOldBlockWithItsOwner) {
    void* block = kit_alloc_block(300);
    ASSERT_NE(block, nullptr);
    fill_pattern(block, 300, 29);
    {
        RefuseAllocation refuse(1);
        // Null means the old block was not freed, so a caller must keep its old pointer until the
        // result is checked.
        EXPECT_EQ(kit_realloc_block(block, 600), nullptr);
    }
    EXPECT_EQ(kit_block_size(block), 300u);
    EXPECT_TRUE(has_pattern(block, 300, 29));
    kit_free_block(block); // still owned, and freed once
}

TEST(KitMemory, RetryingAllocationTriesTwice) {
    {
        RefuseAllocation refuse(1);
        // The countdown of 1 uses up the first try, and the second one succeeds.
        Ptr p = alloc_ptr_retry(1000);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(get_ptr_size(p), 1000);
        free_ptr(p);
    }
    // A size the layer refuses every time gives null after the second try.
    EXPECT_EQ(alloc_ptr_retry(-1), nullptr);
}

TEST(KitMemory, PreparedHandle) {
    Handle h = new_handle_prepared(500);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(get_handle_size(h), 500);
    free_handle(h);
    // Here one refusal is enough for null, where alloc_ptr_retry gets past it.
    RefuseAllocation refuse(1);
    EXPECT_EQ(new_handle_prepared(500), nullptr);
}

} // namespace
