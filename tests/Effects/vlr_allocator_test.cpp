// The mosaic's record allocator: first-fit carving with a remnant margin, holes merged with their
// neighbours on release, new blocks when no hole fits, and clean refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Platform/DAR32_14/dar_alerts.h"
#include "Effects/vlr_allocator.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Win32/win32.h"

namespace {

constexpr int32_t kData = kMosaicTableDataSize;

// A private table of the system's shape, given back at the end.
class VlrAllocator : public ::testing::Test {
  protected:
    vlr_table* table = nullptr;
    void SetUp() override {
        table = vlr_new_table(kData, kMosaicTableHoles);
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override {
        set_memory_fail_countdown(0);
        vlr_dispose_table_for_testing(table);
    }

    static vlr_header* header(void* record) {
        return reinterpret_cast<vlr_header*>(static_cast<char*>(record) - kVlrHeaderBytes);
    }
    // The holes of a block as (offset in the data area, size), from its first hole on.
    static std::vector<std::pair<int64_t, int32_t>> holes(const vlr_block* b) {
        std::vector<std::pair<int64_t, int32_t>> out;
        const vlr_hole* h = b->first_hole;
        do {
            out.emplace_back(h->start - b->data, h->size);
            h = h->next;
        } while (h != b->first_hole);
        return out;
    }
    static int descriptors_in_use(const vlr_block* b) {
        int n = 0;
        for (uint16_t i = 0; i < kMosaicTableHoles; ++i)
            n += test_vlr_bit(b->bitmap, i) ? 1 : 0;
        return n;
    }
    int blocks() const {
        int n = 1;
        for (const vlr_block* b = table->first_block->next; b != table->first_block; b = b->next)
            ++n;
        return n;
    }
    static int boxes(std::string* last_text) {
        layer_alert_record last{};
        const int n = layer_alerts_shown(&last);
        if (last_text != nullptr) *last_text = last.text;
        return n;
    }
};

TEST_F(VlrAllocator, NewTableHasOneBlockWithOneHoleOverItsWholeDataArea) {
    EXPECT_EQ(table->data_size, kData);
    EXPECT_EQ(table->holes_per_block, kMosaicTableHoles);
    EXPECT_EQ(table->blocks_allowed, INT32_MAX - 1);
    EXPECT_EQ(blocks(), 1);
    const vlr_block* b = table->first_block;
    EXPECT_EQ(b->table, table);
    EXPECT_EQ(holes(b), (std::vector<std::pair<int64_t, int32_t>>{{0, kData}}));
    EXPECT_TRUE(test_vlr_bit(b->bitmap, 0));
    EXPECT_EQ(find_free_vlr_bit(b->bitmap, kMosaicTableHoles, 0), 1);
}

TEST_F(VlrAllocator, RecordsAreCarvedInOrderWithAHeaderInFrontOfEach) {
    struct row {
        int32_t size, total;
    };
    // Sizes round up to 8 and get the 16-byte header: 0 bytes still make a record of header alone.
    const row rows[] = {{0, 16}, {1, 24}, {8, 24}, {9, 32}, {100, 120}};
    char* expected = table->first_block->data;
    for (const row& r : rows) {
        void* record = VLRALLOC(table, r.size);
        ASSERT_NE(record, nullptr) << r.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(record) % 8, 0u);
        EXPECT_EQ(static_cast<char*>(record), expected + kVlrHeaderBytes) << r.size;
        EXPECT_EQ(header(record)->use_count, 1);
        EXPECT_EQ(header(record)->total_size, r.total) << r.size;
        EXPECT_EQ(header(record)->block, table->first_block);
        std::memset(record, 0xab, static_cast<size_t>(r.size));
        expected += r.total;
    }
    EXPECT_EQ(holes(table->first_block).back().second, kData - (16 + 24 + 24 + 32 + 120));
}

TEST_F(VlrAllocator, RequestsTooLargeForABlockAreRefusedWithTheCorruptHoleAlert) {
    const int before = boxes(nullptr);
    // 59977 rounds to 59984; with its header that is the whole data area.
    for (int32_t size : {kData - 16 - 7, kData, INT32_MAX}) {
        EXPECT_EQ(VLRALLOC(table, size), nullptr) << size;
    }
    std::string text;
    EXPECT_EQ(boxes(&text), before + 3);
    EXPECT_EQ(text, "Corrupt hole size in VLRALLOC");
    EXPECT_EQ(VLRALLOC(table, -1), nullptr);
    EXPECT_EQ(boxes(nullptr), before + 3); // a negative size is refused quietly
    EXPECT_EQ(blocks(), 1);
}

// The largest records fit a block but not the margin a used hole must keep: they always come from a
// block added for them, even while the first block is untouched.
TEST_F(VlrAllocator, TheLargestRecordsComeFromANewBlock) {
    void* record = VLRALLOC(table, kData - 16 - 8);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(blocks(), 2);
    EXPECT_NE(header(record)->block, table->first_block);
    EXPECT_EQ(table->current_block, header(record)->block);
    EXPECT_EQ(holes(table->first_block), (std::vector<std::pair<int64_t, int32_t>>{{0, kData}}));
    EXPECT_EQ(holes(header(record)->block).front().second, 8);
}

// A hole that would keep less than 16 bytes is passed over; one that keeps exactly 16 is used. The table
// is small so that the hole after the records cannot take the request.
TEST_F(VlrAllocator, HolesThatFitTooCloselyArePassedOver) {
    struct row {
        int32_t size;
        bool uses_freed_hole;
    };
    const row rows[] = {{104, false}, {96, false}, {88, true}};
    for (const row& r : rows) {
        vlr_table* t = vlr_new_table(184, kMosaicTableHoles);
        ASSERT_NE(t, nullptr);
        void* a = VLRALLOC(t, 104);         // 120 bytes in all
        ASSERT_NE(VLRALLOC(t, 8), nullptr); // keeps a's hole apart from the 40 bytes left
        VLRFREE(t, a);
        void* again = VLRALLOC(t, r.size);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again == a, r.uses_freed_hole) << r.size;
        EXPECT_EQ(header(again)->block == t->first_block, r.uses_freed_hole) << r.size;
        vlr_dispose_table_for_testing(t);
    }
}

