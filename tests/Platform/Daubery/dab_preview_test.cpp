// The dab preview calls, the largest dab rectangle, the built-variant copy and the store procedure.
#include <vector>

#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/daubery.h"
#include "dab_test_support.h"

namespace {

using namespace dabtest;

constexpr Fixed kOne = 0x10000;

// A white buffer with a guard row above and below and a guard column right of each row.
struct Buffer {
    int rows, cols, stride;
    std::vector<uint32_t> px;
    Buffer(int r, int c)
        : rows(r), cols(c), stride(c + 1), px(static_cast<size_t>((r + 2) * (c + 1)), 0xFFFFFFFFu) {}
    uint32_t* first() { return px.data() + stride; }
    uint32_t at(int x, int y) const { return px[static_cast<size_t>((y + 1) * stride + x)]; }
    bool guards_untouched() const {
        for (int x = 0; x < stride; ++x)
            if (px[static_cast<size_t>(x)] != 0xFFFFFFFFu ||
                px[static_cast<size_t>((rows + 1) * stride + x)] != 0xFFFFFFFFu)
                return false;
        for (int y = 0; y < rows; ++y)
            if (at(cols, y) != 0xFFFFFFFFu) return false;
        return true;
    }
    double darkness() const {
        double s = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                s += (255 - (at(x, y) & 0xFF)) / 255.0;
        return s;
    }
};

TEST(DabPreview, DabSizeFollowsSizeAngleAndSqueeze) {
    set_variant(dab_circular, pen_opacity, 10.0f);
    world().variant.thinness = 0.5f;
    struct Case {
        Fixed angle;
        int16_t height, width;
    };
    // 10 across and 5 down at angle 0; turned a quarter, the other way round.
    for (const Case& c : {Case{0, 12, 22}, Case{102944 /* pi / 2 */, 22, 12}}) {
        int16_t h = 0, w = 0;
        get_brush_dab_size(10 * kOne, c.angle, &h, &w);
        EXPECT_EQ(h, c.height) << c.angle;
        EXPECT_EQ(w, c.width) << c.angle;
    }
    set_variant(dab_single_pixel, pen_opacity, 10.0f);
    int16_t h = 0, w = 0;
    get_brush_dab_size(10 * kOne, 0, &h, &w);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(w, 1);
}

TEST(DabPreview, DisplayBrushDabDrawsTheDabDarkOnTheBuffer) {
    set_variant(dab_circular, pen_opacity, 8.0f, profile_flat);
    int16_t h = 0, w = 0;
    get_brush_dab_size(8 * kOne, 0, &h, &w);
    Buffer b(h, w);
    display_brush_dab(current_brush_dab(), 8 * kOne, 0, b.first(), h, w, b.stride * 4);
    EXPECT_EQ(b.at(w / 2, h / 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(b.at(0, 0), 0xFFFFFFFFu);
    EXPECT_NEAR(b.darkness(), 3.14159 * 64, 3.0);
    EXPECT_TRUE(b.guards_untouched());
    // A dab larger than the buffer is cut at its edges; a null dab uses the current one.
    Buffer small(6, 6);
    display_brush_dab(nullptr, 20 * kOne, 0, small.first(), 6, 6, small.stride * 4);
    EXPECT_EQ(small.at(0, 0) & 0xFFFFFF, 0u);
    EXPECT_TRUE(small.guards_untouched());
    // A row stride too small for the columns draws nothing.
    display_brush_dab(nullptr, 2 * kOne, 0, small.first(), 6, 6, 8);
    EXPECT_TRUE(small.guards_untouched());
}

TEST(DabPreview, FootprintGrowsWithZoomAndStaysInTheBuffer) {
    set_variant(dab_circular, pen_opacity, 6.0f, profile_soft_round);
    Buffer one(40, 40), two(40, 40), huge(40, 40);
    brush_fpu(one.first(), 40, 40, one.stride * 4, kOne);
    brush_fpu(two.first(), 40, 40, two.stride * 4, 2 * kOne);
    brush_fpu(huge.first(), 40, 40, huge.stride * 4, 50 * kOne);
    EXPECT_GT(one.darkness(), 3.14159 * 36 * 0.7);
    EXPECT_NEAR(two.darkness() / one.darkness(), 4.0, 0.5);
    EXPECT_TRUE(huge.guards_untouched());
    EXPECT_EQ(huge.at(20, 20) & 0xFFFFFF, 0u);
    EXPECT_EQ(huge.at(0, 0), 0xFFFFFFFFu); // shrunk to fit: the corners stay clear
}

TEST(DabPreview, DabMaxRectHoldsTheLargestDab) {
    set_variant(dab_circular, pen_opacity, 10.0f);
    world().variant.rand_rad = 0.5f;
    Rect r;
    dab_max_rect(&r, 100, 200);
    EXPECT_LE(r.top, 100 - 15);
    EXPECT_LE(r.left, 200 - 15);
    EXPECT_GE(r.bottom, 100 + 16);
    EXPECT_GE(r.right, 200 + 16);
    EXPECT_LE(r.bottom - r.top, 40);
}

TEST(DabPreview, BuildCopiesTheVariantAndStoreProcedureFollowsTheMethod) {
    set_variant(dab_circular, pen_opacity, 12.5f, profile_cubic);
    EXPECT_EQ(rebuild(), 0);
    EXPECT_EQ(world().built.radius, 12.5f);
    EXPECT_EQ(world().built.profile, static_cast<uint32_t>(profile_cubic));
    EXPECT_TRUE(current_brush_dab()->built);
    EXPECT_NE(world().store_proc, &wet_store);
    world().variant.pen_type = pen_grain_wet_subtractive;
    set_pen_type();
    EXPECT_EQ(world().store_proc, &wet_store);
    world().variant.pen_type = pen_opacity;
    set_standard_store_level_procs();
    EXPECT_NE(world().store_proc, &wet_store);
    // A failed build leaves the built copy as it was.
    world().variant.dab_type = 24;
    world().variant.radius = 3.0f;
    EXPECT_NE(rebuild(), 0);
    EXPECT_EQ(world().built.radius, 12.5f);
    dispose_brush();
    EXPECT_FALSE(current_brush_dab()->built);
}

} // namespace
