// The effects' sheets, for a person to look at: a made picture (a colour gradient, a grey ramp, hard edges,
// fine detail and a layer whose transparency runs from none to whole) under every declared pixel effect at
// two settings, its initial values and a stronger one, each tile labelled, written as effects/sheet-1.png in
// the build folder. Each run plays the effect's token on a fresh copy of the picture; the stronger setting
// changes it, and a second run gives the same pixels. effects/sheet-2.png shows the same picture under the
// lighting and texture effects, the three woodcut inks, smart blur and zoom blur both ways (engines no
// command runs), a mosaic script, Auto Brushwork from the picture as its clone source, and the fractal
// texture's three outputs beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "Base/current_document.h"
#include "Base/random_generator.h"
#include "Base/effect_declaration.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "ColorManagement/enforce_printables.h"
#include "Brushes/engine_handoff.h"
#include "Commands/effect_catalogue.h"
#include "EditOps/canvas_bounds.h"
#include "ColorManagement/express_in_image.h"
#include "EditOps/color_mask_command.h"
#include "EditOps/fill_command.h"
#include "EditOps/mask_generation.h"
#include "EditOps/picture_flips.h"
#include "EditOps/resize_dialog.h"
#include "Effects/auto_brushwork.h"
#include "Effects/drop_shadow.h"
#include "Effects/express_texture.h"
#include "Effects/lighting_effect.h"
#include "Effects/woodcut_command.h"
#include "Effects/sketch.h"
#include "Effects/stroke_services.h"
#include "Effects/surface_texture_command.h"
#include "Effects/focus_effects.h"
#include "Effects/fractal_texture.h"
#include "Effects/fractal_texture_dialog.h"
#include "Effects/image_processor_command.h"
#include "Effects/smart_blur.h"
#include "Effects/tile_laying.h"
#include "Effects/tile_rasteriser.h"
#include "Effects/zoom_blur.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "PixelPasses/adjust_colors.h"
#include "PixelPasses/brightness_contrast.h"
#include "PixelPasses/correct_colors.h"
#include "PixelPasses/distort.h"
#include "PixelPasses/equalize.h"
#include "PixelPasses/fade.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/Display/headless_presenter.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "effect_document_hash.h"
#include "effect_run_fixture.h"
#include "support/engine_test_setup.h"
#include "support/mosaic_tiles.h"
#include "support/print_resources.h"
#include "support/undo_lists.h"

