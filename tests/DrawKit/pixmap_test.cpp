// The kit's pixel map record: construction, copies, descriptors over a caller's pixels, sub-maps of
// top-down and bottom-up maps, row addressing, fills and copies between overlapping views.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "DrawKit/kit_memory.h"
#include "DrawKit/pixmap.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// Refuses the n-th allocation of the window layer from now on, for the life of one scope.
struct RefuseAllocation {
    // The countdown is shared by the whole layer, not held per object, so two of these alive at
    // once would overwrite each other's count. With n = 1 the very next allocation is refused.
    explicit RefuseAllocation(int32_t n) { set_memory_fail_countdown(n); }
    // Setting 0 in the destructor also covers a test body that returns early on a failed ASSERT,
    // so a pending refusal cannot leak into the next test.
    ~RefuseAllocation() { set_memory_fail_countdown(0); }
};

uint8_t* bytes(const CPixmap& m) {
    return static_cast<uint8_t*>(m.data);
}

// A hand-built bottom-up descriptor: data is the bottom row, the top row is last in memory.
void describe_bottom_up(CPixmap& m, void* pixels, int32_t w, int32_t h, int32_t bits, int32_t row_bytes) {
    // DescribePixels has to come first: it writes a tightly packed top-down description, and the
    // lines below replace its row fields. For w = 12, 8 bits and row_bytes = 16 the span is 12,
    // the skip 4, the step -16 and the step less span -28.
    m.DescribePixels(pixels, w, h, bits);
    m.row_bytes = row_bytes;
    m.top_down = 0;
    m.row_span = w * (bits / 8);
    m.row_skip = row_bytes - m.row_span;
    m.row_step = -row_bytes;
    m.row_step_less_span = m.row_step - m.row_span;
}

// A default map can be destroyed without ever being described, which is why it must own nothing
// and hold a null pointer.
TEST(CPixmap, DefaultMapIsNotValidAndOwnsNothing) {
    CPixmap m;
    EXPECT_FALSE(m.valid);
    EXPECT_EQ(m.data, nullptr);
    EXPECT_FALSE(m.owns_data);
    EXPECT_EQ(m.reserved2, 0);
}

