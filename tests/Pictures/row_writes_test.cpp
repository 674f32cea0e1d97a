// Rows and columns written through the selection, masked copies between pictures, thinned tiles.
#include <vector>

#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Pictures/plane_access.h"
#include "Pictures/row_writes.h"

using namespace pictest;

namespace {

class RowWrites : public ::testing::Test {
  protected:
    void SetUp() override {
        c = make_canvas(20, 20);
        // The top byte of a canvas pixel holds the selection: 0x00 is fully selected, 0xFF not
        // selected, and values between select in part.
        paint(slot_database(c->image_plane), 20, 20, [](int, int) { return 0x00000000u; }); // all selected
        layer = make_layer(20, 20, 2, 3);
        // Once appended, the layer is not disposed of by itself; TearDown disposes of the canvas
        // alone.
        append(c, layer);
        current_canvas = c;
    }
    void TearDown() override {
        // Cleared first, so the global does not point at a canvas that is already gone.
        current_canvas = nullptr;
        dispose_layer(c);
    }
    canvas* c;
    // Lies two pixels right and three down, so layer pixel (x, y) is over canvas pixel (x + 2, y +
    // 3).
    picture* layer;
};

TEST_F(RowWrites, UnlimitedWritesChangeColoursOnly) {
    put_plane_pixel(layer, plane_image, 1, 0, 0x40000000u);
    uint32_t row[3] = {0x00112233u, 0xAA445566u, 0x00778899u};
    // The row index comes before the first column. The top bytes passed in, 0xAA among them, are
    // dropped in favour of those already in the layer.
    put_row_through_selection(layer, 0, 0, 3, row, nullptr);
    EXPECT_EQ(get_picture_pixel_wrapped(layer, 0, 0), 0xFF112233u); // transparent stays transparent
    EXPECT_EQ(get_picture_pixel_wrapped(layer, 1, 0), 0x40445566u);
    uint32_t column[2] = {0x00ABCDEFu, 0x00FEDCBAu};
    // The top row comes first, then the column: this writes (7, 5) and (7, 6).
    put_column_through_selection(layer, 5, 7, 2, column, nullptr);
    EXPECT_EQ(get_picture_pixel_wrapped(layer, 7, 5), 0xFFABCDEFu);
    EXPECT_EQ(get_picture_pixel_wrapped(layer, 7, 6), 0xFFFEDCBAu);
}

TEST_F(RowWrites, LimitedWritesMixBySelectionAndKeepCoverage) {
    c->drawing_limited = 1;
    // The canvas pixel under layer pixel (4, 1) is (6, 4): half selected.
    put_plane_pixel(c, plane_image, 6, 4, 0x80000000u);
    put_plane_pixel(c, plane_image, 7, 4, 0xFF000000u);
    put_plane_pixel(layer, plane_image, 4, 1, 0x20000000u);
    put_plane_pixel(layer, plane_image, 5, 1, 0x30101010u);
    uint32_t row[3] = {0x00FEFEFEu, 0x00FFFFFFu, 0x00FFFFFFu};
    put_row_through_selection(layer, 1, 4, 3, row, nullptr);
    const uint32_t half = get_picture_pixel_wrapped(layer, 4, 1);
    EXPECT_EQ(half >> 24, 0x20u);
    // The old colour is 0, so half of 0xFE is expected; the tolerance leaves room for rounding in
    // the mix.
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 0xFE / 2, 2);
    EXPECT_EQ(get_picture_pixel_wrapped(layer, 5, 1), 0x30101010u); // not selected: the old pixel
    EXPECT_EQ(get_picture_pixel_wrapped(layer, 6, 1), 0xFFFFFFFFu); // selected: the new colour
    // On the canvas itself the mix follows the canvas pixel's own top byte, which stays.
    put_plane_pixel(c, plane_image, 10, 10, 0xFF123456u);
    put_plane_pixel(c, plane_image, 11, 10, 0x00123456u);
    uint32_t canvas_row[2] = {0x00FFFFFFu, 0x00FFFFFFu};
    // The first pixel has top byte 0xFF and keeps its old colour; the second has 0x00 and takes
    // the new one.
    put_row_through_selection(c, 10, 10, 2, canvas_row, nullptr);
    EXPECT_EQ(get_picture_pixel_wrapped(c, 10, 10), 0xFF123456u);
    EXPECT_EQ(get_picture_pixel_wrapped(c, 11, 10), 0x00FFFFFFu);
}