namespace effect_sheet_test {

constexpr int16_t kWidth = 160, kHeight = 120;

// One setting of an effect: its label on the sheet and the line played.
struct sheet_setting {
    const char* label;
    const char* line; // null: the effect takes no parameters and has one tile
};

struct sheet_row {
    const effect_declaration* effect;
    const char* name;
    sheet_setting initial, stronger;
    const char* before = nullptr; // played first: a step the effect changes in place
    bool canvas_current = false;  // the canvas, not the layer, is the target (it sizes the document)
};

// A correct_colors text of four tables: each colour's table a gamma of the given power, the top byte's
// the identity.
const char* correct_colors_line(double red, double green, double blue) {
    static std::deque<std::string> made; // keeps each text where it is
    std::string text = "correct_colors\n";
    static const char kDigits[] = "0123456789ABCDEF";
    for (double power : {red, green, blue, 1.0})
        for (int line = 0; line < 8; ++line) {
            text += "  hex_data  ";
            for (int i = line * 32; i < line * 32 + 32; ++i) {
                const int v = int(std::pow(i / 255.0, power) * 255 + 0.5);
                text += kDigits[v >> 4];
                text += kDigits[v & 0xF];
            }
            text += "\n";
        }
    made.push_back(text);
    return made.back().c_str();
}

const sheet_row kSheet[] = {
    {&fill_effect,
     "fill",
     {"opacity 0.3", "opac_fill_3 with 0 opacity 0.3\n"},
     {"opacity 0.8", "opac_fill_3 with 0 opacity 0.8\n"}},
    {&flip_horizontal_effect, "flip horizontal", {"", "flip_horizontal\n"}, {nullptr, nullptr}},
    {&flip_vertical_effect, "flip vertical", {"", "flip_vertical\n"}, {nullptr, nullptr}},
    {&enforce_printables_effect, "printable colours", {"", "enforce_printables\n"}, {nullptr, nullptr}},
    {&generate_mask_effect,
     "generate mask",
     {"luminance", "generate_mask 4\n"},
     {"luminance inverted", "generate_mask 4 inverted\n"}},
    {&color_mask_effect,
     "color mask",
     {"near red", "color_mask hf 0.2 he 1 sf 1 se 1 vf 1 ve 1 red 200 green 40 blue 20 inv 0\n"},
     {"near blue, hard", "color_mask hf 0.1 he 0 sf 0.5 se 0 vf 0.5 ve 0 red 40 green 60 blue 220 inv 0\n"}},
    {&canvas_size_effect,
     "canvas size",
     {"add 2 3", "canvas_size add_top 2 add_left 0 add_bottom 0 add_right 3\n"},
     {"add 12 all sides", "canvas_size add_top 12 add_left 12 add_bottom 12 add_right 12\n"},
     nullptr,
     true},
    {&resize_effect,
     "resize",
     {"scale 0.5", "resize_image scale 0.5\n"},
     {"scale 0.25", "resize_image scale 0.25\n"},
     nullptr,
     true},
    {&drop_shadow_effect,
     "drop shadow",
     {"dx 3 dy 2 r 2", "create_drop_shadow dx 3 dy 2 collapse 0 opacity 0.5 radius 2 angle 0 thinness 1\n"},
     {"dx 10 dy 8 r 6",
      "create_drop_shadow dx 10 dy 8 collapse 0 opacity 0.9 radius 6 angle 0 thinness 1\n"}},
    {&express_texture_effect,
     "express texture",
     {"initial", "express_texture using 2 thresh1 1.1 thresh2 0.8 contrast 3\n"},
     {"thresh2 1.6 con 2", "express_texture using 2 thresh1 1.1 thresh2 1.6 contrast 2\n"}},
    {&sketch_effect,
     "sketch",
     {"initial", "sketch sensitivity 1 smoothing 1.2 grain 0 threshold_high 0.4 threshold_low 0.1\n"},
     {"sens 3 smooth 2.5",
      "sketch sensitivity 3 smoothing 2.5 grain 0 threshold_high 0.6 threshold_low 0.2\n"}},
    {&soften_effect, "soften token", {"radius 3", "soften radius 3\n"}, {"radius 10", "soften radius 10\n"}},
    {&highpass_effect,
     "highpass token",
     {"radius 3", "highpass radius 3\n"},
     {"radius 10", "highpass radius 10\n"}},
    {&sharpen_effect,
     "sharpen token",
     {"radius 3", "sharpen radius 3 highlight 1 shadow 1\n"},
     {"radius 8", "sharpen radius 8 highlight 1 shadow 1\n"}},
    {&image_processor_soften_effect,
     "soften",
     {"gauss 3", "image_processor operation 0 aperture_type 0 amount 3 highlight 1 shadow 1 sharpen_red 1 "
                 "sharpen_green 1 sharpen_blue 1\n"},
     {"disc 10", "image_processor operation 0 aperture_type 1 amount 10 highlight 1 shadow 1 sharpen_red 1 "
                 "sharpen_green 1 sharpen_blue 1\n"}},
    {&image_processor_sharpen_effect,
     "sharpen",
     {"gauss 3", "image_processor operation 1 aperture_type 0 amount 3 highlight 1 shadow 1 sharpen_red 1 "
                 "sharpen_green 1 sharpen_blue 1\n"},
     {"disc 8", "image_processor operation 1 aperture_type 1 amount 8 highlight 1 shadow 1 sharpen_red 1 "
                "sharpen_green 1 sharpen_blue 1\n"}},
    {&image_processor_highpass_effect,
     "highpass",
     {"gauss 3", "image_processor operation 2 aperture_type 0 amount 3 highlight 1 shadow 1 sharpen_red 1 "
                 "sharpen_green 1 sharpen_blue 1\n"},
     {"disc 10", "image_processor operation 2 aperture_type 1 amount 10 highlight 1 shadow 1 sharpen_red 1 "
                 "sharpen_green 1 sharpen_blue 1\n"}},
    {&equalize_effect,
     "equalize",
     {"initial", "equalize black_point 0 white_point 255 gamma 100 gamma_width 200\n"},
     {"60 to 180 g 60", "equalize black_point 60 white_point 180 gamma 60 gamma_width 178\n"}},
    {&brightness_contrast_effect,
     "brightness/contrast",
     {"b 0.3 c 0.2", "brightness_contrast brightness 0.3 contrast 0.2\n"},
     {"b -0.6 c 1", "brightness_contrast brightness -0.6 contrast 1\n"}},
    {&correct_colors_effect,
     "correct colors",
     {"warmer", correct_colors_line(0.8, 1.0, 1.25)},
     {"cooler", correct_colors_line(1.6, 1.0, 0.6)}},
    {&adjust_colors_effect,
     "adjust colors",
     {"h .25 s .5", "adjust_colors using 1 h 0.25 s 0.5 v 0\n"},
     {"lum h-.4 s-1 v.5", "adjust_colors using 3 h -0.4 s -1 v 0.5\n"}},
    {&fade_effect,
     "fade of a fill",
     {"fade 50", "fade 50\n"},
     {"fade 100", "fade 100\n"},
     "opac_fill_3 with 0 opacity 1\n"},
    {&distort_effect,
     "distort",
     {"slight", "distort top 0 left 0 bottom 120 right 160\n"
                "quad1 p0X 8 p0Y 4 p1X 156 p1Y 0 p2X 160 p2Y 116 p3X 0 p3Y 120\n"
                "quad2 p01X 82 p01Y 2 p12X 158 p12Y 58 p23X 80 p23Y 118 p30X 4 p30Y 62\n"},
     {"strong", "distort top 0 left 0 bottom 120 right 160\n"
                "quad1 p0X 40 p0Y 10 p1X 150 p1Y 30 p2X 120 p2Y 110 p3X 10 p3Y 90\n"
                "quad2 p01X 95 p01Y 20 p12X 135 p12Y 70 p23X 65 p23Y 100 p30X 25 p30Y 50\n"}},
    {&lighting_effect,
     "lighting",
     {"one spot", "apply_lighting exposure 1 ambient red 0.3 green 0.3 blue 0.3 lights 1\n"
                  "light x 0.45 y 0.45 dist 1.2 vx -0.5 vy -0.5 vz 0.7 spread 0.6 brightness 1.2 "
                  "color red 255 green 255 blue 240\nend_lighting\n"},
     {"warm and cool", "apply_lighting exposure 1 ambient red 0.2 green 0.2 blue 0.25 lights 2\n"
                       "light x 0.3 y 0.4 dist 1.5 vx -0.6 vy -0.3 vz 0.7 spread 0.9 brightness 1.1 "
                       "color red 255 green 192 blue 128\n"
                       "light x 0.75 y 0.6 dist 1.5 vx 0.6 vy 0.3 vz 0.7 spread 0.9 brightness 1 "
                       "color red 128 green 160 blue 255\nend_lighting\n"}},
    // Both inks with four colours taken from the picture (the lines' colours are read afresh), and the
    // black ink alone.
    {&woodcut_effect,
     "woodcut",
     {"both inks",
      "woodcut black_edge 40 erosion_time 4 erosion_edge 2 heaviness 0.5 color_source 1 n_colors 4 "
      "color_edge 3 output_black 1 output_color 1\n"
      "match_color red 0 green 0 blue 0\nmatch_color red 0 green 0 blue 0\n"
      "match_color red 0 green 0 blue 0\nmatch_color red 0 green 0 blue 0\n"
      "fill_color red 0 green 0 blue 0\nfill_color red 0 green 0 blue 0\n"
      "fill_color red 0 green 0 blue 0\nfill_color red 0 green 0 blue 0\nend_woodcut\n"},
     {"black only",
      "woodcut black_edge 20 erosion_time 6 erosion_edge 3 heaviness 0.6 color_source 2 n_colors 1 "
      "color_edge 3 output_black 1 output_color 0\n"
      "match_color red 0 green 0 blue 0\nfill_color red 0 green 0 blue 0\nend_woodcut\n"}},
    // The picture's own relief under one light, and softened under two coloured ones.
    {&surface_texture_effect,
     "surface texture",
     {"luminance",
      "new_apply_surface_texture using 2 amount 100 picture 1638 shine 2457 zscale 0 exposure 1.2 "
      "nlights 1 refl 0 soften 0 inv 0\nlight brightness 1.1 conc 5 dir_x -0.5 dir_y 0.5 dir_z 0.707 "
      "red 1 green 1 blue 1\nend_apply_surface_texture\n"},
     {"soft two lights",
      "new_apply_surface_texture using 2 amount 200 picture 2500 shine 2457 zscale 0 exposure 1.2 nlights 2 "
      "refl 0 soften 3 inv 0\nlight brightness 1 conc 5 dir_x -0.5 dir_y 0.5 dir_z 0.707 red 1 green 0.8 "
      "blue "
      "0.6\nlight brightness 0.6 conc 9 dir_x 0.6 dir_y -0.3 dir_z 0.742 red 0.4 green 0.6 blue 1\n"
      "end_apply_surface_texture\n"}},
    // Through the gradient of the current colours.
    {&express_in_image_effect,
     "express in image",
     {"bias 0", "new_express_in_image bias 0\n"},
     {"bias 0.5", "new_express_in_image bias 0.5\n"}},
    {&express_in_image_legacy_effect, "express (older)", {"", "express_in_image\n"}, {nullptr, nullptr}},
};

// A 5 x 7 capital font for the labels: seven rows of five bits a glyph, the leftmost the highest.
struct glyph {
    char c;
    uint8_t rows[7];
};
constexpr glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C}},
    {'-', {0, 0, 0, 0x1F, 0, 0, 0}},
    {'_', {0, 0, 0, 0, 0, 0, 0x1F}},
    {':', {0, 0x0C, 0x0C, 0, 0x0C, 0x0C, 0}},
};