// A LongRect lists left, top, right, bottom, so {2, 1, 9, 5} is 7 wide and 4 high. Empty
// rectangles are still expected to yield a valid, owning map with a block of size 0.
TEST(CPixmap, AllocatingConstructorSizesFromTheRectangle) {
    const struct {
        const char* what;
        LongRect r;
        PixelDepth bits;
        int32_t width, height;
    } cases[] = {
        {"8-bit", {0, 0, 5, 3}, kPixelDepth8, 5, 3},
        {"16-bit", {2, 1, 9, 5}, kPixelDepth16, 7, 4},
        {"32-bit", {-3, -2, 4, 6}, kPixelDepth32, 7, 8},
        {"zero width", {4, 0, 4, 6}, kPixelDepth32, 0, 6},
        {"zero height", {0, 4, 6, 4}, kPixelDepth8, 6, 0},
        {"bottom above top: the height's size", {0, 9, 3, 5}, kPixelDepth32, 3, 4},
        // Widths are 16-bit differences of the coordinates.
        {"16-bit difference", {0, 0, 65536 + 12, 1}, kPixelDepth8, 12, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPixmap m(c.r, c.bits);
        const int32_t bpp = c.bits / 8;
        EXPECT_TRUE(m.valid);
        EXPECT_TRUE(m.owns_data);
        ASSERT_NE(m.data, nullptr);
        // The block is exactly as long as the pixels, with no row padding: 7 by 4 at 16 bits is 56
        // bytes, where rows padded to four bytes would need 64.
        EXPECT_EQ(kit_block_size(m.data), static_cast<uint32_t>(c.width * c.height * bpp));
        EXPECT_EQ(m.width, c.width);
        EXPECT_EQ(m.height, c.height);
        EXPECT_EQ(m.bits_per_pixel, c.bits);
        EXPECT_EQ(m.depth, c.bits);
        EXPECT_EQ(m.bytes_per_pixel, bpp);
        EXPECT_EQ(m.row_bytes, c.width * bpp);
        EXPECT_EQ(m.row_span, c.width * bpp);
        EXPECT_EQ(m.row_step, c.width * bpp);
        EXPECT_EQ(m.row_skip, 0);
        EXPECT_EQ(m.row_step_less_span, 0);
        // For a top-down map just non-zero is required here; the exact value 1 is pinned for
        // copies further down.
        EXPECT_NE(m.top_down, 0);
        EXPECT_EQ(m.reserved, 0);
        EXPECT_EQ(m.reserved2, 0);
    }
}

TEST(CPixmap, RefusedBlockLeavesAValidMapWithoutData) {
    // This must stand before the map, since the map's constructor makes the allocation that is to
    // be refused.
    RefuseAllocation refuse(1);
    CPixmap m(LongRect{0, 0, 10, 10}, kPixelDepth32);
    EXPECT_EQ(m.data, nullptr);
    // The valid flag says that the description is filled in, not that there are pixels. Code that
    // writes through a map has to test data as well.
    EXPECT_TRUE(m.valid);
    EXPECT_TRUE(m.owns_data);
    m.Fill(0x12345678u); // nothing to fill, nothing written
}

TEST(CPixmap, NegativeWidthGetsNoBlock) {
    CPixmap m(LongRect{5, 0, 2, 4}, kPixelDepth8);
    // The width keeps its sign, 2 - 5 = -3, while a negative height is turned positive (the case
    // {0, 9, 3, 5} above gives 4).
    EXPECT_EQ(m.width, -3);
    EXPECT_EQ(m.data, nullptr);
}

// The constructor takes a pointer, and null or an invalid source gives an invalid map instead of a
// failure. Since a copy shares the block without owning it, it must not be used after the owner is
// gone.
TEST(CPixmap, CopyDescribesTheSamePixelsAndNeverOwns) {
    CPixmap none(static_cast<const CPixmap*>(nullptr));
    EXPECT_FALSE(none.valid);
    EXPECT_FALSE(none.owns_data);
    CPixmap invalid;
    CPixmap of_invalid(&invalid);
    EXPECT_FALSE(of_invalid.valid);

    CPixmap owner(LongRect{0, 0, 6, 4}, kPixelDepth32);
    owner.reserved = 7;
    owner.reserved2 = 9;
    {
        // The inner scope destroys the copy while the owner is alive, so the block size read
        // afterwards would reveal a copy that had freed the pixels.
        CPixmap copy(&owner);
        EXPECT_TRUE(copy.valid);
        EXPECT_FALSE(copy.owns_data);
        EXPECT_EQ(copy.data, owner.data);
        EXPECT_EQ(copy.width, 6);
        EXPECT_EQ(copy.height, 4);
        EXPECT_EQ(copy.row_step, 24);
        EXPECT_EQ(copy.reserved, 7);
        EXPECT_EQ(copy.reserved2, 9);
    } // the copy frees nothing: the owner's block is still whole
    // 6 * 4 pixels of 4 bytes.
    EXPECT_EQ(kit_block_size(owner.data), 96u);

    // A hand-built bottom-up map with a negative height and stale derived fields: the copy keeps the
    // size of the height and works the row fields out again.
    std::vector<uint8_t> pixels(40);
    CPixmap hand;
    describe_bottom_up(hand, pixels.data(), 3, 4, 8, 10);
    hand.height = -4;
    hand.top_down = 5;
    // The value 99 fits none of the true results, so a field that was copied instead of derived
    // shows at once. With width 3 and row_bytes 10 the derived values are span 3, skip 7, step 10
    // and step less span 7.
    hand.row_skip = hand.row_span = hand.row_step = hand.row_step_less_span = 99;
    CPixmap copy(&hand);
    EXPECT_EQ(copy.height, 4);
    EXPECT_EQ(copy.top_down, 1);
    EXPECT_EQ(copy.row_span, 3);
    EXPECT_EQ(copy.row_skip, 7);
    EXPECT_EQ(copy.row_step, 10);
    EXPECT_EQ(copy.row_step_less_span, 7);
    // Only the direction changes: the step becomes -10 and the step less span -10 - 3 = -13.
    hand.top_down = 0;
    CPixmap bottom_up(&hand);
    EXPECT_EQ(bottom_up.row_step, -10);
    EXPECT_EQ(bottom_up.row_step_less_span, -13);
    // Depth 0: no row step.
    hand.depth = 0;
    CPixmap flat(&hand);
    EXPECT_EQ(flat.row_step, 0);
    // Depth 0 sets this field to 0 directly; subtracting the span from a zero step would have
    // given -3.
    EXPECT_EQ(flat.row_step_less_span, 0);
}

TEST(CPixmap, DescriptorOverCallersPixels) {
    std::vector<uint32_t> pixels(12);
    CPixmap m;
    // Without a row size argument the rows are taken as packed, 4 pixels * 4 bytes = 16. The map
    // does not own the vector's storage, so the vector has to outlive it.
    m.DescribePixels(pixels.data(), 4, 3, 32);
    EXPECT_TRUE(m.valid);
    EXPECT_FALSE(m.owns_data);
    EXPECT_EQ(m.row_bytes, 16);
    EXPECT_EQ(m.row_span, 16);
    EXPECT_EQ(m.row_step, 16);
    EXPECT_EQ(m.row_skip, 0);
    EXPECT_EQ(m.row_step_less_span, 0);
    EXPECT_EQ(m.bits_per_pixel, 32);
    EXPECT_EQ(m.depth, 32);
    EXPECT_EQ(m.bytes_per_pixel, 4);
    EXPECT_NE(m.top_down, 0);
    EXPECT_EQ(m.Row(2), reinterpret_cast<uint8_t*>(pixels.data() + 8));
}

TEST(CPixmap, RowsOfBottomUpMapsCountFromTheLastInMemory) {
    std::vector<uint8_t> pixels(50);
    CPixmap m;
    // Five rows of 10 bytes: data stays at the lowest address and Row(y) lies (4 - y) * 10 bytes
    // above it, so Row(0) is at 40 and Row(1) at 30.
    describe_bottom_up(m, pixels.data(), 4, 5, 8, 10);
    EXPECT_EQ(m.Row(0), pixels.data() + 40); // the top row is last in memory
    EXPECT_EQ(m.Row(4), pixels.data());
    EXPECT_EQ(m.Row(1), pixels.data() + 30);
}

TEST(CPixmap, SubPixmapOfATopDownMap) {
    CPixmap map(LongRect{0, 0, 10, 8}, kPixelDepth32);
    ASSERT_NE(map.data, nullptr);
    CPixmap view;
    // Set beforehand so that a SubPixmap that cleared or copied this word would be noticed.
    view.reserved2 = 55;
    // Caller coordinates where the map's top-left pixel lies at (100, 200).
    map.SubPixmap(LongRect{100, 200, 110, 208}, LongRect{102, 203, 107, 205}, view);
    EXPECT_TRUE(view.valid);
    EXPECT_FALSE(view.owns_data);
    // The offset is the difference of the two rectangles' corners, (102 - 100, 203 - 200) = (2,
    // 3): 2 pixels of 4 bytes plus 3 rows of 40 bytes.
    EXPECT_EQ(view.data, bytes(map) + 2 * 4 + 3 * 40);
    EXPECT_EQ(view.width, 5);
    EXPECT_EQ(view.height, 2);
    EXPECT_EQ(view.row_bytes, 40);
    // The span follows the view's 5 pixels while row_bytes and the step stay those of the map. The
    // skip grows to 40 - 20 = 20, which carries a row walk over the pixels outside the view.
    EXPECT_EQ(view.row_span, 20);
    EXPECT_EQ(view.row_skip, 20);
    EXPECT_EQ(view.row_step, 40);
    EXPECT_EQ(view.row_step_less_span, 20);
    EXPECT_EQ(view.bits_per_pixel, 32);
    EXPECT_EQ(view.depth, 32);
    EXPECT_EQ(view.reserved, 0);
    EXPECT_EQ(view.reserved2, 55) << "SubPixmap leaves the second reserved word alone";
    EXPECT_EQ(view.Row(1), map.Row(4) + 8);
}

TEST(CPixmap, SubPixmapOfAnEmptyRectangleIsAValidEmptyView) {
    CPixmap map(LongRect{0, 0, 10, 8}, kPixelDepth8);
    // The first rectangle has right before left, the second bottom before top, the third no extent
    // at all. One bad direction is enough to make both sizes 0, even though the first rectangle is
    // 4 rows high.
    const LongRect empties[] = {{5, 2, 3, 6}, {1, 6, 4, 2}, {4, 4, 4, 4}};
    for (const LongRect& r : empties) {
        CPixmap view;
        map.SubPixmap(LongRect{0, 0, 10, 8}, r, view);
        EXPECT_TRUE(view.valid);
        EXPECT_EQ(view.width, 0);
        EXPECT_EQ(view.height, 0);
        EXPECT_EQ(view.row_span, 0);
    }
}

TEST(CPixmap, SubPixmapOfABottomUpMapStartsAtItsBottomRow) {
    std::vector<uint8_t> pixels(10 * 16);
    std::iota(pixels.begin(), pixels.end(), uint8_t{0});
    CPixmap map;
    // Rows hold 12 pixels but lie 16 bytes apart, so an offset computed from the width instead of
    // row_bytes would miss.
    describe_bottom_up(map, pixels.data(), 12, 10, 8, 16);
    CPixmap view;
    map.SubPixmap(LongRect{0, 0, 12, 10}, LongRect{3, 2, 9, 5}, view); // rows 2 to 4
    // The view's data must again be its lowest row, row 4 of the map. That is memory row 5, at 5 *
    // 16 + 3 = 83, and the negative step then leads up to the view's Row(0) in memory row 7.
    EXPECT_EQ(view.data, pixels.data() + 5 * 16 + 3) << "memory row 10 - 5";
    EXPECT_EQ(view.top_down, 0);
    EXPECT_EQ(view.row_bytes, 16);
    EXPECT_EQ(view.row_step, -16);
    EXPECT_EQ(view.height, 3);
    EXPECT_EQ(view.width, 6);
    for (int32_t y = 0; y < 3; ++y)
        EXPECT_EQ(view.Row(y), map.Row(2 + y) + 3) << y;
}

TEST(CPixmap, SubPixmapOfDepthZeroHasNoRowStep) {
    std::vector<uint8_t> pixels(64);
    CPixmap map;
    map.DescribePixels(pixels.data(), 8, 8, 0);
    // Given a real row size by hand, so a zero step in the view comes from the depth and not from
    // rows of no bytes.
    map.row_bytes = 8;
    CPixmap view;
    map.SubPixmap(LongRect{0, 0, 8, 8}, LongRect{1, 1, 4, 4}, view);
    EXPECT_TRUE(view.valid);
    EXPECT_EQ(view.row_step, 0);
    EXPECT_EQ(view.row_step_less_span, 0);
}

TEST(CPixmap, FillSetsEveryPixelOfTheViewOnly) {
    CPixmap map(LongRect{0, 0, 6, 5}, kPixelDepth32);
    ASSERT_NE(map.data, nullptr);
    map.Fill(0xAABBCCDDu);
    CPixmap view;
    // The view covers columns 1 to 3 of rows 2 and 3, six pixels. The loop checks all 30 of the
    // map, so a fill that ran on through the skipped bytes would show.
    map.SubPixmap(LongRect{0, 0, 6, 5}, LongRect{1, 2, 4, 4}, view);
    view.Fill(0x01020304u);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            uint32_t p;
            std::memcpy(&p, map.Row(y) + 4 * x, 4);
            const bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
            EXPECT_EQ(p, inside ? 0x01020304u : 0xAABBCCDDu) << x << "," << y;
        }

    CPixmap grey(LongRect{0, 0, 7, 3}, kPixelDepth8);
    // An 8-bit map stores one byte per pixel, so 0x1234 becomes 0x34 in all 7 * 3 = 21 bytes.
    grey.Fill(0x1234u); // the low byte
    EXPECT_EQ(std::vector<uint8_t>(bytes(grey), bytes(grey) + 21), std::vector<uint8_t>(21, 0x34));

    CPixmap empty(LongRect{0, 0, 7, 0}, kPixelDepth8);
    empty.Fill(1);
}

