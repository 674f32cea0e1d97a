// Text layers in composites and thumbnails: each compositor hands the text its buffer, the part of the
// layer's bounds it covers and the canvas-to-buffer translation. A stand-in placement paints every pixel
// it is given with a colour made from the pixel's canvas position, so a wrong area or translation shows.
#include <gtest/gtest.h>

#include <vector>

#include "support/painting_placement.h"
#include "pictures_test_support.h"

#include "Controls/pixmap32.h"
#include "DrawKit/pixmap.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/thumbnails.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"

using namespace pictest;

namespace {

class TextCompositing : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        ASSERT_TRUE(alloc_composite_buffers());
        holder = std::make_unique<canvas_holder>(make_canvas(kSize, kSize));
        text = create_text_layer(0, 0, holder->c);
        ASSERT_NE(text, nullptr);
        text_block* b = text->block;
        paint_text_with_positions(b);
        text->bounds = kBounds;
        append(holder->c, as_picture(text));
    }
    // What the canvas shows at (x, y) with the text laid over it.
    uint32_t expected(int x, int y) const {
        const bool inside = y >= kBounds.top && y < kBounds.bottom && x >= kBounds.left && x < kBounds.right;
        return inside ? text_marker(x, y) : pixel_at(slot_database(holder->c->image_plane), x, y);
    }

    static constexpr int16_t kSize = 40;
    static constexpr Rect kBounds{5, 7, 17, 30};
    std::unique_ptr<canvas_holder> holder;
    text_layer* text = nullptr;
};

TEST_F(TextCompositing, RowsColumnsAndRectanglesDrawTheTextInsideItsBounds) {
    canvas* c = holder->c;
    std::vector<uint32_t> out(kSize * kSize);
    for (int16_t row : {0, 5, 11, 16, 17, 39}) {
        SCOPED_TRACE(row);
        composite_canvas_row(c, row, 3, 30, out.data(), false);
        for (int i = 0; i < 30; ++i)
            ASSERT_EQ(out[i], expected(3 + i, row)) << i;
        composite_canvas_row_clipped(c, row, -4, 20, out.data());
        for (int i = 4; i < 20; ++i)
            ASSERT_EQ(out[i], expected(i - 4, row)) << i;
    }
    for (int16_t column : {6, 7, 20, 29, 30}) {
        SCOPED_TRACE(column);
        composite_canvas_column(c, 2, column, 25, out.data(), false);
        for (int i = 0; i < 25; ++i)
            ASSERT_EQ(out[i], expected(column, 2 + i)) << i;
    }
    const Rect r{3, 4, 20, 35};
    composite_canvas_rect(c, out.data(), 17, 31, &r);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 31; ++x)
            ASSERT_EQ(out[y * 31 + x], expected(4 + x, 3 + y)) << x << "," << y;
}

TEST_F(TextCompositing, TheVectorFastPathLeavesTextToTheWindowUnlessMarked) {
    canvas* c = holder->c;
    std::vector<uint32_t> out(kSize);
    composite_canvas_row(c, 10, 0, kSize, out.data(), true);
    EXPECT_EQ(out[10], pixel_at(slot_database(c->image_plane), 10, 10));
    text->flags |= layer_flag_from_pixels;
    composite_canvas_row(c, 10, 0, kSize, out.data(), true);
    EXPECT_EQ(out[10], text_marker(10, 10));
}

TEST_F(TextCompositing, BelowALayerTheTextCountsOnlyWhenUnderIt) {
    canvas* c = holder->c;
    std::vector<uint32_t> out(kSize);
    composite_row_below_layer(c, as_picture(text), 10, 0, kSize, out.data());
    EXPECT_EQ(out[10], pixel_at(slot_database(c->image_plane), 10, 10));
    composite_row_below_layer(c, nullptr, 10, 0, kSize, out.data());
    EXPECT_EQ(out[10], text_marker(10, 10));
    composite_column_below_layer(c, nullptr, 0, 10, kSize, out.data());
    EXPECT_EQ(out[10], text_marker(10, 10));
    EXPECT_EQ(out[20], pixel_at(slot_database(c->image_plane), 10, 20));
}

// The thumbnail shows the text at full opacity and with the normal method, and leaves both as they were.
TEST_F(TextCompositing, TheThumbnailDrawsTheTextPlainly) {
    text->block->opacity = 0.25f;
    text->block->composite_method = 5;
    CTextThumbnail thumbnail(text);
    std::vector<uint32_t> row(kSize, 0xFFFFFFFFu);
    thumbnail.RenderRow(9, 0, kSize, row.data());
    for (int x = 0; x < kSize; ++x)
        EXPECT_EQ(row[x], x >= kBounds.left && x < kBounds.right ? text_marker(x, 9) : 0xFFFFFFFFu) << x;
    EXPECT_EQ(text->block->opacity, 0.25f);
    EXPECT_EQ(text->block->composite_method, 5);
    std::vector<uint32_t> outside(kSize, 0xFFFFFFFFu);
    thumbnail.RenderRow(kBounds.bottom, 0, kSize, outside.data());
    EXPECT_EQ(outside, std::vector<uint32_t>(kSize, 0xFFFFFFFFu));
}

} // namespace
