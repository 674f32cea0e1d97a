// A mask's plane through flips, mirrors, the three-shear rotation and scaling: the values land where the
// transform puts them, new positions take the fill, and the mask's place and size follow.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture_lifecycle.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_geometry.h"
#include "support/engine_test_setup.h"

namespace {

constexpr int16_t kH = 5, kW = 7;

uint8_t value_at(int x, int y) {
    return static_cast<uint8_t>(10 + x + 16 * y);
}

struct values {
    int w = 0, h = 0;
    std::vector<uint8_t> v;
    uint8_t at(int x, int y) const { return v[size_t(y * w + x)]; }
};

values read(const mask_channel* m) {
    values out;
    out.w = m->bounds.right - m->bounds.left;
    out.h = m->bounds.bottom - m->bounds.top;
    out.v.resize(size_t(out.w * out.h));
    for (int y = 0; y < out.h; ++y)
        slot_database(m->plane)->pb_get_mask_packed(static_cast<short>(y), 0, static_cast<short>(out.w),
                                                    &out.v[size_t(y * out.w)], false);
    return out;
}

class MaskGeometry : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("maskgeometry")); }
    void SetUp() override {
        c = new_canvas(kH, kW, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c, nullptr);
        current_canvas = c;
        layer = new_picture(kH, kW, 0xFF000000u);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(new_layer_mask(layer, Rect{0, 20, kH, 20 + kW}, 0));
        std::vector<uint8_t> row(kW);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x)
                row[size_t(x)] = value_at(x, y);
            slot_database(layer->layer_mask->plane)->pb_put_mask_packed(static_cast<short>(y), 0, kW, row.data());
        }
    }
    void TearDown() override {
        current_canvas = nullptr;
        dispose_picture(layer);
        dispose_picture(c);
    }
    mask_channel* mask() { return layer->layer_mask; }
    Rect place() {
        Rect r;
        get_mask_bounds(mask(), &r);
        return r;
    }
    canvas* c = nullptr;
    picture* layer = nullptr;
};

TEST_F(MaskGeometry, FlipsReverseRowsOrTheirOrder) {
    flip_mask_horizontal(mask());
    values v = read(mask());
    ASSERT_EQ(v.w, kW);
    ASSERT_EQ(v.h, kH);
    EXPECT_EQ(v.at(0, 1), value_at(kW - 1, 1));
    EXPECT_EQ(v.at(kW - 1, 3), value_at(0, 3));
    flip_mask_vertical(mask());
    v = read(mask());
    EXPECT_EQ(v.at(0, 0), value_at(kW - 1, kH - 1));
}

// Through the middle the width stays; at the content's left edge it doubles and the content moves left by
// its width; the row mirror alike.
TEST_F(MaskGeometry, MirrorsAboutAColumnOrARow) {
    struct row {
        const char* what;
        bool column;
        int16_t axis_offset; // from the content's left or top
        int size_after;
        int16_t place_after;
    } rows[] = {
        {"column at the left edge", true, 0, 2 * kW, 20 - kW},
        {"column at the right edge", true, kW, 2 * kW, 20},
        {"row at the top edge", false, 0, 2 * kH, -kH},
        {"row at the bottom edge", false, kH, 2 * kH, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        TearDown();
        SetUp();
        const Rect before = place();
        if (r.column)
            mirror_mask_about_column(mask(), static_cast<int16_t>(before.left + r.axis_offset));
        else
            mirror_mask_about_row(mask(), static_cast<int16_t>(before.top + r.axis_offset));
        const values v = read(mask());
        EXPECT_EQ(r.column ? v.w : v.h, r.size_after);
        EXPECT_EQ(r.column ? place().left : place().top, r.place_after);
        // The old content reversed, next to 255 where nothing was.
        if (r.column && r.axis_offset == 0) {
            EXPECT_EQ(v.at(0, 2), value_at(kW - 1, 2));
            EXPECT_EQ(v.at(kW, 2), 255);
        }
        if (r.column && r.axis_offset == kW) {
            EXPECT_EQ(v.at(0, 2), 255);
            EXPECT_EQ(v.at(kW, 2), value_at(kW - 1, 2));
        }
        if (!r.column && r.axis_offset == kH) {
            EXPECT_EQ(v.at(3, kH), value_at(3, kH - 1));
            EXPECT_EQ(v.at(3, 2 * kH - 1), value_at(3, 0));
        }
    }
    // Through the middle of the content the width is kept.
    TearDown();
    SetUp();
    mirror_mask_about_row(mask(), static_cast<int16_t>(place().top + 2));
    EXPECT_EQ(read(mask()).h, 6);
}

// A whole offset moves the row; a half offset blends each value with the one before; the row is cut at
// both ends and the rest takes the fill.
TEST_F(MaskGeometry, RowShears) {
    const uint8_t source[4] = {100, 200, 50, 10};
    struct row {
        double x;
        std::vector<uint8_t> expected;
    } rows[] = {
        {0, {100, 200, 50, 10, 7, 7}},
        {2, {7, 7, 100, 200, 50, 10}},
        {-1, {200, 50, 10, 7, 7, 7}},
        {0.5, {100, 150, 125, 30, 10, 7}},
        {4, {7, 7, 7, 7, 100, 200}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.x);
        std::vector<uint8_t> out(6);
        shear_mask_row(source, 4, out.data(), 6, r.x, 7);
        EXPECT_EQ(out, r.expected);
    }
}

// By 0 the plane grows by a column and a row of fill with the content in place; by pi every row is reversed
// and in reverse order; the rectangle is centred on the new size.
TEST_F(MaskGeometry, RotationByThreeShears) {
    Rect r{0, 0, kH, kW};
    rotate_mask(mask(), 0.0, &r, 9);
    values v = read(mask());
    ASSERT_EQ(v.w, kW + 1);
    ASSERT_EQ(v.h, kH + 1);
    EXPECT_EQ(v.at(3, 2), value_at(3, 2));
    EXPECT_EQ(v.at(kW, 1), 9);
    EXPECT_EQ(v.at(1, kH), 9);
    EXPECT_EQ(r.top, 2 - 3);
    EXPECT_EQ(r.left, 3 - 4);

    TearDown();
    SetUp();
    r = Rect{0, 0, kH, kW};
    rotate_mask(mask(), std::numbers::pi, &r, 9);
    v = read(mask());
    ASSERT_EQ(v.w, kW + 1);
    ASSERT_EQ(v.h, kH + 1);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            EXPECT_EQ(v.at(x, y), value_at(kW - 1 - x, kH - 1 - y)) << x << "," << y;

    // A quarter turn swaps the sides (give or take the shears' extra pixel).
    TearDown();
    SetUp();
    r = Rect{0, 0, kH, kW};
    rotate_mask(mask(), std::numbers::pi / 2, &r, 9);
    v = read(mask());
    EXPECT_NEAR(v.w, kH + 1, 1);
    EXPECT_NEAR(v.h, kW + 1, 1);
}

TEST_F(MaskGeometry, ScalingTheRectangles) {
    mask()->origin_h = 21;
    mask()->origin_v = 3;
    scale_mask_rects(mask(), 0.5f, 2.0f);
    EXPECT_EQ(mask()->bounds.right, 4); // 3.5 rounds up
    EXPECT_EQ(mask()->bounds.bottom, 2 * kH);
    EXPECT_EQ(mask()->origin_h, 11);
    EXPECT_EQ(mask()->origin_v, 6);
}

} // namespace