constexpr int kGlyphAdvance = 6, kLabelHeight = 11, kGap = 6;
constexpr int kTileWidth = kWidth + 24, kTileHeight = kHeight + 24; // room for a grown canvas
constexpr int kColumns = 4;                                         // two effects a band
constexpr uint32_t kSheetBack = 0x00E8E8E8, kInk = 0x00202020, kTileBack = 0x00707070;

class sheet_image {
  public:
    sheet_image(int width, int height)
        : width_(width), height_(height), pixels_(size_t(width * height), kSheetBack) {}
    void put(int x, int y, uint32_t v) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[size_t(y * width_ + x)] = v & 0xFFFFFF;
    }
    void text(int x, int y, const std::string& s) {
        for (char ch : s) {
            const char up = char(std::toupper(static_cast<unsigned char>(ch)));
            for (const glyph& g : kGlyphs) {
                if (g.c != up) continue;
                for (int r = 0; r < 7; ++r)
                    for (int b = 0; b < 5; ++b)
                        if (g.rows[r] & (0x10 >> b)) put(x + b, y + r, kInk);
            }
            x += kGlyphAdvance;
        }
    }
    // A tile: its label above, the picture (clipped to the tile) on a dark ground below.
    void tile(int x, int y, const std::string& label, const std::vector<uint32_t>& pixels, int w, int h) {
        text(x + 1, y + 2, label);
        for (int ty = 0; ty < kTileHeight; ++ty)
            for (int tx = 0; tx < kTileWidth; ++tx)
                put(x + tx, y + kLabelHeight + ty,
                    tx < w && ty < h ? pixels[size_t(ty * w + tx)] : kTileBack);
    }
    bool write(const std::string& path) const {
        return display::write_png_file(path, pixels_.data(), width_, height_, width_);
    }

  private:
    int width_, height_;
    std::vector<uint32_t> pixels_;
};

