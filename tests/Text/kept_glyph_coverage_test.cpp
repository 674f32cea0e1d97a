// A text layer drawn after a change, with the coverage of its characters kept from the drawing before,
// against the same layer drawn with nothing kept: every change that moves, turns, sizes or replaces the
// letters, or recolours them and their shadow, shows in full.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DrawKit/coverage_cache.h"
#include "DrawKit/scan_converter.h"
#include "Text/text_block.h"
#include "Text/text_drawing.h"
#include "Text/text_layer.h"
#include "text_test_support.h"

using texttest::TextFixture;

namespace {

// Draws a text layer while the coverage cache still holds an earlier drawing, clears the cache,
// draws the same state again and asks for identical pixels. The fixture sets up one layer reading
// "Bog gob" and a helper that rasterises it into a fresh buffer, so two drawings of one state can
// differ just by what the cache contributed. The cache and scan_converter are shared beyond the
// fixture, which therefore clears the one and puts back the other.
constexpr int32_t kWide = 240, kHigh = 140;

class KeptGlyphCoverage : public TextFixture {
  protected:
    void SetUp() override {
        TextFixture::SetUp();
        clear_coverage_cache();
        // A converter already in place is used as it stands; made_converter stays null then, which
        // tells TearDown that there is nothing of its own to delete.
        if (scan_converter == nullptr) {
            made_converter = new_scan_converter();
            scan_converter = made_converter;
        }
        ASSERT_NE(scan_converter, nullptr);
        layer = create_text_layer(30 << 16, 70 << 16, doc);
        ASSERT_NE(layer, nullptr);
        b = layer->block;
        set_font(b, first_font);
        set_layout_size(b, 20.0f);
        set_text(b, "Bog gob");
    }
    void TearDown() override {
        if (layer != nullptr) dispose_text_layer(layer);
        if (made_converter != nullptr) {
            scan_converter = nullptr;
            delete made_converter;
        }
        clear_coverage_cache();
        TextFixture::TearDown();
    }
    std::vector<uint32_t> drawn(const float_affine& m = identity_float_affine) {
        std::vector<uint32_t> pixels(size_t(kWide) * kHigh, 0x00FFFFFFu);
        draw_text_layer_pixels(b, m, pixels.data(), kHigh, kWide, Rect{0, 0, int16_t(kHigh), int16_t(kWide)});
        return pixels;
    }

    CScanConverter* made_converter = nullptr;
    text_layer* layer = nullptr;
    text_block* b = nullptr;
};

TEST_F(KeptGlyphCoverage, EveryChangeIsDrawnAsIfNothingWereKept) {
    const float turn = 0.3f;
    const float_affine turned_view{std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn), 40.0f, -20.0f};
    // A shift by whole pixels would move the same coverage values; 0.37 and 0.81 change how far
    // the edges fill their pixels, so coverage kept from the unshifted view cannot simply be
    // reused.
    const float_affine moved_view{1.0f, 0.0f, 0.0f, 1.0f, 0.37f, 0.81f};
    struct change {
        const char* name;
        void (*apply)(text_block*, CFont* other_font);
        float_affine view;
    };
    const change changes[] = {
        {"font", [](text_block* t, CFont* other) { set_font(t, other); }, identity_float_affine},
        {"size", [](text_block* t, CFont*) { set_layout_size(t, 26.0f); }, identity_float_affine},
        {"rotation", [](text_block* t, CFont*) { set_angle(t, 0.4f); }, identity_float_affine},
        {"colour", [](text_block* t, CFont*) { set_text_color(t, 0x00C02040u); }, identity_float_affine},
        {"shadow on", [](text_block* t, CFont*) { set_shadow_method(t, 1); }, identity_float_affine},
        {"text", [](text_block* t, CFont*) { set_text(t, "gob Bog"); }, identity_float_affine},
        {"view turned", [](text_block*, CFont*) {}, turned_view},
        {"view moved by a fraction", [](text_block*, CFont*) {}, moved_view},
    };
    for (const change& c : changes) {
        SCOPED_TRACE(c.name);
        // Changes from the row before persist in the block, so every setting a row may touch goes
        // back to its start before the reference drawing.
        set_font(b, first_font);
        set_layout_size(b, 20.0f);
        set_angle(b, 0.0f);
        set_text_color(b, 0);
        set_shadow_method(b, 0);
        set_text(b, "Bog gob");
        clear_coverage_cache();
        const std::vector<uint32_t> before = drawn();
        // Without these two checks the comparison at the end would also pass with a cache that
        // kept nothing.
        EXPECT_GT(coverage_cache_entries(), 0u);
        EXPECT_GT(coverage_cache_edge_figures(), 0u) << "the letters' edges are kept";
        c.apply(b, second_font);
        const std::vector<uint32_t> kept = drawn(c.view);
        clear_coverage_cache();
        const std::vector<uint32_t> fresh = drawn(c.view);
        EXPECT_NE(fresh, before) << "the change shows";
        EXPECT_EQ(kept, fresh);
    }
}

TEST_F(KeptGlyphCoverage, TheShadowFollowsItsOffsetAndColour) {
    set_shadow_method(b, 1);
    set_shadow_offset(b, Point{3, 4}); // v, h
    const std::vector<uint32_t> first = drawn();
    // The second row changes the colour alone and the third the offset alone. The drawing after
    // the clear in each pass fills the cache again, so the next pass starts with coverage from the
    // previous state.
    for (const auto& [offset, colour] : {std::pair{Point{-5, 2}, 0x00000000u}, std::pair{Point{-5, 2}, 0x0000FF00u},
                                         std::pair{Point{7, 7}, 0x0000FF00u}}) {
        SCOPED_TRACE(testing::Message() << offset.v << ", " << offset.h << " colour " << std::hex << colour);
        set_shadow_offset(b, offset);
        set_shadow_color(b, colour);
        const std::vector<uint32_t> kept = drawn();
        clear_coverage_cache();
        EXPECT_EQ(kept, drawn());
        EXPECT_NE(kept, first);
    }
}

} // namespace
