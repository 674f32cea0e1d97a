// Softening an ordinary layer (Pick Up Underlying Color off) blurs its colours without taking any from
// the transparent black margin of its database beyond its bounds: a layer of one colour keeps that colour
// to its edges and corners, and its margin stays as it was, for the soften token and the image processor's
// soften with both aperture types, at radius 3 and 10. Inside its bounds a layer's clear pixels (black, no
// coverage) lend a soft stroke no darkness either: its colours are averaged by their coverage, by soften,
// sharpen and highpass of both engines, with Preserve Transparency off and on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/Display/headless_presenter.h"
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
constexpr uint32_t kStroke = 0x00C83C28u;
constexpr double kStrokeRadius = 11.0;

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
    // A soft red disc in the middle of the layer, its edge fading to clear black over about a pixel; the rest
    // of the layer's bounds clear.
    void paint_stroke() {
        const int x0 = kLeft - layer_->origin_h, y0 = kTop - layer_->origin_v;
        std::vector<uint32_t> row(static_cast<size_t>(kLayerWidth));
        for (int y = 0; y < kLayerHeight; ++y) {
            for (int x = 0; x < kLayerWidth; ++x) {
                const double d = std::hypot(x - kLayerWidth / 2.0 + 0.5, y - kLayerHeight / 2.0 + 0.5);
                const int coverage = int(std::lround(std::clamp(kStrokeRadius + 0.5 - d, 0.0, 1.0) * 255));
                row[size_t(x)] = coverage == 0 ? kMargin : uint32_t(255 - coverage) << 24 | kStroke;
            }
            slot_database(layer_->image_plane)->pb_put(int16_t(y0 + y), int16_t(x0), kLayerWidth, row.data());
        }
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

struct stroke_case {
    const char* line;
    bool preserve_transparency;
    bool highpass; // the covered pixels come out all alike, not the stroke's colour
};

const stroke_case kStrokeCases[] = {
    {"soften radius 3\n", false, false},
    {"soften radius 8\n", true, false},
    {"sharpen radius 3 highlight 1 shadow 1\n", false, false},
    {"highpass radius 3\n", false, true},
    {"image_processor operation 0 aperture_type 0 amount 3 highlight 1 shadow 1 sharpen_red 1 "
     "sharpen_green 1 sharpen_blue 1\n",
     false, false},
    {"image_processor operation 0 aperture_type 0 amount 8 highlight 1 shadow 1 sharpen_red 1 "
     "sharpen_green 1 sharpen_blue 1\n",
     true, false},
    {"image_processor operation 0 aperture_type 1 amount 3 highlight 1 shadow 1 sharpen_red 1 "
     "sharpen_green 1 sharpen_blue 1\n",
     false, false},
    {"image_processor operation 0 aperture_type 1 amount 3 highlight 1 shadow 1 sharpen_red 1 "
     "sharpen_green 1 sharpen_blue 1\n",
     true, false},
    {"image_processor operation 1 aperture_type 0 amount 4 highlight 1 shadow 1 sharpen_red 1 "
     "sharpen_green 1 sharpen_blue 1\n",
     false, false},
    {"image_processor operation 1 aperture_type 1 amount 3 highlight 1 shadow 1 sharpen_red 1 "
     "sharpen_green 1 sharpen_blue 1\n",
     false, false},
    {"image_processor operation 2 aperture_type 0 amount 4 highlight 1 shadow 1 sharpen_red 1 "
     "sharpen_green 1 sharpen_blue 1\n",
     false, true},
};

int channel_gap(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

// The layer's colours where it has coverage, on grey where it has none, four times larger: a dark rim
// shows at once.
void write_colour_view(const std::vector<uint32_t>& px, int width, int height, const std::string& name) {
    constexpr int kScale = 4;
    std::vector<uint32_t> view(size_t(width * kScale) * size_t(height * kScale));
    for (int y = 0; y < height * kScale; ++y)
        for (int x = 0; x < width * kScale; ++x) {
            const uint32_t p = px[size_t((y / kScale) * width + x / kScale)];
            view[size_t(y * width * kScale + x)] = (p >> 24) == 0xFF ? 0x00808080u : p & 0x00FFFFFFu;
        }
    const std::string folder = std::string(GESSARY_BUILD_DIR) + "/effects";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(display::write_png_file(folder + "/" + name, view.data(), width * kScale, height * kScale,
                                        width * kScale));
}

TEST_F(LayerEdgeSoften, AStrokesSoftEdgeKeepsItsColour) {
    const uint8_t kept_preserve = general_prefs.u8(prefs_offset::preserve_transparency);
    for (const stroke_case& e : kStrokeCases) {
        SCOPED_TRACE(std::string(e.line) + (e.preserve_transparency ? " (transparency preserved)" : ""));
        ASSERT_NO_FATAL_FAILURE(make_document());
        paint_stroke();
        general_prefs.set_u8(prefs_offset::preserve_transparency, e.preserve_transparency ? 1 : 0);
        const int16_t id = scripts_.compile(e.line);
        ASSERT_GE(id, 0);
        EXPECT_TRUE(scripts_.play(id));
        general_prefs.set_u8(prefs_offset::preserve_transparency, kept_preserve);
        const std::vector<uint32_t> px = layer_pixels();
        if (&e == &kStrokeCases[0])
            write_colour_view(px, layer_->width, layer_->height, "layer-stroke-soften.png");
        const int cx = kLeft - layer_->origin_h + kLayerWidth / 2,
                  cy = kTop - layer_->origin_v + kLayerHeight / 2;
        // Highpass of one colour gives one colour everywhere it is covered: the stroke's middle's.
        const uint32_t want = e.highpass ? px[size_t(cy * layer_->width + cx)] : kStroke;
        int wrong = 0, covered = 0;
        for (int y = 0; y < layer_->height; ++y)
            for (int x = 0; x < layer_->width; ++x) {
                const uint32_t v = px[size_t(y * layer_->width + x)];
                if ((v >> 24) == 0xFF) continue;
                ++covered;
                if (channel_gap(v, want) > 2 && wrong++ < 4)
                    ADD_FAILURE() << "covered pixel (" << x - cx << ", " << y - cy << ") is 0x" << std::hex
                                  << v << ", not near 0x" << (want & 0x00FFFFFFu);
            }
        EXPECT_GT(covered, 300);
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace layer_edge_soften_test