// Neighbours freed in either order leave one hole over both, and with the last record gone the block is
// one hole again.
TEST_F(VlrAllocator, NeighboursFreedInEitherOrderMerge) {
    for (bool a_first : {true, false}) {
        vlr_table* t = vlr_new_table(kData, kMosaicTableHoles);
        ASSERT_NE(t, nullptr);
        void* a = VLRALLOC(t, 40);  // 56
        void* b = VLRALLOC(t, 64);  // 80
        void* c = VLRALLOC(t, 200); // 216
        ASSERT_TRUE(a && b && c);
        VLRFREE(t, a_first ? a : b);
        VLRFREE(t, a_first ? b : a);
        EXPECT_EQ(holes(t->first_block),
                  (std::vector<std::pair<int64_t, int32_t>>{{0, 56 + 80}, {56 + 80 + 216, kData - 352}}))
            << a_first;
        VLRFREE(t, c);
        EXPECT_EQ(holes(t->first_block), (std::vector<std::pair<int64_t, int32_t>>{{0, kData}})) << a_first;
        // The merged hole's descriptor is free again: one is left in use.
        EXPECT_EQ(descriptors_in_use(t->first_block), 1);
        vlr_dispose_table_for_testing(t);
    }
}

TEST_F(VlrAllocator, AFreedRecordBetweenTwoUsedOnesGetsAHoleOfItsOwnInAddressOrder) {
    void* a = VLRALLOC(table, 8); // 24 at 0
    void* b = VLRALLOC(table, 8); // 24 at 24
    void* c = VLRALLOC(table, 8); // 24 at 48
    void* d = VLRALLOC(table, 8); // 24 at 72
    ASSERT_TRUE(a && b && c && d);
    VLRFREE(table, c);
    VLRFREE(table, a);
    EXPECT_EQ(holes(table->first_block),
              (std::vector<std::pair<int64_t, int32_t>>{{0, 24}, {48, 24}, {96, kData - 96}}));
}

// The search starts where the last record was taken: after a record from a new block, the next small
// one comes from that block although the first block still has room; a request that block cannot take
// goes round the ring to the first block.
TEST_F(VlrAllocator, TheSearchStartsInTheBlockOfTheLastRecord) {
    ASSERT_NE(VLRALLOC(table, 59024 - 16), nullptr); // leaves 976 bytes in the first block
    void* big = VLRALLOC(table, 59400 - 16);         // leaves 600 in a new block
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(blocks(), 2);
    void* next = VLRALLOC(table, 8);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(header(next)->block, header(big)->block);
    void* after = VLRALLOC(table, 800 - 16);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(header(after)->block, table->first_block);
    EXPECT_EQ(blocks(), 2);
}

