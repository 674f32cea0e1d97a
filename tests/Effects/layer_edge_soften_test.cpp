// Softening an ordinary layer (Pick Up Underlying Color off) blurs its colours without taking any from
// the transparent black margin of its database beyond its bounds: a layer of one colour keeps that colour
// to its edges and corners, and its margin stays as it was, for the soften token and the image processor's
// soften with both aperture types, at radius 3 and 10.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "effect_run_fixture.h"
#include "support/engine_test_setup.h"
#include "support/undo_lists.h"

namespace layer_edge_soften_test {

constexpr int16_t kWidth = 90, kHeight = 70;
// The layer lies inside the canvas, so its database has a margin on every side.
constexpr int16_t kLeft = 12, kTop = 9, kLayerWidth = 50, kLayerHeight = 40;
constexpr uint32_t kOrange = 0x00E08020u, kMargin = 0xFF000000u;

struct edge_case {
    const char* line;
};

const edge_case kCases[] = {
    {"soften radius 3\n"},
    {"soften radius 10\n"},
    {"image_processor operation 0 aperture_type 0 amount 3 highlight 1 shadow 1 sharpen_red 1 "
     "sharpen_green 1 sharpen_blue 1\n"},
    {"image_processor operation 0 aperture_type 0 amount 10 highlight 1 shadow 1 sharpen_red 1 "
     "sharpen_green 1 sharpen_blue 1\n"},
    {"image_processor operation 0 aperture_type 1 amount 3 highlight 1 shadow 1 sharpen_red 1 "
     "sharpen_green 1 sharpen_blue 1\n"},
    {"image_processor operation 0 aperture_type 1 amount 10 highlight 1 shadow 1 sharpen_red 1 "
     "sharpen_green 1 sharpen_blue 1\n"},
};

class LayerEdgeSoften : public effect_run_fixture {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("layer_edge_soften")); }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start_effects("layer_edge_soften")); }
    void TearDown() override {
        dispose_test_canvas(c_);
        stop_effects();
    }

    // A white document with an opaque orange layer, current, not picking up the colour under it.
    void make_document() {
        dispose_test_canvas(c_);
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        layer_ = create_layer_in_rect(c_, kLeft, kTop, kLayerWidth, kLayerHeight, false, false, kMargin);
        ASSERT_NE(layer_, nullptr);
        ASSERT_TRUE(layer_->tile_aligned);
        ASSERT_EQ(layer_->pick_up_color, 0);
        ASSERT_GT(layer_->height, kLayerHeight);
        const std::vector<uint32_t> row(size_t(kLayerWidth), kOrange);
        for (int16_t y = 0; y < kLayerHeight; ++y)
            slot_database(layer_->image_plane)
                ->pb_put(int16_t(kTop + y - layer_->origin_v), int16_t(kLeft - layer_->origin_h), kLayerWidth,
                         row.data());
        layer_->selected = 1;
        c_->current_layer = layer_;
        sync_channel_list();
        set_current_channel(c_, get_channel_entry_at(c_, 0));
        discard_undo_lists(c_);
    }
    // The whole layer database.
    std::vector<uint32_t> layer_pixels() const {
        std::vector<uint32_t> out(size_t(layer_->height) * size_t(layer_->width));
        for (int16_t y = 0; y < layer_->height; ++y)
            slot_database(layer_->image_plane)->pb_get(y, 0, layer_->width, out.data() + y * layer_->width);
        return out;
    }

    canvas* c_ = nullptr;
    picture* layer_ = nullptr;
};

TEST_F(LayerEdgeSoften, TheLayersEdgesKeepTheirColourAndItsMarginStaysAsItWas) {
    for (const edge_case& e : kCases) {
        SCOPED_TRACE(e.line);
        ASSERT_NO_FATAL_FAILURE(make_document());
        const int16_t id = scripts_.compile(e.line);
        ASSERT_GE(id, 0);
        EXPECT_TRUE(scripts_.play(id));
        const std::vector<uint32_t> px = layer_pixels();
        const int x0 = kLeft - layer_->origin_h, y0 = kTop - layer_->origin_v;
        int wrong = 0;
        for (int y = 0; y < layer_->height; ++y)
            for (int x = 0; x < layer_->width; ++x) {
                const bool inside = x >= x0 && x < x0 + kLayerWidth && y >= y0 && y < y0 + kLayerHeight;
                const uint32_t v = px[size_t(y * layer_->width + x)];
                const uint32_t expected = inside ? kOrange : kMargin;
                if (v != expected && wrong++ < 4)
                    ADD_FAILURE() << "layer pixel (" << x - x0 << ", " << y - y0 << ") is 0x" << std::hex << v
                                  << ", not 0x" << expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace layer_edge_soften_test