// ---- overlapping views and copies -----------------------------------------------------------------------

struct SharedMap : ::testing::TestWithParam<bool> {
    // A 32-bit map of 6 by 8 pixels numbered by position, top-down or bottom-up by the parameter.
    void SetUp() override {
        // The numbers run in memory order from 1000, so the top-left pixel is 1000 in the top-down
        // map and 1042 in the bottom-up one. The resize comes before the description because the
        // map keeps a pointer into the vector.
        pixels.resize(6 * 8);
        std::iota(pixels.begin(), pixels.end(), 1000u);
        if (GetParam())
            map.DescribePixels(pixels.data(), 6, 8, 32);
        else
            describe_bottom_up(map, pixels.data(), 6, 8, 32, 24);
    }
    // Reading through Row gives the same coordinates a meaning in both orientations. The memcpy
    // avoids a pointer cast from bytes to 32-bit pixels.
    uint32_t at(const CPixmap& m, int32_t x, int32_t y) const {
        uint32_t p;
        std::memcpy(&p, m.Row(y) + 4 * x, 4);
        return p;
    }
    // The result is a copy made from the local view. Neither owns pixels, so it stays usable after
    // the local is gone, as long as the fixture's vector lives.
    CPixmap view(const LongRect& r) {
        CPixmap v;
        map.SubPixmap(LongRect{0, 0, 6, 8}, r, v);
        return CPixmap(&v);
    }
    // Copies source onto destination and compares with the source as it was.
    void check_copy(const LongRect& from, const LongRect& to) {
        CPixmap source = view(from), destination = view(to);
        // Taken before the copy, because where the views overlap CopyTo overwrites part of the
        // source, and comparing with the source afterwards would check against changed pixels.
        std::vector<uint32_t> before;
        for (int32_t y = 0; y < source.height; ++y)
            for (int32_t x = 0; x < source.width; ++x)
                before.push_back(at(source, x, y));
        source.CopyTo(destination);
        size_t i = 0;
        for (int32_t y = 0; y < source.height; ++y)
            for (int32_t x = 0; x < source.width; ++x, ++i)
                ASSERT_EQ(at(destination, x, y), before[i]) << x << "," << y;
    }
    std::vector<uint32_t> pixels;
    CPixmap map;
};