// The picture the effects work on, in four bands of a layer over the whole canvas; the canvas under it is
// a light checkerboard, which shows where the layer is transparent.
uint32_t picture_pixel(int x, int y) {
    if (y < 60 && x < 96) // a colour gradient
        return uint32_t(x * 255 / 95) << 16 | uint32_t(y * 255 / 59) << 8 | uint32_t(255 - x * 255 / 190);
    if (y < 60) { // hard edges: a checkerboard of 8 pixels and a red bar
        if (y >= 24 && y < 36) return 0x00E02020;
        return ((x / 8 + y / 8) & 1) ? 0x00FFFFFF : 0x00000000;
    }
    if (y < 75) return uint32_t(x * 255 / 159) * 0x010101u; // a grey ramp
    if (y < 90) {                                           // fine detail
        if (x < 53) return (x & 1) ? 0x00FFFFFF : 0x00000000;
        if (x < 106) return (y & 1) ? 0x00FFFFFF : 0x00203080;
        return ((x + y) % 5 == 0) ? 0x00000000 : 0x00F0E0A0;
    }
    return 0x00E08020; // under the transparency band
}

// The layer's top byte: opaque above the band, then transparent from the left to its middle, whole in a
// hole, and none at the right.
uint32_t picture_transparency(int x, int y) {
    if (y < 90) return 0;
    if (x >= 60 && x < 90) return 0xFF;
    return x < 60 ? uint32_t(255 - x * 255 / 59) : 0;
}

