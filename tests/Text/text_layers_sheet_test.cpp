// Text layers drawn into one picture for a person to look at: sizes from 8 to 72 points, kerning pairs,
// justified lines, slant, soft and directional blurs, shadows behind and inside the letters. Written as
// text/text_layers.png in the build folder; each sample must have drawn something where its text lies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DrawKit/scan_converter.h"
#include "Platform/Display/headless_presenter.h"
#include "Text/text_block.h"
#include "Text/text_drawing.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "text_test_support.h"

namespace {

constexpr int kSheetW = 900, kSheetH = 760;

// One text on the sheet: x and y are its origin in whole pixels, and style may be empty, which
// leaves the layer's defaults apart from size and colour.
struct sheet_sample {
    const char* text;
    int x, y;
    float points;
    std::function<void(text_block*)> style;
};

class TextLayersSheet : public texttest::TextFixture {
  protected:
    void SetUp() override {
        TextFixture::SetUp();
        // The converter is a global that an earlier test may have left in place. made_converter is
        // set only when this fixture creates one, so it records who has to delete it.
        if (scan_converter == nullptr) scan_converter = made_converter = new_scan_converter();
        ASSERT_NE(scan_converter, nullptr);
    }
    void TearDown() override {
        if (made_converter != nullptr) {
            // The global is cleared before the delete so that later tests see null and make their
            // own. A converter that was already there stays untouched.
            scan_converter = nullptr;
            delete made_converter;
        }
        TextFixture::TearDown();
    }
    CScanConverter* made_converter = nullptr;
};

std::string sheet_path() {
    // A variable that is set but empty counts as unset, and the path built into the test is used
    // instead.
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    return std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/text/text_layers.png";
}

TEST_F(TextLayersSheet, WritesTheSheet) {
    const auto shadow = [](int method, float opacity, float blur) {
        // The values are captured by copy because the returned function runs long after this call
        // has ended.
        return [=](text_block* b) {
            set_shadow_method(b, method);
            set_shadow_opacity(b, opacity);
            set_shadow_color(b, 0x303030);
            // Point takes the vertical distance first: 4 down and 5 to the right.
            set_shadow_offset(b, Point{4, 5});
            set_shadow_blur(b, blur);
        };
    };
    const std::vector<sheet_sample> samples = {
        {"Size 8 AVATAR To", 20, 30, 8, nullptr},
        {"Size 12 AVATAR To", 20, 55, 12, nullptr},
        {"Size 18 AVATAR To", 20, 90, 18, nullptr},
        {"Size 24 AVATAR", 20, 130, 24, nullptr},
        {"36 AVATAR", 20, 185, 36, nullptr},
        {"48 Wave", 20, 255, 48, nullptr},
        {"72 Ag", 20, 350, 72, nullptr},
        {"Shadow behind", 470, 60, 36, shadow(1, 1.0f, 0.0f)},
        {"Soft shadow", 470, 130, 36, shadow(1, 0.8f, 6.0f)},
        {"Inner shadow", 470, 200, 36, [&](text_block* b) {
             shadow(2, 1.0f, 0.0f)(b);
             // This must follow the shadow helper, which sets the colour to 0x303030 itself.
             set_shadow_color(b, 0xffd020);
         }},
        {"Soft text", 470, 270, 36, [](text_block* b) { set_blur(b, 3.0f); }},
        {"Motion blur", 470, 340, 36, [](text_block* b) {
             set_blur_method(b, 1);
             set_blur(b, 8.0f);
             set_motion_dir(b, 0.5f);
         }},
        {"Slanted text", 470, 410, 36, [](text_block* b) { set_slant(b, -0.35f); }},
        {"Turned", 60, 470, 36, [](text_block* b) { set_angle(b, 0.3f); }},
        {"Left line\rand a longer one", 20, 560, 24, [](text_block* b) { set_justification(b, 0); }},
        {"Centred line\rand a longer one", 420, 560, 24, [](text_block* b) { set_justification(b, 1); }},
        {"Right line\rand a longer one", 860, 560, 24, [](text_block* b) { set_justification(b, 2); }},
        {"Invisible text, its shadow", 470, 700, 30, [&](text_block* b) {
             set_opacity(b, 0.0f);
             shadow(1, 1.0f, 0.0f)(b);
         }},
    };
    std::vector<uint32_t> pixels(size_t(kSheetW) * kSheetH, 0x00ffffffu);
    for (const sheet_sample& s : samples) {
        SCOPED_TRACE(s.text);
        // Positions are 16.16 fixed point, so x = 20 is passed as 1310720.
        text_layer* layer = create_text_layer(s.x << 16, s.y << 16, doc);
        ASSERT_NE(layer, nullptr);
        text_block* b = layer->block;
        set_point_size(b, s.points);
        set_text_color(b, 0x1a3c8c);
        // Calling an empty std::function throws, and the plain size samples have none.
        if (s.style) s.style(b);
        set_text(b, s.text);
        update_text_layer_bounds(b);
        const Rect r = layer->bounds;
        // Counts the pixels in the layer's bounds that are no longer the background. The bounds
        // may reach past the sheet, so they are clipped first to keep the index inside the buffer;
        // bounds wholly outside count 0.
        auto changed = [&] {
            int n = 0;
            for (int y = std::max<int>(0, r.top); y < std::min<int>(kSheetH, r.bottom); ++y)
                for (int x = std::max<int>(0, r.left); x < std::min<int>(kSheetW, r.right); ++x)
                    n += pixels[size_t(y) * kSheetW + x] != 0x00ffffffu;
            return n;
        };
        // All samples share one buffer, so what earlier ones left inside these bounds is
        // subtracted: 50 before and 400 after count as 350.
        const int before = changed();
        // Height comes before width here, and Rect runs top, left, bottom, right, whereas the PNG
        // writer below takes the width first.
        draw_text_layer_pixels(b, identity_float_affine, pixels.data(), kSheetH, kSheetW,
                               Rect{0, 0, int16_t(kSheetH), int16_t(kSheetW)});
        // A failed expectation does not end the test, so the layer is still disposed of and the
        // sheet still written for inspection.
        EXPECT_GT(changed() - before, 20) << "bounds " << r.left << "," << r.top << " " << r.right << "," << r.bottom;
        dispose_text_layer(layer);
    }
    const std::string path = sheet_path();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(display::write_png_file(path, pixels.data(), kSheetW, kSheetH, kSheetW));
}

} // namespace