// No single walking order suits all cases. Copying rows 0 to 3 onto rows 3 to 6 from the top down
// would overwrite row 3 before it is read, while moving rows up needs the opposite order. The
// one-pixel shifts ask the same within a row, and bottom-up maps reverse the order in memory.
TEST_P(SharedMap, CopyBetweenViewsThatOverlapKeepsTheSourceAsItWas) {
    const struct {
        const char* what;
        LongRect from, to;
    } cases[] = {
        {"one row shared, source above", {0, 0, 6, 4}, {0, 3, 6, 7}},
        {"one row shared, source below", {0, 3, 6, 7}, {0, 0, 6, 4}},
        {"moved one row down", {0, 1, 6, 7}, {0, 2, 6, 8}},
        {"moved one pixel right", {0, 0, 5, 8}, {1, 0, 6, 8}},
        {"moved one pixel left and one row up", {1, 1, 6, 8}, {0, 0, 5, 7}},
        {"apart", {0, 0, 3, 3}, {3, 5, 6, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Numbers the pixels afresh, since the case before left duplicates behind, and a misplaced
        // pixel could then pass for the right one.
        SetUp();
        check_copy(c.from, c.to);
    }
}

TEST_P(SharedMap, OverlapIsTheMeetingOfMemoryStretches) {
    // The test is on the memory from a view's first byte to its last, not on shared pixels. In the
    // top-down map columns 0 to 2 of rows 0 to 3 take bytes 0 to 84 and columns 3 to 5 take 12 to
    // 96, so they overlap without a common pixel. Full rows 0 to 2 end at 72, just where rows 3 to
    // 5 begin.
    EXPECT_TRUE(view({0, 0, 6, 4}).Overlaps(view({0, 3, 6, 7})));
    EXPECT_FALSE(view({0, 0, 6, 3}).Overlaps(view({0, 3, 6, 6}))) << "rows that only touch";
    // Side by side in the same rows their stretches interleave.
    EXPECT_TRUE(view({0, 0, 3, 4}).Overlaps(view({3, 0, 6, 4})));
    EXPECT_FALSE(view({0, 0, 3, 2}).Overlaps(view({0, 5, 3, 8})));
    EXPECT_FALSE(view({0, 0, 6, 0}).Overlaps(map)) << "a view of no rows";
    // Different row steps never overlap, whatever the memory.
    CPixmap other;
    // The same memory described with a step of 12 instead of 24 or -24, so only the step can
    // decide the answer.
    other.DescribePixels(pixels.data(), 3, 8, 32);
    EXPECT_FALSE(map.Overlaps(other));
}

INSTANTIATE_TEST_SUITE_P(Rows, SharedMap, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "TopDown" : "BottomUp"; });

TEST(CPixmap, CopyToAnotherMapCopiesWidthPixelsOfEachRow) {
    // The source's width of 3 governs the copy, and each map moves by its own step, 3 and 5 bytes.
    // Columns 3 and 4 of the destination keep their 1.
    CPixmap source(LongRect{0, 0, 3, 2}, kPixelDepth8), destination(LongRect{0, 0, 5, 2}, kPixelDepth8);
    source.Fill(7);
    destination.Fill(1);
    source.CopyTo(destination);
    const uint8_t expected[] = {7, 7, 7, 1, 1, 7, 7, 7, 1, 1};
    EXPECT_EQ(std::memcmp(destination.data, expected, sizeof expected), 0);
}

} // namespace