class EffectSheet : public effect_run_fixture {
  protected:
    static void SetUpTestSuite() {
        static bool started = false;
        if (started) return;
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("effect_sheet"));
        // Auto Brushwork paints with the brush engine.
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        build_engine_context();
        ASSERT_TRUE(start_brush_engine());
        started = true;
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_effects("effect_sheet"));
        ASSERT_TRUE(alloc_composite_buffers());
        // Enforce printable colours loads the standard separation set from the shipped print resources.
        shipped_ = std::make_unique<print_resources::scope>(print_resources::shipped_path());
    }
    void TearDown() override {
        shipped_.reset();
        dispose_test_canvas(c_);
        stop_effects();
    }
    std::unique_ptr<print_resources::scope> shipped_;

    // A fresh document holding the picture, its layer current (or the canvas), made current.
    void make_document(bool canvas_current) {
        dispose_test_canvas(c_);
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        // White paper, as a new document has: what a grown canvas shows at its sides.
        c_->paper_color = 0x00FFFFFF;
        current_canvas = c_;
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = ((x / 6 + y / 6) & 1) ? 0x00C8C8C8 : 0x00FFFFFF;
            slot_database(c_->image_plane)->pb_put(y, 0, kWidth, row.data());
        }
        picture* layer = create_layer_in_rect(c_, 0, 0, kWidth, kHeight, false, false, 0xFF000000u);
        ASSERT_NE(layer, nullptr);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = picture_transparency(x, y) << 24 | picture_pixel(x, y);
            slot_database(layer->image_plane)
                ->pb_put(int16_t(y - layer->origin_v), int16_t(-layer->origin_h), kWidth, row.data());
        }
        layer->selected = 1;
        c_->current_layer = canvas_current ? nullptr : layer;
        sync_channel_list();
        set_current_channel(c_, get_channel_entry_at(c_, 0));
        // The layer's own step is not what the effects are shown against.
        discard_undo_lists(c_);
    }
    void play(const char* line) {
        const int16_t id = scripts_.compile(line);
        ASSERT_GE(id, 0) << line;
        EXPECT_TRUE(scripts_.play(id)) << line;
    }
    // The document's composite; a mask an effect made shows as its grey values instead.
    std::vector<uint32_t> shown(size_t masks_before, int* w, int* h) {
        *w = c_->width;
        *h = c_->height;
        std::vector<uint32_t> out(size_t(*w) * size_t(*h));
        if (list_count(&c_->masks) > masks_before) {
            const auto* m = reinterpret_cast<const mask_channel*>(c_->masks.prev);
            const std::vector<uint8_t> values = document_state::values_of(m);
            const int mw = m->bounds.right - m->bounds.left;
            std::fill(out.begin(), out.end(), 0u);
            for (size_t i = 0; i < values.size(); ++i) {
                const int x = m->bounds.left + int(i % size_t(mw)), y = m->bounds.top + int(i / size_t(mw));
                if (x >= 0 && y >= 0 && x < *w && y < *h) out[size_t(y * *w + x)] = values[i] * 0x010101u;
            }
            return out;
        }
        const Rect all{0, 0, c_->height, c_->width};
        reset_composite_cache();
        composite_canvas_rect(c_, out.data(), c_->height, c_->width, &all);
        return out;
    }
    // The row's setting run on a fresh picture: what it shows and the document's hash.
    uint64_t run(const sheet_row& row, const sheet_setting& s, std::vector<uint32_t>* pixels, int* w,
                 int* h) {
        make_document(row.canvas_current);
        if (row.before != nullptr) play(row.before);
        const size_t masks = list_count(&c_->masks);
        play(s.line);
        if (pixels != nullptr) *pixels = shown(masks, w, h);
        return effect_hash::hash_of(c_);
    }

    canvas* c_ = nullptr;
};

