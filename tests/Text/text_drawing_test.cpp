// The drawing entry points of text layers test the opacities before the placement draws anything: the
// text and its shadow each show only above 0.001 of their own opacity. The placement notes the area of
// every drawing call it takes on, which shows whether the call reached it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DrawKit/float_rounding.h"
#include "Text/text_block.h"
#include "Text/text_drawing.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "text_test_support.h"

using texttest::TextFixture;

namespace {

constexpr LongRect kUntouched{-7, -7, -7, -7};

bool same(const LongRect& a, const LongRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class TextDrawing : public TextFixture {
  protected:
    void SetUp() override {
        TextFixture::SetUp();
        layer = create_text_layer(0, 0, doc);
        ASSERT_NE(layer, nullptr);
        b = layer->block;
        set_text(b, "A");
        // Only whether a drawing call reaches the placement is looked at here: the one glyph has no outline
        // (whether the font gave it one depends on what earlier tests loaded), only bounds, so that the
        // placement has something to draw and the buffer stays as it was.
        text_glyph* g = b->placement->Glyph(0);
        clear_glyph_outline(g);
        g->bounds = float_rect{1.0f, 1.0f, 6.0f, 6.0f};
        g->bounds_valid = 1;
        b->placement->UpdateGlyphBounds();
        b->placement->draw_rect = kUntouched;
    }
    void TearDown() override {
        dispose_text_layer(layer);
        TextFixture::TearDown();
    }

    text_layer* layer = nullptr;
    text_block* b = nullptr;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(8 * 8, 0xFF000000u);
};

using draw_call = void (*)(text_block*, const float_affine&, uint32_t*, int32_t, int32_t, const Rect&);

TEST_F(TextDrawing, OpacityDecidesWhetherThePlacementDraws) {
    struct row {
        const char* name;
        draw_call draw;
        float opacity, shadow_opacity;
        int32_t shadow_method;
        bool reached;
    } rows[] = {
        {"text and shadow, opaque", draw_text_layer_pixels, 0.5f, 1.0f, 1, true},
        {"text and shadow, text invisible: the shadow shows", draw_text_layer_pixels, 0.0005f, 1.0f, 1, true},
        {"text at the limit, shadow shows", draw_text_layer_pixels, 0.001f, 1.0f, 1, true},
        {"text and shadow both at the limit", draw_text_layer_pixels, 0.001f, 0.001f, 1, false},
        {"fill", draw_text_fill_pixels, 1.0f, 1.0f, 0, true},
        {"fill, invisible", draw_text_fill_pixels, 0.0005f, 1.0f, 0, false},
        {"shadow", draw_text_shadow_pixels, 1.0f, 1.0f, 1, true},
        {"shadow of an invisible text", draw_text_shadow_pixels, 0.0005f, 1.0f, 1, true},
        {"invisible shadow of a visible text", draw_text_shadow_pixels, 1.0f, 0.0005f, 1, false},
    };
    const Rect area{1, 2, 5, 6};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        b->placement->draw_rect = kUntouched;
        set_shadow_method(b, r.shadow_method);
        b->opacity = r.opacity;
        b->shadow_opacity = r.shadow_opacity;
        r.draw(b, identity_float_affine, pixels.data(), -8, 8, area);
        EXPECT_EQ(same(b->placement->draw_rect, LongRect{2, 1, 6, 5}), r.reached);
        if (!r.reached) {
            EXPECT_TRUE(same(b->placement->draw_rect, kUntouched));
        }
    }
    // Nothing is drawn into the buffer by a glyph without an outline.
    for (uint32_t p : pixels)
        ASSERT_EQ(p, 0xFF000000u);
}

TEST_F(TextDrawing, CoverageIsProbedWhenTheTextOrItsShadowShows) {
    struct row {
        const char* name;
        float opacity, shadow_opacity;
        int32_t shadow_method;
        bool probed;
        uint8_t behind;
    } rows[] = {
        {"both invisible", 0.0005f, 0.0005f, 1, false, 0},
        {"text shows", 0.5f, 0.0005f, 0, true, 1},
        {"shadow shows", 0.0005f, 0.5f, 1, true, 1},
        {"inner shadow", 1.0f, 1.0f, 2, true, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        b->placement->draw_rect = kUntouched;
        set_shadow_method(b, r.shadow_method);
        b->opacity = r.opacity;
        b->shadow_opacity = r.shadow_opacity;
        uint8_t text = 99, shadow = 99, behind = 99;
        text_coverage_at(b, identity_float_affine, text, shadow, behind);
        EXPECT_EQ(text, 0);
        EXPECT_EQ(shadow, 0);
        EXPECT_EQ(behind, r.behind);
        EXPECT_EQ(same(b->placement->draw_rect, LongRect{0, 0, 1, 1}), r.probed);
    }
}

// The kit's rounding: halves go away from zero below 2 and to even from 2 up; the low 16 bits are kept.
TEST(FloatRounding, NudgedNearestKeepsTheLowSixteenBits) {
    struct row {
        float in;
        int16_t out;
    } rows[] = {{127.5f, 128}, {127.49f, 127}, {-2.5f, -2}, {0.0f, 0},      {255.0f * 0.5f, 128},
                {0.5f, 1},     {-0.5f, -1},    {2.5f, 2},   {1e9f, -13824}};
    for (const row& r : rows)
        EXPECT_EQ(float_to_short_nearest(r.in), r.out) << r.in;
}

} // namespace
