// Mask values read, sampled, filled and moved: bilinear samples at pixel centres and the edges, filling
// a rectangle tile by tile (only the tiles it meets), clearing a channel's area, the top-byte row
// utilities and fractional row shifts against values worked out here.
#include <string>
#include <vector>

#include "pictures_test_support.h"

#include "EditOps/mask_row_callbacks.h"
#include "Pictures/layer_tree.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_pixels.h"

using namespace pictest;

namespace {

uint8_t value_at(int x, int y) {
    return static_cast<uint8_t>((x * 7 + y * 31) & 0xFF);
}

struct MaskPixels : ::testing::Test {
    void SetUp() override {
        ensure_library();
        c = make_canvas(250, 1000); // two tile rows, two packed tile columns
        mask = new_mask_channel(c, c, nullptr);
        ASSERT_NE(mask, nullptr);
        std::vector<uint8_t> row(1000);
        for (int y = 0; y < 250; ++y) {
            for (int x = 0; x < 1000; ++x)
                row[size_t(x)] = value_at(x, y);
            slot_database(mask->plane)->pb_put_mask_packed(short(y), 0, 1000, row.data());
        }
    }
    void TearDown() override { dispose_layer(c); }
    uint8_t at(int x, int y) {
        return uint8_t(slot_database(mask->plane)->GetMaskPixel(short(y), short(x)) >> 24);
    }
    canvas* c = nullptr;
    mask_channel* mask = nullptr;
};

TEST_F(MaskPixels, BilinearSamplesHitCentresAndStayInside) {
    struct row {
        int32_t x, y;
        uint32_t value;
    } rows[] = {
        {3 * 65536 + 0x8000, 5 * 65536 + 0x8000, uint32_t(value_at(3, 5))}, // a pixel centre
        {0, 0, uint32_t(value_at(0, 0))},                                   // held to the first centre
        // At and past the last centre the position is held a fraction short of it: nearly its value,
        // from the last two columns and rows, nothing read beyond them.
        {999 * 65536 + 0x8000, 249 * 65536 + 0x8000, 118},
        {2000 * 65536, 900 * 65536, 118},
    };
    for (const row& r : rows) {
        const uint32_t got = sample_mask_bilinear(c, mask, r.x, r.y);
        EXPECT_EQ(got >> 24, r.value) << r.x;
        EXPECT_EQ(got & 0xFFFFFF, 0u);
    }
    EXPECT_EQ(value_at(999, 249), 120);
    EXPECT_EQ(value_at(998, 248), 82);
    // Half way between two columns: their mean, rounded down by the shifts.
    const uint32_t half = sample_mask_bilinear(c, mask, 10 * 65536 + 0x10000, 2 * 65536 + 0x8000) >> 24;
    EXPECT_EQ(half, uint32_t((value_at(10, 2) + value_at(11, 2)) / 2));
}

TEST_F(MaskPixels, FillingARectangleTouchesOnlyItsTiles) {
    // A rectangle starting on the second packed tile column: the first column's tiles stay as they were.
    ASSERT_EQ(fill_mask_rect(mask, Rect{10, 960, 20, 1000}), 1);
    EXPECT_EQ(at(960, 10), 255);
    EXPECT_EQ(at(999, 19), 255);
    EXPECT_EQ(at(959, 10), value_at(959, 10));
    EXPECT_EQ(at(960, 20), value_at(960, 20));
    // Across a tile row seam.
    ASSERT_EQ(fill_mask_rect(mask, Rect{235, 5, 245, 8}), 1);
    EXPECT_EQ(at(5, 239), 255);
    EXPECT_EQ(at(7, 240), 255);
    EXPECT_EQ(at(8, 240), value_at(8, 240));
    // Through a channel entry: only mask kinds.
    channel_entry composite{};
    composite.kind = channel_composite;
    composite.mask = mask;
    clear_channel_rect(&composite, Rect{0, 0, 1, 1});
    EXPECT_EQ(at(0, 0), value_at(0, 0));
    channel_entry stored{};
    stored.kind = channel_canvas_mask;
    stored.mask = mask;
    clear_channel_rect(&stored, Rect{0, 0, 1, 1});
    EXPECT_EQ(at(0, 0), 255);
}

// The resampler's row source and sink walk the cursor's rows, one a call, through the top bytes.
TEST_F(MaskPixels, RowCallbacksReadAndWriteSuccessiveRows) {
    mask_row_cursor cursor;
    cursor.database = mask->plane.block;
    cursor.count = 3;
    cursor.column = 958; // across the packed tile seam
    cursor.first_row = 238;
    std::vector<uint32_t> row(3, 0x00123456u);
    EXPECT_EQ(read_mask_rows(&cursor, row.data()), 0);
    EXPECT_EQ(row, (std::vector<uint32_t>{uint32_t(value_at(958, 238)) << 24 | 0x123456u,
                                          uint32_t(value_at(959, 238)) << 24 | 0x123456u,
                                          uint32_t(value_at(960, 238)) << 24 | 0x123456u}));
    EXPECT_EQ(read_mask_rows(&cursor, row.data()), 0);
    EXPECT_EQ(row[0] >> 24, value_at(958, 239));
    row = {0x01000000u, 0x02000000u, 0x03000000u};
    cursor.rows_done = 0;
    cursor.first_row = 240;
    EXPECT_EQ(write_mask_rows(&cursor, row.data()), 0);
    EXPECT_EQ(at(958, 240), 1);
    EXPECT_EQ(at(960, 240), 3);
    EXPECT_EQ(cursor.rows_done, 1);
    mask_row_cursor empty;
    EXPECT_EQ(read_mask_rows(&empty, row.data()), 0);
    EXPECT_EQ(empty.rows_done, 1);
}

TEST(MaskRows, PackAndUnpackTopBytes) {
    std::vector<uint32_t> words = {0x11223344u, 0xAABBCCDDu, 0x7F000001u};
    auto* bytes = reinterpret_cast<uint8_t*>(words.data());
    pack_top_bytes(bytes, 3);
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[1], 0xAA);
    EXPECT_EQ(bytes[2], 0x7F);
    unpack_to_top_bytes(bytes, 3);
    EXPECT_EQ(words, (std::vector<uint32_t>{0x11000000u, 0xAA000000u, 0x7F000000u}));
    pack_top_bytes(bytes, 0);
    EXPECT_EQ(words[0], 0x11000000u);
}

TEST(MaskRows, ShiftsByWholeAndFractionalAmounts) {
    const std::vector<uint8_t> source = {10, 20, 30, 40, 50};
    struct row {
        double shift;
        std::vector<uint8_t> out;
    } rows[] = {
        {0.0, {10, 20, 30, 40, 50, 9}},  {2.0, {9, 9, 10, 20, 30, 40}}, {-1.0, {20, 30, 40, 50, 9, 9}},
        {0.5, {10, 15, 25, 35, 45, 50}}, {-7.0, {9, 9, 9, 9, 9, 9}},
    };
    for (const row& r : rows) {
        std::vector<uint8_t> out(6, 0);
        shift_mask_row(source.data(), 5, 6, r.shift, out.data(), 9);
        EXPECT_EQ(out, r.out) << r.shift;
    }
}

} // namespace