TEST_F(EffectSheet, EveryDeclaredEffectIsOnTheSheet) {
    for (const effect_declaration* effect : declared_effects()) {
        SCOPED_TRACE(effect->script_name ? effect->script_name : "(no token)");
        // It makes a document of its own: its outputs are in effects/fractal-texture-outputs.png.
        if (effect == &fractal_texture_effect) continue;
        // It paints from a clone source with the current brush: its result is effects/auto-brushwork.png.
        if (effect == &auto_brushwork_effect) continue;
        EXPECT_TRUE(std::any_of(std::begin(kSheet), std::end(kSheet), [&](const sheet_row& r) {
            return r.effect == effect;
        })) << "add the effect to kSheet";
    }
}

TEST_F(EffectSheet, EachEffectAtItsStrongerSettingChangesThePictureAlikeEachTime) {
    const int bands = int(std::size(kSheet) + kColumns / 2 - 1) / (kColumns / 2) + 1;
    const int band_height = kLabelHeight + kTileHeight + kGap;
    const int tile_step = kTileWidth + kGap;
    sheet_image sheet(kColumns * tile_step + kGap, bands * band_height + kGap);

    ASSERT_NO_FATAL_FAILURE(make_document(false));
    const uint64_t untouched = effect_hash::hash_of(c_);
    int w = 0, h = 0;
    std::vector<uint32_t> pixels = shown(list_count(&c_->masks), &w, &h);
    sheet.tile(kGap, kGap, "the picture", pixels, w, h);

    for (size_t i = 0; i < std::size(kSheet); ++i) {
        const sheet_row& row = kSheet[i];
        SCOPED_TRACE(row.name);
        const int x = kGap + int(i % 2) * 2 * tile_step;
        const int y = kGap + int(i / 2 + 1) * band_height;
        uint64_t base = untouched;
        if (row.before != nullptr || row.canvas_current) {
            make_document(row.canvas_current);
            if (row.before != nullptr) play(row.before);
            base = effect_hash::hash_of(c_);
        }
        (void)run(row, row.initial, &pixels, &w, &h);
        sheet.tile(x, y, std::string(row.name) + " " + row.initial.label, pixels, w, h);
        const sheet_setting& strong = row.stronger.line != nullptr ? row.stronger : row.initial;
        const uint64_t once = run(row, strong, &pixels, &w, &h);
        EXPECT_NE(once, base) << strong.line;
        EXPECT_EQ(run(row, strong, nullptr, nullptr, nullptr), once) << "a second run: " << strong.line;
        if (row.stronger.line != nullptr)
            sheet.tile(x + tile_step, y, std::string(row.name) + " " + strong.label, pixels, w, h);
    }
    const std::string folder = std::string(GESSARY_BUILD_DIR) + "/effects";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(sheet.write(folder + "/sheet-1.png"));
}

// ---- the second sheet ----

const sheet_row& row_of(const effect_declaration* effect) {
    for (const sheet_row& r : kSheet)
        if (r.effect == effect) return r;
    ADD_FAILURE() << "no row of that effect";
    return kSheet[0];
}

constexpr const char* kColourWoodcut =
    "woodcut black_edge 40 erosion_time 4 erosion_edge 2 heaviness 0.5 color_source 1 n_colors 4 "
    "color_edge 3 output_black 0 output_color 1\n"
    "match_color red 0 green 0 blue 0\nmatch_color red 0 green 0 blue 0\n"
    "match_color red 0 green 0 blue 0\nmatch_color red 0 green 0 blue 0\n"
    "fill_color red 0 green 0 blue 0\nfill_color red 0 green 0 blue 0\n"
    "fill_color red 0 green 0 blue 0\nfill_color red 0 green 0 blue 0\nend_woodcut\n";