TEST_F(VlrAllocator, WithNoDescriptorLeftAFreedRecordsBytesStayLost) {
    vlr_table* t = vlr_new_table(1000, 2);
    ASSERT_NE(t, nullptr);
    void* a = VLRALLOC(t, 8); // 24 at 0
    void* b = VLRALLOC(t, 8); // 24 at 24
    void* c = VLRALLOC(t, 8); // 24 at 48
    void* d = VLRALLOC(t, 8); // 24 at 72
    ASSERT_TRUE(a && b && c && d);
    VLRFREE(t, a); // takes the second descriptor
    VLRFREE(t, c); // none left: lost
    EXPECT_EQ(holes(t->first_block), (std::vector<std::pair<int64_t, int32_t>>{{0, 24}, {96, 1000 - 96}}));
    VLRFREE(t, b); // joins the hole in front of it
    EXPECT_EQ(holes(t->first_block), (std::vector<std::pair<int64_t, int32_t>>{{0, 48}, {96, 1000 - 96}}));
    vlr_dispose_table_for_testing(t);
}

TEST_F(VlrAllocator, ARecordOfAnotherTableIsRefusedAndNothingIsFreed) {
    vlr_table* other = vlr_new_table(kData, kMosaicTableHoles);
    ASSERT_NE(other, nullptr);
    void* record = VLRALLOC(other, 32);
    ASSERT_NE(record, nullptr);
    const int before = boxes(nullptr);
    VLRFREE(table, record);
    std::string text;
    EXPECT_EQ(boxes(&text), before + 1);
    EXPECT_EQ(text, "Bad Table Address in VLRFREE");
    EXPECT_EQ(header(record)->use_count, 1);
    EXPECT_EQ(holes(other->first_block).size(), 1u);
    EXPECT_EQ(holes(other->first_block).front().first, 48);
    vlr_dispose_table_for_testing(other);
}

TEST_F(VlrAllocator, NoBlockCanBeAddedWhenBlocksAreUsedUpOrMemoryIsRefused) {
    table->blocks_allowed = 0;
    const int before = boxes(nullptr);
    EXPECT_EQ(VLRALLOC(table, kData - 16 - 8), nullptr);
    table->blocks_allowed = 5;
    set_memory_fail_countdown(1);
    EXPECT_EQ(VLRALLOC(table, kData - 16 - 8), nullptr);
    EXPECT_EQ(boxes(nullptr), before); // both quietly
    EXPECT_EQ(blocks(), 1);
    EXPECT_EQ(table->blocks_allowed, 5);
    set_memory_fail_countdown(0);
    EXPECT_NE(VLRALLOC(table, 8), nullptr); // the table goes on working
}

TEST(VlrWithoutTable, EveryRequestFailsCleanly) {
    EXPECT_EQ(VLRALLOC(nullptr, 8), nullptr);
    int dummy = 0;
    VLRFREE(nullptr, &dummy);
    EXPECT_EQ(vlr_new_table(0, 300), nullptr);
    EXPECT_EQ(vlr_new_table(60000, 0), nullptr);
    set_memory_fail_countdown(1);
    EXPECT_EQ(vlr_new_table(60000, 300), nullptr);
    set_memory_fail_countdown(0);
}

TEST(VlrBitmap, BitsAreSetClearedAndSearched) {
    uint8_t bits[4] = {};
    for (uint16_t i : {0, 1, 2, 9, 31})
        set_vlr_bit(bits, i);
    EXPECT_EQ(bits[0], 0x07);
    EXPECT_EQ(bits[1], 0x02);
    EXPECT_EQ(bits[3], 0x80);
    struct row {
        uint16_t end, start, found;
    };
    for (const row& r : {row{32, 0, 3}, row{32, 9, 10}, row{3, 0, 3}, row{32, 31, 32}}) {
        EXPECT_EQ(find_free_vlr_bit(bits, r.end, r.start), r.found) << r.start;
    }
    clear_vlr_bit(bits, 1);
    EXPECT_FALSE(test_vlr_bit(bits, 1));
    EXPECT_TRUE(test_vlr_bit(bits, 2));
    EXPECT_EQ(find_free_vlr_bit(bits, 32, 0), 1);
}

} // namespace