TEST_F(RowWrites, MaskRowByAllChannelsMixesCoverageToo) {
    c->selection_active = 1;
    put_plane_pixel(c, plane_image, 2, 3, 0xFF000000u); // under layer (0, 0): not selected
    uint32_t n[2] = {0x00FFFFFFu, 0x00FFFFFFu};
    const uint32_t o[2] = {0xFF000000u, 0xFF000000u};
    // The result replaces the new row in n, while o supplies the old pixels. The last argument
    // decides whether the top byte is mixed too.
    ASSERT_TRUE(mask_row_by_selection(layer, 0, 0, 2, n, o, true));
    EXPECT_EQ(n[0], 0xFF000000u); // the old pixel, coverage included
    EXPECT_EQ(n[1], 0x00FFFFFFu); // selected: the new pixel, coverage included
    // A fresh row is needed because the first call has overwritten n.
    uint32_t m[2] = {0x00FFFFFFu, 0x00FFFFFFu};
    ASSERT_TRUE(mask_row_by_selection(layer, 0, 0, 2, m, o, false));
    EXPECT_EQ(m[1], 0xFFFFFFFFu); // colour only: the old coverage stays
}

TEST_F(RowWrites, CopiesWithinOnePictureAndUnderAMask) {
    paint(slot_database(layer->image_plane), 20, 20, [](int x, int y) { return hash(x, y, 5); });
    // Source and destination overlap in the copy below, so the expected values must come from a
    // snapshot taken beforehand. Copying plainly from the top down would read rows it had already
    // overwritten.
    std::vector<uint32_t> before(400);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            before[static_cast<size_t>(y * 20 + x)] =
                get_picture_pixel_wrapped(layer, static_cast<int16_t>(x), static_cast<int16_t>(y));
    // Top, left, bottom, right with exclusive ends: 10 rows of 12 pixels.
    const Rect r{2, 3, 12, 15};
    // The destination is given as left 4, top 3.
    copy_picture_rect(&r, 4, 3, 0xFFFFFFFFu, layer, layer); // one row down, one column right
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool moved = y >= 3 && y < 13 && x >= 4 && x < 16;
            // A moved pixel comes from one up and one left: (4, 3) holds what was at (3, 2).
            const uint32_t want = moved ? before[static_cast<size_t>((y - 1) * 20 + x - 1)]
                                        : before[static_cast<size_t>(y * 20 + x)];
            ASSERT_EQ(get_picture_pixel_wrapped(layer, static_cast<int16_t>(x), static_cast<int16_t>(y)),
                      want)
                << x << "," << y;
        }
    picture* other = make_layer(20, 20, 0, 0);
    paint(slot_database(other->image_plane), 20, 20, [](int, int) { return 0x00ABCDEFu; });
    const Rect all{0, 0, 20, 20};
    // The mask picks the bits taken from the source; here only the top byte is copied and the
    // colour 0xABCDEF stays.
    copy_picture_rect(&all, 0, 0, 0xff000000u, layer, other);
    EXPECT_EQ(get_picture_pixel_wrapped(other, 5, 5),
              (get_picture_pixel_wrapped(layer, 5, 5) & 0xff000000u) | 0x00ABCDEFu);
    // A rectangle reaching outside either picture is clipped to both.
    const Rect wide{-5, -5, 30, 30};
    // Source (-5, -5) belongs at (10, 10), so clipping the source to 0 must also move the
    // destination on by 5. Other (4, 4) then lands on layer (19, 19); without that step it would
    // land on (14, 14).
    copy_picture_rect(&wide, 10, 10, 0xFFFFFFFFu, other, layer);
    EXPECT_EQ(get_picture_pixel_wrapped(layer, 19, 19), get_picture_pixel_wrapped(other, 4, 4));
    dispose_layer(other);
}

TEST(SubsampleTile, EveryStepthPixel) {
    std::vector<uint32_t> tile(240 * 240);
    // Each pixel holds its own index, so an output value tells where it was read.
    for (int i = 0; i < 240 * 240; ++i)
        tile[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
    // 240 / 7 rounds down to 34 samples a side, the last at 33 * 7 = 231; column 238 is left out.
    // The extra element is a guard that shows a write past the end.
    std::vector<uint32_t> out(34 * 34 + 1, 0xDEADu);
    subsample_tile(tile.data(), out.data(), 7);
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(out[1], 7u);
    // The second output row starts at source row 7, because rows are thinned by the same step as
    // columns.
    EXPECT_EQ(out[34], 7u * 240);
    EXPECT_EQ(out[34 * 34 - 1], 33u * 7 * 240 + 33 * 7);
    EXPECT_EQ(out[34 * 34], 0xDEADu);
}

} // namespace