// Grout over the canvas, then three tiles: a square, a triangle and a long one across the bands.
constexpr const char* kSheetMosaic =
    "init_mosaic grout_color red 50 green 45 blue 40\n"
    "lay_tiles tiles 3 length 0\n"
    "  mosaic_tile color red 230 green 140 blue 30 width 30.00 length 30.00 pressure 1.00 grout 2.00 "
    "random_cut 0.00 random_width 0.00 random_length 0.00 random_grout 0.00 n_pts 4 n_out_pts 4\n"
    "    mosaic_tile_boundary_point x 10.00 y 10.00\n    mosaic_tile_boundary_point x 50.00 y 10.00\n"
    "    mosaic_tile_boundary_point x 50.00 y 50.00\n    mosaic_tile_boundary_point x 10.00 y 50.00\n"
    "    mosaic_tile_boundary_point x 8.00 y 8.00\n    mosaic_tile_boundary_point x 52.00 y 8.00\n"
    "    mosaic_tile_boundary_point x 52.00 y 52.00\n    mosaic_tile_boundary_point x 8.00 y 52.00\n"
    "  mosaic_tile color red 40 green 170 blue 60 width 30.00 length 30.00 pressure 1.00 grout 2.00 "
    "random_cut 0.00 random_width 0.00 random_length 0.00 random_grout 0.00 n_pts 3 n_out_pts 3\n"
    "    mosaic_tile_boundary_point x 70.00 y 10.00\n    mosaic_tile_boundary_point x 150.00 y 20.00\n"
    "    mosaic_tile_boundary_point x 90.00 y 55.00\n    mosaic_tile_boundary_point x 67.00 y 7.00\n"
    "    mosaic_tile_boundary_point x 154.00 y 18.00\n    mosaic_tile_boundary_point x 89.00 y 59.00\n"
    "  mosaic_tile color red 30 green 80 blue 220 width 30.00 length 30.00 pressure 1.00 grout 2.00 "
    "random_cut 0.00 random_width 0.00 random_length 0.00 random_grout 0.00 n_pts 4 n_out_pts 4\n"
    "    mosaic_tile_boundary_point x 20.00 y 70.00\n    mosaic_tile_boundary_point x 140.00 y 70.00\n"
    "    mosaic_tile_boundary_point x 140.00 y 105.00\n    mosaic_tile_boundary_point x 20.00 y 105.00\n"
    "    mosaic_tile_boundary_point x 18.00 y 68.00\n    mosaic_tile_boundary_point x 142.00 y 68.00\n"
    "    mosaic_tile_boundary_point x 142.00 y 107.00\n    mosaic_tile_boundary_point x 18.00 y 107.00\n"
    "end_lay_tiles\n";

TEST_F(EffectSheet, TheSecondSheetShowsTheLightingTextureAndPatternEffects) {
    struct sheet_run {
        std::string label;
        bool canvas_current; // the canvas is the target and shown alone: the layer would cover its result
        std::function<void()> apply;
    };
    const auto line = [this](const char* l) { return [this, l] { play(l); }; };
    // The layer has margins of its own: its whole plane, in its own coordinates, is the area.
    const auto whole = [] {
        const picture* layer = current_canvas->current_layer;
        return Rect{0, 0, layer->height, layer->width};
    };
    const auto zoom = [whole](bool in) {
        return [whole, in] {
            zoom_blur_settings = zoom_blur_params{0.3, uint8_t(in ? 1 : 0), 80 << 16, 60 << 16};
            EXPECT_EQ(zoom_blur_render(current_canvas->current_layer, whole(), false, false),
                      zoom_blur_result::done);
        };
    };
    const sheet_row &lighting = row_of(&lighting_effect), &surface = row_of(&surface_texture_effect),
                    &sketch = row_of(&sketch_effect), &woodcut = row_of(&woodcut_effect);
    std::vector<sheet_run> runs = {
        {"lighting two lights", false, line(lighting.stronger.line)},
        {"surface texture", false, line(surface.initial.line)},
        {"surface texture soft", false, line(surface.stronger.line)},
        {"sketch", false, line(sketch.stronger.line)},
        {"woodcut black", false, line(woodcut.stronger.line)},
        {"woodcut colour", false, line(kColourWoodcut)},
        {"woodcut both", false, line(woodcut.initial.line)},
        {"smart blur 0.5", false,
         [whole] {
             EXPECT_EQ(smart_blur_picture(current_canvas->current_layer, whole(), false, false, false, 0.5f),
                       smart_blur_result::done);
         }},
        {"zoom blur in", false, zoom(true)},
        {"zoom blur out", false, zoom(false)},
        {"mosaic", true,
         [this] {
             mosaictest::ensure_store();
             play(kSheetMosaic);
             // The laid tiles' edges and raster belong to this document, which the next run disposes of.
             forget_edge_tiles();
             free_tile_raster();
         }},
    };
    // Auto Brushwork paints the canvas with dabs from a clone source: the picture itself, on its own
    // picture, with a small long dab, from a fixed generator state.
    const auto brushwork = [this] {
        picture* source = new_picture(kHeight, kWidth, 0);
        ASSERT_NE(source, nullptr);
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = picture_pixel(x, y);
            slot_database(source->image_plane)->pb_put(y, 0, kWidth, row.data());
        }
        const BrushVariant kept = current_variant;
        clone_source = source;
        make_round_brush(3.0f, 0.1f);
        current_variant.thinness = 0.4f;
        current_variant.clone_sample = 1;
        current_variant.clone_type = 0;
        hand_variant_to_engine();
        build_brush(current_brush_dab(), true);
        random_state = 12345;
        random_seeded = 1;
        // Its stroke positions are big-endian in the file, as the program's start-up reads them.
        set_resource_converter(swap_resource_by_type, resource_type_table);
        EXPECT_TRUE(auto_brushwork_command(false));
        set_resource_converter(nullptr, nullptr);
        clear_stroke_target();
        clone_source = nullptr;
        dispose_picture(source);
        current_variant = kept;
        hand_variant_to_engine();
    };
    runs.push_back({"auto brushwork", true, brushwork});
    constexpr int16_t kFractalEdge = 128;
    constexpr int16_t kOutputs[] = {fractal_height, fractal_height_and_slope, fractal_slopes};
    constexpr const char* kOutputNames[] = {"fractal height", "fractal height slope", "fractal slopes"};

    const int tiles = 1 + int(runs.size()) + 3;
    const int band_height = kLabelHeight + kTileHeight + kGap;
    const int tile_step = kTileWidth + kGap;
    sheet_image sheet(kColumns * tile_step + kGap, (tiles + kColumns - 1) / kColumns * band_height + kGap);
    const auto place = [&](int i, const std::string& label, const std::vector<uint32_t>& px, int w, int h) {
        sheet.tile(kGap + i % kColumns * tile_step, kGap + i / kColumns * band_height, label, px, w, h);
    };

    ASSERT_NO_FATAL_FAILURE(make_document(false));
    int w = 0, h = 0;
    const std::vector<uint32_t> picture = shown(list_count(&c_->masks), &w, &h);
    place(0, "the picture", picture, w, h);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i].label);
        ASSERT_NO_FATAL_FAILURE(make_document(runs[i].canvas_current));
        runs[i].apply();
        w = c_->width;
        h = c_->height;
        const std::vector<uint32_t> px =
            runs[i].canvas_current ? document_state::pixels_of(c_) : shown(list_count(&c_->masks), &w, &h);
        EXPECT_NE(px, picture) << "the run changed nothing";
        place(int(i) + 1, runs[i].label, px, w, h);
    }
    for (int k = 0; k < 3; ++k) {
        std::vector<uint32_t> px(size_t(kFractalEdge) * kFractalEdge);
        random_state = 2026;
        random_seeded = 1;
        const fractal_texture_params p{.feature_size = 1,
                                       .angle = 0,
                                       .thinness = 1,
                                       .softness = 0,
                                       .edge = kFractalEdge,
                                       .output = kOutputs[k]};
        ASSERT_TRUE(generate_fractal_texture(p, nullptr, true, px.data()));
        place(1 + int(runs.size()) + k, kOutputNames[k], px, kFractalEdge, kFractalEdge);
    }
    const std::string folder = std::string(GESSARY_BUILD_DIR) + "/effects";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(sheet.write(folder + "/sheet-2.png"));
}

} // namespace effect_sheet_test
